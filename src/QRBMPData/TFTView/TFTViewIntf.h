#pragma once
// TFT views and controls, as the rest of the model uses them.
#include <cstdint>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Mpd_ns {

class ITFTView {
 public:
  // Its "viewtype"; 255 = none.
  virtual std::uint8_t GetContainerType() = 0;
  virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;

 protected:
  ~ITFTView() = default;
};

class ITFTControl {
 public:
  virtual std::uint32_t GetControlType() = 0;
  virtual ITFTView* GetView() = 0;

 protected:
  ~ITFTControl() = default;
};

}  // namespace Mpd_ns
