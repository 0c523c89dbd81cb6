/*
 * Checks the timer's two ways of calling its handler: synced, where a call is queued and the main
 * thread runs it when it pumps, and unsynced, where the timer's own thread calls the handler. The
 * tests run on the main thread, so they decide by pumping, sleeping or ProcessPending whether a
 * queued call gets through. Handlers count into atomics, and the sleeping waits have a deadline,
 * so that a missing call fails the test instead of hanging it. Several tests also read the
 * protocol, which is flushed before its lines are compared.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "Components/Controls/HighResTimer/HighResTimer.h"
#include "Platform/Dispatcher.h"
#include "Platform/Text.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"
#include "support/ScratchFolder.h"

using namespace std::chrono_literals;

namespace {

Platform::Dispatcher& Main() { return Platform::Dispatcher::Instance(); }

// Waits without pumping until the timer has queued a call.
bool WaitForQueuedCall() {
  // Nothing is pumped here, so a call that arrives stays queued for the test to deal with; false
  // means none came within ten seconds.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (Main().PendingCount() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(1ms);
  return Main().PendingCount() > 0;
}

// Guard reports of the throwing handlers go to a folder of the test's own.
class ReportFolder {
 public:
  ReportFolder() { Qrbutil_ns::QRBDebug_SetReportFolder(Platform::FromUtf8(scratch_.Path().string())); }
  ~ReportFolder() { Qrbutil_ns::QRBDebug_SetReportFolder(L""); }

 private:
  // Destroyed after the destructor's body, so the report folder has been set anew before the
  // scratch folder goes.
  QrbTest::ScratchFolder scratch_;
};

THighResTimer::TNameProvider Named(const wchar_t* name) {
  // The lambda keeps the pointer, not the text, so the name must outlive the timer; string
  // literals do.
  return [name] { return std::wstring(name); };
}

}  // namespace

TEST(HighResTimer, StartsDisabledAtOneSecondSyncedAndNeverCallsWhileDisabled) {
  THighResTimer timer(nullptr);
  EXPECT_EQ(timer.GetInterval(), 1000u);
  EXPECT_FALSE(timer.GetEnabled());
  EXPECT_TRUE(timer.GetSynced());
  std::atomic<int> calls{0};
  timer.SetOnTimer([&](THighResTimer* sender) {
    EXPECT_EQ(sender, &timer);
    ++calls;
  });
  timer.SetInterval(10);
  QrbTest::PumpFor(60ms);
  EXPECT_EQ(calls.load(), 0);
  // A call already queued when the timer is disabled does not reach the handler.
  timer.SetEnabled(true);
  ASSERT_TRUE(WaitForQueuedCall());
  timer.SetEnabled(false);
  // The call queued before the switch is taken from the queue now, with the timer already
  // disabled.
  Main().ProcessPending();
  QrbTest::PumpFor(60ms);
  EXPECT_EQ(calls.load(), 0);
  // Enabled again, it calls on the main thread.
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> onMain{true};
  timer.SetOnTimer([&](THighResTimer*) {
    // Once false the flag stays false, so a later call on the right thread cannot hide an earlier
    // one elsewhere.
    onMain = onMain && std::this_thread::get_id() == mainId;
    ++calls;
  });
  timer.SetEnabled(true);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return calls.load() >= 3; }));
  EXPECT_TRUE(onMain.load());
}

TEST(HighResTimer, AHandlerThatPumpsGetsNoNestedCall) {
  THighResTimer timer(nullptr);
  std::atomic<int> depth{0}, deepest{0}, calls{0};
  timer.SetOnTimer([&](THighResTimer*) {
    // depth counts the handlers on the stack. During the 60 ms pump about twelve intervals of 5 ms
    // pass; a nested call would raise depth, and so deepest, to 2.
    const int now = ++depth;
    if (now > deepest) deepest = now;
    ++calls;
    QrbTest::PumpFor(60ms);  // the ticks released meanwhile arrive here
    --depth;
  });
  timer.SetInterval(5);
  timer.SetEnabled(true);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return calls.load() >= 3; }));
  timer.SetEnabled(false);
  EXPECT_EQ(deepest.load(), 1);
}

TEST(HighResTimer, ABlockedMainThreadGetsAtMostOneCallAfterwardsAndTheSkippedTicksAreLogged) {
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  THighResTimer timer(nullptr, Named(L"HRT_BLOCK"));
  std::atomic<int> calls{0};
  timer.SetOnTimer([&](THighResTimer*) { ++calls; });
  timer.SetInterval(100);
  timer.SetEnabled(true);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return calls.load() >= 1; }));
  // At a wait of 500 ms each, two seconds leave room for at least two timeouts, which the log
  // lines counted 1 and 2 below need.
  std::this_thread::sleep_for(2s);  // the main thread takes nothing
  EXPECT_LE(Main().PendingCount(), 1u);
  const int before = calls.load();
  Main().ProcessPending();
  EXPECT_LE(calls.load() - before, 1);
  timer.SetEnabled(false);
  Qrbinfo_ns::InfoFormatter().Flush();
  const auto lines = log.Texts();
  auto find = [&](const std::wstring& part) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find(part) != std::wstring::npos) return static_cast<long>(i);
    return -1L;
  };
  const long first = find(L"timeout(500 ms) on wait for preceding timer call, TOs-count(1),");
  const long second = find(L"timeout(500 ms) on wait for preceding timer call, TOs-count(2),");
  // These stop the test when a line is missing; otherwise lines[first] would be indexed with -1.
  ASSERT_GE(first, 0);
  ASSERT_GE(second, 0);
  EXPECT_LT(first, second);
  EXPECT_NE(lines[first].find(L"HRT_BLOCK(0x"), std::wstring::npos);
}

// The protocol's mask is opened before a timer's thread starts and closed after it ended: the
// thread reads it with every line.
TEST(HighResTimer, WritingEnabledUnchangedDoesNothingAndAChangeIsConfirmed) {
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  THighResTimer timer(nullptr, Named(L"HRT_STATE"));
  auto linesOf = [&](const std::function<void()>& action) {
    // The first flush and Clear drop lines still under way from earlier steps; the second flush
    // brings in those the action caused.
    Qrbinfo_ns::InfoFormatter().Flush();
    log.Clear();
    action();
    Qrbinfo_ns::InfoFormatter().Flush();
    return log.Texts();
  };
  auto unchanged = linesOf([&] { timer.SetEnabled(false); });
  EXPECT_FALSE(QrbTest::AnyContains(unchanged, L"State is now"));
  EXPECT_FALSE(QrbTest::AnyContains(unchanged, L"HRT_STATE"));
  auto changed = linesOf([&] { timer.SetEnabled(true); });
  EXPECT_TRUE(QrbTest::AnyContains(changed, L"HRT_STATE: State is now 1"));
  EXPECT_FALSE(QrbTest::AnyContains(changed, L"Timeout on wait"));
  auto again = linesOf([&] { timer.SetEnabled(true); });
  EXPECT_FALSE(QrbTest::AnyContains(again, L"State is now"));
}

TEST(HighResTimer, UnsyncedItCallsOnItsOwnNamedThreadWithoutPumping) {
  struct Case {
    const wchar_t* provided;  // null: no provider
    std::string threadName;
  } cases[] = {{nullptr, "QRB_HRTIMER"}, {L"LOGIC_MONITOR_TIMER", "LOGIC_MONITOR_TIMER"}};
  for (const Case& c : cases) {
    THighResTimer timer(nullptr, c.provided ? Named(c.provided) : THighResTimer::TNameProvider());
    timer.SetSynced(false);
    EXPECT_FALSE(timer.GetSynced());
    std::atomic<int> calls{0};
    std::atomic<bool> offMain{true};
    // The name is written on the timer's thread and read here; a string, unlike the atomics, needs
    // a lock for that.
    std::mutex nameMutex;
    std::string name;
    const auto mainId = std::this_thread::get_id();
    timer.SetOnTimer([&](THighResTimer*) {
      offMain = offMain && std::this_thread::get_id() != mainId;
      {
        std::lock_guard lock(nameMutex);
        name = Platform::CurrentThreadName();
      }
      ++calls;
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (calls.load() < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
    timer.SetEnabled(false);
    EXPECT_GE(calls.load(), 3);
    EXPECT_TRUE(offMain.load());
    std::lock_guard lock(nameMutex);
    EXPECT_EQ(name, c.threadName);
    // An unsynced timer goes past the dispatcher: although nothing was pumped, no call is waiting.
    EXPECT_EQ(Main().PendingCount(), 0u);
  }
}

TEST(HighResTimer, AnUnsyncedHandlerThatDisablesItsTimerDoesNotWaitForItself) {
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  THighResTimer timer(nullptr, Named(L"HRT_SELF"));
  timer.SetSynced(false);
  std::atomic<int> calls{0};
  // -1 means that the handler has not finished; the time is stored after SetEnabled returned, so a
  // value of 0 or more also ends the wait below.
  std::atomic<std::int64_t> switchMs{-1};
  timer.SetOnTimer([&](THighResTimer* sender) {
    ++calls;
    const auto before = std::chrono::steady_clock::now();
    sender->SetEnabled(false);
    switchMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before).count();
  });
  timer.SetInterval(5);
  timer.SetEnabled(true);
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (switchMs.load() < 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(2ms);
  ASSERT_GE(switchMs.load(), 0);
  // Waiting for the thread to answer from within that same thread could end only by timeout; a
  // quick return shows that no such wait took place.
  EXPECT_LT(switchMs.load(), 500);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(calls.load(), 1);
  EXPECT_FALSE(timer.GetEnabled());
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"HRT_SELF: State is now 0"));
  EXPECT_FALSE(log.Contains(L"Timeout on wait for response to state change"));
}

TEST(HighResTimer, AThrowingHandlerIsReportedAndTheTimerGoesOnInBothModes) {
  ReportFolder reports;
  for (bool synced : {true, false}) {
    SCOPED_TRACE(synced ? "synced" : "unsynced");
    QrbTest::LogCapture log;
    QrbTest::ProtocolMask mask;
    THighResTimer timer(nullptr, Named(L"HRT_THROW"));
    timer.SetSynced(synced);
    std::atomic<int> calls{0};
    timer.SetOnTimer([&](THighResTimer*) {
      // Counted before the throw, so reaching 3 proves two calls after the failed one.
      if (++calls == 1) throw std::runtime_error("handler failed");
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    ASSERT_TRUE(QrbTest::PumpUntil([&] { return calls.load() >= 3; }));
    timer.SetEnabled(false);
    Qrbinfo_ns::InfoFormatter().Flush();
    EXPECT_TRUE(log.Contains(synced ? L"DoTimer()" : L"HRT->DoTimer()"));
    EXPECT_TRUE(log.Contains(L"handler failed"));
  }
}

TEST(HighResTimer, TheTextQueryAnswersTheTimersNameCutToTheBuffer) {
  THighResTimer timer(nullptr);
  wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
  // The size includes the terminator: 5 gives four characters and a zero, "THig". The x's filled
  // in before show that the zero was written by the query.
  EXPECT_EQ(timer.WndProc(0x000D, 5, reinterpret_cast<Platform::LParam>(small)), 4);
  EXPECT_EQ(std::wstring(small), L"THig");
  wchar_t large[64] = {};
  const auto length = timer.WndProc(0x000D, 64, reinterpret_cast<Platform::LParam>(large));
  const std::wstring text(large);
  EXPECT_EQ(length, static_cast<Platform::LResult>(text.size()));
  // 16 characters of "THighResTimer(0x", eight for the value and the closing bracket make 25.
  EXPECT_EQ(text.size(), 25u);
  EXPECT_EQ(text.rfind(L"THighResTimer(0x", 0), 0u);
  EXPECT_EQ(text.back(), L')');
  EXPECT_EQ(timer.WndProc(0x000D, 0, reinterpret_cast<Platform::LParam>(small)), 0);
}

TEST(HighResTimer, ANewIntervalWakesTheThreadAndANewSyncedValueReplacesIt) {
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  THighResTimer timer(nullptr, Named(L"HRT_IV"));
  std::atomic<int> calls{0};
  timer.SetOnTimer([&](THighResTimer*) { ++calls; });
  timer.SetInterval(60000);
  timer.SetEnabled(true);
  // Gives the thread time to enter the one-minute wait, so that the new interval meets it there.
  QrbTest::PumpFor(30ms);
  EXPECT_EQ(calls.load(), 0);
  timer.SetInterval(5);  // without the wake-up the minute-long wait would run out first
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return calls.load() >= 2; }));
  timer.SetSynced(false);
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"HRT_IV Killed thread"));
  const int before = calls.load();
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  // Sleeping without pumping: a synced timer could not add a call here, so two more show that the
  // new thread calls by itself.
  while (calls.load() < before + 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  EXPECT_GE(calls.load(), before + 2);
}

TEST(HighResTimer, DestroyedWithACallQueuedItLeavesNothingBehind) {
  std::atomic<int> calls{0};
  std::vector<std::wstring> lines;
  {
    QrbTest::LogCapture log;
    QrbTest::ProtocolMask mask;
    auto timer = std::make_unique<THighResTimer>(nullptr, Named(L"HRT_GONE"));
    timer->SetOnTimer([&](THighResTimer*) { ++calls; });
    timer->SetInterval(5);
    timer->SetEnabled(true);
    ASSERT_TRUE(WaitForQueuedCall());
    // The call is still queued here, and its handler must not run once the timer is gone.
    timer.reset();
    Qrbinfo_ns::InfoFormatter().Flush();
    lines = log.Texts();
  }
  // Destroying the timer took the call out of the queue, so ProcessPending finds nothing to run.
  EXPECT_EQ(Main().PendingCount(), 0u);
  Main().ProcessPending();
  EXPECT_EQ(calls.load(), 0);
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"HRT_GONE Thread event set. Waiting for end of thread"));
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"HRT_GONE Event handle closed"));
}
