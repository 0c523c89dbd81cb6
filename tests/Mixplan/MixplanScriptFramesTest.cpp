// The scripts frame and the Lua custom functions frame. A script's verification against the
// device-server simulator in the test process: the test text as a file, the start block, one
// answer block and the log read back; each way it fails. In the running program, on a saved and
// reopened project: a script selected in the tree shows "Scripts", its text typed and the memo
// left is one step that Ctrl+Z takes back, "Verify" shows the device's log and the verified
// mark; the Lua frame shows only its triggers and the switch outside developer mode, in
// developer mode saves and parses a new trigger and shows a parse error; all kept over a save
// and reopen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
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

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBLogicFrame/LogicLink.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ScriptFrame.h"
#include "Mixplan/ScriptVerification.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBCSLib/UDPMsgV6.h"
#include "QRBClientComponent/ClientTestSupport.h"
#include "QRBClientComponent/InProcessSimulator.h"
#include "QRBClientComponent/QRBCommunicationClient.h"
#include "QRBClientComponentGui/QRBConnectionDlgBase.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/Logic.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/ScriptLUA.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlscript.h"
#include "QRBMPLogic/Ctrlscriptlua.h"
#include "QRBMPLogic/Ctrlscriptluatrigger.h"
#include "support/LogCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"

namespace {

// Two tests share the helpers here. The first calls RunScriptTest directly with a client connected
// to a simulator, once for each prepared reply. The second runs the whole program and works its
// main window with clicks, keys and focus changes, then reads the results back from the project's
// objects, the frames and the simulator. Both take their simulated device from SfScenario, and the
// simulator has to exist before a client looks for it. The lookup helpers start from the active
// project at each call, so they stay usable after SfReopen has loaded the file again.
constexpr std::uint32_t kSfStart = 0x40300001u;
// The simulator announces its device under this ID and the client searches for the same one. The
// sample project's first device must carry it too, which the second test asserts.
constexpr std::uint32_t kSfDevice = 64;

// Builds the simulator's JSON from pieces. The device object stays open at first so that the log
// file can be added inside it. With log set, the device holds the bytes 79, 75, 32, 233, which the
// tests expect back as "OK é". Without answer, a start block gets no reply; with refuseFiles, a
// transfer ends with start status 5.
std::string SfScenario(bool answer, bool log, bool refuseFiles = false) {
  std::string text = R"({"version": "99.0.0.0",
    "devices": [{"pid": "QRB9", "did": )" + std::to_string(kSfDevice) +
                     R"(, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
                 "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.5")";
  // The log's last byte is an 8-bit e acute.
  if (log) text += R"(, "files": [{"name": "/tmp/function_test.log", "data": [79, 75, 32, 233]}])";
  // Closes the device and the device list. The answers and faults that may follow stand beside
  // "devices" at the top level, so they can only be added after this.
  text += "}]";
  // The first ID is kSfStart written out as text, so the two have to change together. The reply
  // comes under the next ID with a single zero byte.
  if (answer) text += R"(, "blocks": {"answers": [{"id": "0x40300001", "data": [], "reply": [{"id": "0x40300002", "data": [0]}]}]})";
  if (refuseFiles) text += R"(, "faults": {"transfer": {"startStatus": 5}})";
  return text + "}";
}

// Needs a living simulator whose scenario holds the device. The checks are EXPECT and not ASSERT
// because a function that returns a value cannot use ASSERT; after a failure the client is still
// returned, and the caller's own checks fail in turn.
std::unique_ptr<TQRBCommunicationClient> SfConnectedClient() {
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  auto client = std::make_unique<TQRBCommunicationClient>(nullptr, true);
  Qrbcslib_ns::TDeviceAddr address;
  EXPECT_TRUE(client->FindBroadcastDevice(CcTest::kQRB9, kSfDevice, address));
  EXPECT_TRUE(client->OpenConnection(address));
  client->SetTicksSend(0);
  return client;
}

// Copies the blocks with this ID in the order they were sent. An empty result means none was sent,
// and the size lets a caller check for exactly one.
std::vector<Qrbcslib_ns::QRBCANBlock> SfSent(CcTest::InProcessSimulator& simulator, std::uint32_t id) {
  std::vector<Qrbcslib_ns::QRBCANBlock> found;
  for (const Qrbcslib_ns::QRBCANBlock& block : simulator->SentBlocks())
    if (block.ID == id) found.push_back(block);
  return found;
}

}  // namespace

TEST(ScriptVerification, TheTestRunsAsFileStartBlockAnswerAndLogAndFailsWithTheTextOfItsStep) {
  QrbTest::TFrameworkScope framework;
  QrbTest::MessageBoxRecorder boxes;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  // E9 alone is an 8-bit character and not valid UTF-8. If the text were converted on its way to
  // the device, the byte would become C3 A9 and the comparison with the stored file would fail.
  const std::string text = "<?php echo \"caf\xE9\"; ?>";
  // The first three flags shape the scenario, staleBlock queues a block before the start, and the
  // last two columns are the expected return value and text. A missing answer and a missing log
  // give the same text; only a refused file has its own.
  const struct {
    const char* what;
    bool answer;
    bool log;
    bool refuseFiles;
    bool staleBlock;
    bool ok;
    const wchar_t* result;
  } cases[] = {
      {"answered, with a log", true, true, false, false, true, L"OK \u00e9"},
      {"no answer in time", false, true, false, false, false, L"Device returned no result"},
      {"answered, no log", true, false, false, false, false, L"Device returned no result"},
      {"the file refused", true, true, true, false, false, L"Could not send script to device"},
      {"a block waiting before the start is no answer", false, true, false, true, false, L"Device returned no result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new simulator for each case keeps the files and sent blocks of one case out of the next
    // one's counts. It is declared before the client, so the client is destroyed first.
    CcTest::InProcessSimulator simulator(SfScenario(c.answer, c.log, c.refuseFiles));
    auto client = SfConnectedClient();
    if (c.staleBlock) {
      // This block has neither the start's ID nor the answer's. Pumping lets it arrive before the
      // test starts, so a run that took any waiting block as its answer would not report the
      // missing result.
      ASSERT_TRUE(simulator->QueueBlocks({CcTest::SimBlock(0x55550000u, {1, 2})}));
      QrbTest::Pump(50);
    }
    std::wstring result;
    EXPECT_EQ(Mixplan::RunScriptTest(*client, text, result, 300), c.ok);
    EXPECT_EQ(result, c.result);
    // With the file refused, there is neither a stored file nor a start block to look at, so the
    // checks below are skipped for this case.
    if (c.refuseFiles) {
      EXPECT_TRUE(SfSent(simulator, kSfStart).empty()) << "nothing started after a refused file";
      continue;
    }
    // The remaining four cases, including those that fail, must have stored the test file and sent
    // one start block, since they differ only in what comes after or was waiting before.
    std::vector<std::uint8_t> sent;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", sent));
    EXPECT_EQ(std::string(sent.begin(), sent.end()), text) << "the 8-bit text as it is";
    const auto starts = SfSent(simulator, kSfStart);
    // ASSERT guards the access to the first element below, which would be out of range if no start
    // had been sent.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Len, 1);
    EXPECT_EQ(starts[0].Data[0], 0);
  }
}

namespace {

// Returns null while there is no main form; the helpers below pass that null on instead of using
// it.
Mpd_ns::IMPProject* SfProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// The device under test is the first of the project's net devices. The cast gives null if the
// object there is not a device.
Mpd_ns::IBaseDevice* SfDevice() {
  Mpd_ns::IMPProject* project = SfProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* SfScripts() {
  Mpd_ns::IBaseDevice* device = SfDevice();
  return device ? device->GetLogic()->GetScripts() : nullptr;
}

// The index is checked against the size, so a script that does not exist gives null.
Mpd_ns::IMPObject* SfScript(std::size_t index) {
  Bo_ns::IBOBaseVector* scripts = SfScripts();
  return scripts && index < scripts->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(scripts->GetByIndex(index)) : nullptr;
}

// Goes through the concrete logic class to reach the Lua script. A null device or a failed cast on
// the way ends in null.
Mpd_ns::TScriptLUA* SfLua() {
  Mpd_ns::IBaseDevice* device = SfDevice();
  auto* logic = device ? dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
}

// "(none)" marks a missing object, so that a failed comparison can be told from a property that is
// there but empty.
std::wstring SfText(Mpd_ns::IMPObject* object, const wchar_t* name) {
  return object ? object->AsPM()->GetPropertyText(name, nullptr, L"") : L"(none)";
}

// Searches depth first and returns the first row whose whole caption matches, or an invalid index.
// Starting at depth 0 and descending while depth is below 5, it looks at six levels below the
// given parent. The parents it visits stay expanded.
QModelIndex SfFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanding and pumping come before the rows are counted, so that children which appear only on
  // expansion are found as well.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 5) {
      const QModelIndex found = SfFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens a row as a user does, by a click in the tree. The search starts below the first top-level
// row, whose own caption is not compared. Null means the caption was not found; otherwise the
// result is whatever frame is active after the click, so callers cast it to the type they expect.
Mixplan::TBaseFrame* SfOpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = SfFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The click goes to the row's rectangle in the viewport, so the row has to be scrolled into view
  // before that rectangle is read.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

// Clicks a top-level row without scrolling, so the row must already be in view. A failed ASSERT
// leaves only this helper, and the calling test goes on.
void SfClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// A button that is still disabled gets one longer pump to become enabled. The check before the
// click matters because a disabled button ignores it, and the failure would show up only later as
// a missing effect.
void SfClick(QAbstractButton* button) {
  ASSERT_NE(button, nullptr);
  if (!button->isEnabled()) QrbTest::Pump(300);
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

QStringList SfHeaders(QTreeView* tree) {
  QStringList captions;
  for (int i = 0; i < tree->model()->columnCount(); ++i)
    captions << tree->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
  return captions;
}

// Has to be called before the click that opens the dialog: a modal dialog runs its own event loop,
// and the click does not return until it closes. The timer fires inside that loop, looks every 10
// ms and gives up after more than 500 misses, about five seconds.
void SfAnswerConnectionDialog() {
  auto* timer = new QTimer;
  // The count is shared with the timer's handler, which runs after this function has returned.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (++*tries > 500) {
        ADD_FAILURE() << "no connection dialog";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // Stopped before the dialog is answered, so that no further tick can act on it a second time.
    timer->stop();
    timer->deleteLater();
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "no device listed";
      // Closing the dialog ends its event loop; otherwise the test would hang on it instead of
      // reporting the failure.
      dialog->reject();
      return;
    }
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
  });
  timer->start(10);
}

// Typed line by line, as a user types it.
void SfType(QWidget* editor, const QString& text) {
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    // Return is pressed between lines and not before the first, so "a\nb" is typed as a, Return, b
    // and the editor's text ends up equal to the string.
    if (i > 0) QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, lines[i]);
  }
  QrbTest::Pump();
}

void SfSaveGrab(QWidget& window, const char* name) {
  EXPECT_TRUE(window.grab().toImage().save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

// Saves under the given name, makes a new project and opens the file, so what is checked
// afterwards comes from the file and not from objects still in memory. Each dialog takes its file
// name from the queue, so the name is pushed before the action is triggered. Frames and objects
// fetched earlier have to be fetched again.
void SfReopen(Mixplan::TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file) {
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
  form.Action("FileNew")->trigger();
  QrbTest::Pump();
  dialogs.names.push_back(file);
  form.Action("FileOpen")->trigger();
  // Waits up to 100 times 20 ms, about two seconds, for a project with two scripts. Running out of
  // time is not reported here, so callers check the script count themselves.
  for (int i = 0; i < 100 && !(SfScripts() && SfScripts()->Size() == 2); ++i) QrbTest::Pump(20);
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
}

// Two entries in the trigger table, so two rows in the trigger list. The length of the first line
// also enters the caret position checked later.
constexpr const wchar_t* kSfTwoTriggers =
    L"function start(id, param) end\nfunction stop(id, param) end\n"
    L"trigger={{id=0, func=start, comment=\"Start\"}, {id=0, func=stop, comment=\"Stop\"}}";
// The same script with a third function and a third table entry, so a parse after saving must give
// three rows.
constexpr const wchar_t* kSfThreeTriggers =
    L"function start(id, param) end\nfunction stop(id, param) end\nfunction pause(id, param) end\n"
    L"trigger={{id=0, func=start, comment=\"Start\"}, {id=0, func=stop, comment=\"Stop\"}, "
    L"{id=0, func=pause, comment=\"Pause\"}}";

}  // namespace

// The steps build on each other: the undone edit leaves the first script as it was, the
// verification marks that script, and the last reopening checks both together with the three
// triggers. The simulator stands outside the program run, so it is there when "Verify" looks for
// devices and can still be asked what it received.
TEST(MixplanScriptFrames, AScriptTypedUndoneAndVerifiedAndALuaTriggerSavedAndParsedKeptOverAReopen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(SfScenario(true, true));
  const std::wstring file = Platform::FromUtf8(folders.File("script-frames.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    // A saved project of a network device with two scripts and a Lua script of two triggers.
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    SfProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
    ASSERT_EQ(SfDevice()->AsMPO()->AsBO()->GetID(), kSfDevice);
    const wchar_t* labels[] = {L"Startup", L"Shutdown"};
    const wchar_t* texts[] = {L"$a = 1;", L"$b = 2;"};
    for (int i = 0; i < 2; ++i) {
      auto* script = dynamic_cast<Mpd_ns::IMPObject*>(SfScripts()->InsertNew(-1));
      ASSERT_NE(script, nullptr);
      script->AsBO()->SetID(static_cast<std::uint32_t>(i + 1), 0);
      script->AsEO()->SetLabel(labels[i]);
      script->AsPM()->SetPropertyText(L"Script", texts[i]);
    }
    ASSERT_NE(SfLua(), nullptr);
    SfLua()->AsPM()->SetPropertyText(L"Script", kSfTwoTriggers);
    // Reopening before the window is shown means the frames below display scripts read from the
    // file.
    SfReopen(form, dialogs, file);
    ASSERT_EQ(SfScripts()->Size(), 2u);
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    // The typed text is stored when the memo loses the focus, and focus changes take effect only
    // in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::IUndoManager* undo = SfProject()->GetUndoManager();
    // The step count is read through the concrete class, the last step through the interface.
    // Together they show that an edit added one step and not several.
    auto* steps = dynamic_cast<Bo_ns::TUndoManager*>(undo);
    ASSERT_NE(steps, nullptr);

    // Outside developer mode: the frame of a script, without "Verify Override (QRB)".
    auto* frame = dynamic_cast<Mixplan::TScriptFrm*>(SfOpenRow(form, QStringLiteral("Scripts")));
    ASSERT_NE(frame, nullptr) << "the logic's \"Scripts\" row shows the scripts frame";
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("ScriptList"));
    ASSERT_NE(list, nullptr);
    SfClickRow(list, 0);
    EXPECT_EQ(SfHeaders(list), (QStringList{QStringLiteral("#"), QStringLiteral("Label"), QStringLiteral("Verified")}));
    EXPECT_EQ(list->model()->rowCount(), 2);
    auto* verify = frame->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* verifyOverride = frame->findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_NE(verify, nullptr);
    ASSERT_NE(verifyOverride, nullptr);
    EXPECT_EQ(verify->text(), QStringLiteral("Verify"));
    EXPECT_TRUE(verify->isVisible());
    EXPECT_FALSE(verifyOverride->isVisible()) << "developer mode only";
    EXPECT_EQ(frame->ScriptSource()->placeholderText(), QStringLiteral("(not assigned)"));
    auto* select = frame->findChild<QPushButton*>(QStringLiteral("SourceSelect"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->text(), QStringLiteral("Select ..."));
    ASSERT_EQ(frame->Controller()->GetSelectedCount(), 1u);
    EXPECT_EQ(frame->CmdList()->toPlainText(), QStringLiteral("$a = 1;"));

    // Typed and left: one step; Ctrl+Z takes it back, the memo shows the text before.
    Bo_ns::IUndoStep* before = undo->GetLastStep();
    const std::size_t stepsBefore = steps->GetStepCount();
    frame->CmdList()->setFocus();
    frame->CmdList()->moveCursor(QTextCursor::End);
    QTest::keyClick(frame->CmdList(), Qt::Key_Return);
    QTest::keyClicks(frame->CmdList(), QStringLiteral("$c = 3;"));
    EXPECT_EQ(SfText(SfScript(0), L"Script"), L"$a = 1;") << "nothing stored while typing";
    auto* label = frame->findChild<QLineEdit*>(QStringLiteral("ScriptLabel"));
    ASSERT_NE(label, nullptr);
    // Moving the focus to the label field is what stores the memo's text.
    label->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(SfText(SfScript(0), L"Script"), L"$a = 1;\n$c = 3;");
    ASSERT_NE(undo->GetLastStep(), before);
    EXPECT_EQ(steps->GetStepCount(), stepsBefore + 1) << "one step";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // Enters and leaves the memo without typing; the unchanged text must not add a step that the
    // user would have to undo.
    frame->CmdList()->setFocus();
    label->setFocus();
    QrbTest::Pump();
    EXPECT_EQ(steps->GetStepCount(), stepsBefore + 1) << "left again unchanged: no further step";
    // The focus goes to the list first because a text field handles Ctrl+Z itself and would undo
    // its own typing instead of the project's step.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(SfText(SfScript(0), L"Script"), L"$a = 1;");
    EXPECT_EQ(undo->GetLastStep(), before);
    // The frame is fetched again after the undo, and the row is clicked only if the selection was
    // lost, since the memo shows the selected script.
    frame = dynamic_cast<Mixplan::TScriptFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    if (frame->Controller()->GetSelectedCount() == 0) SfClickRow(frame->findChild<QTreeView*>(QStringLiteral("ScriptList")), 0);
    EXPECT_EQ(frame->CmdList()->toPlainText(), QStringLiteral("$a = 1;"));

    // Verified on the device chosen in the connection dialog: the log's text, the mark.
    SfAnswerConnectionDialog();
    SfClick(frame->findChild<QPushButton*>(QStringLiteral("Button1")));
    QrbTest::Pump(100);
    EXPECT_EQ(SfScript(0)->AsPM()->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(frame->InfoLabel()->text(), QStringLiteral("OK \u00e9"));
    list = frame->findChild<QTreeView*>(QStringLiteral("ScriptList"));
    EXPECT_FALSE(list->model()->data(list->model()->index(0, 2), Qt::DecorationRole).isNull()) << "the verified mark";
    std::vector<std::uint8_t> test;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", test));
    // The device receives the script as BuildTestText wraps it, not the bare text from the memo.
    EXPECT_EQ(std::string(test.begin(), test.end()), Qrbobjedit::TEditControllerScript::BuildTestText(L"$a = 1;"));
    EXPECT_EQ(SfSent(simulator, kSfStart).size(), 1u);
    // The verification must also close the connection it opened.
    EXPECT_GE(simulator.Calls(L"CloseConnection"), 1);
    QrbTest::Pump();
    SfSaveGrab(form, "mixplan-script-frame-verified");

    // The main window is active again after the device dialog.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // The Lua frame outside developer mode: the triggers and the switch only.
    auto* lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(SfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr) << "the device's QRB Script row shows the custom functions";
    auto* triggers = lua->findChild<QTreeView*>(QStringLiteral("VSTTriggers"));
    ASSERT_NE(triggers, nullptr);
    EXPECT_TRUE(triggers->isVisible());
    EXPECT_EQ(SfHeaders(triggers), (QStringList{QStringLiteral("#"), QStringLiteral("Function"), QStringLiteral("Trigger Logic")}));
    EXPECT_EQ(triggers->model()->rowCount(), 2);
    EXPECT_TRUE(lua->EnableAll()->isVisible());
    EXPECT_EQ(lua->EnableAll()->text(), QStringLiteral("Enable "));
    EXPECT_FALSE(lua->EditorPanel()->isVisible()) << "the editor in developer mode only";
    // The switch is one step.
    const bool enabled = lua->EnableAll()->isChecked();
    EXPECT_EQ(enabled, lua->Controller()->GetScriptEnabled());
    Bo_ns::IUndoStep* beforeSwitch = undo->GetLastStep();
    // On its box, at the left.
    ASSERT_TRUE(lua->EnableAll()->isEnabled());
    QTest::mouseClick(lua->EnableAll(), Qt::LeftButton, {}, QPoint(8, lua->EnableAll()->height() / 2));
    QrbTest::Pump();
    EXPECT_EQ(lua->Controller()->GetScriptEnabled(), !enabled);
    EXPECT_NE(undo->GetLastStep(), beforeSwitch);
    triggers->setFocus();
    QTest::keyClick(triggers, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(lua->Controller()->GetScriptEnabled(), enabled);
    EXPECT_EQ(lua->EnableAll()->isChecked(), enabled);
    SfSaveGrab(form, "mixplan-lua-frame-user");

    // In developer mode the editor: the caret at the start reads line 1, column 1, byte 1; a
    // third trigger saved and parsed; a parse error shows under the editor, an empty one hides.
    form.App()->SetQRBMode(1);
    form.ApplyDeveloperMode();
    // Another row is opened in between, so that the Lua frame is shown anew under the changed
    // mode.
    ASSERT_NE(SfOpenRow(form, QStringLiteral("Logic Functions")), nullptr);
    lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(SfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->EditorPanel()->isVisible());
    QTextEdit* editor = lua->Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("RichEdit1"));
    EXPECT_EQ(editor->toPlainText().toStdWString(), kSfTwoTriggers);
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    QrbTest::Pump();
    EXPECT_EQ(lua->EditPosLabel()->text(), QStringLiteral("Pos: Line 1 Column 1"));
    EXPECT_EQ(lua->AbsPosLabel()->text(), QStringLiteral("Sel Byte 1 ( + 0)"));
    editor->moveCursor(QTextCursor::Down);
    editor->moveCursor(QTextCursor::Right, QTextCursor::KeepAnchor);
    EXPECT_EQ(lua->EditPosLabel()->text(), QStringLiteral("Pos: Line 2 Column 2"));
    // The expected byte counts from 1 and names the start of the selection. The first line has 29
    // characters, so its line break is at index 29 and the second line starts at index 30, which
    // reads as byte 31, or 29 + 2. The one selected character gives the + 1.
    EXPECT_EQ(lua->AbsPosLabel()->text(),
              QStringLiteral("Sel Byte %1 ( + 1)").arg(QString::fromStdWString(kSfTwoTriggers).indexOf(QLatin1Char('\n')) + 2));
    auto* save = lua->findChild<QPushButton*>(QStringLiteral("btnSave"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->toolTip(), QStringLiteral("Save as LUA script and parse Trigger table"));
    // With everything selected, the first typed character replaces the old script.
    editor->selectAll();
    SfType(editor, QString::fromStdWString(kSfThreeTriggers));
    SfClick(save);
    EXPECT_EQ(SfText(SfLua(), L"Script"), kSfThreeTriggers);
    triggers = lua->findChild<QTreeView*>(QStringLiteral("VSTTriggers"));
    EXPECT_EQ(triggers->model()->rowCount(), 3);
    // isHidden looks at the label's own state, whereas isVisible would also be false if a parent
    // were not shown.
    EXPECT_TRUE(lua->ResultLabel()->isHidden()) << "no parse error";
    editor->setFocus();
    editor->selectAll();
    // The parameter list is never closed, so Lua cannot parse this text.
    QTest::keyClicks(editor, QStringLiteral("function broken("));
    SfClick(save);
    EXPECT_FALSE(SfText(SfLua(), L"ErrorMsg").empty());
    EXPECT_FALSE(lua->ResultLabel()->isHidden()) << "the parse error shows";
    EXPECT_EQ(lua->ResultLabel()->text().toStdWString(), SfText(SfLua(), L"ErrorMsg"));
    SfSaveGrab(form, "mixplan-lua-frame-error");
    triggers->setFocus();
    QTest::keyClick(triggers, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    // The undo brings back the stored script from before the broken one was saved.
    ASSERT_EQ(SfText(SfLua(), L"Script"), kSfThreeTriggers);
    editor->setFocus();
    editor->selectAll();
    // The valid text is typed and saved once more, so that a new parse yields the empty error
    // checked next.
    SfType(editor, QString::fromStdWString(kSfThreeTriggers));
    SfClick(save);
    EXPECT_TRUE(lua->ResultLabel()->isHidden()) << "an empty error hides the label";

    // Saved and reopened: the scripts and the three triggers.
    SfReopen(form, dialogs, file);
    ASSERT_EQ(SfScripts()->Size(), 2u);
    EXPECT_EQ(SfText(SfScript(0), L"Script"), L"$a = 1;");
    // The verified mark is stored with the script, so it must survive the save.
    EXPECT_EQ(SfScript(0)->AsPM()->GetPropertyUInt8(L"Tested", true), 1);
    EXPECT_EQ(SfText(SfLua(), L"Script"), kSfThreeTriggers);
    lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(SfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(lua->findChild<QTreeView*>(QStringLiteral("VSTTriggers"))->model()->rowCount(), 3);
    frame = dynamic_cast<Mixplan::TScriptFrm*>(SfOpenRow(form, QStringLiteral("Scripts")));
    ASSERT_NE(frame, nullptr);
    // The second script was never edited, so its memo must still show the text given at the start.
    SfClickRow(frame->findChild<QTreeView*>(QStringLiteral("ScriptList")), 1);
    EXPECT_EQ(frame->CmdList()->toPlainText(), QStringLiteral("$b = 2;"));
    EXPECT_TRUE(frame->findChild<QPushButton*>(QStringLiteral("Button2"))->isVisible()) << "developer mode";
    // After the binder's idle updates the form's caption stays.
    QrbTest::Pump(600);
    EXPECT_EQ(frame->findChild<QPushButton*>(QStringLiteral("Button2"))->text(), QStringLiteral("Verify Override (QRB)"));
    EXPECT_EQ(frame->findChild<QPushButton*>(QStringLiteral("Button1"))->text(), QStringLiteral("Verify"));
    SfSaveGrab(form, "mixplan-script-frame-reopened");
    // Covers the whole run: none of the saves, reopenings or the verification may have raised a
    // message box.
    EXPECT_TRUE(boxes.codes.empty());
  });
  EXPECT_EQ(exitCode, 0);
  // Checked after the program has ended, so messages from its shut-down count as well.
  EXPECT_FALSE(log.Contains(L"NOT found"));
}
