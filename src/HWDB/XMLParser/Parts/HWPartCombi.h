#pragma once
// A part combination: a sub-part, component or related part of a part, with its type, mode,
// two connections to neighbouring units, label and the offsets of its keys, displays and
// encoders. The list that holds it says which of the three it is.
#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWPartCombi : public THWMemberInfo, public IHWPartCombi {
 public:
  explicit THWPartCombi(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPartCombi"; }
  // "SubPart <TypeID> (ID=<block ID>)"
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }

  // Reads a SUBPART, COMPONENT or RELATEDPART element; context is the function block, in which
  // the attribute expressions are evaluated. The block sets the ID.
  void ImportXML(IHWInfo* context, xmlNode* node);
};

}  // namespace Hwinfo_ns
