#pragma once
// The model IDs that the unit edit controller reads of units and devices: 0 for none.
#include <cstdint>

#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Unitslink_ns {

inline std::uint32_t UecUnitID(Mpd_ns::IIOUnit* unit) {
  return unit ? unit->AsMPO()->AsBO()->GetID() : 0;
}

inline std::uint32_t UecDeviceID(Mpd_ns::IBaseDevice* device) {
  return device ? device->AsMPO()->AsBO()->GetID() : 0;
}

}  // namespace Unitslink_ns
