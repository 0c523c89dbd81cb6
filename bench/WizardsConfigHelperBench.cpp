// Reading the wizard picture of the sample's wizard console, and of the same console with 100
// more units (I/O units with no wizard role): the reading walks the core's ports and the wizard
// keys, so the added units should cost little. Then the wizard's structural changes: the fader
// count up and down, and the core type.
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

// The fader count from 4 to 16 and back: three fader modules inserted, connected and deleted
// again, the desk re-typed twice.
void BM_FaderCountFourToSixteenAndBack(benchmark::State& state) {
  static auto* bench = new WizardHelperBenchDevice(0);
  if (!bench->helper) {
    state.SkipWithError("the sample's wizard console could not be made");
    return;
  }
  bench->data->SetChangeOperations(bench->helper.get());
  bench->helper->InitWizardGlobalConfig();
  bench->data->SetPropertyUInt32(L"FaderCount", 4);
  for (auto _ : state) {
    bench->data->SetPropertyUInt32(L"FaderCount", 16);
    bench->data->SetPropertyUInt32(L"FaderCount", 4);
  }
  state.counters["modules"] = static_cast<double>(bench->data->GetFaderModules().size());
}
BENCHMARK(BM_FaderCountFourToSixteenAndBack)->Unit(benchmark::kMillisecond);

// The core type changed and back: each change redoes the fitting and reconnects every role at
// the ports of the new mode (the console with one fader module and no box, which both modes
// hold).
void BM_CoreTypeChangeAndBack(benchmark::State& state) {
  static auto* bench = new WizardHelperBenchDevice(0);
  if (!bench->helper) {
    state.SkipWithError("the sample's wizard console could not be made");
    return;
  }
  bench->data->SetChangeOperations(bench->helper.get());
  bench->helper->InitWizardGlobalConfig();
  bench->data->SetPropertyUInt32(L"FaderCount", 8);
  bench->data->SetPropertyUInt32(L"MultiIOModule_1_Type", 0);
  for (auto _ : state) {
    bench->data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW2);
    bench->data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW1);
  }
  state.counters["core"] = static_cast<double>(bench->device->GetIOUnit(1)->GetTypeID());
}
BENCHMARK(BM_CoreTypeChangeAndBack)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The core's ports with a unit at them.
std::uint32_t UsedCorePorts(Mpd_ns::IIOUnit* core) {
  std::uint32_t used = 0;
  for (std::uint32_t port = 1; core && port <= 32; ++port)
    if (core->GetUnitAtPort(port)) ++used;
  return used;
}

// The same change with every port in use that both cores' modes hold: the smaller core's mode
// takes one fader module and then no box beside it, so the console keeps its module, power
// module, central module and the MADI and Dante modules and gains the Gigabit option module,
// each reconnected at the port of its role in the new mode.
void BM_CoreTypeChangeAndBackEveryPortInUse(benchmark::State& state) {
  static auto* bench = new WizardHelperBenchDevice(0);
  if (!bench->helper) {
    state.SkipWithError("the sample's wizard console could not be made");
    return;
  }
  Mpd_ns::TWizardData* data = bench->data.get();
  data->SetChangeOperations(bench->helper.get());
  bench->helper->InitWizardGlobalConfig();
  data->SetPropertyUInt32(L"FaderCount", 4 + 4 * data->GetMaxFaderModules(2));
  data->SetPropertyUInt32(L"MultiIOModule_1_Type", 0);
  Mpd_ns::WizSetGigabitAudioOption(data, true);
  Mpd_ns::IIOUnit* core = bench->device->GetIOUnit(1);
  const std::uint32_t before = UsedCorePorts(core);
  data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW2);
  if (core->GetTypeID() != QrbTest::kSampleCoreW2) {
    state.SkipWithError("the smaller core refused the console");
    return;
  }
  const std::uint32_t changed = UsedCorePorts(core);
  data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW1);
  for (auto _ : state) {
    data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW2);
    data->SetPropertyUInt32(L"DSPControllerType", QrbTest::kSampleCoreW1);
  }
  state.counters["ports"] = static_cast<double>(before);
  state.counters["portsW2"] = static_cast<double>(changed);
  state.counters["portsAfter"] = static_cast<double>(UsedCorePorts(core));
  state.counters["core"] = static_cast<double>(core->GetTypeID());
}
BENCHMARK(BM_CoreTypeChangeAndBackEveryPortInUse)->Unit(benchmark::kMillisecond);

}  // namespace
