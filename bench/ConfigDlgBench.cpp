// The options dialog in the running program offscreen, in developer mode: shown with its
// hardware-database page listing 20 data sets (goal 50 ms), and a re-import of the sample's XML
// sources. The benchmarks run inside the program's message loop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "Mixplan/ConfigDlg.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/Mixplan5.h"
#include "MixplanTestSupport.h"

namespace {

Mixplan::TMPMainForm* cdForm = nullptr;

Hwinfo_ns::THWInfoDBImpl* CDBenchDatabase() {
  return dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(cdForm->App()->GetHWInfoDB());
}

void ConfigDlgShownWith20DataSets(benchmark::State& state) {
  Mixplan::TConfigDlg* dialog = Mixplan::GetConfigDlg();
  auto* tree = dialog ? dialog->findChild<QTreeWidget*>(QStringLiteral("VSTDB")) : nullptr;
  if (!tree) {
    state.SkipWithError("no options dialog");
    return;
  }
  dialog->PageControl()->setCurrentIndex(4);
  for (auto _ : state) {
    dialog->show();
    QApplication::processEvents();
    state.PauseTiming();
    if (tree->topLevelItemCount() != 20) state.SkipWithError("not 20 data sets listed");
    dialog->hide();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["sets"] = tree->topLevelItemCount();
}
BENCHMARK(ConfigDlgShownWith20DataSets)->Unit(benchmark::kMillisecond)->Iterations(20);

// The re-import; each new data set is removed afterwards. (The start's import cannot be run
// again here: a database that holds the sources' version stops that import at once.)
void ConfigDlgReImportXML(benchmark::State& state) {
  Hwinfo_ns::THWInfoDBImpl* db = CDBenchDatabase();
  const std::uint32_t active = db->GetActiveDataSetID();
  for (auto _ : state) {
    const bool imported = db->ReImportXML();
    state.PauseTiming();
    if (!imported) state.SkipWithError("the re-import failed");
    const std::uint32_t made = db->GetActiveDataSetID();
    db->SelectDataSet(active);
    if (made != active) db->DeleteDataSet(made);
    state.ResumeTiming();
  }
}
BENCHMARK(ConfigDlgReImportXML)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  const std::filesystem::path data = folders.File("data");
  std::filesystem::create_directories(data / "xml");
  std::filesystem::copy(QRB_HWDB_DIR, data / "xml", std::filesystem::copy_options::recursive);
  char name[] = "mixplan";
  char* programArgv[] = {name, nullptr};
  Mixplan::TMixplanHooks hooks;
  hooks.inLoop = [&data](Mixplan::TMPMainForm& started) {
    cdForm = &started;
    Hwinfo_ns::SetHWDBDataFolder(data);
    started.App()->SetQRBMode(1);
    Hwinfo_ns::THWInfoDBImpl* db = CDBenchDatabase();
    // 19 imported sets beside the built-in one, the built-in one active.
    const std::uint32_t sample = db ? db->GetActiveDataSetID() : 0;
    for (int i = 0; db && i < 19; ++i) db->ReImportXML();
    if (db) db->SelectDataSet(sample);
    if (db && db->GetDataSets().Size() == 20)
      benchmark::RunSpecifiedBenchmarks();
    else
      std::fprintf(stderr, "ConfigDlgBench: the database holds no 20 data sets\n");
    started.App()->SetQRBMode(0);
    Hwinfo_ns::SetHWDBDataFolder({});
    started.FileExitExecute(nullptr);
  };
  const int result = Mixplan::wWinMain(1, programArgv, hooks);
  benchmark::Shutdown();
  return result;
}
