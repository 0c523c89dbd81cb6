#pragma once
// TClockLogicFrm: the clock logics of a device. The list of clock logics on the left; on the
// right the selected logic's label, its start and end times of day and the weekdays of its start
// and of its end. The list is the list page registered under the frame's class.
#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QLineEdit;
class QTimeEdit;

namespace Basecontrol {
class TQRBBitFieldEdit;
}

namespace Qrbobjedit {
class TEditControllerClockLogic;
}

namespace Mixplan {

class TClockLogicFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TClockLogicFrm(QWidget* owner);
  ~TClockLogicFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;

  Qrbobjedit::TEditControllerClockLogic* Controller() const { return clocks_; }
  Basecontrol::TQRBBitFieldEdit* StartDays() const { return startDays_; }
  Basecontrol::TQRBBitFieldEdit* StopDays() const { return stopDays_; }

 private:
  void Arrange();
  void ShowLogic();
  void SetTime(QTimeEdit* picker, const wchar_t* property);
  void SetDays(Basecontrol::TQRBBitFieldEdit* editor, const wchar_t* property);

  Qrbobjedit::TEditControllerClockLogic* clocks_ = nullptr;
  QGroupBox* detail_ = nullptr;
  QLineEdit* label_ = nullptr;
  QTimeEdit* start_ = nullptr;
  QTimeEdit* end_ = nullptr;
  Basecontrol::TQRBBitFieldEdit* startDays_ = nullptr;
  Basecontrol::TQRBBitFieldEdit* stopDays_ = nullptr;
  bool showing_ = false;
};

void RegisterClockLogicFrame();

}  // namespace Mixplan
