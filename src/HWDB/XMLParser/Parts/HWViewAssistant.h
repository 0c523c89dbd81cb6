#pragma once
// THWViewAssistant: a numbered set of ready-made TFT views of a data set (view templates), the
// key configurations that go with them (assisted keys) and keyword lists that name templates
// for a purpose.
#include <cstdint>
#include <memory>
#include <string>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWAssistedKey;
class THWRelations;

class IHWViewAssistant {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  virtual Bo_ns::IBOBaseVector* GetViewTemplates() = 0;
  virtual Bo_ns::IBOBaseVector* GetKeys() = 0;
  // The first key with that link ID, or null.
  virtual IHWAssistedKey* FindKey(std::uint32_t linkID) = 0;
  // The terms that the keyword lists hold for the keyword; their count.
  virtual std::int32_t ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list) = 0;
  // One "RELATION" element nested in the assistant, into its keyword lists.
  virtual void AddList(xmlNode* element) = 0;
  // The XML import of a "VIEWASSISTANT" of the data set; the new (or existing) assistant or null.
  static IHWInfo* Add(IHWInfo* current, xmlNode* element);

 protected:
  ~IHWViewAssistant() = default;
};

class THWViewAssistant : public THWMemberInfo, public IHWViewAssistant {
 public:
  explicit THWViewAssistant(Bo_ns::IBlockObject* parent);
  ~THWViewAssistant() override;
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWViewAssistant"; }
  // "<Name> (<ID>)"
  std::wstring GetClassName() override;

  IHWInfo* GetHWInfo() override { return this; }
  Bo_ns::IBOBaseVector* GetViewTemplates() override { return &templates_; }
  Bo_ns::IBOBaseVector* GetKeys() override { return &keys_; }
  IHWAssistedKey* FindKey(std::uint32_t linkID) override;
  std::int32_t ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list) override;
  void AddList(xmlNode* element) override;

  THWDBObjectVector& GetTemplateList() { return templates_; }
  THWDBObjectVector& GetKeyList() { return keys_; }
  THWRelations& GetLists() { return *lists_; }

 protected:
  std::vector<THWChildListRow> GetChildLists() override;

 private:
  THWDBObjectVector templates_;
  THWDBObjectVector keys_;
  std::unique_ptr<THWRelations> lists_;
};

}  // namespace Hwinfo_ns
