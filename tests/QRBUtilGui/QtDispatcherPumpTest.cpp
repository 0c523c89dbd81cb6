/*
 * Queues work, blocking calls and messages on the shared dispatcher and checks that the Qt event
 * loop runs them while a pump object is alive. Each test holds its pump on the stack, so pumping
 * ends with the pump's scope. The test's own thread is the main thread and spins the loop through
 * qWaitFor, which gives up after 5000 ms. Since the dispatcher outlives each test, queued closures
 * that refer to locals must have run before the test returns.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Dispatcher.h"
#include "QRBUtilGui/QtDispatcherPump.h"

namespace {

constexpr std::uint32_t kTestMessage = Platform::kUserMessageBase + 77;

TEST(QtDispatcherPumpTest, PostsFromAWorkerRunInOrderOnTheMainThread) {
  Qrbutil_ns::QtDispatcherPump pump;
  std::vector<int> ran;
  std::atomic<int> offMain{0};
  QThread* const mainThread = QThread::currentThread();
  std::thread worker([&] {
    // The index is captured by value because the closure runs after its loop pass has ended.
    for (int i = 0; i < 200; ++i)
      Platform::Dispatcher::Instance().Post([&, i] {
        if (QThread::currentThread() != mainThread) ++offMain;
        ran.push_back(i);
      });
  });
  // Joining before the loop spins works only because Post does not wait for its closure.
  worker.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran.size() == 200; }, 5000));
  std::vector<int> expected(200);
  for (int i = 0; i < 200; ++i) expected[i] = i;
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(offMain.load(), 0);
}

TEST(QtDispatcherPumpTest, SendFromAWorkerBlocksUntilTheEventLoopRanIt) {
  Qrbutil_ns::QtDispatcherPump pump;
  std::atomic<bool> ranOnMain{false};
  std::atomic<bool> returned{false};
  QThread* const mainThread = QThread::currentThread();
  std::thread worker([&] {
    Platform::Dispatcher::Instance().Send(
        [&] { ranOnMain = QThread::currentThread() == mainThread; });
    returned = true;
  });
  // The worker cannot come back before the main thread's event loop ran.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(returned.load());
  // The wait has to come before the join: the worker sits in Send until this thread's loop runs,
  // so joining first would deadlock.
  EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 5000));
  worker.join();
  EXPECT_TRUE(ranOnMain.load());
}

TEST(QtDispatcherPumpTest, MessagesReachTheirReceiversAsQtEvents) {
  Qrbutil_ns::QtDispatcherPump pump;
  auto& dispatcher = Platform::Dispatcher::Instance();
  std::vector<Platform::WParam> received;
  const auto id = dispatcher.RegisterReceiver(
      kTestMessage, [&](std::uint32_t, Platform::WParam w, Platform::LParam) {
        received.push_back(w);
        return Platform::LResult{static_cast<Platform::LResult>(w) * 2};
      });
  Platform::LResult sentAnswer = 0;
  std::thread worker([&] {
    dispatcher.PostMessage(kTestMessage, 1, 0);
    sentAnswer = dispatcher.SendMessage(kTestMessage, 21, 0);
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() >= 2; }, 5000));
  // The second receipt happens inside SendMessage, before the worker stores the answer, so
  // sentAnswer (21 * 2 = 42) may be read only after the join.
  worker.join();
  dispatcher.UnregisterReceiver(id);
  EXPECT_EQ(received, (std::vector<Platform::WParam>{1, 21}));
  EXPECT_EQ(sentAnswer, 42);
}

TEST(QtDispatcherPumpTest, WorkQueuedBeforeThePumpRunsOnceTheLoopRuns) {
  auto& dispatcher = Platform::Dispatcher::Instance();
  dispatcher.SetMainThread();
  int ran = 0;
  dispatcher.Post([&] { ++ran; });
  Qrbutil_ns::QtDispatcherPump pump;
  // Building the pump must not run the queue by itself.
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ran == 1; }, 5000));
}

TEST(QtDispatcherPumpTest, WithoutThePumpTheEventLoopLeavesWorkQueued) {
  auto& dispatcher = Platform::Dispatcher::Instance();
  int ran = 0;
  { Qrbutil_ns::QtDispatcherPump pump; }
  dispatcher.Post([&] { ++ran; });
  QCoreApplication::processEvents();
  QTest::qWait(50);
  EXPECT_EQ(ran, 0);
  // Draining by hand also keeps a closure that refers to the local counter from staying in the
  // shared queue.
  EXPECT_EQ(dispatcher.ProcessPending(), 1u);
  EXPECT_EQ(ran, 1);
}

}  // namespace
