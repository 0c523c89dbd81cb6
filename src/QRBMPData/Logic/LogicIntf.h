#pragma once
// Logic IDs, logic-ID providers and the project's logic monitor, as the rest of the model uses
// them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IQRBClass;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;

// Provider type of a logic ID without provider.
constexpr std::uint8_t LOGIC_PROVIDER_NONE = 31;

class ILogicID {
 public:
  virtual std::uint32_t GetValue() = 0;
  virtual std::uint8_t GetDeviceNumber() = 0;
  virtual std::uint8_t GetProviderType() = 0;
  // The project's device with the ID's device number.
  virtual IBaseDevice* GetDevice() = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;

 protected:
  ~ILogicID() = default;
};

class ILogicIDProvider {
 public:
  virtual std::wstring GetText() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;

 protected:
  ~ILogicIDProvider() = default;
};

class ILogicIDProviding {
 public:
  virtual std::uint32_t GetLogicProviderCount(std::uint8_t selector) = 0;
  virtual ILogicIDProvider* GetLogicProvider(std::uint8_t selector, std::uint32_t index) = 0;

 protected:
  ~ILogicIDProviding() = default;
};

class IMPLogicMonitor {
 public:
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual ~IMPLogicMonitor() = default;
};

// A selector; converters and filters only test for it.
class ISelector {
 protected:
  virtual ~ISelector() = default;
};

class ILevelDetect {
 public:
  virtual std::uint8_t GetMode() = 0;

 protected:
  ~ILevelDetect() = default;
};

}  // namespace Mpd_ns
