// Fader channels of a device of the sample: inserting 25 and 250 channels (each takes its item
// ID, its block of four logic addresses and its pot address) and reading the same list back
// from the 32-bit binary form, per channel. The rows of 25 and 250 compare per channel. Then
// 250 channels assigned one by one to a mixer, each searching the device's snapshot-channel map
// for a free entry and adding one, and the status bits of 250 channels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/FaderCh.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// Times work on the channel list of a sample device that each benchmark makes for itself, so no
// run meets channels left by another. The list comes back null without a device or an audio
// system, and the callers then skip the run. Filling and emptying go through two helpers, which
// are timed only where insertion itself is measured.
Mpd_ns::TMPObjectVec* ChannelsOf(Mpd_ns::TNetDevice* device) {
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  return audio ? dynamic_cast<Mpd_ns::TMPObjectVec*>(audio->GetFaderChannels()) : nullptr;
}

// Stops at the first object that is not a TFaderCh and keeps those already inserted, so false can
// mean a partly filled list. After true, callers cast the entries back without a null check.
bool InsertChannels(Mpd_ns::TMPObjectVec* channels, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    if (!dynamic_cast<Mpd_ns::TFaderCh*>(channels->InsertNew(-1))) return false;
  return true;
}

// Works from the end, and tests the size before subtracting 1, so an empty list never yields a
// wrapped unsigned index.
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
    // Emptied outside the timing, so each iteration inserts into an empty list; otherwise the list
    // would grow by 250 per iteration and the time would depend on the iteration count.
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
  // The header mode and the name FCH must match those of the Read below, since both describe the
  // same bytes.
  Bo_ns::TBinaryFilter32(&written, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Write(L"FCH", channels);
  const std::vector<std::uint8_t> bytes = written.Bytes();
  for (auto _ : state) {
    state.PauseTiming();
    ClearChannels(channels);
    // A stream of its own for each iteration starts at the first byte again, and building it stays
    // out of the timing.
    Platform::MemoryStream stream(bytes);
    state.ResumeTiming();
    Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr).Read(L"FCH", channels);
  }
  // The list was emptied before the last Read, so this size comes from that Read alone.
  if (channels->Size() != static_cast<std::uint32_t>(state.range(0)))
    state.SkipWithError("the list read back differs");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadFaderChannels)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

void BM_AssignFaderChannelsToMixer(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(device);
  if (!channels || !InsertChannels(channels, state.range(0)))
    return state.SkipWithError("the sample device has no audio system");
  Mpd_ns::TMPObjectVec* maps = device->GetSnapshotChannels();
  for (auto _ : state) {
    state.PauseTiming();
    ClearChannels(maps);
    // Channels keep their mixer from the previous iteration, so each one is set back to
    // VMIXER_NONE and the map is emptied; the timed loop then assigns unassigned channels, with
    // the map growing from nothing.
    for (std::uint32_t i = 0; i < channels->Size(); ++i)
      dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i))->SetPropertyUInt8(L"MixerID", Mpd_ns::VMIXER_NONE);
    state.ResumeTiming();
    for (std::uint32_t i = 0; i < channels->Size(); ++i)
      dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i))->SetMixerNumber(0);
  }
  if (maps->Size() != channels->Size()) state.SkipWithError("the map does not hold every channel");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AssignFaderChannelsToMixer)->Arg(250)->Unit(benchmark::kMillisecond);

void BM_FaderChSpecialInfo(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TMPObjectVec* channels = ChannelsOf(scope.AddSampleDevice(L"Bench"));
  if (!channels || !InsertChannels(channels, state.range(0)))
    return state.SkipWithError("the sample device has no audio system");
  // Assigned before the timing, so the status bits are read from channels that belong to a mixer.
  for (std::uint32_t i = 0; i < channels->Size(); ++i)
    dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i))->SetMixerNumber(0);
  for (auto _ : state) {
    // The bits of all channels are merged and handed to DoNotOptimize, so the compiler cannot drop
    // the calls.
    unsigned bits = 0;
    for (std::uint32_t i = 0; i < channels->Size(); ++i)
      bits |= dynamic_cast<Mpd_ns::TFaderCh*>(channels->GetByIndex(i))->GetSpecialInfo();
    benchmark::DoNotOptimize(bits);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FaderChSpecialInfo)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
