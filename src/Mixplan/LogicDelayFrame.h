#pragma once
// TLogicDelayFrm: the logic delays of a device. The list of delays on the left; on the right the
// selected delay's label, source, trigger delay and impulse length typed in seconds (stored in
// tenths, refused with a mark when out of range or malformed) and whether the falling edge of
// the source resets it. The list is the list page registered under the frame's class.
#include <QString>
#include <cstdint>

#include "Mixplan/ListPagesFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Qrbobjedit {
class TEditControllerLogicDelay;
}

namespace Mixplan {

class TLogicDelayFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TLogicDelayFrm(QWidget* owner);
  ~TLogicDelayFrm() override;

  void InitFrame() override;

  Qrbobjedit::TEditControllerLogicDelay* Controller() const { return delays_; }
  std::uint32_t ErrorBits() const { return errors_; }
  // The commits of the two time fields, as on leaving them.
  void TriggerEditChange();
  void ImpulseEditChange();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();
  void ShowDelay();
  void Commit(QLineEdit* edit, const wchar_t* property, std::uint32_t bit, float lowest, float highest);
  void ShowErrors();

  Qrbobjedit::TEditControllerLogicDelay* delays_ = nullptr;
  QGroupBox* detail_ = nullptr;
  QLineEdit* label_ = nullptr;
  QRBLogicFrame::TQRBLogicLink* source_ = nullptr;
  QPushButton* sourceSelect_ = nullptr;
  QLineEdit* trigger_ = nullptr;
  QLineEdit* impulse_ = nullptr;
  QLabel* triggerRange_ = nullptr;
  QLabel* impulseRange_ = nullptr;
  QLabel* triggerError_ = nullptr;
  QLabel* impulseError_ = nullptr;
  QWidget* description_ = nullptr;
  QCheckBox* follow_ = nullptr;
  std::uint32_t errors_ = 0;
  // The texts the fields were last given or committed with: leaving a field unchanged stores
  // nothing.
  QString triggerShown_;
  QString impulseShown_;
  bool showing_ = false;
};

void RegisterLogicDelayFrame();

}  // namespace Mixplan
