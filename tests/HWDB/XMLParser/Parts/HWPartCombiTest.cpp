// Part combinations: the two connections, cleared when their port or other unit is missing,
// the defaults of a bare element, separate lists, and the display text.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartCombi.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;

namespace {

// The element goes into the member list of the given type, and the cast yields null if the block
// creates another class. The tests use the pointer unchecked, so type and xml have to describe a
// combination.
THWPartCombi* AddCombi(THWFctBlock& block, std::uint32_t type, const std::string& xml) {
  QrbTest::XMLElement element(xml);
  return dynamic_cast<THWPartCombi*>(block.AddPartCombi(element, block.GetMemberList(type)));
}

TEST(HWPartCombi, Connections) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  // Array a holds PortID, Unit2ID and Port2ID; b holds the same three of the second connection. A
  // connection without its port or its other unit becomes 0, 0, 0: with PortID "/" the given
  // OtherPortID 1 is dropped as well. With both present, a missing OtherPortID stays undefined, as
  // in 3, 2, marker.
  const struct {
    const char* xml;
    std::uint32_t a[3], b[3];
  } cases[] = {
      {R"(<SUBPART type="17" ID="2" mode="1"/>)", {0, 0, 0}, {0, 0, 0}},
      {R"(<SUBPART ID="2" PortID="3" OtherID="2"/>)", {3, 2, QrbTest::kUndefinedMarker}, {0, 0, 0}},
      {R"(<SUBPART ID="2" PortID="/" OtherID="2" OtherPortID="1"/>)", {0, 0, 0}, {0, 0, 0}},
      {R"(<SUBPART ID="2" PortIDB="4" OtherIDB="5" OtherPortIDB="6"/>)", {0, 0, 0}, {4, 5, 6}},
      {R"(<SUBPART ID="2" PortID="1" OtherID="2" OtherPortID="3" PortIDB="/" OtherIDB="5"/>)",
       {1, 2, 3},
       {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    THWPartCombi* combi = AddCombi(*block, HWMT_SUBPART, c.xml);
    EXPECT_EQ(combi->GetPropertyUInt32(L"PortID"), c.a[0]);
    EXPECT_EQ(combi->GetPropertyUInt32(L"Unit2ID"), c.a[1]);
    EXPECT_EQ(combi->GetPropertyUInt32(L"Port2ID"), c.a[2]);
    EXPECT_EQ(combi->GetPropertyUInt32(L"PortIDB"), c.b[0]);
    EXPECT_EQ(combi->GetPropertyUInt32(L"Unit2IDB"), c.b[1]);
    EXPECT_EQ(combi->GetPropertyUInt32(L"Port2IDB"), c.b[2]);
    // Each case uses ID 2, so the list is emptied before the next element is added.
    block->GetMemberList(HWMT_SUBPART)->Clear();
  }
}

TEST(HWPartCombi, BareElementAndSeparateLists) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  // Both elements have ID 2. They do not clash, because sub-parts and components are kept in
  // separate lists and found by separate calls.
  THWPartCombi* sub = AddCombi(*block, HWMT_SUBPART, R"(<SUBPART type="17" ID="2" mode="1"/>)");
  THWPartCombi* component = AddCombi(*block, HWMT_COMPONENT, R"(<COMPONENT type="5" ID="2"/>)");
  EXPECT_EQ(sub->GetPropertyUInt32(L"Options"), QrbTest::kUndefinedMarker);
  EXPECT_EQ(sub->GetPropertyValueText(L"Label", 0, L"?"), L"");
  // The attribute mode="1" arrives under the property name ModeID.
  EXPECT_EQ(sub->GetPropertyUInt32(L"ModeID"), 1u);
  EXPECT_EQ(block->GetSubPart(2), sub);
  EXPECT_EQ(block->GetComponent(2), component);
  EXPECT_EQ(sub->GetClassName(), L"SubPart 17 (ID=2)");
  // A component shows the word SubPart too; the number after it is its type.
  EXPECT_EQ(component->GetClassName(), L"SubPart 5 (ID=2)");
}

TEST(HWPartCombi, MissingIDStaysUndefinedWithAWarning) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  // The element is added even without an ID. The loss shows in the import messages, where one
  // warning quotes the element.
  EXPECT_EQ(AddCombi(*block, HWMT_SUBPART, "<SUBPART/>")->GetID(), QrbTest::kUndefinedMarker);
  EXPECT_EQ(QrbTest::CountLinesWith(QrbTest::ImportMessages(*scope.db),
                                    L"Element requires \"ID\"-attribute: <SUBPART/>"),
            1u);
}

}  // namespace
