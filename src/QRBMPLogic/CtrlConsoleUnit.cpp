/*
 * Presents a device's console as a selectable list made of its desk unit, the mounted modules with
 * their items, and the free mount ports. SetIOUnit picks the console of the current unit and
 * passes its desk to the console edit controller, which CreateUnitEditController makes and
 * connects through callbacks. FillElementList then builds the rows from console_, and the
 * automatic selection looks for the first module among them. Module removal and console type
 * changes run through the edit controller, and CEC_HandelEditStop reacts when an edit ends. The
 * frame passes in the painter and the two combo boxes through the init record.
 */
#include "QRBMPLogic/CtrlConsoleUnit.h"

#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BlockObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kConsUnitMount = L"RESOURCE.MOUNT";
// The port state "free" of the device's port lists.
constexpr std::uint32_t kConsUnitFreePorts = 2;
constexpr std::uint32_t kConsUnitKindSubPart = 7;
constexpr std::uint32_t kConsUnitKindDesk = 11;
// The painter shows a console in the first view of its part, its layout.
constexpr std::uint32_t kConsUnitLayoutView = 1;

TQRBEditControllerBase* CreateConsoleUnit(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerConsoleUnit(container, init);
}

// One selector serves the controllers of this class, so it must not keep anything about a single
// controller between calls.
TASCtrlConsole& ConsUnitAutoSelector() {
  static TASCtrlConsole selector;
  return selector;
}

// Zero stands for "no unit", which is why other code here tests a unit number against 0 before
// looking it up.
std::uint16_t ConsUnitNumber(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

std::uint8_t ConsUnitDeviceNumber(Mpd_ns::IBaseDevice* device) {
  return device ? static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) : 0;
}

// The ident carries both a unit and a port: port 0 is used for the desk unit itself, another port
// for a module on its mount or for a free position.
void ConsUnitAddIdent(Bo_ns::TObjectsList* list, std::int32_t value, std::uint16_t unit,
                      std::uint16_t port, Mpd_ns::IIOUnit* ref, std::uint8_t device) {
  Mpd_ns::TBUnitItemIdent ident(unit, port, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT,
                                ref ? ref->AsMPO() : nullptr, device);
  list->Add(Bo_ns::TListObject(value, L"", static_cast<std::int32_t>(port)));
  list->Last().SetEditObject(&ident, true);
}

}  // namespace

bool RegisterConsoleUnitController() {
  return RegisterControllerClass(kCtrlTypeConsoleUnit, &CreateConsoleUnit);
}

namespace {
// Initialising this constant enters the class in the factory's table during static initialisation,
// with no explicit call needed.
const bool consoleUnitRegistered = RegisterConsoleUnitController();
}  // namespace

// ---- the init record

TQRBEditCtrlInitConsUnit::TQRBEditCtrlInitConsUnit(void* controlOf, IConsUnitPainterSetup* painterOf,
                                                   void* ownerOf, std::uint32_t typesOf,
                                                   std::uint32_t modesOf,
                                                   IConsUnitComboBox* groupBoxOf,
                                                   IConsUnitComboBox* sizeBoxOf)
    : TQRBEditCtrlInitIOUnit(controlOf, kConsUnitLayoutView, typesOf),
      painter(painterOf),
      owner(ownerOf),
      groupBox(groupBoxOf),
      sizeBox(sizeBoxOf) {
  // Stored before the painter test, so the controller can read the modes from a record that has no
  // painter. In that case both formatter ids keep their initial -1.
  painterModes = modesOf;
  if (!painter) return;
  painter->SetSelectableTypes(itemTypes);
  // The enabled modes are the requested ones plus a fixed set, while only the requested ones start
  // active. With modes 0 the painter gets 0xA32 enabled and 0 active.
  painter->SetEnabledModes(painterModes | kConsUnitPainterModes);
  painter->SetActiveModes(painterModes);
  painter->SetCmdFlagBrushColor(kConsUnitPaintCmdFlag, kConsUnitFlagBrush);
  painter->SetCmdFlagPenColor(kConsUnitPaintCmdFlag, kConsUnitFlagPen);
  invalidFormatter = static_cast<std::int16_t>(painter->SetFormatter(kConsUnitFormatterPen, kConsUnitInvalidBrush));
  secondFormatter = static_cast<std::int16_t>(painter->SetFormatter(kConsUnitFormatterPen, kConsUnitSecondBrush));
}

// ---- the automatic selection

void TASCtrlConsole::PerformSelect(TQRBEditControllerBase* controller, const TECIndexSet* indices,
                                   std::uint32_t& actionID) {
  if (!controller) return;
  const std::uint8_t mode = controller->GetEditMode();
  if (mode != cmEdit && mode != cmRestore && mode != cmWakeUp) return;
  // An existing selection is left alone, so the steps below run only when nothing is selected.
  if (controller->GetSelectedCount() != 0) return;
  // Given indices, or actions 1 and 7, take the general first-element rule of the base class; the
  // search for a module is skipped.
  if ((indices && !indices->empty()) || actionID == 1 || actionID == 7) {
    TAutoSelectFirst::PerformSelect(controller, indices, actionID);
    return;
  }
  // When a context comes back, the selection saved under its UID has priority. If none was saved,
  // or selecting it left nothing selected, the search for the first module takes over.
  if (mode == cmRestore || mode == cmWakeUp) {
    TECIndexSet saved;
    if (LoadSelectionInfosByUID(&controller->GetContextUID(), saved) && !saved.empty())
      controller->SelectIndices(saved, true, false);
    if (controller->GetSelectedCount() != 0) return;
  }
  if (controller->GetElementCount(nullptr, false, false) == 0) return;
  auto* console = dynamic_cast<TEditControllerConsoleUnit*>(controller);
  const std::int32_t module = console ? console->FindFirstMountedModule() : -1;
  // Without a mounted module the desk unit, the list's first element, is selected.
  const std::uint32_t index = module >= 0 ? static_cast<std::uint32_t>(module) : 0;
  controller->Select(controller->GetElementAt(nullptr, index), true);
}

// ---- life cycle

TEditControllerConsoleUnit::TEditControllerConsoleUnit(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TEditControllerMPIOUnit(container, init),
      consGroups_(this, L"ECCU_ConsGrps"),
      consSizes_(this, L"ECCU_ConsSizs"),
      modsInvalid_(this, L"ECCU_ModsInvld"),
      modsSoSC_(this, L"ECCU_ModsSoSC") {
  (void)consoleUnitRegistered;
  TECActionIDs supported{3, 4, 5, 117, 150};
  SupportedActionsRef() |= supported;
  SetAutoSelect(&ConsUnitAutoSelector());
  if (auto* record = dynamic_cast<TQRBEditCtrlInitConsUnit*>(init)) {
    painter_ = record->painter;
    painterModes_ = record->painterModes;
    // The boxes are connected as a pair: if either is missing, neither is used, so testing one of
    // the two members is enough to know about both.
    if (record->groupBox && record->sizeBox) {
      groupBox_ = record->groupBox;
      sizeBox_ = record->sizeBox;
      groupBox_->OnChange = [this](std::int32_t index) { OnGroupBoxChange(index); };
      sizeBox_->OnChange = [this](std::int32_t index) { OnSizeBoxChange(index); };
    }
  }
}

TEditControllerConsoleUnit::~TEditControllerConsoleUnit() {
  // The callbacks capture this controller and the boxes can outlive it, so a later choice in a box
  // would otherwise call into a destroyed object.
  if (groupBox_) groupBox_->OnChange = nullptr;
  if (sizeBox_) sizeBox_->OnChange = nullptr;
  SetContextMaster(nullptr);
  SetAutoSelect(nullptr);
}

// ---- texts

std::wstring TEditControllerConsoleUnit::GetElementTypeName() {
  Mpd_ns::TBUnitItemIdent* ident =
      GetSelectedCount() > 0 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
  // With nothing selected, or with a key, display or other item that is not a unit, the type name
  // is "Empty Console".
  if (!ident || !ident->IsUnit()) return L"Empty Console";
  Bo_ns::IQRBEditObject* ref = ident->GetRefObject();
  auto* unit = ref ? dynamic_cast<Mpd_ns::IIOUnit*>(ref) : nullptr;
  // The ident may come without a usable reference; its unit number is then looked up in the
  // device, and the ident's own name is the last resort.
  if (!unit && GetDevice()) unit = GetDevice()->GetIOUnit(ident->GetUnit());
  return unit ? unit->AsMPO()->AsEO()->GetName() : ident->GetName();
}

std::wstring TEditControllerConsoleUnit::GetCaption() {
  if (!console_) return TEditControllerMPIOUnit::GetCaption();
  return console_->AsMPO()->AsEO()->GetName();
}

// ---- selection

std::int32_t TEditControllerConsoleUnit::FindFirstMountedModule() {
  // Works in two stages: it picks the module from the console's mounted units, then searches the
  // element list for the row showing it. The list must already be filled, or the answer is -1 even
  // with modules mounted.
  Mpd_ns::IIOUnit* desk = console_ ? console_->GetConsoleUnit() : nullptr;
  if (!desk) return -1;
  Bo_ns::TObjectsList mounted(this, L"ECCUSubMntUnits");
  console_->GetSubMountedUnits(desk, &mounted, false);
  if (mounted.Count() == 0) return -1;
  std::vector<std::pair<std::int32_t, std::int32_t>> order;
  for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
    // Only the modules on the desk unit itself: the deeper ones follow their module.
    auto* unit = mounted.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    auto* io = unit ? dynamic_cast<Mpd_ns::IIOUnit*>(unit) : nullptr;
    std::uint32_t peerPort = 0;
    // A module counts as direct when the peer at its listed port is the desk. One plugged into
    // another module has that module as its peer and is passed over.
    const bool direct = io && io->GetPeerAtPort(static_cast<std::uint32_t>(mounted.GetItem(i).GetSubValue()), peerPort) == desk;
    if (direct) order.emplace_back(mounted.GetItem(i).GetValue(), mounted.GetItem(i).GetSubValue());
  }
  if (order.empty()) return -1;
  // Pairs sort by value first and port second: (12, 3), (5, 9) and (5, 2) give (5, 2) as the
  // first.
  std::sort(order.begin(), order.end());
  const auto [unitNumber, port] = order.front();
  const std::uint32_t count = GetElementCount(nullptr, false, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(GetElementAt(nullptr, i));
    // Unit and port must both match, since one unit can have several rows, as the desk does with
    // its free ports.
    if (ident && ident->IsUnit() && ident->GetUnit() == unitNumber &&
        ident->GetPort() == static_cast<std::uint16_t>(port))
      return static_cast<std::int32_t>(i);
  }
  // Reached when the chosen module has no row in the list; callers treat this like a console
  // without modules.
  return -1;
}

bool TEditControllerConsoleUnit::CanSelectElement(Bo_ns::IQRBEditObject*& element) {
  // Only a null element is replaced, and not while state 0x100 is set. If no module is found the
  // element stays null and the selection is still allowed.
  if (!element && console_ && !HasState(0x100) && GetElementCount(nullptr, false, false) > 0) {
    const std::int32_t index = FindFirstMountedModule();
    if (index >= 0) element = GetElementAt(nullptr, static_cast<std::uint32_t>(index));
  }
  return true;
}

// ---- context set-up

void TEditControllerConsoleUnit::InitOptions() {
  TEditControllerMPIOUnit::InitOptions();
  // The undo actions start from the supported ones, so the base class options have to be set up
  // before this copy is taken.
  TECActionIDs undo = GetSupportedActions();
  for (std::uint32_t id : {4u, 105u, 117u, 151u}) undo.Include(id);
  // A part drag's begin may change the console's type, which is an undo step of its own
  // ("Change console type."): the begin itself opens none around it.
  undo.Exclude(100);
  SetUndoActions(undo);
}

Platform::LResult TEditControllerConsoleUnit::DoHandleECMsg(std::uint32_t message,
                                                             Platform::WParam wParam,
                                                             Platform::LParam lParam) {
  if (message != kMsgKeyCarrierRequest) return TEditControllerMPIOUnit::DoHandleECMsg(message, wParam, lParam);
  auto* request = reinterpret_cast<TKeyCarrierRequest*>(wParam);
  if (!request) return 0;
  // A carrier that another receiver has already entered is kept, and the answer is then 1 as well.
  // Otherwise the first selected unit with a key carrier of non-zero type fills the request.
  if (!request->carrier && GetDevice()) {
    Bo_ns::TObjectsList& selection = GetSelectedList();
    for (std::uint32_t i = 0; i < selection.Count() && !request->carrier; ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(selection.GetItem(i).TryGetEditObject());
      Mpd_ns::IIOUnit* unit = ident && ident->GetUnit() ? GetDevice()->GetIOUnit(ident->GetUnit()) : nullptr;
      Mpd_ns::IKeyCarrier* carrier = unit ? unit->AsKeyCarrier() : nullptr;
      if (carrier && GetKeyCarrierType(carrier) != 0) request->carrier = carrier;
    }
  }
  return request->carrier ? 1 : 0;
}

Mpd_ns::IIOUnit* TEditControllerConsoleUnit::GetCurrentIOUnit() {
  Mpd_ns::TBUnitItemIdent* ident =
      GetSelectedCount() > 0 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
  if (!ident || !GetDevice()) return nullptr;
  // Units, ports, keys, displays and encoders lead to the unit that holds them. For a free mount
  // position that is the desk, because its ident carries the desk's number.
  const std::uint16_t type = ident->GetType();
  if (type != Mpd_ns::UNIT_ITEM_UNIT_OR_PORT && type != kIOUnitItemKeys &&
      type != kIOUnitItemDisplays && type != kIOUnitItemEncoders)
    return nullptr;
  return GetDevice()->GetIOUnit(ident->GetUnit());
}

// ---- the console edit controller

void TEditControllerConsoleUnit::CreateUnitEditController() {
  if (!GetUnitEditController(false)) {
    Mpd_ns::IIOUnit* desk = console_ ? console_->GetConsoleUnit() : nullptr;
    Mpd_ns::IBaseDevice* device = desk ? desk->AsMPO()->GetDevice() : GetDevice();
    // The device is aligned with the one the desk belongs to before the edit controller is made,
    // so both work on the same device.
    if (device != GetDevice()) SetDevice(device, false);
    auto* edit = new Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr(L"Console");
    Adopt(edit);
    edit->OnConsoleGroupsChanged = [this](void*, const Qrbconsoleeditctrlr_ns::TConsoleGroups& groups) {
      groups_ = groups;
      // The stable sort groups the entries by Kind and keeps the order they arrived in within one
      // Kind. It has to precede the refill of the boxes, which follows that order.
      std::stable_sort(groups_.begin(), groups_.end(),
                       [](const auto& a, const auto& b) { return a.Kind < b.Kind; });
      UpdateConsoleBoxes();
    };
    edit->OnEditStop = [this](void* sender) { CEC_HandelEditStop(sender); };
    // No executor is lent to the console: its console groups are found on the main thread.
    edit->SetRunTasksInline(true);
    // This callback can be entered twice for one change. The first call sets the flag and starts
    // the type action; if that action makes the edit controller call back, the second call finds
    // the flag set and applies the type directly instead of starting another action.
    edit->OnChangeConsoleType = [this](void*, Mpd_ns::IIOUnit* unit, std::int32_t partType, std::uint32_t* mode) {
      // Within a console type action the unit takes the type at once: that action is running.
      if (changingConsoleType_ && unit) {
        TQRBEditCtrlDragObject change(nullptr, this);
        Mpd_ns::TBUnitItemIdent ident(ConsUnitNumber(unit), 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, unit->AsMPO(),
                                      ConsUnitDeviceNumber(GetDevice()));
        change.AddSrcObject(&ident, true, nullptr);
        // The part type and, when given, the mode travel as named parameters, the form in which
        // the type action hands them over as well.
        change.SetParam(L"TypeID", static_cast<std::uint32_t>(partType));
        if (mode) change.SetParam(L"ModeID", *mode);
        // The qualified call goes past this class's own override straight to the base class, which
        // changes the unit itself.
        return TEditControllerMPIOUnit::DoSetIOUnitType(&change);
      }
      // The console edit controller changes the type itself: its action 113 goes to the unit.
      changingConsoleType_ = true;
      // The destructor clears the flag on every way out, an exception included. A flag left set
      // would make the next type change skip its action.
      struct TDone {
        bool& flag;
        ~TDone() { flag = false; }
      } done{changingConsoleType_};
      return SetIOUnitType(static_cast<std::uint32_t>(partType), mode, nullptr);
    };
  }
  TEditControllerMPIOUnit::CreateUnitEditController();
}

Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* TEditControllerConsoleUnit::GetConsoleEditController() {
  return dynamic_cast<Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr*>(GetUnitEditController(true));
}

bool TEditControllerConsoleUnit::SetIOUnit(Mpd_ns::IIOUnit* unit, bool rebuild) {
  // The base class is told not to rebuild, because console_ still names the old console at this
  // point and the rows would come from it. The rebuild follows at the end, once the console is
  // known.
  if (!TEditControllerMPIOUnit::SetIOUnit(unit, false)) {
    // A rebuild asked for is carried out even when the base class reports no change of unit.
    if (rebuild) UpdateObjectsList();
    return false;
  }
  Mpd_ns::IConsoleNet* console = unit ? unit->GetConsoleNet() : nullptr;
  // Moving between units of the same console keeps the group terms and the edit controller's
  // state; they are renewed only when the console itself differs.
  if (console != console_) {
    console_ = console;
    consGroups_.Clear();
    if (Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr)
      db->ListKeyTerms(L"CONSOLE_GROUPS", consGroups_, nullptr);
    // While the controller is off or asleep the edit controller is not fetched, so it is not told
    // about the new console here.
    if (GetEditMode() != cmOff && !IsSleepingMode(GetEditMode()))
      if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController())
        edit->SetConsoleUnit(console_ ? console_->GetConsoleUnit() : nullptr);
  }
  if (rebuild) UpdateObjectsList();
  return true;
}

bool TEditControllerConsoleUnit::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
  Mpd_ns::IIOUnit* desk = console_ ? console_->GetConsoleUnit() : nullptr;
  // Free mount positions carry the desk's number in their ident, so comparing unit numbers sends
  // them to the base class together with the desk itself. What remains is a mounted module.
  if (!ident || !ident->IsUnit() || !desk || !GetDevice() || ident->GetUnit() == ConsUnitNumber(desk))
    return TEditControllerMPIOUnit::DeleteElementFromContext(entry);
  Mpd_ns::IIOUnit* unit = GetDevice()->GetIOUnit(ident->GetUnit());
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
  if (!unit || !edit) return false;
  // The entry gives up its object before the module goes, so everything needed from the ident has
  // to be read above this line.
  entry.listObject->ReleaseObject();
  return edit->DeleteUnit(unit) == Unitslink_ns::uer_Success;
}

std::uint32_t TEditControllerConsoleUnit::GetMountedModuleCount() {
  Mpd_ns::IIOUnit* desk = console_ ? console_->GetConsoleUnit() : nullptr;
  if (!desk) return 0;
  Bo_ns::TObjectsList mounted(this, L"ECCUSubMntUnits");
  // The list is needed as a receiver for the call; the result is the count that the console
  // returns.
  return console_->GetSubMountedUnits(desk, &mounted, false);
}

void TEditControllerConsoleUnit::CEC_HandelEditStop(void* sender) {
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerConsoleUnit::CEC_HandelEditStop", this, 0, true);
  std::int32_t kind = Unitslink_ns::uet_Unkown;
  std::int32_t result = Unitslink_ns::uer_UnknownResult;
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(false);
  // The sender is an untyped pointer, so it is first compared with the edit controller itself.
  // Anything else is taken as an IQRBEditObject before the dynamic cast, so a caller has to pass a
  // pointer to exactly that base or null.
  if (sender && sender == edit) {
    kind = edit->GetLastEditKind();
    result = edit->GetLastEditResult();
  } else if (auto* drag = sender ? dynamic_cast<Unitslink_ns::TQRBUnitDragCtrlObj*>(
                                       static_cast<Bo_ns::IQRBEditObject*>(sender))
                                 : nullptr) {
    kind = drag->Kind;
    result = drag->Result;
  }
  const bool finished = result == Unitslink_ns::uer_Success;
  switch (kind) {
    // A successful edit of one of these kinds recomputes the modules without a controller
    // assignment. A failed edit, or an unknown sender with its default result, skips this.
    case 4: case 12: case 16: case 18: case 21: case 22: case 23: case 24:
      if (finished) {
        UpdateInvalidCtrlrConsMods();
        profile.AddCheckpoint(L"UpdateInvalidCtrlrConsMods()", false);
      }
      break;
    default: break;
  }
  // Kind 16 also refits the view, and this comes after the invalid modules were updated.
  if (finished && kind == 16 && painter_) {
    painter_->FitAndCenterView();
    profile.AddCheckpoint(L"up->FitAndCenterView()", false);
  }
  // The general handler runs whatever the kind and result, so failed edits are also reported to
  // it.
  UEC_HandelEditStop(sender);
  profile.AddCheckpoint(L"UEC_HandelEditStop(Sender)", false);
}

// ---- the list

void TEditControllerConsoleUnit::FillElementList(Bo_ns::TObjectsList* list) {
  if (!list || !console_ || !GetDevice()) return;
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerConsoleUnit::OnFillObjectsList", this, 0, true);
  Bo_ns::TObjectsList consoles(this, L"ECCON_OFO_Consoles");
  Mpd_ns::IIOUnit* current = GetIOUnit();
  // A desk can belong to several consoles, and when it is the current unit they are all listed.
  // For a unit of another kind the list holds just the console found by SetIOUnit.
  if (current && current->GetUnitKind() == kConsUnitKindDesk) current->GetConsoleNet(&consoles);
  else consoles.Add(Bo_ns::TListObject(console_->AsMPO(), 0, L""));
  for (std::uint32_t i = 0; i < consoles.Count(); ++i) {
    auto* object = consoles.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    if (auto* console = object ? dynamic_cast<Mpd_ns::IConsoleNet*>(object) : nullptr)
      FillConsole(list, console);
  }
}

// Adds the rows of one console in a fixed order: desk, then each module followed by its items,
// then the free ports. With desk 4, module 7 on port 2 and free ports 3 and 5, the unit and port
// pairs are (4, 0), (7, 2), (4, 3) and (4, 5), with the items of module 7 after its own row.
void TEditControllerConsoleUnit::FillConsole(Bo_ns::TObjectsList* list, Mpd_ns::IConsoleNet* console) {
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerConsoleUnit::OnFillObjectsListConsole", this, 0, true);
  Mpd_ns::IIOUnit* desk = console->GetConsoleUnit();
  Mpd_ns::IBaseDevice* device = GetDevice();
  if (!desk) return;
  Bo_ns::TObjectsList mounted(this, L"ECCUSubMntUnits");
  console->GetSubMountedUnits(desk, &mounted, true);
  profile.AddCheckpoint(L"AConsole->GetSubMountedUnits(AConsole->GetConsoleUnit(), subMntd, true)", false);
  Bo_ns::TObjectsList free(this, L"ECCUFreePorts");
  device->GetUnitPortsIFList(kConsUnitFreePorts, desk, kConsUnitMount, &free);
  profile.AddCheckpoint(L"GetUnitPorts", false);
  const std::uint8_t deviceNumber = ConsUnitDeviceNumber(device);
  const std::uint16_t deskNumber = ConsUnitNumber(desk);
  // The desk has to be the first row: the automatic selection falls back to index 0 when no module
  // is mounted and expects the desk there.
  ConsUnitAddIdent(list, deskNumber, deskNumber, 0, desk, deviceNumber);
  for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
    auto* object = mounted.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    auto* unit = object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
    if (!unit) continue;
    ConsUnitAddIdent(list, mounted.GetItem(i).GetValue(), ConsUnitNumber(unit),
                     static_cast<std::uint16_t>(mounted.GetItem(i).GetSubValue()), unit, deviceNumber);
    // A unit of the sub-part kind gets its own row but no rows for its items.
    if (unit->GetUnitKind() != kConsUnitKindSubPart) FillIdentObjectsList(list, unit, false);
  }
  profile.AddCheckpoint(L"Mounted units", false);
  // A free position is named by the desk's number and the port, and its non-zero port tells it
  // apart from the row of the desk itself.
  for (std::uint32_t i = 0; i < free.Count(); ++i)
    ConsUnitAddIdent(list, deskNumber, deskNumber,
                     static_cast<std::uint16_t>(free.GetItem(i).GetValue()), desk, deviceNumber);
}

}  // namespace Qrbobjedit
