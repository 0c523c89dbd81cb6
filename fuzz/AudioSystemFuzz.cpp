// Feeds arbitrary bytes to the reader of a device's audio system: the first byte picks the block
// format (binary, 32-bit binary, big binary, XML, JSON), the rest is the system's block with its
// lists. The pot repair and the removal of layers without a channel run after each read; every
// downmix read has its run-time properties bound to what it now holds; the system saves and
// reads back with the same lists, pot bases and ranges.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/AES67StreamConfig.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Downmix.h"
#include "QRBMPData/Audio/InputPool.h"
#include "QRBMPData/Audio/SwitchInsert.h"
#include "QRBMPData/Project/MPObject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;

struct AudioHolder {
  Mpd_ns::TMPObject owner{nullptr, 64, 0, 0};
  Mpd_ns::TAudio audio{&owner, 8};
};

void ExerciseDownmix(Mpd_ns::TDownmix* downmix) {
  FuzzCheck(downmix->CountGroupProperties(Mpd_ns::DOWNMIX_GROUP_SOURCES) ==
            downmix->Sources().Size());
  for (std::uint32_t i = 0; i < downmix->Sources().Size(); ++i)
    (void)downmix->GetPropertyText((L"MCSOURCE_" + std::to_wstring(i)).c_str(), nullptr, L"");
  for (const wchar_t* name : {L"TotalMix", L"Surround", L"LFE", L"Center", L"LR"}) {
    if (!downmix->GetProperty(name, false)) continue;
    const std::uint32_t value = downmix->GetPropertyUInt32(name);
    downmix->SetPropertyUInt32(name, value);
  }
}

std::vector<std::uint32_t> Shape(Mpd_ns::TAudio& audio) {
  std::vector<std::uint32_t> shape = {audio.GetInputPools()->Size(),
                                      audio.GetSwitchInserts()->Size(),
                                      audio.GetDownmixes()->Size(),
                                      audio.GetAES67StreamConfigs()->Size(),
                                      audio.GetAudioIDProviderCount()};
  for (std::uint32_t i = 0; i < 4; ++i) shape.push_back(audio.GetBalancePotProvider(i)->GetFirstAddress());
  return shape;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0] % kModelFormats;
  AudioHolder held;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  const std::int16_t status = MakeModelFilter(format, &stream, kFlags)->Read(L"Audio", &held.audio);
  if (status >= 999) return 0;
  // What a project runs after the read: held outside one, the system runs them itself.
  held.audio.RepairPots();
  held.audio.RemoveLayersWithoutFaderCh();
  Bo_ns::IBOBaseVector* downmixes = held.audio.GetDownmixes();
  for (std::uint32_t i = 0; i < downmixes->Size(); ++i)
    if (auto* downmix = dynamic_cast<Mpd_ns::TDownmix*>(downmixes->GetByIndex(i)))
      ExerciseDownmix(downmix);
  (void)held.audio.GetAES67StreamConfig(Mpd_ns::AUDIO_SCRATCH_ID);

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
  if (auto* pool = dynamic_cast<Mpd_ns::TInputPool*>(audio.GetInputPools()->InsertNew(-1)))
    pool->GetLabel()->SetText(L"Drums");
  if (auto* insert = dynamic_cast<Mpd_ns::TSwitchInsert*>(audio.GetSwitchInserts()->InsertNew(-1)))
    insert->SetLabel(L"Comp");
  if (auto* downmix = dynamic_cast<Mpd_ns::TDownmix*>(audio.GetDownmixes()->InsertNew(-1))) {
    downmix->SetLabel(L"Surround");
    downmix->SetPropertyUInt32(L"Surround", 200);
  }
  if (auto* config = audio.GetAES67StreamConfigs()->InsertNew(-1)) config->SetID(0x40, 0);
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveModelBlock(format, L"Audio", &audio, kFlags);
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
