// The key carrier of real fader modules in a mixer: keys shared strip by strip with the mixer's
// default unit, an independent key, displays with their lines and fader encoders of the unit,
// each made in an edit that undoes to the byte-equal project; the project comes back from the
// saved files as it was and the log stays free of errors. Beside it the carrier's answers by
// unit kind and "PFader", and a carrier switch that keeps the keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Panel/FaderEncoder.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_key_carrier {

using namespace Mpd_ns;

constexpr std::uint32_t kAIO8 = 1101;
constexpr std::uint32_t kFader4 = 2101;
constexpr std::uint32_t kFrame4 = 2001;
constexpr std::uint32_t kShowView = 0xA001;

IBaseDevice* FirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The units of the first device of a type, in list order (a JSON document keeps no unit IDs).
std::vector<TIOUnit*> UnitsOfType(IMPProject* project, std::uint32_t type) {
  std::vector<TIOUnit*> found;
  IBaseDevice* device = FirstDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i)); unit && unit->GetTypeID() == type)
      found.push_back(unit);
  return found;
}

std::wstring KeyLine(TKey* key, bool blockIDs) {
  return Platform::FormatW(L"  key %u %s '%s'\n", blockIDs ? key->GetID() : 0u,
                           key->GetClassDefName(false).c_str(),
                           key->GetPropertyValueText(L"Label", 0, L"").c_str());
}

// The lines' modes and parameters, without their IDs.
std::wstring LineRecord(TDisplay* display) {
  std::wstring text = L"display";
  for (std::uint32_t i = 0; i < display->GetLines()->Size(); ++i)
    if (auto* line = dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(i)))
      text += Platform::FormatW(L" %u,%u", line->GetPropertyUInt32(L"LineMode"),
                                line->GetPropertyUInt32(L"LineParm"));
  return text;
}

// Every fader module and default unit of type 2101: its own keys, displays with their lines and
// fader encoders.
std::wstring CarrierRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  for (TIOUnit* unit : UnitsOfType(project, kFader4)) {
    text += Platform::FormatW(L"unit %u default %d mixer %u\n", blockIDs ? unit->GetID() : 0u,
                              unit->HasReservedID() ? 1 : 0, unit->GetMixerNumber());
    Bo_ns::IBOBaseVector* keys = unit->GetKeys();
    for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
      if (auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i))) text += KeyLine(key, blockIDs);
    TMPObjectVec& displays = unit->GetDisplays();
    for (std::uint32_t i = 0; i < displays.Size(); ++i)
      if (auto* display = dynamic_cast<TDisplay*>(displays.GetByIndex(i)))
        text += L"  " + (blockIDs ? display->GetSummaryText() : LineRecord(display)) +
                Platform::FormatW(L" mode %u follows %u width %u\n",
                                  display->GetPropertyUInt32(L"DisplayMode"),
                                  display->GetPropertyUInt32(L"FollowsMenu"),
                                  display->GetPropertyUInt32(L"DisplayWidth"));
    TMPObjectVec& encoders = unit->GetFaderEncoders();
    for (std::uint32_t i = 0; i < encoders.Size(); ++i)
      if (auto* encoder = dynamic_cast<TFaderEncoder*>(encoders.GetByIndex(i)))
        text += Platform::FormatW(L"  %s function %u number %u indep %u\n",
                                  blockIDs ? encoder->GetName().c_str() : L"encoder",
                                  encoder->GetFunction(), encoder->GetNumber(),
                                  encoder->GetPropertyUInt32(L"IsIndep"));
  }
  return text;
}

TIOUnit* Unit(QrbTest::TScenarioBuilder& build, std::uint32_t id) {
  return dynamic_cast<TIOUnit*>(build.Unit(0, id));
}

// The state before an edit of a unit's own objects, which their setters do not record.
void SaveUnits(QrbTest::TScenarioBuilder& build, const wchar_t* property) {
  if (IBaseDevice* device = FirstDevice(build.Project()))
    build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Set", property, L"");
}

bool MakeMaster(QrbTest::TScenarioBuilder& build, std::uint32_t id) {
  IBaseDevice* device = FirstDevice(build.Project());
  auto* unit = dynamic_cast<TIOUnit*>(build.Unit(0, id));
  if (!device || !unit) return false;
  build.Project()->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Set", L"PFader", L"");
  return unit->SetPropertyUInt8(L"PFader", 255) == Bo_ns::PROP_SET_CHANGED;
}

// Fader modules of the real device outside a mixer: the master 21 holds its keys and displays
// itself, the fader 22 gets a fader encoder of its own; without a mixer no key is found by
// number and none is made independent.
TEST(ScenarioKeyCarrier, OwnAndIndependentKeysDisplaysAndEncodersSurviveTheSaveAndUndo) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 22), nullptr);
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] { return MakeMaster(build, 21); }));
  ASSERT_TRUE(Unit(build, 22)->SharesStripKeys());
  ASSERT_FALSE(Unit(build, 21)->SharesStripKeys());

  EXPECT_TRUE(build.Edit(L"Key 2 of the master is labelled", [&] {
    TIOUnit* unit = Unit(build, 21);
    auto* key = unit ? dynamic_cast<TKey*>(unit->GetOrInsertKey(2, false)) : nullptr;
    SaveUnits(build, L"Label");
    // Without a mixer the unit finds no key by number and makes none independent.
    return key && key->GetID() == 2 && unit->GetKeyByID(2) == nullptr &&
           unit->IsIndependentKey(key) && Unit(build, 22)->InsertIndependentKey(10) == nullptr &&
           key->SetFunction(kShowView) && key->SetPropertyText(L"Label", L"Solo") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"A display line of the master gets a new mode", [&] {
    TIOUnit* unit = Unit(build, 21);
    auto* display = unit && unit->GetDisplays().Size()
                        ? dynamic_cast<TDisplay*>(unit->GetDisplays().GetByIndex(0))
                        : nullptr;
    auto* line = display && display->GetLines()->Size() == 2
                     ? dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(1))
                     : nullptr;
    if (!line) return false;
    SaveUnits(build, L"LineMode");
    return line->SetPropertyUInt16(L"LineParm", 5) == Bo_ns::PROP_SET_CHANGED &&
           line->SetPropertyUInt8(L"LineMode", 6) == Bo_ns::PROP_SET_CHANGED &&
           line->GetPropertyUInt32(L"LineParm") == 0 &&
           display->SetPropertyUInt8(L"DisplayWidth", 12) == Bo_ns::PROP_SET_CHANGED;
  }));
  EXPECT_TRUE(build.Edit(L"Unit 22 gets an independent fader encoder", [&] {
    TIOUnit* unit = Unit(build, 22);
    if (!unit || !unit->InsertIndependentFaderEncoder(1)) return false;
    auto* encoder = dynamic_cast<TFaderEncoder*>(unit->GetFaderEncoders().GetByID(1));
    return encoder && encoder->GetPropertyUInt32(L"IsIndep") == 1 &&
           encoder->SetPropertyUInt32(L"Number", 3) == Bo_ns::PROP_SET_CHANGED;
  }));

  const std::wstring record = CarrierRecord(build.Project(), true);
  EXPECT_NE(record.find(L"key 2 KEYFUNCTION.SHOWVIEW 'Solo'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"|L1: 6,0"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"FaderEncoder1 function 255 number 3 indep 1"), std::wstring::npos)
      << Platform::ToUtf8(record);

  std::string findings;
  for (const std::wstring& line : QrbTest::ValidationFindings(build.Project()->AsMPO()->AsBO()))
    findings += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(findings, "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "KeyCarrier", &CarrierRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// The record of the carriers with, for each module of a mixer, what its keys 6 and 10 resolve
// to: the label of the key found and whether it is the module's own.
std::wstring SharedKeysRecord(IMPProject* project, bool blockIDs) {
  // Without block IDs the default unit is no default unit (its reserved ID is what makes it one)
  // and the modules find no shared keys: only the modules' own labelled keys count.
  if (!blockIDs) {
    std::wstring text;
    for (TIOUnit* unit : UnitsOfType(project, kFader4)) {
      if (unit->HasReservedID()) continue;
      for (std::uint32_t i = 0; unit->GetKeys() && i < unit->GetKeys()->Size(); ++i)
        if (auto* key = dynamic_cast<TKey*>(unit->GetKeys()->GetByIndex(i)))
          if (const std::wstring label = key->GetPropertyValueText(L"Label", 0, L"");
              !label.empty())
            text += L"key '" + label + L"'\n";
    }
    return text;
  }
  std::wstring text = CarrierRecord(project, blockIDs);
  for (TIOUnit* unit : UnitsOfType(project, kFader4)) {
    if (unit->HasReservedID() || unit->GetMixerNumber() == VMIXER_NONE) continue;
    for (const std::uint32_t number : {6u, 10u}) {
      auto* key = dynamic_cast<TKey*>(unit->GetKeyByID(number));
      text += Platform::FormatW(L"module key %u -> %s%s\n", number,
                                key ? key->GetPropertyValueText(L"Label", 0, L"").c_str()
                                    : L"<none>",
                                key && unit->IsIndependentKey(key) ? L" (own)" : L"");
    }
  }
  return text;
}

// Fader modules that follow their frame into the device's first mixer share their keys strip by
// strip with the default unit that the mixer makes for their type; a module's own copy of a
// shared key stands beside the shared one, and both come back from the saved files.
TEST(ScenarioKeyCarrier, ModulesOfAMixerShareTheDefaultUnitsKeysAndKeepAnIndependentOne) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 22), nullptr);
  EXPECT_TRUE(build.Connect(0, 20, 1, 21, 1));
  EXPECT_TRUE(build.Connect(0, 20, 2, 22, 1));
  ASSERT_NE(FirstDevice(build.Project())->GetVirtualMixer(0), nullptr);
  EXPECT_TRUE(build.Edit(L"The frame joins the first mixer with its fader modules", [&] {
    SaveUnits(build, L"Mixer");
    IVirtualMixer* mixer = FirstDevice(build.Project())->GetVirtualMixer(0);
    return Unit(build, 20)->SetMixer(0) && mixer->AssignMountedUnits(Unit(build, 20), nullptr) &&
           Unit(build, 21)->GetMixerNumber() == 0 && Unit(build, 22)->GetMixerNumber() == 0;
  }));
  EXPECT_TRUE(build.Edit(L"Key 10 of module 22 is the default unit's key 2, labelled", [&] {
    SaveUnits(build, L"Label");
    TIOUnit* unit = Unit(build, 22);
    auto* key = unit ? dynamic_cast<TKey*>(unit->GetOrInsertKey(10, false)) : nullptr;
    auto* shared = unit ? dynamic_cast<TIOUnit*>(unit->GetDefaultUnit(false)) : nullptr;
    if (!key || !shared) return false;
    EXPECT_EQ(shared->GetID(), 0xFFFFu);
    EXPECT_EQ(key->GetID(), 2u);
    EXPECT_GE(shared->GetKeys()->GetIndexOf(static_cast<Bo_ns::IBlockObject*>(key)), 0);
    EXPECT_EQ(Unit(build, 21)->GetKeyByID(6), key) << "module 21 shares the same key";
    EXPECT_FALSE(unit->IsIndependentKey(key));
    return key->SetPropertyText(L"Label", L"Cue") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Module 22 makes key 10 its own", [&] {
    SaveUnits(build, L"Label");
    TIOUnit* unit = Unit(build, 22);
    auto* own = unit ? dynamic_cast<TKey*>(unit->InsertIndependentKey(10)) : nullptr;
    if (!own) return false;
    EXPECT_EQ(own->GetPropertyValueText(L"Label", 0, L""), L"Cue") << "a copy of the shared key";
    EXPECT_EQ(unit->GetKeyByID(10), own);
    EXPECT_TRUE(unit->IsIndependentKey(own));
    EXPECT_NE(Unit(build, 21)->GetKeyByID(10), own);
    return own->SetPropertyText(L"Label", L"Talk") == 1;
  }));

  const std::wstring record = SharedKeysRecord(build.Project(), true);
  EXPECT_NE(record.find(L"unit 65535 default 1 mixer 0"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"module key 10 -> Talk (own)"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"module key 10 -> Cue\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"module key 6 -> Cue\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(build.Project()->AsMPO()->AsBO())),
            "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "SharedKeys", &SharedKeysRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A question about a key function leaves the project as it was, whether the key exists or not.
TEST(ScenarioKeyCarrier, KeyFunctionQuestionsLeaveTheProjectUnchanged) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  EXPECT_TRUE(build.Edit(L"Unit 21 becomes a master", [&] { return MakeMaster(build, 21); }));
  TIOUnit* unit = Unit(build, 21);
  const std::vector<std::uint8_t> before = QrbTest::ProjectBytes(build.Project());
  const std::uint32_t keys = unit->GetKeyCount();
  EXPECT_FALSE(unit->KeyFunctionAllowed(0, kShowView));
  for (std::uint32_t number = 1; number <= 20; ++number) {
    EXPECT_TRUE(unit->KeyFunctionAllowed(number, 0)) << number;
    unit->KeyFunctionAllowed(number, kShowView);
  }
  EXPECT_EQ(unit->GetKeyCount(), keys);
  EXPECT_EQ(QrbTest::ProjectBytes(build.Project()), before);
  // A missing key (the part defines 16) answers as the key made for it would.
  const std::uint32_t missing = 20;
  ASSERT_EQ(unit->GetKeyByID(missing), nullptr);
  const bool asked = unit->KeyFunctionAllowed(missing, kShowView);
  IKey* made = unit->GetOrInsertKey(missing, false);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->IsFunctionAllowed(kShowView), asked);
}

// The carrier's logic kind and keys block by "PFader", and a console's main unit.
TEST(ScenarioKeyCarrier, LogicKindAndKeysBlockFollowPFader) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  TIOUnit* unit = Unit(build, 21);
  // The part's count is per strip; a master holds the keys of all its strips.
  const std::int32_t count = unit->GetPartInfo()->GetKeyAddressCount() *
                             static_cast<std::int32_t>(unit->GetPartInfo()->GetStripCount());
  ASSERT_GT(count, unit->GetPartInfo()->GetKeyAddressCount());
  struct Case {
    std::uint8_t pFader;
    std::uint8_t logicKind;
    std::int32_t length;
  };
  // 255 makes a master with a block for all its keys; 252 and 253 keep it; 251 empties it.
  const Case cases[] = {{255, 1, count}, {252, 2, count}, {253, 0, count}, {251, 2, 0}};
  for (const Case& c : cases) {
    unit->SetPropertyUInt8(L"PFader", c.pFader);
    ASSERT_EQ(unit->GetPFader(), c.pFader);
    unit->UpdateKeysProvider();
    EXPECT_EQ(unit->GetLogicKind(), c.logicKind) << int(c.pFader);
    EXPECT_EQ(unit->GetKeysProviderID()->GetLength(), c.length) << int(c.pFader);
  }
  ASSERT_NE(build.InsertUnit(0, kFrame4, 30), nullptr);
  TIOUnit* frame = Unit(build, 30);
  for (std::uint8_t pFader : {255, 0}) {
    frame->SetPropertyUInt8(L"PFader", pFader);
    EXPECT_EQ(frame->GetLogicKind(), 0) << int(pFader);
  }
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// A carrier switch with take-over keeps the keys, and a logic ID that named a key's signal
// still finds it.
TEST(ScenarioKeyCarrier, ACarrierSwitchKeepsTheKeysAndTheirSignals) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFader4, 21), nullptr);
  TIOUnit* unit = Unit(build, 21);
  unit->SetPropertyUInt8(L"PFader", 255);
  unit->UpdateKeysProvider();
  ASSERT_EQ(unit->GetLogicKind(), 1);
  auto* key = dynamic_cast<TKey*>(unit->GetOrInsertKey(2, false));
  ASSERT_NE(key, nullptr);
  const std::uint32_t number = key->GetID();
  ILogicProviderID* signal = key->GetLogicProvider(0, 0);
  ASSERT_NE(signal, nullptr);
  const std::uint16_t address = signal->GetFirstAddress();
  const std::uint16_t base = unit->GetKeysProviderID()->GetBase();
  const std::uint32_t count = unit->GetKeyCount();

  auto* before = dynamic_cast<TKeyCarrierUnit*>(unit->GetKeyCarrier());
  TKeyCarrierUnit fresh(unit, 18, 2, L"TIOUnit");
  fresh.TakeOverFrom(before);
  EXPECT_EQ(before->GetKeyCount(), 0u);
  EXPECT_EQ(before->GetKeysProviderID()->GetBase(), static_cast<std::uint16_t>(base + 0x2000));
  EXPECT_EQ(fresh.GetKeysProviderID()->GetBase(), base);
  ASSERT_EQ(fresh.GetKeyCount(), count);
  auto* moved = dynamic_cast<TKey*>(fresh.GetKeys()->GetByID(number));
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetKeyProviderID()->GetFirstAddress(), address);
  // Handing the keys back leaves the unit as it was.
  before->TakeOverFrom(&fresh);
  EXPECT_EQ(unit->GetKeyCount(), count);
  EXPECT_EQ(unit->GetKeysProviderID()->GetBase(), base);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_key_carrier
