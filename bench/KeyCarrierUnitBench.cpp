// Finding keys of fader modules that share one default unit: every key number 1..128 asked of
// each of 4 and of 32 modules of the sample, each lookup folded onto the default unit's keys.
// The time per lookup should not grow with the number of modules. The device's own mixer makes
// the default unit on the first question.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kKeyCarrierBenchKeys = 128;

struct KeyCarrierBenchDevice {
  explicit KeyCarrierBenchDevice(std::uint32_t modules) {
    device = scope.AddSampleDevice(L"Bench");
    for (std::uint32_t i = 0; i < modules; ++i) {
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
          QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 200 + i));
      if (!unit) continue;
      unit->SetMixer(0);
      units.push_back(unit);
    }
    // The shared keys exist on the default unit before the lookups.
    if (!units.empty())
      for (std::uint32_t n = 1; n <= kKeyCarrierBenchKeys; ++n) units[0]->GetOrInsertKey(n, false);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  std::vector<Mpd_ns::TIOUnit*> units;
};

void BM_GetKeyByIDOfSharingModules(benchmark::State& state) {
  static auto* four = new KeyCarrierBenchDevice(4);
  static auto* many = new KeyCarrierBenchDevice(32);
  KeyCarrierBenchDevice& bench = state.range(0) == 4 ? *four : *many;
  if (bench.units.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the sample's fader modules could not be made");
    return;
  }
  std::uint64_t found = 0;
  for (auto _ : state) {
    for (Mpd_ns::TIOUnit* unit : bench.units)
      for (std::uint32_t n = 1; n <= kKeyCarrierBenchKeys; ++n)
        found += unit->GetKeyByID(n) != nullptr;
  }
  benchmark::DoNotOptimize(found);
  const auto lookups = static_cast<std::int64_t>(bench.units.size() * kKeyCarrierBenchKeys);
  state.SetItemsProcessed(state.iterations() * lookups);
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetKeyByIDOfSharingModules)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
