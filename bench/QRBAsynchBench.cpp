// Background tasks: the round trip of one run from Start to ProcessResult on the main thread,
// on an executor that waits for work, and the service's cycle check over 8 and 64 lent
// executors whose tasks are scheduled but not yet due.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Platform/Dispatcher.h"

namespace {

class CountingTask : public TQRBAsyncTaskBase {
 public:
  explicit CountingTask(IQRBAsyncService* service) : TQRBAsyncTaskBase(1, service, L"BENCH") {}
  ~CountingTask() override { Detach(); }
  void ProcessResult() override { ++results; }
  int results = 0;
};

void BM_StartToProcessResult(benchmark::State& state) {
  auto& dispatcher = Platform::Dispatcher::Instance();
  dispatcher.SetMainThread();
  TQRBAsynchServiceBase service;
  CountingTask task(nullptr);
  task.SetPriority(16);  // the process's own priority, as a foreground owner would set it
  task.SetService(&service);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const int before = task.results;
    task.Start(false);
    while (task.results == before) dispatcher.WaitAndProcess(std::chrono::milliseconds(5));
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_StartToProcessResult)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Counts per executor: with items processed set to the executors, the rate compares 8 and 64.
void BM_CycleCheck(benchmark::State& state) {
  auto& dispatcher = Platform::Dispatcher::Instance();
  dispatcher.SetMainThread();
  const auto count = static_cast<std::size_t>(state.range(0));
  TQRBAsynchServiceBase service;
  std::vector<TQRBAsyncTaskPtr<CountingTask>> tasks;
  for (std::size_t i = 0; i < count; ++i) {
    tasks.push_back(TQRBAsyncTaskBase::Make<CountingTask>(&service));
    tasks.back()->SetCycleTime(3600 * 1000);
    tasks.back()->Start(false);  // scheduled an hour out: the check looks at it, starts nothing
  }
  for (auto _ : state) service.CycleCheck();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
  state.counters["ns_per_executor"] = benchmark::Counter(
      static_cast<double>(state.iterations() * count), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  tasks.clear();
  dispatcher.ProcessPending();
}
BENCHMARK(BM_CycleCheck)->Arg(8)->Arg(64);

}  // namespace
