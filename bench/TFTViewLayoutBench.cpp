// The cell map of a TFT view on the sample hardware database: its rebuild and 10,000 look-ups
// of the element at a cell, on views of 16 and of 160 elements. The look-up should take the
// same time on both (within 1.1 times) and the rebuild per element within 1.5 times.
#include <benchmark/benchmark.h>

#include "BenchSampleDatabase.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace {

struct TLayoutFixture {
  explicit TLayoutFixture(int elements) : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    // 10 x 10 elements, 16 to a row, 15 cells apart.
    for (int e = 0; view && e < elements; ++e) {
      const std::int32_t x = (e % 16) * 15;
      const std::int32_t y = (e / 16) * 15;
      view->AddControl(Mpd_ns::TFT_ELEM_PPM, Mpd_ns::TTFTRect{x, y, x + 10, y + 10}, -1);
    }
  }
  Mpd_ns::TMPProject project;
  Mpd_ns::TTFTView* view = nullptr;
};

void BM_RebuildCellMap(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  const int elements = static_cast<int>(state.range(0));
  TLayoutFixture fixture(elements);
  for (auto _ : state) fixture.view->RebuildCellMap();
  state.SetItemsProcessed(state.iterations() * elements);
}
BENCHMARK(BM_RebuildCellMap)->Arg(16)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_GetControlAtCell(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TLayoutFixture fixture(static_cast<int>(state.range(0)));
  fixture.view->RebuildCellMap();
  for (auto _ : state) {
    // Cells of the first row of elements, which both views hold.
    for (int i = 0; i < 10000; ++i)
      benchmark::DoNotOptimize(
          fixture.view->GetControlAtCell(Mpd_ns::TTFTPoint{(i * 7) % 240, (i * 3) % 10}));
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_GetControlAtCell)->Arg(16)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
