// The selector source lists and the snapshot logics in the running program, on a saved project
// of a sample device: on the "Audio" row a source list is added on the "Selector Source Lists"
// tab, an entry added (the "Audio Sources" window opens for its left source) and one inserted
// before it, a unit signal dropped onto the first entry's right column and Ctrl+Z takes it
// back; below "Mixer 1", on the "Fader Channels" row, a snapshot logic is added on its tab and
// the "Timers" tab lists the mixer's timers; saved and opened again, all is there. The grabbed
// windows are saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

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

namespace {

using Mixplan::TMPMainForm;

// Asks the form for the active project on each call, so the helpers built on it still give current
// objects after the project has been closed and another one opened.
Mpd_ns::IBaseDevice* SlpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* SlpLists(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = SlpDevice(form);
  return device ? device->GetAudio()->GetSelSourceLists() : nullptr;
}

// Entries of the first source list only. The size is tested before index 0 is read, so a device
// without lists gives null.
Bo_ns::IBOBaseVector* SlpEntries(TMPMainForm& form) {
  Bo_ns::IBOBaseVector* lists = SlpLists(form);
  auto* list = lists && lists->Size() > 0 ? dynamic_cast<Mpd_ns::ISelSourceList*>(lists->GetByIndex(0)) : nullptr;
  return list ? list->GetSources() : nullptr;
}

// The first virtual mixer, in which the test counts what was added on the tabs below the "Mixer 1"
// row.
Mpd_ns::IVirtualMixer* SlpMixer(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = SlpDevice(form);
  return device ? dynamic_cast<Mpd_ns::IVirtualMixer*>(device->GetVirtualMixers()->GetByIndex(0)) : nullptr;
}

// The first input signal of the device's units.
Mpd_ns::TAudioID SlpInput(TMPMainForm& form) {
  // Goes through the units and their channels in order and takes the first ID that is no output
  // and has a value other than 0. If nothing fits, a default ID is returned, and the caller tests
  // its value against 0.
  Mpd_ns::IBaseDevice* device = SlpDevice(form);
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  // The null test stands in the loop condition, so a missing vector is treated like an empty one;
  // the channels are handled the same way.
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(u));
    Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t i = 0; channels && i < channels->Size(); ++i)
      if (auto* channel = dynamic_cast<Mpd_ns::TIOChannel*>(channels->GetByIndex(i))) {
        // A copy, so the result stays usable whatever later happens to the channel.
        Mpd_ns::TAudioID id = channel->GetAudioID(0);
        if (!id.IsOutput() && id.GetValue() != 0) return id;
      }
  }
  return Mpd_ns::TAudioID();
}

// The starting row is the caller's choice, which matters when a caption may occur more than once:
// started at the "Mixer 1" row, the search finds the "Fader Channels" row below that mixer. Each
// visited branch is expanded before its rows are counted and stays open.
QModelIndex SlpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Depth 0 compares the direct children of the starting row and depth 3 is the last that
    // compares at all, so the search reaches four levels down.
    if (depth < 3) {
      const QModelIndex found = SlpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Takes an index, not a caption, so the result of a search can be handed over directly: an invalid
// index, meaning not found, simply gives null. Where the wanted page sits in a tab of a host
// frame, callers ignore this result and ask HostTabFrame.
Mixplan::TListPagesFrm* SlpOpen(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

void SlpShowTab(Mixplan::TListPagesFrm& frame, Mixplan::TListPagesFrm::TPage& page) {
  ASSERT_NE(frame.Tabs(), nullptr);
  int tab = frame.Tabs()->indexOf(page.widget);
  // A page beside another stands on that page's tab.
  for (QWidget* at = page.widget; tab < 0 && at; at = at->parentWidget()) tab = frame.Tabs()->indexOf(at);
  // indexOf gives -1 for a widget that is not itself a tab. The climb above goes from parent to
  // parent until one of them is, so a page sharing a tab with another ends at the tab that holds
  // both; still -1 means that no parent is a tab.
  ASSERT_GE(tab, 0);
  QTabBar* bar = frame.Tabs()->tabBar();
  // The tab is clicked on the bar, not set by index, so the change of page takes the same way as
  // for a user.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

void SlpClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Looks first for a child of the page named "Btn" plus the action, so "ECA_ADD" becomes
// "BtnECA_ADD". Failing that, it climbs to the enclosing frame and looks for the bare name, such
// as "btnAddList". False means that the button is missing or disabled, and nothing was clicked.
bool SlpClick(Mixplan::TListPagesFrm::TPage& page, const char* action) {
  auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(action));
  // The source lists frame's buttons carry the form's names.
  QWidget* frame = page.widget;
  while (frame && !dynamic_cast<Mixplan::TListPagesFrm*>(frame)) frame = frame->parentWidget();
  if (!button && frame) button = frame->findChild<QPushButton*>(QString::fromLatin1(action));
  if (!button) return false;
  // The binder refreshes the buttons' states first; without this the next test could still see the
  // state from before the last selection or edit.
  page.binder->Update();
  if (!button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The window is made active before the focus is set, because the "Audio Sources" window may have
// been in front and keys should reach the main window's widget.
void SlpControlZ(TMPMainForm& form, QWidget* focus) {
  QApplication::setActiveWindow(&form);
  focus->setFocus();
  QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump();
}

// Expects an active project. The test reads the count right before an action and expects exactly
// one more after it, which proves both that a step was made and that it was a single one.
std::size_t SlpSteps(TMPMainForm& form) {
  return form.App()->GetProjManager()->GetActiveProject()->GetUndoManager()->GetStepCount();
}

}  // namespace

TEST(MixplanSelectorLists, ASourceListItsEntriesAndASnapshotLogicEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::wstring file = Platform::FromUtf8(folders.File("selectors.qp9").string());
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The project is saved before the first edit, so the "Project modified" checked after adding
    // the list is the work of that edit and not left from building the sample.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    ASSERT_TRUE(std::filesystem::exists(folders.File("selectors.qp9")));
    QTreeView& view = *form.TreeFrame()->Tree();

    // "Audio", "Selector Source Lists": a list added, one step.
    (void)SlpOpen(form, SlpFindRow(view, view.model()->index(0, 0), QStringLiteral("Audio")));
    Mixplan::TListPagesFrm* frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    // Pages are found by kind, not by position, so the order of the tabs does not matter here.
    Mixplan::TListPagesFrm::TPage* lists = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSrcList);
    Mixplan::TListPagesFrm::TPage* entries = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSourceItems);
    ASSERT_TRUE(lists && lists->controller && entries && entries->controller);
    ASSERT_TRUE(lists->tree->isVisible());
    ASSERT_TRUE(entries->tree->isVisible()) << "the entries stand below the lists";
    ASSERT_EQ(SlpLists(form)->Size(), 0u);
    std::size_t steps = SlpSteps(form);
    ASSERT_TRUE(SlpClick(*lists, "btnAddList"));
    ASSERT_EQ(SlpLists(form)->Size(), 1u);
    EXPECT_EQ(SlpSteps(form), steps + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The entries page works on the selected list. "Add" may have selected the new one already;
    // only if not is its row clicked.
    if (lists->controller->GetSelectedCount() == 0) SlpClickRow(*lists, 0);
    // The count text follows the number: "0 Entries" here, "1 Entry" after the first addition and
    // "2 Entries" after reopening.
    EXPECT_EQ(lists->tree->model()->index(0, 2).data().toString(), QStringLiteral("0 Entries"));

    // An entry added: the "Audio Sources" window opens for its left source.
    ASSERT_NE(entries->controller->GetContext(), nullptr) << "the selected list's entries";
    steps = SlpSteps(form);
    ASSERT_TRUE(SlpClick(*entries, "btnAddEntry"));
    ASSERT_EQ(SlpEntries(form)->Size(), 1u);
    EXPECT_EQ(SlpSteps(form), steps + 1);
    ASSERT_NE(Mixplan::GetAudioSources(), nullptr);
    EXPECT_TRUE(Mixplan::GetAudioSources()->isVisible()) << "Add opens the left source's choice";
    // Hidden again so that it does not stay in front of the main window during the next clicks.
    Mixplan::GetAudioSources()->hide();
    QrbTest::Pump();
    EXPECT_EQ(lists->tree->model()->index(0, 2).data().toString(), QStringLiteral("1 Entry"));

    // One inserted before it, one step.
    Bo_ns::IBlockObject* first = SlpEntries(form)->GetByIndex(0);
    // Inserting goes by the selected entry, so exactly one has to be selected before the button is
    // pressed.
    SlpClickRow(*entries, 0);
    ASSERT_EQ(entries->controller->GetSelectedCount(), 1u);
    steps = SlpSteps(form);
    ASSERT_TRUE(SlpClick(*entries, "btnInsertEntry"));
    Mixplan::GetAudioSources()->hide();
    QrbTest::Pump();
    ASSERT_EQ(SlpEntries(form)->Size(), 2u);
    EXPECT_EQ(SlpSteps(form), steps + 1);
    EXPECT_EQ(SlpEntries(form)->GetByIndex(1), first) << "the new entry stands before the selected one";

    // A unit signal dropped onto the first entry's right column, one step; Ctrl+Z takes it back.
    Mpd_ns::TAudioID input = SlpInput(form);
    ASSERT_NE(input.GetValue(), 0u);
    {
      int control = 0;
      Qrbobjedit::TQRBEditCtrlDragObject drag(&control, nullptr);
      // The drag is given the address of the local ID, which therefore has to outlive it; the
      // inner block ends the drag before the undo.
      drag.AddSrcObject(static_cast<Bo_ns::IQRBEditObject*>(&input), false, nullptr);
      // Row 0 and column 3 aim at the right source of the first entry, the same cell whose text is
      // read after the drop.
      drag.TargetIndex = 0;
      drag.TargetColumn = 3;
      drag.SetParam(L"AssignDirect", false);
      drag.AddHitObject(entries->controller->GetElementAt(nullptr, 0), false, 0, nullptr);
      // The query decides whether the drop is accepted and comes first. The steps are counted only
      // after it, so the one expected step belongs to the drop.
      entries->controller->QueryDropHandler(&drag);
      ASSERT_TRUE(drag.Accept);
      steps = SlpSteps(form);
      ASSERT_TRUE(entries->controller->DoDragDrop(&drag, 0, 0));
      QrbTest::Pump();
    }
    EXPECT_EQ(SlpSteps(form), steps + 1);
    auto* entry = dynamic_cast<Mpd_ns::TSelSource*>(SlpEntries(form)->GetByIndex(0));
    ASSERT_NE(entry, nullptr);
    // Reads the entry's right source anew at each call, so the same lambda shows the value after
    // the drop and again after the undo. An entry without such an ID gives 0.
    auto right = [&] {
      auto* id = dynamic_cast<Mpd_ns::TAudioID*>(entry->GetRight());
      return id ? id->GetValue() : 0u;
    };
    EXPECT_EQ(right(), input.GetValue());
    EXPECT_EQ(entries->tree->model()->index(0, 3).data().toString().toStdWString(), input.GetName(1, 1, 0, 0));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-selectors-entries.png")));
    SlpControlZ(form, entries->tree);
    EXPECT_NE(right(), input.GetValue()) << "Ctrl+Z took the drop back";
    // Still two entries: the undo took back the drop alone and not the insertion before it.
    EXPECT_EQ(SlpEntries(form)->Size(), 2u);

    // "Mixer 1", "Fader Channels": a snapshot logic added on its tab; the timers on theirs.
    const QModelIndex mixerRow = SlpFindRow(view, view.model()->index(0, 0), QStringLiteral("Mixer 1"));
    ASSERT_TRUE(mixerRow.isValid());
    frame = SlpOpen(form, SlpFindRow(view, mixerRow, QStringLiteral("Fader Channels")));
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* snapshots = frame->PageOfKind(Qrbobjedit::kCtrlTypeSnapshotLogic);
    Mixplan::TListPagesFrm::TPage* timers = frame->PageOfKind(Qrbobjedit::kCtrlTypeTimer);
    ASSERT_TRUE(snapshots && snapshots->controller && timers && timers->controller);
    // The page has to be on show before its button is pressed, since the snapshot logics and the
    // timers stand on different tabs of one frame.
    SlpShowTab(*frame, *snapshots);
    steps = SlpSteps(form);
    ASSERT_TRUE(SlpClick(*snapshots, "ECA_ADD"));
    ASSERT_EQ(SlpMixer(form)->GetSnapshotLogics()->Size(), 1u);
    EXPECT_EQ(SlpSteps(form), steps + 1);
    EXPECT_EQ(snapshots->tree->model()->rowCount(), 1);
    EXPECT_EQ(snapshots->tree->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-selectors-snapshots.png")));
    SlpShowTab(*frame, *timers);
    // Compared with the mixer's own number of timers and not with a fixed figure, so the check
    // holds for whatever the sample project contains.
    EXPECT_EQ(timers->tree->model()->rowCount(), static_cast<int>(SlpMixer(form)->GetTimers()->Size()));
    EXPECT_TRUE(timers->buttons.empty()) << "the timers have no actions of their own";

    // Saved and opened again.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // The empty project between saving and opening makes sure that the lists found below come from
    // the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(file);
    form.Action("FileOpen")->trigger();
    QrbTest::Pump();
    // The entries and pages taken earlier belong to the closed project, so from here everything is
    // fetched again through the helpers and the reopened row.
    ASSERT_NE(SlpDevice(form), nullptr);
    ASSERT_EQ(SlpLists(form)->Size(), 1u);
    ASSERT_EQ(SlpEntries(form)->Size(), 2u);
    EXPECT_EQ(SlpMixer(form)->GetSnapshotLogics()->Size(), 1u);
    (void)SlpOpen(form, SlpFindRow(view, view.model()->index(0, 0), QStringLiteral("Audio")));
    frame = QrbTest::HostTabFrame(form.GetActiveFrame(), QStringLiteral("Selector Source Lists"));
    ASSERT_NE(frame, nullptr);
    lists = frame->PageOfKind(Qrbobjedit::kCtrlTypeSelSrcList);
    ASSERT_TRUE(lists && lists->controller);
    EXPECT_EQ(lists->tree->model()->rowCount(), 1);
    // One entry was added and one inserted, and the undone drop changed neither, so the reopened
    // list must count two.
    EXPECT_EQ(lists->tree->model()->index(0, 2).data().toString(), QStringLiteral("2 Entries"));
  });
  EXPECT_EQ(exitCode, 0);
}
