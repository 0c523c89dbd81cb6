#pragma once
// Time: a monotonic counter in place of the performance counter, and the wall clock.
#include <cstdint>

namespace Platform {

// Monotonic counter and its frequency (ticks per second, at least 1 MHz).
std::int64_t PerformanceCounter();
std::int64_t PerformanceFrequency();
// Milliseconds of the monotonic clock (in place of the millisecond tick count).
std::uint32_t TickCountMs();

struct LocalDateTime {
  int year = 0, month = 0, day = 0;  // month 1-12, day 1-31
  int hour = 0, minute = 0, second = 0;
  int microsecond = 0;  // 0-999999
  int dayOfWeek = 0;    // 0 = Sunday
};

// The current local wall-clock time.
LocalDateTime NowLocal();
// Local wall-clock time of a Unix time in microseconds.
LocalDateTime ToLocal(std::int64_t unixMicroseconds);
// Unix time now, in microseconds.
std::int64_t NowUnixMicroseconds();

}  // namespace Platform
