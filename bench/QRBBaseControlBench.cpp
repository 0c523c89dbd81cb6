// Frames of an owner-drawn control with an empty DoRender, at 800 x 600 and 1920 x 1080: the
// whole frame on the caller's thread (painter on the draw layer, swap, finished notice) and the
// swap with the GUI's copy of the finished layer (Show). The counter pixels/s compares the two
// sizes; memcpy of the same bytes is the yardstick of the copy. Goals: per pixel within 1.3x
// between the sizes; a full-HD swap and copy under 5 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchRatios.h"

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"
#include "Platform/Dispatcher.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "QRBBaseControlBench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::Dispatcher::Instance().SetMainThread();
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

class TBenchRenderer : public Basecontrol::TQRBBaseControlRenderer {
 public:
  using TQRBBaseControlRenderer::TQRBBaseControlRenderer;
  // Frames follow each other without the frame limit.
  void NoFrameLimit() { nextFrameTime_.store(0); }
};

class TEmptyControl : public Basecontrol::TQRBBaseControl {
 public:
  ~TEmptyControl() override { DestroyRenderer(FRenderer); }
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override { return new TBenchRenderer(this, false); }
  TBenchRenderer* Renderer() { return static_cast<TBenchRenderer*>(GetRenderer()); }
};

void SetPixels(benchmark::State& state, int width, int height) {
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(width) * height,
                                                  benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Frame(benchmark::State& state) {
  Application();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  TEmptyControl control;
  control.resize(width, height);
  control.AfterConstruction();
  TBenchRenderer* renderer = control.Renderer();
  for (int i = 0; i < 3; ++i) {  // both layers get their bitmaps
    renderer->NoFrameLimit();
    renderer->SetRenderEvent();
  }
  for (auto _ : state) {
    renderer->NoFrameLimit();
    renderer->SetRenderEvent();
  }
  SetPixels(state, width, height);
}

void BM_SwapAndShow(benchmark::State& state) {
  Application();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  TEmptyControl control;
  control.resize(width, height);
  control.AfterConstruction();
  TBenchRenderer* renderer = control.Renderer();
  for (int i = 0; i < 3; ++i) {
    renderer->NoFrameLimit();
    renderer->SetRenderEvent();
  }
  QImage screen(width, height, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&screen);
  for (auto _ : state) {
    renderer->SwapBuffers();
    renderer->Show(&painter, nullptr);
  }
  SetPixels(state, width, height);
}

void BM_MemcpyYardstick(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  std::vector<std::uint32_t> from(static_cast<std::size_t>(width) * height, 0xFF102030u);
  std::vector<std::uint32_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
  SetPixels(state, width, height);
}

BENCHMARK(BM_Frame)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SwapAndShow)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyYardstick)->Args({800, 600})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return BenchRatios::Main(argc, argv, [](const BenchRatios::TReporter& reporter) {
    std::printf("\nPer pixel, 1920 x 1080 against 800 x 600 (CPU time, least of the repetitions):\n");
    for (const char* name : {"BM_Frame", "BM_SwapAndShow", "BM_MemcpyYardstick"}) {
      const double small = reporter.Time(std::string(name) + "/800/600");
      const double large = reporter.Time(std::string(name) + "/1920/1080");
      if (small <= 0 || large <= 0) {
        std::printf("  %-20s not run\n", name);
        continue;
      }
      const double ratio = (large / (1920.0 * 1080.0)) / (small / (800.0 * 600.0));
      const bool goal = std::strcmp(name, "BM_MemcpyYardstick") != 0;
      std::printf("  %-20s %8.1f us / %7.1f us: %.2fx per pixel%s%s\n", name, large, small, ratio,
                  goal ? " (goal: at most 1.3x)" : "", goal && ratio > 1.3 ? "  MISSED" : "");
    }
  });
}
