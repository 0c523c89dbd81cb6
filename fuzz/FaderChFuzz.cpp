// Feeds arbitrary bytes to the readers of fader channels and the objects they name: the first
// byte picks the block format (binary, 32-bit binary, big binary, XML, JSON), bit 0 of the second
// whether named children are skipped, bits 1-2 what is read: a device's audio system with its
// fader channels, a virtual mixer with its automix groups and combined logics, a list of channel
// setup types, or a device's list of setup-number records. Every channel read has its
// "MC_SOURCES" group bound to the list it now holds, also after the after-read rebuild, and its
// source's preferred sub-channel set from "Stereo"; its status bits, list columns and clean-feed
// bus are asked for; every record has its eight words; each saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Audio/SnapshotType.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Mixer/AutomixGroup.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/CombinedLogic.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace {

// Used for every save and every second read; only the first read of an input may add the flag that
// skips children.
constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

// The owner is declared first because the audio system takes its address: it is built before the
// audio system and destroyed after it.
struct AudioHolder {
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TAudio audio{&owner, 8};
};

// Flattens the system into numbers so that two of them compare with ==. Both list sizes come
// first, then three words for each channel: two channels and one clean feed give 2, 1 and six more
// words. An entry of another class adds no words but still counts in the size.
std::vector<std::uint32_t> Shape(Mpd_ns::TAudio& audio) {
  Bo_ns::IBOBaseVector* channels = audio.GetFaderChannels();
  std::vector<std::uint32_t> shape = {channels->Size(), audio.GetCleanFeeds()->Size()};
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i));
    if (!channel) continue;
    shape.push_back(channel->GetOptions());
    shape.push_back(channel->GetAMXOptions());
    shape.push_back(channel->MCSources().Size());
  }
  return shape;
}

// Declaration order matters here: the list takes the owner's address and the mixer takes the
// list's, so each is built after what it points to and destroyed before it. The ID is set in the
// constructor's body, when all three exist.
struct MixerHolder {
  MixerHolder() { mixer.SetID(0, 0); }
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TMPObjectVec mixers{&Mpd_ns::CLSID_TVirtualMixer, &owner, 12, L"VMixer", 0};
  Mpd_ns::TVirtualMixer mixer{&mixers};
};

// The global data's list of setup types and a device's list of their records.
struct SetupHolder {
  // Declared before the two lists, which both keep to this owner's lifetime.
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TMPObjectVec types{&Mpd_ns::CLSID_TSnapshotType, &owner, 11, L"ChannelSnapshotType", 0x80};
  Mpd_ns::TMPObjectVec records{&Mpd_ns::CLSID_TSnapshotPosition, &owner, 21, L"SnapshotChannelPos",
                               0};
};

// The values are those of bits 1-2 of the input's second byte, and FuzzSeeds shifts them back into
// that place. A changed value gives existing inputs another meaning.
enum FaderChFuzzKind { kFuzzAudio = 0, kFuzzMixer = 1, kFuzzTypes = 2, kFuzzRecords = 3 };

// Writes each list's size followed by the length of each object's label, so two logics with labels
// of 5 and 4 characters give 2, 5, 4. It compares lengths, not the text itself.
std::vector<std::uint32_t> MixerShape(Mpd_ns::TVirtualMixer& mixer) {
  std::vector<std::uint32_t> shape;
  for (Bo_ns::IBOBaseVector* list : {mixer.GetCombinedLogics(), mixer.GetAutomixGroups()}) {
    shape.push_back(list->Size());
    for (std::uint32_t i = 0; i < list->Size(); ++i)
      if (auto* object = dynamic_cast<Mpd_ns::TMPObject*>(list->GetByIndex(i)))
        shape.push_back(static_cast<std::uint32_t>(object->GetLabel()->GetText().size()));
  }
  return shape;
}

// Covers both lists, though an input fills only one; the other adds just its size of 0. Types are
// compared by label length, records by every word they hold.
std::vector<std::uint32_t> SetupShape(SetupHolder& held) {
  std::vector<std::uint32_t> shape = {held.types.Size(), held.records.Size()};
  for (std::uint32_t i = 0; i < held.types.Size(); ++i)
    // The document forms name user groups by text, which nothing here can place.
    if (auto* type = dynamic_cast<Mpd_ns::TSnapshotType*>(held.types.GetByIndex(i)))
      shape.push_back(static_cast<std::uint32_t>(type->GetLabel()->GetText().size()));
  for (std::uint32_t i = 0; i < held.records.Size(); ++i)
    if (auto* record = dynamic_cast<Mpd_ns::TSnapshotPosition*>(held.records.GetByIndex(i)))
      for (std::uint32_t word : record->SetupNumbers()) shape.push_back(word);
  return shape;
}

// Checks the record's answers against its raw bits: setup n is bit n % 32 of word n / 32, so setup
// 37 is bit 5 of word 1. The size is checked first because the loop indexes words 0 to 7 directly.
void ExerciseRecord(Mpd_ns::TSnapshotPosition* record) {
  FuzzCheck(record->SetupNumbers().Size() >= Mpd_ns::SNAPSHOTPOS_WORD_COUNT);
  bool any = false;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int n = 0; n <= 255; ++n) {
    const auto setup = static_cast<std::uint8_t>(n);
    const bool allowed = record->IsAllowed(setup);
    FuzzCheck(allowed == (((record->SetupNumbers()[setup / 32u] >> (setup % 32u)) & 1u) != 0));
    any = any || allowed;
  }
  // The summary must agree with the single answers, for an empty record as well as for one with a
  // single setup.
  FuzzCheck(any == record->IsAnyAllowed());
}

// Works on a channel that has just been read. Most results are dropped, since those calls only
// have to return; the checks compare two views of the same state.
void ExerciseChannel(Mpd_ns::TFaderCh* channel) {
  FuzzCheck(channel->CountProperties(L"MC_SOURCES") == channel->MCSources().Size());
  // Repeats the after-read step on purpose. The count is checked again afterwards, so a rebuild
  // that bound the group's entries twice or lost some would show.
  channel->AfterRead(nullptr);
  FuzzCheck(channel->CountProperties(L"MC_SOURCES") == channel->MCSources().Size());
  (void)channel->GetSpecialInfo();
  (void)channel->GetCleanFeedBus();
  for (std::uint32_t column = 0; column <= 41; ++column)
    (void)Mpd_ns::GetFaderChColumnText(column, channel);
  const bool stereo = channel->GetOptions() & Mpd_ns::FADERCH_OPT_STEREO;
  // A stereo channel must prefer sub-channel 0, any other must hold 0xFF.
  FuzzCheck(channel->Source().GetPreferredSubChannel() == (stereo ? 0u : 0xFFu));
  for (const wchar_t* name : {L"FaderStart", L"AMXWeight", L"DefaultAnalogGain", L"Stereo",
                              L"OnStartChecked", L"MuteLogic_1", L"MicControl"})
    (void)channel->GetPropertyText(name, nullptr, L"");
}

}  // namespace

namespace {

// Reads, exercises, saves and reads again. The channels are exercised before the save, so the
// comparison also covers what those calls leave behind.
void FuzzAudio(int format, std::uint32_t flags, const std::vector<std::uint8_t>& bytes) {
  AudioHolder held;
  Platform::MemoryStream stream(bytes);
  const std::int16_t status = MakeModelFilter(format, &stream, flags)->Read(L"Audio", &held.audio);
  // A status of 999 or more counts as a failed read, and what was read up to then is not looked
  // at.
  if (status >= 999) return;
  Bo_ns::IBOBaseVector* channels = held.audio.GetFaderChannels();
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i)))
      ExerciseChannel(channel);

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Audio", &held.audio, kFlags);
  Platform::MemoryStream again(saved);
  AudioHolder reread;
  // Reads with kFlags, not with the flags of the input, so that children found in the saved block
  // are taken in and compared. The fresh holder makes sure that nothing is left over from the
  // first read.
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Audio", &reread.audio);
  FuzzCheck(second < 999);
  FuzzCheck(Shape(reread.audio) == Shape(held.audio));
}

// Follows the same course as FuzzAudio for a mixer. Its children are reached through the mixer's
// own lists, so what they say about their mixer can be checked against it.
void FuzzMixer(int format, std::uint32_t flags, const std::vector<std::uint8_t>& bytes) {
  MixerHolder held;
  Platform::MemoryStream stream(bytes);
  const std::int16_t status = MakeModelFilter(format, &stream, flags)->Read(L"Mixer", &held.mixer);
  if (status >= 999) return;
  Bo_ns::IBOBaseVector* logics = held.mixer.GetCombinedLogics();
  for (std::uint32_t i = 0; i < logics->Size(); ++i)
    if (auto* logic = dynamic_cast<Mpd_ns::TCombinedLogic*>(logics->GetByIndex(i))) {
      // The number comes from the mixer that holds the logic, cut to eight bits: a mixer ID of 258
      // must give 2.
      FuzzCheck(logic->GetMixerNumber() == static_cast<std::uint8_t>(held.mixer.GetID()));
      FuzzCheck(!logic->SetMixerNumber(3));
      (void)logic->GetDescription(0);
    }
  Bo_ns::IBOBaseVector* groups = held.mixer.GetAutomixGroups();
  for (std::uint32_t i = 0; i < groups->Size(); ++i)
    if (auto* group = dynamic_cast<Mpd_ns::TAutomixGroup*>(groups->GetByIndex(i))) {
      // As with the logics, a group must refuse a mixer number set from outside.
      FuzzCheck(!group->SetMixerNumber(3));
      (void)group->GetDefaultName();
      (void)group->GetPlugin();
    }

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Mixer", &held.mixer, kFlags);
  Platform::MemoryStream again(saved);
  MixerHolder reread;
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Mixer", &reread.mixer);
  FuzzCheck(second < 999);
  FuzzCheck(MixerShape(reread.mixer) == MixerShape(held.mixer));
}

// Serves both setup lists. The choice made by records must be the same for the first read, the
// save and the second read, because the block holds one list only.
void FuzzSetups(int format, std::uint32_t flags, bool records,
                const std::vector<std::uint8_t>& bytes) {
  SetupHolder held;
  Bo_ns::IBlockObject* list = records ? &held.records : &held.types;
  Platform::MemoryStream stream(bytes);
  const std::int16_t status = MakeModelFilter(format, &stream, flags)->Read(L"Setups", list);
  if (status >= 999) return;
  // Both loops can run unconditionally: the list that was not read is empty.
  for (std::uint32_t i = 0; i < held.records.Size(); ++i)
    if (auto* record = dynamic_cast<Mpd_ns::TSnapshotPosition*>(held.records.GetByIndex(i)))
      ExerciseRecord(record);
  for (std::uint32_t i = 0; i < held.types.Size(); ++i)
    if (auto* type = dynamic_cast<Mpd_ns::TSnapshotType*>(held.types.GetByIndex(i)))
      (void)type->GetPropertyText(L"AuthGroup", nullptr, L"");

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Setups", list, kFlags);
  Platform::MemoryStream again(saved);
  SetupHolder reread;
  Bo_ns::IBlockObject* back = records ? &reread.records : &reread.types;
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Setups", back);
  FuzzCheck(second < 999);
  FuzzCheck(SetupShape(reread) == SetupShape(held));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  // Both control bytes are needed. An input of exactly two bytes goes on and gives the reader an
  // empty block.
  if (size < 2) return 0;
  // The remainder turns any byte into a valid format, so no input is wasted on a bad one: 7 picks
  // the same format as 2.
  const int format = data[0] % kModelFormats;
  // The second byte chooses whether the children are read too, and what is read.
  const std::uint32_t flags = kFlags | ((data[1] & 1) ? Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN : 0);
  // A second byte of 0x05 has bit 0 set, which skips the children, and gives (5 >> 1) & 3 = 2, the
  // setup types. Higher bits are ignored.
  const int kind = (data[1] >> 1) & 3;
  const std::vector<std::uint8_t> bytes(data + 2, data + size);
  switch (kind) {
    case kFuzzAudio: FuzzAudio(format, flags, bytes); break;
    case kFuzzMixer: FuzzMixer(format, flags, bytes); break;
    default: FuzzSetups(format, flags, kind == kFuzzRecords, bytes); break;
  }
  return 0;
}

// Builds one filled object for each kind and saves it in each format, which gives 4 x 5 = 20
// seeds. The prefix of two bytes must match what LLVMFuzzerTestOneInput takes off.
std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  AudioHolder held;
  Mpd_ns::TAudio& audio = held.audio;
  for (int n = 0; n < 2; ++n) {
    auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(audio.GetFaderChannels()->InsertNew(-1));
    if (!channel) continue;
    channel->SetID(static_cast<std::uint32_t>(n + 1), 0);
    channel->SetLabel(n == 0 ? L"Mic 1" : L"Playout");
    channel->SetPropertyUInt8(L"Stereo", static_cast<std::uint8_t>(n));
    channel->SetPropertyInt32(L"AMXWeight", -30);
    channel->SetPropertyUInt8(L"FaderStart", 3);
    // The first channel keeps an empty source list and the second gets two entries, so the seeds
    // cover the group both without and with members.
    channel->MCSources().Resize(static_cast<std::uint32_t>(2 * n), nullptr);
    channel->SetPropertyUInt8(L"MixerID", static_cast<std::uint8_t>(n == 0 ? 0 : 1));
    channel->Source().SetValue(n == 0 ? 0x0100002Au : 0x01400007u);
    // Without a mixer the switch refuses; the seed stores the bit as a file holds it.
    Bo_ns::TQRBPropertyData on(std::uint8_t{1});
    on.SetFlag(Bo_ns::PD_FLAG_SILENT, true);
    if (n == 0) channel->SetPropertyValue(L"CleanFeed", on);
  }
  for (std::uint32_t source : {1u, 0u})
    if (auto* feed = dynamic_cast<Mpd_ns::TCleanFeedBus*>(audio.GetCleanFeeds()->InsertNew(-1))) {
      feed->SetMixerNumber(0);
      feed->SetPropertyUInt32(L"CFSource", source);
    }
  MixerHolder mixer;
  // The empty label is there on purpose, as a text of length 0.
  for (const wchar_t* label : {L"Hosts", L"Band", L""})
    if (auto* vector = dynamic_cast<Mpd_ns::TMPObjectVec*>(mixer.mixer.GetCombinedLogics()))
      if (Mpd_ns::IMPObject* logic = vector->InsertNewObject(-1)) logic->AsEO()->SetLabel(label);
  for (int n = 0; n < 2; ++n)
    if (auto* vector = dynamic_cast<Mpd_ns::TMPObjectVec*>(mixer.mixer.GetAutomixGroups()))
      if (Mpd_ns::IMPObject* group = vector->InsertNewObject(-1)) group->AsBO()->SetID(n, 0);
  SetupHolder setups;
  for (const wchar_t* label : {L"(default)", L"Speech"})
    if (Mpd_ns::IMPObject* type = setups.types.InsertNewObject(-1)) {
      type->AsEO()->SetLabel(label);
      type->AsPM()->SetPropertyUInt32(L"AuthGroup", 0x05);
    }
  // The two records differ in kind: the first allows every setup, the second only setup 37, which
  // lies outside the first word.
  for (std::uint32_t id : {1u, 3u})
    if (auto* record = dynamic_cast<Mpd_ns::TSnapshotPosition*>(setups.records.InsertNewObject(-1))) {
      record->SetID(id, 0);
      if (id == 1) record->AllowAll();
      else record->SetAllowed(37, true);
    }
  // The object is a borrowed pointer to one of the holders above, which must live until the last
  // save.
  struct Kind {
    const char* name;
    int code;
    Bo_ns::IBlockObject* object;
    const wchar_t* block;
  };
  const Kind kinds[] = {{"", kFuzzAudio, &audio, L"Audio"},
                        {"mixer-", kFuzzMixer, &mixer.mixer, L"Mixer"},
                        {"types-", kFuzzTypes, &setups.types, L"Setups"},
                        {"records-", kFuzzRecords, &setups.records, L"Setups"}};
  const char* const names[kModelFormats] = {"binary", "binary32", "bigbinary", "xml", "json"};
  for (const Kind& kind : kinds)
    for (int format = 0; format < kModelFormats; ++format) {
      const std::vector<std::uint8_t> bytes = SaveModelBlock(format, kind.block, kind.object, kFlags);
      std::string input(1, static_cast<char>(format));
      // The shift leaves bit 0 clear, so every seed is read with its children; records become 6.
      input.push_back(static_cast<char>(kind.code << 1));
      input.append(bytes.begin(), bytes.end());
      seeds.emplace_back(std::string("seed-") + kind.name + names[format], input);
    }
  return seeds;
}
