#pragma once
// A clock for the runtime protocol's tests that only moves when the test says so, and the
// formatter settings of a test (a message mask, optionally that clock), for test programs that
// link QRBUtil:
//   QrbTest::FakeClock clock;
//   Qrbinfo_ns::TQRBInfoFormatter formatter(QrbTest::Settings(0x104, &clock));
#include <atomic>
#include <cstdint>

#include "Platform/Clock.h"
#include "QRBUtil/InfoFormatterSettings.h"

namespace QrbTest {

// A counter of 1 MHz that only moves when the test says so, and a fixed wall clock.
struct FakeClock {
  std::atomic<std::int64_t> counter{1000000};
  Platform::LocalDateTime now{2021, 3, 4, 10, 15, 2, 123456, 4};

  void AdvanceUs(std::int64_t us) { counter += us; }
  Qrbinfo_ns::InfoFormatterClock Clock() {
    Qrbinfo_ns::InfoFormatterClock clock;
    clock.counter = [this] { return counter.load(); };
    clock.frequency = [] { return std::int64_t{1000000}; };
    clock.now = [this] { return now; };
    return clock;
  }
};

inline Qrbinfo_ns::InfoFormatterSettings Settings(std::uint32_t mask, FakeClock* clock = nullptr) {
  Qrbinfo_ns::InfoFormatterSettings settings;
  settings.messageMask = mask;
  if (clock) settings.clock = clock->Clock();
  return settings;
}

}  // namespace QrbTest
