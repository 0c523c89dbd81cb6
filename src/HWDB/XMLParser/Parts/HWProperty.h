#pragma once
// THWProperty: one user-settable option of a part, kept as a bit field in the part's
// configuration words: where its bits lie, how it is shown, its default and its blocks.
#include <cstddef>
#include <cstdint>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWProperty : public THWMemberInfo, public IHWProperty {
 public:
  explicit THWProperty(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWProperty"; }
  // The "PropText".
  std::wstring GetClassName() override;

  IHWInfo* GetHWInfo() override { return this; }
  std::uint32_t GetBitSize() override;

  // "FctBits" from the comma-separated "Blocks" list: one bit per listed block ID (modulo 32),
  // the default block's bit when the list is absent or empty.
  void LoadFctBitsFromXML(IHWInfo* context, xmlNode* element);

  // The property's value in a unit's configuration words; a word index past the end reads 0.
  std::uint32_t ReadValue(const std::uint32_t* words, std::size_t count);
  // Writes the value into its field, leaving the word's other bits; nothing past the end.
  void WriteValue(std::uint32_t* words, std::size_t count, std::uint32_t value);

 private:
  // DWIndex, BitOfs, BitSize, Type and DWCount, five bits each.
  std::uint32_t fields_ = 0;
};

}  // namespace Hwinfo_ns
