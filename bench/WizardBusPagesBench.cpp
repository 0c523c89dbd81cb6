// The wizard's "Buses" and "Monitoring" pages in the running program, offscreen, on the sample's
// wizard console whose first mixer has 64 sum buses and 32 clean feeds: one refresh of the
// buses page (goal: under 20 ms) and one binding of the monitoring page (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <cstdlib>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/WizMPMonitoringFrm.h"
#include "Mixplan/WizardFrms/WizMPTalkbackFrm.h"
#include "Mixplan/WizardFrms/WizardFrm.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleWizardBuses.h"
#include "support/SampleWizardDevice.h"

namespace {

// The hook in main sets both pointers before the benchmarks start, and they run only if the device
// was made, so ShowPage uses them without a test.
Mixplan::TMPMainForm* form = nullptr;
Mpd_ns::IBaseDevice* device = nullptr;

// Selects the device in the tree, then the tab, and processes events after each so that the frame
// and page are in place before they are asked for. The result is null when the current page is not
// of the type asked for.
template <typename Page>
Page* ShowPage(int tab) {
  form->TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  QApplication::processEvents();
  auto* frame = dynamic_cast<Mixplan::TWizardFrm*>(form->GetActiveFrame());
  // Pages are chosen by number, and the numbers 5 and 6 used below fit a wizard of nine tabs. Any
  // other count gives null, so a different page is not measured by mistake.
  if (!frame || frame->WizardTabs()->count() != 9) return nullptr;
  frame->WizardTabs()->setCurrentIndex(tab);
  QApplication::processEvents();
  return dynamic_cast<Page*>(frame->GetManager()->GetCurrentFrame());
}

void BusesPageRefresh(benchmark::State& state) {
  auto* page = ShowPage<Mixplan::TWizMPTalkbackFrm>(6);
  // The row count is checked before timing, so a page bound to incomplete data is reported as an
  // error and gives no misleadingly short time.
  if (!page || page->GetRowCount() != 11) {
    state.SkipWithError("no buses page of eleven rows");
    return;
  }
  for (auto _ : state) page->UpdateFrame();
}
BENCHMARK(BusesPageRefresh)->Unit(benchmark::kMillisecond)->Iterations(20);

void MonitoringPageBinding(benchmark::State& state) {
  auto* page = ShowPage<Mixplan::TWizMPMonitoringFrm>(5);
  if (!page) {
    state.SkipWithError("no monitoring page");
    return;
  }
  // ShowPage has already built and shown the page, so the loop times repeated binding and not the
  // creation.
  for (auto _ : state) page->Refresh();
}
BENCHMARK(MonitoringPageBinding)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    started.show();
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    if (QrbTest::BuildSampleProject(manager, 1, 1)) {
      Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
      // The device and all its additions form one undo step. EndEdit is reached with a null device
      // too, so the pair stays balanced, and the benchmarks start after the edit has closed.
      undo->BeginEdit();
      device = manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
      if (device) {
        device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio");
        QrbTest::MakeSampleWizardConsole(device);
        QrbTest::AddWizardOutputFunctions(device);
        QrbTest::AddWizardPageFunctions(device);
        // Gives the console the 64 sum buses and 32 clean feeds that set the size of both measured
        // pages.
        QrbTest::AddWizardBuses(device, 64, 32);
      }
      undo->EndEdit(L"Add wizard console");
      if (device) benchmark::RunSpecifiedBenchmarks();
    }
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  // Returns after the hook has told the program to exit, and its result becomes that of the
  // process.
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
