/*
 * Lends executors from a list that grows on demand and runs the scheduled tasks bound to them. The
 * cycle task takes one executor of the same list; its loop there posts CycleCheck to the main
 * thread through the dispatcher, and CycleCheck starts each task that is due. AcquireExecutor sees
 * that the cycle runs, and ReleaseExecutor cancels it once no executor but the cycle's own is
 * lent.
 */
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"

#include <chrono>
#include <exception>
#include <thread>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBUtil/InfoFormatter.h"

namespace {
constexpr std::int32_t kExecutorKind = 1;
}  // namespace

TQRBTask_AsynchServiceBaseCycle::TQRBTask_AsynchServiceBaseCycle()
    : TQRBAsyncTaskBase(kExecutorKind, nullptr, L"ASYNC_SVC_CYCLE") {}

// Detached here, while the run that reads this object's members can still be waited for.
TQRBTask_AsynchServiceBaseCycle::~TQRBTask_AsynchServiceBaseCycle() { Detach(); }

void TQRBTask_AsynchServiceBaseCycle::Prepare() {
  // The cast gives null for a service of another class, and Execute then returns at once.
  cycleService_.store(dynamic_cast<TQRBAsynchServiceBase*>(GetService()));
}

void TQRBTask_AsynchServiceBaseCycle::Execute() {
  TQRBAsynchServiceBase* service = cycleService_.load();
  if (!service) return;
  while (!IsStopped()) {
    if (!checkQueued_.exchange(true)) {
      Platform::Dispatcher::Instance().PostOwned(service, [this, service] {
        // Cleared before the check runs, so the loop can queue the next one while a long check is
        // still busy.
        checkQueued_.store(false);
        service->CycleCheck();
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void TQRBTask_AsynchServiceBaseCycle::ProcessResult() {
  // A check taken back from the queue never clears the flag itself; left set, it would keep the
  // next run from posting anything.
  if (Platform::Dispatcher::Instance().RemoveOwned(cycleService_.load())) checkQueued_.store(false);
}

void TQRBTask_AsynchServiceBaseCycle::OnCancel() {
  if (Platform::Dispatcher::Instance().RemoveOwned(cycleService_.load())) checkQueued_.store(false);
}

TQRBAsynchServiceBase::TQRBAsynchServiceBase()
    : data_(TQRBAsyncTaskBase::Make<TQRBAsynchServiceBaseData>()) {}

TQRBAsynchServiceBase::~TQRBAsynchServiceBase() {
  // The cycle task lets go first, because the executor it runs on is in the list destroyed below.
  data_->Detach();
  for (auto& executor : executors_) {
    try {
      executor.reset();
    } catch (...) {
      Qrbinfo_ns::InfoFormatter().PrintMessage(
          0x10001, L"~TQRBAsynchServiceBase::TQRBAsynchServiceBase - Failed to free executer!");
    }
  }
  executors_.clear();
  data_.reset();
  // Checks queued by the cycle task would otherwise reach a service that is gone.
  Platform::Dispatcher::Instance().RemoveOwned(this);
}

TQRBAsynchExecBase* TQRBAsynchServiceBase::Find(IQRBAsyncExec* executor) const {
  for (const auto& e : executors_) {
    if (static_cast<IQRBAsyncExec*>(e.get()) == executor) return e.get();
  }
  return nullptr;
}

TQRBAsynchExecBase* TQRBAsynchServiceBase::Append() {
  // The number is the list size before the append: the first executor is AESTVCL0, the fourth
  // AESTVCL3.
  const std::wstring name =
      Platform::FormatW(L"AESTVCL%u", static_cast<unsigned>(executors_.size()));
  executors_.push_back(std::make_unique<TQRBAsynchExecBase>(name));
  return executors_.back().get();
}

IQRBAsyncExec* TQRBAsynchServiceBase::AcquireExecutor(std::int32_t kind) {
  if (kind != kExecutorKind) return nullptr;
  TQRBAsynchExecBase* found = nullptr;
  for (const auto& e : executors_) {
    if (e->IsFree()) {
      found = e.get();
      break;
    }
  }
  if (!found) found = Append();
  found->Acquire();
  StartCycle();
  return found;
}

void TQRBAsynchServiceBase::ReleaseExecutor(IQRBAsyncExec* executor) {
  TQRBAsynchExecBase* e = Find(executor);
  if (!e) return;
  e->Stop();
  e->Release();
  if (!e->IsFree()) return;
  for (const auto& other : executors_) {
    // The cycle's own executor is lent too; without this exception the cycle would keep itself
    // running.
    if (static_cast<IQRBAsyncExec*>(other.get()) != data_->executor && !other->IsFree()) return;
  }
  data_->Cancel();
}

// Only adds: with two executors a count of 3 appends one, and a count of 1 changes nothing.
void TQRBAsynchServiceBase::SetThreadCount(std::int32_t kind, std::uint32_t count) {
  if (kind != kExecutorKind) return;
  while (executors_.size() < count) Append();
}

void TQRBAsynchServiceBase::StartCycle() {
  TQRBAsynchServiceBaseData& data = *data_;
  // A call that comes back here while SetService is binding the cycle task ends at once instead of
  // binding it twice.
  if (data.starting) return;
  if (!data.GetExecutor()) {
    data.starting = true;
    struct Leave {
      bool& flag;
      ~Leave() { flag = false; }
    } leave{data.starting};
    data.SetService(this);
    data.executor = data.GetExecutor();
  }
  if (data.IsStopped()) data.Start(false);
}

void TQRBAsynchServiceBase::CycleCheck() {
  const std::int64_t now = Qrbinfo_ns::InfoFormatter().GetTimeMs();
  // By index: a start may lend or create executors meanwhile.
  for (std::size_t i = 0; i < executors_.size(); ++i) {
    TQRBAsynchExecBase* e = executors_[i].get();
    IQRBAsyncTaskProc* task = e->GetTask();
    if (!task) continue;
    // Zero means no run is scheduled. With now at 5000, a due time of 4990 starts the task and
    // 5010 waits for a later check.
    const std::int64_t due = task->GetNextRunTime();
    if (due != 0 && due <= now) e->Start();
  }
}

bool TQRBAsynchServiceBase::IsCycleRunning() { return data_->GetExecutor() && !data_->IsStopped(); }
