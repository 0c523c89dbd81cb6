#pragma once
// The device users of the project's administration as a list controller that runs action 201
// ("Set Auth group") on its selection's "AuthGroup", as the users frame's controller does: the
// master beside which the user-group check list is tested.
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMPBOBase.h"

namespace QrbTest {

class TDeviceUsersMaster : public Qrbobjedit::TEditControllerMPBOBase {
 public:
  explicit TDeviceUsersMaster(Qrbobjedit::IQRBEC_Container* container = nullptr,
                              Qrbobjedit::TQRBEditCtrlBaseInit* init = nullptr)
      : Qrbobjedit::TEditControllerMPBOBase(container, init) {
    // Several users may be selected.
    SupportedActionsRef() |= Qrbobjedit::TECActionIDs{Qrbobjedit::kActionSetAuthGroup, 52};
    Qrbobjedit::TECActionIDs undo = GetUndoActions();
    undo.Include(Qrbobjedit::kActionSetAuthGroup);
    SetUndoActions(undo);
  }
  static Bo_ns::IBOBaseVector* UsersOf(Mpd_ns::IMPProject* project) {
    Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
    return admin ? admin->GetDeviceUsers() : nullptr;
  }
  // Column 0 the user's name.
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    auto* user = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
    return user && (column == 0 || column == -1) ? user->AsPM()->GetPropertyValueText(L"Name", 0, L"") : std::wstring();
  }
  bool DoOnAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override {
    if (actionID != Qrbobjedit::kActionSetAuthGroup)
      return Qrbobjedit::TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
    handled = true;
    ++ran;
    lastValue = parameters && parameters->GetParamBool(L"Value");
    if (parameters) parameters->SetParam(L"Property", std::wstring(L"AuthGroup"));
    return DoPropertyProviderAction(parameters, actionID, L"Property");
  }
  int ran = 0;
  bool lastValue = false;
};

}  // namespace QrbTest
