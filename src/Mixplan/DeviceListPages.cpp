// The list pages of a device: "Device", the device itself (renamed in the name field, its
// properties below), on a device's row, and "Virtual Mixers", the device's mixers numbered by
// position, added within the device's limit and removed, on a mixer's row.
#include <utility>

#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlVMixers.h"

namespace Mixplan {

namespace {

// The device the row shows: the object itself or its nearest owner that is one.
Mpd_ns::IBaseDevice* PageDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 8; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    object = object->GetParent();
  }
  return nullptr;
}

Bo_ns::IBlockObject* DevicePageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = PageDeviceOf(object);
  return device ? device->AsMPO()->AsBO() : nullptr;
}

Bo_ns::IBlockObject* MixersPageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = PageDeviceOf(object);
  Mpd_ns::TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  return mixers ? mixers->GetBlockObject() : nullptr;
}

}  // namespace

void RegisterDeviceListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef device;
  device.caption = L"Device";
  device.name = L"Device";
  device.controllerKind = Qrbobjedit::kCtrlTypeDevice;
  device.columns = {{L"Device", 320}};
  device.contextOf = &DevicePageContextOf;
  RegisterListPage(L"TDeviceFrm", std::move(device));

  TListPageDef mixers;
  mixers.caption = L"Virtual Mixers";
  mixers.name = L"VMixers";
  mixers.controllerKind = Qrbobjedit::kCtrlTypeVMixers;
  mixers.columns = {{L"No.", 50}, {L"Name", 270}};
  mixers.buttons = {1, 7};
  mixers.contextOf = &MixersPageContextOf;
  RegisterListPage(L"TVirtualMixerFrm", std::move(mixers));
}

}  // namespace Mixplan
