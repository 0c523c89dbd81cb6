// One paint of the knob's off-screen image (background, caption, value field, scale, gradient
// body with grip dots and the marker) at its default size and at 200 x 100. Goal: under 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "QRBPotCtrlBench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

void BM_KnobPaint(benchmark::State& state) {
  Application();
  Qrbpotctrl::TQRBPotCtrl pot;
  const bool large = state.range(0) != 0;
  if (large) {
    pot.resize(200, 100);
    pot.SetPotX(100);
    pot.SetPotY(50);
    pot.SetPotSize(40);
    pot.SetScalaSize(46);
  }
  pot.SetStyle(state.range(1) ? Qrbpotctrl::dpsPulse : Qrbpotctrl::dpsNormal);
  pot.SetCaption(L"Gain");
  pot.SetUnits(L"dB");
  pot.SetPosition(37);
  pot.PaintImage();
  int value = 0;
  for (auto _ : state) {
    pot.SetPosition(value++ % 100);
    pot.PaintImage();
    benchmark::DoNotOptimize(pot.GetImage().constBits());
  }
}
BENCHMARK(BM_KnobPaint)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"large", "pulse"})->Unit(benchmark::kMicrosecond);

}  // namespace
