#pragma once
// TProgressDlg: the progress dialog of long operations. It installs its monitor frame as the
// process's progress monitor while a progress runs, shows its form TProgressFrm at once or
// after a delay, forecasts the time left and can show the collected messages modally.
#include <QDialog>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "QRBUtil/ProgressMonitor.h"

class QLabel;
class QPushButton;
class QWidget;

namespace Mixplan {

class IProgressClock;
class TProgressDlg;
class TProgressMonTreeFrm;

class TProgressFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TProgressFrm(TProgressDlg& owner, QWidget* parent = nullptr);

  TProgressMonTreeFrm* MonBar() const { return monBar_; }
  QWidget* PnlTime() const { return pnlTime_; }
  QLabel* ImageClock() const { return imageClock_; }
  QLabel* TimeLeft() const { return timeLeft_; }
  QWidget* PnlCancel() const { return pnlCancel_; }
  QPushButton* CancelBtn() const { return cancelBtn_; }
  QPushButton* BitBtn1() const { return bitBtn1_; }
  bool Aborted() const { return aborted_; }
  void SetAborted(bool aborted) { aborted_ = aborted; }
  // While the form is up it is not closed; it goes when the operation hides it.
  void reject() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  TProgressDlg& owner_;
  TProgressMonTreeFrm* monBar_ = nullptr;
  QWidget* pnlTime_ = nullptr;
  QLabel* imageClock_ = nullptr;
  QLabel* timeLeft_ = nullptr;
  QWidget* pnlCancel_ = nullptr;
  QPushButton* cancelBtn_ = nullptr;
  QPushButton* bitBtn1_ = nullptr;
  bool aborted_ = false;
};

class TProgressDlg : public QObject {
  Q_OBJECT

 public:
  explicit TProgressDlg(QWidget* owner = nullptr);
  ~TProgressDlg() override;

  void StartProgress(const std::wstring& text, bool showMonitor, bool showCancel,
                     bool showTimeLeft, std::uint32_t delayMs);
  void SetProgress(std::int32_t maximum, std::int32_t position);
  void StopProgress();
  void ShowMessagesModal(std::int32_t viewMode);

  bool GetStayOnTop() const { return stayOnTop_; }
  void SetStayOnTop(bool on);
  bool GetAbort() const;
  void SetAbort(bool on);
  std::int32_t GetLastProgressValue() const;
  bool GetProgressMessageViewActive() const { return messageView_; }
  void SetProgressMessageViewActive(bool on);
  bool GetProgressClipboardVisible() const { return clipboardVisible_; }
  void SetProgressClipboardVisible(bool on);
  std::function<void(TProgressDlg* sender)> OnCancel;

  TProgressFrm* Form() const { return form_.get(); }
  TProgressMonTreeFrm* Monitor() const;
  bool IsRunning() const { return running_; }
  // Null goes back to the system's clocks (for the dialog and its monitor).
  void SetClock(IProgressClock* clock);
  // The modal view's run; tests replace it so that nothing blocks (null: QDialog::exec).
  std::function<void(TProgressFrm& form)> ExecModal;

 private:
  friend class TProgressFrm;
  void UpdateTimeLeft(std::int32_t position);

  std::unique_ptr<TProgressFrm> form_;
  Qrbinfo_ns::TOPMRunable task_;
  IProgressClock* clock_;
  bool stayOnTop_ = false;
  bool messageView_ = false;
  bool clipboardVisible_ = true;
  std::uint32_t startTick_ = 0;
  std::uint32_t nextForecastTick_ = 0;
  std::uint32_t delay_ = 0;
  bool running_ = false;
};

// The time-left text for the remaining milliseconds.
std::wstring TimeLeftText(std::uint32_t remainingMs);

}  // namespace Mixplan
