/*
 * Checks strings of at most N characters that carry a numeric ID, with 32-bit and 16-bit IDs, in
 * the two forms they take outside the program. SetText splits its text at the first space into ID
 * and string, and GetText joins them again with the ID padded to its full width. The binary record
 * holds the ID with its high byte first, then N characters of one or two bytes, filled up with
 * zeros. The tests share no state: each builds its own values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QRBData/IBString.h"
#include "support/ValueBytes.h"

using namespace Bo_ns;

// From BStringTest.cpp.

using QrbTest::Bytes;

namespace {

using Name32 = TIBString<std::uint32_t, 32>;
using Name16 = TIBString<std::uint32_t, 16>;
using Word16 = TIBString<std::uint16_t, 16>;

// The head comes in by value, so the caller's bytes stay as they are. The count is the number of
// zeros appended, not the final length.
Bytes Zeros(Bytes head, std::size_t count) {
  head.insert(head.end(), count, 0);
  return head;
}

TEST(IBString, TextFormHasTheIDInHexAndTheString) {
  Name16 name;
  name.SetText(L"0x0000000E Studio A");
  EXPECT_EQ(name.GetID(), 14u);
  EXPECT_EQ(name.GetTextRaw(), L"Studio A");
  EXPECT_EQ(name.GetText(), L"0x0000000E Studio A");
  Word16 word;
  word.SetText(L"0x000E Studio A");
  EXPECT_EQ(word.GetText(), L"0x000E Studio A");
  EXPECT_FALSE(word.SetText(word.GetText()));  // its own text form changes nothing
  Name16 empty;
  EXPECT_EQ(empty.GetText(), L"0x00000000 ");
  // Through the interface it is the same object, text form included.
  IIBString& pair = name;
  EXPECT_EQ(pair.GetString()->GetText(), L"0x0000000E Studio A");
}

struct ParseCase {
  const wchar_t* text;
  std::uint32_t id;
  const wchar_t* string;
};

TEST(IBString, ParsingTable) {
  const ParseCase cases32[] = {
      {L"Studio A", 0, L"A"},  // "Studio" ends in no hexadecimal digit
      {L"1A", 0x1A, L""},      // no space: all of it is the number
      {L"0x0000ABCD ", 0xABCD, L""},
      {L"0x123456789 X", 0x23456789, L"X"},  // only the last eight digits count
      {L"id:ff  two  spaces", 0xFF, L" two  spaces"},
      {L"", 0, L""},
  };
  // The number is read from the hexadecimal digits at the end of the part before the first space.
  // In "id:ff" the colon stops it, which gives 0xFF, and the second of two spaces stays in the
  // string.
  for (const auto& c : cases32) {
    Name32 name;
    name.SetText(c.text);
    EXPECT_EQ(name.GetID(), c.id) << c.text;
    EXPECT_EQ(name.GetTextRaw(), c.string) << c.text;
  }
  Word16 word;
  // A 16-bit ID keeps four digits, so 12345 loses its leading 1.
  word.SetText(L"12345 X");
  EXPECT_EQ(word.GetID(), 0x2345u);
  EXPECT_EQ(word.GetTextRaw(), L"X");
}

TEST(IBString, LongStringsAreCutWhereverTheyEnter) {
  Name16 name;
  EXPECT_TRUE(name.SetText(L"0x1 " + std::wstring(20, L'n')));
  EXPECT_EQ(name.GetTextRaw(), std::wstring(16, L'n'));
  Name16 built(std::wstring(20, L'b').c_str());
  EXPECT_EQ(built.GetTextRaw(), std::wstring(16, L'b'));
  EXPECT_EQ(built.GetID(), 0u);
  Name16 null(nullptr);
  EXPECT_EQ(null.GetTextRaw(), L"");
  built = std::wstring(L"short");
  EXPECT_EQ(built.GetTextRaw(), L"short");
}

TEST(IBString, ClearKeepsTheIDResetDoesNot) {
  Name16 name;
  name.SetText(L"0x7 Seven");
  name.Clear();
  EXPECT_EQ(name.GetID(), 7u);
  EXPECT_EQ(name.GetTextRaw(), L"");
  name.SetText(L"0x7 Seven");
  name.Reset();
  EXPECT_EQ(name.GetID(), 0u);
  EXPECT_EQ(name.GetTextRaw(), L"");
}

TEST(IBString, EqualityComparesTheStringsOnlyCopiesTakeBoth) {
  Name16 a, b;
  a.SetText(L"0x1 Same");
  b.SetText(L"0x2 Same");
  EXPECT_TRUE(a.IsEqual(&b));
  Name16 copy(a);
  EXPECT_EQ(copy.GetID(), 1u);
  // The two already count as equal here, so an assignment that skipped equal values would leave b
  // with ID 2.
  b = a;
  EXPECT_EQ(b.GetID(), 1u);
  EXPECT_EQ(b.GetTextRaw(), L"Same");
}

TEST(IBString, TypeNamesKindAndSizes) {
  Name32 n32;
  Name16 n16;
  Word16 w16;
  EXPECT_EQ(n32.GetTypeName(), L"TIBFixString<uint, 32>");
  EXPECT_EQ(w16.GetTypeName(), L"TIBFixString<word, 16>");
  EXPECT_EQ(n16.GetValueKind(), 4);
  // The size is the ID's bytes plus N characters, of two bytes with true and one with false: 4 +
  // 32 * 2 = 68, and 4 + 32 = 36.
  EXPECT_EQ(n32.GetFixedSize(nullptr, true), 68);
  EXPECT_EQ(n32.GetFixedSize(nullptr, false), 36);
  EXPECT_EQ(n16.GetFixedSize(nullptr, true), 36);
  EXPECT_EQ(n16.GetFixedSize(nullptr, false), 20);
  EXPECT_EQ(w16.GetFixedSize(nullptr, true), 34);
  EXPECT_EQ(w16.GetFixedSize(nullptr, false), 18);
}

TEST(IBString, BinaryRecordInBothForms) {
  Name16 name;
  name.SetText(L"0x01020304 XY");
  // Wide: 4 bytes of ID, 4 for the two characters and 28 zeros make 36. Narrow: 4 + 2 + 14 = 20.
  // Wide characters have their low byte first, unlike the ID.
  const Bytes wide = Zeros({0x01, 0x02, 0x03, 0x04, 0x58, 0x00, 0x59, 0x00}, 28);
  const Bytes narrow = Zeros({0x01, 0x02, 0x03, 0x04, 0x58, 0x59}, 14);
  EXPECT_EQ(QrbTest::WriteBytes(name, true, 65535), wide);
  EXPECT_EQ(QrbTest::WriteBytes(name, false, 65535), narrow);
  EXPECT_EQ(name.GetTextRaw(), L"XY");  // the padding does not stay

  Name16 back;
  QrbTest::ReadBytes(back, true, wide, 65535);
  EXPECT_EQ(back.GetID(), 0x01020304u);
  EXPECT_EQ(back.GetTextRaw(), L"XY");
  Word16 word;
  QrbTest::ReadBytes(word, false, Zeros({0xBE, 0xEF, 0xE9}, 15), 65535);
  EXPECT_EQ(word.GetID(), 0xBEEFu);
  EXPECT_EQ(word.GetTextRaw(), L"\u00E9");
}

// With all 16 places taken, no zero ends the string, so the reader has to stop by count.
TEST(IBString, AFullRecordReadsExactlyNCharacters) {
  Bytes record = {0, 0, 0, 9};
  for (int i = 0; i < 16; ++i) record.push_back(static_cast<std::uint8_t>('a' + i));
  Name16 name;
  QrbTest::ReadBytes(name, false, record, 65535);
  EXPECT_EQ(name.GetTextRaw(), L"abcdefghijklmnop");
  EXPECT_EQ(name.GetID(), 9u);
}

}  // namespace
