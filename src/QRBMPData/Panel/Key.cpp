/*
 * Implements a key of a panel, a screen control or a virtual carrier, whose properties, type and
 * logic address follow from where it sits in the object tree. The key's function picks its
 * property class: writing FUNCTIONID leads through the class choice to InitKey, which runs after
 * the base class has handled the change. Colours, labels and logic sources are numbered
 * properties, with the colour sources first and the label sources after them in one shared list,
 * so the entry methods have to keep both counts and that list in step. After a read, surplus
 * entries are trimmed and project-wide fixes are put off to after-load procs.
 */
#include "QRBMPData/Panel/Key.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ItemRegister.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/VarString2.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/XMLDefined.h"
#include "QRBData/XMLDefinedFormerNames.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPIDTypes.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPTextFormatter.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "services/QRBParser.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kNoLink = 0x7FFFFFFA;
// The colour GetColorRGB answers when the index, the palette entry or its RGBVALUE is missing.
constexpr std::uint32_t kNoPaletteColor = 0xFFDDDDDD;
// Bit of the carrier's lock state that makes SetFunction keep a function the key already has.
constexpr std::uint32_t kLockFunction = 2;

// Indexed by key type minus 5, so the order is fixed: type 5 is the first name, type 8 gives index
// 3, "pktTFTSoftBtn", type 11 gives index 6, "pktVirtual", and type 26 is the last.
const wchar_t* const kKeyTypeNames[] = {
    L"pktLCD",          L"pktSelector",       L"pktQ7Fader",     L"pktTFTSoftBtn",
    L"pktQ7Small",      L"pktQ7BigSF",        L"pktVirtual",     L"pktQ7FaderSF",
    L"pktQ7CWSmall",    L"pktQ7CWBig",        L"pktQ7CABig",     L"pktQ7CABigNoRed",
    L"pktQ7CABigFader", L"pktGPI",            L"pktQ7BigBF",     L"pkt4489",
    L"pktNKK_RdYe",     L"pktCDMotorFaderKnob", L"pkt8xxx18x13", L"pkt8xxx22x13",
    L"pkt8xxx22x16",    L"pkt8xxx16x11"};
constexpr std::uint32_t kFirstKeyTypeName = 5;

// The ID types of the automix binding.
constexpr std::int32_t ID_TYPE_MIXER = 90;
constexpr std::int32_t ID_TYPE_AUTOMIX = 93;
constexpr std::int32_t ID_TYPE_AUTOMIX_DUMMY = 94;

// A reference without a definition or schema answers -1, which equals none of the ID types above,
// so callers can compare without a separate null test.
std::int32_t SchemaKeyOf(IItemIDRefBase* reference) {
  IQRBItemIDDef* definition = reference->GetDefinition();
  TObjectIDSchema* schema = definition ? definition->GetSchema() : nullptr;
  return schema ? schema->key : -1;
}

// The getters carry the key as a void pointer. It has to be made from a TKey pointer, as Computed
// and ComputedText do, because a pointer to one of the base classes could hold another address.
TKey* KeySelf(void* self) { return static_cast<TKey*>(self); }

// Builds the access of a property that has a getter and an empty setter. The getter is a plain
// function pointer and can capture nothing, so the calculation is passed as the type Fn and a
// fresh object of it is made on each read.
template <typename Value, typename Fn>
tacc Computed(TKey* key) {
  return tacc(TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                           out = TQRBPropertyData(static_cast<Value>(Fn()(KeySelf(self))));
                           return true;
                         },
                         key},
              TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
}

// The same for texts, cut to 127 characters to fit the ttypString127 type the properties are
// declared with.
template <typename Fn>
tacc ComputedText(TKey* key) {
  return tacc(TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                           out = TQRBPropertyData(Fn()(KeySelf(self)).substr(0, 127));
                           return true;
                         },
                         key},
              TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
}

// Missing information reads as 0, so a caller cannot tell it from a stored 0.
std::uint32_t ReadHW(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0;
}

}  // namespace

IQRBClass* CreateKey(IBlockObject* parent, TQRBClassInfo*&) { return new TKey(parent); }

// ---- construction

TKey::TKey(IBlockObject* parent)
    : TMPXMLObject(parent, 0, 0, 0, L"KeyFunction.NoFct"), allowed_(nullptr, L"AllowedFcts") {
  // The entries were once fixed values in groups of these names.
  static const bool formerNames = [] {
    // The static's initialiser makes these calls, so they run once, when the first key is built.
    RegisterFormerGroupName(L"KEYFUNCTION.", L"colors", L"colorentries");
    RegisterFormerGroupName(L"KEYFUNCTION.", L"labels", L"labelentries");
    RegisterFormerGroupName(L"KEYFUNCTION.", L"logics", L"logicentries");
    return true;
  }();
  (void)formerNames;
  // The owner is found through the parent, which the base constructor has already been given. It
  // may be null, or may have no keys block.
  IKeyCarrier* owner = GetOwnerCarrier();
  ILogicProviderID* block = owner ? owner->GetKeysProviderID() : nullptr;
  // The provider is tied to the base of the carrier's keys block, or to the key's own noBase_ when
  // there is none. It starts without a place; SetLogicAddress gives it an offset later.
  keyProviderID_ = std::make_unique<TLogicProviderID>(
      static_cast<IMPObject*>(this), std::uint8_t{1}, block ? block->GetBaseRef() : &noBase_,
      LOGIC_OFFSET_NOT_PLACED);
  keyType_ = ComputeKeyType();
  SetClassInfo(&CLSID_TKey);
  static const tacc readOnly(1, 0);
  const ttyp providerType(&CLSID_TLogicProviderID, TQRBVarParam());
  // These small types hold the calculations of the read-only properties below. Each is stateless
  // and works from the key alone, as Computed requires.
  struct CarrierType { std::uint32_t operator()(TKey* k) { return k->GetCarrierType(); } };
  struct IsIndep {
    bool operator()(TKey* k) {
      IKeyCarrier* carrier = k->GetCarrier();
      return carrier && carrier->IsIndependentKey(k);
    }
  };
  // Without a carrier the property reads 0, even where GetKeyType itself would find a type.
  struct KeyType {
    std::uint32_t operator()(TKey* k) { return k->GetCarrier() ? k->GetKeyType() : 0; }
  };
  struct FunctionStr { std::wstring operator()(TKey* k) { return k->GetFunctionText(); } };
  // Taken from the definition of the key's type in the project's register; 0 when there is no
  // definition or it has no such property.
  struct DefaultOnColor {
    std::uint32_t operator()(TKey* k) {
      auto* definition = dynamic_cast<IQRBPropertyManager*>(k->GetKeyTypeDef());
      return definition && definition->HasProperty(L"DEFAULTONCOLOR", false)
                 ? definition->GetPropertyUInt32(L"DEFAULTONCOLOR")
                 : 0;
    }
  };
  // The name in the hardware database wins. Otherwise the text is made from type name and number:
  // a key with ID 5 gives "Key 5", while a virtual key uses the ID of its carrier's object, so a
  // carrier with ID 12 gives "VK 12".
  struct KeyID {
    std::wstring operator()(TKey* k) {
      std::wstring name;
      if (k->GetOwnerImpl()) {
        Hwinfo_ns::IHWKey* definition = k->GetKeyDefinition();
        Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
        if (info) name = info->GetPropertyManager()->GetPropertyValueText(L"name", 0, L"");
      }
      if (!name.empty()) return name;
      IKeyCarrier* carrier = k->GetCarrier();
      const bool virtualKey = carrier && dynamic_cast<IVirtualKeysCarrier*>(carrier);
      const std::uint32_t number = virtualKey && carrier->AsMPO()
                                       ? carrier->AsMPO()->AsBO()->GetID()
                                       : k->GetID();
      return Platform::FormatW(L"%s %d", k->GetTypeName().c_str(), static_cast<int>(number));
    }
  };
  struct WizType {
    std::uint32_t operator()(TKey* k) {
      IBaseDevice* device = k->GetDevice();
      return device ? device->AsMPO()->AsPM()->GetPropertyUInt8(L"WizType") : 0;
    }
  };
  // Asks the object two levels up directly and not GetCarrier, so neither the hand-over from
  // default units nor a view's linked carrier has an effect here.
  struct PanelType {
    std::uint32_t operator()(TKey* k) {
      IBlockObject* vector = k->GetParent();
      auto* carrier = dynamic_cast<IKeyCarrier*>(vector ? vector->GetParent() : nullptr);
      return carrier ? carrier->GetPanelType() : 0;
    }
  };
  // Climbs to the nearest unit above the key. Only a unit of type 4489 is asked, through its child
  // with ID 11; in the other cases the value is 0.
  struct TFTGroup {
    std::uint32_t operator()(TKey* k) {
      IIOUnit* unit = nullptr;
      for (IBlockObject* up = k->GetParent(); up && !unit; up = up->GetParent())
        unit = dynamic_cast<IIOUnit*>(up);
      if (!unit || unit->GetTypeID() != 4489) return 0;
      auto* group = dynamic_cast<IMPObject*>(unit->AsMPO()->AsBO()->GetChildByID(11));
      return group ? group->AsPM()->GetPropertyUInt32(L"TFTGroup") : 0;
    }
  };
  const tacc carrierType = Computed<std::uint8_t, CarrierType>(this);
  const tacc isIndep = Computed<bool, IsIndep>(this);
  const tacc keyType = Computed<std::uint32_t, KeyType>(this);
  const tacc functionStr = ComputedText<FunctionStr>(this);
  const tacc defaultOnColor = Computed<std::uint32_t, DefaultOnColor>(this);
  const tacc keyID = ComputedText<KeyID>(this);
  const tacc wizType = Computed<std::uint8_t, WizType>(this);
  const tacc panelType = Computed<std::uint32_t, PanelType>(this);
  const tacc tftGroup = Computed<std::uint32_t, TFTGroup>(this);
  // Only the first row stores something, a pointer to the provider that keyProviderID_ owns. The
  // other rows have no storage and are worked out on each read, so they follow the key when its
  // surroundings change.
  TQRBPropertyInfoTypesEx d[] = {
      {L"KeyProviderID", providerType, tstor(static_cast<IQRBClass*>(keyProviderID_.get())),
       readOnly, &tpresPlain},
      {L"CarrierType", &ttypUInt8, tstorNone, carrierType, &tpresPlain},
      {L"IsIndep", &ttypBool, tstorNone, isIndep, &tpresPlain},
      {L"KeyType", &ttypUInt32, tstorNone, keyType, &tpresPlain},
      {L"FunctionStr", &ttypString127, tstorNone, functionStr, &tpresPlain},
      {L"DefaultOnColor", &ttypUInt32, tstorNone, defaultOnColor, &tpresPlain},
      {L"KeyID", &ttypString127, tstorNone, keyID, &tpresPlain},
      {L"WizType", &ttypUInt8, tstorNone, wizType, &tpresPlain},
      {L"PanelType", &ttypUInt32, tstorNone, panelType, &tpresPlain},
      {L"TFTGROUP4489DISPLAY", &ttypUInt32, tstorNone, tftGroup, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  SetUniqueNamePrefix(L"KEY");
  // The class's conditions read the fixed properties: the set is built again now that they exist.
  RebuildProperties();
  // A default the database's evaluator cannot give reads as 0xFFFF; a new key has no function.
  if (GetPropertyUInt16(L"FUNCTIONID") == 0xFFFF) SetPropertyUInt16(L"FUNCTIONID", 0);
  // Nor has it entries.
  for (const wchar_t* count : {L"COLORS", L"LABELS"})
    if (HasProperty(count, false) && GetPropertyInt32(count) == 0x7FFFFFFF)
      SetPropertyInt32(count, 0);
  if (IMPProject* project = GetProject())
    if (TMPObjectVec* keys = project->GetKeys()) {
      // The flag records that the key entered the list, so the destructor knows whether it has an
      // entry to take out.
      keys->InsertElem(static_cast<std::uint32_t>(-1), static_cast<IBlockObject*>(this), false);
      inProjectList_ = true;
    }
}

// Everything that points to the key is undone first: the after-load procs, which hold it as their
// target, then its entry in the project's list, then the linked action.
TKey::~TKey() {
  RegisterAfterLoad(false);
  if (inProjectList_) {
    IMPProject* project = GetProject();
    TMPObjectVec* keys = project ? project->GetKeys() : nullptr;
    // The position is searched for now, because other keys may have come or gone since the
    // insertion; a negative index means that the key is not in the list.
    const int index = keys ? keys->GetIndexOf(static_cast<IBlockObject*>(this)) : -1;
    if (index >= 0) keys->RemoveAt(index);
  }
  ReleaseConfigObject();
  // The properties name the provider; they go before it does.
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  keyProviderID_.reset();
}

// ---- where the key sits

IKeyCarrierImpl* TKey::GetOwnerImpl() {
  // A key's parent is the vector that holds it, and the vector's parent is the owner. The result
  // is null when either is missing or the owner is of another kind, and many methods use that to
  // tell the kinds of keys apart.
  IBlockObject* vector = GetParent();
  return dynamic_cast<IKeyCarrierImpl*>(vector ? vector->GetParent() : nullptr);
}

// The control can be the key's direct parent or, like the other owners, the parent of the vector.
ITFTControl* TKey::GetParentControl() {
  IBlockObject* vector = GetParent();
  if (auto* control = dynamic_cast<ITFTControl*>(vector)) return control;
  return dynamic_cast<ITFTControl*>(vector ? vector->GetParent() : nullptr);
}

IIOUnit* TKey::GetKeyUnit() {
  // When an owner implementation exists its answer is final, even a null unit. Only without one is
  // the object above the vector tried as the unit itself.
  if (IKeyCarrierImpl* impl = GetOwnerImpl()) return impl->GetIOUnit();
  IBlockObject* vector = GetParent();
  return dynamic_cast<IIOUnit*>(vector ? vector->GetParent() : nullptr);
}

// The definition is looked up by the unit's part, the key's ID and the unit's mode bits, so it can
// change when any of these does. Without a database or a part there is none, and callers have to
// expect null.
Hwinfo_ns::IHWKey* TKey::GetKeyDefinition() {
  IIOUnit* unit = GetKeyUnit();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!database || !part) return nullptr;
  return database->GetKeyInfo(part, GetID(), unit->GetModeBits());
}

std::uint32_t TKey::ReadKeyDefinition(const wchar_t* name) {
  Hwinfo_ns::IHWKey* definition = GetKeyDefinition();
  return ReadHW(definition ? definition->GetInfo() : nullptr, name);
}

// Bit 0 of the definition's Flags marks an independent key. GetKeyMode and GetCarrierType ask this
// for units of kind 14.
bool TKey::IsIndependentOnUnit() { return (ReadKeyDefinition(L"Flags") & 1) != 0; }

// Gives the carrier that directly holds the key. Unlike GetCarrier it does not follow default
// units or linked views; the logic address is counted from this one.
IKeyCarrier* TKey::GetOwnerCarrier() {
  if (IKeyCarrierImpl* impl = GetOwnerImpl()) return impl->AsKeyCarrier();
  if (ITFTControl* control = GetParentControl()) return control->GetKeyCarrier();
  IBlockObject* vector = GetParent();
  auto* virtualCarrier = dynamic_cast<IVirtualKeysCarrier*>(vector ? vector->GetParent() : nullptr);
  return virtualCarrier ? virtualCarrier->AsKeyCarrier() : nullptr;
}

// Finds the carrier that answers for the key. The steps run from the general to the special and a
// later one replaces the result of an earlier one: object above the vector, unit, user of a
// default unit, virtual carrier, control, and last the carrier linked by the control's view.
IKeyCarrier* TKey::GetCarrier() {
  IBlockObject* vector = GetParent();
  IBlockObject* owner = vector ? vector->GetParent() : nullptr;
  auto* result = dynamic_cast<IKeyCarrier*>(owner);
  if (auto* impl = dynamic_cast<IKeyCarrierImpl*>(owner)) {
    IIOUnit* unit = impl->GetIOUnit();
    result = unit ? unit->AsKeyCarrier() : impl->AsKeyCarrier();
    // A default unit of a mixer hands over to the last unit that names it as its default.
    const std::uint32_t unitID = unit ? unit->AsMPO()->AsBO()->GetID() : 0;
    IBaseDevice* device = unit ? unit->AsMPO()->GetDevice() : nullptr;
    IBOBaseVector* units = device ? device->GetIOUnits() : nullptr;
    // IDs from 0xFF00 up are default units. For a key on unit 0xFF01, with units 3 and 7 both
    // naming 0xFF01 as their DefaultUnitID, the carrier of whichever comes later in the list is
    // taken, since the loop does not stop at the first match.
    if (unitID >= 0xFF00 && units) {
      for (std::uint32_t i = 0; i < units->Size(); ++i) {
        auto* other = dynamic_cast<IIOUnit*>(units->GetByIndex(i));
        // Default units are skipped as targets, so the hand-over goes one step and cannot run in a
        // circle.
        if (!other || other->AsMPO()->AsBO()->GetID() >= 0xFF00) continue;
        if (other->AsMPO()->AsPM()->GetPropertyUInt32(L"DefaultUnitID") == unitID)
          result = other->AsKeyCarrier();
      }
    }
  }
  if (auto* virtualCarrier = dynamic_cast<IVirtualKeysCarrier*>(result))
    result = virtualCarrier->AsKeyCarrier();
  // For a key in a control, whatever was found above is dropped, even when the control has no
  // carrier to give.
  if (ITFTControl* control = GetParentControl()) {
    result = control->GetKeyCarrier();
    if (ITFTView* view = control->GetView())
      if (IKeyCarrier* linked = view->GetLinkedCarrier(this)) result = linked;
  }
  return result;
}

// The number the view's key list gives comes before the key's own ID. Less sorts by this number
// and GetConfigLockState asks for the lock with it.
std::uint32_t TKey::GetKeyNumber() {
  if (ITFTControl* control = GetParentControl())
    if (ITFTView* view = control->GetView()) {
      std::uint32_t number = 0;
      if (view->GetKeyListNumber(this, number)) return number;
    }
  return GetID();
}

// ---- type, mode, carrier type

std::uint32_t TKey::ComputeKeyType() {
  // On a unit the hardware database decides, and a key it does not know has type 0. An ID of all
  // ones cannot be looked up as a position, so such a key goes on to the tests below.
  if (GetKeyUnit() && GetID() != static_cast<std::uint32_t>(-1)) {
    if (Hwinfo_ns::IHWKey* definition = GetKeyDefinition())
      return ReadHW(definition->GetInfo(), L"Type");
    return 0;
  }
  // 8 and 11 are the values that kKeyTypeNames lists as "pktTFTSoftBtn" and "pktVirtual".
  if (GetParentControl()) return 8;
  if (dynamic_cast<IVirtualKeysCarrier*>(GetCarrier())) return 11;
  return 0;
}

// Worked out anew on each call, with keyType_ refreshed on the way, so the answer stays right
// after a change of ID, parent or unit mode.
std::uint32_t TKey::GetKeyType() {
  keyType_ = ComputeKeyType();
  return keyType_;
}

// The mode decides about the logic address: SetLogicAddress places keys of mode 1 or 3, and this
// method gives 0, 1 or 2. A missing unit counts as kind 2 and so gives mode 1; unit kinds not
// named here go on to the control and carrier tests.
std::uint32_t TKey::GetKeyMode() {
  if (IKeyCarrierImpl* impl = GetOwnerImpl()) {
    IIOUnit* unit = impl->GetIOUnit();
    const std::uint32_t kind = unit ? unit->GetUnitKind() : 2;
    if (kind == 1) return 2;
    if (kind == 2) return 1;
    if (kind == 14) return IsIndependentOnUnit() ? 2 : 1;
  }
  if (ITFTControl* control = GetParentControl()) {
    ITFTView* view = control->GetView();
    // Only a view whose type intention is 0 gives mode 2. A control without a view is treated like
    // the other views.
    return !view || view->GetViewTypeIntention() != 0 ? 1 : 2;
  }
  return dynamic_cast<IVirtualKeysCarrier*>(GetCarrier()) ? 1 : 0;
}

// The virtual carrier is tested first, then the control, then the unit. Here a missing unit gives
// 0, while GetKeyMode treats it like kind 2, so the two methods cannot be derived from each other.
std::uint8_t TKey::GetCarrierType() {
  IKeyCarrier* carrier = GetCarrier();
  if (dynamic_cast<IVirtualKeysCarrier*>(carrier)) return 1;
  if (ITFTControl* control = GetParentControl()) {
    ITFTView* view = control->GetView();
    return view && view->GetViewTypeIntention() == 0 ? 3 : 4;
  }
  IIOUnit* unit = dynamic_cast<IIOUnit*>(carrier);
  // The resolved carrier need not be a unit; then the unit of the owner implementation decides.
  if (!unit)
    if (IKeyCarrierImpl* impl = GetOwnerImpl()) unit = impl->GetIOUnit();
  const std::uint32_t kind = unit ? unit->GetUnitKind() : 0;
  if (kind == 2) return 2;
  if (kind == 14) return IsIndependentOnUnit() ? 0 : 2;
  return 0;
}

// Types outside 5 to 26, such as the 0 of an unknown key, give an empty text.
std::wstring TKey::GetKeyTypeName() {
  const std::uint32_t type = GetKeyType();
  if (type < kFirstKeyTypeName || type - kFirstKeyTypeName >= std::size(kKeyTypeNames))
    return std::wstring();
  return kKeyTypeNames[type - kFirstKeyTypeName];
}

bool TKey::HasDisplay() { return GetKeyType() == 5 || IsTFTSoftKey(); }

// The type's definition is the owner of the provider registered under the key type's number.
// Without a project, or with an unregistered type, the result is null.
IQRBClass* TKey::GetKeyTypeDef() {
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  const std::uint32_t type = GetKeyType();
  IItemIDProvider* provider = reg ? reg->FindProviderByTypeName(L"QRB_HW_KEYTYPE", &type) : nullptr;
  return provider ? dynamic_cast<IQRBClass*>(provider->GetOwner()) : nullptr;
}

void TKey::RebuildProperties() {
  // Clearing the caches and marking the set for a new start come before the reload, so that the
  // class's conditions are judged by the present values.
  GetXMLDefdData()->ClearCaches();
  GetXMLDefdData()->SetReinitPending(true);
  ReloadClassDef();
}

// The property set is rebuilt before FONTOPTIONS is looked for, since whether the key has that
// property can depend on its type. The number is the key's place in its carrier's logic block.
void TKey::SetupFromKeyType(std::uint32_t number) {
  keyType_ = ComputeKeyType();
  RebuildProperties();
  SetLogicAddress(number);
  auto* definition = dynamic_cast<IQRBPropertyManager*>(GetKeyTypeDef());
  if (definition && definition->HasProperty(L"DEFAULTFONT", false) && HasProperty(L"FONTOPTIONS", false))
    SetPropertyUInt32(L"FONTOPTIONS", definition->GetPropertyUInt32(L"DEFAULTFONT"));
}

// ---- logic

void TKey::SetLogicAddress(std::uint32_t number) {
  IKeyCarrier* owner = GetOwnerCarrier();
  // In modes other than 1 and 3, or without a keys block, the key gets the "not placed" offset.
  // Otherwise the carrier's offset and the number are added and kept in 16 bits: offset 32 and
  // number 5 give 37.
  const std::uint32_t mode = GetKeyMode();
  std::uint16_t offset = LOGIC_OFFSET_NOT_PLACED;
  // A carrier without a keys block has no addresses to give.
  if (owner && owner->GetKeysProviderID() && (mode == 1 || mode == 3))
    offset = static_cast<std::uint16_t>(static_cast<std::uint32_t>(owner->GetKeyAddressOffset()) +
                                        number);
  // The offset of a key stays when its carrier's block is placed later (made a master, or read
  // before the block): the key registers at the block's new place all the same.
  if (!keyProviderID_->SetOffset(offset, true)) keyProviderID_->Register();
}

void TKey::RemoveKeyLogicIDs() { keyProviderID_->RemoveLogicIDs(); }

ILogicProviderID* TKey::GetKeyProviderID() { return keyProviderID_.get(); }

// A key has one provider when its resolved carrier's logic kind is 1 or 3, and none otherwise. The
// selector plays no part, and GetLogicProvider ignores its index as well.
std::uint32_t TKey::GetLogicProviderCount(std::uint8_t) {
  IKeyCarrier* carrier = GetCarrier();
  const std::uint8_t kind = carrier ? carrier->GetLogicKind() : 0;
  return kind == 1 || kind == 3 ? 1 : 0;
}

ILogicProviderID* TKey::GetLogicProvider(std::uint32_t, std::uint8_t selector) {
  return GetLogicProviderCount(selector) ? keyProviderID_.get() : nullptr;
}

std::uint8_t TKey::GetMixerNumber() {
  auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(GetCarrier());
  // A key is itself such a child. Without the comparison, a carrier that resolves to this key
  // would make the method call itself without end.
  return child && child != this ? child->GetMixerNumber() : VMIXER_NONE;
}

IVirtualMixer* TKey::GetVirtualMixer() {
  IBaseDevice* device = GetDevice();
  return device ? device->GetVirtualMixer(GetMixerNumber()) : nullptr;
}

// ---- function

std::uint16_t TKey::GetFunctionID() { return GetPropertyUInt16(L"FUNCTIONID"); }

// A short name is compared under the prefix and a full one as it is: "UserDefined" is looked for
// as "KEYFUNCTION.UserDefined", while "KeyFunction.NoFct" contains the word already and gets no
// prefix.
bool TKey::HasFunctionClass(const std::wstring& name) {
  // A name too short to hold "KEYFUNCTION" takes the prefix; the refresh of the talkback keys
  // asks this of every key, so the common case makes no upper-case copy.
  const bool named =
      name.size() >= 11 && Platform::ToUpper(name).find(L"KEYFUNCTION") != std::wstring::npos;
  return ClassDefNameIs(named ? L"" : L"KEYFUNCTION.", name);
}

// The project's register comes first, and the hardware database's own register is asked only for
// functions the project does not know. The result can be null.
IQRBClass* TKey::GetFunctionItem(std::uint32_t function) {
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  IItemIDProvider* provider =
      reg ? reg->FindProviderByTypeName(L"MP5_KEY_FUNCTION", &function) : nullptr;
  if (!provider) {
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    IItemRegister* own = database ? database->GetItemRegister() : nullptr;
    provider = own ? own->FindProviderByTypeName(L"MP5_KEY_FUNCTION", &function) : nullptr;
  }
  return provider ? dynamic_cast<IQRBClass*>(provider->GetOwner()) : nullptr;
}

// A property the item has is used even when its text is empty; the catalogue is asked only when
// the item or the property is missing.
std::wstring TKey::GetFunctionValue(std::uint32_t function, const wchar_t* name) {
  auto* item = dynamic_cast<IQRBPropertyManager*>(GetFunctionItem(function));
  if (item && item->HasProperty(name, false)) return item->GetPropertyValueText(name, 0, L"");
  // The register's items build their values only when a list shows them; the catalogue's
  // definition of the function reads them from the function's class.
  return Keyfunctions_ns::GetDefinitionText(function, name);
}

// The old class name is kept as a copy, because ChooseClass may replace it. The names are compared
// without regard to case, so a mere difference in spelling counts as the same class.
void TKey::Reload() {
  const std::wstring before = GetClassDefName(false);
  ChooseClass();
  // A new class has built its set; the same class rebuilds it as the base does.
  if (Platform::ToUpper(GetClassDefName(false)) == Platform::ToUpper(before))
    TMPXMLObject::Reload();
}

void TKey::ChooseClass() {
  // While the key has no FUNCTIONID yet, there is no function to choose by and the empty
  // function's class is taken.
  if (!HasProperty(L"FUNCTIONID", false)) {
    SetClassDefName(L"KeyFunction.NoFct");
    return;
  }
  const std::uint32_t function = GetFunctionID();
  std::wstring name;
  if (auto* item = dynamic_cast<IQRBXMLDefined*>(GetFunctionItem(function)))
    name = item->GetClassDefName(false);
  if (name.empty()) {
    // The entry returned is used only when its FunctionID is the one asked for, so an entry that
    // stands for another function cannot set the class.
    const Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
    if (info && !info->Name.empty() && info->FunctionID == function) name = info->Name;
  }
  // An unknown function leaves the class as it is.
  if (!name.empty()) SetClassDefName(name);
}

// The base call sits in the middle on purpose. During it RunScript can set initPending_, and the
// new function's class is chosen; InitKey then runs below and finds the properties of that class.
void TKey::XMLPropertyChanged(IQRBProperty* property, const TQRBPropertyData& oldValue,
                              const TQRBPropertyData& newValue) {
  const std::wstring name = property ? property->GetName() : std::wstring();
  const std::wstring upper = Platform::ToUpper(name);
  if (upper == L"__COLOR_IDX" || (property && property->GetGroup() == KEY_GROUP_COLORS))
    RefreshView();
  TMPXMLObject::XMLPropertyChanged(property, oldValue, newValue);
  // The automix groups offered follow the mixer the key names, from the change on.
  if (upper == L"MIXERID") BindAutomixGroup();
  if (initPending_) {
    // Cleared before the call, because InitKey sets properties itself and those changes can lead
    // back into this method.
    initPending_ = false;
    InitKey();
  }
}

void TKey::RefreshView() {
  if (ITFTControl* control = GetParentControl())
    if (ITFTView* view = control->GetView()) view->Refresh();
}

// The lock belongs to the unit's carrier, which is asked with the key number. A key without a unit
// reads 0, which means no lock.
std::uint32_t TKey::GetConfigLockState() {
  IIOUnit* unit = nullptr;
  if (IKeyCarrierImpl* impl = GetOwnerImpl()) unit = impl->GetIOUnit();
  else unit = dynamic_cast<IIOUnit*>(GetCarrier());
  IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
  return carrier ? carrier->GetKeyConfigLockState(GetKeyNumber()) : 0;
}

// The list of allowed functions is the first hurdle and holds for the current function too. An
// empty list sets no limit.
bool TKey::IsFunctionAllowed(std::uint32_t function) {
  if (allowed_.Count() != 0) {
    bool listed = false;
    for (std::uint32_t i = 0; i < allowed_.Count() && !listed; ++i)
      listed = static_cast<std::uint32_t>(allowed_.GetItemConst(i).GetValue()) == function;
    if (!listed) return false;
  }
  // The function the key already has passes from here on, even if the catalogue, the panel, the
  // mode or the device would refuse it as a new choice.
  if (function == GetFunctionID()) return true;
  const Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(function, false);
  if (!info || info->FunctionID != function || info->Name.empty()) return false;
  IKeyCarrier* carrier = GetCarrier();
  if (!Keyfunctions_ns::InfoAllowsModule(carrier ? carrier->GetPanelType() : 0, info) ||
      !Keyfunctions_ns::InfoAllowsMode(static_cast<std::int32_t>(GetKeyMode()), info))
    return false;
  IBaseDevice* device = GetDevice();
  // A key without a device counts as one whose device does not allow these functions.
  if (Keyfunctions_ns::IsTalkbackFunction(info) && !(device && device->AllowsTalkback()))
    return false;
  if (Keyfunctions_ns::IsResourceFunction(info) && !(device && device->AllowsResource()))
    return false;
  return true;
}

// With a lock the call answers true and leaves the key as it is, so true does not mean that the
// new function is in place. A key with function 0 can still get its first one, and SetPartFunction
// does not ask for the lock.
bool TKey::SetFunction(std::uint32_t function) {
  if (GetFunctionID() != 0 && (GetConfigLockState() & kLockFunction)) return true;
  return SetPartFunction(function);
}

bool TKey::SetPartFunction(std::uint32_t function) {
  if (!IsFunctionAllowed(function)) return false;
  // Taking the function away also empties the label. A default label of the new function fills an
  // empty label only and leaves an existing text alone.
  if (function == 0) SetLabelText(std::wstring());
  const std::wstring defaultLabel = GetFunctionValue(function, L"DEFAULTLABEL");
  if (!defaultLabel.empty()) SetDefaultLabel(defaultLabel);
  const int result = SetPropertyUInt16(L"FUNCTIONID", static_cast<std::uint16_t>(function));
  FixData(nullptr);
  // The function a key already has counts as set: a part's keys are applied again unchanged.
  return result == PROP_SET_CHANGED || result == PROP_SET_UNCHANGED;
}

std::wstring TKey::GetFunctionText() {
  const std::wstring text = GetFunctionValue(GetFunctionID(), L"RAWSTRING");
  IMPProject* project = GetProject();
  // The project formats the text when it has a formatter; a project without one shows it as stored.
  auto* formatter = dynamic_cast<IMPTextFormatter*>(project);
  return formatter ? formatter->FormatText(text, this) : text;
}

std::uint32_t TKey::GetAuthGroups() { return GetPropertyUInt32(L"AUTHGROUPS"); }

// ---- texts

TBVarString2* TKey::GetLabel() {
  // Whether LABEL exists depends on the function's class; without it the label of the base object
  // is used. The text getter and setter below make the same choice, so that all of them work on
  // one label.
  if (HasProperty(L"LABEL", false))
    if (auto* label = dynamic_cast<TBVarString2*>(GetPropertyObject(L"LABEL"))) return label;
  return TMPObject::GetLabel();
}

std::wstring TKey::GetLabelText() {
  if (HasProperty(L"LABEL", false)) return GetPropertyValueText(L"LABEL", 0, L"");
  return TMPObject::GetLabel()->GetText();
}

void TKey::SetLabelText(const std::wstring& text) {
  if (HasProperty(L"LABEL", false)) SetPropertyText(L"LABEL", text);
  else SetLabel(text);
}

void TKey::SetDefaultLabel(const std::wstring& text) {
  if (GetLabelText().empty()) SetLabelText(text);
}

std::wstring TKey::GetTypeName() {
  return dynamic_cast<IVirtualKeysCarrier*>(GetCarrier()) ? L"VK" : L"Key";
}

// Used as the name when the label is empty. The brackets mark a made-up name: "(Key 5)", or "(VK
// 12)" with the ID of the virtual carrier's object.
std::wstring TKey::GetDefaultName() {
  IKeyCarrier* carrier = GetCarrier();
  std::uint32_t number = GetID();
  if (dynamic_cast<IVirtualKeysCarrier*>(carrier) && carrier->AsMPO())
    number = carrier->AsMPO()->AsBO()->GetID();
  return Platform::FormatW(L"(%s %d)", GetTypeName().c_str(), static_cast<int>(number));
}

std::wstring TKey::GetName() {
  const std::wstring label = GetLabelText();
  return label.empty() ? GetDefaultName() : label;
}

std::wstring TKey::GetDescription(int flags) {
  std::uint32_t number = GetID();
  // A key of type 8 is numbered by its parent, not by its own ID.
  if (GetKeyType() == 8 && GetParent()) number = GetParent()->GetID();
  IKeyCarrier* carrier = GetCarrier();
  const std::wstring carrierText =
      carrier && carrier->AsMPO() ? carrier->AsMPO()->GetDescription(flags) : std::wstring();
  // With number 5, a carrier described as "Panel" and the label "Mute" this gives "Key 5
  // Panel.Mute".
  return Platform::FormatW(L"%s %d %s.%s", GetTypeName().c_str(), static_cast<int>(number),
                           carrierText.c_str(), GetName().c_str());
}

std::wstring TKey::GetDescriptionText() { return TMPObject::GetDescriptionText(); }

// With the path, the text is device, carrier and base text joined by dots; a missing device or
// carrier shows as a placeholder, so the text keeps its three parts.
std::wstring TKey::GetDescriptionText(bool withPath) {
  const std::wstring base = TMPObject::GetDescriptionText();
  if (!withPath) return base;
  IBaseDevice* device = GetDevice();
  IKeyCarrier* carrier = GetCarrier();
  const std::wstring deviceText =
      device ? device->AsMPO()->GetDescriptionText() : std::wstring(L"<NO device>");
  const std::wstring carrierText = carrier && carrier->AsMPO()
                                       ? carrier->AsMPO()->GetDescriptionText()
                                       : std::wstring(L"<NO Carrier>");
  return Platform::FormatW(L"%s.%s.%s", deviceText.c_str(), carrierText.c_str(), base.c_str());
}

bool TKey::GetSearchProperties(TObjectsList& list) { return TMPXMLObject::GetSearchProperties(list); }

bool TKey::Less(IKey* a, IKey* b) {
  // Null keys sort behind real ones, and two nulls are equal: the answer is false whenever a is
  // null. This keeps the order valid for sorting.
  if (!a || !b) return a != nullptr;
  return a->GetKeyNumber() < b->GetKeyNumber();
}

// ---- reading, writing, copying

bool TKey::AssignFrom(IQRBEditObject* other) {
  auto* key = dynamic_cast<TKey*>(other);
  if (!key || key == this) return false;
  // The copy can bring the other key's ID along. The key's own ID is put back afterwards, since it
  // states the place on the carrier that hardware lookup and logic address rely on.
  const std::uint32_t id = GetID();
  TMPObject::CopyFrom(static_cast<IBlockObject*>(key), nullptr);
  SetID(id, 0);
  RunIDLocalizer(0);
  FixData(nullptr);
  return true;
}

void TKey::DoIOObject(TBlockFilter* filter) {
  TMPXMLObject::DoIOObject(filter);
  // The same method serves reading and writing; the rest applies to reading only. Trimming needs
  // the counts and the type needs the ID, so both come after the base call.
  if (filter->GetDirection() != BF_DIR_READ) return;
  TrimEntries();
  keyType_ = ComputeKeyType();
  RegisterAfterLoad(true);
}

void TKey::RegisterAfterLoad(bool add) {
  IMPProject* project = GetProject();
  // The flag makes repeated calls harmless: a second add or a remove without an add does nothing.
  // Without a project the flag stays as it is.
  if (!project || add == afterLoadRegistered_) return;
  TALProcTarget* self = this;
  // Both entries are built in the same way for adding and removing, so that the removal names
  // exactly what was added. The fader fix is added before the automix binding.
  const TALProcInfo fix{KEY_AFTER_LOAD_VERSION, &FixPFaderSelProc, self, plsFixing};
  const TALProcInfo bind{KEY_AFTER_LOAD_VERSION, &BindAutomixProc, self, plsFixing};
  if (add) {
    project->AddAfterLoadProc(fix);
    project->AddAfterLoadProc(bind);
  } else {
    project->RemoveAfterLoadProc(fix);
    project->RemoveAfterLoadProc(bind);
  }
  afterLoadRegistered_ = add;
}

void TKey::FixPFaderSelProc(TALProcTarget* target) {
  if (auto* key = dynamic_cast<TKey*>(target)) FixPFaderSel(key);
}

void TKey::BindAutomixProc(TALProcTarget* target) {
  if (auto* key = dynamic_cast<TKey*>(target)) key->BindAutomixGroup();
}

void TKey::AfterRead(TBlockFilter* filter) {
  // After a read the key's ID serves as its number in the carrier's block.
  if (filter && filter->GetDirection() == BF_DIR_READ) SetLogicAddress(GetID());
}

bool TKey::DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) {
  // The linked action was obtained through the hardware database, so it is let go before the
  // update. allowed_ keeps its contents; the link returns only with LinkKeyFunctionList.
  ReleaseConfigObject();
  return TMPXMLObject::DoHWInfoUpdate(oldVersion, newVersion);
}

// ---- entries

std::uint32_t TKey::CountOf(const wchar_t* name) {
  // A negative count is read as 0, so the result can be used as an upper bound without a further
  // test.
  const std::int32_t value = GetPropertyInt32(name);
  return value > 0 ? static_cast<std::uint32_t>(value) : 0;
}

std::uint32_t TKey::GetColorCount() { return CountOf(L"COLORS"); }
std::uint32_t TKey::GetLabelCount() { return CountOf(L"LABELS"); }

// Indexes start at 0, so the first colour is "KeyColor0". A group that is neither colours nor
// labels takes the logic prefix.
std::wstring TKey::EntryName(std::uint32_t group, std::uint32_t index) {
  const wchar_t* prefix = group == KEY_GROUP_COLORS   ? L"KeyColor"
                          : group == KEY_GROUP_LABELS ? L"KeyLabel"
                                                      : L"KeyLogic";
  return Platform::FormatW(L"%s%i", prefix, static_cast<int>(index));
}

// An entry packs the palette index and the flash bit into one number, and the mask takes the flash
// bit off. An index past the count reads 0, even if a property of that name exists.
std::uint32_t TKey::GetColorIndex(std::uint32_t index) {
  if (index >= GetColorCount()) return 0;
  return GetPropertyUInt32(EntryName(KEY_GROUP_COLORS, index)) & KEY_COLOR_INDEX_MASK;
}

bool TKey::GetColorFlash(std::uint32_t index) {
  if (index >= GetColorCount()) return false;
  return (GetPropertyUInt32(EntryName(KEY_GROUP_COLORS, index)) & KEY_COLOR_FLASH) != 0;
}

// Writes the new colour and hands the old one back in the same variables. An entry with palette
// index 3 and no flash, called with 7 and true, becomes 7 flashing and returns 3 and false; a
// second call with them undoes the change. An unknown palette index or entry changes nothing and
// still answers true.
bool TKey::SwapColor(std::uint32_t index, std::uint32_t& paletteIndex, bool& flash) {
  const std::uint32_t oldIndex = GetColorIndex(index);
  const bool oldFlash = GetColorFlash(index);
  bool ok = true;
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  if (index < GetColorCount() && paletteIndex <= KEY_COLOR_INDEX_MASK && reg &&
      reg->FindProviderByTypeName(L"MP5_COLORCODE", &paletteIndex)) {
    const std::uint32_t value = paletteIndex | (flash ? KEY_COLOR_FLASH : 0);
    ok = SetPropertyUInt32(EntryName(KEY_GROUP_COLORS, index), value) >= 0;
  }
  paletteIndex = oldIndex;
  flash = oldFlash;
  return ok;
}

bool TKey::GetLogicSourceID(std::uint32_t index, ILogicID* out) {
  // Sources are numbered through both groups: with 2 colours and 3 labels the valid indexes are 0
  // to 4, and label 1 has source 3.
  if (!out || index >= GetColorCount() + GetLabelCount()) return false;
  auto* id = dynamic_cast<ILogicID*>(GetPropertyObject(EntryName(KEY_GROUP_LOGICS, index)));
  if (!id) return false;
  // An equal value is copied as well: the copy answers false only for a change.
  out->AssignFrom(id);
  return true;
}

bool TKey::GetLogicSourceValue(std::uint32_t index, ILogicID* out) {
  return GetLogicSourceID(index, out);
}

bool TKey::SetLogicSource(std::uint32_t index, ILogicID* id) {
  if (!id) return false;
  const int result = SetPropertyUInt32(EntryName(KEY_GROUP_LOGICS, index), id->GetValue());
  return result == PROP_SET_CHANGED || result == PROP_SET_UNCHANGED;
}

// Trades values: the entry takes the value of id, and id receives the entry's former one, so a
// second call puts both back. Without an id, or past the last source, nothing is touched and the
// answer is true.
bool TKey::SwapLogicSource(std::uint32_t index, ILogicID* id) {
  if (!id || index >= GetColorCount() + GetLabelCount()) return true;
  const std::wstring name = EntryName(KEY_GROUP_LOGICS, index);
  const std::uint32_t old = GetPropertyUInt32(name);
  const int result = SetPropertyUInt32(name, id->GetValue());
  *id->GetValueRef() = old;
  return result == PROP_SET_CHANGED || result == PROP_SET_UNCHANGED;
}

bool TKey::SwapEntries(std::uint32_t group, std::uint32_t a, std::uint32_t b) {
  if (a == b) return true;
  const std::wstring first = EntryName(group, a);
  const std::wstring second = EntryName(group, b);
  TQRBPropertyData x;
  TQRBPropertyData y;
  // Reading both values first only checks that both entries exist, so a missing one ends the swap
  // before anything is written.
  if (!GetPropertyValue(first.c_str(), x) || !GetPropertyValue(second.c_str(), y)) return false;
  // Labels are exchanged as texts. Colours and logic sources are plain numbers, and a colour takes
  // its flash bit along.
  if (group == KEY_GROUP_LABELS) {
    const std::wstring ta = GetPropertyValueText(first.c_str(), 0, L"");
    SetPropertyText(first, GetPropertyValueText(second.c_str(), 0, L""));
    SetPropertyText(second, ta);
    return true;
  }
  const std::uint32_t va = GetPropertyUInt32(first);
  SetPropertyUInt32(first, GetPropertyUInt32(second));
  SetPropertyUInt32(second, va);
  return true;
}

// Moves the entries above from down by one, entry by entry.
bool TKey::MoveEntries(std::uint32_t group, std::uint32_t from, std::uint32_t count) {
  bool ok = true;
  // With from 1 and count 4 the swaps are 1-2 and 2-3, which leaves the old entry 1 at index 3,
  // where the caller removes it. The swap stands before "&& ok", so one failure does not stop the
  // rest, and i + 1 avoids an underflow at count 0.
  for (std::uint32_t i = from; i + 1 < count; ++i) ok = SwapEntries(group, i, i + 1) && ok;
  return ok;
}

// A new entry starts empty.
void TKey::ClearEntry(std::uint32_t group, std::uint32_t index) {
  const std::wstring name = EntryName(group, index);
  if (group == KEY_GROUP_LABELS) SetPropertyText(name, std::wstring());
  else SetPropertyUInt32(name, 0);
}

// The group grows by its entry of that index, which starts empty.
bool TKey::AddEntry(std::uint32_t group, std::uint32_t index) {
  const std::wstring name = EntryName(group, index);
  // A property that already has this name is used again and cleared. The count is left to the
  // caller, which raises it once all entries it needs exist.
  if (!HasProperty(name.c_str(), false) && !AddElementProperty(group, name)) return false;
  ClearEntry(group, index);
  return true;
}

void TKey::RemoveEntry(std::uint32_t group, std::uint32_t index) {
  const std::wstring name = EntryName(group, index);
  if (HasProperty(name.c_str(), false)) RemoveElementProperty(group, name);
}

// Entries past the counts go: a key of the fixed entries held every entry it could have.
void TKey::TrimEntries() {
  const std::uint32_t colors = GetColorCount();
  const std::uint32_t labels = GetLabelCount();
  const std::pair<std::uint32_t, std::uint32_t> groups[] = {
      {KEY_GROUP_COLORS, colors}, {KEY_GROUP_LABELS, labels}, {KEY_GROUP_LOGICS, colors + labels}};
  // For each group, entries are removed from the count upwards until a number is missing. With
  // COLORS at 2 and KeyColor0 to KeyColor7 present, 2 to 7 go. This relies on numbers without
  // gaps.
  for (const auto& [group, count] : groups)
    for (std::uint32_t index = count; HasProperty(EntryName(group, index).c_str(), false); ++index)
      RemoveEntry(group, index);
}

bool TKey::AddColor() {
  const std::uint32_t colors = GetColorCount();
  // At the limit nothing is added and the answer is still true.
  if (colors >= KEY_MAX_COLORS) return true;
  const std::uint32_t logics = colors + GetLabelCount();
  if (!AddEntry(KEY_GROUP_COLORS, colors)) return false;
  // A colour without its source would break the shared list, so the new colour is taken back when
  // the source cannot be added. COLORS is raised only after both exist.
  if (!AddEntry(KEY_GROUP_LOGICS, logics)) {
    RemoveEntry(KEY_GROUP_COLORS, colors);
    return false;
  }
  SetPropertyInt32(L"COLORS", static_cast<std::int32_t>(colors + 1));
  // The new source follows the existing colour sources.
  bool ok = true;
  // The new source is made at the end and moved down past the label sources. With 2 colours and 3
  // labels it starts at 5, and the swaps 5-4, 4-3 and 3-2 bring it to 2, while the label sources
  // move to 3, 4 and 5.
  for (std::uint32_t i = logics; i > colors; --i) ok = SwapEntries(KEY_GROUP_LOGICS, i, i - 1) && ok;
  return ok;
}

bool TKey::AddLabel() {
  const std::uint32_t labels = GetLabelCount();
  if (labels + 1 > KEY_MAX_LABELS) return true;
  // A label's source belongs at the very end, so it needs no moving: with 2 colours and 3 labels
  // it is entry 5.
  const std::uint32_t logics = GetColorCount() + labels;
  if (!AddEntry(KEY_GROUP_LABELS, labels)) return false;
  if (!AddEntry(KEY_GROUP_LOGICS, logics)) {
    RemoveEntry(KEY_GROUP_LABELS, labels);
    return false;
  }
  SetPropertyInt32(L"LABELS", static_cast<std::int32_t>(labels + 1));
  return true;
}

// The doomed entry is moved to the end of its list and removed there, so the numbers stay without
// gaps. With 2 colours and 3 labels, deleting colour 0 removes KeyColor1 and KeyLogic4, and the
// label sources move from 2 to 4 down to 1 to 3.
bool TKey::DeleteColor(std::uint32_t index) {
  const std::uint32_t colors = GetColorCount();
  const std::uint32_t labels = GetLabelCount();
  // This also guarantees at least one colour, so the subtractions of 1 below cannot underflow.
  if (index >= colors) return false;
  bool ok = MoveEntries(KEY_GROUP_COLORS, index, colors);
  ok = MoveEntries(KEY_GROUP_LOGICS, index, colors + labels) && ok;
  RemoveEntry(KEY_GROUP_COLORS, colors - 1);
  RemoveEntry(KEY_GROUP_LOGICS, colors + labels - 1);
  SetPropertyInt32(L"COLORS", static_cast<std::int32_t>(colors - 1));
  return ok;
}

bool TKey::DeleteLabel(std::uint32_t index) {
  const std::uint32_t colors = GetColorCount();
  const std::uint32_t labels = GetLabelCount();
  if (index >= labels) return false;
  bool ok = MoveEntries(KEY_GROUP_LABELS, index, labels);
  // Label sources start behind the colours: with 2 colours and 3 labels, deleting label 1 moves
  // source 3 to the end, and then KeyLabel2 and KeyLogic4 are removed.
  ok = MoveEntries(KEY_GROUP_LOGICS, colors + index, colors + labels) && ok;
  RemoveEntry(KEY_GROUP_LABELS, labels - 1);
  RemoveEntry(KEY_GROUP_LOGICS, colors + labels - 1);
  SetPropertyInt32(L"LABELS", static_cast<std::int32_t>(labels - 1));
  return ok;
}

bool TKey::SwapColors(std::uint32_t index, std::int32_t distance) {
  const std::uint32_t colors = GetColorCount();
  // The sum is formed in 64 signed bits, so a step below 0 shows as negative and is refused: index
  // 0 with distance -1 gives -1, not a huge unsigned index.
  const std::int64_t other = static_cast<std::int64_t>(index) + distance;
  if (index >= colors || other < 0 || other >= colors) return false;
  const auto to = static_cast<std::uint32_t>(other);
  return SwapEntries(KEY_GROUP_COLORS, index, to) && SwapEntries(KEY_GROUP_LOGICS, index, to);
}

bool TKey::SwapLabels(std::uint32_t index, std::int32_t distance) {
  const std::uint32_t colors = GetColorCount();
  const std::uint32_t labels = GetLabelCount();
  const std::int64_t other = static_cast<std::int64_t>(index) + distance;
  if (index >= labels || other < 0 || other >= labels) return false;
  const auto to = static_cast<std::uint32_t>(other);
  return SwapEntries(KEY_GROUP_LABELS, index, to) &&
         SwapEntries(KEY_GROUP_LOGICS, colors + index, colors + to);
}

// The entry holds only a palette index; the actual colour is the RGBVALUE of the object registered
// under that index.
std::uint32_t TKey::GetColorRGB(std::uint32_t index) {
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  if (!reg || index >= GetColorCount()) return kNoPaletteColor;
  const std::uint32_t code = GetColorIndex(index);
  IItemIDProvider* color = reg->FindProviderByTypeName(L"MP5_COLORCODE", &code);
  auto* object = color ? dynamic_cast<IMPObject*>(color->GetOwner()) : nullptr;
  if (!object || !object->AsPM()->HasProperty(L"RGBVALUE", false)) return kNoPaletteColor;
  return object->AsPM()->GetPropertyUInt32(L"RGBVALUE");
}

// ---- scripts

bool TKey::RunScript(IQRBProperty* property, int eventKind, const std::wstring& script,
                     const TQRBPropertyData&, const TQRBPropertyData&) {
  // The script is not executed here. Known pieces of text in it select a built-in action, and the
  // answer tells whether one was recognised. The order matters, since the tests by script text
  // come before those by property name.
  if (!property || script.empty()) return false;
  const std::wstring name = Platform::ToUpper(property->GetName());
  auto has = [&script](const wchar_t* text) { return script.find(text) != std::wstring::npos; };
  if (eventKind == XMLDEF_EVENT_AFTER_INIT &&
      (has(L"INITAUDIOSOURCELEFT") || has(L"INITAUDIOSOURCERIGHT"))) {
    // The left/right marker belongs to the property's audio ID; a key without one keeps none.
    return true;
  }
  // INITKEY is only noted here and carried out by XMLPropertyChanged once the base class is done;
  // the reset of the keyboard layout happens at once.
  if (eventKind == PROP_EVENT_AFTER_CHANGE && (has(L"INITKEY") || has(L"KBDFCTCHANGE"))) {
    // The class of the new function is chosen when the change has been told; the key is set up
    // in that class.
    if (has(L"INITKEY")) initPending_ = true;
    if (has(L"KBDFCTCHANGE")) SetPropertyUInt32(L"KEYBOARDFCTLAYOUT", 0);
    return true;
  }
  if (name == L"GLOBALRESID") {
    const std::wstring upper = Platform::ToUpper(script);
    // For this property the whole script has to match, without regard to case, whereas the other
    // tests look for an upper-case piece anywhere in it.
    if (upper == L"RESETGLOBALSUBSCRID") {
      if (GetReferencedObject(L"GLOBALRESID") && HasProperty(L"GLOBALSUBSCRID", false))
        SetPropertyUInt32(L"GLOBALSUBSCRID", 0);
      return true;
    }
    if (upper == L"UPDATEGLOBALSUBSCRIDPARENT") return HasProperty(L"GLOBALSUBSCRID", false);
    return false;
  }
  if (name == L"MODE") {
    if (has(L"HANDLEAFTERMODECHANGE")) {
      // Modes other than 0 and 2 leave PFADERSEL as it is, and the script still counts as handled.
      const std::uint32_t mode = GetPropertyUInt32(L"MODE");
      if (mode == 2) SetPropertyUInt32(L"PFADERSEL", 0x8000);
      else if (mode == 0) SetPropertyUInt32(L"PFADERSEL", 0xFF);
    }
    return true;
  }
  // The dependent choice is reset only when no filter is current, so that CENTRALVIEWS is not
  // zeroed while a filter is at work. The same holds for the fader views below.
  if (name == L"VIEWCONTAINER" && !GetCurrentFilter() && has(L"UPDATECENTRALVIEW")) {
    SetPropertyUInt32(L"CENTRALVIEWS", 0);
    return true;
  }
  if (name == L"CONTAINERTYPEID" && !GetCurrentFilter() && has(L"UPDATEFADERVIEW")) {
    const std::uint16_t function = GetFunctionID();
    if (function == 0xA007) SetPropertyUInt32(L"FADERVIEWS", 0);
    else if (function == 0xA003) SetPropertyUInt32(L"VIEW", 0);
    else return false;
    return true;
  }
  return false;
}

void TKey::InitKey() {
  // Runs in the class of the new function, so the properties tested here are those of that
  // function.
  if (IsTFTSoftKey() && HasProperty(L"COLORBG", false)) SetPropertyUInt32(L"COLORBG", 1);
  if (HasFunctionClass(L"UserDefined")) {
    AddColor();
    // SwapColor takes references and writes the old colour back, so it needs variables. On a key
    // without colours, AddColor has just made entry 0, which now gets palette index 1 without
    // flash.
    std::uint32_t palette = 1;
    bool flash = false;
    SwapColor(0, palette, flash);
  }
  const std::wstring script = GetFunctionValue(GetFunctionID(), L"FCTCHANGESCRIPT");
  if (!script.empty()) Qrbparser::ExecuteText(script.c_str(), this);
  // Read after the script has run, so that a function the script may have set is the one tested.
  const std::uint16_t function = GetFunctionID();
  if (function >= 0x821E && function <= 0x8220) SetPropertyUInt32(L"CHECKBOX2", 1);
  BindAutomixGroup();
}

void TKey::BindAutomixGroup() {
  // The key's own properties only: a search of the owners would lock the unit from here.
  if (!HasProperty(L"AMXGROUP", false) || !HasProperty(L"MIXERID", false)) return;
  // This method runs after loading, after a change of MIXERID and at the end of InitKey, so it has
  // to cope with references that are not yet complete and leaves quietly when one is missing.
  auto* group = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"AMXGROUP"));
  // An "(Auto)" group follows the key's own mixer: nothing to bind.
  if (!group || SchemaKeyOf(group) == ID_TYPE_AUTOMIX_DUMMY) return;
  auto* mixerRef = dynamic_cast<IItemIDRefBase*>(GetPropertyObject(L"MIXERID"));
  IMPProject* project = GetProject();
  IItemRegister* reg = project ? project->AsIR() : nullptr;
  if (!mixerRef || !reg) return;
  const std::uint32_t number = mixerRef->GetID();
  IItemIDProvider* mixer = reg->FindProvider(&IDSchemeMixer, mixerRef, &number);
  // The "none" entry of the mixers is no mixer.
  if (!mixer || !mixer->GetOwner()) return;
  // For a plain mixer the group first takes the MP5_AMX_GROUP definition, provided its schema has
  // the expected key. References of another type keep the definition they have.
  if (SchemaKeyOf(mixerRef) == ID_TYPE_MIXER) {
    TQRBClassBroker* broker = FindQRBClassBroker();
    auto* automix =
        broker ? dynamic_cast<IQRBItemIDDef*>(broker->FindTypeDef(L"MP5_AMX_GROUP")) : nullptr;
    if (automix && automix->GetSchema() && automix->GetSchema()->key == ID_TYPE_AUTOMIX)
      group->SetDefinition(automix);
  }
  // Set last, after any change of definition, so that the group's ID is understood within the
  // mixer the key names.
  group->SetParentProvider(mixer);
}

// ---- configuration lists

void TKey::ReleaseConfigObject() {
  // The member is cleared before Detach, so a call that comes back during it finds no action and
  // does not detach twice.
  IHWConfigControlAction* action = configObject_;
  configObject_ = nullptr;
  if (action) action->Detach();
}

void TKey::GetConfigValue() {
  if (configObject_) configObject_->FillControl(this);
}

void TKey::SetConfigValue(TObjectsList* list) {
  // A null list clears the allowed functions, which lifts the limit, because IsFunctionAllowed
  // takes an empty list as no restriction.
  if (list) allowed_.Assign(*list);
  else allowed_.Clear();
}

bool TKey::LinkKeyFunctionList() {
  IIOUnit* unit = GetKeyUnit();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  // Without a unit or a database there is nothing to link, and that counts as success.
  if (!unit || !database) return true;
  Hwinfo_ns::IHWKey* definition = GetKeyDefinition();
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  // Stored before the link call, which is handed the key itself. A key without a definition gets
  // an empty link name.
  actionLinkName_ =
      info ? info->GetPropertyManager()->GetPropertyValueText(L"KeyFctListLink", 0, L"") : L"";
  if (!database->LinkConfigControl(this, this)) return false;
  GetConfigValue();
  // A successful call alone is not enough: the answer is true only if an action is attached to the
  // key at the end.
  return configObject_ != nullptr;
}

void TKey::UnlinkKeyFunctionList() {
  ReleaseConfigObject();
  // With the list emptied, the key is no longer limited to the linked functions.
  allowed_.Clear();
}

std::uint32_t TKey::GetLinkedFunctionCount() {
  // 0xFFFF means that no action is linked, as distinct from 0 for a linked but empty list. The
  // count is taken in a temporary list, so allowed_ is not touched.
  if (!configObject_) return 0xFFFF;
  TObjectsList list(nullptr, L"LinkedFcts");
  configObject_->FillListFromKeyword(configObject_->GetDataSource(), &list);
  return list.Count();
}

}  // namespace Mpd_ns
