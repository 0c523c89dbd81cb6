#include "Platform/Clock.h"

#include <chrono>
#include <ctime>

namespace Platform {

std::int64_t PerformanceCounter() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::int64_t PerformanceFrequency() { return 1'000'000'000; }

std::uint32_t TickCountMs() {
  // Wraps after about 49.7 days, as the millisecond tick count does.
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

LocalDateTime ToLocal(std::int64_t unixMicroseconds) {
  // Floor division, so that times before 1970 keep a microsecond part in 0..999999.
  std::int64_t seconds = unixMicroseconds / 1'000'000;
  std::int64_t micros = unixMicroseconds % 1'000'000;
  if (micros < 0) {
    micros += 1'000'000;
    --seconds;
  }
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  LocalDateTime result;
  if (localtime_r(&t, &tm) == nullptr) return result;
  result.year = tm.tm_year + 1900;
  result.month = tm.tm_mon + 1;
  result.day = tm.tm_mday;
  result.hour = tm.tm_hour;
  result.minute = tm.tm_min;
  result.second = tm.tm_sec;
  result.microsecond = static_cast<int>(micros);
  result.dayOfWeek = tm.tm_wday;
  return result;
}

std::int64_t NowUnixMicroseconds() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

LocalDateTime NowLocal() { return ToLocal(NowUnixMicroseconds()); }

}  // namespace Platform
