#include "QRBData/UndoManager.h"
#include "QRBData/UndoRestoring.h"
#include "QRBData/UndoRollbackWatch.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <thread>

#include "Platform/Format.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockObject.h"
#include "QRBData/EditObject.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

namespace Bo_ns {

namespace {

constexpr std::uint32_t kUndoInfo = 0x10000004;
constexpr std::uint32_t kUndoDebug = 0x10000005;
constexpr std::uint32_t kUndoCrit = 0x10000001;
const wchar_t* const kStateBlockName = L"BO";

std::wstring CreationTimeText(std::int32_t seconds) {
  const std::time_t time = seconds;
  char buffer[64] = {};
  std::tm local{};
  localtime_r(&time, &local);
  // ctime's form: "Www Mmm dd hh:mm:ss yyyy\n".
  std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y\n", &local);
  return Platform::FromUtf8(buffer);
}

std::unique_ptr<Platform::MemoryStream> SaveState(IBlockObject* object) {
  auto stream = std::make_unique<Platform::MemoryStream>();
  // No write time in the header: two states of an unchanged object compare equal whenever they
  // were written, so that an undo does not read back an element the step left as it was.
  TBinaryFilter32 filter(stream.get(), BF_MODE_OBJECT_COPY | BF_MODE_KEEP_WRITE_TIME, nullptr);
  *filter.GetWriteTimeRef() = 0;
  if (filter.Write(kStateBlockName, object) >= 999) return nullptr;
  return stream;
}

bool LoadState(Platform::MemoryStream& state, IBlockObject* object) {
  state.Seek(0, Platform::SeekOrigin::Begin);
  TBinaryFilter32 filter(&state, 0xC000u, nullptr);
  return filter.Read(kStateBlockName, object) < 999;
}

// From the owner's root down, child by child. The path's first ID names the root, which is
// the owner's root for every record (the save takes no other) but not always under the same
// ID: while the manager holds a temporary project, the active project lends it its ID.
IBlockObject* FindByUID(IBlockObject* owner, TUID& uid) {
  IBlockObject* root = owner ? owner->GetRoot() : nullptr;
  if (!root) return IBlockObject::GetObjectByUID(&uid);
  if (uid.Count() == 0) return nullptr;
  IBlockObject* current = root;
  for (std::uint32_t i = 1; current && i < uid.Count(); ++i)
    current = current->GetChildByID(uid.At(i));
  return current;
}

bool UIDOf(IBlockObject* object, TUID& uid) { return object && object->GetUIDAsTUID(&uid); }

// The object that undo can find again and whose stream holds the given one. A value object of
// its owner's property (a colour value, block option 1) is no child of its owner under an ID of
// its own: the values carry ID 0, so the path leads to nothing or to the first of them, and the
// owner, whose stream holds the value, is kept in its place. Every other object is kept itself.
// Only the object's own fields are read: a save runs while a list being changed holds its lock.
// The option is read last, only for an ID-0 child of a parent that is no list and not the root:
// a save on another thread writes the options of what it streams.
IBlockObject* FindableOwner(IBlockObject* object) {
  IBlockObject* parent = object->GetParent();
  if (!parent || !parent->GetParent() || object->GetID() != 0 || dynamic_cast<IBOBaseVector*>(parent))
    return object;
  return (*object->GetBlockOptionRef() & 1u) != 0 ? parent : object;
}

}  // namespace

// ---- TUndoStep ----

TUndoStep::TUndoStep() : creationTime(static_cast<std::int32_t>(std::time(nullptr))) {}

TUndoStep::~TUndoStep() {
  for (TUndoObject* record : records) delete record;
}

std::int32_t TUndoStep::CountObjectSaved(IBlockObject* object) {
  TUID uid;
  if (!UIDOf(object, uid)) return 0;
  std::int32_t count = 0;
  for (TUndoObject* record : records)
    if (record->uid == uid) ++count;
  return count;
}

std::int32_t TUndoStep::CountObjectOrChildSaved(IBlockObject* object) {
  TUID uid;
  if (!UIDOf(object, uid)) return 0;
  std::int32_t count = 0;
  for (TUndoObject* record : records)
    if (uid.IsPrefixOf(&record->uid)) ++count;
  return count;
}

namespace {
// Tells the entered watchers that an edit step with recorded changes has ended.
void UndoTellStepCompleted(IUndoManager* manager, IBlockObject* owner);
}  // namespace

// ---- TUndoManager ----

TUndoManager::TUndoManager(IBlockObject* owner) : owner_(owner) {}

TUndoManager::~TUndoManager() { ClearHistory(); }

void TUndoManager::Notify(const std::wstring& text, std::int16_t kind) {
  if (progress_) progress_(this, text, kind);
}

void TUndoManager::ClearHistory() {
  {
    std::lock_guard<std::mutex> guard(journal_);
    if (history_.empty()) return;
  }
  Notify(L"Delete Undo History", 7);
  EndEdit(std::wstring());
  TUndoSteps steps;
  {
    std::lock_guard<std::mutex> guard(journal_);
    steps.swap(history_);
    current_ = nullptr;
    totalMemory_ = 0;
  }
  for (TUndoStep* step : steps) delete step;
  Notify(L"Delete Undo History", 8);
}

void TUndoManager::BeginEdit() {
  const std::int64_t now = Qrbinfo_ns::InfoFormatter().GetTimeMs();
  std::int32_t nesting = 0;
  {
    std::lock_guard<std::mutex> guard(journal_);
    if (!current_) {
      timer_ = now;
      current_ = new TUndoStep;
      history_.push_back(current_);
      editThread_ = std::this_thread::get_id();
    }
    nesting = ++current_->nesting;
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kUndoInfo, L"Starting new edit operation (Recursion: %d)", nesting);
}

void TUndoManager::SaveObject(IBlockObject* object, const wchar_t* caption,
                              const std::wstring& propertyName, const std::wstring& value) {
  if (!object) return;
  {
    // A change made on another thread meanwhile (an auto-save's record of itself) is no part of
    // the open operation.
    std::lock_guard<std::mutex> guard(journal_);
    if (!current_ || editThread_ != std::this_thread::get_id()) return;
  }
  // An object of another tree (a temporary project's copy) cannot be found from the owner
  // again, and that tree may be gone before the step is undone.
  if (!InOwnersTree(object)) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoDebug, L"Not saving object %s of another tree",
                                             object->GetUniquePath().c_str());
    return;
  }
  object = FindableOwner(object);
  std::wstring label = caption ? caption : L"";
  if (auto* edit = dynamic_cast<IQRBEditObject*>(object)) label += L" '" + edit->GetName() + L"'";
  if (!propertyName.empty() && !value.empty())
    label += Platform::FormatW(L".'%s'='%s'", propertyName.c_str(), value.c_str());
  const std::wstring path = object->GetUniquePath();
  Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoDebug, L"Saving object %s (%s)", path.c_str(),
                                           label.c_str());
  auto record = std::make_unique<TUndoObject>();
  record->path = path;
  record->label = label;
  record->uid.SetID(0xBEEF, 0);
  UIDOf(object, record->uid);
  record->address = object;
  IBlockObject* parent = object->GetParent();
  if (UIDOf(parent, record->parentUid)) {
    if (auto* vector = dynamic_cast<IBOBaseVector*>(parent))
      record->index = vector->GetIndexOf(object);
  }
  std::int32_t size = 0;
  if (auto* vector = dynamic_cast<IBOBaseVector*>(object)) {
    record->container = true;
    for (std::uint32_t i = 0; i < vector->Size(); ++i) {
      IBlockObject* element = vector->GetByIndex(i);
      if (!element) continue;
      auto state = SaveState(element);
      if (state) size += static_cast<std::int32_t>(state->Size());
      record->elements.emplace_back(element->GetID(), std::move(state));
    }
  } else {
    record->savedState = SaveState(object);
  }
  if (record->savedState) size += static_cast<std::int32_t>(record->savedState->Size());
  std::lock_guard<std::mutex> guard(journal_);
  if (!current_) return;
  current_->size += size;
  record->level = current_->nesting;
  current_->records.push_back(record.release());
}

void TUndoManager::DiscardSaved() {
  std::unique_ptr<TUndoObject> record;
  {
    std::lock_guard<std::mutex> guard(journal_);
    if (!current_ || editThread_ != std::this_thread::get_id() || current_->records.empty() ||
        current_->records.back()->level != current_->nesting)
      return;
    record.reset(current_->records.back());
    if (record->savedState)
      current_->size -= static_cast<std::int32_t>(record->savedState->Size());
    for (const auto& element : record->elements)
      if (element.second) current_->size -= static_cast<std::int32_t>(element.second->Size());
    current_->records.pop_back();
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoDebug, L"Discarded Saved object %s",
                                           record->path.c_str());
}

void TUndoManager::EndEdit(const std::wstring& caption) {
  const std::int64_t now = Qrbinfo_ns::InfoFormatter().GetTimeMs();
  std::int32_t nesting = 0, records = 0, size = 0, total = 0;
  std::int64_t took = 0;
  std::unique_ptr<TUndoStep> empty;
  {
    std::lock_guard<std::mutex> guard(journal_);
    if (!current_) return;
    nesting = --current_->nesting;
    if (nesting <= 0) {
      TUndoStep* step = current_;
      step->name = caption;
      took = timer_ = now - timer_;
      records = step->GetRecordCount();
      size = step->size;
      totalMemory_ += size;
      total = totalMemory_;
      if (step->records.empty()) {
        totalMemory_ -= step->size;
        history_.pop_back();
        empty.reset(step);
      }
      current_ = nullptr;
    }
  }
  Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoInfo,
                                           L"Finished edit operation \"%s\" (recursion: %d)",
                                           caption.c_str(), nesting);
  if (nesting > 0) return;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kUndoInfo,
      L"Finished edit operation \"%s\" (recursion: %d), (saved %d Objects in %d ms, consuming %d "
      L"bytes of memory), Undo "
      L"Total Memory: %d bytes",
      caption.c_str(), nesting, records, static_cast<int>(took), size, total);
  std::int16_t kind = 1;
  if (empty) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoInfo,
                                             L"Undo did nothing record. discarding last step");
    kind = 2;
  }
  Notify(L"Undo Step completed", kind);
  if (!empty) UndoTellStepCompleted(this, owner_);
}

void TUndoManager::Undo() {
  TUndoStep* step = GetLastUndoStep();
  const std::wstring text = step ? step->name : std::wstring(L"No UndoStep found");
  Rollback(step, text, 3);
}

bool TUndoManager::CancelEdit(const std::wstring& caption) {
  TUndoStep* step = nullptr;
  {
    std::lock_guard<std::mutex> guard(journal_);
    step = current_;
    current_ = nullptr;
  }
  return Rollback(step, caption, 4);
}

bool TUndoManager::InOwnersTree(IBlockObject* object) {
  IBlockObject* root = owner_ ? owner_->GetRoot() : nullptr;
  return !root || object->GetRoot() == root;
}

IBlockObject* TUndoManager::FindRecorded(TUndoObject* record) {
  if (IBlockObject* object = FindByUID(owner_, record->uid)) return object;
  // Not under its recorded ID: the step changed that ID. The object is the one at its place.
  if (record->index < 0 || record->parentUid.Count() == 0) return nullptr;
  auto* vector = dynamic_cast<IBOBaseVector*>(FindByUID(owner_, record->parentUid));
  if (!vector || static_cast<std::uint32_t>(record->index) >= vector->Size()) return nullptr;
  IBlockObject* there = vector->GetByIndex(static_cast<std::uint32_t>(record->index));
  return there == record->address ? there : nullptr;
}

// Puts the recorded object back as it was. A container keeps the elements that still exist,
// updated in place, so that pointers to them stay good; only elements the step removed are
// made again and only those it added are deleted.
bool TUndoManager::Restore(TUndoObject* record) {
  if (!record->savedState && !record->container) return true;  // nothing was kept
  IBlockObject* object = FindRecorded(record);
  if (!object) return false;
  auto* vector = dynamic_cast<IBOBaseVector*>(object);
  if (!record->container || !vector)
    return record->savedState && LoadState(*record->savedState, object);
  std::vector<std::uint32_t> kept;
  for (const auto& element : record->elements) kept.push_back(element.first);
  for (std::uint32_t i = vector->Size(); i-- > 0;) {
    IBlockObject* element = vector->GetByIndex(i);
    if (element && std::find(kept.begin(), kept.end(), element->GetID()) == kept.end())
      vector->DeleteObject(element);
  }
  bool ok = true;
  for (std::uint32_t place = 0; place < record->elements.size(); ++place) {
    auto& [id, state] = record->elements[place];
    IBlockObject* element = vector->GetByID(id);
    if (!element) {
      element = vector->InsertNew(static_cast<int>(place));
    } else if (const int at = vector->GetIndexOf(element);
               at >= 0 && static_cast<std::uint32_t>(at) != place) {
      vector->Move(static_cast<std::uint32_t>(at), place, 1);
    }
    // An element the step left as it was is not read again: a read runs the element's read
    // rules (after-load procedures, repairs), which an unchanged element does not need.
    if (element && state) {
      const auto now = SaveState(element);
      if (now && now->Bytes() == state->Bytes()) continue;
    }
    ok = element && state && LoadState(*state, element) && ok;
  }
  return ok;
}

// Whether the record's object came into being within the step: a container recorded earlier
// in the step holds it (or one of its ancestors) under an ID it did not have then. That
// container's restore removes the object, so putting back the object's first state is moot;
// a new unit's first state (no type yet) would not even read back as a unit of its part.
bool TUndoManager::MadeWithinStep(const TUndoStep& step, std::size_t index) {
  const TUndoObject* record = step.records[index];
  for (std::size_t i = 0; i < index; ++i) {
    const TUndoObject* earlier = step.records[i];
    const std::uint32_t depth = earlier->uid.Count();
    if (!earlier->container || record->uid.Count() <= depth ||
        !UndoPathIsPrefix(earlier->uid, record->uid))
      continue;
    const std::uint32_t id = record->uid.At(depth);
    const bool known = std::any_of(earlier->elements.begin(), earlier->elements.end(),
                                   [id](const auto& element) { return element.first == id; });
    if (!known) return true;
  }
  return false;
}

bool TUndoManager::UndoPathIsPrefix(const TUID& prefix, const TUID& path) {
  if (prefix.Count() == 0 || path.Count() < prefix.Count()) return false;
  // Below the root only: the root's ID may have changed between the two saves.
  for (std::uint32_t i = 1; i < prefix.Count(); ++i)
    if (prefix.At(i) != path.At(i)) return false;
  return true;
}

bool TUndoManager::UndoCoveredWithinStep(const TUndoStep& step, std::size_t index) {
  if (index >= step.records.size()) return false;
  const TUndoObject* record = step.records[index];
  for (std::size_t i = 0; i < index; ++i) {
    const TUndoObject* earlier = step.records[i];
    if ((earlier->savedState || earlier->container) &&
        UndoPathIsPrefix(earlier->uid, record->uid))
      return true;
  }
  return false;
}

namespace {
constinit thread_local int t_undoRestoring = 0;

struct TUndoRestoringScope {
  TUndoRestoringScope() { ++t_undoRestoring; }
  ~TUndoRestoringScope() { --t_undoRestoring; }
  TUndoRestoringScope(const TUndoRestoringScope&) = delete;
  TUndoRestoringScope& operator=(const TUndoRestoringScope&) = delete;
};
}  // namespace

bool IsUndoRestoring() { return t_undoRestoring != 0; }

namespace {
// Held while watchers are told, so that none is removed half-way; recursive because a watcher
// may enter or remove others while it is told. Neither is ever destroyed: a watcher of static
// lifetime may leave at exit.
std::recursive_mutex& RollbackWatchLock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}
std::vector<IUndoRollbackWatcher*>& RollbackWatchers() {
  static auto* watchers = new std::vector<IUndoRollbackWatcher*>;
  return *watchers;
}

// Tells the watchers that a rollback begins, and that it ended when it goes out of scope, also
// on an exception.
class TRollbackWatchScope {
 public:
  TRollbackWatchScope(IUndoManager* manager, IBlockObject* owner) : manager_(manager), owner_(owner) {
    std::lock_guard<std::recursive_mutex> guard(RollbackWatchLock());
    const std::vector<IUndoRollbackWatcher*> watchers = RollbackWatchers();
    for (IUndoRollbackWatcher* watcher : watchers)
      if (IsEntered(watcher)) watcher->UndoRollbackBegins(manager_, owner_);
  }
  ~TRollbackWatchScope() {
    std::lock_guard<std::recursive_mutex> guard(RollbackWatchLock());
    const std::vector<IUndoRollbackWatcher*> watchers = RollbackWatchers();
    for (IUndoRollbackWatcher* watcher : watchers)
      if (IsEntered(watcher)) {
        try {
          watcher->UndoRollbackEnded(manager_, owner_);
        } catch (...) {
          Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"UNDO: a rollback watcher failed");
        }
      }
  }
  TRollbackWatchScope(const TRollbackWatchScope&) = delete;
  TRollbackWatchScope& operator=(const TRollbackWatchScope&) = delete;

 private:
  static bool IsEntered(IUndoRollbackWatcher* watcher) {
    const auto& watchers = RollbackWatchers();
    return std::find(watchers.begin(), watchers.end(), watcher) != watchers.end();
  }
  IUndoManager* manager_;
  IBlockObject* owner_;
};
}  // namespace

namespace {
void UndoTellStepCompleted(IUndoManager* manager, IBlockObject* owner) {
  std::lock_guard<std::recursive_mutex> guard(RollbackWatchLock());
  const std::vector<IUndoRollbackWatcher*> watchers = RollbackWatchers();
  for (IUndoRollbackWatcher* watcher : watchers) {
    const auto& entered = RollbackWatchers();
    if (std::find(entered.begin(), entered.end(), watcher) == entered.end()) continue;
    try {
      watcher->UndoStepCompleted(manager, owner);
    } catch (...) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(0x2003, L"UNDO: a step watcher failed");
    }
  }
}
}  // namespace

void AddUndoRollbackWatcher(IUndoRollbackWatcher* watcher) {
  if (!watcher) return;
  std::lock_guard<std::recursive_mutex> guard(RollbackWatchLock());
  auto& watchers = RollbackWatchers();
  if (std::find(watchers.begin(), watchers.end(), watcher) == watchers.end()) watchers.push_back(watcher);
}

void RemoveUndoRollbackWatcher(IUndoRollbackWatcher* watcher) {
  std::lock_guard<std::recursive_mutex> guard(RollbackWatchLock());
  auto& watchers = RollbackWatchers();
  watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

bool TUndoManager::Rollback(TUndoStep* step, const std::wstring& text, std::int16_t kind) {
  const TUndoRestoringScope restoring;
  lastError_ = L"no undo error";
  Notify(text, kind);
  bool result = false;
  if (!step) {
    lastError_ = L"Invalid UndoStep";
  } else {
    try {
      const std::int64_t start = Qrbinfo_ns::InfoFormatter().GetTimeMs();
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kUndoDebug, L"Starting rollback of edit operation\"%s\"", step->name.c_str());
      int restored = 0;
      bool allRestored = true;
      std::wstring failed;
      // The watchers hear of the rollback until the step is gone, also when it fails.
      const TRollbackWatchScope watched(this, owner_);
      while (true) {
        TUndoObject* record = nullptr;
        std::size_t index = 0;
        {
          std::lock_guard<std::mutex> guard(journal_);
          if (step->records.empty()) break;
          record = step->records.back();
          index = step->records.size() - 1;
        }
        bool ok = false;
        try {
          // An object that is gone (a deleted device's unit) comes back with the earlier
          // record that covers it.
          ok = MadeWithinStep(*step, index) ||
               (!FindRecorded(record) && UndoCoveredWithinStep(*step, index)) || Restore(record);
        } catch (...) {
          Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoCrit, L"UNDO: Restore FAILED!");
          allRestored = false;
          failed = record->path;
          break;
        }
        // An object that cannot be put back fails the step; the others are still restored.
        if (!ok) {
          Qrbinfo_ns::InfoFormatter().PrintMessage(kUndoCrit, L"UNDO: Restore FAILED!");
          if (allRestored) failed = record->path;
          allRestored = false;
        }
        {
          std::lock_guard<std::mutex> guard(journal_);
          step->records.pop_back();
        }
        delete record;
        ++restored;
      }
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kUndoDebug, L"Finished rollback of edit operation\"%s\"", step->name.c_str());
      std::int32_t total = 0;
      {
        std::lock_guard<std::mutex> guard(journal_);
        if (!history_.empty() && history_.back() == step) history_.pop_back();
        if (current_ == step) current_ = nullptr;
        totalMemory_ -= step->size;
        total = totalMemory_;
      }
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          kUndoInfo,
          L"Finished UNDO operation \"%s\", (restored %d Objects in %d ms, freed %d bytes of "
          L"memory), Undo Total Memory: "
          L"%d bytes",
          step->name.c_str(), restored,
          static_cast<int>(Qrbinfo_ns::InfoFormatter().GetTimeMs() - start), step->size, total);
      delete step;
      result = allRestored;
      if (!result) lastError_ = L"UNDO: Restore FAILED! (" + failed + L")";
      if (restored_) restored_(this, std::wstring(), 0);
    } catch (const Qrbutil_ns::Exception& error) {
      lastError_ = error.Message();
    } catch (...) {
      lastError_ = L"Unknown Undo Exception";
    }
  }
  if (result) Notify(text, 5);
  else Notify(lastError_ + L"/" + text, 6);
  return result;
}

void TUndoManager::FillStepList(TUndoStepList* list, std::int32_t since) {
  if (!list) return;
  list->clear();
  std::lock_guard<std::mutex> guard(journal_);
  for (TUndoStep* step : history_)
    if (step->creationTime >= since)
      list->emplace_back(Platform::FormatW(L"%s %s (%d Objects, %d bytes)",
                                           CreationTimeText(step->creationTime).c_str(),
                                           step->name.c_str(), step->GetRecordCount(), step->size),
                         step);
}

void TUndoManager::GetHistoryText(std::wstring& text, std::int32_t since) {
  std::lock_guard<std::mutex> guard(journal_);
  for (TUndoStep* step : history_)
    if (step->creationTime >= since)
      text += Platform::FormatW(L"%s %s: (%d Objects, %d bytes)\r\n",
                                CreationTimeText(step->creationTime).c_str(), step->name.c_str(),
                                step->GetRecordCount(), step->size);
}

IUndoStep* TUndoManager::GetLastStep() { return GetLastUndoStep(); }

TUndoStep* TUndoManager::GetLastUndoStep() {
  std::lock_guard<std::mutex> guard(journal_);
  return history_.empty() ? nullptr : history_.back();
}

bool TUndoManager::IsIdle() {
  std::lock_guard<std::mutex> guard(journal_);
  return current_ == nullptr;
}

std::size_t TUndoManager::GetStepCount() const {
  std::lock_guard<std::mutex> guard(journal_);
  return history_.size();
}

std::int32_t TUndoManager::GetTotalMemory() const {
  std::lock_guard<std::mutex> guard(journal_);
  return totalMemory_;
}

std::wstring TUndoManager::GetStatusText() {
  std::lock_guard<std::mutex> guard(journal_);
  return Platform::FormatW(L"Undo: %d Steps, %dK memory used", static_cast<int>(history_.size()),
                           static_cast<int>(static_cast<std::uint32_t>(totalMemory_) / 1024u));
}

std::int32_t TUndoManager::CountObjectSaved(IBlockObject* object) {
  // The step's records change only on the thread that opened it; the object's path is found
  // outside the journal's lock.
  TUndoStep* step = nullptr;
  {
    std::lock_guard<std::mutex> guard(journal_);
    step = current_;
  }
  return step ? step->CountObjectSaved(object) : 0;
}

std::int32_t TUndoManager::GetSavedObjectCount(bool allSteps) {
  std::lock_guard<std::mutex> guard(journal_);
  if (!allSteps) return current_ ? current_->GetRecordCount() : 0;
  std::int32_t count = 0;
  for (TUndoStep* step : history_) count += step->GetRecordCount();
  return count;
}

}  // namespace Bo_ns
