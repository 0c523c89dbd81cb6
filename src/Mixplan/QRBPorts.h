#pragma once
// TQRBPorts: the "Select link source" window, which hosts the ports frame. The device-link
// frame runs it as a modal dialog once per step of a new link (the source output, then the
// destination input) and reads the chosen port from the frame. It has no Esc handling: Cancel
// or closing the window ends the dialog without a result. Made once at the start and reached
// program-wide through GetPorts.
#include "Mixplan/SourceToolWindow.h"

namespace QRBSourceFrames {
class TQRBPortsFrm;
}

namespace Mixplan {

class TQRBPorts : public SourceToolWindow {
  Q_OBJECT

 public:
  explicit TQRBPorts(QWidget* owner);
  ~TQRBPorts() override;

  QRBSourceFrames::TQRBPortsFrm* Frame() const { return frame_; }
  // Shows the window modally until Select, Cancel or a close ends it: 1 when a port was
  // chosen, else 2.
  int Execute();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QRBSourceFrames::TQRBPortsFrm* frame_ = nullptr;
  bool running_ = false;
};

TQRBPorts* GetPorts();
QRBSourceFrames::TQRBPortsFrm* GetPortsFrame();
TQRBPorts* CreatePorts(QWidget* owner);
void DestroyPorts();

}  // namespace Mixplan
