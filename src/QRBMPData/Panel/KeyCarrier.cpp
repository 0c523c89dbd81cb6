#include "QRBMPData/Panel/KeyCarrier.h"

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

const wchar_t* const kKeyValues[] = {L"FunctionID", L"Color", L"Options"};

void DropProperties(TQRBPropertyManager& manager) {
  while (manager.GetPropertyCount() != 0) manager.RemoveProperty(manager.GetPropertyAt(0));
}

}  // namespace

IQRBClass* CreateKey(IBlockObject* parent, TQRBClassInfo*&) { return new TKey(parent); }

// ---- TKey

TKey::TKey(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TKey);
  SetUniqueNamePrefix(L"KEY");
  TQRBPropertyInfoTypesEx d[] = {
      {L"FunctionID", ttypUInt16, tstorValue, taccReadWrite, &tpresPlain},
      {L"Color", ttypUInt8, tstorValue, taccReadWrite, &tpresPlain},
      {L"Options", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TKey::~TKey() { DropProperties(*this); }

void TKey::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

std::uint16_t TKey::GetFunctionCode() { return GetPropertyUInt16(L"FunctionID"); }

std::uint8_t TKey::GetCarrierKind() {
  IBlockObject* vector = GetParent();
  auto* carrier = dynamic_cast<IKeyCarrierImpl*>(vector ? vector->GetParent() : nullptr);
  return carrier ? static_cast<std::uint8_t>(carrier->GetKind()) : 0;
}

bool TKey::SetFunction(std::uint32_t function) {
  if (function > KEY_FUNCTION_MAX) return false;
  // The function a key already has is set as well: re-applying a part's keys must keep it.
  const int result = SetPropertyUInt16(L"FunctionID", static_cast<std::uint16_t>(function));
  return result == PROP_SET_CHANGED || result == PROP_SET_UNCHANGED;
}

bool TKey::Less(IKey* a, IKey* b) {
  auto* ka = dynamic_cast<TKey*>(a);
  auto* kb = dynamic_cast<TKey*>(b);
  if (!ka || !kb) return ka != nullptr;
  return ka->GetKeyNumber() < kb->GetKeyNumber();
}

// ---- TKeyCarrier

TKeyCarrier::TKeyCarrier(IBlockObject* owner, std::uint32_t childIndex, std::uint32_t,
                         const wchar_t* ownerName)
    : TMPObject(owner, childIndex, 0, 0),
      keys_(&CLSID_TKey, this, 2, L"Keys", 0),
      ownerName_(ownerName ? ownerName : L"") {
  SetUniqueNamePrefix(L"KEYCARRIER");
}

TKeyCarrier::~TKeyCarrier() { keys_.Clear(); }

IBOBaseVector* TKeyCarrier::GetKeys() { return &keys_; }

IKey* TKeyCarrier::GetKeyByID(std::uint32_t number) {
  IBlockObject* key = static_cast<IBOBaseVector&>(keys_).GetByID(number);
  return key && IBlockObject::IsBlockObject(key, "TKeyCarrier::GetKeyByID")
             ? dynamic_cast<IKey*>(key)
             : nullptr;
}

IKey* TKeyCarrier::InsertIndependentKey(std::uint32_t number) {
  if (IKey* key = GetKeyByID(number)) return key;
  if (IQRBUndoRecorder* undo = GetUndoManager())
    undo->SaveObject(&keys_, L"Insert UnitKey", L"", L"");
  auto* key = dynamic_cast<TKey*>(keys_.InsertNew(-1));
  if (!key) return nullptr;
  key->SetID(number, 0);
  return key;
}

bool TKeyCarrier::DeleteIndependentKey(std::uint32_t number) {
  IBlockObject* key = static_cast<IBOBaseVector&>(keys_).GetByID(number);
  if (!key) return false;
  keys_.DeleteObject(key);
  return true;
}

std::uint32_t TKeyCarrier::CountKeys() { return keys_.Size(); }

void TKeyCarrier::ClearKeys() { keys_.Clear(); }

IIOUnit* TKeyCarrier::GetOwnerUnit() { return dynamic_cast<IIOUnit*>(GetParent()); }

void TKeyCarrier::RefreshKeyCarrier() {
  // The owner decides the block length; a carrier on its own keeps it.
}

void TKeyCarrier::TakeOverKeys(IKeyCarrierImpl* other) {
  IBOBaseVector* source = other ? other->GetKeyVector() : nullptr;
  if (!source || source == GetKeys()) return;
  for (std::uint32_t i = 0; i < source->Size(); ++i) {
    auto* from = dynamic_cast<TKey*>(source->GetByIndex(i));
    if (!from) continue;
    auto* to = dynamic_cast<TKey*>(InsertIndependentKey(from->GetID()));
    if (!to) continue;
    for (const wchar_t* name : kKeyValues)
      to->SetPropertyUInt32(name, from->GetPropertyUInt32(name, false));
  }
}

std::uint32_t TKeyCarrier::GetConfigLocked(std::uint32_t number) {
  IIOUnit* unit = GetOwnerUnit();
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  if (!database || !part) return 0;
  Hwinfo_ns::IHWKey* definition = database->GetKeyInfo(part, number, unit->GetModeBits());
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  return info ? info->GetPropertyManager()->GetPropertyUInt32(L"ConfigLocked") : 0;
}

void TKeyCarrier::ResizeKeyBlock(int unitKind, std::uint8_t pFader) {
  IIOUnit* unit = GetOwnerUnit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  const std::uint32_t partCount = part && part->GetKeyAddressCount() > 0
                                      ? static_cast<std::uint32_t>(part->GetKeyAddressCount())
                                      : 0;
  if (unitKind == 1 && pFader <= 251) keyBlockLength_ = 0;
  else if ((unitKind == 2 && pFader == 255) || unitKind == 14) keyBlockLength_ = partCount;
}

// ---- TKeyCarrierAssistant

TKeyCarrierAssistant::TKeyCarrierAssistant(IBlockObject* owner, std::uint32_t childIndex,
                                           std::uint32_t value, const wchar_t* ownerName,
                                           std::uint32_t assistantID)
    : TKeyCarrier(owner, childIndex, value, ownerName), assistantID_(assistantID) {}

void TKeyCarrierAssistant::BuildFromDefinition() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWViewAssistant* assistant =
      database ? database->GetViewAssistant(assistantID_) : nullptr;
  IBOBaseVector* keys = assistant ? assistant->GetKeys() : nullptr;
  if (!keys) return;
  for (std::uint32_t i = 0; i < keys->Size(); ++i)
    if (IBlockObject* key = keys->GetByIndex(i)) InsertIndependentKey(key->GetID());
}

}  // namespace Mpd_ns
