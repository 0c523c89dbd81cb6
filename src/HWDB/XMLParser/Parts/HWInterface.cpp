/*
 * Runs one interface of a part: it fills the interface from XML, works out its effective port type
 * and decides which other interfaces may be connected to it. The rule found from the "IFType" text
 * is held as a pointer, so it is looked up again whenever that text is set or loaded; GetPortType
 * and the default parameters both depend on it. Connection checks resolve port types first and
 * then ask the relations at the data set's root. The owning part and the mapped interface are
 * found by walking the object tree and the hardware database on first use, then kept.
 */
#include "HWDB/XMLParser/Parts/HWInterface.h"

#include <iterator>

#include "HWDB/XMLParser/Fitter/HWInterfaceRule.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BVVector.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// Whether the data set's relation of the keyword lists the term (both compared upper-cased).
bool RelationLists(IHWInfo* object, const std::wstring& keyword, const std::wstring& term) {
  // A null object, or a root of another class, leaves the pointer null, and the answer is then
  // false.
  auto* root = dynamic_cast<THWInfoRoot*>(object ? object->GetDSRoot() : nullptr);
  return root && root->GetRelations().HasTerm(keyword, term);
}

// A sub-part or component combination of a block or part with that ID.
IHWPartCombi* FindSubUnit(THWFctBlock* block, THWPartInfo* part, std::uint32_t id) {
  // The interface's own block is searched first, so its sub-parts and components win over those of
  // the same ID elsewhere in the part.
  if (block) {
    if (IHWPartCombi* combi = block->GetSubPart(id)) return combi;
    if (IHWPartCombi* combi = block->GetComponent(id)) return combi;
  }
  IHWInfoDB* db = GetHWInfoDB();
  if (!part || !db) return nullptr;
  if (IHWPartCombi* combi = db->GetSubPart(part, id, 0xFFFFFFFFu)) return combi;
  Bo_ns::TObjectsList list;
  db->ListComponents(part, 0xFFFFFFFFu, list);
  Bo_ns::TListObject entry;
  // The components are listed for the whole part, and the entry is picked by its list value, which
  // is compared with the ID as a signed number.
  if (!list.FindByValue(static_cast<std::int32_t>(id), entry)) return nullptr;
  return dynamic_cast<IHWPartCombi*>(entry.GetObject<IHWInfo>());
}

// Positions in the interface's fields.
constexpr std::size_t kNameField = 0;
// These positions must match the order of the rows in the constructor: FieldText(1) reads "IFType"
// because that is the second row.
constexpr std::size_t kIFTypeField = 1;

}  // namespace

THWInterface::THWInterface(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent),
      resources_(std::make_unique<THWDBObjectVector>(&ClassID_THWResource, this, 2, L"Resource")),
      params_(std::make_unique<Bo_ns::TBVVector<std::uint32_t>>(this, 3, L"InterfaceParam")),
      keyValues_(std::make_unique<THWRelations>(this, 4, L"KeyValue")) {
  static const THWPropertyRow rows[] = {{L"Name", &Bo_ns::ttypString127},
                                        {L"IFType", &Bo_ns::ttypString127},
                                        {L"MapUnit", &Bo_ns::ttypUInt16},
                                        {L"MapPort", &Bo_ns::ttypUInt16},
                                        {L"Group", &Bo_ns::ttypUInt32}};
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

THWInterface::~THWInterface() = default;

std::wstring THWInterface::GetClassName() { return FieldText(kNameField); }

// The numbers repeat the child IDs given to the three members in the constructor, so both places
// have to change together.
std::vector<THWChildListRow> THWInterface::GetChildLists() {
  return {{L"&Resources", resources_.get(), 2},
          {L"&Params", params_.get(), 3},
          {L"&KeyValues", keyValues_.get(), 4}};
}

void THWInterface::DoDataUpgrade(Bo_ns::TBlockFilter*) { LookUpRule(); }

// The type is read as held: a load looks up every interface's rule without its table.
void THWInterface::LookUpRule() { rule_ = FindInterfaceRule(FieldText(kIFTypeField)); }

// Setting "IFType" through the property alone would leave the rule of the former type in place.
void THWInterface::SetIFType(const std::wstring& type) {
  SetPropertyText(L"IFType", type);
  LookUpRule();
}

std::wstring THWInterface::GetPortType(IUnitPortManager* context, IUnitPortManager* partner) {
  if (context) {
    const std::wstring configured = context->GetPortTypeText(GetID());
    if (!configured.empty() && configured != HWIF_PORT_TYPE_NONE) return configured;
  }
  // A rule's answer is final: even when it leaves the text empty, the plain "IFType" is not used
  // instead.
  if (rule_) {
    std::wstring type;
    rule_->Resolve(type, GetID(), this, context, partner);
    return type;
  }
  return FieldText(kIFTypeField);
}

bool THWInterface::CanConnectTo(IHWInterface* other, IUnitPortManager* context,
                                std::uint32_t number) {
  if (!other) return false;
  // With number 0 a missing context stays null, so no configured type is consulted and the rule or
  // "IFType" decides.
  if (!context && number != 0)
    if (THWPartInfo* part = GetPartInfo()) context = part->GetUnitPortManager();
  const std::wstring a = other->GetPortType(context, nullptr);
  const std::wstring b = GetPortType(context, nullptr);
  // The relations may list a pair in one direction only; either direction connects.
  return RelationLists(this, b, a) || RelationLists(this, a, b);
}

// Asks in one direction only, with this interface's type as the keyword and the given type as the
// term, whereas CanConnectTo accepts either direction.
bool THWInterface::AcceptsPortType(const std::wstring& portType, IUnitPortManager* context,
                                   IUnitPortManager* partner) {
  return RelationLists(this, GetPortType(context, partner), portType);
}

// The first answer is kept, including null, which is why a separate flag marks it as known.
// "MapUnit" and "MapPort" must therefore be set before the first call.
IHWInterface* THWInterface::GetMappedInterface() {
  if (mappedKnown_) return mapped_;
  const std::uint32_t unit = GetPropertyUInt16(L"MapUnit");
  const std::uint32_t port = GetPropertyUInt16(L"MapPort");
  IHWInterface* result = this;
  // Both numbers are needed for a mapping: unit 3 with port 0 still answers the interface itself.
  // Once both are set, any step that fails below leaves the result null.
  if (unit != 0 && port != 0) {
    result = nullptr;
    auto* block = dynamic_cast<THWFctBlock*>(GetParent() ? GetParent()->GetParent() : nullptr);
    IHWPartCombi* combi = FindSubUnit(block, GetPartInfo(), unit);
    IHWInfo* combiInfo = combi ? combi->GetInfo() : nullptr;
    IHWInfoDB* db = GetHWInfoDB();
    if (combiInfo && db) {
      // The combination only refers to its part by "TypeID"; the port is then looked up in that
      // part under its default mode bits.
      IHWPartInfo* subPart =
          db->GetPartInfo(combiInfo->GetPropertyManager()->GetPropertyUInt32(L"TypeID"));
      if (subPart) result = subPart->GetInterface(port, subPart->GetDefaultModeBits());
    }
  }
  mapped_ = result;
  mappedKnown_ = true;
  return result;
}

bool THWInterface::HasResourceName(const wchar_t* name) {
  if (!name) return false;
  // AddResource forms its IDs from the upper-cased name in the same way, so "abc" and "ABC" find
  // the same resource.
  return HasResource(HWTextCRC(Platform::ToUpper(name)));
}

bool THWInterface::HasResource(std::uint32_t id) { return resources_->GetInfoByID(id) != nullptr; }

std::wstring THWInterface::GetFullName() {
  THWPartInfo* part = GetPartInfo();
  if (!part) return std::wstring();
  return Platform::FormatW(L"%s.%s", part->GetName().c_str(),
                           GetPropertyValueText(L"Name", 0, L"").c_str());
}

std::uint32_t THWInterface::GetParamCount() { return params_->Size(); }

std::uint32_t THWInterface::GetParam(std::uint32_t index) {
  // An index past the end gives 0, which a caller can't tell from a stored 0 without
  // GetParamCount.
  return index < params_->Size() ? params_->GetValueAt(index) : 0;
}

void THWInterface::AddParam(std::uint32_t value) { params_->Insert(params_->Size(), &value); }

void THWInterface::ImportXML(IHWInfo* context, xmlNode* node) {
  // The type comes first because the default parameters below are taken from the rule it selects.
  SetIFType(Platform::ToUpper(GetXMLAttributeText(context, node, L"Type", L"", 0)));
  std::vector<std::int32_t> values;
  if (GetXMLAttributeIntList(context, node, L"params", values, L",", L"") > 0) {
    // Values are appended to those already held, and negative ones wrap: -1 is stored as
    // 4294967295.
    for (std::int32_t value : values) AddParam(static_cast<std::uint32_t>(value));
    return;
  }
  // Without parameters of its own the interface takes its rule's defaults.
  THWInterfaceRule* rule = FindInterfaceRule(GetPropertyValueText(L"IFType", 0, L""));
  if (!rule) return;
  const std::int32_t n = rule->GetSpan();
  // The defaults are computed from the interface's ID, so the ID must be set before the import. A
  // span of 4 adds the neighbour indexes for 0 to 3; a span of 0 adds nothing.
  const auto id = static_cast<std::int32_t>(GetID());
  for (std::int32_t i = 0; i < n; ++i)
    AddParam(static_cast<std::uint32_t>(rule->GetNeighbourIndex(id, i)));
}

Bo_ns::IBOBaseVector* THWInterface::GetResources() { return resources_.get(); }

THWPartInfo* THWInterface::GetPartInfo() {
  // The lock covers both the test and the walk. Only a part that was found is kept; after a null
  // result the next call walks up again.
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWInterface::GetPartInfo"));
  if (!part_) {
    // list, function block, list, part
    Bo_ns::IBlockObject* p = GetParent();
    // Starts at the list holding the interface and climbs three more levels, stopping early at a
    // missing parent.
    for (int i = 1; p && i < 4; ++i) p = p->GetParent();
    part_ = dynamic_cast<THWPartInfo*>(p);
  }
  return part_;
}

THWResource* THWInterface::AddResource(xmlNode* node) {
  const std::wstring name =
      Platform::ToUpper(GetXMLAttributeText(this, node, L"Name", L"resource", 0));
  const std::uint32_t id = HWTextCRC(name);
  const std::wstring condition =
      Platform::ToUpper(GetXMLAttributeText(this, node, L"Condition", L"", 0));
  const std::int32_t value = GetXMLAttributeInt(this, node, L"Value", HWI_UNDEFINED, L"");
  // Only the ID is compared; the existing resource is returned unchanged, and the new condition
  // and value appear just in the message.
  if (IHWInfo* existing = resources_->GetInfoByID(id)) {
    // A second resource of the same name would leave the look-ups by ID to chance.
    Bo_ns::TQRBPropertyManager* pm = existing->GetPropertyManager();
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x2003,
        L"THWInterface::AddResource - found an other interface-resource(%s) condition(%s), "
        L"value(%i), with the same id(%u)\nDo not add new interface-resource(%s) condition(%s), "
        L"value(%i)",
        pm->GetPropertyValueText(L"Name", 0, L"").c_str(),
        pm->GetPropertyValueText(L"Condition", 0, L"").c_str(), pm->GetPropertyInt32(L"Value"), id,
        name.c_str(), condition.c_str(), value);
    return dynamic_cast<THWResource*>(existing);
  }
  IHWInfo* info = resources_->InsertNewInfo(-1);
  if (!info) return nullptr;
  Bo_ns::TQRBPropertyManager* pm = info->GetPropertyManager();
  pm->SetPropertyText(L"Name", name);
  pm->SetPropertyText(L"Condition", condition);
  pm->SetPropertyInt32(L"Value", value);
  pm->SetPropertyText(L"Units", GetXMLAttributeText(this, node, L"Units", L"", 0));
  // The ID must be the checksum of the name, since HasResourceName and the duplicate test above
  // both search by it.
  info->GetBlockObject()->SetID(id, 0);
  return dynamic_cast<THWResource*>(info);
}

void THWInterface::AddKeyValue(xmlNode* node) { keyValues_->ImportRelation(node); }

}  // namespace Hwinfo_ns
