#pragma once
// The base of every background job: binds the task to an executor lent by a service, starts
// (at once, after a cycle time, or synchronously on the caller), suspends starts while locked,
// cancels and waits. Subclasses supply the four hooks.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "Components/Controls/QRBAsynch/QRBAsynch.h"

class TQRBAsyncTaskBase;

// Ends a task made by TQRBAsyncTaskBase::Make through its Release.
struct TQRBAsyncTaskRelease {
  void operator()(TQRBAsyncTaskBase* task) const;
};

template <class T>
using TQRBAsyncTaskPtr = std::unique_ptr<T, TQRBAsyncTaskRelease>;

// A task on the heap is made by Make and ended by Release (its pointer's deleter): Release
// detaches the task, which waits for a run under way, before any of the subclass is destroyed.
// A plain new or delete of a task does not compile. A task that is a member or a local of its
// owner detaches in its own destructor (or its owner does before it goes).
class TQRBAsyncTaskBase : public IQRBAsyncTask {
 public:
  TQRBAsyncTaskBase(std::int32_t kind, IQRBAsyncService* service, std::wstring name);
  // Gives a held executor back, so that no executor keeps a task that is gone. A run under way
  // here would run on a task whose subclass is gone already: this one reports it.
  ~TQRBAsyncTaskBase() override;
  TQRBAsyncTaskBase(const TQRBAsyncTaskBase&) = delete;
  TQRBAsyncTaskBase& operator=(const TQRBAsyncTaskBase&) = delete;

  template <class T, class... Args>
  static TQRBAsyncTaskPtr<T> Make(Args&&... args) {
    return TQRBAsyncTaskPtr<T>(new T(std::forward<Args>(args)...));
  }
  // Detaches (a run under way ends first) and deletes the task made by Make.
  void Release();

  // IQRBAsyncTaskCtrl
  void SetService(IQRBAsyncService* service) override;
  void SetKind(std::int32_t kind) override;
  bool Start(bool synchronous) override;
  bool Cancel() override;
  bool Detach() override;
  IQRBAsyncExec* GetExecutor() override { return executor_.load(); }
  bool SetPriority(std::int32_t index) override;
  bool WaitFor(std::int64_t timeoutMs) override;
  void SetCycleTime(std::int32_t milliseconds) override;

  // IQRBAsyncTaskProc
  std::wstring GetName() override { return name_; }
  // The hooks: Execute on the executor thread (watch IsStopped), the others on the main thread.
  void Execute() override {}
  void Prepare() override {}
  void ProcessResult() override {}
  void OnCancel() override {}
  void Lock() override;
  void Unlock() override;
  std::int32_t GetLockCount() override { return lockCount_.load(); }
  bool IsStopped() override;
  std::int32_t GetPriority() override { return priority_.load(); }
  std::int64_t GetCycleTime() override { return cycleTime_; }
  std::int64_t GetNextRunTime() override { return nextRunTime_.load(); }
  void ClearNextRunTime() override { nextRunTime_.store(0); }

  // Sets (set = true) or clears the mask's pending bits. Setting succeeds only when none of
  // them was set, clearing only when one was; answers whether anything changed.
  bool UpdatePendingFlags(std::uint32_t mask, bool set);
  std::int32_t GetKind() const { return kind_.load(); }
  IQRBAsyncService* GetService() const { return service_.load(); }

 protected:
  // Only Make and Release reach these: a task is deleted after its run has ended.
  static void* operator new(std::size_t size) { return ::operator new(size); }
  static void operator delete(void* memory) { ::operator delete(memory); }

 private:
  bool HasExecutor() const { return executor_.load() && service_.load() && kind_.load() != 0; }
  void AcquireAndBind();
  void GiveBack();

  const std::wstring name_;
  // Set on the main thread; atomic because a run on the executor thread asks IsStopped.
  std::atomic<std::int32_t> kind_;
  std::atomic<std::int32_t> priority_{0};
  std::int64_t cycleTime_ = 0;
  std::atomic<std::int64_t> nextRunTime_{0};
  std::atomic<std::int32_t> lockCount_{0};
  std::atomic<std::uint32_t> pendingFlags_{0};
  std::atomic<IQRBAsyncService*> service_{nullptr};
  std::atomic<IQRBAsyncExec*> executor_{nullptr};
};
