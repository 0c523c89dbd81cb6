// The generic pages over 96 fader channels of a sample device, with the property-manager vector
// controller, in the running program offscreen: the frame made, its context set and shown with
// the first page's editors (goal 100 ms), and one tab change, the next channel's editors shown
// (goal 20 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/GenericPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/XMLGUIFrm.h"
#include "Mixplan/Mixplan5.h"
#include "MixplanTestSupport.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlPropMan.h"

namespace {

constexpr int kGPBenchChannels = 96;

Mixplan::TMPMainForm* gpForm = nullptr;

Bo_ns::IBOBaseVector* GPBenchChannels() {
  Mpd_ns::IMPProject* project = gpForm->App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device && device->GetAudio() ? device->GetAudio()->GetFaderChs() : nullptr;
}

// How many editor fields the page shows.
int GPBenchShownFields(Mixplan::TGenericPagesFrame* pages) {
  int shown = 0;
  for (QLineEdit* edit : pages->PageFrame()->findChildren<QLineEdit*>())
    if (edit->isVisible()) ++shown;
  return shown;
}

// The frame as its creator makes it: the controller over the channels, the first page selected,
// the frame shown and laid out.
Mixplan::TGenericPagesFrame* GPBenchPages() {
  auto* pages = new Mixplan::TGenericPagesFrame(nullptr, L"Fader channels", Qrbobjedit::kCtrlTypePropManVec);
  pages->AfterConstruction();
  Qrbobjedit::TQRBEditControllerBase* controller = pages->GetController();
  if (controller) {
    controller->SetUndoManager(gpForm->App()->GetProjManager()->GetActiveProject()->GetUndoManager());
    controller->SetContext(GPBenchChannels()->GetBlockObject(), true, nullptr);
    controller->SelectByIndex(0);
    controller->UpdateGUI(true);
  }
  pages->show();
  QApplication::processEvents();
  return pages;
}

void GenericPagesBuiltWithTheFirstPage(benchmark::State& state) {
  for (auto _ : state) {
    Mixplan::TGenericPagesFrame* pages = GPBenchPages();
    state.PauseTiming();
    if (!pages->GetController() || pages->TabControl->count() != kGPBenchChannels)
      state.SkipWithError("not one tab per channel");
    state.counters["fields"] = GPBenchShownFields(pages);
    if (GPBenchShownFields(pages) == 0) state.SkipWithError("the first page shows no editors");
    Mixplan::FreeFrame(pages);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["tabs"] = kGPBenchChannels;
}
BENCHMARK(GenericPagesBuiltWithTheFirstPage)->Unit(benchmark::kMillisecond)->Iterations(20);

void GenericPagesTabChange(benchmark::State& state) {
  Mixplan::TGenericPagesFrame* pages = GPBenchPages();
  if (!pages->GetController() || pages->TabControl->count() != kGPBenchChannels) {
    state.SkipWithError("not one tab per channel");
    Mixplan::FreeFrame(pages);
    return;
  }
  int index = 0;
  for (auto _ : state) {
    index = (index + 1) % kGPBenchChannels;
    // The user's tab change: the focus leaves the editors first, then the tab is chosen.
    bool allow = true;
    pages->TabControlChanging(allow);
    pages->TabControl->setCurrentIndex(index);
    QApplication::processEvents();
  }
  if (pages->GetController()->GetSelectedIndex() != index) state.SkipWithError("the tab did not select its channel");
  if (GPBenchShownFields(pages) == 0) state.SkipWithError("the page shows no editors");
  Mixplan::FreeFrame(pages);
  QApplication::processEvents();
}
BENCHMARK(GenericPagesTabChange)->Unit(benchmark::kMillisecond)->Iterations(200);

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
    gpForm = &started;
    Mpd_ns::TMPProjectManager& manager = *started.App()->GetProjManager();
    bool built = QrbTest::BuildSampleProject(manager, 1, 0);
    auto* device = built ? dynamic_cast<Mpd_ns::IBaseDevice*>(
                               manager.GetActiveProject()->GetNetDevices()->GetByIndex(0))
                         : nullptr;
    for (int i = 0; device && device->GetAudio() && i < kGPBenchChannels; ++i)
      built = built && device->GetAudio()->AddFaderCh(-1) != nullptr;
    if (built && GPBenchChannels() && GPBenchChannels()->Size() == kGPBenchChannels)
      benchmark::RunSpecifiedBenchmarks();
    else
      std::fprintf(stderr, "GenericPagesBench: the sample device takes no %d fader channels\n", kGPBenchChannels);
    manager.NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
