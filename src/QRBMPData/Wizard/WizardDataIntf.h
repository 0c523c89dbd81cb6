#pragma once
// The wizard data of a device, as the rest of the model uses it.
#include <cstdint>

namespace Mpd_ns {

class IBaseDevice;
class ITFTView;

// The configuration object that a wizard leaves on a device.
class IWizardConfigHelper {
 public:
  virtual ~IWizardConfigHelper() = default;
  // The device's wizard configuration of that version and mode can be used.
  virtual bool CheckConfig(std::uint32_t /*version*/, std::uint32_t /*mode*/) { return true; }
  // False, and logged, when the mode read is not the wizard data's.
  virtual bool CheckWizardMode(std::uint32_t /*version*/, std::uint32_t /*mode*/) { return true; }
  virtual bool Apply(std::uint32_t /*version*/) { return true; }
  // Rebuilds the channel assignment of a wizard-built device after its channels or layers
  // changed.
  virtual void UpdateChannelAssignment(IBaseDevice* /*device*/) {}
};

class IWizardData {
 public:
  virtual std::uint8_t GetWizMode() = 0;
  // Takes over the project's resource file with that hash as the device's wizard logo.
  virtual void AssignLogo(IBaseDevice* device, std::uint32_t fileHash) = 0;
  virtual std::uint32_t GetMultiIOModuleCount() = 0;
  // The part of multi-I/O module n (0 when it holds none); false when there is no module n.
  virtual bool GetMultiIOModulePart(std::uint32_t n, std::uint32_t& part) = 0;
  // The wizard data's own acceptance of a hardware part.
  virtual bool AcceptsPart(std::uint32_t part) = 0;
  virtual ITFTView* GetView() = 0;
  virtual ~IWizardData() = default;
};

}  // namespace Mpd_ns
