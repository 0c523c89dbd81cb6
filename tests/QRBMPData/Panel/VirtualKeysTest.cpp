// Virtual keys and their collectors, on a real network device of the built-in sample database:
// one key per carrier, numbered 1; a collector over the device's carriers, or over those of one
// mixer, presents them as one carrier and makes and deletes whole carriers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/BlockFormats.h"
#include "support/ConstantsText.h"
#include "support/MixerStandIn.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace virtual_keys_test {

// A virtual key may be user defined; a new one has no function.
constexpr std::uint32_t kUserDefined = 1;

// The device is made by the sample scope in the initialiser list. It may be null, which Carriers()
// passes on, so a test has to check before it goes through the vector.
struct VirtualKeysScope {
  VirtualKeysScope() : device(s.AddSampleDevice(L"Hall")) {}
  TMPObjectVec* Carriers() { return device ? device->GetVirtualKeys() : nullptr; }
  // A carrier appended straight to the device's vector, with its ID and mixer number.
  TVirtualKeysCarrier* Add(std::uint32_t id, std::uint8_t mixer) {
    // Index -1 appends, while index 0 puts the new element in front. The cast gives null when the
    // vector makes some other class, and the tests then stop at their own assertion.
    auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(Carriers()->InsertNew(-1));
    if (!carrier) return nullptr;
    carrier->SetID(id, 0);
    carrier->SetMixerNumber(mixer);
    return carrier;
  }
  Bo_ns::TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  // The scope has to be declared before the device: members are initialised in declaration order,
  // and the device is obtained from the scope.
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
};

std::vector<std::wstring> Names(const QrbTest::RecordingFilter& filter, QrbTest::OpKind kind) {
  std::vector<std::wstring> names;
  for (const QrbTest::RecordedOp& op : filter.OpsOfKind(kind)) names.push_back(op.name);
  return names;
}

bool Has(const std::vector<std::wstring>& names, const wchar_t* name) {
  for (const std::wstring& n : names)
    if (n == name) return true;
  return false;
}

TEST(VirtualKeysCarrier, TheDeviceMakesTheRealClassWithItsPropertiesAndOneAddressBlock) {
  VirtualKeysScope v;
  ASSERT_NE(v.device, nullptr);
  TVirtualKeysCarrier* carrier = v.Add(1, 0);
  ASSERT_NE(carrier, nullptr) << "the device's vector does not make the real class";
  // The carrier's own properties follow those of its class in the database.
  std::vector<std::wstring> names;
  for (std::uint32_t i = 0; i < carrier->GetPropertyCount(); ++i)
    names.push_back(carrier->GetPropertyAt(i)->GetDescription().GetName());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"KEYROWS", L"MIXERID", L"TRIGGERLOGICID",
                                               L"ACCESSGROUP", L"KEYSPROVIDERID"}));
  // The property is found although the list above spells it in capitals, so the lookup does not
  // depend on case. The name returned here is the display text, not the key used for the search.
  EXPECT_EQ(GetLogicIDProperty(carrier, L"TriggerLogicID")->GetName(), L"Trigger Logic");
  EXPECT_EQ(carrier->GetMixerNumber(), 0);
  // One key needs one address, so the carrier's block has length 1, and that block is the single
  // logic provider the carrier reports.
  EXPECT_EQ(carrier->GetKeysProviderID()->GetLength(), 1);
  EXPECT_EQ(carrier->GetLogicProviderCount(0), 1u);
  EXPECT_EQ(carrier->GetLogicProvider(0, 0), carrier->GetKeysProviderID());
  EXPECT_EQ(carrier->GetPanelType(), 60000u);
  EXPECT_EQ(carrier->GetLogicKind(), 1);
  EXPECT_EQ(carrier->GetKeyAddressOffset(), -1);
  EXPECT_EQ(carrier->GetTypeName(), L"VK");
  EXPECT_EQ(carrier->GetClassDefName(false), L"TVIRTUALKEYSCARRIER");
}

TEST(VirtualKeysCarrier, OneKeyNumberedOneWhateverIsAskedFor) {
  VirtualKeysScope v;
  struct Case {
    const char* what;
    std::uint32_t number;
    bool force;
  };
  const Case cases[] = {{"key 1, forced", 1, true}, {"key 5 asked for", 5, false}};
  std::uint32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A carrier keeps its key, so each row needs a new one with the next ID. Otherwise the second
    // row would find the key made by the first.
    TVirtualKeysCarrier* carrier = v.Add(id++, 0);
    ASSERT_NE(carrier, nullptr);
    // A new carrier has no key.
    EXPECT_EQ(carrier->GetKeyCount(), 0u);
    EXPECT_EQ(carrier->GetKeyByID(1), nullptr);
    EXPECT_EQ(carrier->GetName(), L"");
    IKey* key = carrier->GetOrInsertKey(c.number, c.force);
    ASSERT_NE(key, nullptr);
    // The requested number is not used for the key: asking for 5 gives key 1 as well, forced or
    // not.
    EXPECT_EQ(key->AsMPO()->AsBO()->GetID(), 1u);
    EXPECT_EQ(carrier->GetKeyByID(1), key);
    EXPECT_EQ(carrier->GetKeyByIndex(0), key);
    EXPECT_EQ(carrier->GetKeyByIndex(1), nullptr);
    EXPECT_EQ(key->GetCarrier(), static_cast<IKeyCarrier*>(carrier));
    // The carrier has no name of its own. Its name is empty without a key and is the key's text
    // once there is one.
    EXPECT_EQ(carrier->GetName(), key->GetText());
    // A second key is refused and records nothing.
    v.Undo()->BeginEdit();
    EXPECT_EQ(carrier->InsertKey(), nullptr);
    // The save count of the key vector stays 0, so the refusal has to come before the vector is
    // saved for undo. Otherwise a refused insertion would leave an undo step with no change in it.
    EXPECT_EQ(v.Undo()->CountObjectSaved(carrier->GetKeys()->GetBlockObject()), 0);
    v.Undo()->EndEdit(L"Nothing");
    EXPECT_EQ(carrier->GetKeyCount(), 1u);
  }
}

TEST(VirtualKeysCarrier, AskingWhetherAFunctionIsAllowedLeavesNoKeyBehind) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* carrier = v.Add(1, 0);
  ASSERT_NE(carrier, nullptr);
  struct Case {
    std::uint32_t number;
    std::uint32_t function;
    bool allowed;
  };
  // Without a key only "no function" is allowed, and the question makes none.
  const Case cases[] = {{0, kUserDefined, false}, {0, 0, false}, {1, 0, true}, {1, kUserDefined, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(carrier->KeyFunctionAllowed(c.number, c.function), c.allowed);
    EXPECT_EQ(carrier->GetKeyCount(), 0u);
  }
  IKey* key = carrier->AddKey();
  ASSERT_NE(key, nullptr);
  // Once the key exists it decides for itself, so the carrier's answer is compared with the key's
  // and not with a fixed value.
  EXPECT_EQ(carrier->KeyFunctionAllowed(1, kUserDefined), key->IsFunctionAllowed(kUserDefined));
  EXPECT_FALSE(carrier->KeyFunctionAllowed(0, kUserDefined));
}

TEST(VirtualKeysCarrier, DeletingTheKeyIsOneUndoStepAndAStrangerIsRefused) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* carrier = v.Add(1, 0);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->AddKey(), nullptr);
  // Both questions are answered with true for a null key, so the answer does not depend on which
  // key is passed.
  EXPECT_TRUE(carrier->CanDeleteKey(nullptr));
  EXPECT_TRUE(carrier->IsIndependentKey(nullptr));
  // The argument is a variable because the method takes the pointer by reference; a literal
  // nullptr could not be passed here.
  IKey* none = nullptr;
  EXPECT_FALSE(carrier->DeleteKey(none));
  // Called without an argument, DeleteKey leaves the key in place. DeleteOnlyKey below is the call
  // that removes it.
  carrier->DeleteKey();
  EXPECT_EQ(carrier->GetKeyCount(), 1u);
  v.Undo()->BeginEdit();
  EXPECT_TRUE(carrier->DeleteOnlyKey());
  v.Undo()->EndEdit(L"Delete VKey");
  EXPECT_EQ(carrier->GetKeyCount(), 0u);
  v.Undo()->Undo();
  // The carrier is fetched again by its ID. Undo can bring an object back as a new one, so the
  // pointer from before the step is not used any more.
  auto* back = dynamic_cast<TVirtualKeysCarrier*>(v.Carriers()->GetByID(1));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->GetKeyCount(), 1u);
  EXPECT_EQ(back->GetKeyByIndex(0)->AsMPO()->AsBO()->GetID(), 1u);
}

TEST(VirtualKeysCarrier, TheDescriptionNamesTheMixerOnlyBesideAnother) {
  VirtualKeysScope v;
  // With a second mixer the description needs the mixer's name in front; with one mixer that name
  // would tell nothing, and it is left out.
  ASSERT_NE(v.device->AddVirtualMixer(), nullptr);
  ASSERT_NE(v.Add(1, 0), nullptr);
  ASSERT_NE(v.Add(2, 0), nullptr);
  TVirtualKeysCarrier* third = v.Add(3, 0);
  ASSERT_NE(third, nullptr);
  IKey* key = third->AddKey();
  ASSERT_NE(key, nullptr);
  auto* mixer = dynamic_cast<IMPObject*>(v.device->GetVirtualMixer(0)->AsBO());
  ASSERT_NE(mixer, nullptr);
  // The expected text depends on how many mixers the device ends up with. Above one, the prefix is
  // checked first and the carrier is then taken off its mixer, so the last comparison, without the
  // prefix, holds on both paths.
  const std::size_t mixers = v.device->GetVirtualMixers()->Size();
  const std::wstring tail = L"VKey 3: " + key->GetText();
  if (mixers > 1) {
    EXPECT_EQ(third->GetDescription(0), mixer->GetDescription(0) + L"." + tail);
    // A carrier of no mixer of the device has no mixer's name.
    third->SetMixerNumber(VMIXER_NONE);
  }
  EXPECT_EQ(third->GetDescription(0), tail);
}

TEST(VirtualKeysCarrier, TheBlockHoldsItsValuesThenItsKeyUnlessTheModeSkipsChildren) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* carrier = v.Add(1, 0);
  ASSERT_NE(carrier, nullptr);
  ASSERT_NE(carrier->AddKey(), nullptr);
  // The stored order differs from the property order checked in the first test, and KEYROWS is not
  // among these values. A reader of old streams depends on this order, so it is compared exactly.
  const std::vector<std::wstring> order{L"TRIGGERLOGICID", L"KEYSPROVIDERID", L"MIXERID",
                                        L"ACCESSGROUP"};
  for (std::uint32_t flags : {0u, 0x800u}) {
    SCOPED_TRACE(flags);
    QrbTest::RecordingFilter filter(Bo_ns::BF_DIR_WRITE, flags);
    filter.Write(L"VK", carrier);
    EXPECT_TRUE(Has(Names(filter, QrbTest::OpKind::BeginSubBlock), L"Values")) << filter.Dump();
    // The values of the carrier's own block, before any child.
    std::vector<std::wstring> own;
    // Values of the carrier lie at depth 2, inside its block and the Values sub-block. The loop
    // stops at the first nested object, so that the values of the key cannot be mixed in.
    for (const QrbTest::RecordedOp& op : filter.Ops()) {
      if (op.kind == QrbTest::OpKind::BeginBO && op.depth > 0) break;
      if (op.depth == 2) own.push_back(op.name);
    }
    EXPECT_EQ(own, order) << filter.Dump();
    // Flag 0x800 drops the key vector and nothing else: the carrier's own values are the same in
    // both passes.
    EXPECT_EQ(Has(Names(filter, QrbTest::OpKind::BeginBO), L"&Keys"), flags == 0) << filter.Dump();
  }
}

TEST(VirtualKeysCarrier, ACarrierReadsBackWithItsOneKeyNumberedOneInEveryFormat) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* written = v.Add(1, 0);
  ASSERT_NE(written, nullptr);
  auto* key = dynamic_cast<TKey*>(written->AddKey());
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->SetPropertyText(L"Label", L"Cue"), 1);
  // A damaged file with a second key: the carrier keeps the first.
  Bo_ns::IBlockObject* stray = written->GetKeys()->InsertNew(-1);
  ASSERT_NE(stray, nullptr);
  stray->SetID(7, 0);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"VK", written), 999);
    // A second stream over the same bytes starts at their beginning, whereas the first one stands
    // at its end after writing.
    Platform::MemoryStream in(stream.Bytes());
    TVirtualKeysCarrier* read = v.Add(2, 0);
    ASSERT_NE(read, nullptr);
    EXPECT_LT(QrbTest::MakeBlockFilter(format, &in, 0)->Read(L"VK", read), 999);
    ASSERT_EQ(read->GetKeyCount(), 1u);
    auto* back = dynamic_cast<TKey*>(read->GetKeyByID(1));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPropertyValueText(L"Label", 0, L""), L"Cue");
    // The block keeps its single address although the data named two keys, so the length follows
    // what the carrier keeps.
    EXPECT_EQ(read->GetKeysProviderID()->GetLength(), 1);
    // The carrier is removed after each format, so the next pass again reads into a new carrier
    // without a key.
    v.Carriers()->DeleteObject(read);
  }
}

TEST(VirtualKeysCarrier, AssignmentTakesTheTriggerTheAccessGroupAndTheKey) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* from = v.Add(1, 0);
  TVirtualKeysCarrier* to = v.Add(2, 0);
  ASSERT_TRUE(from && to);
  auto* key = dynamic_cast<TKey*>(from->AddKey());
  ASSERT_NE(key, nullptr);
  // A new key has no function, so giving the source key one makes the copy visible in the target.
  ASSERT_TRUE(key->SetFunction(kUserDefined));
  // The target already has a key, so the assignment has to change that key or replace it; adding a
  // second would break the rule of one key numbered 1.
  ASSERT_NE(to->AddKey(), nullptr);
  // The trigger is another carrier's own key signal.
  ILogicProviderID* block = v.Add(3, 0)->GetKeysProviderID();
  TLogicID* trigger = GetLogicIDProperty(from, L"TriggerLogicID");
  ASSERT_TRUE(block && trigger);
  // The signal of the third carrier gives the trigger a real value. With an empty trigger the
  // comparison below would also pass if nothing had been copied.
  ILogicID* signal = block->GetFirstLogicID();
  ASSERT_NE(signal, nullptr);
  EXPECT_TRUE(trigger->AssignFrom(signal));
  EXPECT_TRUE(to->AssignFrom(static_cast<Bo_ns::IQRBEditObject*>(from)));
  EXPECT_EQ(GetLogicIDProperty(to, L"TriggerLogicID")->GetValue(), trigger->GetValue());
  EXPECT_EQ(to->GetPropertyValueText(L"AccessGroup", 0, L""),
            from->GetPropertyValueText(L"AccessGroup", 0, L""));
  auto* copied = dynamic_cast<TKey*>(to->GetKeyByID(1));
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetFunctionID(), kUserDefined);
  EXPECT_EQ(copied->GetID(), 1u);
  // Assigning a carrier to itself is refused and reports no change.
  EXPECT_FALSE(to->AssignFrom(static_cast<Bo_ns::IQRBEditObject*>(to)));
}

// Carriers numbered 1, 2, 1 under the collectors of two mixers 1 and 2 and the device's.
struct CollectorScope : VirtualKeysScope {
  // The collectors already exist when the mixers get their IDs here, so a collector has to ask its
  // owner for the number when it is used. The base scope is built before these members, so the
  // device and its vector are ready for their initialisers.
  CollectorScope() {
    mixerA.SetID(1, 0);
    mixerB.SetID(2, 0);
  }
  // Carriers 1 and 3 go to mixer 1 and carrier 2 to mixer 2, and keys[i] is the key of carrier i +
  // 1. A carrier that cannot be made leaves the list short, so the tests check for three keys
  // before they use an index.
  void AddThree() {
    for (std::uint32_t id = 1; id <= 3; ++id) {
      TVirtualKeysCarrier* carrier = Add(id, id == 2 ? 2 : 1);
      if (carrier) keys.push_back(carrier->AddKey());
    }
  }
  // Beside the device's own mixers, in its project.
  QrbTest::TMixerStandIn mixerA{device};
  QrbTest::TMixerStandIn mixerB{device};
  TKeyCarrierCollector a{&mixerA, Carriers(), 0};
  TKeyCarrierCollector b{&mixerB, Carriers(), 0};
  // These pointers are borrowed from the carriers. After a carrier is deleted its entry is stale,
  // even if undo brings the carrier back.
  std::vector<IKey*> keys;
};

TEST(KeyCarrierCollector, AMixersCollectorSeesItsCarriersKeysInOrderAndTheDevicesAll) {
  CollectorScope c;
  auto* device = dynamic_cast<TKeyCarrierCollector*>(c.device->GetVirtualKeysCarrier());
  ASSERT_NE(device, nullptr) << "the device has no real collector";
  EXPECT_EQ(device->GetCarrierVector(), static_cast<Bo_ns::IBOBaseVector*>(c.Carriers()));
  // A carrier without key first: the counts and the positions still agree.
  ASSERT_NE(c.Add(9, 1), nullptr);
  c.AddThree();
  ASSERT_EQ(c.keys.size(), 3u);
  struct Case {
    const char* who;
    TKeyCarrierCollector* collector;
    std::vector<IKey*> keys;
  };
  const Case cases[] = {{"mixer 1", &c.a, {c.keys[0], c.keys[2]}},
                        {"mixer 2", &c.b, {c.keys[1]}},
                        {"device", device, c.keys}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.who);
    // Keys are counted, not carriers: mixer 1 has carriers 9, 1 and 3 but two keys, since carrier
    // 9 has none. If the empty carrier took up an index, key and position would no longer match.
    ASSERT_EQ(k.collector->GetKeyCount(), k.keys.size());
    for (std::size_t i = 0; i < k.keys.size(); ++i) {
      EXPECT_EQ(k.collector->GetKeyByIndex(static_cast<std::uint32_t>(i)), k.keys[i]);
      EXPECT_EQ(k.collector->GetIndexOfKey(k.keys[i]), static_cast<std::int32_t>(i));
    }
    EXPECT_EQ(k.collector->GetKeyByIndex(static_cast<std::uint32_t>(k.keys.size())), nullptr);
    EXPECT_EQ(k.collector->GetIndexOfKey(nullptr), -1);
  }
  // The key exists, but it belongs to mixer 2, so for this collector it has no index.
  EXPECT_EQ(c.a.GetIndexOfKey(c.keys[1]), -1);
  // The collector stands for a group of carriers and has no mixer number of its own; its mixer is
  // found through GetVirtualMixer, which is null when the device is the owner.
  EXPECT_EQ(c.a.GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(c.a.GetVirtualMixer(), static_cast<IVirtualMixer*>(&c.mixerA));
  EXPECT_EQ(device->GetVirtualMixer(), nullptr);
  EXPECT_EQ(device->GetLogicKind(), 1);
  // The element with the ID is asked for its key, whatever its mixer; no element, no key.
  EXPECT_EQ(c.b.GetOrInsertKey(3, false), c.keys[2]);
  EXPECT_EQ(c.a.GetOrInsertKey(7, false), nullptr);
  // Carrier 9 exists without a key, so this call makes one there. ID 7 above has no carrier and
  // gives null, since a missing carrier is not created.
  EXPECT_NE(c.a.GetOrInsertKey(9, true), nullptr);
  // The redirector lists the carriers of the owner's number.
  EXPECT_EQ(c.a.AsRedirector()->GetCount(), 3);
  EXPECT_EQ(c.b.AsRedirector()->GetCount(), 1);
  EXPECT_EQ(c.b.GetTarget(), c.Carriers()->GetBlockObject());
}

TEST(KeyCarrierCollector, AWalkByIndexSeesTheCarriersAsTheyAreAfterEachEdit) {
  CollectorScope c;
  c.AddThree();
  ASSERT_EQ(c.keys.size(), 3u);
  // The walk asks for the count at every step and fetches each key by its index. The same
  // collector is walked again after each edit, so anything it kept from an earlier walk would show
  // up as a wrong key.
  auto walk = [](TKeyCarrierCollector& collector) {
    std::vector<IKey*> keys;
    for (std::uint32_t i = 0; i < collector.GetKeyCount(); ++i)
      keys.push_back(collector.GetKeyByIndex(i));
    return keys;
  };
  EXPECT_EQ(walk(c.a), (std::vector<IKey*>{c.keys[0], c.keys[2]}));
  // The third carrier moves to mixer 2.
  dynamic_cast<TVirtualKeysCarrier*>(c.Carriers()->GetByID(3))->SetMixerNumber(2);
  EXPECT_EQ(walk(c.a), (std::vector<IKey*>{c.keys[0]}));
  EXPECT_EQ(walk(c.b), (std::vector<IKey*>{c.keys[1], c.keys[2]}));
  EXPECT_EQ(c.b.GetIndexOfKey(c.keys[2]), 1);
  // A keyless carrier of mixer 2 in front, then its key.
  auto* front = dynamic_cast<TVirtualKeysCarrier*>(c.Carriers()->InsertNew(0));
  ASSERT_NE(front, nullptr);
  front->SetID(7, 0);
  front->SetMixerNumber(2);
  // A carrier without a key changes neither the count nor the order, even at the front of the
  // vector. Once it has a key, the later ones move up: keys[2] goes from index 1 to index 2.
  EXPECT_EQ(walk(c.b), (std::vector<IKey*>{c.keys[1], c.keys[2]}));
  IKey* added = front->AddKey();
  EXPECT_EQ(walk(c.b), (std::vector<IKey*>{added, c.keys[1], c.keys[2]}));
  EXPECT_EQ(c.b.GetIndexOfKey(c.keys[2]), 2);
  // The first carrier goes, and comes back through undo as a new object.
  IKey* first = c.keys[0];
  c.Undo()->BeginEdit();
  ASSERT_TRUE(c.a.DeleteKey(first));
  c.Undo()->EndEdit(L"Delete VKey Carrier");
  // Carrier 3 was moved to mixer 2 above, so carrier 1 was the last one of mixer 1, and its
  // collector is now empty.
  EXPECT_EQ(c.a.GetKeyCount(), 0u);
  EXPECT_EQ(c.a.GetKeyByIndex(0), nullptr);
  c.Undo()->Undo();
  auto* restored = dynamic_cast<TVirtualKeysCarrier*>(c.Carriers()->GetByID(1));
  ASSERT_NE(restored, nullptr);
  // The expected key is taken from the restored carrier, because the key object from before the
  // deletion no longer exists.
  EXPECT_EQ(walk(c.a), (std::vector<IKey*>{restored->GetKeyByIndex(0)}));
  EXPECT_EQ(c.b.GetKeyCount(), 3u);
}

TEST(KeyCarrierCollector, ANewCarrierTakesTheNextFreeIDUpToTheMaximumAndUndoes) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> ids;
    const wchar_t* maximum;
    std::uint32_t made;  // 0: refused
  };
  // The next ID is the highest plus one while that stays within the maximum: {1, 3} with 4 gives
  // 4, although 2 is free. For {1, 4} the next would be 5, so the lowest gap, 2, is taken. With
  // {1, 2} and a maximum of 2 there is neither, and the call returns null.
  const Case cases[] = {{"full", {1, 2}, L"MAX_VIRTUAL_KEYS=2", 0},
                        {"above the highest", {1, 3}, L"MAX_VIRTUAL_KEYS=4", 4},
                        {"the lowest free past the maximum", {1, 4}, L"MAX_VIRTUAL_KEYS=4", 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    CollectorScope c;
    TConstants::Instance().SetLines(QrbTest::ConstantsWithDefaults({k.maximum}));
    for (std::uint32_t id : k.ids) ASSERT_NE(c.Add(id, 2), nullptr);
    Bo_ns::IBlockObject* vector = c.Carriers()->GetBlockObject();
    c.Undo()->BeginEdit();
    IKeyCarrier* made = c.b.InsertVKeyCarrier();
    if (k.made == 0) {
      EXPECT_EQ(made, nullptr);
      // A refused insertion must not save the vector, or the step would hold a saved state without
      // a change.
      EXPECT_EQ(c.Undo()->CountObjectSaved(vector), 0);
      c.Undo()->EndEdit(L"Nothing");
      continue;
    }
    ASSERT_NE(made, nullptr);
    EXPECT_GT(c.Undo()->CountObjectSaved(vector), 0);
    c.Undo()->EndEdit(L"Insert VKey Carrier");
    EXPECT_EQ(made->AsMPO()->AsBO()->GetID(), k.made);
    // The new carrier gets the number of the collector's owner, here mixer 2, so it belongs to
    // that collector at once.
    EXPECT_EQ(dynamic_cast<TVirtualKeysCarrier*>(made)->GetMixerNumber(), 2);
    EXPECT_EQ(c.Carriers()->Size(), k.ids.size() + 1);
    c.Undo()->Undo();
    EXPECT_EQ(c.Carriers()->Size(), k.ids.size());
    EXPECT_EQ(c.Carriers()->GetByID(k.made), nullptr);
  }
  // The constants are one instance shared with the tests that follow, so the built-in text is put
  // back.
  TConstants::Instance().SetLines(TConstants::GetBuiltInText());
}

TEST(KeyCarrierCollector, DeletingAKeyDeletesItsCarrierAsOneUndoStep) {
  CollectorScope c;
  c.AddThree();
  ASSERT_EQ(c.keys.size(), 3u);
  // The device's collector makes its carriers for no mixer: number 0.
  IKeyCarrierCollector* device = dynamic_cast<IKeyCarrierCollector*>(c.device->GetVirtualKeysCarrier());
  ASSERT_NE(device, nullptr);
  IKeyCarrier* made = device->InsertVKeyCarrier();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(dynamic_cast<TVirtualKeysCarrier*>(made)->GetMixerNumber(), 0);
  // The highest ID is 3, so the new carrier gets 4. It is made outside an undo step, and for that
  // reason the Undo() at the end brings back carrier 3 without removing this one: four carriers
  // remain.
  EXPECT_EQ(made->AsMPO()->AsBO()->GetID(), 4u);
  IKey* key = c.keys[2];
  c.Undo()->BeginEdit();
  EXPECT_TRUE(c.a.DeleteKey(key));
  c.Undo()->EndEdit(L"Delete VKey Carrier");
  // The caller's variable is cleared together with the carrier, so it cannot go on pointing at the
  // deleted key.
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(c.Carriers()->Size(), 3u);
  EXPECT_EQ(c.Carriers()->GetByID(3), nullptr);
  EXPECT_EQ(c.a.GetKeyCount(), 1u);
  IKey* none = nullptr;
  EXPECT_FALSE(c.a.DeleteKey(none));
  c.Undo()->Undo();
  EXPECT_EQ(c.Carriers()->Size(), 4u);
  EXPECT_EQ(c.a.GetKeyCount(), 2u);
  ASSERT_NE(c.Carriers()->GetByID(3), nullptr);
}

TEST(KeyCarrierCollector, ARealMixersKeysAreTheKeysOfItsNumbersCarriers) {
  VirtualKeysScope v;
  auto* second = dynamic_cast<TVirtualMixer*>(v.device->AddVirtualMixer());
  auto* first = dynamic_cast<TVirtualMixer*>(v.device->GetVirtualMixer(0));
  ASSERT_TRUE(first && second);
  std::vector<IKey*> keys;
  for (std::uint32_t id = 1; id <= 3; ++id) keys.push_back(v.Add(id, id == 2 ? 1 : 0)->AddKey());
  IKeyCarrier* own = first->GetKeyCarrier();
  ASSERT_NE(dynamic_cast<TKeyCarrierCollector*>(own), nullptr) << "the mixer has no collector";
  EXPECT_EQ(own->GetKeyCount(), 2u);
  // Index 1 of the first mixer is the key of carrier 3, because carrier 2 belongs to the other
  // mixer and is passed over.
  EXPECT_EQ(own->GetKeyByIndex(1), keys[2]);
  EXPECT_EQ(second->GetKeyCarrier()->GetKeyByIndex(0), keys[1]);
  auto* collector = dynamic_cast<IKeyCarrierCollector*>(second->GetKeyCarrier());
  IKeyCarrier* made = collector->InsertVKeyCarrier();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(dynamic_cast<TVirtualKeysCarrier*>(made)->GetMixerNumber(), 1);
  // The redirector counts carriers, so the one just inserted is included beside carrier 2, whether
  // or not it has a key.
  EXPECT_EQ(collector->AsRedirector()->GetCount(), 2);
}

// A new key's signal is placed at once, at offset 0 of its carrier's keys block, and named; a
// carrier's key list takes at most 128 keys.
TEST(VirtualKeysCarrier, ANewKeysSignalIsPlacedAtOnceAndAKeyListTakesAtMost128Keys) {
  VirtualKeysScope v;
  TVirtualKeysCarrier* carrier = v.Add(1, 0);
  ASSERT_NE(carrier, nullptr);
  auto* key = dynamic_cast<TKey*>(carrier->InsertKey());
  ASSERT_NE(key, nullptr);
  ILogicProviderID* signal = key->GetKeyProviderID();
  ASSERT_NE(signal, nullptr);
  EXPECT_EQ(signal->GetOffset(), 0);
  // With offset 0 the key's signal has the same address as the first of its carrier's block, and
  // one address is all the block has.
  EXPECT_EQ(signal->GetFirstAddress(), carrier->GetKeysProviderID()->GetFirstAddress());
  auto* id = dynamic_cast<TLogicID*>(signal->GetFirstLogicID());
  ASSERT_NE(id, nullptr);
  // A part of the name that cannot be resolved would read "(unknown)", so its absence shows that
  // the signal can be named straight after the insertion, without a further update.
  EXPECT_EQ(id->GetDisplayName(false, false).find(L"(unknown)"), std::wstring::npos)
      << Platform::ToUtf8(id->GetDisplayName(false, false));

  // The limit of one key is kept by the carrier and not by its vector. The keys are inserted into
  // the vector directly, so the vector's own limit of 128 is what stops the 129th.
  auto* keys = dynamic_cast<TMPObjectVec*>(v.Add(2, 0)->GetKeys());
  ASSERT_NE(keys, nullptr);
  for (std::uint32_t i = 0; i < 128; ++i) ASSERT_NE(keys->InsertNewObject(-1), nullptr) << i;
  EXPECT_EQ(keys->InsertNewObject(-1), nullptr);
  EXPECT_EQ(keys->Size(), 128u);
}

}  // namespace virtual_keys_test
