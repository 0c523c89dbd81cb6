// The channel parameter defaults of a mixer of the sample: one parameter set on the 48 selected
// Aux Control rows in one step (each row's plug-in made, set and compared with the firmware
// defaults), and the fill of the 67 rows while the mixer holds 40 plug-ins of its own.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlDSPParams.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;

// The first row of the Aux Controls and their number.
constexpr std::uint32_t kDSPBenchAuxRow = 19;
constexpr std::uint32_t kDSPBenchAuxRows = 48;

Mpd_ns::IVirtualMixer* DSPBenchMixer(QrbTest::RunningApp& app) {
  Mpd_ns::IBaseDevice* device = app.AddNetDevice();
  if (!device) return nullptr;
  Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
  if (!mixer) mixer = device->GetVirtualMixer(1);
  if (!mixer) mixer = device->AddVirtualMixer();
  return mixer;
}

void BM_SetDefaultParameterOn48AuxRows(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IVirtualMixer* mixer = DSPBenchMixer(app);
  if (!mixer) return state.SkipWithError("no mixer");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerChParamDefault controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  controller.SetContext(mixer->AsMPO()->AsBO(), true, nullptr);
  controller.SetUndoManager(app.Undo());
  controller.ClearSelection(true);
  for (std::uint32_t row = 0; row < kDSPBenchAuxRows; ++row) controller.SelectByIndex(kDSPBenchAuxRow + row);
  std::int32_t gain = -1;
  for (auto _ : state) {
    // A gain other than the last one, never the default: every row changes each time.
    gain = gain == -1 ? -2 : -1;
    if (!controller.SetDefaultParameter(1, gain)) return state.SkipWithError("nothing changed");
    state.PauseTiming();
    app.Undo()->ClearHistory();
    state.ResumeTiming();
  }
  state.counters["selected"] = static_cast<double>(controller.GetSelectedCount());
}
BENCHMARK(BM_SetDefaultParameterOn48AuxRows)->Unit(benchmark::kMillisecond);

void BM_Fill67RowsWith40OwnPlugins(benchmark::State& state) {
  QrbTest::RunningApp app;
  Mpd_ns::IVirtualMixer* mixer = DSPBenchMixer(app);
  if (!mixer) return state.SkipWithError("no mixer");
  TQRBEditClipboard clipboard(nullptr, nullptr);
  TEditControllerChParamDefault controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditClipboard(&clipboard);
  controller.SetEditMode(cmEdit);
  controller.SetContext(mixer->AsMPO()->AsBO(), true, nullptr);
  Bo_ns::IBOBaseVector* own = mixer->GetDSPPluginDefaults();
  while (own->Size() > 0) own->DeleteObject(own->GetByIndex(0));
  // 40 of the Aux Controls get a gain of their own.
  for (std::uint32_t aux = 1; aux <= 40; ++aux) controller.SetKeyParameter((0x0400u + aux) << 8 | 1, -6);
  if (own->Size() != 40) return state.SkipWithError("not 40 own plug-ins");
  for (auto _ : state) controller.UpdateObjectsList();
  state.counters["rows"] = static_cast<double>(controller.GetElementCount(nullptr, false, false));
}
BENCHMARK(BM_Fill67RowsWith40OwnPlugins)->Unit(benchmark::kMicrosecond);

}  // namespace
