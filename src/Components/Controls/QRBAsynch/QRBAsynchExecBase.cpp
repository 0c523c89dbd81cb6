#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <thread>

#include "Platform/Dispatcher.h"
#include "Platform/Event.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

using Qrbinfo_ns::InfoFormatter;

namespace {

constexpr std::uint32_t kLogThreadError = 0x10002;
constexpr std::uint32_t kLogThreadFailure = 0x10001;
constexpr std::uint32_t kLogThreadDebug = 0x10004;
// Error box (kind 5 in bits 29 to 31), acknowledged with OK.
constexpr std::uint32_t kFailedRunBox = 5u << 29;

std::uint32_t Address32(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Background mode: this much above the nice value the thread started with.
constexpr int kBackgroundNice = 10;

}  // namespace

// The worker thread of one executor; created idle and started by the executor.
class TQRBAsyncExecThread {
 public:
  explicit TQRBAsyncExecThread(TQRBAsynchExecBase* executor) : executor_(executor) {}
  ~TQRBAsyncExecThread() {
    Terminate();
    WaitFor();
  }
  TQRBAsyncExecThread(const TQRBAsyncExecThread&) = delete;
  TQRBAsyncExecThread& operator=(const TQRBAsyncExecThread&) = delete;

  // Name and priority are read here, on the starting thread: the task may still be under
  // construction, and its virtual operations are not for another thread to call yet.
  void Start(std::string name, std::int32_t priority) {
    if (!thread_.joinable())
      thread_ = std::thread([this, name = std::move(name), priority] { Execute(name, priority); });
  }
  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  void WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
  }
  bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  void Execute(const std::string& name, std::int32_t priority) {
    Platform::SetCurrentThreadName(name);
    if (priority >= 0 && priority <= 31) ApplyAsyncThreadPriority(priority);
    try {
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBAsyncExecThread::Execute", __LINE__,
                                   L"FAE->ExecLoop()", [this] { executor_->ExecLoop(); });
    } catch (...) {
      // Reported by the guard; a std::thread that lets it go would end the process.
    }
  }

  TQRBAsynchExecBase* executor_;
  std::atomic<bool> terminated_{false};
  std::thread thread_;
};

void ApplyAsyncThreadPriority(std::int32_t index) {
  if (index < 0 || index > 31) return;
  // A positive change lowers the priority, which every thread may do; raising it needs the
  // right to, and without it the thread keeps what it has.
  const int change = index == 0 ? kBackgroundNice : 16 - index;
  if (change == 0) return;
  const id_t tid = Platform::CurrentThreadId();
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, tid);
  if (current == -1 && errno != 0) return;
  const int target = std::clamp(current + change, -20, 19);
  if (::setpriority(PRIO_PROCESS, tid, target) != 0) {
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
      InfoFormatter().PrintMessage(
          0x10003,
          L"TQRBAsynchExecBase - thread priority index(%d) not granted, err(0x%08X); the "
          L"thread keeps its priority",
          index, static_cast<unsigned>(errno));
    }
  }
}

TQRBAsyncExecDummy& AsyncExecDummy() {
  static TQRBAsyncExecDummy dummy;
  return dummy;
}

TQRBAsynchExecBase::TQRBAsynchExecBase(std::wstring name) : name_(std::move(name)) {}

TQRBAsynchExecBase::~TQRBAsynchExecBase() {
  Stop();
  // A thread stopped from its own run is waited for here, before its event goes.
  if (thread_) {
    thread_->Terminate();
    if (loopEvent_) loopEvent_->Set();
    thread_.reset();
  }
  // A result queued for a run the executor no longer knows must not reach it.
  Platform::Dispatcher::Instance().RemoveOwned(this);
}

bool TQRBAsynchExecBase::IsStopped() { return stopped_.load() == 1; }

bool TQRBAsynchExecBase::IsInitialized() { return initialised_.load() == 1; }

std::int32_t TQRBAsynchExecBase::GetPriority() {
  IQRBAsyncTaskProc* task = task_.load();
  return task ? task->GetPriority() : 0;
}

std::int64_t TQRBAsynchExecBase::GetStartTime() { return startTime_.load(); }

IQRBAsyncTaskProc* TQRBAsynchExecBase::GetTask() { return task_.load(); }

std::string TQRBAsynchExecBase::GetDisplayName() {
  std::wstring text = name_;
  if (IQRBAsyncTaskProc* task = task_.load()) text += L"-T(" + task->GetName() + L")";
  return Platform::ToUtf8(text);
}

bool TQRBAsynchExecBase::SetTask(IQRBAsyncTaskProc* task) {
  if (IsInitialized()) Cancel();
  {
    std::lock_guard lock(execLock_);
    task_.store(task);
  }
  return Init();
}

bool TQRBAsynchExecBase::Init() {
  if (IsInitialized()) return true;
  try {
    loopEvent_ = std::make_unique<Platform::Event>(Platform::Event::ResetMode::Auto, false);
  } catch (const std::exception&) {
    InfoFormatter().PrintMessage(kLogThreadError,
                                 L"AEB(0x%08X)::Init -> failed to create loop event! err(0x%08X)",
                                 Address32(this), static_cast<unsigned>(errno));
    return false;
  }
  StartThread();
  std::int32_t expected = 0;
  initialised_.compare_exchange_strong(expected, 1);
  return true;
}

void TQRBAsynchExecBase::StartThread() {
  if (!thread_) thread_ = std::make_unique<TQRBAsyncExecThread>(this);
  thread_->Start(GetDisplayName(), GetPriority());
}

void TQRBAsynchExecBase::ExecLoop() {
  auto& log = InfoFormatter();
  auto logTask = [&](const wchar_t* format) {
    if (log.Passes(kLogThreadDebug)) log.PrintMessage(kLogThreadDebug, format, GetDisplayName().c_str());
  };
  while (!thread_->Terminated()) {
    if (!loopEvent_->Wait(Platform::Event::kInfinite)) {
      log.PrintMessage(kLogThreadError,
                       L"AEB(0x%08X)::ExecLoop -> failed to wait for loop event! err(0x%08X)",
                       Address32(this), static_cast<unsigned>(errno));
      continue;
    }
    if (thread_->Terminated()) break;
    logTask(L"Task %S got event");
    if (IsStopped()) continue;
    std::wstring failure;
    if (!RunOnce(failure)) {
      // Shown after the lock is let go and without waiting: a main thread that waits in
      // Cancel for this lock could never show it.
      Platform::Dispatcher::Instance().Post([failure] {
        InfoFormatter().ShowMessageBox(kFailedRunBox, failure, L"O");
      });
    }
  }
}

bool TQRBAsynchExecBase::RunOnce(std::wstring& failure) {
  auto& log = InfoFormatter();
  auto logTask = [&](const wchar_t* format) {
    if (log.Passes(kLogThreadDebug)) log.PrintMessage(kLogThreadDebug, format, GetDisplayName().c_str());
  };
  std::lock_guard lock(execLock_);
  loopEvent_->Reset();
  IQRBAsyncTaskProc* task = task_.load();
  if (IsStopped() || !task) return true;
  pendingResults_.fetch_add(1);
  try {
    logTask(L"Task %S running...");
    startTime_.store(log.GetTimeUs());
    struct Running {
      std::atomic<IQRBAsyncTaskProc*>& slot;
      ~Running() { slot.store(nullptr); }
    } running{running_};
    running_.store(task);
    task->Execute();
    logTask(L"Task %S finished");
    if (!IsStopped()) {
      logTask(L"Task %S queuing result..");
      Platform::Dispatcher::Instance().PostOwned(this, [this] { ProcessResult(); });
      logTask(L"Task %S queuing result done");
    }
    return true;
  } catch (const Qrbutil_ns::Exception& e) {
    failure = e.Message();
  } catch (const std::exception& e) {
    failure = Platform::FromNarrow(e.what());
  } catch (...) {
    failure.clear();
  }
  // A run that failed made no result: nothing is left to process for it.
  pendingResults_.fetch_sub(1);
  if (failure.empty()) {
    log.PrintMessage(kLogThreadFailure, L"TQRBAsynchExecBase::ExecLoop : Taskloop failed!");
    failure = L"Asynch thread Taskloop failed";
  } else {
    log.PrintMessage(kLogThreadFailure, L"TQRBAsynchExecBase::ExecLoop : %s", failure.c_str());
  }
  return false;
}

void TQRBAsynchExecBase::ProcessResult() {
  auto& log = InfoFormatter();
  std::lock_guard lock(execLock_);
  if (pendingResults_.load() <= 0) return;
  IQRBAsyncTaskProc* task = task_.load();
  if (!task) return;
  task->ClearNextRunTime();
  if (IsStopped()) return;
  pendingResults_.store(0);
  const bool logging = log.Passes(kLogThreadDebug);
  if (logging) log.PrintMessage(kLogThreadDebug, L"Task %S processing result...", GetDisplayName().c_str());
  task->ProcessResult();
  if (logging) log.PrintMessage(kLogThreadDebug, L"Task %S processing result finished", GetDisplayName().c_str());
}

bool TQRBAsynchExecBase::Start() {
  if (!IsInitialized() || !Cancel()) return false;
  {
    std::lock_guard lock(execLock_);
    if (IQRBAsyncTaskProc* task = task_.load()) {
      ++inPrepare_;
      struct Leave {
        std::int32_t& count;
        ~Leave() { --count; }
      } leave{inPrepare_};
      task->Prepare();
    }
  }
  std::int32_t expected = 1;
  stopped_.compare_exchange_strong(expected, 0);
  auto& log = InfoFormatter();
  if (log.Passes(kLogThreadDebug)) log.PrintMessage(kLogThreadDebug, L"Task %S set event", GetDisplayName().c_str());
  loopEvent_->Set();
  return true;
}

bool TQRBAsynchExecBase::Cancel() {
  if (!IsInitialized()) return false;
  IQRBAsyncTaskProc* task = task_.load();
  if (task) task->ClearNextRunTime();
  std::int32_t expected = 0;
  if (!stopped_.compare_exchange_strong(expected, 1)) return true;  // already stopped
  auto& log = InfoFormatter();
  const bool logging = log.Passes(kLogThreadDebug);
  // Waits here for a run under way: its result is dropped, since it finds the executor stopped.
  std::lock_guard lock(execLock_);
  if (pendingResults_.load() > 0) {
    pendingResults_.store(0);
    Platform::Dispatcher::Instance().RemoveOwned(this);
    if (logging) {
      log.PrintMessage(kLogThreadDebug, L"Task %S processing reset on cancel ...", GetDisplayName().c_str());
      log.PrintMessage(kLogThreadDebug, L"Task %S processing reset on cancel finished",
                       GetDisplayName().c_str());
    }
  } else if (logging) {
    log.PrintMessage(kLogThreadDebug, L"Task %S reset on cancel, without taskcancel", GetDisplayName().c_str());
  }
  if (task) task->OnCancel();
  return true;
}

void TQRBAsynchExecBase::Stop() {
  if (!IsInitialized() || !Cancel()) return;
  std::int32_t expected = 1;
  initialised_.compare_exchange_strong(expected, 0);
  if (thread_) {
    thread_->Terminate();
    loopEvent_->Set();
    // Stopped from its own run the thread cannot be waited for; it ends when the run returns.
    if (thread_->IsCurrent()) return;
    thread_->WaitFor();
    thread_.reset();
  }
  loopEvent_.reset();
  task_.store(nullptr);
}

bool TQRBAsynchExecBase::WaitFor(std::int64_t timeoutMs) {
  if (!IsInitialized()) return false;
  if (IsStopped()) return true;
  auto& log = InfoFormatter();
  const bool forever = timeoutMs == kAsyncWaitInfinite;
  const std::int64_t deadline = log.GetTimeMs() + timeoutMs;
  for (;;) {
    {
      std::unique_lock lock(execLock_, std::try_to_lock);
      if (lock.owns_lock() && pendingResults_.load() > 0) {
        Platform::Dispatcher::Instance().RemoveOwned(this);
        ProcessResult();
        return true;
      }
    }
    if (!forever && log.GetTimeMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool TQRBAsynchExecBase::Release() {
  std::int32_t expected = 1;
  if (!lent_.compare_exchange_strong(expected, 0)) return false;
  task_.store(nullptr);
  return true;
}

bool TQRBAsynchExecBase::Acquire() {
  std::int32_t expected = 0;
  return lent_.compare_exchange_strong(expected, 1);
}

bool TQRBAsynchExecBase::IsFree() { return lent_.load() == 0; }
