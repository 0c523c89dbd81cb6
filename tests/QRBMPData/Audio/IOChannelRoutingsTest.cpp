// What the channels of a real device send and receive: sub-channel addresses, the output routings
// (the model's own routing class, made by the device's real audio system; a stand-in only where a
// routing must refuse its source, which the real one never does for a new routing) with their
// sources and mute logics, the stream subscriptions in the real AES67 configurations, the "Source" texts, the
// settings record, the copying of settings, the routings that follow a channel's deletion and
// its undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/ChannelSettings.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/ProtocolLog.h"
#include "support/OutputRoutingDouble.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Mpd_ns;
using QrbTest::TOutputRoutingDouble;

namespace {

// Drives the channels of sample I/O units through routing, subscription, settings and exchange
// calls, and checks each result by a second way, such as the device's lists, a property text or
// the undo labels. Routings and stream configurations are tied to a channel by ID alone: the ID is
// the address of the sub-channel. This is why deleting a channel, moving its range or exchanging
// its unit has to drop or re-key them. RoutedDevice provides unit 10 with four outputs and eight
// inputs. Its Edit makes one undo step, and History reads the labels of the last one.
constexpr std::uint32_t kRoutedDIO8 = 1201;
constexpr std::uint32_t kRoutedStream32 = 1401;

// Splits a unit's channels by the direction of their range, keeping the unit's order, so index 0
// is the first output or input. A null unit gives an empty list, and a channel without a range is
// left out. The pointers are borrowed from the unit.
std::vector<TIOChannel*> ChannelsOf(IIOUnit* unit, bool output) {
  std::vector<TIOChannel*> list;
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
    IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
    if (range && range->IsOutput() == output) list.push_back(channel);
  }
  return list;
}

// The labels under which the last undo step saved its objects.
std::wstring History(IMPProject* project) {
  std::wstring text;
  // Only the last step is read, so the call must come straight after the edit it is meant to
  // check. Without a step the text is empty.
  Bo_ns::TUndoStep* step = project->GetUndoManager()->GetLastUndoStep();
  for (std::size_t i = 0; step && i < step->records.size(); ++i)
    text += step->records[i]->label + L"\n";
  return text;
}

struct RoutedDevice {
  // With standIn the device's audio system makes the test's routing class.
  explicit RoutedDevice(bool standIn = false) {
    if (standIn) routingClass = std::make_unique<QrbTest::OutputRoutingScope>();
    device = s.AddSampleDevice(L"Hall");
    aio = device ? device->GetIOUnit(10) : nullptr;
    outputs = ChannelsOf(aio, true);
    inputs = ChannelsOf(aio, false);
    // The ASSERT macros return from the function and cannot be used in a constructor. A wrong
    // count is therefore only reported here, and tests that index the lists check them again
    // first.
    EXPECT_EQ(outputs.size(), 4u);
    EXPECT_EQ(inputs.size(), 8u);
  }
  Bo_ns::IBOBaseVector* Routings() { return device->GetAudio()->GetOutputRoutings(); }
  Bo_ns::IBOBaseVector* Configs() { return device->GetAudio()->GetAES67StreamConfigs(); }
  // An edit of its own undo step.
  template <class F>
  auto Edit(F&& edit) {
    Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
    undo->BeginEdit();
    // The answer is kept until the step is closed. The callback has to return a value, since auto
    // cannot hold void, which is why a callback with nothing to tell returns true.
    auto answer = edit();
    undo->EndEdit(L"test");
    return answer;
  }
  QrbTest::SampleNetDeviceScope s;
  std::unique_ptr<QrbTest::OutputRoutingScope> routingClass;
  // The device, the unit and the channels below are borrowed from the project behind s. After a
  // channel is deleted or a unit exchanged, entries in these lists may be stale.
  TNetDevice* device = nullptr;
  IIOUnit* aio = nullptr;
  std::vector<TIOChannel*> outputs;
  std::vector<TIOChannel*> inputs;
};

}  // namespace

TEST(IOChannelRoutings, SubChannelAddressesWrapWithinTheFormat) {
  struct Case {
    std::uint8_t format;
    std::uint32_t count;
    std::uint32_t start;
    std::vector<std::uint32_t> expected;  // sub-channels 0, 1, 2, ...
  } cases[] = {
      {AUDIOFMT_STEREO, 2, 0x0120, {0x0120, 0x0121, 0x0120}},
      {AUDIOFMT_MONO, 1, 0x0121, {0x0121, 0x0121}},
      {AUDIOFMT_SURROUND51, 6, 0x0200, {0x200, 0x201, 0x202, 0x203, 0x204, 0x205, 0x200}},
      {AUDIOFMT_RANGE, 16, 0x0300, {0x300, 0x301, 0x302, 0x310}},
  };
  QrbTest::SampleNetDeviceScope s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    // The channel needs no unit here: its range is built by hand from the creation info, and the
    // address arithmetic depends on that range alone.
    TIOChannel channel(nullptr);
    TAudioIDCreationInfo info(AUDIO_PROVIDER_CARD_IO, c.format, c.count, true, c.start, 0, true);
    channel.GetProviderList()->Create(&info, 1, nullptr);
    std::vector<std::uint32_t> got;
    // Sub-channels past the format's width wrap: a stereo range at 0x0120 gives 0x0120 again for
    // sub-channel 2, and a six-channel one at 0x0200 gives 0x200 for 6. The range format does not
    // wrap there: its fourth query asks for sub-channel 16 instead of 3 and expects 0x300 + 16 =
    // 0x310.
    for (std::uint32_t n = 0; n < c.expected.size(); ++n)
      got.push_back(channel.GetSubChannelAudioIDValue(c.format == AUDIOFMT_RANGE && n == 3 ? 16 : n));
    EXPECT_EQ(got, c.expected);
  }
}

TEST(IOChannelRoutings, ASourceMakesARoutingUnderTheAddressAndRenamesAnUntouchedLabel) {
  RoutedDevice d;
  ASSERT_EQ(d.outputs.size(), 4u);
  TIOChannel* out = d.outputs[0];
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  const std::uint32_t address = out->GetChannelProvider()->GetStartAddress();
  // "Out 1" is the hardware's own label: the source names the channel.
  EXPECT_EQ(out->TMPObject::GetLabel()->GetText(), out->GetHWLabel(false));
  EXPECT_TRUE(d.Edit([&] { return out->SetSubChannelSource(&line1, 0); }));
  IOutputRouting* routing = out->GetSubChannelOutputRouting(0, -1);
  ASSERT_NE(routing, nullptr);
  // The routing holds no pointer to its channel; its ID is the output's start address, plus the
  // sub-channel number for later ones.
  EXPECT_EQ(routing->AsBO()->GetID(), address);
  EXPECT_EQ(out->GetSubChannelSource(0).GetValue(), line1.GetValue());
  // Each sub-channel has a routing of its own, so a source for the first leaves the second without
  // one.
  EXPECT_EQ(out->GetSubChannelOutputRouting(1, -1), nullptr);
  EXPECT_TRUE(out->HasOutputRouting());
  EXPECT_EQ(out->TMPObject::GetLabel()->GetText(), line1.GetName(1, 0, 0, 0));
  EXPECT_NE(History(d.s.Project()).find(L"Add SubChannel(0) Output-Routing"), std::wstring::npos);

  // A label the user gave stays.
  TIOChannel* out2 = d.outputs[1];
  // The label now differs from the hardware's own, which is what keeps the next source from
  // renaming the channel.
  out2->SetLabel(L"Monitor", false);
  EXPECT_TRUE(d.Edit([&] { return out2->SetSubChannelSource(&line1, 1); }));
  EXPECT_EQ(out2->TMPObject::GetLabel()->GetText(), L"Monitor");
  ASSERT_NE(out2->GetSubChannelOutputRouting(1, -1), nullptr);
  EXPECT_EQ(out2->GetSubChannelOutputRouting(1, -1)->AsBO()->GetID(),
            out2->GetChannelProvider()->GetStartAddress() + 1);

  // An empty source clears; clearing again finds nothing and still answers true.
  TAudioID empty(d.s.Project(), 0u);
  EXPECT_TRUE(d.Edit([&] { return out->SetSubChannelSource(&empty, 0); }));
  EXPECT_EQ(out->GetSubChannelOutputRouting(0, -1), nullptr);
  EXPECT_FALSE(out->HasOutputRouting());
  EXPECT_NE(History(d.s.Project()).find(L"Delete SubChannel(0) Output-Routing"), std::wstring::npos);
  // The size is noted to show that clearing an already cleared sub-channel neither adds a routing
  // nor removes one.
  const std::uint32_t before = d.Routings()->Size();
  EXPECT_TRUE(out->SetSubChannelSource(&empty, 0));
  EXPECT_EQ(d.Routings()->Size(), before);
}

namespace {

// The routings of the device, each as "<ID><-<source value>".
std::vector<std::wstring> RoutingLines(IBaseDevice* device) {
  std::vector<std::wstring> lines;
  Bo_ns::IBOBaseVector* routings = device->GetAudio()->GetOutputRoutings();
  for (std::uint32_t i = 0; i < routings->Size(); ++i) {
    auto* routing = dynamic_cast<IOutputRouting*>(routings->GetByIndex(i));
    if (!routing) continue;
    // A routing without a source shows as 00000000. The lines follow the order of the list, so
    // comparing two results also compares the order.
    lines.push_back(Platform::FormatW(L"%08X<-%08X", routing->AsBO()->GetID(),
                                      routing->GetSource() ? routing->GetSource()->GetValue() : 0u));
  }
  return lines;
}

// Any missing link in the chain gives an empty text, so a search for a message fails in the test
// instead of following a null pointer.
std::wstring OpenMessages(IMPProject* project) {
  IExtraData* extra = project ? project->GetExtraData() : nullptr;
  Bo_ns::IQRBResultInfos* infos = extra ? extra->GetResultInfos() : nullptr;
  return infos ? infos->GetText() : std::wstring();
}

}  // namespace

// One rule for a channel's routing and the open's: every output of every I/O part of the sample
// takes a routing under each of its sub-channels, an input takes none, and what was routed
// comes back from a save and an open in a fresh manager, where only a routing off every
// output is dropped, with the open's message.
TEST(IOChannelRoutings, WhatAnOutputRoutesSurvivesTheOpenAndARoutingOffEveryOutputIsDropped) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  // Unit 10 is there already. The five parts take 11 to 15, which leaves id at 16, the end of the
  // loop over the units.
  std::uint32_t id = 11;
  for (std::uint32_t part : {1102u, 1201u, 1301u, 1401u, 1601u})
    ASSERT_NE(QrbTest::InsertSampleUnit(d.device, part, id++), nullptr) << part;
  std::uint32_t checked = 0;
  for (std::uint32_t unitID = 10; unitID < id; ++unitID) {
    IIOUnit* unit = d.device->GetIOUnit(unitID);
    for (TIOChannel* out : ChannelsOf(unit, true)) {
      const std::uint32_t width = AudioFormatChannels(out->GetChannelProvider()->GetFormat());
      // At least one sub-channel is checked even if the format reports a width of 0, so no output
      // passes without being looked at.
      for (std::uint32_t n = 0; n < std::max(width, 1u); ++n) {
        EXPECT_TRUE(d.device->IsOutputRoutingAddress(out->GetSubChannelAudioIDValue(n)))
            << unit->GetTypeID() << " " << Platform::ToUtf8(out->GetHWLabel(false)) << " " << n;
        ++checked;
      }
    }
  }
  // Without this an empty channel list would let the loops above pass with nothing checked.
  EXPECT_GT(checked, 100u);

  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TAudioID line2 = d.inputs[1]->GetAudioID(0);
  // An input refuses a source and makes no routing; the output takes both sides.
  EXPECT_FALSE(d.Edit([&] { return d.inputs[2]->SetSubChannelSource(&line1, 0); }));
  EXPECT_EQ(d.Routings()->Size(), 0u);
  EXPECT_TRUE(d.Edit([&] {
    // Both sides are set within one undo step; && skips the second if the first is refused.
    return d.outputs[0]->SetSubChannelSource(&line1, 0) &&
           d.outputs[0]->SetSubChannelSource(&line2, 1);
  }));
  // Taken before the stray routing is added, because this is what the reopened project must still
  // hold.
  const std::vector<std::wstring> routed = RoutingLines(d.device);
  ASSERT_EQ(routed.size(), 2u);
  // A routing no output covers, as a file of another program may hold one.
  constexpr std::uint32_t kOffEveryOutput = 0x7000;
  ASSERT_FALSE(d.device->IsOutputRoutingAddress(kOffEveryOutput));
  // SetSubChannelSource puts a routing under an address of its own output, so a routing outside of
  // them has to be inserted by hand and then given its ID.
  auto* stray = dynamic_cast<IOutputRouting*>(d.Routings()->InsertNew(-1));
  ASSERT_NE(stray, nullptr);
  stray->AsBO()->SetID(kOffEveryOutput, 0);

  QrbTest::ScratchFolder scratch;
  const std::wstring file = scratch.WPath() + L"/Routed.qp9";
  ASSERT_TRUE(d.s.manager.SaveProject(file, false, true));
  TMPProjectManager reader(false);
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  // Opening takes two calls, and the project is asked for after the second. A separate manager
  // makes sure that the routings compared below come from the file.
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  reader.FinishOpenProject(0);
  IMPProject* opened = reader.GetActiveProject();
  ASSERT_NE(opened, nullptr);
  auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(RoutingLines(device), routed);
  const std::wstring messages = OpenMessages(opened);
  // The count of 1 stands for the stray routing alone.
  const std::wstring removed = L"Device Hall Removed 1 invalid OutputRoutings";
  const std::size_t at = messages.find(removed);
  EXPECT_NE(at, std::wstring::npos) << Platform::ToUtf8(messages);
  // Searching on from the end of the first hit catches a second message of the same kind.
  EXPECT_EQ(messages.find(L"invalid OutputRoutings", at + removed.size()), std::wstring::npos)
      << Platform::ToUtf8(messages);
  reader.CloseProject();
}

TEST(IOChannelRoutings, ARefusedSourceLeavesNoRouting) {
  RoutedDevice d(true);
  ASSERT_FALSE(d.outputs.empty());
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TOutputRoutingDouble::refuse = true;
  EXPECT_FALSE(d.outputs[0]->SetSubChannelSource(&line1, 0));
  // A refused source must take the newly made routing out again; otherwise an entry without a
  // source would stay under the output's address.
  EXPECT_EQ(d.Routings()->Size(), 0u);
  EXPECT_FALSE(d.outputs[0]->HasOutputRouting());
}

TEST(IOChannelRoutings, AnInputHasNoRoutingThoughOneMayCarryItsAddress) {
  RoutedDevice d;
  ASSERT_FALSE(d.inputs.empty());
  TIOChannel* in = d.inputs[2];
  auto* stray = dynamic_cast<IOutputRouting*>(d.Routings()->InsertNew(-1));
  ASSERT_NE(stray, nullptr);
  // Puts a routing under the address of an input, which the channel's own calls would not do.
  stray->AsBO()->SetID(in->GetSubChannelAudioIDValue(0), 0);
  EXPECT_EQ(in->GetSubChannelOutputRouting(0, -1), nullptr);
  // The answer differs from GetSubChannelOutputRouting, which gives null on the same input.
  // HasOutputRouting therefore cannot serve as a test for the direction of a channel.
  EXPECT_TRUE(in->HasOutputRouting());
  // Starts as true, so that the false expected below must have been written by the call.
  bool hasSource = true;
  EXPECT_EQ(in->GetMuteLogics(hasSource), 0u);
  EXPECT_FALSE(hasSource);
}

TEST(IOChannelRoutings, MuteLogicsSetEveryRoutedSubChannelAndReadTheFirst) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  TIOChannel* out = d.outputs[0];
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TAudioID line2 = d.inputs[1]->GetAudioID(0);
  // Without routing nothing changes.
  EXPECT_FALSE(out->SetMuteLogic(3, 1));
  ASSERT_TRUE(out->SetSubChannelSource(&line1, 0));
  ASSERT_TRUE(out->SetSubChannelSource(&line2, 1));
  struct Case {
    std::uint8_t index;
    std::uint8_t on;
    bool changed;
    std::uint8_t bits;
  } cases[] = {{3, 1, true, 0x08}, {3, 1, false, 0x08}, {0, 1, true, 0x09},
               {3, 0, true, 0x01}, {9, 1, false, 0x01}, {7, 1, true, 0x81}};
  // The cases build on each other and must keep their order. Bit 3 gives 0x08, and setting it
  // again changes nothing. Bit 0 makes 0x09, clearing bit 3 leaves 0x01, index 9 lies outside the
  // eight bits and is refused, and bit 7 gives 0x81.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.index));
    EXPECT_EQ(out->SetMuteLogic(c.index, c.on), c.changed);
    bool hasSource = false;
    EXPECT_EQ(out->GetMuteLogics(hasSource), c.bits);
    EXPECT_TRUE(hasSource);
    // The second sub-channel is asked directly, because the channel's own answer comes from the
    // first and would hide a routing that was left behind.
    EXPECT_EQ(out->GetSubChannelOutputRouting(1, -1)->GetMuteLogics(), c.bits);
  }
}

TEST(IOChannelRoutings, TheSourceTextNamesAPairOnceAndUnrelatedHalvesBoth) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  IIOUnit* dio = QrbTest::InsertSampleUnit(d.device, kRoutedDIO8, 11);
  std::vector<TIOChannel*> aesIn = ChannelsOf(dio, false);
  ASSERT_FALSE(aesIn.empty());
  // The two halves of one stereo input, as opposed to line1 and line2, which come from two
  // separate channels.
  TAudioID left = aesIn[0]->GetAudioID(0);
  TAudioID right = aesIn[0]->GetAudioID(1);
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TAudioID line2 = d.inputs[1]->GetAudioID(0);

  TIOChannel* out = d.outputs[0];
  // Without a routing the text is the name of an empty audio ID; the default passed by the caller
  // is not used.
  EXPECT_EQ(out->GetPropertyText(L"Source", nullptr, L"?"), TAudioID(d.s.Project(), 0u).GetName(0, 1, 0, 0));
  ASSERT_TRUE(out->SetSubChannelSource(&left, 0));
  ASSERT_TRUE(out->SetSubChannelSource(&right, 1));
  // For a matching pair the second argument of GetName is 0 and one name covers both sides. For
  // unrelated halves it is 1, and both names are joined with " + ".
  EXPECT_EQ(out->GetPropertyText(L"Source", nullptr, L""), left.GetName(0, 0, 0, 0));
  EXPECT_EQ(out->GetPropertyText(L"Source", nullptr, L"").find(L" + "), std::wstring::npos);

  TIOChannel* other = d.outputs[1];
  ASSERT_TRUE(other->SetSubChannelSource(&line1, 0));
  ASSERT_TRUE(other->SetSubChannelSource(&line2, 1));
  EXPECT_EQ(other->GetPropertyText(L"Source", nullptr, L""),
            line1.GetName(0, 1, 0, 0) + L" + " + line2.GetName(0, 1, 0, 0));
  // An input shows no source.
  EXPECT_EQ(d.inputs[0]->GetPropertyText(L"Source", nullptr, L"?"), L"");
}

TEST(IOChannelRoutings, ASubscriptionIsAddedChangedAndDeletedAndAStreamInputShowsIt) {
  RoutedDevice d;
  IIOUnit* stream = QrbTest::InsertSampleUnit(d.device, kRoutedStream32, 12);
  std::vector<TIOChannel*> streamIn = ChannelsOf(stream, false);
  ASSERT_FALSE(streamIn.empty());
  TIOChannel* in = streamIn[0];
  EXPECT_EQ(in->GetIOType(), static_cast<std::int32_t>(IOTYPE_STREAM_IN));
  struct Case {
    const wchar_t* text;
    int answer;  // of the property set: 1 changed, 0 unchanged
    std::size_t configs;
    // Null means that the undo labels are not checked for this case.
    const wchar_t* label;
  } cases[] = {{L"Studio B@Net", 1, 1, L"Add AES Config"},
               {L"Studio B@Net", 0, 1, nullptr},
               {L"Studio C@Net", 1, 1, nullptr},
               {L"", 1, 0, L"Delete AES COnfig"}};
  // Each case starts from the state the previous one left: the first text adds a configuration,
  // the same text answers 0, another text changes the existing one so the count stays at 1, and an
  // empty text deletes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(Platform::ToUtf8(c.text));
    EXPECT_EQ(d.Edit([&] { return in->SetPropertyText(L"DefaultSubscr", c.text); }), c.answer);
    EXPECT_EQ(d.Configs()->Size(), c.configs);
    EXPECT_EQ(in->GetPropertyText(L"DefaultSubscr", nullptr, L"?"), c.text);
    // On a stream input the "Source" text is the subscription itself, not the name of a routed
    // signal.
    EXPECT_EQ(in->GetPropertyText(L"Source", nullptr, L"?"), c.text);
    if (c.label) {
      EXPECT_NE(History(d.s.Project()).find(c.label), std::wstring::npos);
    }
    if (c.configs != 0) {
      IAES67StreamConfig* config = in->GetSubChannelAES67Config(0, -1);
      ASSERT_NE(config, nullptr);
      // The configuration is found the same way as a routing, by the address of the sub-channel.
      EXPECT_EQ(config->AsMPO()->AsBO()->GetID(), in->GetSubChannelAudioIDValue(0));
    }
  }
  // Outputs keep no stream configuration.
  EXPECT_EQ(d.outputs[0]->GetSubChannelAES67Config(0, -1), nullptr);
}

TEST(IOChannelRoutings, SettingsCarryLabelSourceWordsAndMuteBitsUpToTheDevicesMuteLogics) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  TIOChannel* from = d.outputs[0];
  TAudioID line3 = d.inputs[2]->GetAudioID(0);
  from->SetLabel(L"PA left", false);
  from->SetPropertyUInt8(L"Dither", 2);
  ASSERT_TRUE(from->SetSubChannelSource(&line3, 0));
  // Bits 1 and 6 give 0x02 + 0x40 = 0x42. One lies below and one above the device's number of mute
  // logics, which matters when the settings are applied further down.
  from->SetMuteLogic(1, 1);
  from->SetMuteLogic(6, 1);
  TChannelSettings settings;
  EXPECT_FALSE(from->GetChannelSettings(nullptr));
  ASSERT_TRUE(from->GetChannelSettings(&settings));
  EXPECT_EQ(settings.Label().GetText(), L"PA left");
  EXPECT_EQ(settings.source, line3.GetValue());
  // "Dither" travels inside the data word, so copying the word is enough for the destination to
  // report 2 as well.
  EXPECT_EQ(settings.data, from->GetData());
  EXPECT_EQ(settings.muteBits, 0x42);

  TIOChannel* to = d.outputs[2];
  EXPECT_FALSE(to->ApplyChannelSettings(nullptr));
  ASSERT_TRUE(to->ApplyChannelSettings(&settings));
  EXPECT_EQ(to->TMPObject::GetLabel()->GetText(), L"PA left");
  EXPECT_EQ(to->GetData(), from->GetData());
  EXPECT_EQ(to->GetPropertyUInt8(L"Dither"), 2);
  EXPECT_EQ(to->GetSubChannelSource(0).GetValue(), line3.GetValue());
  // The device has as many mute logics as its constant says: a bit past them is not taken.
  const std::int32_t logics = to->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, 8, 0);
  // The two limits keep the example meaningful: with 2 to 6 logics, bit 1 is taken and bit 6 is
  // not, so 0x42 arrives as 0x02. A constant outside this range would call for other bits.
  ASSERT_GT(logics, 1);
  ASSERT_LT(logics, 7);
  bool hasSource = false;
  EXPECT_EQ(to->GetMuteLogics(hasSource), 0x02);
}

TEST(IOChannelRoutings, SettingsApplyPromptlyAndTakeEveryBitWhereTheMuteLogicsAreUndefined) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  // The constants without the number of mute logics.
  std::vector<std::wstring> lines;
  for (const std::wstring& line : TConstants::GetBuiltInText())
    if (line.find(L"MAX_MUTE_LOGICS") == std::wstring::npos) lines.push_back(line);
  // The constants are one instance shared by the whole process, so a change here would reach the
  // tests that run later.
  TConstants::Instance().SetLines(lines);
  // A destructor puts the built-in text back even when a failed ASSERT leaves the test early, so
  // it must be in place before the first one.
  struct Restore {
    ~Restore() { TConstants::Instance().SetLines(TConstants::GetBuiltInText()); }
  } restore;
  TIOChannel* to = d.outputs[1];
  // Getting the odd default back proves that the constant is really gone and not just set to a
  // usual number.
  ASSERT_EQ(to->GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, -77, 0), -77);
  TChannelSettings settings;
  settings.Label().SetText(L"Spare");
  settings.source = d.inputs[0]->GetAudioID(0).GetValue();
  settings.data = 0x0087;
  settings.data2 = 0x02FF;
  // Has bits 0, 2, 5 and 7 set, so the result shows that high bits are taken too when no limit is
  // defined.
  settings.muteBits = 0xA5;
  // Applying must not turn an undefined count into a long loop. The steady clock is used because
  // changes of the system time do not affect it.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(to->ApplyChannelSettings(&settings));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(to->TMPObject::GetLabel()->GetText(), L"Spare");
  EXPECT_EQ(to->GetData(), 0x0087);
  EXPECT_EQ(to->GetData2(), 0x02FF);
  // Nobody set "Dither" on this channel; the 3 is read out of the data word 0x0087 that the
  // settings brought.
  EXPECT_EQ(to->GetPropertyUInt8(L"Dither"), 3);
  bool hasSource = false;
  EXPECT_EQ(to->GetMuteLogics(hasSource), 0xA5);
  EXPECT_TRUE(hasSource);
}

TEST(IOChannelRoutings, CopyingFromAnOddAddressKeepsTheDestinationsFormat) {
  RoutedDevice d;
  ASSERT_EQ(d.inputs.size(), 8u);
  TIOChannel* from = d.inputs[1];
  // Makes sure that the example really starts from an odd address, whatever the sample unit's
  // layout is.
  ASSERT_EQ(from->GetAudioID(0).GetAddress() & 1, 1);
  from->SetLabel(L"Guest", false);
  from->SetPropertyInt8(L"HeadRoom", -6);
  IMPChannel* to = d.inputs[4];
  // Remembers the destination, to show that copying leaves the caller's pointer on the same
  // channel.
  IMPChannel* const kept = to;
  EXPECT_TRUE(from->CopySettingsTo(to));
  EXPECT_EQ(to, kept);
  EXPECT_EQ(to->AsMPO()->AsPM()->GetPropertyText(L"Label", nullptr, L""), L"Guest");
  EXPECT_EQ(to->AsMPO()->AsPM()->GetPropertyInt8(L"HeadRoom"), -6);
  // Only settings are copied: the destination stays a mono channel with a range of its own.
  EXPECT_EQ(to->GetAudioID(0).GetFormat(), AUDIOFMT_MONO);
  // The same again changes nothing.
  EXPECT_FALSE(from->CopySettingsTo(to));
  IMPChannel* none = nullptr;
  EXPECT_FALSE(from->CopySettingsTo(none));
}

TEST(IOChannelRoutings, DeletingARoutedStereoOutputDropsBothRoutingsAndTheUndoBringsThemBack) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  TIOChannel* out = d.outputs[3];
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TAudioID line2 = d.inputs[1]->GetAudioID(0);
  ASSERT_TRUE(d.Edit([&] { return out->SetSubChannelSource(&line1, 0); }));
  ASSERT_TRUE(d.Edit([&] { return out->SetSubChannelSource(&line2, 1); }));
  // The address and the index are read before the deletion, since the test does not touch the
  // channel object afterwards.
  const std::uint32_t address = out->GetSubChannelAudioIDValue(0);
  ASSERT_EQ(d.Routings()->Size(), 2u);
  auto* unit = dynamic_cast<TIOUnit*>(d.aio);
  ASSERT_NE(unit, nullptr);
  const std::int32_t index = unit->GetChannelIndex(out);
  d.Edit([&] {
    unit->DeleteChannel(index);
    return true;
  });
  EXPECT_EQ(d.Routings()->Size(), 0u);
  // The label of the second sub-channel shows that the routings go within the step of the
  // deletion. One Undo is therefore enough to restore both.
  const std::wstring history = History(d.s.Project());
  EXPECT_NE(history.find(L"Delete SubChannel(1) Output-Routing"), std::wstring::npos);
  d.s.Project()->GetUndoManager()->Undo();
  ASSERT_EQ(d.Routings()->Size(), 2u);
  // The routings are looked up in the device's list by address, because the old channel pointer is
  // not to be relied on after the undo.
  auto* first = dynamic_cast<IOutputRouting*>(d.Routings()->GetByID(address));
  auto* second = dynamic_cast<IOutputRouting*>(d.Routings()->GetByID(address + 1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each side must get its own source back; the count alone would not notice the two being
  // swapped.
  EXPECT_EQ(first->GetSource()->GetValue(), line1.GetValue());
  EXPECT_EQ(second->GetSource()->GetValue(), line2.GetValue());
}

TEST(IOChannelRoutings, MovingTheRangeReKeysRoutingsAndSubscriptionsAndLogsAboveLevelFour) {
  RoutedDevice d;
  ASSERT_FALSE(d.outputs.empty());
  TIOChannel* out = d.outputs[0];
  TAudioID line1 = d.inputs[0]->GetAudioID(0);
  TAudioID line2 = d.inputs[1]->GetAudioID(0);
  ASSERT_TRUE(out->SetSubChannelSource(&line1, 0));
  ASSERT_TRUE(out->SetSubChannelSource(&line2, 1));
  const std::uint32_t from = out->GetSubChannelAudioIDValue(0);
  // Overlapping ranges: the second routing's old place is the first one's new place.
  const std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { out->MoveOutputRoutings(from, from + 1); });
  EXPECT_TRUE(QrbTest::AnyContains(
      lines, Platform::FormatW(L"from %08X to %08X Obj(", from + 1, from + 2)));
  ASSERT_NE(d.Routings()->GetByID(from + 1), nullptr);
  ASSERT_NE(d.Routings()->GetByID(from + 2), nullptr);
  EXPECT_EQ(d.Routings()->GetByID(from), nullptr);
  // The source tells which routing arrived here: line2 belonged to the second one.
  EXPECT_EQ(dynamic_cast<IOutputRouting*>(d.Routings()->GetByID(from + 2))->GetSource()->GetValue(),
            line2.GetValue());

  IIOUnit* stream = QrbTest::InsertSampleUnit(d.device, kRoutedStream32, 12);
  std::vector<TIOChannel*> streamIn = ChannelsOf(stream, false);
  ASSERT_FALSE(streamIn.empty());
  TIOChannel* in = streamIn[0];
  ASSERT_EQ(in->SetPropertyText(L"DefaultSubscr", L"Studio B@Net"), 1);
  const std::uint32_t at = in->GetSubChannelAudioIDValue(0);
  // The same call also serves inputs, whose stream configurations are keyed by address like the
  // routings.
  in->MoveOutputRoutings(at, at + 40);
  EXPECT_EQ(d.Configs()->GetByID(at), nullptr);
  EXPECT_NE(d.Configs()->GetByID(at + 40), nullptr);
}

TEST(IOChannelRoutings, AnExchangeThatMovesTheRangesTakesTheRoutingsAndSubscriptionsAlong) {
  RoutedDevice d;
  ASSERT_EQ(d.outputs.size(), 4u);
  // A second box right behind the first one's ranges, so that the larger part's ranges move.
  QrbTest::InsertSampleUnit(d.device, QrbTest::kSampleAIO8, 11);
  TIOChannel* out = d.outputs[1];
  TIOChannel* in = d.inputs[1];
  TAudioID line3 = d.inputs[2]->GetAudioID(0);
  ASSERT_TRUE(out->SetSubChannelSource(&line3, 0));
  // The input carries a subscription and the output a routing, so that one exchange covers both
  // kinds of record.
  ASSERT_EQ(in->SetPropertyText(L"DefaultSubscr", L"Studio B@Net"), 1);
  const std::uint32_t outBefore = out->GetSubChannelAudioIDValue(0);
  const std::uint32_t inBefore = in->GetSubChannelAudioIDValue(0);
  auto* unit = dynamic_cast<TIOUnit*>(d.aio);
  ASSERT_NE(unit, nullptr);
  // Exchanges the unit's type in place: the unit object stays, and its channel lists grow to 8
  // outputs and 16 inputs.
  ASSERT_TRUE(unit->SetTypeID(1102));
  // The kept channels are the same objects under their new addresses.
  const std::vector<TIOChannel*> out16 = ChannelsOf(unit, true);
  const std::vector<TIOChannel*> in16 = ChannelsOf(unit, false);
  ASSERT_EQ(out16.size(), 8u);
  ASSERT_EQ(in16.size(), 16u);
  EXPECT_EQ(out16[1], out);
  EXPECT_EQ(in16[1], in);
  // Whether the addresses moved is written to the test report and not asserted, since the checks
  // below hold either way.
  RecordProperty("moved", out->GetSubChannelAudioIDValue(0) != outBefore ||
                              in->GetSubChannelAudioIDValue(0) != inBefore);
  // The lookup goes by the output's present address, so it succeeds only if the routing's ID kept
  // in step with the range.
  IOutputRouting* routing = out->GetSubChannelOutputRouting(0, -1);
  ASSERT_NE(routing, nullptr);
  // The source follows its input to the input's new address.
  EXPECT_EQ(routing->GetSource()->GetValue(), in16[2]->GetAudioID(0).GetValue());
  // One routing in all: it was moved along, with no copy left under the old address.
  EXPECT_EQ(d.Routings()->Size(), 1u);
  EXPECT_EQ(in->GetPropertyText(L"DefaultSubscr", nullptr, L""), L"Studio B@Net");
  EXPECT_EQ(d.Configs()->Size(), 1u);
}

namespace {

// A patch of the part as the database would hold it; the database lives as long as the test.
void AddPatch(std::uint32_t partType, std::uint32_t type, std::uint32_t time,
              std::uint32_t oldValue, std::uint32_t bufferID) {
  auto* part = dynamic_cast<Hwinfo_ns::THWPartInfo*>(GetModelHWInfoDB()->GetPartInfo(partType));
  // ASSERT leaves only this helper. The calling test runs on after a failure here and then fails
  // at its own checks.
  ASSERT_NE(part, nullptr);
  Hwinfo_ns::IHWInfo* patch = part->GetPatches().InsertNewInfo(-1);
  ASSERT_NE(patch, nullptr);
  Bo_ns::TQRBPropertyManager* values = patch->GetPropertyManager();
  values->SetPropertyUInt32(L"Type", type);
  values->SetPropertyUInt32(L"OldValue", oldValue);
  values->SetPropertyUInt32(L"NewValue", 0);
  // From 0 to the largest 32-bit value, so that no revision of the part shuts the patch out.
  values->SetPropertyUInt32(L"FromRev", 0);
  values->SetPropertyUInt32(L"ToRev", 0xFFFFFFFF);
  values->SetPropertyUInt32(L"PatchTime", time);
  values->SetPropertyUInt32(L"BufferID", bufferID);
}

}  // namespace

TEST(IOChannelRoutings, ChannelPatchesOfAnExchangeKeepTheLabelWordsAndSourceOfAChannelMadeAgain) {
  RoutedDevice d;
  ASSERT_EQ(d.outputs.size(), 4u);
  TIOChannel* out = d.outputs[0];
  TAudioID line3 = d.inputs[2]->GetAudioID(0);
  ASSERT_TRUE(out->SetSubChannelSource(&line3, 0));
  ASSERT_TRUE(out->SetLabel(L"PA left", false));
  ASSERT_EQ(out->SetPropertyUInt8(L"Dither", 2), 1);
  // Kept as a plain number, because the channel it comes from is replaced by the exchange.
  const std::uint16_t data = out->GetData();
  IAudioIDProvider* range = out->GetChannelProvider();
  // Packs the ID of the parent range into the upper 16 bits and the range's own ID into the lower.
  // Parent 1 and range 2, for instance, give 0x00010002. It must be computed before the exchange,
  // while the old range exists.
  const std::uint32_t named = (range->GetParentRange()->AsBlockObject()->GetID() << 16) |
                              range->AsBlockObject()->GetID();
  // The first output is made again by the exchange to the larger box: the old box stores its
  // settings, the new one gives them back.
  AddPatch(QrbTest::kSampleAIO8, 4, 3, named, 7);
  AddPatch(1102, 5, 2, named, 7);
  auto* unit = dynamic_cast<TIOUnit*>(d.aio);
  ASSERT_NE(unit, nullptr);
  ASSERT_TRUE(unit->SetTypeID(1102));
  const std::vector<TIOChannel*> out16 = ChannelsOf(unit, true);
  ASSERT_EQ(out16.size(), 8u);
  // The first output is taken from the new list, since the pointer from before the exchange may
  // refer to the channel that was replaced.
  TIOChannel* again = out16[0];
  EXPECT_EQ(again->TMPObject::GetLabel()->GetText(), L"PA left");
  EXPECT_EQ(again->GetData(), data);
  EXPECT_EQ(again->GetSubChannelSource(0).GetValue(), line3.GetValue());
  // Without the patches the channel starts from the hardware's label.
  EXPECT_EQ(out16[2]->TMPObject::GetLabel()->GetText(), L"Out 3");
}
