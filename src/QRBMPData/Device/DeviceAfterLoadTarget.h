#pragma once
// The target through which the project's after-load procedures reach a device.
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

struct TBaseDevice::TAfterLoadTarget : TALProcTarget {
  explicit TAfterLoadTarget(TBaseDevice* owner) : device(owner) {}
  TBaseDevice* device;
};

}  // namespace Mpd_ns
