// The wizard's "Channel Assigment" page of the running program offscreen, on a mixer of 128
// faders and 512 fader channels (the device's limits raised to take them): the page filled when
// it is enabled (the target: under 100 ms), and a switch of the layer tab (the target: under
// 30 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/WizardFrms/WizMPChAssignFrm.h"
#include "MixplanTestSupport.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// These two numbers serve as the raised limits, as the amounts inserted and as the row counts
// WcapFilled expects, so all three stay in step when one is changed.
constexpr int kWcapChannels = 512;
constexpr int kWcapFaders = 128;

Mixplan::TMPMainForm* wcapForm = nullptr;
// Made by WcapSample without a parent, so the hook in main has to free it. It stays null if the
// sample fails before that point.
Mixplan::TWizMPChAssignFrm* wcapPage = nullptr;

// Gives the first network device of the active project, or null without a project or with an
// object of another type there. The form must be set first.
Mpd_ns::IBaseDevice* WcapDevice() {
  Mpd_ns::IMPProject* project = wcapForm->App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Asks for exact numbers: 128 faders, 512 channels and two layer tabs. It decides whether the
// benchmarks start and is asked again after each timed loop, so a page that lost rows cannot
// report a good time. The page must exist.
bool WcapFilled() {
  return wcapPage->FadersList->model()->rowCount() == kWcapFaders &&
         wcapPage->ChannelsList->model()->rowCount() == kWcapChannels && wcapPage->LayerTabs->count() == 2;
}

void WizardChAssignPageFilled(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The page is disabled and its events drained outside the timing, so that EnableFrame has to
    // fill it anew in each iteration.
    wcapPage->DisableFrame();
    QApplication::processEvents();
    state.ResumeTiming();
    wcapPage->EnableFrame();
    QApplication::processEvents();
  }
  if (!WcapFilled()) {
    state.SkipWithError("the page does not show the faders and channels on two layers");
    return;
  }
  state.counters["faders"] = wcapPage->FadersList->model()->rowCount();
  state.counters["channels"] = wcapPage->ChannelsList->model()->rowCount();
}
BENCHMARK(WizardChAssignPageFilled)->Unit(benchmark::kMillisecond)->Iterations(10);

void WizardChAssignPageLayerSwitch(benchmark::State& state) {
  int tab = 0;
  for (auto _ : state) {
    // The tab goes 1, 0, 1 and so on, so each call is a real switch. This relies on the two tabs
    // WcapFilled confirmed before the run.
    tab = 1 - tab;
    wcapPage->LayerTabs->setCurrentIndex(tab);
    QApplication::processEvents();
  }
  if (!WcapFilled()) state.SkipWithError("the faders are not listed");
}
BENCHMARK(WizardChAssignPageLayerSwitch)->Unit(benchmark::kMillisecond)->Iterations(50);

// A limit of the device raised by an override.
void WcapOverride(Mpd_ns::IBaseDevice* device, const wchar_t* name, std::int32_t value) {
  // If no override object can be made the limit stays as it was. Nothing is reported here; the
  // missing rows show up later in WcapFilled.
  if (Mpd_ns::IMPObject* limit = device->GetOverrideValues()->InsertNewObject(-1)) {
    limit->AsPM()->SetPropertyText(L"Label", name);
    limit->AsPM()->SetPropertyInt32(L"Value", value);
  }
}

// The order matters: the limits are raised before the channels and faders that need them are
// inserted, and the page is made after the edit has closed, so it first fills from the finished
// mixer.
bool WcapSample(Mixplan::TMPMainForm& form) {
  Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
  if (!QrbTest::BuildSampleProject(manager, 1, 1)) return false;
  Mpd_ns::IBaseDevice* device = WcapDevice();
  Mpd_ns::IVirtualMixer* mixer = device ? device->GetVirtualMixer(0) : nullptr;
  if (!mixer) return false;
  Bo_ns::TUndoManager* undo = manager.GetActiveProject()->GetUndoManager();
  undo->BeginEdit();
  WcapOverride(device, L"RESOURCE.MAX_FADER_CHS", kWcapChannels);
  WcapOverride(device, L"RESOURCE.MAX_FADERS", kWcapFaders);
  // Stops at the first refused channel instead of trying up to 512 times. A shortfall is not an
  // error at this point, as the final check finds it.
  for (int i = 0; i < kWcapChannels; ++i)
    if (!mixer->InsertFaderChannel(-1)) break;
  mixer->InsertFaders(kWcapFaders);
  undo->EndEdit(L"Channels and faders");
  // The tree is refreshed after the edit, before the device is selected in it.
  form.TreeFrame()->Refresh();
  form.resize(1400, 900);
  form.show();
  QrbTest::Pump();
  form.TreeFrame()->SelectTreeObject(device->AsMPO()->AsBO());
  QrbTest::Pump();
  // The page stands alone here, outside the wizard frame, so it is sized, shown and enabled by
  // hand.
  wcapPage = Mixplan::CreateFrame<Mixplan::TWizMPChAssignFrm>(nullptr);
  wcapPage->resize(771, 600);
  wcapPage->show();
  wcapPage->EnableFrame();
  QrbTest::Pump();
  if (!WcapFilled())
    std::fprintf(stderr, "WizardChAssignPageBench: %d channels, %d faders listed\n",
                 wcapPage->ChannelsList->model()->rowCount(), wcapPage->FadersList->model()->rowCount());
  return WcapFilled();
}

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
    wcapForm = &started;
    // The form is stored before this call because WcapDevice reads it while the sample is being
    // built.
    if (WcapSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "WizardChAssignPageBench: the mixer's channels and faders were not made\n");
    // The page goes before NewProject replaces the project whose mixer it shows, and clearing the
    // pointer leaves no dangling one behind.
    Mixplan::FreeFrame(wcapPage);
    wcapPage = nullptr;
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
