#pragma once
// THWViewElem: one element of a TFT view template; its block ID is its position (1 to 400).
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class IHWViewElem {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // The XML import of a "VIEWELEMENT" in a view template; the new (or existing) element or null.
  static IHWInfo* Add(IHWInfo* current, xmlNode* element);

 protected:
  ~IHWViewElem() = default;
};

class THWViewElem : public THWMemberInfo, public IHWViewElem {
 public:
  explicit THWViewElem(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWViewElem"; }
  // "Element <ID>"
  std::wstring GetClassName() override;
  IHWInfo* GetHWInfo() override { return this; }
};

}  // namespace Hwinfo_ns
