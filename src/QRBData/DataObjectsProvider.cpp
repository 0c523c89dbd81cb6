#include "QRBData/DataObjectsProvider.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/UID.h"
#include "QRBData/UIDAuto.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

TQRBDataObjectsProvider* g_instance = nullptr;
std::atomic<std::uint32_t> g_spin{0};

class SpinGuard {
 public:
  SpinGuard() {
    while (g_spin.exchange(1) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SpinGuard() { g_spin.exchange(0); }
  SpinGuard(const SpinGuard&) = delete;
  SpinGuard& operator=(const SpinGuard&) = delete;
};

void SetOption(IBlockObject* object, std::uint16_t option, bool on) {
  const std::uint16_t options = object->GetOptions();
  object->SetOptions(on ? static_cast<std::uint16_t>(options | option)
                        : static_cast<std::uint16_t>(options & ~option));
}

}  // namespace

TQRBDataObjectsProvider::TQRBDataObjectsProvider() : data_(new TQRBDataObjectsProviderData) {
  // In place of a hidden window: the provider receives the look-up message on the main thread.
  receiver_ = Platform::Dispatcher::Instance().RegisterReceiver(
      QRB_MSG_UID_REQUEST,
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
        return HandleMessage(message, wParam, lParam);
      });
}

TQRBDataObjectsProvider::~TQRBDataObjectsProvider() {
  Platform::Dispatcher::Instance().UnregisterReceiver(receiver_);
  delete data_;
}

Platform::LResult TQRBDataObjectsProvider::HandleMessage(std::uint32_t message,
                                                         Platform::WParam wParam,
                                                         Platform::LParam) {
  if (message != QRB_MSG_UID_REQUEST) return 0;
  auto* request = reinterpret_cast<TUIDRequest*>(wParam);
  if (!request || !request->uid || request->uid->Count() == 0) return 0;
  IBlockObject* root = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(lock_);
    auto found = data_->roots.find(request->uid->At(0));
    if (found == data_->roots.end()) return 0;
    root = found->second;
  }
  // The walk below the root takes the objects' own locks; holding the provider's lock over it
  // would order it before theirs, while a destroyed object reports here under its own.
  if (auto* block = dynamic_cast<TBlockObject*>(root))
    request->result = block->GetByUID(request->uid);
  return 1;
}

bool TQRBDataObjectsProvider::RegisterReference(IUIDAuto* reference, bool add) {
  if (!reference || !reference->GetData()) return false;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  bool changed = false;
  for (const TUIDAutoItem& item : reference->GetData()->chain) {
    if (!item.object) continue;
    if (add) {
      if (data_->references[item.object].insert(reference).second) changed = true;
      SetOption(item.object, BO_OPT_UID_REF_TARGET, true);
    } else {
      auto entry = data_->references.find(item.object);
      if (entry == data_->references.end() || entry->second.erase(reference) == 0) continue;
      if (entry->second.empty()) {
        data_->references.erase(entry);
        changed = true;
      }
    }
  }
  return changed;
}

bool TQRBDataObjectsProvider::DropReferences(IBlockObject* object) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto entry = data_->references.find(object);
  if (entry == data_->references.end()) return false;
  const std::size_t count = entry->second.size();
  for (std::size_t i = 0; i < count; ++i) {
    entry = data_->references.find(object);
    if (entry == data_->references.end() || entry->second.empty()) break;
    (*entry->second.begin())->Clear();
  }
  SetOption(object, BO_OPT_UID_REF_TARGET, false);
  return true;
}

void TQRBDataObjectsProvider::ObjectDestroyed(IBlockObject* object) {
  if (!object) return;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  ++deleted_;
  const std::uint16_t options = object->GetOptions();
  if (options & BO_OPT_UID_REF_TARGET) DropReferences(object);
  if (options & BO_OPT_REGISTERED_ROOT) RegisterRoot(object, false);
}

void TQRBDataObjectsProvider::ObjectDeleted(IBlockObject* object) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (object && (object->GetOptions() & BO_OPT_UID_REF_TARGET)) DropReferences(object);
}

bool TQRBDataObjectsProvider::ObjectCreated(bool counted) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (counted) ++created_;
  return true;
}

void TQRBDataObjectsProvider::ObjectIDChanged(IBlockObject* object, std::uint32_t oldID,
                                              std::uint32_t) {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (!object || !(object->GetOptions() & BO_OPT_REGISTERED_ROOT)) return;
  data_->roots.erase(oldID);
  data_->roots[object->GetID()] = object;
}

unsigned TQRBDataObjectsProvider::GetReferencedCount() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return static_cast<unsigned>(data_->references.size());
}

std::int64_t TQRBDataObjectsProvider::GetDeletedCount() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return deleted_;
}

bool TQRBDataObjectsProvider::RegisterRoot(IBlockObject* object, bool add) {
  if (!object) return false;
  std::lock_guard<std::recursive_mutex> guard(lock_);
  if (add) {
    data_->roots[object->GetID()] = object;
    SetOption(object, BO_OPT_REGISTERED_ROOT, true);
    return true;
  }
  auto entry = data_->roots.find(object->GetID());
  if (entry == data_->roots.end() || entry->second != object) return false;
  data_->roots.erase(entry);
  SetOption(object, BO_OPT_REGISTERED_ROOT, false);
  return true;
}

IBlockObject* TQRBDataObjectsProvider::GetRoot(std::uint32_t id) const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  auto entry = data_->roots.find(id);
  return entry == data_->roots.end() ? nullptr : entry->second;
}

std::wstring TQRBDataObjectsProvider::GetStatistics() const {
  std::lock_guard<std::recursive_mutex> guard(lock_);
  return Platform::FormatW(L"\nRoots-NOW: %u\nReferenced-NOW: %u\nCreated: %lli\nDeleted: %lli",
                           static_cast<unsigned>(data_->roots.size()), GetReferencedCount(),
                           static_cast<long long>(created_), static_cast<long long>(deleted_));
}

bool TQRBDataObjectsProvider::FindReferencedObject(const TQRBClassID* classID, TUID* uid,
                                                   IBlockObject*& object, std::uint32_t id) {
  if (!uid || !classID || classID == &EmptyClassID) return false;
  TUIDAuto reference;
  reference.SetUID(uid);
  reference.Update();
  bool found = false;
  for (const TUIDAutoItem& item : reference.GetData()->chain) {
    auto* cls = dynamic_cast<IQRBClass*>(item.object);
    if (!cls || !cls->GetClassInfo() || !cls->GetClassInfo()->GetClassID()) continue;
    if (!(*cls->GetClassInfo()->GetClassID() == *classID)) continue;
    if (id != static_cast<std::uint32_t>(-1) && item.object->GetID() != id) continue;
    object = item.object;
    found = true;
    break;
  }
  reference.Unregister();
  return found;
}

TQRBDataObjectsProvider* GetQRBDataObjectsProvider() {
  SpinGuard guard;
  if (!g_instance) {
    try {
      g_instance = new TQRBDataObjectsProvider;
    } catch (...) {
      g_instance = nullptr;
    }
  }
  return g_instance;
}

TQRBDataObjectsProvider* FindQRBDataObjectsProvider() { return g_instance; }

void FreeQRBDataObjectsProvider() {
  SpinGuard guard;
  delete g_instance;
  g_instance = nullptr;
}

bool InitQRBDataObjects() {
  if (!GetDataObjectsObserver()) {
    if (TQRBDataObjectsProvider* provider = GetQRBDataObjectsProvider())
      SetDataObjectsObserver(provider);
  }
  return GetDataObjectsObserver() != nullptr;
}

bool DeinitQRBDataObjects() {
  if (GetDataObjectsObserver()) {
    SetDataObjectsObserver(nullptr);
    FreeQRBDataObjectsProvider();
  }
  return true;
}

}  // namespace Bo_ns
