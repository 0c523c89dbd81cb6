// The project manager on a large project: 64 stand-in devices of 1,000 objects each, saved to
// a file (the binary form with its CRC trailer, and the JSON form) and opened again through the
// whole open pipeline. The CRC-32 row times one pass over the same saved file, the floor below
// which an open cannot go.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "Platform/Dispatcher.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "support/DeviceStandIn.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Crc32.h"

namespace {

namespace fs = std::filesystem;

struct World {
  World() {
    // The manager takes its posted calls out of the dispatcher as it ends: made first, the
    // dispatcher outlives this static world.
    Platform::Dispatcher::Instance();
    Bo_ns::InitQRBData();
    QrbTest::RegisterDeviceStandIn();
    folder = fs::temp_directory_path() / "qrb-pm-bench";
    fs::create_directories(folder);
    file = Platform::FromUtf8((folder / "Large.qp9").string());
    json = Platform::FromUtf8((folder / "Large.json").string());
    manager = std::make_unique<Mpd_ns::TMPProjectManager>(false);
    manager->SetVersion(0x09020100);
    manager->NewProject(0);
    QrbTest::AddStandInDevices(*manager->GetActiveProject(), 64, 1000);
    manager->SaveProject(file, false, true);
    manager->SaveProjectJSON(json, true, true);
  }
  ~World() {
    manager.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  QrbTest::ProjectChildrenScope children;
  fs::path folder;
  std::wstring file;
  std::wstring json;
  std::unique_ptr<Mpd_ns::TMPProjectManager> manager;
};

World& TheWorld() {
  static World world;
  return world;
}

void FileBytes(benchmark::State& state, const std::wstring& name) {
  state.counters["bytes"] = static_cast<double>(fs::file_size(fs::path(Platform::ToUtf8(name))));
}

void SaveBinary(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) benchmark::DoNotOptimize(w.manager->SaveProject(w.file, false, true));
  FileBytes(state, w.file);
}

void SaveJSON(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) benchmark::DoNotOptimize(w.manager->SaveProjectJSON(w.json, true, true));
  FileBytes(state, w.json);
}

void OpenBinary(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    if (!w.manager->BeginOpenProject(w.file, Bo_ns::TBlockFilterProgress{})) {
      w.manager->DiscardOpenProject();
      state.SkipWithError("open failed");
      break;
    }
    w.manager->FinishOpenProject(0);
  }
  FileBytes(state, w.file);
}

void Crc32OfTheFile(benchmark::State& state) {
  World& w = TheWorld();
  Platform::MemoryStream stream;
  stream.LoadFromFile(fs::path(Platform::ToUtf8(w.file)));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        Qrbutil_ns::CalcCrc32(stream.Memory(), static_cast<std::size_t>(stream.Size())));
  FileBytes(state, w.file);
}

}  // namespace

BENCHMARK(SaveBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveJSON)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(Crc32OfTheFile)->Unit(benchmark::kMillisecond);
