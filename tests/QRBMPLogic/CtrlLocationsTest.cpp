// The project's locations and the unit lists beside the selected one, on the sample database's
// real devices and units: a unit moved to a location and back, each move one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;

namespace {

// Shared set-up for the tests: one controller lists the project's locations, and two unit lists
// take it as their context master, so what is selected in it decides what they show. Members are
// destroyed in reverse order of declaration, so the lists go before the location controller and
// app goes last. Keep app first, because the controllers work on its project and undo manager.
struct LocationsScope {
  LocationsScope() {
    Qrb_ctrls::RegisterControlTypes();
    hall = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    studio = QrbTest::AddSampleNetDevice(*app.Manager(), L"Studio");
    locations = std::make_unique<TEditControllerLocation>(nullptr, nullptr);
    Start(*locations);
    Bo_ns::IBlockObject* context = nullptr;
    EXPECT_TRUE(locations->GetDefaultContext(context, nullptr));
    locations->SetContext(context, true, nullptr);
    located = std::make_unique<TEditControllerUnitsLocated>(nullptr, nullptr);
    unlocated = std::make_unique<TEditControllerUnitsUnlocated>(nullptr, nullptr);
    // The casts give both pointers one type; a braced list of two different pointer types would
    // not compile in a range for.
    for (TEditControllerUnitsLocationBase* list : {static_cast<TEditControllerUnitsLocationBase*>(located.get()),
                                                   static_cast<TEditControllerUnitsLocationBase*>(unlocated.get())}) {
      Start(*list);
      list->SetContextMaster(locations.get());
    }
  }
  // Edit mode is switched off here because the body runs before any member is destroyed. The two
  // lists come first, while the controller they follow is still in edit mode.
  ~LocationsScope() {
    located->SetEditMode(cmOff);
    unlocated->SetEditMode(cmOff);
    locations->SetEditMode(cmOff);
  }
  // The controllers share the running app's undo manager, which is why Steps() can count what any
  // of them does.
  void Start(TQRBEditControllerBase& controller) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
  }
  Bo_ns::IBOBaseVector* Names() { return app.Project()->GetLocationNames(); }
  // Adds a location named so and selects it.
  void AddLocation(const std::wstring& name) {
    // Action 1 appends a location. A failed ASSERT in a helper returns only from the helper, so
    // the calling test would carry on without the new location.
    ASSERT_TRUE(locations->ExecuteAction(1, nullptr));
    // The new location is taken to be the last one. Size() - 1 relies on the action above having
    // succeeded, since on an empty vector the unsigned subtraction would wrap.
    Bo_ns::IBlockObject* made = Names()->GetByIndex(Names()->Size() - 1);
    dynamic_cast<Mpd_ns::IMPObject*>(made)->AsEO()->SetLabel(name);
    SelectLocation(Names()->Size() - 1);
  }
  void SelectLocation(std::uint32_t index) {
    // Clearing first leaves one selected location, so GetFirstSelected() and the unit lists refer
    // to the one at this zero-based index.
    locations->ClearSelection(true);
    locations->SelectByIndex(index);
  }
  std::size_t Steps() { return app.Undo()->GetStepCount(); }

  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* hall = nullptr;
  Mpd_ns::IBaseDevice* studio = nullptr;
  std::unique_ptr<TEditControllerLocation> locations;
  std::unique_ptr<TEditControllerUnitsLocated> located;
  std::unique_ptr<TEditControllerUnitsUnlocated> unlocated;
};

// The visible rows of a unit list: a device's name, its units' names indented.
std::vector<std::wstring> LocationRows(TEditControllerUnitsLocationBase& list) {
  std::vector<std::wstring> rows;
  Bo_ns::TObjectsList* root = list.GetRootList();
  // A null root list gives no rows, the same result as a list in which every device is hidden.
  for (std::uint32_t i = 0; root && i < root->Count(); ++i) {
    Bo_ns::IQRBEditObject* device = root->GetItem(i).TryGetEditObject();
    // A hidden device is skipped together with its units, so rows hold only what is shown, such as
    // "Hall" followed by "  Hall stage".
    if (!list.IsElementVisible(device)) continue;
    EXPECT_TRUE(list.IsElementExpanded(device));
    rows.push_back(list.GetElementText(device, 0));
    // GetElementAt ends the loop by returning null past the last unit. Device names are read from
    // column 0, unit names from column 1.
    for (std::uint32_t u = 0; Bo_ns::IQRBEditObject* unit = list.GetElementAt(device, u); ++u)
      rows.push_back(L"  " + list.GetElementText(unit, 1));
  }
  return rows;
}

// A result of 0 means the unit is at no location; otherwise it is the value GetLocationID() gives
// while that location is selected.
std::uint32_t LocationsUnitAt(Mpd_ns::IIOUnit* unit) {
  return unit->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID");
}

// Fills a temporary list with the part's options under one keyword, for the unit's current mode
// bits, and looks for an exact caption match. The same option may be missing under one keyword and
// present under another.
bool LocationsPartLists(Mpd_ns::IIOUnit* unit, const wchar_t* keyword, const wchar_t* option) {
  Bo_ns::TObjectsList options(nullptr, L"Opts");
  Mpd_ns::GetModelHWInfoDB()->ListPartOptions(unit->GetPartInfo(), unit->GetModeBits(), keyword, options);
  for (std::uint32_t i = 0; i < options.Count(); ++i)
    if (std::wstring(options.GetItemConst(i).GetCaption()) == option) return true;
  return false;
}

}  // namespace

TEST(CtrlLocations, TheLocationListStopsAtTwoHundred) {
  LocationsScope s;
  EXPECT_EQ(s.locations->GetCaption(), L"Location Manager");
  EXPECT_EQ(s.locations->GetElementTypeName(), L"Location");
  for (std::uint32_t id : {50u, 53u, 54u}) EXPECT_TRUE(s.locations->IsActionEnabled(id)) << id;
  s.locations->ClearSelection(true);
  EXPECT_FALSE(s.locations->IsActionEnabled(7)) << "nothing selected";
  while (s.Names()->Size() < kMaxLocations) ASSERT_TRUE(s.locations->ExecuteAction(1, nullptr)) << s.Names()->Size();
  EXPECT_FALSE(s.locations->IsActionEnabled(1)) << "the 201st";
  // Running the action at the limit must fail by itself, not merely be reported as disabled, and
  // the size check after it confirms nothing was added.
  EXPECT_FALSE(s.locations->ExecuteAction(1, nullptr));
  EXPECT_EQ(s.Names()->Size(), kMaxLocations);
  // Index 199 is the last of 200 locations. Column 0 shows a number counted from one, hence "200",
  // and column 1 shows the name.
  s.SelectLocation(199);
  EXPECT_EQ(s.locations->GetElementText(s.locations->GetFirstSelected(), 0), L"200");
  EXPECT_EQ(s.locations->GetElementText(s.locations->GetFirstSelected(), 1),
            s.locations->GetFirstSelected()->GetName());
  // Action 7 deletes the selected location, leaving 199, so adding is allowed again.
  ASSERT_TRUE(s.locations->ExecuteAction(7, nullptr));
  EXPECT_TRUE(s.locations->IsActionEnabled(1));
}

TEST(CtrlLocations, AUnitMovesToALocationAndBackEachAsOneStep) {
  LocationsScope s;
  // Without a selected location both lists are empty and their actions off.
  EXPECT_EQ(s.unlocated->GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(s.unlocated->IsActionEnabled(kActionUnitsLocAssign));
  s.AddLocation(L"Rack 1");
  EXPECT_NE(s.unlocated->GetLocationID(), 0u);
  EXPECT_EQ(s.unlocated->GetProject(), s.app.Project());
  EXPECT_TRUE(s.unlocated->IsActionEnabled(52));
  ASSERT_NE(s.located->GetRootList(), nullptr);
  // The root list keeps every device whatever the location; hiding is done by visibility, which is
  // why LocationRows asks IsElementVisible.
  EXPECT_EQ(s.located->GetRootList()->Count(), 2u) << "both devices, neither shown";
  EXPECT_TRUE(LocationRows(*s.located).empty());

  // Every unit whose part offers a location, and only those, stands unlocated by device.
  Mpd_ns::IIOUnit* stage = s.hall->GetIOUnit(10);
  Mpd_ns::IIOUnit* fader = s.hall->GetIOUnit(21);
  ASSERT_TRUE(stage && fader);
  // The two units cover both ways a part can offer a location: stage lists it under UnitOptions,
  // fader only under PanelOptions.
  EXPECT_TRUE(LocationsPartLists(stage, L"UnitOptions", L"UOP_LOCATION"));
  EXPECT_FALSE(LocationsPartLists(fader, L"UnitOptions", L"UOP_LOCATION"));
  EXPECT_TRUE(LocationsPartLists(fader, L"PanelOptions", L"OP_LOCATION"));
  std::vector<std::wstring> expected;
  for (Mpd_ns::IBaseDevice* device : {s.hall, s.studio}) {
    // The device name is added without a condition, so the comparison below holds only if both
    // devices have at least one unit that takes a location. It also fixes the order of devices and
    // units.
    expected.push_back(dynamic_cast<Bo_ns::IQRBEditObject*>(device)->GetName());
    Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
    for (std::uint32_t i = 0; i < units->Size(); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
      if (UnitTakesLocation(unit)) expected.push_back(L"  " + unit->AsMPO()->AsEO()->GetName());
    }
  }
  const std::vector<std::wstring> before = LocationRows(*s.unlocated);
  EXPECT_EQ(before, expected);
  EXPECT_NE(std::find(before.begin(), before.end(), L"  Hall fader A"), before.end()) << "a PanelOptions part";
  EXPECT_NE(std::find(before.begin(), before.end(), L"  Hall stage"), before.end());

  // Placed at "Rack 1": one step; it leaves the unlocated list for the located one.
  s.unlocated->ClearSelection(true);
  ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(stage), true));
  EXPECT_TRUE(s.unlocated->IsActionEnabled(kActionUnitsLocAssign));
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(s.unlocated->AssignSelection());
  EXPECT_EQ(s.Steps(), steps + 1);
  EXPECT_EQ(LocationsUnitAt(stage), s.unlocated->GetLocationID());
  // Hall now appears in both lists, here with just its placed unit, while Studio stays hidden
  // because it has none at this location.
  EXPECT_EQ(LocationRows(*s.located), (std::vector<std::wstring>{L"Hall", L"  Hall stage"}));
  std::vector<std::wstring> without = LocationRows(*s.unlocated);
  EXPECT_EQ(std::find(without.begin(), without.end(), L"  Hall stage"), without.end());

  // Undone, back in the unlocated list; placed again, and removed through the located list.
  s.app.Undo()->Undo();
  EXPECT_EQ(LocationsUnitAt(stage), 0u);
  s.SelectLocation(0);
  EXPECT_TRUE(LocationRows(*s.located).empty());
  s.unlocated->ClearSelection(true);
  ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(stage), true));
  ASSERT_TRUE(s.unlocated->AssignSelection());
  s.located->ClearSelection(true);
  ASSERT_TRUE(s.located->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(stage), true));
  // The same call works in the other direction on this list: it resets the unit's LocationID to 0
  // instead of setting the selected location.
  ASSERT_TRUE(s.located->AssignSelection());
  EXPECT_EQ(LocationsUnitAt(stage), 0u);
  // Comparing with the complete earlier rows shows that the unit returns to its old position as
  // well.
  EXPECT_EQ(LocationRows(*s.unlocated), before);
  EXPECT_TRUE(LocationRows(*s.located).empty());
}

TEST(CtrlLocations, ADeviceWhoseUnitsStandElsewhereIsHiddenAndADeletedLocationLeavesThemUnlocated) {
  LocationsScope s;
  s.AddLocation(L"Rack 1");
  // Kept now because GetLocationID() follows the selection and will change once "Rack 2" is
  // selected.
  const std::uint32_t rack = s.unlocated->GetLocationID();
  // Every Studio unit that takes a location goes to "Rack 1", in one assignment.
  s.unlocated->ClearSelection(true);
  std::set<Mpd_ns::IIOUnit*> studioUnits;
  Mpd_ns::TMPObjectVec* units = s.studio->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (!UnitTakesLocation(unit)) continue;
    studioUnits.insert(unit);
    // Selections add up, as the list was cleared once before the loop, so a single AssignSelection
    // moves them all.
    ASSERT_TRUE(s.unlocated->Select(dynamic_cast<Bo_ns::IQRBEditObject*>(unit), true));
  }
  // With one unit the test could not tell a group assignment from a single move.
  ASSERT_GT(studioUnits.size(), 1u);
  ASSERT_TRUE(s.unlocated->AssignSelection());
  for (Mpd_ns::IIOUnit* unit : studioUnits) EXPECT_EQ(LocationsUnitAt(unit), rack);
  const std::vector<std::wstring> rows = LocationRows(*s.unlocated);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), L"Hall");
  EXPECT_EQ(std::find(rows.begin(), rows.end(), L"Studio"), rows.end()) << "all its units are elsewhere";
  EXPECT_EQ(LocationRows(*s.located).front(), L"Studio");

  // A second location: the Studio units are neither there nor unlocated.
  s.AddLocation(L"Rack 2");
  EXPECT_TRUE(LocationRows(*s.located).empty());

  // "Rack 1" deleted in one step: its units come back unlocated; undone, they are there again.
  s.SelectLocation(0);
  const std::size_t steps = s.Steps();
  ASSERT_TRUE(s.locations->ExecuteAction(7, nullptr));
  // Removing the location and resetting its units' LocationID count as one step, so the single
  // Undo() at the end must bring back both.
  EXPECT_EQ(s.Steps(), steps + 1);
  for (Mpd_ns::IIOUnit* unit : studioUnits) EXPECT_EQ(LocationsUnitAt(unit), 0u);
  // Index 0 is now "Rack 2", which moved up when "Rack 1" was deleted. Some location has to be
  // selected, since the unlocated list is empty without one.
  s.SelectLocation(0);
  const std::vector<std::wstring> after = LocationRows(*s.unlocated);
  EXPECT_NE(std::find(after.begin(), after.end(), L"Studio"), after.end());
  s.app.Undo()->Undo();
  // The units must carry the same id as before the deletion, not a newly issued one.
  for (Mpd_ns::IIOUnit* unit : studioUnits) EXPECT_EQ(LocationsUnitAt(unit), rack);
}
