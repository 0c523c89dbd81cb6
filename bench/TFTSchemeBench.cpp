// Writing and reading the TFT scheme of a device on the sample hardware database: schemes of 10
// and of 100 views of 64 elements each, in the 32-bit binary format. The cost per element of
// the large scheme should stay within 1.3 times that of the small one.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchSampleDatabase.h"
#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"

namespace {

// Both benchmarks fill a scheme in a temporary project through the fixture and send it through the
// binary filter into or out of a memory stream. Write serves as the measured work of the write
// benchmark and as the source of the bytes for the read benchmark. Writer and reader have to agree
// on this version and on the block name, which each passes on its own.
constexpr std::uint32_t kVersion = 0x09020100;
constexpr int kElementsPerView = 64;

struct TSchemeFixture {
  TSchemeFixture() : project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {}
  Mpd_ns::TTFTScheme* AddScheme() {
    auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    // Null if the inserted object or its scheme is not of the expected type.
    return device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
  }
  // AddScheme hands out plain pointers reached through this project, so the fixture has to outlive
  // their use.
  Mpd_ns::TMPProject project;
};

// n views of 64 elements of four types on a grid of 8 x 8.
void FillScheme(Mpd_ns::TTFTScheme* scheme, int views) {
  for (int v = 0; v < views; ++v) {
    auto* view = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
    if (!view) return;
    const std::uint16_t types[4] = {Mpd_ns::TFT_ELEM_BUTTON, 3, 4, Mpd_ns::TFT_ELEM_PICTURE};
    for (int e = 0; e < kElementsPerView; ++e) {
      // Column and row of the grid: e = 13 gives x = 150 and y = 30, so the rectangle runs from
      // 150, 30 to 170, 50, with 10 cells free before the next.
      const std::int32_t x = (e % 8) * 30;
      const std::int32_t y = (e / 8) * 30;
      view->AddControl(types[e % 4], Mpd_ns::TTFTRect{x, y, x + 20, y + 20}, -1);
    }
  }
}

std::vector<std::uint8_t> Write(Mpd_ns::TTFTScheme* scheme) {
  Platform::MemoryStream stream;
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = kVersion;
  Bo_ns::TBinaryFilter32(&stream, 0, &versions).Write(L"QX9", scheme);
  return stream.Bytes();
}

void BM_WriteScheme(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TSchemeFixture fixture;
  Mpd_ns::TTFTScheme* scheme = fixture.AddScheme();
  const int views = static_cast<int>(state.range(0));
  FillScheme(scheme, views);
  for (auto _ : state) benchmark::DoNotOptimize(Write(scheme));
  state.SetItemsProcessed(state.iterations() * views * kElementsPerView);
}
BENCHMARK(BM_WriteScheme)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_ReadScheme(benchmark::State& state) {
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TSchemeFixture fixture;
  Mpd_ns::TTFTScheme* source = fixture.AddScheme();
  const int views = static_cast<int>(state.range(0));
  FillScheme(source, views);
  const std::vector<std::uint8_t> bytes = Write(source);
  for (auto _ : state) {
    // Making the target, the stream and the versions stays outside the timing. Each pass needs an
    // unread stream and a newly made target.
    state.PauseTiming();
    Mpd_ns::TTFTScheme* target = fixture.AddScheme();
    Platform::MemoryStream stream(bytes);
    Bo_ns::TBlockFilterVersion versions;
    versions.fileVersion = kVersion;
    state.ResumeTiming();
    Bo_ns::TBinaryFilter32(&stream, 0, &versions).Read(L"QX9", target);
    state.PauseTiming();
    // Index 1 is the target only while the source's device is the sole other one, so each pass has
    // to remove its target before the next is added.
    fixture.project.GetNetDevices()->DeleteObject(fixture.project.GetNetDevices()->GetByIndex(1));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * views * kElementsPerView);
}
BENCHMARK(BM_ReadScheme)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
