#include "HWDB/XMLParser/Parts/HWKeyInfo.h"

#include <iterator>
#include <vector>

#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWKeyInfo::THWKeyInfo(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  const THWPropertyRow rows[] = {{L"Type", &Bo_ns::ttypUInt32},
                                 {L"X", &Bo_ns::ttypInt32},
                                 {L"Y", &Bo_ns::ttypInt32},
                                 {L"DefaultText", &Bo_ns::ttypString127},
                                 {L"KeyFctListLink", &Bo_ns::ttypString127},
                                 {L"Name", &Bo_ns::ttypString127},
                                 {L"StripMapID", &Bo_ns::ttypUInt32},
                                 {L"Flags", &Bo_ns::ttypUInt32},
                                 {L"DefaultFct", &Bo_ns::ttypUInt32},
                                 {L"ConfigLocked", &Bo_ns::ttypUInt32},
                                 {L"ConfigStr", &Bo_ns::ttypString4096}};
  AddFixedRows(rows, std::size(rows));
}

std::wstring THWKeyInfo::GetClassName() {
  return Platform::FormatW(L"Key %d Type=%d, Text=%s", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"Type"),
                           GetPropertyValueText(L"DefaultText", 0, L"").c_str());
}

void THWKeyInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // The flags are stored twice; the second copy is the one read back last.
  DoIOValuesGroup(*this, filter,
                  {L"Type", L"X", L"Y", L"DefaultText", L"KeyFctListLink", L"Name", L"StripMapID",
                   L"Flags", L"DefaultFct", L"Flags", L"ConfigLocked", L"ConfigStr"});
}

void THWKeyInfo::ImportXML(IHWInfo* context, xmlNode* node) {
  auto readInt = [&](const wchar_t* name, std::int32_t defaultValue, const wchar_t* ns = L"") {
    return GetXMLAttributeInt(context, node, name, defaultValue, ns);
  };
  auto readText = [&](const wchar_t* name) {
    return GetXMLAttributeText(context, node, name, L"", 0);
  };
  auto setU = [&](const wchar_t* name, std::int32_t value) {
    SetPropertyUInt32(name, static_cast<std::uint32_t>(value));
  };
  setU(L"Type", readInt(L"type", 0, L"PanelKeyType"));
  setU(L"StripMapID", readInt(L"StripMapID", HWI_UNDEFINED));
  SetPropertyText(L"DefaultText", readText(L"text"));
  SetPropertyText(L"Name", readText(L"name"));
  setU(L"DefaultFct", readInt(L"DefaultFct", HWI_UNDEFINED));
  setU(L"Flags", readInt(L"Flags", 0));
  setU(L"ConfigLocked", readInt(L"ConfigLocked", 0));
  SetPropertyText(L"ConfigStr", readText(L"Config"));
  SetPropertyText(L"KeyFctListLink", StripDollars(readText(L"FctListLink")));
  std::vector<std::int32_t> pos;
  if (GetXMLAttributeIntList(context, node, L"Pos", pos, L",", L"") >= 2) {
    SetPropertyInt32(L"X", pos[0]);
    SetPropertyInt32(L"Y", pos[1]);
  }
  if (GetPropertyUInt32(L"StripMapID") != static_cast<std::uint32_t>(HWI_UNDEFINED))
    SetPropertyUInt32(L"Flags", GetPropertyUInt32(L"Flags") | 1u);
}

}  // namespace Hwinfo_ns
