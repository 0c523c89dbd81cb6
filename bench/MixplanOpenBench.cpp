// The program opening a large project and showing it: 64 devices of the sample's core with 500
// I/O units each, written by the program, opened through the main window's open command (the
// whole open pipeline, the project change and the tree), and the project tree alone read
// again, and one refresh of its device rows; then "Clone ..." on a draft of 500 units: the dialog
// shown (goal 50 ms) and ten clones made through the tree (goal 2 s). The whole program runs
// offscreen; the benchmarks run inside its message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "Mixplan/CloneStartFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

Mixplan::TMPMainForm* form = nullptr;
std::wstring largeFile;

// QRB_OPEN_BENCH_DEVICES sets fewer devices (the suite's single run takes one).
const int kDevices = [] {
  const char* text = std::getenv("QRB_OPEN_BENCH_DEVICES");
  const int devices = text ? std::atoi(text) : 0;
  return devices > 0 ? devices : 64;
}();

// Each round opens over a new, empty project: taking down the large one is not part of it.
void OpenAndShow(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    form->App()->GetProjManager()->NewProject(0);
    QApplication::processEvents();
    state.ResumeTiming();
    form->DoFileOpen(Mpd_ns::PFT_PROJECT, largeFile);
    QApplication::processEvents();
  }
  state.counters["units"] = static_cast<double>(kDevices * 500);
}
BENCHMARK(OpenAndShow)->Unit(benchmark::kMillisecond)->Iterations(1);

void TreeOfTheOpenProject(benchmark::State& state) {
  for (auto _ : state) {
    form->TreeFrame()->Refresh();
    QApplication::processEvents();
  }
}
BENCHMARK(TreeOfTheOpenProject)->Unit(benchmark::kMillisecond)->Iterations(3);

// One tick of the tree's 3000 ms timer: every device row asked for its text again and drawn.
void DeviceRowsRefresh(benchmark::State& state) {
  Mixplan::TTreeFrm* frame = form->TreeFrame();
  frame->Tree()->resize(300, 2000);
  for (auto _ : state) {
    frame->Controller()->RefreshDeviceRows();
    frame->Tree()->viewport()->repaint();
    QApplication::processEvents();
  }
}
BENCHMARK(DeviceRowsRefresh)->Unit(benchmark::kMillisecond)->Iterations(10);

// A project of one device of 500 units, the device selected in the tree.
bool SelectCloneDraft() {
  Mpd_ns::TMPProjectManager& manager = *form->App()->GetProjManager();
  manager.NewProject(0);
  if (!QrbTest::BuildSampleProject(manager, 1, 500)) return false;
  Mixplan::TTreeFrm* frame = form->TreeFrame();
  frame->Refresh();
  QApplication::processEvents();
  frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*frame->Model(), 0));
  QApplication::processEvents();
  return frame->Controller()->GetFirstSelected() != nullptr;
}

void CloneDialogShown(benchmark::State& state) {
  if (!SelectCloneDraft()) {
    state.SkipWithError("no draft device");
    return;
  }
  for (auto _ : state) {
    Mixplan::TCloneStartFrm dialog(form->TreeFrame());
    dialog.show();
    QApplication::processEvents();
    if (!dialog.isVisible()) state.SkipWithError("the dialog is not shown");
  }
}
BENCHMARK(CloneDialogShown)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Clone ..." with 10 chosen: the dialog asks, Continue, the ten clones made as one step.
void TenClonesThroughTheTree(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!SelectCloneDraft()) {
      state.SkipWithError("no draft device");
      return;
    }
    state.ResumeTiming();
    QTimer::singleShot(0, [] {
      auto* dialog = dynamic_cast<Mixplan::TCloneStartFrm*>(QApplication::activeModalWidget());
      auto* helper = dialog ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(dialog->GetConfigHelper()) : nullptr;
      if (!helper) return;
      helper->SetPropertyUInt32(L"NumberOfDevices", 10);
      dialog->done(Mixplan::TCloneStartFrm::kResultContinue);
    });
    form->TreeFrame()->RunTreeAction(108);
    QApplication::processEvents();
    Mpd_ns::TMPObjectVec* clones = form->App()->GetProjManager()->GetActiveProject()->GetCloneDevices();
    if (!clones || clones->Size() != 10) state.SkipWithError("not ten clones");
  }
}
BENCHMARK(TenClonesThroughTheTree)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  largeFile = Platform::FromUtf8(folders.File("Large.qp9").string());
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    form = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    if (QrbTest::BuildSampleProject(manager, kDevices, 500) && manager.SaveProject(largeFile, false, true))
      benchmark::RunSpecifiedBenchmarks();
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
