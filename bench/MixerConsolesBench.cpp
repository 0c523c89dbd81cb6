// The mixer's dealing of fader strips over a device of 4 mixers with 4 desks and 50 faders each
// and 200 fader units (8 strips each) on hubs in the desks' slots, and the search for a default
// unit in a range that holds 255 of them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/MixerConsoleScope.h"

namespace {

struct ConsolesBenchDevice {
  ConsolesBenchDevice() {
    std::uint32_t id = 1;
    std::uint32_t faders = 0;
    for (std::uint8_t m = 0; m < 4; ++m) {
      mixers[m] = scope.Mixer(m);
      for (std::uint32_t d = 0; d < 4; ++d) {
        Mpd_ns::TIOUnit* desk = scope.Add(id++, QrbTest::kDeskPart, m);
        // Three hubs on the desk carry its 12 or 13 fader units: 200 over the 16 desks.
        const std::uint32_t wanted = m * 4 + d < 8 ? 13 : 12;
        std::uint32_t placed = 0;
        for (std::uint32_t slot = 1; slot <= 3; ++slot) {
          Mpd_ns::TIOUnit* hub = scope.Mount(desk, slot, id++, QrbTest::kHubPart6);
          for (std::uint32_t port = 2; port <= 6 && placed < wanted; ++port, ++placed)
            scope.Mount(hub, port, id++, QrbTest::kFader8Part);
        }
        faders += placed;
      }
      mixers[m]->InsertFaders(50);
    }
    units = faders;
  }
  QrbTest::MixerConsoleScope scope;
  Mpd_ns::TVirtualMixer* mixers[4] = {};
  std::uint32_t units = 0;
};

void BM_RecalcPhysicalFaders(benchmark::State& state) {
  ConsolesBenchDevice device;
  if (device.units != 200) return state.SkipWithError("not 200 fader units");
  for (auto _ : state) device.mixers[0]->RecalcPhysicalFaders(nullptr);
}
BENCHMARK(BM_RecalcPhysicalFaders)->Unit(benchmark::kMillisecond);

void BM_GetDefaultUnitOf255(benchmark::State& state) {
  QrbTest::MixerConsoleScope scope;
  Mpd_ns::TVirtualMixer* mixer = scope.Mixer(0);
  for (std::uint32_t id = 0xFF01; id <= 0xFFFF; ++id)
    scope.Add(id, id == 0xFF01 ? QrbTest::kFader8Part : QrbTest::kPlainModulePart, 0);
  // The one match sits at the end of the search.
  for (auto _ : state)
    benchmark::DoNotOptimize(mixer->GetDefaultUnit(QrbTest::kFader8Part, true));
}
BENCHMARK(BM_GetDefaultUnitOf255)->Unit(benchmark::kMicrosecond);

}  // namespace
