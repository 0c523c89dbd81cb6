// The tool windows in the running program offscreen, over a sample device with as many I/O units
// as it takes (up to 500): the navigator centred on the device (goal 50 ms), the device's XML view
// (goal 1 s) and 10,000 findings listed on the Messages page (goal 100 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/MessageFrame.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/NavigatorFrame.h"
#include "Mixplan/XMLViewForm.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// main's inLoop hook sets these three before it starts the run, because benchmark functions take
// nothing but their State. The pointers are not owned here: the form is the program's main window
// and the device belongs to its active project, so both are used only while the hook is running.
Mixplan::TMPMainForm* twForm = nullptr;
Mpd_ns::IBaseDevice* twDevice = nullptr;
// Successful insertions only, so units the sample device already had are not in this number.
int twUnits = 0;

void ToolWindowsCenterDevice(benchmark::State& state) {
  Bo_ns::IBlockObject* device = twDevice->AsMPO()->AsBO();
  for (auto _ : state)
    if (!twForm->Navigator()->CenterObject(device, 5)) state.SkipWithError("the device is not centred");
  state.counters["units"] = twUnits;
}
BENCHMARK(ToolWindowsCenterDevice)->Unit(benchmark::kMillisecond)->Iterations(20);

void ToolWindowsXMLViewOfDevice(benchmark::State& state) {
  // Form and object are set up before the loop, so only the refresh itself is timed.
  Mixplan::TXMLViewFrm view(nullptr);
  view.SetObject(twDevice->AsMPO()->AsBO());
  for (auto _ : state) view.RefreshXMLExecute();
  if (!view.StatusText().startsWith(QStringLiteral("Ready"))) state.SkipWithError("no XML");
  state.counters["units"] = twUnits;
}
BENCHMARK(ToolWindowsXMLViewOfDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

void ToolWindowsTenThousandMessages(benchmark::State& state) {
  Mpd_ns::IMPProject* project = twForm->App()->GetProjManager()->GetActiveProject();
  // The loop below tops the list up to 10,000, so findings already there count and a repeated call
  // adds none.
  Mpd_ns::IExtraData* extra = project->GetExtraData();
  while (extra->GetResultInfoCount() < 10000) extra->AddResultInfo(1, 1, L"Unit has no partner on its link");
  Mixplan::TMessageFrm* messages = twForm->MessageFrame();
  for (auto _ : state) messages->Refresh();
  state.counters["rows"] = messages->Tree()->topLevelItemCount();
}
BENCHMARK(ToolWindowsTenThousandMessages)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. Qt reads the variable
  // when the application object is made, so this must come first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  // The program gets an argument list of its own, so benchmark flags never reach it.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    twForm = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    if (QrbTest::BuildSampleProject(manager, 1, 0))
      twDevice = dynamic_cast<Mpd_ns::IBaseDevice*>(manager.GetActiveProject()->GetNetDevices()->GetByIndex(0));
    // The part types take turns: unit 0 is a 1101, unit 1 a 1102, unit 2 a 1201, unit 3 a 1101
    // again. The first refused insertion ends the loop uncounted.
    constexpr std::uint32_t kParts[] = {1101, 1102, 1201};
    while (twDevice && twUnits < 500 && twDevice->InsertIOUnit(kParts[twUnits % 3], 0, 0x3, 0xFFFFFFFF)) ++twUnits;
    if (twDevice && started.Navigator() && started.MessageFrame())
      benchmark::RunSpecifiedBenchmarks();
    else
      std::fprintf(stderr, "ToolWindowsBench: no sample device or no tool windows\n");
    // Replaces the project that twDevice belongs to, so it must follow the run.
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
