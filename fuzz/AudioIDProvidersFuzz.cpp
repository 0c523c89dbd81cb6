// Feeds arbitrary bytes to the reader of an object's audio-ID ranges and the audio IDs it
// holds: the first byte picks the block format (binary, 32-bit binary, big binary, XML, JSON),
// the rest is the object's block, read under a device of a project. The read ranges are linked
// into the device, then placed from a table, the device moves to another number and every
// audio ID is refreshed; the placed ranges never overlap, and what was read saves and reads
// back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "ModelFuzz.h"
#include "Platform/Streams.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

constexpr std::uint32_t kFlags = Bo_ns::BF_MODE_NO_FILE_HEADER;
constexpr std::uint32_t kIDs = 4;

// An object with ranges of its own and four registered audio IDs.
class TFuzzSource : public Mpd_ns::TMPObject, public Mpd_ns::TSignalProvidingObject {
 public:
  TFuzzSource(Bo_ns::IBlockObject* parent, Bo_ns::TRegisteredValues* registry)
      : TMPObject(parent, 1, 0, 0), TSignalProvidingObject(this, nullptr, 0) {
    for (std::uint32_t i = 0; i < kIDs; ++i)
      ids.push_back(std::make_unique<Mpd_ns::TAudioID>(this, registry, L"Source", 0xFF, 1u));
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbFuzz::TFuzzSource"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override {
    BeginIO(filter, L"Values", 1, 0, -1, false);
    for (std::uint32_t i = 0; i < kIDs; ++i)
      filter->DoIOUInt32((L"ID" + std::to_wstring(i)).c_str(), ids[i]->GetValueRef());
    EndIO(filter);
    Bo_ns::IBlockObject* list = GetProviderList();
    filter->DoIONamedBO(L"&APIDs", &list, 2);
  }
  std::vector<std::unique_ptr<Mpd_ns::TAudioID>> ids;
};

struct Model {
  Model() {
    Mpd_ns::TMPObjectVec* devices = project.GetNetDevices();
    device = new Mpd_ns::TBaseDevice(devices, 0);
    devices->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    source = std::make_unique<TFuzzSource>(device, project.GetValueRegistry(2));
  }
  ~Model() {
    source.reset();
    project.GetNetDevices()->Clear();
  }
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  Mpd_ns::TBaseDevice* device = nullptr;
  std::unique_ptr<TFuzzSource> source;
};

std::vector<Mpd_ns::TAudioIDCreationInfo> Table() {
  return {{2, 1, 2, false}, {10, 3, 16, false}, {7, 0, 1, true},
          {63, 2, 6, false, 0, 0x40, true}};
}

bool Overlap(Mpd_ns::IAudioIDProvider* a, Mpd_ns::IAudioIDProvider* b) {
  return a->IsOutput() == b->IsOutput() && a->GetCount() && b->GetCount() &&
         a->GetStartAddress() < b->GetStartAddress() + b->GetCount() &&
         b->GetStartAddress() < a->GetStartAddress() + a->GetCount();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartModel();
  if (size == 0) return 0;
  const int format = data[0] % kModelFormats;
  Model model;
  Platform::MemoryStream stream(std::vector<std::uint8_t>(data + 1, data + size));
  if (MakeModelFilter(format, &stream, kFlags)->Read(L"QX9", model.source.get()) >= 999) return 0;
  model.project.ReInitAllAudioIDs();
  for (const auto& id : model.source->ids) (void)id->GetProvider();

  const std::vector<std::uint8_t> saved = SaveModelBlock(format, L"QX9", model.source.get(), kFlags);
  Model again;
  Platform::MemoryStream reread(saved);
  FuzzCheck(MakeModelFilter(format, &reread, kFlags)->Read(L"QX9", again.source.get()) < 999);
  FuzzCheck(again.source->GetAudioIDProviderCount() == model.source->GetAudioIDProviderCount());

  std::vector<Mpd_ns::TAudioIDCreationInfo> table = Table();
  const auto n = static_cast<std::uint32_t>(table.size());
  for (std::uint32_t i = 0; i < kIDs; ++i)
    if (Mpd_ns::IAudioID* first = model.source->GetAudioID(i % n, i))
      model.source->ids[i]->AssignFrom(first);
  model.source->GetProviderList()->Update(table.data(), n, model.device);
  model.device->SetID(65, 0);
  model.project.ReInitAllAudioIDs();
  // Every range of the table holds addresses of its root's 15 bits only, or none at all.
  for (std::uint32_t i = 0; i < n; ++i) {
    Mpd_ns::IAudioIDProvider* range = model.source->GetAudioIDProvider(i);
    FuzzCheck(range && range->GetStartAddress() + range->GetCount() <= 0x7FFF);
    FuzzCheck(range->GetCount() == 0 || (*range->GetDataAddrRef() >> 24) == 65);
  }
  // The gap search never places a range over another one.
  Mpd_ns::IAudioIDProvider* stereo = model.source->GetAudioIDProvider(0);
  for (Mpd_ns::IAudioIDProvider* other : model.device->GetProviderRegister())
    if (other != stereo && other->GetProviderType() != 0 && other->GetProviderType() != 10 &&
        other->GetProviderType() != 63 && stereo->GetCount() != 0)
      FuzzCheck(!Overlap(stereo, other));
  return 0;
}

std::vector<std::pair<std::string, std::string>> FuzzSeeds() {
  StartModel();
  std::vector<std::pair<std::string, std::string>> seeds;
  Model model;
  std::vector<Mpd_ns::TAudioIDCreationInfo> table = Table();
  model.source->GetProviderList()->Create(table.data(), static_cast<std::uint32_t>(table.size()),
                                          nullptr);
  for (std::uint32_t i = 0; i < kIDs; ++i)
    if (Mpd_ns::IAudioID* first = model.source->GetAudioID(i, 1))
      model.source->ids[i]->AssignFrom(first);
  const char* const names[kModelFormats] = {"seed-binary", "seed-binary32", "seed-bigbinary",
                                            "seed-xml", "seed-json"};
  for (int format = 0; format < kModelFormats; ++format) {
    const std::vector<std::uint8_t> bytes =
        SaveModelBlock(format, L"QX9", model.source.get(), kFlags);
    std::string input(1, static_cast<char>(format));
    input.append(bytes.begin(), bytes.end());
    seeds.emplace_back(names[format], input);
  }
  return seeds;
}
