#include "QRBMPData/Global/ExtraData.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "QRBData/BlockFilter.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPProjectIntf.h"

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

// The list with every stale ID dropped, every element once (its last occurrence kept) and the
// elements it lacked appended in ascending order.
std::vector<std::uint32_t> Reconcile(const std::vector<std::uint32_t>& list,
                                     std::vector<std::uint32_t> elements) {
  const std::unordered_set<std::uint32_t> present(elements.begin(), elements.end());
  std::unordered_map<std::uint32_t, std::uint32_t> left;
  for (std::uint32_t id : list) ++left[id];
  std::vector<std::uint32_t> kept;
  kept.reserve(list.size());
  for (std::uint32_t id : list)
    if (--left[id] == 0 && present.count(id)) kept.push_back(id);
  std::sort(elements.begin(), elements.end());
  elements.erase(std::unique(elements.begin(), elements.end()), elements.end());
  const std::unordered_set<std::uint32_t> listed(kept.begin(), kept.end());
  for (std::uint32_t id : elements)
    if (!listed.count(id)) kept.push_back(id);
  return kept;
}

void SetList(THexUintIDs& entry, const std::vector<std::uint32_t>& ids) {
  TBVVector<THexUint>& list = entry.IDs();
  list.Clear();
  for (std::uint32_t id : ids) {
    const THexUint value(id);
    list.Insert(list.Size(), &value);
  }
}

std::vector<std::uint32_t> ListOf(THexUintIDs& entry) {
  std::vector<std::uint32_t> ids;
  TBVVector<THexUint>& list = entry.IDs();
  ids.reserve(list.Size());
  for (std::uint32_t i = 0; i < list.Size(); ++i) ids.push_back(list.GetValueAt(i));
  return ids;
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
  std::vector<std::uint32_t> ids;
  ids.reserve(elements->Size());
  for (std::uint32_t i = 0; i < elements->Size(); ++i)
    if (IBlockObject* element = elements->GetByIndex(i)) ids.push_back(element->GetID());
  SetList(*entry, ids);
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
  std::vector<std::uint32_t> present;
  present.reserve(elements->Size());
  for (std::uint32_t i = 0; i < elements->Size(); ++i)
    if (IBlockObject* element = elements->GetByIndex(i)) present.push_back(element->GetID());
  for (THexUintIDs* entry : entries) {
    const std::vector<std::uint32_t> before = ListOf(*entry);
    const std::vector<std::uint32_t> after = Reconcile(before, present);
    if (after != before) SetList(*entry, after);
  }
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
