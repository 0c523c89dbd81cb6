// The routing tables of a core with 50, 500 and 5,000 units: the master feeds two redundant
// rings of eight switches each, the switches carry stage boxes and each stage box up to seven
// more, breadth first; every unit but the master and the switches provides an input and an
// output block. After the runs the cost per unit is printed with its growth from one size to the
// next ten times as large (1 when the cost per unit stays the same).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <string>

#include "BenchRatios.h"
#include "support/RoutedDevice.h"

namespace {

constexpr int kSizes[] = {50, 500, 5000};

void BuildTree(QrbTest::RoutedDeviceScope& s, std::uint32_t units) {
  std::uint32_t next = 1;
  s.Add(next++, QrbTest::kRouteCore);
  std::uint32_t masterPort = 1;
  struct TFree {
    std::uint32_t unit;
    std::uint32_t port;
  };
  std::deque<TFree> free;
  for (int ring = 0; ring < 2; ++ring) {
    const std::uint32_t first = next;
    for (int i = 0; i < 8; ++i) s.Add(next++, QrbTest::kRouteBox);
    // The ring closes through the master: both of its ends hang on it.
    s.Cable(1, masterPort++, first, 1, 64);
    for (std::uint32_t i = 0; i + 1 < 8; ++i) s.Cable(first + i, 2, first + i + 1, 1, 64);
    s.Cable(1, masterPort++, first + 7, 2, 64);
    for (std::uint32_t i = 0; i < 8; ++i)
      for (std::uint32_t port = 3; port <= 8; ++port) free.push_back({first + i, port});
  }
  while (next <= units && !free.empty()) {
    const TFree at = free.front();
    free.pop_front();
    const std::uint32_t box = next++;
    s.Add(box, QrbTest::kRouteBox, {{false, 8}, {true, 8}});
    s.Cable(at.unit, at.port, box, 1, 64);
    for (std::uint32_t port = 2; port <= 8; ++port) free.push_back({box, port});
  }
}

void BM_UpdateRoutingTables(benchmark::State& state) {
  QrbTest::RoutedDeviceScope s;
  BuildTree(s, static_cast<std::uint32_t>(state.range(0)));
  bool routed = true;
  for (auto _ : state) {
    routed = s.device.UpdateRoutingTables(nullptr) && routed;
    benchmark::DoNotOptimize(routed);
  }
  state.counters["units"] = static_cast<double>(s.units.Size());
  state.counters["routed"] = routed ? 1 : 0;
  if (!routed) state.SkipWithError("a unit was not routed");
}
BENCHMARK(BM_UpdateRoutingTables)
    ->Arg(kSizes[0])
    ->Arg(kSizes[1])
    ->Arg(kSizes[2])
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    BenchRatios::PrintPerItem(reporter, "Routing tables (ms)", "BM_UpdateRoutingTables", {kSizes[0], kSizes[1], kSizes[2]},
                              "unit");
  });
}
