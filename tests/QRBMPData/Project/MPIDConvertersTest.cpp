/*
 * Checks how values from older project files are brought to their present form. A converter is
 * asked for two things, how many bytes a value takes in the file and what it becomes, and both
 * depend on the data version held by the filter, the direction and the object that owns the value.
 * Tables of cases run against fake filters and owners, with no real file involved. Raster
 * positions differ: they pass through reading unchanged and are scaled later by a separate upgrade
 * step on the property.
 */
#include <gtest/gtest.h>

#include "QRBData/BlockFilter.h"
#include "QRBData/DataUpgradeInfo.h"
#include "QRBData/PropertyDescription.h"
#include "support/FilterFakes.h"
#include "support/ModelFakes.h"
#include "QRBMPData/Project/MPIDConverters.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "support/PropertyTestModel.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using namespace QrbTest;

namespace {

// A reading filter whose data came from a file of the given version.
struct TReadFilter {
  explicit TReadFilter(std::uint32_t version, std::int32_t direction = BF_DIR_READ)
      : filter(direction) {
    // The version sits in the filter, where converters look it up. It is packed by bytes:
    // 0x07620000 is 7.98, as 0x62 is 98.
    filter.GetVersions()->fileVersionRead = version;
  }
  QrbTest::RecordingFilter filter;
};

// The order of the members matters: the framework comes first, and device precedes the objects
// that take its address. Destruction runs in reverse, so children go before their device.
struct TConverterScope {
  QrbTest::TFrameworkScope framework;
  // ID 65 is 0x41, the byte expected at the top of a pot ID that takes over its owner's device.
  TFakeDevice device{nullptr, 65};
  TFakeKey key{&device, 1};
  TFakeKey faderKey{&device, 2};
  TFakeTFTControl control{&device, 3};
  TMPObject plain{&device, 4, 0, 0};
  TFakeTalkback talkback{nullptr, 5};
  TConverterScope() { faderKey.carrierKind = KEYCARRIER_KIND_FADER; }
};

// stored is the raw value from the file, size the expected width in bytes and value the expected
// result after conversion.
struct TConvertCase {
  const char* name;
  IItemIDConverter* converter;
  std::uint32_t version;
  int owner;  // 0 none, 1 key, 2 key on a fader, 3 TFT control, 4 plain model object, 5 talkback
  std::uint32_t stored;
  std::uint32_t size;
  std::uint32_t value;
};

// The pointers refer to members of s and are valid only as long as it is. Kind 0 gives null, so
// converters are also called without an owner.
IQRBClass* Owner(TConverterScope& s, int which) {
  switch (which) {
    case 1: return &s.key;
    case 2: return &s.faderKey;
    case 3: return &s.control;
    case 4: return &s.plain;
    case 5: return &s.talkback;
    default: return nullptr;
  }
}

TEST(DataConverters, WidthAndValueByDataVersionAndOwner) {
  // The pot rows show the rule on the top byte: 0xFF becomes 0, 0 becomes the owner's device 0x41,
  // and 5 is kept. Version 0 means that no header was read and is treated as current data, so a
  // timer of 5 keeps its value and takes 1 byte, where 7.98 data gives 4 in both places. A width
  // of 0 means the field is absent from the file.
  const TConvertCase cases[] = {
      {"timer of a key in 7.98 data", &V8_0_0_TimerToByte, 0x07620000, 1, 5, 4, 4},
      {"timer of a key in 8.0 data", &V8_0_0_TimerToByte, 0x08000000, 1, 5, 1, 5},
      {"no header read is never old", &V8_0_0_TimerToByte, 0, 1, 5, 1, 5},
      {"bit 0x40 of the version is ignored", &V8_0_0_TimerToByte, 0x07630040, 1, 5, 1, 5},
      {"dsp device 0 becomes all", &V8_0_0_DSPDeviceNr, 0x07000000, 1, 0, 4, 255},
      {"dsp device 1 becomes 0", &V8_0_0_DSPDeviceNr, 0x07000000, 1, 1, 4, 0},
      {"dsp device 4 becomes 3", &V8_0_0_DSPDeviceNr, 0x07000000, 4, 4, 1, 3},
      {"pot of device 0xFF", &V8_0_0_ConvertPotID, 0x07000000, 4, 0xFF000012, 4, 0x00000012},
      {"pot of device 0 takes the owner's", &V8_0_0_ConvertPotID, 0x07000000, 4, 0x00000012, 4,
       0x41000012},
      {"pot of device 5 stays", &V8_0_0_ConvertPotID, 0x07000000, 4, 0x05000012, 4, 0x05000012},
      {"pot of a TFT control is 2 bytes", &V8_0_0_ConvertPotID, 0x07000000, 3, 0, 2, 0},
      {"key function in 8.0 data", &V8_0_0_KeyFunctions, 0x08000000, 4, 0x821E, 2, 0x821F},
      {"key function in 9.0 data", &V8_0_0_KeyFunctions, 0x09000000, 4, 0x821E, 2, 0x821E},
      {"key function renumbered in 7.x", &V8_0_0_KeyFunctions, 0x07000000, 4, 0x9700, 2, 0x9808},
      {"show view on a fader key", &V8_0_0_KeyFunctions, 0x07000000, 2, 0xA001, 2, 0xA007},
      {"show view on a plain key", &V8_0_0_KeyFunctions, 0x07000000, 1, 0xA001, 2, 0xA001},
      {"view group 255 in 8.5 data", &ConvertTFTViewGroups, 0x08500000, 4, 255, 1, 0},
      {"view group 255 in 9.0 data", &ConvertTFTViewGroups, 0x09000000, 4, 255, 1, 255},
      {"removed byte in old data", &V8_0_0_REMOVE_BYTE, 0x07000000, 0, 9, 1, 9},
      {"removed byte in new data", &V8_0_0_REMOVE_BYTE, 0x08000000, 0, 9, 0, 9},
      {"device ID of the talkback system", &V8_0_0_DeviceIDToByte, 0x07000000, 5, 65, 2, 65},
      {"dim level 0 takes the schema default", &V8_0_0_DefaultDimLevel, 0x07000000, 4, 0, 1,
       IDSchemeDimLevelDefault.noneID},
      {"fixed proc 0 of a key", &V8_0_0_ConvertFixedProc, 0x07000000, 1, 0, 4,
       IDSchemeFixedProc.noneID},
      {"fixed proc 3 of a TFT control", &V8_0_0_ConvertFixedProc, 0x07000000, 3, 3, 1, 2},
      {"fixed proc of another owner stays", &V8_0_0_ConvertFixedProc, 0x07000000, 4, 3, 2, 3},
      {"font of a TFT control", &V8_0_0_FontOptions, 0x07000000, 3, 4, 1, 5},
      {"pfader range", &V8_0_0_PFaderRange, 0x07000000, 4, 0x100, 4, 0xFF},
      {"vca fader 0", &V8_0_0_ConvertVCAFaderNr, 0x07000000, 4, 0, 4, 255},
  };
  TConverterScope s;
  for (const TConvertCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new filter for each row keeps one version from reaching the next; the owners are shared by
    // all rows.
    TReadFilter read(c.version);
    IQRBClass* owner = Owner(s, c.owner);
    EXPECT_EQ(c.converter->GetStorageSize(&read.filter, owner), c.size);
    EXPECT_EQ(c.converter->Convert(&read.filter, owner, &c.stored), c.value);
  }
}

TEST(DataConverters, WritingNeverConverts) {
  TConverterScope s;
  IItemIDConverter* all[] = {&V8_0_0_TimerToByte,      &V8_0_0_DSPDeviceNr,
                             &V8_0_0_ConvertPotID,     &V8_0_0_KeyFunctions,
                             &ConvertTFTViewGroups,    &V8_0_0_REMOVE_BYTE,
                             &V8_0_0_SelSrcListOffset, &V9_0_0_ConvertTFTViewType};
  for (IItemIDConverter* converter : all) {
    // Old data version on purpose: with it only the write direction can keep the value from being
    // converted.
    TReadFilter write(0x07000000, BF_DIR_WRITE);
    // A value that the key function converter does change when it reads 8.0 data, to 0x821F.
    std::uint32_t value = 0x821E;
    // Without filter and owner a converter reports its present storage kind, and writing must use
    // the same one.
    EXPECT_EQ(converter->GetStorageKind(&write.filter, &s.key),
              converter->GetStorageKind(nullptr, nullptr));
    EXPECT_EQ(converter->Convert(&write.filter, &s.key, &value), value);
  }
}

TEST(DataConverters, DescriptionsNameWidthAndRule) {
  // The index selects the part of the description; 0 is the rule for the width. Texts are compared
  // letter by letter, markup included.
  EXPECT_EQ(V8_0_0_REMOVE_BYTE.GetDescription(0), L"DataVer < 8.0.0.0 ? 1 Byte : 0 Byte");
  EXPECT_EQ(V8_0_0_REMOVE_BYTE.GetDescription(2), L"-");
  EXPECT_EQ(V8_0_0_AnyOld2Word.GetDescription(1), L"1 Worde<br>");
  EXPECT_EQ(V8_0_0_DSPDeviceNr.GetDescription(3), L"-");
  // Index 4 gives an empty text, where index 3 still gives a dash.
  EXPECT_EQ(V8_0_0_DSPDeviceNr.GetDescription(4), L"");
  EXPECT_EQ(V8_0_0_TFTRasterX.GetDescription(2), L"-");
  EXPECT_EQ(GetByteConverter()->GetDescription(2), L"No modification");
}

}  // namespace

namespace {

TEST(DataConverters, RasterPositionsGrowWithTheGridOnlyAcrossItsVersion) {
  QrbTest::TFrameworkScope framework;
  // Backing byte of property X, declared before the model so that it outlives it.
  std::uint8_t stored = 0;
  QrbTest::PropModel model;
  TQRBPropertyInfoTypesEx d[] = {
      {L"X", &ttypUInt8, tstor(&stored, 0, 8), &taccReadWrite, &tpresPlain}};
  model.AddProperties(d, 1, PROP_GROUP_FIXED_NAME);
  IQRBProperty* property = model.GetProperty(L"X", false);
  ASSERT_NE(property, nullptr);
  // The step multiplies by 5, so 10 becomes 50, but only after the hardware info update and only
  // if from lies before the grid's version and to reaches it. Ending exactly at 0x073F0000 counts,
  // starting there does not. The result is kept in 8 bits: 60 gives 300, stored as 44.
  struct {
    std::uint32_t mode, from, to;
    std::uint8_t start, result;
  } cases[] = {{UPGRADE_AFTER_HWINFO_UPDATE, 0x07000000, 0x08000000, 10, 50},
               {UPGRADE_AFTER_HWINFO_UPDATE, 0x07000000, 0x073F0000, 10, 50},
               {UPGRADE_AFTER_HWINFO_UPDATE, 0x073F0000, 0x08000000, 10, 10},
               {UPGRADE_AFTER_HWINFO_UPDATE, 0x07000000, 0x07300000, 10, 10},
               {UPGRADE_AFTER_READ, 0x07000000, 0x08000000, 10, 10},
               {UPGRADE_AFTER_HWINFO_UPDATE, 0x07000000, 0x08000000, 60, 44}};
  for (const auto& c : cases) {
    // Set again for each row, because Upgrade changes the property in place.
    model.SetPropertyUInt8(L"X", c.start);
    TDataUpgradeInfo info(c.mode, c.from, c.to);
    V8_0_0_TFTRasterX.Upgrade(&info, property);
    EXPECT_EQ(model.GetPropertyUInt8(L"X"), c.result) << std::hex << c.from << " " << c.to;
  }
  std::uint32_t value = 7;
  // Outside Upgrade this is a plain byte converter that hands the value through, even with no
  // filter or owner.
  EXPECT_EQ(V8_0_0_TFTRasterX.Convert(nullptr, nullptr, &value), 7u);
  EXPECT_EQ(V8_0_0_TFTRasterX.GetStorageKind(nullptr, nullptr), IDCONV_BYTE);
}

}  // namespace
