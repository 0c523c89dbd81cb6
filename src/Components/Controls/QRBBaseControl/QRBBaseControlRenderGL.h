#pragma once
// The renderer whose frames the OpenGL service's off-screen TFT window draws: each frame sizes
// the window to the draw layer and copies its pixels into the layer, turned from the window's
// bottom-up rows to the layer's top-down order. Without the service or a window no frame is
// drawn.
#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"

namespace Qrbsvc_ogl {
class IQRBServiceOpenGL;
}  // namespace Qrbsvc_ogl
namespace Qrbtft {
class ITFTRenderWindow;
}  // namespace Qrbtft

namespace Basecontrol {

class TQRBBaseControlRenderGL : public TQRBBaseControlRenderer {
 public:
  TQRBBaseControlRenderGL(IQRBBaseControl* control, bool threaded);
  ~TQRBBaseControlRenderGL() override;

  void Init() override;
  void Uninit() override;
  QImage* DoInitPaintBuffer(Qrbpaint_ns::TPaintBufferInfo* buffer) override;
  bool BeforePaint() override;
  void AfterPaint() override;

  Qrbtft::ITFTRenderWindow* GetWindow() const { return window_; }

 private:
  Qrbtft::ITFTRenderWindow* window_ = nullptr;
  Qrbsvc_ogl::IQRBServiceOpenGL* service_ = nullptr;
};

}  // namespace Basecontrol
