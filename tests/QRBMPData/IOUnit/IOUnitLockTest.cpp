#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;

namespace {

// Runs both bodies at once; a deadlock ends the test binary after the deadline, where joining
// the stuck threads would hang the whole run.
void RunBothWithin(std::chrono::seconds deadline, const std::function<void()>& first,
                   const std::function<void()>& second) {
  std::mutex mutex;
  std::condition_variable finished;
  int done = 0;
  auto run = [&](const std::function<void()>& body) {
    body();
    std::lock_guard<std::mutex> lock(mutex);
    ++done;
    finished.notify_one();
  };
  std::thread a(run, std::cref(first));
  std::thread b(run, std::cref(second));
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, deadline, [&] { return done == 2; })) {
      std::fprintf(stderr, "deadlock: the two threads did not finish within the deadline\n");
      std::abort();
    }
  }
  a.join();
  b.join();
}

}  // namespace

TEST(IOUnitLocks, AGetterThatLooksAtTheSiblingsWhileAnotherThreadSavesTheListNeverDeadlocks) {
  // The reader's getter resolves the top unit through the unit list while the saver holds the
  // list and streams each unit's properties: both must take the list's lock first.
  QrbTest::SampleUnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  TIOUnit* sub = s.Add(2, 11);
  parent->SetLabel(L"Box");
  sub->SetPropertyUInt16(L"ChildId", 1);
  parent->AddSubUnitID(2);
  std::atomic<int> wrongAnswers{0};
  std::atomic<int> failedSaves{0};
  RunBothWithin(
      std::chrono::seconds(60),
      [&] {
        for (int i = 0; i < 300; ++i) {
          if (sub->GetPropertyUInt32(L"MetaTypeID") != 10u) ++wrongAnswers;
          if (sub->GetDescriptionText(true) != L"Box.11-2") ++wrongAnswers;
        }
      },
      [&] {
        for (int i = 0; i < 100; ++i) {
          Platform::MemoryStream stream;
          if (Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
                  .Write(L"IOUnit", &s.units) >= Bo_ns::BF_FIRST_ERROR)
            ++failedSaves;
        }
      });
  EXPECT_EQ(wrongAnswers, 0);
  EXPECT_EQ(failedSaves, 0);
}

TEST(IOUnitLocks, AnEditOfOneUnitWhileAnotherThreadSavesTheListNeverDeadlocks) {
  // An edit takes the unit's lock for its change reports; the saver reaches the unit through the
  // list, whose lock the edit therefore takes before the unit's.
  QrbTest::SampleUnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  TIOUnit* sub = s.Add(2, 10);
  sub->SetPropertyUInt16(L"ChildId", 1);
  parent->AddSubUnitID(2);
  std::atomic<int> failedSaves{0};
  RunBothWithin(
      std::chrono::seconds(60),
      [&] {
        for (int i = 0; i < 200; ++i)
          parent->SetPropertyInt8(L"MaxLevelIn", static_cast<std::int8_t>(i % 20));
      },
      [&] {
        for (int i = 0; i < 100; ++i) {
          Platform::MemoryStream stream;
          if (Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
                  .Write(L"IOUnit", &s.units) >= Bo_ns::BF_FIRST_ERROR)
            ++failedSaves;
        }
      });
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(sub->GetPropertyUInt32(L"MetaTypeID"), 10u);
}
