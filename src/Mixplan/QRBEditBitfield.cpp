/*
 * Shows the bits of a number or of an item-ID set as check boxes and writes a clicked one back.
 * The bound name holds two parts, the property with the value and the definition whose items give
 * the boxes their captions. Every update splits that name, loads the bits and then captions those
 * that have an item. A click takes one of two routes: numbers are rewritten for each selected
 * object through action 58, and item-ID sets go through action 59 with the item's provider. After
 * either route the control is loaded again from the stored value.
 */
#include "Mixplan/QRBEditBitfield.h"

#include <QLabel>
#include <vector>

#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDBits.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/UndoManager.h"
#include "QRBUtil/CallTrace.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// Width of the control without a caption; DoUpdate takes kEdControlLeft off when there is one.
constexpr std::int32_t kBitsWideWidth = 350;

const TQRBClassDocInfo kBitsData[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0},
    {L"ItemTypeDef",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet werden können.", nullptr,
     0}};
const TQRBClassDocInfo kBitsOptions[] = {
    {L"Columns", L"Definiert die Anzahl an Spalten.", nullptr, 0},
    {L"InnerMargin", L"Definiert den Abstand innerhalb der einzelnen Checkboxes.", nullptr, 0},
    {L"LabelSize", L"Definiert die Größe in Pixeln des Textes vor dem checkbox control.", nullptr, 0}};
const TQRBClassDocInfo kBitsChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kBitsData, 2},
    {L"options", L"Unterstüte Options", kBitsOptions, 3},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// Null for an empty name, a missing broker or a type of another kind. DoUpdate then captions no
// bits and sets the used count to 0.
Bo_ns::IQRBItemIDDef* BitsDefinitionNamed(const std::wstring& name) {
  if (name.empty()) return nullptr;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  return broker ? dynamic_cast<Bo_ns::IQRBItemIDDef*>(broker->FindTypeDef(name)) : nullptr;
}

// The bit an item ID stands for in a bit set: its distance from the set's first ID.
std::int64_t BitOfItem(Bo_ns::IItemIDBits* bits, std::uint32_t id) {
  auto* set = dynamic_cast<Bo_ns::TItemIDBits*>(bits);
  return static_cast<std::int64_t>(id) - (set ? set->GetFirstID() : 0);
}

// How many bits a bit set holds: its stored width, 32 when it tells none.
std::int64_t WidthOfBits(Bo_ns::IItemIDBits* bits) {
  auto* set = dynamic_cast<Bo_ns::TItemIDBits*>(bits);
  const std::uint32_t width = set ? set->GetWidth() : 0;
  return width ? width : 32;
}

}  // namespace

// Splits at the first comma and trims nothing: "Flags,Items" gives "Flags" and "Items", "Flags"
// alone gives an empty second part, and "A,B,C" gives "A" and "B,C". Neither result may be the
// same string as name, because name is read again after first has been written.
void SplitBoundName(const std::wstring& name, std::wstring& first, std::wstring& second) {
  const std::size_t comma = name.find(L',');
  first = name.substr(0, comma);
  second = comma == std::wstring::npos ? std::wstring() : name.substr(comma + 1);
}

TQRBEdit_Bitfield::TQRBEdit_Bitfield(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName) {}

// The callback captures this editor, so the control must not keep it once the editor is gone.
TQRBEdit_Bitfield::~TQRBEdit_Bitfield() {
  if (control_) control_->OnBitChanged = nullptr;
}

TQRBEditorBase* TQRBEdit_Bitfield::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                          TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Bitfield(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Bitfield::Describe() {
  static const TQRBClassDocInfo doc(
      L"CheckBoxMulti",
      L"Mit dem Typ der Property in data wird die Anzahl der zu verwendeten Bits definiert. Der Wert eines Bits kann "
      L"mit der entprechenden CheckBox geändert werden.",
      kBitsChildren, 6);
  return &doc;
}

bool TQRBEdit_Bitfield::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_CheckBoxMulti));
  return true;
}

// Only the value part has to be among the properties. The definition part names a type, so it is
// not looked for there.
bool TQRBEdit_Bitfield::IsPropertyAvailable(const std::wstring& name, Bo_ns::TObjectsList* properties) {
  if (!dataSource_ || !properties) return false;
  std::wstring value, definition;
  SplitBoundName(name, value, definition);
  return properties->ContainsCaption(value.c_str());
}

void TQRBEdit_Bitfield::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"Columns", &Bo_ns::ttypUInt8);
  options->Declare(L"InnerMargin", &Bo_ns::ttypUInt8);
  options->Declare(L"ShowLabel", &Bo_ns::ttypUInt8);
}

// For columns and inner margin only the presence is kept, and DoUpdate reads their values each
// time. Options no longer assigned fall back to their defaults here, but a null list changes
// nothing.
void TQRBEdit_Bitfield::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  TControlOptions* options = GetControlOptions();
  columnsGiven_ = assigned->ContainsCaption(L"COLUMNS");
  innerMarginGiven_ = assigned->ContainsCaption(L"INNERMARGIN");
  showLabel_ = assigned->ContainsCaption(L"SHOWLABEL") ? options->GetPropertyUInt32(L"SHOWLABEL") : 0;
  labelWidth_ = 150;
  if (assigned->ContainsCaption(L"LABELSIZE")) {
    const std::int32_t size = options->GetPropertyInt32(L"LABELSIZE");
    // A negative size keeps the 150. Zero is accepted and lets the control start at the label's
    // left edge.
    if (size >= 0) labelWidth_ = size;
  }
}

void TQRBEdit_Bitfield::DoBeginUpdate() {
  if (control_) return;
  QLabel* label = GetLabel();
  label->setGeometry(kEdControlLeft, kEdLabelTop, kEdControlWidth, label->height());
  control_ = new Basecontrol::TQRBBitFieldEdit(GetPanel());
  control_->setObjectName(QStringLiteral("EditorBitField"));
  control_->setGeometry(kEdLeftAfterLabel, kEdControlTop, kBitsWideWidth, kEdControlHeight);
  control_->OnBitChanged = [this](Basecontrol::TQRBBitFieldEdit*, std::int32_t bit) { OnBitChange(bit); };
  // One column holds until DoUpdate finds the Columns option assigned.
  control_->SetColumns(1);
  control_->show();
}

void TQRBEdit_Bitfield::DoEndUpdate() {
  TQRBEditorBase::DoEndUpdate();
  if (!control_) return;
  control_->BeginItemUpdate();
  control_->EndItemUpdate();
}

// Without a provider the label text is shown untranslated. A non-zero ShowLabel keeps the label
// visible even when its caption is empty.
void TQRBEdit_Bitfield::DoUpdateEdLabel() {
  QLabel* label = GetLabel();
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  const std::wstring caption = provider ? provider->TranslateLabel(labelText_, L"") : labelText_;
  label->setText(QString::fromStdWString(caption));
  label->setVisible(showLabel_ != 0 || !caption.empty());
}

// Moves the control only sideways. A label at x 5 with a width of 150 puts it at 155; with neither
// label text nor ShowLabel it goes to 0.
void TQRBEdit_Bitfield::PlaceControl() {
  if (!control_) return;
  QLabel* label = GetLabel();
  label->resize(labelWidth_, label->height());
  const bool shown = showLabel_ != 0 || !labelText_.empty();
  control_->move(shown ? label->x() + labelWidth_ : 0, control_->y());
}

// Has to run before valueProperty_ or idDefinition_ is used, so DoUpdate and OnBitChange both call
// it first.
void TQRBEdit_Bitfield::SplitName() { SplitBoundName(propertyName_, valueProperty_, idDefinition_); }

// Layout and caption are set before the selection is looked at, so they are right even when no
// object is selected. The bits are touched only once there is a property manager.
void TQRBEdit_Bitfield::DoUpdate() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEdit_Bitfield::DoUpdate");
  if (!dataSource_ || !control_) return;
  TControlOptions* options = GetControlOptions();
  if (columnsGiven_) control_->SetColumns(static_cast<std::int32_t>(options->GetPropertyUInt32(L"COLUMNS")));
  if (innerMarginGiven_) control_->SetSpacing(static_cast<std::int32_t>(options->GetPropertyUInt32(L"INNERMARGIN")));
  PlaceControl();
  const QString caption = QString::fromStdWString(labelText_);
  control_->resize(caption.isEmpty() ? kBitsWideWidth : kBitsWideWidth - kEdControlLeft, control_->height());
  control_->SetText(caption.toStdWString());
  control_->SetFixedText(!caption.isEmpty());
  SplitName();
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  control_->BeginItemUpdate();
  // Closes the item update on every way out of the function, so the control is not left in the
  // middle of one.
  struct EndScope {
    Basecontrol::TQRBBitFieldEdit* control;
    ~EndScope() { control->EndItemUpdate(); }
  } end{control_};
  // Clears what the previous object left behind. If the property is missing or has a type not
  // handled below, the boxes stay off.
  control_->ClearBitTexts();
  control_->SetDataBits(0);
  Bo_ns::IQRBProperty* property = manager->GetProperty(valueProperty_.c_str(), false);
  Bo_ns::TQRBPropertyData value;
  if (property) property->GetValue(value);
  Bo_ns::IItemIDBits* bits = nullptr;
  switch (value.GetType()) {
    // Widened with its sign, so -2 sets every bit except bit 0.
    case Bo_ns::VT_I4: control_->SetDataBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(value.ToInt32()))); break;
    case Bo_ns::VT_UI1:
    case Bo_ns::VT_UI2:
    case Bo_ns::VT_UI4: control_->SetDataBits(value.ToUInt32()); break;
    case Bo_ns::VT_USERDEFINED:
      bits = dynamic_cast<Bo_ns::IItemIDBits*>(value.GetObject());
      // For an item-ID set the bits are the ID value of the object itself.
      if (bits) control_->SetDataBits(bits->AsRefBase()->GetID());
      break;
    default: break;
  }
  std::int32_t count = 0;
  Bo_ns::IQRBItemIDDef* definition = BitsDefinitionNamed(idDefinition_);
  Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
  Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
  // An item-ID set knows its own register and can stand in for the provider's. A plain number has
  // no such fallback and gets no captions without a provider.
  if (!items && bits) items = bits->AsRefBase()->GetRegister();
  if (definition && items) {
    Bo_ns::TObjectsList entries(nullptr, L"EDBitItems");
    items->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IQRBClass*>(manager), definition, entries);
    for (auto it = entries.Begin(); it != entries.End(); ++it) {
      auto* item = dynamic_cast<Bo_ns::IItemIDProvider*>(it->GetObject<Bo_ns::IQRBClass>());
      const std::wstring caption = it->GetCaption();
      if (!item || caption.empty()) continue;
      // In a set, bits count from its first ID: with first ID 100, item 103 is bit 3. For a plain
      // number the item's ID is the bit itself.
      const std::int64_t bit = bits ? BitOfItem(bits, item->GetID()) : item->GetID();
      // Items that fall outside the value are dropped. A set of width 16 takes bits 0 to 15, and a
      // plain number is limited to the 64 bits the control is given.
      if (bit < 0 || bit >= (bits ? WidthOfBits(bits) : 64)) continue;
      control_->SetBitText(static_cast<std::int32_t>(bit), caption);
      // This is the highest captioned bit plus one, not the number of items: captions on bits 0, 2
      // and 5 give 6, so gaps are counted too.
      if (bit + 1 > count) count = static_cast<std::int32_t>(bit + 1);
    }
  }
  control_->SetUsedBits(count);
}

// Only the bits are cleared; captions and the used count stay until the next DoUpdate with an
// object.
void TQRBEdit_Bitfield::DoUpdateEmpty() {
  if (control_) control_->SetDataBits(0);
}

// The control has already flipped the bit when this is called, so the new state is read from it.
// Changes during an update are ignored.
void TQRBEdit_Bitfield::OnBitChange(std::int32_t bit) {
  if (inUpdate_ || !dataSource_ || !control_) return;
  // A non-zero result means the click was used for the label, so the flipped bit is taken back by
  // loading the stored value.
  if (OnLabelClick(control_) != 0) {
    DoUpdate();
    return;
  }
  // Action 58 is the one that writes numbers, so a change arriving while it runs must not start
  // another write.
  if (dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  SplitName();
  Bo_ns::IQRBProperty* property = manager->GetProperty(valueProperty_.c_str(), false);
  if (!property) return;
  const bool on = ((control_->GetDataBits() >> bit) & 1u) != 0;
  const std::wstring text =
      Platform::FormatW(L"%s = %s", control_->GetBitText(bit).c_str(), on ? L"On" : L"Off");
  Bo_ns::TQRBPropertyData value;
  property->GetValue(value);
  // The type held by the selected object picks the route. Every break in this switch, also one
  // after a failed step, leads to the DoUpdate at the end.
  switch (value.GetType()) {
    case Bo_ns::VT_I4:
    case Bo_ns::VT_UI1:
    case Bo_ns::VT_UI2:
    case Bo_ns::VT_UI4: WriteNumericBit(bit, on, text); break;
    case Bo_ns::VT_USERDEFINED: {
      auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(value.GetObject());
      if (!bits) break;
      const std::uint32_t number = static_cast<std::uint32_t>(bit);
      // The set is asked with the bit number, not with an item ID. A bit without a provider cannot
      // be written.
      Bo_ns::IItemIDProvider* item = bits->AsRefBase()->GetProvider(&number);
      if (!item) break;
      TQRBEditCtrlDragObject* params = dataSource_->CreateActionParams(59, control_, true, false);
      if (!params) break;
      // Resets the parameters on each way out from here, including the breaks before the action
      // runs.
      struct ResetScope {
        TQRBEditCtrlDragObject* params;
        ~ResetScope() { params->Reset(); }
      } reset{params};
      params->SetParam(L"Value", on);
      params->SetParam(L"Property", valueProperty_);
      // The action takes the provider itself, so the parameter refers to it: a parameter set
      // by value would hold a copy that is no registered provider.
      auto* providerObject = dynamic_cast<Bo_ns::IQRBClass*>(item);
      if (!providerObject) break;
      Bo_ns::TQRBPropertyManager* values = params->GetPropertyManager();
      values->SetGroupNumber(kActionParamsGroup, kActionParamsGroupNumber);
      Bo_ns::TQRBPropertyInfoTypesEx description(
          L"PROVIDER", Bo_ns::ttyp(&Bo_ns::ClassID_TItemIDProvider, Bo_ns::TQRBVarParam()),
          Bo_ns::tstor(providerObject), &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
      // Without the PROVIDER parameter the action would not know its item, so it is not run.
      if (!values->CreateProperty(description, kActionParamsGroupNumber, true)) break;
      dataSource_->ExecuteAction(59, params);
      break;
    }
    default: break;
  }
  // A refused write shows the stored bits again.
  DoUpdate();
}

// Sets or clears one bit in every selected object that holds a number. Needs dataSource_ set,
// valueProperty_ already split off and bit within 0 to 63, since a larger shift is undefined.
void TQRBEdit_Bitfield::WriteNumericBit(std::int32_t bit, bool on, const std::wstring& text) {
  struct Target {
    Bo_ns::IQRBEditObject* element;
    Bo_ns::TListObject entry;
    Bo_ns::IQRBPropertyManager* manager;
  };
  // The targets are gathered first, each with its own copy of the list entry, so the loop that
  // writes does not walk the selection while actions run. Entries without an edit object or a
  // property manager are left out.
  std::vector<Target> targets;
  Bo_ns::TObjectsList& selection = dataSource_->GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(dataSource_->GetBO(&*it));
    if (element && manager) targets.push_back({element, *it, manager});
  }
  if (targets.empty()) return;
  // The one is 64 bits wide, so bits above 31 can be shifted as well.
  const std::uint64_t mask = std::uint64_t{1} << bit;
  Bo_ns::IUndoManager* undo = dataSource_->GetUndoManager();
  // Every object keeps its other bits; the writes of all of them are one step.
  if (undo) undo->BeginEdit();
  bool written = false;
  for (Target& target : targets) {
    Bo_ns::IQRBProperty* property = target.manager->GetProperty(valueProperty_.c_str(), false);
    if (!property) continue;
    Bo_ns::TQRBPropertyData value;
    property->GetValue(value);
    std::uint64_t stored = 0;
    switch (value.GetType()) {
      // Going through the unsigned type keeps the sign out of the upper half: -1 becomes
      // 0xFFFFFFFF, and clearing bit 0 gives 0xFFFFFFFE, stored as -2.
      case Bo_ns::VT_I4: stored = static_cast<std::uint32_t>(value.ToInt32()); break;
      case Bo_ns::VT_UI1:
      case Bo_ns::VT_UI2:
      case Bo_ns::VT_UI4: stored = value.ToUInt32(); break;
      // Continues the loop over the targets, so an object whose property is not a number is passed
      // over.
      default: continue;
    }
    // Worked out for each object from its own value: setting bit 1 turns a stored 5 into 7 and a
    // stored 8 into 10, and clearing bit 2 turns 5 into 1. This is why each object gets its own
    // action call.
    const std::uint64_t next = on ? stored | mask : stored & ~mask;
    TQRBEditCtrlDragObject* params = dataSource_->CreateActionParams(58, control_, false, false);
    if (!params) continue;
    struct ResetScope {
      TQRBEditCtrlDragObject* params;
      ~ResetScope() { params->Reset(); }
    } reset{params};
    params->AddSrcObject(target.element, params->HasFlags(edo_OwnedSrcObjects), &target.entry);
    params->SetParam(L"PropertyName", valueProperty_.c_str());
    // The value goes back in the property's own type. A bit beyond that type is cut off: bit 9 on
    // a one-byte 5 gives 0x205, which is written as 5.
    switch (value.GetType()) {
      case Bo_ns::VT_I4: params->SetParam(L"PropertyValue", static_cast<std::int32_t>(next)); break;
      case Bo_ns::VT_UI1: params->SetParam(L"PropertyValue", static_cast<std::uint8_t>(next)); break;
      case Bo_ns::VT_UI2: params->SetParam(L"PropertyValue", static_cast<std::uint16_t>(next)); break;
      default: params->SetParam(L"PropertyValue", static_cast<std::uint32_t>(next)); break;
    }
    params->SetParam(L"PropertyValueStr", text);
    // Running the action is not enough; it must also report 1 in ResProperty. One object that was
    // written suffices to refresh the list.
    if (dataSource_->ExecuteAction(58, params) && params->GetParamInt(L"ResProperty") == 1) written = true;
  }
  // The title joins the element type and the bit's text, as in "Set Channel 'Mute = On'". The list
  // is refreshed once, after the step is closed.
  if (undo) undo->EndEdit(L"Set " + dataSource_->GetElementTypeName() + L" '" + text + L"'");
  if (written) dataSource_->UpdateObjectsList();
}

std::wstring TQRBEdit_Bitfield::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, control_, panel_);
}

// Places the control first, so the size is fitted to its final position.
void TQRBEdit_Bitfield::ApplyDefaultSize() {
  PlaceControl();
  FitSizeToControl(control_, 0, 0);
}

// Colours the control's own text; before DoBeginUpdate has made the control there is nothing to
// colour.
void TQRBEdit_Bitfield::SetLabelHighlight(bool on) {
  if (control_) control_->SetTextColor(on ? Qrbpaint_ns::clHighlight : Qrbpaint_ns::clWindowText);
}

}  // namespace Qrbobjedit
