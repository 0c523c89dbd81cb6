#include "QRBData/XMLDefined.h"

#include <atomic>
#include <optional>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ExpressionEvaluator.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBData/XMLClassDef.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Bo_ns {

namespace {

std::atomic<unsigned> instanceCount{0};
std::atomic<unsigned> addedCount{0};
std::atomic<unsigned> addedOwnStorageCount{0};
std::atomic<unsigned> addedForeignStorageCount{0};

// Class of user-defined objects whose creation is traced.
constexpr Platform::Guid kTracedClassID =
    MakeClassID(0x87111385, 0x3019, 0x4573, {0x93, 0x5D, 0x58, 0x37, 0x07, 0x60, 0x6B, 0x50});

// Carried-over values may keep changing conditions; a set that never settles stops here.
constexpr int kMaxRebuildRounds = 8;

const wchar_t* const kInitListName = L"XMLDEF_INITXMLPRPS_OPRS";

// Whether the definition's attributes give it a value ("Value") of its own.
bool XMLDefinedHasOwnValue(const TXMLPropDef* definition) {
  IQRBPropertyManager* attributes = definition->settings;
  if (!attributes) return false;
  TQRBPropertyData given;
  if (!attributes->GetPropertyValue(L"Value", given) || given.GetType() == VT_EMPTY) return false;
  // Every attribute is there; an absent one reads as an empty text.
  if (given.GetType() != VT_USERDEFINED) return true;
  auto* text = dynamic_cast<IBlockValue*>(given.GetObject());
  return text && !text->GetAsText(false).empty();
}

}  // namespace

// ---- the data part ---------------------------------------------------------------------------

TQRBXMLDefdData::TQRBXMLDefdData(TQRBXMLDefined* owner)
    : TBlockObject(nullptr, XMLDEF_DATA_BLOCK_ID, false, 0),
      owner_(owner),
      classDefName_(this, 255, L"", VS_UTF8, nullptr),
      propertyClassType_(this, 255, L"", VS_UTF8, nullptr),
      trueCache_(this, 2, L"PropertyID", 0),
      falseCache_(this, 3, L"PropertyID", 0) {}

TQRBXMLDefdData::~TQRBXMLDefdData() = default;

void TQRBXMLDefdData::ClearCaches() {
  trueCache_.Clear();
  falseCache_.Clear();
}

bool TQRBXMLDefdData::FindClassDef(IQRBXMLDefinitionProvider* provider, bool force) {
  ClearCaches();
  if ((!force && classDef_) || !provider) return false;
  TGlobalDefBuffer* buffer = provider->GetXMLDefBuffer();
  if (!buffer) return false;
  TXMLClassDef* before = classDef_;
  const std::wstring name = classDefName_.GetText();
  auto it = buffer->find(name);
  if (it == buffer->end()) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"No XML class definition for '%s'",
                                             name.c_str());
    classDef_ = nullptr;
  } else {
    classDef_ = &it->second;
  }
  return classDef_ != nullptr || classDef_ != before;
}

// ---- construction ----------------------------------------------------------------------------

TQRBXMLDefined::TQRBXMLDefined()
    : sharedAccess_(1, 1, TQRBChangeCallback{&BeforeChangeCallback, this},
                    TQRBChangeCallback{&AfterChangeCallback, this}),
      data_(new TQRBXMLDefdData(this)) {
  ++instanceCount;
}

TQRBXMLDefined::~TQRBXMLDefined() {
  delete data_;
  --instanceCount;
}

unsigned TQRBXMLDefined::GetInstancesCount() { return instanceCount.load(); }
unsigned TQRBXMLDefined::GetAddedPropertiesCount() { return addedCount.load(); }
unsigned TQRBXMLDefined::GetAddedOwnStorageCount() { return addedOwnStorageCount.load(); }
unsigned TQRBXMLDefined::GetAddedForeignStorageCount() { return addedForeignStorageCount.load(); }

// ---- class definition ------------------------------------------------------------------------

TXMLClassDef* TQRBXMLDefined::GetClassDef() { return data_->GetClassDef(); }

std::wstring TQRBXMLDefined::GetClassDefName(bool afterPoint) {
  std::wstring name = data_->GetClassDefName().GetText();
  if (!afterPoint) return name;
  const std::size_t point = name.find(L'.');
  return point == std::wstring::npos ? name : name.substr(point + 1);
}

bool TQRBXMLDefined::ClassDefNameIs(std::wstring_view prefix, std::wstring_view name) {
  const std::wstring& stored = data_->GetClassDefName().GetTextRef();
  // The name holds 255 characters in 255 UTF-8 bytes: one of up to 63 characters is never cut,
  // so it is what GetText gives.
  constexpr std::size_t kNeverCut = 255 / 4;
  std::wstring limited;
  std::wstring_view text = stored;
  if (stored.size() > kNeverCut) text = limited = GetClassDefName(false);
  return text.size() == prefix.size() + name.size() &&
         Platform::CompareNoCase(text.substr(0, prefix.size()), prefix) == 0 &&
         Platform::CompareNoCase(text.substr(prefix.size()), name) == 0;
}

int TQRBXMLDefined::SetClassDefName(const std::wstring& name) {
  const std::wstring upper = Platform::ToUpper(name);
  bool found = false;
  if (upper != data_->GetClassDefName().GetText()) {
    data_->GetClassDefName().SetText(upper);
    data_->SetClassDef(nullptr);
    found = data_->FindClassDef(GetXMLDefBuffer(), false);
  }
  if (found || data_->IsReinitPending()) {
    data_->SetReinitPending(false);
    InitXMLProperties(GetInitMode());
  }
  return 1;
}

void TQRBXMLDefined::ReloadClassDef() { SetClassDefName(GetClassDefName(false)); }

void TQRBXMLDefined::Reload() { ReloadClassDef(); }

bool TQRBXMLDefined::LookupClassDef(bool force) {
  return data_->FindClassDef(GetXMLDefBuffer(), force);
}

void TQRBXMLDefined::ClearClassDef() {
  data_->SetReinitPending(true);
  SetClassDefName(std::wstring());
}

std::wstring TQRBXMLDefined::GetPropertyXMLClassType(std::int32_t,
                                                     const std::wstring& defaultText) {
  std::wstring type = data_->GetPropertyClassType().GetText();
  return type.empty() ? defaultText : type;
}

TXMLPropGroup* TQRBXMLDefined::FindGroup(std::uint32_t groupID) {
  TXMLClassDef* definition = GetClassDef();
  return definition ? definition->FindGroup(groupID) : nullptr;
}

std::wstring TQRBXMLDefined::GetElementName(std::uint32_t groupID) {
  TXMLPropGroup* group = FindGroup(groupID);
  return group ? group->elementName : std::wstring();
}

// ---- building the set ------------------------------------------------------------------------

void TQRBXMLDefined::InitXMLProperties(bool mode) {
  if (building_) {
    data_->SetReinitPending(true);
    return;
  }
  building_ = true;
  BuildXMLProperties(mode);
  building_ = false;
  // A value carried over into a new property changed a condition while the set was being built;
  // the rebuild it asked for runs now that no property of the set is in use.
  if (data_->IsReinitPending() && !data_->IsReading()) {
    if (rebuildRounds_ >= kMaxRebuildRounds) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x2003, L"TQRBXMLDefined::InitXMLProperties - '%s' does not settle",
          GetClassDefName(false).c_str());
      return;
    }
    ++rebuildRounds_;
    Reload();
    --rebuildRounds_;
  }
}

void TQRBXMLDefined::BuildXMLProperties(bool mode) {
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!manager) return;
  // Properties leaving the set wait here, so that a new property of the same name can take over
  // their value; they are destroyed with it.
  TQRBPropertyManager parking(nullptr);
  TXMLClassDef* current = data_->GetClassDef();
  TXMLClassDef* old = builtFrom_;
  if (old) {
    for (const TXMLPropGroupDef& entry : old->groups) {
      if (!entry.second) continue;
      TXMLPropGroup* next = current ? current->FindGroup(entry.first) : nullptr;
      if (!next || !next->IsSameGroupLayout(*entry.second))
        manager->RemoveGroup(entry.second->name.c_str());
    }
  }
  if (current) {
    TBVSet<std::uint32_t>& trueCache = data_->GetTrueCache();
    TBVSet<std::uint32_t>& falseCache = data_->GetFalseCache();
    for (const TXMLPropGroupDef& entry : current->groups) {
      TXMLPropGroup* group = entry.second;
      const std::uint32_t groupID = entry.first;
      if (!group || (mode ? groupID == 0 : groupID != 0)) continue;
      const auto groupNumber = static_cast<std::uint16_t>(groupID);
      const wchar_t* groupName = group->name.c_str();
      TObjectsList present(this, kInitListName);
      if (manager->GetGroupNumber(groupName) != PROP_GROUP_NONE)
        manager->ListGroupProperties(present, groupName);
      if (group->IsElementGroup()) manager->SetGroupNumber(groupName, groupNumber);
      std::vector<IQRBProperty*> made;
      for (TXMLPropDef* definition : group->properties) {
        if (!definition) continue;
        const std::uint32_t id = definition->uniqueID;
        bool wanted = false;
        bool checked = false;
        if (falseCache.Contains(id)) {
          wanted = false;
        } else if (groupID == 0 || trueCache.Contains(id)) {
          wanted = true;
        } else {
          wanted = CheckExpression(definition->condition);
          checked = true;
        }
        IQRBProperty* property = nullptr;
        for (auto it = present.Begin(); it != present.End(); ++it) {
          if (static_cast<std::uint32_t>(it->GetValue()) == id) {
            property = it->GetProperty();
            break;
          }
        }
        if (wanted) {
          if (groupID != 0 && checked) trueCache.Insert(id);
          if (!property) {
            manager->SetGroupNumber(groupName, groupNumber);
            if (IQRBProperty* sameName = manager->GetProperty(definition->name.c_str(), false))
              parking.TakeProperty(sameName, groupName);
            if (IQRBProperty* added = AddXMLProperty(groupID, definition)) made.push_back(added);
          }
        } else {
          falseCache.Insert(id);
          if (property) parking.TakeProperty(property, groupName);
        }
      }
      if (!group->IsElementGroup() && groupID != 0) {
        for (auto it = present.Begin(); it != present.End(); ++it) {
          if (!trueCache.Contains(static_cast<std::uint32_t>(it->GetValue())))
            parking.TakeProperty(it->GetProperty(), groupName);
        }
      }
      for (IQRBProperty* added : made) {
        IQRBProperty* parked =
            parking.GetProperty(added->GetName().c_str(), false);
        if (!parked) continue;
        TQRBPropertyData value;
        if (parked->GetValue(value)) added->SetValue(value);
      }
    }
  }
  builtFrom_ = current;
}

IQRBProperty* TQRBXMLDefined::AddXMLProperty(std::uint32_t groupID, TXMLPropDef* definition) {
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!manager || !definition) return nullptr;
  auto& log = Qrbinfo_ns::InfoFormatter();
  if (!definition->dataType) {
    // Without a data type the property could hold no value.
    log.PrintMessage(0x2003, L"TQRBXMLDefined::AddXMLProperty - '%s' has no data type",
                     definition->name.c_str());
    return nullptr;
  }
  auto* ownerObject = Qrbutil_ns::InterfaceCast<IBlockObject>(manager);
  ttyp type(definition->dataType, ownerObject, definition->settings);

  tstor storage(TSTOR_NONE);
  if (definition->ownStorage) {
    storage = tstorValue;
  } else {
    IQRBProperty* holder = manager->GetProperty(definition->storage.c_str(), true);
    if (!holder || !holder->GetType()) {
      log.PrintMessage(0x2003, L"TQRBXMLDefined::AddXMLProperty - storage '%s' of '%s' not found",
                       definition->storage.c_str(), definition->name.c_str());
      return nullptr;
    }
    holder->SetOptions(static_cast<std::uint16_t>(holder->GetOptions() | XMLPROP_REFRESH_ALL));
    TQRBPropertyData& cached = holder->GetCachedValue();
    auto* bytes = cached.GetValuePart();
    const auto offset = static_cast<std::uint16_t>(definition->offset);
    const auto size = static_cast<std::uint16_t>(definition->size);
    switch (holder->GetType()->GetTypeCode()) {
      case VT_UI1: storage = tstor(reinterpret_cast<std::uint8_t*>(bytes), offset, size); break;
      case VT_UI2: storage = tstor(reinterpret_cast<std::uint16_t*>(bytes), offset, size); break;
      case VT_UI4: storage = tstor(reinterpret_cast<std::uint32_t*>(bytes), offset, size); break;
      case VT_USERDEFINED: storage = tstor(cached.GetObject()); break;
      default: storage = tstor(TSTOR_NONE); break;
    }
  }

  if (definition->ownStorage && definition->hasEvents && type.GetTypeCode() == VT_USERDEFINED &&
      type.GetClassInfo() && type.GetClassInfo()->GetClassID() &&
      *type.GetClassInfo()->GetClassID() == kTracedClassID) {
    log.PrintMessage(0x2005, L"XMLDefd/AddProp -> USERDEFINED PClsInfo: 0x%p, Class: %s",
                     static_cast<void*>(type.GetClassInfo()),
                     type.GetClassInfo()->GetClassID()->ToString().c_str());
  }

  // A field without a value of its own is a view onto bits of its storage: registering it keeps
  // what the storage holds (its own default, read or edited) rather than writing the field
  // type's default over those bits. A field that names its own value still sets it.
  std::optional<TKeepFieldValues> keep;
  if (!definition->ownStorage && !XMLDefinedHasOwnValue(definition)) keep.emplace();
  IQRBProperty* property = nullptr;
  if (definition->hasEvents) {
    tacc access(1, 1, TQRBChangeCallback{&BeforeChangeCallback, this},
                TQRBChangeCallback{&AfterChangeCallback, this});
    taccevents* events = access.EditEvents();
    events->afterReadScript = definition->afterInit;
    events->beforeChangeScript = definition->beforeChange;
    events->afterChangeScript = definition->afterChange;
    TQRBPropertyInfoTypesEx description(definition->name.c_str(), type, storage, access,
                                        &tpresPlain);
    property = manager->CreateProperty(description, static_cast<std::uint16_t>(groupID), true);
  } else {
    TQRBPropertyInfoTypesEx description(definition->name.c_str(), type, storage, &sharedAccess_,
                                        &tpresPlain);
    property = manager->CreateProperty(description, static_cast<std::uint16_t>(groupID), true);
  }
  keep.reset();
  if (!property) return nullptr;
  ++addedCount;
  if (definition->ownStorage) ++addedOwnStorageCount;
  else ++addedForeignStorageCount;
  if (log.GetMessageLevel() >= 5)
    log.PrintMessage(0x2005, L"XMLDEFINED Added Property '%s'",
                     property->GetName().c_str());
  property->SetIndex(definition->index);
  property->SetTag(definition->uniqueID);
  property->SetOptions(definition->flags);
  if (!data_->IsReading() && !definition->afterInit.empty()) {
    TQRBPropertyData none;
    RunPropertyScript(property, XMLDEF_EVENT_AFTER_INIT, definition->afterInit, none, none);
  }
  return property;
}

// ---- scripts and change callbacks ------------------------------------------------------------

void TQRBXMLDefined::RunPropertyScript(IQRBProperty* property, int eventKind,
                                       const std::wstring& script, const TQRBPropertyData& oldValue,
                                       const TQRBPropertyData& newValue) {
  if (RunScript(property, eventKind, script, oldValue, newValue)) return;
  IQRBExpressionEvaluator* evaluator = GetExpressionEvaluator();
  if (!evaluator) return;
  std::int32_t result = 0;
  evaluator->EvaluateInt(script, dynamic_cast<IBlockObject*>(this), result);
}

namespace {

const taccevents* EventsOf(IQRBProperty* property) {
  if (!property) return nullptr;
  tacc* access = property->GetDescription().GetAccess();
  return access ? access->GetEvents() : nullptr;
}

// The after-change actions of a value in the class the object has now. A value kept when the
// class changed was made with the former class's definition, whose actions may differ.
const std::wstring* AfterChangeScriptOf(IQRBProperty* property, const taccevents* events,
                                        const TXMLClassDef* current) {
  const std::wstring* script = events ? &events->afterChangeScript : nullptr;
  const std::uint32_t id = property->GetTag();
  if (!current || id == 0) return script;
  for (const TXMLPropGroupDef& entry : current->groups) {
    if (!entry.second) continue;
    for (const TXMLPropDef* definition : entry.second->properties)
      if (definition && definition->uniqueID == id) return &definition->afterChange;
  }
  return script;
}

}  // namespace

void TQRBXMLDefined::BeforeChangeCallback(void* object, IQRBProperty* property,
                                          const TQRBPropertyData& oldValue,
                                          TQRBPropertyData& newValue, int eventKind) {
  auto* self = static_cast<TQRBXMLDefined*>(object);
  if (!self || eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  const taccevents* events = EventsOf(property);
  if (events && !events->beforeChangeScript.empty())
    self->RunPropertyScript(property, PROP_EVENT_BEFORE_CHANGE, events->beforeChangeScript,
                            oldValue, newValue);
}

void TQRBXMLDefined::AfterChangeCallback(void* object, IQRBProperty* property,
                                         const TQRBPropertyData& oldValue,
                                         TQRBPropertyData& newValue, int eventKind) {
  auto* self = static_cast<TQRBXMLDefined*>(object);
  if (!self) return;
  const taccevents* events = EventsOf(property);
  if (eventKind == PROP_EVENT_AFTER_CHANGE) {
    const std::wstring* script = AfterChangeScriptOf(property, events, self->builtFrom_);
    if (script && !script->empty())
      self->RunPropertyScript(property, PROP_EVENT_AFTER_CHANGE, *script, oldValue, newValue);
    self->XMLPropertyChanged(property, oldValue, newValue);
  } else if (eventKind == PROP_EVENT_AFTER_READ) {
    if (events && !events->afterReadScript.empty()) {
      TQRBPropertyData none;
      self->RunPropertyScript(property, XMLDEF_EVENT_AFTER_INIT, events->afterReadScript, none,
                              none);
    }
    self->XMLPropertyChanged(property, oldValue, newValue);
  }
}

void TQRBXMLDefined::XMLPropertyChanged(IQRBProperty*, const TQRBPropertyData&,
                                        const TQRBPropertyData&) {
  data_->ClearCaches();
  data_->SetReinitPending(true);
  // While a group is read or the set is rebuilt, its properties are still in use: the rebuild
  // waits until that is over (DoIOProperties, InitXMLProperties).
  if (data_->IsReading() || building_) return;
  Reload();
}

// ---- element groups --------------------------------------------------------------------------

IQRBProperty* TQRBXMLDefined::MakeElementProperty(TXMLPropGroup* group, std::uint32_t groupID,
                                                  const std::wstring& name, std::uint16_t index) {
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!manager || !group) return nullptr;
  ttyp type(group->elementClass.c_str(), Qrbutil_ns::InterfaceCast<IBlockObject>(manager),
            static_cast<IQRBPropertyManager*>(nullptr));
  TQRBPropertyInfoTypesEx description(name.c_str(), type, tstorValue, &sharedAccess_, &tpresPlain);
  IQRBProperty* property =
      manager->CreateProperty(description, static_cast<std::uint16_t>(groupID), false);
  if (property) property->SetIndex(index);
  return property;
}

std::int32_t TQRBXMLDefined::CreateElementProperties(std::uint32_t groupID, std::uint32_t count) {
  TXMLPropGroup* group = FindGroup(groupID);
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!group || !group->IsElementGroup() || !manager) return -1;
  manager->RemoveGroup(group->name.c_str());
  manager->SetGroupNumber(group->name.c_str(), static_cast<std::uint16_t>(groupID));
  for (std::uint32_t n = 0; n < count; ++n)
    MakeElementProperty(group, groupID, Platform::FormatW(L"%s%u", group->elementName.c_str(), n),
                        static_cast<std::uint16_t>(n));
  return static_cast<std::int32_t>(count);
}

IQRBProperty* TQRBXMLDefined::AddElementProperty(std::uint32_t groupID, const std::wstring& name) {
  TXMLPropGroup* group = FindGroup(groupID);
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!group || !group->IsElementGroup() || !manager) return nullptr;
  manager->SetGroupNumber(group->name.c_str(), static_cast<std::uint16_t>(groupID));
  std::uint32_t count = manager->CountProperties(group->name.c_str());
  if (count == 0xFFFFFFFFu) count = 0;
  const std::wstring elementName =
      name.empty() ? Platform::FormatW(L"%s%i", group->elementName.c_str(), static_cast<int>(count))
                   : name;
  return MakeElementProperty(group, groupID, elementName, static_cast<std::uint16_t>(count));
}

bool TQRBXMLDefined::RemoveElementProperty(std::uint32_t groupID, const std::wstring& name) {
  TXMLPropGroup* group = FindGroup(groupID);
  IQRBPropertyManager* manager = GetPropertyManager();
  if (!group || !group->IsElementGroup() || !manager) return false;
  return manager->RemovePropertyByName(name.c_str());
}

}  // namespace Bo_ns
