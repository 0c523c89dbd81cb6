// Channel assignment on a device of the sample, linked into the list controllers' program: a
// fader channel and a fader with a channel dragged over 256 faders of a mixer whose first 36
// faders show a channel on each of their four layers (the fader list's acceptance, and with it
// the assign state, is asked on every mouse move), and the enabled state of every row of the
// available plug-ins list for a fader layer, as each idle update asks it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlChAssign.h"
#include "QRBMPLogic/CtrlDSPPlugins.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using namespace Qrbobjedit;

// The channels shown: four layers of the first 36 faders, within the device's 150 channels.
constexpr std::uint32_t kChAssShown = 144;

struct ChAssBenchScope {
  ChAssBenchScope() {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Bench");
    mixer = device ? device->GetVirtualMixer(0) : nullptr;
    if (!mixer) return;
    app.Undo()->BeginEdit();
    mixer->InsertFaders(256);
    for (std::uint32_t i = 0; i < kChAssShown + 1; ++i) mixer->InsertFaderChannel(-1);
    Mpd_ns::IMPRedirector* faders = mixer->GetFaders();
    Mpd_ns::IMPRedirector* channels = mixer->GetFaderChannels();
    for (std::int32_t f = 0; f < static_cast<std::int32_t>(kChAssShown / 4); ++f)
      for (std::uint8_t layer = 0; layer < 4; ++layer)
        dynamic_cast<Mpd_ns::IFader*>(faders->GetItem(f))
            ->SetLayerChannel(layer, dynamic_cast<Mpd_ns::IFaderCh*>(channels->GetItem(f * 4 + layer)), nullptr);
    app.Undo()->EndEdit(L"Bench");
    list = std::make_unique<TEditControllerChAssFader>(nullptr, nullptr);
    list->Initialize();
    list->SetEditClipboard(&clipboard);
    list->SetEditMode(cmEdit);
    list->SetUndoManager(app.Undo());
    list->SetContext(faders->AsBO(), true, nullptr);
    free = dynamic_cast<Bo_ns::IQRBEditObject*>(channels->GetItem(static_cast<std::int32_t>(kChAssShown)));
    filled = dynamic_cast<Bo_ns::IQRBEditObject*>(faders->GetItem(0));
  }
  ~ChAssBenchScope() {
    if (list) list->SetEditMode(cmOff);
  }
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  TQRBEditClipboard clipboard{nullptr, nullptr};
  std::unique_ptr<TEditControllerChAssFader> list;
  Bo_ns::IQRBEditObject* free = nullptr;
  Bo_ns::IQRBEditObject* filled = nullptr;
};

ChAssBenchScope& ChAssBench() {
  static ChAssBenchScope scope;
  return scope;
}

// One iteration is one mouse move over the next of the 256 rows; 0 drags a free channel,
// 1 a fader with a channel.
void BM_ChAssDragOverFaders(benchmark::State& state) {
  ChAssBenchScope& s = ChAssBench();
  if (!s.list || !s.free || !s.filled) {
    state.SkipWithError("no mixer");
    return;
  }
  s.list->SetLayerIndex(static_cast<std::uint32_t>(state.range(0) == 0 ? 0 : 1));
  TQRBEditCtrlDragObject* drag = s.list->CreateActionParams(0, nullptr, false, false);
  drag->ClearSrcObjects();
  drag->AddSrcObject(state.range(0) == 0 ? s.free : s.filled, false, nullptr);
  std::int32_t row = 0;
  std::int64_t accepted = 0;
  for (auto _ : state) {
    drag->TargetIndex = row;
    s.list->CanAcceptDrop(drag);
    accepted += drag->Accept ? 1 : 0;
    row = (row + 1) % 256;
  }
  benchmark::DoNotOptimize(accepted);
  s.list->SetLayerIndex(0);
}
BENCHMARK(BM_ChAssDragOverFaders)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The enabled state of every row of the available list (the sample's channel plug-ins of the
// device's DSP family, about 60 rows with the fixed ones) for the first fader's layer.
void BM_ChAssAvailableEnabled(benchmark::State& state) {
  ChAssBenchScope& s = ChAssBench();
  if (!s.list) {
    state.SkipWithError("no mixer");
    return;
  }
  s.list->ClearSelection(true);
  s.list->SelectByIndex(0);
  s.list->OnSelectionChanged();
  TEditControllerDSPPluginsAvail avail(nullptr, nullptr);
  avail.SetGroupMask(0x0E);
  avail.OnCanUsePlugin = [&s](const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
    s.list->CanAddPlugin(entry, allowed);
  };
  avail.Initialize();
  avail.SetEditMode(cmEdit);
  avail.SetContext(s.device->AsMPO()->AsBO(), true, nullptr);
  const std::uint32_t rows = avail.GetElementCount(nullptr, false, false);
  std::int64_t enabled = 0;
  for (auto _ : state)
    for (std::uint32_t i = 0; i < rows; ++i) enabled += avail.IsElementEnabled(avail.GetElementAt(nullptr, i)) ? 1 : 0;
  benchmark::DoNotOptimize(enabled);
  state.counters["rows"] = rows;
  avail.SetEditMode(cmOff);
}
BENCHMARK(BM_ChAssAvailableEnabled)->Unit(benchmark::kMicrosecond);

}  // namespace
