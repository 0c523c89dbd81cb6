/*
 * Describes a panel key's values, streams them and fills them from an XML element. The constructor
 * gives the base class one shared field table; after that, import, streaming and the display name
 * all reach the values by property name. A name used in one of these methods therefore has to
 * match a row of that table.
 */
#include "HWDB/XMLParser/Parts/HWKeyInfo.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWAttributeReader.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWKeyInfo::THWKeyInfo(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPropertyRow rows[] = {{L"Type", &Bo_ns::ttypUInt32},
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
  // Static, as the table is the same for each key: it is built once, at the first key, and later
  // keys only hand it on.
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWKeyInfo::GetClassName() {
  return Platform::FormatW(L"Key %d Type=%d, Text=%s", static_cast<std::int32_t>(GetID()),
                           GetPropertyInt32(L"Type"),
                           GetPropertyValueText(L"DefaultText", 0, L"").c_str());
}

// The list here replaces the base class's stored order, which would name Flags only once. Its
// order is the stored layout, so moving or dropping a name changes how existing data is read.
void THWKeyInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  // The flags are stored twice; the second copy is the one read back last.
  DoIOValuesGroup(*this, filter,
                  {L"Type", L"X", L"Y", L"DefaultText", L"KeyFctListLink", L"Name", L"StripMapID",
                   L"Flags", L"DefaultFct", L"Flags", L"ConfigLocked", L"ConfigStr"});
}

void THWKeyInfo::ImportXML(IHWInfo* context, xmlNode* node) {
  const THWAttributeReader read(context, node, *this);
  read.Number(L"Type", L"type", 0, L"PanelKeyType");
  read.Number(L"StripMapID", L"StripMapID", HWI_UNDEFINED);
  read.TextTo(L"DefaultText", L"text");
  read.TextTo(L"Name", L"name");
  read.Number(L"DefaultFct", L"DefaultFct", HWI_UNDEFINED);
  read.Number(L"Flags", L"Flags", 0);
  read.Number(L"ConfigLocked", L"ConfigLocked", 0);
  read.TextTo(L"ConfigStr", L"Config");
  SetPropertyText(L"KeyFctListLink", StripDollars(read.Text(L"FctListLink")));
  read.Position();
  // This runs after both values are read, because it adds to the imported Flags. A key with a
  // strip mapping gets bit 0 set and keeps its other bits: Flags 4 with StripMapID 7 becomes 5.
  if (GetPropertyUInt32(L"StripMapID") != static_cast<std::uint32_t>(HWI_UNDEFINED))
    SetPropertyUInt32(L"Flags", GetPropertyUInt32(L"Flags") | 1u);
}

}  // namespace Hwinfo_ns
