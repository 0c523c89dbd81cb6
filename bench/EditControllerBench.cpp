// The edit controller's lists at the size of a large project: 64 devices with 500 units each,
// listed as a tree. SetContext rebuilds every list and record; finding an element's index or
// its list object (without the equality test) is one hashed look-up at any size.
#include <benchmark/benchmark.h>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Platform/Dispatcher.h"

namespace {

using namespace Qrbobjedit;

// Times the rebuilding and the two look-ups of an edit controller over a tree that is made once
// per run, before the timed loop. The constructor adds the devices with their units as kids and
// sets the first context, so the benchmarks start from a filled controller. Both look-up
// benchmarks gather a sample of elements beforehand and cycle through it, which keeps GetElementAt
// out of the timing.
struct LargeTree {
  explicit LargeTree(int devices, int units) : resolver(&root) {
    for (int d = 0; d < devices; ++d) {
      QrbTest::TECItem* device = root.items.Add(static_cast<std::uint32_t>(d + 1), L"Device");
      for (int u = 0; u < units; ++u) device->AddKid(static_cast<std::uint32_t>(u + 1), L"Unit");
    }
    Platform::Dispatcher::Instance().SetMainThread();
    controller.SetEditMode(cmEdit);
    controller.SetOption(eco_TreeList, true);
    controller.SetContext(&root.items, true, nullptr);
  }
  // Declared first and so destroyed last: resolver keeps the address of root, and controller lists
  // its items.
  QrbTest::TECRoot root;
  QrbTest::TECUIDResolver resolver;
  QrbTest::TECTestController controller;
};

void BM_SetContextOfAProject(benchmark::State& state) {
  LargeTree tree(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // The constructor has already set this same context, so even the first pass is a rebuild and not
  // a first fill.
  for (auto _ : state) tree.controller.SetContext(&tree.root.items, true, nullptr);
  state.counters["elements"] = tree.controller.GetElementCount(nullptr, true, false);
}
BENCHMARK(BM_SetContextOfAProject)->Args({64, 500})->Args({8, 500})->Unit(benchmark::kMillisecond);

void BM_GetElementIndex(benchmark::State& state) {
  LargeTree tree(static_cast<int>(state.range(0)), 500);
  const std::uint32_t count = tree.controller.GetElementCount(nullptr, true, false);
  std::vector<Bo_ns::IQRBEditObject*> elements;
  // Steps of 97 spread the sample over the whole list; 1,002 elements (two devices and their 1,000
  // units) would give 11 samples.
  for (std::uint32_t i = 0; i < count; i += 97) elements.push_back(tree.controller.GetElementAt(nullptr, i));
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.controller.GetElementIndex(elements[next]));
    next = (next + 1) % elements.size();
  }
}
// From 2 to 64 devices the list grows 32 times; a look-up that does not depend on size should take
// about the same time in both runs.
BENCHMARK(BM_GetElementIndex)->Arg(2)->Arg(64);

void BM_FindListObjectOfWithoutEquality(benchmark::State& state) {
  LargeTree tree(static_cast<int>(state.range(0)), 500);
  const std::uint32_t count = tree.controller.GetElementCount(nullptr, true, false);
  std::vector<Bo_ns::IQRBEditObject*> elements;
  for (std::uint32_t i = 0; i < count; i += 97) elements.push_back(tree.controller.GetElementAt(nullptr, i));
  std::size_t next = 0;
  std::int32_t flat = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.controller.FindListObjectOf(elements[next], &flat, nullptr, false));
    next = (next + 1) % elements.size();
  }
}
BENCHMARK(BM_FindListObjectOfWithoutEquality)->Arg(2)->Arg(64);

}  // namespace
