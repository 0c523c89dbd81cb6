// The database's strings, languages, name IDs and define look-ups.
#include <libxml/tree.h>

#include "HWDB/XMLParser/Store/HWDefines.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/HWRelations.h"
#include "HWDB/XMLParser/Store/HWStringList.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "HWDB/XMLParser/Store/XMLImport.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

// Looks the name up under the shared lock, so that known names can be read by many threads at
// once, and takes the exclusive lock only to enter a new one. An ID entered earlier, also through
// SetStringHash, wins over the CRC; the CRC is only the ID of a name nobody has numbered yet.
std::uint32_t THWInfoDBImpl::GetStringHash(const std::wstring& name) {
  const std::wstring key = HWNameKey(name);
  {
    std::shared_lock<std::shared_mutex> reading(hashLock_);
    auto it = nameToID_.find(key);
    if (it != nameToID_.end()) return it->second;
  }
  // Computed between the two locks, since it needs only the local key and so holds up no other
  // thread.
  const std::uint32_t id = HWTextCRC(key);
  std::unique_lock<std::shared_mutex> writing(hashLock_);
  // Another thread may have entered the name since: its entry stands.
  const auto [it, added] = nameToID_.try_emplace(key, id);
  // The reverse entry is written only when this call entered the name, so that a thread that lost
  // the race leaves both maps as they are.
  if (added) idToName_[id] = key;
  return it->second;
}

// An unknown ID gives a placeholder, not an empty text: 0x1A2B comes back as "Unknown String Hash:
// 00001A2B". A non-empty result is therefore no proof that the ID is known.
std::wstring THWInfoDBImpl::GetHashString(std::uint32_t id) {
  {
    std::shared_lock<std::shared_mutex> reading(hashLock_);
    auto it = idToName_.find(id);
    if (it != idToName_.end()) return it->second;
  }
  return Platform::FormatW(L"Unknown String Hash: %08X", id);
}

// Replaces what either map holds for this name or ID, unlike GetStringHash, which leaves an
// existing entry alone. Both maps change under one exclusive lock, so no reader sees only half of
// the pair.
void THWInfoDBImpl::SetStringHash(std::uint32_t id, const std::wstring& name) {
  const std::wstring key = HWNameKey(name);
  std::unique_lock<std::shared_mutex> writing(hashLock_);
  nameToID_[key] = id;
  idToName_[id] = key;
}

// Both sides are upper-cased, so "de" finds a list named "DE". The first match in list order is
// returned, null without one.
THWStringList* THWInfoDBImpl::FindStringList(const std::wstring& language) {
  const std::wstring wanted = Platform::ToUpper(language);
  const std::uint32_t n = stringLists_.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* list = dynamic_cast<THWStringList*>(stringLists_.GetInfoAt(i));
    if (list && Platform::ToUpper(list->LangString.GetText()) == wanted) return list;
  }
  return nullptr;
}

// An unknown language falls back to the first list and gives false, so texts stay available
// although the wish was not met. With no lists at all the current list becomes null and the result
// stays true.
bool THWInfoDBImpl::SwitchLanguage(const std::wstring& language) {
  THWStringList* list = FindStringList(language);
  bool result = true;
  if (!list && stringLists_.Size() != 0) {
    list = dynamic_cast<THWStringList*>(stringLists_.GetInfoAt(0));
    result = false;
  }
  currentList_.store(list);
  const std::wstring current = list ? list->LangString.GetText() : L"(NULL - no table)";
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x2004, L"HWDB Switching Language to '%s', Result: '%s' Success(%d)",
      language.empty() ? L"(Default)" : language.c_str(), current.c_str(), result ? 1 : 0);
  return result;
}

// Picks a list on first use. As long as there are no lists the pointer stays null and each call
// tries again, so a list added later is found without an explicit switch.
THWStringList* THWInfoDBImpl::CurrentList() {
  if (!currentList_.load()) SwitchLanguage(L"");
  return currentList_.load();
}

// Without a list the key itself comes back; TranslateText builds on this and takes a result equal
// to the key as "no translation".
std::wstring THWInfoDBImpl::GetText(const std::wstring& key) {
  THWStringList* list = CurrentList();
  return list ? list->GetText(key) : key;
}

bool THWInfoDBImpl::HasText(std::uint32_t id) {
  THWStringList* list = CurrentList();
  return list && list->HasString(id);
}

// Without a list the text falls back to the name entered for the ID, or to the placeholder of
// GetHashString.
std::wstring THWInfoDBImpl::GetTextByID(std::uint32_t id) {
  if (THWStringList* list = CurrentList()) return list->GetTextByID(id);
  const std::wstring name = GetHashString(id);
  return name;
}

// A language that already has a list gets that list back, so several elements with the same NAME
// share one. Null comes back only when no new list could be inserted.
THWStringList* THWInfoDBImpl::AddStringList(void* node) {
  Qrbinfo_ns::TQRBFI trace(L"THWInfoDBImpl::AddStringList");
  auto* element = static_cast<xmlNode*>(node);
  const std::wstring name = GetXMLAttributeText(this, element, L"NAME", L"", 0);
  THWStringList* list = FindStringList(name);
  if (!list) {
    list = dynamic_cast<THWStringList*>(stringLists_.InsertNewInfo(-1));
    if (!list) return nullptr;
    list->SetID(stringLists_.GetHighestUniqueID(1, 255), 0);
    list->LangString.SetText(name);
  }
  return list;
}

// Tries the whole text first, then the text with the first occurrence of the pattern turned into
// "*". For "Port 12" and the pattern "12" the second key is "Port *". The result of that look-up
// is returned as the list gives it; the pattern is not put back here. If neither key has a text of
// its own, the input returns unchanged.
std::wstring THWInfoDBImpl::TranslateText(const std::wstring& text, const std::wstring& pattern) {
  const std::wstring first = GetText(text);
  if (first != text) return first;
  if (!pattern.empty()) {
    const std::size_t at = text.find(pattern);
    if (at != std::wstring::npos) {
      std::wstring key = text;
      key.replace(at, pattern.size(), L"*");
      const std::wstring second = GetText(key);
      if (second != key) return second;
    }
  }
  return text;
}

// Without an active data set the result is a default TConstValue, so callers check State before
// they rely on Value.
TConstValue THWInfoDBImpl::GetDefineByName(const std::wstring& name) {
  IHWInfoRoot* root = GetDSRoot();
  return root ? root->GetHWInfo()->GetDefineByName(name) : TConstValue();
}

bool THWInfoDBImpl::FindDefine(const std::wstring& name) {
  IHWInfoRoot* root = GetDSRoot();
  return root && root->FindDefine(name);
}

std::wstring THWInfoDBImpl::GetDefineName(const std::wstring& nameSpace, std::uint32_t value) {
  IHWInfoRoot* root = GetDSRoot();
  IHWDefines* defines = root ? root->GetDefines() : nullptr;
  return defines ? defines->GetValueName(nameSpace, value) : L"ID_UNDEFINED";
}

// Builds the define's name from both parts: "A" and "B" give "A.B_ID". 0 stands for an unresolved
// define, so a define whose value is 0 cannot be told from a missing one.
std::uint32_t THWInfoDBImpl::GetDefineID(const std::wstring& a, const std::wstring& b) {
  const TConstValue value = GetDefineByName(a + L"." + b + L"_ID");
  return value.State == CONST_STATE_RESOLVED ? static_cast<std::uint32_t>(value.Value) : 0;
}

std::uint32_t THWInfoDBImpl::GetDefinePort(const std::wstring& a, const std::wstring& b) {
  const TConstValue value = GetDefineByName(a + L"." + b + L"_Port");
  return value.State == CONST_STATE_RESOLVED ? static_cast<std::uint32_t>(value.Value) : 0;
}

std::uint32_t THWInfoDBImpl::GetDefineMaxNumber(const std::wstring& a, const std::wstring& b) {
  return static_cast<std::uint32_t>(GetDefineByName(a + L"." + b + L"_MAXNUMBER").Value);
}

std::int32_t THWInfoDBImpl::DumpDefines() {
  IHWInfoRoot* root = GetDSRoot();
  IHWDefines* defines = root ? root->GetDefines() : nullptr;
  if (!defines) return 0;
  defines->DumpNamespaces();
  return 1;
}

// Starts from an empty list, so the count returned covers this namespace alone. Only the wanted
// name is upper-cased; the stored prefix is compared as it stands.
std::int32_t THWInfoDBImpl::ListDefinesOfNamespace(const std::wstring& nameSpace,
                                                   Bo_ns::TObjectsList& list) {
  list.Clear();
  auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
  if (!root) return 0;
  const std::wstring wanted = Platform::ToUpper(nameSpace);
  THWDefines& defines = root->GetConsts();
  const std::uint32_t n = defines.Size();
  for (std::uint32_t i = 0; i < n; ++i) {
    auto* define = dynamic_cast<THWDefine*>(defines.GetInfoAt(i));
    if (!define) continue;
    const std::wstring name = define->ValName.GetText();
    // The namespace is the part before the first dot: "RESOURCE.ARTIKELNUMMER" belongs to
    // "RESOURCE". A name without a dot has the empty namespace.
    const std::size_t dot = name.find(L'.');
    const std::wstring ns = dot == std::wstring::npos ? std::wstring() : name.substr(0, dot);
    if (ns == wanted)
      list.Add(Bo_ns::TListObject(static_cast<IHWInfo*>(define), define->Value, name.c_str(), 0));
  }
  return Count(list);
}

// ---- relations of the data sets

std::int32_t THWInfoDBImpl::ListKeyTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list,
                                         IHWInfoRoot* dataSet) {
  // A null data set means the active one. The list is not cleared here, and the count returned is
  // that of the whole list, so a caller that reuses a list clears it first.
  auto* root = dynamic_cast<THWInfoRoot*>(dataSet ? dataSet : GetDSRoot());
  if (!root) return Count(list);
  root->GetRelations().ListTerms(keyword, &list);
  // The level is checked before the call because joining all entries into one text would otherwise
  // be done on every query.
  if (Qrbinfo_ns::InfoFormatter().GetMessageLevel() >= 6)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"KeyTerms:<%s> = [%d Elems]<%s>",
                                             keyword.c_str(), Count(list), list.GetAsText(L", "));
  return Count(list);
}

std::wstring THWInfoDBImpl::GetKeyTerm(const std::wstring& keyword) {
  auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
  return root ? root->GetRelations().GetFirstTerm(keyword) : std::wstring();
}

bool THWInfoDBImpl::HasKeyTerm(const std::wstring& keyword, const std::wstring& term) {
  auto* root = dynamic_cast<THWInfoRoot*>(GetDSRoot());
  return root && root->GetRelations().HasTerm(keyword, term);
}

// Goes two steps: the keyword's first term is taken as the name of a define, and that define's
// value is the result. 0 when it does not resolve.
std::uint32_t THWInfoDBImpl::GetKeyTermValue(const std::wstring& keyword) {
  const TConstValue value = GetDefineByName(GetKeyTerm(keyword));
  return value.State == CONST_STATE_RESOLVED ? static_cast<std::uint32_t>(value.Value) : 0;
}

}  // namespace Hwinfo_ns
