// The displays of a device: those of its units (of one mixer or of all), in unit order, the
// mixer's own and, for all mixers, the TFT scheme's display views; and whether a unit has a wide
// screen.
#include <vector>

#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "QRBData/BOVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerDisplayOwner.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/Display.h"
#include "QRBMPData/TFTView/TFTDisplayViews.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Mpd_ns {

namespace {

// Displays of these kinds are listed for a device.
bool ListedKind(std::uint32_t kind) { return kind == 1 || kind == 3; }

std::vector<IDisplay*> DeviceDisplays(TBaseDevice& device, std::uint8_t mixer) {
  std::vector<IDisplay*> displays;
  TMPObjectVec* units = device.GetIOUnits();
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || (mixer != MIXER_NONE && unit->GetMixerNumber() != mixer)) continue;
    TMPObjectVec& own = unit->GetDisplays();
    for (std::uint32_t d = 0; d < own.Size(); ++d) {
      auto* display = dynamic_cast<TDisplay*>(own.GetByIndex(d));
      if (display && ListedKind(display->GetDisplayKind()))
        displays.push_back(display);
    }
  }
  // Then the display of the mixer (mixer 0 for all), and for all mixers the TFT display views.
  auto* owner = dynamic_cast<IMixerDisplayOwner*>(
      device.GetVirtualMixer(mixer == MIXER_NONE ? 0 : mixer));
  if (IDisplay* own = owner ? owner->GetMixerDisplay() : nullptr) displays.push_back(own);
  if (mixer == MIXER_NONE)
    if (auto* views = dynamic_cast<ITFTDisplayViews*>(device.GetTFTScheme()))
      views->ListDisplayViews(displays);
  return displays;
}

}  // namespace

IDisplay* TBaseDevice::GetDisplay(std::uint8_t mixer, std::uint32_t index) {
  const std::vector<IDisplay*> displays = DeviceDisplays(*this, mixer);
  return index < displays.size() ? displays[index] : nullptr;
}

std::uint32_t TBaseDevice::CountDisplays(std::uint8_t mixer) {
  return static_cast<std::uint32_t>(DeviceDisplays(*this, mixer).size());
}

bool TBaseDevice::IsWidescreen() {
  if (wideScreen_ == WIDESCREEN_UNKNOWN) {
    wideScreen_ = 0;
    for (std::uint32_t i = 0; i < ioUnits_.Size() && wideScreen_ == 0; ++i) {
      auto* unit = dynamic_cast<IIOUnit*>(ioUnits_.GetByIndex(i));
      Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
      if (part && GetConst(L"RESOURCE.WIDESCREEN", unit->AsMPO()) == 1) wideScreen_ = 1;
    }
  }
  return wideScreen_ == 1;
}

}  // namespace Mpd_ns
