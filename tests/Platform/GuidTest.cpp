/*
 * Checks a 16-byte identifier through one sample value: its byte layout, its printed form,
 * parsing, and comparison and hashing. Printing is compared with a literal first and then fed back
 * into parsing, so the two directions are tied to each other as well as to fixed text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/Guid.h"

using namespace Platform;

namespace {
// All sixteen bytes differ, so a swapped byte or group shows up in every comparison with this
// value.
const Guid kSample =
    Guid::FromFields(0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10});
}

TEST(Guid, FieldsAreLittleEndianInTheBytesAndData4AsIs) {
  // The first three fields are stored low byte first, so 0x01234567 becomes 67 45 23 01, while the
  // last eight bytes keep the order given.
  const std::array<std::uint8_t, 16> expected = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                                                 0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  EXPECT_EQ(kSample.bytes, expected);
  EXPECT_EQ(kSample.Data1(), 0x01234567u);
  EXPECT_EQ(kSample.Data2(), 0x89ABu);
  EXPECT_EQ(kSample.Data3(), 0xCDEFu);
}

TEST(Guid, PrintsUpperCaseWithBraces) {
  EXPECT_EQ(kSample.ToString(), L"{01234567-89AB-CDEF-FEDC-BA9876543210}");
  EXPECT_EQ(Guid::Null().ToString(), L"{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, ParsesBracedAndBareFormsInAnyCase) {
  for (const wchar_t* text :
       {L"{01234567-89AB-CDEF-FEDC-BA9876543210}", L"{01234567-89ab-cdef-fedc-ba9876543210}",
        L"01234567-89aB-CdEf-FEDC-ba9876543210"}) {
    std::optional<Guid> g = Guid::Parse(text);
    // Has to end the test on failure, since the next line dereferences the optional. The message
    // gives the length of the text.
    ASSERT_TRUE(g.has_value()) << std::wstring(text).size();
    EXPECT_EQ(*g, kSample);
  }
  EXPECT_EQ(Guid::FromString(kSample.ToString()), kSample);
}

TEST(Guid, RejectsEverythingElse) {
  // Several of these have the 36 or 38 characters of a valid form, so length alone cannot refuse
  // them; brackets, dash positions and each digit have to be checked too.
  for (const wchar_t* text : {
           L"", L"{}",
           L"{01234567-89AB-CDEF-FEDC-BA9876543210",    // no closing brace
           L"01234567-89AB-CDEF-FEDC-BA9876543210}",    // no opening brace
           L"(01234567-89AB-CDEF-FEDC-BA9876543210)",   // other brackets
           L"{01234567-89AB-CDEF-FEDC-BA987654321}",    // one digit short
           L"{01234567-89AB-CDEF-FEDC-BA98765432100}",  // one digit more
           L"0123456789ABCDEFFEDCBA9876543210",         // no dashes
           L"01234567089AB-CDEF-FEDC-BA9876543210",     // dash moved
           L"0123456-789AB-CDEF-FEDC-BA9876543210",     // dash moved within length
           L"{0123456G-89AB-CDEF-FEDC-BA9876543210}",   // not hex
           L"{ 1234567-89AB-CDEF-FEDC-BA9876543210}",   // space
           L"{+1234567-89AB-CDEF-FEDC-BA9876543210}",   // sign
           L" 01234567-89AB-CDEF-FEDC-BA9876543210 ",   // surrounding spaces
       }) {
    EXPECT_FALSE(Guid::Parse(text).has_value()) << std::wstring(text).size();
  }
}

TEST(GuidDeathTest, FromStringAbortsOnAMalformedLiteral) {
  // The statement runs in a child process, which has to die with text matching the second argument
  // on its error output.
  EXPECT_DEATH(Guid::FromString(L"not a guid"), "malformed");
}

TEST(Guid, ComparesAndHashesByAllSixteenBytes) {
  EXPECT_TRUE(Guid::Null().IsNull());
  EXPECT_FALSE(kSample.IsNull());
  std::set<Guid> ordered;
  std::unordered_set<Guid, GuidHash> hashed;
  // Each value has a single byte set, at a different index. An equality that skipped a byte would
  // take one of them for the null value, and an order that skipped two would merge their values
  // and leave fewer than 16 in the set.
  for (int i = 0; i < 16; ++i) {
    Guid g;
    g.bytes[i] = 1;  // differs from the others in one byte only
    EXPECT_FALSE(g.IsNull());
    EXPECT_NE(g, Guid::Null());
    ordered.insert(g);
    hashed.insert(g);
  }
  EXPECT_EQ(ordered.size(), 16u);
  EXPECT_EQ(hashed.size(), 16u);
  Guid copy = kSample;
  EXPECT_EQ(copy, kSample);
  // Equal values must hash equally, or a lookup in an unordered container would miss them.
  EXPECT_EQ(GuidHash{}(copy), GuidHash{}(kSample));
}
