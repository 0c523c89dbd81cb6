// The key carrier of a real fader module of the sample in a mixer whose default unit of the
// module's type holds the keys the strips share (a stand-in mixer answers the default unit).
#include <gtest/gtest.h>

#include <cstdint>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/Key.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "support/DefaultUnitMixer.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

struct SharedKeysScope {
  SharedKeysScope() {
    device = s.AddSampleDevice(L"Hall");
    QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
    shared = QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4);
    fader = dynamic_cast<TIOUnit*>(device->GetIOUnit(21));
    if (fader) fader->SetMixer(0);
  }
  ~SharedKeysScope() { device->GetVirtualMixers()->Clear(); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = nullptr;
  TIOUnit* shared = nullptr;
  TIOUnit* fader = nullptr;
};

bool IsKeyOf(TIOUnit* unit, IKey* key) {
  return key && unit->GetKeys()->GetIndexOf(const_cast<IMPObject*>(key->AsMPO())->AsBO()) >= 0;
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
  source->SetPropertyText(L"KeyLabel0", L"Cue");
  auto* own = dynamic_cast<TKey*>(t.fader->InsertIndependentKey(10));
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, source);
  EXPECT_EQ(own->GetID(), 10u);
  EXPECT_EQ(own->GetPropertyValueText(L"KeyLabel0", 0, L""), L"Cue");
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
  t.fader->SetMixer(255);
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

}  // namespace
