// Keys and key carriers: on the real units of the built-in sample database, and on a software
// carrier and a TFT control standing in for the classes the program does not have yet.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Streams.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBData/ValidateData.h"
#include "QRBData/XMLDefined.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPTextFormatter.h"
#include "support/BlockFormats.h"
#include "support/FilterFakes.h"
#include "support/KeyEntries.h"
#include "support/ProtocolLog.h"
#include "support/DefaultUnitMixer.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kUserDefined = 1;
constexpr std::uint32_t kShowView = 0xA001;

TIOUnit* KeyUnit(IBaseDevice* device, std::uint32_t id) {
  return device ? dynamic_cast<TIOUnit*>(device->GetIOUnit(id)) : nullptr;
}

TKey* UnitKey(TIOUnit* unit, std::uint32_t number) {
  return unit ? dynamic_cast<TKey*>(unit->GetOrInsertKey(number, false)) : nullptr;
}

// A software carrier of a mixer's keys.
class TVirtualCarrierStandIn : public TKeyCarrier, public IVirtualKeysCarrier {
 public:
  explicit TVirtualCarrierStandIn(Bo_ns::IBlockObject* owner) : TKeyCarrier(owner, 3, L"", 0) {}
  IKeyCarrier* AsKeyCarrier() override { return this; }
  TKey* Add(std::uint32_t id) {
    auto* key = dynamic_cast<TKey*>(keys_.InsertNew(-1));
    if (key) key->SetID(id, 0);
    return key;
  }
};

// A TFT element that carries one soft key in its own key vector.
class TControlStandIn : public QrbTest::TFakeTFTControl {
 public:
  explicit TControlStandIn(Bo_ns::IBlockObject* owner)
      : TFakeTFTControl(owner, 7), keys(&CLSID_TKey, this, 2, L"Key", 0) {}
  ~TControlStandIn() override { keys.Clear(); }
  TKey* Add(std::uint32_t id) {
    auto* key = dynamic_cast<TKey*>(keys.InsertNew(-1));
    if (key) key->SetID(id, 0);
    return key;
  }
  TMPObjectVec keys;
};

}  // namespace

// What a key is by where it sits.
TEST(KeyCarriers, TypeModeCarrierTypeNamesAndLogicByCarrier) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  // The second fader module as a master: a fader unit without a fader of its own (kind 2).
  TIOUnit* master = KeyUnit(device, 22);
  ASSERT_NE(fader, nullptr);
  ASSERT_NE(master, nullptr);
  ASSERT_EQ(master->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  ASSERT_EQ(master->GetUnitKind(), 2u);
  // The fader module shares its keys with the mixer's default unit.
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4), nullptr);
  ASSERT_TRUE(fader->SetMixer(0));
  TVirtualCarrierStandIn virtualCarrier(static_cast<Bo_ns::IBlockObject*>(device));
  QrbTest::TFakeTFTView view(nullptr, 4);
  TControlStandIn control(nullptr);
  control.view = &view;

  struct Case {
    const char* where;
    TKey* key;
    std::uint32_t type;
    std::uint32_t mode;
    std::uint8_t carrierType;
    const wchar_t* typeName;
    const wchar_t* defaultName;
    std::uint32_t providers;
    // The part's first key is user defined; the others have no function yet.
    const wchar_t* functionClass;
  };
  const Case cases[] = {
      {"fader unit, LCD key", UnitKey(fader, 1), 5, 2, 0, L"Key", L"(Key 1)", 0, L"UserDefined"},
      {"master unit, LCD key", UnitKey(master, 1), 5, 1, 2, L"Key", L"(Key 1)", 1, L"UserDefined"},
      {"virtual carrier", virtualCarrier.Add(2), 11, 1, 1, L"VK", L"(VK 3)", 1, L"NoFct"},
      {"TFT control, view for faders", control.Add(1), 8, 2, 3, L"Key", L"(Key 1)", 0, L"NoFct"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ASSERT_NE(c.key, nullptr);
    EXPECT_TRUE(c.key->HasFunctionClass(c.functionClass));
    EXPECT_EQ(c.key->GetKeyType(), c.type);
    EXPECT_EQ(c.key->GetKeyMode(), c.mode);
    EXPECT_EQ(c.key->GetCarrierType(), c.carrierType);
    EXPECT_EQ(c.key->GetPropertyUInt8(L"CarrierType"), c.carrierType);
    EXPECT_EQ(c.key->GetTypeName(), c.typeName);
    EXPECT_EQ(c.key->GetDefaultName(), c.defaultName);
    EXPECT_EQ(c.key->GetLogicProviderCount(0), c.providers);
    EXPECT_EQ(c.key->GetLogicProvider(0, 0) != nullptr, c.providers == 1);
  }
  // The fader unit's key is its default unit's: the key's carrier is the unit that names that
  // default unit, its owner carrier the default unit's own.
  TKey* shared = UnitKey(fader, 1);
  auto* defaultUnit = dynamic_cast<TIOUnit*>(fader->GetDefaultUnit(false));
  ASSERT_NE(defaultUnit, nullptr);
  EXPECT_GE(defaultUnit->GetID(), 0xFF00u);
  EXPECT_EQ(defaultUnit->GetKeys()->GetIndexOf(shared->AsMPO()->AsBO()) >= 0, true);
  EXPECT_EQ(shared->GetCarrier(), fader->AsKeyCarrier());
  EXPECT_NE(shared->GetOwnerCarrier(), fader->AsKeyCarrier());
  EXPECT_EQ(shared->GetPropertyUInt32(L"PanelType"), QrbTest::kSampleFader4);
  // A soft key is a TFT soft key with a display; on a view for the centre its mode is 1.
  TKey* soft = control.Add(2);
  ASSERT_NE(soft, nullptr);
  EXPECT_TRUE(soft->IsTFTSoftKey());
  EXPECT_TRUE(soft->HasDisplay());
  EXPECT_EQ(soft->GetKeyTypeName(), L"pktTFTSoftBtn");
  view.intention = 1;
  EXPECT_EQ(soft->GetKeyMode(), 1u);
  EXPECT_EQ(soft->GetCarrierType(), 4);
  // The virtual carrier's keys take their signal at the key's ID minus 1 of its block.
  TKey* virtualKey = virtualCarrier.Add(5);
  ASSERT_NE(virtualKey, nullptr);
  virtualKey->SetLogicAddress(5);
  EXPECT_EQ(virtualKey->GetKeyProviderID()->GetOffset(), 4);
  // A unit carrier holds no keys block: its keys have no address.
  TKey* unitKey = UnitKey(fader, 1);
  unitKey->SetLogicAddress(1);
  EXPECT_EQ(unitKey->GetKeyProviderID()->GetOffset(), 0xFFFF);
  // The user-defined key's colour is the project palette's colour 1; a colour it does not have
  // reads as the colour of no palette entry.
  EXPECT_EQ(unitKey->GetColorIndex(0), 1u);
  EXPECT_NE(unitKey->GetColorRGB(0), 0xFFDDDDDDu);
  EXPECT_EQ(unitKey->GetColorRGB(1), 0xFFDDDDDDu);
  EXPECT_EQ(unitKey->GetLinkedFunctionCount(), 0xFFFFu);
  EXPECT_NE(unitKey->GetDescriptionText(true).find(L"."), std::wstring::npos);
  device->GetVirtualMixers()->Clear();
}

TEST(KeyCarriers, ThePlainCarrierAnswersAsOneWithoutKeys) {
  QrbTest::SampleNetDeviceScope s;
  TKeyCarrier carrier(nullptr, 0, L"", 0);
  EXPECT_EQ(carrier.GetKeyCount(), 0u);
  EXPECT_EQ(carrier.GetKeyByID(1), nullptr);
  EXPECT_EQ(carrier.GetKeyByIndex(0), nullptr);
  EXPECT_EQ(carrier.GetIndexOfKey(nullptr), -1);
  EXPECT_EQ(carrier.GetKeyAddressOffset(), -1);
  EXPECT_TRUE(carrier.IsIndependentKey(nullptr));
  EXPECT_FALSE(carrier.KeyFunctionAllowed(1, kUserDefined));
  EXPECT_EQ(carrier.GetPanelType(), 0u);
  EXPECT_EQ(carrier.GetLogicKind(), 0);
  EXPECT_EQ(carrier.GetKeysProviderID()->GetLength(), 0);
  EXPECT_EQ(carrier.GetKeyIDStr(nullptr, false), L"");
  // Without a "MixerID" property the number cannot be set.
  EXPECT_FALSE(carrier.SetMixerNumber(2));
  TVirtualCarrierStandIn virtualCarrier(nullptr);
  EXPECT_EQ(virtualCarrier.GetPanelType(), 60000u);
  EXPECT_EQ(virtualCarrier.GetLogicKind(), 1);
  TKey* key = virtualCarrier.Add(1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(virtualCarrier.GetIndexOfKey(key), 0);
  EXPECT_EQ(virtualCarrier.GetKeyIDStr(key, false), L"VKey 3");
}

// Setting a key's function, on the first LCD key of a real fader module.
TEST(KeyFunction, SetFunctionAllowsSwitchesTheClassAndFillsTheLabel) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  // As a master the module holds its part's keys itself.
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* key = UnitKey(fader, 1);
  ASSERT_NE(key, nullptr);
  struct Case {
    const char* what;
    std::uint32_t function;
    bool result;
    const wchar_t* functionClass;
  };
  const Case cases[] = {
      {"no function", 0, true, L"NoFct"},
      {"user defined", kUserDefined, true, L"UserDefined"},
      {"show view", kShowView, true, L"ShowView"},
      {"unknown to the catalogue", 0x7777, false, L"ShowView"},
      {"the same function again", kShowView, true, L"ShowView"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(key->SetFunction(c.function), c.result);
    EXPECT_TRUE(key->HasFunctionClass(c.functionClass))
        << Platform::ToUtf8(key->GetClassDefName(false));
    EXPECT_TRUE(key->HasFunctionClass(std::wstring(L"KEYFUNCTION.") + c.functionClass));
  }
  EXPECT_EQ(key->GetFunctionID(), kShowView);
  // The class is matched ignoring case, whole, with or without the prefix.
  const std::pair<const wchar_t*, bool> names[] = {
      {L"showview", true},     {L"keyFunction.showView", true},   {L"KEYFUNCTION.", false},
      {L"Show", false},        {L"ShowViewX", false},             {L"", false},
      {L"KEYFUNCTION", false}, {L"KEYFUNCTION.ShowViewX", false},
  };
  for (const auto& [name, matches] : names)
    EXPECT_EQ(key->HasFunctionClass(name), matches) << Platform::ToUtf8(name);
  // A refused function leaves the key as it was.
  EXPECT_FALSE(key->IsFunctionAllowed(0x7777));
  EXPECT_TRUE(key->IsFunctionAllowed(kShowView));
  // An allowed list narrows the functions; the key's own stays allowed.
  Bo_ns::TObjectsList only(nullptr, L"Only");
  only.Add(Bo_ns::TListObject(static_cast<std::int32_t>(kUserDefined), L"UserDefined"));
  key->SetConfigValue(&only);
  EXPECT_FALSE(key->IsFunctionAllowed(0));
  EXPECT_TRUE(key->IsFunctionAllowed(kUserDefined));
  key->UnlinkKeyFunctionList();
  EXPECT_TRUE(key->IsFunctionAllowed(0));

  // The module filter of "ShowView" names the fader and central modules: a mixer's software key
  // may not take it and keeps its class.
  TVirtualCarrierStandIn virtualCarrier(static_cast<Bo_ns::IBlockObject*>(device));
  TKey* virtualKey = virtualCarrier.Add(1);
  ASSERT_NE(virtualKey, nullptr);
  EXPECT_FALSE(virtualKey->SetFunction(kShowView));
  EXPECT_TRUE(virtualKey->HasFunctionClass(L"NoFct"));
  EXPECT_EQ(virtualKey->GetFunctionID(), 0);
}

TEST(KeyFunction, FunctionZeroClearsTheLabelAndTheDefaultLabelFillsOnlyAnEmptyOne) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* key = UnitKey(fader, 1);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->SetFunction(0));
  EXPECT_EQ(key->GetLabelText(), L"");
  key->SetDefaultLabel(L"Cue");
  EXPECT_EQ(key->GetName(), L"Cue");
  key->SetDefaultLabel(L"Other");
  EXPECT_EQ(key->GetName(), L"Cue");
  ASSERT_TRUE(key->SetFunction(0));
  EXPECT_EQ(key->GetLabelText(), L"");
  EXPECT_EQ(key->GetName(), key->GetDefaultName());
}

// Keys join the project's list of keys when made and leave it when they go.
TEST(KeyLifecycle, KeysJoinAndLeaveTheProjectsList) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_NE(fader, nullptr);
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4), nullptr);
  ASSERT_TRUE(fader->SetMixer(0));
  ASSERT_NE(fader->GetDefaultUnit(true), nullptr);
  TMPObjectVec* keys = device->GetProject()->GetKeys();
  const std::uint32_t before = keys->Size();
  ASSERT_GE(before, fader->GetKeyCount());
  auto* key = dynamic_cast<TKey*>(fader->InsertIndependentKey(99));
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(keys->Size(), before + 1);
  EXPECT_GE(keys->GetIndexOf(static_cast<Bo_ns::IBlockObject*>(key)), 0);
  ASSERT_TRUE(fader->DeleteIndependentKey(99));
  EXPECT_EQ(keys->Size(), before);
  device->GetVirtualMixers()->Clear();
}

// The part's keys keep a function the user gave them, unless their "ConfigLocked" has bit 2;
// the part gives its function back to keys that have none, and a key without function or
// configuration is not made.
TEST(KeyLifecycle, PartKeysKeepTheUsersFunctionUnlessConfigLockedHasBit2) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_NE(fader, nullptr);
  // The module's keys are those of its mixer's default unit.
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4), nullptr);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleCentral, 0xFF02), nullptr);
  ASSERT_TRUE(fader->SetMixer(0));
  TKey* first = UnitKey(fader, 1);
  TKey* second = UnitKey(fader, 2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(first->HasFunctionClass(L"UserDefined"));
  ASSERT_TRUE(second->HasFunctionClass(L"PFL"));
  // The third key takes its function from its configuration text.
  auto* configured = dynamic_cast<TKey*>(fader->GetKeyByID(3));
  ASSERT_NE(configured, nullptr);
  EXPECT_EQ(configured->GetFunctionID(), kUserDefined);
  ASSERT_TRUE(first->SetFunction(kShowView));
  ASSERT_TRUE(second->SetPropertyUInt16(L"FunctionID", 0) >= 0);
  fader->InitKeys();
  EXPECT_EQ(UnitKey(fader, 1)->GetFunctionID(), kShowView);
  EXPECT_TRUE(UnitKey(fader, 2)->HasFunctionClass(L"PFL"));
  std::vector<IKey*> keys;
  EXPECT_GT(fader->ListUnitKeys(keys), 0u);
  EXPECT_EQ(keys.front(), fader->GetKeyByID(1));

  // The central module's "VCA all" key has bit 2: the part overwrites the user's function there
  // and only there.
  TIOUnit* central = KeyUnit(device, 23);
  ASSERT_NE(central, nullptr);
  central->SetMixer(0);
  auto* mixerKey = dynamic_cast<TKey*>(central->GetKeyByID(9));
  auto* vcaKey = dynamic_cast<TKey*>(central->GetKeyByID(10));
  ASSERT_NE(mixerKey, nullptr);
  ASSERT_NE(vcaKey, nullptr);
  ASSERT_TRUE(mixerKey->HasFunctionClass(L"MixerSelect"));
  ASSERT_TRUE(vcaKey->HasFunctionClass(L"VCAAll"));
  EXPECT_EQ(central->GetKeyConfigLockState(9) & 2u, 0u);
  EXPECT_EQ(central->GetKeyConfigLockState(10) & 2u, 2u);
  const std::uint16_t mixerSelect = mixerKey->GetFunctionID();
  const std::uint16_t vcaAll = vcaKey->GetFunctionID();
  ASSERT_TRUE(mixerKey->SetFunction(kShowView));
  // The lock keeps the key's function against an edit; another function reaches it only as
  // stored data, as from an older project.
  EXPECT_TRUE(vcaKey->SetFunction(mixerSelect));
  EXPECT_EQ(vcaKey->GetFunctionID(), vcaAll);
  ASSERT_EQ(vcaKey->SetPropertyUInt16(L"FunctionID", mixerSelect), Bo_ns::PROP_SET_CHANGED);
  ASSERT_EQ(vcaKey->GetFunctionID(), mixerSelect);
  central->InitKeys();
  EXPECT_EQ(central->GetKeyByID(9), mixerKey);
  EXPECT_EQ(mixerKey->GetFunctionID(), kShowView);
  ASSERT_EQ(central->GetKeyByID(10), vcaKey);
  EXPECT_EQ(vcaKey->GetFunctionID(), vcaAll);
  EXPECT_TRUE(vcaKey->HasFunctionClass(L"VCAAll"));
  // The hidden key has neither a function nor a configuration.
  EXPECT_EQ(central->GetKeyByID(12), nullptr);
  device->GetVirtualMixers()->Clear();
}

// A function the device refuses (here talkback, which the device's override turns off) is
// logged and the part's key is removed; the unit's other keys stay.
TEST(KeyLifecycle, ARefusedFunctionIsLoggedAndTheKeyRemoved) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_NE(fader, nullptr);
  QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
  ASSERT_NE(QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4), nullptr);
  ASSERT_TRUE(fader->SetMixer(0));
  auto* talk = dynamic_cast<TKey*>(fader->GetKeyByID(4));
  ASSERT_NE(talk, nullptr);
  ASSERT_TRUE(talk->HasFunctionClass(L"TB"));
  const std::uint16_t talkback = talk->GetFunctionID();
  // The shared key lives on the default unit.
  auto* shared = dynamic_cast<TIOUnit*>(fader->GetDefaultUnit(false));
  ASSERT_NE(shared, nullptr);
  shared->GetKeys()->DeleteObject(talk->AsMPO()->AsBO());
  ASSERT_EQ(fader->GetKeyByID(4), nullptr);
  IMPObject* off = device->GetOverrideValues()->InsertNewObject(-1);
  ASSERT_NE(off, nullptr);
  off->AsPM()->SetPropertyText(L"Label", L"RESOURCE.ALLOW_TALKBACK_CNW");
  off->AsPM()->SetPropertyInt32(L"Value", 0);
  ASSERT_FALSE(device->AllowsTalkback());

  const auto lines = QrbTest::CaptureLog([&] { fader->InitKeys(); });
  const std::wstring refused = L"Could not init Unit21 (Type " +
                               std::to_wstring(QrbTest::kSampleFader4) + L") Key4 to Function " +
                               std::to_wstring(talkback);
  EXPECT_EQ(QrbTest::CountLinesWith(lines, refused), 1u);
  // The refused key went; the part's "On 4" key maps onto the default unit's key 4 and makes it
  // anew, with its own configuration.
  IKey* again = fader->GetKeyByID(4);
  EXPECT_TRUE(!again || again->GetFunctionID() != talkback);
  EXPECT_NE(fader->GetKeyByID(1), nullptr);
  // The default unit's other talk keys kept their function: the module's numbers fold onto key 4.
  auto* otherTalk = dynamic_cast<TKey*>(shared->GetKeys()->GetByID(8));
  ASSERT_NE(otherTalk, nullptr);
  EXPECT_EQ(otherTalk->GetFunctionID(), talkback);
  device->GetVirtualMixers()->Clear();
}

namespace {

std::uint32_t LogicAt(TKey* key, std::uint32_t index) {
  TLogicID id(0u, 0u);
  return key->GetLogicSourceID(index, &id) ? id.GetValue() : 0xDEADu;
}

void SetLogic(TKey* key, std::uint32_t index, std::uint32_t value) {
  TLogicID id(value, 0);
  EXPECT_TRUE(key->SetLogicSource(index, &id)) << index;
}

std::uint32_t PaletteAt(TKey* key, std::uint32_t index) { return key->GetColorIndex(index); }

// The entries a key holds: (colours, labels, logic sources), counted by their properties.
std::tuple<std::uint32_t, std::uint32_t, std::uint32_t> Held(TKey* key) {
  auto count = [key](const wchar_t* prefix) {
    std::uint32_t n = 0;
    while (key->HasProperty((prefix + std::to_wstring(n)).c_str(), false)) ++n;
    return n;
  };
  return {count(L"KeyColor"), count(L"KeyLabel"), count(L"KeyLogic")};
}

using THeld = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

void SetPalette(TKey* key, std::uint32_t index, std::uint32_t palette, bool flash = false) {
  EXPECT_TRUE(key->SwapColor(index, palette, flash)) << index;
}

}  // namespace

// The colour, label and logic-source entries of a real key-function class: the logic sources
// of the colours come first, then those of the labels, and every operation keeps them in step.
TEST(KeyEntries, ColoursLabelsAndLogicSourcesStayInStep) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* key = UnitKey(fader, 1);
  ASSERT_NE(key, nullptr);
  // The part's user-defined key came with a colour; the entries stay through a function change.
  ASSERT_EQ(key->GetColorCount(), 1u);
  ASSERT_TRUE(key->SetFunction(0));
  ASSERT_EQ(key->GetColorCount(), 1u);
  ASSERT_TRUE(key->DeleteColor(0));
  ASSERT_EQ(key->GetColorCount(), 0u);
  ASSERT_EQ(key->GetLabelCount(), 0u);
  // The groups grow and shrink with the counts, one entry at a time.
  EXPECT_EQ(Held(key), THeld(0, 0, 0));
  // Colours A and B, label L; the label's source was added before the second colour's.
  ASSERT_TRUE(key->AddColor());
  EXPECT_EQ(Held(key), THeld(1, 0, 1));
  ASSERT_TRUE(key->AddLabel());
  EXPECT_EQ(Held(key), THeld(1, 1, 2));
  SetLogic(key, 0, 0xA);
  SetLogic(key, 1, 0x1);
  ASSERT_TRUE(key->AddColor());
  EXPECT_EQ(key->GetColorCount(), 2u);
  EXPECT_EQ(key->GetLabelCount(), 1u);
  EXPECT_EQ(LogicAt(key, 1), 0u) << "the new colour's source follows the colour sources";
  EXPECT_EQ(LogicAt(key, 2), 0x1u);
  SetLogic(key, 1, 0xB);
  SetPalette(key, 0, 1);
  SetPalette(key, 1, 2, true);
  ASSERT_EQ(key->SetPropertyText(L"KeyLabel0", L"L"), 1);
  EXPECT_EQ(PaletteAt(key, 0), 1u);
  EXPECT_EQ(PaletteAt(key, 1), 2u);
  EXPECT_EQ(key->GetColorFlash(1), true);
  // The previous values come back from a swap.
  std::uint32_t palette = 3;
  bool flash = false;
  EXPECT_TRUE(key->SwapColor(1, palette, flash));
  EXPECT_EQ(palette, 2u);
  EXPECT_TRUE(flash);
  palette = 2;
  flash = true;
  EXPECT_TRUE(key->SwapColor(1, palette, flash));

  // Swaps exchange the entries with their sources; out of range they are refused.
  EXPECT_TRUE(key->SwapColors(0, 1));
  EXPECT_EQ(PaletteAt(key, 0), 2u);
  EXPECT_EQ(LogicAt(key, 0), 0xBu);
  EXPECT_EQ(LogicAt(key, 1), 0xAu);
  EXPECT_TRUE(key->SwapColors(1, -1));
  EXPECT_FALSE(key->SwapColors(1, 1));
  EXPECT_FALSE(key->SwapColors(0, -1));
  EXPECT_FALSE(key->SwapLabels(0, 1));
  EXPECT_FALSE(key->DeleteColor(2));
  EXPECT_FALSE(key->DeleteLabel(1));
  TLogicID out(0u, 0u);
  EXPECT_FALSE(key->GetLogicSourceID(3, &out));
  EXPECT_EQ(key->GetColorIndex(2), 0u);

  // Deleting colour 0 of (A, B | L): B becomes colour 0 and the sources (B, L).
  ASSERT_TRUE(key->DeleteColor(0));
  EXPECT_EQ(key->GetColorCount(), 1u);
  EXPECT_EQ(key->GetLabelCount(), 1u);
  EXPECT_EQ(PaletteAt(key, 0), 2u);
  EXPECT_EQ(LogicAt(key, 0), 0xBu);
  EXPECT_EQ(LogicAt(key, 1), 0x1u);
  EXPECT_FALSE(key->GetLogicSourceID(2, &out)) << "no surplus source";
  EXPECT_EQ(Held(key), THeld(1, 1, 2));
  EXPECT_EQ(key->GetColorIndex(1), 0u);
  // Deleting the label takes its source with it.
  ASSERT_TRUE(key->DeleteLabel(0));
  EXPECT_EQ(key->GetLabelCount(), 0u);
  EXPECT_FALSE(key->GetLogicSourceID(1, &out));
  EXPECT_EQ(LogicAt(key, 0), 0xBu);
  EXPECT_EQ(Held(key), THeld(1, 0, 1));

  // Full groups add nothing and answer true.
  while (key->GetColorCount() < KEY_MAX_COLORS) ASSERT_TRUE(key->AddColor());
  while (key->GetLabelCount() < KEY_MAX_LABELS) ASSERT_TRUE(key->AddLabel());
  EXPECT_TRUE(key->AddColor());
  EXPECT_TRUE(key->AddLabel());
  EXPECT_EQ(key->GetColorCount(), 5u);
  EXPECT_EQ(key->GetLabelCount(), 10u);
  EXPECT_TRUE(key->GetLogicSourceID(14, &out));
  EXPECT_FALSE(key->GetLogicSourceID(15, &out));
  EXPECT_EQ(Held(key), THeld(5, 10, 15));
  // A colour names a palette entry; an index the palette does not have is not written.
  palette = 0x7E;
  EXPECT_TRUE(key->SwapColor(0, palette, flash));
  EXPECT_EQ(PaletteAt(key, 0), 2u);
  device->GetVirtualMixers()->Clear();
}

// What a function change does besides the class, on real keys: the function item's default
// label, its text and its change script; a locked function and a device without talkback.
TEST(KeyFunction, TheFunctionItemsLabelTextAndScriptTheLockAndTheDevicesTalkback) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TIOUnit* central = KeyUnit(device, 23);
  ASSERT_NE(central, nullptr);
  central->SetMixer(0);
  ASSERT_EQ(central->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* key = UnitKey(fader, 1);
  ASSERT_NE(key, nullptr);
  constexpr std::uint32_t kTalkback = 0x0200;
  struct Case {
    const char* what;
    const wchar_t* labelBefore;
    std::uint32_t function;
    bool result;
    const wchar_t* label;
    const wchar_t* functionText;
    bool scriptRan;
  };
  const Case cases[] = {
      {"function 0 clears the label", L"Cue", 0, true, L"", L"", false},
      {"user defined", L"", kUserDefined, true, L"User\\defined", L"", false},
      {"the default label fills an empty label and the change script runs in the key", L"",
       kShowView, true, L"Show view", L"Show a view", true},
      {"and leaves a label that is there", L"Cue", kShowView, true, L"Cue", L"Show a view", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(key->SetPropertyText(L"Label", c.labelBefore), 0);
    EXPECT_EQ(key->SetFunction(c.function), c.result);
    EXPECT_EQ(key->GetFunctionID(), c.function);
    EXPECT_EQ(key->GetLabelText(), c.label);
    EXPECT_EQ(key->GetFunctionText(), c.functionText);
    EXPECT_EQ(key->GetPropertyUInt8(L"AllowUserdefColors") == 1, c.scriptRan);
  }
  // The central module's "VCA all" key has its function locked: another one is kept off and
  // the answer is true.
  auto* locked = dynamic_cast<TKey*>(central->GetKeyByID(10));
  ASSERT_NE(locked, nullptr);
  const std::uint16_t vcaAll = locked->GetFunctionID();
  EXPECT_TRUE(locked->SetFunction(kShowView));
  EXPECT_EQ(locked->GetFunctionID(), vcaAll);
  // Talkback asks the device: without "RESOURCE.ALLOW_TALKBACK_CNW" the key keeps its function.
  ASSERT_TRUE(key->SetFunction(0));
  EXPECT_TRUE(key->IsFunctionAllowed(kTalkback));
  IMPObject* off = device->GetOverrideValues()->InsertNewObject(-1);
  ASSERT_NE(off, nullptr);
  off->AsPM()->SetPropertyText(L"Label", L"RESOURCE.ALLOW_TALKBACK_CNW");
  off->AsPM()->SetPropertyInt32(L"Value", 0);
  EXPECT_FALSE(key->SetFunction(kTalkback));
  EXPECT_EQ(key->GetFunctionID(), 0);
  EXPECT_TRUE(key->HasFunctionClass(L"NoFct"));
  // A user-defined key gets a colour more, and colour 0 is palette index 1, not flashing.
  const std::uint32_t colours = key->GetColorCount();
  ASSERT_TRUE(key->SetFunction(kUserDefined));
  EXPECT_EQ(key->GetColorCount(), colours + 1);
  EXPECT_EQ(key->GetColorIndex(0), 1u);
  EXPECT_FALSE(key->GetColorFlash(0));
  device->GetVirtualMixers()->Clear();
}

// The script hook: which texts the key answers itself, in its order of steps. The properties
// the hook reads and writes are added to a real key beside its class's.
TEST(KeyScripts, TheHookAnswersItsTextsInItsOrderOfSteps) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* key = UnitKey(fader, 1);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->SetFunction(0));
  struct Values {
    std::uint32_t mode = 0, pfaderSel = 7, layout = 7, viewContainer = 0, centralViews = 7,
                  containerType = 0, faderViews = 7, view = 7;
  } v;
  const wchar_t* const names[] = {L"Mode",          L"PFaderSel",       L"KeyboardFctLayout",
                                  L"ViewContainer", L"CentralViews",    L"ContainerTypeID",
                                  L"FaderViews",    L"View"};
  std::uint32_t* fields[] = {&v.mode,          &v.pfaderSel,    &v.layout,     &v.viewContainer,
                             &v.centralViews,  &v.containerType, &v.faderViews, &v.view};
  std::vector<Bo_ns::TQRBPropertyInfoTypesEx> d;
  for (std::size_t i = 0; i < std::size(names); ++i)
    d.emplace_back(names[i], &Bo_ns::ttypUInt32, Bo_ns::tstor(fields[i], 0, 32),
                   &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  key->AddProperties(d.data(), static_cast<std::uint32_t>(d.size()), Bo_ns::PROP_GROUP_FIXED_NAME);
  auto reset = [&] { v = Values{}; key->RefreshCachedValues(); };
  auto run = [&](const wchar_t* property, int kind, const wchar_t* text) {
    Bo_ns::TQRBPropertyData none;
    return key->RunScript(key->GetProperty(property, false), kind, text, none, none);
  };
  constexpr int kBefore = Bo_ns::PROP_EVENT_BEFORE_CHANGE;
  constexpr int kAfter = Bo_ns::PROP_EVENT_AFTER_CHANGE;
  constexpr int kInit = Bo_ns::XMLDEF_EVENT_AFTER_INIT;
  struct Case {
    const char* what;
    std::uint32_t mode;
    const wchar_t* property;
    int kind;
    const wchar_t* text;
    bool handled;
    std::uint32_t pfaderSel, layout, centralViews;
  };
  const Case cases[] = {
      {"an empty text", 0, L"Mode", kAfter, L"", false, 7, 7, 7},
      {"the audio markers after the init", 0, L"FunctionID", kInit, L"INITAUDIOSOURCELEFT", true,
       7, 7, 7},
      {"the audio marker is no change script", 0, L"FunctionID", kAfter, L"INITAUDIOSOURCERIGHT",
       false, 7, 7, 7},
      {"both change texts in one", 0, L"FunctionID", kAfter, L"INITKEY;KBDFCTCHANGE", true, 7, 0,
       7},
      {"the mode handles every text", 0, L"Mode", kBefore, L"$Nonsense EQ 1", true, 7, 7, 7},
      {"mode 2", 2, L"Mode", kAfter, L"HANDLEAFTERMODECHANGE", true, 0x8000, 7, 7},
      {"mode 0", 0, L"Mode", kAfter, L"HANDLEAFTERMODECHANGE", true, 0xFF, 7, 7},
      {"mode 1 leaves it", 1, L"Mode", kAfter, L"HANDLEAFTERMODECHANGE", true, 7, 7, 7},
      {"the central view", 0, L"ViewContainer", kAfter, L"UPDATECENTRALVIEW", true, 7, 7, 0},
      {"the fader view of another function", 0, L"ContainerTypeID", kAfter, L"UPDATEFADERVIEW",
       false, 7, 7, 7},
      {"anything else", 0, L"View", kAfter, L"UPDATECENTRALVIEW", false, 7, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    v.mode = c.mode;
    key->RefreshCachedValues();
    EXPECT_EQ(run(c.property, c.kind, c.text), c.handled);
    EXPECT_EQ(key->GetPropertyUInt32(L"PFaderSel"), c.pfaderSel);
    EXPECT_EQ(key->GetPropertyUInt32(L"KeyboardFctLayout"), c.layout);
    EXPECT_EQ(key->GetPropertyUInt32(L"CentralViews"), c.centralViews);
  }
  // No property: nothing is handled.
  Bo_ns::TQRBPropertyData none;
  EXPECT_FALSE(key->RunScript(nullptr, kAfter, L"INITKEY", none, none));
  for (const wchar_t* name : names) key->RemoveProperty(key->GetProperty(name, false));
  device->GetVirtualMixers()->Clear();
}

// A key whose part definition names a function list is linked to that list's configuration
// object; a key without one is not.
TEST(KeyConfiguration, TheKeyDefinitionsFunctionListLinksTheKey) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* linked = UnitKey(fader, 1);
  TKey* plain = UnitKey(fader, 2);
  ASSERT_TRUE(linked && plain);
  EXPECT_EQ(linked->GetLinkedFunctionCount(), 0xFFFFu);
  EXPECT_TRUE(linked->LinkKeyFunctionList());
  EXPECT_EQ(linked->GetActionLinkName(), L"KFL_FADER_KEYS");
  const std::uint32_t count = linked->GetLinkedFunctionCount();
  EXPECT_NE(count, 0xFFFFu);
  EXPECT_GT(count, 0u);
  linked->UnlinkKeyFunctionList();
  EXPECT_EQ(linked->GetLinkedFunctionCount(), 0xFFFFu);
  EXPECT_FALSE(plain->LinkKeyFunctionList());
  EXPECT_EQ(plain->GetLinkedFunctionCount(), 0xFFFFu);
  // A key of no unit has nothing to link and answers true.
  TVirtualCarrierStandIn virtualCarrier(nullptr);
  TKey* loose = virtualCarrier.Add(1);
  ASSERT_NE(loose, nullptr);
  EXPECT_TRUE(loose->LinkKeyFunctionList());
  device->GetVirtualMixers()->Clear();
}

// The function's text is shown through the project's formatter, with the key as its context; the
// sample's project has none and shows the stored text (above).
TEST(KeyFunction, TheFunctionTextGoesThroughTheProjectsFormatter) {
  QrbTest::SampleNetDeviceScope s;
  class TFormattingProject : public TMPProject, public IMPTextFormatter {
   public:
    TFormattingProject() : TMPProject(nullptr, BID_Project_Temp, nullptr) {}
    std::wstring FormatText(const std::wstring& text, IMPObject* context) override {
      contexts.push_back(context);
      return L"[" + text + L"]";
    }
    std::vector<IMPObject*> contexts;
  };
  TFormattingProject project;
  {
    TVirtualCarrierStandIn carrier(project.AsMPO()->AsBO());
    TKey* key = carrier.Add(1);
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->SetPropertyUInt16(L"FunctionID", static_cast<std::uint16_t>(kShowView)), 1);
    EXPECT_EQ(key->GetFunctionText(), L"[Show a view]");
    ASSERT_FALSE(project.contexts.empty());
    EXPECT_EQ(project.contexts.back(), static_cast<IMPObject*>(key));
    EXPECT_EQ(key->GetPropertyValueText(L"FunctionStr", 0, L""), L"[Show a view]");
  }
}

namespace {

constexpr std::uint32_t kAutomixSelect = 0x0E00;

Bo_ns::IItemIDProvider* ProviderOf(IVirtualMixer* mixer) {
  auto* providing = mixer ? dynamic_cast<Bo_ns::IItemIDProviding*>(mixer->AsBO()) : nullptr;
  return providing ? providing->GetItemIDProvider() : nullptr;
}

std::int32_t TypeOf(Bo_ns::IItemIDRefBase* reference) {
  Bo_ns::IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
  return definition && definition->GetSchema() ? definition->GetSchema()->key : -1;
}

Bo_ns::IQRBItemIDDef* TypeNamed(const wchar_t* name) {
  return dynamic_cast<Bo_ns::IQRBItemIDDef*>(Bo_ns::FindQRBClassBroker()->FindTypeDef(name));
}

// Key 6 of a master fader module of the device, given the automix function; null when refused.
TKey* AutomixKey(TNetDevice* device) {
  TIOUnit* fader = KeyUnit(device, 21);
  if (!fader || fader->SetPropertyUInt8(L"PFader", PFADER_MASTER) != 1) return nullptr;
  TKey* key = UnitKey(fader, 6);
  return key && key->SetFunction(kAutomixSelect) ? key : nullptr;
}

}  // namespace

// A key's automix group is numbered under the mixer its "MixerID" names, on a unit of no mixer
// too: the group takes the automix type when the mixer reference is a mixer's, a "(Auto)" group
// stays as it is, and a mixer that does not exist changes nothing.
TEST(KeyAutomix, TheGroupTakesTheAutomixTypeAndTheMixerTheKeyNames) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  ASSERT_NE(device->GetVirtualMixer(0), nullptr);
  IVirtualMixer* second = device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->AsBO()->GetID(), 1u);
  TKey* key = AutomixKey(device);
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->HasFunctionClass(L"AutomixSelect"));
  auto* group = dynamic_cast<Bo_ns::IItemIDRefBase*>(key->GetPropertyObject(L"AMXGroup"));
  ASSERT_NE(group, nullptr);
  Bo_ns::IItemIDProvider* firstMixer = ProviderOf(device->GetVirtualMixer(0));
  Bo_ns::IItemIDProvider* secondMixer = ProviderOf(second);
  ASSERT_TRUE(firstMixer && secondMixer);
  // The function's set-up bound the group to the class's mixer, the first.
  EXPECT_EQ(TypeOf(group), 93);
  EXPECT_EQ(group->GetParentProvider(), firstMixer);
  auto groupsMixer = [&]() -> Bo_ns::IItemIDProvider* {
    Bo_ns::IItemIDProvider* provider = group->GetProvider(nullptr);
    return provider ? provider->GetParentProvider() : nullptr;
  };
  ASSERT_EQ(key->SetPropertyUInt32(L"AMXGroup", 1), 1);
  EXPECT_EQ(groupsMixer(), firstMixer);

  // Naming the second mixer moves the group there: it resolves, is offered and stays valid.
  ASSERT_EQ(key->SetPropertyUInt32(L"MixerID", 1), 1);
  EXPECT_EQ(group->GetParentProvider(), secondMixer);
  EXPECT_EQ(groupsMixer(), secondMixer);
  EXPECT_EQ(group->GetID(), 1u);
  Bo_ns::TObjectsList offered(nullptr, L"Offered");
  auto* context = dynamic_cast<Bo_ns::IQRBClass*>(group->AsRegisteredValue()->GetOwner());
  ASSERT_NE(context, nullptr);
  s.Project()->AsIR()->FilterObjectProviderIDs(context, group->GetDefinition(), offered);
  ASSERT_EQ(offered.Count(), second->GetAutomixGroups()->Size());
  for (std::uint32_t i = 0; i < offered.Count(); ++i) {
    auto* provider =
        dynamic_cast<Bo_ns::IItemIDProvider*>(offered.GetItem(i).GetObject<Bo_ns::IQRBClass>());
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetParentProvider(), secondMixer) << i;
  }
  auto* valid = dynamic_cast<Bo_ns::IValidateData*>(group->AsClass());
  ASSERT_NE(valid, nullptr);
  EXPECT_EQ(valid->IsDataValid(), Bo_ns::VALIDATE_OK);

  struct Case {
    const char* what;
    const wchar_t* groupType;  // the type the group has before the binding
    std::uint32_t mixer;       // the number "MixerID" is set to
    std::int32_t typeAfter;
    Bo_ns::IItemIDProvider* parentAfter;
  };
  const Case cases[] = {
      {"another item type becomes the automix type", L"MP5_DELAY", 0, 93, firstMixer},
      {"a mixer that does not exist changes nothing", L"MP5_DELAY", 3, 0, nullptr},
      {"an (Auto) group is not bound", L"MP5_AMX_GROUPDUMMY", 1, 94, nullptr},
      {"the automix type binds to the second mixer", L"MP5_AMX_GROUP", 1, 93, secondMixer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(key->SetPropertyUInt32(L"MixerID", 2), 1) << "no such mixer: no binding";
    group->SetParentProvider(nullptr);
    ASSERT_NE(TypeNamed(c.groupType), nullptr);
    group->SetDefinition(TypeNamed(c.groupType));
    key->SetPropertyUInt32(L"MixerID", c.mixer);
    EXPECT_EQ(TypeOf(group), c.typeAfter);
    EXPECT_EQ(group->GetParentProvider(), c.parentAfter);
  }

  // A mixer that goes leaves the group unbound, not bound to a freed mixer.
  ASSERT_EQ(group->GetParentProvider(), secondMixer);
  device->GetVirtualMixers()->Delete(1);
  EXPECT_EQ(group->GetParentProvider(), nullptr);
  EXPECT_EQ(group->GetProvider(nullptr), nullptr);
  device->GetVirtualMixers()->Clear();
}

// A mixer that an undo reads back alone gets new automix groups: they are numbered under the
// mixer at once, so a key's group still finds its group (the groups of a new mixer get theirs as
// they are inserted, those of a device's read when the device's read ends).
TEST(KeyAutomix, AMixerReadBackByAnUndoKeepsItsGroupsFoundByTheKeys) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  IVirtualMixer* first = device->GetVirtualMixer(0);
  ASSERT_NE(first, nullptr);
  Bo_ns::IItemIDProvider* firstMixer = ProviderOf(first);
  ASSERT_NE(firstMixer, nullptr);
  TKey* key = AutomixKey(device);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->SetPropertyUInt32(L"AMXGroup", 1), 1);
  auto* group = dynamic_cast<Bo_ns::IItemIDRefBase*>(key->GetPropertyObject(L"AMXGroup"));
  ASSERT_NE(group, nullptr);
  // The register's own list: asking a group for its provider would make one.
  auto groupsOfTheFirstMixer = [&] {
    Bo_ns::TObjectsList listed(nullptr, L"Groups");
    s.Project()->AsIR()->ListProviders(&IDSchemeAMXGroup, listed);
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < listed.Count(); ++i) {
      auto* provider =
          dynamic_cast<Bo_ns::IItemIDProvider*>(listed.GetItem(i).GetObject<Bo_ns::IQRBClass>());
      if (provider && provider->GetOwner() && provider->GetParentProvider() == firstMixer) ++count;
    }
    return count;
  };
  const std::uint32_t groups = first->GetAutomixGroups()->Size();
  ASSERT_GT(groups, 1u);
  EXPECT_EQ(groupsOfTheFirstMixer(), groups);

  Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(first->AsBO());
  ASSERT_NE(edit, nullptr);
  const std::wstring label = edit->GetName();
  undo->BeginEdit();
  undo->SaveObject(device->GetVirtualMixers(), L"Set", L"Label", L"");
  edit->SetLabel(L"Renamed");
  undo->EndEdit(L"Rename the mixer");
  undo->Undo();
  ASSERT_EQ(device->GetVirtualMixer(0), first);
  EXPECT_EQ(edit->GetName(), label);
  EXPECT_EQ(groupsOfTheFirstMixer(), groups);
  Bo_ns::IItemIDProvider* found = group->GetProvider(nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetParentProvider(), firstMixer);
  EXPECT_EQ(found->GetOwner(), first->GetAutomixGroups()->GetByIndex(1));
  auto* valid = dynamic_cast<Bo_ns::IValidateData*>(group->AsClass());
  ASSERT_NE(valid, nullptr);
  EXPECT_EQ(valid->IsDataValid(), Bo_ns::VALIDATE_OK);
}

namespace {

const char* const kEntryFixtureNames[] = {"binary", "binary32", "bigbinary", "xml", "json"};

}  // namespace

// A key stored by the build of the fixed entries (every entry a class could hold, the counts
// saying which are in use) reads back the entries in use, in each of the five formats; written
// again, it holds and stores only those.
TEST(KeyEntries, AKeyOfTheFixedEntriesReadsBackItsEntriesAndWritesOnlyThose) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice();
  TIOUnit* fader = KeyUnit(device, 21);
  ASSERT_EQ(fader->SetPropertyUInt8(L"PFader", PFADER_MASTER), 1);
  TKey* edited = UnitKey(fader, 2);
  ASSERT_TRUE(QrbTest::GiveKeyEntries(edited));
  auto entries = [](TKey* key) {
    std::wstring text = key->GetPropertyValueText(L"Label", 0, L"");
    for (std::uint32_t c = 0; c < key->GetColorCount(); ++c)
      text += L" colour " + std::to_wstring(key->GetColorIndex(c)) +
              (key->GetColorFlash(c) ? L"/1" : L"/0");
    for (std::uint32_t l = 0; l < key->GetLabelCount(); ++l)
      text += L" label '" +
              key->GetPropertyValueText((L"KeyLabel" + std::to_wstring(l)).c_str(), 0, L"") + L"'";
    for (std::uint32_t n = 0; n < key->GetColorCount() + key->GetLabelCount(); ++n)
      text += L" logic " + std::to_wstring(LogicAt(key, n));
    return text;
  };
  const std::wstring expected = L"Two colour 1/0 colour 3/1 label 'Line 2' logic 17 logic 0 logic 51";
  ASSERT_EQ(entries(edited), expected);
  ASSERT_EQ(Held(edited), THeld(2, 1, 3));
  TKey* reader = UnitKey(fader, 3);
  ASSERT_NE(reader, nullptr);
  int index = 0;
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    const std::string name = kEntryFixtureNames[index++];
    SCOPED_TRACE(name);
    std::ifstream in(std::string(QRB_FIXTURES_DIR) + "/keys/fixed-entries." + name,
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    Platform::MemoryStream stored(bytes);
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &stored, 0)->Read(L"KEY", reader),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(Platform::ToUtf8(entries(reader)), Platform::ToUtf8(expected));
    EXPECT_EQ(Held(reader), THeld(2, 1, 3));
    // Written now, the groups hold the entries in use: the key and the edited one store alike.
    Platform::MemoryStream again, direct;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &again, 0)->Write(L"KEY", reader),
              Bo_ns::BF_FIRST_ERROR);
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &direct, 0)->Write(L"KEY", edited),
              Bo_ns::BF_FIRST_ERROR);
    if (format != QrbTest::BlockFormat::JSON && format != QrbTest::BlockFormat::XML) {
      EXPECT_LT(again.Bytes().size(), stored.Bytes().size());
    }
    TKey* copy = UnitKey(fader, 4);
    ASSERT_NE(copy, nullptr);
    again.SetPosition(0);
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &again, 0)->Read(L"KEY", copy),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(Platform::ToUtf8(entries(copy)), Platform::ToUtf8(expected));
    EXPECT_EQ(Held(copy), THeld(2, 1, 3));
    // A key of no entries reads a stored key's as many as it stored, and back to none.
    TKey* none = UnitKey(fader, 5);
    ASSERT_NE(none, nullptr);
    ASSERT_TRUE(none->SetFunction(0));
    while (none->GetColorCount() != 0) ASSERT_TRUE(none->DeleteColor(0));
    Platform::MemoryStream empty;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &empty, 0)->Write(L"KEY", none),
              Bo_ns::BF_FIRST_ERROR);
    empty.SetPosition(0);
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &empty, 0)->Read(L"KEY", copy),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_EQ(Held(copy), THeld(0, 0, 0));
  }
  device->GetVirtualMixers()->Clear();
}
