#include "QRBMPData/Global/ExtraData.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <iterator>

#include "QRBData/BOVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kClipboardID = 2;
constexpr std::uint32_t kResultInfosID = 4;
constexpr std::uint32_t kObjectsIndexID = 5;
constexpr std::uint32_t kFileManagerID = 6;
constexpr std::uint16_t kIndexAppend = 1;
constexpr std::uint16_t kIndexRemove = 2;

std::uint32_t EntryID(std::uint8_t device, std::uint8_t index) {
  return static_cast<std::uint32_t>(device) * 256u + index;
}

// An entry's block ID holds the device in its high byte; IDs beyond 16 bits name no device.
bool EntryOfDevice(IBlockObject* entry, std::uint8_t device) {
  const std::uint32_t id = entry->GetID();
  return id <= 0xFFFF && (id >> 8) == device;
}

// The IDs of a vector's elements as a set in which each ID can be taken once. IDs that lie close
// together (a vector's as a rule) are bits over their span; spread ones an open-addressed table.
// Either way there is no node per ID and the bits stay in the cache: the work per ID is the same
// from a few elements to ten thousand.
class TPresentIDs {
 public:
  explicit TPresentIDs(const std::vector<std::uint32_t>& ids) {
    if (ids.empty()) return;
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    const std::uint64_t span = std::uint64_t{*high} - *low + 1;
    std::size_t bits = 0;
    if (span <= 64 * std::uint64_t{ids.size()}) {
      base_ = *low;
      span_ = span;
      bits = static_cast<std::size_t>(span);
    } else {
      std::size_t size = 64;
      while (size < ids.size() * 2) size *= 2;
      slots_.resize(size);
      mask_ = size - 1;
      shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
      bits = size;
    }
    present_.resize((bits + 63) / 64);
    taken_.resize(present_.size());
    for (std::uint32_t id : ids) {
      const std::size_t at = slots_.empty() ? id - base_ : Probe(id);
      if (IsSet(present_, at)) continue;
      Mark(present_, at);
      if (!slots_.empty()) slots_[at] = id;
      ++count_;
    }
  }
  // True once for each ID of an element; false for an ID that names none.
  bool Take(std::uint32_t id) {
    std::size_t at = 0;
    if (slots_.empty()) {
      at = static_cast<std::size_t>(std::uint64_t{id} - base_);
      if (id < base_ || at >= span_) return false;
    } else {
      at = Probe(id);
    }
    if (!IsSet(present_, at) || IsSet(taken_, at)) return false;
    Mark(taken_, at);
    ++taken_count_;
    return true;
  }
  bool AllTaken() const { return taken_count_ == count_; }

 private:
  static bool IsSet(const std::vector<std::uint64_t>& bits, std::size_t at) {
    return (bits[at / 64] >> (at % 64)) & 1u;
  }
  static void Mark(std::vector<std::uint64_t>& bits, std::size_t at) {
    bits[at / 64] |= std::uint64_t{1} << (at % 64);
  }
  // The slot that holds id, or the free slot where it would go. Multiplicative hashing spreads
  // strided IDs over the table.
  std::size_t Probe(std::uint32_t id) const {
    std::size_t at = static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_);
    while (IsSet(present_, at) && slots_[at] != id) at = (at + 1) & mask_;
    return at;
  }

  std::uint32_t base_ = 0;
  std::uint64_t span_ = 0;
  std::vector<std::uint32_t> slots_;
  std::size_t mask_ = 0;
  unsigned shift_ = 0;
  std::vector<std::uint64_t> present_;
  std::vector<std::uint64_t> taken_;
  std::size_t count_ = 0;
  std::size_t taken_count_ = 0;
};

// The element IDs in vector order, read under one lock of the vector rather than one a call.
std::vector<std::uint32_t> ElementIDs(IBOBaseVector& elements) {
  std::vector<std::uint32_t> ids;
  auto* vector = dynamic_cast<TBOBaseVector*>(&elements);
  Qrbutil_ns::TBAutoLock lock(elements.GetSyncObject(), false, QRB_LOCK_SITE("ElementIDs"));
  const std::uint32_t count = elements.Size();
  ids.reserve(count);
  if (vector) {
    // Each element lies on a page of its own as a rule: its ID is asked for ahead of use, so
    // that the misses of a long vector overlap rather than follow one another.
    constexpr int kAhead = 16;
    const TBOIterator end = vector->End();
    TBOIterator ahead = vector->Begin();
    for (int i = 0; i < kAhead && ahead != end; ++i, ++ahead) __builtin_prefetch(*ahead);
    for (TBOIterator element = vector->Begin(); element != end; ++element) {
      if (ahead != end) __builtin_prefetch(*ahead++);
      if (*element) ids.push_back((*element)->GetID());
    }
    return ids;
  }
  for (std::uint32_t i = 0; i < count; ++i)
    if (IBlockObject* element = elements.GetByIndex(i)) ids.push_back(element->GetID());
  return ids;
}

// The element IDs in no particular order. While the vector's ID index holds every element they
// come from the index, and no element is touched: a long vector's elements lie pages apart.
std::vector<std::uint32_t> PresentIDs(IBOBaseVector& elements) {
  auto* vector = dynamic_cast<TBOBaseVector*>(&elements);
  if (!vector) return ElementIDs(elements);
  Qrbutil_ns::TBAutoLock lock(elements.GetSyncObject(), false, QRB_LOCK_SITE("PresentIDs"));
  const TBoIDIndex* index = vector->CompleteIDIndex();
  if (!index) return ElementIDs(elements);
  std::vector<std::uint32_t> ids;
  ids.reserve(index->size());
  index->ForEach([&ids](std::uint32_t id, IBlockObject*) { ids.push_back(id); });
  return ids;
}

void SetList(THexUintIDs& entry, const std::vector<std::uint32_t>& ids) {
  TBVVector<THexUint>& list = entry.IDs();
  Qrbutil_ns::TBAutoLock lock(list.GetSyncObject(), true, QRB_LOCK_SITE("SetList"));
  // The list's storage is written over in place.
  const THexUint zero(0);
  list.Resize(static_cast<std::uint32_t>(ids.size()), &zero);
  auto value = list.begin();
  for (std::uint32_t id : ids) *value++ = THexUint(id);
}

std::vector<std::uint32_t> ListOf(THexUintIDs& entry) {
  std::vector<std::uint32_t> ids;
  TBVVector<THexUint>& list = entry.IDs();
  Qrbutil_ns::TBAutoLock lock(list.GetSyncObject(), false, QRB_LOCK_SITE("ListOf"));
  ids.reserve(list.Size());
  // The stored values are THexUint themselves: no virtual call per value.
  for (THexUint& value : list) ids.push_back(value.THexUint::GetValue());
  return ids;
}

// Brings the entry's list to the rules: every stale ID dropped, every element once (its last
// occurrence kept) and the elements it lacked appended in ascending order. The list is read in
// place; it is written only when that changes it.
void Reconcile(THexUintIDs& entry, const std::vector<std::uint32_t>& elements) {
  TBVVector<THexUint>& list = entry.IDs();
  Qrbutil_ns::TBAutoLock lock(list.GetSyncObject(), true, QRB_LOCK_SITE("Reconcile"));
  TPresentIDs present(elements);
  const std::size_t stored = list.Size();
  std::vector<std::uint32_t> kept(stored);
  // From the back, the first sighting of an ID is its last occurrence.
  std::size_t at = stored;
  for (auto value = std::make_reverse_iterator(list.end());
       value != std::make_reverse_iterator(list.begin()); ++value)
    if (const std::uint32_t id = value->THexUint::GetValue(); present.Take(id)) kept[--at] = id;
  kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(at));
  // What was kept stands in its stored order: the list changes only by what went or comes.
  bool changed = at != 0;
  if (!present.AllTaken()) {
    std::vector<std::uint32_t> missing;
    for (std::uint32_t id : elements)
      if (present.Take(id)) missing.push_back(id);
    std::sort(missing.begin(), missing.end());
    kept.insert(kept.end(), missing.begin(), missing.end());
    changed = true;
  }
  if (changed) SetList(entry, kept);
}

}  // namespace

struct TExtraDataData {
  explicit TExtraDataData(IBlockObject* owner)
      : ResultInfos(owner, kResultInfosID, L"ResultInfo", 0) {}
  TQRBResultInfos ResultInfos;
};

IQRBClass* CreateExtraData(IBlockObject* parent, TQRBClassInfo*&) {
  return new TExtraData(parent, 0);
}

IBlockObject* MakeProjectExtraData(IBlockObject* project, std::uint32_t id) {
  return new TExtraData(project, id);
}

TExtraData::TExtraData(IBlockObject* parent, std::uint32_t id)
    : TMPObject(parent, id, 0, 0),
      clipboard_(this, kClipboardID),
      data_(std::make_unique<TExtraDataData>(this)),
      objectsIndex_(&ClassID_THexUintIDs, this, kObjectsIndexID, L"ObjectsIndex", 0),
      fileManager_(std::make_unique<TMPFileManager>(this, kFileManagerID)) {
  SetClassInfo(&CLSID_TExtraData);
  ClearValues();
}

TExtraData::~TExtraData() {
  fileManager_.reset();
  data_.reset();
  objectsIndex_.Clear();
}

void TExtraData::DoIOObject(TBlockFilter* filter) {
  TBlockFilter* values = filter;
  BeginIO(values, GetValuesTag(), 1, 0, -1, false);
  EndIO(values);
  const std::uint32_t flags = filter->GetFlags();
  if (flags & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* clipboard = &clipboard_;
  filter->DoIONamedBO(L"&Clipboard", &clipboard, 0);
  // The analysing pass and the passes over the tree leave the messages as they are.
  if (!(flags & (BF_MODE_ANALYSE | 0x1000))) {
    IBlockObject* infos = &data_->ResultInfos;
    filter->DoIONamedBO(L"&(FData->FResultInfos)", &infos, kResultInfosID);
  }
  IBlockObject* index = &objectsIndex_;
  filter->DoIONamedBO(L"&ObjectsIndices", &index, kObjectsIndexID);
  IBlockObject* files = fileManager_.get();
  filter->DoIONamedBO(L"FileManager", &files, 0);
}

IMPFileManager* TExtraData::GetFileManager() { return fileManager_.get(); }

IQRBResultInfos* TExtraData::GetResultInfos() { return &data_->ResultInfos; }

void TExtraData::AddResultInfo(std::uint8_t level, std::int32_t kind, const std::wstring& text) {
  IQRBResultInfo* info = Bo_ns::AddResultInfo(&data_->ResultInfos, nullptr);
  if (!info) return;
  // A number of its own, so that an undo step that keeps the list knows the new info apart.
  info->AsBO()->SetID(data_->ResultInfos.GetLowestUniqueID(1), 0);
  info->SetDataOpType(kind);
  info->SetMessage(level, text);
}

std::uint32_t TExtraData::GetResultInfoCount() { return data_->ResultInfos.Size(); }

// ---- objects index

THexUintIDs* TExtraData::FindEntry(std::uint32_t blockID, std::uint32_t tag) {
  for (std::uint32_t i = 0; i < objectsIndex_.Size(); ++i) {
    auto* entry = dynamic_cast<THexUintIDs*>(objectsIndex_.GetByIndex(i));
    if (entry && entry->GetID() == blockID && entry->GetTag() == tag) return entry;
  }
  return nullptr;
}

std::vector<THexUintIDs*> TExtraData::EntriesOf(std::uint16_t vector, std::uint8_t device) {
  std::vector<THexUintIDs*> entries;
  for (std::uint32_t i = 0; i < objectsIndex_.Size(); ++i) {
    auto* entry = dynamic_cast<THexUintIDs*>(objectsIndex_.GetByIndex(i));
    if (entry && entry->GetTag() == vector && EntryOfDevice(entry, device))
      entries.push_back(entry);
  }
  return entries;
}

IBOBaseVector* TExtraData::FindVector(std::uint16_t vector, std::uint8_t device) {
  IMPProject* project = GetProject();
  IBaseDevice* owner = project ? project->GetDevice(device) : nullptr;
  IMPObject* object = owner ? owner->AsMPO() : nullptr;
  IBlockObject* child = object ? object->AsBO()->GetChildByID(vector) : nullptr;
  return child ? dynamic_cast<IBOBaseVector*>(child) : nullptr;
}

THexUintIDs* TExtraData::GetEntry(std::uint16_t vector, std::uint8_t device, std::uint8_t index) {
  const std::uint32_t id = EntryID(device, index);
  // Keyed by the vector as well: two vectors of a device with one index number stay apart.
  if (THexUintIDs* entry = FindEntry(id, vector)) return entry;
  IBOBaseVector* elements = FindVector(vector, device);
  if (!elements) return nullptr;
  auto* entry = dynamic_cast<THexUintIDs*>(objectsIndex_.InsertNew(-1));
  if (!entry) return nullptr;
  entry->SetID(id, 0);
  entry->SetTag(vector);
  SetList(*entry, ElementIDs(*elements));
  return entry;
}

IBVBaseVector* TExtraData::GetObjectsIndex(std::uint16_t vector, std::uint8_t device,
                                           std::uint8_t index) {
  THexUintIDs* entry = GetEntry(vector, device, index);
  return entry ? entry->GetIDs() : nullptr;
}

IUIntIDsTagged* TExtraData::GetTaggedIDList(std::uint32_t kind, std::uint32_t deviceID,
                                            std::uint32_t mode) {
  if (kind > 0xFFFF || deviceID > 0xFF || mode > 0xFF) return nullptr;
  return GetEntry(static_cast<std::uint16_t>(kind), static_cast<std::uint8_t>(deviceID),
                  static_cast<std::uint8_t>(mode));
}

std::uint32_t TExtraData::UpdateObjectsIndex(std::uint16_t vector, std::uint8_t device,
                                             std::uint16_t kind, std::uint32_t element) {
  const std::vector<THexUintIDs*> entries = EntriesOf(vector, device);
  // The stored orders follow the edits of their vectors: an undo of the edit puts them back.
  IQRBUndoRecorder* undo = entries.empty() ? nullptr : GetUndoManager();
  for (THexUintIDs* entry : entries) {
    TBVVector<THexUint>& list = entry->IDs();
    if (kind == kIndexAppend) {
      if (undo) undo->SaveObject(entry, L"Update ObjectsIndex", L"", L"");
      const THexUint value(element);
      list.Insert(list.Size(), &value);
    } else if (kind == kIndexRemove) {
      for (std::uint32_t i = 0; i < list.Size(); ++i)
        if (list.GetValueAt(i) == element) {
          if (undo) undo->SaveObject(entry, L"Update ObjectsIndex", L"", L"");
          list.Delete(static_cast<int>(i));
          break;
        }
    }
  }
  return static_cast<std::uint32_t>(entries.size());
}

std::uint32_t TExtraData::ValidateObjectsIndex(std::uint16_t vector, std::uint8_t device) {
  const std::vector<THexUintIDs*> entries = EntriesOf(vector, device);
  IBOBaseVector* elements = entries.empty() ? nullptr : FindVector(vector, device);
  if (!elements) return static_cast<std::uint32_t>(entries.size());
  const std::vector<std::uint32_t> present = PresentIDs(*elements);
  for (THexUintIDs* entry : entries) Reconcile(*entry, present);
  return static_cast<std::uint32_t>(entries.size());
}

std::uint32_t TExtraData::CopyObjectsIndex(std::uint8_t from, std::uint8_t to) {
  if (from == to) return 0;
  std::vector<THexUintIDs*> sources;
  for (std::uint32_t i = 0; i < objectsIndex_.Size(); ++i) {
    auto* entry = dynamic_cast<THexUintIDs*>(objectsIndex_.GetByIndex(i));
    if (entry && EntryOfDevice(entry, from)) sources.push_back(entry);
  }
  for (THexUintIDs* source : sources) {
    const std::uint32_t id = EntryID(to, static_cast<std::uint8_t>(source->GetID() & 0xFF));
    // The target's entry of the same key takes the copied list in place of its own.
    THexUintIDs* target = FindEntry(id, source->GetTag());
    if (!target) {
      target = dynamic_cast<THexUintIDs*>(objectsIndex_.InsertNew(-1));
      if (!target) continue;
      target->SetID(id, 0);
      target->SetTag(source->GetTag());
    }
    SetList(*target, ListOf(*source));
  }
  return static_cast<std::uint32_t>(sources.size());
}

void TExtraData::DuplicateObjectsIndex(std::uint32_t sourceDeviceID, std::uint32_t addedDeviceID) {
  // Device numbers are one byte in the index key; others have no entries.
  if (sourceDeviceID > 0xFF || addedDeviceID > 0xFF) return;
  CopyObjectsIndex(static_cast<std::uint8_t>(sourceDeviceID),
                   static_cast<std::uint8_t>(addedDeviceID));
}

}  // namespace Mpd_ns
