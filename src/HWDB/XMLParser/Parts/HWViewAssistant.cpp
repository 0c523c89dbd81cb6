#include "HWDB/XMLParser/Parts/HWViewAssistant.h"

#include "HWDB/XMLParser/Parts/DrawingClassIDs.h"
#include "HWDB/XMLParser/Parts/HWAssistedKey.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/HWInfoRootIntf.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

THWViewAssistant::THWViewAssistant(Bo_ns::IBlockObject* parent)
    : THWMemberInfo(parent),
      templates_(&ClassID_THWViewTemplate, this, 2, L"ViewTemplate"),
      keys_(&ClassID_THWAssistedKey, this, 3, L"Keys"),
      lists_(std::make_unique<THWRelations>(this, 4, L"Lists")) {
  static const THWPropertyRow rows[] = {{L"Name", &Bo_ns::ttypString127},
                                        {L"Replaces", &Bo_ns::ttypUInt32}};
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

THWViewAssistant::~THWViewAssistant() {
  lists_->ClearWithoutNotify();
  keys_.ClearWithoutNotify();
  templates_.ClearWithoutNotify();
}

std::wstring THWViewAssistant::GetClassName() {
  return Platform::FormatW(L"%s (%u)", GetPropertyText(L"Name", nullptr, L"").c_str(), GetID());
}

std::vector<THWChildListRow> THWViewAssistant::GetChildLists() {
  return {{L"&ViewTemplates", &templates_, 2}, {L"&Keys", &keys_, 3}, {L"&Lists", lists_.get(), 4}};
}

IHWAssistedKey* THWViewAssistant::FindKey(std::uint32_t linkID) {
  const std::uint32_t n = keys_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    IHWInfo* key = keys_.GetInfoAt(i);
    if (key && key->GetPropertyManager()->GetPropertyUInt32(L"linkid") == linkID)
      return dynamic_cast<IHWAssistedKey*>(key);
  }
  return nullptr;
}

std::int32_t THWViewAssistant::ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list) {
  return lists_->ListTerms(keyword, &list);
}

void THWViewAssistant::AddList(xmlNode* element) { lists_->ImportRelation(element); }

IHWInfo* IHWViewAssistant::Add(IHWInfo* current, xmlNode* element) {
  IHWInfoRoot* root = current ? current->GetDSRoot() : nullptr;
  auto* list = root ? dynamic_cast<THWDBObjectVector*>(root->GetViewAssistants()) : nullptr;
  if (!list) return nullptr;
  IHWInfoDB* db = GetHWInfoDB();
  const std::int32_t id = GetXMLAttributeInt(current, element, L"id", HWI_UNDEFINED, L"");
  const auto replaces =
      static_cast<std::uint32_t>(GetXMLAttributeInt(current, element, L"replaces", 0, L""));
  const std::wstring name = GetXMLAttributeText(current, element, L"name", L"", 0);
  if (id == HWI_UNDEFINED) {
    if (db)
      db->AddMessage(Platform::FormatW(L"ViewAssistant Name(%s): ID attribute(UINT) is mandatory!",
                                       name.c_str()),
                     element);
    return nullptr;
  }
  if (IHWInfo* existing = list->GetInfoByID(static_cast<std::uint32_t>(id))) {
    if (db)
      db->AddMessage(Platform::FormatW(L"ViewAssistant of ID(%u) does already exist!",
                                       static_cast<unsigned>(id)),
                     element);
    return existing;
  }
  auto* assistant = dynamic_cast<THWViewAssistant*>(list->InsertNewInfo(-1));
  if (!assistant) return nullptr;
  assistant->SetID(static_cast<std::uint32_t>(id), 0);
  assistant->SetPropertyText(L"Name", Platform::ToUpper(name));
  assistant->SetPropertyUInt32(L"Replaces", replaces);
  return assistant;
}

}  // namespace Hwinfo_ns
