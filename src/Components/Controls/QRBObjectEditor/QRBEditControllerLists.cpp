// The controller's context and its object lists: choosing, setting and remembering the
// context, building the lists (a flat list or a tree, each element with its record), finding
// elements by index, object and level, and the pseudo-elements the lists may carry.
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/Crc32.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"

namespace Qrbobjedit {

// ---- context

Bo_ns::TUID& TQRBEditControllerBase::GetContextUID() { return data_->contextUID; }

Bo_ns::IBOBaseVector* TQRBEditControllerBase::GetContextVector() {
  auto* container = context_ ? context_->GetBaseContainer() : nullptr;
  return container ? dynamic_cast<Bo_ns::IBOBaseVector*>(container) : nullptr;
}

bool TQRBEditControllerBase::GetDefaultContext(Bo_ns::IBlockObject*& out,
                                               TQRBEditControllerBase* remote) {
  return remote ? GetContextFromMaster(remote, out) : false;
}

Bo_ns::IBlockObject* TQRBEditControllerBase::GetContextFor(TQRBEditControllerBase* remote) {
  Bo_ns::IBlockObject* out = nullptr;
  bool handled = OnGetContext ? OnGetContext(this, remote, out) : false;
  if (!handled) {
    if (remote && TakesReasons(remote, surContextFMS, true))
      handled = GetContextFromMaster(remote, out);
    else if (master_) {
      out = master_->GetContext();
      handled = true;
    } else
      handled = GetDefaultContext(out, remote);
    if (!out && !handled && (!remote || remote->GetContext())) {
      out = Bo_ns::IBlockObject::GetObjectByUID(&data_->contextUID);
      handled = true;
    }
  }
  if (handled && OnContextResolved) OnContextResolved(this, remote, out);
  return out;
}

void TQRBEditControllerBase::UpdateContext(TQRBEditControllerBase* remote) {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::UpdateContext");
  SetContext(GetContextFor(remote), true, remote);
}

void TQRBEditControllerBase::InitViewOptions() {
  InitOptions();
  if (!visualizer_) return;
  std::uint32_t view = visualizer_->GetViewOptions();
  if (options_.Contains(eco_TreeList)) view |= kViewTree;
  if (options_.Contains(eco_VisualizerExtras)) view |= kViewExtras;
  if (options_.Contains(eco_DropTarget)) view |= kViewDropTarget;
  visualizer_->SetViewOptions(view);
}

void TQRBEditControllerBase::SetContext(Bo_ns::IBlockObject* context, bool force,
                                        TQRBEditControllerBase* remote) {
  if (editMode_ == cmOff) context = nullptr;
  const bool changed = context != context_;
  if (!force && !changed && !remote) return;
  Qrbinfo_ns::TFunctionProf profile(L"TQRBEditControllerBase::SetContext", this, 0, true);
  TECStateScope setting(states_, ecs_SettingContext);
  TECGUILockScope lock(*this);
  if (editMode_ == cmEdit) GetAutoSelect()->SaveSelectionInfos(this);
  if (remote && context_ &&
      (changed || ((remote->GetEditMode() == cmOff || remote->GetEditMode() == cmHibernate) &&
                   !context))) {
    context_->GetUIDAsTUID(&data_->contextUID);
    GetAutoSelect()->SaveSelectionInfos(this);
  }
  context_ = context;
  data_->contextListObject.SetBlockObject(context, false);
  WatchContext();
  InitViewOptions();
  const bool res = InitContext(remote);
  UpdateCaption();
  if (!res && !force) return;
  states_ |= ecs_GUIUpdatePending;
  if (editMode_ == cmEdit || editMode_ == cmRestore) {
    data_->contextUID.Clear();
    if (context_) context_->GetUIDAsTUID(&data_->contextUID);
  }
  ClearSelection(false);
  ClearObjectLists();
  if (!options_.Contains(eco_KeepContextInfo)) UpdateContextInfo();
  UpdateObjectsList();
  if (res) {
    DoAfterContextChanged(remote);
    if (OnContextChanged) OnContextChanged(this);
  }
  if (!remote || remote != master_) {
    if (options_.Contains(eco_AutoSelect)) {
      std::uint32_t action = 0;
      GetAutoSelect()->PerformSelect(this, nullptr, action);
    }
  } else if (context_)
    Select(remote->GetCurrentSelectionList(), false);
  if (res) states_ |= ecs_SelectionChanged;
}

// ---- lists

void TQRBEditControllerBase::UpdateObjectsList() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::UpdateObjectsList");
  TECStateScope updating(states_, ecs_UpdatingObjectsList);
  TECGUILockScope lock(*this);
  ClearObjectLists();
  const bool offDuringChange = editMode_ == cmOff && (states_ & ecs_ChangingMode);
  if (!offDuringChange && !(states_ & ecs_Hibernating)) FillObjectList(&data_->rootLOInfo, 7);
  UpdateSlaves(surContext);
  if (options_.Contains(eco_AnnounceChanges))
    SendToAppWindow(QRB_WM_EC_DATA_CHANGED, reinterpret_cast<Platform::WParam>(this), 0);
}

void TQRBEditControllerBase::SendToAppWindow(std::uint32_t message, Platform::WParam wParam,
                                             Platform::LParam lParam) {
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  if (!app) return;
  Qrbapp::SendWindowMessage(app->GetHandle(), message, wParam, lParam);
}

std::int32_t TQRBEditControllerBase::FillObjectList(TListObjectInfo* record, std::uint32_t flags) {
  if (!record) return 0;
  struct LevelScope {
    std::int16_t& level;
    explicit LevelScope(std::int16_t& l) : level(l) { ++level; }
    ~LevelScope() { --level; }
  } levelScope(currentListLevel_);
  const std::int16_t level = currentListLevel_;
  if (!record->childList) {
    EC_ns::TLOChilds childs;
    childs.parent = record->listObject;
    childs.list = std::make_unique<Bo_ns::TObjectsList>(
        this, Platform::FormatW(L"OL-L%02i", static_cast<int>(level)));
    record->childList = childs.list.get();
    data_->parentMap[record->listObject] = record->childList;
    data_->objectLists.push_back(std::move(childs));
  }
  Bo_ns::TObjectsList* list = record->childList;
  const std::uint32_t before = list->Count();
  if ((flags & 0x1) && context_) {
    FillChildList(list, record->listObject, static_cast<std::uint16_t>(level));
    if (list->Count() == before) flags &= ~0x1u;
  }
  TECIndexSet drops, extras;
  if (flags & 0x4) CollectDropMarks(list, drops);
  if (flags & 0x2) AddExtraMarks(list, extras);
  std::int32_t count = static_cast<std::int32_t>(list->Count());
  if (static_cast<std::uint32_t>(count) > before) {
    const bool tree = options_.Contains(eco_TreeList);
    for (std::uint32_t i = 0; i < list->Count(); ++i) {
      const bool isDrop = drops.count(i) != 0, isExtra = extras.count(i) != 0;
      if (!(flags & 0x1) && !isDrop && !isExtra) continue;
      // Entries before the fill were recorded already.
      if (i < before && !isDrop && !isExtra) continue;
      Bo_ns::TListObject& entry = list->GetItem(i);
      TListObjectInfo& info = data_->infoQueue.emplace_back();
      info.list = list;
      info.listObject = &entry;
      info.parent = record;
      info.editObject = entry.TryGetEditObject();
      info.index = static_cast<std::int32_t>(i);
      info.flatIndex = static_cast<std::int32_t>(flatCount_++);
      info.level = level;
      // The deepest level that holds elements; a fill below the leaves that stays empty
      // adds no level.
      if (level > maxListLevel_) maxListLevel_ = level;
      data_->listObjectMap[&entry] = &info;
      if (info.editObject) data_->elementMap.emplace(info.editObject, &info);
      if (isDrop) {
        data_->dropMarks.insert(static_cast<std::uint32_t>(info.flatIndex));
        entry.SetValue(info.flatIndex);
      }
      if (isExtra) {
        data_->extraMarks.insert(static_cast<std::uint32_t>(info.flatIndex));
        entry.SetValue(info.flatIndex);
      }
      if ((flags & 0x1) && tree && !isDrop && !isExtra) count += FillObjectList(&info, 0x1);
    }
  }
  if (count == 0 && record->childList) {
    data_->parentMap.erase(record->listObject);
    if (!data_->objectLists.empty() && data_->objectLists.back().list.get() == record->childList)
      data_->objectLists.pop_back();
    record->childList = nullptr;
  }
  return count;
}

void TQRBEditControllerBase::ClearList(Bo_ns::TObjectsList* list) {
  if (list) list->Clear();
}

void TQRBEditControllerBase::ClearObjectLists() {
  for (auto& childs : data_->objectLists) {
    ClearList(childs.list.get());
    data_->parentMap.erase(childs.parent);
  }
  data_->objectLists.clear();
  data_->parentMap.clear();
  data_->elementMap.clear();
  data_->listObjectMap.clear();
  data_->infoQueue.clear();
  data_->dropMarks.clear();
  data_->extraMarks.clear();
  flatCount_ = 0;
  maxListLevel_ = 0;
  InitRootLOInfo();
}

void TQRBEditControllerBase::CopyObjectList(const Bo_ns::TObjectsList& source,
                                            Bo_ns::TObjectsList& target) {
  if (source.Count() == 0) return;
  const bool clone = options_.Contains(eco_OwnedObjects);
  target.Clear();
  for (auto it = source.BeginConst(); it != source.EndConst(); ++it) {
    target.Add(*it);
    if (clone)
      if (Bo_ns::IQRBEditObject* object = it->TryGetEditObject())
        target.Last().SetEditObject(object, true);
  }
}

void TQRBEditControllerBase::ClearObjectList(Bo_ns::TObjectsList& list) { list.Clear(); }

void TQRBEditControllerBase::ResolveListObjects(const Bo_ns::TObjectsList& list,
                                                Bo_ns::TObjectsList& target) {
  for (auto it = list.BeginConst(); it != list.EndConst(); ++it) {
    auto* object = dynamic_cast<Bo_ns::IQRBEditObject*>(GetBO(&*it));
    target.Add(Bo_ns::TListObject(object));
  }
}

void TQRBEditControllerBase::SortByOptions() {
  Bo_ns::IBOBaseVector* vector = GetContextVector();
  if (!vector || vector->Size() == 0) return;
  if (options_.Contains(eco_SortAscending)) vector->Sort(1);
  else if (options_.Contains(eco_SortDescending)) vector->Sort(2);
}

// ---- marks

void TQRBEditControllerBase::CollectDropMarks(Bo_ns::TObjectsList* list, TECIndexSet& marks) {
  if (options_.Contains(eco_DropTarget)) AddDropTarget(list, marks);
}

bool TQRBEditControllerBase::AddDropTarget(Bo_ns::TObjectsList* list, TECIndexSet& marks) {
  if (!list || !IsActionSupported(1)) return false;
  const std::wstring caption = Platform::FormatW(
      L"Drop here to %s new %s ...", GetActionName(1).c_str(), GetElementTypeName().c_str());
  Bo_ns::TQRBEditObjectDummy dummy(caption, 0, reinterpret_cast<void*>(std::uintptr_t{1}));
  Bo_ns::TListObject entry(0, L"", 1);
  entry.SetEditObject(&dummy, true);
  marks.insert(list->Count());
  list->Add(std::move(entry));
  return true;
}

void TQRBEditControllerBase::AddMarkedDummy(Bo_ns::TObjectsList* list, TECIndexSet& marks,
                                            const std::wstring& caption) {
  if (!list) return;
  Bo_ns::TQRBEditObjectDummy dummy(caption, 0, nullptr);
  Bo_ns::TListObject entry(0, L"", 0);
  entry.SetEditObject(&dummy, true);
  marks.insert(list->Count());
  list->Add(std::move(entry));
}

bool TQRBEditControllerBase::IsElementMarked(Bo_ns::IQRBEditObject* element) {
  const std::int32_t index = GetElementIndex(element);
  return index >= 0 && IsDropTargetIndex(static_cast<std::uint32_t>(index));
}

bool TQRBEditControllerBase::IsDropTargetIndex(std::uint32_t flatIndex) {
  return options_.Contains(eco_DropTarget) && data_->dropMarks.count(flatIndex) != 0;
}

bool TQRBEditControllerBase::IsExtraMarked(Bo_ns::IQRBEditObject* element) {
  const std::int32_t index = GetElementIndex(element);
  return index >= 0 && data_->extraMarks.count(static_cast<std::uint32_t>(index)) != 0;
}

// ---- element access

Bo_ns::TListObject* TQRBEditControllerBase::GetListObjectAt(std::uint32_t index,
                                                            Bo_ns::IQRBEditObject* parent) {
  Bo_ns::TObjectsList* list = nullptr;
  if (parent) {
    TListObjectInfo* info = GetEditObjectInfo(parent);
    list = info ? info->childList : nullptr;
  } else if (options_.Contains(eco_TreeList)) {
    return index < data_->infoQueue.size() ? data_->infoQueue[index].listObject : nullptr;
  } else
    list = data_->rootLOInfo.childList;
  return list && index < list->Count() ? &list->GetItem(index) : nullptr;
}

Bo_ns::IQRBEditObject* TQRBEditControllerBase::GetElementAt(Bo_ns::IQRBEditObject* parent,
                                                            std::uint32_t index) {
  Bo_ns::TListObject* entry = GetListObjectAt(index, parent);
  return entry ? entry->TryGetEditObject() : nullptr;
}

TListObjectInfo* TQRBEditControllerBase::GetEditObjectInfo(Bo_ns::IQRBEditObject* element) {
  if (element == static_cast<Bo_ns::IQRBEditObject*>(this)) return &data_->rootLOInfo;
  auto it = data_->elementMap.find(element);
  return it != data_->elementMap.end() ? it->second : nullptr;
}

TListObjectInfo* TQRBEditControllerBase::GetListObjectInfo(const Bo_ns::TListObject* listObject) {
  auto it = data_->listObjectMap.find(listObject);
  return it != data_->listObjectMap.end() ? it->second : nullptr;
}

std::int32_t TQRBEditControllerBase::GetElementIndex(Bo_ns::IQRBEditObject* element) {
  auto it = data_->elementMap.find(element);
  return it != data_->elementMap.end() ? it->second->flatIndex : -1;
}

bool TQRBEditControllerBase::GetElementInfo(Bo_ns::IQRBEditObject* element,
                                            std::int32_t* flatIndex, std::int32_t* index,
                                            std::int32_t* level) {
  auto it = data_->elementMap.find(element);
  if (it == data_->elementMap.end()) return false;
  if (flatIndex) *flatIndex = it->second->flatIndex;
  if (index) *index = it->second->index;
  if (level) *level = it->second->level;
  return true;
}

std::int32_t TQRBEditControllerBase::GetElementLevel(Bo_ns::IQRBEditObject* element) {
  auto it = data_->elementMap.find(element);
  return it != data_->elementMap.end() ? it->second->level : -1;
}

std::uint32_t TQRBEditControllerBase::CountElementsBelow(TListObjectInfo* record, bool recursive) {
  if (!record || !record->childList) return 0;
  std::uint32_t count = record->childList->Count();
  if (recursive)
    for (std::uint32_t i = 0; i < record->childList->Count(); ++i)
      count += CountElementsBelow(GetListObjectInfo(&record->childList->GetItem(i)), true);
  return count;
}

std::uint32_t TQRBEditControllerBase::GetElementCount(Bo_ns::TListObject* parent, bool recursive,
                                                      bool marks) {
  std::uint32_t count = 0;
  if (!parent || parent == &data_->rootListObject)
    count = recursive ? static_cast<std::uint32_t>(data_->infoQueue.size()) : GetRootList()->Count();
  else
    count = CountElementsBelow(GetListObjectInfo(parent), recursive);
  if (marks) {
    const std::uint32_t marked =
        static_cast<std::uint32_t>(data_->dropMarks.size() + data_->extraMarks.size());
    count = count > marked ? count - marked : 0;
  }
  return count;
}

Bo_ns::TObjectsList* TQRBEditControllerBase::GetRootList() {
  return data_->rootLOInfo.childList ? data_->rootLOInfo.childList : &data_->dummyList;
}

Bo_ns::TListObject* TQRBEditControllerBase::GetRootListObject() { return &data_->rootListObject; }

Bo_ns::TObjectsList* TQRBEditControllerBase::GetChildList(Bo_ns::IQRBEditObject* element,
                                                          std::uint32_t* count) {
  TListObjectInfo* info = GetEditObjectInfo(element);
  Bo_ns::TObjectsList* list = info ? info->childList : nullptr;
  if (count) *count = list ? list->Count() : 0;
  return list;
}

Bo_ns::IQRBEditObject* TQRBEditControllerBase::FindElement(Bo_ns::IQRBEditObject* object,
                                                           std::int32_t* firstFlatIndex,
                                                           std::uint32_t* count) {
  Bo_ns::IQRBEditObject* first = nullptr;
  if (firstFlatIndex) *firstFlatIndex = -1;
  if (count) *count = 0;
  // In flat order, so that the first hit is the first listed element.
  for (TListObjectInfo& info : data_->infoQueue) {
    if (!info.editObject || !info.editObject->IsSameObject(object)) continue;
    if (!first) {
      first = info.editObject;
      if (firstFlatIndex) *firstFlatIndex = info.flatIndex;
    }
    if (!count) break;
    ++*count;
  }
  return first;
}

Bo_ns::TListObject* TQRBEditControllerBase::FindListObjectOf(Bo_ns::IQRBEditObject* element,
                                                             std::int32_t* flatIndex,
                                                             std::uint32_t* count, bool equality) {
  if (!equality) {
    auto it = data_->elementMap.find(element);
    if (it != data_->elementMap.end()) {
      if (flatIndex) *flatIndex = it->second->flatIndex;
      if (count) *count = 1;
      return it->second->listObject;
    }
  }
  std::int32_t index = -1;
  Bo_ns::IQRBEditObject* found = FindElement(element, &index, count);
  if (flatIndex) *flatIndex = index;
  if (!found) return nullptr;
  TListObjectInfo* info = GetEditObjectInfo(found);
  return info ? info->listObject : nullptr;
}

bool TQRBEditControllerBase::IsObjectListed(Bo_ns::IBlockObject* object) {
  return object && FindListObject(object, nullptr, nullptr) != nullptr;
}

Bo_ns::TListObject* TQRBEditControllerBase::GetParentListObject(
    const Bo_ns::TListObject* listObject) {
  TListObjectInfo* info = GetListObjectInfo(listObject);
  return info && info->parent ? info->parent->listObject : nullptr;
}

Bo_ns::IQRBEditObject* TQRBEditControllerBase::GetParentEditObject(Bo_ns::IQRBEditObject* element) {
  TListObjectInfo* info = GetEditObjectInfo(element);
  return info && info->parent && info->parent->listObject
             ? info->parent->listObject->TryGetEditObject()
             : nullptr;
}

void TQRBEditControllerBase::ForEachElement(TForEachElement callback, void* userData,
                                            void* argument) {
  if (!callback) return;
  for (TListObjectInfo& info : data_->infoQueue) {
    if (!info.editObject) continue;
    Bo_ns::TListObject* parent = info.parent ? info.parent->listObject : nullptr;
    if (!callback(userData, this, argument, parent, info.flatIndex, info.listObject)) break;
  }
}

bool TQRBEditControllerBase::HasSelectedChild(Bo_ns::IQRBEditObject* element) {
  if (!options_.Contains(eco_TreeList) || GetSelectedCount() == 0) return false;
  TListObjectInfo* info = GetEditObjectInfo(element);
  if (!info || !info->childList) return false;
  for (auto it = info->childList->BeginConst(); it != info->childList->EndConst(); ++it)
    if (Bo_ns::IQRBEditObject* child = it->TryGetEditObject(); child && IsSelected(child))
      return true;
  return false;
}

const wchar_t* TQRBEditControllerBase::GetElementCaption(std::uint32_t flatIndex,
                                                         std::wstring& text) {
  if (!context_ || flatIndex >= GetElementCount(nullptr, true, false)) return nullptr;
  Bo_ns::IQRBEditObject* element = TQRBEditControllerBase::GetElementAt(nullptr, flatIndex);
  if (!element) return nullptr;
  text = element->GetName();
  return text.c_str();
}

std::uint32_t TQRBEditControllerBase::GetElementPathHash(const Bo_ns::TListObject* listObject) {
  TListObjectInfo* info = GetListObjectInfo(listObject);
  if (!info) return 0;
  std::wstring text = Platform::FormatW(L"%u", static_cast<unsigned>(info->index));
  for (TListObjectInfo* ancestor = info->parent; ancestor; ancestor = ancestor->parent)
    text += Platform::FormatW(L".%u", static_cast<unsigned>(ancestor->index));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (wchar_t c : text) {
    const auto unit = static_cast<std::uint16_t>(std::towupper(c));
    bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return Qrbutil_ns::CalcCrc32(bytes.data(), bytes.size());
}

bool TQRBEditControllerBase::ReleaseElementObject(std::uint32_t index,
                                                  Bo_ns::IQRBEditObject* parent) {
  if (states_ & ecs_ReleasingElement) return false;
  TECStateScope releasing(states_, ecs_ReleasingElement);
  TECGUILockScope lock(*this);
  Bo_ns::TListObject* entry = GetListObjectAt(index, parent);
  if (!entry) return false;
  if (TListObjectInfo* info = GetListObjectInfo(entry)) {
    if (!(states_ & (ecs_ClearingSelection | ecs_Deselecting)) && info->editObject) {
      Bo_ns::TObjectsList& selection = GetCurrentSelectionList();
      const bool copies = IsGUILocked() && options_.Contains(eco_OwnedObjects);
      for (auto it = selection.Begin(); it != selection.End(); ++it) {
        Bo_ns::IQRBEditObject* held = it->TryGetEditObject();
        if (held == info->editObject || (copies && held && held->IsSameObject(info->editObject))) {
          // Quietly: the element leaves the selection with the object it stood for.
          selection.Erase(it);
          break;
        }
      }
    }
    if (info->editObject) {
      data_->elementMap.erase(info->editObject);
      info->editObject = nullptr;
    }
  }
  entry->ReleaseObject();
  return true;
}

bool TQRBEditControllerBase::ReplaceElementObject(std::uint32_t index,
                                                  const Bo_ns::TListObject& listObject,
                                                  Bo_ns::IQRBEditObject* parent) {
  Bo_ns::TListObject* entry = GetListObjectAt(index, parent);
  if (!entry) return false;
  *entry = listObject;
  if (TListObjectInfo* info = GetListObjectInfo(entry))
    if (Bo_ns::IQRBEditObject* object = entry->TryGetEditObject()) {
      info->editObject = object;
      data_->elementMap[object] = info;
    }
  return true;
}

// ---- default selection

bool TQRBEditControllerBase::GetDefaultSelection(TECIndexSet& indices, bool useDefault) {
  std::int32_t index = -1;
  bool answer = false;
  if (useDefault) {
    Bo_ns::IBlockObject* object = FindDefaultContext();
    auto* editObject = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
    const bool counts = OnDefaultSelection ? OnDefaultSelection(this, 0, editObject)
                                           : IsObjectListed(object);
    if (counts && object) {
      index = editObject ? GetElementIndex(editObject) : -1;
      if (index < 0) FindListObject(object, &index, nullptr);
      answer = true;
    } else if (!counts)
      answer = GetSavedSelection(indices);
  } else
    answer = GetSavedSelection(indices);
  if (index >= 0 && answer) indices.insert(static_cast<std::uint32_t>(index));
  return answer;
}

bool TQRBEditControllerBase::GetSavedSelection(TECIndexSet& indices) {
  return GetAutoSelect()->LoadSelectionInfosByUID(&data_->contextUID, indices);
}

}  // namespace Qrbobjedit
