/*
 * Presents the key carriers of a vector as a single carrier whose keys are numbered through from
 * one carrier to the next. The key lookups walk the vector, pass over carriers of another mixer
 * and add up key counts, so they agree with each other only as long as they use the same filter.
 * Inserting and deleting work on whole carriers and save the vector for undo first. The list calls
 * go to a redirector over the same vector, which the collector uses but does not own.
 */
#include "QRBMPData/Panel/KeyCarrierCollector.h"

#include "QRBData/BlockContainer.h"
#include "QRBMPData/Device/DeviceClassIDs.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The vector in its role as a block object, which the redirector and the undo recorder need; null
// stays null.
IBlockObject* TargetBlock(IBOBaseVector* target) {
  return target ? dynamic_cast<IBlockObject*>(target) : nullptr;
}

}  // namespace

// A null target is accepted: there are then no keys to count or find, and inserting and deleting
// are refused.
TKeyCarrierCollector::TKeyCarrierCollector(IBlockObject* owner, IBOBaseVector* target,
                                           std::uint16_t options)
    : TKeyCarrier(owner, 0, std::wstring(), options),
      target_(target),
      redirector_(std::make_unique<TMPObjRedir>(owner, 0, TargetBlock(target))) {
  SetClassInfo(&CLSID_TKeyCarrierCollector);
}

// Defined here because the header only declares TMPObjRedir, and a unique_ptr needs the complete
// type to destroy its object.
TKeyCarrierCollector::~TKeyCarrierCollector() { redirector_.reset(); }

IVirtualMixer* TKeyCarrierCollector::GetVirtualMixer() {
  IBlockObject* parent = GetParent();
  return parent ? dynamic_cast<IVirtualMixer*>(parent) : nullptr;
}

// The mixer number is the low byte of the mixer's ID, so ID 258 gives 2. Without a mixer the
// filter is inactive and carriers of any mixer pass; the number is then not looked at.
TKeyCarrierCollector::TMixerFilter TKeyCarrierCollector::Filter() {
  IVirtualMixer* mixer = GetVirtualMixer();
  return {mixer != nullptr, mixer ? static_cast<std::uint8_t>(mixer->AsBO()->GetID() & 0xFF)
                                  : VMIXER_NONE};
}

// An element that carries no mixer number is not turned away by an active filter; it only has to
// be a carrier.
IKeyCarrier* TKeyCarrierCollector::CarrierOf(IBlockObject* element, const TMixerFilter& filter) {
  if (!element) return nullptr;
  // The mixer number first: most carriers of a device belong to another mixer. Walks by index
  // ask every element before the index, so the casts are looked up once per class.
  if (filter.active)
    if (auto* child = Qrbutil_ns::InterfaceCast<IVirtualMixerVirtualChild>(element))
      if (child->GetMixerNumber() != filter.number) return nullptr;
  return Qrbutil_ns::InterfaceCast<IKeyCarrier>(element);
}

// With carriers of 3 and 2 keys, index 4 is past the first one, before becomes 3, and key 1 of the
// second carrier is returned. An index past the last key gives null.
IKey* TKeyCarrierCollector::GetKeyByIndex(std::uint32_t index) {
  if (!target_) return nullptr;
  const TMixerFilter filter = Filter();
  std::uint32_t before = 0;
  for (std::uint32_t i = 0, size = target_->Size(); i < size; ++i) {
    IKeyCarrier* carrier = CarrierOf(target_->GetByIndex(i), filter);
    if (!carrier) continue;
    const std::uint32_t count = carrier->GetKeyCount();
    if (index < before + count) return carrier->GetKeyByIndex(index - before);
    before += count;
  }
  return nullptr;
}

// Reverses GetKeyByIndex: key 1 of the second carrier, after a first one with 3 keys, has index 4.
// Filtered carriers add nothing to the offset in either method.
std::int32_t TKeyCarrierCollector::GetIndexOfKey(IKey* key) {
  if (!key || !target_) return -1;
  const TMixerFilter filter = Filter();
  std::uint32_t before = 0;
  for (std::uint32_t i = 0, size = target_->Size(); i < size; ++i) {
    IKeyCarrier* carrier = CarrierOf(target_->GetByIndex(i), filter);
    if (!carrier) continue;
    const std::int32_t at = carrier->GetIndexOfKey(key);
    if (at >= 0) return static_cast<std::int32_t>(before) + at;
    before += carrier->GetKeyCount();
  }
  return -1;
}

std::uint32_t TKeyCarrierCollector::GetKeyCount() {
  if (!target_) return 0;
  const TMixerFilter filter = Filter();
  std::uint32_t count = 0;
  for (std::uint32_t i = 0, size = target_->Size(); i < size; ++i)
    if (IKeyCarrier* carrier = CarrierOf(target_->GetByIndex(i), filter))
      count += carrier->GetKeyCount();
  return count;
}

// The number is the ID of a carrier in the vector, not a running key index, and the key asked for
// is number 1 of that carrier. An unknown ID gives null; new carriers come from InsertVKeyCarrier.
IKey* TKeyCarrierCollector::GetOrInsertKey(std::uint32_t number, bool force) {
  IBlockObject* element = target_ ? target_->GetByID(number) : nullptr;
  auto* carrier = element ? dynamic_cast<IKeyCarrier*>(element) : nullptr;
  return carrier ? carrier->GetOrInsertKey(1, force) : nullptr;
}

IKeyCarrier* TKeyCarrierCollector::InsertVKeyCarrier() {
  IBlockObject* vector = TargetBlock(target_);
  if (!vector) return nullptr;
  const std::int32_t maximum = GetConst(L"RESOURCE.MAX_VIRTUAL_KEYS");
  // The limit applies to the whole vector, so carriers of other mixers count as well. With a
  // maximum of 8 and 8 elements present, nothing is inserted.
  if (maximum <= 0 || target_->Size() >= static_cast<std::uint32_t>(maximum)) return nullptr;
  // The ID is taken before the new element holds one of its own.
  IIDSpace* ids = dynamic_cast<IIDSpace*>(target_);
  const std::uint32_t lower = 1;
  const std::uint32_t upper = static_cast<std::uint32_t>(maximum);
  // A vector with an ID space supplies a unique ID from 1 up to the maximum; otherwise the size
  // plus one is used, so 3 elements lead to ID 4.
  const std::uint32_t id = ids ? ids->GetHighestUniqueID(lower, upper) : target_->Size() + 1;
  // Saved before InsertNew, so that undo returns to the vector without the new carrier.
  if (IQRBUndoRecorder* undo = GetUndoManager())
    undo->SaveObject(vector, L"Insert VKey Carrier", L"", L"");
  IBlockObject* made = target_->InsertNew(-1);
  auto* carrier = made ? dynamic_cast<IKeyCarrier*>(made) : nullptr;
  if (!carrier) return nullptr;
  made->SetID(id, 0);
  IVirtualMixer* mixer = GetVirtualMixer();
  // Uses the same low byte as Filter, so the new carrier passes this collector's own filter;
  // outside a mixer the number is 0.
  if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(made))
    child->SetMixerNumber(mixer ? static_cast<std::uint8_t>(mixer->AsBO()->GetID() & 0xFF) : 0);
  return carrier;
}

// Deletes the carrier of the key, and with it any other key that carrier holds. The caller's
// pointer is cleared on success and also when the key has no carrier; on the other refusals it
// keeps its value.
bool TKeyCarrierCollector::DeleteKey(IKey*& key) {
  IBlockObject* object = key && key->AsMPO() ? const_cast<IMPObject*>(key->AsMPO())->AsBO()
                                             : nullptr;
  if (!object || !IBlockObject::IsBlockObject(object, "QRBMPData/KeyCarrierCollector:112"))
    return false;
  IKeyCarrier* carrier = key->GetCarrier();
  IBlockObject* element = carrier && carrier->AsMPO() ? carrier->AsMPO()->AsBO() : nullptr;
  if (!element) {
    key = nullptr;
    return false;
  }
  // A key of a carrier elsewhere is not the collector's to delete.
  if (!target_ || target_->GetIndexOf(element) < 0) return false;
  if (IQRBUndoRecorder* undo = GetUndoManager())
    undo->SaveObject(TargetBlock(target_), L"Delete VKey Carrier", L"", L"");
  target_->DeleteObject(element);
  // The key went with its carrier, so the caller must not be left holding it.
  key = nullptr;
  return true;
}

// ---- the redirector's face

IBlockObject* TKeyCarrierCollector::GetTarget() { return redirector_->GetTarget(); }
// Counts the entries of the redirector's list, which are carriers; the number of keys comes from
// GetKeyCount.
std::int32_t TKeyCarrierCollector::GetCount() { return redirector_->GetCount(); }
IQRBEditObject* TKeyCarrierCollector::GetItem(std::int32_t index) {
  return redirector_->GetItem(index);
}
IQRBEditObject* TKeyCarrierCollector::GetAt(std::int32_t index) {
  return redirector_->GetAt(index);
}
std::int32_t TKeyCarrierCollector::IndexOf(IQRBEditObject* object) {
  return redirector_->IndexOf(object);
}
void TKeyCarrierCollector::FillList(TObjectsList* list) { redirector_->FillList(list); }
std::int32_t TKeyCarrierCollector::GetTargetIndex(std::int32_t viewIndex) {
  return redirector_->GetTargetIndex(viewIndex);
}
IVirtualMixerVirtualChild* TKeyCarrierCollector::AsVirtualMixerChild() {
  return redirector_->AsVirtualMixerChild();
}
IBlockObject* TKeyCarrierCollector::GetBlockObjectIntf2() {
  return redirector_->GetBlockObjectIntf2();
}
// Key indices follow the order of the vector, so an index kept across a reordering may stand for
// another key afterwards.
bool TKeyCarrierCollector::Move(std::uint32_t from, std::uint32_t to, std::uint32_t count) {
  return redirector_->Move(from, to, count);
}
void TKeyCarrierCollector::Sort(int kind) { redirector_->Sort(kind); }
IQRBEditObject* TKeyCarrierCollector::GetRedirectorEditObject() {
  return redirector_->GetEditObject();
}

}  // namespace Mpd_ns
