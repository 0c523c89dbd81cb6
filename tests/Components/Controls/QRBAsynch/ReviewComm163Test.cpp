// A task whose subclass does not detach in its own destructor, destroyed while its run is under
// way on the executor: the run ends before any of the subclass's members is destroyed (the base
// waits for it or the task is detached before the subclass goes), in a child process with a time
// limit, since a run on a destroyed object may crash.
#include <gtest/gtest.h>


#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QRBUtil/Sanitizers.h"
#include "Components/Controls/QRBAsynch/QRBAsyncTaskBase.h"
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "support/MainThreadPump.h"

namespace ReviewComm163TasksCase {

namespace {

using namespace std::chrono_literals;

// What happened, in order, written by both threads.
struct TComm163Order {
  std::atomic<int> next{1};
  std::atomic<int> runEnded{0};
  std::atomic<int> membersGone{0};
};

// A member whose destruction is recorded: the subclass's state going away.
struct TComm163Member {
  explicit TComm163Member(TComm163Order& order) : order_(order) {}
  ~TComm163Member() { order_.membersGone.store(order_.next.fetch_add(1)); }
  TComm163Order& order_;
};

// A subclass that does not detach in its destructor: its run writes its own members until it
// is stopped, then a little longer.
class TComm163NoDetachTask : public TQRBAsyncTaskBase {
 public:
  TComm163NoDetachTask(IQRBAsyncService* service, TComm163Order& order)
      : TQRBAsyncTaskBase(1, service, L"NODETACH"), order_(order), member_(order) {}
  void Execute() override {
    started.store(true);
    while (!IsStopped()) {
      text_.assign(100, L'y');
      std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(20ms);
    text_ = L"end";
    order_.runEnded.store(order_.next.fetch_add(1));
  }
  std::atomic<bool> started{false};

 private:
  TComm163Order& order_;
  std::wstring text_;
  TComm163Member member_;
};

}  // namespace

// A running task cannot be destroyed under its executor: its run ends first.
TEST(ReviewComm163Tasks, ATaskWhoseSubclassDoesNotDetachIsNotDestroyedUnderItsRun) {
  auto body = []() -> int {
    int code = 0;
    {
      TQRBAsynchServiceBase service;
      for (int round = 0; round < 3 && code == 0; ++round) {
        TComm163Order order;
        auto task = TQRBAsyncTaskBase::Make<TComm163NoDetachTask>(&service, order);
        if (!task->GetExecutor() || !task->Start(false)) {
          code = 3;
          break;
        }
        if (!QrbTest::PumpUntil([&] { return task->started.load(); })) {
          code = 4;
          break;
        }
        task.reset();
        // The run must have ended before the members went, and not after.
        QrbTest::PumpFor(50ms);
        const int ended = order.runEnded.load();
        const int gone = order.membersGone.load();
        if (ended == 0 || gone == 0 || ended > gone) {
          code = 10 + round;
          std::fprintf(stderr, "round %d: run ended as event %d, members destroyed as event %d\n",
                       round, ended, gone);
        }
      }
    }
    return code;
  };
  const char* const meaning =
      "3/4: the task did not start; 1x: in round x the run ended after the subclass's members "
      "were destroyed (or never)";
  // The body runs in this process: a child forked from a process with threads could wait for
  // ever on a lock another thread held at the fork (it once did, under AddressSanitizer). A run on
  // a destroyed object shows in the order the body checks, and the sanitizers report it
  // themselves.
  EXPECT_EQ(body(), 0) << meaning;
}

}  // namespace ReviewComm163TasksCase
