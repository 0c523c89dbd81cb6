// The virtual mixer frame of the running program offscreen, on a kind-7 sample device whose first
// mixer is filled with buses up to 64 (or the device's limit): the frame shown for the mixer's
// row with its bus list (the target: under 100 ms), and the twelve tabs visited in turn (the
// target: under 300 ms). The benchmarks run inside the program's message loop.
//
// The small lists of the same device: the "PGM Routing Rules" tab with up to 100 rules and the
// "Potentiometer Control" row with up to 64 controls shown (the target: under 50 ms each), and a
// selection change in the "5.1 Downmix" list (the target: under 10 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QItemSelectionModel>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/DownMixFrame.h"
#include "Mixplan/MixerListFrames.h"
#include "Mixplan/MixingFrm.h"
#include "Mixplan/PotControlFrame.h"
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
#include "QRBMPLogic/CtrlFixedProc.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/CtrlNumberedLists.h"
#include "QRBMPLogic/CtrlPots.h"
#include "support/SampleNetDevice.h"

namespace {

// Set by the hook in main before anything reads it. A benchmark function receives just its State,
// so the form and the two rows below reach it through these globals.
Mixplan::TMPMainForm* vmbForm = nullptr;
// A plain QModelIndex does not follow changes of its model, so both rows are looked up after the
// tree's Refresh in VMBSample. Code that refreshes the tree later has to look them up again.
QModelIndex vmbMixerRow;
QModelIndex vmbDeviceRow;

// Finds the first direct child of parent with exactly this text, or returns an invalid index. The
// parent is expanded and the events are pumped before the rows are counted, so children that
// appear on expanding are seen too.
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

// Selecting the row makes the program show its frame, and one processEvents lets queued work such
// as painting run. The result is null when the active frame is of another type, so callers test
// it.
Mixplan::TVirtualMixerFrm* VMBShowMixer() {
  vmbForm->TreeFrame()->Tree()->setCurrentIndex(vmbMixerRow);
  QApplication::processEvents();
  return dynamic_cast<Mixplan::TVirtualMixerFrm*>(vmbForm->GetActiveFrame());
}

// Gives -1 when there is no frame or its current sub-frame is not the mixing one, which keeps that
// case apart from an empty list with 0 rows.
int VMBBusRows(Mixplan::TVirtualMixerFrm* frame) {
  auto* mixing = frame ? dynamic_cast<Mixplan::TMixingFrm*>(frame->GetManager()->GetCurrentFrame()) : nullptr;
  return mixing ? mixing->Buses->model()->rowCount() : -1;
}

void MixerFrameShownWithItsBuses(benchmark::State& state) {
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Going back to the device row, untimed, makes the next selection a real change. Without it
    // the mixer row would already be current from the second iteration on, and selecting it again
    // would measure nothing.
    vmbForm->TreeFrame()->Tree()->setCurrentIndex(vmbDeviceRow);
    QrbTest::Pump();
    state.ResumeTiming();
    Mixplan::TVirtualMixerFrm* frame = VMBShowMixer();
    rows = VMBBusRows(frame);
  }
  // Covers both the -1 of a missing frame and an empty list, as a time for either would mean
  // nothing.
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
    // The walk starts at tab 1 and comes back to tab 0 last, so each call changes the tab: with
    // twelve tabs that is eleven steps forward and one back. No events are processed here, so the
    // time covers what the switches do synchronously.
    for (int tab = 1; tab < frame->MixerTabControl->count(); ++tab) frame->MixerTabControl->setCurrentIndex(tab);
    frame->MixerTabControl->setCurrentIndex(0);
  }
  state.counters["tabs"] = frame->MixerTabControl->count();
}
BENCHMARK(TwelveTabsVisited)->Unit(benchmark::kMillisecond)->Iterations(20);

// Looks at the direct children first and then goes below each child in turn, so a match near the
// top wins over a deeper one in the same branch. Depth runs from 0 to 2, which reaches three
// levels below the first parent. The searched rows stay expanded, because VMBRowBelow expands
// them.
QModelIndex VMBRowDeep(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 0) {
  if (QModelIndex direct = VMBRowBelow(tree, parent, text); direct.isValid()) return direct;
  if (depth >= 2) return {};
  Mixplan::TProjectNavModel& model = *tree.Model();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex found = VMBRowDeep(tree, model.index(row, 0, parent), text, depth + 1); found.isValid())
      return found;
  return {};
}

// Adds up to count elements through the controller's "Add"; the rows of its list.
int VMBFill(Qrbobjedit::TQRBEditControllerBase* controller, QTreeView* list, int count) {
  // Rows already listed count towards the target: with 40 rows and a count of 64, 24 are added.
  // The bound on i ends the loop even if an add brings no new row.
  for (int i = 0; controller && i < count && list->model()->rowCount() < count; ++i) {
    // A disabled or refused add ends the filling early, so the caller has to use the returned
    // number and not the one it asked for.
    if (!controller->IsActionEnabled(1) || !controller->ExecuteAction(1, nullptr)) break;
    QrbTest::Pump();
  }
  return list->model()->rowCount();
}

void PGMRulesTabShown(benchmark::State& state) {
  Mixplan::TVirtualMixerFrm* frame = VMBShowMixer();
  if (!frame) {
    state.SkipWithError("the mixer row shows no virtual mixer frame");
    return;
  }
  frame->MixerTabControl->setCurrentIndex(2);
  QrbTest::Pump();
  auto* rules = dynamic_cast<Mixplan::TPGMRoutingFrm*>(frame->GetManager()->GetCurrentFrame());
  Mixplan::TListPagesFrm::TPage* page = rules ? rules->PageOfKind(Qrbobjedit::kCtrlTypePGMRules) : nullptr;
  if (!page) {
    state.SkipWithError("no PGM routing rules tab");
    return;
  }
  // The list is filled once before the loop, so adding rules is not timed. A repeated run finds
  // the rows there and adds none beyond 100.
  const int rows = VMBFill(page->controller, page->tree, 100);
  for (auto _ : state) {
    state.PauseTiming();
    // Leaving the tab and draining its events is untimed, so the timed part is the switch to the
    // rules and one round of events.
    frame->MixerTabControl->setCurrentIndex(0);
    QrbTest::Pump();
    state.ResumeTiming();
    frame->MixerTabControl->setCurrentIndex(2);
    QApplication::processEvents();
  }
  // The first tab is restored so that a later benchmark finds the mixer frame in its starting
  // state, with the bus list's tab in front.
  frame->MixerTabControl->setCurrentIndex(0);
  state.counters["rows"] = rows;
}
BENCHMARK(PGMRulesTabShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void PotControlsShown(benchmark::State& state) {
  Mixplan::TTreeFrm& tree = *vmbForm->TreeFrame();
  const QModelIndex row = VMBRowDeep(tree, vmbDeviceRow, L"Potentiometer Control");
  tree.Tree()->setCurrentIndex(row);
  QrbTest::Pump();
  auto* frame = dynamic_cast<Mixplan::TPotControlFrm*>(vmbForm->GetActiveFrame());
  Mixplan::TListPagesFrm::TPage* page = frame ? frame->PageOfKind(Qrbobjedit::kCtrlTypePotCtrl) : nullptr;
  if (!page) {
    state.SkipWithError("the pot control row shows no pot control frame");
    return;
  }
  // This happens with the frame already shown, so building the controls stays out of the measured
  // time.
  const int rows = VMBFill(page->controller, page->tree, 64);
  for (auto _ : state) {
    state.PauseTiming();
    // As with the mixer row, the selection has to move away first, or selecting the row again
    // would change nothing.
    tree.Tree()->setCurrentIndex(vmbDeviceRow);
    QrbTest::Pump();
    state.ResumeTiming();
    tree.Tree()->setCurrentIndex(row);
    QApplication::processEvents();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(PotControlsShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void DownmixSelectionChanged(benchmark::State& state) {
  Mixplan::TTreeFrm& tree = *vmbForm->TreeFrame();
  tree.Tree()->setCurrentIndex(VMBRowDeep(tree, vmbDeviceRow, L"5.1 Downmix"));
  QrbTest::Pump();
  auto* frame = dynamic_cast<Mixplan::TDownMixFrm*>(vmbForm->GetActiveFrame());
  Mixplan::TListPagesFrm::TPage* page = frame ? frame->PageOfKind(Qrbobjedit::kCtrlTypeDownmix) : nullptr;
  // The list is filled only once the page is known to exist. Two rows are the least that the
  // alternating selection below can work with.
  if (!page || VMBFill(page->controller, page->tree, 2) < 2) {
    state.SkipWithError("the downmix row shows no two downmixes");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    // Row goes 1, 0, 1 and so on, so each iteration selects a row other than the one before.
    row = 1 - row;
    page->tree->selectionModel()->select(page->tree->model()->index(row, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
  }
  state.counters["rows"] = page->tree->model()->rowCount();
}
BENCHMARK(DownmixSelectionChanged)->Unit(benchmark::kMillisecond)->Iterations(50);

// Builds the device, shows the form and fills the first mixer, in that order. The tree is
// refreshed before the rows are searched, and the mixer frame must be showing before buses can be
// added through its controller. False at any step means that the benchmarks do not run.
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
    // Each round adds at most one bus, by the first enabled action that succeeds, in the order
    // listed. An action that is enabled but fails lets the next kind try. A round that adds
    // nothing means no kind is accepted any more and ends the filling.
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
  // Written to stderr so that it does not mix with the benchmark report on stdout. The number
  // shows whether the list reached 64 or stopped lower.
  std::fprintf(stderr, "VirtualMixerFrmBench: %d bus rows\n", mixing->Buses->model()->rowCount());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment, so the bench can also be
  // run on a visible one.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // This takes the benchmark's own flags out of argv. The program gets a separate argument list
  // with just a name, so it does not see them.
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    // The form is stored before VMBSample runs, because VMBShowMixer reads it from there.
    vmbForm = &started;
    if (VMBSample(started)) {
      benchmark::RunSpecifiedBenchmarks();
    } else {
      std::fprintf(stderr, "VirtualMixerFrmBench: the mixer's frame is not shown\n");
    }
    // Both outcomes come here, so the program is told to exit even when the sample could not be
    // built.
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
