// The console edit controller's console types on a real network device of the built-in sample
// database: the criteria a console type must meet and the filtering of candidate types, the
// console type change as one undo step (the same type, an unknown type, re-entry), the
// interchangeable-console task over the sample's console groups, and the controller ports of a
// Fader-4 mounted on slot 1 of a Frame-4.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/Qrbconsoleeditctrlrtypes.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbconsoleeditctrlr_ns;
using Unitslink_ns::uer_Success;

namespace {

constexpr std::int32_t kRvCTDesk12 = 2401;
constexpr std::int32_t kRvCTDummy = 2999;
constexpr std::int32_t kRvCTUnknown = 9999;

// The Frame-4 (unit 20) of a sample device in mixer 0, the Fader-4 units 21 and 22 on the slots
// asked for, and a placeholder console made by the mixer when asked.
struct RvCTDesk {
  explicit RvCTDesk(std::vector<std::uint32_t> slots) {
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    Mount(slots);
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    mixer = device->GetVirtualMixer(0);
    EXPECT_NE(mixer, nullptr);
    app.Undo()->ClearHistory();
  }
  // Fader-4 units 21, 22 on the slots, in that order.
  void Mount(const std::vector<std::uint32_t>& slots) {
    std::uint32_t module = 21;
    for (std::uint32_t slot : slots) EXPECT_TRUE(frame->ConnectPart(slot, device->GetIOUnit(module++), 1, false));
  }
  Mpd_ns::IIOUnit* MakeDummy() {
    Mpd_ns::IConsoleNet* made = mixer ? mixer->InsertConsole() : nullptr;
    EXPECT_NE(made, nullptr);
    app.Undo()->ClearHistory();
    return made ? made->GetConsoleUnit() : nullptr;
  }
  Hwinfo_ns::IHWPartInfo* Part(std::uint32_t type) { return device->AsMPO()->GetHWInfoDB()->GetPartInfo(type); }
  void Attach(TQRBConsoleEditCtrlr& edit) {
    edit.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return app.Undo(); };
    edit.OnEditStop = [this](void*) { ++stops; };
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
  std::uint32_t stops = 0;
};

Bo_ns::TObjectsList RvCTTypes(const std::vector<std::int32_t>& types) {
  Bo_ns::TObjectsList list(nullptr, L"RVCT_PREFILTER");
  for (std::int32_t type : types) {
    Bo_ns::TListObject entry;
    entry.SetValue(type);
    entry.SetSubValue(0);
    list.Add(entry);
  }
  return list;
}

std::vector<std::int32_t> RvCTValues(const Bo_ns::TObjectsList& list) {
  std::vector<std::int32_t> values;
  for (std::uint32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetItemConst(i).GetValue());
  return values;
}

std::vector<std::int32_t> RvCTKinds(const TConsoleCriterionList& criteria) {
  std::vector<std::int32_t> kinds;
  for (const TConsoleCriterion& c : criteria) kinds.push_back(c.Type);
  return kinds;
}

class RvCTStopped final : public TQRBAsyncExecDummy {
 public:
  bool IsStopped() override { return true; }
};

std::string RvCTGroupsText(const TConsoleGroups& groups) {
  std::string text;
  for (const TConsoleGroup& group : groups) {
    text += std::to_string(group.Kind) + ":";
    for (std::uint32_t i = 0; i < group.Consoles.Count(); ++i)
      text += std::to_string(group.Consoles.GetItemConst(i).GetValue()) + ",";
    text += " ";
  }
  return text;
}

}  // namespace

// The criteria of an empty frame, of a frame with two mounted modules and of a dragged Fader-4,
// and the texts of every kind.
TEST(ReviewConsoleCriteria, EmptyMountedAndDraggedGiveTheirKindsAndTexts) {
  RvCTDesk bare({});
  RvCTDesk& s = bare;
  Bo_ns::TObjectsList bareMounts;
  TQRBConsoleEditCtrlr::UpdateMountInterfaces(bare.frame, bareMounts);
  ASSERT_EQ(bareMounts.Count(), 4u) << "the Frame-4 has four slots";

  TConsoleCriterionList empty;
  EXPECT_TRUE(TQRBConsoleEditCtrlr::BuildCriterionList(bare.frame, nullptr, empty, bareMounts));
  EXPECT_EQ(RvCTKinds(empty), (std::vector<std::int32_t>{cctItemStatus}));
  EXPECT_EQ(empty.front().Value, 0) << "the Frame-4's item status";
  EXPECT_EQ(empty.front().GetText(nullptr, nullptr), L"ItemStatus");

  // A dragged Fader-4 adds one kind-1 criterion per interface it mounts with.
  TConsoleCriterionList dragged;
  Hwinfo_ns::IHWPartInfo* fader = bare.Part(QrbTest::kSampleFader4);
  ASSERT_NE(fader, nullptr);
  std::vector<std::wstring> log = QrbTest::CaptureLog(
      [&] { EXPECT_TRUE(TQRBConsoleEditCtrlr::BuildCriterionList(bare.frame, fader, dragged, bareMounts)); });
  EXPECT_EQ(RvCTKinds(dragged), (std::vector<std::int32_t>{cctItemStatus, cctHasPortType}));
  EXPECT_NE(dragged.back().Object, nullptr);
  EXPECT_EQ(dragged.back().GetText(nullptr, nullptr).rfind(L"PortType(", 0), 0u);
  EXPECT_TRUE(QrbTest::AnyContains(
      log, L"CEC::BuildCriterionList done count-cctHasPortType = 1, count-cctHasPortIDType = 0"));

  // Two modules mounted on slots 1 and 3.
  s.Mount({1, 3});
  Bo_ns::TObjectsList mounts;
  TQRBConsoleEditCtrlr::UpdateMountInterfaces(s.frame, mounts);
  TConsoleCriterionList mounted;
  log = QrbTest::CaptureLog(
      [&] { EXPECT_TRUE(TQRBConsoleEditCtrlr::BuildCriterionList(s.frame, nullptr, mounted, mounts)); });
  EXPECT_EQ(RvCTKinds(mounted), (std::vector<std::int32_t>{cctHasPortIDType, cctHasPortIDType, cctItemStatus}));
  std::vector<std::int32_t> ports;
  for (const TConsoleCriterion& c : mounted)
    if (c.Type == cctHasPortIDType) {
      ports.push_back(c.Value);
      EXPECT_NE(c.Object, nullptr) << "the module's interface towards the console";
      const std::wstring text = c.GetText(nullptr, nullptr);
      EXPECT_EQ(text.rfind(L"PortIDType(" + std::to_wstring(c.Value) + L", ", 0), 0u) << Platform::ToUtf8(text);
      EXPECT_EQ(text.back(), L')') << Platform::ToUtf8(text);
    }
  EXPECT_EQ(ports, (std::vector<std::int32_t>{1, 3}));
  EXPECT_TRUE(QrbTest::AnyContains(
      log, L"CEC::BuildCriterionList done count-cctHasPortType = 0, count-cctHasPortIDType = 2"));


  TConsoleCriterion gaps;
  gaps.Type = cctGaps;
  EXPECT_EQ(gaps.GetText(nullptr, nullptr), L"Gaps");
  TConsoleCriterion nFree;
  nFree.Type = cctNPortsFree;
  nFree.Value = 2;
  nFree.Count = 3;
  nFree.Text = L"ORX_SLOT";
  EXPECT_EQ(nFree.GetText(nullptr, nullptr), L"NPortsFree from IdxOf(2) to IdxOf(2)+3 of Type ORX_SLOT");
  TConsoleCriterion fresh;
  EXPECT_EQ(fresh.Value, 0);
  EXPECT_EQ(fresh.Count, 0x7fffffff);
}

// Candidates in prefilter order against the criteria of several consoles: an unknown type is
// skipped, a console type without the module's slot drops out, an undefined item status counts
// as 3 on either side, the mask widens the statuses, return-first stops at the first hit, a
// dragged part needs a free slot, and a stopped cancel source finds nothing.
TEST(ReviewInterchangeFilter, CandidatesAgainstTheCriteriaOfEmptyMountedAndDummyConsoles) {
  RvCTDesk bare({});
  RvCTDesk& s = bare;
  Mpd_ns::IIOUnit* dummy = bare.MakeDummy();
  ASSERT_NE(dummy, nullptr);
  ASSERT_EQ(static_cast<std::int32_t>(dummy->GetTypeID()), kRvCTDummy);
  Hwinfo_ns::IHWPartInfo* fader = bare.Part(QrbTest::kSampleFader4);

  auto criteriaOf = [](Mpd_ns::IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part) {
    Bo_ns::TObjectsList mounts;
    TQRBConsoleEditCtrlr::UpdateMountInterfaces(unit, mounts);
    TConsoleCriterionList criteria;
    TQRBConsoleEditCtrlr::BuildCriterionList(unit, part, criteria, mounts);
    return criteria;
  };
  const Bo_ns::TObjectsList prefilter =
      RvCTTypes({kRvCTUnknown, kRvCTDummy, static_cast<std::int32_t>(QrbTest::kSampleFrame4), kRvCTDesk12});
  const std::int32_t frame4 = static_cast<std::int32_t>(QrbTest::kSampleFrame4);

  const struct {
    const char* what;
    Mpd_ns::IIOUnit* console;
    Hwinfo_ns::IHWPartInfo* part;
    std::uint32_t mask;
    bool first;
    std::vector<std::int32_t> expected;
  } rows[] = {
      {"empty Frame-4 (status 0), mask 0: the dummy's undefined status is 3", bare.frame, nullptr, 0u, false,
       {frame4, kRvCTDesk12}},
      {"empty Frame-4, mask bit 3", bare.frame, nullptr, 1u << 3, false, {kRvCTDummy, frame4, kRvCTDesk12}},
      {"empty Frame-4, mask bit 3, return-first", bare.frame, nullptr, 1u << 3, true, {kRvCTDummy}},
      {"dummy console (undefined status = 3), mask 0", dummy, nullptr, 0u, false, {kRvCTDummy}},
      {"dummy console, mask bit 0", dummy, nullptr, 1u, false, {kRvCTDummy, frame4, kRvCTDesk12}},
      {"dummy console, a dragged Fader-4 needs a free slot", dummy, fader, 0xffffffffu, false, {frame4}},
      // Rows from here on see the Frame-4 with modules on slots 1 and 3.
      {"two modules: only a type with both slots", s.frame, nullptr, 0xffffffffu, false, {frame4}},
      {"two modules and a dragged Fader-4: slot 2 or 4 is free", s.frame, fader, 0xffffffffu, false, {frame4}},
  };
  bool mountedYet = false;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (std::string(row.what).rfind("two modules", 0) == 0 && !mountedYet) {
      s.Mount({1, 3});
      mountedYet = true;
    }
    TConsoleCriterionList criteria = criteriaOf(row.console, row.part);
    Bo_ns::TObjectsList result(nullptr, L"RVCT_RESULT");
    TQRBAsyncExecDummy never;
    std::vector<std::wstring> log;
    bool found = false;
    log = QrbTest::CaptureLog([&] {
      found = TQRBConsoleEditCtrlr::FilterInterchangeTypes(row.console, criteria, result, row.mask, row.first,
                                                           &never, prefilter);
    });
    EXPECT_EQ(RvCTValues(result), row.expected);
    EXPECT_EQ(found, !row.expected.empty());
    for (std::uint32_t i = 0; i < result.Count(); ++i) {
      EXPECT_EQ(result.GetItemConst(i).GetSubValue(), 0);
      EXPECT_EQ(std::wstring(result.GetItemConst(i).GetCaption()), L"");
      EXPECT_NE(result.GetItemConst(i).GetObjectPointer(), nullptr) << "the type's part info";
    }
    const std::wstring tail = L"crit-size = " + std::to_wstring(criteria.size()) +
                              L", prefilter-size = 4, return-first = \"" + (row.first ? L"yes" : L"no") + L"\"";
    EXPECT_TRUE(QrbTest::AnyContains(
        log, L"CEC::FilterInterchangeTypes done count = " + std::to_wstring(row.expected.size()) + L", " + tail))
        << Platform::ToUtf8(tail);
  }

  // A cancel source that reports a stop: nothing is tested.
  RvCTStopped stopped;
  TConsoleCriterionList criteria = criteriaOf(dummy, nullptr);
  Bo_ns::TObjectsList result(nullptr, L"RVCT_RESULT");
  EXPECT_FALSE(TQRBConsoleEditCtrlr::FilterInterchangeTypes(dummy, criteria, result, 0xffffffffu, false,
                                                            &stopped, prefilter));
  EXPECT_EQ(result.Count(), 0u);
}

// The placeholder console becomes a Frame-4 as one undo step that undo takes back; the same type
// again, an unknown type and a change from inside a change are refused, change nothing, fire no
// edit stop, and still leave no undo step open.
TEST(ReviewConsoleTypeChange, ARealChangeAndTheSameUnknownAndReenteredOnes) {
  RvCTDesk s({1, 3});
  Mpd_ns::IIOUnit* dummy = s.MakeDummy();
  ASSERT_NE(dummy, nullptr);
  const std::uint32_t dummyID = dummy->AsMPO()->AsBO()->GetID();
  Bo_ns::TUndoManager* undo = s.app.Undo();

  Bo_ns::TListObject frame4;
  frame4.SetValue(static_cast<std::int32_t>(QrbTest::kSampleFrame4));
  frame4.SetSubValue(0);
  {
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetConsoleUnit(dummy);
    EXPECT_EQ(edit.GetMountInterfaces().Count(), 0u);
    s.stops = 0;
    bool done = false;
    std::vector<std::wstring> log = QrbTest::CaptureLog([&] { done = edit.SetConsoleType(frame4, true); });
    EXPECT_TRUE(done);
    Mpd_ns::IIOUnit* now = s.device->GetIOUnit(dummyID);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u) << "the Frame-4's slots";
    EXPECT_EQ(edit.GetLastEditKind(), 16);
    EXPECT_EQ(edit.GetLastEditResult(), uer_Success);
    EXPECT_EQ(s.stops, 1u);
    EXPECT_TRUE(QrbTest::AnyContains(
        log, L"CHanging console type of unit ") && QrbTest::AnyContains(log, L" from 2999 to 2001"));
    EXPECT_TRUE(undo->IsIdle());
    ASSERT_NE(undo->GetLastUndoStep(), nullptr);
    EXPECT_EQ(undo->GetLastUndoStep()->GetName(), L"Change console type.");
    edit.Shutdown();
  }
  undo->Undo();
  ASSERT_NE(s.device->GetIOUnit(dummyID), nullptr);
  EXPECT_EQ(static_cast<std::int32_t>(s.device->GetIOUnit(dummyID)->GetTypeID()), kRvCTDummy);

  // The mounted Frame-4: its own type, an unknown type, and a change from inside the change.
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  edit.SetConsoleUnit(s.frame);
  ASSERT_EQ(edit.GetMountInterfaces().Count(), 4u);
  s.stops = 0;
  std::vector<std::wstring> log = QrbTest::CaptureLog([&] { EXPECT_FALSE(edit.SetConsoleType(frame4, true)); });
  EXPECT_FALSE(QrbTest::AnyContains(log, L"CHanging console type")) << "the same type logs nothing";
  EXPECT_TRUE(undo->IsIdle()) << "the step is ended";
  EXPECT_EQ(s.stops, 0u);

  Bo_ns::TListObject unknown;
  unknown.SetValue(kRvCTUnknown);
  EXPECT_FALSE(edit.SetConsoleType(unknown, true));
  EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u) << "an unknown type keeps the console's data";
  EXPECT_TRUE(undo->IsIdle()) << "the step is ended";
  EXPECT_EQ(s.stops, 0u);

  Bo_ns::TListObject desk12;
  desk12.SetValue(kRvCTDesk12);
  bool inner = true;
  std::uint32_t calls = 0;
  edit.OnChangeConsoleType = [&](void*, Mpd_ns::IIOUnit*, std::int32_t type, std::uint32_t*) {
    ++calls;
    EXPECT_EQ(type, kRvCTDummy);
    inner = edit.SetConsoleType(desk12, false);
    return false;
  };
  Bo_ns::TListObject toDummy;
  toDummy.SetValue(kRvCTDummy);
  EXPECT_FALSE(edit.SetConsoleType(toDummy, true)) << "the event refused the change";
  EXPECT_EQ(calls, 1u);
  EXPECT_FALSE(inner) << "a change from inside a change does nothing";
  EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);
  EXPECT_TRUE(undo->IsIdle()) << "both steps are ended";
  EXPECT_EQ(s.stops, 0u);
  edit.Shutdown();
}

// The interchangeable-console task run on the caller's thread over the sample's groups
// (CG_DESK4 = 1: Frame-4 and the dummy, CG_FRAMES = 3: Frame-4, CG_DESK12 = 2: Desk-12): a dummy
// console without module keeps every type and names CG_DESK4; a Frame-4 with a Fader-4 keeps the
// Frame-4 types and names CG_FRAMES, the kind-1 group not counting; a run canceled before its
// start delivers no group.
TEST(ReviewConsoleGroupTask, DummyAndMountedFrameAndACancelBeforeStart) {
  {
    RvCTDesk s({});
    Mpd_ns::IIOUnit* dummy = s.MakeDummy();
    ASSERT_NE(dummy, nullptr);
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetRunTasksInline(true);
    edit.SetItemStatusMask(0xffffffffu);
    std::uint32_t events = 0;
    edit.OnConsoleGroupsChanged = [&](void*, const TConsoleGroups&) { ++events; };
    edit.SetConsoleUnit(dummy);
    events = 0;
    std::vector<std::wstring> log = QrbTest::CaptureLog([&] { edit.UpdateAvailableConsoles(true); });
    EXPECT_EQ(RvCTGroupsText(edit.GetConsoleGroups()), "1:2001,2999, 3:2001, 2:2401, ");
    EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_DESK4");
    EXPECT_EQ(RvCTValues(edit.GetAutoPrefilter()), (std::vector<std::int32_t>{2001, 2401}))
        << "the types of the groups other than kind 1";
    EXPECT_EQ(RvCTValues(edit.GetPrefilter()), (std::vector<std::int32_t>{2001, 2401}))
        << "ACTS is on: the automatic prefilter";
    EXPECT_FALSE(edit.GetIntchgBusy());
    EXPECT_GE(events, 2u) << "emptied at the start, filled at the end";
    EXPECT_TRUE(QrbTest::AnyContains(log, L"found-types(4) prefilter(CONSOLEGROUP.CG_DESK4)"));
    EXPECT_TRUE(QrbTest::AnyContains(
        log, L"CEC::UpdateAvailableConsolesEnd Auto-prefilter-count = 2, prefilter-consgrps-count = 3"));
    EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kRvCTDummy)) << "no switch from the group run";
    edit.Shutdown();
  }
  {
    RvCTDesk s({1});
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetRunTasksInline(true);
    edit.SetItemStatusMask(0xffffffffu);
    edit.SetConsoleUnit(s.frame);
    std::vector<std::wstring> log = QrbTest::CaptureLog([&] { edit.UpdateAvailableConsoles(true); });
    EXPECT_EQ(RvCTGroupsText(edit.GetConsoleGroups()), "1:2001, 3:2001, ");
    EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_FRAMES");
    EXPECT_TRUE(QrbTest::AnyContains(log, L"found-types(2) prefilter(CONSOLEGROUP.CG_FRAMES)"));

    // Canceled between its begin step and its loop: no group, and the busy flag comes back.
    TCECFilterIntchgCons* task = edit.GetFilterIntchgTask();
    ASSERT_NE(task, nullptr);
    log = QrbTest::CaptureLog([&] {
      task->DoBeginTask();
      EXPECT_TRUE(edit.GetIntchgBusy());
      EXPECT_TRUE(edit.GetConsoleGroups().empty()) << "no groups shown while the task runs";
      task->CancelRun();
      task->TaskRunLoop();
      task->DoCancelTask();
    });
    EXPECT_TRUE(task->GetGroups().empty());
    EXPECT_TRUE(task->GetGroupKey().empty());
    EXPECT_FALSE(edit.GetIntchgBusy());
    EXPECT_TRUE(QrbTest::AnyContains(log, L"TCECFilterIntchgCons::Loop canceled before start."));
    edit.Shutdown();
  }
}

// The automatic console type switching: a Fader-4 dragged onto the placeholder makes it the first
// type of the automatic prefilter that has a free slot ("auto OFF": all hits, the placeholder
// being the console); dragged onto that Frame-4, the first hit is the present type, which stays
// ("auto ON"). A group made the prefilter: the key in force is refused, the no-group key takes
// its own (empty) terms; with ACTS off a placeholder without module takes the group's first type,
// and a mounted Frame-4 keeps its type when no type of the group holds its module.
TEST(ReviewConsoleTypeSwitch, APartOrAGroupSwitchesThePlaceholderAndAMountedFrameKeepsItsType) {
  RvCTDesk s({1});
  Hwinfo_ns::IHWPartInfo* fader = s.Part(QrbTest::kSampleFader4);
  ASSERT_NE(fader, nullptr);
  {
    Mpd_ns::IIOUnit* dummy = s.MakeDummy();
    ASSERT_NE(dummy, nullptr);
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetRunTasksInline(true);
    edit.SetItemStatusMask(0xffffffffu);
    edit.SetConsoleUnit(dummy);
    edit.UpdateAvailableConsoles(true);
    ASSERT_TRUE(edit.GetACTSEnabled());
    ASSERT_EQ(RvCTValues(edit.GetPrefilter()), (std::vector<std::int32_t>{2001, 2401}));
    bool switched = false;
    std::vector<std::wstring> log = QrbTest::CaptureLog([&] { switched = edit.SwitchConsolePartType(fader); });
    EXPECT_TRUE(switched);
    EXPECT_EQ(dummy->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_TRUE(QrbTest::AnyContains(
        log, L"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto OFF) done count = 1, crit-size = 2, "
             L"prefilter-size = 2"));
    EXPECT_TRUE(s.app.Undo()->IsIdle());

    // Now a Frame-4: the first hit is its own type, which stays.
    log = QrbTest::CaptureLog([&] { switched = edit.SwitchConsolePartType(fader); });
    EXPECT_FALSE(switched) << "the type it already has is not set again";
    EXPECT_EQ(dummy->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_TRUE(QrbTest::AnyContains(log, L"CEC::SwitchConsolePartType - FilterInterchangeTypes(auto ON) done count = 1"));
    EXPECT_EQ(edit.SelectInterchangeType(false).GetValue(), 2001);
    EXPECT_EQ(edit.SelectInterchangeType(true).GetValue(), 2001);
    edit.Shutdown();
  }
  s.app.Undo()->Undo();
  Mpd_ns::IIOUnit* dummy = nullptr;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device))
    if (record.type == static_cast<std::uint32_t>(kRvCTDummy)) dummy = s.device->GetIOUnit(record.id);
  ASSERT_NE(dummy, nullptr) << "undo gives the placeholder back";
  {
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetRunTasksInline(true);
    edit.SetItemStatusMask(0xffffffffu);
    edit.SetConsoleUnit(dummy);
    edit.UpdateAvailableConsoles(true);
    ASSERT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_DESK4");
    EXPECT_FALSE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK4", false)) << "the key in force";
    EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kRvCTDummy));
    EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_NONE", true));
    EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_NONE");
    EXPECT_EQ(edit.GetPrefilter().Count(), 0u) << "the no-group key's own terms, not the automatic prefilter";
    EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", true));
    EXPECT_EQ(RvCTValues(edit.GetPrefilter()), (std::vector<std::int32_t>{2001, 2401})) << "ACTS: automatic";
    EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kRvCTDummy)) << "no switch asked";

    edit.SetACTSEnabled(false);
    EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_NONE", true) || edit.GetPrefilterName() == L"CONSOLEGROUP.CG_NONE");
    s.stops = 0;
    EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK4", false));
    EXPECT_EQ(dummy->GetTypeID(), QrbTest::kSampleFrame4) << "no module: the group's first type";
    // The switch updated the available consoles: the Frame-4's last group is now in force, its
    // own types without ACTS.
    EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_FRAMES");
    EXPECT_EQ(RvCTValues(edit.GetPrefilter()), (std::vector<std::int32_t>{2001}));
    EXPECT_EQ(s.stops, 1u);
    ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
    EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Change console type.");
    edit.Shutdown();
  }
  {
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetRunTasksInline(true);
    edit.SetItemStatusMask(0xffffffffu);
    edit.SetConsoleUnit(s.frame);
    edit.UpdateAvailableConsoles(true);
    edit.SetACTSEnabled(false);
    EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", false));
    EXPECT_EQ(edit.GetInterchangeTypes().Count(), 0u) << "the Desk-12 has no slot for the Fader-4";
    EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);
    EXPECT_FALSE(edit.SwitchConsoleGroupType());
    EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);
    edit.Shutdown();
  }
}

// The controller ports of the Fader-4 on slot 1 (its mount has already joined its net slot to
// the frame controller's port 1): one offer, the standard one, marked as connected. Unassigned,
// the module is unserved and the check assigns the standard port again, through the console's
// mapped port 11; moved to port 2, which slot 1 may not use, it is wrongly served and the check
// moves it back. A unit without a net slot has no offer and the check answers false.
TEST(ReviewControllerPorts, AFaderOnSlotOneGetsItsStandardPortAndANoNetSlotUnitNone) {
  RvCTDesk s({1});
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  edit.SetConsoleUnit(s.frame);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  ASSERT_NE(fader, nullptr);
  std::uint32_t controllerID = 0;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device))
    if (record.type == 2091) controllerID = record.id;
  ASSERT_NE(controllerID, 0u) << "the Frame-4's controller sub-unit";
  Mpd_ns::IIOUnit* controller = s.device->GetIOUnit(controllerID);
  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(21, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  ASSERT_EQ(edit.GetSelectedUnit(), fader);
  ASSERT_EQ(edit.GetConsoleIdent().GetPort(), 1);
  EXPECT_EQ(edit.GetSelectedUnitNetSlotPort(), 2u) << "the Fader-4's \"Module net\"";
  std::uint32_t peerPort = 0;
  Mpd_ns::IIOUnit* peer = fader->GetPeerAtPort(2, peerPort);
  EXPECT_TRUE(peer == controller || peer == s.frame) << "the mount joined the net slot to the controller";
  EXPECT_EQ(s.frame->GetUnitAtPort(11), fader);

  Bo_ns::TObjectsList offers(nullptr, L"RVCT_OFFERS");
  ASSERT_EQ(edit.GetConsoleModuleControllerPorts(offers), 1u);
  ASSERT_EQ(offers.Count(), 1u);
  const std::wstring caption = offers.GetItemConst(0).GetCaption();
  const std::wstring tail = L"), Port 1 - standard";
  EXPECT_EQ(caption.rfind(L"Controller (", 0), 0u) << Platform::ToUtf8(caption);
  EXPECT_TRUE(caption.size() > tail.size() && caption.compare(caption.size() - tail.size(), tail.size(), tail) == 0)
      << Platform::ToUtf8(caption);
  EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 1) << "connected by the mount";
  EXPECT_NE(offers.GetItemConst(0).GetObjectPointer(), nullptr);
  std::deque<Mpd_ns::TUnitItemIdent> valid;
  EXPECT_EQ(edit.GetConsoleModuleValidControllerPorts(valid), 1u);
  EXPECT_TRUE(edit.CheckControllerPort(false, false)) << "connected to a valid port";
  EXPECT_TRUE(edit.CheckControllerPort(true, false)) << "connected to the standard port";
  Bo_ns::TObjectsList unserved(nullptr, L"RVCT_UNSERVED"), wrong(nullptr, L"RVCT_WRONG");
  EXPECT_EQ(edit.GetInvalidControllerModules(unserved, &wrong), 0u);

  // Unassigned: unserved.
  s.stops = 0;
  EXPECT_TRUE(edit.UnassignControllerPort(2));
  EXPECT_EQ(edit.GetLastEditKind(), 22);
  EXPECT_EQ(s.stops, 1u);
  EXPECT_EQ(fader->GetPeerAtPort(2, peerPort), nullptr);
  offers.Clear();
  ASSERT_EQ(edit.GetConsoleModuleControllerPorts(offers), 1u);
  EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 0) << "free now";
  unserved.Clear();
  wrong.Clear();
  Bo_ns::TObjectsList cloud(nullptr, L"RVCT_CLOUD");
  const std::uint32_t clouded = s.device->GetResourceCloud(20, &cloud, L"RESOURCE.MOUNT", true);
  EXPECT_EQ(edit.GetInvalidControllerModules(unserved, &wrong), 1u)
      << "the Fader-4's net slot is not connected; the console's mount cloud " << clouded;
  EXPECT_EQ(unserved.Count(), 1u);
  if (unserved.Count() > 0) {
    EXPECT_EQ(unserved.GetItemConst(0).GetValue(), 21) << "the unserved module";
  }
  EXPECT_EQ(wrong.Count(), 0u);

  // The assigning check takes the free standard port.
  s.stops = 0;
  EXPECT_TRUE(edit.CheckControllerPort(false, true)) << "the free standard port is assigned";
  EXPECT_EQ(edit.GetLastEditKind(), 23);
  EXPECT_EQ(edit.GetLastEditResult(), uer_Success);
  EXPECT_EQ(s.stops, 1u);
  // The console's port 11 maps to the controller's port 1: the module is found at either.
  EXPECT_EQ(s.frame->GetUnitAtPort(11), fader) << "the console's mapped port 11 is the target";
  peer = fader->GetPeerAtPort(2, peerPort);
  EXPECT_TRUE((peer == s.frame && peerPort == 11u) || (peer == controller && peerPort == 1u))
      << "got unit " << (peer ? peer->AsMPO()->AsBO()->GetID() : 0u) << " port " << peerPort;
  offers.Clear();
  ASSERT_EQ(edit.GetConsoleModuleControllerPorts(offers), 1u);
  EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 1) << "connected again";

  // Moved to the controller's port 2, which slot 1 may not use.
  EXPECT_TRUE(edit.ChangeControllerPort(2, controllerID, 2));
  EXPECT_EQ(edit.GetLastEditKind(), 21);
  EXPECT_EQ(s.frame->GetUnitAtPort(12), fader);
  EXPECT_EQ(s.frame->GetUnitAtPort(11), nullptr);
  peer = fader->GetPeerAtPort(2, peerPort);
  EXPECT_TRUE((peer == s.frame && peerPort == 12u) || (peer == controller && peerPort == 2u))
      << "got unit " << (peer ? peer->AsMPO()->AsBO()->GetID() : 0u) << " port " << peerPort;
  unserved.Clear();
  wrong.Clear();
  EXPECT_EQ(edit.GetInvalidControllerModules(unserved, &wrong), 1u);
  EXPECT_EQ(wrong.Count(), 1u) << "served by a port slot 1 may not use";
  EXPECT_FALSE(edit.CheckControllerPort(true, false)) << "not the standard port, and no assigning";
  EXPECT_TRUE(edit.CheckControllerPort(false, true)) << "changed back to the free standard port";
  EXPECT_EQ(s.frame->GetUnitAtPort(11), fader);
  EXPECT_EQ(s.frame->GetUnitAtPort(12), nullptr);

  // The stage box has no net slot.
  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(10, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  ASSERT_EQ(edit.GetSelectedUnit(), s.device->GetIOUnit(10));
  EXPECT_EQ(edit.GetSelectedUnitNetSlotPort(), 0u);
  EXPECT_FALSE(edit.CheckControllerPort(false, true));
  offers.Clear();
  EXPECT_EQ(edit.GetConsoleModuleControllerPorts(offers), 0u);
  edit.Shutdown();
}
