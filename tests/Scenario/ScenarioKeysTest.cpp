// The keys of a real fader module in the running data side: a user's edits of their functions
// and labels are single undo steps, and the keys come back from the saved project as they were.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_keys {

using namespace Mpd_ns;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;
constexpr std::uint32_t kShowView = 0xA001;

// Every key of the project's first device's fader module: number, class, function, first label
// and name (a key's default name holds its number, which a JSON document does not keep).
std::wstring KeyRecord(IMPProject* project, bool blockIDs) {
  auto* device = project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0))
                         : nullptr;
  // A JSON document keeps no unit IDs: there the module is the project's fader module.
  IIOUnit* unit = nullptr;
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size() && !unit; ++i) {
    auto* candidate = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
    if (candidate && candidate->GetTypeID() == kFader4) unit = candidate;
  }
  IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
  std::wstring text;
  Bo_ns::IBOBaseVector* keys = carrier ? carrier->GetKeys() : nullptr;
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i) {
    auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i));
    if (!key) continue;
    text += Platform::FormatW(L"%u %s 0x%04x '%s' '%s'\n", blockIDs ? key->GetID() : i,
                              key->GetClassDefName(false).c_str(), key->GetFunctionID(),
                              key->GetPropertyValueText(L"KeyLabel0", 0, L"").c_str(),
                              blockIDs ? key->GetName().c_str() : L"");
  }
  return text;
}

TEST(ScenarioKeys, EditedKeysAreUndoneCleanlyAndComeBackFromTheSavedProject) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  // A master holds its part's keys itself (a fader module shares its mixer's default unit's); the
  // unit list is saved first, as the change of "PFader" records nothing itself.
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] {
    auto* device = build.Device(0);
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Set", L"PFader", L"");
    return build.Unit(0, 21)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255) == 1;
  }));
  // A unit of no mixer finds no key by number: the key is asked for as the part's key.
  auto key = [&](std::uint32_t number) {
    IIOUnit* unit = build.Unit(0, 21);
    IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
    return carrier ? dynamic_cast<TKey*>(carrier->GetOrInsertKey(number, false)) : nullptr;
  };
  ASSERT_NE(key(1), nullptr);
  ASSERT_TRUE(key(1)->HasFunctionClass(L"UserDefined"));

  EXPECT_TRUE(build.Edit(L"Key 1 shows a view", [&] {
    TKey* k = key(1);
    return k && k->SetFunction(kShowView) && k->HasFunctionClass(L"ShowView");
  }));
  EXPECT_TRUE(build.Edit(L"Key 3 labelled", [&] {
    TKey* k = key(3);
    return k && k->SetPropertyText(L"KeyLabel0", L"Cue") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Key 5 without function", [&] {
    TKey* k = key(5);
    return k && k->SetFunction(0) && k->HasFunctionClass(L"NoFct");
  }));
  const std::wstring record = KeyRecord(manager->GetActiveProject(), true);
  EXPECT_NE(record.find(L"KEYFUNCTION.SHOWVIEW 0xa001"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Keys", &KeyRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_keys
