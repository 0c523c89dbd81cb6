// The texts and matching of logic IDs: the display name of every registered logic ID in projects
// of 2 and 16 devices with 2,000 IDs each (reported per ID), and the matching of 5,000 source
// patterns against 100 destination profiles (reported per run of all 500,000 pairs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIDTexts.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "support/DeviceFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

namespace {

using namespace Mpd_ns;

// Measures two costs of logic IDs: building their display names and matching source patterns with
// destination profiles. The names benchmark sets up the framework once per process, builds its
// devices, signals and IDs before the timed loop, and then reaches the IDs through the project's
// registry, not through the model's own list. The matching benchmark needs neither framework nor
// project, as it runs on plain structs filled from the loop index.
constexpr int kTextsIDsPerDevice = 2000;
constexpr int kTextsProvidersPerDevice = 500;

// Devices whose objects provide signals of a few kinds (logic functions, channel off, system
// functions over one block), and IDs spread over them.
struct TextsModel {
  explicit TextsModel(int deviceCount) {
    for (int d = 0; d < deviceCount; ++d) {
      TBaseDevice* device = sample.AddDevice(13, 64 + d);
      device->SetLabel(L"Studio");
      owners.push_back(std::make_unique<TMPObject>(device, 900, 0, 0));
      systemBlocks.push_back(
          std::make_unique<TLogicProviderID>(owners.back().get(), 9, 30, 0, nullptr));
      std::vector<TLogicProviderID*> local;
      for (int i = 0; i < kTextsProvidersPerDevice; ++i) {
        owners.push_back(std::make_unique<TMPObject>(device, 1000 + i, 0, 0));
        owners.back()->SetLabel(L"Door");
        // The remainder of i by 5 picks the kind: 0 to 2 pass 6, 3 passes 25, and 4 builds on this
        // device's system block, which is still the last one pushed. For example, i = 34 has
        // remainder 4 and passes 34 % 28 = 6.
        if (i % 5 == 4)
          signals.push_back(std::make_unique<TLogicProviderID>(
              owners.back().get(), 9, systemBlocks.back()->GetBaseRef(),
              static_cast<std::uint16_t>(i % 28)));
        else
          signals.push_back(std::make_unique<TLogicProviderID>(
              owners.back().get(), i % 5 == 3 ? 25 : 6, 1, 1, nullptr));
        local.push_back(signals.back().get());
      }
      for (int i = 0; i < kTextsIDsPerDevice; ++i) {
        // Counting back from the end of owners stays within the last 100 objects of the current
        // device. The value carries the device number in its top byte, 0x40 for device 64, and the
        // signal's first address below it; with 500 signals and 2,000 IDs, four IDs name each
        // signal.
        ids.push_back(std::make_unique<TLogicID>(owners[owners.size() - 1 - i % 100].get(),
                                                 sample.Registry(1), L"Source", 0));
        *ids.back()->GetValueRef() = (static_cast<std::uint32_t>(64 + d) << 24) |
                                     local[i % local.size()]->GetFirstAddress();
      }
    }
  }
  // Members are destroyed in reverse order, so IDs go before signals, signals before the system
  // blocks they were built on, and all of them before their owners and the project. Keep this
  // order: the later objects were constructed from raw pointers to the earlier ones.
  QrbTest::TestDeviceProject sample;
  std::vector<std::unique_ptr<TMPObject>> owners;
  std::vector<std::unique_ptr<TLogicProviderID>> systemBlocks;
  std::vector<std::unique_ptr<TLogicProviderID>> signals;
  std::vector<std::unique_ptr<TLogicID>> ids;
};

struct TextsStarted {
  TextsStarted() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
  }
  // These members are constructed before the constructor's body runs, so the types are registered
  // with the framework and fakes already in place.
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::DeviceFakeClasses fakes;
};

void TextsStartOnce() { static TextsStarted started; }

void BM_DisplayNamesOfAllIDs(benchmark::State& state) {
  TextsStartOnce();
  TextsModel model(static_cast<int>(state.range(0)));
  Bo_ns::TRegisteredValues* registry = model.sample.Registry(1);
  std::size_t count = 0;
  for (auto _ : state) {
    // Restarted on every pass, so it ends as the IDs of one pass and can be multiplied by the
    // iterations below.
    count = 0;
    for (Bo_ns::IRegisteredValue* value : *registry) {
      auto* id = dynamic_cast<TLogicID*>(value);
      if (!id) continue;
      benchmark::DoNotOptimize(id->GetDisplayName(true, false));
      ++count;
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
  state.counters["ids"] = static_cast<double>(count);
}
BENCHMARK(BM_DisplayNamesOfAllIDs)->Arg(2)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_Matches(benchmark::State& state) {
  std::vector<TLogicSourcePattern> patterns(5000);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    TLogicSourcePattern& p = patterns[i];
    p.ProviderType = static_cast<std::uint8_t>(1 + i % 30);
    // The cycles are linked: as 8 divides 16, device numbers 64 and 72 get flags 0 in every
    // pattern, and 65 and 73 get 0x80.
    static const std::uint32_t kFlags[] = {0, 0x80, 0x02, 0x04, 0x20, 0x40, 0x100, 0x01};
    p.Flags = kFlags[i % 8];
    p.DeviceNumber = static_cast<std::uint16_t>(64 + i % 16);
    p.Number = static_cast<std::uint32_t>(i % 300);
    p.SendLimit = 200;
  }
  std::vector<TLogicDestInfo> profiles(100);
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    TLogicDestInfo& d = profiles[i];
    static const std::uint32_t kCapabilities[] = {0x40, 0x42, 0x44, 0xC0, 0x140, 0x01};
    d.Capabilities = kCapabilities[i % 6];
    d.DeviceNumber = static_cast<std::uint16_t>(64 + i % 16);
    d.GlobalLogicLimit = 200;
    d.GlobalLogicNumber = static_cast<std::uint16_t>(i % 10);
  }
  for (auto _ : state) {
    std::size_t matched = 0;
    for (const TLogicSourcePattern& p : patterns)
      for (const TLogicDestInfo& d : profiles) matched += Matches(p, d) ? 1 : 0;
    // Using the sum keeps the compiler from dropping the matching calls.
    benchmark::DoNotOptimize(matched);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * patterns.size() *
                                                    profiles.size()));
}
BENCHMARK(BM_Matches)->Unit(benchmark::kMillisecond);

}  // namespace
