#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>

#include "BaseControlTestSupport.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"

using namespace std::chrono_literals;
using QrbBaseControlTest::PumpFor;
using QrbBaseControlTest::PumpUntil;
using QrbBaseControlTest::TTestControl;

namespace {

constexpr QRgb kTop = qRgb(0xC0, 0x10, 0x10);
constexpr QRgb kBottom = qRgb(0x10, 0x20, 0xC0);

// An off-screen window that draws the top half in one colour and the bottom half in another,
// delivered bottom-up as the TFT renderer library does.
class TTestOffscreenWindow final : public Qrbsvc_ogl::IQRBTFTOffscreenWindow {
 public:
  void SetSize(std::uint32_t width, std::uint32_t height) override {
    width_ = width;
    height_ = height;
  }
  std::uint32_t GetWidth() override { return width_; }
  std::uint32_t GetHeight() override { return height_; }
  std::uint32_t CopyPixels(void* destination, std::uint32_t* byteCount) override {
    const std::uint32_t size = width_ * height_ * 4;
    if (!destination) {
      *byteCount = size;
      return 0;
    }
    if (*byteCount < size) return 3;
    auto* rows = static_cast<std::uint32_t*>(destination);
    for (std::uint32_t memoryRow = 0; memoryRow < height_; ++memoryRow) {
      const std::uint32_t pictureRow = height_ - 1 - memoryRow;
      const QRgb colour = pictureRow < height_ / 2 ? kTop : kBottom;
      for (std::uint32_t x = 0; x < width_; ++x) rows[memoryRow * width_ + x] = colour;
    }
    *byteCount = size;
    ++copies;
    return 0;
  }
  const char* GetRendererDescription() override { return "Test rasteriser 1.0"; }

  int copies = 0;

 private:
  std::uint32_t width_ = 0;
  std::uint32_t height_ = 0;
};

class TTestOpenGLService : public Qrbapp::TQRBAppServiceBase, public Qrbsvc_ogl::IQRBServiceOpenGL {
 public:
  TTestOpenGLService() { SetFlags(Qrbapp::QRB_SERVICE_START_ON_DEMAND, true); }
  bool Start(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID&) override { return true; }
  bool Stop(Qrbapp::IQRBApp*, const Qrbapp::TQRBClassID&) override { return true; }
  Qrbapp::IQRBAppService* AsAppService() override { return this; }
  Qrbsvc_ogl::IQRBTFTOffscreenWindow* CreateTFTOffscreen(std::uint32_t width, std::uint32_t height) override {
    window = std::make_unique<TTestOffscreenWindow>();
    window->SetSize(width, height);
    return window.get();
  }
  void DestroyTFTWindow(Qrbsvc_ogl::IQRBTFTOffscreenWindow* destroyed) override {
    if (destroyed == window.get()) ++destroyedWindows;
  }

  std::unique_ptr<TTestOffscreenWindow> window;
  int destroyedWindows = 0;
};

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
  TTestOpenGLService service;
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBSvcOpenGL";
  info.service = &service;
  info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
  ASSERT_TRUE(app.AddService(info));
  {
    TGLControl control;
    control.resize(64, 40);
    control.AfterConstruction();
    ASSERT_NE(service.window, nullptr);
    control.show();
    ASSERT_TRUE(PumpUntil([&] { return service.window->copies >= 1; }));
    ASSERT_TRUE(control.Settle());
    ASSERT_TRUE(QrbBaseControlTest::PumpUntil(
        [&] { return QrbBaseControlTest::PixelOf(control, 5, 2) == kTop; }));
    EXPECT_EQ(service.window->GetWidth(), 64u);
    EXPECT_EQ(service.window->GetHeight(), 40u);
    const QImage picture = control.grab().toImage();
    picture.save(QStringLiteral("/tmp/qrbbasecontrol-gl.png"));
    EXPECT_EQ(picture.pixel(5, 2) | 0xFF000000u, kTop);
    EXPECT_EQ(picture.pixel(5, 19) | 0xFF000000u, kTop);
    EXPECT_EQ(picture.pixel(5, 20) | 0xFF000000u, kBottom);
    EXPECT_EQ(picture.pixel(60, 38) | 0xFF000000u, kBottom);
    EXPECT_TRUE(log.Contains(L"OpenGL Renderer: Test rasteriser 1.0"));
  }
  EXPECT_EQ(service.destroyedWindows, 1);
}

TEST(QRBBaseControlRenderGL, WithoutTheServiceNoFrameIsDrawn) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Qrbapp::TQRBAppBase app;  // no OpenGL service registered
  TGLControl control;
  control.resize(64, 40);
  control.AfterConstruction();
  control.show();
  ASSERT_TRUE(PumpUntil([&] { return log.Contains(L"TQRBBaseControlRenderer::BeforePaint FControl("); }));
  PumpFor(150ms);
  EXPECT_EQ(control.Frames(), 0);
  EXPECT_FALSE(log.Contains(L"BufferSwapped"));
  EXPECT_FALSE(log.Contains(L"Msg QRB_WM_AFTER_PAINT received"));
}

}  // namespace
