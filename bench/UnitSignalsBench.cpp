// A unit's channels from its part's signals: the rebuild over unchanged signals (every channel
// kept in its place) and the first build after the audio was taken down, for parts of 64 and of
// 640 channels (inputs and outputs, mono), over the tests' fixture database.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/SampleUnits.h"

namespace {

// One input and one output signal of count/2 mono channels each.
std::string SignalPart(std::uint32_t type, std::uint32_t count) {
  std::string part = "<PART typeid=\"" + std::to_string(type) + "\" name=\"Bench" +
                     std::to_string(count) + "\" class=\"4\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Main\">";
  for (int output = 0; output < 2; ++output) {
    part += "<SIGNAL SignalID=\"" + std::to_string(output + 1) + "\" Type=\"1\" Output=\"" +
            std::to_string(output) + "\">";
    for (std::uint32_t i = 0; i < count / 2; ++i)
      part += "<CHANNEL Name=\"Ch " + std::to_string(i + 1) + "\" Offset=\"" + std::to_string(i) +
              "\" Format=\"0\" Type=\"3\" Range=\"1\"/>";
    part += "</SIGNAL>";
  }
  return part + "</FUNCTIONBLOCK></PART>";
}

struct SignalBenchUnits {
  SignalBenchUnits() : parts(SignalPart(60, 64) + SignalPart(61, 640)), scope(parts.c_str()) {
    small = scope.Add(1, 60);
    large = scope.Add(2, 61);
  }
  std::string parts;
  QrbTest::SampleUnitScope scope;
  Mpd_ns::TIOUnit* small = nullptr;
  Mpd_ns::TIOUnit* large = nullptr;
};

SignalBenchUnits& Units() {
  static auto* units = new SignalBenchUnits;
  return *units;
}

Mpd_ns::TIOUnit* UnitOf(std::int64_t channels) {
  return channels == 64 ? Units().small : Units().large;
}

void BM_InitAudioRebuild(benchmark::State& state) {
  Mpd_ns::TIOUnit* unit = UnitOf(state.range(0));
  const Mpd_ns::TPrevTypeInfo previous{unit->GetTypeID(), unit->GetModeBits(), 0};
  for (auto _ : state) unit->InitAudio(unit->GetPartInfo(), previous);
  state.counters["channels"] = static_cast<double>(unit->GetChannels()->Size());
  state.counters["per_channel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InitAudioRebuild)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);

void BM_InitAudioFresh(benchmark::State& state) {
  Mpd_ns::TIOUnit* unit = UnitOf(state.range(0));
  const Mpd_ns::TPrevTypeInfo previous{unit->GetTypeID(), unit->GetModeBits(), 0};
  for (auto _ : state) {
    state.PauseTiming();
    unit->DeinitAudio(previous);
    state.ResumeTiming();
    unit->InitAudio(unit->GetPartInfo(), previous);
  }
  state.counters["channels"] = static_cast<double>(unit->GetChannels()->Size());
  state.counters["per_channel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InitAudioFresh)->Arg(64)->Arg(640)->Unit(benchmark::kMicrosecond);

}  // namespace
