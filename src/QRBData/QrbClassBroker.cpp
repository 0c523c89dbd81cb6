#include "QRBData/QrbClassBroker.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectRegistry.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {

const TQRBClassID EmptyClassID{};

// ---- TQRBClassInfo ----

TQRBClassInfo::TQRBClassInfo(const TQRBClassID* classID, std::uint8_t flags)
    : classID_(classID ? classID : &EmptyClassID), flags_(flags) {}

TQRBClassInfo::TQRBClassInfo(const TQRBClassID* classID, const TQRBVarParam& params,
                             std::uint8_t flags)
    : TQRBVarParam(params), classID_(classID ? classID : &EmptyClassID), flags_(flags) {}

TQRBClassInfo::TQRBClassInfo(const TQRBClassInfo& other)
    : TQRBVarParam(other), classID_(other.classID_), flags_(0) {}

TQRBClassInfo& TQRBClassInfo::operator=(const TQRBClassInfo& other) {
  if (&other == this) return *this;
  TQRBVarParam::operator=(other);
  classID_ = other.classID_;
  return *this;
}

void TQRBClassInfo::SetFlag(std::uint8_t flag, bool on) {
  // A shared info is only ever asked to keep what it has: objects of many threads made from it
  // never write it.
  const auto next = static_cast<std::uint8_t>(on ? flags_ | flag : flags_ & ~flag);
  if (next != flags_) flags_ = next;
}

bool TQRBClassInfo::operator==(const TQRBClassInfo& other) const {
  if (!(*classID_ == *other.classID_) || GetParamCount() != other.GetParamCount()) return false;
  // Only the first four parameters tell two infos apart.
  for (int i = 0; i < GetParamCount() && i < 4; ++i)
    if (!(GetParam(static_cast<std::uint32_t>(i)) == other.GetParam(static_cast<std::uint32_t>(i))))
      return false;
  return true;
}

// ---- IQRBClass ----

IQRBClass::IQRBClass(TQRBClassInfo* info) { Adopt(info); }

IQRBClass::IQRBClass(const IQRBClass& other) {
  TQRBClassInfo* theirs = other.classInfo_;
  if (theirs->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
    classInfo_ = theirs;
  } else {
    classInfo_ = new TQRBClassInfo(*theirs);
    classInfo_->SetFlag(TQRBClassInfo::FLAG_OWNED, true);
  }
}

IQRBClass::IQRBClass(const TQRBClassID* classID)
    : classInfo_(new TQRBClassInfo(classID, TQRBClassInfo::FLAG_OWNED)) {}

IQRBClass::~IQRBClass() {
  if (!classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) delete classInfo_;
}

void IQRBClass::Adopt(TQRBClassInfo* info) {
  if (!info) {
    classInfo_ = new TQRBClassInfo(&EmptyClassID);
  } else if (info->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
    classInfo_ = info;
  } else if (info->IsFlagSet(TQRBClassInfo::FLAG_OWNED)) {
    classInfo_ = new TQRBClassInfo(*info);
  } else {
    classInfo_ = info;
  }
  classInfo_->SetFlag(TQRBClassInfo::FLAG_OWNED,
                      !classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED));
}

bool IQRBClass::Assign(IQRBClass*) { return false; }
IQRBClass* IQRBClass::Clone() { return nullptr; }
IQRBClass* IQRBClass::Clone(std::uint32_t) { return Clone(); }
bool IQRBClass::IsValueType() { return false; }

void IQRBClass::SetClassInfo(const TQRBClassID* classID) {
  if (!classID) classID = &EmptyClassID;
  if (classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
    if (classInfo_->GetClassID() == classID) return;
    if (classInfo_->GetParamCount() == 0) {
      classInfo_ = SharedClassInfoOf(classID);
      return;
    }
    classInfo_ = new TQRBClassInfo(*classInfo_);
    classInfo_->SetFlag(TQRBClassInfo::FLAG_OWNED, true);
  }
  classInfo_->SetClassID(classID);
}

void IQRBClass::SetClassInfo(const TQRBClassID* classID, const TQRBVarParam& params) {
  if (classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
    // Without parameters the class's shared info says all: most lists of the model ask for one.
    classInfo_ = params.GetCount() == 0 ? SharedClassInfoOf(classID)
                                        : new TQRBClassInfo(classID ? classID : &EmptyClassID,
                                                            params, TQRBClassInfo::FLAG_OWNED);
    return;
  }
  SetClassInfo(classID);
  classInfo_->SetParams(params);
}

void IQRBClass::AssignClassInfo(const IQRBClass& other) {
  if (classInfo_ == other.classInfo_) return;
  if (classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
    if (other.classInfo_->IsFlagSet(TQRBClassInfo::FLAG_SHARED)) {
      classInfo_ = other.classInfo_;
      return;
    }
    classInfo_ = new TQRBClassInfo(*other.classInfo_);
    classInfo_->SetFlag(TQRBClassInfo::FLAG_OWNED, true);
    return;
  }
  *classInfo_ = *other.classInfo_;
}

TQRBClassInfo* SharedClassInfoOf(const TQRBClassID* classID) {
  if (!classID) classID = &EmptyClassID;
  // Asked at every construction of the objects that use it: a thread answers the IDs it asked
  // for lately without the lock.
  struct TSlot {
    const TQRBClassID* id;
    TQRBClassInfo* info;
  };
  static constinit thread_local TSlot t_recent[16] = {};
  TSlot& slot = t_recent[(reinterpret_cast<std::uintptr_t>(classID) >> 3) & 15];
  if (slot.id == classID) return slot.info;
  static std::mutex lock;
  // Never freed: objects may hold an info until the process ends.
  static auto* infos = new std::unordered_map<const TQRBClassID*, TQRBClassInfo*>();
  TQRBClassInfo* info = nullptr;
  {
    std::lock_guard<std::mutex> guard(lock);
    TQRBClassInfo*& held = (*infos)[classID];
    if (!held) held = new TQRBClassInfo(classID, TQRBClassInfo::FLAG_SHARED);
    info = held;
  }
  slot = {classID, info};
  return info;
}

// ---- TQRBClassBroker ----

namespace {

// Counts every change of a broker's register, a broker's making and its going: a registration
// kept on a thread stands only while the count is what it was when it was found.
std::atomic<std::uint64_t> registerChanges{1};

struct TKeptRegistration {
  std::uint64_t changes = 0;
  const TQRBClassBroker* broker = nullptr;
  const TQRBClassID* classID = nullptr;
  const TQRBClassRegister* entry = nullptr;
};

// A make of objects asks for a few classes again and again; the IDs are static objects.
thread_local TKeptRegistration keptRegistrations[16];

TKeptRegistration& KeptSlot(const TQRBClassID* classID) {
  return keptRegistrations[(reinterpret_cast<std::uintptr_t>(classID) >> 4) & 15u];
}

}  // namespace

TQRBClassBroker::TQRBClassBroker()
    : impl_(new TQRBClassBrokerImpl), lock_(new Qrbutil_ns::TQRBSyncObject) {
  registerChanges.fetch_add(1);
}

TQRBClassBroker::~TQRBClassBroker() {
  registerChanges.fetch_add(1);
  for (auto& entry : impl_->dataDefs) delete entry.second;
  impl_->dataDefs.clear();
  delete impl_;
  delete lock_;
}

void TQRBClassBroker::Register(const TQRBClassID* classID, TQRBCreateFunction create,
                               const char* className, TQRBTypeDefFunction typeDef) {
  const char* name = className ? className : "";
  if (classID && impl_->classes.count(classID) != 0)
    throw ClassBrokerError(Platform::FormatW(
        L"\n\nQRBClass '%S' (or class with same GUID) is already registered!\n\n", name));
  // Only the one empty constant is refused; a null ID is no usable class ID either.
  if (!classID || classID == &EmptyClassID)
    throw ClassBrokerError(
        Platform::FormatW(L"\n\nQRBClass '%S' is registered with EMPTY-classID!\n\n", name));
  if (!create)
    throw ClassBrokerError(
        Platform::FormatW(L"\n\nQRBClass '%S' provides no Create() function!\n\n", name));
  impl_->classes[classID] = TQRBClassRegister{create, typeDef, className};
  registerChanges.fetch_add(1);
}

const TQRBClassRegister* TQRBClassBroker::FindRegistration(const TQRBClassID* classID) const {
  const std::uint64_t changes = registerChanges.load(std::memory_order_acquire);
  TKeptRegistration& kept = KeptSlot(classID);
  if (kept.changes == changes && kept.classID == classID && kept.broker == this) return kept.entry;
  auto it = impl_->classes.find(classID);
  if (it == impl_->classes.end()) return nullptr;
  kept = {changes, this, classID, &it->second};
  return &it->second;
}

const TQRBClassRegister& TQRBClassBroker::Registration(const TQRBClassID* classID) const {
  const TQRBClassID& id = classID ? *classID : EmptyClassID;
  const TQRBClassRegister* entry = FindRegistration(&id);
  if (!entry)
    throw ClassBrokerError(Platform::FormatW(L"\n\nQRBClass type '%s' was never registered!\n\n",
                                             id.ToString().c_str()));
  return *entry;
}

IQRBClass* TQRBClassBroker::Create(const TQRBClassID* classID, IBlockObject* parent,
                                   TQRBClassInfo*& info, bool shared) {
  const TQRBClassRegister& entry = Registration(classID);
  if (info && shared) info->SetFlag(TQRBClassInfo::FLAG_SHARED, true);
  return entry.create(parent, info);
}

bool TQRBClassBroker::InitTypeDef(TBaseQRBDataTypeDef* typeDef, IBlockObject* owner,
                                  IQRBPropertyManager* propertyManager, TQRBClassInfo* info) {
  if (!typeDef) return false;
  const TQRBClassRegister& entry = Registration(typeDef->GetClassID());
  if (!entry.typeDef) return true;
  return entry.typeDef(typeDef, owner, propertyManager, info);
}

bool TQRBClassBroker::Unregister(const TQRBClassID* classID) {
  if (!classID) return false;
  const bool erased = impl_->classes.erase(classID) != 0;
  registerChanges.fetch_add(1);
  return erased;
}

bool TQRBClassBroker::IsRegistered(const TQRBClassID* classID) const {
  return classID && FindRegistration(classID) != nullptr;
}

void TQRBClassBroker::RegisterTypeDef(const std::wstring& typeName, TBaseQRBDataTypeDef* typeDef) {
  impl_->dataDefs.emplace(Platform::ToUpper(typeName), typeDef);
}

TBaseQRBDataTypeDef* TQRBClassBroker::FindTypeDef(const std::wstring& typeName) const {
  std::wstring name = Platform::ToUpper(typeName);
  // Aliases come from loaded data and may form a cycle; each name is tried once.
  std::set<std::wstring> tried;
  while (tried.insert(name).second) {
    auto def = impl_->dataDefs.find(name);
    if (def != impl_->dataDefs.end()) return def->second;
    auto alias = impl_->aliases.find(name);
    if (alias == impl_->aliases.end()) return nullptr;
    name = alias->second;
  }
  return nullptr;
}

void TQRBClassBroker::AddClassAlias(const std::wstring& alias, const std::wstring& replacement) {
  impl_->aliases[Platform::ToUpper(alias)] = Platform::ToUpper(replacement);
}

// ---- the one broker ----

namespace {
TQRBClassBroker* g_classBroker = nullptr;
}

TQRBClassBroker* FindQRBClassBroker() { return g_classBroker; }

void CreateQRBClassBroker() {
  if (!g_classBroker) g_classBroker = new TQRBClassBroker;
}

void FreeQRBClassBroker() {
  delete g_classBroker;
  g_classBroker = nullptr;
}

TQRBClassBroker* GetQRBClassBroker() {
  if (!g_classBroker) {
    CreateQRBClassBroker();
    InitQRBData();
  }
  return g_classBroker;
}

}  // namespace Bo_ns
