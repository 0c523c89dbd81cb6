#pragma once
// The wizard side of a device: its wizard data and the configuration helper over it, made on
// the first refresh, and the wizard's lists of hidden logic IDs and allowed TFT key logics that
// a wizard device reads from the hardware database. The device owns one and hands its wizard
// operations to it.
#include <cstdint>
#include <memory>

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IWizardConfigHelper;
class IWizardData;
class TBaseDevice;

class TDeviceWizard {
 public:
  explicit TDeviceWizard(TBaseDevice& device);
  ~TDeviceWizard();
  TDeviceWizard(const TDeviceWizard&) = delete;
  TDeviceWizard& operator=(const TDeviceWizard&) = delete;

  IWizardData* GetWizardData() { return data_; }
  IWizardConfigHelper* GetWizardConfigHelper() { return config_; }
  // Makes the wizard data on first use, then checks and applies the configuration of the
  // device's wizard version and mode; a check that fails leaves the data as it was.
  void RefreshWizardData();
  // Deletes the configuration helper, then the data.
  void ReleaseWizardData();

  // Empty lists unless the device is a wizard device.
  void LoadWizardLists();
  bool IsLogicIDVisible(std::uint32_t value);
  // Every key logic is allowed while the list is empty.
  bool IsTFTKeyLogicAllowed(std::uint32_t value, std::uint32_t subValue);

 private:
  TBaseDevice& device_;
  IWizardData* data_ = nullptr;
  IWizardConfigHelper* config_ = nullptr;
  std::unique_ptr<Bo_ns::TObjectsList> hiddenLogicIDs_;
  std::unique_ptr<Bo_ns::TObjectsList> tftKeyLogics_;
};

}  // namespace Mpd_ns
