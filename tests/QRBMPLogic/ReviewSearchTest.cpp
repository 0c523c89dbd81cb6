// The object search on real sample devices: the progress a run reports, the order and
// uniqueness of the hits of a walk, and the texts the controller shows for each kind of hit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlSearch.h"
#include "Platform/Dispatcher.h"
#include "support/MainThreadPump.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace ReviewSearchCase {

using namespace Qrbobjedit;

// Runs the object search two ways: straight through a builder with a recording sink, and through
// the search controller, whose runs report by posted messages. ReviewProject supplies an app with
// two devices and one labelled unit on each. ReviewRun fills the parameters, starts a builder on
// them and hands back what the sink holds. The sink keeps progress pairs in arrival order, but
// each delivery overwrites its hits, so the delivery count is what shows a second one. The
// threaded test needs its own thread to keep pumping, because results and progress reach it that
// way.
struct ReviewSink : ISearchResultSink {
  void SetProgress(std::int64_t current, std::int64_t total) override { progress.emplace_back(current, total); }
  void ApplyResults(const TSearchHits& given) override {
    hits = given;
    ++deliveries;
  }
  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  TSearchHits hits;
  int deliveries = 0;
};

struct ReviewProject {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  Mpd_ns::IIOUnit* box = nullptr;
  Mpd_ns::IIOUnit* far = nullptr;
  ReviewProject() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
    // Both labels contain the letters of "stage" in another casing, so the lower-case search text
    // used below also depends on matching that ignores case.
    box = QrbTest::InsertSampleUnit(first, QrbTest::kSampleAIO8, 10, L"QstAGeBox");
    far = QrbTest::InsertSampleUnit(second, QrbTest::kSampleAIO8, 10, L"FarStage");
  }
  Bo_ns::IBlockObject* Root() { return app.Project()->AsMPO()->AsBO(); }
};

TSearchHits ReviewRun(ReviewSink& sink, Bo_ns::IBlockObject* root, const std::wstring& text,
                      const std::vector<std::uint32_t>& options, std::size_t* objects = nullptr) {
  TSearchResultBuilder builder(&sink, nullptr);
  TEditControllerSearchParams params;
  // Options 0 to 2 are cleared first, so a run uses just the listed ones whatever the defaults
  // are: {0} leaves 0 on, 1 and 2 off.
  for (std::uint32_t o : {0u, 1u, 2u}) params.SetOption(o, false);
  for (std::uint32_t o : options) params.SetOption(o, true);
  params.SetRoot(root);
  params.SetText(text);
  builder.ApplyParams(params);
  // The sink is read straight after this call, so the helper relies on Start(true) having
  // delivered by the time it returns. Without a delivery the returned hits are simply empty.
  builder.Start(true);
  if (objects) *objects = builder.GetObjectCount();
  return sink.hits;
}

TEST(ReviewSearchProgress, ARunReportsOneOfFiftyThenEachObjectOfTheCountThenHundredAtDelivery) {
  ReviewProject p;
  ASSERT_NE(p.box, nullptr);
  ReviewSink sink;
  std::size_t objects = 0;
  ReviewRun(sink, p.Root(), L"stage", {0, 1, 2}, &objects);
  ASSERT_GT(objects, 3u);
  EXPECT_EQ(sink.deliveries, 1);
  // The two extra reports are the opening and the closing one: 5 objects need at least 7 reports.
  ASSERT_GE(sink.progress.size(), objects + 2);
  EXPECT_EQ(sink.progress.front(), (std::pair<std::int64_t, std::int64_t>(1, 50)));
  EXPECT_EQ(sink.progress.back(), (std::pair<std::int64_t, std::int64_t>(100, 100)));
  // Between them: one report per object, of the object count, counting up.
  std::size_t perObject = 0;
  // Starting at -1 lets the count begin at 0 or 1. With 5 objects, both 0 to 4 and 1 to 5 pass; a
  // repeated or falling number does not.
  std::int64_t previous = -1;
  for (std::size_t i = 1; i + 1 < sink.progress.size(); ++i) {
    EXPECT_EQ(sink.progress[i].second, static_cast<std::int64_t>(objects)) << "report " << i;
    EXPECT_GT(sink.progress[i].first, previous) << "report " << i;
    EXPECT_LE(sink.progress[i].first, static_cast<std::int64_t>(objects)) << "report " << i;
    previous = sink.progress[i].first;
    ++perObject;
  }
  EXPECT_EQ(perObject, objects);

  // No root: nothing collected, nothing reported per object.
  ReviewSink none;
  // A start value of 99 proves that the run's count was written, since a 0 here could be a
  // leftover.
  std::size_t noObjects = 99;
  ReviewRun(none, nullptr, L"stage", {0}, &noObjects);
  EXPECT_EQ(noObjects, 0u);
  EXPECT_TRUE(none.hits.empty());
}

TEST(ReviewSearchWalk, HitsComeParentBeforeChildAndEachObjectOncePerKind) {
  ReviewProject p;
  Bo_ns::IBlockObject* device = p.first->AsMPO()->AsBO();
  const std::wstring deviceName = p.first->AsMPO()->AsEO()->GetName();
  ASSERT_FALSE(deviceName.empty());
  // The label extends the device's name, so one search text has to hit both parent and child. The
  // 12 differs from the 10 already used on this device.
  Mpd_ns::IIOUnit* child = QrbTest::InsertSampleUnit(p.first, QrbTest::kSampleAIO8, 12, deviceName + L" child");
  ASSERT_NE(child, nullptr);
  Bo_ns::IBlockObject* childBlock = child->AsMPO()->AsBO();
  ReviewSink sink;
  const TSearchHits hits = ReviewRun(sink, p.Root(), deviceName, {0});
  int deviceAt = -1, childAt = -1;
  for (std::size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i]->GetKind(), 1);
    // Each pair is compared once. All kinds are expected to be 1 here, so this amounts to no block
    // appearing twice.
    for (std::size_t j = i + 1; j < hits.size(); ++j)
      EXPECT_FALSE(hits[i]->GetFoundBlock() == hits[j]->GetFoundBlock() && hits[i]->GetKind() == hits[j]->GetKind())
          << "an object hit twice at " << i << " and " << j;
    if (hits[i]->GetFoundBlock() == device) deviceAt = static_cast<int>(i);
    if (hits[i]->GetFoundBlock() == childBlock) childAt = static_cast<int>(i);
  }
  // Both positions must be found before they are compared: a missing device at -1 would otherwise
  // count as being before its child.
  ASSERT_GE(deviceAt, 0) << "the device found by its own name";
  ASSERT_GE(childAt, 0) << "the unit found by its label";
  EXPECT_LT(deviceAt, childAt) << "the parent before its child";
}

TEST(ReviewSearchColumns, TheControllerShowsTypeNameAndWhereTheTextWasFoundForEachKind) {
  ReviewProject p;
  auto search = std::make_unique<TEditControllerSearch>(nullptr, nullptr);
  search->Initialize();
  Bo_ns::IQRBEditObject* found = p.box->AsMPO()->AsEO();
  // Kinds 1 to 3 have fixed texts, while kind 4 is put together from the item's caption and value.
  // The last case carries a caption and value unlike the unit's label, which shows that column 2
  // takes them from the item while column 1 still names the unit.
  struct Case {
    std::int32_t kind;
    const wchar_t* value;
    const wchar_t* caption;
    const wchar_t* column2;
  } cases[] = {
      {1, L"", L"", L"in element title"},
      {2, L"", L"", L"in description"},
      {3, L"", L"", L"in reference"},
      {4, L"QstAGeBox", L"Label", L"field 'Label' is 'QstAGeBox'"},
      {4, L"mixed Case", L"Some field", L"field 'Some field' is 'mixed Case'"},
  };
  for (const Case& c : cases) {
    auto item = std::make_shared<TSearchResultItem>(found, c.kind, nullptr, c.value, c.caption);
    item->SetFoundBlock(p.box->AsMPO()->AsBO());
    EXPECT_FALSE(search->GetElementText(item.get(), 0).empty()) << "kind " << c.kind;
    EXPECT_NE(search->GetElementText(item.get(), 0), L"unknown") << "a project object has a type";
    EXPECT_EQ(search->GetElementText(item.get(), 1), L"QstAGeBox") << "kind " << c.kind;
    EXPECT_EQ(search->GetElementText(item.get(), 2), c.column2) << "kind " << c.kind;
  }
  search.reset();
}

TEST(ReviewSearchThreaded, NoRunWithoutRootAChangeReturnsOnlyAfterTheRunAndProgressPostsOnlyNewPercentages) {
  using namespace std::chrono_literals;
  ReviewProject p;
  // The last posted percentage is shared by all controllers, so one left from an earlier run could
  // suppress a message expected here.
  TEditControllerSearch::ResetLastPostedPercent();
  std::vector<std::pair<std::uintptr_t, std::intptr_t>> posted;
  const std::uint32_t receiver = Platform::Dispatcher::Instance().RegisterReceiver(
      kMsgSearchProgress, [&posted](std::uint32_t, Platform::WParam w, Platform::LParam l) {
        posted.emplace_back(w, l);
        return Platform::LResult{0};
      });
  auto search = std::make_unique<TEditControllerSearch>(nullptr, nullptr);
  search->Initialize();
  search->SetEditMode(cmEdit);
  // A text but no root: nothing runs.
  search->CommitLabelEdit(L"stage");
  // Pumping for a while gives a wrongly started run time to show itself; checking at once would
  // prove little.
  QrbTest::PumpFor(400ms);
  EXPECT_TRUE(search->GetResults().empty());
  EXPECT_TRUE(posted.empty()) << "no progress without a run";

  // Atomics, because the hook runs on the search's thread while this one polls the flag.
  std::atomic<bool> inHook{false};
  std::atomic<bool> pausedOnce{false};
  std::atomic<int> matched{0};
  TSearchResultBuilder* builder = search->GetBuilder();
  ASSERT_NE(builder, nullptr);
  builder->OnBeforeMatch = [&](std::size_t index, std::size_t) {
    matched.fetch_add(1);
    // exchange returns the old value, so only the first arrival at index 1 sleeps; the run that
    // follows the option change passes without a pause.
    if (index == 1 && !pausedOnce.exchange(true)) {
      inHook.store(true);
      std::this_thread::sleep_for(300ms);
      inHook.store(false);
    }
  };
  search->SetContext(p.box->AsMPO()->AsBO(), true, nullptr);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return inHook.load(); }));
  // An option change while the run is paused inside the matching: it returns only after the run.
  search->SetOption(kSearchComments, false);
  EXPECT_FALSE(inHook.load()) << "the change returned while the run was still matching";
  EXPECT_TRUE(search->GetResults().empty());
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !search->GetResults().empty(); }));
  // The wait above stops as soon as results appear, so progress messages still queued are
  // delivered before the list is examined.
  Platform::Dispatcher::Instance().ProcessPending();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted.back(), (std::pair<std::uintptr_t, std::intptr_t>(100, 100)));
  for (std::size_t i = 1; i < posted.size(); ++i) {
    // Integer division decides what counts as new: (1, 300) and (2, 300) are both 0 percent, so
    // they must not follow each other. A total of 0 counts as 0 percent to avoid dividing by it.
    // Only neighbours are compared, so a later run may go through the same percentages again.
    const auto percent = [&](std::size_t k) { return posted[k].second ? posted[k].first * 100 / posted[k].second : 0; };
    EXPECT_NE(percent(i), percent(i - 1)) << "message " << i << " repeats a percentage";
  }
  search->SetEditMode(cmOff);
  // The hook captures locals declared after the controller, which would be destroyed before it at
  // the end of the scope; resetting here ends the controller while they still exist.
  search.reset();
  // The receiver writes into a local vector by reference and must be gone before that vector is.
  Platform::Dispatcher::Instance().UnregisterReceiver(receiver);
}

}  // namespace ReviewSearchCase
