// The I/O configuration's controllers on a device of the sample with 500 analogue boxes: the
// unit browser's tree of all units with their ports built for the device, and the signal list
// of a MADI-64 (64 channels) built again for a changed filter word.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitBrowse.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Components/QRBMPControls/QRBMpCtrls/MpCtrlsRegistration.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "support/SampleNetDevice.h"

namespace {

// Measures two I/O configuration controls against one large device that Bench() builds on first
// use and both benchmarks share. The browser benchmark makes and sets up a new control in each
// iteration, so its whole construction counts. The signal benchmark sets its controls up once and
// times only the change of the filter word together with the row count that follows.
constexpr std::uint32_t kIOConfigBenchBoxes = 500;
constexpr std::uint32_t kIOConfigBenchMADI64 = 1301;
// The bits combine to 0xC0004423. BM_SignalFilterChange switches bit 0 alone and leaves the rest
// as they are.
constexpr std::uint32_t kIOConfigBenchWord = 0xC0000000u | 1u | 2u | 32u | (1u << 10) | (1u << 14);

struct IOConfigBenchDevice {
  IOConfigBenchDevice() {
    Qrb_ctrls::RegisterControlTypes();
    Mp_ctrls::RegisterMpCtrlsClasses();
    device = scope.AddSampleDevice(L"Bench");
    // The last argument runs from 100 to 599 here, and the MADI-64 takes 99, so no two of the
    // units share a number.
    for (std::uint32_t i = 0; i < kIOConfigBenchBoxes; ++i) QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 100 + i);
    madi = QrbTest::InsertSampleUnit(device, kIOConfigBenchMADI64, 99);
  }
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* madi = nullptr;
};

IOConfigBenchDevice& Bench() {
  // Built once and never deleted: setup stays out of later runs, and no destructor runs at process
  // exit, when other static objects may be gone already.
  static auto* device = new IOConfigBenchDevice;
  return *device;
}

void BM_BrowseAllUnitsWithPorts(benchmark::State& state) {
  Mpd_ns::TNetDevice* device = Bench().device;
  std::uint32_t rows = 0;
  for (auto _ : state) {
    Mp_ctrls::TQRBEditCtrlIOUnitBrowse browse(nullptr, nullptr);
    browse.Initialize();
    browse.SetEditMode(Qrbobjedit::cmEdit);
    browse.SetBrowseMode(2);
    browse.SetItemMask(kIOConfigBenchWord);
    browse.SetContext(device->AsMPO()->AsBO(), true, nullptr);
    rows = browse.GetElementCount(nullptr, true, false);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_BrowseAllUnitsWithPorts)->Unit(benchmark::kMillisecond);

void BM_SignalFilterChange(benchmark::State& state) {
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse browse(nullptr, nullptr);
  browse.Initialize();
  browse.SetEditMode(Qrbobjedit::cmEdit);
  browse.SetBrowseMode(3);
  browse.SetContext(Bench().madi->AsMPO()->AsBO(), true, nullptr);
  Mp_ctrls::TQRBEditCtrlIOUnitSignals signalList(nullptr, nullptr);
  signalList.Initialize();
  signalList.SetEditMode(Qrbobjedit::cmEdit);
  signalList.SetContext(Bench().madi->AsMPO()->AsBO(), true, nullptr);
  std::uint32_t rows = 0;
  bool audio = true;
  for (auto _ : state) {
    // The flag flips before use, so the first iteration sets 0xC0004422 and the second 0xC0004423.
    // The word therefore differs from the previous one in each further iteration.
    audio = !audio;
    signalList.SetSignalFilter(audio ? kIOConfigBenchWord : kIOConfigBenchWord & ~1u);
    // The two filter words may list different numbers of rows; the maximum keeps the counter
    // independent of which one came last.
    rows = std::max(rows, signalList.GetElementCount(nullptr, false, false));
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_SignalFilterChange)->Unit(benchmark::kMillisecond);

}  // namespace
