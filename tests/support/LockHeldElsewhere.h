#pragma once
// Runs an operation while another thread holds a lock, to show that the operation does not take
// that lock: it must finish while the lock stays held. The lock is let go at the deadline
// either way, so an operation that waits for it ends the case with a failure, not a hang.
//   EXPECT_TRUE(QrbTest::FinishesWhileHeldElsewhere(device->GetIOUnits(), [&] { Save(); }));
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "QRBUtil/SyncObject.h"

namespace QrbTest {

inline bool FinishesWhileHeldElsewhere(Qrbutil_ns::IQRBSyncObject* lock,
                                       const std::function<void()>& operation,
                                       std::chrono::seconds deadline = std::chrono::seconds(30)) {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool finished = false;
  bool release = false;
  std::thread holder([&] {
    Qrbutil_ns::TBAutoLock hold(lock, true, "FinishesWhileHeldElsewhere");
    std::unique_lock<std::mutex> guard(mutex);
    held = true;
    changed.notify_all();
    changed.wait(guard, [&] { return release; });
  });
  {
    std::unique_lock<std::mutex> guard(mutex);
    changed.wait(guard, [&] { return held; });
  }
  std::thread worker([&] {
    operation();
    std::lock_guard<std::mutex> guard(mutex);
    finished = true;
    changed.notify_all();
  });
  bool inTime = false;
  {
    std::unique_lock<std::mutex> guard(mutex);
    inTime = changed.wait_for(guard, deadline, [&] { return finished; });
    release = true;
    changed.notify_all();
  }
  holder.join();
  worker.join();
  return inTime;
}

}  // namespace QrbTest
