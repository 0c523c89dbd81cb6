// Feeds arbitrary bytes to the reader of a unit's I/O channels: the first byte picks the block
// format (binary, 32-bit binary, big binary, XML, JSON), the rest is a unit's block with its
// channels. Every channel read is asked for its hardware signal and channel, its labels, its
// computed values and the names of its signals, validated and repaired with its signals, and
// renamed; the unit saves and reads back with the same channels and settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace {

// A fuzz input passes through two units of one list: the first is read from the bytes and
// exercised, then saved in the same format and read into the second, and their channel lists are
// compared by position. The exercise comes before the save, so its repairs and renames are part of
// what has to survive the round trip. The seed builder produces inputs in the same layout, a
// format byte followed by a saved block. Both entry points start the model before they build any
// model object.
constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

struct ChannelUnits {
  // Declared before the list because the list takes its address, and members are destroyed in
  // reverse order, so the owner outlives the list.
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TMPObjectVec units{&Mpd_ns::CLSID_TIOUnit, &owner, 23, L"IOUnit", 0};
  ~ChannelUnits() { units.Clear(); }
  // Returns null when the inserted object is not a TIOUnit. Callers release the unit through the
  // list, by DeleteObject or by the Clear in the destructor.
  Mpd_ns::TIOUnit* Add(std::uint32_t id) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units.InsertNewObject(-1));
    if (unit) unit->SetID(id, 0);
    return unit;
  }
};

// Gives null when the entry at the index is not a TIOChannel; both loops below handle that case.
Mpd_ns::TIOChannel* ChannelAt(Mpd_ns::TIOUnit* unit, std::uint32_t index) {
  return dynamic_cast<Mpd_ns::TIOChannel*>(unit->GetChannels()->GetByIndex(index));
}

void ExerciseChannel(Mpd_ns::TIOChannel* channel) {
  // The results are dropped: these calls only have to return, whatever the input put into the
  // channel.
  for (const wchar_t* name : {L"PortLabel", L"Format", L"HWLabel", L"Source", L"IOType", L"ASSOC",
                              L"ChGroup", L"AudioFormat", L"DefaultSubscr", L"Dither", L"Headroom"})
    (void)channel->GetPropertyText(name, nullptr, L"");
  (void)channel->GetSignalInfo();
  (void)channel->GetChannelInfo(false);
  (void)channel->GetChannelInfo(true);
  (void)channel->IsHidden();
  (void)channel->HasUnitProvider();
  (void)channel->GetTypeName();
  (void)channel->GetDescriptionText(true);
  for (std::uint32_t sub : {0u, 1u}) {
    Mpd_ns::TAudioID id = channel->GetAudioID(sub);
    // The bits of o become the four flags, lowest first: 0 sets none, 1 only the first, 3 gives
    // (1, 1, 0, 0) and 15 sets all four.
    for (int o : {0, 1, 3, 15})
      (void)id.GetName(o & 1, (o >> 1) & 1, (o >> 2) & 1, (o >> 3) & 1);
    (void)id.GetPairText(1, 1, 1);
    // Validity is exactly 1 here, so any other result leads to the repair.
    if (id.IsDataValid() != 1) id.FixDataValue(nullptr, 0);
  }
  if (!channel->ValidData()) channel->FixData(nullptr);
  // The qualified call takes the label from TMPObject even if TIOChannel has a GetLabel of its
  // own. A label "Studio A" becomes "Studio Ax".
  channel->SetLabel(channel->TMPObject::GetLabel()->GetText() + L"x", true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  // Needs the empty-input check above, since it reads the first byte. The remainder maps every
  // byte to a format: with five formats, 7 picks format 2.
  const int format = data[0] % kModelFormats;
  ChannelUnits list;
  Mpd_ns::TIOUnit* unit = list.Add(3);
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"Unit", unit);
  // A status of 999 or more ends the run, except for a missing hardware description, which still
  // leaves a unit worth testing. The list's destructor clears the unit on this early return.
  if (status >= 999 && status != Bo_ns::BF_HWDB_MISSING_DESCRIPTION) return 0;
  Bo_ns::IBOBaseVector* channels = unit->GetChannels();
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    if (Mpd_ns::TIOChannel* channel = ChannelAt(unit, i)) ExerciseChannel(channel);

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Unit", unit, kFlags);
  Platform::MemoryStream again(saved);
  // Goes into the same list under another ID, so both units are alive for the comparison.
  Mpd_ns::TIOUnit* reread = list.Add(4);
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Unit", reread);
  FuzzCheck(second < 999 || second == Bo_ns::BF_HWDB_MISSING_DESCRIPTION);
  FuzzCheck(reread->GetChannels()->Size() == channels->Size());
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    Mpd_ns::TIOChannel* before = ChannelAt(unit, i);
    Mpd_ns::TIOChannel* after = ChannelAt(reread, i);
    // An entry must be a channel in both units or in neither; pairs without a channel are then
    // skipped.
    FuzzCheck((before == nullptr) == (after == nullptr));
    if (!before || !after) continue;
    FuzzCheck(before->GetData() == after->GetData() && before->GetData2() == after->GetData2());
    FuzzCheck(before->GetAudioIDProviderCount() == after->GetAudioIDProviderCount());
  }
  // Deletes the first unit while the second is still in the list, which the destructor clears
  // later. The channels pointer came from this unit and must not be used after this.
  list.units.DeleteObject(unit);
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  ChannelUnits list;
  Mpd_ns::TIOUnit* unit = list.Add(3);
  unit->SetTypeID(1401);
  Bo_ns::IBOBaseVector* channels = unit->GetChannels();
  auto* first = dynamic_cast<Mpd_ns::TIOChannel*>(channels->InsertNew(-1));
  auto* second = dynamic_cast<Mpd_ns::TIOChannel*>(channels->InsertNew(-1));
  if (first && second) {
    first->TMPObject::SetLabel(L"Studio A");
    first->SetPropertyUInt8(L"Dither", 2);
    first->SetPropertyInt8(L"Headroom", -6);
    second->SetPropertyUInt8(L"AudioGroup", 3);
    Mpd_ns::TAudioIDCreationInfo range(4, Mpd_ns::AUDIOFMT_STEREO, 2, true, 8, 8, true);
    second->GetProviderList()->Create(&range, 1, nullptr);
  }
  // Indexed by format number, so the order has to match the numbering used by SaveModelBlock.
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Unit", unit, kFlags);
    // The format is below kModelFormats, so the remainder taken by the fuzz entry gives the same
    // number back.
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
