// The unit list's actions on a project of real units of the built-in sample: a unit added and
// connected, one renamed, the digital channels of a DIO-8 given a level, an audio group set on
// the channel group of an AIO-8, an interface labelled and a unit removed, each through the
// unit list controller as the user's one edit that undoes to the byte-equal project and comes
// out the same when made again; saved, reopened and compared; every edit undone at the end,
// and the log free of errors.
#include <gtest/gtest.h>

#include <string>

#if QRB_SCENARIO_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;

// Named, as the scenario's sources are compiled together.
namespace ScenarioUnitListActionsCase {

constexpr std::uint32_t kUnitListAIO8 = 1101;
constexpr std::uint32_t kUnitListDIO8 = 1201;
constexpr std::uint32_t kUnitListMaster = 1;

// The unit list of the project's first device, as a frame makes it for one edit.
struct TUnitList {
  explicit TUnitList(IMPProject* project) : controller(nullptr, nullptr) {
    device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetUndoManager(project ? project->GetUndoManager() : nullptr);
    controller.SetContext(device ? device->AsMPO()->AsBO() : nullptr, true, nullptr);
  }
  bool Select(std::uint32_t unitID) {
    controller.ClearSelection(true);
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      auto* unit = dynamic_cast<IIOUnit*>(controller.GetElementAt(nullptr, i));
      if (unit && unit->AsMPO()->AsBO()->GetID() == unitID) return controller.SelectByIndex(i);
    }
    return false;
  }
  IBaseDevice* device = nullptr;
  Qrbobjedit::TQRBEditCtrlOUnitBase controller;
};

// The headroom and audio group of every audio channel of a unit.
std::wstring UnitListChannels(IIOUnit* unit) {
  std::wstring text;
  if (!unit) return L"-";
  Bo_ns::TObjectsList signals(nullptr, L"ScenarioUnitListChannels");
  unit->ListPortSignals(0, 0xC0000001u, signals, 2);
  for (std::uint32_t i = 0; i < signals.Count(); ++i) {
    auto* channel = signals.GetItem(i).GetMPObject<IMPObject>();
    if (!channel) continue;
    text += std::to_wstring(channel->AsPM()->GetPropertyUInt8(L"Headroom")) + L"/" +
            std::to_wstring(channel->AsPM()->GetPropertyUInt8(L"AudioGroup")) + L" ";
  }
  return text;
}

// What the actions changed: the units and cables, the channels of AIO-8 and DIO-8 and the
// label of the AIO-8's second interface. An interface label is an entry numbered by its port,
// and the JSON form keeps no numbers: there the label is left out.
std::wstring UnitListRecord(IMPProject* project, bool blockIDs) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  if (!device) return L"no device";
  IIOUnit* aio = device->GetIOUnit(10);
  return QrbTest::TProjectRecord::Of(project).Text(blockIDs) + L"\nAIO-8 " + UnitListChannels(aio) +
         L"\nDIO-8 " + UnitListChannels(device->GetIOUnit(12)) +
         (blockIDs ? L"\nport 2 " + (aio ? aio->GetInterfaceName(2) : std::wstring(L"-"))
                   : std::wstring());
}

TEST(ScenarioUnitListActions, UnitsAddedEditedAndRemovedThroughTheUnitListSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
#if QRB_SCENARIO_CONTROL_TYPES
  Qrb_ctrls::RegisterControlTypes();
#endif
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kUnitListAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kUnitListDIO8, 12), nullptr);
  ASSERT_NE(build.InsertUnit(0, kUnitListAIO8, 14), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kUnitListMaster, 1));
  if (HasFatalFailure()) return;

  EXPECT_TRUE(build.Edit(L"Add + Connect IOUnit", [&] {
    TUnitList list(build.Project());
    Mpd_ns::TBUnitItemIdent made;
    const Mpd_ns::TUnitItemIdent master(0, kUnitListMaster, 0);
    return list.controller.AddAndConnectPart(kUnitListAIO8, nullptr, &master, &made) &&
           made.GetUnit() != 0 && list.device->GetIOUnit(made.GetUnit()) &&
           list.device->GetIOUnit(made.GetUnit())->GetPortOf(list.device->GetIOUnit(kUnitListMaster)) != 0;
  }));
  EXPECT_TRUE(build.Edit(L"Rename unit", [&] {
    TUnitList list(build.Project());
    return list.controller.SetElementLabel(list.device->GetIOUnit(10)->AsMPO()->AsEO(), L"Stage left") &&
           list.device->GetIOUnit(10)->GetLabelText() == L"Stage left";
  }));
  EXPECT_TRUE(build.Edit(L"Set DigitalLevel to IOUnit Channels", [&] {
    TUnitList list(build.Project());
    return list.Select(12) && list.controller.SetDigitalLevel(6);
  }));
  EXPECT_TRUE(build.Edit(L"Set AudioGroupID on a IOChannel Group", [&] {
    TUnitList list(build.Project());
    return list.Select(10) && list.controller.SetAudioGroupID(1, 2);
  }));
  EXPECT_TRUE(build.Edit(L"Set Interface Label", [&] {
    TUnitList list(build.Project());
    IIOUnit* aio = list.device->GetIOUnit(10);
    Mpd_ns::TBUnitItemIdent port(10, 2, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, aio->AsMPO(), 0);
    Qrbobjedit::TQRBEditCtrlDragObject parameters(nullptr, &list.controller);
    parameters.AddSrcObject(&port, false, nullptr);
    parameters.SetParam(L"NewLabel", std::wstring(L"Lectern"));
    return list.controller.ExecuteAction(121, &parameters) && aio->GetInterfaceName(2) == L"Lectern";
  }));
  EXPECT_TRUE(build.Edit(L"Delete selected IOUnit", [&] {
    TUnitList list(build.Project());
    return list.Select(14) && list.controller.ExecuteAction(7, nullptr) &&
           list.device->GetIOUnit(14) == nullptr;
  }));
  const std::wstring record = UnitListRecord(build.Project(), true);
  EXPECT_NE(record.find(L"Lectern"), std::wstring::npos);
  EXPECT_NE(record.find(L"Stage left"), std::wstring::npos);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "UnitListActions", UnitListRecord);

  Bo_ns::TUndoManager* undo = build.Project()->GetUndoManager();
  for (std::size_t i = 0; i < build.Steps().size(); ++i) undo->Undo();
  EXPECT_EQ(build.Project()->GetNetDevices()->Size(), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace ScenarioUnitListActionsCase
