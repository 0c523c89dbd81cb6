// Walking every key of one mixer by index through its key collector, over a device vector of 64
// and of 512 virtual keys carriers of eight mixers in turn, each carrier with its key: each step
// counts the keys before the asked index anew.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "QRBData/ObjectRegistry.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Panel/KeyCarrierCollector.h"
#include "QRBMPData/Panel/VirtualKeysCarrier.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/MixerStandIn.h"

namespace {

void BM_WalkMixerKeysByIndex(benchmark::State& state) {
  static const bool started = (Bo_ns::InitQRBData(), Mpd_ns::RegisterMPTypes(), true);
  (void)started;
  const auto carriers = static_cast<std::uint32_t>(state.range(0));
  Mpd_ns::TMPObjectVec vector(&Mpd_ns::CLSID_TVirtualKeysCarrier, nullptr, 22, L"VIRTUALKEY", 0);
  for (std::uint32_t i = 0; i < carriers; ++i) {
    auto* carrier = dynamic_cast<Mpd_ns::TVirtualKeysCarrier*>(vector.InsertNew(-1));
    if (!carrier) {
      state.SkipWithError("no virtual keys carrier");
      return;
    }
    carrier->SetID(i + 1, 0);
    carrier->SetMixerNumber(static_cast<std::uint8_t>(i % 8));
    carrier->AddKey();
  }
  QrbTest::TMixerStandIn mixer(nullptr);
  mixer.SetID(3, 0);
  {
    Mpd_ns::TKeyCarrierCollector collector(&mixer, &vector, 0);
    const std::uint32_t keys = collector.GetKeyCount();
    for (auto _ : state) {
      std::uint32_t found = 0;
      for (std::uint32_t i = 0; i < keys; ++i) found += collector.GetKeyByIndex(i) != nullptr;
      benchmark::DoNotOptimize(found);
    }
    state.counters["keys"] = keys;
  }
  vector.Clear();
}

BENCHMARK(BM_WalkMixerKeysByIndex)->Arg(64)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
