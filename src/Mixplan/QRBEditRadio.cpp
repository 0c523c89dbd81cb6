/*
 * Shows a property as radio buttons, either as a single button that stands for one value or as a
 * group with one entry per item. Both editors split their bound name in two: the first part names
 * the property, the second is a number for the button and a type name for the group. DoUpdate
 * stores the first part in propertyPart_, which OnClick relies on, so an update has to come before
 * a click can write. A click that gets as far as writing ends in DoUpdate, which brings the
 * display back to the stored value. TRadioGroupBox keeps buttons, objects and button IDs in step
 * for the group.
 */
#include "Mixplan/QRBEditRadio.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/EditorTextLimits.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditBitfield.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// The width is only a starting value, which the group's DoUpdate replaces. The row height is used
// again there to work out the height of the box.
constexpr std::int32_t kRadioGroupWidth = 250;
constexpr std::int32_t kRadioRowHeight = 20;

// Copied into two of the tables below, so it has to be defined before them.
const TQRBClassDocInfo kRadioItemIDDoc = {
    L"ItemID",
    L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
    nullptr, 0};
const TQRBClassDocInfo kRadioButtonData[] = {
    kRadioItemIDDoc,
    {L"byte", L"Der zweite Parameter vom Typ [BOOL](/ref StaticTypes) gibt an, wann der RadioButton gesetzt wird.",
     nullptr, 0}};
const TQRBClassDocInfo kRadioButtonOptions[] = {
    {L"LabelSize", L"Definiert die Größe in Pixeln des Textes vor dem UpDown control.", nullptr, 0}};
// The row counts are written by hand and must follow the tables: 2 for kRadioButtonData, 1 for
// kRadioButtonOptions, and 6 for this table in Describe.
const TQRBClassDocInfo kRadioButtonChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kRadioButtonData, 2},
    {L"options", L"Unterstüte Options", kRadioButtonOptions, 1},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};
const TQRBClassDocInfo kRadioGroupData[] = {
    kRadioItemIDDoc,
    {L"ItemTypeDef",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet werden können.", nullptr,
     0}};
const TQRBClassDocInfo kRadioGroupOptions[] = {
    {L"Columns", L"Anzahl der Spalten für die Darstellung der verfürbaren Werte", nullptr, 0},
    {L"Width", L"Breite in Pixel. 0 = Auto (Default)", nullptr, 0}};
const TQRBClassDocInfo kRadioGroupChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kRadioGroupData, 2},
    {L"options", L"Unterstüte Options", kRadioGroupOptions, 2},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// The caption of both editors: the label text with a blank on each side, "No name" without one.
QString RadioCaption(const std::wstring& label) {
  return QString::fromStdWString(Platform::FormatW(L" %s ", label.empty() ? L"No name" : label.c_str()));
}

// The width the style gives a radio button's mark and the space before its caption.
std::int32_t RadioMarkWidth(QWidget* widget) {
  QStyle* style = widget->style();
  return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
         style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
}

}  // namespace

// A group box of radio buttons, one per entry, laid out column by column; each button keeps
// its entry's object.
class TRadioGroupBox : public QGroupBox, public IGCRadioGroup, public IGCItems {
 public:
  // buttons_ is a member and a Qt child of the box at once. Members are destroyed before the
  // QGroupBox base deletes its children, so the button group has left the child list by then and
  // is not deleted twice.
  explicit TRadioGroupBox(QWidget* parent) : QGroupBox(parent), buttons_(this) {
    buttons_.setExclusive(true);
  }

  IGCItems& Items() override { return *this; }
  void SetItemIndex(std::int32_t index) override {
    // Any index outside the entries means no choice: with three entries, 3 becomes -1 and all
    // buttons go off.
    index_ = index >= 0 && index < Count() ? index : -1;
    // An exclusive group keeps one button on; none is chosen only without exclusivity.
    buttons_.setExclusive(false);
    for (std::int32_t i = 0; i < Count(); ++i) entries_[i].button->setChecked(i == index_);
    // After -1 the group stays non-exclusive until a valid index is set.
    buttons_.setExclusive(index_ >= 0);
  }
  // Gives the index last set through SetItemIndex. Clicks, Insert and Delete do not change it.
  std::int32_t ItemIndex() const { return index_; }

  // Nothing is batched: Insert, Set and Delete change the buttons at once.
  void BeginUpdate() override {}
  void EndUpdate() override {}
  std::int32_t Count() override { return static_cast<std::int32_t>(entries_.size()); }
  std::wstring TextAt(std::int32_t index) override {
    return index >= 0 && index < Count() ? entries_[index].button->text().toStdWString() : std::wstring();
  }
  Bo_ns::IQRBClass* ObjectAt(std::int32_t index) override {
    return index >= 0 && index < Count() ? entries_[index].object : nullptr;
  }
  void Set(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) override {
    if (index < 0 || index >= Count()) return;
    entries_[index].button->setText(QString::fromStdWString(text));
    entries_[index].object = object;
  }
  void Insert(std::int32_t index, const std::wstring& text, Bo_ns::IQRBClass* object) override {
    // With three entries, 7 becomes 3 and appends, while -2 becomes 0 and inserts at the front.
    index = std::clamp(index, 0, Count());
    auto* button = new QRadioButton(QString::fromStdWString(text), this);
    button->setObjectName(QStringLiteral("EditorRadioEntry"));
    // Qt keeps a child hidden if it is added to a parent that is already visible, so the button
    // needs its own show. It gets its place only with the next LayOut.
    button->show();
    entries_.insert(entries_.begin() + index, Entry{button, object});
    Renumber();
  }
  // Deletes the button but not the entry's object, which the box merely points to. The entries
  // behind it move up, hence the renumbering.
  void Delete(std::int32_t index) override {
    if (index < 0 || index >= Count()) return;
    buttons_.removeButton(entries_[index].button);
    delete entries_[index].button;
    entries_.erase(entries_.begin() + index);
    Renumber();
  }
  QRadioButton* ButtonAt(std::int32_t index) const {
    // Reads the vector's size directly because Count is not const and cannot be called here.
    return index >= 0 && index < static_cast<std::int32_t>(entries_.size()) ? entries_[index].button : nullptr;
  }
  QButtonGroup& Buttons() { return buttons_; }

  // Places the buttons in columns of equal rows below the caption.
  void LayOut(std::int32_t columns) {
    const std::int32_t count = Count();
    // Without entries rows would be 0 and the height below would be divided by it.
    if (count == 0) return;
    columns = std::max(1, columns);
    // Rounded up so that each entry finds a place: 5 entries in 2 columns give 3 rows. Entries 0
    // to 2 fill the first column and entry 3 starts the second.
    const std::int32_t rows = (count + columns - 1) / columns;
    const std::int32_t top = fontMetrics().height() + 2;
    // The rows share the height left below the caption. In a box 60 high with a font height of 16,
    // top is 18 and three rows get (60 - 18 - 4) / 3 = 12 pixels each.
    const std::int32_t rowHeight = std::max(1, (height() - top - 4) / rows);
    const std::int32_t columnWidth = std::max(1, (width() - 8) / columns);
    for (std::int32_t i = 0; i < count; ++i)
      entries_[i].button->setGeometry(4 + (i / rows) * columnWidth, top + (i % rows) * rowHeight, columnWidth,
                                      std::min(rowHeight, fontMetrics().height() + 6));
  }

 private:
  struct Entry {
    QRadioButton* button;
    Bo_ns::IQRBClass* object;
  };
  // Keeps each button's ID equal to its position in entries_, because the clicked ID is passed on
  // as the entry index. After an insertion at 0, the former IDs 0 and 1 have to become 1 and 2.
  // buttons() returns a list of its own, so removing buttons inside the loop does not disturb it.
  void Renumber() {
    for (QAbstractButton* button : buttons_.buttons()) buttons_.removeButton(button);
    for (std::int32_t i = 0; i < Count(); ++i) buttons_.addButton(entries_[i].button, i);
  }

  QButtonGroup buttons_;
  std::vector<Entry> entries_;
  std::int32_t index_ = -1;
};

// ---- radio button

TQRBEdit_RadioButton::TQRBEdit_RadioButton(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_RadioButton::~TQRBEdit_RadioButton() = default;

TQRBEditorBase* TQRBEdit_RadioButton::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                             TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_RadioButton(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_RadioButton::Describe() {
  static const TQRBClassDocInfo doc(L"RadioButton", L"Ist ein RadioButton.", kRadioButtonChildren, 6);
  return &doc;
}

bool TQRBEdit_RadioButton::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_RadioButton));
  return true;
}

// Only the property part of the bound name is looked up; the value part plays no role here.
bool TQRBEdit_RadioButton::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  if (!dataSource_ || !properties) return false;
  std::wstring property, value;
  SplitBoundName(name, property, value);
  return properties->ContainsCaption(property.c_str());
}

void TQRBEdit_RadioButton::DoBeginUpdate() {
  if (button_) return;
  button_ = new QRadioButton(GetPanel());
  button_->setObjectName(QStringLiteral("EditorRadioButton"));
  // Each button stands alone: the property, not the panel, decides which one is on.
  button_->setAutoExclusive(false);
  button_->setGeometry(kEdControlLeft, 4, kEdControlWidth, kEdControlHeight);
  button_->setText(RadioCaption(labelText_));
  // clicked comes from a click and not from setChecked, so the setChecked in DoUpdate does not
  // write the property back.
  QObject::connect(button_, &QRadioButton::clicked, button_, [this] { OnClick(); });
  FitWidth();
  button_->show();
}

// Takes the larger of the measured caption with its mark and Qt's size hint, then widens the
// result to LABELSIZE if that is declared. LABELSIZE never narrows the button: at a needed width
// of 90, a size of 120 gives 120 and a size of 60 leaves 90.
void TQRBEdit_RadioButton::FitWidth() {
  if (!button_) return;
  std::int32_t width = QFontMetrics(button_->font()).horizontalAdvance(button_->text()) + RadioMarkWidth(button_) + 4;
  width = std::max<std::int32_t>(width, button_->sizeHint().width());
  if (controlOptions_ && controlOptions_->IsDeclared(L"LABELSIZE")) {
    const std::int32_t size = controlOptions_->GetPropertyInt32(L"LABELSIZE");
    if (width < size) width = size;
  }
  button_->resize(width, button_->height());
}

// Replaces the caption from DoBeginUpdate with the provider's translation, or with the plain label
// if there is no provider. The new text may be longer, so the width is fitted again.
void TQRBEdit_RadioButton::DoUpdateEdLabel() {
  if (!button_) return;
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  const std::wstring caption = provider ? provider->TranslateLabel(labelText_, L"") : labelText_;
  button_->setText(QString::fromStdWString(caption.empty() ? std::wstring(L"No name") : caption));
  FitWidth();
}

void TQRBEdit_RadioButton::DoUpdate() {
  if (!dataSource_ || !button_) return;
  std::wstring value;
  // Done before any return further down, since OnClick needs propertyPart_ even if the selection
  // has no such property.
  SplitBoundName(propertyName_, propertyPart_, value);
  // The value is parsed once and then kept for the life of the editor. Text that cannot be parsed
  // counts as 0.
  if (!valueRead_) {
    std::int64_t number = 0;
    buttonValue_ = ParseWholeNumber(value, number) ? static_cast<std::int32_t>(number) : 0;
    valueRead_ = true;
  }
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyPart_.c_str(), false);
  if (!property) return;
  Bo_ns::TQRBPropertyData stored;
  property->GetValue(stored);
  std::uint32_t current = 0;
  // A user-defined value is compared by the ID of its item reference. Without a reference the ID
  // counts as 0, so a button with value 0 is then on.
  if (stored.GetType() == Bo_ns::VT_USERDEFINED) {
    Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyPart_);
    current = reference ? reference->GetID() : 0;
  } else {
    current = stored.ToUInt32();
  }
  // Both sides are compared as unsigned, so a button value of -1 would match a stored 4294967295.
  button_->setChecked(current == static_cast<std::uint32_t>(buttonValue_));
  button_->update();
}

// Since the button is not auto-exclusive, a click on one that is already on turns it off in Qt.
// The same value is then written again, and DoUpdate switches the button back on.
void TQRBEdit_RadioButton::OnClick() {
  if (inUpdate_ || !dataSource_ || !button_) return;
  if (dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyPart_.c_str(), false) : nullptr;
  if (!property) {
    DoUpdate();
    return;
  }
  Bo_ns::TQRBPropertyData stored;
  property->GetValue(stored);
  if (stored.GetType() == Bo_ns::VT_USERDEFINED) {
    Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyPart_);
    Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
    // An item-ID property is written as an object, not as a number, so the button's value is first
    // looked up as an ID. If no object is found nothing is written, and DoUpdate restores the
    // mark.
    Bo_ns::IQRBClass* object =
        reference && provider ? provider->FindItemObject(reference, static_cast<std::uint32_t>(buttonValue_)) : nullptr;
    if (object) WriteItemObject(dataSource_, manager, propertyPart_, object);
  } else {
    dataSource_->SetProperty<std::uint32_t>(static_cast<std::uint32_t>(buttonValue_), propertyPart_.c_str(), nullptr,
                                            L"");
  }
  // A refused write shows the stored value again.
  DoUpdate();
}

void TQRBEdit_RadioButton::ApplyDefaultSize() { FitSizeToControl(button_, 0, 0); }

// ---- radio group

TQRBEdit_RadioGroup::TQRBEdit_RadioGroup(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                         TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

TQRBEdit_RadioGroup::~TQRBEdit_RadioGroup() = default;

TQRBEditorBase* TQRBEdit_RadioGroup::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                            TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_RadioGroup(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_RadioGroup::Describe() {
  static const TQRBClassDocInfo doc(
      L"RadioGroup", L"Ist eine Gruppe von RadioButtons in der immer nur einer ausgewählt werden kann.",
      kRadioGroupChildren, 6);
  return &doc;
}

bool TQRBEdit_RadioGroup::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_RadioGroup));
  return true;
}

bool TQRBEdit_RadioGroup::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  if (!dataSource_ || !properties) return false;
  std::wstring property, type;
  SplitBoundName(name, property, type);
  return properties->ContainsCaption(property.c_str());
}

// The options are declared only if there is a definition, after the base class has declared its
// own.
void TQRBEdit_RadioGroup::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"Columns", &Bo_ns::ttypInt32);
  options->Declare(L"Width", &Bo_ns::ttypInt32);
}

void TQRBEdit_RadioGroup::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  TControlOptions* options = GetControlOptions();
  if (assigned->ContainsCaption(L"COLUMNS")) {
    const std::uint32_t columns = options->GetPropertyUInt32(L"COLUMNS");
    // Zero is skipped because DoUpdate divides by columns_. Large values are capped, so 200
    // becomes 64.
    if (columns != 0) columns_ = static_cast<std::int32_t>(std::min<std::uint32_t>(columns, 64));
  }
  if (assigned->ContainsCaption(L"WIDTH")) {
    const std::uint32_t width = options->GetPropertyUInt32(L"WIDTH");
    // A zero leaves groupWidth_ untouched; as long as it is 0, DoUpdate measures the captions
    // instead.
    if (width != 0) groupWidth_ = static_cast<std::int32_t>(std::min<std::uint32_t>(width, 10000));
  }
}

void TQRBEdit_RadioGroup::DoBeginUpdate() {
  if (group_) return;
  group_ = new TRadioGroupBox(GetPanel());
  group_->setObjectName(QStringLiteral("EditorRadioGroup"));
  group_->setGeometry(0, kEdControlTop, kRadioGroupWidth, kRadioRowHeight * 2);
  group_->setTitle(RadioCaption(labelText_));
  // Connected to the button group rather than to single buttons, so entries inserted later are
  // covered too.
  QObject::connect(&group_->Buttons(), &QButtonGroup::idClicked, group_, [this](int index) { OnClick(index); });
  group_->show();
  FitSizeToControl(group_, 0, 0);
}

void TQRBEdit_RadioGroup::DoEndUpdate() { TQRBEditorBase::DoEndUpdate(); }

void TQRBEdit_RadioGroup::DoUpdate() {
  if (!dataSource_ || !group_) return;
  std::wstring type;
  SplitBoundName(propertyName_, propertyPart_, type);
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyPart_);
  Bo_ns::IQRBItemIDDef* definition = nullptr;
  // A type named in the bound name takes precedence over the definition of the current reference.
  // If neither gives a definition, the update stops and the box keeps its entries and size.
  if (!type.empty()) {
    Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
    definition = broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(type)) : nullptr;
  } else if (reference) {
    definition = reference->GetDefinition();
  }
  if (!definition) return;
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
  // The provider's register comes first; the one of the reference is used only if the provider has
  // none.
  if (!items && reference) items = reference->GetRegister();
  Bo_ns::TObjectsList ids(nullptr, L"EDRadioIDs");
  // The list is filled here just for its count, which sets the height of the box. The entries
  // themselves come from FillGUIControl.
  counted_ = items && definition->GetSchema() ? items->ListProviders(definition->GetSchema(), ids) : 0;
  group_->setTitle(RadioCaption(labelText_));
  FillGUIControl(group_, manager, provider, propertyPart_);
  // 5 IDs in 2 columns give (5 / 2 + 1) * 20 = 60 pixels, and 6 IDs give 80. LayOut divides this
  // height among the rows it really needs.
  group_->resize(group_->width(), (counted_ / columns_ + 1) * kRadioRowHeight);
  std::int32_t width = groupWidth_;
  if (width == 0) {
    const QFontMetrics metrics(group_->font());
    std::wstring widest;
    // The longest text is chosen by its number of characters, and only that one is measured in
    // pixels.
    for (std::int32_t i = 0; i < group_->Count(); ++i)
      if (group_->TextAt(i).size() > widest.size()) widest = group_->TextAt(i);
    const std::int32_t mark = RadioMarkWidth(group_);
    // The title and the columns compete for the width. A title of 80 pixels asks for 105; a text
    // of 60 pixels in 2 columns with a mark of 20 asks for 160 plus twice kEdSpacing, and so wins.
    width = std::max<std::int32_t>(metrics.horizontalAdvance(group_->title()) + 25,
                                   metrics.horizontalAdvance(QString::fromStdWString(widest)) * columns_ +
                                       2 * mark + 2 * kEdSpacing);
  }
  group_->resize(width, group_->height());
  // Has to come last, because it reads the final width and height of the box as well as its
  // entries.
  group_->LayOut(columns_);
}

void TQRBEdit_RadioGroup::OnClick(std::int32_t index) {
  if (inUpdate_ || !dataSource_ || !group_) return;
  if (dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  // The index is the button's ID, which Renumber keeps equal to the entry's position. An entry
  // without an object writes nothing.
  Bo_ns::IQRBClass* object = group_->ObjectAt(index);
  if (manager && object) WriteItemObject(dataSource_, manager, propertyPart_, object);
  // A refused write shows the stored choice again.
  DoUpdate();
}

void TQRBEdit_RadioGroup::ApplyDefaultSize() { FitSizeToControl(group_, 0, 0); }

// This and the following getters also work before DoBeginUpdate has created the box; they then
// give null, 0, an empty text or -1.
QGroupBox* TQRBEdit_RadioGroup::GetGroup() const { return group_; }
std::int32_t TQRBEdit_RadioGroup::GetEntryCount() const { return group_ ? group_->Count() : 0; }
std::wstring TQRBEdit_RadioGroup::GetEntryText(std::int32_t index) const {
  return group_ ? group_->TextAt(index) : std::wstring();
}
std::int32_t TQRBEdit_RadioGroup::GetItemIndex() const { return group_ ? group_->ItemIndex() : -1; }
QRadioButton* TQRBEdit_RadioGroup::GetEntryButton(std::int32_t index) const {
  return group_ ? group_->ButtonAt(index) : nullptr;
}

}  // namespace Qrbobjedit
