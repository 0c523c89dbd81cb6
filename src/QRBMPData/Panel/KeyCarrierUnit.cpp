// The key carrier of a hardware unit: own keys, keys shared strip by strip with the mixer's
// reference unit, and the block of key addresses of the unit.
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/UnitConsolesIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Finds, makes and deletes the keys of one hardware unit, starting nearly every step from the
// parent unit. A key number is first read against the hardware part's key definition, then looked
// for among the unit's own keys, and may then be passed to the carrier of the reference unit under
// a mapped or folded number. Changes to the own keys save the key vector for undo before they
// touch it. The unit's address block is sized separately, and each resize gives the own keys their
// addresses again. Another carrier's keys and block can be taken over as a whole.
constexpr std::uint32_t kUnitCarrierFirstDefaultID = 0xFF00;
constexpr std::uint32_t kUnitCarrierLastDefaultID = 0xFFFF;
// Moving a block's base this far up takes it out of allocation without touching its IDs.
constexpr std::uint16_t kUnitCarrierRetiredBaseShift = 0x2000;

// Gives null when the unit, its part, the database or the definition is missing, so callers need
// one test only. The unit's mode bits take part in the lookup, so the answer for a number holds
// only for the unit's current mode.
Hwinfo_ns::IHWInfo* UnitCarrierKeyInfo(IIOUnit* unit, std::uint32_t number) {
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  if (!part || !database) return nullptr;
  Hwinfo_ns::IHWKey* definition = database->GetKeyInfo(part, number, unit->GetModeBits());
  return definition ? definition->GetInfo() : nullptr;
}

}  // namespace

TKeyCarrierUnit::TKeyCarrierUnit(IBlockObject* owner, std::uint32_t childIndex,
                                 std::uint16_t options, const std::wstring&)
    : TMPObject(owner, childIndex, 0, options),
      keys_(&CLSID_TKey, this, 2, L"Key", 0),
      keysProviderID_(std::make_unique<TLogicProviderID>(static_cast<IMPObject*>(this),
                                                         std::uint8_t{1}, std::uint16_t{0},
                                                         std::uint8_t{0}, nullptr)) {
  SetUniqueNamePrefix(L"KEYCARRIER");
  keys_.SetElementLimit(KEY_CARRIER_KEY_LIMIT);
  // The property stores the raw pointer of the object that keysProviderID_ owns, so that object
  // has to outlive the property.
  TQRBPropertyInfoTypesEx d[] = {
      {L"KeysProviderID", ttyp(&CLSID_TLogicProviderID, TQRBVarParam()),
       tstor(static_cast<IQRBClass*>(keysProviderID_.get())), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

// Properties go first, because KeysProviderID still points at the provider object that the reset
// then frees.
TKeyCarrierUnit::~TKeyCarrierUnit() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
  keysProviderID_.reset();
  keys_.Clear();
}

IIOUnit* TKeyCarrierUnit::GetIOUnit() { return Qrbutil_ns::InterfaceCast<IIOUnit>(GetParent()); }

const IIOUnit* TKeyCarrierUnit::GetIOUnit() const {
  return dynamic_cast<const IIOUnit*>(const_cast<TKeyCarrierUnit*>(this)->GetParent());
}

// Null when the unit is no child of a virtual mixer. Lookup by number or index and both ways of
// deleting test this first and refuse without a mixer.
IVirtualMixer* TKeyCarrierUnit::GetMixer() {
  IIOUnit* unit = GetIOUnit();
  IVirtualMixerVirtualChild* child = unit ? unit->AsVirtualMixerChild() : nullptr;
  return child ? child->GetVirtualMixer() : nullptr;
}

// Both ends of the range count. A missing unit gives ID 0, which lies below the range, so the
// answer is false.
bool TKeyCarrierUnit::IsDefaultUnit() {
  IIOUnit* unit = GetIOUnit();
  const std::uint32_t id = unit ? unit->AsMPO()->AsBO()->GetID() : 0;
  return id >= kUnitCarrierFirstDefaultID && id <= kUnitCarrierLastDefaultID;
}

std::uint8_t TKeyCarrierUnit::GetPFader() {
  IIOUnit* unit = GetIOUnit();
  return unit ? unit->AsMPO()->AsPM()->GetPropertyUInt8(L"PFader") : 0;
}

bool TKeyCarrierUnit::SharesStripKeys() {
  IIOUnit* unit = GetIOUnit();
  return unit && unit->SharesStripKeys();
}

// Kinds 1 and 14 alone look for a default unit. Any other kind is its own reference and gets null,
// which tells callers to stay with their own keys.
IKeyCarrier* TKeyCarrierUnit::GetReferenceCarrier() {
  IIOUnit* unit = GetIOUnit();
  if (!unit) return nullptr;
  const std::uint32_t kind = unit->GetUnitKind();
  IIOUnit* reference = kind == 1 || kind == 14 ? unit->GetDefaultUnit(true) : unit;
  // A unit that is its own reference has no other carrier to ask.
  return reference && reference != unit ? reference->AsKeyCarrier() : nullptr;
}

// The mapped number starts as the number itself, so the result is usable even when the part
// defines no such key. Callers use the mapped number only when the independent flag, bit 0 of
// Flags, is set.
TKeyCarrierUnit::TKeyDefinition TKeyCarrierUnit::ReadKeyDefinition(std::uint32_t number) {
  TKeyDefinition result;
  result.mapped = number;
  Hwinfo_ns::IHWInfo* info = UnitCarrierKeyInfo(GetIOUnit(), number);
  if (!info) return result;
  IQRBPropertyManager* values = info->GetPropertyManager();
  result.independent = (values->GetPropertyUInt32(L"Flags") & 1) != 0;
  if (values->HasProperty(L"StripMapID", false))
    result.mapped = values->GetPropertyUInt32(L"StripMapID");
  return result;
}

std::uint32_t TKeyCarrierUnit::FoldedNumber(std::uint32_t number) {
  IIOUnit* unit = GetIOUnit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  const std::uint32_t perStrip = part ? part->GetMetaKeyCount() : 0;
  // A part without keys per strip folds nothing.
  if (perStrip == 0) return number;
  // Key numbers count from one, hence the shift down and up again around the remainder. With 8
  // keys per strip, 8 stays 8, 9 becomes 1 and 19 becomes 3.
  return (number - 1u) % perStrip + 1u;
}

IKey* TKeyCarrierUnit::FindOwnKey(std::uint32_t number) {
  IBlockObject* key = static_cast<IBOBaseVector&>(keys_).GetByID(number);
  return key && IBlockObject::IsBlockObject(key, "TKeyCarrierUnit::FindOwnKey")
             ? dynamic_cast<IKey*>(key)
             : nullptr;
}

IKey* TKeyCarrierUnit::AppendOwnKey(std::uint32_t number, const wchar_t* undoLabel) {
  // A full vector refuses the key before anything is saved for undo.
  if (keys_.Size() >= KEYCARRIER_MAX_KEYS) return nullptr;
  // The vector has to be saved while it still lacks the new key, or undo would restore it with the
  // key in place.
  if (IQRBUndoRecorder* undo = GetUndoManager()) undo->SaveObject(&keys_, undoLabel, L"", L"");
  auto* key = dynamic_cast<TKey*>(keys_.InsertNew(-1));
  if (!key) return nullptr;
  key->SetID(number, 0);
  key->SetupFromKeyType(number);
  return key;
}

ILogicProviderID* TKeyCarrierUnit::GetKeysProviderID() { return keysProviderID_.get(); }

std::int32_t TKeyCarrierUnit::GetKeyAddressOffset() {
  IIOUnit* unit = GetIOUnit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  return part ? part->GetKeyAddressOffset() : 0;
}

// Combinations that no branch names, such as kind 2 with a PFader other than 255, keep the length
// they had. The own keys get their addresses set again in any case.
void TKeyCarrierUnit::UpdateKeysProvider() {
  IIOUnit* unit = GetIOUnit();
  if (!unit) return;
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  const std::int32_t count = part ? part->GetKeyAddressCount() : 0;
  // A negative count becomes 0 before narrowing; cast directly, -1 would turn into 65535.
  const auto partLength = static_cast<std::uint16_t>(count > 0 ? count : 0);
  const std::uint32_t kind = unit->GetUnitKind();
  const std::uint8_t pFader = GetPFader();
  if (kind == 1 && pFader < 252) {
    keysProviderID_->SetLength(0, true, false);
  } else if (kind == 2 && pFader == 255) {
    // A master holds the keys of all its strips itself, and a key's address is its number less
    // one: the part's count is per strip, and the block covers every strip's keys, so that no
    // key's signal lies on an address of another block.
    const std::uint32_t strips = part && part->GetStripCount() > 1 ? part->GetStripCount() : 1;
    // With 16 addresses per strip and 8 strips the block is 128 long. The product has to fit the
    // 16-bit length.
    keysProviderID_->SetLength(static_cast<std::uint16_t>(partLength * strips), true, false);
  } else if (kind == 14) {
    keysProviderID_->SetLength(partLength, true, false);
  }
  // The keys' signals lie in the block: placed anew, they are found where it lies now.
  for (std::uint32_t i = 0; i < keys_.Size(); ++i)
    if (auto* key = dynamic_cast<TKey*>(keys_.GetByIndex(i))) key->SetLogicAddress(key->GetID());
}

IKey* TKeyCarrierUnit::GetKeyByID(std::uint32_t number) {
  if (!GetMixer()) return nullptr;
  const TKeyDefinition definition = ReadKeyDefinition(number);
  // A default unit answers from its own keys and asks no further carrier. With 8 keys per strip, a
  // request for number 11 ends at key 3.
  if (IsDefaultUnit())
    return FindOwnKey(definition.independent ? definition.mapped : FoldedNumber(number));
  // An own key comes before the reference's, which is how an inserted independent key replaces the
  // shared one for this unit.
  if (IKey* own = FindOwnKey(number)) return own;
  if (!SharesStripKeys() && !definition.independent) return nullptr;
  const std::uint32_t asked = definition.independent ? definition.mapped : number;
  // A shared number goes out unfolded; a reference that is a default unit folds it itself.
  if (IKeyCarrier* reference = GetReferenceCarrier()) return reference->GetKeyByID(asked);
  // The unmapped number has already failed above, so only a different one is worth a second
  // search.
  return asked == number ? nullptr : FindOwnKey(asked);
}

IKey* TKeyCarrierUnit::GetKeyByIndex(std::uint32_t index) {
  IIOUnit* unit = GetIOUnit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!GetMixer() || !part) return nullptr;
  // The part's total and the vector's size both limit the index: with 8 keys on each of 4 strips,
  // index 32 is refused even if the vector holds more.
  if (index >= part->GetMetaKeyCount() * part->GetStripCount() || index >= keys_.Size())
    return nullptr;
  return dynamic_cast<IKey*>(keys_.GetByIndex(index));
}

std::int32_t TKeyCarrierUnit::GetIndexOfKey(IKey* key) {
  if (!key || !key->AsMPO()) return -1;
  return keys_.GetIndexOf(const_cast<IMPObject*>(key->AsMPO())->AsBO());
}

// 0 stands for no key.
std::uint32_t TKeyCarrierUnit::GetKeyNumber(IKey* key) {
  return key && key->AsMPO() ? const_cast<IMPObject*>(key->AsMPO())->AsBO()->GetID() : 0;
}

// A key's table asks this under its property lock, which comes after this vector's lock: the
// key's place answers instead of a walk of the vector, as every own key is made in this vector
// and stays listed in it while it lives.
bool TKeyCarrierUnit::IsIndependentKey(IKey* key) {
  if (!key || !key->AsMPO()) return false;
  return const_cast<IMPObject*>(key->AsMPO())->AsBO()->GetParent() == keys_.GetBlockObject();
}

IKey* TKeyCarrierUnit::GetOrInsertKey(std::uint32_t number, bool force) {
  // The number is taken as it is here, since a carrier passing on a shared key has folded it
  // already. With force, a default unit goes through the definition instead, so an independent key
  // is not made under its own number.
  if (IsDefaultUnit() && !force) {
    if (IKey* own = FindOwnKey(number)) return own;
    return AppendOwnKey(number, L"Insert UnitKey");
  }
  const TKeyDefinition definition = ReadKeyDefinition(number);
  if (IKey* own = FindOwnKey(number)) return own;
  if (!definition.independent && (!SharesStripKeys() || force))
    return AppendOwnKey(number, L"Insert UnitKey");
  // The reference may create the key, so the number is folded before the call: strips that share
  // keys then end up with one key instead of one each.
  const std::uint32_t asked = definition.independent ? definition.mapped : FoldedNumber(number);
  if (IKeyCarrier* reference = GetReferenceCarrier())
    return reference->GetOrInsertKey(asked, false);
  // Without a reference, a mapped key is only looked up, not made.
  return asked == number ? nullptr : FindOwnKey(asked);
}

bool TKeyCarrierUnit::CanDeleteKey(IKey* key) {
  if (!GetMixer() || !key || !key->AsMPO()) return false;
  const IBlockObject* object = const_cast<IMPObject*>(key->AsMPO())->AsBO();
  if (!IBlockObject::IsBlockObject(object, "QRBMPData/KeyCarrierUnit:163")) return false;
  // On a sharing unit, removing an own key would bring the shared one back under that number.
  // DeleteIndependentKey is the way to do that on purpose.
  if (SharesStripKeys() && IsIndependentKey(key)) return false;
  auto* own = dynamic_cast<TKey*>(const_cast<IMPObject*>(key->AsMPO()));
  if (own && !own->GetLabelText().empty()) return false;
  // A function class without access groups gives the key none.
  const bool grouped = own && own->HasProperty(L"AUTHGROUPS", false) && key->GetAuthGroups() != 0;
  // Only a key without label, function or access groups may go, so no configured key is lost
  // through DeleteKey.
  return key->HasFunctionClass(L"NoFct") && !grouped;
}

bool TKeyCarrierUnit::DeleteKey(IKey*& key) {
  if (!GetMixer() || !CanDeleteKey(key)) return false;
  if (IsIndependentKey(key)) {
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(&keys_, L"Delete UnitKey", L"", L"");
    keys_.DeleteObject(key->AsMPO()->AsBO());
    // The caller's pointer is cleared because its object has just been deleted.
    key = nullptr;
    return true;
  }
  IKeyCarrier* reference = GetReferenceCarrier();
  // The reference carrier runs its own CanDeleteKey and saves its own vector for undo. Without
  // one, the key stays and the answer is false.
  return reference && reference->DeleteKey(key);
}

IKey* TKeyCarrierUnit::InsertIndependentKey(std::uint32_t number) {
  IIOUnit* unit = GetIOUnit();
  if (!unit || !GetMixer() || IsDefaultUnit()) return nullptr;
  const bool kind14 = unit->GetUnitKind() == 14;
  const TKeyDefinition definition = ReadKeyDefinition(number);
  // A unit that does not share its strip keys qualifies only as kind 14, and only for a number
  // whose definition is independent.
  if (!SharesStripKeys() && (!kind14 || !definition.independent)) return nullptr;
  if (FindOwnKey(number)) return nullptr;
  if (keys_.Size() >= KEYCARRIER_MAX_KEYS) return nullptr;
  IKeyCarrier* reference = GetReferenceCarrier();
  // The key the number has resolved to so far serves as the template, so the new key starts with
  // the same content. Without one it keeps the setup for its number.
  IKey* source =
      reference ? reference->GetKeyByID(definition.independent ? definition.mapped : number)
                : nullptr;
  auto* made = dynamic_cast<TKey*>(AppendOwnKey(number, L"Insert independent UnitKey"));
  if (!made) return nullptr;
  if (auto* from = dynamic_cast<TKey*>(source)) made->AssignFrom(from);
  // Set again after the copy, so that the key ends with the number asked for even when its source
  // has another.
  made->SetID(number, 0);
  return made;
}

// Unlike DeleteKey, this does not look at label or function. A default unit is refused, as other
// units fall back on its keys.
bool TKeyCarrierUnit::DeleteIndependentKey(std::uint32_t number) {
  if (!GetMixer() || IsDefaultUnit()) return false;
  IBlockObject* key = static_cast<IBOBaseVector&>(keys_).GetByID(number);
  if (!key) return false;
  if (IQRBUndoRecorder* undo = GetUndoManager())
    undo->SaveObject(&keys_, L"Delete independent UnitKey", L"", L"");
  keys_.DeleteObject(key);
  return true;
}

bool TKeyCarrierUnit::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  // Only the low byte is the key number, so 0x0100 names no key.
  if ((number & 0xFF) == 0) return false;
  if ((function & 0xFFFF) == 0) return true;
  // An existing key decides for itself, including one found through the reference carrier.
  if (IKey* key = GetKeyByID(number & 0xFF)) return key->IsFunctionAllowed(function & 0xFFFF);
  // The test a new key of that number runs: no function yet and no list of allowed functions.
  const std::uint32_t fct = function & 0xFFFF;
  const Keyfunctions_ns::TKFInfo* info = Keyfunctions_ns::GetInfo(fct, false);
  // An unknown ID yields a shared blank entry rather than null, so the ID and name have to be
  // compared as well.
  if (!info || info->FunctionID != fct || info->Name.empty()) return false;
  IIOUnit* unit = GetIOUnit();
  const std::uint32_t kind = unit ? unit->GetUnitKind() : 2;
  std::int32_t mode = 0;
  // Kinds other than 1, 2 and 14 keep mode 0, which the catalogue refuses for every node.
  if (kind == 1) mode = 2;
  else if (kind == 2) mode = 1;
  else if (kind == 14) mode = ReadKeyDefinition(number & 0xFF).independent ? 2 : 1;
  if (!Keyfunctions_ns::InfoAllowsModule(GetPanelType(), info) ||
      !Keyfunctions_ns::InfoAllowsMode(mode, info))
    return false;
  IBaseDevice* device = GetDevice();
  if (Keyfunctions_ns::IsTalkbackFunction(info) && !(device && device->AllowsTalkback()))
    return false;
  if (Keyfunctions_ns::IsResourceFunction(info) && !(device && device->AllowsResource()))
    return false;
  return true;
}

std::int32_t TKeyCarrierUnit::GetMaxFaderLayers() {
  IBaseDevice* device = GetDevice();
  return device ? device->AsMPO()->GetConst(L"RESOURCE.MAX_DEVICE_FADER_LAYERS") : 0;
}

// The catalogue takes this value as the mode when it names a function's group; with 0 no group
// matches and the plain function text is shown.
std::uint8_t TKeyCarrierUnit::GetLogicKind() {
  IIOUnit* unit = GetIOUnit();
  if (!unit) return 0;
  const std::uint32_t kind = unit->GetUnitKind();
  if (kind == 14) return 3;
  if (kind == 11) return 0;
  if (FindDeviceConsole(unit->AsMPO()->GetDevice(), unit)) return 0;
  const std::uint8_t pFader = GetPFader();
  if (pFader == 255) return 1;
  // 253 and 254 fall through to 0, as 255 has been handled above.
  if (pFader <= 252) return 2;
  return 0;
}

std::uint32_t TKeyCarrierUnit::GetPanelType() {
  IIOUnit* unit = GetIOUnit();
  return unit ? unit->GetTypeID() : 0;
}

// The mixer's name leads only when the device has more than one mixer. Key 5 ends the text as
// ".Key 5", even without a unit.
std::wstring TKeyCarrierUnit::GetKeyIDStr(IKey* key, bool flag) {
  if (!key) return std::wstring();
  std::wstring text;
  IBaseDevice* device = GetDevice();
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  IVirtualMixer* mixer = GetMixer();
  if (mixer && mixers && mixers->Size() > 1)
    if (auto* object = dynamic_cast<IMPObject*>(mixer->AsBO()))
      text = Platform::FormatW(L"%s.", object->GetDescription(flag ? 1 : 0).c_str());
  auto* unit = dynamic_cast<TIOUnit*>(GetIOUnit());
  if (unit) text += unit->GetDescriptionText(true);
  return text + Platform::FormatW(L".%s %d", L"Key", static_cast<int>(key->GetKeyNumber()));
}

std::uint32_t TKeyCarrierUnit::GetKeyConfigLockState(std::uint32_t number) {
  Hwinfo_ns::IHWInfo* info = UnitCarrierKeyInfo(GetIOUnit(), number);
  return info ? info->GetPropertyManager()->GetPropertyUInt32(L"ConfigLocked") : 0;
}

void TKeyCarrierUnit::TakeOverFrom(IKeyCarrierImpl* previous) {
  IKeyCarrier* carrier = previous ? previous->AsKeyCarrier() : nullptr;
  auto* before = carrier ? dynamic_cast<TLogicProviderID*>(carrier->GetKeysProviderID()) : nullptr;
  auto* source = carrier ? dynamic_cast<TMPObjectVec*>(carrier->GetKeys()) : nullptr;
  if (!source || carrier == static_cast<IKeyCarrier*>(this)) return;
  // Read before the block is copied, as the old provider is moved relative to this value: 0x0400
  // becomes 0x2400, leaving the original place to this carrier.
  const std::uint16_t base = before ? before->GetBase() : 0;
  if (before) keysProviderID_->Assign(before);
  IBlockObject::CopyFrom(&keys_, source, nullptr);
  if (before)
    before->SetBase(static_cast<std::uint16_t>(base + kUnitCarrierRetiredBaseShift), false,
                    false);
  // The old carrier is emptied last, once its keys have been copied from it.
  source->ClearWithoutNotify();
}

}  // namespace Mpd_ns
