#pragma once
// One executor: a worker thread that runs its task's Execute once per start and hands the
// result to the main thread as a queued call, which a cancel or a wait takes back unrun.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Components/Controls/QRBAsynch/QRBAsynch.h"

namespace Platform {
class Event;
}

class TQRBAsyncExecThread;

class TQRBAsynchExecBase : public IQRBAsyncExec, public IQQRAsyncExecMngd {
 public:
  explicit TQRBAsynchExecBase(std::wstring name);
  ~TQRBAsynchExecBase() override;
  TQRBAsynchExecBase(const TQRBAsynchExecBase&) = delete;
  TQRBAsynchExecBase& operator=(const TQRBAsynchExecBase&) = delete;

  // IQRBAsyncExecInfo
  bool IsStopped() override;
  bool IsInitialized() override;
  std::int32_t GetPriority() override;
  std::int64_t GetStartTime() override;
  IQRBAsyncTaskProc* GetTask() override;
  // IQRBAsyncExecCtrl
  bool SetTask(IQRBAsyncTaskProc* task) override;
  bool Start() override;
  bool Cancel() override;
  void Stop() override;
  bool WaitFor(std::int64_t timeoutMs) override;
  // IQQRAsyncExecMngd
  bool Release() override;
  bool Acquire() override;
  bool IsFree() override;

  // The queued result of a run, on the main thread.
  void ProcessResult();
  const std::wstring& GetName() const { return name_; }
  // The name, then "-T(<task>)" when a task is set; names the thread and the log lines.
  std::string GetDisplayName();
  // Runs whose result has been queued and not yet processed.
  std::int32_t GetPendingResults() const { return pendingResults_.load(); }
  // The task whose Execute runs on the executor thread now; null between runs.
  IQRBAsyncTaskProc* GetRunningTask() const { return running_.load(); }

 protected:
  virtual void ExecLoop();
  virtual void StartThread();
  virtual bool Init();

 private:
  friend class TQRBAsyncExecThread;
  // Runs the task once under the executor lock; answers the text of a failed run.
  bool RunOnce(std::wstring& failure);

  std::unique_ptr<TQRBAsyncExecThread> thread_;
  std::atomic<std::int32_t> initialised_{0};
  std::atomic<std::int32_t> stopped_{1};
  std::atomic<std::int32_t> pendingResults_{0};
  std::unique_ptr<Platform::Event> loopEvent_;
  // Held across a run, the processing of its result and a cancel; recursive, since a task's
  // ProcessResult may start it again.
  std::recursive_mutex execLock_;
  const std::wstring name_;
  std::atomic<IQRBAsyncTaskProc*> task_{nullptr};
  std::atomic<IQRBAsyncTaskProc*> running_{nullptr};
  std::atomic<std::int32_t> lent_{0};
  std::int32_t inPrepare_ = 0;
  std::atomic<std::int64_t> startTime_{0};
};

// Stands in for an executor where a task runs synchronously on the caller's thread.
class TQRBAsyncExecDummy : public IQRBAsyncExec {
 public:
  bool IsStopped() override { return false; }
  bool IsInitialized() override { return true; }
  std::int32_t GetPriority() override { return 0; }
  std::int64_t GetStartTime() override { return 0; }
  IQRBAsyncTaskProc* GetTask() override { return nullptr; }
  bool SetTask(IQRBAsyncTaskProc*) override { return true; }
  bool Start() override { return true; }
  bool Cancel() override { return true; }
  void Stop() override {}
  bool WaitFor(std::int64_t) override { return false; }
};

// The process's one dummy executor.
TQRBAsyncExecDummy& AsyncExecDummy();

// Applies a task's priority index to the calling thread: 0 background mode, 1 to 31 the
// priorities -15 to 15 (index - 16); other values leave it alone.
void ApplyAsyncThreadPriority(std::int32_t index);
