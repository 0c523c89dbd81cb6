// The application object's command line and project-change nesting, and the main window's
// close query, recovery question and file kinds, on the real classes and the built-in
// hardware database.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <ctime>
#include <fstream>

#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoRoot.h"
#include "HWDB/XMLParser/Store/ServiceHWDB.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Streams.h"
#include "Platform/Text.h"
#include "QRBData/BinStreamHeader.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "services/MessageWindow.h"

namespace {

using Mixplan::TMPMainForm;
using Mpd_ns::TMP5App;
using Mpd_ns::TMPProjectManager;
namespace fs = std::filesystem;
using namespace Qrbinfo_ns;

// The path's narrow form is read as UTF-8, so this suits a platform whose native path bytes are
// UTF-8. Expected file names are built here too, so they compare equal to the names the project
// manager reports.
std::wstring W(const fs::path& path) { return Platform::FromUtf8(path.string()); }

// The application object alone, started as the main window starts it.
class StartedApp {
 public:
  // The command line is set before StartUp, because StartUp is what acts on the parameters: the
  // command line test looks at the project right after construction. StartUp is checked with
  // EXPECT, since a fatal gtest assertion cannot be used in a constructor, so a failed start marks
  // the test as failed but does not stop it.
  explicit StartedApp(std::vector<std::wstring> arguments = {L"mixplan"}) {
    app.SetCommandLine(std::move(arguments));
    // When the service is absent or of another class, the cast gives null and the sources keep
    // their defaults. They are switched on before StartUp, in the order 3, 1, 2.
    if (auto* hwdb = dynamic_cast<Qrbsvc_hwdb::TQRBServiceHWDB*>(
            app.GetService(Mpd_ns::SID_QRBHWDB, false))) {
      for (int source : {3, 1, 2}) hwdb->SetSource(source, true);
    }
    EXPECT_TRUE(app.StartUp());
  }
  // The destructor body runs before the members are destroyed, so Shutdown still works on a
  // complete app. Anything the app calls back into must outlive this object or be detached first.
  ~StartedApp() { app.Shutdown(); }
  TMPProjectManager& Manager() { return *app.GetProjManager(); }
  TMP5App app;
};

// A file that cannot be opened gives an empty vector and no error, so a test that depends on the
// content has to check for emptiness itself, as the recovery test does for its copy.
std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Truncating replaces the whole content, so a shorter array leaves no tail of the old file. The
// stream closes on return, and the next open sees all the bytes.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A sample project file written by the program's own writer, and a file of another kind
// beside it: the hardware database file the build writes.
struct SampleFiles {
  // The application that writes the sample lives just as long as this constructor body. It is shut
  // down before the test starts its own, so the two never run side by side. The 2 is the number of
  // net devices the tests later count in the opened project and in the tree.
  explicit SampleFiles(const QrbTest::ProgramFolders& folders)
      : project(folders.File("sample.qp9")), device(folders.File("HWInfo.qhi")) {
    StartedApp started;
    EXPECT_TRUE(QrbTest::BuildSampleProject(started.Manager(), 2, 3));
    EXPECT_TRUE(started.Manager().SaveProject(W(project), false, false));
    // copy_file without options throws when the target exists, so each sample needs a folder that
    // does not hold this file yet.
    fs::copy_file(QRB_HWDB_FILE, device);
  }
  fs::path project;
  fs::path device;
};

// A unit of a device the project tree shows.
Mpd_ns::IMPObject* Unit(TMPMainForm& form, int device, int unit) {
  // The device is looked up through the tree's model and not through the project, so a result also
  // shows that the tree has followed the last open. The pointer belongs to the current project:
  // fetch it again after another project is opened or started.
  Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
  auto* shown = dynamic_cast<Mpd_ns::IBaseDevice*>(model.ObjectOf(QrbTest::TreeDeviceIndex(model, device)));
  Mpd_ns::TMPObjectVec* units = shown ? shown->GetIOUnits() : nullptr;
  // Both indexes count from 0. The cast to unsigned turns a negative unit into a huge number,
  // which fails the bound like one past the end; these cases and a missing device all give null.
  return units && static_cast<std::uint32_t>(unit) < units->Size()
             ? dynamic_cast<Mpd_ns::IMPObject*>(units->GetByIndex(static_cast<std::uint32_t>(unit)))
             : nullptr;
}

std::wstring UnitLabel(TMPMainForm& form, int device, int unit) {
  Mpd_ns::IMPObject* object = Unit(form, device, unit);
  // An empty string stands for a missing unit, so a test that compares labels first has to make
  // sure its reference label is not empty.
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

}  // namespace

TEST(MixplanCommandLine, TheFirstExistingFileOpensWhenItIsAProjectElseANewProjectStarts) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  SampleFiles files(folders);
  const std::wstring missing = W(folders.File("missing.qp9"));
  // The last field lists the message box codes expected during the start, in order; an empty list
  // means that no box may appear.
  struct Row {
    const char* what;
    std::vector<std::wstring> arguments;
    bool opensSample;
    std::vector<std::uint32_t> boxes;
  };
  // The first file that exists decides, and the ones after it are not tried. In the third row the
  // device file comes first and exists: it is refused with one box, and the valid sample behind it
  // stays closed, so the project has 0 devices and another name.
  const Row rows[] = {
      {"no parameter", {}, false, {}},
      {"an option and a missing file are skipped",
       {L"-console", missing, W(files.project)}, true, {}},
      {"a hardware database file is refused", {W(files.device), W(files.project)}, false, {0xA102000B}},
      {"only missing files", {missing}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Drops what the previous row recorded, so that the codes compared below come from this row's
    // start alone.
    boxes.Clear();
    // The program's name takes the first place, as in argv, and the row's parameters follow it. A
    // row without parameters still passes this one entry.
    std::vector<std::wstring> arguments{L"mixplan"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    StartedApp started(arguments);
    Mpd_ns::IMPProject* project = started.Manager().GetActiveProject();
    // Fatal, because the project is dereferenced below. A refused or missing file must still leave
    // an active project.
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(started.Manager().GetFileName() == W(files.project), row.opensSample);
    EXPECT_EQ(project->GetNetDevices()->Size(), row.opensSample ? 2u : 0u);
    EXPECT_EQ(boxes.codes, row.boxes);
  }
}

TEST(MixplanProjectChange, NestedChangesAreAnnouncedOnceAtTheOutermostBeginAndEnd) {
  QrbTest::ProgramFolders folders;
  StartedApp started;
  std::vector<std::int32_t> callbacks;
  std::vector<Platform::WParam> received;
  // The callback holds references to local lists, which is why it is removed at the end of the
  // test. It runs for two of the five messages, yet all five are answered with 50.
  started.app.OnProjectChangeControl = [&](std::int32_t code) {
    callbacks.push_back(code);
    return Platform::LResult{50};
  };
  // The receiver answers 1, which must not show up in the answers: the sender gets the
  // application's 50, whatever a window that was passed the message returns.
  Qrbapp::MessageWindow receiver(
      [&](std::uint32_t message, Platform::WParam wParam, Platform::LParam) -> Platform::LResult {
        if (message == Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL) received.push_back(wParam);
        return 1;
      });
  ASSERT_TRUE(started.app.SetMessageDispatching(Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL,
                                                receiver.Handle(), true, false));
  std::vector<Platform::LResult> answers;
  // An end without a begin changes nothing: the next change is announced as any other.
  for (Platform::WParam code : {3, 1, 1, 3, 3})
    answers.push_back(Qrbapp::SendWindowMessage(started.app.GetHandle(),
                                                Mpd_ns::QRB_WM_MP5APP_PROJECT_CHANGE_CTRL, code, 0));
  EXPECT_EQ(answers, (std::vector<Platform::LResult>{50, 50, 50, 50, 50}));
  EXPECT_EQ(callbacks, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(received, (std::vector<Platform::WParam>{1, 3}));
  EXPECT_EQ(started.app.GetProjectChangeDepth(), 0);
  started.app.SetMessageDispatching(0, receiver.Handle(), false, false);
  // The lists and the receiver are declared after the application object, so they are destroyed
  // before its destructor calls Shutdown. A callback left in place could then write to a list that
  // is gone.
  started.app.OnProjectChangeControl = nullptr;
}

TEST(MixplanMainWindow, TheCloseQueryAnswersByTheProjectAndTheUsersChoice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const fs::path saved = folders.File("saved.qp9");
  // The lambda runs inside the started program, and the 0 is the program's exit code. A fatal
  // assertion in the lambda leaves just the lambda; the program still has to end, and the lines
  // after this statement still run.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TMPProjectManager& manager = *form.App()->GetProjManager();
              struct Row {
                const char* what;
                bool modified;
                bool hasFolder;
                int answer;
                bool expected;
                bool modifiedAfter;
              };
              // In the last row Yes leads to the save dialog, because the project has no file
              // name. No name is scripted, so the dialog counts as cancelled, CheckModified
              // answers false and the project stays modified.
              const Row rows[] = {
                  {"unmodified: no question", false, false, kAnswerCancel, true, false},
                  {"Cancel keeps the program", true, true, kAnswerCancel, false, true},
                  {"No goes on unsaved", true, true, kAnswerNo, true, true},
                  {"Yes saves under the file's name", true, true, kAnswerYes, true, false},
                  {"Yes on a never saved project asks for a name; cancelled, stays", true,
                   false, kAnswerYes, false, true},
              };
              for (const Row& row : rows) {
                SCOPED_TRACE(row.what);
                // Each row starts from a fresh project, which has no file name and is unmodified.
                // This must come before the name and the modified flag are set, or it would wipe
                // them out.
                manager.NewProject(0);
                boxes.Clear();
                dialogs.saves = 0;
                if (row.hasFolder) manager.SetFileName(W(saved));
                if (row.modified) manager.SetModified();
                boxes.answers = {row.answer};
                EXPECT_EQ(form.CheckModified(), row.expected);
                EXPECT_EQ(manager.IsModified(), row.modifiedAfter);
                // An unmodified project must raise no box at all and a modified one at least one.
                // The check for emptiness below also guards the access to the first code.
                EXPECT_EQ(boxes.codes.empty(), !row.modified);
                if (!boxes.codes.empty()) {
                  EXPECT_EQ(boxes.codes[0], 0x60020001u);
                }
                // The save dialog is expected just for Yes without a file name. The first row has
                // no name either, but its answer is Cancel and nothing is asked, so it expects 0.
                EXPECT_EQ(dialogs.saves, !row.hasFolder && row.answer == kAnswerYes ? 1 : 0);
              }
              // The last row leaves a modified project behind. A fresh one lets the program end
              // without a question, and No would answer one that came anyway.
              manager.NewProject(0);
              boxes.answers = {kAnswerNo};
            }),
            0);
  // Setting the file name writes nothing, and the Cancel and No rows do not save, so the file can
  // only come from the row that answers Yes with a name.
  EXPECT_TRUE(fs::exists(saved));
}

TEST(MixplanMainWindow, ANewerRecoveryFileIsOfferedAndOnlyASuccessfulOpenReplacesTheProject) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  SampleFiles files(folders);
  // Kept to tell later whether the project file was rewritten: equal bytes after the failed
  // recovery, different ones after the successful one.
  const std::vector<std::uint8_t> original = Bytes(files.project);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TMPProjectManager& manager = *form.App()->GetProjManager();
              const fs::path recovery{Platform::ToUtf8(manager.GetRecoveryFileName(W(files.project)))};
              // The recovery file: the sample with one unit renamed, saved a second later.
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.project));
              // The old label marks the project file and the new one the recovery file, so the
              // label shown after an open tells which of the two was read.
              const std::wstring label = UnitLabel(form, 0, 1);
              ASSERT_FALSE(label.empty());
              Unit(form, 0, 1)->AsEO()->SetLabel(L"From Recovery");
              Bo_ns::TBinStreamHeader header;
              {
                // The inner block closes the stream before the test goes on to open the same
                // project file by name again.
                Platform::FileStream stream(files.project, Platform::FileStream::Mode::Read);
                ASSERT_TRUE(header.ReadStreamHeader(&stream, false));
              }
              // The header keeps its write time in whole seconds. With a write time of 1000 the
              // loop runs while the clock shows 1000 or less and ends at 1001, so the copy saved
              // next is strictly newer and not merely equal.
              while (static_cast<std::uint32_t>(std::time(nullptr)) <= header.writeTime)
                QrbTest::Pump(50);
              // Saved as a copy first: a save drops the recovery file of the project it saves.
              const fs::path newer = folders.File("newer.qp9");
              ASSERT_TRUE(manager.SaveProject(W(newer), true, true));
              // The recovery folder need not exist yet, and rename does not create it.
              fs::create_directories(recovery.parent_path());
              fs::rename(newer, recovery);
              const std::vector<std::uint8_t> bytes = Bytes(recovery);
              ASSERT_FALSE(bytes.empty());
              // The project with the renamed unit is still open. Starting a new one makes sure
              // that the labels read below come from the next open, and that no question about
              // unsaved changes mixes with the recovery question.
              manager.NewProject(0);

              // No: the project file opens.
              boxes.Clear();
              boxes.answers = {kAnswerNo};
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.project));
              // Fatal, because the text of the first box is read next. Exactly one box is allowed,
              // and it has to name both files so that the user can tell them apart.
              ASSERT_EQ(boxes.codes, std::vector<std::uint32_t>{0x61020043});
              EXPECT_NE(boxes.texts[0].find(W(files.project)), std::wstring::npos);
              EXPECT_NE(boxes.texts[0].find(W(recovery)), std::wstring::npos);
              EXPECT_EQ(UnitLabel(form, 0, 1), label);
              EXPECT_EQ(dialogs.saves, 0);

              // A recovery file that cannot be read: nothing is written, nothing deleted.
              std::vector<std::uint8_t> broken = bytes;
              // Cutting the file to half its length keeps a valid beginning but loses the rest, so
              // the failure comes from reading the file and not from its absence.
              broken.resize(broken.size() / 2);
              WriteBytes(recovery, broken);
              manager.NewProject(0);
              boxes.Clear();
              boxes.answers = {kAnswerYes};
              // A save name is ready although no save is expected. If the failed open went on to
              // save, it would succeed and overwrite the project, and the byte comparison below
              // would show it.
              dialogs.names = {W(files.project)};
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.project));
              EXPECT_EQ(dialogs.saves, 0);
              EXPECT_EQ(Bytes(files.project), original);
              EXPECT_TRUE(fs::exists(recovery));

              // Yes: the recovery file opens, is saved under the project's name and goes.
              WriteBytes(recovery, bytes);
              manager.NewProject(0);
              boxes.Clear();
              boxes.answers = {kAnswerYes};
              dialogs.names = {W(files.project)};
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.project));
              EXPECT_EQ(UnitLabel(form, 0, 1), L"From Recovery");
              // The recovered project is saved through the save dialog, which takes the scripted
              // name. That is why the count goes to 1 here and stays at 0 in the two cases above.
              EXPECT_EQ(dialogs.saves, 1);
              EXPECT_EQ(manager.GetFileName(), W(files.project));
              EXPECT_FALSE(fs::exists(recovery));
              EXPECT_NE(Bytes(files.project), original);
              // A name left over could answer a save dialog that opens while the program ends.
              dialogs.names.clear();
            }),
            0);
}

TEST(MixplanMainWindow, FilesOfOtherKindsAndMissingRecentFilesLeaveTheProject) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  SampleFiles files(folders);
  ASSERT_EQ(QrbTest::RunProgram({W(files.project).size() ? files.project.string() : ""},
                                [&](TMPMainForm& form) {
                                  TMPProjectManager& manager = *form.App()->GetProjManager();
                                  // The sample comes in by the command line. Two devices in the
                                  // tree are the starting point; without them the later checks
                                  // that nothing changed would mean little.
                                  ASSERT_EQ(QrbTest::TreeDeviceCount(*form.TreeFrame()->Model()), 2);
                                  boxes.Clear();
                                  form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.device));
                                  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA102000B});
                                  EXPECT_EQ(manager.GetFileName(), W(files.project));
                                  EXPECT_EQ(QrbTest::TreeDeviceCount(*form.TreeFrame()->Model()), 2);

                                  // Recent entries count from 1; a tenth is "&10".
                                  auto* settings = form.App()->GetConfig().GetPropertyManager();
                                  // The limit has to be above ten, or the list could be cut before
                                  // the tenth entry that this test needs.
                                  settings->SetPropertyInt32(L"LRUFileCount", 20);
                                  // The counter runs from 9 down to 0 and gives ten different
                                  // names. None of these files is ever created, so whichever of
                                  // them is the tenth entry is missing.
                                  for (int i = 10; i-- > 0;)
                                    form.App()->GetConfig().AddRecentFile(
                                        W(folders.File("gone" + std::to_string(i) + ".qp9")));
                                  // The actions are made from the stored list, so the tenth can be
                                  // found by name only after this call.
                                  form.RebuildRecentFiles();
                                  QAction* tenth = form.findChild<QAction*>("LRUEntry10");
                                  ASSERT_NE(tenth, nullptr);
                                  // In Qt the ampersand marks the character after it as the
                                  // mnemonic, so for "&10" that is the 1. The blank in the
                                  // comparison makes sure that the number ends there.
                                  EXPECT_TRUE(tenth->text().startsWith("&10 "));
                                  EXPECT_EQ(form.findChild<QAction*>("LRUEntry11"), nullptr);
                                  boxes.Clear();
                                  tenth->trigger();
                                  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0xA002000C});
                                  EXPECT_EQ(manager.GetFileName(), W(files.project));
                                  // Choosing a missing file reports it but leaves its entry in the
                                  // list, so the count is still ten.
                                  EXPECT_EQ(form.App()->GetConfig().GetRecentFiles()->Count(), 10);
                                }),
            0);
}

TEST(MixplanMainWindow, SettingsDeveloperModeAndWindowMessagesShapeTheWindow) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              auto* settings = form.App()->GetConfig().GetPropertyManager();
              struct AutoSaveRow {
                std::int32_t minutes, mode, interval;
                bool active;
              };
              // The interval is the minutes times 60000: 5 gives 300000 and 2 gives 120000. Mode 0
              // still sets the interval but keeps the timer stopped, while modes 1 and 2 run it.
              for (const AutoSaveRow& row : {AutoSaveRow{5, 0, 300000, false},
                                             AutoSaveRow{5, 2, 300000, true},
                                             AutoSaveRow{2, 1, 120000, true}}) {
                // Puts both settings into one trace number: 5 minutes in mode 2 reads as 52.
                SCOPED_TRACE(row.minutes * 10 + row.mode);
                settings->SetPropertyInt32(L"AutoSaveInterval", row.minutes);
                settings->SetPropertyInt32(L"AutoSave", row.mode);
                form.OnOptionsChanged(nullptr);
                EXPECT_EQ(form.AutoSaveTimer()->interval(), row.interval);
                EXPECT_EQ(form.AutoSaveTimer()->isActive(), row.active);
              }
              // The last row leaves the timer running; switching it off keeps an automatic save
              // out of the checks that follow.
              settings->SetPropertyInt32(L"AutoSave", 0);
              form.OnOptionsChanged(nullptr);

              struct ModeRow {
                std::uint32_t level;
                bool tools, doubleLogics;
              };
              // Levels add up: 0 shows none of these commands, 1 and 2 show the tools, and 3 shows
              // the double logics export as well.
              for (const ModeRow& row :
                   {ModeRow{0, false, false}, ModeRow{1, true, false}, ModeRow{2, true, false},
                    ModeRow{3, true, true}}) {
                SCOPED_TRACE(row.level);
                form.App()->SetQRBMode(row.level);
                form.ApplyDeveloperMode();
                EXPECT_EQ(form.Action("FileImportMP4")->isVisible(), row.tools);
                // A QMenu counts as visible only while it is popped up, so its entry in the menu
                // bar is checked through the menu's action.
                EXPECT_EQ(form.findChild<QMenu*>("ExpertTools1")->menuAction()->isVisible(),
                          row.tools);
                EXPECT_EQ(form.Action("tbGraphVizAction")->isVisible(), row.tools);
                EXPECT_EQ(form.Action("FileExportDoubleLogics")->isVisible(), row.doubleLogics);
              }
              form.App()->SetQRBMode(0);

              const Qrbapp::WindowHandle window = form.Handle();
              // The window gives answers of its own, 100 or, for code 0, 101, and not the
              // application's 50. Codes 1 and 3 still reach the application's nesting, whose depth
              // goes 0, 1, 0; code 2 leaves it alone.
              EXPECT_EQ(Qrbapp::SendWindowMessage(window, 1135, 0, 0), 101);
              EXPECT_EQ(Qrbapp::SendWindowMessage(window, 1135, 2, 0), 100);
              EXPECT_EQ(form.App()->GetProjectChangeDepth(), 0);
              EXPECT_EQ(Qrbapp::SendWindowMessage(window, 1135, 1, 0), 100);
              EXPECT_EQ(form.App()->GetProjectChangeDepth(), 1);
              EXPECT_EQ(Qrbapp::SendWindowMessage(window, 1135, 3, 0), 100);
              EXPECT_EQ(form.App()->GetProjectChangeDepth(), 0);
              auto* topic = form.findChild<QLabel*>("DeviceTopicLabel");
              topic->setText("kept");
              QWidget other;
              // The message carries the address of a widget that has nothing to do with the
              // window. The marker text must survive, which shows that the message did not rewrite
              // the topic.
              Qrbapp::SendWindowMessage(window, 1143, reinterpret_cast<Platform::WParam>(&other), 0);
              EXPECT_EQ(topic->text(), QStringLiteral("kept"));
              // Undo with nothing to undo: no failure box, the project stays unmodified.
              form.App()->GetProjManager()->NewProject(0);
              boxes.Clear();
              Qrbapp::SendWindowMessage(window, 1132, 0, 0);
              EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{});
              EXPECT_FALSE(form.App()->GetProjManager()->IsModified());
              EXPECT_EQ(form.Action("ActnUndo")->text(), QStringLiteral("Undo: (not available)"));
              boxes.Clear();
              // Both message parameters must appear in the text, 7 as the LinkID and 3 as the
              // Option; different numbers would reveal a swap.
              Qrbapp::SendWindowMessage(window, 1126, 7, 3);
              ASSERT_EQ(boxes.texts.size(), 1u);
              EXPECT_NE(boxes.texts[0].find(L"Unable to process LinkID(7), Option(3)"),
                        std::wstring::npos);
            }),
            0);
}

TEST(MixplanMainWindow, CommandsThatArriveWhileAProjectOpensWaitUntilItHasOpened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  SampleFiles files(folders);
  // These values remain if the timer's function never runs inside the open, and the checks after
  // it would then fail.
  int nesting = -1;
  bool running = false;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TMPProjectManager& manager = *form.App()->GetProjManager();
              // A modified project: a close that ran inside the open would ask about it.
              manager.SetModified();
              boxes.Clear();
              boxes.answers = {kAnswerNo};
              // Reading reports progress at most every 100 ms, process-wide: after the pause
              // its first step reports.
              QrbTest::Pump(150);
              // Runs from the loop that the open pumps, as a click or SIGTERM would.
              QTimer::singleShot(0, &form, [&] {
                nesting = form.ProgressNesting();
                running = form.IsFileCommandRunning();
                form.FileNewExecute(nullptr);
                form.ActnUndoExecute(nullptr);
                form.FileSaveExecute(nullptr);
                form.FileExitExecute(nullptr);
              });
              form.DoFileOpen(Mpd_ns::PFT_PROJECT, W(files.project));
              EXPECT_GT(nesting, 0);
              EXPECT_TRUE(running);
              // The flag must be down again once the open returns, or later file commands would be
              // held back for good.
              EXPECT_FALSE(form.IsFileCommandRunning());
              EXPECT_EQ(manager.GetFileName(), W(files.project));
              EXPECT_EQ(QrbTest::TreeDeviceCount(*form.TreeFrame()->Model()), 2);
              // The one question is the open's own, about the modified project. A second code
              // would mean that New or Exit had run and asked during the open.
              EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{0x60020001});
              EXPECT_EQ(dialogs.saves, 0);
              // The close waited: the window is open and asked nothing yet.
              EXPECT_TRUE(form.isVisible());
            }),
            0);
}

TEST(MixplanMainWindow, TheStatusBarReportsANewerHardwareDataSet) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              auto* db = dynamic_cast<Hwinfo_ns::THWInfoDBImpl*>(form.App()->GetHWInfoDB());
              ASSERT_NE(db, nullptr);
              form.UpdateStatus();
              EXPECT_EQ(form.StatusPanelText(2), QString());
              const std::uint32_t inUse = db->GetActiveDataSetID();
              // With 100 in use, the versions tried are 99 and 101: the older one leaves the panel
              // empty, and the newer one brings the notice.
              for (std::uint32_t version : {inUse - 1, inUse + 1}) {
                SCOPED_TRACE(version);
                auto* root = dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->AddDataSet());
                ASSERT_NE(root, nullptr);
                Hwinfo_ns::THWInfoRootInfo info;
                // The version doubles as the data set's ID: it is compared with the active ID here
                // and passed to DeleteDataSet below.
                info.Version = version;
                info.DataSource = 2;
                info.Comment = L"other";
                root->SetRootInfo(info);
                form.UpdateStatus();
                EXPECT_EQ(form.StatusPanelText(2), version > inUse
                                                       ? QStringLiteral("Updated hardware info available")
                                                       : QString());
                // Removes the set again, so that the next round and the final check start with the
                // set in use as the reference.
                EXPECT_TRUE(db->DeleteDataSet(version));
              }
              form.UpdateStatus();
              EXPECT_EQ(form.StatusPanelText(2), QString());
              // Ends the program through its own exit command, so the exit code 0 covers that way
              // out too.
              form.FileExitExecute(nullptr);
            }),
            0);
}
