#include "HWDB/XMLParser/Store/XMLClassCache.h"

#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "Platform/Text.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"

namespace Hwinfo_ns {

namespace {

// The child list of a stored object by its child index.
Bo_ns::IBOBaseVector* ChildList(Bo_ns::IBlockObject* object, std::uint32_t index) {
  return object ? dynamic_cast<Bo_ns::IBOBaseVector*>(object->GetChildByID(index)) : nullptr;
}

std::wstring PropText(Bo_ns::TQRBPropertyManager* pm, const wchar_t* name) {
  return pm->GetPropertyText(name, nullptr, L"");
}

// The text of a field that the object's class registers at the position.
std::wstring FieldText(IHWInfo* object, std::uint32_t position, const wchar_t* name) {
  THWInfo* info = object->GetInfoObject();
  if (!info) return PropText(object->GetPropertyManager(), name);
  Bo_ns::TQRBPropertyManager::TLock lock(*info, false, "CacheClassDef");
  return info->GetPropertyText(info->FieldAt(position, name), nullptr, L"");
}

Bo_ns::TXMLPropDef* MakePropDef(IHWInfo* property) {
  Bo_ns::TQRBPropertyManager* pm = property->GetPropertyManager();
  auto* def = new Bo_ns::TXMLPropDef;
  def->name = Platform::ToUpper(FieldText(property, 1, L"NAME"));
  def->condition = Platform::ToUpper(FieldText(property, 4, L"CONDITION"));
  def->storage = Platform::ToUpper(FieldText(property, 7, L"STORAGE"));
  def->afterInit = FieldText(property, 13, L"AFTERINIT");
  def->beforeChange = FieldText(property, 5, L"BEFORECHANGE");
  def->afterChange = FieldText(property, 6, L"AFTERCHANGE");
  def->settings = pm;
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  def->dataType = broker ? broker->FindTypeDef(FieldText(property, 3, L"DATATYPE")) : nullptr;
  def->uniqueID = pm->GetPropertyUInt32(L"UNIQUEID");
  const std::uint32_t flags = pm->GetPropertyUInt32(L"FLAGS");
  def->flags = static_cast<std::uint16_t>(flags);
  def->index = static_cast<std::uint16_t>(pm->GetPropertyUInt32(L"INDEX"));
  def->ownStorage = def->storage.empty();
  def->noCondition = def->condition.empty();
  def->hasEvents = (flags & 0x10) != 0 || !def->afterInit.empty() || !def->beforeChange.empty() ||
                   !def->afterChange.empty();
  def->offset = def->ownStorage ? 0 : pm->GetPropertyUInt32(L"OFFSET");
  def->size = def->ownStorage ? 0 : pm->GetPropertyUInt32(L"SIZE");
  return def;
}

Bo_ns::TXMLPropGroup* MakeGroup(IHWInfo* group) {
  Bo_ns::TQRBPropertyManager* pm = group->GetPropertyManager();
  auto* def = new Bo_ns::TXMLPropGroup;
  def->options = pm->GetPropertyUInt32(L"OPTIONS");
  def->name = PropText(pm, L"NAME");
  def->elementClass = PropText(pm, L"ELEMCLASS");
  def->elementName = PropText(pm, L"ELEMNAME");
  def->groupID = static_cast<std::uint16_t>(group->GetBlockObject()->GetID());
  if (Bo_ns::IBOBaseVector* properties = ChildList(group->GetBlockObject(), 2)) {
    const std::uint32_t n = properties->Size();
    def->properties.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i)
      if (auto* property = dynamic_cast<IHWInfo*>(properties->GetByIndex(i)))
        def->properties.push_back(MakePropDef(property));
  }
  return def;
}

}  // namespace

void CacheClassDef(IHWInfo* xmlClass) {
  if (!xmlClass) return;
  IHWInfoRoot* root = xmlClass->GetDSRoot();
  Bo_ns::TGlobalDefBuffer* buffer = root ? root->GetXMLDefBuffer() : nullptr;
  if (!buffer) return;
  Bo_ns::TQRBPropertyManager* pm = xmlClass->GetPropertyManager();
  const std::wstring name = Platform::ToUpper(PropText(pm, L"CLASSNAME"));
  Bo_ns::TXMLClassDef& entry = (*buffer)[name];
  entry.blockFilterFlags = pm->GetPropertyUInt32(L"BLOCKFILTERFLAGS");
  entry.SetSearchable(Platform::ToUpper(PropText(pm, L"SEARCHABLE")));
  entry.ClearGroups();
  if (Bo_ns::IBOBaseVector* groups = ChildList(xmlClass->GetBlockObject(), 2)) {
    const std::uint32_t n = groups->Size();
    for (std::uint32_t i = 0; i < n; ++i)
      if (auto* group = dynamic_cast<IHWInfo*>(groups->GetByIndex(i)))
        entry.groups.emplace_back(group->GetBlockObject()->GetID(), MakeGroup(group));
  }
}

}  // namespace Hwinfo_ns
