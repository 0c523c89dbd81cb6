// The device's own page on the device's row in the developer mode, beside the "OVERRIDES" tab of
// its override values.
#include <utility>

#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlNumberedLists.h"

namespace Mixplan {

namespace {

// The device the row shows: the object itself or its nearest owner that is one.
Mpd_ns::IBaseDevice* OverridePageDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 8; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device;
    object = object->GetParent();
  }
  return nullptr;
}

Bo_ns::IBlockObject* OverrideDevicePageContextOf(Bo_ns::IBlockObject* object) {
  Mpd_ns::IBaseDevice* device = OverridePageDeviceOf(object);
  return device ? device->AsMPO()->AsBO() : nullptr;
}

}  // namespace

void RegisterOverrideListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  Qrbobjedit::RegisterNumberedListControllers();

  // The device's own page, renamed in the name field with its properties below, as its row
  // shows them outside the developer mode.
  TListPageDef device;
  device.caption = L"Device";
  device.name = L"OverridesDevice";
  device.controllerKind = Qrbobjedit::kCtrlTypeDevice;
  device.columns = {{L"Device", 320}};
  device.contextOf = &OverrideDevicePageContextOf;
  device.developerOnly = true;
  RegisterListPage(L"TDeviceFrm", std::move(device));
}

}  // namespace Mixplan
