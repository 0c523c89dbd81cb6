#pragma once
// THWRouting: one static routing entry of a function block: for a pair of ports (its block ID,
// input port << 16 + output port) the first routing point and the number of points.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"

namespace Hwinfo_ns {

class THWRouting : public THWMemberInfo, public IHWRouting {
 public:
  explicit THWRouting(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWRouting"; }
  std::wstring GetClassName() override { return L"Static routing info"; }

  IHWInfo* GetHWInfo() override { return this; }
};

}  // namespace Hwinfo_ns
