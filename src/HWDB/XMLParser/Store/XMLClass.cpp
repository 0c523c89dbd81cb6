#include "HWDB/XMLParser/Store/XMLClass.h"

#include <libxml/tree.h>

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/XMLClassCache.h"
#include "HWDB/XMLParser/Store/XMLGUIFrame.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/CharFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/QRBParser.h"

namespace Hwinfo_ns {

const Bo_ns::TCharFilter CharFilterXMLPropertyName(
    L"CharFilterXMLPropertyName", 3,
    L"$_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

namespace {

constexpr std::int32_t kClassNotGiven = 0x7FFFFFFA;
constexpr std::uint32_t kMaxPropertiesPerGroup = 128;

void ReportClassDef(const std::wstring& text, xmlNode* element) {
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, element);
}

}  // namespace

const THWPlainFields& XMLPropertyFields() {
  static const THWPlainFields fields{{L"UniqueID", &Bo_ns::ttypUInt32},
                                     {L"Name", &Bo_ns::ttypString127},
                                     {L"Index", &Bo_ns::ttypUInt16},
                                     {L"DataType", &Bo_ns::ttypString127},
                                     {L"Condition", &Bo_ns::ttypString32767},
                                     {L"BeforeChange", &Bo_ns::ttypString32767},
                                     {L"AfterChange", &Bo_ns::ttypString32767},
                                     {L"Storage", &Bo_ns::ttypString32767},
                                     {L"Offset", &Bo_ns::ttypUInt8},
                                     {L"Size", &Bo_ns::ttypUInt8},
                                     {L"Value", &Bo_ns::ttypString32767},
                                     {L"Filter", &Bo_ns::ttypString127},
                                     {L"Flags", &Bo_ns::ttypUInt32},
                                     {L"AfterInit", &Bo_ns::ttypString32767}};
  return fields;
}

namespace {

const THWPlainFields& XMLPropertyGroupFields() {
  static const THWPlainFields fields{{L"Name", &Bo_ns::ttypString127},
                                     {L"Options", &Bo_ns::ttypUInt32},
                                     {L"ElemClass", &Bo_ns::ttypString127},
                                     {L"ElemName", &Bo_ns::ttypString127}};
  return fields;
}

const THWPlainFields& XMLClassFields() {
  static const THWPlainFields fields{{L"ClassName", &Bo_ns::ttypString32767},
                                     {L"Description", &Bo_ns::ttypString32767},
                                     {L"DefaultLabel", &Bo_ns::ttypString32767},
                                     {L"BlockFilterFlags", &Bo_ns::ttypUInt32},
                                     {L"Searchable", &Bo_ns::ttypString32767}};
  return fields;
}

std::wstring ClassText(THWInfo& object, const wchar_t* name) {
  return object.GetPropertyText(name, nullptr, L"");
}

std::wstring ClassAttrText(IHWInfo* object, xmlNode* element, const wchar_t* name) {
  return GetXMLAttributeText(object, element, name, L"", 0);
}

std::int32_t ClassAttrInt(IHWInfo* object, xmlNode* element, const wchar_t* name,
                          std::int32_t defaultValue) {
  return GetXMLAttributeInt(object, element, name, defaultValue, L"");
}

TXMLClass* OwningClass(TXMLPropertyGroup& group) {
  Bo_ns::IBlockObject* list = group.GetParent();
  return dynamic_cast<TXMLClass*>(list ? list->GetParent() : nullptr);
}

// Marks every indexed property that a name of the condition refers to as a condition source.
void MarkConditionSources(TXMLClass& owner, TXMLPropertyGroup& group, TXMLProperty& property,
                          const std::wstring& condition) {
  Qrbparser::TQRBParser parser(condition.c_str());
  Bo_ns::TObjectsList items;
  parser.CollectItems(&items, 0x60);
  const std::wstring key = Platform::FormatW(L"%04u_%04u_%s", group.GetID(), property.GetID(),
                                             ClassText(property, L"Name").c_str());
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"%s refers to %s", key.c_str(),
                                           items.GetAsText(L", "));
  for (std::uint32_t i = 0; i < items.Count(); ++i) {
    const Bo_ns::TListObject& item = items.GetItemConst(i);
    if (item.GetSubValue() != Qrbparser::PARSER_KIND_IDENTIFIER) continue;
    if (const std::set<TXMLProperty*>* sources = owner.FindIndexed(item.GetCaption()))
      for (TXMLProperty* source : *sources)
        source->SetPropertyUInt32(L"Flags", source->GetPropertyUInt32(L"Flags") | 0x1);
  }
}

}  // namespace

std::wstring XMLPropertyIndexKey(const std::wstring& name) {
  std::wstring key;
  for (wchar_t c : Platform::ToUpper(name))
    if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')) key += c;
  return key;
}

std::uint32_t MakePropertyUniqueID(std::uint32_t groupID, std::uint32_t propertyID,
                                   const std::wstring& dataType, const std::wstring& name) {
  return HWTextCRC(Platform::ToUpper(
      Platform::FormatW(L"%04u_%04u_%s_%s", groupID, propertyID, dataType.c_str(), name.c_str())));
}

// ---- TXMLProperty

// A data set holds many class properties, whose fields its load and the class definitions read
// without their property table.
TXMLProperty::TXMLProperty(Bo_ns::IBlockObject* parent)
    : THWFieldsInfo(parent, 0, XMLPropertyFields()) {}

void TXMLProperty::AddFlags(std::uint32_t bits) {
  SetFieldNumber(kFlagsField, FieldNumber(kFlagsField) | bits);
}

std::wstring TXMLProperty::GetClassName() { return FieldText(kNameField); }

void TXMLProperty::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  StreamOwnFields(f);
  EndIO(f);
}

// ---- TXMLPropertyGroup

TXMLPropertyGroup::TXMLPropertyGroup(Bo_ns::IBlockObject* parent)
    : THWFieldsInfo(parent, 0, XMLPropertyGroupFields()),
      properties_(
          std::make_unique<THWDBObjectVector>(&ClassID_TXMLProperty, this, 2, L"XMLProperties")) {}

TXMLPropertyGroup::~TXMLPropertyGroup() { properties_->ClearWithoutNotify(); }

std::wstring TXMLPropertyGroup::GetClassName() { return FieldText(0); }

void TXMLPropertyGroup::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  StreamOwnFields(f);
  EndIO(f);
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    Bo_ns::IBlockObject* list = properties_.get();
    filter->DoIONamedBO(L"&Properties", &list, 2);
  }
}

TXMLProperty* TXMLPropertyGroup::AddProperty(xmlNode* element) {
  auto* property = dynamic_cast<TXMLProperty*>(properties_->InsertNewInfo(-1));
  if (!property) return nullptr;
  std::int32_t blockID = ClassAttrInt(this, element, L"ID", kClassNotGiven);
  if (blockID == kClassNotGiven) blockID = static_cast<std::int32_t>(properties_->Size() - 1);
  property->SetID(static_cast<std::uint32_t>(blockID), 0);
  const std::wstring name = ClassAttrText(this, element, L"name");
  if (properties_->Size() > kMaxPropertiesPerGroup) {
    ReportClassDef(
        Platform::FormatW(L"This XML class has too many properties per group: Limit is %d.",
                          static_cast<int>(kMaxPropertiesPerGroup)),
        element);
    return property;
  }
  if (!CharFilterXMLPropertyName.IsValidText(name.c_str(), 1)) {
    ReportClassDef(Platform::FormatW(L"XML class Def property name '%s' is invalid.", name.c_str()),
                   element);
    return property;
  }
  TXMLClass* owner = OwningClass(*this);
  if (owner && GetID() != 0) owner->IndexProperty(name, property);
  property->SetPropertyText(L"Name", name);
  if (name.empty()) {
    ReportClassDef(L"XML Class Def Property 'name' is mandantory!", element);
    return property;
  }
  const std::wstring condition = Platform::ToUpper(ClassAttrText(this, element, L"Condition"));
  property->SetPropertyUInt32(
      L"Index", static_cast<std::uint32_t>(ClassAttrInt(this, element, L"index", kClassNotGiven)));
  const std::wstring dataType = ClassAttrText(this, element, L"type");
  property->SetPropertyText(L"DataType", dataType);
  property->SetPropertyText(L"Condition", condition);
  property->SetPropertyText(L"BeforeChange",
                            Platform::ToUpper(ClassAttrText(this, element, L"beforechange")));
  property->SetPropertyText(L"AfterChange",
                            Platform::ToUpper(ClassAttrText(this, element, L"afterchange")));
  property->SetPropertyText(L"AfterInit",
                            Platform::ToUpper(ClassAttrText(this, element, L"afterinit")));
  property->SetPropertyText(L"Filter", ClassAttrText(this, element, L"Filter"));
  // Presence is judged by what the attributes gave: the 8-bit fields cannot hold the marker.
  const std::int32_t offset = ClassAttrInt(this, element, L"offset", kClassNotGiven);
  const std::int32_t size = ClassAttrInt(this, element, L"size", kClassNotGiven);
  property->SetPropertyUInt32(L"Offset", static_cast<std::uint32_t>(offset));
  property->SetPropertyUInt32(L"Size", static_cast<std::uint32_t>(size));
  property->SetPropertyText(L"Value", ClassAttrText(this, element, L"Value"));
  property->SetPropertyUInt32(L"Flags",
                              static_cast<std::uint32_t>(ClassAttrInt(this, element, L"Flags", 0)));
  const std::wstring storage = Platform::ToUpper(ClassAttrText(this, element, L"storage"));
  const bool hasOffset = offset != kClassNotGiven;
  const bool hasSize = size != kClassNotGiven;
  if (storage.empty() && (hasOffset || hasSize)) {
    ReportClassDef(
        Platform::FormatW(L"XML Class Def Property %s: 'offset' and/or 'size' is specified but "
                          L"no foreign storage property was given!",
                          name.c_str()),
        element);
  } else if (!storage.empty()) {
    property->SetPropertyText(L"Storage", storage);
    if (!hasOffset || !hasSize)
      ReportClassDef(
          Platform::FormatW(L"XML Class Def Property %s: 'offset' and 'size' (in number of "
                            L"bits) must be specified if 'storage' is given",
                            name.c_str()),
          element);
    if (owner)
      if (Bo_ns::IQRBPropertyManager* target = owner->FindProperty(storage))
        target->SetPropertyUInt32(L"Flags", target->GetPropertyUInt32(L"Flags") | 0x2);
  }
  if (!condition.empty() && owner) MarkConditionSources(*owner, *this, *property, condition);
  property->SetPropertyUInt32(L"UniqueID",
                              MakePropertyUniqueID(GetID(), property->GetID(), dataType, name));
  if (!ClassText(*property, L"AfterInit").empty() ||
      !ClassText(*property, L"BeforeChange").empty() ||
      !ClassText(*property, L"AfterChange").empty())
    property->SetPropertyUInt32(L"Flags", property->GetPropertyUInt32(L"Flags") | 0x10);
  return property;
}

// ---- TXMLClass

TXMLClass::TXMLClass(Bo_ns::IBlockObject* parent)
    : THWFieldsInfo(parent, 0, XMLClassFields()),
      groups_(std::make_unique<THWDBObjectVector>(&ClassID_TXMLPropertyGroup, this, 2,
                                                  L"XMLPropGroup")),
      frames_(
          std::make_unique<THWDBObjectVector>(&ClassID_TXMLGUIFrameDef, this, 4, L"XMLGUIFrame")) {}

TXMLClass::~TXMLClass() {
  frames_->ClearWithoutNotify();
  groups_->ClearWithoutNotify();
}

std::wstring TXMLClass::GetClassName() { return FieldText(0); }

void TXMLClass::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  StreamOwnFields(f);
  EndIO(f);
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    Bo_ns::IBlockObject* groups = groups_.get();
    filter->DoIONamedBO(L"&Groups", &groups, 2);
    Bo_ns::IBlockObject* frames = frames_.get();
    filter->DoIONamedBO(L"&GUIFrames", &frames, 4);
  }
  if (filter->GetDirection() != Bo_ns::BF_DIR_READ) return;
  // Classes stored before their key properties were marked as condition sources.
  static const struct {
    const wchar_t* key;
    const wchar_t* property;
  } kPatches[] = {{L"FILEITEM_TYPE.", L"FileType"},
                  {L"KEYFUNCTION.", L"FunctionID"},
                  {L"ENCODERTYPE.", L"Type"},
                  {L"TFT_ELEMENT_TYPE.", L"ElemType"}};
  const std::wstring name = Platform::ToUpper(FieldText(0));
  for (const auto& patch : kPatches) {
    if (name.find(patch.key) == std::wstring::npos) continue;
    if (auto* property = dynamic_cast<TXMLProperty*>(FindProperty(patch.property))) {
      property->AddFlags(0x1);
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2004, L"Patched HWDB XMLClass %s.%s flag",
                                               name.c_str(), property->GetClassName().c_str());
    }
    break;
  }
  // Read as part of its data set's load, the class makes its definition while it is at hand.
  Bo_ns::IBlockObject* list = GetParent();
  if (auto* root = dynamic_cast<THWInfoRoot*>(list ? list->GetParent() : nullptr))
    if (const std::uint64_t load = root->ClassLoad()) {
      prepared_ = PrepareClassDef(this);
      preparedLoad_ = load;
    }
}

TPreparedClassDefPtr TXMLClass::TakePrepared(std::uint64_t load) {
  TPreparedClassDefPtr prepared = std::move(prepared_);
  const bool ours = load != 0 && preparedLoad_ == load;
  preparedLoad_ = 0;
  return ours ? std::move(prepared) : nullptr;
}

void TXMLClass::IndexProperty(const std::wstring& name, TXMLProperty* property) {
  nameIndex_[XMLPropertyIndexKey(name)].insert(property);
}

const std::set<TXMLProperty*>* TXMLClass::FindIndexed(const std::wstring& name) const {
  auto it = nameIndex_.find(XMLPropertyIndexKey(name));
  return it == nameIndex_.end() ? nullptr : &it->second;
}

TXMLPropertyGroup* TXMLClass::AddPropertyGroup(xmlNode* element) {
  const std::int32_t id = ClassAttrInt(this, element, L"ID", kClassNotGiven);
  if (id == kClassNotGiven) {
    ReportClassDef(L"XML Class Def Property Group: XML attribute 'ID' is mandatory", element);
    return nullptr;
  }
  if (static_cast<std::uint32_t>(id) >= 256) {
    ReportClassDef(L"XML Class Def Property Group: ID is out of range (256)", element);
    return nullptr;
  }
  if (groups_->GetInfoByID(static_cast<std::uint32_t>(id))) {
    ReportClassDef(L"XML Class Def Property Group: XML attribute 'ID' : value is not unique",
                   element);
    return nullptr;
  }
  auto* group = dynamic_cast<TXMLPropertyGroup*>(groups_->InsertNewInfo(-1));
  if (!group) return nullptr;
  group->SetID(static_cast<std::uint32_t>(id), 0);
  std::wstring name = ClassAttrText(this, element, L"name");
  if (name.empty()) name = Platform::FormatW(L"PROPGROUP_%u", static_cast<unsigned>(id));
  group->SetPropertyText(L"Name", name);
  const std::wstring elemClass = Platform::ToUpper(ClassAttrText(this, element, L"ElemClass"));
  group->SetPropertyText(L"ElemClass", elemClass);
  group->SetPropertyText(L"ElemName", ClassAttrText(this, element, L"elemname"));
  std::uint32_t options = static_cast<std::uint32_t>(ClassAttrInt(this, element, L"Options", 0));
  if (!elemClass.empty()) options |= Bo_ns::XMLGRP_ELEMENT_GROUP;
  group->SetPropertyUInt32(L"Options", options);
  return group;
}

Bo_ns::IQRBPropertyManager* TXMLClass::FindProperty(const std::wstring& name) {
  const std::wstring wanted = Platform::ToUpper(name);
  // The stored name is compared a character at a time.
  const auto matches = [&wanted](const std::wstring& text) {
    if (text.size() != wanted.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
      if (Platform::ToUpperChar(text[i]) != wanted[i]) return false;
    return true;
  };
  for (std::uint32_t g = 0; g < groups_->Size(); ++g) {
    auto* group = dynamic_cast<TXMLPropertyGroup*>(groups_->GetInfoAt(g));
    if (!group) continue;
    THWDBObjectVector& properties = group->GetProperties();
    for (std::uint32_t p = 0; p < properties.Size(); ++p) {
      auto* property = dynamic_cast<TXMLProperty*>(properties.GetInfoAt(p));
      if (property && matches(property->GetClassName())) return property;
    }
  }
  return nullptr;
}

void TXMLClass::CacheClassDef() {
  TakePrepared(0);
  Hwinfo_ns::CacheClassDef(this);
}

// ---- the data set's XMLCLASS handler

IHWInfo* THWInfoRoot::AddXMLClass(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoRoot::AddXMLClass");
  const std::wstring name = Platform::ToUpper(ClassAttrText(this, element, L"classname"));
  if (name.empty()) {
    ReportClassDef(L"XML CLass definition requires 'classname' attribute", element);
    return nullptr;
  }
  IHWInfoDB* db = GetHWDB();
  const std::uint32_t id = db ? db->GetStringHash(name) : HWNameID(name);
  if (IHWInfo* existing = xmlClasses_->GetInfoByID(id)) {
    // The children extend the first definition, so the import goes on with them.
    ReportClassDef(
        Platform::FormatW(L"XML Definition of class <%s> does already exists!", name.c_str()),
        element);
    return existing;
  }
  auto* xmlClass = dynamic_cast<TXMLClass*>(xmlClasses_->InsertNewInfo(-1));
  if (!xmlClass) return nullptr;
  xmlClass->SetID(id, 0);
  xmlClass->SetPropertyText(L"ClassName", name);
  xmlClass->SetPropertyUInt32(L"BlockFilterFlags", static_cast<std::uint32_t>(ClassAttrInt(
                                                       this, element, L"blockfilterflags", 0)));
  // Read as plain text: a list of property names, not a define.
  xmlClass->SetPropertyText(L"Searchable", ClassAttrText(this, element, L"Searchable"));
  return xmlClass;
}

}  // namespace Hwinfo_ns
