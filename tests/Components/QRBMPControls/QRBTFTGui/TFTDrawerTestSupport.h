#pragma once
// A designer stand-in for the TFT drawers: an owner-drawn control whose renderer is the GL
// renderer with a window of the OpenGL service, and which answers the drawer's questions
// (design mode, selection, drag, rubber band) from members the tests set. The tests draw
// through the drawer themselves; the control renders no frames of its own.
#include <QImage>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "Components/QRBMPControls/QRBTFTGui/QRBMPGLElemManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "QRBTFT/TFTRender.h"

namespace QrbTest {

class TTFTDrawerTestControl : public Basecontrol::TQRBBaseControl, public Qrbmpgl::ITFTDrawerHost {
 public:
  TTFTDrawerTestControl() : TQRBBaseControl(nullptr) {}
  ~TTFTDrawerTestControl() override { DestroyRenderer(FRenderer); }

  Basecontrol::IQRBBaseControlRender* CreateRenderer() override {
    return new Basecontrol::TQRBBaseControlRenderGL(this, false);
  }
  Qrbtft::ITFTRenderWindow* Window() {
    auto* gl = dynamic_cast<Basecontrol::TQRBBaseControlRenderGL*>(GetRenderer());
    return gl ? gl->GetWindow() : nullptr;
  }

  std::uint8_t GetDesignMode() override { return designMode; }
  bool IsSelected(Mpd_ns::ITFTControl* control) override { return selected.count(control) != 0; }
  bool GetCurrentDragObject(Qrbmpgl::TTFTDragInfo& info) override {
    if (dragging) info = drag;
    return dragging;
  }
  bool GetRubberBand(Mpd_ns::TTFTRect& rect) override {
    rect = band;
    return tracking;
  }

  std::uint8_t designMode = 1;
  std::set<Mpd_ns::ITFTControl*> selected;
  bool dragging = false;
  Qrbmpgl::TTFTDragInfo drag;
  bool tracking = false;
  Mpd_ns::TTFTRect band;

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender*) override {}
};

// The window's pixels, upright, as a picture.
inline QImage TFTWindowPicture(Qrbtft::ITFTRenderWindow* window) {
  const int width = static_cast<int>(window->GetWidth());
  const int height = static_cast<int>(window->GetHeight());
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  QImage picture(width, height, QImage::Format_RGB32);
  if (window->ReadPixels(pixels.data(), static_cast<std::uint32_t>(pixels.size() * 4)) != 0) return QImage();
  for (int y = 0; y < height; ++y)
    std::memcpy(picture.scanLine(y), pixels.data() + static_cast<std::size_t>(height - 1 - y) * width, width * 4);
  return picture;
}

// Every call on the window, one line each, while it lives.
struct TFTCallRecording {
  explicit TFTCallRecording(Qrbtft::ITFTRenderWindow* w) : window(w) {
    Qrbtft::SetTFTCallRecorder(window, &Record, this);
  }
  ~TFTCallRecording() { Qrbtft::SetTFTCallRecorder(window, nullptr, nullptr); }
  TFTCallRecording(const TFTCallRecording&) = delete;
  TFTCallRecording& operator=(const TFTCallRecording&) = delete;
  static void Record(void* context, const char* line) { static_cast<TFTCallRecording*>(context)->lines.emplace_back(line); }
  std::size_t Count(const std::string& part) const {
    std::size_t n = 0;
    for (const std::string& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  Qrbtft::ITFTRenderWindow* window;
  std::vector<std::string> lines;
};

}  // namespace QrbTest
