/*
 * Registers the fixed fields of a part combination and fills them from one XML element. ImportXML
 * writes through an attribute reader bound to this object, then reads the fields back to check
 * each of the two connections. The key, encoder and display offsets are registered here, but
 * ImportXML does not set them.
 */
#include "HWDB/XMLParser/Parts/HWPartCombi.h"

#include <iterator>

#include "HWDB/XMLParser/Parts/HWAttributeReader.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

THWPartCombi::THWPartCombi(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  Bo_ns::ttyp* number = &Bo_ns::ttypUInt32;
  static const THWPropertyRow rows[] = {
      {L"TypeID", number},        {L"PortID", number},    {L"Unit2ID", number},
      {L"Port2ID", number},       {L"KeyOffset", number}, {L"EncoderOffset", number},
      {L"DisplayOffset", number}, {L"ModeID", number},    {L"PortIDB", number},
      {L"Unit2IDB", number},      {L"Port2IDB", number},  {L"Label", &Bo_ns::ttypString127},
      {L"Options", number}};
  // Static, so the table is built with the first combination and used again for the later ones.
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWPartCombi::GetClassName() {
  return Platform::FormatW(L"SubPart %d (ID=%d)", GetPropertyInt32(L"TypeID"),
                           static_cast<std::int32_t>(GetID()));
}

void THWPartCombi::ImportXML(IHWInfo* context, xmlNode* node) {
  const THWAttributeReader read(context, node, *this);
  read.Number(L"TypeID", L"type", 0, L"PartType");
  read.Number(L"ModeID", L"mode", 0);
  // Connection A, then B: a connection without its port or its other unit is no connection.
  const struct {
    const wchar_t *port, *other, *otherPort, *portProp, *unitProp, *port2Prop;
  } connections[] = {
      {L"PortID", L"OtherID", L"OtherPortID", L"PortID", L"Unit2ID", L"Port2ID"},
      {L"PortIDB", L"OtherIDB", L"OtherPortIDB", L"PortIDB", L"Unit2IDB", L"Port2IDB"}};
  for (const auto& c : connections) {
    read.Number(c.portProp, c.port, 0);
    read.Number(c.unitProp, c.other, HWI_UNDEFINED);
    read.Number(c.port2Prop, c.otherPort, HWI_UNDEFINED);
    const auto undefined = static_cast<std::uint32_t>(HWI_UNDEFINED);
    // Without an OtherID the unit is HWI_UNDEFINED, and the three fields of that connection go
    // back to 0. If just OtherPortID is missing, the connection stays and Port2ID keeps
    // HWI_UNDEFINED.
    if (GetPropertyUInt32(c.portProp) == undefined || GetPropertyUInt32(c.unitProp) == undefined)
      for (const wchar_t* property : {c.portProp, c.unitProp, c.port2Prop})
        SetPropertyInt32(property, 0);
  }
  read.TextTo(L"Label", L"Label");
  read.Number(L"Options", L"Options", HWI_UNDEFINED);
}

}  // namespace Hwinfo_ns
