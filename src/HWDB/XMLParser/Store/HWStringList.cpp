/*
 * Keeps the display texts of one language and finds them by name ID. SetString and GetText hash
 * the key with HWNameID, so both reach the same entry whatever the key's case or leading '$'.
 * Lookup by ID falls back to the database's name for the hash when the list has no entry.
 */
#include "HWDB/XMLParser/Store/HWStringList.h"

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilter.h"

namespace Hwinfo_ns {

THWStringInfo::THWStringInfo(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0), Text(this) {}

void THWStringInfo::DoIOObject(Bo_ns::TBlockFilter* filter) {
  filter->DoIOValue(L"String", &Text, nullptr);
}

THWStringList::THWStringList(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0), Strings(&ClassID_THWStringInfo, this, 2, L"HWString"), LangString(this) {}

// Empties the list while this object's members, LangString included, still exist.
THWStringList::~THWStringList() { Strings.ClearWithoutNotify(); }

void THWStringList::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOValue(L"LangString", &LangString, nullptr);
  EndIO(f);
  if (filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN) return;
  Bo_ns::IBlockObject* strings = &Strings;
  filter->DoIONamedBO(L"&Strings", &strings, 2);
}

std::wstring THWStringList::GetText(const std::wstring& key) {
  if (auto* string = dynamic_cast<THWStringInfo*>(Strings.GetByID(HWNameID(key))))
    return string->Text.GetText();
  return key;
}

bool THWStringList::HasString(std::uint32_t id) { return Strings.GetByID(id) != nullptr; }

// When the list lacks the ID, the database is asked for the name behind it. A real name goes
// through GetText, which returns the name itself if it has no text either.
std::wstring THWStringList::GetTextByID(std::uint32_t id) {
  if (auto* string = dynamic_cast<THWStringInfo*>(Strings.GetByID(id)))
    return string->Text.GetText();
  IHWInfoDB* db = GetHWDB();
  if (!db) return Platform::FormatW(L"Unknown String Hash: %08X", id);
  const std::wstring name = db->GetHashString(id);
  // Searching backwards from position 0 makes this a prefix test. The placeholder is returned as
  // it is, not looked up as a key.
  if (name.rfind(L"Unknown String Hash: ", 0) == 0) return name;
  return GetText(name);
}

void THWStringList::SetString(const std::wstring& key, const std::wstring& text) {
  const std::uint32_t id = HWNameID(key);
  auto* string = dynamic_cast<THWStringInfo*>(Strings.GetByID(id));
  if (!string) {
    string = dynamic_cast<THWStringInfo*>(Strings.InsertNewInfo(-1));
    if (!string) return;
    string->SetID(id, 0);
  }
  string->Text.SetText(text);
}

}  // namespace Hwinfo_ns
