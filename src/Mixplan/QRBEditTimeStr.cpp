/*
 * Edits a 32-bit integer property as formatted time text, with the sign kept apart in a Countdown
 * box. DoUpdate splits the stored value into sign_ and a magnitude, which FormatTimeText turns
 * into text; Commit goes the other way through ReadTimeText, applies sign_, clamps to the limits,
 * writes and calls DoUpdate again. Both directions use the same row of kTimeFormats, chosen by
 * format_. The flag modified_ lets key and focus events commit only after typing, and showing_
 * blocks a commit while the controls are being filled.
 */
#include "Mixplan/QRBEditTimeStr.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cwctype>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Qrbobjedit {

// Each row pairs a layout with the worth of its fields, largest first, and unused places are 0.
// The number of conversions must match the number of non-zero factors. Row 0 shows 42 as 000042,
// row 1 shows 3725 as 1:02:05, and row 2 shows 3725004 as 01:02:05.0004.
const TTimeFormat kTimeFormats[kTimeFormatCount] = {
    {L"%06d", {1, 0, 0, 0, 0}},
    {L"%d:%02u:%02u", {3600, 60, 1, 0, 0}},
    {L"%02d:%02u:%02u.%04u", {3600000, 60000, 1000, 1, 0}},
};

namespace {

constexpr std::int32_t kTimePanelWidth = 2 * 150 + 80;
constexpr std::int32_t kTimePanelHeight = 30;
constexpr std::int32_t kTimeSignLeft = 108;
constexpr std::int32_t kTimeSignWidth = 40;
constexpr std::int32_t kTimeCountdownWidth = 100;
// A field read is held below this so that the weighted sum of five fields stays in 64 bits.
constexpr std::int64_t kTimeFieldLimit = 100000000000LL;

const TQRBClassDocInfo kTimeData[] = {{L"String", L"Property vom typ [String] (@ref StringTypes)", nullptr, 0}};
const TQRBClassDocInfo kTimeOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"Width", L"Definiert die Länge des Textfeldes in Pixeln", nullptr, 0},
    {L"Format", L"Definiert das Ein/Ausgabeformat: { %d | %u, Fact} ", nullptr, 0},
    {L"MaxValue", L"Maximal field value", nullptr, 0},
    {L"MixValue", L"Minimum field value", nullptr, 0}};
const TQRBClassDocInfo kTimeChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kTimeData, 1},
    {L"options", L"Unterstüte Options", kTimeOptions, 5},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// One conversion of a time format: "%[0][width]d" or "u".
struct TTimeConversion {
  bool zeroPad = false;
  std::size_t width = 0;
};

// Reads the conversion at format[i] (just past the '%'); answers false for anything else.
bool ReadTimeConversion(const wchar_t* format, std::size_t& i, TTimeConversion& conversion) {
  // On success i is left just past the letter, ready for the caller's next step. On failure it
  // stands at the unsupported character and the callers stop there. "%06d" yields zeroPad and
  // width 6.
  conversion = {};
  // The leading zero is a flag and has to be taken before the width digits are collected.
  if (format[i] == L'0') {
    conversion.zeroPad = true;
    ++i;
  }
  while (format[i] >= L'0' && format[i] <= L'9') conversion.width = conversion.width * 10 + (format[i++] - L'0');
  if (format[i] != L'd' && format[i] != L'u') return false;
  ++i;
  return true;
}

// An index outside the table falls back to row 0, so the table is not read past its end.
const TTimeFormat& TimeFormatOf(std::uint32_t index) { return kTimeFormats[index < kTimeFormatCount ? index : 0]; }

}  // namespace

// The fields are 64-bit: the magnitude of -2147483648 does not fit a 32-bit conversion.
std::wstring FormatTimeText(std::uint32_t index, std::int64_t magnitude) {
  const TTimeFormat& format = TimeFormatOf(index);
  std::int64_t fields[5] = {0, 0, 0, 0, 0};
  // Each field takes the whole units and leaves the remainder to the next. With row 1, 3725 gives
  // 1 and leaves 125, then 2 and leaves 5, then 5. The first field has no upper bound, so 360000
  // appears as 100:00:00. Skipping a zero factor also avoids a division by zero.
  for (std::size_t f = 0; f < 5; ++f) {
    if (format.factors[f] == 0) continue;
    fields[f] = magnitude / format.factors[f];
    magnitude %= format.factors[f];
  }
  std::wstring text;
  std::size_t field = 0;
  for (std::size_t i = 0; format.format[i];) {
    if (format.format[i] != L'%') {
      text += format.format[i++];
      continue;
    }
    ++i;
    TTimeConversion conversion;
    if (!ReadTimeConversion(format.format, i, conversion)) break;
    const std::int64_t value = field < 5 ? fields[field] : 0;
    ++field;
    std::wstring digits = std::to_wstring(value < 0 ? -value : value);
    // The minus sign counts towards the width, so one place is set aside for it: -5 at width 4 is
    // padded to 005 and becomes -005. The width is a minimum, and longer numbers are not cut.
    const std::size_t width = conversion.width > (value < 0 ? 1u : 0u) ? conversion.width - (value < 0 ? 1 : 0) : 0;
    if (digits.size() < width) digits.insert(0, width - digits.size(), conversion.zeroPad ? L'0' : L' ');
    if (value < 0) digits.insert(0, 1, L'-');
    text += digits;
  }
  return text;
}

// Parses in the manner of scanf and answers how many fields were read; 0 means the text held
// nothing usable. Reading stops at the first mismatch and sum keeps what came before. With row 1,
// "1:30" reads two fields, 3600 + 1800 = 5400, and stops at the second colon because the text has
// ended.
std::int32_t ReadTimeText(std::uint32_t index, const std::wstring& text, std::int64_t& sum) {
  const TTimeFormat& format = TimeFormatOf(index);
  sum = 0;
  std::int32_t read = 0;
  std::size_t at = 0;
  for (std::size_t i = 0; format.format[i];) {
    const wchar_t character = format.format[i];
    if (std::iswspace(static_cast<wint_t>(character))) {
      while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
      ++i;
      continue;
    }
    if (character != L'%') {
      if (at >= text.size() || text[at] != character) break;
      ++at;
      ++i;
      continue;
    }
    ++i;
    TTimeConversion conversion;
    if (!ReadTimeConversion(format.format, i, conversion)) break;
    while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) ++at;
    // The width caps the characters taken for a field, a sign included. A conversion without a
    // width may run to the end of the text.
    const std::size_t limit = conversion.width ? conversion.width : text.size();
    std::size_t taken = 0;
    bool negative = false;
    if (at < text.size() && taken < limit && (text[at] == L'-' || text[at] == L'+')) {
      negative = text[at] == L'-';
      ++at;
      ++taken;
    }
    std::int64_t value = 0;
    std::size_t digits = 0;
    while (at < text.size() && taken < limit && text[at] >= L'0' && text[at] <= L'9') {
      // Capping at every digit, not after the loop, keeps value * 10 from overflowing on a long
      // run of digits. The surplus digits are still consumed.
      value = std::min(value * 10 + (text[at] - L'0'), kTimeFieldLimit);
      ++at;
      ++taken;
      ++digits;
    }
    // A lone sign, a letter or the end of the text ends the read here, and the field is not
    // counted.
    if (digits == 0) break;
    // The test protects the five-entry factor array; a field beyond it would be counted but add
    // nothing.
    if (read < 5) sum += (negative ? -value : value) * format.factors[read];
    ++read;
  }
  return read;
}

TQRBEdit_TimeStr::TQRBEdit_TimeStr(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                   TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_TimeStr::~TQRBEdit_TimeStr() {
  // The exit handler captures this editor. Clearing it first keeps a loss of focus during
  // destruction from committing through an object that is going away.
  if (edit_) edit_->onExit = nullptr;
}

TQRBEditorBase* TQRBEdit_TimeStr::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_TimeStr(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_TimeStr::Describe() {
  static const TQRBClassDocInfo doc(
      L"TimeStr", L"Ist ein Textfeld das eine Zeitangabe als String entgegennimmt und Sekunden umwandelt.",
      kTimeChildren, 6);
  return &doc;
}

bool TQRBEdit_TimeStr::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_TimeStr));
  return true;
}

void TQRBEdit_TimeStr::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"Width", &Bo_ns::ttypInt32);
  options->Declare(L"Format", &Bo_ns::ttypUInt32);
  options->Declare(L"MinValue", &Bo_ns::ttypInt32);
  options->Declare(L"MaxValue", &Bo_ns::ttypInt32);
}

void TQRBEdit_TimeStr::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  TControlOptions* options = GetControlOptions();
  // Keeps just the fact that a width was given; DoUpdate fetches the number itself.
  widthGiven_ = assigned->ContainsCaption(L"WIDTH");
  format_ = assigned->ContainsCaption(L"FORMAT") ? options->GetPropertyUInt32(L"FORMAT") : 0;
  // A format the table does not hold reads and shows as the plain count.
  if (format_ >= kTimeFormatCount) format_ = 0;
  // Without given limits the full 32-bit range applies. The lower end is written as a subtraction
  // because 2147483648 does not fit a 32-bit int literal.
  minimum_ = assigned->ContainsCaption(L"MINVALUE") ? options->GetPropertyInt32(L"MINVALUE") : -2147483647 - 1;
  maximum_ = assigned->ContainsCaption(L"MAXVALUE") ? options->GetPropertyInt32(L"MAXVALUE") : 2147483647;
}

void TQRBEdit_TimeStr::FocusControl() {
  // A field that already has text is left without focus.
  if (edit_ && edit_->text().isEmpty() && edit_->isEnabled() && edit_->isVisible()) edit_->setFocus();
}

void TQRBEdit_TimeStr::DoBeginUpdate() {
  // The controls are built once, and later calls leave them and their handlers in place.
  if (edit_) return;
  container_ = new QWidget(GetPanel());
  container_->setObjectName(QStringLiteral("EditorTimePanel"));
  container_->setGeometry(0, kEdControlTop, kTimePanelWidth, kTimePanelHeight);
  QLabel* label = GetLabel();
  label->setParent(container_);
  label->move(label->x(), 2);
  label->show();
  edit_ = new TQRBEditField(container_);
  edit_->setObjectName(QStringLiteral("EditorTimeEdit"));
  edit_->setGeometry(kEdLeftAfterLabel, label->y(), kEdControlWidth, kEdControlHeight);
  edit_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
  // Entering the field starts a new edit: with modified_ cleared, leaving again without typing
  // writes nothing.
  edit_->onEnter = [this] {
    modified_ = false;
    SetControlColor(edit_, kEdColorWindow);
  };
  edit_->onExit = [this] {
    if (modified_) Commit(edit_->text().toStdWString());
  };
  // Mark validates while the key is still being handled, before the new character is in the text.
  // This second check sees the changed text, and it also covers pasted input.
  QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] {
    if (modified_) Validate();
  });
  edit_->show();
  signLabel_ = new QLabel(container_);
  signLabel_->setObjectName(QStringLiteral("EditorTimeSign"));
  signLabel_->setGeometry(kTimeSignLeft, label->y(), kTimeSignWidth, label->height());
  signLabel_->show();
  countdown_ = new QCheckBox(QStringLiteral("Countdown"), container_);
  countdown_->setObjectName(QStringLiteral("EditorCountdown"));
  countdown_->setGeometry(edit_->x() + edit_->width() + 5, label->y(), kTimeCountdownWidth, kEdControlHeight);
  QObject::connect(countdown_, &QCheckBox::clicked, countdown_, [this] { OnCountdownClick(); });
  countdown_->show();
  container_->show();
}

void TQRBEdit_TimeStr::DoUpdate() {
  if (!dataSource_ || !edit_) return;
  // The destructor resets the flag on each of the early returns below. While it is set, Commit and
  // OnCountdownClick do nothing.
  struct ShowingScope {
    bool& flag;
    explicit ShowingScope(bool& f) : flag(f) { flag = true; }
    ~ShowingScope() { flag = false; }
  } showing(showing_);
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  edit_->move(labelText_.empty() ? 0 : kEdLeftAfterLabel, edit_->y());
  edit_->resize(widthGiven_ ? static_cast<std::int32_t>(GetControlOptions()->GetPropertyUInt32(L"WIDTH"))
                            : kEdControlWidth,
                edit_->height());
  // The box stays behind the edit, and the panel holds both.
  countdown_->move(edit_->x() + edit_->width() + 5, countdown_->y());
  // Grows with a wide edit but never falls below 2 * 150 + 80 = 380 px.
  container_->resize(std::max(kTimePanelWidth, countdown_->x() + countdown_->width()), kTimePanelHeight);
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
  if (!property) return;
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  // A value of another type than VT_I4 is shown as 0. The 64-bit variable matters for the negation
  // below, since -2147483648 has no positive counterpart in 32 bits.
  std::int64_t shown = value.GetType() == Bo_ns::VT_I4 ? value.ToInt32() : 0;
  // Zero counts as positive, so a stored 0 leaves the Countdown box unchecked.
  sign_ = shown < 0 ? -1 : 1;
  if (shown < 0) shown = -shown;
  countdown_->setChecked(sign_ == -1);
  signLabel_->setText(sign_ == -1 ? QStringLiteral("[minus]") : QString());
  // The sign keeps its right edge before the field and grows to the left when its text is wider
  // than its 40 px.
  const int needed = signLabel_->fontMetrics().horizontalAdvance(signLabel_->text()) + 2;
  const int width = std::max<int>(kTimeSignWidth, needed);
  // If 55 px are needed, the label starts at 108 + 40 - 55 = 93 and still ends at 148.
  signLabel_->setGeometry(kTimeSignLeft + kTimeSignWidth - width, signLabel_->y(), width,
                          signLabel_->height());
  // Without the block, setText would raise textChanged and could colour a stored value as typed
  // input. The earlier state is restored, not simply switched off, in case signals were blocked
  // already.
  const bool wasBlocked = edit_->blockSignals(true);
  edit_->setText(QString::fromStdWString(FormatTimeText(format_, shown)));
  edit_->blockSignals(wasBlocked);
}

void TQRBEdit_TimeStr::DoUpdateEmpty() {
  if (edit_) edit_->clear();
}

void TQRBEdit_TimeStr::Mark() {
  modified_ = true;
  Validate();
}

// Gives feedback by colour alone; the converted value is dropped. Commit does not ask for this
// result but parses the text itself, so a refused colour does not stop a write. A property without
// a presentation accepts any text here.
void TQRBEdit_TimeStr::Validate() {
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

bool TQRBEdit_TimeStr::OnKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // An Enter without a preceding change writes nothing.
    if (modified_) Commit(edit_->text().toStdWString());
    return true;
  }
  // Delete, Backspace and Escape bring no printable text, so the test at the end would miss them;
  // they are marked here.
  if (key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Period) {
    Mark();
    return false;
  }
  // The minus key does not mark the field as changed; the sign is set through the Countdown box.
  if (key == Qt::Key_Minus) return true;
  if (event->modifiers() & Qt::ControlModifier) {
    // Paste and cut change the text, so they count as typing although Ctrl is held.
    if (key == Qt::Key_V || key == Qt::Key_X) Mark();
    // Ctrl+C copies; Ctrl+Z and Ctrl+Y belong to the program's Undo and Redo.
    return false;
  }
  const QString typed = event->text();
  if (!typed.isEmpty() && typed.at(0).isPrint()) Mark();
  return false;
}

void TQRBEdit_TimeStr::OnCountdownClick() {
  if (showing_ || !countdown_) return;
  // sign_ has to be set before the commit, which multiplies by it. With row 1 and 0:01:30 in the
  // field, ticking the box gives 90 * -1 = -90. The click commits even if nothing was typed.
  sign_ = countdown_->isChecked() ? -1 : 1;
  Commit(edit_->text().toStdWString());
}

void TQRBEdit_TimeStr::Commit(const std::wstring& text) {
  // These exits come before any change of state, so a refused commit leaves modified_ set and a
  // later Enter or exit can try again.
  if (showing_ || !dataSource_ || dataSource_->IsGUILocked() || dataSource_->IsActionRunning(58)) return;
  if (edit_) SetControlColor(edit_, kEdColorWindow);
  // Cleared before the write, so a focus loss caused by the write does not commit the same text a
  // second time.
  modified_ = false;
  std::int64_t sum = 0;
  // Text without a readable first field is not written, and it stays in the field since DoUpdate
  // is not reached.
  if (ReadTimeText(format_, text, sum) == 0) return;
  std::int64_t value = sum * sign_;
  // The limits apply to the signed value and must be tested in 64 bits, before the cast. With row
  // 1, 999999:00:00 sums to 3599996400 and is held at 2147483647 when no maximum is given. If the
  // limits cross, the minimum wins because it is tested last.
  if (value > maximum_) value = maximum_;
  if (value < minimum_) value = minimum_;
  dataSource_->SetProperty<std::int32_t>(static_cast<std::int32_t>(value), propertyName_.c_str(), nullptr, L"");
  // The field shows what is stored, also after a refused or an unchanged write.
  DoUpdate();
}

void TQRBEdit_TimeStr::ApplyDefaultSize() {
  if (edit_) edit_->move(labelText_.empty() ? 0 : kEdLeftAfterLabel, edit_->y());
  // Fits to the container, not the edit, so that the sign and the Countdown box are included.
  FitSizeToControl(container_, 0, 0);
}

}  // namespace Qrbobjedit
