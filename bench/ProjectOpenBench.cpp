// The open of a project of real sample units: 64 network devices of the sample's core with 100
// I/O units each (analogue and digital parts in turn), saved by the project manager and opened
// again through BeginOpenProject and FinishOpenProject over the project that is open. The
// replaced project is freed when the main thread's loop runs next, outside the timing; the
// finish step alone is timed too. The open's cost per unit is printed after the runs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "BenchRatios.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "support/SampleNetDevice.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDevices = 64;
constexpr int kUnitsPerDevice = 100;

struct World {
  World() {
    folder = fs::temp_directory_path() / ("qrb-open-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    file = Platform::FromUtf8((folder / "Sample.qp9").string());
    constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
    for (int d = 0; d < kDevices && ok; ++d) {
      Mpd_ns::IBaseDevice* device =
          scope.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      ok = device != nullptr;
      for (int u = 0; ok && u < kUnitsPerDevice; ++u)
        ok = device->InsertIOUnit(kParts[u % 3], 0, 0x3, 0xFFFFFFFF) != nullptr;
    }
    ok = ok && scope.manager.SaveProject(file, false, true);
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  QrbTest::SampleNetDeviceScope scope;
  fs::path folder;
  std::wstring file;
  bool ok = true;
};

// Made on first use and taken down by main before the statics it started go.
std::unique_ptr<World>& WorldHolder() {
  static std::unique_ptr<World> world;
  return world;
}

World& TheWorld() {
  if (!WorldHolder()) WorldHolder() = std::make_unique<World>();
  return *WorldHolder();
}

void Open(benchmark::State& state, bool finishOnly) {
  World& w = TheWorld();
  if (!w.ok) {
    state.SkipWithError("the sample project could not be built");
    return;
  }
  for (auto _ : state) {
    if (finishOnly) state.PauseTiming();
    const bool begun = w.scope.manager.BeginOpenProject(w.file, Bo_ns::TBlockFilterProgress{});
    if (finishOnly) state.ResumeTiming();
    if (!begun) {
      w.scope.manager.DiscardOpenProject();
      state.SkipWithError("open failed");
      break;
    }
    w.scope.manager.FinishOpenProject(0);
    state.PauseTiming();
    Platform::Dispatcher::Instance().ProcessPending();
    state.ResumeTiming();
  }
  state.counters["units"] = kDevices * kUnitsPerDevice;
}

void BM_OpenSampleProject(benchmark::State& state) { Open(state, false); }
void BM_FinishOpenSampleProject(benchmark::State& state) { Open(state, true); }

}  // namespace

BENCHMARK(BM_OpenSampleProject)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FinishOpenSampleProject)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  Platform::Dispatcher::Instance().SetMainThread();
  const int result = BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    const double open = reporter.Time("BM_OpenSampleProject");
    const double finish = reporter.Time("BM_FinishOpenSampleProject");
    const double units = kDevices * kUnitsPerDevice;
    if (open > 0)
      std::printf("\nOpen of %d x %d sample units, CPU (least of the repetitions): %.1f ms, %.1f us per unit\n",
                  kDevices, kUnitsPerDevice, open, open * 1000.0 / units);
    if (finish > 0) std::printf("  of it the finish step: %.1f ms\n", finish);
  });
  WorldHolder().reset();
  Platform::Dispatcher::Instance().ProcessPending();
  return result;
}
