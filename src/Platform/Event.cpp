/*
 * Lets threads block until a flag kept under a mutex is set. A wait puts one Waiter from its own
 * stack on the list of each event it watches, sleeps on it, then takes itself off and tests the
 * flags again. Set only wakes; the woken thread does the taking. Locks nest in one direction,
 * event first and then waiter.
 */
#include "Platform/Event.h"

#include <algorithm>
#include <condition_variable>

namespace Platform {

// One waiting thread; every event it waits for wakes it through this.
struct Event::Waiter {
  std::mutex mutex;
  std::condition_variable wake;
  // Set under the lock, so a notification that comes before the sleep starts is still seen.
  bool woken = false;

  void Notify() {
    {
      std::lock_guard lock(mutex);
      woken = true;
    }
    wake.notify_one();
  }
};

Event::Event(ResetMode reset, bool signalled) : reset_(reset), signalled_(signalled) {}

Event::~Event() = default;

void Event::Set() {
  std::lock_guard lock(mutex_);
  signalled_ = true;
  // All waiters are woken, even for an auto-reset event: the first to reach TryTake wins and the
  // others find it cleared. Holding mutex_ keeps each Waiter alive meanwhile, since its thread
  // needs this lock to unregister.
  for (Waiter* waiter : waiters_) waiter->Notify();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool Event::IsSet() const {
  std::lock_guard lock(mutex_);
  return signalled_;
}

bool Event::TryTake() {
  if (!signalled_) return false;
  if (reset_ == ResetMode::Auto) signalled_ = false;
  return true;
}

bool Event::Wait(std::uint32_t timeoutMs) { return WaitAny({this}, timeoutMs) == 0; }

int Event::WaitAny(std::initializer_list<Event*> events, std::uint32_t timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const bool forever = timeoutMs == kInfinite;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  Waiter waiter;
  auto unregister = [&](std::size_t count) {
    std::size_t i = 0;
    for (Event* event : events) {
      if (i++ == count) break;
      std::lock_guard lock(event->mutex_);
      auto& list = event->waiters_;
      list.erase(std::remove(list.begin(), list.end(), &waiter), list.end());
    }
  };
  for (;;) {
    // Test and register under each event's lock, so that no Set between the two is missed.
    std::size_t registered = 0;
    int index = 0;
    for (Event* event : events) {
      std::unique_lock lock(event->mutex_);
      if (event->TryTake()) {
        // Released first, so that this thread never holds two event locks at once.
        lock.unlock();
        unregister(registered);
        return index;
      }
      event->waiters_.push_back(&waiter);
      ++registered;
      ++index;
    }
    bool timedOut = false;
    {
      std::unique_lock lock(waiter.mutex);
      if (forever) {
        waiter.wake.wait(lock, [&] { return waiter.woken; });
      } else {
        timedOut = !waiter.wake.wait_until(lock, deadline, [&] { return waiter.woken; });
      }
      waiter.woken = false;
    }
    unregister(registered);
    if (timedOut) {
      // A signal that came with the deadline still counts.
      index = 0;
      for (Event* event : events) {
        std::lock_guard lock(event->mutex_);
        if (event->TryTake()) return index;
        ++index;
      }
      return kTimeout;
    }
  }
}

}  // namespace Platform
