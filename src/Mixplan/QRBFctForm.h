#pragma once
// TQRBFctForm: the "Key Functions" tool window, which hosts the key-function browser frame. The
// frame pops the window up when a key edit starts for a key with a choice of functions; the
// main window shows it from the View menu. The window is made once at the start and reached
// program-wide through GetFctForm.
#include "Mixplan/SourceToolWindow.h"

namespace Qrbobjedit {
class TQRBFunctionFrm;
}

namespace Mixplan {

class TQRBFctForm : public SourceToolWindow {
  Q_OBJECT

 public:
  explicit TQRBFctForm(QWidget* owner);
  ~TQRBFctForm() override;

  Qrbobjedit::TQRBFunctionFrm* Frame() const { return frame_; }

 protected:
  VTControls::TVTFilterableStringTree* SearchTree() override;

 private:
  Qrbobjedit::TQRBFunctionFrm* frame_ = nullptr;
};

TQRBFctForm* GetFctForm();
TQRBFctForm* CreateFctForm(QWidget* owner);
void DestroyFctForm();

}  // namespace Mixplan
