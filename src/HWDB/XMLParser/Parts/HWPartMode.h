#pragma once
// THWPartMode: one operating mode of a part, saying which of its function blocks are active.
// Its block ID is the mode number.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"

namespace Hwinfo_ns {

class THWPartMode : public THWMemberInfo, public IHWPartMode {
 public:
  explicit THWPartMode(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPartMode"; }
  // The "Name" text.
  std::wstring GetClassName() override;

  // IHWPartMode
  IHWInfo* GetHWInfo() override { return this; }
  bool GetAltDescription(std::wstring& text) override;
  bool GetAltName(std::wstring& text) override;

 private:
  bool GetAltText(const wchar_t* property, std::wstring& text);
};

}  // namespace Hwinfo_ns
