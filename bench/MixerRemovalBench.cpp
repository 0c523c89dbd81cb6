// Deleting one mixer of a device of the sample with four mixers, each with 250 fader channels,
// 128 faders, 64 buses and 8 consoles: the mixer's removal takes its members from the device's
// lists. Each run builds the device afresh (untimed) and deletes the second mixer once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/SampleNetDevice.h"

namespace {

// Times one DeleteObject call on a device's mixer list, with the clock stopped for everything
// around it. SetLimit first raises two limits of the device, mixers are added until there are
// four, Populate fills each, and the list then deletes the one at index 1. A setup step that
// reports failure ends the run with an error instead of a time.
constexpr std::uint32_t kChannels = 250;
constexpr std::uint32_t kFaders = 128;
constexpr std::int32_t kBuses = 64;
constexpr std::int32_t kConsoles = 8;

void SetLimit(Mpd_ns::TNetDevice* device, const wchar_t* name, std::int32_t value) {
  Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
  item->AsPM()->SetPropertyText(L"Label", name);
  item->AsPM()->SetPropertyInt32(L"Value", value);
}

// Buses are topped up to the total, so those a mixer already has count towards the 64. Channels,
// faders and consoles are added in full and must then match exactly: a mixer that began with one
// channel would end with 251 and give false.
bool Populate(Mpd_ns::TVirtualMixer* mixer) {
  for (std::uint32_t i = 0; i < kChannels; ++i)
    if (!mixer->InsertFaderChannel(-1)) return false;
  if (!mixer->InsertFaders(kFaders)) return false;
  while (mixer->GetSumBuses()->GetCount() < kBuses)
    if (!mixer->InsertBus()) return false;
  for (std::int32_t i = 0; i < kConsoles; ++i)
    if (!mixer->InsertConsole()) return false;
  return mixer->GetFaderChannels()->GetCount() == static_cast<std::int32_t>(kChannels) &&
         mixer->GetFaders()->GetCount() == static_cast<std::int32_t>(kFaders) &&
         mixer->GetConsoleNets()->GetCount() == kConsoles;
}

void BM_DeleteMixerWithItsMembers(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      QrbTest::SampleNetDeviceScope scope;
      Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
      if (!device) return state.SkipWithError("no sample device");
      // Raised before any mixer is filled: four mixers need 4 x 250 = 1000 fader channels and 4 x
      // 64 = 256 buses.
      SetLimit(device, L"RESOURCE.MAX_FADER_CHS", 2000);
      SetLimit(device, L"RESOURCE.MAX_BUSES", 1000);
      while (device->GetVirtualMixers()->Size() < 4)
        if (!device->AddVirtualMixer()) return state.SkipWithError("no mixer made");
      std::vector<Mpd_ns::TVirtualMixer*> mixers;
      for (std::uint8_t m = 0; m < 4; ++m) {
        mixers.push_back(dynamic_cast<Mpd_ns::TVirtualMixer*>(device->GetVirtualMixer(m)));
        if (!mixers.back() || !Populate(mixers.back()))
          return state.SkipWithError("the mixer could not be populated");
      }
      Mpd_ns::TMPObjectVec* list = device->GetVirtualMixers();
      state.ResumeTiming();
      list->DeleteObject(mixers[1]->AsBO());
      state.PauseTiming();
      // Uses the pointer taken before the deletion, since index 2 of the list may now name a
      // different mixer.
      if (mixers[2]->GetFaderChannels()->GetCount() != static_cast<std::int32_t>(kChannels))
        return state.SkipWithError("another mixer lost members");
    }
    // Resumed only after the inner block has closed, so that destroying the scope stays untimed
    // too.
    state.ResumeTiming();
  }
}
// Five repetitions of one deletion each give five samples, and the added statistic reports the
// least of them.
BENCHMARK(BM_DeleteMixerWithItsMembers)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

}  // namespace
