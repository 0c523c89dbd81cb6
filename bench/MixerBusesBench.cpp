// How many clean feeds a mixer of a device of the sample may still create, with 250 fader
// channels and 64 clean feeds, each fed by a channel of its own: with the flag (the asking
// channel's own feed left out) and without it ("us/call", thread CPU time).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdint>

#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "support/SampleNetDevice.h"

namespace {

constexpr std::uint32_t kChannels = 250;
constexpr std::uint32_t kCleanFeeds = 64;

void SetLimit(Mpd_ns::TNetDevice* device, const wchar_t* name, std::int32_t value) {
  Mpd_ns::IMPObject* item = device->GetOverrideValues()->InsertNewObject(-1);
  item->AsPM()->SetPropertyText(L"Label", name);
  item->AsPM()->SetPropertyInt32(L"Value", value);
}

// The time the thread ran: the machines the benchmarks run on are shared.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_GetAllowedCleanFeedCount(benchmark::State& state) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no sample device");
  SetLimit(device, L"RESOURCE.MAX_FADER_CHS", 2000);
  SetLimit(device, L"RESOURCE.MAX_CLEANFEEDS", 128);
  SetLimit(device, L"RESOURCE.MAX_BUSES", 1000);
  auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(device->GetVirtualMixer(0));
  if (!mixer) return state.SkipWithError("no mixer");
  Mpd_ns::IFaderCh* asking = nullptr;
  for (std::uint32_t i = 0; i < kChannels; ++i) {
    Mpd_ns::IFaderCh* channel = mixer->InsertFaderChannel(-1);
    if (!channel) return state.SkipWithError("no fader channel made");
    if (i < kCleanFeeds && !mixer->InsertCleanFeed(1, channel))
      return state.SkipWithError("no clean feed made");
    if (i == kCleanFeeds / 2) asking = channel;
  }
  if (device->GetAudio()->GetCleanFeeds()->Size() != kCleanFeeds)
    return state.SkipWithError("the device holds other clean feeds");
  const bool flag = state.range(0) != 0;
  double seconds = 0;
  std::uint32_t allowed = 0;
  for (auto _ : state) {
    std::uint32_t code = 0;
    const double start = ThreadSeconds();
    allowed = mixer->GetAllowedCleanFeedCount(code, 1, flag, asking);
    seconds += ThreadSeconds() - start;
    benchmark::DoNotOptimize(code);
  }
  if (allowed != 1) state.SkipWithError("the limits left no room");
  state.counters["us/call"] = seconds * 1e6 / static_cast<double>(state.iterations());
}

}  // namespace

// The argument: 1 with the flag, 0 without.
BENCHMARK(BM_GetAllowedCleanFeedCount)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
