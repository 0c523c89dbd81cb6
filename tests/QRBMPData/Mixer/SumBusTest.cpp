// Sum buses and clean feeds of a real device: the type from the list, refused type and format
// changes, the clean-feed guards, the resets of a type change, the clean-feed flag that follows
// the source, the description, the options bits kept through a stream, the type and signal type
// of a bus streamed on its own in every format, and a clean feed's four signals, its read type
// and what its deletion clears.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemIDRefBase.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/ValidateData.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

// The device comes from s and the audio from the device, so the declaration order of the members
// must stay as it is. A missing device leaves audio null, and the tests assert audio alone for
// both.
struct SumBusScope {
  SumBusScope()
      : device(s.AddSampleDevice(L"Hall")),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr) {}
  // Inserting with -1 appends to the program bus list. The bus is then put on mixer 0, as the
  // other two helpers do with what they make, so that the buses, feeds and channels of a test
  // share one mixer.
  TSumBus* NewBus() {
    auto* bus = dynamic_cast<TSumBus*>(audio->GetPgmBuses()->InsertNew(-1));
    if (bus) bus->SetMixerNumber(0);
    return bus;
  }
  TCleanFeedBus* NewCleanFeed() {
    auto* bus = dynamic_cast<TCleanFeedBus*>(audio->GetCleanFeeds()->InsertNew(-1));
    if (bus) bus->SetMixerNumber(0);
    return bus;
  }
  TFaderCh* NewChannel(const wchar_t* label) {
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChannels()->InsertNew(-1));
    if (!channel) return nullptr;
    channel->SetMixerNumber(0);
    channel->SetLabel(label);
    return channel;
  }
  TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

}  // namespace

namespace QrbTest {
// The enumeration values of a bus read on its own come back in the binary forms.
inline bool IsBinaryFormat(BlockFormat format) {
  // The tests that call this still run the remaining formats, but leave out their checks of
  // enumeration values there.
  return format == BlockFormat::Binary || format == BlockFormat::Binary32 ||
         format == BlockFormat::BigBinary;
}
}  // namespace QrbTest

namespace {

// Answers 0 both for a null channel and for one without an ID provider, so a test can compare the
// result without checking the pointer first.
std::uint32_t ChannelItemID(TFaderCh* channel) {
  IItemIDProvider* provider = channel ? channel->GetItemIDProvider() : nullptr;
  return provider ? provider->GetID() : 0;
}

}  // namespace

TEST(SumBus, ABusOutsideTheListsIsOfType99WithTheLimitOfBuses) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  // The audio is its parent, so constants can be looked up, but no list holds the bus. It
  // therefore has no type from a list and an index of -1.
  TSumBus loose(b.audio);
  EXPECT_EQ(loose.GetBusType(), SUMBUS_TYPE_NONE);
  EXPECT_EQ(loose.GetMaxBuses(), loose.GetConst(L"RESOURCE.MAX_BUSES"));
  EXPECT_EQ(loose.GetBusIndex(), -1);
  EXPECT_EQ(loose.GetSourceLabel(), L"");
  TSumBus* listed = b.NewBus();
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(listed->GetBusType(), SUMBUS_TYPE_PROGRAM);
  // After the three buses the device's mixer is made with.
  EXPECT_EQ(listed->GetBusIndex(), 3);
  TCleanFeedBus* feed = b.NewCleanFeed();
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->GetBusType(), SUMBUS_TYPE_CLEANFEED);
  // The limit goes with the type: a clean feed is held to MAX_CLEANFEEDS, where the bus outside
  // the lists got MAX_BUSES.
  EXPECT_EQ(feed->GetMaxBuses(), feed->GetConst(L"RESOURCE.MAX_CLEANFEEDS"));
  EXPECT_EQ(feed->GetTypeName(), feed->GetPropertyText(L"BusType", nullptr, L"?"));
}

TEST(SumBus, TypeChangesAreRefusedWithoutAStepOrRecordOneAndResetWhatThePartSays) {
  struct Case {
    const char* what;
    bool cleanFeed;
    std::int32_t to;
    bool answer;
    std::uint32_t signalType;  // after the change, having been 1
    std::uint32_t busNumber;   // after the change, having been 2
  };
  // Signal type and number start at 1 and 2, so a reset shows as 0. Aux leaves both alone and PFL
  // takes both to 0. The two refused cases must leave them and add no undo step.
  const Case cases[] = {
      {"the current type", false, SUMBUS_TYPE_PROGRAM, false, 1, 2},
      {"aux keeps signal type and number", false, SUMBUS_TYPE_AUX, true, 1, 2},
      {"PFL resets both", false, SUMBUS_TYPE_PFL, true, 0, 0},
      {"a clean feed keeps its type", true, SUMBUS_TYPE_AUX, false, 1, 2},
  };
  for (const Case& c : cases) {
    SumBusScope b;
    ASSERT_NE(b.audio, nullptr);
    TSumBus* bus = c.cleanFeed ? b.NewCleanFeed() : b.NewBus();
    ASSERT_NE(bus, nullptr) << c.what;
    // Both values are set before the last step is noted below, so that nothing these two calls
    // record can pass for a step of the type change.
    bus->SetPropertyUInt32(L"SignalType", 1);
    bus->SetPropertyUInt32(L"BusNumber", 2);
    const TUndoStep* previous = b.Undo()->GetLastUndoStep();
    b.Undo()->BeginEdit();
    EXPECT_EQ(bus->SetBusType(c.to), c.answer) << c.what;
    b.Undo()->EndEdit(L"Type");
    EXPECT_EQ(b.Undo()->GetLastUndoStep() != previous, c.answer) << c.what;
    EXPECT_EQ(bus->GetPropertyUInt32(L"SignalType"), c.signalType) << c.what;
    EXPECT_EQ(bus->GetPropertyUInt32(L"BusNumber"), c.busNumber) << c.what;
    // A refused change has been checked in full by now; what follows concerns the new type.
    if (!c.answer) continue;
    EXPECT_EQ(bus->GetBusType(), c.to) << c.what;
    EXPECT_EQ(bus->GetTypeName(), bus->GetPropertyText(L"BusType", nullptr, L"?")) << c.what;
    // The audio range has to follow the bus: after a change to PFL its provider type must be the
    // one ProviderTypeOf gives for PFL, still with eight IDs and as an input.
    IAudioIDProvider* range = bus->GetAudioIDProvider(0);
    ASSERT_NE(range, nullptr) << c.what;
    EXPECT_EQ(range->GetProviderType(), TSumBus::ProviderTypeOf(c.to)) << c.what;
    EXPECT_EQ(range->GetCount(), 8u) << c.what;
    EXPECT_FALSE(range->IsOutput()) << c.what;
  }
}

TEST(SumBus, FormatAndCleanFeedSettingsAreRefusedWhereTheBusCannotHaveThem) {
  struct Case {
    const char* what;
    bool cleanFeed;
    const wchar_t* name;
    std::uint32_t value;
    bool taken;
  };
  const Case cases[] = {
      {"format 3", false, L"BusFormat", 3, false},
      {"5.1 on a clean feed", true, L"BusFormat", 2, false},
      // The sample's core allows mono and stereo buses only.
      {"5.1 on a program bus", false, L"BusFormat", 2, false},
      {"mono on a program bus", false, L"BusFormat", 0, true},
      {"mono on a clean feed", true, L"BusFormat", 0, true},
      {"out gain off on a program bus", false, L"CFOutGainOff", 1, false},
      {"out gain off on a clean feed", true, L"CFOutGainOff", 1, true},
      {"a source list on a program bus", false, L"SelectorList", 1, false},
      {"a source on a program bus", false, L"CFSource", 1, false},
  };
  for (const Case& c : cases) {
    SumBusScope b;
    ASSERT_NE(b.audio, nullptr);
    // The channel gives item ID 1 a real owner. Without it, the CFSource case on a program bus
    // could be refused for lack of a channel instead of for the kind of bus.
    TFaderCh* channel = b.NewChannel(L"Mic");
    ASSERT_EQ(ChannelItemID(channel), 1u);
    TSumBus* bus = c.cleanFeed ? b.NewCleanFeed() : b.NewBus();
    ASSERT_NE(bus, nullptr) << c.what;
    // Starting from stereo makes mono a visible change, while a refused format has to leave the 1
    // in place.
    bus->SetPropertyUInt32(L"BusFormat", 1);
    // Read after the format is set, so for BusFormat it is 1 and for the other properties whatever
    // the new bus has.
    const std::uint32_t before = bus->GetPropertyUInt32(c.name);
    bus->SetPropertyUInt32(c.name, c.value);
    EXPECT_EQ(bus->GetPropertyUInt32(c.name), c.taken ? c.value : before) << c.what;
  }
}

TEST(SumBus, AnAuxBusFormatChangeReachesItsRange) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TSumBus* bus = b.NewBus();
  ASSERT_TRUE(bus->SetBusType(SUMBUS_TYPE_AUX));
  // Each set must answer true, which it does for a real change only, so mono follows stereo here.
  for (std::uint32_t format : {1u, 0u}) {
    ASSERT_TRUE(bus->SetBusFormat(format)) << format;
    EXPECT_EQ(bus->GetBusFormat(), format);
    // The range keeps a format of its own, so it is asked separately from the bus.
    EXPECT_EQ(bus->GetAudioIDProvider(0)->GetFormat(), format);
  }
  // 5.1, which the core does not allow, reaches neither.
  EXPECT_FALSE(bus->SetBusFormat(2));
  EXPECT_EQ(bus->GetBusFormat(), 0u);
  EXPECT_EQ(bus->GetAudioIDProvider(0)->GetFormat(), 0u);
}

namespace {

// Answers the property's own validation result, or -100 when the property object offers no
// validation, so that case shows up as a number of its own in a failed check.
int BusFormatValidity(TSumBus* bus) {
  auto* value = dynamic_cast<IValidateData*>(bus->GetPropertyObject(L"BusFormat", false));
  return value ? value->IsDataValid() : -100;
}

}  // namespace

// The set refuses what the validation of "BusFormat" would find invalid, by the same filter
// with the core's limits; a stored format that the core does not allow is repaired on the
// open to the format of a new bus, stereo, with the repair's message.
TEST(SumBus, AFormatTheCoreDoesNotAllowIsRefusedAndAStoredOneIsRepairedToStereoOnTheOpen) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TSumBus* bus = b.NewBus();
  TCleanFeedBus* feed = b.NewCleanFeed();
  ASSERT_NE(bus, nullptr);
  ASSERT_NE(feed, nullptr);
  for (TSumBus* each : {bus, static_cast<TSumBus*>(feed)}) {
    SCOPED_TRACE(each->GetBusType());
    // The order gives each set a known start: 5.1 is tried on a mono bus and must leave 0, and the
    // last 1 is then a change from mono. Both buses end at stereo, which the rest of the test
    // builds on.
    for (std::uint32_t format : {1u, 0u, 2u, 1u}) {
      SCOPED_TRACE(format);
      // The core's rule depends on the bus type as well as the format, so the program bus and the
      // clean feed each ask with their own type.
      const auto type = static_cast<std::uint8_t>(each->GetBusType());
      const bool allowed = b.device->IsBusFormatAllowed(format, type);
      EXPECT_EQ(each->IsFormatAccepted(format), allowed);
      const std::uint32_t before = each->GetBusFormat();
      // A false answer has two causes, a format that is not allowed and one the bus already has.
      // IsFormatAccepted above looks at the first alone.
      EXPECT_EQ(each->SetBusFormat(format), allowed && format != before);
      EXPECT_EQ(each->GetBusFormat(), allowed ? format : before);
      // Whatever the set left is valid.
      EXPECT_EQ(BusFormatValidity(each), VALIDATE_OK);
    }
  }
  // A 5.1 format as a file of another core holds it, stored past the set's check.
  auto* stored = dynamic_cast<TItemIDRefBase*>(bus->GetPropertyObject(L"BusFormat", false));
  ASSERT_NE(stored, nullptr);
  // The last accepted format is made mono on purpose. If the repair went back to that value the
  // reopened bus would hold 0, so the 1 expected below can come only from the default of a new
  // bus.
  ASSERT_TRUE(bus->SetBusFormat(0));
  stored->SetID(2, false);
  ASSERT_EQ(bus->GetBusFormat(), 2u);
  EXPECT_NE(BusFormatValidity(bus), VALIDATE_OK);
  // The reopened project has objects of its own, so the bus is found there by this ID.
  const std::uint32_t busID = bus->GetID();

  QrbTest::ScratchFolder scratch;
  const std::wstring file = scratch.WPath() + L"/Buses.qp9";
  // Saving has to take the 5.1 format along as it is, or the open below would find nothing to
  // repair.
  ASSERT_TRUE(b.s.manager.SaveProject(file, false, true));
  TMPProjectManager reader(false);
  // The reader takes the program version of the sample scope, and takes it before the open begins.
  reader.SetVersion(QrbTest::SampleNetDeviceScope::kProgramVersion);
  ASSERT_TRUE(reader.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
  // Opening has two parts, and the project is asked for only after the second one.
  reader.FinishOpenProject(0);
  IMPProject* opened = reader.GetActiveProject();
  ASSERT_NE(opened, nullptr);
  auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  auto* repaired = dynamic_cast<TSumBus*>(device->GetAudio()->GetPgmBuses()->GetByID(busID));
  ASSERT_NE(repaired, nullptr);
  EXPECT_EQ(repaired->GetBusFormat(), 1u);
  // The range must have the repaired format too, not the stored 2.
  EXPECT_EQ(repaired->GetAudioIDProvider(0)->GetFormat(), 1u);
  EXPECT_EQ(BusFormatValidity(repaired), VALIDATE_OK);
  // The other buses kept theirs.
  auto* other = dynamic_cast<TCleanFeedBus*>(device->GetAudio()->GetCleanFeeds()->GetByIndex(
      device->GetAudio()->GetCleanFeeds()->Size() - 1));
  ASSERT_NE(other, nullptr);
  // The feed was appended, so it is the last in its list. The loop left it at 1, an allowed
  // format, and the open must not touch it.
  EXPECT_EQ(other->GetBusFormat(), 1u);
  IExtraData* extra = opened->GetExtraData();
  // Messages of the open are kept with the project's extra data, not returned by the call that
  // opens it.
  IQRBResultInfos* infos = extra ? extra->GetResultInfos() : nullptr;
  ASSERT_NE(infos, nullptr);
  const std::wstring messages = infos->GetText();
  // The search starts at the property's name, so the path in front of it, which names the bus,
  // does not matter.
  EXPECT_NE(messages.find(L"/BUSFORMAT - 5.1 is not (longer) allowed here. (Cleared)"),
            std::wstring::npos)
      << Platform::ToUtf8(messages);
  // The opened project and the buses found in it belong to the reader, so this comes after the
  // last look at them.
  reader.CloseProject();
}

TEST(SumBus, TheCleanFeedFlagFollowsTheSourceAndItsUndo) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TFaderCh* a = b.NewChannel(L"A");
  TFaderCh* c = b.NewChannel(L"B");
  TCleanFeedBus* feed = b.NewCleanFeed();
  ASSERT_NE(feed, nullptr);
  // Bit 0x08 of a fader channel's options says that a clean feed uses the channel as its source.
  auto flag = [](TFaderCh* channel) { return (channel->GetOptions() & 0x08) != 0; };
  ASSERT_EQ(feed->SetPropertyUInt32(L"CFSource", ChannelItemID(a)), PROP_SET_CHANGED);
  EXPECT_TRUE(flag(a));
  EXPECT_EQ(feed->GetSourceLabel(), a->GetPropertyText(L"Source", nullptr, L"?"));
  // The question is about feeds other than the one asked: feed answers false for its own source,
  // while the second feed below answers true for channel B, which feed uses.
  EXPECT_TRUE(feed->UsesChannelAsCleanFeed(a) == false) << "its own source is not another's";
  // The change from A to B is the one set made inside a named edit, and the single undo further
  // down takes it back.
  b.Undo()->BeginEdit();
  feed->SetPropertyUInt32(L"CFSource", ChannelItemID(c));
  b.Undo()->EndEdit(L"Source");
  EXPECT_FALSE(flag(a));
  EXPECT_TRUE(flag(c));
  // Old and new source are one channel here. Clearing the old source's flag after setting the new
  // one's would leave it off.
  feed->SetPropertyUInt32(L"CFSource", ChannelItemID(c));
  EXPECT_TRUE(flag(c)) << "the same source again";
  TCleanFeedBus* other = b.NewCleanFeed();
  EXPECT_TRUE(other->UsesChannelAsCleanFeed(c));
  b.Undo()->Undo();
  // The channels are fetched again after the undo. They stand at 0 and 1 in the order they were
  // made: A, which has its flag back, then B.
  auto* first = dynamic_cast<TFaderCh*>(b.audio->GetFaderChannels()->GetByIndex(0));
  auto* second = dynamic_cast<TFaderCh*>(b.audio->GetFaderChannels()->GetByIndex(1));
  EXPECT_TRUE(flag(first));
  EXPECT_FALSE(flag(second));
}

TEST(SumBus, ALabelledProgramBusDescribesItsSignalNumberTypeAndLabel) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  // The expected text below names no mixer, so the test pins down the device with one mixer that
  // it is meant for.
  ASSERT_EQ(b.device->GetVirtualMixers()->Size(), 1u);
  TSumBus* bus = b.NewBus();
  bus->SetPropertyUInt32(L"BusNumber", 2);
  bus->SetLabel(L"Main");
  // Built from the property texts, in the form "signal number (type): label", so the test does not
  // depend on how the raw number 2 is shown.
  const std::wstring expected = bus->GetPropertyText(L"SignalType", nullptr, L"?") + L" " +
                                bus->GetPropertyText(L"BusNumber", nullptr, L"?") + L" (" +
                                bus->GetPropertyText(L"BusType", nullptr, L"?") + L"): Main";
  EXPECT_EQ(bus->GetDescription(0), expected);
  EXPECT_EQ(bus->GetSourceLabel(),
            L"Program " + bus->GetPropertyText(L"BusNumber", nullptr, L"?"));
  auto* talk3 = dynamic_cast<ILogicID*>(bus->GetPropertyObject(L"Talk3"));
  ASSERT_NE(talk3, nullptr);
  // Passing one of the bus's own property objects adds a dot and that property's display name;
  // passing 0 describes the bus alone.
  EXPECT_EQ(bus->GetDescription(talk3), expected + L".Talk 3 Condition");
  TObjectsList names;
  ASSERT_TRUE(bus->GetSearchProperties(names));
  EXPECT_GT(names.Count(), 10u);
}

// A bus whose options byte came from another writer, with bits that carry no setting here.
struct SumBusWithOptions : TSumBus {
  SumBusWithOptions(IBlockObject* parent, std::uint8_t options) : TSumBus(parent) {
    options_ = options;
    // The byte was written directly, past the property sets, so the values cached for that address
    // have to be refreshed before anything reads them.
    RefreshCachedValuesAt(&options_, sizeof(options_));
  }
};

TEST(SumBus, TheUnusedOptionBitsComeBackAsTheyWereReadInEveryFormat) {
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SumBusScope b;
    ASSERT_NE(b.audio, nullptr);
    // 0x8F sets bits 0 to 3 and bit 7, and the limiter's bit is added to it. NoFollowOnOff has its
    // bit in neither part, which is why it must read 0 below.
    SumBusWithOptions written(b.audio, 0x8F | SUMBUS_OPT_LIMITER_ON);
    written.SetPropertyUInt32(L"BusType", 1);
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Bus", &written);
    // Writing must not alter the bus. This one is in no list, so its type is just the value set
    // above.
    ASSERT_EQ(written.GetPropertyUInt32(L"BusType"), 1u);
    TSumBus* read = b.NewBus();
    // The reading bus starts as PFL, a type that is neither the stream's nor that of a new bus, so
    // an aux type afterwards must have come from the stream.
    ASSERT_TRUE(read->SetBusType(SUMBUS_TYPE_PFL));
    stream.SetPosition(0);
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Read(L"Bus", read);
    EXPECT_EQ(read->GetOptions(), 0x8F | SUMBUS_OPT_LIMITER_ON);
    EXPECT_EQ(read->GetPropertyUInt8(L"LimiterOn"), 1u);
    EXPECT_EQ(read->GetPropertyUInt8(L"NoFollowOnOff"), 0u);
    if (QrbTest::IsBinaryFormat(format)) {
      EXPECT_EQ(read->GetBusType(), SUMBUS_TYPE_AUX);
      // The read range takes the type that was read.
      EXPECT_EQ(read->GetAudioIDProvider(0)->GetProviderType(), TSumBus::ProviderTypeOf(1));
    }
    // The second round writes from a bus that got its bits by reading, so a bit that is read but
    // not written again would be missing from the third bus.
    Platform::MemoryStream again;
    QrbTest::MakeBlockFilter(format, &again, BF_MODE_NO_FILE_HEADER)->Write(L"Bus", read);
    TSumBus* third = b.NewBus();
    again.SetPosition(0);
    QrbTest::MakeBlockFilter(format, &again, BF_MODE_NO_FILE_HEADER)->Read(L"Bus", third);
    EXPECT_EQ(third->GetOptions(), 0x8F | SUMBUS_OPT_LIMITER_ON);
  }
  // The stream's field order.
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TSumBus* bus = b.NewBus();
  QrbTest::RecordingFilter writer;
  bus->DoIOObject(&writer);
  std::vector<std::wstring> names = writer.ValueNames();
  // Both lists are put in upper case, so the comparison covers names and order but not spelling in
  // capitals.
  for (std::wstring& name : names) name = Platform::ToUpper(name);
  // The whole list is compared, so a field that is added, dropped or moved fails the test. Talk3
  // and Talk4 stand at the end, after BusType and Master_Pot, apart from Talk1 and Talk2.
  std::vector<std::wstring> expected = {
      L"MixerID",  L"ObjectLabel", L"Options",   L"Threshold",  L"Release", L"CFSource",
      L"SelectorList", L"Talk1",   L"Talk2",     L"BusNumber",  L"BusFormat", L"SignalType",
      L"BusType",  L"Master_Pot",  L"Talk3",     L"Talk4"};
  for (std::wstring& name : expected) name = Platform::ToUpper(name);
  EXPECT_EQ(names, expected);
}

TEST(SumBus, ABusStreamedOnItsOwnKeepsItsTypeAndSignalTypeInEveryFormat) {
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    SumBusScope b;
    ASSERT_NE(b.audio, nullptr);
    TSumBus* written = b.NewBus();
    // The type is set before the signal type, because a type change can reset the signal type, as
    // one to PFL does.
    ASSERT_TRUE(written->SetBusType(SUMBUS_TYPE_AUX));
    written->SetPropertyUInt32(L"SignalType", 1);
    ASSERT_EQ(written->GetPropertyUInt32(L"SignalType"), 1u);
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"Bus", written);
    TSumBus* read = b.NewBus();
    // A new bus is a program bus, so the aux type found after the read cannot be left over from
    // its insertion.
    ASSERT_EQ(read->GetBusType(), SUMBUS_TYPE_PROGRAM);
    stream.SetPosition(0);
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Read(L"Bus", read);
    EXPECT_EQ(read->GetBusType(), SUMBUS_TYPE_AUX);
    EXPECT_EQ(read->GetPropertyUInt32(L"SignalType"), 1u);
    EXPECT_EQ(read->GetAudioIDProvider(0)->GetProviderType(), TSumBus::ProviderTypeOf(1));
  }
}

TEST(CleanFeedBus, FourSignalsOfOneBlockMoveTogether) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TCleanFeedBus* feed = b.NewCleanFeed();
  ASSERT_NE(feed, nullptr);
  // The second argument picks the kind of provider: 1 is the one block of four addresses, 0 the
  // single signals inside it. Signal indexes run from 0 to 3, and 4 answers null.
  ASSERT_EQ(feed->GetLogicProviderCount(1), 1u);
  ILogicProviderID* block = feed->GetLogicProvider(0, 1);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetLength(), 4);
  ASSERT_EQ(feed->GetLogicProviderCount(0), 4u);
  EXPECT_EQ(feed->GetLogicProvider(4, 0), nullptr);
  // Asks the providers anew on each call, so the same check serves before and after the block
  // moves.
  auto firsts = [&] {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t i = 0; i < 4; ++i)
      addresses.push_back(feed->GetLogicProvider(i, 0)->GetFirstAddress());
    return addresses;
  };
  const std::uint32_t base = block->GetFirstAddress();
  EXPECT_NE(base, 0u);
  // The signals take consecutive addresses from the block's first: a base of 200 would give 200,
  // 201, 202 and 203.
  EXPECT_EQ(firsts(), (std::vector<std::uint32_t>{base, base + 1, base + 2, base + 3}));
  const std::uint8_t types[] = {14, 15, 16, 17};
  for (std::uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(feed->GetLogicProvider(i, 0)->GetType(), types[i]);
  block->SetBase(static_cast<std::uint16_t>(base + 100), true, true);
  // Read back from the block instead of taken as base + 100, so the check concerns the signals
  // following the block, wherever it came to stand.
  const std::uint32_t moved = block->GetFirstAddress();
  EXPECT_EQ(firsts(), (std::vector<std::uint32_t>{moved, moved + 1, moved + 2, moved + 3}));
  ASSERT_EQ(feed->GetPotProviderCount(0), 1u);
  EXPECT_EQ(feed->GetPotProviderID(0, 0)->GetType(), CFBUS_POT_KIND);
  EXPECT_NE(feed->GetPotProviderID(0, 0)->GetEncoder(), nullptr) << "insertion makes the pot";
}

TEST(CleanFeedBus, ReadBackItIsOfType3WithoutAStoredTypeAndKeepsItsSettings) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TCleanFeedBus* feed = b.NewCleanFeed();
  ASSERT_NE(feed, nullptr);
  feed->SetPropertyUInt32(L"SignalType", 1);
  ASSERT_EQ(feed->GetPropertyUInt32(L"SignalType"), 1u);
  feed->SetLabel(L"N-1 Studio");
  QrbTest::RecordingFilter writer;
  feed->DoIOObject(&writer);
  std::vector<std::wstring> names = writer.ValueNames();
  for (std::wstring& name : names) name = Platform::ToUpper(name);
  // A clean feed writes neither type nor number, so a stream cannot supply the type 3 checked
  // below. Its logic block and its pot provider are written once each.
  EXPECT_EQ(std::count(names.begin(), names.end(), L"BUSTYPE"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"BUSNUMBER"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"CFBASELOGICPROVIDERID"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"CFPOTPROVIDERID"), 1);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    Platform::MemoryStream stream;
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Write(L"CF", feed);
    // Read into a bus outside the clean-feed list, whose type comes from its field alone.
    TCleanFeedBus read(b.audio);
    stream.SetPosition(0);
    QrbTest::MakeBlockFilter(format, &stream, BF_MODE_NO_FILE_HEADER)->Read(L"CF", &read);
    EXPECT_EQ(read.GetPropertyUInt32(L"BusType"), 3u);
    // The signal type is compared in the binary forms only; type and label are checked in each
    // format.
    if (QrbTest::IsBinaryFormat(format)) {
      EXPECT_EQ(read.GetPropertyUInt32(L"SignalType"), 1u);
    }
    EXPECT_EQ(read.GetLabel()->GetText(), L"N-1 Studio");
  }
}

TEST(CleanFeedBus, DeletionClearsTheTalkSignalsAndThePotsReferences) {
  SumBusScope b;
  ASSERT_NE(b.audio, nullptr);
  TCleanFeedBus* feed = b.NewCleanFeed();
  TSumBus* bus = b.NewBus();
  ASSERT_NE(feed, nullptr);
  // The program bus is made to refer to two things the feed owns: its second signal, as Talk1, and
  // its pot, as Master_Pot.
  bus->SetPropertyObject(L"Talk1", feed->GetLogicProvider(1, 0)->GetFirstLogicID()->AsClass());
  bus->SetPropertyObject(L"Master_Pot", feed->GetPotProviderID(0, 0)->GetFirstPotID()->AsClass());
  // These are the bus's own reference objects, not the feed's IDs, so they can still be asked once
  // the feed is deleted.
  auto* talk = dynamic_cast<ILogicID*>(bus->GetPropertyObject(L"Talk1"));
  auto* pot = dynamic_cast<IPotID*>(bus->GetPropertyObject(L"Master_Pot"));
  ASSERT_NE(talk, nullptr);
  ASSERT_NE(pot, nullptr);
  // Both references must hold a value first, or the zeros after the deletion would prove nothing.
  ASSERT_NE(talk->GetValue(), 0u);
  ASSERT_NE(pot->GetValue(), 0u);
  // Deleting through the list is what has to clear references held elsewhere. From here on only
  // the bus's references are used, not feed.
  b.audio->GetCleanFeeds()->DeleteObject(feed);
  EXPECT_EQ(talk->GetValue(), 0u);
  EXPECT_EQ(pot->GetValue(), 0u);
}
