#include "HWDB/XMLParser/Parts/HWProperty.h"

#include <vector>

#include "HWDB/XMLParser/Store/XMLImport.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

const THWPropertyRow kPropertyManagerRows[] = {
    {L"PropDefault", &Bo_ns::ttypUInt32},   {L"DataSource", &Bo_ns::ttypString127},
    {L"PropText", &Bo_ns::ttypString127},   {L"GroupName", &Bo_ns::ttypString127},
    {L"GroupText", &Bo_ns::ttypString127},  {L"FctBits", &Bo_ns::ttypUInt32},
    {L"LinkCaName", &Bo_ns::ttypString127},
};

struct PropertyField {
  const wchar_t* name;
  std::uint16_t position;
};
// Bits 5-9, 20 and 26 of the word belong to no field.
const PropertyField kPropertyFields[] = {
    {L"DWIndex", 0}, {L"BitOfs", 10}, {L"BitSize", 15}, {L"Type", 21}, {L"DWCount", 27}};

}  // namespace

THWProperty::THWProperty(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  std::vector<Bo_ns::TQRBPropertyInfoTypesEx> fields;
  for (const PropertyField& field : kPropertyFields)
    fields.emplace_back(field.name, &Bo_ns::ttypUInt32, Bo_ns::tstor(&fields_, field.position, 5),
                        &Bo_ns::taccReadWrite, &Bo_ns::tpresPlain);
  AddFixedDescriptions(fields.data(), fields.size());
  static const THWPlainFields managerFields(kPropertyManagerRows, std::size(kPropertyManagerRows));
  AddFixedFields(managerFields);
}

std::wstring THWProperty::GetClassName() { return GetPropertyText(L"PropText", nullptr, L""); }

std::uint32_t THWProperty::GetBitSize() {
  const std::uint32_t size = GetPropertyUInt32(L"BitSize");
  return size == 0 ? 32 : size;
}

void THWProperty::LoadFctBitsFromXML(IHWInfo* context, xmlNode* element) {
  std::vector<std::int32_t> blocks;
  GetXMLAttributeIntList(context ? context : this, element, L"Blocks", blocks, L",", L"");
  std::uint32_t bits = 0;
  for (std::int32_t block : blocks) bits |= 1u << (static_cast<std::uint32_t>(block) & 31);
  SetPropertyUInt32(L"FctBits", blocks.empty() ? 1u : bits);
}

std::uint32_t THWProperty::ReadValue(const std::uint32_t* words, std::size_t count) {
  const std::uint32_t index = GetPropertyUInt32(L"DWIndex");
  if (!words || index >= count) return 0;
  const std::uint32_t width = GetBitSize();
  const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  return (words[index] >> GetPropertyUInt32(L"BitOfs")) & mask;
}

void THWProperty::WriteValue(std::uint32_t* words, std::size_t count, std::uint32_t value) {
  const std::uint32_t index = GetPropertyUInt32(L"DWIndex");
  if (!words || index >= count) return;
  const std::uint32_t width = GetBitSize();
  const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  const std::uint32_t offset = GetPropertyUInt32(L"BitOfs");
  words[index] = (words[index] & ~(mask << offset)) | ((value & mask) << offset);
}

}  // namespace Hwinfo_ns
