#pragma once
// THWResource: a named amount that a function block or an interface provides (positive) or
// requires (negative), with an optional condition; also a block's rules and constants.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"

namespace Hwinfo_ns {

class THWResource : public THWMemberInfo, public IHWResource {
 public:
  explicit THWResource(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWResource"; }
  // The "Name".
  std::wstring GetClassName() override;
  // A written resource always carries its hash.
  void BeforeDoIO(Bo_ns::TBlockFilter* filter) override;

  IHWInfo* GetHWInfo() override { return this; }
  std::int32_t GetHash() override;
};

}  // namespace Hwinfo_ns
