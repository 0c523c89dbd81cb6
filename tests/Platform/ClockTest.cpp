#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "Platform/Clock.h"

using namespace Platform;

namespace {

// Runs a test body in a fixed time zone; each test runs in its own process.
void UseTimeZone(const char* tz) {
  ::setenv("TZ", tz, 1);
  ::tzset();
}

}  // namespace

TEST(Clock, PerformanceCounterIsMonotonicNanoseconds) {
  EXPECT_EQ(PerformanceFrequency(), 1'000'000'000);
  const std::int64_t a = PerformanceCounter();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::int64_t b = PerformanceCounter();
  EXPECT_GE(b - a, 20'000'000);
  EXPECT_LT(b - a, 5'000'000'000);
}

TEST(Clock, TickCountFollowsTheCounter) {
  const std::uint32_t t0 = TickCountMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const std::uint32_t elapsed = TickCountMs() - t0;  // unsigned difference survives a wrap
  EXPECT_GE(elapsed, 30u);
  EXPECT_LT(elapsed, 5000u);
}

TEST(Clock, ToLocalBreaksDownUnixMicroseconds) {
  UseTimeZone("UTC0");
  struct Case {
    std::int64_t micros;
    LocalDateTime expected;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0, 4}},
      {1'709'210'096'123'456, {2024, 2, 29, 12, 34, 56, 123'456, 4}},
      {-1, {1969, 12, 31, 23, 59, 59, 999'999, 3}},
      {-1'500'000, {1969, 12, 31, 23, 59, 58, 500'000, 3}},
  };
  for (const auto& c : cases) {
    const LocalDateTime t = ToLocal(c.micros);
    EXPECT_EQ(t.year, c.expected.year) << c.micros;
    EXPECT_EQ(t.month, c.expected.month) << c.micros;
    EXPECT_EQ(t.day, c.expected.day) << c.micros;
    EXPECT_EQ(t.hour, c.expected.hour) << c.micros;
    EXPECT_EQ(t.minute, c.expected.minute) << c.micros;
    EXPECT_EQ(t.second, c.expected.second) << c.micros;
    EXPECT_EQ(t.microsecond, c.expected.microsecond) << c.micros;
    EXPECT_EQ(t.dayOfWeek, c.expected.dayOfWeek) << c.micros;
  }
}

TEST(Clock, ToLocalAppliesTheTimeZone) {
  UseTimeZone("XST-2");  // two hours east of UTC, no daylight saving
  const LocalDateTime t = ToLocal(0);
  EXPECT_EQ(t.year, 1970);
  EXPECT_EQ(t.hour, 2);
}

TEST(Clock, NowAgreesWithTheSystemClock) {
  UseTimeZone("UTC0");
  const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
  const std::int64_t now = NowUnixMicroseconds();
  const LocalDateTime local = NowLocal();
  EXPECT_GE(now / 1'000'000, before);
  EXPECT_LE(now / 1'000'000, before + 5);
  EXPECT_GE(local.year, 2024);
  EXPECT_GE(local.microsecond, 0);
  EXPECT_LE(local.microsecond, 999'999);
}
