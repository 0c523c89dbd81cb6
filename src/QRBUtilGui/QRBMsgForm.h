#pragma once
// The one message box of the system: icon and caption by box kind, the wrapped message text,
// an optional more-information line, answer buttons chosen by a letter string and an
// optional countdown that keeps the buttons disabled for some seconds. Main thread only;
// boxes of other threads come through TQRBMsgFormSynch.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "QRBUtil/MessageBoxPresenter.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace Qrbinfo_ns {

class TQRBMsgForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQRBMsgForm(QWidget* owner = nullptr);
  ~TQRBMsgForm() override;

  // Lays the box out, shows it modally and returns the answer (see MessageBoxRequest for the
  // kinds and letters).
  int Execute(int kind, const std::wstring& text, std::uint32_t code, const std::wstring& letters);

  static int CountButtons(const std::wstring& letters);

 protected:
  // The millisecond clock of the countdown; tests replace it.
  virtual std::uint32_t TickCount() const;

  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetKind(int kind);
  std::wstring WrapText(std::wstring text, int& width) const;
  void CreateButtons(std::wstring letters);
  void DestroyButtons();
  void ButtonClick(QPushButton* button);
  void OnTimer();
  void SetControlsEnabled(QWidget* control, bool enabled);
  int ShowModal();

  QLabel* image_;
  QLabel* label_;
  QLabel* idLabel_;
  QLineEdit* edit1_;
  QWidget* panel1_;
  QLabel* label1_;

  std::vector<QPushButton*> buttons_;
  QPushButton* defaultButton_ = nullptr;
  int result_ = 0;
  QTimer* timer_;
  std::uint32_t deadline_ = 0;
  double scale_ = 1.0;
  std::wstring text_;
};

// One box request carried from a worker thread to the main thread.
struct TQRBMsgFormSynch {
  std::int32_t kind = 0;
  std::wstring text;
  std::wstring letters;
  std::uint32_t code = 0;
  std::int32_t result = 0;

  // On the main thread: shows the box and stores the answer in result (0 when it failed).
  void DisplaySynch();
};

// The presenter through which the runtime protocol shows its boxes while the GUI runs.
// Installs itself on construction and restores the previous presenter when destroyed.
class MessageFormPresenter : public IMessageBoxPresenter {
 public:
  MessageFormPresenter();
  ~MessageFormPresenter() override;
  MessageFormPresenter(const MessageFormPresenter&) = delete;
  MessageFormPresenter& operator=(const MessageFormPresenter&) = delete;

  // Shows the box on the main thread; called from another thread, it waits there for the
  // answer.
  int ShowMessageBox(const MessageBoxRequest& request) override;

 private:
  IMessageBoxPresenter* previous_;
};

}  // namespace Qrbinfo_ns
