// The message list and the history controllers on a project of the built-in sample database:
// the message grid's fill with 2,000 stored findings and the fitting results of 16 devices, the
// history's fill with 5,000 entries, and archiving 500 ticked findings of the 2,000 as one undo
// step. Goal: each fill under 100 ms, the archiving under 500 ms; "ofGoal" is the measured time
// over the goal (under 1 meets it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "support/RunningApp.h"
#include "support/ScriptedFitter.h"

namespace {

using namespace Qrbobjedit;
using ToolListsClock = std::chrono::steady_clock;

// The message benchmarks share a fixture that runs the sample program, stores findings and
// attaches a message controller without a grid control; the history benchmark builds its own
// entries and controller in the same order. Data is written inside an undo edit, then the
// controller gets its mode, undo manager and context, and only then is the list filled. Each
// benchmark also sums its own clock readings and passes them to one helper, which turns them into
// the goal counters.
Bo_ns::IBOBaseVector* ToolListsStore(Mpd_ns::IMPProject* project) {
  return project->GetExtraData()->GetResultInfos()->GetVector()->GetBOBaseVector();
}

// A project of 16 sample devices whose message container holds the given number of findings;
// each device's fitting failed with two results.
struct ToolListsMessages {
  explicit ToolListsMessages(std::uint32_t findings) {
    auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(app.App().GetHWInfoDB());
    // The scripted fitter has to be in place before the devices below are fitted, since their
    // results come from its answer and its two messages.
    if (db)
      fitters = std::make_unique<QrbTest::ScriptedFitterScope>(*db, [](QrbTest::TScriptedFitter& f) {
        f.ScriptAnswers(L"DoFit", {3});
        f.AddMessage(L"Not enough controller ports");
        f.AddMessage(L"No room for the fader units");
      });
    for (int d = 0; d < 16; ++d)
      if (Mpd_ns::IBaseDevice* device = app.AddNetDevice()) device->UpdateHWFitting(false);
    // SaveObject comes before the first change, so that the undo step holds the earlier state.
    // Clearing the store inside the same edit makes its size exactly the number of findings asked
    // for.
    app.Undo()->BeginEdit();
    app.Undo()->SaveObject(app.Project()->GetExtraData()->AsBO(), L"Add", L"", L"");
    ToolListsStore(app.Project())->Clear();
    // The first argument cycles through 1 to 4: finding 0 gets 1, finding 3 gets 4 and finding 4
    // gets 1 again, so 2,000 findings hold 500 of each.
    for (std::uint32_t i = 0; i < findings; ++i)
      app.Project()->GetExtraData()->AddResultInfo(static_cast<std::uint8_t>(1 + i % 4), 1,
                                                   L"Finding " + std::to_wstring(i) + L"\nsecond line");
    app.Undo()->EndEdit(L"Findings");
    controller = std::make_unique<TEditControllerMessages>(nullptr, nullptr);
    controller->Initialize();
    controller->SetEditMode(cmEdit);
    controller->SetUndoManager(app.Undo());
    controller->SetContext(app.Project()->AsMPO()->AsBO(), true, nullptr);
    // Mark selects rows by index, so the list has to be filled before it is called.
    controller->UpdateObjectsList();
  }
  // Edit mode is switched off while the application and the project are still there.
  ~ToolListsMessages() { controller->SetEditMode(cmOff); }
  // Ticks the first count stored rows, one click each.
  void Mark(std::uint32_t count) {
    // The check state is set on the selection, so each turn first clears it; otherwise earlier
    // rows could be set again with the new one. The last clear leaves the ticks but no selected
    // row.
    for (std::uint32_t i = 0; i < count; ++i) {
      controller->ClearSelection(true);
      controller->SelectByIndex(i);
      controller->SetCheckState(2);
    }
    controller->ClearSelection(true);
  }

  // Members are destroyed in reverse order: the controller goes first, then the fitter scope, and
  // the application they work on last.
  QrbTest::RunningApp app;
  std::unique_ptr<QrbTest::ScriptedFitterScope> fitters;
  std::unique_ptr<TEditControllerMessages> controller;
};

void ToolListsGoal(benchmark::State& state, double seconds, std::int64_t runs, double goalMs) {
  // Mean time of a run: 0.5 seconds over 10 runs are 50 ms, which against a goal of 100 gives 0.5.
  // Without a run the mean is 0 instead of a division by zero.
  const double ms = runs > 0 ? 1000.0 * seconds / static_cast<double>(runs) : 0;
  state.counters["ms"] = ms;
  state.counters["goalMs"] = goalMs;
  state.counters["ofGoal"] = ms / goalMs;
}

void BM_MessagesFill(benchmark::State& state) {
  ToolListsMessages s(2000);
  const std::uint32_t stored = ToolListsStore(s.app.Project())->Size();
  if (stored != 2000) return state.SkipWithError("findings not stored");
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = ToolListsClock::now();
    s.controller->UpdateObjectsList();
    seconds += std::chrono::duration<double>(ToolListsClock::now() - start).count();
    ++runs;
  }
  const std::uint32_t rows = s.controller->GetElementCount(nullptr, false, false);
  state.counters["stored"] = stored;
  // The rows beyond the stored findings, which the controller adds to the list from the fitting
  // results.
  state.counters["fittingRows"] = rows - stored;
  state.counters["rows"] = rows;
  ToolListsGoal(state, seconds, runs, 100);
}
BENCHMARK(BM_MessagesFill)->Unit(benchmark::kMillisecond);

// The fill with the grid's texts and row heights of every row, as a first paint asks them.
class ToolListsCanvas final : public IElementCanvas, public IElementCanvasText {
 public:
  std::uint32_t GetPenColor() override { return 0; }
  void SetPenColor(std::uint32_t) override {}
  std::uint32_t GetBrushColor() override { return 0; }
  void SetBrushColor(std::uint32_t) override {}
  std::uint32_t GetFontColor() override { return 0; }
  void SetFontColor(std::uint32_t) override {}
  void Rectangle(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  // A fixed height for every text keeps font measuring out of the figure, so that the time is that
  // of the controller's own work.
  std::int32_t TextHeight(const std::wstring&) override { return 14; }
  void TextOut(std::int32_t, std::int32_t, const std::wstring&) override {}
  void SetFontItalic(bool) override {}
  void SetFontBold(bool) override {}
  void TextRect(const TECRect&, std::int32_t, std::int32_t, const std::wstring&) override {}
  void DrawImage(IElementImages*, std::int32_t, std::int32_t, std::int32_t, bool) override {}
};

void BM_MessagesFillWithTexts(benchmark::State& state) {
  ToolListsMessages s(2000);
  ToolListsCanvas canvas;
  double seconds = 0;
  std::int64_t runs = 0;
  std::int64_t height = 0;
  for (auto _ : state) {
    const auto start = ToolListsClock::now();
    s.controller->UpdateObjectsList();
    // Reset in each pass, so that the counter gives the height of one full list and not the sum
    // over all passes.
    height = 0;
    const std::uint32_t count = s.controller->GetElementCount(nullptr, false, false);
    for (std::uint32_t i = 0; i < count; ++i) {
      Bo_ns::IQRBEditObject* row = s.controller->GetElementAt(nullptr, i);
      benchmark::DoNotOptimize(s.controller->GetElementText(row, 1));
      std::int32_t h = 0;
      s.controller->DoGetNodeHeight(row, &canvas, h);
      height += h;
    }
    seconds += std::chrono::duration<double>(ToolListsClock::now() - start).count();
    ++runs;
  }
  state.counters["height"] = static_cast<double>(height);
  ToolListsGoal(state, seconds, runs, 100);
}
BENCHMARK(BM_MessagesFillWithTexts)->Unit(benchmark::kMillisecond);

void BM_MessagesArchive500(benchmark::State& state) {
  ToolListsMessages s(2000);
  double seconds = 0;
  std::int64_t runs = 0;
  std::uint32_t left = 0;
  std::uint32_t entries = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Ticking 500 rows one by one is preparation and stays outside both clocks.
    s.Mark(500);
    if (s.controller->GetMessageCount(true) != 500) {
      // The early returns restart the timer first, to match the pause before them.
      state.ResumeTiming();
      return state.SkipWithError("not 500 marked");
    }
    const std::uint32_t entriesBefore = s.app.Project()->GetHistoryItems()->Size();
    state.ResumeTiming();
    const auto start = ToolListsClock::now();
    // Building the parameters is part of the user's action, so it is timed together with the
    // execution.
    TQRBEditCtrlDragObject* parameters =
        s.controller->CreateActionParams(kMessagesActionMoveToArchive, nullptr, true, true);
    const bool done = s.controller->ExecuteAction(kMessagesActionMoveToArchive, parameters);
    seconds += std::chrono::duration<double>(ToolListsClock::now() - start).count();
    ++runs;
    state.PauseTiming();
    left = ToolListsStore(s.app.Project())->Size();
    // Counted as a difference, because the history may hold entries from before the run.
    entries = s.app.Project()->GetHistoryItems()->Size() - entriesBefore;
    if (!done || left != 1500) {
      state.ResumeTiming();
      return state.SkipWithError("archiving failed");
    }
    // The undo brings the 500 back for the next run.
    s.app.Undo()->Undo();
    // The undo changes the stored data; the list is filled again so that the next Mark finds the
    // restored rows by index.
    s.controller->UpdateObjectsList();
    // Both sides of the move are checked, the findings and the history, since a partial undo would
    // give the next run a different amount of work.
    if (ToolListsStore(s.app.Project())->Size() != 2000 ||
        s.app.Project()->GetHistoryItems()->Size() != entriesBefore) {
      state.ResumeTiming();
      return state.SkipWithError("the undo did not take the archiving back");
    }
    state.ResumeTiming();
  }
  state.counters["left"] = left;
  state.counters["entries"] = entries;
  ToolListsGoal(state, seconds, runs, 500);
}
BENCHMARK(BM_MessagesArchive500)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HistoryFill(benchmark::State& state) {
  QrbTest::RunningApp app;
  // The container is cast across to its block object and from there to the history. A failed first
  // cast gives null, which the second passes on, so one check below is enough.
  auto* history =
      dynamic_cast<Mpd_ns::IMPHistory*>(dynamic_cast<Bo_ns::IBlockObject*>(app.Project()->GetHistoryItems()));
  if (!history) return state.SkipWithError("no history");
  app.Undo()->BeginEdit();
  app.Undo()->SaveObject(history->AsBO(), L"Add", L"", L"");
  history->GetItems()->Clear();
  for (int i = 0; i < 5000; ++i) {
    Mpd_ns::IMPObject* entry = history->AddItem();
    // Stamps out of order, some equal.
    wchar_t stamp[32];
    // Entry 1 gets 20260208131700, and the month falls back to 01 at entry 12. The parts repeat
    // together after 360 entries, so entry 360 has the stamp of entry 0 and the 5,000 entries
    // share 360 different stamps. The 14 characters and the terminator fit the buffer.
    std::swprintf(stamp, 32, L"2026%02d%02d%02d%02d%02d", 1 + i % 12, 1 + (i * 7) % 28, (i * 13) % 24,
                  (i * 17) % 60, (i / 3) % 60);
    entry->AsPM()->SetPropertyText(L"TimeStamp", stamp);
    entry->AsPM()->SetPropertyText(L"Message", L"Entry " + std::to_wstring(i) + L"\nline two");
    // Every tenth entry is hidden, 500 in all; the two counters at the end show the entries stored
    // and the rows listed.
    entry->AsPM()->SetPropertyBool(L"Hidden", i % 10 == 0);
  }
  app.Undo()->EndEdit(L"Entries");
  TEditControllerHistoryEdit controller(nullptr, nullptr);
  controller.Initialize();
  controller.SetEditMode(cmEdit);
  controller.SetUndoManager(app.Undo());
  controller.SetContext(history->AsBO(), true, nullptr);
  double seconds = 0;
  std::int64_t runs = 0;
  for (auto _ : state) {
    const auto start = ToolListsClock::now();
    controller.UpdateObjectsList();
    seconds += std::chrono::duration<double>(ToolListsClock::now() - start).count();
    ++runs;
  }
  state.counters["entries"] = history->GetItems()->Size();
  state.counters["rows"] = controller.GetElementCount(nullptr, false, false);
  ToolListsGoal(state, seconds, runs, 100);
  // Done by hand here, as no fixture does it, before the controller and then the application are
  // destroyed.
  controller.SetEditMode(cmOff);
}
BENCHMARK(BM_HistoryFill)->Unit(benchmark::kMillisecond);

}  // namespace
