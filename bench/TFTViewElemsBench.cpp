// The elements controller of a TFT view on the sample hardware database: the arrow-key search
// for the neighbour of the one element of a view, where there is nothing to find (every probe
// runs), and the fill of the controller's list from a view of 250 elements. Goal: under 5 ms each.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSampleDatabase.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPLogic/CtrlTFTViewElems.h"

namespace {

struct TElemsFixture {
  explicit TElemsFixture(int elements) : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    // 25 to a row, 10 cells apart; one alone stands in the middle.
    for (int e = 0; view && e < elements; ++e) {
      const std::int32_t x = elements == 1 ? 120 : (e % 25) * 10;
      const std::int32_t y = elements == 1 ? 120 : (e / 25) * 10;
      view->AddControl(Mpd_ns::TFT_ELEM_BUTTON, Mpd_ns::TTFTRect{x, y, x + 8, y + 8}, -1);
    }
    controller = std::make_unique<Qrbobjedit::TEditControllerTFTViewElems>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(Qrbobjedit::cmEdit);
    controller->SetContext(view, true, nullptr);
  }
  Mpd_ns::TMPProject project;
  Mpd_ns::TTFTView* view = nullptr;
  std::unique_ptr<Qrbobjedit::TEditControllerTFTViewElems> controller;
};

void BM_SelectInDirectionNothingThere(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TElemsFixture fixture(1);
  fixture.controller->Select(fixture.controller->GetElementAt(nullptr, 0), true);
  fixture.view->RebuildCellMap();
  for (auto _ : state) benchmark::DoNotOptimize(fixture.controller->SelectElementInDirection(Qrbobjedit::kTFTKeyLeft));
}
BENCHMARK(BM_SelectInDirectionNothingThere)->Unit(benchmark::kMicrosecond);

void BM_FillViewOf250Elements(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TElemsFixture fixture(250);
  for (auto _ : state) {
    fixture.controller->ClearObjectLists();
    fixture.controller->UpdateObjectsList();
  }
  state.SetItemsProcessed(state.iterations() * 250);
}
BENCHMARK(BM_FillViewOf250Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
