// The free subscriber number of the global resources: n subscribers spread over ten resources of
// a project on the sample hardware database, the lowest number free in the middle so that the
// search walks the whole set; the rows of 25 and 250 compare the cost per call.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchSampleDatabase.h"
#include "QRBMPData/Global/GlobalData.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPProject.h"

namespace {

void FillResources(Mpd_ns::TMPProject& project, int n) {
  Bo_ns::IBOBaseVector* resources = project.GetGlobalData()->GetGlobalResources();
  for (int r = 0; r < 10; ++r) resources->InsertNew(-1);
  for (int i = 0; i < n; ++i) {
    auto* resource = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex(i % 10));
    resource->GetSubscribers()->InsertNew(-1);
  }
  // Number n stays used and one in the middle goes: the answer comes from the search.
  auto* middle = dynamic_cast<Mpd_ns::IGlobalResource*>(resources->GetByIndex((n / 2 - 1) % 10));
  if (Bo_ns::IBlockObject* gone = middle->GetSubscribers()->GetByID(static_cast<std::uint32_t>(n / 2)))
    middle->GetSubscribers()->DeleteObject(gone);
}

void BM_FreeSubscriberID(benchmark::State& state) {
  if (!Database().ok) return state.SkipWithError("the sample database did not import");
  const int n = static_cast<int>(state.range(0));
  Mpd_ns::TMPProject project(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  FillResources(project, n);
  Mpd_ns::IGlobalData* global = project.GetGlobalData();
  const auto highest = static_cast<std::uint32_t>(n);
  std::uint32_t found = 0;
  for (auto _ : state) {
    found = global->GetFreeSubscriberID(1, highest);
    benchmark::DoNotOptimize(found);
  }
  if (found != static_cast<std::uint32_t>(n / 2)) state.SkipWithError("the free number was not found");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FreeSubscriberID)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
