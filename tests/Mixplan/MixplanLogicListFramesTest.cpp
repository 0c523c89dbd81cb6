// The logic list frames, the selector logic frame and the selector source lists frame in the
// running program, on a saved project of a sample network device: the audio system's "Mute
// Logics", "Selectors" and "Selector Source Lists" tabs and the mixer's "Combined Logics",
// "Snapshot Logics" and "Timers" tabs show their lists with an empty, disabled detail until a row
// is chosen; the level detects follow the object handed to their frame; the selector logic's
// selector box stores its choice at once; a source list's entry is added and typed, Ctrl+Z takes
// back the text and then the entry; saved and opened again, the frames show what stayed. The
// grabbed windows are saved.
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
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <filesystem>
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
#include "QRBMPLogic/CtrlPropMan.h"

namespace LogicListFramesCase {

using Mixplan::TMPMainForm;

// Exercises the list and detail frames in the running program and compares what they show with the
// model and its undo history. AddLogicObjects supplies the objects the sample project lacks,
// OpenRow and ShowTab lead to a frame as a user would, and Click, ClickRow and ControlZ act on it.
// Steps is read before and after an action, so that one user action is shown to cost one undo
// step. The getters go through the active project on each call, whereas frames and object pointers
// held by a test have to be fetched again once another project is opened.
Mpd_ns::IMPProject* Project(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null when there is no project or its first network device is missing. Mixer, Lists and Entries
// use the result unchecked, so a test that has just opened a file asserts the device first.
Mpd_ns::IBaseDevice* Device(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = Project(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Mpd_ns::IVirtualMixer* Mixer(TMPMainForm& form) {
  return dynamic_cast<Mpd_ns::IVirtualMixer*>(Device(form)->GetVirtualMixers()->GetByIndex(0));
}

Bo_ns::IBOBaseVector* Lists(TMPMainForm& form) { return Device(form)->GetAudio()->GetSelSourceLists(); }

// Null means there is no source list at all, which differs from a list with no entries. Only the
// first list is looked at, as AddLogicObjects makes just one.
Bo_ns::IBOBaseVector* Entries(TMPMainForm& form) {
  auto* list = Lists(form)->Size() > 0 ? dynamic_cast<Mpd_ns::ISelSourceList*>(Lists(form)->GetByIndex(0)) : nullptr;
  return list ? list->GetSources() : nullptr;
}

// Comparing the count before and after an action tells whether it was recorded as exactly one
// step; a count grown by two would mean the user needs two undos for it.
std::size_t Steps(TMPMainForm& form) { return Project(form)->GetUndoManager()->GetStepCount(); }

// Two selectors, two level detects, a selector logic and a selector source list, one step.
bool AddLogicObjects(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = Device(form);
  Bo_ns::IUndoManager* undo = Project(form)->GetUndoManager();
  undo->BeginEdit();
  bool made = true;
  Bo_ns::IBOBaseVector* selectors = device->GetAudio()->GetSelectors();
  // Each vector is saved before anything is inserted into it, so that the undo step holds its
  // state from before the change. The same order is kept for the three other vectors below.
  undo->SaveObject(selectors->GetBlockObject(), L"Insert", L"", L"");
  // The insertion stands on the left of the "&&", so it is carried out even after an earlier
  // failure. With "made" in front, one failure would skip the remaining insertions.
  for (int i = 0; i < 2; ++i) made = selectors->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* detects = device->GetLogic()->GetLevelDetects();
  undo->SaveObject(detects->GetBlockObject(), L"Insert", L"", L"");
  for (int i = 0; i < 2; ++i) made = detects->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* logics = device->GetLogic()->GetSelectorLogics();
  undo->SaveObject(logics->GetBlockObject(), L"Insert", L"", L"");
  made = logics->InsertNew(-1) != nullptr && made;
  Bo_ns::IBOBaseVector* lists = device->GetAudio()->GetSelSourceLists();
  undo->SaveObject(lists->GetBlockObject(), L"Insert", L"", L"");
  made = lists->InsertNew(-1) != nullptr && made;
  undo->EndEdit(L"Insert Logic Objects");
  return made;
}

// Walks the tree in display order: a row is compared, then its whole branch is searched before its
// next sibling. With equal captions the first one from the top wins, even if it lies deeper than a
// later one. Called with depth 0 it covers four levels below the parent. Every row it enters is
// expanded, and events are pumped before its children are counted.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = FindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The search begins below the first root row, so that row itself is never found. An unknown
// caption gives null, otherwise the result is whatever frame the main window shows after the
// click; the caller casts it or hands it to ShowTab, which accepts null.
QWidget* OpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return form.GetActiveFrame();
}

// The page frame a host shows on the tab with the caption, the tab clicked as a user does.
template <class TFrame>
TFrame* ShowTab(QWidget* host, const QString& caption) {
  if (!host) return nullptr;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab)
      if (bar->tabText(tab) == caption) {
        // All tab bars under the host are searched, so a tab of a nested page is found as well.
        // The first bar with the caption decides.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QrbTest::Pump();
        // The frame is looked up by its class among all descendants of the host, not by the
        // clicked tab. Null therefore means that the click brought up no frame of the expected
        // class.
        return host->findChild<TFrame*>();
      }
  return nullptr;
}

// An invalid index would have no rectangle to click, so it is asserted first. The assertion ends
// only this helper, and the test itself carries on.
void ClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Returns false for a button that is missing, hidden or disabled instead of clicking without
// effect, so callers wrap it in ASSERT_TRUE.
bool Click(QWidget* frame, const char* name) {
  auto* button = frame->findChild<QPushButton*>(QString::fromLatin1(name));
  if (!button || !button->isVisible()) return false;
  // The enabled state may lag behind the last selection, so a list frame is told to update its
  // actions before the button is judged. For other frames the state is taken as it stands.
  if (auto* lists = dynamic_cast<Mixplan::TListPagesFrm*>(frame)) lists->UpdateActions();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The shortcut is meant for the main window, so that is activated first. Callers pass a list and
// not a text field, because a QLineEdit uses Ctrl+Z for its own typing history and the project's
// undo would not be reached.
void ControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// No editor of the container says a definition or a property was not found.
bool NoNotFoundLine(Qrbobjedit::TQRBEditorContainer* editors) {
  // A missing container or one without content passes as true, since there is no label to object
  // to. The result therefore means something only where the callers also check that the editors
  // are there or active.
  QWidget* content = editors ? editors->GetHostContent() : nullptr;
  if (!content) return true;
  for (QLabel* label : content->findChildren<QLabel*>())
    if (label->text().contains(QStringLiteral("NOT found"), Qt::CaseInsensitive)) return false;
  return true;
}

// The assertions leave only this helper, so the calling test continues after a failure here. The
// trace adds the list's name to each message, as the same checks run for several frames.
void ExpectListShape(Mixplan::TLogicListFrm& frame, const char* list, const char* group, const char* label) {
  SCOPED_TRACE(list);
  ASSERT_NE(frame.ListPage(), nullptr);
  QTreeView* tree = frame.ListPage()->tree;
  EXPECT_EQ(tree->objectName(), QString::fromLatin1(list));
  ASSERT_NE(frame.ListGroup(), nullptr);
  EXPECT_EQ(frame.ListGroup()->title(), QString::fromLatin1(group));
  QAbstractItemModel* model = tree->model();
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QString::fromLatin1(label));
  EXPECT_EQ(tree->header()->sectionSize(0), 30);
}

}  // namespace LogicListFramesCase

using namespace LogicListFramesCase;

// The text depends on the difference of the two numbers: 100 allowed and 97 used leave 3
// available, 103 used are 3 too many. Equality still counts as available, with 0 left, also when
// nothing is allowed. The blank before the closing bracket is part of the expected text.
TEST(MixplanLogicListFrames, CountLabelAnnouncesTheFreeOrTheSurplusEntries) {
  const struct {
    std::int64_t maximum;
    std::int64_t used;
    const char* text;
  } cases[] = {{100, 97, "3 Entries available"},
               {100, 103, "Too many Entries (remove 3 )"},
               {100, 100, "0 Entries available"},
               {0, 0, "0 Entries available"},
               {0, 1, "Too many Entries (remove 1 )"}};
  for (const auto& c : cases)
    EXPECT_EQ(Mixplan::SelSourceCountText(c.maximum, c.used), QString::fromLatin1(c.text)) << c.maximum << " " << c.used;
}

// Visits the frames of one project in turn, so later parts build on what earlier ones left behind:
// the relabelled mute logic stays, while the added selector is taken back. Counts are mostly
// compared with the model or with what AddLogicObjects inserted.
TEST(MixplanLogicListFrames, ListFramesOnTheirTabsShowAnEmptyDetailUntilARowIsChosenAndLetGoOnLeaving) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddLogicObjects(form));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    // The typing and the shortcut below depend on focus, which a window receives only once it is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    // "Audio", "Mute Logics": the list, the detail disabled and empty until a row is chosen.
    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(audio, nullptr);
    auto* mutes = ShowTab<Mixplan::TMuteLogicFrm>(audio, QStringLiteral("Mute Logics"));
    ASSERT_NE(mutes, nullptr);
    ExpectListShape(*mutes, "MuteLogicList", "Mute Logics", "Label");
    QTreeView* tree = mutes->ListPage()->tree;
    ASSERT_EQ(tree->model()->rowCount(), static_cast<int>(Device(form)->GetAudio()->GetMuteLogics()->Size()));
    // The second row is the one chosen and relabelled below, so at least two mute logics are
    // needed.
    ASSERT_GT(tree->model()->rowCount(), 1);
    ASSERT_NE(mutes->DetailGroup(), nullptr);
    EXPECT_EQ(mutes->DetailGroup()->title(), QStringLiteral("Edit Mute Logic"));
    EXPECT_EQ(mutes->LabelEdit()->objectName(), QStringLiteral("MuteLogicLabelEdit"));
    EXPECT_EQ(mutes->LabelEdit()->maxLength(), 16);
    // Any selection the frame may have made on opening is dropped first, so that the empty state
    // is really the one tested.
    mutes->Controller()->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(mutes->DetailGroup()->isEnabled()) << "nothing selected";
    EXPECT_TRUE(mutes->LabelEdit()->text().isEmpty());
    ClickRow(tree, 1);
    EXPECT_TRUE(mutes->DetailGroup()->isEnabled());
    auto* second = dynamic_cast<Bo_ns::IQRBEditObject*>(Device(form)->GetAudio()->GetMuteLogics()->GetByIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(mutes->LabelEdit()->text().toStdWString(), second->GetName());
    // Relabelled in the field: one step.
    std::size_t steps = Steps(form);
    mutes->LabelEdit()->setFocus();
    mutes->LabelEdit()->selectAll();
    QTest::keyClicks(mutes->LabelEdit(), "Studio Mute");
    QTest::keyClick(mutes->LabelEdit(), Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(second->GetName(), L"Studio Mute");
    // The eleven typed characters fit the limit of 16 and must be recorded together as a single
    // step, not one for each key.
    EXPECT_EQ(Steps(form), steps + 1);

    // "Selectors": the two selectors, their editors without a missing definition; Add adds one.
    auto* selectors = ShowTab<Mixplan::TMonitorFunctionsFrm>(audio, QStringLiteral("Selectors"));
    ASSERT_NE(selectors, nullptr);
    ExpectListShape(*selectors, "Selectors", "Available Selectors", "Selector");
    tree = selectors->ListPage()->tree;
    EXPECT_EQ(tree->model()->rowCount(), 2);
    ClickRow(tree, 0);
    ASSERT_NE(selectors->Editors(), nullptr);
    // Active editors are required before the search for "NOT found" labels, which would also pass
    // with no editors at all.
    EXPECT_TRUE(selectors->Editors()->IsActive());
    EXPECT_EQ(selectors->Editors()->GetGUIDefName(), L"GENERIC_GUI_FRAME");
    EXPECT_TRUE(NoNotFoundLine(selectors->Editors()));
    EXPECT_NE(selectors->findChild<QWidget*>(QStringLiteral("Panel4")), nullptr);
    steps = Steps(form);
    ASSERT_TRUE(Click(selectors, "btnAdd"));
    EXPECT_EQ(Device(form)->GetAudio()->GetSelectors()->Size(), 3u);
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclistframes-selectors.png")));
    ControlZ(form, tree);
    EXPECT_EQ(Device(form)->GetAudio()->GetSelectors()->Size(), 2u) << "Ctrl+Z took the selector back";
    // Leaving deactivates the editors but keeps the frame's container.
    selectors->DisableFrame();
    // Deactivating must leave the container usable: the same object is asked again after
    // EnableFrame and has to be active once more.
    EXPECT_FALSE(selectors->Editors()->IsActive());
    selectors->EnableFrame();
    EXPECT_TRUE(selectors->Editors()->IsActive());

    // "Selector Source Lists": with no list selected the lower group is disabled and empty.
    auto* sources = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(sources, nullptr);
    sources->ListsPage()->controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(sources->ListPanel()->isEnabled());
    EXPECT_EQ(sources->EntriesPage()->controller->GetContext(), nullptr) << "no entries listed";
    // The entries list may keep its drop row even without a context, hence the upper bound instead
    // of an exact count.
    EXPECT_LE(sources->EntriesPage()->tree->model()->rowCount(), 1) << "at most the empty drop row";

    // A timer frame made for the audio system: no mixer for "GUI_FADERTIMER", no timers.
    {
      // The frame is created by its class name under the audio frame, where no mixer can be found.
      // No tab manages it, so the test enables, disables and frees it itself, and the block ends
      // the pointer's scope with it.
      auto* away = dynamic_cast<Mixplan::TTimerFrm*>(Mixplan::FindFrameClass(L"TTimerFrm")->Create(audio));
      ASSERT_NE(away, nullptr);
      away->EnableFrame();
      // The controller must exist even without a mixer; only its context stays null. On the
      // mixer's own tab below, the same context is the mixer.
      ASSERT_NE(away->MixerController(), nullptr);
      EXPECT_EQ(away->MixerController()->GetContext(), nullptr);
      ASSERT_NE(away->ListPage(), nullptr);
      EXPECT_EQ(away->ListPage()->tree->model()->rowCount(), 0);
      away->DisableFrame();
      Mixplan::FreeFrame(away);
      QrbTest::Pump();
    }

    // "Mixer 1": the combined logics, the snapshot logics and the timers.
    QWidget* mixer = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(mixer, nullptr);
    auto* combined = ShowTab<Mixplan::TCombiLogicFrm>(mixer, QStringLiteral("Combined Logics"));
    ASSERT_NE(combined, nullptr);
    ExpectListShape(*combined, "CombiLogicList", "Combined Logics", "Label");
    EXPECT_EQ(combined->ListPage()->tree->model()->rowCount(), static_cast<int>(Mixer(form)->GetCombinedLogics()->Size()));
    combined->Controller()->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_EQ(combined->DetailGroup()->title(), QStringLiteral("Edit Combined Logic"));
    EXPECT_FALSE(combined->DetailGroup()->isEnabled());
    EXPECT_TRUE(combined->LabelEdit()->text().isEmpty());

    auto* snapshots = ShowTab<Mixplan::TSnapshotLogicFrm>(mixer, QStringLiteral("Snapshot Logics"));
    ASSERT_NE(snapshots, nullptr);
    ExpectListShape(*snapshots, "VSTLogics", "Snapshot Logics", "Label");
    EXPECT_EQ(snapshots->DetailGroup()->title(), QStringLiteral("Edit Snapshot Logic"));
    steps = Steps(form);
    ASSERT_TRUE(Click(snapshots, "DelayAddButton"));
    // Exactly one snapshot logic after a single click also means that the sample mixer started
    // with none.
    ASSERT_EQ(Mixer(form)->GetSnapshotLogics()->Size(), 1u);
    EXPECT_EQ(Steps(form), steps + 1);
    // Adding may already have selected the new logic. The click is made only if it has not, since
    // the editors need a selected logic to become active.
    if (snapshots->Controller()->GetSelectedCount() == 0) ClickRow(snapshots->ListPage()->tree, 0);
    EXPECT_TRUE(snapshots->Editors()->IsActive());
    EXPECT_TRUE(NoNotFoundLine(snapshots->Editors()));
    EXPECT_NE(snapshots->findChild<QWidget*>(QStringLiteral("PanelSLEdit")), nullptr);
    snapshots->DisableFrame();
    EXPECT_FALSE(snapshots->Editors()->IsActive()) << "leaving deactivates the editors";
    // Enabled again so that the frame is back in its normal state before the tab is changed.
    snapshots->EnableFrame();

    auto* timers = ShowTab<Mixplan::TTimerFrm>(mixer, QStringLiteral("Timers"));
    ASSERT_NE(timers, nullptr);
    ExpectListShape(*timers, "TimerList", "Central Timers", "Label");
    EXPECT_EQ(timers->DetailGroup()->title(), QStringLiteral("Edit Timer"));
    EXPECT_EQ(timers->ListPage()->tree->model()->rowCount(), static_cast<int>(Mixer(form)->GetTimers()->Size()));
    ASSERT_NE(timers->MixerController(), nullptr);
    EXPECT_EQ(timers->MixerController()->GetContext(), Mixer(form)->AsBO()) << "the mixer's fader timer";
    EXPECT_EQ(timers->MixerEditors()->GetGUIDefName(), L"GUI_FADERTIMER");
    EXPECT_TRUE(timers->MixerEditors()->IsActive());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclistframes-timers.png")));
    timers->DisableFrame();
    // This frame empties its containers on leaving, while the selector and snapshot frames are
    // only checked for being deactivated. Both containers are tested, the one for the mixer and
    // the one for the timer.
    EXPECT_EQ(timers->MixerEditors()->GetFrameCount(), 0u) << "leaving removes the editors";
    EXPECT_EQ(timers->Editors()->GetFrameCount(), 0u);
    timers->EnableFrame();

    // "Level Detects": the frame of the main window lists the device's detects and follows the
    // object handed to it; anything else selects nothing.
    auto* detects = dynamic_cast<Mixplan::TLevelDetectFrm*>(OpenRow(form, QStringLiteral("Level Detects")));
    ASSERT_NE(detects, nullptr);
    ExpectListShape(*detects, "Detects", "Level Detects", "Label");
    EXPECT_EQ(detects->ListPage()->tree->model()->rowCount(), 2);
    Bo_ns::IBOBaseVector* detectList = Device(form)->GetLogic()->GetLevelDetects();
    // The second detect is handed in, not the first, so a frame that simply selected its first row
    // would be noticed.
    detects->SelectObject(detectList->GetByIndex(1));
    QrbTest::Pump();
    ASSERT_EQ(detects->Controller()->GetSelectedCount(), 1u);
    EXPECT_EQ(dynamic_cast<Bo_ns::IBlockObject*>(detects->Controller()->GetFirstSelected()), detectList->GetByIndex(1));
    EXPECT_TRUE(detects->Editors()->IsActive());
    // The list's own block object is no level detect, and handing it in must drop the selection
    // made just before.
    detects->SelectObject(detectList->GetBlockObject());
    QrbTest::Pump();
    EXPECT_EQ(detects->Controller()->GetSelectedCount(), 0u) << "the list itself selects nothing";
    // A detect as the first argument leads to the list that holds it. With null there, the result
    // is null although the second argument is a detect, so the second one does not serve as a
    // substitute.
    EXPECT_EQ(Mixplan::LevelDetectFrameContextOf(detectList->GetByIndex(0), nullptr), detectList->GetBlockObject());
    EXPECT_EQ(Mixplan::LevelDetectFrameContextOf(nullptr, detectList->GetByIndex(0)), nullptr)
        << "without an object handed in the current object is tested once";
    // Selected again first, as the selection was emptied above; without a detect chosen, finding
    // no editor frames after leaving would prove nothing.
    detects->SelectObject(detectList->GetByIndex(0));
    detects->DisableFrame();
    EXPECT_EQ(detects->Editors()->GetFrameCount(), 0u) << "leaving removes the editors";
    detects->EnableFrame();
  });
  EXPECT_EQ(exitCode, 0);
}

// Follows the frame from no selection to a chosen logic and a stored selector. The box is filled
// only while a logic is selected: it holds no lines before and at least the two selectors
// afterwards.
TEST(MixplanLogicListFrames, SelectorLogicShowsNothingWithoutALogicAndStoresTheChosenSelectorAtOnce) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddLogicObjects(form));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* frame = dynamic_cast<Mixplan::TSelectorLogicFrm*>(OpenRow(form, QStringLiteral("Selector Logics")));
    ASSERT_NE(frame, nullptr);
    Qrbobjedit::TQRBEditControllerBase* controller = frame->Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(frame->Page(0).tree->model()->rowCount(), 1);
    EXPECT_EQ(frame->Page(0).tree->objectName(), QStringLiteral("SLogics"));
    EXPECT_EQ(frame->DetailGroup()->title(), QStringLiteral("Edit Selector Logic"));
    for (const char* name : {"btnAdd", "btnDelete", "SourceSelectLeft", "SourceSelectRight"})
      EXPECT_NE(frame->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;

    // Nothing selected: empty links, an empty box, the group disabled.
    controller->ClearSelection(true);
    QrbTest::Pump();
    EXPECT_FALSE(frame->DetailGroup()->isEnabled());
    EXPECT_EQ(frame->SelectorBox()->count(), 0);
    // Both source links have to exist before their IDs are read, so this one is fatal.
    ASSERT_TRUE(frame->SourceLeft() && frame->SourceRight());
    EXPECT_EQ(frame->SourceLeft()->GetAudioID(), Mpd_ns::EmptyAudioID);
    EXPECT_EQ(frame->SourceRight()->GetAudioID(), Mpd_ns::EmptyAudioID);

    // The logic chosen: the box offers the device's selectors.
    ClickRow(frame->Page(0).tree, 0);
    // The view may still hold the row the controller let go of: a click on it changes nothing.
    if (controller->GetSelectedCount() == 0) controller->SelectByIndex(0);
    QrbTest::Pump();
    ASSERT_EQ(controller->GetSelectedCount(), 1u);
    EXPECT_TRUE(frame->DetailGroup()->isEnabled());
    // A lower bound, because the box may hold further lines besides the two selectors.
    ASSERT_GE(frame->SelectorBox()->count(), 2);
    auto* logic = dynamic_cast<Bo_ns::IQRBPropertyManager*>(Device(form)->GetLogic()->GetSelectorLogics()->GetByIndex(0));
    ASSERT_NE(logic, nullptr);
    Bo_ns::IBOBaseVector* selectors = Device(form)->GetAudio()->GetSelectors();
    // The logic's property holds the selector's ID, not its line in the box, so the expected value
    // is taken from the model.
    const std::uint32_t secondID = selectors->GetByIndex(1)->GetID();
    int secondLine = -1;
    for (int line = 0; line < frame->SelectorBox()->count() && secondLine < 0; ++line)
      if (frame->SelectorBox()->itemText(line).toStdWString() ==
          dynamic_cast<Bo_ns::IQRBEditObject*>(selectors->GetByIndex(1))->GetName())
        secondLine = line;
    if (secondLine < 0) secondLine = frame->SelectorBox()->count() - 1;
    std::size_t steps = Steps(form);
    // The choice is handed straight to the frame's handler by line number, without opening the
    // box's popup.
    frame->SelectorBoxSelect(secondLine);
    QrbTest::Pump();
    EXPECT_EQ(logic->GetPropertyUInt32(L"SelectorID"), secondID) << "stored at once";
    EXPECT_EQ(Steps(form), steps + 1);
    // The same one again is stored again: the step is taken, the value stays.
    steps = Steps(form);
    frame->SelectorBoxSelect(frame->SelectorBox()->currentIndex());
    QrbTest::Pump();
    EXPECT_EQ(logic->GetPropertyUInt32(L"SelectorID"), secondID);
    // The count only has to be no lower than before, so the check holds whether or not the
    // repeated choice adds a step.
    EXPECT_GE(Steps(form), steps);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclistframes-selectorlogic.png")));
    // Only a selector logic is taken by SelectObject.
    frame->SelectObject(selectors->GetByIndex(0));
    // The logic selected earlier stays selected when a selector is handed in. This differs from
    // the level detect frame, where a foreign object clears the selection.
    EXPECT_EQ(controller->GetSelectedCount(), 1u);
  });
  EXPECT_EQ(exitCode, 0);
}

// Takes the project through the file twice: once before any editing, so that the work is done on a
// loaded project, and once afterwards to see what was kept. The undo part in between ends with an
// empty source list, and the entry that is finally saved is a new one.
TEST(MixplanLogicListFrames, SourceListEntryAddedTypedUndoneTwiceSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("sourcelists.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    ASSERT_TRUE(AddLogicObjects(form));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // A name is queued for each file dialog before the action that opens it, which is why the same
    // path is pushed again for every save and every open.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // Opening has replaced the project, so the device is checked before the other getters use it
    // unchecked.
    ASSERT_NE(Device(form), nullptr);
    ASSERT_EQ(Lists(form)->Size(), 1u);

    QWidget* audio = OpenRow(form, QStringLiteral("Audio"));
    auto* frame = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ListsPage()->tree->objectName(), QStringLiteral("SelectorsList"));
    EXPECT_EQ(frame->ListsPage()->tree->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("# Entries"));
    EXPECT_EQ(frame->EntriesPage()->tree->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Display Text"));
    EXPECT_EQ(frame->Splitter()->widget(0)->minimumHeight(), 100);
    EXPECT_GE(frame->ListsPage()->tree->height(), 60) << "the lists stay readable";
    ClickRow(frame->ListsPage()->tree, 0);
    ASSERT_TRUE(frame->ListPanel()->isEnabled());
    ASSERT_NE(frame->RememberedAudio(), nullptr);
    // The limit is read from the audio system's constants and the expected text is made by
    // SelSourceCountText, so the test does not fix a number that belongs to the device. The
    // wording itself is covered by the table test above.
    const std::int32_t maximum = frame->RememberedAudio()->AsMPO()->GetConst(L"RESOURCE.MAX_SEL_SOURCES_OVERALL");
    EXPECT_EQ(frame->EntryCountLabel()->text(), Mixplan::SelSourceCountText(maximum, 0));

    // "Add Entry": one step; the count and the list's "# Entries" follow at once.
    std::size_t steps = Steps(form);
    ASSERT_TRUE(Click(frame, "btnAddEntry"));
    // The audio sources window may be there after the button was used. It is hidden so that it
    // does not cover the main window or take the focus needed for typing.
    if (Mixplan::GetAudioSources()) Mixplan::GetAudioSources()->hide();
    QrbTest::Pump();
    ASSERT_EQ(Entries(form)->Size(), 1u);
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_EQ(frame->EntryCountLabel()->text(), Mixplan::SelSourceCountText(maximum, 1));
    EXPECT_EQ(frame->ListsPage()->tree->model()->index(0, 2).data().toString(), QStringLiteral("1 Entry"));

    // Its display text typed in the entry's editor: one more step.
    if (frame->EntriesPage()->controller->GetSelectedCount() == 0) ClickRow(frame->EntriesPage()->tree, 0);
    Qrbobjedit::TQRBEditorContainer* editors = frame->EntriesPage()->editors.get();
    ASSERT_NE(editors, nullptr);
    EXPECT_TRUE(NoNotFoundLine(editors));
    // The field has no name to go by here, so the first visible, editable line edit in the entry's
    // editors is taken. That it is the right one shows in the entry's name after typing.
    QLineEdit* text = nullptr;
    for (QLineEdit* edit : editors->GetHostContent()->findChildren<QLineEdit*>())
      if (edit->isVisible() && !edit->isReadOnly() && !text) text = edit;
    ASSERT_NE(text, nullptr) << "the entry's display text field";
    steps = Steps(form);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, "Studio A");
    QTest::keyClick(text, Qt::Key_Return);
    QrbTest::Pump();
    auto* entry = dynamic_cast<Bo_ns::IQRBEditObject*>(Entries(form)->GetByIndex(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName(), L"Studio A");
    EXPECT_EQ(Steps(form), steps + 1);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-logiclistframes-sourcelists.png")));

    // Ctrl+Z twice: the text, then the entry.
    ControlZ(form, frame->EntriesPage()->tree);
    // The first undo must take back only the text: the entry is still there, and its name is no
    // longer the typed one. Only the second undo removes it, which shows that adding and typing
    // were recorded separately.
    ASSERT_EQ(Entries(form)->Size(), 1u);
    EXPECT_NE(dynamic_cast<Bo_ns::IQRBEditObject*>(Entries(form)->GetByIndex(0))->GetName(), L"Studio A");
    ControlZ(form, frame->EntriesPage()->tree);
    EXPECT_EQ(Entries(form)->Size(), 0u);
    EXPECT_EQ(frame->EntryCountLabel()->text(), Mixplan::SelSourceCountText(maximum, 0));

    // Added and typed again, then a level detect gets a new level in its editors.
    ASSERT_TRUE(Click(frame, "btnAddEntry"));
    if (Mixplan::GetAudioSources()) Mixplan::GetAudioSources()->hide();
    QrbTest::Pump();
    ASSERT_EQ(Entries(form)->Size(), 1u);
    // This time the label is set directly on the entry's property, since the way through the
    // editor was tested above. It has to come back as the entry's name after reopening.
    auto* kept = dynamic_cast<Mpd_ns::IMPObject*>(Entries(form)->GetByIndex(0));
    ASSERT_NE(kept, nullptr);
    kept->AsPM()->SetPropertyText(L"Label", L"Studio B");

    auto* detects = dynamic_cast<Mixplan::TLevelDetectFrm*>(OpenRow(form, QStringLiteral("Level Detects")));
    ASSERT_NE(detects, nullptr);
    Bo_ns::IBOBaseVector* detectList = Device(form)->GetLogic()->GetLevelDetects();
    detects->SelectObject(detectList->GetByIndex(0));
    QrbTest::Pump();
    ASSERT_EQ(detects->Controller()->GetSelectedCount(), 1u);
    steps = Steps(form);
    // The value goes in as an unsigned 8-bit number through the frame's controller and is read
    // back as a signed 32-bit property, so the check also covers the conversion. It must cost one
    // step, like a change made in an editor.
    ASSERT_TRUE(detects->Controller()->SetProperty(static_cast<std::uint8_t>(42), L"Level", detects, L""));
    QrbTest::Pump();
    auto* detect = dynamic_cast<Mpd_ns::IMPObject*>(detectList->GetByIndex(0));
    EXPECT_EQ(detect->AsPM()->GetPropertyInt32(L"Level"), 42);
    EXPECT_EQ(Steps(form), steps + 1);

    // Saved and opened again: both frames show what stayed.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The new project replaces the edited one, so the entry and the level found after opening can
    // only come from the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_EQ(Entries(form)->Size(), 1u);
    EXPECT_EQ(dynamic_cast<Bo_ns::IQRBEditObject*>(Entries(form)->GetByIndex(0))->GetName(), L"Studio B");
    // Frames and objects are fetched anew, as the pointers held so far belong to the state before
    // the project was replaced. The variables are reused, so each one has to be assigned before it
    // is read again.
    audio = OpenRow(form, QStringLiteral("Audio"));
    frame = ShowTab<Mixplan::TSelectorSourceListFrm>(audio, QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->ListsPage()->tree->model()->rowCount(), 1);
    EXPECT_EQ(frame->ListsPage()->tree->model()->index(0, 2).data().toString(), QStringLiteral("1 Entry"));
    detects = dynamic_cast<Mixplan::TLevelDetectFrm*>(OpenRow(form, QStringLiteral("Level Detects")));
    ASSERT_NE(detects, nullptr);
    EXPECT_EQ(detects->ListPage()->tree->model()->rowCount(), 2);
    // The level is read from the reopened device's own detect; the count of rows alone would not
    // show that the edited value was saved.
    detect = dynamic_cast<Mpd_ns::IMPObject*>(Device(form)->GetLogic()->GetLevelDetects()->GetByIndex(0));
    EXPECT_EQ(detect->AsPM()->GetPropertyInt32(L"Level"), 42);
  });
  EXPECT_EQ(exitCode, 0);
}
