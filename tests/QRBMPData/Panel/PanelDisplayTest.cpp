// Displays with their lines and fader encoders of real units of the sample database, and a
// fader module with its own keys, displays and encoders written and read in every block format.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Panel/FaderEncoder.h"
#include "QRBMPData/Panel/Key.h"
#include "support/BlockFormats.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// Shared setup: one device holding two units, `fader`, whose display has a parts definition, and
// `box`, whose display has none. Both pointers come from dynamic_cast, so a failed insert or an
// unexpected type leaves null, and a test asserts before it relies on them.
struct PanelDisplayScope {
  PanelDisplayScope() {
    device = scope.AddSampleDevice(L"Hall");
    fader = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 31));
    box = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 32));
  }
  TDisplay* AddDisplay(TIOUnit* unit) {
    return dynamic_cast<TDisplay*>(unit->GetDisplays().InsertNew(-1));
  }
  // Declared before the pointers, so it is constructed first and destroyed last. The pointers are
  // plain references into its device tree, and nothing here deletes them.
  QrbTest::SampleNetDeviceScope scope;
  TNetDevice* device = nullptr;
  TIOUnit* fader = nullptr;
  TIOUnit* box = nullptr;
};

// Flattens the lines, in index order, to "mode,parameter;" pairs so that one string comparison
// covers them all. Two lines with modes 1 and 7 and parameters 0 and 1 give "1,0;7,1;". The cast
// is not checked, so each element has to be a TDisplayLine.
std::wstring LineModes(TDisplay* display) {
  std::wstring text;
  for (std::uint32_t i = 0; i < display->GetLines()->Size(); ++i) {
    auto* line = dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(i));
    text += std::to_wstring(line->GetPropertyUInt32(L"LineMode")) + L"," +
            std::to_wstring(line->GetPropertyUInt32(L"LineParm")) + L";";
  }
  return text;
}

TEST(PanelDisplay, ADisplayTakesItsDefaultsAndLinesFromThePartsDefinition) {
  PanelDisplayScope s;
  ASSERT_NE(s.fader, nullptr);
  TDisplay* display = s.AddDisplay(s.fader);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetID(), 0u);
  ASSERT_NE(display->GetDefinition(), nullptr);
  // The sample's display: mode default, follows the menu, two lines (channel name, encoder value).
  EXPECT_EQ(display->GetPropertyUInt32(L"DisplayMode"), 1u);
  EXPECT_EQ(display->GetPropertyUInt32(L"FollowsMenu"), 1u);
  EXPECT_EQ(display->GetLines()->Size(), 2u);
  EXPECT_EQ(LineModes(display), L"1,0;7,1;");
  EXPECT_EQ(display->GetSummaryText(), L"Display: 0 Lines: 2|L0: 1,0|L1: 7,1");
  auto* line = dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(1));
  // The line hands back its owner as an IDisplay pointer, so the display is converted to that base
  // before the two are compared.
  EXPECT_EQ(line->GetDisplay(), static_cast<IDisplay*>(display));
}

TEST(PanelDisplay, ADisplayWithoutDefinitionKeepsItsValuesAndGetsNoLines) {
  PanelDisplayScope s;
  ASSERT_NE(s.box, nullptr);
  TDisplay* display = s.AddDisplay(s.box);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetDefinition(), nullptr);
  // Mode 1 is present even without a definition, while FollowsMenu is 0 here and 1 on the defined
  // display above.
  EXPECT_EQ(display->GetPropertyUInt32(L"DisplayMode"), 1u);
  EXPECT_EQ(display->GetPropertyUInt32(L"FollowsMenu"), 0u);
  EXPECT_EQ(display->GetPropertyUInt32(L"DisplayWidth"), 0u);
  EXPECT_EQ(display->GetLines()->Size(), 0u);
  EXPECT_EQ(display->GetHeight(), 0);
  // The text counts from one, so the first display reads "Display 1". Another argument has to give
  // a different text, whose wording is left open.
  EXPECT_EQ(display->GetDescription(0), L"Display 1");
  EXPECT_EQ(display->GetDescriptionText(), L"Display 1");
  EXPECT_NE(display->GetDescription(1), L"Display 1");
}

TEST(PanelDisplay, ANewLineModeClearsTheParameterAndCopiesTakeTheValues) {
  PanelDisplayScope s;
  TDisplay* display = s.AddDisplay(s.fader);
  ASSERT_NE(display, nullptr);
  auto* line = dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(0));
  ASSERT_NE(line, nullptr);
  // The mode goes first because changing it resets the parameter. The step from 3 to 4 below must
  // wipe the 12 but leave the layer at 1.
  line->SetPropertyUInt8(L"LineMode", 3);
  line->SetPropertyUInt16(L"LineParm", 12);
  line->SetPropertyUInt32(L"LineLayer", 1);
  line->SetPropertyUInt8(L"LineMode", 4);
  EXPECT_EQ(line->GetPropertyUInt32(L"LineParm"), 0u);
  EXPECT_EQ(line->GetPropertyUInt32(L"LineLayer"), 1u);
  line->SetPropertyUInt16(L"LineParm", 6);
  display->SetPropertyUInt8(L"DisplayWidth", 20);

  TDisplay* copy = s.AddDisplay(s.fader);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->AssignFrom(display));
  EXPECT_EQ(LineModes(copy), LineModes(display));
  EXPECT_EQ(copy->GetPropertyUInt32(L"DisplayWidth"), 20u);
  auto* copied = dynamic_cast<TDisplayLine*>(copy->GetLines()->GetByIndex(0));
  EXPECT_EQ(copied->GetPropertyUInt32(L"LineLayer"), 1u);
  // Assigning a display to itself is refused with false.
  EXPECT_FALSE(copy->AssignFrom(copy));
}

TEST(PanelDisplay, TheLinesAreLeftOutOfAStreamThatSkipsNamedChildren) {
  PanelDisplayScope s;
  TDisplay* display = s.AddDisplay(s.fader);
  ASSERT_NE(display, nullptr);
  // Both passes write the same display and differ only in the skip flag, so that flag alone
  // decides whether the lines appear.
  for (std::uint32_t flags : {0u, static_cast<std::uint32_t>(Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)}) {
    Platform::MemoryStream stream;
    // Results below BF_FIRST_ERROR count as success, hence the less-than check.
    ASSERT_LT(QrbTest::MakeBlockFilter(QrbTest::BlockFormat::XML, &stream,
                                       flags | Bo_ns::BF_MODE_NO_FILE_HEADER)
                  ->Write(L"Display", display),
              Bo_ns::BF_FIRST_ERROR);
    const std::vector<std::uint8_t> bytes = stream.Bytes();
    const std::string text(bytes.begin(), bytes.end());
    // The XML text is UTF-16.
    std::string name;
    // Each letter becomes two bytes, low byte first: 'D' turns into 'D', 0. The 12 letters make a
    // 24-byte pattern. The two-element braces keep the zero byte in the string.
    for (char c : std::string("DisplayLines")) name += std::string{c, '\0'};
    EXPECT_EQ(text.find(name) != std::string::npos, flags == 0);
  }
}

TEST(PanelFaderEncoder, IsIndepNameAndCopyFollowTheEncodersPlace) {
  PanelDisplayScope s;
  ASSERT_NE(s.fader, nullptr);
  auto* own = dynamic_cast<TFaderEncoder*>(s.fader->GetFaderEncoders().InsertNew(-1));
  auto* shared = dynamic_cast<TFaderEncoder*>(s.device->GetFaderEncoders()->InsertNew(-1));
  ASSERT_NE(own, nullptr);
  ASSERT_NE(shared, nullptr);
  // A new encoder has the class's function: no change.
  EXPECT_EQ(own->GetFunction(), 255u);
  // IsIndep follows from the owner: true under a unit, false under the device. Writing 1 to the
  // shared encoder therefore has no effect.
  EXPECT_TRUE(own->GetPropertyUInt32(L"IsIndep") != 0);
  EXPECT_FALSE(shared->GetPropertyUInt32(L"IsIndep") != 0);
  shared->SetPropertyUInt32(L"IsIndep", 1);
  EXPECT_FALSE(shared->GetPropertyUInt32(L"IsIndep") != 0);
  shared->SetID(3, 0);
  EXPECT_EQ(shared->GetName(), L"FaderEncoder3");
  EXPECT_EQ(shared->GetTypeName(), L"FaderEncoder");

  shared->SetPropertyUInt32(L"Function", 2);
  shared->SetPropertyUInt32(L"Number", 7);
  shared->SetPropertyUInt32(L"HiddenLayer", 1);
  ASSERT_TRUE(own->AssignFrom(shared));
  EXPECT_EQ(own->GetFunction(), 2u);
  EXPECT_EQ(own->GetNumber(), 7u);
  EXPECT_EQ(own->GetHiddenLayer(), 1u);
  // The ID is not part of the copy: the source has 3, the target keeps its own 0.
  EXPECT_EQ(own->GetID(), 0u);
}

// What of a fader module's keys, displays and encoders a stream keeps: the JSON form keeps no
// IDs.
std::wstring ModuleRecord(TIOUnit* unit, bool ids) {
  // Each entry takes one line of text, and an element of another type is skipped rather than
  // dereferenced.
  std::wstring text;
  Bo_ns::IBOBaseVector* keys = unit->GetKeys();
  // GetKeys returns a pointer that may be null, so the condition tests it before asking for the
  // size. Displays and encoders come from the unit directly and need no such test.
  for (std::uint32_t i = 0; keys && i < keys->Size(); ++i)
    if (auto* key = dynamic_cast<TKey*>(keys->GetByIndex(i)))
      text += L"key " + (ids ? std::to_wstring(key->GetID()) : std::wstring()) + L" " +
              key->GetClassDefName(false) + L"\n";
  for (std::uint32_t i = 0; i < unit->GetDisplays().Size(); ++i)
    if (auto* display = dynamic_cast<TDisplay*>(unit->GetDisplays().GetByIndex(i)))
      text += (ids ? display->GetSummaryText() : L"display") + L" " + LineModes(display) +
              std::to_wstring(display->GetPropertyUInt32(L"DisplayWidth")) + L"\n";
  for (std::uint32_t i = 0; i < unit->GetFaderEncoders().Size(); ++i)
    if (auto* encoder = dynamic_cast<TFaderEncoder*>(unit->GetFaderEncoders().GetByIndex(i)))
      text += (ids ? encoder->GetName() : L"encoder") + L" " +
              std::to_wstring(encoder->GetFunction()) + L" " +
              std::to_wstring(encoder->GetNumber()) + L"\n";
  return text;
}

class PanelModuleRoundTrip : public ::testing::TestWithParam<QrbTest::BlockFormat> {};

// Changes one module, writes it in the format under test, reads the bytes into a second module and
// compares the text records of both.
TEST_P(PanelModuleRoundTrip, OwnKeysDisplaysWithLinesAndEncodersComeBack) {
  PanelDisplayScope s;
  TIOUnit* module = s.fader;
  ASSERT_NE(module, nullptr);
  module->SetMixer(0);
  ASSERT_NE(module->InsertIndependentKey(10), nullptr);
  TDisplay* display = s.AddDisplay(module);
  ASSERT_NE(display, nullptr);
  // A first display gets ID 0 by default, so 2 shows whether the ID really came through the
  // stream.
  display->SetID(2, 0);
  display->SetPropertyUInt8(L"DisplayWidth", 9);
  // The new mode also clears this line's parameter, so "7,1;" becomes "5,0;". With width 9 the
  // display's record ends in "1,0;5,0;9".
  dynamic_cast<TDisplayLine*>(display->GetLines()->GetByIndex(1))->SetPropertyUInt8(L"LineMode", 5);
  ASSERT_TRUE(module->InsertIndependentFaderEncoder(1));
  auto* encoder = dynamic_cast<TFaderEncoder*>(module->GetFaderEncoders().GetByID(1));
  ASSERT_NE(encoder, nullptr);
  encoder->SetPropertyUInt32(L"Number", 4);
  const bool ids = GetParam() != QrbTest::BlockFormat::JSON;
  const std::wstring written = ModuleRecord(module, ids);
  // Makes sure the record holds a key, since otherwise the final comparison could pass without
  // covering keys.
  ASSERT_NE(written.find(L"key"), std::wstring::npos);

  Platform::MemoryStream out;
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &out, Bo_ns::BF_MODE_NO_FILE_HEADER)
                ->Write(L"Unit", module),
            Bo_ns::BF_FIRST_ERROR);
  // A fresh unit of the same sample has none of the changes made above, so a matching record must
  // come from the stream.
  auto* read = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(s.device, QrbTest::kSampleFader4, 33));
  ASSERT_NE(read, nullptr);
  // Reading uses its own stream built from the written bytes, and the same no-header flag as the
  // writer, so both sides agree on the layout.
  Platform::MemoryStream in(out.Bytes());
  ASSERT_LT(QrbTest::MakeBlockFilter(GetParam(), &in, Bo_ns::BF_MODE_NO_FILE_HEADER)
                ->Read(L"Unit", read),
            Bo_ns::BF_FIRST_ERROR);
  EXPECT_EQ(Platform::ToUtf8(ModuleRecord(read, ids)), Platform::ToUtf8(written));
}

// Runs the round trip once for each entry of kBlockFormats, so a format added there is tested
// without a change here.
INSTANTIATE_TEST_SUITE_P(Formats, PanelModuleRoundTrip, ::testing::ValuesIn(QrbTest::kBlockFormats));

}  // namespace
