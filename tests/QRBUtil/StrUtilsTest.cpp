#include <gtest/gtest.h>

#include "QRBUtil/StrUtils.h"

using namespace Qrbutil_ns;

TEST(StrUtils, GetTokenSplitsAndTrims) {
  struct Case {
    const wchar_t* text;
    std::uint32_t index;
    bool found;
    const wchar_t* token;  // "unchanged" where the result must be left alone
  };
  const Case cases[] = {
      {L"a, b ,c", 0, true, L"a"},
      {L"a, b ,c", 1, true, L"b"},
      {L"a, b ,c", 2, true, L"c"},
      {L"a, b ,c", 3, false, L"unchanged"},
      {L"a,,c", 1, true, L""},
      {L"a,,c", 2, true, L"c"},
      {L",a", 0, true, L""},
      {L",a", 1, true, L"a"},
      {L"a,", 1, true, L""},
      {L"  word\t ", 0, true, L"word"},
      {L"  word\t ", 1, false, L"unchanged"},
      {L"", 0, false, L"unchanged"},
      {L",", 0, true, L""},
      {L",", 1, true, L""},
      {L"x, y", 0xFFFFFFFFu, false, L"unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text '" << testing::PrintToString(std::wstring(c.text))
                                    << "' index " << c.index);
    std::wstring result = L"unchanged";
    EXPECT_EQ(StrGetToken(L',', c.text, c.index, result), c.found);
    EXPECT_EQ(result, c.token);
  }
}

TEST(StrUtils, TokenCountAppendsSeparatorPositions) {
  struct Case {
    const wchar_t* text;
    std::int32_t count;
    std::vector<std::uint32_t> positions;
  };
  const Case cases[] = {
      {L"a", 1, {}},
      {L"", 0, {}},
      {L",,", 3, {1, 2}},
      {L"ab,cd,e", 3, {3, 6}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> positions = {99};
    EXPECT_EQ(StrTokenCount(L',', c.text, &positions), c.count);
    std::vector<std::uint32_t> expected = {99};
    expected.insert(expected.end(), c.positions.begin(), c.positions.end());
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(StrTokenCount(L',', c.text, nullptr), c.count);
  }
}

TEST(StrUtils, ContainsOnlyAndCountChar) {
  const std::wstring digits = L"0123456789";
  EXPECT_TRUE(StrContainsOnly(L"123", digits));
  EXPECT_FALSE(StrContainsOnly(L"12a", digits));
  EXPECT_TRUE(StrContainsOnly(L"", digits));
  EXPECT_FALSE(StrContainsOnly(L"A", L"a"));  // case counts

  EXPECT_EQ(StrCountChar(L"a.b.c", L'.'), 2);
  EXPECT_EQ(StrCountChar(L"abc", L'.'), 0);
  EXPECT_EQ(StrCountChar(L"", L'.'), 0);
}

TEST(StrUtils, UnicodeToAnsi1252) {
  std::string result = "old";
  EXPECT_EQ(&UnicodeToAnsi1252(result, L"\u20AC"), &result);
  EXPECT_EQ(result, "\x80");
  EXPECT_EQ(UnicodeToAnsi1252(result, L"Caf\u00E9 \u4E00"), "Caf\xE9 ?");
  EXPECT_EQ(UnicodeToAnsi1252(result, L""), "");
}
