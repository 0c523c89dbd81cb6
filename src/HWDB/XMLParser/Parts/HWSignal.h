#pragma once
// A signal of a part's function block: one group of audio channels of one kind and direction,
// spanning a range of channel positions, with the channels that describe them.
#include <cstdint>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberInfo.h"

typedef struct _xmlNode xmlNode;

namespace Hwinfo_ns {

class THWChannel;

class IHWSignal {
 public:
  virtual IHWInfo* GetHWInfo() = 0;
  // Whether a channel of the signal covers the offset.
  virtual bool ContainsOffset(std::uint32_t offset) = 0;

 protected:
  ~IHWSignal() = default;
};

class THWSignal : public THWMemberInfo, public IHWSignal {
 public:
  explicit THWSignal(Bo_ns::IBlockObject* parent);
  ~THWSignal() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWSignal"; }
  // "Signal Type <Type> Range <Range>"
  std::wstring GetClassName() override;
  IHWInfo* GetHWInfo() override { return this; }
  bool ContainsOffset(std::uint32_t offset) override;

  // A CHANNEL element inside the signal; null when the list does not make a channel.
  THWChannel* AddChannel(xmlNode* node);

  THWDBObjectVector& GetChannels() { return channels_; }

 protected:
  std::vector<THWChildListRow> GetChildLists() override;

 private:
  // Range 0-13, StaticRange 14, IOFlag 15, Type 16-21.
  std::uint32_t word_ = 0;
  THWDBObjectVector channels_;
};

}  // namespace Hwinfo_ns
