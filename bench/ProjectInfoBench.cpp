// The project's information in the running program offscreen: the statistics window filled
// from 64 devices of four mixers each (goal 100 ms), and the project frame enabled over a
// project whose diary holds 1,000 entries (goal 50 ms). The benchmarks run inside the
// program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>

#include "Mixplan/FrameClasses.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/ProjectFrame.h"
#include "Mixplan/TickStatsFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Times two views of project information against one sample project, inside the program's own
// start-up. main gives wWinMain a hook; when it is called, the main form is stored in piForm,
// PIBenchBuild fills the active project with devices, mixers and history, the benchmarks run, and
// the form is told to exit. Both the project lookup and the statistics window depend on piForm, so
// the benchmarks can run only from within that hook.
constexpr int kPIBenchDevices = 64;
constexpr int kPIBenchMixers = 4;
constexpr int kPIBenchHistory = 1000;

Mixplan::TMPMainForm* piForm = nullptr;

Mpd_ns::IMPProject* PIBenchProject() { return piForm->App()->GetProjManager()->GetActiveProject(); }

void ProjectStatisticsOf64Devices(benchmark::State& state) {
  // The window is made once, outside the timing. Each iteration sets the same project again and
  // handles the events that follow.
  Mixplan::TTickStatsFrm stats(piForm);
  for (auto _ : state) {
    stats.SetProject(PIBenchProject());
    QApplication::processEvents();
  }
  // One leading column and one per mixer: 1 + 64 * 4 = 257. An unfilled list would otherwise pass
  // as a very fast one.
  if (stats.List->columnCount() != 1 + kPIBenchDevices * kPIBenchMixers)
    state.SkipWithError("not one column per mixer");
  state.counters["columns"] = stats.List->columnCount();
}
BENCHMARK(ProjectStatisticsOf64Devices)->Unit(benchmark::kMillisecond)->Iterations(20);

void ProjectFrameEnabledWith1000HistoryEntries(benchmark::State& state) {
  auto* frame = dynamic_cast<Mixplan::TProjectFrm*>(Mixplan::FindFrameClass(L"TProjectFrm")->Create(nullptr));
  if (!frame) {
    state.SkipWithError("the project frame is not built");
    return;
  }
  frame->resize(900, 700);
  frame->show();
  for (auto _ : state) {
    frame->EnableFrame();
    QApplication::processEvents();
    // Disabling the frame and handling its events are left out of the timing, yet they must happen
    // in each pass so that the next EnableFrame starts from a disabled frame.
    state.PauseTiming();
    if (frame->LastEdit->text().isEmpty()) state.SkipWithError("no last edit shown");
    frame->DisableFrame();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["entries"] = kPIBenchHistory;
  Mixplan::FreeFrame(frame);
  QApplication::processEvents();
}
BENCHMARK(ProjectFrameEnabledWith1000HistoryEntries)->Unit(benchmark::kMillisecond)->Iterations(50);

bool PIBenchBuild(Mpd_ns::TMPProjectManager& manager) {
  if (!QrbTest::BuildSampleProject(manager, kPIBenchDevices, 0)) return false;
  Mpd_ns::TMPObjectVec* devices = manager.GetActiveProject()->GetNetDevices();
  for (std::uint32_t i = 0; i < devices->Size(); ++i) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
    // Only the missing mixers are added, so a device that comes with one gets three more. An
    // object that is not an IBaseDevice is passed over.
    while (device && device->GetVirtualMixers()->Size() < kPIBenchMixers)
      if (!device->AddVirtualMixer()) return false;
  }
  // The list is cast to its block object first and from there across to the history interface; a
  // failure at either step ends as null and is caught below.
  auto* history = dynamic_cast<Mpd_ns::IMPHistory*>(
      dynamic_cast<Bo_ns::IBlockObject*>(manager.GetActiveProject()->GetHistoryItems()));
  if (!history) return false;
  for (int i = 0; i < kPIBenchHistory; ++i) {
    Mpd_ns::IMPObject* entry = history->AddItem();
    if (!entry) return false;
    // All entries carry the same time and text, so the load lies in their number alone.
    entry->AsPM()->SetPropertyText(L"TimeStamp", L"20260101000000");
    entry->AsPM()->SetPropertyText(L"Message", L"Entry");
  }
  return devices->Size() == kPIBenchDevices;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment, so the benchmark can also
  // be run on a real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  // The program gets an argument list of its own with just a name, so the benchmark's command line
  // options never reach it.
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    piForm = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    if (PIBenchBuild(manager))
      benchmark::RunSpecifiedBenchmarks();
    else
      std::fprintf(stderr, "ProjectInfoBench: the sample project could not be built\n");
    // Reached after a failed build as well, so a partly filled project is also replaced before the
    // form is asked to exit.
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
