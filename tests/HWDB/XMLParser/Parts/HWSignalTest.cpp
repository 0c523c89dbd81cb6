// Signals and their channels: channel numbers and defaults, the range that follows the
// channels unless it is static, offsets covered, the mono default of a channel without format
// and a channel of range 0.
#include <gtest/gtest.h>

#include "HWDB/XMLParser/MemberTestSupport.h"
#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/PartsTestSupport.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "support/LogCapture.h"

using namespace Hwinfo_ns;

namespace {

// Parses the text and lets the signal build the channel from it, so the numbering, the defaults,
// the direction and the range update run as they do for a signal element. The XML element lives
// just for this call. The signal keeps the channel in its list.
THWChannel* AddChannel(THWSignal& signal, const std::string& xml) {
  QrbTest::XMLElement element(xml);
  return signal.AddChannel(element);
}

// A signal of the block with a fixed ID and nothing read from XML.
THWSignal* NewSignal(THWFctBlock& block) {
  auto* signal = dynamic_cast<THWSignal*>(block.GetMemberList(HWMT_SIGNAL)->InsertNewInfo(-1));
  // The size is taken after the insertion, so the first signal of a block gets ID 1 and the second
  // ID 2.
  signal->SetID(block.GetMemberList(HWMT_SIGNAL)->Size(), 0);
  return signal;
}

TEST(HWChannel, NewChannelAndSharedWord) {
  QrbTest::MemberScope scope;
  THWChannel channel(nullptr);
  EXPECT_EQ(channel.GetPropertyInt8(L"Headroom"), -9);
  EXPECT_EQ(channel.GetPropertyInt8(L"MaxLevel"), 18);
  for (const wchar_t* name :
       {L"Offset", L"IOFlag", L"Format", L"IOType", L"Dither", L"AES", L"OutputMode", L"SRC",
        L"Assoc", L"Range", L"Audiogroup", L"QRBHidden", L"ChGroup"})
    EXPECT_EQ(channel.GetPropertyUInt32(name), 0u) << name;
  // 32767 is 0x7FFF, fifteen set bits. The flag is stored next, and both are read back afterwards,
  // so neither may overwrite the other.
  EXPECT_EQ(channel.SetPropertyUInt16(L"Offset", 32767), 1);
  EXPECT_EQ(channel.SetPropertyUInt8(L"IOFlag", 1), 1);
  EXPECT_EQ(channel.GetPropertyUInt16(L"Offset"), 32767);
  EXPECT_EQ(channel.GetPropertyUInt8(L"IOFlag"), 1);
  // A negative number has its high bits set. MaxLevel must still be 18 afterwards, which shows
  // that the sign does not leak out of the field.
  EXPECT_EQ(channel.SetPropertyInt8(L"Headroom", -127), 1);
  EXPECT_EQ(channel.GetPropertyInt8(L"Headroom"), -127);
  EXPECT_EQ(channel.GetPropertyInt8(L"MaxLevel"), 18);
}

// "Headroom" is a signed 8-bit field: its number at every width and in expressions, and a
// number outside -127..127 is refused with nothing stored.
TEST(HWChannel, HeadroomKeepsItsSignAndItsRange) {
  QrbTest::MemberScope scope;
  THWChannel channel(nullptr);
  EXPECT_EQ(channel.GetPropertyInt32(L"Headroom"), -9);
  EXPECT_EQ(channel.GetPropertyInt16(L"Headroom"), -9);
  // The sign is extended to the full width: 0x100000000 - 9 = 0xFFFFFFF7. Without that the field
  // would read as its bare byte 0xF7, which is 247.
  EXPECT_EQ(channel.GetPropertyUInt32(L"Headroom"), 0xFFFFFFF7u);
  EXPECT_EQ(channel.GetPropertyValueText(L"Headroom", 0, L"?"), L"-9");
  EXPECT_EQ(TStringParser::Evaluate(&channel, L"$Headroom", L"", 0), -9);
  // A true comparison gives 1. If the parser took the field as 247, the result would be 0.
  EXPECT_EQ(TStringParser::Evaluate(&channel, L"$Headroom LT 0", L"", 0), 1);
  // A return of -2 means refused, where a stored change returns 1. The number -128 would fit a
  // signed byte but is outside the field's range, so it is refused just like 200.
  EXPECT_EQ(channel.SetPropertyInt32(L"Headroom", 200), -2);
  EXPECT_EQ(channel.SetPropertyInt32(L"Headroom", -128), -2);
  EXPECT_EQ(channel.GetPropertyInt32(L"Headroom"), -9);
  EXPECT_EQ(channel.GetPropertyInt8(L"MaxLevel"), 18);
  EXPECT_EQ(channel.SetPropertyInt32(L"Headroom", -20), 1);
  EXPECT_EQ(TStringParser::Evaluate(&channel, L"$Headroom", L"", 0), -20);
}

TEST(HWSignal, ChannelsGetNumbersDefaultsAndTheSignalsDirection) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  auto* signal = NewSignal(*block);
  // Set before the channels are added, because a channel takes its direction from the signal when
  // it is created.
  signal->SetPropertyUInt8(L"IOFlag", 1);
  for (std::uint32_t expected : {1u, 2u, 3u}) {
    // The element gives neither a range nor levels, so 2, -9 and 18 below are defaults. Three
    // channels may share offset 0, and they still get separate numbers.
    THWChannel* channel = AddChannel(*signal, R"(<CHANNEL Offset="0" Format="0"/>)");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetID(), expected);
    EXPECT_EQ(channel->GetPropertyUInt16(L"Range"), 2);
    EXPECT_EQ(channel->GetPropertyInt8(L"Headroom"), -9);
    EXPECT_EQ(channel->GetPropertyInt8(L"MaxLevel"), 18);
    EXPECT_EQ(channel->GetPropertyUInt8(L"IOFlag"), 1);
  }
}

TEST(HWSignal, RangeFollowsTheChannelsUnlessStatic) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  auto* derived = NewSignal(*block);
  AddChannel(*derived, R"(<CHANNEL Offset="0" Range="2" Format="0"/>)");
  EXPECT_EQ(derived->GetPropertyUInt32(L"Range"), 2u);
  // The range is not simply offset plus channel range, which would be 1 + 2 = 3 here. It stays at
  // 2 and grows to 4 once a channel stands at offset 2.
  AddChannel(*derived, R"(<CHANNEL Offset="1" Range="2" Format="0"/>)");
  EXPECT_EQ(derived->GetPropertyUInt32(L"Range"), 2u);
  AddChannel(*derived, R"(<CHANNEL Offset="2" Range="2" Format="0"/>)");
  EXPECT_EQ(derived->GetPropertyUInt32(L"Range"), 4u);

  auto* fixed = NewSignal(*block);
  fixed->SetPropertyUInt16(L"Range", 8);
  // Both values are set before the channel is added. Otherwise the channel at offset 30 would
  // raise the range, which has to stay at 8.
  fixed->SetPropertyUInt8(L"StaticRange", 1);
  AddChannel(*fixed, R"(<CHANNEL Offset="30" Range="2" Format="0"/>)");
  EXPECT_EQ(fixed->GetPropertyUInt32(L"Range"), 8u);
}

TEST(HWSignal, ContainsOffsetAndDisplayText) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  auto* signal = NewSignal(*block);
  AddChannel(*signal, R"(<CHANNEL Offset="2" Range="2" Format="0"/>)");
  ASSERT_EQ(signal->GetPropertyUInt32(L"Range"), 4u);
  for (std::uint32_t offset : {2u, 3u}) EXPECT_TRUE(signal->ContainsOffset(offset)) << offset;
  // Offsets 0 and 1 lie within the signal's range of 4 but are covered by no channel.
  // ContainsOffset therefore goes by the channels, here 2 to 3, and not by the range.
  for (std::uint32_t offset : {0u, 1u, 4u}) EXPECT_FALSE(signal->ContainsOffset(offset)) << offset;
  signal->SetPropertyUInt8(L"Type", 5);
  signal->SetPropertyUInt16(L"Range", 16);
  EXPECT_EQ(signal->GetClassName(), L"Signal Type 5 Range 16");
  // Starts from the base interface, so the cast has to find IHWSignal through the object's real
  // type.
  EXPECT_NE(dynamic_cast<IHWSignal*>(static_cast<IHWInfo*>(signal)), nullptr);
}

TEST(HWSignal, ChannelWithoutFormatIsMonoAndRangeZeroLeavesTheSignal) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  auto* signal = NewSignal(*block);
  THWChannel* mono = AddChannel(*signal, R"(<CHANNEL Offset="0" Range="2"/>)");
  EXPECT_EQ(mono->GetPropertyUInt8(L"Format"), 0);
  EXPECT_EQ(signal->GetPropertyUInt32(L"Range"), 2u);
  // A range of 0 covers no offset, so offset 6 does not lift the signal's range. The channel is
  // still created, keeps its own format and counts in the list.
  THWChannel* empty = AddChannel(*signal, R"(<CHANNEL Offset="6" Range="0" Format="1"/>)");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetPropertyUInt8(L"Format"), 1);
  EXPECT_EQ(signal->GetPropertyUInt32(L"Range"), 2u);
  EXPECT_EQ(signal->GetChannels().Size(), 2u);
  const auto messages = QrbTest::ImportMessages(*scope.db);
  EXPECT_TRUE(QrbTest::AnyContains(messages, L"taken as mono"));
  EXPECT_TRUE(QrbTest::AnyContains(messages, L"'Range' 0"));
}

TEST(HWSignal, OptionsSetFurtherChannelFields) {
  QrbTest::MemberScope scope;
  auto block = scope.Block(0);
  auto* signal = NewSignal(*block);
  THWChannel* channel = AddChannel(*signal, R"(<CHANNEL Format="0" Options="$Dither : 2"/>)");
  // The colon assigns the value to the field on its left, and the expression as a whole gives 0.
  // The Options attribute above uses the same syntax while the channel is imported.
  EXPECT_EQ(TStringParser::Evaluate(channel, L"$SRC : 1", L"", 0), 0);
  EXPECT_EQ(channel->GetPropertyUInt8(L"SRC"), 1);
  EXPECT_EQ(channel->GetPropertyUInt8(L"Dither"), 2);
  // A field named in neither expression keeps its default.
  EXPECT_EQ(channel->GetPropertyUInt8(L"AES"), 0);
}

}  // namespace
