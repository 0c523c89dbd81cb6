// The channel assignment frame of the running program offscreen, on a mixer of up to 250 fader
// channels (as many as the sample's device takes) and 64 faders with two layer tabs: the frame shown for the mixer's "Channel Assignment" row
// after its "Fader Channels" row (the target: under 200 ms), and a switch of the layer tab (the
// target: under 50 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Starts the whole program, fills a sample project with a mixer and times two actions on its main
// window as a user would trigger them, by selecting tree rows and layer tabs. The start hook
// stores the main form in a global that the helpers read, builds the sample and only then runs the
// benchmarks. Each benchmark finds its rows by their text and checks the widgets after its loop,
// so a run on the wrong frame ends as an error and not as a time.
constexpr int kCafbChannels = 250;
constexpr int kCafbFaders = 64;

Mixplan::TMPMainForm* cafbForm = nullptr;

// Needs cafbForm, so the hook sets it before CafbSample calls here. Null when no project is active
// or the first net device is no IBaseDevice.
Mpd_ns::IVirtualMixer* CafbMixer() {
  Mpd_ns::IMPProject* project = cafbForm->App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? device->GetVirtualMixer(0) : nullptr;
}

// Compares all rows of one level before going deeper, and stops at depth 2: a call with depth 0
// sees the parent's children, grandchildren and great-grandchildren. Each parent is expanded and
// events are pumped before its rows are counted, so rows added by the expansion are found too. An
// invalid index means no match.
QModelIndex CafbFind(const QModelIndex& parent, const std::wstring& text, int depth) {
  Mixplan::TTreeFrm& tree = *cafbForm->TreeFrame();
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QrbTest::TreeText(model, model.index(row, 0, parent)) == text) return model.index(row, 0, parent);
  if (depth >= 2) return {};
  for (int row = 0; row < model.rowCount(parent); ++row)
    if (QModelIndex deeper = CafbFind(model.index(row, 0, parent), text, depth + 1); deeper.isValid()) return deeper;
  return {};
}

QModelIndex CafbMixerRow(const std::wstring& text) {
  const QModelIndex device = QrbTest::TreeDeviceIndex(*cafbForm->TreeFrame()->Model(), 0);
  const QModelIndex mixer = CafbFind(device, L"Mixer 1", 0);
  // An invalid parent stands for the root in Qt's models, so without this test a missing mixer
  // would start a search of the whole tree.
  return mixer.isValid() ? CafbFind(mixer, text, 0) : QModelIndex();
}

void CafbShow(const QModelIndex& row) {
  cafbForm->TreeFrame()->Tree()->setCurrentIndex(row);
  // Handles the events the selection has queued, so that their work falls into the caller's timed
  // section.
  QApplication::processEvents();
}

void ChannelAssignmentFrameShown(benchmark::State& state) {
  const QModelIndex assignment = CafbMixerRow(L"Channel Assignment");
  const QModelIndex channels = CafbMixerRow(L"Fader Channels");
  if (!assignment.isValid() || !channels.isValid()) {
    state.SkipWithError("the mixer's rows are missing");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Leaves the assignment row untimed; selecting a row that is already current would change
    // nothing, and the timed call would measure no switch.
    CafbShow(channels);
    state.ResumeTiming();
    CafbShow(assignment);
  }
  auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(cafbForm->GetActiveFrame());
  auto* faders = frame ? frame->findChild<QTreeView*>(QStringLiteral("FadersList")) : nullptr;
  auto* free = frame ? frame->findChild<QTreeView*>(QStringLiteral("ChannelsList")) : nullptr;
  auto* tabs = frame ? frame->findChild<QTabBar*>(QStringLiteral("LayerTabs")) : nullptr;
  if (!faders || !free || !tabs || faders->model()->rowCount() != kCafbFaders || tabs->count() != 2) {
    state.SkipWithError("the frame does not show the faders on two layers");
    return;
  }
  state.counters["faders"] = faders->model()->rowCount();
  state.counters["channels"] = free->model()->rowCount();
}
BENCHMARK(ChannelAssignmentFrameShown)->Unit(benchmark::kMillisecond)->Iterations(10);

void ChannelAssignmentLayerSwitch(benchmark::State& state) {
  CafbShow(CafbMixerRow(L"Channel Assignment"));
  auto* frame = dynamic_cast<Mixplan::TListPagesFrm*>(cafbForm->GetActiveFrame());
  auto* tabs = frame ? frame->findChild<QTabBar*>(QStringLiteral("LayerTabs")) : nullptr;
  if (!tabs || tabs->count() < 2) {
    state.SkipWithError("the channel assignment has no two layer tabs");
    return;
  }
  int tab = 0;
  for (auto _ : state) {
    // Runs 1, 0, 1 and so on, because QTabBar ignores a switch to the current tab. The 50
    // iterations end on tab 0, whose faders are counted below.
    tab = 1 - tab;
    tabs->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  auto* faders = frame->findChild<QTreeView*>(QStringLiteral("FadersList"));
  if (!faders || faders->model()->rowCount() != kCafbFaders) state.SkipWithError("the faders are not listed");
}
BENCHMARK(ChannelAssignmentLayerSwitch)->Unit(benchmark::kMillisecond)->Iterations(50);

bool CafbSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IVirtualMixer* mixer = CafbMixer();
  if (!mixer) return false;
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  // All insertions up to EndEdit form one edit. The channel loop stops at the first refusal, and
  // one channel is enough to go on, whereas the faders must number exactly 64.
  undo->BeginEdit();
  // As many channels as the device takes, up to 250 (the sample's devices take 150).
  for (int i = 0; i < kCafbChannels; ++i)
    if (!mixer->InsertFaderChannel(-1)) break;
  const bool made = mixer->GetFaderChannels()->GetCount() > 0 && mixer->InsertFaders(kCafbFaders) != nullptr;
  undo->EndEdit(L"Channels and faders");
  form.TreeFrame()->Refresh();
  form.resize(1400, 900);
  form.show();
  QrbTest::Pump();
  if (!made || mixer->GetFaders()->GetCount() != kCafbFaders)
    std::fprintf(stderr, "ChannelAssignmentFrameBench: %d channels, %d faders made\n",
                 static_cast<int>(mixer->GetFaderChannels()->GetCount()), static_cast<int>(mixer->GetFaders()->GetCount()));
  return made && mixer->GetFaders()->GetCount() == kCafbFaders;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment, so the run can also be
  // shown on a screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Takes the benchmark flags out of argv; the program itself gets an argument list of its own
  // with just a name.
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    cafbForm = &started;
    if (CafbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "ChannelAssignmentFrameBench: the sample mixer's channels and faders were not made\n");
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
