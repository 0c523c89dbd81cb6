/*
 * Carries attributes of one XML element over into properties of one target object. Int and Text
 * fetch a value in the given context, and Number, TextTo and Position store what they fetch under
 * property names.
 */
#include "HWDB/XMLParser/Parts/HWAttributeReader.h"

#include <vector>

#include "HWDB/XMLParser/Store/XMLImport.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

std::int32_t THWAttributeReader::Int(const wchar_t* attribute, std::int32_t defaultValue,
                                     const wchar_t* nameSpace) const {
  return GetXMLAttributeInt(context_, node_, attribute, defaultValue, nameSpace);
}

std::wstring THWAttributeReader::Text(const wchar_t* attribute) const {
  return GetXMLAttributeText(context_, node_, attribute, L"", 0);
}

void THWAttributeReader::Number(const wchar_t* property, const wchar_t* attribute,
                                std::int32_t defaultValue, const wchar_t* nameSpace) const {
  // The cast keeps the bit pattern: -1 is handed over as 4294967295.
  target_.SetPropertyUInt32(property,
                            static_cast<std::uint32_t>(Int(attribute, defaultValue, nameSpace)));
}

void THWAttributeReader::TextTo(const wchar_t* property, const wchar_t* attribute) const {
  target_.SetPropertyText(property, Text(attribute));
}

void THWAttributeReader::Position() const {
  std::vector<std::int32_t> pos;
  // "12,34" gives X 12 and Y 34; a lone "12" leaves both properties as they were.
  if (GetXMLAttributeIntList(context_, node_, L"Pos", pos, L",", L"") < 2) return;
  target_.SetPropertyInt32(L"X", pos[0]);
  target_.SetPropertyInt32(L"Y", pos[1]);
}

}  // namespace Hwinfo_ns
