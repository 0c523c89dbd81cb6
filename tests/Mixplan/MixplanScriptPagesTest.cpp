// A device's Lua custom functions and scripts as a user reaches them in the running program,
// against the device-server simulator in the test process. In developer mode the device's
// "QRB Script" row shows the script in a text editor beside its trigger table: a script typed
// and saved (one step, the project modified), undone with Ctrl+Z, saved again, sent to the
// device (the exact 8-bit text in its file, the connection closed), a trigger given a logic ID
// by a drop; the scripts' page, shown by the main window for a script, adds one and verifies it
// on the device. Saved, reopened, shown again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicFct.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/Ctrlscriptluatrigger.h"
#include "support/LogCapture.h"

namespace scriptpages {

// The number both sides must agree on: Scenario gives it to the simulator as the device's "did",
// and the test asserts that the project's first device has the same ID before anything is sent.
constexpr std::uint32_t kDeviceNumber = 64;

// Looked up afresh on each call instead of being kept: the test later runs "FileNew" and
// "FileOpen", after which an earlier project pointer can no longer be relied on. Without a main
// form the result is null.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Null without a project, and also when the first network device is of another type, because a
// failed pointer cast gives null. Lua and Scripts both test for that before they go on.
Mpd_ns::IBaseDevice* FirstDevice() {
  Mpd_ns::IMPProject* project = ActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Each cast on the way may end in null, so a device without a Lua script object gives null here
// and not a crash. The "Script" property of the result holds the saved text, "ScriptTmp" the text
// typed but not saved.
Mpd_ns::TScriptLUA* Lua() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  auto* logic = device ? dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
}

// The live vector of the device's logic, not a copy: the test inserts a script straight into it,
// and after reopening it watches the size to learn when the project has been loaded.
Bo_ns::IBOBaseVector* Scripts() {
  Mpd_ns::IBaseDevice* device = FirstDevice();
  return device ? device->GetLogic()->GetScripts() : nullptr;
}

// A missing object gives "(none)" and not an empty text, so an expectation of L"" fails when the
// object is gone instead of passing by accident.
std::wstring Text(Mpd_ns::IMPObject* object, const wchar_t* name) {
  return object ? object->AsPM()->GetPropertyText(name, nullptr, L"") : L"(none)";
}

// Searches depth first and compares a row before its children, so the first match from the top
// wins. Each parent is expanded and events are pumped before its rows are counted, which lets a
// tree that fills its branches on expansion do so. Branches visited on the way stay expanded.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // The first call has depth 0 and compares the direct children of its parent. A call with depth
    // 4 still compares its own rows but goes no deeper, so captions are found down to five levels
    // below the starting row.
    if (depth < 4) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens a row by a real mouse click and returns the frame the main window shows afterwards. The
// search begins below the model's first top-level row, so that row's own caption is not compared.
// Null means either that the row was not found or that the active frame is of another type.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect answers in viewport coordinates, so the row has to be scrolled into view first;
  // otherwise its centre could lie outside the viewport and the click would miss it.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// A fatal assertion in a helper leaves only the helper, and the test goes on. The callers
// therefore look at the selection themselves afterwards.
void ClickListRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Captions are compared without the mnemonic sign, so "&Save" matches "Save"; text() returns a
// copy, and the button keeps its own caption. A missing button is reported here as a plain
// failure, since fatal assertions need a void function, and the null result then stops Click.
QPushButton* ButtonOf(Mixplan::TListPagesFrm::TPage& page, const QString& caption) {
  for (QPushButton* button : page.buttons)
    if (button->text().remove(QLatin1Char('&')) == caption) return button;
  ADD_FAILURE() << "no \"" << caption.toStdString() << "\" button";
  return nullptr;
}

// A click on a disabled button does nothing, so the state is asserted first to turn a silent miss
// into a failure. A button still disabled gets one longer pump in which its state can be
// refreshed.
void Click(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  if (!button->isEnabled()) QrbTest::Pump(300);
  ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Pumps even when the button is already enabled, because the test also expects false from it and a
// late refresh must have its chance first. A null button counts as disabled.
bool Enabled(QPushButton* button) {
  QrbTest::Pump(300);
  return button && button->isEnabled();
}

void SaveGrabOf(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Chooses the first device of the connection dialog once it is up; with cancel, cancels it.
void AnswerConnectionDialog(bool cancel) {
  // Must be called before the click that opens the dialog: a modal dialog holds that click until
  // it is closed, so the answer has to come from a timer running in the dialog's own event loop.
  // The timer has no parent and deletes itself on every path that ends the wait.
  auto* timer = new QTimer;
  // The count is shared with the lambda, which goes on running after this function has returned; a
  // local captured by reference would be gone by then.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, cancel] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    if (!dialog) {
      // With a tick every 10 ms, 500 fruitless tries are about five seconds. The limit also keeps
      // a forgotten timer from answering a dialog opened much later.
      if (++*tries > 500) {
        ADD_FAILURE() << "no connection dialog";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // Stopped before the dialog is answered, since closing it may process further events and
    // another tick would answer twice. deleteLater is needed because this code runs inside the
    // timer's own signal.
    timer->stop();
    timer->deleteLater();
    if (cancel) {
      dialog->reject();
      return;
    }
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
    // The dialog is closed on failure too; left open, it would keep the waiting click, and with it
    // the whole test, from ending.
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "no device listed";
      dialog->reject();
      return;
    }
    // The scenario describes a single device, so the first item is the simulator's.
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
  });
  timer->start(10);
}

// The raw string is interrupted to splice in kDeviceNumber, so the simulator and the project check
// cannot drift apart. The text "OK" in the device's log file is what the test later expects as the
// script's status after "Verify".
std::string Scenario() {
  return R"({"version": "99.0.0.0",
    "devices": [{"pid": "QRB9", "did": )" +
         std::to_string(kDeviceNumber) +
         R"(, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
                 "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.5",
                 "files": [{"name": "/tmp/function_test.log", "text": "OK"}]}],
    "blocks": {"answers": [{"id": "0x40300001", "data": [], "reply": [{"id": "0x40300001", "data": [0]}]}]}})";
}

TEST(MixplanScriptPages, LuaScriptSavedUndoneSentTriggerDroppedScriptsVerifiedSavedAndReopened) {
  // These helpers are declared outside the lambda, which uses several of them by reference, so
  // they live until RunProgram has returned and the captured log can still be read at the end.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(Scenario());
  const std::wstring file = Platform::FromUtf8(folders.File("scripts.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    // The same text as the "pid" in the scenario, so the project and the simulated device agree on
    // it.
    ActiveProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
    ASSERT_EQ(FirstDevice()->AsMPO()->AsBO()->GetID(), kDeviceNumber);
    ASSERT_NE(Lua(), nullptr);
    // The mode is set, then applied, and the tree refreshed last, so the rows searched below are
    // built with developer mode in force.
    form.App()->SetQRBMode(1);
    form.ApplyDeveloperMode();
    form.TreeFrame()->Refresh();
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    // Qt gives keyboard focus only to widgets of the active window, so the typing and Ctrl+Z below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // Belongs to the project just built and is used only until "FileNew" replaces that project.
    Bo_ns::IUndoManager* undo = ActiveProject()->GetUndoManager();

    Mixplan::TListPagesFrm* frame = OpenRow(form, QStringLiteral("QRB Script"));
    ASSERT_NE(frame, nullptr) << "the device's QRB Script row shows the custom functions";
    ASSERT_EQ(frame->PageCount(), 2u);
    Mixplan::TListPagesFrm::TPage& script = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& triggers = frame->Page(1);
    auto* lua = dynamic_cast<Qrbobjedit::TEditControllerScriptLUA*>(script.controller);
    ASSERT_NE(lua, nullptr);
    ASSERT_NE(dynamic_cast<Qrbobjedit::TEditControllerScriptLUATrigger*>(triggers.controller), nullptr);
    auto* editor = frame->findChild<QTextEdit*>(QStringLiteral("RichEdit1"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText().toStdWString(), Text(Lua(), L"Script"));
    QPushButton* save = ButtonOf(script, QStringLiteral("Save"));
    QPushButton* send = ButtonOf(script, QStringLiteral("Send"));
    EXPECT_FALSE(Enabled(save)) << "nothing to save yet";
    // The script as it was before the first edit; the first Ctrl+Z has to bring back exactly this
    // text.
    const std::wstring saved = Text(Lua(), L"Script");

    // Typed and saved: one step, the project modified.
    editor->setFocus();
    // With everything selected, the first key typed replaces the old text, so the result does not
    // depend on what the sample script held.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("function greet(id, param) end"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("trigger={{id=0, func=greet, comment=\"Greeting\"}}"));
    QrbTest::Pump();
    const std::wstring typed = editor->toPlainText().toStdWString();
    // toPlainText gives a paragraph break as one "\n", so the Return key shows up as a single
    // character between the two lines. Checking the typed text here keeps a typing problem apart
    // from a saving problem.
    ASSERT_EQ(typed, L"function greet(id, param) end\ntrigger={{id=0, func=greet, comment=\"Greeting\"}}");
    // Steps are compared by pointer. If the last step is A before the save and B after it, one
    // Ctrl+Z must lead back to A; a save that made two steps would leave the first of them as the
    // last one, and the later comparison would fail.
    Bo_ns::IUndoStep* beforeSave = undo->GetLastStep();
    Click(save);
    EXPECT_EQ(Text(Lua(), L"Script"), typed);
    EXPECT_EQ(Text(Lua(), L"ScriptTmp"), L"");
    EXPECT_NE(undo->GetLastStep(), beforeSave);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    QrbTest::Pump();
    // The trigger rows come from the script's own table: one entry in the typed text gives one
    // row, and column 1 shows the entry's comment.
    ASSERT_EQ(triggers.tree->model()->rowCount(), 1);
    EXPECT_EQ(triggers.tree->model()->data(triggers.tree->model()->index(0, 1)).toString(), QStringLiteral("Greeting"));
    SaveGrabOf(form, "mixplan-lua-script-saved");

    // Ctrl+Z takes the save back.
    triggers.tree->setFocus();
    QTest::keyClick(triggers.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(Text(Lua(), L"Script"), saved);
    EXPECT_EQ(undo->GetLastStep(), beforeSave) << "one step";

    // Typed again and saved; a cancelled device dialog sends nothing; sent to the device.
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("function greet(id, param) end"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("trigger={{id=0, func=greet, comment=\"Greeting\"}}"));
    QrbTest::Pump();
    Click(save);
    // The same keys were pressed as before, so the first typed text serves as the expected value
    // again, here and for the file on the device.
    ASSERT_EQ(Text(Lua(), L"Script"), typed);
    ASSERT_EQ(triggers.tree->model()->rowCount(), 1);
    ASSERT_TRUE(Enabled(send));
    AnswerConnectionDialog(true);
    Click(send);
    // The count is still 0 after the cancelled dialog, so the exact 1 expected further down
    // belongs to the second click alone.
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 0);
    AnswerConnectionDialog(false);
    Click(send);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(simulator->DeviceFile(0, Qrbobjedit::kScriptLUADeviceFile, bytes));
    // Compared byte for byte in code page 1252, so an added terminator, a changed line break or
    // another encoding would fail.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Platform::ToCp1252(typed));
    EXPECT_EQ(simulator.Calls(L"OpenConnection"), 1);
    EXPECT_GE(simulator.Calls(L"CloseConnection"), 1);
    EXPECT_TRUE(boxes.codes.empty());

    // The editor emptied: nothing to send; Save empties the script in one step, Ctrl+Z brings
    // the text back into the editor. The main window is active again after the device dialog.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    editor->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QrbTest::Pump();
    ASSERT_TRUE(editor->toPlainText().isEmpty());
    EXPECT_FALSE(Enabled(send));
    ASSERT_TRUE(Enabled(save));
    Bo_ns::IUndoStep* beforeEmpty = undo->GetLastStep();
    Click(save);
    QrbTest::Pump();
    EXPECT_EQ(Text(Lua(), L"Script"), L"");
    EXPECT_NE(undo->GetLastStep(), beforeEmpty);
    EXPECT_TRUE(editor->toPlainText().isEmpty());
    // The editor and the saved script are both empty now, so there is no difference left to save.
    EXPECT_FALSE(Enabled(save));
    triggers.tree->setFocus();
    QTest::keyClick(triggers.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(Text(Lua(), L"Script"), typed);
    EXPECT_EQ(undo->GetLastStep(), beforeEmpty) << "one step";
    EXPECT_EQ(editor->toPlainText().toStdWString(), typed);
    EXPECT_TRUE(Enabled(send));

    // A text typed and left unsaved is kept in "ScriptTmp" when the user goes to another row,
    // and comes back as a modified text that Save takes.
    editor->setFocus();
    // The cursor goes to the end so the line is appended, not typed over the script: the draft is
    // the typed text, a line break and "-- draft". Two hyphens start a Lua comment, so the
    // function and the trigger table keep their meaning.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("-- draft"));
    QrbTest::Pump();
    const std::wstring draft = editor->toPlainText().toStdWString();
    ASSERT_TRUE(Enabled(save));
    ASSERT_NE(OpenRow(form, QStringLiteral("Logic Functions")), nullptr);
    EXPECT_EQ(Text(Lua(), L"ScriptTmp"), draft);
    EXPECT_EQ(Text(Lua(), L"Script"), typed);
    frame = OpenRow(form, QStringLiteral("QRB Script"));
    ASSERT_NE(frame, nullptr);
    // The pointers to the editor, the buttons and the trigger page were taken from the first
    // opening. They may be used further only because the same frame comes back, which the equal
    // controller shows.
    ASSERT_EQ(frame->Page(0).controller, lua) << "the frame is kept";
    EXPECT_EQ(editor->toPlainText().toStdWString(), draft);
    EXPECT_TRUE(lua->IsModified());
    Click(save);
    EXPECT_EQ(Text(Lua(), L"Script"), draft);
    EXPECT_EQ(Text(Lua(), L"ScriptTmp"), L"");

    // A trigger given a logic ID as the logic-source window answers a pick: one step.
    Mpd_ns::IBaseDevice* device = FirstDevice();
    // BeginEdit and EndEdit bracket the insertion so that it becomes a named undo step of its own,
    // apart from the drop tested afterwards.
    undo->BeginEdit();
    auto* function = dynamic_cast<Mpd_ns::TLogicFct*>(device->GetLogic()->GetLogicFcts()->InsertNew(-1));
    undo->EndEdit(L"Add logic function");
    ASSERT_NE(function, nullptr);
    auto* output = dynamic_cast<Mpd_ns::TLogicID*>(function->GetLogicProvider(0, 0)->GetFirstLogicID());
    ASSERT_NE(output, nullptr);
    ClickListRow(triggers, 0);
    // A double click on the logic column asks the logic-source window; its answer is a drop
    // that names the trigger's own ID as the one it was opened for.
    QTreeView* triggerTree = triggers.tree;
    const QRect logicCell = triggerTree->visualRect(triggerTree->model()->index(0, 2));
    QTest::mouseDClick(triggerTree->viewport(), Qt::LeftButton, {}, logicCell.center());
    QrbTest::Pump();
    // The click above selected the trigger, and its "LogicID" object is needed itself: the drop
    // below names it as the object that was hit.
    auto* held = dynamic_cast<Mpd_ns::IMPObject*>(triggers.controller->GetFirstSelected());
    ASSERT_NE(held, nullptr);
    Bo_ns::IQRBClass* destination = held->AsPM()->GetPropertyObject(L"LogicID", false);
    ASSERT_NE(destination, nullptr);
    // Read after the function was added and the double click handled, so a new last step can only
    // come from the drop.
    Bo_ns::IUndoStep* beforeDrop = undo->GetLastStep();
    Qrbobjedit::TQRBEditCtrlDragObject* answer = triggers.controller->CreateActionParams(0, nullptr, false, true);
    ASSERT_NE(answer, nullptr);
    answer->SetParam(L"DropProperty", std::wstring(L"LogicID"));
    // The function's output is the source and the trigger's own ID the target. The target is given
    // by object and property name, while the row index stays -1.
    answer->SrcObjects().Add(Bo_ns::TListObject(static_cast<Bo_ns::IQRBClass*>(output), 0, L""));
    answer->HitObjects().Add(Bo_ns::TListObject(destination, 0, L""));
    answer->TargetIndex = -1;
    answer->DragState = Qrbobjedit::eds_Move;
    // The query comes before the drop because it decides on Accept; only an accepted answer is
    // carried out.
    triggers.controller->QueryDropHandler(answer);
    ASSERT_TRUE(answer->Accept);
    EXPECT_TRUE(triggers.controller->DoDragDrop(answer, -1, -1));
    answer->Reset();
    QrbTest::Pump();
    EXPECT_NE(undo->GetLastStep(), beforeDrop);
    // Kept for the end of the test, where the reopened project must show the same text in this
    // column.
    const QString logicText = triggers.tree->model()->data(triggers.tree->model()->index(0, 2)).toString();
    EXPECT_FALSE(logicText.isEmpty());
    // The script's table now names the ID, and the editor shows it.
    EXPECT_EQ(editor->toPlainText().toStdWString(), Text(Lua(), L"Script"));
    // The typed table held "id=0,". That piece must be gone once the trigger has a real logic ID;
    // on failure the whole script is printed.
    EXPECT_EQ(Text(Lua(), L"Script").find(L"id=0,"), std::wstring::npos) << Platform::ToUtf8(Text(Lua(), L"Script"));
    SaveGrabOf(form, "mixplan-lua-trigger-dropped");

    // The scripts: the main window shows their page for a script; one added, one verified.
    undo->BeginEdit();
    // The insertion, ID, label and text all stand inside one bracket, so together they make one
    // undo step.
    auto* first = dynamic_cast<Mpd_ns::IMPObject*>(Scripts()->InsertNew(-1));
    ASSERT_NE(first, nullptr);
    first->AsBO()->SetID(1, 0);
    first->AsEO()->SetLabel(L"Startup");
    first->AsPM()->SetPropertyText(L"Script", L"$a = 1;");
    undo->EndEdit(L"Add script");
    ASSERT_TRUE(form.ShowFrame(first));
    QrbTest::Pump();
    auto* scriptsFrame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(scriptsFrame, nullptr) << "a script shows the scripts' page";
    Mixplan::TListPagesFrm::TPage& list = scriptsFrame->Page(0);
    ASSERT_NE(dynamic_cast<Qrbobjedit::TEditControllerScript*>(list.controller), nullptr);
    ASSERT_EQ(list.tree->model()->rowCount(), 1);
    Click(ButtonOf(list, QStringLiteral("Add")));
    ASSERT_EQ(Scripts()->Size(), 2u);
    ASSERT_EQ(list.tree->model()->rowCount(), 2);
    // "Verify" works on the selection and the checks below look at the first script, so that row
    // is clicked after "Add" has brought in a second one.
    ClickListRow(list, 0);
    ASSERT_EQ(list.controller->GetSelectedCount(), 1u);
    Bo_ns::IUndoStep* beforeVerify = undo->GetLastStep();
    AnswerConnectionDialog(false);
    Click(ButtonOf(list, QStringLiteral("Verify")));
    EXPECT_EQ(first->AsPM()->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(Text(first, L"Status"), L"OK");
    EXPECT_NE(undo->GetLastStep(), beforeVerify);
    std::vector<std::uint8_t> test;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", test));
    // The device does not get the bare script but the test text built around it, so the expected
    // value comes from the same builder.
    EXPECT_EQ(std::string(test.begin(), test.end()), Qrbobjedit::TEditControllerScript::BuildTestText(L"$a = 1;"));
    EXPECT_TRUE(boxes.codes.empty());
    QrbTest::Pump();
    SaveGrabOf(form, "mixplan-scripts-verified");

    // Saved, reopened, shown again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
    // An empty project in between makes sure that what is checked afterwards was read from the
    // file. Objects taken from the old project are not used from here on.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    // Loading may go on after the action has returned. The loop pumps up to 100 times and stops
    // early once both scripts are there; if they never come, the assertions below report it.
    for (int i = 0; i < 100 && !(Scripts() && Scripts()->Size() == 2); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(Lua(), nullptr);
    EXPECT_EQ(Text(Lua(), L"ScriptTmp"), L"");
    const std::wstring reopened = Text(Lua(), L"Script");
    // Only parts of the text are looked for, because the drop has changed the trigger's ID and the
    // script no longer equals the typed text.
    EXPECT_NE(reopened.find(L"function greet(id, param) end"), std::wstring::npos);
    EXPECT_NE(reopened.find(L"Greeting"), std::wstring::npos);
    ASSERT_EQ(Scripts()->Size(), 2u);
    frame = OpenRow(form, QStringLiteral("QRB Script"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->Page(1).tree->model()->rowCount(), 1);
    // The same logic text as before saving shows that the trigger's link to the logic function
    // came through the file, not just its number of rows.
    EXPECT_EQ(frame->Page(1).tree->model()->data(frame->Page(1).tree->model()->index(0, 2)).toString(), logicText);
    SaveGrabOf(form, "mixplan-lua-script-reopened");
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

}  // namespace scriptpages
