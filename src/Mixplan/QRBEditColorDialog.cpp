/*
 * Edits a colour as six hex digits in a field or through a colour dialog behind a button with a
 * swatch. DoUpdate reads the property into color_, notes the object in shownObject_ and refreshes
 * field and swatch. OnKey filters the typing and sets modified_, without which CommitText does
 * nothing, so leaving an untouched field writes nothing. Both ways of editing end in WriteColor,
 * which writes and then calls DoUpdate, so the display follows the stored value.
 */
#include "Mixplan/QRBEditColorDialog.h"

#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/MainFormDialogs.h"
#include "Mixplan/QRBEditField.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/CharFilter.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

namespace {

inline constexpr std::int32_t kColorLeft = 150;
inline constexpr std::int32_t kColorButtonWidth = 75;
inline constexpr std::int32_t kColorButtonHeight = 25;
inline constexpr std::int32_t kSwatchSize = 16;
// Reading and writing both use this fixed name, not the name the editor is bound to.
const wchar_t* const kColorProperty = L"RGBValue";

const TQRBClassDocInfo kColorData[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0},
    {L"byte", L"Property vom typ [BYTE] (@ref StaticTypes)", nullptr, 0},
    {L"char", L"Property vom typ [CHAR] (@ref StaticTypes)", nullptr, 0},
    {L"word", L"Property vom typ [WORD] (@ref StaticTypes)", nullptr, 0},
    {L"short", L"Property vom typ [SHORT] (@ref StaticTypes)", nullptr, 0},
    {L"uint", L"Property vom typ [UINT] (@ref StaticTypes)", nullptr, 0},
    {L"int", L"Property vom typ [INT] (@ref StaticTypes)", nullptr, 0}};
const TQRBClassDocInfo kColorOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"UDMin", L"Definiert den minimalen Wert, der editiert werden kann.", nullptr, 0},
    {L"UDMax", L"Definiert den maximalen Wert, der editiert werden kann.", nullptr, 0}};
// The counts 7 and 3 must match the rows of the two tables above, and the 6 in Describe the rows
// of this one.
const TQRBClassDocInfo kColorChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kColorData, 7},
    {L"options", L"Unterstüte Options", kColorOptions, 3},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// Takes the colour apart as 0xRRGGBB, each cast keeping the low byte: 0xFF8040 gives FF, 80 and
// 40. A byte above these, the alpha, is dropped and the result is opaque.
QColor Lightened(std::uint32_t rgb, std::int32_t percent) {
  return QColor(TQRBEdit_ColorDialog::Lighten(static_cast<std::uint8_t>(rgb >> 16), percent),
                TQRBEdit_ColorDialog::Lighten(static_cast<std::uint8_t>(rgb >> 8), percent),
                TQRBEdit_ColorDialog::Lighten(static_cast<std::uint8_t>(rgb), percent));
}

}  // namespace

TQRBEdit_ColorDialog::TQRBEdit_ColorDialog(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_ColorDialog::~TQRBEdit_ColorDialog() {
  // The field may lose the focus while the panel goes: that is no commit of this editor.
  if (hexField_) {
    // The handlers hold a pointer to this editor, so they are taken off before it is gone. The
    // field itself is not deleted here.
    hexField_->onExit = nullptr;
    hexField_->onEnter = nullptr;
    hexField_->onKey = nullptr;
  }
}

TQRBEditorBase* TQRBEdit_ColorDialog::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                             TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_ColorDialog(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_ColorDialog::Describe() {
  static const TQRBClassDocInfo doc(
      L"ColorDialog", L"Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren.",
      kColorChildren, 6);
  return &doc;
}

bool TQRBEdit_ColorDialog::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_ColorDialog));
  return true;
}

// Changes a channel by a percentage, cuts off the fraction and stops at 255: 101 by -10 gives 90,
// 250 by 20 gives 255. A channel of 0 counts as 1, so 0 by 20 gives 1. A percentage below -100
// would make the value negative; the calls here pass -30, -10 and 20.
std::uint8_t TQRBEdit_ColorDialog::Lighten(std::uint8_t channel, std::int32_t percent) {
  const double value = (channel == 0 ? 1.0 : static_cast<double>(channel)) * (1.0 + percent / 100.0);
  return static_cast<std::uint8_t>(value >= 255.0 ? 255 : static_cast<std::int32_t>(value));
}

QImage TQRBEdit_ColorDialog::DrawSwatch(std::uint32_t rgb) {
  QImage swatch(kSwatchSize, kSwatchSize, QImage::Format_ARGB32);
  // Row 0 and column 0 are not painted and stay transparent. The fill covers 1 to 14, and the
  // darker edges lie at 15.
  swatch.fill(Qt::transparent);
  QPainter painter(&swatch);
  painter.fillRect(QRect(1, 1, 14, 14), Lightened(rgb, -10));
  // Lines end before their last point, as the edges of the bevel are drawn.
  painter.setPen(Lightened(rgb, -30));
  painter.drawLine(15, 1, 15, 15);
  painter.drawLine(1, 15, 15, 15);
  painter.setPen(Lightened(rgb, 20));
  painter.drawLine(1, 1, 15, 1);
  painter.drawLine(1, 1, 1, 15);
  return swatch;
}

// Reads one to six hex digits in either case, without filling up short ones on the right: "FF"
// gives 0xFF0000FF, a blue. On false, argb is left untouched.
bool TQRBEdit_ColorDialog::ParseHexColor(const std::wstring& text, std::uint32_t& argb) {
  if (text.empty() || text.size() > 6) return false;
  std::uint32_t value = 0;
  for (wchar_t character : text) {
    std::uint32_t digit = 0;
    if (character >= L'0' && character <= L'9')
      digit = static_cast<std::uint32_t>(character - L'0');
    else if (character >= L'A' && character <= L'F')
      digit = static_cast<std::uint32_t>(character - L'A' + 10);
    else if (character >= L'a' && character <= L'f')
      digit = static_cast<std::uint32_t>(character - L'a' + 10);
    else
      return false;
    // Each digit moves the earlier ones up by four bits: "1F" goes from 1 to 0x1F. Six digits fill
    // 24 bits, which leaves the top byte free for the alpha.
    value = value << 4 | digit;
  }
  argb = 0xFF000000u | value;
  return true;
}

void TQRBEdit_ColorDialog::DoBeginUpdate() {
  QWidget* panel = GetPanel();
  // Field and button are each built once, however often this is called. The field has to come
  // first, because the button is placed by its right edge.
  if (!hexField_) {
    hexField_ = new TQRBEditField(panel);
    hexField_->setObjectName(QStringLiteral("EditorColorHex"));
    // The width is 150 - 75 - 6 = 69, so the button starts at 150 + 69 + 10 = 229.
    hexField_->setGeometry(kColorLeft, kEdControlTop, kColorLeft - kColorButtonWidth - 6, kEdControlHeight);
    hexField_->setMaxLength(6);
    hexField_->setAlignment(Qt::AlignCenter);
    hexField_->onKey = [this](QKeyEvent* event) { return OnKey(event); };
    // Each visit to the field starts as unchanged; only keys that alter the text set the flag
    // again.
    hexField_->onEnter = [this] { modified_ = false; };
    hexField_->onExit = [this] { CommitText(); };
    hexField_->show();
  }
  if (!button_) {
    button_ = new QPushButton(panel);
    button_->setObjectName(QStringLiteral("EditorColorSelect"));
    button_->setGeometry(hexField_->x() + hexField_->width() + 10, kEdControlTop, kColorButtonWidth,
                         kColorButtonHeight);
    button_->setText(QStringLiteral("Select..."));
    button_->setIconSize(QSize(kSwatchSize, kSwatchSize));
    button_->setIcon(QIcon(QPixmap::fromImage(DrawSwatch(color_))));
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { OnSelectClick(); });
    button_->show();
  }
  QLabel* label = GetLabel();
  label->move(label->x(), kEdLabelTop);
}

void TQRBEdit_ColorDialog::DoUpdate() {
  if (!hexField_ || !button_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  // Kept so that CommitText can tell whether the selection has changed since the digits were
  // shown.
  shownObject_ = manager;
  color_ = manager->GetPropertyUInt32(kColorProperty);
  // Eight digits with leading zeros, less the two of the alpha: 0xFF00A0FF shows as "00A0FF", and
  // 0x12 as "000012". Without the padding, substr would cut into the colour itself.
  const std::wstring digits = Platform::FormatW(L"%08X", color_).substr(2);
  // Filling the field is no edit, so its signals are held back. The former state is restored, in
  // case they were blocked already.
  const bool wasBlocked = hexField_->blockSignals(true);
  hexField_->setText(QString::fromStdWString(digits));
  hexField_->blockSignals(wasBlocked);
  modified_ = false;
  button_->setIcon(QIcon(QPixmap::fromImage(DrawSwatch(color_))));
  button_->update();
}

void TQRBEdit_ColorDialog::DoUpdateEmpty() {
  if (label_) label_->setText(QStringLiteral("<empty>"));
}

// True means the key is dealt with here and the field must not handle it, false leaves it to the
// field. Keys that change the text set modified_ on the way.
bool TQRBEdit_ColorDialog::OnKey(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (modified_) CommitText();
    return true;
  }
  // These keys bring no printable character and would pass the test further down without marking
  // the text as changed.
  if (key == Qt::Key_Backspace || key == Qt::Key_Escape || key == Qt::Key_Delete) {
    modified_ = true;
    return false;
  }
  if (event->matches(QKeySequence::Paste)) {
    // Pasted here rather than by the field, so that the result can be checked at once. The whole
    // text is tested: "12" with "xy" pasted behind it ends up empty, and a commit of the empty
    // text shows the stored colour again.
    hexField_->paste();
    // What the clipboard brought in must be digits, else the field is emptied.
    if (!Bo_ns::CharsHexDigits.IsValidText(hexField_->text().toStdWString().c_str(), Bo_ns::CF_PURPOSE_TYPING))
      hexField_->clear();
    modified_ = true;
    return true;
  }
  if (event->matches(QKeySequence::Cut)) {
    modified_ = true;
    return false;
  }
  if (event->matches(QKeySequence::Copy)) return false;
  const QString typed = event->text();
  // Keys without a printable character (arrows, Home, Ctrl combinations) are the field's own.
  if (typed.isEmpty() || !typed.at(0).isPrint()) return false;
  // One character that is no hex digit swallows the key, so a typed "g" never reaches the field.
  for (wchar_t character : typed.toStdWString())
    if (!Bo_ns::CharsHexDigits.IsValidChar(character, Bo_ns::CF_PURPOSE_TYPING)) return true;
  modified_ = true;
  return false;
}

void TQRBEdit_ColorDialog::CommitText() {
  if (inUpdate_ || !modified_ || !hexField_ || !dataSource_ || dataSource_->IsGUILocked() ||
      dataSource_->IsActionRunning(58))
    return;
  // Cleared before the write, so that a loss of focus or another call during it finds nothing left
  // to commit.
  modified_ = false;
  std::uint32_t argb = 0;
  // A text typed for another object is not written to the one selected now.
  if (SelectedManager(dataSource_) != shownObject_ || !ParseHexColor(hexField_->text().toStdWString(), argb)) {
    // Drops the typed text and shows the colour of the object selected now.
    DoUpdate();
    return;
  }
  WriteColor(argb);
}

void TQRBEdit_ColorDialog::OnSelectClick() {
  if (inUpdate_ || !dataSource_) return;
  // The dialog works on the 24 colour bits alone, and the alpha is set to 0xFF afterwards. A
  // stored 0x80FF0000 goes in as 0xFF0000 and, if accepted unchanged, is written as 0xFFFF0000. A
  // cancelled dialog writes nothing.
  std::uint32_t rgb = color_ & 0xFFFFFFu;
  if (!Mixplan::MainFormDialogs().ExecuteColor(GetPanel(), rgb)) return;
  WriteColor(0xFF000000u | (rgb & 0xFFFFFFu));
}

void TQRBEdit_ColorDialog::WriteColor(std::uint32_t argb) {
  if (!dataSource_) return;
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEdit_ColorDialog::WriteColor", TQRBEditorBase::GetInfoText().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  // The colour goes as the unsigned number it is: an alpha of 0x80 or more read as a negative
  // number would not fit the unsigned property.
  dataSource_->SetProperty<std::uint32_t>(argb, kColorProperty, nullptr, L"Set new Color");
  // Reads the property back whether or not the write was accepted, so a refused colour disappears
  // from field and swatch.
  DoUpdate();
}

// The button is the rightmost control, so the editor's size is fitted to it and not to the field.
void TQRBEdit_ColorDialog::ApplyDefaultSize() { FitSizeToControl(button_, 0, 0); }

}  // namespace Qrbobjedit
