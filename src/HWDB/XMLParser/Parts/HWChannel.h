#pragma once
// A block of audio channels of a part's signal: start offset, size, direction, format, I/O
// type, level limits and option bits, packed into three words besides the label.
#include <cstdint>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"

namespace Bo_ns {
class TCharFilter;
}

namespace Hwinfo_ns {

class THWChannel : public THWMemberInfo, public IHWChannel {
 public:
  explicit THWChannel(Bo_ns::IBlockObject* parent);

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWChannel"; }
  // The label.
  std::wstring GetClassName() override;
  IHWInfo* GetInfo() override { return this; }

 private:
  // The descriptions of the channel's properties, bound to the channel at the address.
  static std::vector<Bo_ns::TQRBPropertyInfoTypesEx> MakeDescriptions(void* channel);

  // Offset 0-14, IOFlag 15, Format 16-17, IOType 18-23, Dither 24-25, AES 26, OutputMode 28,
  // SRC 29.
  std::uint32_t word1_ = 0;
  // Assoc 0-15, Range 16-31.
  std::uint32_t word2_ = 0;
  // Headroom 0-7, MaxLevel 8-15, Audiogroup 16, QRBHidden 17, ChGroup 24-31.
  std::uint32_t word3_ = 0;
};

// The character filter of channel labels.
extern const Bo_ns::TCharFilter CharsIOChannel;

}  // namespace Hwinfo_ns
