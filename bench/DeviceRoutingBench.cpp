// The routing tables of a core with 500 units: the master feeds two redundant rings of eight
// switches each, every switch carries six stage boxes and each of those four more, and every
// unit but the master and the switches provides an input and an output block.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "support/RoutedDevice.h"

namespace {

void BuildTree(QrbTest::RoutedDeviceScope& s) {
  std::uint32_t next = 1;
  s.Add(next++, QrbTest::kRouteCore);
  std::uint32_t masterPort = 1;
  for (int ring = 0; ring < 2; ++ring) {
    const std::uint32_t first = next;
    for (int i = 0; i < 8; ++i) s.Add(next++, QrbTest::kRouteBox);
    // The ring closes through the master: both of its ends hang on it.
    s.Cable(1, masterPort++, first, 1, 64);
    for (std::uint32_t i = 0; i + 1 < 8; ++i) s.Cable(first + i, 2, first + i + 1, 1, 64);
    s.Cable(1, masterPort++, first + 7, 2, 64);
  }
  const std::uint32_t switches = next - 1;
  for (std::uint32_t sw = 2; sw <= switches && next <= 500; ++sw) {
    for (std::uint32_t port = 3; port <= 8 && next <= 500; ++port) {
      const std::uint32_t box = next++;
      s.Add(box, QrbTest::kRouteBox, {{false, 8}, {true, 8}});
      s.Cable(sw, port, box, 1, 64);
      for (std::uint32_t down = 2; down <= 5 && next <= 500; ++down) {
        const std::uint32_t leaf = next++;
        s.Add(leaf, QrbTest::kRouteBox, {{false, 8}, {true, 8}});
        s.Cable(box, down, leaf, 1, 64);
      }
    }
  }
}

void BM_UpdateRoutingTables(benchmark::State& state) {
  QrbTest::RoutedDeviceScope s;
  BuildTree(s);
  bool routed = true;
  for (auto _ : state) {
    routed = s.device.UpdateRoutingTables(nullptr) && routed;
    benchmark::DoNotOptimize(routed);
  }
  state.counters["units"] = static_cast<double>(s.units.Size());
  state.counters["routed"] = routed ? 1 : 0;
}
BENCHMARK(BM_UpdateRoutingTables)->Unit(benchmark::kMillisecond);

}  // namespace
