#pragma once
// A device as the network or the communication server describes it, with its module entries.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/VarString2.h"

namespace Qrbcslib_ns {

using TBCDeviceType = std::uint8_t;

// The display name of a device type code; "(unknown)" for 11 and every unlisted code.
std::wstring GetDeviceTypeName(TBCDeviceType type);

class TBCModule : public Bo_ns::TBlockObject {
 public:
  explicit TBCModule(Bo_ns::IBlockObject* parent);
  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TBCModule"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  std::uint32_t MacOrPN = 0;
  std::uint8_t Type = 0;
};

class IBCDevice {
 public:
  virtual Bo_ns::IBlockObject* GetBlockObject() = 0;
  virtual std::uint8_t GetDID() = 0;
  virtual TBCDeviceType GetDeviceType() = 0;
  virtual std::wstring GetPIDText() = 0;
  virtual std::uint32_t GetPID() = 0;
  virtual std::wstring GetHardwareName() = 0;
  virtual std::wstring GetDeviceName() = 0;
  virtual std::uint32_t GetMAC() = 0;
  virtual std::uint32_t GetMACLow24() = 0;
  virtual std::uint32_t GetTS() = 0;
  virtual std::uint32_t GetHolderValue() = 0;
  virtual std::uint32_t GetFirmwareVersion() = 0;
  virtual void SetHolderValue(std::uint32_t value) = 0;
  // HardwareName when it is not empty, else DeviceName.
  virtual std::wstring GetDisplayName() = 0;
  virtual std::wstring GetName() = 0;
  virtual std::wstring GetDeviceTypeName() = 0;
  virtual bool GetHolderFlag() = 0;
  virtual void SetHolderFlag(bool flag) = 0;
  // "<type name>(<display name>) DID(<DID>) PID(<PID text>)".
  virtual std::wstring GetText() = 0;

 protected:
  ~IBCDevice() = default;
};

class TBCDevice : public Bo_ns::TBlockObject, public IBCDevice {
 public:
  explicit TBCDevice(Bo_ns::IBlockObject* parent);
  ~TBCDevice() override;

  const wchar_t* GetQualifiedClassName() override { return L"Qrbcslib_ns::TBCDevice"; }
  // The values in a "Values" group; then a firmware of 2.4.27.0 becomes 5.99.0.0.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // From a legacy announcement whose words are in host order already (the legacy swap); fields
  // beyond the bytes given stay 0.
  void FromAnnouncement(const std::uint8_t* bytes, std::size_t length);

  Bo_ns::IBlockObject* GetBlockObject() override { return this; }
  std::uint8_t GetDID() override { return DID; }
  TBCDeviceType GetDeviceType() override { return DeviceType; }
  std::wstring GetPIDText() override;
  std::uint32_t GetPID() override { return PID; }
  std::wstring GetHardwareName() override { return HardwareName.GetText(); }
  std::wstring GetDeviceName() override { return DeviceName.GetText(); }
  std::uint32_t GetMAC() override { return MAC; }
  std::uint32_t GetMACLow24() override { return MAC & 0x00FFFFFFu; }
  std::uint32_t GetTS() override { return TS; }
  std::uint32_t GetHolderValue() override { return holderValue_; }
  std::uint32_t GetFirmwareVersion() override { return FirmwareVersion; }
  void SetHolderValue(std::uint32_t value) override { holderValue_ = value; }
  std::wstring GetDisplayName() override;
  std::wstring GetName() override { return DeviceName.GetText(); }
  std::wstring GetDeviceTypeName() override;
  bool GetHolderFlag() override { return holderFlag_; }
  void SetHolderFlag(bool flag) override { holderFlag_ = flag; }
  std::wstring GetText() override;

  Bo_ns::TBOVector<TBCModule, 0, 0>& Modules() { return modules_; }

  std::uint32_t MAC = 0;
  std::uint8_t DID = 0;
  std::uint32_t PID = 0;
  std::uint32_t TS = 0;
  Bo_ns::TBVarString2 HardwareName;
  Bo_ns::TBVarString2 DeviceName;
  std::uint32_t FirmwareVersion = 0;
  TBCDeviceType DeviceType = 0;

 private:
  Bo_ns::TBOVector<TBCModule, 0, 0> modules_;
  bool holderFlag_ = false;
  std::uint32_t holderValue_ = 0;
};

}  // namespace Qrbcslib_ns

namespace Bo_ns {
extern template class TBOVector<Qrbcslib_ns::TBCModule, 0, 0>;
}
