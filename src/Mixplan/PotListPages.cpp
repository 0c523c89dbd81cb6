// The list page of a device's pot controls, "Potentiometer Control" (the pot controls of the
// device's logic, whose "Select ..." opens the "Logic Sources" window on the first selected
// one's start condition, with the selected control's "GUI_POTCONTROL_CONFIG" editors below the
// list).
#include <memory>

#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/QRBLogicSources.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlPots.h"

namespace Mixplan {

namespace {

// The "Logic Sources" window as the pot controls' picker: set up on the device and the logic
// ID, shown when asked. The destination capability has no counterpart in the window.
class TLogicSourcesPicker final : public Qrbobjedit::IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t, Mpd_ns::ILogicID* logicID) override {
    TQRBLogicSources* window = GetLogicSources();
    if (!window) return;
    window->ApplySettings();
    Mpd_ns::IMPObject* owner = device ? device->AsMPO() : nullptr;
    if (owner) window->Frame()->SetupFromObject(owner, nullptr, logicID);
    else window->Frame()->Setup(0, nullptr, false, logicID);
  }
  void ShowPopupForm() override {
    if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
  }
};

TLogicSourcesPicker& LogicSourcesPicker() {
  static TLogicSourcesPicker picker;
  return picker;
}

}  // namespace

void RegisterPotListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef potControls;
  potControls.caption = L"Potentiometer Control";
  potControls.name = L"PotControls";
  potControls.controllerKind = Qrbobjedit::kCtrlTypePotCtrl;
  potControls.columns = {{L"#", 50}, {L"Label", 240}};
  potControls.buttons = {1, 7, 100};
  potControls.contextOf = &Qrbobjedit::PotCtrlContextOf;
  potControls.makeInit = []() -> std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitTypeSingleLogic>();
    init->logicFrame = &LogicSourcesPicker();
    return init;
  };
  // The selected control's definition: its pot, blend settings and start conditions.
  potControls.guiDefName = L"GUI_POTCONTROL_CONFIG";
  RegisterListPage(L"TPotControlFrm", std::move(potControls));
}

}  // namespace Mixplan
