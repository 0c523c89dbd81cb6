/*
 * Shows one property of the selection as a single line of text in a label, with no input control.
 * A refresh arrives through DoUpdate, which hands over to DoUpdateEdLabel; that rebuilds the line
 * in BuildLine from the label text and the data source, so no value is kept between updates. An
 * empty update blanks a label that exists but makes none. The remaining methods describe the
 * editor to the factory and to diagnostics, and size it to its text.
 */
#include "Mixplan/QRBEditSimple.h"

#include <QFontMetrics>
#include <QLabel>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"

namespace Qrbobjedit {

namespace {

const wchar_t* SimpleYesNo(bool on) { return on ? L"YES" : L"NO"; }

// The documentation texts are data of the editor type and stay as they were written.
const TQRBClassDocInfo kStringTypes[] = {
    {L"String", L"Property vom typ [String] (@ref StringTypes)", nullptr, 0}};
// The array lengths are passed as literals, 1 for the types here and 6 in Describe, so a new entry
// stays unseen until its count is raised too.
const TQRBClassDocInfo kSimpleChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kStringTypes, 1},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_Simple::TQRBEdit_Simple(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                 TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_Simple::~TQRBEdit_Simple() = default;

TQRBEditorBase* TQRBEdit_Simple::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                        TQRBEditControllerBase* dataSource,
                                        const std::wstring& propertyName) {
  return new TQRBEdit_Simple(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Simple::Describe() {
  static const TQRBClassDocInfo doc(
      L"StringRO",
      L"Entspricht einem einfachen Label, welches nur lesend auf den wert der property aus \"data\" zugreift.",
      kSimpleChildren, 6);
  return &doc;
}

bool TQRBEdit_Simple::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_SimpleRO));
  return true;
}

void TQRBEdit_Simple::DoBeginUpdate() {
  GetPanel();
  QLabel* label = GetLabel();
  // A starting width, used until ApplyDefaultSize measures the real text.
  label->resize(150, label->height());
}

void TQRBEdit_Simple::DoUpdateEmpty() {
  if (HasLabel()) GetLabel()->setText(QString());
}

std::wstring TQRBEdit_Simple::BuildLine() {
  std::wstring labelPart = labelText_.empty() ? std::wstring() : Platform::FormatW(L"%s\t", labelText_.c_str());
  std::wstring valuePart;
  // While the GUI is locked the property is not read and the value part stays blank, which differs
  // from a property that was read and is empty. With label text "Mode" and an empty property "M1"
  // the line is Mode, a tab, then <EMPTY "M1">.
  if (dataSource_ && !propertyName_.empty() && !dataSource_->IsGUILocked()) {
    valuePart = dataSource_->GetSelectedPropertyText(propertyName_);
    if (valuePart.empty()) valuePart = Platform::FormatW(L"<EMPTY \"%s\">", propertyName_.c_str());
  }
  return Platform::FormatW(L"%s%s", labelPart.c_str(), valuePart.c_str());
}

void TQRBEdit_Simple::DoUpdateEdLabel() {
  // The label is made when the editor first shows; an inactive editor keeps none.
  if (!HasLabel() && !active_) return;
  GetLabel()->setText(QString::fromStdWString(BuildLine()));
}

std::wstring TQRBEdit_Simple::GetInfoText() {
  // isHidden looks at the panel's own state, so a shown panel inside a hidden parent still reports
  // YES. Without a panel both answers are NO.
  const bool visible = panel_ && !panel_->isHidden();
  const bool enabled = panel_ && panel_->isEnabled();
  return TQRBEditorBase::GetInfoText() +
         Platform::FormatW(L", GUI-Init(%s) Visible(%s) Enabled(%s)", SimpleYesNo(layoutFlags_ & kEdGUIInit),
                           SimpleYesNo(visible), SimpleYesNo(enabled));
}

std::wstring TQRBEdit_Simple::GetDefinitionInfo() {
  // Asks HasLabel first so that a request for information does not create the label.
  const std::wstring text = HasLabel() ? GetLabel()->text().toStdWString() : std::wstring();
  return text + Platform::FormatW(L"\n%s", TQRBEditorBase::GetDefinitionInfo().c_str());
}

void TQRBEdit_Simple::ApplyDefaultSize() {
  QLabel* label = GetLabel();
  const QMargins margins = GetPanel()->contentsMargins();
  // Measures the text the label holds now, so the line must be set before this call. A text 120 px
  // wide with margins of 4 and 4 gives 120 + 8 + 50 = 178 px.
  const int textWidth = QFontMetrics(label->font()).horizontalAdvance(label->text());
  label->resize(textWidth + margins.left() + margins.right() + 50, label->height());
  FitSizeToControl(label, 0, 0);
}

}  // namespace Qrbobjedit
