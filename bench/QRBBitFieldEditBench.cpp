// One frame of the bit-field editor with 64 labelled bits, in 1 and in 8 columns, on the
// caller's thread: the back buffer's painter, the background, 64 labels and check boxes and
// their action areas, the swap and the finished notice. Goal: a frame under 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"
#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Platform/Dispatcher.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "QRBBitFieldEditBench";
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
  void NoFrameLimit() { nextFrameTime_.store(0); }
};

class TBenchBitFieldEdit : public Basecontrol::TQRBBitFieldEdit {
 public:
  ~TBenchBitFieldEdit() override { DestroyRenderer(FRenderer); }
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override { return new TBenchRenderer(this, false); }
  TBenchRenderer* Renderer() { return static_cast<TBenchRenderer*>(GetRenderer()); }
};

void BM_BitFieldFrame(benchmark::State& state) {
  Application();
  TBenchBitFieldEdit edit;
  edit.AfterConstruction();
  edit.show();
  edit.BeginItemUpdate();
  edit.SetUsedBits(64);
  edit.SetColumns(static_cast<std::int32_t>(state.range(0)));
  for (int bit = 0; bit < 64; ++bit) edit.SetBitText(bit, L"Option " + std::to_wstring(bit));
  edit.SetDataBits(0xA5A5A5A5A5A5A5A5ull);
  edit.EndItemUpdate();
  TBenchRenderer* renderer = edit.Renderer();
  for (int i = 0; i < 3; ++i) {  // both layers get their bitmaps
    renderer->NoFrameLimit();
    renderer->SetRenderEvent();
    Platform::Dispatcher::Instance().ProcessPending();
  }
  for (auto _ : state) {
    renderer->NoFrameLimit();
    renderer->SetRenderEvent();
    Platform::Dispatcher::Instance().ProcessPending();
  }
  state.counters["areas"] = static_cast<double>(edit.GetActionMgr().Count());
  state.counters["pixels"] = static_cast<double>(edit.width()) * edit.height();
}
BENCHMARK(BM_BitFieldFrame)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
