// Device access on the sample: a console's web "Export" for consoles of 10 and 100 panel
// modules, per module, as stored (under its limit), unlimited, and written with its entry; and
// the administration with 20 and 200 device users written through the 32-bit binary filter,
// per user.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Global/Administration.h"
#include "QRBMPData/Global/WebConfig.h"
#include "support/SampleNetDevice.h"

namespace {

// The sample's frame holds four modules and has no followed port that leads to a further frame,
// so a larger console is a chain of frames: a central module in the last slot of a frame is
// cabled over its TFT port to a central module in the first slot of the next frame, the other
// slots hold fader modules, and the export walks from the first frame through every frame and
// module.
struct ExportDevice {
  static constexpr std::uint32_t kSlots = 4;
  static constexpr std::uint32_t kFirstID = 100;

  explicit ExportDevice(std::uint32_t modules) {
    device = scope.AddSampleDevice(L"Bench");
    Mpd_ns::IIOUnit* frame = nullptr;
    Mpd_ns::IIOUnit* last = nullptr;
    for (std::uint32_t i = 0; i < modules && ok; ++i) {
      const std::uint32_t slot = i % kSlots + 1;
      const std::uint32_t base = kFirstID + (i / kSlots) * (kSlots + 1);
      if (slot == 1) {
        frame = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFrame4, base);
        ++frames;
      }
      const bool linked = (slot == 1 && last) || (slot == kSlots && i + 1 < modules);
      Mpd_ns::IIOUnit* module = QrbTest::InsertSampleUnit(
          device, linked ? QrbTest::kSampleCentral : QrbTest::kSampleFader4, base + slot);
      ok = frame && module && frame->ConnectPart(slot, module, 1, false);
      if (ok && slot == 1 && last) ok = last->ConnectPart(3, module, 3, false);
      if (linked) ++centrals;
      last = module;
    }
    auto* web = dynamic_cast<Mpd_ns::TWebConfig*>(device->GetWebConfig());
    console = web && ok ? dynamic_cast<Mpd_ns::TWebConsoleConfig*>(web->GetWebConsoleConfig(kFirstID))
                        : nullptr;
    ok = ok && console;
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::TWebConsoleConfig* console = nullptr;
  std::uint32_t frames = 0;
  std::uint32_t centrals = 0;
  bool ok = true;
};

// How often the text names a unit of that part type.
std::uint32_t CountType(const std::wstring& text, std::uint32_t type) {
  const std::wstring needle = Platform::FormatW(L"\"TypeID\" : %u", type);
  std::uint32_t count = 0;
  for (std::size_t at = text.find(needle); at != std::wstring::npos;
       at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

// The checks every export benchmark makes before it times: the console reaches every module.
bool ExportReachesEveryModule(ExportDevice& bench, std::uint32_t modules) {
  const std::wstring whole = bench.console->BuildExport(std::wstring::npos);
  return CountType(whole, QrbTest::kSampleFader4) == modules - bench.centrals &&
         CountType(whole, QrbTest::kSampleCentral) == bench.centrals &&
         CountType(whole, QrbTest::kSampleFrame4) == bench.frames;
}

// "Export" as the program stores it before each write: styled when it fits the limit, else
// compact, else "{}". At 100 modules the styled text is far over the limit and compact is kept.
void BM_WebConsoleExport(benchmark::State& state) {
  const auto modules = static_cast<std::uint32_t>(state.range(0));
  ExportDevice bench(modules);
  if (!bench.ok) return state.SkipWithError("the sample console could not be cabled");
  if (!ExportReachesEveryModule(bench, modules))
    return state.SkipWithError("the export does not reach every module of the console");
  const std::wstring stored = bench.console->BuildExport();
  // 2 styled, 1 compact, 0 the empty object.
  state.counters["form"] = stored == bench.console->BuildExport(std::wstring::npos) ? 2
                           : stored == L"{}"                                        ? 0
                                                                                    : 1;
  std::size_t size = 0;
  for (auto _ : state) {
    const std::wstring text = bench.console->BuildExport();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["stored_chars"] = static_cast<double>(size);
  state.counters["frames"] = bench.frames;
  state.counters["centrals"] = bench.centrals;
  state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_WebConsoleExport)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The styled text without the limit, which the program never stores past 32768 characters: it
// grows with the depth of each chained frame as well as with the module count.
void BM_WebConsoleExportUnlimitedStyled(benchmark::State& state) {
  const auto modules = static_cast<std::uint32_t>(state.range(0));
  ExportDevice bench(modules);
  if (!bench.ok) return state.SkipWithError("the sample console could not be cabled");
  if (!ExportReachesEveryModule(bench, modules))
    return state.SkipWithError("the export does not reach every module of the console");
  std::size_t size = 0;
  for (auto _ : state) {
    const std::wstring text = bench.console->BuildExport(std::wstring::npos);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["chars"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_WebConsoleExportUnlimitedStyled)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The console's entry written through the 32-bit binary filter: "Export" rebuilt and streamed.
void BM_WriteWebConsoleEntry(benchmark::State& state) {
  const auto modules = static_cast<std::uint32_t>(state.range(0));
  ExportDevice bench(modules);
  if (!bench.ok) return state.SkipWithError("the sample console could not be cabled");
  std::size_t bytes = 0;
  for (auto _ : state) {
    Platform::MemoryStream stream;
    Bo_ns::TBinaryFilter32(&stream, 0, nullptr).Write(L"QA9", bench.console);
    bytes = stream.Bytes().size();
    benchmark::DoNotOptimize(stream.Memory());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * modules);
}
BENCHMARK(BM_WriteWebConsoleEntry)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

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
