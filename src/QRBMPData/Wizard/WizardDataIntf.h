#pragma once
// The wizard data of a device, as the rest of the model uses it.
#include <cstdint>

namespace Mpd_ns {

class IBaseDevice;

class IWizardData {
 public:
  virtual std::uint8_t GetWizMode() = 0;
  // Takes over the project's resource file with that hash as the device's wizard logo.
  virtual void AssignLogo(IBaseDevice* device, std::uint32_t fileHash) = 0;

 protected:
  ~IWizardData() = default;
};

}  // namespace Mpd_ns
