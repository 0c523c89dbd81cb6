#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/PropertyData.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"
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

// Saves the whole unit list again and again, as a save on another thread does.
void SaveTheList(QrbTest::SampleUnitScope& s, int times, std::atomic<int>& failedSaves) {
  for (int i = 0; i < times; ++i) {
    Platform::MemoryStream stream;
    if (Bo_ns::TBinaryFilter32(&stream, Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
            .Write(L"IOUnit", &s.units) >= Bo_ns::BF_FIRST_ERROR)
      ++failedSaves;
  }
}

}  // namespace

TEST(IOUnitLocks, AGetterThatLooksAtTheSiblingsWhileAnotherThreadSavesTheListNeverDeadlocks) {
  // The reader's getter resolves the top unit through the unit list while the saver holds the
  // list and streams each unit's properties: both must take the list's lock first.
  QrbTest::SampleUnitScope s;
  TIOUnit* parent = s.Add(1, 10);
  TIOUnit* sub = s.Add(2, 11);
  parent->SetLabel(L"Box");
  sub->SetLabel(L"");  // the rebuild gave it the part's name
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
      [&] { SaveTheList(s, 100, failedSaves); });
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
          parent->SetPropertyValue(L"MaxLevelIn",
                                   Bo_ns::TQRBPropertyData(static_cast<std::int8_t>(i % 20)));
      },
      [&] { SaveTheList(s, 100, failedSaves); });
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(sub->GetPropertyUInt32(L"MetaTypeID"), 10u);
}

namespace {

// One step of the edit sequence below: a typed or text setter of one width on one unit. Step k
// of round i writes Value(i); a saved state holds a round's steps up to some k and the round
// before's after it.
struct TEditStep {
  std::uint32_t unit;
  const wchar_t* name;
  int (*set)(Mpd_ns::IIOUnit* unit, const wchar_t* name, std::uint32_t round);
  std::wstring (*value)(std::uint32_t round);
};

Bo_ns::IQRBPropertyManager* PM(Mpd_ns::IIOUnit* unit) { return unit->AsMPO()->AsPM(); }

std::wstring Number(std::int64_t value) { return std::to_wstring(value); }

const std::vector<TEditStep>& EditSteps() {
  static const std::vector<TEditStep> steps = {
      {10, L"MaxLevelOut",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyInt8(n, static_cast<std::int8_t>(i % 100) - 50);
       },
       [](std::uint32_t i) { return Number(static_cast<std::int64_t>(i % 100) - 50); }},
      {10, L"FEBInternal",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyUInt8(n, static_cast<std::uint8_t>(i % 200));
       },
       [](std::uint32_t i) { return Number(i % 200); }},
      {10, L"DefaultUnitId",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyUInt16(n, static_cast<std::uint16_t>(1000 + i));
       },
       [](std::uint32_t i) { return Number(1000 + i); }},
      {10, L"MaxLevelIn",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyInt32(n, -static_cast<std::int32_t>(i % 100));
       },
       [](std::uint32_t i) { return Number(-static_cast<std::int64_t>(i % 100)); }},
      {21, L"DefaultUnitId",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyUInt32(n, 2000 + i);
       },
       [](std::uint32_t i) { return Number(2000 + i); }},
      {21, L"MaxLevelOut",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyInt16(n, static_cast<std::int16_t>(i % 90));
       },
       [](std::uint32_t i) { return Number(i % 90); }},
      {21, L"FEBInternal",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyBool(n, (i & 1) != 0);
       },
       [](std::uint32_t i) { return Number(i & 1); }},
      {10, L"Label",
       [](Mpd_ns::IIOUnit* u, const wchar_t* n, std::uint32_t i) {
         return PM(u)->SetPropertyText(n, L"Edit " + std::to_wstring(i));
       },
       [](std::uint32_t i) { return L"Edit " + std::to_wstring(i); }},
  };
  return steps;
}

std::wstring ValueText(Mpd_ns::IIOUnit* unit, const wchar_t* name) {
  Bo_ns::TQRBPropertyData data;
  if (!PM(unit)->GetPropertyValue(name, data)) return L"(none)";
  if (std::wstring(name) == L"Label") return data.GetText();
  return Number(data.ToInt32());
}

// Whether a device as saved holds a state the edit rounds passed through: the label names the
// last round finished, every step before some point already holds the next round's value.
::testing::AssertionResult HoldsAnEditState(Mpd_ns::IBaseDevice* device) {
  if (!device) return ::testing::AssertionFailure() << "no device read back";
  const auto& steps = EditSteps();
  std::vector<std::wstring> seen;
  for (const TEditStep& step : steps) {
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(step.unit);
    if (!unit) return ::testing::AssertionFailure() << "no unit " << step.unit;
    seen.push_back(ValueText(unit, step.name));
  }
  const std::wstring& label = seen.back();
  if (label.rfind(L"Edit ", 0) != 0)
    return ::testing::AssertionFailure() << "label " << Platform::ToUtf8(label);
  const auto round = static_cast<std::uint32_t>(std::stoul(label.substr(5)));
  bool next = true;
  for (std::size_t k = 0; k + 1 < steps.size(); ++k) {
    const bool isNext = seen[k] == steps[k].value(round + 1);
    if (!isNext && seen[k] != steps[k].value(round))
      return ::testing::AssertionFailure() << Platform::ToUtf8(steps[k].name) << " of unit "
                                           << steps[k].unit << " is " << Platform::ToUtf8(seen[k])
                                           << " after round " << round;
    // Once a step holds the finished round's value, no later one holds the next round's.
    if (isNext && !next && seen[k] != steps[k].value(round))
      return ::testing::AssertionFailure() << "step " << k << " ran ahead after round " << round;
    next = next && isNext;
  }
  return ::testing::AssertionSuccess();
}

std::unique_ptr<Mpd_ns::TMPProject> ReadProject(Platform::MemoryStream& stream) {
  stream.SetPosition(0);
  auto project = std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
  Bo_ns::TBlockFilterVersion versions;
  versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
  versions.lowestReadableVersion = Mpd_ns::MP_LOWEST_READABLE_VERSION;
  if (Bo_ns::TBinaryFilter32(&stream, 0x42, &versions).Read(L"QP9", project.get()) >=
      Bo_ns::BF_FIRST_ERROR)
    return nullptr;
  return project;
}

}  // namespace

TEST(IOUnitLocks, TypedAndTextEditsOfUnitsWhileAnotherThreadSavesTheDeviceAndTheProject) {
  // Every setter width and the text setter on real units of the sample database, while another
  // thread saves their device and their project 100 times: each save opens again and holds one
  // of the states the edits passed through.
  QrbTest::SampleNetDeviceScope s;
  Mpd_ns::TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  const std::uint32_t deviceID = device->GetID();
  for (const TEditStep& step : EditSteps()) {
    Mpd_ns::IIOUnit* unit = device->GetIOUnit(step.unit);
    ASSERT_NE(unit, nullptr) << step.unit;
    ASSERT_GE(step.set(unit, step.name, 0), 0) << Platform::ToUtf8(step.name);
    ASSERT_EQ(ValueText(unit, step.name), step.value(0)) << Platform::ToUtf8(step.name);
  }
  Mpd_ns::IMPProject* project = s.Project();
  constexpr int kSaves = 100;
  std::vector<Platform::MemoryStream> projectSaves(kSaves);
  std::vector<Platform::MemoryStream> deviceSaves(kSaves);
  std::atomic<bool> saving{true};
  std::atomic<int> failedSaves{0};
  std::atomic<int> failedEdits{0};
  std::atomic<std::uint32_t> rounds{0};
  RunBothWithin(
      std::chrono::seconds(300),
      [&] {
        // At least a few rounds, and on for as long as the saves run.
        for (std::uint32_t i = 1; saving || i <= 20; ++i) {
          for (const TEditStep& step : EditSteps())
            if (step.set(device->GetIOUnit(step.unit), step.name, i) < 0) ++failedEdits;
          rounds = i;
        }
      },
      [&] {
        Bo_ns::TBlockFilterVersion versions;
        versions.fileVersion = QrbTest::SampleNetDeviceScope::kProgramVersion;
        for (int i = 0; i < kSaves; ++i) {
          if (Bo_ns::TBinaryFilter32(&deviceSaves[i], Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
                  .Write(L"QX9", device) >= Bo_ns::BF_FIRST_ERROR)
            ++failedSaves;
          if (Bo_ns::TBinaryFilter32(&projectSaves[i], 0x42, &versions)
                  .Write(L"QP9", project->AsMPO()->AsBO()) >= Bo_ns::BF_FIRST_ERROR)
            ++failedSaves;
        }
        saving = false;
      });
  EXPECT_EQ(failedSaves, 0);
  EXPECT_EQ(failedEdits, 0);
  EXPECT_GE(rounds.load(), 20u);
  EXPECT_TRUE(HoldsAnEditState(device));
  // Every tenth save and the last open again: each read of a whole project takes a while.
  for (int i = 0; i < kSaves; i += (i + 10 < kSaves ? 10 : std::max(1, kSaves - 1 - i))) {
    SCOPED_TRACE(i);
    std::unique_ptr<Mpd_ns::TMPProject> back = ReadProject(projectSaves[i]);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(HoldsAnEditState(back->GetDevice(deviceID)));
    // The device on its own, read into a device of a project of its own.
    auto scratch =
        std::make_unique<Mpd_ns::TMPProject>(nullptr, Mpd_ns::BID_Project_Temp, nullptr);
    auto* read = dynamic_cast<Mpd_ns::TBaseDevice*>(scratch->GetNetDevices()->InsertNewObject(-1));
    ASSERT_NE(read, nullptr);
    deviceSaves[i].SetPosition(0);
    ASSERT_LT(Bo_ns::TBinaryFilter32(&deviceSaves[i], Bo_ns::BF_MODE_NO_FILE_HEADER, nullptr)
                  .Read(L"QX9", read),
              Bo_ns::BF_FIRST_ERROR);
    EXPECT_TRUE(HoldsAnEditState(read));
  }
}
