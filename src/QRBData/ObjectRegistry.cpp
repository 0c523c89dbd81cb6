#include "QRBData/ObjectRegistry.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockStream.h"
#include "QRBData/EditObject.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/HexUintIDs.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/ItemID.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/ItemIDProvider.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/Password.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/ResultInfo.h"
#include "QRBData/UID.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

using Qrbutil_ns::TBAutoLock;

TBoPtrSet* AllInstances = nullptr;

// ---- the set of live instances ----

namespace {

std::uint64_t AddressHash(const IBlockObject* object) {
  // Objects are at least 16-byte aligned; the low bits carry nothing.
  return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)) >> 4) * 0x9E3779B97F4A7C15ull;
}

}  // namespace

// Linear probing with backward-shift deletion, so that no tombstones build up over a long run.
struct TBoPtrSet::Shard {
  mutable std::mutex mutex;
  std::vector<IBlockObject*> slots;
  std::size_t used = 0;

  std::size_t Home(const IBlockObject* object) const { return (AddressHash(object) >> 16) & (slots.size() - 1); }

  std::size_t Find(const IBlockObject* object) const {
    if (slots.empty()) return static_cast<std::size_t>(-1);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = Home(object);; i = (i + 1) & mask) {
      if (slots[i] == object) return i;
      if (!slots[i]) return static_cast<std::size_t>(-1);
    }
  }

  void Place(IBlockObject* object) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = Home(object);
    while (slots[i]) i = (i + 1) & mask;
    slots[i] = object;
  }

  void Grow() {
    std::vector<IBlockObject*> old(slots.empty() ? 64 : slots.size() * 2, nullptr);
    old.swap(slots);
    for (IBlockObject* object : old)
      if (object) Place(object);
  }

  bool Insert(IBlockObject* object) {
    if (Find(object) != static_cast<std::size_t>(-1)) return false;
    if ((used + 1) * 10 > slots.size() * 7) Grow();
    Place(object);
    ++used;
    return true;
  }

  bool Erase(const IBlockObject* object) {
    std::size_t hole = Find(object);
    if (hole == static_cast<std::size_t>(-1)) return false;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t j = (hole + 1) & mask; slots[j]; j = (j + 1) & mask) {
      const std::size_t home = Home(slots[j]);
      // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
      const bool stays = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (!stays) {
        slots[hole] = slots[j];
        hole = j;
      }
    }
    slots[hole] = nullptr;
    --used;
    return true;
  }
};

TBoPtrSet::TBoPtrSet() : shards_(new Shard[std::size_t{1} << kShardBits]) {}

TBoPtrSet::~TBoPtrSet() = default;

TBoPtrSet::Shard& TBoPtrSet::ShardOf(const std::unique_ptr<Shard[]>& shards, IBlockObject* object) {
  return shards[AddressHash(object) >> (64 - kShardBits)];
}

bool TBoPtrSet::insert(IBlockObject* object) {
  Shard& shard = ShardOf(shards_, object);
  std::lock_guard<std::mutex> lock(shard.mutex);
  return shard.Insert(object);
}

std::size_t TBoPtrSet::erase(IBlockObject* object) {
  Shard& shard = ShardOf(shards_, object);
  std::lock_guard<std::mutex> lock(shard.mutex);
  return shard.Erase(object) ? 1 : 0;
}

std::size_t TBoPtrSet::count(IBlockObject* object) const {
  Shard& shard = ShardOf(shards_, object);
  std::lock_guard<std::mutex> lock(shard.mutex);
  return shard.Find(object) != static_cast<std::size_t>(-1) ? 1 : 0;
}

std::size_t TBoPtrSet::size() const {
  std::size_t n = 0;
  for (std::size_t s = 0; s < (std::size_t{1} << kShardBits); ++s) {
    std::lock_guard<std::mutex> lock(shards_[s].mutex);
    n += shards_[s].used;
  }
  return n;
}

std::vector<IBlockObject*> TBoPtrSet::Sorted() const {
  std::vector<IBlockObject*> all;
  for (std::size_t s = 0; s < (std::size_t{1} << kShardBits); ++s) {
    std::lock_guard<std::mutex> lock(shards_[s].mutex);
    for (IBlockObject* object : shards_[s].slots)
      if (object) all.push_back(object);
  }
  std::sort(all.begin(), all.end(), std::less<IBlockObject*>());
  return all;
}

namespace {

bool g_initialized = false;

std::wstring NameKey(const std::wstring& name) {
  std::size_t start = name.find_first_not_of(L'$');
  return Platform::ToUpper(start == std::wstring::npos ? std::wstring() : name.substr(start));
}

IQRBClass* CreateEditObjectDummy(IBlockObject* parent, TQRBClassInfo*&) { return new TQRBEditObjectDummy(parent); }

void RegisterBuiltInClasses(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_TQRBEditObjectDummy))
    broker.Register(&ClassID_TQRBEditObjectDummy, &CreateEditObjectDummy, "Bo_ns::TQRBEditObjectDummy");
  RegisterVarString2Class(broker);
  RegisterBlockMsgClass(broker);
  RegisterHexUintIDsClass(broker);
  RegisterBlockStreamClass(broker);
  RegisterUIDClass(broker);
  RegisterUIDAutoClass(broker);
  RegisterItemIDProviderClass(broker);
  RegisterItemIDClasses(broker);
  RegisterNativeTypeDefs(broker);
  RegisterPasswordClass(broker);
  RegisterResultInfoClass(broker);
  RegisterObjectTagClasses(broker);
}

}  // namespace

// The locks and the map are built on first use and never destroyed, so that objects that die
// during process exit still find them.
Qrbutil_ns::TQRBSyncObject& RegistryLock() {
  static auto* lock = new Qrbutil_ns::TQRBSyncObject;
  return *lock;
}

Qrbutil_ns::TQRBSyncObject& NameMapLock() {
  static auto* lock = new Qrbutil_ns::TQRBSyncObject;
  return *lock;
}

TBoNameMap& UniqueNames() {
  static auto* names = new TBoNameMap;
  return *names;
}

// The set locks its own shard; the registry lock only guards the set's creation and end.
bool IBlockObject::IsBlockObject(const IBlockObject* object, const char*) {
  if (!object) return false;
  TBoPtrSet* all = AllInstances;
  return all && all->count(const_cast<IBlockObject*>(object)) != 0;
}

unsigned IBlockObject::GetInstancesCount() {
  TBAutoLock lock(RegistryLock(), false, QRB_LOCK_SITE("IBlockObject::GetInstancesCount"));
  return AllInstances ? static_cast<unsigned>(AllInstances->size()) : 0u;
}

IBlockObject* GetBlockObjectByUniqueName(const std::wstring& name) {
  const std::wstring key = NameKey(name);
  TBAutoLock lock(NameMapLock(), false, QRB_LOCK_SITE("GetBlockObjectByUniqueName"));
  auto it = UniqueNames().find(key);
  return it == UniqueNames().end() ? nullptr : static_cast<IBlockObject*>(it->second);
}

unsigned FillObjectsListByUniqueName(IBlockObject* root, TObjectsList* list, const std::wstring& name) {
  IBlockObject* target = NameKey(name).empty() ? root : GetBlockObjectByUniqueName(name);
  auto* vector = dynamic_cast<IBOBaseVector*>(target);
  if (!vector) return 0;
  if (!list) return vector->Size();
  vector->FillObjectsList(list);
  return list->Count();
}

bool IsQRBDataInitialized() { return g_initialized; }

void InitQRBData() {
  if (g_initialized) return;
  CreateQRBClassBroker();
  g_initialized = true;
  {
    TBAutoLock lock(RegistryLock(), true, QRB_LOCK_SITE("InitQRBData"));
    AllInstances = new TBoPtrSet;
  }
  RegisterBuiltInClasses(*FindQRBClassBroker());
}

void DeinitQRBData() {
  if (!g_initialized) return;
  std::wstring report;
  {
    TBAutoLock lock(RegistryLock(), false, QRB_LOCK_SITE("DeinitQRBData"));
    if (AllInstances && !AllInstances->empty()) {
      report = Platform::FormatW(L"!!!!!!! DeinitQRBData -> Found registered TBlockObject instances, count(%u) !!!!\n",
                                 static_cast<unsigned>(AllInstances->size()));
      for (IBlockObject* object : AllInstances->Sorted()) {
        report += L"\n";
        report += Platform::FormatW(L"Object at adress %p not freed (Type: %s).", static_cast<void*>(object),
                                    object->GetClassName().c_str());
      }
    }
  }
  if (!report.empty()) {
    Platform::DebugOutput(report);
    if (Qrbinfo_ns::InfoFormatterActive()) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2002, L"%s", report.c_str());
      Qrbinfo_ns::InfoFormatter().Flush();
    }
  }
  {
    TBAutoLock lock(RegistryLock(), true, QRB_LOCK_SITE("DeinitQRBData"));
    delete AllInstances;
    AllInstances = nullptr;
  }
  g_initialized = false;
  if (TQRBClassBroker* broker = FindQRBClassBroker(); broker && broker->GetClassObjectCount() == 0)
    FreeQRBClassBroker();
  ReleaseBinaryFilter32Cache();
  ReleaseBigBinaryFilterCache();
  ReleaseXMLFilterCache();
}

// ---- unique names of a block object ----

bool TBlockObject::SetUniqueName() {
  TBAutoLock lock(this, true, QRB_LOCK_SITE("TBlockObject::SetUniqueName"));
  UnRegisterAllUniqueNames();
  bool result = false;
  if (prefix_) {
    if (!IsIDValid()) {
      // Not registered: only a placeholder so that the paths of the children stay distinct.
      uniqueName_ = Platform::FormatW(L"%08X", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this)));
    } else {
      const wchar_t* base = prefix_;
      if (IBBaseContainer* container = parent_ ? parent_->GetBaseContainer() : nullptr) {
        const wchar_t* elemName = container->GetElemName();
        if (elemName && !IsDefaultElemName(elemName)) base = elemName;
      }
      uniqueName_ = Platform::ToUpper(Platform::FormatW(L"%s%u", base, id_));
      RegisterObject();
      result = true;
    }
  }
  UpdateAllUniqueNames();
  return result;
}

std::wstring TBlockObject::GetUniquePath() {
  std::wstring path = parent_ ? parent_->GetUniquePath() : std::wstring();
  if (!path.empty() && !uniqueName_.empty()) path += L".";
  path += uniqueName_;
  return path;
}

bool TBlockObject::RegisterObject() {
  const std::wstring path = GetUniquePath();
  TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::RegisterObject"));
  UniqueNames()[path] = this;
  return true;
}

bool TBlockObject::UnRegisterObject() {
  if (uniqueName_.empty()) return false;
  const std::wstring path = GetUniquePath();
  if (path.empty()) return false;
  TBAutoLock lock(NameMapLock(), true, QRB_LOCK_SITE("TBlockObject::UnRegisterObject"));
  // Only the own entry goes: a newer object registered under the same path stays findable.
  auto it = UniqueNames().find(path);
  if (it == UniqueNames().end() || it->second != this) return false;
  UniqueNames().erase(it);
  return true;
}

bool TBlockObject::UnRegisterAllUniqueNames() {
  if (!uniqueName_.empty()) UnRegisterObject();
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::UnRegisterAllUniqueNames"));
  if (children_)
    for (IBlockObject* child : *children_) child->UnRegisterAllUniqueNames();
  return true;
}

bool TBlockObject::UpdateAllUniqueNames() {
  TBAutoLock lock(this, false, QRB_LOCK_SITE("TBlockObject::UpdateAllUniqueNames"));
  if (children_)
    for (IBlockObject* child : *children_) child->SetUniqueName();
  return true;
}

void TBlockObject::SetUniqueNamePrefix(const wchar_t* prefix) {
  if (parent_ && dynamic_cast<IBOBaseVector*>(parent_)) {
    classNamePrefix_ = GetClassName();
    prefix_ = classNamePrefix_.c_str();
    return;
  }
  prefix_ = prefix;
  SetID(id_, 0);
}

}  // namespace Bo_ns
