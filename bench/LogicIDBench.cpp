// The lookups of logic IDs: an ID finding its provider by address, and a provider clearing the
// IDs that name it, at 10,000 and 100,000 registered IDs over 1,000 and 10,000 providers of one
// device. Reported per lookup and per registered ID.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

namespace {

using namespace Mpd_ns;

// A project with one device whose objects own providers of one signal each, and IDs spread
// evenly over them.
struct LogicModel {
  LogicModel(int ids, int providers) {
    device = sample.AddDevice(13, 64);
    for (int i = 0; i < providers; ++i) {
      owners.push_back(std::make_unique<TMPObject>(device, 1000 + i, 0, 0));
      signals.push_back(
          std::make_unique<TLogicProviderID>(owners.back().get(), 6, 1, 1, nullptr));
    }
    for (int i = 0; i < ids; ++i) {
      references.push_back(std::make_unique<TLogicID>(owners[i % providers].get(),
                                                      sample.Registry(1), L"Source", 0));
      *references.back()->GetValueRef() =
          (64u << 24) | signals[i % providers]->GetFirstAddress();
    }
  }
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = nullptr;
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TLogicProviderID>> signals;
  std::vector<std::unique_ptr<TLogicID>> references;
};

struct Started {
  Started() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

void StartOnce() { static Started started; }

void BM_GetProvider(benchmark::State& state) {
  StartOnce();
  LogicModel model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.references[next]->GetProvider());
    if (++next == model.references.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetProvider)
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({100000, 1000})
    ->Args({100000, 10000});

// Each run clears the IDs of the next provider; the walk over every registered ID is the cost.
void BM_RemoveLogicIDs(benchmark::State& state) {
  StartOnce();
  LogicModel model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t next = 0;
  for (auto _ : state) {
    model.signals[next]->RemoveLogicIDs();
    if (++next == model.signals.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveLogicIDs)
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({100000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
