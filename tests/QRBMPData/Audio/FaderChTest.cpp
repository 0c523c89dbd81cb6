// Fader channels of a real device's audio system: a new channel's state, the bit fields behind
// its properties, its logic and pot blocks, and its block in every format and without children,
// also where audio IDs are not registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPTypeDefFunctions.h"
#include "support/BlockFormats.h"
#include "support/RecordingFilter.h"
#include "support/SampleNetDevice.h"

using namespace Bo_ns;
using namespace Mpd_ns;
using QrbTest::OpKind;

namespace {

// Holds a sample project with one device. NewChannel appends a channel and sets nothing on it, so
// a test sees the state the channel itself starts with, VMIXER_NONE included. s has to come before
// the two pointers, which are obtained through it while the scope is constructed.
struct FaderChScope {
  FaderChScope()
      : device(s.AddSampleDevice(L"Hall")),
        audio(device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr) {}
  TFaderCh* NewChannel() {
    auto* channels = audio->GetFaderChannels();
    return dynamic_cast<TFaderCh*>(channels->InsertNew(-1));
  }
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device;
  TAudio* audio;
};

// The names of the fields inside the channel's "Values" group and of the child blocks after it;
// groups, the names of the channel's groups in their order.
std::vector<std::wstring> ValueFieldNames(TFaderCh* channel, std::uint32_t flags,
                                          std::vector<std::wstring>* children = nullptr,
                                          std::vector<std::wstring>* groups = nullptr) {
  // The filter records the operations of a write instead of producing a stream, so the structure
  // of the block can be compared without reference to a format. children and groups are optional
  // and are skipped when null.
  QrbTest::RecordingFilter filter(BF_DIR_WRITE, flags);
  filter.Write(L"CH", channel);
  std::vector<std::wstring> names;
  std::wstring group;
  for (const QrbTest::RecordedOp& op : filter.Ops()) {
    // End markers sit at the same depths as the entries and would otherwise be taken for fields or
    // children.
    if (op.kind == OpKind::EndBO || op.kind == OpKind::EndSubBlock ||
        op.kind == OpKind::ExpectListEnd)
      continue;
    // Depth 1 is the channel's own block, depth 2 its groups ("Values", then the class's).
    if (op.depth == 1 && op.kind == OpKind::BeginBO && children) children->push_back(op.name);
    // Remembers the group that was opened last. A field at depth 2 counts only while that group is
    // "Values", which keeps the fields of the later class group out of the result.
    if (op.depth == 1 && op.kind == OpKind::BeginSubBlock) {
      group = op.name;
      if (groups) groups->push_back(op.name);
    }
    if (op.depth == 2 && Platform::CompareNoCase(group, L"Values") == 0) names.push_back(op.name);
  }
  return names;
}

// Writes the channel's block to memory in the given format. An empty vector stands for a failed
// write, so callers can check for emptiness before reading back.
std::vector<std::uint8_t> WriteChannel(QrbTest::BlockFormat format, TFaderCh* channel,
                                       std::uint32_t flags) {
  Platform::MemoryStream stream;
  if (QrbTest::MakeBlockFilter(format, &stream, flags | BF_MODE_NO_FILE_HEADER)
          ->Write(L"CH", channel) >= BF_FIRST_ERROR)
    return {};
  return stream.Bytes();
}

// Reads a block into an existing channel. The stream has no file header, as WriteChannel leaves it
// out, and flags should be those of the write, since they decide whether child blocks are expected
// after the fields.
bool ReadChannel(QrbTest::BlockFormat format, const std::vector<std::uint8_t>& bytes,
                 TFaderCh* into, std::uint32_t flags) {
  Platform::MemoryStream stream(bytes);
  return QrbTest::MakeBlockFilter(format, &stream, flags | BF_MODE_NO_FILE_HEADER)
             ->Read(L"CH", into) < BF_FIRST_ERROR;
}

// The names in the order in which the channel writes them. The tests compare whole lists, so a
// field that is missing, added or moved makes them fail, not just one with a different name.
const std::vector<std::wstring> kValueFields = {
    L"MixerID",          L"ObjectLabel",     L"BaseLogicProviderID", L"SourceID",
    L"MonitorBusSrcL_ID", L"MonitorBusSrcR_ID", L"LampSourceID",      L"ReadySignalID",
    L"MuteConditionID",  L"MuteLogic",       L"LogicFcts.Value",     L"Options.Value",
    L"Options2.Value",   L"FaderStart",      L"GlobalResourceID",    L"LampSource2ID",
    L"RemoteSrcID",      L"ChannelPotProviderID", L"MicSource",      L"ChannelOnID",
    L"ChannelOffID",     L"VoiceOnID",       L"VoiceOffID",          L"Pool",
    L"DefaultView",      L"PreAmpControl",   L"SnapshotType",        L"RoutingRule",
    L"DefaultAnalogGain", L"CombinedLogic",  L"AltSource",           L"AltLabel",
    L"AMXOptions.Value", L"Color",           L"Icon",                L"Category",
    L"OnStartID",        L"LampSource1_2ID", L"LampSource2_2ID",     L"MuteGroup"};

// Works on its own copy of the names. Putting both sides of a comparison in capitals makes letter
// case irrelevant, while order and number still count.
std::vector<std::wstring> Upper(std::vector<std::wstring> names) {
  for (std::wstring& name : names)
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
  return names;
}

}  // namespace

TEST(FaderCh, ANewChannelBelongsToNoMixerAndHoldsNothingButItsBlocks) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* channel = scope.NewChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->GetMixerNumber(), VMIXER_NONE);
  EXPECT_EQ(channel->GetOptions(), 0u);
  EXPECT_EQ(channel->GetAMXOptions(), 0u);
  EXPECT_EQ(channel->GetSourceAudioID(), 0u);
  EXPECT_EQ(channel->PreAmpControl().GetValue(), 0u);
  EXPECT_EQ(channel->MCSources().Size(), 0u);
  EXPECT_EQ(channel->CountProperties(L"MC_SOURCES"), 0u);
  // Counts the fixed properties apart from the multichannel sources, whose own count is 0 as long
  // as the channel has none.
  EXPECT_EQ(channel->CountProperties(L"__FIXED_PROP__"), 68u);
  EXPECT_EQ(channel->GetTypeName(), L"CH");
  EXPECT_TRUE(channel->IsLogicRelated());
  // The first channel of the device takes item ID 1, the next one 2.
  ASSERT_NE(channel->GetItemIDProvider(), nullptr);
  EXPECT_EQ(channel->GetItemIDProvider()->GetID(), 1u);
  TFaderCh* second = scope.NewChannel();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetItemIDProvider()->GetID(), 2u);

  // Four logic signals at consecutive addresses over one block, and one pot.
  EXPECT_EQ(channel->GetLogicProviderCount(1), 1u);
  EXPECT_EQ(channel->GetLogicProviderCount(0), 4u);
  ILogicProviderID* base = channel->GetLogicProvider(0, 1);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->GetLength(), 4);
  // The type does not follow the order of the signals: kind 1 has type 5 and kind 2 has type 4.
  // The offset does follow it, so the signals lie at 0, 1, 2 and 3 within the block of length 4.
  const std::uint8_t types[] = {3, 5, 4, 23};
  for (std::uint32_t kind = 0; kind < 4; ++kind) {
    SCOPED_TRACE(kind);
    ILogicProviderID* signal = channel->GetLogicProvider(kind, 0);
    ASSERT_NE(signal, nullptr);
    EXPECT_EQ(signal->GetType(), types[kind]);
    EXPECT_EQ(signal->GetOffset(), kind);
    // The shared base reference is what ties the four signals to one block: moving the block moves
    // them together.
    EXPECT_EQ(signal->GetBaseRef(), base->GetBaseRef());
  }
  // Kind 4 is the first one past the end, and it gives null. The pot is checked in the same way
  // with index 1.
  EXPECT_EQ(channel->GetLogicProvider(4, 0), nullptr);
  EXPECT_NE(channel->GetPotProviderID(0, 0), nullptr);
  EXPECT_EQ(channel->GetPotProviderID(1, 0), nullptr);
  EXPECT_EQ(channel->GetPotProviderCount(0), 1u);
}

TEST(FaderCh, PropertiesKeepTheirBitsAndShowTheirTexts) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* channel = scope.NewChannel();
  ASSERT_NE(channel, nullptr);
  // Two other switches are turned on beforehand, so that the cases can show that setting one
  // property leaves the bits of the others alone.
  ASSERT_EQ(channel->SetPropertyUInt8(L"AutoOn", 1), PROP_SET_CHANGED);
  ASSERT_EQ(channel->SetPropertyUInt8(L"Pagebreak", 1), PROP_SET_CHANGED);

  struct Case {
    const wchar_t* name;
    std::int32_t value;
    std::uint32_t options;     // the Options byte afterwards
    std::uint32_t amxOptions;  // the AMXOptions word afterwards
    const wchar_t* text;
  };
  // The weight counts half decibels and sits in the low byte as a signed number: -30 becomes 256 -
  // 30 = 226 = 0xE2 and reads as -15.0 dB, and 30 becomes 0x1E. AMXOn then adds 0x10000000 above
  // it, and HasAltSource adds 0x80 to the options, 0x13 + 0x80 = 0x93. FaderStart changes neither
  // word; its value 3 has a text of its own, while 9 is shown as a plain number.
  const Case cases[] = {
      {L"Stereo", 1, 0x13, 0, nullptr},
      {L"AMXWeight", -30, 0x13, 0xE2, L"-15.0 dB"},
      {L"AMXWeight", 30, 0x13, 0x1E, L"15.0 dB"},
      {L"AMXOn", 1, 0x13, 0x1000001E, nullptr},
      {L"FaderStart", 3, 0x13, 0x1000001E, L"-40 dB"},
      {L"FaderStart", 9, 0x13, 0x1000001E, L"9"},
      {L"HasAltSource", 1, 0x93, 0x1000001E, nullptr},
  };
  // The cases build on one another with the same channel, so their order matters: the expected
  // words include what earlier cases have set, and each assignment has to differ from the present
  // value to count as a change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(c.value);
    EXPECT_EQ(channel->SetPropertyInt32(c.name, c.value), PROP_SET_CHANGED);
    EXPECT_EQ(channel->GetOptions(), c.options);
    EXPECT_EQ(channel->GetAMXOptions(), c.amxOptions);
    if (c.text) {
      EXPECT_EQ(channel->GetPropertyText(c.name, nullptr, L"?"), c.text);
    }
  }
  // AMXOn has been switched on since the weight was set, so this shows that the higher bit does
  // not leak into the number that is read back.
  EXPECT_EQ(channel->GetPropertyInt32(L"AMXWeight"), 30);
}

TEST(FaderCh, MicControlAndPreAmpControlAreOneLogicIDWrittenOnce) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* channel = scope.NewChannel();
  ASSERT_NE(channel, nullptr);
  auto* mic = dynamic_cast<ILogicID*>(channel->GetPropertyObject(L"MicControl"));
  auto* preAmp = dynamic_cast<ILogicID*>(channel->GetPropertyObject(L"PreAmpControl"));
  ASSERT_NE(mic, nullptr);
  // Both names lead to the same object, not to two that are kept equal. An address set through one
  // name is therefore seen through the other, as the next lines check.
  EXPECT_EQ(mic, preAmp);
  ASSERT_TRUE(mic->SetAddress(0x123));
  EXPECT_EQ(channel->PreAmpControl().GetAddress(), 0x123);

  const std::vector<std::wstring> names = Upper(ValueFieldNames(channel, 0));
  // With one object behind two properties the block must contain it once, under the name
  // PreAmpControl. Writing it under both names would add a field and shift those after it.
  EXPECT_EQ(std::count(names.begin(), names.end(), L"PREAMPCONTROL"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), L"MICCONTROL"), 0);
}

TEST(FaderCh, TheBlockHoldsTheFortyFieldsThenTheSourcesUnlessChildrenAreSkipped) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* channel = scope.NewChannel();
  ASSERT_NE(channel, nullptr);
  std::vector<std::wstring> children;
  EXPECT_EQ(Upper(ValueFieldNames(channel, 0, &children)), Upper(kValueFields));
  // The multichannel sources are a child block, which follows the fields. This is what
  // BF_MODE_SKIP_NAMED_CHILDREN leaves out, while the forty fields remain the same.
  EXPECT_EQ(Upper(children), Upper({L"&MCSources"}));
  children.clear();
  EXPECT_EQ(Upper(ValueFieldNames(channel, BF_MODE_SKIP_NAMED_CHILDREN, &children)),
            Upper(kValueFields));
  EXPECT_TRUE(children.empty());

  // The values chosen here are spread over the block, from the label near its start to the colour
  // near its end, so that a field read at the wrong place shows up in at least one of them.
  ASSERT_TRUE(channel->SetLabel(L"Mic 1"));
  ASSERT_EQ(channel->SetPropertyUInt8(L"Stereo", 1), PROP_SET_CHANGED);
  ASSERT_EQ(channel->SetPropertyInt32(L"AMXWeight", -30), PROP_SET_CHANGED);
  ASSERT_EQ(channel->SetPropertyUInt8(L"FaderStart", 3), PROP_SET_CHANGED);
  ASSERT_EQ(channel->SetPropertyInt32(L"DefaultAnalogGain", -12), PROP_SET_CHANGED);
  ASSERT_TRUE(channel->PreAmpControl().SetAddress(0x42));
  channel->MCSources().Resize(2, nullptr);
  // Only the second source gets a value. Finding it at index 1 after reading shows that the unset
  // source before it was written as well and kept its place.
  channel->MCSources().At(1)->SetValue(0x0100002A);
  auto* color = dynamic_cast<TMPObject*>(channel->GetPropertyObject(L"Color"));
  ASSERT_NE(color, nullptr);
  ASSERT_EQ(color->SetPropertyUInt8(L"__color_data", 0x85), PROP_SET_CHANGED);
  const std::wstring icon = channel->GetPropertyText(L"Icon", nullptr, L"?");

  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    for (std::uint32_t flags : {0u, BF_MODE_SKIP_NAMED_CHILDREN}) {
      SCOPED_TRACE(flags);
      const std::vector<std::uint8_t> bytes = WriteChannel(format, channel, flags);
      ASSERT_FALSE(bytes.empty());
      TFaderCh* back = scope.NewChannel();
      ASSERT_NE(back, nullptr);
      // The target starts with one source of its own, which tells the two modes apart: with
      // children the list is replaced by the two that were written, without them this one source
      // and its value must survive.
      back->MCSources().Resize(1, nullptr);
      back->MCSources().At(0)->SetValue(0x01000007);
      ASSERT_TRUE(ReadChannel(format, bytes, back, flags));
      EXPECT_EQ(back->GetLabel()->GetText(), L"Mic 1");
      EXPECT_EQ(back->GetOptions(), FADERCH_OPT_STEREO);
      EXPECT_EQ(back->GetAMXOptions(), 0xE2u);
      EXPECT_EQ(back->GetPropertyText(L"FaderStart", nullptr, L"?"), L"-40 dB");
      EXPECT_EQ(back->GetPropertyInt32(L"DefaultAnalogGain"), -12);
      EXPECT_EQ(back->PreAmpControl().GetAddress(), 0x42);
      // The colour byte comes back and the fields after it stay in place.
      auto* backColor = dynamic_cast<TMPObject*>(back->GetPropertyObject(L"Color"));
      ASSERT_NE(backColor, nullptr);
      EXPECT_EQ(backColor->GetPropertyUInt8(L"__color_data"), 0x85);
      EXPECT_EQ(back->GetPropertyText(L"Icon", nullptr, L"?"), icon);
      // "Stereo" on: the source's own sub-channel is kept from the first.
      EXPECT_EQ(back->Source().GetPreferredSubChannel(), 0u);
      if (flags & BF_MODE_SKIP_NAMED_CHILDREN) {
        // Skipped children leave the list as it was.
        ASSERT_EQ(back->MCSources().Size(), 1u);
        EXPECT_EQ(back->MCSources().At(0)->GetValue(), 0x01000007u);
      } else {
        ASSERT_EQ(back->MCSources().Size(), 2u);
        EXPECT_EQ(back->MCSources().At(1)->GetValue(), 0x0100002Au);
        EXPECT_EQ(back->CountProperties(L"MC_SOURCES"), 2u);
      }
      // Removes the channel of this round, so that the device does not gather one more for every
      // combination of format and flag.
      scope.audio->GetFaderChannels()->DeleteObject(back);
    }
  }

  // A mono channel read back lets its source choose any sub-channel.
  ASSERT_EQ(channel->SetPropertyUInt8(L"Stereo", 0), PROP_SET_CHANGED);
  const std::vector<std::uint8_t> bytes = WriteChannel(QrbTest::BlockFormat::Binary32, channel, 0);
  TFaderCh* mono = scope.NewChannel();
  ASSERT_TRUE(ReadChannel(QrbTest::BlockFormat::Binary32, bytes, mono, 0));
  // The preferred sub-channel is derived from the stereo option while reading: 0 for a stereo
  // channel, 0xFF for a mono one, which stands for no fixed choice.
  EXPECT_EQ(mono->Source().GetPreferredSubChannel(), 0xFFu);
}

TEST(FaderCh, SearchTextAndOnStartSwitch) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* channel = scope.NewChannel();
  ASSERT_NE(channel, nullptr);
  TObjectsList list;
  ASSERT_TRUE(channel->GetSearchProperties(list));
  ASSERT_EQ(list.Count(), 1u);
  const std::wstring text = list.GetItem(0).GetCaption();
  // A search from position 0 that must return 0 tests for the beginning of the text. Spelling,
  // capitals and spacing are compared exactly as they stand, so changes to the list of names have
  // to be repeated here.
  EXPECT_EQ(text.rfind(L"MixerID, Label, AltLabel, DefaultVIew, Pool,", 0), 0u);
  EXPECT_NE(text.find(L"AutoOffAir,AutoPFL"), std::wstring::npos);
  EXPECT_NE(text.find(L"MicControl,Source, AltSource"), std::wstring::npos);
  // The last 20 characters are the length of "PreAmpControl, Color": 13 for the first name, 2 for
  // the separator and 5 for the second.
  EXPECT_EQ(text.substr(text.size() - 20), L"PreAmpControl, Color");

  // Without a value "OnStart" may be switched; switched on it takes the default signal.
  EXPECT_FALSE(channel->GetPropertyBool(L"OnStartChecked"));
  EXPECT_TRUE(channel->GetPropertyBool(L"OnStartCheckable"));
  auto* onStart = dynamic_cast<ILogicID*>(channel->GetPropertyObject(L"OnStart"));
  ASSERT_NE(onStart, nullptr);
  ASSERT_TRUE(onStart->SetAddress(0x77));
  EXPECT_TRUE(channel->GetPropertyBool(L"OnStartChecked"));
  // Once there is a value, the switch is available only while that value equals the default
  // signal. The two sides are compared with each other, so the check does not depend on what the
  // default of the sample is.
  EXPECT_EQ(channel->GetPropertyBool(L"OnStartCheckable"),
            channel->DefaultOnStart().GetValue() == onStart->GetValue());
}

namespace {

// Audio IDs taken out of the class broker for a scope, as a program without them has it; the
// registration comes back as the model's own registers it.
struct FaderChWithoutAudioIDs {
  // Remembers whether the class was really taken out. The destructor registers it again only in
  // that case, so a class that was not registered before is not added by the scope.
  FaderChWithoutAudioIDs() { removed = GetQRBClassBroker()->Unregister(&CLSID_TAudioID); }
  ~FaderChWithoutAudioIDs() {
    if (removed)
      GetQRBClassBroker()->Register(&CLSID_TAudioID, &CreateAudioID, "Mpd_ns::TAudioID",
                                    &InitAudioIDTypeDef);
  }
  bool removed = false;
};

}  // namespace

TEST(FaderCh, TheFortyFieldsKeepTheirPlacesWithAndWithoutRegisteredAudioIDs) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* bare = nullptr;
  {
    // The inner block ends the scope before the second channel is made, so the registration is
    // back by then. The first channel keeps its missing sources, because they are looked up when
    // it is constructed.
    FaderChWithoutAudioIDs without;
    ASSERT_TRUE(without.removed);
    bare = scope.NewChannel();
  }
  ASSERT_NE(bare, nullptr);
  // The sources made by class ID have no value here.
  EXPECT_EQ(bare->GetPropertyObject(L"MicSource"), nullptr);
  EXPECT_EQ(bare->GetPropertyObject(L"AltSource"), nullptr);
  TFaderCh* full = scope.NewChannel();
  ASSERT_NE(full, nullptr);
  ASSERT_NE(full->GetPropertyObject(L"MicSource"), nullptr);
  // A source that does not exist still has its field in the block. If it were left out, the fields
  // after MicSource and AltSource would move and the two kinds of channel could not read each
  // other's blocks.
  EXPECT_EQ(Upper(ValueFieldNames(bare, 0)), Upper(kValueFields));
  EXPECT_EQ(Upper(ValueFieldNames(full, 0)), Upper(kValueFields));

  // Each block reads into the other kind of channel with every later field in place.
  ASSERT_EQ(bare->SetPropertyInt32(L"AMXWeight", -30), PROP_SET_CHANGED);
  ASSERT_EQ(bare->SetPropertyUInt8(L"FaderStart", 3), PROP_SET_CHANGED);
  ASSERT_EQ(full->SetPropertyInt32(L"AMXWeight", 30), PROP_SET_CHANGED);
  ASSERT_EQ(full->SetPropertyUInt8(L"FaderStart", 3), PROP_SET_CHANGED);
  auto* alt = dynamic_cast<TAudioID*>(full->GetPropertyObject(L"AltSource"));
  ASSERT_NE(alt, nullptr);
  // Gives the full channel a source with a value, so that the bare channel has to get past a
  // filled field for which it has no object. AMXOptions comes after it in the block and would come
  // out wrong if the reader lost its place.
  alt->SetValue(0x0100002A);
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    // Both blocks are written before anything is read in this round, since the bare channel serves
    // as a target further down.
    const std::vector<std::uint8_t> fromBare = WriteChannel(format, bare, 0);
    const std::vector<std::uint8_t> fromFull = WriteChannel(format, full, 0);
    TFaderCh* intoFull = scope.NewChannel();
    ASSERT_TRUE(ReadChannel(format, fromBare, intoFull, 0));
    EXPECT_EQ(intoFull->GetAMXOptions(), 0xE2u);
    EXPECT_EQ(intoFull->GetPropertyText(L"FaderStart", nullptr, L"?"), L"-40 dB");
    ASSERT_TRUE(ReadChannel(format, fromFull, bare, 0));
    // The full channel's weight of 30 arrives as 30, in place of the 0xE2 that the bare channel
    // held until now.
    EXPECT_EQ(bare->GetAMXOptions(), 30u);
    EXPECT_EQ(bare->GetPropertyText(L"FaderStart", nullptr, L"?"), L"-40 dB");
    // Gives the bare channel its own values back. Without this the next format would start from a
    // weight of 30, and the check for 0xE2 would fail there.
    ASSERT_TRUE(ReadChannel(format, fromBare, bare, 0));
    scope.audio->GetFaderChannels()->DeleteObject(intoFull);
  }
}

// The long label the sample's channel class adds goes in a block of its own after "Values" in
// every format and comes back with the channel's own fields; a stream of a channel without one
// read into a channel that has one empties it; the channel's name is its own either way.
TEST(FaderCh, TheLongLabelOfItsClassIsKeptInEveryFormatBesideItsOwnFields) {
  FaderChScope scope;
  ASSERT_NE(scope.audio, nullptr);
  TFaderCh* bare = scope.NewChannel();
  TFaderCh* labelled = scope.NewChannel();
  ASSERT_TRUE(bare && labelled);
  // The property comes from the class definition of the sample and not from the channel itself, so
  // its presence is confirmed before the test relies on it.
  ASSERT_NE(labelled->GetProperty(L"FaderLabelLong", false), nullptr) << "the sample class adds it";
  ASSERT_TRUE(labelled->SetLabel(L"Mic 1"));
  ASSERT_EQ(labelled->SetPropertyText(L"FaderLabelLong", L"Presenter"), PROP_SET_CHANGED);
  // Setting the long label must leave the channel's own label as it was, since the two are
  // separate texts.
  EXPECT_EQ(labelled->GetLabel()->GetText(), L"Mic 1");
  std::vector<std::wstring> groups;
  // The long label does not appear among the forty fields. It is found in the second group,
  // "ClassValues", and the order of the groups is checked along with their names.
  EXPECT_EQ(Upper(ValueFieldNames(labelled, 0, nullptr, &groups)), Upper(kValueFields));
  EXPECT_EQ(Upper(groups), Upper({L"Values", L"ClassValues"}));
  for (QrbTest::BlockFormat format : QrbTest::kBlockFormats) {
    SCOPED_TRACE(static_cast<int>(format));
    const std::vector<std::uint8_t> withLabel = WriteChannel(format, labelled, 0);
    const std::vector<std::uint8_t> without = WriteChannel(format, bare, 0);
    ASSERT_FALSE(withLabel.empty());
    TFaderCh* back = scope.NewChannel();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(ReadChannel(format, withLabel, back, 0));
    EXPECT_EQ(back->GetPropertyText(L"FaderLabelLong", nullptr, L"?"), L"Presenter");
    EXPECT_EQ(back->GetLabel()->GetText(), L"Mic 1");
    // Children skipped (an undo's record of the channel alone) keep the long label too.
    TFaderCh* alone = scope.NewChannel();
    ASSERT_TRUE(ReadChannel(format, WriteChannel(format, labelled, BF_MODE_SKIP_NAMED_CHILDREN), alone,
                            BF_MODE_SKIP_NAMED_CHILDREN));
    EXPECT_EQ(alone->GetPropertyText(L"FaderLabelLong", nullptr, L"?"), L"Presenter");
    // Read into the same channel that has just received "Presenter", so the empty text shows that
    // the old label was cleared and not merely that none was ever set. The fallback "?" tells an
    // empty label from a missing one.
    ASSERT_TRUE(ReadChannel(format, without, back, 0));
    EXPECT_EQ(back->GetPropertyText(L"FaderLabelLong", nullptr, L"?"), L"");
    scope.audio->GetFaderChannels()->DeleteObject(back);
    scope.audio->GetFaderChannels()->DeleteObject(alone);
  }
}
