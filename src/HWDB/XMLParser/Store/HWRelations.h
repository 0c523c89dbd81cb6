#pragma once
// Relations: a keyword tied to an ordered list of terms, kept in relation lists by the key ID
// (CRC-32 of the upper-cased keyword).
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoBase.h"

typedef struct _xmlNode xmlNode;

namespace Bo_ns {
class TBVarString2;
}

namespace Hwinfo_ns {

// The terms of one relation, streamed as "Term" text values in a child block.
class THWTermVector : public Bo_ns::TBlockObject {
 public:
  THWTermVector(Bo_ns::IBlockObject* parent, std::uint32_t id);
  ~THWTermVector() override;
  const wchar_t* GetQualifiedClassName() override {
    return L"Bo_ns::TBVVector<Bo_ns::TBVarString2>";
  }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::uint32_t Size();
  void Append(const std::wstring& term);
  std::wstring GetText(std::uint32_t index);
  // The value object of a term, null past the end.
  Bo_ns::TBVarString2* GetValue(std::uint32_t index);
  void Clear();

 private:
  std::vector<Bo_ns::TBVarString2*> terms_;
};

class THWRelation : public THWInfo {
 public:
  explicit THWRelation(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWRelation"; }
  // "Relations to <keyword>"
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::int32_t ListTerms(Bo_ns::TObjectsList& list);
  bool ContainsTerm(const std::wstring& term);
  std::wstring GetKeyword();
  bool GetKeywordAsInteger(std::int32_t& value);

  THWTermVector Terms;
};

class THWRelations : public THWDBObjectVector {
 public:
  THWRelations(Bo_ns::IBlockObject* parent, std::uint32_t index, const wchar_t* elemName);
  ~THWRelations() override;

  void ImportRelation(xmlNode* element);
  void AddTerms(const std::wstring& key, const std::wstring& nameSpace, const std::wstring& terms);
  THWRelation* AddKeyTerm(const std::wstring& key, const std::wstring& term);
  THWRelation* GetRelation(std::uint32_t keyID);
  std::int32_t ListTerms(std::uint32_t keyID, Bo_ns::TObjectsList* list);
  std::int32_t ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList* list);
  bool HasTerm(const std::wstring& keyword, const std::wstring& term);
  std::wstring GetFirstTerm(const std::wstring& keyword);
};

}  // namespace Hwinfo_ns
