/*
 * Exercises events in both reset modes, first on one thread and then across threads. The
 * single-threaded tests poll with Wait(0) or a short WaitAny, so their results depend only on the
 * calls made before. The threaded tests sleep briefly before Set, so that the waiting side is most
 * likely blocked by then.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Platform/Event.h"

using Platform::Event;
using namespace std::chrono_literals;

TEST(Event, ManualResetStaysSetAutoResetGoesToTheOneWaitThatSeesIt) {
  struct Case {
    Event::ResetMode mode;
    bool secondWait;  // what a second wait after the first sees
  } cases[] = {{Event::ResetMode::Manual, true}, {Event::ResetMode::Auto, false}};
  for (const Case& c : cases) {
    Event event(c.mode, false);
    EXPECT_FALSE(event.Wait(0));
    event.Set();
    EXPECT_TRUE(event.Wait(0));
    EXPECT_EQ(event.Wait(0), c.secondWait);
    // Set followed by Reset leaves nothing for the next wait, in either mode.
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
  }
  Event initiallySet(Event::ResetMode::Auto, true);
  EXPECT_TRUE(initiallySet.Wait(0));
  EXPECT_FALSE(initiallySet.IsSet());
}

TEST(Event, WaitAnyAnswersTheFirstSignalledEventOrTheTimeout) {
  Event a(Event::ResetMode::Auto, false);
  Event b(Event::ResetMode::Manual, false);
  EXPECT_EQ(Event::WaitAny({&a, &b}, 20), Event::kTimeout);
  b.Set();
  EXPECT_EQ(Event::WaitAny({&a, &b}, 20), 1);
  a.Set();
  EXPECT_EQ(Event::WaitAny({&a, &b}, 20), 0);  // both set: the first in the list
  EXPECT_FALSE(a.IsSet());                      // taken by the wait
  EXPECT_TRUE(b.IsSet());
}

TEST(Event, ASetFromAnotherThreadWakesAWaitWithoutLimit) {
  Event a(Event::ResetMode::Auto, false);
  Event b(Event::ResetMode::Auto, false);
  std::thread setter([&] {
    std::this_thread::sleep_for(20ms);
    b.Set();
  });
  // Only b is ever set, so the answer has to be its index, 1.
  EXPECT_EQ(Event::WaitAny({&a, &b}, Event::kInfinite), 1);
  setter.join();
}

TEST(Event, OneSetOfAnAutoResetEventReleasesOneOfTwoWaiters) {
  Event event(Event::ResetMode::Auto, false);
  std::atomic<int> released{0};
  auto waiter = [&] {
    // The limit outlasts the 30 ms sleep below, and it lets the waiter that gets nothing end, so
    // join returns.
    if (event.Wait(300)) ++released;
  };
  std::thread first(waiter), second(waiter);
  std::this_thread::sleep_for(30ms);
  event.Set();
  first.join();
  second.join();
  EXPECT_EQ(released.load(), 1);
}
