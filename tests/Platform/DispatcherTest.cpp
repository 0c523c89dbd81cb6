#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Dispatcher.h"
#include "support/LogCapture.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

constexpr std::uint32_t kMsgA = kUserMessageBase + 1;
constexpr std::uint32_t kMsgB = kUserMessageBase + 2;

// Pumps the dispatcher on the calling (main) thread until done is set or 10 s have passed.
void PumpUntil(Dispatcher& d, const std::atomic<bool>& done) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!done.load() && std::chrono::steady_clock::now() < deadline) d.WaitAndProcess(10ms);
}

void WaitForPending(const Dispatcher& d, std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (d.PendingCount() < count && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
}

}  // namespace

TEST(Dispatcher, PostedFromAWorkerRunsInOrderOnTheMainThreadWhenPumped) {
  Dispatcher d;
  const auto mainId = std::this_thread::get_id();
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::thread worker([&] {
    EXPECT_FALSE(d.IsMainThread());
    for (int i = 0; i < 3; ++i) {
      d.Post([&, i] {
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(d.PendingCount(), 3u);
  EXPECT_EQ(d.ProcessPending(), 3u);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (auto id : threads) EXPECT_EQ(id, mainId);
  EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(Dispatcher, ProcessPendingDoesNothingOffTheMainThread) {
  Dispatcher d;
  bool ran = false;
  d.Post([&] { ran = true; });
  std::size_t fromWorker = 99;
  std::thread worker([&] { fromWorker = d.ProcessPending(); });
  worker.join();
  EXPECT_EQ(fromWorker, 0u);
  EXPECT_FALSE(ran);
  EXPECT_EQ(d.ProcessPending(), 1u);
  EXPECT_TRUE(ran);
}

TEST(Dispatcher, ProcessPendingRunsOnlyWhatWasQueuedAtItsStart) {
  Dispatcher d;
  std::vector<std::string> log;
  d.Post([&] {
    log.push_back("first");
    d.Post([&] { log.push_back("queued meanwhile"); });
  });
  EXPECT_EQ(d.ProcessPending(), 1u);
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_EQ(d.PendingCount(), 1u);
  EXPECT_EQ(d.ProcessPending(), 1u);
  EXPECT_EQ(log.back(), "queued meanwhile");
}

TEST(Dispatcher, NestedPumpInsideAnItemKeepsTheOrder) {
  Dispatcher d;
  std::vector<int> log;
  d.Post([&] {
    log.push_back(1);
    d.ProcessPending();  // a modal wait pumping in the middle
  });
  d.Post([&] { log.push_back(2); });
  d.Post([&] { log.push_back(3); });
  d.ProcessPending();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(Dispatcher, SendFromAWorkerBlocksUntilTheMainThreadRanIt) {
  Dispatcher d;
  const auto mainId = std::this_thread::get_id();
  std::atomic<bool> done{false};
  std::thread::id ranOn;
  int value = 0;
  int seenBySender = -1;
  std::thread worker([&] {
    d.Send([&] {
      ranOn = std::this_thread::get_id();
      value = 42;
    });
    seenBySender = value;  // the call has finished when Send returns
    done = true;
  });
  PumpUntil(d, done);
  worker.join();
  EXPECT_EQ(seenBySender, 42);
  EXPECT_EQ(ranOn, mainId);
}

TEST(Dispatcher, SendOnTheMainThreadIsADirectCall) {
  Dispatcher d;
  bool ran = false;
  d.Send([&] {
    ran = true;
    EXPECT_EQ(d.PendingCount(), 0u);
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(d.PendingCount(), 0u);
  EXPECT_EQ(d.ProcessPending(), 0u);
}

TEST(Dispatcher, ExceptionOfASentCallReachesTheSender) {
  Dispatcher d;
  std::atomic<bool> done{false};
  std::string caught;
  std::thread worker([&] {
    try {
      d.Send([] { throw std::runtime_error("device busy"); });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    done = true;
  });
  PumpUntil(d, done);
  worker.join();
  EXPECT_EQ(caught, "device busy");
  EXPECT_THROW(d.Send([] { throw std::logic_error("direct"); }), std::logic_error);
}

TEST(Dispatcher, MessagesGoToEachReceiverInRegistrationOrder) {
  Dispatcher d;
  std::vector<std::string> log;
  d.RegisterReceiver(kMsgA, [&](std::uint32_t msg, WParam w, LParam l) -> LResult {
    EXPECT_EQ(msg, kMsgA);
    log.push_back("first " + std::to_string(w) + " " + std::to_string(l));
    return 7;
  });
  const auto second = d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam, LParam) -> LResult {
    log.push_back("second");
    return 0;
  });
  d.RegisterReceiver(kMsgB, [&](std::uint32_t, WParam, LParam) -> LResult {
    log.push_back("other");
    return 0;
  });
  EXPECT_TRUE(d.HasReceiver(kMsgA));
  EXPECT_FALSE(d.HasReceiver(kUserMessageBase + 9));

  // The last non-zero answer counts; a zero after it does not clear it.
  EXPECT_EQ(d.SendMessage(kMsgA, 5, -3), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"first 5 -3", "second"}));

  d.UnregisterReceiver(second);
  log.clear();
  d.PostMessage(kMsgA, 1, 2);
  d.PostMessage(kMsgB, 0, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(d.ProcessPending(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"first 1 2", "other"}));

  EXPECT_EQ(d.SendMessage(kUserMessageBase + 9, 0, 0), 0);  // nobody receives it
}

TEST(Dispatcher, LastNonZeroAnswerWins) {
  Dispatcher d;
  for (LResult r : {3, 0, 9, 0}) {
    d.RegisterReceiver(kMsgA, [r](std::uint32_t, WParam, LParam) { return r; });
  }
  EXPECT_EQ(d.SendMessage(kMsgA, 0, 0), 9);
}

TEST(Dispatcher, SendMessageFromAWorkerAnswersFromTheMainThread) {
  Dispatcher d;
  const auto mainId = std::this_thread::get_id();
  d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam w, LParam) -> LResult {
    EXPECT_EQ(std::this_thread::get_id(), mainId);
    return static_cast<LResult>(w * 2);
  });
  d.RegisterReceiver(kMsgB, [](std::uint32_t, WParam, LParam) -> LResult {
    throw std::runtime_error("no such UID");
  });
  std::atomic<bool> done{false};
  LResult answer = 0;
  std::string caught;
  std::thread worker([&] {
    answer = d.SendMessage(kMsgA, 21, 0);
    try {
      d.SendMessage(kMsgB, 0, 0);
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
    done = true;
  });
  PumpUntil(d, done);
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(caught, "no such UID");
}

TEST(Dispatcher, ReceiversMayRegisterAndUnregisterWhileADeliveryRuns) {
  Dispatcher d;
  std::vector<std::string> log;
  Dispatcher::ReceiverId victim = 0;
  bool addedOnce = false;
  d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam, LParam) -> LResult {
    log.push_back("A");
    d.UnregisterReceiver(victim);
    if (!addedOnce) {
      addedOnce = true;
      d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam, LParam) -> LResult {
        log.push_back("C");
        return 0;
      });
    }
    return 0;
  });
  victim = d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam, LParam) -> LResult {
    log.push_back("B");
    return 0;
  });
  d.SendMessage(kMsgA, 0, 0);
  EXPECT_EQ(log, std::vector<std::string>{"A"});  // B is gone, C joins with the next message
  log.clear();
  d.SendMessage(kMsgA, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"A", "C"}));
}

TEST(Dispatcher, ReceiverMayUnregisterItself) {
  Dispatcher d;
  int calls = 0;
  Dispatcher::ReceiverId self = 0;
  self = d.RegisterReceiver(kMsgA, [&](std::uint32_t, WParam, LParam) -> LResult {
    ++calls;
    d.UnregisterReceiver(self);
    return 1;
  });
  EXPECT_EQ(d.SendMessage(kMsgA, 0, 0), 1);
  EXPECT_EQ(d.SendMessage(kMsgA, 0, 0), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(d.HasReceiver(kMsgA));
}

TEST(Dispatcher, WakeHookIsCalledForEachQueuedItemOutsideTheLock) {
  Dispatcher d;
  std::atomic<int> wakes{0};
  std::atomic<std::size_t> pendingSeen{0};
  d.SetWakeHook([&] {
    ++wakes;
    pendingSeen = d.PendingCount();  // would deadlock if called under the lock
  });
  d.Post([] {});
  std::thread worker([&] { d.PostMessage(kMsgA, 0, 0); });
  worker.join();
  EXPECT_EQ(wakes.load(), 2);
  EXPECT_EQ(pendingSeen.load(), 2u);
  d.SetWakeHook(nullptr);
  d.Post([] {});
  EXPECT_EQ(wakes.load(), 2);
  EXPECT_EQ(d.ProcessPending(), 3u);
}

TEST(Dispatcher, WaitAndProcessReturnsOnWorkOrAfterTheTimeout) {
  Dispatcher d;
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(d.WaitAndProcess(30ms), 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, 25ms);

  bool ran = false;
  std::thread worker([&] {
    std::this_thread::sleep_for(20ms);
    d.Post([&] { ran = true; });
  });
  const auto t1 = std::chrono::steady_clock::now();
  std::size_t n = 0;
  while (n == 0 && std::chrono::steady_clock::now() - t1 < 10s) n = d.WaitAndProcess(5s);
  worker.join();
  EXPECT_EQ(n, 1u);
  EXPECT_TRUE(ran);
  EXPECT_LT(std::chrono::steady_clock::now() - t1, 4s);
}

TEST(Dispatcher, APostedCallThatThrowsIsReportedAndTheRestStillRuns) {
  Dispatcher d;
  QrbTest::LogCapture log;
  bool secondRan = false;
  d.Post([] { throw std::runtime_error("bad posted call"); });
  d.Post([&] { secondRan = true; });
  EXPECT_EQ(d.ProcessPending(), 2u);
  log.Stop();
  const std::vector<std::wstring> debug = log.Texts();
  EXPECT_TRUE(secondRan);
  ASSERT_EQ(debug.size(), 1u);
  EXPECT_NE(debug[0].find(L"bad posted call"), std::wstring::npos);
}

TEST(Dispatcher, DestructionFailsSendersStillWaiting) {
  auto d = std::make_unique<Dispatcher>();
  std::string caught;
  bool ran = false;
  std::thread worker([&] {
    try {
      d->Send([&] { ran = true; });
    } catch (const std::runtime_error& e) {
      caught = e.what();
    }
  });
  WaitForPending(*d, 1);
  ASSERT_EQ(d->PendingCount(), 1u);
  d.reset();
  worker.join();
  EXPECT_FALSE(ran);
  EXPECT_FALSE(caught.empty());
}

TEST(Dispatcher, MainThreadIsTheCreatorUntilSetMainThreadMovesIt) {
  Dispatcher d;
  EXPECT_TRUE(d.IsMainThread());
  std::atomic<bool> workerIsMain{false};
  std::thread worker([&] {
    d.SetMainThread();
    workerIsMain = d.IsMainThread();
  });
  worker.join();
  EXPECT_TRUE(workerIsMain.load());
  EXPECT_FALSE(d.IsMainThread());
  d.SetMainThread();
  EXPECT_TRUE(d.IsMainThread());
  EXPECT_EQ(&Dispatcher::Instance(), &Dispatcher::Instance());
}

namespace {
std::vector<std::wstring>* g_reports = nullptr;
void RecordReport(const std::wstring& text) {
  if (g_reports) g_reports->push_back(text);
}
}  // namespace

TEST(Dispatcher, AWorkerThatAsksBeforeTheMainThreadIsFixedStaysAWorker) {
  std::vector<std::wstring> reports;
  g_reports = &reports;
  const Dispatcher::ErrorReporter previous = Dispatcher::SetErrorReporter(&RecordReport);
  Dispatcher d;
  EXPECT_FALSE(d.IsMainThreadFixed());
  std::atomic<int> workerAnswers{0};
  std::thread worker([&] {
    workerAnswers += d.IsMainThread() ? 1 : 0;
    workerAnswers += d.IsMainThread() ? 1 : 0;
    // Work it posts still waits for the real main thread.
    d.Post([] {});
    EXPECT_EQ(d.ProcessPending(), 0u);
  });
  worker.join();
  Dispatcher::SetErrorReporter(previous);
  g_reports = nullptr;
  EXPECT_EQ(workerAnswers.load(), 0);
  EXPECT_TRUE(d.IsMainThread());
  EXPECT_EQ(d.ProcessPending(), 1u);
  // Reported once, as an error rather than a silent adoption.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"before it was fixed at start-up"), std::wstring::npos);
  d.SetMainThread();
  EXPECT_TRUE(d.IsMainThreadFixed());
}

TEST(Dispatcher, RemovingAnOwnersQueuedCallsKeepsThemFromRunningAndLeavesTheRest) {
  Dispatcher d;
  int owner = 0, other = 0;
  std::vector<int> ran;
  d.PostOwned(&owner, [&] { ran.push_back(1); });
  d.PostOwned(&other, [&] { ran.push_back(2); });
  d.Post([&] { ran.push_back(3); });
  d.PostOwned(&owner, [&] { ran.push_back(4); });
  EXPECT_EQ(d.RemoveOwned(nullptr), 0u);  // unowned posts are nobody's to take back
  EXPECT_EQ(d.RemoveOwned(&owner), 2u);
  EXPECT_EQ(d.RemoveOwned(&owner), 0u);
  EXPECT_EQ(d.ProcessPending(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

TEST(Dispatcher, OwnedCallsPostedFromAWorkerRunOnTheMainThreadUntilRemoved) {
  Dispatcher d;
  int owner = 0;
  std::atomic<int> runs{0};
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) d.PostOwned(&owner, [&] { ++runs; });
  });
  worker.join();
  d.ProcessPending();
  EXPECT_EQ(runs.load(), 100);
  d.PostOwned(&owner, [&] { ++runs; });
  d.RemoveOwned(&owner);
  d.ProcessPending();
  EXPECT_EQ(runs.load(), 100);
}
