/*
 * Runs the OpenGL variant of the renderer against a real service and the linked TFT library, then
 * without that service. The first test installs the library table, registers the service, and lets
 * a control draw two coloured halves whose pixels are read back from the widget. The control has
 * to be created after the service is registered and destroyed before the service is expected to
 * unload. The second test shows that a missing service ends the frame early, with neither a buffer
 * swap nor an after-paint message.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>

#include "BaseControlTestSupport.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "services/QRBAppBase.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"

using namespace std::chrono_literals;
using QrbBaseControlTest::PumpFor;
using QrbBaseControlTest::PumpUntil;
using QrbBaseControlTest::TTestControl;

namespace {

constexpr QRgb kTop = qRgb(0xC0, 0x10, 0x10);
constexpr QRgb kBottom = qRgb(0x10, 0x20, 0xC0);

// The linked renderer's entry points, as the program installs them.
const Qrbsvc_ogl::TTFTLibrary kRenderGLTestLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                   &Qrbtft::DestroyTFTWindow};

// Two shapes, the top half and the bottom half of a 64 x 40 window, one display cell a pixel.
void DrawHalves(Qrbtft::ITFTRenderWindow* window) {
  window->SetScale(250.0f / 900.0f, 250.0f / 900.0f);
  Qrbtft::ITFTRenderElementFactory* factory = window->GetElementFactory();
  Qrbtft::ITFTRenderElement* top = factory->CreateElement(Qrbtft::kTFTKindShape, nullptr);
  top->SetPos(0, 0);
  top->SetSize(64, 20);
  top->GetColorFacet()->SetColor(0xFF000000u | kTop, 2);
  Qrbtft::ITFTRenderElement* bottom = factory->CreateElement(Qrbtft::kTFTKindShape, nullptr);
  bottom->SetPos(0, 20);
  bottom->SetSize(64, 20);
  bottom->GetColorFacet()->SetColor(0xFF000000u | kBottom, 2);
}

// The renderer made here is not a TTestRenderer, so the inherited Renderer() cast does not fit it.
// Tests reach it through GetRenderer() and a dynamic_cast.
class TGLControl : public TTestControl {
 public:
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new Basecontrol::TQRBBaseControlRenderGL(this, true);
  }
};

TEST(QRBBaseControlRenderGL, PixelsOfTheOffscreenWindowArriveUpright) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Qrbapp::TQRBAppBase app;
  // The call hands back the table installed before, which the last line of the test puts back for
  // whatever runs next in the process.
  const Qrbsvc_ogl::TTFTLibrary* before = Qrbsvc_ogl::SetTFTLibrary(&kRenderGLTestLibrary);
  Qrbsvc_ogl::TQRBServiceOpenGL service(&app);
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBSvcOpenGL";
  info.service = &service;
  info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
  ASSERT_TRUE(app.AddService(info));
  {
    // The inner block ends the control's life while the service still exists, so that the unload
    // can be checked afterwards.
    TGLControl control;
    control.resize(64, 40);
    control.AfterConstruction();
    auto* renderer = dynamic_cast<Basecontrol::TQRBBaseControlRenderGL*>(control.GetRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetWindow(), nullptr);
    EXPECT_TRUE(service.IsLoaded());
    // The elements are built under the control's lock, so a frame that takes the same lock cannot
    // meet a half-built window.
    control.LockControl();
    DrawHalves(renderer->GetWindow());
    control.UnlockControl();
    control.show();
    ASSERT_TRUE(control.Settle());
    ASSERT_TRUE(QrbBaseControlTest::PumpUntil(
        [&] { return QrbBaseControlTest::PixelOf(control, 5, 2) == kTop; }));
    EXPECT_EQ(renderer->GetWindow()->GetWidth(), 64u);
    EXPECT_EQ(renderer->GetWindow()->GetHeight(), 40u);
    const QImage picture = control.grab().toImage();
    picture.save(QStringLiteral("/tmp/qrbbasecontrol-gl.png"));
    EXPECT_EQ(picture.pixel(5, 2) | 0xFF000000u, kTop);
    // The top shape covers rows 0 to 19 and the bottom one starts at row 20. Checking both sides
    // of that edge catches a flipped picture as well as one shifted by a single row.
    EXPECT_EQ(picture.pixel(5, 19) | 0xFF000000u, kTop);
    EXPECT_EQ(picture.pixel(5, 20) | 0xFF000000u, kBottom);
    EXPECT_EQ(picture.pixel(60, 38) | 0xFF000000u, kBottom);
    EXPECT_TRUE(log.Contains(L"OpenGL Renderer: QRB TFT software renderer (QPainter)"));
  }
  // The control was the service's only user: the service stopped with it.
  EXPECT_FALSE(service.IsLoaded());
  Qrbsvc_ogl::SetTFTLibrary(before);
}

TEST(QRBBaseControlRenderGL, WithoutTheServiceNoFrameIsDrawn) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Qrbapp::TQRBAppBase app;  // no OpenGL service registered
  TGLControl control;
  control.resize(64, 40);
  control.AfterConstruction();
  control.show();
  // Waiting for this line proves that a frame was attempted. Without it, the checks for absence
  // below would also pass if nothing had run at all.
  ASSERT_TRUE(PumpUntil([&] { return log.Contains(L"TQRBBaseControlRenderer::BeforePaint FControl("); }));
  PumpFor(150ms);
  EXPECT_EQ(control.Frames(), 0);
  EXPECT_FALSE(log.Contains(L"BufferSwapped"));
  EXPECT_FALSE(log.Contains(L"Msg QRB_WM_AFTER_PAINT received"));
}

}  // namespace
