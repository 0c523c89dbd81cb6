// Frames of an owner-drawn control with an empty DoRender, at 800 x 600 and 1920 x 1080: the
// whole frame on the caller's thread (painter on the draw layer, swap, finished notice) and the
// swap with the GUI's copy of the finished layer (Show). The counter pixels/s compares the two
// sizes; memcpy of the same bytes is the yardstick of the copy. Goals: per pixel within 1.3x
// between the sizes; a full-HD swap and copy under 5 ms.
// The TFT renderer's window at 900 x 900 with 4,000 elements (250 controls of 16 parts, made
// through the element registry): the first frame (made and painted), the same values set again
// and read, the same with one control moved (a full repaint), and the registry's Clear. Goals:
// first frame under 30 ms, the repeat under 10 ms, Clear under 5 ms.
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
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Platform/Dispatcher.h"
#include "QRBTFT/TFTRender.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "QRBBaseControlBench";
  static char* argv[] = {name, nullptr};
  // Kept to the end of the process: destroyed among the exit handlers it would crash on the
  // input devices that a shown window made.
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Platform::Dispatcher::Instance().SetMainThread();
    // Another benchmark of the program may have made it first.
    if (QCoreApplication::instance()) return static_cast<QApplication*>(nullptr);
    return new QApplication(argc, argv);
  }();
  return app ? *app : *qobject_cast<QApplication*>(QCoreApplication::instance());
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

// 250 controls of 16 parts: a label with a text and 15 shapes on it, in a view area.
void TFTBenchSetView(Qrbmpgl::TQRBMPGLElemManager& registry, float shift) {
  using Qrbmpgl::MakeElemID;
  Qrbtft::ITFTRenderElement* root = registry.CreateElem(MakeElemID(4096, 0), nullptr, 1000, 0)->GetElement();
  root->SetSize(250, 250);
  root->GetColorFacet()->SetColor(0xFF000000u, 2);
  Qrbtft::ITFTRenderElement* area = registry.CreateElem(MakeElemID(4097, 0), root, 1000, 0)->GetElement();
  area->SetSize(250, 250);
  area->GetColorFacet()->SetColor(0xFF203040u, 2);
  for (std::uint32_t item = 1; item <= 250; ++item) {
    const float x = static_cast<float>((item - 1) % 25) * 10 + (item == 1 ? shift : 0.0f);
    const float y = static_cast<float>((item - 1) / 25) * 25;
    Qrbtft::ITFTRenderElement* main = registry.CreateElem(MakeElemID(item, 0), area, 1, 0)->GetElement();
    main->SetPos(x, y);
    main->SetSize(9, 24);
    main->GetColorFacet()->SetColor(0xFF8090A0u, 2);
    main->GetTextFacet()->SetFontSize(6);
    main->GetTextFacet()->SetText("Key");
    for (std::uint32_t part = 1; part < 16; ++part) {
      Qrbtft::ITFTRenderElement* shape = registry.CreateElem(MakeElemID(item, part), main, 1000, 0)->GetElement();
      shape->SetPos(static_cast<float>(part % 3) * 3, static_cast<float>(part / 3) * 4 + 2);
      shape->SetSize(2.5f, 3);
      shape->GetColorFacet()->SetColor(0xFF000000u | (part * 0x101010u), 2);
    }
  }
}

struct TFTBenchWindow {
  TFTBenchWindow() : window(Qrbtft::CreateTFTOffScreen(900, 900, 4)), pixels(900 * 900) {}
  ~TFTBenchWindow() { Qrbtft::DestroyTFTWindow(window); }
  void Read() { benchmark::DoNotOptimize(window->ReadPixels(pixels.data(), 900 * 900 * 4)); }
  Qrbtft::ITFTRenderWindow* window;
  std::vector<std::uint32_t> pixels;
};

void BM_TFTFirstFrame(benchmark::State& state) {
  Application();
  TFTBenchWindow bench;
  for (auto _ : state) {
    Qrbmpgl::TQRBMPGLElemManager registry(bench.window);
    TFTBenchSetView(registry, 0);
    bench.Read();
    state.PauseTiming();
    registry.Clear();
    state.ResumeTiming();
  }
}

void BM_TFTRepeatFrame(benchmark::State& state) {
  Application();
  TFTBenchWindow bench;
  Qrbmpgl::TQRBMPGLElemManager registry(bench.window);
  TFTBenchSetView(registry, 0);
  bench.Read();
  const bool moved = state.range(0) != 0;
  int round = 0;
  for (auto _ : state) {
    TFTBenchSetView(registry, moved ? static_cast<float>(++round % 2) : 0.0f);
    bench.Read();
  }
}

void BM_TFTClear(benchmark::State& state) {
  Application();
  TFTBenchWindow bench;
  Qrbmpgl::TQRBMPGLElemManager registry(bench.window);
  for (auto _ : state) {
    state.PauseTiming();
    TFTBenchSetView(registry, 0);
    state.ResumeTiming();
    registry.Clear();
  }
}

BENCHMARK(BM_TFTFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TFTRepeatFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TFTClear)->Unit(benchmark::kMillisecond);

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
    std::printf("\nTFT window, 4,000 elements at 900 x 900 (CPU time, least of the repetitions):\n");
    struct TFTGoal {
      const char* name;
      const char* text;
      double goalMs;
    };
    for (const TFTGoal& goal : {TFTGoal{"BM_TFTFirstFrame", "first frame", 30}, TFTGoal{"BM_TFTRepeatFrame/0", "set again", 10},
                                TFTGoal{"BM_TFTRepeatFrame/1", "one moved, repainted", 0}, TFTGoal{"BM_TFTClear", "Clear", 5}}) {
      const double ms = reporter.CpuSeconds(goal.name) * 1000.0;
      if (ms <= 0) {
        std::printf("  %-22s not run\n", goal.text);
        continue;
      }
      if (goal.goalMs > 0)
        std::printf("  %-22s %8.2f ms (goal: under %.0f ms)%s\n", goal.text, ms, goal.goalMs, ms >= goal.goalMs ? "  MISSED" : "");
      else
        std::printf("  %-22s %8.2f ms\n", goal.text, ms);
    }
  });
}
