/*
 * Lists the triggers of a Lua script with their number, function and logic ID, and lets the logic
 * ID be replaced by a drop or through the logic-source window. The context is the script's trigger
 * vector, translated from whatever the master or the default context offers. The source action
 * asks the application for the window and names the property to fill. CanAcceptDrag then answers
 * whether a dragged ID fits, and DropOwnObjects checks again and writes it as one undo step; both
 * use the same helpers for the dragged ID and the target trigger.
 */
#include "QRBMPLogic/Ctrlscriptluatrigger.h"

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint32_t kMsgTriggerLogicFollow = 1127;
constexpr std::uint32_t kMsgTriggerLogicPick = 1128;
constexpr const wchar_t* kTriggerLogicProperty = L"LogicID";

TQRBEditControllerBase* CreateScriptLUATriggers(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerScriptLUATrigger(container, init);
}

// Without an application object the message is dropped, and the caller is not told.
void TriggerSendToApp(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app) Qrbapp::SendWindowMessage(app->GetHandle(), message, wParam, lParam);
}

Bo_ns::IQRBPropertyManager* TriggerProperties(Bo_ns::IQRBEditObject* element) {
  auto* model = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  // The element must be a model object and a trigger as well; anything else gives null, which is
  // how the callers turn away foreign rows.
  return model && dynamic_cast<Mpd_ns::ILUAScriptTrigger*>(element) ? model->AsPM() : nullptr;
}

// Null when the element is no trigger, has no such property, or holds something other than a logic
// ID there. The name is a parameter because a drag can name the property itself.
Mpd_ns::TLogicID* TriggerLogicID(Bo_ns::IQRBEditObject* element, const std::wstring& property) {
  Bo_ns::IQRBPropertyManager* properties = TriggerProperties(element);
  Bo_ns::IQRBClass* value = properties ? properties->GetPropertyObject(property.c_str(), false) : nullptr;
  return value ? dynamic_cast<Mpd_ns::TLogicID*>(value) : nullptr;
}

// The one logic ID a drag carries; null unless exactly one object is dragged and it is one.
Mpd_ns::TLogicID* TriggerDraggedLogicID(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  const Bo_ns::TListObject& entry = drag->SrcObjects().GetItem(0);
  // The entry's pointer is untyped, so it may only be cast to the type it was added as; that is
  // why each kind is asked for before its cast.
  if (entry.IsAddedAs(typeid(Mpd_ns::TLogicID))) return static_cast<Mpd_ns::TLogicID*>(entry.GetObjectPointer());
  // The logic-source window's drags carry the ID as a class object.
  if (entry.IsAddedAs(typeid(Bo_ns::IQRBClass)))
    return dynamic_cast<Mpd_ns::TLogicID*>(static_cast<Bo_ns::IQRBClass*>(entry.GetObjectPointer()));
  Bo_ns::IQRBEditObject* object = entry.TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
}

}  // namespace

bool RegisterScriptLUATriggerController() {
  return RegisterControllerClass(kCtrlTypeScriptLUATrigger, &CreateScriptLUATriggers);
}

namespace {
const bool scriptLUATriggersRegistered = RegisterScriptLUATriggerController();
}  // namespace

// Goes up to the script first and then down to its vector, so a trigger, the logic and the device
// all lead to the same table.
Bo_ns::IBlockObject* ScriptLUATriggersContextOf(Bo_ns::IBlockObject* object) {
  auto* script = dynamic_cast<Mpd_ns::IScriptLUA*>(ScriptLUAContextOf(object));
  auto* triggers = script ? dynamic_cast<Bo_ns::IBOBaseVector*>(script->GetTriggersEO()) : nullptr;
  return triggers ? triggers->GetBlockObject() : nullptr;
}

TEditControllerScriptLUATrigger::TEditControllerScriptLUATrigger(IQRBEC_Container* container,
                                                                 TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)scriptLUATriggersRegistered;
  SupportedActionsRef() |= TECActionIDs{100, 101};
  // Taken after the line above, so that the undo set starts from the supported actions with this
  // class's own included.
  TECActionIDs undo = GetSupportedActions();
  undo.Include(101);
  SetUndoActions(undo);
}

TEditControllerScriptLUATrigger::~TEditControllerScriptLUATrigger() {
  // Done while the controller still exists, since the call is handed its pointer.
  ReleaseSourceWindow(this, kSourceWindowLogic);
}

bool TEditControllerScriptLUATrigger::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  if (actionID != 100 && actionID != 101) return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  // Both actions need at least one selected trigger; OnActionEnabled may still overrule the
  // answer.
  bool enabled = GetSelectedCount() > 0;
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerScriptLUATrigger::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Bo_ns::IQRBPropertyManager* properties = TriggerProperties(element);
  if (!properties) return std::wstring();
  switch (column) {
    case 0: {
      // The index counts from 0 and the column from 1: the first trigger shows "1", and an element
      // whose index stays at -1 shows "0".
      std::int32_t index = -1;
      GetElementInfo(element, nullptr, &index, nullptr);
      return std::to_wstring(index + 1);
    }
    case 1: {
      // The comment is preferred to the function's name, and the fixed text appears only when both
      // are empty.
      std::wstring text = properties->GetPropertyText(L"comment", nullptr, L"");
      if (text.empty()) text = properties->GetPropertyText(L"function", nullptr, L"");
      return text.empty() ? std::wstring(L"(unknown function)") : text;
    }
    case 2: {
      Mpd_ns::TLogicID* id = TriggerLogicID(element, kTriggerLogicProperty);
      if (!id) return std::wstring();
      auto* trigger = dynamic_cast<Mpd_ns::IMPObject*>(element);
      // Compared with the trigger's own device, so that the name can be formed differently for an
      // ID from elsewhere.
      const bool otherDevice = trigger && id->GetDevice() != trigger->GetDevice();
      return id->GetDisplayName(otherDevice, false);
    }
    default: return std::wstring();
  }
}

bool TEditControllerScriptLUATrigger::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                           Bo_ns::IBlockObject*& out) {
  if (!TEditControllerMPBOBase::GetContextFromMaster(controller, out)) return false;
  // A master showing the script offers the script as context; it is exchanged for the trigger
  // vector. Any other context passes unchanged, and a script without a vector gives null while the
  // result stays true.
  if (auto* script = out ? dynamic_cast<Mpd_ns::IScriptLUA*>(out) : nullptr) {
    auto* triggers = dynamic_cast<Bo_ns::IBOBaseVector*>(script->GetTriggersEO());
    out = triggers ? triggers->GetBlockObject() : nullptr;
  }
  return true;
}

bool TEditControllerScriptLUATrigger::GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* found = nullptr;
  out = nullptr;
  if (!TEditControllerMPBOBase::GetDefaultContext(found, remote) || !found) return false;
  out = ScriptLUATriggersContextOf(found);
  return out != nullptr;
}

bool TEditControllerScriptLUATrigger::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* triggers = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  // Compared before the member is overwritten, since the result reports whether the table is
  // another one.
  const bool changed = triggers != triggers_;
  triggers_ = triggers;
  // Without a table the logic-source window follows nothing of this list.
  if (!context) TriggerSendToApp(kMsgTriggerLogicFollow, 0, 0);
  return changed;
}

bool TEditControllerScriptLUATrigger::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                 bool& handled, bool& refresh) {
  if (actionID != kActionTriggerSource)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // The window is opened for the first selected trigger only; with no selection the base class
  // decides.
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  if (!first) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  Mpd_ns::TLogicID* id = TriggerLogicID(first, kTriggerLogicProperty);
  // The property name travels with the drag object, so a later drop knows which property to fill.
  if (parameters) parameters->SetParam(L"DropProperty", std::wstring(kTriggerLogicProperty));
  // The ID is cast to ILogicID before it becomes a number, so the receiver must read it back as
  // exactly that type. A trigger without an ID sends 0.
  TriggerSendToApp(kMsgTriggerLogicPick, reinterpret_cast<Platform::WParam>(parameters),
                   reinterpret_cast<Platform::LParam>(id ? static_cast<Mpd_ns::ILogicID*>(id) : nullptr));
  handled = true;
  return true;
}

void TEditControllerScriptLUATrigger::DoDropProperty(std::int32_t, std::int32_t column) {
  // Only the logic ID column can be filled this way.
  if (column != 2) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionTriggerSource, nullptr, false, true);
  if (!parameters) return;
  parameters->SetParam(L"DropProperty", std::wstring(kTriggerLogicProperty));
  if (IsActionEnabled(kActionTriggerSource, parameters)) ExecuteAction(kActionTriggerSource, parameters);
  // The parameters are reset only while they still belong to this controller and are not running;
  // otherwise they are still in use elsewhere.
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

// With exactly one hit object that object alone decides; with none or several the first selected
// trigger is the target. Null means there is nothing to drop on.
Bo_ns::IQRBEditObject* TEditControllerScriptLUATrigger::DropTarget(TQRBEditCtrlDragObject* drag) {
  if (drag && drag->HitObjects().Count() == 1) {
    const Bo_ns::TListObject& entry = drag->HitObjects().GetItem(0);
    // The logic-source window names the ID it was opened for: the trigger that holds it, while
    // it is still one of this table's.
    if (entry.IsAddedAs(typeid(Bo_ns::IQRBClass))) {
      auto* id = static_cast<Bo_ns::IQRBClass*>(entry.GetObjectPointer());
      // The vector and the ID are part of the loop's condition, so a missing one simply gives no
      // rounds.
      for (std::uint32_t i = 0; triggers_ && id && i < triggers_->Size(); ++i) {
        auto* trigger = dynamic_cast<Bo_ns::IQRBEditObject*>(triggers_->GetByIndex(i));
        Bo_ns::IQRBPropertyManager* properties = TriggerProperties(trigger);
        // The objects are compared, not their values, so two triggers with equal logic IDs are
        // still told apart.
        if (properties && properties->GetPropertyObject(kTriggerLogicProperty, false) == id) return trigger;
      }
      // No fallback to the selection here: an ID whose trigger has left the table must not end up
      // in another row.
      return nullptr;
    }
    Bo_ns::IQRBEditObject* hit = entry.TryGetEditObject();
    return TriggerProperties(hit) ? hit : nullptr;
  }
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  return TriggerProperties(first) ? first : nullptr;
}

bool TEditControllerScriptLUATrigger::CanAcceptDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  Mpd_ns::TLogicID* dropped = TriggerDraggedLogicID(drag);
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  if (drag->TargetColumn == 2) drag->SetParam(L"DropProperty", std::wstring(kTriggerLogicProperty));
  Bo_ns::TQRBPropertyManager* params = drag->GetPropertyManager();
  // Direct unless the drag has "AssignDirect" and it is false. Then only column 2 names a
  // property: over column 2 it is "LogicID", over column 1 it stays empty and the drag is refused.
  // A direct drag uses its "DropProperty" in any column.
  const bool direct = !params || !params->HasProperty(L"AssignDirect", false) || drag->GetParamBool(L"AssignDirect");
  const std::wstring property = direct ? drag->GetParamStr(L"DropProperty")
                                       : (drag->TargetColumn == 2 ? std::wstring(kTriggerLogicProperty) : std::wstring());
  Mpd_ns::TLogicID* id = target && dropped && !property.empty() ? TriggerLogicID(target, property) : nullptr;
  drag->Accept = id && id->IsAcceptedFrom(dropped, false);
  // True only says that the question was answered here; the verdict is in Accept.
  return true;
}

bool TEditControllerScriptLUATrigger::DropOwnObjects(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  Mpd_ns::TLogicID* dropped = TriggerDraggedLogicID(drag);
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  if (!dropped || !target) return false;
  // A drag that names no property is taken to mean the logic ID.
  std::wstring property = drag->GetParamStr(L"DropProperty");
  if (property.empty()) property = kTriggerLogicProperty;
  Mpd_ns::TLogicID* id = TriggerLogicID(target, property);
  // Checked again rather than relying on Accept, before the selection or the undo manager is
  // touched.
  if (!id || !id->IsAcceptedFrom(dropped, false)) return false;
  // SetProperty below is not told the target, so the selection must contain it. With row 1
  // selected, a drop on row 3 leaves only row 3 selected; with rows 1 and 2 selected, row 3 is
  // added; a target already selected changes nothing.
  if (GetSelectedCount() == 1 && GetFirstSelected() != target) {
    ClearSelection(true);
    Select(target, true);
  } else if (!IsSelected(target)) {
    Select(target, true);
  }
  // The value is copied before the property changes: the drag may carry the window's own ID.
  const Mpd_ns::TLogicID copy(*dropped);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  const bool written = SetProperty<const Mpd_ns::TLogicID*>(&copy, property.c_str(), nullptr);
  // The edit is closed on failure too, or it would stay open; the step is then called "ERROR - Set
  // LogicID" instead of "Set LogicID".
  if (undo) undo->EndEdit((written ? L"Set " : L"ERROR - Set ") + property);
  // Cleared whether or not the write succeeded, so that the next use of the drag does not find the
  // old target.
  drag->ClearHitObjects();
  if (written) {
    UpdateObjectsList();
    // The new ID rewrote the script's table: the script's editor shows the text as it is now.
    if (TQRBEditControllerBase* master = GetContextMaster()) master->UpdateGUI(true);
  }
  return written;
}

}  // namespace Qrbobjedit
