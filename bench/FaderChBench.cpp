// Fader channels of a device of the sample: inserting 25 and 250 channels (each takes its item
// ID, its block of four logic addresses and its pot address) and reading the same list back
// from the 32-bit binary form, per channel. The rows of 25 and 250 compare per channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "support/SampleNetDevice.h"

namespace {

Mpd_ns::TMPObjectVec* ChannelsOf(Mpd_ns::TNetDevice* device) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
}

bool InsertChannels(Mpd_ns::TMPObjectVec* channels, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    if (!dynamic_cast<Mpd_ns::TFaderCh*>(channels->InsertNew(-1))) return false;
  return true;
}

void ClearChannels(Mpd_ns::TMPObjectVec* channels) {
  while (channels->Size() != 0) channels->DeleteObject(channels->GetByIndex(channels->Size() - 1));
}

void BM_InsertFaderChannels(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(scope.AddSampleDevice(L"Bench"));
  if (!channels) return state.SkipWithError("the sample device has no audio system");
  for (auto _ : state) {
    if (!InsertChannels(channels, state.range(0))) return state.SkipWithError("no channel made");
    state.PauseTiming();
    ClearChannels(channels);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertFaderChannels)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_ReadFaderChannels(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(scope.AddSampleDevice(L"Bench"));
  if (!channels || !InsertChannels(channels, state.range(0)))
    return state.SkipWithError("the sample device has no audio system");
  Platform::MemoryStream written;
  Bo_ns::TBinaryFilter32(&written, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"FCH", channels);
  const std::vector<std::uint8_t> bytes = written.Bytes();
  for (auto _ : state) {
    state.PauseTiming();
    ClearChannels(channels);
    Platform::MemoryStream stream(bytes);
    state.ResumeTiming();
    Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"FCH", channels);
  }
  if (channels->Size() != static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("the list read back differs");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFaderChannels)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
