#pragma once
// The TFT scheme's side that holds its list of view container types, the last tree child of a
// network device. A scheme without such a list answers null.
namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class ITFTContainerTypesOwner {
 public:
  // The scheme's list of view container types; null when the scheme keeps none.
  virtual Bo_ns::IBlockObject* GetContainerTypes() { return nullptr; }

 protected:
  ~ITFTContainerTypesOwner() = default;
};

}  // namespace Mpd_ns
