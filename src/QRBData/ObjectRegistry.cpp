#include "QRBData/ObjectRegistry.h"

#include <cstdint>

#include "Platform/DebugSink.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockMsg.h"
#include "QRBData/BlockObject.h"
#include "QRBData/BlockStream.h"
#include "QRBData/EditObject.h"
#include "QRBData/BlockFilterCache.h"
#include "QRBData/HexUintIDs.h"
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

bool IBlockObject::IsBlockObject(const IBlockObject* object, const char*) {
  if (!object) return false;
  TBAutoLock lock(RegistryLock(), false, QRB_LOCK_SITE("IBlockObject::IsBlockObject"));
  if (!AllInstances) return false;
  return AllInstances->count(const_cast<IBlockObject*>(object)) != 0;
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
      for (IBlockObject* object : *AllInstances) {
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
      if (auto* container = parent_ ? dynamic_cast<IBBaseContainer*>(parent_) : nullptr) {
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
