// Feeds arbitrary bytes to the reader of a device's audio system with its fader channels: the
// first byte picks the block format (binary, 32-bit binary, big binary, XML, JSON). Every channel
// read has its "MC_SOURCES" group bound to the list it now holds and its source's preferred
// sub-channel set from "Stereo"; the system saves and reads back with the same channels.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Project/MPObject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

struct AudioHolder {
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TAudio audio{&owner, 8};
};

std::vector<std::uint32_t> Shape(Mpd_ns::TAudio& audio) {
  Bo_ns::IBOBaseVector* channels = audio.GetFaderChannels();
  std::vector<std::uint32_t> shape = {channels->Size()};
  for (std::uint32_t i = 0; i < channels->Size(); ++i) {
    auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i));
    if (!channel) continue;
    shape.push_back(channel->GetOptions());
    shape.push_back(channel->GetAMXOptions());
    shape.push_back(channel->MCSources().Size());
  }
  return shape;
}

void ExerciseChannel(Mpd_ns::TFaderCh* channel) {
  FuzzCheck(channel->CountProperties(L"MC_SOURCES") == channel->MCSources().Size());
  const bool stereo = channel->GetOptions() & Mpd_ns::FADERCH_OPT_STEREO;
  FuzzCheck(channel->Source().GetPreferredSubChannel() == (stereo ? 0u : 0xFFu));
  for (const wchar_t* name : {L"FaderStart", L"AMXWeight", L"DefaultAnalogGain", L"Stereo",
                              L"OnStartChecked", L"MuteLogic_1", L"MicControl"})
    (void)channel->GetPropertyText(name, nullptr, L"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size < 2) return 0;
  const int format = data[0] % kModelFormats;
  // The second byte chooses whether the children are read too.
  const std::uint32_t flags = kFlags | ((data[1] & 1) ? Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN : 0);
  AudioHolder held;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 2, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, flags)->Read(L"Audio", &held.audio);
  if (status >= 999) return 0;
  Bo_ns::IBOBaseVector* channels = held.audio.GetFaderChannels();
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    if (auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i)))
      ExerciseChannel(channel);

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"Audio", &held.audio, kFlags);
  Platform::MemoryStream again(saved);
  AudioHolder reread;
  const std::int16_t second = MakeModelFilter(format, &again, kFlags)->Read(L"Audio", &reread.audio);
  FuzzCheck(second < 999);
  FuzzCheck(Shape(reread.audio) == Shape(held.audio));
  return 0;
}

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
    channel->MCSources().Resize(static_cast<std::uint32_t>(2 * n), nullptr);
  }
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Audio", &audio, kFlags);
    std::string input(1, static_cast<char>(format));
    input.push_back('\0');
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
