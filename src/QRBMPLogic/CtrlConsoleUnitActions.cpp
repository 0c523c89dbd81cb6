// The edit actions of the console unit controller: modules copied, cut and pasted onto free
// mount positions, a module's controller assignment, the highlight of modules whose controller
// assignment is missing, and the console's group and size through the two combo boxes.
#include <algorithm>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// Passed to both CanConnectToPartType and IsConnectable, so the port test and the device test ask
// about the same kind of connection.
constexpr const wchar_t* kConsActMount = L"RESOURCE.MOUNT";
constexpr std::uint32_t kConsActShowAssignment = 150;
constexpr std::uint32_t kConsActGroup = 151;
constexpr std::uint32_t kConsActSize = 152;
constexpr std::uint32_t kConsActSetController = 117;
// The same bit as kConsActPainterEditMode, 0x200 being 512, but put to another use: this one is
// joined to the painter's active modes, the other is handed over alone as its edit mode.
constexpr std::uint32_t kConsActPainterEdit = 0x200;
constexpr std::uint32_t kConsActPainterEditMode = 512;
constexpr const wchar_t* kConsActNoGroupText = L"filter consoles ...";

// Null means the ID has no name here, and GetActionName then asks the base class. 113 and
// kConsActSize share one name on purpose of the switch, so changing it alters both.
const wchar_t* ConsActName(std::uint32_t actionID) {
  switch (actionID) {
    case 3: return L"Copy Module";
    case 4: return L"Past Module";
    case 5: return L"Cut Module";
    case 7: return L"Delete Module";
    case 106: return L"Add + Connect Module";
    case 107: return L"Reconnect Module";
    case 108: return L"Disconnect Module";
    case 113:
    case kConsActSize: return L"Change Type";
    case kConsActSetController: return L"Set Controller Module";
    case kConsActGroup: return L"Change group of console types";
    default: return nullptr;
  }
}

// A parameter of type 0 counts as absent. This tells a parameter that was never set from one that
// was set to zero, which SetControllerModule depends on.
bool ConsActHasParam(TQRBEditCtrlDragObject* parameters, const wchar_t* name) {
  return parameters && parameters->GetParamData(name).GetType() != 0;
}

// Gives 0 as soon as one link from unit to mode, info and block object is missing.
// UpdateConsoleBoxes compares the result with the mode ID of a list entry, so 0 there matches an
// entry with mode 0.
std::uint32_t ConsActModeID(Mpd_ns::IIOUnit* unit) {
  Hwinfo_ns::IHWPartMode* mode = unit ? unit->GetPartMode() : nullptr;
  Hwinfo_ns::IHWInfo* info = mode ? mode->GetHWInfo() : nullptr;
  return info && info->GetBlockObject() ? info->GetBlockObject()->GetID() : 0;
}

// The unit an ident names. An ident with a device number names it by its key: the unit of that
// number on that device, none once it is deleted. Without one, its referenced unit, else the
// device's unit of that number.
Mpd_ns::IIOUnit* ConsActUnitOf(Mpd_ns::TBUnitItemIdent* ident, Mpd_ns::IBaseDevice* device) {
  // Unit number 0 names no unit, whatever device or reference the ident carries.
  if (!ident || ident->GetUnit() == 0) return nullptr;
  if (ident->GetDevice() != 0) {
    if (!device) return nullptr;
    Mpd_ns::IBaseDevice* owner = device;
    // An ident holds its device number in 8 bits, so the device's ID is narrowed the same way
    // before the two are compared. Only a different number needs the way through the project.
    if (static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID()) != ident->GetDevice()) {
      Mpd_ns::IMPProject* project = device->AsMPO()->GetProject();
      owner = project ? project->GetDevice(ident->GetDevice()) : nullptr;
    }
    return owner ? owner->GetIOUnit(ident->GetUnit()) : nullptr;
  }
  Bo_ns::IQRBEditObject* ref = ident->GetRefObject();
  if (auto* unit = ref ? dynamic_cast<Mpd_ns::IIOUnit*>(ref) : nullptr) return unit;
  if (auto* object = ref ? dynamic_cast<Mpd_ns::IMPObject*>(ref) : nullptr)
    if (auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(object)) return unit;
  return device ? device->GetIOUnit(ident->GetUnit()) : nullptr;
}

// Copied modules reach the clipboard as copies of their idents: the list's own idents go with
// the next rebuild of the list.
class TConsActOwnedScope {
 public:
  // Remembers whether the option was on already, so that a scope opened while it is on does not
  // switch it off at its end.
  explicit TConsActOwnedScope(TECOptions& options)
      : options_(options), had_(options.Contains(eco_OwnedObjects)) {
    options_.Include(eco_OwnedObjects);
  }
  // Runs on every way out of the block, an exception included, and so the controller's options are
  // as before once the copy ends.
  ~TConsActOwnedScope() {
    if (!had_) options_.Exclude(eco_OwnedObjects);
  }
  // A copy would run the destructor a second time and could take the option away while the first
  // scope still needs it.
  TConsActOwnedScope(const TConsActOwnedScope&) = delete;
  TConsActOwnedScope& operator=(const TConsActOwnedScope&) = delete;

 private:
  // Held by reference, so the options must outlive the scope.
  TECOptions& options_;
  bool had_;
};

}  // namespace

// ---- names, the action records and their enabling

void TEditControllerConsoleUnit::DoCreateActions() {
  // All four actions end in OnActionExecute; the ID alone tells them apart later. They are added
  // ahead of the base class's own actions.
  AddAction(kConsActShowAssignment, L"ECA_CHK_CONTRLR_ASSIGNESTATE", L"Show Controller assignement",
            [this](TQRBECAction* sender) { OnActionExecute(sender); }, L"", L"");
  AddAction(3, L"ECA_COPY_MODULES", L"Copy", [this](TQRBECAction* sender) { OnActionExecute(sender); },
            L"Ctrl+C", L"");
  AddAction(5, L"ECA_CUT_MODULES", L"Cut", [this](TQRBECAction* sender) { OnActionExecute(sender); },
            L"Ctrl+X", L"");
  AddAction(4, L"ECA_PAST_MODULES", L"Paste", [this](TQRBECAction* sender) { OnActionExecute(sender); },
            L"Ctrl+V", L"");
  // Can be looked up only after AddAction above has made it. DoOnAction takes the wanted highlight
  // state from this action's Checked.
  if (TQRBECAction* show = GetActionList() ? GetActionList()->Find(kConsActShowAssignment) : nullptr)
    show->AutoCheck = true;
  TEditControllerMPIOUnit::DoCreateActions();
}

std::wstring TEditControllerConsoleUnit::GetActionName(std::uint32_t actionID) {
  if (const wchar_t* name = ConsActName(actionID)) return name;
  return TEditControllerMPIOUnit::GetActionName(actionID);
}

Mpd_ns::IIOUnit* TEditControllerConsoleUnit::DeskUnit() const {
  return console_ ? console_->GetConsoleUnit() : nullptr;
}

// True for a unit mounted directly on the console unit. The ident must match a mounted entry in
// both unit number and port, and the unit's peer at that port must be the console unit itself. For
// unit 12 at port 1, an entry of unit 12 with sub value 1 passes only if the peer at port 1 is the
// console; a unit whose peer there is another module fails.
bool TEditControllerConsoleUnit::IsDeskModule(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
  Mpd_ns::IIOUnit* desk = DeskUnit();
  if (!ident || !ident->IsUnit() || !desk) return false;
  Bo_ns::TObjectsList mounted(this, L"ECCUSubMntUnits");
  console_->GetSubMountedUnits(desk, &mounted, false);
  for (std::uint32_t i = 0; i < mounted.Count(); ++i) {
    auto* object = mounted.GetItem(i).GetMPObject<Mpd_ns::IMPObject>();
    auto* unit = object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
    // Another unit's entry is passed over. A mismatch of the port further down does not end the
    // search either, since a later entry may name the same unit with the right port.
    if (!unit || unit->AsMPO()->AsBO()->GetID() != ident->GetUnit()) continue;
    const auto port = static_cast<std::uint32_t>(mounted.GetItem(i).GetSubValue());
    std::uint32_t peerPort = 0;
    if (port == ident->GetPort() && unit->GetPeerAtPort(port, peerPort) == desk) return true;
  }
  return false;
}

bool TEditControllerConsoleUnit::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 3:
    case 5: {
      // One module of the console in the selection is enough to enable copy and cut. CopyModules
      // applies the same test to each element and leaves the others out, so a mixed selection
      // works.
      enabled = false;
      Bo_ns::TObjectsList& selection = GetSelectedList();
      for (std::uint32_t i = 0; i < selection.Count() && !enabled; ++i)
        enabled = IsDeskModule(selection.GetItem(i).TryGetEditObject());
      break;
    }
    // Asked afresh: the clipboard's remembered answer is per change of the clipboard, while this
    // one also follows the selected mount positions.
    case 4: enabled = CanPaste(); break;
    case 52:
    case kConsActShowAssignment:
    case kConsActGroup:
    case kConsActSize: enabled = true; break;
    default: return TEditControllerMPIOUnit::IsActionEnabled(actionID, parameters);
  }
  // The event has the last word on the actions decided in this switch: it is given the computed
  // state and its answer replaces it. IDs left to the base class have returned before this point.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// ---- copy, cut and paste of modules

bool TEditControllerConsoleUnit::CopyModules(std::uint32_t mode) {
  // Serves copy and cut alike. The mode is the action ID, 3 or 5, and is stored with the objects;
  // PasteModules reads it back to learn whether the sources have to go. A cut removes nothing at
  // this stage.
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard) return false;
  std::vector<Bo_ns::IQRBEditObject*> modules;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (std::uint32_t i = 0; i < selection.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = selection.GetItem(i).TryGetEditObject();
    if (IsDeskModule(element)) modules.push_back(element);
  }
  // Checked before the clipboard is cleared, so a copy that finds no module leaves the earlier
  // content in place.
  if (modules.empty()) return false;
  // Must be in force while AddObject runs, because each key below is a local that ends with its
  // pass of the loop.
  TConsActOwnedScope owned(OptionsRef());
  clipboard->Clear();
  // The clipboard keeps each module's key only, with this device's number: a module deleted
  // after the copy leaves no reference behind, and the paste finds no unit for it.
  const auto deviceNumber = static_cast<std::uint8_t>(GetDevice() ? GetDevice()->AsMPO()->AsBO()->GetID() : 0);
  for (Bo_ns::IQRBEditObject* module : modules) {
    Mpd_ns::TBUnitItemIdent key(*UnitItemIdentOf(module));
    // An ident that names a device already keeps it. The others get this device's number, which
    // makes ConsActUnitOf look the unit up by number at paste time and not through a reference.
    if (key.GetDevice() == 0) key.SetDevice(deviceNumber);
    clipboard->AddObject(this, mode, &key);
  }
  return true;
}

bool TEditControllerConsoleUnit::CheckPastePair(Bo_ns::IQRBEditObject* copied,
                                                Bo_ns::IQRBEditObject* target,
                                                Mpd_ns::IIOUnit*& module, Mpd_ns::IIOUnit*& owner,
                                                std::uint16_t& port) {
  // Decides whether one copied module can go to one selected position, and hands back the units
  // and the port. The three results count only when it returns true: an early refusal leaves them
  // untouched, a later one has filled them. Callers therefore set them to null and 0 first.
  Mpd_ns::TBUnitItemIdent* source = UnitItemIdentOf(copied);
  Mpd_ns::TBUnitItemIdent* position = UnitItemIdentOf(target);
  if (!source || !source->IsUnit() || !position || !position->IsPort()) return false;
  module = ConsActUnitOf(source, GetDevice());
  owner = GetDevice() ? GetDevice()->GetIOUnit(position->GetUnit()) : nullptr;
  port = position->GetPort();
  // A module cannot be mounted on itself, which is what equal pointers would mean here.
  if (!module || !owner || module == owner) return false;
  // Only a free mount position takes a module: a module's own entry names its mount port too.
  std::uint32_t peerPort = 0;
  if (owner->GetPeerAtPort(port, peerPort) != nullptr) return false;
  // Two conditions have to hold: the owner's port must accept the part type, and the device must
  // find the pair connectable. The interface list is only there to satisfy the call; the returned
  // flag decides.
  if (!owner->CanConnectToPartType(port, module->GetTypeID(), kConsActMount)) return false;
  Mpd_ns::IBaseDevice* device = owner->AsMPO()->GetDevice();
  Bo_ns::TObjectsList interfaces(this, L"ECCU_PasteIFs");
  return device && device->IsConnectable(owner, module->GetTypeID(), kConsActMount, &interfaces);
}

// Pairs the clipboard with the selection by index: the first copied module goes to the first
// selected position, and so on. One pair that fails refuses the whole paste, so enabling is
// stricter than the paste, which works pair by pair.
bool TEditControllerConsoleUnit::CanPaste() {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || !console_ || !GetDevice()) return false;
  // The entries are read as unit idents below, so content of another class is turned away first.
  if (!(clipboard->GetClassID() == Mpd_ns::CLSID_TBUnitItemIdent)) return false;
  Bo_ns::TObjectsList copied(this, L"ECCU_PasteSrc");
  clipboard->GetObjects(copied);
  Bo_ns::TObjectsList& selection = GetSelectedList();
  // The counts must agree exactly. Two copied modules and three selected positions give false, and
  // so does an empty clipboard.
  if (copied.Count() == 0 || copied.Count() != selection.Count()) return false;
  for (std::uint32_t i = 0; i < copied.Count(); ++i) {
    Mpd_ns::IIOUnit* module = nullptr;
    Mpd_ns::IIOUnit* owner = nullptr;
    std::uint16_t port = 0;
    if (!CheckPastePair(copied.GetItem(i).TryGetEditObject(), selection.GetItem(i).TryGetEditObject(),
                        module, owner, port))
      return false;
  }
  return true;
}

// Adds a new part for each pair, in order, and returns true only if all of them went in. With
// three pairs of which the second fails, the first stays pasted, the third is not tried, and a cut
// keeps its sources.
bool TEditControllerConsoleUnit::PasteModules(TQRBEditCtrlDragObject* parameters) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  if (!clipboard || !GetDevice()) return false;
  if (!(clipboard->GetClassID() == Mpd_ns::CLSID_TBUnitItemIdent)) return false;
  Bo_ns::TObjectsList copied(this, L"ECCU_PasteSrc");
  clipboard->GetObjects(copied);
  if (copied.Count() == 0 || copied.Count() != GetSelectedCount()) return false;
  // The selection is taken first: each added module rebuilds the list and selects itself.
  struct TPastePair {
    Mpd_ns::IIOUnit* module = nullptr;
    Mpd_ns::IIOUnit* owner = nullptr;
    std::uint16_t port = 0;
    // While this is false, the other fields may be null or half filled and must not be used.
    bool valid = false;
  };
  std::vector<TPastePair> pairs;
  Bo_ns::TObjectsList& selection = GetSelectedList();
  for (std::uint32_t i = 0; i < copied.Count(); ++i) {
    TPastePair pair;
    pair.valid = CheckPastePair(copied.GetItem(i).TryGetEditObject(), selection.GetItem(i).TryGetEditObject(),
                                pair.module, pair.owner, pair.port);
    // Refused pairs are kept as well, so that the loop below stops at the right place and reports
    // failure.
    pairs.push_back(pair);
  }
  bool all = true;
  // By number: the clipboard's removal may have deleted a module already.
  std::vector<std::uint32_t> cutModules;
  const std::uint8_t device = static_cast<std::uint8_t>(GetDevice()->AsMPO()->AsBO()->GetID());
  for (const TPastePair& pair : pairs) {
    // A pair checked before an earlier one was pasted is checked again: that one may have taken
    // the position's room.
    Mpd_ns::IIOUnit* module = pair.module;
    std::uint32_t peerPort = 0;
    // The valid flag is tested first, as the owner may be null in a pair that was refused.
    if (!pair.valid || pair.owner->GetPeerAtPort(pair.port, peerPort) != nullptr) {
      all = false;
      break;
    }
    Bo_ns::TObjectsList interfaces(this, L"ECCU_PasteIFs");
    Mpd_ns::IBaseDevice* target = pair.owner->AsMPO()->GetDevice();
    if (!target || !target->IsConnectable(pair.owner, module->GetTypeID(), kConsActMount, &interfaces)) {
      all = false;
      break;
    }
    // The new part is created with the mode bits of its source, so it starts in the same mode.
    const auto modeBits = static_cast<std::int32_t>(module->GetModeBits());
    const Mpd_ns::TUnitItemIdent at(device, static_cast<std::uint16_t>(pair.owner->AsMPO()->AsBO()->GetID()),
                                    pair.port);
    // Receives the ident of the part just made. Its unit number is the way to the new unit in the
    // next step.
    Mpd_ns::TBUnitItemIdent created;
    if (!AddAndConnectPart(module->GetTypeID(), &modeBits, &at, &created)) {
      all = false;
      break;
    }
    Mpd_ns::IIOUnit* made = GetDevice()->GetIOUnit(created.GetUnit());
    // Copies the source's data onto the new unit. The test guards against a missing unit and
    // against assigning a unit to itself.
    if (made && made != module) made->AsMPO()->AsEO()->AssignFrom(module->AsMPO()->AsEO());
    // Noted only once the part has been added, so the list holds just the modules that have a
    // pasted counterpart.
    cutModules.push_back(module->AsMPO()->AsBO()->GetID());
  }
  // Only a cut, mode 5, that was pasted completely removes its sources. After a partial paste they
  // all remain, and no module is lost that has no counterpart yet.
  if (clipboard->GetMode() == 5 && all) {
    if (parameters) parameters->ClearSrcObjects();
    clipboard->RemoveCutObjects(Bo_ns::TObjectsList(this, L"ECCU_PasteSkip"));
    // The clipboard's removal deletes one module at a time only: the others go here, in this
    // paste's undo step.
    Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
    // Each number is looked up again. A module the clipboard has removed already is no longer
    // found and is skipped.
    for (std::uint32_t number : cutModules)
      if (Mpd_ns::IIOUnit* still = GetDevice()->GetIOUnit(number); edit && still) edit->DeleteUnit(still);
  }
  // Done after a failure too, because pairs before the failing one may have added modules.
  UpdateObjectsList();
  // The painter shows the modules added.
  if (Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController()) edit->UpdateViews();
  return all;
}

// ---- the controller assignment and its highlight

bool TEditControllerConsoleUnit::SetControllerModule(TQRBEditCtrlDragObject* parameters) {
  // The parameters present choose the operation. PortCurrent with ControllerID changes an existing
  // assignment, PortCurrent alone removes it, ControllerID alone makes a new one, and with neither
  // nothing changes and the result is false.
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
  if (!edit || !parameters) return false;
  TECGUILockScope lock(*this);
  const bool hasController = ConsActHasParam(parameters, L"ControllerID");
  const bool hasCurrent = ConsActHasParam(parameters, L"PortCurrent");
  const std::uint32_t controller = hasController ? parameters->GetParamUInt(L"ControllerID") : 0;
  const std::uint32_t current = hasCurrent ? parameters->GetParamUInt(L"PortCurrent") : 0;
  // Read without a test for presence; it matters only in the two cases that have a ControllerID.
  const std::uint32_t port = parameters->GetParamUInt(L"PortNew");
  bool changed = false;
  if (hasCurrent && hasController) changed = edit->ChangeControllerPort(current, controller, port);
  else if (hasCurrent) changed = edit->UnassignControllerPort(current);
  else if (hasController) changed = edit->AssignControllerPort(controller, port);
  // The views and the list are refreshed whether or not the assignment changed.
  edit->UpdateViews();
  UpdateObjectsList();
  return changed;
}

// Setting the state it already has does nothing, so the lists are not rebuilt and no event is
// raised.
void TEditControllerConsoleUnit::SetShowControllerAssignment(bool on) {
  if (on == showAssignment_) return;
  showAssignment_ = on;
  UpdateInvalidCtrlrConsMods();
}

// Rebuilds both highlight lists from nothing. With the highlight off they are left empty and the
// event is still raised, so that listeners can drop what they had marked. Without a console edit
// controller the lists, the counter and the listeners are left alone.
void TEditControllerConsoleUnit::UpdateInvalidCtrlrConsMods() {
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit =
      dynamic_cast<Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr*>(GetUnitEditController(false));
  if (!edit) return;
  ++invalidUpdates_;
  modsInvalid_.Clear();
  modsSoSC_.Clear();
  if (showAssignment_) edit->GetInvalidControllerModules(modsInvalid_, &modsSoSC_);
  if (OnHighlightListsChanged) OnHighlightListsChanged(this);
}

// The edit controller reports the ports for its selected ident, so a given module is selected
// there first and stays selected afterwards. A null module asks for the ports of the current
// selection.
std::uint32_t TEditControllerConsoleUnit::GetControllerPorts(Mpd_ns::IIOUnit* module,
                                                           Bo_ns::TObjectsList& list) {
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
  if (!edit) return 0;
  if (module)
    edit->SetSelectedIdent(Mpd_ns::TBUnitItemIdent(static_cast<std::uint16_t>(module->AsMPO()->AsBO()->GetID()),
                                                   0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0),
                           false);
  return edit->GetConsoleModuleControllerPorts(list);
}

void TEditControllerConsoleUnit::SetPainterEditMode(bool on) {
  if (on == painterEdit_) return;
  // Stored before the painter is tested, so the wish is recorded even when there is no painter.
  painterEdit_ = on;
  if (!painter_) return;
  // The edit bit is added to the normal modes without changing painterModes_, which is why
  // switching off can simply hand them back. With painterModes_ at 3 the painter gets 0x203, and 3
  // again later.
  painter_->SetActiveModes(on ? painterModes_ | kConsActPainterEdit : painterModes_);
  painter_->SetEditMode(on ? kConsActPainterEditMode : 0);
}

// ---- the console type, its group and its size

bool TEditControllerConsoleUnit::DoSetIOUnitType(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IIOUnit* desk = DeskUnit();
  Bo_ns::IQRBEditObject* first = parameters && parameters->SrcObjects().Count() == 1
                                     ? parameters->SrcObjects().GetItem(0).TryGetEditObject()
                                     : nullptr;
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(first);
  // Only a single source that names the console unit as a whole, not one of its ports, counts as a
  // change of the console type.
  const bool onDesk = desk && ident && ident->IsUnit() && !ident->IsPort() &&
                      ident->GetUnit() == desk->AsMPO()->AsBO()->GetID();
  // While DoChangeUnitType is at work the flag is set, and a call that comes back here goes to the
  // base class. Without it the two methods could call each other without end.
  if (!onDesk || changingConsoleType_) return TEditControllerMPIOUnit::DoSetIOUnitType(parameters);
  return DoChangeUnitType(parameters);
}

bool TEditControllerConsoleUnit::DoChangeUnitType(TQRBEditCtrlDragObject* parameters) {
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
  if (!edit || !parameters) return false;
  const auto typeID = static_cast<std::int32_t>(parameters->GetParamUInt(L"TypeID"));
  const auto modeID = static_cast<std::int32_t>(parameters->GetParamUInt(L"ModeID"));
  // The type and mode are read out above before the sources are dropped.
  parameters->ClearSrcObjects();
  changingConsoleType_ = true;
  bool set = false;
  try {
    set = edit->SetConsoleType(Bo_ns::TListObject(typeID, L"", modeID), true);
  } catch (...) {
    // The flag has to be cleared on the error path too. Left set, it would send each later change
    // of the console type to the base class.
    changingConsoleType_ = false;
    throw;
  }
  changingConsoleType_ = false;
  if (set) edit->SetACTSEnabled(false);
  return set;
}

// Looks the group number up in consGroups_ and filters by the caption found there. A number that
// is not in the list changes nothing and returns false.
bool TEditControllerConsoleUnit::ChangeConsoleGroup(TQRBEditCtrlDragObject* parameters) {
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit = GetConsoleEditController();
  if (!edit || !parameters) return false;
  const auto group = static_cast<std::int32_t>(parameters->GetParamInt(L"GroupID"));
  for (std::uint32_t i = 0; i < consGroups_.Count(); ++i) {
    const Bo_ns::TListObject& term = consGroups_.GetItemConst(i);
    if (term.GetValue() != group) continue;
    // Only group 1 switches this on; choosing any other group switches it off, before the new
    // filter is set.
    edit->SetACTSEnabled(term.GetValue() == 1);
    edit->SetPrefilter(term.GetCaption(), false);
    return true;
  }
  return false;
}

bool TEditControllerConsoleUnit::ChangeConsoleSize(TQRBEditCtrlDragObject* parameters) {
  Mpd_ns::IIOUnit* desk = DeskUnit();
  if (!desk || !parameters) return false;
  TECGUILockScope lock(*this);
  const std::uint32_t typeID = parameters->GetParamUInt(L"TypeID");
  const std::uint32_t modeID = parameters->GetParamUInt(L"ModeID");
  // A fresh drag object with the console unit as its one source, at port 0, is the form that
  // DoSetIOUnitType recognizes as a change of the console type. The sources of the incoming
  // parameters are not used.
  TQRBEditCtrlDragObject change(nullptr, this);
  Mpd_ns::TBUnitItemIdent ident(static_cast<std::uint16_t>(desk->AsMPO()->AsBO()->GetID()), 0,
                                Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, desk->AsMPO(),
                                static_cast<std::uint8_t>(GetDevice() ? GetDevice()->AsMPO()->AsBO()->GetID() : 0));
  change.AddSrcObject(&ident, true, nullptr);
  return SetIOUnitType(typeID, &modeID, &change);
}

void TEditControllerConsoleUnit::OnGroupBoxChange(std::int32_t index) {
  // An index of -1, for no choice, or one past the end is ignored.
  if (!groupBox_ || index < 0 || index >= groupBox_->GetCount()) return;
  TQRBEditCtrlDragObject parameters(nullptr, this);
  // The item carries the group's Kind, set in UpdateConsoleBoxes, and not its position in the box.
  parameters.SetParam(L"GroupID", static_cast<std::int32_t>(groupBox_->GetItemObject(index)));
  parameters.ActionID = kConsActGroup;
  ExecuteAction(kConsActGroup, &parameters);
}

void TEditControllerConsoleUnit::OnSizeBoxChange(std::int32_t index) {
  if (!sizeBox_ || index < 0 || index >= sizeBox_->GetCount()) return;
  // The item carries an index into consSizes_, which is checked again because that list is rebuilt
  // apart from this call.
  const auto entry = static_cast<std::uint32_t>(sizeBox_->GetItemObject(index));
  if (entry >= consSizes_.Count()) return;
  const Bo_ns::TListObject& size = consSizes_.GetItemConst(entry);
  TQRBEditCtrlDragObject parameters(nullptr, this);
  // Type and mode are copied into the parameters before the action runs, so the action does not
  // depend on the list entry staying in place.
  parameters.SetParam(L"TypeID", static_cast<std::uint32_t>(size.GetValue()));
  parameters.SetParam(L"ModeID", static_cast<std::uint32_t>(size.GetSubValue()));
  parameters.ActionID = kConsActSize;
  ExecuteAction(kConsActSize, &parameters);
}

// Fills both boxes from the console groups and selects the entries that fit the current console
// unit. Without an edit controller there are no groups, and both boxes end up empty and disabled.
void TEditControllerConsoleUnit::UpdateConsoleBoxes() {
  if (!groupBox_ || !sizeBox_) return;
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerConsoleUnit::UpdateConsoleBoxes", this, 0, true);
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit =
      dynamic_cast<Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr*>(GetUnitEditController(false));
  groups_ = edit ? edit->GetConsoleGroups() : Qrbconsoleeditctrlr_ns::TConsoleGroups();
  // Orders the groups by Kind; groups of equal Kind keep the order they came in. It must be done
  // before the search below, which keeps a pointer into groups_.
  std::stable_sort(groups_.begin(), groups_.end(), [](const auto& a, const auto& b) { return a.Kind < b.Kind; });
  Mpd_ns::IIOUnit* unit = edit ? edit->GetConsoleUnit() : nullptr;
  const std::uint32_t unitType = unit ? unit->GetTypeID() : 0;
  const std::uint32_t unitMode = ConsActModeID(unit);
  Hwinfo_ns::IHWInfoDB* db = unit ? unit->AsMPO()->GetHWInfoDB() : nullptr;
  const Qrbconsoleeditctrlr_ns::TConsoleGroup* current = nullptr;

  groupBox_->BeginUpdate();
  groupBox_->Clear();
  std::int32_t currentIndex = -1;
  for (const Qrbconsoleeditctrlr_ns::TConsoleGroup& group : groups_) {
    std::wstring text;
    if (db) {
      // The caption is tried in steps: the text for the define name, the text for the name with
      // its prefix, then the bare name. If all are empty, or there is no database, the number is
      // shown, so Kind 3 reads "3".
      const std::wstring name = db->GetDefineName(L"CONSOLEGROUP", static_cast<std::uint32_t>(group.Kind));
      text = db->GetText(name);
      if (text.empty()) text = db->GetText(L"CONSOLEGROUP." + name);
      if (text.empty()) text = name;
    }
    if (text.empty()) text = std::to_wstring(group.Kind);
    // The first group that holds the unit's type together with its mode becomes the current one;
    // after that the search is skipped for the remaining groups.
    for (std::uint32_t i = 0; !current && unit && i < group.Consoles.Count(); ++i) {
      const Bo_ns::TListObject& entry = group.Consoles.GetItemConst(i);
      if (static_cast<std::uint32_t>(entry.GetValue()) == unitType &&
          static_cast<std::uint32_t>(entry.GetSubValue()) == unitMode) {
        current = &group;
        // Taken before the group's own item is added: with two items in the box the count is 2,
        // which is the index the third will get.
        currentIndex = groupBox_->GetCount();
      }
    }
    groupBox_->AddItem(text, group.Kind);
  }
  // A current group of Kind 0 or below is still selected, but both boxes are disabled.
  const bool enabled = current && current->Kind > 0;
  groupBox_->SetItemIndex(currentIndex);
  groupBox_->SetEnabled(enabled);
  groupBox_->AdjustDropDownWidth();
  groupBox_->EndUpdate();

  sizeBox_->BeginUpdate();
  sizeBox_->Clear();
  sizeBox_->SetEnabled(enabled);
  // Emptied even when no group is current, so no entry of an earlier console stays behind for
  // OnSizeBoxChange.
  consSizes_.Clear();
  std::int32_t sizeIndex = -1;
  if (!current) {
    sizeBox_->SetItemIndex(-1);
    sizeBox_->SetText(kConsActNoGroupText);
  } else {
    const std::uint32_t modeBits = unit ? unit->GetModeBits() : 0;
    for (std::uint32_t i = 0; i < current->Consoles.Count(); ++i) {
      const Bo_ns::TListObject& entry = current->Consoles.GetItemConst(i);
      // Added in step with the box items, so that the index stored in each item finds its entry
      // here.
      consSizes_.Add(Bo_ns::TListObject(entry.GetValue(), entry.GetCaption(), entry.GetSubValue()));
      const auto partType = static_cast<std::uint32_t>(entry.GetValue());
      const auto modeID = static_cast<std::uint32_t>(entry.GetSubValue());
      Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(partType) : nullptr;
      Hwinfo_ns::IHWInfo* info = part ? part->GetHWInfo() : nullptr;
      // A part the database does not know is shown by its type number.
      std::wstring text = info ? info->GetClassName() : std::to_wstring(partType);
      Hwinfo_ns::IHWPartMode* mode = part ? db->GetPartMode(part, modeID) : nullptr;
      Hwinfo_ns::IHWInfo* modeInfo = mode ? mode->GetHWInfo() : nullptr;
      // Mode 0 adds no name. A full caption reads as class name, mode name in brackets, then the
      // description after a comma.
      if (modeInfo && modeID != 0) text += Platform::FormatW(L" (%s)", part->GetModeName(&modeID).c_str());
      // The description of the part in that mode; a part without one shows none.
      const std::wstring description = part ? part->GetModeDescription(&modeID) : std::wstring();
      if (!description.empty()) text += Platform::FormatW(L", %s", description.c_str());
      sizeBox_->AddItem(text, static_cast<std::intptr_t>(i));
      const std::uint32_t bits =
          modeInfo ? modeInfo->GetPropertyManager()->GetPropertyUInt32(L"ActiveFctBlockBits") : 0;
      // The first entry of the unit's type that fits its mode is selected. If mode information
      // exists, its block bits are compared with the unit's: for a unit with bits 5, an entry with
      // bits 3 is passed over and one with 5 taken. Otherwise the mode IDs decide.
      if (sizeIndex < 0 && partType == unitType && (modeInfo ? bits == modeBits : modeID == unitMode))
        sizeIndex = static_cast<std::int32_t>(i);
    }
    // Still -1 if no entry fits, which leaves the box without a selection.
    sizeBox_->SetItemIndex(sizeIndex);
  }
  sizeBox_->AdjustDropDownWidth();
  sizeBox_->EndUpdate();
}

// ---- the action handler

bool TEditControllerConsoleUnit::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                            bool& handled, bool& refresh) {
  // This first switch only sorts out the IDs that belong to the base class, so that the test for
  // the edit controller applies to the actions handled here. An ID added to the second switch must
  // be added to this one as well.
  switch (actionID) {
    case 3:
    case 4:
    case 5:
    case kConsActSetController:
    case kConsActShowAssignment:
    case kConsActGroup:
    case kConsActSize: break;
    default: return TEditControllerMPIOUnit::DoOnAction(actionID, parameters, handled, refresh);
  }
  // Without a console edit controller these actions are not handled. On a console it is made
  // again when a change of the edit mode gave it up.
  Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr* edit =
      console_ ? GetConsoleEditController()
               : dynamic_cast<Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr*>(GetUnitEditController(false));
  handled = edit != nullptr;
  if (!edit) return false;
  switch (actionID) {
    case 3:
    case 5: return CopyModules(actionID);
    case 4: {
      const bool pasted = PasteModules(parameters);
      // Set even if the paste failed, since part of the modules may have been added.
      refresh = true;
      return pasted;
    }
    case kConsActSetController: {
      const bool changed = SetControllerModule(parameters);
      refresh = changed;
      return changed;
    }
    case kConsActShowAssignment: {
      TQRBECAction* action = GetActionList() ? GetActionList()->Find(kConsActShowAssignment) : nullptr;
      // The action's check mark gives the new state. If the action is not found, the present state
      // is reversed instead.
      SetShowControllerAssignment(action ? action->Checked : !showAssignment_);
      return false;
    }
    case kConsActGroup: return ChangeConsoleGroup(parameters);
    case kConsActSize: return ChangeConsoleSize(parameters);
    default: return false;
  }
}

}  // namespace Qrbobjedit
