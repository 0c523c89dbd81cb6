// A key's function change and its ID text on 128 keys of the sample's fader modules, on a
// device of 8 and of 64 modules: the time per key should not grow with the number of units
// (a key's carrier and its text walk the device's units and mixers).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Key.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kKeyBenchKeys = 128;
constexpr std::uint32_t kKeyBenchUserDefined = 1;
constexpr std::uint32_t kKeyBenchShowView = 0xA001;

struct KeyBenchDevice {
  explicit KeyBenchDevice(std::uint32_t modules) {
    device = scope.AddSampleDevice(L"Bench");
    std::vector<Mpd_ns::TIOUnit*> units;
    for (std::uint32_t i = 0; i < modules; ++i) {
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
          QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 200 + i));
      // A master holds its part's keys itself.
      if (unit && unit->SetPropertyUInt8(L"PFader", Mpd_ns::PFADER_MASTER) == 1)
        units.push_back(unit);
    }
    // The keys are taken from the units in turn, so that every unit holds some.
    for (std::uint32_t n = 1; !units.empty() && keys.size() < kKeyBenchKeys && n <= 64; ++n)
      for (Mpd_ns::TIOUnit* unit : units) {
        if (keys.size() == kKeyBenchKeys) break;
        if (auto* key = dynamic_cast<Mpd_ns::TKey*>(unit->GetOrInsertKey(n, false))) {
          keys.push_back(key);
          carriers.push_back(unit->AsKeyCarrier());
        }
      }
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  std::vector<Mpd_ns::TKey*> keys;
  std::vector<Mpd_ns::IKeyCarrier*> carriers;
};

KeyBenchDevice& KeyBenchFor(const benchmark::State& state) {
  static auto* few = new KeyBenchDevice(8);
  static auto* many = new KeyBenchDevice(64);
  return state.range(0) == 8 ? *few : *many;
}

void BM_KeySetFunction(benchmark::State& state) {
  KeyBenchDevice& bench = KeyBenchFor(state);
  if (bench.keys.size() != kKeyBenchKeys) {
    state.SkipWithError("the sample's fader modules gave too few keys");
    return;
  }
  std::uint64_t set = 0;
  bool show = true;
  for (auto _ : state) {
    const std::uint32_t function = show ? kKeyBenchShowView : kKeyBenchUserDefined;
    for (Mpd_ns::TKey* key : bench.keys) set += key->SetFunction(function);
    show = !show;
  }
  benchmark::DoNotOptimize(set);
  state.SetItemsProcessed(state.iterations() * kKeyBenchKeys);
}
BENCHMARK(BM_KeySetFunction)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_KeyIDStr(benchmark::State& state) {
  KeyBenchDevice& bench = KeyBenchFor(state);
  if (bench.keys.size() != kKeyBenchKeys) {
    state.SkipWithError("the sample's fader modules gave too few keys");
    return;
  }
  std::uint64_t characters = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < bench.keys.size(); ++i)
      characters += bench.carriers[i]->GetKeyIDStr(bench.keys[i], false).size();
  benchmark::DoNotOptimize(characters);
  state.SetItemsProcessed(state.iterations() * kKeyBenchKeys);
}
BENCHMARK(BM_KeyIDStr)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
