// Linked into QRBBaseControlBench. A TFT view of 120 buttons on keys and 60 level meters (PPM,
// VU, 5.1 and loudness meters of the sample database) drawn by the GL drawer into a 900 x 900
// window of the OpenGL service: the first frame (every element made, painted and read) and a
// repeat of the same view; and a view of 20 containers, each showing a sub-view of 10 controls.
// Goals: first frame under 40 ms, a repeat under 10 ms.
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
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"

namespace {

// Times the GL drawing of TFT views with many buttons, meters and containers. A fixture holds the
// application, the OpenGL service and a project with the views, while a frame holds the control,
// its render window, the drawer and a pixel buffer. Drawing goes from the view through the drawer
// into the window and is read back into the buffer. The first-frame benchmarks take a new frame
// for each pass, and the repeat benchmarks draw once before timing and go on with the same frame.
// The Qt application has to be made before either.
void TFTBtnMeterApplication() {
  if (QCoreApplication::instance()) return;
  // QApplication refers to argc and argv for its whole life, so they must outlast this call.
  static int argc = 1;
  static char name[] = "QRBBaseControlBench";
  static char* argv[] = {name, nullptr};
  // Has to come before the QApplication, whose constructor chooses the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Platform::Dispatcher::Instance().SetMainThread();
  new QApplication(argc, argv);  // kept to the end of the process, as the other benchmarks keep theirs
}

// The functions through which the OpenGL service makes and frees its windows; the off-screen
// creator is used here, so no visible window is needed.
const Qrbsvc_ogl::TTFTLibrary kTFTBtnMeterLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                 &Qrbtft::DestroyTFTWindow};

// Serves both as the owner of the GL renderer and as the drawer's host. It reports nothing
// selected, no drag and no rubber band, and its DoRender is empty, so the picture comes from the
// explicit calls to the drawer alone.
class TTFTBtnMeterControl : public Basecontrol::TQRBBaseControl, public Qrbmpgl::ITFTDrawerHost {
 public:
  TTFTBtnMeterControl() : TQRBBaseControl(nullptr) {}
  // The renderer was given this control's address, so it is destroyed here, while the control is
  // still whole.
  ~TTFTBtnMeterControl() override { DestroyRenderer(FRenderer); }
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new Basecontrol::TQRBBaseControlRenderGL(this, false);
  }
  // Null when the control's renderer is not the GL one.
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

// The application with its OpenGL service, and a view of 120 buttons, 12 to a row, above 60
// meters, 20 to a row.
struct TFTBtnMeterFixture {
  // Members are initialised in the order of their declaration: the application, then the library
  // table, then the service that takes the application's address. Moving them in the struct would
  // change that order, whatever this list says.
  TFTBtnMeterFixture() : before(Qrbsvc_ogl::SetTFTLibrary(&kTFTBtnMeterLibrary)), service(&app),
                         project(nullptr, Mpd_ns::BID_Project_Temp, nullptr) {
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    app.AddService(info);
    auto* device = dynamic_cast<Mpd_ns::TBaseDevice*>(project.GetNetDevices()->InsertNewObject(-1));
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    for (int e = 0; view && e < 120; ++e) {
      // Button 13 lands at x = 20, y = 12 and ends at (38, 22), which leaves 2 cells free on both
      // sides. The last row ends at y = 118, above the meters that start at 125.
      const std::int32_t x = (e % 12) * 20;
      const std::int32_t y = (e / 12) * 12;
      // Counts only the controls the view really took, so the benchmark can check that the load is
      // complete.
      if (view->AddControl(2, Mpd_ns::TTFTRect{x, y, x + 18, y + 10}, -1)) ++drawn;
    }
    const std::uint16_t meters[] = {4, 29, 23, 22};
    for (int m = 0; view && m < 60; ++m) {
      // Meter 21 lands at x = 12, y = 165 and has the second type, 29, as 21 % 4 is 1. The four
      // types take 15 meters each.
      const std::int32_t x = (m % 20) * 12;
      const std::int32_t y = 125 + (m / 20) * 40;
      if (view->AddControl(meters[m % 4], Mpd_ns::TTFTRect{x, y, x + 10, y + 38}, -1)) ++drawn;
    }
  }
  // Puts back the table that was set before; this body runs before the members are destroyed.
  ~TFTBtnMeterFixture() { Qrbsvc_ogl::SetTFTLibrary(before); }
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  Mpd_ns::TMPProject project;
  Mpd_ns::TTFTView* view = nullptr;
  int drawn = 0;
};

// What one output needs. The drawer holds the control and its renderer, so it is declared after
// the control and is destroyed before it.
struct TFTBtnMeterFrame {
  TFTBtnMeterFrame() {
    control.resize(900, 900);
    control.AfterConstruction();
    window = control.Window();
    if (window) window->SetSize(900, 900);
    drawer = std::make_unique<Qrbmpgl::TTFTControlGLDrawer>(&control, control.GetRenderer());
    drawer->SetViewportSize(900, 900);
  }
  void Draw(Mpd_ns::TTFTView* view) {
    drawer->DrawView(view);
    // The read-back makes the timed part include getting the finished picture. The size is in
    // bytes: 900 x 900 pixels of 4 bytes fill the 810,000 buffer entries exactly.
    benchmark::DoNotOptimize(window->ReadPixels(pixels.data(), 900 * 900 * 4));
  }
  TTFTBtnMeterControl control;
  Qrbtft::ITFTRenderWindow* window = nullptr;
  std::unique_ptr<Qrbmpgl::TTFTControlGLDrawer> drawer;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(900 * 900);
};

void BM_TFTButtonsMetersFirstFrame(benchmark::State& state) {
  TFTBtnMeterApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTBtnMeterFixture fixture;
  // 120 buttons and 60 meters; with fewer the time would describe a lighter view, so the run is
  // skipped.
  if (fixture.drawn != 180) {
    state.SkipWithError("the view did not take 180 elements");
    return;
  }
  for (auto _ : state) {
    // Making and freeing the frame is kept out of the time, yet a new one is needed in each pass,
    // or the drawer would already know the view's elements.
    state.PauseTiming();
    auto frame = std::make_unique<TFTBtnMeterFrame>();
    state.ResumeTiming();
    frame->Draw(fixture.view);
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TFTButtonsMetersFirstFrame)->Unit(benchmark::kMillisecond);

void BM_TFTButtonsMetersRepeatFrame(benchmark::State& state) {
  TFTBtnMeterApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTBtnMeterFixture fixture;
  TFTBtnMeterFrame frame;
  // Draws once before the loop, so the cost of making the elements is not counted as a repeat.
  frame.Draw(fixture.view);
  for (auto _ : state) frame.Draw(fixture.view);
}
BENCHMARK(BM_TFTButtonsMetersRepeatFrame)->Unit(benchmark::kMillisecond);

// A view of 20 containers, 5 to a row, each showing one of four views of 10 labels, displays
// and up-downs.
struct TFTBtnMeterContainerFixture : TFTBtnMeterFixture {
  // The base constructor has already run, so its view leads to the scheme; without a view there is
  // no scheme, both loops are passed over and shown stays 0.
  TFTBtnMeterContainerFixture() {
    auto* scheme = view ? dynamic_cast<Mpd_ns::TTFTScheme*>(view->GetScheme()) : nullptr;
    containers = scheme ? dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView()) : nullptr;
    std::vector<std::uint32_t> subViews;
    const std::uint16_t types[] = {1, 7, 14, 1, 1};
    for (int v = 0; scheme && v < 4; ++v) {
      auto* sub = dynamic_cast<Mpd_ns::TTFTView*>(scheme->AddView());
      if (!sub) continue;
      for (int e = 0; e < 10; ++e) {
        // Element 7 lands at x = 18, y = 20 with type 14. The ten elements reach to (44, 38),
        // within the 46 x 42 cells of a container.
        const std::int32_t x = (e % 5) * 9;
        const std::int32_t y = (e / 5) * 20;
        sub->AddControl(types[e % 5], Mpd_ns::TTFTRect{x, y, x + 8, y + 18}, -1);
      }
      subViews.push_back(sub->GetID());
    }
    for (int c = 0; containers && !subViews.empty() && c < 20; ++c) {
      // Container 7 lands at x = 96, y = 45 and shows sub-view 7 % 4 = 3. With all four sub-views
      // made, each is shown five times.
      const std::int32_t x = (c % 5) * 48;
      const std::int32_t y = (c / 5) * 45;
      auto* container = dynamic_cast<Mpd_ns::TTFTControl*>(containers->AddControl(28, Mpd_ns::TTFTRect{x, y, x + 46, y + 42}, -1));
      if (container && container->HasProperty(L"ViewID", false)) {
        container->SetPropertyUInt32(L"ViewID", subViews[c % subViews.size()]);
        // A container counts only after it has been given its sub-view, so one without the
        // property makes the total fall short of 20 and the benchmark skip.
        ++shown;
      }
    }
  }
  Mpd_ns::TTFTView* containers = nullptr;
  int shown = 0;
};

void BM_TFTContainersFirstFrame(benchmark::State& state) {
  TFTBtnMeterApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTBtnMeterContainerFixture fixture;
  if (fixture.shown != 20) {
    state.SkipWithError("the view did not take 20 containers");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto frame = std::make_unique<TFTBtnMeterFrame>();
    state.ResumeTiming();
    frame->Draw(fixture.containers);
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TFTContainersFirstFrame)->Unit(benchmark::kMillisecond);

void BM_TFTContainersRepeatFrame(benchmark::State& state) {
  TFTBtnMeterApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTBtnMeterContainerFixture fixture;
  TFTBtnMeterFrame frame;
  // The containers' sub-views are drawn here for the first time, outside the measured loop.
  frame.Draw(fixture.containers);
  for (auto _ : state) frame.Draw(fixture.containers);
}
BENCHMARK(BM_TFTContainersRepeatFrame)->Unit(benchmark::kMillisecond);

}  // namespace
