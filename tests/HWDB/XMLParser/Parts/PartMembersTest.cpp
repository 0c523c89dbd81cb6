// Every member kind of a part, imported from one part definition: the properties its element
// gives, and the same values, ID, display text and child lists after a round trip through each
// binary block format.
#include <gtest/gtest.h>

#include <functional>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWDisplay.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/PartsTestSupport.h"

using namespace Hwinfo_ns;
using QrbTest::FixedValues;

namespace {

using TValues = std::map<std::wstring, std::wstring>;

// One part holding a member of each kind, shared by the tests below. The DEFINE lines give names
// to numbers, and an attribute refers to one with a leading $, so type="$Fader" becomes 17 and
// Type="$Lamp" becomes 29. Changing an attribute here means changing the expected value in kRows
// or in the channel test.
const char* const kPart = R"(<DEFINE type="PanelKeyType" Name="Mute" Value="2"/>
<DEFINE type="LogicType" Name="Lamp" Value="29"/>
<DEFINE type="PartType" Name="Fader" Value="17"/>
<DEFINE type="AudioFormat" Name="Stereo" Value="1"/>
<DEFINE type="IOType" Name="Analog" Value="3"/>
<PART typeid="10" name="Desk">
  <SUBPART type="$Fader" ID="2" mode="1" PortID="3" OtherID="4" OtherPortID="5" PortIDB="6"
           OtherIDB="7" Label="Left" Options="1"/>
  <KEY ID="3" type="$Mute" StripMapID="5" Flags="4" text="Mute" name="K3" DefaultFct="9"
       ConfigLocked="1" Config="fct=1" FctListLink="$$Talk" Pos="-10,20,30"/>
  <DISPLAY DisplayID="1" type="3" mode="2" options="4" Pos="5,6" Cols="8" Rows="2">
    <LINE ID="1" mode="7" params="8" options="9"/><LINE/></DISPLAY>
  <LOGIC LogicID="4" Type="$Lamp" Assoc="74565" name="Talk"/>
  <ENCODER EncoderID="3" type="24" Style="2" Pos="-40,50" label="Gain" text="dB" assoc="7"/>
  <SIGNAL SignalID="1" Type="5" Output="1">
    <CHANNEL Name="In 1" Offset="0" Format="$Stereo" Type="$Analog" Assoc="3" Headroom="-12"
             MaxLevel="24" chgroup="5" Options="$AES : 1"/>
    <CHANNEL Name="In 3" Offset="2" Format="0"/></SIGNAL>
  <INTERFACE PortID="2" Name="Mic" Type="xlr" Group="3" MapPortID="1.4" params="7,8">
    <RESOURCE Name="Mount" Value="2" Condition="1" Units="mm"/>
    <RELATION key="Gain" terms="a,b"/></INTERFACE>
</PART>)";

// One member kind to be tested. The member type and ID locate the imported member, the class ID
// creates an object of the same class for the copy, and the kind becomes part of the test name.
// The expected values need not be complete, because the round trip compares the full set.
struct MemberRow {
  const char* kind;
  std::uint32_t memberType;
  std::uint32_t id;
  const Bo_ns::TQRBClassID* classID;
  TValues expected;
  // The sizes of the member's child lists.
  std::function<std::vector<std::uint32_t>(IHWInfo&)> children;
};

// For kinds without child lists. The empty result makes the checks on child counts pass without
// comparing anything.
std::vector<std::uint32_t> NoChildren(IHWInfo&) { return {}; }

// Several values differ from their text in kPart. Assoc 74565 is 0x12345 and comes back as its low
// 16 bits, 0x2345 = 9029. The key's Flags 4 come back as 5, with bit 0 added. Port2IDB is not
// given and shows the undefined value 2147483642, which is 0x7FFFFFFA. MapPortID "1.4" is split
// into unit 1 and port 4, and the interface type is stored in upper case.
const MemberRow kRows[] = {
    {"part combination",
     HWMT_SUBPART,
     2,
     &ClassID_THWPartCombi,
     {{L"TypeID", L"17"},
      {L"ModeID", L"1"},
      {L"PortID", L"3"},
      {L"Unit2ID", L"4"},
      {L"Port2ID", L"5"},
      {L"PortIDB", L"6"},
      {L"Unit2IDB", L"7"},
      {L"Port2IDB", L"2147483642"},
      {L"Label", L"Left"},
      {L"Options", L"1"},
      {L"KeyOffset", L"0"}},
     &NoChildren},
    {"panel key",
     HWMT_KEY,
     3,
     &ClassID_THWKeyInfo,
     {{L"Type", L"2"},
      {L"X", L"-10"},
      {L"Y", L"20"},
      {L"DefaultText", L"Mute"},
      {L"KeyFctListLink", L"Talk"},
      {L"Name", L"K3"},
      {L"StripMapID", L"5"},
      {L"Flags", L"5"},
      {L"DefaultFct", L"9"},
      {L"ConfigLocked", L"1"},
      {L"ConfigStr", L"fct=1"}},
     &NoChildren},
    {"panel display",
     HWMT_DISPLAY,
     1,
     &ClassID_THWDisplay,
     {{L"Type", L"3"},
      {L"X", L"5"},
      {L"Y", L"6"},
      {L"Width", L"8"},
      {L"Height", L"2"},
      {L"DefaultMode", L"2"},
      {L"DefaultOptions", L"4"}},
     [](IHWInfo& info) -> std::vector<std::uint32_t> {
       return {dynamic_cast<THWDisplay&>(info).GetLines().Size()};
     }},
    {"logic port",
     HWMT_LOGIC,
     4,
     &ClassID_THWLogic,
     {{L"Label", L"Talk"},
      {L"Assoc", L"9029"},
      {L"FixedLabel", L"1"},
      {L"Direction", L"0"},
      {L"Type", L"29"}},
     &NoChildren},
    {"encoder",
     HWMT_ENCODER,
     3,
     &ClassID_THWEncoder,
     {{L"Type", L"24"},
      {L"Style", L"2"},
      {L"X", L"-40"},
      {L"Y", L"50"},
      {L"IDOfType", L"0"},
      {L"Label", L"Gain"},
      {L"FixLabel", L"dB"},
      {L"Assoc", L"7"}},
     &NoChildren},
    {"signal with channels",
     HWMT_SIGNAL,
     1,
     &ClassID_THWSignal,
     {{L"Range", L"4"}, {L"StaticRange", L"0"}, {L"IOFlag", L"1"}, {L"Type", L"5"}},
     [](IHWInfo& info) -> std::vector<std::uint32_t> {
       return {dynamic_cast<THWSignal&>(info).GetChannels().Size()};
     }},
    {"interface",
     HWMT_INTERFACE,
     2,
     &ClassID_THWInterface,
     {{L"Name", L"Mic"},
      {L"IFType", L"XLR"},
      {L"MapUnit", L"1"},
      {L"MapPort", L"4"},
      {L"Group", L"3"}},
     [](IHWInfo& info) -> std::vector<std::uint32_t> {
       auto& interface = dynamic_cast<THWInterface&>(info);
       // Three counts in a fixed order: resources, parameters and key values. The original and the
       // copy go through the same function, so equal positions are compared.
       return {interface.GetResourceList().Size(), interface.GetParamCount(),
               interface.GetKeyValues().Size()};
     }},
};

class PartMembers : public ::testing::TestWithParam<const MemberRow*> {};

TEST_P(PartMembers, ElementGivesItsValuesAndEachBinaryFormatKeepsThem) {
  const MemberRow& row = *GetParam();
  QrbTest::MemberScope scope;
  ASSERT_TRUE(QrbTest::ImportPartsXML(scope.db, kPart));
  THWPartInfo* part = QrbTest::ImportedPart(scope.db, 10);
  ASSERT_NE(part, nullptr);
  // The elements in kPart name no function block, and their members are found in block 0.
  IHWInfo* member = part->FindFctBlock(0)->GetMemberList(row.memberType)->GetInfoByID(row.id);
  ASSERT_NE(member, nullptr);
  const TValues values = FixedValues(*member);
  // FixedValues keys its map by upper-case names, so the name is converted first. A name missing
  // from the map makes at() throw, which fails the test instead of adding an empty entry.
  for (const auto& [name, text] : row.expected)
    EXPECT_EQ(values.at(Platform::ToUpper(name)), text) << Platform::ToUtf8(name);
  const std::vector<std::uint32_t> children = row.children(*member);
  // Guards the comparison further down: if the import had produced no children, equal counts of 0
  // would prove nothing.
  for (std::uint32_t n : children) EXPECT_GT(n, 0u);
  // Creates the copies outside the imported part. The list is given the row's class ID, so
  // InsertNewInfo makes an object of the class whose block is read into it.
  THWDBObjectVector scratch(row.classID, scope.db->GetDSRoot()->GetHWInfo()->GetBlockObject(), 99,
                            L"Scratch");
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    const auto bytes = QrbTest::WriteBlock(format, *member->GetBlockObject());
    ASSERT_FALSE(bytes.empty());
    // Every format gets a new copy, so a value that one format fails to restore cannot be left
    // over from the one before.
    IHWInfo* copy = scratch.InsertNewInfo(-1);
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, *copy->GetBlockObject()));
    // Compares the complete value sets, including those that the row does not list.
    EXPECT_EQ(FixedValues(*copy), values);
    // The copy must take its ID from the block that was read, whatever the list gave it on
    // insertion.
    EXPECT_EQ(copy->GetBlockObject()->GetID(), row.id);
    EXPECT_EQ(copy->GetClassName(), member->GetClassName());
    EXPECT_EQ(row.children(*copy), children);
  }
}

// Hands out pointers into kRows, which is static and therefore still there when the tests run
// later.
std::vector<const MemberRow*> AllRows() {
  std::vector<const MemberRow*> rows;
  for (const MemberRow& row : kRows) rows.push_back(&row);
  return rows;
}

// The test framework accepts just letters, digits and underscores in the name of a parameterized
// test, so the blanks are replaced: "panel key" becomes "panel_key".
INSTANTIATE_TEST_SUITE_P(Kinds, PartMembers, ::testing::ValuesIn(AllRows()), [](const auto& info) {
  std::string name = info.param->kind;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

TEST(PartMembers, ChannelValuesAndOptions) {
  QrbTest::MemberScope scope;
  ASSERT_TRUE(QrbTest::ImportPartsXML(scope.db, kPart));
  THWPartInfo* part = QrbTest::ImportedPart(scope.db, 10);
  auto* signal =
      dynamic_cast<THWSignal*>(part->FindFctBlock(0)->GetMemberList(HWMT_SIGNAL)->GetInfoByID(1));
  ASSERT_NE(signal, nullptr);
  IHWInfo* first = signal->GetChannels().GetInfoByID(1);
  ASSERT_NE(first, nullptr);
  const TValues values = FixedValues(*first);
  // Some values do not stand in the channel element itself. IOFLAG comes from the signal's
  // Output="1", RANGE 2 is the default, and AES 1 is set by the Options expression. FORMAT 1 and
  // IOTYPE 3 are resolved from $Stereo and $Analog. The names are in upper case already, so they
  // are looked up directly.
  const TValues expected = {{L"LABEL", L"In 1"},  {L"OFFSET", L"0"},  {L"IOFLAG", L"1"},
                            {L"FORMAT", L"1"},    {L"IOTYPE", L"3"},  {L"AES", L"1"},
                            {L"ASSOC", L"3"},     {L"RANGE", L"2"},   {L"HEADROOM", L"-12"},
                            {L"MAXLEVEL", L"24"}, {L"CHGROUP", L"5"}, {L"SRC", L"0"}};
  for (const auto& [name, text] : expected)
    EXPECT_EQ(values.at(name), text) << Platform::ToUtf8(name);
  // A channel with a label shows it as its display text.
  EXPECT_EQ(first->GetClassName(), L"In 1");
}

// A filter that streams values only leaves the child lists out; the values all go.
TEST(PartMembers, ValuesOnlyModeLeavesChildListsOut) {
  QrbTest::MemberScope scope;
  ASSERT_TRUE(QrbTest::ImportPartsXML(scope.db, kPart));
  THWPartInfo* part = QrbTest::ImportedPart(scope.db, 10);
  IHWInfo* display = part->FindFctBlock(0)->GetMemberList(HWMT_DISPLAY)->GetInfoByID(1);
  ASSERT_NE(display, nullptr);
  THWDBObjectVector scratch(&ClassID_THWDisplay,
                            scope.db->GetDSRoot()->GetHWInfo()->GetBlockObject(), 99, L"Scratch");
  for (QrbTest::BinaryFormat format : QrbTest::kBinaryFormats) {
    SCOPED_TRACE(QrbTest::FormatName(format));
    // Writer and reader get the same mode. The block contains no child lists in this mode, so the
    // reader must not look for them.
    const auto bytes =
        QrbTest::WriteBlock(format, *display->GetBlockObject(), Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN);
    auto* copy = dynamic_cast<THWDisplay*>(scratch.InsertNewInfo(-1));
    ASSERT_TRUE(QrbTest::ReadBlock(format, bytes, *copy, Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN));
    EXPECT_EQ(copy->GetPropertyUInt32(L"Type"), 3u);
    EXPECT_EQ(copy->GetPropertyUInt32(L"Width"), 8u);
    // The imported display does have lines, as the round trip above requires, so 0 here means that
    // they were left out of the block.
    EXPECT_EQ(copy->GetLines().Size(), 0u);
  }
}

}  // namespace
