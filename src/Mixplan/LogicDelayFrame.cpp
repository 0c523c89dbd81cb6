/*
 * Shows the first selected logic delay in fields beside the list and writes edits back through the
 * list's controller. Arrange moves the base frame's page into the left half and builds the fields;
 * the controller's selection and GUI-update callbacks then call ShowDelay, which reads the
 * properties into them. In the other direction the source link and the check box set their
 * property directly, while the two time fields go through eventFilter and Commit, which checks the
 * text first. The flag showing_ is set while the fields are filled, so that filling them does not
 * count as an edit. The bits in errors_ record which time field was last rejected.
 */
#include "Mixplan/LogicDelayFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <cstdio>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LogicFctsFrame.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Logic/LogicDelay.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlLogicLists.h"

namespace Mixplan {

namespace {

constexpr int kLogicDelayLabelLength = 16;
// The characters a time field takes.
const QString& LogicDelayAllowed() {
  // The comma is left out because eventFilter turns it into a point before this set is consulted.
  static const QString allowed = QStringLiteral("0123456789. s");
  return allowed;
}

// Serves both a single keystroke and a whole field. Empty text passes; "1.5 s" passes, while "-1"
// and "1.5x" do not, so a minus sign is refused here before any range check.
bool LogicDelayAllAllowed(const QString& text) {
  for (QChar c : text)
    if (!LogicDelayAllowed().contains(c)) return false;
  return true;
}

// Null at any step gives null: nothing selected, a row that is no logic delay, or a delay without
// its object. The callers read null as "no delay to edit".
Bo_ns::IQRBPropertyManager* LogicDelayPropertiesOf(Bo_ns::IQRBEditObject* element) {
  auto* delay = element ? dynamic_cast<Mpd_ns::ILogicDelay*>(element) : nullptr;
  Mpd_ns::IMPObject* object = delay ? delay->AsMPO() : nullptr;
  return object ? object->AsPM() : nullptr;
}

// "%#.1f to %#.1f" of the property's registered range in seconds.
QString LogicDelayRangeText(Bo_ns::IQRBPropertyManager* properties, const wchar_t* name) {
  // The registered limits are in tenths of a second, so a range of 1 to 10000 becomes "0.1 to
  // 1000.0". An unknown property, or one without a type, gives an empty text.
  Bo_ns::IQRBProperty* property = properties ? properties->GetProperty(name, false) : nullptr;
  Bo_ns::ttyp* type = property ? property->GetType() : nullptr;
  if (!type) return QString();
  char text[64];
  std::snprintf(text, sizeof text, "%#.1f to %#.1f", type->GetMinimum() * 0.1, type->GetMaximum() * 0.1);
  return QString::fromLatin1(text);
}

QLabel* LogicDelayErrorImage(QWidget* parent, const char* name) {
  auto* image = new QLabel(parent);
  image->setObjectName(QString::fromLatin1(name));
  image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  // Stays hidden until ShowErrors finds the field's bit set.
  image->setVisible(false);
  return image;
}

}  // namespace

TLogicDelayFrm::TLogicDelayFrm(QWidget* owner) : TListPagesFrm(owner, L"TLogicDelayFrm") {
  setObjectName(QStringLiteral("LogicDelayFrm"));
  TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeLogicDelay);
  delays_ = page ? dynamic_cast<Qrbobjedit::TEditControllerLogicDelay*>(page->controller) : nullptr;
  if (!delays_) return;
  // Must come before the handlers below, which use the link and the check box it creates.
  Arrange();
  delays_->FOnMultiSelect = [this](const Bo_ns::TObjectsList&) { ShowDelay(); };
  // The handler already set on the controller is kept and runs before the fields are refreshed.
  auto previous = std::move(delays_->OnBeforeGUIUpdate);
  delays_->OnBeforeGUIUpdate = [this, previous](Qrbobjedit::TQRBEditControllerBase* controller) {
    if (previous) previous(controller);
    ShowDelay();
  };
  source_->OnIDChange = [this](QRBLogicFrame::TQRBLogicLink* link) {
    // ShowDelay also sets the link's ID; without this test that could write the value just read
    // back into the delay.
    if (showing_ || !delays_) return;
    if (auto* id = dynamic_cast<Mpd_ns::TLogicID*>(link->GetAssignedID()))
      delays_->SetProperty(static_cast<const Mpd_ns::TLogicID*>(id), L"Source", this, L"");
  };
  // clicked comes from the user and not from setChecked, so the refresh in ShowDelay does not
  // reach this handler through the check mark.
  connect(follow_, &QCheckBox::clicked, this, [this](bool checked) {
    if (!showing_ && delays_) delays_->SetProperty(checked, L"AndWithSource", this, L"");
  });
  ShowDelay();
}

TLogicDelayFrm::~TLogicDelayFrm() {
  // The controller belongs to the base's page and the link is a child widget, so both outlive this
  // body. Their callbacks capture the frame and are cut here, before its own part is gone.
  if (delays_) {
    delays_->FOnMultiSelect = nullptr;
    delays_->OnBeforeGUIUpdate = nullptr;
  }
  if (source_) source_->OnIDChange = nullptr;
}

void TLogicDelayFrm::Arrange() {
  // Dereferenced without a test: the constructor calls this only after it has found the page and
  // its controller.
  TPage& page = *PageOfKind(Qrbobjedit::kCtrlTypeLogicDelay);
  auto* box = dynamic_cast<QVBoxLayout*>(layout());
  if (!box || box->indexOf(page.widget) < 0) return;

  auto* listGroup = new QGroupBox(QStringLiteral("Logic Delays"), this);
  listGroup->setObjectName(QStringLiteral("GroupBoxLD"));
  auto* listLayout = new QVBoxLayout(listGroup);
  listLayout->setContentsMargins(4, 4, 4, 4);
  auto* sides = new QSplitter(Qt::Horizontal, this);
  sides->setObjectName(QStringLiteral("LogicDelaySides"));
  // The splitter has to take the page's place first. Adding the page to listLayout removes it from
  // the old layout, and replaceWidget would then find nothing to replace. The returned layout item
  // belongs to the caller and is deleted; the page's widget lives on.
  delete box->replaceWidget(page.widget, sides);
  listLayout->addWidget(page.widget);
  page.tree->setObjectName(QStringLiteral("Delays"));
  LogicFctReadableRows(page);

  detail_ = new QGroupBox(QStringLiteral("Edit Logic Delay"), this);
  detail_->setObjectName(QStringLiteral("GroupBoxLDDetail"));
  auto* grid = new QGridLayout(detail_);
  // The page's own name field moves into the grid, so its caption on the page is hidden and a new
  // one stands beside it.
  label_ = page.label;
  label_->setMaxLength(kLogicDelayLabelLength);
  label_->setPlaceholderText(QString());
  if (auto* caption = page.widget->findChild<QLabel*>(QStringLiteral("LabelCaptionLogicDelays"))) caption->hide();
  grid->addWidget(new QLabel(QStringLiteral("Label:"), detail_), 0, 0);
  grid->addWidget(label_, 0, 1, 1, 3);

  grid->addWidget(new QLabel(QStringLiteral("Source:"), detail_), 1, 0);
  source_ = new QRBLogicFrame::TQRBLogicLink(detail_);
  source_->setObjectName(QStringLiteral("DelaySource"));
  source_->setText(QStringLiteral("(not assigned)"));
  grid->addWidget(source_, 1, 1, 1, 2);
  sourceSelect_ = new QPushButton(QStringLiteral("Select ..."), detail_);
  sourceSelect_->setObjectName(QStringLiteral("SourceSelect"));
  // The controller's source action, under the button's own caption.
  if (QAction* pick = page.binder ? page.binder->ActionOf(100) : nullptr) {
    // A local copy lets the lambda hold the button's pointer instead of the frame. The button
    // mirrors the action's enabled state, once now and again at each change, and a click triggers
    // the action.
    QPushButton* button = sourceSelect_;
    auto follow = [button, pick] { button->setEnabled(pick->isEnabled()); };
    follow();
    connect(pick, &QAction::changed, button, follow);
    connect(button, &QPushButton::clicked, pick, &QAction::trigger);
  }
  grid->addWidget(sourceSelect_, 1, 3);

  // Each entry holds the addresses of the frame's member pointers, so one loop builds both time
  // rows and fills trigger_, impulse_ and their labels.
  struct {
    const char* caption;
    const char* edit;
    const char* range;
    const char* error;
    QLineEdit** field;
    QLabel** rangeLabel;
    QLabel** errorImage;
  } rows[] = {{"Trigger Delay:", "TriggerEdit", "TriggerRangeLabel", "TriggerErrorImg", &trigger_, &triggerRange_,
               &triggerError_},
              {"Impuls Length:", "ImpulseEdit", "ImpulseLengthLabel", "ImpulseErrorImg", &impulse_, &impulseRange_,
               &impulseError_}};
  int row = 2;
  for (auto& entry : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(entry.caption), detail_), row, 0);
    auto* edit = new QLineEdit(detail_);
    edit->setObjectName(QString::fromLatin1(entry.edit));
    // Routes the field's key presses and loss of focus to eventFilter, which is where the time
    // values are committed.
    edit->installEventFilter(this);
    *entry.field = edit;
    auto* line = new QHBoxLayout;
    line->addWidget(edit);
    line->addWidget(new QLabel(QStringLiteral("sec"), detail_));
    *entry.errorImage = LogicDelayErrorImage(detail_, entry.error);
    line->addWidget(*entry.errorImage);
    grid->addLayout(line, row, 1);
    *entry.rangeLabel = new QLabel(detail_);
    (*entry.rangeLabel)->setObjectName(QString::fromLatin1(entry.range));
    grid->addWidget(*entry.rangeLabel, row, 2, 1, 2);
    ++row;
  }
  description_ = new QWidget(detail_);
  description_->setObjectName(QStringLiteral("ImgDescriptionPanel"));
  auto* descriptionLine = new QHBoxLayout(description_);
  descriptionLine->setContentsMargins(0, 0, 0, 0);
  auto* image = new QLabel(description_);
  image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
  descriptionLine->addWidget(image);
  descriptionLine->addWidget(new QLabel(QStringLiteral("Value is out of range or invalid. It will not be stored."), description_), 1);
  description_->setVisible(false);
  grid->addWidget(description_, row++, 0, 1, 4);
  follow_ = new QCheckBox(QStringLiteral("Reset on falling egde of Source"), detail_);
  follow_->setObjectName(QStringLiteral("FollowFallingFlankBox"));
  grid->addWidget(follow_, row++, 0, 1, 4);
  // The time rows took grid rows 2 and 3, the warning 4 and the check box 5, so row is 6 here: an
  // empty row that takes up the spare height.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(2, 1);

  sides->addWidget(listGroup);
  sides->addWidget(detail_);
  sides->setStretchFactor(0, 1);
  sides->setStretchFactor(1, 1);
}

void TLogicDelayFrm::InitFrame() {
  TListPagesFrm::InitFrame();
  // After the frame's styling, which gives every splitter pane the least height.
  if (TPage* page = PageOfKind(Qrbobjedit::kCtrlTypeLogicDelay)) LogicFctReadableRows(*page);
  // Rejections from an earlier use of the frame are forgotten, so it opens without warnings.
  errors_ = 0;
  ShowErrors();
}

void TLogicDelayFrm::ShowDelay() {
  // Returns when entered again from its own updates; the same flag makes Commit and the source
  // handler ignore changes made here.
  if (!delays_ || showing_) return;
  showing_ = true;
  Bo_ns::IQRBEditObject* first = delays_->GetFirstSelected();
  Bo_ns::IQRBPropertyManager* properties = LogicDelayPropertiesOf(first);
  // Without a delay the range labels keep their last text, while the fields below are emptied.
  if (properties) {
    triggerRange_->setText(LogicDelayRangeText(properties, L"TriggerDelay"));
    impulseRange_->setText(LogicDelayRangeText(properties, L"ImpulseLength"));
  }
  SetControlsEnabled(detail_, properties != nullptr);
  if (properties) {
    source_->SetLogicID(Mpd_ns::GetLogicIDProperty(properties, L"Source"));
  } else {
    source_->SetLogicID(nullptr);
    // Cleared after the ID, so the link ends up blank whatever text a null ID gives it.
    source_->setText(QString());
  }
  // Kept apart from the field's text: on loss of focus eventFilter compares the two and commits
  // only if they differ. They are refreshed even when the field itself is left alone because
  // someone is typing in it.
  triggerShown_ = properties ? QString::fromStdWString(properties->GetPropertyValueText(L"TriggerDelay", 0, L"")) : QString();
  impulseShown_ = properties ? QString::fromStdWString(properties->GetPropertyValueText(L"ImpulseLength", 0, L"")) : QString();
  // A field being typed in keeps its text.
  if (!trigger_->hasFocus() || !properties) trigger_->setText(triggerShown_);
  if (!impulse_->hasFocus() || !properties) impulse_->setText(impulseShown_);
  follow_->setChecked(properties && properties->GetPropertyBool(L"AndWithSource"));
  showing_ = false;
}

bool TLogicDelayFrm::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = watched == trigger_ || watched == impulse_ ? static_cast<QLineEdit*>(watched) : nullptr;
  if (!edit) return TListPagesFrm::eventFilter(watched, event);
  // Leaving a field without a change writes nothing. The event is passed on in either case, since
  // the line edit needs it for its own focus handling.
  if (event->type() == QEvent::FocusOut) {
    if (edit->text() != (edit == trigger_ ? triggerShown_ : impulseShown_)) {
      if (edit == trigger_) TriggerEditChange();
      else ImpulseEditChange();
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  // Return commits even an unchanged text, then moves the focus to the name field, which sends
  // this field through the FocusOut branch above. The key itself is consumed.
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (edit == trigger_) TriggerEditChange();
    else ImpulseEditChange();
    label_->setFocus();
    return true;
  }
  if (key->key() == Qt::Key_Backspace) return false;
  const QString text = key->text();
  // Arrows, Delete and shortcuts carry no printable text and go on to the line edit. Pasted text
  // therefore passes unfiltered here, and Commit checks the whole field again.
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  // A comma is entered as a point, and a second separator is swallowed: typing "1", ",", "5", ","
  // leaves "1.5".
  if (text == QStringLiteral(",") || text == QStringLiteral(".")) {
    if (!edit->text().contains(QLatin1Char('.'))) edit->insert(QStringLiteral("."));
    return true;
  }
  // True consumes the key, so a character outside the set does not reach the field.
  return !LogicDelayAllAllowed(text);
}

// The limits are in tenths of a second: 0 to 1000 s here, 0.1 to 1000 s for the impulse length.
// The bits 1 and 2 are the ones ShowErrors tests.
void TLogicDelayFrm::TriggerEditChange() { Commit(trigger_, L"TriggerDelay", 1, 0.0F, 10000.0F); }

void TLogicDelayFrm::ImpulseEditChange() { Commit(impulse_, L"ImpulseLength", 2, 1.0F, 10000.0F); }

void TLogicDelayFrm::Commit(QLineEdit* edit, const wchar_t* property, std::uint32_t bit, float lowest,
                            float highest) {
  // Takes one time field from text to property. "1.5 s" reads as 1.5, becomes 15 tenths and is
  // stored as 15. A text with no leading number, a character outside the allowed set or a value
  // beyond the limits sets the field's bit and leaves the property as it was; "0.05" as impulse
  // length gives 0.5 tenths, below the lowest 1.
  if (!edit || !delays_ || showing_) return;
  const QString text = edit->text();
  const QByteArray bytes = text.toLatin1();
  float seconds = 0.0F;
  // The leading number, the rest ignored, as "%f" reads it.
  if (std::sscanf(bytes.constData(), "%f", &seconds) != 1) {
    errors_ |= bit;
  } else {
    // Cleared first, so a corrected entry takes its warning away; the next test may set it again.
    errors_ &= ~bit;
    const float tenths = seconds * 10.0F;
    if (!LogicDelayAllAllowed(text) || tenths < lowest || tenths > highest) errors_ |= bit;
    else {
      (edit == trigger_ ? triggerShown_ : impulseShown_) = text;
      // The limit of 10000 fits 16 bits, and the cast drops what is left below a tenth: "1.25"
      // gives 12.5 and stores 12. With no delay selected nothing is written.
      if (LogicDelayPropertiesOf(delays_->GetFirstSelected()))
        delays_->SetProperty(static_cast<std::uint16_t>(tenths), property, this, L"");
    }
  }
  ShowErrors();
}

void TLogicDelayFrm::ShowErrors() {
  // The fields' images follow their own bit, the shared message any bit: errors_ of 2 shows the
  // impulse image and the message. The null tests matter because InitFrame also calls this when
  // the constructor found no controller and built no fields.
  if (triggerError_) triggerError_->setVisible((errors_ & 1) != 0);
  if (impulseError_) impulseError_->setVisible((errors_ & 2) != 0);
  if (description_) description_->setVisible(errors_ != 0);
}

void RegisterLogicDelayFrame() {
  RegisterFrameClass(L"TLogicDelayFrm", [](QWidget* owner) -> TBaseFrame* { return new TLogicDelayFrm(owner); });
}

}  // namespace Mixplan
