// The rest of the selection (lists and index sets, select all and next, the queries of the
// editors), the texts of a property over the selection, the default answers of the per-element
// questions of the visualizers, and the parameter objects with the property writes of the
// editors.
#include <algorithm>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectTag.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Project/QRBTaggableObject.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbobjedit {

namespace {

// The object is asked first, and the element only when the object is null or offers no property
// interface. A dynamic_cast of null yields null, so both arguments may be null, and the result is
// null when neither serves.
Bo_ns::IQRBPropertyManager* PropertyManagerOf(Bo_ns::IBlockObject* object,
                                              Bo_ns::IQRBEditObject* element) {
  if (auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(object)) return manager;
  return dynamic_cast<Bo_ns::IQRBPropertyManager*>(element);
}

}  // namespace

// ---- selection

bool TQRBEditControllerBase::Deselect(Bo_ns::TObjectsList& list, bool notify) {
  // The pointers are copied out before anything is deselected: the loop above the deselecting
  // empties entries of the list, and the list may itself change if it is the selection.
  std::vector<Bo_ns::IQRBEditObject*> objects;
  for (auto it = list.Begin(); it != list.End(); ++it) {
    objects.push_back(it->TryGetEditObject());
    // The caller's entry forgets its object; the object itself stays.
    if (!it->IsOwned()) it->ReleaseObject();
  }
  bool changed = false;
  // Each element is deselected silently, so that listeners hear of the whole list once, and only
  // if something changed.
  for (Bo_ns::IQRBEditObject* object : objects)
    if (object && Deselect(object, false)) changed = true;
  if (changed) SelectionChanged(notify);
  return changed;
}

// An element in both lists ends up selected. With select {A, B} and deselect {B, C}, B is struck
// from deselect, A and B are selected and only C is deselected. The caller's deselect list is used
// up on the way: it loses the shared entries, and those left that do not own their object forget
// it.
bool TQRBEditControllerBase::ChangeSelection(const Bo_ns::TObjectsList& select,
                                             Bo_ns::TObjectsList& deselect, bool notify) {
  for (auto it = select.BeginConst(); it != select.EndConst(); ++it)
    if (Bo_ns::IQRBEditObject* object = it->TryGetEditObject()) deselect.EraseEditObject(object, true);
  bool changed = Select(select, false);
  // Runs whatever the selecting returned; joining the two calls with || would skip it as soon as
  // something was selected.
  if (Deselect(deselect, false)) changed = true;
  if (changed) {
    // Sorted before the notification, so that listeners meet the selection in its final order.
    SortObjectList(GetCurrentSelectionList());
    SelectionChanged(notify);
  }
  return changed;
}

bool TQRBEditControllerBase::ChangeSelection(const TECIndexSet& select, const TECIndexSet& deselect,
                                             bool notify) {
  // Here too selecting wins, but the caller's sets stay as they are. With select {2, 3} and
  // deselect {3, 5}, reduced becomes {5}. set_difference needs both inputs ascending, which
  // TECIndexSet guarantees.
  TECIndexSet reduced;
  std::set_difference(deselect.begin(), deselect.end(), select.begin(), select.end(),
                      std::inserter(reduced, reduced.end()));
  // The last argument tells the two calls apart: false selects the indices, true deselects them.
  bool changed = SelectIndices(select, false, false);
  if (SelectIndices(reduced, false, true)) changed = true;
  if (changed) SelectionChanged(notify);
  return changed;
}

void TQRBEditControllerBase::SelectAll() {
  // Cleared silently first, so that no element is entered twice and the one notification at the
  // end covers the whole change. That notification goes out even when nothing was listed.
  ClearSelection(false);
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  const bool clone = options_.Contains(eco_OwnedObjects) && IsGUILocked();
  for (TListObjectInfo& info : data_->infoQueue) {
    if (!info.listObject || !info.editObject) continue;
    // A drop row stands for no element: it is never part of the selection.
    if (info.flatIndex >= 0 && IsDropTargetIndex(static_cast<std::uint32_t>(info.flatIndex))) continue;
    // Entries with a negative flat index get here as well: the test above only keeps them from the
    // cast to unsigned, where they would turn into huge row numbers. They are added straight to
    // the list, not through Select(), hence the sort after the loop.
    selection.Add(Bo_ns::TListObject(info.editObject, info.listObject, clone));
  }
  SortObjectList(selection);
  SelectionChanged(true);
}

// Moves the selection to the next selectable row after the element. An element that is null, not
// listed or without a flat row gives false and leaves the selection alone.
bool TQRBEditControllerBase::SelectNext(Bo_ns::IQRBEditObject* element) {
  TListObjectInfo* info = element ? GetEditObjectInfo(element) : nullptr;
  if (!info || info->flatIndex < 0) return false;
  const auto count = static_cast<std::int32_t>(GetElementCount(nullptr, true, false));
  // For row 4 of 10 the search starts at 5 with 10 as its upper bound. For the last row the start
  // equals count, so the result is checked against both ends before it is used as a row.
  std::int32_t lower = info->flatIndex + 1, upper = count, step = 1;
  const std::int32_t found = GetAutoSelect()->FindSelectable(this, lower, lower, upper, step);
  if (found < 0 || found >= count) return false;
  // Cleared only once a target is known, so that a failed search keeps the old selection.
  const bool cleared = ClearSelection(false);
  const bool selected = Select(TQRBEditControllerBase::GetElementAt(nullptr, static_cast<std::uint32_t>(found)), true);
  // True also when only the clearing changed something.
  return cleared || selected;
}

bool TQRBEditControllerBase::SelectByIndex(std::uint32_t index) {
  if (index >= flatCount_) return false;
  // The qualified call binds to the base's own row lookup, whatever a derived controller provides;
  // flatCount_ is the bound checked for it.
  return Select(TQRBEditControllerBase::GetElementAt(nullptr, index), true);
}

// The pointer leads into the selection list itself, so it must not be kept across a change of the
// selection. Null when nothing is selected.
Bo_ns::TListObject* TQRBEditControllerBase::GetSelectedLO() {
  Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
  return selection.Count() ? &selection.GetItem(0) : nullptr;
}

// No selection and a selection of several elements both give -1.
std::int32_t TQRBEditControllerBase::GetSelectedIndex() {
  if (GetSelectedCount() != 1) return -1;
  return GetElementIndex(GetFirstSelected());
}

// ---- property texts over the selection

std::wstring TQRBEditControllerBase::GetSelectionPropertyText(const std::wstring& name,
                                                              bool checkUnique) {
  // The set is ascending, so the text comes from the lowest selected row, not from the element
  // selected first. Without a selection the prompt is returned in place of a value.
  TECIndexSet indices;
  if (GetSelectedCount() == 0 || GetSelectionIndices(indices) == 0)
    return L"Please select an element.";
  auto it = indices.begin();
  std::wstring text = GetElementPropertyText(*it, name);
  if (!checkUnique) return text;
  // The texts "5", "5", "7" give "5(Not unique!)". The loop must stop at the first difference,
  // since text then carries the suffix and would no longer match any plain value.
  for (++it; it != indices.end(); ++it)
    if (GetElementPropertyText(*it, name) != text) {
      text += L"(Not unique!)";
      break;
    }
  return text;
}

// Failures come back as readable text, not as an empty string. An index past the end has no
// element and gives "<NO Element> has no property support!". As these messages contain the
// element's name, two differently named elements without support count as not unique above.
std::wstring TQRBEditControllerBase::GetElementPropertyText(std::uint32_t index,
                                                            const std::wstring& name) {
  Bo_ns::IQRBEditObject* element = index < flatCount_ ? TQRBEditControllerBase::GetElementAt(nullptr, index) : nullptr;
  const std::wstring elementName = element ? element->GetName() : std::wstring(L"<NO Element>");
  Bo_ns::IQRBPropertyManager* manager =
      element ? PropertyManagerOf(GetElementObject(element, 0), element) : nullptr;
  if (!manager)
    return Platform::FormatW(L"%s has no property support!", elementName.c_str());
  if (!manager->HasProperty(name.c_str(), true))
    return Platform::FormatW(L"%s does not provide property(%s)!", elementName.c_str(),
                             name.c_str());
  return manager->GetPropertyText(name.c_str(), nullptr, std::wstring());
}

// Only the element itself is asked here, not the object behind it as in GetElementPropertyText. An
// empty selection gives null through the cast.
Bo_ns::IQRBClass* TQRBEditControllerBase::GetSelectedProperty(const std::wstring& name) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(first);
  return manager ? manager->GetPropertyObject(name) : nullptr;
}

// Unlike GetElementPropertyText, a missing element or manager gives an empty string, not a
// message.
std::wstring TQRBEditControllerBase::GetSelectedPropertyText(const std::wstring& name) {
  Bo_ns::IQRBEditObject* first = GetFirstSelected();
  auto* manager = dynamic_cast<Bo_ns::IQRBPropertyManager*>(first);
  return manager ? manager->GetPropertyText(name.c_str(), nullptr, std::wstring()) : std::wstring();
}

bool TQRBEditControllerBase::SetPickedProperty(std::uint32_t propertyID,
                                               const std::wstring& caption) {
  // An unchanged pair ends here, without callback or GUI update. As the new values are stored
  // before OnPickedProperty runs, a callback that sets the same pair again also stops here.
  if (propertyID == pickedProperty_ && caption == pickedCaption_) return true;
  pickedProperty_ = propertyID;
  pickedCaption_ = caption;
  if (OnPickedProperty) OnPickedProperty(caption);
  UpdateGUI(true);
  return true;
}

bool TQRBEditControllerBase::ElementEntered(Bo_ns::IQRBEditObject* element) {
  DoElementEntered(element);
  return true;
}

// ---- what the visualizers ask per element

std::wstring TQRBEditControllerBase::GetElementText(Bo_ns::IQRBEditObject*, std::int32_t) {
  return L"(not implemented)";
}

Bo_ns::IObjectTag* TQRBEditControllerBase::GetTaggedValue(Bo_ns::IQRBEditObject* element,
                                                          std::int32_t column, std::int32_t) {
  // A tag belongs to the element as a whole, so only column 0 and the column-less -1 are answered.
  if (!element || (column != 0 && column != -1)) return nullptr;
  auto* taggable = dynamic_cast<Mpd_ns::IQRBTaggableObject*>(element);
  // Asked before AssignObjectTag, so that an element without a tag gives null and that call is not
  // reached.
  if (!taggable || !taggable->HasObjectTag()) return nullptr;
  return taggable->AssignObjectTag(false);
}

std::int32_t TQRBEditControllerBase::GetElementState(Bo_ns::IQRBEditObject*, std::int32_t,
                                                     std::int32_t index, std::int32_t& state) {
  // Only a drop row writes the state; for other rows the caller's value stays. A negative index is
  // sorted out before the cast to unsigned.
  if (index >= 0 && IsDropTargetIndex(static_cast<std::uint32_t>(index))) state = 3;
  return 0;
}

// A drop row is shown while its action is enabled, other rows by the visibility of their element.
bool TQRBEditControllerBase::IsElementShown(Bo_ns::IQRBEditObject* element,
                                            std::uint32_t flatIndex) {
  if (IsDropTargetIndex(flatIndex)) {
    // The drop row's placeholder carries the action it stands for.
    auto* placeholder = dynamic_cast<Bo_ns::TQRBEditObjectDummy*>(element);
    // The placeholder's object pointer is a number in disguise: it holds the action ID and must
    // never be dereferenced. An element that is no placeholder gives ID 0.
    const auto actionID =
        placeholder ? static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(placeholder->GetObject()))
                    : 0u;
    return IsActionEnabled(actionID);
  }
  return IsElementVisible(element);
}

bool TQRBEditControllerBase::AsksNodeHeight(std::uint32_t flatIndex) {
  return !IsDropTargetIndex(flatIndex);
}

// Without eco_SelectedChildOnly nothing is held back; with it, only elements that have a selected
// child may expand.
bool TQRBEditControllerBase::CanExpandElement(Bo_ns::IQRBEditObject* element) {
  return !options_.Contains(eco_SelectedChildOnly) || HasSelectedChild(element);
}

void TQRBEditControllerBase::DrawElement(Bo_ns::IQRBEditObject* element, std::uint32_t flatIndex,
                                         IElementCanvas* canvas, std::int32_t column,
                                         const std::wstring& text, const TECRect& rect,
                                         bool& defaultDraw) {
  // Real columns go to DoDrawElement. Column -1 stands for the row as a whole, where only drop
  // rows are painted here and defaultDraw is left as the caller set it.
  if (column != -1) {
    DoDrawElement(element, canvas, column, text, rect, defaultDraw);
    return;
  }
  if (!canvas || !IsDropTargetIndex(flatIndex)) return;
  // The canvas is shared with the drawing that follows, so its three colours are saved here and
  // put back at the end.
  const std::uint32_t pen = canvas->GetPenColor(), brush = canvas->GetBrushColor(),
                      font = canvas->GetFontColor();
  canvas->SetBrushColor(kColorDropRow);
  canvas->SetFontColor(kColorGrayText);
  canvas->Rectangle(0, rect.top + 1, rect.Width(), rect.bottom - 1);
  const std::wstring caption = element ? element->GetName() : std::wstring();
  canvas->TextOut(rect.left + 25, (rect.bottom - canvas->TextHeight(L"A")) / 2, caption);
  canvas->SetPenColor(pen);
  canvas->SetBrushColor(brush);
  canvas->SetFontColor(font);
}

// ---- parameter objects

bool TQRBEditControllerBase::CreateDragObject(void* control, TQRBEditCtrlDragObject*& dragObject) {
  // An object passed in is kept as it is. A new one is owned by paramPool_, while freeParams_
  // holds only a plain pointer, which stays valid when the pool grows because the unique_ptr moves
  // and not the object.
  if (!dragObject) {
    paramPool_.push_back(std::make_unique<TQRBEditCtrlDragObject>(control, this));
    dragObject = paramPool_.back().get();
    freeParams_.push_back(dragObject);
  }
  return dragObject != nullptr;
}

void TQRBEditControllerBase::ActionParamsTaken(TQRBEditCtrlDragObject* params) {
  // An object from elsewhere has no entry in the free list and is only noted as used.
  auto free = std::find(freeParams_.begin(), freeParams_.end(), params);
  if (free != freeParams_.end()) freeParams_.erase(free);
  usedParams_.insert(params);
}

void TQRBEditControllerBase::ActionParamsFreed(TQRBEditCtrlDragObject* params) {
  usedParams_.erase(params);
  // Only the controller's own objects return to its pool.
  const bool own = std::any_of(paramPool_.begin(), paramPool_.end(),
                               [params](const auto& pooled) { return pooled.get() == params; });
  // The search keeps an object freed twice from standing in the list twice, where it could be
  // handed out to two actions at once.
  if (own && std::find(freeParams_.begin(), freeParams_.end(), params) == freeParams_.end())
    freeParams_.push_back(params);
}

TQRBEditCtrlDragObject* TQRBEditControllerBase::CreateActionParams(std::uint32_t actionID,
                                                                   void* sender,
                                                                   bool copySelection,
                                                                   bool release) {
  // The object is only looked at here, not removed: it stays in the free list until
  // ActionParamsTaken takes it out.
  TQRBEditCtrlDragObject* params = freeParams_.empty() ? nullptr : freeParams_.front();
  if (!params && !CreateDragObject(nullptr, params)) return nullptr;
  if (!params) return nullptr;
  params->SetController(this);
  // An object already filled from the selection keeps its sources and flags, and copySelection is
  // not looked at again. Any other object is reset first, so that nothing of an earlier action
  // remains.
  if (!params->HasFlags(edo_SrcFromSelection)) {
    params->Reset();
    const bool owned = options_.Contains(eco_OwnedObjects);
    params->SetFlags(edo_OwnedSrcObjects | edo_OwnedHitObjects, owned);
    params->SetController(this);
    if (copySelection) {
      Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
      for (auto it = selection.BeginConst(); it != selection.EndConst(); ++it)
        if (Bo_ns::IQRBEditObject* object = it->TryGetEditObject())
          params->AddSrcObject(object, owned, &*it);
      // Set even when the selection was empty, so a later call does not fill the object again
      // until the flag is gone.
      params->SetFlags(edo_SrcFromSelection, true);
    }
  }
  params->ActionInfo.Originator = this;
  params->Sender = sender;
  // An ID already on the object wins; actionID only fills in a 0.
  if (params->ActionID == 0) params->ActionID = actionID;
  params->ActionInfo.Release = release;
  return params;
}

template <typename T>
bool TQRBEditControllerBase::SetProperty(T value, const wchar_t* propertyName, void* sender,
                                         const wchar_t* text) {
  // Editors may report changes while the GUI update fills them; such writes are turned down here.
  if (IsUpdatingGUI()) return false;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::SetProperty<T>");
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::SetProperty<T>", this, 0, true);
  // 58 is the action that the checkpoint below calls ecaSetProperty. The selected elements become
  // its sources, and release is false because the scope below resets the object.
  TQRBEditCtrlDragObject* params = CreateActionParams(58, sender, true, false);
  if (!params) return false;
  // The object goes back to the pool also when the action throws.
  struct ResetScope {
    TQRBEditCtrlDragObject* params;
    ~ResetScope() { params->Reset(); }
  } resetScope{params};
  params->SetParam(L"PropertyName", static_cast<const wchar_t*>(propertyName ? propertyName : L""));
  params->SetParam(L"PropertyValue", value);
  params->SetParam(L"PropertyValueStr", std::wstring(text ? text : L""));
  const bool executed = ExecuteAction(58, params);
  profile.AddCheckpoint(L"res = ExecuteAction(ecaSetProperty, Params)", false);
  // Running the action is not enough: it must also have set ResProperty to 1, otherwise the result
  // is false and the lists are not rebuilt. The value is read here because the reset follows on
  // return.
  const bool result = executed && params->GetParamInt(L"ResProperty") == 1;
  if (result) {
    UpdateObjectsList();
    profile.AddCheckpoint(L"UpdateObjectsList()", false);
  }
  return result;
}

// The template's body is known only in this source file, so each value type must be instantiated
// here. A type missing from QRB_EC_SET_PROPERTY_TYPES compiles in a caller elsewhere but fails to
// link.
#define QRB_EC_SET_PROPERTY(T) \
  template bool TQRBEditControllerBase::SetProperty(T, const wchar_t*, void*, const wchar_t*);
QRB_EC_SET_PROPERTY_TYPES(QRB_EC_SET_PROPERTY)
#undef QRB_EC_SET_PROPERTY

}  // namespace Qrbobjedit
