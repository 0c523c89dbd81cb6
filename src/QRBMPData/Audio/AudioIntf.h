#pragma once
// The audio system of a device, audio IDs and signal providers, as the rest of the model uses them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBOBaseVector;
class IQRBClass;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;

class IAudio {
 public:
  virtual Bo_ns::IBOBaseVector* GetFaders() = 0;
  virtual Bo_ns::IBOBaseVector* GetFaderChannels() = 0;
  virtual Bo_ns::IBOBaseVector* GetMuteLogics() = 0;

 protected:
  ~IAudio() = default;
};

class IFaderCh {
 public:
  virtual std::uint8_t GetMixerNumber() = 0;
  virtual std::uint32_t GetFaderChID() = 0;

 protected:
  ~IFaderCh() = default;
};

class IAudioID {
 public:
  virtual bool IsEmpty() = 0;
  // Bits 24 to 31 of the value.
  virtual std::uint8_t GetDeviceID() = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;
  // The ID's output bit.
  virtual bool IsOutput() = 0;

 protected:
  ~IAudioID() = default;
};

class IAudioIDProvider {
 public:
  virtual std::wstring GetText() = 0;
  virtual bool GetFlag() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;

 protected:
  ~IAudioIDProvider() = default;
};

// A fixed processing of a device's DSP (types 22 and 23 are delays).
class IFixedProc {
 public:
  virtual std::uint8_t GetFixedProcType() = 0;

 protected:
  ~IFixedProc() = default;
};

class ISignalProvidingObject {
 public:
  virtual std::uint32_t GetSignalProviderCount() = 0;
  virtual IAudioIDProvider* GetSignalProvider(std::uint32_t index) = 0;

 protected:
  ~ISignalProvidingObject() = default;
};

}  // namespace Mpd_ns
