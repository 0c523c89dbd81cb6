// The selector source lists in the running program, the entry limit at 2 and the snapshot-logic
// limit at 2: on the "Audio" row two lists are added with "Add", the first list filled with two
// entries, after which "Add..." is off in both lists; Ctrl+Z frees a place, and an audio ID
// dropped below the last row of the second list's right column adds an entry with it as its
// right source. On "Mixer 1" > "Fader Channels" two snapshot logics fill the mixer and "Add" goes
// off. Saved and opened again, all of it is there. The grabbed window is saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBAudioSources.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/Ctrlselector.h"
#include "QRBMPLogic/Ctrlsnapshotlogic.h"
#include "support/ListPageTabs.h"

namespace reviewsellistsprogram {

using Mixplan::TMPMainForm;

// Each call looks the device up anew from the active project, so the helpers built on it also work
// after the project has been closed and opened again. Null when no project is active or the first
// net device is not an IBaseDevice.
Mpd_ns::IBaseDevice* RslDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// Passes a missing device on as null, which RslEntries relies on.
Bo_ns::IBOBaseVector* RslLists(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RslDevice(form);
  return device ? device->GetAudio()->GetSelSourceLists() : nullptr;
}

// The index is checked against Size() before GetByIndex(), so a list that does not exist gives
// null, just as a missing device does. Indexes count from 0: the second list is 1.
Bo_ns::IBOBaseVector* RslEntries(TMPMainForm& form, std::uint32_t list) {
  Bo_ns::IBOBaseVector* lists = RslLists(form);
  auto* found = lists && lists->Size() > list ? dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(list)) : nullptr;
  return found ? found->GetSources() : nullptr;
}

// Takes the mixer at index 0 of the device, the one whose snapshot logics the test counts before
// and after reopening.
Mpd_ns::IVirtualMixer* RslMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RslDevice(form);
  return device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
}

// The second input signal of the device's units.
Mpd_ns::TAudioID RslInput(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = RslDevice(form);
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  // Counts across unit borders: with one input in the first unit, the first input of the next unit
  // is the second one found.
  int seen = 0;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(u));
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i))) {
        Mpd_ns::TAudioID id = channel->GetAudioID(0);
        // The order of the conditions matters: the counter moves on only for a signal that is an
        // input with a nonzero value. For an output, an input, a zero ID and an input, the last
        // one is returned.
        if (!id.IsOutput() && id.GetValue() != 0 && ++seen == 2) return id;
      }
  }
  // Reached with fewer than two inputs. The test asserts a nonzero value before it uses the ID.
  return Mpd_ns::TAudioID();
}

// Gives 0 for an object that is no entry, for an entry without a right source and for a right
// source that is not an audio ID. A comparison with a nonzero ID therefore fails in all three
// cases.
std::uint32_t RslRightOf(Bo_ns::IBlockObject* object) {
  auto* entry = dynamic_cast<Mpd_ns::TSelSource*>(object);
  auto* id = entry ? dynamic_cast<Mpd_ns::TAudioID*>(entry->GetRight()) : nullptr;
  return id ? id->GetValue() : 0u;
}

// Searches depth first, comparing a row before its children, so of several rows with the same
// caption the topmost one is found. An invalid index is returned when nothing matches.
QModelIndex RslFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Rows under a collapsed parent have no rectangle in a QTreeView, so each parent is expanded on
  // the way down. RslOpen needs that rectangle for its click.
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // The first call looks at depth 0 and the last recursion at depth 3, so captions are found
    // down to four levels below the given parent.
    if (depth < 3) {
      const QModelIndex found = RslFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens a page as a user does, by a click on the tree row. The row is scrolled into view before
// its rectangle is read, because visualRect() is in viewport coordinates and changes with
// scrolling. An invalid row gives null without a click.
Mixplan::TListPagesFrm* RslOpen(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Returns void because the ASSERT macros need that. A failed one leaves this helper but not the
// test that called it.
void RslShowTab(Mixplan::TListPagesFrm& frame, Mixplan::TListPagesFrm::TPage& page) {
  // A frame of its own on the host's tab shows all its lists at once.
  if (!frame.Tabs() && frame.isVisible()) return;
  ASSERT_NE(frame.Tabs(), nullptr);
  int tab = frame.Tabs()->indexOf(page.widget);
  // The page's widget may lie deeper inside the tab's widget, where indexOf() gives -1. The loop
  // then climbs the parents until one is a tab: a page within a panel that is tab 1 ends with tab
  // = 1.
  for (QWidget* at = page.widget; tab < 0 && at; at = at->parentWidget()) tab = frame.Tabs()->indexOf(at);
  ASSERT_GE(tab, 0);
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

// A plain click without modifiers, so the row replaces any earlier selection. It does not scroll,
// so the row must already be in view.
void RslClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Looks first for a button named "Btn" plus the action, such as BtnECA_ADD, inside the page. If
// there is none, three actions have a second name that is searched in the whole enclosing frame.
// Null when both searches fail.
QPushButton* RslButton(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  // The source lists frame's buttons carry the form's names.
  const std::string name(action);
  const char* own = name == "ECA_SRCADD" ? "btnAddEntry" : name == "ECA_SRCINSERT" ? "btnInsertEntry"
                    : name == "ECA_ADD"  ? "btnAddList"
                                         : nullptr;
  QWidget* frame = page.widget;
  while (frame && !dynamic_cast<Mixplan::TListPagesFrm*>(frame)) frame = frame->parentWidget();
  if (!button && own && frame) button = frame->findChild<QPushButton*>(QString::fromLatin1(own));
  // The binder sets the buttons' state from the actions, so it is updated before a caller reads
  // isEnabled().
  page.binder->Update();
  return button;
}

// A missing button counts as not enabled.
bool RslEnabled(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  QPushButton* button = RslButton(page, action);
  return button && button->isEnabled();
}

// Clicks only a button that is enabled and returns false otherwise, so an ASSERT_TRUE around it
// also proves that the action was offered.
bool RslClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  QPushButton* button = RslButton(page, action);
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  // GetAudioSources() can be null. Where the window exists it is hidden after the click, and the
  // second pump lets that take effect before the next step.
  if (Mixplan::GetAudioSources()) Mixplan::GetAudioSources()->hide();
  QrbTest::Pump();
  return true;
}

// The form is made the active window first, since a widget receives the keyboard focus only in an
// active window.
void RslControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// Needs an active project, as nothing on the way is checked for null.
std::size_t RslSteps(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager()->GetStepCount();
}

// Starts from the built-in text on each call, so limits set earlier do not add up. A line whose
// name is not among the built-in ones changes nothing, because lines are replaced and not
// appended.
void RslLimits(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> text = Mpd_ns::TConstants::GetBuiltInText();
  for (const std::wstring& line : lines) {
    // The key keeps its "=", as in "MAX_SNAPSHOT_LOGICS=", so a constant whose name merely begins
    // the same way is left alone. Each line passed in must contain an "=".
    const std::wstring key = line.substr(0, line.find(L'=') + 1);
    for (std::wstring& built : text)
      if (built.rfind(key, 0) == 0) built = line;
  }
  Mpd_ns::TConstants::Instance().SetLines(text);
}

// A row or column outside the model gives an empty string.
QString RslCell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->index(row, column).data().toString();
}

}  // namespace reviewsellistsprogram

using namespace reviewsellistsprogram;

TEST(ReviewSelectorListsProgram, TheSharedEntryLimitADropBelowTheLastRowAndTheMixersLimitSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("review-selectors.qp9").string());
  // Set before the program starts, so the form works with the small limits from its first moment.
  RslLimits({L"MAX_SEL_SOURCES_OVERALL=2", L"MAX_SNAPSHOT_LOGICS=2"});
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    // The project was built in the manager and not through the form, so the tree is refreshed by
    // hand.
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The name is queued before the action is triggered, because the dialog asks for it while
    // trigger() is still running.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    QTreeView& view = *form.TreeFrame()->Tree();

    (void)RslOpen(form, RslFindRow(view, view.model()->index(0, 0), QStringLiteral("Audio")));
    Mixplan::TListPagesFrm* frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* lists = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSrcList);
    Mixplan::TListPagesFrm::TPage* entries = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSourceItems);
    ASSERT_TRUE(lists && lists->controller && entries && entries->controller);
    RslShowTab(*frame, *lists);
    ASSERT_TRUE(RslClick(*lists, "ECA_ADD"));
    ASSERT_TRUE(RslClick(*lists, "ECA_ADD"));
    ASSERT_EQ(RslLists(form)->Size(), 2u);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));

    // The first list filled: "Add..." and "Insert" are off there and in the second list.
    RslClickRow(*lists, 0);
    // Proves that the entries page has followed the click to the first list. Otherwise the next
    // two clicks could fill the wrong one.
    ASSERT_EQ(entries->controller->GetContext(), RslEntries(form, 0)->GetBlockObject());
    ASSERT_TRUE(RslClick(*entries, "ECA_SRCADD"));
    ASSERT_TRUE(RslClick(*entries, "ECA_SRCADD"));
    ASSERT_EQ(RslEntries(form, 0)->Size(), 2u);
    EXPECT_EQ(RslCell(*lists, 0, 2), QStringLiteral("2 Entries")) << "the list's row counts its entries at once";
    EXPECT_FALSE(RslEnabled(*entries, "ECA_SRCADD"));
    // A row is selected first, so a missing selection cannot be the reason why "Insert" is off.
    RslClickRow(*entries, 0);
    EXPECT_FALSE(RslEnabled(*entries, "ECA_SRCINSERT"));
    RslClickRow(*lists, 1);
    ASSERT_EQ(entries->controller->GetContext(), RslEntries(form, 1)->GetBlockObject());
    EXPECT_EQ(RslCell(*lists, 1, 2), QStringLiteral("0 Entries"));
    // 2 entries in the first list and 0 in this one make 2 of 2.
    EXPECT_FALSE(RslEnabled(*entries, "ECA_SRCADD")) << "the limit counts the first list's entries";

    // Ctrl+Z takes the second entry back: a place is free in the second list.
    RslControlZ(form, lists->tree);
    // With 1 + 0 entries in the two lists, one place of the two is free again.
    EXPECT_EQ(RslEntries(form, 0)->Size(), 1u);
    EXPECT_EQ(RslCell(*lists, 0, 2), QStringLiteral("1 Entry"));
    RslClickRow(*lists, 1);
    EXPECT_TRUE(RslEnabled(*entries, "ECA_SRCADD"));

    // An audio ID dropped below the last row in the right column adds an entry with it.
    Mpd_ns::TAudioID input = RslInput(form);
    // RslRightOf gives 0 for an entry without a right source, so a zero ID here would let the
    // later comparison pass without a real drop.
    ASSERT_NE(input.GetValue(), 0u);
    std::size_t steps = RslSteps(form);
    {
      // The drag is built by hand instead of by mouse moves. It holds the address of this variable
      // and of the audio ID, and the inner block ends it before the results are checked.
      int control = 0;
      Qrbobjedit::TQRBEditCtrlDragObject drag(&control, nullptr);
      drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&input), false, nullptr);
      drag.TargetIndex = -1;
      // Column 3 is the one in which the right source's name is read back after the drop.
      drag.TargetColumn = 3;
      drag.SetParam(L"AssignDirect", false);
      // The count includes the marked row, so it is at least 1 even though this list has no
      // entries. The assertion also keeps the unsigned rows - 1 from wrapping round.
      const std::uint32_t rows = entries->controller->GetElementCount(nullptr, false, false);
      ASSERT_GE(rows, 1u) << "the marked row below the last";
      Bo_ns::IQRBEditObject* marked = entries->controller->GetElementAt(nullptr, rows - 1);
      drag.AddHitObject(marked, false, rows - 1, nullptr);
      // The query comes before the drop, as it settles whether the controller accepts the drag.
      // DoDragDrop is called only when Accept is set.
      entries->controller->QueryDropHandler(&drag);
      ASSERT_TRUE(drag.Accept);
      ASSERT_TRUE(entries->controller->DoDragDrop(&drag, 0, 0));
      QrbTest::Pump();
    }
    ASSERT_EQ(RslEntries(form, 1)->Size(), 1u);
    EXPECT_EQ(RslSteps(form), steps + 1) << "the drop is one step";
    EXPECT_EQ(RslRightOf(RslEntries(form, 1)->GetByIndex(0)), input.GetValue());
    EXPECT_EQ(RslCell(*entries, 0, 3).toStdWString(), input.GetName(1, 1, 0, 0));
    EXPECT_EQ(RslCell(*lists, 1, 2), QStringLiteral("1 Entry"));
    EXPECT_FALSE(RslEnabled(*entries, "ECA_SRCADD")) << "full again";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-selector-lists.png")));

    // "Mixer 1" > "Fader Channels": two snapshot logics fill the mixer.
    const QModelIndex mixerRow = RslFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    // The row serves as the parent of the next search, so "Fader Channels" is taken from this
    // mixer. An invalid index would start that search at the tree's root.
    ASSERT_TRUE(mixerRow.isValid());
    frame = RslOpen(form, RslFindRow(view, mixerRow, QStringLiteral("Fader Channels")));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* snapshots = frame->PageOfKind(Qrbobjedit::kCtrlTypeSnapshotLogic);
    ASSERT_TRUE(snapshots && snapshots->controller);
    RslShowTab(*frame, *snapshots);
    ASSERT_TRUE(RslClick(*snapshots, "ECA_ADD"));
    ASSERT_TRUE(RslClick(*snapshots, "ECA_ADD"));
    ASSERT_EQ(RslMixer(form)->GetSnapshotLogics()->Size(), 2u);
    EXPECT_FALSE(RslEnabled(*snapshots, "ECA_ADD")) << "the mixer's maximum";
    EXPECT_EQ(RslCell(*snapshots, 1, 0), QStringLiteral("2"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-selector-snapshots.png")));

    // Saving, then FileNew, then opening means that what is checked below has been read from the
    // file and is not left over in memory.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    ASSERT_NE(RslDevice(form), nullptr);
    ASSERT_EQ(RslLists(form)->Size(), 2u);
    // One entry, since the second was taken back by Ctrl+Z before saving.
    ASSERT_EQ(RslEntries(form, 0)->Size(), 1u);
    ASSERT_EQ(RslEntries(form, 1)->Size(), 1u);
    // The test holds its own copy of the audio ID, so it can still be compared after the first
    // project is gone.
    EXPECT_EQ(RslRightOf(RslEntries(form, 1)->GetByIndex(0)), input.GetValue()) << "the dropped source kept";
    EXPECT_EQ(RslMixer(form)->GetSnapshotLogics()->Size(), 2u);
    (void)RslOpen(form, RslFindRow(view, view.model()->index(0, 0), QStringLiteral("Audio")));
    frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    // The page pointers are fetched again, as the earlier ones belong to frames shown before the
    // project was reopened.
    lists = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSrcList);
    entries = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSourceItems);
    ASSERT_TRUE(lists && lists->controller && entries && entries->controller);
    RslShowTab(*frame, *lists);
    RslClickRow(*lists, 1);
    // 1 + 1 entries read from the file reach the limit of 2 again.
    EXPECT_FALSE(RslEnabled(*entries, "ECA_SRCADD")) << "the limit holds after reopening";
  });
  // The constants are shared by the whole process, so the built-in values are put back for later
  // tests. A failed assertion in the lambda leaves only the lambda, and this line still runs.
  Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
  EXPECT_EQ(exitCode, 0);
}
