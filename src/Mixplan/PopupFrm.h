#pragma once
// TPopupFrm: the dialog window in which any editor frame is shown modally. The frame is moved into
// the window (into TabControl1 when tabbed, into Panel2 otherwise), a row of buttons is built from
// a text of button letters at the bottom (Panel1), the frame enables the buttons on every update
// and gives the window its caption. A frame shows itself this way with TPopupBaseFrame::ShowPopup.
#include <QDialog>
#include <QPointer>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QPushButton;
class QTimer;

namespace Mixplan {

class TPopupFrm : public QDialog, public IPopupCaptionHost {
  Q_OBJECT

 public:
  // The button letters: O "&OK" 1, C "&Cancel" 2, A "&Abort" 3, R "&Retry" 4, Y "&Yes" 6, N "&No" 7,
  // L "&Close" 1; a "!" makes the next button the default, a "!L" makes Close the Esc button instead.
  TPopupFrm(QWidget* owner, bool tabbed, const std::wstring& letters, TPopupBaseFrame* frame);
  ~TPopupFrm() override;

  struct TButtonOfLetter {
    wchar_t letter = 0;
    QString caption;
    int result = 0;
  };
  // The button of a letter; letter 0 when the letter names none.
  static TButtonOfLetter ButtonOfLetter(wchar_t letter);

  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget* TabControl1 = nullptr;
  const std::vector<QPushButton*>& Buttons() const { return buttons_; }
  QPushButton* CancelButton() const { return cancelButton_; }
  TPopupBaseFrame* Frame() const { return frame_; }

  // Enables exactly the buttons whose modal result the frame names (run on every idle update).
  void UpdateActions();
  void ReadPopupCaption() override;

  static constexpr int kButtonWidth = 80;
  static constexpr int kButtonHeight = 25;
  static constexpr int kButtonStep = 90;
  static constexpr int kPanel1Height = 41;
  static constexpr int kBorderWidth = 1;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void done(int result) override;
  // Closed by its title bar the window answers Cancel, as Esc does.
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void MakeButtons(const std::wstring& letters);
  void PlaceButtons();
  void TakeFrameOff();

  TPopupBaseFrame* frame_ = nullptr;
  // The frame's parent before the popup took it: taken off, the frame goes back there.
  QPointer<QWidget> frameOwner_;
  std::vector<QPushButton*> buttons_;
  std::vector<int> results_;
  QPushButton* cancelButton_ = nullptr;
  QTimer* idle_ = nullptr;
};

}  // namespace Mixplan
