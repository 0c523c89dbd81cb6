// What fader channels of a real device do: the multichannel and alternative-source switches, a
// first source, the sources they refuse, a refused first source, clean feeds up to the device's
// limit, released and deleted, a copy's clean feed, the mixer assignment and the snapshot-channel
// map, the pot caption, the list columns and the status bits, with microphone inputs on two
// devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Mixer/SumBus.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

// Owns a sample project with one device and exposes that device's audio system. The order of the
// members matters: s is declared first because members are initialised in declaration order and
// both device and audio are obtained through it. audio stays null if the device could not be added
// or its audio system is of another class, and NewChannel uses audio without a test, so a test has
// to assert on audio before it asks for a channel.
struct FaderChBehaviourScope {
  explicit FaderChBehaviourScope(const wchar_t* name = L"Hall")
      : device(s.AddSampleDevice(name)),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr) {}
  // Appends a channel, then gives it a mixer and a label, in that order. Passing VMIXER_NONE
  // leaves it without a mixer, and passing an empty label leaves it unnamed, which the tests of a
  // first source depend on. The result is null if the new object is no TFaderCh.
  TFaderCh* NewChannel(const wchar_t* label, std::uint8_t mixer = 0) {
    auto* channel = dynamic_cast<TFaderCh*>(audio->GetFaderChannels()->InsertNew(-1));
    if (!channel) return nullptr;
    channel->SetMixerNumber(mixer);
    channel->SetLabel(label);
    return channel;
  }
  Bo_ns::TUndoManager* Undo() { return s.Project()->GetUndoManager(); }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// The first signal of an object's range of the provider type (any type with 0xFF).
IAudioID* FaderChTestSignal(Bo_ns::IBlockObject* object, std::uint8_t type = 0xFF) {
  auto* signals = dynamic_cast<ISignalProvidingObject*>(object);
  // The loop condition tests signals too, so a null object, or one that provides no signals, runs
  // no round and ends in the null result. Ranges that are null or of another type are passed over.
  for (std::uint32_t i = 0; signals && i < signals->GetAudioIDProviderCount(); ++i) {
    IAudioIDProvider* range = signals->GetAudioIDProvider(i);
    if (range && (type == 0xFF || range->GetProviderType() == type)) return range->GetAudioID(0);
  }
  return nullptr;
}

// A microphone input as the candidate of an acceptance check, without a unit of its own (the
// status bits take the sample's microphone box).
class TFaderChTestMicID : public TAudioID {
 public:
  // The ID gets a value so that it does not look like an empty reference. The two overrides below
  // then answer yes by themselves, so the acceptance check meets an assigned microphone input
  // although no unit stands behind it.
  TFaderChTestMicID() { SetValue(0x01000010u); }
  bool IsIOType5Or17Input() override { return true; }
  bool IsAssigned() override { return true; }
};

// True only when the property reports a change. A null signal gives false before it is
// dereferenced, so an ASSERT_TRUE around this call also catches a signal the device did not
// provide.
bool FaderChTestAssign(TFaderCh* channel, const wchar_t* name, IAudioID* id) {
  return id && channel->SetPropertyObject(name, id->AsClass()) == Bo_ns::PROP_SET_CHANGED;
}

// Gives 0 for a null channel or one without a provider. The snapshot-channel map holds the same 0
// in a place that no channel uses.
std::uint32_t FaderChTestItemID(TFaderCh* channel) {
  Bo_ns::IItemIDProvider* provider = channel ? channel->GetItemIDProvider() : nullptr;
  return provider ? provider->GetID() : 0;
}

// Takes a mask such as FADERCH_OPT_STEREO, not a bit position.
bool FaderChTestFlag(TFaderCh* channel, std::uint8_t bit) { return (channel->GetOptions() & bit) != 0; }

}  // namespace

// Whichever of the two switches comes first wins, and the second one is then without effect. The
// two cases run the same steps in opposite order to show that neither switch has priority over the
// other.
TEST(FaderChBehaviour, MultiChannelAndAlternativeSourceExcludeEachOther) {
  struct Case {
    const char* what;
    const wchar_t* first;
    const wchar_t* second;
    bool multiChannel;
    bool altSource;
    std::uint32_t sources;
  };
  const Case cases[] = {
      {"multichannel, then the alternative source", L"MultiChannel", L"HasAltSource", true, false, 6},
      {"the alternative source, then multichannel", L"HasAltSource", L"MultiChannel", false, true, 0},
  };
  for (const Case& c : cases) {
    FaderChBehaviourScope b;
    ASSERT_NE(b.audio, nullptr);
    TFaderCh* channel = b.NewChannel(L"Host");
    ASSERT_EQ(channel->SetPropertyUInt8(c.first, 1), Bo_ns::PROP_SET_CHANGED) << c.what;
    // The result of the second switch is left unchecked on purpose of the table: what counts is
    // the state afterwards. With multichannel first that is its flag and 6 sources, with the
    // alternative source first it is the other flag and 0 sources.
    channel->SetPropertyUInt8(c.second, 1);
    EXPECT_EQ(FaderChTestFlag(channel, FADERCH_OPT_MULTICHANNEL), c.multiChannel) << c.what;
    EXPECT_EQ(FaderChTestFlag(channel, FADERCH_OPT_HASALTSOURCE), c.altSource) << c.what;
    EXPECT_EQ(channel->MCSources().Size(), c.sources) << c.what;
  }
}

TEST(FaderChBehaviour, MultiChannelGivesSixSurroundSourcesWithTheirPropertiesAndTakesThemAgain) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  TFaderCh* channel = b.NewChannel(L"Film");
  ASSERT_EQ(channel->SetPropertyUInt8(L"MultiChannel", 1), Bo_ns::PROP_SET_CHANGED);
  const wchar_t* names[] = {L"Left", L"Right", L"Center", L"LFE", L"Left Surround", L"Right Surround"};
  ASSERT_EQ(channel->MCSources().Size(), 6u);
  for (std::uint32_t i = 0; i < 6; ++i) {
    // Position, label and sub-channel belong together: source i prefers sub-channel i, so "LFE" at
    // index 3 takes sub-channel 3. Reordering the names would change which signal of a surround
    // source ends up under which label.
    EXPECT_EQ(channel->MCSources().At(i)->GetIDLabel(), names[i]);
    EXPECT_EQ(channel->MCSources().At(i)->GetPreferredSubChannel(), i);
    // The property names are built from the index, MCSOURCE_0 to MCSOURCE_5, and exist only while
    // the list holds a source at that index.
    EXPECT_TRUE(channel->HasProperty((L"MCSOURCE_" + std::to_wstring(i)).c_str(), false)) << i;
  }
  EXPECT_EQ(channel->CountProperties(L"MC_SOURCES"), 6u);
  // Switching off has to empty the list, the property count and the property names together. A
  // name left behind would offer a source that the list no longer holds.
  ASSERT_EQ(channel->SetPropertyUInt8(L"MultiChannel", 0), Bo_ns::PROP_SET_CHANGED);
  EXPECT_EQ(channel->MCSources().Size(), 0u);
  EXPECT_EQ(channel->CountProperties(L"MC_SOURCES"), 0u);
  EXPECT_FALSE(channel->HasProperty(L"MCSOURCE_0", false));
}

TEST(FaderChBehaviour, AFirstStereoSourceNamesTheChannelAndAMasterSourceClearsStereo) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  auto* bus = dynamic_cast<TSumBus*>(b.audio->GetPgmBuses()->InsertNew(-1));
  ASSERT_NE(bus, nullptr);
  bus->SetMixerNumber(0);
  ASSERT_TRUE(bus->SetLabel(L"Main"));
  // The format is set before UpdateAudioProvider, and the signal is fetched after both, so that it
  // already reports stereo. The assertion on GetFormat makes sure the channel is really given a
  // stereo signal before its own stereo flag is judged.
  bus->SetBusFormat(AUDIOFMT_STEREO);
  bus->UpdateAudioProvider();
  IAudioID* stereo = FaderChTestSignal(bus);
  ASSERT_NE(stereo, nullptr);
  ASSERT_EQ(stereo->GetFormat(), AUDIOFMT_STEREO);
  const std::wstring name = stereo->GetName(0, 0, 0, 0);
  ASSERT_FALSE(name.empty());

  // The empty label is the precondition for the naming: a channel that already has a label keeps
  // it when a source arrives, as the second half of this test shows.
  TFaderCh* channel = b.NewChannel(L"");
  ASSERT_TRUE(FaderChTestAssign(channel, L"Source", stereo));
  // The label takes the name as far as its length limit allows.
  const std::wstring label = channel->GetLabel()->GetText();
  EXPECT_FALSE(label.empty());
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // lets a shortened name pass, and it needs the check for an empty label before it, because an
  // empty text is a prefix of any name.
  EXPECT_EQ(name.rfind(label, 0), 0u) << Platform::ToUtf8(label);
  EXPECT_TRUE(FaderChTestFlag(channel, FADERCH_OPT_STEREO));
  EXPECT_EQ(channel->Source().GetSubChannel(), 0u);
  EXPECT_EQ(GetFaderChColumnText(0, channel), L"Stereo");

  // A labelled channel keeps its label; the master PGM switches stereo off after the change.
  TFaderCh* master = b.NewChannel(L"Return");
  channel->SetPropertyUInt8(L"Stereo", 1);
  // The audio system itself provides the master signals. Type 11 selects the range that the case
  // tables of this file call the master PGM.
  ASSERT_TRUE(FaderChTestAssign(master, L"Source", FaderChTestSignal(b.audio, 11)));
  EXPECT_EQ(master->GetLabel()->GetText(), L"Return");
  EXPECT_FALSE(FaderChTestFlag(master, FADERCH_OPT_STEREO));
  EXPECT_EQ(master->GetSpecialInfo() & 0x01, 0x01);
}

// Asks AcceptsSource alone, without assigning anything. The answer depends on three things that
// the table varies: which reference of the channel is to be filled, what kind of signal is
// offered, and whether the channel has a clean feed.
TEST(FaderChBehaviour, RefusedSources) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  auto* insert = b.audio->GetSwitchInserts()->InsertNew(-1);
  // The object lives on the stack and the table holds a pointer to it, so it has to outlast the
  // loop below.
  TFaderChTestMicID micInput;
  IAudioID* mic = &micInput;
  TFaderCh* plain = b.NewChannel(L"Plain");
  TFaderCh* fed = b.NewChannel(L"Fed");
  // The clean feed has to be on before the table is run, since the four cases of this channel
  // differ from a plain channel just by it.
  ASSERT_TRUE(fed->SetCleanFeed(true, true));
  // The channel tells its references apart by the object passed in. The same master PGM is
  // accepted for the Source reference of the plain channel and refused for its MicSource
  // reference, so the channel's own references must be passed here, not copies of them.
  IAudioID* micRef = dynamic_cast<IAudioID*>(plain->GetPropertyObject(L"MicSource"));
  IAudioID* sourceRef = &plain->Source();
  // An ID without a value stands for clearing a source, and that is accepted.
  TAudioID empty;
  struct Case {
    const char* what;
    TFaderCh* channel;
    IAudioID* reference;
    IAudioID* source;
    bool accepted;
  };
  // The clean feed does not shut out every internal signal: master PGM, master AUX and MIDI are
  // refused under it, while a VCA fader passes. The first case offers the same master PGM to the
  // channel without a clean feed, to show that the refusal comes from the feed and not from the
  // signal.
  const Case cases[] = {
      {"master PGM without clean feed", plain, sourceRef, FaderChTestSignal(b.audio, 11), true},
      {"MIDI under clean feed", fed, &fed->Source(), FaderChTestSignal(b.audio, 10), false},
      {"master PGM under clean feed", fed, &fed->Source(), FaderChTestSignal(b.audio, 11), false},
      {"master AUX under clean feed", fed, &fed->Source(), FaderChTestSignal(b.audio, 12), false},
      {"VCA fader under clean feed", fed, &fed->Source(), FaderChTestSignal(b.audio, 19), true},
      {"a switch insert", plain, sourceRef, FaderChTestSignal(insert, 18), false},
      {"a microphone as mic source", plain, micRef, mic, true},
      {"a master PGM as mic source", plain, micRef, FaderChTestSignal(b.audio, 11), false},
      {"nothing as mic source", plain, micRef, &empty, true},
      {"a microphone as source", plain, sourceRef, mic, true},
  };
  for (const Case& c : cases) {
    // Without this, a signal missing from the sample device could pass for a refusal by rule.
    ASSERT_NE(c.source, nullptr) << c.what;
    EXPECT_EQ(c.channel->AcceptsSource(c.reference, c.source, nullptr), c.accepted) << c.what;
  }
}

// A source the channel's store refuses leaves an unlabelled channel as it was: no label taken
// from the signal's name, no format, no source and no undo step.
TEST(FaderChBehaviour, ARefusedFirstSourceNamesNothing) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  IIOUnit* unit = b.device->GetIOUnit(10);
  ASSERT_NE(unit, nullptr);
  IAudioID* output = nullptr;
  Bo_ns::IBOBaseVector* channels = unit->GetChannels();
  // Looks at the first signal of each unit channel and stops at the first output that has a value.
  // The value matters because an ID of 0 would not serve as an assigned source.
  for (std::uint32_t i = 0; channels && i < channels->Size() && !output; ++i)
    if (IAudioID* id = FaderChTestSignal(channels->GetByIndex(i)))
      if (id->IsOutput() && id->GetValue() != 0) output = id;
  auto* insert = b.audio->GetSwitchInserts()->InsertNew(-1);
  struct Case {
    const char* what;
    IAudioID* source;
  };
  const Case cases[] = {
      {"a unit's output", output},
      {"a switch insert", FaderChTestSignal(insert, 18)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.source, nullptr);
    // The source must be a real, assigned one, so that the refusal is due to its kind and not to
    // its being empty.
    ASSERT_TRUE(c.source->IsAssigned());
    TFaderCh* channel = b.NewChannel(L"");
    ASSERT_NE(channel, nullptr);
    // The stereo setting and the number of undo steps are noted before the attempt, so the checks
    // compare with the channel's own earlier state and do not rely on a default.
    const std::uint8_t stereo = channel->GetPropertyUInt8(L"Stereo");
    const std::size_t steps = b.Undo()->GetStepCount();
    // BeginEdit and EndEdit bracket the attempt as a user's edit would. Anything recorded in
    // between would turn into a step, so an unchanged count shows that the channel did not record
    // a label or format first and then fail on the source.
    b.Undo()->BeginEdit();
    // Compared with "changed" instead of one particular refusal, because the test does not care
    // which of the other results is returned.
    EXPECT_NE(channel->SetPropertyObject(L"Source", c.source->AsClass()), Bo_ns::PROP_SET_CHANGED);
    b.Undo()->EndEdit(L"Source");
    EXPECT_EQ(channel->GetLabel()->GetText(), L"");
    EXPECT_EQ(channel->GetPropertyUInt8(L"Stereo"), stereo);
    EXPECT_TRUE(channel->Source().IsEmpty());
    EXPECT_EQ(b.Undo()->GetStepCount(), steps) << "a refused source leaves no step";
  }
}

TEST(FaderChBehaviour, NoCleanFeedWithoutMixerAndUpToTheLimitWithOne) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  TFaderCh* alone = b.NewChannel(L"Alone", VMIXER_NONE);
  // Without a mixer both ways of switching on fail, the property as well as the method, and the
  // count below shows that no bus is left behind by the attempts.
  EXPECT_EQ(alone->SetPropertyUInt8(L"CleanFeed", 1), Bo_ns::PROP_SET_UNCHANGED);
  EXPECT_FALSE(alone->SetCleanFeed(true, true));
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), 0u);

  const std::int32_t limit = b.device->GetConst(L"RESOURCE.MAX_CLEANFEEDS");
  ASSERT_GT(limit, 0);
  std::vector<TFaderCh*> channels;
  // One channel more than the limit is made, so that channels[limit] is the one for which no clean
  // feed remains.
  for (std::int32_t i = 0; i <= limit; ++i) channels.push_back(b.NewChannel(L"Guest"));
  for (std::int32_t i = 0; i < limit; ++i) {
    ASSERT_TRUE(channels[i]->SetCleanFeed(true, true)) << i;
    EXPECT_EQ(GetFaderChColumnText(3, channels[i]), L"N-1");
  }
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), static_cast<std::uint32_t>(limit));
  std::uint32_t code = 0;
  // The mixer is asked for one more feed on behalf of the last channel. It answers with the number
  // it allows, here 0, and gives the reason through the code parameter, which is why code is
  // cleared beforehand.
  EXPECT_EQ(b.device->GetVirtualMixer(0)->GetAllowedCleanFeedCount(code, 1, false, channels[limit]), 0u);
  EXPECT_EQ(code, 0x21020028u);
  // Bit 0x10 in the channel's status says the same as the mixer's count of 0: there is no room for
  // a clean feed. The property below then stays unchanged and the column stays empty.
  EXPECT_EQ(channels[limit]->GetSpecialInfo() & 0x10, 0x10);
  EXPECT_EQ(channels[limit]->SetPropertyUInt8(L"CleanFeed", 1), Bo_ns::PROP_SET_UNCHANGED);
  EXPECT_EQ(GetFaderChColumnText(3, channels[limit]), L"");

  // Released, a bus stays free for the next channel; deleted, it goes.
  ASSERT_TRUE(channels[0]->SetCleanFeed(false, false));
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), static_cast<std::uint32_t>(limit));
  EXPECT_EQ(channels[0]->GetCleanFeedBus(), nullptr);
  // The full list does not stop this channel, because it takes over the bus released above. No bus
  // is added, hence the same size again.
  ASSERT_TRUE(channels[limit]->SetCleanFeed(true, true));
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), static_cast<std::uint32_t>(limit));
  // With true as the second argument the bus is removed on release, which brings the list to limit
  // - 1. A repeated call finds no feed to switch off and returns false.
  ASSERT_TRUE(channels[1]->SetCleanFeed(false, true));
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), static_cast<std::uint32_t>(limit - 1));
  EXPECT_FALSE(channels[1]->SetCleanFeed(false, true)) << "already off";
  // Switched off through the property, the bus is deleted once.
  ASSERT_EQ(channels[2]->SetPropertyUInt8(L"CleanFeed", 0), Bo_ns::PROP_SET_CHANGED);
  // Counting exactly two fewer than the limit would reveal a second deletion, which would take
  // another channel's bus out of the list.
  EXPECT_EQ(b.audio->GetCleanFeeds()->Size(), static_cast<std::uint32_t>(limit - 2));
}

TEST(FaderChBehaviour, ACopyGetsACleanFeedOnlyWhenTheMixerAllowsOneMore) {
  // otherFeeds is the number of further channels with a clean feed, and -1 stands for filling the
  // device.
  struct Case {
    const char* what;
    int otherFeeds;
    bool copied;
  };
  for (const Case& c : {Case{"room for one more", 0, true}, Case{"the device is full", -1, false}}) {
    FaderChBehaviourScope b;
    ASSERT_NE(b.audio, nullptr);
    const std::int32_t limit = b.device->GetConst(L"RESOURCE.MAX_CLEANFEEDS");
    TFaderCh* from = b.NewChannel(L"Presenter");
    ASSERT_TRUE(from->SetCleanFeed(true, true));
    from->SetPropertyUInt8(L"AutoOff", 1);
    // The source channel already uses one feed, so limit - 1 others make the device full. With a
    // limit of 8, for example, 7 others would be added.
    const int others = c.otherFeeds < 0 ? limit - 1 : c.otherFeeds;
    for (int i = 0; i < others; ++i) ASSERT_TRUE(b.NewChannel(L"Other")->SetCleanFeed(true, true));
    TFaderCh* to = b.NewChannel(L"Copy");
    // AssignFrom succeeds in both cases. The label and the AutoOff option are copied even where
    // the device is full, and just the clean feed is left out.
    ASSERT_TRUE(to->AssignFrom(from));
    EXPECT_EQ(to->GetLabel()->GetText(), L"Presenter") << c.what;
    EXPECT_TRUE(FaderChTestFlag(to, FADERCH_OPT_AUTOOFF)) << c.what;
    EXPECT_EQ(FaderChTestFlag(to, FADERCH_OPT_CLEANFEED), c.copied) << c.what;
    EXPECT_EQ(to->GetCleanFeedBus() != nullptr, c.copied) << c.what;
    // A copy must not share the bus of its original. This also holds when the device is full,
    // since the copy then has no bus while the original keeps its own.
    EXPECT_NE(from->GetCleanFeedBus(), to->GetCleanFeedBus()) << c.what;
  }
}

TEST(FaderChBehaviour, EqualMixerNumbersRecordTwiceAndTheMapTakesTheChannel) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  // Adds a second mixer, so that number 1, used below, refers to one that exists.
  ASSERT_NE(b.device->AddVirtualMixer(), nullptr);
  TFaderCh* channel = b.NewChannel(L"Desk", VMIXER_NONE);
  const std::uint32_t id = FaderChTestItemID(channel);
  // Both rounds set the same mixer number. SetMixerNumber returns true in the second round as
  // well, although the number is already 1, and the last step is expected to begin with the record
  // for MixerID.
  for (int round = 0; round < 2; ++round) {
    b.Undo()->BeginEdit();
    EXPECT_TRUE(channel->SetMixerNumber(1));
    b.Undo()->EndEdit(L"Mixer");
    Bo_ns::TUndoStep* step = b.Undo()->GetLastUndoStep();
    ASSERT_NE(step, nullptr) << round;
    ASSERT_FALSE(step->records.empty()) << round;
    EXPECT_EQ(step->records.front()->label.rfind(L"Set", 0), 0u) << round;
    EXPECT_NE(step->records.front()->label.find(L"MixerID"), std::wstring::npos) << round;
  }
  EXPECT_EQ(channel->GetMixerNumber(), 1u);
  TMPObjectVec* maps = b.device->GetSnapshotChannels();
  ASSERT_EQ(maps->Size(), 1u) << "the second assignment adds no entry";
  auto* entry = dynamic_cast<TMixerSnapshotChannel*>(maps->GetByIndex(0));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->GetID(), 1u);
  // The map is indexed by mixer number and holds item IDs: the channel on mixer 1 appears at index
  // 1, and index 0 is still free with the value 0.
  EXPECT_EQ(entry->GetChannelMap()[1], id);
  EXPECT_EQ(entry->GetChannelMap()[0], 0u);
  // Another channel finds the entry used and gets a new one with the next ID.
  TFaderCh* second = b.NewChannel(L"Desk 2", 0);
  ASSERT_EQ(maps->Size(), 2u);
  EXPECT_EQ(maps->GetByIndex(1)->GetID(), 2u);
  EXPECT_EQ(dynamic_cast<TMixerSnapshotChannel*>(maps->GetByIndex(1))->GetChannelMap()[0],
            FaderChTestItemID(second));
  // Deleted, the channel leaves the map.
  b.audio->GetFaderChannels()->DeleteObject(channel);
  // The entry itself is kept and just its place for mixer 1 goes back to 0. That is why the
  // pointer taken earlier is still read here.
  EXPECT_EQ(entry->GetChannelMap()[1], 0u);
}

TEST(FaderChBehaviour, TheLabelRenamesAPotCaptionThatIsEmptyOrBeginsWithPot) {
  struct Case {
    const char* what;
    const wchar_t* caption;
    const wchar_t* after;
  };
  // The new caption is "Pot. " followed by the label. "Pot.Old" begins with the prefix and is
  // replaced as a whole, whereas "Gain" does not and stays.
  const Case cases[] = {
      {"an empty caption", L"", L"Pot. Anchor"},
      {"a caption of the rule", L"Pot.Old", L"Pot. Anchor"},
      {"a caption of the user", L"Gain", L"Gain"},
  };
  for (const Case& c : cases) {
    FaderChBehaviourScope b;
    ASSERT_NE(b.audio, nullptr);
    TFaderCh* channel = b.NewChannel(L"First");
    IPotProviderID* provider = channel->GetPotProviderID(0, 0);
    IEncoder* pot = provider ? provider->GetEncoder() : nullptr;
    ASSERT_NE(pot, nullptr) << c.what;
    // The caption is set directly on the pot before the channel's label changes, because it is the
    // change of the label that applies the rule.
    pot->AsMPObject()->AsEO()->SetLabel(c.caption);
    ASSERT_TRUE(channel->SetLabel(L"Anchor")) << c.what;
    EXPECT_EQ(pot->AsMPObject()->GetLabel()->GetText(), c.after) << c.what;
  }
}

TEST(FaderChBehaviour, ColumnTexts) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  TFaderCh* channel = b.NewChannel(L"Columns");
  channel->SetPropertyUInt8(L"AutoOn", 1);
  ASSERT_TRUE(channel->SetCleanFeed(true, true));
  EXPECT_EQ(GetFaderChColumnText(0, channel), L"");
  EXPECT_EQ(GetFaderChColumnText(3, channel), L"N-1");
  // The fallback text "?" differs from an empty column, so a property without a text would not
  // pass unnoticed.
  EXPECT_EQ(GetFaderChColumnText(39, channel), channel->GetPropertyText(L"AutoOn", nullptr, L"?"));
  EXPECT_FALSE(GetFaderChColumnText(39, channel).empty());
  EXPECT_EQ(GetFaderChColumnText(30, channel),
            channel->GetPropertyText(L"AMXOn", nullptr, L"") + L", " +
                channel->GetPropertyText(L"AMXGroup", nullptr, L""));
  EXPECT_EQ(GetFaderChColumnText(41, channel), L"");
  // The audio system is no fader channel. Column 3, which gave "N-1" for the channel above, yields
  // an empty text for an object of another class.
  EXPECT_EQ(GetFaderChColumnText(3, b.audio), L"");
}

TEST(FaderChBehaviour, StatusBitsOfTheSampleDevice) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  TFaderCh* master = b.NewChannel(L"Master");
  ASSERT_TRUE(FaderChTestAssign(master, L"Source", FaderChTestSignal(b.audio, 11)));
  TFaderCh* vca = b.NewChannel(L"VCA");
  ASSERT_TRUE(FaderChTestAssign(vca, L"Source", FaderChTestSignal(b.audio, 19)));
  TFaderCh* alone = b.NewChannel(L"Alone", VMIXER_NONE);
  TFaderCh* stereo = b.NewChannel(L"OF");
  stereo->SetPropertyUInt8(L"Stereo", 1);
  // mask picks the bits a case is about and bits gives their expected state, so a case can also
  // demand that a neighbouring bit is clear. For the master PGM, mask 0x03 with 0x01 says that bit
  // 0x02 of the VCA fader is not set.
  struct Case {
    const char* what;
    TFaderCh* channel;
    std::uint8_t mask;
    std::uint8_t bits;
  };
  const Case cases[] = {
      {"a master PGM source", master, 0x03, 0x01},
      {"a VCA fader source", vca, 0x03, 0x02},
      {"no microphone input", master, 0x0C, 0x00},
      {"room for a clean feed", master, 0x10, 0x00},
      {"no mixer: no clean-feed or automix bit", alone, 0x30, 0x00},
      {"no on-start signal", master, 0x40, 0x40},
      // The sample's core declares no minimum output-function count.
      {"stereo without a minimum count", stereo, 0x80, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.channel->GetSpecialInfo() & c.mask, c.bits) << c.what;
    EXPECT_EQ(c.channel->GetPropertyUInt8(L"SpecialInfo"), c.channel->GetSpecialInfo()) << c.what;
  }
  // Switched on after the table has run, so that the cases see the mixer with its initial setting.
  // The bit 0x20 then appears in a channel of that mixer without any change to the channel itself.
  b.device->GetVirtualMixer(0)->AsPM()->SetPropertyUInt8(L"AutoMixOn", 1);
  EXPECT_EQ(master->GetSpecialInfo() & 0x20, 0x20);
}


TEST(FaderChBehaviour, StatusBitsWithMicrophoneInputsOnTwoDevices) {
  FaderChBehaviourScope b;
  ASSERT_NE(b.audio, nullptr);
  TNetDevice* annex = b.s.AddSampleDevice(L"Annex");
  TNetDevice* closed = b.s.AddSampleDevice(L"Closed");
  ASSERT_NE(annex, nullptr);
  ASSERT_NE(closed, nullptr);
  // The third device exchanges no logic with the others.
  IMPObject* noExchange = closed->GetOverrideValues()->InsertNewObject(-1);
  noExchange->AsPM()->SetPropertyText(L"Label", L"RESOURCE.ALLOW_LOGIC_EXCHANGE_CNW");
  noExchange->AsPM()->SetPropertyInt32(L"Value", 0);
  ASSERT_TRUE(b.device->AllowsLogicExchange(false));
  ASSERT_TRUE(annex->AllowsLogicExchange(false));
  ASSERT_FALSE(closed->AllowsLogicExchange(false));
  // The sample's microphone box: unit I/O inputs of the microphone I/O type.
  constexpr std::uint32_t kFaderChTestMicLink8 = 1701;
  auto* mics = dynamic_cast<TIOUnit*>(
      QrbTest::InsertSampleUnit(b.device, kFaderChTestMicLink8, 11, L"Hall mics"));
  ASSERT_NE(mics, nullptr);
  ASSERT_EQ(mics->GetChannels()->Size(), 8u);
  IAudioID* mic = FaderChTestSignal(mics->GetChannels()->GetByIndex(0), AUDIO_PROVIDER_CARD_IO);
  ASSERT_NE(mic, nullptr);
  ASSERT_TRUE(mic->IsIOType5Or17Input());
  EXPECT_EQ(mic->GetDevice(), static_cast<IBaseDevice*>(b.device));
  // A line input of the sample's analogue box is no microphone in this sense.
  auto* stage = dynamic_cast<TIOUnit*>(b.device->GetIOUnit(10));
  ASSERT_NE(stage, nullptr);
  IAudioID* line = nullptr;
  // Takes the first signal that is an input, the reverse of a search for an output. The assertion
  // on IsIOType5Or17Input afterwards makes sure it is the counterexample to the microphone.
  for (std::uint32_t i = 0; !line && i < stage->GetChannels()->Size(); ++i) {
    IAudioID* id = FaderChTestSignal(stage->GetChannels()->GetByIndex(i));
    if (id && !id->IsOutput()) line = id;
  }
  ASSERT_NE(line, nullptr);
  ASSERT_FALSE(line->IsIOType5Or17Input());

  // Does for a channel of a given device what the scope's NewChannel does for the first device,
  // since the cases put channels on three devices.
  auto channelOf = [](TNetDevice* device, const wchar_t* label) {
    auto* channel = dynamic_cast<TFaderCh*>(device->GetAudio()->GetFaderChannels()->InsertNew(-1));
    if (channel) {
      channel->SetMixerNumber(0);
      channel->SetLabel(label);
    }
    return channel;
  };
  struct Case {
    const char* what;
    TNetDevice* device;
    const wchar_t* property;
    IAudioID* source;
    std::uint8_t bits;
  };
  // Bit 0x08 reports a microphone input, whether it is the Source or the MicSource. Bit 0x04 is
  // added when the input belongs to another device and logic is not exchanged, giving 0x08 + 0x04
  // = 0x0C for the third device.
  const Case cases[] = {
      {"a microphone of the device as mic source", b.device, L"MicSource", mic, 0x08},
      {"a microphone of the device as source", b.device, L"Source", mic, 0x08},
      {"a line input as source", b.device, L"Source", line, 0x00},
      {"another device's microphone, both exchanging logic", annex, L"MicSource", mic, 0x08},
      {"another device's microphone, no logic exchange", closed, L"MicSource", mic, 0x0C},
      {"another device's microphone as source, no logic exchange", closed, L"Source", mic, 0x0C},
  };
  for (const Case& c : cases) {
    // A fresh channel for every case keeps the source of an earlier case from adding its bits.
    TFaderCh* channel = channelOf(c.device, L"Ch");
    ASSERT_NE(channel, nullptr) << c.what;
    EXPECT_EQ(channel->GetSpecialInfo() & 0x0C, 0x00) << c.what;
    auto* reference = dynamic_cast<IAudioID*>(channel->GetPropertyObject(c.property));
    ASSERT_NE(reference, nullptr) << c.what;
    // The source is put into the channel's own reference directly instead of through
    // SetPropertyObject, so the status has to follow from what the references hold at the time it
    // is asked for.
    ASSERT_TRUE(reference->AssignFrom(c.source)) << c.what;
    EXPECT_EQ(channel->GetSpecialInfo() & 0x0C, c.bits) << c.what;
    EXPECT_EQ(channel->GetPropertyUInt8(L"SpecialInfo"), channel->GetSpecialInfo()) << c.what;
  }
}
