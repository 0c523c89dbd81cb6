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

// The program's application, made and ended by main: one left to the static teardown would end
// after the parts of Qt it needs.
QApplication* g_application = nullptr;

QApplication& Application() { return *g_application; }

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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  {
    QApplication application(qtArgc, qtArgv);
    g_application = &application;
    benchmark::RunSpecifiedBenchmarks();
    g_application = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
