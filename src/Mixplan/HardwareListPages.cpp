// The list pages of a device's "Hardware" row: "Units", the device's I/O units in their vector's
// order (renamed in the name field, removed with "Remove"); "Items", the keys, displays and
// encoders of the unit selected there; and "Keys", the keys of the key positions selected among
// the items (a position without a key gets one while it is listed).
#include <utility>

#include "Mixplan/ListPagesFrame.h"
#include "QRBData/BaseObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlOUnitBase.h"

namespace Mixplan {

namespace {

// Keys, displays and encoders.
constexpr std::uint32_t kHardwareItemTypes = 2 | 4 | 8;

// The device that owns the row's units: the object itself or its nearest owner that is one.
Bo_ns::IBlockObject* HardwareDeviceOf(Bo_ns::IBlockObject* object) {
  for (int depth = 0; object && depth < 8; ++depth) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(object)) return device->AsMPO()->AsBO();
    object = object->GetParent();
  }
  return nullptr;
}

}  // namespace

void RegisterHardwareListPages() {
  static bool done = false;
  if (done) return;
  done = true;
  TListPageDef units;
  units.caption = L"Units";
  units.name = L"IOUnits";
  units.controllerKind = Qrbobjedit::kCtrlTypeOUnitBase;
  units.columns = {{L"Unit", 320}};
  units.buttons = {7};
  units.contextOf = &HardwareDeviceOf;
  // The factory does not make the unit list: the frame does.
  units.make = [](Qrbobjedit::IQRBEC_Container* container,
                  Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    return new Qrbobjedit::TQRBEditCtrlOUnitBase(container, init);
  };
  RegisterListPage(L"THWDefFrm", std::move(units));

  TListPageDef items;
  items.caption = L"Items";
  items.name = L"IOUnitItems";
  items.controllerKind = Qrbobjedit::kCtrlTypeIOUnit;
  items.columns = {{L"Item", 320}};
  // The unit selected on the first page is this page's context; the page lists its keys,
  // displays and encoders.
  items.contextMasterPage = 0;
  items.make = [](Qrbobjedit::IQRBEC_Container* container,
                  Qrbobjedit::TQRBEditCtrlBaseInit* init) -> Qrbobjedit::TQRBEditControllerBase* {
    auto* controller = new Qrbobjedit::TEditControllerMPIOUnit(container, init);
    controller->SetIdentTypes(kHardwareItemTypes);
    return controller;
  };
  RegisterListPage(L"THWDefFrm", std::move(items));

  // The keys of the positions selected on the items page, made by listing; a key left behind
  // when the selection moves on goes again unless someone set it up (a label, a function).
  TListPageDef keys;
  keys.caption = L"Keys";
  keys.name = L"IOUnitKeys";
  keys.controllerKind = Qrbobjedit::kCtrlTypeKeys;
  keys.columns = {{L"Key", 320}};
  keys.buttons = {7};
  keys.contextMasterPage = 1;
  RegisterListPage(L"THWDefFrm", std::move(keys));
}

}  // namespace Mixplan
