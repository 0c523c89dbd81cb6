#include "HWDB/XMLParser/Parts/HWPatch.h"

#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"

namespace Hwinfo_ns {

namespace {

const THWPropertyRow kPatchRows[] = {
    {L"Type", &Bo_ns::ttypUInt32},     {L"OldValue", &Bo_ns::ttypUInt32},
    {L"NewValue", &Bo_ns::ttypUInt32}, {L"FromRev", &Bo_ns::ttypUInt32},
    {L"ToRev", &Bo_ns::ttypUInt32},    {L"PatchTime", &Bo_ns::ttypUInt32},
    {L"BufferID", &Bo_ns::ttypUInt32},
};

// Property, attribute and the value an absent attribute gives.
struct PatchAttribute {
  const wchar_t* property;
  const wchar_t* attribute;
  std::int32_t absent;
};
const PatchAttribute kPatchAttributes[] = {
    {L"Type", L"type", HWI_UNDEFINED},         {L"OldValue", L"OldValue", HWI_UNDEFINED},
    {L"NewValue", L"NewValue", HWI_UNDEFINED}, {L"FromRev", L"FromRev", HWI_UNDEFINED},
    {L"ToRev", L"ToRev", HWI_UNDEFINED},       {L"PatchTime", L"Time", 0},
    {L"BufferID", L"BufferID", HWI_UNDEFINED},
};

}  // namespace

THWPatch::THWPatch(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPlainFields fields(kPatchRows, std::size(kPatchRows));
  AddFixedFields(fields);
}

std::wstring THWPatch::GetClassName() {
  return Platform::FormatW(L"Patch from %08X - %08X", GetPropertyUInt32(L"FromRev"),
                           GetPropertyUInt32(L"ToRev"));
}

void THWPatch::LoadFromXML(xmlNode* element) {
  for (const PatchAttribute& a : kPatchAttributes)
    SetPropertyUInt32(a.property, static_cast<std::uint32_t>(GetXMLAttributeInt(
                                      this, element, a.attribute, a.absent, L"")));
}

}  // namespace Hwinfo_ns
