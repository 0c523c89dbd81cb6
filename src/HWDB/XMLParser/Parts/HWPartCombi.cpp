#include "HWDB/XMLParser/Parts/HWPartCombi.h"

#include <iterator>

#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWPartCombi::THWPartCombi(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  Bo_ns::ttyp* number = &Bo_ns::ttypUInt32;
  const THWPropertyRow rows[] = {
      {L"TypeID", number},        {L"PortID", number},    {L"Unit2ID", number},
      {L"Port2ID", number},       {L"KeyOffset", number}, {L"EncoderOffset", number},
      {L"DisplayOffset", number}, {L"ModeID", number},    {L"PortIDB", number},
      {L"Unit2IDB", number},      {L"Port2IDB", number},  {L"Label", &Bo_ns::ttypString127},
      {L"Options", number}};
  AddFixedRows(rows, std::size(rows));
}

std::wstring THWPartCombi::GetClassName() {
  return Platform::FormatW(L"SubPart %d (ID=%d)", GetPropertyInt32(L"TypeID"),
                           static_cast<std::int32_t>(GetID()));
}

void THWPartCombi::ImportXML(IHWInfo* context, xmlNode* node) {
  auto readInt = [&](const wchar_t* name, std::int32_t defaultValue, const wchar_t* ns = L"") {
    return GetXMLAttributeInt(context, node, name, defaultValue, ns);
  };
  auto setU = [&](const wchar_t* name, std::int32_t value) {
    SetPropertyUInt32(name, static_cast<std::uint32_t>(value));
  };
  setU(L"TypeID", readInt(L"type", 0, L"PartType"));
  setU(L"ModeID", readInt(L"mode", 0));
  // Connection A, then B: a connection without its port or its other unit is no connection.
  const struct {
    const wchar_t *port, *other, *otherPort, *portProp, *unitProp, *port2Prop;
  } connections[] = {
      {L"PortID", L"OtherID", L"OtherPortID", L"PortID", L"Unit2ID", L"Port2ID"},
      {L"PortIDB", L"OtherIDB", L"OtherPortIDB", L"PortIDB", L"Unit2IDB", L"Port2IDB"}};
  for (const auto& c : connections) {
    const std::int32_t port = readInt(c.port, 0);
    const std::int32_t unit = readInt(c.other, HWI_UNDEFINED);
    const std::int32_t otherPort = readInt(c.otherPort, HWI_UNDEFINED);
    setU(c.portProp, port);
    setU(c.unitProp, unit);
    setU(c.port2Prop, otherPort);
    if (port == HWI_UNDEFINED || unit == HWI_UNDEFINED) {
      SetPropertyInt32(c.portProp, 0);
      SetPropertyInt32(c.unitProp, 0);
      SetPropertyInt32(c.port2Prop, 0);
    }
  }
  SetPropertyText(L"Label", GetXMLAttributeText(context, node, L"Label", L"", 0));
  setU(L"Options", readInt(L"Options", HWI_UNDEFINED));
}

}  // namespace Hwinfo_ns
