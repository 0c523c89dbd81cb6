#pragma once
// The display texts of the hardware in one language: THWStringList holds THWStringInfo
// strings keyed by the name ID of their key.
#include <cstdint>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/VarString2.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWStringInfo : public THWInfo {
 public:
  explicit THWStringInfo(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWStringInfo"; }
  std::wstring GetClassName() override { return Text.GetText(); }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  Bo_ns::TBVarString2 Text;
};

class THWStringList : public THWInfo {
 public:
  explicit THWStringList(Bo_ns::IBlockObject* parent);
  ~THWStringList() override;
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWStringList"; }
  std::wstring GetClassName() override { return LangString.GetText(); }
  // The text of the key (leading '$' removed, upper-cased); the key as given when none.
  std::wstring GetText(const std::wstring& key) override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  bool HasString(std::uint32_t id);
  std::wstring GetTextByID(std::uint32_t id);
  // The import handler of a "STRING" element.
  void AddString(xmlNode* element);
  // Sets (or adds) the text of a key's string.
  void SetString(const std::wstring& key, const std::wstring& text);

  THWDBObjectVector Strings;
  Bo_ns::TBVarString2 LangString;
};

}  // namespace Hwinfo_ns
