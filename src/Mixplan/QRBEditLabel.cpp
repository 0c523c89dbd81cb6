/*
 * Provides two one-line editors for a property's text, one editable and one read-only.
 * DoBeginUpdate builds the controls once, and DoUpdate fills them from the selected object. In the
 * editable one, DoUpdate also loads the string's filter and limits, OnKey checks each keystroke
 * against them, a text change leads to Validate for the colour, and Enter or leaving the field
 * leads to Commit. The flag modified_ tells the user's typing from text set by code, and
 * shownObject_ ties that typing to one object, so both must be right before text is set or
 * written.
 */
#include "Mixplan/QRBEditLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/EditorTextLimits.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Text.h"
#include "QRBData/CharFilter.h"
#include "QRBData/EditObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The eye symbol of the reveal button.
const QString kEye = QString::fromUcs4(U"\U0001F441", 1);
constexpr int kRevealMilliseconds = 8000;
constexpr int kRevealWidth = 20;
// The information box that tells of a shortened text.
constexpr std::uint32_t kTextCutMessage = 0x80020004;

const TQRBClassDocInfo kLabelString[] = {{L"String", L"Property vom typ [String] (@ref StringTypes)", nullptr, 0}};
const TQRBClassDocInfo kLabelOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"Width", L"Definiert die Länge des Textfeldes in Pixeln", nullptr, 0}};
// Describe hands this table on as a pointer and a count, so an entry added or removed here needs
// the count there changed too: data, options, enabled, visible, align and margins make 6.
const TQRBClassDocInfo kLabelChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kLabelString, 1},
    {L"options", L"Unterstüte Options", kLabelOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

const TQRBClassDocInfo kDropItemID[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0}};
const TQRBClassDocInfo kDropChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kDropItemID, 1},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

// ---- TQRBEdit_Label

TQRBEdit_Label::TQRBEdit_Label(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                               TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {
  // The panel is the timer's parent and deletes it. A single shot ends the reveal once and leaves
  // the timer inactive, which DoUpdate reads as "hide the text".
  revealTimer_ = new QTimer(GetPanel());
  revealTimer_->setInterval(kRevealMilliseconds);
  revealTimer_->setSingleShot(true);
  QObject::connect(revealTimer_, &QTimer::timeout, revealTimer_, [this] { OnRevealTimer(); });
}

TQRBEdit_Label::~TQRBEdit_Label() {
  // The field's focus-out must not write while the panel goes.
  if (edit_) edit_->onExit = nullptr;
}

TQRBEditorBase* TQRBEdit_Label::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Label(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Label::Describe() {
  static const TQRBClassDocInfo doc(
      L"LabelEdit", L"Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert werden kann.",
      kLabelChildren, 6);
  return &doc;
}

bool TQRBEdit_Label::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_LabelEdit));
  return true;
}

// The flags are cleared before anything else because ReadDefParams leaves them as they are when it
// gets no list; a setting from an earlier definition would otherwise stay in force.
void TQRBEdit_Label::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  widthGiven_ = false;
  passwordGiven_ = false;
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"Width", &Bo_ns::ttypInt32);
  options->Declare(L"PwdChar", &Bo_ns::ttypString127);
}

// Records which options the definition really assigned, not just which are declared. DoUpdate
// takes the width from the options only if it was given and uses kEdControlWidth otherwise; the
// eye button shows only if a password character was given.
void TQRBEdit_Label::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  widthGiven_ = assigned->ContainsCaption(L"WIDTH");
  passwordGiven_ = assigned->ContainsCaption(L"PWDCHAR");
}

// The focus goes only to an empty field that can be typed in; a field that already holds text does
// not draw it.
void TQRBEdit_Label::FocusControl() {
  if (edit_ && edit_->text().isEmpty() && edit_->isEnabled() && edit_->isVisible()) edit_->setFocus();
}

void TQRBEdit_Label::DoBeginUpdate() {
  if (!edit_) {
    GetLabel();
    edit_ = new TQRBEditField(GetPanel());
    edit_->setObjectName(QStringLiteral("EditorLineEdit"));
    edit_->setGeometry(kEdLeftAfterLabel, kEdControlTop, kEdControlWidth, kEdControlHeight);
    edit_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
    // Entering the field starts a fresh edit: leaving it again without typing finds modified_
    // false and writes nothing.
    edit_->onEnter = [this] {
      modified_ = false;
      SetControlColor(edit_, kEdColorWindow);
    };
    edit_->onExit = [this] {
      if (modified_) Commit();
    };
    // This signal also comes when code sets the text, so the flag keeps loaded text from being
    // coloured as typed.
    QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] {
      if (modified_) Validate();
    });
    edit_->show();
  }
  if (!reveal_) {
    reveal_ = new QPushButton(kEye, GetPanel());
    reveal_->setObjectName(QStringLiteral("EditorRevealButton"));
    // Without this the click would take the focus from the field, and its exit handler would write
    // a half-typed password.
    reveal_->setFocusPolicy(Qt::NoFocus);
    reveal_->setGeometry(edit_->x() + edit_->width(), edit_->y(), kRevealWidth, edit_->height());
    QObject::connect(reveal_, &QPushButton::clicked, reveal_, [this] { OnRevealClick(); });
    reveal_->setVisible(passwordGiven_);
  }
}

// The timer's state is the reveal state: a click while it runs hides the text early, a click while
// it is stopped shows it. The timer must change before DoUpdate, which picks the echo mode from
// it.
void TQRBEdit_Label::OnRevealClick() {
  if (revealTimer_->isActive()) revealTimer_->stop();
  else revealTimer_->start();
  DoUpdate();
}

void TQRBEdit_Label::OnRevealTimer() {
  revealTimer_->stop();
  DoUpdate();
}

// The values that mean "no limit": OnKey lets any character through without a filter and any
// length at -1, and a string without VS_UTF8 also gets a byte limit of 0.
void TQRBEdit_Label::ResetLimits() {
  filter_ = nullptr;
  byteLimit_ = 0;
  maxLength_ = -1;
}

void TQRBEdit_Label::DoUpdate() {
  if (!edit_ || !dataSource_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  const std::int32_t width =
      widthGiven_ && controlOptions_ ? controlOptions_->GetPropertyInt32(L"WIDTH") : kEdControlWidth;
  edit_->resize(width, edit_->height());
  if (reveal_) {
    reveal_->setVisible(passwordGiven_);
    reveal_->move(edit_->x() + edit_->width(), edit_->y());
  }
  if (passwordGiven_)
    edit_->setEchoMode(revealTimer_->isActive() ? QLineEdit::Normal : QLineEdit::Password);
  // A text typed for another object is not written to this one.
  if (manager != shownObject_) {
    shownObject_ = manager;
    modified_ = false;
    SetControlColor(edit_, kEdColorWindow);
  }
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
  if (!property) return;
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  // Setting the text below would emit textChanged and, with modified_ still set, colour the loaded
  // text as typed.
  const bool wasBlocked = edit_->blockSignals(true);
  // Restores the earlier blocking state on each way out of the method, including the early returns
  // below; it puts back what was there instead of plainly unblocking, so an outer block survives.
  struct Unblock {
    QLineEdit* edit;
    bool was;
    ~Unblock() { edit->blockSignals(was); }
  } unblock{edit_, wasBlocked};
  // A value that is not a user-defined object carries no filter or lengths, so limits left from
  // another object are dropped before its plain text is shown.
  if (value.GetType() != Bo_ns::VT_USERDEFINED) {
    ResetLimits();
    edit_->setText(QString::fromStdWString(manager->GetPropertyText(propertyName_.c_str(), nullptr, L"")));
    return;
  }
  auto* string = dynamic_cast<Bo_ns::TBVarString2*>(value.GetObject());
  if (!string) return;
  filter_ = string->GetCharFilter();
  maxLength_ = string->GetMaxLength();
  byteLimit_ = (string->GetOptions() & Bo_ns::VS_UTF8) ? string->GetMaxByteLength(false) : 0;
  std::wstring text = dataSource_->GetSelectionPropertyText(propertyName_, true);
  // An object label with no text of its own shows the name of the first selected element instead
  // of an empty field.
  if (text.empty() && string->IsObjectLabel())
    if (Bo_ns::IQRBEditObject* element = dataSource_->GetFirstSelected()) text = element->GetName();
  edit_->setText(QString::fromStdWString(text));
}

void TQRBEdit_Label::DoUpdateEmpty() {
  if (!edit_) return;
  const bool wasBlocked = edit_->blockSignals(true);
  edit_->clear();
  edit_->blockSignals(wasBlocked);
}

// Runs before the key has taken effect, so Validate still sees the old text here; the text change
// that follows validates the new one.
void TQRBEdit_Label::MarkModified() {
  modified_ = true;
  Validate();
}

// Returns true when the key is dealt with or refused, and false when the field is to handle it
// itself. Each path that may change the text sets modified_ first, since the text change and the
// later write both depend on it.
bool TQRBEdit_Label::OnKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (modified_) Commit();
    return true;
  }
  if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Delete) {
    MarkModified();
    return false;
  }
  if (event->matches(QKeySequence::Paste)) {
    // If the text already in the field would not pass as typed input, it is cleared first, so the
    // pasted text replaces it instead of being inserted into it.
    if (filter_ && !filter_->IsValidText(edit_->text().toStdWString().c_str(), Bo_ns::CF_PURPOSE_TYPING)) edit_->clear();
    modified_ = true;
    edit_->paste();
    // What the clipboard brought in goes through the filter as a set value would.
    if (filter_) {
      std::wstring text = edit_->text().toStdWString();
      if (filter_->ReplaceInvalid(text, L'_')) {
        const int cursor = edit_->cursorPosition();
        // Setting the text moves the cursor to the end, so its position is saved before and put
        // back after.
        edit_->setText(QString::fromStdWString(text));
        edit_->setCursorPosition(cursor);
      }
    }
    Validate();
    return true;
  }
  if (event->matches(QKeySequence::Cut)) {
    MarkModified();
    return false;
  }
  if (event->matches(QKeySequence::Copy)) return false;
  const QString typed = event->text();
  // Keys without a printable character (arrows, Home, Ctrl combinations) are the field's own.
  if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
  const std::wstring characters = typed.toStdWString();
  const auto length = static_cast<std::int32_t>(edit_->text().toStdWString().size());
  const auto selected = static_cast<std::int32_t>(edit_->selectedText().toStdWString().size());
  // Selected characters count as free room because typing replaces them. With a maximum of 10 and
  // 10 characters in the field, a key is refused when nothing is selected (10 < 10 fails) but
  // passes when 3 are selected (7 < 10).
  bool passes = maxLength_ < 0 || length - selected < maxLength_;
  for (wchar_t character : characters)
    if (passes && filter_ && !filter_->IsValidChar(character, Bo_ns::CF_PURPOSE_TYPING)) passes = false;
  if (!passes) return true;
  // No Validate here: the character is not in the field yet, and its text change brings the check.
  modified_ = true;
  return false;
}

// A trial conversion for the colour only: the converted value is thrown away and nothing is
// written. A property without a presentation takes any text.
void TQRBEdit_Label::Validate() {
  if (!edit_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyName_.c_str(), false) : nullptr;
  if (!property) return;
  Bo_ns::tpres* presentation = property->GetDescription().GetPresentation();
  Bo_ns::TQRBPropertyData converted;
  const bool taken = !presentation ||
                     presentation->ConvertInput(manager, Bo_ns::TQRBPropertyData(edit_->text().toStdWString()), converted);
  SetControlColor(edit_, taken ? kEdColorTyped : kEdColorRefused);
}

void TQRBEdit_Label::Commit() {
  if (!edit_ || !dataSource_ || dataSource_->IsGUILocked() || dataSource_->IsActionRunning(58)) return;
  // The text belongs to the object it was typed for.
  if (SelectedManager(dataSource_) != shownObject_) {
    // Typing meant for another object is given up, not kept: with the flag cleared, a later
    // focus-out does not try to write it again.
    modified_ = false;
    SetControlColor(edit_, kEdColorWindow);
    return;
  }
  SetControlColor(edit_, kEdColorWindow);
  // Cleared before the write and the message box, since either may move the focus, and the exit
  // handler would then commit a second time.
  modified_ = false;
  std::wstring text = edit_->text().toStdWString();
  // Replacement comes before the cut, so the limits are measured on the text that is really
  // written.
  if (filter_) filter_->ReplaceInvalid(text, L'_');
  bool cut = CutToLimits(text, maxLength_, byteLimit_);
  dataSource_->SetProperty<std::wstring>(text, propertyName_.c_str(), nullptr, L"");
  // The data layer counts a string's length in UTF-16 units, where a character beyond 16 bits
  // takes two: what it kept shorter is shown, and announced as any cut.
  if (shownObject_) {
    const std::wstring stored = shownObject_->GetPropertyText(propertyName_.c_str(), nullptr, L"");
    // Only a shorter beginning of the written text counts as a cut: "abcd" stored for "abcdef"
    // does, while "abX" is a value changed in another way and is left without a message.
    if (stored != text && text.compare(0, stored.size(), stored) == 0) {
      cut = true;
      edit_->setText(QString::fromStdWString(stored));
      SetControlColor(edit_, kEdColorWindow);
    }
  }
  if (cut)
    Qrbinfo_ns::InfoFormatter().ShowMessageBox(kTextCutMessage, L"Text was cut due to data layer specifications", L"O");
}

// The eye button stands right of the field, so it sets the width when in use. The test is
// isHidden, not isVisible, because isVisible is also false while a parent is not shown yet.
void TQRBEdit_Label::ApplyDefaultSize() {
  FitSizeToControl(reveal_ && !reveal_->isHidden() ? static_cast<QWidget*>(reveal_) : edit_, 0, 0);
}

// ---- TQRBEdit_LabelDrop

TQRBEdit_LabelDrop::TQRBEdit_LabelDrop(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                       TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_LabelDrop::~TQRBEdit_LabelDrop() = default;

TQRBEditorBase* TQRBEdit_LabelDrop::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_LabelDrop(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_LabelDrop::Describe() {
  static const TQRBClassDocInfo doc(
      L"LabelDrop", L"Dieses Control entspricht einem Label control, welches jedoch zusätzlich Drag&Drop unterstützt.",
      kDropChildren, 6);
  return &doc;
}

bool TQRBEdit_LabelDrop::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_LabelDrop));
  return true;
}

void TQRBEdit_LabelDrop::DoBeginUpdate() {
  if (dropLabel_) return;
  // The caption stands before the text only when the definition gives one.
  if (!labelText_.empty()) {
    GetLabel();
    DoUpdateEdLabel();
  }
  dropLabel_ = new QLabel(GetPanel());
  dropLabel_->setObjectName(QStringLiteral("EditorDropLabel"));
  dropLabel_->setGeometry(kEdLeftAfterLabel, kEdLabelTop, kEdControlWidth, kEdControlHeight);
  dropLabel_->show();
}

void TQRBEdit_LabelDrop::DoUpdate() {
  if (!dropLabel_ || !dataSource_ || !SelectedManager(dataSource_)) return;
  dropLabel_->setText(QString::fromStdWString(dataSource_->GetSelectionPropertyText(propertyName_, true)));
  dropLabel_->adjustSize();
  // The label grows with a long text but never gets narrower than kEdControlWidth, and its height
  // stays fixed whatever adjustSize made of it.
  dropLabel_->resize(std::max(dropLabel_->width(), kEdControlWidth), kEdControlHeight);
}

void TQRBEdit_LabelDrop::DoUpdateEmpty() {
  if (dropLabel_) dropLabel_->clear();
}

// An editor without a caption label stops at the first test, so no update gives it one; a label
// whose caption is empty reads "No name".
void TQRBEdit_LabelDrop::DoUpdateEdLabel() {
  if (!HasLabel()) return;
  TQRBEditorBase::DoUpdateEdLabel();
  if (labelText_.empty()) GetLabel()->setText(QStringLiteral("No name"));
}

// Without a caption the text moves to the left edge, so the space kept for the caption is not left
// blank. The move comes before the fit, which measures the label where it then stands.
void TQRBEdit_LabelDrop::ApplyDefaultSize() {
  if (dropLabel_) {
    const bool captioned = HasLabel() && !GetLabel()->text().isEmpty();
    dropLabel_->move(captioned ? kEdLeftAfterLabel : 0, dropLabel_->y());
  }
  FitSizeToControl(dropLabel_, 0, 0);
}

}  // namespace Qrbobjedit
