/*
 * Checks two families of streamable values: hexadecimal numbers of 8 to 64 bits, and strings with
 * a length limit, stored either as counted (TBVarString) or padded (TBString) records. Values are
 * set from text or bytes, pushed through WriteBytes and ReadBytes, and compared byte for byte. The
 * bool given to those helpers picks the stream form: false gives 8-bit characters, true gives
 * UTF-16 low byte first, while the numbers tested with both flags give the same bytes. One
 * template helper also sends a string through the XML filter, where the one-byte count of the
 * binary form sets no limit. Two small classes support this, one counting setter calls and one
 * wrapping a string in a block object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/DebugSink.h"
#include "Platform/Streams.h"
#include "QRBData/BString.h"
#include "QRBData/BlockObject.h"
#include "QRBData/XMLFilter.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ProtocolLog.h"
#include "support/RecordingFilter.h"
#include "support/ValueBytes.h"

using namespace Bo_ns;

using QrbTest::Bytes;
using QrbTest::Concat;
using QrbTest::ReadBytes;
using QrbTest::WriteBytes;

namespace {

// ---- hexadecimal numbers

TEST(HexNum, TextFormPadsToTwoDigitsPerByte) {
  // The digit count follows the width of the type, not the value: 10 in one byte gives two digits,
  // 1 in eight bytes gives sixteen. Negative values print as their two's complement bits.
  EXPECT_EQ(THexNum<std::uint8_t>(10).GetAsText(false), L"0x0A");
  EXPECT_EQ(THexNum<std::uint16_t>(255).GetAsText(false), L"0x00FF");
  EXPECT_EQ(THexNum<std::uint32_t>(0xABCD).GetAsText(false), L"0x0000ABCD");
  EXPECT_EQ(THexNum<std::uint32_t>(0xFFFFFFFF).GetAsText(false), L"0xFFFFFFFF");
  EXPECT_EQ(THexNum<std::int64_t>(1).GetAsText(false), L"0x0000000000000001");
  EXPECT_EQ(THexNum<std::int64_t>(-1).GetAsText(false), L"0xFFFFFFFFFFFFFFFF");
}

TEST(HexNum, TypeNamesKindsAndSizes) {
  THexNum<std::uint8_t> b;
  THexNum<std::uint16_t> w;
  THexNum<std::uint32_t> u;
  THexNum<std::int64_t> l;
  EXPECT_EQ(b.GetTypeName(), L"byte");
  EXPECT_EQ(w.GetTypeName(), L"word");
  EXPECT_EQ(u.GetTypeName(), L"uint");
  EXPECT_EQ(l.GetTypeName(), L"__int64");
  EXPECT_EQ(b.GetFixedSize(nullptr, true), 1);
  EXPECT_EQ(w.GetFixedSize(nullptr, false), 2);
  EXPECT_EQ(u.GetFixedSize(nullptr, true), 4);
  EXPECT_EQ(l.GetFixedSize(nullptr, false), 8);
  EXPECT_EQ(u.GetValueKind(), 1);
  EXPECT_EQ(u.GetLength(), 1);
  EXPECT_FALSE(u.IsBigSize());
}

// One row of the parsing table. A false result covers two outcomes, text that was refused and text
// that gave the value already held, and both leave 0x42 in place.
struct SetAsTextCase {
  const wchar_t* text;
  bool changed;
  std::uint32_t value;  // expected afterwards; the number starts at 0x42
};

// Decimal text is held to the signed range, so 2147483647 passes and 2147483648 is refused, while
// hex may use the full 32 bits. A sign also works before hex: -0x10 wraps to 0x100000000 - 0x10 =
// 0xFFFFFFF0. A leading space is accepted, but a leading tab or a trailing space is not.
TEST(HexNum, SetAsTextOnThirtyTwoBits) {
  const SetAsTextCase cases[] = {
      {L"0x10", true, 0x10},
      {L"$ff", true, 0xFF},
      {L"x1F", true, 0x1F},
      {L"X1f", true, 0x1F},
      {L"0XAB", true, 0xAB},
      {L"12", true, 12},
      {L" -1", true, 0xFFFFFFFF},
      {L"+7", true, 7},
      {L"-0x10", true, 0xFFFFFFF0},
      {L"2147483647", true, 0x7FFFFFFF},
      {L"-2147483648", true, 0x80000000},
      {L"0x000000001", true, 1},  // leading zeros are free
      {L"0x42", false, 0x42},     // the same value
      {L"2147483648", false, 0x42},
      {L"0x123456789", false, 0x42},
      {L"abc", false, 0x42},
      {L"", false, 0x42},
      {L"-", false, 0x42},
      {L"0x", false, 0x42},
      {L"12 ", false, 0x42},
      {L"1a", false, 0x42},
      {L"\t1", false, 0x42},
  };
  for (const auto& c : cases) {
    // A fresh number per row keeps one row's result from deciding whether the next counts as a
    // change.
    THexNum<std::uint32_t> number(0x42);
    EXPECT_EQ(number.SetAsText(c.text), c.changed) << c.text;
    EXPECT_EQ(number.GetValue(), c.value) << c.text;
  }
}

TEST(HexNum, NarrowNumbersKeepTheLowBits) {
  THexNum<std::uint8_t> byte(0);
  EXPECT_TRUE(byte.SetAsText(L"0x1FF"));
  EXPECT_EQ(byte.GetValue(), 0xFF);
  // 300 is 0x12C, and the low eight bits leave 0x2C. Too large for the type is therefore a cut,
  // not a refusal, as long as the text itself parses.
  EXPECT_TRUE(byte.SetAsText(L"300"));
  EXPECT_EQ(byte.GetValue(), 0x2C);
  EXPECT_FALSE(byte.SetAsText(L"abc"));
  EXPECT_EQ(byte.GetValue(), 0x2C);
  THexNum<std::uint16_t> word(0);
  EXPECT_TRUE(word.SetAsText(L"0x12345"));
  EXPECT_EQ(word.GetValue(), 0x2345);
}

TEST(HexNum, SixtyFourBitsComeBackFromTheirOwnText) {
  const std::int64_t values[] = {
      0, 1, 0x7FFFFFFF, 0xFFFFFFFFLL, 0x100000000LL, 0x123456789ABCDEF0LL, -1, INT64_MIN};
  for (std::int64_t v : values) {
    THexNum<std::int64_t> source(v);
    // 0x55 is not among the values, so text that failed to parse would leave it behind and show up
    // in the comparison. The value 0xFFFFFFFF must come back as 4294967295, which catches a sign
    // extension from 32 bits.
    THexNum<std::int64_t> target(0x55);
    target.SetAsText(source.GetAsText(false));
    EXPECT_EQ(target.GetValue(), v) << source.GetAsText(false).c_str();
  }
  THexNum<std::int64_t> number(0);
  EXPECT_TRUE(number.SetAsText(L"-1"));
  EXPECT_EQ(number.GetValue(), -1);
  EXPECT_FALSE(number.SetAsText(L"0x12345678901234567"));  // 17 digits
  EXPECT_EQ(number.GetValue(), -1);
}

TEST(HexNum, StreamsBigEndianAndReadsBack) {
  THexNum<std::uint32_t> dword(0x0A0B0C0D);
  // Numbers go out high byte first, unlike the UTF-16 units of the wide strings further down,
  // which go low byte first.
  EXPECT_EQ(WriteBytes(dword, false), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(WriteBytes(dword, true), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
  THexNum<std::uint16_t> word(0x0A0B);
  EXPECT_EQ(WriteBytes(word, true), (Bytes{0x0A, 0x0B}));
  THexNum<std::int64_t> wide(0x0102030405060708LL);
  EXPECT_EQ(WriteBytes(wide, false), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

  THexNum<std::uint32_t> read;
  ReadBytes(read, true, Bytes{0xDE, 0xAD, 0xBE, 0xEF});
  EXPECT_EQ(read.GetValue(), 0xDEADBEEFu);
  THexNum<std::int64_t> read64;
  ReadBytes(read64, false, Bytes{0x80, 0, 0, 0, 0, 0, 0, 1});
  EXPECT_EQ(read64.GetValue(), static_cast<std::int64_t>(0x8000000000000001ULL));
}

// A number whose setter is overridden sees the reset.
class CountingHex : public THexNum<std::uint32_t> {
 public:
  using THexNum::THexNum;
  // Counts the call before forwarding it, so a call that leaves the value unchanged is counted
  // too.
  bool SetValue(std::uint32_t value) override {
    ++sets;
    return THexNum::SetValue(value);
  }
  int sets = 0;
};

TEST(HexNum, ResetGoesThroughTheSetterAndClearDoesNot) {
  CountingHex number(5);
  number.Clear();
  EXPECT_EQ(number.sets, 0);
  // Set and Reset each pass through the virtual setter once, which makes two. A subclass that
  // reacts to changes in SetValue therefore sees both of them, but not Clear.
  number.Set(5);
  number.Reset();
  EXPECT_EQ(number.sets, 2);
  EXPECT_EQ(number.GetValue(), 0u);
  THexNum<std::uint32_t> a(3), b(3), c(4);
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_FALSE(a.IsEqual(&c));
}

// ---- length-limited strings

TEST(BoundedString, CutsAtTheLimitAndAtTheFirstZero) {
  TBVarString<100> string;
  const std::wstring long150(150, L'a');
  EXPECT_TRUE(string.SetText(long150));
  EXPECT_EQ(string.GetText(), std::wstring(100, L'a'));
  // The comparison is made after the cut: 150 letters become 100, which equal the text already
  // held, so nothing has changed.
  EXPECT_FALSE(string.SetText(long150));  // same text again: cut to the same
  EXPECT_FALSE(string.SetText(std::wstring(100, L'a')));

  // The explicit length of 5 is needed, because a wstring built from the bare literal would itself
  // stop at the zero.
  const std::wstring withZero(L"AB\0CD", 5);
  TBVarString<16> small;
  small.SetText(withZero);
  EXPECT_EQ(small.GetText(), L"AB");
  TBString<16> fixed(withZero);
  EXPECT_EQ(fixed.GetTextRaw(), L"AB");
}

TEST(BoundedString, LengthsCountUtf16UnitsAndNeverSplitAPair) {
  // U+1F600 takes two UTF-16 code units.
  const std::wstring face = L"\U0001F600";
  TBString<16> string;
  string.SetText(std::wstring(15, L'x') + face);
  EXPECT_EQ(string.GetText(), std::wstring(15, L'x'));  // the pair would reach 17 units
  string.SetText(std::wstring(14, L'x') + face);
  // 14 letters plus the two units of the pair make exactly 16. The count is in UTF-16 units even
  // where wchar_t is 32 bits wide and the face is a single element.
  EXPECT_EQ(string.Length(), 16);
  EXPECT_EQ(string.GetLength(), 16);
}

TEST(BoundedString, SettersReportChangesAsTheyShould) {
  TBVarString<16> string;
  std::wstring text = std::wstring(20, L'z');
  // ApplyText takes its argument by reference and both reads and rewrites it, so the caller's 20
  // letters become the 16 that were kept. The second call then passes the held text and reports no
  // change.
  EXPECT_TRUE(string.ApplyText(text));
  EXPECT_EQ(text, std::wstring(16, L'z'));  // written back cut
  EXPECT_FALSE(string.ApplyText(text));
  EXPECT_EQ(string.AssignText(L"hello"), L"hello");
  string.SetWide(L"abcdef", 3);
  EXPECT_EQ(string.GetText(), L"abc");
  string.SetAnsi("\xE9t\xE9", 3);
  EXPECT_EQ(string.GetText(), L"\u00E9t\u00E9");
  EXPECT_EQ(string.GetAnsiText(), "\xE9t\xE9");
  string.Format(L"%s-%d", L"a much longer text", 12345);
  // The raw text holds all 24 characters, past the limit of 16, and GetText applies the cut when
  // it is asked. Code that reads the raw text after Format must not count on the limit.
  EXPECT_EQ(string.GetTextRaw(), L"a much longer text-12345");  // Format does not cut
  EXPECT_EQ(string.GetText(), L"a much longer te");
}

// INT32_MIN is the answer for text that is not a number, whether it is empty or has trailing
// letters as in "1a".
TEST(BoundedString, AsIntegerReadsDecimalAndHex) {
  const std::pair<const wchar_t*, std::int32_t> cases[] = {
      {L"12", 12}, {L"0xff", 255}, {L"$10", 16}, {L"-5", -5}, {L"1a", INT32_MIN}, {L"", INT32_MIN}};
  for (const auto& [text, value] : cases) {
    TBVarString<16> string;
    string.SetText(text);
    EXPECT_EQ(string.AsInteger(), value) << text;
  }
}

TEST(BoundedString, TypeNamesAndKinds) {
  TBVarString<100> var;
  TBString<32> fixed;
  EXPECT_EQ(var.GetTypeName(), L"TBVarString<100>");
  EXPECT_EQ(fixed.GetTypeName(), L"TBString<32>");
  EXPECT_EQ(var.GetValueKind(), 5);
  EXPECT_EQ(fixed.GetValueKind(), 3);
  // -1 means there is no fixed size, since a counted record grows with its text. A padded record
  // takes N bytes in the narrow form and 2 * N in the wide one, here 32 and 64.
  EXPECT_EQ(var.GetFixedSize(nullptr, false), -1);
  EXPECT_EQ(var.GetFixedSize(nullptr, true), -1);
  EXPECT_EQ(fixed.GetFixedSize(nullptr, false), 32);
  EXPECT_EQ(fixed.GetFixedSize(nullptr, true), 64);
  EXPECT_EQ(var.GetMaxLength(), 100);
}

TEST(VarString, StreamFormsOfAShortText) {
  TBVarString<255> string;
  string.SetText(L"XY");
  EXPECT_EQ(WriteBytes(string, false), (Bytes{0x02, 0x58, 0x59}));
  // The leading count is in bytes, not characters, so two letters give 4 in the wide form.
  EXPECT_EQ(WriteBytes(string, true), (Bytes{0x04, 0x58, 0x00, 0x59, 0x00}));
  TBVarString<255> empty;
  EXPECT_EQ(WriteBytes(empty, false), (Bytes{0x00}));
  EXPECT_EQ(WriteBytes(empty, true), (Bytes{0x00}));
  // Code page 1252 in the 8-bit form.
  string.SetText(L"\u20AC\u00E9");
  EXPECT_EQ(WriteBytes(string, false), (Bytes{0x02, 0x80, 0xE9}));
}

TEST(VarString, ReadsBothFormsBack) {
  TBVarString<100> string;
  // The result is the number of bytes consumed: one for the count and four for the two units. The
  // bytes 3A 04 form U+043A.
  EXPECT_EQ(ReadBytes(string, true, Bytes{0x04, 0x41, 0x00, 0x3A, 0x04}), 5u);
  EXPECT_EQ(string.GetText(), L"A\u043A");
  ReadBytes(string, false, Bytes{0x03, 0x80, 0x41, 0xFC});
  EXPECT_EQ(string.GetText(), L"\u20ACA\u00FC");
  // A zero count must clear the text left by the previous read, not leave it standing.
  ReadBytes(string, true, Bytes{0x00});
  EXPECT_EQ(string.GetText(), L"");
  // An odd count takes only whole code units.
  ReadBytes(string, true, Bytes{0x03, 0x41, 0x00, 0x42});
  EXPECT_EQ(string.GetText(), L"A");
}

TEST(VarString, ZeroCharactersPlacedDirectlyStreamAsTheWideFormAllows) {
  const std::wstring withZero(L"AB\0CD", 5);
  TBVarString<100> short100;
  // TextRef gives direct access to the stored text and so bypasses the cut at the first zero that
  // SetText makes.
  short100.TextRef() = withZero;
  // With a limit of 100 the wide form writes all five units, zero included, for a count of 10. The
  // narrow form stops at the zero.
  EXPECT_EQ(WriteBytes(short100, true), (Bytes{10, 'A', 0, 'B', 0, 0, 0, 'C', 0, 'D', 0}));
  EXPECT_EQ(WriteBytes(short100, false), (Bytes{2, 'A', 'B'}));
  TBVarString<255> long255;
  long255.TextRef() = withZero;
  // With a limit of 255 the wide form stops at the zero as well, so the same stored text gives a
  // count of 4. The wide output thus depends on N, not just on the text.
  EXPECT_EQ(WriteBytes(long255, true), (Bytes{4, 'A', 0, 'B', 0}));
}

// Holds one string and streams it as the XML filter's UTF-8 element text.
template <int N>
class TVarStringHolder : public TBlockObject {
 public:
  TVarStringHolder() : TBlockObject(nullptr, 1, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"TVarStringHolder"; }
  // Serves both writing and reading: the filter decides the direction, and the string is passed by
  // address so that a read can fill it.
  void DoIOObject(TBlockFilter* filter) override { filter->DoIOValue(L"Text", &text, nullptr); }
  TBVarString<N> text;
};

// Runs one limit N through the setter, the narrow form, the wide form and the XML filter. It must
// return void, because the ASSERT macros leave the function with a plain return.
template <int N>
void CheckVarStringKeepsAllItsCharacters() {
  // The count is a single byte and a wide character takes two, so 127 characters, or 254 bytes, is
  // the most it can describe.
  constexpr std::size_t kWide = 127;
  // One below the limit, at it and one above, so that an error of one in the cut shows up.
  for (std::size_t length : {std::size_t(N - 1), std::size_t(N), std::size_t(N + 1)}) {
    SCOPED_TRACE(testing::Message() << "N=" << N << " length=" << length);
    std::wstring text;
    // Every seventh character, from index 3 on, is an accented letter that takes one byte in code
    // page 1252 but two in UTF-8. A limit that wrongly counted UTF-8 bytes would lose characters
    // here.
    for (std::size_t i = 0; i < length; ++i)
      text += i % 7 == 3 ? L'\u00E9' : static_cast<wchar_t>(L'a' + i % 26);
    const std::wstring held = text.substr(0, std::min<std::size_t>(length, N));
    TBVarString<N> string;
    EXPECT_EQ(string.SetText(text), !text.empty());
    EXPECT_EQ(string.GetTextRaw(), held);

    const Bytes narrow = WriteBytes(string, false);
    // A fatal check, since the next line indexes into the buffer.
    ASSERT_EQ(narrow.size(), 1 + held.size());
    EXPECT_EQ(narrow[0], held.size());
    TBVarString<N> fromNarrow;
    ReadBytes(fromNarrow, false, narrow);
    EXPECT_EQ(fromNarrow.GetText(), held);

    // The wide form carries at most 127 characters; the object keeps them all.
    const Bytes wide = WriteBytes(string, true);
    // For N = 255 and a full string this is 127, giving a record of 1 + 254 bytes; for N = 16 it
    // is 16, giving 33.
    const std::size_t streamed = std::min(held.size(), kWide);
    ASSERT_EQ(wide.size(), 1 + 2 * streamed);
    EXPECT_EQ(wide[0], 2 * streamed);
    EXPECT_EQ(string.GetTextRaw(), held);
    TBVarString<N> fromWide;
    ReadBytes(fromWide, true, wide);
    EXPECT_EQ(fromWide.GetText(), held.substr(0, streamed));

    TVarStringHolder<N> original, copy;
    original.text.SetText(text);
    Platform::MemoryStream stream;
    TXMLFilter writer(&stream, 0x01, nullptr);
    ASSERT_EQ(writer.Write(L"Holder", &original), 0);
    TXMLFilter reader(&stream, 0x01, nullptr);
    ASSERT_EQ(reader.Read(L"Holder", &copy), 0);
    // The XML text has no count byte, so even 255 characters come back whole where the wide binary
    // form kept 127.
    EXPECT_EQ(copy.text.GetText(), held);
  }
}

// 16 lies well inside the wide form's limit, 127 sits exactly on it, and 255 goes past it while
// still fitting the one-byte count of the narrow form.
TEST(VarString, KeepsAllNCharactersAndCutsOnlyTheWideStreamForm) {
  CheckVarStringKeepsAllItsCharacters<16>();
  CheckVarStringKeepsAllItsCharacters<127>();
  CheckVarStringKeepsAllItsCharacters<255>();
}

TEST(VarString, LongWideTextStreamsItsFirst127CharactersWithoutLogging) {
  TBVarString<255> string;
  std::vector<std::wstring> log =
      QrbTest::CaptureLog([&] { string.SetText(std::wstring(200, L'q')); });
  EXPECT_EQ(string.GetTextRaw(), std::wstring(200, L'q'));
  // An ASSERT that fails in here leaves just the lambda, so the checks after the capture still
  // run.
  log = QrbTest::CaptureLog([&] {
    Bytes wide = WriteBytes(string, true);
    ASSERT_EQ(wide.size(), 1u + 254u);
    EXPECT_EQ(wide[0], 254);
  });
  EXPECT_TRUE(log.empty());
  // A wide cut never splits a surrogate pair.
  string.SetText(std::wstring(126, L'q') + L"\U0001F600");
  // 126 letters and the pair need 128 units, one too many. The pair is dropped whole, leaving 126
  // * 2 = 252 bytes, though a single further unit would have fitted.
  EXPECT_EQ(WriteBytes(string, true).size(), 1u + 252u);
  EXPECT_EQ(string.GetTextRaw(), std::wstring(126, L'q') + L"\U0001F600");
}

TEST(FixedString, PaddedInBothFormsAndReadBack) {
  TBString<16> string(L"XY");
  // There is no count byte: two letters and 14 bytes of padding fill the 16-byte record, and in
  // the wide form 4 + 28 bytes fill 32.
  EXPECT_EQ(WriteBytes(string, false), Concat(Bytes{0x58, 0x59}, 14));
  EXPECT_EQ(WriteBytes(string, true), Concat(Bytes{0x58, 0x00, 0x59, 0x00}, 28));
  EXPECT_EQ(string.GetText(), L"XY");  // the padding is gone after the exchange

  TBString<16> narrow;
  EXPECT_EQ(ReadBytes(narrow, false, Concat(Bytes{0x58, 0x59}, 14)), 16u);
  EXPECT_EQ(narrow.GetText(), L"XY");
  TBString<16> wide;
  EXPECT_EQ(ReadBytes(wide, true, Concat(Bytes{0x58, 0x00, 0x59, 0x00}, 28)), 32u);
  EXPECT_EQ(wide.GetText(), L"XY");
}

TEST(FixedString, AFullRecordHasNoTerminatorAndACutKeepsPairsWhole) {
  TBString<16> string;
  // Sixteen letters fill the record to its last byte, so the reader has to stop at the record size
  // and cannot rely on finding a zero.
  Bytes full;
  for (int i = 0; i < 16; ++i) full.push_back(static_cast<std::uint8_t>('a' + i));
  ReadBytes(string, false, full);
  EXPECT_EQ(string.GetText(), L"abcdefghijklmnop");
  // A pair that would end beyond the limit is left out entirely, never half-written.
  string.SetText(std::wstring(15, L'x') + L"\U0001F600");
  Bytes wide = WriteBytes(string, true);
  ASSERT_EQ(wide.size(), 32u);
  // The 15 letters occupy bytes 0 to 29, so the last unit is bytes 30 and 31. It stays zero where
  // half of the pair would otherwise have landed.
  EXPECT_EQ(wide[30], 0);
  EXPECT_EQ(wide[31], 0);
  string.SetText(std::wstring(14, L'x') + L"\U0001F600");
  wide = WriteBytes(string, true);
  // After 14 letters the pair starts at byte 28. U+1F600 is the units D83D and DE00, each written
  // low byte first.
  EXPECT_EQ((Bytes{wide[28], wide[29], wide[30], wide[31]}), (Bytes{0x3D, 0xD8, 0x00, 0xDE}));
  TBString<16> back;
  ReadBytes(back, true, wide);
  EXPECT_EQ(back.GetText(), std::wstring(14, L'x') + L"\U0001F600");
}

TEST(BoundedString, EqualityIsExactAndCaseSensitive) {
  TBVarString<16> a, b, c;
  a.SetText(L"Name");
  b.SetText(L"Name");
  c.SetText(L"name");
  EXPECT_TRUE(a.IsEqual(&a));
  // Two separate objects with the same text must match, so the contents are compared and not the
  // addresses.
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_FALSE(a.IsEqual(&c));
}

}  // namespace
