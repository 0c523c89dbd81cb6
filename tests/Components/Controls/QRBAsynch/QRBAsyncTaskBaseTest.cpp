#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsynchExecBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "RecordingTask.h"

using namespace QrbAsynchTest;

TEST(QRBAsyncTask, ASynchronousStartRunsTheThreeHooksInOrderOnTheCaller) {
  struct Case {
    const char* name;
    bool withService;
  } cases[] = {{"without service", false}, {"with service", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQRBAsynchServiceBase service;
    RecordingTask task(c.withService ? &service : nullptr);
    IQRBAsyncExec* executor = task.GetExecutor();
    EXPECT_EQ(executor != nullptr, c.withService);
    EXPECT_TRUE(task.Start(true));
    EXPECT_EQ(task.Events(), (std::vector<std::wstring>{L"prepare", L"execute", L"execute end", L"result"}));
    EXPECT_EQ(task.executeThread.load(), 1);
    EXPECT_FALSE(task.stoppedDuringExecute);
    EXPECT_EQ(task.GetExecutor(), executor);  // the dummy stood in only for the run
    PumpFor(20ms);
    EXPECT_EQ(task.executes.load(), 1);
  }
}

TEST(QRBAsyncTask, WithoutServiceTheAsynchronousOperationsDoNothingAndReportFalse) {
  RecordingTask task(nullptr);
  EXPECT_FALSE(task.Start(false));
  EXPECT_FALSE(task.Cancel());
  EXPECT_FALSE(task.WaitFor(0));
  EXPECT_FALSE(task.Detach());
  EXPECT_FALSE(task.IsStopped());
  PumpFor(20ms);
  EXPECT_EQ(task.executes.load(), 0);
  // Kind 0 takes no executor, also from a service.
  TQRBAsynchServiceBase service;
  RecordingTask none(&service, L"NONE", 0);
  EXPECT_EQ(none.GetExecutor(), nullptr);
  EXPECT_FALSE(none.Start(false));
}

TEST(QRBAsyncTask, ARunStartedAtOnceReachesProcessResultOnTheMainThread) {
  TQRBAsynchServiceBase service;
  RecordingTask task(&service, L"ATONCE");
  ASSERT_NE(task.GetExecutor(), nullptr);
  EXPECT_TRUE(task.Start(false));
  ASSERT_TRUE(PumpUntil([&] { return task.results.load() == 1; }));
  EXPECT_EQ(task.executeThread.load(), 2);
  EXPECT_TRUE(task.resultOnMain);
  EXPECT_EQ(task.threadName, "AESTVCL0-T(ATONCE)");
  // WaitFor with a result on its way processes it on the caller.
  task.hold = true;
  EXPECT_TRUE(task.Start(false));
  ASSERT_TRUE(PumpUntil([&] { return task.executes.load() == 2; }));
  std::thread opener([&] {
    std::this_thread::sleep_for(30ms);
    task.hold = false;
  });
  EXPECT_TRUE(task.WaitFor(5000));
  opener.join();
  EXPECT_EQ(task.results.load(), 2);
}

TEST(QRBAsyncTask, StartsInABurstAtACycleTimeGiveOneRunOneCycleAfterTheLast) {
  TQRBAsynchServiceBase service;
  RecordingTask task(&service, L"CYCLE");
  task.SetCycleTime(200);
  EXPECT_EQ(task.GetCycleTime(), 200);
  std::int64_t lastStart = 0;
  for (int i = 0; i < 3; ++i) {
    if (i) PumpFor(50ms);
    lastStart = NowMs();
    EXPECT_TRUE(task.Start(false));
    EXPECT_GE(task.GetNextRunTime(), lastStart + 200);
  }
  ASSERT_TRUE(PumpUntil([&] { return task.results.load() == 1; }));
  EXPECT_GE(task.executeStart.load() - lastStart, 195);
  EXPECT_LT(task.executeStart.load() - lastStart, 3000);  // generous: a loaded machine
  EXPECT_EQ(task.GetNextRunTime(), 0);
  PumpFor(300ms);
  EXPECT_EQ(task.executes.load(), 1);
  EXPECT_EQ(task.prepares.load(), 1);
}

TEST(QRBAsyncTask, StartsWhileLockedCollapseIntoOneStartAtTheLastUnlock) {
  TQRBAsynchServiceBase service;
  RecordingTask task(&service, L"LOCKED");
  task.Lock();
  task.Lock();
  EXPECT_EQ(task.GetLockCount(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(task.Start(false));
  task.Unlock();
  PumpFor(50ms);
  EXPECT_EQ(task.executes.load(), 0);
  task.Unlock();
  EXPECT_EQ(task.GetLockCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return task.results.load() == 1; }));
  PumpFor(50ms);
  EXPECT_EQ(task.executes.load(), 1);
  // An unlock without starts while locked starts nothing; one too many does not go below 0.
  task.Lock();
  task.Unlock();
  task.Unlock();
  EXPECT_EQ(task.GetLockCount(), 0);
  PumpFor(30ms);
  EXPECT_EQ(task.executes.load(), 1);
}

TEST(QRBAsyncTask, SettingsReportWhetherTheyChangedAndAKnownServiceKeepsTheExecutor) {
  TQRBAsynchServiceBase service;
  RecordingTask task(&service);
  EXPECT_EQ(task.GetPriority(), 0);
  EXPECT_FALSE(task.SetPriority(0));
  EXPECT_TRUE(task.SetPriority(12));
  EXPECT_FALSE(task.SetPriority(12));
  IQRBAsyncExec* executor = task.GetExecutor();
  ASSERT_NE(executor, nullptr);
  task.SetService(&service);
  EXPECT_EQ(task.GetExecutor(), executor);
  EXPECT_EQ(executor->GetTask(), static_cast<IQRBAsyncTaskProc*>(&task));
  // Another service: the executor goes back to the first, the second lends one.
  TQRBAsynchServiceBase other;
  task.SetService(&other);
  EXPECT_TRUE(static_cast<TQRBAsynchExecBase*>(executor)->IsFree());
  ASSERT_NE(task.GetExecutor(), nullptr);
  EXPECT_NE(task.GetExecutor(), executor);
  // Kind 0 gives it back too.
  IQRBAsyncExec* lent = task.GetExecutor();
  task.SetKind(0);
  EXPECT_TRUE(static_cast<TQRBAsynchExecBase*>(lent)->IsFree());
  EXPECT_TRUE(task.Detach() == false);
}

TEST(QRBAsyncTask, PendingFlagsChangeOnlyWhenTheMaskSaysSo) {
  RecordingTask task(nullptr);
  EXPECT_FALSE(task.UpdatePendingFlags(1, false));
  EXPECT_TRUE(task.UpdatePendingFlags(1, true));
  EXPECT_FALSE(task.UpdatePendingFlags(1, true));
  EXPECT_FALSE(task.UpdatePendingFlags(3, true));  // bit 0 of the mask is set already
  EXPECT_TRUE(task.UpdatePendingFlags(3, false));
  EXPECT_FALSE(task.UpdatePendingFlags(1, false));
}

namespace {

// A task whose run writes its own members until it is stopped, and detaches in its own
// destructor as every subclass does.
class WritingTask : public TQRBAsyncTaskBase {
 public:
  WritingTask(IQRBAsyncService* service, std::atomic<bool>& ended)
      : TQRBAsyncTaskBase(1, service, L"WRITER"), ended_(ended) {}
  ~WritingTask() override { Detach(); }
  void Execute() override {
    started.store(true);
    while (!IsStopped()) {
      text_.assign(200, L'x');
      numbers_.push_back(static_cast<int>(numbers_.size()));
      std::this_thread::sleep_for(1ms);
    }
    text_ = L"done";
    ended_.store(true);
  }
  std::atomic<bool> started{false};

 private:
  std::atomic<bool>& ended_;
  std::wstring text_;
  std::vector<int> numbers_;
};

// Whether a plain new of the task compiles: a task on the heap is made by Make and ended by its
// Release (a plain delete is refused as well, which g++ does not tell a concept).
template <class T>
concept AsyncTaskPlainNew = requires(IQRBAsyncService* service, std::atomic<bool>& ended) {
  new T(service, ended);
};
static_assert(!AsyncTaskPlainNew<WritingTask>);
static_assert(std::is_constructible_v<WritingTask, IQRBAsyncService*, std::atomic<bool>&>);

}  // namespace

// The destruction of a task whose run is under way waits for the run before the subclass's
// members go: the run never writes into a destroyed object (ThreadSanitizer and AddressSanitizer
// report it otherwise), and no error is logged.
TEST(QRBAsyncTask, ATaskDestroyedWhileItRunsWaitsForTheRunFirst) {
  TQRBAsynchServiceBase service;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::atomic<bool> ended{false};
    auto task = TQRBAsyncTaskBase::Make<WritingTask>(&service, ended);
    ASSERT_NE(task->GetExecutor(), nullptr);
    ASSERT_TRUE(task->Start(false));
    ASSERT_TRUE(PumpUntil([&] { return task->started.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(round * 2));
    task.reset();
    EXPECT_TRUE(ended.load());
    PumpFor(5ms);
  }
}
