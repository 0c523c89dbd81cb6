// The list pages of a virtual mixer, on a mixer's row: "Buses", its sum buses and clean feeds
// with the four add buttons, Remove, Cut, Copy and Paste; "User Groups", the project's user
// groups (with "Any User") to choose from; "Restrictions", the mixer's restriction features of
// "CommonRestrictions", ticked for the groups chosen on "User Groups".
#include <utility>

#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlMixing.h"

namespace Mixplan {

namespace {

Mpd_ns::IVirtualMixer* PageMixerOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 4; ++depth) {
    if (auto* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(object)) return mixer;
    object = object->GetParent();
  }
  return nullptr;
}

Bo_ns::IBlockObject* BusesPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = PageMixerOf(object);
  return mixer ? mixer->AsBO() : nullptr;
}

Bo_ns::IBlockObject* GroupsPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IVirtualMixer* mixer = PageMixerOf(object);
  Mpd_ns::IMPObject* model = mixer ? mixer->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = model ? model->GetProject() : nullptr;
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  Bo_ns::IBOBaseVector* groups = admin ? admin->GetAuthGroups() : nullptr;
  return groups ? groups->GetBlockObject() : nullptr;
}

}  // namespace

void RegisterMixerListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef buses;
  buses.caption = L"Buses";
  buses.name = L"Buses";
  buses.controllerKind = Qrbobjedit::kCtrlTypeMixing;
  buses.columns = {{L"No.", 50}, {L"Type", 80}, {L"Description", 200}, {L"Property", 160}};
  buses.buttons = {Qrbobjedit::kActionAddPGMBus, Qrbobjedit::kActionAddAUXBus, Qrbobjedit::kActionAddPFLBus,
                   Qrbobjedit::kActionAddCleanFeed, 7, 5, 3, 4};
  buses.contextOf = &BusesPageContextOf;
  buses.guiDefName = L"GUI_BUS_CONFIG";
  RegisterListPage(L"TVirtualMixerFrm", std::move(buses));

  TListPageDef groups;
  groups.caption = L"User Groups";
  groups.name = L"RestrictionGroups";
  groups.columns = {{L"No.", 50}, {L"Group", 220}};
  groups.contextOf = &GroupsPageContextOf;
  groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
    controller->SetSelectionMode(true);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  RegisterListPage(L"TVirtualMixerFrm", std::move(groups));

  TListPageDef restrictions;
  restrictions.caption = L"Restrictions";
  restrictions.name = L"Restrictions";
  restrictions.columns = {{L"Feature", 220}, {L"Restricted for", 260}};
  // The groups' page is this page's context master: its selection says whose ticks show.
  restrictions.contextMasterPage = 1;
  restrictions.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerMixerRestriction(container, init);
    controller->SetRestrictionKey(L"CommonRestrictions");
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  RegisterListPage(L"TVirtualMixerFrm", std::move(restrictions));
}

}  // namespace Mixplan
