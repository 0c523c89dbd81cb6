// The I/O overview of a device of the sample with 500 analogue boxes: the units listed for
// inputs and outputs and the signals of one port summed over all units; and a source set on and
// cleared from 200 and 2,000 output channels (the model's own routings), per channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "support/SampleNetDevice.h"

namespace {

// Times queries and routing changes on one large device that is built on first use and shared by
// the three benchmarks. The constructor sorts the channels of the boxes by direction: outputs are
// collected as routing targets, and the first channel that is not an output becomes the source.
// The two list benchmarks only question the device's I/O configuration, while the routing
// benchmark changes the model and clears its routings again in the same iteration.
constexpr std::uint32_t kBoxes = 500;

struct OverviewBenchDevice {
  OverviewBenchDevice() {
    device = scope.AddSampleDevice(L"Bench");
    for (std::uint32_t i = 0; i < kBoxes; ++i) {
      Mpd_ns::IIOUnit* unit = QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 100 + i);
      Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
      for (std::uint32_t c = 0; channels && c < channels->Size(); ++c) {
        auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(c));
        // The direction is asked of the channel's provider, so a channel without one cannot be
        // sorted and is passed over.
        if (!channel || !channel->GetChannelProvider()) continue;
        if (channel->GetChannelProvider()->IsOutput())
          outputs.push_back(channel);
        else if (!source)
          source = channel;
      }
    }
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TIOChannel* source = nullptr;
  std::vector<Mpd_ns::TIOChannel*> outputs;
};

OverviewBenchDevice& Bench() {
  // Kept for the whole process and never deleted, so the 500 boxes are inserted only once.
  static auto* device = new OverviewBenchDevice;
  return *device;
}

void BM_ListUnits(benchmark::State& state) {
  Mpd_ns::IIOConfig* config = Bench().device->GetIOConfig();
  std::uint32_t listed = 0;
  for (auto _ : state) {
    // A new list for each iteration keeps the entries of earlier rounds from piling up; making and
    // destroying it is part of the measured time.
    Bo_ns::TObjectsList list;
    listed = config->ListUnits(0xC0000001, list, 0);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["units"] = listed;
}
BENCHMARK(BM_ListUnits)->Unit(benchmark::kMillisecond);

void BM_ListPortSignals(benchmark::State& state) {
  Mpd_ns::IIOConfig* config = Bench().device->GetIOConfig();
  std::uint32_t signals = 0;
  for (auto _ : state) {
    Bo_ns::TObjectsList list;
    signals = config->ListPortSignals(Mpd_ns::TUnitItemIdent(0, 0, 2), 0xC0000001, list);
    benchmark::DoNotOptimize(list.Count());
  }
  state.counters["signals"] = signals;
}
BENCHMARK(BM_ListPortSignals)->Unit(benchmark::kMillisecond);

void BM_SetSubChannelSource(benchmark::State& state) {
  OverviewBenchDevice& bench = Bench();
  const auto count = static_cast<std::size_t>(state.range(0));
  Mpd_ns::TAudioID source = bench.source->GetAudioID(0);
  // Setting the ID 0 as source is how a routing is cleared below.
  Mpd_ns::TAudioID empty(bench.scope.Project(), 0u);
  for (auto _ : state) {
    for (std::size_t i = 0; i < count && i < bench.outputs.size(); ++i)
      bench.outputs[i]->SetSubChannelSource(&source, 0);
    // Clearing belongs to the iteration: without it, the next round would set a source that the
    // outputs already have.
    for (std::size_t i = 0; i < count && i < bench.outputs.size(); ++i)
      bench.outputs[i]->SetSubChannelSource(&empty, 0);
  }
  // The divisor is count, so the figure is the time for one set plus one clear per channel when
  // outputs holds that many. For 2,000 channels each of the 500 boxes has to supply four outputs.
  state.counters["per_channel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(count),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetSubChannelSource)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
