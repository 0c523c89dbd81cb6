// The tree visualizer over 10,000 rows whose cells carry states and colour stripes: a refill
// (goal: under 30 ms), painting the visible rows (goal: under 16 ms) and one drag move of the
// controller's own drag over them (goal: under 1 ms). Offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDragMoveEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <map>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/Controls/QRBVisualizers/VSTVisualizer.h"
#include "QRBData/ObjectTag.h"

namespace {

// A call after the first finds the instance and returns, so several benchmarks can share one
// application. The platform variable has to be set before QApplication is built, because the
// platform plugin is chosen there. QApplication keeps references to argc and argv, hence the
// statics, which outlive this call.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "VSTVisualizerBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// Every row has a state by its number and every other row three stripes.
class StateController : public QrbTest::TECTestController {
 public:
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t) override {
    return element ? element->GetName() : L"";
  }
  std::int32_t GetElementState(Bo_ns::IQRBEditObject*, std::int32_t, std::int32_t index,
                               std::int32_t& state) override {
    // The states cycle from 0 to 4, so row 7 gets 7 % 5 = 2 and neighbouring rows differ.
    state = index % 5;
    return 1;
  }
  Bo_ns::IObjectTag* GetTaggedValue(Bo_ns::IQRBEditObject*, std::int32_t column, std::int32_t index) override {
    // All even rows share the one tag member, so the answer allocates nothing and the pointer
    // stays good as long as the controller lives. Rows 0, 2 and 4 get it, rows 1 and 3 get null.
    return column <= 0 && index % 2 == 0 ? &tag : nullptr;
  }
  QrbTest::TECColourTag tag{{0x0080FFFF, 0x00800000, 0x008CC8FF}};
};

// Members are built in the order they are declared: the application before the tree, as no QWidget
// may exist without one, and root before the resolver, which takes its address. Moving a member
// can break this.
struct Rows {
  explicit Rows(int count) : resolver(&root) {
    Qrbobjedit::RegisterTreeVisualizer();
    for (int i = 0; i < count; ++i) root.items.Add(static_cast<std::uint32_t>(i + 10), L"Channel " + std::to_wstring(i));
    tree.resize(400, 600);
    tree.show();
    controller.Support(53);
    controller.Support(54);
    controller.SetVisualControl(static_cast<QWidget*>(&tree), false);
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root.items, true, nullptr);
    // Work queued by showing and filling the tree runs here, so it does not fall into a timed
    // loop.
    QApplication::processEvents();
  }
  // This body runs before the members are destroyed, so edit mode ends while tree, resolver and
  // root are still alive.
  ~Rows() { controller.SetEditMode(Qrbobjedit::cmOff); }
  // Before any widget.
  bool application = (EnsureApplication(), true);
  QrbTest::TECRoot root;
  QrbTest::TECUIDResolver resolver;
  VTControls::TVTFilterableStringTree tree;
  StateController controller;
};

// A begin and end pair with nothing changed between them is the measured refill. The fill done
// while building the rows is left out by taking the count first, so "refills" is the average per
// pair: 1 means one refill for each.
void BM_RefillRowsWithStatesAndStripes(benchmark::State& state) {
  Rows rows(static_cast<int>(state.range(0)));
  Qrbobjedit::IVisualizer* visualizer = rows.controller.GetVisualizer();
  auto* tree = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(visualizer);
  const int before = tree->RefillCount();
  for (auto _ : state) {
    visualizer->BeginUpdateView(&rows.controller);
    visualizer->EndUpdateView(&rows.controller);
  }
  state.counters["refills"] = benchmark::Counter(tree->RefillCount() - before, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillRowsWithStatesAndStripes)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PaintVisibleRows(benchmark::State& state) {
  Rows rows(static_cast<int>(state.range(0)));
  // The image has the viewport's size and is made once, so its allocation is not timed.
  QImage image(rows.tree.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    rows.tree.viewport()->render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_PaintVisibleRows)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DragMoveOverRows(benchmark::State& state) {
  Rows rows(static_cast<int>(state.range(0)));
  // A row is selected first, so the drag is started with an element to carry.
  rows.controller.SelectByIndex(1);
  auto* visualizer = dynamic_cast<Qrbobjedit::TVSTVisualizer*>(rows.controller.GetVisualizer());
  Qrbobjedit::TQRBEditCtrlDragObject* drag = visualizer->TreeStartDrag();
  std::unique_ptr<QMimeData> data(Qrbobjedit::TQRBDragManager::Instance().CreateMimeData(drag));
  if (!drag || !data) {
    state.SkipWithError("no drag");
    return;
  }
  // Qt sends a drag enter before any move, and the same order is kept here. sendEvent delivers
  // synchronously, so the handlers finish inside the call.
  QDragEnterEvent enter(QPoint(40, 5), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rows.tree.viewport(), &enter);
  // The loop steps this by 18 pixels: 23, 41 and so on up to 509, then back to 5, which makes 29
  // positions within the 600 pixel tree.
  int y = 5;
  int accepted = 0;
  for (auto _ : state) {
    // Another row each time, so the hit objects change.
    y = y > 500 ? 5 : y + 18;
    QDragMoveEvent move(QPoint(40, y), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows.tree.viewport(), &move);
    accepted += move.isAccepted() ? 1 : 0;
  }
  state.counters["accepted"] = benchmark::Counter(accepted, benchmark::Counter::kAvgIterations);
  Qrbobjedit::TQRBDragManager::Instance().Forget(drag);
}
BENCHMARK(BM_DragMoveOverRows)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
