// Bit-field properties, resources and routings: addressing the configuration words, the
// packed fields, the name hash and their stored form.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/Parts/HWProperty.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Parts/HWRouting.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/NameID.h"

using namespace Hwinfo_ns;
using QrbTest::ScopedHWDB;

namespace {

// Sets the three values that say where a property's field lies: the index of the configuration
// word, the lowest bit of the field counted from the least significant one, and its width in bits.
// Place(p, 2, 4, 3) thus addresses bits 4, 5 and 6 of words[2]. A size of 0 stands for the whole
// 32-bit word.
void Place(THWProperty& property, std::uint32_t index, std::uint32_t offset, std::uint32_t size) {
  property.SetPropertyUInt32(L"DWIndex", index);
  property.SetPropertyUInt32(L"BitOfs", offset);
  property.SetPropertyUInt32(L"BitSize", size);
}

}  // namespace

TEST(HWProperty, ReadsAndWritesItsFieldOfTheConfigurationWords) {
  // Declared ahead of the properties, so that it is destroyed after them. The other tests keep the
  // same order.
  ScopedHWDB db;
  struct Case {
    const char* name;
    std::uint32_t index, offset, size;
    std::uint32_t before, read;
    std::uint32_t written, after;
  };
  // A field of 3 bits at offset 4 has the mask 7 << 4 = 0x70. Reading 0x70 gives 7, and writing 2
  // gives 2 << 4 = 0x20. Writing 0 over 0xFFFFFFFF clears just the mask and leaves 0xFFFFFF8F. A
  // value of 0xFF is cut to its low 3 bits, 7, and so becomes 0x70 instead of running into bits 7
  // to 11.
  const Case cases[] = {
      {"bits 4-6 of word 2", 2, 4, 3, 0x70, 7, 2, 0x20},
      {"the other bits stay", 2, 4, 3, 0xFFFFFFFF, 7, 0, 0xFFFFFF8F},
      {"too wide a value keeps to its field", 2, 4, 3, 0, 0, 0xFF, 0x70},
      {"size 0 is the whole word", 2, 0, 0, 0x12345678, 0x12345678, 0xFFFFFFFF, 0xFFFFFFFF},
      {"the whole word cleared", 2, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0},
      {"top bit", 2, 31, 1, 0x80000000, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THWProperty property(nullptr);
    Place(property, c.index, c.offset, c.size);
    // The two words ahead of the target hold patterns of their own, so a write that lands on the
    // wrong index is caught by the last two checks.
    std::uint32_t words[3] = {0xAAAA, 0x5555, c.before};
    // The read has to come first, because the write below replaces the bits it looks at.
    EXPECT_EQ(property.ReadValue(words, 3), c.read);
    property.WriteValue(words, 3, c.written);
    EXPECT_EQ(words[2], c.after);
    EXPECT_EQ(words[0], 0xAAAAu);
    EXPECT_EQ(words[1], 0x5555u);
  }
  // A word index past the words reads 0 and writes nothing.
  THWProperty far(nullptr);
  // Index 5 lies beyond an array of 2 words. Both calls are given the word count and must check
  // the index against it before they touch memory.
  Place(far, 5, 0, 8);
  std::uint32_t words[2] = {1, 2};
  EXPECT_EQ(far.ReadValue(words, 2), 0u);
  far.WriteValue(words, 2, 9);
  EXPECT_EQ(words[1], 2u);
}

TEST(HWProperty, TheFivePackedFieldsDoNotOverlap) {
  ScopedHWDB db;
  THWProperty property(nullptr);
  // An offset of 31 is the highest bit position in a 32-bit word and sets five bits at once, so a
  // field packed too tightly would spill into its neighbour.
  const std::pair<const wchar_t*, std::uint32_t> fields[] = {
      {L"DWIndex", 5}, {L"BitOfs", 31}, {L"BitSize", 17}, {L"Type", 2}, {L"DWCount", 3}};
  // The five values are stored before the first one is read back. Checking each right after its
  // own store would miss a later store that damages an earlier field.
  for (const auto& [name, value] : fields) property.SetPropertyUInt32(name, value);
  for (const auto& [name, value] : fields)
    EXPECT_EQ(property.GetPropertyUInt32(name), value) << name;
  // The index is stored a second time, over the nonzero 5, and the four other fields must come
  // through that unchanged.
  property.SetPropertyUInt32(L"DWIndex", 9);
  EXPECT_EQ(property.GetPropertyUInt32(L"BitOfs"), 31u);
  EXPECT_EQ(property.GetPropertyUInt32(L"BitSize"), 17u);
  EXPECT_EQ(property.GetPropertyUInt32(L"Type"), 2u);
  EXPECT_EQ(property.GetPropertyUInt32(L"DWCount"), 3u);
  EXPECT_EQ(property.GetBitSize(), 17u);
  // GetBitSize gives the width in effect, not the plain stored number: 17 stays 17, but a stored 0
  // becomes 32, in line with size 0 addressing the whole word.
  property.SetPropertyUInt32(L"BitSize", 0);
  EXPECT_EQ(property.GetBitSize(), 32u);
}

TEST(HWProperty, BlocksGiveTheFunctionBlockBits) {
  ScopedHWDB db;
  // Block n sets bit n: "1,3" gives 0x02 + 0x08 = 0x0A. Without the attribute the result is 1,
  // which is block 0. The number 33 gives 2, the same bit as block 1, which is 33 modulo 32.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"<PROPERTY Blocks=\"1,3\"/>", 0x0A},
      {"<PROPERTY/>", 1},
      {"<PROPERTY Blocks=\"\"/>", 1},
      {"<PROPERTY Blocks=\"33\"/>", 2},
  };
  for (const auto& [xml, bits] : cases) {
    SCOPED_TRACE(xml);
    QrbTest::XMLElement element(xml);
    // A new property for each case, so that bits from the case before cannot show up in the
    // result.
    THWProperty property(nullptr);
    property.LoadFctBitsFromXML(nullptr, element);
    EXPECT_EQ(property.GetPropertyUInt32(L"FctBits"), bits);
  }
}

TEST(HWProperty, TheTwelveValuesComeBackFromEveryBinaryFormat) {
  ScopedHWDB db;
  THWProperty written(nullptr);
  Place(written, 3, 12, 9);
  written.SetPropertyUInt32(L"Type", 2);
  written.SetPropertyUInt32(L"DWCount", 1);
  written.SetPropertyUInt32(L"PropDefault", 5);
  written.SetPropertyText(L"PropText", L"Sync source");
  written.SetPropertyText(L"GroupName", L"Clock");
  written.SetPropertyText(L"LinkCaName", L"CA_SYNC");
  // The value 6 has bits 1 and 2 set, so the property belongs to function blocks 1 and 2.
  written.SetPropertyUInt32(L"FctBits", 6);
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const auto bytes = QrbTest::WriteBlock(format, written);
    THWProperty read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    // The display text of a property is its PropText.
    EXPECT_EQ(read.GetClassName(), L"Sync source");
    EXPECT_EQ(read.GetPropertyUInt32(L"DWIndex"), 3u);
    EXPECT_EQ(read.GetPropertyUInt32(L"BitOfs"), 12u);
    EXPECT_EQ(read.GetPropertyUInt32(L"BitSize"), 9u);
    EXPECT_EQ(read.GetPropertyUInt32(L"Type"), 2u);
    EXPECT_EQ(read.GetPropertyUInt32(L"FctBits"), 6u);
    EXPECT_EQ(read.GetPropertyText(L"LinkCaName", nullptr, L""), L"CA_SYNC");
    // Writing the copy again in the same format must give the same bytes. This also covers values
    // that are not read back one by one above, such as PropDefault and GroupName.
    EXPECT_EQ(QrbTest::WriteBlock(format, read), bytes);
  }
}

TEST(HWResource, TheHashIsTheNameIDComputedOnceAndWritten) {
  ScopedHWDB db;
  const std::uint32_t mount = HWTextCRC(L"RESOURCE.MOUNT");
  struct Case {
    const wchar_t* name;
    std::int32_t stored;
    std::uint32_t hash;
  };
  // A stored hash of 0 means that none is known yet, so GetHash works it out from the name. The
  // second row shows that a leading $ and lower case do not change the result.
  const Case cases[] = {
      {L"RESOURCE.MOUNT", 0, mount},
      {L"$resource.mount", 0, mount},
      // A stored hash is kept, whatever the name.
      {L"RESOURCE.MOUNT", 1234, 1234},
  };
  for (const Case& c : cases) {
    THWResource resource(nullptr);
    resource.SetPropertyText(L"Name", c.name);
    resource.SetPropertyInt32(L"Hash", c.stored);
    EXPECT_EQ(static_cast<std::uint32_t>(resource.GetHash()), c.hash);
    // Read after GetHash, so the property has to show the same number that GetHash returned,
    // whether computed or stored.
    EXPECT_EQ(static_cast<std::uint32_t>(resource.GetPropertyInt32(L"Hash")), c.hash);
  }
  THWResource written(nullptr);
  written.SetPropertyText(L"Name", L"RESOURCE.MOUNT");
  written.SetPropertyInt32(L"Value", -2);
  written.SetPropertyText(L"Units", L"ch");
  EXPECT_EQ(written.GetClassName(), L"RESOURCE.MOUNT");
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    THWResource fresh(nullptr);
    fresh.SetPropertyText(L"Name", L"RESOURCE.MOUNT");
    // Nobody has called GetHash on this resource before it is written, yet the copy read back has
    // to show the hash of the name.
    const auto bytes = QrbTest::WriteBlock(format, fresh);
    THWResource read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, read));
    EXPECT_EQ(static_cast<std::uint32_t>(read.GetPropertyInt32(L"Hash")), mount);
    // The second block is read into the same object, and its values must replace what the first
    // read left there.
    ASSERT_TRUE(QrbTest::ReadBlock(format, QrbTest::WriteBlock(format, written), read));
    EXPECT_EQ(read.GetPropertyInt32(L"Value"), -2);
    EXPECT_EQ(read.GetPropertyText(L"Units", nullptr, L""), L"ch");
  }
}

TEST(HWRouting, OffsetAndCountRoundTrip) {
  ScopedHWDB db;
  THWRouting routing(nullptr);
  routing.SetPropertyUInt32(L"Offset", 16);
  routing.SetPropertyUInt32(L"Count", 8);
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    THWRouting read(nullptr);
    ASSERT_TRUE(QrbTest::ReadBlock(format, QrbTest::WriteBlock(format, routing), read));
    EXPECT_EQ(read.GetPropertyUInt32(L"Offset"), 16u);
    EXPECT_EQ(read.GetPropertyUInt32(L"Count"), 8u);
    // The display text is fixed and shows neither the offset nor the count.
    EXPECT_EQ(read.GetClassName(), L"Static routing info");
  }
}

// A resource's hash, kept while its fields are held, is what its table shows once made, in the
// bytes a table's own store of the hash gives; a name whose hash sets the sign bit shows it.
TEST(HWResource, AHashKeptInHeldFieldsIsTheTablesOwn) {
  ScopedHWDB db;
  std::wstring name;
  // Looks for a name whose hash has the top bit set. The loop ends at the first hit, since name is
  // then no longer empty, or after 64 tries, in which case the assertion below stops the test.
  for (int i = 0; name.empty() && i < 64; ++i) {
    const std::wstring candidate = L"RESOURCE.R" + std::to_wstring(i);
    if (HWNameID(candidate) & 0x80000000u) name = candidate;
  }
  ASSERT_FALSE(name.empty());
  THWResource held(nullptr);
  ASSERT_TRUE(held.HoldsValues());
  // The name goes straight into text slot 0 of the held fields. SetPropertyText would make the
  // table, as the tabled resource below shows, and the held state would be lost before the hash is
  // asked for.
  held.Values().Text(0)->SetText(name);
  EXPECT_EQ(static_cast<std::uint32_t>(held.GetHash()), HWNameID(name));
  // Computing and keeping the hash must not make the table.
  EXPECT_TRUE(held.HoldsValues());
  THWResource tabled(nullptr);
  tabled.SetPropertyText(L"Name", name);
  ASSERT_FALSE(tabled.HoldsValues());
  EXPECT_EQ(tabled.GetHash(), held.GetHash());
  // The first look at the held one's table makes it, with the hash kept.
  Bo_ns::TQRBPropertyData kept, stored;
  ASSERT_TRUE(held.GetPropertyValue(L"Hash", kept));
  ASSERT_FALSE(held.HoldsValues());
  ASSERT_TRUE(tabled.GetPropertyValue(L"Hash", stored));
  EXPECT_EQ(kept.GetRawValue(), stored.GetRawValue());
  // With the top bit set, the hash reads as a negative number here, so the expected value is cast
  // to the same signed type.
  EXPECT_EQ(held.GetPropertyInt32(L"Hash"), static_cast<std::int32_t>(HWNameID(name)));
}
