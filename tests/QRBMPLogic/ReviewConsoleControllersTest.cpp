// The console controllers on a real network device of the built-in sample database, looked at
// from the edges: the console edit controller's drag hooks, the edits it refuses or leaves alone,
// the mount port of items and of the console's own ports, the mode change and the deletion of a
// mounted module with their edit-stop reports; the consoles table over two mixers (the limit,
// a removal opening Add again, a confirmed move, its report and its undo, the moves refused,
// the rename preparation, a context that is no console list); the console unit controller on an
// empty Frame-4, its init record on a recording painter, its action sets and its reaction to the
// console edit controller's edit stops.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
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
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlConsoles.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/HeaderWriteTimes.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr;
using namespace Unitslink_ns;

namespace {

// The Frame-4 (unit 20) of a sample device in mixer 0; modules 21 and 22 mounted on slots 1 and
// 3 when asked.
struct RvConsDesk {
  explicit RvConsDesk(bool mounted = true) {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    if (mounted) {
      EXPECT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
      EXPECT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    }
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    mixer = device->GetVirtualMixer(0);
    EXPECT_NE(mixer, nullptr);
    app.Undo()->ClearHistory();
  }
  template <class C>
  void Prepare(C& controller, Bo_ns::IBlockObject* context) {
    controller.Initialize();
    controller.SetEditMode(cmEdit);
    controller.SetUndoManager(app.Undo());
    controller.SetContext(context, true, nullptr);
  }
  Hwinfo_ns::IHWPartInfo* Part(std::uint32_t type) {
    return device->AsMPO()->GetHWInfoDB()->GetPartInfo(type);
  }
  // The device as its export file holds it, without the write times of the file headers.
  std::string Saved() {
    const std::wstring file = Platform::FromUtf8((app.Scratch().Path() / "rvcons.qx9").string());
    EXPECT_TRUE(app.Manager()->ExportDevice(device, file));
    std::ifstream in(Platform::ToUtf8(file), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    QrbTest::MaskHeaderWriteTimes(bytes);
    return bytes;
  }
  Mpd_ns::IIOUnit* PeerAt(std::uint32_t port) {
    std::uint32_t peerPort = 0;
    Mpd_ns::IIOUnit* desk = device->GetIOUnit(20);
    return desk ? desk->GetPeerAtPort(port, peerPort) : nullptr;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
};

std::wstring RvConsElements(TQRBEditControllerBase& controller) {
  std::wstring text;
  for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
    Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(controller.GetElementAt(nullptr, i));
    if (!ident) {
      text += L"? ";
      continue;
    }
    text += std::to_wstring(ident->GetUnit()) + L":" + std::to_wstring(ident->GetPort()) + L":" +
            std::to_wstring(ident->GetType()) + L" ";
  }
  return text;
}

// What the console unit controller's init record asks of the painter.
class RvConsRecordingPainter final : public IConsUnitPainterSetup {
 public:
  void SetSelectableTypes(std::uint32_t types) override { selectable = types; }
  void SetEnabledModes(std::uint32_t modes) override { enabled = modes; }
  void SetActiveModes(std::uint32_t modes) override {
    active = modes;
    activeSet = true;
  }
  void SetCmdFlagBrushColor(std::uint32_t flag, std::uint32_t color) override {
    brushFlag = flag;
    brush = color;
  }
  void SetCmdFlagPenColor(std::uint32_t flag, std::uint32_t color) override {
    penFlag = flag;
    pen = color;
  }
  std::int32_t SetFormatter(std::uint32_t penColor, std::uint32_t brushColor) override {
    formatters.push_back({penColor, brushColor});
    return 40 + static_cast<std::int32_t>(formatters.size());
  }
  void FitAndCenterView() override { ++fits; }

  std::uint32_t selectable = 0, enabled = 0, active = 0xFFFFFFFF;
  bool activeSet = false;
  std::uint32_t brushFlag = 0, brush = 0, penFlag = 0, pen = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> formatters;
  std::uint32_t fits = 0;
};

}  // namespace

// The drag hooks: no part, nothing; a part on a console of a real type (ACTS off) is handled
// without an edit; drop and cancel are handled. The before-edit hook: a plain add is only
// handled, a kind it does not know is left alone, an add-connect onto port 0 or onto the
// placeholder console is refused.
TEST(ReviewConsoleEditHooks, DragHooksAndTheEditsLeftAloneOrRefused) {
  RvConsDesk s;
  TQRBConsoleEditCtrlr edit;
  edit.SetConsoleUnit(s.frame);
  ASSERT_FALSE(edit.GetACTSEnabled());
  std::uint32_t stops = 0;
  edit.OnEditStop = [&](void*) { ++stops; };
  Hwinfo_ns::IHWPartInfo* fader = s.Part(QrbTest::kSampleFader4);
  ASSERT_NE(fader, nullptr);

  bool update = false, handled = false;
  edit.HandlePartDragBegin(nullptr, &update, &handled);
  EXPECT_FALSE(handled) << "without a part nothing happens";
  edit.HandlePartDragBegin(fader, &update, &handled);
  EXPECT_TRUE(handled);
  EXPECT_FALSE(update) << "ACTS is off: no type switch";
  EXPECT_EQ(stops, 0u);
  EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);
  handled = false;
  edit.HandlePartDragDropped(fader, &update, &handled);
  EXPECT_TRUE(handled);
  handled = false;
  edit.HandlePartDragCanceled(fader, &update, &handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(s.frame->GetTypeID(), QrbTest::kSampleFrame4);

  const struct {
    std::int32_t kind;
    Mpd_ns::TUnitItemIdent source;
    bool handled;
    std::int32_t result;
  } rows[] = {
      // A plain add is handled and keeps its result.
      {uet_AddPart, Mpd_ns::TUnitItemIdent(0, 20, 4), true, uer_UnknownResult},
      // The console's own port 0 is no mount port.
      {uet_AddConnectPartAccept, Mpd_ns::TUnitItemIdent(0, 20, 0), true, uer_NotAccepted},
      // A unit other than the console.
      {uet_AddConnectPartAccept, Mpd_ns::TUnitItemIdent(0, 10, 1), true, uer_NotAccepted},
      // Kinds this hook does not know are left alone.
      {uet_ConnectUnitAccept, Mpd_ns::TUnitItemIdent(0, 20, 4), false, uer_UnknownResult},
      {uet_SwapUnitsAccept, Mpd_ns::TUnitItemIdent(0, 20, 4), false, uer_UnknownResult},
  };
  for (const auto& row : rows) {
    TQRBUnitDragCtrlObj drag(nullptr);
    drag.Kind = row.kind;
    drag.Part = fader;
    drag.GetSrcIdent() = row.source;
    bool views = false, done = false;
    edit.BeforeEditCB(&drag, &views, &done);
    EXPECT_EQ(done, row.handled) << row.kind << " " << row.source.unit << ":" << row.source.port;
    EXPECT_EQ(drag.Result, row.result) << row.kind << " " << row.source.unit << ":" << row.source.port;
  }

  // The placeholder console refuses an add-connect whatever it holds.
  Mpd_ns::IConsoleNet* made = s.mixer->InsertConsole();
  ASSERT_NE(made, nullptr);
  Mpd_ns::IIOUnit* dummy = made->GetConsoleUnit();
  ASSERT_EQ(dummy->GetTypeID(), static_cast<std::uint32_t>(edit.GetSPDummy()));
  edit.SetConsoleUnit(dummy);
  EXPECT_TRUE(edit.GetACTSEnabled());
  TQRBUnitDragCtrlObj drag(nullptr);
  drag.Kind = uet_AddConnectPartAccept;
  drag.Part = fader;
  drag.GetSrcIdent() = Mpd_ns::TUnitItemIdent(0, static_cast<std::uint16_t>(dummy->AsMPO()->AsBO()->GetID()), 1);
  bool views = false, done = false;
  edit.BeforeEditCB(&drag, &views, &done);
  EXPECT_TRUE(done);
  EXPECT_EQ(drag.Result, uer_NotAccepted);
  edit.Shutdown();
}

// The mount port of a selection: a key of a module finds the slot of its module; the console's
// own port is taken as it stands; an unchanged selection changes nothing. A top-level unit is a
// live unit that is neither the console nor a sub-unit.
TEST(ReviewConsoleEditSelection, ItemsFindTheirModulesSlotAndSubUnitsAreNoTopLevelUnits) {
  RvConsDesk s;
  TQRBConsoleEditCtrlr edit;
  EXPECT_FALSE(edit.IsTopLevelUnit(21)) << "no device yet";
  edit.SetConsoleUnit(s.frame);
  const struct {
    std::uint16_t unit, index, type;
    std::uint16_t mountPort;
  } rows[] = {
      {22, 0, 2, 3},                                // a key of the module on slot 3
      {21, 5, 2, 1},                                // a key of the module on slot 1
      {20, 2, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, 2},   // the console's free slot
      {22, 1, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, 3},   // a port of the module on slot 3
      {23, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, 0},   // the centre module, mounted nowhere
  };
  for (const auto& row : rows) {
    edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(row.unit, row.index, row.type, nullptr, 0), false);
    EXPECT_EQ(edit.GetConsoleIdent().GetPort(), row.mountPort)
        << row.unit << ":" << row.index << " type " << row.type;
  }
  // The frame's own sub-units are no top-level units; its mounted modules are.
  std::uint32_t subUnits = 0;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device)) {
    Mpd_ns::IIOUnit* unit = s.device->GetIOUnit(record.id);
    if (!unit || unit->GetChildId() == 0 || unit->GetParentUnit() != s.frame) continue;
    ++subUnits;
    EXPECT_FALSE(edit.IsTopLevelUnit(record.id)) << "sub-unit " << record.id;
  }
  EXPECT_GT(subUnits, 0u) << "the Frame-4 has its controller as a sub-unit";
  EXPECT_TRUE(edit.IsTopLevelUnit(22));
  EXPECT_TRUE(edit.IsTopLevelUnit(10));
  EXPECT_FALSE(edit.IsTopLevelUnit(20));
  edit.Shutdown();
  EXPECT_EQ(edit.GetConsoleIdent().GetUnit(), 0);
  EXPECT_EQ(edit.GetConsoleIdent().GetPort(), 0);
}

// A mode change reports itself as a finished mode edit; an unchanged mode is no edit; the
// selected-unit event fires only for the selected unit; the console's mount interfaces stay in
// step. The stage box (unit 10) has a second mode.
TEST(ReviewConsoleEditModes, AModeChangeReportsTheEditAndTheSelectedUnit) {
  RvConsDesk s;
  TQRBConsoleEditCtrlr edit;
  edit.SetConsoleUnit(s.frame);
  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(10, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  Mpd_ns::IIOUnit* box = s.device->GetIOUnit(10);
  ASSERT_EQ(edit.GetSelectedUnit(), box);
  std::uint32_t selectedChanged = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> stops;
  edit.OnSelectedUnitModeChanged = [&](void*) { ++selectedChanged; };
  edit.OnEditStop = [&](void*) { stops.push_back({edit.GetLastEditKind(), edit.GetLastEditResult()}); };

  // Unit 22 keeps its mode: nothing set, nothing reported.
  Mpd_ns::IIOUnit* other = s.device->GetIOUnit(22);
  EXPECT_FALSE(edit.SetUnitMode(other, other->GetModeBits(), 0xFFFFFFFF));
  EXPECT_TRUE(stops.empty());
  EXPECT_EQ(selectedChanged, 0u) << "unit 22 is not the selected unit";
  EXPECT_EQ(edit.GetLastEditKind(), uet_SetUnitMode);
  EXPECT_EQ(edit.GetLastEditResult(), uer_Failed);

  // The selected stage box changes its mode.
  const std::uint32_t before = box->GetModeBits();
  bool set = false;
  for (std::uint32_t mode : {1u, 2u, 0u}) {
    if (mode == before) continue;
    if ((set = edit.SetUnitMode(box, mode, 0xFFFFFFFF))) break;
  }
  ASSERT_TRUE(set) << "the AIO-8 takes another mode";
  EXPECT_NE(box->GetModeBits(), before);
  EXPECT_GE(selectedChanged, 1u) << "the selected unit's mode changed";
  ASSERT_FALSE(stops.empty());
  EXPECT_EQ(stops.back().first, uet_SetUnitMode);
  EXPECT_EQ(stops.back().second, uer_Success);
  EXPECT_TRUE(edit.GetNeedsPartsUpdate());
  EXPECT_EQ(edit.GetFilterIntchgTask()->GetRunCount(), 0u) << "never run on the caller's thread";

  edit.SetUnitMode(s.frame, s.frame->GetModeBits(), 0xFFFFFFFF);
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u);
  edit.Shutdown();
}

// A module mounted on the console deleted through the console edit controller: its slot is free,
// the edit is one undo step, the console keeps its four mount interfaces, and undo brings the
// module back on its slot. Without a unit the edit fails and still reports the edit stop.
TEST(ReviewConsoleEditDelete, AMountedModuleFreesItsSlotAndUndoMountsItAgain) {
  RvConsDesk s;
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  TQRBConsoleEditCtrlr edit;
  edit.OnGetUndoManager = [&](void*) -> Bo_ns::IUndoManager* { return s.app.Undo(); };
  edit.SetConsoleUnit(s.frame);
  edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(22, 0, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, nullptr, 0), false);
  ASSERT_EQ(edit.GetConsoleIdent().GetPort(), 3);
  std::vector<std::pair<std::int32_t, std::int32_t>> stops;
  edit.OnEditStop = [&](void*) { stops.push_back({edit.GetLastEditKind(), edit.GetLastEditResult()}); };

  EXPECT_EQ(edit.DeleteUnit(s.device->GetIOUnit(22)), uer_Success);
  EXPECT_EQ(s.device->GetIOUnit(22), nullptr);
  EXPECT_EQ(s.PeerAt(3), nullptr) << "slot 3 is free";
  EXPECT_EQ(s.PeerAt(1), s.device->GetIOUnit(21)) << "the other module stays";
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].first, uet_DeleteUnit);
  EXPECT_EQ(stops[0].second, uer_Success);

  // No unit: the edit fails and the edit stop still follows.
  EXPECT_EQ(edit.DeleteUnit(nullptr), uer_Failed);
  ASSERT_EQ(stops.size(), 2u) << "the edit stop follows in every case";
  EXPECT_EQ(stops[1].first, uet_DeleteUnit);
  EXPECT_EQ(stops[1].second, uer_Failed);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);

  s.app.Undo()->Undo();
  ASSERT_NE(s.device->GetIOUnit(22), nullptr);
  EXPECT_EQ(s.PeerAt(3), s.device->GetIOUnit(22)) << "mounted again on slot 3";
  EXPECT_EQ(s.device->GetIOUnit(22)->GetLabelText(), L"Hall fader B");
  std::vector<QrbTest::TUnitRecord> after = QrbTest::UnitRecords(s.device);
  EXPECT_EQ(after, before);
  edit.Shutdown();
}

// Two mixers: each table lists and counts its own consoles. The first mixer reaches the limit of
// two while the second, with one, may still add; removing one of the first mixer's consoles
// opens Add again. A new console is labelled "Console <n>". An object that is no console has no
// text.
TEST(ReviewConsolesTable, EachMixerCountsItsOwnAndARemovalOpensAddAgain) {
  RvConsDesk s;
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  TEditControllerConsoles first(nullptr, nullptr);
  s.Prepare(first, s.mixer->GetConsoleNets()->AsBO());
  TEditControllerConsoles other(nullptr, nullptr);
  s.Prepare(other, second->GetConsoleNets()->AsBO());
  ASSERT_EQ(first.GetConsoleCount(), 1u);
  ASSERT_EQ(other.GetElementCount(nullptr, false, false), 1u) << "the first fill made one";
  Mpd_ns::IConsoleNet* otherConsole = ConsoleOfElement(other.GetElementAt(nullptr, 0));
  ASSERT_NE(otherConsole, nullptr);
  EXPECT_NE(otherConsole->GetConsoleUnit(), s.frame);
  EXPECT_EQ(otherConsole->GetConsoleUnit()->GetTypeID(), static_cast<std::uint32_t>(2999));

  ASSERT_TRUE(first.ExecuteAction(1, nullptr));
  first.UpdateObjectsList();
  other.UpdateObjectsList();
  EXPECT_EQ(first.GetConsoleCount(), 2u);
  EXPECT_EQ(other.GetConsoleCount(), 1u) << "the first mixer's consoles are not the second's";
  EXPECT_EQ(other.GetElementCount(nullptr, false, false), 1u);
  EXPECT_FALSE(first.IsActionEnabled(1)) << "two consoles: the limit";
  EXPECT_TRUE(other.IsActionEnabled(1)) << "another mixer's consoles do not count";
  ASSERT_EQ(first.GetElementCount(nullptr, false, false), 2u);
  const std::wstring added = first.GetElementText(first.GetElementAt(nullptr, 1), 0);
  EXPECT_EQ(added.rfind(L"Console ", 0), 0u) << Platform::ToUtf8(added);
  EXPECT_EQ(first.GetElementText(s.device->GetIOUnit(10)->AsMPO()->AsEO(), 0), L"");

  // The new console removed: Add is open again, and the frame's console stays.
  first.ClearSelection(true);
  ASSERT_TRUE(first.SelectByIndex(1));
  ASSERT_TRUE(first.IsActionEnabled(7));
  ASSERT_TRUE(first.ExecuteAction(7, nullptr));
  first.UpdateObjectsList();
  EXPECT_EQ(first.GetConsoleCount(), 1u);
  EXPECT_TRUE(first.IsActionEnabled(1)) << "below the limit again";
  ASSERT_EQ(first.GetElementCount(nullptr, false, false), 1u);
  EXPECT_EQ(ConsoleOfElement(first.GetElementAt(nullptr, 0))->GetConsoleUnit(), s.device->GetIOUnit(20));
  EXPECT_NE(s.device->GetIOUnit(21), nullptr) << "the frame's modules stay";
}

// A confirmed Move Right moves the console one place and is reported as handled, with a view
// update and a false success; Move Left brings it back. The rename's begin state puts the
// console's label into "LabelText"; a notification of another controller is ignored.
TEST(ReviewConsolesTable, AConfirmedMoveReordersAndTheRenameIsPrepared) {
  RvConsDesk s;
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.mixer->GetConsoleNets()->AsBO());
  ASSERT_TRUE(consoles.ExecuteAction(1, nullptr));
  consoles.UpdateObjectsList();
  Mpd_ns::IMPRedirector* redirector = s.mixer->GetConsoleNets();
  Bo_ns::IQRBEditObject* desk = redirector->GetItem(0);
  Bo_ns::IQRBEditObject* added = redirector->GetItem(1);
  ASSERT_NE(desk, nullptr);
  ASSERT_NE(added, nullptr);
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  // The console moved is the selected one, at its place in the list.
  auto act = [&](std::uint32_t id, Bo_ns::IQRBEditObject* source, bool& handled, bool& refresh) {
    QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerYes);
    consoles.UpdateObjectsList();
    consoles.ClearSelection(true);
    for (std::uint32_t i = 0; i < consoles.GetElementCount(nullptr, false, false); ++i)
      if (ConsoleOfElement(consoles.GetElementAt(nullptr, i)) == ConsoleOfElement(source)) {
        EXPECT_TRUE(consoles.SelectByIndex(i));
      }
    TQRBEditCtrlDragObject parameters(nullptr, &consoles);
    parameters.AddSrcObject(source, false, nullptr);
    EXPECT_EQ(consoles.GetSelectedCount(), 1u) << "the source console is selected";
    handled = refresh = false;
    const bool success = consoles.DoOnAction(id, &parameters, handled, refresh);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgConsoleMoveQuestion}) << id;
    EXPECT_EQ(parameters.GetParamInt(L"Direction"), id == 100 ? -1 : 1);
    return success;
  };
  bool handled = false, refresh = false;
  EXPECT_FALSE(act(101, desk, handled, refresh)) << "the success result is false";
  EXPECT_TRUE(handled);
  EXPECT_TRUE(refresh);
  EXPECT_EQ(redirector->GetItem(0), added);
  EXPECT_EQ(redirector->GetItem(1), desk);
  EXPECT_FALSE(act(100, desk, handled, refresh));
  EXPECT_TRUE(handled);
  EXPECT_EQ(redirector->GetItem(0), desk);
  EXPECT_EQ(redirector->GetItem(1), added);

  // The move itself, as the frame's button calls it.
  {
    QrbTest::MessageBoxRecorder boxes(Qrbinfo_ns::kAnswerYes);
    consoles.UpdateObjectsList();
    consoles.ClearSelection(true);
    ASSERT_TRUE(consoles.SelectByIndex(0));
    TQRBEditCtrlDragObject parameters(nullptr, &consoles);
    parameters.AddSrcObject(redirector->GetItem(0), false, nullptr);
    parameters.SetParam<std::int32_t>(L"Direction", 1);
    Bo_ns::IQRBEditObject* wasFirst = redirector->GetItem(0);
    EXPECT_TRUE(consoles.MoveConsole(&parameters)) << "a confirmed move right of the first console";
    EXPECT_EQ(redirector->GetItem(1), wasFirst);
  }

  consoles.UpdateObjectsList();
  consoles.ClearSelection(true);
  // The frame's console is in the second row since the move.
  ASSERT_EQ(ConsoleOfElement(consoles.GetElementAt(nullptr, 1)), ConsoleOfElement(desk));
  ASSERT_TRUE(consoles.SelectByIndex(1));
  TQRBEditCtrlDragObject rename(nullptr, &consoles);
  consoles.DoOnNotifyActionState(&consoles, &consoles, 8, 1, &rename);
  EXPECT_EQ(rename.GetParamStr(L"LabelText"), L"Hall frame");
  TEditControllerConsoles stranger(nullptr, nullptr);
  TQRBEditCtrlDragObject foreign(nullptr, &stranger);
  consoles.DoOnNotifyActionState(&stranger, &stranger, 8, 1, &foreign);
  EXPECT_EQ(foreign.GetParamStr(L"LabelText"), L"") << "another controller's notification";
}

// The move over two mixers: a refused move (declined, past either end, no direction) changes
// nothing and leaves no step; a confirmed one moves the console within its own mixer's consoles
// as one step named after the action, the other mixer's console staying its mixer's only one,
// and its undo gives back the device byte for byte.
TEST(ReviewConsolesTable, AMoveIsOneStepThatUndoGivesBackTheDevice) {
  RvConsDesk s;
  Mpd_ns::IVirtualMixer* second = s.device->AddVirtualMixer();
  ASSERT_NE(second, nullptr);
  TEditControllerConsoles other(nullptr, nullptr);
  s.Prepare(other, second->GetConsoleNets()->AsBO());
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.mixer->GetConsoleNets()->AsBO());
  ASSERT_TRUE(consoles.ExecuteAction(1, nullptr));
  Mpd_ns::IMPRedirector* redirector = s.mixer->GetConsoleNets();
  ASSERT_EQ(redirector->GetCount(), 2);
  Bo_ns::IQRBEditObject* desk = redirector->GetItem(0);
  Bo_ns::IQRBEditObject* added = redirector->GetItem(1);
  Bo_ns::IQRBEditObject* otherConsole = second->GetConsoleNets()->GetItem(0);
  ASSERT_NE(otherConsole, nullptr);
  s.app.Undo()->ClearHistory();
  const std::string before = s.Saved();
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);

  auto move = [&](Bo_ns::IQRBEditObject* source, std::int32_t direction, int answer) {
    QrbTest::MessageBoxRecorder boxes(answer);
    consoles.UpdateObjectsList();
    TQRBEditCtrlDragObject parameters(nullptr, &consoles);
    parameters.AddSrcObject(source, false, nullptr);
    parameters.SetParam<std::int32_t>(L"Direction", direction);
    return consoles.MoveConsole(&parameters);
  };
  struct Refused {
    const char* name;
    bool first;
    std::int32_t direction;
    int answer;
  };
  const Refused refused[] = {
      {"declined", true, 1, Qrbinfo_ns::kAnswerNo},
      {"left of the first", true, -1, Qrbinfo_ns::kAnswerYes},
      {"right of the last", false, 1, Qrbinfo_ns::kAnswerYes},
      {"no direction", true, 0, Qrbinfo_ns::kAnswerYes},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(move(c.first ? desk : added, c.direction, c.answer));
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u);
    EXPECT_EQ(redirector->GetItem(0), desk);
    EXPECT_EQ(s.Saved() == before, true) << "a refused move wrote to the device";
  }

  EXPECT_TRUE(move(desk, 1, Qrbinfo_ns::kAnswerYes));
  EXPECT_EQ(redirector->GetItem(0), added);
  EXPECT_EQ(redirector->GetItem(1), desk);
  ASSERT_EQ(s.app.Undo()->GetStepCount(), 1u);
  ASSERT_NE(s.app.Undo()->GetLastUndoStep(), nullptr);
  EXPECT_EQ(s.app.Undo()->GetLastUndoStep()->GetName(), L"Move Right");
  EXPECT_EQ(second->GetConsoleNets()->GetCount(), 1);
  EXPECT_EQ(second->GetConsoleNets()->GetItem(0), otherConsole);
  EXPECT_EQ(ConsoleOfElement(consoles.GetElementAt(nullptr, 1)), ConsoleOfElement(desk))
      << "the list shows the new order";

  s.app.Undo()->Undo();
  EXPECT_EQ(redirector->GetItem(0), desk);
  EXPECT_EQ(redirector->GetItem(1), added);
  EXPECT_EQ(s.Saved() == before, true) << "the undo gives back the device";
}

// A context that is no console list: no mixer, no limit, no Add, and no console made.
TEST(ReviewConsolesTable, AContextThatIsNoConsoleListMakesNothing) {
  RvConsDesk s;
  const std::uint32_t before = s.mixer->GetConsoleNets()->GetCount();
  TEditControllerConsoles consoles(nullptr, nullptr);
  consoles.Initialize();
  consoles.SetEditMode(cmEdit);
  consoles.SetUndoManager(s.app.Undo());
  consoles.SetContext(s.device->GetIOUnit(10)->AsMPO()->AsBO(), true, nullptr);
  EXPECT_EQ(consoles.GetConsoleRedirector(), nullptr);
  EXPECT_EQ(consoles.GetMaxConsoleCount(), 0u);
  EXPECT_FALSE(consoles.IsActionEnabled(1));
  EXPECT_EQ(consoles.GetElementCount(nullptr, false, false), 0u);
  EXPECT_FALSE(consoles.ExecuteAction(1, nullptr));
  EXPECT_EQ(s.mixer->GetConsoleNets()->GetCount(), before);
  EXPECT_EQ(consoles.GetCurrentIOUnit(), nullptr);
}

// An empty Frame-4: the desk unit and its four free slots, the desk unit selected; a free slot
// selected names the desk unit as the current unit.
TEST(ReviewConsoleUnitPanel, AnEmptyFrameListsTheDeskAndItsFreeSlots) {
  RvConsDesk s(false);
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit, s.frame->AsMPO()->AsBO());
  ASSERT_EQ(unit.GetConsole(), s.frame->GetConsoleNet());
  EXPECT_EQ(unit.GetMountedModuleCount(), 0u);
  EXPECT_EQ(RvConsElements(unit), L"20:0:1 20:1:1 20:2:1 20:3:1 20:4:1 ");
  ASSERT_EQ(unit.GetSelectedCount(), 1u);
  Mpd_ns::TBUnitItemIdent* selected = UnitItemIdentOf(unit.GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetUnit(), 20);
  EXPECT_EQ(selected->GetPort(), 0) << "the desk unit";
  EXPECT_EQ(unit.GetCurrentIOUnit(), s.frame);
  EXPECT_EQ(unit.GetElementTypeName(), s.frame->AsMPO()->AsEO()->GetName());
  unit.ClearSelection(true);
  ASSERT_TRUE(unit.SelectByIndex(2));
  EXPECT_EQ(unit.GetCurrentIOUnit(), s.frame) << "a free slot names the desk unit";
}

// The init record applies itself to the painter; the action sets of the console unit controller.
TEST(ReviewConsoleUnitPanel, TheInitRecordAppliesItselfAndTheActionSets) {
  RvConsDesk s;
  RvConsRecordingPainter painter;
  TQRBEditCtrlInitConsUnit init(nullptr, &painter, nullptr, 47, 0, nullptr, nullptr);
  EXPECT_EQ(painter.selectable, 47u);
  EXPECT_EQ(painter.enabled, 0xA32u);
  EXPECT_TRUE(painter.activeSet);
  EXPECT_EQ(painter.active, 0u);
  EXPECT_EQ(painter.brushFlag, 0x1000000u);
  EXPECT_EQ(painter.brush, 0xFF99CC66u);
  EXPECT_EQ(painter.penFlag, 0x1000000u);
  EXPECT_EQ(painter.pen, 0xFF999966u);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>> formatters = {
      {0xFF000000u, 0xFFFF6666u}, {0xFF000000u, 0xFFFFFF66u}};
  EXPECT_EQ(painter.formatters, formatters);
  EXPECT_EQ(init.invalidFormatter, 41);
  EXPECT_EQ(init.secondFormatter, 42);

  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit, s.frame->AsMPO()->AsBO());
  for (std::uint32_t id : {3u, 4u, 5u, 117u, 150u})
    EXPECT_TRUE(unit.IsActionSupported(id)) << id;
  for (std::uint32_t id : {3u, 4u, 5u, 105u, 117u, 150u, 151u})
    EXPECT_TRUE(unit.GetUndoActions().Contains(id)) << id;
}

// The console edit controller's finished edits of kinds 18 and 24 make the console unit
// controller check the controller assignments again; a failed edit does not, and neither kind
// fits the painter's view.
TEST(ReviewConsoleUnitPanel, FinishedEditsOfTheConsoleRecheckTheAssignments) {
  RvConsDesk s;
  RvConsRecordingPainter painter;
  TQRBEditCtrlInitConsUnit init(nullptr, &painter, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit, s.frame->AsMPO()->AsBO());
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->GetConsoleUnit(), s.frame);
  const std::uint32_t fits = painter.fits;

  std::uint32_t checks = unit.GetInvalidUpdateCount();
  Mpd_ns::IIOUnit* box = s.device->GetIOUnit(10);
  const std::uint32_t before = box->GetModeBits();
  bool set = false;
  for (std::uint32_t mode : {1u, 2u, 0u}) {
    if (mode == before) continue;
    if ((set = edit->SetUnitMode(box, mode, 0xFFFFFFFF))) break;
  }
  ASSERT_TRUE(set);
  EXPECT_EQ(unit.GetInvalidUpdateCount(), checks + 1) << "kind 24 finished";
  checks = unit.GetInvalidUpdateCount();
  EXPECT_EQ(edit->DeleteUnit(nullptr), uer_Failed);
  EXPECT_EQ(unit.GetInvalidUpdateCount(), checks) << "a failed edit";
  const std::size_t steps = s.app.Undo()->GetStepCount();
  EXPECT_EQ(edit->DeleteUnit(s.device->GetIOUnit(22)), uer_Success);
  EXPECT_EQ(unit.GetInvalidUpdateCount(), checks + 1) << "kind 18 finished";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1) << "in the console unit controller's undo";
  EXPECT_EQ(painter.fits, fits) << "only a console type change fits the view";
  s.app.Undo()->Undo();
  EXPECT_EQ(s.PeerAt(3), s.device->GetIOUnit(22));
}
