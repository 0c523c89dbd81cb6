// The controller's edit actions: the execution of one action with its running guard, its
// states told to listeners, masters and slaves, its undo step and its forwarding; the base
// handlers of the action ids (set property, rename, the provider action); the action records
// that buttons and menu items trigger.
#include <exception>

#include "Components/Controls/QRBObjectEditor/ECEditHook.h"
#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/Property.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBData/VarString2.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kLogDebug = 0x20005;
constexpr std::uint32_t kLogWarning = 0x20003;
constexpr std::uint32_t kLogError = 0x20002;
constexpr std::uint32_t kMsgEditAnnounced = 1078;
constexpr std::uint32_t kMsgActionState = 1236;

// The block object is asked first and the element only when the object has no property manager. A
// dynamic_cast of null gives null, so either argument may be null, and null comes back when
// neither is a manager.
Bo_ns::IQRBPropertyManager* ManagerOf(Bo_ns::IBlockObject* object, Bo_ns::IQRBEditObject* element) {
  if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object)) return manager;
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
}

// Rethrowing is the way to get from an exception_ptr to the type behind it. The pointer must not
// be null, which holds inside a catch block, where the callers take it from current_exception.
std::wstring ExceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return Platform::FromUtf8(e.what());
  } catch (...) {
    return L"unknown exception";
  }
}

}  // namespace

const wchar_t* GetActionStateName(std::uint32_t state) {
  switch (state) {
    case 0: return L"eatInvalid";
    case eatActionBegin: return L"eatActionBegin";
    case eatActionEnter: return L"eatActionEnter";
    case eatActionSucceeded: return L"eatActionSucceded";
    case eatActionNotHandled: return L"eatActionNotHandled";
    case eatActionFailed: return L"eatActionFailed";
    case eatActionDone: return L"eatActionDone";
    case eatActionStopped: return L"eatActionStopped";
    // Null lets the caller write the unknown number into its own text.
    default: return nullptr;
  }
}

// Packs the low 16 bits of both ids into one value: type 0x1120005 with action 7 gives 0x00050007.
// The upper half of the type is dropped, so two types that differ only there share their UIDs.
std::uint32_t GetActionUID(std::uint32_t controllerTypeID, std::uint32_t actionID) {
  return ((controllerTypeID & 0xFFFF) << 16) | (actionID & 0xFFFF);
}

bool TQRBEditControllerBase::IsActionRunning(std::uint32_t actionID) const {
  // Id 0 asks whether anything is running at all.
  if (actionID == 0) return !runningParams_.empty();
  return runningParams_.count(actionID) != 0;
}

bool TQRBEditControllerBase::IsActionEnabled(std::uint32_t actionID,
                                             TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  // These three ids work on elements, so they need at least one: a source object when parameters
  // are given, a selected element otherwise. The supported actions are not asked for them.
  if (actionID == 8 || actionID == 58 || actionID == 59)
    enabled = parameters ? parameters->SrcObjects().Count() > 0 : GetSelectedCount() > 0;
  else
    enabled = IsActionSupported(actionID);
  // The event gets the answer found so far and has the last word, in both directions.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

bool TQRBEditControllerBase::ExecuteAction(std::uint32_t actionID,
                                           TQRBEditCtrlDragObject* parameters) {
  TQRBEditControllerBase* handler = nullptr;
  return ExecuteAction(this, actionID, parameters, handler, nullptr);
}

// Runs one action from start to end. The id is settled and checked, an undo step is opened, and
// listeners may stop the action before a handler runs. An action this controller started but did
// not handle is offered to its slaves. The closing steps, from DoAfterExecuteAction to
// EndElementAction, run after a stop or a failed handler as well.
bool TQRBEditControllerBase::ExecuteAction(TQRBEditControllerBase* sender, std::uint32_t actionID,
                                           TQRBEditCtrlDragObject* parameters,
                                           TQRBEditControllerBase*& handlerRef,
                                           TQRBECAction* trigger) {
  if (editMode_ != cmEdit) return false;
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditControllerBase::ExecuteAction", GetDiagName().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  const bool self = sender == this;
  // Id 0 means that the caller leaves the id to the trigger's tag or, without a trigger, to the
  // parameters. OnActionExecute relies on this.
  if (actionID == 0) {
    if (trigger) actionID = trigger->Tag;
    else if (parameters) actionID = parameters->ActionID;
  }
  // The guard works per action id: an action cannot start again inside itself, but another one can
  // run within it, as action 58 does when it renames through action 8.
  if (actionID == 0 || IsActionRunning(actionID)) return false;
  const bool enabled = IsActionEnabled(actionID, parameters);
  // A call from this controller needs the action enabled here. A forwarded one passes when the
  // sender is a registered master that lists the id, even if the action is disabled here.
  if (!((self && enabled) || AcceptsForwardedAction(sender, actionID))) return false;
  if (!parameters) {
    parameters = CreateActionParams(actionID, trigger, true, true);
    if (!parameters) return false;
  }
  parameters->ActionInfo.Enabled = enabled;
  parameters->ActionInfo.ActionID = actionID;
  // A forwarded run leaves the originator alone, so slaves can still tell which controller started
  // the action.
  if (self) parameters->ActionInfo.Originator = this;
  // The action counts as running from here until after eatActionDone, so listeners told of its
  // states see it as running and cannot start it again on this controller.
  runningParams_[actionID] = parameters;

  const std::wstring actionName = GetActionName(actionID);
  const std::wstring elementName = GetElementTypeName();
  const std::wstring profileName =
      Platform::FormatW(L"%s - %s", L"TQRBEditControllerBase::ExecuteAction",
                        Platform::FormatW(L"%s - actionid(%i/%s)", GetDiagName().c_str(),
                                          static_cast<int>(actionID), actionName.c_str())
                            .c_str());
  Qrbinfo_ns::TFunctionProf profile(profileName.c_str(), this, actionID, true);

  bool success = false;
  bool handled = false;
  bool refresh = false;
  // The edit hooks hear of the step before anything is saved or changed and after it ended.
  const bool editsModel = actionID == 7 || (undoActions_.Contains(actionID) && undoManager_ &&
                                            !parameters->HasFlags(edo_NoUndoStep));
  // The destructor sends eatActionDone when the function is left, by return or by exception, so
  // each eatActionEnter told to the hooks gets its counterpart. On a normal return this comes
  // after the undo step has ended and the GUI was refreshed.
  struct EditHookScope {
    TQRBEditControllerBase* controller;
    std::uint32_t action;
    bool active;
    ~EditHookScope() {
      if (active) NotifyEditHooks(controller, action, eatActionDone);
    }
  } editHookScope{this, actionID, editsModel};
  if (editsModel) NotifyEditHooks(this, actionID, eatActionEnter);
  BeginElementAction(actionID, parameters, elementName);
  // Accept starts out true, and a listener of eatActionBegin stops the action by clearing it.
  // FOnBeginElementAction is asked only when no listener did so.
  parameters->Accept = true;
  NotifyActionState(sender, this, actionID, eatActionBegin, parameters);
  const bool goesOn = parameters->Accept &&
                      (!FOnBeginElementAction || FOnBeginElementAction(this, actionID, parameters));
  if (!goesOn) {
    NotifyActionState(sender, this, actionID, eatActionStopped, parameters);
  } else {
    // Cleared again before the handler runs, so that the consent of the begin phase is not taken
    // for a result of the action.
    parameters->Accept = false;
    NotifyActionState(sender, this, actionID, eatActionEnter, parameters);
    parameters->ActionInfo.Handler = this;
    parameters->ActionInfo.Executor = this;
    try {
      success = DoOnAction(actionID, parameters, handled, refresh);
    } catch (...) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kLogError, L"%s\n\nEC::Action(%s) FAILED for Element(%s), EditController(%s)",
          ExceptionText(std::current_exception()).c_str(), actionName.c_str(), elementName.c_str(),
          GetDiagName().c_str());
      Qrbinfo_ns::InfoFormatter().Flush();
      // A handler that threw counts as handled: neither the second attempt below nor a slave gets
      // the action after a half-done change.
      handled = true;
      success = false;
    }
    if (!handled) {
      try {
        // The qualified name calls this class's own handler directly, past an override in a
        // derived class. It runs only when the first call left the action unhandled.
        success = TQRBEditControllerBase::DoOnAction(actionID, parameters, handled, refresh);
      } catch (...) {
        Qrbinfo_ns::InfoFormatter().PrintMessage(
            kLogError,
            L"%s\n\nEC::Action(%s) FAILED-Second Chance for Element(%s), EditController(%s)",
            ExceptionText(std::current_exception()).c_str(), actionName.c_str(),
            elementName.c_str(), GetDiagName().c_str());
        Qrbinfo_ns::InfoFormatter().Flush();
        handled = true;
        success = false;
      }
    }
    if (handled) {
      // Set for a failed handler too. This is how a sender tells a failure from an action nobody
      // took, and it ends the sender's loop over its slaves.
      handlerRef = this;
    } else if (self) {
      std::set<TQRBEditControllerBase*> slaves;
      // Only the controller that started the action forwards it. The collected set already holds
      // slaves of slaves, so a slave need not pass the action on.
      CollectSlaveControllers(slaves, surExecActions, this, actionID);
      try {
        for (TQRBEditControllerBase* slave : slaves) {
          // The first slave that handles the action ends the search, whether it succeeded or not.
          if (handlerRef) break;
          parameters->ActionInfo.Handler = slave;
          success |= slave->ExecuteAction(this, actionID, parameters, handlerRef, nullptr);
        }
      } catch (...) {
        success = false;
      }
    }
    parameters->ActionInfo.Success = success;
    // A forwarded run leaves the result state to its sender, which reports it when the call comes
    // back. With success false, a known handler means eatActionFailed and none means
    // eatActionNotHandled.
    if (self)
      NotifyActionState(sender, this, actionID,
                        success ? eatActionSucceeded
                                : (handlerRef ? eatActionFailed : eatActionNotHandled),
                        parameters);
  }
  parameters->ActionInfo.Success = success;
  DoAfterExecuteAction(actionID, parameters, handled, success, refresh);
  // A handler can ask for the refresh through its refresh argument or through the flag in the
  // parameters; either is enough.
  refresh |= parameters->HasFlags(edo_RefreshView);
  NotifyActionState(sender, this, actionID, eatActionDone, parameters);
  runningParams_.erase(actionID);
  // Read before EndElementAction, which may reset the parameters when the action failed.
  const bool release = parameters->ActionInfo.Release;
  EndElementAction(actionID, parameters, success);
  // A failed undo step has given the object back already.
  if (release && parameters->GetController() == this) parameters->Reset();
  if (refresh) {
    SetStates(ecs_GUIUpdatePending, true);
    UpdateGUI(false);
  }
  Qrbinfo_ns::InfoFormatter().Flush();
  return success;
}

namespace {

struct EditHookEntry {
  std::uint32_t id;
  TEditHook hook;
};

// A static inside the function is built on first use, so a hook registered during the static
// initialisation of another source file already finds the list.
std::vector<EditHookEntry>& EditHookList() {
  static std::vector<EditHookEntry> hooks;
  return hooks;
}

}  // namespace

std::uint32_t AddEditHook(TEditHook hook) {
  static std::uint32_t nextId = 0;
  if (!hook) return 0;
  // Ids start at 1, which leaves 0 free as the answer for an empty hook, and removing a hook does
  // not free its id for reuse.
  EditHookList().push_back({++nextId, std::move(hook)});
  return nextId;
}

// An unknown id, 0 included, leaves the list as it is.
void RemoveEditHook(std::uint32_t id) {
  std::vector<EditHookEntry>& hooks = EditHookList();
  for (auto it = hooks.begin(); it != hooks.end(); ++it)
    if (it->id == id) {
      hooks.erase(it);
      return;
    }
}

void NotifyEditHooks(TQRBEditControllerBase* controller, std::uint32_t actionID,
                     std::uint32_t state) {
  // A copy: a hook may add or remove hooks.
  const std::vector<EditHookEntry> hooks = EditHookList();
  for (const EditHookEntry& entry : hooks) {
    bool present = false;
    // Looked up in the live list before each call, because an earlier hook may have removed this
    // one. With hooks 1, 2 and 3, where 1 removes 2 and adds 4, this round calls 1 and 3, and 4
    // waits for the next round.
    for (const EditHookEntry& now : EditHookList()) present |= now.id == entry.id;
    if (!present) continue;
    // A failing hook must not break off the edit or keep the later hooks from being told. It also
    // must not throw out of the destructor of EditHookScope, which would end the program.
    try {
      entry.hook(controller, actionID, state);
    } catch (...) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(kLogError, L"EC::EditHook(%i) FAILED for Action(%i)",
                                               static_cast<int>(state), static_cast<int>(actionID));
    }
  }
}

// Tells one state in a fixed order: the log, the application window if the option asks for it,
// this controller's own reaction, its event, and last the slaves. An exception from the steps
// between log and slaves is logged and goes no further, so a listener cannot break the action.
void TQRBEditControllerBase::NotifyActionState(TQRBEditControllerBase* master,
                                               TQRBEditControllerBase* sender,
                                               std::uint32_t actionID, std::uint32_t state,
                                               TQRBEditCtrlDragObject* parameters) {
  const wchar_t* stateName = GetActionStateName(state);
  const std::wstring stateText =
      stateName ? std::wstring(stateName)
                : Platform::FormatW(L"ECActionState(%i) UNKONWN", static_cast<int>(state));
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogDebug, L"EC::Action(%s) state(%s) for Element(%s), Master/Sender: \"%s\"/\"%s\"",
      GetActionName(actionID).c_str(), stateText.c_str(), GetElementTypeName().c_str(),
      master ? master->GetDiagName().c_str() : L"", sender ? sender->GetDiagName().c_str() : L"");
  try {
    if (options_.Contains(eco_NotifyActionStates))
      SendToAppWindow(kMsgActionState, reinterpret_cast<Platform::WParam>(parameters),
                     static_cast<Platform::LParam>(state));
    DoOnNotifyActionState(master, sender, actionID, state, parameters);
    if (OnNotifyActionState) OnNotifyActionState(this, master, actionID, state, parameters);
  } catch (...) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kLogError, L"EC::NotifyActionState(%i) for Action(%s) FAILED, EditController(%s)",
        static_cast<int>(state), GetActionName(actionID).c_str(), GetDiagName().c_str());
  }
  // Only the controller named as master spreads the state. Slaves are called with this controller
  // as their master and stop here, so slaves that refer to each other cause no endless round, and
  // none is told twice by one call.
  if (master != this) return;
  std::set<TQRBEditControllerBase*> slaves;
  CollectSlaveControllers(slaves, GetActionStateReasons(state), this, actionID);
  for (TQRBEditControllerBase* slave : slaves)
    slave->NotifyActionState(this, master, actionID, state, parameters);
}

void TQRBEditControllerBase::DoOnNotifyActionState(TQRBEditControllerBase* master,
                                                   TQRBEditControllerBase*, std::uint32_t actionID,
                                                   std::uint32_t state,
                                                   TQRBEditCtrlDragObject* parameters) {
  // For an action of its own, a controller only marks the clipboard while a paste runs: on at
  // eatActionEnter, off at eatActionDone. Since eatActionDone follows a failed handler too, the
  // mark does not stay behind.
  if (master == this) {
    if (actionID == 4 && editClipboard_) {
      if (state == eatActionEnter) editClipboard_->SetPasteRunning(true);
      else if (state == eatActionDone) editClipboard_->SetPasteRunning(false);
    }
    return;
  }
  if (master && state == eatActionDone &&
      master->HasState(ecs_GUIUpdatePending | ecs_SelectionChanged)) {
    TECGUILockScope lock(*this);
    // Adds the master's pending GUI update and selection change to this controller's states. Flags
    // already set here stay, and other flags of the master are not taken over.
    states_ |= master->GetStatesIntern() & (ecs_GUIUpdatePending | ecs_SelectionChanged);
  }
  // When master_ starts to remove elements, the context is dropped before its handler runs,
  // because that context may be among the elements about to go.
  if (master && master == master_ && actionID == 7 && state == eatActionEnter)
    SetContext(nullptr, true, nullptr);
  // The originator is passed rather than the direct master, since the two differ when the action
  // was forwarded. Without parameters the master stands in.
  HibernateOnActionState(actionID, state,
                         parameters ? parameters->ActionInfo.Originator : master);
}

void TQRBEditControllerBase::HandleForeignActionState(TQRBEditControllerBase* master,
                                                      TQRBEditControllerBase* sender,
                                                      std::uint32_t actionID, std::uint32_t state,
                                                      TQRBEditCtrlDragObject* parameters) {
  // A controller that is off ignores the state. One without a context ignores it as well, unless
  // it sleeps: a sleeping controller may have to react although it has no context.
  if (editMode_ == cmOff) return;
  if (!context_ && editMode_ != cmSleep) return;
  DoOnNotifyActionState(master, sender, actionID, state, parameters);
}

bool TQRBEditControllerBase::AcceptsForwardedAction(TQRBEditControllerBase* master,
                                                    std::uint32_t actionID) {
  // Each master has its own set of accepted ids, so an action taken from one master can be refused
  // from another. An unregistered sender gets false.
  auto it = data_->masters.find(master);
  return it != data_->masters.end() && it->second.actionIDs.Contains(actionID);
}

// Collects the interested slaves and, through them, their own slaves. The result counts only what
// this call added, because the set may hold entries already.
std::uint32_t TQRBEditControllerBase::CollectSlaveControllers(
    std::set<TQRBEditControllerBase*>& into, std::uint32_t mask, TQRBEditControllerBase* excluded,
    std::uint32_t actionID) {
  const std::size_t before = into.size();
  for (IQRBEditControllerSlave* slave : data_->slaves) {
    auto* controller = dynamic_cast<TQRBEditControllerBase*>(slave);
    // The set also serves as the record of visited controllers, which ends the recursion when
    // slaves form a ring. Slaves that are not controllers, such as adapters, are passed over.
    if (!controller || controller == excluded || into.count(controller)) continue;
    // A slave that names none of the wanted reasons is left out together with the slaves reachable
    // only through it.
    if ((controller->GetUpdateReasons(this, actionID) & mask) == 0) continue;
    into.insert(controller);
    controller->CollectSlaveControllers(into, mask, excluded, actionID);
  }
  return static_cast<std::uint32_t>(into.size() - before);
}

// ---- undo steps

Bo_ns::IBlockObject* TQRBEditControllerBase::GetUndoObject(std::uint32_t actionID) {
  // Adding, removing and renaming several elements touch the whole vector, so its block object is
  // saved, or the context when there is no such object. Other actions, including the rename of one
  // element, get null, and no object is saved ahead of the handler.
  if (actionID == 1 || actionID == 7 || (actionID == 8 && GetSelectedCount() > 1)) {
    Bo_ns::IBOBaseVector* vector = GetContextVector();
    Bo_ns::IBlockObject* object = vector ? vector->GetBlockObject() : nullptr;
    return object ? object : context_;
  }
  return nullptr;
}

std::wstring TQRBEditControllerBase::GetUndoCaption(std::uint32_t actionID,
                                                    TQRBEditCtrlDragObject* parameters) {
  if ((actionID == 58 || actionID == 59) && parameters) {
    Bo_ns::TObjectsList& sources = parameters->SrcObjects();
    const std::wstring name = parameters->GetParamStr(L"PropertyName");
    // The first source with a property manager names the property for the whole step. With element
    // type "Channel" and property text "Gain", action 58 gives "Set Channel 'Gain'" and action 59
    // with Value 1 gives "Assign Channel 'Gain'". If no source has a manager, the general caption
    // at the end is used.
    for (auto it = sources.Begin(); it != sources.End(); ++it) {
      Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
      Bo_ns::IQRBPropertyManager* manager =
          element ? ManagerOf(GetElementObject(element, actionID), element) : nullptr;
      if (!manager) continue;
      const std::wstring text = manager->GetPropertyText(name.c_str(), nullptr, std::wstring());
      if (actionID == 58) return L"Set " + GetElementTypeName() + L" '" + text + L"'";
      return Platform::FormatW(L"%s %s '%s'",
                               parameters->GetParamInt(L"Value") == 1 ? L"Assign" : L"Unassign",
                               GetElementTypeName().c_str(), text.c_str());
    }
  }
  // The paste's own inner caption would be renamed by this outer one: a cut-paste says so here.
  if (actionID == 4 && editClipboard_ && editClipboard_->GetMode() == 5)
    return L"Cut/Paste " + GetElementTypeName();
  return GetActionName(actionID) + L" " + GetElementTypeName();
}

bool TQRBEditControllerBase::BeginElementAction(std::uint32_t actionID,
                                                TQRBEditCtrlDragObject* parameters,
                                                const std::wstring& elementText) {
  parameters->SetRunning(true);
  // The condition must match the one in EndElementAction, since it pairs BeginEdit with EndEdit.
  // Changing undoActions_, the manager or the flag while an action runs would leave the pair
  // uneven.
  if (undoActions_.Contains(actionID) && undoManager_ && !parameters->HasFlags(edo_NoUndoStep)) {
    // The step is opened even when there is no object to save here; a handler may still save its
    // own into it.
    undoManager_->BeginEdit();
    if (Bo_ns::IBlockObject* object = GetUndoObject(actionID)) {
      const std::wstring caption = GetActionName(actionID) + L" \"" + elementText + L"\"";
      undoManager_->SaveObject(object, caption.c_str(), std::wstring(), std::wstring());
    }
  }
  return true;
}

void TQRBEditControllerBase::EndElementAction(std::uint32_t actionID,
                                              TQRBEditCtrlDragObject* parameters, bool success) {
  if (undoActions_.Contains(actionID) && undoManager_ && !parameters->HasFlags(edo_NoUndoStep)) {
    // Built first, because it reads the parameters, which are reset further down when the action
    // failed.
    const std::wstring caption = GetUndoCaption(actionID, parameters);
    if (success) {
      // Asked while the step is still open, since EndEdit closes it.
      const bool saved = CheckUndoObjectSaved(actionID, parameters);
      if (saved) SetStates(ecs_GUIUpdatePending, true);
      undoManager_->EndEdit(caption);
      // The main window hears only of a step that saved an object, and only if the manager is idle
      // again after EndEdit.
      if (saved && undoManager_->IsIdle()) NotifyMainWindow(actionID, parameters);
    } else {
      parameters->SetRunning(false);
      // A failed action still has to close the step that BeginElementAction opened; the caption
      // marks it as an error.
      undoManager_->EndEdit(L"ERROR - " + caption);
      if (parameters->ActionInfo.Release) parameters->Reset();
    }
  }
  parameters->SetRunning(false);
}

// A missing undo object does not make the action fail. It is logged, and EndElementAction then
// leaves out the GUI mark and the message to the main window. For action 58 the log also names the
// property.
bool TQRBEditControllerBase::CheckUndoObjectSaved(std::uint32_t actionID,
                                                  TQRBEditCtrlDragObject* parameters) {
  if (undoManager_ && undoManager_->GetSavedObjectCount(false) > 0) return true;
  const std::wstring property =
      actionID == 58 && parameters ? parameters->GetParamStr(L"PropertyName") : std::wstring();
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kLogWarning, L"No saved UNDO-object found for Action(%s/%s) in EC - \"%s\"!",
      GetActionName(actionID).c_str(), property.c_str(), GetDiagName().c_str());
  return false;
}

// ---- base handlers

bool TQRBEditControllerBase::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                        bool& handled, bool& refresh) {
  bool result = false;
  // Assumed handled; the default branch takes it back, which lets ExecuteAction look for a slave.
  handled = true;
  switch (actionID) {
    case 1: result = AddElement(GetElementTypeName(), parameters, nullptr); break;
    case 3: CopyToClipboard(); result = true; break;
    case 4: result = Paste(parameters); break;
    case 5: CutToClipboard(); result = true; break;
    case 7: result = RemoveElement(GetElementTypeName(), parameters); break;
    case 8: result = DoRename(parameters); break;
    case 58: {
      // The first source alone decides whether the call is a rename or a property write for all of
      // them.
      Bo_ns::TObjectsList& sources = parameters->SrcObjects();
      Bo_ns::IQRBEditObject* first = sources.Count() ? sources.GetItem(0).TryGetEditObject() : nullptr;
      Bo_ns::IQRBPropertyManager* manager =
          first ? ManagerOf(GetElementObject(first, 58), first) : nullptr;
      const std::wstring name = parameters->GetParamStr(L"PropertyName");
      Bo_ns::IQRBProperty* property = manager ? manager->GetProperty(name.c_str(), true) : nullptr;
      Bo_ns::TQRBPropertyData value;
      bool isLabel = false;
      if (property && property->GetValue(value) && value.GetType() == 29) {
        auto* labelValue = dynamic_cast<Bo_ns::TBBaseStringIntf*>(value.GetObject());
        // A rename only for the element's own label: another string of the element whose type
        // is a label's (a channel's long label) is written as the property it is.
        auto* owner = dynamic_cast<Bo_ns::IQRBEditObject*>(GetElementObject(first, 58));
        // An element without a label of its own accepts any label value of the property as a
        // rename.
        Bo_ns::TBVarString2* own = (owner ? owner : first)->GetLabel();
        isLabel = labelValue && labelValue->IsObjectLabel() &&
                  (!own || static_cast<Bo_ns::TBBaseStringIntf*>(own) == labelValue);
      }
      if (isLabel) {
        const std::wstring text = parameters->GetParamStr(L"PropertyValue");
        parameters->SetParam(L"LabelText", text);
        // Runs action 8 inside action 58, with the same parameters and with the current selection
        // as the new source objects. The guard allows this because the ids differ.
        const bool renamed = RenameTo(text, parameters);
        // The same result parameter that DoSetProperty fills, so a caller reads the outcome in one
        // place for both ways.
        parameters->SetParam(L"ResProperty", static_cast<std::int32_t>(renamed ? 1 : 0));
        result = renamed;
      } else
        result = DoSetProperty(parameters);
      break;
    }
    case 59: result = DoPropertyProviderAction(parameters, 59, L"Property"); break;
    default: handled = false; result = false; break;
  }
  // A failed action asks for no refresh through this flag.
  refresh = handled && result;
  return result;
}

// Writes one value to the named property of each source that has a property manager. True only
// says that the request was processed; whether something was written is in ResProperty.
bool TQRBEditControllerBase::DoSetProperty(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return false;
  const std::wstring name = parameters->GetParamStr(L"PropertyName");
  const Bo_ns::TQRBPropertyData value = parameters->GetParamData(L"PropertyValue");
  std::int32_t written = 0;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  // Without a value there is nothing to write: no property is touched and the answer is 0.
  const bool hasValue = value.GetType() != Bo_ns::VT_EMPTY;
  for (auto it = sources.Begin(); hasValue && it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    Bo_ns::IBlockObject* object = element ? GetElementObject(element, 58) : nullptr;
    Bo_ns::IQRBPropertyManager* manager = element ? ManagerOf(object, element) : nullptr;
    if (!manager) continue;
    // One successful write is enough: answers of 0, 1 and 0 from three elements give ResProperty
    // 1.
    if (SetObjectProperty(object, manager, name, value) == 1) written = 1;
  }
  parameters->SetParam(L"ResProperty", written);
  return true;
}

// The common write step of DoSetProperty and DoRename, which both take 1 as success. The object is
// not used here, and without a manager the answer is 0.
std::int32_t TQRBEditControllerBase::SetObjectProperty(Bo_ns::IBlockObject*,
                                                       Bo_ns::IQRBPropertyManager* manager,
                                                       const std::wstring& name,
                                                       const Bo_ns::TQRBPropertyData& value) {
  return manager ? manager->SetPropertyValue(name.c_str(), value) : 0;
}

void TQRBEditControllerBase::PrepareRename(TQRBEditCtrlDragObject* parameters) {
  if (!parameters) return;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  Bo_ns::IQRBEditObject* only = nullptr;
  // Source objects take precedence over the selection. The text is the element's name when there
  // is exactly one, and the placeholder for several or none.
  if (sources.Count() > 0) {
    if (sources.Count() == 1) only = sources.GetItem(0).TryGetEditObject();
  } else if (GetSelectedCount() == 1)
    only = GetFirstSelected();
  parameters->SetParam(L"LabelText", only ? only->GetName() : std::wstring(L"<Object MultiRename>"));
}

bool TQRBEditControllerBase::RenameTo(const std::wstring& text, TQRBEditCtrlDragObject* parameters) {
  if (parameters) {
    // Existing parameters lose their source objects and get the current selection instead, so the
    // rename applies to what is selected now.
    parameters->ClearSrcObjects();
    Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
    for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
      if (Bo_ns::IQRBEditObject* object = it->TryGetEditObject())
        parameters->AddSrcObject(object, parameters->HasFlags(edo_OwnedSrcObjects), &*it);
  } else {
    parameters = CreateActionParams(8, nullptr, true, true);
    if (!parameters) return false;
  }
  parameters->SetParam(L"LabelText", text);
  // Going through ExecuteAction rather than calling DoRename gives the rename its guard, its
  // states and its undo step.
  return ExecuteAction(8, parameters);
}

bool TQRBEditControllerBase::DoRename(TQRBEditCtrlDragObject* parameters) {
  // Without a text to rename to nothing is renamed: an empty label is a text of its own.
  if (!parameters || IsUpdatingGUI() || !parameters->HasParam(L"LabelText")) return false;
  const std::wstring label = parameters->GetParamStr(L"LabelText");
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  // Several elements get a running number: "Mic" on three of them gives "Mic 1", "Mic 2" and "Mic
  // 3". An empty label is written to each without a number, so a number never stands alone as a
  // name.
  const bool numbered = sources.Count() >= 2 && !label.empty();
  // The text goes into a property only when both its name and a value are given. Action 58 is
  // excluded because its parameters carry both anyway, and it comes here only to change the label
  // itself.
  const bool toProperty = parameters->GetParamData(L"PropertyName").GetType() != 0 &&
                          parameters->GetParamData(L"PropertyValue").GetType() != 0 &&
                          parameters->ActionID != 58;
  const std::wstring propertyName = parameters->GetParamStr(L"PropertyName");
  const std::uint32_t actionID = parameters->ActionID ? parameters->ActionID : 8;
  bool result = false;
  TECIndexSet written;
  std::int32_t n = 0;
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    // Counted before the checks, so a skipped source uses up its number: if the second of three is
    // skipped, the others become "Mic 1" and "Mic 3".
    ++n;
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    if (!element) continue;
    Bo_ns::IBlockObject* object = GetElementObject(element, actionID);
    // When a block object stands behind the element, that object is renamed, and it is skipped if
    // it is no edit object. The element itself is used only when there is no such object.
    auto* editObject = object ? dynamic_cast<Bo_ns::IQRBEditObject*>(object) : element;
    if (!editObject) continue;
    const std::wstring text = numbered ? Platform::FormatW(L"%s %d", label.c_str(), n) : label;
    bool done = false;
    Bo_ns::IQRBPropertyManager* manager = toProperty ? ManagerOf(object, editObject) : nullptr;
    if (manager) {
      const Bo_ns::TQRBPropertyData value(text);
      done = SetObjectProperty(object, manager, propertyName, value) == 1;
    } else
      done = SetElementLabel(editObject, text);
    if (!done) continue;
    result = true;
    // Stays -1 for an element without a place in the flat list. It is renamed all the same but
    // adds no index to the GUI update.
    std::int32_t flat = -1;
    if (GetElementInfo(element, &flat, nullptr, nullptr) && flat >= 0)
      written.insert(static_cast<std::uint32_t>(flat));
  }
  // Told even when nothing was written; the listener then gets a null element.
  NotifyElementsChanged(8, written);
  if (!written.empty()) OnUpdateGUI(written);
  return result;
}

bool TQRBEditControllerBase::SetElementLabel(Bo_ns::IQRBEditObject* element,
                                             const std::wstring& text) {
  return element ? element->SetLabel(text) : false;
}

bool TQRBEditControllerBase::DoPropertyProviderAction(TQRBEditCtrlDragObject* parameters,
                                                      std::uint32_t actionID,
                                                      const std::wstring& propertyName) {
  if (!parameters || IsUpdatingGUI()) return false;
  // Any value other than 0 sets the bit, and 0 clears it.
  const bool assign = parameters->GetParamInt(L"Value") != 0;
  auto* provider = dynamic_cast<Bo_ns::IItemIDProvider*>(parameters->GetParamObj(L"Provider"));
  if (!provider) return false;
  const std::wstring name = parameters->GetParamStr(propertyName.c_str());
  bool changed = false;
  Bo_ns::TObjectsList& sources = parameters->SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    Bo_ns::IQRBEditObject* element = it->TryGetEditObject();
    Bo_ns::IBlockObject* object = element ? GetElementObject(element, actionID) : nullptr;
    Bo_ns::IQRBPropertyManager* manager = element ? ManagerOf(object, element) : nullptr;
    Bo_ns::IQRBClass* value = manager ? manager->GetPropertyObject(name) : nullptr;
    // Only a property whose object holds id bits can be assigned to; other sources are passed
    // over.
    auto* bits = dynamic_cast<Bo_ns::IItemIDBits*>(value);
    if (!bits) continue;
    // The element itself is saved when no block object stands behind it.
    Bo_ns::IBlockObject* saved = object ? object : dynamic_cast<Bo_ns::IBlockObject*>(element);
    if (undoManager_ && saved)
      undoManager_->SaveObject(saved, GetActionName(actionID).c_str(), std::wstring(), std::wstring());
    const std::uint32_t id = provider->GetID();
    // Remembered to find out whether the call changes anything. Assigning an id whose bit is
    // already set reads true before and after, so it does not count as a change.
    const bool before = bits->TestBit(&id);
    if (assign) bits->SetBit(&id);
    else bits->ClearBit(&id);
    if (bits->TestBit(&id) != before) changed = true;
    else if (undoManager_ && saved)
      undoManager_->DiscardSaved();
  }
  // False when no bit changed, which makes ExecuteAction treat the action as failed.
  return changed;
}

std::uint32_t TQRBEditControllerBase::MapActionToChangeKind(std::uint32_t actionID) {
  switch (actionID) {
    case 1: return 1;
    case 7: return 2;
    case 8: return 3;
    // 0 stands for a change that is neither an add, a remove nor a rename.
    default: return 0;
  }
}

void TQRBEditControllerBase::NotifyElementsChanged(std::uint32_t actionID,
                                                   const TECIndexSet& indices) {
  if (!OnElementChanged) return;
  const std::uint32_t kind = MapActionToChangeKind(actionID);
  Bo_ns::IBlockObject* element = nullptr;
  if (kind == 1 || kind == 2) {
    // The object-vector controllers tell the context vector, not the first element.
    Bo_ns::IBOBaseVector* vector = GetContextVector();
    element = vector ? vector->GetBlockObject() : nullptr;
    if (!element) element = context_;
  } else if (!indices.empty()) {
    // Only the first index is told, so renaming several elements gives one call. An index without
    // a list entry gives a null element.
    Bo_ns::TListObject* entry = GetListObjectAt(*indices.begin(), nullptr);
    element = entry ? GetBO(entry) : nullptr;
  }
  OnElementChanged(element, kind);
}

// ---- reorder levels

void TQRBEditControllerBase::RegisterMoveLevel(std::int32_t value, std::int32_t level) {
  // The map is keyed by level, so registering a level again replaces its value.
  data_->moveLevels[level] = value;
  if (!supportedActions_.Contains(53)) {
    supportedActions_.Include(53);
    // Set only when action 53 was added here. A controller that supported it beforehand gets no
    // mark, and UnregisterMoveLevel then leaves the action in place.
    states_ |= ecs_MoveLevels;
  }
}

void TQRBEditControllerBase::UnregisterMoveLevel(std::int32_t level) {
  // Level -1 stands for all levels.
  if (level == -1) data_->moveLevels.clear();
  else data_->moveLevels.erase(level);
  if (data_->moveLevels.empty() && (states_ & ecs_MoveLevels)) {
    supportedActions_.Exclude(53);
    states_ &= ~ecs_MoveLevels;
  }
}

std::int32_t TQRBEditControllerBase::GetMoveLevel(std::int32_t level) const {
  auto it = data_->moveLevels.find(level);
  // An unregistered level answers 0, the same as one registered with the value 0.
  return it == data_->moveLevels.end() ? 0 : it->second;
}

// ---- action records

TQRBECActionList* TQRBEditControllerBase::GetActionList() {
  if (!actionList_) {
    // The list must exist before DoCreateActions is called: AddAction calls GetActionList, which
    // would otherwise start the creation again without end.
    actionList_ = std::make_unique<TQRBECActionList>();
    DoCreateActions();
    // Attached after the records were created, so no idle update runs while they are being set up.
    actionList_->OnUpdate = [this](TQRBECAction* action, bool& handled) {
      OnActionUpdate(action, handled);
    };
  }
  return actionList_.get();
}

TQRBECAction* TQRBEditControllerBase::AddAction(std::uint32_t actionID, const std::wstring& name,
                                                const std::wstring& caption,
                                                std::function<void(TQRBECAction*)> handler,
                                                const std::wstring& shortcut,
                                                const std::wstring& category) {
  TQRBECActionList* list = GetActionList();
  // An id has one record. A second call returns the first record unchanged and ignores the new
  // name, caption and handler.
  if (TQRBECAction* existing = list->Find(actionID)) return existing;
  TQRBECAction* action = list->Add(name, caption);
  // Without a handler of its own the record runs through OnActionExecute, which finds the action
  // by the record's tag.
  action->OnExecute = handler ? std::move(handler)
                              : std::function<void(TQRBECAction*)>(
                                    [this](TQRBECAction* sender) { OnActionExecute(sender); });
  action->Tag = actionID;
  action->ShortCut = shortcut;
  action->Category = category;
  return action;
}

bool TQRBEditControllerBase::HasAction(std::uint32_t actionID) {
  // Looks without creating the list, so asking alone does not build the records.
  return actionList_ && actionList_->Find(actionID) != nullptr;
}

void TQRBEditControllerBase::OnActionExecute(TQRBECAction* sender) {
  TQRBEditControllerBase* handler = nullptr;
  // Id 0 makes ExecuteAction take the id from the record's tag.
  ExecuteAction(this, 0, nullptr, handler, sender);
}

void TQRBEditControllerBase::OnEditExecute(TQRBECAction* sender) {
  OnActionExecute(sender);
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  if (selection.Count() == 0) return;
  // Sent after the action whatever its result, and only with a selection, because the message
  // carries the first selected object.
  SendToAppWindow(kMsgEditAnnounced,
                 reinterpret_cast<Platform::WParam>(static_cast<TQRBEditControllerBase*>(this)),
                 reinterpret_cast<Platform::LParam>(GetBO(&selection.GetItem(0))));
}

void TQRBEditControllerBase::OnActionUpdate(TQRBECAction* action, bool& handled) {
  if (!action) return;
  // Goes through the setter, so an idle update that finds the same state does not call OnChanged.
  action->SetEnabled(IsActionEnabled(action->Tag, nullptr));
  if (action->Tag == 4) {
    // The caption is built anew each time, so it falls back to plain "Paste" once the clipboard is
    // empty or the action disabled. One element named Mic gives Paste "Mic", and three give Paste
    // (3 Elements).
    std::wstring caption = L"Paste";
    // An empty clipboard names nothing behind "Paste".
    if (action->Enabled && editClipboard_ && editClipboard_->GetCount() > 0)
      caption = Platform::FormatW(L"Paste %s", editClipboard_->GetDescription().c_str());
    action->SetCaption(caption);
  }
  handled = true;
}

// ---- the label editor

void TQRBEditControllerBase::SetLabelEditFilter(const Bo_ns::ICharFilter* filter) {
  // The filter is handed to an existing label editor only; without one it is not kept for later.
  if (labelEdit_) labelEdit_->SetCharFilter(filter);
}

}  // namespace Qrbobjedit
