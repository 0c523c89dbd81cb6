#pragma once
// TLogicFctsFrm: the logic functions of a device. The list of functions on the left; on the right
// the selected function's label, interlock bus and concatenation above the list of its sources,
// whose popup sets a source's flank type, and below them the device's count of sources in use.
// The two lists are the list pages registered under the frame's class, the sources following the
// selected function.
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;

namespace Mpd_ns {
class ILogic;
}

namespace Qrbobjedit {
class TEditControllerLogicFct;
class TEditControllerLogicFctSrc;
}  // namespace Qrbobjedit

namespace Mixplan {

// Makes "TLogicFctsFrm", "TLogicDelayFrm" and "TClockLogicFrm" the frames of their rows, over
// the list pages registered under those names.
void RegisterLogicEditFrames();
// Gives a list page of the logic frames the height of a few rows, also in a small frame.
void LogicFctReadableRows(TListPagesFrm::TPage& page);

class TLogicFctsFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TLogicFctsFrm(QWidget* owner);
  ~TLogicFctsFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  Qrbobjedit::TEditControllerLogicFct* FunctionController() const { return functions_; }
  Qrbobjedit::TEditControllerLogicFctSrc* SourceController() const { return sources_; }
  Mpd_ns::ILogic* CachedLogic() const { return logic_; }
  // The flank item of the tag (0 On, 1 Off, 2 Pulse on activate, 3 Pulse on deactivate).
  QAction* FlankItem(int tag) const;
  QMenu* FlankMenu() const { return flankMenu_; }
  // "Using %d of %d logic sources (%d free)" for the cached device logic.
  std::wstring CountText();

 private:
  void Arrange();
  void ShowFct();
  void UpdateFlankMenu();
  void UpdateCountLabel();
  void AndClicked();
  void ILClicked();
  void ILBusChanged(const QString& text);
  void SetFlankClicked(int tag);

  Qrbobjedit::TEditControllerLogicFct* functions_ = nullptr;
  Qrbobjedit::TEditControllerLogicFctSrc* sources_ = nullptr;
  Mpd_ns::ILogic* logic_ = nullptr;
  QGroupBox* detail_ = nullptr;
  QLineEdit* fctLabel_ = nullptr;
  QCheckBox* il_ = nullptr;
  QLineEdit* ilBus_ = nullptr;
  QSpinBox* ilBusUpDown_ = nullptr;
  QRadioButton* and_ = nullptr;
  QRadioButton* or_ = nullptr;
  QLabel* countLabel_ = nullptr;
  QMenu* flankMenu_ = nullptr;
  QAction* flankItems_[4] = {};
  bool showing_ = false;
};

}  // namespace Mixplan
