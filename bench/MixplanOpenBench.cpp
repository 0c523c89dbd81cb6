// The program opening a large project and showing it: 64 devices of the sample's core with 500
// I/O units each, written by the program, opened through the main window's open command (the
// whole open pipeline, the project change and the tree), and the project tree alone read
// again, and one refresh of its device rows. The whole program runs offscreen; the benchmarks run inside its message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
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
