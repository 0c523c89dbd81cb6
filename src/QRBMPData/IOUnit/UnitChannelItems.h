#pragma once
// How a unit answers for the audio channels that device links join: the first audio IDs of its
// channels, their I/O type, their link target and their stereo pairing. A unit without a
// channel list has no items: it answers an empty list, the unknown I/O type and refuses changes.
#include <cstdint>
#include <vector>

namespace Mpd_ns {

// The "IOType" answered for an audio ID whose hardware channel is not known.
constexpr std::int32_t ITEM_IOTYPE_UNKNOWN = 1;

class IUnitChannelItems {
 public:
  // The first audio IDs of the unit's channels of one direction, stereo IDs twice when asked.
  virtual std::vector<std::uint32_t> ListItems(bool /*input*/, bool /*stereoTwice*/) {
    return {};
  }
  // The "IOType" of the hardware channel that provides the audio ID.
  virtual std::int32_t GetItemIOType(std::uint32_t /*audioID*/) { return ITEM_IOTYPE_UNKNOWN; }
  virtual void SetItemLinkTarget(std::uint32_t /*item*/, std::uint32_t /*target*/) {}
  // False when the channel cannot change its pairing.
  virtual bool SetChannelStereo(std::uint32_t /*audioID*/, bool /*stereo*/) { return false; }

 protected:
  ~IUnitChannelItems() = default;
};

}  // namespace Mpd_ns
