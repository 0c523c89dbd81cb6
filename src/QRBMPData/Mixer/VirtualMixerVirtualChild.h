#pragma once
// The membership of an object in one virtual mixer of its device: the mixer's number, turned
// into the mixer through the owning device, and the walk that finds the mixer of any object.
#include <cstdint>

#include "QRBMPData/Mixer/MixerIntf.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

// The mix-in keeps the number only; the class that embeds it exposes it as "MixerID" and sets
// it through its own change path.
class TVirtualMixerVirtualChild : public IVirtualMixerVirtualChild {
 public:
  TVirtualMixerVirtualChild() = default;
  virtual ~TVirtualMixerVirtualChild() = default;

  std::uint8_t GetMixerNumber() override { return mixerID_; }
  IVirtualMixer* GetVirtualMixer() override { return MixerOf(this, mixerID_); }

  // Walks up from the object: a mixer, or the mixer of an object that belongs to one, ends the
  // walk. False with a null mixer when there is none up to the root.
  static bool FindVirtualMixer(Bo_ns::IBlockObject* object, IVirtualMixer*& mixer);
  // The mixer with the number in the device of the model object that is child; null without
  // either.
  static IVirtualMixer* MixerOf(IVirtualMixerVirtualChild* child, std::uint8_t number);

 protected:
  std::uint8_t mixerID_ = VMIXER_NONE;
};

}  // namespace Mpd_ns
