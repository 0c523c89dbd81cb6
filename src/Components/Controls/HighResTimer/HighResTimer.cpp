#include "Components/Controls/HighResTimer/HighResTimer.h"

#include <algorithm>
#include <cwchar>
#include <thread>

#include "Platform/Event.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

using Platform::Event;
using Qrbinfo_ns::InfoFormatter;

namespace {

constexpr std::uint32_t kWmGetText = 0x000D;
// How long a tick waits for the main thread to take the call before it.
constexpr std::uint32_t kReleaseWaitMs = 500;
// How long a change of Enabled waits for the thread to confirm it.
constexpr std::uint32_t kAcknowledgeWaitMs = 1000;
// A release this much later than its tick is worth a line in the log.
constexpr std::int64_t kNotableDefermentMs = 100;

}  // namespace

// The timer's thread: waits the interval, then lets one call through when the main thread has
// taken the one before.
class THighResTimerThread {
 public:
  THighResTimerThread(THighResTimer* timer, bool synced)
      : nameProvider_(timer->nameProvider_),
        timer_(timer),
        wakeEvent_(timer->wakeEvent_.get()),
        acknowledgeEvent_(timer->acknowledgeEvent_.get()),
        releaseEvent_(Event::ResetMode::Auto, true),
        synced_(synced) {
    thread_ = std::thread([this] { Execute(); });
  }
  // Waits for the end of the thread; the owner marks it terminated and wakes it first.
  ~THighResTimerThread() {
    if (thread_.joinable()) thread_.join();
  }
  THighResTimerThread(const THighResTimerThread&) = delete;
  THighResTimerThread& operator=(const THighResTimerThread&) = delete;

  void Terminate() { terminated_.store(true); }
  std::uint32_t ThreadId() const { return threadId_.load(); }
  // The main thread took the released call: the next may go.
  void Release() { releaseEvent_.Set(); }
  bool IsCurrent() const { return thread_.get_id() == std::this_thread::get_id(); }

 private:
  std::wstring Name(const wchar_t* fallback) const {
    return nameProvider_ ? nameProvider_() : std::wstring(fallback);
  }

  void Execute() {
    threadId_.store(Platform::CurrentThreadId());
    Platform::SetCurrentThreadName(nameProvider_ ? Platform::ToUtf8(nameProvider_()) : "QRB_HRTIMER");
    auto& log = InfoFormatter();
    const std::uint32_t tid = threadId_.load();
    const std::uint32_t wnd = timer_->WindowHandle();
    log.PrintMessage(0x8004,
                     L"THighResTimerThread::Execute - %s(0x%08X) wnd-handle(0x%08x) -> enter loop ...",
                     Name(L"this").c_str(), tid, wnd);
    const wchar_t* self = L"THighResTimerThread::Execute";
    while (!terminated_.load()) {
      const std::uint32_t wait = timer_->enabled_.load() ? timer_->interval_.load() : Event::kInfinite;
      const bool woken = wakeEvent_->Wait(wait);
      if (terminated_.load()) break;
      if (woken) {
        wakeEvent_->Reset();
        acknowledgeEvent_->Set();
        continue;
      }
      const std::int64_t tick = log.GetTimeUs();
      const int which = Event::WaitAny({&releaseEvent_, wakeEvent_}, kReleaseWaitMs);
      if (which == 0) {
        ++releasedCalls_;
        timeouts_ = 0;
        const std::int64_t deferredMs = (log.GetTimeUs() - tick) / 1000;
        if (deferredMs >= kNotableDefermentMs) {
          log.PrintMessage(0x8003,
                           L"%s(0x%08X) - Detected notable deferment(%lli ms) of next timer call "
                           L"release, tmr-iv(%u ms) wnd(0x%08x) released-tmrcalls(%lli)!",
                           Name(self).c_str(), tid, static_cast<long long>(deferredMs),
                           timer_->interval_.load(), wnd, static_cast<long long>(releasedCalls_));
        }
        if (synced_) {
          THighResTimer* timer = timer_;
          Platform::Dispatcher::Instance().PostOwned(
              timer, [timer] { timer->WndProc(THighResTimer::kTimerMessage, 0, 0); });
        } else {
          releaseEvent_.Set();
          try {
            Qrbutil_ns::QRBDebug_Guarded(__FILE__, "THighResTimerThread::Execute", __LINE__,
                                         L"HRT->DoTimer()", [this] { timer_->DoTimer(); });
          } catch (...) {
            // Reported by the guard; the timer goes on with its next tick.
          }
        }
      } else if (which == Event::kTimeout) {
        ++timeouts_;
        log.PrintMessage(0x8001,
                         L"%s(0x%08X) - timeout(%u ms) on wait for preceding timer call, "
                         L"TOs-count(%hu), wnd(0x%08x)!",
                         Name(self).c_str(), tid, kReleaseWaitMs, static_cast<unsigned>(timeouts_), wnd);
      } else {
        wakeEvent_->Reset();
        acknowledgeEvent_->Set();
      }
    }
  }

  const THighResTimer::TNameProvider nameProvider_;
  std::int64_t releasedCalls_ = 0;
  std::uint16_t timeouts_ = 0;
  THighResTimer* const timer_;
  Event* const wakeEvent_;
  Event* const acknowledgeEvent_;
  Event releaseEvent_;
  const bool synced_;
  std::atomic<bool> terminated_{false};
  std::atomic<std::uint32_t> threadId_{0};
  std::thread thread_;  // last: started once everything above is set up
};

THighResTimer::THighResTimer(void* /*owner*/, TNameProvider nameProvider)
    : nameProvider_(std::move(nameProvider)),
      wakeEvent_(std::make_unique<Event>(Event::ResetMode::Manual, false)),
      acknowledgeEvent_(std::make_unique<Event>(Event::ResetMode::Manual, false)) {
  InfoFormatter().PrintMessage(0x8005, L"THighResTimer::Init allocated new window handle(0x%08X)",
                               WindowHandle());
  StartThread();
}

THighResTimer::~THighResTimer() {
  Qrbinfo_ns::TQRBFI trace(L"~THighResTimer::THighResTimer");
  SetEnabled(false);
  StopThread();
  wakeEvent_.reset();
  acknowledgeEvent_.reset();
  InfoFormatter().PrintMessage(0x205, L"%s Event handle closed", GetName().c_str());
  // A released call still queued must not reach a timer that is gone.
  Platform::Dispatcher::Instance().RemoveOwned(this);
}

std::wstring THighResTimer::GetName() const { return nameProvider_ ? nameProvider_() : std::wstring(); }

std::uint32_t THighResTimer::WindowHandle() const {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
}

void THighResTimer::SetInterval(std::uint32_t milliseconds) {
  if (interval_.exchange(milliseconds) == milliseconds) return;
  wakeEvent_->Set();
}

void THighResTimer::SetEnabled(bool enabled) {
  if (enabled_.load() == enabled) return;
  enabled_.store(enabled);
  acknowledgeEvent_->Reset();
  wakeEvent_->Set();
  // An unsynced handler that switches its timer runs on the timer thread, which cannot confirm
  // while it waits here; it sees the new state at its next wait.
  const bool fromTimerThread = thread_ && thread_->IsCurrent();
  if (!fromTimerThread && !acknowledgeEvent_->Wait(kAcknowledgeWaitMs)) {
    InfoFormatter().PrintMessage(0x202,
                                 L"Timeout on wait for response to state change; %s: State is now %d",
                                 GetName().c_str(), enabled ? 1 : 0);
  } else {
    InfoFormatter().PrintMessage(0x205, L"%s: State is now %d", GetName().c_str(), enabled ? 1 : 0);
  }
}

void THighResTimer::SetSynced(bool synced) {
  if (synced_ == synced) return;
  StopThread();
  // Calls released by the old thread go with it.
  Platform::Dispatcher::Instance().RemoveOwned(this);
  synced_ = synced;
  StartThread();
}

THighResTimer::TNotifyEvent THighResTimer::GetOnTimer() const {
  std::lock_guard lock(handlerMutex_);
  return onTimer_;
}

void THighResTimer::SetOnTimer(TNotifyEvent handler) {
  std::lock_guard lock(handlerMutex_);
  onTimer_ = std::move(handler);
}

void THighResTimer::StartThread() {
  wakeEvent_->Reset();
  thread_ = std::make_unique<THighResTimerThread>(this, synced_);
}

void THighResTimer::StopThread() {
  if (!thread_) return;
  auto& log = InfoFormatter();
  const std::wstring name = GetName();
  thread_->Terminate();
  log.PrintMessage(0x205, L"%s Thread 0x%08x termination signaled", name.c_str(), thread_->ThreadId());
  wakeEvent_->Set();
  log.PrintMessage(0x205, L"%s Thread event set. Waiting for end of thread", name.c_str());
  thread_.reset();
  log.PrintMessage(0x205, L"%s Killed thread", name.c_str());
}

void THighResTimer::DoTimer() {
  if (!enabled_.load() || inCall_.load()) return;
  TNotifyEvent handler = GetOnTimer();
  if (!handler) return;
  inCall_.store(true);
  // Cleared also when the handler throws: else the timer would never call again.
  struct Leave {
    std::atomic<bool>& flag;
    ~Leave() { flag.store(false); }
  } leave{inCall_};
  handler(this);
}

Platform::LResult THighResTimer::WndProc(std::uint32_t message, Platform::WParam wParam,
                                         Platform::LParam lParam) {
  if (message == kTimerMessage) {
    if (thread_) thread_->Release();
    Qrbutil_ns::QRBDebug_Guarded(__FILE__, "THighResTimer::WndProc", __LINE__, L"DoTimer()",
                                 [this] { DoTimer(); });
    return 0;
  }
  if (message == kWmGetText && lParam != 0) {
    const std::size_t size = static_cast<std::size_t>(wParam);
    if (size == 0) return 0;
    const std::wstring text = Platform::FormatW(L"THighResTimer(0x%08x)", WindowHandle());
    const std::size_t length = std::min(text.size(), size - 1);
    auto* buffer = reinterpret_cast<wchar_t*>(lParam);
    std::wmemcpy(buffer, text.data(), length);
    buffer[length] = L'\0';
    return static_cast<Platform::LResult>(length);
  }
  return 0;
}
