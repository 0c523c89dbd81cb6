#pragma once
// Waits on the main thread while pumping the process's dispatcher, for tests whose results
// arrive as queued calls (needs only Platform):
//   ASSERT_TRUE(QrbTest::PumpUntil([&] { return results == 1; }));
//   QrbTest::PumpFor(50ms);   // for checks that something does not happen
#include <chrono>
#include <functional>

#include "Platform/Dispatcher.h"

namespace QrbTest {

// Pumps until done() holds or the time is up; answers done().
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto& dispatcher = Platform::Dispatcher::Instance();
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done() && std::chrono::steady_clock::now() < deadline)
    dispatcher.WaitAndProcess(std::chrono::milliseconds(2));
  return done();
}

inline void PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, span);
}

}  // namespace QrbTest
