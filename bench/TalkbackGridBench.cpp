// The talkback grid of a 64 x 64 matrix, its paint also of a 128 x 128 one (a project whose
// talkback system has no matrix device, so that the matrix holds that many members) drawn by
// the real grid visualizer: the paint of the grid's visible cells, and one cell's connection
// switched with its repaint. Goals: the paint under 30 ms, the switch with its repaint under 10 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdint>
#include <memory>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/TalkbackMatrix.h"
#include "QRBMPData/Mixer/TalkbackSystem.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "support/SampleNetDevice.h"

namespace {

void EnsureTalkbackApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "TalkbackGridBench";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A grid of the matrix with count members, as the talkback frame shows it.
struct TalkbackGridFixture {
  explicit TalkbackGridFixture(std::uint32_t count) {
    Mpd_ns::IGlobalData* global = scope.Project() ? scope.Project()->GetGlobalData() : nullptr;
    system = global ? dynamic_cast<Mpd_ns::TTalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    Mpd_ns::TTalkbackMatrix* matrix = system ? system->Matrix() : nullptr;
    if (!matrix) return;
    while (matrix->Members().Size() < count)
      if (!matrix->Members().InsertNewObject(-1)) return;
    Qrbobjedit::RegisterControlVisualizers();
    grid.SetDefaultRowHeight(40);
    grid.resize(1280, 1024);
    grid.show();
    Qrbobjedit::TQRBEditCtrlInitTypeSingleLogicSingleAud init;
    init.control = static_cast<QWidget*>(&grid);
    controller = std::make_unique<Qrbobjedit::TEditControllerTalkback>(nullptr, &init);
    controller->Initialize();
    controller->SetEditMode(Qrbobjedit::cmEdit);
    controller->SetContext(matrix->AsMPO()->AsBO(), true, nullptr);
    QApplication::processEvents();
  }
  ~TalkbackGridFixture() {
    if (controller) controller->SetEditMode(Qrbobjedit::cmOff);
  }
  bool Ready(std::uint32_t count) {
    return controller && static_cast<std::uint32_t>(grid.GetRowCount()) == count + 1;
  }

  // The application comes before the grid.
  struct TApplicationFirst {
    TApplicationFirst() { EnsureTalkbackApplication(); }
  } application;
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TTalkbackSystem* system = nullptr;
  Qrb_ctrls::TQRBGrid grid;
  std::unique_ptr<Qrbobjedit::TEditControllerTalkback> controller;
};

void BM_PaintTalkbackGrid(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  TalkbackGridFixture fixture(count);
  if (!fixture.Ready(count)) return state.SkipWithError("no grid of the matrix");
  // Every other cell of the first row connected, so that its boxes are drawn too.
  for (std::uint32_t c = 1; c < count; c += 2) fixture.controller->OnCellClick(static_cast<std::int32_t>(c << 16), 0);
  for (auto _ : state) benchmark::DoNotOptimize(fixture.grid.grab());
  state.counters["cells"] = static_cast<double>(fixture.grid.GetPaintedCells());
}
BENCHMARK(BM_PaintTalkbackGrid)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_ToggleTalkbackCellAndRepaint(benchmark::State& state) {
  const auto count = static_cast<std::uint32_t>(state.range(0));
  TalkbackGridFixture fixture(count);
  if (!fixture.Ready(count)) return state.SkipWithError("no grid of the matrix");
  (void)fixture.grid.grab();
  for (auto _ : state) {
    fixture.controller->OnCellClick((3 << 16) | 2, 0);
    benchmark::DoNotOptimize(fixture.grid.grab());
  }
}
BENCHMARK(BM_ToggleTalkbackCellAndRepaint)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
