// The wizard data of a wizard device of the sample: reading the wizard definitions of the
// hardware database once after a reset, and one read of all sixty properties through the
// property manager. Goal: both together under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "support/SampleNetDevice.h"

namespace {

struct WizardBenchDevice {
  WizardBenchDevice() {
    device = scope.AddSampleDevice(L"Bench");
    if (!device) return;
    device->SetPropertyUInt8(L"WizType", 1);
    device->SetPropertyUInt8(L"WizMode", 1);
    // The on-air output functions the sample's wizard keywords name.
    auto* audio = dynamic_cast<Mpd_ns::TAudio*>(device->GetAudio());
    for (std::uint32_t id = 1; audio && id <= 2; ++id)
      if (Mpd_ns::IMPObject* made = audio->GetOutputFcts()->InsertNewObject(-1))
        made->AsBO()->SetID(id, 0);
    device->RefreshWizardData();
    data = dynamic_cast<Mpd_ns::TWizardData*>(device->GetWizardData());
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TWizardData* data = nullptr;
};

void BM_LoadWizardDefinitions(benchmark::State& state) {
  WizardBenchDevice bench;
  if (!bench.data) return state.SkipWithError("the sample device has no wizard data");
  for (auto _ : state) {
    state.PauseTiming();
    bench.data->Reset();
    state.ResumeTiming();
    bench.data->LoadWizardDefinitions();
    if (!bench.data->GetLeftOnAirOutputFct()) return state.SkipWithError("no on-air function");
  }
}
BENCHMARK(BM_LoadWizardDefinitions)->Unit(benchmark::kMicrosecond);

void BM_ReadAllSixtyProperties(benchmark::State& state) {
  WizardBenchDevice bench;
  if (!bench.data) return state.SkipWithError("the sample device has no wizard data");
  const std::uint16_t group = bench.data->GetGroupNumber(Bo_ns::PROP_GROUP_FIXED_NAME);
  std::uint64_t read = 0;
  for (auto _ : state) {
    for (std::uint32_t i = 0; i < 60; ++i) {
      Bo_ns::IQRBProperty* property = bench.data->GetGroupPropertyByIndex(i, group);
      Bo_ns::TQRBPropertyData value;
      if (property && bench.data->GetPropertyValue(property, value)) ++read;
    }
  }
  benchmark::DoNotOptimize(read);
  state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ReadAllSixtyProperties)->Unit(benchmark::kMicrosecond);

}  // namespace
