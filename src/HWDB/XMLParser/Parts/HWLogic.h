#pragma once
// A logic port of a part: a control signal (input, output, lamp, relay ...) with its type,
// association number and label; the direction and the fixed-label flag follow from the type.
#include <cstdint>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWLogic : public THWMemberInfo, public IHWLogic {
 public:
  explicit THWLogic(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWLogic"; }
  // The label.
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }

  // Reads a LOGIC element into the port, which its function block (context) has just appended
  // to its logic-port list; the block sets the ID.
  void ImportXML(IHWInfo* context, xmlNode* node);

  std::uint32_t GetLogicWord() const { return logicWord_; }

 private:
  // The descriptions of the port's properties, bound to the port at the address.
  static std::vector<Bo_ns::TQRBPropertyInfoTypesEx> MakeDescriptions(void* port);

  // Assoc bits 0-15, FixedLabel bit 22, Direction bit 23, Type bits 24-31.
  std::uint32_t logicWord_ = 0;
};

}  // namespace Hwinfo_ns
