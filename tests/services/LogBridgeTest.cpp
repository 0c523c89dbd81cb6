#include "services/LogBridge.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qrbapp;

TEST(LogBridge, FallbackLineNamesTheLevelAndIsCut) {
  EXPECT_EQ(QIFF_FallbackText(L"IFF", 0x20002, L"disk full"), L"ERROR IFF disk full");
  const struct {
    std::uint32_t level;
    const wchar_t* name;
  } levels[] = {{0x100, L"COMMON"}, {0x101, L"CRIT"},  {0x102, L"ERROR"},      {0x103, L"WARN"},
                {0x104, L"INFO"},   {0x105, L"DEBUG"}, {0x106, L"DEBUGHEAVY"}, {0x10F, L"DEBUGHEAVY"}};
  for (const auto& l : levels) EXPECT_STREQ(QIFF_LevelName(l.level), l.name) << l.level;
  const std::wstring longText(5000, L'x');
  EXPECT_EQ(QIFF_FallbackText(L"IFF", 0x104, longText.c_str()).size(), 4095u);
}
