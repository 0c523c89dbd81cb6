#pragma once

#include <chrono>
#include <ctime>

namespace QrbTest {

// The calling thread's CPU time as a std::chrono clock. A bound on the cost of work done on one
// thread is taken with it: on a machine busy with other programs the wall clock also counts
// their turns, this clock only the thread's own.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return time_point(duration(static_cast<rep>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec));
  }
};

// Whole milliseconds of the thread's CPU time since from.
inline long long CpuMsSince(ThreadCpuClock::time_point from) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(ThreadCpuClock::now() - from).count();
}

}  // namespace QrbTest
