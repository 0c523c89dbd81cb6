#pragma once
// A timer that measures its interval on a thread of its own and still calls OnTimer on the
// main thread: the thread releases one call at a time, as a queued dispatcher call, and never a
// second before the main thread has taken the first, so a busy main thread loses ticks instead
// of piling them up. Unsynced, OnTimer runs on the timer thread itself.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/Dispatcher.h"

namespace Platform {
class Event;
}

class THighResTimer;
class THighResTimerThread;

class THighResTimer {
 public:
  using TNameProvider = std::function<std::wstring()>;
  using TNotifyEvent = std::function<void(THighResTimer* sender)>;

  // The message of one released timer call.
  static constexpr std::uint32_t kTimerMessage = 0x5700;

  // owner: the component that owns the timer (not used by it); the name provider names the
  // thread and the log lines and may be empty.
  explicit THighResTimer(void* owner, TNameProvider nameProvider = {});
  ~THighResTimer();
  THighResTimer(const THighResTimer&) = delete;
  THighResTimer& operator=(const THighResTimer&) = delete;

  std::uint32_t GetInterval() const { return interval_.load(); }
  // The new interval applies from the next wait.
  void SetInterval(std::uint32_t milliseconds);
  bool GetEnabled() const { return enabled_.load(); }
  // Waits up to 1000 ms for the thread to confirm the change.
  void SetEnabled(bool enabled);
  bool GetSynced() const { return synced_; }
  // A changed value replaces the thread.
  void SetSynced(bool synced);
  TNotifyEvent GetOnTimer() const;
  void SetOnTimer(TNotifyEvent handler);

  // The timer's window procedure, on the main thread: kTimerMessage takes a released call;
  // WM_GETTEXT (0x000D, wParam the buffer size in characters, lParam a wchar_t buffer) answers
  // "THighResTimer(0x%08x)" cut to the buffer.
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

  // The name from the provider, empty without one.
  std::wstring GetName() const;
  // The 32-bit handle that stands for the timer's window in log lines.
  std::uint32_t WindowHandle() const;

 private:
  friend class THighResTimerThread;
  // The timer call: OnTimer when enabled, assigned and not already in a call.
  void DoTimer();
  void StartThread();
  void StopThread();

  TNameProvider nameProvider_;
  std::atomic<std::uint32_t> interval_{1000};
  mutable std::mutex handlerMutex_;  // guards onTimer_, read by an unsynced timer thread
  TNotifyEvent onTimer_;
  std::atomic<bool> enabled_{false};
  std::atomic<bool> inCall_{false};
  bool synced_ = true;
  std::unique_ptr<Platform::Event> wakeEvent_;
  std::unique_ptr<Platform::Event> acknowledgeEvent_;
  std::unique_ptr<THighResTimerThread> thread_;
};
