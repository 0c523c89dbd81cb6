// Panel keys: automatic numbers in block 0, the strip-mapping flag, the function-list link,
// the position and the display text.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWKeyInfo.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;

namespace {

// Each call adds one more key to the block, so the keys of earlier cases are still there when a
// later case runs.
THWKeyInfo* AddKey(THWFctBlock& block, const std::string& xml) {
  QrbTest::XMLElement element(xml);
  return dynamic_cast<THWKeyInfo*>(block.AddKey(element));
}

TEST(HWKeyInfo, AttributeCases) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  // A StripMapID adds bit 0 to the given flags, so 4 becomes 5; without one the flags stay at 4
  // and the ID is undefined. Pos needs two numbers: 7 alone leaves the position at 0,0, and the
  // third number of -3,4,9 is ignored. The link loses its leading $$.
  const struct {
    const char* xml;
    std::uint32_t flags, stripMap;
    std::int32_t x, y;
    const wchar_t* link;
  } cases[] = {
      {R"(<KEY StripMapID="5" Flags="4"/>)", 5, 5, 0, 0, L""},
      {R"(<KEY Flags="4"/>)", 4, static_cast<std::uint32_t>(HWI_UNDEFINED), 0, 0, L""},
      {R"(<KEY Pos="7"/>)", 0, static_cast<std::uint32_t>(HWI_UNDEFINED), 0, 0, L""},
      {R"(<KEY Pos="-3,4,9" FctListLink="$$Talk"/>)", 0, static_cast<std::uint32_t>(HWI_UNDEFINED),
       -3, 4, L"Talk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    THWKeyInfo* key = AddKey(*block, c.xml);
    EXPECT_EQ(key->GetPropertyUInt32(L"Flags"), c.flags);
    EXPECT_EQ(key->GetPropertyUInt32(L"StripMapID"), c.stripMap);
    EXPECT_EQ(key->GetPropertyInt32(L"X"), c.x);
    EXPECT_EQ(key->GetPropertyInt32(L"Y"), c.y);
    // The fallback text is a question mark, so an empty result means that the link exists as an
    // empty value and was not merely missing.
    EXPECT_EQ(key->GetPropertyValueText(L"KeyFctListLink", 0, L"?"), c.link);
    EXPECT_EQ(key->GetPropertyUInt32(L"DefaultFct"), static_cast<std::uint32_t>(HWI_UNDEFINED));
  }
}

TEST(HWKeyInfo, DisplayText) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  EXPECT_EQ(AddKey(*block, R"(<KEY ID="3" type="2" text="Mute"/>)")->GetClassName(),
            L"Key 3 Type=2, Text=Mute");
  // The block is new, so entry 0 is the key added above; it must also be reachable through the key
  // interface.
  EXPECT_NE(dynamic_cast<IHWKey*>(block->GetMemberList(HWMT_KEY)->GetInfoAt(0)), nullptr);
}

}  // namespace
