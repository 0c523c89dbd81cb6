// Logic ports: the flags that follow the type however it is set, the widths of the fields,
// automatic port numbers and the display text.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWLogic.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;

namespace {

THWLogic* AddLogic(THWFctBlock& block, const std::string& xml) {
  QrbTest::XMLElement element(xml);
  return dynamic_cast<THWLogic*>(block.AddLogic(element));
}

TEST(HWLogic, FlagsFollowTheType) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  // A missing Type behaves like type 0. Types 0 and 128 set the direction, type 29 and the named
  // type $Lamp set the fixed label, and type 5 sets neither.
  const struct {
    const char* xml;
    std::uint32_t direction, fixedLabel;
  } cases[] = {{"<LOGIC/>", 1, 0},
               {R"(<LOGIC Type="0"/>)", 1, 0},
               {R"(<LOGIC Type="128"/>)", 1, 0},
               {R"(<LOGIC Type="29"/>)", 0, 1},
               {R"(<LOGIC Type="$Lamp"/>)", 0, 1},
               {R"(<LOGIC Type="5"/>)", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    THWLogic* logic = AddLogic(*block, c.xml);
    EXPECT_EQ(logic->GetPropertyUInt32(L"Direction"), c.direction);
    EXPECT_EQ(logic->GetPropertyUInt32(L"FixedLabel"), c.fixedLabel);
  }
  // Here the type changes through the property after parsing. Going from 29 to 128 must both clear
  // the fixed label and set the direction, or the flags would still describe the old type.
  THWLogic* logic = AddLogic(*block, R"(<LOGIC Type="29"/>)");
  EXPECT_EQ(logic->SetPropertyUInt32(L"Type", 128), 1);
  EXPECT_EQ(logic->GetPropertyUInt32(L"FixedLabel"), 0u);
  EXPECT_EQ(logic->GetPropertyUInt32(L"Direction"), 1u);
  // Two bits are set, one for type 128 and one for the direction; a fixed label left over from
  // type 29 would not fit this value.
  EXPECT_EQ(logic->GetLogicWord(), 0x80800000u);
}

TEST(HWLogic, WideValuesKeepTheirLowBits) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  THWLogic* logic = AddLogic(*block, R"(<LOGIC Assoc="74565" Type="300" name="Talk"/>)");
  // 74565 is 0x12345 and keeps its low 16 bits, 0x2345. Type keeps 8 bits: 300 is 0x12C, which
  // leaves 0x2C, or 44.
  EXPECT_EQ(logic->GetPropertyUInt32(L"Assoc"), 0x2345u);
  EXPECT_EQ(logic->GetPropertyUInt32(L"Type"), 44u);
  EXPECT_EQ(logic->GetClassName(), L"Talk");
}

TEST(HWLogic, PortNumbersFollowTheHighestInBlockZero) {
  QrbTest::MemberScope scope;
  auto zero = scope.Block(0);
  EXPECT_EQ(AddLogic(*zero, R"(<LOGIC LogicID="7"/>)")->GetID(), 7u);
  // The next number is the highest in the block plus one: 7 gives 8. Outside block 0 nothing is
  // assigned and the ID stays undefined.
  EXPECT_EQ(AddLogic(*zero, "<LOGIC/>")->GetID(), 8u);
  auto three = scope.Block(3);
  EXPECT_EQ(AddLogic(*three, "<LOGIC/>")->GetID(), static_cast<std::uint32_t>(HWI_UNDEFINED));
}

}  // namespace
