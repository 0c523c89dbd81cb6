#pragma once
// What an owner-drawn control and its renderer know of each other: the control asks its
// renderer for frames and shows the last finished one; the renderer draws each frame into one
// of two back buffers, on a render thread of its own or on the caller's thread.
#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/QRBPaint/QRBBitmap.h"

class QImage;
class QPainter;
class QRect;

namespace Basecontrol {

// The control's own window messages.
inline constexpr std::uint32_t QRB_WM_POPUP_MENU = 0x5800;
inline constexpr std::uint32_t QRB_WM_SIZE_CHANGE = 0x5801;
inline constexpr std::uint32_t QRB_WM_AFTER_PAINT = 0x5802;

class IQRBBaseControlRender;

class IQRBBaseControl {
 public:
  virtual std::wstring GetControlName() = 0;
  virtual IQRBBaseControlRender* CreateRenderer() = 0;
  virtual bool DestroyRenderer(IQRBBaseControlRender*& renderer) = 0;
  virtual IQRBBaseControlRender* GetRenderer() = 0;
  virtual void RendererInitialized(bool initialized, IQRBBaseControlRender* renderer) = 0;
  virtual void DoRepaint() = 0;
  virtual void Render(IQRBBaseControlRender* renderer) = 0;
  virtual void BeforeRender() = 0;
  virtual void RenderFinished() = 0;
  virtual void GetControlSize(std::int32_t& width, std::int32_t& height) = 0;
  virtual void SetControlSize(std::int32_t width, std::int32_t height) = 0;

 protected:
  ~IQRBBaseControl() = default;
};

}  // namespace Basecontrol

namespace Qrbpaint_ns {

// The header of a layer's bitmap: 32 bits per pixel, uncompressed; a positive height means
// rows bottom-up, as the off-screen TFT window delivers them.
struct TQRBBitmapInfoHeader {
  std::uint32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::uint16_t biPlanes = 0;
  std::uint16_t biBitCount = 0;
  std::uint32_t biCompression = 0;
  std::uint32_t biSizeImage = 0;
};

// One back buffer ("layer").
struct TPaintBufferInfo {
  explicit TPaintBufferInfo(std::int32_t layerNumber);
  ~TPaintBufferInfo();
  TPaintBufferInfo(const TPaintBufferInfo&) = delete;
  TPaintBufferInfo& operator=(const TPaintBufferInfo&) = delete;

  // Header for width x height; the pixels and the DIB bookkeeping are cleared.
  void ResetBitmapInfo(std::int32_t width, std::int32_t height);
  std::uint32_t SizeInBytes() const;

  const std::int32_t layer;
  std::unique_ptr<QImage> bitmap;  // null until created and after a failure
  TQRBBitmapInfoHeader bitmapInfo;
  std::uint8_t* pixels = nullptr;  // the bitmap's pixel memory (OpenGL renderer)
  TDIBINFOS dibInfos;
};

}  // namespace Qrbpaint_ns

namespace Basecontrol {

class IQRBBaseControlRender {
 public:
  // What WaitForRenderEvent answers.
  static constexpr std::uint32_t kWaitObject0 = 0;
  static constexpr std::uint32_t kWaitTimeout = 0x102;

  virtual void Init() = 0;
  virtual void Uninit() = 0;
  virtual std::wstring GetName() = 0;
  virtual std::uint32_t WaitForRenderEvent() = 0;
  virtual void SetRenderEvent() = 0;
  // Copies the last finished frame to the destination, into rect (null: the whole buffer).
  virtual void Show(QPainter* destination, const QRect* rect) = 0;
  virtual void DoRender() = 0;
  // The painter on the draw layer, active from BeforePaint to AfterPaint.
  virtual QPainter* GetCanvas() = 0;
  virtual Qrbpaint_ns::TPaintBufferInfo* GetDrawBuffer() = 0;
  virtual std::int32_t GetDrawLayer() = 0;
  virtual void StopPainter() = 0;
  virtual void SetRenderFlag(std::uint32_t mask, bool on) = 0;
  virtual void ClearRenderFlags() = 0;
  virtual bool HasRenderFlag(std::uint32_t mask) = 0;
  virtual QImage* DoInitPaintBuffer(Qrbpaint_ns::TPaintBufferInfo* buffer) = 0;
  virtual void PreparePaint() = 0;
  virtual bool BeforePaint() = 0;
  virtual void AfterPaint() = 0;
  virtual ~IQRBBaseControlRender() = default;
};

}  // namespace Basecontrol
