// The object search on real devices of the sample database: the parameters, the matching of
// titles, options and removed objects (synchronous runs), and the controller's runs on its
// executor thread: the hits in three columns, the root chosen by the device option, a cancel
// in the middle of the matching, a burst of changes making one run, and a delete holding the
// run back and starting it again. ThreadSanitizer runs the threaded cases.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/ECEditHook.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPLogic/CtrlCategory.h"
#include "QRBMPLogic/CtrlSearch.h"
#include "QRBUtil/IQRBApp.h"
#include "support/MainThreadPump.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace CtrlSearchCase {

using namespace Qrbobjedit;
using namespace std::chrono_literals;

Bo_ns::IBlockObject* BlockOf(Mpd_ns::IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO() : nullptr; }
Bo_ns::IBlockObject* BlockOf(Mpd_ns::IBaseDevice* device) { return device ? device->AsMPO()->AsBO() : nullptr; }
Bo_ns::IBlockObject* BlockOf(Mpd_ns::IMPProject* project) { return project ? project->AsMPO()->AsBO() : nullptr; }

// Receives what a builder reports on its own.
struct Sink : ISearchResultSink {
  void SetProgress(std::int64_t current, std::int64_t total) override {
    last = static_cast<std::int32_t>(current * 100 / (total ? total : 1));
  }
  void ApplyResults(const TSearchHits& given) override {
    hits = given;
    ++deliveries;
  }
  TSearchHits hits;
  std::atomic<std::int32_t> last{-1};
  int deliveries = 0;
};

struct Project {
  QrbTest::RunningApp app;
  Mpd_ns::IBaseDevice* first = nullptr;
  Mpd_ns::IBaseDevice* second = nullptr;
  Mpd_ns::IIOUnit* stage = nullptr;
  Mpd_ns::IIOUnit* split = nullptr;
  Mpd_ns::IIOUnit* other = nullptr;
  Project() {
    first = app.AddNetDevice();
    second = app.AddNetDevice();
    stage = QrbTest::InsertSampleUnit(first, QrbTest::kSampleAIO8, 10, L"QstAGeBox");
    split = QrbTest::InsertSampleUnit(first, QrbTest::kSampleAIO8, 11, L"Sta ge");
    other = QrbTest::InsertSampleUnit(second, QrbTest::kSampleAIO8, 10, L"FarStage");
  }
  // Finds the text synchronously from the root with the options.
  TSearchHits Find(Bo_ns::IBlockObject* root, const std::wstring& text, std::vector<std::uint32_t> options) {
    Sink sink;
    TSearchResultBuilder builder(&sink, nullptr);
    TEditControllerSearchParams params;
    for (std::uint32_t o : {0u, 1u, 2u}) params.SetOption(o, false);
    for (std::uint32_t o : options) params.SetOption(o, true);
    params.SetRoot(root);
    params.SetText(text);
    builder.ApplyParams(params);
    builder.Start(true);
    objects = builder.GetObjectCount();
    return sink.hits;
  }
  std::size_t objects = 0;
};

bool Holds(const TSearchHits& hits, Bo_ns::IBlockObject* object, std::int32_t kind) {
  for (const TSearchHit& hit : hits)
    if (hit->GetFoundBlock() == object && hit->GetKind() == kind) return true;
  return false;
}

TEST(CtrlSearch, ParametersStartWithThreeOptionsHoldTheTextUpperCasedAndIgnoreOptionsOutOfRange) {
  TEditControllerSearchParams params;
  EXPECT_EQ(params.GetRoot(), nullptr);
  EXPECT_TRUE(params.GetText().empty());
  EXPECT_EQ(params.GetOptions(), (std::set<std::uint32_t>{0, 1, 2}));
  params.SetOption(101, true);
  params.SetOption(100, true);
  EXPECT_FALSE(params.HasOption(101));
  EXPECT_TRUE(params.HasOption(100));
  params.SetText(L"stäge");
  EXPECT_EQ(params.GetText(), L"STÄGE");
  EXPECT_FALSE(SearchTextMatches(L"", L"anything")) << "an empty text matches nothing";
  EXPECT_TRUE(SearchTextMatches(L"TA", L"xStAx"));
  EXPECT_FALSE(SearchTextMatches(L"TA", L"xT Ax"));
  EXPECT_FALSE(SearchTextMatches(L"T*A", L"TxA")) << "no wildcards";
}

TEST(CtrlSearch, MatchingFindsTitlesCaseInsensitivelyAndOnlyWithTheirOption) {
  Project p;
  ASSERT_NE(p.stage, nullptr);
  Bo_ns::IBlockObject* root = BlockOf(p.app.Project());
  struct Case {
    const wchar_t* text;
    std::vector<std::uint32_t> options;
    bool stage, split, other;
  } cases[] = {
      {L"ag", {0}, true, false, true},         // two letters inside the names, other case
      {L"aGeB", {0}, true, false, false},      // one name only
      {L"a g", {0}, false, true, false},       // the blank is a letter like others
      {L"ag", {}, false, false, false},        // options {}: counted, nothing found
      {L"", {0, 1, 2}, false, false, false},   // an empty text never runs
  };
  for (const Case& c : cases) {
    const TSearchHits hits = p.Find(root, c.text, c.options);
    EXPECT_EQ(Holds(hits, BlockOf(p.stage), 1), c.stage) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(Holds(hits, BlockOf(p.split), 1), c.split) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(Holds(hits, BlockOf(p.other), 1), c.other) << std::string(c.text, c.text + wcslen(c.text));
    if (c.options.empty()) {
      EXPECT_GT(p.objects, 3u) << "the walk counts the objects";
    }
  }
}

TEST(CtrlSearch, AttributesFindPropertyValuesWithTheirCaptionAndAnObjectGoneBeforeMatchingIsSkipped) {
  Project p;
  // A searchable attribute whose caption the database does not define is searched in developer
  // mode only; then its hit carries the value as read and the key as caption.
  Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp();
  ASSERT_NE(app, nullptr);
  const std::uint32_t mode = app->GetQRBMode();
  app->SetQRBMode(0);
  for (const TSearchHit& hit : p.Find(BlockOf(p.first), L"device_1", {2}))
    EXPECT_EQ(hit->GetFieldCaption().find(L"::"), std::wstring::npos) << "mode 0: captioned fields only";
  app->SetQRBMode(1);
  const TSearchHits hits = p.Find(BlockOf(p.first), L"device_1", {2});
  app->SetQRBMode(mode);
  bool found = false;
  for (const TSearchHit& hit : hits)
    if (hit->GetKind() == 4 && hit->GetValueText() == L"Device_1" &&
        hit->GetFoundBlock() == BlockOf(p.first)) {
      found = true;
      EXPECT_NE(hit->GetFieldCaption().find(L"NAME"), std::wstring::npos) << "the property's own caption";
    }
  EXPECT_TRUE(found);
  EXPECT_FALSE(Holds(hits, BlockOf(p.second), 4)) << "the other device is outside the root";

  // Removed between the walk and the matching: skipped, still counted.
  Sink sink;
  TSearchResultBuilder builder(&sink, nullptr);
  TEditControllerSearchParams params;
  params.SetRoot(BlockOf(p.first));
  params.SetText(L"stage");
  builder.ApplyParams(params);
  Bo_ns::IBlockObject* gone = BlockOf(p.stage);
  bool removed = false;
  builder.OnBeforeMatch = [&](std::size_t, std::size_t) {
    if (!removed) removed = p.first->DeleteIOUnit(10);
  };
  builder.Start(true);
  EXPECT_TRUE(removed);
  for (const TSearchHit& hit : sink.hits)
    EXPECT_NE(hit->GetFoundBlock(), gone);
  EXPECT_GT(builder.GetObjectCount(), 2u);
}

struct Controller {
  Project p;
  std::unique_ptr<TEditControllerSearch> search;
  std::vector<std::pair<std::uintptr_t, std::intptr_t>> posted;
  std::uint32_t receiver = 0;
  Controller() {
    TEditControllerSearch::ResetLastPostedPercent();
    receiver = Platform::Dispatcher::Instance().RegisterReceiver(
        kMsgSearchProgress, [this](std::uint32_t, Platform::WParam w, Platform::LParam l) {
          posted.emplace_back(w, l);
          return Platform::LResult{0};
        });
    search = std::make_unique<TEditControllerSearch>(nullptr, nullptr);
    search->Initialize();
    search->SetEditMode(cmEdit);
    search->OnResultsChanged = [this] { ++changes; };
  }
  ~Controller() {
    search->SetEditMode(cmOff);
    search.reset();
    Platform::Dispatcher::Instance().UnregisterReceiver(receiver);
  }
  int changes = 0;
};

TEST(CtrlSearch, TheControllerSearchesOnItsExecutorAndListsTheHitsInThreeColumns) {
  Controller c;
  EXPECT_EQ(c.search->GetControllerTypeID(), 0x1120054u);
  EXPECT_EQ(c.search->GetElementTypeName(), L"Object Search");
  EXPECT_TRUE(c.search->IsActionEnabled(kActionSearch));
  c.search->SetContext(BlockOf(c.p.stage), true, nullptr);
  EXPECT_EQ(c.search->GetParams().GetRoot(), BlockOf(c.p.app.Project())) << "the whole project";
  EXPECT_EQ(c.search->CommitLabelEdit(L"stage"), 0);
  EXPECT_EQ(c.search->GetParams().GetText(), L"STAGE");
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !c.search->GetResults().empty(); }));
  Platform::Dispatcher::Instance().ProcessPending();
  bool stage = false, other = false;
  for (std::uint32_t i = 0; i < c.search->GetElementCount(nullptr, false, false); ++i) {
    Bo_ns::IQRBEditObject* element = c.search->GetElementAt(nullptr, i);
    const std::wstring name = c.search->GetElementText(element, 1);
    if (name == L"QstAGeBox" && c.search->GetElementText(element, 2) == L"in element title") {
      stage = true;
      EXPECT_FALSE(c.search->GetElementText(element, 0).empty());
    }
    if (name == L"FarStage") other = true;
    EXPECT_EQ(c.search->GetElementText(element, 3), L"");
  }
  EXPECT_TRUE(stage);
  EXPECT_TRUE(other);
  ASSERT_FALSE(c.posted.empty());
  EXPECT_EQ(c.posted.back().first, 100u);
  EXPECT_EQ(c.posted.back().second, 100);
  EXPECT_LE(c.posted.size(), 102u) << "only when the whole percentage changes";

  // Option 3: only the context's device.
  c.search->SetOption(kSearchSelectedDevice, true);
  EXPECT_EQ(c.search->GetParams().GetRoot(), BlockOf(c.p.first));
  EXPECT_TRUE(c.search->GetResults().empty()) << "the change empties the list";
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !c.search->GetResults().empty(); }));
  EXPECT_FALSE(Holds(c.search->GetResults(), BlockOf(c.p.other), 1));
  EXPECT_TRUE(Holds(c.search->GetResults(), BlockOf(c.p.stage), 1));
  // Action 100 repeats the search without an undo step.
  Bo_ns::TUndoManager* undo = c.p.app.Undo();
  const std::size_t steps = undo ? undo->GetStepCount() : 0;
  ASSERT_TRUE(c.search->ExecuteAction(kActionSearch, nullptr));
  EXPECT_TRUE(c.search->GetResults().empty());
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !c.search->GetResults().empty(); }));
  if (undo) {
    EXPECT_EQ(undo->GetStepCount(), steps);
  }
  // With the project as context the project has no device: the whole project again.
  c.search->SetContext(BlockOf(c.p.app.Project()), true, nullptr);
  EXPECT_EQ(c.search->GetParams().GetRoot(), BlockOf(c.p.app.Project()));

  // A double click hands the selection over.
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return Holds(c.search->GetResults(), BlockOf(c.p.other), 1); }));
  int activated = 0;
  c.search->OnResultActivated = [&](Bo_ns::TObjectsList&) { ++activated; };
  c.search->OnElementDblClick();
  EXPECT_EQ(activated, 1);
}

TEST(CtrlSearch, ACancelInTheMatchingDeliversNothingAndABurstOfChangesMakesOneRun) {
  Controller c;
  std::atomic<int> runs{0};
  std::atomic<bool> reached{false};
  std::atomic<bool> hold{true};
  TSearchResultBuilder* builder = c.search->GetBuilder();
  builder->OnBeforeMatch = [&](std::size_t index, std::size_t) {
    if (index == 0) runs.fetch_add(1);
    if (index == 1 && hold.load()) {
      reached.store(true);
      while (!builder->IsStopped()) std::this_thread::sleep_for(1ms);
    }
  };
  c.search->SetContext(BlockOf(c.p.stage), true, nullptr);
  c.search->CommitLabelEdit(L"stage");
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return reached.load(); }));
  const int changes = c.changes;
  builder->Cancel();
  QrbTest::PumpFor(100ms);
  EXPECT_TRUE(c.search->GetResults().empty());
  EXPECT_GE(c.changes, changes) << "the cancel empties the list";

  // Five option changes within the start delay: one run.
  hold.store(false);
  runs.store(0);
  for (int i = 0; i < 5; ++i) c.search->SetOption(kSearchComments, i % 2 == 0);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return !c.search->GetResults().empty(); }));
  QrbTest::PumpFor(300ms);
  EXPECT_EQ(runs.load(), 1);
}

TEST(CtrlSearch, ADeleteHoldsTheRunBackAndStartsItAgainWhenDone) {
  Controller c;
  c.search->SetContext(BlockOf(c.p.stage), true, nullptr);
  c.search->CommitLabelEdit(L"stage");
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return Holds(c.search->GetResults(), BlockOf(c.p.other), 1); }));
  // As the application tells every controller of another's delete.
  c.search->HandleForeignActionState(nullptr, nullptr, 7, 2, nullptr);
  EXPECT_TRUE(c.search->GetResults().empty());
  ASSERT_TRUE(c.p.second->DeleteIOUnit(10));
  c.search->HandleForeignActionState(nullptr, nullptr, 7, 6, nullptr);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return Holds(c.search->GetResults(), BlockOf(c.p.stage), 1); }));
  for (const TSearchHit& hit : c.search->GetResults()) EXPECT_NE(hit->GetName(), L"FarStage");
}

// An edit of another controller that records an undo step, the undo and a change of the whole
// project (1327) each hold the run back: a run under way stops before the model changes, no run
// starts while the hold lasts, and the search runs again when it ends.
TEST(CtrlSearch, EveryUndoStepTheUndoAndAProjectChangeHoldTheRunBackAndRestartIt) {
  Qrb_ctrls::RegisterControlTypes();
  Controller c;
  std::atomic<int> runs{0};
  std::atomic<bool> pause{false};
  std::atomic<bool> reached{false};
  std::atomic<bool> editing{false};
  std::atomic<bool> overlapped{false};
  TSearchResultBuilder* builder = c.search->GetBuilder();
  builder->OnBeforeMatch = [&](std::size_t index, std::size_t) {
    if (index == 0) runs.fetch_add(1);
    if (editing.load()) overlapped.store(true);
    if (index == 1 && pause.load()) {
      reached.store(true);
      while (!builder->IsStopped()) {
        if (editing.load()) overlapped.store(true);
        std::this_thread::sleep_for(1ms);
      }
    }
  };
  // Told after the search's own hook: set while the model changes.
  const std::uint32_t watcher = AddEditHook(
      [&](TQRBEditControllerBase*, std::uint32_t, std::uint32_t state) {
        if (state == 2) editing.store(true);
        if (state == 6) editing.store(false);
      });

  // A category added through its own controller while a run pauses in the matching.
  Mpd_ns::IGlobalData* global = c.p.app.Project()->GetGlobalData();
  ASSERT_NE(global, nullptr);
  Bo_ns::IBOBaseVector* categories = global->GetCategories();
  ASSERT_NE(categories, nullptr);
  auto category = std::make_unique<TEditControllerCategory>(nullptr, nullptr);
  category->Initialize();
  category->SetEditMode(cmEdit);
  category->SetContext(categories->GetBlockObject(), true, nullptr);
  category->SetUndoManager(c.p.app.Undo());
  const std::size_t steps = c.p.app.Undo()->GetStepCount();
  pause.store(true);
  c.search->SetContext(BlockOf(c.p.stage), true, nullptr);
  c.search->CommitLabelEdit(L"stage");
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return reached.load(); }));
  const std::uint32_t before = categories->Size();
  ASSERT_TRUE(category->ExecuteAction(1, nullptr));
  EXPECT_EQ(categories->Size(), before + 1);
  EXPECT_EQ(c.p.app.Undo()->GetStepCount(), steps + 1) << "the add records its step";
  EXPECT_TRUE(c.search->GetResults().empty()) << "the paused run was stopped";
  EXPECT_FALSE(c.search->IsRunHeld());
  pause.store(false);
  runs.store(0);
  ASSERT_TRUE(QrbTest::PumpUntil([&] { return Holds(c.search->GetResults(), BlockOf(c.p.other), 1); }))
      << "the search runs again after the edit";
  EXPECT_EQ(runs.load(), 1);

  // The undo (as the main window announces it) and a project change: a new text waits for the
  // end of the hold, nested holds for the last end.
  const struct {
    const char* what;
    std::function<void()> begin;
    std::function<void()> end;
  } holds[] = {
      {"undo",
       [] { NotifyEditHooks(nullptr, kEditHookUndo, 2); },
       [] { NotifyEditHooks(nullptr, kEditHookUndo, 6); }},
      {"project change", [&] { c.search->SetProjectChanging(true); },
       [&] { c.search->SetProjectChanging(false); }},
      {"nested edits",
       [] {
         NotifyEditHooks(nullptr, 1, 2);
         NotifyEditHooks(nullptr, 8, 2);
         NotifyEditHooks(nullptr, 8, 6);
       },
       [] { NotifyEditHooks(nullptr, 1, 6); }},
  };
  const wchar_t* texts[] = {L"farst", L"qstag", L"stage"};
  int index = 0;
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.what);
    hold.begin();
    EXPECT_TRUE(c.search->IsRunHeld());
    runs.store(0);
    c.search->CommitLabelEdit(texts[index++]);
    c.search->StartSearch();
    QrbTest::PumpFor(400ms);
    EXPECT_EQ(runs.load(), 0) << "no run while held";
    EXPECT_TRUE(c.search->GetResults().empty());
    hold.end();
    EXPECT_FALSE(c.search->IsRunHeld());
    ASSERT_TRUE(QrbTest::PumpUntil([&] { return !c.search->GetResults().empty(); }));
    EXPECT_EQ(runs.load(), 1);
  }
  EXPECT_TRUE(Holds(c.search->GetResults(), BlockOf(c.p.stage), 1));
  EXPECT_FALSE(overlapped.load()) << "no run matched while the model changed";
  RemoveEditHook(watcher);
  category->SetEditMode(cmOff);
}

}  // namespace CtrlSearchCase
