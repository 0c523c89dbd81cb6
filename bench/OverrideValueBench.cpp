// A device's named constant with 0 and with 500 limit overrides: the look-up by the name's ID
// before the constants, for a name that no override has and for one that one has.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Platform/Format.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Device/OverrideValue.h"
#include "QRBMPData/Global/Constants.h"

namespace {

void FillOverrides(Mpd_ns::TBaseDevice& device, int count) {
  Mpd_ns::TMPObjectVec* vector = device.GetOverrideValues();
  for (int i = 0; i < count; ++i) {
    auto* item = new Mpd_ns::TOverrideValue(vector);
    vector->InsertElem(static_cast<std::uint32_t>(-1), item, false);
    item->SetPropertyText(L"Label", Platform::FormatW(L"RESOURCE.LIMIT_%d", i));
    item->SetPropertyInt32(L"Value", i);
  }
}

void BM_GetConst(benchmark::State& state, const wchar_t* name) {
  static const bool started = (Bo_ns::InitQRBData(), true);
  (void)started;
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  Mpd_ns::TBaseDevice device(nullptr, 64);
  FillOverrides(device, static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(device.GetConst(name, nullptr, 0, 0));
}

void BM_GetConstNotOverridden(benchmark::State& state) {
  BM_GetConst(state, L"RESOURCE.MAX_MUTE_LOGICS");
}
void BM_GetConstOverridden(benchmark::State& state) { BM_GetConst(state, L"RESOURCE.LIMIT_7"); }

BENCHMARK(BM_GetConstNotOverridden)->Arg(0)->Arg(500);
BENCHMARK(BM_GetConstOverridden)->Arg(500);

}  // namespace
