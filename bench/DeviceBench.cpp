// The general compression of a device's logic address space over 2,000 fragmented blocks.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Global/Constants.h"
#include "support/DeviceFakes.h"

namespace {

// Times one CompressLogicIDs call per round on a device that is built anew, with its providers,
// while the timer is paused, so that each call meets the same fragmented layout.
void BM_CompressLogicIDs(benchmark::State& state) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    Mpd_ns::TBaseDevice device(nullptr, 64);
    std::vector<std::unique_ptr<QrbTest::TFakeLogicProvider>> blocks;
    // One free address between every two blocks.
    for (int i = 0; i < count; ++i) {
      // The second argument runs 1, 3, 5 up to 3999 for 2,000 blocks, well within 16 bits.
      blocks.push_back(std::make_unique<QrbTest::TFakeLogicProvider>(
          6, static_cast<std::uint16_t>(1 + 2 * i), 1));
      device.GetLogicAllocList().push_back(blocks.back().get());
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(device.CompressLogicIDs(1));
    state.PauseTiming();
    // The list holds raw pointers, and blocks, declared after device, is destroyed first; clearing
    // here leaves the device no dangling entries.
    device.GetLogicAllocList().clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CompressLogicIDs)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
