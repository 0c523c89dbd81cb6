// A unit's channels and providers from its part's signals: on the real units of the sample
// database (an analogue box in both of its modes and across an exchange, a digital box without
// default labels) and on a small fixture part whose channels overlap and whose block channel has
// no width; the split and merge of a stereo channel with the users of its halves; the unit's
// lists of channel audio IDs; the hardware a channel reads during a rebuild.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/AudioRanges.h"
#include "support/SampleNetDevice.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kSampleAIO16 = 1102;
constexpr std::uint32_t kSampleDIO8 = 1201;
constexpr std::uint32_t kOut = 32768;

TIOUnit* SignalUnit(IIOUnit* unit) { return dynamic_cast<TIOUnit*>(unit); }

std::vector<TIOChannel*> SignalChannels(TIOUnit* unit, bool output) {
  std::vector<TIOChannel*> list;
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  for (std::uint32_t i = 0; channels && i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<TIOChannel*>(channels->GetByIndex(i));
    IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
    if (range && range->IsOutput() == output) list.push_back(channel);
  }
  return list;
}

IAudioIDProvider* UnitRange(TIOUnit* unit, bool output) {
  for (std::uint32_t i = 0; unit && i < unit->GetAudioIDProviderCount(); ++i)
    if (IAudioIDProvider* range = unit->GetAudioIDProvider(i))
      if (range->IsOutput() == output) return range;
  return nullptr;
}

std::wstring LabelOf(TIOChannel* channel) {
  return channel ? channel->TMPObject::GetLabel()->GetText() : L"(none)";
}

std::uint32_t AddressOf(TIOChannel* channel, std::uint32_t subChannel = 0) {
  IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
  IAudioID* id = range ? range->GetAudioID(subChannel) : nullptr;
  return id ? id->GetAddress() : 0xFFFFFFFF;
}

std::uint32_t ValueOf(TIOChannel* channel, std::uint32_t subChannel) {
  IAudioIDProvider* range = channel ? channel->GetChannelProvider() : nullptr;
  IAudioID* id = range ? range->GetAudioID(subChannel) : nullptr;
  return id ? id->GetValue() : 0;
}

struct SampleUnitDevice : QrbTest::SampleNetDeviceScope {
  SampleUnitDevice() { device = AddSampleDevice(L"Hall"); }
  TIOUnit* Insert(std::uint32_t type, std::uint32_t id) {
    return SignalUnit(QrbTest::InsertSampleUnit(device, type, id));
  }
  TNetDevice* device = nullptr;
};

}  // namespace

TEST(UnitSignals, TheAnalogueBoxHasOneRangePerSignalAndItsChannelsInTheirPlaces) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetAudioIDProviderCount(), 2u);
  IAudioIDProvider* in = UnitRange(unit, false);
  IAudioIDProvider* out = UnitRange(unit, true);
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  // The input signal is signal 2 of the part; each range is the signal's block.
  EXPECT_EQ(in->AsBlockObject()->GetID(), 2u);
  EXPECT_EQ(in->GetCount(), 8u);
  EXPECT_EQ(out->GetCount(), 8u);
  // Every signal of a unit is unit I/O, whatever its ports.
  EXPECT_EQ(in->GetProviderType(), AUDIO_PROVIDER_CARD_IO);
  EXPECT_EQ(out->GetProviderType(), AUDIO_PROVIDER_CARD_IO);

  const std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 4u);
  for (std::uint32_t i = 0; i < outputs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(outputs[i]->GetID(), kOut + out->GetStartAddress() + 2 * i);
    EXPECT_EQ(outputs[i]->GetChannelProvider()->GetFormat(), AUDIOFMT_STEREO);
    EXPECT_EQ(AddressOf(outputs[i]), out->GetStartAddress() + 2 * i);
    EXPECT_EQ(LabelOf(outputs[i]), L"Out " + std::to_wstring(i + 1));
    EXPECT_TRUE(outputs[i]->HasUnitProvider());
  }
  const std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  ASSERT_EQ(inputs.size(), 8u);
  EXPECT_EQ(inputs[3]->GetID(), in->GetStartAddress() + 3);
  EXPECT_EQ(inputs[3]->GetChannelProvider()->GetFormat(), AUDIOFMT_MONO);
  EXPECT_EQ(LabelOf(inputs[3]), L"Line 4");
  EXPECT_EQ(inputs[3]->GetIOType(), 3);
  // Sorted by ID: the inputs first.
  EXPECT_EQ(unit->GetChannelIndex(inputs[0]), 0);
  EXPECT_EQ(unit->GetChannelIndex(outputs[0]), 8);

  // The lists of first audio IDs under a filter; a stereo channel counts twice with 1.
  struct Case {
    TIOUnit::TChannelListFilter filter;
    std::uint32_t count;
  };
  const Case cases[] = {{{1, 2, 3}, 16}, {{2}, 8}, {{3}, 4}, {{1, 3}, 8}, {{10}, 4}, {{}, 0},
                        {{2, 3, 9}, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(unit->ListChannelAudioIDs(c.filter), c.count) << c.filter.size();
    EXPECT_EQ(unit->GetChannelAudioID(c.count, c.filter), 0u);
  }
  const TIOUnit::TChannelListFilter both{1, 2, 3};
  EXPECT_EQ(unit->GetChannelAudioID(8, both), ValueOf(outputs[0], 0));
  EXPECT_EQ(unit->GetChannelAudioID(9, both), ValueOf(outputs[0], 0));
  EXPECT_EQ(unit->FindChannelAudioID(ValueOf(outputs[1], 0), both), 10);
  EXPECT_EQ(unit->FindChannelAudioID(ValueOf(inputs[0], 0), {3}), -1);
  EXPECT_EQ(unit->FindChannelAudioID(ValueOf(inputs[0], 0), {}), -1);

  EXPECT_EQ(unit->FindChannelByProvider(2, 1), inputs[0]);
  EXPECT_EQ(unit->FindChannelByProvider(77, 1), nullptr);
  // The part's answers through the builder: the ranges' places and sizes.
  IUnitAudioBuilder& builder = unit->AudioBuilder();
  EXPECT_EQ(builder.GetProviderBase(unit, true), out->GetStartAddress());
  EXPECT_EQ(builder.GetProviderRange(unit, false), 8u);
  EXPECT_EQ(builder.CountProvidedAudioIDs(unit, 1), 8);
  EXPECT_EQ(unit->GetChannelBalance(0), -8);
  EXPECT_TRUE(builder.IsOutputChannel(outputs[0]));
  EXPECT_FALSE(builder.IsOutputChannel(inputs[0]));
  EXPECT_FALSE(builder.SignalsChanged(unit));
}

TEST(UnitSignals, ARebuildWithTheSameSignalsKeepsTheChannelsAndWhatTheUserSet) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  ASSERT_EQ(inputs.size(), 8u);
  ASSERT_TRUE(inputs[1]->SetLabel(L"Vocals", false));
  ASSERT_NE(inputs[1]->SetPropertyUInt8(L"Dither", 2), 0);
  const std::uint32_t address = AddressOf(inputs[1]);
  unit->InitAudio(unit->GetPartInfo(), TPrevTypeInfo{unit->GetTypeID(), unit->GetModeBits(), 0});
  EXPECT_EQ(SignalChannels(unit, false), inputs);
  EXPECT_EQ(LabelOf(inputs[1]), L"Vocals");
  EXPECT_EQ(inputs[1]->GetPropertyUInt8(L"Dither"), 2u);
  EXPECT_EQ(AddressOf(inputs[1]), address);
  EXPECT_EQ(SignalChannels(unit, true).size(), 4u);
}

TEST(UnitSignals, AModeWithAnotherInputSignalBuildsTheInputsAgainAndKeepsTheOutputs) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetModeBits(), 0x3u);
  std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 4u);
  ASSERT_TRUE(outputs[0]->SetLabel(L"PA", false));
  // Mic mode: the input signal is another one, its channels of another I/O type.
  ASSERT_TRUE(unit->SetModeBits(0x5, 0xFFFFFFFF));
  const std::vector<TIOChannel*> after = SignalChannels(unit, false);
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[0]->GetIOType(), 17);
  EXPECT_EQ(LabelOf(after[0]), L"Mic 1");
  EXPECT_EQ(after[0]->GetChannelProvider()->GetProviderType(), AUDIO_PROVIDER_CARD_IO);
  EXPECT_EQ(SignalChannels(unit, true), outputs);
  EXPECT_EQ(LabelOf(outputs[0]), L"PA");
}

TEST(UnitSignals, AnExchangeInitialisesTheListedChannelsAgainAndKeepsTheOthers) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(inputs.size(), 8u);
  for (TIOChannel* channel : {inputs[0], inputs[1], outputs[0], outputs[1]})
    ASSERT_TRUE(channel->SetLabel(L"Mine", false));
  ASSERT_TRUE(unit->SetTypeID(kSampleAIO16));
  ASSERT_EQ(unit->GetTypeID(), kSampleAIO16);
  const std::vector<TIOChannel*> in16 = SignalChannels(unit, false);
  const std::vector<TIOChannel*> out16 = SignalChannels(unit, true);
  ASSERT_EQ(in16.size(), 16u);
  ASSERT_EQ(out16.size(), 8u);
  // Offsets 0 and 32768 are listed for the exchange from the eight-channel box.
  EXPECT_EQ(LabelOf(in16[0]), L"Line 1");
  EXPECT_EQ(LabelOf(in16[1]), L"Mine");
  EXPECT_EQ(LabelOf(out16[0]), L"Out 1");
  EXPECT_EQ(LabelOf(out16[1]), L"Mine");
  EXPECT_EQ(in16[1], inputs[1]);
  EXPECT_EQ(LabelOf(in16[15]), L"Line 16");
  IAudioIDProvider* in = UnitRange(unit, false);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->GetCount(), 16u);
  for (std::uint32_t i = 0; i < in16.size(); ++i)
    EXPECT_EQ(in16[i]->GetID(), in->GetStartAddress() + i) << i;
}

TEST(UnitSignals, APartWithoutDefaultLabelsLeavesNewChannelsUnlabelled) {
  SampleUnitDevice s;
  TIOUnit* unit = s.Insert(kSampleDIO8, 30);
  ASSERT_NE(unit, nullptr);
  const std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  const std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(inputs.size(), 4u);
  ASSERT_EQ(outputs.size(), 4u);
  for (TIOChannel* channel : inputs) EXPECT_EQ(LabelOf(channel), L"");
  for (TIOChannel* channel : outputs) EXPECT_EQ(LabelOf(channel), L"");
  EXPECT_EQ(outputs[0]->GetHWLabel(), L"AES out 1");
}

TEST(UnitSignals, SplitAndMergeKeepTheUsersOfTheRightHalfConnected) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 4u);
  IAudioIDProvider* out = UnitRange(unit, true);
  const std::uint32_t base = out->GetStartAddress();
  auto user = QrbTest::MakeAudioID(s.device, s.Project()->GetValueRegistry(2));
  ASSERT_TRUE(user->AssignFrom(outputs[0]->GetChannelProvider()->GetAudioID(1)));
  ASSERT_EQ(user->GetValue(), ValueOf(outputs[0], 1));
  const std::uint32_t rightValue = user->GetValue();
  // A user of the left half stays on the channel through the split and the merge.
  auto leftUser = QrbTest::MakeAudioID(s.device, s.Project()->GetValueRegistry(2));
  ASSERT_TRUE(leftUser->AssignFrom(outputs[0]->GetChannelProvider()->GetAudioID(0)));

  IMPChannel* channel = outputs[0];
  EXPECT_TRUE(unit->SetChannelStereo(channel, false));
  outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 5u);
  EXPECT_EQ(channel, static_cast<IMPChannel*>(outputs[0]));
  EXPECT_EQ(outputs[0]->GetID(), kOut + base);
  EXPECT_EQ(outputs[1]->GetID(), kOut + base + 1);
  EXPECT_EQ(outputs[0]->GetChannelProvider()->GetFormat(), AUDIOFMT_MONO);
  EXPECT_EQ(outputs[1]->GetChannelProvider()->GetFormat(), AUDIOFMT_MONO);
  EXPECT_EQ(AddressOf(outputs[1]), base + 1);
  EXPECT_EQ(LabelOf(outputs[1]), LabelOf(outputs[0]));
  EXPECT_EQ(user->GetValue(), ValueOf(outputs[1], 0));
  EXPECT_EQ(user->GetValue(), rightValue);
  EXPECT_EQ(leftUser->GetValue(), ValueOf(outputs[0], 0));
  EXPECT_EQ(unit->ListChannelAudioIDs({1, 3}), 8u);

  // Starting from the right half works on the pair's left channel.
  IMPChannel* right = outputs[1];
  EXPECT_TRUE(unit->SetChannelStereo(right, true));
  EXPECT_EQ(right, static_cast<IMPChannel*>(outputs[0]));
  outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 4u);
  EXPECT_EQ(outputs[0]->GetChannelProvider()->GetFormat(), AUDIOFMT_STEREO);
  EXPECT_EQ(user->GetValue(), ValueOf(outputs[0], 1));
  EXPECT_EQ(leftUser->GetValue(), ValueOf(outputs[0], 0));
  EXPECT_NE(leftUser->GetValue(), 0u);
  // Asking for what the channel already is changes nothing.
  IMPChannel* same = outputs[0];
  EXPECT_TRUE(unit->SetChannelStereo(same, true));
  EXPECT_EQ(SignalChannels(unit, true).size(), 4u);
}

// The ranges of a unit: its own and those of its channels.
std::set<IAudioIDProvider*> RangesOf(TIOUnit* unit) {
  std::set<IAudioIDProvider*> ranges;
  for (std::uint32_t i = 0; unit && i < unit->GetAudioIDProviderCount(); ++i)
    if (IAudioIDProvider* range = unit->GetAudioIDProvider(i)) ranges.insert(range);
  for (bool output : {false, true})
    for (TIOChannel* channel : SignalChannels(unit, output))
      if (IAudioIDProvider* range = channel->GetChannelProvider()) ranges.insert(range);
  return ranges;
}

TEST(UnitSignals, TheDevicesRegisterListsEachRangeOnceThroughInsertsRebuildsAndDeletions) {
  SampleUnitDevice s;
  ASSERT_NE(s.device, nullptr);
  TAudioIDProviderRegister& providers = s.device->GetProviderRegister();
  const auto once = [&providers] {
    const std::set<IAudioIDProvider*> distinct(providers.begin(), providers.end());
    return distinct.size() == providers.size();
  };
  const auto listed = [&providers](IAudioIDProvider* range) {
    return std::count(providers.begin(), providers.end(), range);
  };
  TIOUnit* added = s.Insert(kSampleAIO16, 0);
  TIOUnit* digital = s.Insert(kSampleDIO8, 0);
  ASSERT_NE(added, nullptr);
  ASSERT_NE(digital, nullptr);
  EXPECT_TRUE(once());
  const std::size_t registered = providers.size();
  for (TIOUnit* unit : {added, digital})
    for (IAudioIDProvider* range : RangesOf(unit))
      if (range->GetProviderType() != 0 && range->GetCount() != 0) {
        EXPECT_EQ(listed(range), 1) << unit->GetID();
      }
  // A rebuild with the same signals places every range again: none twice, none lost.
  added->InitAudio(added->GetPartInfo(), TPrevTypeInfo{added->GetTypeID(), added->GetModeBits(), 0});
  EXPECT_TRUE(once());
  EXPECT_EQ(providers.size(), registered);
  // A mode with other input signals replaces the input ranges.
  ASSERT_TRUE(added->SetModeBits(0x5, 0xFFFFFFFF));
  EXPECT_TRUE(once());
  for (IAudioIDProvider* range : RangesOf(added)) {
    if (range->GetProviderType() != 0 && range->GetCount() != 0) {
      EXPECT_EQ(listed(range), 1);
    }
  }
  // A deleted unit leaves none of its ranges behind, and the other unit keeps its own.
  const std::set<IAudioIDProvider*> gone = RangesOf(added);
  const std::set<IAudioIDProvider*> kept = RangesOf(digital);
  ASSERT_TRUE(s.device->DeleteIOUnit(added->GetID()));
  for (IAudioIDProvider* range : providers) EXPECT_EQ(gone.count(range), 0u);
  for (IAudioIDProvider* range : kept) {
    if (range->GetProviderType() != 0 && range->GetCount() != 0) {
      EXPECT_EQ(listed(range), 1);
    }
  }
  EXPECT_TRUE(once());
  // A unit inserted into the gap the deleted one left is listed in address order, which the
  // search for the next free gap walks.
  ASSERT_NE(s.Insert(kSampleDIO8, 0), nullptr);
  EXPECT_TRUE(once());
  for (IAudioIDProvider* root :
       {s.device->GetInputAudioIDProvider(), s.device->GetOutputAudioIDProvider()}) {
    TAudioIDProviderList* ranges = root ? root->GetSubRanges() : nullptr;
    ASSERT_NE(ranges, nullptr);
    EXPECT_TRUE(std::is_sorted(ranges->begin(), ranges->end(), TAudioAddrLess()));
  }
}

TEST(UnitSignals, DeletingTheUnitOrItsAudioLeavesNoRangeBehind) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  const std::size_t registered = s.device->GetProviderRegister().size();
  unit->DeinitAudio(TPrevTypeInfo{unit->GetTypeID(), unit->GetModeBits(), 0});
  EXPECT_EQ(unit->GetChannels()->Size(), 0u);
  EXPECT_EQ(unit->GetAudioIDProviderCount(), 0u);
  EXPECT_LT(s.device->GetProviderRegister().size(), registered);
  unit->DeleteChannel(0);
  unit->DeleteChannel(-1);
  EXPECT_EQ(unit->ListChannelAudioIDs({1, 2, 3}), 0u);
}

namespace {

// A fixture part whose output stereo channels at 0 and 2 cover a mono one at 1, and whose
// input block channel has no width; and one whose second mode gives the same input signal
// channels of another I/O type, with a list of the properties a mode change sets.
const char* const kOverlapParts = R"(
<PART typeid="41" name="Wrenbox" class="4">
  <PARTMODE ID="0" NAME="Line" ACTIVEFCTBLOCKS="0,1"/>
  <PARTMODE ID="1" NAME="Phono" ACTIVEFCTBLOCKS="0,2"/>
  <DEFAULTMODE>0</DEFAULTMODE>
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <RELATION key="MODECHANGE_INIT_AUDIO_PROPS" terms="Gain"/>
  </FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="Line">
    <SIGNAL SignalID="2" Type="1" Output="0">
      <CHANNEL Name="Line 1" Offset="0" Format="0" Type="3" Range="1"/>
      <CHANNEL Name="Line 2" Offset="1" Format="0" Type="3" Range="1"/>
    </SIGNAL>
  </FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="2" NAME="Phono">
    <SIGNAL SignalID="2" Type="1" Output="0">
      <CHANNEL Name="Phono 1" Offset="0" Format="0" Type="19" Range="1"/>
      <CHANNEL Name="Line 2" Offset="1" Format="0" Type="3" Range="1"/>
    </SIGNAL>
  </FUNCTIONBLOCK>
</PART>
<PART typeid="40" name="Quillbox" class="4">
  <FUNCTIONBLOCK ID="0" NAME="Main">
    <SIGNAL SignalID="3" Type="1" Output="1">
      <CHANNEL Name="A" Offset="0" Format="1" Type="4" Range="2"/>
      <CHANNEL Name="Covered" Offset="1" Format="0" Type="4" Range="1"/>
      <CHANNEL Name="B" Offset="2" Format="1" Type="4" Range="2"/>
    </SIGNAL>
    <SIGNAL SignalID="4" Type="1" Output="0">
      <CHANNEL Name="Block" Offset="0" Format="3" Type="3" Range="4"/>
      <CHANNEL Name="Next" Offset="4" Format="0" Type="3" Range="1"/>
    </SIGNAL>
  </FUNCTIONBLOCK>
</PART>
)";

}  // namespace

// What a rebuild's channels read from the hardware inside the scope that reads each signal once
// is what they read on their own: the inputs and outputs of the analogue box, read from the last
// channel back so that each direction's signal is looked up after the other's; a channel not yet
// given its range stands for no hardware channel either way.
TEST(UnitSignals, ChannelsReadTheSameHardwareInsideTheRebuildScopeAsOnTheirOwn) {
  SampleUnitDevice s;
  TIOUnit* unit = SignalUnit(s.device ? s.device->GetIOUnit(10) : nullptr);
  ASSERT_NE(unit, nullptr);
  struct Seen {
    Hwinfo_ns::IHWSignal* signal;
    Hwinfo_ns::IHWChannel* first;
    Hwinfo_ns::IHWChannel* second;
    std::wstring hwLabel;
    std::int32_t ioType;
  };
  std::vector<TIOChannel*> channels = SignalChannels(unit, false);
  for (TIOChannel* output : SignalChannels(unit, true)) channels.push_back(output);
  ASSERT_EQ(channels.size(), 12u);
  auto read = [](TIOChannel* channel) {
    const bool stereo = channel->GetChannelProvider()->GetFormat() == AUDIOFMT_STEREO;
    return Seen{channel->GetSignalInfo(), channel->GetChannelInfo(false),
                stereo ? channel->GetChannelInfo(true) : nullptr, channel->GetHWLabel(false),
                channel->GetIOType()};
  };
  std::vector<Seen> alone;
  for (TIOChannel* channel : channels) {
    static_cast<TMPObject*>(channel)->DoHWInfoUpdate(0, 0);
    alone.push_back(read(channel));
    EXPECT_NE(alone.back().first, nullptr);
  }
  EXPECT_NE(alone.front().signal, alone.back().signal);
  const TChannelSpanScope scope;
  for (std::size_t i = channels.size(); i-- > 0;) {
    SCOPED_TRACE(i);
    static_cast<TMPObject*>(channels[i])->DoHWInfoUpdate(0, 0);
    const Seen inside = read(channels[i]);
    EXPECT_EQ(inside.signal, alone[i].signal);
    EXPECT_EQ(inside.first, alone[i].first);
    EXPECT_EQ(inside.second, alone[i].second);
    EXPECT_EQ(inside.hwLabel, alone[i].hwLabel);
    EXPECT_EQ(inside.ioType, alone[i].ioType);
  }
  auto* bare = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNew(-1));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetChannelInfo(false), nullptr);
  EXPECT_EQ(bare->GetHWLabel(false), L"");
  unit->GetChannels()->Delete(static_cast<int>(unit->GetChannels()->Size() - 1));
}

TEST(UnitSignals, ACoveredOffsetMakesNoChannelAndABlockChannelEndsTheWalk) {
  QrbTest::SampleUnitScope s(kOverlapParts);
  TIOUnit* unit = s.Add(5, 40);
  ASSERT_NE(unit, nullptr);
  IAudioIDProvider* out = UnitRange(unit, true);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->AsBlockObject()->GetID(), 3u);
  std::vector<TIOChannel*> outputs = SignalChannels(unit, true);
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_EQ(outputs[0]->GetID(), kOut + out->GetStartAddress());
  EXPECT_EQ(outputs[1]->GetID(), kOut + out->GetStartAddress() + 2);
  EXPECT_EQ(LabelOf(outputs[1]), L"B");
  std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0]->GetChannelProvider()->GetFormat(), AUDIOFMT_RANGE);
  // Built again over the same channels: the block channel's walk ends, and nothing changes.
  ASSERT_TRUE(inputs[0]->SetLabel(L"Kept", false));
  unit->InitAudio(unit->GetPartInfo(), TPrevTypeInfo{40, unit->GetModeBits(), 0});
  EXPECT_EQ(SignalChannels(unit, false), inputs);
  EXPECT_EQ(SignalChannels(unit, true), outputs);
  EXPECT_EQ(LabelOf(inputs[0]), L"Kept");
}

TEST(UnitSignals, AModeChangeSetsOnlyTheListedPropertiesOfTheChannelsItInitialises) {
  QrbTest::SampleUnitScope s(kOverlapParts);
  TIOUnit* unit = s.Add(6, 41);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetModeBits(), 0x3u);
  std::vector<TIOChannel*> inputs = SignalChannels(unit, false);
  ASSERT_EQ(inputs.size(), 2u);
  for (TIOChannel* channel : inputs) {
    ASSERT_NE(channel->SetPropertyUInt8(L"Dither", 2), 0);
    ASSERT_TRUE(channel->SetLabel(L"Mine", false));
  }
  ASSERT_TRUE(unit->SetModeBits(0x5, 0xFFFFFFFF));
  const std::vector<TIOChannel*> after = SignalChannels(unit, false);
  // The same channels: the first one of another I/O type is initialised (its label from the
  // part), the second one is kept; neither loses what the list does not name.
  ASSERT_EQ(after, inputs);
  EXPECT_EQ(after[0]->GetIOType(), 19);
  EXPECT_EQ(LabelOf(after[0]), L"Phono 1");
  EXPECT_EQ(LabelOf(after[1]), L"Mine");
  EXPECT_EQ(after[0]->GetPropertyUInt8(L"Dither"), 2u);
  EXPECT_EQ(after[1]->GetPropertyUInt8(L"Dither"), 2u);
}
