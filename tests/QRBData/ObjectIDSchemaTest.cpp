/*
 * Checks the parts an ID schema works with, each by itself: the converters' widths and texts, who
 * owns the text getter, the native types and the ID bitmap.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"

using namespace Bo_ns;

TEST(IDSchema, ConvertersAnswerTheirWidth) {
  const std::pair<IItemIDConverter*, std::uint32_t> cases[] = {
      {GetByteConverter(), 1}, {GetWordConverter(), 2}, {GetUIntConverter(), 4}};
  for (const auto& [converter, size] : cases) {
    EXPECT_EQ(converter->GetStorageSize(nullptr, nullptr), size);
    // Text 1 is the width written as a number, here 1, 2 or 4; code 4 has no text and gives an
    // empty string.
    EXPECT_EQ(converter->GetDescription(1), std::to_wstring(size));
    EXPECT_EQ(converter->GetDescription(2), L"No modification");
    EXPECT_EQ(converter->GetDescription(3), L"No transformation");
    EXPECT_EQ(converter->GetDescription(4), L"");
  }
  EXPECT_EQ(TItemIDConverter(IDCONV_NOT_STORED).GetStorageSize(nullptr, nullptr), 0u);
}

TEST(IDSchema, SchemaOwnsOnlyTheTextGetterItMade) {
  TGetObjectIDText getter(L"(None)");
  {
    // This getter comes from outside, so the schema's end must leave it usable. Given a text
    // instead, as below, the schema makes and owns a getter.
    TObjectIDSchema schema(L"Fader Channel", 10, 1, 250, 0, &getter, 255, 4, GetByteConverter(),
                           nullptr);
  }
  EXPECT_EQ(getter.GetText(3, nullptr, nullptr), L"(None)");  // still alive
  TObjectIDSchema own(L"User", 100, 0x8001, 0x8100, 0, L"(none)", 65535, 4, GetWordConverter(),
                      nullptr);
  EXPECT_TRUE(own.ownsTextGetter);
  EXPECT_EQ(own.textGetter->GetText(0, nullptr, nullptr), L"(none)");
  EXPECT_FALSE(own.textGetter->HasText(0, nullptr, nullptr));
}

TEST(IDSchema, NativeTypesAreRegisteredOnce) {
  TQRBClassBroker broker;
  RegisterNativeTypeDefs(broker);
  RegisterNativeTypeDefs(broker);
  auto* shortType = dynamic_cast<TQRBNativeTypeDef*>(broker.FindTypeDef(L"SHORT"));
  ASSERT_NE(shortType, nullptr);
  EXPECT_EQ(shortType->GetTypeCode(), 2);
  // The lowest SHORT, -32768, is kept as its 16-bit pattern, without sign extension to 32 bits.
  EXPECT_EQ(shortType->GetLowest(), 0x8000u);
  EXPECT_EQ(shortType->GetConverter(), GetWordConverter());
}

TEST(IDSchema, BitmapSetResetTest) {
  // The bits are numbered 0 to 511, so 512 is refused. Set and Reset answer whether the bit
  // changed, hence false for a repeat.
  TIDBitmap bitmap(512);
  EXPECT_FALSE(bitmap.Set(512));
  EXPECT_TRUE(bitmap.Set(37));
  EXPECT_FALSE(bitmap.Set(37));
  EXPECT_TRUE(bitmap.Set(511));
  TObjectsList list;
  EXPECT_EQ(bitmap.GetList(list).Count(), 2u);
  EXPECT_EQ(list.GetItem(0).GetValue(), 37);
  EXPECT_TRUE(bitmap.Reset(37));
  EXPECT_FALSE(bitmap.Reset(37));
  EXPECT_EQ(bitmap.Count(), 1);
  bitmap.Clear();
  for (std::uint16_t n = 0; n < 512; ++n) ASSERT_FALSE(bitmap.Test(n));
  // The list still held two entries, so GetList must empty it before filling.
  EXPECT_EQ(bitmap.GetList(list).Count(), 0u);
}
