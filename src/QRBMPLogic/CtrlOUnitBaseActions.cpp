// The numbered actions of the unit list: removing a unit, the part and unit drags that the unit
// edit controller carries out, unit modes and types, channel groups and levels, encoder bus
// names, mute logics, interface labels and the TFT assistant of a module; the steps after an
// action and after another controller's connection edits; the drop of a unit dragged out.
#include <set>
#include <string>

#include "Components/Controls/QRBObjectEditor/ECFaultGuard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/IOUnitMuteLogicIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlOUnitBase.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

using Unitslink_ns::TQRBUnitDragCtrlObj;

// ApplyTFTAssistant compares the unit's RESOURCE.DefaultAssistant constant with this value, and a
// unit that reads as it is passed over when the assistant is started.
constexpr std::uint32_t kOUnitActMissingConst = 0x7FFFFFFA;
// The signal filter of the level actions: audio channels, bits 0, 30 and 31.
constexpr std::uint32_t kOUnitActLevelFilter = 0xC0000001u;
// The question boxes of the TFT assistant actions.
constexpr std::uint32_t kOUnitActMsgStartAssistant = 0x6002006D;
constexpr std::uint32_t kOUnitActMsgLeaveAssistant = 0x6002006E;
constexpr std::uint32_t kOUnitActMsgRemoveAssistant = 0x6002006F;
// ShowMessageID must return this before an assistant action touches a unit; another answer ends
// the action with nothing changed.
constexpr int kOUnitActAnswerOK = 1;

// Gives null for missing parameters and also for a plain TQRBEditCtrlDragObject. Callers have to
// test for it, because SetAudioGroupID, SetDigitalLevel and others send the plain class through
// the same DoOnAction.
TQRBUnitDragCtrlObj* OUnitActDrag(TQRBEditCtrlDragObject* parameters) {
  return parameters ? dynamic_cast<TQRBUnitDragCtrlObj*>(parameters) : nullptr;
}

// Does not look through identifiers: a row that holds a TBUnitItemIdent needs OUnitActUnitOf to
// get at its unit.
Mpd_ns::IIOUnit* OUnitActAsUnit(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IIOUnit*>(element) : nullptr;
}

// The unit an element stands for: a unit itself, or an identifier's referenced unit, or the
// device's unit of the identifier's number.
Mpd_ns::IIOUnit* OUnitActUnitOf(Bo_ns::IQRBEditObject* element, Mpd_ns::IBaseDevice* device) {
  // An identifier's answer is final. Without a referenced unit the lookup by number needs both a
  // device and a unit number other than 0; failing that, null comes back.
  if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element)) {
    Mpd_ns::IIOUnit* unit = OUnitActAsUnit(ident->GetRefObject());
    if (!unit && device && ident->GetUnit() != 0) unit = device->GetIOUnit(ident->GetUnit());
    return unit;
  }
  return OUnitActAsUnit(element);
}

// Narrows the object's ID to the 16 bits used for unit numbers. 0 stands for no unit, the same
// value that OUnitActUnitOf treats as an unset number.
std::uint16_t OUnitActNumber(Mpd_ns::IIOUnit* unit) {
  return unit ? static_cast<std::uint16_t>(unit->AsMPO()->AsBO()->GetID()) : 0;
}

// The table has two readers: GetActionName, which turns to the base class when null comes back,
// and ApplyTFTAssistant, which uses the text to name its undo entry. The captions of 122 to 124
// must therefore stay in it.
const wchar_t* OUnitActCaption(std::uint32_t actionID) {
  switch (actionID) {
    case 7: return L"Delete selected IOUnit";
    case 100: return L"Begin Part Drag";
    case 106: return L"Add + Connect IOUnit";
    case 107: return L"Reconnect IOUnit";
    case 108: return L"Disconnect IOUnit";
    case 109: return L"Set Unit Mode";
    case 110: return L"Connect IOUnit";
    case 111: return L"Set AudioGroupID on a IOChannel Group";
    case 112: return L"Set as Source on a IOChannel Group";
    case 113: return L"Set IOUnit Type";
    case 114: return L"Add Location for IOUnit";
    case 115: return L"Set DigitalLevel to IOUnit Channels";
    case 116: return L"Set AnalogLevel to IOUnit Channels";
    case 118: return L"Set Encoder Bus Name";
    case 119: return L"Set Mute Logic";
    case 121: return L"Set Interface Label";
    case 122: return L"Start TFT Assistant";
    case 123: return L"Leave TFT Assistant";
    case 124: return L"Remove TFT Assistant";
    default: return nullptr;
  }
}

// The selection as the source objects of a parameter object (not owned).
void OUnitActTakeSelection(TQRBEditControllerBase& controller, TQRBEditCtrlDragObject& parameters) {
  Bo_ns::TObjectsList& selection = controller.GetSelectedList();
  // Entries that resolve to no edit object are left out, so there can be fewer sources than
  // selected entries. DoSetIOUnitType, which wants exactly one source, counts what is left.
  for (std::uint32_t i = 0; i < selection.Count(); ++i)
    if (Bo_ns::IQRBEditObject* element = selection.GetItem(i).TryGetEditObject())
      parameters.AddSrcObject(element, false, nullptr);
}

}  // namespace

// ---- names, enabling, the action record

std::int32_t TQRBEditCtrlOUnitBase::GetActionOperation(std::uint32_t actionID) {
  // Translates the three connection actions into the Kind that DoElementDblClick puts on its drag
  // object. Other numbers give 0; action 106 is not among the three, as AddAndConnectPart sets its
  // Kind itself.
  switch (actionID) {
    case 110: return Unitslink_ns::uet_ConnectUnit;
    case 107: return Unitslink_ns::uet_ReConnectUnit;
    case 108: return Unitslink_ns::uet_DisconnectUnit;
    default: return 0;
  }
}

std::wstring TQRBEditCtrlOUnitBase::GetActionName(std::uint32_t actionID) {
  if (const wchar_t* caption = OUnitActCaption(actionID)) return caption;
  return TEditControllerMPBOBase::GetActionName(actionID);
}

// Action 7 is judged from the selection, the other numbers listed here are enabled without a test,
// and the rest return straight from the base class. Those last ones, 113 to 116 among them, do not
// pass the OnActionEnabled call at the end of this method.
bool TQRBEditCtrlOUnitBase::IsActionEnabled(std::uint32_t actionID,
                                            TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    case 7: {
      // One unit only, and one that the unit edit controller lets go.
      // An item identifier that is no unit (a key, a display, an encoder) names no unit to
      // remove, though it resolves to the unit that holds it.
      Mpd_ns::IIOUnit* unit = nullptr;
      Mpd_ns::TBUnitItemIdent* ident = GetSelectedCount() == 1 ? UnitItemIdentOf(GetFirstSelected()) : nullptr;
      if (GetSelectedCount() == 1 && (!ident || ident->IsUnit())) {
        Mpd_ns::IMPObject* object = EditObjectToMPObject(GetFirstSelected());
        unit = object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : nullptr;
      }
      // Without a unit the edit controller is not even fetched, and enabled ends up false.
      Unitslink_ns::TQRBUnitEditController* edit = unit ? GetUnitEditController(true) : nullptr;
      // DoOnAction puts the same question for action 103, so the Remove action and dragging a unit
      // out of the list follow one rule. A change to one should be made to the other.
      enabled = edit && edit->IsTopLevelUnit(OUnitActNumber(unit));
      break;
    }
    case 50:
    case 100:
    case 101:
    case 102:
    case 103:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111:
    case 112:
    case 118:
    case 119:
    case 121:
    case 122:
    case 123:
    case 124: enabled = true; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The hook's answer replaces the one worked out above, so it can switch an action on as well as
  // off.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Registers Remove under number 7, the number that IsActionEnabled and DoOnAction test. The
// handler captures this, so the action must not outlive the controller.
void TQRBEditCtrlOUnitBase::DoCreateActions() {
  AddAction(7, L"ECA_UNITDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", L"EditController");
}

// Hands out a drag object that unitDrags_ owns, so the caller must not delete it. If dragObject is
// already set, it is left alone and the answer is false. An unbound object of the same control is
// used again; a new one is made only when none can be taken.
bool TQRBEditCtrlOUnitBase::CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject) {
  if (dragObject) return false;
  // A reset object is bound to no controller: it is taken again.
  for (const std::unique_ptr<TQRBUnitDragCtrlObj>& kept : unitDrags_)
    if (!kept->GetController() && kept.get() != GetOwnDragObject() && kept->GetControl() == control) {
      dragObject = kept.get();
      return true;
    }
  unitDrags_.push_back(std::make_unique<TQRBUnitDragCtrlObj>(control, this));
  dragObject = unitDrags_.back().get();
  return true;
}

// ---- the public entry points

bool TQRBEditCtrlOUnitBase::SetUnitMode(Mpd_ns::IIOUnit* unit, std::uint32_t mode,
                                        std::uint32_t mask) {
  // Runs action 109 on the given unit instead of the selection. The unit is the single source
  // object, the mode travels in Value and the mask in Mode, and DoOnAction passes them to
  // Handle_OnDoSetUnitMode.
  if (!unit) return false;
  // The unit's row on show, read before the lock holds the selection as copies.
  const std::int32_t shownIndex = GetCurrentIOUnit() == unit ? GetSelectedIndex() : -1;
  bool done = false;
  {
    // The inner block ends the lock before the selection is looked at again below, because under
    // the lock the selection consists of copies.
    TECGUILockScope lock(*this);
    TQRBUnitDragCtrlObj parameters(nullptr, this);
    // Set before the unit is added: the unit is the caller's object, and the handler clears the
    // source list, which must not free it.
    parameters.SetFlags(edo_OwnedSrcObjects, false);
    parameters.AddSrcObject(unit->AsMPO()->AsEO(), false, nullptr);
    // Sent as the row plus one, so that 0 can mean that no row is known: row 0 travels as 1 and
    // row 4 as 5. Handle_OnDoSetUnitMode takes the one off again.
    if (shownIndex >= 0) parameters.SetParam(L"ShownIndex", static_cast<std::uint32_t>(shownIndex) + 1u);
    parameters.Kind = Unitslink_ns::uet_SetUnitMode;
    parameters.Value = static_cast<std::int32_t>(mode);
    parameters.Mode = static_cast<std::int32_t>(mask);
    done = ExecuteAction(109, &parameters) && parameters.Result == Unitslink_ns::uer_Success;
    parameters.SetFlags(edo_OwnedSrcObjects, GetOptions().Contains(eco_OwnedObjects));
  }
  // The mode rebuilt the unit's rows: the copies the lock held name none of them, and the unit
  // that was on show is selected again in the new list.
  if (shownIndex >= 0 && GetCurrentIOUnit() != unit) {
    const std::int32_t index = IndexOfUnit(unit);
    if (index >= 0) SelectByIndex(static_cast<std::uint32_t>(index));
  }
  return done;
}

// The selection becomes the source list and both values travel as named parameters.
// ApplyChannelGroup reads them back under the same names, so a name changed here has to be changed
// there too.
bool TQRBEditCtrlOUnitBase::SetAudioGroupID(std::uint32_t channelGroup, std::uint16_t audioGroup) {
  TQRBEditCtrlDragObject parameters(nullptr, this);
  OUnitActTakeSelection(*this, parameters);
  parameters.SetParam(L"ChGroup", channelGroup);
  parameters.SetParam(L"AudioGroup", static_cast<std::uint32_t>(audioGroup));
  return ExecuteAction(111, &parameters);
}

bool TQRBEditCtrlOUnitBase::SetAsSource(std::uint32_t channelGroup, std::uint8_t flag) {
  TQRBEditCtrlDragObject parameters(nullptr, this);
  OUnitActTakeSelection(*this, parameters);
  parameters.SetParam(L"ChGroup", channelGroup);
  parameters.SetParam(L"SRC", static_cast<std::uint32_t>(flag));
  return ExecuteAction(112, &parameters);
}

// A caller can bring its own parameter object, whose sources then name the unit; otherwise the
// selection is taken. Either way DoSetIOUnitType accepts exactly one source. ModeID is set only
// when modeID is given, and its absence tells the handler to change the type without naming a
// mode.
bool TQRBEditCtrlOUnitBase::SetIOUnitType(std::uint32_t typeID, const std::uint32_t* modeID,
                                          TQRBEditCtrlDragObject* parameters) {
  TECGUILockScope lock(*this);
  TQRBEditCtrlDragObject own(nullptr, this);
  if (!parameters) {
    OUnitActTakeSelection(*this, own);
    parameters = &own;
  }
  parameters->ActionID = 113;
  parameters->SetParam(L"TypeID", typeID);
  if (modeID) parameters->SetParam(L"ModeID", *modeID);
  return ExecuteAction(113, parameters);
}

// Takes the same path as SetAnalogLevel; actions 115 and 116 differ in the set of IOType terms by
// which ApplyChannelLevel picks the channels. The byte ends up as a signed headroom, so a level of
// 250 is stored as -6.
bool TQRBEditCtrlOUnitBase::SetDigitalLevel(std::uint8_t level) {
  TECGUILockScope lock(*this);
  TQRBEditCtrlDragObject parameters(nullptr, this);
  OUnitActTakeSelection(*this, parameters);
  parameters.SetParam(L"Level", level);
  parameters.ActionID = 115;
  return ExecuteAction(115, &parameters);
}

bool TQRBEditCtrlOUnitBase::SetAnalogLevel(std::uint8_t level) {
  TECGUILockScope lock(*this);
  TQRBEditCtrlDragObject parameters(nullptr, this);
  OUnitActTakeSelection(*this, parameters);
  parameters.SetParam(L"Level", level);
  parameters.ActionID = 116;
  return ExecuteAction(116, &parameters);
}

// Looks the part up in the hardware database and gives false before an action is started when the
// device, the database or the part is missing. A null value stands for the part's default mode
// bits. The new unit comes back in the drag object's destination identifier, so created is written
// only after success.
bool TQRBEditCtrlOUnitBase::AddAndConnectPart(std::uint32_t partTypeID, const std::int32_t* value,
                                              const Mpd_ns::TUnitItemIdent* source,
                                              Mpd_ns::TBUnitItemIdent* created) {
  Mpd_ns::IBaseDevice* device = GetDevice();
  if (!device) return false;
  Hwinfo_ns::IHWInfoDB* db = device->AsMPO()->GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(partTypeID) : nullptr;
  if (!part) return false;
  TQRBUnitDragCtrlObj parameters(nullptr, this);
  parameters.Kind = Unitslink_ns::uet_AddConnectPart;
  parameters.Part = part;
  parameters.Mode = value ? *value : static_cast<std::int32_t>(part->GetDefaultModeBits());
  if (source) parameters.SetSrcIdent(*source);
  const bool done = ExecuteAction(106, &parameters) &&
                    parameters.Result == Unitslink_ns::uer_Success;
  if (done && created) {
    const Mpd_ns::TUnitItemIdent& made = parameters.GetDstIdent();
    *created = Mpd_ns::TBUnitItemIdent(made.unit, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr,
                                       made.device);
  }
  return done;
}

// ---- the actions

bool TQRBEditCtrlOUnitBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                       bool& handled, bool& refresh) {
  // For a plain parameter object drag stays null, and edit and part with it; the cases that need
  // them test for that. Some cases return their own outcome. Those that break out of the switch
  // report true even when nothing changed, and tell of a change through refresh alone.
  TQRBUnitDragCtrlObj* drag = OUnitActDrag(parameters);
  Unitslink_ns::TQRBUnitEditController* edit = nullptr;
  Hwinfo_ns::IHWPartInfo* part = nullptr;
  if (drag) {
    edit = GetUnitEditController(true);
    // The dragged part of the parts browser; an item identifier is no part.
    Bo_ns::IQRBEditObject* first =
        drag->SrcObjects().Count() > 0 ? drag->SrcObjects().GetItem(0).TryGetEditObject() : nullptr;
    if (!UnitItemIdentOf(first)) part = drag->Part;
  }
  switch (actionID) {
    case 7: {
      // Has to come before the call of the base class, after which the unit may be gone.
      NoteRemovedUnit(parameters);
      // With neither a single source nor a single selected row the action ends here as handled and
      // failed, and nothing is removed.
      const std::uint32_t sources = drag ? drag->SrcObjects().Count() : 0;
      if (sources == 1 || GetSelectedCount() == 1)
        return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
      handled = true;
      return false;
    }
    case 100:
      handled = true;
      if (!edit || !part) return false;
      edit->OnPartDragBegin(part);
      return true;
    case 101:
    case 102: {
      handled = true;
      if (!edit || !part) return false;
      // The edit controller answers through two flags: update asks for the views to be renewed,
      // answered becomes the result of the action. Both start as false, so a flag it leaves alone
      // means no.
      bool update = false;
      bool answered = false;
      // The part drag hook before the drop is its begin.
      if (actionID == 101) edit->HandlePartDragBegin(part, &update, &answered);
      else edit->HandlePartDragDropped(part, &update, &answered);
      if (update) edit->UpdateViews();
      return answered;
    }
    case 103: {
      handled = true;
      if (!drag || !edit) return false;
      // The verdict is left in Result and Accept. The action reports false even when the unit may
      // go, as nothing has been carried out yet; CanAcceptDrop reads Accept instead of the return
      // value.
      const bool may = edit->IsTopLevelUnit(drag->GetDstIdent().unit);
      drag->Result = may ? Unitslink_ns::uer_Accepted : Unitslink_ns::uer_NotAccepted;
      drag->Accept = may;
      return false;
    }
    case 105:
    case 106:
    case 107:
    case 108:
    case 110: {
      handled = true;
      if (!drag || !edit) return actionID == 105;
      bool done = false;
      edit->OnEditCB(drag, &done);
      // Action 105 is a question and counts as done whatever the edit controller finds, so its
      // caller must read drag->Result, as DoElementDblClick does. The other actions of this case
      // succeed on uer_Success alone.
      if (actionID == 105) return true;
      return drag->Result == Unitslink_ns::uer_Success;
    }
    case 109: {
      handled = true;
      if (!drag || drag->SrcObjects().Count() != 1) return false;
      Mpd_ns::IIOUnit* unit = OUnitActAsUnit(drag->SrcObjects().GetItem(0).TryGetEditObject());
      if (!unit) return false;
      // Mode holds the mask and Value the mode, as SetUnitMode filled them, and the handler takes
      // the mask first. Both are 32-bit numbers, so the compiler would accept them swapped.
      const bool ok = Handle_OnDoSetUnitMode(drag, unit, static_cast<std::uint32_t>(drag->Mode),
                                             static_cast<std::uint32_t>(drag->Value));
      drag->Result = ok ? Unitslink_ns::uer_Success : Unitslink_ns::uer_Failed;
      refresh = ok;
      return ok;
    }
    case 111:
    case 112: refresh = ApplyChannelGroup(actionID, parameters); break;
    case 113: refresh = DoSetIOUnitType(parameters); break;
    case 114: refresh = false; break;
    case 115:
    case 116: refresh = ApplyChannelLevel(actionID, parameters); break;
    case 118: refresh = ApplyEncoderBusName(parameters); break;
    case 119: refresh = ApplyMuteLogic(parameters); break;
    case 121: refresh = ApplyInterfaceLabel(parameters); break;
    case 122:
    case 123:
    case 124: refresh = ApplyTFTAssistant(actionID, parameters); break;
    default: return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  }
  handled = true;
  return true;
}

// Changes the mode while neither the selection nor the source list holds a row, then lists the
// rows again. The order matters: the row index is read before the selection is cleared, and both
// are cleared before the edit replaces the unit's rows. The unit must not be null, as the trace
// message uses it at once.
bool TQRBEditCtrlOUnitBase::Handle_OnDoSetUnitMode(TQRBEditCtrlDragObject* parameters,
                                                   Mpd_ns::IIOUnit* unit, std::uint32_t mask,
                                                   std::uint32_t mode) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      0x804, L"TQRBEditCtrlOUnitBase::Handle_OnDoSetUnitMode EC(%s) - Edit-BO: 0x%08X",
      GetDiagName().c_str(),
      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(unit->AsMPO()->AsBO())));
  std::int32_t selectedIndex = GetSelectedIndex();
  bool selected = GetCurrentIOUnit() == unit;
  // Under the GUI lock the selection is held as copies that name no row: the caller's note of
  // the row on show stands for it.
  if (const std::uint32_t shown = parameters->GetParamUInt(L"ShownIndex"); shown > 0) {
    selected = true;
    selectedIndex = static_cast<std::int32_t>(shown - 1u);
  }
  if (selected) ClearSelection(false);
  parameters->SrcObjects().Clear();
  // The list is rebuilt and the selection taken back also when the edit throws.
  struct TReselect {
    TQRBEditCtrlOUnitBase& owner;
    bool active;
    std::int32_t index;
    // Runs after the result has been worked out, so UpdateHWFitting is finished before the rows
    // are listed again. If the unit was not the one on show, list and selection are left alone.
    // The old index is selected, whichever row stands there now.
    ~TReselect() {
      if (!active) return;
      owner.UpdateObjectsList();
      if (index >= 0) owner.SelectByIndex(static_cast<std::uint32_t>(index));
      owner.SetStates(ecs_GUIUpdatePending, true);
    }
  } reselect{*this, selected, selectedIndex};
  Unitslink_ns::TQRBUnitEditController* edit = GetUnitEditController(true);
  // The order turns round here: this method receives mask and mode, while the edit controller
  // takes mode and mask.
  const bool ok = edit && edit->SetUnitMode(unit, mode, mask);
  if (ok)
    if (Mpd_ns::IBaseDevice* device = unit->AsMPO()->GetDevice()) device->UpdateHWFitting(false);
  return ok;
}

// Needs exactly one source that leads to a unit and a type other than 0; otherwise it gives false
// before selection, undo or unit are touched.
bool TQRBEditCtrlOUnitBase::DoSetIOUnitType(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() != 1) return false;
  const std::uint32_t typeID = parameters->GetParamUInt(L"TypeID");
  // Type 0 is read as a parameter that was not set. A ModeID of 0 that was set is therefore passed
  // on as a mode, while a missing one reaches SetTypeID as a null pointer.
  const bool hasMode = parameters->GetParamData(L"ModeID").GetType() != 0;
  const std::uint32_t modeID = hasMode ? parameters->GetParamUInt(L"ModeID") : 0;
  // Resolved before the source list is cleared below, because the source element is the way to the
  // unit.
  Mpd_ns::IIOUnit* unit =
      OUnitActUnitOf(parameters->SrcObjects().GetItem(0).TryGetEditObject(), GetDevice());
  if (!unit || typeID == 0) return false;
  const std::int32_t selectedIndex = GetSelectedIndex();
  const bool listed = IndexOfUnit(unit) >= 0;
  if (listed) ClearSelection(false);
  parameters->SrcObjects().Clear();
  struct TReselect {
    TQRBEditCtrlOUnitBase& owner;
    std::int32_t index;
    // Unlike the counterpart in Handle_OnDoSetUnitMode, this one lists the rows again even when
    // the unit had no row here.
    ~TReselect() {
      owner.UpdateObjectsList();
      if (index >= 0) owner.SelectByIndex(static_cast<std::uint32_t>(index));
    }
  } reselect{*this, selectedIndex};
  // The unit's whole state goes back with undo: its type rebuilds it.
  if (Bo_ns::IUndoManager* undo = GetUndoManager())
    undo->SaveObject(unit->AsMPO()->AsBO(), L"Set IOUnit Type", std::wstring(), std::wstring());
  const bool ok = unit->SetTypeID(typeID, hasMode ? &modeID : nullptr);
  if (ok)
    if (Mpd_ns::IBaseDevice* device = unit->AsMPO()->GetDevice()) device->UpdateHWFitting(false);
  return ok;
}

// One loop serves two settings: 111 writes the audio group and 112 the source flag, each read from
// its own parameter. Sources that are not units themselves are passed over.
bool TQRBEditCtrlOUnitBase::ApplyChannelGroup(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const std::uint32_t group = parameters->GetParamUInt(L"ChGroup");
  const auto value = static_cast<std::uint8_t>(
      parameters->GetParamUInt(actionID == 111 ? L"AudioGroup" : L"SRC"));
  bool changed = false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i) {
    Mpd_ns::IIOUnit* unit = OUnitActAsUnit(sources.GetItem(i).TryGetEditObject());
    if (!unit) continue;
    // The compound assignment evaluates its right side on each pass, so later units are still set
    // after an earlier one has reported a change. A short-circuit "or" would stop setting them.
    changed |= actionID == 111 ? unit->SetChGroupAudioGroup(group, value)
                               : unit->SetChGroupSRC(group, value);
  }
  return changed;
}

// Builds the digital and the analog set on first use and keeps them. The pointer marks a set as
// built, not its size, so a set that came out empty is not listed again either.
const std::set<std::uint32_t>& TQRBEditCtrlOUnitBase::LevelTerms(bool digital) {
  std::unique_ptr<std::set<std::uint32_t>>& terms = digital ? digiList_ : analogList_;
  if (!terms) {
    terms = std::make_unique<std::set<std::uint32_t>>();
    Hwinfo_ns::IHWInfoDB* db = device_ ? device_->AsMPO()->GetHWInfoDB() : nullptr;
    if (db) {
      Bo_ns::TObjectsList list(this, digital ? L"DigiList" : L"AnalogList");
      // The values of these terms are what ApplyChannelLevel compares with the IOType of a
      // channel.
      db->ListKeyTerms(digital ? L"DigitalSignals" : L"AnalogSignals", list, nullptr);
      for (std::uint32_t i = 0; i < list.Count(); ++i)
        terms->insert(static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
    }
  }
  return *terms;
}

// Goes from each source to its unit and from there to the unit's channels, and writes Headroom on
// those whose IOType is in the term set of the action. Channels outside that set keep their level,
// also on a unit that has both kinds.
bool TQRBEditCtrlOUnitBase::ApplyChannelLevel(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0) return false;
  const bool digital = actionID == 115;
  const auto level = static_cast<std::uint8_t>(parameters->GetParamUInt(L"Level"));
  const std::set<std::uint32_t>& terms = LevelTerms(digital);
  bool changed = false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = sources.GetItem(i).TryGetEditObject();
    Bo_ns::IBlockObject* object = element ? GetElementObject(element, actionID) : nullptr;
    // Several readings are tried until one gives a unit: the element's object for this action, or
    // the element itself if it has none, then its model object, and last the identifier with its
    // lookup on the device.
    auto* unit = object ? dynamic_cast<Mpd_ns::IIOUnit*>(object) : OUnitActAsUnit(element);
    // A row of a browse list stands for its unit through the controller's own reading.
    if (!unit && element)
      if (Mpd_ns::IMPObject* model = EditObjectToMPObject(element)) unit = dynamic_cast<Mpd_ns::IIOUnit*>(model);
    if (!unit) unit = OUnitActUnitOf(element, device_);
    if (!unit) continue;
    Bo_ns::TObjectsList signals(this, digital ? L"IOList_DIGLVL" : L"IOList_ANALVL");
    unit->ListPortSignals(0, kOUnitActLevelFilter, signals, 2);
    for (std::uint32_t n = 0; n < signals.Count(); ++n) {
      auto* channel = signals.GetItem(n).GetMPObject<Mpd_ns::IMPObject>();
      Bo_ns::IQRBPropertyManager* props = channel ? channel->AsPM() : nullptr;
      if (!props || !terms.count(props->GetPropertyUInt32(L"IOType"))) continue;
      // "Headroom" is a signed byte: the level's byte is read as one.
      const auto value = static_cast<std::int8_t>(level);
      // A channel already at this level is skipped, so setting the same level twice leaves changed
      // false and asks for no refresh.
      if (props->GetPropertyInt8(L"Headroom") == value) continue;
      changed |= props->SetPropertyInt8(L"Headroom", value) > 0;
    }
  }
  return changed;
}

// Compares with the present text first, so entering the same name again neither calls
// SetEncoderBusName nor asks for a refresh.
bool TQRBEditCtrlOUnitBase::ApplyEncoderBusName(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || !device_) return false;
  const auto bus = static_cast<std::uint8_t>(parameters->GetParamUInt(L"EncBusID"));
  const std::wstring name = parameters->GetParamStr(L"EncBusName");
  if (device_->GetEncoderBusText(bus) == name) return false;
  return device_->SetEncoderBusName(bus, name);
}

// Takes the unit from the first selected row and not from the sources in the parameters, so the
// selection must still stand when action 119 runs. The identifier has to carry its unit as
// reference object; there is no lookup by number as in OUnitActUnitOf.
bool TQRBEditCtrlOUnitBase::ApplyMuteLogic(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || GetSelectedCount() == 0) return false;
  Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(GetFirstSelected());
  Mpd_ns::IIOUnit* unit = ident ? OUnitActAsUnit(ident->GetRefObject()) : nullptr;
  auto* muteLogics = unit ? dynamic_cast<Mpd_ns::IIOUnitMuteLogic*>(unit) : nullptr;
  // The logic travels as an object and must really be a TLogicID; with another class or none the
  // action ends without a change.
  Bo_ns::IQRBClass* value = parameters->GetParamObj(L"LogicID");
  auto* logicID = value ? dynamic_cast<Mpd_ns::TLogicID*>(value) : nullptr;
  if (!muteLogics || !logicID) return false;
  return muteLogics->SetMuteLogic(static_cast<std::uint8_t>(parameters->GetParamUInt(L"LogicIndex")),
                                  *logicID);
}

// A source must be an identifier, since the label belongs to a port: its unit number finds the
// unit on the device and its port picks the interface. A NewLabel that was not set ends the action
// before the loop, so no port loses its name to a missing parameter.
bool TQRBEditCtrlOUnitBase::ApplyInterfaceLabel(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || !device_ || parameters->SrcObjects().Count() == 0 ||
      parameters->GetParamData(L"NewLabel").GetType() == 0)
    return false;
  const std::wstring label = parameters->GetParamStr(L"NewLabel");
  bool changed = false;
  // Being a set, it names a row once even if several sources lead to it.
  std::set<std::uint32_t> indices;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i) {
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(sources.GetItem(i).TryGetEditObject());
    Mpd_ns::IIOUnit* unit = ident ? device_->GetIOUnit(ident->GetUnit()) : nullptr;
    if (!unit) continue;
    const bool done = unit->SetInterfaceName(ident->GetPort(), label);
    changed |= done;
    if (!done) continue;
    const std::int32_t index = GetElementIndex(ident);
    if (index >= 0) indices.insert(static_cast<std::uint32_t>(index));
  }
  OfferChangedElements(121, indices);
  return changed;
}

// Asks the user first and then treats each source that leads to a unit. Starting uses kind 1 with
// options 3. Leaving and removing both use kind 0, so the options, 1 against 7, are all that tells
// them apart in InitKeyCarrier.
bool TQRBEditCtrlOUnitBase::ApplyTFTAssistant(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters) {
  const std::uint32_t code = actionID == 122   ? kOUnitActMsgStartAssistant
                             : actionID == 123 ? kOUnitActMsgLeaveAssistant
                                               : kOUnitActMsgRemoveAssistant;
  if (Qrbinfo_ns::InfoFormatter().ShowMessageID(code, L"OC") != kOUnitActAnswerOK) return false;
  if (!device_ || !parameters) return false;
  const std::uint8_t kind = actionID == 122 ? 1 : 0;
  const std::uint32_t options = actionID == 122 ? 3u : actionID == 123 ? 1u : 7u;
  bool changed = false;
  std::set<std::uint32_t> indices;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (std::uint32_t i = 0; i < sources.Count(); ++i) {
    Bo_ns::IQRBEditObject* element = sources.GetItem(i).TryGetEditObject();
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(element);
    Mpd_ns::IIOUnit* unit = ident ? device_->GetIOUnit(ident->GetUnit()) : OUnitActAsUnit(element);
    if (!unit) continue;
    // The default assistant matters for starting only; leaving and removing go on without this
    // test.
    if (actionID == 122) {
      const std::int32_t assistant = unit->AsMPO()->GetConst(L"RESOURCE.DefaultAssistant");
      if (static_cast<std::uint32_t>(assistant) == kOUnitActMissingConst) continue;
    }
    // The key carrier is the unit's: undo puts the whole unit back.
    if (Bo_ns::IUndoManager* undo = GetUndoManager())
      undo->SaveObject(unit->AsMPO()->AsBO(), OUnitActCaption(actionID), std::wstring(),
                       std::wstring());
    const bool done = unit->InitKeyCarrier(kind, options);
    changed |= done;
    // A unit that reports no change gets -1 here, so its row is not offered to the hook.
    const std::int32_t index = done ? GetElementIndex(element) : -1;
    if (index >= 0) indices.insert(static_cast<std::uint32_t>(index));
  }
  OfferChangedElements(121, indices);
  return changed;
}

// The indices name rows of the list as it stands now and would point at other rows after a
// rebuild, so offer them before one. With no indices neither the hook is called nor a GUI update
// requested.
void TQRBEditCtrlOUnitBase::OfferChangedElements(std::uint32_t actionID,
                                                 const std::set<std::uint32_t>& indices) {
  if (indices.empty()) return;
  if (OnQueryActionHandler) OnQueryActionHandler(this, actionID, indices);
  SetStates(ecs_GUIUpdatePending, true);
}

// Searches from the top and returns the first row that resolves to the unit, which may hold an
// identifier instead of the unit itself. -1 means no such row. The null test matters: without it a
// row that leads to no unit would match a null unit.
std::int32_t TQRBEditCtrlOUnitBase::IndexOfUnit(Mpd_ns::IIOUnit* unit) {
  if (!unit) return -1;
  // The flat index over the whole tree: a unit's row may stand below a group's.
  const std::uint32_t count = GetElementCount(nullptr, true, false);
  for (std::uint32_t i = 0; i < count; ++i) {
    Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, i);
    if (OUnitActUnitOf(element, device_) == unit) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// ---- after an action, and another controller's

void TQRBEditCtrlOUnitBase::DoAfterExecuteAction(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters, bool& handled,
                                                 bool success, bool& refresh) {
  TEditControllerMPBOBase::DoAfterExecuteAction(actionID, parameters, handled, success, refresh);
  // The flag is the one the action's handler set, and every handler of this class sets it: the
  // steps after an action run whatever it says.
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditCtrlOUnitBase::DoAfterExecuteAction", this, actionID,
                                    true);
  TQRBUnitDragCtrlObj* drag = OUnitActDrag(parameters);
  switch (actionID) {
    case 106: {
      if (!success || !drag) break;
      // The rows are listed first, since the new unit has to have one before it can be selected.
      // If it cannot be found, the selection stays empty.
      UpdateObjectsList();
      Mpd_ns::IIOUnit* made = device_ ? device_->GetIOUnit(drag->GetDstIdent().unit) : nullptr;
      {
        TECGUILockScope lock(*this);
        ClearSelection(false);
        const std::int32_t index = IndexOfUnit(made);
        if (index >= 0) SelectByIndex(static_cast<std::uint32_t>(index));
      }
      refresh = true;
      break;
    }
    case 109: {
      if (!drag || drag->SrcObjects().Count() != 1) break;
      Mpd_ns::IIOUnit* unit = OUnitActAsUnit(drag->SrcObjects().GetItem(0).TryGetEditObject());
      if (unit && (unit == unit_ || IndexOfUnit(unit) >= 0)) {
        UpdateObjectsList();
        refresh = true;
      }
      break;
    }
    case 107:
    case 108:
    case 110: {
      if (!success) break;
      // Read before the rebuild; the loop below then goes down from this row to the first visible
      // one. With row 3 remembered, five rows and row 3 hidden, row 4 is selected. Rows above are
      // not tried, and a selection that outlived the rebuild ends the loop at once.
      const std::int32_t remembered = GetSelectedIndex();
      const bool remoteChanged = UpdateContextRemoteIdent();
      UpdateObjectsList();
      const std::uint32_t count = GetElementCount(nullptr, false, false);
      for (std::uint32_t i = remembered < 0 ? 0u : static_cast<std::uint32_t>(remembered);
           i < count && GetSelectedCount() == 0; ++i) {
        Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, i);
        if (element && IsElementVisible(element)) SelectByIndex(i);
      }
      refresh = true;
      // Raised last, so that a listener finds the list and the selection already renewed.
      if (remoteChanged && OnContextChanged) OnContextChanged(this);
      break;
    }
    // These actions list the rows again without testing success, so a failed one does so too.
    case 58:
    case 59:
    case 175:
    case 176:
    case 177:
    case 178:
      UpdateObjectsList();
      refresh = true;
      break;
    default: break;
  }
}

// A connection edit made elsewhere can change what this list shows, so the rows are listed again
// and the old index is selected if it still exists. After the controller's own edit
// DoAfterExecuteAction has done that work, and what remains is to drop the port when there is a
// context master.
void TQRBEditCtrlOUnitBase::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                  TQRBEditControllerBase* sender,
                                                  std::uint32_t actionID, std::uint32_t state,
                                                  TQRBEditCtrlDragObject* parameters) {
  if (state == eatActionSucceeded && (actionID == 107 || actionID == 108 || actionID == 110)) {
    if (master != this) {
      // Read before the lock, under which the selection is held as copies that name no row.
      const std::int32_t remembered = GetSelectedIndex();
      TECGUILockScope lock(*this);
      UpdateObjectsList();
      if (remembered >= 0 &&
          static_cast<std::uint32_t>(remembered) < GetElementCount(nullptr, false, false))
        SelectByIndex(static_cast<std::uint32_t>(remembered));
    } else if (GetContextMaster()) {
      SetPort(0, false);
    }
  }
  TEditControllerMPBOBase::DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

// ---- drops

bool TQRBEditCtrlOUnitBase::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  // No drag at all counts as acceptable. For action 103 the return value says that the question
  // was handled, even when the unit may not go; the verdict itself is in drag->Accept.
  if (!drag) return true;
  if (drag->ActionID != 103 || drag->SrcObjects().Count() == 0) return false;
  bool handled = false;
  bool refresh = false;
  DoOnAction(103, drag, handled, refresh);
  if (drag->Accept)
    if (TQRBUnitDragCtrlObj* unitDrag = OUnitActDrag(drag)) {
      // Turns the accepted drag into a removal, so that executing the same object afterwards runs
      // action 7 instead of asking 103 again.
      unitDrag->ActionID = 7;
      unitDrag->Kind = Unitslink_ns::uet_DeleteUnit;
    }
  return handled;
}

// Null is tested here because CanAcceptDrop would answer it with true; a null drag is left to the
// base class.
bool TQRBEditCtrlOUnitBase::CanAcceptDrag(TQRBEditCtrlDragObject* drag) {
  if (drag && CanAcceptDrop(drag)) return true;
  return TEditControllerMPBOBase::CanAcceptDrag(drag);
}

}  // namespace Qrbobjedit
