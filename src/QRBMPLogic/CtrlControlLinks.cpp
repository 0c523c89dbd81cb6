/*
 * Edits two nested lists, the control links of a device and the conditions of one link. Each
 * InitContext derives the vector, its owner and the maximum size from the context, and enabling,
 * captions and limit checks use these cached values through shared helpers. The conditions
 * controller can also have a logic source window opened for a trigger; windowOpened_ records that
 * the window holds this trigger, which is released when the context changes or the controller
 * dies. For a drop, CanAcceptDrop stores the property name in the drag and HandleDrop reads it
 * from there.
 */
#include "QRBMPLogic/CtrlControlLinks.h"

#include <memory>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ControlLink.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/LogicTreeDest.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "QRBUtil/InfoFormatter.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kControlLinkCategory = L"";
// To the application window: show the logic source window (wParam the parameters, lParam the
// logic ID it chooses for).
constexpr std::uint32_t kMsgCtlLinkLogicPick = 0x0400 + 104;

TQRBEditControllerBase* CreateControlLinkList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerControlLink(container, init);
}

TQRBEditControllerBase* CreateControlLinkConditions(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerControlLinkCondition(container, init);
}

Bo_ns::IQRBPropertyManager* CtlLinkProperties(Bo_ns::IQRBEditObject* element) {
  auto* model = element ? dynamic_cast<Mpd_ns::IMPObject*>(element) : nullptr;
  return model ? model->AsPM() : nullptr;
}

// Null when the element has no properties, the name is empty or the property is no logic ID.
// Callers use this both to fetch the value and to test whether a column can take a logic ID.
Mpd_ns::TLogicID* CtlLinkLogicProperty(Bo_ns::IQRBEditObject* element, const std::wstring& name) {
  Bo_ns::IQRBPropertyManager* properties = CtlLinkProperties(element);
  Bo_ns::IQRBClass* value = properties && !name.empty() ? properties->GetPropertyObject(name, false) : nullptr;
  return value ? dynamic_cast<Mpd_ns::TLogicID*>(value) : nullptr;
}

// The one dragged logic ID; null unless exactly one object is dragged and it is a logic ID.
Mpd_ns::TLogicID* CtlLinkDraggedLogicID(TQRBEditCtrlDragObject* drag) {
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  const Bo_ns::TListObject& entry = drag->SrcObjects().GetItem(0);
  // The pointer is stored untyped, so it must be read back as the type it was added under. Only an
  // entry added as TLogicID may be cast directly; the one below is read as IQRBClass first and
  // then cast dynamically.
  if (entry.IsAddedAs(typeid(Mpd_ns::TLogicID))) return static_cast<Mpd_ns::TLogicID*>(entry.GetObjectPointer());
  if (entry.IsAddedAs(typeid(Bo_ns::IQRBClass))) {
    auto* object = entry.GetObject<Bo_ns::IQRBClass>();
    return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
  }
  Bo_ns::IQRBEditObject* object = entry.TryGetEditObject();
  return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
}

// Paste of count + the clipboard's objects within the maximum; a cut of this list may come back.
bool CtlLinkPasteFits(TQRBEditControllerBase& controller, std::uint32_t count, std::int32_t maximum) {
  // A missing or negative maximum becomes 0, which refuses every paste.
  const auto limit = static_cast<std::uint32_t>(maximum > 0 ? maximum : 0);
  IQRBEditClipboard* clipboard = controller.GetEditClipboard();
  // Added in 64 bits, so that two large 32-bit counts cannot wrap round to a small sum.
  const std::uint64_t after = static_cast<std::uint64_t>(count) + (clipboard ? clipboard->GetCount() : 0);
  // The paste fits as a whole or not at all: with 6 entries, 3 on the clipboard and a maximum of
  // 8, the sum 9 refuses it although two would fit.
  return count < limit && after <= limit && controller.GetClipboardState() != 0;
}

// The enabling both lists share; false for an action they leave to the base.
bool CtlLinkListEnabled(TQRBEditControllerBase& controller, Bo_ns::IBOBaseVector* vector, std::int32_t maximum,
                        std::uint32_t actionID, bool& enabled) {
  // The return value says whether the action was answered here, while enabled carries the answer.
  // Without a vector the count is 0, so add and paste test the vector as well.
  const std::uint32_t count = vector ? vector->Size() : 0;
  const auto limit = static_cast<std::uint32_t>(maximum > 0 ? maximum : 0);
  switch (actionID) {
    case 1: enabled = vector && count < limit; return true;
    case 50:
    case 52:
    case 54: enabled = true; return true;
    // These work on the selection and need at least one selected element.
    case 3:
    case 5:
    case 7:
    case 53: enabled = controller.GetSelectedCount() > 0; return true;
    case 4: enabled = vector && CtlLinkPasteFits(controller, count, maximum); return true;
    default: return false;
  }
}

// The class is compared as well, which keeps copied conditions out of the list of links and copied
// links out of the list of conditions.
bool CtlLinkClipboardHolds(TQRBEditControllerBase& controller, const Bo_ns::TQRBClassID& classID) {
  IQRBEditClipboard* clipboard = controller.GetEditClipboard();
  return clipboard && clipboard->GetCount() > 0 && clipboard->GetClassID() == classID;
}

// Stores for the present context whether a paste is possible, 1 or 0. CanPasteAt is the
// controller's own, so each list tests for its own class. InitContext calls this when something
// changed.
void CtlLinkPrimePaste(TQRBEditControllerBase& controller) {
  IQRBEditClipboard* clipboard = controller.GetEditClipboard();
  Bo_ns::IBlockObject* context = controller.GetContext();
  if (clipboard && context) clipboard->SetPasteState(context, controller.CanPasteAt(context) ? 1 : 0);
}

// A device of type text T described as Main gives: T "Main", Control Links. Without a device the
// title is kept and marked as invalid.
std::wstring CtlLinkDeviceCaption(Mpd_ns::IMPObject* owner, const wchar_t* title) {
  Mpd_ns::IBaseDevice* device = owner ? owner->GetDevice() : nullptr;
  Mpd_ns::IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  if (!deviceObject) return std::wstring(title) + L" (context object invalid)";
  return device->GetDeviceTypeText() + L" \"" + deviceObject->GetDescription(0) + L"\", " + title;
}

// The handlers hold the controller by reference, so it must outlive the actions. Add gets its own
// handler because each list first checks its limit and has its own message for it.
void AddCtlLinkActions(TQRBEditControllerBase& controller, const std::function<void(TQRBECAction*)>& onAdd) {
  controller.AddAction(1, L"ECA_ADD", L"Add", onAdd, L"", kControlLinkCategory);
  controller.AddAction(7, L"ECA_DEL", L"Remove", [&controller](TQRBECAction* sender) { controller.OnEditExecute(sender); },
                       L"", kControlLinkCategory);
  // A separator: the caption is a dash, the ID is 0 and no handler is left on it.
  controller.AddAction(0, L"ECA_DUMMMY", L"-", nullptr, L"", kControlLinkCategory)->OnExecute = nullptr;
  // The digits in the handler names are not the action IDs: copy is action 3 but runs
  // OnActionExecute4, and paste is action 4 but runs OnActionExecute6.
  controller.AddAction(5, L"ECA_CUT", L"Cut", [&controller](TQRBECAction* sender) { controller.OnActionExecute5(sender); },
                       L"Ctrl+X", kControlLinkCategory);
  controller.AddAction(3, L"ECA_COPY", L"Copy",
                       [&controller](TQRBECAction* sender) { controller.OnActionExecute4(sender); }, L"Ctrl+C",
                       kControlLinkCategory);
  controller.AddAction(4, L"ECA_PASTE", L"Paste",
                       [&controller](TQRBECAction* sender) { controller.OnActionExecute6(sender); }, L"Ctrl+V",
                       kControlLinkCategory);
}

}  // namespace

bool RegisterControlLinkController() {
  return RegisterControllerClass(kCtrlTypeControlLink, &CreateControlLinkList);
}

bool RegisterControlLinkConditionController() {
  return RegisterControllerClass(kCtrlTypeControlLinkCondition, &CreateControlLinkConditions);
}

namespace {
// Both classes are entered in the factory's table while these constants are initialised, without a
// call from elsewhere.
const bool controlLinkRegistered = RegisterControlLinkController();
const bool controlLinkConditionRegistered = RegisterControlLinkConditionController();
}  // namespace

// Climbs from the object to the nearest device or logic and returns the block object of its
// control links. That first hit ends the search even when it has no links: the answer is then
// null, and nothing further up is tried.
Bo_ns::IBlockObject* ControlLinksContextOf(Bo_ns::IBlockObject* object) {
  for (Bo_ns::IBlockObject* at = object; at; at = at->GetParent()) {
    if (auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(at)) {
      Mpd_ns::ILogic* logic = device->GetLogic();
      Bo_ns::IBOBaseVector* links = logic ? logic->GetControlLinks() : nullptr;
      return links ? links->GetBlockObject() : nullptr;
    }
    if (auto* logic = dynamic_cast<Mpd_ns::ILogic*>(at)) {
      Bo_ns::IBOBaseVector* links = logic->GetControlLinks();
      return links ? links->GetBlockObject() : nullptr;
    }
  }
  return nullptr;
}

// ---- the control links of a device

TEditControllerControlLink::TEditControllerControlLink(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)controlLinkRegistered;
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 53, 4, 50, 54, 52};
}

TEditControllerControlLink::~TEditControllerControlLink() = default;

// Without a logic as owner the caption falls back to the title marked as invalid.
std::wstring TEditControllerControlLink::GetCaption() {
  return CtlLinkDeviceCaption(logic_ ? logic_->AsMPO() : nullptr, L"Control Links");
}

// For the shared actions an OnActionEnabled handler has the last word and is given the computed
// answer; an action left to the base returns before the handler is asked.
bool TEditControllerControlLink::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled = false;
  if (!CtlLinkListEnabled(*this, vector_, maximum_, actionID, enabled))
    return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerControlLink::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  if (!element || !dynamic_cast<Mpd_ns::IControlLink*>(element)) return std::wstring();
  std::int32_t index = -1;
  GetElementInfo(element, nullptr, &index, nullptr);
  switch (column) {
    // Positions count from 0 and are shown from 1, so index 0 reads "1".
    case 0: return std::to_wstring(index + 1);
    case 1: return element->GetName();
    default: return std::wstring();
  }
}

bool TEditControllerControlLink::CanPasteAt(Bo_ns::IBlockObject*) {
  return CtlLinkClipboardHolds(*this, Mpd_ns::CLSID_TControlLink);
}

void TEditControllerControlLink::DoCreateActions() {
  AddCtlLinkActions(*this, [this](TQRBECAction* sender) { OnAdd(sender); });
}

// A full list, or one whose maximum is 0, is answered with a message here before any action runs;
// without a vector nothing happens at all.
void TEditControllerControlLink::OnAdd(TQRBECAction*) {
  if (!vector_) return;
  if (maximum_ <= 0 || vector_->Size() >= static_cast<std::uint32_t>(maximum_)) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxControlLinks, L"");
    return;
  }
  ExecuteAction(1, nullptr);
}

// The context must be a vector whose parent is a logic; otherwise the fields that depend on the
// missing part become null and the maximum 0. Comparing before storing is what makes the return
// value, and the renewed paste state, depend on a real change.
bool TEditControllerControlLink::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* logic = parent ? dynamic_cast<Mpd_ns::ILogic*>(parent) : nullptr;
  Mpd_ns::IMPObject* owner = logic ? logic->AsMPO() : nullptr;
  const std::int32_t maximum = owner ? owner->GetConst(L"RESOURCE.MAX_CONTROL_LINKS") : 0;
  const bool changed = vector != vector_ || logic != logic_ || maximum != maximum_;
  vector_ = vector;
  logic_ = logic;
  maximum_ = maximum;
  if (changed) CtlLinkPrimePaste(*this);
  return changed;
}

// ---- the conditions of a control link

TEditControllerControlLinkCondition::TEditControllerControlLinkCondition(IQRBEC_Container* container,
                                                                         TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init) {
  (void)controlLinkConditionRegistered;
  // The same actions as the list of links, plus the one that assigns a trigger.
  SupportedActionsRef() |= TECActionIDs{1, 5, 3, 7, 53, 4, 50, 54, 52, kActionAssignTrigger};
}

// The window must let go while this controller still exists, since the release message carries its
// address.
TEditControllerControlLinkCondition::~TEditControllerControlLinkCondition() {
  if (windowOpened_) ReleaseLogicWindow();
}

// The flag is cleared first, so the release counts as done even when there is no application to
// tell.
void TEditControllerControlLinkCondition::ReleaseLogicWindow() {
  windowOpened_ = false;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  // The record lives on the stack for the length of the call, so the receiver must not keep its
  // address.
  TSourceWindowRelease record{static_cast<IQRBEditController*>(this), nullptr};
  Qrbapp::SendWindowMessage(app->GetHandle(), kMsgReleaseSourceWindow, reinterpret_cast<Platform::WParam>(&record),
                            kSourceWindowLogic);
}

std::wstring TEditControllerControlLinkCondition::GetCaption() {
  Mpd_ns::IMPObject* link = controlLink_ ? controlLink_->AsMPO() : nullptr;
  return link ? link->GetDescription(0) : std::wstring(L"Control Link Conditions (context object invalid)");
}

bool TEditControllerControlLinkCondition::IsActionEnabled(std::uint32_t actionID,
                                                          TQRBEditCtrlDragObject* parameters) {
  bool enabled = false;
  // The selection count is tested first, so the marked test is made only when there is a first
  // element. A marked element is no target for a trigger.
  if (actionID == kActionAssignTrigger) {
    // Every condition takes a trigger, one of ID 0 as well.
    enabled = GetSelectedCount() > 0 && !IsElementMarked(GetFirstSelected());
  } else if (!CtlLinkListEnabled(*this, vector_, maximum_, actionID, enabled)) {
    return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerControlLinkCondition::GetElementText(Bo_ns::IQRBEditObject* element,
                                                                 std::int32_t column) {
  if (!element) return std::wstring();
  // A marked element has no number and no properties to show; its name appears in the trigger
  // column alone. This comes before the cast to a condition, so it holds whatever the element's
  // type is.
  if (IsElementMarked(element)) return column == 1 ? element->GetName() : std::wstring();
  Bo_ns::IQRBPropertyManager* properties =
      dynamic_cast<Mpd_ns::IControlLinkCondition*>(element) ? CtlLinkProperties(element) : nullptr;
  if (!properties) return std::wstring();
  if (column == 0) {
    std::int32_t index = -1;
    GetElementInfo(element, nullptr, &index, nullptr);
    return std::to_wstring(index + 1);
  }
  std::wstring name;
  // The column map used for drops also selects the property shown, so a displayed value and a drop
  // on its column concern the same property.
  if (!GetDropPropertyName(column, name)) return std::wstring();
  if (column == 1) {
    // The trigger by its signal's name, its device named when it is another's.
    Mpd_ns::TLogicID* trigger = CtlLinkLogicProperty(element, name);
    if (!trigger) return std::wstring();
    if (!trigger->IsAssigned()) return L"(none)";
    auto* model = dynamic_cast<Mpd_ns::IMPObject*>(element);
    Mpd_ns::IBaseDevice* own = model ? model->GetDevice() : nullptr;
    Mpd_ns::IBaseDevice* of = trigger->GetDevice();
    // The first argument is true only when the trigger has a device and it differs from the
    // condition's own; a trigger on the same device, or without any, is shown by name alone.
    return trigger->GetDisplayName(of && of != own, false);
  }
  return properties->GetPropertyText(name.c_str(), nullptr, L"");
}

bool TEditControllerControlLinkCondition::CanPasteAt(Bo_ns::IBlockObject*) {
  return CtlLinkClipboardHolds(*this, Mpd_ns::CLSID_TControlLinkCondition);
}

void TEditControllerControlLinkCondition::DoCreateActions() {
  AddCtlLinkActions(*this, [this](TQRBECAction* sender) { OnAdd(sender); });
}

void TEditControllerControlLinkCondition::OnAdd(TQRBECAction*) {
  // The limit is tested only with a vector; without one the attempt is left to ExecuteAction.
  if (vector_ && (maximum_ <= 0 || vector_->Size() >= static_cast<std::uint32_t>(maximum_))) {
    Qrbinfo_ns::InfoFormatter().ShowMessageID(kMsgMaxControlLinkConditions, L"");
    return;
  }
  // The trigger is picked for the first selected condition, so this follow-up depends on the add
  // having succeeded and left the new condition selected.
  if (!ExecuteAction(1, nullptr)) return;
  // The new condition's trigger is picked at once.
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionAssignTrigger, nullptr, false, true);
  if (!parameters) return;
  if (IsActionEnabled(kActionAssignTrigger, parameters)) ExecuteAction(kActionAssignTrigger, parameters);
  // DoOnAction sends the address of these parameters to the application window, so they are reset
  // only if they still belong to this controller and are not flagged as running.
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

void TEditControllerControlLinkCondition::DoElementDblClick(std::int32_t row, std::int32_t column) {
  // Row 0 is a condition like the others.
  if (column != 1 || row < 0) return;
  // A negative row has been turned away above, so the cast cannot make a huge index of -1.
  Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  if (!element || IsElementMarked(element)) return;
  // The pick is for the row clicked on.
  if (GetSelectedCount() != 1 || GetFirstSelected() != element) {
    // The block ends the lock before the pick starts, so the application window is not called with
    // the list locked by this method. Selecting is needed because DoOnAction works on the first
    // selected element and is not told the row.
    TECGUILockScope lock(*this);
    ClearSelection(true);
    Select(element, true);
  }
  TQRBEditCtrlDragObject* parameters = CreateActionParams(kActionAssignTrigger, nullptr, false, true);
  if (!parameters) return;
  parameters->SetParam(L"DropProperty", std::wstring(L"Trigger"));
  if (IsActionEnabled(kActionAssignTrigger, parameters)) ExecuteAction(kActionAssignTrigger, parameters);
  if (parameters->GetController() == this && !parameters->HasFlags(edo_Running)) parameters->Reset();
}

// Handles the trigger assignment and passes everything else to the base, also when nothing is
// selected or the first selected element has no trigger. No value is set here: the window is asked
// to show the choice, and the chosen ID can come back as a drop.
bool TEditControllerControlLinkCondition::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                                     bool& handled, bool& refresh) {
  if (actionID != kActionAssignTrigger)
    return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  Mpd_ns::TLogicID* trigger = first ? CtlLinkLogicProperty(first, L"Trigger") : nullptr;
  if (!trigger) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  if (parameters) parameters->SetParam(L"DropProperty", std::wstring(L"Trigger"));
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (app) {
    // The window holds the trigger until it is told to let go.
    windowOpened_ = true;
    // Both arguments travel as plain addresses. The trigger is cast to ILogicID first, which fixes
    // the type the receiver has to read it back as.
    Qrbapp::SendWindowMessage(app->GetHandle(), kMsgCtlLinkLogicPick, reinterpret_cast<Platform::WParam>(parameters),
                              reinterpret_cast<Platform::LParam>(static_cast<Mpd_ns::ILogicID*>(trigger)));
  }
  handled = true;
  return true;
}

void TEditControllerControlLinkCondition::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Added after the base has set its options, so that the base cannot overwrite it.
  OptionsRef().Include(eco_DropTarget);
}

// A master list offers the selected link, but this list works on the vector inside it, so the link
// is exchanged for its conditions. A link without conditions gives null and still true; a context
// of another type passes through unchanged.
bool TEditControllerControlLinkCondition::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                               Bo_ns::IBlockObject*& out) {
  if (!TEditControllerMPBOBase::GetContextFromMaster(controller, out)) return false;
  if (auto* link = out ? dynamic_cast<Mpd_ns::IControlLink*>(out) : nullptr) {
    Mpd_ns::TMPObjectVec* conditions = link->GetConditions();
    out = conditions ? conditions->GetBlockObject() : nullptr;
  }
  return true;
}

// Expects the conditions vector with a control link as parent. A new vector or link makes an open
// window let go of the old trigger before the fields change; a changed maximum alone leaves the
// window as it is but still counts as a change.
bool TEditControllerControlLinkCondition::InitContext(TQRBEditControllerBase*) {
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* link = parent ? dynamic_cast<Mpd_ns::IControlLink*>(parent) : nullptr;
  Mpd_ns::IMPObject* owner = link ? link->AsMPO() : nullptr;
  const std::int32_t maximum = owner ? owner->GetConst(L"RESOURCE.MAX_CONTROL_LINK_CONDITIONS") : 0;
  const bool changed = vector != vector_ || link != controlLink_ || maximum != maximum_;
  // The trigger the window was handed belongs to the context that goes.
  if ((vector != vector_ || link != controlLink_) && windowOpened_) ReleaseLogicWindow();
  vector_ = vector;
  controlLink_ = link;
  maximum_ = maximum;
  if (changed) CtlLinkPrimePaste(*this);
  return changed;
}

// The one map from columns to properties, shared by display, adding and dropping. A column outside
// 1 to 3, the number column 0 included, clears the name and gives false.
bool TEditControllerControlLinkCondition::GetDropPropertyName(std::int32_t column, std::wstring& name) {
  switch (column) {
    case 1: name = L"Trigger"; return true;
    case 2: name = L"RemoteAddress"; return true;
    case 3: name = L"RemoteModuleID"; return true;
    default: name.clear(); return false;
  }
}

bool TEditControllerControlLinkCondition::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                                       TQRBEditCtrlDragObject* parameters,
                                                       Bo_ns::IQRBEditObject* source) {
  // When the base fails or leaves no element, the result tells whether an element is present.
  if (!TEditControllerMPBOBase::DoAddElement(element, parameters, source) || !element) return element != nullptr;
  // A paste's source is the copied condition, not a dragged ID.
  Mpd_ns::TLogicID* dragged = source ? nullptr : CtlLinkDraggedLogicID(parameters);
  if (!dragged) return true;
  // A copy is handed on, so the value set does not depend on the dragged object lasting.
  const Mpd_ns::TLogicID copy(*dragged);
  std::wstring name;
  // A drop on column 1 fills the trigger of the new condition; on column 0 no property belongs to
  // the column, and the condition is kept as the base made it.
  if (!GetDropPropertyName(parameters->TargetColumn, name)) return true;
  Bo_ns::IQRBPropertyManager* properties = CtlLinkProperties(element);
  // The value is written only where the property already holds a logic ID, which keeps a dragged
  // ID out of properties of another kind.
  if (properties && CtlLinkLogicProperty(element, name))
    properties->SetPropertyObject(name, const_cast<Mpd_ns::TLogicID*>(&copy));
  return true;
}

// A drag counts as own by its object or by the control it comes from. A missing control does not
// match, so a drag without sender is not mistaken for a reordering.
bool TEditControllerControlLinkCondition::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject()) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  return control && drag->Sender == control;
}

// Finds the condition a drop is meant for. A single hit decides, either by the address of a
// trigger or as an element; with no hit or several, the first selected element is taken.
Bo_ns::IQRBEditObject* TEditControllerControlLinkCondition::DropTarget(TQRBEditCtrlDragObject* drag) {
  if (!drag) return nullptr;
  if (drag->HitObjects().Count() == 1) {
    const Bo_ns::TListObject& hit = drag->HitObjects().GetItemConst(0);
    if (hit.IsAddedAs(typeid(Bo_ns::IQRBClass))) {
      // The logic source window names the trigger it was opened for, by its address, while it
      // holds it: its condition is the target.
      const void* named = hit.GetObjectPointer();
      // The loop condition includes windowOpened_, so an address is matched only while the window
      // holds a trigger. The vector is searched afresh, so a match is a condition that is in the
      // list now.
      for (std::uint32_t i = 0; windowOpened_ && vector_ && i < vector_->Size(); ++i) {
        auto* condition = dynamic_cast<Bo_ns::IQRBEditObject*>(vector_->GetByIndex(i));
        Mpd_ns::TLogicID* trigger = condition ? CtlLinkLogicProperty(condition, L"Trigger") : nullptr;
        // Both sides are compared as IQRBClass addresses, because with several base classes the
        // same object can have different addresses under different types.
        if (trigger && named == static_cast<const void*>(static_cast<Bo_ns::IQRBClass*>(trigger))) return condition;
      }
      // An address that matches no trigger gives no target; falling back to the selection would
      // assign the ID to another condition.
      return nullptr;
    }
    return hit.TryGetEditObject();
  }
  return GetFirstSelected();
}

// The return value is true throughout; the verdict is in drag->Accept. Three grounds are tried in
// turn: a reordering within this list, a logic ID the target property accepts, and a drop on a
// marked element while adding is possible.
bool TEditControllerControlLinkCondition::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  std::wstring columnProperty;
  // Written only for columns 1 to 3. For another column an earlier value stays, such as the
  // "Trigger" set when the pick was started, and HandleDrop reads whatever is there.
  if (GetDropPropertyName(drag->TargetColumn, columnProperty)) drag->SetParam(L"DropProperty", columnProperty);
  Mpd_ns::TLogicID* dragged = CtlLinkDraggedLogicID(drag);
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  const bool isCondition = target && !IsElementMarked(target) && dynamic_cast<Mpd_ns::IControlLinkCondition*>(target);
  const bool fromWindow = drag->HitObjects().Count() == 1 &&
                          drag->HitObjects().GetItemConst(0).IsAddedAs(typeid(Bo_ns::IQRBClass));
  Bo_ns::TQRBPropertyManager* params = drag->GetPropertyManager();
  const bool direct = params && params->HasProperty(L"AssignDirect", false);
  Mpd_ns::TLogicID* targetProperty = nullptr;
  if (isCondition && dragged) {
    // A direct assignment or a drop from the window names its property in the drag, so the column
    // does not matter. An ordinary drop has to be on column 1 to reach the trigger.
    if (direct || fromWindow) targetProperty = CtlLinkLogicProperty(target, drag->GetParamStr(L"DropProperty"));
    else if (drag->TargetColumn == 1) targetProperty = CtlLinkLogicProperty(target, L"Trigger");
  }
  bool accept = false;
  if (IsOwnDrag(drag)) {
    // Reordering: never the condition of ID 0, never onto row 0.
    Bo_ns::IQRBEditObject* own =
        drag->SrcObjects().Count() == 1 ? drag->SrcObjects().GetItem(0).TryGetEditObject() : nullptr;
    auto* ownObject = own ? dynamic_cast<Bo_ns::IBlockObject*>(own) : nullptr;
    // A condition dropped at index 1 or later may be moved; index 0 is refused, and so is moving
    // the condition whose ID is 0.
    accept = ownObject && ownObject->GetID() != 0 && drag->TargetIndex > 0;
  }
  if (!accept && targetProperty) accept = targetProperty->IsAcceptedFrom(dragged, false);
  // A hit on a marked element asks for a new condition instead of a changed one, so the limit for
  // adding decides.
  if (!accept && drag->HitObjects().Count() == 1 && IsElementMarked(drag->HitObjects().GetItem(0).TryGetEditObject()))
    accept = IsActionEnabled(1, nullptr);
  drag->Accept = accept;
  return true;
}

bool TEditControllerControlLinkCondition::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  Mpd_ns::TLogicID* dragged = CtlLinkDraggedLogicID(drag);
  // Copied before the selection and the hit objects change, since the dragged pointer need not
  // stay valid through that.
  std::unique_ptr<Mpd_ns::TLogicID> copy = dragged ? std::make_unique<Mpd_ns::TLogicID>(*dragged) : nullptr;
  if (IsOwnDrag(drag)) {
    // Row 0 is refused here again, so the rule does not depend on CanAcceptDrop having been asked.
    if (drag->TargetIndex <= 0) return false;
    drag->ClearHitObjects();
    return MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
  }
  Bo_ns::IQRBEditObject* target = DropTarget(drag);
  if (!target || IsElementMarked(target) || !dynamic_cast<Mpd_ns::IControlLinkCondition*>(target)) return false;
  // Comes from CanAcceptDrop or from the start of the pick; when neither has set it, the empty
  // name ends the drop below without a change.
  const std::wstring property = drag->GetParamStr(L"DropProperty");
  // SetProperty is not told the target, so the selection has to contain it. A single other
  // selected element is replaced by the target; with several selected, the target is added if it
  // is missing, and otherwise the selection stays as it is.
  if (GetSelectedCount() == 1 && GetFirstSelected() != target) {
    ClearSelection(true);
    Select(target, true);
  } else if (!IsSelected(target)) {
    Select(target, true);
  }
  drag->ClearHitObjects();
  // Comes after the selection was adjusted, so a drop without logic ID or property name can still
  // leave its target selected.
  if (!copy || property.empty()) return false;
  return SetProperty<const Mpd_ns::TLogicID*>(copy.get(), property.c_str(), nullptr);
}

}  // namespace Qrbobjedit
