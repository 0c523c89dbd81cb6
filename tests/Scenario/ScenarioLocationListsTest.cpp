// Locations as the location lists make them, on the real classes: a location added and named
// through the location list, an AIO-8 and a fader module placed there through the unlocated
// list, the fader taken back through the located list; each edit one undo step undone to the
// byte-equal project, and the places survive a save and an open in every format.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

// Named, as the scenario's sources are compiled together.
namespace ScenarioLocationListsCase {

constexpr std::uint32_t kAIO8 = 1101, kFader4 = 2101;
// These are the block IDs the two units are inserted under. Unit() finds them by the same numbers,
// and the records print them, so the fader appears as "unit 21".
constexpr std::uint32_t kStage = 10, kFader = 21;

// The locations by name (and ID where the format keeps block IDs), and the place of every unit.
std::wstring PlacesOf(IMPProject* project, bool blockIDs) {
  std::wstring text;
  TMPObjectVec* names = project->GetLocationNames();
  for (std::uint32_t i = 0; i < names->Size(); ++i) {
    auto* name = dynamic_cast<IMPObject*>(names->GetByIndex(i));
    // Without block IDs a 0 stands in for the ID, so the line keeps its shape and still compares
    // the label, as in "location 0 Rack 1".
    text += Platform::FormatW(L"location %u %s\n", blockIDs ? name->AsBO()->GetID() : 0u,
                              name->AsPM()->GetPropertyText(L"Label", nullptr, L"").c_str());
  }
  TMPObjectVec* devices = project->GetAllDevices();
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    TMPObjectVec* units = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d))->GetIOUnits();
    for (std::uint32_t u = 0; u < units->Size(); ++u) {
      auto* unit = dynamic_cast<IMPObject*>(units->GetByIndex(u));
      // The unit's ID and its place are written whatever blockIDs says, so both have to survive in
      // each form that is compared. A place of 0 means that the unit lies in no location.
      text += Platform::FormatW(L"unit %u at %u\n", unit->AsBO()->GetID(),
                                unit->AsPM()->GetPropertyUInt32(L"LocationID"));
    }
  }
  return text;
}

// The three lists of the location frame over the project, the first location selected.
struct LocationLists {
  explicit LocationLists(IMPProject* project) {
    // The casts give the three pointers one type, without which the braced list could not be
    // deduced for the loop.
    for (Qrbobjedit::TQRBEditControllerBase* list :
         {static_cast<Qrbobjedit::TQRBEditControllerBase*>(&locations),
          static_cast<Qrbobjedit::TQRBEditControllerBase*>(&located),
          static_cast<Qrbobjedit::TQRBEditControllerBase*>(&unlocated)}) {
      list->Initialize();
      list->SetEditMode(Qrbobjedit::cmEdit);
      list->SetUndoManager(project->GetUndoManager());
    }
    locations.SetContext(static_cast<Bo_ns::IBOBaseVector*>(project->GetLocationNames())->GetBlockObject(), true,
                         nullptr);
    // Neither unit list gets a context of its own. Both follow the location list, so the location
    // selected there is the one that units are placed in or taken from.
    located.SetContextMaster(&locations);
    unlocated.SetContextMaster(&locations);
    locations.ClearSelection(true);
    // The project must already hold a location when this object is built, as the result of the
    // selection is not checked here.
    locations.SelectByIndex(0);
  }
  // The two dependent lists leave edit mode before the location list they follow.
  ~LocationLists() {
    located.SetEditMode(Qrbobjedit::cmOff);
    unlocated.SetEditMode(Qrbobjedit::cmOff);
    locations.SetEditMode(Qrbobjedit::cmOff);
  }
  // Selects the given units in the list and applies the list's own assignment to them. A null
  // unit, or one the list cannot select, gives false before anything is assigned, so a move is not
  // carried out for only some of the units.
  bool Move(Qrbobjedit::TEditControllerUnitsLocationBase& list, std::initializer_list<IIOUnit*> units) {
    list.ClearSelection(true);
    for (IIOUnit* unit : units)
      if (!unit || !list.Select(dynamic_cast<Bo_ns::IQRBEditObject*>(unit), true)) return false;
    // The same call works in both directions: on the unlocated list it puts the units into the
    // selected location, on the located list it sets them back to place 0.
    return list.AssignSelection();
  }

  // Declared first and so destroyed last: the two lists that have it as their master are gone
  // before it.
  Qrbobjedit::TEditControllerLocation locations{nullptr, nullptr};
  Qrbobjedit::TEditControllerUnitsLocated located{nullptr, nullptr};
  Qrbobjedit::TEditControllerUnitsUnlocated unlocated{nullptr, nullptr};
};

TEST(ScenarioLocationLists, UnitsPlacedAndTakenBackThroughTheListsSurviveSaveAndOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Qrb_ctrls::RegisterControlTypes();
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, kStage), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, kFader), nullptr);

  // This edit drives a location list alone, since LocationLists selects a first location and none
  // exists yet.
  EXPECT_TRUE(build.Edit(L"Add Location", [&] {
    Qrbobjedit::TEditControllerLocation list(nullptr, nullptr);
    list.Initialize();
    list.SetEditMode(Qrbobjedit::cmEdit);
    list.SetUndoManager(build.Project()->GetUndoManager());
    TMPObjectVec* names = build.Project()->GetLocationNames();
    list.SetContext(static_cast<Bo_ns::IBOBaseVector*>(names)->GetBlockObject(), true, nullptr);
    const bool added = list.ExecuteAction(1, nullptr);
    list.SetEditMode(Qrbobjedit::cmOff);
    // A size of exactly 1 shows both that the action added a location and that the new project
    // held none before.
    auto* name = added && names->Size() == 1 ? dynamic_cast<IMPObject*>(names->GetByIndex(0)) : nullptr;
    return name && name->AsPM()->SetPropertyText(L"Label", L"Rack 1") >= 0;
  }));
  EXPECT_TRUE(build.Edit(L"Add Location", [&] {
    // The lists live only inside the edit. The result of Move is taken first, then the destructor
    // switches the lists off before the lambda returns.
    LocationLists lists(build.Project());
    return lists.Move(lists.unlocated, {build.Unit(0, kStage), build.Unit(0, kFader)});
  }));
  // The ID is read from the project, not assumed, and serves the checks before the save and after
  // the removal.
  const std::uint32_t rack = build.Project()->GetLocationNames()->GetByIndex(0)->GetID();
  // The line break belongs to the searched text: without it a place of 1 would also match a unit
  // at 10.
  EXPECT_NE(PlacesOf(build.Project(), true).find(Platform::FormatW(L"unit %u at %u\n", kFader, rack)),
            std::wstring::npos)
      << Platform::ToUtf8(PlacesOf(build.Project(), true));

  app.ExpectTheSameAfterSaveAndOpen(*manager, "LocationLists", &PlacesOf);

  // Only the fader is taken back. The stage unit stays in the rack, which the last check uses to
  // show that the removal touches just the selected unit.
  EXPECT_TRUE(build.Edit(L"Remove Location", [&] {
    LocationLists lists(build.Project());
    return lists.Move(lists.located, {build.Unit(0, kFader)});
  }));
  const std::wstring places = PlacesOf(build.Project(), true);
  EXPECT_NE(places.find(Platform::FormatW(L"unit %u at 0\n", kFader)), std::wstring::npos) << Platform::ToUtf8(places);
  EXPECT_NE(places.find(Platform::FormatW(L"unit %u at %u\n", kStage, rack)), std::wstring::npos);

  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace ScenarioLocationListsCase
