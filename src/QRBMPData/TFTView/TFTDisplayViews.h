#pragma once
// The TFT scheme's views of kind 1, which end the device's list of all its displays. A scheme
// without such views adds none.
#include <vector>

namespace Mpd_ns {

class IDisplay;

class ITFTDisplayViews {
 public:
  // Appends the views of kind 1 in the scheme's order.
  virtual void ListDisplayViews(std::vector<IDisplay*>& /*displays*/) {}

 protected:
  ~ITFTDisplayViews() = default;
};

}  // namespace Mpd_ns
