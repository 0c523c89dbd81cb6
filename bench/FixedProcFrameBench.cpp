// The fixed-processing frame and the DSP parameter dialog in the running program offscreen, on a
// device of 32 fixed processings of 16 functions each: the dialog opened on a function of each
// described type in turn (the target: under 50 ms each), the frame shown for the tree's "Fixed
// Processing" row after another row, and a chain chosen in its list with its functions shown (the
// targets: under 100 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DSPParaFrm.h"
#include "Mixplan/FixedProcFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBDSPData/DSPParamInfo.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/FixedProc.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Starts the whole program from main and does its work in a hook that the program calls once its
// form exists. The hook stores the form, builds the sample, runs the benchmarks and then closes
// the program, which lets wWinMain return. The benchmarks share that form and the one sample
// device, so each must leave them usable for the next. The two counts here size the sample and are
// also what the checks after the loops compare with.
constexpr int kFpbChains = 32;
constexpr int kFpbFunctions = 16;

// Set in the hook before anything else there; the helpers use it without a null check.
Mixplan::TMPMainForm* fpbForm = nullptr;

Mpd_ns::TMPObjectVec* FpbChains() {
  Mpd_ns::IMPProject* project = fpbForm->App()->GetProjManager()->GetActiveProject();
  auto* device = project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  return device ? dynamic_cast<Mpd_ns::TMPObjectVec*>(device->GetAudio()->GetFixedProcs()) : nullptr;
}

// Looks through the device's groups and their direct children, and returns an invalid index if no
// text matches. Each node is expanded and the events are pumped before its children are counted.
// Groups passed on the way stay expanded.
QModelIndex FpbRow(const std::wstring& text) {
  Mixplan::TTreeFrm& tree = *fpbForm->TreeFrame();
  Mixplan::TProjectNavModel& model = *tree.Model();
  const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
  tree.Tree()->expand(device);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(device); ++row) {
    const QModelIndex group = model.index(row, 0, device);
    if (QrbTest::TreeText(model, group) == text) return group;
    tree.Tree()->expand(group);
    QrbTest::Pump();
    for (int child = 0; child < model.rowCount(group); ++child)
      if (QrbTest::TreeText(model, model.index(child, 0, group)) == text) return model.index(child, 0, group);
  }
  return {};
}

void FpbShow(const QModelIndex& row) {
  fpbForm->TreeFrame()->Tree()->setCurrentIndex(row);
  // Handles the events queued by the selection before returning, so their cost counts in the timed
  // callers.
  QApplication::processEvents();
}

void DSPParaFrmOpened(benchmark::State& state) {
  std::int32_t count = 0;
  const Qrbdspinfo_ns::TDSPPluginInfo* table = Qrbdspinfo_ns::GetDSPPluginTable(count);
  auto* chain = dynamic_cast<Mpd_ns::TFixedProc*>(FpbChains()->GetByIndex(0));
  auto* function = chain ? dynamic_cast<Mpd_ns::TFixedProcFct*>(chain->Fcts().GetByIndex(0)) : nullptr;
  if (!function) {
    state.SkipWithError("no function to open");
    return;
  }
  // Kept and put back after the loop, because the later benchmarks use the same chain.
  const std::uint8_t type = function->GetType();
  std::int32_t at = 0;
  for (auto _ : state) {
    state.PauseTiming();
    function->SetPropertyUInt8(L"Type", static_cast<std::uint8_t>(table[at].PluginID));
    // Wraps at the end of the table, so the fixed 72 iterations go round the types whatever their
    // count.
    at = (at + 1) % count;
    state.ResumeTiming();
    // The dialog is a local of the loop body, so its destruction is timed along with its
    // construction.
    Mixplan::TDSPParaFrm dialog(fpbForm, function);
    benchmark::DoNotOptimize(dialog.ShownPanel());
  }
  function->SetPropertyUInt8(L"Type", type);
  state.counters["types"] = count;
}
BENCHMARK(DSPParaFrmOpened)->Unit(benchmark::kMillisecond)->Iterations(72);

void FixedProcFrameShown(benchmark::State& state) {
  // Both rows are looked up before the loop, which keeps the tree search out of the timing.
  const QModelIndex procs = FpbRow(L"Fixed Processing");
  const QModelIndex other = FpbRow(L"Logic Delays");
  if (!procs.isValid() || !other.isValid()) {
    state.SkipWithError("the device's rows are missing");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Moves the selection away untimed; choosing a row that is already current would change
    // nothing, and the timed step would measure no switch.
    FpbShow(other);
    state.ResumeTiming();
    FpbShow(procs);
  }
  auto* frame = dynamic_cast<Mixplan::TFixedProcFrm*>(fpbForm->GetActiveFrame());
  if (!frame || frame->VSTFixedFcts->model()->rowCount() != kFpbChains)
    state.SkipWithError("the frame does not list the chains");
  else
    state.counters["chains"] = frame->VSTFixedFcts->model()->rowCount();
}
BENCHMARK(FixedProcFrameShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void FixedProcChainChosen(benchmark::State& state) {
  FpbShow(FpbRow(L"Fixed Processing"));
  auto* frame = dynamic_cast<Mixplan::TFixedProcFrm*>(fpbForm->GetActiveFrame());
  if (!frame) {
    state.SkipWithError("the fixed-processing frame is not shown");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    // 7 and 32 have no common factor, so the steps 7, 14, 21, 28, 3, 10 and so on reach all 32
    // chains before one repeats, and the choice differs from the row before each time.
    row = (row + 7) % kFpbChains;
    frame->VSTFixedFcts->setCurrentIndex(frame->VSTFixedFcts->model()->index(row, 0));
    QApplication::processEvents();
  }
  // Every chain was made with the same number of functions, so the check holds whichever row was
  // chosen last.
  if (frame->UsedFcts->model()->rowCount() != kFpbFunctions)
    state.SkipWithError(("the chain's functions are not listed: " + std::to_string(frame->UsedFcts->model()->rowCount())).c_str());
  state.counters["functions"] = frame->UsedFcts->model()->rowCount();
}
BENCHMARK(FixedProcChainChosen)->Unit(benchmark::kMillisecond)->Iterations(50);

// Fills the first device with chains numbered from 1, and returns false as soon as an object
// cannot be made. The eight types repeat, so each occurs twice in a chain of 16.
bool FpbSample(Mixplan::TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1)) return false;
  Mpd_ns::TMPObjectVec* chains = FpbChains();
  if (!chains) return false;
  const std::uint8_t types[] = {0x0A, 0x0C, 0x0E, 0x10, 0x0D, 0x15, 0x13, 0x11};
  for (int i = 0; i < kFpbChains; ++i) {
    auto* chain = dynamic_cast<Mpd_ns::TFixedProc*>(chains->InsertNewObject(-1));
    if (!chain) return false;
    chain->SetID(static_cast<std::uint32_t>(i + 1), 0);
    for (int f = 0; f < kFpbFunctions; ++f) {
      auto* function = dynamic_cast<Mpd_ns::TFixedProcFct*>(chain->Fcts().InsertNewObject(-1));
      if (!function) return false;
      function->SetPropertyUInt8(L"Type", types[f % 8]);
    }
  }
  // The chains were added directly to the data, so the tree is refreshed and the events pumped
  // before a benchmark searches it for rows.
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  return chains->Size() == static_cast<std::uint32_t>(kFpbChains);
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. This has to come before
  // the program creates its Qt application, which reads the variable.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Takes the benchmark flags out of argv; the program below gets an argument list of its own with
  // just a name.
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    fpbForm = &started;
    if (FpbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "FixedProcFrameBench: the sample device's fixed processings were not made\n");
    // Runs whether or not the sample was made: the sample project is replaced by a new one, and
    // then the exit ends the message loop, without which wWinMain would not return.
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
