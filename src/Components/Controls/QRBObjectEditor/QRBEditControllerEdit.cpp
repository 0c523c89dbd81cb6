// The structural edits of a controller: adding and removing elements of the context, copying
// and cutting the selection to the edit clipboard and pasting it back. Each runs under one GUI
// lock, so that the visualizer sees a single update.
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/UndoManager.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

// DoAddElement does the adding. Once it succeeds, the lists are rebuilt before the new element's
// index is looked up, because the index is read from those lists. If it returns false, the method
// leaves before sorting, clearing or notifying.
bool TQRBEditControllerBase::AddElement(const std::wstring& typeName,
                                        TQRBEditCtrlDragObject* parameters,
                                        Bo_ns::IQRBEditObject* source) {
  const std::wstring traceName =
      Platform::FormatW(L"%s(%s)", L"TQRBEditControllerBase::AddElement", GetDiagName().c_str());
  Qrbinfo_ns::TQRBFI trace(traceName.c_str());
  (void)typeName;
  TECGUILockScope lock(*this);
  if (!context_) return false;
  Bo_ns::IQRBEditObject* element = nullptr;
  const bool result = DoAddElement(element, parameters, source);
  if (!result) return false;
  SortByOptions();
  ClearObjectLists();
  ClearSelection(true);
  UpdateObjectsList();
  TECIndexSet indices;
  std::int32_t index = -1;
  // The element can still be null here, or have no place in the rebuilt lists; the set then stays
  // empty. A negative index must not reach the cast, as -1 would become 4294967295.
  if (element && GetElementInfo(element, nullptr, &index, nullptr) && index >= 0)
    indices.insert(static_cast<std::uint32_t>(index));
  if (options_.Contains(eco_AutoSelect) && GetSelectedCount() == 0) {
    std::uint32_t actionID = 1;
    GetAutoSelect()->PerformSelect(this, &indices, actionID);
  }
  NotifyElementsChanged(1, indices);
  return result;
}

// The base adds nothing. A derived controller that adds must also set the element reference, or
// AddElement has no index to select and report.
bool TQRBEditControllerBase::DoAddElement(Bo_ns::IQRBEditObject*&, TQRBEditCtrlDragObject*,
                                          Bo_ns::IQRBEditObject*) {
  return false;
}

// With IDs 0, 1 and 3 the count is 3, which is taken, so the result is 4. Under eco_SortAscending
// the search starts at 2, which is free. Without a context vector the result is 0.
std::uint32_t TQRBEditControllerBase::GetNewElementNumber() {
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  if (!vector) return 0;
  const std::uint32_t count = vector->Size();
  const std::uint32_t number = options_.Contains(eco_SortAscending) && count > 0 ? count - 1 : count;
  // After a removal the count can be an element's ID already: two elements of one ID would be
  // mistaken for each other (an undo restoring the wrong one). The next ID above it that no
  // element holds then serves.
  std::uint32_t free = number;
  while (vector->GetByID(free)) ++free;
  return free;
}

bool TQRBEditControllerBase::RemoveElement(const std::wstring& typeName,
                                           TQRBEditCtrlDragObject* parameters) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::RemoveElement");
  if (!context_ || !IsActionEnabled(7, parameters)) return false;
  // The lock has to come before GetCurrentSelectionList: LockGUI moves the selection to the parked
  // list, so a reference taken earlier would name the emptied one.
  TECGUILockScope lock(*this);
  if (parameters && parameters->SrcObjects().Count() > 0)
    return RemoveObjects(parameters->SrcObjects(), typeName);
  return RemoveObjects(GetCurrentSelectionList(), typeName);
}

bool TQRBEditControllerBase::RemoveObjects(Bo_ns::TObjectsList& objects,
                                           const std::wstring&) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::RemoveObjects");
  if (!context_ || !IsActionEnabled(7, nullptr)) return false;
  TECGUILockScope lock(*this);
  Bo_ns::TObjectsList removing(this, L"RmvObjs");
  // The loops below work on this copy because Deselect erases entries from the live selection. A
  // caller's list is emptied at once, while the selection itself is reduced element by element.
  removing.Assign(objects);
  if (&objects != &GetCurrentSelectionList()) objects.Clear();
  const bool owned = options_.Contains(eco_OwnedObjects);
  struct Entry {
    TListObjectInfo info;
    Bo_ns::IQRBEditObject* element;
  };
  std::vector<Entry> entries;
  for (auto it = removing.BeginConst(); it != removing.EndConst(); ++it) {
    Bo_ns::IQRBEditObject* object = it->TryGetEditObject();
    if (!object) continue;
    // In owned mode a selected entry can be a clone made by Select, so the controller's own
    // element has to be looked up first.
    Bo_ns::IQRBEditObject* element = owned ? FindElement(object, nullptr, nullptr) : object;
    TListObjectInfo* info = element ? GetEditObjectInfo(element) : nullptr;
    if (!info) {
      // A copy of an element (another controller's entry) finds this controller's own.
      element = FindElement(object, nullptr, nullptr);
      info = element ? GetEditObjectInfo(element) : nullptr;
    }
    if (info && info != &data_->rootLOInfo) entries.push_back({*info, element});
  }
  // Without a remove handler, a multi-select handler is given an empty list instead of the objects
  // about to go. UpdateObjectGUI passes it on only if a change is pending.
  if (OnRemoveObjects) OnRemoveObjects(removing);
  else if (FOnMultiSelect) {
    const Bo_ns::TObjectsList none(this, L"RmvObjs");
    UpdateObjectGUI(&none, nullptr);
  }
  // The entries' list objects are copies: the lists go before the elements do.
  std::vector<Bo_ns::TListObject> listObjects;
  listObjects.reserve(entries.size());
  for (Entry& entry : entries) listObjects.push_back(*entry.info.listObject);
  // Pointers into listObjects are taken once it is completely filled, since a later push_back
  // could move its entries. From here each info refers to its copy and survives ClearObjectLists.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    Deselect(entries[i].element, true);
    entries[i].info.listObject = &listObjects[i];
  }
  ClearObjectLists();
  // The clipboard holds copied elements by reference: it lets go of those about to go.
  if (editClipboard_ && !owned)
    for (Entry& entry : entries) editClipboard_->ForgetObject(entry.element);
  TECIndexSet removed;
  // The indices are those from before the removal, because each info was copied earlier. An
  // element that could not be deleted is not reported.
  for (Entry& entry : entries)
    if (DeleteElementFromContext(entry.info)) removed.insert(static_cast<std::uint32_t>(entry.info.index));
  if (owned) removing.FreeEditObjects();
  else removing.Clear();
  SortByOptions();
  ClearSelection(true);
  UpdateObjectsList();
  // Even when nothing was deleted, the lists have been rebuilt and the selection cleared by now;
  // only auto-select and the notification are skipped.
  if (removed.empty()) return false;
  if (options_.Contains(eco_AutoSelect) && GetSelectedCount() == 0) {
    std::uint32_t actionID = 7;
    GetAutoSelect()->PerformSelect(this, &removed, actionID);
  }
  NotifyElementsChanged(7, removed);
  return true;
}

// The base deletes nothing, so RemoveObjects returns false unless a derived controller does the
// deletion.
bool TQRBEditControllerBase::DeleteElementFromContext(TListObjectInfo&) { return false; }

// ---- clipboard

bool TQRBEditControllerBase::CopyToClipboard() {
  // The old clipboard content is dropped before the selection is read, so copying with nothing
  // selected leaves an empty clipboard and still returns true.
  if (!editClipboard_ || !GetRootList()) return false;
  editClipboard_->Clear();
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
    editClipboard_->AddObject(this, 3, it->TryGetEditObject());
  return true;
}

// Cutting removes nothing from the context yet. The objects are added with 5, the mode Paste tests
// for, and the sources stay in place until Paste calls RemoveCutObjects.
bool TQRBEditControllerBase::CutToClipboard() {
  if (!editClipboard_ || !GetRootList()) return false;
  editClipboard_->Clear();
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
    editClipboard_->AddObject(this, 5, it->TryGetEditObject());
  return true;
}

bool TQRBEditControllerBase::CanPaste() {
  return editClipboard_ && editClipboard_->GetCount() != 0;
}

bool TQRBEditControllerBase::CanPasteAt(Bo_ns::IBlockObject*) { return CanPaste(); }

std::uint8_t TQRBEditControllerBase::GetClipboardState() {
  if (!editClipboard_) return 0;
  // CanPasteAt is asked again only when the clipboard's change tick differs from the last one
  // seen; otherwise the state stored for the context is returned.
  if (editClipboard_->GetChangeTick() != clipboardTickSeen_) {
    clipboardTickSeen_ = editClipboard_->GetChangeTick();
    editClipboard_->SetPasteState(context_, CanPasteAt(context_) ? 1 : 0);
  }
  return editClipboard_->GetPasteState(context_);
}

bool TQRBEditControllerBase::GetClipboardObjects(Bo_ns::TObjectsList& list) {
  if (!editClipboard_) return false;
  editClipboard_->GetObjects(list);
  return true;
}

bool TQRBEditControllerBase::Paste(TQRBEditCtrlDragObject* parameters) {
  TECGUILockScope lock(*this);
  Bo_ns::TObjectsList sources(this, L"PastSrcObjs");
  Bo_ns::TObjectsList skipped(this, L"PasSkipObjs");
  Bo_ns::TObjectsList pasted(this, L"PastDstObjs");
  bool result = false;
  if (editClipboard_) {
    if (parameters) parameters->ClearSrcObjects();
    editClipboard_->GetObjects(sources);
    const std::wstring typeName = GetElementTypeName();
    // The container is saved before the first element is added, so that its stored state lacks the
    // pasted ones. BeginEdit and the EndEdit below must stay paired, even if there is no container
    // to save.
    if (undoManager_) {
      undoManager_->BeginEdit();
      // The new elements are undone with the container they were added to.
      if (Bo_ns::IBlockObject* container = GetUndoObject(1))
        undoManager_->SaveObject(container, (L"Paste \"" + typeName + L"\"").c_str(), std::wstring(),
                                 std::wstring());
    }
    for (auto it = sources.BeginConst(); it != sources.EndConst(); ++it) {
      Bo_ns::IQRBEditObject* source = it->TryGetEditObject();
      // Where action 6 is supported, selected elements are overwritten before new ones are added.
      // With A and B selected and three sources, the first goes to A, the second to B, and the
      // third needs AddElement. A new element becomes the target only if it ends up selected.
      Bo_ns::IQRBEditObject* target = IsActionSupported(6) ? GetFirstSelected() : nullptr;
      if (!target) {
        if (AddElement(typeName, parameters, source)) target = GetFirstSelected();
        // Without a target nothing took the content: a cut must keep its source.
        if (!target && source) skipped.Add(Bo_ns::TListObject(source));
      } else
        skipped.Add(Bo_ns::TListObject(target));
      if (!target) continue;
      SortByOptions();
      // Taking the target out of the selection lets the next round find the next selected element,
      // or none. Without this, each source would overwrite the same target.
      Deselect(target, true);
      if (!source) continue;
      target->AssignFrom(source);
      pasted.Add(Bo_ns::TListObject(target));
      DoReplaceReferences(source, target);
    }
    const bool cut = editClipboard_->GetMode() == 5;
    if (cut) {
      // The local list lets go of the sources before the clipboard removes the cut ones. The
      // skipped list names those to keep, including overwritten targets, which may themselves have
      // been cut.
      sources.Clear();
      editClipboard_->RemoveCutObjects(skipped);
    }
    if (undoManager_)
      undoManager_->EndEdit((cut ? L"Cut/Paste " : L"Copy/Paste ") + typeName);
    result = true;
  }
  UpdateObjectsList();
  if (options_.Contains(eco_SelectPasted)) {
    // This still runs under the lock, so it changes the parked selection, which UnlockGUI then
    // matches against the listed elements.
    ClearSelection(true);
    Select(pasted, true);
  }
  return result;
}

}  // namespace Qrbobjedit
