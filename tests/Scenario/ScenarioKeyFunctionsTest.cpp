// The key-function catalogue of the running data side: built from the sample database that the
// program loaded, it answers for the keys of a real fader module as it did before the project
// was saved and opened again, and it is built again the same after being cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_keyfunctions {

using namespace Mpd_ns;
using namespace Keyfunctions_ns;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;
// Keys of a fader module are bound to its strip.
constexpr std::int32_t kFaderKeys = 2;

// What the catalogue says of each key of the unit, one line per key.
std::wstring KeyAnswers(IIOUnit* unit) {
  std::wstring text;
  IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
  Bo_ns::IBOBaseVector* keys = carrier ? carrier->GetKeys() : nullptr;
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i) {
    auto* key = dynamic_cast<IKey*>(keys->GetByIndex(i));
    if (!key) continue;
    const TKFInfo* info = GetInfo(key->GetFunctionID(), false);
    text += Platform::FormatW(L"%u 0x%04x %s module %d mode %d talkback %d %s\n", i,
                              key->GetFunctionID(), info->Name.c_str(),
                              InfoAllowsModule(kFader4, info), InfoAllowsMode(kFaderKeys, info),
                              IsTalkbackFunction(info),
                              GetFunctionText(key->GetFunctionID(), false, nullptr).c_str());
  }
  return text;
}

TEST(ScenarioKeyFunctions, TheCatalogueAnswersForTheKeysOfAReopenedProjectAsBefore) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  // A master holds its part's keys itself; a fader module shares its mixer's default unit's.
  ASSERT_EQ(build.Unit(0, 21)->AsMPO()->AsPM()->SetPropertyUInt8(L"PFader", 255), 1);
  ASSERT_TRUE(LoadKeyFunctions(true));

  const std::wstring before = KeyAnswers(build.Unit(0, 21));
  EXPECT_NE(before.find(L"KEYFUNCTION."), std::wstring::npos) << Platform::ToUtf8(before);
  std::int32_t top = -1;
  ASSERT_TRUE(FindTopLevelNode(kFaderKeys, kFader4, top));
  EXPECT_EQ(GetNode(top)->GetName(), L"Fader module functions");

  const std::wstring file = app.File("Keys.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  {
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, file);
    ASSERT_NE(opened, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    IIOUnit* unit = device ? device->GetIOUnit(21) : nullptr;
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(KeyAnswers(unit), before);
    // Cleared and built again, the catalogue answers the same.
    ClearKeyFunctions();
    EXPECT_EQ(KeyAnswers(unit), before);
    reader.CloseProject();
  }
  ClearKeyFunctions();
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}

}  // namespace scenario_keyfunctions
