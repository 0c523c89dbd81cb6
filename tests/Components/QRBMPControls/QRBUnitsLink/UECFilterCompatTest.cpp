// The unit edit controller's compatible-parts filter over the sample database: without a unit
// the mountable parts, with a unit the parts of an allowed item status that the device connects
// to it; duplicates once; a canceled run examines nothing; the parts-browse view sees an empty
// list before the result.
#include "Components/QRBMPControls/QRBUnitsLink/UECFilterCompat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Components/QRBMPControls/QRBUnitsLink/UnitsLink.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBData/ObjectsList.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitslink_ns {
namespace {

using Mpd_ns::TBUnitItemIdent;

struct UECFltrPartsView : TQRBPartsBrowseViewInterf {
  void SetCompatibleParts(const TPartIDModeIDList& list) override { delivered.push_back(list); }
  const TPartIDModeIDList& GetListedParts() override { return parts; }
  void SetCallback(TQRBPartsBrowseViewCBInterf*) override {}
  void ShowMessageText(const std::wstring&, std::uint32_t) override {}
  TPartIDModeIDList parts;
  std::vector<TPartIDModeIDList> delivered;
};

struct UECFilterCompatTest : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    controller.SetDevice(device);
    db = Mpd_ns::GetModelHWInfoDB();
    ASSERT_NE(db, nullptr);
  }
  TPartIDModeID Part(std::uint32_t type) {
    Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(type);
    EXPECT_NE(part, nullptr) << type;
    return TPartIDModeID{type, part ? part->GetDefaultModeBits() : 0, part};
  }
  static std::vector<std::uint32_t> Types(const TPartIDModeIDList& list) {
    std::vector<std::uint32_t> types;
    for (const TPartIDModeID& entry : list) types.push_back(entry.PartTypeID);
    return types;
  }
  TPartIDModeIDList Candidates() {
    return {Part(QrbTest::kSampleFrame4), Part(QrbTest::kSampleFader4), Part(QrbTest::kSampleAIO8),
            Part(QrbTest::kSampleFader4), Part(QrbTest::kSampleCentral)};
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Hwinfo_ns::IHWInfoDB* db = nullptr;
  TQRBUnitEditController controller;
};

// Rows: selected unit (0: none), item status mask, the part types kept.
TEST_F(UECFilterCompatTest, KeepsMountablePartsWithoutUnitAndConnectablePartsOfAllowedStatus) {
  struct Row {
    std::uint16_t unit;
    std::uint32_t mask;
    std::vector<std::uint32_t> kept;
  };
  const std::vector<Row> rows = {
      // Without a unit: the modules that define MOUNT (fader and central), the fader once,
      // whatever the mask.
      {0, 0, {QrbTest::kSampleFader4, QrbTest::kSampleCentral}},
      {0, 0xFFFFFFFF, {QrbTest::kSampleFader4, QrbTest::kSampleCentral}},
      // With mask 0 no part of status 0 reaches the device's check; with bit 0 the frame takes
      // another frame and both modules, not the I/O card.
      {20, 0, {}},
      {20, 1, {QrbTest::kSampleFrame4, QrbTest::kSampleFader4, QrbTest::kSampleCentral}},
      // The stage unit takes only the I/O card.
      {10, 0xFFFFFFFF, {QrbTest::kSampleAIO8}},
  };
  for (const Row& row : rows) {
    controller.SetSelectedIdent(TBUnitItemIdent(row.unit, 0, 1, nullptr, 0), false);
    controller.SetItemStatusMask(row.mask);
    TPartIDModeIDList result;
    controller.DoListCompatibleParts(Candidates(), result);
    EXPECT_EQ(Types(result), row.kept) << "unit " << row.unit << " mask " << row.mask;
    EXPECT_EQ(controller.GetFilterTask()->GetItemStatusFilter(), row.mask);
  }
}

TEST_F(UECFilterCompatTest, ARunCanceledBeforeItsLoopExaminesNothing) {
  TUECFilterCompat* task = controller.GetFilterTask();
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetName(), L"AT_UEC_FCP");
  task->SetCandidates(Candidates());
  task->Prepare();
  task->CancelRun();
  EXPECT_TRUE(task->IsStopped());
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  task->Execute();
  task->ProcessResult();
  EXPECT_TRUE(task->GetResult().empty());
  EXPECT_TRUE(log.Contains(L"UECFltrCmpt::Loop canceled before start."));
  EXPECT_TRUE(log.Contains(L"UECFltrCmpt::Loop device(0) unit(0) part/mode-filter count(0)"));
  // The next run begins uncanceled.
  TPartIDModeIDList result;
  controller.DoListCompatibleParts(Candidates(), result);
  EXPECT_EQ(Types(result), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral}));
}

TEST_F(UECFilterCompatTest, TheViewGetsAnEmptyListFirstAndItsListedPartsAreTheCandidates) {
  UECFltrPartsView view;
  view.parts = Candidates();
  controller.SetPartsBrowseView(&view);
  // A change of the item status mask is a foreground update.
  controller.SetItemStatusMask(3);
  ASSERT_GE(view.delivered.size(), 2u);
  EXPECT_TRUE(view.delivered.front().empty());
  EXPECT_EQ(Types(view.delivered.back()), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral}));
  // The browser's request: the list it hands in is emptied, the view receives the result.
  view.delivered.clear();
  TPartIDModeIDList compatible = {Part(QrbTest::kSampleAIO8)};
  controller.RequestCompatibleParts(view.parts, compatible);
  EXPECT_TRUE(compatible.empty());
  ASSERT_FALSE(view.delivered.empty());
  EXPECT_EQ(Types(view.delivered.back()), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral}));
  // With a view the given parts do not count: the view's do.
  TPartIDModeIDList result;
  controller.DoListCompatibleParts({Part(QrbTest::kSampleAIO8)}, result);
  EXPECT_EQ(Types(result), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral}));
  controller.SetPartsBrowseView(nullptr);
}

// The switchable modes: every mode of the selected unit's part, none marked unselectable while
// nothing asks the unit's channels to reach further (a MADI-64 without a device link), and none
// for a part that is not listed for mode switches; no list or no unit changes nothing.
TEST_F(UECFilterCompatTest, SwitchableModesOfAMADI64UnitAndOfAnUnlistedOne) {
  constexpr std::uint32_t kMADI64 = 1301;
  ASSERT_NE(QrbTest::InsertSampleUnit(device, kMADI64, 40), nullptr);
  struct Row {
    std::uint16_t unit;
    std::vector<std::wstring> modes;
  };
  const std::vector<Row> rows = {{40, {L"64 ch", L"56 ch"}}, {20, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.unit);
    controller.SetSelectedIdent(TBUnitItemIdent(row.unit, 0, 1, nullptr, 0), false);
    ASSERT_NE(controller.GetSelectedUnit(), nullptr);
    Bo_ns::TObjectsList modes;
    EXPECT_EQ(controller.FilterSwitchableModes(&modes), static_cast<std::int32_t>(uer_Success));
    Hwinfo_ns::IHWPartInfo* part = controller.GetSelectedUnit()->GetPartInfo();
    Bo_ns::TObjectsList all;
    db->ListPartModes(part, all);
    EXPECT_EQ(modes.Count(), all.Count());
    std::vector<std::wstring> names;
    for (std::uint32_t i = 0; i < modes.Count(); ++i) {
      EXPECT_EQ(modes.GetItem(i).GetSubValue(), 0) << i;
      Hwinfo_ns::IHWInfo* info = modes.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      ASSERT_NE(info, nullptr);
      names.push_back(info->GetPropertyManager()->GetPropertyValueText(L"Name", 0, std::wstring()));
    }
    if (!row.modes.empty()) {
      EXPECT_EQ(names, row.modes);
    }
  }
  EXPECT_EQ(controller.FilterSwitchableModes(nullptr), static_cast<std::int32_t>(uer_Success));
  controller.SetSelectedIdent(TBUnitItemIdent(), false);
  Bo_ns::TObjectsList untouched;
  EXPECT_EQ(controller.FilterSwitchableModes(&untouched), static_cast<std::int32_t>(uer_Success));
  EXPECT_EQ(untouched.Count(), 0u);
}

// On the controller's executor the loop runs off the main thread and its result arrives as a
// queued call; an edit cancels the run under way and waits for it before it changes the
// device, then starts the filter again, whose result alone reaches the view.
TEST_F(UECFilterCompatTest, ARunOnTheExecutorIsCanceledByAnEditAndStartedAgain) {
  // Set before any thread starts and put back after the last has ended.
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TQRBAsynchServiceBase service;
  IQRBAsyncExec* executor = service.AcquireExecutor(1);
  ASSERT_NE(executor, nullptr);
  controller.SetAsyncExecutor(executor);
  // However the case ends, the controller lets go of the executor before the service frees it.
  struct DetachFirst {
    TQRBUnitEditController& controller;
    ~DetachFirst() {
      controller.SetPartsBrowseView(nullptr);
      controller.SetAsyncExecutor(nullptr);
    }
  } detachFirst{controller};
  TUECFilterCompat* task = controller.GetFilterTask();
  ASSERT_EQ(task->GetExecutor(), executor);
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  ASSERT_NE(frame, nullptr);
  UECFltrPartsView view;
  // A long run: the I/O card, which the frame does not take, is asked again every time.
  for (int i = 0; i < 2000; ++i) view.parts.push_back(Part(QrbTest::kSampleAIO8));
  view.parts.push_back(Part(QrbTest::kSampleFader4));
  controller.SetItemStatusMask(1);
  controller.SetSelectedIdent(TBUnitItemIdent(20, 0, 1, nullptr, 0), false);
  controller.SetPartsBrowseView(&view);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    view.delivered.clear();
    controller.UpdateCompatibleParts(true);
    // The begin step showed an empty list; the result is not there before the queue is pumped.
    ASSERT_EQ(view.delivered.size(), 1u);
    EXPECT_TRUE(view.delivered.front().empty());
    // The edit, once the loop is under way: the frame's mode set to the one it has.
    QrbTest::PumpFor(std::chrono::milliseconds(20));
    controller.SetUnitMode(frame, frame->GetModeBits(), 0xFFFFFFFFu);
    // The run takes long under a sanitizer on a loaded machine: the wait ends with its result.
    ASSERT_TRUE(QrbTest::PumpUntil([&] {
      for (const TPartIDModeIDList& list : view.delivered)
        if (!list.empty()) return true;
      return false;
    }, std::chrono::seconds(60)));
    QrbTest::PumpFor(std::chrono::milliseconds(20));
    std::size_t results = 0;
    for (const TPartIDModeIDList& list : view.delivered) {
      if (list.empty()) continue;
      ++results;
      EXPECT_EQ(Types(list), (std::vector<std::uint32_t>{QrbTest::kSampleFader4}));
    }
    EXPECT_EQ(results, 1u) << "the canceled run delivers nothing";
  }
  EXPECT_TRUE(log.Contains(L"UECFltrCmpt::Loop canceled.")) << "no edit met a run under way";
  controller.SetPartsBrowseView(nullptr);
  controller.SetAsyncExecutor(nullptr);
  EXPECT_EQ(task->GetExecutor(), nullptr);
  service.ReleaseExecutor(executor);
}

}  // namespace
}  // namespace Unitslink_ns
