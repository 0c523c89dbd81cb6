/*
 * Keeps one table from kind code to create function and builds edit controllers from it.
 * Registrations arrive from static initialisers and again from the factory's constructor, and are
 * checked against a fixed list of codes. Creation looks up the function, constructs, initialises
 * and then announces the controller to its container or, without one, to the application window.
 * Release announces first and deletes last.
 */
#include "QRBMPLogic/MPCtrlFactory.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "Components/Controls/QRBObjectEditor/QRBECContainerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "QRBMPLogic/CtrlDevice.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "QRBMPLogic/CtrlGlobalControls.h"
#include "QRBMPLogic/CtrlIOUnit.h"
#include "QRBMPLogic/CtrlKeys.h"
#include "QRBMPLogic/CtrlLogicFct.h"
#include "QRBMPLogic/CtrlLogicFctSrc.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/Ctrlfaderchs.h"
#include "QRBMPLogic/CtrlPropMan.h"
#include "QRBMPLogic/CtrlTalkback.h"
#include "QRBMPLogic/CtrlVirtualKey.h"
#include "QRBMPLogic/CtrlVMixers.h"
#include "QRBMPLogic/CtrlWizard.h"
#include "QRBMPLogic/Ctrloutputfctconds.h"
#include "QRBMPLogic/Ctrloutputfcts.h"
#include "QRBMPLogic/Ctrlsuperoutputfctconds.h"
#include "QRBMPLogic/Ctrlsuperoutputfctinputs.h"
#include "QRBMPLogic/Ctrlsuperoutputfcts.h"
#include "QRBMPLogic/CtrlLogicLists.h"
#include "QRBMPLogic/Ctrlobjgroups.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "QRBMPLogic/CtrlDisplay.h"
#include "QRBMPLogic/CtrlFEFunctionSet.h"
#include "QRBMPLogic/CtrlMessages.h"
#include "QRBMPLogic/CtrlHistory.h"
#include "QRBMPLogic/CtrlClipboard.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "services/MessageWindow.h"
#include "services/QRBAppBase.h"

namespace Qrbobjedit {

namespace {

// The lock guards entries; code that touches the map holds it.
struct TClassTable {
  std::mutex lock;
  std::map<std::uint32_t, TControllerCreateFn> entries;
};

// A local static is built on first use, so a registration made by another unit's static
// initialiser finds the table ready whatever order the units start in.
TClassTable& ClassTable() {
  static TClassTable table;
  return table;
}

TQRBEditControllerBase* CreateMPBOBase(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerMPBOBase(container, init);
}

// The plain project-object controller is this library's own class.
const bool mpboBaseRegistered = RegisterControllerClass(kCtrlTypeMPBOBase, &CreateMPBOBase);

// The controller's address travels as the first message parameter. Without an application nothing
// is sent.
void SendToApp(std::uint32_t message, TQRBEditControllerBase* controller) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), message,
                            reinterpret_cast<Platform::WParam>(controller), 0);
}

}  // namespace

// The codes must stay ascending, because RegisterControllerClass searches them by halving. The
// list has gaps: 0x1120022, for example, lies between the first and last kind but is no valid
// code.
const std::vector<std::uint32_t>& GetFactoryKindCodes() {
  static const std::vector<std::uint32_t> codes{
      0x1120003, 0x1120005, 0x112001A, 0x112001B, 0x112001C, 0x112001D, 0x112001E, 0x112001F,
      0x1120020, 0x1120021, 0x1120023, 0x1120024, 0x1120025, 0x1120026, 0x1120027, 0x1120028,
      0x1120029, 0x112002A, 0x112002B, 0x112002C, 0x112002D, 0x112002E, 0x1120030, 0x1120031,
      0x1120032, 0x1120034, 0x1120035, 0x1120036, 0x1120037, 0x1120038, 0x1120039, 0x112003A,
      0x112003B, 0x112003C, 0x112003D, 0x112003E, 0x112003F, 0x1120040, 0x1120041, 0x1120042,
      0x1120044, 0x1120045, 0x1120046, 0x1120047, 0x1120048, 0x1120049, 0x112004A, 0x112004B,
      0x112004C, 0x112004D, 0x112004E, 0x112004F, 0x1120050, 0x1120051, 0x1120052, 0x1120053,
      0x1120055, 0x1120056, 0x112005A, 0x112005D, 0x112005E, 0x112005F, 0x1120060, 0x1120066,
      0x112006A, 0x112006C, 0x112006D, 0x112006F, 0x1120070, 0x1120072, 0x1120075, 0x1120078,
      0x1120079, 0x112007E, 0x112007F, 0x1120080, 0x1120081, 0x1120082, 0x1120085};
  return codes;
}

// Refuses a null function or a code outside the list. A second registration of the same code
// replaces the first, so repeating one with the same function changes nothing.
bool RegisterControllerClass(std::uint32_t kind, TControllerCreateFn create) {
  const std::vector<std::uint32_t>& codes = GetFactoryKindCodes();
  if (!create || !std::binary_search(codes.begin(), codes.end(), kind)) return false;
  TClassTable& table = ClassTable();
  std::lock_guard<std::mutex> guard(table.lock);
  table.entries[kind] = create;
  return true;
}

bool IsControllerClassRegistered(std::uint32_t kind) {
  TClassTable& table = ClassTable();
  std::lock_guard<std::mutex> guard(table.lock);
  return table.entries.count(kind) != 0;
}

// The results are ignored on purpose: a class already entered by its own static initialiser is
// simply entered again. Calling each function here makes this unit refer to the one that defines
// it.
TMPCtrlFactory::TMPCtrlFactory() {
  (void)mpboBaseRegistered;
  // The property-page controllers are entered here, so that no linker drops their unit.
  (void)RegisterPropManControllers();
  (void)RegisterKeysController();
  (void)RegisterFaderChsController();
  (void)RegisterLogicFctController();
  (void)RegisterLogicFctSrcController();
  (void)RegisterWizardController();
  (void)RegisterIOUnitController();
  (void)RegisterDeviceController();
  (void)RegisterVMixersController();
  (void)RegisterTalkbackController();
  (void)RegisterCategoryController();
  (void)RegisterAuthGroupController();
  (void)RegisterMixingController();
  (void)RegisterMixerRestrictionController();
  (void)RegisterGlobalPotController();
  (void)RegisterVirtualKeyController();
  (void)RegisterOutputFctController();
  (void)RegisterSuperOutputFctController();
  (void)RegisterSOFInputController();
  (void)RegisterOutputFctCondsController();
  (void)RegisterSOFCondsController();
  (void)RegisterLogicListControllers();
  (void)RegisterSelectorControllers();
  (void)RegisterSnapshotLogicControllers();
  (void)RegisterObjGroupsController();
  (void)RegisterSnapshotControllers();
  (void)RegisterDisplayControllers();
  (void)RegisterFEFunctionSetController();
  (void)RegisterMessagesController();
  (void)RegisterHistoryController();
  (void)RegisterClipboardMPDataController();
  (void)RegisterUserController();
}

TMPCtrlFactory::~TMPCtrlFactory() = default;

// Constructs only; Initialize and the announcement are left to CreateController. A code in range
// but without an entry gives null, just like one out of range.
IQRBEditController* TMPCtrlFactory::CreateControllerByKind(IQRBEC_Container* container,
                                                           std::uint32_t kind,
                                                           TQRBEditCtrlBaseInit* init) {
  if (kind < kCtrlKindFirst || kind > kCtrlKindLast) return nullptr;
  TControllerCreateFn create = nullptr;
  {
    // The lock covers the lookup alone. The create function runs after it is released, because the
    // mutex is not recursive and a constructor that came back to this table would otherwise block
    // itself.
    TClassTable& table = ClassTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.entries.find(kind);
    if (it != table.entries.end()) create = it->second;
  }
  TQRBEditControllerBase* controller = create ? create(container, init) : nullptr;
  return controller ? static_cast<IQRBEditController*>(controller) : nullptr;
}

IQRBEditController* TMPCtrlFactory::CreateController(IQRBEC_Container* container,
                                                     std::uint32_t kind,
                                                     TQRBEditCtrlBaseInit* init) {
  IQRBEditController* made = CreateControllerByKind(container, kind, init);
  // The cast also turns a null result into null, so a kind without a class leaves here without any
  // announcement.
  auto* controller = dynamic_cast<TQRBEditControllerBase*>(made);
  if (!controller) return nullptr;
  // Initialize comes before the announcement, so whoever hears of the controller gets it
  // initialised.
  controller->Initialize();
  if (container) container->OnControllerCreated(controller);
  else SendToApp(kMsgControllerCreated, controller);
  return controller;
}

// Takes back a controller and deletes it; the pointer is dead once this returns true. False means
// null or a foreign implementation, which is left untouched.
bool TMPCtrlFactory::ReleaseController(IQRBEC_Container* container,
                                       IQRBEditController* controller) {
  auto* base = dynamic_cast<TQRBEditControllerBase*>(controller);
  if (!base) return false;
  if (container) {
    // The container is told while the controller still exists and is still among its own, and only
    // then drops it.
    container->OnControllerReleased(base);
    container->RemoveController(base);
  } else {
    SendToApp(kMsgControllerReleased, base);
  }
  // Editing is switched off while the object is still whole; a virtual call made from the base
  // destructor would no longer reach the derived class.
  base->SetEditMode(cmOff);
  delete base;
  return true;
}

// The caller owns the container and hands it back through ReleaseECContainer.
IQRBEC_Container* TMPCtrlFactory::CreateECContainer() { return new TQRBECContainerBase(); }

// Deletes only the container class made by CreateECContainer or one derived from it; null and
// other implementations are ignored.
void TMPCtrlFactory::ReleaseECContainer(IQRBEC_Container* container) {
  if (auto* base = dynamic_cast<TQRBECContainerBase*>(container)) delete base;
}

}  // namespace Qrbobjedit
