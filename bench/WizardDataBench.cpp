// The wizard data of a wizard device of the sample: reading the wizard definitions of the
// hardware database once after a reset, and one read of all sixty properties through the
// property manager. Goal: both together under 5 ms. And the PPM walk that a meter setting runs
// over 10 and 100 views of 20 meters each. Goal: the time per meter of the larger walk within
// 1.3 times that of the smaller.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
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

// Each round changes the scale of every meter of every view.
void BM_PPMWalk(benchmark::State& state) {
  WizardBenchDevice bench;
  if (!bench.data) return state.SkipWithError("the sample device has no wizard data");
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(bench.device->GetTFTScheme());
  const auto views = static_cast<std::uint32_t>(state.range(0));
  constexpr std::uint32_t kMeters = 20;
  for (std::uint32_t v = 0; scheme && v < views; ++v) {
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView(v + 1));
    for (std::uint32_t m = 0; view && m < kMeters; ++m) {
      const auto left = static_cast<std::int32_t>(m * 12);
      view->AddControl(Mpd_ns::TFT_ELEM_PPM, Mpd_ns::TTFTRect{left, 0, left + 10, 60}, -1);
    }
  }
  if (!scheme || scheme->GetViews()->Size() != views) return state.SkipWithError("no views");
  std::uint32_t scale = 0;
  for (auto _ : state) {
    scale = scale == 1 ? 2 : 1;
    bench.data->SetPropertyUInt32(L"PPM_Scale", scale);
  }
  state.SetItemsProcessed(state.iterations() * views * kMeters);
}
BENCHMARK(BM_PPMWalk)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
