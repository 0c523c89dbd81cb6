/*
 * Defines the properties of a change note and passes its stored values through a block filter. The
 * version number is not a value of its own: CHANGEID is computed from the block ID on each read,
 * so DoIOObject handles only the message, the action and the severity.
 */
#include "HWDB/XMLParser/Store/HWChangeMessage.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

namespace {
// The object pointer is the one given to the getter in the constructor. It was a THWChangeMessage
// pointer there, so it must be cast back to exactly that class.
bool GetChangeID(void* object, Bo_ns::TQRBPropertyData& out, const Bo_ns::TQRBVarParam&) {
  out = static_cast<THWChangeMessage*>(object)->GetID();
  return true;
}
}  // namespace

THWChangeMessage::THWChangeMessage(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0) {
  // CHANGEID has no storage and no setter, only the getter bound to this object, so it cannot
  // drift from the block ID. The other three are stored and writable.
  Bo_ns::TQRBPropertyInfoTypesEx descriptions[] = {
      {L"CHANGEID", &Bo_ns::ttypUInt32, &Bo_ns::tstorNone,
       Bo_ns::tacc(Bo_ns::TQRBGetter{&GetChangeID, this}, Bo_ns::TQRBVarParam(), {},
                   Bo_ns::TQRBVarParam()),
       &Bo_ns::tpresPlain},
      {L"MESSAGE", &Bo_ns::ttypString4096, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"ACTION", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain},
      {L"SEVERITY", &Bo_ns::ttypUInt32, &Bo_ns::tstorValue, &Bo_ns::taccReadWrite,
       &Bo_ns::tpresPlain}};
  // The count must equal the number of descriptions above; a row added there needs it raised.
  AddProperties(descriptions, 4, Bo_ns::PROP_GROUP_FIXED_NAME);
}

// The property names must match the constructor's, since each value is fetched by name.
void THWChangeMessage::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOProperty(GetProperty(L"MESSAGE", false));
  f->DoIOProperty(GetProperty(L"ACTION", false));
  f->DoIOProperty(GetProperty(L"SEVERITY", false));
  EndIO(f);
}

}  // namespace Hwinfo_ns
