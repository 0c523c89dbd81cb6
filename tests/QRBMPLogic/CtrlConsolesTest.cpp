// The consoles of a virtual mixer, one console as a panel, and the console edit controller, on a
// real network device of the built-in sample database: its Frame-4 console (unit 20) with two
// Fader-4 modules on slots 1 and 3 and two free slots. The first fill of a mixer without
// console makes one, Add stops at the core's limit of two (another mixer's consoles not
// counted), a rename is one undo step on the desk unit's label, a removal undoes with its
// modules; the console's list, its automatic selection, the mount port of a selection, the
// refused and accepted drops of the console edit controller, a module deleted and undone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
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
#include "QRBMPLogic/MPCtrlFactory.h"
#include "QRBUtil/InfoFormatter.h"
#include "support/MessageBoxRecorder.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr;

namespace {

constexpr std::uint32_t kConsSampleDummy = 2999;

struct ConsScope {
  ConsScope() {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    EXPECT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    EXPECT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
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
  void JoinMixer() { ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0)); }
  Bo_ns::IBlockObject* Consoles() { return mixer->GetConsoleNets()->AsBO(); }
  // "unit:port:type" per element.
  static std::wstring Elements(TQRBEditControllerBase& controller) {
    std::wstring text;
    for (std::uint32_t i = 0; i < controller.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(controller.GetElementAt(nullptr, i));
      if (!ident) continue;
      text += std::to_wstring(ident->GetUnit()) + L":" + std::to_wstring(ident->GetPort()) + L":" +
              std::to_wstring(ident->GetType()) + L" ";
    }
    return text;
  }

  QrbTest::RunningApp app;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  Mpd_ns::IVirtualMixer* mixer = nullptr;
};

bool ConsSelectFirst(TQRBEditControllerBase& controller) {
  controller.ClearSelection(true);
  return controller.SelectByIndex(0);
}

std::wstring ConsLabels(TEditControllerConsoles& consoles) {
  std::wstring text;
  for (std::uint32_t i = 0; i < consoles.GetElementCount(nullptr, false, false); ++i)
    text += consoles.GetElementText(consoles.GetElementAt(nullptr, i), 0) + L";";
  return text;
}

}  // namespace

// Names, the action records and the enabling rules of the consoles table.
TEST(CtrlConsoles, TheActionTableAndTheFactory) {
  ConsScope s;
  s.JoinMixer();
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  EXPECT_EQ(consoles.GetCaption(), L"Console units");
  EXPECT_EQ(consoles.GetElementTypeName(), L"Console unit");
  EXPECT_EQ(consoles.GetControllerTypeID(), kCtrlTypeConsoles);
  EXPECT_EQ(consoles.GetMaxConsoleCount(), 2u) << "the sample core's RESOURCE.MAX_CONSOLE_COUNT";
  const struct {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* shortcut;
    bool enabled;
  } table[] = {{1, L"ECA_ADD", L"Add Console", L"Ctrl+A", true},
               {8, L"ECA_RNM", L"Rename Console ...", L"Ctrl+N", true},
               {7, L"ECA_DEL", L"Remove Console", L"Ctrl+D", true},
               {100, L"ECA_CONSOLE_MOVE_LEFT", L"Move Left", L"Ctrl+Left", false},
               {101, L"ECA_CONSOLE_MOVE_RIGHT", L"Move Right", L"Ctrl+Right", false}};
  consoles.ClearSelection(true);
  for (const auto& row : table) {
    TQRBECAction* action = consoles.GetActionList() ? consoles.GetActionList()->Find(row.id) : nullptr;
    ASSERT_NE(action, nullptr) << row.id;
    EXPECT_EQ(action->Name, row.name);
    EXPECT_EQ(action->Caption, row.caption);
    EXPECT_EQ(action->ShortCut, row.shortcut);
    EXPECT_EQ(action->Category, L"ConsoleEdit");
    EXPECT_EQ(consoles.IsActionEnabled(row.id), row.enabled) << row.id << " with nothing selected";
  }
  // The factory makes both controllers by their kind codes.
  TMP5AppCtrlFactory factory;
  IQRBEditController* made = factory.CreateController(nullptr, kCtrlTypeConsoles, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerConsoles*>(made), nullptr);
  EXPECT_TRUE(factory.ReleaseController(nullptr, made));
  IQRBEditController* unit = factory.CreateController(nullptr, kCtrlTypeConsoleUnit, nullptr);
  EXPECT_NE(dynamic_cast<TEditControllerConsoleUnit*>(unit), nullptr);
  EXPECT_TRUE(factory.ReleaseController(nullptr, unit));
}

// A mixer without console gets one at the first fill; Add up to the limit of two; a console of
// another mixer is neither listed nor counted; each add one undo step that undo takes back.
TEST(CtrlConsoles, TheFirstFillMakesOneAndAddStopsAtTheLimit) {
  ConsScope s;
  // The Frame-4 serves a second mixer: mixer 0 has no console.
  Mpd_ns::IVirtualMixer* other = s.device->AddVirtualMixer();
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(s.frame)->SetMixer(other->GetMixerNumber()));
  ASSERT_EQ(s.mixer->GetConsoleNets()->GetCount(), 0);
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  ASSERT_EQ(consoles.GetElementCount(nullptr, false, false), 1u) << "never shown empty";
  EXPECT_EQ(consoles.GetConsoleCount(), 1u);
  Mpd_ns::IConsoleNet* first = ConsoleOfElement(consoles.GetElementAt(nullptr, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetConsoleUnit()->GetTypeID(), kConsSampleDummy);
  EXPECT_NE(first->GetConsoleUnit(), s.frame) << "the other mixer's console is not listed";
  EXPECT_TRUE(consoles.IsActionEnabled(1));

  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(consoles.ExecuteAction(1, nullptr));
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  EXPECT_EQ(consoles.GetElementCount(nullptr, false, false), 2u);
  EXPECT_FALSE(consoles.IsActionEnabled(1)) << "two consoles: the limit";
  EXPECT_FALSE(consoles.ExecuteAction(1, nullptr));
  EXPECT_EQ(consoles.GetConsoleCount(), 2u);

  s.app.Undo()->Undo();
  consoles.UpdateObjectsList();
  EXPECT_EQ(consoles.GetConsoleCount(), 1u);
  EXPECT_TRUE(consoles.IsActionEnabled(1)) << "below the limit again";
}

// A rename writes the desk unit's "Label" in one undo step; a removal takes the console with its
// modules, and undo brings both back.
TEST(CtrlConsoles, RenameAndRemoveAreUndoneWithTheModules) {
  ConsScope s;
  s.JoinMixer();
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  ASSERT_EQ(consoles.GetElementCount(nullptr, false, false), 1u);
  ASSERT_TRUE(ConsSelectFirst(consoles));
  EXPECT_EQ(consoles.GetCurrentIOUnit(), s.frame);
  EXPECT_EQ(ConsLabels(consoles), L"Hall frame;");

  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(consoles.RenameTo(L"Stage desk", nullptr));
  EXPECT_EQ(s.frame->GetLabelText(), L"Stage desk");
  EXPECT_EQ(ConsLabels(consoles), L"Stage desk;");
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  s.app.Undo()->Undo();
  s.frame = s.device->GetIOUnit(20);
  EXPECT_EQ(s.frame->GetLabelText(), L"Hall frame");

  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  consoles.UpdateObjectsList();
  ASSERT_TRUE(ConsSelectFirst(consoles));
  ASSERT_TRUE(consoles.ExecuteAction(7, nullptr));
  EXPECT_EQ(s.device->GetIOUnit(20), nullptr);
  EXPECT_EQ(s.device->GetIOUnit(21), nullptr) << "the modules go with their console";
  EXPECT_EQ(s.device->GetIOUnit(22), nullptr);
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  std::uint32_t port = 0;
  ASSERT_NE(s.device->GetIOUnit(20), nullptr);
  EXPECT_EQ(s.device->GetIOUnit(20)->GetPeerAtPort(1, port), s.device->GetIOUnit(21)) << "mounted again";
}

// The move asks first: a "No" leaves the order; the first console moves no further left.
TEST(CtrlConsoles, AMoveAsksFirstAndKeepsWithinTheList) {
  ConsScope s;
  s.JoinMixer();
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  ASSERT_TRUE(consoles.ExecuteAction(1, nullptr));
  consoles.UpdateObjectsList();
  ASSERT_EQ(consoles.GetConsoleCount(), 2u);
  Mpd_ns::IMPRedirector* redirector = s.mixer->GetConsoleNets();
  Bo_ns::IQRBEditObject* first = redirector->GetItem(0);
  Bo_ns::IQRBEditObject* second = redirector->GetItem(1);
  // The started application answers boxes by itself: this case answers them.
  Qrbinfo_ns::InfoFormatter().SetInteractive(true);
  auto move = [&](int answer, std::int32_t direction) {
    QrbTest::MessageBoxRecorder boxes(answer);
    ConsSelectFirst(consoles);
    TQRBEditCtrlDragObject parameters(nullptr, &consoles);
    parameters.AddSrcObject(first, false, nullptr);
    parameters.SetParam<std::int32_t>(L"Direction", direction);
    const bool moved = consoles.MoveConsole(&parameters);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kMsgConsoleMoveQuestion});
    return moved;
  };
  EXPECT_FALSE(move(Qrbinfo_ns::kAnswerNo, 1));
  EXPECT_EQ(redirector->GetItem(0), first);
  EXPECT_FALSE(move(Qrbinfo_ns::kAnswerYes, -1)) << "the first console moves no further left";
  EXPECT_EQ(redirector->GetItem(0), first);
  EXPECT_EQ(redirector->GetItem(1), second);
  // No source console: nothing is asked.
  QrbTest::MessageBoxRecorder none(Qrbinfo_ns::kAnswerYes);
  TQRBEditCtrlDragObject empty(nullptr, &consoles);
  EXPECT_FALSE(consoles.MoveConsole(&empty));
  EXPECT_TRUE(none.codes.empty());
}

// A unit elsewhere resolves to the console on whose desk unit it is mounted; an unmounted unit
// to none.
TEST(CtrlConsoles, AUnitIsLocatedOnTheConsoleItIsMountedOn) {
  ConsScope s;
  s.JoinMixer();
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  Bo_ns::IQRBEditObject* object = s.device->GetIOUnit(22)->AsMPO()->AsEO();
  ASSERT_TRUE(consoles.LocateElement(object));
  EXPECT_EQ(object, s.frame->GetConsoleNet()->AsMPO()->AsEO());
  object = s.device->GetIOUnit(10)->AsMPO()->AsEO();
  EXPECT_FALSE(consoles.LocateElement(object)) << "the stage box is mounted on no console";
  EXPECT_EQ(object, s.device->GetIOUnit(10)->AsMPO()->AsEO());
}

// The console of the Frame-4: the desk unit, each module on its port with its items, then the
// free slots 2 and 4; the first module is selected automatically; the key-carrier question.
TEST(CtrlConsoleUnit, TheListOfAFrameWithTwoModulesAndTwoFreeSlots) {
  ConsScope s;
  s.JoinMixer();
  TEditControllerConsoles consoles(nullptr, nullptr);
  s.Prepare(consoles, s.Consoles());
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  unit.Initialize();
  unit.SetEditMode(cmEdit);
  unit.SetUndoManager(s.app.Undo());
  unit.SetContextMaster(&consoles);
  ASSERT_TRUE(ConsSelectFirst(consoles));
  if (unit.GetIOUnit() != s.frame) unit.SetContext(s.frame->AsMPO()->AsBO(), true, nullptr);
  ASSERT_EQ(unit.GetIOUnit(), s.frame);
  ASSERT_EQ(unit.GetConsole(), s.frame->GetConsoleNet());
  EXPECT_EQ(unit.GetControllerTypeID(), kCtrlTypeConsoleUnit);
  EXPECT_EQ(unit.GetMountedModuleCount(), 2u);
  EXPECT_EQ(unit.GetConsoleGroupTerms().Count() > 0, true) << "CONSOLE_GROUPS of the sample";

  const std::uint32_t count = unit.GetElementCount(nullptr, false, false);
  ASSERT_GT(count, 5u);
  auto identAt = [&](std::uint32_t i) { return UnitItemIdentOf(unit.GetElementAt(nullptr, i)); };
  ASSERT_NE(identAt(0), nullptr);
  EXPECT_EQ(identAt(0)->GetUnit(), 20);
  EXPECT_EQ(identAt(0)->GetPort(), 0);
  // The last two entries are the free slots of the frame.
  EXPECT_EQ(identAt(count - 2)->GetUnit(), 20);
  EXPECT_EQ(identAt(count - 2)->GetPort(), 2);
  EXPECT_EQ(identAt(count - 1)->GetPort(), 4);
  std::uint32_t keys = 0, modules = 0;
  for (std::uint32_t i = 1; i + 2 < count; ++i) {
    Mpd_ns::TBUnitItemIdent* ident = identAt(i);
    if (ident->IsUnit()) ++modules;
    if (ident->GetType() == 2) ++keys;
  }
  EXPECT_EQ(modules, 2u);
  EXPECT_EQ(keys, 32u) << "16 keys of each Fader-4";

  // The automatic selection: the module with the lowest number, unit 21.
  ASSERT_EQ(unit.GetSelectedCount(), 1u);
  Mpd_ns::TBUnitItemIdent* selected = UnitItemIdentOf(unit.GetFirstSelected());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetUnit(), 21);
  EXPECT_EQ(unit.GetCurrentIOUnit(), s.device->GetIOUnit(21));
  EXPECT_EQ(unit.GetElementTypeName(), s.device->GetIOUnit(21)->AsMPO()->AsEO()->GetName());
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetConsoleUnit(), s.frame);
  EXPECT_EQ(edit->GetConsoleIdent().GetPort(), 1) << "the module sits on slot 1";

  // 1332: a module whose key carrier holds its keys itself answers; nothing selected answers 0.
  TKeyCarrierRequest request;
  const Platform::LResult answer = unit.DoHandleECMsg(kMsgKeyCarrierRequest, reinterpret_cast<Platform::WParam>(&request), 0);
  Mpd_ns::IKeyCarrier* carrier = s.device->GetIOUnit(21)->AsKeyCarrier();
  EXPECT_EQ(answer != 0, carrier && GetKeyCarrierType(carrier) != 0);
  unit.ClearSelection(true);
  TKeyCarrierRequest none;
  EXPECT_EQ(unit.DoHandleECMsg(kMsgKeyCarrierRequest, reinterpret_cast<Platform::WParam>(&none), 0), 0);
  EXPECT_EQ(unit.GetElementTypeName(), L"Empty Console");
  unit.SetContextMaster(nullptr);
}

// Deleting a module of the console through the console unit controller (Remove) is one undo step
// that takes the module's connection with it; undo brings the module back mounted.
TEST(CtrlConsoleUnit, AModuleRemovedIsUndoneMountedAgain) {
  ConsScope s;
  s.JoinMixer();
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit, s.frame->AsMPO()->AsBO());
  ASSERT_EQ(UnitItemIdentOf(unit.GetFirstSelected())->GetUnit(), 21);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  ASSERT_TRUE(unit.IsActionEnabled(7));
  ASSERT_TRUE(unit.ExecuteAction(7, nullptr));
  EXPECT_EQ(s.device->GetIOUnit(21), nullptr);
  std::uint32_t port = 0;
  EXPECT_EQ(s.frame->GetPeerAtPort(1, port), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
  unit.UpdateObjectsList();
  EXPECT_EQ(unit.GetMountedModuleCount(), 1u);
  s.app.Undo()->Undo();
  ASSERT_NE(s.device->GetIOUnit(21), nullptr);
  EXPECT_EQ(s.device->GetIOUnit(20)->GetPeerAtPort(1, port), s.device->GetIOUnit(21));
}

// The console edit controller on the Frame-4: its data, ACTS off for a real console type, the
// mount port of each selection, the add tests it refuses and the one it accepts.
TEST(QRBConsoleEditCtrlr, ConsoleDataSelectionAndTheDropTests) {
  ConsScope s;
  s.JoinMixer();
  TQRBConsoleEditCtrlr edit;
  EXPECT_EQ(edit.GetSPDummy(), static_cast<std::int32_t>(kConsSampleDummy));
  EXPECT_TRUE(edit.GetACTSEnabled());
  std::uint32_t changed = 0, acts = 0;
  edit.OnConsoleUnitChanged = [&](void*) { ++changed; };
  edit.OnACTSEnabledChanged = [&](void*) { ++acts; };
  edit.SetConsoleUnit(s.frame);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(acts, 1u);
  EXPECT_FALSE(edit.GetACTSEnabled()) << "a Frame-4 is no placeholder console";
  EXPECT_EQ(edit.GetDevice(), s.device);
  EXPECT_EQ(edit.GetConsoleIdent().GetUnit(), 20);
  EXPECT_EQ(edit.GetConsoleIdent().GetDevice(), s.device->AsMPO()->AsBO()->GetID());
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 4u) << "slots 1-4 carry RESOURCE.MOUNT";
  EXPECT_EQ(edit.GetFilterIntchgTask()->GetRunCount(), 0u) << "never run on the caller's thread";
  EXPECT_TRUE(edit.GetNeedsPartsUpdate());
  edit.SetConsoleUnit(s.frame);
  EXPECT_EQ(changed, 1u) << "the same console: nothing";
  EXPECT_FALSE(edit.IsTopLevelUnit(20)) << "the console itself";
  EXPECT_TRUE(edit.IsTopLevelUnit(21));
  EXPECT_FALSE(edit.IsTopLevelUnit(999));

  const struct {
    std::uint16_t unit, port;
    std::uint16_t mountPort;
  } selections[] = {{22, 0, 3}, {21, 0, 1}, {20, 4, 4}, {10, 0, 0}, {20, 2, 2}};
  for (const auto& row : selections) {
    edit.SetSelectedIdent(Mpd_ns::TBUnitItemIdent(row.unit, row.port, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT,
                                                  nullptr, 0),
                          false);
    EXPECT_EQ(edit.GetConsoleIdent().GetPort(), row.mountPort) << row.unit << ":" << row.port;
  }

  Hwinfo_ns::IHWPartInfo* fader = s.device->AsMPO()->GetHWInfoDB()->GetPartInfo(QrbTest::kSampleFader4);
  Hwinfo_ns::IHWPartInfo* aio = s.device->AsMPO()->GetHWInfoDB()->GetPartInfo(QrbTest::kSampleAIO8);
  ASSERT_NE(fader, nullptr);
  const struct {
    std::int32_t kind;
    Hwinfo_ns::IHWPartInfo* part;
    Mpd_ns::TUnitItemIdent source;
    std::int32_t result;
  } drops[] = {
      {Unitslink_ns::uet_AddConnectPartAccept, fader, Mpd_ns::TUnitItemIdent(0, 20, 4), Unitslink_ns::uer_Accepted},
      // Slot 1 holds a module already.
      {Unitslink_ns::uet_AddConnectPartAccept, fader, Mpd_ns::TUnitItemIdent(0, 20, 1), Unitslink_ns::uer_NotAccepted},
      {Unitslink_ns::uet_AddConnectPartAccept, aio, Mpd_ns::TUnitItemIdent(0, 20, 4), Unitslink_ns::uer_NotAccepted},
      {Unitslink_ns::uet_AddConnectPartAccept, fader, Mpd_ns::TUnitItemIdent(0, 21, 2), Unitslink_ns::uer_NotAccepted},
      {Unitslink_ns::uet_AddPartAccept, fader, Mpd_ns::TUnitItemIdent(0, 20, 4), Unitslink_ns::uer_NotAccepted},
      {Unitslink_ns::uet_DisconnectUnitAccept, nullptr, Mpd_ns::TUnitItemIdent(0, 21, 1), Unitslink_ns::uer_NotAccepted},
  };
  for (const auto& row : drops) {
    Unitslink_ns::TQRBUnitDragCtrlObj drag(nullptr);
    drag.Kind = row.kind;
    drag.Part = row.part;
    drag.GetSrcIdent() = row.source;
    edit.OnEditCB(&drag, nullptr);
    EXPECT_EQ(drag.Result, row.result) << row.kind << " " << row.source.unit << ":" << row.source.port;
  }
  edit.Shutdown();
  EXPECT_EQ(edit.GetConsoleUnit(), nullptr);
}

// A placeholder console turns ACTS on; no console at all too.
TEST(QRBConsoleEditCtrlr, APlaceholderConsoleTurnsACTSOn) {
  ConsScope s;
  s.JoinMixer();
  Mpd_ns::IConsoleNet* made = s.mixer->InsertConsole();
  ASSERT_NE(made, nullptr);
  TQRBConsoleEditCtrlr edit;
  edit.SetConsoleUnit(s.frame);
  EXPECT_FALSE(edit.GetACTSEnabled());
  edit.SetConsoleUnit(made->GetConsoleUnit());
  EXPECT_TRUE(edit.GetACTSEnabled());
  EXPECT_EQ(edit.GetMountInterfaces().Count(), 0u) << "the placeholder has no members";
  edit.SetConsoleUnit(s.frame);
  edit.SetConsoleUnit(nullptr);
  EXPECT_TRUE(edit.GetACTSEnabled());
  EXPECT_EQ(edit.GetDevice(), nullptr);
}

// Deleting a sub-unit deletes the unit it belongs to, through the device inside one undo step,
// and undo brings the whole unit back; the edit-stop event follows with the kind and result.
TEST(QRBConsoleEditCtrlr, DeletingASubUnitDeletesItsModuleInOneUndoStep) {
  ConsScope s;
  s.JoinMixer();
  Mpd_ns::IIOUnit* desk = QrbTest::InsertSampleUnit(s.device, 2401, 40, L"Hall desk");
  ASSERT_NE(desk, nullptr);
  Mpd_ns::IIOUnit* sub = nullptr;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device))
    if (Mpd_ns::IIOUnit* unit = s.device->GetIOUnit(record.id); unit && unit->GetChildId() != 0 && unit->GetParentUnit() == desk)
      sub = unit;
  ASSERT_NE(sub, nullptr) << "the Desk-12 has sub-units";
  s.app.Undo()->ClearHistory();
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  TQRBConsoleEditCtrlr edit;
  edit.OnGetUndoManager = [&](void*) -> Bo_ns::IUndoManager* { return s.app.Undo(); };
  edit.SetConsoleUnit(s.frame);
  std::int32_t stopKind = 0, stopResult = 0;
  edit.OnEditStop = [&](void*) {
    stopKind = edit.GetLastEditKind();
    stopResult = edit.GetLastEditResult();
  };
  EXPECT_EQ(edit.DeleteUnit(sub), Unitslink_ns::uer_Success);
  EXPECT_EQ(s.device->GetIOUnit(40), nullptr) << "the sub-unit's module went";
  EXPECT_EQ(stopKind, Unitslink_ns::uet_DeleteUnit);
  EXPECT_EQ(stopResult, Unitslink_ns::uer_Success);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  EXPECT_EQ(edit.DeleteUnit(nullptr), Unitslink_ns::uer_Failed);
}

// A console deletes the units of its own device only: a unit of another device stays, and the
// edit is reported failed.
TEST(QRBConsoleEditCtrlr, AUnitOfAnotherDeviceIsNotDeleted) {
  ConsScope s;
  s.JoinMixer();
  Mpd_ns::IBaseDevice* other = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Studio");
  ASSERT_NE(other, nullptr);
  Mpd_ns::IIOUnit* foreign = other->GetIOUnit(22);
  ASSERT_NE(foreign, nullptr);
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(other);
  TQRBConsoleEditCtrlr edit;
  edit.OnGetUndoManager = [&](void*) -> Bo_ns::IUndoManager* { return s.app.Undo(); };
  edit.SetConsoleUnit(s.frame);
  EXPECT_EQ(edit.DeleteUnit(foreign), Unitslink_ns::uer_Failed);
  EXPECT_EQ(QrbTest::UnitRecords(other), before);
  EXPECT_EQ(edit.DeleteUnit(s.device->GetIOUnit(22)), Unitslink_ns::uer_Success) << "its own device's module goes";
}
