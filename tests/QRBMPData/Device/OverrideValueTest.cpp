// Limit overrides of a device and devices of other makers, on the real classes of a project.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BigBinaryFilter.h"
#include "QRBData/XMLFilter.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/BlockFormats.h"
#include "support/DeviceFakes.h"
#include "support/LockHeldElsewhere.h"
#include "support/ProjectFakes.h"
#include "support/SampleNetDevice.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

struct OverrideScope {
  OverrideScope() {
    RegisterMPTypes();
    RegisterMPMessages();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  ~OverrideScope() { UnregisterMPTypes(); }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

TBaseDevice* AddOfKind(TMPObjectVec* vector, std::uint32_t id) {
  auto* device = dynamic_cast<TBaseDevice*>(vector->InsertNewObject(-1));
  if (!device) return nullptr;
  // The ID comes before InitAfterInsert, which may build on it.
  device->SetID(id, 0);
  device->InitAfterInsert();
  return device;
}

// Adds an override to the device's list and fills it through its properties. The tests get the
// item back so that they can rename it or change its value later.
IMPObject* AddOverride(TBaseDevice* device, const wchar_t* label, std::int32_t value) {
  IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
  if (!item) return nullptr;
  // Setting the label also gives the item its ID, which is computed from the name. The caller does
  // not set an ID itself.
  item->AsPM()->SetPropertyText(L"Label", label);
  item->AsPM()->SetPropertyInt32(L"Value", value);
  return item;
}

}  // namespace

// The look-up rests on this number, so it must not change for a given name. Upper and lower case
// of one name both give 0xA632A9B2, and the empty name gives 0.
TEST(OverrideValue, TheIDIsTheCRCOfTheUpperCasedNameInUTF16) {
  struct Row {
    const wchar_t* name;
    std::uint32_t id;
  };
  const Row rows[] = {
      {L"RESOURCE.MAX_MUTE_LOGICS", 0xA632A9B2},
      {L"resource.max_mute_logics", 0xA632A9B2},
      {L"Resource.Max_Fader_Chs", 0xDEFA4786},
      {L"", 0},
  };
  for (const Row& row : rows) EXPECT_EQ(OverrideValueID(row.name), row.id) << row.id;
}

TEST(OverrideValue, TheDeviceAnswersTheOverrideAndBaseValueTheDatabasesValue) {
  OverrideScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = AddOfKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(device, nullptr);
  // Asked while the device has no overrides, so this is the base value that later checks compare
  // with. The -5 is the default handed in for a name without a value.
  const std::int32_t before = device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0);
  // The label is in lower case and the question below in upper case: both lead to the same ID, so
  // the override is found.
  IMPObject* item = AddOverride(device, L"resource.max_mute_logics", 17);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->AsBO()->GetID(), 0xA632A9B2u);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0), 17);
  // Asked for the base value the device passes its override by.
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, MPO_CONST_NO_OVERRIDE),
            before);

  // The base value is the constants' own, whatever "Value" is.
  EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"BaseValue"), before);
  // A value far outside a sensible limit is kept as it is, and the base value does not move with
  // it.
  item->AsPM()->SetPropertyInt32(L"Value", -2000000000);
  EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"Value"), -2000000000);
  EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"BaseValue"), before);
  // No source of this project defines this name: the base value says so.
  IMPObject* unknown = AddOverride(device, L"RESOURCE.NOWHERE_DEFINED", 1);
  ASSERT_NE(unknown, nullptr);
  // The marker is five below the largest signed 32-bit number. The override's own value, 1, is not
  // used as a substitute.
  EXPECT_EQ(unknown->AsPM()->GetPropertyInt32(L"BaseValue"), 2147483642);

  // A rename moves the look-up to the new name at once.
  item->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_FADER_CHS");
  EXPECT_EQ(item->AsBO()->GetID(), 0xDEFA4786u);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_FADER_CHS", nullptr, -5, 0), -2000000000);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0), before);

  // A name another override of the device already has is refused: label and ID stay.
  IMPObject* second = AddOverride(device, L"RESOURCE.MAX_MUTE_LOGICS", 3);
  ASSERT_NE(second, nullptr);
  // The spelling differs from the first override's only in case. Both give the same ID, so it
  // counts as the same name.
  second->AsPM()->SetPropertyText(L"Label", L"resource.max_fader_chs");
  // The setter reports nothing here, so a caller has to read the label back to learn that the
  // rename was refused.
  EXPECT_EQ(second->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"RESOURCE.MAX_MUTE_LOGICS");
  EXPECT_EQ(second->AsBO()->GetID(), 0xA632A9B2u);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_FADER_CHS", nullptr, -5, 0), -2000000000);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0), 3);
}

TEST(OverrideValue, AnOverrideWrittenAndReadKeepsItsNameValueAndID) {
  OverrideScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* written = AddOfKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(written, nullptr);
  // Mixed case on purpose: the spelling must come back exactly as entered, while the ID is that of
  // the upper-cased name.
  ASSERT_NE(AddOverride(written, L"Resource.Max_Fader_Chs", -7), nullptr);
  Platform::MemoryStream stream;
  TBlockFilterVersion out{};
  TBigBinaryFilter(&stream, 0, &out).Write(L"QX9", written);
  stream.SetPosition(0);
  // The target is a second device without overrides, so the single entry found below can only come
  // from the stream.
  TBaseDevice* read = AddOfKind(sample.project.GetNetDevices(), 65);
  ASSERT_NE(read, nullptr);
  TBlockFilterVersion in{};
  TBigBinaryFilter(&stream, 0, &in).Read(L"QX9", read);
  ASSERT_EQ(read->GetOverrideValues()->Size(), 1u);
  auto* item = dynamic_cast<IMPObject*>(read->GetOverrideValues()->GetByIndex(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Resource.Max_Fader_Chs");
  EXPECT_EQ(item->AsBO()->GetID(), 0xDEFA4786u);
  // No step between the read and this question: the look-up has to know the overrides that a read
  // brings in.
  EXPECT_EQ(read->GetConst(L"RESOURCE.MAX_FADER_CHS", nullptr, 0, 0), -7);
}

// A list shows and sets an override's name: the name is the "Label" the device looks the limit
// up by, a name another override has is refused, and an empty one reads as the default name.
TEST(OverrideValue, TheNameIsTheLabelAndSettingItMovesTheLookUp) {
  OverrideScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = AddOfKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(device, nullptr);
  // An empty label is accepted, and the item is shown under the default name until it gets one of
  // its own.
  IMPObject* item = AddOverride(device, L"", 9);
  IMPObject* other = AddOverride(device, L"RESOURCE.MAX_MUTE_LOGICS", 3);
  ASSERT_TRUE(item && other);
  EXPECT_EQ(item->AsEO()->GetName(), L"(Override Value)");
  // True means that the name was changed. Label, ID and look-up have all followed by the time the
  // call returns.
  EXPECT_TRUE(item->AsEO()->SetLabel(L"Resource.Max_Fader_Chs"));
  EXPECT_EQ(item->AsEO()->GetName(), L"Resource.Max_Fader_Chs");
  EXPECT_EQ(item->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Resource.Max_Fader_Chs");
  EXPECT_EQ(item->AsBO()->GetID(), 0xDEFA4786u);
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_FADER_CHS", nullptr, -5, 0), 9);
  // False covers two cases, an unchanged name and one already taken, and leaves the override as it
  // was in both.
  EXPECT_FALSE(item->AsEO()->SetLabel(L"Resource.Max_Fader_Chs")) << "the same name";
  EXPECT_FALSE(item->AsEO()->SetLabel(L"resource.max_mute_logics")) << "another override's name";
  EXPECT_EQ(item->AsEO()->GetName(), L"Resource.Max_Fader_Chs");
  EXPECT_EQ(device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0), 3);
}

// After every kind of change the device's indexed look-up answers what a search of the vector
// from its start answers.
TEST(OverrideValue, TheIndexedLookUpFollowsEveryChangeOfTheOverrides) {
  OverrideScope scope;
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = AddOfKind(sample.project.GetNetDevices(), 64);
  ASSERT_NE(device, nullptr);
  TMPObjectVec* vector = device->GetOverrideValues();
  // Builds RESOURCE.LIMIT_0, RESOURCE.LIMIT_1 and so on, names that have no value besides the
  // overrides made here.
  auto name = [](int i) { return L"RESOURCE.LIMIT_" + std::to_wstring(i); };
  // Compares both ways of looking up for the names 0 to 11. Some of them have no override at each
  // step, so misses are compared too. No override here has the value -5, so a hit cannot pass for
  // a miss.
  auto expectAsTheVectorSays = [&](const char* step) {
    for (int i = 0; i < 12; ++i) {
      auto* item = dynamic_cast<IMPObject*>(
          static_cast<IBOBaseVector*>(vector)->GetByID(OverrideValueID(name(i))));
      const std::int32_t expected = item ? item->AsPM()->GetPropertyInt32(L"Value") : -5;
      EXPECT_EQ(device->GetConst(name(i).c_str(), nullptr, -5, 0), expected) << step << " " << i;
    }
  };
  // The values run from 100 to 107, a different one for each name, so an answer taken from the
  // wrong entry shows.
  for (int i = 0; i < 8; ++i) ASSERT_NE(AddOverride(device, name(i).c_str(), 100 + i), nullptr);
  expectAsTheVectorSays("inserted");
  vector->DeleteObject(vector->GetByIndex(2));
  expectAsTheVectorSays("removed");
  // A move changes positions but neither names nor values, so an index that remembers positions
  // would now point to the wrong items.
  ASSERT_TRUE(vector->Move(0, 5, 1));
  expectAsTheVectorSays("moved");
  dynamic_cast<IMPObject*>(vector->GetByIndex(0))->AsPM()->SetPropertyText(L"Label", name(10));
  expectAsTheVectorSays("renamed");
  // The name of the removed override returns with 7 instead of its earlier 102, which would expose
  // an entry left over from before the removal.
  ASSERT_NE(AddOverride(device, name(2).c_str(), 7), nullptr);
  expectAsTheVectorSays("inserted again");

  Platform::MemoryStream stream;
  TBlockFilterVersion out{};
  TBigBinaryFilter(&stream, 0, &out).Write(L"QX9", device);
  // Makes the list differ from the stored one, so that the read has to replace entries the index
  // already knows.
  vector->DeleteObject(vector->GetByIndex(1));
  ASSERT_NE(AddOverride(device, name(11).c_str(), 11), nullptr);
  expectAsTheVectorSays("changed before the read");
  stream.SetPosition(0);
  TBlockFilterVersion in{};
  TBigBinaryFilter(&stream, 0, &in).Read(L"QX9", device);
  // Eight were inserted, one removed and one added before the write. The read replaces the list;
  // adding to it would give 16.
  EXPECT_EQ(vector->Size(), 8u);
  expectAsTheVectorSays("read back");
}

TEST(ThirdPartyDevice, IsNamedByItsNumberAndKeepsNameProjectAndCounterThroughAWrite) {
  OverrideScope scope;
  QrbTest::TestDeviceProject sample;
  // Set before the device is made, which takes the ID over from its project.
  sample.project.SetPropertyText(L"ProjectID", L"H3AB");
  TBaseDevice* device = AddOfKind(sample.project.GetThirdPartyDevices(), 64);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(*device->IQRBClass::GetClassInfo()->GetClassID(), CLSID_TThirdPartyDevice);
  EXPECT_EQ(device->GetName(), L"Dummy_1");
  EXPECT_EQ(device->GetDescription(0), L"Dummy_1");
  EXPECT_EQ(device->GetPropertyText(L"ProjectID", nullptr, L""), L"H3AB");
  EXPECT_EQ(device->GetTreeFlag(), 1);
  EXPECT_EQ(device->GetTreeChildCount(), 0u);
  // A name of its own in place of the numbered one; the description follows the name, as the
  // checks after the read show.
  device->SetPropertyText(L"Name", L"Router");
  device->SetPropertyUInt8(L"ForceLoadCounter", 9);

  Platform::MemoryStream stream;
  TBlockFilterVersion out{};
  TBigBinaryFilter(&stream, 0, &out).Write(L"QX9", device);
  stream.SetPosition(0);
  TBaseDevice* read = AddOfKind(sample.project.GetThirdPartyDevices(), 65);
  ASSERT_NE(read, nullptr);
  // The new device starts with its own numbered name, so the name found after the read must come
  // from the stream.
  EXPECT_EQ(read->GetName(), L"Dummy_2");
  TBlockFilterVersion in{};
  TBigBinaryFilter(&stream, 0, &in).Read(L"QX9", read);
  EXPECT_EQ(read->GetName(), L"Router");
  EXPECT_EQ(read->GetDescription(0), L"Router");
  EXPECT_EQ(read->GetPropertyText(L"ProjectID", nullptr, L""), L"H3AB");
  EXPECT_EQ(read->GetPropertyUInt8(L"ForceLoadCounter", false), 9);
}

// On the sample's real network device, whose base values come from its core unit: a stream of
// the overrides asks no base value, so it waits for no unit list (a unit being made holds that
// list while it asks the overrides), and the base value still answers afterwards.
TEST(OverrideValue, TheOverridesStreamWithoutTheUnitListAndKeepTheirValues) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  // Asked past the overrides, this is the value the core unit supplies.
  const std::int32_t base =
      device->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, MPO_CONST_NO_OVERRIDE);
  IMPObject* item = AddOverride(device, L"Resource.Max_Mute_Logics", 23);
  ASSERT_NE(item, nullptr);
  // A name no source defines: its -4 differs from the default -5, so the check after the read can
  // tell the stored value from a miss.
  ASSERT_NE(AddOverride(device, L"RESOURCE.NOWHERE_DEFINED", -4), nullptr);
  EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"BaseValue"), base);

  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    Platform::MemoryStream stream;
    // Preset to an error code, so that a write which never ran fails the check below. Results
    // under BF_FIRST_ERROR count as success.
    std::int16_t written = BF_FIRST_ERROR;
    // The write has to finish while the unit list's lock is held elsewhere. If storing an override
    // asked for its base value, it would wait for that lock.
    EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(device->GetIOUnits()->GetSyncObject(), [&] {
      written = QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)
                    ->Write(L"Overrides", device->GetOverrideValues());
    }));
    ASSERT_LT(written, BF_FIRST_ERROR);
    EXPECT_EQ(item->AsPM()->GetPropertyInt32(L"BaseValue"), base);

    // Each format reads into a device of its own, so the count of 2 holds only what this pass has
    // read. The format number keeps the device names apart.
    TNetDevice* other = s.AddSampleDevice(L"Foyer " + std::to_wstring(static_cast<int>(format)));
    ASSERT_NE(other, nullptr);
    Platform::MemoryStream input(stream.Bytes());
    ASSERT_LT(QrbTest::MakeBlockFilter(format, &input, BF_MODE_NO_FILE_HEADER)
                  ->Read(L"Overrides", other->GetOverrideValues()),
              BF_FIRST_ERROR);
    ASSERT_EQ(other->GetOverrideValues()->Size(), 2u);
    auto* read = dynamic_cast<IMPObject*>(other->GetOverrideValues()->GetByIndex(0));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Resource.Max_Mute_Logics");
    EXPECT_EQ(other->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -5, 0), 23);
    EXPECT_EQ(other->GetConst(L"RESOURCE.NOWHERE_DEFINED", nullptr, -5, 0), -4);
    // The base value is worked out on the device that did the reading. It equals the first
    // device's because both are made from the same sample.
    EXPECT_EQ(read->AsPM()->GetPropertyInt32(L"BaseValue"), base);
  }
}
