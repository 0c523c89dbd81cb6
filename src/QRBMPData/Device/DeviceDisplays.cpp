// The displays of a device: those of its units (of one mixer or of all), in unit order.
#include <vector>

#include "QRBData/BOVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Panel/Display.h"

namespace Mpd_ns {

namespace {

// Displays of these kinds are listed for a device.
bool ListedKind(std::uint32_t kind) { return kind == 1 || kind == 3; }

std::vector<IDisplay*> DeviceDisplays(TMPObjectVec* units, std::uint8_t mixer) {
  std::vector<IDisplay*> displays;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || (mixer != MIXER_NONE && unit->GetVirtualMixerNumber() != mixer)) continue;
    TMPObjectVec& own = unit->GetDisplays();
    for (std::uint32_t d = 0; d < own.Size(); ++d) {
      auto* display = dynamic_cast<TDisplay*>(own.GetByIndex(d));
      if (display && ListedKind(display->GetPropertyUInt32(L"DisplayType")))
        displays.push_back(display);
    }
  }
  // The virtual mixer's display and the TFT scheme's display views follow once the mixer and
  // the TFT view model hand them out.
  return displays;
}

}  // namespace

IDisplay* TBaseDevice::GetDisplay(std::uint8_t mixer, std::uint32_t index) {
  const std::vector<IDisplay*> displays = DeviceDisplays(GetIOUnits(), mixer);
  return index < displays.size() ? displays[index] : nullptr;
}

std::uint32_t TBaseDevice::CountDisplays(std::uint8_t mixer) {
  return static_cast<std::uint32_t>(DeviceDisplays(GetIOUnits(), mixer).size());
}

}  // namespace Mpd_ns
