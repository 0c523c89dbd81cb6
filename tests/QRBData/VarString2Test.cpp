/*
 * Checks a string value with a maximum length: how texts are cut, converted to numbers, written to
 * and read from bytes, copied, and reported to the application when they change. The options
 * choose the byte form, which is a fixed size or a one-byte or two-byte count, while the caller
 * chooses between 8-bit and UTF-16 characters. Write and Read carry a value through the same
 * stream calls a filter uses, so most form tests compare exact bytes and then read them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QRBData/BlockMsg.h"
#include "QRBData/CharFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/VarString2.h"
#include "services/QRBAppBase.h"
#include "support/ProtocolLog.h"
#include "support/RecordingFilter.h"
#include "support/TestObjects.h"
#include "support/ValueBytes.h"

using namespace Bo_ns;

// From BStringTest.cpp.

using QrbTest::Bytes;

namespace {

// The last argument is the size of the scratch buffer offered to the value; a test passes a small
// one to force the value to use its own.
Bytes Write(IBlockValue& value, bool wide, std::int32_t scratch = 65535) {
  return QrbTest::WriteBytes(value, wide, scratch);
}
std::size_t Read(IBlockValue& value, bool wide, const Bytes& bytes, std::int32_t scratch = 65535) {
  return QrbTest::ReadBytes(value, wide, bytes, scratch);
}

// Gives two bytes per character with the low byte first. Bits above 16 are dropped, so it serves
// for characters that fit into one unit.
Bytes Wide(const std::wstring& text) {
  Bytes bytes;
  for (wchar_t ch : text) {
    bytes.push_back(static_cast<std::uint8_t>(ch & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((ch >> 8) & 0xFF));
  }
  return bytes;
}
// The first argument is taken by value, so the caller's bytes stay as they were.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(VarString2, DefaultsNamesAndOptions) {
  TBVarString2 string(nullptr);
  EXPECT_EQ(string.GetTypeName(), L"TBVarString2[255]");
  EXPECT_EQ(string.GetMaxLength(), 255);
  EXPECT_EQ(string.GetValueKind(), 0);
  EXPECT_EQ(string.GetLength(), -1);
  EXPECT_EQ(string.GetCharFilter(), &CharsAllValid);
  // A size of -1 means that the form is not fixed and its length comes from a count in front of
  // the text.
  EXPECT_EQ(string.GetFixedSize(nullptr, true), -1);
  EXPECT_TRUE(string.IsValueType());
  TBVarString2 fixed(nullptr, 20, L"", VS_FIXED_SIZE | VS_BIG_SIZE | VS_IS_OBJECT_LABEL,
                     &CharsNumbers);
  EXPECT_EQ(fixed.GetFixedSize(nullptr, false), 20);
  // The fixed size is in bytes: 20 characters take 20 bytes in the 8-bit form and 40 in UTF-16.
  EXPECT_EQ(fixed.GetFixedSize(nullptr, true), 40);
  EXPECT_TRUE(fixed.IsBigSize());
  EXPECT_TRUE(fixed.IsObjectLabel());
  // The maximum length sits in the low 16 bits and the options above them, so 20 and 0x1C give
  // 0x001C0014.
  EXPECT_EQ(fixed.GetLengthAndOptions(), 20u | (0x1Cu << 16));
  EXPECT_EQ(fixed.GetCharFilter(), &CharsNumbers);
}

TEST(VarString2, MaxByteLengthTable) {
  struct Case {
    std::uint16_t maxLength, options;
    bool utf16;
    // UTF-16 takes two bytes per character and UTF-8 is reckoned at four, unless the maximum is
    // itself a byte limit. The result is then capped by what the count can say: 200 characters
    // make 400 bytes, cut to 255 with a one-byte count but kept with a two-byte count, where 80000
    // is cut to 65535.
    std::int32_t expected;
  } cases[] = {
      {32, 0, false, 32},
      {32, 0, true, 64},
      {32, VS_UTF8, false, 128},
      {32, VS_UTF8 | VS_UTF8_BYTE_LIMIT, false, 32},
      {200, 0, true, 255},
      {200, VS_BIG_SIZE, true, 400},
      {40000, VS_BIG_SIZE, true, 65535},
      {100, VS_UTF8, false, 255},
  };
  for (const auto& c : cases) {
    TBVarString2 string(nullptr, c.maxLength, L"", c.options, nullptr);
    EXPECT_EQ(string.GetMaxByteLength(c.utf16), c.expected) << c.maxLength << " " << c.options;
  }
}

TEST(VarString2, SetTextCutsAndReportsChanges) {
  TBVarString2 string(nullptr, 5, L"", 0, nullptr);
  EXPECT_TRUE(string.SetText(L"abcdefgh"));
  EXPECT_EQ(string.GetText(), L"abcde");
  // The result tells whether the stored text changed, so setting the same text again gives false.
  EXPECT_FALSE(string.SetText(L"abcde"));
  // The explicit length keeps the zero inside the argument; the stored text ends before it.
  EXPECT_TRUE(string.SetText(std::wstring(L"ab\0cd", 5)));
  EXPECT_EQ(string.GetText(), L"ab");
  // Cut to five UTF-16 units without splitting the pair at the end.
  EXPECT_TRUE(string.SetText(L"abcd\U0001F600"));
  // The pair takes units five and six. A plain cut at five would leave half of it, so the whole
  // pair goes and four characters remain.
  EXPECT_EQ(string.GetText(), L"abcd");
  EXPECT_EQ(string.AssignAndGet(L"xyz1234"), L"xyz12");
  std::wstring text = L"12345678";
  // The caller's own string is changed too, so it shows what was really stored.
  EXPECT_TRUE(string.ApplyText(text));
  EXPECT_EQ(text, L"12345");
}

TEST(VarString2, Utf8LimitsCountCharactersAndBytes) {
  // The stored text may hold as many characters as the byte form; GetText gives the maximum.
  TBVarString2 chars(nullptr, 32, L"", VS_UTF8, nullptr);
  // 32 characters at up to four bytes allow 128 bytes, so 40 one-byte letters are stored whole,
  // and the cut to 32 happens in GetText.
  const std::wstring forty(40, L'a');
  EXPECT_TRUE(chars.SetText(forty));
  EXPECT_EQ(chars.GetTextCopy(), forty);
  EXPECT_EQ(chars.GetText(), std::wstring(32, L'a'));
  // A byte limit of 125: 41 three-byte characters (123 bytes) remain.
  TBVarString2 bytes(nullptr, 125, L"", VS_UTF8 | VS_UTF8_BYTE_LIMIT, nullptr);
  // Writing through the reference skips the limits, so LimitLength has to be called afterwards. A
  // 42nd character would need 126 bytes, one more than allowed.
  bytes.TextRef() = std::wstring(100, L'\u20AC');
  EXPECT_TRUE(bytes.LimitLength());
  EXPECT_EQ(bytes.GetTextCopy(), std::wstring(41, L'\u20AC'));
}

TEST(VarString2, IntegersAreDecimalOnly) {
  // INT32_MIN also stands for a text that is no number: a hexadecimal prefix, a trailing space, an
  // empty text or a value one above the range. The text -2147483648 gives the same result by being
  // a real number.
  const std::pair<const wchar_t*, std::int32_t> cases[] = {{L"42", 42},
                                                           {L"-17", -17},
                                                           {L"+3", 3},
                                                           {L"2147483647", 2147483647},
                                                           {L"-2147483648", INT32_MIN},
                                                           {L"0x10", INT32_MIN},
                                                           {L"2147483648", INT32_MIN},
                                                           {L"", INT32_MIN},
                                                           {L"1 ", INT32_MIN}};
  for (const auto& [text, value] : cases) {
    TBVarString2 string(nullptr, 32, text, 0, nullptr);
    EXPECT_EQ(string.ToInt(), value) << text;
    EXPECT_EQ(string.AsInteger(), value) << text;
  }
  TBVarString2 bad(nullptr, 32, L"x", 0, nullptr);
  std::int32_t out = 99;
  EXPECT_FALSE(bad.TryToInt(out));
  // On failure the output keeps its old value, so a caller can set a default beforehand.
  EXPECT_EQ(out, 99);
}

// One row of the table. The expected bytes serve twice: as the result of writing the text and as
// the input for reading it back.
struct FormCase {
  const char* name;
  std::uint16_t maxLength;
  std::uint16_t options;
  bool wide;
  std::wstring text;
  Bytes expected;
};

TEST(VarString2, StreamFormsTable) {
  // A count is in bytes, not characters, and does not include itself: XY in UTF-16 has the count
  // 4. The two-byte count has its high byte first, although UTF-16 characters have their low byte
  // first. Fixed forms carry no count and are filled up with zeros.
  const FormCase cases[] = {
      {"byte count, UTF-16", 255, 0, true, L"XY", Cat({4}, Wide(L"XY"))},
      {"byte count, 1252", 255, 0, false, L"X\u20AC", {2, 'X', 0x80}},
      {"byte count, UTF-8", 255, VS_UTF8, false, L"X\u20AC", {4, 'X', 0xE2, 0x82, 0xAC}},
      {"two-byte count, UTF-16", 300, VS_BIG_SIZE, true, L"XY", Cat({0, 4}, Wide(L"XY"))},
      {"two-byte count, 1252", 300, VS_BIG_SIZE, false, L"XY\u00E9", {0, 3, 'X', 'Y', 0xE9}},
      {"two-byte count, UTF-8", 300, VS_BIG_SIZE | VS_UTF8, false, L"\u00E9", {0, 2, 0xC3, 0xA9}},
      {"fixed, UTF-16", 4, VS_FIXED_SIZE, true, L"XY", {'X', 0, 'Y', 0, 0, 0, 0, 0}},
      {"fixed, 1252", 4, VS_FIXED_SIZE, false, L"XY", {'X', 'Y', 0, 0}},
      {"fixed, UTF-8", 4, VS_FIXED_SIZE | VS_UTF8, false, L"\u00E9", {0xC3, 0xA9, 0, 0}},
      {"empty, 1252", 255, 0, false, L"", {0}},
      {"empty, two-byte count", 255, VS_BIG_SIZE, true, L"", {0, 0}},
  };
  for (const auto& c : cases) {
    TBVarString2 string(nullptr, c.maxLength, c.text, c.options, nullptr);
    EXPECT_EQ(Write(string, c.wide), c.expected) << c.name;
    // Starts with another text, so a read that does nothing would be noticed, also for the empty
    // cases.
    TBVarString2 back(nullptr, c.maxLength, L"old", c.options, nullptr);
    Read(back, c.wide, c.expected);
    EXPECT_EQ(back.GetText(), c.text) << c.name;
  }
}

TEST(VarString2, LongWideTextWithOneByteCountTakes127Characters) {
  TBVarString2 string(nullptr, 300, std::wstring(200, L'w'), 0, nullptr);
  Bytes bytes = Write(string, true);
  // A one-byte count ends at 255, and UTF-16 needs an even number of bytes: 127 characters make
  // 254, and the count itself brings the total to 255.
  ASSERT_EQ(bytes.size(), 255u);
  EXPECT_EQ(bytes[0], 254);
  TBVarString2 back(nullptr, 300, L"", 0, nullptr);
  Read(back, true, bytes);
  EXPECT_EQ(back.GetText(), std::wstring(127, L'w'));
  // The 8-bit form of a text beyond 255 bytes is cut to what its count can say.
  Bytes narrow = Write(string, false);
  // 200 one-byte characters fit the count, so nothing is lost: 200 plus the count byte.
  EXPECT_EQ(narrow.size(), 201u);
}

TEST(VarString2, FixedSizeWideWritesTheWholeMaximumLength) {
  TBVarString2 string(nullptr, 200, std::wstring(150, L'f'), VS_FIXED_SIZE, nullptr);
  Bytes bytes = Write(string, true);
  // Without a count the limit of 255 does not apply: 200 characters take 400 bytes, of which the
  // text fills 300 and zeros the other 100.
  ASSERT_EQ(bytes.size(), 400u);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 300), Wide(std::wstring(150, L'f')));
  EXPECT_EQ(Bytes(bytes.begin() + 300, bytes.end()), Bytes(100, 0));
  TBVarString2 back(nullptr, 200, L"", VS_FIXED_SIZE, nullptr);
  Read(back, true, bytes);
  EXPECT_EQ(back.GetText(), std::wstring(150, L'f'));
  // A scratch buffer too small for the form makes the value use a buffer of its own.
  EXPECT_EQ(Write(string, true, 16), bytes);
}

TEST(VarString2, TwoByteCountOfZeroReadsEmpty) {
  TBVarString2 string(nullptr, 300, L"before", VS_BIG_SIZE, nullptr);
  Read(string, true, Bytes{0, 0});
  EXPECT_EQ(string.GetText(), L"");
  // A fixed size of zero characters writes no bytes at all, not even a count.
  TBVarString2 empty(nullptr, 0, L"", VS_FIXED_SIZE, nullptr);
  EXPECT_EQ(Write(empty, true), Bytes{});
}

TEST(VarString2, CharacterFilterReplacesOnlyTheEightBitFormAndLogs) {
  // The backtick is not allowed by this filter and is written as an underscore. The stored text
  // keeps it, and so does the UTF-16 form.
  TBVarString2 string(nullptr, 32, L"a`b", 0, &CharsFWCompliant);
  Bytes narrow;
  auto log = QrbTest::CaptureLog([&] { narrow = Write(string, false); });
  EXPECT_EQ(narrow, (Bytes{3, 'a', '_', 'b'}));
  EXPECT_TRUE(QrbTest::AnyContains(
      log, L"Character Filter 'CharsFWCompliant' applied to String(a_b), Original(a`b)"));
  EXPECT_EQ(string.GetText(), L"a`b");
  log = QrbTest::CaptureLog([&] { EXPECT_EQ(Write(string, true), Cat({6}, Wide(L"a`b"))); });
  EXPECT_FALSE(QrbTest::AnyContains(log, L"Character Filter"));
  // Nothing to replace, nothing logged.
  TBVarString2 clean(nullptr, 32, L"abc", 0, &CharsFWCompliant);
  log = QrbTest::CaptureLog([&] { Write(clean, false); });
  EXPECT_FALSE(QrbTest::AnyContains(log, L"Character Filter"));
}

// Texts written through a scratch buffer that holds the bytes of earlier values, as a filter's
// buffer does: a plain ASCII text, one that turns into other bytes part way, one the filter
// changes part way and one the copy of an object keeps unfiltered give the bytes of their form
// and nothing of what the buffer held.
TEST(VarString2, TextsWriteTheirFormOverAScratchBufferOfEarlierBytes) {
  // The flags go to the recording filter and the other fields describe the string, so one loop
  // covers copies of objects as well as ordinary writing.
  struct Case {
    const char* name;
    std::uint16_t maxLength;
    std::uint16_t options;
    const TCharFilter* filter;
    std::uint32_t flags;
    bool wide;
    std::wstring text;
    Bytes expected;
  };
  // Characters are never written in part. After 254 letters the two bytes of the next one would
  // make 256, so the count stays at 254. With a maximum of 3, a pair after two letters would need
  // a fourth unit and is dropped whole. A lone surrogate is written as U+FFFD, the bytes 0xFD
  // 0xFF.
  const Case cases[] = {
      {"plain past the byte count", 300, 0, nullptr, 0, false, std::wstring(300, L'n'),
       Cat({255}, Bytes(255, 'n'))},
      {"plain, then a 1252 letter", 255, 0, nullptr, 0, false, L"abc\u00E9",
       {4, 'a', 'b', 'c', 0xE9}},
      {"plain, then a UTF-8 letter past the count", 300, VS_UTF8, nullptr, 0, false,
       std::wstring(254, L'a') + L"\u00E9", Cat({254}, Bytes(254, 'a'))},
      {"plain, then a refused character", 32, 0, &CharsFWCompliant, 0, false, L"ab`",
       {3, 'a', 'b', '_'}},
      {"an object copy keeps a refused character", 32, 0, &CharsFWCompliant, BF_MODE_OBJECT_COPY,
       false, L"a`b", {3, 'a', '`', 'b'}},
      {"fixed, plain", 6, VS_FIXED_SIZE, nullptr, 0, false, L"ab", {'a', 'b', 0, 0, 0, 0}},
      {"fixed, then a 1252 letter", 6, VS_FIXED_SIZE, nullptr, 0, false, L"ab\u00E9",
       {'a', 'b', 0xE9, 0, 0, 0}},
      {"fixed UTF-8, plain", 4, VS_FIXED_SIZE | VS_UTF8, nullptr, 0, false, L"ab",
       {'a', 'b', 0, 0}},
      {"two-byte count, allowed", 300, VS_BIG_SIZE, &CharsHostName, 0, false, L"Host-1",
       {0, 6, 'H', 'o', 's', 't', '-', '1'}},
      {"two-byte count, a refused space", 300, VS_BIG_SIZE, &CharsHostName, 0, false, L"Host 1",
       {0, 6, 'H', 'o', 's', 't', '_', '1'}},
      {"a zero ends the text", 32, 0, nullptr, 0, false, std::wstring(L"ab\0cd", 5),
       {2, 'a', 'b'}},
      {"a character beyond 16 bits counts two units", 3, 0, nullptr, 0, false, L"ab\U0001F600",
       {2, 'a', 'b'}},
      {"UTF-16, single units", 255, 0, nullptr, 0, true, L"a\u00E9\u20AC",
       {6, 'a', 0, 0xE9, 0, 0xAC, 0x20}},
      {"UTF-16, then a pair", 255, 0, nullptr, 0, true, L"a\U0001F600b",
       {8, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE, 'b', 0}},
      {"UTF-16, a lone surrogate", 255, 0, nullptr, 0, true, L"a\xD800", {4, 'a', 0, 0xFD, 0xFF}},
      {"UTF-16 fixed, single units", 3, VS_FIXED_SIZE, nullptr, 0, true, L"ab",
       {'a', 0, 'b', 0, 0, 0}},
      {"UTF-16 two-byte count", 300, VS_BIG_SIZE, nullptr, 0, true, L"ab", {0, 4, 'a', 0, 'b', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBVarString2 string(nullptr, c.maxLength, c.text, c.options, c.filter);
    // Kept to show afterwards that writing, with or without replaced characters, leaves the text
    // alone.
    const std::wstring before = string.GetText();
    QrbTest::RecordingFilter filter(BF_DIR_WRITE, c.flags);
    // Filled with 0xCC, so a byte the value forgets to write, such as the zeros of a fixed form,
    // shows up in the comparison.
    std::vector<std::uint8_t> scratch(70000, 0xCC);
    std::uint8_t flag = 0;
    // The result is read through the returned pointer, since the value may use a buffer other than
    // the scratch one.
    auto* data = static_cast<std::uint8_t*>(string.GetStreamData(
        &filter, c.wide, &flag, scratch.data(), static_cast<std::int32_t>(scratch.size())));
    const std::int32_t fixed = string.GetFixedSize(&filter, c.wide);
    // The length comes from the form itself: the fixed size, or the count plus its own one or two
    // bytes. For {0, 6, ...} that is 2 + 6 = 8.
    const std::size_t size = fixed >= 0            ? static_cast<std::size_t>(fixed)
                             : string.IsBigSize() ? 2 + (std::size_t{data[0]} << 8 | data[1])
                                                  : 1 + std::size_t{data[0]};
    EXPECT_EQ(Bytes(data, data + size), c.expected);
    // Ends the exchange by giving back the flag and pointer that GetStreamData handed out; in the
    // writing direction this must not change the text.
    string.SetStreamData(&filter, c.wide, flag, false, data);
    EXPECT_EQ(string.GetText(), before) << "a replaced character stays in the text";
    // Write has no parameter for flags, so the row with the object-copy flag cannot be repeated
    // through it.
    if (c.flags == 0) {
      EXPECT_EQ(Write(string, c.wide), c.expected) << "through a clean buffer";
    }
  }
}

TEST(VarString2, AFixedSizeReadEndsAtTheFirstZero) {
  TBVarString2 string(nullptr, 8, L"XY", VS_FIXED_SIZE, nullptr);
  Bytes bytes = {'A', 'B', 'C', 0, 0, 0, 0, 0};
  Read(string, false, bytes);
  // The zeros are filling and do not belong to the text, and nothing of the old XY remains.
  EXPECT_EQ(string.GetText(), L"ABC");
}

// An 8-bit text read is cut as LimitLength cuts a text: to the maximum length, and at its first
// zero.
TEST(VarString2, An8BitReadIsCutToTheMaximumLengthOrAtItsFirstZero) {
  const struct {
    const char* name;
    std::uint16_t maxLength, options;
    Bytes bytes;
    std::wstring text;
  } cases[] = {
      {"longer than the maximum", 4, 0, {6, 'A', 'B', 'C', 'D', 'E', 'F'}, L"ABCD"},
      {"a zero inside", 8, 0, {5, 'A', 'B', 0, 'C', 'D'}, L"AB"},
      {"longer, with a zero", 3, 0, {5, 'A', 0, 'B', 'C', 'D'}, L"A"},
      {"two-byte count, a zero", 300, VS_BIG_SIZE, {0, 3, 'X', 0, 'Y'}, L"X"},
      {"high bytes", 8, 0, {3, 0x80, 0xE9, 'Z'}, L"\u20AC\u00E9Z"},
      {"fixed, all of it", 4, VS_FIXED_SIZE, {'A', 'B', 'C', 'D'}, L"ABCD"},
  };
  for (const auto& c : cases) {
    TBVarString2 string(nullptr, c.maxLength, L"old", c.options, nullptr);
    Read(string, false, c.bytes);
    EXPECT_EQ(string.GetText(), c.text) << c.name;
  }
}

TEST(VarString2, AssignCloneAndEquality) {
  TBVarString2 source(nullptr, 10, L"Studio", VS_UTF8, &CharsHostName);
  TBVarString2 target(nullptr, 3, L"", 0, nullptr);
  EXPECT_TRUE(target.Assign(&source));
  // The target keeps its own maximum of 3 and cuts the assigned text to it. The second Assign
  // arrives at the same Stu, so it reports no change.
  EXPECT_EQ(target.GetText(), L"Stu");
  EXPECT_FALSE(target.Assign(&source));
  TQRBEditObjectDummy other;
  // An object of another class is refused without a change.
  EXPECT_FALSE(target.Assign(&other));

  QrbTest::TTestNode owner(nullptr, 1);
  source.SetOwner(&owner);
  std::unique_ptr<IQRBClass> clone(source.Clone());
  auto* copy = dynamic_cast<TBVarString2*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetText(), L"Studio");
  EXPECT_EQ(copy->GetMaxLength(), 10);
  EXPECT_EQ(copy->GetOptions(), VS_UTF8);
  EXPECT_EQ(copy->GetCharFilter(), &CharsHostName);
  // The copy takes over text, limits, options and filter, but not the owner: it belongs to whoever
  // holds the clone.
  EXPECT_EQ(copy->GetOwner(), nullptr);
  EXPECT_TRUE(copy->IsEqual(&source));
  // Equality respects upper and lower case.
  copy->SetText(L"studio");
  EXPECT_FALSE(copy->IsEqual(&source));
}

TEST(VarString2, NotifiesTheApplicationOfEffectiveChanges) {
  Qrbapp::TQRBAppBase app;
  std::vector<Platform::LParam> received;
  // Keeps the parameter of each message, which identifies the owner of the changed string.
  auto id = app.GetDispatcher().RegisterReceiver(
      QRB_WM_VARSTRING_CHANGED, [&](std::uint32_t, Platform::WParam, Platform::LParam lParam) {
        received.push_back(lParam);
        return Platform::LResult{1};
      });
  TBVarString2 string(nullptr, 16, L"", VS_NOTIFY_ON_CHANGE, nullptr);
  EXPECT_TRUE(string.SetText(L"one"));
  EXPECT_FALSE(string.SetText(L"one"));
  string.Clear();
  string.Reset();
  string.Format(L"%d", 5);
  // Setting one, clearing and formatting make three messages. Repeating one changes nothing, and
  // neither does Reset on a string that is already empty.
  EXPECT_EQ(received.size(), 3u);
  EXPECT_EQ(received.at(0), 0);

  QrbTest::TTestNode node(nullptr, 1);
  string.SetOwner(&node);
  string.SetText(L"two");
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received.back(), 0);  // the test node has no class part
  TBlockMsg classOwner(nullptr);
  string.SetOwner(&classOwner);
  string.SetText(L"three");
  ASSERT_EQ(received.size(), 5u);
  // The message carries the address of the owner's IQRBClass part. The cast to that base comes
  // first because, with several bases, its address can differ from that of the whole object.
  EXPECT_EQ(received.back(),
            reinterpret_cast<Platform::LParam>(static_cast<IQRBClass*>(&classOwner)));

  TBVarString2 silent(nullptr, 16, L"", 0, nullptr);
  silent.SetText(L"x");
  silent.Clear();
  // Without the notify option no message is sent, so the count stays at 5.
  EXPECT_EQ(received.size(), 5u);
  // The receiver refers to the local list, which is destroyed before the application, so it is
  // taken out while both still exist.
  app.GetDispatcher().UnregisterReceiver(id);
}

TEST(VarString2, TheSharedEmptyString) {
  TBBaseStringIntf* empty = GetEmptyVarString2();
  ASSERT_NE(empty, nullptr);
  // Repeated calls give the same object, so callers share it and must not delete it.
  EXPECT_EQ(empty, GetEmptyVarString2());
  EXPECT_EQ(empty->GetText(), L"");
}

}  // namespace
