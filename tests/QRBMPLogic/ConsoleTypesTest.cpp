// Console types, console groups and controller ports of the console edit controller, on a real
// network device of the built-in sample database: its Frame-4 console (unit 20) with Fader-4
// modules on slots 1 and 3, and placeholder consoles of a virtual mixer. The criteria of a
// console and the interchange filtering of candidate types, the console type change as one undo
// step (the same type, an unknown type, re-entry), the automatic switching of a placeholder
// when a Fader-4 is dragged onto it, a chosen console group, the interchangeable-console task
// group by group, the compatible-parts task, the controller ports of a module and the modules
// left unserved.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBAsynch/QRBAsynchServiceBase.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/LogCapture.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using Qrbconsoleeditctrlr_ns::TConsoleCriterion;
using Qrbconsoleeditctrlr_ns::TConsoleCriterionList;
using Qrbconsoleeditctrlr_ns::TConsoleGroups;
using Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr;

namespace {

constexpr std::int32_t kCtDummy = 2999;
constexpr std::int32_t kCtFrame = 2001;
constexpr std::int32_t kCtDesk12 = 2401;
constexpr std::int32_t kCtUnknown = 7777;

struct CtScope {
  CtScope() {
    // Set before any thread starts and put back after the last has ended.
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    EXPECT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    EXPECT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    mixer = device->GetVirtualMixer(0);
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    app.Undo()->ClearHistory();
  }
  // A placeholder console of the mixer.
  Mpd_ns::IIOUnit* Dummy() {
    Mpd_ns::IConsoleNet* made = mixer->InsertConsole();
    EXPECT_NE(made, nullptr);
    app.Undo()->ClearHistory();
    return made ? made->GetConsoleUnit() : nullptr;
  }
  void Attach(TQRBConsoleEditCtrlr& edit) {
    edit.OnGetUndoManager = [this](void*) -> Bo_ns::IUndoManager* { return app.Undo(); };
    edit.SetItemStatusMask(1);
  }
  Hwinfo_ns::IHWPartInfo* Part(std::uint32_t type) { return device->AsMPO()->GetHWInfoDB()->GetPartInfo(type); }
  std::wstring History() {
    std::wstring text;
    app.Undo()->GetHistoryText(text, 0);
    return text;
  }

  QrbTest::ProtocolMask mask;
  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
};

Bo_ns::TObjectsList CtTypes(std::initializer_list<std::int32_t> types) {
  Bo_ns::TObjectsList list(nullptr, L"CT_PRFLTR");
  for (std::int32_t type : types) list.Add(Bo_ns::TListObject(type, L"", 0));
  return list;
}

std::vector<std::int32_t> CtValues(const Bo_ns::TObjectsList& list) {
  std::vector<std::int32_t> values;
  for (std::uint32_t i = 0; i < list.Count(); ++i) values.push_back(list.GetItemConst(i).GetValue());
  return values;
}

// "kind:type,type;" per group.
std::wstring CtGroups(const TConsoleGroups& groups) {
  std::wstring text;
  for (const auto& group : groups) {
    text += std::to_wstring(group.Kind) + L":";
    for (std::uint32_t i = 0; i < group.Consoles.Count(); ++i)
      text += (i ? L"," : L"") + std::to_wstring(group.Consoles.GetItemConst(i).GetValue());
    text += L";";
  }
  return text;
}

std::wstring CtCriteria(const TConsoleCriterionList& criteria) {
  std::wstring text;
  for (const TConsoleCriterion& criterion : criteria) text += criterion.GetText(nullptr, nullptr) + L" ";
  return text;
}

struct CtPartsView : Unitslink_ns::TQRBPartsBrowseViewInterf {
  void SetCompatibleParts(const Unitslink_ns::TPartIDModeIDList& list) override { delivered.push_back(list); }
  const Unitslink_ns::TPartIDModeIDList& GetListedParts() override { return parts; }
  void SetCallback(Unitslink_ns::TQRBPartsBrowseViewCBInterf*) override {}
  void ShowMessageText(const std::wstring&, std::uint32_t) override {}
  bool SetTreeRoot(const std::wstring& keyword) override {
    root = keyword;
    return true;
  }
  Unitslink_ns::TPartIDModeIDList parts;
  std::vector<Unitslink_ns::TPartIDModeIDList> delivered;
  std::wstring root;
};

std::vector<std::uint32_t> CtPartTypes(const Unitslink_ns::TPartIDModeIDList& list) {
  std::vector<std::uint32_t> types;
  for (const auto& entry : list) types.push_back(entry.PartTypeID);
  return types;
}

}  // namespace

// The criteria: two mounted modules give two port-ID criteria and the status criterion, a
// console without modules the status criterion alone, a dragged part one port-type criterion
// per mount interface; the texts of every kind.
TEST(ConsoleTypes, TheCriteriaOfAConsoleWithAndWithoutModules) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBConsoleEditCtrlr edit;
  Bo_ns::TObjectsList mounts(nullptr, L"CT_MNT");
  TQRBConsoleEditCtrlr::UpdateMountInterfaces(s.frame, mounts);
  ASSERT_EQ(mounts.Count(), 4u);
  const struct {
    Mpd_ns::IIOUnit* unit;
    std::uint32_t part;
    std::wstring texts;
  } rows[] = {
      {s.frame, 0, L"PortIDType(1, ORX_MODULE) PortIDType(3, ORX_MODULE) ItemStatus "},
      {s.frame, QrbTest::kSampleFader4, L"PortIDType(1, ORX_MODULE) PortIDType(3, ORX_MODULE) ItemStatus PortType(ORX_MODULE) "},
      {dummy, 0, L"ItemStatus "},
      {dummy, QrbTest::kSampleFader4, L"ItemStatus PortType(ORX_MODULE) "},
  };
  for (const auto& row : rows) {
    Bo_ns::TObjectsList own(nullptr, L"CT_MNT_OWN");
    TQRBConsoleEditCtrlr::UpdateMountInterfaces(row.unit, own);
    TConsoleCriterionList criteria;
    EXPECT_TRUE(TQRBConsoleEditCtrlr::BuildCriterionList(row.unit, row.part ? s.Part(row.part) : nullptr, criteria, own));
    EXPECT_EQ(CtCriteria(criteria), row.texts);
  }
  TConsoleCriterion gaps;
  gaps.Type = Qrbconsoleeditctrlr_ns::cctGaps;
  TConsoleCriterion free;
  free.Type = Qrbconsoleeditctrlr_ns::cctNPortsFree;
  free.Value = 2;
  free.Count = 3;
  free.Text = L"ORX_SLOT";
  EXPECT_EQ(gaps.GetText(nullptr, nullptr), L"Gaps");
  EXPECT_EQ(free.GetText(nullptr, nullptr), L"NPortsFree from IdxOf(2) to IdxOf(2)+3 of Type ORX_SLOT");
  TConsoleCriterion fresh;
  EXPECT_EQ(fresh.Value, 0);
  EXPECT_EQ(fresh.Count, 0x7fffffff);
}

// The interchange filtering over one prefilter: an unknown candidate is skipped, a type whose
// mount interfaces do not take the mounted modules fails, undefined statuses count as 3 on both
// sides, the first hit ends the loop when asked, the log names the flag.
TEST(ConsoleTypes, InterchangeTypesFilteredByModulesStatusAndReturnFirst) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  const Bo_ns::TObjectsList prefilter = CtTypes({kCtUnknown, kCtDesk12, kCtFrame, kCtDummy});
  const struct {
    Mpd_ns::IIOUnit* unit;
    std::uint32_t part;
    std::uint32_t mask;
    bool first;
    std::vector<std::int32_t> found;
  } rows[] = {
      // Two modules: only a type with slots 1 and 3 keeps them.
      {s.frame, 0, 1, false, {kCtFrame}},
      // No module: every known type of an allowed status; the placeholder's undefined status
      // meets the placeholder console's undefined status.
      {dummy, 0, 1, false, {kCtDesk12, kCtFrame, kCtDummy}},
      {dummy, 0, 1, true, {kCtDesk12}},
      {dummy, 0, 0, false, {kCtDummy}},
      // A Fader-4 dragged on: a free slot for its mount interface.
      {dummy, QrbTest::kSampleFader4, 1, false, {kCtFrame}},
      {s.frame, QrbTest::kSampleFader4, 1, true, {kCtFrame}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.unit == dummy ? "dummy" : "frame");
    QrbTest::LogCapture log;
    Bo_ns::TObjectsList mounts(nullptr, L"CT_MNT");
    TQRBConsoleEditCtrlr::UpdateMountInterfaces(row.unit, mounts);
    TConsoleCriterionList criteria;
    TQRBConsoleEditCtrlr::BuildCriterionList(row.unit, row.part ? s.Part(row.part) : nullptr, criteria, mounts);
    Bo_ns::TObjectsList result(nullptr, L"CT_RES");
    result.Add(Bo_ns::TListObject(1, L"stale", 0));
    EXPECT_EQ(TQRBConsoleEditCtrlr::FilterInterchangeTypes(row.unit, criteria, result, row.mask, row.first,
                                                           &AsyncExecDummy(), prefilter),
              !row.found.empty());
    EXPECT_EQ(CtValues(result), row.found) << row.mask << " " << row.first;
    for (std::uint32_t i = 0; i < result.Count(); ++i)
      EXPECT_NE(result.GetItemConst(i).GetObjectPointer(), nullptr) << "the part info comes along";
    EXPECT_TRUE(log.Contains(row.first ? L"return-first = \"yes\"" : L"return-first = \"no\""));
  }
  Bo_ns::TObjectsList none(nullptr, L"CT_RES");
  TConsoleCriterionList criteria;
  EXPECT_FALSE(TQRBConsoleEditCtrlr::FilterInterchangeTypes(nullptr, criteria, none, 1, false, &AsyncExecDummy(), prefilter))
      << "no unit: nothing";
}

// The console type change is one undo step "Change console type." that undo gives back: the
// same type changes nothing but still ends a step, an unknown type is refused and keeps the
// console's data, a change from inside the change does nothing.
TEST(ConsoleTypes, SetConsoleTypeIsOneStepAndRefusesTheSameTheUnknownAndReentry) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  std::vector<std::int32_t> stops;
  edit.OnEditStop = [&](void*) { stops.push_back(edit.GetLastEditKind()); };
  edit.SetConsoleUnit(s.frame);
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  EXPECT_FALSE(edit.SetConsoleType(Bo_ns::TListObject(kCtFrame, L"", 0), true)) << "the type it has";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u) << "an empty step leaves no trace";
  EXPECT_FALSE(edit.SetConsoleType(Bo_ns::TListObject(kCtUnknown, L"", 0), true));
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u) << "an unknown type keeps the console's data";
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_TRUE(stops.empty());

  edit.SetConsoleUnit(dummy);
  bool inner = true;
  edit.OnChangeConsoleType = [&](void* sender, Mpd_ns::IIOUnit* unit, std::int32_t type, std::uint32_t* mode) {
    inner = edit.SetConsoleType(Bo_ns::TListObject(kCtDesk12, L"", 0), false);
    EXPECT_EQ(sender, &edit);
    return unit->SetTypeID(static_cast<std::uint32_t>(type), mode);
  };
  const std::vector<QrbTest::TUnitRecord> placeholder = QrbTest::UnitRecords(s.device);
  EXPECT_TRUE(edit.SetConsoleType(Bo_ns::TListObject(kCtFrame, L"", 0), true));
  EXPECT_FALSE(inner) << "re-entered while it runs";
  EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kCtFrame));
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u);
  EXPECT_EQ(stops, std::vector<std::int32_t>{Unitslink_ns::uet_ChangeConsoleType});
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  EXPECT_NE(s.History().find(L"Change console type."), std::wstring::npos) << Platform::ToUtf8(s.History());
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), placeholder);
  edit.Shutdown();
}

// A parts-browse view attached after the group key is in force takes that group's tree root at
// once; the key in force still answers false, and a second view takes the root as well.
TEST(ConsoleTypes, AViewAttachedAfterTheGroupKeyTakesTheGroupsTreeRoot) {
  CtScope s;
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  edit.SetConsoleUnit(s.frame);
  edit.UpdateAvailableConsoles(true);
  ASSERT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_FRAMES");
  CtPartsView first;
  edit.SetPartsBrowseView(&first);
  EXPECT_EQ(first.root, L"ORX_DESK4_TREE");
  EXPECT_FALSE(edit.SetPrefilter(L"CONSOLEGROUP.CG_FRAMES", true)) << "the key in force";
  CtPartsView second;
  edit.SetPartsBrowseView(&second);
  EXPECT_EQ(second.root, L"ORX_DESK4_TREE");
  edit.SetPartsBrowseView(nullptr);
}

// The interchangeable-console task, run on the caller's thread, group by group: a placeholder
// without module finds every type and its own group, which becomes the prefilter; a Frame-4
// with modules loses the Desk-12 group and its group is the frames' group, not the kind-1
// group; a run cancelled before it starts delivers no groups.
TEST(ConsoleTypes, TheGroupTaskOnTheSample) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  std::vector<std::wstring> seen;
  edit.OnConsoleGroupsChanged = [&](void*, const TConsoleGroups& groups) { seen.push_back(CtGroups(groups)); };
  CtPartsView view;
  edit.SetPartsBrowseView(&view);
  edit.SetConsoleUnit(dummy);
  EXPECT_TRUE(edit.GetACTSEnabled());
  {
    QrbTest::LogCapture log;
    edit.UpdateAvailableConsoles(true);
    EXPECT_TRUE(log.Contains(L"TCECFilterIntchgCons::Loop unit("));
    EXPECT_TRUE(log.Contains(L"found-types(4) prefilter(CONSOLEGROUP.CG_DESK4)"));
    EXPECT_TRUE(log.Contains(L"CEC::UpdateAvailableConsolesEnd Auto-prefilter-count = 2, prefilter-consgrps-count = 3"));
  }
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], L"") << "no groups while the task runs";
  EXPECT_EQ(CtGroups(edit.GetConsoleGroups()), L"1:2001,2999;3:2001;2:2401;");
  EXPECT_EQ(CtValues(edit.GetAutoPrefilter()), (std::vector<std::int32_t>{kCtFrame, kCtDesk12}));
  EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_DESK4");
  EXPECT_EQ(CtValues(edit.GetPrefilter()), (std::vector<std::int32_t>{kCtFrame, kCtDesk12})) << "ACTS: the auto prefilter";
  EXPECT_EQ(view.root, L"ORX_DESK4_TREE");
  EXPECT_TRUE(edit.IsAutoPrefilterActive());
  EXPECT_FALSE(edit.GetIntchgBusy());
  EXPECT_FALSE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK4", false)) << "the key in force";

  edit.SetConsoleUnit(s.frame);
  EXPECT_FALSE(edit.GetACTSEnabled());
  edit.UpdateAvailableConsoles(true);
  EXPECT_EQ(CtGroups(edit.GetConsoleGroups()), L"1:2001;3:2001;") << "the Desk-12 holds no module";
  EXPECT_EQ(edit.GetPrefilterName(), L"CONSOLEGROUP.CG_FRAMES");
  EXPECT_EQ(CtValues(edit.GetPrefilter()), (std::vector<std::int32_t>{kCtFrame})) << "ACTS off: the group's types";

  // Cancelled between its begin step and its loop.
  Qrbconsoleeditctrlr_ns::TCECFilterIntchgCons* task = edit.GetFilterIntchgTask();
  QrbTest::LogCapture log;
  task->DoBeginTask();
  EXPECT_TRUE(edit.GetIntchgBusy());
  task->CancelRun();
  task->TaskRunLoop();
  EXPECT_TRUE(log.Contains(L"TCECFilterIntchgCons::Loop canceled before start."));
  EXPECT_TRUE(task->GetGroups().empty());
  EXPECT_TRUE(task->GetGroupKey().empty());
  task->DoCancelTask();
  EXPECT_FALSE(edit.GetIntchgBusy());
  edit.SetPartsBrowseView(nullptr);
  edit.Shutdown();
}

// A group chosen for a console without modules switches it to the group's first type, in an undo
// step; "no group" without ACTS takes that key's own types (none in the sample) and switches
// nothing; the key in force is refused.
TEST(ConsoleTypes, AChosenGroupSwitchesAConsoleWithoutModulesToItsFirstType) {
  CtScope s;
  Mpd_ns::IIOUnit* empty = QrbTest::InsertSampleUnit(s.device, QrbTest::kSampleFrame4, 50, L"Spare frame");
  ASSERT_NE(empty, nullptr);
  s.app.Undo()->ClearHistory();
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  edit.SetConsoleUnit(empty);
  ASSERT_FALSE(edit.GetACTSEnabled());
  EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_NONE", false));
  EXPECT_EQ(edit.GetPrefilter().Count(), 0u);
  EXPECT_EQ(empty->GetTypeID(), static_cast<std::uint32_t>(kCtFrame));
  EXPECT_FALSE(edit.SwitchConsoleGroupType()) << "an empty prefilter finds nothing";
  EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", false));
  EXPECT_EQ(CtValues(edit.GetPrefilter()), (std::vector<std::int32_t>{kCtDesk12}));
  EXPECT_EQ(empty->GetTypeID(), static_cast<std::uint32_t>(kCtDesk12)) << "no module: any type of the group";
  EXPECT_FALSE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", false));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  EXPECT_NE(s.History().find(L"Change console type."), std::wstring::npos);
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);

  // The frame with its two modules keeps its type: its own group keeps it, no Desk-12 holds them.
  // The key in force stays when another console is edited.
  edit.SetConsoleUnit(s.frame);
  EXPECT_FALSE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", false));
  EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_FRAMES", false));
  EXPECT_TRUE(edit.SetPrefilter(L"CONSOLEGROUP.CG_DESK12", false));
  EXPECT_EQ(s.frame->GetTypeID(), static_cast<std::uint32_t>(kCtFrame));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u) << "nothing changed";
  edit.Shutdown();
}

// A Fader-4 dragged onto a placeholder switches it to the first type of the prefilter that takes
// it, in an undo step of its own; the module mounted after it, and deleted again, leaves the
// Frame-4 as the first type that holds the remaining modules.
TEST(ConsoleTypes, ADraggedFaderSwitchesThePlaceholderToAFrame) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  std::vector<std::int32_t> stops;
  edit.OnEditStop = [&](void*) { stops.push_back(edit.GetLastEditKind()); };
  edit.SetConsoleUnit(dummy);
  edit.UpdateAvailableConsoles(true);
  const std::vector<QrbTest::TUnitRecord> placeholder = QrbTest::UnitRecords(s.device);
  bool updateViews = false, handled = false;
  {
    QrbTest::LogCapture log;
    edit.HandlePartDragBegin(s.Part(QrbTest::kSampleFader4), &updateViews, &handled);
    EXPECT_TRUE(log.Contains(L"FilterInterchangeTypes(auto OFF) done count = 1"));
    EXPECT_TRUE(log.Contains(L"CHanging console type of unit"));
  }
  EXPECT_TRUE(handled);
  EXPECT_TRUE(updateViews);
  EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kCtFrame));
  EXPECT_EQ(stops, (std::vector<std::int32_t>{Unitslink_ns::uet_ChangeConsoleType, Unitslink_ns::uet_ChangeConsoleType}));
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u);
  EXPECT_TRUE(edit.GetACTSEnabled()) << "ACTS stays for the console being edited";
  s.app.Undo()->BeginEdit();
  Mpd_ns::IIOUnit* fader = QrbTest::InsertSampleUnit(s.device, QrbTest::kSampleFader4, 60, L"New fader");
  ASSERT_NE(fader, nullptr);
  ASSERT_TRUE(dummy->ConnectPart(2, fader, 1, false));
  s.app.Undo()->EndEdit(L"Mount");
  edit.UpdateAvailableConsoles(true);
  EXPECT_EQ(edit.DeleteUnit(fader), Unitslink_ns::uer_Success);
  EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(kCtFrame)) << "the first type in prefilter order";
  while (s.app.Undo()->GetStepCount() != 0) s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), placeholder);
  edit.Shutdown();
}

// The compatible-parts task: of the parts the view lists, the kinds 1, 2, 10 and 14 that the
// console can take; every such part on a placeholder under the automatic prefilter; nothing
// while the interchangeable-console task is busy. The mount ports of a Fader-4 and the modes of
// the Frame-4.
TEST(ConsoleTypes, CompatiblePartsMountPortsAndModes) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  CtPartsView view;
  for (std::uint32_t type : {QrbTest::kSampleAIO8, QrbTest::kSampleFader4, QrbTest::kSampleFrame4,
                             QrbTest::kSampleCentral, static_cast<std::uint32_t>(kCtDesk12)})
    view.parts.push_back({type, 0, s.Part(type)});
  edit.SetPartsBrowseView(&view);
  Unitslink_ns::TPartIDModeIDList found;
  edit.SetConsoleUnit(s.frame);
  {
    QrbTest::LogCapture log;
    edit.DoListCompatibleParts(view.parts, found);
    EXPECT_TRUE(log.Contains(L"CECFltrCmpt::Loop device("));
    EXPECT_TRUE(log.Contains(L"part/mode-filter count(5) PMs-count(3)"));
  }
  // The Desk-12 (a package) mounts its modules on the frame's free slots.
  EXPECT_EQ(CtPartTypes(found), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral,
                                                             static_cast<std::uint32_t>(kCtDesk12)}));
  EXPECT_EQ(CtPartTypes(view.delivered.back()), CtPartTypes(found)) << "the view gets the result";

  edit.SetConsoleUnit(dummy);
  edit.UpdateAvailableConsoles(true);
  ASSERT_TRUE(edit.IsAutoPrefilterActive());
  edit.DoListCompatibleParts(view.parts, found);
  EXPECT_EQ(CtPartTypes(found), (std::vector<std::uint32_t>{QrbTest::kSampleFader4, QrbTest::kSampleCentral,
                                                             static_cast<std::uint32_t>(kCtDesk12)}))
      << "every part of a mountable kind";
  edit.SetIntchgBusy(true);
  edit.DoListCompatibleParts(view.parts, found);
  EXPECT_TRUE(found.empty()) << "the group task is busy";
  edit.SetIntchgBusy(false);

  edit.SetConsoleUnit(s.frame);
  Unitslink_ns::TUnitItemIdentList ports;
  edit.GetCompatibleUnitsOfPart(QrbTest::kSampleFader4, s.Part(QrbTest::kSampleFader4)->GetDefaultModeBits(), L"", ports);
  std::vector<std::uint16_t> slots;
  for (const auto& ident : ports) slots.push_back(ident.port);
  EXPECT_EQ(slots, (std::vector<std::uint16_t>{1, 2, 3, 4}));
  ports.clear();
  edit.GetCompatibleUnitsOfPart(QrbTest::kSampleAIO8, s.Part(QrbTest::kSampleAIO8)->GetDefaultModeBits(), L"", ports);
  EXPECT_TRUE(ports.empty());

  Bo_ns::TObjectsList modes(nullptr, L"CT_MODES");
  modes.Add(Bo_ns::TListObject(0, L"Standard", 0));
  EXPECT_TRUE(edit.FilterConsoleModes(s.frame, modes));
  ASSERT_EQ(modes.Count(), 1u);
  EXPECT_EQ(modes.GetItemConst(0).GetValue(), 0);
  EXPECT_NE(modes.GetItemConst(0).GetObjectPointer(), nullptr) << "the part mode";
  edit.SetPartsBrowseView(nullptr);
  edit.Shutdown();
}

// The controller ports of the Fader-4 in slot 1, which its mounting connected to the standard
// port: that port offered as connected and " - standard"; unassigned, the module is unserved
// and the check assigns the standard port again, each an undo step; a unit without a net slot
// has no offers and the check answers false.
TEST(ConsoleTypes, ControllerPortsOfAFaderInSlotOne) {
  CtScope s;
  TQRBConsoleEditCtrlr edit;
  s.Attach(edit);
  std::vector<std::int32_t> stops;
  edit.OnEditStop = [&](void*) { stops.push_back(edit.GetLastEditKind()); };
  edit.SetConsoleUnit(s.frame);
  Bo_ns::TObjectsList unserved(nullptr, L"CT_UNSRVD"), wrong(nullptr, L"CT_WRONG");
  EXPECT_EQ(edit.GetInvalidControllerModules(unserved, &wrong), 0u) << "both modules served";

  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(21, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  ASSERT_EQ(edit.GetConsoleIdent().GetPort(), 1);
  EXPECT_EQ(edit.GetSelectedUnitNetSlotPort(), 2u);
  Bo_ns::TObjectsList offers(nullptr, L"CT_OFFERS");
  ASSERT_EQ(edit.GetConsoleModuleControllerPorts(offers), 1u);
  const std::wstring caption = offers.GetItemConst(0).GetCaption();
  EXPECT_EQ(caption.rfind(L"Controller (", 0), 0u) << Platform::ToUtf8(caption);
  EXPECT_NE(caption.find(L"), Port 1 - standard"), std::wstring::npos) << Platform::ToUtf8(caption);
  EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 1) << "connected";
  std::deque<Mpd_ns::TUnitItemIdent> valid;
  EXPECT_EQ(edit.GetConsoleModuleValidControllerPorts(valid), 1u);
  EXPECT_TRUE(edit.CheckControllerPort(false, false)) << "served by a valid port";
  EXPECT_TRUE(edit.CheckControllerPort(true, false)) << "by the standard one";

  EXPECT_TRUE(edit.UnassignControllerPort(2));
  EXPECT_EQ(stops, std::vector<std::int32_t>{Unitslink_ns::uet_UnassignCtrlrPort});
  std::uint32_t peer = 0;
  EXPECT_EQ(s.device->GetIOUnit(21)->GetPeerAtPort(2, peer), nullptr);
  offers.Clear();
  ASSERT_EQ(edit.GetConsoleModuleControllerPorts(offers), 1u);
  EXPECT_EQ(offers.GetItemConst(0).GetSubValue(), 0) << "free now";
  EXPECT_EQ(edit.GetInvalidControllerModules(unserved, &wrong), 1u);
  EXPECT_EQ(CtValues(unserved), (std::vector<std::int32_t>{21}));
  EXPECT_FALSE(edit.CheckControllerPort(false, false)) << "not served, not asked to assign";
  EXPECT_TRUE(edit.CheckControllerPort(false, true)) << "assigned to the standard port";
  EXPECT_EQ(stops.back(), Unitslink_ns::uet_AssignCtrlrPort);
  EXPECT_NE(s.device->GetIOUnit(21)->GetPeerAtPort(2, peer), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 2u);
  s.app.Undo()->Undo();
  EXPECT_EQ(s.device->GetIOUnit(21)->GetPeerAtPort(2, peer), nullptr) << "undo takes the assignment back";
  s.app.Undo()->Undo();
  EXPECT_NE(s.device->GetIOUnit(21)->GetPeerAtPort(2, peer), nullptr) << "and gives the first connection back";

  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(10, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  EXPECT_EQ(edit.GetSelectedUnitNetSlotPort(), 0u);
  EXPECT_FALSE(edit.CheckControllerPort(false, true));
  offers.Clear();
  EXPECT_EQ(edit.GetConsoleModuleControllerPorts(offers), 0u);
  edit.Shutdown();
}

// Both tasks on the controller's executor: their loops run off the main thread and their results
// arrive as queued calls; a console type change cancels and waits for them first, and starts
// the group task again, whose groups follow the new type.
TEST(ConsoleTypes, BothTasksRunOnTheExecutorAndATypeChangeWaitsForThem) {
  CtScope s;
  Mpd_ns::IIOUnit* dummy = s.Dummy();
  ASSERT_NE(dummy, nullptr);
  TQRBAsynchServiceBase service;
  IQRBAsyncExec* executor = service.AcquireExecutor(1);
  ASSERT_NE(executor, nullptr);
  {
    TQRBConsoleEditCtrlr edit;
    s.Attach(edit);
    edit.SetAsyncExecutor(executor);
    CtPartsView view;
    for (int i = 0; i < 200; ++i) view.parts.push_back({QrbTest::kSampleFader4, static_cast<std::uint32_t>(i), nullptr});
    edit.SetPartsBrowseView(&view);
    std::vector<std::wstring> seen;
    edit.OnConsoleGroupsChanged = [&](void*, const TConsoleGroups& groups) { seen.push_back(CtGroups(groups)); };
    edit.SetConsoleUnit(dummy);
    ASSERT_TRUE(QrbTest::PumpUntil([&] { return !edit.GetConsoleGroups().empty() && !edit.GetIntchgBusy(); }));
    EXPECT_EQ(CtGroups(edit.GetConsoleGroups()), L"1:2001,2999;3:2001;2:2401;");
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      edit.UpdateAvailableConsoles(false);
      edit.UpdateCompatibleParts(true);
      const std::int32_t type = round % 2 == 0 ? kCtFrame : kCtDummy;
      EXPECT_TRUE(edit.SetConsoleType(Bo_ns::TListObject(type, L"", 0), false));
      EXPECT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(type));
      ASSERT_TRUE(QrbTest::PumpUntil([&] { return !edit.GetConsoleGroups().empty() && !edit.GetIntchgBusy(); }));
      QrbTest::PumpFor(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(CtGroups(edit.GetConsoleGroups()), L"1:2001;3:2001;2:2401;") << "the Frame-4's groups";
    // The last round's parts arrive when its task ends, which a loaded machine may take a while
    // to reach.
    EXPECT_TRUE(QrbTest::PumpUntil([&] { return !view.delivered.empty(); }));
    edit.SetPartsBrowseView(nullptr);
    edit.SetAsyncExecutor(nullptr);
    edit.Shutdown();
  }
  service.ReleaseExecutor(executor);
}
