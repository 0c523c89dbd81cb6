// The pot addresses of a device: filling every free address (up to 510) one block at a time, and a
// pot ID finding its provider by address among 50 and 500 registered providers.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Panel/PotID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

namespace {

using namespace Mpd_ns;

struct PotsStarted {
  PotsStarted() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

void StartPotsOnce() { static PotsStarted started; }

constexpr int kPotAddresses = 510;

// Every free address of one device taken by blocks of one address, first-fit from the first
// free one (the addresses below it are the device's own).
void BM_FillEveryPotAddress(benchmark::State& state) {
  StartPotsOnce();
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  TMPObject owner(device, 1000, 0, 0);
  const int firstFree = static_cast<int>(TPotProviderID(&owner, 6, 1, 1, nullptr).GetFirstAddress());
  if (firstFree < 1 || firstFree > kPotAddresses) {
    state.SkipWithError("no free pot address");
    return;
  }
  const int free = kPotAddresses - firstFree + 1;
  std::vector<std::unique_ptr<TPotProviderID>> blocks;
  blocks.reserve(free);
  for (auto _ : state) {
    for (int i = 0; i < free; ++i)
      blocks.push_back(std::make_unique<TPotProviderID>(&owner, 6, 1, 1, nullptr));
    benchmark::DoNotOptimize(blocks.back()->GetFirstAddress());
    state.PauseTiming();
    const bool filled = blocks.back()->GetFirstAddress() == kPotAddresses;
    blocks.clear();
    if (!filled) {
      state.SkipWithError("not filled");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * free);
}
BENCHMARK(BM_FillEveryPotAddress)->Unit(benchmark::kMillisecond);

// A pot ID per provider, looked up in turn.
void BM_PotGetProvider(benchmark::State& state) {
  StartPotsOnce();
  const int count = static_cast<int>(state.range(0));
  QrbTest::TestDeviceProject sample;
  TBaseDevice* device = sample.AddDevice(13, 64);
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TPotProviderID>> providers;
  std::vector<std::unique_ptr<TPotID>> ids;
  for (int i = 0; i < count; ++i) {
    owners.push_back(std::make_unique<TMPObject>(device, 1000 + i, 0, 0));
    providers.push_back(std::make_unique<TPotProviderID>(owners.back().get(), 6, 1, 1, nullptr));
    ids.push_back(std::make_unique<TPotID>(owners.back().get(), sample.Registry(3)));
    ids.back()->Store((64u << 24) | providers.back()->GetFirstAddress());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ids[next]->GetProvider());
    if (++next == ids.size()) next = 0;
  }
  state.SetItemsProcessed(state.iterations());
  ids.clear();
  providers.clear();
  owners.clear();
}
BENCHMARK(BM_PotGetProvider)->Arg(50)->Arg(500);

}  // namespace
