/*
 * Runs the list that edits the sources of one logic function, from a context change through drag
 * and drop to undo. InitContext derives function_ and maximum_ from the context, and the enable
 * checks, the drop code and the new-source ID work from them. A drop passes through CanAcceptDrop,
 * which sets the accept flag, and HandleDrop, which either overwrites a listed source or runs
 * action 1, where DoAddElement copies the dragged value into the new element. The source window
 * borrows pickerParams_ and pickerID_, so ReleasePicker has to run before either is freed or
 * replaced.
 */
#include "QRBMPLogic/CtrlLogicFctSrc.h"

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPDataTypeDefs.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/CtrlMPBOBase.h"
#include "QRBMPLogic/CtrlPots.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

// The flag of a logic-function source.
constexpr std::uint32_t kLogicFctSrcFlag = 4;
constexpr std::uint32_t kLogicFctSrcNotify = 1326;
constexpr const wchar_t* kLogicFctSrcCategory = L"EditController";
constexpr const wchar_t* kLogicFctSrcStep = L"Modify Logic Fct Source";

TQRBEditControllerBase* CreateLogicFctSrc(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerLogicFctSrc(container, init);
}

// Steps up once from the source vector's block object; a missing parent or one of another type
// gives null.
Mpd_ns::ILogicFct* LogicFctOfSources(Bo_ns::IBlockObject* sources) {
  Bo_ns::IBlockObject* parent = sources ? sources->GetParent() : nullptr;
  return parent ? dynamic_cast<Mpd_ns::ILogicFct*>(parent) : nullptr;
}

Mpd_ns::IMPObject* LogicFctSrcModel(Mpd_ns::ILogicFct* function) {
  return function ? function->AsMPO() : nullptr;
}

}  // namespace

bool RegisterLogicFctSrcController() {
  return RegisterControllerClass(kCtrlTypeLogicFctSrc, &CreateLogicFctSrc);
}

namespace {
// Initializing this constant performs the registration as a side effect; the constructor names it
// so that it counts as used.
const bool logicFctSrcRegistered = RegisterLogicFctSrcController();
}  // namespace

TEditControllerLogicFctSrc::TEditControllerLogicFctSrc(IQRBEC_Container* container,
                                                       TQRBEditCtrlBaseInit* init)
    : TQRBEditControllerBlockValue(container, init) {
  (void)logicFctSrcRegistered;
  // Adds to the base class's actions instead of replacing them. DoCreateActions labels 100
  // Add/Edit..., 7 Remove, 5 Cut, 3 Copy and 4 Paste.
  SupportedActionsRef() |= TECActionIDs{5, 3, 7, 4, 1, 50, 52, 100};
  // Only a single-logic init record carries a frame; with a null or different record logicFrame_
  // stays null.
  if (auto* single = init ? dynamic_cast<TQRBEditCtrlInitTypeSingleLogic*>(init) : nullptr)
    logicFrame_ = single->logicFrame;
}

TEditControllerLogicFctSrc::~TEditControllerLogicFctSrc() {
  // The window lets go of this controller and of anything it was handed before they go.
  pickerOpen_ = true;
  // ReleasePicker returns early while pickerOpen_ is false, so the flag is forced on above and the
  // window is told in any case. The second call, from within ReleaseLogicID, then does nothing.
  ReleasePicker();
  ReleaseLogicID();
}

void* TEditControllerLogicFctSrc::GetInterface(const Platform::Guid& id) {
  // The cast to the interface comes before the conversion to void*: with several base classes this
  // subobject may lie at another address than the controller, and the caller casts back to the
  // interface.
  if (id == IID_IQRBLogicTreeDest) return static_cast<IQRBLogicTreeDest*>(this);
  return TQRBEditControllerBlockValue::GetInterface(id);
}

std::wstring TEditControllerLogicFctSrc::GetCaption() {
  Mpd_ns::IMPObject* model = LogicFctSrcModel(function_);
  return model ? model->GetDescription(0) : L"Logic Function Source (context object invalid)";
}

Mpd_ns::TLogicID* TEditControllerLogicFctSrc::SourceAt(std::uint32_t index) {
  Bo_ns::IBVBaseVector* sources = GetContextValueVector();
  // A stale or too large index gives null, so GetValueObject is only reached for an index within
  // the vector.
  if (!sources || index >= sources->Size()) return nullptr;
  Bo_ns::IBlockValue* value = sources->GetValueObject(index);
  return value ? dynamic_cast<Mpd_ns::TLogicID*>(value) : nullptr;
}

std::uint32_t TEditControllerLogicFctSrc::SourceCount() {
  Bo_ns::IBVBaseVector* sources = GetContextValueVector();
  return sources ? sources->Size() : 0;
}

std::uint32_t TEditControllerLogicFctSrc::GetTotalSourceCount() {
  Mpd_ns::IMPObject* model = LogicFctSrcModel(function_);
  Mpd_ns::IBaseDevice* device = model ? model->GetDevice() : nullptr;
  Mpd_ns::ILogic* logic = device ? device->GetLogic() : nullptr;
  // If a link from function to device logic is missing, the limit is measured against this list's
  // own count.
  return logic ? logic->GetLogicFctSourceCount() : SourceCount();
}

// Decides the listed actions itself and leaves other IDs to the base class. The default branch
// returns at once, so the OnActionEnabled hook below has the last word only over the cases handled
// here.
bool TEditControllerLogicFctSrc::IsActionEnabled(std::uint32_t actionID,
                                                 TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // With maximum_ 0 no unsigned count is below the limit, so adding stays disabled without a
    // usable device constant.
    case 1: enabled = function_ && GetTotalSourceCount() < maximum_; break;
    case 3:
    case 5:
    case 7: enabled = GetSelectedCount() > 0; break;
    case 4: {
      // The clipboard's whole content must fit under the device's limit.
      IQRBEditClipboard* clipboard = GetEditClipboard();
      const std::uint32_t pasting = clipboard ? clipboard->GetCount() : 0;
      // Say maximum_ is 10 and the device has 8 sources: a clipboard of 2 entries gives 10 and
      // fits, one of 3 gives 11 and is refused. An empty clipboard fails on pasting > 0.
      enabled = function_ && GetTotalSourceCount() + pasting <= maximum_ && pasting > 0 &&
                GetClipboardState() != 0;
      break;
    }
    case 100:
      // Editing a selected source adds nothing, so it stays possible at the limit; without a
      // selection there must be room for a new source.
      enabled = function_ && (GetSelectedCount() > 0 || GetTotalSourceCount() < maximum_);
      break;
    case 50:
    case 52: enabled = true; break;
    default: return TQRBEditControllerBlockValue::IsActionEnabled(actionID, parameters);
  }
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

std::wstring TEditControllerLogicFctSrc::GetElementText(Bo_ns::IQRBEditObject* element,
                                                        std::int32_t column) {
  TQRBBlockValueEditObject* value = ValueElementOf(element);
  auto* id = value ? dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass()) : nullptr;
  if (!id) {
    // A row without a logic ID shows text only while it is marked, in the column where sources
    // show their names.
    if (column == 2 && element && IsElementMarked(element)) return element->GetName();
    return std::wstring();
  }
  switch (column) {
    case 0: return std::to_wstring(value->GetIndex() + 1);
    case 2: {
      Mpd_ns::IMPObject* model = LogicFctSrcModel(function_);
      Mpd_ns::IBaseDevice* own = model ? model->GetDevice() : nullptr;
      // The first argument is true when the source lies on another device than the function.
      // Without a model own is null, so a source that has a device counts as foreign.
      return id->GetDisplayName(id->GetDevice() != own, false);
    }
    default: return std::wstring();
  }
}

std::int32_t TEditControllerLogicFctSrc::GetImageIndex(Bo_ns::IQRBEditObject* element,
                                                       std::int32_t column) {
  if (column != 1) return -1;
  TQRBBlockValueEditObject* value = ValueElementOf(element);
  auto* id = value ? dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass()) : nullptr;
  if (!id) return -1;
  // Indexed by flank type: 0 gives image 3, 1 gives 0, 2 gives 1 and 3 gives 2. The mask keeps the
  // subscript inside the array for any value; 5 would be read as 1.
  static constexpr std::int32_t kFlankImages[4] = {3, 0, 1, 2};
  return kFlankImages[id->GetFlankType() & 3];
}

// The target plays no part here; whether the pasted sources fit under the limit is decided by
// IsActionEnabled for action 4.
bool TEditControllerLogicFctSrc::CanPasteAt(Bo_ns::IBlockObject*) {
  IQRBEditClipboard* clipboard = GetEditClipboard();
  return clipboard && clipboard->GetCount() != 0 && clipboard->GetClassID() == Mpd_ns::CLSID_TLogicID;
}

void TEditControllerLogicFctSrc::DoCreateActions() {
  AddAction(100, L"ECA_SOURCESELECT", L"Add/Edit...",
            [this](TQRBECAction* sender) { OpenSourceSelection(sender); }, L"", kLogicFctSrcCategory);
  AddAction(7, L"ECA_SRCDEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); },
            L"", kLogicFctSrcCategory);
  // The entry captioned with a dash has ID 0 and gets its handler cleared on the returned action,
  // so it has nothing to run.
  AddAction(0, L"ECA_SRCDUMMMY", L"-", nullptr, L"", kLogicFctSrcCategory)->OnExecute = nullptr;
  AddAction(5, L"ECA_SRCCUT", L"Cut", [this](TQRBECAction* sender) { OnActionExecute5(sender); },
            L"Ctrl+X", kLogicFctSrcCategory);
  AddAction(3, L"ECA_SRCCOPY", L"Copy", [this](TQRBECAction* sender) { OnActionExecute4(sender); },
            L"Ctrl+C", kLogicFctSrcCategory);
  AddAction(4, L"ECA_SRCPASTE", L"Paste",
            [this](TQRBECAction* sender) { OnActionExecute6(sender); }, L"Ctrl+V",
            kLogicFctSrcCategory);
}

// The clicked cell is ignored: OpenSourceSelection goes by the selected row and does not use its
// sender, which may therefore be null.
bool TEditControllerLogicFctSrc::DoElementDblClick(std::int32_t, std::int32_t) {
  if (IsActionEnabled(100)) OpenSourceSelection(nullptr);
  return false;
}

// Accepts an ID from any list, in contrast to OwnLogicIDOf. The IsAddedAs test has to come before
// GetObject, since an entry is read as IQRBClass only if it was added as one.
Mpd_ns::TLogicID* TEditControllerLogicFctSrc::DraggedLogicIDOf(const Bo_ns::TListObject& entry) {
  if (TQRBBlockValueEditObject* value = ValueElementOf(entry.TryGetEditObject()))
    return dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass());
  if (!entry.IsAddedAs(typeid(Bo_ns::IQRBClass))) return nullptr;
  auto* object = entry.GetObject<Bo_ns::IQRBClass>();
  return object ? dynamic_cast<Mpd_ns::TLogicID*>(object) : nullptr;
}

// Resolves an entry to an ID of this list only. A value element counts if its vector is the
// current context's; a plain object entry is looked up by address among newSource_ and the listed
// sources.
Mpd_ns::TLogicID* TEditControllerLogicFctSrc::OwnLogicIDOf(const Bo_ns::TListObject& entry) {
  if (TQRBBlockValueEditObject* value = ValueElementOf(entry.TryGetEditObject())) {
    if (value->GetVector() != GetContextValueVector()) return nullptr;
    return dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass());
  }
  if (!entry.IsAddedAs(typeid(Bo_ns::IQRBClass))) return nullptr;
  // The window names the ID it was handed only while it holds it: once told to let go, its
  // name may be the address of a freed ID that a new one now has.
  if (!pickerOpen_) return nullptr;
  // Only the address is compared: an entry may name an ID that is gone.
  const void* named = entry.GetObjectPointer();
  // Both addresses are taken at the IQRBClass subobject, because a TLogicID address may differ
  // from that of its base and the comparison would then miss a match.
  if (newSource_ && named == static_cast<const void*>(static_cast<Bo_ns::IQRBClass*>(newSource_)))
    return newSource_;
  for (std::uint32_t i = 0; i < SourceCount(); ++i)
    if (Mpd_ns::TLogicID* source = SourceAt(i))
      if (named == static_cast<const void*>(static_cast<Bo_ns::IQRBClass*>(source))) return source;
  return nullptr;
}

bool TEditControllerLogicFctSrc::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return true;
  // The drop row below the sources stands for empty space: the drop adds through HandleDrop,
  // in its one step, not through the row's own action.
  if (drag->HitObjects().Count() == 1) {
    const Bo_ns::TListObject& hit = drag->HitObjects().GetItemConst(0);
    if (!hit.IsAddedAs(typeid(Bo_ns::IQRBClass)) && !ValueElementOf(hit.TryGetEditObject()))
      drag->ClearHitObjects();
  }
  Bo_ns::TObjectsList& sources = drag->SrcObjects();
  // Only a drag of exactly one entry has a source; a drag of several leaves it null and is refused
  // below.
  Mpd_ns::TLogicID* source = sources.Count() == 1 ? DraggedLogicIDOf(sources.GetItemConst(0)) : nullptr;
  // The new-source ID is the default target and stands for adding; the branches below replace it
  // when the drop names a listed source. The downcast holds because GetNewSourceLogicID returns
  // newSource_ or null.
  Mpd_ns::TLogicID* target = function_ ? static_cast<Mpd_ns::TLogicID*>(GetNewSourceLogicID()) : nullptr;
  // With three sources, TargetIndex 0 to 2 names a listed source. Index 3 matches neither branch,
  // so the target stays the new-source ID and the drop adds.
  if (drag->TargetIndex >= 0 && static_cast<std::uint32_t>(drag->TargetIndex) < SourceCount()) {
    target = SourceAt(static_cast<std::uint32_t>(drag->TargetIndex));
  } else if (drag->TargetIndex < 0 && drag->HitObjects().Count() == 1) {
    // The logic source window names the source it was opened for; a name that is none of
    // this list's (any more) is refused.
    const Bo_ns::TListObject& hit = drag->HitObjects().GetItemConst(0);
    if (Mpd_ns::TLogicID* named = OwnLogicIDOf(hit)) target = named;
    else if (hit.IsAddedAs(typeid(Bo_ns::IQRBClass))) target = nullptr;
  }
  const bool fromOwnList = drag == GetOwnDragObject();
  // Two cases pass: a drag from elsewhere onto a listed source, which replaces it, and a drag onto
  // the new-source ID while action 1 is enabled, which adds. Dragging one of this list's sources
  // onto another fails both.
  bool accept = source && target &&
                ((!fromOwnList && target != newSource_) || (target == newSource_ && IsActionEnabled(1)));
  // Asked last because it needs a source and a target, which accept has established by now.
  if (accept) accept = target->IsAcceptedFrom(source, false);
  drag->Accept = accept;
  return true;
}

// Carries out the drop as a single undo step. Once BeginEdit has run, each way out calls EndEdit,
// the early return included; a new return path has to do the same or the step stays open.
bool TEditControllerLogicFctSrc::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag || !function_) return false;
  TECGUILockScope lock(*this);
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  Bo_ns::TObjectsList& hits = drag->HitObjects();
  Mpd_ns::TLogicID* target = hits.Count() == 1 ? OwnLogicIDOf(hits.GetItemConst(0)) : nullptr;
  // newSource_ is not part of the vector, so a drop on it is handled as an add and not as an
  // assignment.
  if (target == newSource_) target = nullptr;
  bool done = false;
  if (!target) {
    // Onto empty space, the window's new source included; the hit rows mean nothing here.
    if (hits.Count() == 1 && !OwnLogicIDOf(hits.GetItemConst(0)) &&
        hits.GetItemConst(0).IsAddedAs(typeid(Bo_ns::IQRBClass))) {
      // A logic ID that is none of this list's any more (the window held it past its release).
      if (undo) undo->EndEdit(kLogicFctSrcStep);
      return false;
    }
    drag->ClearHitObjects();
    // The drag goes along as the action's parameters, from which DoAddElement takes the value for
    // the new source.
    done = ExecuteAction(1, drag);
    if (done) ClearSelection(true);
  } else {
    Bo_ns::TObjectsList& sources = drag->SrcObjects();
    Mpd_ns::TLogicID* source = sources.Count() > 0 ? DraggedLogicIDOf(sources.GetItemConst(0)) : nullptr;
    if (source && target->IsAcceptedFrom(source, false)) {
      // The vector is saved before AssignFrom overwrites the target, so that the undo step holds
      // the old value.
      if (undo)
        undo->SaveObject(GetContext(), L"Set", L"Logic Source", source->GetDisplayName(false, false));
      done = target->AssignFrom(source);
    }
  }
  if (undo) undo->EndEdit(kLogicFctSrcStep);
  UpdateObjectsList();
  return done;
}

void TEditControllerLogicFctSrc::InitOptions() {
  TQRBEditControllerBlockValue::InitOptions();
  // A drop row below the sources; the vector's order stays as it is.
  OptionsRef().Exclude(eco_SortDescending);
  OptionsRef().Include(eco_DropTarget);
}

bool TEditControllerLogicFctSrc::DoCanSelect(Bo_ns::IQRBEditObject*& element) {
  return ValueElementOf(element) != nullptr;
}

bool TEditControllerLogicFctSrc::InitContext(TQRBEditControllerBase*) {
  Mpd_ns::ILogicFct* function = LogicFctOfSources(GetContext());
  Mpd_ns::IMPObject* model = LogicFctSrcModel(function);
  const std::int32_t limit = model ? model->GetConst(L"RESOURCE.MAX_LOGIC_FUNCTION_SOURCES") : 0;
  // A missing model or a constant of 0 or less gives 0; cast directly, a negative limit would
  // become a huge unsigned one.
  const std::uint32_t maximum = limit > 0 ? static_cast<std::uint32_t>(limit) : 0;
  bool changed = false;
  if (function != function_) {
    function_ = function;
    changed = true;
  }
  if (maximum != maximum_) {
    maximum_ = maximum;
    changed = true;
  }
  // The new-source ID was built on the model of the function at that time, so it is dropped at
  // each context initialization, even an unchanged one, and made again on request.
  ReleaseLogicID();
  return changed;
}

// False means that the controller is not the context master or that the one selected element is no
// logic function. A selection of none or several gives true with a null context.
bool TEditControllerLogicFctSrc::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                      Bo_ns::IBlockObject*& out) {
  out = nullptr;
  if (!controller || controller != GetContextMaster()) return false;
  Bo_ns::TObjectsList& selection = controller->GetCurrentSelectionList();
  if (selection.Count() != 1) return true;
  Bo_ns::IQRBEditObject* element = selection.GetItem(0).TryGetEditObject();
  auto* function = element ? dynamic_cast<Mpd_ns::ILogicFct*>(element) : nullptr;
  if (!function) return false;
  Bo_ns::IBVBaseVector* sources = function->GetSourceIDs();
  out = sources ? sources->GetBlockObjectIntf() : nullptr;
  return true;
}

// The base class creates the element, and this override then fills it from the first dragged
// entry. The base result is returned whether or not a value was copied.
bool TEditControllerLogicFctSrc::DoAddElement(Bo_ns::IQRBEditObject*& element,
                                              TQRBEditCtrlDragObject* parameters,
                                              Bo_ns::IQRBEditObject* source) {
  const bool added = TQRBEditControllerBlockValue::DoAddElement(element, parameters, source);
  TQRBBlockValueEditObject* value = added ? ValueElementOf(element) : nullptr;
  auto* id = value ? dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass()) : nullptr;
  if (!id || !parameters || parameters->SrcObjects().Count() == 0) return added;
  Mpd_ns::TLogicID* dragged = DraggedLogicIDOf(parameters->SrcObjects().GetItemConst(0));
  // An entry without a logic ID, or one that is the new value itself, leaves the element as the
  // base class made it.
  if (!dragged || dragged == id) return added;
  if (Bo_ns::IUndoManager* undo = GetUndoManager())
    undo->SaveObject(GetContext(), L"Add", L"Logic Source", dragged->GetDisplayName(false, false));
  id->AssignFrom(dragged);
  return added;
}

void TEditControllerLogicFctSrc::NotifyMainWindow(std::uint32_t, TQRBEditCtrlDragObject* parameters) {
  NotifyMainWindow(reinterpret_cast<Platform::LParam>(parameters));
}

Platform::LResult TEditControllerLogicFctSrc::NotifyMainWindow(Platform::LParam lParam) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return 0;
  // The pointer is converted to TQRBEditControllerBase before it becomes an integer, so the
  // receiver has to cast wParam back to exactly that type.
  return Qrbapp::SendWindowMessage(
      app->GetHandle(), kLogicFctSrcNotify,
      reinterpret_cast<Platform::WParam>(static_cast<TQRBEditControllerBase*>(this)), lParam);
}

void TEditControllerLogicFctSrc::DoAfterExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject*,
                                                      bool&, bool, bool&) {
  // A window opened for newSource_ may stay open: that ID lives outside the vector, so adding,
  // pasting or removing does not move it.
  if ((actionID == 1 || actionID == 4 || actionID == 7) && pickerOpen_ && pickerID_ != newSource_)
    ReleasePicker();
}

// Without a context, or when no manager is found for it, the undo manager set earlier stays in
// place.
void TEditControllerLogicFctSrc::UpdateContextInfo() {
  if (GetContext())
    if (Bo_ns::IUndoManager* undo = TEditControllerMPBOBase::FindUndoManagerOf(GetContext()))
      SetUndoManager(undo);
}

void TEditControllerLogicFctSrc::OpenSourceSelection(TQRBECAction*) {
  // Read afresh from the context, because GetNewSourceLogicID below builds on function_.
  function_ = LogicFctOfSources(GetContext());
  if (!function_) return;
  const std::int32_t selected = GetSelectedIndex();
  Mpd_ns::ILogicID* id = selected >= 0 && static_cast<std::uint32_t>(selected) < SourceCount()
                             ? static_cast<Mpd_ns::ILogicID*>(SourceAt(static_cast<std::uint32_t>(selected)))
                             : GetNewSourceLogicID();
  if (!id) return;
  // The window lets go of what it holds before it is handed the new pair.
  ReleasePicker();
  // The pair is recorded before the message is sent, so a call back into this controller during
  // the send already finds it. Both objects are only lent and must live until ReleasePicker.
  pickerParams_ = CreateActionParams(100, nullptr, false, false);
  pickerID_ = id;
  pickerOpen_ = true;
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(
      app->GetHandle(), kMsgLogicSourceSelection,
      reinterpret_cast<Platform::WParam>(static_cast<Bo_ns::IQRBEditObject*>(pickerParams_)),
      reinterpret_cast<Platform::LParam>(id));
}

void TEditControllerLogicFctSrc::ReleasePicker() {
  if (!pickerOpen_) return;
  // Cleared before the window is told, so that a nested call returns at once and OwnLogicIDOf no
  // longer accepts names from the window.
  pickerOpen_ = false;
  ReleaseSourceWindow(this, kSourceWindowLogic);
  // The parameters are reset only after the window has let go, since it may read them until then.
  if (pickerParams_) pickerParams_->Reset();
  pickerParams_ = nullptr;
  pickerID_ = nullptr;
}

Mpd_ns::ILogicID* TEditControllerLogicFctSrc::GetNewSourceLogicID() {
  Mpd_ns::IMPObject* model = LogicFctSrcModel(function_);
  if (!model) return nullptr;
  // Made on first request and owned by this controller, not by the vector; ReleaseLogicID deletes
  // it.
  if (!newSource_) newSource_ = new Mpd_ns::TLogicID(model->AsBO(), nullptr, std::wstring(), kLogicFctSrcFlag);
  return newSource_;
}

Mpd_ns::ILogicID* TEditControllerLogicFctSrc::GetLogicID() {
  if (Mpd_ns::TLogicID* first = function_ ? SourceAt(0) : nullptr) return first;
  return GetNewSourceLogicID();
}

void TEditControllerLogicFctSrc::ReleaseLogicID() {
  // A window that may hold the ID or the parameters lets go first.
  ReleasePicker();
  if (!newSource_) return;
  delete newSource_;
  // Null makes GetNewSourceLogicID build a fresh ID and keeps OwnLogicIDOf from matching the freed
  // address.
  newSource_ = nullptr;
}

bool TEditControllerLogicFctSrc::SetFlankType(std::uint8_t flank) {
  // Outside edit mode nothing is touched and no undo step is opened.
  if (GetEditMode() != cmEdit) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool changed = false;
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.Begin(); it != selection.End(); ++it) {
    TQRBBlockValueEditObject* value = ValueElementOf(it->TryGetEditObject());
    auto* id = value ? dynamic_cast<Mpd_ns::TLogicID*>(value->GetValueClass()) : nullptr;
    // Selected rows without a logic ID are skipped; one source that reports a change is enough to
    // refresh the list afterwards.
    if (id && id->SetFlankType(flank)) changed = true;
  }
  if (undo) undo->EndEdit(L"Set LF Flank Type");
  if (changed) UpdateObjectsList();
  return changed;
}

}  // namespace Qrbobjedit
