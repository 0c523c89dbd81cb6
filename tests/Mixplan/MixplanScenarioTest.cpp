// The whole program in-process under offscreen Qt: a sample project of real devices and units,
// written by the program's own writer, named on the command line; a device renamed through the
// project tree's controller, undone with Ctrl+Z, renamed again, saved and reopened from the
// recent files; the services stopped in reverse order of their start.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/ProtocolLog.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

const std::vector<std::wstring> kServices = {
    L"QRBApp",      L"QRBInstaller", L"QRBMPData",    L"QRBHWDB",       L"QRBMPApp",
    L"QRBSvcParser", L"QRBMPGUIApp", L"QRBSvcOpenGL", L"QRBSvcDialogs", L"QRBSvcWeb"};

// The services in the order the log names them starting or stopping.
std::vector<std::wstring> ServiceOrder(const std::vector<std::wstring>& lines,
                                       const std::wstring& what) {
  std::vector<std::wstring> order;
  for (const std::wstring& line : lines)
    for (const std::wstring& name : kServices)
      if (line.find(what + L" component " + name + L" begin") != std::wstring::npos)
        order.push_back(name);
  return order;
}

// The device's name as the tree shows it: its description before the state suffix.
std::wstring Name(TProjectNavModel& model, int device) {
  Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, device));
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

// Renames the device's row through the tree's controller, as its frame does.
void RenameDevice(TMPMainForm& form, int device, const std::wstring& text) {
  Mixplan::TTreeFrm* frame = form.TreeFrame();
  frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*frame->Model(), device));
  ASSERT_TRUE(frame->Controller()->RenameTo(text, nullptr));
  QrbTest::Pump();
}

}  // namespace

TEST(MixplanScenario, ADeviceRenamedInTheTreeIsUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes;
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path sample = folders.File("two-devices.qp9");
  const std::wstring samplePath = Platform::FromUtf8(sample.string());

  // First run: a new, empty project; the sample is built on it and written by the program.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              TProjectNavModel& model = *form.TreeFrame()->Model();
              // The new project's root with its general and global data.
              ASSERT_EQ(model.rowCount(), 1);
              EXPECT_EQ(model.rowCount(model.index(0, 0)), 2);
              EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
              // The application object finds the started installer as its service.
              EXPECT_NE(form.App()->GetInstaller(), nullptr);
              EXPECT_EQ(form.App()->GetInstaller(), form.App()->GetInstallerService());
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 3));
              EXPECT_TRUE(manager->SaveProject(samplePath, false, false));
              // A later start remembers the last four projects.
              form.App()->GetConfig().GetPropertyManager()->SetPropertyInt32(L"LRUFileCount", 4);
            }),
            0);
  ASSERT_TRUE(std::filesystem::exists(sample));
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{});

  QrbTest::LogCapture log;
  QrbTest::ProtocolMask mask;
  std::wstring renamedBack;
  const int exitCode = QrbTest::RunProgram({sample.string()}, [&](TMPMainForm& form) {
    TProjectNavModel& model = *form.TreeFrame()->Model();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    // Without a communication client every device reads as not connected.
    for (int device = 0; device < 2; ++device) {
      const std::wstring text = QrbTest::TreeText(model, QrbTest::TreeDeviceIndex(model, device));
      EXPECT_TRUE(text.ends_with(L", NO Connection")) << Platform::ToUtf8(text);
    }
    const std::wstring original = Name(model, 1);
    EXPECT_FALSE(original.empty());
    QAction* undo = form.Action("ActnUndo");
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(form.StatusPanelText(1), QString());

    RenameDevice(form, 1, L"Stage Left");
    EXPECT_EQ(Name(model, 1), L"Stage Left");
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Rename "))) << undo->text().toStdString();
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The selected device's frame caption, its type and its description with the name, stands
    // above the editor area, also after the rename.
    const QString topic = form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"))->text();
    EXPECT_TRUE(topic.endsWith(QStringLiteral(" Stage Left\""))) << topic.toStdString();

    form.activateWindow();
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    if (Name(model, 1) != original) undo->trigger();  // no active window
    EXPECT_EQ(Name(model, 1), original);

    RenameDevice(form, 1, L"Stage Right");
    form.FileSaveExecute(nullptr);
    EXPECT_EQ(dialogs.saves, 0);  // the file has its folder: no question
    EXPECT_EQ(form.StatusPanelText(1), QString());
    EXPECT_EQ(form.windowTitle().toStdWString(), L"QRB Mixplan 9 - " + samplePath);
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-main-window.png")));

    form.FileNewExecute(nullptr);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
    QAction* first = form.findChild<QAction*>(QStringLiteral("LRUEntry1"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text().startsWith(QStringLiteral("&1 ")));
    EXPECT_EQ(first->statusTip().toStdWString(), samplePath);
    first->trigger();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    renamedBack = Name(model, 1);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(renamedBack, L"Stage Right");
  // A second start in one process registers the front end's table again over the data side's
  // entries without text; that report is the only box.
  boxes.codes.erase(std::remove(boxes.codes.begin(), boxes.codes.end(), 0xA1000007u),
                    boxes.codes.end());
  EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{});
  const std::vector<std::wstring> lines = log.Texts();
  EXPECT_TRUE(QrbTest::AnyContains(lines, L"APP -> Enter Main Loop ..."));
  // The OpenGL service starts on demand: when the main window first applies the settings, after
  // the start-up of the others, and it stops when the main window gives it back, before the
  // shut-down.
  std::vector<std::wstring> atStartUp = kServices;
  atStartUp.erase(std::find(atStartUp.begin(), atStartUp.end(), L"QRBSvcOpenGL"));
  std::vector<std::wstring> started = atStartUp;
  started.push_back(L"QRBSvcOpenGL");
  EXPECT_EQ(ServiceOrder(lines, L"Startup"), started);
  std::vector<std::wstring> reverse(atStartUp.rbegin(), atStartUp.rend());
  EXPECT_EQ(ServiceOrder(lines, L"Shutdown"), reverse);
}
