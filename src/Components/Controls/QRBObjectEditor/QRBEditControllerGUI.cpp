// The GUI side of the controller: the GUI lock with its parked selection and deferred element
// updates, the GUI refresh, the selection that the lock and the links rely on, and the
// controller's window with its messages.
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

namespace {

// One report is shared by all controllers. As a function-local static it is built on first use, so
// SetSelectionReport can be called during start-up without depending on initialization order.
TQRBEditControllerBase::TSelectionReport& SelectionReport() {
  static TQRBEditControllerBase::TSelectionReport report;
  return report;
}

}  // namespace

// ---- GUI lock

void TQRBEditControllerBase::LockGUI() {
  // Calls made while UnlockGUI is finishing are not counted. UnlockGUI makes the same test, so a
  // lock pair nested in that phase stays balanced.
  if (states_ & ecs_UnlockingGUI) return;
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::LockGUI", this, 0, true);
  // Locks nest by count: two locks and two unlocks give levels 1, 2, 1, 0. Only the step to 1
  // opens the update and parks the selection.
  if (++guiLockLevel_ == 1) {
    TECPtrSet slaves;
    CollectSlaves(slaves, surGUIUpdateBE, this, 0);
    if (visualizer_ || !slaves.empty()) {
      // The flag records that a begin was sent, to the visualizer, the slaves or both; OnUpdateGUI
      // uses it to send the matching end.
      states_ |= ecs_UpdateGUIBegin;
      if (visualizer_)
        ECFaultGuard(L"ADD_TRACE_STEP_TIME(FVisualizer->BeginUpdateView(this))",
                     [&] { visualizer_->BeginUpdateView(this); });
      if (!slaves.empty()) UpdateSlaves(surGUIUpdateBE, &slaves);
    }
    // While locked, the selection lives in reselectList, which GetCurrentSelectionList returns.
    // Elements may be replaced or deleted meanwhile, so UnlockGUI rebuilds selectedList from what
    // is listed by then.
    CopyObjectList(data_->selectedList, data_->reselectList);
    data_->selectedList.Clear();
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"%s(%s) New GUI LockLevel: %d",
                                           L"TQRBEditControllerBase::LockGUI",
                                           GetDiagName().c_str(), guiLockLevel_);
}

void TQRBEditControllerBase::UnlockGUI() {
  if (states_ & ecs_UnlockingGUI) return;
  if (guiLockLevel_ > 0) {
    --guiLockLevel_;
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"%s(%s) New GUI LockLevel: %d",
                                             L"TQRBEditControllerBase::UnlockGUI",
                                             GetDiagName().c_str(), guiLockLevel_);
  }
  // Inner unlocks stop here. The level never drops below zero, and an unlock without a lock falls
  // through and still refreshes the GUI.
  if (guiLockLevel_ != 0) return;
  // While this state is set, LockGUI, UpdateGUI and RequestGUIUpdate return at once, so handlers
  // called from here cannot start another round.
  TECStateScope unlocking(states_, ecs_UnlockingGUI);
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::UnlockGUI", this, 0, true);
  if (data_->reselectList.Count()) {
    for (auto it = data_->reselectList.BeginConst(); it != data_->reselectList.EndConst(); ++it) {
      Bo_ns::IQRBEditObject* held = it->TryGetEditObject();
      if (!held) continue;
      // The parked entry may be a clone or an element since replaced, so the listed counterpart is
      // selected in its place. Entries with no counterpart, or with one that may not be shown,
      // drop out of the selection.
      Bo_ns::TListObject* found = FindListObjectOf(held, nullptr, nullptr, true);
      if (!found) continue;
      Bo_ns::IQRBEditObject* element = found->TryGetEditObject();
      if (element && CanShowElement(element)) data_->selectedList.Add(Bo_ns::TListObject(element, found, false));
    }
    ClearObjectList(data_->reselectList);
  }
  if (!data_->guiUpdateIndices.empty() && !IsSleepingMode(editMode_)) {
    const TECIndexSet indices = std::move(data_->guiUpdateIndices);
    // A moved-from set has no guaranteed content, so it is cleared explicitly before the callbacks
    // run. In a sleeping mode the indices stay stored.
    data_->guiUpdateIndices.clear();
    OnUpdateGUI(indices);
  }
  OnUpdateGUI();
  // OnUpdateGUI can return early, for instance without a visualizer or slaves, and leave flags
  // set; clearing them keeps a stale begin mark out of the next lock.
  states_ &= ~(ecs_GUIUpdatePending | ecs_SelectionChanged | ecs_UpdateGUIBegin);
}

void TQRBEditControllerBase::UpdateGUI(bool force) {
  if (states_ & ecs_UnlockingGUI) return;
  // Both flags are needed because UpdateObjectGUI does nothing when neither is set. Under a lock
  // the refresh itself returns at once, but the flags remain for the final unlock.
  if (force) states_ |= ecs_GUIUpdatePending | ecs_SelectionChanged;
  OnUpdateGUI();
}

void TQRBEditControllerBase::RequestGUIUpdate(const TECIndexSet& flatIndices) {
  if (states_ & ecs_UnlockingGUI) return;
  // Requests made under a lock are merged: {2, 5} followed by {5, 7} becomes one update of {2, 5,
  // 7} when the last lock goes.
  if (IsGUILocked()) data_->guiUpdateIndices.insert(flatIndices.begin(), flatIndices.end());
  else OnUpdateGUI(flatIndices);
}

void TQRBEditControllerBase::OnUpdateGUI(const TECIndexSet& flatIndices) {
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::OnUpdateGUI", this, 0, true);
  // The flag is shared with UpdateObjectGUI, so neither can run inside the other. FlagScope resets
  // it on every way out, including an exception.
  if (updatingGUI_) return;
  struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
  } flag(updatingGUI_);
  if (!visualizer_) return;
  // The qualified call uses the base class's own lookup even where a derived class overrides it,
  // matching the flat indices passed in.
  for (std::uint32_t index : flatIndices) UpdateElementGUI(TQRBEditControllerBase::GetElementAt(nullptr, index));
  TECStateScope call(states_, ecs_VisualizerCall);
  visualizer_->UpdateElements(flatIndices);
}

void TQRBEditControllerBase::OnUpdateGUI() {
  if (IsGUILocked()) return;
  TECPtrSet slaves;
  CollectSlaves(slaves, surGUIUpdateBE, this, 0);
  // While an update is open, the slaves are excluded from the ordinary GUI update, as they get the
  // closing surGUIUpdateBE below instead.
  UpdateObjectGUI(nullptr, (states_ & ecs_UpdateGUIBegin) ? &slaves : nullptr);
  if (!visualizer_ && slaves.empty()) return;
  {
    TECStateScope call(states_, ecs_VisualizerCall);
    if (states_ & ecs_UpdateGUIBegin) {
      // The mark is cleared before the calls, so a refresh triggered from within them does not
      // close the same update twice.
      states_ &= ~ecs_UpdateGUIBegin;
      if (visualizer_) visualizer_->EndUpdateView(this);
      UpdateSlaves(surGUIUpdateBE, &slaves);
    } else if (visualizer_)
      visualizer_->UpdateView(this);
  }
  if (states_ & ecs_RefillingGUI) return;
  states_ &= ~(ecs_GUIUpdatePending | ecs_SelectionChanged);
  // An empty visualizer and an empty flat list, despite a context and an active mode, mean the
  // lists were never filled or have been emptied; they are then built from the root.
  // ecs_RefillingGUI stops a refresh caused by the filling from starting another.
  if (visualizer_ && visualizer_->GetElementCount() == 0 && data_->extraMarks.empty() &&
      editMode_ != cmOff && editMode_ != cmSleep && context_ && flatCount_ == 0) {
    TECStateScope refilling(states_, ecs_RefillingGUI);
    ClearObjectLists();
    FillObjectList(&data_->rootLOInfo, 7);
    if (states_ & (ecs_GUIUpdatePending | ecs_SelectionChanged)) UpdateObjectGUI(nullptr, nullptr);
  }
}

// ---- selection

Bo_ns::TObjectsList& TQRBEditControllerBase::GetCurrentSelectionList() {
  // The list returned depends on the lock, so a reference must not be kept across LockGUI or
  // UnlockGUI.
  return IsGUILocked() ? data_->reselectList : data_->selectedList;
}

bool TQRBEditControllerBase::CanShowElement(Bo_ns::IQRBEditObject* element) {
  return element && IsElementVisible(element) && !IsElementMarked(element);
}

bool TQRBEditControllerBase::IsSelected(Bo_ns::IQRBEditObject* element) {
  return element && GetCurrentSelectionList().ContainsEditObject(element);
}

std::uint32_t TQRBEditControllerBase::GetSelectedCount() { return GetCurrentSelectionList().Count(); }

Bo_ns::IQRBEditObject* TQRBEditControllerBase::GetFirstSelected() {
  Bo_ns::TObjectsList& list = GetCurrentSelectionList();
  return list.Count() ? list.GetItem(0).TryGetEditObject() : nullptr;
}

Bo_ns::IBlockObject* TQRBEditControllerBase::GetBO(const Bo_ns::TListObject* entry) {
  if (!entry || !entry->GetObjectPointer()) return nullptr;
  // The stored pointer is cast directly only if the entry was added as an IBlockObject; any other
  // entry goes through a checked cast of its edit object, which may give null.
  if (entry->IsAddedAs(typeid(Bo_ns::IBlockObject)))
    return static_cast<Bo_ns::IBlockObject*>(entry->GetObjectPointer());
  return dynamic_cast<Bo_ns::IBlockObject*>(entry->TryGetEditObject());
}

// The base answers for action 8 alone. GetSelectedClassID asks with 0 and therefore needs its
// fallback to GetBO.
Bo_ns::IBlockObject* TQRBEditControllerBase::GetElementObject(Bo_ns::IQRBEditObject* element,
                                                              std::uint32_t actionID) {
  return actionID == 8 ? dynamic_cast<Bo_ns::IBlockObject*>(element) : nullptr;
}

void TQRBEditControllerBase::SortObjectList(Bo_ns::TObjectsList& list) {
  list.Sort([this](const Bo_ns::TListObject& a, const Bo_ns::TListObject& b) {
    // Comparing as unsigned puts elements with a negative index last, since -1 becomes 4294967295.
    return static_cast<std::uint32_t>(GetElementIndex(a.TryGetEditObject())) <
           static_cast<std::uint32_t>(GetElementIndex(b.TryGetEditObject()));
  });
}

bool TQRBEditControllerBase::Select(Bo_ns::IQRBEditObject* element, bool notify) {
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::Select", this, 0, true);
  if (!DoCanSelect(element) || !element || !CanShowElement(element)) return false;
  TListObjectInfo* info = GetEditObjectInfo(element);
  if (!info || info == &data_->rootLOInfo) return false;
  bool changed = false;
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  // With action 0x34 disabled, at most one element may be selected, so any other selection goes
  // first. It is cleared quietly because SelectionChanged follows below.
  if (!IsActionEnabled(0x34)) {
    const bool onlyItself = selection.Count() == 0 ||
                            (selection.Count() == 1 && selection.GetItem(0).TryGetEditObject() == element);
    if (!onlyItself) changed = ClearSelection(false);
  }
  if (!selection.ContainsEditObject(element)) {
    // Under a lock the listed element may be deleted before the selection is restored, so in owned
    // mode the entry holds a clone.
    const bool clone = options_.Contains(eco_OwnedObjects) && IsGUILocked();
    selection.Add(Bo_ns::TListObject(element, info->listObject, clone));
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"%s sort ...", GetDiagName().c_str());
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"%s %s", GetDiagName().c_str(),
                                             element->GetName().c_str());
    // Callers that add several elements pass false to avoid sorting after each one; SelectIndices
    // sorts once at the end.
    if (notify) SortObjectList(selection);
    changed = true;
  }
  if (changed) SelectionChanged(notify);
  return changed;
}

bool TQRBEditControllerBase::Select(const Bo_ns::TObjectsList& list, bool notify) {
  bool changed = false;
  for (auto it = list.BeginConst(); it != list.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
    // A master's entry may be a copy: this controller selects its own listed object.
    if (object && !GetEditObjectInfo(object)) {
      Bo_ns::TListObject* own = FindListObjectOf(object, nullptr, nullptr, true);
      object = own ? own->TryGetEditObject() : nullptr;
    }
    // Each element is selected without notification, so a list of ten leads to one
    // SelectionChanged with the caller's notify, and to none if nothing changed.
    if (object && Select(object, false)) changed = true;
  }
  if (changed) SelectionChanged(notify);
  return changed;
}

bool TQRBEditControllerBase::Deselect(Bo_ns::IQRBEditObject* element, bool notify) {
  if (!element) return false;
  TECStateScope deselecting(states_, ecs_Deselecting);
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  // DoDeselectElement runs only for an element that really was selected, and after its entry has
  // gone, so the hook sees the reduced selection.
  if (!selection.EraseEditObject(element, true)) return false;
  DoDeselectElement(element);
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::Deselect");
  SelectionChanged(notify);
  return true;
}

bool TQRBEditControllerBase::ClearSelection(bool notify) {
  // The first state stops DoDeselectElement or a handler from clearing again from within; the
  // second lets other code hold the selection unchanged.
  if (states_ & (ecs_ClearingSelection | ecs_SelectionFrozen)) return false;
  TECStateScope clearing(states_, ecs_ClearingSelection);
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  if (selection.Count() == 0) return false;
  if (notify) {
    // The selection is emptied before the hooks run, so they already see it empty, and the copy
    // keeps the loop independent of it. Entries that own their object are clones and get no hook.
    Bo_ns::TObjectsList removed(selection);
    selection.Clear();
    for (auto it = removed.Begin(); it != removed.End(); ++it) {
      Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
      if (object && !it->IsOwned()) DoDeselectElement(object);
    }
  } else
    selection.Clear();
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x20006, L"TQRBEditControllerBase::ClearSelection");
  if (notify) {
    SelectionChanged(true);
    UpdateSlaves(surSelection);
  }
  return true;
}

bool TQRBEditControllerBase::SelectIndices(const TECIndexSet& indices, bool notify, bool deselect) {
  const std::uint32_t count = GetElementCount(nullptr, true, false);
  bool changed = false;
  for (std::uint32_t index : indices) {
    // An index past the end is logged and skipped, and the others are still handled: with 3
    // elements, {1, 3} affects only 1.
    if (index >= count) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x20003, L"%s - %s(%s) - Index(%u) NOT in provided dataobjects size(%u)",
          L"TQRBEditControllerBase::Select", deselect ? L"Deselect" : L"Select",
          GetDiagName().c_str(), index, count);
      continue;
    }
    Bo_ns::IQRBEditObject* element = TQRBEditControllerBase::GetElementAt(nullptr, index);
    if (deselect ? Deselect(element, false) : Select(element, false)) changed = true;
  }
  if (changed) {
    SortObjectList(GetCurrentSelectionList());
    SelectionChanged(notify);
  }
  return changed;
}

// The result can be smaller than the selection, because entries with no listed counterpart are
// left out. If several list objects match, this is logged and the index found is still used.
std::uint32_t TQRBEditControllerBase::GetSelectionIndices(TECIndexSet& indices) {
  indices.clear();
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
    if (!object) continue;
    std::int32_t index = -1;
    std::uint32_t hits = 0;
    // The element itself first, found by its address: the lists may still hold elements that
    // are gone (an undo deleted them), which a search by equality would have to ask.
    Bo_ns::TListObject* found = FindListObjectOf(object, &index, &hits, false);
    if (!found) found = FindListObjectOf(object, &index, &hits, true);
    if (hits > 1) {
      Bo_ns::IQRBEditObject* listed = found ? found->TryGetEditObject() : nullptr;
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x20003, L"%s - Found multiple ListObjects(%u) - caption(%s) for editobject - caption(%s)",
          L"TQRBEditControllerBase::GetSelectionIndices", hits,
          listed ? listed->GetName().c_str() : L"", object->GetName().c_str());
    }
    if (found && index >= 0) indices.insert(static_cast<std::uint32_t>(index));
  }
  return static_cast<std::uint32_t>(indices.size());
}

void TQRBEditControllerBase::SelectionChanged(bool notify) {
  // The flag is set even without notification, so the next UpdateObjectGUI or the final unlock
  // picks the change up. Outside cmEdit nothing is sent from here.
  states_ |= ecs_SelectionChanged;
  if (notify && editMode_ == cmEdit) UpdateObjectGUI(nullptr, nullptr);
}

// Works off the pending flags: a selection change takes precedence over a plain update, and with
// neither set nothing is called. In a sleeping mode the flags are dropped, so these changes are
// not replayed on waking.
void TQRBEditControllerBase::UpdateObjectGUI(const Bo_ns::TObjectsList* objects,
                                             const TECPtrSet* excluded) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::UpdateObjectGUI");
  if (IsSleepingMode(editMode_)) {
    states_ &= ~(ecs_GUIUpdatePending | ecs_SelectionChanged);
    return;
  }
  if (updatingGUI_) return;
  struct FlagScope {
    bool& flag;
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
  } flag(updatingGUI_);
  if (!(states_ & (ecs_GUIUpdatePending | ecs_SelectionChanged))) return;
  if (OnBeforeGUIUpdate) OnBeforeGUIUpdate(this);
  // Remembered here because the flag is cleared before the callbacks, while the selection report
  // at the end still depends on it.
  const bool selectionChanged = (states_ & ecs_SelectionChanged) != 0;
  if (states_ & ecs_SelectionChanged) {
    states_ &= ~ecs_SelectionChanged;
    DoOnSelectChange();
    UpdateSlaves(surSelection);
  } else {
    states_ &= ~(ecs_GUIUpdatePending | ecs_SelectionChanged);
    UpdateSlaves(surGUIUpdate, nullptr, excluded);
  }
  if (FOnMultiSelect) {
    states_ &= ~(ecs_GUIUpdatePending | ecs_SelectionChanged);
    // A list passed by the caller replaces the selection for this call; RemoveObjects uses this to
    // hand over an empty one.
    FOnMultiSelect(objects ? *objects : GetCurrentSelectionList());
  }
  if (selectionChanged && FReportSelection && editMode_ == cmEdit)
    if (const TSelectionReport& report = SelectionReport()) report(this);
}

// The new report replaces the previous one for every controller, and an empty one switches
// reporting off.
void TQRBEditControllerBase::SetSelectionReport(TSelectionReport report) { SelectionReport() = std::move(report); }

Platform::Guid TQRBEditControllerBase::GetSelectedClassID() {
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  // The first selected entry decides; with no selection the first root entry does, and with
  // neither the result is a default Guid. The class part is sought on the block object first, then
  // on the element itself.
  const Bo_ns::TListObject* entry = selection.Count() ? &selection.GetItem(0)
                                    : GetRootList()->Count() ? &GetRootList()->GetItem(0)
                                                             : nullptr;
  if (!entry) return Platform::Guid{};
  Bo_ns::IQRBEditObject* element = entry->TryGetEditObject();
  Bo_ns::IBlockObject* object = element ? GetElementObject(element, 0) : nullptr;
  if (!object) object = GetBO(entry);
  auto* classPart = dynamic_cast<Bo_ns::IQRBClass*>(object);
  if (!classPart) classPart = dynamic_cast<Bo_ns::IQRBClass*>(element);
  return classPart && classPart->GetClassInfo() ? *classPart->GetClassInfo()->GetClassID()
                                                : Platform::Guid{};
}

Bo_ns::IQRBEditObject* TQRBEditControllerBase::FindListObject(Bo_ns::IBlockObject* object,
                                                              std::int32_t* index,
                                                              std::uint32_t* count) {
  Bo_ns::IQRBEditObject* first = nullptr;
  if (index) *index = -1;
  if (count) *count = 0;
  for (TListObjectInfo& info : data_->infoQueue) {
    if (GetBO(info.listObject) != object) continue;
    if (!first) {
      first = info.editObject;
      if (index) *index = info.flatIndex;
    }
    // Without a counter the search ends at the first match. With one, the whole queue is walked to
    // count matches, while the returned object and index remain those of the first.
    if (!count) break;
    ++*count;
  }
  return first;
}

// ---- the controller's window

void TQRBEditControllerBase::PostECMsg(std::uint32_t message, Platform::WParam wParam,
                                       Platform::LParam lParam) {
  // The handle is read now and captured by value, so the posted call does not touch the controller
  // when it runs later.
  const std::uintptr_t handle = GetWindowHandle();
  Platform::Dispatcher::Instance().PostOwned(this, [handle, message, wParam, lParam] {
    Qrbapp::SendWindowMessage(handle, message, wParam, lParam);
  });
}

Platform::LResult TQRBEditControllerBase::HandleECMsg(std::uint32_t message,
                                                      Platform::WParam wParam,
                                                      Platform::LParam lParam) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::HandleECMsg");
  // Stays the answer if DoHandleECMsg fails inside the guard before giving a result.
  Platform::LResult result = 0;
  ECFaultGuard(L"DoHandleECMsg(Message)", [&] { result = DoHandleECMsg(message, wParam, lParam); });
  return result;
}

Platform::LResult TQRBEditControllerBase::DoHandleECMsg(std::uint32_t message,
                                                        Platform::WParam wParam,
                                                        Platform::LParam lParam) {
  switch (message) {
    case QRB_WM_EC_NONE: return 0;
    case QRB_WM_EC_HIBERNATION:
      // Only the low 16 bits of lParam count: 0x00030001 is passed on as 1.
      SetHibernation(static_cast<std::uint32_t>(lParam) & 0xFFFF);
      return 0;
    case QRB_WM_EC_VISUALIZER:
      DoVisualizerMessage(wParam);
      return 0;
    case QRB_WM_EC_ANNOUNCE_CHANGES:
      if (wParam) {
        // The application window is told of changed data only when the option goes from off to on,
        // so repeated requests send nothing more.
        const bool wasOn = options_.Contains(eco_AnnounceChanges);
        options_.Include(eco_AnnounceChanges);
        if (!wasOn) SendToAppWindow(QRB_WM_EC_DATA_CHANGED, reinterpret_cast<Platform::WParam>(this), 0);
      } else
        options_.Exclude(eco_AnnounceChanges);
      return 1;
    case QRB_WM_EC_EXECUTE_ACTION:
      ExecuteAction(static_cast<std::uint32_t>(wParam), nullptr);
      return 0;
    default:
      // Messages not handled here are passed on to the application window unchanged, and the
      // sender gets 0.
      SendToAppWindow(message, wParam, lParam);
      return 0;
  }
}

}  // namespace Qrbobjedit
