#pragma once
// TOutputFctsFrm: the output functions of a device's audio system. The list of functions on the
// left; on the right the selected function's label and priority above the list of its conditions
// with the editors of the selected condition. The two lists are the list pages registered under
// the frame's class, the conditions following the function list when one function is selected.
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QString;
class QWidget;

namespace Mpd_ns {
class IAudio;
}

namespace Mixplan {

// Makes "TOutputFctsFrm", "TSOFsFrm" and "TControlLinkFrm" the frames of their rows, over the
// list pages registered under those names.
void RegisterOutputFctsFrame();
// The page's button of the action keeps the caption given instead of the action's; it follows
// the action's enabled state as before.
void FixedButtonCaption(TListPagesFrm::TPage& page, std::uint32_t actionID, const QString& caption);

class TOutputFctsFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TOutputFctsFrm(QWidget* owner);
  ~TOutputFctsFrm() override;

  void InitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void ExitFrame() override;
  std::wstring GetFrameCaption() override;

  TPage* FunctionPage();
  TPage* ConditionPage();
  // The audio system of the listed functions, while it is still there; null otherwise.
  Mpd_ns::IAudio* Audio();

 private:
  void Arrange();
  void ShowFct();
  void SetPriority(std::uint8_t priority);

  QGroupBox* detail_ = nullptr;
  QWidget* edit_ = nullptr;
  QWidget* prio_ = nullptr;
  QRadioButton* high_ = nullptr;
  QRadioButton* low_ = nullptr;
  bool showing_ = false;
};

}  // namespace Mixplan
