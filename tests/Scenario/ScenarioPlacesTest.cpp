// The objects around the units end to end: location names of the project with a unit standing
// at one, a limit override of the network device that its constants answer, and a device of
// another maker; each made in an edit that undoes to the byte-equal project, saved in the binary
// and the JSON form and opened again with the same names, values and devices. Deleting a
// location leaves its unit without one. A rename of the override and its undo move the
// device's look-up, and an editor's identifier of the unit finds it.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kPlacesAIO8 = 1101;
const wchar_t* const kMuteLogics = L"RESOURCE.MAX_MUTE_LOGICS";

IMPObject* Element(TMPObjectVec* vector, std::uint32_t index) {
  return vector && index < vector->Size() ? dynamic_cast<IMPObject*>(vector->GetByIndex(index))
                                          : nullptr;
}

IBaseDevice* NetDevice(IMPProject* project) {
  return dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// The location names, the units' locations, the overrides of the network device and the
// devices of other makers, one line each. Without block IDs (the JSON form) the names and
// devices are listed by place, and the units' locations are left out: a unit's JSON block
// carries its location text but not its "LocationID".
std::wstring PlacesRecord(IMPProject* project, bool blockIDs = true) {
  std::wstring text;
  TMPObjectVec* names = project->GetLocationNames();
  for (std::uint32_t i = 0; IMPObject* name = Element(names, i); ++i)
    text += Platform::FormatW(L"location %u: %ls\n", blockIDs ? name->AsBO()->GetID() : i,
                              name->AsPM()->GetPropertyText(L"Label", nullptr, L"").c_str());
  IBaseDevice* device = NetDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; blockIDs && Element(units, u); ++u)
    text += Platform::FormatW(L"unit %u at %u\n", u,
                              Element(units, u)->AsPM()->GetPropertyUInt32(L"LocationID"));
  TMPObjectVec* overrides = device ? device->GetOverrideValues() : nullptr;
  for (std::uint32_t i = 0; IMPObject* item = Element(overrides, i); ++i)
    text += Platform::FormatW(L"override %08X %ls = %d\n", item->AsBO()->GetID(),
                              item->AsPM()->GetPropertyText(L"Label", nullptr, L"").c_str(),
                              item->AsPM()->GetPropertyInt32(L"Value"));
  if (device)
    text += Platform::FormatW(L"max mute logics %d\n", device->AsMPO()->GetConst(kMuteLogics));
  TMPObjectVec* others = project->GetThirdPartyDevices();
  for (std::uint32_t i = 0; IMPObject* other = Element(others, i); ++i)
    text += Platform::FormatW(L"other maker %u: %ls project %ls counter %u\n",
                              blockIDs ? other->AsBO()->GetID() : i,
                              other->GetDescription(0).c_str(),
                              other->AsPM()->GetPropertyText(L"ProjectID", nullptr, L"").c_str(),
                              other->AsPM()->GetPropertyUInt32(L"ForceLoadCounter"));
  return text;
}

// As the editors do before they add to or take from a list.
void SaveForUndo(TMPObjectVec* vector, const wchar_t* caption) {
  if (Bo_ns::IQRBUndoRecorder* undo = vector->GetUndoManager())
    undo->SaveObject(vector, caption, L"", L"");
}

bool AddLocation(TScenarioBuilder& build, const wchar_t* label) {
  return build.Edit(Platform::FormatW(L"Add location %ls", label).c_str(), [&] {
    TMPObjectVec* names = build.Project()->GetLocationNames();
    SaveForUndo(names, L"Add location");
    IMPObject* name = names->InsertNewObject(-1);
    return name && name->AsPM()->SetPropertyText(L"Label", label) >= 0;
  });
}

}  // namespace

TEST(ScenarioPlaces, LocationsOverridesAndADeviceOfAnotherMakerSurviveTheSaveAndTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kPlacesAIO8, 10), nullptr);
  const std::int32_t databaseValue = NetDevice(build.Project())->AsMPO()->GetConst(kMuteLogics);

  EXPECT_TRUE(AddLocation(build, L"Studio A"));
  EXPECT_TRUE(AddLocation(build, L"Studio B"));
  EXPECT_TRUE(build.Edit(L"Unit 10 in Studio B", [&] {
    IIOUnit* unit = build.Unit(0, 10);
    return unit && unit->AsMPO()->AsPM()->SetPropertyUInt32(L"LocationID", 2) >= 0;
  }));
  EXPECT_TRUE(build.Edit(L"Override the mute logics", [&] {
    TMPObjectVec* overrides = build.Device(0)->GetOverrideValues();
    SaveForUndo(overrides, L"Add override");
    IMPObject* item = overrides->InsertNewObject(-1);
    return item && item->AsPM()->SetPropertyText(L"Label", L"resource.max_mute_logics") >= 0 &&
           item->AsPM()->SetPropertyInt32(L"Value", databaseValue + 3) >= 0;
  }));
  EXPECT_TRUE(build.Edit(L"Add a device of another maker", [&] {
    return manager->AddDevice(DEVKIND_THIRD_PARTY, nullptr, Bo_ns::TBlockFilterProgress{}) !=
           nullptr;
  }));

  IMPProject* project = manager->GetActiveProject();
  IMPObject* other = Element(project->GetThirdPartyDevices(), 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetDescription(0),
            Platform::FormatW(L"Dummy_%d", static_cast<int>(other->AsBO()->GetID()) - 63));
  EXPECT_EQ(NetDevice(project)->AsMPO()->GetConst(kMuteLogics), databaseValue + 3);
  IMPObject* item = Element(NetDevice(project)->GetOverrideValues(), 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->AsBO()->GetID(), OverrideValueID(kMuteLogics));
  EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"BaseValue"), databaseValue);
  const std::wstring record = PlacesRecord(project);
  EXPECT_NE(record.find(L"location 2: Studio B\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // The device's indexed look-up follows a rename of the override and the rename's undo.
  const wchar_t* const kFaderChs = L"RESOURCE.MAX_FADER_CHS";
  const std::int32_t faderChs = NetDevice(project)->AsMPO()->GetConst(kFaderChs);
  EXPECT_TRUE(build.Edit(L"Rename the override", [&] {
    IMPObject* renamed = Element(build.Device(0)->GetOverrideValues(), 0);
    return renamed && renamed->AsPM()->SetPropertyText(L"Label", kFaderChs) >= 0;
  }));
  project = manager->GetActiveProject();
  EXPECT_EQ(NetDevice(project)->AsMPO()->GetConst(kFaderChs), databaseValue + 3);
  EXPECT_EQ(NetDevice(project)->AsMPO()->GetConst(kMuteLogics), databaseValue);
  project->GetUndoManager()->Undo();
  project = manager->GetActiveProject();
  EXPECT_EQ(NetDevice(project)->AsMPO()->GetConst(kMuteLogics), databaseValue + 3);
  EXPECT_EQ(NetDevice(project)->AsMPO()->GetConst(kFaderChs), faderChs);

  // An editor's identifier of the unit finds it through the project and names it.
  IIOUnit* standing = build.Unit(0, 10);
  ASSERT_NE(standing, nullptr);
  const auto deviceNumber = static_cast<std::uint8_t>(NetDevice(project)->AsMPO()->AsBO()->GetID());
  TBUnitItemIdent ident(10, 0, UNIT_ITEM_UNIT_OR_PORT, standing->AsMPO(), deviceNumber);
  EXPECT_EQ(project->FindUnitItem(ident), standing->AsMPO()->AsBO());
  EXPECT_EQ(ident.GetLabel()->GetText().rfind(Platform::FormatW(L"U(10) Dev(%u)", deviceNumber), 0),
            0u)
      << Platform::ToUtf8(ident.GetLabel()->GetText());
  EXPECT_EQ(MakeUnitItemIdent(ident), TUnitItemIdent(deviceNumber, 10, 0));

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Places", [](IMPProject* opened, bool blockIDs) {
    return PlacesRecord(opened, blockIDs);
  });

  EXPECT_TRUE(build.Edit(L"Delete Studio B", [&] {
    TMPObjectVec* names = build.Project()->GetLocationNames();
    IMPObject* name = Element(names, 1);
    if (!name) return false;
    SaveForUndo(names, L"Delete location");
    names->DeleteObject(name->AsBO());
    return true;
  }));
  IIOUnit* unit = build.Unit(0, 10);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID"), 0u);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
