/*
 * Holds the members of one function block of a part and builds them from XML. An Add method
 * usually appends an empty entry to the matching list, gives it an ID and then fills its
 * properties; some kinds leave part of the reading to a function registered by member type, which
 * must be set before the import. DoIOObject passes the same lists through a filter for storage.
 * Constants are also found by name through a locked index that is rebuilt when the list has
 * visibly changed.
 */
#include "HWDB/XMLParser/Parts/HWFctBlock.h"

#include <libxml/tree.h>

#include <vector>

#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Parts/HWRouting.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWChangeMessage.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

namespace {

// One slot for each member type, shared by all function blocks. Access takes no lock, so the
// readers have to be registered before blocks are read in other threads.
THWMemberReader fctBlockReaders[32] = {};

void ReportToDatabase(const std::wstring& text, xmlNode* element) {
  if (IHWInfoDB* db = GetHWInfoDB()) db->AddMessage(text, element);
}

Bo_ns::TQRBPropertyManager* ManagerOf(IHWInfo* member) {
  return member ? member->GetPropertyManager() : nullptr;
}

// A null member answers 0, which is also a valid ID, so callers that must tell the two apart test
// the pointer first.
std::uint32_t IDOf(IHWInfo* member) { return member ? member->GetBlockObject()->GetID() : 0; }

}  // namespace

// Each list is constructed with its member type as its number. AddPartCombi takes that number back
// from the list to choose the reader, and DoIOObject repeats it for storage.
THWFctBlock::THWFctBlock(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0),
      resources_(&ClassID_THWResource, this, HWMT_RESOURCE, L"Resource"),
      rules_(&ClassID_THWResource, this, HWMT_RULE, L"Rules"),
      consts_(&ClassID_THWResource, this, HWMT_CONST, L"Consts"),
      interfaces_(&ClassID_THWInterface, this, HWMT_INTERFACE, L"Interface"),
      subParts_(&ClassID_THWPartCombi, this, HWMT_SUBPART, L"SubPart"),
      components_(&ClassID_THWPartCombi, this, HWMT_COMPONENT, L"Component"),
      relatedParts_(&ClassID_THWPartCombi, this, HWMT_RELATEDPART, L"RelatedPart"),
      signals_(&ClassID_THWSignal, this, HWMT_SIGNAL, L"Signal"),
      logics_(&ClassID_THWLogic, this, HWMT_LOGIC, L"Logic"),
      encoders_(&ClassID_THWEncoder, this, HWMT_ENCODER, L"EncoderInfo"),
      displays_(&ClassID_THWDisplay, this, HWMT_DISPLAY, L"DisplayInfo"),
      keys_(&ClassID_THWKeyInfo, this, HWMT_KEY, L"KeyInfo"),
      autoConnects_(this, HWMT_AUTOCONNECT, L"AutoConnect"),
      keyValues_(this, HWMT_KEYVALUE, L"KeyValue"),
      routings_(&ClassID_THWRouting, this, HWMT_ROUTING, L"RoutingTable"),
      messages_(&ClassID_THWChangeMessage, this, HWMT_MESSAGE, L"Message"),
      name_(this) {
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"altdescription", &Bo_ns::ttypString4096, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"altname", &Bo_ns::ttypString4096, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain}};
  // The count must equal the number of rows above.
  AddProperties(descriptions, 2, Bo_ns::PROP_GROUP_FIXED_NAME);
}

THWFctBlock::~THWFctBlock() {
  // The lists go in reverse order, each emptied while its block still stands.
  messages_.ClearWithoutNotify();
  routings_.ClearWithoutNotify();
  keyValues_.ClearWithoutNotify();
  autoConnects_.ClearWithoutNotify();
  for (THWDBObjectVector* list :
       {&keys_, &displays_, &encoders_, &logics_, &signals_, &relatedParts_, &components_,
        &subParts_, &interfaces_, &consts_, &rules_, &resources_})
    list->ClearWithoutNotify();
}

std::wstring THWFctBlock::GetClassName() { return name_.GetText(); }

// Names are compared exactly, and AddConst and SetConst store them in upper case, so the caller
// has to pass the upper-case form. An unknown name gives a default TConstValue without the
// resolved state.
TConstValue THWFctBlock::GetDefineByName(const std::wstring& name) {
  THWResource* constant = FindConst(name);
  if (!constant) return TConstValue();
  return TConstValue(constant->GetPropertyInt32(L"Value"), CONST_STATE_RESOLVED);
}

void THWFctBlock::DoIOObject(Bo_ns::TBlockFilter* filter) {
  {
    // A read may give the lists other elements of the same number.
    std::lock_guard<std::mutex> guard(constIndex_.mutex);
    // The braces end the lock before the filter runs. std::mutex is not recursive, so a FindConst
    // called on this thread during a read would otherwise block for good.
    constIndex_.valid = false;
  }
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOValue(L"Name", &name_);
  f->DoIOUInt32(L"Excludes", &excludes_);
  f->DoIOUInt32(L"Options", &options_);
  // A property that the block does not have is passed over and not created.
  for (const wchar_t* name : {L"altdescription", L"altname"})
    if (Bo_ns::IQRBProperty* property = GetProperty(name, false)) f->DoIOProperty(property);
  EndIO(f);
  // Each row repeats the member type that the list was constructed with. A new kind of member
  // needs a row here, a case in GetMemberList and a place in the destructor.
  const THWChildListRow lists[] = {
      {L"&SubParts", &subParts_, HWMT_SUBPART},
      {L"&KeyInfos", &keys_, HWMT_KEY},
      {L"&DisplayInfos", &displays_, HWMT_DISPLAY},
      {L"&EncoderInfos", &encoders_, HWMT_ENCODER},
      {L"&AutoConnects", &autoConnects_, HWMT_AUTOCONNECT},
      {L"&Components", &components_, HWMT_COMPONENT},
      {L"&Interfaces", &interfaces_, HWMT_INTERFACE},
      {L"&Resources", &resources_, HWMT_RESOURCE},
      {L"&Rules", &rules_, HWMT_RULE},
      {L"&Consts", &consts_, HWMT_CONST},
      {L"&Signals", &signals_, HWMT_SIGNAL},
      {L"&Logics", &logics_, HWMT_LOGIC},
      {L"&KeyValues", &keyValues_, HWMT_KEYVALUE},
      {L"&RelatedParts", &relatedParts_, HWMT_RELATEDPART},
      {L"&Routings", &routings_, HWMT_ROUTING},
      {L"&Messages", &messages_, HWMT_MESSAGE},
  };
  DoIOChildLists(filter, lists, std::size(lists));
}

// ListChangeMessages reports in list order, so this sorting decides the order its callers see.
void THWFctBlock::DoDataUpgrade(Bo_ns::TBlockFilter*) { messages_.Sort(1); }

// An unknown ID and an entry of another class both end as null, since dynamic_cast of a null
// pointer is null.
IHWPartCombi* THWFctBlock::GetSubPart(std::uint32_t id) {
  return dynamic_cast<IHWPartCombi*>(subParts_.GetInfoByID(id));
}

IHWPartCombi* THWFctBlock::GetComponent(std::uint32_t id) {
  return dynamic_cast<IHWPartCombi*>(components_.GetInfoByID(id));
}

// Counts the messages of one action whose ID lies above fromVersion and up to toVersion. From 3 to
// 5 this takes 4 and 5 but not 3, so consecutive ranges report no message twice. A null list only
// counts.
std::uint32_t THWFctBlock::ListChangeMessages(std::uint32_t toVersion, std::uint32_t fromVersion,
                                              std::uint32_t action, Bo_ns::TObjectsList* list) {
  std::uint32_t count = 0;
  const std::uint32_t n = messages_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* message = dynamic_cast<THWChangeMessage*>(messages_.GetInfoAt(i));
    if (!message) continue;
    const std::uint32_t changeID = message->GetID();
    if (!(fromVersion < changeID && changeID <= toVersion)) continue;
    if (message->GetPropertyUInt32(L"ACTION") != action) continue;
    if (list)
      list->Add(Bo_ns::TListObject(
          static_cast<std::int32_t>(changeID), message->GetPropertyText(L"MESSAGE", nullptr, L""),
          static_cast<std::int32_t>(message->GetPropertyUInt32(L"SEVERITY"))));
    ++count;
  }
  return count;
}

// Hands out the block's own list, not a copy, so changes by the caller act on the block. An
// unknown type gives null, which AddPartCombi accepts.
THWDBObjectVector* THWFctBlock::GetMemberList(std::uint32_t memberType) {
  switch (memberType) {
    case HWMT_SUBPART: return &subParts_;
    case HWMT_KEY: return &keys_;
    case HWMT_DISPLAY: return &displays_;
    case HWMT_ENCODER: return &encoders_;
    case HWMT_AUTOCONNECT: return &autoConnects_;
    case HWMT_COMPONENT: return &components_;
    case HWMT_INTERFACE: return &interfaces_;
    case HWMT_RESOURCE: return &resources_;
    case HWMT_RULE: return &rules_;
    case HWMT_CONST: return &consts_;
    case HWMT_SIGNAL: return &signals_;
    case HWMT_LOGIC: return &logics_;
    case HWMT_KEYVALUE: return &keyValues_;
    case HWMT_RELATEDPART: return &relatedParts_;
    case HWMT_ROUTING: return &routings_;
    case HWMT_MESSAGE: return &messages_;
    default: return nullptr;
  }
}

// A later registration replaces the earlier one, and null removes it. Types from 32 upwards are
// ignored.
void THWFctBlock::SetMemberReader(std::uint32_t memberType, THWMemberReader reader) {
  if (memberType < std::size(fctBlockReaders)) fctBlockReaders[memberType] = reader;
}

// Without a registered reader the member keeps what it has so far, and nothing is reported.
void THWFctBlock::ReadMember(std::uint32_t memberType, IHWInfo* member, xmlNode* element) {
  if (member && memberType < std::size(fctBlockReaders) && fctBlockReaders[memberType])
    fctBlockReaders[memberType](*this, member, element);
}

// Appends a member and takes its ID from the named attribute. When the attribute is missing the ID
// becomes HWI_UNDEFINED, the mark by which the Add methods number the member themselves or
// CheckRequiredID complains. With a null attribute name the ID is left as the list made it.
IHWInfo* THWFctBlock::NewMember(THWDBObjectVector& list, xmlNode* element,
                                const wchar_t* idAttribute) {
  IHWInfo* member = list.InsertNewInfo(-1);
  if (member && idAttribute)
    member->GetBlockObject()->SetID(static_cast<std::uint32_t>(GetXMLAttributeInt(
                                        this, element, idAttribute, HWI_UNDEFINED, L"")),
                                    0);
  return member;
}

// Must run after every step that can still supply an ID. It only reports; the member stays in its
// list with the undefined ID.
void THWFctBlock::CheckRequiredID(IHWInfo* member, xmlNode* element,
                                  const std::wstring& attribute) {
  if (!member || IDOf(member) != static_cast<std::uint32_t>(HWI_UNDEFINED)) return;
  ReportToDatabase(Platform::FormatW(L"Element requires \"%s\"-attribute: %s", attribute.c_str(),
                                     GetXMLNodeText(element).c_str()),
                   element);
}

// Serves the lists of part combinations, with the target chosen by the caller. There is no
// numbering of its own here, so a missing ID is reported even in the block with ID 0, unless the
// reader has set one.
IHWInfo* THWFctBlock::AddPartCombi(xmlNode* element, THWDBObjectVector* list) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddPartCombi");
  if (!list) return nullptr;
  IHWInfo* combi = NewMember(*list, element, L"ID");
  // The list's own number selects the reader, so a subpart, a component and a related part can
  // each be read differently.
  ReadMember(list->GetID(), combi, element);
  CheckRequiredID(combi, element, L"ID");
  return combi;
}

IHWInfo* THWFctBlock::AddKey(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddKey");
  IHWInfo* key = NewMember(keys_, element, L"ID");
  if (!key) return nullptr;
  // Read before the numbering below, so an ID set by the reader takes precedence.
  ReadMember(HWMT_KEY, key, element);
  // Keys of the default block are numbered from 1 in document order.
  if (IDOf(key) == static_cast<std::uint32_t>(HWI_UNDEFINED) && GetID() == 0)
    key->GetBlockObject()->SetID(keys_.Size(), 0);
  CheckRequiredID(key, element, L"ID");
  return key;
}

IHWInfo* THWFctBlock::AddDisplay(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddDisplay");
  IHWInfo* display = NewMember(displays_, element, L"DisplayID");
  if (!display) return nullptr;
  ReadMember(HWMT_DISPLAY, display, element);
  // Displays of block 0 count from 0, unlike keys. The new display is already in the list, so the
  // first one gets 1 - 1 = 0.
  if (IDOf(display) == static_cast<std::uint32_t>(HWI_UNDEFINED) && GetID() == 0)
    display->GetBlockObject()->SetID(displays_.Size() - 1, 0);
  CheckRequiredID(display, element, L"DisplayID");
  return display;
}

// Reads the encoder completely here, without a registered reader. The type is kept in a local
// variable because the count at the end compares the other encoders with it.
IHWInfo* THWFctBlock::AddEncoder(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddEncoder");
  IHWInfo* encoder = NewMember(encoders_, element, L"EncoderID");
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(encoder);
  if (!pm) return nullptr;
  // In block 0 a missing ID becomes the position in the list, counted from 0 as for displays.
  if (IDOf(encoder) == static_cast<std::uint32_t>(HWI_UNDEFINED) && GetID() == 0)
    encoder->GetBlockObject()->SetID(encoders_.Size() - 1, 0);
  const std::uint32_t type =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"type", 0, L"EncoderType"));
  pm->SetPropertyUInt32(L"Type", type);
  pm->SetPropertyUInt32(L"Assoc", static_cast<std::uint32_t>(
                                      GetXMLAttributeInt(this, element, L"assoc", 0, L"Assoc")));
  pm->SetPropertyText(L"Label", GetXMLAttributeText(this, element, L"label", L"", 0));
  pm->SetPropertyText(L"FixLabel", GetXMLAttributeText(this, element, L"text", L"", 0));
  std::vector<std::int32_t> position;
  // Fewer than two numbers leave the position untouched.
  if (GetXMLAttributeIntList(this, element, L"Pos", position, L",", L"") >= 2) {
    pm->SetPropertyInt32(L"X", position[0]);
    pm->SetPropertyInt32(L"Y", position[1]);
  }
  pm->SetPropertyUInt32(L"Style", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                      this, element, L"Style", 0, L"EncoderStyle")));
  // The encoder's running number among the encoders of its type in this block.
  pm->SetPropertyInt32(L"IDOfType", -1);
  std::int32_t sameType = 0;
  const std::uint32_t n = encoders_.Size();
  for (std::uint32_t i = 0; i < n; ++i)
    if (Bo_ns::TQRBPropertyManager* other = ManagerOf(encoders_.GetInfoAt(i)))
      sameType += other->GetPropertyUInt32(L"Type") == type;
  // The count includes the new encoder, whose "Type" was stored above, hence the minus 1: the
  // third encoder of a type gets 2.
  pm->SetPropertyInt32(L"IDOfType", sameType - 1);
  CheckRequiredID(encoder, element, L"EncoderID");
  return encoder;
}

// The ID is settled in a local variable before it is set, as the signal may be numbered by the
// list. The other attributes follow directly as properties.
IHWInfo* THWFctBlock::AddSignal(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddSignal");
  IHWInfo* signal = signals_.InsertNewInfo(-1);
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(signal);
  if (!pm) return nullptr;
  std::uint32_t id = static_cast<std::uint32_t>(
      GetXMLAttributeInt(this, element, L"SignalID", HWI_UNDEFINED, L""));
  // Only block 0 numbers its signals itself, with 1 and 255 as the bounds given to the list; in
  // other blocks a missing ID is reported below.
  if (id == static_cast<std::uint32_t>(HWI_UNDEFINED) && GetID() == 0)
    id = signals_.GetHighestUniqueID(1, 255);
  signal->GetBlockObject()->SetID(id, 0);
  // A missing attribute is not stored as 0: the cast keeps the low byte of HWI_UNDEFINED. The same
  // holds for "IOFlag" below.
  pm->SetPropertyUInt8(L"Type", static_cast<std::uint8_t>(GetXMLAttributeInt(
                                    this, element, L"Type", HWI_UNDEFINED, L"AudioType")));
  pm->SetPropertyUInt8(L"IOFlag", static_cast<std::uint8_t>(GetXMLAttributeInt(
                                      this, element, L"Output", HWI_UNDEFINED, L"IOFlag")));
  const std::int32_t range = GetXMLAttributeInt(this, element, L"StaticRange", HWI_UNDEFINED, L"");
  // The flag records that a range was given, so an explicit 0 still counts as static. The range is
  // cut to 16 bits: 70000 would be stored as 4464.
  if (range != HWI_UNDEFINED) {
    pm->SetPropertyUInt16(L"Range", static_cast<std::uint16_t>(range));
    pm->SetPropertyUInt8(L"StaticRange", 1);
  }
  CheckRequiredID(signal, element, L"SignalID");
  return signal;
}

// Numbered like a signal, but the remaining attributes are left to the registered reader, which
// already finds the final ID in place.
IHWInfo* THWFctBlock::AddLogic(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddLogic");
  IHWInfo* logic = logics_.InsertNewInfo(-1);
  if (!logic) return nullptr;
  std::uint32_t id =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"LogicID", HWI_UNDEFINED, L""));
  if (id == static_cast<std::uint32_t>(HWI_UNDEFINED) && GetID() == 0)
    id = logics_.GetHighestUniqueID(1, 255);
  logic->GetBlockObject()->SetID(id, 0);
  ReadMember(HWMT_LOGIC, logic, element);
  CheckRequiredID(logic, element, L"LogicID");
  return logic;
}

// Name first, then the registered reader, then group and port mapping. Because of this order the
// reader can use the name, and the group read here replaces one that the reader may have set.
IHWInfo* THWFctBlock::AddInterface(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddInterface");
  IHWInfo* interface = NewMember(interfaces_, element, L"PortID");
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(interface);
  if (!pm) return nullptr;
  pm->SetPropertyText(L"Name", GetXMLAttributeText(this, element, L"Name", L"", 0));
  // The interface's own unit reads "Type" and "params": both need its class and rule table.
  ReadMember(HWMT_INTERFACE, interface, element);
  pm->SetPropertyUInt32(
      L"Group", static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"Group", 0, L"")));
  std::vector<std::int32_t> mapping;
  // The separator is a dot: "2.5" maps to unit 2, port 5. A single number is only reported, and a
  // missing attribute passes silently.
  const std::uint32_t n = GetXMLAttributeIntList(this, element, L"MapPortID", mapping, L".", L"");
  if (n >= 2) {
    pm->SetPropertyInt32(L"MapUnit", mapping[0]);
    pm->SetPropertyInt32(L"MapPort", mapping[1]);
  } else if (n == 1) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x103, L"Interface %s: PortMapping: too few arguments",
                                             pm->GetPropertyText(L"Name", nullptr, L"").c_str());
  }
  CheckRequiredID(interface, element, L"PortID");
  return interface;
}

// Puts the block's ID plus 1 into the top byte, so members of different blocks get different IDs.
// Number 5 becomes 0x01000005 in block 0 and 0x03000005 in block 2. If the number already carries
// the block's top byte, the OR leaves it as it is. Only the low byte of ID + 1 survives the shift.
void THWFctBlock::SetResourceID(THWDBObjectVector& list, IHWInfo* member) {
  const std::uint32_t number = list.GetHighestUniqueID(1, 0xFF0000FFu);
  member->GetBlockObject()->SetID(((GetID() + 1) << 24) | number, 0);
}

// Common start of resources, rules and constants, which take their ID from the list and not from
// an attribute.
IHWInfo* THWFctBlock::NewResource(THWDBObjectVector& list) {
  IHWInfo* member = list.InsertNewInfo(-1);
  if (member) SetResourceID(list, member);
  return member;
}

IHWInfo* THWFctBlock::AddResource(xmlNode* element) {
  // PROVIDES and REQUIRES are told apart by the parent's name exactly as written.
  const std::wstring parent =
      element && element->parent && element->parent->name
          ? Platform::FromUtf8(reinterpret_cast<const char*>(element->parent->name))
          : std::wstring();
  IHWInfo* resource = NewResource(resources_);
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(resource);
  if (!pm) return nullptr;
  // Names and conditions are stored in upper case, since the searches by name compare exactly. A
  // missing name becomes "RESOURCE".
  pm->SetPropertyText(
      L"Name", Platform::ToUpper(GetXMLAttributeText(this, element, L"Name", L"resource", 0)));
  pm->SetPropertyText(L"Condition",
                      Platform::ToUpper(GetXMLAttributeText(this, element, L"Condition", L"", 0)));
  // Stands for good unless one of the branches below replaces it, as under a parent of another
  // name.
  pm->SetPropertyInt32(L"Value", HWI_UNDEFINED);
  const std::int32_t value = GetXMLAttributeInt(this, element, L"Value", HWI_UNDEFINED, L"");
  // The sign tells supply from demand: a value of 4 is stored as 4 under PROVIDES and as -4 under
  // REQUIRES. A requirement with a missing value or HWI_ANY_VALUE is not negated and stays
  // HWI_UNDEFINED.
  if (parent == L"PROVIDES") {
    pm->SetPropertyInt32(L"Value", value);
  } else if (parent == L"REQUIRES" && value != HWI_UNDEFINED && value != HWI_ANY_VALUE) {
    // Negated in unsigned arithmetic: the lowest value stays itself instead of overflowing.
    pm->SetPropertyInt32(L"Value",
                         static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(value)));
  }
  return resource;
}

IHWInfo* THWFctBlock::AddRule(xmlNode* element) {
  Qrbinfo_ns::TQRBFI trace(L"THWFctBlock::AddRule");
  IHWInfo* rule = NewResource(rules_);
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(rule);
  if (!pm) return nullptr;
  pm->SetPropertyText(L"Name",
                      Platform::ToUpper(GetXMLAttributeText(this, element, L"Name", L"", 0)));
  pm->SetPropertyText(L"Condition",
                      Platform::ToUpper(GetXMLAttributeText(this, element, L"Condition", L"", 0)));
  // A rule without a value gets HWI_ANY_VALUE, where resources and constants get HWI_UNDEFINED.
  pm->SetPropertyInt32(L"Value", GetXMLAttributeInt(this, element, L"Value", HWI_ANY_VALUE, L""));
  pm->SetPropertyText(L"Description", GetXMLAttributeText(this, element, L"Description", L"", 0));
  return rule;
}

// The first definition of a name holds. A second one is reported and its value dropped, and the
// caller gets the existing constant.
IHWInfo* THWFctBlock::AddConst(xmlNode* element) {
  const std::wstring name =
      Platform::ToUpper(GetXMLAttributeText(this, element, L"Name", L"resource", 0));
  if (THWResource* existing = FindConst(name)) {
    ReportToDatabase(Platform::FormatW(L"PartFctBlock \"%s\" const \"%s\" does already exist!",
                                       name_.GetText().c_str(), name.c_str()),
                     element);
    return existing;
  }
  // Added only after the lookup. Until the entry has its name, FindConst cannot complete its index
  // and searches the list instead.
  IHWInfo* constant = NewResource(consts_);
  Bo_ns::TQRBPropertyManager* pm = ManagerOf(constant);
  if (!pm) return nullptr;
  // The name is set before the other attributes, so that it is in place when they are evaluated.
  pm->SetPropertyText(
      L"Name", Platform::ToUpper(GetXMLAttributeText(this, element, L"Name", L"resource", 0)));
  pm->SetPropertyText(L"Condition",
                      Platform::ToUpper(GetXMLAttributeText(this, element, L"Condition", L"", 0)));
  pm->SetPropertyInt32(L"Value", GetXMLAttributeInt(this, element, L"Value", HWI_UNDEFINED, L""));
  pm->SetPropertyText(L"Description", GetXMLAttributeText(this, element, L"Description", L"", 0));
  return constant;
}

IHWInfo* THWFctBlock::AddStaticRouting(xmlNode* element) {
  auto* routing = dynamic_cast<THWRouting*>(routings_.InsertNewInfo(-1));
  if (!routing) return nullptr;
  const auto in =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"PortIn", HWI_UNDEFINED, L""));
  const auto out =
      static_cast<std::uint32_t>(GetXMLAttributeInt(this, element, L"PortOut", HWI_UNDEFINED, L""));
  // The ID packs both ports: input 2 and output 5 give 131077. Ports must stay below 65536 for the
  // pair to be unambiguous, and two routings of the same pair share one ID.
  routing->SetID((in << 16) + out, 0);
  routing->SetPropertyUInt32(L"Offset", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                            this, element, L"Offset", HWI_UNDEFINED, L"")));
  routing->SetPropertyUInt32(L"Count", static_cast<std::uint32_t>(GetXMLAttributeInt(
                                           this, element, L"Count", HWI_UNDEFINED, L"")));
  return routing;
}

// The relation list reads the element itself. Unlike the other members nothing is returned and no
// ID is checked; the same goes for key values.
void THWFctBlock::AddAutoConnect(xmlNode* element) { autoConnects_.ImportRelation(element); }

void THWFctBlock::AddKeyValue(xmlNode* element) { keyValues_.ImportRelation(element); }

IHWInfo* THWFctBlock::AddMessage(xmlNode* element) {
  IHWInfo* info = messages_.InsertNewInfo(-1);
  // The message reads its own attributes, including whatever sets its ID, so this block neither
  // numbers nor checks it.
  if (auto* message = dynamic_cast<THWChangeMessage*>(info)) message->ImportXML(element);
  return info;
}

namespace {

// The first resource, rule or constant of the list whose "Name" equals the name exactly.
THWResource* FindNamedResource(THWDBObjectVector& list, const std::wstring& name) {
  // Takes time in proportion to the list, which is why constants have an index in front of this
  // search.
  const std::uint32_t n = list.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* resource = dynamic_cast<THWResource*>(list.GetInfoAt(i));
    if (resource && resource->GetPropertyText(L"Name", nullptr, L"") == name) return resource;
  }
  return nullptr;
}

}  // namespace

// Looks a constant up in an index that is rebuilt when the number of constants or the address of
// the first or last one differs from the last build. The mutex is held throughout and is not
// recursive, so nothing called from here may come back to FindConst.
THWResource* THWFctBlock::FindConst(const std::wstring& name) {
  std::lock_guard<std::mutex> guard(constIndex_.mutex);
  const std::uint32_t n = consts_.Size();
  // The test for an empty list keeps n - 1 from wrapping round to 4294967295.
  Bo_ns::IBlockObject* first = n ? consts_.GetByIndex(0) : nullptr;
  Bo_ns::IBlockObject* last = n ? consts_.GetByIndex(n - 1) : nullptr;
  TConstIndex& index = constIndex_;
  if (!index.valid || index.size != n || index.first != first || index.last != last) {
    // Cleared first, so that the early return for an unnamed constant leaves a half-filled index
    // marked as unusable.
    index.valid = false;
    index.byName.clear();
    for (std::uint32_t i = 0; i < n; ++i) {
      auto* resource = dynamic_cast<THWResource*>(consts_.GetInfoAt(i));
      if (!resource) continue;
      std::wstring text = resource->GetPropertyText(L"Name", nullptr, L"");
      // A constant not named yet is being made: the list is searched until it has its name.
      if (text.empty()) return FindNamedResource(consts_, name);
      // The first of equal names is the one found, as the search finds it.
      index.byName.emplace(std::move(text), resource);
    }
    // Set only after the whole list has been entered, together with the three marks that the next
    // call compares.
    index.valid = true;
    index.size = n;
    index.first = first;
    index.last = last;
  }
  const auto found = index.byName.find(name);
  if (found == index.byName.end()) return nullptr;
  // The name is read again from the constant, because it is an ordinary property and can change
  // without altering the list.
  if (found->second->GetPropertyText(L"Name", nullptr, L"") == name) return found->second;
  // Renamed since: the search answers, and the index is built again next time.
  index.valid = false;
  return FindNamedResource(consts_, name);
}

// Always appends, even if the name exists already; SetResourceValue is the one that looks first.
// Of several equal names the searches then find the earliest.
THWResource* THWFctBlock::AddResourceValue(const std::wstring& name, std::int32_t value) {
  auto* resource = dynamic_cast<THWResource*>(NewResource(resources_));
  if (!resource) return nullptr;
  resource->SetPropertyText(L"Name", Platform::ToUpper(name));
  resource->SetPropertyInt32(L"Value", value);
  return resource;
}

// Changes the first resource of that name or adds one, so repeated calls do not pile up entries.
// The search uses the upper-case form in which AddResourceValue stores names.
THWResource* THWFctBlock::SetResourceValue(const std::wstring& name, std::int32_t value) {
  THWResource* resource = FindNamedResource(resources_, Platform::ToUpper(name));
  if (!resource) return AddResourceValue(name, value);
  resource->SetPropertyInt32(L"Value", value);
  return resource;
}

// Unlike AddConst it overwrites the value of an existing constant and reports nothing.
THWResource* THWFctBlock::SetConst(const std::wstring& name, std::int32_t value) {
  const std::wstring upper = Platform::ToUpper(name);
  THWResource* constant = FindConst(upper);
  if (!constant) {
    constant = dynamic_cast<THWResource*>(NewResource(consts_));
    if (!constant) return nullptr;
    // The list has grown by one, so the next FindConst rebuilds its index and takes the new name
    // in.
    constant->SetPropertyText(L"Name", upper);
  }
  // The index holds names and pointers but no values, so a changed value does not outdate it.
  constant->SetPropertyInt32(L"Value", value);
  return constant;
}

}  // namespace Hwinfo_ns
