/*
 * Shows the keys of one key carrier as a list and runs the edits on them. InitContext settles the
 * carrier and the key numbers, taken from its own context or from a remote controller's selection,
 * and FillChildList turns the numbers into key objects, inserting those the carrier lacks. Because
 * listing can create keys, DoAfterContextChanged notes the former ones when the selection moves
 * on, and a posted message has DeleteLeftBehindKeys remove what is no longer listed. Edits arrive
 * by action ID in DoOnAction, which hands them to one helper per group; drops go the same way,
 * after a dry run in CanAcceptDrop.
 */
#include "QRBMPLogic/CtrlKeys.h"

#include <cwctype>
#include <utility>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/DataObjRef.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectIDSchema.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UID.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/KeyFunctions.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

// The item type of a key in a unit item identifier.
constexpr std::uint16_t kUnitItemKey = 2;
// These two IDs belong to the unit controllers. 109 is also kKeysActionMakeDefault below, so the
// number means something only together with the controller that runs it; HibernatesOnActionState
// therefore tests the controller type first.
constexpr std::uint32_t kActionSetUnitMode = 109;
constexpr std::uint32_t kActionSetUnitType = 113;
// The IDs 100 to 109 must stay contiguous and in this order: the constructor, IsActionEnabled and
// DoOnAction test them as ranges, and 101 to 107 go to RunKeyEntryAction as one block.
constexpr std::uint32_t kKeysActionSetFunction = 100;
constexpr std::uint32_t kKeysActionAddColor = 101;
constexpr std::uint32_t kKeysActionDeleteColor = 102;
constexpr std::uint32_t kKeysActionAddLabel = 103;
constexpr std::uint32_t kKeysActionDeleteLabel = 104;
constexpr std::uint32_t kKeysActionColorPrio = 105;
constexpr std::uint32_t kKeysActionLabelPrio = 106;
constexpr std::uint32_t kKeysActionColorLogic = 107;
constexpr std::uint32_t kKeysActionMakeIndependent = 108;
constexpr std::uint32_t kKeysActionMakeDefault = 109;
// The event of a configuration action that fills its list.
constexpr std::uint8_t kKeysConfigEventInit = 4;

TQRBEditControllerBase* CreateKeys(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerKeys(container, init);
}

Mpd_ns::IKeyCarrier* CarrierOf(Bo_ns::IBlockObject* object) {
  return object ? dynamic_cast<Mpd_ns::IKeyCarrier*>(object) : nullptr;
}

// The way through the project object is preferred; the cross cast serves carriers that have no
// project object.
Bo_ns::IBlockObject* BlockObjectOf(Mpd_ns::IKeyCarrier* carrier) {
  Mpd_ns::IMPObject* object = carrier ? carrier->AsMPO() : nullptr;
  if (object) return object->AsBO();
  return carrier ? dynamic_cast<Bo_ns::IBlockObject*>(carrier) : nullptr;
}

Bo_ns::IQRBEditObject* EditObjectOf(Mpd_ns::IKey* key) {
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  return object ? object->AsEO() : nullptr;
}

// The comparison depends on order: 3, 5 against 5, 3 counts as different, so a selection made in
// another order is taken as a change.
bool SameKeyIDs(const Bo_ns::TObjectsList& a, const Bo_ns::TObjectsList& b) {
  if (a.Count() != b.Count()) return false;
  for (std::uint32_t i = 0; i < a.Count(); ++i)
    if (a.GetItemConst(i).GetValue() != b.GetItemConst(i).GetValue()) return false;
  return true;
}

std::wstring KeyNameUpper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

}  // namespace

bool RegisterKeysController() { return RegisterControllerClass(kCtrlTypeKeys, &CreateKeys); }

namespace {
// The initialiser runs with the static initialisation of this source, which enters the class in
// the factory without an explicit call.
const bool keysRegistered = RegisterKeysController();
}  // namespace

// A null carrier and one of kind 0 both give 0, the value at which GetKeyCarrierContextFromEC
// turns to the remote controller's window.
std::uint8_t GetKeyCarrierType(Mpd_ns::IKeyCarrier* carrier) {
  return carrier ? carrier->GetLogicKind() : 0;
}

// Gives the remote context's carrier when its kind is not 0, otherwise the carrier the remote
// window names. The result is null without a remote, without a carrier in its context, or when the
// request goes unanswered.
Mpd_ns::IKeyCarrier* GetKeyCarrierContextFromEC(TQRBEditControllerBase* remote,
                                                TQRBEditControllerBase* asking) {
  if (!remote) return nullptr;
  Mpd_ns::IKeyCarrier* carrier = CarrierOf(remote->GetContext());
  if (!carrier) return nullptr;
  if (GetKeyCarrierType(carrier) != 0) return carrier;
  // A carrier that does not hold its keys itself: the remote controller knows the real one.
  TKeyCarrierRequest request{asking, nullptr};
  // The request lives on this stack frame and its carrier is read right after the call, so the
  // message has to be sent and handled synchronously; posting it would leave the receiver with a
  // dangling pointer.
  const Platform::LResult answered =
      Qrbapp::SendWindowMessage(static_cast<Qrbapp::WindowHandle>(remote->GetWindowHandle()),
                                kMsgKeyCarrierRequest, reinterpret_cast<Platform::WParam>(&request), 0);
  return answered != 0 ? request.carrier : nullptr;
}

// Reduces the remote selection to key numbers, appended to keys in selection order. What is
// selected may be a TFT control, a key, a unit item identifier or a virtual keys carrier; other
// entries add nothing, and duplicates are not removed.
void ECKeys_FilterKeys(TQRBEditControllerBase* remote, Bo_ns::TObjectsList* keys) {
  if (!remote || !keys) return;
  auto* resolver = dynamic_cast<TEditControllerMPBOBase*>(remote);
  Bo_ns::TObjectsList& selection = remote->GetSelectedList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    const Bo_ns::TListObject& entry = *it;
    Bo_ns::IBlockObject* object = resolver ? resolver->ResolveListObject(&entry) : remote->GetBO(&entry);
    // A control is finished here whether or not it yields a key, so it does not go on to the tests
    // below.
    if (auto* control = object ? dynamic_cast<Mpd_ns::ITFTControl*>(object) : nullptr) {
      Mpd_ns::IKey* key = control->GetElemType() == 2 ? control->GetKey() : nullptr;
      if (key) keys->Add(Bo_ns::TListObject(static_cast<std::int32_t>(key->GetKeyNumber()), L""));
      continue;
    }
    if (object && dynamic_cast<Mpd_ns::IKey*>(object)) {
      // The entry's value is taken rather than the key's own number, because a shared key can be
      // listed under a number that differs from the one it has on its own unit.
      keys->Add(Bo_ns::TListObject(entry.GetValue(), L""));
      continue;
    }
    if (!entry.IsAddedAs(typeid(Bo_ns::IQRBEditObject))) continue;
    Bo_ns::IQRBEditObject* element = entry.TryGetEditObject();
    if (auto* ident = element ? dynamic_cast<Mpd_ns::TBUnitItemIdent*>(element) : nullptr) {
      if (ident->GetType() == kUnitItemKey)
        keys->Add(Bo_ns::TListObject(static_cast<std::int32_t>(ident->GetItemIndex()), L""));
    } else if (auto* virtualKeys = element ? dynamic_cast<Mpd_ns::IVirtualKeysCarrier*>(element) : nullptr) {
      // This adds a single number, the block ID of the carrier behind the virtual keys, and not
      // the numbers of its keys.
      Bo_ns::IBlockObject* carrier = BlockObjectOf(virtualKeys->AsKeyCarrier());
      if (carrier) keys->Add(Bo_ns::TListObject(static_cast<std::int32_t>(carrier->GetID()), L""));
    }
  }
}

// The key actions are added to those the base class supports, and all supported actions are then
// made undo actions as well. An action added to the supported set after that point would need
// adding to the undo set separately.
TEditControllerKeys::TEditControllerKeys(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      keys_(this, L"KeyList"),
      previousKeys_(this, L"PrevKeyList") {
  (void)keysRegistered;
  TECActionIDs supported{7, 52, 54};
  for (std::uint32_t id = 100; id <= 109; ++id) supported.Include(id);
  SupportedActionsRef() |= supported;
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  SetUndoActions(undo);
  OptionsRef().Include(eco_DragOverReason);
}

struct TEditControllerKeys::TLeftBehindKeys {
  // Pairs of a carrier's UID and a key number. Several selection changes may add to the list
  // before the posted message is handled.
  std::vector<std::pair<Bo_ns::TUID, std::uint32_t>> keys;
  // The undo list's last step when the keys were left behind: an undo or another edit since
  // then has given the project another state, whose keys are not the ones left behind.
  Bo_ns::IUndoStep* lastStep = nullptr;
};

namespace {

Bo_ns::IUndoStep* CtrlKeys_LastUndoStep(Bo_ns::IUndoManager* undo) {
  return undo ? undo->GetLastStep() : nullptr;
}

}  // namespace

// Defined here because the unique pointer to TLeftBehindKeys needs the complete type, which exists
// from the definition above on.
TEditControllerKeys::~TEditControllerKeys() = default;

// There is no default carrier: out is set to null and the answer is false.
bool TEditControllerKeys::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase*) {
  out = nullptr;
  return false;
}

// Delete needs a first source that is an edit object; later sources are not looked at here.
// Dragging and the key actions need a carrier. Other actions are left to the base class.
bool TEditControllerKeys::IsActionEnabled(std::uint32_t actionID,
                                          TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  if (actionID == 7) {
    enabled = parameters && parameters->SrcObjects().Count() > 0 &&
              parameters->SrcObjects().GetItem(0).TryGetEditObject() != nullptr;
  } else if (actionID == 54) {
    enabled = carrier_ != nullptr;
  } else if (actionID >= kKeysActionSetFunction && actionID <= kKeysActionMakeDefault) {
    enabled = carrier_ != nullptr;
  } else {
    return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The callback has the last word on the actions decided above. Actions passed to the base class
  // have already returned and do not reach it here.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

// Answers true when a unit's mode or type change starts while this controller is awake, and again
// when the change is done while it sleeps. A controller already asleep at the start gets false
// there, and one awake at the end gets false too.
bool TEditControllerKeys::HibernatesOnActionState(std::uint32_t actionID, std::uint32_t state,
                                                  TQRBEditControllerBase* actionController) {
  if (!actionController) return false;
  const std::uint32_t type = actionController->GetControllerTypeID();
  if (type != kCtrlTypeIOUnitTree && type != kCtrlTypeConsoleUnit) return false;
  if (actionID != kActionSetUnitMode && actionID != kActionSetUnitType) return false;
  const bool asleep = GetEditMode() == cmSleep;
  return (state == eatActionEnter && !asleep) || (state == eatActionDone && asleep);
}

// The name is compared in upper case, so "FunctionID" and "FUNCTIONID" both give the function's
// text. Rows that are no key fall through to the base class.
std::wstring TEditControllerKeys::GetElementPropertyText(std::uint32_t index,
                                                         const std::wstring& name) {
  if (KeyNameUpper(name) == L"FUNCTIONID") {
    Bo_ns::TListObject* entry = GetListObjectAt(index, nullptr);
    Bo_ns::IQRBEditObject* element = entry ? entry->TryGetEditObject() : nullptr;
    if (auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr)
      return Keyfunctions_ns::GetFunctionText(key->GetFunctionID(), false, key->GetCarrier());
  }
  return TEditControllerMPBOBase::GetElementPropertyText(index, name);
}

std::wstring TEditControllerKeys::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (column == 0 && element && dynamic_cast<Mpd_ns::IKey*>(element)) return element->GetName();
  return TEditControllerMPBOBase::GetElementText(element, column);
}

// Writes the key's label property and not its name. Elements that are no key with a project object
// go to the base class.
bool TEditControllerKeys::SetElementLabel(Bo_ns::IQRBEditObject* element, const std::wstring& text) {
  auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  if (!object) return TEditControllerMPBOBase::SetElementLabel(element, text);
  Bo_ns::IQRBPropertyManager* properties = object->AsPM();
  if (!properties) return false;
  // The property exists in two spellings; the upper-case one is used when the key has it,
  // otherwise "Label" is written.
  const wchar_t* name = properties->HasProperty(L"LABEL", false) ? L"LABEL" : L"Label";
  return properties->SetPropertyText(name, text) > 0;
}

Bo_ns::IBlockObject* TEditControllerKeys::GetElementObject(Bo_ns::IQRBEditObject* element,
                                                          std::uint32_t actionID) {
  auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  Mpd_ns::IMPObject* object = key ? key->AsMPO() : nullptr;
  // A key with a project object is settled here even if its block object is null; the base class
  // is not asked then.
  if (object) return object->AsBO();
  return TEditControllerMPBOBase::GetElementObject(element, actionID);
}

void TEditControllerKeys::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  OptionsRef().Include(eco_DragOverReason);
  // Set after the base class has filled the options, so that its choice does not come back.
  // DoAfterContextChanged selects the listed keys itself.
  OptionsRef().Exclude(eco_AutoSelect);
}

// Tells the application window that key editing starts or stops. The pointer is converted to the
// controller base before it becomes a message parameter, so a receiver has to read it back as that
// same type.
void TEditControllerKeys::SendKeyEditEvent(std::uint32_t kind) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), QRB_WM_MP5APP_KEY_EC_EDIT_EVENT, kind,
                            reinterpret_cast<Platform::LParam>(static_cast<TQRBEditControllerBase*>(this)));
}

// With no remote the carrier comes from the own context and all its keys are listed. With a remote
// the carrier comes from there, and the numbers from its selection or its key list. The return
// value says whether the context counts as changed.
bool TEditControllerKeys::InitContext(TQRBEditControllerBase* remote) {
  // Carrier and numbers are saved before they are replaced, because DoAfterContextChanged compares
  // against them. Clearing keys_ first would lose the keys to tidy up.
  previousCarrier_ = carrier_;
  previousKeys_.Assign(keys_);
  keys_.Clear();
  Qrbinfo_ns::TFunctionProf profile(L"TEditControllerKeys::InitContext", this, 0, true);
  bool changed;
  if (!remote) {
    Mpd_ns::IKeyCarrier* carrier = CarrierOf(GetContext());
    changed = carrier != carrier_;
    carrier_ = carrier;
    const std::uint32_t count = carrier_ ? carrier_->GetKeyCount() : 0;
    // Keys are walked by index but kept by number: a carrier with keys 3 and 7 at index 0 and 1
    // puts 3 and 7 in the list.
    for (std::uint32_t i = 0; i < count; ++i)
      if (Mpd_ns::IKey* key = carrier_->GetKeyByIndex(i))
        keys_.Add(Bo_ns::TListObject(static_cast<std::int32_t>(key->GetKeyNumber()), L""));
    profile.AddCheckpoint(L"own keys", false);
  } else {
    carrier_ = GetKeyCarrierContextFromEC(remote, this);
    // This counts as a change even if the carrier is the same, since the selected keys may differ.
    changed = true;
    auto* remoteKeys = dynamic_cast<TEditControllerKeys*>(remote);
    // A master that is a keys controller hands over its full number list; other remotes are read
    // through their selection.
    if (remoteKeys && remote->GetControllerTypeID() == kCtrlTypeKeys && GetMaster() == remote)
      keys_.Assign(remoteKeys->keys_);
    else
      ECKeys_FilterKeys(remote, &keys_);
    profile.AddCheckpoint(L"remote keys", false);
  }
  // Controllers with a master send no event from here. In edit mode with a carrier the event is a
  // start; edit mode without one, or mode off, gives a stop; other modes send nothing.
  if (!GetMaster() && (GetEditMode() == cmEdit || GetEditMode() == cmOff))
    SendKeyEditEvent(GetEditMode() == cmEdit && carrier_ ? eke_KeyEdit_Start : eke_KeyEdit_Stop);
  return changed;
}

// The base class runs first because it gets newMode by reference and may alter it. The start event
// covers a carrier that was set while the mode was still off, when InitContext had sent a stop.
void TEditControllerKeys::DoEditModeChange(std::uint8_t& newMode, std::uint8_t oldMode) {
  TEditControllerMPBOBase::DoEditModeChange(newMode, oldMode);
  if (oldMode == cmOff && newMode == cmEdit && !GetMaster() && carrier_) SendKeyEditEvent(eke_KeyEdit_Start);
}

// True means the context has to be built again: the carrier differs, or it is the same with other
// keys. Going from keys 3, 5 to 3, 6 on one unit returns true, while the same selection again
// returns false. In both cases out holds the carrier's block object.
bool TEditControllerKeys::GetContextFromMaster(TQRBEditControllerBase* remote,
                                               Bo_ns::IBlockObject*& out) {
  if (!remote) return false;
  Mpd_ns::IKeyCarrier* carrier = GetKeyCarrierContextFromEC(remote, this);
  out = BlockObjectOf(carrier);
  if (carrier != CarrierOf(GetContext())) return true;
  Bo_ns::TObjectsList selected(this, L"TmpRmtKeys");
  ECKeys_FilterKeys(remote, &selected);
  return !SameKeyIDs(selected, keys_);
}

void TEditControllerKeys::DoAfterContextChanged(TQRBEditControllerBase*) {
  // The keys left behind are deleted once the change that moved the selection on has finished:
  // the deletion is an action the other controllers follow (one may sleep and rebuild its view),
  // and the master that asked for this change may still be handling its own selection. Only a
  // selection that moved on leaves keys behind: a context that went (an undo, an open, a unit
  // removed) leaves the keys of its carrier as they are.
  if (previousCarrier_ && carrier_ && GetEditMode() == cmEdit) {
    Bo_ns::IBlockObject* carrier = BlockObjectOf(previousCarrier_);
    Bo_ns::TUID uid;
    if (carrier && carrier->GetUIDAsTUID(&uid)) {
      if (!leftBehind_) leftBehind_ = std::make_unique<TLeftBehindKeys>();
      // A list that is not empty means a message is already on its way. If one move leaves two
      // keys and the next leaves one before the message is handled, three pairs wait for a single
      // message.
      const bool posted = !leftBehind_->keys.empty();
      // The undo step is noted with the first batch only, so an edit made between two batches
      // invalidates both.
      if (!posted) leftBehind_->lastStep = CtrlKeys_LastUndoStep(GetUndoManager());
      for (auto it = previousKeys_.BeginConst(); it != previousKeys_.EndConst(); ++it)
        leftBehind_->keys.emplace_back(uid, static_cast<std::uint32_t>(it->GetValue()));
      if (!posted && !leftBehind_->keys.empty()) PostECMsg(kMsgKeysDeleteLeftBehind, 0, 0);
    }
  }
  // The saved state serves one context change; left in place, it could make a later call note the
  // same keys again.
  previousKeys_.Clear();
  previousCarrier_ = nullptr;
  if (GetContext() && GetElementCount(nullptr, false, false) > 0) SelectAll();
}

// Removes the noted keys that are no longer listed and that their carrier lets go. Runs from the
// posted message.
void TEditControllerKeys::DeleteLeftBehindKeys() {
  if (!leftBehind_) return;
  std::vector<std::pair<Bo_ns::TUID, std::uint32_t>> pending;
  // The list is emptied before any deletion runs, so a context change set off by one starts a
  // fresh batch and posts its own message.
  pending.swap(leftBehind_->keys);
  // The pending keys are dropped here, not postponed: they have already been taken out of
  // leftBehind_.
  if (GetEditMode() != cmEdit || CtrlKeys_LastUndoStep(GetUndoManager()) != leftBehind_->lastStep) return;
  bool deleted = false;
  for (auto& [uid, id] : pending) {
    // The carrier is found again by its UID: an undo or an open may have replaced it meanwhile.
    Mpd_ns::IKeyCarrier* previous = CarrierOf(Bo_ns::IBlockObject::GetObjectByUID(&uid));
    Mpd_ns::IKey* oldKey = previous ? previous->GetKeyByID(id) : nullptr;
    if (!oldKey) continue;
    Mpd_ns::IKey* newKey = carrier_ ? carrier_->GetKeyByID(id) : nullptr;
    Bo_ns::IQRBEditObject* oldElement = EditObjectOf(oldKey);
    const bool stillListed = oldElement && FindElement(oldElement, nullptr, nullptr) != nullptr;
    // A key stays when it is still in the list, either on the same carrier or as the same shared
    // object on the new one. Moving from keys 3, 5 to 5, 7 of one unit keeps 5, and 3 goes on to
    // the CanDeleteKey test.
    if ((previous == carrier_ || newKey == oldKey) && stillListed) continue;
    if (!oldElement || !previous->CanDeleteKey(oldKey)) continue;
    // A key made by listing was no step of its own, and neither is its removal.
    TQRBEditCtrlDragObject* parameters = CreateActionParams(7, nullptr, false, true);
    if (!parameters) continue;
    parameters->SetFlags(edo_NoUndoStep, true);
    parameters->AddSrcObject(oldElement);
    ExecuteAction(7, parameters);
    deleted = true;
  }
  // The deletion cleared the selection: the listed keys are selected again.
  if (deleted && GetContext() && GetElementCount(nullptr, false, false) > 0) SelectAll();
}

// Deletes one listed key through the carrier shown here; rows that are no key are refused.
bool TEditControllerKeys::DeleteElementFromContext(TListObjectInfo& entry) {
  Bo_ns::IQRBEditObject* element = entry.listObject ? entry.listObject->TryGetEditObject() : nullptr;
  auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
  if (!key || !carrier_) return false;
  // The entry gives up its object before the carrier deletes the key, so that it is not left
  // holding a deleted one.
  entry.listObject->ReleaseObject();
  return carrier_->DeleteKey(key);
}

// Setting a function and the entry actions report through refresh whether the view needs
// rebuilding. Delete, independent and default bring the lists up to date themselves and leave
// refresh as it came.
bool TEditControllerKeys::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                     bool& handled, bool& refresh) {
  if (actionID == kKeysActionSetFunction) {
    handled = true;
    refresh = SetKeyFunction(parameters, false);
    return refresh;
  }
  if (actionID >= kKeysActionAddColor && actionID <= kKeysActionColorLogic) {
    handled = true;
    refresh = RunKeyEntryAction(actionID, parameters);
    return refresh;
  }
  if (actionID == kKeysActionMakeIndependent) {
    handled = true;
    return MakeKeysIndependent(parameters);
  }
  if (actionID == kKeysActionMakeDefault) {
    handled = true;
    return MakeKeysDefault(parameters);
  }
  if (actionID != 7) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  handled = true;
  return DeleteKeys(parameters);
}

std::wstring TEditControllerKeys::GetActionName(std::uint32_t actionID) {
  switch (actionID) {
    case kKeysActionSetFunction: return L"Set Key FunctionID";
    case kKeysActionAddColor: return L"Add new color";
    case kKeysActionDeleteColor: return L"Delete selected color";
    case kKeysActionAddLabel: return L"Add new conditional label";
    case kKeysActionDeleteLabel: return L"Delete selected conditional label";
    case kKeysActionColorPrio: return L"Change color priority";
    case kKeysActionLabelPrio: return L"Change label priority";
    case kKeysActionColorLogic: return L"Change key color logic";
    case kKeysActionMakeIndependent: return L"Make selected key independent";
    case kKeysActionMakeDefault: return L"Make selected key as default";
    default: return TEditControllerMPBOBase::GetActionName(actionID);
  }
}

void TEditControllerKeys::DoCreateActions() {
  AddAction(kKeysActionSetFunction, L"ECA_KEY_SET_KEYFUNCTION", L"Assign", nullptr, L"", L"");
}

// Runs the assignment in check mode, which changes nothing. The drag gets the action ID just when
// it is accepted, so a refused drag keeps the one it had.
bool TEditControllerKeys::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  const bool accepted = SetKeyFunction(drag, true);
  if (accepted) drag->ActionID = kKeysActionSetFunction;
  drag->Accept = accepted;
  return accepted;
}

bool TEditControllerKeys::HandleDrop(TQRBEditCtrlDragObject* drag) {
  return drag && ExecuteAction(kKeysActionSetFunction, drag);
}

namespace {

// Where a key position of a unit resolves to: its carrier and the functions the position's
// hardware key allows (only when the key names a function list that the database has).
struct TKeysHitTarget {
  Mpd_ns::IKeyCarrier* carrier = nullptr;
  // False lets all functions through. True with an empty filter lets none through.
  bool hasFilter = false;
  Bo_ns::TObjectsList filter{nullptr, L"FctFilter_HWKey"};
};

// Asks the carrier first and then the object the identifier refers to; null when neither leads to
// a project.
Mpd_ns::IMPProject* CtrlKeys_ProjectOf(Mpd_ns::IKeyCarrier* carrier, Mpd_ns::TBUnitItemIdent* ident) {
  Mpd_ns::IMPObject* object = carrier ? carrier->AsMPO() : nullptr;
  if (!object && ident) object = dynamic_cast<Mpd_ns::IMPObject*>(ident->GetRefObject());
  return object ? object->GetProject() : nullptr;
}

// A key position of a unit of a device of the project (device number not 0), with the function
// list that its hardware key links.
bool CtrlKeys_ResolveUnitPosition(Mpd_ns::IMPProject* project, Mpd_ns::TBUnitItemIdent& ident,
                                  TKeysHitTarget& target) {
  // Device, unit and carrier have to be found in turn, and the first one missing makes the result
  // false.
  Mpd_ns::IBaseDevice* device = project ? project->GetDevice(ident.GetDevice()) : nullptr;
  Mpd_ns::IIOUnit* unit = device ? device->GetIOUnit(ident.GetUnit()) : nullptr;
  target.carrier = unit ? unit->AsKeyCarrier() : nullptr;
  if (!target.carrier) return false;
  // From here on a gap does not fail the position: without a database, part, key definition or
  // link, hasFilter stays false and the hardware sets no limit.
  Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  // The definition depends on the unit's mode as well as on the port, so the same position can
  // allow other functions after a mode change.
  Hwinfo_ns::IHWKey* definition =
      database && part ? database->GetKeyInfo(part, ident.GetPort(), unit->GetModeBits()) : nullptr;
  Hwinfo_ns::IHWInfo* info = definition ? definition->GetInfo() : nullptr;
  Bo_ns::IQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
  const std::wstring link = values ? values->GetPropertyValueText(L"KeyFctListLink", 0, L"") : L"";
  if (!link.empty()) {
    Mpd_ns::IMPObject* deviceObject = device->AsMPO();
    Bo_ns::IQRBClass* context = deviceObject ? dynamic_cast<Bo_ns::IQRBClass*>(deviceObject->AsBO()) : nullptr;
    target.hasFilter = database->RunConfigControlAction(link, kKeysConfigEventInit, &target.filter, context) != 0;
  }
  return true;
}

// The entry's value is compared at full width: an entry of 65537 does not match function 1.
bool CtrlKeys_FilterHolds(const TKeysHitTarget& target, std::uint16_t function) {
  if (!target.hasFilter) return true;
  for (std::uint32_t i = 0; i < target.filter.Count(); ++i)
    if (static_cast<std::uint32_t>(target.filter.GetItemConst(i).GetValue()) == function) return true;
  return false;
}

}  // namespace

// Takes exactly one source, a provider whose schema is the key function type, and applies its ID
// to the hit keys and key positions. With check set it is a dry run. Of three hits with one
// refused, the check answers false, whereas a real run changes the other two and returns true if
// either of them changed.
bool TEditControllerKeys::SetKeyFunction(TQRBEditCtrlDragObject* parameters, bool check) {
  if (!parameters || parameters->SrcObjects().Count() != 1 || parameters->HitObjects().Count() == 0) return false;
  const Bo_ns::TListObject& source = parameters->SrcObjects().GetItem(0);
  if (!source.IsAddedAs(typeid(Bo_ns::IItemIDProvider))) return false;
  Bo_ns::IItemIDProvider* provider = source.GetItemIDProvider();
  Bo_ns::TObjectIDSchema* schema = provider ? provider->GetSchema() : nullptr;
  if (!schema || schema->key != Keyfunctions_ns::KF_IDTYPE_FUNCTION) return false;
  const auto function = static_cast<std::uint16_t>(provider->GetID());
  Bo_ns::TObjectsList& hits = parameters->HitObjects();
  if (!hits.GetItem(0).TryGetEditObject()) return false;
  // Outside check mode: whether any hit changed. In check mode: whether every hit that is a key
  // or a key position would take the function (and there was one).
  bool changed = false;
  bool allPass = true;
  bool anyTested = false;
  // Looked up at the first hit that needs it and used for the later ones, so the hits are expected
  // to belong to one project.
  Mpd_ns::IMPProject* project = nullptr;
  for (auto it = hits.Begin(); it != hits.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    Mpd_ns::IKey* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
    if (!key) {
      auto* ident = element ? dynamic_cast<Mpd_ns::TBUnitItemIdent*>(element) : nullptr;
      if (!ident || ident->GetType() != kUnitItemKey) continue;
      // Copied now because the identifier may be gone once the entry is pointed at the key further
      // down.
      const std::uint16_t position = ident->GetPort();
      TKeysHitTarget target;
      if (ident->GetDevice() == 0) {
        // A key element of a TFT view: a position of the carrier this controller shows.
        target.carrier = carrier_;
      } else {
        if (!project) project = CtrlKeys_ProjectOf(carrier_, ident);
        CtrlKeys_ResolveUnitPosition(project, *ident, target);
      }
      // Set before the carrier test, so a position that leads to no carrier counts as tested and
      // fails the check.
      anyTested = true;
      if (!target.carrier) {
        allPass = false;
        continue;
      }
      // Both must agree: the hardware key's function list, where there is one, and the carrier's
      // own rule for this position.
      const bool allowed = CtrlKeys_FilterHolds(target, function) && target.carrier->KeyFunctionAllowed(position, function);
      // Leaving here in check mode keeps GetOrInsertKey from being reached, so dragging over empty
      // positions creates no keys.
      if (check) {
        allPass = allPass && allowed;
        continue;
      }
      // A refused function makes no key: the position stays as it was.
      if (!allowed) continue;
      key = target.carrier->GetOrInsertKey(position, false);
      if (!key) continue;
      // The entry names the key from now on (the ident may be freed here).
      if (Bo_ns::IQRBEditObject* keyElement = EditObjectOf(key)) it->SetEditObject(keyElement, false);
    } else {
      anyTested = true;
    }
    // SetFunction stands left of the "or" so that it runs for each key; the other way round, the
    // first change would keep the remaining keys from being set.
    if (check) allPass = allPass && key->IsFunctionAllowed(function);
    else changed = key->SetFunction(function) || changed;
  }
  // A check that met neither a key nor a key position answers false, although allPass is still
  // true then.
  return check ? anyTested && allPass : changed;
}

// Deletes the source keys, each through its own carrier, which need not be the one shown here.
// With "Makedefault" set, the independent key of that number is removed instead; MakeKeysDefault
// sends this parameter.
bool TEditControllerKeys::DeleteKeys(TQRBEditCtrlDragObject* parameters) {
  if (!parameters || parameters->SrcObjects().Count() == 0) return false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  if (!sources.GetItem(0).TryGetEditObject()) return false;
  // A missing parameter reads false.
  const bool makeDefault = parameters->GetParamBool(L"Makedefault");
  bool any = false;
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
    Mpd_ns::IKeyCarrier* carrier = key ? key->GetCarrier() : nullptr;
    if (!carrier) continue;
    // The number is read while the entry still holds the key, before the object is released.
    const std::uint32_t number = key->GetKeyNumber();
    it->ReleaseObject();
    if (makeDefault) any |= carrier->DeleteIndependentKey(number);
    else any |= carrier->DeleteKey(key);
  }
  if (any) {
    // The selection is cleared before the list is rebuilt because it may still name deleted keys.
    // If nothing was deleted, both stay as they are.
    TECGUILockScope lock(*this);
    ClearSelection(true);
    UpdateObjectsList();
  }
  return any;
}

// Changes one colour or label entry in each source key. "Index" names the entry and
// "NewPrioOffset" how far a priority moves. The return value is true if at least one key changed.
bool TEditControllerKeys::RunKeyEntryAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const std::uint32_t index = parameters->GetParamByte(L"Index");
  // The character is read as a signed number, so 0xFF means -1: one place towards the front.
  const std::int32_t offset = static_cast<signed char>(parameters->GetParamChar(L"NewPrioOffset"));
  Mpd_ns::ILogicID* logicID = nullptr;
  if (actionID == kKeysActionColorLogic) {
    // The logic ID comes as a reference to it; without one nothing is changed.
    auto* reference = dynamic_cast<Bo_ns::IDataObjRef*>(parameters->GetParamObj(L"NewLogicIDRef"));
    Bo_ns::IQRBClass* referred = reference ? reference->GetDataObject() : nullptr;
    logicID = referred ? dynamic_cast<Mpd_ns::ILogicID*>(referred) : nullptr;
    if (!logicID) return false;
  }
  bool any = false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
    if (!key) continue;
    // Not every entry operation records the key itself (a move of priorities does not): the
    // key is saved for the step before it changes, unless the index names no entry.
    const std::uint32_t colors = key->GetColorCount();
    const std::uint32_t labels = key->GetLabelCount();
    // Added in 64 bits so that a move before the first entry shows as negative: index 0 with
    // offset -1 gives -1, where unsigned 32-bit arithmetic would wrap to 4294967295.
    const std::int64_t target = static_cast<std::int64_t>(index) + offset;
    bool changes = true;
    // Deletions need an existing entry; moves need both the entry and its destination in range.
    // With three colours, index 2 and offset 1 gives 3 and the key is skipped before any undo data
    // is saved. Adding and the logic change are not tested here.
    if (actionID == kKeysActionDeleteColor) changes = index < colors;
    else if (actionID == kKeysActionDeleteLabel) changes = index < labels;
    else if (actionID == kKeysActionColorPrio) changes = index < colors && target >= 0 && target < colors;
    else if (actionID == kKeysActionLabelPrio) changes = index < labels && target >= 0 && target < labels;
    if (!changes) continue;
    Mpd_ns::IMPObject* object = key->AsMPO();
    if (Bo_ns::IUndoManager* undo = GetUndoManager(); undo && object && object->AsBO())
      undo->SaveObject(object->AsBO(), GetActionName(actionID).c_str(), std::wstring(), std::wstring());
    bool done = false;
    switch (actionID) {
      case kKeysActionAddColor: done = key->AddColor(); break;
      case kKeysActionDeleteColor: done = key->DeleteColor(index); break;
      case kKeysActionAddLabel: done = key->AddLabel(); break;
      case kKeysActionDeleteLabel: done = key->DeleteLabel(index); break;
      case kKeysActionColorPrio: done = key->SwapColors(index, offset); break;
      case kKeysActionLabelPrio: done = key->SwapLabels(index, offset); break;
      case kKeysActionColorLogic: done = key->SetLogicSource(index, logicID); break;
      default: break;
    }
    any = done || any;
  }
  return any;
}

// Gives the unit independent keys at the numbers of the source entries. It works on a carrier that
// is a hardware unit; with others the sources stay untouched and the result is false.
bool TEditControllerKeys::MakeKeysIndependent(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  // Selection and rows are emptied before the carrier changes its keys, so that they do not refer
  // to keys being replaced. Both ways out below fill the list again.
  ClearSelection(false);
  ClearObjectLists();
  bool any = false;
  Mpd_ns::IIOUnit* unit = carrier_ ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier_) : nullptr;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  while (unit && sources.Count() > 0) {
    Bo_ns::TListObject& entry = sources.GetItem(0);
    Bo_ns::IQRBEditObject* element = entry.TryGetEditObject();
    auto* key = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
    // The entry's value is the key's number on this carrier (a shared key has another of its
    // own on the unit that holds it).
    std::uint32_t number = static_cast<std::uint32_t>(entry.GetValue());
    // An entry without a value falls back to the key's own number.
    if (number == 0 && key) number = key->GetKeyNumber();
    // The entry is a reference into this list, so the number has to be read before the erase.
    // Erasing the front each time also ends the loop.
    sources.Erase(sources.Begin());
    any = carrier_->InsertIndependentKey(number) != nullptr || any;
  }
  // After a change the context is fetched again from the master, which reads the keys anew.
  // Without one, the emptied list just has to be refilled.
  if (any) UpdateContext(GetContextMaster());
  else UpdateObjectsList();
  return any;
}

// Turns independent keys back by running Delete as a nested action with "Makedefault" set, which
// reaches DeleteKeys through DoOnAction. The keys are first gathered in that action's own
// parameters, and the incoming sources are used up on the way.
bool TEditControllerKeys::MakeKeysDefault(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  ClearSelection(false);
  ClearObjectLists();
  TQRBEditCtrlDragObject* reset = CreateActionParams(7, nullptr, false, true);
  if (!reset) return false;
  reset->SetParam(L"Makedefault", true);
  Mpd_ns::IIOUnit* unit = carrier_ ? dynamic_cast<Mpd_ns::IIOUnit*>(carrier_) : nullptr;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  while (unit && sources.Count() > 0) {
    Bo_ns::TListObject& entry = sources.GetItem(0);
    Bo_ns::IQRBEditObject* element = entry.TryGetEditObject();
    auto* listed = element ? dynamic_cast<Mpd_ns::IKey*>(element) : nullptr;
    std::uint32_t number = static_cast<std::uint32_t>(entry.GetValue());
    if (number == 0 && listed) number = listed->GetKeyNumber();
    // The key is looked up again on this carrier by number instead of using the object in the
    // entry, as the two can differ for a shared key.
    Mpd_ns::IKey* key = carrier_->GetKeyByID(number);
    // Keys that are not independent are left out: of the entries 4, 5 and 6 with just 5
    // independent, the nested action gets one source.
    if (key && carrier_->IsIndependentKey(key))
      if (Bo_ns::IQRBEditObject* own = EditObjectOf(key)) reset->AddSrcObject(own);
    sources.Erase(sources.Begin());
  }
  // Without keys to reset nothing runs (Delete is not enabled without them).
  bool done = false;
  // The parameters were created above, so they are reset when the action does not run.
  if (reset->SrcObjects().Count() > 0) done = ExecuteAction(7, reset);
  else reset->Reset();
  if (done) UpdateContext(GetContextMaster());
  else UpdateObjectsList();
  return done;
}

// Answers the two messages meant for this controller with 1 and passes the others to the base
// class.
Platform::LResult TEditControllerKeys::DoHandleECMsg(std::uint32_t message, Platform::WParam wParam,
                                                     Platform::LParam lParam) {
  if (message == kMsgKeyEditReannounce) {
    SendKeyEditEvent(eke_KeyEdit_Start);
    return 1;
  }
  if (message == kMsgKeysDeleteLeftBehind) {
    DeleteLeftBehindKeys();
    return 1;
  }
  return TEditControllerMPBOBase::DoHandleECMsg(message, wParam, lParam);
}

// Builds a flat list: a call for the children of a row below the top level adds nothing. The order
// is that of keys_.
void TEditControllerKeys::FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                                        std::uint16_t level) {
  if (!list || !carrier_ || (level != 0 && parent)) return;
  for (auto it = keys_.BeginConst(); it != keys_.EndConst(); ++it) {
    const std::int32_t id = it->GetValue();
    // A number the carrier has no key for gets one here, so showing a position is enough to create
    // its key. DeleteLeftBehindKeys exists to take such keys away again.
    Mpd_ns::IKey* key = carrier_->GetOrInsertKey(static_cast<std::uint32_t>(id), false);
    Bo_ns::IQRBEditObject* element = EditObjectOf(key);
    if (!element) continue;
    const std::wstring name = element->GetName();
    // The row's value is the number asked for, not the number read from the key.
    // ECKeys_FilterKeys, MakeKeysIndependent and MakeKeysDefault rely on this to address a shared
    // key by its place on this carrier.
    list->Add(Bo_ns::TListObject(element, id, name.c_str(), id));
  }
}

}  // namespace Qrbobjedit
