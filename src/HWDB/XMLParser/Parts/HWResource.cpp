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

std::int32_t THWResource::GetHash() {
  // Held fields answer without their table, which a save of the database would make for every
  // resource otherwise.
  if (HoldsValues()) {
    constexpr std::size_t kName = 0, kHash = 5;
    const std::uint32_t held = FieldNumber(kHash);
    if (held != 0) return static_cast<std::int32_t>(held);
    const std::wstring name = FieldText(kName);
    IHWInfoDB* db = GetHWDB();
    const std::uint32_t hash = db ? db->GetStringHash(name) : HWNameID(name);
    SetFieldNumber(kHash, hash);
    return static_cast<std::int32_t>(hash);
  }
  const std::uint32_t stored = static_cast<std::uint32_t>(GetPropertyInt32(L"Hash"));
  if (stored != 0) return static_cast<std::int32_t>(stored);
  const std::wstring name = GetPropertyText(L"Name", nullptr, L"");
  IHWInfoDB* db = GetHWDB();
  const std::uint32_t hash = db ? db->GetStringHash(name) : HWNameID(name);
  SetPropertyInt32(L"Hash", static_cast<std::int32_t>(hash));
  return static_cast<std::int32_t>(hash);
}

}  // namespace Hwinfo_ns
