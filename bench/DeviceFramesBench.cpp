// The device frame in the running program, offscreen: a device of 500 units and four mixers,
// its row shown with the frame and its first page made (goal 100 ms), and a change of the
// frame's tab, the page of the tab made and the page before freed (goal 30 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTreeView>
#include <cstdlib>

#include "Mixplan/DeviceFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

Mixplan::TMPMainForm* form = nullptr;

Mpd_ns::IBaseDevice* BenchDevice() {
  Mpd_ns::IMPProject* project = form->App()->GetProjManager()->GetActiveProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 0 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// Each round makes the frame anew: the frames of the views go first, outside the timing.
void DeviceFrameWithItsFirstPage(benchmark::State& state) {
  Mpd_ns::IBaseDevice* device = BenchDevice();
  if (!device) {
    state.SkipWithError("no device");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    form->FreeViews(false);
    QApplication::processEvents();
    state.ResumeTiming();
    form->ShowFrame(device->AsMPO());
    QApplication::processEvents();
    auto* frame = dynamic_cast<Mixplan::TDeviceFrm*>(form->GetActiveFrame());
    if (!frame || !dynamic_cast<Mixplan::TDeviceGeneralFrm*>(frame->Manager()->GetCurrentFrame()))
      state.SkipWithError("no device frame with its options");
  }
  state.counters["units"] = static_cast<double>(device->GetIOUnits()->Size());
  state.counters["mixers"] = static_cast<double>(device->GetVirtualMixers()->Size());
}
BENCHMARK(DeviceFrameWithItsFirstPage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The tabs in turn, the mixers' and the level page among them.
void DeviceFrameTabChange(benchmark::State& state) {
  auto* frame = dynamic_cast<Mixplan::TDeviceFrm*>(form->GetActiveFrame());
  if (!frame) {
    state.SkipWithError("no device frame");
    return;
  }
  int tab = 0;
  for (auto _ : state) {
    tab = (tab + 1) % frame->DeviceTabs->count();
    frame->DeviceTabs->setCurrentIndex(tab);
    QApplication::processEvents();
  }
}
BENCHMARK(DeviceFrameTabChange)->Unit(benchmark::kMillisecond)->Iterations(40);

// Four mixers: "Add" on the frame's "Virtual Mixers" page until the device has them. The
// sample's core admits two mixers: the device's override of the limit admits four. The mixers
// come before the units, whose logic blocks would leave none for a mixer's IDs.
void AddMixers() {
  Mpd_ns::IBaseDevice* device = BenchDevice();
  if (!device) return;
  Mpd_ns::IMPObject* limit = device->GetOverrideValues()->InsertNewObject(-1);
  if (limit) {
    limit->AsPM()->SetPropertyText(L"Label", L"RESOURCE.MAX_MIXERS");
    limit->AsPM()->SetPropertyInt32(L"Value", 4);
  }
  // The device's row selected as a user selects it: the page edits the current device.
  QTreeView& view = *form->TreeFrame()->Tree();
  const QModelIndex row = QrbTest::TreeDeviceIndex(*form->TreeFrame()->Model(), 0);
  view.setCurrentIndex(row);
  QApplication::processEvents();
  auto* frame = dynamic_cast<Mixplan::TDeviceFrm*>(form->GetActiveFrame());
  if (!frame) return;
  frame->DeviceTabs->setCurrentIndex(1);
  QApplication::processEvents();
  auto* mixers = dynamic_cast<Mixplan::TDeviceMixersFrm*>(frame->Manager()->GetCurrentFrame());
  for (int i = 0; mixers && i < 8 && device->GetVirtualMixers()->Size() < 4; ++i) {
    mixers->Button2->click();
    QApplication::processEvents();
  }
  frame->DeviceTabs->setCurrentIndex(0);
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    form = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    started.resize(1200, 800);
    started.show();
    if (QrbTest::BuildSampleProject(manager, 1, 1)) {
      started.TreeFrame()->Refresh();
      QApplication::processEvents();
      AddMixers();
      Mpd_ns::IBaseDevice* device = BenchDevice();
      // The sample's analogue and digital I/O parts, alternately, as BuildSampleProject inserts them.
      constexpr std::uint32_t kBenchParts[] = {1101, 1102, 1201};
      bool inserted = device != nullptr;
      for (int u = 1; inserted && u < 500; ++u) inserted = device->InsertIOUnit(kBenchParts[u % 3], 0, 0x3, 0xFFFFFFFF);
      started.TreeFrame()->Refresh();
      QApplication::processEvents();
      if (inserted) benchmark::RunSpecifiedBenchmarks();
    }
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
