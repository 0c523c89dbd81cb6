#pragma once
// The virtual mixer of a device, the objects that belong to one, redirectors and the
// talkback system, as the rest of the model uses them.
#include <cstdint>
#include <string>

namespace Bo_ns {
class IBlockObject;
class IQRBPropertyManager;
}  // namespace Bo_ns

namespace Mpd_ns {

class IFader;
class IFaderCh;
class IIOUnit;
class IMPRedirector;

// The mixer number of an object that belongs to no mixer.
constexpr std::uint8_t VMIXER_NONE = 255;

class IVirtualMixer {
 public:
  virtual std::uint8_t GetMixerNumber() = 0;
  // The mixer-side containers that show device-level vectors inside the mixer.
  virtual std::uint32_t GetMemberContainerCount() = 0;
  virtual IMPRedirector* GetMemberContainer(std::uint32_t index) = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IQRBPropertyManager* AsPM() = 0;
  virtual std::wstring GetMixerName() = 0;
  virtual std::uint32_t GetFaderChannelCount() = 0;
  virtual IFaderCh* GetFaderChannel(std::uint32_t index) = 0;
  // The mixer's own step of a hardware-database update.
  virtual void UpdateFromHWInfo() = 0;
  // Faders and default units of the mixer's units; a mixer without them answers nothing.
  // Inserts count faders (undo "Insert Faders").
  virtual void InsertFaders(std::uint32_t /*count*/) {}
  // Deletes the unit's faders (undo "Delete Faders").
  virtual void DeleteFaders(Bo_ns::IBlockObject* /*unit*/) {}
  // Releases the default unit of the unit's default type unless another unit still uses it
  // (undo "Delete DefaultUnit").
  virtual bool ReleaseDefaultUnit(Bo_ns::IBlockObject* /*unit*/) { return false; }
  // Told by its device when the device has been read.
  virtual void AfterDeviceLoaded() {}
  // The fader's index in the mixer's fader list; -1 where the mixer lists no such fader.
  virtual std::int32_t GetFaderIndex(IFader* /*fader*/) { return -1; }
  // Cabling: the mixer becomes the mixer of every unit mounted on the unit; the mixer's default
  // unit of a part type (IDs 0xFFFF down to 0xFF01), made under the highest free ID on request.
  virtual void TakeOverMountedUnits(IIOUnit* /*unit*/, std::uint32_t /*flags*/) {}
  virtual IIOUnit* GetDefaultUnit(std::uint32_t /*partType*/, bool /*create*/) { return nullptr; }

 protected:
  ~IVirtualMixer() = default;
};

// An object that belongs to one virtual mixer of its device without being its child.
class IVirtualMixerVirtualChild {
 public:
  // 255 when the object belongs to no mixer.
  virtual std::uint8_t GetMixerID() = 0;
  virtual bool SetMixerID(std::uint8_t number) = 0;
  // The mixer of the device whose ID is the number; null when the device has none such.
  virtual IVirtualMixer* GetVirtualMixer() = 0;

 protected:
  ~IVirtualMixerVirtualChild() = default;
};

// A snapshot channel map of a device, which follows the device's number of mixers.
class IMixerSnapshotChannel {
 public:
  virtual void SetMixerCount(std::uint8_t count) = 0;

 protected:
  ~IMixerSnapshotChannel() = default;
};

class IMPRedirector {
 public:
  // The target whose elements the redirector presents; null without one.
  virtual Bo_ns::IBlockObject* GetMappedBO() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;

 protected:
  ~IMPRedirector() = default;
};

class ISumBus {
 public:
  // 0 and 1 AUX or PGM, 2 PFL, 3 clean feed.
  virtual std::uint8_t GetBusType() = 0;
  // True when the bus's mixer already uses the fader channel as a clean feed.
  virtual bool UsesChannelAsCleanFeed(Bo_ns::IBlockObject* faderChannel) = 0;

 protected:
  ~ISumBus() = default;
};

class ITalkbackSystem {
 public:
  virtual void RefreshMatrixDevice() = 0;

 protected:
  ~ITalkbackSystem() = default;
};

}  // namespace Mpd_ns
