#include "QRBUtil/SyncObject.h"

#include "QRBUtil/GuardedLock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace Qrbutil_ns {

const char* LockLevelName(TLockLevel level) {
  switch (level) {
    case TLockLevel::Unordered: return "unordered";
    case TLockLevel::ProjectManager: return "project manager";
    case TLockLevel::Project: return "project";
    case TLockLevel::Device: return "device";
    case TLockLevel::UnitList: return "unit list";
    case TLockLevel::Unit: return "unit";
    case TLockLevel::Property: return "property";
    case TLockLevel::Database: return "database";
    case TLockLevel::Register: return "register";
    case TLockLevel::Formatter: return "formatter";
  }
  return "?";
}

namespace LockOrder {

namespace {

TMode ModeFromEnvironment() {
  const char* value = std::getenv("QRB_LOCK_ORDER");
  if (!value) return TMode::Off;
  if (std::strcmp(value, "abort") == 0) return TMode::Abort;
  if (std::strcmp(value, "log") == 0) return TMode::Log;
  return TMode::Off;
}

std::atomic<TMode>& Mode() {
  static std::atomic<TMode> mode{ModeFromEnvironment()};
  return mode;
}

struct THeld {
  const void* lock;
  TLockLevel level;
  const char* site;
  IQRBSyncObject* tree;
};

// How far the outer chain of a held lock is followed: deeper than any model tree.
constexpr int kMaxOuterSteps = 64;

// The ordered locks this thread holds, innermost last; a lock taken again appears again. Plain
// arrays: locks are still taken while the program's statics are destroyed, after the thread's
// own objects are gone. Beyond the array the deepest locks are only counted.
constexpr std::uint32_t kMaxHeld = 512;
thread_local THeld t_held[kMaxHeld];
thread_local std::uint32_t t_count = 0;
thread_local std::uint32_t t_uncounted = 0;
// Set by NextUnderGuard for the thread's next Acquire.
thread_local bool t_nextUnderGuard = false;

std::atomic<THandler> handler{nullptr};
std::atomic<void*> handlerData{nullptr};
std::atomic<std::uint32_t> violations{0};

// The pairs of sites reported in the "log" mode, so that a loop reports once.
std::mutex& ReportedLock() {
  static std::mutex lock;
  return lock;
}
std::set<std::pair<std::string, std::string>>& Reported() {
  static std::set<std::pair<std::string, std::string>> reported;
  return reported;
}

const char* SiteText(const char* site) { return site ? site : "(no site)"; }

void Report(const TViolation& violation) {
  violations.fetch_add(1, std::memory_order_relaxed);
  if (THandler custom = handler.load()) {
    custom(violation, handlerData.load());
    return;
  }
  const TMode mode = Mode().load();
  if (mode == TMode::Log) {
    std::lock_guard<std::mutex> guard(ReportedLock());
    if (!Reported().emplace(SiteText(violation.takenSite), SiteText(violation.heldSite)).second)
      return;
  }
  if (violation.outer)
    std::fprintf(stderr, "lock order: an outer lock taken at %s while its inner lock is held from %s\n",
                 SiteText(violation.takenSite), SiteText(violation.heldSite));
  else
    std::fprintf(stderr, "lock order: a %s lock taken at %s while a %s lock is held from %s\n",
                 LockLevelName(violation.takenLevel), SiteText(violation.takenSite),
                 LockLevelName(violation.heldLevel), SiteText(violation.heldSite));
  if (mode == TMode::Abort) std::abort();
}

}  // namespace

std::atomic<bool> checking{Mode().load() != TMode::Off};

void SetMode(TMode mode) {
  Mode().store(mode);
  checking.store(mode != TMode::Off);
}

TMode GetMode() { return Mode().load(); }

void SetHandler(THandler custom, void* data) {
  handlerData.store(data);
  handler.store(custom);
}

std::uint32_t ViolationCount() { return violations.load(); }

void NextUnderGuard() { t_nextUnderGuard = true; }

void Acquire(const void* lock, TLockLevel level, const char* site, IQRBSyncObject* tree) {
  const bool underGuard = t_nextUnderGuard;
  t_nextUnderGuard = false;
  if (level == TLockLevel::Unordered && !tree) return;
  const THeld* latest = nullptr;
  const THeld* innermostTree = nullptr;
  bool again = false;
  for (std::uint32_t i = 0; i < t_count; ++i) {
    const THeld& held = t_held[i];
    if (held.lock == lock) again = true;
    if (held.tree) innermostTree = &held;
    if (held.level != TLockLevel::Unordered && (!latest || held.level > latest->level))
      latest = &held;
  }
  // Taking a held lock again waits for nobody: the order was met when it was first taken. Nor
  // does a lock taken under its guard.
  if (!again && !underGuard) {
    if (level != TLockLevel::Unordered && latest && latest->level > level)
      Report({level, site, latest->level, latest->site, false});
    else if (tree && innermostTree && innermostTree->tree != tree) {
      IQRBSyncObject* outer = innermostTree->tree->GetOuterLock();
      for (int step = 0; outer && step < kMaxOuterSteps; ++step, outer = outer->GetOuterLock())
        if (outer == tree) {
          Report({level, site, innermostTree->level, innermostTree->site, true});
          break;
        }
    }
  }
  if (t_count < kMaxHeld) t_held[t_count++] = {lock, level, site, tree};
  else ++t_uncounted;
}

void Release(const void* lock) {
  for (std::uint32_t i = t_count; i-- > 0;)
    if (t_held[i].lock == lock) {
      for (std::uint32_t j = i + 1; j < t_count; ++j) t_held[j - 1] = t_held[j];
      --t_count;
      return;
    }
  if (t_uncounted > 0) --t_uncounted;
}

}  // namespace LockOrder

namespace HeldLocks {

constinit thread_local IQRBSyncObject* t_locks[kMax] = {};
constinit thread_local std::uint32_t t_count = 0;
constinit thread_local std::uint32_t t_beyond = 0;

void PopOutOfTurn(IQRBSyncObject* lock) {
  if (t_beyond > 0) {
    --t_beyond;
    return;
  }
  for (std::uint32_t i = t_count; i-- > 0;)
    if (t_locks[i] == lock) {
      for (std::uint32_t j = i + 1; j < t_count; ++j) t_locks[j - 1] = t_locks[j];
      --t_count;
      return;
    }
}

bool Holds(const IQRBSyncObject* lock) {
  for (std::uint32_t i = t_count; i-- > 0;)
    if (t_locks[i] == lock) return true;
  return false;
}

}  // namespace HeldLocks

TQRBSyncObject::~TQRBSyncObject() = default;

void TQRBSyncObject::ReadLock(const char* site) { Lock(site); }
void TQRBSyncObject::ReadUnlock() { Unlock(); }
void TQRBSyncObject::WriteLock(const char* site) { Lock(site); }
void TQRBSyncObject::WriteUnlock() { Unlock(); }

void TQRBSyncObject::Lock(const char* site) {
  if (LockOrder::Checking()) LockOrder::Acquire(this, GetLockLevel(), site, this);
  mutex_.lock();
  HeldLocks::Push(this);
}

void TQRBSyncObject::Unlock() {
  HeldLocks::Pop(this);
  mutex_.unlock();
  if (LockOrder::Checking()) LockOrder::Release(this);
}

namespace {

// Every lock this thread holds is of the project manager's level: none of the model's tree.
bool HoldsOnlyOutermost() {
  if (HeldLocks::t_beyond != 0) return false;
  for (std::uint32_t i = 0; i < HeldLocks::t_count; ++i)
    if (HeldLocks::t_locks[i]->GetLockLevel() != TLockLevel::ProjectManager) return false;
  return true;
}

}  // namespace

TOuterLocks::TOuterLocks(IQRBSyncObject* inner, bool write, const char* site, TChain chain)
    : write_(write) {
  // The object's own lock held: this thread came in through it, from its caller's outer locks.
  if (!inner || HeldLocks::Holds(inner)) return;
  // Gathered innermost first, taken from the far end.
  constexpr int kMaxSteps = 64;
  IQRBSyncObject* all[kMaxSteps];
  int found = 0;
  IQRBSyncObject* metHeld = nullptr;
  for (IQRBSyncObject* outer = inner->GetOuterLock();
       outer && found < kMaxSteps; outer = outer->GetOuterLock()) {
    if (HeldLocks::Holds(outer)) {
      metHeld = outer;
      break;
    }
    all[found++] = outer;
  }
  // Below a held outer lock only while it is the innermost this thread holds: under a peer's
  // lock, taking the locks between would order the peers.
  if (metHeld) {
    if (HeldLocks::t_beyond != 0 || HeldLocks::t_locks[HeldLocks::t_count - 1] != metHeld) return;
  } else if (!HoldsOnlyOutermost()) {
    return;
  }
  for (int i = found; i-- > 0 && count_ < kMaxChain;) {
    IQRBSyncObject* lock = all[i];
    if (chain == TChain::OrderedOnly && lock->GetLockLevel() == TLockLevel::Unordered) continue;
    if (write_) lock->WriteLock(site);
    else lock->ReadLock(site);
    chain_[count_++] = lock;
  }
}

TOuterLocks::~TOuterLocks() {
  while (count_ > 0) {
    IQRBSyncObject* lock = chain_[--count_];
    if (write_) lock->WriteUnlock();
    else lock->ReadUnlock();
  }
}

}  // namespace Qrbutil_ns
