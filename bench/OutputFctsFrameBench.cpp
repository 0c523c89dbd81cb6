// The output functions frame of the running program offscreen, on a device of 256 output functions
// of 8 conditions each: the frame shown for the tree's "Output Functions" row after another row
// (the target: under 100 ms), and a function's conditions shown when another function is chosen
// in the list (the target: under 20 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/OutputFctsFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

// Runs the real program and drives its main window from a hook inside the message loop. The hook
// keeps the form in a shared pointer, builds the sample device, runs the benchmarks and then makes
// the program exit. The benchmarks choose rows in the project tree or in the frame's own list,
// process the pending events, and afterwards check the row counts of the views to prove that the
// right content was shown.
constexpr int kOfbFunctions = 256;
constexpr int kOfbConditions = 8;

// Set by the hook in main before the sample is built. The helpers use it unchecked, so none of
// them may run earlier.
Mixplan::TMPMainForm* ofbForm = nullptr;

// Gives null when no project is active or when the first net device does not cast to the
// interface.
Mpd_ns::IBaseDevice* OfbDevice() {
  Mpd_ns::IMPProject* project = ofbForm->App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Looks two levels below the first device for a row with exactly this text. Each group is expanded
// and events are pumped before its children are read; the groups' own texts are not compared. An
// invalid index means that no row matched.
QModelIndex OfbRow(const std::wstring& text) {
  Mixplan::TTreeFrm& tree = *ofbForm->TreeFrame();
  Mixplan::TProjectNavModel& model = *tree.Model();
  const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
  tree.Tree()->expand(device);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(device); ++row) {
    const QModelIndex group = model.index(row, 0, device);
    tree.Tree()->expand(group);
    QrbTest::Pump();
    for (int child = 0; child < model.rowCount(group); ++child)
      if (QrbTest::TreeText(model, model.index(child, 0, group)) == text) return model.index(child, 0, group);
  }
  return {};
}

// Events are processed before returning, so that work queued by the selection counts in the
// caller's time.
void OfbShow(const QModelIndex& row) {
  ofbForm->TreeFrame()->Tree()->setCurrentIndex(row);
  QApplication::processEvents();
}

void OutputFctsFrameShown(benchmark::State& state) {
  // Both rows are looked up before the loop, which keeps the expanding and pumping out of the
  // time. Plain model indexes hold only while the tree's structure stays unchanged, so nothing in
  // the loop may rebuild it.
  const QModelIndex functions = OfbRow(L"Output Functions");
  const QModelIndex delays = OfbRow(L"Logic Delays");  // another row of the device
  if (!functions.isValid() || !delays.isValid()) {
    state.SkipWithError("the device's rows are missing");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    // Moves away from the functions row untimed; selecting a row that is already current would be
    // no change and would measure nothing.
    OfbShow(delays);
    state.ResumeTiming();
    OfbShow(functions);
  }
  auto* frame = dynamic_cast<Mixplan::TOutputFctsFrm*>(ofbForm->GetActiveFrame());
  auto* list = frame ? frame->findChild<QTreeView*>(QStringLiteral("VSTOutputFcts")) : nullptr;
  if (!list || list->model()->rowCount() != kOfbFunctions) state.SkipWithError("the frame does not list the functions");
  else state.counters["functions"] = list->model()->rowCount();
}
BENCHMARK(OutputFctsFrameShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void OutputFctConditionsShown(benchmark::State& state) {
  // The frame is brought up before the timing starts, so the loop measures only the change of
  // function within it.
  OfbShow(OfbRow(L"Output Functions"));
  auto* frame = dynamic_cast<Mixplan::TOutputFctsFrm*>(ofbForm->GetActiveFrame());
  auto* list = frame ? frame->findChild<QTreeView*>(QStringLiteral("VSTOutputFcts")) : nullptr;
  auto* conditions = frame ? frame->findChild<QTreeView*>(QStringLiteral("Conditions")) : nullptr;
  if (!list || !conditions) {
    state.SkipWithError("the output functions frame is not shown");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    // 37 and 256 share no factor, so no row repeats within 256 steps: 37, 74 and so on to 222,
    // then 259 % 256 = 3. The 100 iterations therefore choose 100 different functions.
    row = (row + 37) % kOfbFunctions;
    list->setCurrentIndex(list->model()->index(row, 0));
    QApplication::processEvents();
  }
  // The conditions and the drop row below them.
  if (conditions->model()->rowCount() != kOfbConditions + 1)
    state.SkipWithError(("the function's conditions are not listed: " + std::to_string(conditions->model()->rowCount()) + " rows").c_str());
  state.counters["conditions"] = conditions->model()->rowCount() - 1;
}
BENCHMARK(OutputFctConditionsShown)->Unit(benchmark::kMillisecond)->Iterations(100);

// Needs ofbForm to be set already, as OfbDevice reads it. The final size must be exactly 256, so a
// sample device that came with output functions of its own would give false.
bool OfbSample(Mixplan::TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1)) return false;
  Bo_ns::IBOBaseVector* functions = OfbDevice()->GetAudio()->GetOutputFcts();
  for (int i = 0; i < kOfbFunctions; ++i) {
    auto* function = dynamic_cast<Mpd_ns::IOutputFct*>(functions->InsertNew(-1));
    if (!function) return false;
    // A new function has a condition of its own already.
    while (function->GetConditions()->Size() < static_cast<std::uint32_t>(kOfbConditions))
      if (!function->GetConditions()->InsertNew(-1)) return false;
  }
  // The functions were inserted directly into the data, so the tree is refreshed before the
  // benchmarks search it for rows.
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  return functions->Size() == static_cast<std::uint32_t>(kOfbFunctions);
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the program starts, because Qt reads it when the application object is made. The
  // last argument 0 keeps a platform that the environment already names.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  // The program gets only its name and the closing null, so the benchmark's own arguments do not
  // reach it.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    ofbForm = &started;
    if (OfbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "OutputFctsFrameBench: the sample device's output functions were not made\n");
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  // The hook runs during this call, so the benchmarks are over when it returns and the library can
  // be shut down.
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
