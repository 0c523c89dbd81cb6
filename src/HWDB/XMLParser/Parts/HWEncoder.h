#pragma once
// A rotary control of a panel part (pot, encoder knob, fader-like control): type, drawing
// style, position, label texts and association number.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

namespace Hwinfo_ns {

class THWEncoder : public THWMemberInfo, public IHWEncoder {
 public:
  explicit THWEncoder(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWEncoder"; }
  // "Encoder <ID> (Type=<Type>)"
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }
};

}  // namespace Hwinfo_ns
