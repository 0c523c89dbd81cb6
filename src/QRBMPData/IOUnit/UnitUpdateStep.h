#pragma once
// The step of a hardware-database update that a device takes between its units: before its
// children are updated every unit may put objects into a map shared by all units of the
// device, after the update it may take them back. A device kind that hands objects between its
// units implements IUnitUpdateStep; without one the units' own rebuilds are the whole update.
#include <cstdint>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"

namespace Mpd_ns {

class IUnitUpdateStep {
 public:
  virtual ~IUnitUpdateStep() = default;
  // phase is UNIT_UPDATE_BEFORE or UNIT_UPDATE_AFTER.
  virtual void HWInfoUpdateHook(IIOUnit* /*unit*/, std::uint32_t /*phase*/,
                                std::uint32_t /*currentVersion*/, std::uint32_t /*newVersion*/,
                                TUnitUpdateMap& /*shared*/) {}
};

// The device's step where it implements one, else one that does nothing.
inline IUnitUpdateStep& UnitUpdateStepOf(IBaseDevice* device) {
  static IUnitUpdateStep none;
  auto* step = dynamic_cast<IUnitUpdateStep*>(device);
  return step ? *step : none;
}

}  // namespace Mpd_ns
