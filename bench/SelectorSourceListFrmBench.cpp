// The selector source lists frame of the running program offscreen, on a sample device with 8
// source lists of 200 entries: the "Selector Source Lists" tab of the audio system shown with
// its lists (the target: under 100 ms), and the entry count refreshed after an entry is added
// (the target: under 10 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AudioSystem.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/SelectorFrames.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

namespace {

// Drives the running program from a hook in its message loop. The hook stores the main form here,
// and SSLSample then builds the device, fills its lists and keeps the audio system and two tree
// rows in the globals below. Both benchmarks rely on these, so they run only after SSLSample has
// succeeded. SSLShowLists is the shared path to the frame: it selects the audio row and then
// switches to the tab.
Mixplan::TMPMainForm* sslForm = nullptr;
// Borrowed from the sample device, so it is for use only until the hook opens a new project.
Mpd_ns::IAudio* sslAudio = nullptr;
// Plain model indexes, which Qt does not update when the model changes: the tree must not be
// refreshed between SSLSample and the end of the benchmarks.
QModelIndex sslAudioRow;
QModelIndex sslDeviceRow;

// Looks one level below the parent only and returns the first match or an invalid index. The
// parent is expanded and the events are pumped before the rows are counted.
QModelIndex SSLRowBelow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  return {};
}

// Returns null when there is no active frame, no tab with that title or no lists frame below the
// host. Events are processed after each step, so that what the row selection has posted is handled
// before the tab bars are searched.
Mixplan::TSelectorSourceListFrm* SSLShowLists() {
  sslForm->TreeFrame()->Tree()->setCurrentIndex(sslAudioRow);
  QApplication::processEvents();
  QWidget* host = sslForm->GetActiveFrame();
  if (!host) return nullptr;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab)
      if (bar->tabText(tab) == QStringLiteral("Selector Source Lists")) {
        bar->setCurrentIndex(tab);
        QApplication::processEvents();
        return host->findChild<Mixplan::TSelectorSourceListFrm*>();
      }
  return nullptr;
}

void SourceListsFrameShown(benchmark::State& state) {
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Leaves the audio row untimed, so that selecting it again in SSLShowLists is a real change of
    // row.
    sslForm->TreeFrame()->Tree()->setCurrentIndex(sslDeviceRow);
    QrbTest::Pump();
    state.ResumeTiming();
    // The time covers the row selection, the search for the tab, the tab switch and the events of
    // both.
    Mixplan::TSelectorSourceListFrm* frame = SSLShowLists();
    // The value -1 marks a missing frame or page, which an empty list would show as 0; either
    // fails the check after the loop, which sees the last iteration.
    rows = frame && frame->ListsPage() ? frame->ListsPage()->tree->model()->rowCount() : -1;
  }
  if (rows != 8) state.SkipWithError("the frame does not show the 8 lists");
  state.counters["rows"] = rows;
}
BENCHMARK(SourceListsFrameShown)->Unit(benchmark::kMillisecond)->Iterations(10);

void EntryCountAfterAnAdd(benchmark::State& state) {
  Mixplan::TSelectorSourceListFrm* frame = SSLShowLists();
  if (!frame) return state.SkipWithError("no source lists frame");
  auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(sslAudio->GetSelSourceLists()->GetByIndex(0));
  for (auto _ : state) {
    state.PauseTiming();
    // The insertion is untimed, but the entries stay: over 20 iterations the first list grows from
    // 200 to 220 entries and the device from 1,600 to 1,620.
    list->GetSources()->InsertNew(-1);
    state.ResumeTiming();
    frame->UpdateEntryCount();
  }
  if (frame->EntryCountLabel()->text().isEmpty()) state.SkipWithError("no count shown");
}
BENCHMARK(EntryCountAfterAnAdd)->Unit(benchmark::kMillisecond)->Iterations(20);

bool SSLSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
  sslAudio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* lists = sslAudio ? sslAudio->GetSelSourceLists() : nullptr;
  if (!lists) return false;
  for (int l = 0; l < 8; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(lists->InsertNew(-1));
    if (!list) return false;
    for (int e = 0; e < 200; ++e) list->GetSources()->InsertNew(-1);
  }
  // The rows are looked up after this refresh, as indexes taken before it could be out of date.
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  Mixplan::TTreeFrm& tree = *form.TreeFrame();
  sslDeviceRow = QrbTest::TreeDeviceIndex(*tree.Model(), 0);
  sslAudioRow = SSLRowBelow(tree, sslDeviceRow, L"Audio");
  if (!sslAudioRow.isValid()) return false;
  std::fprintf(stderr, "SelectorSourceListFrmBench: %u entries\n", sslAudio->CountSelectorSources());
  // Showing the tab once here proves that the path works and keeps the work of the very first
  // showing out of the measured times.
  return SSLShowLists() != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before wWinMain, since Qt picks its platform when the application object is made;
  // the 0 leaves a value from the environment in place.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    // Set first, because SSLSample ends by calling SSLShowLists, which uses it.
    sslForm = &started;
    if (SSLSample(started)) {
      benchmark::RunSpecifiedBenchmarks();
    } else {
      std::fprintf(stderr, "SelectorSourceListFrmBench: the source lists frame is not shown\n");
    }
    // Done on both paths, so the program also leaves its loop when the sample failed.
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
