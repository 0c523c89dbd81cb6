// User groups and the web console list as a user reaches them: the project tree's
// "Administration" row shows a list frame of the test's own (the device users, the user-group
// check list beside them, the web console list of the device with the console), until the
// program has its administration frame. A group ticked for the selected user is one step that
// Ctrl+Z takes back; the console unit clicked in the web console list gets its configuration;
// saved and reopened, the user is in the group and the configuration's caption is the unit's
// name.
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
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlAuthGroup.h"
#include "QRBMPLogic/CtrlConsoleList.h"
#include "support/DeviceUsersMaster.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplanadmin {

// Null while there is no main form, or whatever the project manager reports as active, so callers
// check the result before using it. It is looked up afresh on each call, which lets the same
// helpers serve both program runs of the test.
Mpd_ns::IMPProject* ActiveProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// Each missing step ends in null: no project, no global data, or an administration object that
// does not offer the interface.
Mpd_ns::IAdministration* Administration() {
  Mpd_ns::IGlobalData* global = ActiveProject() ? ActiveProject()->GetGlobalData() : nullptr;
  return global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
}

// The device with the sample's console (unit 20, a Frame-4).
Mpd_ns::IBaseDevice* ConsoleDevice() {
  Mpd_ns::IMPProject* project = ActiveProject();
  // The project is tested in the loop condition, so a null project skips the loop and the answer
  // is null. Positions 0 to 255 are tried and empty ones passed over; the first device with an I/O
  // unit 20 wins.
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20)) return device;
  return nullptr;
}

// The administration's row as three list pages.
void RegisterAdministrationPages() {
  Mixplan::TListPageDef users;
  users.caption = L"Device Users";
  users.name = L"DeviceUsers";
  users.columns = {{L"Name", 200}};
  users.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new QrbTest::TDeviceUsersMaster(container, init));
  };
  // The frame hands over the object of the tree row. The cast accepts the administration alone;
  // for null or another object the page gets no context. With it, the page lists the contents of
  // the device users vector.
  users.contextOf = [](Bo_ns::IBlockObject* object) -> Bo_ns::IBlockObject* {
    auto* admin = object ? dynamic_cast<Mpd_ns::IAdministration*>(object) : nullptr;
    return admin ? admin->GetDeviceUsers()->GetBlockObject() : nullptr;
  };
  // Registered first, because the groups page below names its master by position 0.
  Mixplan::RegisterListPage(L"TAdministrationFrm", std::move(users));

  Mixplan::TListPageDef groups;
  groups.caption = L"User Groups";
  groups.name = L"AuthGroups";
  groups.columns = {{L"No.", 60}, {L"Group", 220}};
  // The page takes its context from what is selected on page 0, so its check boxes are those of
  // the selected user and it needs no contextOf of its own.
  groups.contextMasterPage = 0;
  groups.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    auto* controller = new Qrbobjedit::TEditControllerAuthGroup(container, init);
    // The options are read, extended and written back, so the controller's other default options
    // stay as they are.
    Qrbobjedit::TECOptions options = controller->GetOptions();
    options.Include(Qrbobjedit::kAuthGroupOptionCheckBoxes);
    controller->SetOptions(options);
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(controller);
  };
  Mixplan::RegisterListPage(L"TAdministrationFrm", std::move(groups));

  Mixplan::TListPageDef consoles;
  consoles.caption = L"Web Consoles";
  consoles.name = L"WebConsoles";
  consoles.columns = {{L"Unit", 160}, {L"Enabled", 70}, {L"Caption", 140}, {L"View only", 80}, {L"User groups", 160}};
  consoles.make = [](Qrbobjedit::IQRBEC_Container* container, Qrbobjedit::TQRBEditCtrlBaseInit* init) {
    return static_cast<Qrbobjedit::TQRBEditControllerBase*>(new Qrbobjedit::TEditControllerConsoleList(container, init));
  };
  // The tree row's object is ignored: web consoles belong to a device, not to the administration.
  // The device is looked up when the frame asks, not at registration, since the pages are
  // registered before the project is built.
  consoles.contextOf = [](Bo_ns::IBlockObject*) -> Bo_ns::IBlockObject* {
    Mpd_ns::IBaseDevice* device = ConsoleDevice();
    return device ? device->AsMPO()->AsBO() : nullptr;
  };
  Mixplan::RegisterListPage(L"TAdministrationFrm", std::move(consoles));
}

// Searches depth first and compares a row's own caption before descending into it, so the first
// match from the top wins. Depth runs from 0 to 3, which covers four levels of rows below the
// first parent. Rows opened on the way stay expanded.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  // Expanded and pumped before the rows are counted, so that children filled in on expansion are
  // there to be found, and a match has its parents open and can be clicked.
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
  // An invalid index means not found; the recursion relies on it to go on with the next sibling.
  return {};
}

// Starts below the tree's first top-level row. Null stands for two cases, no row with the caption
// or an active frame that is not a list frame.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // Scrolled into view first: the click goes to viewport coordinates, and the rectangle of a row
  // outside the visible part would miss the viewport.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

void ShowTab(Mixplan::TListPagesFrm& frame, int tab) {
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

void ClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  // A failed assertion leaves this helper only; the test goes on, so callers check the outcome of
  // the click themselves.
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// A click on the row's check box, where the view's style draws it.
void ClickCheckBox(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  // The option has to describe the row as the view paints it. Without the check indicator feature
  // the style reserves no room for a box, and its rectangle would be of no use for the click.
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// A row without a check state also reads as Qt::Unchecked, because an empty value converts to 0.
Qt::CheckState CheckOf(Mixplan::TListPagesFrm::TPage& page, int row) {
  return static_cast<Qt::CheckState>(page.tree->model()->index(row, 0).data(Qt::CheckStateRole).toInt());
}

QString Cell(Mixplan::TListPagesFrm::TPage& page, int row, int column) {
  return page.tree->model()->index(row, column).data(Qt::DisplayRole).toString();
}

// The groups (bit n for the group with item ID n) of the user at the position.
std::uint32_t UserGroups(std::uint32_t index) {
  // Only item IDs 0 to 7 are looked at. The number shown in the list is one higher than the ID:
  // the group listed as "2" has ID 1, so its bit is 1 << 1 = 0x02. A user or property that is not
  // found gives 0 as well, the same as a user in no group.
  Mpd_ns::IAdministration* admin = Administration();
  auto* user = admin ? dynamic_cast<Mpd_ns::IMPObject*>(admin->GetDeviceUsers()->GetByIndex(index)) : nullptr;
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 8; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// Two runs of the program share one file: the first edits and saves, the second starts with that
// file, so what it finds can only come from the saved project.
TEST(MixplanAdministration, AGroupTickedForAUserUndoneAWebConsoleMadeSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("administration.qp9").string());
  // An assertion that fails inside the lambda ends the lambda, not the test; the code after the
  // run is still reached.
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    RegisterAdministrationPages();
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 1, 1));
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    ASSERT_NE(Administration(), nullptr);
    Bo_ns::TUndoManager* undo = ActiveProject()->GetUndoManager();
    undo->BeginEdit();
    Administration()->InitGroupLabels();
    Bo_ns::IBOBaseVector* users = Administration()->GetDeviceUsers();
    // The vector is saved before the inserts, inside the open edit, so the step holds the state
    // without the two users.
    undo->SaveObject(dynamic_cast<Bo_ns::IBlockObject*>(users), L"Add", L"Device User", L"");
    for (const wchar_t* name : {L"Desk", L"Stage"}) {
      // Position -1 appends, so "Desk" is user 0 and "Stage" user 1, the positions used in the
      // checks below.
      auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->InsertNew(-1));
      ASSERT_NE(user, nullptr);
      user->AsPM()->SetPropertyText(L"Name", name);
      // Both start in no group, which makes the later masks exact: 0x02 for the one ticked, 0 for
      // the other.
      user->AsPM()->SetPropertyUInt32(L"AuthGroup", 0);
    }
    undo->EndEdit(L"Add two users");
    // The project was built through the manager behind the tree's back, so the tree is refreshed
    // before its rows are searched.
    form.TreeFrame()->Refresh();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    // The key press for Ctrl+Z further down needs an active window for the shortcut to be taken.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    Mixplan::TListPagesFrm* frame = OpenRow(form, QStringLiteral("Administration"));
    ASSERT_NE(frame, nullptr) << "the administration's row shows the list frame";
    // The test's three pages, then the program's own users with their groups.
    ASSERT_EQ(frame->PageCount(), 5u);
    Mixplan::TListPagesFrm::TPage& userPage = frame->Page(0);
    Mixplan::TListPagesFrm::TPage& groupPage = frame->Page(1);
    Mixplan::TListPagesFrm::TPage& consolePage = frame->Page(2);
    ASSERT_EQ(userPage.tree->model()->rowCount(), 2);
    EXPECT_EQ(Cell(userPage, 0, 0), QStringLiteral("Desk"));
    // Row 1 is "Stage"; this selection decides whose groups the next tab shows and changes.
    ClickRow(userPage, 1);
    ASSERT_EQ(userPage.controller->GetSelectedCount(), 1u);

    // The "Stage" user selected, group 2 ticked: one step, the user is in the group.
    ShowTab(*frame, 1);
    ASSERT_GE(groupPage.tree->model()->rowCount(), 2) << "the labelled groups are listed";
    EXPECT_EQ(Cell(groupPage, 1, 0), QStringLiteral("2"));
    EXPECT_FALSE(Cell(groupPage, 1, 1).isEmpty()) << "the group's label";
    EXPECT_EQ(CheckOf(groupPage, 1), Qt::Unchecked);
    // Counted right before the click, so the difference of one belongs to the tick alone and not
    // to the edits that set up the project.
    const std::size_t steps = undo->GetStepCount();
    ClickCheckBox(groupPage, 1);
    EXPECT_EQ(UserGroups(1), 0x02u) << "the ticked group is the user's";
    EXPECT_EQ(UserGroups(0), 0u) << "the other user is not in it";
    EXPECT_EQ(undo->GetStepCount(), steps + 1);
    EXPECT_EQ(CheckOf(groupPage, 1), Qt::Checked);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-administration-groups.png")));

    // Ctrl+Z unticks it; ticked again.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    EXPECT_EQ(UserGroups(1), 0u);
    // The frame and its pages are fetched again, so nothing below depends on objects from before
    // the undo.
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage& groupsAgain = frame->Page(1);
    EXPECT_EQ(CheckOf(groupsAgain, 1), Qt::Unchecked);
    Mixplan::TListPagesFrm::TPage& usersAgain = frame->Page(0);
    // The tick applies to the selected user, so a selection lost in the undo is made again. The
    // groups tab is brought back afterwards because the click on the box needs its tree in front.
    if (usersAgain.controller->GetSelectedCount() != 1) {
      ShowTab(*frame, 0);
      ClickRow(usersAgain, 1);
      ShowTab(*frame, 1);
    }
    ClickCheckBox(groupsAgain, 1);
    EXPECT_EQ(UserGroups(1), 0x02u);

    // The web console list: the frame of the console device, made a configuration by a click.
    ShowTab(*frame, 2);
    Mixplan::TListPagesFrm::TPage& consolesNow = frame->Page(2);
    ASSERT_EQ(consolesNow.tree->model()->rowCount(), 1) << "the Frame-4 alone";
    EXPECT_EQ(Cell(consolesNow, 0, 0), QStringLiteral("Hall frame"));
    EXPECT_TRUE(Cell(consolesNow, 0, 2).isEmpty()) << "no configuration yet";
    Mpd_ns::IWebConfig* web = ConsoleDevice()->GetWebConfig();
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(web->GetWebConsoleConfigs()->Size(), 0u);
    // The click on the row is itself the edit: the list of configurations goes from 0 to 1, and
    // the step count shows that it took a single step.
    const std::size_t before = undo->GetStepCount();
    ClickRow(consolesNow, 0);
    ASSERT_EQ(web->GetWebConsoleConfigs()->Size(), 1u);
    EXPECT_EQ(undo->GetStepCount(), before + 1) << "one \"Add Web Unit\" step";
    QrbTest::Pump(50);
    EXPECT_EQ(Cell(consolesNow, 0, 2), QStringLiteral("Hall frame")) << "the row shows its settings";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-administration-web.png")));
    (void)consolePage;
    // Saved last, so that the file holds both the group ticked again and the new configuration.
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  // The file is opened only if the first run ended normally.
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm&) {
              EXPECT_EQ(UserGroups(1), 0x02u) << "the user is in the group";
              EXPECT_EQ(UserGroups(0), 0u);
              Mpd_ns::IBaseDevice* device = ConsoleDevice();
              ASSERT_NE(device, nullptr);
              // The configuration is found under the ID of its unit, 20, the same number by which
              // ConsoleDevice picks the device.
              auto* config = dynamic_cast<Mpd_ns::IMPObject*>(device->GetWebConfig()->GetWebConsoleConfigs()->GetByID(20));
              ASSERT_NE(config, nullptr);
              EXPECT_EQ(config->AsPM()->GetPropertyValueText(L"Caption", 0, L""), L"Hall frame");
            }),
            0);
  std::string errors;
  // The capture was set up before the first run, so both runs are covered. Lines marked critical
  // or error are gathered, except the one about the external HWDB, and reported together in a
  // single failure.
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace mixplanadmin
