// A mixer's user restrictions on a real network device of the sample database: the masks that
// setting and clearing a group leaves, the undo entry, the test for any feature and the two
// special features kept by the mixer snapshots and the first channel setup type.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kFeatures = 30;
constexpr std::uint32_t kSaveMX = 0x10000;
constexpr std::uint32_t kSaveCh = 0x10001;

struct RestrictionsScope {
  RestrictionsScope() : device(s.AddSampleDevice(L"Hall")) {
    mixer = device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
    // The device's own mixer is made with the defaults of an inserted one.
    if (!mixer) return;
    const unsigned short none = 0;
    mixer->GetUserRestrictions()->Resize(kFeatures, &none);
  }
  void SetLimit(const wchar_t* name, std::int32_t value) {
    IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
    item->AsPM()->SetPropertyText(L"Label", name);
    item->AsPM()->SetPropertyInt32(L"Value", value);
  }
  unsigned short& Mask(std::uint32_t feature) { return (*mixer->GetUserRestrictions())[feature]; }
  static Bo_ns::IItemIDBits* AuthGroupOf(Bo_ns::IBlockObject* block) {
    auto* object = dynamic_cast<IMPObject*>(block);
    return dynamic_cast<Bo_ns::IItemIDBits*>(object->AsPM()->GetPropertyObject(L"AuthGroup", false));
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TVirtualMixer* mixer = nullptr;
};

}  // namespace

TEST(MixerRestrictions, SettingAndClearingAGroupLeavesTheseMasks) {
  struct Case {
    std::uint32_t feature;
    unsigned short before;
    std::int32_t group;
    bool on;
    std::uint32_t answer;
    unsigned short after;
    bool undoEntry;
  };
  const Case cases[] = {
      // A named group replaces anyone.
      {3, 0x8000, 2, true, 1, 0x0004, true},
      // Anyone replaces the named groups.
      {4, 0x0006, 15, true, 1, 0x8000, true},
      // Switching off touches no other bit.
      {5, 0x8004, 2, false, 1, 0x8000, true},
      // A 16-bit mask has no bit 20, and 20 is neither a named group nor anyone.
      {6, 0x0003, 20, true, 1, 0x0003, true},
      {40, 0x0000, 2, true, 0, 0x0000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feature);
    RestrictionsScope r;
    ASSERT_NE(r.mixer, nullptr);
    if (c.feature < kFeatures) r.Mask(c.feature) = c.before;
    Bo_ns::TUndoManager* undo = r.s.Project()->GetUndoManager();
    undo->BeginEdit();
    std::int32_t group = c.group;
    EXPECT_EQ(r.mixer->SetRestriction(c.feature, group, c.on), c.answer);
    const std::int32_t saved = undo->GetSavedObjectCount(false);
    Bo_ns::TUndoStep* step = nullptr;
    undo->EndEdit(L"Restriction");
    step = undo->GetLastUndoStep();
    EXPECT_EQ(saved != 0, c.undoEntry);
    if (c.feature < kFeatures) {
      EXPECT_EQ(r.Mask(c.feature), c.after);
    }
    if (!c.undoEntry || !step || step->records.empty()) continue;
    const std::wstring label = step->records.front()->label;
    EXPECT_EQ(label.rfind(L"Set Restriction", 0), 0u) << Platform::ToUtf8(label);
    EXPECT_NE(label.find(L".'FeatureID_" + std::to_wstring(c.feature)), std::wstring::npos)
        << Platform::ToUtf8(label);
    EXPECT_NE(label.find(c.on ? L"='1'" : L"='0'"), std::wstring::npos) << Platform::ToUtf8(label);
    undo->Undo();
    EXPECT_EQ(r.Mask(c.feature), c.before);
  }
}

TEST(MixerRestrictions, AnyFeatureAsksEveryMaskAndAnUnknownGroupIsNeverEntered) {
  RestrictionsScope r;
  ASSERT_NE(r.mixer, nullptr);
  std::int32_t three = 3;
  EXPECT_FALSE(r.mixer->IsRestricted(0xFFFF, three));
  ASSERT_EQ(r.mixer->SetRestriction(17, three, true), 1u);
  EXPECT_TRUE(r.mixer->IsRestricted(0xFFFF, three));
  EXPECT_TRUE(r.mixer->IsRestricted(17, three));
  EXPECT_FALSE(r.mixer->IsRestricted(16, three));
  std::int32_t anyone = 15;
  EXPECT_FALSE(r.mixer->IsRestricted(17, anyone));
  // Past the table, and a group the administration does not have.
  EXPECT_FALSE(r.mixer->IsRestricted(kFeatures, three));
  std::int32_t twenty = 20;
  EXPECT_FALSE(r.mixer->IsRestricted(0xFFFF, twenty));
}

TEST(MixerRestrictions, SavingSnapshotsGoesToEverySnapshotAndIsAskedOfSnapshotOne) {
  RestrictionsScope r;
  ASSERT_NE(r.mixer, nullptr);
  r.SetLimit(L"UserRestrictionFeature.urcSaveMX", static_cast<std::int32_t>(kSaveMX));
  r.SetLimit(L"UserRestrictionFeature.urcSaveCh", static_cast<std::int32_t>(kSaveCh));
  TMPObjectVec* snapshots = r.device->GetMixerSnapshots();
  snapshots->Clear();
  for (std::uint32_t id : {1u, 2u}) {
    IMPObject* snapshot = snapshots->InsertNewObject(-1);
    ASSERT_NE(snapshot, nullptr);
    snapshot->AsBO()->SetID(id, 0);
  }
  std::int32_t three = 3;
  const std::uint32_t bit = 3;
  std::vector<unsigned short> masks;
  for (std::uint32_t f = 0; f < kFeatures; ++f) masks.push_back(r.Mask(f));
  EXPECT_EQ(r.mixer->SetRestriction(kSaveMX, three, true), 1u);
  for (std::uint32_t i = 0; i < 2; ++i)
    EXPECT_TRUE(RestrictionsScope::AuthGroupOf(snapshots->GetByIndex(i))->TestBit(&bit)) << i;
  EXPECT_TRUE(r.mixer->IsRestricted(kSaveMX, three));
  // Snapshot 1 alone answers, and setting what is set changes nothing.
  RestrictionsScope::AuthGroupOf(snapshots->GetByID(1)->AsBO())->ClearBit(&bit);
  EXPECT_FALSE(r.mixer->IsRestricted(kSaveMX, three));
  EXPECT_EQ(r.mixer->SetRestriction(kSaveMX, three, true), 1u);
  EXPECT_EQ(r.mixer->SetRestriction(kSaveMX, three, true), 0u);
  // The table is not touched by the special features.
  for (std::uint32_t f = 0; f < kFeatures; ++f) EXPECT_EQ(r.Mask(f), masks[f]) << f;

  // Saving channel setups: the channel setup type with ID 1.
  IGlobalData* global = r.s.Project()->GetGlobalData();
  Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
  auto* type = types ? dynamic_cast<IMPObject*>(types->GetByID(1)) : nullptr;
  if (!type || !RestrictionsScope::AuthGroupOf(type->AsBO())) {
    EXPECT_EQ(r.mixer->SetRestriction(kSaveCh, three, true), 0u);
    return;
  }
  EXPECT_EQ(r.mixer->SetRestriction(kSaveCh, three, true), 1u);
  EXPECT_TRUE(r.mixer->IsRestricted(kSaveCh, three));
  EXPECT_EQ(r.mixer->SetRestriction(kSaveCh, three, false), 1u);
  EXPECT_FALSE(r.mixer->IsRestricted(kSaveCh, three));
}

TEST(MixerRestrictions, AFeaturePastTheTablesEndIsNeverEnteredWhateverTheSnapshotsHold) {
  // Snapshot 1 and the first channel setup type both hold group 3, so that a feature taken for
  // a special one would answer true.
  for (bool specialsDefined : {false, true}) {
    SCOPED_TRACE(specialsDefined);
    RestrictionsScope r;
    ASSERT_NE(r.mixer, nullptr);
    if (specialsDefined) {
      r.SetLimit(L"UserRestrictionFeature.urcSaveMX", static_cast<std::int32_t>(kSaveMX));
      r.SetLimit(L"UserRestrictionFeature.urcSaveCh", static_cast<std::int32_t>(kSaveCh));
    }
    r.mixer->GetUserRestrictions()->Clear();
    TMPObjectVec* snapshots = r.device->GetMixerSnapshots();
    snapshots->Clear();
    IMPObject* snapshot = snapshots->InsertNewObject(-1);
    ASSERT_NE(snapshot, nullptr);
    snapshot->AsBO()->SetID(1, 0);
    const std::uint32_t bit = 3;
    RestrictionsScope::AuthGroupOf(snapshot->AsBO())->SetBit(&bit);
    IGlobalData* global = r.s.Project()->GetGlobalData();
    Bo_ns::IBOBaseVector* types = global ? global->GetSnapshotTypes() : nullptr;
    auto* type = types ? dynamic_cast<IMPObject*>(types->GetByID(1)) : nullptr;
    if (type && RestrictionsScope::AuthGroupOf(type->AsBO()))
      RestrictionsScope::AuthGroupOf(type->AsBO())->SetBit(&bit);
    std::int32_t three = 3;
    for (std::uint32_t feature : {0u, 1u, 17u, 0xFFFEu}) {
      SCOPED_TRACE(feature);
      EXPECT_FALSE(r.mixer->IsRestricted(feature, three));
    }
    // Any feature asks the table alone, which is empty.
    EXPECT_FALSE(r.mixer->IsRestricted(0xFFFF, three));
    // The special features answer only when the device names them.
    EXPECT_EQ(r.mixer->IsRestricted(kSaveMX, three), specialsDefined);
  }
}
