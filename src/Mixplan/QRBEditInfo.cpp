#include "Mixplan/QRBEditInfo.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditComboBox.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/VarString2.h"
#include "services/EditorContainerProvider.h"
#include "services/QRBParser.h"

// The program's bitmaps live in this library's resources, which a static link keeps only when
// they are named once.
static void InitEditorBitmaps() {
  static const bool done = [] {
    Q_INIT_RESOURCE(QRBBitmaps);
    return true;
  }();
  (void)done;
}

namespace Qrbobjedit {

namespace {

inline constexpr std::int32_t kIconLeft = 10;
inline constexpr std::int32_t kIconTop = 10;
inline constexpr std::int32_t kInfoTextWidth = 250;

const wchar_t* YesNo(bool on) { return on ? L"YES" : L"NO"; }

std::wstring BegunInfo(bool begun, QWidget* panel) {
  return std::wstring(L", GUI-Init(") + YesNo(begun) + L") Visible(" + YesNo(panel && panel->isVisible()) +
         L") Enabled(" + YesNo(panel && panel->isEnabled()) + L")";
}

const TQRBClassDocInfo kIconData[] = {
    {L"String",
     L"Typ [String] (\\ref StringTypes). Dieser String entspricht dem \"resource name\" für "
     L"TBitmap::LoadFromResourceName function. Diese Resource sollte über einen eindeutigen Namen und der "
     L"Resource.rc in die Anwendung integriert werden.",
     nullptr, 0}};
const TQRBClassDocInfo kIconChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kIconData, 1},
    {L"options", L"Zur Zeit nicht unterstützt", nullptr, 0},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kTextData[] = {
    {L"StringID",
     L"Mit dieser ID kann der [Text] (@ref _strings_en_XML) aus der globalen Datenbank erzeugt werden. ",
     nullptr, 0}};
const TQRBClassDocInfo kTextOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"Width", L"Definiert die Länge des Textfeldes in Pixeln", nullptr, 0}};
const TQRBClassDocInfo kTextChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kTextData, 1},
    {L"options", L"Unterstüte Options", kTextOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

void DeclareSize(TQRBEditorBase& editor) {
  TControlOptions* options = editor.GetControlOptions();
  options->Declare(L"Width", &Bo_ns::ttypInt32);
  options->Declare(L"Height", &Bo_ns::ttypInt32);
}

void ReadSize(TQRBEditorBase& editor, Bo_ns::TObjectsList* assigned, std::int32_t& width, std::int32_t& height) {
  width = -1;
  height = -1;
  if (!assigned) return;
  TControlOptions* options = editor.GetControlOptions();
  if (assigned->ContainsCaption(L"WIDTH")) width = options->GetPropertyInt32(L"WIDTH");
  if (assigned->ContainsCaption(L"HEIGHT")) height = options->GetPropertyInt32(L"HEIGHT");
}

}  // namespace

// ---- TQRBEdit_InfoIcon

TQRBEdit_InfoIcon::TQRBEdit_InfoIcon(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_InfoIcon::~TQRBEdit_InfoIcon() = default;

TQRBEditorBase* TQRBEdit_InfoIcon::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                          TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_InfoIcon(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_InfoIcon::Describe() {
  static const TQRBClassDocInfo doc(
      L"Icon", L"Ist ein Icon dessen Bildinhalt über den Resourcennamen geladen werden kann.", kIconChildren, 6);
  return &doc;
}

bool TQRBEdit_InfoIcon::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_InfoIcon));
  return true;
}

bool TQRBEdit_InfoIcon::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList*) {
  resourceName_ = name;
  return !resourceName_.empty();
}

void TQRBEdit_InfoIcon::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (definition_) DeclareSize(*this);
}

void TQRBEdit_InfoIcon::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  std::int32_t width = -1;
  // "Width" is accepted and changes nothing: the bitmap gives the width.
  ReadSize(*this, assigned, width, defHeight_);
}

void TQRBEdit_InfoIcon::DoBeginUpdate() {
  if (image_) return;
  InitEditorBitmaps();
  image_ = new QLabel(GetPanel());
  image_->setObjectName(QStringLiteral("EditorIcon"));
  image_->setAttribute(Qt::WA_TranslucentBackground);
  // A name the resources do not hold draws nothing.
  const QPixmap bitmap(QString::fromLatin1(kBitmapResourcePrefix) + QString::fromStdWString(resourceName_));
  image_->setPixmap(bitmap);
  image_->setGeometry(kIconLeft, kIconTop, bitmap.width(), bitmap.height());
  image_->show();
  Place();
}

void TQRBEdit_InfoIcon::Place() {
  if (!image_) return;
  const QPixmap bitmap = image_->pixmap();
  image_->setGeometry(kIconLeft, kIconTop, bitmap.width(), bitmap.height());
  QLabel* label = GetLabel();
  if (defHeight_ >= 0) {
    label->resize(label->width(), defHeight_);
    image_->resize(image_->width(), defHeight_);
  }
  const std::int32_t labelHeight = defHeight_ >= 0 ? defHeight_ : image_->height();
  const std::int32_t top = bitmap.height() / 2 + image_->y() - labelHeight / 2;
  const std::int32_t width = std::max(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
  label->setGeometry(bitmap.width() + 15, top, width, std::max(labelHeight, label->sizeHint().height()));
}

void TQRBEdit_InfoIcon::DoUpdate() { Place(); }

void TQRBEdit_InfoIcon::DoUpdateEmpty() {
  if (label_) label_->clear();
}

std::wstring TQRBEdit_InfoIcon::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + BegunInfo(layoutFlags_ & kEdGUIInit, panel_);
}

void TQRBEdit_InfoIcon::ApplyDefaultSize() {
  if (!label_) return;
  // The panel reaches 10 below the image.
  const std::int32_t bottom = image_ ? image_->y() + image_->height() + 10 : 0;
  FitSizeToControl(label_, 0, std::max(0, bottom - (label_->y() + label_->height())));
}

// ---- TQRBEdit_InfoText

TQRBEdit_InfoText::TQRBEdit_InfoText(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_InfoText::~TQRBEdit_InfoText() = default;

TQRBEditorBase* TQRBEdit_InfoText::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                          TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_InfoText(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_InfoText::Describe() {
  static const TQRBClassDocInfo doc(
      L"InfoText", L"Ist ein Label welches den Text aus einer globalen Text Datenbank bezieht.", kTextChildren, 6);
  return &doc;
}

bool TQRBEdit_InfoText::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_InfoText));
  return true;
}

bool TQRBEdit_InfoText::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  if (!dataSource_) return false;
  if (properties && !name.empty() && properties->ContainsCaption(name.c_str())) {
    shownProperty_ = name;
    stringID_.clear();
    return true;
  }
  shownProperty_.clear();
  stringID_ = name;
  return !stringID_.empty();
}

void TQRBEdit_InfoText::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (definition_) DeclareSize(*this);
}

void TQRBEdit_InfoText::ReadDefParams(Bo_ns::TObjectsList* assigned) { ReadSize(*this, assigned, defWidth_, defHeight_); }

void TQRBEdit_InfoText::DoBeginUpdate() {
  if (text_) return;
  GetLabel();
  text_ = new QLabel(GetPanel());
  text_->setObjectName(QStringLiteral("EditorInfoText"));
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->show();
}

void TQRBEdit_InfoText::DoUpdate() {
  if (!text_) return;
  QLabel* label = GetLabel();
  const bool labelWidth = !label->text().isEmpty();
  const std::int32_t left = std::max(labelWidth ? label->x() + label->width() + 20 : label->x(), labelWidth ? 150 : 0);
  const std::int32_t width = defWidth_ >= 0 ? defWidth_ : kInfoTextWidth;
  std::int32_t height = defHeight_;
  std::wstring shown;
  if (!stringID_.empty()) {
    Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
    std::wstring source = provider ? provider->GetGlobalText(stringID_) : std::wstring();
    // The text database answers a key it lacks with the key itself.
    if (source == stringID_) source.clear();
    Bo_ns::IQRBEditObject* selected = dataSource_ ? dataSource_->GetFirstSelected() : nullptr;
    auto* object = dynamic_cast<Bo_ns::IQRBClass*>(selected);
    // Showing a text never assigns to the object it is shown for.
    if (!source.empty())
      shown = Qrbparser::RenderExpression(source.c_str(), object, nullptr,
                                          Qrbparser::PARSER_FLAG_TEXT_CONTEXT | Qrbparser::PARSER_FLAG_NO_ASSIGN);
    if (height < 0) height = 5 * std::abs(QFontMetrics(text_->font()).height());
  } else {
    Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
    if (!manager) return;
    Bo_ns::IQRBProperty* property = manager->GetProperty(shownProperty_.c_str(), false);
    if (!property) {
      shown = L"NO Data";
    } else {
      Bo_ns::TQRBPropertyData value;
      property->GetValue(value);
      if (value.GetType() == Bo_ns::VT_USERDEFINED && dynamic_cast<Bo_ns::TBVarString2*>(value.GetObject()))
        shown = dataSource_->GetSelectionPropertyText(shownProperty_, true);
      else
        shown = manager->GetPropertyText(shownProperty_.c_str(), nullptr, L"");
    }
  }
  text_->setText(QString::fromStdWString(shown));
  if (height < 0) height = text_->heightForWidth(width);
  text_->setGeometry(left, label->y(), width, height);
}

void TQRBEdit_InfoText::DoUpdateEmpty() {
  if (label_) label_->clear();
  if (text_) text_->clear();
}

std::wstring TQRBEdit_InfoText::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + BegunInfo(layoutFlags_ & kEdGUIInit, panel_);
}

void TQRBEdit_InfoText::ApplyDefaultSize() { FitSizeToControl(text_, 0, 0); }

}  // namespace Qrbobjedit
