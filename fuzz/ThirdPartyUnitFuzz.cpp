// Feeds arbitrary bytes to the reader of a unit of another maker: the first byte picks the block
// format (binary, 32-bit binary, big binary, XML, JSON), the rest is the unit's block, read into
// a new unit of a network device of a project. What reads is written again and must read back
// with the same number of ranges and channels; its lookups by direction answer inside the unit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/ThirdPartyUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/BlockFormats.h"

namespace {

// A unit of another maker in a network device of a project, the way a read makes it.
struct TOtherMakerTarget {
  TOtherMakerTarget() : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    Mpd_ns::IMPObject* made = project.GetNetDevices()->InsertNewObject(-1);
    auto* device = made ? dynamic_cast<Mpd_ns::TBaseDevice*>(made) : nullptr;
    if (!device) return;
    device->SetID(64, 0);
    Mpd_ns::IMPObject* other = device->GetThirdPartyUnits()->InsertNewObject(-1);
    unit = other ? dynamic_cast<Mpd_ns::TThirdPartyUnit*>(other) : nullptr;
  }
  Mpd_ns::TMPProject project;
  Mpd_ns::TThirdPartyUnit* unit = nullptr;
};

std::vector<std::uint8_t> SaveOtherMakerUnit(int format, Mpd_ns::TThirdPartyUnit* unit) {
  return SaveModelBlock(format, L"TPU", unit, Bo_ns::BF_MODE_NO_FILE_HEADER);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0] % kModelFormats;
  TOtherMakerTarget first;
  if (!first.unit) return 0;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  if (MakeModelFilter(format, &stream, Bo_ns::BF_MODE_NO_FILE_HEADER)->Read(L"TPU", first.unit) >=
      999)
    return 0;
  for (std::uint32_t direction = 0; direction < 2; ++direction) {
    const std::uint32_t count = first.unit->GetChannelCount(direction);
    FuzzCheck(count <= first.unit->GetChannelVector().Size());
    FuzzCheck(first.unit->GetChannel(count, direction) == nullptr);
  }
  TOtherMakerTarget second;
  if (!second.unit) return 0;
  Platform::MemoryStream saved(SaveOtherMakerUnit(format, first.unit));
  FuzzCheck(MakeModelFilter(format, &saved, Bo_ns::BF_MODE_NO_FILE_HEADER)->Read(L"TPU", second.unit) <
            999);
  FuzzCheck(second.unit->GetAudioIDProviderCount() == first.unit->GetAudioIDProviderCount());
  FuzzCheck(second.unit->GetChannelVector().Size() == first.unit->GetChannelVector().Size());
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  TOtherMakerTarget target;
  if (!target.unit) return seeds;
  target.unit->SetLabel(L"Guest desk");
  target.unit->SetAssignedUnit(L"Stage");
  target.unit->CreateAudioRanges(8, 4);
  target.unit->SetChannel(0, 0, L"Desk L");
  target.unit->SetChannel(1, 0, L"Desk R");
  target.unit->SetChannel(0, 1, L"Return");
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes = SaveOtherMakerUnit(format, target.unit);
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
