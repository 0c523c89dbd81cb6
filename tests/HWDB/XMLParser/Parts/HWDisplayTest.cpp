// Panel displays and their lines: automatic display numbers, undefined size, lines without ID,
// the namespaces of "options" and the display texts.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWDisplay.h"
#include "HWDB/XMLParser/Parts/HWDisplayLine.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;

namespace {

// Parses one DISPLAY element, adds it to the block and then passes its direct child elements on as
// lines. Text nodes between them, such as white space, are skipped.
THWDisplay* AddDisplay(THWFctBlock& block, const std::string& xml) {
  QrbTest::XMLElement element(xml);
  auto* display = dynamic_cast<THWDisplay*>(block.AddDisplay(element));
  for (xmlNode* c = element.Get()->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) display->AddLine(c);
  return display;
}

// A display without an ID is counted from 0 in block 0, giving 0 and 1, but gets the undefined
// marker in block 3. Missing Cols and Rows become the same marker, not 0.
TEST(HWDisplay, NumbersAndSize) {
  QrbTest::MemberScope scope;
  auto zero = scope.Block(0);
  auto three = scope.Block(3);
  THWDisplay* first = AddDisplay(*zero, "<DISPLAY/>");
  THWDisplay* second = AddDisplay(*zero, R"(<DISPLAY Cols="8" Rows="2"/>)");
  EXPECT_EQ(first->GetID(), 0u);
  EXPECT_EQ(second->GetID(), 1u);
  EXPECT_EQ(first->GetPropertyUInt32(L"Width"), QrbTest::kUndefinedMarker);
  EXPECT_EQ(first->GetPropertyUInt32(L"Height"), QrbTest::kUndefinedMarker);
  EXPECT_EQ(second->GetPropertyUInt32(L"Width"), 8u);
  EXPECT_EQ(second->GetPropertyUInt32(L"Height"), 2u);
  EXPECT_EQ(AddDisplay(*three, "<DISPLAY/>")->GetID(), QrbTest::kUndefinedMarker);
}

TEST(HWDisplay, LinesWithoutIDShareIDZero) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  THWDisplay* display =
      AddDisplay(*block, R"(<DISPLAY DisplayID="1" type="3"><LINE/><LINE/><LINE/></DISPLAY>)");
  ASSERT_EQ(display->GetLines().Size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    IHWInfo* line = display->GetLines().GetInfoAt(i);
    // Unlike displays, lines are not numbered: all three share ID 0 and stay separate entries of
    // the list.
    EXPECT_EQ(line->GetBlockObject()->GetID(), 0u);
    EXPECT_EQ(line->GetClassName(), L"Line0:  Mode= 0, Param= 0");
  }
  EXPECT_EQ(display->GetClassName(), L"Display 1 (Type=3, Lines= 3)");
}

// The display finds the short name $Inverse within PanelDisplayOption, while the line has to spell
// out the namespace. Both end up with 4.
TEST(HWDisplay, OptionsOfALineHaveNoNamespace) {
  QrbTest::MemberScope scope;
  QrbTest::AddDefine(*scope.root, L"PanelDisplayOption.Inverse", 4);
  // MemberScope has already built the namespaces, so a define added later needs another build
  // before its short name can be found.
  scope.root->GetConsts().BuildNamespaces();
  auto block = scope.Block(0);
  THWDisplay* display = AddDisplay(
      *block,
      R"(<DISPLAY options="$Inverse"><LINE options="$PanelDisplayOption.Inverse"/></DISPLAY>)");
  EXPECT_EQ(display->GetPropertyUInt32(L"DefaultOptions"), 4u);
  EXPECT_EQ(
      display->GetLines().GetInfoAt(0)->GetPropertyManager()->GetPropertyUInt32(L"DefaultOptions"),
      4u);
}

}  // namespace
