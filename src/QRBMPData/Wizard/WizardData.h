#pragma once
// The data that a configuration wizard collects for a device, and the configuration object it
// leaves on the device to check and apply that data.
#include <cstdint>

#include "QRBMPData/Wizard/WizardDataIntf.h"

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Mpd_ns {

class IBaseDevice;

class TWizardData : public IWizardData {
 public:
  explicit TWizardData(IBaseDevice* device) : device_(device) {}
  TWizardData(const TWizardData& other) = default;
  TWizardData& operator=(const TWizardData& other) = default;

  // Takes the wizard mode of its device.
  void Init();
  // Gives back what a snapshot copy held.
  void RestoreFrom(const TWizardData& snapshot) { *this = snapshot; }
  IBaseDevice* GetBaseDevice() { return device_; }

  std::uint8_t GetWizMode() override { return wizMode_; }
  void AssignLogo(IBaseDevice*, std::uint32_t fileHash) override { logoHash_ = fileHash; }
  std::uint32_t GetLogoHash() const { return logoHash_; }
  std::uint32_t GetMultiIOModuleCount() override { return 0; }
  bool GetMultiIOModulePart(std::uint32_t, std::uint32_t& part) override {
    part = 0;
    return false;
  }
  bool AcceptsPart(std::uint32_t) override { return true; }
  ITFTView* GetView() override { return nullptr; }

 private:
  IBaseDevice* device_;
  std::uint8_t wizMode_ = 0;
  std::uint32_t logoHash_ = 0;
};

class TWizardsConfigHelper : public IWizardConfigHelper {
 public:
  TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* database, IBaseDevice* device)
      : data_(data), database_(database), device_(device) {}

  bool CheckConfig(std::uint32_t version, std::uint32_t mode) override;
  bool CheckWizardMode(std::uint32_t version, std::uint32_t mode) override;
  bool Apply(std::uint32_t version) override;
  Hwinfo_ns::IHWInfoDB* GetDatabase() { return database_; }

 private:
  TWizardData* data_;
  Hwinfo_ns::IHWInfoDB* database_;
  IBaseDevice* device_;
};

}  // namespace Mpd_ns
