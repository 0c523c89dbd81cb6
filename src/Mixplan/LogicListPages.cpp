// The list pages of the logic objects: the level detects ("Level Detects", numbered, added
// within the device's limit and removed); the
// sources of the logic function selected in "Logic Functions", beside that list, whose
// "Add/Edit..." opens the "Logic Sources" window on the selected source or a new one; and the
// "Global Logics" of the global data node, 200 numbered rows labelled in the name field, whose
// "Source..." opens the "Logic Sources" window on the selected row's source.
#include <memory>

#include "Components/QRBMPControls/QRBLogicFrame/LogicFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/QRBLogicSources.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPLogic/CtrlGlobalLogic.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"

namespace Mixplan {

namespace {

// The nearest object vector at or above the object: the level detects' list of a detect or of
// the list itself.
Bo_ns::IBlockObject* LevelDetectsContextOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent())
    if (auto* vector = dynamic_cast<Bo_ns::IBOBaseVector*>(at))
      return vector->GetBlockObject() ? vector->GetBlockObject() : at;
  return nullptr;
}

// The global data node itself.
Bo_ns::IBlockObject* GlobalLogicsContextOf(Bo_ns::IBlockObject* object) {
  return object && dynamic_cast<Mpd_ns::IGlobalData*>(object) ? object : nullptr;
}

// The "Logic Sources" window for the global logics: set up without a device on the row's
// "Source", its choice dropped onto the controller that asked.
class TGlobalLogicSourcesPicker final : public Qrbobjedit::IQRBLogicSourcePicker {
 public:
  void Setup(Mpd_ns::IBaseDevice*, std::uint32_t, Mpd_ns::ILogicID* logicID) override {
    Qrbobjedit::TQRBEditCtrlDragObject* parameters =
        controller ? controller->CreateActionParams(100, nullptr, false, true) : nullptr;
    LogicSourceRequest(parameters, logicID, false);
    if (parameters) parameters->Reset();
  }
  void ShowPopupForm() override {
    if (QRBLogicFrame::TQRBLogicFrame* frame = GetLogicSourceFrame()) frame->ShowPopupForm();
  }
  Qrbobjedit::TQRBEditControllerBase* controller = nullptr;
};

TGlobalLogicSourcesPicker& GlobalLogicSourcesPicker() {
  static TGlobalLogicSourcesPicker picker;
  return picker;
}

}  // namespace

void RegisterLogicListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef detects;
  detects.caption = L"Level Detects";
  detects.name = L"Detects";
  detects.controllerKind = Qrbobjedit::kCtrlTypeLevelDetect;
  detects.columns = {{L"#", 30}, {L"Label", 270}};
  detects.buttons = {1, 7};
  detects.contextOf = &LevelDetectsContextOf;
  detects.nameField = false;
  detects.make = [](Qrbobjedit::IQRBEC_Container* container,
                    Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    return new Qrbobjedit::TEditControllerLevelDetect(container, init);
  };
  RegisterListPage(L"TLevelDetectFrm", std::move(detects));

  // The sources of the function selected on the first page, beside it.
  TListPageDef sources;
  sources.caption = L"Sources";
  sources.name = L"LogicFctSrcs";
  sources.controllerKind = Qrbobjedit::kCtrlTypeLogicFctSrc;
  sources.columns = {{L"#", 40}, {L"", 25}, {L"Logic Source", 240}};
  sources.buttons = {100, 7};
  sources.contextMasterPage = 0;
  sources.besidePrevious = true;
  sources.listOnly = true;
  sources.makeInit = []() -> std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> {
    return std::make_unique<Qrbobjedit::TQRBEditCtrlInitTypeSingleLogic>();
  };
  RegisterListPage(L"TLogicFctsFrm", std::move(sources));

  TListPageDef globals;
  globals.caption = L"Global Logics";
  globals.name = L"GlobalLogics";
  globals.controllerKind = Qrbobjedit::kCtrlTypeGlobalLogic;
  globals.columns = {{L"No.", 50}, {L"Label", 200}, {L"Source", 240}};
  globals.buttons = {100};
  globals.contextOf = &GlobalLogicsContextOf;
  globals.makeInit = []() -> std::unique_ptr<Qrbobjedit::TQRBEditCtrlBaseInit> {
    auto init = std::make_unique<Qrbobjedit::TQRBEditCtrlInitTypeSingleLogic>();
    init->logicFrame = &GlobalLogicSourcesPicker();
    return init;
  };
  // The factory does not make the global logics: the frame does.
  globals.make = [](Qrbobjedit::IQRBEC_Container* container,
                    Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    auto* controller = new Qrbobjedit::TEditControllerGlobalLogic(container, init);
    GlobalLogicSourcesPicker().controller = controller;
    return controller;
  };
  RegisterListPage(L"TGlobalControlFrm", std::move(globals));
}

}  // namespace Mixplan
