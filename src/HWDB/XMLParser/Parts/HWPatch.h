#pragma once
// THWPatch: one change of a configuration value between two firmware revisions of a part.
// Its block ID comes from the element's "ID".
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWPatch : public THWMemberInfo, public IHWPatch {
 public:
  explicit THWPatch(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPatch"; }
  // "Patch from <FromRev> - <ToRev>", eight hexadecimal digits each.
  std::wstring GetClassName() override;

  IHWInfo* GetHWInfo() override { return this; }

  // Reads the patch's attributes; the part has set the ID before.
  void LoadFromXML(xmlNode* element);
};

}  // namespace Hwinfo_ns
