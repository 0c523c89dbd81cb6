// The first job in the running program, through the main window's own menus, buttons and keys:
// every kind of device added from "Add ..." is one undo step named after it that marks the
// project modified, and Exit then asks; an undo after add, duplicate, add takes back the last add
// only; the general and global data, the administration, the talkback system and a device's I/O
// overview read their own names in the tree and above the editor; a removed device names the
// undo step; the standard keys reach their commands and typing in the tree keeps every
// character; the file dialogs start in the project's folder, else the last one used; the window
// and its panes come back as they were left.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/ProgressDialog.h"
#include "Mixplan/ProgressMonTreeFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace MainRoadCase {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

constexpr std::uint32_t kAskModified = 0x60020001;
constexpr std::uint32_t kAskRemove = 0x60020029;

QAction* MainRoadEntry(QMenu* menu, const char* name) {
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

std::string Text(const QString& text) { return text.toStdString(); }

void Save(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

void ShowActive(TMPMainForm& form) {
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QrbTest::Pump();
}

// The names of the project's devices, in the tree's order.
std::vector<std::wstring> DeviceNames(TProjectNavModel& model) {
  std::vector<std::wstring> names;
  for (int i = 0; i < QrbTest::TreeDeviceCount(model); ++i)
    names.push_back(model.ObjectOf(QrbTest::TreeDeviceIndex(model, i))->AsEO()->GetName());
  return names;
}

TEST(MixplanMainRoad, EveryKindOfAddIsOneNamedUndoStepThatMarksTheProjectModified) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ShowActive(form);
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    QAction* undo = form.Action("ActnUndo");
    const struct {
      const char* entry;
      const wchar_t* caption;
      std::int32_t kind;
    } adds[] = {
        {"AddQ7PB", L"Add Q7/PB2", 7},
        {"AddQ7PV", L"Add Q7/PV2", 7},
        {"AddCW2", L"Add CW2 base config", 7},
        {"AddQ7CC", L"Add Q7/CC base config", 7},
        {"AddCA2", L"Add CA2 Wizard Config", 7},
        {"AddThirdParty", L"Add Third Party Device", 6},
    };
    for (const auto& add : adds) {
      SCOPED_TRACE(add.entry);
      // A new project, not modified.
      boxes.Clear();
      form.Action("FileNew")->trigger();
      QrbTest::Pump();
      Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
      ASSERT_FALSE(manager.IsModified());
      ASSERT_EQ(QrbTest::TreeDeviceCount(model), 0);

      QAction* entry = MainRoadEntry(frame->PopupMenuAdd(), add.entry);
      ASSERT_NE(entry, nullptr);
      frame->UpdateActionStates();
      ASSERT_TRUE(entry->isEnabled());
      entry->trigger();
      QrbTest::Pump();
      ASSERT_EQ(QrbTest::TreeDeviceCount(model), 1);
      auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(model.ObjectOf(QrbTest::TreeDeviceIndex(model, 0)));
      ASSERT_NE(device, nullptr);
      EXPECT_EQ(device->GetDeviceKind(), add.kind);
      // One step, named after the add and the new device, and the project is modified.
      EXPECT_TRUE(undo->isEnabled());
      EXPECT_TRUE(undo->text().startsWith(QString::fromStdWString(L"Undo: " + std::wstring(add.caption))))
          << Text(undo->text());
      EXPECT_TRUE(manager.IsModified());
      EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
      Save(form, (std::string("mixplan-mainroad-") + add.entry).c_str());

      // Exit asks; Cancel keeps the program and the device.
      boxes.Clear();
      boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
      form.Action("FileExit")->trigger();
      QrbTest::Pump();
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kAskModified});
      ASSERT_TRUE(form.isVisible());
      EXPECT_EQ(QrbTest::TreeDeviceCount(model), 1);

      // Ctrl+Z takes back the add, and only the add.
      ShowActive(form);
      EXPECT_TRUE(undo->isEnabled());
      EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
      QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
      QrbTest::Pump();
      EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
      EXPECT_EQ(manager.GetActiveProject()->GetAllDevices()->Size(), 0u);
      // New asks too: the project was changed.
      boxes.Clear();
    }
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanMainRoad, AnUndoAfterAddDuplicateAddTakesBackTheLastAddOnly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ShowActive(form);
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    QAction* addPB = MainRoadEntry(frame->PopupMenuAdd(), "AddQ7PB");
    QAction* duplicate = MainRoadEntry(frame->PopupMenuAdd(), "Duplicate");
    ASSERT_TRUE(addPB && duplicate);
    addPB->trigger();
    QrbTest::Pump();
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    frame->UpdateActionStates();
    ASSERT_TRUE(duplicate->isEnabled());
    duplicate->trigger();
    QrbTest::Pump();
    addPB->trigger();
    QrbTest::Pump();
    const std::vector<std::wstring> three = DeviceNames(model);
    ASSERT_EQ(three.size(), 3u);
    QAction* undo = form.Action("ActnUndo");
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Add Q7/PB2"))) << Text(undo->text());

    // The busy notice of the duplicate was a window of its own: the main window is active again.
    ShowActive(form);
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DeviceNames(model), std::vector<std::wstring>(three.begin(), three.begin() + 2));
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Duplicate Device"))) << Text(undo->text());
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(DeviceNames(model), std::vector<std::wstring>(three.begin(), three.begin() + 1));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_TRUE(DeviceNames(model).empty());
    Save(form, "mixplan-mainroad-undone");
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanMainRoad, TheProjectsOwnNodesReadTheirNamesInTheTreeAndAboveTheEditor) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    frame->Refresh();
    ShowActive(form);
    TProjectNavModel& model = *frame->Model();
    QTreeView* tree = frame->Tree();
    auto* topic = form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"));
    ASSERT_NE(topic, nullptr);
    // Every row below the root, opened, as the tree shows it.
    std::vector<std::pair<QModelIndex, std::wstring>> rows;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
      for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows.emplace_back(index, QrbTest::TreeText(model, index));
        tree->expand(index);
        QrbTest::Pump();
        walk(index);
      }
    };
    tree->expand(model.index(0, 0));
    walk(model.index(0, 0));
    const auto find = [&](const std::wstring& text) {
      for (const auto& [index, shown] : rows)
        if (shown == text) return index;
      return QModelIndex();
    };
    for (const wchar_t* name :
         {L"General", L"Global Control", L"Administration", L"Talkback System", L"I/O Overview"}) {
      SCOPED_TRACE(Platform::ToUtf8(name));
      const QModelIndex index = find(name);
      ASSERT_TRUE(index.isValid());
      tree->setCurrentIndex(index);
      QrbTest::Pump();
      EXPECT_FALSE(topic->text().isEmpty());
      EXPECT_FALSE(topic->text().startsWith(QLatin1Char('('))) << Text(topic->text());
      EXPECT_FALSE(topic->text().trimmed().toInt() > 0) << Text(topic->text());
    }
    // No row reads as a bare number.
    for (const auto& [index, shown] : rows) {
      bool number = false;
      QString::fromStdWString(shown).trimmed().toInt(&number);
      EXPECT_FALSE(number) << Platform::ToUtf8(shown);
      EXPECT_FALSE(shown.empty());
    }
    // The I/O overview opens the I/O configuration frame, whose caption names the device.
    tree->setCurrentIndex(find(L"I/O Overview"));
    QrbTest::Pump();
    EXPECT_TRUE(topic->text().endsWith(QStringLiteral("\", Audio and Logic I/O  Configuration"))) << Text(topic->text());
    Save(form, "mixplan-mainroad-rows");
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanMainRoad, StandardKeysReachTheirCommandsAndTypingKeepsEveryCharacter) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ShowActive(form);
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    // No two entries of the Project menu share a mnemonic.
    std::vector<QChar> mnemonics;
    for (QAction* action : form.findChild<QMenu*>(QStringLiteral("Project1"))->actions()) {
      const QString text = action->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      if (at < 0 || at + 1 >= text.size() || !action->isVisible()) continue;
      const QChar key = text[at + 1].toLower();
      EXPECT_EQ(std::count(mnemonics.begin(), mnemonics.end(), key), 0) << Text(text);
      mnemonics.push_back(key);
    }
    for (const auto& [name, key] : {std::pair{"FileNew", QKeySequence::New},
                                   std::pair{"FileOpen", QKeySequence::Open},
                                   std::pair{"FileSave", QKeySequence::Save}})
      EXPECT_TRUE(form.Action(name)->shortcuts().contains(QKeySequence::keyBindings(key).value(0)))
          << name;
    EXPECT_FALSE(form.Action("FileSaveAs")->shortcuts().isEmpty());
    EXPECT_FALSE(form.Action("FileExit")->shortcuts().isEmpty());

    // Ctrl+O opens the open dialog, Ctrl+S the save dialog of a project without a file.
    ShowActive(form);
    QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(dialogs.opens, 1);
    MainRoadEntry(frame->PopupMenuAdd(), "AddQ7PB")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 1);
    ShowActive(form);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(dialogs.saves, 1);
    // Ctrl+N asks for the modified project first; No gives a new, empty one.
    boxes.Clear();
    ShowActive(form);
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kAskModified});
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);

    // Delete in the tree removes the selected device with the question; the step names it.
    MainRoadEntry(frame->PopupMenuAdd(), "AddQ7PB")->trigger();
    QrbTest::Pump();
    const QModelIndex device = QrbTest::TreeDeviceIndex(model, 0);
    const std::wstring name = model.ObjectOf(device)->AsEO()->GetName();
    frame->Tree()->setCurrentIndex(device);
    ShowActive(form);
    frame->Tree()->setFocus();
    QrbTest::Pump();
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    QTest::keyClick(frame->Tree(), Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kAskRemove});
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
    EXPECT_EQ(form.Action("ActnUndo")->text(), QString::fromStdWString(L"Undo: Delete Device " + name));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 1);

    // Typing in the tree opens its search with every character typed.
    ShowActive(form);
    frame->Tree()->setFocus();
    QrbTest::Pump();
    auto* tree = dynamic_cast<VTControls::TVTFilterableStringTree*>(frame->Tree());
    ASSERT_NE(tree, nullptr);
    QTest::keyClicks(frame->Tree(), QStringLiteral("G"));
    QrbTest::Pump(50);
    // The search edit has the focus now and takes the next keys.
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(tree->InternalSearchEdit()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("lob"));
    QrbTest::Pump();
    EXPECT_EQ(tree->InternalSearchEdit()->text(), QStringLiteral("Glob"));
    Save(form, "mixplan-mainroad-typed");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QrbTest::Pump();

    // Ctrl+Q ends the program, asking for the modified project first.
    boxes.Clear();
    ShowActive(form);
    QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kAskModified});
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_EQ(exitCode, 0);
}

TEST(MixplanMainRoad, FileDialogsStartInTheProjectsFolderElseTheLastOneUsedElseHome) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path projects = folders.File("projects");
  std::filesystem::create_directories(projects);
  const std::wstring file = Platform::FromUtf8((projects / "first.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    // At first, with no file and nothing used yet: the home folder.
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(dialogs.setups.size(), 1u);
    EXPECT_EQ(dialogs.setups.back().initialDir, QDir::homePath().toStdWString());
    // Saved into a folder: the project's folder from then on.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(projects / "first.qp9"));
    EXPECT_EQ(form.App()->GetProjManager()->GetFileName(), file);
    EXPECT_EQ(form.DialogFolder(), Platform::FromUtf8(projects.string()));
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(dialogs.setups.back().initialDir, Platform::FromUtf8(projects.string()));
    // A new project has no file: the last folder used.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(dialogs.setups.back().initialDir, Platform::FromUtf8(projects.string()));
  });
  EXPECT_EQ(exitCode, 0);
  // The last folder is kept across a restart.
  const int again = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(dialogs.setups.back().initialDir, Platform::FromUtf8(projects.string()));
  });
  EXPECT_EQ(again, 0);
}

TEST(MixplanMainRoad, TheWindowAndItsPanesComeBackAfterARestart) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QList<int> left, lower;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ShowActive(form);
    EXPECT_EQ(form.size(), QSize(1100, 750)) << "the default size";
    // Inside the offscreen screen, which the kept place must fit.
    form.setGeometry(30, 20, 700, 500);
    QrbTest::Pump();
    auto* splitter = form.findChild<QSplitter*>(QStringLiteral("MainSplitter"));
    auto* dock = form.findChild<QSplitter*>(QStringLiteral("DockHost"));
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(dock, nullptr);
    QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The tree's pane wider and the tool dock under the editor lower by a little, as a user
    // drags them.
    const int first = sizes[0] + 40;
    splitter->setSizes({first, sizes[0] + sizes[1] - first});
    QList<int> heights = dock->sizes();
    ASSERT_EQ(heights.size(), 2);
    const int last = heights[1] - 30;
    dock->setSizes({heights[0] + heights[1] - last, last});
    QrbTest::Pump();
    left = splitter->sizes();
    lower = dock->sizes();
    EXPECT_EQ(left[0], first);
    EXPECT_EQ(lower[1], last);
  });
  EXPECT_EQ(exitCode, 0);
  const int again = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ShowActive(form);
    EXPECT_EQ(form.geometry(), QRect(30, 20, 700, 500));
    auto* splitter = form.findChild<QSplitter*>(QStringLiteral("MainSplitter"));
    auto* dock = form.findChild<QSplitter*>(QStringLiteral("DockHost"));
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(splitter->sizes(), left);
    EXPECT_EQ(dock->sizes(), lower);
    Save(form, "mixplan-mainroad-restored");
  });
  EXPECT_EQ(again, 0);
}

TEST(MixplanMainRoad, AFailedLoadToDeviceNamesWhatIsMissingAlsoAfterAnOpen) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("unpowered.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 0));
    // A power supply that is not connected to the core: the core has no 48 V.
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(manager.GetActiveProject()->GetAllDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->InsertIOUnit(1501, 30, 0, 0xFFFFFFFF), nullptr);
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(manager.GetFileName(), file);
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    ShowActive(form);
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(*frame->Model(), 0));
    // The transfer entries follow the selection at the window's next update.
    QrbTest::Pump(300);
    ASSERT_TRUE(form.Action("TransferLoadToDevice")->isEnabled());
    std::vector<std::wstring> shown;
    form.ProgressDlg()->ExecModal = [&](Mixplan::TProgressFrm& dialog) {
      shown.push_back(dialog.MonBar()->BuildReport(false));
      dialog.show();
      Save(dialog, "mixplan-mainroad-transfer-after-open");
      dialog.hide();
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      QrbTest::Pump(300);
      form.Action("TransferLoadToDevice")->trigger();
      QrbTest::Pump();
      ASSERT_EQ(shown.size(), static_cast<std::size_t>(attempt + 1));
      EXPECT_NE(shown.back().find(L"shortage in 48 V power"), std::wstring::npos)
          << Platform::ToUtf8(shown.back());
      EXPECT_NE(shown.back().find(L"DSP Fitting failed"), std::wstring::npos);
    }
    form.ProgressDlg()->ExecModal = nullptr;
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace MainRoadCase
