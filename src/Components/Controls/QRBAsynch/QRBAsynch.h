#pragma once
// The interfaces of background work: tasks whose runs go to executor threads lent by an
// executor service, and whose results come back to the main thread through the dispatcher.
#include <cstdint>
#include <string>

class IQRBAsyncTaskProc;

class IQRBAsyncExecInfo {
 public:
  virtual ~IQRBAsyncExecInfo() = default;
  virtual bool IsStopped() = 0;
  virtual bool IsInitialized() = 0;
  // The task's priority index, 0 without task.
  virtual std::int32_t GetPriority() = 0;
  // Start of the current run, microseconds.
  virtual std::int64_t GetStartTime() = 0;
  virtual IQRBAsyncTaskProc* GetTask() = 0;
};

class IQRBAsyncExecCtrl {
 public:
  virtual ~IQRBAsyncExecCtrl() = default;
  virtual bool SetTask(IQRBAsyncTaskProc* task) = 0;
  virtual bool Start() = 0;
  // True when the executor is stopped afterwards; false when it was never set up.
  virtual bool Cancel() = 0;
  virtual void Stop() = 0;
  // Milliseconds; kAsyncWaitInfinite waits without deadline. True when a result was processed
  // or the executor was already stopped.
  virtual bool WaitFor(std::int64_t timeoutMs) = 0;
};

// The wait time without deadline.
inline constexpr std::int64_t kAsyncWaitInfinite = 0xFFFFFFFF;

class IQRBAsyncExec : public IQRBAsyncExecInfo, public IQRBAsyncExecCtrl {};

// The service's side of an executor: lending.
class IQQRAsyncExecMngd {
 public:
  virtual ~IQQRAsyncExecMngd() = default;
  virtual bool Release() = 0;
  virtual bool Acquire() = 0;
  virtual bool IsFree() = 0;
};

class IQRBAsyncService {
 public:
  virtual ~IQRBAsyncService() = default;
  // Kind 1 is the only kind; any other gives null.
  virtual IQRBAsyncExec* AcquireExecutor(std::int32_t kind) = 0;
  virtual void ReleaseExecutor(IQRBAsyncExec* executor) = 0;
};

// The owner's side of a task.
class IQRBAsyncTaskCtrl {
 public:
  virtual ~IQRBAsyncTaskCtrl() = default;
  virtual void SetService(IQRBAsyncService* service) = 0;
  virtual void SetKind(std::int32_t kind) = 0;
  virtual bool Start(bool synchronous) = 0;
  virtual bool Cancel() = 0;
  virtual bool Detach() = 0;
  virtual IQRBAsyncExec* GetExecutor() = 0;
  virtual bool SetPriority(std::int32_t index) = 0;
  virtual bool WaitFor(std::int64_t timeoutMs) = 0;
  virtual void SetCycleTime(std::int32_t milliseconds) = 0;
};

// The executor's and the service's side of a task.
class IQRBAsyncTaskProc {
 public:
  virtual ~IQRBAsyncTaskProc() = default;
  virtual void Execute() = 0;
  virtual void Prepare() = 0;
  virtual void ProcessResult() = 0;
  virtual void OnCancel() = 0;
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
  virtual std::int32_t GetLockCount() = 0;
  virtual bool IsStopped() = 0;
  virtual std::wstring GetName() = 0;
  virtual std::int32_t GetPriority() = 0;
  virtual std::int64_t GetCycleTime() = 0;
  virtual std::int64_t GetNextRunTime() = 0;
  virtual void ClearNextRunTime() = 0;
};

class IQRBAsyncTask : public IQRBAsyncTaskCtrl, public IQRBAsyncTaskProc {};
