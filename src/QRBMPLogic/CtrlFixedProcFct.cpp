/*
 * Keeps the function chain of one fixed processing editable while holding it to the limits of the
 * chain and the device. InitContext must run first: it caches the vector, its owner, the device,
 * the limit and the DSP mask, and CanAddFunction judges against these. The pending entry and a
 * dropped entry both end in InsertFunction, which runs the add action, writes the type and moves
 * the new element into place. FixedProcFctsFitDevice applies the per-device part of the same check
 * to whole processings that are about to join the device.
 */
#include "QRBMPLogic/CtrlFixedProcFct.h"

#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "QRBDSPData/FittingProcessorIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPLogic/MPCtrlFactory.h"

namespace Qrbobjedit {

namespace {

constexpr const wchar_t* kInsertFixedProcFctCaption = L"Insert Fixed Proc. Function";

TQRBEditControllerBase* CreateFixedProcFctList(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init) {
  return new TEditControllerFixedProcFct(container, init);
}

// The processor's mask; before its first fitting has read the device's DSP modules, the
// device's own constant, from which the processor reads it.
std::int32_t FixedProcFctDSPMask(Mpd_ns::IBaseDevice* device) {
  Mpd_ns::IFittingProcessor* processor = device ? device->GetFittingProcessor() : nullptr;
  const std::int32_t fitted = processor ? static_cast<std::int32_t>(processor->GetDSPPluginMask()) : 0;
  // A mask of 0 counts as not fitted yet. Without a device, or with one that gives no project
  // object, the 0 is returned as it is.
  if (fitted != 0 || !device || !device->AsMPO()) return fitted;
  return device->AsMPO()->GetConst(L"RESOURCE.DSP_PLUGIN_MASK");
}

// The device's limit; a name the hardware does not give falls back on the constants file.
std::int32_t FixedProcFctLimit(Mpd_ns::IMPObject* model) {
  if (!model) return 0;
  // Zero and negative constants count as absent. The result is never negative, which BelowLimit
  // needs for its cast to unsigned, and a limit of 0 leaves no room for any function.
  std::int32_t limit = model->GetConst(L"RESOURCE.MAX_FIXEDPROC_FKT");
  if (limit <= 0) limit = model->GetConst(L"MAX_FIXEDPROC_FKT");
  return limit > 0 ? limit : 0;
}

const Dspfunctions_ns::TDSPFunction* FixedProcFctDragged(TQRBEditCtrlDragObject* drag) {
  // Only a drag of exactly one object counts. Several dragged entries give null, so nothing is
  // inserted for them.
  if (!drag || drag->SrcObjects().Count() != 1) return nullptr;
  Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
  return object ? dynamic_cast<const Dspfunctions_ns::TDSPFunction*>(object) : nullptr;
}

// The functions of the type in every fixed processing of the device's audio system.
std::int32_t FixedProcFctDeviceCount(Mpd_ns::IBaseDevice* device, std::uint8_t type) {
  // A missing device, audio system or list gives 0, because the loop condition tests the list
  // before each step.
  Mpd_ns::IAudio* audio = device ? device->GetAudio() : nullptr;
  Bo_ns::IBOBaseVector* procs = audio ? audio->GetFixedProcs() : nullptr;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; procs && i < procs->Size(); ++i)
    if (auto* proc = dynamic_cast<Mpd_ns::IFixedProc*>(procs->GetByIndex(i)))
      count += static_cast<std::int32_t>(proc->CountFctsOfType(type));
  return count;
}

Mpd_ns::IFixedProcFct* FixedProcFctOf(Bo_ns::IQRBEditObject* element) {
  return element ? dynamic_cast<Mpd_ns::IFixedProcFct*>(element) : nullptr;
}

}  // namespace

// The processings must not stand in the device's list yet, or their functions would count twice:
// once as used and once as added. Without a device or without processings there is nothing to
// break, and the answer is true.
bool FixedProcFctsFitDevice(Mpd_ns::IBaseDevice* device, const std::vector<Mpd_ns::IFixedProc*>& added) {
  if (!device || added.empty()) return true;
  Mpd_ns::IFittingProcessor* processor = device->GetFittingProcessor();
  const auto mask = static_cast<std::uint32_t>(FixedProcFctDSPMask(device));
  // The counter is wider than the 8-bit type it stands for: a std::uint8_t would wrap from 255 to
  // 0 and the loop would not end.
  for (std::uint32_t type = 0; type <= 0xFF; ++type) {
    std::int32_t adding = 0;
    for (Mpd_ns::IFixedProc* proc : added)
      if (proc) adding += static_cast<std::int32_t>(proc->CountFctsOfType(static_cast<std::uint8_t>(type)));
    if (adding == 0) continue;
    const Dspfunctions_ns::TDSPFunction* entry = Dspfunctions_ns::DSPFunctionsInfo().FindFunction(type, mask);
    // A type that the table does not know under this mask, or one without a device limit, cannot
    // make the check fail.
    if (!entry || entry->MaxPerDevice == 0) continue;
    const std::int32_t fitted = processor ? processor->CountFunctionInstances(entry->FunctionID) : 0;
    // The larger count is taken, not the sum, since both counts can hold the same functions. With
    // MaxPerDevice 4, 2 fitted and 3 in the chains, 3 are used: adding 1 gives 4 and fits, adding
    // 2 gives 5 and fails.
    const std::int32_t used = std::max(fitted, FixedProcFctDeviceCount(device, static_cast<std::uint8_t>(type)));
    if (used + adding > entry->MaxPerDevice) return false;
  }
  return true;
}

bool RegisterFixedProcFctController() {
  return RegisterControllerClass(kCtrlTypeFixedProcFct, &CreateFixedProcFctList);
}

namespace {
// The initialiser enters the class in the factory's table during static initialisation, before any
// controller of this type is asked for at run time.
const bool fixedProcFctRegistered = RegisterFixedProcFctController();
}  // namespace

TEditControllerFixedProcFct::TEditControllerFixedProcFct(IQRBEC_Container* container,
                                                         TQRBEditCtrlBaseInit* init)
    : TEditControllerMPBOBase(container, init),
      allowed_(std::make_unique<Bo_ns::TObjectsList>(nullptr, L"ECAllowedProcs")) {
  (void)fixedProcFctRegistered;
  // Each of these actions has its own case in IsActionEnabled. InitOptions later copies the whole
  // set into the undo actions, so an action added here becomes an undoable one too.
  SupportedActionsRef() |= TECActionIDs{2, 7, 101, 1, 50, 54, 53, 52};
}

TEditControllerFixedProcFct::~TEditControllerFixedProcFct() = default;

bool TEditControllerFixedProcFct::GetContextFromMaster(TQRBEditControllerBase* controller,
                                                       Bo_ns::IBlockObject*& out) {
  const bool result = TEditControllerMPBOBase::GetContextFromMaster(controller, out);
  // The base supplies the master's object, which is then exchanged for the vector below it. If it
  // is no fixed processing or has no vector, the base's result stays in place.
  auto* proc = out ? dynamic_cast<Mpd_ns::IFixedProc*>(out) : nullptr;
  Bo_ns::IBOBaseVector* functions = proc ? proc->GetFcts() : nullptr;
  if (functions) out = functions->GetBlockObject();
  return result;
}

void TEditControllerFixedProcFct::InitOptions() {
  TEditControllerMPBOBase::InitOptions();
  // Numbered from 0 by place: a new function takes the count less one as its ID.
  OptionsRef().Include(eco_SortAscending);
  TECActionIDs undo = GetUndoActions();
  undo |= GetSupportedActions();
  undo |= TECActionIDs{101};
  SetUndoActions(undo);
}

void TEditControllerFixedProcFct::SortByOptions() {
  // The place in the vector decides and the IDs follow it; nothing is sorted here. If the function
  // with ID 2 is moved to the front, the IDs 2, 0, 1 become 0, 1, 2.
  if (Bo_ns::IBOBaseVector* vector = GetContextVector(); vector && vector->Size() > 0) vector->RecalcIDs(0);
}

bool TEditControllerFixedProcFct::InitContext(TQRBEditControllerBase*) {
  // The owner, the device and the limits are all found by walking up from the vector. A break
  // anywhere in that walk leaves the later values null or 0, and BelowLimit and CanAddFunction
  // then refuse every insert.
  Bo_ns::IBlockObject* context = GetContext();
  auto* vector = context ? dynamic_cast<Bo_ns::IBOBaseVector*>(context) : nullptr;
  Bo_ns::IBlockObject* parent = vector ? context->GetParent() : nullptr;
  auto* proc = parent ? dynamic_cast<Mpd_ns::IFixedProc*>(parent) : nullptr;
  Mpd_ns::IMPObject* procObject = proc ? proc->AsMPO() : nullptr;
  Mpd_ns::IBaseDevice* device = procObject ? procObject->GetDevice() : nullptr;
  const std::int32_t maximum = device ? FixedProcFctLimit(device->AsMPO()) : 0;
  const std::int32_t mask = device ? FixedProcFctDSPMask(device) : 0;
  // The mask is compared as well: a fitting can change it while the vector stays the same, and the
  // allowed types must then be read again.
  const bool changed = vector != vector_ || proc != fixedProc_ || device != device_ ||
                       maximum != maxFunctions_ || mask != dspMask_;
  vector_ = vector;
  fixedProc_ = proc;
  device_ = device;
  maxFunctions_ = maximum;
  dspMask_ = mask;
  if (changed) {
    allowed_->Clear();
    if (device_) device_->ListAllowedFixedProcessing(allowed_.get());
  }
  return changed;
}

bool TEditControllerFixedProcFct::BelowLimit() const {
  return vector_ && vector_->Size() < static_cast<std::uint32_t>(maxFunctions_);
}

void TEditControllerFixedProcFct::CanAddFunction(const Dspfunctions_ns::TDSPFunction* entry, bool& allowed) {
  // The answer stays false until every check has passed, so each early return is a refusal.
  allowed = false;
  if (!entry) return;
  bool listed = false;
  // The list from ListAllowedFixedProcessing carries function IDs as its values, so the entry is
  // found by number.
  for (std::uint32_t i = 0; i < allowed_->Count() && !listed; ++i)
    listed = static_cast<std::uint32_t>(allowed_->GetItem(i).GetValue()) == entry->FunctionID;
  if (!listed || !BelowLimit() || !fixedProc_) return;
  // The "Type" property is written as one byte. An ID of 0x100 would be cut to 0 and name another
  // function.
  if (entry->FunctionID > 0xFF) return;
  const auto type = static_cast<std::uint8_t>(entry->FunctionID);
  // Zero means different things in the two limits: a MaxPerProc of 0 forbids the function in a
  // chain, while a MaxPerDevice of 0 sets no limit.
  if (entry->MaxPerProc <= 0 || fixedProc_->CountFctsOfType(type) >= static_cast<std::uint32_t>(entry->MaxPerProc))
    return;
  if (entry->MaxPerDevice != 0) {
    Mpd_ns::IFittingProcessor* processor = device_ ? device_->GetFittingProcessor() : nullptr;
    // The processor counts what its last fitting placed; the chains count what is there now.
    const std::int32_t fitted = processor ? processor->CountFunctionInstances(entry->FunctionID) : 0;
    // Functions just removed can still count until the next fitting: with a limit of 4, 4 fitted
    // and 3 in the chains, the function is refused.
    const std::int32_t used = std::max(fitted, FixedProcFctDeviceCount(device_, type));
    if (used >= entry->MaxPerDevice) return;
  }
  if (fixedProc_->IsFctExcluded(entry->FunctionID)) return;
  allowed = true;
}

bool TEditControllerFixedProcFct::IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) {
  bool enabled;
  switch (actionID) {
    // These need no selection and no room here. InsertFunction relies on action 1 being available,
    // and the limits are weighed before it, by action 2 or by HandleDrop.
    case 1:
    case 50:
    case 52:
    case 53:
    case 54: enabled = true; break;
    case 2: enabled = pending_ && BelowLimit() && CanAddFunction(pending_); break;
    case 7: enabled = GetSelectedCount() > 0; break;
    case 101: enabled = GetSelectedCount() == 1; break;
    default: return TEditControllerMPBOBase::IsActionEnabled(actionID, parameters);
  }
  // The handler sees the controller's own answer and has the last word. Actions left to the base
  // return before this point.
  if (OnActionEnabled) enabled = OnActionEnabled(this, actionID, enabled);
  return enabled;
}

const Dspfunctions_ns::TDSPFunction* TEditControllerFixedProcFct::EntryOf(Bo_ns::IQRBEditObject* element) {
  Mpd_ns::IFixedProcFct* function = FixedProcFctOf(element);
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  if (!object) return nullptr;
  // The chain stores only the type number; cost, icon and limits come from the table entry that
  // matches this number and the cached mask.
  const auto type = static_cast<std::uint32_t>(object->AsPM()->GetPropertyInt32(L"Type"));
  return Dspfunctions_ns::DSPFunctionsInfo().FindFunction(type, static_cast<std::uint32_t>(dspMask_));
}

std::wstring TEditControllerFixedProcFct::GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  Mpd_ns::IFixedProcFct* function = FixedProcFctOf(element);
  Mpd_ns::IMPObject* object = function ? function->AsMPO() : nullptr;
  if (!object) return std::wstring();
  switch (column) {
    case 0: return object->AsPM()->GetPropertyText(L"Type", nullptr, L"");
    case 1: {
      const Dspfunctions_ns::TDSPFunction* entry = EntryOf(element);
      // A function without a table entry shows 0 ticks, and GetImageIndex gives it no icon (-1).
      return std::to_wstring(entry ? entry->Resources.values[Mpd_ns::TDSPResource::TICKS] : 0);
    }
    default: return std::wstring();
  }
}

std::int32_t TEditControllerFixedProcFct::GetImageIndex(Bo_ns::IQRBEditObject* element, std::int32_t column) {
  const Dspfunctions_ns::TDSPFunction* entry = column == 0 ? EntryOf(element) : nullptr;
  return entry ? entry->Icon : -1;
}

void TEditControllerFixedProcFct::DoCreateActions() {
  AddAction(2, L"ECA_INSERT", L"Insert", [this](TQRBECAction*) { InsertPendingFunction(); }, L"", L"");
  AddAction(7, L"ECA_DEL", L"Remove", [this](TQRBECAction* sender) { OnEditExecute(sender); }, L"", L"");
  AddAction(101, L"ECA_CONFIGURE", L"Configure...",
            [this](TQRBECAction*) { DoElementDblClick(GetSelectedIndex(), 0); }, L"", L"");
}

std::wstring TEditControllerFixedProcFct::GetActionName(std::uint32_t actionID) {
  if (actionID == 101) return L"Configure ...";
  return TEditControllerMPBOBase::GetActionName(actionID);
}

void TEditControllerFixedProcFct::DoElementDblClick(std::int32_t row, std::int32_t) {
  if (!IsActionEnabled(101)) return;
  TQRBEditCtrlDragObject* parameters = CreateActionParams(101, nullptr, false, true);
  if (!parameters) return;
  // The sign is tested before the cast, because -1 (no row) would turn into a huge unsigned index.
  if (row < 0 || static_cast<std::uint32_t>(row) >= GetElementCount(nullptr, false, false)) return;
  Bo_ns::IQRBEditObject* element = GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  if (!element) return;
  parameters->AddSrcObject(element);
  ExecuteAction(101, parameters);
}

bool TEditControllerFixedProcFct::DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters,
                                             bool& handled, bool& refresh) {
  if (actionID != 101) return TEditControllerMPBOBase::DoOnAction(actionID, parameters, handled, refresh);
  // The parameters are written by the owner's element-action event.
  handled = true;
  return true;
}

bool TEditControllerFixedProcFct::IsOwnDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  if (drag == GetOwnDragObject() || drag->ActionInfo.Originator == this) return true;
  IVisualizer* visualizer = GetVisualizer();
  void* control = visualizer ? visualizer->GetControl() : nullptr;
  // The null test on the control comes first; otherwise a list without a control would take a drag
  // without a sender for its own.
  return control && (drag->Sender == control || drag->GetControl() == control);
}

bool TEditControllerFixedProcFct::CanAcceptDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  bool accept = false;
  if (drag->SrcObjects().Count() == 1) {
    Bo_ns::IQRBEditObject* object = drag->SrcObjects().GetItem(0).TryGetEditObject();
    IVisualizer* visualizer = GetVisualizer();
    if (FixedProcFctOf(object)) accept = visualizer && visualizer->GetControl();
    else if (const Dspfunctions_ns::TDSPFunction* entry = FixedProcFctDragged(drag)) accept = CanAddFunction(entry);
  }
  // The verdict travels in Accept, while the return value only says that a drag was there to be
  // judged.
  drag->Accept = accept;
  return true;
}

bool TEditControllerFixedProcFct::HandleDrop(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  TECGUILockScope lock(*this);
  // Moving an own row leaves the number of functions unchanged, so no limit is checked. This test
  // must come before the insert path.
  if (IsOwnDrag(drag)) {
    drag->ClearHitObjects();
    return MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
  }
  const Dspfunctions_ns::TDSPFunction* entry = FixedProcFctDragged(drag);
  // The entry is checked again at the drop, since chains or fitting may have changed since the
  // pointer entered the list.
  if (!entry || !CanAddFunction(entry)) return false;
  return InsertFunction(entry, drag->TargetIndex);
}

bool TEditControllerFixedProcFct::InsertFunction(const Dspfunctions_ns::TDSPFunction* entry,
                                                 std::int32_t position) {
  if (!entry || !vector_) return false;
  Bo_ns::IUndoManager* undo = GetUndoManager();
  if (undo) undo->BeginEdit();
  bool done = false;
  {
    TECGUILockScope lock(*this);
    try {
      // The add action leaves the new element selected, and GetFirstSelected finds it there. A
      // changed selection in between would write the type into another function.
      done = ExecuteAction(1, nullptr);
      Mpd_ns::IFixedProcFct* created = done ? FixedProcFctOf(GetFirstSelected()) : nullptr;
      if (created && created->AsMPO())
        created->AsMPO()->AsPM()->SetPropertyUInt8(L"Type", static_cast<std::uint8_t>(entry->FunctionID));
      done = created != nullptr;
      // The new function stands last, so a move is needed only for an earlier place. With 4
      // functions after the add, position 2 moves it (3 < 4), while position 3 is where it already
      // stands (4 < 4 fails).
      if (done && position >= 0 && static_cast<std::uint32_t>(position) + 1 < vector_->Size())
        MoveSelection(position);
    } catch (...) {
      // BeginEdit needs its EndEdit on this way out too, or the undo step would stay open for
      // whatever is edited next.
      if (undo) undo->EndEdit(L"ERROR - " + std::wstring(kInsertFixedProcFctCaption));
      throw;
    }
  }
  if (undo) undo->EndEdit(done ? kInsertFixedProcFctCaption : L"ERROR - " + std::wstring(kInsertFixedProcFctCaption));
  // The refresh comes after the inner block, once the GUI lock is released.
  UpdateObjectsList();
  UpdateGUI(true);
  return done;
}

bool TEditControllerFixedProcFct::InsertPendingFunction() {
  if (!pending_ || !IsActionEnabled(2)) return false;
  // The position stays -1 without a selection, and InsertFunction then leaves the new function at
  // the end.
  std::int32_t position = -1;
  if (GetSelectedCount() > 0) GetElementInfo(GetFirstSelected(), nullptr, &position, nullptr);
  return InsertFunction(pending_, position);
}

}  // namespace Qrbobjedit
