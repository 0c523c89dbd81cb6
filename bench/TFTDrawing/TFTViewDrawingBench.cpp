// Linked into QRBBaseControlBench. A TFT view of 200 controls (labels, automatic displays and
// up-downs of the sample database) drawn by the GL drawer into a 900 x 900 window of the
// OpenGL service: the first frame (every element made, painted and read) and a repeat of the
// same view (every element set again, painted and read). Goals: first frame under 40 ms, a
// repeat under 10 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "BenchSampleDatabase.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "Platform/Dispatcher.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"

namespace {

// Times the GL drawing of one view of plain controls, once with a new drawer in each pass and once
// with a drawer that has already shown the view. The fixture sets up the application, the OpenGL
// service and the project that owns the view; the frame joins a control, its off-screen window and
// the drawer, and draws and reads back in one call. The fixture has to outlive the frames, as
// these draw its view through its service. Each benchmark makes the Qt application and checks the
// sample database before it builds either.
void TFTDrawingApplication() {
  if (QCoreApplication::instance()) return;
  // Static because QApplication keeps referring to argc and argv after this function has returned.
  static int argc = 1;
  static char name[] = "QRBBaseControlBench";
  static char* argv[] = {name, nullptr};
  // Read while the QApplication is constructed, so setting it later would have no effect.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Platform::Dispatcher::Instance().SetMainThread();
  new QApplication(argc, argv);  // kept to the end of the process, as the other benchmarks keep theirs
}

// Gives the service the off-screen window creator together with the function that frees such
// windows.
const Qrbsvc_ogl::TTFTLibrary kTFTDrawingLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                 &Qrbtft::DestroyTFTWindow};

// A bare host for the drawer: it supplies the GL renderer and answers that nothing is selected,
// dragged or banded. Its own DoRender draws nothing, so a paint of the control adds no work to the
// measured drawing.
class TTFTDrawingControl : public Basecontrol::TQRBBaseControl, public Qrbmpgl::ITFTDrawerHost {
 public:
  TTFTDrawingControl() : TQRBBaseControl(nullptr) {}
  // Done in this class because the renderer holds a pointer to the control and must go before the
  // control does.
  ~TTFTDrawingControl() override { DestroyRenderer(FRenderer); }
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new Basecontrol::TQRBBaseControlRenderGL(this, false);
  }
  // Gives null if the renderer is of another kind than the GL one.
  Qrbtft::ITFTRenderWindow* Window() {
    auto* gl = dynamic_cast<Basecontrol::TQRBBaseControlRenderGL*>(GetRenderer());
    return gl ? gl->GetWindow() : nullptr;
  }
  std::uint8_t GetDesignMode() override { return 1; }
  bool IsSelected(Mpd_ns::ITFTControl*) override { return false; }
  bool GetCurrentDragObject(Qrbmpgl::TTFTDragInfo&) override { return false; }
  bool GetRubberBand(Mpd_ns::TTFTRect&) override { return false; }

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender*) override {}
};

// The application with its OpenGL service, and a view of 200 controls, 20 to a row.
struct TFTDrawingFixture {
  // The library table is exchanged before the service is constructed, because before is declared
  // ahead of service; the previous table is kept for the destructor.
  TFTDrawingFixture() : before(Qrbsvc_ogl::SetTFTLibrary(&kTFTDrawingLibrary)), service(&app),
                        project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    app.AddService(info);
    auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    const std::uint16_t types[] = {1, 7, 14, 1};
    for (int e = 0; view && e < 200; ++e) {
      // Control 45 lands at x = 60, y = 48, ends at (71, 70) and has type 7, as 45 % 4 is 1. Type
      // 1 stands twice in the list, so it makes up 100 of the 200 controls.
      const std::int32_t x = (e % 20) * 12;
      const std::int32_t y = (e / 20) * 24;
      view->AddControl(types[e % 4], Mpd_ns::TTFTRect{x, y, x + 11, y + 22}, -1);
    }
  }
  ~TFTDrawingFixture() { Qrbsvc_ogl::SetTFTLibrary(before); }
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  Mpd_ns::TMPProject project;
  Mpd_ns::TTFTView* view = nullptr;
};

// The drawer is built on the control and its renderer, so the control comes first among the
// members and is the last of them to be destroyed.
struct TFTDrawingFrame {
  TFTDrawingFrame() {
    control.resize(900, 900);
    control.AfterConstruction();
    window = control.Window();
    if (window) window->SetSize(900, 900);
    drawer = std::make_unique<Qrbmpgl::TTFTControlGLDrawer>(&control, control.GetRenderer());
    drawer->SetViewportSize(900, 900);
  }
  void Draw(Mpd_ns::TTFTView* view) {
    drawer->DrawView(view);
    // The whole window is read, 900 x 900 pixels at 4 bytes each, so the time covers the finished
    // picture and not just the drawing calls.
    benchmark::DoNotOptimize(window->ReadPixels(pixels.data(), 900 * 900 * 4));
  }
  TTFTDrawingControl control;
  Qrbtft::ITFTRenderWindow* window = nullptr;
  std::unique_ptr<Qrbmpgl::TTFTControlGLDrawer> drawer;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(900 * 900);
};

void BM_TFTViewFirstFrame(benchmark::State& state) {
  TFTDrawingApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTDrawingFixture fixture;
  for (auto _ : state) {
    // The timer stands still while the frame is made and again while it is freed, which leaves
    // only the first drawing in the measured time.
    state.PauseTiming();
    auto frame = std::make_unique<TFTDrawingFrame>();
    state.ResumeTiming();
    frame->Draw(fixture.view);
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TFTViewFirstFrame)->Unit(benchmark::kMillisecond);

void BM_TFTViewRepeatFrame(benchmark::State& state) {
  TFTDrawingApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTDrawingFixture fixture;
  TFTDrawingFrame frame;
  // Lets the drawer make its elements before the loop, so that each timed pass is a true repeat.
  frame.Draw(fixture.view);
  for (auto _ : state) frame.Draw(fixture.view);
}
BENCHMARK(BM_TFTViewRepeatFrame)->Unit(benchmark::kMillisecond);

}  // namespace
