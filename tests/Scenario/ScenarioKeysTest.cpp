// The keys of a real fader module in the running data side: a user's edits of their functions,
// labels, colours and logic sources are single undo steps, and the keys come back from the saved
// project and through a database update as they were.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/KeyEntries.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_keys {

using namespace Mpd_ns;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;
constexpr std::uint32_t kShowView = 0xA001;
constexpr std::uint32_t kAutomixSelect = 0x0E00;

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
    text += Platform::FormatW(L"%u %s 0x%04x '%s' '%s'", blockIDs ? key->GetID() : i,
                              key->GetClassDefName(false).c_str(), key->GetFunctionID(),
                              key->GetPropertyValueText(L"Label", 0, L"").c_str(),
                              blockIDs ? key->GetName().c_str() : L"");
    // The entries: colours (palette index, flash), labels, then every logic source.
    for (std::uint32_t c = 0; c < key->GetColorCount(); ++c)
      text += Platform::FormatW(L" colour %u/%u", key->GetColorIndex(c),
                                key->GetColorFlash(c) ? 1u : 0u);
    for (std::uint32_t l = 0; l < key->GetLabelCount(); ++l)
      text += L" label '" +
              key->GetPropertyValueText(Platform::FormatW(L"KeyLabel%u", l).c_str(), 0, L"") + L"'";
    for (std::uint32_t n = 0; n < key->GetColorCount() + key->GetLabelCount(); ++n) {
      TLogicID source(0u, 0u);
      text += Platform::FormatW(L" logic %X",
                                key->GetLogicSourceID(n, &source) ? source.GetValue() : 0xDEADu);
    }
    // An automix group: its ID type and the group it resolves to, with that group's mixer.
    auto* group = key->HasProperty(L"AMXGroup", false)
                      ? dynamic_cast<Bo_ns::IItemIDRefBase*>(key->GetPropertyObject(L"AMXGroup"))
                      : nullptr;
    if (group) {
      Bo_ns::IItemIDProvider* found = group->GetProvider(nullptr);
      auto* owner = found ? dynamic_cast<IVirtualMixerVirtualChild*>(found->GetOwner()) : nullptr;
      text += Platform::FormatW(
          L" automix type %d group %u of mixer %d", group->GetDefinition()->GetSchema()->key,
          group->GetID(), owner ? static_cast<int>(owner->GetMixerNumber()) : -1);
    }
    text += L"\n";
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
    return k && k->SetPropertyText(L"Label", L"Cue") == 1;
  }));
  // A user-defined key starts with one colour; key 2 gets a second one, flashing, a label entry,
  // and a logic source for each.
  EXPECT_TRUE(build.Edit(L"Key 2 with colours, a label entry and logic sources", [&] {
    TKey* k = key(2);
    if (!k) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Device(0)->GetIOUnits(), L"Set",
                                                  L"KeyColor", L"");
    return QrbTest::GiveKeyEntries(k);
  }));
  // The sources and the label move with their entries when one is deleted.
  EXPECT_TRUE(build.Edit(L"Key 4 with two labels, the first deleted", [&] {
    TKey* k = key(4);
    if (!k) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Device(0)->GetIOUnits(), L"Set",
                                                  L"KeyLabel", L"");
    if (!k->SetFunction(1) || k->GetColorCount() != 1 || !k->AddLabel() || !k->AddLabel())
      return false;
    TLogicID second(0x44u, 0u);
    return k->SetPropertyText(L"KeyLabel0", L"Gone") == 1 &&
           k->SetPropertyText(L"KeyLabel1", L"Kept") == 1 && k->SetLogicSource(2, &second) &&
           k->DeleteLabel(0);
  }));
  // Key 6 picks its automix group from the second mixer, though its module is in no mixer.
  EXPECT_TRUE(build.Edit(L"A second mixer", [&] {
    return build.Device(0)->AddVirtualMixer() != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"Key 6 selects automix group B of the second mixer", [&] {
    TKey* k = key(6);
    if (!k) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Device(0)->GetIOUnits(), L"Set",
                                                  L"AMXGroup", L"");
    return k->SetFunction(kAutomixSelect) && k->SetPropertyUInt32(L"MixerID", 1) == 1 &&
           k->SetPropertyUInt32(L"AMXGroup", 1) == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Key 5 without function", [&] {
    TKey* k = key(5);
    return k && k->SetFunction(0) && k->HasFunctionClass(L"NoFct");
  }));
  const std::wstring record = KeyRecord(manager->GetActiveProject(), true);
  EXPECT_NE(record.find(L"KEYFUNCTION.SHOWVIEW 0xa001"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);
  const std::wstring edited = L"2 KEYFUNCTION.USERDEFINED 0x0001 'Two' 'Two' colour 1/0 colour 3/1 "
                             L"label 'Line 2' logic 11 logic 0 logic 33\n";
  const std::size_t key4 = record.find(L"\n4 KEYFUNCTION.USERDEFINED 0x0001 ");
  ASSERT_NE(key4, std::wstring::npos) << Platform::ToUtf8(record);
  const std::wstring line4 = record.substr(key4 + 1, record.find(L'\n', key4 + 1) - key4);
  EXPECT_TRUE(line4.ends_with(L" colour 1/0 label 'Kept' logic 0 logic 44\n"))
      << Platform::ToUtf8(line4);
  EXPECT_NE(record.find(edited),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // (The key keeps the label of the part's function.)
  const std::size_t key6 = record.find(L"\n6 KEYFUNCTION.AUTOMIXSELECT 0x0e00 ");
  ASSERT_NE(key6, std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_TRUE(record.substr(key6 + 1, record.find(L'\n', key6 + 1) - key6)
                  .ends_with(L" automix type 93 group 1 of mixer 1\n"))
      << Platform::ToUtf8(record);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Keys", &KeyRecord, true);
  app.ExpectTheSameInEveryBlockFormat(manager->GetActiveProject(), &KeyRecord, true);
  // The keys' after-load procedures ran with the open and are gone: a second pass over them, or a
  // second open, changes nothing.
  {
    const std::wstring file = app.File("KeysAgain.qp9");
    ASSERT_TRUE(manager->SaveProject(file, false, true));
    TMPProjectManager reader(false);
    auto* opened = dynamic_cast<TMPProject*>(app.OpenInFreshManager(reader, file));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->CountAfterLoadProcs(), 0u);
    const std::wstring once = KeyRecord(opened, true);
    EXPECT_EQ(once, record);
    opened->RunAfterLoadProcs(plsFixing);
    EXPECT_EQ(KeyRecord(opened, true), once);
    reader.CloseProject();
    TMPProjectManager second(false);
    IMPProject* again = app.OpenInFreshManager(second, file);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(KeyRecord(again, true), once);
    second.CloseProject();
  }
  // An update to the database's current data set rebuilds the keys' classes and keeps their
  // entries.
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  ASSERT_NE(database, nullptr);
  const std::uint32_t version = database->GetActiveDataSetID();
  build.Device(0)->AsMPO()->HWInfoUpdate(version - 1, version);
  // (The part gives key 5, which the user left without function, its own function back.)
  const std::wstring updated = KeyRecord(manager->GetActiveProject(), true);
  EXPECT_NE(updated.find(edited), std::wstring::npos) << Platform::ToUtf8(updated);
  EXPECT_NE(updated.find(L"1 KEYFUNCTION.SHOWVIEW 0xa001 'Cue' 'Cue'"), std::wstring::npos);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_keys
