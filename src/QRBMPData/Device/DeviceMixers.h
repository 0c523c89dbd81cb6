#pragma once
// The virtual mixers of a device and what follows them: the snapshot positions and the channel
// setups derived from them, the snapshot channels' mixer count, the encoder bus names, the fader
// encoders and the deletion of consoles. The device owns one and hands its mixer operations to
// it; the vectors stay the device's, the channel setups are the part's own.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

class IFaderEncoder;
class ISnapshotPosition;
class IVirtualMixer;
class TBaseDevice;

class TDeviceMixers {
 public:
  explicit TDeviceMixers(TBaseDevice& device) : device_(device) {}

  IVirtualMixer* GetVirtualMixer(std::uint8_t number);
  // A new mixer at the end, numbered by its position; null while the mixer class is unknown.
  IVirtualMixer* AddVirtualMixer();
  std::int32_t GetMaxMixers();

  // The first snapshot position, every channel setup rebuilt, the mixer snapshots cut to the
  // limit and the snapshot channels told the mixer count.
  void InitSnapshotChannelPositions();
  // The snapshot types whose position takes part in the setup; the number of snapshot types.
  std::uint32_t RebuildChannelSetup(std::uint8_t setup);
  std::wstring GetChannelSetupText(std::uint8_t setup);
  // The snapshot types that take part in a channel setup, as the last rebuild left them.
  const std::vector<Bo_ns::IBlockObject*>& GetChannelSetup(std::uint8_t setup) {
    return channelSetups_[setup];
  }
  // The position with that ID, made when there is none.
  ISnapshotPosition* GetSnapshotChannelPos(std::uint32_t id);
  // True when the position is gone or still in use.
  bool ReleaseSnapshotChannelPos(std::uint32_t id);
  void RefreshSnapshotChannels();

  // The name of an encoder bus; "(not selected)" for 0, "Encoder bus %d" for one without name.
  std::wstring GetEncoderBusText(std::uint32_t bus);
  // An empty name removes the bus's entry.
  bool SetEncoderBusName(std::uint32_t bus, const std::wstring& name);
  // The fader encoder with that ID, made when there is none; null for 0.
  IFaderEncoder* GetFaderEncoder(std::uint32_t id);

  // Deletes the unit that carries the console; any other object deletes nothing.
  void DeleteConsoleNet(Bo_ns::IBlockObject* console);

 private:
  // The unit that carries a console; null for every other object.
  Bo_ns::IBlockObject* ConsoleUnitOf(Bo_ns::IBlockObject* console);

  TBaseDevice& device_;
  std::map<std::uint8_t, std::vector<Bo_ns::IBlockObject*>> channelSetups_;
};

}  // namespace Mpd_ns
