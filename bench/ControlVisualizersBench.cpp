// The visualizers of the plain controls offscreen: a combo box and a tab bar filled with
// 1,000 elements (goal: under 20 ms each, the tab bar both refilled and filled from empty), a
// grid of 128 x 128 cells refilled (goal: under 10 ms) and its visible cells painted by the
// controller (goal: under 30 ms); and the item menu of the unit browser filled with the parts of
// the sample hardware database (goal: under 10 ms). After the runs each figure is printed
// against its goal.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <cstdio>
#include <string>

#include "BenchRatios.h"
#include "BenchSampleDatabase.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlMenuFunctions.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"

namespace {

// Binds real controls to a test controller and times how their visualizers fill and paint them.
// The fixture template creates the application if needed, fills a list of elements, and connects
// control, controller and list, so the first filling is over before timing starts. The benchmarks
// then trigger refills through the visualizer or render the grid into an image, and check
// afterwards that the control holds the expected number of elements. The menu benchmark needs no
// controller and works on the sample database. Finally main compares the measured times with a
// table of goals.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QApplication keeps referring to argc and argv for as long as it lives, which
  // here is until the process ends.
  static int argc = 1;
  static char name[] = "ControlVisualizersBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Draws each cell with its element's name and registers a region in its upper right part.
class CellController : public QrbTest::TECTestController {
 public:
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element ? element->GetName() : L"";
  }
  void DoDrawElement(Bo_ns::IQRBEditObject* element, Qrbobjedit::IElementCanvas* canvas, std::int32_t col,
                     const std::wstring&, const Qrbobjedit::TECRect& rect, bool&) override {
    canvas->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    canvas->TextOut(rect.left + 2, rect.top + 2, element ? element->GetName() : L"");
    // The cast gives null for the combo box and the tab bar, so regions are registered for the
    // grid alone.
    if (auto* grid = dynamic_cast<Qrbobjedit::TGridVisualizer*>(GetVisualizer()))
      grid->GetActionMgr().AddArea(col, 0, -21, 0, nullptr, grid->GetCellPartRect(col, 0, 1));
  }
};

template <typename Control>
struct Bound {
  explicit Bound(int count) : resolver(&root) {
    Qrbobjedit::RegisterControlVisualizers();
    // The IDs start at 10: 1,000 elements get 10 to 1009 and the names "Channel 0" to "Channel
    // 999". The list is complete before it becomes the controller's context.
    for (int i = 0; i < count; ++i) root.items.Add(static_cast<std::uint32_t>(i + 10), L"Channel " + std::to_wstring(i));
    control.resize(600, 400);
    control.show();
    controller.SetVisualControl(static_cast<QWidget*>(&control), false);
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root.items, true, nullptr);
    // Works off the events of showing and binding here, so that they do not fall into the first
    // timed pass.
    QApplication::processEvents();
  }
  // Runs before the members are destroyed, so edit mode is switched off while control and elements
  // still exist.
  ~Bound() { controller.SetEditMode(Qrbobjedit::cmOff); }
  // Begins and ends an update without changing an element; this pair alone makes the visualizer
  // fill the control, even one that was emptied before.
  void Refill() {
    Qrbobjedit::IVisualizer* visualizer = controller.GetVisualizer();
    visualizer->BeginUpdateView(&controller);
    visualizer->EndUpdateView(&controller);
  }
  // Must stay the first member: members are initialized in the order of declaration, and a widget
  // cannot be created before the application exists. For the same reason the root precedes the
  // resolver that points to it. The controller comes last and is thus destroyed first, before the
  // control it is bound to.
  bool application = (EnsureApplication(), true);
  QrbTest::TECRoot root;
  QrbTest::TECUIDResolver resolver;
  Control control;
  CellController controller;
};

void BM_FillComboBox(benchmark::State& state) {
  Bound<QComboBox> bound(static_cast<int>(state.range(0)));
  for (auto _ : state) bound.Refill();
  if (bound.control.count() != state.range(0)) state.SkipWithError("the combo box lacks items");
}
BENCHMARK(BM_FillComboBox)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FillTabBar(benchmark::State& state) {
  Bound<QTabBar> bound(static_cast<int>(state.range(0)));
  // The bar already holds its tabs from the constructor, so this times a refill of existing tabs,
  // unlike the benchmark of the empty bar.
  for (auto _ : state) bound.Refill();
  if (bound.control.count() != state.range(0)) state.SkipWithError("the tab bar lacks tabs");
}
BENCHMARK(BM_FillTabBar)->Arg(1000)->Unit(benchmark::kMillisecond);

// The first fill of an empty bar, which adds every tab.
void BM_FillEmptyTabBar(benchmark::State& state) {
  Bound<QTabBar> bound(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // The bar is full after the constructor and after each pass, so it is emptied again outside
    // the timing. Tabs are taken from the end, so none behind them have to move up.
    state.PauseTiming();
    while (bound.control.count() > 0) bound.control.removeTab(bound.control.count() - 1);
    state.ResumeTiming();
    bound.Refill();
  }
  if (bound.control.count() != state.range(0)) state.SkipWithError("the tab bar lacks tabs");
}
BENCHMARK(BM_FillEmptyTabBar)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RefillGrid(benchmark::State& state) {
  Bound<Qrb_ctrls::TQRBGrid> bound(static_cast<int>(state.range(0)));
  for (auto _ : state) bound.Refill();
  if (bound.control.GetRowCount() != state.range(0)) state.SkipWithError("the grid lacks rows");
}
BENCHMARK(BM_RefillGrid)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleGridCells(benchmark::State& state) {
  Bound<Qrb_ctrls::TQRBGrid> bound(static_cast<int>(state.range(0)));
  // Has the size of the viewport, so rendering covers the cells visible in the 600 x 400 control
  // and not the whole grid.
  QImage image(bound.control.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  auto* grid = dynamic_cast<Qrbobjedit::TGridVisualizer*>(bound.controller.GetVisualizer());
  for (auto _ : state) {
    // Painting a cell adds a region to the action manager. Without clearing, the regions would
    // pile up from pass to pass and later passes would measure a longer list.
    grid->GetActionMgr().Clear();
    bound.control.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["cells"] = bound.control.GetPaintedCells();
}
BENCHMARK(BM_PaintVisibleGridCells)->Arg(128)->Unit(benchmark::kMillisecond);

// The unit browser's item menu of every part of the sample database, each entry asked of a
// callback as the browser asks it.
void BM_FillItemIDMenuOfTheSampleParts(benchmark::State& state) {
  EnsureApplication();
  if (!Database().ok) {
    state.SkipWithError("the sample database did not load");
    return;
  }
  Bo_ns::TObjectsList parts;
  Hwinfo_ns::GetHWInfoDB()->ListParts(parts);
  QMenu menu;
  menu.setObjectName(QStringLiteral("miInsertUnit"));
  // Stands in for the browser's own callback: an entry is enabled if its bits are not 0.
  const Mp_ctrls::TMenuEntryCallback callback = [](void*, Bo_ns::TListObject&, std::uint32_t bits, std::wstring&,
                                                   std::int32_t&, bool& enabled) { enabled = bits != 0; };
  for (auto _ : state) Mp_ctrls::FillItemIDMenu(&menu, nullptr, callback, nullptr, parts);
  state.counters["entries"] = static_cast<double>(menu.actions().size());
  if (menu.actions().isEmpty()) state.SkipWithError("the menu has no entries");
  // Comes after the count and the check, which need the entries still in the menu.
  Mp_ctrls::ClearMenuItems(&menu);
}
BENCHMARK(BM_FillItemIDMenuOfTheSampleParts)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The callback gets the reporter with the measured times, which it looks up by the name of the
  // run.
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    // A run's name must match the registered one exactly: the function's name, then a slash and
    // the argument if there is one. The empty tab bar with 100 elements has no goal and is not
    // listed.
    struct Goal {
      const char* run;
      const char* what;
      double milliseconds;
    } goals[] = {
        {"BM_FillComboBox/1000", "combo box of 1,000 elements filled", 20},
        {"BM_FillTabBar/1000", "tab bar of 1,000 elements refilled", 20},
        {"BM_FillEmptyTabBar/1000", "empty tab bar filled with 1,000 elements", 20},
        {"BM_RefillGrid/128", "128 x 128 grid refilled", 10},
        {"BM_PaintVisibleGridCells/128", "visible cells of the 128 x 128 grid painted", 30},
        {"BM_FillItemIDMenuOfTheSampleParts", "item menu of the sample's parts filled", 10},
    };
    std::printf("\nAgainst the goals (CPU time, least of the repetitions):\n");
    for (const Goal& goal : goals) {
      const double seconds = reporter.CpuSeconds(goal.run);
      // A negative time means that there is no result for this run, for example because a filter
      // left it out.
      if (seconds < 0) continue;
      // The reporter gives seconds: 0.015 becomes 15 ms and meets a goal of 20, while exactly 20
      // ms counts as missed.
      const double ms = seconds * 1000;
      std::printf("  %-48s %9.3f ms, goal under %g ms: %s\n", goal.what, ms, goal.milliseconds,
                  ms < goal.milliseconds ? "met" : "MISSED");
    }
  });
}

