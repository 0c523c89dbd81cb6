// The unit's key carrier, its keys from the part, its displays (own or its default unit's)
// and its TFT view group.
#include <algorithm>
#include <set>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/Panel/KeyCarrier.h"
#include "QRBMPData/Panel/KeyCarrierAssistant.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBParser.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Gives a unit its keys, displays and TFT view group. The key carrier lives in a block made on
// first need; InitKeyCarrier builds a plain or an assistant carrier, moves the keys over and swaps
// it in, and the key queries are passed on to whichever carrier is current. InitKeys then applies
// the part's key definitions, so it needs both a part and a carrier. Displays sit in the unit's
// own list, and a unit that shares strip keys falls back to its default unit for those it does not
// own.
constexpr std::int32_t kNoConst = 0x7FFFFFFA;
// The bit of a key's "ConfigLocked" that lets the part overwrite a user's key function.
constexpr std::uint32_t kConfigLockedOverwrite = 2;

TIOUnit* KeysSelf(void* self) { return static_cast<TIOUnit*>(self); }

std::uint32_t KeysReadHW(Hwinfo_ns::IHWInfo* info, const wchar_t* name) {
  return info ? info->GetPropertyManager()->GetPropertyUInt32(name) : 0;
}

}  // namespace

// The delete stands where TUnitCarried is a complete type, so its destructor runs; code that holds
// the pointer needs only the deleter's declaration.
void TUnitCarriedDeleter::operator()(TUnitCarried* carried) const { delete carried; }

TUnitCarried::TUnitCarried(TIOUnit* unit) : encoders(unit, 0, 0, 0, nullptr) {}

// The entries and the block leave their lists as they end; the pot IDs that name them are
// cleared by the data fix, not while the unit ends.
TUnitCarried::~TUnitCarried() { encoderEntries.clear(); }

// Creates the block on first use. Queries test carried_ themselves instead of calling this, so
// that merely asking a unit does not create one.
TUnitCarried& TIOUnit::Carried() {
  if (!carried_) carried_.reset(new TUnitCarried(this));
  return *carried_;
}

int TIOUnit::CarriedUnitKind() { return static_cast<int>(GetUnitKind()); }

TIOUnit* TIOUnit::CarriedDefaultUnit(bool create) {
  return dynamic_cast<TIOUnit*>(GetDefaultUnit(create));
}

// Null for a unit assigned to no mixer, for one without a device, and whenever the device has no
// such mixer.
IVirtualMixer* TIOUnit::CarriedMixer() {
  if (mixer_ == MIXER_NONE) return nullptr;
  IBaseDevice* device = GetDevice();
  return device ? device->GetVirtualMixer(mixer_) : nullptr;
}

// ---- key carrier

void TIOUnit::TakeOverKeysFrom(TIOUnit* source) {
  TKeyCarrierUnit* own = carried_ ? carried_->keyCarrier.get() : nullptr;
  if (!own || !source) return;
  // Own keys go before the source is looked at, so a source without a carrier leaves this unit
  // with no keys. The source must be another unit, or its keys would be gone before they are
  // copied.
  own->ClearKeys();
  TKeyCarrierUnit* theirs = source->carried_ ? source->carried_->keyCarrier.get() : nullptr;
  IBOBaseVector* from = theirs ? theirs->GetKeys() : nullptr;
  IBOBaseVector* to = own->GetKeys();
  for (std::uint32_t i = 0; from && i < from->Size(); ++i) {
    auto* key = dynamic_cast<TKey*>(from->GetByIndex(i));
    if (!key) continue;
    auto* made = dynamic_cast<TKey*>(to->InsertNew(static_cast<int>(i)));
    if (!made) continue;
    // The copy comes last, so that the setup for the key's number cannot overwrite the values
    // taken from the source.
    made->SetID(key->GetID(), 0);
    made->SetupFromKeyType(key->GetID());
    made->AssignFrom(key);
  }
}

namespace {

// The caches of the unit's bit-field properties, which the constructor set after registering
// them; no getter runs.
void RefreshCachedFieldsOfNewUnit(TIOUnit& unit) {
  TQRBPropertyManager::TLock lock(unit, true, QRB_LOCK_SITE("TIOUnit::InitKeyCarrier"));
  const std::uint32_t count = unit.GetPropertyCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    IQRBProperty* property = unit.GetPropertyAt(i);
    TQRBPropertyBase* base = property->AsPropertyBase();
    const tstor* storage =
        base ? base->Snapshot().description->GetStorage() : property->GetDescription().GetStorage();
    // A property without storage counts as TSTOR_NONE and is skipped like the computed ones.
    const std::uint8_t kind = storage ? storage->GetKind() : TSTOR_NONE;
    if (kind == TSTOR_BITS8 || kind == TSTOR_BITS16 || kind == TSTOR_BITS32)
      property->RefreshCache();
  }
}

}  // namespace

// Prepares the new carrier completely beside the old one and swaps only at the end, so a refused
// mode returns false with the old carrier and keyCarrierMode_ unchanged. Clearing by flag 4
// happens before the checks and therefore holds even when the call is refused.
bool TIOUnit::InitKeyCarrier(std::uint8_t mode, std::uint32_t flags) {
  TUnitCarried& carried = Carried();
  TKeyCarrierUnit* old = carried.keyCarrier.get();
  if ((flags & 4) && old) old->ClearKeys();
  std::unique_ptr<TKeyCarrierUnit> made;
  if (mode == 0) {
    // Only the change to a plain carrier asks the old one for consent.
    if (old && !old->CanBeReplaced()) return false;
    made = std::make_unique<TKeyCarrierUnit>(this, 18, 2, L"TIOUnit");
    made->UpdateKeysProvider();
    // The old carrier is still the unit's carrier here; the new one must take its keys before the
    // swap destroys it.
    if ((flags & 1) && old) made->TakeOverFrom(old);
    // Only an assistant lets the unit show one of its pages' views by default: a plain unit's
    // choice of it would be refused, and an open would clear it as an error.
    auto* assistant = dynamic_cast<TKeyCarrierAssistant*>(old);
    IBaseDevice* device = assistant ? GetDevice() : nullptr;
    const std::uint32_t shown = device ? GetPropertyUInt32(L"DefaultView") : 0;
    // Index 0 is a valid page, hence the test for 0 or more. A shown view found on page 0 of the
    // old assistant resets DefaultView to 0, while an answer of -1 leaves the user's choice alone.
    // This has to run while the old assistant still exists.
    if (shown != 0 && assistant->GetPageIndexOfView(device->GetTFTView(shown)) >= 0)
      SetPropertyUInt32(L"DefaultView", 0);
  } else if (mode == 1) {
    const std::int32_t assistant = GetConst(L"RESOURCE.DefaultAssistant");
    Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
    // Refuses before anything is built when the resource constant is absent or the database does
    // not know the assistant it names.
    if (assistant == kNoConst || !database ||
        !database->GetViewAssistant(static_cast<std::uint32_t>(assistant)))
      return false;
    auto assisted = std::make_unique<TKeyCarrierAssistant>(this, 18, 2, L"TIOUnit");
    assisted->SetAssistantID(static_cast<std::uint32_t>(assistant));
    assisted->UpdateKeysProvider();
    if ((flags & 1) && old) assisted->TakeOverFrom(old);
    made = std::move(assisted);
  } else {
    return false;
  }
  keyCarrierMode_ = mode;
  // Flag 8: the unit is being made and has no part yet. Its computed values are read once it has
  // one (the read of its block, the start from its part); only its bit fields are cached now.
  if (flags & 8) RefreshCachedFieldsOfNewUnit(*this);
  else RefreshCachedValues();
  // Retire must come before the next line, whose assignment destroys the old carrier; the pointer
  // old must not be used after that.
  if (old) old->Retire();
  carried.keyCarrier = std::move(made);
  // The cast yields null for a plain carrier, so mode 0 skips the assistant steps.
  if (auto* assistant = dynamic_cast<TKeyCarrierAssistant*>(carried.keyCarrier.get())) {
    assistant->AddUnitProperty();
    // Built once it is the unit's carrier: the unit's default view accepts only the views of
    // its own assistant.
    if (flags & 2) assistant->BuildFromTemplate(assistant->GetViewAssistant());
  }
  // Last, because InitKeys works on the installed carrier, and an assistant answers for keys
  // through its active view, which the template has to supply first.
  if (flags & 2) InitKeys();
  return true;
}

void TIOUnit::KeyCarrierModeHandler(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                    TQRBPropertyData& newValue, int eventKind) {
  TIOUnit* unit = KeysSelf(self);
  // Both events pass flag 1 alone: the keys move to the new carrier, but neither the template nor
  // the part's key definitions are applied. Before a change, writing the old value back cancels
  // it, so an unknown mode such as 5 leaves the property as it was. After a read there is no such
  // step back.
  if (eventKind == PROP_EVENT_BEFORE_CHANGE) {
    // A carrier that cannot be made keeps the old mode.
    if (!unit->InitKeyCarrier(newValue.ToUInt8(), 1)) newValue = oldValue;
  } else if (eventKind == PROP_EVENT_AFTER_READ) {
    unit->InitKeyCarrier(newValue.ToUInt8(), 1);
  }
}

tacc KeyCarrierModeAccess(TIOUnit* unit) {
  // One handler serves both callbacks and tells them apart by the event kind.
  return tacc(1, 1, TQRBChangeCallback{&TIOUnit::KeyCarrierModeHandler, unit},
              TQRBChangeCallback{&TIOUnit::KeyCarrierModeHandler, unit});
}

IKeyCarrierAssistant* TIOUnit::GetKeyCarrierAssistant() {
  return carried_ ? dynamic_cast<TKeyCarrierAssistant*>(carried_->keyCarrier.get()) : nullptr;
}

Bo_ns::IBlockObject* TIOUnit::GetTFTAssistant() {
  auto* assistant =
      carried_ ? dynamic_cast<TKeyCarrierAssistant*>(carried_->keyCarrier.get()) : nullptr;
  return assistant ? assistant->AsBO() : nullptr;
}

int TIOUnit::GetKeyCarrierKind() {
  return carried_ && carried_->keyCarrier ? carried_->keyCarrier->GetKind() : -1;
}

// Null until InitKeyCarrier has succeeded once. The pointer dies when the carrier is replaced, so
// the forwarding methods below fetch it anew on each call and answer with a neutral value when
// there is none.
IKeyCarrier* TIOUnit::GetKeyCarrier() {
  return carried_ && carried_->keyCarrier ? carried_->keyCarrier.get() : nullptr;
}

// True for a unit of kind 1 whose part counts at least one key, display or encoder per strip. A
// reserved unit answers false because it is itself the one shared from; this also keeps a display
// lookup from going on to a further default unit.
bool TIOUnit::SharesStripKeys() {
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!part || HasReservedID()) return false;
  const bool perStrip =
      part->GetMetaKeyCount() || part->GetMetaDisplayCount() || part->GetMetaEncCount();
  return perStrip && CarriedUnitKind() == 1;
}

std::int32_t TIOUnit::GetMaxFaderLayers() {
  IBaseDevice* device = GetDevice();
  return device ? device->AsMPO()->GetConst(L"RESOURCE.MAX_DEVICE_FADER_LAYERS") : 0;
}

IBOBaseVector* TIOUnit::GetKeys() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeys() : nullptr;
}

IKey* TIOUnit::GetKeyByID(std::uint32_t number) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyByID(number) : nullptr;
}

IKey* TIOUnit::InsertIndependentKey(std::uint32_t number) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->InsertIndependentKey(number) : nullptr;
}

bool TIOUnit::DeleteIndependentKey(std::uint32_t number) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier && carrier->DeleteIndependentKey(number);
}

std::uint32_t TIOUnit::GetKeyCount() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyCount() : 0;
}

IKey* TIOUnit::GetKeyByIndex(std::uint32_t index) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyByIndex(index) : nullptr;
}

std::int32_t TIOUnit::GetIndexOfKey(IKey* key) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetIndexOfKey(key) : -1;
}

IKey* TIOUnit::GetOrInsertKey(std::uint32_t number, bool force) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetOrInsertKey(number, force) : nullptr;
}

bool TIOUnit::CanDeleteKey(IKey* key) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier && carrier->CanDeleteKey(key);
}

bool TIOUnit::DeleteKey(IKey*& key) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier && carrier->DeleteKey(key);
}

bool TIOUnit::HasIndependentKeys() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier && carrier->HasIndependentKeys();
}

bool TIOUnit::KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier && carrier->KeyFunctionAllowed(number, function);
}

std::uint32_t TIOUnit::GetKeyConfigLockState(std::uint32_t number) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyConfigLockState(number) : 0;
}

ILogicProviderID* TIOUnit::GetKeysProviderID() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeysProviderID() : nullptr;
}

std::int32_t TIOUnit::GetKeyAddressOffset() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyAddressOffset() : -1;
}

bool TIOUnit::IsIndependentKey(IKey* key) {
  IKeyCarrier* carrier = GetKeyCarrier();
  // Without a carrier the answer is true, unlike the other yes-or-no key queries, which answer
  // false.
  return carrier ? carrier->IsIndependentKey(key) : true;
}

std::uint8_t TIOUnit::GetLogicKind() {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetLogicKind() : 0;
}

std::wstring TIOUnit::GetKeyIDStr(IKey* key, bool flag) {
  IKeyCarrier* carrier = GetKeyCarrier();
  return carrier ? carrier->GetKeyIDStr(key, flag) : std::wstring();
}

void TIOUnit::UpdateKeysProvider() {
  if (carried_ && carried_->keyCarrier) carried_->keyCarrier->UpdateKeysProvider();
}

std::uint32_t TIOUnit::ListUnitKeys(std::vector<IKey*>& keys) {
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  // Key numbers start at 1 and run through all strips: 4 keys per strip on 8 strips asks for 1 to
  // 32. Numbers without a key are left out.
  const std::uint32_t n = part ? part->GetMetaKeyCount() * part->GetStripCount() : 0;
  keys.reserve(keys.size() + n);
  if (IKeyCarrier* carrier = GetKeyCarrier())
    for (std::uint32_t i = 1; i <= n; ++i)
      if (IKey* key = carrier->GetKeyByID(i)) keys.push_back(key);
  // The vector is appended to, so entries the caller brought along are sorted in and counted in
  // the result too.
  std::stable_sort(keys.begin(), keys.end(), &TKey::Less);
  return static_cast<std::uint32_t>(keys.size());
}

std::wstring TIOUnit::GetAssistantInfo() {
  auto* assistant =
      carried_ ? dynamic_cast<TKeyCarrierAssistant*>(carried_->keyCarrier.get()) : nullptr;
  return assistant ? assistant->GetActiveViewText() : std::wstring();
}

// The text is computed on each read and has no setter; it is empty while the unit has a plain
// carrier or none.
tacc AssistantInfoAccess(TIOUnit* unit) {
  return tacc(TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam&) {
                           out = TQRBPropertyData(KeysSelf(self)->GetAssistantInfo());
                           return true;
                         },
                         unit},
              TQRBVarParam(), TQRBSetter{}, TQRBVarParam());
}

// ---- displays

bool TIOUnit::IsIndependentDisplay(IDisplay* display) {
  IMPObject* object = display ? display->AsDisplayMPO() : nullptr;
  if (!object) return false;
  IBlockObject* own = static_cast<IBOBaseVector&>(displays_).GetByID(object->AsBO()->GetID());
  // The ID alone does not decide: a default unit's display can carry the same number, so the
  // object found in the own list must be the very one passed in.
  return own != nullptr && own == object->AsBO();
}

bool TIOUnit::MakeDisplayIndependent(IDisplay*& display, std::uint32_t number) {
  // Only a unit that shares has a default display to part from; one that already owns this display
  // is refused as well, which prevents a second copy.
  if (!display || IsIndependentDisplay(display) || !SharesStripKeys()) return false;
  SaveUndo(L"Make Display independent", L"", L"", &displays_);
  auto* made = dynamic_cast<TDisplay*>(displays_.InsertNew(-1));
  if (!made) return false;
  made->AssignFrom(dynamic_cast<TDisplay*>(display->AsDisplayMPO()));
  // Set after the copy, so that the requested number stands whatever the copy brought along. The
  // caller's pointer is then moved to the new display.
  made->SetID(number, 0);
  display = made;
  return true;
}

bool TIOUnit::MakeDisplayDefault(IDisplay*& display) {
  if (!display || !IsIndependentDisplay(display) || !SharesStripKeys()) return false;
  SaveUndo(L"Make Display default", L"", L"", &displays_);
  // The ID and the replacement are fetched before the delete, because the caller's display ends
  // with it. The caller's pointer may come back null when the default unit has no such display,
  // although the method returns true.
  const std::uint32_t id = display->AsDisplayMPO()->AsBO()->GetID();
  TIOUnit* defaultUnit = CarriedDefaultUnit(true);
  IDisplay* replacement = defaultUnit ? defaultUnit->GetDisplay(id) : nullptr;
  displays_.DeleteObject(display->AsDisplayMPO()->AsBO());
  display = replacement;
  return true;
}

IDisplay* TIOUnit::GetDisplay(std::uint32_t number) {
  if (HasReservedID()) {
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    const std::uint32_t perStrip = part ? part->GetMetaDisplayCount() : 0;
    if (!part || part->GetStripCount() == 0 || perStrip == 0) return nullptr;
    // A default unit holds the displays of a single strip, so numbers of all strips fold onto it:
    // with 2 displays per strip, number 5 gives display 1. The check above also keeps the divisor
    // from being 0.
    return dynamic_cast<IDisplay*>(displays_.GetByID(number % perStrip));
  }
  // An own display wins over the shared one; this is what makes an independent display take
  // effect.
  if (auto* own = dynamic_cast<IDisplay*>(displays_.GetByID(number))) return own;
  if (!SharesStripKeys()) return nullptr;
  TIOUnit* defaultUnit = CarriedDefaultUnit(true);
  return defaultUnit ? defaultUnit->GetDisplay(number) : nullptr;
}

// ---- keys, displays and TFT group from the part

void TIOUnit::InitKeys() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  auto* carrier = carried_ ? carried_->keyCarrier.get() : nullptr;
  if (!database || !part || !carrier) return;
  TObjectsList definitions(nullptr, L"Keys");
  database->ListKeyInfos(part, modeBits_, definitions);
  for (std::uint32_t i = 0; i < definitions.Count(); ++i) {
    Hwinfo_ns::IHWInfo* info = definitions.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
    if (!info || !info->GetBlockObject()) continue;
    const std::uint32_t fct = KeysReadHW(info, L"DefaultFct");
    const std::wstring cfg = info->GetPropertyManager()->GetPropertyValueText(L"ConfigStr", 0, L"");
    const std::uint32_t number = info->GetBlockObject()->GetID();
    // The marker means that the definition names no function. Function 0 is a value like any other
    // and is applied.
    const bool hasFunction = fct != static_cast<std::uint32_t>(kNoConst);
    // Leaves before GetOrInsertKey, so that a definition with nothing to set does not create a
    // key.
    if (!hasFunction && cfg.empty()) continue;
    // A fader unit's shared keys are made on its reference unit; an assistant answers an
    // assisted key with the key of its active view's control.
    auto* key = dynamic_cast<TKey*>(carrier->GetOrInsertKey(number, false));
    if (!key) continue;
    // A key whose function is still 0 is free to fill. Otherwise the lock state decides: 3
    // contains bit 2 and the part overwrites, 1 does not and the user's function stays.
    if (key->GetFunctionID() != 0 &&
        !(carrier->GetKeyConfigLockState(number) & kConfigLockedOverwrite))
      continue;
    if (hasFunction) {
      // The bit that lets the part overwrite also locks the function against SetFunction.
      if (!key->SetPartFunction(static_cast<std::uint16_t>(fct))) {
        Qrbinfo_ns::InfoFormatter().PrintMessage(
            0x2003, L"Could not init Unit%u (Type %u) Key%u to Function %d", GetID(), typeID_,
            number, static_cast<int>(fct));
        // DeleteKey takes its pointer by reference, so it gets a copy. If the carrier refuses, the
        // key is removed by number as an independent key. Either way key must not be used
        // afterwards.
        IKey* refused = key;
        if (!carrier->DeleteKey(refused)) carrier->DeleteIndependentKey(number);
      }
    } else {
      // The configuration text is run on the key only when the definition has no function number;
      // with both present the number wins.
      Qrbparser::ExecuteText(cfg.c_str(), key);
    }
  }
}

void TIOUnit::InitDisplays(Hwinfo_ns::IHWPartInfo* part) {
  // Units of kind 7 keep their display list untouched, without even an undo entry.
  if (CarriedUnitKind() == 7) return;
  SaveUndo(L"Init Displays", L"", L"", &displays_);
  const std::uint32_t count = part ? part->GetMetaDisplayCount() : 0;
  // Only a fader master, or a reserved unit from PFADER_NEW upward, holds displays of its own. The
  // others are emptied, and where strip keys are shared GetDisplay then answers from the default
  // unit. Without a part the count is 0 and the list ends empty in both cases.
  if (pFader_ == PFADER_MASTER || (pFader_ >= PFADER_NEW && HasReservedID()))
    displays_.Resize(count);
  else displays_.Clear();
  // Numbering from 0 matches the remainder that GetDisplay computes for a reserved unit, and it is
  // done before the displays read their hardware data.
  displays_.RecalcIDs(0);
  for (std::uint32_t i = 0; i < displays_.Size(); ++i) {
    auto* display = dynamic_cast<TDisplay*>(displays_.GetByIndex(i));
    if (!display) continue;
    display->CreateLinesFromHardware();
    display->ResetModeFromHardware();
  }
}

void TIOUnit::AssignTFTGroup(Hwinfo_ns::IHWPartInfo*) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database || HasReservedID()) return;
  TObjectsList terms(nullptr, L"TFT_LIST");
  database->ListKeyTerms(L"TFT_LIST", terms, nullptr);
  auto isTFT = [&terms](std::uint32_t type) {
    for (std::uint32_t i = 0; i < terms.Count(); ++i)
      if (static_cast<std::uint32_t>(terms.GetItemConst(i).GetValue()) == type) return true;
    return false;
  };
  if (!isTFT(typeID_)) return;
  // Collects the groups of the other TFT units in the same list. The unit itself is left out, so
  // it may be given its present group again.
  std::set<std::uint32_t> used;
  if (auto* units = dynamic_cast<IBOBaseVector*>(GetParent()))
    for (std::uint32_t i = 0; i < units->Size(); ++i) {
      auto* other = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
      if (other && other != this && isTFT(other->GetTypeID()))
        used.insert(other->GetPropertyUInt32(L"TFTGroup"));
    }
  std::uint32_t group = 0;
  TQRBClassBroker* broker = FindQRBClassBroker();
  auto* definition =
      broker ? dynamic_cast<IQRBItemIDDef*>(broker->FindTypeDef(L"MP5_TFT_VIEWGROUP")) : nullptr;
  IMPProject* project = GetProject();
  if (definition && project && project->AsIR()) {
    TObjectsList items(nullptr, L"MP5_TFT_VIEWGROUP");
    // The candidates are tried in the order the filter returns them: with 1, 2, 3 offered and 1
    // and 3 in use, the unit gets 2.
    project->AsIR()->FilterObjectProviderIDs(this, definition, items);
    for (std::uint32_t i = 0; i < items.Count(); ++i) {
      const auto value = static_cast<std::uint32_t>(items.GetItemConst(i).GetValue());
      if (!used.count(value)) {
        group = value;
        break;
      }
    }
  }
  // Written in every case that gets this far, so a TFT unit for which no free group is found is
  // set to 0 rather than keeping an old group.
  SetPropertyUInt32(L"TFTGroup", group);
}

}  // namespace Mpd_ns
