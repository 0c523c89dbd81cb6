/*
 * Edits a number or an item reference by turning a knob. DoUpdate reads the property, sets the
 * knob's range from the options, the type or the selectable items, and shows the value without
 * writing it. A turn comes back through OnChange, which writes the position in the property's own
 * type, while OnGetValueStr supplies the text for the position. For references DoUpdate fills a
 * sorted list of usable IDs, and OnChange relies on that list to turn a position between two IDs
 * into one that exists. DoBeginUpdate has to create the knob first, since the other steps return
 * without it.
 */
#include "Mixplan/QRBEditPot.h"

#include <algorithm>
#include <limits>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "Mixplan/ControlOptions.h"
#include "Mixplan/GuiUpdateControls.h"
#include "Mixplan/QRBEditorFactory.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "services/EditorContainerProvider.h"

namespace Qrbobjedit {

namespace {

// The row counts are repeated by hand where a table is used: 7 for this one and 5 for kPotOptions,
// both in kPotChildren, and 6 for kPotChildren in Describe. A new row needs its count raised too.
const TQRBClassDocInfo kPotData[] = {
    {L"ItemID",
     L"Property vom typ [ItemID] (@ref UserdefinedTypes) umfasst beliebige referenzen die mit ItemID abgebildet werden.",
     nullptr, 0},
    {L"byte", L"Property vom typ [BYTE] (@ref StaticTypes)", nullptr, 0},
    {L"char", L"Property vom typ [CHAR] (@ref StaticTypes)", nullptr, 0},
    {L"word", L"Property vom typ [WORD] (@ref StaticTypes)", nullptr, 0},
    {L"short", L"Property vom typ [SHORT] (@ref StaticTypes)", nullptr, 0},
    {L"uint", L"Property vom typ [UINT] (@ref StaticTypes)", nullptr, 0},
    {L"int", L"Property vom typ [INT] (@ref StaticTypes)", nullptr, 0}};
const TQRBClassDocInfo kPotOptions[] = {
    {L"PickProperty", L"Siehe ...", nullptr, 0},
    {L"PotMin", L"Definiert den minimalen Wert, der editiert werden kann.", nullptr, 0},
    {L"PotMax", L"Definiert den maximalen Wert, der editiert werden kann.", nullptr, 0},
    {L"Units", L"Definiert die Einheit, die als Text hinter dem Zahlenwert auftaucht.", nullptr, 0},
    {L"MinStr", L"Definiert den Text, der anstelle des Zahlenwertes auftaucht, wenn dieser gleich PotMin ist.",
     nullptr, 0}};
const TQRBClassDocInfo kPotChildren[] = {
    {L"data", L"Folgende Typen werden unterstützt", kPotData, 7},
    {L"options", L"Unterstüte Options", kPotOptions, 5},
    {L"enabled", L"Siehe ...", nullptr, 0},
    {L"visible", L"Siehe ...", nullptr, 0},
    {L"align", L"Siehe ...", nullptr, 0},
    {L"margins", L"Siehe ...", nullptr, 0}};

// A knob position in the width of a property type.
std::int32_t PotCutToType(std::uint16_t type, std::int64_t value) {
  // Values beyond the type wrap around instead of stopping at its limit: 300 becomes 44 as VT_UI1,
  // and 200 becomes -56 as VT_I1. Types not listed, among them VT_UI4 and item references, keep
  // their 32 bits as a signed number.
  switch (type) {
    case Bo_ns::VT_I2: return static_cast<std::int16_t>(value);
    case Bo_ns::VT_I1: return static_cast<std::int8_t>(value);
    case Bo_ns::VT_UI1: return static_cast<std::uint8_t>(value);
    case Bo_ns::VT_UI2: return static_cast<std::uint16_t>(value);
    default: return static_cast<std::int32_t>(value);
  }
}

}  // namespace

// The list of usable IDs exists from the start, so its count can be asked without a null test; an
// empty list means that positions are taken as they are.
TQRBEdit_Pot::TQRBEdit_Pot(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                           TQRBEditControllerBase* dataSource, const std::wstring& propertyName)
    : TQRBEditorBase(guiFrame, parentControl, dataSource, propertyName),
      usable_(std::make_unique<Bo_ns::TObjectsList>(nullptr, L"EDPotItems")) {}

// The callbacks hold a plain pointer to this editor, while the knob is a child of the panel. They
// are emptied so that a knob that outlives the editor, and perhaps loses the focus while the panel
// goes away, does not call into a destroyed object.
TQRBEdit_Pot::~TQRBEdit_Pot() {
  if (!knob_) return;
  knob_->OnChange = nullptr;
  knob_->OnEnter = nullptr;
  knob_->OnGetValueStr = nullptr;
}

TQRBEditorBase* TQRBEdit_Pot::Create(TQRBEditorGUIFrame* guiFrame, QWidget* parentControl,
                                     TQRBEditControllerBase* dataSource, const std::wstring& propertyName) {
  return new TQRBEdit_Pot(guiFrame, parentControl, dataSource, propertyName);
}

const TQRBClassDocInfo* TQRBEdit_Pot::Describe() {
  static const TQRBClassDocInfo doc(L"Potentiometer", L"Description of Potentiometer", kPotChildren, 6);
  return &doc;
}

bool TQRBEdit_Pot::InitFactoryInfo() {
  SetFactoryInfo(GetEditorFactoryInfo(EDID_Pot));
  return true;
}

void TQRBEdit_Pot::DescribeDefParams() {
  TQRBEditorBase::DescribeDefParams();
  // The flags are reset before the definition is tested, so without a definition no option counts
  // as given and the knob takes the range of the property's type.
  minGiven_ = maxGiven_ = unitsGiven_ = minStrGiven_ = false;
  if (!definition_) return;
  TControlOptions* options = GetControlOptions();
  options->Declare(L"PotMin", &Bo_ns::ttypInt32);
  options->Declare(L"PotMax", &Bo_ns::ttypInt32);
  options->Declare(L"Size", &Bo_ns::ttypInt32);
  options->Declare(L"Units", &Bo_ns::ttypString127);
  options->Declare(L"MinStr", &Bo_ns::ttypString127);
}

// Only the presence of the options is noted here; DoUpdate reads their values. This keeps an
// assigned PotMin of 0 apart from a PotMin that was not given at all. Without a list the flags
// stay as they are.
void TQRBEdit_Pot::ReadDefParams(Bo_ns::TObjectsList* assigned) {
  if (!assigned) return;
  minGiven_ = assigned->ContainsCaption(L"POTMIN");
  maxGiven_ = assigned->ContainsCaption(L"POTMAX");
  unitsGiven_ = assigned->ContainsCaption(L"UNITS");
  minStrGiven_ = assigned->ContainsCaption(L"MINSTR");
}

void TQRBEdit_Pot::DoBeginUpdate() {
  if (knob_) return;
  knob_ = new Qrbpotctrl::TQRBPotCtrl(GetPanel());
  knob_->setObjectName(QStringLiteral("EditorPot"));
  std::int32_t size = 0;
  if (controlOptions_ && controlOptions_->IsDeclared(L"SIZE")) size = controlOptions_->GetPropertyInt32(L"SIZE");
  // A missing size, 0 or a negative one gives the default of 20.
  knob_->SetPotSize(size >= 1 ? size : 20);
  // The whole layout is derived from the knob's size: 20 gives a scale of 24, a centre line at 26
  // and a control 50 high.
  const std::int32_t s = knob_->GetPotSize();
  knob_->SetScalaSize(static_cast<std::int32_t>(s * 1.2));
  knob_->SetPotX(100);
  knob_->SetPotY(static_cast<std::int32_t>(s * 1.3));
  knob_->setGeometry(0, kEdControlTop, 300, static_cast<std::int32_t>(s * 2.5));
  knob_->OnGetValueStr = [this](Qrbpotctrl::TQRBPotCtrl*, std::wstring& text) { OnGetValueStr(text); };
  knob_->SetValueFieldLength(100);
  knob_->OnChange = [this](Qrbpotctrl::TQRBPotCtrl*) { OnChange(); };
  knob_->OnEnter = [this](Qrbpotctrl::TQRBPotCtrl*) { OnPickPropertyClick(knob_); };
  // Each turn is written at once, as one step of its own.
  knob_->SetChangeImmediate(true);
  knob_->show();
  // The panel takes its height from the knob, 55 for a control 50 high, and keeps its width.
  GetPanel()->resize(GetPanel()->width(), knob_->height() + 5);
}

void TQRBEdit_Pot::DoUpdate() {
  if (!dataSource_ || !knob_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  if (!manager) return;
  Bo_ns::IQRBProperty* property = manager->GetProperty(propertyName_.c_str(), false);
  TControlOptions* options = GetControlOptions();
  // The positions set here are shown, not written.
  knob_->SetChangeImmediate(false);
  // Switches the immediate writing on again however DoUpdate is left, by an exception too.
  // Otherwise later turns by the user would no longer be written at once.
  struct ImmediateScope {
    Qrbpotctrl::TQRBPotCtrl* knob;
    ~ImmediateScope() { knob->SetChangeImmediate(true); }
  } immediate{knob_};
  if (property) {
    Bo_ns::TQRBPropertyData value;
    property->GetValue(value);
    // A limit given as an option wins over the one passed in, separately for each end. The
    // position is set after both limits, so that the limits of a former selection no longer apply
    // to it.
    auto range = [&](std::int64_t low, std::int64_t high, std::int32_t position) {
      knob_->SetMin(minGiven_ ? options->GetPropertyInt32(L"POTMIN") : static_cast<std::int32_t>(low));
      knob_->SetMax(maxGiven_ ? options->GetPropertyInt32(L"POTMAX") : static_cast<std::int32_t>(high));
      knob_->SetPosition(position);
    };
    constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
    switch (value.GetType()) {
      case Bo_ns::VT_I2: range(-32768, 32767, value.ToInt16()); break;
      case Bo_ns::VT_I1: range(-128, 127, value.ToInt8()); break;
      case Bo_ns::VT_I4: range(std::numeric_limits<std::int32_t>::min(), kIntMax, value.ToInt32()); break;
      case Bo_ns::VT_UI1: range(0, 0xFF, value.ToInt32()); break;
      case Bo_ns::VT_UI2: range(0, 0xFFFF, value.ToInt32()); break;
      // The knob counts in 32 signed bits: an unsigned 32-bit property turns up to their top.
      case Bo_ns::VT_UI4: range(0, kIntMax, static_cast<std::int32_t>(std::min<std::int64_t>(value.ToUInt32(), kIntMax))); break;
      case Bo_ns::VT_USERDEFINED: {
        usable_->Clear();
        Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyName_);
        Bo_ns::IQRBItemIDDef* definition = reference ? reference->GetDefinition() : nullptr;
        // The provider's item register comes first; the reference's own serves where there is no
        // provider or it has no register. Without a register or a definition the list of usable
        // IDs stays empty.
        Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
        Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
        if (!items && reference) items = reference->GetRegister();
        if (definition && items)
          items->FilterObjectProviderIDs(dynamic_cast<Bo_ns::IQRBClass*>(manager), definition, *usable_);
        // IDs are unsigned but kept in a signed value, so the comparison casts them; one above
        // 0x7FFFFFFF would otherwise sort first as a negative number. The range below and
        // UsableIDAt both depend on this ascending order.
        usable_->Sort([](const Bo_ns::TListObject& a, const Bo_ns::TListObject& b) {
          return static_cast<std::uint32_t>(a.GetValue()) < static_cast<std::uint32_t>(b.GetValue());
        });
        Bo_ns::TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
        // The schema's limits serve only while no usable ID is known. With a schema of 1 to 1000
        // and the usable IDs 5, 9 and 40, the knob runs from 5 to 40.
        std::int64_t low = schema ? schema->lowestID : 0;
        std::int64_t high = schema ? schema->highestID : 0;
        if (!(usable_->Count() == 0)) {
          low = static_cast<std::uint32_t>(usable_->GetItem(0).GetValue());
          high = static_cast<std::uint32_t>(usable_->Last().GetValue());
        }
        // Both ends are held at the highest signed 32-bit number, the most the knob can count to.
        // Without a reference the position is 0.
        range(std::min(low, kIntMax), std::min(high, kIntMax), reference ? static_cast<std::int32_t>(reference->GetID()) : 0);
        break;
      }
      default: break;
    }
  }
  // Both texts are set at each update, to an empty string when the option was not given, so no
  // earlier text stays on the knob.
  knob_->SetUnits(unitsGiven_ ? options->GetPropertyText(L"UNITS", nullptr, L"") : std::wstring());
  knob_->SetMinStr(minStrGiven_ ? options->GetPropertyText(L"MINSTR", nullptr, L"") : std::wstring());
  knob_->SetCaption(labelText_);
}

// Gives the highest usable ID that is not above the position. With 5, 9 and 40, a position of 20
// gives 9 and 40 gives 40. A position below the first ID, such as 3, gives that first ID, and with
// an empty list the position itself comes back.
std::int32_t TQRBEdit_Pot::UsableIDAt(std::int32_t position) {
  if ((usable_->Count() == 0)) return position;
  std::int32_t chosen = usable_->GetItem(0).GetValue();
  for (auto it = usable_->BeginConst(); it != usable_->EndConst(); ++it) {
    // The search may stop at the first greater ID only because DoUpdate sorted the list as
    // unsigned numbers.
    if (static_cast<std::uint32_t>(it->GetValue()) > static_cast<std::uint32_t>(position)) break;
    chosen = it->GetValue();
  }
  return chosen;
}

// Called by the knob when it needs its value as text. Each early return leaves the passed text
// untouched.
void TQRBEdit_Pot::OnGetValueStr(std::wstring& text) {
  if (!dataSource_ || !knob_) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyName_.c_str(), false) : nullptr;
  if (!property) return;
  Bo_ns::tpres* presentation = property->GetDescription().GetPresentation();
  if (!presentation) return;
  Bo_ns::TQRBPropertyData value;
  // The stored value is read for its type. The switch below replaces its content with the knob's
  // position in that same type, so the presentation formats what the knob shows and not what was
  // last written. Types without a case, item references among them, are formatted with the stored
  // value.
  property->GetValue(value);
  const std::uint16_t type = value.GetType();
  const std::int32_t position = PotCutToType(type, knob_->GetPosition());
  switch (type) {
    case Bo_ns::VT_I2: value = Bo_ns::TQRBPropertyData(static_cast<std::int16_t>(position)); break;
    case Bo_ns::VT_I4: value = Bo_ns::TQRBPropertyData(position); break;
    case Bo_ns::VT_I1: value = Bo_ns::TQRBPropertyData(static_cast<std::int8_t>(position)); break;
    case Bo_ns::VT_UI1: value = Bo_ns::TQRBPropertyData(static_cast<std::uint8_t>(position)); break;
    case Bo_ns::VT_UI2: value = Bo_ns::TQRBPropertyData(static_cast<std::uint16_t>(position)); break;
    case Bo_ns::VT_UI4: value = Bo_ns::TQRBPropertyData(static_cast<std::uint32_t>(position)); break;
    default: break;
  }
  std::wstring shown;
  if (!presentation->FormatValue(manager, value, shown)) return;
  // A description holds its own copy of the plain presentation: one that writes the number
  // as the plain one does leaves the knob its own text with the units.
  std::wstring plain;
  if (Bo_ns::tpresPlain.FormatValue(manager, value, plain) && plain == shown) return;
  text = Hwinfo_ns::TStringParser::ExpandString(dynamic_cast<Bo_ns::IQRBClass*>(manager), shown, L"", 0);
}

void TQRBEdit_Pot::OnChange() {
  // OnLabelClick is asked first, and any answer other than 0 ends the change without writing.
  if (!knob_ || OnLabelClick(knob_) != 0) return;
  if (!dataSource_ || !dataSource_->GetSelectedLO() || dataSource_->IsActionRunning(58)) return;
  Bo_ns::IQRBPropertyManager* manager = SelectedManager(dataSource_);
  Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(propertyName_.c_str(), false) : nullptr;
  if (!property) return;
  std::int32_t value = knob_->GetPosition();
  // The position is moved to an existing ID before the comparisons below, so turning the knob
  // within the gap between two IDs is no change.
  if (!(usable_->Count() == 0)) value = UsableIDAt(value);
  Bo_ns::TQRBPropertyData stored;
  property->GetValue(stored);
  const std::uint16_t type = stored.GetType();
  const wchar_t* name = propertyName_.c_str();
  // The knob also reports when it loses the focus: a value already stored is no new step.
  switch (type) {
    case Bo_ns::VT_I2:
    case Bo_ns::VT_I4:
    case Bo_ns::VT_I1:
    case Bo_ns::VT_UI1:
    case Bo_ns::VT_UI2:
      // Both sides are cut to the property's width before they are compared, so they match exactly
      // when the write would store the same value again.
      if (PotCutToType(type, value) == PotCutToType(type, stored.ToInt32())) return;
      break;
    case Bo_ns::VT_UI4:
      // Compared as unsigned, since a stored number above the signed range has no equal among the
      // signed positions.
      if (static_cast<std::uint32_t>(value) == stored.ToUInt32()) return;
      break;
    default: break;
  }
  // The template argument has to fit the property's type; each case therefore casts the position
  // to exactly that width before writing.
  switch (type) {
    case Bo_ns::VT_I2: dataSource_->SetProperty<std::int16_t>(static_cast<std::int16_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_I4: dataSource_->SetProperty<std::int32_t>(value, name, nullptr, L""); break;
    case Bo_ns::VT_I1: dataSource_->SetProperty<char>(static_cast<char>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI1: dataSource_->SetProperty<std::uint8_t>(static_cast<std::uint8_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI2: dataSource_->SetProperty<std::uint16_t>(static_cast<std::uint16_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_UI4: dataSource_->SetProperty<std::uint32_t>(static_cast<std::uint32_t>(value), name, nullptr, L""); break;
    case Bo_ns::VT_USERDEFINED: {
      Bo_ns::IItemIDRefBase* reference = GetItemIDRef(manager, propertyName_);
      // The ID already referenced is not written again, for the same reason as the numbers above.
      if (!reference || reference->GetID() == static_cast<std::uint32_t>(value)) return;
      Qrbapp::IQRBEditorContainerProvider* provider = GetProvider();
      // A reference is written through the object that has the ID, not as a bare number. If there
      // is no provider or it finds no object, the property stays unchanged.
      Bo_ns::IQRBClass* object = provider ? provider->FindItemObject(reference, static_cast<std::uint32_t>(value)) : nullptr;
      if (object) WriteItemObject(dataSource_, manager, propertyName_, object);
      break;
    }
    default: break;
  }
}

std::wstring TQRBEdit_Pot::GetInfoText() {
  return TQRBEditorBase::GetInfoText() + ControlInfoText(layoutFlags_ & kEdGUIInit, knob_, panel_);
}

void TQRBEdit_Pot::ApplyDefaultSize() { FitSizeToControl(knob_, 0, 5); }

// The label text is the knob's own caption, set in DoUpdate, so highlighting the label means
// changing the knob's foreground colour.
void TQRBEdit_Pot::SetLabelHighlight(bool on) {
  if (knob_) knob_->SetFGColor(on ? Qrbpaint_ns::clHighlight : Qrbpaint_ns::clWindowText);
}

}  // namespace Qrbobjedit
