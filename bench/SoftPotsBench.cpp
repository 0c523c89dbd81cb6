// Soft pots of a device on the sample hardware database: inserting the 128 soft pots a device
// can hold, each taking a pot address and making its pot, into a device whose pot addresses are
// free and into one with 300 addresses already handed out. Goal: under 20 ms for the 128.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSampleDatabase.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Panel/SoftPot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

struct TSoftPotsFixture {
  explicit TSoftPotsFixture(int allocated) : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
    softPots = audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->AsBO()->GetChildByElemName(L"SoftPot"))
                     : nullptr;
    if (!softPots) return;
    owner = std::make_unique<Mpd_ns::TMPObject>(device, 1000, 0, 0);
    for (int i = 0; i < allocated; ++i)
      blocks.push_back(std::make_unique<Mpd_ns::TPotProviderID>(owner.get(), 0, 1, 1, nullptr));
  }
  ~TSoftPotsFixture() {
    if (softPots) softPots->Clear();
    blocks.clear();
  }
  Mpd_ns::TMPProject project;
  Mpd_ns::TBaseDevice* device = nullptr;
  Mpd_ns::TMPObjectVec* softPots = nullptr;
  std::unique_ptr<Mpd_ns::TMPObject> owner;
  std::vector<std::unique_ptr<Mpd_ns::TPotProviderID>> blocks;
};

void BM_InsertSoftPots(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  const int allocated = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto fixture = std::make_unique<TSoftPotsFixture>(allocated);
    if (!fixture->softPots) {
      state.SkipWithError("no soft pot list");
      return;
    }
    state.ResumeTiming();
    for (std::uint32_t i = 0; i < Mpd_ns::SOFTPOT_MAX_COUNT; ++i)
      benchmark::DoNotOptimize(fixture->softPots->InsertNewObject(-1));
    state.PauseTiming();
    auto* last = dynamic_cast<Mpd_ns::TSoftPot*>(fixture->softPots->GetByIndex(Mpd_ns::SOFTPOT_MAX_COUNT - 1));
    if (!last || !last->GetPot()) state.SkipWithError("the last soft pot has no pot");
    fixture.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * Mpd_ns::SOFTPOT_MAX_COUNT);
}
BENCHMARK(BM_InsertSoftPots)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
