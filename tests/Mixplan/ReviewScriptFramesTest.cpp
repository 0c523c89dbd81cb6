// A script's run on a device against the device-server simulator in the test process: the log
// read back as Windows-1252 text, an answer counted after blocks that waited before the start,
// a late answer inside the default time, the full default wait when none comes, and a 64 KiB
// text. In the running program: a cancelled device choice sends nothing and marks nothing, the
// script text reaches the device as 8-bit text, the show rule follows the selected script, a
// non-script selection leaves the frame alone; the Lua frame's position labels for a backward
// selection and its switch following the script's "Enabled".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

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
#include "support/LogCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestObjects.h"
#include "support/ThreadCpuClock.h"

namespace {

// The scenario text below spells the same identifier as "0x40300001"; the two have to stay equal,
// or the simulator would answer one block while RsfStarts counts another.
constexpr std::uint32_t kRsfStart = 0x40300001u;
// Shared by the scenario's "did", the client's search for the device and the sample project, whose
// first device is asserted to have this ID.
constexpr std::uint32_t kRsfDevice = 64;

// A device whose log is the bytes given; answers the start block (after delay ms) with a block
// of an identifier unrelated to the start, when answer holds.
std::string RsfScenario(bool answer, const std::vector<int>& log, int delay = 0) {
  // The scenario is JSON put together in pieces. An empty log leaves out the "files" entry, and
  // without an answer the "blocks" section is missing, so the start block gets no reply.
  std::string text = R"({"version": "99.0.0.0",
    "devices": [{"pid": "QRB9", "did": )" + std::to_string(kRsfDevice) +
                     R"(, "mac": 11259375, "hardwareName": "CORE-X", "deviceName": "Studio 4",
                 "firmware": "9.2.0.2", "type": 13, "ip": "10.0.0.5")";
  if (!log.empty()) {
    text += R"(, "files": [{"name": "/tmp/function_test.log", "data": [)";
    // The bytes are written as decimal numbers with a comma before all but the first, so {79, 75}
    // becomes "79, 75" and values above 127 need no escaping.
    for (std::size_t i = 0; i < log.size(); ++i) text += (i ? ", " : "") + std::to_string(log[i]);
    text += "]}]";
  }
  // Closes the device and the device list, and so has to follow the optional "files" entry, which
  // belongs to the device. The "blocks" section comes after it because it sits at the top level.
  text += "}]";
  if (answer)
    text += R"(, "blocks": {"answers": [{"id": "0x40300001", "data": [], "reply": [{"id": "0x12345678", "data": [7], "delay": )" +
            std::to_string(delay) + "}]}]}";
  return text + "}";
}

// Finds and opens the scenario's device, so a simulator has to be running before the call. The
// checks are EXPECT because an ASSERT cannot be used in a function that returns a value; after a
// failure the client is still returned, though not connected.
std::unique_ptr<TQRBCommunicationClient> RsfClient() {
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  auto client = std::make_unique<TQRBCommunicationClient>(nullptr, true);
  Qrbcslib_ns::TDeviceAddr address;
  EXPECT_TRUE(client->FindBroadcastDevice(CcTest::kQRB9, kRsfDevice, address));
  EXPECT_TRUE(client->OpenConnection(address));
  client->SetTicksSend(0);
  return client;
}

// Counts the start blocks among all blocks sent so far and checks their content on the way: one
// data byte, which is 0. A start with another payload fails the test even where the count is
// right.
std::size_t RsfStarts(CcTest::InProcessSimulator& simulator) {
  std::size_t count = 0;
  for (const Qrbcslib_ns::QRBCANBlock& block : simulator->SentBlocks())
    if (block.ID == kRsfStart) {
      ++count;
      EXPECT_EQ(block.Len, 1);
      EXPECT_EQ(block.Data[0], 0);
    }
  return count;
}

}  // namespace

// The cases run from a table, each with a simulator and a client of its own, so no block or file
// of one case reaches the next. A run is judged by four things: the return value, the log text,
// the file that arrived on the device and the number of start blocks.
TEST(ReviewScriptDeviceRun, TheLogIsWindows1252TextAndAnAnswerCountsAfterWaitingBlocksOrLateInTime) {
  QrbTest::TFrameworkScope framework;
  QrbTest::MessageBoxRecorder boxes;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  // The text goes out byte for byte, high bytes included.
  const std::string text = std::string("print(\"\x80\xFF\") -- ") + std::string(1, '\x9F');
  // The first three bytes are "OK ". The others lie between 0x80 and 0x9F, where Windows-1252 has
  // printable characters and Latin-1 has control codes: 0x80 is U+20AC, 0x9F is U+0178, 0x85 is
  // U+2026 and 0x99 is U+2122. Reading the log as Latin-1 or UTF-8 would therefore not give the
  // expected text.
  const std::vector<int> log = {79, 75, 32, 0x80, 0x9F, 0x85, 0x99};
  const std::wstring logText = L"OK \u20AC\u0178\u2026\u2122";
  const struct {
    const char* what;
    int delay;
    int staleBlocks;
    std::int32_t timeout;  // 0: the default
  } cases[] = {
      {"answered at once", 0, 0, 500},
      {"two blocks waiting before the start, then the answer", 0, 2, 500},
      {"answered after 1.5 s, inside the default time", 1500, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CcTest::InProcessSimulator simulator(RsfScenario(true, log, c.delay));
    auto client = RsfClient();
    for (int i = 0; i < c.staleBlocks; ++i)
      ASSERT_TRUE(simulator->QueueBlocks({CcTest::SimBlock(0x55550000u + i, {1, 2})}));
    // Lets the queued blocks reach the client before the start block goes out, which is the state
    // this case is about. The cases without such blocks skip the wait.
    if (c.staleBlocks) QrbTest::Pump(80);
    std::wstring result;
    // A timeout of 0 is not passed on but selects the call without that argument, so the
    // function's own default applies. The third case depends on it: its answer comes after 1500
    // ms, later than the 500 ms given to the other two.
    const bool ok = c.timeout ? Mixplan::RunScriptTest(*client, text, result, c.timeout)
                              : Mixplan::RunScriptTest(*client, text, result);
    EXPECT_TRUE(ok);
    EXPECT_EQ(result, logText) << "the log's bytes as Windows-1252";
    std::vector<std::uint8_t> sent;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", sent));
    EXPECT_EQ(std::string(sent.begin(), sent.end()), text);
    EXPECT_EQ(RsfStarts(simulator), 1u);
  }
}

// Two separate scopes, so the first simulator and client are gone before the second pair is made.
TEST(ReviewScriptDeviceRun, WithoutAnAnswerTheDefaultWaitIsFiveSecondsAndA64KiBTextRunsUnderTwo) {
  QrbTest::TFrameworkScope framework;
  QrbTest::MessageBoxRecorder boxes;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  {
    // The log is there and reads "OK", but the start block gets no answer. The result must then be
    // the fixed message and not the log's text.
    CcTest::InProcessSimulator simulator(RsfScenario(false, {79, 75}));
    auto client = RsfClient();
    // Filled beforehand so that the check below shows the failing call writes the result too, and
    // does not just leave it as it was.
    std::wstring result = L"untouched";
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(Mixplan::RunScriptTest(*client, "x = 1", result));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(result, L"Device returned no result");
    // The lower limit leaves 200 ms for the coarseness of the ticks, the upper one room for a slow
    // machine. A wait that ended at once or took twice the default would fail.
    EXPECT_GE(waited, 4800) << "5000 ticks of the client";
    EXPECT_LT(waited, 8000);
  }
  {
    CcTest::InProcessSimulator simulator(RsfScenario(true, {79, 75}));
    auto client = RsfClient();
    std::string text;
    for (int line = 0; text.size() < 64 * 1024; ++line) text += "v" + std::to_string(line) + " = " + std::to_string(line) + "\n";
    // The loop stops at the first length of 65,536 or more, so up to one line too much may be
    // there. The cut makes the size exact, and the size of the file on the device is compared with
    // it below.
    text.resize(64 * 1024);
    std::wstring result;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_TRUE(Mixplan::RunScriptTest(*client, text, result));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_EQ(result, L"OK");
    EXPECT_LT(took, 2000);
    std::vector<std::uint8_t> sent;
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", sent));
    EXPECT_EQ(sent.size(), 64u * 1024u);
  }
}

namespace {

// The project, its device and its scripts are looked up afresh by these helpers at each call,
// because RsfReopen replaces the active project and pointers into the former one must not be used
// afterwards. Without a main form or a project the result is null, which the helpers below pass
// on.
Mpd_ns::IMPProject* RsfProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

Mpd_ns::IBaseDevice* RsfDevice() {
  Mpd_ns::IMPProject* project = RsfProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* RsfScripts() {
  Mpd_ns::IBaseDevice* device = RsfDevice();
  return device ? device->GetLogic()->GetScripts() : nullptr;
}

// The index is compared with the size before the access, so an index past the end gives null, as
// does a missing device.
Mpd_ns::IMPObject* RsfScript(std::size_t index) {
  Bo_ns::IBOBaseVector* scripts = RsfScripts();
  return scripts && index < scripts->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(scripts->GetByIndex(index)) : nullptr;
}

// The Lua script is reached through the concrete logic class, so the device's logic has to be cast
// first. It is a single object, apart from the list that RsfScripts returns.
Mpd_ns::TScriptLUA* RsfLua() {
  Mpd_ns::IBaseDevice* device = RsfDevice();
  auto* logic = device ? dynamic_cast<Mpd_ns::TLogic*>(device->GetLogic()) : nullptr;
  return logic ? dynamic_cast<Mpd_ns::TScriptLUA*>(logic->GetScriptLUA()) : nullptr;
}

// A missing object reads as "(none)", so a comparison can tell it from an object whose text is
// empty.
std::wstring RsfText(Mpd_ns::IMPObject* object, const wchar_t* name) {
  return object ? object->AsPM()->GetPropertyText(name, nullptr, L"") : L"(none)";
}

// Depth first, first exact match. The parent is opened before its rows are counted, and the found
// row ends up under open parents, so it has a rectangle to click. Depth 0 to 5 covers six levels
// below the starting row.
QModelIndex RsfFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 5) {
      const QModelIndex found = RsfFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Returns whatever frame is active after the click, or null when the row was not found. Callers
// cast the result to the type they expect, so a missing row and a wrong frame both end in a null
// that they assert on.
Mixplan::TBaseFrame* RsfOpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RsfFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

void RsfClickRow(QTreeView* tree, int row) {
  ASSERT_NE(tree, nullptr);
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << row;
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Answers the next connection dialog: the first device, or Cancel.
void RsfAnswerDeviceDialog(bool choose) {
  // Has to be called before the click that opens the dialog: the dialog is modal and that click
  // does not return until it is closed, so the answer has to come from a timer running inside the
  // dialog's own event loop. The timer stops and deletes itself on all paths that end the wait.
  auto* timer = new QTimer;
  // The count is kept behind a shared pointer, as the lambda's captured values are constant;
  // through the pointer it can still be raised from one tick to the next.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, choose] {
    auto* dialog = qobject_cast<TQRBConnectionDlgBase*>(QApplication::activeModalWidget());
    if (!dialog) {
      // Ticks come every 10 ms, so after about five seconds without a dialog the test records a
      // failure and the timer ends, instead of answering some later dialog.
      if (++*tries > 500) {
        ADD_FAILURE() << "no connection dialog";
        timer->stop();
        timer->deleteLater();
      }
      return;
    }
    // Stopped before the dialog is answered, since the answer may run events in which a further
    // tick would find the same dialog again.
    timer->stop();
    timer->deleteLater();
    if (!choose) {
      dialog->reject();
      return;
    }
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("DeviceList"));
    // Without a listed device the dialog is rejected, so that its event loop ends and the test
    // goes on to report the failure instead of hanging.
    if (!list || list->topLevelItemCount() == 0) {
      ADD_FAILURE() << "no device listed";
      dialog->reject();
      return;
    }
    list->setCurrentItem(list->topLevelItem(0));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
  });
  timer->start(10);
}

void RsfReopen(Mixplan::TMPMainForm& form, QrbTest::ScriptedDialogs& dialogs, const std::wstring& file,
               std::size_t scripts) {
  // The file name is queued before the action is triggered, because the scripted dialog needs it
  // as soon as the action asks for a file. The same holds for the opening further down.
  dialogs.names.push_back(file);
  form.Action("FileSaveAs")->trigger();
  QrbTest::Pump();
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(Platform::ToUtf8(file))));
  // An empty project comes in between, so what the tests read afterwards has been loaded from the
  // file and is not left over in memory.
  form.Action("FileNew")->trigger();
  QrbTest::Pump();
  dialogs.names.push_back(file);
  form.Action("FileOpen")->trigger();
  // Waits until the opened project shows the expected number of scripts. After 100 rounds it goes
  // on without a failure of its own, so callers have to check what they need themselves.
  for (int i = 0; i < 100 && !(RsfScripts() && RsfScripts()->Size() == scripts); ++i) QrbTest::Pump(20);
  form.TreeFrame()->Refresh();
  QrbTest::Pump();
}

bool RsfContains(const std::vector<std::uint8_t>& bytes, const std::string& part) {
  const std::string text(bytes.begin(), bytes.end());
  return text.find(part) != std::string::npos;
}

}  // namespace

// The cancelled choice is tried before the accepted one: the check that no file reached the device
// holds only while nothing has been sent to this simulator, which serves both attempts.
TEST(ReviewScriptDeviceRunProgram, ACancelledChoiceSendsNothingAndTheTextReachesTheDeviceAs8BitText) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  Qrbcslib_ns::TUDPMsgV6::RegisterClass();
  TQRBCommunicationClient::ResetPopupState();
  CcTest::InProcessSimulator simulator(RsfScenario(true, {79, 75, 32, 0x80}));
  const std::wstring file = Platform::FromUtf8(folders.File("review-script-frames.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    // The project's ID and the device's ID match the "pid" and "did" of the scenario, so the
    // simulated device is the counterpart of the one in the project.
    RsfProject()->AsMPO()->AsPM()->SetPropertyText(L"ProjectID", L"QRB9");
    ASSERT_EQ(RsfDevice()->AsMPO()->AsBO()->GetID(), kRsfDevice);
    // The first script's text holds a euro sign (0x80 in Windows-1252) and an omega (none there).
    const wchar_t* labels[] = {L"Euro", L"Earlier"};
    const wchar_t* texts[] = {L"$p = \"\u20AC \u03A9\";", L"$q = 1;"};
    for (int i = 0; i < 2; ++i) {
      auto* script = dynamic_cast<Mpd_ns::IMPObject*>(RsfScripts()->InsertNew(-1));
      ASSERT_NE(script, nullptr);
      script->AsBO()->SetID(static_cast<std::uint32_t>(i + 1), 0);
      script->AsEO()->SetLabel(labels[i]);
      script->AsPM()->SetPropertyText(L"Script", texts[i]);
    }
    RsfReopen(form, dialogs, file, 2);
    ASSERT_EQ(RsfScripts()->Size(), 2u);
    // Only the second script gets a status. This tells the two rows apart when the selection
    // changes, and it shows at the end that verifying the first script leaves the other's status
    // as it was.
    RsfScript(1)->AsPM()->SetPropertyText(L"Status", L"Failed on the bench");
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    auto* frame = dynamic_cast<Mixplan::TScriptFrm*>(RsfOpenRow(form, QStringLiteral("Scripts")));
    ASSERT_NE(frame, nullptr);
    // The caption is the controller's name: it ends with the frame's name.
    const std::wstring caption = frame->GetFrameCaption();
    // "Scripts" has seven characters. The length is tested first because size() - 7 would wrap
    // round for a shorter caption and compare would throw.
    EXPECT_TRUE(caption.size() >= 7 && caption.compare(caption.size() - 7, 7, L"Scripts") == 0) << Platform::ToUtf8(caption);
    auto* list = frame->findChild<QTreeView*>(QStringLiteral("ScriptList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 2);

    // The show rule follows the selected script: its label, its "Status", its text.
    RsfClickRow(list, 1);
    auto* label = frame->findChild<QLineEdit*>(QStringLiteral("ScriptLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Earlier"));
    EXPECT_EQ(frame->InfoLabel()->text(), QStringLiteral("Failed on the bench"));
    EXPECT_EQ(frame->CmdList()->toPlainText(), QStringLiteral("$q = 1;"));
    EXPECT_FALSE(frame->CmdList()->isReadOnly()) << "the memo is writable";
    EXPECT_FALSE(frame->CmdList()->tabChangesFocus()) << "tabs are accepted";
    // Going from the script with a status to the one without shows that the info text is cleared
    // and not kept from the row before. Row 0 then stays selected and is the script verified
    // below.
    RsfClickRow(list, 0);
    EXPECT_EQ(label->text(), QStringLiteral("Euro"));
    EXPECT_EQ(frame->InfoLabel()->text(), QString()) << "no status yet";
    EXPECT_EQ(frame->CmdList()->toPlainText(), QString::fromWCharArray(texts[0]));

    // Selecting an object that is no script leaves the frame's selection alone.
    frame->SelectObject(RsfDevice()->AsMPO()->AsBO());
    QrbTest::Pump();
    EXPECT_EQ(frame->Controller()->GetSelectedCount(), 1u);
    EXPECT_EQ(label->text(), QStringLiteral("Euro"));

    // The device choice cancelled: nothing goes to the device, the script stays unverified.
    auto* verify = frame->findChild<QPushButton*>(QStringLiteral("Button1"));
    ASSERT_NE(verify, nullptr);
    ASSERT_TRUE(verify->isEnabled());
    boxes.Clear();
    RsfAnswerDeviceDialog(false);
    QTest::mouseClick(verify, Qt::LeftButton);
    QrbTest::Pump(100);
    std::vector<std::uint8_t> sent;
    EXPECT_FALSE(simulator->DeviceFile(0, "/tmp/function_test.inc", sent)) << "no file after a cancelled choice";
    EXPECT_EQ(RsfStarts(simulator), 0u);
    // Compared with "not 1" and not with 0, so any other value of the property also counts as
    // unverified.
    EXPECT_NE(RsfScript(0)->AsPM()->GetPropertyUInt8(L"Tested", true), 1);
    // The message may appear in the frame's info text or in a message box; either one satisfies
    // the check.
    bool told = frame->InfoLabel()->text() == QStringLiteral("Could not connect to device");
    for (const std::wstring& text : boxes.texts) told = told || text.find(L"Could not connect to device") != std::wstring::npos;
    EXPECT_TRUE(told) << "the user learns that no device was connected; info: "
                      << frame->InfoLabel()->text().toStdString() << ", boxes: " << boxes.texts.size();

    // Chosen: the text arrives as 8-bit text (the euro one byte 0x80, the omega "?"), the log
    // shows and the script is verified.
    form.activateWindow();
    QrbTest::Pump();
    // Drops the boxes of the cancelled attempt, so the check at the end that no box appeared
    // covers the successful one alone.
    boxes.Clear();
    RsfAnswerDeviceDialog(true);
    QTest::mouseClick(verify, Qt::LeftButton);
    QrbTest::Pump(100);
    ASSERT_TRUE(simulator->DeviceFile(0, "/tmp/function_test.inc", sent));
    EXPECT_TRUE(RsfContains(sent, "\"\x80 ?\"")) << std::string(sent.begin(), sent.end());
    // These three bytes are the euro sign in UTF-8, so finding them would mean that the text had
    // been sent in the wrong encoding.
    EXPECT_FALSE(RsfContains(sent, "\xE2\x82\xAC")) << "no UTF-8";
    // The simulator's list covers both attempts, so a total of one confirms again that the
    // cancelled choice added none.
    EXPECT_EQ(RsfStarts(simulator), 1u);
    EXPECT_EQ(RsfScript(0)->AsPM()->GetPropertyUInt8(L"Tested", true), 1);
    // The log bytes 79, 75, 32 and 0x80 read as "OK " and the euro sign. The same text is expected
    // in the frame and in the script's "Status".
    EXPECT_EQ(frame->InfoLabel()->text(), QStringLiteral("OK \u20AC"));
    EXPECT_EQ(RsfText(RsfScript(0), L"Status"), L"OK \u20AC");
    EXPECT_EQ(RsfText(RsfScript(1), L"Status"), L"Failed on the bench") << "only the selected script";
    EXPECT_GE(simulator.Calls(L"CloseConnection"), 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-script-frame-euro.png")));
    EXPECT_TRUE(boxes.texts.empty());
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}

TEST(ReviewScriptLuaFrameProgram, ABackwardSelectionReadsFromItsStartAndTheBoxFollowsEnabled) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("review-lua-frame.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    ASSERT_NE(RsfLua(), nullptr);
    // Later checks depend on this text: the two entries of the trigger table are the two rows of
    // the trigger list, and the tab that opens the second line is what the column count is tested
    // on.
    const QString script = QStringLiteral(
        "function start(id, param) end\n\tfunction stop(id, param) end\n"
        "trigger={{id=0, func=start, comment=\"Start\"}, {id=0, func=stop, comment=\"Stop\"}}");
    RsfLua()->AsPM()->SetPropertyText(L"Script", script.toStdWString());
    RsfLua()->AsPM()->SetPropertyBool(L"Enabled", true);
    // The expected count is 0 because the sample has no entries in the script list; the Lua script
    // does not count there.
    RsfReopen(form, dialogs, file, 0);
    form.resize(1280, 820);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    // Outside developer mode the splitter and the editor side are hidden too.
    auto* lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(RsfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->EnableAll()->isChecked()) << "\"Enabled\" is true";
    EXPECT_FALSE(lua->EditorPanel()->isVisible());
    EXPECT_FALSE(lua->ResultLabel()->isVisible());
    // Looks in all splitters for the side that holds the editor. The panel is compared separately,
    // since isAncestorOf is false for a widget and itself.
    for (QSplitter* splitter : lua->findChildren<QSplitter*>())
      for (int i = 0; i < splitter->count(); ++i)
        if (splitter->widget(i)->isAncestorOf(lua->Editor()) || splitter->widget(i) == lua->EditorPanel()) {
          EXPECT_FALSE(splitter->widget(i)->isVisible());
        }

    // "Enabled" switched off elsewhere and undone: the box follows both times.
    lua->Controller()->SetScriptEnabled(false);
    QrbTest::Pump();
    EXPECT_FALSE(RsfLua()->AsPM()->GetPropertyBool(L"Enabled", true));
    auto* triggers = lua->findChild<QTreeView*>(QStringLiteral("VSTTriggers"));
    ASSERT_NE(triggers, nullptr);
    EXPECT_EQ(triggers->model()->rowCount(), 2);
    // Another row is opened and then this one again, so the box is read from a frame that has been
    // filled anew after the property was changed.
    ASSERT_NE(RsfOpenRow(form, QStringLiteral("Scripts")), nullptr);
    lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(RsfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr);
    EXPECT_FALSE(lua->EnableAll()->isChecked());
    triggers->setFocus();
    QTest::keyClick(triggers, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_TRUE(RsfLua()->AsPM()->GetPropertyBool(L"Enabled", true));
    // The frame is not reopened between the undo and this check, so the box has to follow the undo
    // by itself.
    EXPECT_TRUE(lua->EnableAll()->isChecked());

    // Developer mode: a backward selection reads from its start; the tab counts as one column.
    form.App()->SetQRBMode(1);
    form.ApplyDeveloperMode();
    // Leaves the Lua frame and comes back, so that it is shown anew under the developer mode
    // applied just before.
    ASSERT_NE(RsfOpenRow(form, QStringLiteral("Logic Functions")), nullptr);
    lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(RsfOpenRow(form, QStringLiteral("QRB Script")));
    ASSERT_NE(lua, nullptr);
    EXPECT_TRUE(lua->EditorPanel()->isVisible());
    EXPECT_EQ(lua->Editor()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_FALSE(lua->ResultLabel()->isVisible()) << "no parse error yet";
    QTextEdit* editor = lua->Editor();
    editor->setFocus();
    // The first line has 29 characters, so its line break is at position 29 and the second line
    // starts at 30, on the tab.
    const int secondLine = script.indexOf(QLatin1Char('\n')) + 1;
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(secondLine + 6);  // "\tfunct|ion"
    editor->setTextCursor(cursor);
    QrbTest::Pump();
    // Positions count from zero and the labels from one: the caret at 36 is offset 6 in its line
    // and reads as column 7, byte 37. A tab counted by its displayed width would give a larger
    // column.
    EXPECT_EQ(lua->EditPosLabel()->text(), QStringLiteral("Pos: Line 2 Column 7"));
    EXPECT_EQ(lua->AbsPosLabel()->text(), QStringLiteral("Sel Byte %1 ( + 0)").arg(secondLine + 7));
    // The first call puts anchor and caret at 36, the second moves only the caret to 32. The
    // column follows the caret, 3, while the byte label gives the start of the selection, 33, and
    // its length, 4, which must not turn negative.
    cursor.setPosition(secondLine + 6);
    cursor.setPosition(secondLine + 2, QTextCursor::KeepAnchor);  // caret left of the anchor
    editor->setTextCursor(cursor);
    QrbTest::Pump();
    EXPECT_EQ(lua->EditPosLabel()->text(), QStringLiteral("Pos: Line 2 Column 3"));
    EXPECT_EQ(lua->AbsPosLabel()->text(), QStringLiteral("Sel Byte %1 ( + 4)").arg(secondLine + 3));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-lua-frame-selection.png")));

    // A script of 5,000 lines is shown in the editor in under 200 ms.
    QString longScript;
    // Short lines: the script property keeps at most 32,767 characters.
    for (int line = 0; line < 5000; ++line) longScript += QStringLiteral("a=%1\n").arg(line % 10);
    // 5,000 lines of four characters, line break included, and these ten make 20,010 characters,
    // well within the property's limit.
    longScript += QStringLiteral("trigger={}");
    RsfLua()->AsPM()->SetPropertyText(L"Script", longScript.toStdWString());
    // Timed from the click on the row found before; the best of three, for a loaded machine.
    long long took = 1000000;
    for (int round = 0; round < 3; ++round) {
      // Each round leaves the Lua frame first, so the timed click has to bring it up again.
      // Finding the row and scrolling to it are done before the clock starts.
      ASSERT_NE(RsfOpenRow(form, QStringLiteral("Scripts")), nullptr);
      QTreeView& tree = *form.TreeFrame()->Tree();
      const QModelIndex row = RsfFindRow(tree, tree.model()->index(0, 0), QStringLiteral("QRB Script"));
      ASSERT_TRUE(row.isValid());
      tree.scrollTo(row);
      QrbTest::Pump();
      // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
      const auto begin = QrbTest::ThreadCpuClock::now();
      QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualRect(row).center());
      // The pumping lies within the measured span, so work that the click leaves to later events
      // is counted too.
      QrbTest::Pump();
      took = std::min<long long>(took, QrbTest::CpuMsSince(begin));
    }
    lua = dynamic_cast<Mixplan::TScriptLUAFrm*>(form.GetActiveFrame());
    ASSERT_NE(lua, nullptr);
    // The stored text is measured before the editor's, so a script cut short by the property is
    // told apart from one cut short in the editor.
    EXPECT_EQ(RsfText(RsfLua(), L"Script").size(), static_cast<std::size_t>(longScript.size()));
    EXPECT_EQ(lua->Editor()->toPlainText().size(), longScript.size());
    // 5,000 line breaks separate 5,001 blocks, the last being the trigger line.
    EXPECT_EQ(lua->Editor()->document()->blockCount(), 5001);
    QrbTest::Pump(500);
    EXPECT_EQ(lua->Editor()->document()->blockCount(), 5001) << "after a while";
    EXPECT_LT(took, 200);
    std::printf("5000-line Lua script shown in %lld ms\n", took);
    EXPECT_TRUE(boxes.codes.empty());
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_FALSE(log.Contains(L"NOT found"));
}
