/*
 * Hosts a frame in a modal window, and ShowPopup is the way in: it builds the window on the stack,
 * runs it and hands back the result. The constructor moves the frame in, sizes the window from the
 * frame, builds the buttons and starts a timer that keeps asking the frame which results are
 * enabled. Button clicks, Esc and the title bar all end in done, which gives the frame back before
 * the dialog closes. The button list and the result list run in parallel, so they are filled and
 * cleared together.
 */
#include "Mixplan/PopupFrm.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <set>

namespace Mixplan {

namespace {

constexpr int kPopupClientWidth = 440;
constexpr int kPopupClientHeight = 485;
constexpr int kPopupIdleMs = 100;
constexpr int kPopupCancelResult = 2;

}  // namespace

// Letters are matched by case, so a small "o" names no button. O and L share result 1, so a caller
// can't tell them apart and UpdateActions enables both together.
TPopupFrm::TButtonOfLetter TPopupFrm::ButtonOfLetter(wchar_t letter) {
  switch (letter) {
    case L'O': return {letter, QStringLiteral("&OK"), 1};
    case L'C': return {letter, QStringLiteral("&Cancel"), 2};
    case L'A': return {letter, QStringLiteral("&Abort"), 3};
    case L'R': return {letter, QStringLiteral("&Retry"), 4};
    case L'Y': return {letter, QStringLiteral("&Yes"), 6};
    case L'N': return {letter, QStringLiteral("&No"), 7};
    case L'L': return {letter, QStringLiteral("&Close"), 1};
    default: return {};
  }
}

TPopupFrm::TPopupFrm(QWidget* owner, bool tabbed, const std::wstring& letters, TPopupBaseFrame* frame)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), frame_(frame) {
  setObjectName(QStringLiteral("PopupFrm"));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel2 = new QWidget(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  auto* panel2Layout = new QVBoxLayout(Panel2);
  panel2Layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Panel2, 1);
  // The tab control's client area, with margins.
  auto* tabs = new QFrame(Panel2);
  tabs->setFrameShape(QFrame::StyledPanel);
  TabControl1 = tabs;
  TabControl1->setObjectName(QStringLiteral("TabControl1"));
  auto* tabLayout = new QVBoxLayout(TabControl1);
  tabLayout->setContentsMargins(3, 3, 3, 3);
  panel2Layout->addWidget(TabControl1, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kPanel1Height);
  // Watching the panel's own resize lets eventFilter place the button row again whenever the width
  // changes.
  Panel1->installEventFilter(this);
  layout->addWidget(Panel1);

  int frameWidth = kPopupClientWidth;
  int frameHeight = kPopupClientHeight - kPanel1Height;
  if (frame_) {
    // The parent must be read before addWidget below, which makes the frame a child of this
    // window.
    frameOwner_ = frame_->parentWidget();
    frameWidth = frame_->width();
    frameHeight = frame_->height();
    if (tabbed) {
      tabLayout->addWidget(frame_, 1);
    } else {
      TabControl1->hide();
      panel2Layout->addWidget(frame_, 1);
    }
    frame_->show();
  } else if (!tabbed) {
    TabControl1->hide();
  }
  const QMargins margins = layout->contentsMargins();
  // An untabbed window without a frame comes to 2 * 1 + 0 + 0 + 440 = 442 wide and 41 + 444 = 485
  // high.
  int width = 2 * kBorderWidth + margins.left() + margins.right() + frameWidth;
  int height = kPanel1Height + frameHeight;
  if (tabbed) {
    width += tabLayout->contentsMargins().left() + tabLayout->contentsMargins().right() + 2 * tabs->frameWidth();
    height += tabLayout->contentsMargins().top() + tabLayout->contentsMargins().bottom() + 2 * tabs->frameWidth();
  }
  resize(width, height);
  if (owner) {
    const QRect around = owner->window()->geometry();
    move(around.center() - QPoint(width / 2, height / 2));
  }
  MakeButtons(letters);
  ReadPopupCaption();
  UpdateActions();
  idle_ = new QTimer(this);
  idle_->setInterval(kPopupIdleMs);
  connect(idle_, &QTimer::timeout, this, [this] { UpdateActions(); });
  idle_->start();
}

TPopupFrm::~TPopupFrm() { TakeFrameOff(); }

void TPopupFrm::MakeButtons(const std::wstring& letters) {
  bool nextDefault = false;
  for (wchar_t letter : letters) {
    if (letter == L'!') {
      nextDefault = true;
      continue;
    }
    const TButtonOfLetter made = ButtonOfLetter(letter);
    // An unknown letter also uses up a pending "!": in "!XO" the X clears the mark and OK is not
    // the default.
    if (!made.letter) {
      nextDefault = false;
      continue;
    }
    auto* button = new QPushButton(made.caption, Panel1);
    button->setObjectName(QStringLiteral("Button%1").arg(QChar(static_cast<char16_t>(letter))));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then press one that no
    // "!" had marked.
    button->setAutoDefault(false);
    if (nextDefault) {
      // A Close marked default is the Esc button, not the default.
      if (letter == L'L') cancelButton_ = button;
      else button->setDefault(true);
    }
    nextDefault = false;
    const int result = made.result;
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    buttons_.push_back(button);
    results_.push_back(result);
    button->show();
  }
  PlaceButtons();
}

void TPopupFrm::PlaceButtons() {
  // Right-aligned: the first button at the row's width less 90 a button, each next 90 further.
  const int count = static_cast<int>(buttons_.size());
  const int top = Panel1->contentsRect().height() / 2 - 12;
  // With a width of 442 and two buttons, the row starts at 442 - 180 = 262 and 352, which leaves
  // 10 free at the right edge.
  int left = Panel1->contentsRect().width() - count * kButtonStep;
  for (QPushButton* button : buttons_) {
    button->setGeometry(left, top, kButtonWidth, kButtonHeight);
    left += kButtonStep;
  }
}

bool TPopupFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel1 && event->type() == QEvent::Resize) PlaceButtons();
  return QDialog::eventFilter(watched, event);
}

void TPopupFrm::UpdateActions() {
  std::set<int> enabled;
  // Without a frame the set stays empty and every button is disabled; Esc and the title bar still
  // close the window.
  if (frame_) frame_->GetEnabledResults(enabled);
  for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(enabled.count(results_[i]) != 0);
}

void TPopupFrm::ReadPopupCaption() {
  if (frame_) setWindowTitle(QString::fromStdWString(frame_->GetPopupCaption()));
}

void TPopupFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    // After "!L", Esc gives the Close result 1; with that button absent or disabled it gives 2.
    if (cancelButton_ && cancelButton_->isEnabled()) cancelButton_->click();
    else done(kPopupCancelResult);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Stops the timer and detaches the frame first, so no idle update reaches the frame while the
// window closes. The buttons are deleted later, not at once, because this often runs inside the
// click signal of one of them.
void TPopupFrm::done(int result) {
  if (idle_) idle_->stop();
  TakeFrameOff();
  // The buttons go with the window's closing.
  for (QPushButton* button : buttons_) button->deleteLater();
  buttons_.clear();
  results_.clear();
  cancelButton_ = nullptr;
  QDialog::done(result);
}

void TPopupFrm::reject() { done(kPopupCancelResult); }

// The frame has to leave before the window is destroyed, since Qt deletes a widget's children with
// it. Clearing the pointer makes a second call, from the destructor after done, do nothing.
void TPopupFrm::TakeFrameOff() {
  if (!frame_) return;
  frame_->hide();
  // Back under the parent it had, so that it is never left without an owner.
  frame_->setParent(frameOwner_ && frameOwner_ != this ? frameOwner_.data() : nullptr);
  frame_ = nullptr;
}

// ---- TPopupBaseFrame::ShowPopup

int TPopupBaseFrame::ShowPopup(const std::wstring& letters, bool tabbed) {
  // The owner may be deleted while the modal loop runs; the guarded pointer then turns null.
  QPointer<QWidget> owner = parentWidget();
  const bool wasHidden = isHidden();
  int result = 0;
  {
    TPopupFrm popup(owner ? owner->window() : nullptr, tabbed, letters, this);
    result = popup.exec();
  }
  // Off the window, the frame goes back to its owner as it was.
  if (owner && parentWidget() != owner) setParent(owner);
  // A frame with no owner stays hidden, as it would otherwise appear as a window of its own.
  setVisible(!wasHidden && owner);
  return result;
}

}  // namespace Mixplan
