/*
 * Exercises TIOUnit through the texts it builds for levels, labels and interface names, and
 * through its DSP figures, channel group answers and AssignFrom. The level table calls a static
 * function without a unit; the other tests open a SampleDeviceScope on kTextParts and add their
 * units by number and part type. A unit's answers come from two sources: the RESOURCE and
 * INTERFACE entries of its part, and what the test has set on the unit itself. The order of calls
 * matters, because several checks read the same answer before and after a setter.
 */
#include <gtest/gtest.h>

#include <string>

#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/MessageBoxRecorder.h"
#include "support/SampleDevice.h"

using namespace Mpd_ns;

namespace {

// Invented parts: a DSP box with two DSPs and two named interfaces, a box whose DSP count is
// negative, and a microphone box (part 581) whose inputs stop at 24 dBu.
const char* const kTextParts = R"(
<PART typeid="30" name="Dspbox">
  <PARTMODE ID="1" NAME="Main" ACTIVEFCTBLOCKS="0"/><DEFAULTMODE>1</DEFAULTMODE>
  <DEFINES><RESOURCE Name="DSP_COUNT" Value="2"/>
    <RESOURCE Name="DSP1_MAX_CH_IN" Value="8"/><RESOURCE Name="DSP1_MAX_CH_OUT" Value="4"/>
    <RESOURCE Name="DSP2_MAX_CH_IN" Value="16"/><RESOURCE Name="DSP2_MAX_CH_OUT" Value="2"/>
    <RESOURCE Name="DSP2_MAX_PMEM" Value="640"/><RESOURCE Name="DSP2_IGNORE" Value="1"/>
  </DEFINES>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <INTERFACE PortID="1" Name="Madi A" Type="MADI"/><INTERFACE PortID="2" Name="Line" Type="AES"/>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="31" name="Oddbox"><DEFINES><RESOURCE Name="DSP_COUNT" Value="-3"/></DEFINES></PART>
<PART typeid="581" name="Micbox"><DEFINES><RESOURCE Name="MAX_DBU" Value="24"/></DEFINES></PART>
)";

// One row of the level table. Where a dBu figure is derived, it is max + value: 24 - 18 = 6. For
// types that depend on direction, output decides which end of the text comes first.
struct LevelCase {
  std::uint32_t ioType;
  std::int32_t max;
  bool output;
  std::int32_t value;
  std::wstring expected;
};

class LevelTexts : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelTexts, FollowTheIOTypeTable) {
  const LevelCase& c = GetParam();
  EXPECT_EQ(TIOUnit::FormatLevelText(nullptr, c.ioType, c.max, c.output, c.value), c.expected);
}

// Types 5 and 38 show all three figures, from dBint to dBu for an output and from dBu to dBint for
// an input; type 38 gives 15 - 9 = 6 dBu. Type 17 prints value itself as dBu and, without a unit,
// shows 1 dBFS although max is 24. Types 24 and 28 start with dBFS, one as an output and the other
// as an input, while types 1 and 37 swap their ends with the direction. Types 0, 11 and 39 have no
// format and give the placeholder text, which names the type.
INSTANTIATE_TEST_SUITE_P(
    IOUnitTexts, LevelTexts,
    ::testing::Values(LevelCase{5, 24, true, -18, L"0dBint=-18dBFS=6dBu"},
                      LevelCase{5, 24, false, -18, L"6dBu=-18dBFS=0dBint"},
                      LevelCase{38, 15, false, -9, L"6dBu=-9dBFS=0dBint"},
                      LevelCase{17, 24, true, -20, L"-20dBu=1dBFS=0dBint"},
                      LevelCase{24, 24, true, -18, L"-18dBFS = 0dBint"},
                      LevelCase{28, 0, false, -6, L"-6dBFS = 0dBint"},
                      LevelCase{1, 24, true, -18, L"0dBint=-18dBFS"},
                      LevelCase{37, 24, false, -18, L"-18dBFS=0dBint"},
                      LevelCase{0, 24, false, -18, L"(TODO type=0, see IOUnit, 4273 )"},
                      LevelCase{11, 24, true, -18, L"(TODO type=11, see IOUnit, 4273 )"},
                      LevelCase{39, 24, true, -18, L"(TODO type=39, see IOUnit, 4273 )"}));

TEST(IOUnitTexts, LevelOfType17TakesTheUnitsInputLevel) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* unit = s.Add(1, 30);
  unit->SetPropertyInt8(L"MaxLevelIn", 18);
  // max is 0 here, so the 18 in the text can come only from the unit's MaxLevelIn. The value -20
  // stays the dBu figure and does not enter the dBFS one.
  EXPECT_EQ(TIOUnit::FormatLevelText(unit, 17, 0, false, -20), L"-20dBu=-18dBFS=0dBint");
  EXPECT_EQ(unit->GetLevelText(nullptr, -20), L"(unknown)");
}

TEST(IOUnitTexts, LabelsMustBeUniqueAmongTheDevicesUnits) {
  QrbTest::SampleDeviceScope s(kTextParts);
  QrbTest::MessageBoxRecorder boxes;
  TIOUnit* first = s.Add(1, 30);
  TIOUnit* second = s.Add(2, 30);
  TIOUnit* third = s.Add(3, 30);
  first->SetPropertyText(L"Label", L"Stage");
  EXPECT_TRUE(boxes.codes.empty());

  struct Case {
    std::wstring text;
    std::wstring expected;
    bool refused;
  } cases[] = {
      {L"Stage", L"", true},        // taken by unit 1
      {L"stage", L"stage", false},  // differs in case only
      {L"", L"", false},            // empty labels are never a conflict
      {L"Booth", L"Booth", false},
  };
  for (const Case& c : cases) {
    boxes.codes.clear();
    // Going back to the empty label first makes each case independent of the one before, and it is
    // why a refused text is expected to leave "" behind.
    second->SetPropertyText(L"Label", L"");
    second->SetPropertyText(L"Label", c.text);
    EXPECT_EQ(second->GetLabelText(), c.expected) << Platform::ToUtf8(c.text);
    EXPECT_EQ(boxes.codes.size(), c.refused ? 1u : 0u) << Platform::ToUtf8(c.text);
    // EXPECT_EQ does not stop the test, so the second condition keeps codes[0] from being read
    // when no box was recorded. Only codes is cleared per case; texts[0] belongs to this case
    // because the refused one comes first.
    if (c.refused && !boxes.codes.empty()) {
      EXPECT_EQ(boxes.codes[0], 2701262918u);
      EXPECT_EQ(boxes.texts[0], L"This label is already used. Choose another unique label.");
    }
  }
  // Two empty labels side by side.
  third->SetPropertyText(L"Label", L"");
  second->SetPropertyText(L"Label", L"");
  EXPECT_EQ(third->GetLabelText(), L"");
}

TEST(IOUnitTexts, InterfaceNamesFallBackToThePartsAndDropTheirOwnName) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* unit = s.Add(1, 30);
  // Neither port 0 nor port 9 exists in the part, yet they answer differently: 0 gives an empty
  // name, 9 the "unknown" text.
  EXPECT_EQ(unit->GetInterfaceName(0), L"");
  EXPECT_EQ(unit->GetInterfaceName(1), L"Madi A");
  EXPECT_EQ(unit->GetInterfaceName(9), L"(unknown ifc)");

  EXPECT_TRUE(unit->SetInterfaceName(1, L"To truck"));
  EXPECT_EQ(unit->GetInterfaceName(1), L"To truck");
  EXPECT_FALSE(unit->SetInterfaceName(1, L"To truck"));  // the same text changes nothing
  EXPECT_TRUE(unit->SetInterfaceName(1, L"To OB van"));
  // A second text for the same port replaces the entry instead of adding one, so the list stays at
  // one.
  EXPECT_EQ(unit->GetInterfaceNames().Size(), 1u);
  // The interface's own name removes the user's entry; then there is nothing to remove.
  EXPECT_TRUE(unit->SetInterfaceName(1, L"Madi A"));
  EXPECT_EQ(unit->GetInterfaceNames().Size(), 0u);
  EXPECT_EQ(unit->GetInterfaceName(1), L"Madi A");
  // An empty text also stands for "no name of its own". The entry is already gone, so nothing
  // changes and the answer is false.
  EXPECT_FALSE(unit->SetInterfaceName(1, L""));
  // A port that the part does not define can still be given a name, which then replaces the
  // "unknown" text.
  EXPECT_TRUE(unit->SetInterfaceName(9, L"Spare"));
  EXPECT_EQ(unit->GetInterfaceName(9), L"Spare");
}

TEST(IOUnitTexts, DefaultLabelsCountTheUnitsOfThePart) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* first = s.Add(1, 30);
  TIOUnit* second = s.Add(2, 30);
  TIOUnit* named = s.Add(3, 30);
  // The label has to be set before InitDefaultLabel runs, since that call fills in a label only
  // where there is none.
  named->SetLabel(L"Kept");
  for (TIOUnit* unit : {first, second, named}) unit->InitDefaultLabel();
  EXPECT_EQ(first->GetLabelText(), L"Dspbox-1");
  EXPECT_EQ(second->GetLabelText(), L"Dspbox-2");
  EXPECT_EQ(named->GetLabelText(), L"Kept");
}

TEST(IOUnitTexts, SearchPropertiesAreThoseOfAnOrdinaryUnit) {
  QrbTest::SampleDeviceScope s(kTextParts);
  Bo_ns::TObjectsList list;
  EXPECT_FALSE(s.Add(0xFF01, 30)->GetSearchProperties(list));
  EXPECT_EQ(list.Count(), 0u);
  // The same list goes to both calls. The refused unit added nothing to it, so the single entry
  // checked below comes from this one.
  EXPECT_TRUE(s.Add(4, 30)->GetSearchProperties(list));
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_STREQ(list.GetItem(0).GetCaption(), L"Type, LocationID");
}

TEST(IOUnitTexts, DSPModuleAddsUpItsSlots) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* dsp = s.Add(1, 30);
  EXPECT_EQ(dsp->GetDSPCount(), 2);
  const TDSPModuleChannels channels = dsp->GetChannelCapacity();
  // Sums over both DSPs of the part: 8 + 16 = 24 inputs and 4 + 2 = 6 outputs.
  EXPECT_EQ(channels.inputs, 24);
  EXPECT_EQ(channels.outputs, 6);
  // Slot 1 reads the keys of DSP 2.
  const TDSPResource second = dsp->GetDSPResources(1);
  EXPECT_EQ(second.values[TDSPResource::PMEM], 640);
  EXPECT_EQ(second.values[TDSPResource::IGNORE], 1);
  EXPECT_EQ(second.values[TDSPResource::CH_IN], 16);
  EXPECT_EQ(dsp->GetDSPResources(0).values[TDSPResource::PMEM], 0);  // undefined stays 0
  EXPECT_EQ(dsp->GetModuleID(), 1u);

  // An undefined or negative count is no DSP at all.
  EXPECT_EQ(s.Add(2, 31)->GetDSPCount(), 0);
  // Part 581 has no DSP_COUNT at all, while part 31 above has -3; both end at 0, and the capacity
  // sum then has no slot to add.
  EXPECT_EQ(s.Add(3, 581)->GetDSPCount(), 0);
  EXPECT_EQ(s.Add(4, 581)->GetChannelCapacity().inputs, 0);
}

TEST(IOUnitTexts, ChannelGroupsAndFitterAnswersOfAnEmptyUnit) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* unit = s.Add(1, 30);
  EXPECT_EQ(unit->GetChGroupSRCState(3), 0);
  EXPECT_FALSE(unit->SetChGroupSRC(3, 1));
  EXPECT_FALSE(unit->SetChGroupAudioGroup(3, 1));
  unit->SetFittingData(7);
  EXPECT_EQ(unit->GetFittingData(), 7u);
  EXPECT_EQ(unit->GetSubtreeWeight(), 1u);
  // The weight is read on both sides of this line because setting ChildId is what takes it from 1
  // to 0.
  unit->SetPropertyUInt16(L"ChildId", 2);
  EXPECT_EQ(unit->GetSubtreeWeight(), 0u);
  EXPECT_EQ(unit->GetChannelBalance(0), 0);
}

}  // namespace

namespace {

TEST(IOUnitTexts, AssignFromTakesTheSourcesListsAndSettings) {
  QrbTest::SampleDeviceScope s(kTextParts);
  TIOUnit* source = s.Add(1, 30);
  TIOUnit* target = s.Add(2, 30);
  source->SetInterfaceName(2, L"Feed");
  source->SetPropertyInt8(L"MaxLevelIn", 12);
  source->SetPropertyInt8(L"MaxLevelOut", 6);
  target->SetInterfaceName(1, L"Old");
  // A mixer other than 0, so that the 0 expected at the end must come from the assignment.
  target->SetPropertyUInt8(L"MixerID", 3);
  EXPECT_FALSE(target->AssignFrom(nullptr));
  EXPECT_TRUE(target->AssignFrom(source));
  EXPECT_EQ(target->GetInterfaceName(2), L"Feed");
  // The list is replaced, not merged: the target's "Old" for port 1 is gone and the part's name
  // shows again.
  EXPECT_EQ(target->GetInterfaceName(1), L"Madi A");
  EXPECT_EQ(target->GetPropertyInt8(L"MaxLevelIn"), 12);
  EXPECT_EQ(target->GetPropertyInt8(L"MaxLevelOut"), 6);
  // A source that is no master: the copy is mounted on its fader, on mixer 0.
  EXPECT_EQ(target->GetPFader(), PFADER_FROM_MOUNT);
  EXPECT_EQ(target->GetMixerNumber(), 0);
}

}  // namespace
