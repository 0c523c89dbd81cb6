// The virtual mixer frame of the running program offscreen, on a kind-7 sample device whose first
// mixer is filled with buses up to 64 (or the device's limit): the frame shown for the mixer's
// row with its bus list (the target: under 100 ms), and the twelve tabs visited in turn (the
// target: under 300 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MixingFrm.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/VirtualMixerFrm.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "support/SampleNetDevice.h"

namespace {

Mixplan::TMPMainForm* vmbForm = nullptr;
QModelIndex vmbMixerRow;
QModelIndex vmbDeviceRow;

QModelIndex VMBRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

Mixplan::TVirtualMixerFrm* VMBShowMixer() {
  vmbForm->TreeFrame()->Tree()->setCurrentIndex(vmbMixerRow);
  QApplication::processEvents();
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(vmbForm->GetActiveFrame());
}

int VMBBusRows(Mixplan::TVirtualMixerFrm* frame) {
  auto* mixing = frame ? dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
  return mixing ? mixing->Buses->model()->rowCount() : -1;
}

void MixerFrameShownWithItsBuses(benchmark::State& state) {
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    vmbForm->TreeFrame()->Tree()->setCurrentIndex(vmbDeviceRow);
    QrbTest::Pump();
    state.ResumeTiming();
    Mixplan::TVirtualMixerFrm* frame = VMBShowMixer();
    rows = VMBBusRows(frame);
  }
  if (rows <= 0) state.SkipWithError("the mixer frame shows no bus list");
  state.counters["rows"] = rows;
}
BENCHMARK(MixerFrameShownWithItsBuses)->Unit(benchmark::kMillisecond)->Iterations(20);

void TwelveTabsVisited(benchmark::State& state) {
  Mixplan::TVirtualMixerFrm* frame = VMBShowMixer();
  if (!frame) {
    state.SkipWithError("the mixer row shows no virtual mixer frame");
    return;
  }
  for (auto _ : state) {
    for (int tab = 1; tab < frame->MixerTabControl->count(); ++tab) frame->MixerTabControl->setCurrentIndex(tab);
    frame->MixerTabControl->setCurrentIndex(0);
  }
  state.counters["tabs"] = frame->MixerTabControl->count();
}
BENCHMARK(TwelveTabsVisited)->Unit(benchmark::kMillisecond)->Iterations(20);

bool VMBSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
  if (!device) return false;
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  vmbDeviceRow = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
  vmbMixerRow = VMBRowBelow(tree, vmbDeviceRow, L"Mixer 1");
  if (!vmbMixerRow.isValid()) return false;
  Mixplan::TVirtualMixerFrm* frame = VMBShowMixer();
  auto* mixing = frame ? dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
  if (!mixing) return false;
  // Buses up to 64, of the kinds the device still takes.
  for (int i = 0; i < 64 && mixing->Buses->model()->rowCount() < 64; ++i) {
    bool added = false;
    for (std::uint32_t action : {Qrbobjedit::kActionAddPGMBus, Qrbobjedit::kActionAddAUXBus,
                                 Qrbobjedit::kActionAddPFLBus, Qrbobjedit::kActionAddCleanFeed})
      if (mixing->GetMixing()->IsActionEnabled(action)) {
        added = mixing->GetMixing()->ExecuteAction(action, nullptr);
        if (added) break;
      }
    if (!added) break;
  }
  QrbTest::Pump();
  std::fprintf(stderr, "VirtualMixerFrmBench: %d bus rows\n", mixing->Buses->model()->rowCount());
  return true;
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
    vmbForm = &started;
    if (VMBSample(started)) {
      benchmark::RunSpecifiedBenchmarks();
    } else {
      std::fprintf(stderr, "VirtualMixerFrmBench: the mixer's frame is not shown\n");
    }
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
