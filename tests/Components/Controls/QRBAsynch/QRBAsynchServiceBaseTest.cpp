#include <gtest/gtest.h>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "RecordingTask.h"

using namespace QrbAsynchTest;

TEST(QRBAsynchService, OnlyKindOneLendsAnExecutorAndFreeOnesAreLentFirst) {
  TQRBAsynchServiceBase service;
  EXPECT_EQ(service.AcquireExecutor(2), nullptr);
  EXPECT_EQ(service.AcquireExecutor(0), nullptr);
  EXPECT_EQ(service.GetExecutorCount(), 0u);
  service.SetThreadCount(1, 2);
  service.SetThreadCount(2, 5);  // other kinds make none
  EXPECT_EQ(service.GetExecutorCount(), 2u);
  IQRBAsyncExec* first = service.AcquireExecutor(1);
  ASSERT_NE(first, nullptr);
  // The first idle one is lent, the cycle task takes the second for itself.
  EXPECT_EQ(static_cast<TQRBAsynchExecBase*>(first)->GetName(), L"AESTVCL0");
  EXPECT_TRUE(service.IsCycleRunning());
  IQRBAsyncExec* third = service.AcquireExecutor(1);
  EXPECT_EQ(static_cast<TQRBAsynchExecBase*>(third)->GetName(), L"AESTVCL2");
  EXPECT_EQ(service.GetExecutorCount(), 3u);
  service.ReleaseExecutor(first);
  EXPECT_EQ(service.AcquireExecutor(1), first);  // back in the pool, lent again
  service.ReleaseExecutor(first);
  service.ReleaseExecutor(third);
  EXPECT_FALSE(service.IsCycleRunning());
}

TEST(QRBAsynchService, TheCycleRunsWhileAnyExecutorIsLentAndStopsWithTheLast) {
  TQRBAsynchServiceBase service;
  RecordingTask a(&service, L"A");
  RecordingTask b(&service, L"B");
  EXPECT_TRUE(service.IsCycleRunning());
  a.Detach();
  EXPECT_TRUE(service.IsCycleRunning());
  // The cycle still starts b's scheduled run.
  b.SetCycleTime(30);
  b.Start(false);
  ASSERT_TRUE(PumpUntil([&] { return b.results.load() == 1; }));
  b.Detach();
  EXPECT_FALSE(service.IsCycleRunning());
  PumpFor(30ms);
  EXPECT_EQ(Platform::Dispatcher::Instance().PendingCount(), 0u);  // no checks queued any more
  // Lending again starts the cycle again.
  RecordingTask c(&service, L"C");
  EXPECT_TRUE(service.IsCycleRunning());
  c.SetCycleTime(10);
  c.Start(false);
  ASSERT_TRUE(PumpUntil([&] { return c.results.load() == 1; }));
}

TEST(QRBAsynchService, TheCycleCheckStartsEveryDueTaskAndLeavesTheOthers) {
  TQRBAsynchServiceBase service;
  RecordingTask due(&service, L"DUE");
  RecordingTask later(&service, L"LATER");
  RecordingTask idle(&service, L"IDLE");
  due.SetCycleTime(1);
  later.SetCycleTime(60000);
  due.Start(false);
  later.Start(false);
  ASSERT_TRUE(PumpUntil([&] { return due.results.load() == 1; }));
  PumpFor(30ms);
  EXPECT_EQ(later.executes.load(), 0);
  EXPECT_EQ(idle.executes.load(), 0);
  EXPECT_NE(later.GetNextRunTime(), 0);
  later.Cancel();
  EXPECT_EQ(later.GetNextRunTime(), 0);
}
