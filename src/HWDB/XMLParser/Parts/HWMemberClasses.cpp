// Registration of the member classes of a part with the class broker, of their attribute
// readers with the function block, and of the elements that belong to them (CHANNEL in a
// SIGNAL, LINE in a DISPLAY, RESOURCE and RELATION in an INTERFACE) in the XML import's table.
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

// With the ID as a template argument, each class gets a plain function of its own that fits
// TQRBCreateFunction and needs no lookup to know which ID to set.
template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* CreateMember(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object = new T(parent);
  // The ID is attached after construction, so a constructor of T can't rely on it yet.
  static_cast<Bo_ns::IQRBClass*>(object)->SetClassInfo(ID);
  return object;
}

struct TMemberClassRow {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

// Derives the ID, the factory and the registered name from one token, so that the three can't
// drift apart: THWLogic gives ClassID_THWLogic, CreateMember for THWLogic and the name
// "Hwinfo_ns::THWLogic".
#define QRB_MEMBER_ROW(T) \
  { &ClassID_##T, &CreateMember<T, &ClassID_##T>, "Hwinfo_ns::" #T }
const TMemberClassRow kMemberClassRows[] = {
    QRB_MEMBER_ROW(THWPartCombi),   QRB_MEMBER_ROW(THWKeyInfo), QRB_MEMBER_ROW(THWDisplay),
    QRB_MEMBER_ROW(THWDisplayLine), QRB_MEMBER_ROW(THWLogic),   QRB_MEMBER_ROW(THWChannel),
    QRB_MEMBER_ROW(THWEncoder),     QRB_MEMBER_ROW(THWSignal),  QRB_MEMBER_ROW(THWInterface)};
#undef QRB_MEMBER_ROW

// The cast is used without a null test: the handler relies on its table row, which pairs it with
// XMLCurrentIs for the same class. A new row for it needs that same test.
TXMLElementAction OnChannel(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto(dynamic_cast<THWSignal*>(current)->AddChannel(element));
}

TXMLElementAction OnDisplayLine(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto(dynamic_cast<THWDisplay*>(current)->AddLine(element));
}

// A member of the block's list read by its own class; the block has set the ID.
template <class T>
void ReadMember(THWFctBlock& block, IHWInfo* member, xmlNode* element) {
  // A member of another class is left as it is, without a message, so the type a reader is set for
  // must match the class created for that type.
  if (auto* typed = dynamic_cast<T*>(member)) typed->ImportXML(&block, element);
}

IHWInterface* AsInterface(IHWInfo* element) { return dynamic_cast<THWInterface*>(element); }

TXMLElementAction OnInterfaceResource(TXMLImport&, xmlNode* element, IHWInfo* current) {
  return XMLElementInto(dynamic_cast<THWInterface*>(current)->AddResource(element));
}

// A relation becomes a key and value of the interface, not an element of its own. The default
// action is returned because there is no new object to hand to XMLElementInto.
TXMLElementAction OnInterfaceRelation(TXMLImport&, xmlNode* element, IHWInfo* current) {
  dynamic_cast<THWInterface*>(current)->AddKeyValue(element);
  return TXMLElementAction();
}

// CHANNEL and LINE have a second row with neither test nor handler, which carries only the message
// for a wrong parent. RESOURCE and RELATION have just the row for an interface as the current
// element.
const TXMLElementRow kMemberElements[] = {
    {L"CHANNEL", L"THWSignal", &XMLCurrentIs<THWSignal>, &OnChannel, L"THWSignal::AddChannel"},
    {L"CHANNEL", L"(elsewhere)", nullptr, nullptr, L"<CHANNEL> is only valid in <SIGNAL>"},
    {L"LINE", L"THWDisplay", &XMLCurrentIs<THWDisplay>, &OnDisplayLine, L"THWDisplay::AddLine"},
    {L"LINE", L"(elsewhere)", nullptr, nullptr, L"<LINE> is only valid in <DISPLAY>"},
    {L"RESOURCE", L"THWInterface", &XMLCurrentIs<THWInterface>, &OnInterfaceResource,
     L"THWInterface::AddResource"},
    {L"RELATION", L"THWInterface", &XMLCurrentIs<THWInterface>, &OnInterfaceRelation,
     L"THWInterface::AddKeyValue"},
};

}  // namespace

// Without a broker only the class registrations are left out; the elements and readers are still
// set. The IsRegistered test lets a repeated call pass over classes the broker already knows.
void RegisterPartMemberClasses() {
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker())
    for (const TMemberClassRow& row : kMemberClassRows)
      if (!broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  TXMLImport::RegisterElements(kMemberElements);
  // These three member types differ in their list, not in their class, so one reader serves them.
  for (std::uint32_t type : {HWMT_SUBPART, HWMT_COMPONENT, HWMT_RELATEDPART})
    THWFctBlock::SetMemberReader(type, &ReadMember<THWPartCombi>);
  THWFctBlock::SetMemberReader(HWMT_KEY, &ReadMember<THWKeyInfo>);
  THWFctBlock::SetMemberReader(HWMT_DISPLAY, &ReadMember<THWDisplay>);
  THWFctBlock::SetMemberReader(HWMT_LOGIC, &ReadMember<THWLogic>);
  THWFctBlock::SetMemberReader(HWMT_INTERFACE, &ReadMember<THWInterface>);
  // Gives THWPartInfo its way from a plain element to the interface type through a function
  // pointer; the cast yields null for an element of another class.
  THWPartInfo::SetInterfaceCast(&AsInterface);
}

// Takes back the class IDs only; the element table, the member readers and the interface cast stay
// set.
void UnregisterPartMemberClasses() {
  if (Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker())
    for (const TMemberClassRow& row : kMemberClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
