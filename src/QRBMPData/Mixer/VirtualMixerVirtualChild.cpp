/*
 * Resolves the virtual mixer an object belongs to. A mixer number is looked up in the device that
 * owns the object; for other objects the parent chain is climbed until one link yields a mixer.
 */
#include "QRBMPData/Mixer/VirtualMixerVirtualChild.h"

#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Mpd_ns {

IVirtualMixer* TVirtualMixerVirtualChild::MixerOf(IVirtualMixerVirtualChild* child,
                                                  std::uint8_t number) {
  auto* object = child ? dynamic_cast<IMPObject*>(child) : nullptr;
  IBaseDevice* device = object ? object->GetDevice() : nullptr;
  // No mixer carries the number 255, so an object of no mixer finds none.
  return device ? device->GetVirtualMixer(number) : nullptr;
}

bool TVirtualMixerVirtualChild::FindVirtualMixer(Bo_ns::IBlockObject* object,
                                                 IVirtualMixer*& mixer) {
  mixer = nullptr;
  // A child whose number finds no mixer does not end the walk; its parents are tried next.
  for (Bo_ns::IBlockObject* current = object; current && !mixer; current = current->GetParent()) {
    if (auto* found = dynamic_cast<IVirtualMixer*>(current)) mixer = found;
    else if (auto* child = dynamic_cast<IVirtualMixerVirtualChild*>(current))
      mixer = child->GetVirtualMixer();
  }
  return mixer != nullptr;
}

}  // namespace Mpd_ns
