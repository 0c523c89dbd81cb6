#pragma once
// One line of a panel display: its default line mode, parameter and options.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

namespace Hwinfo_ns {

class THWDisplayLine : public THWMemberInfo, public IHWDisplayLine {
 public:
  explicit THWDisplayLine(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWDisplayLine"; }
  // "Line<ID>:  Mode= <DefaultMode>, Param= <DefaultParams>"
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }
};

}  // namespace Hwinfo_ns
