#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "QRBUtil/SyncObject.h"

using namespace Qrbutil_ns;

namespace {

// Records the calls it gets, to show which operations a guard uses.
class CountingSync : public IQRBSyncObject {
 public:
  void ReadLock(const char* label) override {
    ++readLocks;
    lastLabel = label;
  }
  void ReadUnlock() override { ++readUnlocks; }
  void WriteLock(const char* label) override {
    ++writeLocks;
    lastLabel = label;
  }
  void WriteUnlock() override { ++writeUnlocks; }
  int readLocks = 0, readUnlocks = 0, writeLocks = 0, writeUnlocks = 0;
  const char* lastLabel = "unset";
};

}  // namespace

TEST(SyncObject, GuardPairsTheOperationOfItsMode) {
  CountingSync sync;
  { TBAutoLock guard(&sync, true, "site"); }
  { TBAutoLock guard(&sync, false); }
  EXPECT_EQ(sync.writeLocks, 1);
  EXPECT_EQ(sync.writeUnlocks, 1);
  EXPECT_EQ(sync.readLocks, 1);
  EXPECT_EQ(sync.readUnlocks, 1);
  EXPECT_STREQ(sync.lastLabel, "no debug");
  { TBAutoLock guard(sync, false); }
  EXPECT_EQ(sync.lastLabel, nullptr);
}

TEST(SyncObject, NullSyncObjectTakesNothing) {
  // A guard on no object holds nothing: another thread's guard on no object goes straight on.
  TBAutoLock guard(static_cast<IQRBSyncObject*>(nullptr), true, "site");
  auto other = std::async(std::launch::async, [] {
    TBAutoLock inner(static_cast<IQRBSyncObject*>(nullptr), true, "other site");
    return true;
  });
  ASSERT_EQ(other.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(other.get());
}

TEST(SyncObject, NestedReadUnderWriteAndOtherThreadsWait) {
  TQRBSyncObject sync;
  std::atomic<bool> otherGotIt{false};
  std::thread other;
  {
    TBAutoLock write(&sync, true, QRB_LOCK_SITE("Test"));
    {
      TBAutoLock read(&sync, false, nullptr);
      other = std::thread([&] {
        TBAutoLock readOther(&sync, false, "other");
        otherGotIt = true;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_FALSE(otherGotIt);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherGotIt) << "released after only one of two guards";
  }
  other.join();
  EXPECT_TRUE(otherGotIt);
}

// Threads that take the lock again inside their hold, against each other: no count lost, and
// every sleeping waiter woken (a lost wake-up hangs the case).
TEST(SyncObject, ThreadsTakingTheLockInTurnAndAgainInsideLoseNoCount) {
  TQRBSyncObject sync;
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  long count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int round = 0; round < kRounds; ++round) {
        TBAutoLock write(&sync, true, "outer");
        TBAutoLock read(&sync, false, "inner");
        ++count;
        // Now and then hold it long enough that the others go to sleep on it.
        if (round % 4096 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(count, long{kThreads} * kRounds);
}

TEST(SyncObject, CopyGetsAFreshUnlockedLock) {
  TQRBSyncObject original;
  original.WriteLock(nullptr);
  TQRBSyncObject copy(original);
  std::atomic<bool> locked{false};
  std::thread t([&] {
    copy.WriteLock("x");
    locked = true;
    copy.WriteUnlock();
  });
  t.join();
  EXPECT_TRUE(locked);
  original.WriteUnlock();
}

TEST(SyncObject, LockSiteLabelNamesFileFunctionAndLine) {
  std::string label = QRB_LOCK_SITE("TFoo::Bar");
  EXPECT_NE(label.find("SyncObjectTest.cpp (TFoo::Bar) line: "), std::string::npos);
}
