#pragma once
// The executor service: a pool of executors lent to tasks, and a cycle task of its own that,
// while executors are lent, starts every task whose scheduled run time has come.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"

class TQRBAsynchExecBase;
class TQRBAsynchServiceBase;

// Queues the service's cycle check for the main thread every millisecond until cancelled.
class TQRBTask_AsynchServiceBaseCycle : public TQRBAsyncTaskBase {
 public:
  TQRBTask_AsynchServiceBaseCycle();
  ~TQRBTask_AsynchServiceBaseCycle() override;

  void Prepare() override;
  void Execute() override;
  void ProcessResult() override;
  void OnCancel() override;

 private:
  std::atomic<TQRBAsynchServiceBase*> cycleService_{nullptr};
  // One check waits in the queue at most: a busy main thread gets no pile of them.
  std::atomic<bool> checkQueued_{false};
};

class TQRBAsynchServiceBaseData : public TQRBTask_AsynchServiceBaseCycle {
 public:
  IQRBAsyncExec* executor = nullptr;  // the cycle task's own, one of the service's list
  bool starting = false;
};

class TQRBAsynchServiceBase : public IQRBAsyncService {
 public:
  TQRBAsynchServiceBase();
  ~TQRBAsynchServiceBase() override;
  TQRBAsynchServiceBase(const TQRBAsynchServiceBase&) = delete;
  TQRBAsynchServiceBase& operator=(const TQRBAsynchServiceBase&) = delete;

  IQRBAsyncExec* AcquireExecutor(std::int32_t kind) override;
  void ReleaseExecutor(IQRBAsyncExec* executor) override;
  // Makes the pool hold at least count idle executors of the kind.
  void SetThreadCount(std::int32_t kind, std::uint32_t count);

  // On the main thread: starts every executor whose task's run time has come.
  void CycleCheck();
  std::size_t GetExecutorCount() const { return executors_.size(); }
  // Whether the cycle task is bound and running.
  bool IsCycleRunning();

 private:
  TQRBAsynchExecBase* Find(IQRBAsyncExec* executor) const;
  TQRBAsynchExecBase* Append();
  void StartCycle();

  std::vector<std::unique_ptr<TQRBAsynchExecBase>> executors_;  // in creation order
  TQRBAsyncTaskPtr<TQRBAsynchServiceBaseData> data_;
};
