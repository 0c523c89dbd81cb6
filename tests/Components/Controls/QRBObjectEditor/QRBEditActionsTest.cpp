// Edit actions: the execution of one action on a controller with a recording listener, a slave
// and a recording undo manager, the captions of the id table, the base handlers of rename and
// set property, and the action records.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/ECLabelEditGUIProvider.h"
#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "ECTestFixture.h"
#include "ECValueFixture.h"
#include "QRBData/CharFilter.h"
#include "QRBData/UndoManager.h"
#include "support/ProtocolLog.h"

using namespace Qrbobjedit;
using QrbTest::TECTestController;
using QrbTest::TECTree;

namespace {

using RecordingUndo = QrbTest::TECRecordingUndo;

// Ids 100 succeed (saving an object), 101 fail, 102 throw, 103 are left to others, 104 try
// to run themselves again from inside; nobody handles 105 and 106, though the slave is offered
// 105.
class ActionController : public TECTestController {
 public:
  ActionController() {
    for (unsigned id = 100; id <= 106; ++id) Support(id);
    TECActionIDs undo = GetUndoActions();
    for (unsigned id = 100; id <= 106; ++id) undo.Include(id);
    SetUndoActions(undo);
  }
  std::wstring GetActionName(std::uint32_t id) override {
    return id >= 100 ? L"Act" + std::to_wstring(id) : TECTestController::GetActionName(id);
  }
  bool DoOnAction(std::uint32_t id, TQRBEditCtrlDragObject* params, bool& handled,
                  bool& refresh) override {
    switch (id) {
      case 100:
        if (GetUndoManager()) GetUndoManager()->SaveObject(nullptr, L"own", L"", L"");
        handled = true;
        return true;
      case 101: handled = true; return false;
      case 102: throw std::runtime_error("broken handler");
      case 104:
        reentered = ExecuteAction(104, nullptr);
        handled = true;
        return true;
      default: return TECTestController::DoOnAction(id, params, handled, refresh);
    }
  }
  void NotifyMainWindow(std::uint32_t id, TQRBEditCtrlDragObject*) override {
    mainWindowTold.push_back(id);
  }
  bool reentered = true;
  std::vector<std::uint32_t> mainWindowTold;
};

// Takes actions 103 and 105 from its master and handles only 103.
class SlaveController : public TECTestController {
 public:
  bool DoOnAction(std::uint32_t id, TQRBEditCtrlDragObject* params, bool& handled,
                  bool& refresh) override {
    if (id == 103) {
      handled = true;
      return true;
    }
    return TECTestController::DoOnAction(id, params, handled, refresh);
  }
};

struct ActionFixture : ::testing::Test {
  void SetUp() override {
    QrbTest::RegisterTestParamTypes();
    master.SetEditMode(cmEdit);
    master.SetContext(&tree.root.items, true, nullptr);
    master.Select(tree.b, false);
    master.SetUndoManager(&undo);
    master.OnNotifyActionState = [this](TQRBEditControllerBase* c, TQRBEditControllerBase*,
                                        std::uint32_t, std::uint32_t state, TQRBEditCtrlDragObject*) {
      states.push_back((c == &master ? L"M" : L"S") + std::to_wstring(state));
    };
    slave.OnNotifyActionState = master.OnNotifyActionState;
    slave.SetEditMode(cmEdit);
    slave.UpdateMasterLink(&master, true,
                           surExecActions | surBeginAction | surStopedAction | surDoneAction,
                           {103, 105});
  }
  TECTree tree;
  ActionController master;
  SlaveController slave;
  RecordingUndo undo;
  std::vector<std::wstring> states;
};

TEST_F(ActionFixture, AnExecutionReportsItsStatesAndClosesItsUndoStepAsItEnded) {
  struct Row {
    const char* what;
    std::uint32_t id;
    bool stop;
    bool result;
    std::vector<std::wstring> states;
    std::vector<std::wstring> undo;
  };
  const std::vector<Row> rows = {
      {"success", 100, false, true, {L"M1", L"M2", L"M3", L"M6"},
       {L"Begin", L"Save own", L"End Act100 Element"}},
      {"failure", 101, false, false, {L"M1", L"M2", L"M5", L"M6"},
       {L"Begin", L"End ERROR - Act101 Element"}},
      {"throw", 102, false, false, {L"M1", L"M2", L"M5", L"M6"},
       {L"Begin", L"End ERROR - Act102 Element"}},
      // Nobody else takes 104's twin: 103 goes to the slave, which handles it; the slave's
      // own states (S) follow the master's begin and enter, and it tells no slaves of its own.
      {"forwarded", 103, false, true,
       {L"M1", L"S1", L"M2", L"S2", L"S1", L"S2", L"S6", L"M3", L"S3", L"M6", L"S6"},
       {L"Begin", L"End Act103 Element"}},
      {"stopped", 100, true, false, {L"M1", L"M7", L"M6"}, {L"Begin", L"End ERROR - Act100 Element"}},
      {"re-entered", 104, false, true, {L"M1", L"M2", L"M3", L"M6"}, {L"Begin", L"End Act104 Element"}},
      // No handler and no slave for 106: the originator reports "not handled" (4), which the
      // slave, not linked for 106, does not hear.
      {"not handled", 106, false, false, {L"M1", L"M2", L"M4", L"M6"},
       {L"Begin", L"End ERROR - Act106 Element"}},
      // The slave is offered 105 and passes on it: its own states run as in the forwarded row,
      // the master still reports "not handled", and the slave hears that too.
      {"not handled by the slave either", 105, false, false,
       {L"M1", L"S1", L"M2", L"S2", L"S1", L"S2", L"S6", L"M4", L"S4", L"M6", L"S6"},
       {L"Begin", L"End ERROR - Act105 Element"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    states.clear();
    undo.calls.clear();
    master.FOnBeginElementAction = nullptr;
    if (row.stop)
      master.FOnBeginElementAction = [](TQRBEditControllerBase*, std::uint32_t,
                                        TQRBEditCtrlDragObject*) { return false; };
    QrbTest::LogCapture log;
    QrbTest::ProtocolMask mask;
    EXPECT_EQ(master.ExecuteAction(row.id, nullptr), row.result);
    EXPECT_EQ(states, row.states);
    EXPECT_EQ(undo.calls, row.undo);
    EXPECT_FALSE(master.IsActionRunning(0));
    // Every parameter object went back to the pool.
    EXPECT_EQ(master.GetUsedActionParamsCount(), 0u);
    if (row.id == 102) {
      EXPECT_TRUE(log.Contains(L"broken handler\n\nEC::Action(Act102) FAILED for Element(Element), "
                               L"EditController("));
    }
  }
  EXPECT_FALSE(master.reentered);
  // Only a step that saved something reaches the main window.
  EXPECT_EQ(master.mainWindowTold, (std::vector<std::uint32_t>{100}));
}

TEST_F(ActionFixture, RefusedExecutionsTellNobody) {
  // Outside edit mode, an unsupported id, id 0, and 58 with nothing selected or given.
  master.ClearSelection(false);
  EXPECT_FALSE(master.ExecuteAction(58, nullptr));
  EXPECT_FALSE(master.ExecuteAction(99, nullptr));
  EXPECT_FALSE(master.ExecuteAction(0, nullptr));
  master.SetEditMode(cmOff);
  EXPECT_FALSE(master.ExecuteAction(100, nullptr));
  EXPECT_TRUE(states.empty());
  EXPECT_TRUE(undo.calls.empty());
}

TEST_F(ActionFixture, NoUndoStepWithoutManagerOrWithTheNoUndoFlag) {
  master.SetUndoManager(nullptr);
  EXPECT_TRUE(master.ExecuteAction(100, nullptr));
  master.SetUndoManager(&undo);
  TQRBEditCtrlDragObject* params = master.CreateActionParams(100, nullptr, true, true);
  ASSERT_NE(params, nullptr);
  params->SetFlags(edo_NoUndoStep, true);
  EXPECT_TRUE(master.IsActionEnabled(100, params));
  EXPECT_TRUE(master.ExecuteAction(100, params));
  // Only the handler's own save: no step opened or closed around it.
  EXPECT_EQ(undo.calls, (std::vector<std::wstring>{L"Save own"}));
}

TEST_F(ActionFixture, ASuccessThatSavedNothingWarnsAndIsNotAnnounced) {
  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  EXPECT_TRUE(master.ExecuteAction(103, nullptr));  // handled by the slave, nothing saved
  EXPECT_TRUE(log.Contains(L"No saved UNDO-object found for Action(Act103/) in EC - \""));
  EXPECT_TRUE(master.mainWindowTold.empty());
}

TEST(EditActionNames, CaptionsOfTheIdTableAndTheActionUID) {
  TECTestController c;
  const std::vector<std::pair<std::uint32_t, std::wstring>> rows = {
      {1, L"Add"}, {2, L"Insert"}, {4, L"Copy/Paste"}, {6, L"Replace"}, {7, L"Delete"},
      {8, L"Rename"}, {58, L"Change Property"}, {59, L"Change Property"}};
  for (const auto& [id, caption] : rows) EXPECT_EQ(c.GetActionName(id), caption) << id;
  for (std::uint32_t id : {3u, 5u, 50u, 300u})
    EXPECT_EQ(c.GetActionName(id), L"Unkown ActionType(" + std::to_wstring(id) + L") from " +
                                       c.GetDiagName());
  EXPECT_EQ(GetActionUID(0x01120003, 0x12345), 0x00030000u | 0x2345u);
  EXPECT_STREQ(GetActionStateName(3), L"eatActionSucceded");
  EXPECT_EQ(GetActionStateName(8), nullptr);
  // Switch ids are never executed, even when supported.
  TECTree tree;
  c.SetEditMode(cmEdit);
  c.SetContext(&tree.root.items, true, nullptr);
  for (unsigned id : {50u, 51u, 0x34u, 53u, 55u}) {
    c.Support(id);
    EXPECT_FALSE(c.ExecuteAction(id, nullptr)) << id;
  }
}

TEST(EditActionSets, AReorderLevelBringsDragMoveAndTakesItAway) {
  TECTestController c;
  EXPECT_FALSE(c.IsActionSupported(53));
  c.RegisterMoveLevel(1, 0);
  c.RegisterMoveLevel(1, 1);
  EXPECT_TRUE(c.IsActionSupported(53));
  c.UnregisterMoveLevel(0);
  EXPECT_TRUE(c.IsActionSupported(53));
  c.UnregisterMoveLevel(1);
  EXPECT_FALSE(c.IsActionSupported(53));
  // A controller that supports 53 itself keeps it.
  c.Support(53);
  c.RegisterMoveLevel(1, 0);
  c.UnregisterMoveLevel(-1);
  EXPECT_TRUE(c.IsActionSupported(53));
}

struct RenameFixture : ::testing::Test {
  void SetUp() override {
    QrbTest::RegisterTestParamTypes();
    c.SetEditMode(cmEdit);
    c.SetContext(&tree.root.items, true, nullptr);
    c.SetUndoManager(&undo);
  }
  TECTree tree;
  TECTestController c;
  RecordingUndo undo;
};

TEST_F(RenameFixture, SeveralElementsAreNumberedFromOneOneKeepsTheLabel) {
  TECActionIDs actions = c.GetSupportedActions();
  actions.Include(0x34);
  c.SetSupportedActions(actions);
  c.Select(tree.a, false);
  c.Select(tree.b, false);
  c.Select(tree.c, false);
  TQRBEditCtrlDragObject* params = c.CreateActionParams(8, nullptr, true, true);
  c.PrepareRename(params);
  EXPECT_EQ(params->GetParamStr(L"LabelText"), L"<Object MultiRename>");
  EXPECT_TRUE(c.RenameTo(L"Desk", params));
  EXPECT_EQ(tree.a->name, L"Desk 1");
  EXPECT_EQ(tree.b->name, L"Desk 2");
  EXPECT_EQ(tree.c->name, L"Desk 3");
  // Several renamed: the step saves the context container first.
  EXPECT_EQ(undo.calls, (std::vector<std::wstring>{L"Begin", L"Save Rename \"Element\"",
                                                   L"End Rename Element"}));
  c.ClearSelection(false);
  c.Select(tree.b, false);
  params = c.CreateActionParams(8, nullptr, true, true);
  c.PrepareRename(params);
  EXPECT_EQ(params->GetParamStr(L"LabelText"), L"Desk 2");
  EXPECT_TRUE(c.RenameTo(L"Stage", params));
  EXPECT_EQ(tree.b->name, L"Stage");
  EXPECT_EQ(c.GetUsedActionParamsCount(), 0u);
}

// The label editor on a recording edit: what the user types, the filter drops, Enter applies.
struct RecordingEdit : ILabelEditControl {
  std::wstring GetText() override { return text; }
  void SetText(const std::wstring& value) override { text = value; }
  void ShowModified(bool modified) override { colours.push_back(modified); }
  void Unbind() override { ++unbound; }
  std::wstring text;
  std::vector<bool> colours;
  int unbound = 0;
};
RecordingEdit* lastEdit = nullptr;
ILabelEditControl* BindRecordingEdit(TECLabelEditGUIProvider*, void* control) {
  return control ? (lastEdit = new RecordingEdit) : nullptr;
}

TEST_F(RenameFixture, TheLabelEditorFiltersMarksAppliesAndRestores) {
  RegisterLabelEditBinder(&BindRecordingEdit);
  int control = 0;
  TECLabelEditGUIProvider* provider = c.GetLabelEditGUIProvider();
  ASSERT_NE(provider->SetControl(&control), nullptr);
  RecordingEdit& edit = *lastEdit;
  c.SetLabelEditFilter(&Bo_ns::CharsNumbers);
  c.Select(tree.b, false);
  edit.text = L"12";
  provider->OnEnter();
  wchar_t refused = L'x';
  provider->OnKeyPress(refused, false);
  EXPECT_EQ(refused, 0);
  EXPECT_FALSE(provider->IsModified());
  // Ctrl+V with a refused character still marks the text; Apply cleans it with "_".
  wchar_t paste = 22;
  provider->OnKeyPress(paste, true);
  EXPECT_TRUE(provider->IsModified());
  edit.text = L"12a";
  std::uint16_t enter = kKeyReturn;
  provider->OnKeyDown(enter);
  EXPECT_EQ(enter, 0);
  EXPECT_EQ(tree.b->name, L"12_");
  EXPECT_EQ(edit.colours, (std::vector<bool>{true, false}));
  // Esc puts back the text the edit had on entering and the window colour.
  provider->OnEnter();
  wchar_t digit = L'7';
  provider->OnKeyPress(digit, false);
  edit.text = L"12_7";
  std::uint16_t escape = kKeyEscape;
  provider->OnKeyDown(escape);
  EXPECT_EQ(edit.text, L"12a");
  EXPECT_FALSE(provider->IsModified());
  provider->OnExit();
  EXPECT_EQ(tree.b->name, L"12_");
  provider->SetControl(nullptr);
  UnregisterLabelEditBinder(&BindRecordingEdit);
}

TEST(EditActionRecords, RecordsRunTheirIdAndFollowTheIdleUpdate) {
  TECTree tree;
  TECTestController c;
  c.SetEditMode(cmEdit);
  c.SetContext(&tree.root.items, true, nullptr);
  TQRBECAction* rename = c.AddAction(8, L"ActRename", L"Rename", nullptr, L"F2", L"Edit");
  TQRBECAction* paste = c.AddAction(4, L"ActPaste", L"Paste", nullptr, L"Ctrl+V", L"Edit");
  EXPECT_EQ(c.AddAction(8, L"Other", L"Other", nullptr, L"", L""), rename);
  EXPECT_TRUE(c.HasAction(4));
  EXPECT_FALSE(c.HasAction(7));
  c.ClearSelection(false);
  c.GetActionList()->Update();
  EXPECT_FALSE(rename->Enabled);  // nothing selected
  EXPECT_FALSE(paste->Enabled);
  EXPECT_EQ(paste->Caption, L"Paste");
  c.Select(tree.a, false);
  c.GetActionList()->Update();
  EXPECT_TRUE(rename->Enabled);
  // The record runs action 8 through the controller: the parameters come from the pool.
  c.OnNotifyActionState = [&](TQRBEditControllerBase*, TQRBEditControllerBase*, std::uint32_t id,
                              std::uint32_t state, TQRBEditCtrlDragObject*) {
    if (state == eatActionDone) {
      EXPECT_EQ(id, 8u);
    }
  };
  rename->Execute();
  EXPECT_EQ(c.GetUsedActionParamsCount(), 0u);
}

}  // namespace
