/*
 * Compares formatted wide strings with literal results: conversions and flags, wide and narrow
 * text, locale, malformed formats and cutting to a length. Most tests build a table of finished
 * results beside the expected ones and hand it to ExpectAll. The whole table is formatted before
 * the first comparison, so a mismatch is reported by its index, counted from 0 within that table.
 * The remaining tests need a check of their own, such as a size or a variable that must stay
 * unchanged.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "Platform/Format.h"

using namespace Platform;

namespace {

struct Case {
  std::wstring got;
  std::wstring expected;
};

void ExpectAll(const std::vector<Case>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
  }
}

// Turns variadic arguments into the va_list that FormatWNV takes. The result is kept in a local so
// that va_end runs before the return.
std::wstring ViaVaList(std::size_t maxChars, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::wstring out = FormatWNV(maxChars, format, args);
  va_end(args);
  return out;
}

}  // namespace

TEST(FormatW, FormatsOfTheSystemTexts) {
  const wchar_t* name = L"Core";
  // Length modifiers narrow the argument before printing: %hu of 70000 gives 70000 - 65536 = 4464,
  // %hhu of 300 gives 300 - 256 = 44, and %04hx of 0x12345 keeps 2345. A width is only a minimum,
  // so %04x prints all six digits of 0x1234AB and %3.3f prints 1234.500 uncut. The value
  // -9007199254740993 has a magnitude of 2^53 + 1, which would be lost on a detour through double.
  ExpectAll({
      {FormatW(L"<%04x> %s ", 0x1A2u, L"text"), L"<01a2> text "},
      {FormatW(L"%s-%s-%04d-%04d.log", L"Mixplan", L"host", 7, 12345),
       L"Mixplan-host-0007-12345.log"},
      {FormatW(L"Timer accuracy = %3.3f \u00B5s", 0.9765), L"Timer accuracy = 0.977 \u00B5s"},
      {FormatW(L"%3.3f", 1234.5), L"1234.500"},
      {FormatW(L"UNKNOWN exception code 0x%08X!", 0xC0000005u),
       L"UNKNOWN exception code 0xC0000005!"},
      {FormatW(L"0x%08x", 0xBEEFu), L"0x0000beef"},
      {FormatW(L"[%-*s]", 6, L"ab"), L"[ab    ]"},
      {FormatW(L"[%-20s]", name), L"[Core                ]"},
      {FormatW(L"%lld", -9007199254740993LL), L"-9007199254740993"},
      {FormatW(L"%06lld", 42LL), L"000042"},
      {FormatW(L"%6lld|%03lld", -5LL, 7LL), L"    -5|007"},
      {FormatW(L"Created: %lli", 1LL << 40), L"Created: 1099511627776"},
      {FormatW(L"%S Element", "Values"), L"Values Element"},
      {FormatW(L"%hs", "narrow"), L"narrow"},
      {FormatW(L"process-id(%hu)", 70000u), L"process-id(4464)"},
      {FormatW(L"%hhu", 300u), L"44"},
      {FormatW(L"execution time(%Li ms)", 123456789012LL), L"execution time(123456789012 ms)"},
      {FormatW(L"%c%c%c%c", L'Q', L'R', L'B', L'\u20AC'), L"QRB\u20AC"},
      {FormatW(L"%u.%u.%u.%u", 9u, 2u, 1u, 0u), L"9.2.1.0"},
      {FormatW(L"%d.%d.%d.%d", 10, -1, 0, 255), L"10.-1.0.255"},
      {FormatW(L"L: 0x%04X CP: 0x%04X", 0x409u, 0x4E4u), L"L: 0x0409 CP: 0x04E4"},
      {FormatW(L"ThreadID: %04x - ", 0x1234ABu), L"ThreadID: 1234ab - "},
      {FormatW(L"(%02u)", 3u), L"(03)"},
      {FormatW(L"%04hx", 0x12345u), L"2345"},
      {FormatW(L"%hX", 0xABCDu), L"ABCD"},
      {FormatW(L"char(%lc)", L'\u00E9'), L"char(\u00E9)"},
      {FormatW(L"count(% i)", 5), L"count( 5)"},
      {FormatW(L"100%%"), L"100%"},
      {FormatW(L"%I64d|%I64u", -3LL, 18446744073709551615ULL), L"-3|18446744073709551615"},
      {FormatW(L"%zu", static_cast<std::size_t>(77)), L"77"},
      {FormatW(L"%ld|%lu", -123456789012L, 4000000000UL), L"-123456789012|4000000000"},
  });
}

TEST(FormatW, StringsFollowTheWideConvention) {
  const char* nullNarrow = nullptr;
  const wchar_t* nullWide = nullptr;
  // A null text prints as (null), and a precision cuts that too, giving (nu for 3. A negative
  // width passed for * aligns left, and a negative precision counts as none. In the %.3S case the
  // third byte starts a second two-byte sequence, so only the first character remains; with
  // \xFC\xE4 the bytes are not UTF-8 and each one becomes a character. The narrow literals are
  // split before the letter e because a hex escape would otherwise take it as another digit.
  ExpectAll({
      {FormatW(L"%s", L"\U0001F600x"), L"\U0001F600x"},
      {FormatW(L"%ls|%ws", L"a", L"b"), L"a|b"},
      {FormatW(L"%s|%S", nullWide, nullNarrow), L"(null)|(null)"},
      {FormatW(L"[%.3s]", nullWide), L"[(nu]"},
      {FormatW(L"[%5s|%-5s]", L"ab", L"cd"), L"[   ab|cd   ]"},
      {FormatW(L"[%.2s]", L"abcdef"), L"[ab]"},
      {FormatW(L"[%*.*s]", 5, 2, L"abcdef"), L"[   ab]"},
      {FormatW(L"[%*s]", -4, L"x"), L"[x   ]"},
      {FormatW(L"[%.*s]", -1, L"abc"), L"[abc]"},
      // Narrow strings are UTF-8 when well-formed, else code page 1252.
      {FormatW(L"%S",
               "Gr\xC3\xBC\xC3\x9F"
               "e"),
       L"Gr\u00FC\u00DFe"},
      {FormatW(L"%hs",
               "Gr\xFC\xDF"
               "e \x80"),
       L"Gr\u00FC\u00DFe \u20AC"},
      // A precision counts bytes of a narrow text and drops a UTF-8 sequence it cuts.
      {FormatW(L"[%.2S]", "\xC3\xBC\xC3\xA4\xC3\xB6"), L"[\u00FC]"},
      {FormatW(L"[%.3S]", "\xC3\xBC\xC3\xA4\xC3\xB6"), L"[\u00FC]"},
      {FormatW(L"[%.4S]", "\xC3\xBC\xC3\xA4\xC3\xB6"), L"[\u00FC\u00E4]"},
      {FormatW(L"[%.2S]", "\xFC\xE4\xF6"), L"[\u00FC\u00E4]"},
      {FormatW(L"%C%hc%c", 'a', '\x80', L'b'), L"a\u20ACb"},
      {FormatW(L"[%3c|%-3c]", L'x', L'y'), L"[  x|y  ]"},
  });
}

TEST(FormatW, PrecisionOnNarrowStringReadsNoFurther) {
  // Neither array has a terminator and each precision equals the array's length, so looking for
  // the end of the text beyond the precision would read outside the array.
  const char unterminated[3] = {'a', 'b', 'c'};
  EXPECT_EQ(FormatW(L"%.3hs", unterminated), L"abc");
  const wchar_t wideUnterminated[2] = {L'x', L'y'};
  EXPECT_EQ(FormatW(L"%.2s", wideUnterminated), L"xy");
}

TEST(FormatW, NumbersWithFlagsAndPrecision) {
  // Signed narrowing wraps: %hhd of 200 gives 200 - 256 = -56, and %hd of 40000 gives 40000 -
  // 65536 = -25536. Zero padding goes between sign and digits, so %010.2f yields ten characters
  // with the minus first. The tie 2.5 rounds to the even 2. For 1e300 only the length is checked,
  // as it has 301 digits before the point.
  ExpectAll({
      {FormatW(L"%+d|%+d", 5, -5), L"+5|-5"},
      {FormatW(L"[%-6d]", 42), L"[42    ]"},
      {FormatW(L"[%*d]", 5, 42), L"[   42]"},
      {FormatW(L"%.5d", 42), L"00042"},
      {FormatW(L"%#x|%#o|%o", 255u, 8u, 8u), L"0xff|010|10"},
      {FormatW(L"%d", INT32_MIN), L"-2147483648"},
      {FormatW(L"%u", 0xFFFFFFFFu), L"4294967295"},
      {FormatW(L"%hhd", 200), L"-56"},
      {FormatW(L"%hd", 40000), L"-25536"},
      {FormatW(L"%e|%E", 12345.678, 0.00012), L"1.234568e+04|1.200000E-04"},
      {FormatW(L"%g|%G", 0.0001, 1e20), L"0.0001|1E+20"},
      {FormatW(L"%010.2f", -3.14159), L"-000003.14"},
      {FormatW(L"%Lf", 2.5L), L"2.500000"},
      {FormatW(L"%.0f", 2.5), L"2"},
      {FormatW(L"%f", 1e300).size() > 300 ? L"long" : L"short", L"long"},
  });
}

TEST(FormatW, DecimalPointIsIndependentOfTheLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string behind the returned
  // pointer.
  std::string saved = previous ? previous : "C";
  bool switched = false;
  // setlocale returns null for a name that is not installed, so the loop settles on the first one
  // that is.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "C.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      switched = true;
      break;
    }
  }
  EXPECT_EQ(FormatW(L"%3.3f", 1.5), L"1.500");
  // The locale belongs to the whole process and the skip below leaves the test, so it is restored
  // first.
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!switched) GTEST_SKIP() << "no other locale installed";
}

TEST(FormatW, PointerPrintsAsFullWidthUpperHex) {
  void* p = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0xABCDEF));
  // 0xABCDEF fills six digits; with 8-byte pointers the expected text has 16 - 6 = 10 zeros in
  // front.
  const std::wstring expected = std::wstring(2 * sizeof(void*) - 6, L'0') + L"ABCDEF";
  EXPECT_EQ(FormatW(L"%p", p), expected);
  EXPECT_EQ(FormatW(L"window(%p)", static_cast<void*>(nullptr)),
            L"window(" + std::wstring(2 * sizeof(void*), L'0') + L")");
}

TEST(FormatW, MalformedAndRefusedConversions) {
  int written = -1;
  // A percent sign at the end and the unknown %T are copied as they stand, and %T takes no
  // argument, so %d still gets 3. %n prints nothing but does use up its pointer, which is why the
  // following %d gets 4.
  ExpectAll({
      {FormatW(L"50%"), L"50%"},
      {FormatW(L"%T|%d", 3), L"%T|3"},
      {FormatW(L"a%nb%d", &written, 4), L"ab4"},
      {FormatW(nullptr), L""},
      {FormatW(L""), L""},
  });
  // A standard %n would have stored 1 here, the count of characters before it.
  EXPECT_EQ(written, -1);
}

TEST(FormatW, EmbeddedNulCharacterIsKept) {
  const std::wstring s = FormatW(L"%c%c", L'a', 0);
  // Size and character are checked apart because a string built from a plain literal would end at
  // the NUL. The assertion also guards the index below.
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[1], L'\0');
}

TEST(FormatWN, CutsToTheGivenNumberOfCharacters) {
  // The cut applies to the finished text, not to one conversion: abc-123 keeps its first five
  // characters, and 12 and 345 join to 12345 before it is cut to 1234.
  ExpectAll({
      {FormatWN(5, L"%s-%d", L"abc", 123), L"abc-1"},
      {FormatWN(0, L"%s", L"abc"), L""},
      {FormatWN(100, L"%s", L"abc"), L"abc"},
      {ViaVaList(4, L"%d%d", 12, 345), L"1234"},
  });
  // The limit counts characters only: all 4095 are text, with no place set aside for a terminator.
  const std::wstring longText(5000, L'x');
  EXPECT_EQ(FormatWN(4095, L"%s", longText.c_str()).size(), 4095u);
}
