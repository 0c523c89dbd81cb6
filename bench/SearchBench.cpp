// The object search on a project of 16 sample devices of 500 I/O units each: a whole run
// (collecting and matching) as the executor thread does it, and the main thread's share of a
// run: preparing it and taking over 1,000 hits into the controller's list. Goal: the run under
// 1 s, the main thread's share under 20 ms; "ofGoal" is the measured time over the goal (under 1
// meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlSearch.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;
using SearchBenchClock = std::chrono::steady_clock;

constexpr int kSearchBenchDevices = 16;
constexpr std::uint32_t kSearchBenchUnits = 500;

// The project, built once: every unit labelled "Unit d-u"; the units of the first two devices
// also hold "Stagebox", 1,000 title hits in all.
struct SearchBenchProject {
  SearchBenchProject() {
    for (int d = 0; d < kSearchBenchDevices; ++d) {
      Mpd_ns::IBaseDevice* device = app.AddNetDevice();
      if (!device) continue;
      app.Undo()->BeginEdit();
      for (std::uint32_t u = 0; u < kSearchBenchUnits; ++u) {
        std::wstring label = L"U" + std::to_wstring(d) + L"-" + std::to_wstring(u);
        if (d < 2) label += L" Stagebox";
        if (QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 10 + u, label)) ++units;
      }
      app.Undo()->EndEdit(L"Units");
    }
  }
  Bo_ns::IBlockObject* Root() { return app.Project()->AsMPO()->AsBO(); }

  QrbTest::RunningApp app;
  std::uint32_t units = 0;
};

SearchBenchProject& SearchBenchShared() {
  static SearchBenchProject project;
  return project;
}

struct SearchBenchSink : ISearchResultSink {
  void SetProgress(std::int64_t, std::int64_t) override {}
  void ApplyResults(const TSearchHits& given) override { hits = given.size(); }
  std::size_t hits = 0;
};

void SearchBenchGoal(benchmark::State& state, double seconds, std::int64_t runs, double goalMs) {
  const double ms = runs > 0 ? 1000.0 * seconds / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["goalMs"] = goalMs;
  state.counters["ofGoal"] = ms / goalMs;
}

// Collecting and matching of every option, as Execute runs them on the executor thread.
void BM_SearchRun16x500(benchmark::State& state) {
  SearchBenchProject& p = SearchBenchShared();
  if (p.units != kSearchBenchDevices * kSearchBenchUnits) return state.SkipWithError("units not inserted");
  SearchBenchSink sink;
  TSearchResultBuilder builder(&sink, nullptr);
  TEditControllerSearchParams params;
  params.SetRoot(p.Root());
  params.SetText(L"stagebox");
  builder.ApplyParams(params);
  double seconds = 0;
  std::int64_t runs = 0;
  std::size_t hits = 0;
  std::size_t objects = 0;
  double collecting = 0;
  for (auto _ : state) {
    builder.Prepare();
    const auto start = SearchBenchClock::now();
    const bool collected = builder.CollectObjects(p.Root());
    const auto walked = SearchBenchClock::now();
    if (collected) builder.MatchObjects();
    seconds += std::chrono::duration<double>(SearchBenchClock::now() - start).count();
    collecting += std::chrono::duration<double>(walked - start).count();
    ++runs;
    hits = builder.GetResults().size();
    objects = builder.GetObjectCount();
  }
  if (hits < 1000) return state.SkipWithError("fewer than 1,000 hits");
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["collectMs"] = runs > 0 ? 1000.0 * collecting / static_cast<double>(runs) : 0;
  SearchBenchGoal(state, seconds, runs, 1000);
}
BENCHMARK(BM_SearchRun16x500)->Unit(benchmark::kMillisecond)->Iterations(5);

// The main thread's share: the controller's prepare of a run, the hand-over of 1,000 hits into
// its list and the three texts of every row the Search page lists.
void BM_SearchHandOver1000Hits(benchmark::State& state) {
  SearchBenchProject& p = SearchBenchShared();
  TSearchHits hits;
  Mpd_ns::TMPObjectVec* first = nullptr;
  for (int d = 0; d < 2; ++d) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(p.app.Project()->GetNetDevices()->GetByIndex(d));
    first = device ? device->GetIOUnits() : nullptr;
    for (std::uint32_t i = 0; first && i < first->Size() && hits.size() < static_cast<std::size_t>(1000); ++i)
      if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(first->GetByIndex(i)))
        hits.push_back(std::make_shared<TSearchResultItem>(unit->AsMPO()->AsEO(), 1));
  }
  if (hits.size() < 1000) return state.SkipWithError("fewer than 1,000 units");
  hits.resize(1000);
  TEditControllerSearch controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  double seconds = 0;
  std::int64_t runs = 0;
  std::uint32_t listed = 0;
  for (auto _ : state) {
    const auto start = SearchBenchClock::now();
    controller.GetBuilder()->Prepare();
    controller.ApplyResults(hits);
    // The Search page lists every hit with its three texts.
    listed = 0;
    for (const TSearchHit& hit : controller.GetResults()) {
      for (std::int32_t column = 0; column < 3; ++column)
        benchmark::DoNotOptimize(controller.GetElementText(hit.get(), column));
      ++listed;
    }
    seconds += std::chrono::duration<double>(SearchBenchClock::now() - start).count();
    ++runs;
    state.PauseTiming();
    controller.ApplyResults(TSearchHits{});
    state.ResumeTiming();
  }
  if (listed != hits.size()) return state.SkipWithError("the controller did not list every hit");
  state.counters["rows"] = static_cast<double>(listed);
  SearchBenchGoal(state, seconds, runs, 20);
  controller.SetEditMode(cmOff);
}
BENCHMARK(BM_SearchHandOver1000Hits)->Unit(benchmark::kMillisecond);

}  // namespace
