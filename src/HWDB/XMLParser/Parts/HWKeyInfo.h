#pragma once
// A panel key of a part: type, position, default label and function, the list of functions it
// may carry, its strip mapping, flags and lock state.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWKeyInfo : public THWMemberInfo, public IHWKey {
 public:
  explicit THWKeyInfo(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWKeyInfo"; }
  // "Key <ID> Type=<Type>, Text=<DefaultText>"
  std::wstring GetClassName() override;
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  IHWInfo* GetInfo() override { return this; }

  // Reads a KEY element into the key, which its function block (context) has just appended to
  // its key list; the block sets the ID.
  void ImportXML(IHWInfo* context, xmlNode* node);
};

}  // namespace Hwinfo_ns
