// The cabling questions of a device of 500 units: the units that fit a port of one unit, and the
// modules mounted on a console frame (four stacks of fader modules).
#include <benchmark/benchmark.h>

#include <memory>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "support/CablingUnits.h"

namespace {

// Times two queries on one device that both benchmarks share; the first Device call builds it and
// nothing deletes it. The hub must be added with ID 1, because the compatible-unit benchmark looks
// it up by that number. The frame follows as 2, the 248 spokes as 3 to 250 and the 250 faders as
// 251 to 500.
struct CablingDevice {
  CablingDevice() {
    scope.Add(1, QrbTest::kHubPart);
    frame = scope.Add(2, QrbTest::kFramePart);
    std::uint32_t id = 3;
    for (int i = 0; i < 248; ++i) scope.Add(id++, QrbTest::kSpokePart);
    Mpd_ns::TIOUnit* below[4] = {frame, frame, frame, frame};
    for (int i = 0; i < 250; ++i) {
      Mpd_ns::TIOUnit* fader = scope.Add(id++, QrbTest::kFaderPart);
      Mpd_ns::TIOUnit*& base = below[i % 4];
      // The base's port is 1 + i % 4 on the frame and 2 on a fader: i = 1 puts fader 252 on frame
      // port 2, i = 5 puts fader 256 on port 2 of fader 252.
      base->ConnectPart(base == frame ? 1 + i % 4 : 2, fader, 1, false);
      base = fader;
    }
  }
  QrbTest::CablingScope scope;
  Mpd_ns::TIOUnit* frame = nullptr;
};

CablingDevice& Device() {
  static auto* device = new CablingDevice;
  return *device;
}

void BM_ListCompatibleUnits(benchmark::State& state) {
  CablingDevice& d = Device();
  auto* hub = dynamic_cast<Mpd_ns::IIOUnit*>(d.scope.units->GetByID(1));
  for (auto _ : state) {
    Bo_ns::TObjectsList list;
    d.scope.device->ListCompatibleUnits(1, hub, &list, true);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_ListCompatibleUnits)->Unit(benchmark::kMillisecond);

void BM_GetSubMountedUnits(benchmark::State& state) {
  CablingDevice& d = Device();
  Mpd_ns::IConsoleNet* console = d.scope.device->GetConsoleNets()->FindConsole(d.frame);
  for (auto _ : state) {
    Bo_ns::TObjectsList list;
    benchmark::DoNotOptimize(console->GetSubMountedUnits(d.frame, &list, false));
  }
}
BENCHMARK(BM_GetSubMountedUnits)->Unit(benchmark::kMillisecond);

}  // namespace
