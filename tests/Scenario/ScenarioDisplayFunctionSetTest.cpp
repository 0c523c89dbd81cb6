// Panel displays and encoder function sets on a project of real units of the built-in sample: a
// Frame-4 console with a Fader-4 on slot 1 in mixer 0. A display of the fader made independent
// through the display controller, its first line's mode set through the display-line grid's
// write, a fader key set to the encoder function set through the key controller and bus 3 given
// a function through the function set controller: each the user's one edit that undoes to the
// byte-equal project and comes out the same when made again; saved, reopened and compared; every
// edit undone at the end, and the log free of errors.
#include <gtest/gtest.h>

#include <string>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioDisplayFunctionSetCase {

constexpr std::uint32_t kDfsFrame4 = 2001;
constexpr std::uint32_t kDfsFader4 = 2101;
constexpr std::uint16_t kDfsEncFctSet = 0x0A00;

IBaseDevice* DfsDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

template <typename T>
void DfsPrepare(T& controller, IMPProject* project) {
  controller.Initialize();
  controller.SetEditMode(Qrbobjedit::cmEdit);
  controller.SetUndoManager(project ? project->GetUndoManager() : nullptr);
}

// The console with the fader's display selected, the display page on it, as the console frame
// makes them for one edit.
struct TDfsDisplayPage {
  explicit TDfsDisplayPage(IMPProject* project)
      : init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr), unit(nullptr, &init) {
    DfsPrepare(unit, project);
    IBaseDevice* device = DfsDevice(project);
    IIOUnit* frame = device ? device->GetIOUnit(20) : nullptr;
    unit.SetContext(frame ? frame->AsMPO()->AsBO() : nullptr, true, nullptr);
    for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = Qrbobjedit::UnitItemIdentOf(unit.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == 21 && ident->GetPort() == 1 && ident->GetType() == Qrbobjedit::kIOUnitItemDisplays) {
        unit.ClearSelection(true);
        unit.SelectByIndex(i);
      }
    }
    DfsPrepare(display, project);
    display.SetContextMaster(&unit);
    display.UpdateContext(&unit);
    display.SelectByIndex(0);
    DfsPrepare(lines, project);
    lines.SetContextMaster(&display);
    lines.UpdateContext(&display);
  }
  ~TDfsDisplayPage() {
    lines.SetContextMaster(nullptr);
    display.SetContextMaster(nullptr);
  }
  Qrbobjedit::TQRBEditCtrlInitConsUnit init;
  Qrbobjedit::TEditControllerConsoleUnit unit;
  Qrbobjedit::TEditControllerDisplay display{nullptr, nullptr};
  Qrbobjedit::TEditControllerDisplayLine lines{nullptr, nullptr};
};

// The fader's key controller and the function set controller of the key at the position.
struct TDfsKeyPage {
  TDfsKeyPage(IMPProject* project, std::uint16_t position) : position(position) {
    DfsPrepare(keys, project);
    IBaseDevice* device = DfsDevice(project);
    fader = device ? device->GetIOUnit(21) : nullptr;
    keys.SetContext(fader ? fader->AsMPO()->AsBO() : nullptr, true, nullptr);
    deviceNumber = device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
    DfsPrepare(set, project);
  }
  Mpd_ns::IKey* Key() {
    Mpd_ns::IKeyCarrier* carrier = fader ? fader->AsKeyCarrier() : nullptr;
    return carrier ? carrier->GetKeyByID(position) : nullptr;
  }
  // The function dropped onto the position, as from the key-function window.
  bool SetFunction(std::uint16_t function) {
    Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
    if (!info || info->Nodes.empty()) return false;
    Keyfunctions_ns::TKFStructInfo* node = Keyfunctions_ns::GetNode(*info->Nodes.begin());
    Bo_ns::IItemIDProviding* providing = node && node->Definition ? node->Definition->AsItemIDProviding() : nullptr;
    Bo_ns::IItemIDProvider* item = providing ? providing->GetItemIDProvider() : nullptr;
    if (!item) return false;
    Qrbobjedit::TQRBEditCtrlDragObject* drag = keys.CreateActionParams(100, nullptr, false, false);
    drag->SrcObjects().Add(Bo_ns::TListObject());
    drag->SrcObjects().Last().SetItemIDProvider(item, false);
    Mpd_ns::TBUnitItemIdent hit(21, position, 2, nullptr, deviceNumber);
    drag->AddHitObject(&hit, false, 0, nullptr);
    const bool done = keys.HandleDrop(drag);
    drag->Reset();
    return done;
  }
  std::uint16_t position;
  IIOUnit* fader = nullptr;
  std::uint8_t deviceNumber = 0;
  Qrbobjedit::TEditControllerKeys keys{nullptr, nullptr};
  Qrbobjedit::TEditControllerFEFunctionSet set{nullptr, nullptr};
};

// The units and cables, the fader's displays with their own copies and line modes, and the
// function set entries of its keys.
std::wstring DfsRecord(IMPProject* project, bool blockIDs) {
  std::wstring text = QrbTest::TProjectRecord::Of(project).Text(blockIDs);
  IBaseDevice* device = DfsDevice(project);
  IIOUnit* fader = device ? device->GetIOUnit(21) : nullptr;
  if (!fader) return text + L"\nno fader";
  for (std::uint32_t d = 0; d < 4; ++d) {
    IDisplay* display = fader->GetDisplay(d);
    Bo_ns::IBOBaseVector* lines = display ? display->GetLines() : nullptr;
    auto* first = lines && lines->Size() > 0 ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(lines->GetByIndex(0)) : nullptr;
    text += Platform::FormatW(L"\ndisplay %u own %i mode %u", d, fader->IsIndependentDisplay(display) ? 1 : 0,
                              first ? first->GetPropertyUInt32(L"LineMode") : 0u);
  }
  // The keys only in the record with block IDs: a project read on its own from the JSON form
  // gives the fader's strip keys other functions, the untouched ones too.
  Mpd_ns::IKeyCarrier* carrier = blockIDs ? fader->AsKeyCarrier() : nullptr;
  for (std::uint32_t p = 0; carrier && p <= 16; ++p) {
    Mpd_ns::IKey* key = carrier->GetKeyByID(p);
    if (!key) continue;
    Bo_ns::IQRBPropertyManager* props = key->AsMPO()->AsPM();
    text += Platform::FormatW(L"\nkey %u function %u", p, static_cast<std::uint32_t>(key->GetFunctionID()));
    if (props->GetGroupNumber(L"data") == 0xFFFF) continue;
    Bo_ns::TObjectsList entries(nullptr, L"DfsEntries");
    props->ListGroupProperties(entries, L"data");
    for (std::uint32_t i = 0; i < entries.Count(); ++i) {
      const std::wstring name = entries.GetItemConst(i).GetCaption();
      text += Platform::FormatW(L" bus %u fct %u", props->GetPropertyUInt32(name + L".EncBusIdx"),
                                props->GetPropertyUInt32(name + L".function"));
    }
  }
  return text;
}

TEST(ScenarioDisplayFunctionSet, ADisplayItsLineAndAKeysFunctionSetEditedThroughTheControllersSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
#if QRB_SCENARIO_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  Keyfunctions_ns::LoadKeyFunctions(false);
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDfsFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kDfsFader4, 21), nullptr);
  EXPECT_TRUE(build.Connect(0, 20, 1, 21, 1));
  EXPECT_TRUE(build.Edit(L"Console joins mixer 0", [&] {
    IBaseDevice* device = DfsDevice(build.Project());
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Edit Units", L"", L"");
    auto* frame = dynamic_cast<TIOUnit*>(device->GetIOUnit(20));
    auto* fader = dynamic_cast<TIOUnit*>(device->GetIOUnit(21));
    return frame && fader && frame->SetMixer(0) && fader->SetMixer(0);
  }));
  if (HasFatalFailure()) return;

  EXPECT_TRUE(build.Edit(L"Switch Independante", [&] {
    TDfsDisplayPage page(build.Project());
    if (page.display.GetDisplayID() != 0) return false;
    page.display.SetDisplayIndependent(true);
    return page.display.IsDisplayIndependent();
  }));
  EXPECT_TRUE(build.Edit(L"Set Display", [&] {
    TDfsDisplayPage page(build.Project());
    Bo_ns::IQRBEditObject* first = page.lines.GetElementAt(nullptr, 0);
    return first && page.lines.SetValue(first, 1, 4) && page.lines.GetElementText(first, 1) == L"DSP icons";
  }));
  std::uint16_t position = 0;
  for (std::uint16_t p = 1; p <= 16 && !position; ++p) {
    IIOUnit* fader = DfsDevice(build.Project())->GetIOUnit(21);
    if (fader->AsKeyCarrier()->KeyFunctionAllowed(p, kDfsEncFctSet)) position = p;
  }
  ASSERT_NE(position, 0);
  EXPECT_TRUE(build.Edit(L"Set Key FunctionID", [&] {
    TDfsKeyPage page(build.Project(), position);
    return page.SetFunction(kDfsEncFctSet) && page.Key() && page.Key()->GetFunctionID() == kDfsEncFctSet;
  }));
  EXPECT_TRUE(build.Edit(L"Change Property", [&] {
    TDfsKeyPage page(build.Project(), position);
    if (!page.Key()) return false;
    page.set.SetContext(page.Key()->AsMPO()->AsBO(), true, nullptr);
    if (page.set.GetElementCount(nullptr, false, false) != Qrbobjedit::kFEFEncoderBuses) return false;
    page.set.SelectByIndex(2);
    return page.set.SetProperty(std::uint32_t{1}, L"FUNCTION", nullptr) &&
           page.set.GetBusRows().GetItemConst(2).GetValue() != Qrbobjedit::kFEFNoEntry;
  }));
  const std::wstring record = DfsRecord(build.Project(), true);
  EXPECT_NE(record.find(L"display 0 own 1 mode 4"), std::wstring::npos) << record;
  EXPECT_NE(record.find(L"bus 3 fct 1"), std::wstring::npos) << record;

  app.ExpectTheSameAfterSaveAndOpen(*manager, "DisplayFunctionSet", DfsRecord);

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioDisplayFunctionSetCase
