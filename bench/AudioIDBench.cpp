// Audio IDs and their ranges on a device of a project: refreshing every registered audio ID
// over 2,000 ranges, and placing the 2,000th range of one direction.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/AudioRanges.h"

namespace {

constexpr std::uint32_t kRanges = 2000;

void Start() {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
}

// A project with one network device holding ranges ranges of two sources each.
struct RangedDevice {
  explicit RangedDevice(std::uint32_t ranges) {
    Mpd_ns::TMPObjectVec* devices = project.GetNetDevices();
    device = new Mpd_ns::TBaseDevice(devices, 0);
    devices->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    std::vector<Mpd_ns::TAudioIDCreationInfo> table(ranges,
                                                    Mpd_ns::TAudioIDCreationInfo(2, 1, 2, false));
    source = QrbTest::AddSignalSource(device, table);
  }
  ~RangedDevice() {
    ids.clear();
    source.reset();
    project.GetNetDevices()->Clear();
  }
  void AddUsers(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      ids.push_back(QrbTest::MakeAudioID(device, project.GetValueRegistry(2)));
      ids.back()->AssignFrom(source->GetAudioID(i % source->GetAudioIDProviderCount(), i & 1));
    }
  }
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  Mpd_ns::TBaseDevice* device = nullptr;
  std::unique_ptr<QrbTest::TTestSignalSource> source;
  std::vector<std::unique_ptr<Mpd_ns::TAudioID>> ids;
};

void BM_ReInitAllAudioIDs(benchmark::State& state) {
  Start();
  RangedDevice model(kRanges);
  model.AddUsers(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) model.project.ReInitAllAudioIDs();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReInitAllAudioIDs)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The last of 2,000 ranges of the sources placed again, behind all the others.
void BM_PlaceTheLastRange(benchmark::State& state) {
  Start();
  RangedDevice model(kRanges);
  Mpd_ns::IAudioIDProvider* last = model.source->GetAudioIDProvider(kRanges - 1);
  Mpd_ns::TAudioIDCreationInfo info(2, 1, 2, false);
  for (auto _ : state) {
    last->BeginUpdate(1);
    last->Init(info, kRanges);
    last->EndUpdate();
  }
  benchmark::DoNotOptimize(last->GetStartAddress());
}
BENCHMARK(BM_PlaceTheLastRange)->Unit(benchmark::kMicrosecond);

}  // namespace
