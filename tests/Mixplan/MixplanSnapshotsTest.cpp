// The snapshot pages in the running program, on a saved project of a sample device: the "Global
// Control" row's "Channel Snapshot Types" lists "(default)"; a type is added and a user group
// ticked for it beside the list; on the device's "Audio" row, "Channel Snapshot Types" with the
// new type selected ticks storage positions 1 and 2; Ctrl+Z takes position 2 back; a mixer snapshot
// channel is mapped in its cell's drop-down list; saved and opened again, all is there. The
// grabbed windows are saved.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Mixplan/GlobalControlFrm.h"
#include "Mixplan/SnapshotFrames.h"
#include "Mixplan/SubFrameManager.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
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

// Looks the project up afresh at each call, so a caller still gets the active one after "FileNew"
// or "FileOpen" has replaced it. The helpers below treat a null result as "nothing open yet".
Mpd_ns::IMPProject* SnpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Takes the first net device of the project, which is the sample device the tests add. Null comes
// back without a project or when the cast does not fit, so the reopening step can poll this
// function until the device is there.
Mpd_ns::IBaseDevice* SnpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = SnpProject(form);
  return project ? dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The snapshot types belong to the project's global data, not to a device. The vector is indexed
// from 0 while the type IDs checked in the test start at 1, so index 1 holds the type with ID 2.
Bo_ns::IBOBaseVector* SnpTypes(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = SnpProject(form);
  return project && project->GetGlobalData() ? project->GetGlobalData()->GetSnapshotTypes() : nullptr;
}

// Here the type is given by its ID, unlike in SnpTypeGroups, which takes an index: the type added
// in the test is SnpRecord(form, 2) but SnpTypeGroups(form, 1). A caller must check for null
// before it asks IsAllowed.
Mpd_ns::ISnapshotPosition* SnpRecord(TMPMainForm& form, std::uint32_t type) {
  Mpd_ns::IBaseDevice* device = SnpDevice(form);
  return device ? dynamic_cast<Mpd_ns::ISnapshotPosition*>(device->GetSnapshotChannelPositions()->GetByID(type))
                : nullptr;
}

// The group IDs of the type's "AuthGroup" that are set, as a bit mask.
std::uint32_t SnpTypeGroups(TMPMainForm& form, std::uint32_t index) {
  // The index is held against the size before GetByIndex is called, so a type that is not in the
  // list ends in a null manager and not in a read past the end.
  Bo_ns::IBOBaseVector* types = SnpTypes(form);
  auto* manager = types && index < types->Size() ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(types->GetByIndex(index))
                                                 : nullptr;
  // The bits are reached through the property's name, so a type without a fitting "AuthGroup"
  // leaves this null and the loop does not run. A mask of 0 therefore means either no group set or
  // no bits found.
  auto* bits = manager ? dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  // Covers the IDs 0 to 15. With IDs 0 and 2 set, the mask becomes 1 | 4 = 5.
  for (std::uint32_t id = 0; bits && id < 16; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// Searches depth first and returns the first row whose first column shows exactly the caption, so
// of two rows with one caption the upper branch wins. The parent is expanded before its rows are
// read, and this stays so: a row under a collapsed parent has an empty visualRect, and SnpOpenRow
// could not click it.
QModelIndex SnpFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // The first call has depth 0, so rows are compared at depths 0 to 3, that is, down to four
    // levels below the starting parent. A branch without a match returns an invalid index and the
    // search goes on with the next sibling.
    if (depth < 3) {
      const QModelIndex found = SnpFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// Opens a row as a user does, with a click in the tree, and then asks the frame that has become
// active for its list pages. The search starts below the first top-level row, so that row's own
// caption is not compared. Null is returned when the caption is not found.
Mixplan::TListPagesFrm* SnpOpenRow(TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = SnpFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect is measured in the viewport's coordinates, so the row has to be scrolled into view
  // first; otherwise the click would land outside the visible part.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Accepts a null page and passes it on as null, so that SnpPage's result can be handed in directly
// and the caller needs one check for "no such page", "no such tab" and "the tab did not open". The
// page is returned only if its tab really became the current one after the click.
Mixplan::TListPagesFrm::TPage* SnpShowTab(Mixplan::TListPagesFrm& frame, Mixplan::TListPagesFrm::TPage* page) {
  if (!page || !frame.Tabs()) return nullptr;
  const int tab = QrbTest::TabOfPage(frame, *page);
  if (tab < 0) return nullptr;
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
  return frame.Tabs()->currentIndex() == tab ? page : nullptr;
}

// The ASSERT needs a void function and leaves only this helper when it fails; the calling test
// records the failure and runs on. The column matters where a cell, not just the row, has to
// become current, as on the mapping page.
void SnpClickRow(Mixplan::TListPagesFrm::TPage& page, int row, int column = 0) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, column);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Clicks the box itself, not the middle of the cell, because a click on the text would only select
// the row. It does not scroll, so the row must already be visible; the test uses it for rows 0 and
// 1.
void SnpClickCheckBox(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  // The style computes where the box lies from the same kind of option a delegate paints with.
  // HasCheckIndicator must be set, or the style reserves no room for a box and the rectangle gives
  // no place to click.
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// A cell without a check state yields an empty variant, which converts to 0, the value of
// Qt::Unchecked. "Unchecked" therefore does not prove that the row has a box.
Qt::CheckState SnpCheckOf(Mixplan::TListPagesFrm::TPage& page, int row) {
  return static_cast<Qt::CheckState>(page.tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

QString SnpCell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->index(row, column).data().toString();
}

// Finds a page by the type ID of its controller, so the order of the tabs does not matter; pages
// without a controller are passed over. The pointer leads into the frame and must not be used once
// that frame is gone.
Mixplan::TListPagesFrm::TPage* SnpPage(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  for (std::size_t i = 0; i < frame.PageCount(); ++i)
    if (frame.Page(i).controller && frame.Page(i).controller->GetControllerTypeID() == kind) return &frame.Page(i);
  return nullptr;
}

}  // namespace

// Runs the program twice. The first run builds the project in code and saves it; the second opens
// that file from the command line and works it through the windows, so its starting point has
// already been through saving and loading. An ASSERT inside a lambda leaves only the lambda, which
// is why the exit code and mappedChannel are checked outside.
TEST(MixplanSnapshots, ATypeGetsAGroupAndTwoPositionsOneUndoneAChannelMappedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("snapshots.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
              ASSERT_NE(device, nullptr);
              Mpd_ns::IGlobalData* global = form.App()->GetProjManager()->GetActiveProject()->GetGlobalData();
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration());
              ASSERT_NE(admin, nullptr);
              // Must come before the save: the second run expects at least three rows in the group
              // list and a name in the third.
              admin->InitGroupLabels();
              // Two fader channels of mixer 1, each with its snapshot channel.
              Bo_ns::IUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
              undo->BeginEdit();
              // The number of channels sets the later expectations: two rows on the mapping page,
              // and a drop-down list in which one of the two channels is already taken.
              for (int i = 0; i < 2; ++i) ASSERT_NE(device->GetVirtualMixer(0)->InsertFaderChannel(-1), nullptr);
              undo->EndEdit(L"Channels");
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);

  QrbTest::LogCapture log;
  // Lives outside the lambda so that it can be checked after the program has ended. It starts at
  // 0, so a run that stops before the mapping is read fails that last check.
  std::uint32_t mappedChannel = 0;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1200, 800);
    form.show();
    form.activateWindow();
    // Key events and shortcuts such as Ctrl+Z depend on an active window, so nothing is clicked
    // before the form has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    // This manager belongs to the project opened at the start. It is used for counting steps only
    // up to the mapping part, before "FileNew" replaces the project.
    Bo_ns::TUndoManager* undo = SnpProject(form)->GetUndoManager();

    // "Global Control", "Channel Snapshot Types": "(default)"; a type added; a group ticked.
    // The global control frame's tab "Channel Snapshot Types" shows the channel setup frame.
    SnpOpenRow(form, QStringLiteral("Global Control"));
    // This row does not lead to a list pages frame, so SnpOpenRow's result is ignored and the
    // active frame is cast here instead.
    auto* host = dynamic_cast<Mixplan::TGlobalControlFrm*>(form.GetActiveFrame());
    ASSERT_NE(host, nullptr);
    // The tab is found by its caption, not its position. If no caption fits, nothing is clicked
    // and the checks below fail.
    for (int tab = 0; tab < host->GlobalTabControl->count(); ++tab)
      if (host->GlobalTabControl->tabText(tab) == QStringLiteral("Channel Snapshot Types"))
        QTest::mouseClick(host->GlobalTabControl, Qt::LeftButton, {}, host->GlobalTabControl->tabRect(tab).center());
    // The sub-frame may change some time after the click, so it is polled for up to 250 rounds.
    // Running out of rounds is no failure in itself; the cast after the loop decides.
    for (int i = 0; i < 250 && !dynamic_cast<Mixplan::TChannelSetupFrm*>(host->Manager()->GetCurrentFrame()); ++i)
      QrbTest::Pump(20);
    auto* setup = dynamic_cast<Mixplan::TChannelSetupFrm*>(host->Manager()->GetCurrentFrame());
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(host->GlobalTabControl->tabText(host->GlobalTabControl->currentIndex()),
              QStringLiteral("Channel Snapshot Types"));
    QTreeView* types = setup->VSTCSTs;
    ASSERT_EQ(types->model()->rowCount(), 1);
    EXPECT_EQ(types->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(types->model()->index(0, 1).data().toString(), QStringLiteral("(default)"));
    // Brings the button's enabled state up to date before it is read, without waiting for the
    // program to do so on its own. A disabled button would ignore the click.
    setup->UpdateActions();
    ASSERT_TRUE(setup->btnAdd->isEnabled());
    QTest::mouseClick(setup->btnAdd, Qt::LeftButton);
    QrbTest::Pump();
    // The data is checked first and the list afterwards with a wait, since the view may follow the
    // change later. This way a failure tells whether the type was not added or just not shown.
    ASSERT_EQ(SnpTypes(form)->Size(), 2u);
    for (int i = 0; i < 250 && types->model()->rowCount() != 2; ++i) QrbTest::Pump(20);
    ASSERT_EQ(types->model()->rowCount(), 2);
    EXPECT_EQ(SnpTypes(form)->GetByIndex(1)->GetID(), 2u);
    {
      // The group ticks apply to the selected type, so the new one, at index 1, has to be selected
      // before a group is clicked.
      const QModelIndex second = types->model()->index(1, 0);
      types->scrollTo(second);
      QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualRect(second).center());
      QrbTest::Pump();
    }
    ASSERT_EQ(setup->Types()->GetSelectedCount(), 1u);
    QTreeView* groups = setup->AuthGroups;
    EXPECT_TRUE(setup->EditGroupBox->isAncestorOf(groups)) << "beside the types";
    ASSERT_GE(groups->model()->rowCount(), 3);
    EXPECT_FALSE(groups->model()->index(2, 1).data().toString().isEmpty()) << "the group's name";
    // Row 2 starts unticked, so the click below can only set the group. Column 0 carries the box,
    // column 1 the name.
    EXPECT_EQ(groups->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The count is taken right before the click, so "steps + 1" shows that ticking a group makes
    // exactly one undo step, however many steps were there before.
    std::size_t steps = undo->GetStepCount();
    {
      const QModelIndex index = groups->model()->index(2, 0);
      QStyleOptionViewItem option;
      option.initFrom(groups);
      // The box is located in the same way as in SnpClickCheckBox, which takes a list page and so
      // does not fit this tree.
      option.rect = groups->visualRect(index);
      option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
      const QRect box = groups->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, groups);
      QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, box.center());
      QrbTest::Pump(20);
    }
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    // The mask is kept as read, not compared with a fixed number, so the test does not depend on
    // which group ID stands in row 2. The same value is expected again after reopening.
    const std::uint32_t groupMask = SnpTypeGroups(form, 1);
    EXPECT_NE(groupMask, 0u) << "the ticked group is the type's";
    // The default type must stay untouched, which shows that the tick went to the selected type
    // alone.
    EXPECT_EQ(SnpTypeGroups(form, 0), 0u);
    EXPECT_EQ(groups->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-types.png")));

    // The device: "Channel Snapshot Types" with the new type selected; positions 1 and 2.
    Mixplan::TListPagesFrm* frame = SnpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr) << "the device's \"Audio\" row shows its list pages";
    Mixplan::TListPagesFrm::TPage* deviceTypes = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnap));
    ASSERT_TRUE(deviceTypes && deviceTypes->controller);
    Mixplan::TListPagesFrm::TPage* positions = SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnapPos);
    ASSERT_TRUE(positions && positions->controller);
    // Both lists lie on one tab, so opening the types' tab also makes the positions visible and
    // clickable.
    EXPECT_EQ(QrbTest::TabOfPage(*frame, *positions), QrbTest::TabOfPage(*frame, *deviceTypes));
    ASSERT_EQ(positions->tree->model()->rowCount(), 250);
    EXPECT_EQ(SnpCell(*positions, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(SnpCell(*positions, 0, 2), QStringLiteral("Ch Snap Type 1 (default)")) << "type 1 may use every position";
    ASSERT_EQ(deviceTypes->tree->model()->rowCount(), 2);
    // Selecting the type drives the other list: the positions' boxes then stand for type 2, as
    // GetSnapshotType confirms, while column 2 goes on naming the types that may use a position.
    SnpClickRow(*deviceTypes, 1);
    auto* positionList = dynamic_cast<Qrbobjedit::TEditControllerChSnapPos*>(positions->controller);
    ASSERT_NE(positionList, nullptr);
    EXPECT_EQ(positionList->GetSnapshotType(), 2u) << "the selected type";
    EXPECT_EQ(SnpCheckOf(*positions, 0), Qt::Unchecked);
    steps = undo->GetStepCount();
    // Positions are shown from 1 but counted from 0 in the rows and in IsAllowed: position 2 is
    // row 1 and IsAllowed(1).
    SnpClickCheckBox(*positions, 0);
    SnpClickCheckBox(*positions, 1);
    // Two ticks make two steps. This is what lets a single Ctrl+Z take back position 2 and leave
    // position 1 allowed.
    EXPECT_EQ(undo->GetStepCount(), steps + 2);
    ASSERT_NE(SnpRecord(form, 2), nullptr);
    EXPECT_TRUE(SnpRecord(form, 2)->IsAllowed(0));
    EXPECT_TRUE(SnpRecord(form, 2)->IsAllowed(1));
    EXPECT_FALSE(SnpRecord(form, 2)->IsAllowed(2));
    EXPECT_EQ(SnpCheckOf(*positions, 0), Qt::Checked);
    EXPECT_EQ(SnpCheckOf(*positions, 1), Qt::Checked);
    // Only the beginning is compared, so text after the second type's name is accepted. Row 2,
    // which was not ticked, must still name type 1 alone.
    EXPECT_TRUE(SnpCell(*positions, 1, 2).startsWith(QStringLiteral("Ch Snap Type 1 (default), Ch Snap Type 2")))
        << SnpCell(*positions, 1, 2).toStdString();
    EXPECT_EQ(SnpCell(*positions, 2, 2), QStringLiteral("Ch Snap Type 1 (default)"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-positions.png")));

    // Ctrl+Z takes position 2 back.
    QApplication::setActiveWindow(&form);
    // The key is sent to the list, so the shortcut has to work while the list has the focus, not
    // just from the main window.
    positions->tree->setFocus();
    QTest::keyClick(positions->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    ASSERT_NE(SnpRecord(form, 2), nullptr);
    EXPECT_TRUE(SnpRecord(form, 2)->IsAllowed(0));
    EXPECT_FALSE(SnpRecord(form, 2)->IsAllowed(1)) << "Ctrl+Z took position 2 back";
    // The frame and its pages are fetched anew after the undo instead of relying on the earlier
    // pointers, as the undo may have rebuilt what is shown.
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    positions = SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnapPos);
    ASSERT_TRUE(positions && positions->controller);
    EXPECT_EQ(SnpCheckOf(*positions, 1), Qt::Unchecked);

    // "Mixer Snapshot Channel Mapping": row 2's cell of mixer 1 set to "(none)" in its list.
    Mixplan::TListPagesFrm::TPage* mapping = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeChMapping));
    ASSERT_TRUE(mapping && mapping->controller);
    ASSERT_EQ(mapping->tree->model()->rowCount(), 2);
    // The expected text comes from the mixer's second fader channel itself, so the test does not
    // fix the name a new channel gets.
    auto* secondChannel = dynamic_cast<Bo_ns::IQRBEditObject*>(
        SnpDevice(form)->GetVirtualMixer(0)->GetFaderChannel(1)->AsMPO()->AsBO());
    ASSERT_NE(secondChannel, nullptr);
    EXPECT_EQ(SnpCell(*mapping, 1, 2), QString::fromStdWString(secondChannel->GetName()));
    EXPECT_EQ(SnpCell(*mapping, 1, 3), QStringLiteral("(none)"));
    {
      const QModelIndex cell = mapping->tree->model()->index(1, 2);
      mapping->tree->scrollTo(cell);
      // The single click makes the cell current and the double click then opens its editor. The
      // cell's rectangle is read again after scrolling, so it matches the present position.
      SnpClickRow(*mapping, 1, 2);
      QTest::mouseDClick(mapping->tree->viewport(), Qt::LeftButton, {}, mapping->tree->visualRect(cell).center());
      QrbTest::Pump();
      EXPECT_TRUE(mapping->tree->IsEditing()) << "a double click opens the cell's editor";
      // The failed double click has already been recorded at this point. F2 is a second way into
      // the editor, so that the checks of the drop-down list can still run.
      if (!mapping->tree->IsEditing()) {
        mapping->tree->setCurrentIndex(cell);
        QTest::keyClick(mapping->tree, Qt::Key_F2);
        QrbTest::Pump();
        EXPECT_TRUE(mapping->tree->IsEditing()) << "F2 opens the cell's editor";
      }
      auto* combo = mapping->tree->findChild<QComboBox*>(QStringLiteral("SnapshotMappingCombo"));
      ASSERT_NE(combo, nullptr) << "the cell's drop-down list";
      EXPECT_EQ(combo->itemText(0), QStringLiteral("(none)"));
      // With two channels and two rows, the other row holds channel 1, which leaves "(none)" at
      // index 0 and the row's own channel at index 1.
      EXPECT_EQ(combo->count(), 2) << "\"(none)\" and the row's own channel; the other row's is taken";
      steps = undo->GetStepCount();
      // "(none)" chosen in the open list with the keys, as a user chooses it.
      ASSERT_TRUE(combo->view() && combo->view()->isVisible()) << "the list is open";
      // The list opens on the row's own channel, index 1, so one Up reaches "(none)" at index 0
      // and Return takes it. The keys go to the open list, not to the closed box.
      QTest::keyClick(combo->view(), Qt::Key_Up);
      QTest::keyClick(combo->view(), Qt::Key_Return);
      QrbTest::Pump();
      EXPECT_EQ(undo->GetStepCount(), steps + 1);
    }
    EXPECT_EQ(SnpCell(*mapping, 1, 2), QStringLiteral("(none)"));
    // The cell's text could change without the data, so the record is read too: entry 0 of the map
    // belongs to the first mixer, and 0 stands for no channel.
    auto* row = dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(SnpDevice(form)->GetSnapshotChannels()->GetByIndex(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetChannelMap()[0], 0u);
    // Reads the first row's channel after the second row was cleared, to show that the change did
    // not spill over. It is compared with 0 once the program has ended.
    mappedChannel = static_cast<std::uint32_t>(
        dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(SnpDevice(form)->GetSnapshotChannels()->GetByIndex(0))
            ->GetChannelMap()[0]);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-mapping.png")));

    // "Virtual Mixer Snapshots" lists the device's snapshots.
    Mixplan::TListPagesFrm::TPage* mixerSnapshots = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeMxSnap));
    ASSERT_TRUE(mixerSnapshots && mixerSnapshots->controller);
    // Compared with the device's own count, not with a fixed number, so the check holds whatever
    // snapshots the sample device has.
    EXPECT_EQ(mixerSnapshots->tree->model()->rowCount(),
              static_cast<int>(SnpDevice(form)->GetMixerSnapshots()->Size()));

    // Saved and opened again.
    dialogs.names.push_back(path);
    // Triggering the action runs its handler at once, including the file dialog, so the name has
    // to be queued before this line.
    form.Action("FileSaveAs")->trigger();
    QrbTest::Pump();
    // An empty project in between makes sure that the values checked below come from the file and
    // not from the project still in memory.
    form.Action("FileNew")->trigger();
    QrbTest::Pump();
    dialogs.names.push_back(path);
    // The save dialog has used up the first name, so the same path was queued once more for this
    // one.
    form.Action("FileOpen")->trigger();
    // Waits until the loaded project offers its device, for at most 100 rounds; the ASSERT below
    // reports it if none appears.
    for (int i = 0; i < 100 && !SnpDevice(form); ++i) QrbTest::Pump(20);
    // The tree has to show the loaded project before SnpOpenRow searches it for the "Audio" row.
    form.TreeFrame()->Refresh();
    QrbTest::Pump();
    ASSERT_NE(SnpDevice(form), nullptr);
    ASSERT_EQ(SnpTypes(form)->Size(), 2u);
    EXPECT_EQ(SnpTypes(form)->GetByIndex(1)->GetID(), 2u);
    // The data is checked before the windows, so a failure here points to saving or loading and
    // one further down to the display.
    EXPECT_EQ(SnpTypeGroups(form, 1), groupMask);
    ASSERT_NE(SnpRecord(form, 2), nullptr);
    EXPECT_TRUE(SnpRecord(form, 2)->IsAllowed(0));
    EXPECT_FALSE(SnpRecord(form, 2)->IsAllowed(1));
    row = dynamic_cast<Mpd_ns::TMixerSnapshotChannel*>(SnpDevice(form)->GetSnapshotChannels()->GetByIndex(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetChannelMap()[0], 0u);
    frame = SnpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr);
    deviceTypes = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnap));
    ASSERT_TRUE(deviceTypes && deviceTypes->controller);
    // The type is selected again, because the boxes checked next stand for the selected type;
    // position 1 must come back ticked and the undone position 2 must not.
    SnpClickRow(*deviceTypes, 1);
    positions = SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnapPos);
    ASSERT_TRUE(positions && positions->controller);
    EXPECT_EQ(SnpCheckOf(*positions, 0), Qt::Checked);
    EXPECT_EQ(SnpCheckOf(*positions, 1), Qt::Unchecked);
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-reopened.png")));
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    // The log covers the whole second run. A line with "Error" or "ERROR" fails the test even when
    // all the checks on the windows have passed.
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
  EXPECT_NE(mappedChannel, 0u) << "the first row keeps its channel";
}

// At the program's own window size: a snapshot channel renamed in its cell shows its new name in
// the page's name field at once, and again its old one after Ctrl+Z; the storage positions have
// no name field, no empty column, their "Stored Types" readable whole and the ticks of selected
// rows dark on their boxes. The project is also left in the test output for trying by hand.
TEST(MixplanSnapshots, ARenamedChannelShowsInTheNameFieldAndThePositionsReadAtTheWindowSize) {
  // Built like the first test: one run creates and saves the project, a second one opens it. A
  // smaller window is used here, since the widths of the columns are part of what is checked.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const std::filesystem::path file = folders.File("snapshot-pages.qp9");
  ASSERT_EQ(QrbTest::RunProgram({}, [&](TMPMainForm& form) {
              Mpd_ns::IBaseDevice* device = QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall");
              ASSERT_NE(device, nullptr);
              Bo_ns::IUndoManager* undo = form.App()->GetProjManager()->GetActiveProject()->GetUndoManager();
              undo->BeginEdit();
              for (int i = 0; i < 3; ++i) ASSERT_NE(device->GetVirtualMixer(0)->InsertFaderChannel(-1), nullptr);
              undo->EndEdit(L"Channels");
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(Platform::FromUtf8(file.string()), false, false));
            }),
            0);
  std::error_code copied;
  // Passing the error code keeps a failed copy from throwing; the copy is an extra and the test
  // itself works on the original file.
  std::filesystem::copy_file(file, QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-pages.qp9",
                             std::filesystem::copy_options::overwrite_existing, copied);

  QrbTest::LogCapture log;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](TMPMainForm& form) {
    form.resize(1100, 750);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Bo_ns::TUndoManager* undo = SnpProject(form)->GetUndoManager();
    Mixplan::TListPagesFrm* frame = SnpOpenRow(form, QStringLiteral("Audio"));
    ASSERT_NE(frame, nullptr);

    // The first row's label renamed in its cell: the name field follows at once.
    Mixplan::TListPagesFrm::TPage* mapping = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeChMapping));
    ASSERT_TRUE(mapping && mapping->controller && mapping->label);
    ASSERT_EQ(mapping->tree->model()->rowCount(), 3);
    SnpClickRow(*mapping, 0, 1);
    // The cell's text is kept as the old name, which the name field must show now and again after
    // the undo.
    const QString before = SnpCell(*mapping, 0, 1);
    EXPECT_EQ(mapping->label->text(), before);
    const QModelIndex cell = mapping->tree->model()->index(0, 1);
    mapping->tree->setCurrentIndex(cell);
    mapping->tree->setFocus();
    QTest::keyClick(mapping->tree, Qt::Key_F2);
    QrbTest::Pump();
    auto* edit = mapping->tree->findChild<QLineEdit*>(QStringLiteral("SnapshotMappingLabel"));
    ASSERT_TRUE(edit && edit->isVisible()) << "F2 opens the label's editor";
    // Selecting the whole text makes the typed word replace the old name instead of being added to
    // it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Drums"));
    // Counted after typing and before Return, so the one step expected below comes from finishing
    // the edit, not from single keys.
    std::size_t steps = undo->GetStepCount();
    QTest::keyClick(edit, Qt::Key_Return);
    QrbTest::Pump();
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(SnpCell(*mapping, 0, 1), QStringLiteral("Drums"));
    EXPECT_EQ(mapping->label->text(), QStringLiteral("Drums")) << "the name field follows the rename";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-renamed.png")));
    QApplication::setActiveWindow(&form);
    mapping->tree->setFocus();
    QTest::keyClick(mapping->tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    mapping = SnpPage(*frame, Qrbobjedit::kCtrlTypeChMapping);
    ASSERT_TRUE(mapping && mapping->controller);
    EXPECT_EQ(SnpCell(*mapping, 0, 1), before);
    EXPECT_EQ(mapping->label->text(), before) << "and the undo";

    // "Channel Snapshot Types": type 1 may use every position; three positions selected.
    Mixplan::TListPagesFrm::TPage* deviceTypes = SnpShowTab(*frame, SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnap));
    ASSERT_TRUE(deviceTypes && deviceTypes->controller);
    Mixplan::TListPagesFrm::TPage* positions = SnpPage(*frame, Qrbobjedit::kCtrlTypeChSnapPos);
    ASSERT_TRUE(positions && positions->controller);
    // Type 1 may use every position, so selecting it gives ticked boxes on the rows whose pixels
    // are examined later.
    SnpClickRow(*deviceTypes, 0);
    EXPECT_FALSE(positions->label->isVisible()) << "a position has no name";
    SnpClickRow(*positions, 0);
    {
      // A Shift click extends the selection from the row clicked before: from row 0 to row 2, so
      // three rows.
      QTreeView* tree = positions->tree;
      const QModelIndex third = tree->model()->index(2, 0);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ShiftModifier, tree->visualRect(third).center());
      QrbTest::Pump();
    }
    ASSERT_EQ(positions->controller->GetSelectedCount(), 3u);
    QHeaderView* header = positions->tree->header();
    EXPECT_TRUE(header->isSectionHidden(1)) << "no empty column";
    int needed = 0;
    // Finds the widest "Stored Types" text in pixels over all rows, using the list's own font.
    for (int row = 0; row < positions->tree->model()->rowCount(); ++row)
      needed = std::max(needed, positions->tree->fontMetrics().horizontalAdvance(SnpCell(*positions, row, 2)));
    ASSERT_GT(needed, 0);
    EXPECT_GE(header->sectionSize(2), needed) << "\"Stored Types\" as wide as its text";
    // The column's start plus the widest text has to fit in the viewport: with a start of 200 and
    // a text of 300 pixels, the viewport must be at least 500 wide. This catches a column that is
    // wide enough but runs out of the page.
    EXPECT_LE(header->sectionViewportPosition(2) + needed, positions->tree->viewport()->width())
        << "and inside the page";
    for (int column : {0, 2}) {
      const int caption = header->fontMetrics().horizontalAdvance(
          positions->tree->model()->headerData(column, Qt::Horizontal).toString());
      EXPECT_GE(header->sectionSize(column), caption) << "column " << column << "'s caption";
    }
    // The tick of a selected row: dark pixels on its box.
    const QImage picture = positions->tree->viewport()->grab().toImage();
    for (int row = 0; row < 3; ++row) {
      ASSERT_EQ(SnpCheckOf(*positions, row), Qt::Checked);
      QStyleOptionViewItem option;
      option.initFrom(positions->tree);
      option.rect = positions->tree->visualRect(positions->tree->model()->index(row, 0));
      option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
      const QRect box = positions->tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option,
                                                                 positions->tree);
      // The picture is in device pixels, the box in widget coordinates. At a ratio of 2, x = 10 is
      // read from picture column 20.
      const qreal ratio = picture.devicePixelRatio();
      int dark = 0;
      // Two pixels are left out on each side so that the box's border is not counted as part of
      // the tick. For a box 13 pixels wide starting at 0, x runs from 2 to 10.
      for (int y = box.top() + 2; y <= box.bottom() - 2; ++y)
        for (int x = box.left() + 2; x <= box.right() - 2; ++x)
          if (QColor(picture.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio))).lightness() < 100)
            ++dark;
      // Six pixels darker than lightness 100, on a scale of 0 to 255, count as a visible tick. A
      // light tick on a selected row would stay below that, although the model reports the row as
      // checked.
      EXPECT_GE(dark, 6) << "row " << row << "'s tick";
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-snapshot-positions-1100.png")));
    EXPECT_TRUE(boxes.codes.empty()) << "no box";
    for (const std::wstring& line : log.Texts())
      EXPECT_TRUE(line.find(L"Error") == std::wstring::npos && line.find(L"ERROR") == std::wstring::npos)
          << Platform::ToUtf8(line);
  });
  EXPECT_EQ(exitCode, 0);
}
