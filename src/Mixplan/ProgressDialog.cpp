/*
 * Shows the progress of a long task, with an optional message tree, time forecast and Cancel
 * button. The caller runs StartProgress, then SetProgress repeatedly, then StopProgress; the form
 * appears at once or when SetProgress finds the delay has passed. TProgressDlg holds the task,
 * clock and timing, while TProgressFrm holds the widgets and the abort flag. Cancel does not stop
 * the work: it sets that flag, which the caller reads through GetAbort or learns of through
 * OnCancel.
 */
#include "Mixplan/ProgressDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdint>
#include <string>

#include "Mixplan/ProgressMonTreeFrame.h"
#include "Platform/Format.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ScreenCursor.h"

namespace Mixplan {

namespace {

constexpr std::uint32_t kFormLogDebug = 0x105;
constexpr std::uint32_t kForecastStartMs = 4000;

}  // namespace

std::wstring TimeLeftText(std::uint32_t remainingMs) {
  // Fractions are dropped: 150000 ms reads "2 minutes", 120000 still "1 minute", and 60000 "60
  // seconds".
  if (remainingMs > 120000) return Platform::FormatW(L"Time left: %d minutes", remainingMs / 60000);
  if (remainingMs > 60000) return L"Time left: 1 minute";
  return Platform::FormatW(L"Time left: %d seconds", remainingMs / 1000);
}

// ---- the form

TProgressFrm::TProgressFrm(TProgressDlg& owner, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
  setObjectName(QStringLiteral("ProgressFrm"));
  auto* layout = new QVBoxLayout(this);
  // The dialog follows its layout's size, so it shrinks or grows as panels are hidden or shown,
  // and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(4, 4, 4, 4);

  pnlTime_ = new QWidget(this);
  pnlTime_->setObjectName(QStringLiteral("PnlTime"));
  auto* time = new QHBoxLayout(pnlTime_);
  time->setContentsMargins(0, 0, 0, 0);
  imageClock_ = new QLabel(pnlTime_);
  imageClock_->setObjectName(QStringLiteral("ImageClock"));
  imageClock_->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
  timeLeft_ = new QLabel(QStringLiteral("00:00:00"), pnlTime_);
  timeLeft_->setObjectName(QStringLiteral("TimeLeft"));
  time->addWidget(imageClock_);
  time->addWidget(timeLeft_, 1);
  layout->addWidget(pnlTime_);

  monBar_ = new TProgressMonTreeFrm(this);
  monBar_->setObjectName(QStringLiteral("MonBar"));
  monBar_->setMinimumWidth(580);
  layout->addWidget(monBar_);

  pnlCancel_ = new QWidget(this);
  pnlCancel_->setObjectName(QStringLiteral("PnlCancel"));
  auto* buttons = new QHBoxLayout(pnlCancel_);
  buttons->setContentsMargins(0, 0, 0, 0);
  bitBtn1_ = new QPushButton(pnlCancel_);
  bitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
  bitBtn1_->setToolTip(QStringLiteral("Copy to clipboard."));
  bitBtn1_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  cancelBtn_ = new QPushButton(QStringLiteral("Cancel"), pnlCancel_);
  cancelBtn_->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addWidget(bitBtn1_);
  buttons->addStretch(1);
  buttons->addWidget(cancelBtn_);
  layout->addWidget(pnlCancel_);

  connect(cancelBtn_, &QPushButton::clicked, this, [this] {
    // The flag must be set before hide(), because hideEvent runs within that call and reads it to
    // decide whether to report the cancel.
    aborted_ = true;
    hide();
  });
  connect(bitBtn1_, &QPushButton::clicked, this, [this] { monBar_->CopyReport(true); });
}

void TProgressFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Qrbinfo_ns::InfoFormatter().PrintMessage(kFormLogDebug, L"TProgressFrm::FormShow - Monbar to top.");
  // With a Cancel button on show, the hourglass gives way to the normal cursor so the user can
  // click.
  if (pnlCancel_->isVisible()) Qrbutil_ns::ScreenCursor().SetCursor(Qrbutil_ns::crDefault);
}

void TProgressFrm::hideEvent(QHideEvent* event) {
  // Hidden while it held the keyboard, the form hands the activation back to the window it
  // belongs to: else the main window's shortcuts (Ctrl+Z) stay dead until the user clicks it.
  QWindow* own = windowHandle();
  const bool held = own && QGuiApplication::focusWindow() == own;
  QDialog::hideEvent(event);
  if (held && parentWidget() && parentWidget()->window()->isVisible())
    parentWidget()->window()->activateWindow();
  // Depends on the flag and not on the button, so a hide from StopProgress also reports while
  // aborted_ is set.
  if (owner_.OnCancel && aborted_) owner_.OnCancel(&owner_);
}

// ---- the dialog

TProgressDlg::TProgressDlg(QWidget* owner) : QObject(owner), clock_(&SystemProgressClock()) {
  setObjectName(QStringLiteral("ProgressDlg"));
  form_ = std::make_unique<TProgressFrm>(*this, owner);
}

TProgressDlg::~TProgressDlg() {
  // The global monitor pointer refers to a widget inside form_, so it is cleared before the form
  // is destroyed.
  Qrbinfo_ns::OPM_SetMonitor(nullptr);
  task_.Finish(true);
}

TProgressMonTreeFrm* TProgressDlg::Monitor() const { return form_->MonBar(); }

void TProgressDlg::SetClock(IProgressClock* clock) {
  // The clock is not owned and must outlive its use here; null switches this dialog back to the
  // system clock.
  clock_ = clock ? clock : &SystemProgressClock();
  form_->MonBar()->SetClock(clock);
}

void TProgressDlg::SetStayOnTop(bool on) {
  stayOnTop_ = on;
  // Qt hides a window when its flags change, so a visible form has to be shown again afterwards.
  form_->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

bool TProgressDlg::GetAbort() const { return form_->Aborted(); }
void TProgressDlg::SetAbort(bool on) { form_->SetAborted(on); }

std::int32_t TProgressDlg::GetLastProgressValue() const {
  // -1 means that no task is running, as distinct from a task at position 0.
  return task_.IsRunning() ? task_.LastPosition() : -1;
}

void TProgressDlg::SetProgressMessageViewActive(bool on) {
  messageView_ = on;
  form_->MonBar()->SetMessageView(on);
}

void TProgressDlg::SetProgressClipboardVisible(bool on) {
  clipboardVisible_ = on;
  form_->BitBtn1()->setVisible(on);
}

void TProgressDlg::StartProgress(const std::wstring& text, bool showMonitor, bool showCancel,
                                 bool showTimeLeft, std::uint32_t delayMs) {
  TProgressMonTreeFrm* monitor = form_->MonBar();
  // The panel stays hidden until the end of this method. With no delay the form is shown in
  // between, and showEvent would otherwise replace the hourglass set below.
  form_->PnlCancel()->setVisible(false);
  monitor->SetShowDelay(delayMs);
  Qrbinfo_ns::OPM_SetMonitor(monitor->Monitor());
  Qrbinfo_ns::OPM_Show();
  Qrbutil_ns::ScreenCursor().SetCursor(Qrbutil_ns::crHourGlass);

  UpdateTimeLeft(0);
  task_.Start(text, 1);

  form_->setWindowTitle(QString::fromStdWString(ProgressAppTitle()));
  monitor->setVisible(showMonitor);
  form_->ImageClock()->setVisible(!showMonitor);
  form_->TimeLeft()->setVisible(showTimeLeft);
  form_->TimeLeft()->clear();
  // The time row is hidden only when the monitor is shown without a time forecast. Without the
  // monitor it stays, as it carries the clock picture.
  form_->PnlTime()->setVisible(!(showMonitor && !showTimeLeft));

  delay_ = delayMs;
  startTick_ = clock_->Ticks();
  nextForecastTick_ = startTick_ + kForecastStartMs;
  running_ = true;
  if (delayMs == 0) form_->show();
  form_->PnlCancel()->setVisible(showCancel);
}

void TProgressDlg::SetProgress(std::int32_t maximum, std::int32_t position) {
  // With a delay of 500 ms the form appears at the first call more than 500 ms after startTick_.
  // UpdateTimeLeft can move startTick_, which starts the wait anew.
  if (running_ && form_->isHidden() && clock_->Ticks() - startTick_ > delay_) form_->show();
  // Must run before SetPosition, as it compares the new position with the task's last one to
  // notice a restart.
  UpdateTimeLeft(position);
  task_.SetMax(maximum);
  task_.SetPosition(position);
}

void TProgressDlg::UpdateTimeLeft(std::int32_t position) {
  const std::uint32_t now = clock_->Ticks();
  // A return to position 0 after progress counts as a new pass, so the measured time starts again
  // from now.
  if (!task_.IsRunning() || (position == 0 && task_.LastPosition() != 0)) {
    form_->TimeLeft()->clear();
    startTick_ = now;
    nextForecastTick_ = now + kForecastStartMs;
    return;
  }
  // The first forecast comes more than 5 seconds after the start, 4000 ms plus the 1000 here;
  // later ones follow more than a second apart, which keeps the text from flickering.
  if (position > 0 && now - 1000 > nextForecastTick_) {
    nextForecastTick_ = now;
    const std::uint32_t elapsed = now - startTick_;
    // Past the end nothing is left; the unsigned difference would wrap there.
    const std::uint32_t remaining =
        position >= 100 ? 0
                        : static_cast<std::uint32_t>(static_cast<std::uint64_t>(elapsed) * 100 /
                                                         static_cast<std::uint32_t>(position) -
                                                     elapsed);
    form_->TimeLeft()->setText(QString::fromStdWString(TimeLeftText(remaining)));
  }
}

void TProgressDlg::StopProgress() {
  // Cleared first, so a late SetProgress does not bring the form back.
  running_ = false;
  task_.Finish(true);
  form_->hide();
  Qrbinfo_ns::OPM_Hide();
  Qrbutil_ns::ScreenCursor().SetCursor(Qrbutil_ns::crDefault);
}

void TProgressDlg::ShowMessagesModal(std::int32_t viewMode) {
  TProgressMonTreeFrm* monitor = form_->MonBar();
  // isHidden reads the panel's own setting; isVisible would also be false whenever the form itself
  // is hidden, and the wrong state would be put back later.
  const bool cancelVisible = !form_->PnlCancel()->isHidden();
  const bool messageView = monitor->GetMessageView();
  const std::int32_t mode = monitor->GetViewMode();
  monitor->SetMessageView(true);
  monitor->SetViewMode(viewMode);
  monitor->setVisible(true);
  form_->PnlCancel()->setVisible(true);
  // Qt applies modality when a window is shown, so a form already open has to be hidden before it
  // can run modally.
  if (form_->isVisible()) form_->hide();
  // When set, ExecModal takes the place of exec(). It should return only once the form is done
  // with, because the saved view is restored right after it.
  if (ExecModal) ExecModal(*form_);
  else form_->exec();
  form_->PnlCancel()->setVisible(cancelVisible);
  monitor->SetMessageView(messageView);
  monitor->SetViewMode(mode);
}

}  // namespace Mixplan
