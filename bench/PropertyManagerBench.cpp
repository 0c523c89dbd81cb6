// Get and set by name on an object with a hundred described properties: the path every editor
// and expression takes to a model value.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QRBData/PropertyManager.h"

namespace {

// Measures reads, writes and a bare lookup by property name against one fixture, which each
// benchmark builds before its timed loop. Half of the properties name `tstorValue` as their
// storage and half point into the fixture's own `bytes`, so a copied fixture would still refer to
// the original's array.
struct HundredProperties {
  static constexpr int kCount = 100;
  HundredProperties() : manager(nullptr) {
    std::vector<Bo_ns::TQRBPropertyInfoTypesEx> descriptions;
    descriptions.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
      names.push_back(L"Channel" + std::to_wstring(i) + L"Gain");
      if (i % 2 == 0)
        descriptions.emplace_back(names.back().c_str(), &Bo_ns::ttypUInt32, &Bo_ns::tstorValue,
                                  &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      else
        descriptions.emplace_back(names.back().c_str(), &Bo_ns::ttypUInt8,
                                  Bo_ns::tstor(&bytes[i], 2, 4), &Bo_ns::taccReadWrite,
                                  &Bo_ns::tpresPlain);
    }
    manager.AddProperties(descriptions.data(), kCount, Bo_ns::PROP_GROUP_FIXED_NAME);
  }
  std::vector<std::wstring> names;
  std::uint8_t bytes[kCount] = {};
  // Declared last so that it is destroyed first, while `names` and `bytes` still exist.
  Bo_ns::TQRBPropertyManager manager;
};

void BM_GetByName(benchmark::State& state) {
  HundredProperties fixture;
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.manager.GetPropertyUInt32(fixture.names[i]));
    // 37 shares no factor with 100, so the walk 0, 37, 74, 11 and so on reaches every name before
    // repeating.
    i = (i + 37) % HundredProperties::kCount;
  }
}
BENCHMARK(BM_GetByName);

void BM_SetByName(benchmark::State& state) {
  HundredProperties fixture;
  int i = 0;
  std::uint32_t value = 0;
  for (auto _ : state) {
    // A name's next turn comes 100 writes later, shifting the masked value by 4 (name 0 gets 0,
    // then 4), so successive writes to it differ.
    benchmark::DoNotOptimize(fixture.manager.SetPropertyUInt32(fixture.names[i], value & 0xF));
    i = (i + 37) % HundredProperties::kCount;
    ++value;
  }
}
BENCHMARK(BM_SetByName);

void BM_LookupLastName(benchmark::State& state) {
  HundredProperties fixture;
  // Taken once, outside the loop, to keep string construction out of the timing.
  const wchar_t* last = fixture.names.back().c_str();
  for (auto _ : state) benchmark::DoNotOptimize(fixture.manager.GetProperty(last, false));
}
BENCHMARK(BM_LookupLastName);

}  // namespace
