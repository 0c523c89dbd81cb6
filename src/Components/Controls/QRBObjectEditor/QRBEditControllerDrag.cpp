// TQRBEditControllerBase: reordering the selection within its container, sorting the context
// by name, and the controller's side of drag and drop (its drag object, who handles a drag
// over its visualizer, what a drop does).
#include <algorithm>
#include <map>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockObject.h"
#include "QRBData/UndoManager.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The block object a container's state is saved under for undo.
Bo_ns::IBlockObject* ContainerObject(Bo_ns::IBBaseContainer* container, Bo_ns::IBlockObject* fallback) {
  // The container's own answers come first, then the container itself if it is a block object; the
  // fallback, which callers set to the context, is used last.
  if (!container) return fallback;
  if (Bo_ns::IBlockObject* object = container->GetBlockObject()) return object;
  if (Bo_ns::IBlockObject* object = container->GetBlockObjectIntf2()) return object;
  if (auto* object = dynamic_cast<Bo_ns::IBlockObject*>(container)) return object;
  return fallback;
}

}  // namespace

// ---- reordering and sorting

Bo_ns::IBBaseContainer* TQRBEditControllerBase::GetLevelContainer(std::int32_t level) {
  if (level != 0 || !context_) return nullptr;
  return context_->GetBaseContainer();
}

// When GetMoveLevel answers nonzero, the choice is left to GetLevelContainer; otherwise just level
// 0 of an existing context has a container. Null means that the level can be neither moved nor
// sorted, and callers stop on it.
Bo_ns::IBBaseContainer* TQRBEditControllerBase::GetSortableContainer(std::int32_t level) {
  if (GetMoveLevel(level) != 0) return GetLevelContainer(level);
  if (level != 0 || !context_) return nullptr;
  return context_->GetBaseContainer();
}

bool TQRBEditControllerBase::MoveElement(std::int32_t from, std::int32_t to, std::int32_t level) {
  Bo_ns::IBBaseContainer* container = GetSortableContainer(level);
  // Negative positions are rejected before the casts to unsigned below, where they would turn into
  // huge indexes. Equal positions count as no move, so nothing is saved for undo.
  if (!container || from < 0 || to < 0 || from == to) return false;
  const auto size = static_cast<std::int32_t>(container->Size());
  if (from >= size || to >= size) return false;
  // The state has to be saved before Move changes the order, or undo would record the result
  // instead of the start.
  if (undoManager_)
    undoManager_->SaveObject(ContainerObject(container, context_), L"MoveSelection", L"", L"");
  return container->Move(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(to), 1);
}

namespace {

// The selected entries of one list, by their positions in it, in list order; the number of
// entries that are elements (drop and extra rows left out).
struct TLevelSelection {
  std::vector<std::int32_t> positions;
  std::int32_t count = 0;
};

}  // namespace

// Gathers the selected elements of one list into a block at the target row. The target decides the
// level and list; without one, the first selected element does, and the block goes to the end.
// Returns true once the moves have been tried, even if the elements were already in place.
bool TQRBEditControllerBase::MoveSelection(std::int32_t targetRow) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::MoveSelection");
  if (!context_ || !data_->rootLOInfo.childList) return false;
  TListObjectInfo* target =
      targetRow >= 0 ? GetListObjectInfo(GetListObjectAt(static_cast<std::uint32_t>(targetRow), nullptr))
                     : nullptr;
  TListObjectInfo* anchor = target;
  if (!anchor) {
    Bo_ns::IQRBEditObject* first = GetFirstSelected();
    anchor = first ? GetEditObjectInfo(first) : nullptr;
  }
  const std::int32_t level = anchor ? anchor->level : 0;
  Bo_ns::IBBaseContainer* container = GetSortableContainer(level);
  if (!container) return false;
  Bo_ns::TObjectsList* list = anchor ? anchor->list : GetRootList();
  if (!list) return false;

  // The positions of the list's selected elements, in list order.
  std::vector<std::int32_t> selected;
  std::int32_t count = 0;
  for (std::uint32_t i = 0; i < list->Count(); ++i) {
    Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
    TListObjectInfo* info = GetListObjectInfo(&list->GetItem(i));
    // Drop rows and extra rows are not elements of the container, so they neither count nor move.
    if (info && (IsDropTargetIndex(static_cast<std::uint32_t>(info->flatIndex)) ||
                 data_->extraMarks.count(static_cast<std::uint32_t>(info->flatIndex))))
      continue;
    ++count;
    if (element && IsSelected(element)) selected.push_back(static_cast<std::int32_t>(i));
  }
  if (selected.empty() || count == 0) return false;
  // The target is limited to 0 through count - 1, so a target index past the last element means
  // the last element.
  std::int32_t a = target ? target->index : count - 1;
  a = std::clamp(a, 0, count - 1);

  if (undoManager_) {
    // The moves are bracketed as one edit. MoveElement saves too, but the state before the first
    // move is already recorded here.
    undoManager_->BeginEdit();
    undoManager_->SaveObject(ContainerObject(container, context_), L"MoveSelection", L"", L"");
  }
  // Where each original position is now, kept as the elements move, so that the moved
  // elements keep their order: upwards they line up from the target on, downwards they end at
  // it.
  std::vector<std::int32_t> order(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i;
  const auto positionOf = [&order](std::int32_t original) {
    return static_cast<std::int32_t>(std::find(order.begin(), order.end(), original) - order.begin());
  };
  bool placed = false;  // the row at a holds an element moved (or kept) there
  for (std::int32_t original : selected) {
    const std::int32_t d = positionOf(original);
    // Advancing keeps upward moves in order. With five elements, 2 and 4 selected and target 0,
    // element 2 goes to 0, then a becomes 1 and element 4 goes there: 2, 4, 0, 1, 3. Downwards a
    // stays put: with 0 and 2 selected and target 3, the order becomes 1, 2, 3, 0, 4 and then 1,
    // 3, 0, 2, 4.
    if (d > a && placed && a < count - 1) ++a;
    // order is changed only after a successful move; otherwise the positions looked up for the
    // remaining elements would no longer match the container.
    if (d != a && MoveElement(d, a, level)) {
      order.erase(order.begin() + d);
      order.insert(order.begin() + a, original);
    }
    placed = true;
  }
  if (undoManager_) undoManager_->EndEdit(L"Move " + GetElementTypeName());
  // The container is final at this point, so the options' sorting comes first, then the list is
  // rebuilt from it, and the selection is announced last against the new list.
  SortByOptions();
  UpdateObjectsList();
  SelectionChanged(false);
  return true;
}

// Shifts the selected elements by the distance between the source and target rows, so gaps between
// them survive, where MoveSelection closes them up. Both rows must lie in the same list at the
// same level; a row without an entry counts as level 0 and as the last element.
bool TQRBEditControllerBase::MoveSelectionToIndex(std::int32_t targetRow, std::int32_t sourceRow) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::MoveSelectionToIndex");
  if (!context_ || !data_->rootLOInfo.childList) return false;
  const auto rowInfo = [this](std::int32_t row) -> TListObjectInfo* {
    return row >= 0 ? GetListObjectInfo(GetListObjectAt(static_cast<std::uint32_t>(row), nullptr))
                    : nullptr;
  };
  TListObjectInfo* target = rowInfo(targetRow);
  TListObjectInfo* source = rowInfo(sourceRow);
  const std::int32_t targetLevel = target ? target->level : 0;
  const std::int32_t level = source ? source->level : 0;
  if (targetLevel != level) return false;
  Bo_ns::TObjectsList* list = source ? source->list : GetRootList();
  if (!list || (target && target->list != list)) return false;

  std::vector<std::int32_t> selected;
  std::int32_t n = 0;
  for (std::uint32_t i = 0; i < list->Count(); ++i) {
    TListObjectInfo* info = GetListObjectInfo(&list->GetItem(i));
    if (info && (IsDropTargetIndex(static_cast<std::uint32_t>(info->flatIndex)) ||
                 data_->extraMarks.count(static_cast<std::uint32_t>(info->flatIndex))))
      continue;
    ++n;
    Bo_ns::IQRBEditObject* element = list->GetItem(i).TryGetEditObject();
    if (element && IsSelected(element)) selected.push_back(static_cast<std::int32_t>(i));
  }
  const std::int32_t from = source ? source->index : n - 1;
  std::int32_t b = target ? target->index - from : (n - 1) - from;
  if (b == 0 || selected.empty() || !GetSortableContainer(level)) return false;
  // Downwards the last selected element goes first, upwards the first, so that one moved
  // element never shifts another still to move; the distance clamped at one end stays
  // clamped for the elements that follow.
  if (b > 0) std::reverse(selected.begin(), selected.end());
  if (undoManager_) undoManager_->BeginEdit();
  bool moved = false;
  for (std::int32_t c : selected) {
    if (c + b < 0) b = -c;
    else if (c + b >= n) b = n - c - 1;
    // Once an element already sits at the end, the distance is 0 and the rest of the selection
    // stays put as well.
    if (b == 0) continue;
    // MoveElement has to stand on the left of the ||; the other way round, the first success would
    // short-circuit the later moves.
    moved = MoveElement(c, c + b, level) || moved;
  }
  if (undoManager_) undoManager_->EndEdit(L"Move " + GetElementTypeName());
  SortByOptions();
  UpdateObjectsList();
  SelectionChanged(false);
  return moved;
}

namespace {

// Shared by both sort directions and limited to level 0. The undo state is saved before sorting
// and the edit closed after it, and the list is rebuilt at the end because its entries still
// follow the old order.
bool SortContainer(TQRBEditControllerBase& controller, Bo_ns::IBlockObject* context,
                   Bo_ns::IUndoManager* undo, bool ascending) {
  Bo_ns::IBBaseContainer* container = context ? controller.GetSortableContainer(0) : nullptr;
  if (!container) return false;
  if (undo) {
    undo->BeginEdit();
    undo->SaveObject(ContainerObject(container, context),
                     ascending ? L"Sort ascending" : L"Sort descending", L"", L"");
  }
  container->Sort(ascending ? 2 : 3);
  if (undo)
    undo->EndEdit(Platform::FormatW(ascending ? L"Sort %s's by name in ascending order"
                                              : L"Sort %s's by name in descending order",
                                    controller.GetElementTypeName().c_str()));
  controller.UpdateObjectsList();
  return true;
}

}  // namespace

bool TQRBEditControllerBase::SortAscending() { return SortContainer(*this, context_, undoManager_, true); }

bool TQRBEditControllerBase::SortDescending() { return SortContainer(*this, context_, undoManager_, false); }

// ---- drag and drop

TQRBEditCtrlDragObject* TQRBEditControllerBase::GetDragObject(void* control, std::uint32_t actionID,
                                                              bool reset, bool copy) {
  TQRBEditCtrlDragObject* drag = ownDrag_.get();
  if (OnGetDragObject) OnGetDragObject(this, control, drag);
  if (!drag) {
    // The own object is made by the factory hook but kept apart from the parameter pool, so
    // that no action takes it while a drag uses it.
    TQRBEditCtrlDragObject* made = nullptr;
    if (!CreateDragObject(control, made) || !made) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x20006, L"TQRBEditControllerBase::GetDragObject - Failed to create DragControl object!");
      return nullptr;
    }
    auto pooled = std::find_if(paramPool_.begin(), paramPool_.end(),
                               [made](const auto& entry) { return entry.get() == made; });
    // Ownership moves out of the pool before the emptied entry is erased; made stays valid because
    // the object itself does not move. The free list must lose the pointer too, or it could still
    // be handed out as a parameter object. An object not found in the pool is used without being
    // taken over.
    if (pooled != paramPool_.end()) {
      ownDrag_ = std::move(*pooled);
      paramPool_.erase(pooled);
      freeParams_.erase(std::remove(freeParams_.begin(), freeParams_.end(), made), freeParams_.end());
    }
    drag = made;
  }
  // Reset comes before the controller, flags and sources are set, so that it cannot wipe them.
  if (reset) drag->Reset();
  drag->SetController(this);
  const bool owned = options_.Contains(eco_OwnedObjects);
  if (reset) drag->SetFlags(edo_OwnedSrcObjects | edo_OwnedHitObjects, owned);
  // The flag records that the selection has been copied, so a repeated call without a reset does
  // not add the same sources twice.
  if (copy && !drag->HasFlags(edo_SrcFromSelection)) {
    Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
    for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
      if (Bo_ns::IQRBEditObject* object = it->TryGetEditObject()) drag->AddSrcObject(object, owned, &*it);
    drag->SetFlags(edo_SrcFromSelection, true);
  }
  drag->ActionInfo.Originator = this;
  drag->Sender = control;
  // An action ID already present is kept; the argument just fills in a missing one.
  if (drag->ActionID == 0) drag->ActionID = actionID;
  return drag;
}

TQRBEditCtrlDragObject* TQRBEditControllerBase::OnDragStart() {
  const std::wstring label =
      Platform::FormatW(L"%s(%s)", L"TQRBEditControllerBase::OnDragStart", GetDiagName().c_str());
  Qrbinfo_ns::TQRBFI trace(label.c_str());
  if (!visualizer_) return nullptr;
  TQRBEditCtrlDragObject* drag = GetDragObject(visualizer_->GetControl(), 54, true, true);
  if (!drag) return nullptr;
  drag->ActionInfo.Enabled = true;
  drag->ActionInfo.Originator = this;
  // The hook runs last, so it sees the drag with its sources, sender and action ID in place.
  DoOnDragStart(drag);
  return drag;
}

// Settles who handles a drag over this visualizer: this controller is asked first, then its slave
// controllers in edit mode. Executor stays this controller, while Handler names the one that
// answered.
void TQRBEditControllerBase::QueryDropHandler(TQRBEditCtrlDragObject* drag) {
  if (!drag) return;
  drag->ActionInfo.Executor = this;
  drag->ActionInfo.Handler = this;
  // Accept is cleared on entry only; in later states the previous answer stands until a controller
  // sets a new one.
  if (drag->DragState == eds_Enter) drag->Accept = false;
  if (CanAcceptDrag(drag)) return;
  std::set<TQRBEditControllerBase*> slaves;
  CollectSlaveControllers(slaves, surDoDragOver, nullptr, 0);
  for (TQRBEditControllerBase* slave : slaves) {
    if (!slave || slave == this || slave->GetEditMode() != cmEdit) continue;
    // The handler is set before the question, so the slave finds itself named while it decides; if
    // none answers, the line after the loop restores this controller.
    drag->ActionInfo.Handler = slave;
    if (slave->CanAcceptDrag(drag)) return;
  }
  drag->ActionInfo.Handler = this;
}

// The return value says that the question was answered, while Accept says whether a drop is
// allowed. The controller's own drag depends on action 53, a drag from elsewhere on action 55.
bool TQRBEditControllerBase::CanAcceptDrag(TQRBEditCtrlDragObject* drag) {
  if (!drag) return false;
  drag->Accept = drag == ownDrag_.get() ? IsActionSupported(53) : IsActionSupported(55);
  return true;
}

bool TQRBEditControllerBase::DoEndDrag(void* target) {
  // The hook is called before the reset, while the drag still holds its contents. The object
  // itself is kept for the next drag.
  const bool hooked = DoOnEndDrag(ownDrag_.get(), target);
  if (!ownDrag_) return hooked;
  ownDrag_->Reset();
  return true;
}

bool TQRBEditControllerBase::DoDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t targetRow,
                                        std::int32_t) {
  if (!drag) return false;
  TQRBEditControllerBase* handler = drag->ActionInfo.Handler;
  if (!handler) return DropOwnObjects(drag);
  // The hit count is tested before the first hit object is read below. A drop that misses any of
  // these conditions goes to the handler as a move, which takes its rows from the drag and not
  // from targetRow.
  if (options_.Contains(eco_DropTarget) && !drag->HitIDs().empty() && targetRow >= 0 &&
      IsDropTargetIndex(static_cast<std::uint32_t>(targetRow)) && drag->HitObjects().Count() > 0) {
    // A drop row's placeholder carries the action it stands for.
    auto* placeholder =
        dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(drag->HitObjects().GetItem(0).TryGetEditObject());
    // The placeholder's object pointer is a number in disguise: it is converted to an action ID
    // and never dereferenced. It is read before ClearHitObjects empties the list it came from.
    const auto actionID =
        placeholder ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(placeholder->GetObject()))
                    : 0u;
    drag->ClearHitObjects();
    if (actionID == 0) return false;
    const bool done = ExecuteAction(actionID, drag);
    if (visualizer_ && !data_->dropMarks.empty()) visualizer_->ScrollToElement(*data_->dropMarks.begin());
    return done;
  }
  return handler->DropOwnObjects(drag);
}

// Carries out a move within one control: the drag must come from this visualizer's control, by its
// sender or its own control, since the move works on this controller's selection.
bool TQRBEditControllerBase::DropOwnObjects(TQRBEditCtrlDragObject* drag) {
  if (!drag || !visualizer_ || !IsActionSupported(53)) return false;
  void* control = visualizer_->GetControl();
  if (!control || (drag->Sender != control && drag->GetControl() != control)) return false;
  // The lock lasts until the function returns, so it covers the move and the list rebuild inside
  // it.
  TECGUILockScope lock(*this);
  drag->ClearHitObjects();
  return MoveSelectionToIndex(drag->TargetIndex, drag->SourcePos.index);
}

// Replaces the previous hit. An element without a list entry leaves the drag with no hit object.
void TQRBEditControllerBase::SetDragHit(TQRBEditCtrlDragObject* drag, Bo_ns::IQRBEditObject* element) {
  if (!drag || !element) return;
  drag->ClearHitObjects();
  drag->SetFlags(edo_OwnedHitObjects, options_.Contains(eco_OwnedObjects));
  if (TListObjectInfo* entry = GetEditObjectInfo(element)) AddHitObject(drag, entry);
}

void TQRBEditControllerBase::AddHitObject(TQRBEditCtrlDragObject* drag, const TListObjectInfo* entry) {
  if (!drag || !entry) return;
  // The list entry's object takes precedence; the info's own editObject serves when there is no
  // list entry.
  Bo_ns::IQRBEditObject* element =
      entry->listObject ? entry->listObject->TryGetEditObject() : entry->editObject;
  drag->AddHitObject(element, options_.Contains(eco_OwnedObjects), entry->flatIndex, entry->listObject);
}

}  // namespace Qrbobjedit
