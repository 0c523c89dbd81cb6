// The snapshot pages in the running program as a user works them: the built-in type cannot be
// removed, alone or with another; three selected storage positions ticked by one box, a box of
// a row outside the selection ticking that row alone, each one undo step; a snapshot channel's
// label typed in its cell editor, held to 16 characters; saved, opened again, all is there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <functional>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/MixerSnapshot.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlSnapshots.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace {

using Mixplan::TMPMainForm;
using RvsPage = Mixplan::TListPagesFrm::TPage;

// Can be null while no project is open, so the lookups below check it. The test calls it directly
// only where a project is loaded.
Mpd_ns::IMPProject* RvsProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Null without a project, which lets the wait after "FileOpen" call it repeatedly until the device
// is there.
Mpd_ns::IBaseDevice* RvsDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = RvsProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

Bo_ns::IBOBaseVector* RvsTypes(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = RvsProject(form);
  return project && project->GetGlobalData() ? project->GetGlobalData()->GetSnapshotTypes() : nullptr;
}

// Looks the record up by the type's ID and not by its row: type 2 stands in row index 1.
Mpd_ns::ISnapshotPosition* RvsPositions(TMPMainForm& form, std::uint32_t type) {
  Mpd_ns::IBaseDevice* device = RvsDevice(form);
  return device ? dynamic_cast<Mpd_ns::ISnapshotPosition*>(device->GetSnapshotChannelPositions()->GetByID(type))
                : nullptr;
}

// Positions count from 0 and the comments in the test count rows from 1, so position 3 is row 4. A
// type without a record counts as not allowed.
bool RvsAllowed(TMPMainForm& form, std::uint32_t type, std::uint8_t position) {
  Mpd_ns::ISnapshotPosition* record = RvsPositions(form, type);
  return record && record->IsAllowed(position);
}

// Expands each parent before reading its rows and compares a row before going into it. The depth
// stops the recursion after four levels, and an invalid index means that the caption was not
// found.
QModelIndex RvsFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = RvsFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Searches from the tree's first top-level row and clicks what it finds. Null can mean a missing
// row or an active frame without list pages. The test therefore ignores the result for "Global
// Control", whose frame is of another kind.
Mixplan::TListPagesFrm* RvsOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = RvsFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Identifies a page by its controller's type and not by its place in the frame. Pages without a
// controller are skipped. The pointer leads into the frame, so it must not outlive it.
RvsPage* RvsPageOf(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  for (std::size_t i = 0; i < frame.PageCount(); ++i)
    if (frame.Page(i).controller && frame.Page(i).controller->GetControllerTypeID() == kind) return &frame.Page(i);
  return nullptr;
}

// Returns the page only if its tab is current after the click, so a non-null result proves that
// the tab was really switched. A frame without tabs gives null.
RvsPage* RvsShowTab(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  RvsPage* page = RvsPageOf(frame, kind);
  if (!page || !frame.Tabs()) return nullptr;
  const int tab = QrbTest::TabOfPage(frame, *page);
  if (tab < 0) return nullptr;
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
  return frame.Tabs()->currentIndex() == tab ? page : nullptr;
}

// Shift or Ctrl in the modifiers extends the selection as in the running program. The column
// matters where a cell is to be edited afterwards.
void RvsClickRow(RvsPage& page, int row, Qt::KeyboardModifiers modifiers = {}, int column = 0) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, column);
  ASSERT_TRUE(index.isValid());
  // Scrolled and pumped before visualRect() is read, since the rectangle is in viewport
  // coordinates and a click outside the visible area would miss the row.
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

void RvsClickBox(RvsPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  // The box is painted by the style and is no widget of its own, so the style is asked where it
  // lies. With the row's rectangle in the option, the answer is in viewport coordinates and fits
  // the click.
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  // Without HasCheckIndicator the style reserves no room for a box and the click would have no
  // target.
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

Qt::CheckState RvsCheck(RvsPage& page, int row) {
  return static_cast<Qt::CheckState>(page.tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

QString RvsCell(RvsPage& page, int row, int column) { return page.tree->model()->index(row, column).data().toString(); }

// Pumps events up to 250 times and stops as soon as the condition holds. It is tested once more at
// the end, so a change during the last pump still counts.
bool RvsWait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

// The global control frame's "Channel Snapshot Types" tab clicked; its frame, once shown.
Mixplan::TChannelSetupFrm* RvsChannelSetup(TMPMainForm& form) {
  // The result of the wait is not used, because the cast after it gives null if the frame did not
  // come.
  RvsWait([&] { return dynamic_cast<Mixplan::TGlobalControlFrm*>(form.GetActiveFrame()) != nullptr; });
  auto* host = dynamic_cast<Mixplan::TGlobalControlFrm*>(form.GetActiveFrame());
  if (!host) return nullptr;
  // The tab is found by its text, so its position in the bar does not matter.
  for (int tab = 0; tab < host->GlobalTabControl->count(); ++tab)
    if (host->GlobalTabControl->tabText(tab) == QStringLiteral("Channel Snapshot Types"))
      QTest::mouseClick(host->GlobalTabControl, Qt::LeftButton, {}, host->GlobalTabControl->tabRect(tab).center());
  // The sub-frame may become current some time after the click, so it is waited for. Null if it
  // does not appear.
  RvsWait([&] { return dynamic_cast<Mixplan::TChannelSetupFrm*>(host->Manager()->GetCurrentFrame()) != nullptr; });
  return dynamic_cast<Mixplan::TChannelSetupFrm*>(host->Manager()->GetCurrentFrame());
}

// The actions are updated first, so the button's state matches the present selection. A hidden
// button counts as not enabled.
bool RvsEnabledNow(Mixplan::TChannelSetupFrm& frame, QPushButton* button) {
  frame.UpdateActions();
  return button->isVisible() && button->isEnabled();
}

// Returns false without clicking when the button is off, so the test notices an action that is not
// offered.
bool RvsPressButton(Mixplan::TChannelSetupFrm& frame, QPushButton* button) {
  if (!RvsEnabledNow(frame, button)) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// The same steps as RvsClickRow for a bare tree, as the channel setup frame has no list page to
// pass.
void RvsClickTreeRow(QTreeView* tree, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// The key goes to the given widget once its window is active and it has the focus.
void RvsUndoKey(TMPMainForm& form, QWidget* target) {
  QApplication::setActiveWindow(&form);
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(20);
}

}  // namespace

// Uses two program runs: the first builds a project and saves it, the second gets the file as its
// argument and does the user's work on it.
TEST(ReviewSnapshotPagesProgram, BuiltInTypeStaysSelectedBoxesTickTogetherLabelHeldTo16SavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("review-snapshots.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Studio");
              ASSERT_NE(device, nullptr);
              // Both channels are inserted between one BeginEdit and its EndEdit, which puts them
              // under the single name "Channels".
              Bo_ns::IUndoManager* undo = RvsProject(form)->GetUndoManager();
              undo->BeginEdit();
              for (int i = 0; i < 2; ++i) ASSERT_NE(device->GetVirtualMixer(0)->InsertFaderChannel(-1), nullptr);
              undo->EndEdit(L"Channels");
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);

  // Started after the first run, so the search for error lines at the end covers the second run
  // alone.
  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // Belongs to the project loaded from the file, so it is used only up to the label edit and not
    // after "FileNew".
    Bo_ns::TUndoManager* undo = RvsProject(form)->GetUndoManager();

    // "Global Control", "Channel Snapshot Types": two types added; type 1 never removable.
    // The global control frame's tab of that name shows the channel setup frame.
    RvsOpenRow(form, QStringLiteral("Global Control"));
    Mixplan::TChannelSetupFrm* setup = RvsChannelSetup(form);
    ASSERT_NE(setup, nullptr);
    QTreeView* types = setup->VSTCSTs;
    ASSERT_TRUE(RvsPressButton(*setup, setup->btnAdd));
    ASSERT_TRUE(RvsPressButton(*setup, setup->btnAdd));
    // One built-in type and two added ones make 3 rows.
    ASSERT_TRUE(RvsWait([&] { return types->model()->rowCount() == 3; }));
    // The IDs run 1, 2, 3 with the rows, so row 0 is the built-in type, row 1 is type 2 and row 2
    // is type 3.
    EXPECT_EQ(RvsTypes(form)->GetByIndex(2)->GetID(), 3u);
    RvsClickTreeRow(types, 0);
    EXPECT_EQ(setup->Types()->GetSelectedCount(), 1u);
    EXPECT_FALSE(RvsEnabledNow(*setup, setup->btnDel)) << "the built-in type alone";
    RvsClickTreeRow(types, 2, Qt::ControlModifier);
    EXPECT_EQ(setup->Types()->GetSelectedCount(), 2u);
    EXPECT_FALSE(RvsEnabledNow(*setup, setup->btnDel)) << "the built-in type with another";
    EXPECT_FALSE(setup->Types()->IsActionEnabled(5)) << "Cut is never offered";
    // A plain click drops the built-in type from the selection. That the button now comes on shows
    // that this type was what kept it off.
    RvsClickTreeRow(types, 2);
    EXPECT_TRUE(RvsEnabledNow(*setup, setup->btnDel)) << "type 3 alone";

    // The device's "Audio" row: type 2 chosen; rows 4 to 6 selected, row 5's box ticks all three.
    Mixplan::TListPagesFrm* frame = RvsOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr);
    RvsPage* deviceTypes = RvsShowTab(*frame, Qrbobjedit::kCtrlTypeChSnap);
    ASSERT_TRUE(deviceTypes && deviceTypes->controller);
    // The types added under "Global Control" appear at the device as well.
    ASSERT_EQ(deviceTypes->tree->model()->rowCount(), 3);
    // Row index 1 is type 2, so the positions page now shows that type's positions.
    RvsClickRow(*deviceTypes, 1);
    RvsPage* positions = RvsPageOf(*frame, Qrbobjedit::kCtrlTypeChSnapPos);
    ASSERT_TRUE(positions && positions->controller);
    RvsClickRow(*positions, 3);
    // Shift extends the selection from row index 3 to 5, which is 3 rows.
    RvsClickRow(*positions, 5, Qt::ShiftModifier);
    ASSERT_EQ(positions->controller->GetSelectedCount(), 3u);
    std::size_t steps = undo->GetStepCount();
    RvsClickBox(*positions, 4);
    EXPECT_EQ(undo->GetStepCount(), steps + 1) << "one step";
    // Positions 2, 6 and 7 just outside the selection must stay off while 3, 4 and 5 are on. The
    // cast to int makes a failure print a number instead of a character.
    for (std::uint8_t p = 2; p <= 7; ++p) EXPECT_EQ(RvsAllowed(form, 2, p), p >= 3 && p <= 5) << int(p);
    for (int r = 3; r <= 5; ++r) EXPECT_EQ(RvsCheck(*positions, r), Qt::Checked) << r;
    // Row 9's box, outside the selection: row 9 alone.
    RvsClickBox(*positions, 8);
    // Counted from the same starting value as before: one step for the three boxes and one for
    // this box.
    EXPECT_EQ(undo->GetStepCount(), steps + 2);
    EXPECT_TRUE(RvsAllowed(form, 2, 8));
    // Position 6 follows the selected rows directly and must still be off.
    EXPECT_FALSE(RvsAllowed(form, 2, 6));
    EXPECT_EQ(RvsCheck(*positions, 8), Qt::Checked);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-snapshot-positions.png")));
    RvsUndoKey(form, positions->tree);
    EXPECT_FALSE(RvsAllowed(form, 2, 8)) << "Ctrl+Z took row 9 back";
    // Position 4 was ticked by the step before, so one Ctrl+Z has taken back just the last step.
    EXPECT_TRUE(RvsAllowed(form, 2, 4));
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);

    // "Mixer Snapshot Channel Mapping": F2 on row 1's label; 17 characters typed, 16 kept.
    RvsPage* mapping = RvsShowTab(*frame, Qrbobjedit::kCtrlTypeChMapping);
    ASSERT_TRUE(mapping && mapping->controller);
    ASSERT_GE(mapping->tree->model()->rowCount(), 1);
    // Kept to prove that the editor opens with the cell's present text.
    const QString oldLabel = RvsCell(*mapping, 0, 1);
    RvsClickRow(*mapping, 0, {}, 1);
    // F2 edits the current cell, so the label in column 1 is made current and the tree gets the
    // focus before the key is sent.
    mapping->tree->setCurrentIndex(mapping->tree->model()->index(0, 1));
    mapping->tree->setFocus();
    QTest::keyClick(mapping->tree, Qt::Key_F2);
    QrbTest::Pump();
    QLineEdit* edit = nullptr;
    // The cell editor is created as a child of the tree. Line edits that are not visible are
    // passed over.
    for (QLineEdit* candidate : mapping->tree->findChildren<QLineEdit*>())
      if (candidate->isVisible()) edit = candidate;
    ASSERT_NE(edit, nullptr) << "F2 opens the label's text edit";
    EXPECT_EQ(edit->maxLength(), 16);
    EXPECT_EQ(edit->text(), oldLabel);
    // With the old text selected, the first key replaces it. Otherwise its characters would count
    // towards the 16 and fewer of the new ones would fit.
    edit->selectAll();
    // The letters A to Q are 17, so the editor refuses the Q.
    QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    // Read after the typing and before Return, so the one added step is the one that takes over
    // the label.
    steps = undo->GetStepCount();
    QTest::keyClick(edit, Qt::Key_Return);
    QrbTest::Pump(20);
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(RvsCell(*mapping, 0, 1), QStringLiteral("ABCDEFGHIJKLMNOP"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-snapshot-label.png")));

    // Saved and opened again.
    dialogs.names.push_back(path);
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // Puts a new project in place of the edited one, so the checks below see what was read from
    // the file.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(path);
    form.Action("FileOpen")->trigger();
    // Waits until a device is present, at most 100 rounds. The assertion after the refresh reports
    // a project that did not load.
    for (int i = 0; i < 100 && !RvsDevice(form); ++i) QrbTest::Pump(20);
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(RvsDevice(form), nullptr);
    ASSERT_EQ(RvsTypes(form)->Size(), 3u);
    // The range goes up to 9 to include position 8, whose tick was undone before saving and must
    // not come back from the file.
    for (std::uint8_t p = 2; p <= 9; ++p) EXPECT_EQ(RvsAllowed(form, 2, p), p >= 3 && p <= 5) << int(p);
    auto* channel = dynamic_cast<Bo_ns::IQRBEditObject*>(RvsDevice(form)->GetSnapshotChannels()->GetByIndex(0));
    ASSERT_NE(channel, nullptr);
    // The label was typed in the mapping's first row and is expected in the device's first
    // snapshot channel, cut to 16 characters.
    EXPECT_EQ(channel->GetName(), L"ABCDEFGHIJKLMNOP");
    // The scripted boxes exist since before the first run, so this covers both runs.
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    // The comparison depends on upper and lower case: "Error" and "ERROR" count, other spellings
    // do not.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
