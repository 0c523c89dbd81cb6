#pragma once
// Why and between which versions an object's data is upgraded; made on the caller's stack for
// one call of the property manager's upgrade.
#include <cstdint>

namespace Bo_ns {

// Modes.
constexpr std::uint32_t UPGRADE_AFTER_READ = 0;
constexpr std::uint32_t UPGRADE_AFTER_HWINFO_UPDATE = 1;

class IDataUpgradeInfo {
 public:
  virtual std::uint32_t GetMode() = 0;
  virtual std::uint32_t GetFirstVersion() = 0;
  virtual std::uint32_t GetSecondVersion() = 0;
  virtual ~IDataUpgradeInfo() = default;
};

class TDataUpgradeInfo : public IDataUpgradeInfo {
 public:
  TDataUpgradeInfo(std::uint32_t mode, std::uint32_t firstVersion, std::uint32_t secondVersion);
  std::uint32_t GetMode() override { return mode_; }
  std::uint32_t GetFirstVersion() override { return firstVersion_; }
  std::uint32_t GetSecondVersion() override { return secondVersion_; }

 private:
  std::uint32_t mode_;
  std::uint32_t firstVersion_;
  std::uint32_t secondVersion_;
};

}  // namespace Bo_ns
