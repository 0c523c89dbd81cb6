// The wizard data's queries and value callbacks on a real network device of the sample
// database: its boxes and modules (with the structural changes recorded where they are handed
// on), the on-air switch, the TFT defaults and PPM meters, and the device settings.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/FakeHWInfoDB.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The structural changes the callbacks hand on, as text, taken or refused on request.
struct TRecordedChanges : IWizardChanges {
  // Notes the call before answering, so a refused operation still shows up in the list and a test
  // can tell "refused" from "never asked".
  bool Record(const std::wstring& call) {
    calls.push_back(call);
    return accept;
  }
  // The numbers become plain text that the tests compare word for word: box 1 with type 1101 is
  // noted as "box 1 type 1101". Changing a format here breaks every expectation that quotes it.
  bool WizUpdateMultiIOBox(std::uint32_t box, std::uint32_t type) override {
    return Record(Platform::FormatW(L"box %u type %u", box, type));
  }
  bool WizChangeFaderCount(std::uint32_t count) override {
    return Record(Platform::FormatW(L"fader count %u", count));
  }
  bool WizChangeCoreType(std::uint32_t type) override {
    return Record(Platform::FormatW(L"core type %u", type));
  }
  // Shared by the six switches below, so that each differs in its name only: L"MADI" with true is
  // noted as "MADI on", with false as "MADI off".
  bool Option(const wchar_t* name, bool on) {
    return Record(std::wstring(name) + (on ? L" on" : L" off"));
  }
  bool WizSetMADIOption(bool on) override { return Option(L"MADI", on); }
  bool WizSetGigabitAudioOption(bool on) override { return Option(L"Gigabit", on); }
  bool WizSetDanteAudioOption(bool on) override { return Option(L"Dante", on); }
  bool WizSetUSB16AudioOption(bool on) override { return Option(L"USB16", on); }
  bool WizSetAES67AudioOption(bool on) override { return Option(L"AES67", on); }
  bool WizSetEmberOption(bool on) override { return Option(L"Ember", on); }
  std::vector<std::wstring> calls;
  // The answer of every operation. It is set after the scope is built and before the write under
  // test.
  bool accept = true;
};

// An active wizard data of mode 1 on the sample device, its core unit 1, its changes recorded.
struct WizardValuesScope {
  // The recorder is attached before the mode is written, so anything the setup handed on would be
  // noted too. The tests compare the whole list of calls and therefore rely on the setup adding
  // none.
  explicit WizardValuesScope(std::uint8_t mode = 1) {
    device = s.AddSampleDevice(L"Hall");
    // Without a device the data stays null. A constructor cannot end the test, so each test
    // asserts on the data before using it.
    if (!device) return;
    device->SetPropertyUInt8(L"WizType", 1);
    data = std::make_unique<TWizardData>(device);
    data->Reset();
    data->SetChangeOperations(&changes);
    data->SetPropertyUInt8(L"WizMode", mode);
    // Port queries go through the core unit; without one the data finds no unit at any port.
    data->SetCoreUnit(device->GetIOUnit(1));
  }
  // A value written without events, as the configuration helper fills the data.
  void Quietly(const wchar_t* name, std::uint32_t value) {
    // The silent flag keeps the value callbacks from running: the value is stored, but nothing is
    // handed on to the recorder. Tests use it to bring a property into a state without leaving a
    // call in the list.
    TQRBPropertyData silent(value);
    silent.SetFlag(PD_FLAG_SILENT, true);
    data->SetPropertyValue(name, silent);
  }
  // Members are destroyed in reverse order, so the data goes first, while the recorder and the
  // device it points to still exist. The sample scope, which owns the surroundings of them all,
  // must stay the first member.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TRecordedChanges changes;
  std::unique_ptr<TWizardData> data;
};

// ---- boxes and modules

TEST(WizardBoxes, ABoxTypeIsHandedOnOnlyWhenItDiffersFromTheUnitInTheBox) {
  // One write to a box type property: the state it meets, the calls it must cause and the value
  // that must read back afterwards.
  struct Row {
    const char* what;
    std::uint8_t wizMode;
    bool accept;
    const wchar_t* property;
    std::uint32_t written;
    std::vector<std::wstring> calls;
    // Not always the written value: after a refusal the property reads what it held before, here
    // 0.
    std::uint32_t stored;
  };
  const Row rows[] = {
      {"an empty box takes a new type", 1, true, L"MultiIOModule_1_Type", 1101,
       {L"box 1 type 1101"}, 1101},
      {"a refused change keeps the old value", 1, false, L"MultiIOModule_1_Type", 1101,
       {L"box 1 type 1101"}, 0},
      {"the type of the unit in box 3 is no change", 1, true, L"MultiIOModule_3_Type", 1101, {},
       1101},
      {"box 3 emptied", 1, true, L"MultiIOModule_3_Type", 0, {L"box 3 type 0"}, 0},
      {"an inactive object hands nothing on", 0, true, L"MultiIOModule_1_Type", 1101, {}, 1101},
      // Nothing at the TFT port: its box is the mode's last one.
      {"the TFT port's box", 1, true, L"TFTPort_MultiIOMod_Type", 1101, {L"box 2 type 1101"},
       1101},
  };
  // Each row gets its own scope, so neither recorded calls nor stored types carry over from the
  // row before.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    WizardValuesScope scope(row.wizMode);
    ASSERT_NE(scope.data, nullptr);
    // The sample's first I/O unit (an AIO8, part type 1101) is box 3.
    scope.data->SetMultiIOBoxes({nullptr, nullptr, scope.device->GetIOUnit(10)});
    // The stored type (7) now differs from the type of the unit in box 3 (1101). Writing 1101 is
    // thus a change of the property but not of the box, and the empty call list in that row proves
    // that the comparison is made with the unit, not with the stored number.
    scope.Quietly(L"MultiIOModule_3_Type", 7);
    scope.changes.accept = row.accept;
    scope.data->SetPropertyUInt32(row.property, row.written);
    EXPECT_EQ(scope.changes.calls, row.calls);
    EXPECT_EQ(scope.data->GetPropertyUInt32(row.property), row.stored);
  }
}

// The same recorder takes both values, but under different conditions: the fader count is written
// to an active object, the core type to one that is inactive and suspended.
TEST(WizardBoxes, TheFaderCountAndTheCoreTypeGoToTheirOperations) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  scope.data->SetPropertyUInt32(L"FaderCount", 8);
  // The applying state must not outlast the write that handed the change on.
  EXPECT_FALSE(scope.data->IsApplying());
  // The controller type follows the core in any state of the object.
  scope.data->SetPropertyUInt8(L"WizMode", 0);
  scope.data->SetSuspended(true);
  scope.data->SetPropertyUInt32(L"DSPControllerType", 4163);
  EXPECT_EQ(scope.changes.calls, (std::vector<std::wstring>{L"fader count 8", L"core type 4163"}));
  // The device's own helper makes no structural change: the value stays.
  scope.data->SetChangeOperations(nullptr);
  // Only the suspension is lifted here; the mode written above is still 0.
  scope.data->SetSuspended(false);
  EXPECT_EQ(scope.data->SetPropertyUInt32(L"FaderCount", 12), PROP_SET_UNCHANGED);
  // The 8 of the first write is still there, as 12 was turned down.
  EXPECT_EQ(scope.data->GetPropertyUInt32(L"FaderCount"), 8u);
}

// Runs in mode 2 and changes one condition after another on the same object, so each expected text
// builds on the steps before it.
TEST(WizardBoxes, AvailabilityFollowsTheTypesBeforeEachBoxAndTheWizardFlag) {
  WizardValuesScope scope(2);
  ASSERT_NE(scope.data, nullptr);
  // One digit per box with box 1 on the left, so a single comparison covers all six: "101111"
  // means that only box 2 is not available.
  auto available = [&] {
    std::wstring text;
    for (int n = 1; n <= 6; ++n)
      text += scope.data->GetPropertyBool(Platform::FormatW(L"MultiIOModule_%d_available", n)) ? L"1" : L"0";
    return text;
  };
  // All types still read 0, so only box 1, which has no box before it, can be chosen.
  EXPECT_EQ(available(), L"100000");
  for (const wchar_t* name : {L"MultiIOModule_1_Type", L"MultiIOModule_2_Type",
                              L"MultiIOModule_3_Type", L"MultiIOModule_4_Type",
                              L"MultiIOModule_5_Type"})
    scope.Quietly(name, 1101);
  // Five types are enough for six boxes: a box needs the types before it, not its own, and box 6
  // was left at 0.
  EXPECT_EQ(available(), L"111111");
  // A unit in the fader-module role at the port of box 2 (3) takes it; the sample's core has
  // network ports only, where an I/O unit plays that role.
  IIOUnit* fader = QrbTest::InsertSampleUnit(scope.device, QrbTest::kSampleAIO8, 30);
  IIOUnit* core = scope.device->GetIOUnit(1);
  // The unit must really sit at the core's port 3 before it is named as a fader module, because it
  // is the occupied port that takes box 2 away.
  ASSERT_TRUE(core->ConnectPart(3, fader, 1, false));
  scope.data->SetFaderModules({fader});
  // Box 2 drops out alone. Boxes 3 to 6 stay available, since the stored type of box 2 is still
  // 1101 and they look at the types before them.
  EXPECT_EQ(available(), L"101111");
  // The flag overrides the types, which are all still set.
  EXPECT_TRUE(scope.data->ChangeWizardFlags(WIZ_FLAG_BLOCK_AVAILABILITY, true));
  EXPECT_EQ(available(), L"000000");
  // Asserted rather than expected: if the flag stayed on, the mode 0 check below would read
  // "000000" for the wrong reason.
  ASSERT_TRUE(scope.data->ChangeWizardFlags(WIZ_FLAG_BLOCK_AVAILABILITY, false));
  scope.data->SetPropertyUInt8(L"WizMode", 0);
  // An inactive object offers no box, whatever types it holds.
  EXPECT_EQ(available(), L"000000");
  // Labels come from the database's texts of the current mode.
  scope.data->SetPropertyUInt8(L"WizMode", 1);
  EXPECT_EQ(scope.data->GetPropertyText(L"MultiIOModule_1_Label", nullptr, L""), L"First I/O unit");
  EXPECT_EQ(scope.data->GetPropertyText(L"MultiIOModule_2_Label", nullptr, L""), L"Second I/O unit");
}

// Pure lookups that depend on the mode and the controller type. The test starts in mode 2, visits
// mode 1 for its TFT port and returns to mode 2, which the numbers from there on belong to.
TEST(WizardBoxes, BoxNumbersPortsAndPropertyNames) {
  WizardValuesScope scope(2);
  ASSERT_NE(scope.data, nullptr);
  // The sample device has its unit 2 at port 14, mode 2's TFT port: it is no box.
  EXPECT_EQ(scope.data->GetMultiIOBoxNumber(L"TFTPort_MultiIOMod_Type"), 0u);
  scope.data->SetPropertyUInt8(L"WizMode", 1);
  // Nothing at mode 1's TFT port (13): the mode's maximum.
  EXPECT_EQ(scope.data->GetMultiIOBoxNumber(L"TFTPort_MultiIOMod_Type"), 2u);
  scope.data->SetPropertyUInt8(L"WizMode", 2);
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  EXPECT_EQ(data.GetMultiIOBoxNumber(L"MultiIOModule_4_Type"), 4u);
  // The property name is matched without regard to case, and the box number comes from the digit
  // in it. A name that is no box type, such as FaderCount below, gives 0.
  EXPECT_EQ(data.GetMultiIOBoxNumber(L"MULTIIOMODULE_6_TYPE"), 6u);
  EXPECT_EQ(data.GetMultiIOBoxNumber(L"FaderCount"), 0u);
  // There are six boxes, so 7 gets this marker text instead of a property name. The spelling is
  // part of what is compared.
  EXPECT_EQ(data.GetMultiIOTypePropertyName(7, 0), L"<Its NOT a multiIO-unit number>");
  EXPECT_EQ(data.GetMultiIOTypePropertyName(4, 0), L"MultiIOModule_4_Type");
  // Written silently, so that no core change is handed on; the two queries below read the stored
  // number.
  scope.Quietly(L"DSPControllerType", 4163);
  EXPECT_TRUE(data.IsDSPController4143Or4163());
  EXPECT_FALSE(data.IsDSPController4143());
  // The same arguments gave MultiIOModule_4_Type before the controller type was set. With 4163 the
  // last box is the one at the TFT port, and the second argument decides which number that is: 4
  // with 0, but 2 with 1.
  EXPECT_EQ(data.GetMultiIOTypePropertyName(4, 0), L"TFTPort_MultiIOMod_Type");
  EXPECT_EQ(data.GetMultiIOTypePropertyName(2, 1), L"TFTPort_MultiIOMod_Type");
  EXPECT_EQ(data.GetMultiIOPort(3, 0, false), 6u);
  EXPECT_EQ(data.GetMultiIOPort(1, 0, true), 4u);
  EXPECT_EQ(data.GetMultiIOPort(1, 1, false), 2u);
  EXPECT_EQ(data.GetMaxFaderModules(0), 1u);
  EXPECT_EQ(data.GetMaxFaderModules(1), 3u);
  EXPECT_EQ(data.GetFaderModulePort(1), 5u);
  EXPECT_EQ(data.GetModeOfCoreType(4163), 2u);
  // A type that belongs to no mode gives 0, which is also the mode of an inactive object.
  EXPECT_EQ(data.GetModeOfCoreType(185), 0u);
  // Boxes 1 and 2 connected, box 3's port free.
  IIOUnit* core = scope.device->GetIOUnit(1);
  // No box port of the core is connected yet, so the lowest number is free.
  EXPECT_EQ(data.GetFreeMultiIOBoxNumber(), 1u);
  IIOUnit* first = QrbTest::InsertSampleUnit(scope.device, QrbTest::kSampleAIO8, 30);
  IIOUnit* second = QrbTest::InsertSampleUnit(scope.device, QrbTest::kSampleAIO8, 31);
  // Ports 2 and 3 are those of boxes 1 and 2. The units must be connected as well as listed: the
  // free number is taken from the ports, the count and the lookup by unit from the list.
  ASSERT_TRUE(core->ConnectPart(2, first, 1, false));
  ASSERT_TRUE(core->ConnectPart(3, second, 1, false));
  data.SetMultiIOBoxes({first, second});
  EXPECT_EQ(data.GetFreeMultiIOBoxNumber(), 3u);
  EXPECT_EQ(data.GetMultiIOBoxCount(), 2u);
  EXPECT_EQ(data.GetMultiIOBoxNumberOfUnit(second), 2u);
  // The two boxes sit at ports 2 and 3, while the fader module port asked for above is 5.
  EXPECT_EQ(data.CountMultiIOBoxesAtFaderPorts(), 0u);
  // The filters' view of the boxes: module n is box n + 1.
  std::uint32_t part = 9;
  // The variable starts at 9, so the comparison below shows that the call filled it in. Index 1 is
  // the second unit of the list; index 2 would be box 3, which is not there, and the answer is
  // false.
  EXPECT_TRUE(data.GetMultiIOModulePart(1, part));
  EXPECT_EQ(part, QrbTest::kSampleAIO8);
  EXPECT_FALSE(data.GetMultiIOModulePart(2, part));
  EXPECT_EQ(data.GetMultiIOModuleCount(), 2u);
  // Without a core unit nothing sits at any port.
  data.SetCoreUnit(nullptr);
  // The list still holds both units, yet the number falls back from 3 to 1. This is the proof that
  // connected ports decide, not the list.
  EXPECT_EQ(data.GetFreeMultiIOBoxNumber(), 1u);
  EXPECT_EQ(data.GetUnitAtPort(2), nullptr);
}

// A part type counts as in use if a type property holds it or if one of the set modules is of that
// type. The test fills these sources one at a time.
TEST(WizardBoxes, PartTypesInUseInTheirOrder) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  // Every type property still reads 0.
  EXPECT_TRUE(data.IsPartTypeInUse(0));
  EXPECT_TRUE(data.AcceptsPart(0));
  // No property names this type; it is found through the core unit that the scope has set.
  EXPECT_TRUE(data.IsPartTypeInUse(QrbTest::kSampleCoreL));
  EXPECT_FALSE(data.IsPartTypeInUse(QrbTest::kSampleCentral));
  data.SetCentralModule(scope.device->GetIOUnit(23));
  EXPECT_TRUE(data.IsPartTypeInUse(QrbTest::kSampleCentral));
  // Seven of the eight type properties. The one of the TFT port is left out on purpose, so that
  // exactly one property still reads 0.
  for (const wchar_t* name :
       {L"FaderType", L"MultiIOModule_1_Type", L"MultiIOModule_2_Type", L"MultiIOModule_3_Type",
        L"MultiIOModule_4_Type", L"MultiIOModule_5_Type", L"MultiIOModule_6_Type"})
    scope.Quietly(name, 1101);
  // Still true because of TFTPort_MultiIOMod_Type alone; the next write turns the answer to false.
  EXPECT_TRUE(data.IsPartTypeInUse(0));
  // A type that none of the other properties holds, so finding 1102 below can only come from this
  // property.
  scope.Quietly(L"TFTPort_MultiIOMod_Type", 1102);
  EXPECT_FALSE(data.IsPartTypeInUse(0));
  EXPECT_TRUE(data.IsPartTypeInUse(1102));
  EXPECT_FALSE(data.IsTFTPortUnused());
  // Through the property manager, so its before-event runs: box 2 holds a unit.
  data.SetMultiIOBoxes({nullptr, scope.device->GetIOUnit(10)});
  // In mode 1, with nothing at the TFT port, that port stands for box 2. Box 2 holds a unit of
  // type 1101, so writing 0 differs from it and is handed on as "box 2 type 0".
  EXPECT_EQ(data.ClearTFTPortBoxType(), 0u);
  EXPECT_EQ(scope.changes.calls, (std::vector<std::wstring>{L"box 2 type 0"}));
  EXPECT_TRUE(data.IsTFTPortUnused());
}

// The five module switches behave alike and share one table. Ember has no module setter and is
// tested separately below the loop.
TEST(WizardBoxes, EachModuleSwitchHandsOnOnceAndEmberIsRefusedWhileSuspended) {
  struct Row {
    const wchar_t* property;
    // The setter that tells the data which unit serves as this module. The switch reads true as
    // soon as a unit is set here.
    void (TWizardData::*set)(IIOUnit*);
    const wchar_t* name;
  };
  const Row rows[] = {
      {L"UseMADIModule", &TWizardData::SetMADIModule, L"MADI"},
      {L"UseGIGAModule", &TWizardData::SetGigabitModule, L"Gigabit"},
      {L"UseDanteModule", &TWizardData::SetDanteModule, L"Dante"},
      {L"UseUSB16ChModule", &TWizardData::SetUSB16Module, L"USB16"},
      {L"UseAES67Module", &TWizardData::SetAES67Module, L"AES67"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Platform::ToUtf8(row.property));
    // Mode 0 on purpose: unlike the box types, these switches are handed on by an inactive object
    // too.
    WizardValuesScope scope(0);
    ASSERT_NE(scope.data, nullptr);
    EXPECT_FALSE(scope.data->GetPropertyBool(row.property));
    // The recorder accepts the change but inserts no unit, so the test must set the module itself
    // before the switch can read true. For that the sample's I/O unit 10 serves all five setters.
    EXPECT_EQ(scope.data->SetPropertyBool(row.property, true), PROP_SET_CHANGED);
    ((*scope.data).*row.set)(scope.device->GetIOUnit(10));
    EXPECT_TRUE(scope.data->GetPropertyBool(row.property));
    // Already on: nothing to hand on.
    scope.data->SetPropertyBool(row.property, true);
    // The module is still set, so switching off is a real difference and is handed on. Three
    // writes thus leave two calls.
    scope.data->SetPropertyBool(row.property, false);
    EXPECT_EQ(scope.changes.calls,
              (std::vector<std::wstring>{std::wstring(row.name) + L" on",
                                         std::wstring(row.name) + L" off"}));
  }
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  EXPECT_FALSE(scope.data->GetPropertyBool(L"EnableEmber"));
  scope.data->SetSuspended(true);
  // Refused before it reaches the operations: the recorder would have accepted, and its list is
  // still empty.
  EXPECT_NE(scope.data->SetPropertyBool(L"EnableEmber", true), PROP_SET_CHANGED);
  EXPECT_TRUE(scope.changes.calls.empty());
  scope.data->SetSuspended(false);
  // The same write as above. Only the suspension has gone, so that alone was the reason for the
  // refusal.
  scope.data->SetPropertyBool(L"EnableEmber", true);
  EXPECT_EQ(scope.changes.calls, (std::vector<std::wstring>{L"Ember on"}));
}

// ---- the on-air switch

// The two output functions the sample's keywords name, TFT view 1 with the on-air key 1 and the
// off-air key 2 (one colour each), and a selector source list.
struct OnAirScope : WizardValuesScope {
  // The scope below it already builds and resets the data, so the functions, view and keys made
  // here come later and must be found when they are asked for. With functions set to false the
  // output functions are left out, while the list and the keys are still made.
  explicit OnAirScope(bool functions = true) {
    if (!device) return;
    auto* audio = dynamic_cast<TAudio*>(device->GetAudio());
    for (std::uint32_t id = 1; functions && id <= 2; ++id)
      if (IMPObject* made = audio->GetOutputFcts()->InsertNewObject(-1)) made->AsBO()->SetID(id, 0);
    lists = audio->GetSelectorSourceLists();
    // A list the device already has is used as it is; a new one is made only when there is none.
    if (lists->Size() == 0) lists->InsertNew(-1);
    auto* scheme = dynamic_cast<TTFTScheme*>(device->GetTFTScheme());
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView(1)) : nullptr;
    auto* keys = view ? dynamic_cast<TMPObjectVec*>(view->GetKeys()) : nullptr;
    // The loop does not run without a view, and the key pointers then stay null. Tests that need
    // the keys assert on them.
    for (std::uint32_t id = 1; keys && id <= 2; ++id) {
      auto* key = dynamic_cast<TKey*>(keys->InsertNewObject(-1));
      if (!key) continue;
      // The ID is what makes a key the on-air or the off-air one: 1 and 2, as the table of the
      // sample names them.
      key->SetID(id, 0);
      // A colour index can only reach a key that has a colour to hold it.
      if (key->GetColorCount() == 0) key->AddColor();
      (id == 1 ? onAir : offAir) = key;
    }
  }
  // Gives null when there is no list or the first entry is of another type, so a test asserts on
  // it before it calls OnAirSources, which uses the result unchecked.
  ISelSourceList* List() { return dynamic_cast<ISelSourceList*>(lists->GetByIndex(0)); }
  // Counts by label instead of looking for one match, so a source that was added twice is seen as
  // 2.
  std::uint32_t OnAirSources() {
    IBOBaseVector* sources = List()->GetSources();
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < sources->Size(); ++i)
      if (auto* source = dynamic_cast<IMPObject*>(sources->GetByIndex(i));
          source && source->GetLabel()->GetText() == L"ONAIR SW")
        ++count;
    return count;
  }
  IBOBaseVector* lists = nullptr;
  TTFTView* view = nullptr;
  TKey* onAir = nullptr;
  TKey* offAir = nullptr;
};

TEST(WizardOnAirSwitch, WithoutAnOutputFunctionNeitherListShowsOrTakesTheSource) {
  OnAirScope scope(false);
  ASSERT_NE(scope.data, nullptr);
  ASSERT_NE(scope.List(), nullptr);
  EXPECT_FALSE(scope.data->GetPropertyBool(L"TX_IsAddedToSL1"));
  EXPECT_FALSE(scope.data->GetPropertyBool(L"TX_IsAddedToSL2"));
  // There is no output function whose audio ID could be added, so the write is refused although
  // the list exists.
  EXPECT_NE(scope.data->SetPropertyBool(L"TX_IsAddedToSL1", true), PROP_SET_CHANGED);
  EXPECT_EQ(scope.List()->GetSources()->Size(), 0u);
}

TEST(WizardOnAirSwitch, TheSourceIsAddedOnceAndRemovedAgain) {
  OnAirScope scope;
  ASSERT_NE(scope.data, nullptr);
  ASSERT_NE(scope.List(), nullptr);
  IOutputFct* left = scope.data->GetLeftOnAirOutputFct();
  IOutputFct* right = scope.data->GetRightOnAirOutputFct();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_FALSE(scope.data->GetPropertyBool(L"TX_IsAddedToSL1"));
  EXPECT_EQ(scope.data->SetPropertyBool(L"TX_IsAddedToSL1", true), PROP_SET_CHANGED);
  // Repeats the write while the source is already in the list. The count of 1 below shows that it
  // is not added a second time.
  scope.data->SetPropertyBool(L"TX_IsAddedToSL1", true);
  EXPECT_EQ(scope.OnAirSources(), 1u);
  EXPECT_TRUE(scope.data->GetPropertyBool(L"TX_IsAddedToSL1"));
  // The source is a stereo pair: it is found by the first audio IDs of the left and right output
  // function together, not by its label.
  IMPObject* source = scope.List()->FindSourcePair(left->AsSignalProvider()->GetAudioID(0, 0),
                                                   right->AsSignalProvider()->GetAudioID(0, 0));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->GetLabel()->GetText(), L"ONAIR SW");
  // A suspended or inactive object reads false and changes nothing.
  scope.data->SetSuspended(true);
  // The source has not left the list: after the suspension ends, the removal below still reports a
  // change.
  EXPECT_FALSE(scope.data->GetPropertyBool(L"TX_IsAddedToSL1"));
  scope.data->SetSuspended(false);
  EXPECT_EQ(scope.data->SetPropertyBool(L"TX_IsAddedToSL1", false), PROP_SET_CHANGED);
  EXPECT_EQ(scope.OnAirSources(), 0u);
  EXPECT_FALSE(scope.data->GetPropertyBool(L"TX_IsAddedToSL1"));
  // There is no second list.
  EXPECT_NE(scope.data->SetPropertyBool(L"TX_IsAddedToSL2", true), PROP_SET_CHANGED);
}

// A wizard data that records what the colour objects tell it.
struct TNotifiedWizardData : TWizardData {
  using TWizardData::TWizardData;
  // Notes the name of the property, the mode passed in and the mode the data answers for that
  // property, then lets the base class do its normal work. Without that last call the colours
  // would not be sent on.
  void OnPropertyNotify(IQRBProperty* property, std::uint32_t mode) override {
    notified.push_back(Platform::FormatW(L"%s %u %u", property->GetDescription().GetName().c_str(),
                                         mode, GetPropertyNotifyMode(property)));
    TWizardData::OnPropertyNotify(property, mode);
  }
  std::vector<std::wstring> notified;
};

// Each row runs the same writes against fresh keys; only the mode and the suspension differ.
TEST(WizardOnAirSwitch, TextsAndColourIndexesReachBothKeysOfAnActiveObjectOnly) {
  struct Row {
    const char* what;
    std::uint8_t wizMode;
    bool suspended;
    bool reaches;
  };
  const Row rows[] = {
      {"active", 1, false, true},
      {"suspended", 1, true, false},
      {"inactive", 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OnAirScope scope;
    ASSERT_NE(scope.onAir, nullptr);
    ASSERT_NE(scope.offAir, nullptr);
    // A second data object on the same device, made after the view and the keys exist. It is the
    // one under test, and the one from the scope is not touched here.
    TNotifiedWizardData data(scope.device);
    data.Reset();
    ASSERT_EQ(data.GetOnAirKey(), static_cast<IKey*>(scope.onAir));
    ASSERT_EQ(data.GetOffAirKey(), static_cast<IKey*>(scope.offAir));
    data.SetPropertyUInt8(L"WizMode", row.wizMode);
    data.SetSuspended(row.suspended);
    data.SetPropertyText(L"TX_TFTOnAirText", L"ON AIR");
    data.SetPropertyText(L"TX_TFTOffAirText", L"OFF");
    // A key that is not reached keeps the empty label it was created with.
    EXPECT_EQ(scope.onAir->GetLabelText(), row.reaches ? L"ON AIR" : L"");
    EXPECT_EQ(scope.offAir->GetLabelText(), row.reaches ? L"OFF" : L"");
    // The texts are stored either way.
    EXPECT_EQ(data.GetPropertyText(L"TX_TFTOnAirText", nullptr, L""), L"ON AIR");
    // A colour index tells the data, which sends both indexes on while it is active.
    data.SetPropertyUInt8(L"TX_TFTOnAirColor.__color_idx", 5);
    EXPECT_EQ(data.GetPropertyUInt8(L"TX_TFTOnAirColor.__color_idx"), 5);
    ASSERT_FALSE(data.notified.empty());
    // The last entry is compared, as earlier steps may have notified too. The first 2 is the mode
    // passed in; the second number is the data's own answer, 2 for an active object and 0 for a
    // suspended or inactive one.
    EXPECT_EQ(data.notified.back(), row.reaches ? L"__COLOR_IDX 2 2" : L"__COLOR_IDX 2 0");
  }
}

// A logic pair of two audio IDs with its switch.
struct TTestSignalPair : IWizardSignalPair {
  // The first argument is ignored. Index 0 gives the first ID and any other index the second.
  IAudioID* GetAudioID(std::uint32_t, std::uint32_t index) override {
    return index == 0 ? first : second;
  }
  // Keeps every state in order, so a test sees how often the pair was switched as well as to what.
  void SetSwitchedOn(bool on) override { switched.push_back(on); }
  IAudioID* first = nullptr;
  IAudioID* second = nullptr;
  std::vector<bool> switched;
};

TEST(WizardOnAirSwitch, TheSwitchStateFindsTheSourceOfThePairAndTheSettersReachTheirTargets) {
  OnAirScope scope;
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  IAudioID* left = data.GetLeftOnAirOutputFct()->AsSignalProvider()->GetAudioID(0, 0);
  IAudioID* right = data.GetRightOnAirOutputFct()->AsSignalProvider()->GetAudioID(0, 0);
  // Adds a source for the left ID alone to list 0, so that its right side can be seen to change
  // later.
  ASSERT_TRUE(data.UpdateSelectorSourceList(left, 0, true));
  // Without an audio ID there is nothing to add, and the call says so.
  EXPECT_FALSE(data.UpdateSelectorSourceList(nullptr, 0, true));
  IMPObject* source = scope.List()->FindSource(left);
  ASSERT_NE(source, nullptr);
  TTestSignalPair pair;
  pair.first = left;
  pair.second = right;
  EXPECT_FALSE(data.SetOnAirSwitchState(1, nullptr));
  // State 1 does two things: it switches the pair on, and it looks up the source by the pair's
  // first ID and gives it the second one as its right side.
  EXPECT_TRUE(data.SetOnAirSwitchState(1, &pair));
  auto* right_ = dynamic_cast<IAudioID*>(source->AsPM()->GetPropertyObject(L"SourceRight"));
  ASSERT_NE(right_, nullptr);
  // Compared by value, since the property may hold an ID object of its own.
  EXPECT_EQ(right_->GetValue(), right->GetValue());
  EXPECT_TRUE(data.SetOnAirSwitchState(0, &pair));
  // Any other state is accepted but does not reach the pair: three successful calls leave two
  // entries, true and false.
  EXPECT_TRUE(data.SetOnAirSwitchState(7, &pair));
  EXPECT_EQ(pair.switched, (std::vector<bool>{true, false}));
  ASSERT_TRUE(data.UpdateSelectorSourceList(left, 0, false));
  EXPECT_EQ(scope.List()->FindSource(left), nullptr);
  // The plain setters.
  EXPECT_FALSE(data.SetNumberProperty(nullptr, L"LowestDimLevel", 1));
  IMPObject* unit = scope.device->GetIOUnit(21)->AsMPO();
  EXPECT_TRUE(data.SetNumberProperty(unit, L"DefaultView", 1));
  EXPECT_EQ(unit->AsPM()->GetPropertyUInt32(L"DefaultView"), 1u);
  // Here null is the value, not the target, and that is allowed: it clears the reference.
  EXPECT_TRUE(data.SetReferenceProperty(unit, L"DefaultView", nullptr));
  EXPECT_FALSE(data.SetObjectProperty(nullptr, L"DefaultView", nullptr));
}

// ---- TFT defaults and PPM meters

TTFTControl* WizardElement(TTFTView* view, std::uint16_t type, std::int32_t left) {
  // Every element is 20 wide and 60 high. With left at 0 and 40 the two used in a view cover 0 to
  // 20 and 40 to 60 and do not overlap. A missing view gives null.
  return view ? dynamic_cast<TTFTControl*>(view->AddControl(type, TTFTRect{left, 0, left + 20, 60}, -1))
              : nullptr;
}

TEST(WizardTFTDefaults, TheMainViewItsFirstElementAndItsFirstMeter) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  // A device without views has none to answer, and says nothing about it.
  const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
    // Both queries run while the log is captured, because having no view is a normal state and
    // must not be logged as critical.
    EXPECT_EQ(data.GetDefaultMainView(), nullptr);
    EXPECT_EQ(data.GetDefaultStateControl(), nullptr);
  });
  EXPECT_FALSE(QrbTest::AnyContains(lines, L"CRIT"));
  auto* scheme = dynamic_cast<TTFTScheme*>(scope.device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  // Without the first main view (1) the first of the device's views.
  auto* other = dynamic_cast<TTFTView*>(scheme->AddView(5));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(data.GetDefaultMainView(), static_cast<ITFTView*>(other));
  auto* main = dynamic_cast<TTFTView*>(scheme->AddView(1));
  // View 1 was added after view 5 and still wins: the main views of the database come first, the
  // order in the device only decides when none of them exists.
  EXPECT_EQ(data.GetDefaultMainView(), static_cast<ITFTView*>(main));
  EXPECT_EQ(data.GetView(), static_cast<ITFTView*>(main));
  TTFTControl* button = WizardElement(main, TFT_ELEM_BUTTON, 0);
  TTFTControl* meter = WizardElement(main, TFT_ELEM_PPM, 40);
  ASSERT_NE(meter, nullptr);
  // The state control is simply the first element of the view, while the PPM query passes over the
  // button to the first element of its own type.
  EXPECT_EQ(data.GetDefaultStateControl(), static_cast<ITFTControl*>(button));
  EXPECT_EQ(data.GetDefaultPPMControl(), static_cast<ITFTControl*>(meter));
  EXPECT_EQ(data.GetTFTDefaultViewID(), 1u);
  data.SetPropertyUInt8(L"WizMode", 2);
  // The device has no view 2, so this number comes from the database for the mode and not from the
  // views that exist. Mode 3 has no entry and gives 0.
  EXPECT_EQ(data.GetTFTDefaultViewID(), 2u);
  data.SetPropertyUInt8(L"WizMode", 3);
  EXPECT_EQ(data.GetTFTDefaultViewID(), 0u);
}

TEST(WizardTFTDefaults, WithoutMainViewsInTheDatabaseThereIsNoMainViewThoughTheDeviceHasViews) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  auto* scheme = dynamic_cast<TTFTScheme*>(scope.device->GetTFTScheme());
  ASSERT_NE(scheme->AddView(1), nullptr);
  // Shows that the view is found with the sample database, so the null below can only come from
  // the exchanged one.
  ASSERT_NE(scope.data->GetDefaultMainView(), nullptr);
  // A database that lists no main views.
  QrbTest::TFakeHWInfoDB fake;
  // The database is set for the whole model, not for this object, and the data takes it up with
  // the Reset that follows.
  Mpd_ns::SetModelHWInfoDB(&fake);
  scope.data->Reset();
  EXPECT_EQ(scope.data->GetDefaultMainView(), nullptr);
  EXPECT_EQ(scope.data->GetDefaultStateControl(), nullptr);
  EXPECT_EQ(scope.data->GetTFTDefaultViewID(), 0u);
  // Must run before the test ends: the fake is a local object, and it is destroyed before the
  // scope is. The checks above are EXPECTs, which carry on after a failure, so this line is always
  // reached.
  Mpd_ns::SetModelHWInfoDB(scope.s.model.DB());
}

// Two meters in two views and a button between them.
struct PPMScope : WizardValuesScope {
  // The button goes into view 2 ahead of the meter, so a search that stopped at the first element
  // of a view would miss the second meter.
  PPMScope() {
    auto* scheme = device ? dynamic_cast<TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    for (std::uint32_t id = 1; scheme && id <= 2; ++id) {
      auto* view = dynamic_cast<TTFTView*>(scheme->AddView(id));
      if (id == 2) WizardElement(view, TFT_ELEM_BUTTON, 0);
      meters.push_back(WizardElement(view, TFT_ELEM_PPM, 40));
    }
  }
  std::vector<TTFTControl*> meters;
};

// Every row runs once in mode 1 and once in mode 0 with the same expectation, since the PPM
// settings do not depend on the mode.
TEST(WizardTFTDefaults, EveryMeterTakesThePPMSettingsWhateverTheWizardMode) {
  struct Row {
    const char* what;
    const wchar_t* property;
    std::uint32_t written;
    const wchar_t* elementProperty;
    std::int32_t expected;  // -1: unchanged
    const wchar_t* logged;
  };
  const Row rows[] = {
      {"a zero offset, logged per meter", L"PPM_ZeroOffset", 12, L"ZeroOffset", 12,
       L"Wiz::SetPPMZeroOffset - to 12."},
      {"a top range", L"PPM_TopRange", 6, L"toprange", 6, L"Wiz::SetPPMTopRange - to 6."},
      {"a scale", L"PPM_Scale", 1, L"scale", 1, nullptr},
      {"a colour", L"PPM_ScaleColor", 7, L"__color.__color_idx", 7, nullptr},
      {"colour 0 is stored and changes nothing", L"PPM_ScaleColor", 0, L"__color.__color_idx", -1,
       nullptr},
  };
  for (const Row& row : rows) {
    for (std::uint8_t mode : {std::uint8_t{1}, std::uint8_t{0}}) {
      SCOPED_TRACE(std::string(row.what) + (mode ? "" : ", inactive"));
      PPMScope scope;
      ASSERT_EQ(scope.meters.size(), 2u);
      ASSERT_NE(scope.meters[1], nullptr);
      scope.data->SetPropertyUInt8(L"WizMode", mode);
      // Puts 9 into the property without touching the meters. Writing 0 afterwards is then a real
      // change of the stored value, and the meters keep theirs only because colour 0 is passed
      // over.
      if (row.expected < 0) scope.Quietly(row.property, 9);
      std::vector<std::int32_t> before;
      // Taken after the setup and just before the write, to compare with in the row that must
      // change nothing.
      for (TTFTControl* meter : scope.meters) before.push_back(meter->GetPropertyInt32(row.elementProperty));
      const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] {
        scope.data->SetPropertyUInt32(row.property, row.written);
      });
      EXPECT_EQ(scope.data->GetPropertyUInt32(row.property), row.written);
      for (std::size_t i = 0; i < scope.meters.size(); ++i)
        EXPECT_EQ(scope.meters[i]->GetPropertyInt32(row.elementProperty),
                  row.expected < 0 ? before[i] : row.expected);
      std::size_t logged = 0;
      for (const std::wstring& line : lines)
        if (row.logged && line.find(row.logged) != std::wstring::npos) ++logged;
      // One line for each of the two meters, or none for a setting that is not logged.
      EXPECT_EQ(logged, row.logged ? 2u : 0u);
    }
  }
  // A suspended object changes no meter.
  PPMScope scope;
  const std::int32_t before = scope.meters[0]->GetPropertyInt32(L"ZeroOffset");
  scope.data->SetSuspended(true);
  scope.data->SetPropertyUInt32(L"PPM_ZeroOffset", 5);
  EXPECT_EQ(scope.meters[0]->GetPropertyInt32(L"ZeroOffset"), before);
}

// The path under test goes from the property to the fader module, to the default view of that
// module, to the container with ID 22 in it, and ends at the ViewID of the container. Mode 0 shows
// that it works for an inactive object as well.
TEST(WizardTFTDefaults, TheUpperContainersOfTheModulesShowTheChosenViews) {
  WizardValuesScope scope(0);
  ASSERT_NE(scope.data, nullptr);
  auto* scheme = dynamic_cast<TTFTScheme*>(scope.device->GetTFTScheme());
  auto* master = dynamic_cast<TTFTView*>(scheme->AddView(3));
  ASSERT_NE(master, nullptr);
  ASSERT_NE(scheme->AddView(4), nullptr);
  TTFTControl* upper = WizardElement(master, TFT_ELEM_CONTAINER, 0);
  ASSERT_NE(upper, nullptr);
  // The container is looked up by this ID in the view. With the ID it got on creation it would not
  // be found as the upper one.
  upper->SetID(22, 0);
  ASSERT_EQ(master->GetControl(22), static_cast<ITFTControl*>(upper));
  IIOUnit* module = scope.device->GetIOUnit(21);
  // Makes view 3, which holds the container, the default view of the module. Without it there
  // would be no way from the module to the container.
  module->AsMPO()->AsPM()->SetPropertyUInt32(L"DefaultView", 3);
  ASSERT_EQ(module->GetDefaultView(), static_cast<ITFTView*>(master));
  scope.data->SetFaderModules({module});
  const std::uint32_t before = upper->GetPropertyUInt32(L"ViewID");
  // Fader module 2 is not there: nothing changes.
  scope.data->SetPropertyUInt32(L"ViewCentralModF2", 4);
  // The list holds one module, so F2 has no target and the write has no effect on the container of
  // the first.
  EXPECT_EQ(upper->GetPropertyUInt32(L"ViewID"), before);
  scope.data->SetPropertyUInt32(L"ViewCentralModF1", 4);
  EXPECT_EQ(upper->GetPropertyUInt32(L"ViewID"), 4u);
  scope.data->SetSuspended(true);
  scope.data->SetPropertyUInt32(L"ViewCentralModF1", 3);
  EXPECT_EQ(upper->GetPropertyUInt32(L"ViewID"), 4u);
}

TEST(WizardTFTDefaults, TheChosenFaderViewTakesThePlaceOfTheFirstFaderView) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  auto* scheme = dynamic_cast<TTFTScheme*>(scope.device->GetTFTScheme());
  IBOBaseVector* views = scheme->GetViews();
  // The views now stand in the order 1234, which the texts below start from.
  for (std::uint32_t id = 1; id <= 4; ++id) ASSERT_NE(scheme->AddView(id), nullptr);
  // Views 2 and 3 show fader strips (the sample's view type 2).
  for (std::uint32_t id : {2u, 3u}) dynamic_cast<TTFTView*>(scheme->GetView(id))->SetPropertyUInt8(L"viewtype", 2);
  ASSERT_EQ(dynamic_cast<ITFTView*>(scheme->GetView(2))->GetViewType(), 2);
  // The IDs of the views in their present order, written as one text.
  auto order = [&] {
    std::wstring text;
    for (std::uint32_t i = 0; i < views->Size(); ++i)
      text += Platform::FormatW(L"%u", views->GetByIndex(i)->GetID());
    return text;
  };
  // View 2 is the first one that shows fader strips, so view 4 moves in front of it: 1234 becomes
  // 1423. The chosen view need not be a fader view itself.
  scope.data->SetPropertyUInt32(L"ViewFaderDefault", 4);
  EXPECT_EQ(order(), L"1423");
  // Starts from 1423. The first fader view is still 2, so view 3 moves in front of it and the
  // order becomes 1432.
  scope.data->SetPropertyUInt32(L"ViewFaderDefault", 3);
  EXPECT_EQ(order(), L"1432");
}

// ---- device settings

TEST(WizardDeviceSettings, NameSyncAndCueSplitAreTheDevicesOwn) {
  // Mode 0, so these settings are shown to pass through to the device without an active object.
  WizardValuesScope scope(0);
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  EXPECT_EQ(data.GetPropertyText(L"DeviceName", nullptr, L""), L"Hall");
  // Writing the name the device already has is no change.
  EXPECT_NE(data.SetPropertyText(L"DeviceName", L"Hall"), PROP_SET_CHANGED);
  EXPECT_EQ(data.SetPropertyText(L"DeviceName", L"Studio"), PROP_SET_CHANGED);
  EXPECT_EQ(scope.device->GetPropertyText(L"Name", nullptr, L""), L"Studio");
  IQRBPropertyManager* frame = scope.device->GetDSPFrame()->AsPM();
  // The present value is read first and then flipped, so the test holds whichever way the sample
  // starts.
  const std::uint8_t sync = frame->GetPropertyUInt8(L"Sync44kHz");
  EXPECT_EQ(data.GetPropertyUInt8(L"Sync44kHz"), sync);
  EXPECT_EQ(data.SetPropertyUInt8(L"Sync44kHz", sync ? 0 : 1), PROP_SET_CHANGED);
  EXPECT_EQ(frame->GetPropertyUInt8(L"Sync44kHz"), sync ? 0 : 1);
  // The sample names a cue-split pot the new device does not have.
  EXPECT_EQ(data.GetCueSplitPot(), nullptr);
  // Without the pot there is nothing to write the value to, so the write is refused.
  EXPECT_NE(data.SetPropertyInt32(L"CUESPLIT_POT_VALUE", 5), PROP_SET_CHANGED);
}

TEST(WizardDeviceSettings, TalkbackReachesMixerZeroOfAnActiveObject) {
  for (std::uint8_t mode : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(mode);
    WizardValuesScope scope(mode);
    ASSERT_NE(scope.data, nullptr);
    IVirtualMixer* mixer = scope.device->GetVirtualMixer(0);
    ASSERT_NE(mixer, nullptr);
    IQRBPropertyManager* properties = mixer->AsPM();
    // The expectation is relative to this value: 3 more in mode 1, the same in mode 0.
    const std::uint8_t attenuation = properties->GetPropertyUInt8(L"TalkAttenuation");
    scope.data->SetPropertyUInt8(L"TalkAttenuation", attenuation + 3);
    auto* audio = dynamic_cast<TAudio*>(scope.device->GetAudio());
    // A new output function is made only to obtain an audio ID that can serve as talk source.
    IMPObject* function = audio->GetOutputFcts()->InsertNewObject(-1);
    ASSERT_NE(function, nullptr);
    IAudioID* signal = dynamic_cast<IOutputFct*>(function)->AsSignalProvider()->GetAudioID(0, 0);
    ASSERT_NE(signal, nullptr);
    // A first source: the old value must be an audio ID as well.
    scope.data->SetPropertyObject(L"TalkSource1", signal->AsClass());
    // The value is stored in both modes. Both sides are turned into numbers by the same helper,
    // one from the property and one from the signal itself.
    EXPECT_EQ(TWizardData::ValueNumber([&] {
                TQRBPropertyData value;
                scope.data->GetPropertyValue(L"TalkSource1", value);
                return value;
              }()),
              TWizardData::ValueNumber([&] {
                TQRBPropertyData value(signal->AsClass());
                return value;
              }()));
    auto* talk = dynamic_cast<IAudioID*>(properties->GetPropertyObject(L"TalkSource1"));
    EXPECT_EQ(properties->GetPropertyUInt8(L"TalkAttenuation"),
              mode ? attenuation + 3 : attenuation);
    // Checks both directions: in mode 1 the mixer must hold this signal, in mode 0 it must not. A
    // missing object counts as not holding it.
    EXPECT_EQ(talk && talk->GetValue() == signal->GetValue(), mode != 0);
  }
}

TEST(WizardDeviceSettings, RemoteAssistUsesTheConsolesWebEntry) {
  WizardValuesScope scope;
  ASSERT_NE(scope.data, nullptr);
  TWizardData& data = *scope.data;
  IWebConfig* web = scope.device->GetWebConfig();
  ASSERT_NE(web, nullptr);
  // Without a console unit or its entry the rights read 0 and cannot be set.
  EXPECT_EQ(data.GetPropertyUInt32(L"AssistRights"), 0u);
  EXPECT_NE(data.SetPropertyUInt32(L"AssistRights", 3), PROP_SET_CHANGED);
  // The console unit alone is not enough, as its entry in the web configuration does not exist
  // yet; the reads and writes below still fail.
  data.SetConsoleUnit(scope.device->GetIOUnit(10));
  EXPECT_EQ(data.GetPropertyUInt32(L"AssistRights"), 0u);
  EXPECT_NE(data.SetPropertyUInt32(L"AssistRights", 3), PROP_SET_CHANGED);
  // Neither the read nor the refused write has created an entry along the way. This must be
  // checked before the next line, which creates it.
  EXPECT_EQ(web->GetWebUnitConfigs()->Size(), 0u);
  // Asking for the entry of unit 10 makes it, as the list was empty a moment ago. From here on the
  // data finds it through the console unit.
  IWebUnitConfig* entry = web->GetWebUnitConfig(10);
  ASSERT_NE(entry, nullptr);
  IQRBPropertyManager* entryProperties = entry->AsMPO()->AsPM();
  EXPECT_EQ(data.SetPropertyUInt32(L"AssistRights", 3), PROP_SET_CHANGED);
  EXPECT_EQ(entryProperties->GetPropertyUInt32(L"AuthGroup"), 3u);
  EXPECT_EQ(data.GetPropertyUInt32(L"AssistRights"), 3u);
  // Giving rights does not switch the access on; that takes UseAssist.
  EXPECT_FALSE(entryProperties->GetPropertyBool(L"Enabled"));
  EXPECT_FALSE(data.GetPropertyBool(L"UseAssist"));
  // One switch sets two properties: RemoteApp of the whole web configuration and Enabled of the
  // console's entry.
  EXPECT_EQ(data.SetPropertyBool(L"UseAssist", true), PROP_SET_CHANGED);
  EXPECT_TRUE(web->AsMPO()->AsPM()->GetPropertyBool(L"RemoteApp"));
  EXPECT_TRUE(entryProperties->GetPropertyBool(L"Enabled"));
}

TEST(WizardDeviceSettings, PowerOverloadAsksTheFittingOfAnActiveObjectAndTheLogoIsReadOnly) {
  WizardValuesScope scope(0);
  ASSERT_NE(scope.data, nullptr);
  // An inactive object answers false without regard to the fitting.
  EXPECT_FALSE(scope.data->GetPropertyBool(L"PowerOverload"));
  scope.data->SetPropertyUInt8(L"WizMode", 1);
  // The expected answer is taken from the device itself: any result other than 4 counts as
  // overloaded. The test therefore does not depend on how the sample is fitted.
  const bool overloaded = scope.device->UpdateHWFitting(false) != 4;
  EXPECT_EQ(scope.data->GetPropertyBool(L"PowerOverload"), overloaded);
  TQRBPropertyData logo;
  // The read succeeds even though there is no logo; the value then holds a null object.
  EXPECT_TRUE(scope.data->GetPropertyValue(L"LogoID", logo));
  EXPECT_EQ(logo.GetObject(), nullptr);
}

}  // namespace
