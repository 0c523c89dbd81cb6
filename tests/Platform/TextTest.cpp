/*
 * Checks the conversions between wide text and UTF-16, UTF-8 and code page 1252, then the helpers
 * built on characters: unit counts, case mapping, trimming, integer parsing and field splitting.
 * Most tests walk a table of cases, and where a conversion has an inverse the same row is often
 * checked in both directions. Malformed input is expected to turn into U+FFFD or a default
 * character rather than to fail. Wide characters stand for whole code points, since the tables put
 * U+1F600 into a single wchar_t, so the tests need a 32-bit wchar_t.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Text.h"

using namespace Platform;

namespace {

// Building the string value by value keeps zero bytes, which a plain literal would end at, and
// lets bytes above 0x7F be written without a cast at each use.
std::string Bytes(std::initializer_list<unsigned> values) {
  std::string s;
  for (unsigned v : values) s.push_back(static_cast<char>(v));
  return s;
}

}  // namespace

TEST(Utf16, EncodesAndDecodesIncludingSupplementaryPlanes) {
  struct Case {
    std::wstring text;
    std::string bytes;
  };
  // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give the high surrogate D83D and its
  // lower ten, 0x200, the low one DE00. With the low byte first that is 3D D8 00 DE.
  const std::vector<Case> cases = {
      {L"", ""},
      {L"A", Bytes({0x41, 0x00})},
      {L"\u00E4\u20AC", Bytes({0xE4, 0x00, 0xAC, 0x20})},
      {L"\U0001F600", Bytes({0x3D, 0xD8, 0x00, 0xDE})},
      {L"a\U0010FFFFb", Bytes({0x61, 0x00, 0xFF, 0xDB, 0xFF, 0xDF, 0x62, 0x00})},
      {std::wstring(L"x\0y", 3), Bytes({0x78, 0x00, 0x00, 0x00, 0x79, 0x00})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf16LE(c.text), c.bytes);
    EXPECT_EQ(FromUtf16LE(c.bytes.data(), c.bytes.size()), c.text);
    std::u16string units = ToUtf16(c.text);
    // A unit is two bytes, so a character above U+FFFF counts as two units here although it is one
    // wchar_t.
    EXPECT_EQ(units.size() * 2, c.bytes.size());
    EXPECT_EQ(FromUtf16(units), c.text);
  }
}

TEST(Utf16, UnpairedSurrogatesAndOddBytesBecomeReplacement) {
  struct Case {
    std::u16string units;
    std::wstring text;
  };
  // The literals are split before the A because a hex escape takes in every hex digit that
  // follows. In the last row the first high surrogate becomes a replacement without consuming the
  // second, which still pairs with the low one after it.
  const std::vector<Case> cases = {
      {u"\xD83D", L"\uFFFD"},  // high at the end
      {u"\xD83D"
       u"A",
       L"\uFFFDA"},  // high followed by no low
      {u"\xDE00"
       u"A",
       L"\uFFFDA"},                        // low alone
      {u"\xDE00\xD83D", L"\uFFFD\uFFFD"},  // reversed pair
      {u"\xD83D\xD83D\xDE00", L"\uFFFD\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUtf16(c.units), c.text);

  // The single byte 0x42 at the end is half a unit; it becomes one replacement instead of being
  // dropped or read past.
  const std::string odd = Bytes({0x41, 0x00, 0x42});
  EXPECT_EQ(FromUtf16LE(odd.data(), odd.size()), L"A\uFFFD");
  EXPECT_EQ(FromUtf16LE(nullptr, 0), L"");
}

TEST(Utf16, Utf16LEGoesToUtf8AsThroughTheWideText) {
  // The direct conversion is held against the two-step one through wide text, so both must treat
  // damage alike. One row sets a lone low, a lone high and a whole pair side by side, then U+007F
  // and U+0080, where UTF-8 goes from one byte to two.
  const std::vector<std::string> inputs = {
      "",
      Bytes({0x41, 0x00}),
      Bytes({0x41, 0x00, 0x42}),                                // odd byte
      Bytes({0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}),  // 2, 3 and 4 UTF-8 bytes
      Bytes({0x3D, 0xD8}),                                      // high at the end
      Bytes({0x3D, 0xD8, 0x41, 0x00}),                          // high before no low
      Bytes({0x00, 0xDE, 0x3D, 0xD8, 0x3D, 0xD8, 0x00, 0xDE, 0x7F, 0x00, 0x80, 0x00}),
      Bytes({0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x08}),
  };
  for (const std::string& in : inputs)
    EXPECT_EQ(Utf16LEToUtf8(in.data(), in.size()), ToUtf8(FromUtf16LE(in.data(), in.size())));
  EXPECT_EQ(Utf16LEToUtf8(nullptr, 0), "");

  // Piece by piece into small buffers: the same bytes, no character split between pieces.
  std::string mixed;
  for (int i = 0; i < 40; ++i) mixed += Bytes({0x41, 0x00, 0x42, 0x00, 0x43, 0x00});
  // An odd last byte is cut off here, since in the middle it would shift every later unit by a
  // byte. The line below puts one at the very end, the only place where it keeps its meaning.
  for (const std::string& in : inputs) mixed += in.size() % 2 ? in.substr(0, in.size() - 1) : in;
  mixed += Bytes({0x44, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x45});
  const std::string whole = Utf16LEToUtf8(mixed.data(), mixed.size());
  // Four bytes hold the longest UTF-8 character, so this is the smallest room in which every
  // character fits. Rooms of 5 and 7 can leave space that the next character does not fit into,
  // and the piece must then end early.
  for (std::size_t room : {4u, 5u, 7u, 64u}) {
    SCOPED_TRACE(room);
    std::string pieces;
    std::size_t at = 0;
    std::vector<char> buffer(room);
    while (at < mixed.size()) {
      std::size_t consumed = 0;
      const std::size_t n =
          Utf16LEToUtf8Part(mixed.data() + at, mixed.size() - at, buffer.data(), room, consumed);
      // A call that consumed nothing would make this loop endless, so that stops the test.
      ASSERT_GT(consumed, 0u);
      ASSERT_LE(n, room);
      pieces.append(buffer.data(), n);
      // Input and output advance at different rates: a letter takes 2 bytes and writes 1, a
      // surrogate pair takes 4 and writes 4. Only consumed says where the next piece begins.
      at += consumed;
    }
    EXPECT_EQ(pieces, whole);
  }
}

TEST(Utf16, InvalidWideCharactersAreWrittenAsReplacement) {
  std::wstring bad;
  // A surrogate is no character on its own, and 0x110000 is one above the highest code point. Each
  // becomes one U+FFFD, which is the three bytes EF BF BD in UTF-8.
  bad.push_back(static_cast<wchar_t>(0xD800));
  bad.push_back(static_cast<wchar_t>(0x110000));
  EXPECT_EQ(ToUtf16(bad), u"\uFFFD\uFFFD");
  EXPECT_EQ(ToUtf8(bad), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, EncodesAndDecodesEveryLength) {
  struct Case {
    std::wstring text;
    std::string bytes;
  };
  // The rows sit on the edges where the length changes: U+007F and U+0080, U+07FF and U+0800,
  // U+FFFF and, with four bytes, up to the last code point U+10FFFF.
  const std::vector<Case> cases = {
      {L"abc", "abc"},
      {L"\u007F\u0080", Bytes({0x7F, 0xC2, 0x80})},
      {L"\u00FC\u07FF", Bytes({0xC3, 0xBC, 0xDF, 0xBF})},
      {L"\u0800\u20AC\uFFFF", Bytes({0xE0, 0xA0, 0x80, 0xE2, 0x82, 0xAC, 0xEF, 0xBF, 0xBF})},
      {L"\U0001F600\U0010FFFF", Bytes({0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.text), c.bytes);
    EXPECT_EQ(FromUtf8(c.bytes), c.text);
    EXPECT_TRUE(IsValidUtf8(c.bytes));
  }
}

TEST(Utf8, InvalidSequencesBecomeOneReplacementEachAndLoseNoFollowingText) {
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring text;
  };
  // A sequence that starts well and breaks off counts once: E2 82 before an A gives one
  // replacement. If the second byte is already not allowed after its lead, as 80 after E0, A0
  // after ED or 90 after F4, the lead stands alone and each following byte is replaced by itself.
  const std::vector<Case> cases = {
      {"lone continuation", Bytes({0x41, 0x80, 0x42}), L"A\uFFFDB"},
      {"truncated two-byte", Bytes({0xC3}), L"\uFFFD"},
      {"truncated before ASCII", Bytes({0xE2, 0x82, 0x41}), L"\uFFFDA"},
      {"overlong slash", Bytes({0xC0, 0xAF}), L"\uFFFD\uFFFD"},
      {"overlong three-byte", Bytes({0xE0, 0x80, 0xAF}), L"\uFFFD\uFFFD\uFFFD"},
      {"encoded surrogate", Bytes({0xED, 0xA0, 0x80}), L"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", Bytes({0xF4, 0x90, 0x80, 0x80}), L"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", Bytes({0xFF, 0x41}), L"\uFFFDA"},
      {"cp1252 text", Bytes({0x47, 0x72, 0xFC, 0xDF, 0x65}), L"Gr\uFFFD\uFFFDe"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.bytes), c.text) << c.what;
    EXPECT_FALSE(IsValidUtf8(c.bytes)) << c.what;
  }
}

TEST(Narrow, ValidUtf8IsReadAsUtf8ElseAsCp1252) {
  // The literal is split because the e would otherwise be read as a further digit of the hex
  // escape.
  EXPECT_EQ(FromNarrow("Gr\xC3\xBC\xC3\x9F"
                       "e"),
            L"Gr\u00FC\u00DFe");
  // FC can't begin a UTF-8 sequence, so the whole text is read as code page 1252. The decision is
  // made for the text at once, not byte by byte.
  EXPECT_EQ(FromNarrow("Gr\xFC\xDF"
                       "e"),
            L"Gr\u00FC\u00DFe");
  EXPECT_EQ(FromNarrow("\x80"), L"\u20AC");
  EXPECT_EQ(FromNarrow(""), L"");
}

TEST(Cp1252, HighControlRangeMapsAsTheSystemDoes) {
  struct Case {
    unsigned byte;
    wchar_t ch;
  };
  // Five bytes, 81, 8D, 8F, 90 and 9D, have no printable character and map to the control of the
  // same number. That keeps the mapping reversible for all 256 bytes.
  const std::vector<Case> cases = {
      {0x80, L'\u20AC'}, {0x81, L'\u0081'}, {0x82, L'\u201A'}, {0x83, L'\u0192'}, {0x84, L'\u201E'},
      {0x85, L'\u2026'}, {0x86, L'\u2020'}, {0x87, L'\u2021'}, {0x88, L'\u02C6'}, {0x89, L'\u2030'},
      {0x8A, L'\u0160'}, {0x8B, L'\u2039'}, {0x8C, L'\u0152'}, {0x8D, L'\u008D'}, {0x8E, L'\u017D'},
      {0x8F, L'\u008F'}, {0x90, L'\u0090'}, {0x91, L'\u2018'}, {0x92, L'\u2019'}, {0x93, L'\u201C'},
      {0x94, L'\u201D'}, {0x95, L'\u2022'}, {0x96, L'\u2013'}, {0x97, L'\u2014'}, {0x98, L'\u02DC'},
      {0x99, L'\u2122'}, {0x9A, L'\u0161'}, {0x9B, L'\u203A'}, {0x9C, L'\u0153'}, {0x9D, L'\u009D'},
      {0x9E, L'\u017E'}, {0x9F, L'\u0178'},
  };
  // The range 0x80 to 0x9F has 32 bytes, so a row lost in editing the table is noticed.
  ASSERT_EQ(cases.size(), 32u);
  for (const auto& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(FromCp1252(byte), std::wstring(1, c.ch)) << std::hex << c.byte;
    EXPECT_EQ(ToCp1252(std::wstring(1, c.ch)), byte) << std::hex << c.byte;
    EXPECT_TRUE(IsCp1252Representable(c.ch));
  }
}

TEST(Cp1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::wstring wide = FromCp1252(all);
  ASSERT_EQ(wide.size(), 256u);
  // Getting every byte back also proves that no two bytes share a character.
  EXPECT_EQ(ToCp1252(wide), all);
  EXPECT_EQ(wide[0xE4], L'\u00E4');
}

TEST(Cp1252, UnmappedCharactersBecomeTheDefault) {
  // C1 controls whose byte carries another character, and characters outside the page.
  for (wchar_t ch : {L'\u0080', L'\u009F', L'\u0100', L'\u03A9', L'\uFFFD', L'\U0001F600'}) {
    EXPECT_FALSE(IsCp1252Representable(ch)) << static_cast<unsigned>(ch);
    // One character gives one default, also for U+1F600, which would be two units in UTF-16.
    EXPECT_EQ(ToCp1252(std::wstring(1, ch)), "?");
    EXPECT_EQ(ToCp1252(std::wstring(1, ch), '_'), "_");
  }
}

TEST(Utf16Units, LengthAndCutCountPairsTwiceAndNeverSplitThem) {
  const std::wstring text = L"ab\U0001F600c";
  EXPECT_EQ(Utf16Length(L""), 0u);
  EXPECT_EQ(Utf16Length(text), 5u);
  struct Case {
    std::size_t maxUnits;
    std::wstring cut;
  };
  // The text counts 1 + 1 + 2 + 1 = 5 units. With a limit of 3 only half of the pair would fit, so
  // the cut falls back to "ab" and the result is shorter than the limit.
  const std::vector<Case> cases = {
      {0, L""}, {2, L"ab"}, {3, L"ab"}, {4, L"ab\U0001F600"}, {5, text}, {100, text},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CutToUtf16Units(text, c.maxUnits), c.cut) << c.maxUnits;
    EXPECT_LE(Utf16Length(CutToUtf16Units(text, c.maxUnits)), c.maxUnits);
  }
}

TEST(CaseMapping, FixedPairsInAllCoveredScripts) {
  struct Case {
    wchar_t lower;
    wchar_t upper;
  };
  // No single offset or parity covers these pairs. Many Latin, Greek and Cyrillic letters lie 0x20
  // apart, U+0451 and U+0401 lie 0x50 apart, and U+00FF has its capital at U+0178. U+0100 is an
  // even capital with its small letter next, but at U+0139 and U+017D the capital is odd.
  const std::vector<Case> pairs = {
      {L'a', L'A'},           {L'z', L'Z'},           {L'\u00E0', L'\u00C0'},
      {L'\u00FE', L'\u00DE'}, {L'\u00FF', L'\u0178'}, {L'\u0101', L'\u0100'},
      {L'\u0133', L'\u0132'}, {L'\u013A', L'\u0139'}, {L'\u0148', L'\u0147'},
      {L'\u014B', L'\u014A'}, {L'\u0153', L'\u0152'}, {L'\u0161', L'\u0160'},
      {L'\u0177', L'\u0176'}, {L'\u017E', L'\u017D'}, {L'\u03B1', L'\u0391'},
      {L'\u03C9', L'\u03A9'}, {L'\u03AC', L'\u0386'}, {L'\u03AF', L'\u038A'},
      {L'\u03CC', L'\u038C'}, {L'\u03CE', L'\u038F'}, {L'\u03CA', L'\u03AA'},
      {L'\u0430', L'\u0410'}, {L'\u044F', L'\u042F'}, {L'\u0451', L'\u0401'},
      {L'\u045F', L'\u040F'}, {L'\u0491', L'\u0490'},
  };
  for (const auto& p : pairs) {
    EXPECT_EQ(ToUpperChar(p.lower), p.upper) << std::hex << static_cast<unsigned>(p.lower);
    EXPECT_EQ(ToLowerChar(p.upper), p.lower) << std::hex << static_cast<unsigned>(p.upper);
    EXPECT_EQ(ToUpperChar(p.upper), p.upper);
    EXPECT_EQ(ToLowerChar(p.lower), p.lower);
  }
  // Two small sigmas share one capital, and lowering it gives U+03C3. The final form therefore
  // does not round-trip and can't be a row in the table above.
  EXPECT_EQ(ToUpperChar(L'\u03C2'), L'\u03A3');  // final sigma
  EXPECT_EQ(ToLowerChar(L'\u03A3'), L'\u03C3');
}

TEST(CaseMapping, CharactersWithoutASimplePairStay) {
  // '@' and '[' border A to Z, and U+00D7 and U+00F7 lie 0x20 apart inside the Latin-1 letter
  // ranges, so a plain range rule would wrongly change them. U+00B5 and U+017F do have capitals in
  // Unicode, yet these functions leave them alone.
  for (wchar_t ch : {L'0', L'_', L'@', L'[', L'\u00D7', L'\u00F7', L'\u00DF', L'\u00B5', L'\u0130',
                     L'\u0131', L'\u0138', L'\u0149', L'\u017F', L'\u20AC', L'\U0001F600'}) {
    EXPECT_EQ(ToUpperChar(ch), ch) << std::hex << static_cast<unsigned>(ch);
    EXPECT_EQ(ToLowerChar(ch), ch) << std::hex << static_cast<unsigned>(ch);
  }
}

TEST(CaseMapping, StringsAndComparison) {
  // Mapping goes character by character, so the sharp s stays one character instead of becoming SS
  // and the length never changes.
  EXPECT_EQ(ToUpper(L"Stra\u00DFe m\u00FCller \u00FF"), L"STRA\u00DFE M\u00DCLLER \u0178");
  EXPECT_EQ(ToLower(L"\u041C\u0418\u041A\u0421 \u0394"), L"\u043C\u0438\u043A\u0441 \u03B4");

  struct Case {
    std::wstring a, b;
    int sign;
  };
  const std::vector<Case> cases = {
      {L"", L"", 0},        {L"Fader", L"fADER", 0}, {L"\u00E4bc", L"\u00C4BC", 0},
      {L"abc", L"abd", -1}, {L"abd", L"ABC", 1},     {L"ab", L"abc", -1},
      {L"abc", L"AB", 1},   {L"a_", L"AA", 1},  // compared through upper case: '_' follows 'A'
  };
  for (const auto& c : cases) {
    const int r = CompareNoCase(c.a, c.b);
    // Only the sign of the result is compared, so CompareNoCase may return any positive or
    // negative number. A text that is the beginning of another sorts before it.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << std::string(c.a.begin(), c.a.end());
  }
}

TEST(Trim, RemovesControlsAndSpacesAtBothEndsOnly) {
  struct Case {
    std::wstring in, out;
  };
  // Everything up to U+0020 goes, including the zero character, whose row needs an explicit
  // length; the space between x and y stays.
  const std::vector<Case> cases = {
      {L"", L""},
      {L"   ", L""},
      {L" \t\r\n x y \x01", L"x y"},
      {L"\u00A0x\u00A0", L"\u00A0x\u00A0"},  // no-break space is above U+0020
      {std::wstring(L"\0a\0", 3), L"a"},
      {L"abc", L"abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Trim(c.in), c.out);
}

TEST(TextToInteger, ClassicSyntaxAtBothWidths) {
  struct Case {
    const wchar_t* text;
    bool ok32;
    std::int32_t v32;
    bool ok64;
    std::int64_t v64;
  };
  // Hex digits give a bit pattern, so 0xFFFFFFFF is -1 in 32 bits but 4294967295 in 64; decimal
  // text must lie in the signed range, so 2147483648 fails in 32. Leading zeros don't count
  // towards the width, as the nine digits of 0x000000001 show. Spaces are accepted in front but
  // not behind.
  const Case cases[] = {
      {L"42", true, 42, true, 42},
      {L"  -17", true, -17, true, -17},
      {L"+5", true, 5, true, 5},
      {L"$ff", true, 255, true, 255},
      {L"0x20104", true, 0x20104, true, 0x20104},
      {L"X1F", true, 31, true, 31},
      {L"0xFFFFFFFF", true, -1, true, 0xFFFFFFFFll},
      {L"0x000000001", true, 1, true, 1},
      {L"0x100000000", false, 0, true, 0x100000000ll},
      {L"2147483647", true, 2147483647, true, 2147483647},
      {L"2147483648", false, 0, true, 2147483648ll},
      {L"-2147483648", true, INT32_MIN, true, -2147483648ll},
      {L"9223372036854775808", false, 0, false, 0},
      {L"abc", false, 0, false, 0},
      {L"12 ", false, 0, false, 0},
      {L"0x", false, 0, false, 0},
      {L"", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    // 99 marks the output as untouched: a failed parse must leave the caller's value as it was.
    std::int32_t v32 = 99;
    std::int64_t v64 = 99;
    EXPECT_EQ(Platform::TextToInt32(c.text, v32), c.ok32) << Platform::ToUtf8(c.text);
    EXPECT_EQ(v32, c.ok32 ? c.v32 : 99) << Platform::ToUtf8(c.text);
    EXPECT_EQ(Platform::TextToInt64(c.text, v64), c.ok64) << Platform::ToUtf8(c.text);
    EXPECT_EQ(v64, c.ok64 ? c.v64 : 99) << Platform::ToUtf8(c.text);
  }
}

TEST(DelimitedText, FieldsSplitAsAStringListsDelimitedText) {
  // Blanks separate fields as the bar does, so "b c" is two fields, while blanks around a bar add
  // none. In quotes a doubled quote stands for one, a missing closing quote runs to the end, and a
  // closing quote ends the field even with no separator after it. A bar at the end adds an empty
  // field, but empty or blank text gives no fields at all.
  const struct {
    const wchar_t* text;
    std::vector<std::wstring> fields;
  } cases[] = {
      {L"a|b||c", {L"a", L"b", L"", L"c"}},
      {L"  a |b c|", {L"a", L"b", L"c", L""}},
      {L"\"x \"\"y\"\"\"|\"open", {L"x \"y\"", L"open"}},
      {L"\"ab\"cd|e", {L"ab", L"cd", L"e"}},
      {L"", {}},
      {L"   ", {}},
      {L"|", {L"", L""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Platform::SplitDelimitedText(c.text, L'|'), c.fields) << Platform::ToUtf8(c.text);
}
