#include "HWDB/XMLParser/Store/HWDefines.h"

#include <cstdio>

#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBUtil/InfoFormatter.h"

namespace Hwinfo_ns {

const wchar_t* const HWDB_DEFAULT_NAMESPACE = L"RESOURCE";

namespace {

// Sets over the numbers 0 to 99.
bool InSet(std::uint32_t value, std::initializer_list<std::uint32_t> members) {
  if (value > 99) return false;
  for (std::uint32_t m : members)
    if (m == value) return true;
  return false;
}

std::wstring NamespaceOf(const std::wstring& fullName) {
  const std::size_t dot = fullName.find(L'.');
  return dot == std::wstring::npos ? std::wstring() : fullName.substr(0, dot);
}

}  // namespace

bool IsIOTypeDigital(std::uint32_t t) {
  return InSet(t, {1, 2, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 26, 36, 37});
}
bool IsIOTypeAnalog(std::uint32_t t) { return InSet(t, {3, 4, 5, 6, 7, 24, 25, 27, 28, 38}); }
bool IsIOTypeAnalogMaxIn(std::uint32_t t) { return InSet(t, {17}); }

// ---- THWDefine

THWDefine::THWDefine(Bo_ns::IBlockObject* parent) : THWInfo(parent, 0), ValName(this) {}

std::wstring THWDefine::GetClassName() {
  return Platform::FormatW(L"%s: %d", ValName.GetText().c_str(), static_cast<int>(Value));
}

void THWDefine::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOValue(L"ValName", &ValName);
  f->DoIOInt32(L"Value", &Value);
  EndIO(f);
}

bool THWDefine::IsInNamespace(const std::wstring& nameSpace) {
  const std::wstring name = ValName.GetText();
  const std::size_t dot = name.find(L'.');
  if (dot == std::wstring::npos) return nameSpace.empty();
  return name.substr(0, dot) == Platform::ToUpper(nameSpace);
}

// ---- THWDefines

THWDefines::THWDefines(Bo_ns::IBlockObject* parent, std::uint32_t index, const wchar_t* elemName)
    : THWDBObjectVector(&ClassID_THWDefine, parent, index, elemName) {}

THWDefine* THWDefines::FindByID(std::uint32_t id) { return dynamic_cast<THWDefine*>(GetByID(id)); }

THWDefine* THWDefines::FindByName(const std::wstring& name) { return FindByID(HWNameID(name)); }

bool THWDefines::Exists(const std::wstring& name) {
  if (!name.empty() && name[0] == L'*') return true;
  return FindByName(name) != nullptr;
}

bool THWDefines::IsDefined(const std::wstring& name) {
  if (!name.empty() && name[0] == L'*') return true;
  THWDefine* define = FindByName(name);
  return define && define->Value != 0x7FFFFFFF;
}

std::int32_t THWDefines::GetValue(const std::wstring& name) {
  if (THWDefine* define = FindByName(name)) return define->Value;
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x1000, L"CONST \"%s\" not defined!\n", name.c_str());
  return 0;
}

void THWDefines::BuildNamespaces() {
  IHWInfoDB* db = nullptr;
  bool first = true;
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWDefines::BuildNamespaces"));
  namespaces_.clear();
  for (Bo_ns::IBlockObject* element : Elements) {
    auto* define = dynamic_cast<THWDefine*>(element);
    if (!define) continue;
    if (first) {
      db = define->GetHWDB();
      first = false;
    }
    const std::wstring name = define->ValName.GetText();
    std::wstring ns = NamespaceOf(name);
    if (ns.empty()) ns = HWDB_DEFAULT_NAMESPACE;
    namespaces_[ns][static_cast<std::uint32_t>(define->Value)] = name;
    if (db) db->SetStringHash(define->GetID(), name);
  }
}

bool THWDefines::IsValueInNamespace(const std::wstring& nameSpace, std::uint32_t value) {
  const TNamespace& entry = namespaces_[Platform::ToUpper(nameSpace)];
  return entry.count(value) != 0;
}

std::wstring THWDefines::GetValueName(const std::wstring& nameSpace, std::uint32_t value) {
  std::wstring ns = Platform::ToUpper(nameSpace);
  if (ns.empty()) ns = HWDB_DEFAULT_NAMESPACE;
  auto it = namespaces_.find(ns);
  if (it == namespaces_.end()) return L"ID_UNDEFINED";
  auto v = it->second.find(value);
  return v == it->second.end() ? std::wstring(L"ID_UNDEFINED") : v->second;
}

void THWDefines::DumpNamespaces() {
  std::wstring text = L"\nKnown constants, related to namespaces:\n";
  for (const auto& [ns, values] : namespaces_) {
    text += Platform::FormatW(L"\"%s\" : (%d) = ", ns.c_str(), static_cast<int>(values.size()));
    for (const auto& [value, name] : values)
      text += Platform::FormatW(L"%s = %d, ", name.c_str(), static_cast<int>(value));
    text += L"\n";
  }
  std::fputs(Platform::ToUtf8(text).c_str(), stdout);
}

}  // namespace Hwinfo_ns
