/*
 * Exercises a 32-bit field in which each set bit stands for one item ID: the definition's first ID
 * plus the bit's position. The tests build a model of schema, project and definition, and create a
 * field against it; a provider becomes findable just by being constructed with the same project
 * and schema. The field then turns bits into names and back, drops bits that have no provider, and
 * follows a provider that gets a new number. Providers are plain locals and have to live as long
 * as the field looks them up.
 */
#include <gtest/gtest.h>

#include "Platform/Text.h"

#include "support/ItemIDTestModel.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

// The definition takes the schema's address, so the schema is declared first and outlives it. The
// none ID is set to 0xFF, a value with bits in it, so that a new field wrongly started from it
// would not read as 0.
struct BitsModel {
  explicit BitsModel(IItemIDConverter* converter = GetUIntConverter(), std::int32_t firstID = 0)
      : schema(MakeUserSchema(IDSCHEMA_SEQUENTIAL, converter)),
        definition(&schema, GetNoFilter(), firstID) {
    schema.noneID = 0xFF;
  }
  TObjectIDSchema schema;
  TTestProject project;
  TQRBItemIDBitsDef definition;
  QrbTest::TTestNode holder{nullptr, 500};
};

}  // namespace

TEST(ItemIDBits, BitOperations) {
  struct Case {
    const char* what;
    std::uint32_t start;
    void (*op)(TItemIDBits&);
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"move set bit 2 to 5", 4,
       [](TItemIDBits& b) {
         // The new position takes over the state of the old one and the old one is cleared: 4
         // becomes 32.
         std::uint32_t o = 2, n = 5;
         b.MoveBit(&o, &n);
       },
       32},
      {"move clear bit 2 to 5", 32,
       [](TItemIDBits& b) {
         // A clear bit is moved as well: bit 2 is 0, so bit 5 is cleared and 32 becomes 0.
         std::uint32_t o = 2, n = 5;
         b.MoveBit(&o, &n);
       },
       0},
      {"set bit 33 is bit 1", 0,
       [](TItemIDBits& b) {
         // Positions wrap at 32: 33 - 32 = 1, and bit 1 has the value 2.
         std::uint32_t n = 33;
         b.SetBit(&n);
       },
       2},
      {"clear bit 0", 3,
       [](TItemIDBits& b) {
         std::uint32_t n = 0;
         b.ClearBit(&n);
       },
       2},
  };
  for (const Case& c : cases) {
    BitsModel m;
    TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
    EXPECT_EQ(bits.GetID(), 0u) << "a new bit field is empty whatever the none ID";
    bits.SetID(c.start, true);
    c.op(bits);
    EXPECT_EQ(bits.GetID(), c.expected) << c.what;
  }
}

TEST(ItemIDBits, BitsStandForIDsFromTheFirstID) {
  BitsModel m(GetUIntConverter(), 10);
  TItemIDProvider p13(13, &m.project, &m.schema);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
  // Bit 3 with first ID 10 means ID 13, the provider made above.
  std::uint32_t bit = 3;
  bits.SetBit(&bit);
  EXPECT_TRUE(bits.TestBit(&bit));
  EXPECT_EQ(bits.GetProvider(&bit), &p13);
}

TEST(ItemIDBits, TextListsProvidersAndUnknownBits) {
  BitsModel m(GetByteConverter());
  TItemIDProvider p0(0, &m.project, &m.schema);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
  // 5 sets bits 0 and 2. Bit 0 finds its provider; bit 2 has none and is marked as unknown in the
  // full text, while GetDataText leaves it out.
  bits.SetID(5, true);
  EXPECT_EQ(bits.GetAsText(true), L"(0x05) , User.0 (generic),  (unknown prov.)");
  EXPECT_EQ(bits.GetDataText(), L"User.0 (generic)");
  bits.SetID(0x100, true);  // outside the 8 bits of a one-byte schema
  EXPECT_EQ(bits.GetAsText(false), L"(no user)");
}

// The text forms of a file carry the bits as GetAsText writes them, with or without the number.
TEST(ItemIDBits, TheTextWrittenReadsBackAsTheSameBits) {
  struct Case {
    const char* what;
    IItemIDConverter* converter;
    std::uint32_t bits;
    bool withValue;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"one byte with its value, an unknown bit included", GetByteConverter(), 0x05, true, 0x05},
      {"one byte as names only: the unknown bit is passed over", GetByteConverter(), 0x05, false, 0x01},
      {"32 bits with the top bit", GetUIntConverter(), 0x80000005u, true, 0x80000005u},
      {"32 bits as names", GetUIntConverter(), 0x80000005u, false, 0x80000001u},
      {"no bits as the none text", GetUIntConverter(), 0, false, 0},
      {"no bits with the value", GetUIntConverter(), 0, true, 0},
  };
  for (const Case& c : cases) {
    BitsModel m(c.converter);
    TItemIDProvider p0(0, &m.project, &m.schema);
    TItemIDProvider p31(31, &m.project, &m.schema);
    TItemIDBits written(&m.holder, &m.project, 0, &m.definition);
    written.SetID(c.bits, true);
    TItemIDBits read(&m.holder, &m.project, 0, &m.definition);
    // Starts from a bit that no case expects, so a reader that added to the old bits instead of
    // replacing them would fail.
    read.SetID(0x40, true);
    // Without the number, a bit that has no provider cannot survive the trip: 0x80000005 has bits
    // 31, 2 and 0, and only 31 and 0 have names, which leaves 0x80000001.
    const std::wstring text = written.GetAsText(c.withValue);
    read.SetAsText(text);
    EXPECT_EQ(read.GetID(), c.expected) << c.what << ": " << Platform::ToUtf8(text);
  }
  // A text that names nothing here leaves the bits as they were.
  BitsModel m;
  TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
  bits.SetID(6, true);
  EXPECT_FALSE(bits.SetAsText(L"Somebody, Nobody"));
  EXPECT_EQ(bits.GetID(), 6u);
}

TEST(ItemIDBits, FixClearsMissingBitsAndReportsTheRest) {
  BitsModel m;
  TItemIDProvider p1(1, &m.project, &m.schema);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
  // Only bit 1 has a provider. The repair clears bit 4, so 0x12 becomes 2, and a second repair
  // finds nothing left to do.
  bits.SetID((1u << 1) | (1u << 4), true);
  EXPECT_EQ(bits.IsDataValid(), VALIDATE_NO_PROVIDER);
  TResultInfo info;
  EXPECT_EQ(bits.FixDataValue(&info, 0), FIX_REPAIRED);
  EXPECT_EQ(bits.GetID(), 2u);
  EXPECT_EQ(info.Text(), L"User 00000002 does not exist or is not accepted here. (Cleared)");
  EXPECT_EQ(bits.IsDataValid(), VALIDATE_OK);
  EXPECT_EQ(bits.FixDataValue(&info, 0), FIX_NOTHING);
}

TEST(ItemIDBits, ProviderChangeMovesItsBit) {
  BitsModel m;
  m.schema.noneID = 0;
  TNumbered user(3, &m.project, &m.schema);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.definition);
  // Bit 3 belongs to the provider and moves to 8 with it; bit 6 has no provider and must stay. The
  // value goes from 0x48 to 0x140.
  bits.SetID((1u << 3) | (1u << 6), true);
  user.provider.ChangeID(8);
  EXPECT_EQ(bits.GetID(), (1u << 8) | (1u << 6));
  TRegisteredValues refs;
  EXPECT_TRUE(bits.CollectReferencesTo(&user.provider, refs));
  EXPECT_EQ(refs.size(), 1u);
}
