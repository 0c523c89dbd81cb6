#include <gtest/gtest.h>

#include <sys/resource.h>

#include <stdexcept>
#include <thread>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Platform/ThreadName.h"
#include "QRBUtil/Assert.h"
#include "RecordingTask.h"
#include "support/MessageBoxRecorder.h"
#include "support/ProtocolLog.h"

using namespace QrbAsynchTest;

namespace {

// An executor of its own, without a service, so that the dispatcher's queue holds nothing but
// its results.
struct LoneExecutor {
  LoneExecutor() : task(nullptr) { executor.SetTask(&task); }
  ~LoneExecutor() { executor.Stop(); }
  RecordingTask task;
  TQRBAsynchExecBase executor{L"AEXTEST"};
};

// Waits without pumping until the executor's run has queued its result.
bool WaitQueued() {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (Platform::Dispatcher::Instance().PendingCount() == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  return Platform::Dispatcher::Instance().PendingCount() > 0;
}

}  // namespace

TEST(QRBAsynchExec, ACancelBetweenARunAndItsQueuedResultDropsTheResultAndCallsOnCancel) {
  LoneExecutor lone;
  ASSERT_TRUE(lone.executor.Start());
  ASSERT_TRUE(WaitQueued());
  EXPECT_EQ(lone.executor.GetPendingResults(), 1);
  EXPECT_TRUE(lone.executor.Cancel());
  EXPECT_TRUE(lone.executor.IsStopped());
  EXPECT_EQ(Platform::Dispatcher::Instance().PendingCount(), 0u);
  PumpFor(50ms);
  EXPECT_EQ(lone.task.results.load(), 0);
  EXPECT_EQ(lone.task.cancels.load(), 1);
  EXPECT_EQ(lone.executor.GetPendingResults(), 0);
}

TEST(QRBAsynchExec, WaitForAnswersWhetherAResultWasProcessedOnTheCallingThread) {
  struct Case {
    const char* name;
    bool run;             // a run was started and its result queued
    bool cancelFirst;     // the executor was stopped before the wait
    bool expected;
    int results;
  } cases[] = {
      {"nothing pending", false, false, false, 0},
      {"a result pending", true, false, true, 1},
      {"stopped", true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoneExecutor lone;
    if (c.run) {
      ASSERT_TRUE(lone.executor.Start());
      ASSERT_TRUE(WaitQueued());
    } else {
      // Started once and processed, so that the executor is running but idle.
      ASSERT_TRUE(lone.executor.Start());
      ASSERT_TRUE(PumpUntil([&] { return lone.task.results.load() == 1; }));
      lone.task.results = 0;
    }
    if (c.cancelFirst) lone.executor.Cancel();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(lone.executor.WaitFor(0), c.expected);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    EXPECT_EQ(lone.task.results.load(), c.results);
    if (c.results) {
      EXPECT_TRUE(lone.task.resultOnMain);
    }
    // The queued call was taken back, so it does not process the result a second time.
    PumpFor(20ms);
    EXPECT_EQ(lone.task.results.load(), c.results);
  }
  TQRBAsynchExecBase idle(L"AEXIDLE");
  EXPECT_FALSE(idle.WaitFor(0));  // never set up
  EXPECT_FALSE(idle.Cancel());
  EXPECT_FALSE(idle.Start());
}

TEST(QRBAsynchExec, AStartDuringARunWaitsForItDropsItsResultAndRunsAgain) {
  LoneExecutor lone;
  lone.task.hold = true;
  ASSERT_TRUE(lone.executor.Start());
  ASSERT_TRUE(PumpUntil([&] { return lone.task.executes.load() == 1; }));
  std::thread opener([&] {
    std::this_thread::sleep_for(100ms);
    lone.task.hold = false;
  });
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(lone.executor.Start());  // waits in its cancel for the run under way
  EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
  opener.join();
  ASSERT_TRUE(PumpUntil([&] { return lone.task.results.load() == 1; }));
  PumpFor(30ms);
  EXPECT_EQ(lone.task.executes.load(), 2);
  EXPECT_EQ(lone.task.results.load(), 1);
  EXPECT_EQ(lone.task.Events(),
            (std::vector<std::wstring>{L"prepare", L"execute", L"execute end", L"cancel", L"prepare",
                                       L"execute", L"execute end", L"result"}));
}

TEST(QRBAsynchExec, AFailedRunIsLoggedShownWithoutWaitingLeavesNothingPendingAndTheExecutorGoesOn) {
  struct Case {
    const char* name;
    std::function<void()> thrower;
    std::wstring logLine;
    std::wstring boxText;
  } cases[] = {
      {"system exception", [] { throw Qrbutil_ns::Exception(L"disk gone"); },
       L"TQRBAsynchExecBase::ExecLoop : disk gone", L"disk gone"},
      {"standard exception", [] { throw std::runtime_error("bad index"); },
       L"TQRBAsynchExecBase::ExecLoop : bad index", L"bad index"},
      {"anything else", [] { throw 42; }, L"TQRBAsynchExecBase::ExecLoop : Taskloop failed!",
       L"Asynch thread Taskloop failed"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    QrbTest::MessageBoxRecorder boxes;
    QrbTest::LogCapture log;
    QrbTest::ProtocolMask mask;
    LoneExecutor lone;
    std::atomic<bool> failNext{true};
    lone.task.body = [&](RecordingTask&) {
      if (failNext.exchange(false)) c.thrower();
    };
    ASSERT_TRUE(lone.executor.Start());
    ASSERT_TRUE(PumpUntil([&] { return boxes.codes.size() == 1; }));
    EXPECT_EQ(boxes.codes[0], 0xA0000000u);
    EXPECT_EQ(boxes.texts[0], c.boxText);
    Qrbinfo_ns::InfoFormatter().Flush();
    EXPECT_TRUE(log.Contains(c.logLine));
    EXPECT_EQ(lone.executor.GetPendingResults(), 0);
    EXPECT_FALSE(lone.executor.WaitFor(0));
    EXPECT_EQ(lone.task.results.load(), 0);
    ASSERT_TRUE(lone.executor.Start());
    ASSERT_TRUE(PumpUntil([&] { return lone.task.results.load() == 1; }));
    EXPECT_EQ(boxes.codes.size(), 1u);
  }
}

TEST(QRBAsynchExec, AMainThreadWaitingInCancelWhileTheRunFailsDoesNotHang) {
  QrbTest::MessageBoxRecorder boxes;  // a presenter: a box the worker waited for would hang here
  LoneExecutor lone;
  lone.task.hold = true;
  lone.task.body = [](RecordingTask&) { throw Qrbutil_ns::Exception(L"late failure"); };
  ASSERT_TRUE(lone.executor.Start());
  ASSERT_TRUE(PumpUntil([&] { return lone.task.executes.load() == 1; }));
  std::thread opener([&] {
    std::this_thread::sleep_for(50ms);
    lone.task.hold = false;
  });
  EXPECT_TRUE(lone.executor.Cancel());
  opener.join();
  ASSERT_TRUE(PumpUntil([&] { return boxes.codes.size() == 1; }));
  EXPECT_EQ(boxes.texts[0], L"late failure");
  EXPECT_EQ(lone.task.cancels.load(), 1);
  EXPECT_EQ(lone.task.results.load(), 0);
}

TEST(QRBAsynchExec, TheThreadIsNamedAfterExecutorAndTaskAndRunsAtTheTasksPriority) {
  auto niceOf = [] { return ::getpriority(PRIO_PROCESS, Platform::CurrentThreadId()); };
  const int mainNice = niceOf();
  struct Case {
    std::int32_t index;
    int change;  // of the nice value
  } cases[] = {{0, 10}, {8, 8}, {15, 1}, {16, 0}, {40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    RecordingTask task(nullptr, L"PRIO");
    task.SetPriority(c.index);
    std::atomic<int> nice{-100};
    task.body = [&](RecordingTask&) { nice = niceOf(); };
    TQRBAsynchExecBase executor(L"AEXPRIO");
    executor.SetTask(&task);
    executor.Start();
    ASSERT_TRUE(PumpUntil([&] { return task.results.load() == 1; }));
    EXPECT_EQ(nice.load(), std::min(mainNice + c.change, 19));
    EXPECT_EQ(task.threadName, "AEXPRIO-T(PRIO)");
    executor.Stop();
  }
}
