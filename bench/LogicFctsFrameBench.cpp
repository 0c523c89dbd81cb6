// The logic functions frame of the running program offscreen, on a device of 500 logic functions
// of 8 sources each: the frame shown for the tree's "Logic Functions" row after another row (the
// target: under 100 ms), and a function's sources shown when another function is chosen in the
// list (the target: under 20 ms). The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/LogicFctsFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"

namespace {

constexpr int kLfbFunctions = 500;
constexpr int kLfbSources = 8;

// Set by the inLoop hook before the sample is built; the benchmarks receive only their state, so
// they reach the form through this pointer.
Mixplan::TMPMainForm* lfbForm = nullptr;

// Gives the active project's first net device, or null when no project is active or the object is
// not a base device.
Mpd_ns::IBaseDevice* LfbDevice() {
  Mpd_ns::IMPProject* project = lfbForm->App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Looks two levels below the first device, at the children of its groups. Each level is expanded
// and the events pumped before its rows are counted, so rows added by expanding are found too. An
// invalid index means that no row has the text.
QModelIndex LfbRow(const std::wstring& text) {
  Mixplan::TTreeFrm& tree = *lfbForm->TreeFrame();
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

// Processing the events here puts the work queued by the row change inside the caller's timing.
void LfbShow(const QModelIndex& row) {
  lfbForm->TreeFrame()->Tree()->setCurrentIndex(row);
  QApplication::processEvents();
}

void LogicFctsFrameShown(benchmark::State& state) {
  const QModelIndex functions = LfbRow(L"Logic Functions");
  const QModelIndex delays = LfbRow(L"Logic Delays");
  if (!functions.isValid() || !delays.isValid()) {
    state.SkipWithError("the device's logic rows are missing");
    return;
  }
  for (auto _ : state) {
    // Moving to the other row is untimed. It is needed because setting the row that is already
    // current changes nothing, and the timed call would then measure no frame switch.
    state.PauseTiming();
    LfbShow(delays);
    state.ResumeTiming();
    LfbShow(functions);
  }
  auto* frame = dynamic_cast<Mixplan::TLogicFctsFrm*>(lfbForm->GetActiveFrame());
  auto* list = frame ? frame->findChild<QTreeView*>(QStringLiteral("VSTLogicFcts")) : nullptr;
  // Checked after the loop, whose last step shows the functions row, so a time is not reported for
  // a frame that failed to list all 500.
  if (!list || list->model()->rowCount() != kLfbFunctions) state.SkipWithError("the frame does not list the functions");
  else state.counters["functions"] = list->model()->rowCount();
}
BENCHMARK(LogicFctsFrameShown)->Unit(benchmark::kMillisecond)->Iterations(20);

void LogicFctSourcesShown(benchmark::State& state) {
  LfbShow(LfbRow(L"Logic Functions"));
  auto* frame = dynamic_cast<Mixplan::TLogicFctsFrm*>(lfbForm->GetActiveFrame());
  auto* list = frame ? frame->findChild<QTreeView*>(QStringLiteral("VSTLogicFcts")) : nullptr;
  auto* sources = frame ? frame->findChild<QTreeView*>(QStringLiteral("Srcs")) : nullptr;
  if (!list || !sources) {
    state.SkipWithError("the logic functions frame is not shown");
    return;
  }
  int row = 0;
  for (auto _ : state) {
    // 37 and 500 share no factor, so the 100 runs choose 100 different functions: 37, 74 and so on
    // to 481, then 18. Each run therefore changes the current row.
    row = (row + 37) % kLfbFunctions;
    list->setCurrentIndex(list->model()->index(row, 0));
    QApplication::processEvents();
  }
  // The sources and the drop row below them.
  if (sources->model()->rowCount() != kLfbSources + 1) state.SkipWithError("the function's sources are not listed");
  // The drop row is taken off again, so 9 rows report 8 sources.
  state.counters["sources"] = sources->model()->rowCount() - 1;
}
BENCHMARK(LogicFctSourcesShown)->Unit(benchmark::kMillisecond)->Iterations(100);

// Needs lfbForm to be set already, since LfbDevice reads it. Returns false when the project or a
// function cannot be made.
bool LfbSample(Mixplan::TMPMainForm& form) {
  if (!QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1)) return false;
  Bo_ns::IBOBaseVector* functions = LfbDevice()->GetLogic()->GetLogicFcts();
  Mpd_ns::TLogicID source(0x00010001u, 0u);
  for (int i = 0; i < kLfbFunctions; ++i) {
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(functions->InsertNew(-1));
    if (!function) return false;
    // Every insert goes in at index 0 and is given the same ID, 4,000 times over all functions.
    for (int s = 0; s < kLfbSources; ++s) function->Sources().Insert(0u, &source);
  }
  // The tree is refreshed only after the functions are in, and the events are pumped so that
  // showing the form is not charged to the first benchmark.
  form.TreeFrame()->Refresh();
  form.resize(1200, 800);
  form.show();
  QrbTest::Pump();
  // The exact comparison also fails if the device had functions of its own, which would upset the
  // row counts checked by the benchmarks.
  return functions->Size() == static_cast<std::uint32_t>(kLfbFunctions);
}

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform already set in the environment. It must come before the
  // program starts, as Qt reads it when the application object is made.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  char name[] = "mixplan";
  // The program gets only its name, so the benchmark flags in argv stay with the benchmark
  // library.
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  // The hook receives the started form, so the sample and the benchmarks run before wWinMain
  // returns; whether or not they succeed, it then replaces the sample project and exits the
  // program.
  hooks.inLoop = [](Mixplan::TMPMainForm& started) {
    lfbForm = &started;
    if (LfbSample(started)) benchmark::RunSpecifiedBenchmarks();
    else std::fprintf(stderr, "LogicFctsFrameBench: the sample device's logic functions were not made\n");
    started.App()->GetProjManager()->NewProject(0);
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
