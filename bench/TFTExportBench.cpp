// Saving and loading the TFT export data of a device on the sample hardware database: schemes of
// 10 and of 100 views of 64 elements each, collected and written as a ".qv9" file, and read back
// from it. The cost per element of the large file should stay within 1.3 times that of the small.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchSampleDatabase.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace {

// Times the writing and the reading of a TFT export file for a small and a large scheme. The
// fixture sets the program version, makes a temporary folder and owns the project; a helper then
// fills the device's scheme with views of a fixed number of elements. Saving collects the data
// once and writes the same file again and again, while loading writes the file once and reads it
// into a new object in each pass. Both report elements as items, so the rates for 10 and 100 views
// can be compared directly.
constexpr int kExportElementsPerView = 64;

struct TExportFixture {
  TExportFixture() : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    // The file carries the program's version, which a read checks.
    Mpd_ns::SetMPProgramVersion(0x09020100);
    // The process number in the name keeps two runs at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("tftexportbench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~TExportFixture() {
    // With an error code remove_all reports a failure here instead of throwing, which a destructor
    // must not do.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  Mpd_ns::TBaseDevice* AddDevice() {
    return dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
  }
  // Gives the same path on each call, so a load finds what the save before it wrote, and repeated
  // saves replace one file.
  std::wstring File() const { return Platform::FromUtf8((folder / "views.qv9").string()); }
  Mpd_ns::TMPProject project;
  std::filesystem::path folder;
};

// Adds the given number of views and stops early if the scheme yields none.
void FillExportScheme(Mpd_ns::IBaseDevice* device, int views) {
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  for (int v = 0; scheme && v < views; ++v) {
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    if (!view) return;
    const std::uint16_t types[4] = {Mpd_ns::TFT_ELEM_BUTTON, 3, 4, Mpd_ns::TFT_ELEM_PICTURE};
    for (int e = 0; e < kExportElementsPerView; ++e) {
      // Element 9 lands at x = 30, y = 30 and has the second type, 3. The 64 elements form a grid
      // of 8 by 8, with 16 of each type.
      const std::int32_t x = (e % 8) * 30;
      const std::int32_t y = (e / 8) * 30;
      view->AddControl(types[e % 4], Mpd_ns::TTFTRect{x, y, x + 20, y + 20}, -1);
    }
  }
}

void BM_SaveExport(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TExportFixture fixture;
  Mpd_ns::TBaseDevice* device = fixture.AddDevice();
  const int views = static_cast<int>(state.range(0));
  FillExportScheme(device, views);
  Mpd_ns::TTFTExportData data(device);
  // Collected once before the loop, so the measured time is that of writing alone.
  data.Collect();
  for (auto _ : state) benchmark::DoNotOptimize(data.SaveToFile(fixture.File()));
  state.SetItemsProcessed(state.iterations() * views * kExportElementsPerView);
}
BENCHMARK(BM_SaveExport)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_LoadExport(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TExportFixture fixture;
  Mpd_ns::TBaseDevice* device = fixture.AddDevice();
  const int views = static_cast<int>(state.range(0));
  FillExportScheme(device, views);
  {
    // The saving object lives only in this block and is gone before the timed reads begin.
    Mpd_ns::TTFTExportData data(device);
    data.Collect();
    if (!data.SaveToFile(fixture.File())) {
      state.SkipWithError("the file was not written");
      return;
    }
  }
  for (auto _ : state) {
    // A new object in each pass keeps data from an earlier read out of the next one; its
    // construction and destruction count towards the time.
    Mpd_ns::TTFTExportData back(device);
    if (!back.LoadFromFile(fixture.File())) {
      state.SkipWithError("the file was not read");
      return;
    }
  }
  // 10 views make 640 items in a pass and 100 views make 6,400.
  state.SetItemsProcessed(state.iterations() * views * kExportElementsPerView);
}
BENCHMARK(BM_LoadExport)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
