// The controller across an undo rollback. The rollback destroys the objects its step made and
// reads the changed ones again, so that the elements a controller lists and selects, and its
// context, may be freed under it. Every controller is entered with one watcher of the undo
// managers: before a rollback those over the rolled-back tree note their context's path and
// the rows of their selection and let go of their element pointers; after it they find their
// context again, build their lists and select the elements on those rows.
// Apart from rollbacks a context may go too (a closed project frees its lists): each
// controller holds a reference to its context that the data-objects provider clears when the
// object is deleted or destroyed, and the controller then lets go of the context and all it
// listed, reading none of it.
#include <algorithm>
#include <mutex>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BaseObject.h"
#include "QRBData/DataObjectsProvider.h"
#include "QRBData/UIDAuto.h"
#include "QRBData/UndoRollbackWatch.h"
#include "QRBUtil/CallTrace.h"

namespace Qrbobjedit {

namespace {

class TECRollbackRegistry final : public Bo_ns::IUndoRollbackWatcher {
 public:
  // Entered with the undo managers once and never destroyed: controllers of static lifetime
  // may leave it at exit, and its own lock is never taken before the managers' one.
  static TECRollbackRegistry& Instance() {
    static TECRollbackRegistry* registry = [] {
      auto* made = new TECRollbackRegistry;
      Bo_ns::AddUndoRollbackWatcher(made);
      return made;
    }();
    return *registry;
  }

  void Enter(TQRBEditControllerBase* controller) {
    std::lock_guard<std::mutex> guard(lock_);
    controllers_.push_back(controller);
  }
  void Leave(TQRBEditControllerBase* controller) {
    std::lock_guard<std::mutex> guard(lock_);
    controllers_.erase(std::remove(controllers_.begin(), controllers_.end(), controller), controllers_.end());
  }

  void UndoRollbackBegins(Bo_ns::IUndoManager*, Bo_ns::IBlockObject* owner) override {
    // Controllers live on the main thread; a rollback on another thread (a core test's) has
    // none of them over its tree.
    if (!Platform::Dispatcher::Instance().IsMainThread()) return;
    for (TQRBEditControllerBase* controller : Snapshot())
      if (IsEntered(controller)) controller->RollbackBegins(owner);
  }
  void UndoRollbackEnded(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) override {
    if (!Platform::Dispatcher::Instance().IsMainThread()) return;
    const std::vector<TQRBEditControllerBase*> controllers = Snapshot();
    // Every context is found again before any controller builds its lists: a build tells
    // slaves and masters, which must not meet a context the rollback freed.
    for (TQRBEditControllerBase* controller : controllers)
      if (IsEntered(controller)) controller->RollbackFindContext();
    for (TQRBEditControllerBase* controller : controllers)
      if (IsEntered(controller)) controller->RollbackEnded();
  }

 private:
  std::vector<TQRBEditControllerBase*> Snapshot() {
    std::lock_guard<std::mutex> guard(lock_);
    return controllers_;
  }
  // A controller that another's rebuild destroyed has left.
  bool IsEntered(TQRBEditControllerBase* controller) {
    std::lock_guard<std::mutex> guard(lock_);
    return std::find(controllers_.begin(), controllers_.end(), controller) != controllers_.end();
  }

  std::mutex lock_;
  std::vector<TQRBEditControllerBase*> controllers_;
};

// The object of the path below the root, child by child; the path's first ID names the root
// (the undo manager's own rule: a temporary project lends the active one its ID).
Bo_ns::IBlockObject* ObjectOfPath(Bo_ns::IBlockObject* root, const Bo_ns::TUID& path) {
  if (!root || path.Count() == 0) return nullptr;
  Bo_ns::IBlockObject* current = root;
  for (std::uint32_t i = 1; current && i < path.Count(); ++i) current = current->GetChildByID(path.At(i));
  return current;
}

}  // namespace

namespace EC_ns {

// A reference of the data-objects provider over the context alone: the provider clears it when
// the object is deleted or destroyed. It keeps the provider it was entered with, and leaves only
// that one while it is still the process's.
class TECContextWatch final : public Bo_ns::IUIDAuto {
 public:
  explicit TECContextWatch(TQRBEditControllerBase* controller) : controller_(controller) {}
  ~TECContextWatch() override { Unregister(); }
  TECContextWatch(const TECContextWatch&) = delete;
  TECContextWatch& operator=(const TECContextWatch&) = delete;

  void Watch(Bo_ns::IBlockObject* object) {
    Unregister();
    Bo_ns::TQRBDataObjectsProvider* provider = Bo_ns::FindQRBDataObjectsProvider();
    if (!object || !provider) return;
    Bo_ns::TUIDAutoItem item;
    item.object = object;
    data_.chain.push_back(std::move(item));
    provider_ = provider;
    provider->RegisterReference(this, true);
  }

  // Owned by its controller: never released through the interface.
  void Release() override {}
  Bo_ns::IUID* GetUID() override { return nullptr; }
  bool SetUID(Bo_ns::IUID*) override { return false; }
  Bo_ns::TUIDAutoData* GetData() override { return &data_; }
  // The provider's call while the object goes: the entry leaves first (the provider clears
  // the references of an object one by one until none is left), then the controller lets go.
  void Clear() override {
    if (data_.chain.empty()) return;
    Unregister();
    controller_->ContextGoing();
  }
  Bo_ns::IBlockObject* GetObject() override { return data_.chain.empty() ? nullptr : data_.chain.back().object; }
  void SetObject(Bo_ns::TBlockObject*) override {}
  void Update() override {}
  void Unregister() override {
    if (!data_.chain.empty() && provider_ && provider_ == Bo_ns::FindQRBDataObjectsProvider())
      provider_->RegisterReference(this, false);
    data_.chain.clear();
    provider_ = nullptr;
  }
  void SetCallback(Bo_ns::TUIDAutoCallback, void*) override {}

 private:
  TQRBEditControllerBase* controller_;
  Bo_ns::TQRBDataObjectsProvider* provider_ = nullptr;
  Bo_ns::TUIDAutoData data_;
};

void FreeContextWatch(TECContextWatch* watch) { delete watch; }

}  // namespace EC_ns

void TQRBEditControllerBase::WatchContext(bool on) {
  EC_ns::TQRBECBaseData& data = *data_;
  if (!on || !context_) {
    if (data.contextWatch) data.contextWatch->Unregister();
    return;
  }
  if (!data.contextWatch) data.contextWatch.reset(new EC_ns::TECContextWatch(this));
  data.contextWatch->Watch(context_);
}

void TQRBEditControllerBase::ContextGoing() {
  EC_ns::TQRBECBaseData& data = *data_;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::ContextGoing");
  // Inside a rollback the context is looked up again by its path afterwards.
  if (data.rollbackPending) data.rollbackContextGone = true;
  context_ = nullptr;
  data.contextListObject.SetBlockObject(nullptr, false);
  ClearObjectList(data.selectedList);
  ClearObjectList(data.reselectList);
  ClearObjectLists();
  if (ownDrag_) {
    ownDrag_->ClearSrcObjects();
    ownDrag_->ClearHitObjects();
  }
  states_ |= ecs_GUIUpdatePending;
}

void EnterRollbackWatch(TQRBEditControllerBase* controller) { TECRollbackRegistry::Instance().Enter(controller); }

void LeaveRollbackWatch(TQRBEditControllerBase* controller) { TECRollbackRegistry::Instance().Leave(controller); }

void TQRBEditControllerBase::RollbackBegins(Bo_ns::IBlockObject* owner) {
  EC_ns::TQRBECBaseData& data = *data_;
  data.rollbackPending = false;
  data.rollbackContextGone = false;
  data.rollbackSelection.clear();
  Bo_ns::IBlockObject* root = owner ? owner->GetRoot() : nullptr;
  // A controller over another tree holds nothing the rollback touches.
  if (!context_ || !root || context_->GetRoot() != root) return;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::RollbackBegins");
  data.rollbackPending = true;
  data.rollbackRoot = root;
  data.rollbackContext = context_;
  data.rollbackContextUID.Clear();
  context_->GetUIDAsTUID(&data.rollbackContextUID);
  // The rows by the elements' addresses alone: a selected element may be gone already (a
  // paste's cut deletes its sources under the controller that selected them), and only its
  // address can be compared without reading it.
  for (Bo_ns::TObjectsList* list : {&data.selectedList, &data.reselectList})
    for (auto it = list->BeginConst(); it != list->EndConst(); ++it)
      if (const std::int32_t row = GetElementIndex(it->TryGetEditObject()); row >= 0)
        data.rollbackSelection.insert(static_cast<std::uint32_t>(row));
  ClearObjectList(data.selectedList);
  ClearObjectList(data.reselectList);
  ClearObjectLists();
  if (ownDrag_) {
    ownDrag_->ClearSrcObjects();
    ownDrag_->ClearHitObjects();
  }
}

void TQRBEditControllerBase::RollbackFindContext() {
  EC_ns::TQRBECBaseData& data = *data_;
  if (!data.rollbackPending) return;
  Bo_ns::IBlockObject* found = ObjectOfPath(data.rollbackRoot, data.rollbackContextUID);
  // A context that went during the rollback is never taken back by its old address.
  if (found == data.rollbackContext && !data.rollbackContextGone) return;
  // The context was destroyed (or read into a new object): nothing may read the old one.
  data.rollbackContextGone = true;
  data.rollbackContext = found;
  context_ = nullptr;
  data.contextListObject.SetBlockObject(nullptr, false);
}

void TQRBEditControllerBase::RollbackEnded() {
  EC_ns::TQRBECBaseData& data = *data_;
  if (!data.rollbackPending) return;
  Qrbinfo_ns::TQRBFI trace(L"TQRBEditControllerBase::RollbackEnded");
  data.rollbackPending = false;
  const TECIndexSet rows = std::move(data.rollbackSelection);
  data.rollbackSelection.clear();
  data.rollbackRoot = nullptr;
  // Under one lock, so that the visualizer refills once, with the selection.
  TECGUILockScope lock(*this);
  if (data.rollbackContextGone) SetContext(data.rollbackContext, true, nullptr);
  else UpdateObjectsList();
  data.rollbackContext = nullptr;
  data.rollbackContextGone = false;
  if (!context_) return;
  const std::uint32_t count = GetElementCount(nullptr, true, false);
  for (std::uint32_t row : rows)
    if (row < count)
      if (Bo_ns::IQRBEditObject* element = TQRBEditControllerBase::GetElementAt(nullptr, row)) Select(element, false);
}

}  // namespace Qrbobjedit
