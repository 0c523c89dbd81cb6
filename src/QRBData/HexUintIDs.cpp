#include "QRBData/HexUintIDs.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/ObjectRegistry.h"

namespace Bo_ns {

namespace {

const wchar_t kDefaultElemName[] = L"HexUIntIndexID";

IQRBClass* CreateHexUintIDs(IBlockObject* parent, TQRBClassInfo*&) {
  auto* object = new THexUintIDs(parent, 0, kDefaultElemName, 0);
  object->SetClassInfo(&ClassID_THexUintIDs);
  return object;
}

}  // namespace

THexUintIDs::THexUintIDs(IBlockObject* parent, std::uint32_t id, const wchar_t* elemName,
                         std::uint16_t options)
    : TBlockObject(parent, id, options != 0, 0),
      IQRBClass(&EmptyClassID),
      FIDs(this, 2, elemName, options) {}

THexUintIDs::~THexUintIDs() = default;

bool THexUintIDs::SetTag(std::uint32_t tag) {
  if (tag == FTag) return false;
  FTag = tag;
  return true;
}

void THexUintIDs::DoIOObject(TBlockFilter* filter) {
  BeginIO(filter, L"Values", 1, 0, -1, false);
  filter->DoIOUInt32(L"FTag", &FTag);
  EndIO(filter);
  if (filter->GetFlags() & BF_MODE_SKIP_NAMED_CHILDREN) return;
  IBlockObject* ids = &FIDs;
  filter->DoIONamedBO(L"&FIDs", &ids, 2);
}

void RegisterHexUintIDsClass(TQRBClassBroker& broker) {
  if (!broker.IsRegistered(&ClassID_THexUintIDs))
    broker.Register(&ClassID_THexUintIDs, &CreateHexUintIDs, "Bo_ns::THexUintIDs");
}

}  // namespace Bo_ns
