#pragma once
// Events in place of the system's event handles: signalled or not, reset by hand (manual
// reset) or by the one wait that sees the signal (auto reset). A thread may wait for several
// at once, as the timer and executor threads do.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace Platform {

class Event {
 public:
  enum class ResetMode { Manual, Auto };
  // Wait time that never ends.
  static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
  // What WaitAny answers when the time ran out.
  static constexpr int kTimeout = -1;

  Event(ResetMode reset, bool signalled);
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // Waits for the signal for at most timeoutMs (kInfinite: no limit); true when it came.
  bool Wait(std::uint32_t timeoutMs);
  // Waits until one of the events is signalled, for at most timeoutMs; answers the index of
  // the first signalled one (an auto-reset event is reset by this), or kTimeout.
  static int WaitAny(std::initializer_list<Event*> events, std::uint32_t timeoutMs);

  struct Waiter;

 private:
  // Under mutex_: takes the signal when it is set.
  bool TryTake();

  mutable std::mutex mutex_;
  const ResetMode reset_;
  bool signalled_;
  std::vector<Waiter*> waiters_;
};

}  // namespace Platform
