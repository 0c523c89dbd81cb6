// The virtual keys of a real network device end to end: carriers made and deleted through the
// device's collector, their keys made, given functions, labels, mixers and trigger logics, each
// edit undoing to the byte-equal project; the project is saved and opened again in every format
// with the same keys, and the log stays free of errors.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

// A namespace of its own: the scenario's test files are compiled together.
namespace scenario_virtual_keys {

using namespace Mpd_ns;

// The function ID given to the first key. The record prints it in four hex digits, as "key
// 0x0001", and the test searches for that text.
constexpr std::uint16_t kUserDefined = 1;

// Looked up from the project on every call instead of being kept, because an undo can give back
// another device object and leave an older pointer stale.
IBaseDevice* VirtualKeysFirstDevice(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

IKeyCarrierCollector* CollectorOf(IMPProject* project) {
  IBaseDevice* device = VirtualKeysFirstDevice(project);
  return device ? dynamic_cast<IKeyCarrierCollector*>(device->GetVirtualKeysCarrier()) : nullptr;
}

// The index is the zero-based place in the device's list, not the carrier's ID: the carrier
// recorded as "carrier 3" is fetched with index 2. The result is null past a missing device or
// list, or when the entry is of another type.
TVirtualKeysCarrier* CarrierAt(IMPProject* project, std::uint32_t index) {
  IBaseDevice* device = VirtualKeysFirstDevice(project);
  TMPObjectVec* carriers = device ? device->GetVirtualKeys() : nullptr;
  return carriers ? dynamic_cast<TVirtualKeysCarrier*>(carriers->GetByIndex(index)) : nullptr;
}

// A carrier takes a single key, found under ID 1, so the carrier's index is enough to name a key.
TKey* KeyAt(IMPProject* project, std::uint32_t index) {
  TVirtualKeysCarrier* carrier = CarrierAt(project, index);
  return carrier ? dynamic_cast<TKey*>(carrier->GetKeyByID(1)) : nullptr;
}

// One line per virtual keys carrier of the first device: its ID, mixer, trigger, access group
// and block length, and its key's function and label; then what the device's collector counts.
std::wstring VirtualKeyRecord(IMPProject* project, bool blockIDs) {
  IBaseDevice* device = VirtualKeysFirstDevice(project);
  if (!device) return L"<no device>";
  std::wstring text;
  TMPObjectVec* carriers = device->GetVirtualKeys();
  for (std::uint32_t i = 0; i < carriers->Size(); ++i) {
    auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(carriers->GetByIndex(i));
    if (!carrier) {
      // An entry of another type still gets a line, so it shows up as a difference in the
      // comparison instead of vanishing from the record.
      text += L"<no real carrier>\n";
      continue;
    }
    // The record keeps only whether a trigger is assigned, not which signal it names.
    TLogicID* trigger = GetLogicIDProperty(carrier, L"TriggerLogicID");
    // Without block IDs the position stands in for the ID, so the first carrier reads "carrier 0"
    // instead of "carrier 1".
    text += Platform::FormatW(L"carrier %u mixer %u trigger %s group '%s' block %u keys %u",
                              blockIDs ? carrier->GetID() : i, carrier->GetMixerNumber(),
                              trigger && trigger->IsAssigned() ? L"set" : L"none",
                              carrier->GetPropertyValueText(L"AccessGroup", 0, L"").c_str(),
                              carrier->GetKeysProviderID()->GetLength(), carrier->GetKeyCount());
    if (auto* key = dynamic_cast<TKey*>(carrier->GetKeyByID(1)))
      text += Platform::FormatW(L" key 0x%04x '%s'", key->GetFunctionID(),
                                key->GetPropertyValueText(L"Label", 0, L"").c_str());
    text += L"\n";
  }
  IKeyCarrierCollector* collector = CollectorOf(project);
  // A missing collector is written as 65535, which keeps it apart from a collector that counts no
  // keys.
  text += Platform::FormatW(L"collector keys %u\n",
                            collector ? collector->AsKeyCarrier()->GetKeyCount() : 0xFFFFu);
  return text;
}

TEST(ScenarioVirtualKeys, VirtualKeysSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // Later edits use the collector without a null check, so the test has to stop here if there is
  // none.
  ASSERT_NE(CollectorOf(build.Project()), nullptr) << "the device has no real collector";
  // Mixers are numbered from zero, so this one is number 1. It must exist before carrier 3 is
  // moved to it.
  EXPECT_TRUE(build.Edit(L"Add a second mixer", [&] {
    return VirtualKeysFirstDevice(build.Project())->AddVirtualMixer() != nullptr;
  }));

  for (const wchar_t* caption : {L"Insert VKey Carrier 1", L"Insert VKey Carrier 2",
                                 L"Insert VKey Carrier 3", L"Insert VKey Carrier 4"})
    EXPECT_TRUE(build.Edit(caption, [&] {
      IKeyCarrier* carrier = CollectorOf(build.Project())->InsertVKeyCarrier();
      return carrier && dynamic_cast<TVirtualKeysCarrier*>(carrier);
    }));
  // The fourth carrier stays without a key until the edit that deletes it.
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Insert VKey %u", i + 1).c_str(), [&] {
      TVirtualKeysCarrier* carrier = CarrierAt(build.Project(), i);
      // The second call must be refused, as the carrier is full after the first. The && keeps the
      // two calls in that order.
      return carrier && carrier->AddKey() != nullptr && carrier->AddKey() == nullptr;
    }));
  EXPECT_TRUE(build.Edit(L"Virtual key 1 user defined", [&] {
    TKey* key = KeyAt(build.Project(), 0);
    return key && key->SetFunction(kUserDefined) && key->GetFunctionID() == kUserDefined;
  }));
  EXPECT_TRUE(build.Edit(L"Virtual key 2 labelled", [&] {
    TKey* key = KeyAt(build.Project(), 1);
    return key && key->SetPropertyText(L"Label", L"Cue") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Carrier 3 belongs to the second mixer", [&] {
    TVirtualKeysCarrier* carrier = CarrierAt(build.Project(), 2);
    return carrier && carrier->SetMixerNumber(1);
  }));
  // Each key is pressed by the signal of the next carrier's key.
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_TRUE(build.Edit(Platform::FormatW(L"Trigger of virtual key %u", i + 1).c_str(), [&] {
      TVirtualKeysCarrier* carrier = CarrierAt(build.Project(), i);
      // The three carriers form a ring: 0 takes its signal from 1, 1 from 2, and 2 wraps round to
      // 0. Carrier 4 is left out, so no trigger set here names its key when it is deleted.
      TVirtualKeysCarrier* next = CarrierAt(build.Project(), (i + 1) % 3);
      ILogicID* signal = next ? next->GetKeysProviderID()->GetFirstLogicID() : nullptr;
      return carrier && signal &&
             carrier->SetPropertyUInt32(L"TriggerLogicID", signal->GetValue()) ==
                 Bo_ns::PROP_SET_CHANGED;
    }));
  EXPECT_TRUE(build.Edit(L"Delete VKey Carrier 4", [&] {
    TVirtualKeysCarrier* fourth = CarrierAt(build.Project(), 3);
    IKey* key = fourth ? fourth->AddKey() : nullptr;
    // The carrier is removed by deleting its key through the collector, which is why a key is
    // added first within the same edit. DeleteKey also clears the pointer passed to it, so !key
    // has to be tested after the call.
    return key && CollectorOf(build.Project())->AsKeyCarrier()->DeleteKey(key) && !key;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = VirtualKeyRecord(project, true);
  // The searched numbers are real IDs, which is why the record was made with block IDs on. The
  // group 'Everyone' is what a new carrier has, as no edit sets it.
  EXPECT_NE(record.find(L"carrier 1 mixer 0 trigger set group 'Everyone' block 1 keys 1 key 0x0001"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"'Cue'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"carrier 3 mixer 1 trigger set"), std::wstring::npos)
      << Platform::ToUtf8(record);
  // One key from each of the three remaining carriers. The line break in the search text ends the
  // number, so a count such as 30 would not match.
  EXPECT_NE(record.find(L"collector keys 3\n"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"carrier 4"), std::wstring::npos) << Platform::ToUtf8(record);

  app.ExpectTheSameAfterSaveAndOpen(*manager, "VirtualKeys", &VirtualKeyRecord);
  // Checked last, so that errors logged while saving and reopening count as well as those from the
  // edits.
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

}  // namespace scenario_virtual_keys
