#pragma once
// The lock of every block object and of many services. Read and write are separate operations
// of the interface but act on one recursive mutex: readers exclude each other as well, and a
// thread that holds the lock may take it again in either mode.
//
// The model's one lock order, from the outside in. A thread that holds a lock takes further
// locks only of its own level or a later one:
//   1. the project manager
//   2. a project (and its device list)
//   3. a device
//   4. a device's unit list
//   5. a unit
//   6. a property table (the property lock of any object, taken after the object's own lock)
//   7. the hardware database (its fitter list)
//   8. an item register (a project's or the database's)
//   9. the formatter (logging), taken last: it calls nothing that locks
// Within one level the tree decides: a parent before its children; peers are not held together.
// Where a device's peers must be held together, one order holds:
//   - the unit list (and its units) before the device's other lists (the audio's lists, the web
//     configuration's, the TFT scheme's): units ask for their pots, views and web entries, and
//     those lists' streams ask the unit list, so they take its lock before their own;
//   - in a TFT scheme, the views (and their controls) before the container types: a view asks
//     for its type, and a type's delete takes out the views of that type.
// A list that comes after a peer names the peer as its outer lock (GetOuterLock), so that
// TOuterLocks takes the peer first and the checker reports the peer taken after it.
// An operation that must call outward while it holds a lock lets go first, or collects what it
// needs under the lock and calls after it (as a unit does for its peers). Locks of services
// outside the model stay unordered.
//
// The lock-order checker: while it is on (QRB_LOCK_ORDER=abort or =log in the environment, as
// the tests run), each thread keeps the ordered locks it holds, and taking a lock of an earlier
// level than one it holds reports the two sites; "abort" then ends the process, "log" reports
// each pair of sites once.
#include <atomic>
#include <cstdint>

#include "QRBUtil/Sanitizers.h"

#if defined(QRB_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace Qrbutil_ns {

enum class TLockLevel : std::uint8_t {
  Unordered = 0,
  ProjectManager,
  Project,
  Device,
  UnitList,
  Unit,
  Property,
  Database,
  Register,
  Formatter,
};

const char* LockLevelName(TLockLevel level);

class IQRBSyncObject;

namespace LockOrder {

enum class TMode : std::uint8_t { Off, Log, Abort };

struct TViolation {
  TLockLevel takenLevel;
  const char* takenSite;
  TLockLevel heldLevel;
  const char* heldSite;
  // The lock taken is an outer lock of the one held (a parent after its child).
  bool outer;
};
using THandler = void (*)(const TViolation& violation, void* data);

// On while a mode other than Off is set; read on every lock, so it is a plain flag.
extern std::atomic<bool> checking;

void SetMode(TMode mode);
TMode GetMode();
// Called for each report in place of the default (stderr, then abort in that mode); null: the
// default again. For the checker's own tests.
void SetHandler(THandler handler, void* data);
// Reports since the process started.
std::uint32_t ViolationCount();

// The bookkeeping: the lock is about to be taken by this thread at its level (checked and
// entered), and it was let go.
// A sync object passes itself as the tree: a lock whose outer chain holds the lock being taken
// was taken before its outer one.
void Acquire(const void* lock, TLockLevel level, const char* site,
             IQRBSyncObject* tree = nullptr);
void Release(const void* lock);

inline bool Checking() { return checking.load(std::memory_order_relaxed); }

}  // namespace LockOrder

class IQRBSyncObject {
 public:
  virtual void ReadLock(const char* label) = 0;
  virtual void ReadUnlock() = 0;
  virtual void WriteLock(const char* label) = 0;
  virtual void WriteUnlock() = 0;
  // Where the lock stands in the model's order; asked while the checker is on and by TOuterLocks.
  virtual TLockLevel GetLockLevel() { return TLockLevel::Unordered; }
  // The lock of the object this one's object belongs to (a block object's parent), which comes
  // before it in the order; null for none.
  virtual IQRBSyncObject* GetOuterLock() { return nullptr; }
  virtual ~IQRBSyncObject() = default;
};

// The sync-object locks this thread holds, innermost last; a lock taken again appears again.
// Plain arrays, as locks are still taken while the program's statics are destroyed; beyond the
// array the innermost are only counted.
namespace HeldLocks {

constexpr std::uint32_t kMax = 256;
extern constinit thread_local IQRBSyncObject* t_locks[kMax];
extern constinit thread_local std::uint32_t t_count;
extern constinit thread_local std::uint32_t t_beyond;

inline void Push(IQRBSyncObject* lock) {
  if (t_count < kMax) t_locks[t_count++] = lock;
  else ++t_beyond;
}
void PopOutOfTurn(IQRBSyncObject* lock);
inline void Pop(IQRBSyncObject* lock) {
  if (t_beyond == 0 && t_count != 0 && t_locks[t_count - 1] == lock) --t_count;
  else PopOutOfTurn(lock);
}
bool Holds(const IQRBSyncObject* lock);

}  // namespace HeldLocks

// The mutex of a sync object: recursive, 16 bytes where std::recursive_mutex takes 40, since
// every block object carries one. A waiter sleeps on the state word (a futex on Linux); the
// owner's depth is its own alone. ThreadSanitizer sees only the outermost lock and unlock.
class TRecursiveLock {
 public:
  TRecursiveLock() = default;
  TRecursiveLock(const TRecursiveLock&) = delete;
  TRecursiveLock& operator=(const TRecursiveLock&) = delete;
#if defined(QRB_TSAN)
  ~TRecursiveLock() { __tsan_mutex_destroy(this, 0); }
#endif

  void lock() {
    const void* me = ThreadMark();
    if (owner_.load(std::memory_order_relaxed) == me) {
      ++depth_;
      return;
    }
#if defined(QRB_TSAN)
    __tsan_mutex_pre_lock(this, 0);
#endif
    std::uint32_t seen = kFree;
    if (!state_.compare_exchange_strong(seen, kLocked, std::memory_order_acquire,
                                        std::memory_order_relaxed))
      Wait(seen);
#if defined(QRB_TSAN)
    __tsan_mutex_post_lock(this, 0, 0);
#endif
    owner_.store(me, std::memory_order_relaxed);
    depth_ = 1;
  }

  void unlock() {
    if (--depth_ != 0) return;
    owner_.store(nullptr, std::memory_order_relaxed);
#if defined(QRB_TSAN)
    __tsan_mutex_pre_unlock(this, 0);
#endif
    if (state_.exchange(kFree, std::memory_order_release) == kContended) state_.notify_one();
#if defined(QRB_TSAN)
    __tsan_mutex_post_unlock(this, 0);
#endif
  }

 private:
  static constexpr std::uint32_t kFree = 0;
  static constexpr std::uint32_t kLocked = 1;
  // Locked, and a thread may sleep on it: the unlock wakes one.
  static constexpr std::uint32_t kContended = 2;

  // An address no other live thread shares names the thread.
  static const void* ThreadMark() {
    static constinit thread_local char mark = 0;
    return &mark;
  }
  void Wait(std::uint32_t seen) {
    if (seen != kContended) seen = state_.exchange(kContended, std::memory_order_acquire);
    while (seen != kFree) {
      state_.wait(kContended, std::memory_order_relaxed);
      seen = state_.exchange(kContended, std::memory_order_acquire);
    }
  }

  std::atomic<std::uint32_t> state_{kFree};
  std::uint32_t depth_ = 0;
  std::atomic<const void*> owner_{nullptr};
};

// Its locking is out of line (SyncObject.cpp), where the class's table of virtual functions is
// made too: every lock of the model runs the library's optimised code, never a copy that a unit
// compiled at another level (a test's, unoptimised) would otherwise have handed the linker.
class TQRBSyncObject : public IQRBSyncObject {
 public:
  TQRBSyncObject() = default;
  // A copy gets a fresh, unlocked lock of its own.
  TQRBSyncObject(const TQRBSyncObject&) : IQRBSyncObject() {}
  TQRBSyncObject& operator=(const TQRBSyncObject&) { return *this; }
  ~TQRBSyncObject() override;

  void ReadLock(const char* site) override;
  void ReadUnlock() override;
  void WriteLock(const char* site) override;
  void WriteUnlock() override;

 private:
  void Lock(const char* site);
  void Unlock();

  TRecursiveLock mutex_;
};

// A lock of a fixed level, at no cost in size: the level is the class's.
template <TLockLevel Level>
class TQRBOrderedSyncObject final : public TQRBSyncObject {
 public:
  TLockLevel GetLockLevel() override { return Level; }
};

// Scoped guard: holds the lock from the end of its construction to the start of its
// destruction. A null sync object takes nothing.
class TBAutoLock {
 public:
  // Label "no debug".
  TBAutoLock(IQRBSyncObject* sync, bool write) : TBAutoLock(sync, write, "no debug") {}
  // The usual form, with the lock-site label.
  TBAutoLock(IQRBSyncObject* sync, bool write, const char* label)
      : label_(label), sync_(sync), write_(write) {
    if (sync_) {
      if (write_) sync_->WriteLock(label_);
      else sync_->ReadLock(label_);
    }
  }
  TBAutoLock(IQRBSyncObject& sync, bool write, const char* label)
      : TBAutoLock(&sync, write, label) {}
  // Without a label: the label stays null.
  TBAutoLock(IQRBSyncObject& sync, bool write) : TBAutoLock(&sync, write, nullptr) {}
  ~TBAutoLock() {
    if (sync_) {
      if (write_) sync_->WriteUnlock();
      else sync_->ReadUnlock();
    }
  }
  TBAutoLock(const TBAutoLock&) = delete;
  TBAutoLock& operator=(const TBAutoLock&) = delete;

  const char* Label() const { return label_; }

 private:
  const char* label_;
  IQRBSyncObject* sync_;
  bool write_;
};

// The outer locks of a lock (a block object's parent, its parent's, up to the root), taken
// outermost first and let go in reverse: an operation that starts inside the tree and may look
// outward (a read or a save of one object, an after-load step, a delete) takes them before the
// object's own lock, as a walk from the root would. The walk up stops at a lock this thread
// already holds (its outer ones were its caller's to take); a thread that holds locks off the
// chain takes none, unless those are all of the project manager's level, the outermost.
class TOuterLocks {
 public:
  // Which locks of the chain are taken: all, or only those of a level of the order (project,
  // device, unit list, unit). A delete announces its element under the ordered ones alone: the
  // element's hooks reach the device's other branches, whose getters look into the plain lists
  // and objects between (a fader channel made asks the mixers' list for its mixer).
  enum class TChain : std::uint8_t { All, OrderedOnly };
  TOuterLocks(IQRBSyncObject* inner, bool write, const char* site, TChain chain = TChain::All);
  ~TOuterLocks();
  TOuterLocks(const TOuterLocks&) = delete;
  TOuterLocks& operator=(const TOuterLocks&) = delete;

 private:
  // Deeper than any model tree; a longer chain takes its outermost part.
  static constexpr int kMaxChain = 32;
  IQRBSyncObject* chain_[kMaxChain];
  int count_ = 0;
  bool write_;
};

}  // namespace Qrbutil_ns

// Lock-site label: source file, (function) and line, as every lock of the system names its place.
#define QRB_LOCK_STR2(x) #x
#define QRB_LOCK_STR(x) QRB_LOCK_STR2(x)
#define QRB_LOCK_SITE(fn) (__FILE__ " (" fn ") line: " QRB_LOCK_STR(__LINE__))
