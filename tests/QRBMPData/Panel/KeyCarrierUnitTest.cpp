// The key carrier of a real fader module of the sample in the device's own mixer 0, whose
// default unit of the module's type (made by the mixer on the first question) holds the keys the
// strips share.
#include <gtest/gtest.h>

#include <cstdint>

#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "support/LockHeldElsewhere.h"
#include "support/MixerConsoleScope.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

struct SharedKeysScope {
  SharedKeysScope() {
    device = s.AddSampleDevice(L"Hall");
    fader = dynamic_cast<TIOUnit*>(device->GetIOUnit(21));
    mixer = dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0));
    if (!fader || !mixer) return;
    fader->SetMixer(0);
    shared = dynamic_cast<TIOUnit*>(fader->GetDefaultUnit(true));
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TVirtualMixer* mixer = nullptr;
  TIOUnit* shared = nullptr;
  TIOUnit* fader = nullptr;
};

bool IsKeyOf(TIOUnit* unit, IKey* key) {
  return key && unit->GetKeys()->GetIndexOf(const_cast<IMPObject*>(key->AsMPO())->AsBO()) >= 0;
}

// The device's own mixer makes the default unit at the top of the unit-ID range; the module's
// shared key and its own copy are made in edits that undo, and made again after the undo.
TEST(KeyCarrierUnit, TheRealMixersDefaultUnitHoldsTheSharedKeysThroughUndoAndAgain) {
  SharedKeysScope t;
  ASSERT_NE(t.mixer, nullptr) << "the device has no mixer of its own";
  ASSERT_NE(t.shared, nullptr);
  EXPECT_EQ(t.shared->GetID(), 0xFFFFu);
  EXPECT_EQ(t.shared->GetMixerNumber(), 0);
  EXPECT_EQ(t.mixer->GetDefaultUnit(QrbTest::kSampleFader4, false), t.shared);
  EXPECT_EQ(t.fader->GetDefaultUnit(false), t.shared);
  Bo_ns::TUndoManager* undo = t.s.Project()->GetUndoManager();
  if (Bo_ns::IBlockObject* made = t.shared->GetKeys()->GetByID(2)) t.shared->GetKeys()->DeleteObject(made);
  const std::uint32_t sharedKeys = t.shared->GetKeys()->Size();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    undo->BeginEdit();
    IKey* key = t.fader->GetOrInsertKey(10, false);
    undo->EndEdit(L"Key 10");
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(IsKeyOf(t.shared, key));
    EXPECT_EQ(key->AsMPO()->AsBO()->GetID(), 2u);
    EXPECT_EQ(t.fader->GetKeyByID(10), key);
    undo->BeginEdit();
    IKey* own = t.fader->InsertIndependentKey(10);
    undo->EndEdit(L"Own key 10");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(t.fader->GetKeyByID(10), own);
    EXPECT_TRUE(t.fader->IsIndependentKey(own));
    EXPECT_FALSE(t.fader->CanDeleteKey(own));
    EXPECT_EQ(t.fader->GetKeyByID(6), key) << "another strip's key 2 stays shared";
    undo->Undo();
    EXPECT_EQ(t.fader->GetKeyCount(), 0u);
    ASSERT_NE(t.fader->GetKeyByID(10), nullptr) << "the shared key answers again";
    EXPECT_TRUE(IsKeyOf(t.shared, t.fader->GetKeyByID(10)));
    undo->Undo();
    EXPECT_EQ(t.shared->GetKeys()->Size(), sharedKeys);
    EXPECT_EQ(t.shared->GetKeys()->GetByID(2), nullptr);
    EXPECT_EQ(t.fader->GetKeyByID(10), nullptr);
  }
}

// An invented fader module of 8 strips with 4 keys each; key 5 (the first key of strip 2) is
// mapped to key 3 of the reference unit.
const char* const kKeyCarrierFader8 = R"(<PART typeid="620" name="KeyFader8" class="1">
  <CONFIG strips="8"/>
  <FUNCTIONBLOCK ID="0" NAME="Strips">
    <KEY ID="1" type="1"/><KEY ID="2" type="1"/><KEY ID="3" type="1"/><KEY ID="4" type="1"/>
    <KEY ID="5" type="1" Flags="1" StripMapID="3"/><KEY ID="6" type="1"/><KEY ID="7" type="1"/><KEY ID="8" type="1"/>
    <KEY ID="9" type="1"/><KEY ID="10" type="1"/><KEY ID="11" type="1"/><KEY ID="12" type="1"/>
    <KEY ID="13" type="1"/><KEY ID="14" type="1"/><KEY ID="15" type="1"/><KEY ID="16" type="1"/>
    <KEY ID="17" type="1"/><KEY ID="18" type="1"/><KEY ID="19" type="1"/><KEY ID="20" type="1"/>
    <KEY ID="21" type="1"/><KEY ID="22" type="1"/><KEY ID="23" type="1"/><KEY ID="24" type="1"/>
    <KEY ID="25" type="1"/><KEY ID="26" type="1"/><KEY ID="27" type="1"/><KEY ID="28" type="1"/>
    <KEY ID="29" type="1"/><KEY ID="30" type="1"/><KEY ID="31" type="1"/><KEY ID="32" type="1"/>
  </FUNCTIONBLOCK>
</PART>)";
constexpr std::uint32_t kKeyCarrierFader8Part = 620;

// On the program's mixer: key 10 folds onto key 2 of the default unit, key 5 follows its
// "StripMapID" to key 3 instead of folding onto key 1; the module's own key 10 then answers
// for it. Each edit is undone and made again.
TEST(KeyCarrierUnit, EightStripsOfFourKeysFoldOrFollowTheirMapOnTheRealMixer) {
  QrbTest::MixerConsoleScope s(kKeyCarrierFader8);
  TVirtualMixer* mixer = s.Mixer(0);
  ASSERT_NE(mixer, nullptr);
  TIOUnit* fader = s.Add(11, kKeyCarrierFader8Part, 0);
  ASSERT_NE(fader, nullptr);
  ASSERT_EQ(fader->GetPartInfo()->GetMetaKeyCount(), 4u);
  ASSERT_EQ(fader->GetPartInfo()->GetStripCount(), 8u);
  ASSERT_TRUE(fader->SharesStripKeys());
  auto* shared = dynamic_cast<TIOUnit*>(fader->GetDefaultUnit(true));
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->HasReservedID());
  EXPECT_EQ(mixer->GetDefaultUnit(kKeyCarrierFader8Part, false), shared);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const std::uint32_t sharedKeys = shared->GetKeys()->Size();
    s.Undo()->BeginEdit();
    IKey* folded = fader->GetOrInsertKey(10, false);
    IKey* first = shared->GetOrInsertKey(1, false);
    IKey* third = shared->GetOrInsertKey(3, false);
    s.Undo()->EndEdit(L"Shared keys");
    ASSERT_TRUE(folded && first && third);
    EXPECT_TRUE(IsKeyOf(shared, folded));
    EXPECT_EQ(folded->AsMPO()->AsBO()->GetID(), 2u);
    EXPECT_EQ(fader->GetKeyByID(10), folded);
    EXPECT_EQ(fader->GetKeyByID(5), third) << "key 5 is mapped to key 3";
    EXPECT_EQ(fader->GetKeyByID(9), first) << "key 9 folds onto key 1";
    s.Undo()->BeginEdit();
    IKey* own = fader->InsertIndependentKey(10);
    s.Undo()->EndEdit(L"Own key 10");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(fader->GetKeyByID(10), own);
    EXPECT_TRUE(fader->IsIndependentKey(own));
    EXPECT_FALSE(fader->CanDeleteKey(own)) << "an empty own key of a sharing module stays";
    EXPECT_EQ(fader->GetKeyByID(6), folded);
    s.Undo()->Undo();
    EXPECT_EQ(fader->GetKeyCount(), 0u);
    ASSERT_NE(fader->GetKeyByID(10), nullptr);
    EXPECT_TRUE(IsKeyOf(shared, fader->GetKeyByID(10)));
    s.Undo()->Undo();
    EXPECT_EQ(shared->GetKeys()->Size(), sharedKeys);
    EXPECT_EQ(fader->GetKeyByID(5), nullptr);
  }
}

TEST(KeyCarrierUnit, AModuleFindsItsKeysStripByStripOnTheDefaultUnit) {
  SharedKeysScope t;
  ASSERT_NE(t.shared, nullptr);
  ASSERT_NE(t.fader, nullptr);
  ASSERT_TRUE(t.fader->SharesStripKeys());
  ASSERT_FALSE(t.shared->SharesStripKeys());
  // Four keys per strip: key 10 is the default unit's key 2, made there when missing.
  if (Bo_ns::IBlockObject* made = t.shared->GetKeys()->GetByID(2)) t.shared->GetKeys()->DeleteObject(made);
  IKey* key = t.fader->GetOrInsertKey(10, false);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(IsKeyOf(t.shared, key));
  EXPECT_EQ(key->AsMPO()->AsBO()->GetID(), 2u);
  EXPECT_EQ(t.fader->GetKeyByID(10), key);
  EXPECT_EQ(t.fader->GetKeyByID(6), key);
  EXPECT_EQ(t.shared->GetKeyByID(10), key);
  EXPECT_FALSE(t.fader->IsIndependentKey(key));
  EXPECT_EQ(t.fader->GetKeyCount(), 0u);
  EXPECT_FALSE(t.fader->HasIndependentKeys());
}

TEST(KeyCarrierUnit, AnIndependentKeyIsTheModulesOwnCopyAndCannotBeDeletedAsAnEmptyKey) {
  SharedKeysScope t;
  ASSERT_NE(t.fader, nullptr);
  auto* source = dynamic_cast<TKey*>(t.fader->GetKeyByID(10));
  ASSERT_NE(source, nullptr);
  source->SetPropertyText(L"Label", L"Cue");
  auto* own = dynamic_cast<TKey*>(t.fader->InsertIndependentKey(10));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, source);
  EXPECT_EQ(own->GetID(), 10u);
  EXPECT_EQ(own->GetPropertyValueText(L"Label", 0, L""), L"Cue");
  EXPECT_EQ(t.fader->GetKeyByID(10), own);
  EXPECT_EQ(t.fader->GetKeyByID(6), source);
  EXPECT_TRUE(t.fader->IsIndependentKey(own));
  EXPECT_TRUE(t.fader->HasIndependentKeys());
  EXPECT_FALSE(t.fader->CanDeleteKey(own));
  EXPECT_EQ(t.fader->InsertIndependentKey(10), nullptr) << "key 10 is already the module's own";
  EXPECT_EQ(t.shared->InsertIndependentKey(3), nullptr) << "a default unit shares nothing";
  EXPECT_FALSE(t.shared->DeleteIndependentKey(2));
  ASSERT_TRUE(t.fader->DeleteIndependentKey(10));
  EXPECT_EQ(t.fader->GetKeyByID(10), source);
  EXPECT_FALSE(t.fader->DeleteIndependentKey(10));
}

// An empty shared key may go, through the module, from the default unit; a configured one not.
TEST(KeyCarrierUnit, OnlyAnEmptyKeyIsDeletedAndWithoutMixerNothingIs) {
  SharedKeysScope t;
  ASSERT_NE(t.fader, nullptr);
  IKey* configured = t.fader->GetKeyByID(1);
  ASSERT_NE(configured, nullptr);
  ASSERT_FALSE(configured->HasFunctionClass(L"NoFct"));
  EXPECT_FALSE(t.fader->CanDeleteKey(configured));
  IKey* empty = t.shared->GetOrInsertKey(40, false);
  ASSERT_NE(empty, nullptr);
  ASSERT_TRUE(empty->HasFunctionClass(L"NoFct"));
  EXPECT_TRUE(t.shared->CanDeleteKey(empty));
  IKey* kept = empty;
  // A second module of the part keeps the mixer's default unit while this one is outside it.
  auto* other = dynamic_cast<TIOUnit*>(t.device->GetIOUnit(22));
  ASSERT_NE(other, nullptr);
  other->SetMixer(0);
  t.fader->SetMixer(255);
  ASSERT_EQ(other->GetDefaultUnit(false), t.shared);
  EXPECT_FALSE(t.fader->DeleteKey(kept));
  EXPECT_EQ(t.fader->GetKeyByID(1), nullptr);
  EXPECT_EQ(t.fader->InsertIndependentKey(5), nullptr);
  t.fader->SetMixer(0);
  EXPECT_TRUE(t.shared->DeleteKey(kept));
  EXPECT_EQ(kept, nullptr);
}

TEST(KeyCarrierUnit, KeyTextsNameTheUnitAndTheKeyNumber) {
  SharedKeysScope t;
  ASSERT_NE(t.fader, nullptr);
  t.fader->AsMPO()->AsEO()->SetLabel(L"Left");
  IKey* key = t.fader->GetKeyByID(3);
  ASSERT_NE(key, nullptr);
  auto* own = dynamic_cast<TKey*>(t.fader->InsertIndependentKey(7));
  ASSERT_NE(own, nullptr);
  // One mixer: no mixer part before the unit.
  EXPECT_EQ(t.fader->GetKeyIDStr(own, false), L"Left.Key 7");
  EXPECT_EQ(t.fader->GetKeyIDStr(nullptr, false), L"");
  EXPECT_EQ(t.fader->GetPanelType(), QrbTest::kSampleFader4);
}

// Whether a key is a carrier's own is answered without the carrier's key list: a key's table
// refresh asks it under the key's property lock, which comes after that list's lock. The answers
// stay those of the list: the module's own key, the default unit's key it shares, and neither.
TEST(KeyCarrierUnit, AKeysOwnerIsKnownWhileAnotherThreadHoldsTheKeyLists) {
  SharedKeysScope t;
  ASSERT_NE(t.fader, nullptr);
  ASSERT_NE(t.shared, nullptr);
  auto* own = dynamic_cast<TKey*>(t.fader->InsertIndependentKey(10));
  auto* shared = dynamic_cast<TKey*>(t.fader->GetKeyByID(6));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(shared, nullptr);
  ASSERT_TRUE(IsKeyOf(t.fader, own));
  ASSERT_TRUE(IsKeyOf(t.shared, shared));
  struct Case {
    const char* what;
    TIOUnit* unit;
    IKey* key;
    bool independent;
  };
  const Case cases[] = {
      {"the module's own key", t.fader, own, true},
      {"the shared key, asked of the module", t.fader, shared, false},
      {"the shared key, asked of the default unit", t.shared, shared, true},
      {"the module's key, asked of the default unit", t.shared, own, false},
      {"no key", t.fader, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.unit->IsIndependentKey(c.key), c.independent);
  }
  // The module's own key refreshes its table; the default unit's key answers through the module
  // that names that unit as its default.
  for (Bo_ns::IBOBaseVector* list : {t.fader->GetKeys(), t.shared->GetKeys()}) {
    std::uint32_t ownIndep = 0, sharedIndep = 1;
    EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(list->GetSyncObject(), [&] {
      own->RefreshCachedValues();
      ownIndep = own->GetPropertyUInt32(L"IsIndep");
      sharedIndep = shared->GetPropertyUInt32(L"IsIndep");
    }));
    EXPECT_EQ(ownIndep, 1u);
    EXPECT_EQ(sharedIndep, 0u);
  }
  // A key made again by an undo is the module's own again.
  Bo_ns::TUndoManager* undo = t.s.Project()->GetUndoManager();
  undo->BeginEdit();
  ASSERT_TRUE(t.fader->DeleteIndependentKey(10));
  undo->EndEdit(L"Shared key 10");
  EXPECT_EQ(t.fader->GetKeyByID(10), shared);
  undo->Undo();
  auto* again = dynamic_cast<TKey*>(t.fader->GetKeyByID(10));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, shared);
  EXPECT_TRUE(t.fader->IsIndependentKey(again));
  EXPECT_EQ(again->GetPropertyUInt32(L"IsIndep"), 1u);
}

}  // namespace
