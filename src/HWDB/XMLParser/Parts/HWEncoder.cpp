/*
 * Describes a rotary control by its registered fields and gives it a readable name. The values are
 * written from outside by property name, so the names in the table must match those that the
 * function block uses.
 */
#include "HWDB/XMLParser/Parts/HWEncoder.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWEncoder::THWEncoder(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  // X and Y are signed, unlike the type, style and association numbers, so a position may be
  // negative.
  static const THWPropertyRow rows[] = {{L"Type", &Bo_ns::ttypUInt32},
                                        {L"Style", &Bo_ns::ttypUInt32},
                                        {L"X", &Bo_ns::ttypInt32},
                                        {L"Y", &Bo_ns::ttypInt32},
                                        {L"IDOfType", &Bo_ns::ttypUInt32},
                                        {L"Label", &Bo_ns::ttypString127},
                                        {L"FixLabel", &Bo_ns::ttypString127},
                                        {L"Assoc", &Bo_ns::ttypUInt32}};
  // One static table serves all encoders.
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWEncoder::GetClassName() {
  return Platform::FormatW(L"Encoder %d (Type=%d)", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"Type"));
}

}  // namespace Hwinfo_ns
