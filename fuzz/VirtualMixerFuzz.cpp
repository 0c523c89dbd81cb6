// Feeds arbitrary bytes to the reader of a virtual mixer: the first byte picks the block format
// (binary, 32-bit binary, big binary, XML, JSON), the rest is the mixer's block with its values
// and lists. A read mixer keeps element 0 of its snapshot options, its redirectors show nothing
// without a device, and it saves and reads back with the same settings and lists.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObject.h"

namespace {

// Reading and saving must use the same mode, so both take it from here.
constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

// The order of the members matters: the list takes a pointer to the owner and the mixer a pointer
// to the list, so each must be built after the one it points to. Destruction runs the other way
// round, and the mixer goes first.
struct MixerHolder {
  MixerHolder() { mixer.SetID(0, 0); }
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TMPObjectVec mixers{&Mpd_ns::CLSID_TVirtualMixer, &owner, 12, L"VMixer", 0};
  Mpd_ns::TVirtualMixer mixer{&mixers};
};

// The fuzz entry changes and restores these settings, and Shape compares them. A name added here
// is covered by both.
const wchar_t* const kSettings[] = {L"FaderSpeed",   L"DefaultDimLevel", L"ssopLoadMode",
                                    L"OptPrepReset", L"TalkAttenuation", L"FaderTimerMode",
                                    L"ChOnFader0dB", L"PFL2_AFL",        L"ssopChMuteGrp"};

// Gives 14 numbers for a mixer: four list sizes, the value of snapshot option 0 and the nine
// settings. Two mixers count as equal when all of them match; the contents of the lists beyond
// that one value are not compared.
std::vector<std::uint32_t> Shape(Mpd_ns::TVirtualMixer& mixer) {
  std::vector<std::uint32_t> shape = {mixer.GetSnapshotOptions()->Size(),
                                      mixer.GetUserRestrictions()->Size(),
                                      mixer.GetTimers()->Size(),
                                      mixer.GetDSPPluginDefaults()->Size(),
                                      mixer.GetSnapshotOptions()->GetValueAt(0)};
  for (const wchar_t* name : kSettings) shape.push_back(mixer.GetPropertyUInt32(name));
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  // The remainder makes any first byte a valid format: with five formats, 7 picks number 2, the
  // big binary one.
  const int format = data[0] % kModelFormats;
  MixerHolder held;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"Mixer", &held.mixer);
  // A status of 999 or more means the block was refused. Such an input ends here, and the checks
  // below apply only to a mixer that was read.
  if (status >= 999) return 0;
  Mpd_ns::TVirtualMixer& mixer = held.mixer;
  FuzzCheck(mixer.GetSnapshotOptions()->Size() >= 1);
  FuzzCheck(mixer.GetFaderChannels()->GetCount() == 0);
  FuzzCheck(mixer.GetFaders()->GetItem(0) == nullptr);
  // The list was just found to have no entries, so this tries the sort on an empty container.
  mixer.GetFaderChannels()->AsSortableContainer()->Sort(2);
  (void)mixer.SnapshotGroupFollowsLabel();
  (void)mixer.GetDescription(mixer.GetPropertyObject(L"TalkSource3"));
  for (const wchar_t* name : kSettings) {
    // Each setting is moved by one and put back, so that the save below starts from the old
    // values. The sum is unsigned: the largest value wraps to 0 and does not overflow.
    const std::uint32_t value = mixer.GetPropertyUInt32(name);
    mixer.SetPropertyUInt32(name, value + 1);
    mixer.SetPropertyUInt32(name, value);
    (void)mixer.GetPropertyValueText(name, 0, L"");
  }

  // The block is written in the format it was read from, and the second read below uses that
  // format and the same flags.
  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Mixer", &mixer, kFlags);
  Platform::MemoryStream again(saved);
  // The second read goes into a new holder, so a value lost in the saving cannot be hidden by what
  // the first mixer still holds.
  MixerHolder reread;
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Mixer", &reread.mixer);
  FuzzCheck(second < 999);
  FuzzCheck(Shape(reread.mixer) == Shape(mixer));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  MixerHolder held;
  Mpd_ns::TVirtualMixer& mixer = held.mixer;
  mixer.GetLabel()->SetText(L"Main");
  mixer.SetPropertyUInt8(L"FaderSpeed", 9);
  mixer.SetPropertyUInt8(L"ssopLoadMode", 5);
  mixer.SetPropertyUInt8(L"TalkAttenuation", 30);
  if (auto* timers = dynamic_cast<Mpd_ns::TMPObjectVec*>(mixer.GetTimers()))
    if (Bo_ns::IBlockObject* timer = timers->InsertNew(-1)) timer->SetID(0, 0);
  // The names stand in the order of the format numbers, because the loop below uses the number as
  // index.
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Mixer", &mixer, kFlags);
    // The leading byte is what the fuzz entry takes its format from. It is below kModelFormats, so
    // the remainder there gives the same number back.
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
