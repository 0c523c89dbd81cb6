#include "Platform/Dispatcher.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/DebugSink.h"
#include "Platform/Text.h"

namespace Platform {

// The queue's records are members of Dispatcher::Impl, a type with linkage, so their namespace
// has a name.
namespace DispatcherQueue {

// What a sender waits on until the main thread has run its item.
struct SendState {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  LResult result = 0;
  std::exception_ptr error;

  void Finish(LResult value, std::exception_ptr failure) {
    {
      std::lock_guard lock(mutex);
      result = value;
      error = std::move(failure);
      finished = true;
    }
    done.notify_all();
  }

  LResult Wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return finished; });
    // Taken out, so that the sender's thread holds the last reference to the exception.
    if (std::exception_ptr failure = std::move(error)) {
      lock.unlock();
      std::rethrow_exception(failure);
    }
    return result;
  }
};

// Thrown and caught here, so that no temporary copy shares its message text with the one the
// sender rethrows: that text is then only ever released on the sender's thread.
std::exception_ptr MakeFailure(const char* text) {
  try {
    throw std::runtime_error(text);
  } catch (...) {
    return std::current_exception();
  }
}

struct Item {
  std::uint64_t sequence = 0;
  Dispatcher::Call call;  // empty for a message
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
  std::shared_ptr<SendState> send;  // null for a posted item
  const void* owner = nullptr;       // set for calls posted with PostOwned
};

struct ReceiverEntry {
  Dispatcher::ReceiverId id = 0;
  std::uint32_t message = 0;
  Dispatcher::Receiver receiver;
  // Cleared on unregistering, so that a delivery already under way skips it.
  std::atomic<bool> alive{true};
};

}  // namespace DispatcherQueue

namespace {

using namespace DispatcherQueue;

std::atomic<Dispatcher::ErrorReporter> g_errorReporter{nullptr};

void ReportError(const std::wstring& text) {
  if (Dispatcher::ErrorReporter reporter = g_errorReporter.load()) reporter(text);
  else DebugOutput(text);
}

// The thread the process started with: on Linux its thread ID is the process ID (also in a
// forked child, where the forking thread is the initial one).
bool IsInitialThread() { return ::gettid() == ::getpid(); }

void ReportPostedFailure(const char* what) {
  DebugOutput(L"Dispatcher::ProcessPending - a posted item threw: " + FromNarrow(what));
}

}  // namespace

struct Dispatcher::Impl {
  mutable std::mutex mutex;
  std::condition_variable workArrived;
  std::deque<Item> queue;
  std::uint64_t nextSequence = 0;
  // Empty until fixed, or until the initial thread asked first.
  std::atomic<std::thread::id> mainThread{};
  std::atomic<bool> fixed{false};
  std::atomic<bool> strayReported{false};
  std::vector<std::shared_ptr<ReceiverEntry>> receivers;  // in registration order
  ReceiverId nextReceiverId = 1;
  std::shared_ptr<const std::function<void()>> wakeHook;
  bool closing = false;

  void Enqueue(Item item) {
    std::shared_ptr<const std::function<void()>> hook;
    {
      std::lock_guard lock(mutex);
      if (closing) {
        if (item.send) {
          item.send->Finish(0, MakeFailure("Dispatcher is shutting down"));
        }
        return;
      }
      item.sequence = nextSequence++;
      queue.push_back(std::move(item));
      hook = wakeHook;
    }
    workArrived.notify_all();
    // Outside the lock: the hook may post to an event loop that calls back into us.
    if (hook && *hook) (*hook)();
  }

  LResult Deliver(std::uint32_t message, WParam wParam, LParam lParam) {
    std::vector<std::shared_ptr<ReceiverEntry>> targets;
    {
      std::lock_guard lock(mutex);
      for (const auto& entry : receivers) {
        if (entry->message == message) targets.push_back(entry);
      }
    }
    LResult answer = 0;
    for (const auto& entry : targets) {
      if (!entry->alive.load()) continue;
      LResult r = entry->receiver(message, wParam, lParam);
      if (r != 0) answer = r;
    }
    return answer;
  }

  void Run(Item& item) {
    LResult result = 0;
    std::exception_ptr error;
    try {
      if (item.call) {
        item.call();
      } else {
        result = Deliver(item.message, item.wParam, item.lParam);
      }
    } catch (const std::exception& e) {
      if (!item.send) ReportPostedFailure(e.what());
      error = std::current_exception();
    } catch (...) {
      if (!item.send) ReportPostedFailure("unknown exception");
      error = std::current_exception();
    }
    if (item.send) item.send->Finish(result, std::move(error));
  }
};

Dispatcher& Dispatcher::Instance() {
  static Dispatcher instance;
  return instance;
}

Dispatcher::Dispatcher() : impl_(std::make_unique<Impl>()) {}

Dispatcher::~Dispatcher() {
  // Senders still waiting would block forever once we are gone: they fail with an exception.
  std::deque<Item> left;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->closing = true;
    left.swap(impl_->queue);
  }
  for (Item& item : left) {
    if (item.send) {
      item.send->Finish(0, MakeFailure("Dispatcher destroyed before the item ran"));
    }
  }
}

void Dispatcher::SetMainThread() {
  impl_->mainThread.store(std::this_thread::get_id());
  impl_->fixed.store(true);
}

bool Dispatcher::IsMainThreadFixed() const { return impl_->fixed.load(); }

bool Dispatcher::IsMainThread() const {
  const std::thread::id self = std::this_thread::get_id();
  std::thread::id main = impl_->mainThread.load();
  if (main != std::thread::id()) return main == self;
  // Not fixed yet: a worker that asks first must not become the main thread.
  if (IsInitialThread()) {
    impl_->mainThread.compare_exchange_strong(main, self);
    return impl_->mainThread.load() == self;
  }
  if (!impl_->strayReported.exchange(true)) {
    ReportError(L"Dispatcher::IsMainThread - thread(" +
                std::to_wstring(static_cast<unsigned>(::gettid())) +
                L") asked for the main thread before it was fixed at start-up; it stays a worker");
  }
  return false;
}

Dispatcher::ErrorReporter Dispatcher::SetErrorReporter(ErrorReporter reporter) {
  return g_errorReporter.exchange(reporter);
}

void Dispatcher::Post(Call call) {
  if (!call) return;
  Item item;
  item.call = std::move(call);
  impl_->Enqueue(std::move(item));
}

void Dispatcher::Send(const Call& call) {
  if (!call) return;
  if (IsMainThread()) {
    call();
    return;
  }
  Item item;
  item.call = call;
  item.send = std::make_shared<SendState>();
  auto state = item.send;
  impl_->Enqueue(std::move(item));
  state->Wait();
}

void Dispatcher::PostOwned(const void* owner, Call call) {
  if (!call) return;
  Item item;
  item.call = std::move(call);
  item.owner = owner;
  impl_->Enqueue(std::move(item));
}

std::size_t Dispatcher::RemoveOwned(const void* owner) {
  if (!owner) return 0;
  std::deque<Item> removed;  // destroyed outside the lock: a call's captures may post again
  {
    std::lock_guard lock(impl_->mutex);
    auto& queue = impl_->queue;
    for (auto it = queue.begin(); it != queue.end();) {
      if (it->owner == owner) {
        removed.push_back(std::move(*it));
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
  }
  return removed.size();
}

Dispatcher::ReceiverId Dispatcher::RegisterReceiver(std::uint32_t message, Receiver receiver) {
  auto entry = std::make_shared<ReceiverEntry>();
  entry->message = message;
  entry->receiver = std::move(receiver);
  std::lock_guard lock(impl_->mutex);
  entry->id = impl_->nextReceiverId++;
  impl_->receivers.push_back(entry);
  return entry->id;
}

void Dispatcher::UnregisterReceiver(ReceiverId id) {
  std::lock_guard lock(impl_->mutex);
  auto& list = impl_->receivers;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if ((*it)->id == id) {
      (*it)->alive.store(false);
      list.erase(it);
      return;
    }
  }
}

bool Dispatcher::HasReceiver(std::uint32_t message) const {
  std::lock_guard lock(impl_->mutex);
  for (const auto& entry : impl_->receivers) {
    if (entry->message == message) return true;
  }
  return false;
}

void Dispatcher::PostMessage(std::uint32_t message, WParam wParam, LParam lParam) {
  Item item;
  item.message = message;
  item.wParam = wParam;
  item.lParam = lParam;
  impl_->Enqueue(std::move(item));
}

LResult Dispatcher::SendMessage(std::uint32_t message, WParam wParam, LParam lParam) {
  if (IsMainThread()) return impl_->Deliver(message, wParam, lParam);
  Item item;
  item.message = message;
  item.wParam = wParam;
  item.lParam = lParam;
  item.send = std::make_shared<SendState>();
  auto state = item.send;
  impl_->Enqueue(std::move(item));
  return state->Wait();
}

std::size_t Dispatcher::ProcessPending() {
  if (!IsMainThread()) return 0;
  std::uint64_t end;
  {
    std::lock_guard lock(impl_->mutex);
    end = impl_->nextSequence;
  }
  // Sequence numbers rather than a count: an item may pump again (a modal wait), and work
  // queued meanwhile still waits for the next call.
  std::size_t ran = 0;
  for (;;) {
    Item item;
    {
      std::lock_guard lock(impl_->mutex);
      if (impl_->queue.empty() || impl_->queue.front().sequence >= end) break;
      item = std::move(impl_->queue.front());
      impl_->queue.pop_front();
    }
    impl_->Run(item);
    ++ran;
  }
  return ran;
}

std::size_t Dispatcher::WaitAndProcess(std::chrono::milliseconds timeout) {
  if (!IsMainThread()) return 0;
  {
    std::unique_lock lock(impl_->mutex);
    impl_->workArrived.wait_for(lock, timeout, [this] { return !impl_->queue.empty(); });
  }
  return ProcessPending();
}

std::size_t Dispatcher::PendingCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->queue.size();
}

void Dispatcher::SetWakeHook(std::function<void()> hook) {
  std::shared_ptr<const std::function<void()>> stored;
  if (hook) stored = std::make_shared<const std::function<void()>>(std::move(hook));
  std::lock_guard lock(impl_->mutex);
  impl_->wakeHook = std::move(stored);
}

}  // namespace Platform
