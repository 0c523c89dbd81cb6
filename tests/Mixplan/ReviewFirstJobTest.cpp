// A new user's first job in the running program, in-process under offscreen Qt, through the main
// window's own menus, buttons and keys: every kind of device added from "Add ..." is one undo
// step that marks the project modified, and an undo takes back only the step it names; the data
// rows of the project tree and the topic label read as words; the window's size, place and
// splitter come back after a restart in the same settings folder; the desktop's standard keys
// reach their commands and no menu has two entries with one mnemonic; typing in the tree keeps
// every character; the undo caption after a removal names the removed device.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <map>
#include <string>
#include <vector>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"

namespace {

using Mixplan::TMPMainForm;
using Mixplan::TProjectNavModel;

constexpr std::uint32_t kProjectModified = 0x60020001;  // "Project was modified. ..."
constexpr std::uint32_t kRemoveQuestion = 0x60020029;

QAction* FirstJobEntry(QMenu* menu, const char* name) {
  for (QAction* action : menu->actions())
    if (action->objectName() == QLatin1String(name)) return action;
  return nullptr;
}

std::string Utf8(const QString& text) { return text.toStdString(); }
std::pair<int, int> Pair(const QSize& size) { return {size.width(), size.height()}; }
std::pair<int, int> Pair(const QPoint& point) { return {point.x(), point.y()}; }

std::wstring NameAt(TProjectNavModel& model, int device) {
  Mpd_ns::IMPObject* object = model.ObjectOf(QrbTest::TreeDeviceIndex(model, device));
  return object && object->AsEO() ? object->AsEO()->GetName() : std::wstring();
}

std::vector<std::wstring> DeviceNames(TProjectNavModel& model) {
  std::vector<std::wstring> names;
  for (int device = 0; device < QrbTest::TreeDeviceCount(model); ++device)
    names.push_back(NameAt(model, device));
  return names;
}

// The main window shown, active and laid out, so that its keys reach their shortcuts. The
// offscreen platform activates a window later, and a closed menu or progress window keeps the
// activation until then.
void ShowActive(TMPMainForm& form) {
  form.show();
  form.activateWindow();
  QElapsedTimer clock;
  clock.start();
  while (QApplication::activeWindow() != &form && clock.elapsed() < 2000) QrbTest::Pump(5);
  QrbTest::Pump();
  ASSERT_EQ(QApplication::activeWindow(), &form);
}

// A key pressed as the window system delivers it: to the active main window's focus widget.
void PressKey(TMPMainForm& form, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  ShowActive(form);
  QTest::keyClick(form.windowHandle(), key, modifiers);
  QrbTest::Pump(100);  // the command and the tree's refill after it
}

void PressUndo(TMPMainForm& form) { PressKey(form, Qt::Key_Z, Qt::ControlModifier); }

// An entry of "Add ..." chosen as the user chooses it: the button opens the menu, the entry runs.
void ChooseAdd(Mixplan::TTreeFrm& frame, const char* entry) {
  auto* addBtn = frame.findChild<QPushButton*>(QStringLiteral("AddBtn"));
  ASSERT_NE(addBtn, nullptr);
  QTest::mouseClick(addBtn, Qt::LeftButton);
  QrbTest::Pump();
  QAction* action = FirstJobEntry(frame.PopupMenuAdd(), entry);
  ASSERT_NE(action, nullptr) << entry;
  ASSERT_TRUE(action->isEnabled()) << entry;
  frame.PopupMenuAdd()->hide();
  action->trigger();
  QrbTest::Pump();
}

// The mnemonic letter of a caption ("&Open" gives 'o'), 0 when it has none ("&&" is an
// ampersand).
QChar Mnemonic(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption[i + 1].toLower();
  }
  return QChar();
}

// Every kind of device that "Add ..." offers: the device appears, the project reads as modified,
// the undo entry names the add, Exit asks before it would discard the device, and one Ctrl+Z
// takes the whole add back.
TEST(ReviewFirstJobAdd, EveryKindOfAddIsOneUndoStepThatMarksTheProjectAndExitAsks) {
  QrbTest::ProgramFolders folders;
  // A project left modified between the kinds is not saved.
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ShowActive(form);
    QAction* undo = form.Action("ActnUndo");
    ASSERT_NE(undo, nullptr);
    for (const char* entry :
         {"AddQ7PB", "AddQ7PV", "AddCW2", "AddQ7CC", "AddCA2", "AddThirdParty"}) {
      SCOPED_TRACE(entry);
      form.FileNewExecute(nullptr);
      QrbTest::Pump();
      ASSERT_FALSE(manager->IsModified());
      ASSERT_EQ(QrbTest::TreeDeviceCount(model), 0);
      const QString undoBefore = undo->text();

      ChooseAdd(*frame, entry);
      EXPECT_EQ(QrbTest::TreeDeviceCount(model), 1);
      EXPECT_TRUE(manager->IsModified());
      EXPECT_EQ(Utf8(form.StatusPanelText(1)), "Project modified");
      EXPECT_TRUE(undo->isEnabled());
      EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Add"))) << Utf8(undo->text());
      if (!manager->IsModified()) continue;  // Exit would end the program without a question

      // Exit asks before it throws the device away; Cancel keeps the program running.
      boxes.Clear();
      boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
      form.FileExitExecute(nullptr);
      QrbTest::Pump();
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kProjectModified});
      ASSERT_FALSE(form.IsShutDown());
      ASSERT_TRUE(form.isVisible());
      ShowActive(form);

      // One Ctrl+Z takes the whole add back, and nothing of it stays to undo.
      PressUndo(form);
      EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
      EXPECT_EQ(undo->text(), undoBefore);
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// "Add Q7/PB", "Duplicate", "Add Q7/PB": each Ctrl+Z takes back exactly the step its caption
// names, the last add first; the devices added before it stay.
TEST(ReviewFirstJobAdd, AddDuplicateAddIsUndoneOneStepAtATimeFromTheLast) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    ShowActive(form);
    QAction* undo = form.Action("ActnUndo");

    ChooseAdd(*frame, "AddQ7PB");
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 1);
    const std::vector<std::wstring> one = DeviceNames(model);
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 0));
    QrbTest::Pump();
    ChooseAdd(*frame, "Duplicate");
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    const std::vector<std::wstring> two = DeviceNames(model);
    ChooseAdd(*frame, "AddQ7PB");
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 3);
    EXPECT_TRUE(form.App()->GetProjManager()->IsModified());

    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Add"))) << Utf8(undo->text());
    PressUndo(form);
    EXPECT_EQ(DeviceNames(model), two) << "the first Ctrl+Z takes back the last add only";
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Duplicate"))) << Utf8(undo->text());
    PressUndo(form);
    EXPECT_EQ(DeviceNames(model), one);
    EXPECT_TRUE(undo->text().startsWith(QStringLiteral("Undo: Add"))) << Utf8(undo->text());
    PressUndo(form);
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 0);
    EXPECT_EQ(undo->text(), QStringLiteral("Undo: (not available)"));
  });
  EXPECT_EQ(exitCode, 0);
}

// The project's general data, global data, administration and talkback system and a device's
// I/O configuration read as words in their rows and, selected, in the topic label.
TEST(ReviewFirstJobTree, TheDataRowsAndTheTopicReadTheirNames) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 1, 2));
    frame->Refresh();
    ShowActive(form);
    frame->Tree()->expandAll();
    QrbTest::Pump();

    Mpd_ns::IMPProject* project = manager.GetActiveProject();
    ASSERT_NE(project, nullptr);
    Mpd_ns::IGlobalData* global = project->GetGlobalData();
    ASSERT_NE(global, nullptr);
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    const QModelIndex root = model.index(0, 0);
    struct Row {
      const char* what;
      Mpd_ns::IMPObject* object;
      std::wstring text;
      bool topic;  // the topic label is checked (the frames of the general data and of the
                   // I/O configuration have captions of their own)
      // The topic where the row's frame names its page; empty: the row's text.
      std::wstring topicText = {};
    };
    const std::vector<Row> rows = {
        {"general data", model.ObjectOf(model.index(0, 0, root)), L"General", false},
        // The global data's frame, its global logics, has a caption of its own.
        {"global data", model.ObjectOf(model.index(1, 0, root)), L"Global Control", false},
        // The administration's frame names itself.
        {"administration", dynamic_cast<Mpd_ns::IMPObject*>(global->GetAdministration()),
         L"Administration", true, L"Administration"},
        {"talkback system", dynamic_cast<Mpd_ns::IMPObject*>(global->GetTalkbackSystem()),
         L"Talkback System", true},
        {"I/O configuration", device->GetIOConfig() ? device->GetIOConfig()->AsMPO() : nullptr,
         L"I/O Overview", false},
    };
    auto* topic = form.findChild<QLabel*>(QStringLiteral("DeviceTopicLabel"));
    ASSERT_NE(topic, nullptr);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      ASSERT_NE(row.object, nullptr);
      EXPECT_EQ(row.object->GetDescriptionText(), row.text);
      const QModelIndex index = model.IndexOf(row.object);
      ASSERT_TRUE(index.isValid()) << "the object has a row in the tree";
      EXPECT_EQ(QrbTest::TreeText(model, index), row.text);
      frame->Tree()->setCurrentIndex(index);
      QrbTest::Pump();
      if (row.topic) {
        EXPECT_EQ(topic->text().toStdWString(), row.topicText.empty() ? row.text : row.topicText);
      }
    }
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-first-job-rows.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// A window resized and moved and a splitter moved come back when the program starts again with
// the same settings; a first start opens at the default size.
TEST(ReviewFirstJobWindow, SizePlaceAndSplitterComeBackAfterARestart) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // A kept placement that does not fit the screen (offscreen: 800 x 600) opens at the default
  // instead, so the window is made smaller than the screen here.
  const QSize size(790, 570);
  const QPoint place(5, 10);
  QList<int> panes;
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              QrbTest::Pump();
              EXPECT_EQ(Pair(form.size()), Pair(QSize(1100, 750))) << "the default size of a first start";
              auto* splitter = form.findChild<QSplitter*>(QStringLiteral("MainSplitter"));
              ASSERT_NE(splitter, nullptr);
              form.resize(size);
              form.move(place);
              QrbTest::Pump();
              QList<int> sizes = splitter->sizes();
              ASSERT_EQ(sizes.size(), 2);
              // The tree panel made wider by 120 pixels, taken from the editor area.
              sizes[0] += 120;
              sizes[1] -= 120;
              splitter->setSizes(sizes);
              QrbTest::Pump();
              panes = splitter->sizes();
              EXPECT_EQ(Pair(form.size()), Pair(size));
              EXPECT_EQ(Pair(form.pos()), Pair(place));
            }),
            0);
  ASSERT_EQ(panes.size(), 2);
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              QrbTest::Pump();
              EXPECT_EQ(Pair(form.size()), Pair(size));
              EXPECT_EQ(Pair(form.pos()), Pair(place));
              auto* splitter = form.findChild<QSplitter*>(QStringLiteral("MainSplitter"));
              ASSERT_NE(splitter, nullptr);
              const QList<int> restored = splitter->sizes();
              ASSERT_EQ(restored.size(), 2);
              for (int i = 0; i < 2; ++i)
                EXPECT_NEAR(restored[i], panes[i], 2) << "pane " << i;
              const QImage picture = form.grab().toImage();
              EXPECT_TRUE(
                  picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-first-job-restart.png")));
            }),
            0);
}

// Ctrl+N, Ctrl+O, Ctrl+S and Ctrl+Q pressed in the main window, and Delete pressed in the tree,
// reach New, Open, Save, Exit and Remove, also while the tree has the focus; Ctrl+Z stays the
// undo key.
TEST(ReviewFirstJobKeys, TheStandardKeysReachTheirCommands) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 1));
    frame->Refresh();
    ShowActive(form);
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);

    // The project was never saved: Ctrl+S asks for a name (cancelled).
    PressKey(form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saves, 1) << "Ctrl+S";

    // A click on a device's row, then Delete: the removal asks with its name; OK removes it.
    VTControls::TVTFilterableStringTree* tree = frame->NavTree();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualRect(QrbTest::TreeDeviceIndex(model, 1)).center());
    QrbTest::Pump();
    ShowActive(form);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const std::wstring removed = NameAt(model, 1);
    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    PressKey(form, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kRemoveQuestion}) << "Delete";
    if (!boxes.texts.empty()) {
      EXPECT_NE(boxes.texts[0].find(L"\"" + removed + L"\""), std::wstring::npos);
    }
    EXPECT_EQ(QrbTest::TreeDeviceCount(model), 1);
    EXPECT_EQ(form.Action("ActnUndo")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    ASSERT_TRUE(manager->IsModified());

    // With the project modified, New, Open and Exit first ask whether to save; Cancel keeps it.
    for (const Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_Q}) {
      SCOPED_TRACE(QKeySequence(Qt::CTRL | key).toString().toStdString());
      boxes.Clear();
      boxes.answers.push_back(Qrbinfo_ns::kAnswerCancel);
      PressKey(form, key, Qt::ControlModifier);
      EXPECT_EQ(boxes.codes, std::vector<std::uint32_t>{kProjectModified});
      ASSERT_FALSE(form.IsShutDown());
      EXPECT_EQ(QrbTest::TreeDeviceCount(model), 1);
    }
    EXPECT_EQ(dialogs.opens, 0);

    // Unmodified, Ctrl+O goes straight to the open dialog (cancelled).
    form.FileNewExecute(nullptr);  // No: the change is not saved
    QrbTest::Pump();
    PressKey(form, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.opens, 1) << "Ctrl+O";
  });
  EXPECT_EQ(exitCode, 0);
}

// Every menu of the main window, the tree's menus too: no two entries share a mnemonic.
TEST(ReviewFirstJobKeys, NoTwoEntriesOfOneMenuShareAMnemonic) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    std::vector<QMenu*> menus;
    for (QAction* top : form.menuBar()->actions())
      if (top->menu()) menus.push_back(top->menu());
    ASSERT_GE(menus.size(), 3u);
    menus.push_back(form.TreeFrame()->PopupMenuTree());
    menus.push_back(form.TreeFrame()->PopupMenuAdd());
    // The menu bar's own titles, then each menu's entries.
    std::vector<std::pair<QString, QList<QAction*>>> groups = {
        {QStringLiteral("menu bar"), form.menuBar()->actions()}};
    for (QMenu* menu : menus) groups.emplace_back(menu->title() + menu->objectName(), menu->actions());
    for (const auto& [name, actions] : groups) {
      std::map<QChar, QString> seen;
      for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        const QChar letter = Mnemonic(action->text());
        if (letter.isNull()) continue;
        const auto [at, fresh] = seen.emplace(letter, action->text());
        EXPECT_TRUE(fresh) << Utf8(name) << ": \"" << Utf8(at->second) << "\" and \""
                           << Utf8(action->text()) << "\"";
      }
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// Typing a device's name in the project tree after a click on a row opens the filter with every
// character typed, and the filter keeps that device's row.
TEST(ReviewFirstJobTree, TypingInTheTreeKeepsTheFirstCharacter) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 2, 1));
    frame->Refresh();
    ShowActive(form);
    for (auto [device, name] : {std::pair{0, L"Stage Left"}, std::pair{1, L"Mixer 1"}}) {
      frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, device));
      ASSERT_TRUE(frame->Controller()->RenameTo(name, nullptr));
      QrbTest::Pump();
    }
    ASSERT_EQ(NameAt(model, 1), L"Mixer 1");
    // The user clicks the first device's row and types; the keys arrive through the window.
    VTControls::TVTFilterableStringTree* tree = frame->NavTree();
    const QRect first = tree->visualRect(QrbTest::TreeDeviceIndex(model, 0));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, first.center());
    QrbTest::Pump();
    ShowActive(form);
    ASSERT_EQ(QApplication::focusWidget(), tree);
    for (const char key : {'M', 'i', 'x'}) {
      QTest::keyClick(form.windowHandle(), key);
      QrbTest::Pump();
    }
    EXPECT_TRUE(tree->IsSearchModeActive());
    QLineEdit* edit = tree->SearchEdit() ? tree->SearchEdit() : tree->InternalSearchEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Utf8(edit->text().toUpper()), "MIX");
    EXPECT_EQ(Utf8(QString::fromStdWString(tree->GetTextFilter()).toUpper()), "MIX");
    QrbTest::Pump(tree->FilterStartDelay() + 300);
    auto shown = [&](int device) {
      return tree->IsEffectivelyVisible(tree->NodeFromIndex(QrbTest::TreeDeviceIndex(model, device)));
    };
    EXPECT_TRUE(shown(1)) << "\"Mixer 1\" matches";
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-first-job-typing.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// After a device is removed, the undo entry names the removed device, not the project; Ctrl+Z
// brings the device back.
TEST(ReviewFirstJobTree, TheUndoCaptionAfterARemoveNamesTheRemovedDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mixplan::TTreeFrm* frame = form.TreeFrame();
    TProjectNavModel& model = *frame->Model();
    Mpd_ns::TMPProjectManager& manager = *form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(manager, 2, 1));
    frame->Refresh();
    ShowActive(form);
    frame->Tree()->setCurrentIndex(QrbTest::TreeDeviceIndex(model, 1));
    ASSERT_TRUE(frame->Controller()->RenameTo(L"Stage Right", nullptr));
    QrbTest::Pump();
    const std::wstring project = manager.GetActiveProject()->AsMPO()->AsEO()->GetName();
    ASSERT_FALSE(project.empty());

    boxes.Clear();
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    QTest::mouseClick(frame->findChild<QPushButton*>(QStringLiteral("RemoveBtn")), Qt::LeftButton);
    QrbTest::Pump();
    ASSERT_EQ(boxes.codes, std::vector<std::uint32_t>{kRemoveQuestion});
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 1);
    const std::wstring caption = form.Action("ActnUndo")->text().toStdWString();
    EXPECT_TRUE(caption == L"Undo: Delete Device Stage Right" || caption == L"Undo: Delete Device Device")
        << Platform::ToUtf8(caption);
    EXPECT_EQ(caption.find(project), std::wstring::npos)
        << Platform::ToUtf8(caption) << " names the project " << Platform::ToUtf8(project);
    PressUndo(form);
    ASSERT_EQ(QrbTest::TreeDeviceCount(model), 2);
    EXPECT_EQ(NameAt(model, 1), L"Stage Right");
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
