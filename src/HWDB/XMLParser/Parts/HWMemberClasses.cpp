// Registration of the member classes of a part with the class broker, of their attribute
// readers with the function block, and of the elements that belong to them (CHANNEL in a
// SIGNAL, LINE in a DISPLAY, RESOURCE and RELATION in an INTERFACE) with the XML import.
#include "HWDB/XMLParser/Parts/HWMemberClasses.h"

#include <type_traits>

#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWDisplay.h"
#include "HWDB/XMLParser/Parts/HWDisplayLine.h"
#include "HWDB/XMLParser/Parts/HWEncoder.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWKeyInfo.h"
#include "HWDB/XMLParser/Parts/HWLogic.h"
#include "HWDB/XMLParser/Parts/HWPartCombi.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/XMLImport.h"

namespace Hwinfo_ns {

namespace {

template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* CreateMember(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object = new T(parent);
  object->GetClassInfo()->SetClassID(ID);
  return object;
}

struct TMemberClassRow {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

#define QRB_MEMBER_ROW(T) \
  { &ClassID_##T, &CreateMember<T, &ClassID_##T>, "Hwinfo_ns::" #T }
const TMemberClassRow kMemberClassRows[] = {
    QRB_MEMBER_ROW(THWPartCombi),   QRB_MEMBER_ROW(THWKeyInfo), QRB_MEMBER_ROW(THWDisplay),
    QRB_MEMBER_ROW(THWDisplayLine), QRB_MEMBER_ROW(THWLogic),   QRB_MEMBER_ROW(THWChannel),
    QRB_MEMBER_ROW(THWEncoder),     QRB_MEMBER_ROW(THWSignal),  QRB_MEMBER_ROW(THWInterface)};
#undef QRB_MEMBER_ROW

TXMLElementAction MemberRefused(const wchar_t* message) {
  TXMLElementAction action;
  action.refused = true;
  action.message = message;
  return action;
}

TXMLElementAction MemberInto(IHWInfo* result) {
  TXMLElementAction action;
  action.setsCurrent = true;
  action.result = result;
  return action;
}

TXMLElementAction OnChannel(TXMLImport&, xmlNode* element, IHWInfo* current) {
  auto* signal = dynamic_cast<THWSignal*>(current);
  if (!signal) return MemberRefused(L"<CHANNEL> is only valid in <SIGNAL>");
  return MemberInto(signal->AddChannel(element));
}

TXMLElementAction OnDisplayLine(TXMLImport&, xmlNode* element, IHWInfo* current) {
  auto* display = dynamic_cast<THWDisplay*>(current);
  if (!display) return MemberRefused(L"<LINE> is only valid in <DISPLAY>");
  return MemberInto(display->AddLine(element));
}

// A member of the block's list read by its own class; the block has set the ID.
template <class T>
void ReadMember(THWFctBlock& block, IHWInfo* member, xmlNode* element) {
  if (auto* typed = dynamic_cast<T*>(member)) typed->ImportXML(&block, element);
}

IHWInterface* AsInterface(IHWInfo* element) { return dynamic_cast<THWInterface*>(element); }

// The handlers of RESOURCE and RELATION before ours: they get the elements outside interfaces.
TXMLElementHandler& ResourceBefore() {
  static TXMLElementHandler handler = nullptr;
  return handler;
}
TXMLElementHandler& RelationBefore() {
  static TXMLElementHandler handler = nullptr;
  return handler;
}

TXMLElementAction OnInterfaceResource(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (auto* interface = dynamic_cast<THWInterface*>(current))
    return MemberInto(interface->AddResource(element));
  if (ResourceBefore()) return ResourceBefore()(import, element, current);
  return MemberRefused(L"<RESOURCE> is only valid in part definitions");
}

TXMLElementAction OnInterfaceRelation(TXMLImport& import, xmlNode* element, IHWInfo* current) {
  if (auto* interface = dynamic_cast<THWInterface*>(current)) {
    interface->AddKeyValue(element);
    return TXMLElementAction();
  }
  if (RelationBefore()) return RelationBefore()(import, element, current);
  return MemberRefused(L"<RELATION> is only valid in part definition, view or XMLClass");
}

// Puts the handler in front of the one registered under the name. Once per process and ahead
// of the part's handlers, which hand on what they do not take: chaining again after them
// would make each hand on to the other.
void Chain(const wchar_t* name, TXMLElementHandler handler, TXMLElementHandler& before) {
  if (before) return;
  TXMLElementHandler current = TXMLImport::GetElementHandler(name);
  if (current == handler) return;
  before = current;
  TXMLImport::RegisterElement(name, handler);
}

}  // namespace

void RegisterPartMemberClasses() {
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker())
    for (const TMemberClassRow& row : kMemberClassRows)
      if (!broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  TXMLImport::RegisterElement(L"CHANNEL", &OnChannel);
  TXMLImport::RegisterElement(L"LINE", &OnDisplayLine);
  Chain(L"RESOURCE", &OnInterfaceResource, ResourceBefore());
  Chain(L"RELATION", &OnInterfaceRelation, RelationBefore());
  for (std::uint32_t type : {HWMT_SUBPART, HWMT_COMPONENT, HWMT_RELATEDPART})
    THWFctBlock::SetMemberReader(type, &ReadMember<THWPartCombi>);
  THWFctBlock::SetMemberReader(HWMT_KEY, &ReadMember<THWKeyInfo>);
  THWFctBlock::SetMemberReader(HWMT_DISPLAY, &ReadMember<THWDisplay>);
  THWFctBlock::SetMemberReader(HWMT_LOGIC, &ReadMember<THWLogic>);
  THWFctBlock::SetMemberReader(HWMT_INTERFACE, &ReadMember<THWInterface>);
  THWPartInfo::SetInterfaceCast(&AsInterface);
}

void UnregisterPartMemberClasses() {
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
    for (const TMemberClassRow& row : kMemberClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
