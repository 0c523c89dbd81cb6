// The audio system's logic pages, the level detects, the selector logics and the selector source
// lists in the running program, reached through the project tree and the tabs as a user reaches
// them, on a sample network device: the free-entry count against the device's limit, the
// "# Entries" column after each entry edit, an entry handed to the lists frame, the selector
// logic's link fields, the pages of the audio system shown for another object, the level detects
// shown for a detect, and the source lists frame over many entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <chrono>
#include <cwchar>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBSourceFrames/AudioLink.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/LogicListFrames.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SelectorFrames.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/EditObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBUtil/Sanitizers.h"
#include "support/ThreadCpuClock.h"

// The instrumented builds run each step about ten times slower.
#if defined(QRB_ASAN) || defined(QRB_TSAN)
constexpr int kIlSlow = 10;
#else
constexpr int kIlSlow = 1;
#endif

namespace IndependentLogicListsCase {

using Mixplan::TMPMainForm;

Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IBaseDevice*>(Project(form)->GetNetDevices()->GetByIndex(0));
}

Bo_ns::IBOBaseVector* Lists(TMPMainForm& form) { return Device(form)->GetAudio()->GetSelSourceLists(); }

Bo_ns::IBOBaseVector* EntriesOf(TMPMainForm& form, std::uint32_t list) {
  auto* found = dynamic_cast<Mpd_ns::ISelSourceList*>(Lists(form)->GetByIndex(list));
  return found ? found->GetSources() : nullptr;
}

// Two selectors, two level detects, a selector logic and the given number of source lists with
// the given number of entries each, one step.
bool AddObjects(TMPMainForm& form, int lists, int entries) {
  Mpd_ns::IBaseDevice* device = Device(form);
  Bo_ns::IUndoManager* undo = Project(form)->GetUndoManager();
  undo->BeginEdit();
  bool made = true;
  Bo_ns::IBOBaseVector* selectors = device->GetAudio()->GetSelectors();
  undo->SaveObject(selectors->GetBlockObject(), L"Insert", L"", L"");
  for (int i = 0; i < 2; ++i) made = selectors->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* detects = device->GetLogic()->GetLevelDetects();
  undo->SaveObject(detects->GetBlockObject(), L"Insert", L"", L"");
  for (int i = 0; i < 2; ++i) made = detects->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* logics = device->GetLogic()->GetSelectorLogics();
  undo->SaveObject(logics->GetBlockObject(), L"Insert", L"", L"");
  made = logics->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* sourceLists = device->GetAudio()->GetSelSourceLists();
  undo->SaveObject(sourceLists->GetBlockObject(), L"Insert", L"", L"");
  for (int l = 0; l < lists; ++l) {
    auto* list = dynamic_cast<Mpd_ns::ISelSourceList*>(sourceLists->InsertNew(-1));
    made = list != nullptr && made;
    // The entries beyond what the device takes are refused; the callers count what was taken.
    for (int e = 0; list && e < entries; ++e) list->GetSources()->InsertNew(-1);
  }
  undo->EndEdit(L"Insert Logic Objects");
  return made;
}

void Open(TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.resize(1200, 760);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 4) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

QWidget* ClickTreeRow(TMPMainForm& form, const QModelIndex& row) {
  if (!row.isValid()) return nullptr;
  QTreeView& view = *form.TreeFrame()->Tree();
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

QWidget* OpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  return ClickTreeRow(form, FindRow(view, view.model()->index(0, 0), caption));
}

template <class TFrame>
TFrame* ShowTab(QWidget* host, const QString& caption) {
  if (!host) return nullptr;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab)
      if (bar->tabText(tab) == caption) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QrbTest::Pump();
        return host->findChild<TFrame*>();
      }
  return nullptr;
}

void ClickListRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid()) << "row " << row;
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

bool Click(QWidget* frame, const char* name) {
  auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button || !button->isVisible()) return false;
  if (auto* lists = dynamic_cast<Mixplan::TListPagesFrm*>(frame)) lists->UpdateActions();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  if (Mixplan::GetAudioSources()) Mixplan::GetAudioSources()->hide();
  QrbTest::Pump();
  return true;
}

// The number a "# Entries" cell starts with.
int CountInCell(const QString& cell) {
  bool ok = false;
  const int value = cell.section(QLatin1Char(' '), 0, 0).toInt(&ok);
  return ok ? value : -1;
}

std::uint32_t AudioValue(Bo_ns::IQRBPropertyManager* logic, const wchar_t* name) {
  auto* id = dynamic_cast<Mpd_ns::TAudioID*>(logic->GetPropertyObject(name, true));
  return id ? id->GetValue() : 0u;
}

// The device's limit of entries over all its lists: 3 free, none free, 3 too many, as the count
// label of the source lists page shows them after the user picks a list.
TEST(IndependentLogicLists, SourceListCountLabelFollowsTheDeviceLimitOverAllLists) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 2, 0));
    ASSERT_NO_FATAL_FAILURE(Open(form));
    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    auto* frame = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->ListsPage()->tree->model()->rowCount(), 2);
    ClickListRow(frame->ListsPage()->tree, 0);
    ASSERT_NE(frame->RememberedAudio(), nullptr);
    const std::int32_t maximum = frame->RememberedAudio()->AsMPO()->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
    ASSERT_GT(maximum, 3) << "the sample device allows source list entries";
    ASSERT_LT(maximum, 5000);
    EXPECT_EQ(frame->EntryCountLabel()->text(), QStringLiteral("%1 Entries available").arg(maximum));

    const struct {
      int used;
      QString text;
    } cases[] = {{maximum - 3, QStringLiteral("3 Entries available")},
                 {maximum, QStringLiteral("0 Entries available")},
                 {maximum + 3, QStringLiteral("Too many Entries (remove 3 )")}};
    int used = 0;
    for (const auto& c : cases) {
      // The entries go into both lists: the second list holds one third of them.
      while (used < c.used) {
        Bo_ns::IBOBaseVector* entries = EntriesOf(form, used % 3 == 0 ? 1 : 0);
        ASSERT_NE(entries->InsertNew(-1), nullptr) << "entry " << used;
        ++used;
      }
      // The user picks the other list and then the first one again.
      ClickListRow(frame->ListsPage()->tree, 1);
      ClickListRow(frame->ListsPage()->tree, 0);
      EXPECT_EQ(frame->EntryCountLabel()->text(), c.text) << "used " << c.used << " of " << maximum;
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-logiclists-count.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// "Add Entry", "Insert Entry", Paste, Cut, Del and "Remove Entry": after each, the selected
// list's "# Entries" cell and the count label show what the list holds (a cut entry stays until it
// is pasted); an entry handed to the frame
// selects the list that holds it.
TEST(IndependentLogicLists, SourceListEntryEditsUpdateTheListRowAndAnEntrySelectsItsList) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 2, 0));
    ASSERT_NO_FATAL_FAILURE(Open(form));
    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    auto* frame = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    QTreeView* lists = frame->ListsPage()->tree;
    ClickListRow(lists, 1);
    ASSERT_TRUE(frame->ListPanel()->isEnabled());
    const std::int32_t maximum = frame->RememberedAudio()->AsMPO()->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
    auto cell = [&] { return lists->model()->index(1, 2).data().toString(); };
    // Each edit changes the list by one entry; the cell and the label follow what the list holds.
    int last = 0;
    auto expectCount = [&](int change, const char* after) {
      SCOPED_TRACE(after);
      const int count = static_cast<int>(EntriesOf(form, 1)->Size());
      EXPECT_EQ(count, last + change) << "entries after the edit";
      last = count;
      EXPECT_EQ(CountInCell(cell()), count) << "cell \"" << cell().toStdString() << "\"";
      EXPECT_EQ(frame->EntryCountLabel()->text(), QStringLiteral("%1 Entries available").arg(maximum - count));
      EXPECT_EQ(CountInCell(lists->model()->index(0, 2).data().toString()), 0) << "the other list";
    };
    expectCount(0, "start");
    ASSERT_TRUE(Click(frame, "btnAddEntry"));
    expectCount(+1, "Add Entry");
    ASSERT_TRUE(Click(frame, "btnAddEntry"));
    expectCount(+1, "Add Entry again");
    if (frame->EntriesPage()->controller->GetSelectedCount() == 0) ClickListRow(frame->EntriesPage()->tree, 0);
    ASSERT_TRUE(Click(frame, "btnInsertEntry"));
    expectCount(+1, "Insert Entry");

    // Copy and Paste through the entries' popup menu items.
    ClickListRow(frame->EntriesPage()->tree, 0);
    auto trigger = [&](const char* name) {
      auto* action = frame->findChild<QAction*>(QString::fromLatin1(name));
      if (!action) return false;
      frame->UpdateActions();
      if (!action->isEnabled()) return false;
      action->trigger();
      QrbTest::Pump();
      return true;
    };
    ASSERT_TRUE(trigger("mnuCopyEntry"));
    ASSERT_TRUE(trigger("mnuPasteEntry"));
    expectCount(+1, "Paste");
    ClickListRow(frame->EntriesPage()->tree, 0);
    boxes.Clear();
    ASSERT_TRUE(trigger("mnuCutEntry"));
    EXPECT_TRUE(boxes.texts.empty()) << "a box was asked: "
                                     << (boxes.texts.empty() ? std::string() : QString::fromStdWString(boxes.texts[0]).toStdString());
    expectCount(0, "Cut: the entry stays until it is pasted");

    // Del on the entries list, then "Remove Entry".
    ClickListRow(frame->EntriesPage()->tree, 0);
    QApplication::setActiveWindow(&form);
    frame->EntriesPage()->tree->setFocus();
    QTest::keyClick(frame->EntriesPage()->tree, Qt::Key_Delete);
    QrbTest::Pump();
    expectCount(-1, "Del");
    ClickListRow(frame->EntriesPage()->tree, 0);
    ASSERT_TRUE(Click(frame, "btnDelEntry"));
    expectCount(-1, "Remove Entry");

    // An entry handed to the frame (as the main window hands the tree's selection) selects its
    // list in the upper list; the other list chosen before.
    ClickListRow(lists, 0);
    Bo_ns::IBlockObject* entry = EntriesOf(form, 1)->GetByIndex(0);
    ASSERT_NE(entry, nullptr);
    frame->SelectObject(entry);
    QrbTest::Pump();
    EXPECT_EQ(frame->ListsPage()->controller->GetSelectedCount(), 1u);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(frame->ListsPage()->controller->GetFirstSelected()),
              Lists(form)->GetByIndex(1))
        << "the entry's list";
    // The main window showing the entry: the audio system's page chooses the entry's list.
    ClickListRow(lists, 0);
    ASSERT_TRUE(form.ShowFrame(entry));
    QrbTest::Pump();
    auto* shown = audio->findChild<Mixplan::TSelectorSourceListFrm*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(shown->ListsPage()->controller->GetFirstSelected()),
              Lists(form)->GetByIndex(1))
        << "the entry's list, the main window showing " << form.GetActiveFrame()->metaObject()->className();
  });
  EXPECT_EQ(exitCode, 0);
}

// The link fields of a selector logic: a source given to the left field becomes "Left", to the
// right one "Right"; chosen again, the logic shows both; the caption is the controller's name.
TEST(IndependentLogicLists, SelectorLogicLinkFieldsStoreTheirSourcesAndShowThemAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 1, 0));
    // A second selector logic, to choose away and back.
    Bo_ns::IUndoManager* undo = Project(form)->GetUndoManager();
    undo->BeginEdit();
    Bo_ns::IBOBaseVector* logics = Device(form)->GetLogic()->GetSelectorLogics();
    undo->SaveObject(logics->GetBlockObject(), L"Insert", L"", L"");
    ASSERT_NE(logics->InsertNew(-1), nullptr);
    Mpd_ns::IVirtualMixer* mixer = dynamic_cast<Mpd_ns::IVirtualMixer*>(Device(form)->GetVirtualMixers()->GetByIndex(0));
    ASSERT_NE(mixer, nullptr);
    Mpd_ns::ISumBus* bus1 = mixer->InsertBus();
    Mpd_ns::ISumBus* bus2 = mixer->InsertBus();
    undo->EndEdit(L"Insert");
    ASSERT_TRUE(bus1 && bus2);
    Mpd_ns::IAudioID* leftSignal = bus1->AsSignalProvider()->GetAudioID(0, 0);
    Mpd_ns::IAudioID* rightSignal = bus2->AsSignalProvider()->GetAudioID(0, 0);
    ASSERT_TRUE(leftSignal && rightSignal);
    ASSERT_NO_FATAL_FAILURE(Open(form));

    auto* frame = dynamic_cast<Mixplan::TSelectorLogicFrm*>(OpenRow(form, QStringLiteral("Selector Logics")));
    ASSERT_NE(frame, nullptr);
    Qrbobjedit::TQRBEditControllerBase* controller = frame->Controller();
    EXPECT_EQ(frame->GetFrameCaption(), controller->GetName());
    auto* remove = frame->findChild<QAction*>(QStringLiteral("mnuDelete"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->shortcut().toString(), QStringLiteral("Del"));
    for (const char* name : {"SourceSelectLeft", "SourceSelectRight"}) {
      auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(name));
      ASSERT_NE(button, nullptr) << name;
      EXPECT_EQ(button->text(), QStringLiteral("Select ...")) << name;
    }
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 2);
    ClickListRow(frame->Page(0).tree, 0);
    if (controller->GetSelectedCount() == 0) controller->SelectByIndex(0);
    QrbTest::Pump();
    ASSERT_TRUE(frame->DetailGroup()->isEnabled());
    auto* logic = dynamic_cast<Bo_ns::IQRBPropertyManager*>(logics->GetByIndex(0));
    auto* other = dynamic_cast<Bo_ns::IQRBPropertyManager*>(logics->GetByIndex(1));
    ASSERT_TRUE(logic && other);

    const std::size_t steps = Project(form)->GetUndoManager()->GetStepCount();
    frame->SourceLeft()->AssignAudioID(leftSignal, true);
    QrbTest::Pump();
    frame->SourceRight()->AssignAudioID(rightSignal, true);
    QrbTest::Pump();
    const std::uint32_t leftValue = AudioValue(logic, L"Left");
    const std::uint32_t rightValue = AudioValue(logic, L"Right");
    EXPECT_NE(leftValue, 0u) << "the left field's source is the logic's \"Left\"";
    EXPECT_NE(rightValue, 0u) << "the right field's source is the logic's \"Right\"";
    EXPECT_NE(leftValue, rightValue) << "each field stores its own source";
    EXPECT_EQ(AudioValue(other, L"Left"), 0u);
    EXPECT_EQ(Project(form)->GetUndoManager()->GetStepCount(), steps + 2);

    // The other logic shows empty fields; the first one chosen again shows its two sources.
    ClickListRow(frame->Page(0).tree, 1);
    ASSERT_EQ(dynamic_cast<Bo_ns::IQRBPropertyManager*>(controller->GetFirstSelected()), other);
    auto shown = [](QRBSourceFrames::TQRBAudioLink* field) {
      auto* id = dynamic_cast<Mpd_ns::TAudioID*>(field->GetAudioID());
      return id ? id->GetValue() : 0u;
    };
    EXPECT_EQ(shown(frame->SourceLeft()), 0u);
    EXPECT_EQ(shown(frame->SourceRight()), 0u);
    ClickListRow(frame->Page(0).tree, 0);
    ASSERT_EQ(dynamic_cast<Bo_ns::IQRBPropertyManager*>(controller->GetFirstSelected()), logic);
    EXPECT_EQ(shown(frame->SourceLeft()), leftValue);
    EXPECT_EQ(shown(frame->SourceRight()), rightValue);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-logiclists-selectorlogic.png")));

    // Ctrl+Z takes back the right source, then the left one.
    QApplication::setActiveWindow(&form);
    frame->Page(0).tree->setFocus();
    QTest::keyClick(frame->Page(0).tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    EXPECT_EQ(AudioValue(logic, L"Right"), 0u);
    EXPECT_EQ(AudioValue(logic, L"Left"), leftValue);

    // Del on the list removes the chosen logic.
    ClickListRow(frame->Page(0).tree, 1);
    frame->Page(0).tree->setFocus();
    QTest::keyClick(frame->Page(0).tree, Qt::Key_Delete);
    QrbTest::Pump();
    EXPECT_EQ(logics->Size(), 1u) << "Del removed the logic";
  });
  EXPECT_EQ(exitCode, 0);
}

// The pages of the audio system made while the current object is a virtual mixer: no audio
// system, so their lists are empty; the same frames over the audio system list its objects.
TEST(IndependentLogicLists, AudioSystemPagesShownForAnotherObjectListNothing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 1, 2));
    ASSERT_NO_FATAL_FAILURE(Open(form));
    for (const wchar_t* name : {L"TMuteLogicFrm", L"TMonitorFunctionsFrm", L"TSelectorSourceListFrm", L"TCombiLogicFrm",
                                L"TSnapshotLogicFrm", L"TTimerFrm", L"TLevelDetectFrm", L"TSelectorLogicFrm"})
      EXPECT_NE(Mixplan::FindFrameClass(name), nullptr) << "registered: " << std::string(name, name + wcslen(name));

    QWidget* mixer = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(mixer, nullptr);
    const struct {
      const wchar_t* frameClass;
      const char* label;
    } cases[] = {{L"TMuteLogicFrm", "mute logics"},
                 {L"TMonitorFunctionsFrm", "selectors"},
                 {L"TSelectorSourceListFrm", "source lists"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.label);
      auto* made = Mixplan::FindFrameClass(c.frameClass)->Create(mixer);
      ASSERT_NE(made, nullptr);
      made->EnableFrame();
      QrbTest::Pump();
      QTreeView* tree = nullptr;
      if (auto* list = dynamic_cast<Mixplan::TLogicListFrm*>(made)) tree = list->ListPage()->tree;
      if (auto* sources = dynamic_cast<Mixplan::TSelectorSourceListFrm*>(made)) tree = sources->ListsPage()->tree;
      ASSERT_NE(tree, nullptr);
      EXPECT_EQ(tree->model()->rowCount(), 0) << "no audio system, no rows";
      made->DisableFrame();
      Mixplan::FreeFrame(made);
      QrbTest::Pump();
    }

    // Over the audio system: the same pages list the device's objects.
    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    auto* selectors = ShowTab<Mixplan::TMonitorFunctionsFrm>(audio, QStringLiteral("Selectors"));
    ASSERT_NE(selectors, nullptr);
    EXPECT_EQ(selectors->ListPage()->tree->model()->rowCount(), 2);
    auto* remove = selectors->findChild<QAction*>(QStringLiteral("Remove1"));
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->shortcut().toString(), QStringLiteral("Del"));
    auto* sources = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->ListsPage()->tree->model()->rowCount(), 1);
    EXPECT_EQ(CountInCell(sources->ListsPage()->tree->model()->index(0, 2).data().toString()), 2);
  });
  EXPECT_EQ(exitCode, 0);
}

// A level detect shown by the main window is chosen in the frame's list and its editors are
// shown; the other one shown next follows; a new level set with its up button is one step and is
// saved.
TEST(IndependentLogicLists, LevelDetectShownForADetectChoosesItAndKeepsItsLevelOverSave) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("detects.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 0, 0));
    ASSERT_NO_FATAL_FAILURE(Open(form));
    Bo_ns::IBOBaseVector* detects = Device(form)->GetLogic()->GetLevelDetects();
    ASSERT_EQ(detects->Size(), 2u);
    auto* list = dynamic_cast<Mixplan::TLevelDetectFrm*>(OpenRow(form, QStringLiteral("Level Detects")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetFrameCaption(), list->Controller()->GetName());
    EXPECT_EQ(list->ListPage()->tree->model()->rowCount(), 2);

    for (std::uint32_t which : {1u, 0u}) {
      SCOPED_TRACE(which);
      // The main window shows the detect's frame for the detect, as it does for a chosen object.
      ASSERT_TRUE(form.ShowFrame(detects->GetByIndex(which)));
      QrbTest::Pump();
      auto* frame = dynamic_cast<Mixplan::TLevelDetectFrm*>(form.GetActiveFrame());
      ASSERT_NE(frame, nullptr) << "the level detects frame is shown for a level detect";
      ASSERT_EQ(frame->Controller()->GetSelectedCount(), 1u);
      EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(frame->Controller()->GetFirstSelected()), detects->GetByIndex(which));
      EXPECT_EQ(frame->ListPage()->tree->selectionModel()->selectedRows().size(), 1);
      ASSERT_NE(frame->Editors(), nullptr);
      EXPECT_TRUE(frame->Editors()->IsActive());
      EXPECT_GT(frame->Editors()->GetFrameCount(), 0u) << "the detect's editors";
    }

    // A new level in the detect's editor.
    auto* frame = dynamic_cast<Mixplan::TLevelDetectFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QLineEdit* level = nullptr;
    QWidget* content = frame->Editors()->GetHostContent();
    ASSERT_NE(content, nullptr);
    auto* detect = dynamic_cast<Mpd_ns::IMPObject*>(detects->GetByIndex(0));
    const std::int32_t before = detect->AsPM()->GetPropertyInt32(L"Level");
    // The number field whose label names the level.
    QStringList labels;
    for (QLineEdit* edit : content->findChildren<QLineEdit*>(QStringLiteral("EditorNumberEdit"))) {
      auto* label = edit->parentWidget() ? edit->parentWidget()->findChild<QLabel*>(QStringLiteral("EditorLabel")) : nullptr;
      const QString text = label ? label->text() : QString();
      labels << text;
      if (!level && edit->isVisible() && text.startsWith(QStringLiteral("Level"), Qt::CaseInsensitive)) level = edit;
    }
    ASSERT_NE(level, nullptr) << "the level's field among: " << labels.join(QStringLiteral(" | ")).toStdString();
    // The level's up button clicked once: a new level, one step, shown in the field.
    auto* up = level->parentWidget()->findChild<QToolButton*>(QStringLiteral("UpDownUp"));
    ASSERT_NE(up, nullptr);
    const std::size_t steps = Project(form)->GetUndoManager()->GetStepCount();
    QTest::mouseClick(up, Qt::LeftButton);
    QrbTest::Pump();
    level->setFocus();
    QTest::keyClick(level, Qt::Key_Return);
    QrbTest::Pump();
    const std::int32_t wanted = detect->AsPM()->GetPropertyInt32(L"Level");
    EXPECT_NE(wanted, before) << "the level's field shows \"" << level->text().toStdString() << "\"";
    EXPECT_EQ(level->text(), QString::number(wanted));
    EXPECT_EQ(Project(form)->GetUndoManager()->GetStepCount(), steps + 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-logiclists-detects.png")));
    // At the window's usual size the editors show whole: no field cut off at the right edge.
    {
      QScrollArea* host = frame->Editors()->GetHostFrame();
      ASSERT_NE(host, nullptr);
      EXPECT_EQ(form.size(), QSize(1200, 760));
      EXPECT_FALSE(host->horizontalScrollBar()->isVisible())
          << "editors " << content->width() << " px in a view of " << host->viewport()->width() << " px";
      EXPECT_LE(content->sizeHint().width(), host->viewport()->width());
      const QRect field(level->mapTo(frame, QPoint(0, 0)), level->size());
      EXPECT_TRUE(frame->rect().contains(field)) << "the level's field lies within the frame";
      EXPECT_LE(frame->mapTo(&form, QPoint(frame->width(), 0)).x(), form.width()) << "the frame ends inside the window";
      const QRect shown(host->viewport()->mapTo(&form, QPoint(0, 0)), host->viewport()->size());
      EXPECT_TRUE(form.rect().contains(shown)) << "the editors' view lies inside the window";
    }

    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(Device(form), nullptr);
    detect = dynamic_cast<Mpd_ns::IMPObject*>(Device(form)->GetLogic()->GetLevelDetects()->GetByIndex(0));
    ASSERT_NE(detect, nullptr);
    EXPECT_EQ(detect->AsPM()->GetPropertyInt32(L"Level"), wanted);
    list = dynamic_cast<Mixplan::TLevelDetectFrm*>(OpenRow(form, QStringLiteral("Level Detects")));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListPage()->tree->model()->rowCount(), 2);
  });
  EXPECT_EQ(exitCode, 0);
}

// Eight lists of 200 entries: the page is shown within 100 ms, the count after an entry edit
// within 10 ms.
TEST(IndependentLogicLists, SourceListsPageOverManyEntriesShowsAndCountsQuickly) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddObjects(form, 8, 200));
    ASSERT_EQ(Lists(form)->Size(), 8u);
    int held = 0;
    for (std::uint32_t l = 0; l < 8; ++l) held += static_cast<int>(EntriesOf(form, l)->Size());
    EXPECT_EQ(held, 8 * 200) << "entries the lists hold";
    ASSERT_NO_FATAL_FAILURE(Open(form));
    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    // Timed on the thread's CPU clock: a loaded machine's other programs do not count.
    using Clock = QrbTest::ThreadCpuClock;
    const auto shownFrom = Clock::now();
    auto* frame = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    const auto shownMs = std::chrono::duration<double, std::milli>(Clock::now() - shownFrom).count();
    ASSERT_NE(frame, nullptr);
    EXPECT_LT(shownMs, 100.0 * kIlSlow) << "shown in " << shownMs << " ms";
    ASSERT_EQ(frame->ListsPage()->tree->model()->rowCount(), 8);
    auto maximumOf = [](Mixplan::TSelectorSourceListFrm* shown) {
      return shown->RememberedAudio()->AsMPO()->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
    };
    ClickListRow(frame->ListsPage()->tree, 3);
    const int before = static_cast<int>(EntriesOf(form, 3)->Size());
    // Over the device's limit no entry is added: one is removed instead.
    ClickListRow(frame->EntriesPage()->tree, 0);
    ASSERT_TRUE(Click(frame, held < maximumOf(frame) ? "btnAddEntry" : "btnDelEntry"));
    const auto countFrom = Clock::now();
    frame->UpdateEntryCount();
    const auto countMs = std::chrono::duration<double, std::milli>(Clock::now() - countFrom).count();
    EXPECT_LT(countMs, 10.0 * kIlSlow) << "counted in " << countMs << " ms";
    const std::int32_t maximum = frame->RememberedAudio()->AsMPO()->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
    const int used = held + static_cast<int>(EntriesOf(form, 3)->Size()) - before;
    EXPECT_EQ(frame->EntryCountLabel()->text(),
              maximum >= used ? QStringLiteral("%1 Entries available").arg(maximum - used)
                              : QStringLiteral("Too many Entries (remove %1 )").arg(used - maximum));
    EXPECT_EQ(CountInCell(frame->ListsPage()->tree->model()->index(3, 2).data().toString()),
              static_cast<int>(EntriesOf(form, 3)->Size()));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace IndependentLogicListsCase
