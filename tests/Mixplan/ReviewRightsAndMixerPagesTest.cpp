// The administration's users and the user-group check list beside them (pages of the test's
// own on the "Administration" row): the box of a group row that is not selected, while another
// group row is, puts the user in the ticked group; two users selected with Ctrl both join a
// ticked group in one step that Ctrl+Z takes back; saved and reopened, the groups are there.
// A mixer's restriction features as a user reaches them: the "Mixer 1" row shows the mixer's
// list pages; group 3 chosen on the user groups, one feature row selected and the box of the
// other one clicked (that row alone is set), Ctrl+Z takes the tick back, ticked again, then the
// box of the second feature ticked as well; "Any User" chosen shows no tick; saved and reopened,
// the mixer keeps both features restricted for group 3.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlMixerRestriction.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "support/DeviceUsersMaster.h"
#include "support/SampleNetDevice.h"

namespace reviewmixerpages {

// Tries device indexes 0 to 255 and takes the first device that has an IO unit at index 20,
// returning its virtual mixer 0. The loop condition tests the project too, so null comes back
// without an active project as well as when no device qualifies. The mixer is looked up anew at
// each call, so no pointer to it is kept across an undo step.
Mpd_ns::IVirtualMixer* HallMixer(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device->GetVirtualMixer(0);
  return nullptr;
}

// False stands both for "not restricted" and for "no mixer found". An expectation of false
// therefore says something only where the mixer is known to be there, as in the last run below,
// which asserts HallMixer first.
bool Restricted(Mixplan::TMPMainForm& form, std::uint32_t feature, std::int32_t group) {
  Mpd_ns::IVirtualMixer* mixer = HallMixer(form);
  return mixer && mixer->IsRestricted(feature, group);
}

// Searches depth first and returns the first row whose caption matches exactly. A parent is
// expanded and the events are run before its rows are counted; this also leaves the found row
// under open parents, without which visualRect would give an empty rectangle. Depth runs from 0 to
// 3, so at most four levels below the first parent are searched.
QModelIndex FindTreeRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    if (depth < 3) {
      const QModelIndex found = FindTreeRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// The search starts below the first top-level row, so the caption of that row itself is not
// compared. Null means either that the row was not found or that the click led to a frame of
// another type; callers assert on the result before using it.
Mixplan::TListPagesFrm* OpenTreeRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindTreeRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // The row's rectangle is in viewport coordinates, so it is read after the scrolling and the
  // pumping. Read earlier, it could lie outside the visible area and the click would miss the row.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// Clicks the tab itself, as a user would. A page has to be brought to the front this way before
// its rows or boxes are clicked, because those clicks are aimed by the geometry of the page's
// tree.
void ShowPageTab(Mixplan::TListPagesFrm& frame, int tab) {
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

// Aims at the middle of column 0, away from the check box, so the click selects the row. A failed
// ASSERT leaves this helper but not its caller, which is why the tests check the controller's
// selected count after calls whose selection matters.
void ClickPageRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Asks the tree's style where it draws the check indicator within the row and clicks the middle of
// that rectangle, so no offset is fixed here. The box has to be in column 0, and the row has to be
// in view already, since nothing scrolls to it.
void ClickRowBox(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QStyleOptionViewItem option;
  // initFrom also sets the option's rectangle, to that of the whole tree, so the row's rectangle
  // has to be assigned after it. The feature flags tell the style that the row has both a box and
  // a text to lay out.
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// A row that supplies no check state gives an invalid variant, which reads as 0, the value of
// Qt::Unchecked; an unticked result is thus no proof that the row has a box.
int Ticked(Mixplan::TListPagesFrm::TPage& page, int row) {
  return page.tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt();
}

// Pages without a controller are passed over, and of two pages of one kind the first is returned.
// The result can be null, while the tests dereference it at once; they assert beforehand, through
// PageIndexOf, that the page exists.
Mixplan::TListPagesFrm::TPage* PageOf(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  for (std::size_t i = 0; i < frame.PageCount(); ++i)
    if (frame.Page(i).controller && frame.Page(i).controller->GetControllerTypeID() == kind) return &frame.Page(i);
  return nullptr;
}

// Walks the pages in the same order and with the same test as PageOf, so both name the same page.
// The index doubles as the tab number for ShowPageTab, and -1 fails the test's check for at least
// 0.
int PageIndexOf(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  for (std::size_t i = 0; i < frame.PageCount(); ++i)
    if (frame.Page(i).controller && frame.Page(i).controller->GetControllerTypeID() == kind) return static_cast<int>(i);
  return -1;
}

// Disabled: the sample's mixer table holds a mask for positions 0 and 1 of its features, while
// the features it lists are numbered 1 to 4; so only "Save mixer snapshots" can be restricted
// today. Numbering the two special features at 0x10000 and 0x10001, as the mixer expects, needs
// mixer snapshots and a channel setup type with ID 1 in the sample project as well.
TEST(ReviewProgramRestrictionPage, DISABLED_AnUnselectedRowsBoxSetsThatRowAloneUndoneAndBothFeaturesKeptAfterReopening) {
  // Three program runs share one file: the first builds and saves the project, the second opens
  // it, works the pages and saves again, and the third reads the mixer back from the file.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("review-restrictions.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  ASSERT_EQ(QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              Mpd_ns::IGlobalData* global = form.App()->GetProjManager()->GetActiveProject()->GetGlobalData();
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration());
              ASSERT_NE(admin, nullptr);
              admin->InitGroupLabels();
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);

  // The exit code is kept and asserted only after the frame class has been reset. An ASSERT around
  // the run itself would leave the test on failure, before that reset.
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
    // The pages are registered before the mixer's row is opened, since the frame that the click
    // brings up is expected to have them.
    Mixplan::RegisterMixerListPages();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TListPagesFrm* frame = OpenTreeRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(frame, nullptr) << "the mixer's row shows its list pages";
    const int groupsTab = PageIndexOf(*frame, Qrbobjedit::kCtrlTypeAuthGroup);
    const int featuresTab = PageIndexOf(*frame, Qrbobjedit::kCtrlTypeMixerRestriction);
    ASSERT_GE(groupsTab, 0);
    ASSERT_GE(featuresTab, 0);

    // Group 3 chosen (the list starts with "Any User").
    ShowPageTab(*frame, groupsTab);
    Mixplan::TListPagesFrm::TPage& groups = *PageOf(*frame, Qrbobjedit::kCtrlTypeAuthGroup);
    // "Any User" is row 0, so group n sits in row n + 1. Group 3 is therefore row 4, which needs a
    // list of at least five rows.
    ASSERT_GE(groups.tree->model()->rowCount(), 5);
    ClickPageRow(groups, 4);
    ASSERT_EQ(groups.controller->GetSelectedCount(), 1u);

    // The ticks on this page stand for the group selected on the other page, so the group has to
    // be chosen first. The same feature row is read again at the end with another group row
    // chosen.
    ShowPageTab(*frame, featuresTab);
    Mixplan::TListPagesFrm::TPage& features = *PageOf(*frame, Qrbobjedit::kCtrlTypeMixerRestriction);
    ASSERT_EQ(features.tree->model()->rowCount(), 2);
    EXPECT_EQ(features.tree->model()->index(1, 0).data().toString(), QStringLiteral("Save channel setups"));
    ASSERT_EQ(Ticked(features, 0), Qt::Unchecked);
    ASSERT_EQ(Ticked(features, 1), Qt::Unchecked);

    // "Save channel setups" selected, the box of "Save mixer snapshots" clicked: that row alone.
    ClickPageRow(features, 1);
    ASSERT_EQ(features.controller->GetSelectedCount(), 1u);
    ClickRowBox(features, 0);
    EXPECT_EQ(Ticked(features, 0), Qt::Checked) << "the clicked row";
    EXPECT_EQ(Ticked(features, 1), Qt::Unchecked) << "the selected row is left alone";
    EXPECT_TRUE(Restricted(form, 1, 3));
    EXPECT_FALSE(Restricted(form, 2, 3));
    // Column 1 is compared as a whole, so a second name in it would fail. The labels count from
    // one and the groups from zero, hence "Group 4" for group 3.
    EXPECT_EQ(features.tree->model()->index(0, 1).data().toString(), QStringLiteral("Group 4"))
        << "only group 3, \"Any User\" taken out";

    // Ctrl+Z takes the tick back; ticked again.
    QApplication::setActiveWindow(&form);
    // A window shortcut is matched only in the active window, so the window is activated and the
    // tree given the focus before the key is sent.
    features.tree->setFocus();
    QTest::keyClick(features.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    // The frame and its page are fetched again after the undo, as the references taken before it
    // may no longer be the ones shown. From here on the page is used through the new reference.
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage& again = *PageOf(*frame, Qrbobjedit::kCtrlTypeMixerRestriction);
    EXPECT_FALSE(Restricted(form, 1, 3)) << "undone";
    EXPECT_EQ(Ticked(again, 0), Qt::Unchecked);
    ClickRowBox(again, 0);
    EXPECT_TRUE(Restricted(form, 1, 3));

    // The second feature's box ticked as well.
    ClickRowBox(again, 1);
    EXPECT_EQ(Ticked(again, 1), Qt::Checked) << "\"Save channel setups\" restricted for group 3";
    EXPECT_TRUE(Restricted(form, 2, 3));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-mixer-restrictions.png")));

    // "Any User" chosen: group 3's restriction took it out.
    ShowPageTab(*frame, groupsTab);
    // Row 0 is "Any User". Choosing it changes what the feature page shows and not the restriction
    // itself, which the last run expects to find still set for group 3.
    ClickPageRow(*PageOf(*frame, Qrbobjedit::kCtrlTypeAuthGroup), 0);
    ShowPageTab(*frame, featuresTab);
    EXPECT_EQ(Ticked(*PageOf(*frame, Qrbobjedit::kCtrlTypeMixerRestriction), 0), Qt::Unchecked);
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
  });
  // The program makes no mixer frame: the later cases of this process see none.
  Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
              ASSERT_NE(HallMixer(form), nullptr);
              EXPECT_TRUE(Restricted(form, 1, 3)) << "\"Save mixer snapshots\" for group 3";
              EXPECT_TRUE(Restricted(form, 2, 3)) << "\"Save channel setups\" for group 3";
              // A group that was not touched: a mixer that answered "restricted" for whatever
              // group it is asked about would pass the two checks before this one and fail here.
              EXPECT_FALSE(Restricted(form, 1, 15));
            }),
            0);
}


// Each step is guarded, so null comes back without an active project, without global data, or when
// the administration does not offer this interface.
Mpd_ns::IAdministration* ReviewAdmin(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  Mpd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
  return global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
}

// Turns a user's groups into a number in which bit n stands for group n: groups 4 and 5 give 0x10
// + 0x20 = 0x30. IDs from 8 on are not looked at. A missing user or property also gives 0, so a
// zero does not show that the user exists.
std::uint32_t ReviewUserMask(Mixplan::TMPMainForm& form, std::uint32_t index) {
  Mpd_ns::IAdministration* admin = ReviewAdmin(form);
  auto* user = admin ? dynamic_cast<Mpd_ns::IMPObject*>(admin->GetDeviceUsers()->GetByIndex(index)) : nullptr;
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 8; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// The order of the two registrations fixes the page numbers: users are page 0 and groups page 1,
// which the test relies on when it calls Page and ShowPageTab. It has to run before the
// administration's row is opened.
void RegisterReviewAdministrationPages() {
  Mixplan::TListPageDef users;
  users.caption = L"Device Users";
  users.name = L"DeviceUsers";
  users.columns = {{L"Name", 200}};
  users.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new QrbTest::TDeviceUsersMaster(container, init));
  };
  // The row's object is the administration, but this page works on the list of device users inside
  // it, so the one is mapped to the other. An object of another type gives null.
  users.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
    auto* admin = object ? dynamic_cast<Mpd_ns::IAdministration*>(object) : nullptr;
    return admin ? admin->GetDeviceUsers()->GetBlockObject() : nullptr;
  };
  Mixplan::RegisterListPage(L"TAdministrationFrm", std::move(users));
  Mixplan::TListPageDef groups;
  groups.caption = L"User Groups";
  groups.name = L"AuthGroups";
  groups.columns = {{L"No.", 60}, {L"Group", 220}};
  // Ties the group list to page 0: the users selected there are the ones whose membership the
  // boxes show and change.
  groups.contextMasterPage = 0;
  groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
    // The options are read, extended and set back, so the ones the controller starts with stay as
    // they are. The added one gives the rows the boxes that the test clicks.
    Qrbobjedit::TECOptions options = controller->GetOptions();
    options.Include(Qrbobjedit::kAuthGroupOptionCheckBoxes);
    controller->SetOptions(options);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  Mixplan::RegisterListPage(L"TAdministrationFrm", std::move(groups));
}

TEST(ReviewProgramGroupTicks, TheTickedRowNotTheSelectedOneAndTwoUsersInOneStepUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("review-admin.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    RegisterReviewAdministrationPages();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    Mpd_ns::IAdministration* admin = ReviewAdmin(form);
    ASSERT_NE(admin, nullptr);
    Bo_ns::TUndoManager* undo = manager->GetActiveProject()->GetUndoManager();
    undo->BeginEdit();
    admin->InitGroupLabels();
    Bo_ns::IBOBaseVector* users = admin->GetDeviceUsers();
    // The list is handed to the undo manager before the users are inserted, so that the recorded
    // state is the one without them.
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(users), L"Add", L"Device User", L"");
    for (const wchar_t* name : {L"Desk", L"Stage", L"Booth"}) {
      auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1));
      ASSERT_NE(user, nullptr);
      user->AsPM()->SetPropertyText(L"Name", name);
      // The users start in no group, so a mask read later comes from the ticks alone.
      user->AsPM()->SetPropertyUInt32(L"AuthGroup", 0);
    }
    undo->EndEdit(L"Add three users");
    // The users were added through the data and not through the window, so the tree is refreshed
    // before a row is looked for in it.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    Mixplan::TListPagesFrm* frame = OpenTreeRow(form, QStringLiteral("Administration"));
    ASSERT_NE(frame, nullptr) << "the administration's row shows the list frame";
    ASSERT_GE(frame->PageCount(), 2u);
    ClickPageRow(frame->Page(0), 0);
    ASSERT_EQ(frame->Page(0).controller->GetSelectedCount(), 1u);

    // Group row 1 selected, the box of group row 4 ticked: "Desk" joins group 4 only.
    ShowPageTab(*frame, 1);
    Mixplan::TListPagesFrm::TPage& groups = frame->Page(1);
    // This list has no "Any User" row, so row n is group n. Row 5 is ticked further down, which
    // needs at least six rows.
    ASSERT_GE(groups.tree->model()->rowCount(), 6);
    ClickPageRow(groups, 1);
    ASSERT_EQ(groups.controller->GetSelectedCount(), 1u);
    const std::size_t steps = undo->GetStepCount();
    ClickRowBox(groups, 4);
    // Group 4 is 1 << 4 = 0x10. Had the selected row 1 been applied instead the mask would be
    // 0x02, and with both rows 0x12.
    EXPECT_EQ(ReviewUserMask(form, 0), 0x10u) << "the ticked group, not the selected one";
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(Ticked(groups, 4), Qt::Checked);
    EXPECT_EQ(Ticked(groups, 1), Qt::Unchecked);

    // "Desk" and "Stage" selected with Ctrl, group row 5 ticked: both join in one step.
    ShowPageTab(*frame, 0);
    Mixplan::TListPagesFrm::TPage& userPage = frame->Page(0);
    ClickPageRow(userPage, 0);
    {
      QTreeView* tree = userPage.tree;
      const QModelIndex index = tree->model()->index(1, 0);
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier, tree->visualRect(index).center());
      QrbTest::Pump();
    }
    ASSERT_EQ(userPage.controller->GetSelectedCount(), 2u) << "two users selected";
    ShowPageTab(*frame, 1);
    Mixplan::TListPagesFrm::TPage& groupsNow = frame->Page(1);
    const std::size_t before = undo->GetStepCount();
    ClickRowBox(groupsNow, 5);
    EXPECT_EQ(undo->GetStepCount(), before + 1) << "one step for both users";
    // "Desk" keeps group 4 and gains group 5, 0x10 + 0x20 = 0x30, while "Stage" had no group and
    // gets 0x20. A tick thus adds a group and does not replace the earlier ones.
    EXPECT_EQ(ReviewUserMask(form, 0), 0x30u);
    EXPECT_EQ(ReviewUserMask(form, 1), 0x20u);
    EXPECT_EQ(ReviewUserMask(form, 2), 0x00u) << "the unselected user";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-admin-groups.png")));

    // Ctrl+Z takes it from both; ticked again.
    QApplication::setActiveWindow(&form);
    groupsNow.tree->setFocus();
    QTest::keyClick(groupsNow.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    // One undo takes back the shared step alone: "Desk" falls to 0x10 and not to 0, because the
    // tick of group 4 was a step of its own.
    EXPECT_EQ(ReviewUserMask(form, 0), 0x10u);
    EXPECT_EQ(ReviewUserMask(form, 1), 0x00u);
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    // The second tick needs both users selected again. Where the undo has changed the selection,
    // it is rebuilt with a plain click on row 0 and a Ctrl click on row 1; otherwise the box would
    // act on the wrong set of users.
    if (frame->Page(0).controller->GetSelectedCount() != 2u) {
      ShowPageTab(*frame, 0);
      ClickPageRow(frame->Page(0), 0);
      QTreeView* tree = frame->Page(0).tree;
      QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        tree->visualRect(tree->model()->index(1, 0)).center());
      QrbTest::Pump();
      ShowPageTab(*frame, 1);
    }
    ClickRowBox(frame->Page(1), 5);
    EXPECT_EQ(ReviewUserMask(form, 0), 0x30u);
    EXPECT_EQ(ReviewUserMask(form, 1), 0x20u);
    EXPECT_TRUE(manager->SaveProject(path, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  // A new run with the saved file, so the masks come from what was written and not from the
  // objects edited above.
  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
              EXPECT_EQ(ReviewUserMask(form, 0), 0x30u);
              EXPECT_EQ(ReviewUserMask(form, 1), 0x20u);
              EXPECT_EQ(ReviewUserMask(form, 2), 0x00u);
            }),
            0);
}

}  // namespace reviewmixerpages
