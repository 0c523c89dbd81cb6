#include "HWDB/XMLParser/Parts/HWResource.h"

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

const THWPropertyRow kResourceRows[] = {
    {L"Name", &Bo_ns::ttypString127},        {L"Value", &Bo_ns::ttypInt32},
    {L"Units", &Bo_ns::ttypString127},       {L"Condition", &Bo_ns::ttypString4096},
    {L"Description", &Bo_ns::ttypString127}, {L"Hash", &Bo_ns::ttypInt32},
};

}  // namespace

THWResource::THWResource(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPlainFields fields(kResourceRows, std::size(kResourceRows));
  AddFixedFields(fields);
}

std::wstring THWResource::GetClassName() { return FieldText(0); }

void THWResource::BeforeDoIO(Bo_ns::TBlockFilter* filter) {
  if (filter && filter->GetDirection() == Bo_ns::BF_DIR_WRITE) GetHash();
}

// Through the fields, held or in the table: a save of the database, which asks every resource,
// makes no table.
std::int32_t THWResource::GetHash() {
  constexpr std::size_t kName = 0, kHash = 5;
  const std::uint32_t stored = FieldNumber(kHash);
  if (stored != 0) return static_cast<std::int32_t>(stored);
  const std::wstring name = FieldText(kName);
  IHWInfoDB* db = GetHWDB();
  const std::uint32_t hash = db ? db->GetStringHash(name) : HWNameID(name);
  SetFieldNumber(kHash, static_cast<std::int32_t>(hash));
  return static_cast<std::int32_t>(hash);
}

}  // namespace Hwinfo_ns
