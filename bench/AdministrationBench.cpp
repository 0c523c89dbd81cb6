// Device access on the sample: a console's web "Export" built for a frame with one and with four
// fader modules of 16 keys, per module; and the administration with 20 and 200 device users
// written through the 32-bit binary filter, per user.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/WebConfig.h"
#include "support/SampleNetDevice.h"

namespace {

// A frame of the sample with fader modules in its first slots: the sample's console holds four
// modules at most (its slots take modules, not further frames).
struct ExportDevice {
  explicit ExportDevice(std::uint32_t modules) {
    device = scope.AddSampleDevice(L"Bench");
    Mpd_ns::IIOUnit* frame = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, 100);
    for (std::uint32_t slot = 1; slot <= modules && frame; ++slot) {
      Mpd_ns::IIOUnit* fader = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 100 + slot);
      ok = ok && fader && frame->ConnectPart(slot, fader, 1, false);
    }
    auto* web = dynamic_cast<Mpd_ns::TWebConfig*>(device->GetWebConfig());
    console = web && frame ? dynamic_cast<Mpd_ns::TWebConsoleConfig*>(web->GetWebConsoleConfig(100))
                           : nullptr;
    ok = ok && console;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TWebConsoleConfig* console = nullptr;
  bool ok = true;
};

void BM_WebConsoleExport(benchmark::State& state) {
  const auto modules = static_cast<std::uint32_t>(state.range(0));
  ExportDevice bench(modules);
  if (!bench.ok) return state.SkipWithError("the sample console could not be cabled");
  std::size_t size = 0;
  for (auto _ : state) {
    const std::wstring text = bench.console->BuildExport();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["chars"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_WebConsoleExport)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_WriteDeviceUsers(benchmark::State& state) {
  const int users = static_cast<int>(state.range(0));
  QrbTest::SampleNetDeviceScope scope;
  auto* admin =
      dynamic_cast<Mpd_ns::TAdministration*>(scope.Project()->GetGlobalData()->GetAdministration());
  if (!admin) return state.SkipWithError("no administration");
  for (int i = 0; i < users; ++i)
    if (auto* user = dynamic_cast<Mpd_ns::IMPObject*>(admin->GetDeviceUsers()->InsertNew(-1))) {
      user->AsPM()->SetPropertyText(L"Name", Platform::FormatW(L"User no. %d", i));
      user->AsPM()->SetPropertyText(L"Password", Platform::FormatW(L"pw-%d", i));
    }
  std::size_t bytes = 0;
  for (auto _ : state) {
    Platform::MemoryStream stream;
    Bo_ns::TBinaryFilter32(&stream, 0, nullptr).Write(L"QA9", admin);
    bytes = stream.Bytes().size();
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * users);
}
BENCHMARK(BM_WriteDeviceUsers)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
