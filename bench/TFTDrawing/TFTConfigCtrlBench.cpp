// Linked into QRBBaseControlBench. The TFT view designer control showing a view of 200 controls
// of the sample database: a rubber band dragged over them (one mouse move, the band's list and
// the selection updated, the frame left to the event loop) and a whole frame of the control
// painted into a canvas. Goals: a move under 2 ms, a frame under 40 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "BenchSampleDatabase.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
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

void TFTConfigApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "QRBBaseControlBench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  Platform::Dispatcher::Instance().SetMainThread();
  // Kept to the end of the process: destroyed among the exit handlers, after the platform
  // plugin, it would crash on the input devices a shown window made.
  new QApplication(argc, argv);
}

const Qrbsvc_ogl::TTFTLibrary kTFTConfigLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                &Qrbtft::DestroyTFTWindow};

// The application with its OpenGL service, a view of 200 controls, 20 to a row, one free cell
// column between them, and the designer showing it, focused.
struct TFTConfigFixture {
  TFTConfigFixture()
      : before(Qrbsvc_ogl::SetTFTLibrary(&kTFTConfigLibrary)), service(&app),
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
      const std::int32_t x = (e % 20) * 12;
      const std::int32_t y = (e / 20) * 24;
      view->AddControl(types[e % 4], Mpd_ns::TTFTRect{x, y, x + 11, y + 22}, -1);
    }
    control = std::make_unique<Qrbmpgl::TTFTConfigCtrl>(nullptr, false);
    control->show();
    control->activateWindow();
    control->setFocus();
    QApplication::processEvents();
    control->SetTFTView(view);
  }
  ~TFTConfigFixture() {
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  Mpd_ns::TMPProject project;
  Mpd_ns::TTFTView* view = nullptr;
  std::unique_ptr<Qrbmpgl::TTFTConfigCtrl> control;
};

void BM_TFTConfigBandMove(benchmark::State& state) {
  TFTConfigApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTConfigFixture fixture;
  Qrbmpgl::TTFTConfigCtrl& control = *fixture.control;
  // The band starts in the free column at cell (11, 1); a press without focus only focuses.
  Mpd_ns::TTFTRect band;
  for (int i = 0; i < 2 && !control.GetRubberBand(band); ++i)
    control.MouseDown(Basecontrol::TMouseButton::mbLeft, Basecontrol::ssLeft, 45, 5);
  if (!control.GetRubberBand(band)) {
    state.SkipWithError("the band did not start");
    return;
  }
  bool wide = false;
  for (auto _ : state) {
    // Alternately over every control and over a quarter of them.
    wide = !wide;
    control.MouseMove(Basecontrol::ssLeft, wide ? 980 : 500, wide ? 980 : 500);
    benchmark::DoNotOptimize(control.SelectedCount());
  }
  control.MouseUp(Basecontrol::TMouseButton::mbLeft, 0, 980, 980);
  state.counters["selected"] = static_cast<double>(control.SelectedCount());
}
BENCHMARK(BM_TFTConfigBandMove)->Unit(benchmark::kMicrosecond);

void BM_TFTConfigFrame(benchmark::State& state) {
  TFTConfigApplication();
  if (!Database().ok) {
    state.SkipWithError("no sample database");
    return;
  }
  TFTConfigFixture fixture;
  fixture.control->SelectAll();
  QImage canvas(1000, 1000, QImage::Format_RGB32);
  QPainter painter(&canvas);
  for (auto _ : state) fixture.control->PaintTo(&painter, 0, 0);
}
BENCHMARK(BM_TFTConfigFrame)->Unit(benchmark::kMillisecond);

}  // namespace
