// The grid at 1,000 and 100,000 rows: the scroll computation of both bars (rows/s compares
// the cost per row between the sizes; the sums behind it are kept between calls, so its cost
// does not grow with the rows) and a paint of the visible cells with texts (the same cells at
// either size). Goals: the computation per row within 1.2x; the paint within 1.2x of the small
// grid's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "Components/Controls/QRBCtrls/QRBGrid.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "QRBGridBench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

std::unique_ptr<Qrb_ctrls::TQRBGrid> BenchGrid(int rows) {
  Application();
  auto grid = std::make_unique<Qrb_ctrls::TQRBGrid>();
  grid->SetColCount(8);
  grid->SetRowCount(rows);
  grid->resize(600, 400);
  grid->OnGetCellText = [](Qrb_ctrls::TQRBGrid*, std::int32_t col, std::int32_t row, QString& text) {
    text = QString::number(row) + QLatin1Char(':') + QString::number(col);
  };
  grid->show();
  QApplication::processEvents();
  grid->SetTopRow(rows / 2);
  return grid;
}

void BM_GridScrollComputation(benchmark::State& state) {
  auto grid = BenchGrid(static_cast<int>(state.range(0)));
  for (auto _ : state) grid->UpdateScrollBars();
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_GridScrollComputation)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_GridPaint(benchmark::State& state) {
  auto grid = BenchGrid(static_cast<int>(state.range(0)));
  QImage target(grid->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // The viewport's paint, the scroll computation at its end included.
    grid->viewport()->render(&target);
  }
  state.counters["cells"] = grid->GetPaintedCells();
}
BENCHMARK(BM_GridPaint)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
