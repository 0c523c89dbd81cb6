#pragma once
// The audio system of a device, audio IDs and signal providers, as the rest of the model uses them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IQRBClass;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;
class IMPObject;

class IAudio {
 public:
  virtual Bo_ns::IBOBaseVector* GetFaders() = 0;
  virtual Bo_ns::IBOBaseVector* GetFaderChannels() = 0;
  virtual Bo_ns::IBOBaseVector* GetMuteLogics() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Lets a new audio system set itself up.
  virtual void Init() = 0;
  // The output routings; each element is an IOutputRouting.
  virtual Bo_ns::IBOBaseVector* GetOutputRoutings() = 0;
  // "InputPool": the input pools (IInputPool); null when the system has none.
  virtual Bo_ns::IBOBaseVector* GetInputPools() { return nullptr; }

 protected:
  ~IAudio() = default;
};

class IFaderCh {
 public:
  virtual std::uint8_t GetMixerNumber() = 0;
  virtual std::uint32_t GetFaderChID() = 0;
  virtual std::wstring GetFaderChName() = 0;
  // The value of the first logic ID of the channel's logic block (0 fader start, 1 PFL).
  virtual std::uint32_t GetBlockLogicID(std::uint32_t block) = 0;
  // The value of its "Source" property (the input audio ID).
  virtual std::uint32_t GetSourceAudioID() = 0;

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
  virtual std::uint32_t GetValue() = 0;
  // Value not 0.
  virtual bool IsAssigned() = 0;
  virtual void Clear() = 0;
  // Refreshes the cached provider context.
  virtual void SetDeviceID(std::uint8_t number) = 0;
  // The low 15 bits of the address word.
  virtual std::uint16_t GetAddress() = 0;
  // Unchanged addresses do nothing; otherwise recorded under "Set AID Addr".
  virtual void SetAddress(std::uint16_t address) = 0;
  // Index into "Mono", "Stereo", "Surround 5.1", "BaseAddrRange".
  virtual std::uint8_t GetFormat() = 0;
  virtual std::uint32_t GetSubChannel() = 0;
  virtual void SetSubChannel(std::uint32_t subChannel) = 0;
  // The cached type of the ID's provider.
  virtual std::uint8_t GetProviderType() = 0;
  // Same device number, address and output flag, and neither has format 3.
  virtual bool IsSameSignal(IAudioID* other) = 0;
  // The same signal and, for two mono IDs, the same sub-channel; else overlapping ranges.
  virtual bool Matches(IAudioID* other) = 0;
  // Takes the other ID's value and provider context.
  virtual void AssignFrom(IAudioID* other) = 0;
  virtual std::wstring GetDisplayText(std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                      std::uint32_t d) = 0;
  // The object whose state holds the ID (saved into the undo step before a change).
  virtual Bo_ns::IBlockObject* GetHolderObject() = 0;

 protected:
  ~IAudioID() = default;
};

// A range of audio IDs to create: start and base address are set by the caller.
struct TAudioIDCreationInfo {
  std::uint8_t ProviderType = 0;
  std::uint8_t Format = 0;
  std::uint32_t Count = 0;
  bool Output = false;
  std::uint32_t StartAddress = 0;
  std::uint32_t BaseAddress = 0;
};

// Provider type of card I/O signals.
constexpr std::uint8_t AUDIO_PROVIDER_CARD_IO = 63;

class IAudioIDProvider {
 public:
  virtual std::wstring GetText() = 0;
  virtual bool GetFlag() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual std::uint32_t GetStartAddress() = 0;
  virtual std::uint32_t GetCount() = 0;
  virtual std::uint8_t GetProviderType() = 0;
  virtual bool IsOutput() = 0;
  virtual bool IsValid() = 0;
  // The flag that must be clear for a card range to hold output routings.
  virtual bool GetSecondFlag() = 0;
  virtual IAudioID* GetAudioID(std::uint32_t index) = 0;
  virtual void SetDeviceNumber(std::uint8_t number) = 0;
  // Takes the range that the record describes.
  virtual void Assign(const TAudioIDCreationInfo& info) = 0;

 protected:
  ~IAudioIDProvider() = default;
};

// One output routing of an audio system: its routed audio-ID value is its ID.
class IOutputRouting {
 public:
  virtual std::uint32_t GetRoutedAudioID() = 0;

 protected:
  ~IOutputRouting() = default;
};

// A channel of a unit.
class IMPChannel {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IMPChannel() = default;
};

// A position that ties a snapshot type to channel setups.
class ISnapshotPosition {
 public:
  virtual bool IsInSetup(std::uint8_t setup) = 0;
  virtual bool IsInUse() = 0;
  virtual void Init() = 0;

 protected:
  ~ISnapshotPosition() = default;
};

// The I/O configuration of a device.
class IIOConfig {
 public:
  virtual ~IIOConfig() = default;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Whether it lists audio-network streams (AES67) that the device provides.
  virtual bool ProvidesAES67Streams() = 0;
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
