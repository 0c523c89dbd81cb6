/*
 * Describes one line of a panel display by three numeric defaults, which the display fills in when
 * it adds the line.
 */
#include "HWDB/XMLParser/Parts/HWDisplayLine.h"

#include <iterator>

#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWDisplayLine::THWDisplayLine(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPropertyRow rows[] = {{L"DefaultMode", &Bo_ns::ttypUInt32},
                                        {L"DefaultParams", &Bo_ns::ttypUInt32},
                                        {L"DefaultOptions", &Bo_ns::ttypUInt32}};
  // The table is built with the first line and shared by all later ones, as it depends on no
  // single object.
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWDisplayLine::GetClassName() {
  return Platform::FormatW(L"Line%d:  Mode= %d, Param= %d", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"DefaultMode"), GetPropertyInt32(L"DefaultParams"));
}

}  // namespace Hwinfo_ns
