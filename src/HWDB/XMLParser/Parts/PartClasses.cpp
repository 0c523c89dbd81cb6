/*
 * Makes the part definition and its member classes known to the class broker, so that objects can
 * be created from a class ID. One table drives both registration and removal, and each row's
 * create function is an instance of the same template. Registration also adds the part's XML
 * element handlers, so classes and handlers become available together.
 */
#include "HWDB/XMLParser/Parts/PartClasses.h"

#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWPartMode.h"
#include "HWDB/XMLParser/Parts/HWPatch.h"
#include "HWDB/XMLParser/Parts/HWProperty.h"
#include "HWDB/XMLParser/Parts/HWResource.h"
#include "HWDB/XMLParser/Parts/HWRouting.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"

namespace Hwinfo_ns {

namespace {

// The ID is a template argument because the broker's create function has no parameter for it; each
// instance therefore has its own ID built in.
template <class T, const Bo_ns::TQRBClassID* ID>
Bo_ns::IQRBClass* CreatePartMember(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&) {
  T* object = new T(parent);
  // The class ID is set after construction and before the object is handed out, so the caller
  // receives it already identified. The caller takes over the new object.
  static_cast<Bo_ns::IQRBClass*>(object)->SetClassInfo(ID);
  return object;
}

struct PartClassRow {
  const Bo_ns::TQRBClassID* id;
  Bo_ns::TQRBCreateFunction create;
  const char* name;
};

// A new member class needs one row here. The ID appears twice in a row, as the key and inside the
// create function, and both must be the same.
const PartClassRow kPartClassRows[] = {
    {&ClassID_THWPartInfo, &CreatePartMember<THWPartInfo, &ClassID_THWPartInfo>,
     "Hwinfo_ns::THWPartInfo"},
    {&ClassID_THWFctBlock, &CreatePartMember<THWFctBlock, &ClassID_THWFctBlock>,
     "Hwinfo_ns::THWFctBlock"},
    {&ClassID_THWPartMode, &CreatePartMember<THWPartMode, &ClassID_THWPartMode>,
     "Hwinfo_ns::THWPartMode"},
    {&ClassID_THWPatch, &CreatePartMember<THWPatch, &ClassID_THWPatch>, "Hwinfo_ns::THWPatch"},
    {&ClassID_THWProperty, &CreatePartMember<THWProperty, &ClassID_THWProperty>,
     "Hwinfo_ns::THWProperty"},
    {&ClassID_THWResource, &CreatePartMember<THWResource, &ClassID_THWResource>,
     "Hwinfo_ns::THWResource"},
    {&ClassID_THWRouting, &CreatePartMember<THWRouting, &ClassID_THWRouting>,
     "Hwinfo_ns::THWRouting"},
};

}  // namespace

// Without a broker nothing is registered, the element handlers included. Classes already known are
// skipped, so a repeated call does not register them twice.
void RegisterPartClasses() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::GetQRBClassBroker();
  if (!broker) return;
  for (const PartClassRow& row : kPartClassRows)
    if (!broker->IsRegistered(row.id)) broker->Register(row.id, row.create, row.name);
  RegisterPartElements();
}

// Removes the class rows only; without a broker there is nothing to do.
void UnregisterPartClasses() {
  Bo_ns::TQRBClassBroker* broker = Bo_ns::FindQRBClassBroker();
  if (!broker) return;
  for (const PartClassRow& row : kPartClassRows) broker->Unregister(row.id);
}

}  // namespace Hwinfo_ns
