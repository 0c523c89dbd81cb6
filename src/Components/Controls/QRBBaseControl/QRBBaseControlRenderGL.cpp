/*
 * Draws a control's frames through an OpenGL off-screen window while the base renderer keeps its
 * two layers, its thread and its swap. Init obtains service and window before the base starts the
 * thread, and Uninit gives them back after that thread has been joined. Within a frame,
 * BeforePaint fits the window to the draw layer, the control renders, and AfterPaint reads the
 * pixels back through the layer's raw pixel pointer before the base swaps the layers.
 */
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"

#include <QImage>
#include <cstring>
#include <vector>

#include "Platform/Format.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBTFT/TFTRender.h"
#include "QRBUtil/IQRBApp.h"
#include "services/QRBServiceOpenGL.h"

using Qrbinfo_ns::InfoFormatter;
using Qrbpaint_ns::TPaintBufferInfo;

namespace Basecontrol {

TQRBBaseControlRenderGL::TQRBBaseControlRenderGL(IQRBBaseControl* control, bool threaded)
    : TQRBBaseControlRenderer(control, threaded) {}

TQRBBaseControlRenderGL::~TQRBBaseControlRenderGL() { Uninit(); }

void TQRBBaseControlRenderGL::Init() {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!service_ && app) {
    Qrbapp::IQRBAppService* found = app->GetService(Qrbsvc_ogl::IID_IQRBServiceOpenGL, true);
    service_ = dynamic_cast<Qrbsvc_ogl::IQRBServiceOpenGL*>(found);
    // Uninit releases what service_ holds, so a service of the wrong type has to be given back
    // here.
    if (found && !service_) app->ReleaseService(found, Qrbsvc_ogl::IID_IQRBServiceOpenGL);
  }
  if (service_ && !window_) {
    // The 1 x 1 size is a placeholder; BeforePaint sets the real one for each frame.
    window_ = service_->CreateTFTOffscreen(1, 1);
    if (window_) {
      const char* name = window_->GetRendererName();
      InfoFormatter().PrintMessage(0x404, L"OpenGL Renderer: %S", name ? name : "");
    }
  }
  // Comes last because it starts the render thread, whose frames read window_.
  TQRBBaseControlRenderer::Init();
}

void TQRBBaseControlRenderGL::Uninit() {
  // Comes first because it joins the render thread; otherwise a frame could still be using the
  // window destroyed below.
  TQRBBaseControlRenderer::Uninit();
  if (service_) {
    if (window_) service_->DestroyTFTWindow(window_);
    if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
      app->ReleaseService(service_->AsService(), Qrbsvc_ogl::IID_IQRBServiceOpenGL);
  }
  window_ = nullptr;
  service_ = nullptr;
}

QImage* TQRBBaseControlRenderGL::DoInitPaintBuffer(TPaintBufferInfo* buffer) {
  QImage* image = TQRBBaseControlRenderer::DoInitPaintBuffer(buffer);
  if (!image) {
    const std::wstring text = Platform::FormatW(
        L"TQRBBaseControlRenderGL::DoInitPaintBuffer(0x%08x) Failed! Buffer(0x%08x)-ID(%i)",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)),
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(buffer)), buffer->layer);
    InfoFormatter().PrintWin32Error(0x402, text.c_str(), 12 /* ENOMEM */);
    return nullptr;
  }
  // Points into the image's own memory, so it is valid just as long as this bitmap lives.
  buffer->pixels = image->bits();
  return image;
}

bool TQRBBaseControlRenderGL::BeforePaint() {
  TQRBBaseControlRenderer::BeforePaint();
  // The base has already begun the painter here; on false, DoRender ends it and skips the swap, so
  // Show keeps the previous frame.
  if (!window_) return false;
  TPaintBufferInfo* buffer = GetDrawBuffer();
  const auto& info = buffer->bitmapInfo;
  if (window_->GetWidth() != static_cast<std::uint32_t>(info.biWidth) ||
      window_->GetHeight() != static_cast<std::uint32_t>(info.biHeight))
    InfoFormatter().PrintMessage(0x405, L"TQRBBaseControlRenderGL::BeforePaint -> Buffer Size changed, set to GL-Window ...");
  window_->SetSize(static_cast<std::uint32_t>(info.biWidth), static_cast<std::uint32_t>(info.biHeight));
  return true;
}

void TQRBBaseControlRenderGL::AfterPaint() {
  // The painter must let go of the image before its memory is overwritten directly.
  EndCanvas();
  TPaintBufferInfo* buffer = GetDrawBuffer();
  if (window_ && buffer) {
    const std::uint32_t size = buffer->SizeInBytes();
    if (buffer->pixels && buffer->bitmap) {
      const std::uint32_t result = window_->ReadPixels(buffer->pixels, size);
      if (result != 0) {
        InfoFormatter().PrintMessage(0x402, L"TQRBBaseControlRenderGL::AfterPaint -> Got invalid State(%u). Buffer-ID(%i) Size(%u)",
                                     result, buffer->layer, size);
      } else {
        // The window's rows run bottom-up, the layer's top-down. The rows swap in place: the
        // layer's pixels stay where the window copies them to.
        QImage& image = *buffer->bitmap;
        const auto line = static_cast<std::size_t>(image.bytesPerLine());
        std::vector<std::uint8_t> spare(line);
        // Swaps row pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row 2
        // stays in place.
        for (int top = 0, bottom = image.height() - 1; top < bottom; ++top, --bottom) {
          std::uint8_t* upper = buffer->pixels + static_cast<std::size_t>(top) * line;
          std::uint8_t* lower = buffer->pixels + static_cast<std::size_t>(bottom) * line;
          std::memcpy(spare.data(), upper, line);
          std::memcpy(upper, lower, line);
          std::memcpy(lower, spare.data(), line);
        }
      }
    }
  }
  TQRBBaseControlRenderer::AfterPaint();
}

}  // namespace Basecontrol
