// The actions of the console unit controller and the encoders controller on a real network
// device of the built-in sample database: its Frame-4 console (unit 20) with two Fader-4 modules
// on slots 1 and 3 and the free slots 2 and 4. Modules copied or cut and pasted onto a free slot
// (and the pastes refused), the four forms of a controller assignment, the highlight of unserved
// modules, the console group and the console size, the group and size boxes, and the encoders
// of a fader module made independent and default again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if QRB_MPLOGIC_CONTROL_TYPES
#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#endif
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditClipboard.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/QRBMPControls/QRBConsoleEditCtrlr/QRBConsoleEditCtrlr.h"
#include "Components/QRBMPControls/QRBUnitsLink/IOUnitDragControlObject.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPLogic/CtrlConsoleUnit.h"
#include "QRBMPLogic/CtrlEncoders.h"
#include "QRBMPLogic/MPCtrlFactory.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

using namespace Qrbobjedit;
using Qrbconsoleeditctrlr_ns::TQRBConsoleEditCtrlr;

namespace {

constexpr std::uint32_t kCuaControllerType = 2091;

// A combo box as the controller fills it.
class TCuaComboBox final : public IConsUnitComboBox {
 public:
  void BeginUpdate() override { ++updates; }
  void EndUpdate() override {}
  void Clear() override {
    texts.clear();
    objects.clear();
    index = -1;
  }
  void AddItem(const std::wstring& text, std::intptr_t object) override {
    texts.push_back(text);
    objects.push_back(object);
  }
  std::int32_t GetCount() override { return static_cast<std::int32_t>(texts.size()); }
  std::intptr_t GetItemObject(std::int32_t at) override { return objects.at(static_cast<std::size_t>(at)); }
  std::wstring GetItemText(std::int32_t at) override { return texts.at(static_cast<std::size_t>(at)); }
  void SetItemIndex(std::int32_t at) override { index = at; }
  std::int32_t GetItemIndex() override { return index; }
  void SetText(const std::wstring& value) override { text = value; }
  void SetEnabled(bool on) override { enabled = on; }
  bool IsEnabled() override { return enabled; }
  void AdjustDropDownWidth() override { ++adjusted; }
  void Choose(std::int32_t at) {
    index = at;
    if (OnChange) OnChange(at);
  }

  std::vector<std::wstring> texts;
  std::vector<std::intptr_t> objects;
  std::int32_t index = -1;
  std::wstring text;
  bool enabled = true;
  std::uint32_t updates = 0, adjusted = 0;
};

struct CuaScope {
  CuaScope() : clipboard(&factory, nullptr) {
#if QRB_MPLOGIC_CONTROL_TYPES
    Qrb_ctrls::RegisterControlTypes();
#endif
    device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
    frame = device->GetIOUnit(20);
    EXPECT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    EXPECT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    Mpd_ns::IVirtualMixer* mixer = device->GetVirtualMixer(0);
    EXPECT_NE(mixer, nullptr);
    EXPECT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(frame)->SetMixer(0));
    for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(device))
      if (record.type == kCuaControllerType) controllerID = record.id;
    app.Undo()->ClearHistory();
  }
  void Prepare(TEditControllerConsoleUnit& unit) {
    unit.Initialize();
    unit.SetEditMode(cmEdit);
    unit.SetUndoManager(app.Undo());
    unit.SetEditClipboard(&clipboard);
    unit.SetContext(frame->AsMPO()->AsBO(), true, nullptr);
  }
  // The list index of the ident unit:port:type; -1 when none.
  static std::int32_t IndexOf(TEditControllerConsoleUnit& unit, std::uint16_t number, std::uint16_t port,
                              std::uint16_t type) {
    for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false); ++i) {
      Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(unit.GetElementAt(nullptr, i));
      if (ident && ident->GetUnit() == number && ident->GetPort() == port && ident->GetType() == type)
        return static_cast<std::int32_t>(i);
    }
    return -1;
  }
  static bool SelectOnly(TEditControllerConsoleUnit& unit, std::uint16_t number, std::uint16_t port,
                         std::uint16_t type = Mpd_ns::UNIT_ITEM_UNIT_OR_PORT) {
    const std::int32_t index = IndexOf(unit, number, port, type);
    unit.ClearSelection(true);
    return index >= 0 && unit.SelectByIndex(static_cast<std::uint32_t>(index));
  }
  // Selects several list elements at once.
  static void SelectAll(TEditControllerConsoleUnit& unit, const std::vector<std::int32_t>& indices) {
    Bo_ns::TObjectsList selection(nullptr, L"CUA_Sel");
    for (std::int32_t index : indices)
      selection.Add(Bo_ns::TListObject(unit.GetElementAt(nullptr, static_cast<std::uint32_t>(index))));
    const TECActionIDs supported = unit.GetSupportedActions();
    TECActionIDs multi = supported;
    multi.Include(52);
    unit.SetSupportedActions(multi);
    unit.ClearSelection(true);
    unit.Select(selection, false);
    unit.SetSupportedActions(supported);
  }
  Mpd_ns::IIOUnit* ModuleAt(std::uint32_t slot) {
    std::uint32_t port = 0;
    return frame->GetPeerAtPort(slot, port);
  }

  QrbTest::RunningApp app;
  TMP5AppCtrlFactory factory;
  TQRBEditClipboard clipboard;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  std::uint32_t controllerID = 0;
};

}  // namespace

// The action records in their order, the names of the undo steps, the supported actions and the
// factory's two kinds.
TEST(CtrlConsoleUnitActions, TheActionTableNamesAndTheFactory) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TQRBECActionList* actions = unit.GetActionList();
  ASSERT_NE(actions, nullptr);
  ASSERT_GE(actions->Count(), 5u);
  const struct {
    std::uint32_t id;
    const wchar_t* name;
    const wchar_t* caption;
    const wchar_t* shortcut;
  } records[] = {{150, L"ECA_CHK_CONTRLR_ASSIGNESTATE", L"Show Controller assignement", L""},
                 {3, L"ECA_COPY_MODULES", L"Copy", L"Ctrl+C"},
                 {5, L"ECA_CUT_MODULES", L"Cut", L"Ctrl+X"},
                 {4, L"ECA_PAST_MODULES", L"Paste", L"Ctrl+V"}};
  for (std::size_t i = 0; i < 4; ++i) {
    TQRBECAction* action = actions->At(i);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->Tag, records[i].id) << "created in this order";
    EXPECT_EQ(action->Name, records[i].name);
    EXPECT_EQ(action->Caption, records[i].caption);
    EXPECT_EQ(action->ShortCut, records[i].shortcut);
  }
  EXPECT_NE(actions->Find(7), nullptr) << "the unit controller's actions follow";
  const struct {
    std::uint32_t id;
    const wchar_t* name;
  } names[] = {{3, L"Copy Module"}, {4, L"Past Module"}, {5, L"Cut Module"}, {7, L"Delete Module"},
               {106, L"Add + Connect Module"}, {107, L"Reconnect Module"}, {108, L"Disconnect Module"},
               {113, L"Change Type"}, {152, L"Change Type"}, {117, L"Set Controller Module"},
               {151, L"Change group of console types"}, {109, L"Set Unit Mode"}};
  for (const auto& row : names) EXPECT_EQ(unit.GetActionName(row.id), row.name) << row.id;
  for (std::uint32_t id : {3u, 4u, 5u, 117u, 150u}) EXPECT_TRUE(unit.IsActionSupported(id)) << id;
  for (std::uint32_t id : {4u, 105u, 117u, 151u}) EXPECT_TRUE(unit.GetUndoActions().Contains(id)) << id;
  for (std::uint32_t id : {52u, 150u, 151u, 152u}) EXPECT_TRUE(unit.IsActionEnabled(id)) << id;

  // Copy and Cut need a module mounted on the desk unit: the desk unit, a key and a free slot
  // are none.
  const struct {
    std::uint16_t unit, port, type;
    bool enabled;
  } copies[] = {{21, 1, 1, true}, {22, 1, 1, true}, {20, 0, 1, false}, {20, 2, 1, false}, {21, 1, 2, false}};
  for (const auto& row : copies) {
    ASSERT_TRUE(CuaScope::SelectOnly(unit, row.unit, row.port, row.type)) << row.unit << ":" << row.port;
    EXPECT_EQ(unit.IsActionEnabled(3), row.enabled) << row.unit << ":" << row.port << ":" << row.type;
    EXPECT_EQ(unit.IsActionEnabled(5), row.enabled) << row.unit << ":" << row.port << ":" << row.type;
  }

  IQRBEditController* made = s.factory.CreateController(nullptr, kCtrlTypeConsoleUnit, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetControllerTypeID(), kCtrlTypeConsoleUnit);
  s.factory.ReleaseController(nullptr, made);
  EXPECT_EQ(s.factory.CreateController(nullptr, kCtrlTypeEncoders, nullptr), nullptr)
      << "the frame makes the encoders controller itself";
}

// A copied module pasted onto the free slot 2 is a new Fader-4 with the module's settings, in
// one undo step "Past Module"; the clipboard keeps the copy. Cut and paste moves the module: the
// cut is completed, and one undo brings the old state back.
TEST(CtrlConsoleUnitActions, CopyAndCutPastedOntoAFreeSlot) {
  const struct {
    std::uint32_t mode;
    bool sourceStays;
  } table[] = {{3, true}, {5, false}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.mode == 3 ? "copy" : "cut");
    CuaScope s;
    TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
    TEditControllerConsoleUnit unit(nullptr, &init);
    s.Prepare(unit);
    Mpd_ns::IIOUnit* source = s.device->GetIOUnit(21);
    ASSERT_TRUE(source->InsertIndependentFaderEncoder(1)) << "a setting the copy takes over";
    ASSERT_TRUE(source->AsMPO()->AsEO()->SetLabel(L"Left pair"));
    s.app.Undo()->ClearHistory();
    const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
    ASSERT_TRUE(CuaScope::SelectOnly(unit, 21, 1));
    ASSERT_TRUE(unit.ExecuteAction(row.mode, nullptr));
    EXPECT_EQ(s.clipboard.GetCount(), 1u);
    EXPECT_EQ(s.clipboard.GetClassID(), Mpd_ns::CLSID_TBUnitItemIdent);
    unit.UpdateObjectsList();
    EXPECT_EQ(s.clipboard.GetCount(), 1u) << "the clipboard holds its own copy of the ident";
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 0u) << "copy and cut change nothing";

    ASSERT_TRUE(CuaScope::SelectOnly(unit, 20, 2));
    EXPECT_TRUE(unit.CanPaste());
    EXPECT_TRUE(unit.IsActionEnabled(4));
    ASSERT_TRUE(unit.ExecuteAction(4, nullptr));
    Mpd_ns::IIOUnit* pasted = s.ModuleAt(2);
    ASSERT_NE(pasted, nullptr) << "a module on slot 2";
    EXPECT_NE(pasted, source);
    EXPECT_EQ(pasted->GetTypeID(), QrbTest::kSampleFader4);
    EXPECT_TRUE(pasted->HasIndependentFaderEncoder(1)) << "the source's settings";
    // The label is no setting a unit takes over: the new module keeps a label of its own.
    EXPECT_FALSE(pasted->GetLabelText().empty());
    EXPECT_NE(pasted->GetLabelText(), L"Left pair");
    EXPECT_EQ(s.device->GetIOUnit(21) != nullptr, row.sourceStays);
    EXPECT_EQ(s.clipboard.GetCount(), row.sourceStays ? 1u : 0u);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u) << "one undo step";
    EXPECT_EQ(unit.GetMountedModuleCount(), row.sourceStays ? 3u : 2u);
    s.app.Undo()->Undo();
    EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
    EXPECT_EQ(s.ModuleAt(2), nullptr);
    EXPECT_EQ(s.ModuleAt(1), s.device->GetIOUnit(21));
  }
}

// Pastes that are refused add nothing: two copies for one selected slot, a module the slot's
// mount resource does not take, a slot that holds a module, and an empty clipboard.
TEST(CtrlConsoleUnitActions, RefusedPastesAddNothing) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  auto ident = [&](std::uint16_t number, std::uint16_t port) {
    return Mpd_ns::TBUnitItemIdent(number, port, Mpd_ns::UNIT_ITEM_UNIT_OR_PORT,
                                   s.device->GetIOUnit(number)->AsMPO(), 0);
  };
  Mpd_ns::TBUnitItemIdent fader21 = ident(21, 1), fader22 = ident(22, 1);
  Mpd_ns::IIOUnit* stagebox = nullptr;
  for (const QrbTest::TUnitRecord& record : QrbTest::UnitRecords(s.device))
    if (record.type == QrbTest::kSampleAIO8 && !stagebox) stagebox = s.device->GetIOUnit(record.id);
  ASSERT_NE(stagebox, nullptr);
  Mpd_ns::TBUnitItemIdent aio(static_cast<std::uint16_t>(stagebox->AsMPO()->AsBO()->GetID()), 0,
                              Mpd_ns::UNIT_ITEM_UNIT_OR_PORT, stagebox->AsMPO(), 0);
  const struct {
    const char* what;
    std::vector<Mpd_ns::TBUnitItemIdent*> copied;
    std::uint16_t slot;
  } table[] = {{"two copies, one slot", {&fader21, &fader22}, 2},
               {"a stage box on a console slot", {&aio}, 2},
               {"a slot that holds a module", {&fader21}, 3},
               {"an empty clipboard", {}, 2}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    s.clipboard.Clear();
    for (Mpd_ns::TBUnitItemIdent* copied : row.copied) s.clipboard.AddObject(&unit, 3, copied);
    // A slot's own entry, or a module's entry on that slot.
    if (!CuaScope::SelectOnly(unit, 20, row.slot)) {
      ASSERT_TRUE(CuaScope::SelectOnly(unit, 22, 1));
    }
    EXPECT_FALSE(unit.CanPaste());
    EXPECT_FALSE(unit.IsActionEnabled(4));
    TQRBEditCtrlDragObject parameters(nullptr, &unit);
    bool handled = false, refresh = false;
    EXPECT_FALSE(unit.DoOnAction(4, &parameters, handled, refresh));
    EXPECT_TRUE(handled);
    EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
  }
  s.clipboard.Clear();
}

// A paste of two modules onto two free slots in one step; the cut of both is completed after.
TEST(CtrlConsoleUnitActions, TwoModulesCutAndPastedInOneUndoStep) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  CuaScope::SelectAll(unit, {CuaScope::IndexOf(unit, 21, 1, 1), CuaScope::IndexOf(unit, 22, 1, 1)});
  ASSERT_EQ(unit.GetSelectedCount(), 2u);
  ASSERT_TRUE(unit.ExecuteAction(5, nullptr));
  EXPECT_EQ(s.clipboard.GetCount(), 2u);
  CuaScope::SelectAll(unit, {CuaScope::IndexOf(unit, 20, 2, 1), CuaScope::IndexOf(unit, 20, 4, 1)});
  ASSERT_EQ(unit.GetSelectedCount(), 2u);
  ASSERT_TRUE(unit.CanPaste());
  ASSERT_TRUE(unit.ExecuteAction(4, nullptr));
  ASSERT_NE(s.ModuleAt(2), nullptr);
  ASSERT_NE(s.ModuleAt(4), nullptr);
  EXPECT_EQ(s.ModuleAt(1), nullptr) << "the cut modules went";
  EXPECT_EQ(s.ModuleAt(3), nullptr);
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  s.app.Undo()->Undo();
  EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
}

// "Set Controller Module" in its four forms on the Fader-4 of slot 1 (net slot 2): only
// "PortCurrent" disconnects (22), only "ControllerID" connects (23), both move the assignment
// to "PortNew" (21), neither changes nothing; each real change recomputes the highlight lists.
// With "Show Controller assignement" on, the unserved module is highlighted; off empties both.
TEST(CtrlConsoleUnitActions, TheFourFormsOfAControllerAssignmentAndTheHighlight) {
  CuaScope s;
  ASSERT_NE(s.controllerID, 0u);
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  std::uint32_t highlights = 0;
  unit.OnHighlightListsChanged = [&](TEditControllerConsoleUnit*) { ++highlights; };
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  auto served = [&] {
    std::uint32_t port = 0;
    return fader->GetPeerAtPort(2, port) != nullptr;
  };
  ASSERT_TRUE(served());
  TQRBECAction* show = unit.GetActionList()->Find(150);
  ASSERT_NE(show, nullptr);
  show->SetChecked(true);
  EXPECT_FALSE(unit.ExecuteAction(150, nullptr)) << "the tick is no change";
  EXPECT_TRUE(unit.GetShowControllerAssignment());
  EXPECT_EQ(unit.GetInvalidModules().Count(), 0u) << "both modules served";

  const struct {
    const char* what;
    bool controller, current;
    std::uint32_t portNew, portCurrent;
    bool changed;
    std::int32_t kind;
    bool servedAfter;
  } table[] = {
      {"only PortCurrent disconnects", false, true, 0, 2, true, Unitslink_ns::uet_UnassignCtrlrPort, false},
      {"neither changes nothing", false, false, 1, 0, false, 0, false},
      {"only ControllerID connects", true, false, 1, 0, true, Unitslink_ns::uet_AssignCtrlrPort, true},
      {"both move to PortNew", true, true, 2, 2, true, Unitslink_ns::uet_ChangeCtrlrPort, true},
  };
  for (const auto& row : table) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(CuaScope::SelectOnly(unit, 21, 1));
    const std::uint32_t updates = unit.GetInvalidUpdateCount();
    const std::size_t steps = s.app.Undo()->GetStepCount();
    TQRBEditCtrlDragObject parameters(nullptr, &unit);
    if (row.controller) parameters.SetParam(L"ControllerID", s.controllerID);
    if (row.current) parameters.SetParam(L"PortCurrent", row.portCurrent);
    parameters.SetParam(L"PortNew", row.portNew);
    parameters.ActionID = 117;
    EXPECT_EQ(unit.ExecuteAction(117, &parameters), row.changed);
    EXPECT_EQ(served(), row.servedAfter);
    if (row.changed) {
      EXPECT_EQ(edit->GetLastEditKind(), row.kind);
      EXPECT_GT(unit.GetInvalidUpdateCount(), updates) << "the edit stop recomputed the lists";
      EXPECT_EQ(s.app.Undo()->GetStepCount(), steps + 1);
    } else {
      EXPECT_EQ(unit.GetInvalidUpdateCount(), updates);
    }
    if (!row.servedAfter) {
      EXPECT_EQ(unit.GetInvalidModules().Count(), 1u) << "the unserved Fader-4";
    }
  }
  EXPECT_EQ(s.frame->GetUnitAtPort(12), fader) << "moved to the controller's port 2";
  EXPECT_GT(unit.GetInvalidModules().Count() + unit.GetSecondModules().Count(), 0u)
      << "slot 1 served by a port it may not use";
  show->SetChecked(false);
  unit.ExecuteAction(150, nullptr);
  EXPECT_FALSE(unit.GetShowControllerAssignment());
  EXPECT_EQ(unit.GetInvalidModules().Count(), 0u);
  EXPECT_EQ(unit.GetSecondModules().Count(), 0u);
  EXPECT_GT(highlights, 0u);
}

// The group action by "GroupID": the automatic prefilter is on exactly for group 1; a number
// that names no group is refused. The boxes list the groups ascending with the database's
// texts, the Frame-4's group selected, the sizes with the Frame-4 selected.
TEST(CtrlConsoleUnitActions, TheGroupAndTheSizeBoxes) {
  CuaScope s;
  TCuaComboBox groups, sizes;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, &groups, &sizes);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  edit->UpdateAvailableConsoles(true);
  ASSERT_GT(groups.GetCount(), 0);
  std::wstring listed;
  for (const std::wstring& text : groups.texts) listed += text + L";";
  for (std::size_t i = 1; i < groups.objects.size(); ++i)
    EXPECT_LT(groups.objects[i - 1], groups.objects[i]) << "ascending group numbers: " << Platform::ToUtf8(listed);
  EXPECT_NE(listed.find(L"Four-fader desks"), std::wstring::npos) << Platform::ToUtf8(listed);
  ASSERT_GE(groups.index, 0) << Platform::ToUtf8(listed);
  EXPECT_TRUE(groups.enabled);
  EXPECT_TRUE(sizes.enabled);
  ASSERT_GE(sizes.index, 0);
  const std::wstring size = sizes.texts.at(static_cast<std::size_t>(sizes.index));
  EXPECT_EQ(size.rfind(L"ORX Frame-4", 0), 0u) << Platform::ToUtf8(size);
  EXPECT_EQ(size.find(L"(Standard)"), std::wstring::npos) << "mode 0 is not named: " << Platform::ToUtf8(size);
  EXPECT_EQ(size.find(L"DESCRIPTION"), std::wstring::npos) << "no text key: " << Platform::ToUtf8(size);
  EXPECT_GT(groups.adjusted, 0u);
  EXPECT_GT(sizes.adjusted, 0u);

  const struct {
    std::int32_t group;
    bool found;
    bool acts;
  } table[] = {{1, true, true}, {3, true, false}, {2, true, false}, {1, true, true}, {99, false, true}};
  for (const auto& row : table) {
    TQRBEditCtrlDragObject parameters(nullptr, &unit);
    parameters.SetParam(L"GroupID", row.group);
    parameters.ActionID = 151;
    EXPECT_EQ(unit.ExecuteAction(151, &parameters), row.found) << row.group;
    EXPECT_EQ(edit->GetACTSEnabled(), row.acts) << row.group;
  }
  // The box runs the group action with the chosen item's group.
  for (std::int32_t i = 0; i < groups.GetCount(); ++i)
    if (groups.objects[static_cast<std::size_t>(i)] == 3) groups.Choose(i);
  EXPECT_FALSE(edit->GetACTSEnabled()) << "group 3 chosen in the box";
  EXPECT_EQ(edit->GetPrefilterName().find(L"CG_FRAMES") != std::wstring::npos, true)
      << Platform::ToUtf8(edit->GetPrefilterName());
}

// The size action on a new console, a placeholder: the console becomes a Frame-4 in one undo
// step and the automatic prefilter goes off; undo gives the placeholder back. Without a group
// (a console type no group lists) the boxes are disabled and the size box says so.
TEST(CtrlConsoleUnitActions, TheSizeActionChangesTheConsoleType) {
  CuaScope s;
  Mpd_ns::IVirtualMixer* mixer = s.device->GetVirtualMixer(0);
  Mpd_ns::IConsoleNet* made = mixer->InsertConsole();
  ASSERT_NE(made, nullptr);
  Mpd_ns::IIOUnit* desk = made->GetConsoleUnit();
  ASSERT_NE(desk, nullptr);
  const std::uint32_t placeholder = desk->GetTypeID();
  s.app.Undo()->ClearHistory();
  TCuaComboBox groups, sizes;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, &groups, &sizes);
  TEditControllerConsoleUnit unit(nullptr, &init);
  unit.Initialize();
  unit.SetEditMode(cmEdit);
  unit.SetUndoManager(s.app.Undo());
  unit.SetContext(desk->AsMPO()->AsBO(), true, nullptr);
  TQRBConsoleEditCtrlr* edit = unit.GetConsoleEditController();
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(edit->GetACTSEnabled());
  TQRBEditCtrlDragObject parameters(nullptr, &unit);
  parameters.SetParam(L"TypeID", QrbTest::kSampleFrame4);
  parameters.SetParam(L"ModeID", 0u);
  parameters.ActionID = 152;
  ASSERT_TRUE(unit.ExecuteAction(152, &parameters));
  EXPECT_EQ(desk->GetTypeID(), QrbTest::kSampleFrame4);
  EXPECT_FALSE(edit->GetACTSEnabled()) << "the prefilter goes off";
  EXPECT_GE(s.app.Undo()->GetStepCount(), 1u);
  while (s.app.Undo()->GetStepCount() > 0 && desk->GetTypeID() != placeholder) s.app.Undo()->Undo();
  EXPECT_EQ(desk->GetTypeID(), placeholder);

  // No group: the console edit controller reports none.
  edit->UpdateAvailableConsolesEnd(L"", Qrbconsoleeditctrlr_ns::TConsoleGroups());
  EXPECT_EQ(groups.GetCount(), 0);
  EXPECT_FALSE(groups.enabled);
  EXPECT_FALSE(sizes.enabled);
  EXPECT_EQ(sizes.index, -1);
  EXPECT_EQ(sizes.text, L"filter consoles ...");
}

// Without a console edit controller the actions are not handled and fail.
TEST(CtrlConsoleUnitActions, NothingWithoutAConsole) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  unit.Initialize();
  unit.SetEditMode(cmEdit);
  unit.SetEditClipboard(&s.clipboard);
  EXPECT_FALSE(unit.CanPaste());
  for (std::uint32_t id : {3u, 4u, 5u, 117u, 150u, 151u, 152u}) {
    TQRBEditCtrlDragObject parameters(nullptr, &unit);
    bool handled = true, refresh = false;
    EXPECT_FALSE(unit.DoOnAction(id, &parameters, handled, refresh)) << id;
    EXPECT_FALSE(handled) << id;
  }
  EXPECT_EQ(s.clipboard.GetCount(), 0u);
}

// The console of another device as the context: the controller takes that device and lists
// the console's modules at once, as a controller that starts on it does; and back again.
TEST(CtrlConsoleUnitActions, TheConsoleOfAnotherDeviceIsListedAtOnce) {
  CuaScope s;
  Mpd_ns::TNetDevice* studio = QrbTest::AddSampleNetDevice(*s.app.Manager(), L"Studio");
  ASSERT_NE(studio, nullptr);
  Mpd_ns::IIOUnit* studioDesk = studio->GetIOUnit(20);
  ASSERT_TRUE(studioDesk->ConnectPart(2, studio->GetIOUnit(21), 1, false));
  ASSERT_TRUE(dynamic_cast<Mpd_ns::TIOUnit*>(studioDesk)->SetMixer(0));
  ASSERT_NE(studioDesk->GetConsoleNet(), nullptr);
  const auto count = [](Mpd_ns::IIOUnit* desk, CuaScope& scope) {
    TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
    TEditControllerConsoleUnit fresh(nullptr, &init);
    fresh.Initialize();
    fresh.SetEditMode(cmEdit);
    fresh.SetUndoManager(scope.app.Undo());
    fresh.SetContext(desk->AsMPO()->AsBO(), true, nullptr);
    return fresh.GetElementCount(nullptr, false, false);
  };
  const std::uint32_t hallCount = count(s.frame, s), studioCount = count(studioDesk, s);
  ASSERT_GT(hallCount, 0u);
  ASSERT_GT(studioCount, 0u);
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  ASSERT_EQ(unit.GetElementCount(nullptr, false, false), hallCount);
  const struct {
    Mpd_ns::IBaseDevice* device;
    Mpd_ns::IIOUnit* desk;
    std::uint32_t listed;
    std::uint16_t module;
    std::uint16_t slot;
  } steps[] = {{studio, studioDesk, studioCount, 21, 1}, {s.device, s.frame, hallCount, 22, 1}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.device == studio ? "Studio" : "Hall");
    unit.SetContext(step.desk->AsMPO()->AsBO(), true, nullptr);
    EXPECT_EQ(unit.GetIOUnit(), step.desk);
    EXPECT_EQ(unit.GetDevice(), step.device);
    EXPECT_EQ(unit.GetConsole(), step.desk->GetConsoleNet());
    EXPECT_EQ(unit.GetElementCount(nullptr, false, false), step.listed);
    ASSERT_TRUE(CuaScope::SelectOnly(unit, step.module, step.slot));
    EXPECT_EQ(unit.GetCurrentIOUnit(), step.device->GetIOUnit(step.module));
  }
}

// The encoders of the Fader-4 on slot 1 selected in the console unit controller: encoder items 3
// and 5 give the numbers 2 and 4, a TFT element of another type gives none; the items 1 and 3
// selected list the encoders 0 and 2. 100 makes them
// independent in an undo step ("Insert independ. Faderencoder"), again changes nothing and does
// not refresh the context; 101 makes them default again. Other ids: empty names, not handled.
TEST(CtrlEncoders, EncodersOfTheSelectedFaderModule) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  Mpd_ns::IIOUnit* fader = s.device->GetIOUnit(21);
  // The Fader-4 lists the encoder items 1 to 4.
  const std::int32_t first = CuaScope::IndexOf(unit, 21, 1, kIOUnitItemEncoders);
  const std::int32_t third = CuaScope::IndexOf(unit, 21, 3, kIOUnitItemEncoders);

  // The number of an element, without any controller.
  Mpd_ns::TBUnitItemIdent item3(21, 3, kIOUnitItemEncoders, nullptr, 0), item5(21, 5, kIOUnitItemEncoders, nullptr, 0);
  Mpd_ns::TBUnitItemIdent key(21, 3, kIOUnitItemKeys, nullptr, 0), gone(99, 3, kIOUnitItemEncoders, nullptr, 0);
  Mpd_ns::TTFTControl button(nullptr);
  button.SetElemType(2);
  std::uint32_t number = 0;
  EXPECT_TRUE(TEditControllerEncoders::GetEncoderNumber(&item3, s.device, number));
  EXPECT_EQ(number, 2u);
  EXPECT_TRUE(TEditControllerEncoders::GetEncoderNumber(&item5, s.device, number));
  EXPECT_EQ(number, 4u);
  EXPECT_FALSE(TEditControllerEncoders::GetEncoderNumber(&key, s.device, number));
  EXPECT_FALSE(TEditControllerEncoders::GetEncoderNumber(&gone, s.device, number)) << "no such unit";
  EXPECT_FALSE(TEditControllerEncoders::GetEncoderNumber(&button, s.device, number)) << "a button element";

  TEditControllerEncoders encoders(nullptr, nullptr);
  encoders.Initialize();
  encoders.SetEditMode(cmEdit);
  encoders.SetUndoManager(s.app.Undo());
  EXPECT_EQ(encoders.GetCaption(), L"Encoder");
  EXPECT_EQ(encoders.GetElementTypeName(), L"Encoder");
  EXPECT_EQ(encoders.GetControllerTypeID(), kCtrlTypeEncoders);
  EXPECT_EQ(encoders.GetActionName(100), L"Make selected encoder independent");
  EXPECT_EQ(encoders.GetActionName(101), L"Make selected encoder as default");
  EXPECT_EQ(encoders.GetActionName(7), L"");
  bool handled = true, refresh = false;
  EXPECT_FALSE(encoders.DoOnAction(102, nullptr, handled, refresh));
  EXPECT_FALSE(handled);

  std::string items;
  for (std::uint32_t i = 0; i < unit.GetElementCount(nullptr, false, false); ++i)
    if (Mpd_ns::TBUnitItemIdent* ident = UnitItemIdentOf(unit.GetElementAt(nullptr, i)); ident && ident->GetUnit() == 21)
      items += std::to_string(ident->GetType()) + ":" + std::to_string(ident->GetPort()) + " ";
  ASSERT_GE(third, 0) << "the Fader-4 lists its encoders: " << items;
  ASSERT_GE(first, 0) << items;
  CuaScope::SelectAll(unit, {first, third});
  ASSERT_EQ(unit.GetSelectedCount(), 2u);
  encoders.SetContextMaster(&unit);
  encoders.UpdateContext(&unit);
  ASSERT_EQ(encoders.GetEncoderList().Count(), 2u);
  EXPECT_EQ(encoders.GetEncoderList().GetItemConst(0).GetValue(), 0);
  EXPECT_EQ(encoders.GetEncoderList().GetItemConst(1).GetValue(), 2);
  ASSERT_NE(encoders.GetKeyCarrier(), nullptr);

  s.app.Undo()->ClearHistory();
  auto run = [&](std::uint32_t id) {
    TQRBEditCtrlDragObject parameters(nullptr, &encoders);
    for (std::uint32_t i = 0; i < encoders.GetEncoderList().Count(); ++i)
      parameters.SrcObjects().Add(Bo_ns::TListObject(encoders.GetEncoderList().GetItemConst(i).GetValue(), L""));
    parameters.ActionID = id;
    return encoders.ExecuteAction(id, &parameters);
  };
  ASSERT_TRUE(run(100));
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(0));
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(2));
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(1));
  EXPECT_EQ(encoders.GetElementCount(nullptr, false, false), 2u) << "a row per encoder";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  const std::uint32_t refreshes = encoders.GetContextRefreshCount();
  EXPECT_FALSE(run(100)) << "already independent";
  EXPECT_EQ(encoders.GetContextRefreshCount(), refreshes) << "no refresh";
  EXPECT_EQ(s.app.Undo()->GetStepCount(), 1u);
  ASSERT_TRUE(run(101));
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(0));
  EXPECT_FALSE(fader->HasIndependentFaderEncoder(2));
  s.app.Undo()->Undo();
  EXPECT_TRUE(fader->HasIndependentFaderEncoder(2)) << "undo of the default";
  encoders.SetContextMaster(nullptr);
}

// A controller without a console leaves the actions unhandled; run as the user runs them, Copy,
// Cut and Paste stay disabled, so the generic copy and paste of list elements never run: a cut
// module in the shared clipboard stays there, and neither the device nor the history changes.
TEST(CtrlConsoleUnitActions, WithoutAConsoleTheClipboardAndTheDeviceStay) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  ASSERT_TRUE(CuaScope::SelectOnly(unit, 21, 1));
  ASSERT_TRUE(unit.ExecuteAction(5, nullptr));
  ASSERT_EQ(s.clipboard.GetCount(), 1u);
  TQRBEditCtrlInitConsUnit bareInit(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit bare(nullptr, &bareInit);
  bare.Initialize();
  bare.SetEditMode(cmEdit);
  bare.SetUndoManager(s.app.Undo());
  bare.SetEditClipboard(&s.clipboard);
  const std::vector<QrbTest::TUnitRecord> before = QrbTest::UnitRecords(s.device);
  const std::size_t steps = s.app.Undo()->GetStepCount();
  for (std::uint32_t id : {3u, 5u, 4u}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(bare.IsActionEnabled(id));
    EXPECT_FALSE(bare.ExecuteAction(id, nullptr));
    ASSERT_EQ(s.clipboard.GetCount(), 1u);
    EXPECT_EQ(s.clipboard.GetMode(), 5u);
    Mpd_ns::TBUnitItemIdent* held = UnitItemIdentOf(s.clipboard.GetObjectList().GetItem(0).TryGetEditObject());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetUnit(), 21u) << "the cut module stays in the clipboard";
    EXPECT_EQ(QrbTest::UnitRecords(s.device), before);
    EXPECT_EQ(s.app.Undo()->GetStepCount(), steps);
  }
  EXPECT_NE(s.device->GetIOUnit(21), nullptr);
  s.clipboard.Clear();
}

// The clipboard names a copied module by its key: deleted, it is found no more and Paste is off;
// the deletion undone, the module is back under its number and the paste makes its copy.
TEST(CtrlConsoleUnitActions, ACopyFollowsItsModuleThroughDeleteAndUndo) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  ASSERT_TRUE(CuaScope::SelectOnly(unit, 22, 1));
  ASSERT_TRUE(unit.ExecuteAction(3, nullptr));
  Mpd_ns::TBUnitItemIdent* held = UnitItemIdentOf(s.clipboard.GetObjectList().GetItem(0).TryGetEditObject());
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetRefObject(), nullptr) << "no reference to the module itself";
  EXPECT_EQ(held->GetDevice(), static_cast<std::uint8_t>(s.device->AsMPO()->AsBO()->GetID()));
  ASSERT_TRUE(CuaScope::SelectOnly(unit, 22, 1));
  ASSERT_TRUE(unit.ExecuteAction(7, nullptr));
  ASSERT_EQ(s.device->GetIOUnit(22), nullptr);
  ASSERT_TRUE(CuaScope::SelectOnly(unit, 20, 2));
  EXPECT_FALSE(unit.CanPaste());
  EXPECT_FALSE(unit.IsActionEnabled(4));

  s.app.Undo()->Undo();
  ASSERT_NE(s.device->GetIOUnit(22), nullptr);
  unit.UpdateObjectsList();
  ASSERT_TRUE(CuaScope::SelectOnly(unit, 20, 2));
  EXPECT_TRUE(unit.CanPaste());
  ASSERT_TRUE(unit.ExecuteAction(4, nullptr));
  Mpd_ns::IIOUnit* pasted = s.ModuleAt(2);
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->GetTypeID(), QrbTest::kSampleFader4);
  EXPECT_NE(pasted, s.device->GetIOUnit(22));
  s.clipboard.Clear();
}

// Put to sleep and woken again, the controller gives its console edit controller up; the group
// action then makes a new one and is handled as before.
TEST(CtrlConsoleUnitActions, WokenAgainTheGroupActionIsHandled) {
  CuaScope s;
  TQRBEditCtrlInitConsUnit init(nullptr, nullptr, nullptr, 47, 0, nullptr, nullptr);
  TEditControllerConsoleUnit unit(nullptr, &init);
  s.Prepare(unit);
  unit.SetEditMode(cmSleep);
  unit.SetEditMode(cmEdit);
  ASSERT_EQ(unit.GetUnitEditController(false), nullptr);
  TQRBEditCtrlDragObject parameters(nullptr, &unit);
  parameters.SetParam(L"GroupID", 1);
  parameters.ActionID = 151;
  bool handled = false, refresh = false;
  EXPECT_TRUE(unit.DoOnAction(151, &parameters, handled, refresh));
  EXPECT_TRUE(handled);
  EXPECT_NE(unit.GetConsoleEditController(), nullptr);
}
