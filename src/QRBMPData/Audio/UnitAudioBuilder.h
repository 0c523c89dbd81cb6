#pragma once
// What is built of a unit from its part's signals: the unit's channels and audio-ID providers,
// and the texts that name them. The unit answers through its own builder; the defaults below
// change nothing.
#include <cstdint>
#include <string>

#include "QRBMPData/Audio/AudioIntf.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {
class IHWPartInfo;
}

namespace Mpd_ns {

class IIOUnit;
class IMPObject;
struct TPrevTypeInfo;

class IUnitAudioBuilder {
 public:
  virtual ~IUnitAudioBuilder() = default;
  // Channels and providers of the unit from the part's signals under its mode bits.
  virtual void InitAudio(IIOUnit* /*unit*/, Hwinfo_ns::IHWPartInfo* /*part*/,
                         const TPrevTypeInfo& /*previous*/) {}
  // Whether the part's signals differ from those the channels were built from; without a
  // stored signature they always do.
  virtual bool SignalsChanged(IIOUnit* /*unit*/) { return true; }
  // Keeps the signature of the signals that the unit's channels (read from a file) stand for.
  virtual void StoreSignalSignature(IIOUnit* /*unit*/, std::uint32_t /*signature*/) {}
  // A channel of the unit: whether its first audio ID is an output, and whether it has an
  // audio-ID range it can use.
  virtual bool IsOutputChannel(IMPObject* /*channel*/) { return false; }
  virtual bool IsValidChannel(IMPObject* /*channel*/) { return true; }
  // One line per channel that an exchange initialises again (the part's options of channel
  // numbers), naming the channel by its audio ID.
  virtual std::wstring ListReinitChannels(IIOUnit* /*unit*/, Bo_ns::TObjectsList& /*channels*/) {
    return std::wstring();
  }
  // The start address and range of the unit's audio-ID provider of one direction; 0 without
  // provider.
  virtual std::uint32_t GetProviderBase(IIOUnit* /*unit*/, bool /*output*/) { return 0; }
  virtual std::uint32_t GetProviderRange(IIOUnit* /*unit*/, bool /*output*/) { return 0; }
  // The number of audio IDs that the unit's providers of a direction hand out.
  virtual std::int32_t CountProvidedAudioIDs(IIOUnit* /*unit*/, std::uint32_t /*direction*/) {
    return 0;
  }
};

// The audio system's builder where it implements one, else one that does nothing.
inline IUnitAudioBuilder& UnitAudioBuilderOf(IAudio* audio) {
  static IUnitAudioBuilder none;
  auto* builder = dynamic_cast<IUnitAudioBuilder*>(audio);
  return builder ? *builder : none;
}

}  // namespace Mpd_ns
