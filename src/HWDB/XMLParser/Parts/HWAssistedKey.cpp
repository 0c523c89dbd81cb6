/*
 * Builds the key entries of a view assistant from XML. The constructor registers the fields that
 * an entry carries, and Add fills them by name after it has looked up the element's ID in the
 * assistant's key list. The first element of an ID decides the entry; a later one changes nothing
 * and only leaves a message.
 */
#include "HWDB/XMLParser/Parts/HWAssistedKey.h"

#include "HWDB/XMLParser/Parts/HWViewAssistant.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "QRBData/PropertyDescription.h"

namespace Hwinfo_ns {

THWAssistedKey::THWAssistedKey(Bo_ns::IBlockObject* parent) : THWMemberInfo(parent) {
  static const THWPropertyRow rows[] = {{L"linkid", &Bo_ns::ttypUInt32},
                                        {L"keydata", &Bo_ns::ttypString4096},
                                        {L"ConfigLocked", &Bo_ns::ttypUInt32}};
  // Function-local statics: the field table is made once and shared by all keys.
  static const THWPlainFields fields(rows, std::size(rows));
  AddFixedFields(fields);
}

std::wstring THWAssistedKey::GetClassName() { return Platform::FormatW(L"Key %u", GetID()); }

IHWInfo* IHWAssistedKey::Add(IHWInfo* current, xmlNode* element) {
  auto* assistant = dynamic_cast<THWViewAssistant*>(current);
  // An element whose current object is not a view assistant adds nothing.
  if (!assistant) return nullptr;
  const auto id =
      static_cast<std::uint32_t>(GetXMLAttributeInt(current, element, L"ID", HWI_UNDEFINED, L""));
  // A missing link stays HWI_UNDEFINED and so differs from a link to 0; a missing lock counts as
  // 0.
  const std::int32_t linkID = GetXMLAttributeInt(current, element, L"linkid", HWI_UNDEFINED, L"");
  const std::int32_t locked = GetXMLAttributeInt(current, element, L"configlocked", 0, L"");
  const std::wstring config = GetXMLAttributeText(current, element, L"config", L"", 0);
  THWDBObjectVector& keys = assistant->GetKeyList();
  if (IHWInfo* existing = keys.GetInfoByID(id)) {
    if (IHWInfoDB* db = GetHWInfoDB())
      db->AddMessage(
          Platform::FormatW(L"ViewTemplate of ID(%u) does already exist in Assistant (%s)!", id,
                            assistant->GetPropertyText(L"Name", nullptr, L"").c_str()),
          element);
    // The caller gets the earlier key back, so nested elements can still be attached to it.
    return existing;
  }
  auto* added = dynamic_cast<THWAssistedKey*>(keys.InsertNewInfo(-1));
  if (!added) return nullptr;
  added->SetID(id, 0);
  added->SetPropertyUInt32(L"linkid", static_cast<std::uint32_t>(linkID));
  added->SetPropertyText(L"keydata", config);
  added->SetPropertyUInt32(L"ConfigLocked", static_cast<std::uint32_t>(locked));
  return added;
}

}  // namespace Hwinfo_ns
