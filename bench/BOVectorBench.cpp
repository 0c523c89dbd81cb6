// Object vectors at 1,000 / 10,000 / 100,000 elements: appending, finding by ID (through the
// ID index) and deleting by ID.
#include <benchmark/benchmark.h>

#include <memory>

#include "QRBData/BOVector.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/QRBDataTImpl.h"

namespace {

// A node starts with ID 0 and gets its real one in Fill. It has no fields to stream, so DoIOObject
// stays empty.
class TBenchNode : public Bo_ns::TBlockObject {
 public:
  explicit TBenchNode(Bo_ns::IBlockObject* parent) : TBlockObject(parent, 0, false, 0) {}
  const wchar_t* GetQualifiedClassName() override { return L"Bench_ns::TBenchNode"; }
  void DoIOObject(Bo_ns::TBlockFilter*) override {}
};

using TBenchVector = Bo_ns::TBOVector<TBenchNode>;

// Each benchmark function holds its own static instance, so the set-up runs at the first call of
// that function and not again when it is re-entered.
struct Framework {
  Framework() { Bo_ns::InitQRBData(); }
};

// Hands out the IDs 1 to n without gaps. The lookup and deletion benchmarks compute their IDs from
// this numbering.
void Fill(TBenchVector& v, std::int64_t n) {
  for (std::int64_t i = 1; i <= n; ++i) v.InsertNew(-1)->SetID(static_cast<std::uint32_t>(i), 0);
}

void BM_Insert(benchmark::State& state) {
  static Framework framework;
  for (auto _ : state) {
    auto v = std::make_unique<TBenchVector>(nullptr, 0, L"Node", 0);
    Fill(*v, state.range(0));
    benchmark::DoNotOptimize(v->Size());
    state.PauseTiming();
    // The vector is destroyed while the clock is stopped; its construction is part of the measured
    // time.
    v.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindByID(benchmark::State& state) {
  static Framework framework;
  TBenchVector v(nullptr, 0, L"Node", 0);
  Fill(v, state.range(0));
  std::uint32_t id = 1;
  const auto n = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(v.GetByID(id));
    // Keeps the ID within 1 to n, so every lookup is for an existing element: with n = 1000, 999
    // leads to 1000 and 1000 back to 1.
    id = id % n + 1;
  }
}

// Deleting uses up the elements, so each iteration fills a new vector off the clock. With n = 1000
// the IDs 500 to 599 are removed; a size below 198 would run past the last ID.
void BM_DeleteByID(benchmark::State& state) {
  static Framework framework;
  const auto n = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto v = std::make_unique<TBenchVector>(nullptr, 0, L"Node", 0);
    Fill(*v, state.range(0));
    state.ResumeTiming();
    // From the middle outwards, the unfavourable case for a sequence.
    for (std::uint32_t k = 0; k < 100; ++k) v->DeleteSubBO(n / 2 + k);
    state.PauseTiming();
    v.reset();
    state.ResumeTiming();
  }
  // The 100 must equal the number of deletions in the loop above.
  state.SetItemsProcessed(state.iterations() * 100);
}

}  // namespace

BENCHMARK(BM_Insert)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindByID)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_DeleteByID)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
