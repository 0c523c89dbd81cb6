#pragma once
// The OpenGL service as its users see it: it hands out off-screen TFT windows of the TFT
// renderer library, which draw a TFT view and copy the pixels out (32 bits per pixel, rows
// bottom-up). The service is reached through the application's GetService with
// IID_IQRBServiceOpenGL and given back with ReleaseService.
#include <cstdint>

#include "QRBUtil/IQRBAppService.h"

namespace Qrbsvc_ogl {

// {0A2F7929-789D-4D2E-84C8-88203A995291}, as bytes so that it needs no initialisation at start.
inline constexpr Platform::Guid IID_IQRBServiceOpenGL{{0x29, 0x79, 0x2F, 0x0A, 0x9D, 0x78, 0x2E, 0x4D,
                                                        0x84, 0xC8, 0x88, 0x20, 0x3A, 0x99, 0x52, 0x91}};

// An off-screen TFT window; owned by the service that created it.
class IQRBTFTOffscreenWindow {
 public:
  virtual void SetSize(std::uint32_t width, std::uint32_t height) = 0;
  virtual std::uint32_t GetWidth() = 0;
  virtual std::uint32_t GetHeight() = 0;
  // Copies the pixels into destination, at most *byteCount bytes, and sets *byteCount to the
  // bytes of the whole picture; with a null destination only the state and the size. 0 is
  // success.
  virtual std::uint32_t CopyPixels(void* destination, std::uint32_t* byteCount) = 0;
  // A description of the renderer behind the window (8-bit text).
  virtual const char* GetRendererDescription() = 0;

 protected:
  ~IQRBTFTOffscreenWindow() = default;
};

class IQRBServiceOpenGL {
 public:
  // The service itself, for ReleaseService.
  virtual Qrbapp::IQRBAppService* AsAppService() = 0;
  // A new off-screen window, null when the renderer library is missing.
  virtual IQRBTFTOffscreenWindow* CreateTFTOffscreen(std::uint32_t width, std::uint32_t height) = 0;
  virtual void DestroyTFTWindow(IQRBTFTOffscreenWindow* window) = 0;

 protected:
  ~IQRBServiceOpenGL() = default;
};

}  // namespace Qrbsvc_ogl
