#include "QRBUtilGui/QRBMsgForm.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "Platform/Clock.h"
#include "Platform/DebugSink.h"
#include "Platform/Dispatcher.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"

namespace Qrbinfo_ns {

namespace {

constexpr int kDesignClientWidth = 477;
constexpr int kDesignClientHeight = 161;
constexpr int kImageSize = 41;
constexpr int kPanelHeight = 57;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 23;
constexpr int kButtonPitch = 70;
constexpr const char* kModalResult = "modalResult";

QString ToQ(const std::wstring& text) { return QString::fromStdWString(text); }

bool IsAnswerLetter(wchar_t letter) {
  return std::wstring_view(L"ORCNYA").find(letter) != std::wstring_view::npos;
}

struct LetterInfo {
  const char* caption;
  int result;
};

LetterInfo InfoOfLetter(wchar_t letter) {
  switch (letter) {
    case L'O': return {"&OK", kAnswerOk};
    case L'C': return {"&Cancel", kAnswerCancel};
    case L'A': return {"&Abort", kAnswerAbort};
    case L'R': return {"&Retry", kAnswerRetry};
    case L'Y': return {"&Yes", kAnswerYes};
    case L'N': return {"&No", kAnswerNo};
    default: return {"", kAnswerNone};
  }
}

QRect ScreenGeometry() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

// The progress monitor hides itself while a box is up, also when the show fails.
struct MonitorSuspension {
  MonitorSuspension() { OPM_Suspend(); }
  ~MonitorSuspension() { OPM_Resume(); }
  MonitorSuspension(const MonitorSuspension&) = delete;
  MonitorSuspension& operator=(const MonitorSuspension&) = delete;
};

}  // namespace

TQRBMsgForm::TQRBMsgForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("QRBMsgForm"));
  setWindowTitle(QStringLiteral("QRBMsgForm"));
  resize(kDesignClientWidth, kDesignClientHeight);

  image_ = new QLabel(this);
  image_->setObjectName(QStringLiteral("Image"));
  image_->setGeometry(10, 10, kImageSize, kImageSize);
  image_->setAlignment(Qt::AlignCenter);

  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("Label"));
  label_->setTextFormat(Qt::PlainText);
  label_->move(85, 23);

  idLabel_ = new QLabel(this);
  idLabel_->setObjectName(QStringLiteral("IDLabel"));
  idLabel_->setTextFormat(Qt::PlainText);
  idLabel_->setCursor(Qt::PointingHandCursor);
  QFont idFont = idLabel_->font();
  idFont.setUnderline(true);
  idLabel_->setFont(idFont);
  QPalette idPalette = idLabel_->palette();
  idPalette.setColor(QPalette::WindowText, idPalette.color(QPalette::Link));
  idLabel_->setPalette(idPalette);
  idLabel_->hide();

  edit1_ = new QLineEdit(this);
  edit1_->setObjectName(QStringLiteral("Edit1"));
  edit1_->setReadOnly(true);
  edit1_->setFrame(false);
  edit1_->hide();

  panel1_ = new QWidget(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));

  label1_ = new QLabel(panel1_);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  label1_->setText(QStringLiteral("Please, notice the message above!"));
  label1_->hide();
  label1_->setEnabled(false);

  timer_ = new QTimer(this);
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });

  const QScreen* screen = QGuiApplication::primaryScreen();
  scale_ = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
}

TQRBMsgForm::~TQRBMsgForm() = default;

std::uint32_t TQRBMsgForm::TickCount() const { return Platform::TickCountMs(); }

int TQRBMsgForm::CountButtons(const std::wstring& letters) {
  return static_cast<int>(std::count_if(letters.begin(), letters.end(), IsAnswerLetter));
}

void TQRBMsgForm::SetKind(int kind) {
  QStyle::StandardPixmap icon;
  QString caption;
  switch (kind) {
    case 1:
      caption = QStringLiteral("Warning");
      icon = QStyle::SP_MessageBoxWarning;
      break;
    case 3:
      caption = QStringLiteral("Confirmation");
      icon = QStyle::SP_MessageBoxQuestion;
      break;
    case 4:
      caption = QStringLiteral("Information");
      icon = QStyle::SP_MessageBoxInformation;
      break;
    case 5:
      caption = QStringLiteral("Error");
      icon = QStyle::SP_MessageBoxCritical;
      break;
    default: return;
  }
  setWindowTitle(caption);
  image_->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(QSize(32, 32)));
}

std::wstring TQRBMsgForm::WrapText(std::wstring text, int& width) const {
  const QFontMetrics metrics = label_->fontMetrics();
  auto measure = [&](std::size_t from, std::size_t to) {
    return metrics.horizontalAdvance(ToQ(text.substr(from, to - from)));
  };
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::wstring::npos;
  int widest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n') {
      widest = std::max(widest, measure(lineStart, i));
      lineStart = i + 1;
      lastSpace = std::wstring::npos;
    } else if (text[i] == L' ') {
      if (measure(lineStart, i) > width && lastSpace != std::wstring::npos) {
        text[lastSpace] = L'\n';
        lineStart = lastSpace + 1;
      }
      // Remembered in both cases: the new line may break here as well.
      lastSpace = i;
      widest = std::max(widest, measure(lineStart, i));
    }
  }
  // The last word is checked as well, so that the last line keeps to the width too.
  if (measure(lineStart, text.size()) > width && lastSpace != std::wstring::npos &&
      lastSpace >= lineStart) {
    text[lastSpace] = L'\n';
    lineStart = lastSpace + 1;
  }
  widest = std::max(widest, measure(lineStart, text.size()));
  width = widest;
  return text;
}

int TQRBMsgForm::Execute(int kind, const std::wstring& text, std::uint32_t code,
                         const std::wstring& lettersIn) {
  DestroyButtons();
  result_ = 0;
  text_ = text;

  const QFontMetrics metrics = label_->fontMetrics();
  const int textWidth = metrics.horizontalAdvance(ToQ(text));
  const QRect screen = ScreenGeometry();
  const int halfScreen = screen.width() / 2;
  int wrapWidth = halfScreen - 68;

  std::wstring letters = lettersIn.empty() ? std::wstring(L"O") : lettersIn;
  image_->move(34 - image_->width() / 2, image_->y());
  SetKind(kind);

  // Sized by hand, as the layout rules below work from the label's size.
  auto textSize = [&](const QString& shown) {
    return metrics
        .boundingRect(QRect(0, 0, INT_MAX / 4, INT_MAX / 4), Qt::AlignLeft | Qt::AlignTop, shown)
        .size();
  };
  if (textWidth > halfScreen) {
    const QString wrapped = ToQ(WrapText(text, wrapWidth));
    label_->setText(wrapped);
    const QSize size = textSize(wrapped);
    label_->resize(std::max(wrapWidth, size.width()), size.height());
  } else {
    label_->setText(ToQ(text));
    label_->resize(textSize(label_->text()));
  }
  label_->move(68, static_cast<int>(0 + 10 * scale_));
  label_->repaint();

  image_->setToolTip(QString::asprintf("%08X", code));

  const std::size_t more = letters.find(L'M');
  const bool showMore = more != std::wstring::npos;
  if (showMore) letters.erase(more, 1);
  idLabel_->setVisible(showMore);

  int width = CountButtons(letters) * kButtonPitch + 65;
  if (width < label_->x() + label_->width() + 10 * scale_)
    width = static_cast<int>(label_->x() + label_->width() + 10 * scale_);

  // The countdown line would be cut off in a narrow box: the box grows to hold its longest form.
  if (letters.find(L'T') != std::wstring::npos) {
    const int countdownWidth = label1_->fontMetrics().horizontalAdvance(
        QStringLiteral("Please, notice the message above! (Continue in 10 s)"));
    width = std::max(width, static_cast<int>(countdownWidth + 20 * scale_));
  }

  idLabel_->setText(QStringLiteral("\nClick here to learn more about this message"));
  idLabel_->setProperty("Tag", QVariant::fromValue(code));
  idLabel_->adjustSize();

  int clientHeight;
  if (showMore) {
    const int h = std::max(image_->height(), label_->height() + idLabel_->height());
    clientHeight = static_cast<int>(h + 80 * scale_);
    idLabel_->move(label_->x(), label_->y() + label_->height());
    if (idLabel_->x() + idLabel_->width() + 10 * scale_ > width)
      width = static_cast<int>(idLabel_->x() + idLabel_->width() + 10 * scale_);
  } else {
    clientHeight = static_cast<int>(std::max(image_->height(), label_->height()) + 80 * scale_);
  }
  setFixedSize(width, clientHeight);
  panel1_->setGeometry(0, clientHeight - kPanelHeight, width, kPanelHeight);
  label1_->setGeometry(0, 0, width, label1_->sizeHint().height());

  CreateButtons(letters);

  move(screen.x() + screen.width() / 2 - this->width() / 2,
       screen.y() + screen.height() / 2 - height() / 2);

  {
    MonitorSuspension suspension;
    raise();
    result_ = ShowModal();
  }
  InfoFormatter().PrintMessage(0x20004, L"Displayed message: \"%s\" Result: %d", text.c_str(),
                               result_);

  const int result = result_;
  DestroyButtons();
  return result;
}

int TQRBMsgForm::ShowModal() {
  raise();
  return exec();
}

void TQRBMsgForm::CreateButtons(std::wstring letters) {
  const int n = CountButtons(letters);
  const std::size_t countdownAt = letters.find(L'T');
  const bool countdown = countdownAt != std::wstring::npos;
  if (countdown) {
    int seconds = 0;
    if (countdownAt + 1 < letters.size() && letters[countdownAt + 1] >= L'0' &&
        letters[countdownAt + 1] <= L'9')
      seconds = letters[countdownAt + 1] - L'0';
    deadline_ = TickCount() + static_cast<std::uint32_t>(seconds) * 1000u;
    letters.erase(countdownAt, 2);
    OnTimer();
  }

  const int buttonTop = static_cast<int>(label1_->height() + 10 * scale_);
  for (int i = 0; !letters.empty(); ++i) {
    auto* button = new QPushButton(panel1_);
    button->setAutoDefault(false);
    button->setGeometry(width() / 2 - (n * kButtonPitch - 5) / 2 + i * kButtonPitch, buttonTop,
                        kButtonWidth, kButtonHeight);
    button->setEnabled(!countdown);
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonClick(button); });
    if (letters.front() == L'!') {
      letters.erase(0, 1);
      defaultButton_ = button;
      button->setDefault(true);
    }
    LetterInfo info{"", kAnswerNone};
    if (!letters.empty()) {
      info = InfoOfLetter(letters.front());
      letters.erase(0, 1);
    }
    button->setText(QString::fromLatin1(info.caption));
    button->setObjectName(info.caption[0]
                              ? QString::fromLatin1(info.caption + 1) + QStringLiteral("Button")
                              : QStringLiteral("Button%1").arg(i));
    button->setProperty(kModalResult, info.result);
    button->show();
    buttons_.push_back(button);
  }
}

void TQRBMsgForm::DestroyButtons() {
  for (QPushButton* button : buttons_) delete button;
  buttons_.clear();
  defaultButton_ = nullptr;
  timer_->stop();
}

void TQRBMsgForm::ButtonClick(QPushButton* button) {
  result_ = button->property(kModalResult).toInt();
  done(result_);
}

void TQRBMsgForm::OnTimer() {
  const std::int32_t r = static_cast<std::int32_t>(deadline_ - TickCount()) / 1000;
  if (r < -1) {
    SetControlsEnabled(panel1_, true);
    label1_->hide();
    timer_->stop();
  } else {
    if (!timer_->isActive()) timer_->start();
    SetControlsEnabled(panel1_, false);
    label1_->setText(
        QStringLiteral("Please, notice the message above! (Continue in %1 s)").arg(r + 1));
    label1_->show();
  }
}

void TQRBMsgForm::SetControlsEnabled(QWidget* control, bool enabled) {
  for (QObject* child : control->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) {
      widget->setEnabled(enabled);
      SetControlsEnabled(widget, enabled);
    }
  }
}

void TQRBMsgForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    result_ = kAnswerCancel;
    done(result_);
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // A default button still held back by the countdown does not answer.
    if (defaultButton_ && defaultButton_->isEnabled()) ButtonClick(defaultButton_);
    return;
  }
  if (event->matches(QKeySequence::Copy)) {
    edit1_->setText(ToQ(text_));
    edit1_->selectAll();
    edit1_->copy();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TQRBMsgForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (defaultButton_ && defaultButton_->isEnabled()) defaultButton_->setFocus();
  raise();
}

void TQRBMsgForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
      (result_ == 0 || isVisible()))
    raise();
}

void TQRBMsgFormSynch::DisplaySynch() {
  try {
    TQRBMsgForm form;
    result = form.Execute(kind, text, code, letters);
  } catch (...) {
    result = 0;
    Platform::DebugOutput(L"TQRBMsgFormSynch::DisplaySynch - FAILED to show TQRBMsgForm!");
  }
}

MessageFormPresenter::MessageFormPresenter() : previous_(SetMessageBoxPresenter(this)) {}

MessageFormPresenter::~MessageFormPresenter() { SetMessageBoxPresenter(previous_); }

int MessageFormPresenter::ShowMessageBox(const MessageBoxRequest& request) {
  TQRBMsgFormSynch synch;
  synch.kind = request.kind;
  synch.text = request.text;
  synch.letters = request.letters;
  synch.code = request.code;
  Platform::Dispatcher& dispatcher = Platform::Dispatcher::Instance();
  if (dispatcher.IsMainThread()) synch.DisplaySynch();
  else dispatcher.Send([&synch] { synch.DisplaySynch(); });
  return synch.result;
}

}  // namespace Qrbinfo_ns
