#pragma once
// A device's mixer 0 replaced by a stand-in that answers a default unit per part type, for the
// cases of keys, displays and encoders that fader modules share with their default unit: the
// cases name the default unit themselves rather than have the program's mixer make one.
//   QrbTest::TFakeCablingMixer* mixer = QrbTest::UseDefaultUnitMixer(device);
//   Mpd_ns::TIOUnit* shared = QrbTest::AddDefaultUnit(device, mixer, QrbTest::kSampleFader4);
//   ...
//   device->GetVirtualMixers()->Clear();   // before the device ends
#include <cstdint>

#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/CablingUnits.h"

namespace QrbTest {

inline TFakeCablingMixer* UseDefaultUnitMixer(Mpd_ns::IBaseDevice* device) {
  device->GetVirtualMixers()->Clear();
  auto* mixer = new TFakeCablingMixer(device->GetVirtualMixers());
  device->GetVirtualMixers()->InsertElem(static_cast<std::uint32_t>(-1), mixer, false);
  mixer->SetID(0, 0);
  return mixer;
}

// The default unit of the part in mixer 0, with an ID of the default units' range.
inline Mpd_ns::TIOUnit* AddDefaultUnit(Mpd_ns::IBaseDevice* device, TFakeCablingMixer* mixer,
                                       std::uint32_t type, std::uint32_t id = 0xFF01) {
  auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(device->GetIOUnits()->InsertNewObject(-1));
  if (!unit) return nullptr;
  unit->SetID(id, 0);
  unit->SetMixer(0);
  if (!unit->SetTypeID(type)) return nullptr;
  mixer->defaults[type] = unit;
  return unit;
}

}  // namespace QrbTest
