#pragma once
// TPotControlFrm: the potentiometer controls of a device. The list of controls on the left
// with its buttons and menu, bound once when the frame is made; on the right the selected
// control's definition in the editors of "GUI_POTCONTROL_CONFIG". Each time the frame is
// enabled it takes its list again from the object the project tree has current.
#include "Mixplan/ListPagesFrame.h"

class QGroupBox;

namespace Qrbobjedit {
class TQRBEditControllerBase;
}

namespace Mixplan {

class TPotControlFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TPotControlFrm(QWidget* owner);
  ~TPotControlFrm() override;

  void InitFrame() override;

  Qrbobjedit::TQRBEditControllerBase* Controller() const { return controls_; }

 private:
  void Arrange();

  Qrbobjedit::TQRBEditControllerBase* controls_ = nullptr;
};

void RegisterPotControlFrame();

}  // namespace Mixplan
