// The logic source tree's rebuild (layout and filter pass, as the builder's worker runs it) for
// a device with 64 master fader modules, 500 logic functions and two mixers (goal: under
// 300 ms), and a filter pass over the unchanged tree with the match cache warm (goal: under
// 50 ms). Over the built-in sample database; no GUI.
#include <benchmark/benchmark.h>

#include "Components/QRBMPControls/QRBLogicFrame/LogicTree/LogicTreeBuilder.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

// Times the logic tree builder on one large device that both benchmarks share. The device is
// filled on first use, and the first source of its first logic function becomes the destination
// that the tree is filtered for. Each benchmark hands its own builder the tree data and a filter
// key made from that same destination, then extracts the sources before applying the filter. They
// differ in whether the match cache is emptied between passes.
struct LargeLogicDevice {
  LargeLogicDevice() {
    device = app.AddNetDevice();
    if (!device) return;
    device->AddVirtualMixer();
    for (std::uint32_t i = 0; i < 64; ++i)
      if (auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(
              QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 100 + i, L"Fader")))
        unit->SetPropertyUInt8(L"PFader", 255);
    for (std::uint32_t i = 0; i < 500; ++i) {
      auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
      if (!function) break;
      function->SetID(i + 1, 0);
      // A new function gets one source holding 0xFFFFFFFF, so that Sources().At(0) has an entry to
      // return for the destination.
      function->GetSourceIDs()->InsertNewValue(static_cast<std::uint32_t>(-1));
      if (!destination) destination = function->Sources().At(0);
    }
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::ILogicID* destination = nullptr;
};

// Built by the first benchmark that asks and never deleted, so the application inside is not torn
// down during static destruction at exit.
LargeLogicDevice& Large() {
  static LargeLogicDevice* large = new LargeLogicDevice;
  return *large;
}

QRBLogicFrame::TLogicTreeData Settings(LargeLogicDevice& large) {
  QRBLogicFrame::TLogicTreeData data;
  data.project = large.app.Project();
  data.deviceID = large.device->AsMPO()->AsBO()->GetID();
  data.flags = QRBLogicFrame::kLTFlagInitialised;
  data.rebuild = true;
  data.destination = large.destination;
  return data;
}

void BM_Rebuild(benchmark::State& state) {
  LargeLogicDevice& large = Large();
  QRBLogicFrame::TQRBLogicTreeBuilder builder(nullptr);
  builder.SetTreeData(Settings(large));
  builder.SetFilterKey(Mpd_ns::TLogicDestInfo(large.destination, false));
  for (auto _ : state) {
    // Without this, passes after the first could take their matches from the cache, and the time
    // would no longer be that of a full rebuild.
    builder.ClearMatchCache();
    builder.ExtractLogicSources();
    builder.ApplyFilter(nullptr);
  }
  state.counters["nodes"] = builder.GetNodeCount();
  state.counters["evaluations"] = builder.GetEvaluationCount();
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMillisecond);

void BM_UnchangedFilterPass(benchmark::State& state) {
  LargeLogicDevice& large = Large();
  QRBLogicFrame::TQRBLogicTreeBuilder builder(nullptr);
  builder.SetTreeData(Settings(large));
  builder.SetFilterKey(Mpd_ns::TLogicDestInfo(large.destination, false));
  // This untimed extraction and first filter pass lay out the tree and fill the match cache. The
  // loop neither extracts nor clears again, so it times the filter alone.
  builder.ExtractLogicSources();
  builder.ApplyFilter(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(builder.ApplyFilter(nullptr));
  state.counters["nodes"] = builder.GetNodeCount();
}
BENCHMARK(BM_UnchangedFilterPass)->Unit(benchmark::kMillisecond);

}  // namespace
