#pragma once
// THWViewTemplate: one ready-made TFT view of a view assistant, made of view elements; its
// block ID is its position in the assistant (1 to 100).
#include <cstdint>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWViewElem;

class IHWViewTemplate {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  virtual Bo_ns::IBOBaseVector* GetElements() = 0;
  // The first element with that type and link ID, or null.
  virtual IHWViewElem* FindElem(std::uint32_t elemType, std::uint32_t linkID) = 0;
  // The XML import of a "VIEWTEMPLATE" in a view assistant; the new (or existing) template or
  // null.
  static IHWInfo* Add(IHWInfo* current, xmlNode* element);

 protected:
  ~IHWViewTemplate() = default;
};

class THWViewTemplate : public THWMemberInfo, public IHWViewTemplate {
 public:
  explicit THWViewTemplate(Bo_ns::IBlockObject* parent);
  ~THWViewTemplate() override;
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWViewTemplate"; }
  // The view name, or "Template <ID>" without one.
  std::wstring GetClassName() override;

  IHWInfo* GetHWInfo() override { return this; }
  Bo_ns::IBOBaseVector* GetElements() override { return &elements_; }
  IHWViewElem* FindElem(std::uint32_t elemType, std::uint32_t linkID) override;

  THWDBObjectVector& GetElementList() { return elements_; }

 protected:
  std::vector<THWChildListRow> GetChildLists() override;

 private:
  THWDBObjectVector elements_;
};

}  // namespace Hwinfo_ns
