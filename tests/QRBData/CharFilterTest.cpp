/*
 * Pins down the predefined character filters, which judge a character or text for a purpose given
 * as bits and can replace what they reject. A filter restricts only when the purpose shares a bit
 * with its own mask; otherwise everything passes. The tests go from names and masks to a
 * replacement table and then to the exact firmware character set.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "QRBData/CharFilter.h"

using namespace Bo_ns;

namespace {

TEST(CharFilter, TheSixFiltersAndTheirNames) {
  const TCharFilter* filters[] = {&CharsAllValid, &CharsHostName,      &CharsHexDigits,
                                  &CharsNumbers,  &CharsDottedNumbers, &CharsFWCompliant};
  // Names are not unique: the hex filter reports the host name filter's name and the dotted filter
  // that of the plain numbers. Code must therefore tell filters apart by address, as the check
  // after the loop does.
  const wchar_t* names[] = {L"CharsAllValid", L"CharsHostName", L"CharsHostName",
                            L"CharsNumbers",  L"CharsNumbers",  L"CharsFWCompliant"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(filters[i]->GetName(), names[i]);
  EXPECT_NE(&CharsHostName, &CharsHexDigits);
}

TEST(CharFilter, AllValidAcceptsEverythingForEveryPurpose) {
  for (int purpose : {0, 1, 2, 3}) {
    for (wchar_t ch : {L'a', L' ', L'`', L'\u20AC', L'\x1F'})
      EXPECT_TRUE(CharsAllValid.IsValidChar(ch, purpose));
    // Contains a grave accent and a blank, which other filters here reject.
    std::wstring text = L"a`b c";
    EXPECT_FALSE(CharsAllValid.ReplaceInvalid(text, L'_'));
  }
}

TEST(CharFilter, PurposeMasksDecideWhetherAFilterApplies) {
  // The firmware filter leaves typing alone but acts when a value is set or replaced.
  EXPECT_TRUE(CharsFWCompliant.IsValidChar(L'`', 1));
  EXPECT_FALSE(CharsFWCompliant.IsValidChar(L'`', 2));
  // Purpose 3 combines bits 1 and 2; one shared bit is enough to make the filter act.
  EXPECT_FALSE(CharsFWCompliant.IsValidChar(L'`', 3));
  // A caller without purpose bits is never restricted.
  EXPECT_TRUE(CharsNumbers.IsValidChar(L'x', 0));
  EXPECT_FALSE(CharsNumbers.IsValidChar(L'x', 1));
  EXPECT_TRUE(CharsNumbers.IsValidText(L"12x", 0));
  EXPECT_FALSE(CharsNumbers.IsValidText(L"12x", 3));
}

struct ReplaceCase {
  const TCharFilter* filter;
  const wchar_t* text;
  const wchar_t* expected;
  bool replaced;
};

TEST(CharFilter, ReplaceInvalidTable) {
  // Each rejected character becomes one underscore, so the length stays the same. In 0xFF only the
  // x goes, leaving 0_FF, and the host name filter replaces blank and dot but keeps underscore,
  // plus and minus.
  const ReplaceCase cases[] = {
      {&CharsFWCompliant, L"a`b", L"a_b", true},
      {&CharsNumbers, L"12.5", L"12_5", true},
      {&CharsDottedNumbers, L"12.5", L"12.5", false},
      {&CharsHostName, L"ab c.d", L"ab_c_d", true},
      {&CharsHostName, L"Host_1+-", L"Host_1+-", false},
      {&CharsHexDigits, L"0xFF", L"0_FF", true},
      {&CharsFWCompliant, L"\u00C4rger \u20AC5", L"\u00C4rger _5", true},
      {&CharsNumbers, L"", L"", false},
  };
  for (const auto& c : cases) {
    // ReplaceInvalid edits its argument in place, so each row works on a copy.
    std::wstring text = c.text;
    // The result says whether anything was replaced, not whether the text is valid for some
    // purpose.
    EXPECT_EQ(c.filter->ReplaceInvalid(text, L'_'), c.replaced) << c.text;
    EXPECT_EQ(text, c.expected);
  }
}

TEST(CharFilter, EmptyTextAndTheZeroCharacterAreAlwaysValid) {
  for (const TCharFilter* filter :
       {&CharsAllValid, &CharsHostName, &CharsNumbers, &CharsFWCompliant}) {
    EXPECT_TRUE(filter->IsValidText(L"", 3));
    // Purpose 3 has both bits set, so the zero character passes on its own account and not because
    // the filter stood aside.
    EXPECT_TRUE(filter->IsValidChar(L'\0', 3));
  }
}

TEST(CharFilter, FirmwareSetHasTheAgreedCharacters) {
  EXPECT_EQ(std::wcslen(FirmwareCharacters), 120u);
  int printable = 0;
  for (wchar_t ch = 0x20; ch <= 0x7E; ++ch)
    if (CharsFWCompliant.IsValidChar(ch, 3)) ++printable;
  // 0x20 to 0x7E are 95 characters; one rejected leaves 94.
  EXPECT_EQ(printable, 94);  // every printable ASCII character but the grave accent
  for (wchar_t ch : {L'\u00D8', L'\u007F', L'\u00DF', L'\u00A3', L'\u00E7', L'\u00F1'})
    EXPECT_TRUE(CharsFWCompliant.IsValidChar(ch, 3));
  for (wchar_t ch : {L'\u00E1', L'\u20AC', L'\u00A0', L'\t'})
    EXPECT_FALSE(CharsFWCompliant.IsValidChar(ch, 3));
}

}  // namespace
