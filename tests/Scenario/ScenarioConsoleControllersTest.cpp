// The console controllers on a project of real units of the built-in sample: a Frame-4 console
// with a Fader-4 on slot 1 in mixer 0; a console added, renamed and removed through the consoles
// controller, a Fader-4 mounted on slot 2 through the console edit controller and a module
// removed through the console unit controller, a new placeholder console switched to a Frame-4
// by a Fader-4 dragged onto it, each the user's one edit that undoes to the
// byte-equal project and comes out the same when made again; saved, reopened and compared;
// every edit undone at the end, and the log free of errors.
#include <gtest/gtest.h>

#include <string>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioConsoleControllersCase {

constexpr std::uint32_t kConsCtlFrame4 = 2001;
constexpr std::uint32_t kConsCtlFader4 = 2101;
constexpr std::uint32_t kConsCtlDummy = 2999;

IBaseDevice* ConsCtlDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The consoles list of mixer 0, as the console frame makes it for one edit.
struct TConsCtlConsoles {
  explicit TConsCtlConsoles(IMPProject* project) : controller(nullptr, nullptr) {
    IBaseDevice* device = ConsCtlDevice(project);
    IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    controller.SetContext(mixer ? mixer->GetConsoleNets()->AsBO() : nullptr, true, nullptr);
  }
  bool Select(std::uint32_t index) {
    controller.ClearSelection(true);
    return controller.SelectByIndex(index);
  }
  Qrbobjedit::TEditControllerConsoles controller;
};

// A console (the Frame-4's unless told) as a panel, as the console frame makes it for one edit.
struct TConsCtlPanel {
  explicit TConsCtlPanel(IMPProject* project, std::uint32_t desk = 20)
      : init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr), controller(nullptr, &init) {
    IBaseDevice* device = ConsCtlDevice(project);
    IIOUnit* frame = device ? device->GetIOUnit(desk) : nullptr;
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    controller.SetContext(frame ? frame->AsMPO()->AsBO() : nullptr, true, nullptr);
  }
  // The entry of the module itself, on its mount port.
  bool Select(std::uint16_t unit) {
    controller.ClearSelection(true);
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(controller.GetElementAt(nullptr, i));
      if (ident && ident->IsUnit() && ident->GetUnit() == unit) return controller.SelectByIndex(i);
    }
    return false;
  }
  Qrbobjedit::TQRBEditCtrlInitConsUnit init;
  Qrbobjedit::TEditControllerConsoleUnit controller;
};

// The desk unit of the placeholder console, 0 when there is none.
std::uint32_t ConsCtlPlaceholder(IMPProject* project) {
  IBaseDevice* device = ConsCtlDevice(project);
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == kConsCtlDummy)
      return unit->AsMPO()->AsBO()->GetID();
  return 0;
}

// The units and cables, and the consoles of mixer 0 with their labels and modules.
std::wstring ConsCtlRecord(IMPProject* project, bool blockIDs) {
  IBaseDevice* device = ConsCtlDevice(project);
  IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return L"no mixer";
  std::wstring text = QrbTest::TProjectRecord::Of(project).Text(blockIDs);
  IMPRedirector* consoles = mixer->GetConsoleNets();
  for (std::int32_t i = 0; i < consoles->GetCount(); ++i) {
    auto* console = dynamic_cast<IConsoleNet*>(consoles->GetItem(i));
    IIOUnit* desk = console ? console->GetConsoleUnit() : nullptr;
    if (!desk) continue;
    Bo_ns::TObjectsList mounted(nullptr, L"ConsCtlMounted");
    console->GetSubMountedUnits(desk, &mounted, false);
    text += Platform::FormatW(L"\nconsole '%s' type %u modules %u", desk->GetLabelText().c_str(),
                              desk->GetTypeID(), mounted.Count());
  }
  return text;
}

TEST(ScenarioConsoleControllers, ConsolesAndModulesEditedThroughTheControllersSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
#if QRB_SCENARIO_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kConsCtlFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kConsCtlFader4, 21), nullptr);
  EXPECT_TRUE(build.Connect(0, 20, 1, 21, 1));
  EXPECT_TRUE(build.Edit(L"Console joins mixer 0", [&] {
    IBaseDevice* device = ConsCtlDevice(build.Project());
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Edit Units", L"", L"");
    auto* frame = dynamic_cast<TIOUnit*>(device->GetIOUnit(20));
    return frame && frame->SetMixer(0) && frame->GetConsoleNet();
  }));
  if (HasFatalFailure()) return;

  EXPECT_TRUE(build.Edit(L"Add Console", [&] {
    TConsCtlConsoles consoles(build.Project());
    return consoles.controller.GetConsoleCount() == 1 && consoles.controller.ExecuteAction(1, nullptr) &&
           consoles.controller.GetConsoleCount() == 2;
  }));
  EXPECT_TRUE(build.Edit(L"Rename Console", [&] {
    TConsCtlConsoles consoles(build.Project());
    return consoles.Select(0) && consoles.controller.RenameTo(L"Stage desk", nullptr) &&
           ConsCtlDevice(build.Project())->GetIOUnit(20)->GetLabelText() == L"Stage desk";
  }));
  EXPECT_TRUE(build.Edit(L"Remove Console", [&] {
    TConsCtlConsoles consoles(build.Project());
    return consoles.controller.GetConsoleCount() == 2 && consoles.Select(1) &&
           consoles.controller.ExecuteAction(7, nullptr) && consoles.controller.GetConsoleCount() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Add + Connect IOUnit", [&] {
    TConsCtlPanel panel(build.Project());
    Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = panel.controller.GetConsoleEditController();
    IBaseDevice* device = ConsCtlDevice(build.Project());
    Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr);
    drag.Part = device->AsMPO()->GetHWInfoDB()->GetPartInfo(kConsCtlFader4);
    drag.Mode = static_cast<std::int32_t>(drag.Part ? drag.Part->GetDefaultModeBits() : 0);
    drag.GetSrcIdent() = TUnitItemIdent(0, 20, 2);
    drag.Kind = Unitslink_ns::uet_AddConnectPartAccept;
    if (!edit || !drag.Part) return false;
    edit->OnEditCB(&drag, nullptr);
    if (drag.Result != Unitslink_ns::uer_Accepted) return false;
    drag.Kind = Unitslink_ns::uet_AddConnectPart;
    edit->OnEditCB(&drag, nullptr);
    std::uint32_t port = 0;
    return drag.Result == Unitslink_ns::uer_Success &&
           device->GetIOUnit(20)->GetPeerAtPort(2, port) == device->GetIOUnit(drag.GetDstIdent().unit);
  }));
  EXPECT_TRUE(build.Edit(L"Delete selected IOUnit", [&] {
    TConsCtlPanel panel(build.Project());
    if (!panel.Select(21)) return false;
    return panel.controller.ExecuteAction(7, nullptr) && ConsCtlDevice(build.Project())->GetIOUnit(21) == nullptr;
  }));
  // A new console starts as the placeholder; a Fader-4 dragged onto it makes it a Frame-4.
  EXPECT_TRUE(build.Edit(L"Add Console", [&] {
    TConsCtlConsoles consoles(build.Project());
    return consoles.controller.ExecuteAction(1, nullptr) && ConsCtlPlaceholder(build.Project()) != 0;
  }));
  const std::uint32_t placeholder = ConsCtlPlaceholder(build.Project());
  EXPECT_TRUE(build.Edit(L"Change console type.", [&] {
    TConsCtlPanel panel(build.Project(), placeholder);
    Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = panel.controller.GetConsoleEditController();
    IIOUnit* desk = ConsCtlDevice(build.Project())->GetIOUnit(placeholder);
    Hwinfo_ns::IHWPartInfo* fader = desk ? desk->AsMPO()->GetHWInfoDB()->GetPartInfo(kConsCtlFader4) : nullptr;
    if (!edit || !fader || edit->GetConsoleUnit() != desk || !edit->GetACTSEnabled()) return false;
    bool update = false, handled = false;
    edit->HandlePartDragBegin(fader, &update, &handled);
    return update && desk->GetTypeID() == kConsCtlFrame4;
  }));
  const std::wstring record = ConsCtlRecord(build.Project(), true);
  EXPECT_NE(record.find(L"console 'Stage desk' type 2001 modules 1"), std::wstring::npos) << record;
  EXPECT_NE(record.find(L"type 2001 modules 0"), std::wstring::npos) << record;

  app.ExpectTheSameAfterSaveAndOpen(*manager, "ConsoleControllers", ConsCtlRecord);

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioConsoleControllersCase
