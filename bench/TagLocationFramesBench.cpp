// The documentation window and the "Locations" page of the running program offscreen, on a
// device of the sample with 500 AIO-8 units: a selection of 1,000 of their signals tagged (the
// target: under 100 ms), and the general data's "Locations" page shown with the 500 placeable
// units after another page (the target: under 100 ms). The benchmarks run inside the program's
// message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Mixplan/LocationFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TagEditFrm.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "support/SampleNetDevice.h"

namespace {

// A hook in the program's message loop receives the main form, builds the sample device, runs the
// benchmarks and then closes the program. The form and the collected signals are kept in globals
// because the benchmark functions receive only their state. Each measured step drives the real
// window and then processes the Qt events, so that work the step has posted is counted with it.
constexpr std::uint32_t kTlbUnits = 500;
constexpr std::size_t kTlbSignals = 1000;

Mixplan::TMPMainForm* tlbForm = nullptr;
// Plain pointers to objects of the open project, valid only as long as that project is.
std::vector<Bo_ns::IBlockObject*> tlbSignals;

QTabBar* TlbGeneralTabs() {
  Mixplan::TTreeFrm& tree = *tlbForm->TreeFrame();
  Mixplan::TProjectNavModel& model = *tree.Model();
  const QModelIndex project = model.index(0, 0);
  for (int row = 0; row < model.rowCount(project); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, project)) == L"General") {
      // Selecting the tree node and processing the events lets the program show the matching
      // frame, in which the tab bar is then looked up by its object name.
      tree.Tree()->setCurrentIndex(model.index(row, 0, project));
      QApplication::processEvents();
    }
  return tlbForm->GetActiveFrame() ? tlbForm->GetActiveFrame()->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl"))
                                   : nullptr;
}

void TlbShowTab(QTabBar* tabs, const QString& caption) {
  // If no tab has the caption, the current one stays and only the events are processed; the caller
  // has to check the result itself.
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == caption) tabs->setCurrentIndex(i);
  QApplication::processEvents();
}

void TagSelectionOf1000Signals(benchmark::State& state) {
  Mixplan::TTagEditFrm* documentation = tlbForm->TagEditFrame();
  if (!documentation || tlbSignals.size() < kTlbSignals) {
    state.SkipWithError("no documentation window or too few signals");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing, and the events that follow from it, are kept out of the timing, so each pass tags
    // from an empty selection.
    documentation->Controller()->ClearTaggedObjects();
    QApplication::processEvents();
    state.ResumeTiming();
    documentation->Controller()->SetTaggedObjects(tlbSignals);
    benchmark::DoNotOptimize(documentation->Controller()->HasTaggedObjects());
    QApplication::processEvents();
  }
  // Read after the last pass, which leaves its objects tagged, so the report shows how many the
  // controller took.
  state.counters["tagged"] = static_cast<double>(documentation->Controller()->TagObjects().size());
}
BENCHMARK(TagSelectionOf1000Signals)->Unit(benchmark::kMillisecond)->Iterations(20);

void LocationsPageShown(benchmark::State& state) {
  QTabBar* tabs = TlbGeneralTabs();
  if (!tabs) {
    state.SkipWithError("the general data's pages are not shown");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Leaving the page first is necessary: setting a tab bar to the index it already has changes
    // nothing, and the timed step would measure no page change.
    TlbShowTab(tabs, QStringLiteral("Fonts"));
    state.ResumeTiming();
    TlbShowTab(tabs, QStringLiteral("Locations"));
  }
  auto* page = tlbForm->GetActiveFrame()->findChild<Mixplan::TLocationFrm*>();
  if (!page || !page->VSTUnlocated) state.SkipWithError("the locations page is not shown");
}
BENCHMARK(LocationsPageShown)->Unit(benchmark::kMillisecond)->Iterations(10);

bool TlbSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
  if (!device) return false;
  // The limit counts all units of the device, including those it had before the loop; the ids only
  // have to be free from 100 on.
  for (std::uint32_t id = 100; device->GetIOUnits()->Size() < kTlbUnits; ++id)
    if (!QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, id)) return false;
  // Walks the same ids from 100 and ends at the first one without a unit. Both loops test the
  // signal limit, so the list stops at exactly 1,000 even in the middle of a unit.
  for (std::uint32_t id = 100; tlbSignals.size() < kTlbSignals && device->GetIOUnit(id); ++id) {
    Bo_ns::TObjectsList signalList(nullptr, L"TlbSignals");
    device->GetIOUnit(id)->ListPortSignals(0, 0x80000001u, signalList);
    for (std::uint32_t i = 0; i < signalList.Count() && tlbSignals.size() < kTlbSignals; ++i)
      if (Bo_ns::IBlockObject* signal = signalList.GetItem(i).GetBlockObject()) tlbSignals.push_back(signal);
  }
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  return tlbSignals.size() == kTlbSignals;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. The variable has to be
  // set before the program creates its Qt application.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Takes the benchmark options out of the command line; the program itself is started with its
  // own argument list, holding just a name.
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    tlbForm = &started;
    if (TlbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "TagLocationFramesBench: the sample device's units were not made\n");
    // The signals belong to the project that the next line replaces, so the pointers are dropped
    // first.
    tlbSignals.clear();
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
