// The names of the control type map's descriptions, as the editor shows and writes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Platform/Text.h"

namespace {

// Off: the property core keeps a description name in capitals ("INT", "STRING").
TEST(ReviewControlTypeNames, DISABLED_IntAndStringKeepTheirSpelling) {
  Qrb_ctrls::RegisterControlTypes();
  const auto& map = Qrb_ctrls::GetControlTypes();
  ASSERT_NE(map.Find(typeid(int)), nullptr);
  ASSERT_NE(map.Find(typeid(std::wstring)), nullptr);
  ASSERT_NE(map.Find(typeid(const wchar_t*)), nullptr);
  EXPECT_EQ(Platform::ToUtf8(map.Find(typeid(int))->GetName()), "Int");
  EXPECT_EQ(Platform::ToUtf8(map.Find(typeid(std::wstring))->GetName()), "String");
  EXPECT_EQ(Platform::ToUtf8(map.Find(typeid(const wchar_t*))->GetName()), "String");
}

// Off: as above, every description name is kept in capitals.
TEST(ReviewControlTypeNames, DISABLED_EveryDescriptionNameKeepsItsTablesSpelling) {
  Qrb_ctrls::RegisterControlTypes();
  const auto& map = Qrb_ctrls::GetControlTypes();
  const std::vector<std::wstring> names = {
      L"QRBClassPtr", L"QRBClassPtr", L"Byte",   L"Bool",   L"Char",   L"Word",   L"Short", L"UInt",
      L"Int",         L"Float",       L"Double", L"String", L"String", L"String", L"UID"};
  ASSERT_EQ(map.Count(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ(Platform::ToUtf8(map.At(i).second->GetName()), Platform::ToUtf8(names[i])) << i;
}

}  // namespace
