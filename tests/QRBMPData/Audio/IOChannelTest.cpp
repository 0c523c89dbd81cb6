// I/O channels on units of the built-in sample database: their settings packed into "Data" and
// "Data2", their block, the hardware signal and channel they stand for with the labels derived
// from them, and label changes with their AES67 rules and their propagation; the stream
// names that subscribe the streams of such channels; the names of unit signals and the repair
// of audio IDs that point nowhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/StreamNameID.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"
#include "support/BlockFormats.h"
#include "support/DeviceFakes.h"
#include "support/ChannelNeighbours.h"
#include "support/MessageBoxRecorder.h"
#include "support/RecordingFilter.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::kUnitIn;
using QrbTest::kUnitOut;
using QrbTest::TLabelSink;
using QrbTest::TRangedUnit;
using QrbTest::TSinkAudio;

namespace {

constexpr std::uint32_t kPartAIO8 = 1101;
constexpr std::uint32_t kPartDIO8 = 1201;
constexpr std::uint32_t kPartStream32 = 1401;
// Every signal of the sample's units is a unit I/O signal, whatever its ports.
constexpr std::uint8_t kAnalog = AUDIO_PROVIDER_CARD_IO;
constexpr std::uint8_t kAES = AUDIO_PROVIDER_CARD_IO;
constexpr std::uint8_t kStream = AUDIO_PROVIDER_CARD_IO;
struct ChannelScope {
  ChannelScope() {
    QrbTest::LeaveOutAudioSystem();
    GetQRBClassBroker()->Register(
        &CLSID_TAudio,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* { return new TSinkAudio(parent); },
        "QrbTest::TSinkAudio");
    device = app.AddNetDevice();
    EXPECT_NE(device, nullptr);
    Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  }
  ~ChannelScope() {
    app.Manager()->CloseProject();
    GetQRBClassBroker()->Unregister(&CLSID_TAudio);
  }
  // A unit of the device; the device owns it.
  TRangedUnit* Unit(std::uint32_t part, std::uint8_t type) {
    auto* unit = new TRangedUnit(type);
    TMPObjectVec* list = device->GetIOUnits();
    list->InsertElem(list->Size(), unit, true);
    unit->SetID(static_cast<std::uint32_t>(units.size()) + 20, 0);
    unit->SetTypeID(part);
    // The channels are the test's own: those the part's signals gave the unit go first.
    unit->DeinitAudio(TPrevTypeInfo{part, unit->GetModeBits(), 0});
    unit->GetProviderList()->Create(unit->table.data(), 2, device);
    units.push_back(unit);
    return unit;
  }
  // A channel of the unit at offset within the unit's range of that direction.
  TIOChannel* Channel(TRangedUnit* unit, std::uint8_t type, std::uint32_t offset, bool output,
                      std::uint8_t format = AUDIOFMT_MONO) {
    auto* channel = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNew(-1));
    EXPECT_NE(channel, nullptr);
    if (!channel) return nullptr;
    // The unit hands a channel its range at the address where it lies in the unit's range.
    TAudioIDCreationInfo info(type, format, format == AUDIOFMT_STEREO ? 2 : 1, output,
                              (output ? kUnitOut : kUnitIn) + offset, offset, true);
    channel->GetProviderList()->Create(&info, 1, device);
    return channel;
  }
  TSinkAudio* Audio() { return dynamic_cast<TSinkAudio*>(device->GetAudio()); }
  QrbTest::RunningApp app;
  IBaseDevice* device = nullptr;
  std::vector<TRangedUnit*> units;
};

}  // namespace

TEST(IOChannel, SettingsPackIntoDataAndData2) {
  ChannelScope s;
  TIOChannel* channel = s.Channel(s.Unit(kPartDIO8, kAES), kAES, 0, true);
  ASSERT_NE(channel, nullptr);
  struct Case {
    const wchar_t* name;
    int value;
    std::uint16_t data;
    std::uint16_t data2;
  } cases[] = {
      {L"Dither", 3, 0x0003, 0},       {L"AES", 1, 0x0007, 0},
      {L"P48V", 1, 0x0087, 0},         {L"Headroom", -6, 0xFA87, 0},
      {L"HeadRoom", 0, 0x0087, 0},     {L"MaxLevel", -1, 0x0087, 0x00FF},
      {L"AudioGroup", 2, 0x0087, 0x02FF}, {L"FixedCh", 1, 0x008F, 0x02FF},
      {L"OutputMode", 1, 0x009F, 0x02FF}, {L"SRC", 1, 0x00BF, 0x02FF},
      {L"DirectACI", 1, 0x00FF, 0x02FF},
  };
  for (const Case& c : cases) {
    const std::wstring name = c.name;
    const bool isSigned = name == L"Headroom" || name == L"HeadRoom" || name == L"MaxLevel";
    if (isSigned) channel->SetPropertyInt8(name, static_cast<std::int8_t>(c.value));
    else channel->SetPropertyUInt8(name, static_cast<std::uint8_t>(c.value));
    EXPECT_EQ(channel->GetData(), c.data) << c.name;
    EXPECT_EQ(channel->GetData2(), c.data2) << c.name;
  }
  EXPECT_EQ(channel->GetPropertyInt8(L"Headroom"), 0);
  EXPECT_EQ(channel->GetPropertyInt8(L"MaxLevel"), -1);
  // The list presentations show the database's texts of their lists.
  channel->SetPropertyUInt8(L"Dither", 2);
  EXPECT_EQ(channel->GetPropertyText(L"Dither", nullptr, L""), L"20 bit");
  EXPECT_EQ(channel->GetPropertyText(L"Format", nullptr, L""), L"Mono");
  Bo_ns::TObjectsList search;
  search.Add(Bo_ns::TListObject(L"left over"));
  EXPECT_TRUE(channel->GetSearchProperties(search));
  ASSERT_EQ(search.Count(), 5u);
  EXPECT_STREQ(search.GetItem(4).GetCaption(), L"P48V");
}

TEST(IOChannel, BlockWritesValuesAndRangesUnlessTheModeSkipsChildren) {
  ChannelScope s;
  TIOChannel* channel = s.Channel(s.Unit(kPartDIO8, kAES), kAES, 2, false, AUDIOFMT_STEREO);
  ASSERT_NE(channel, nullptr);
  channel->TMPObject::SetLabel(L"Desk L/R");
  channel->SetPropertyUInt8(L"Dither", 2);
  channel->SetPropertyInt8(L"Headroom", -6);
  channel->SetPropertyInt8(L"MaxLevel", -3);
  for (std::uint32_t flags : {0u, BF_MODE_SKIP_NAMED_CHILDREN}) {
    QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
    filter.Write(L"IOChannel", channel);
    const std::vector<std::wstring> names = filter.ValueNames();
    EXPECT_NE(std::find(names.begin(), names.end(), L"ObjectLabel"), names.end());
    bool ranges = false;
    for (const QrbTest::RecordedOp& op : filter.OpsOfKind(QrbTest::OpKind::BeginBO))
      if (op.name == L"&APIDs") ranges = op.id == 128;
    EXPECT_EQ(ranges, flags == 0) << filter.Dump();
  }
  // Every format gives the settings and the range back.
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    Platform::MemoryStream stream;
    ASSERT_EQ(QrbTest::MakeBlockFilter(format, &stream, 0)->Write(L"CH", channel), 0);
    stream.SetPosition(0);
    TIOChannel* back = s.Channel(s.units.front(), kAES, 40, false);
    QrbTest::MakeBlockFilter(format, &stream, 0)->Read(L"CH", back);
    EXPECT_EQ(back->GetData(), channel->GetData());
    EXPECT_EQ(back->GetData2(), channel->GetData2());
    // The fields of both words and the values computed from the part answer as the original's.
    EXPECT_EQ(back->GetPropertyUInt8(L"Dither"), 2);
    EXPECT_EQ(back->GetPropertyInt8(L"Headroom"), -6);
    EXPECT_EQ(back->GetPropertyInt8(L"MaxLevel"), -3);
    for (const wchar_t* computed : {L"Format", L"HWLabel", L"IOType", L"ChGroup"})
      EXPECT_EQ(back->GetPropertyText(computed, nullptr, L""),
                channel->GetPropertyText(computed, nullptr, L""))
          << std::wstring(computed);
    EXPECT_EQ(back->TMPObject::GetLabel()->GetText(), L"Desk L/R");
    ASSERT_EQ(back->GetAudioIDProviderCount(), 1u);
    EXPECT_EQ(back->GetChannelProvider()->GetStartAddress(),
              channel->GetChannelProvider()->GetStartAddress());
    EXPECT_EQ(back->GetChannelProvider()->GetFormat(), AUDIOFMT_STEREO);
  }
}

TEST(IOChannel, TypeNamesAndDescriptions) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartDIO8, kAES);
  unit->TMPObject::SetLabel(L"Rack");
  auto* bare = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNew(-1));
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->GetTypeName(), L"");
  EXPECT_FALSE(bare->HasUnitProvider());
  EXPECT_EQ(bare->GetDescriptionText(false), L"");
  EXPECT_EQ(bare->GetDescriptionText(true), unit->GetDescriptionText(true) + L".");
  TIOChannel* out = s.Channel(unit, kAES, 0, true);
  TIOChannel* in = s.Channel(unit, kAES, 0, false);
  EXPECT_EQ(out->GetTypeName(), L"OUT");
  EXPECT_EQ(in->GetTypeName(), L"IN");
  EXPECT_TRUE(out->HasUnitProvider());
  out->TMPObject::SetLabel(L"PGM");
  EXPECT_EQ(out->GetDescriptionText(false), L"PGM");
  EXPECT_EQ(out->GetDescription(0), L"PGM");
  EXPECT_EQ(out->GetDescriptionText(true), unit->GetDescriptionText(true) + L".PGM");
  // A range outside the unit's ranges has no place in the unit.
  TIOChannel* stray = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNew(-1));
  TAudioIDCreationInfo far(kAES, AUDIOFMT_MONO, 1, true, 900, 900, true);
  stray->GetProviderList()->Create(&far, 1, nullptr);
  EXPECT_FALSE(stray->HasUnitProvider());
  EXPECT_EQ(stray->GetChannelInfo(false), nullptr);
}

// The channels of a unit share their properties' callbacks and getters; each getter still
// answers for its own channel.
TEST(IOChannel, ChannelsShareTheirAccessesAndEachAnswersForItself) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartAIO8, kAnalog);
  TIOChannel* mono = s.Channel(unit, kAnalog, 0, true);
  TIOChannel* stereo = s.Channel(unit, kAnalog, 2, true, AUDIOFMT_STEREO);
  ASSERT_NE(mono, nullptr);
  ASSERT_NE(stereo, nullptr);
  for (const wchar_t* name : {L"Label", L"Format", L"AudioFormat", L"DefaultSubscr"}) {
    const TQRBPropertyInfoTypesEx& a = mono->GetProperty(name, false)->GetDescription();
    const TQRBPropertyInfoTypesEx& b = stereo->GetProperty(name, false)->GetDescription();
    EXPECT_EQ(a.GetAccess()->GetEvents(), b.GetAccess()->GetEvents()) << name;
  }
  EXPECT_EQ(mono->GetPropertyUInt32(L"AudioFormat"), AUDIOFMT_MONO);
  EXPECT_EQ(stereo->GetPropertyUInt32(L"AudioFormat"), AUDIOFMT_STEREO);
  EXPECT_NE(mono->GetPropertyValueText(L"Format", 0, L""),
            stereo->GetPropertyValueText(L"Format", 0, L""));
  EXPECT_TRUE(stereo->SetLabel(L"Wide", false));
  EXPECT_EQ(stereo->TMPObject::GetLabel()->GetText(), L"Wide");
  EXPECT_EQ(mono->TMPObject::GetLabel()->GetText(), L"");
}

TEST(IOChannel, HardwareChannelByIndexWidthFromTheNextOffsetElseTheRange) {
  ChannelScope s;
  TRangedUnit* streams = s.Unit(kPartStream32, kStream);
  struct Case {
    std::uint32_t offset;
    bool second;
    const wchar_t* label;
  } cases[] = {
      {8, false, L"Stream out 5"}, {9, false, L"Stream out 5"}, {8, true, L"Stream out 5"},
      {9, true, L"Stream out 6"},  {30, false, L"Stream out 16"}, {31, false, L"Stream out 16"},
      {31, true, nullptr},
  };
  for (const Case& c : cases) {
    TIOChannel* channel = s.Channel(streams, kStream, c.offset, true);
    Hwinfo_ns::IHWChannel* hw = channel->GetChannelInfo(c.second);
    if (!c.label) {
      EXPECT_EQ(hw, nullptr) << c.offset;
      continue;
    }
    ASSERT_NE(hw, nullptr) << c.offset;
    EXPECT_EQ(hw->GetInfo()->GetClassName(), c.label) << c.offset << "/" << c.second;
    EXPECT_EQ(channel->GetChannelInfo(c.second), hw) << "cached";
  }
  TIOChannel* out = s.Channel(streams, kStream, 4, true);
  EXPECT_EQ(out->GetPropertyUInt32(L"IOType"), IOTYPE_STREAM_OUT);
  EXPECT_EQ(out->GetIOType(), static_cast<std::int32_t>(IOTYPE_STREAM_OUT));
  EXPECT_EQ(out->GetHWLabel(false), L"Stream out 3");
  EXPECT_EQ(out->GetHWLabel(true), streams->GetDescriptionText(true) + L".Stream out 3");
  EXPECT_FALSE(out->IsHidden());
  TIOChannel* in = s.Channel(streams, kStream, 4, false);
  EXPECT_EQ(in->GetPropertyUInt32(L"IOType"), IOTYPE_STREAM_IN);
  EXPECT_NE(in->GetSignalID(), out->GetSignalID());
  // No signal of the part carries the provider's type: nothing is found, and nothing cached.
  constexpr std::uint8_t kNoSignalsType = 1;
  TIOChannel* foreign = s.Channel(streams, kNoSignalsType, 0, true);
  EXPECT_EQ(foreign->GetSignalID(), 0u);
  EXPECT_EQ(foreign->GetSignalInfo(), nullptr);
  EXPECT_EQ(foreign->GetPropertyUInt32(L"IOType"), 0u);
  EXPECT_EQ(foreign->GetHWLabel(false), L"");
}

TEST(IOChannel, PortLabelNamesEachInterfaceOnceInSubChannelOrder) {
  ChannelScope s;
  // Mono line inputs on XLR 1 to 8: a stereo channel over two of them names both.
  TIOChannel* pair = s.Channel(s.Unit(kPartAIO8, kAnalog), kAnalog, 2, false, AUDIOFMT_STEREO);
  EXPECT_EQ(pair->GetPropertyText(L"PortLabel", nullptr, L""), L"XLR 3, XLR 4");
  EXPECT_EQ(pair->GetPropertyUInt32(L"ASSOC"), 4u);
  // A stereo AES input lies in one hardware channel on one interface.
  TIOChannel* aes = s.Channel(s.Unit(kPartDIO8, kAES), kAES, 2, false, AUDIOFMT_STEREO);
  EXPECT_EQ(aes->GetPropertyText(L"PortLabel", nullptr, L""), L"AES 2");
  EXPECT_EQ(aes->GetPropertyUInt32(L"ChGroup"), 0u);
  EXPECT_EQ(aes->GetPropertyText(L"Format", nullptr, L""), L"Stereo");
}

TEST(IOChannel, HardwareUpdateClearsTheCachesAndInitCopiesTheListedProperties) {
  ChannelScope s;
  TIOChannel* aes = s.Channel(s.Unit(kPartDIO8, kAES), kAES, 0, true, AUDIOFMT_STEREO);
  Hwinfo_ns::IHWChannel* hw = aes->GetChannelInfo(false);
  ASSERT_NE(hw, nullptr);
  // The database lists "Dither" and "SRC": the output's dither 1 comes over, its AES bit not.
  aes->InitPropsByHWCh(hw);
  EXPECT_EQ(aes->GetPropertyUInt8(L"Dither"), 1);
  EXPECT_EQ(aes->GetPropertyUInt8(L"AES"), 0);
  aes->InitPropsByHWCh(nullptr);
  EXPECT_EQ(aes->GetPropertyUInt8(L"Dither"), 1);
  // The range moves to the next pair: the cache keeps the old answer until the update.
  TAudioIDCreationInfo moved(kAES, AUDIOFMT_STEREO, 2, true, kUnitOut + 2, 2, true);
  aes->GetProviderList()->Update(&moved, 1, s.device);
  EXPECT_EQ(aes->GetChannelInfo(false), hw);
  EXPECT_TRUE(aes->HWInfoUpdate(0, 0));
  Hwinfo_ns::IHWChannel* again = aes->GetChannelInfo(false);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetInfo()->GetClassName(), L"AES out 2");
}

TEST(IOChannel, StreamOutputsNeedUniqueLabelsAndAskBeforeARename) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartStream32, kStream);
  TIOChannel* first = s.Channel(unit, kStream, 0, true);
  TIOChannel* second = s.Channel(unit, kStream, 2, true);
  TIOChannel* input = s.Channel(unit, kStream, 0, false);
  TIOChannel* otherInput = s.Channel(unit, kStream, 2, false);
  QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerYes);
  EXPECT_TRUE(first->SetLabel(L"Studio A", false));
  EXPECT_FALSE(second->SetLabel(L"Studio A", false));
  EXPECT_EQ(second->TMPObject::GetLabel()->GetText(), L"");
  ASSERT_EQ(boxes.codes.size(), 1u);
  EXPECT_EQ(boxes.codes[0], 2701262917u);
  EXPECT_EQ(boxes.texts[0], L"This label is already used. Choose another unique label.");
  // Inputs are not announced: the same label twice is fine.
  EXPECT_TRUE(input->SetLabel(L"Studio A", false));
  EXPECT_TRUE(otherInput->SetLabel(L"Studio A", false));
  EXPECT_EQ(boxes.codes.size(), 1u);

  struct Case {
    std::uint8_t fixed;
    int answer;
    const wchar_t* label;
    bool asked;
    const wchar_t* after;
  } cases[] = {
      {0, Qrbinfo_ns::kAnswerNo, L"Studio B", false, L"Studio B"},
      {1, Qrbinfo_ns::kAnswerNo, L"Studio C", true, L"Studio B"},
      {1, Qrbinfo_ns::kAnswerYes, L"Studio C", true, L"Studio C"},
  };
  for (const Case& c : cases) {
    first->SetPropertyUInt8(L"FixedCh", c.fixed);
    boxes.answer = c.answer;
    boxes.codes.clear();
    EXPECT_EQ(first->SetLabel(c.label, false), std::wstring(c.after) == c.label);
    EXPECT_EQ(first->TMPObject::GetLabel()->GetText(), c.after);
    EXPECT_EQ(boxes.codes == std::vector<std::uint32_t>{1627521092u}, c.asked);
  }
}

// The entries of the selector lists are the real lists' (below): the stand-in holds fader
// channels only.
TEST(IOChannel, ALabelChangeRenamesTheFaderChannelsOfItsSignalWhenItPropagates) {
  ChannelScope s;
  TSinkAudio* audio = s.Audio();
  ASSERT_NE(audio, nullptr);
  TRangedUnit* unit = s.Unit(kPartDIO8, kAES);
  // The unit's ranges are the channels' context: their IDs compare by the channel's range.
  TIOChannel* channel = s.Channel(unit, kAES, 0, false, AUDIOFMT_STEREO);
  TIOChannel* other = s.Channel(unit, kAES, 2, false, AUDIOFMT_STEREO);
  ASSERT_TRUE(channel->SetLabel(L"Mic", false));
  IMPProject* project = s.app.Project();
  const std::uint32_t mine = channel->GetAudioID(0).GetValue();
  const std::uint32_t theirs = other->GetAudioID(0).GetValue();
  struct Sink {
    const wchar_t* label;
    bool mine;
    const wchar_t* after;
    const wchar_t* afterWithoutPropagation;
  } sinks[] = {
      {L"Mic", true, L"Vocal", L"Mic"},
      {L"", true, L"Vocal", L""},
      {L"Own", true, L"Own", L"Own"},
      {L"Mic", false, L"Mic", L"Mic"},
  };
  for (bool propagate : {true, false}) {
    SCOPED_TRACE(propagate);
    audio->faderChannels.ClearWithoutNotify();
    for (TLabelSink* sink : audio->owned) delete sink;
    audio->owned.clear();
    std::vector<TLabelSink*> made;
    for (const Sink& sink : sinks) {
      const std::uint32_t left = sink.mine ? mine : theirs;
      auto* object = new TLabelSink(nullptr, project, left, left + 1);
      object->SetPropertyText(L"Label", sink.label);
      audio->owned.push_back(object);
      audio->faderChannels.InsertElem(audio->faderChannels.Size(), object, false);
      made.push_back(object);
    }
    ASSERT_TRUE(channel->SetLabel(L"Mic", false) || channel->TMPObject::GetLabel()->GetText() == L"Mic");
    EXPECT_TRUE(channel->SetLabel(L"Vocal", propagate));
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(made[i]->Label(), propagate ? sinks[i].after : sinks[i].afterWithoutPropagation)
          << i;
    // The same label again changes nothing anywhere.
    made[1]->SetPropertyText(L"Label", L"");
    EXPECT_FALSE(channel->SetLabel(L"Vocal", true));
    EXPECT_EQ(made[1]->Label(), L"");
    ASSERT_TRUE(channel->SetLabel(L"Mic", false));
    audio->faderChannels.ClearWithoutNotify();
  }
}

// ---- stream names, which subscribe the streams of such channels

namespace {

std::unique_ptr<TStreamNameID> StreamName(IBlockObject* owner, std::int32_t maxLength = 127) {
  auto* info = new TQRBClassInfo(
      &CLSID_TStreamNameID,
      TQRBVarParam(TQRBPropertyData(L""), TQRBPropertyData(maxLength),
                   TQRBPropertyData(std::int32_t{0x40}),
                   TQRBPropertyData(static_cast<void*>(nullptr))));
  return std::make_unique<TStreamNameID>(owner, info);
}

}  // namespace

TEST(StreamNameID, AnswersTheAudioIDQuestionsAsAUnitIOSignalWithoutAddress) {
  ChannelScope s;
  auto name = StreamName(s.device->AsMPO()->AsBO());
  EXPECT_TRUE(name->IsEmpty());
  EXPECT_FALSE(name->IsAssigned());
  EXPECT_EQ(name->GetName(1, 1, 1, 1), L"");
  struct Case {
    std::uint32_t mask;
    bool has;
  } options[] = {{4, true}, {16, true}, {20, false}, {1, false}, {0, false}};
  for (const Case& c : options) EXPECT_EQ(name->HasOption(c.mask), c.has) << c.mask;
  EXPECT_EQ(name->GetOptions(), 20u);
  EXPECT_FALSE(name->AddOptions(1));
  EXPECT_EQ(name->GetProviderType(), AUDIO_PROVIDER_CARD_IO);
  EXPECT_TRUE(name->IsInterlinkChannel());
  EXPECT_FALSE(name->IsIOType37Channel());
  EXPECT_EQ(name->GetValue(), 0u);
  EXPECT_EQ(name->GetDevice(), nullptr);
  EXPECT_EQ(name->GetOwnerDevice(), s.device);
  EXPECT_EQ(name->GetCharFilter(), &CharsAllValid);
  // It stands in the project's register of stream names.
  EXPECT_EQ(s.app.Project()->GetValueRegistry(4)->count(name.get()), 1u);
  EXPECT_EQ(name->GetIndexInRegistry(), 0);
  EXPECT_FALSE(name->SetParent(nullptr));
  ASSERT_TRUE(name->SetText(L"Studio A@Rack.Core.P1"));
  EXPECT_EQ(name->GetPairText(0, 0, 0), L"Studio A@Rack.Core.P1");
  std::unique_ptr<IQRBClass> copy(name->Clone());
  auto* cloned = dynamic_cast<TStreamNameID*>(copy.get());
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->GetText(), L"Studio A@Rack.Core.P1");
  EXPECT_EQ(cloned->GetMaxLength(), 127);
  name.reset();
  EXPECT_EQ(s.app.Project()->GetValueRegistry(4)->size(), 1u);
  // A text longer than its type is cut by the string.
  auto short32 = StreamName(s.device->AsMPO()->AsBO(), 32);
  short32->SetText(std::wstring(40, L'x'));
  EXPECT_EQ(short32->GetText().size(), 32u);
}

TEST(StreamNameID, TakesOnlySignalsOfStreamChannelsAsItsSource) {
  ChannelScope s;
  TRangedUnit* streams = s.Unit(kPartStream32, kStream);
  TIOChannel* out = s.Channel(streams, kStream, 0, true, AUDIOFMT_STEREO);
  TIOChannel* in = s.Channel(streams, kStream, 0, false, AUDIOFMT_STEREO);
  auto name = StreamName(s.device->AsMPO()->AsBO());
  TAudioID streamSignal = out->GetAudioID(0);
  TAudioID inputSignal = in->GetAudioID(0);
  TAudioID empty(s.app.Project(), 0u);
  EXPECT_TRUE(streamSignal.IsIOType37Channel());
  EXPECT_TRUE(name->IsAcceptedFrom(&streamSignal));
  EXPECT_FALSE(name->IsAcceptedFrom(&inputSignal));
  EXPECT_TRUE(name->IsAcceptedFrom(&empty));
  // Without a holding model object everything is taken.
  auto loose = StreamName(nullptr);
  EXPECT_TRUE(loose->IsAcceptedFrom(&inputSignal));
  // Another stream name is no stream channel: a held name refuses it, a loose one takes it. A
  // typed text is never taken.
  ASSERT_TRUE(loose->SetText(L"Desk@Rack.Core.P1"));
  EXPECT_FALSE(name->AssignFrom(static_cast<IAudioID*>(loose.get())));
  EXPECT_EQ(name->GetText(), L"");
  auto other = StreamName(nullptr);
  EXPECT_TRUE(other->AssignFrom(static_cast<IQRBEditObject*>(loose.get())));
  EXPECT_EQ(other->GetName(), L"Desk@Rack.Core.P1");
  EXPECT_FALSE(other->SetLabel(L"typed"));
  EXPECT_EQ(other->GetText(), L"Desk@Rack.Core.P1");
}

TEST(StreamNameID, SetTextWithoutCacheStoresRecordsTheUndoAndRenamesAnswerOnlyForRealRenames) {
  ChannelScope s;
  IMPProject* project = s.app.Project();
  Bo_ns::TUndoManager* undo = project->GetUndoManager();
  IBlockObject* owner = s.device->AsMPO()->AsBO();
  auto first = StreamName(owner);
  auto second = StreamName(owner);
  const std::int32_t saved = undo->GetSavedObjectCount(true);
  undo->BeginEdit();
  EXPECT_TRUE(first->SetText(L"Studio A@Rack.Core.P1"));
  EXPECT_FALSE(first->SetText(L"Studio A@Rack.Core.P1"));
  undo->EndEdit(L"Subscribe");
  EXPECT_EQ(first->GetText(), L"Studio A@Rack.Core.P1");
  EXPECT_GT(undo->GetSavedObjectCount(true), saved);
  ASSERT_TRUE(second->SetText(L"Studio B@Rack.Core.P1"));
  struct Case {
    const wchar_t* from;
    const wchar_t* to;
    bool renamed;
    const wchar_t* first;
    const wchar_t* second;
  } cases[] = {
      {L"Studio A", L"Studio C", true, L"Studio C@Rack.Core.P1", L"Studio B@Rack.Core.P1"},
      {L"Nobody", L"Studio D", false, L"Studio C@Rack.Core.P1", L"Studio B@Rack.Core.P1"},
      {L"Studio C", L"Studio C", false, L"Studio C@Rack.Core.P1", L"Studio B@Rack.Core.P1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(project->RenameStreamNames(c.from, c.to, 3), c.renamed) << Platform::ToUtf8(c.from);
    EXPECT_EQ(first->GetText(), c.first);
    EXPECT_EQ(second->GetText(), c.second);
  }
}

TEST(StreamNameID, RenamingAStreamOutputRenamesItsSubscriptions) {
  ChannelScope s;
  TRangedUnit* streams = s.Unit(kPartStream32, kStream);
  TIOChannel* out = s.Channel(streams, kStream, 0, true, AUDIOFMT_STEREO);
  TIOChannel* in = s.Channel(streams, kStream, 0, false, AUDIOFMT_STEREO);
  QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerYes);
  ASSERT_TRUE(out->SetLabel(L"Studio A", false));
  auto subscription = StreamName(s.device->AsMPO()->AsBO());
  auto other = StreamName(s.device->AsMPO()->AsBO());
  ASSERT_TRUE(subscription->SetText(L"Studio A@Rack.Core.P1"));
  ASSERT_TRUE(other->SetText(L"Studio AB@Rack.Core.P1"));
  EXPECT_TRUE(out->SetLabel(L"Studio B", false));
  EXPECT_EQ(subscription->GetText(), L"Studio B@Rack.Core.P1");
  EXPECT_EQ(other->GetText(), L"Studio AB@Rack.Core.P1");
  // An input's label is no announced name: its rename leaves the subscriptions.
  ASSERT_TRUE(in->SetLabel(L"Studio B", false));
  EXPECT_TRUE(in->SetLabel(L"Studio C", false));
  EXPECT_EQ(subscription->GetText(), L"Studio B@Rack.Core.P1");
  // A refused change propagates nothing.
  TIOChannel* twin = s.Channel(streams, kStream, 2, true, AUDIOFMT_STEREO);
  ASSERT_TRUE(twin->SetLabel(L"Studio T", false));
  EXPECT_FALSE(twin->SetLabel(L"Studio B", false));
  EXPECT_EQ(subscription->GetText(), L"Studio B@Rack.Core.P1");
}

// ---- names of unit I/O signals and the repair of audio IDs

namespace {

std::uint32_t SignalValue(IBaseDevice* device, std::uint32_t address, bool output) {
  const std::uint32_t number = device->AsMPO()->AsBO()->GetID();
  return (number << AUDIOID_DEVICE_SHIFT) | address | (output ? AUDIOID_OUTPUT_BIT : 0u);
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(AudioIDNames, UnitSignalsByChannelLabelAssociationAndSubChannel) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartAIO8, kStream);
  unit->TMPObject::SetLabel(L"Rack");
  TIOChannel* mono = s.Channel(unit, kStream, 0, true);
  TIOChannel* stereo = s.Channel(unit, kStream, 2, false, AUDIOFMT_STEREO);
  mono->TMPObject::SetLabel(L"PGM");
  stereo->TMPObject::SetLabel(L"Amb");
  IMPProject* project = s.app.Project();
  const std::wstring device = s.device->AsMPO()->GetDescriptionText();

  TAudioID pgm(project, SignalValue(s.device, kUnitOut, true));
  TAudioID left(project, SignalValue(s.device, kUnitIn + 2, false));
  TAudioID right(project, SignalValue(s.device, kUnitIn + 3, false));
  ASSERT_EQ(pgm.GetProviderObject(), static_cast<IBlockObject*>(mono));
  ASSERT_EQ(right.GetProviderObject(), static_cast<IBlockObject*>(stereo));
  struct Case {
    TAudioID* id;
    std::uint8_t a, b, c;
    std::wstring name;
  } cases[] = {
      {&pgm, 1, 0, 0, L"PGM"},
      {&pgm, 1, 1, 0, L"PGM"},  // mono: no suffix
      {&pgm, 1, 0, 1, device + L".PGM"},
      {&left, 1, 1, 0, L"Amb L"},
      {&right, 1, 1, 0, L"Amb R"},
      {&right, 1, 0, 0, L"Amb"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.id->GetName(c.a, c.b, c.c, 0), c.name) << int(c.a) << int(c.b) << int(c.c);
  // A 5.1 range names its channels by their short names.
  auto* surround = dynamic_cast<TIOChannel*>(unit->GetChannels()->InsertNew(-1));
  ASSERT_NE(surround, nullptr);
  TAudioIDCreationInfo six(kStream, AUDIOFMT_SURROUND51, 6, false, kUnitIn + 8, 8, true);
  surround->GetProviderList()->Create(&six, 1, s.device);
  surround->TMPObject::SetLabel(L"Sur");
  const wchar_t* shortNames[] = {L"Sur L", L"Sur R", L"Sur C", L"Sur LFE", L"Sur Ls", L"Sur Rs"};
  for (std::uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(TAudioID(project, SignalValue(s.device, kUnitIn + 8 + i, false)).GetName(1, 1, 0, 0),
              shortNames[i]);
  // Without a set, the unit's text for the association comes first, then the channel's label.
  const std::wstring plain = right.GetName(0, 1, 0, 0);
  EXPECT_TRUE(EndsWith(plain, L" R : Amb R")) << Platform::ToUtf8(plain);
  const std::wstring assoc = unit->GetInterfaceName(
      static_cast<std::uint32_t>(stereo->GetPropertyInt32(L"Assoc")));
  EXPECT_EQ(plain.rfind(assoc + L" IN", 0), 0u) << Platform::ToUtf8(plain);
  // Each channel names the interface of its own association.
  const auto assocOf = [&](TIOChannel* channel) {
    return unit->GetInterfaceName(static_cast<std::uint32_t>(channel->GetPropertyInt32(L"Assoc")));
  };
  EXPECT_EQ(pgm.GetName(0, 0, 0, 0).rfind(assocOf(mono) + L" OUT", 0), 0u);
  // An unlabelled channel is named by the association and its hardware label also with a set.
  TIOChannel* bare = s.Channel(unit, kStream, 5, true);
  TAudioID unnamed(project, SignalValue(s.device, kUnitOut + 5, true));
  const std::wstring hwNamed = unnamed.GetName(1, 0, 0, 0);
  EXPECT_EQ(hwNamed.rfind(assocOf(bare) + L" OUT", 0), 0u) << Platform::ToUtf8(hwNamed);
  EXPECT_TRUE(EndsWith(hwNamed, L" : " + bare->GetHWLabel(false))) << Platform::ToUtf8(hwNamed);
  // A signal of the unit's own range outside every channel: the unit and the sub-channel.
  TAudioID loose(project, SignalValue(s.device, kUnitIn + 40, false));
  EXPECT_EQ(loose.GetName(0, 1, 0, 0), unit->GetDescriptionText(true) + L" IN 40");
  EXPECT_EQ(loose.GetName(0, 0, 0, 0), unit->GetDescriptionText(true) + L" IN");
  // Pairs: a stereo range says so; a mono channel names the next channel of its vector.
  EXPECT_EQ(left.GetPairText(1, 0, 0), L"Amb (Stereo)");
  EXPECT_EQ(left.GetPairText(1, 1, 0), device + L".Amb (Stereo)");
  TAudioID partner(project, 0u);
  ASSERT_TRUE(pgm.GetPartner(partner));
  EXPECT_EQ(pgm.GetPairText(1, 0, 0), L"PGM + " + partner.GetName(1, 0, 0, 0));
  // The device's ID list and the change logs use these texts; an empty ID is unassigned.
  TAudioID empty(project, 0u);
  EXPECT_EQ(empty.GetName(1, 1, 1, 1), GetModelHWInfoDB()->GetText(L"STR_UNASSIGNED"));
  EXPECT_NE(empty.GetName(0, 0, 0, 0), L"STR_UNASSIGNED");
}

TEST(AudioIDNames, StreamChannelsAreNamedByLabelUnitDeviceAndProject) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartStream32, kStream);
  TIOChannel* stream = s.Channel(unit, kStream, 0, true);
  QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerYes);
  ASSERT_TRUE(stream->SetLabel(L"Studio A", false));
  TAudioID id(s.app.Project(), SignalValue(s.device, kUnitOut, true));
  ASSERT_EQ(id.GetProviderObject(), static_cast<IBlockObject*>(stream));
  const std::wstring expected =
      L"Studio A@" + unit->AsMPO()->AsEO()->GetName() + L"." + s.device->AsMPO()->AsEO()->GetName() +
      L"." + s.app.Project()->AsMPO()->AsPM()->GetPropertyText(L"ProjectID", nullptr, L"");
  EXPECT_EQ(id.GetName(0, 0, 0, 0), expected);
  EXPECT_EQ(id.GetName(1, 1, 0, 0), expected);  // no channel suffix
}

TEST(AudioIDValidation, CodesRepairsTextsAndAnswers) {
  ChannelScope s;
  TRangedUnit* unit = s.Unit(kPartAIO8, kStream);
  s.Channel(unit, kStream, 0, false)->TMPObject::SetLabel(L"Mic");
  s.Channel(unit, kStream, 0, true)->TMPObject::SetLabel(L"Send");
  IMPProject* project = s.app.Project();
  const std::uint32_t input = SignalValue(s.device, kUnitIn, false);
  // The device's root range ends one short of the last address.
  const std::uint32_t nowhere = SignalValue(s.device, AUDIOID_ADDRESS_MASK, false);
  // A signal without a holder takes no output.
  const std::uint32_t output = SignalValue(s.device, kUnitOut, true);
  const std::uint32_t strange = (99u << AUDIOID_DEVICE_SHIFT) | 5u;
  struct Case {
    std::uint32_t value;
    int code;
    int answer;
    const wchar_t* format;
  } cases[] = {
      {0, 1, 0, nullptr},
      {input, 1, 0, nullptr},
      {nowhere, -2, 1, L"AudioID %s (%08x) does not exist (Cleared)"},
      {output, -3, 1, L"AudioID %s (%08x) is not accepted here (Cleared)"},
      {strange, -4, 1, L"AudioID %s (%08x) refers to an unknown device with ID 99 (Cleared)"},
  };
  for (const Case& c : cases) {
    TAudioID id(project, c.value);
    EXPECT_EQ(id.IsDataValid(), c.code) << std::hex << c.value;
    TQRBResultInfo info(nullptr);
    const std::wstring name = id.GetName(0, 0, 0, 0);
    EXPECT_EQ(id.FixDataValue(&info, 0), c.answer) << std::hex << c.value;
    if (!c.format) {
      EXPECT_EQ(id.GetValue(), c.value);
      continue;
    }
    EXPECT_TRUE(id.IsEmpty());
    EXPECT_EQ(id.GetProviderObject(), nullptr);
    EXPECT_EQ(id.GetProviderType(), 0);
    EXPECT_EQ(info.GetMessage(nullptr), Platform::FormatW(c.format, name.c_str(), c.value));
    EXPECT_EQ(info.GetSeverity(), 3);
  }
  // The named signal is in the message; a device not in the project has no names.
  TAudioID named(project, output);
  TQRBResultInfo info(nullptr);
  EXPECT_EQ(named.FixDataValue(&info, 0), 1);
  EXPECT_NE(info.GetMessage(nullptr).find(L" : Send ("), std::wstring::npos);
  TAudioID foreign(project, strange);
  EXPECT_EQ(foreign.GetName(1, 1, 1, 1), L"(unknown)");
  // A code handed in is taken as it stands; a repair without result info only logs.
  TAudioID kept(project, input);
  EXPECT_EQ(kept.FixDataValue(nullptr, 7), 0);
  EXPECT_EQ(kept.GetValue(), input);
  EXPECT_EQ(kept.FixDataValue(nullptr, -2), 1);
  EXPECT_TRUE(kept.IsEmpty());
}

// The channels of real sample units, inserted and opened again from a saved project, register
// what their class describes once, each bound to its own fields and calls: every property as a
// description made for that channel alone would give it.
namespace {

namespace fs = std::filesystem;

std::vector<TIOChannel*> ChannelsOf(IBaseDevice* device) {
  std::vector<TIOChannel*> channels;
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    IBOBaseVector* list = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t c = 0; list && c < list->Size(); ++c)
      if (auto* channel = dynamic_cast<TIOChannel*>(list->GetByIndex(c))) channels.push_back(channel);
  }
  return channels;
}

// The project saved into a file of its own and opened again through the manager: its first
// device; null where the save or the open failed.
IBaseDevice* SavedAndOpenedAgain(QrbTest::SampleNetDeviceScope& s, const std::string& stem) {
  const fs::path folder = fs::temp_directory_path() /
                          ("qrb-channel-" + stem + "-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::wstring file = Platform::FromUtf8((folder / "Project.qp9").string());
  const bool opened = s.manager.SaveProject(file, false, true) &&
                      s.manager.BeginOpenProject(file, TBlockFilterProgress{});
  if (opened) s.manager.FinishOpenProject(0);
  std::error_code ec;
  fs::remove_all(folder, ec);
  TMPObjectVec* devices = opened ? s.Project()->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i)
    if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i))) return device;
  return nullptr;
}

// Each registered property against the description made for that channel alone, part by part,
// and its value against the one the fresh description reads.
void ExpectBoundToItself(TIOChannel* channel, const std::string& where) {
  std::vector<TQRBPropertyInfoTypesEx> own;
  channel->MakeDescriptions(own);
  ASSERT_EQ(channel->GetPropertyCount(), own.size()) << where;
  const auto* self = reinterpret_cast<const char*>(channel);
  for (std::uint32_t i = 0; i < own.size(); ++i) {
    IQRBProperty* property = channel->GetPropertyAt(i);
    const TQRBPropertyInfoTypesEx& got = property->GetDescription();
    const TQRBPropertyInfoTypesEx& want = own[i];
    const std::string at = where + " " + Platform::ToUtf8(want.GetName());
    EXPECT_EQ(got.GetName(), want.GetName()) << at;
    EXPECT_EQ(property->GetIndex(), i) << at;
    EXPECT_EQ(property->GetGroup(), PROP_GROUP_FIXED) << at;
    EXPECT_TRUE(got.IsSameDescription(want)) << at;
    EXPECT_EQ(got.GetType(), want.GetType()) << at << ": one shared type";
    EXPECT_EQ(got.GetPresentation(), want.GetPresentation()) << at;
    const tstor& store = *got.GetStorage();
    EXPECT_EQ(store.GetBase(), want.GetStorage()->GetBase()) << at;
    if (store.GetBase()) {
      const auto* base = static_cast<const char*>(store.GetBase());
      EXPECT_TRUE(base >= self && base < self + sizeof(TIOChannel)) << at << ": inside the channel";
    }
    const tacc& access = *got.GetAccess();
    EXPECT_EQ(access.GetModes(), want.GetAccess()->GetModes()) << at;
    EXPECT_EQ(access.GetEvents(), want.GetAccess()->GetEvents()) << at;
    EXPECT_TRUE(access.GetBefore() == want.GetAccess()->GetBefore()) << at;
    EXPECT_TRUE(access.GetAfter() == want.GetAccess()->GetAfter()) << at;
    EXPECT_TRUE(want.CanBindAnew()) << at;
    // A computed number as the fresh description's getter reads it.
    TQRBPropertyData fresh;
    if (access.HasGetter() && want.GetAccess()->CallGetter(fresh) && fresh.GetType() == VT_UI4) {
      TQRBPropertyData value;
      ASSERT_TRUE(channel->GetPropertyValue(property, value)) << at;
      EXPECT_EQ(value.ToUInt32(), fresh.ToUInt32()) << at;
    }
  }
}

// Whether every property of the channel still stands on the class's shared descriptions.
bool SharesTheClassTable(TIOChannel* channel) {
  for (std::uint32_t i = 0; i < channel->GetPropertyCount(); ++i) {
    TQRBPropertyBase* base = channel->GetPropertyAt(i)->AsPropertyBase();
    if (!base || !base->SharesDescription()) return false;
  }
  return channel->GetPropertyCount() != 0;
}

TEST(IOChannelTable, ChannelsOfInsertedAndOpenedUnitsEachBindTheirClassTableToThemselves) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(device, kPartDIO8, 30, L"AES"), nullptr);
  std::vector<TIOChannel*> channels = ChannelsOf(device);
  ASSERT_GE(channels.size(), 16u);
  // Settings of their own in three channels: each property reads its own channel's fields.
  channels[0]->SetPropertyInt8(L"Headroom", -12);
  channels[1]->SetPropertyUInt8(L"Dither", 2);
  channels[2]->SetPropertyUInt8(L"AudioGroup", 7);
  channels[3]->SetLabel(L"Spot", false);
  // Edits, getters and change callbacks on the shared descriptions reach each its own channel.
  for (std::size_t i = 0; i < channels.size(); ++i)
    EXPECT_TRUE(SharesTheClassTable(channels[i])) << "inserted #" << i;
  EXPECT_EQ(channels[0]->GetData() >> 8, 0xF4u);
  EXPECT_EQ(channels[1]->GetPropertyUInt8(L"Dither"), 2u);
  EXPECT_EQ(channels[2]->GetPropertyUInt8(L"AudioGroup"), 7u);
  EXPECT_EQ(channels[3]->TMPObject::GetLabel()->GetText(), L"Spot");
  EXPECT_EQ(channels[2]->TMPObject::GetLabel()->GetText(), channels[2]->GetPropertyValueText(L"Label", 0, L""));
  EXPECT_EQ(channels[5]->GetPropertyUInt32(L"AudioFormat"), AUDIOFMT_MONO);
  for (std::size_t i = 0; i < channels.size(); ++i)
    ExpectBoundToItself(channels[i], "inserted #" + std::to_string(i));
  EXPECT_EQ(channels[0]->GetPropertyInt8(L"Headroom"), -12);
  EXPECT_EQ(channels[1]->GetData() & 0x3u, 2u);
  EXPECT_EQ(channels[2]->GetData2() >> 8, 7u);
  EXPECT_EQ(channels[0]->GetPropertyUInt8(L"Dither"), 0u);
  EXPECT_EQ(channels[3]->GetPropertyValueText(L"Label", 0, L""), L"Spot");
  EXPECT_EQ(channels[4]->GetPropertyValueText(L"Label", 0, L""),
            channels[4]->TMPObject::GetLabel()->GetText());
  // Asked for its description, a property keeps a copy bound to its channel and uses that.
  EXPECT_FALSE(SharesTheClassTable(channels[0]));
  EXPECT_EQ(channels[0]->SetPropertyUInt8(L"Dither", 1), PROP_SET_CHANGED);
  EXPECT_EQ(channels[0]->GetData() & 0x3u, 1u);
  EXPECT_EQ(channels[1]->GetData() & 0x3u, 2u);

  IBaseDevice* opened = SavedAndOpenedAgain(s, "table");
  ASSERT_NE(opened, nullptr);
  std::vector<TIOChannel*> read = ChannelsOf(opened);
  ASSERT_EQ(read.size(), channels.size());
  // Read into the shared descriptions' places of each channel.
  EXPECT_EQ(read[0]->GetPropertyInt8(L"Headroom"), -12);
  EXPECT_EQ(read[0]->GetPropertyUInt8(L"Dither"), 1u);
  EXPECT_EQ(read[1]->GetPropertyUInt8(L"Dither"), 2u);
  EXPECT_EQ(read[2]->GetPropertyUInt8(L"AudioGroup"), 7u);
  EXPECT_EQ(read[3]->GetPropertyValueText(L"Label", 0, L""), L"Spot");
  for (std::size_t i = 0; i < read.size(); ++i)
    EXPECT_TRUE(SharesTheClassTable(read[i])) << "opened #" << i;
  for (std::size_t i = 0; i < read.size(); ++i)
    ExpectBoundToItself(read[i], "opened #" + std::to_string(i));
}

// The channels of real sample units keep no entry of the name map: each is found by its path
// through its unit's, after the insertion, a new unit ID and an open of the saved project.
TEST(IOChannel, ChannelsOfInsertedAndOpenedUnitsAreFoundByTheirPathsWithoutEntriesOfTheirOwn) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IIOUnit* unit = QrbTest::InsertSampleUnit(device, kPartAIO8, 30, L"Stage");
  ASSERT_NE(unit, nullptr);
  ASSERT_NE(QrbTest::InsertSampleUnit(device, kPartDIO8, 31, L"AES"), nullptr);
  const auto expectFound = [](IBaseDevice* of, const char* where) {
    const std::vector<TIOChannel*> channels = ChannelsOf(of);
    ASSERT_GE(channels.size(), 16u) << where;
    for (TIOChannel* channel : channels) {
      const std::wstring path = channel->GetUniquePath();
      ASSERT_FALSE(channel->GetUniqueName().empty()) << where;
      ASSERT_NE(path, channel->GetUniqueName()) << where << ": the path runs through the unit";
      EXPECT_EQ(GetBlockObjectByUniqueName(path), channel) << where << " " << Platform::ToUtf8(path);
      Qrbutil_ns::TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("test"));
      EXPECT_EQ(UniqueNames().count(Platform::ToUtf8(path)), 0u) << where;
    }
  };
  expectFound(device, "inserted");
  auto* first = dynamic_cast<TIOChannel*>(unit->GetChannels()->GetByIndex(0));
  ASSERT_NE(first, nullptr);
  const std::wstring before = first->GetUniquePath();
  unit->AsMPO()->AsBO()->SetID(77, 0);
  EXPECT_NE(first->GetUniquePath(), before);
  EXPECT_EQ(GetBlockObjectByUniqueName(before), nullptr);
  expectFound(device, "renumbered");

  IBaseDevice* opened = SavedAndOpenedAgain(s, "names");
  ASSERT_NE(opened, nullptr);
  expectFound(opened, "opened");
}

// The channels of a new unit take their starting values (the hardware's "Dither" and "SRC", the
// device level's headroom, the hardware's label) without making their property tables; the
// values are those that the ordinary way through the properties gives them, which changes
// nothing when it runs again on the made tables. Saved and opened, they read the same. The
// Stream-32's stream outputs take their unique labels so too.
TEST(IOChannel, ChannelsOfANewUnitTakeTheirStartingValuesWithoutMakingTheirPropertyTables) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  for (std::uint32_t part : {kPartAIO8, std::uint32_t{1102}, kPartDIO8, kPartStream32})
    ASSERT_NE(device->InsertIOUnit(part, 0, 0x3, 0xFFFFFFFF), nullptr) << part;
  struct TStart {
    std::uint16_t data;
    std::uint16_t data2;
    std::wstring label;
  };
  std::vector<TStart> start;
  const std::vector<TIOChannel*> channels = ChannelsOf(device);
  ASSERT_GE(channels.size(), 40u);
  int dithered = 0;
  int withHeadroom = 0;
  int labelled = 0;
  int labelledStreamOuts = 0;
  for (TIOChannel* channel : channels) {
    EXPECT_FALSE(channel->MadeOnDemand()) << Platform::ToUtf8(channel->GetUniquePath());
    start.push_back(
        {channel->GetData(), channel->GetData2(), channel->TMPObject::GetLabel()->GetText()});
    dithered += (channel->GetData() & 0x3) != 0 ? 1 : 0;
    withHeadroom += (channel->GetData() >> 8) != 0 ? 1 : 0;
    labelled += start.back().label.empty() ? 0 : 1;
    if (static_cast<std::uint32_t>(channel->GetIOType()) == IOTYPE_STREAM_OUT &&
        !start.back().label.empty())
      ++labelledStreamOuts;
  }
  EXPECT_GT(labelled, 0) << "no channel took its hardware's label";
  EXPECT_GT(labelledStreamOuts, 0) << "no stream output took its hardware's label";
  EXPECT_GT(dithered, 0) << "no channel took a dither value from its hardware";
  EXPECT_GT(withHeadroom, 0) << "no channel took a headroom from the device level";
  for (std::size_t i = 0; i < channels.size(); ++i) {
    TIOChannel* channel = channels[i];
    SCOPED_TRACE(Platform::ToUtf8(channel->GetUniquePath()));
    EXPECT_EQ(channel->GetPropertyUInt8(L"Dither"), start[i].data & 0x3u);
    EXPECT_EQ(channel->GetPropertyInt8(L"Headroom"), static_cast<std::int8_t>(start[i].data >> 8));
    EXPECT_TRUE(channel->MadeOnDemand());
    channel->InitPropsByHWCh(channel->GetChannelInfo(false));
    device->ApplyLevelToChannel(channel, channel->AsMPO()->GetIOUnit());
    // Only the parts that name their channels give them the hardware's labels.
    if (!start[i].label.empty()) {
      EXPECT_FALSE(channel->SetLabel(channel->GetHWLabel(false), false));
    }
    EXPECT_EQ(channel->GetData(), start[i].data);
    EXPECT_EQ(channel->GetData2(), start[i].data2);
    EXPECT_EQ(channel->TMPObject::GetLabel()->GetText(), start[i].label);
  }
  IBaseDevice* opened = SavedAndOpenedAgain(s, "starting-values");
  ASSERT_NE(opened, nullptr);
  const std::vector<TIOChannel*> read = ChannelsOf(opened);
  ASSERT_EQ(read.size(), channels.size());
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i]->GetData(), start[i].data);
    EXPECT_EQ(read[i]->GetData2(), start[i].data2);
    EXPECT_EQ(read[i]->TMPObject::GetLabel()->GetText(), start[i].label);
  }
}

}  // namespace

namespace {

TEST(IOUnitTable, UnitsShareTheirFixedDescriptionsAndEachMakesItsNamedListsOwn) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  auto* a = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, kPartDIO8, 30, L"Left"));
  auto* b = dynamic_cast<TIOUnit*>(QrbTest::InsertSampleUnit(device, kPartAIO8, 31, L"Right"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The named lists' types are made for each unit; the other fixed properties share the class's.
  const struct {
    const wchar_t* name;
    bool shared;
  } places[] = {{L"Description", true}, {L"MixerID", false},      {L"MaxLevelIn", true},
                {L"LocationID", false}, {L"TFTGroup", false},     {L"ComponentID", true},
                {L"KeyCarrierMode", true}, {L"UnitID", true},     {L"AccessGroup", false},
                {L"AssistantInfo", true}};
  for (TIOUnit* unit : {a, b})
    for (const auto& place : places) {
      IQRBProperty* property = unit->GetProperty(place.name, false);
      ASSERT_NE(property, nullptr) << Platform::ToUtf8(place.name);
      ASSERT_NE(property->AsPropertyBase(), nullptr);
      EXPECT_EQ(property->AsPropertyBase()->SharesDescription(), place.shared)
          << Platform::ToUtf8(place.name);
    }
  // Each unit's stores, callbacks and getters reach that unit alone.
  const std::int8_t levelOfB = b->GetPropertyInt8(L"MaxLevelIn");
  ASSERT_NE(levelOfB, -3);
  EXPECT_EQ(a->SetPropertyInt8(L"MaxLevelIn", -3), PROP_SET_CHANGED);
  EXPECT_EQ(b->SetPropertyUInt16(L"ComponentID", 77), PROP_SET_CHANGED);
  EXPECT_EQ(a->GetPropertyInt8(L"MaxLevelIn"), -3);
  EXPECT_EQ(b->GetPropertyInt8(L"MaxLevelIn"), levelOfB);
  EXPECT_EQ(a->GetPropertyUInt16(L"ComponentID"), 0u);
  EXPECT_EQ(b->GetPropertyUInt16(L"ComponentID"), 77u);
  EXPECT_EQ(a->GetPropertyUInt32(L"TypeID"), kPartDIO8);
  EXPECT_EQ(b->GetPropertyUInt32(L"TypeID"), kPartAIO8);
  EXPECT_EQ(a->GetPropertyValueText(L"UnitID", 0, L""), L"ModID 030");
  EXPECT_EQ(b->GetPropertyValueText(L"UnitID", 0, L""), L"ModID 031");
  EXPECT_EQ(a->GetPropertyValueText(L"Description", 0, L""), L"Left");
  EXPECT_EQ(b->GetPropertyValueText(L"Description", 0, L""), L"Right");
}

}  // namespace

// The walks over a unit's channels read a signal's channels from its own list: for every signal
// of every sample part, in every mode, the same channels in the same order as its listing.
TEST(IOChannel, SignalChannelsAreTheSignalsUnfilteredListingForEverySamplePart) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Hwinfo_ns::IHWInfoDB* db = device->GetHWInfoDB();
  ASSERT_NE(db, nullptr);
  TObjectsList parts;
  db->ListParts(parts);
  std::size_t channelsSeen = 0;
  for (std::uint32_t p = 0; p < parts.Count(); ++p) {
    Hwinfo_ns::IHWPartInfo* part =
        db->GetPartInfo(static_cast<std::uint32_t>(parts.GetItem(p).GetValue()));
    if (!part) continue;
    TObjectsList signals;
    db->ListSignals(part, 0xFFFFFFFFu, signals, 0xC0000000u);
    for (std::uint32_t i = 0; i < signals.Count(); ++i) {
      auto* signal = dynamic_cast<Hwinfo_ns::IHWSignal*>(
          signals.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
      if (!signal) continue;
      TObjectsList listed;
      db->ListSignalChannels(signal, listed, nullptr);
      std::vector<Hwinfo_ns::IHWInfo*> expected;
      for (std::uint32_t n = 0; n < listed.Count(); ++n)
        expected.push_back(listed.GetItem(n).GetHWInfo<Hwinfo_ns::IHWInfo>());
      EXPECT_EQ(SignalChannelsOf(db, signal), expected)
          << Platform::ToUtf8(parts.GetItem(p).GetCaption()) << " signal " << i;
      channelsSeen += expected.size();
    }
  }
  EXPECT_GT(channelsSeen, 100u);
  EXPECT_TRUE(SignalChannelsOf(db, nullptr).empty());
}

namespace {

// A real selector source list of the device with one entry per left source, each entry given
// its label after its source (a new entry takes its source's name).
std::vector<TSelSource*> SelectorEntries(
    IBaseDevice* device, const std::vector<std::pair<IAudioID*, std::wstring>>& rows) {
  std::vector<TSelSource*> entries;
  auto* lists = dynamic_cast<TMPObjectVec*>(device->GetAudio()->GetSelectorSourceLists());
  auto* list = lists ? dynamic_cast<TSelSourceList*>(lists->InsertNewObject(-1)) : nullptr;
  EXPECT_NE(list, nullptr);
  if (!list) return entries;
  auto* sources = dynamic_cast<TMPObjectVec*>(list->GetSources());
  for (const auto& [left, label] : rows) {
    auto* entry = dynamic_cast<TSelSource*>(sources->InsertNewObject(-1));
    EXPECT_NE(entry, nullptr);
    if (!entry) continue;
    entry->SetPropertyObject(L"SourceLeft", left->AsClass());
    entry->SetPropertyText(L"Label", label);
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace

TEST(IOChannel, ALabelChangeRenamesTheEntriesOfTheDevicesRealSelectorListsAndItsFaderChannels) {
  for (bool propagate : {true, false}) {
    SCOPED_TRACE(propagate);
    QrbTest::SampleNetDeviceScope s;
    TNetDevice* device = s.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    IIOUnit* unit = device->GetIOUnit(10);
    ASSERT_NE(unit, nullptr);
    // The first two channels of the analogue box are its mono line inputs.
    auto* line1 = dynamic_cast<TIOChannel*>(unit->GetChannels()->GetByIndex(0));
    auto* line2 = dynamic_cast<TIOChannel*>(unit->GetChannels()->GetByIndex(1));
    ASSERT_NE(line1, nullptr);
    ASSERT_NE(line2, nullptr);
    ASSERT_FALSE(line1->GetAudioID(0).IsOutput());
    ASSERT_TRUE(line1->SetLabel(L"Mic", false));
    TAudioID mine = line1->GetAudioID(0);
    TAudioID theirs = line2->GetAudioID(0);
    // Two lists: the entries of both are walked.
    std::vector<TSelSource*> first = SelectorEntries(
        device, {{&mine, L"Mic"}, {&mine, L"Own"}, {&theirs, L"Mic"}});
    std::vector<TSelSource*> second = SelectorEntries(device, {{&mine, L""}, {&mine, L"Mic"}});
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 2u);
    IFaderCh* faderChannel = device->GetAudio()->AddFaderCh(-1);
    ASSERT_NE(faderChannel, nullptr);
    IQRBPropertyManager* fader = faderChannel->AsMPO()->AsPM();
    fader->SetPropertyObject(L"Source", mine.AsClass());
    ASSERT_EQ(TAudioID(s.Project(), faderChannel->GetSourceAudioID()).GetValue(), mine.GetValue());
    fader->SetPropertyText(L"Label", L"Mic");

    Bo_ns::TUndoManager* undo = s.Project()->GetUndoManager();
    undo->BeginEdit();
    EXPECT_TRUE(line1->SetLabel(L"Vocal", propagate));
    undo->EndEdit(L"Rename");
    const auto label = [](IMPObject* object) { return object->GetLabel()->GetText(); };
    // The entries follow with or without propagation; only those of the signal, and only where
    // the label was the old one or empty.
    EXPECT_EQ(label(first[0]), L"Vocal");
    EXPECT_EQ(label(first[1]), L"Own");
    EXPECT_EQ(label(first[2]), L"Mic");
    EXPECT_EQ(label(second[0]), L"Vocal");
    EXPECT_EQ(label(second[1]), L"Vocal");
    EXPECT_EQ(label(faderChannel->AsMPO()), propagate ? L"Vocal" : L"Mic");
    // One undo step takes back the channel and every entry it renamed.
    undo->Undo();
    auto* lists = device->GetAudio()->GetSelectorSourceLists();
    auto* undone = dynamic_cast<TSelSourceList*>(lists->GetByIndex(0));
    ASSERT_NE(undone, nullptr);
    EXPECT_EQ(label(dynamic_cast<IMPObject*>(undone->GetSources()->GetByIndex(0))), L"Mic");
    EXPECT_EQ(dynamic_cast<TIOChannel*>(device->GetIOUnit(10)->GetChannels()->GetByIndex(0))
                  ->TMPObject::GetLabel()
                  ->GetText(),
              L"Mic");
  }
}
