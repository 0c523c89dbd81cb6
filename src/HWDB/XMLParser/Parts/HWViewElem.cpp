/*
 * Turns a VIEWELEMENT of the XML source into an element of the current view template. The static
 * Add checks the template's capacity and the element's type before it inserts anything, so a
 * refused element leaves the list as it was. It then sets the ID and fills the four properties
 * that the constructor has declared. Messages go to the database if there is one, while the return
 * value tells the import which object to go on with.
 */
#include "HWDB/XMLParser/Parts/HWViewElem.h"

#include "HWDB/XMLParser/Parts/HWViewTemplate.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

namespace {
constexpr std::uint32_t kMaxElements = 400;
}

THWViewElem::THWViewElem(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  // Both tables are static: they are built on the first construction, and every element's
  // AddFixedFields call refers to the same ones. The names must match those that Add and
  // THWViewTemplate::FindElem use.
  static const THWPropertyRow rows[] = {{L"elemtype", &Bo_ns::ttypUInt32},
                                        {L"linkid", &Bo_ns::ttypUInt32},
                                        {L"options", &Bo_ns::ttypUInt32},
                                        {L"configstr", &Bo_ns::ttypString4096}};
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWViewElem::GetClassName() { return Platform::FormatW(L"Element %u", GetID()); }

IHWInfo* IHWViewElem::Add(IHWInfo* current, xmlNode* element) {
  auto* viewTemplate = dynamic_cast<THWViewTemplate*>(current);
  if (!viewTemplate) return nullptr;
  IHWInfoDB* db = GetHWInfoDB();
  auto report = [&](const std::wstring& text) {
    if (db) db->AddMessage(text, element);
  };
  THWDBObjectVector& elements = viewTemplate->GetElementList();
  const std::uint32_t n = elements.Size();
  // With 399 elements the next one gets ID 400 and is accepted; with 400 it is refused before any
  // attribute is read.
  if (n >= kMaxElements) {
    report(Platform::FormatW(L"ViewTemplate of ID(%u) has max number of elements (%u) reached!",
                             viewTemplate->GetID(), kMaxElements));
    return nullptr;
  }
  const std::uint32_t id = n + 1;
  const std::int32_t type = GetXMLAttributeInt(current, element, L"type", HWI_UNDEFINED, L"");
  if (type == HWI_UNDEFINED) {
    report(Platform::FormatW(L"ViewTemplate invalid element type for ID%u!", id));
    return nullptr;
  }
  // The link ID is optional. Without it HWI_UNDEFINED (2147483642) is stored, and FindElem finds
  // such an element only under that number.
  const std::int32_t linkID = GetXMLAttributeInt(current, element, L"linkid", HWI_UNDEFINED, L"");
  const std::wstring config = GetXMLAttributeText(current, element, L"config", L"", 0);
  const std::int32_t autoAdd = GetXMLAttributeInt(current, element, L"autoadd", 0, L"");
  // The ID comes from the count, so it can be taken if the IDs have a gap: with IDs 1 and 3 the
  // count is 2 and the new ID is 3. The existing element is then returned and keeps its
  // properties.
  if (IHWInfo* existing = elements.GetInfoByID(id)) {
    report(Platform::FormatW(L"ViewTemplate of ID(%u) does already exist in Assistant (%s)!", id,
                             L""));
    return existing;
  }
  auto* added = dynamic_cast<THWViewElem*>(elements.InsertNewInfo(-1));
  if (!added) return nullptr;
  added->SetID(id, 0);
  added->SetPropertyUInt32(L"elemtype", static_cast<std::uint32_t>(type));
  added->SetPropertyUInt32(L"linkid", static_cast<std::uint32_t>(linkID));
  added->SetPropertyUInt32(L"options", static_cast<std::uint32_t>(autoAdd));
  added->SetPropertyText(L"configstr", config);
  return added;
}

}  // namespace Hwinfo_ns
