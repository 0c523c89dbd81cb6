#pragma once
// The main-thread dispatcher, in place of hidden windows and window messages. Work posted or
// sent from any thread runs on the main thread, in order. Headless code and tests pump it
// with ProcessPending/WaitAndProcess; the GUI installs a wake hook that schedules the pump
// from its own event loop.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Platform {

// Pointer-sized message parameters and result, as window messages carry them.
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// Message numbers as the system numbers them: user messages start here.
constexpr std::uint32_t kUserMessageBase = 0x0400;

class Dispatcher {
 public:
  using Call = std::function<void()>;
  using Receiver = std::function<LResult(std::uint32_t message, WParam wParam, LParam lParam)>;
  using ReceiverId = std::uint64_t;

  // The process's dispatcher. Every entry point and test main fixes its main thread with
  // SetMainThread before anything else runs.
  static Dispatcher& Instance();

  // Makes the calling thread the main thread.
  void SetMainThread();
  // Until SetMainThread has run, only the process's initial thread counts as the main
  // thread, whoever touches the dispatcher first; a question from another thread before
  // then is reported once through the error reporter and answered false.
  bool IsMainThread() const;
  bool IsMainThreadFixed() const;

  // Where the dispatcher reports misuse; without a reporter the text goes to the debug
  // output. The runtime protocol installs itself at start-up. Returns the one before.
  using ErrorReporter = void (*)(const std::wstring& text);
  static ErrorReporter SetErrorReporter(ErrorReporter reporter);

  // Queues a call for the main thread and returns at once.
  void Post(Call call);
  // Runs the call on the main thread and waits until it has run; a direct call on the main
  // thread. Exceptions thrown by the call are rethrown in the caller.
  void Send(const Call& call);
  // Queues a call under an owner token (any address the owner stands for), so that the owner
  // can take back what has not run yet; RemoveOwned answers how many it removed. A removed
  // call never runs.
  void PostOwned(const void* owner, Call call);
  std::size_t RemoveOwned(const void* owner);

  // Receivers of message numbers. Several receivers may register for one number; a message
  // goes to each in registration order, and SendMessage answers the last non-zero result.
  ReceiverId RegisterReceiver(std::uint32_t message, Receiver receiver);
  void UnregisterReceiver(ReceiverId id);
  bool HasReceiver(std::uint32_t message) const;
  // Queue the message for the main thread.
  void PostMessage(std::uint32_t message, WParam wParam, LParam lParam);
  // Deliver on the main thread and wait for the answer (0 when nobody receives it).
  LResult SendMessage(std::uint32_t message, WParam wParam, LParam lParam);

  // Runs everything queued so far on the calling (main) thread; returns how many items ran.
  // Does nothing when called from another thread.
  std::size_t ProcessPending();
  // Waits up to timeout for work, then processes it; returns how many items ran.
  std::size_t WaitAndProcess(std::chrono::milliseconds timeout);
  // Items waiting to run.
  std::size_t PendingCount() const;

  // Called (from any thread) whenever work is queued, so that an event loop can schedule
  // ProcessPending on the main thread. Pass nullptr to remove.
  void SetWakeHook(std::function<void()> hook);

  Dispatcher();
  ~Dispatcher();
  Dispatcher(const Dispatcher&) = delete;
  Dispatcher& operator=(const Dispatcher&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform
