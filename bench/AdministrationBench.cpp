// Device access on the sample: a console's web "Export" built for a frame with 10 and 100
// described modules (frames chained slot to slot, each carrying fader modules), per module; and
// the administration with 20 and 200 device users written through the 32-bit binary filter,
// per user. The rows of n and 10 n compare per item.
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

// Frames in a chain, slot 1 to the previous frame's slot 2, faders in slots 3 and 4, until the
// console describes the number of modules (the first frame included).
struct ExportDevice {
  explicit ExportDevice(std::uint32_t modules) {
    device = scope.AddSampleDevice(L"Bench");
    std::uint32_t id = 100, made = 1;
    Mpd_ns::IIOUnit* frame = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, id++);
    first = frame;
    while (made < modules && frame) {
      for (std::uint32_t slot = 3; slot <= 4 && made < modules; ++slot, ++made) {
        Mpd_ns::IIOUnit* fader = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, id++);
        ok = ok && fader && frame->ConnectPart(slot, fader, 1, false);
      }
      if (made >= modules) break;
      Mpd_ns::IIOUnit* next = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, id++);
      ok = ok && next && frame->ConnectPart(2, next, 1, false);
      frame = next;
      ++made;
    }
    auto* web = dynamic_cast<Mpd_ns::TWebConfig*>(device->GetWebConfig());
    console = web ? dynamic_cast<Mpd_ns::TWebConsoleConfig*>(
                        web->GetWebConsoleConfig(first->AsMPO()->AsBO()->GetID()))
                  : nullptr;
    ok = ok && console;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* first = nullptr;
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
BENCHMARK(BM_WebConsoleExport)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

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
