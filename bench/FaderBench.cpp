// Fader strips of a device of the sample: placing 250 channels on layer A of 250 faders, each
// placement first searching every strip for the layer that showed the channel; and placing them
// again on layer B, which takes each one off its layer A. The whole placement of 250 is one row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/Fader.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::int64_t kFaderBenchStrips = 250;

struct FaderBenchDevice {
  FaderBenchDevice() {
    Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
    audio = device ? device->GetAudio() : nullptr;
    for (std::int64_t i = 0; audio && i < kFaderBenchStrips; ++i) {
      auto* fader = dynamic_cast<Mpd_ns::TFader*>(audio->GetFaders()->InsertNew(-1));
      auto* channel = dynamic_cast<Mpd_ns::TFaderCh*>(audio->GetFaderChannels()->InsertNew(-1));
      if (!fader || !channel) return;
      fader->SetMixerNumber(0);
      channel->SetMixerNumber(0);
      faders.push_back(fader);
      channels.push_back(channel);
    }
  }
  bool Ready() const { return faders.size() == static_cast<std::size_t>(kFaderBenchStrips); }
  void ClearLayers() {
    for (Mpd_ns::TFader* fader : faders)
      for (std::uint8_t id = 0; id < 4; ++id) fader->SetLayerChannel(id, nullptr, nullptr);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::IAudio* audio = nullptr;
  std::vector<Mpd_ns::TFader*> faders;
  std::vector<Mpd_ns::TFaderCh*> channels;
};

void BM_PlaceChannelsOnFaders(benchmark::State& state) {
  FaderBenchDevice bench;
  if (!bench.Ready()) return state.SkipWithError("the sample device has no audio system");
  const auto layer = static_cast<std::uint8_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    bench.ClearLayers();
    // Layer B moves every channel off a layer A that the search has to find first.
    if (layer == 1)
      for (std::size_t i = 0; i < bench.faders.size(); ++i)
        bench.faders[i]->SetLayerChannel(0, bench.channels[i], nullptr);
    state.ResumeTiming();
    for (std::size_t i = 0; i < bench.faders.size(); ++i)
      if (!bench.faders[i]->SetLayerChannel(layer, bench.channels[i], nullptr))
        return state.SkipWithError("a placement changed nothing");
  }
  state.SetItemsProcessed(state.iterations() * kFaderBenchStrips);
}
BENCHMARK(BM_PlaceChannelsOnFaders)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
