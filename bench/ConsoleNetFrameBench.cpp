// The console frame of the running program offscreen, on a sample device with a Frame-12 that
// holds twelve Fader-4 modules (48 fader strips) and 48 faders in its mixer: the console shown
// for its first module's row and fitted (the target: under 300 ms), a selection change in the
// drawing (the target: under 20 ms), and the fader menu of a strip module with the 48 faders
// (the target: under 5 ms), and the module options set for the next module of the console, 32
// steps through its twelve modules (the target: under 30 ms a step). The benchmarks run inside
// the program's message loop.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cstdio>
#include <cstdlib>

#include "Mixplan/ConsoleNetFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/PanelOptionsFrameNet.h"
#include "Mixplan/Mixplan5.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

namespace {

// Builds a sample console inside the started program and lets the benchmarks work on the live main
// form. The hook given to the program's entry point stores the form, sets up the device and runs
// the benchmarks only if that succeeded; afterwards it replaces the project and exits the program.
// Form and device are shared through two globals that must be set before a benchmark runs. The
// benchmarks reach their frame by showing a unit's row, as a user would by choosing it, and report
// an error if the expected frame is missing.
constexpr std::uint32_t kCnbFrame12 = 2002;
constexpr std::uint32_t kCnbStrip8 = 2301;
constexpr std::uint16_t kCnbBigFrame = 40;
// The twelve modules take the IDs from here on without a gap, 41 to 52; the benchmarks count on
// that when they add 0 to 11.
constexpr std::uint16_t kCnbFirstModule = 41;
constexpr std::uint16_t kCnbStrip = 24;

Mixplan::TMPMainForm* cnbForm = nullptr;
Mpd_ns::IBaseDevice* cnbDevice = nullptr;

// Gives null if the row of the unit brings up another kind of frame, so callers have to check the
// result. The unit itself must exist, as it is used unchecked.
Mixplan::TConsoleNetFrm* CNBShowModule(std::uint16_t unit) {
  cnbForm->ShowFrame(cnbDevice->GetIOUnit(unit)->AsMPO());
  QApplication::processEvents();
  return dynamic_cast<Mixplan::TConsoleNetFrm*>(cnbForm->GetActiveFrame());
}

void ConsoleShownAndFitted(benchmark::State& state) {
  Mixplan::TConsoleNetFrm* frame = nullptr;
  for (auto _ : state) {
    // Goes back to the device's own row outside the timing, so that each timed pass has to switch
    // to the console again.
    state.PauseTiming();
    cnbForm->ShowFrame(cnbDevice->AsMPO());
    QrbTest::Pump();
    state.ResumeTiming();
    frame = CNBShowModule(kCnbFirstModule);
    // The missing frame is reported by the check after the loop.
    if (!frame) break;
    frame->ShowModLargActn->setChecked(false);
    // Called directly because setChecked does not emit the action's triggered signal.
    frame->ShowModLargActnExecute();
    QApplication::processEvents();
  }
  // Also makes sure that the console shown is the one of the big frame and not that of the desk,
  // which would be a far smaller load.
  if (!frame || frame->GetConsole() != cnbDevice->GetIOUnit(kCnbBigFrame)->GetConsoleNet())
    state.SkipWithError("the module's row shows no console frame of the big console");
}
BENCHMARK(ConsoleShownAndFitted)->Unit(benchmark::kMillisecond)->Iterations(10);

void SelectionChanged(benchmark::State& state) {
  Mixplan::TConsoleNetFrm* frame = CNBShowModule(kCnbFirstModule);
  if (!frame) {
    state.SkipWithError("the module's row shows no console frame");
    return;
  }
  int module = 0;
  for (auto _ : state) {
    // Steps on before selecting: module 41 is the one just shown, so the first pass selects 42,
    // and after 52 comes 41 again. No pass selects the module of the pass before.
    module = (module + 1) % 12;
    if (!frame->SelectItem(static_cast<std::uint16_t>(kCnbFirstModule + module), 0, 1)) {
      state.SkipWithError("a module of the console is not selected");
      break;
    }
    // Handles the pending events within the timing, so that repainting caused by the selection
    // counts too.
    QApplication::processEvents();
  }
}
BENCHMARK(SelectionChanged)->Unit(benchmark::kMillisecond)->Iterations(50);

void FaderMenuBuilt(benchmark::State& state) {
  Mixplan::TConsoleNetFrm* frame = CNBShowModule(kCnbStrip);
  // The menu is built for the selected module, so the strip has to be the selected one, not merely
  // shown.
  if (!frame || frame->GetSelectedModule() != cnbDevice->GetIOUnit(kCnbStrip)) {
    state.SkipWithError("the strip module's row shows no console frame with it selected");
    return;
  }
  for (auto _ : state) frame->FaderPopupPopup(true);
  state.counters["items"] = static_cast<double>(frame->ModuleMode->actions().size());
  // 50 actions are the 48 faders and two further entries. The check follows the loop and so looks
  // at the menu left by the last of the 100 builds, which also shows that entries do not pile up.
  if (frame->ModuleMode->actions().size() != 50) state.SkipWithError("the menu lists no 48 faders");
}
BENCHMARK(FaderMenuBuilt)->Unit(benchmark::kMicrosecond)->Iterations(100);

void ModuleOptionsSet(benchmark::State& state) {
  Mixplan::TConsoleNetFrm* frame = CNBShowModule(kCnbFirstModule);
  Mixplan::TPanelOptionsFrmNet* options = frame ? frame->ModuleOptionsSubFrame() : nullptr;
  if (!options) {
    state.SkipWithError("the module's row shows no module options");
    return;
  }
  int step = 0;
  for (auto _ : state) {
    // The 32 steps make two full rounds through 41 to 52 and then go on to 48.
    Mpd_ns::IIOUnit* module = cnbDevice->GetIOUnit(static_cast<std::uint16_t>(kCnbFirstModule + step % 12));
    ++step;
    options->SetUnit(module);
    // Guards against timing a call that did nothing: the frame must hold the new module and show
    // at least one panel for it.
    if (options->GetUnit() != module || options->ShownPanelNames().empty()) {
      state.SkipWithError("a module of the console shows no options");
      break;
    }
  }
}
BENCHMARK(ModuleOptionsSet)->Unit(benchmark::kMillisecond)->Iterations(32);

// Returns false at the first step that fails, and the benchmarks are then not run. The order
// matters: units are inserted before they are connected, and the big frame gets its mixer before
// that mixer is fetched for the faders.
bool CNBSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
  if (!device) return false;
  cnbDevice = device;
  Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
  Mpd_ns::IIOUnit* strip = QrbTest::InsertSampleUnit(device, kCnbStrip8, kCnbStrip, L"Hall strip");
  Mpd_ns::IIOUnit* big = QrbTest::InsertSampleUnit(device, kCnbFrame12, kCnbBigFrame, L"Hall big frame");
  // The strip goes into part 4 of the sample's desk, unit 20, apart from the big frame, so that
  // the fader menu is measured on a console of its own.
  if (!desk || !strip || !big || !desk->ConnectPart(4, strip, 1, false)) return false;
  for (std::uint16_t slot = 1; slot <= 12; ++slot) {
    // Slot 1 gets ID 41, slot 12 gets ID 52.
    const auto id = static_cast<std::uint16_t>(kCnbFirstModule + slot - 1);
    Mpd_ns::IIOUnit* module = QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, id);
    if (!module || !big->ConnectPart(slot, module, 1, false)) return false;
  }
  // Desk and big frame are both put on mixer 0, so the faders inserted below through the big
  // frame's console are also those expected in the strip's menu.
  if (!dynamic_cast<Mpd_ns::TIOUnit*>(desk)->SetMixer(0) || !dynamic_cast<Mpd_ns::TIOUnit*>(big)->SetMixer(0))
    return false;
  auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(big->GetConsoleNet()->AsVirtualMixerChild()->GetVirtualMixer());
  if (!mixer || !mixer->InsertFaders(48)) return false;
  form.resize(1400, 850);
  form.show();
  QrbTest::Pump();
  return CNBShowModule(kCnbFirstModule) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment, so the run can be watched
  // on a real screen.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  // The program gets its own argument list, with the name and the closing null, so the benchmark
  // flags do not reach it.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    cnbForm = &started;
    if (CNBSample(started)) {
      benchmark::RunSpecifiedBenchmarks();
    } else {
      std::fprintf(stderr, "ConsoleNetFrameBench: the sample console is not shown\n");
    }
    // Comes after the benchmarks because they use the device of the sample project through the
    // global pointer.
    started.App()->GetProjManager()->NewProject(0);
    // Ends the program from inside its own loop, so that wWinMain returns and main can finish.
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
