#include "HWDB/XMLParser/Store/XMLClassCache.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/XMLClass.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// The child list of a stored object by its child index.
Bo_ns::IBOBaseVector* ChildList(Bo_ns::IBlockObject* object, std::uint32_t index) {
  return object ? Qrbutil_ns::InterfaceCast<Bo_ns::IBOBaseVector>(object->GetChildByID(index))
                : nullptr;
}

std::wstring PropText(Bo_ns::TQRBPropertyManager* pm, const wchar_t* name) {
  return pm->GetPropertyText(name, nullptr, L"");
}

// A plain field read from its own value hands out what it caches: its text is formatted from
// the cache, without the copy of the value that a read makes.
bool HoldsItsValue(Bo_ns::IQRBProperty* property) {
  if (!property || property->ReadRefreshesValueObject()) return false;
  // The modes and the storage's kind are the same for every object of a shared description.
  Bo_ns::TQRBPropertyBase* base = property->AsPropertyBase();
  const Bo_ns::TQRBPropertyInfoTypesEx& description =
      base ? base->Described() : property->GetDescription();
  const Bo_ns::tacc* access = description.GetAccess();
  const Bo_ns::tstor* storage = description.GetStorage();
  return access && access->GetReadMode() == 1 && storage &&
         (storage->GetKind() == Bo_ns::TSTOR_VALUE || storage->GetKind() == Bo_ns::TSTOR_NONE);
}

// An object that holds its fields' values: one whose table is not made.
THWFieldsInfo* HeldFields(THWInfo* info) {
  auto* held = dynamic_cast<THWFieldsInfo*>(info);
  return held && held->HoldsValues() ? held : nullptr;
}

// A held text, read by a caller that holds the object's lock, as FieldText reads it.
std::wstring HeldText(THWFieldsInfo* held, std::size_t position) {
  Bo_ns::TBVarString2* text = held->Values().Text(position);
  return text ? text->GetText() : std::wstring();
}

// The stored fields of one XML class property, found once in their order.
class TPropertyFields {
 public:
  enum : std::size_t {
    kUniqueID = 0,
    kName = 1,
    kIndex = 2,
    kDataType = 3,
    kCondition = 4,
    kBeforeChange = 5,
    kAfterChange = 6,
    kStorage = 7,
    kOffset = 8,
    kSize = 9,
    kFlags = 12,
    kAfterInit = 13,
    kCount = 14
  };

  explicit TPropertyFields(IHWInfo* property)
      : info_(property->GetInfoObject()),
        held_(HeldFields(info_)),
        pm_(property->GetPropertyManager()) {
    const THWPlainFields& fields = XMLPropertyFields();
    names_ = fields.Names();
    std::fill(std::begin(fields_), std::end(fields_), nullptr);
    // Held fields are read as they are held: the table is not made.
    if (info_ && !held_)
      info_->FieldsInOrder(0, names_, std::min<std::size_t>(kCount, fields.Size()), fields_);
  }

  // The table's lock is taken only where the fields are read through the table.
  bool ReadsTable() const { return info_ && !held_; }
  THWFieldsInfo* Held() const { return held_; }

  // A field that the object lacks reads as empty; an object of no known class is asked by name.
  std::wstring Text(std::size_t field) {
    if (held_) return HeldText(held_, field);
    if (!info_) return pm_->GetPropertyText(names_[field], nullptr, L"");
    Bo_ns::IQRBProperty* property = fields_[field];
    if (!HoldsItsValue(property)) return info_->GetPropertyText(property, nullptr, L"");
    std::wstring text;
    if (!property->GetText(text, &property->GetCachedValue())) text.clear();
    return text;
  }
  // As GetPropertyUInt32 by the name reads it.
  std::uint32_t UInt32(std::size_t field) {
    if (held_) return held_->Values().Number(field);
    Bo_ns::IQRBProperty* property = fields_[field];
    if (!property) return pm_->GetPropertyUInt32(names_[field]);
    if (HoldsItsValue(property)) return property->GetCachedValue().ToUInt32();
    Bo_ns::TQRBPropertyData data;
    info_->GetPropertyValue(property, data);
    return data.ToUInt32();
  }

 private:
  THWInfo* info_;
  THWFieldsInfo* held_;
  Bo_ns::TQRBPropertyManager* pm_;
  const wchar_t* const* names_ = nullptr;
  Bo_ns::IQRBProperty* fields_[kCount];
};

// The data types of the definitions' type names, each name looked up once in a caching run:
// no type or alias is registered while the definitions are made. A definition prepared during
// a load names its type for the look-up at the load's end.
class TTypeDefs {
 public:
  using TDeferred = std::vector<std::pair<Bo_ns::TXMLPropDef*, std::wstring>>;

  explicit TTypeDefs(TDeferred* deferred = nullptr) : deferred_(deferred) {}

  void Assign(Bo_ns::TXMLPropDef* def, std::wstring typeName) {
    if (deferred_) deferred_->emplace_back(def, std::move(typeName));
    else def->dataType = Find(typeName);
  }
  Bo_ns::TBaseQRBDataTypeDef* Find(const std::wstring& typeName) {
    if (!broker_) return nullptr;
    auto it = found_.find(typeName);
    if (it == found_.end()) it = found_.emplace(typeName, broker_->FindTypeDef(typeName)).first;
    return it->second;
  }

 private:
  TDeferred* deferred_;
  Bo_ns::TQRBClassBroker* broker_ = Bo_ns::FindQRBClassBroker();
  std::unordered_map<std::wstring, Bo_ns::TBaseQRBDataTypeDef*> found_;
};

Bo_ns::TXMLPropDef* MakePropDef(IHWInfo* property, TTypeDefs& types) {
  Bo_ns::TQRBPropertyManager* pm = property->GetPropertyManager();
  TPropertyFields fields(property);
  auto* def = new Bo_ns::TXMLPropDef;
  std::wstring dataType;
  {
    // The texts are read under the table's lock, as one field's text was; the type look-up
    // below takes the broker's lock, which never comes after a property lock.
    std::optional<Bo_ns::TQRBPropertyManager::TLock> lock;
    // A class property's own fields: under its object's lock, which a read of the object and
    // the making of its table take.
    std::optional<Qrbutil_ns::TBAutoLock> objectLock;
    if (fields.ReadsTable()) lock.emplace(*property->GetInfoObject(), false, "CacheClassDef");
    else if (THWFieldsInfo* held = fields.Held())
      objectLock.emplace(held->GetLockObject(), false, QRB_LOCK_SITE("CacheClassDef"));
    def->name = Platform::ToUpper(fields.Text(TPropertyFields::kName));
    def->condition = Platform::ToUpper(fields.Text(TPropertyFields::kCondition));
    def->storage = Platform::ToUpper(fields.Text(TPropertyFields::kStorage));
    def->afterInit = fields.Text(TPropertyFields::kAfterInit);
    def->beforeChange = fields.Text(TPropertyFields::kBeforeChange);
    def->afterChange = fields.Text(TPropertyFields::kAfterChange);
    dataType = fields.Text(TPropertyFields::kDataType);
  }
  def->settings = pm;
  types.Assign(def, std::move(dataType));
  def->uniqueID = fields.UInt32(TPropertyFields::kUniqueID);
  const std::uint32_t flags = fields.UInt32(TPropertyFields::kFlags);
  def->flags = static_cast<std::uint16_t>(flags);
  def->index = static_cast<std::uint16_t>(fields.UInt32(TPropertyFields::kIndex));
  def->ownStorage = def->storage.empty();
  def->noCondition = def->condition.empty();
  def->hasEvents = (flags & 0x10) != 0 || !def->afterInit.empty() || !def->beforeChange.empty() ||
                   !def->afterChange.empty();
  def->offset = def->ownStorage ? 0 : fields.UInt32(TPropertyFields::kOffset);
  def->size = def->ownStorage ? 0 : fields.UInt32(TPropertyFields::kSize);
  return def;
}

// The plain fields of a group or a class: its held values where it holds them (read under its
// object's lock), else its properties by name.
class TObjectFields {
 public:
  explicit TObjectFields(IHWInfo* object)
      : pm_(object->GetPropertyManager()), held_(HeldFields(object->GetInfoObject())) {
    if (held_) lock_.emplace(held_->GetLockObject(), false, QRB_LOCK_SITE("CacheClassDef"));
  }
  std::wstring Text(std::size_t position, const wchar_t* name) {
    return held_ ? HeldText(held_, position) : PropText(pm_, name);
  }
  std::uint32_t Number(std::size_t position, const wchar_t* name) {
    return held_ ? held_->Values().Number(position) : pm_->GetPropertyUInt32(name);
  }

 private:
  Bo_ns::TQRBPropertyManager* pm_;
  THWFieldsInfo* held_;
  std::optional<Qrbutil_ns::TBAutoLock> lock_;
};

Bo_ns::TXMLPropGroup* MakeGroup(IHWInfo* group, TTypeDefs& types) {
  auto* def = new Bo_ns::TXMLPropGroup;
  {
    TObjectFields fields(group);
    def->options = fields.Number(1, L"OPTIONS");
    def->name = fields.Text(0, L"NAME");
    def->elementClass = fields.Text(2, L"ELEMCLASS");
    def->elementName = fields.Text(3, L"ELEMNAME");
  }
  def->groupID = static_cast<std::uint16_t>(group->GetBlockObject()->GetID());
  if (Bo_ns::IBOBaseVector* properties = ChildList(group->GetBlockObject(), 2)) {
    const std::uint32_t n = properties->Size();
    def->properties.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
      if (auto* property = Qrbutil_ns::InterfaceCast<IHWInfo>(properties->GetByIndex(i)))
        def->properties.push_back(MakePropDef(property, types));
  }
  return def;
}

// The class's entry made from its stored objects, and the name it is entered under.
void MakeClassDef(IHWInfo* xmlClass, TTypeDefs& types, std::wstring& name,
                  Bo_ns::TXMLClassDef& entry) {
  {
    TObjectFields fields(xmlClass);
    name = Platform::ToUpper(fields.Text(0, L"CLASSNAME"));
    entry.blockFilterFlags = fields.Number(3, L"BLOCKFILTERFLAGS");
    entry.SetSearchable(Platform::ToUpper(fields.Text(4, L"SEARCHABLE")));
  }
  entry.ClearGroups();
  if (Bo_ns::IBOBaseVector* groups = ChildList(xmlClass->GetBlockObject(), 2)) {
    const std::uint32_t n = groups->Size();
    for (std::uint32_t i = 0; i < n; ++i)
      if (auto* group = Qrbutil_ns::InterfaceCast<IHWInfo>(groups->GetByIndex(i)))
        entry.groups.emplace_back(group->GetBlockObject()->GetID(), MakeGroup(group, types));
  }
}

Bo_ns::TGlobalDefBuffer* BufferOf(IHWInfo* xmlClass) {
  IHWInfoRoot* root = xmlClass ? xmlClass->GetDSRoot() : nullptr;
  return root ? root->GetXMLDefBuffer() : nullptr;
}

void CacheClassDef(IHWInfo* xmlClass, TTypeDefs& types) {
  Bo_ns::TGlobalDefBuffer* buffer = BufferOf(xmlClass);
  if (!buffer) return;
  std::wstring name;
  Bo_ns::TXMLClassDef entry;
  MakeClassDef(xmlClass, types, name, entry);
  (*buffer)[name] = std::move(entry);
}

}  // namespace

class TPreparedClassDef {
 public:
  std::wstring name;
  Bo_ns::TXMLClassDef entry;
  TTypeDefs::TDeferred types;
};

void TPreparedClassDefDeleter::operator()(TPreparedClassDef* prepared) const { delete prepared; }

TPreparedClassDefPtr PrepareClassDef(IHWInfo* xmlClass) {
  if (!xmlClass) return nullptr;
  TPreparedClassDefPtr prepared(new TPreparedClassDef);
  TTypeDefs deferred(&prepared->types);
  MakeClassDef(xmlClass, deferred, prepared->name, prepared->entry);
  return prepared;
}

void CacheClassDef(IHWInfo* xmlClass) {
  TTypeDefs types;
  CacheClassDef(xmlClass, types);
}

void CacheClassDefs(THWDBObjectVector& xmlClasses) { CacheClassDefs(xmlClasses, 0); }

void CacheClassDefs(THWDBObjectVector& xmlClasses, std::uint64_t load) {
  TTypeDefs types;
  const std::uint32_t n = xmlClasses.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    IHWInfo* info = xmlClasses.GetInfoAt(i);
    auto* xmlClass = dynamic_cast<TXMLClass*>(info);
    TPreparedClassDefPtr prepared = xmlClass ? xmlClass->TakePrepared(load) : nullptr;
    if (!prepared) {
      CacheClassDef(info, types);
      continue;
    }
    Bo_ns::TGlobalDefBuffer* buffer = BufferOf(info);
    if (!buffer) continue;
    for (auto& [def, typeName] : prepared->types) def->dataType = types.Find(typeName);
    (*buffer)[prepared->name] = std::move(prepared->entry);
  }
}

}  // namespace Hwinfo_ns
