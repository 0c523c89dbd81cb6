// The signals of a master fader module's keys on a real network device: every key the unit
// holds is a logic source named by its carrier's key ID and the key's text, made in edits that
// undo to the byte-equal project, and the names and addresses hold after the save and the open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace scenario_key_names {

using namespace Mpd_ns;

constexpr std::uint32_t kKeyNamesFader4 = 2101;

IBaseDevice* KeyNamesDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The fader modules of the first device, in list order (a JSON document keeps no unit IDs).
std::vector<TIOUnit*> KeyNamesFaderUnits(IMPProject* project) {
  std::vector<TIOUnit*> found;
  IBaseDevice* device = KeyNamesDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
        unit && unit->GetTypeID() == kKeyNamesFader4)
      found.push_back(unit);
  return found;
}

// What a key's signal must be called: the carrier's key ID, then the key's text after "›".
std::wstring ExpectedKeyName(TKey* key) {
  IKeyCarrier* carrier = key->GetCarrier();
  std::wstring name = carrier ? carrier->GetKeyIDStr(key, false) : std::wstring();
  const std::wstring text = key->GetText();
  if (!text.empty()) name += carrier ? L"\u203A" + text : text;
  return name;
}

// Every key of every fader module: its signal's address and name, and whether the name is the
// one its carrier and text give. Without block IDs (the JSON form carries none, so the device
// has no number and its signals no names) only the keys' labels.
std::wstring KeyNamesRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  for (TIOUnit* unit : KeyNamesFaderUnits(project)) {
    text += Platform::FormatW(L"unit logic kind %u\n", unit->GetLogicKind());
    Bo_ns::IBOBaseVector* keys = unit->GetKeys();
    for (std::uint32_t i = 0; keys && i < keys->Size(); ++i) {
      auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i));
      if (!key) continue;
      const std::wstring label = key->GetPropertyValueText(L"Label", 0, L"");
      if (!blockIDs) {
        text += L"  key '" + label + L"'\n";
        continue;
      }
      ILogicProviderID* signal = key->GetLogicProvider(0, 0);
      ILogicID* id = signal ? signal->GetFirstLogicID() : nullptr;
      const std::wstring name = id ? id->GetDisplayName(false, false) : L"<no signal>";
      text += Platform::FormatW(L"  key %u '%s' at %u: %s%s\n", key->GetID(), label.c_str(),
                                signal ? signal->GetFirstAddress() : 0u, name.c_str(),
                                name == ExpectedKeyName(key) ? L"" : L" <not its key's name>");
    }
  }
  return text;
}

TIOUnit* KeyNamesUnit(QrbTest::TScenarioBuilder& build, std::uint32_t id) {
  return dynamic_cast<TIOUnit*>(build.Unit(0, id));
}

}  // namespace scenario_key_names

using namespace scenario_key_names;

TEST(ScenarioKeyNames, AMastersKeySignalsAreNamedByTheirKeysBeforeAndAfterTheOpen) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Mpd_ns::TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kKeyNamesFader4, 21), nullptr);

  // The change of "PFader" records nothing itself: the unit list is saved first.
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] {
    IBaseDevice* device = KeyNamesDevice(build.Project());
    TIOUnit* unit = KeyNamesUnit(build, 21);
    if (!device || !unit) return false;
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Set", L"PFader", L"");
    return unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED &&
           unit->GetLogicKind() == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Key 2 of the master is labelled \"Solo\"", [&] {
    IBaseDevice* device = KeyNamesDevice(build.Project());
    TIOUnit* unit = KeyNamesUnit(build, 21);
    auto* key = unit ? dynamic_cast<TKey*>(unit->GetOrInsertKey(2, false)) : nullptr;
    if (!device || !key) return false;
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Set", L"Label", L"");
    return key->SetPropertyText(L"Label", L"Solo") == 1;
  }));

  IMPProject* project = manager->GetActiveProject();
  TIOUnit* master = KeyNamesUnit(build, 21);
  ASSERT_NE(master, nullptr);
  ASSERT_GT(master->GetKeys()->Size(), 0u);
  const std::wstring record = KeyNamesRecord(project, true);
  EXPECT_EQ(record.find(L"(unknown)"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"<not its key's name>"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"<no signal>"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"key 2 'Solo' at "), std::wstring::npos) << Platform::ToUtf8(record);
  // The last strip's keys too: the part counts its key addresses per strip.
  EXPECT_NE(record.find(L".Key 16\u203A"), std::wstring::npos) << Platform::ToUtf8(record);
  // Every key has an address of its own inside the unit's keys block.
  ILogicProviderID* block = master->GetKeysProviderID();
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->GetBase(), 0);
  for (std::uint32_t i = 0; i < master->GetKeys()->Size(); ++i) {
    auto* key = dynamic_cast<TKey*>(master->GetKeys()->GetByIndex(i));
    ASSERT_NE(key, nullptr);
    const std::uint16_t address = key->GetLogicProvider(0, 0)->GetFirstAddress();
    EXPECT_GE(address, block->GetBase()) << key->GetID();
    EXPECT_LT(address, block->GetBase() + block->GetLength()) << key->GetID();
  }

  app.ExpectTheSameAfterSaveAndOpen(*manager, "KeyNames", &KeyNamesRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
