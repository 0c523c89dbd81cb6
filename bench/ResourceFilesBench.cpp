// The resource files controller and the colour codes grid on a project of the built-in sample
// database: the check of 70 files of 1 MiB each against the limits, the grid's fill with 70
// files, and the colour codes grid's fill with 10 schemes, each with every code the schemes
// take. Goal: the check under 200 ms, each grid fill under 20 ms; "ofGoal" is the measured time
// over the goal (under 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlColorCodes.h"
#include "QRBMPLogic/CtrlFiles.h"
#include "support/RunningApp.h"

namespace {

using namespace Qrbobjedit;
using ResourceClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Averages the loop's own clock readings: 0.5 s over 5 runs give 100 ms, which against a goal of
// 200 ms make ofGoal 0.5. Without a run, ms stays 0 instead of dividing by zero; goalMs must not
// be 0.
void ResourceGoal(benchmark::State& state, double seconds, std::int64_t runs, double goalMs) {
  const double ms = runs > 0 ? 1000.0 * seconds / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["goalMs"] = goalMs;
  state.counters["ofGoal"] = ms / goalMs;
}

// 70 PNG files of 1 MiB (a header and zeros) in the scratch folder.
struct ResourceFiles {
  // Writes the files first, then binds the controller to the project's file manager in edit mode.
  // Nothing is added to the project here, so each benchmark decides what to do with the names.
  ResourceFiles() {
    Qrb_ctrls::RegisterControlTypes();
    const fs::path folder = app.Scratch().Path() / "files";
    fs::create_directories(folder);
    std::string header("\x89PNG\r\n\x1a\n", 8);
    // The explicit lengths keep the zero bytes: a string built from the bare literal would end at
    // the first one.
    header += std::string("\0\0\0\x0d", 4) + "IHDR" + std::string("\0\0\0\x10\0\0\0\x10", 8);
    header += std::string("\x08\x06\x00\x00\x00", 5) + std::string("\x12\x34\x56\x78", 4) + "IDAT";
    for (int i = 0; i < 70; ++i) {
      const fs::path path = folder / ("file" + std::to_string(i) + ".png");
      std::string bytes = header;
      // Pads to 1,048,576 bytes with the header counted in, so each file is exactly 1 MiB.
      bytes.resize(1u << 20, '\0');
      // The temporary stream closes at the end of the statement, so the file is complete on disk
      // before its name is listed.
      std::ofstream(path, std::ios::binary) << bytes;
      names.push_back(path.wstring());
    }
    Mpd_ns::IMPFileManager* files = app.Project()->GetExtraData()->GetFileManager();
    controller = std::make_unique<TEditControllerFiles>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(files->AsMPO()->AsBO(), true, nullptr);
  }
  // Runs before the members are destroyed, so edit mode ends while the controller and the project
  // are both still there, also when a benchmark returns early.
  ~ResourceFiles() { controller->SetEditMode(cmOff); }

  // Declared first because the constructor needs it for the folder and the project; it is
  // therefore destroyed last, after the controller that works on its project.
  QrbTest::RunningApp app;
  std::vector<std::wstring> names;
  std::unique_ptr<TEditControllerFiles> controller;
};

void BM_FilesCheck(benchmark::State& state) {
  ResourceFiles s;
  double seconds = 0;
  std::int64_t runs = 0;
  bool accepted = false;
  // Only the check lies between the clock readings; writing the files is setup. The verdict of the
  // last run is the one tested below.
  for (auto _ : state) {
    const auto start = ResourceClock::now();
    accepted = s.controller->CheckFiles(s.names, false);
    seconds += std::chrono::duration<double>(ResourceClock::now() - start).count();
    ++runs;
  }
  if (!accepted) return state.SkipWithError("the 70 files were refused");
  state.counters["files"] = static_cast<double>(s.names.size());
  ResourceGoal(state, seconds, runs, 200);
}
BENCHMARK(BM_FilesCheck)->Unit(benchmark::kMillisecond);

void BM_FilesGridFill(benchmark::State& state) {
  ResourceFiles s;
  TQRBEditCtrlDragObject* add = s.controller->CreateActionParams(100, nullptr, false, true);
  // Each entry pairs the file's index with its full path: file 3 goes in as 3 and the path of
  // file3.png.
  for (std::size_t i = 0; i < s.names.size(); ++i)
    add->SrcObjects().Add(Bo_ns::TListObject(static_cast<std::int32_t>(i), s.names[i]));
  // Adds the files once, ahead of the loop, so that the timed part rebuilds a list that is already
  // filled.
  if (!s.controller->ExecuteAction(100, add)) return state.SkipWithError("the 70 files were not added");
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = ResourceClock::now();
    s.controller->UpdateObjectsList();
    // Reading column 1 of every row puts the cost of producing the texts into the measured time,
    // not just the rebuild.
    for (std::uint32_t i = 0; i < s.controller->GetElementCount(nullptr, false, false); ++i)
      benchmark::DoNotOptimize(s.controller->GetElementText(s.controller->GetElementAt(nullptr, i), 1));
    seconds += std::chrono::duration<double>(ResourceClock::now() - start).count();
    ++runs;
  }
  state.counters["rows"] = s.controller->GetElementCount(nullptr, false, false);
  ResourceGoal(state, seconds, runs, 20);
}
BENCHMARK(BM_FilesGridFill)->Unit(benchmark::kMillisecond);

void BM_ColorCodesGridFill(benchmark::State& state) {
  QrbTest::RunningApp app;
  Qrb_ctrls::RegisterControlTypes();
  Bo_ns::IBOBaseVector* vector = app.Project()->GetGlobalData()->GetColorPalettes();
  // A missing vector also ends as a null pointer here, so one test covers both cases.
  auto* palettes = vector ? dynamic_cast<Mpd_ns::IColorPalettes*>(vector->GetBlockObject()) : nullptr;
  if (!palettes) return state.SkipWithError("no palettes");
  // The object is saved inside an open edit and before the first insertion; the schemes and codes
  // then belong to the one edit that EndEdit closes.
  app.Undo()->BeginEdit();
  app.Undo()->SaveObject(vector->GetBlockObject(), L"Add", L"", L"");
  // Ends at 10 schemes or at the first refused insertion, so a refusal cannot loop forever.
  while (vector->Size() < 10 && vector->InsertNew(-1)) {
  }
  // The first palette's free count decides when the codes are full; a refused code ends the loop
  // too. The same colour is added each time.
  while (palettes->GetFirstPalette()->GetFreeUserColorCount() > 0 && palettes->AddColorCode(0xFF102030u)) {
  }
  app.Undo()->EndEdit(L"Schemes");
  TEditControllerColorCodes controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetContext(vector->GetBlockObject(), true, nullptr);
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = ResourceClock::now();
    controller.UpdateObjectsList();
    seconds += std::chrono::duration<double>(ResourceClock::now() - start).count();
    ++runs;
  }
  // These counters show the sizes actually reached, since both filling loops may stop early.
  state.counters["schemes"] = vector->Size();
  state.counters["codesPerScheme"] = palettes->GetFirstPalette()->GetColorCodes()->Size();
  state.counters["columns"] = static_cast<double>(controller.GetHeader().size());
  ResourceGoal(state, seconds, runs, 20);
  controller.SetEditMode(cmOff);
}
BENCHMARK(BM_ColorCodesGridFill)->Unit(benchmark::kMillisecond);

}  // namespace
