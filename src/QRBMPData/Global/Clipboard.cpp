/*
 * Holds the lists of logic, audio and pot IDs that make up the clipboard, and implements the
 * pot-ID list itself. The lists sit together in TClipboardData, which is built with the clipboard
 * as owner and takes one value register per kind from the project. Searching and cleaning up go
 * through two templates that lock one list at a time. Reading and writing hand each list to the
 * filter under a fixed name and block ID.
 */
#include "QRBMPData/Global/Clipboard.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/QRBDataTImpl.h"
#include "QRBMPData/Audio/AudioIDVector.h"
#include "QRBMPData/Logic/LogicIDVector.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
// The header declares these two templates extern, so other sources that include it rely on the
// instantiations made here; without them the program would not link.
template class TBVBaseVector<Mpd_ns::TPotID>;
template class TBVIVector<Mpd_ns::TPotID>;
}  // namespace Bo_ns

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// The kinds in use are 1 for logic, 2 for audio and 3 for pot IDs, as TClipboardData passes them.
// Without a project the lists get no register.
TValueRegistry* RegistryOf(IMPObject* owner, int kind) {
  IMPProject* project = owner->GetProject();
  return project ? project->GetValueRegistry(kind) : nullptr;
}

// GetValue is not const, hence the cast. A missing value counts as 0, which the callers treat as
// "leave the new element as it is made".
std::uint32_t PotValueOf(const TPotID* value) {
  return value ? const_cast<TPotID*>(value)->GetValue() : 0u;
}

// Deletes, under the list's write lock, every element that names nothing.
template <typename Vector>
void DropUnassigned(Vector& list) {
  Qrbutil_ns::TBAutoLock lock(&list, true, QRB_LOCK_SITE("TClipboard::RemoveUnassigned"));
  // Delete answers the position to go on from, so the iterator is advanced only past elements that
  // stay; advancing after a deletion too would skip the element that moved up.
  for (auto it = list.begin(); it != list.end();) {
    if (it->IsAssigned()) ++it;
    else it = list.Delete(it);
  }
}

template <typename Vector>
bool ListHolds(Vector& list, std::uint32_t value) {
  Qrbutil_ns::TBAutoLock lock(&list, false, QRB_LOCK_SITE("TClipboard::Has"));
  for (auto& id : list)
    if (id.GetValue() == value) return true;
  return false;
}

}  // namespace

// ---- pot-ID list

TPotIDVector::TPotIDVector(IBlockObject* owner, std::uint32_t id, const wchar_t* elemName,
                           TRegister* registry)
    : TBVIVector<TPotID>(owner, id, elemName, 0, registry), owner_(this) {}

TPotID TPotIDVector::GetDefaultValue() { return TPotID(owner_, Register); }

// Elements go from the end or are added there; those that stay keep their values. Growing from 2
// to 5 with a fill of value 7 adds three elements of 7 and leaves the first two alone.
void TPotIDVector::Resize(std::uint32_t count, const TPotID* fill) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TPotIDVector::Resize"));
  const std::uint32_t value = PotValueOf(fill);
  while (Store.size() > count) Store.pop_back();
  while (Store.size() < count) {
    Store.emplace_back(owner_, Register);
    if (value != 0) Store.back().SetValue(value);
  }
}

TPotID* TPotIDVector::Insert(std::uint32_t index, const TPotID* value) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TPotIDVector::Insert"));
  // The index -1 means "append", and an index past the end appends too: with three elements, 3, 9
  // and -1 all give the end.
  const bool atEnd = index == static_cast<std::uint32_t>(-1) || index >= Store.size();
  return Insert(atEnd ? Store.end() : Store.begin() + static_cast<std::ptrdiff_t>(index), value);
}

TPotID* TPotIDVector::Insert(iterator position, const TPotID* value) {
  // The overload by index already holds this lock when it calls here, so the lock has to admit the
  // same thread a second time.
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("TPotIDVector::Insert"));
  iterator made = Store.emplace(position, owner_, Register);
  if (const std::uint32_t raw = PotValueOf(value); raw != 0) made->SetValue(raw);
  return &*made;
}

// ---- clipboard

struct TClipboardData {
  // The block IDs 2, 3 and 4 are repeated in TClipboard::DoIOObject and have to match there.
  explicit TClipboardData(TClipboard* owner)
      : LogicIDs(owner, 2, L"LogicID", RegistryOf(owner, 1), std::wstring(), 0),
        AudioIDs(owner, 3, L"AudioID", RegistryOf(owner, 2)),
        PotIDs(owner, 4, L"PotID", RegistryOf(owner, 3)) {}
  TLogicIDVector LogicIDs;
  TAudioIDVector AudioIDs;
  TPotIDVector PotIDs;
};

// The TMPObject base is complete before data_ is made, which matters because TClipboardData asks
// its owner for the project while it is being built.
TClipboard::TClipboard(IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0), data_(std::make_unique<TClipboardData>(this)) {}

// The lists are emptied while the clipboard is still whole and without notifying anyone of the
// vanishing elements.
TClipboard::~TClipboard() {
  data_->PotIDs.ClearWithoutNotify();
  data_->AudioIDs.ClearWithoutNotify();
  data_->LogicIDs.ClearWithoutNotify();
}

void TClipboard::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  // The filter wants the address of a pointer. The lists are embedded in data_ and cannot be
  // exchanged, so a local pointer is passed and whatever the filter leaves in it is dropped.
  IBlockObject* logic = &data_->LogicIDs;
  filter->DoIONamedBO(L"&(FData->LogicIDs)", &logic, 2);
  IBlockObject* audio = &data_->AudioIDs;
  filter->DoIONamedBO(L"&(FData->AudioIDs)", &audio, 3);
  IBlockObject* pots = &data_->PotIDs;
  filter->DoIONamedBO(L"&(FData->PotIDs)", &pots, 4);
}

IBVBaseVector* TClipboard::GetLogicIDs() { return &data_->LogicIDs; }
IBVBaseVector* TClipboard::GetAudioIDs() { return &data_->AudioIDs; }
IBVBaseVector* TClipboard::GetPotIDs() { return &data_->PotIDs; }
TLogicIDVector& TClipboard::LogicIDs() { return data_->LogicIDs; }
TAudioIDVector& TClipboard::AudioIDs() { return data_->AudioIDs; }
TPotIDVector& TClipboard::PotIDs() { return data_->PotIDs; }

bool TClipboard::HasAudioID(std::uint32_t value) { return ListHolds(data_->AudioIDs, value); }
bool TClipboard::HasLogicID(std::uint32_t value) { return ListHolds(data_->LogicIDs, value); }
bool TClipboard::HasPotID(std::uint32_t value) { return ListHolds(data_->PotIDs, value); }

// Each list is locked on its own, so another thread may change one list while the next is being
// cleaned.
void TClipboard::RemoveUnassigned() {
  DropUnassigned(data_->LogicIDs);
  DropUnassigned(data_->AudioIDs);
  DropUnassigned(data_->PotIDs);
}

}  // namespace Mpd_ns
