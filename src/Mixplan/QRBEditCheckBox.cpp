/*
 * Ties a property to a check box through two numbers, valueOn_ and valueOff_, which a definition
 * can replace. DescribeDefParams has to declare the option names before ReadDefParams can take
 * over the assigned ones. DoUpdate carries the stored value into the box, and OnCheck carries a
 * click back as an action, a label click or a write. A user-defined property goes its own way in
 * both directions: it is shown by its reference's ID and written as the object found for the
 * number.
 */
#include "Mixplan/QRBEditCheckBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// The documentation texts are data of the editor type and stay as they were written.
const TQRBClassDocInfo kCheckItemID[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0}};
const TQRBClassDocInfo kCheckOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"LabelSize", L"Definiert die Länge des Textfeldes in Pixeln", nullptr, 0},
    {L"ValueOn", L"Definiert die zu schreibenden Wert wenn die Checkbox angehakt wird", nullptr, 0},
    {L"ValueOff", L"Definiert die zu schreibenden Wert wenn die Checkbox unchecked", nullptr, 0}};
// The counts 1 and 4 must match the rows of the two tables above, and the 6 in Describe the rows
// of this one.
const TQRBClassDocInfo kCheckChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kCheckItemID, 1},
    {L"options", L"Unterstüte Options", kCheckOptions, 4},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

}  // namespace

TQRBEdit_CheckBox::TQRBEdit_CheckBox(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_CheckBox::~TQRBEdit_CheckBox() = default;

TQRBEditorBase* TQRBEdit_CheckBox::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                          TQRBEditControllerBase* dataSource,
                                          const std::wstring& propertyName) {
  return new TQRBEdit_CheckBox(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_CheckBox::Describe() {
  static const TQRBClassDocInfo doc(
      L"CheckBox", L"Mit der Checkbox wird der Wert der Property in Data verändert. (Check = 1, Uncheck = 0)",
      kCheckChildren, 6);
  return &doc;
}

bool TQRBEdit_CheckBox::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_CheckBox));
  return true;
}

void TQRBEdit_CheckBox::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  // Cleared first, so that an action from an earlier definition does not outlive a new one without
  // ACTID.
  actionGiven_ = false;
  actionID_ = 0;
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"ACTID", &Bo_ns::ttypInt32);
  options->Declare(L"ValueOn", &Bo_ns::ttypInt32);
  options->Declare(L"ValueOff", &Bo_ns::ttypInt32);
}

// Takes over only the options named in the assigned list. The others keep the values of their
// members, which start as 1 for on and 0 for off.
void TQRBEdit_CheckBox::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  TControlOptions* options = GetControlOptions();
  // A flag of its own is needed because 0 is also a possible number: an assigned ACTID of 0 still
  // turns the click into an action.
  actionGiven_ = assigned->ContainsCaption(L"ACTID");
  if (actionGiven_) actionID_ = options->GetPropertyInt32(L"ACTID");
  if (assigned->ContainsCaption(L"VALUEON")) valueOn_ = options->GetPropertyInt32(L"VALUEON");
  if (assigned->ContainsCaption(L"VALUEOFF")) valueOff_ = options->GetPropertyInt32(L"VALUEOFF");
}

void TQRBEdit_CheckBox::FocusControl() {
  if (checkBox_ && checkBox_->isEnabled() && checkBox_->isVisible()) checkBox_->setFocus();
}

void TQRBEdit_CheckBox::DoBeginUpdate() {
  if (checkBox_) return;
  // Kept in a member because AdjustWidth needs it again whenever the caption changes.
  screenFactor_ = EditorScreenFactor();
  checkBox_ = new QCheckBox(GetPanel());
  checkBox_->setObjectName(QStringLiteral("EditorCheckBox"));
  checkBox_->setGeometry(ScaledBy(kEdControlLeft, screenFactor_), kEdControlTop,
                         ScaledBy(kEdControlWidth, screenFactor_), ScaledBy(kEdControlHeight, screenFactor_));
  checkBox_->setText(QString::fromStdWString(labelText_));
  // Must follow setText, since the caption is what gets measured. It replaces the width set just
  // above.
  AdjustWidth();
  // Qt emits clicked for the user's clicks but not for setChecked, so DoUpdate can set the mark
  // without starting a write.
  QObject::connect(checkBox_, &QCheckBox::clicked, checkBox_, [this] { OnCheck(); });
  checkBox_->show();
}

// Adds the mark, the style's gap and kEdSpacing to the text width, then scales the sum. With
// LABELSIZE 100, a mark of 13 and a gap of 6, that is 119 plus kEdSpacing before scaling.
void TQRBEdit_CheckBox::AdjustWidth() {
  if (!checkBox_) return;
  std::int32_t width = -1;
  if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE"))
    width = controlOptions_->GetPropertyInt32(L"LABELSIZE");
  // A negative LABELSIZE counts as not given and the caption is measured instead. A LABELSIZE of 0
  // counts as given and leaves room for the mark and the spacings alone.
  const bool measured = width < 0;
  if (measured) width = QFontMetrics(checkBox_->font()).horizontalAdvance(checkBox_->text());
  // Qt sets its caption apart from the mark by the style's own spacing.
  QStyle* style = checkBox_->style();
  width += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, checkBox_) +
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, checkBox_) + kEdSpacing;
  std::int32_t scaled = ScaledBy(width, screenFactor_);
  // A measured caption is never cut: the style may want a few pixels more around it.
  if (measured) scaled = std::max<std::int32_t>(scaled, checkBox_->sizeHint().width());
  checkBox_->resize(scaled, checkBox_->height());
}

void TQRBEdit_CheckBox::DoUpdateEdLabel() {
  if (!checkBox_) return;
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  // Without a provider the label is shown untranslated. The width is fitted again afterwards,
  // because a translation can be longer or shorter.
  const std::wstring caption = provider ? provider->TranslateLabel(labelText_, L"") : labelText_;
  checkBox_->setText(QString::fromStdWString(caption));
  AdjustWidth();
}

void TQRBEdit_CheckBox::DoUpdate() {
  // Each early return in this method leaves the mark as it was.
  if (!dataSource_ || !checkBox_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
  if (!property) return;
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  bool checked = false;
  if (value.GetType() == Bo_ns::VT_USERDEFINED) {
    Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyName_);
    // For a reference the on value is not compared: any ID other than 0 checks the box, a missing
    // reference unchecks it.
    checked = reference && reference->GetID() != 0;
  } else {
    // Types that are not integers are compared by the low 32 bits of their raw value: a raw
    // 0x100000001 counts as 1.
    const std::int32_t number = Bo_ns::IsIntegerTypeCode(value.GetType())
                                    ? value.ToInt32()
                                    : static_cast<std::int32_t>(value.GetRawValue() & 0xFFFFFFFFu);
    // Everything but the on value shows as unchecked. With on 1 and off 0, a stored 2 gives an
    // empty box, and the next click writes 1.
    checked = number == valueOn_;
  }
  checkBox_->setChecked(checked);
}

// Qt has already flipped the mark when this runs, so isChecked gives the state the user wants, and
// a click that writes nothing may need DoUpdate to take the mark back. The cases are tried in
// order: the definition's action, the label click, then the write.
void TQRBEdit_CheckBox::OnCheck() {
  const std::wstring info = GetInfoText();
  const std::wstring traceName = Platform::FormatW(L"%s(%s)", L"TQRBEdit_CheckBox::OnCheck", info.c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  // Flushes the log on every way out of the method, including the early returns.
  struct FlushScope {
    ~FlushScope() { Qrbinfo_ns::InfoFormatter().Flush(); }
  } flush;
  if (inUpdate_ || !dataSource_ || !checkBox_) return;
  // The action takes the place of the write, so the on and off values go unused here.
  if (actionGiven_) {
    dataSource_->ExecuteAction(static_cast<std::uint32_t>(actionID_), nullptr);
    return;
  }
  // A nonzero result means the click was used up as a label click. The mark Qt flipped is then set
  // back from the stored value.
  if (OnLabelClick(checkBox_) != 0) {
    DoUpdate();
    return;
  }
  if (dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  const bool checked = checkBox_->isChecked();
  const std::int32_t number = checked ? valueOn_ : valueOff_;
  bool written = false;
  {
    // Held while the type is read and the value written, and released at the closing brace, before
    // DoUpdate runs.
    TECGUILockScope lock(*dataSource_);
    Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
    Bo_ns::TQRBPropertyData value;
    if (property) property->GetValue(value);
    const std::uint16_t type = value.GetType();
    // The type of the value held now chooses the way of writing. DoUpdate can show more types than
    // are written here; for the others the box falls back to the stored value.
    switch (type) {
      case Bo_ns::VT_I4:
      case Bo_ns::VT_BOOL:
      case Bo_ns::VT_I1:
      case Bo_ns::VT_UI1:
      case Bo_ns::VT_UI2:
      case Bo_ns::VT_UI4:
        // The six types share one signed 32-bit write. A result of false ends in the DoUpdate
        // below.
        written = dataSource_->SetProperty<std::int32_t>(number, propertyName_.c_str(), nullptr, L"");
        break;
      // The number serves as an item ID here. The provider looks up its object, and without a
      // reference, a provider or a match nothing is written.
      case Bo_ns::VT_USERDEFINED: {
        Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyName_);
        Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
        Bo_ns::IQRBClass* object =
            reference && provider ? provider->FindItemObject(reference, static_cast<std::uint32_t>(number)) : nullptr;
        if (object) written = WriteItemObject(dataSource_, manager, propertyName_, object);
        break;
      }
      default:
        if (property)
          Qrbinfo_ns::InfoFormatter().PrintMessage(
              0x20003, L"TQRBEdit_CheckBox::OnCheck - does not provide write support for property data type %s!",
              Bo_ns::GetPropertyTypeName(type).c_str());
        break;
    }
  }
  // A refused write shows the stored value again.
  if (!written) DoUpdate();
}

std::wstring TQRBEdit_CheckBox::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, checkBox_, panel_);
}

void TQRBEdit_CheckBox::ApplyDefaultSize() { FitSizeToControl(checkBox_, 0, 0); }

// Changes two colours in the box's own palette and leaves its other colours alone. Switching off
// takes the application's standard colours, not ones remembered from before. Both text roles are
// set, so the caption follows whichever of the two the style draws with.
void TQRBEdit_CheckBox::SetLabelHighlight(bool on) {
  if (!checkBox_) return;
  QPalette palette = checkBox_->palette();
  const QPalette standard = QApplication::palette(checkBox_);
  palette.setColor(QPalette::WindowText, on ? standard.color(QPalette::Highlight) : standard.color(QPalette::WindowText));
  palette.setColor(QPalette::ButtonText, on ? standard.color(QPalette::Highlight) : standard.color(QPalette::ButtonText));
  checkBox_->setPalette(palette);
}

}  // namespace Qrbobjedit
