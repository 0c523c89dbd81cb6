// Reading the wizard picture of the sample's wizard console, and of the same console with 100
// more units (I/O units with no wizard role): the reading walks the core's ports and the wizard
// keys, so the added units should cost little.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "support/SampleNetDevice.h"
#include "support/SampleWizardDevice.h"

namespace {

struct WizardHelperBenchDevice {
  explicit WizardHelperBenchDevice(std::uint32_t extra) {
    device = QrbTest::AddSampleWizardDevice(scope.manager);
    if (!device) return;
    for (std::uint32_t i = 0; i < extra; ++i)
      QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 100 + i);
    data = std::make_unique<Mpd_ns::TWizardData>(device);
    data->Reset();
    helper = std::make_unique<Mpd_ns::TWizardsConfigHelper>(data.get(), Mpd_ns::GetModelHWInfoDB(),
                                                            device);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  std::unique_ptr<Mpd_ns::TWizardData> data;
  std::unique_ptr<Mpd_ns::TWizardsConfigHelper> helper;
};

void BM_InitWizardGlobalConfig(benchmark::State& state) {
  static auto* plain = new WizardHelperBenchDevice(0);
  static auto* larger = new WizardHelperBenchDevice(100);
  WizardHelperBenchDevice& bench = state.range(0) == 0 ? *plain : *larger;
  if (!bench.helper) {
    state.SkipWithError("the sample's wizard console could not be made");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(bench.helper->InitWizardGlobalConfig());
  state.counters["faders"] = static_cast<double>(bench.data->GetPropertyUInt32(L"FaderCount"));
}
BENCHMARK(BM_InitWizardGlobalConfig)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
