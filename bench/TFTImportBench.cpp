// Importing the TFT views of one device into another on the sample hardware database: schemes
// of 10 and of 100 views of 64 elements each, preset, analysed and imported into an empty
// device. The cost per view of the large import should stay within 1.5 times that of the small.
#include <benchmark/benchmark.h>

#include "BenchSampleDatabase.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTExportData.h"
#include "QRBMPData/TFTView/TFTImportExportControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace {

constexpr int kImportElementsPerView = 64;

void FillImportScheme(Mpd_ns::IBaseDevice* device, int views) {
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  for (int v = 0; scheme && v < views; ++v) {
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    if (!view) return;
    const std::uint16_t types[4] = {Mpd_ns::TFT_ELEM_BUTTON, 3, 4, Mpd_ns::TFT_ELEM_PICTURE};
    for (int e = 0; e < kImportElementsPerView; ++e) {
      const std::int32_t x = (e % 8) * 30;
      const std::int32_t y = (e / 8) * 30;
      view->AddControl(types[e % 4], Mpd_ns::TTFTRect{x, y, x + 20, y + 20}, -1);
    }
  }
}

void BM_ImportViews(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Mpd_ns::TMPObjectVec* devices = project.GetNetDevices();
  auto* source = dynamic_cast<Mpd_ns::TBaseDevice*>(devices->InsertNewObject(-1));
  const int views = static_cast<int>(state.range(0));
  FillImportScheme(source, views);
  Mpd_ns::TTFTExportData exported(source);
  exported.Collect();
  for (auto _ : state) {
    state.PauseTiming();
    auto* target = dynamic_cast<Mpd_ns::TBaseDevice*>(devices->InsertNewObject(-1));
    {
      Mpd_ns::TTFTExportData data(target);
      data.AsBO()->CopyFrom(exported.AsBO(), nullptr);
      Mpd_ns::TTFTImportExportControl control;
      state.ResumeTiming();
      data.Preset(0, &control);
      int count = 0;
      benchmark::DoNotOptimize(data.Analyse(&control, &count));
      benchmark::DoNotOptimize(data.Import(&control));
      state.PauseTiming();
    }
    devices->DeleteObject(target->AsMPO()->AsBO());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * views);
}
BENCHMARK(BM_ImportViews)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
