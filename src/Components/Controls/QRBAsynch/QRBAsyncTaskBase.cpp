#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "QRBUtil/InfoFormatter.h"

namespace {
// Pending bit: a start came while the task was locked.
constexpr std::uint32_t kStartPending = 1;
constexpr std::uint32_t kLogTaskError = 0x10002;
}  // namespace

TQRBAsyncTaskBase::TQRBAsyncTaskBase(std::int32_t kind, IQRBAsyncService* service,
                                     std::wstring name)
    : name_(std::move(name)), kind_(kind) {
  if (kind != 0 && service) SetService(service);
}

TQRBAsyncTaskBase::~TQRBAsyncTaskBase() {
  auto* executor = dynamic_cast<TQRBAsynchExecBase*>(executor_.load());
  if (executor && executor->GetRunningTask() == static_cast<IQRBAsyncTaskProc*>(this))
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        kLogTaskError,
        L"TQRBAsyncTaskBase(%s) destroyed while its run is under way: it was not released "
        L"and its subclass did not detach",
        name_.c_str());
  Detach();
}

void TQRBAsyncTaskRelease::operator()(TQRBAsyncTaskBase* task) const {
  if (task) task->Release();
}

void TQRBAsyncTaskBase::Release() {
  // The executor goes back first, which stops it and waits for its run: the run ends while the
  // whole task still exists.
  Detach();
  delete this;
}

void TQRBAsyncTaskBase::AcquireAndBind() {
  IQRBAsyncExec* executor = service_.load()->AcquireExecutor(kind_.load());
  executor_.store(executor);
  if (executor) executor->SetTask(this);
}

void TQRBAsyncTaskBase::GiveBack() {
  IQRBAsyncExec* executor = executor_.load();
  IQRBAsyncService* service = service_.load();
  if (service && executor) service->ReleaseExecutor(executor);
  executor_.store(nullptr);
}

void TQRBAsyncTaskBase::SetService(IQRBAsyncService* service) {
  pendingFlags_.store(0);
  if (service_.load() && service_.load() != service && executor_.load()) {
    GiveBack();
    service_.store(nullptr);
  }
  service_.store(service);
  if (service && kind_.load() != 0 && !executor_.load()) AcquireAndBind();
}

void TQRBAsyncTaskBase::SetKind(std::int32_t kind) {
  const std::int32_t old = kind_.exchange(kind);
  if (!service_.load()) return;
  // An executor lent for another kind (or for a task that now takes none) goes back.
  if (executor_.load() && old != kind) GiveBack();
  if (kind != 0 && !executor_.load()) AcquireAndBind();
}

bool TQRBAsyncTaskBase::Start(bool synchronous) {
  if (lockCount_.load() == 0 && HasExecutor()) Cancel();
  if (synchronous) {
    // Hooks that ask for the executor meanwhile see one that is never stopped.
    struct Swap {
      std::atomic<IQRBAsyncExec*>& slot;
      IQRBAsyncExec* saved;
      ~Swap() { slot.store(saved); }
    } swap{executor_, executor_.exchange(&AsyncExecDummy())};
    Prepare();
    Execute();
    ProcessResult();
    return true;
  }
  if (!HasExecutor()) return false;
  if (lockCount_.load() > 0) {
    UpdatePendingFlags(kStartPending, true);
    return true;
  }
  IQRBAsyncExec* executor = executor_.load();
  if (cycleTime_ == 0) return executor->Start();
  executor->Cancel();
  // Each further start before the time has come moves the run out again.
  nextRunTime_.store(Qrbinfo_ns::InfoFormatter().GetTimeMs() + cycleTime_);
  return true;
}

bool TQRBAsyncTaskBase::Cancel() {
  if (!HasExecutor()) return false;
  UpdatePendingFlags(kStartPending, false);
  return executor_.load()->Cancel();
}

bool TQRBAsyncTaskBase::Detach() {
  const bool had = HasExecutor();
  if (had) GiveBack();
  executor_.store(nullptr);
  service_.store(nullptr);
  return had;
}

bool TQRBAsyncTaskBase::SetPriority(std::int32_t index) { return priority_.exchange(index) != index; }

bool TQRBAsyncTaskBase::WaitFor(std::int64_t timeoutMs) {
  return HasExecutor() ? executor_.load()->WaitFor(timeoutMs) : false;
}

void TQRBAsyncTaskBase::SetCycleTime(std::int32_t milliseconds) { cycleTime_ = milliseconds; }

void TQRBAsyncTaskBase::Lock() {
  if (lockCount_.fetch_add(1) == 0) Cancel();
}

void TQRBAsyncTaskBase::Unlock() {
  std::int32_t count = lockCount_.load();
  while (count > 0 && !lockCount_.compare_exchange_weak(count, count - 1)) {
  }
  if (count == 1 && (pendingFlags_.load() & kStartPending) != 0) Start(false);
}

bool TQRBAsyncTaskBase::IsStopped() {
  IQRBAsyncExec* executor = executor_.load();
  return executor && service_.load() && kind_.load() != 0 ? executor->IsStopped() : false;
}

bool TQRBAsyncTaskBase::UpdatePendingFlags(std::uint32_t mask, bool set) {
  std::uint32_t flags = pendingFlags_.load();
  for (;;) {
    if (set ? (flags & mask) != 0 : (flags & mask) == 0) return false;
    const std::uint32_t next = set ? (flags | mask) : (flags & ~mask);
    if (pendingFlags_.compare_exchange_weak(flags, next)) return true;
  }
}
