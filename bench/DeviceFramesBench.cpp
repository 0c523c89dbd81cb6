// The device frame in the running program, offscreen: a device of 500 units and four mixers,
// its row shown with the frame and its first page made (goal 100 ms), and a change of the
// frame's tab, the page of the tab made and the page before freed (goal 30 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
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
  state.counters["units"] = 500;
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

// Four mixers: "Add" on the frame's "Virtual Mixers" page until the device has them.
void AddMixers() {
  Mpd_ns::IBaseDevice* device = BenchDevice();
  if (!device) return;
  form->ShowFrame(device->AsMPO());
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
    if (QrbTest::BuildSampleProject(manager, 1, 500)) {
      started.TreeFrame()->Refresh();
      QApplication::processEvents();
      AddMixers();
      benchmark::RunSpecifiedBenchmarks();
    }
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
