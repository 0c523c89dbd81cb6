/*
 * Imports VIEWTEMPLATE elements into the current view assistant and looks up elements inside a
 * template. The static Add finds the assistant from the current object, checks capacity and view
 * type, and only then inserts a template and fills its properties. The returned template becomes
 * the current object for nested view elements, which IHWViewElem::Add places in the list that
 * FindElem searches.
 */
#include "HWDB/XMLParser/Parts/HWViewTemplate.h"

#include "HWDB/XMLParser/Parts/DrawingClassIDs.h"
#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Parts/HWViewElem.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

namespace {
constexpr std::uint32_t kMaxTemplates = 100;
}

THWViewTemplate::THWViewTemplate(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent), elements_(&ClassID_THWViewElem, this, 2, L"Elements") {
  // The rows are static and shared by all templates; Add sets these properties by the same names.
  static const THWPropertyRow rows[] = {{L"viewname", &Bo_ns::ttypString127},
                                        {L"viewtype", &Bo_ns::ttypUInt32},
                                        {L"designtype", &Bo_ns::ttypUInt32},
                                        {L"color", &Bo_ns::ttypUInt32},
                                        {L"centerview", &Bo_ns::ttypUInt32}};
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

// The elements are cleared while the template they have as parent still exists, and without change
// notifications.
THWViewTemplate::~THWViewTemplate() { elements_.ClearWithoutNotify(); }

std::wstring THWViewTemplate::GetClassName() {
  const std::wstring name = GetPropertyText(L"viewname", nullptr, L"");
  return name.empty() ? Platform::FormatW(L"Template %u", GetID()) : name;
}

std::vector<THWChildListRow> THWViewTemplate::GetChildLists() {
  return {{L"&Elements", &elements_, 2}};
}

// Linear search in list order, so with duplicates the earliest element wins. Type and link ID must
// both match: type 2 with link 7 is not found by a search for type 2 with link 8.
IHWViewElem* THWViewTemplate::FindElem(std::uint32_t elemType, std::uint32_t linkID) {
  const std::uint32_t n = elements_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    IHWInfo* elem = elements_.GetInfoAt(i);
    // Empty slots are skipped because the property manager is read from the object.
    if (!elem) continue;
    Bo_ns::TQRBPropertyManager* pm = elem->GetPropertyManager();
    if (pm->GetPropertyUInt32(L"linkid") == linkID &&
        pm->GetPropertyUInt32(L"elemtype") == elemType)
      return dynamic_cast<IHWViewElem*>(elem);
  }
  return nullptr;
}

IHWInfo* IHWViewTemplate::Add(IHWInfo* current, xmlNode* element) {
  auto* assistant = dynamic_cast<THWViewAssistant*>(current);
  if (!assistant) return nullptr;
  IHWInfoDB* db = GetHWInfoDB();
  auto report = [&](const std::wstring& text) {
    if (db) db->AddMessage(text, element);
  };
  // The name is only needed for the messages below; the template itself does not store it.
  const std::wstring assistantName = assistant->GetPropertyText(L"Name", nullptr, L"");
  THWDBObjectVector& templates = assistant->GetTemplateList();
  const std::uint32_t n = templates.Size();
  // The limit is tested before the ID is formed, so IDs stay within 1 to 100: 99 templates give ID
  // 100, and 100 templates end here.
  if (n >= kMaxTemplates) {
    report(Platform::FormatW(L"Max number of view templates reached in Assistant(%s)!",
                             assistantName.c_str()));
    return nullptr;
  }
  const std::uint32_t id = n + 1;
  const std::wstring viewName = GetXMLAttributeText(current, element, L"viewname", L"", 0);
  const std::int32_t viewType =
      GetXMLAttributeInt(current, element, L"viewtype", HWI_UNDEFINED, L"");
  const std::int32_t color = GetXMLAttributeInt(current, element, L"color", 0, L"");
  // The attribute is asked for as CenterView but stored as the property centerview; the two names
  // are independent. Like the color, it is 0 when absent.
  const std::int32_t centerView = GetXMLAttributeInt(current, element, L"CenterView", 0, L"");
  // The view type is the one mandatory attribute. This return comes before the insertion, so no
  // half-filled template stays in the list.
  if (viewType == HWI_UNDEFINED) {
    report(Platform::FormatW(L"Invalid TFT View Assistant view type in Assistant(%s)!",
                             assistantName.c_str()));
    return nullptr;
  }
  // The design type may be missing; HWI_UNDEFINED is then stored as it is, without a message.
  const std::int32_t designType =
      GetXMLAttributeInt(current, element, L"designtype", HWI_UNDEFINED, L"");
  // The count does not prove that the ID is free: templates with IDs 1 and 3 give a count of 2 and
  // again ID 3. In that case the template already there is returned, and the attributes just read
  // are dropped.
  if (IHWInfo* existing = templates.GetInfoByID(id)) {
    report(Platform::FormatW(L"ViewTemplate of ID(%u) does already exist in Assistant (%s)!", id,
                             assistantName.c_str()));
    return existing;
  }
  auto* added = dynamic_cast<THWViewTemplate*>(templates.InsertNewInfo(-1));
  if (!added) return nullptr;
  added->SetID(id, 0);
  added->SetPropertyText(L"viewname", viewName);
  added->SetPropertyUInt32(L"viewtype", static_cast<std::uint32_t>(viewType));
  added->SetPropertyUInt32(L"designtype", static_cast<std::uint32_t>(designType));
  added->SetPropertyUInt32(L"color", static_cast<std::uint32_t>(color));
  added->SetPropertyUInt32(L"centerview", static_cast<std::uint32_t>(centerView));
  return added;
}

}  // namespace Hwinfo_ns
