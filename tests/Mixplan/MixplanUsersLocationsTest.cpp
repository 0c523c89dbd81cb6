// Users and locations as a user reaches them on a saved sample project: the "Administration"
// row's "User Accounts" page adds a user and copies its token; the "General" row's "Locations"
// page adds "Rack 1" and places a unit there, Ctrl+Z takes the placing back, placed again; saved
// and reopened, all is there. A device's web page shows its TFT displays on the views
// application's tab, and a click on one makes its web settings. The container types frame and
// the "Colors" page each add an element as one step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "SettingsFramePages.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPLogic/CtrlAdministration.h"
#include "QRBMPLogic/CtrlLocations.h"
#include "services/MessageWindow.h"
#include "support/ListPageTabs.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"

namespace mixplanuserslocations {

// Works through the program's own widgets on users, locations, web displays, container types and
// colour palettes, and reads the results from the project data. The lookup helpers start at the
// global main form and fetch the project, its users and the device anew on each call, so they
// follow whichever project is active. The interface helpers find a tree row by caption, click it
// and return the list pages frame, whose pages supply the trees, buttons and controllers. The
// first test spans three program runs over one file; the others use a single run and end each
// change with an undo.
Mpd_ns::IMPProject* UlProject() {
  Mixplan::TMPMainForm* form = Mixplan::GetMPMainForm();
  return form ? form->App()->GetProjManager()->GetActiveProject() : nullptr;
}

// A null at any stage is carried through to the result: without a project there is no global data,
// and without that, or with an administration of another type, no user list. The tests check the
// result once before they use it.
Bo_ns::IBOBaseVector* UlUsers() {
  Mpd_ns::IGlobalData* global = UlProject() ? UlProject()->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  return admin ? admin->GetDeviceUsers() : nullptr;
}

// Matches the stored Name property and not a displayed caption. Entries that are no IBaseDevice
// are skipped, and null is returned when no device has the name.
Mpd_ns::IBaseDevice* UlHall() {
  Mpd_ns::IMPProject* project = UlProject();
  Mpd_ns::TMPObjectVec* devices = project ? project->GetAllDevices() : nullptr;
  for (std::uint32_t i = 0; devices && i < devices->Size(); ++i) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(i));
    if (device && device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"") == L"Hall") return device;
  }
  return nullptr;
}

// Searches depth first: a row's whole branch is tried before its next sibling, so among equal
// captions the uppermost in the tree wins. Each parent visited is expanded, which makes the
// returned row clickable. An invalid parent stands for the root of the model, as used for the unit
// lists.
QModelIndex UlFindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
  view.expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == caption) return index;
    // Calls start at depth 0 and recurse up to depth 3, so at most four levels below the starting
    // parent are read.
    if (depth < 3) {
      const QModelIndex found = UlFindRow(view, index, caption, depth + 1);
      if (found.isValid()) return found;
    }
  }
  return {};
}

// For an invalid index the failure is recorded and nothing is clicked; the ASSERT leaves only this
// helper, so the caller carries on. Scrolling comes first because the click position is taken from
// the row's rectangle in the viewport.
void UlClick(QTreeView& view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  view.scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
  QrbTest::Pump();
}

// The search begins below the first top-level row, so that row itself is not a candidate. Null
// means the caption was not found; otherwise the result is taken from the frame active after the
// click. The tests call this for the click and then look up the frame by one of its page captions.
Mixplan::TListPagesFrm* UlOpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = UlFindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  UlClick(view, row);
  return QrbTest::ListPagesFrameOf(form.GetActiveFrame());
}

// Looks through all descendants of the page's widget by object name. A name that is not there
// gives null, which UlPress reports.
QPushButton* UlButton(Mixplan::TListPagesFrm::TPage& page, const QString& name) {
  return page.widget->findChild<QPushButton*>(name);
}

// Events are pumped before the enabled state is read, so that a button depending on a selection
// made just before can catch up. A click on a disabled button would do nothing, so the state is
// asserted to make the failure show here and not in a later check.
void UlPress(QPushButton* button) {
  ASSERT_NE(button, nullptr);
  QrbTest::Pump(300);
  ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Reads the location of the device's unit 10. The result for an absent unit, 0xFFFFFFFF, differs
// from the 0 that the test expects for a unit without a location, so the two cannot be confused.
std::uint32_t UlStageLocation() {
  Mpd_ns::IIOUnit* stage = UlHall() ? UlHall()->GetIOUnit(10) : nullptr;
  return stage ? stage->AsMPO()->AsPM()->GetPropertyUInt32(L"LocationID") : 0xFFFFFFFF;
}

// The steps build on one another: the location must exist and be selected before the unit can be
// assigned, and the last run compares the reloaded project with values noted in the second.
TEST(MixplanUsersLocations, AUserAddedItsTokenCopiedAUnitPlacedAtANewLocationUndoneAgainSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // Lives for the whole test, so the check at the end covers the log of all three runs.
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("users-locations.qp9").string());
  // The sample project, saved as a user has it.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
              Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
              ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 1, 1));
              ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
              EXPECT_TRUE(manager->SaveProject(file, false, false));
            }),
            0);

  // Both are declared outside the lambdas because they carry values from the second run to the
  // third, where the project is loaded again and no earlier object can be compared.
  std::wstring token;
  std::uint32_t rackID = 0;
  const int exitCode = QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(UlUsers(), nullptr);
    ASSERT_NE(UlHall(), nullptr);
    // Counted and not assumed: with n users before, Add must give n + 1, and the new user is then
    // read at index n, the end of the list.
    const std::uint32_t usersBefore = UlUsers()->Size();
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();

    // "Administration", "User Accounts": Add, then Copy Token of the new user.
    UlOpenRow(form, QStringLiteral("Administration"));
    Mixplan::TListPagesFrm* admin = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"User Accounts");
    ASSERT_NE(admin, nullptr) << "the administration's row shows its pages";
    Mixplan::TListPagesFrm::TPage* users = QrbTest::ShowPageOfKind(*admin, Qrbobjedit::kCtrlTypeUser);
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->def.caption, L"User Accounts");
    EXPECT_TRUE(users->widget->isVisible());
    EXPECT_NE(QrbTest::PageCaptioned(*admin, L"User Groups"), nullptr) << "the groups beside the users";
    QrbTest::Pump();
    UlPress(UlButton(*users, QStringLiteral("btnAdd")));
    ASSERT_EQ(UlUsers()->Size(), usersBefore + 1);
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    ASSERT_EQ(users->controller->GetSelectedCount(), 1u) << "the new user is selected";
    // Emptied first, so that text left on the clipboard cannot pass for the copied token.
    QApplication::clipboard()->clear();
    UlPress(UlButton(*users, QStringLiteral("BtnCopyToken")));
    auto* user = dynamic_cast<Mpd_ns::IMPObject*>(UlUsers()->GetByIndex(UlUsers()->Size() - 1));
    ASSERT_NE(user, nullptr);
    token = user->AsPM()->GetPropertyText(L"Token", nullptr, L"");
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(QApplication::clipboard()->text().toStdWString(), token) << "exactly the user's token";
    // The application's token message renews the selected user's token, one step.
    const std::size_t steps = UlProject()->GetUndoManager()->GetStepCount();
    Qrbapp::SendWindowMessage(form.App()->GetHandle(), Qrbobjedit::kMsgUpdateUserToken, 0, 0);
    QrbTest::Pump();
    EXPECT_NE(user->AsPM()->GetPropertyText(L"Token", nullptr, L""), token);
    EXPECT_EQ(UlProject()->GetUndoManager()->GetStepCount(), steps + 1);
    // The renewed token replaces the old one only after the two have been compared. It is the one
    // that gets saved, and so the one the last run must find.
    token = user->AsPM()->GetPropertyText(L"Token", nullptr, L"");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-user-accounts.png")));

    // "General", "Locations": Add, named "Rack 1".
    UlOpenRow(form, QStringLiteral("General"));
    Mixplan::TListPagesFrm* general = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Locations");
    ASSERT_NE(general, nullptr) << "the general data's row shows its pages";
    Mixplan::TListPagesFrm::TPage* locations = QrbTest::PageCaptioned(*general, L"Locations");
    Mixplan::TListPagesFrm::TPage* located = QrbTest::PageCaptioned(*general, L"Units located here");
    Mixplan::TListPagesFrm::TPage* unlocated = QrbTest::PageCaptioned(*general, L"Units without specified location");
    ASSERT_TRUE(locations && located && unlocated);
    // The colours on a tab of their own beside it.
    auto* settingTabs = form.GetActiveFrame()->findChild<QTabBar*>(QStringLiteral("GeneralSettingTabControl"));
    ASSERT_NE(settingTabs, nullptr);
    EXPECT_EQ(settingTabs->tabText(1), QStringLiteral("Colors"));
    // The page has to be on the current tab for its button to be clicked; a frame without a tab
    // widget needs no switch.
    if (general->Tabs()) general->Tabs()->setCurrentIndex(QrbTest::TabOfPage(*general, *locations));
    QrbTest::Pump();
    UlPress(UlButton(*locations, QStringLiteral("btnAdd")));
    Bo_ns::IBOBaseVector* names = UlProject()->GetLocationNames();
    ASSERT_EQ(names->Size(), 1u);
    ASSERT_EQ(locations->controller->GetSelectedCount(), 1u);
    ASSERT_NE(locations->label, nullptr);
    locations->label->setFocus();
    // Add has already given the entry a name, so the text is selected for the typing to replace
    // it, and Return completes the entry.
    locations->label->selectAll();
    QTest::keyClicks(locations->label, QStringLiteral("Rack 1"));
    QTest::keyClick(locations->label, Qt::Key_Return);
    QrbTest::Pump();
    auto* rack = dynamic_cast<Bo_ns::IQRBEditObject*>(names->GetByIndex(0));
    ASSERT_NE(rack, nullptr);
    EXPECT_EQ(rack->GetName(), L"Rack 1");
    EXPECT_EQ(locations->tree->model()->index(0, 1).data().toString(), QStringLiteral("Rack 1"));
    // Units refer to a location by this number through their LocationID property, so the ID and
    // not the name is kept for the later checks.
    rackID = names->GetByIndex(0)->GetID();

    // The stage unit placed there: it moves from the right list to the middle one.
    QTreeView& free = *unlocated->tree;
    QModelIndex stage = UlFindRow(free, QModelIndex(), QStringLiteral("Hall stage"));
    ASSERT_TRUE(stage.isValid()) << "the AIO-8 stands without location";
    EXPECT_TRUE(free.isExpanded(stage.parent())) << "the tree is shown expanded";
    UlClick(free, stage);
    // No location is clicked here: the assignment goes to the one selected on the "Locations"
    // page, which is still the new entry.
    UlPress(UlButton(*unlocated, QStringLiteral("btnAssign")));
    EXPECT_EQ(UlStageLocation(), rackID);
    QrbTest::Pump(50);
    EXPECT_TRUE(UlFindRow(*located->tree, QModelIndex(), QStringLiteral("Hall stage")).isValid());
    EXPECT_FALSE(UlFindRow(free, QModelIndex(), QStringLiteral("Hall stage")).isValid());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-locations.png")));

    // Ctrl+Z takes the placing back; placed again.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(UlStageLocation(), 0u);
    // The frame and its pages are looked up again, so the steps below do not depend on the undo
    // having left the earlier pointers valid.
    general = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(general, nullptr);
    locations = QrbTest::PageCaptioned(*general, L"Locations");
    unlocated = QrbTest::PageCaptioned(*general, L"Units without specified location");
    ASSERT_TRUE(locations && unlocated);
    // Assigning needs one selected location, and the undo may have changed the selection. Row 0 is
    // the right one because the project has a single location.
    if (locations->controller->GetSelectedCount() != 1) UlClick(*locations->tree, locations->tree->model()->index(0, 0));
    stage = UlFindRow(*unlocated->tree, QModelIndex(), QStringLiteral("Hall stage"));
    ASSERT_TRUE(stage.isValid()) << "back without location";
    UlClick(*unlocated->tree, stage);
    UlPress(UlButton(*unlocated, QStringLiteral("btnAssign")));
    EXPECT_EQ(UlStageLocation(), rackID);
    // Saved while the unit is placed, since the last run expects the location and not the undone
    // state.
    EXPECT_TRUE(manager->SaveProject(file, false, false));
  });
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](Mixplan::TMPMainForm&) {
              Bo_ns::IBOBaseVector* users = UlUsers();
              ASSERT_NE(users, nullptr);
              ASSERT_GT(users->Size(), 0u);
              // The added user is again taken from the end of the list, so this also relies on the
              // order surviving the save and load.
              auto* user = dynamic_cast<Mpd_ns::IMPObject*>(users->GetByIndex(users->Size() - 1));
              EXPECT_EQ(user->AsPM()->GetPropertyText(L"Token", nullptr, L""), token);
              Bo_ns::IBOBaseVector* names = UlProject()->GetLocationNames();
              ASSERT_EQ(names->Size(), 1u);
              EXPECT_EQ(dynamic_cast<Bo_ns::IQRBEditObject*>(names->GetByIndex(0))->GetName(), L"Rack 1");
              // The location must keep its ID through the file, or the number stored in the unit
              // would no longer lead to it.
              EXPECT_EQ(names->GetByIndex(0)->GetID(), rackID);
              EXPECT_EQ(UlStageLocation(), rackID);
            }),
            0);
  // Matching lines are gathered into one string so that a failure prints them all. The message
  // about the external HWDB is let through as the one accepted error.
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  EXPECT_TRUE(errors.empty()) << errors;
}

// Goes down a chain of nested frames: the tree click brings the device frame, its web tab the web
// frame, and that frame's manager the display list. Each cast is checked before the next level is
// used.
TEST(MixplanUsersLocations, TheDevicesWebPageListsItsTFTDisplaysAndAClickMakesTheirSettings) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    QrbTest::Pump();
    QTreeView& view = *form.TreeFrame()->Tree();
    Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
    UlClick(view, model.index(0, 0));
    UlClick(view, QrbTest::TreeDeviceIndex(model, 0));
    auto* device = dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame());
    ASSERT_NE(device, nullptr);
    // The tab is found by its text, so its position may change; -1 stays when there is none and
    // fails the check after the loop.
    int webTab = -1;
    for (int i = 0; i < device->DeviceTabs->count(); ++i)
      if (device->DeviceTabs->tabText(i) == QStringLiteral("Web Apps")) webTab = i;
    ASSERT_GE(webTab, 0);
    QTest::mouseClick(device->DeviceTabs, Qt::LeftButton, {}, device->DeviceTabs->tabRect(webTab).center());
    QrbTest::Pump();
    auto* web = dynamic_cast<Mixplan::TDeviceWebConfigFrm*>(device->Manager()->GetCurrentFrame());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->DeviceTabs->tabText(0), QStringLiteral("Views App"));
    auto* displays = dynamic_cast<Mixplan::TListPagesFrm*>(web->Manager()->GetCurrentFrame());
    ASSERT_NE(displays, nullptr) << "the views application's tab shows the displays";
    Mixplan::TListPagesFrm::TPage* page = displays->PageOfKind(Qrbobjedit::kCtrlTypeTFTDisplayList);
    ASSERT_NE(page, nullptr);
    QrbTest::Pump(50);
    ASSERT_EQ(page->tree->model()->rowCount(), 1) << "the Central-T alone";
    EXPECT_EQ(page->tree->model()->index(0, 0).data().toString(), QStringLiteral("Hall centre Display"));
    // An empty second column and a configuration count of 0 fix the state before the click, so
    // that the filled cell and the count of 1 afterwards can be put down to it.
    EXPECT_TRUE(page->tree->model()->index(0, 1).data().toString().isEmpty());
    Mpd_ns::IWebConfig* config = UlHall()->GetWebConfig();
    ASSERT_EQ(config->GetWebUnitConfigs()->Size(), 0u);
    UlClick(*page->tree, page->tree->model()->index(0, 0));
    QrbTest::Pump(50);
    ASSERT_EQ(config->GetWebUnitConfigs()->Size(), 1u);
    EXPECT_FALSE(page->tree->model()->index(0, 1).data().toString().isEmpty()) << "its settings show";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-web-displays.png")));
    // The settings made by the click form one undo step, so a single Ctrl+Z brings the count from
    // 1 back to 0.
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(config->GetWebUnitConfigs()->Size(), 0u);
  });
  EXPECT_EQ(exitCode, 0);
}

// Both parts follow one pattern: note the size, press the add button, expect one more in the data
// and in the page's tree, then expect a single Ctrl+Z to restore the size.
TEST(MixplanUsersLocations, TheContainerTypesFrameAndTheColorsPageAddAsOneStep) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    form.TreeFrame()->Refresh();
    form.resize(1200, 760);
    form.show();
    QrbTest::Pump();
    Bo_ns::IBOBaseVector* types = UlHall()->GetTFTScheme()->GetContainerTypes();
    const std::uint32_t before = types->Size();
    // The frame is opened directly from the block object behind the vector, without a click in the
    // project tree.
    ASSERT_TRUE(form.ShowFrame(types->GetBlockObject()));
    QrbTest::Pump();
    Mixplan::TListPagesFrm* frame = QrbTest::ListPagesFrameOf(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    Mixplan::TListPagesFrm::TPage* page = frame->PageOfKind(Qrbobjedit::kCtrlTypeTFTContainerType);
    ASSERT_NE(page, nullptr);
    // The tree has one top-level row for each container type, so its row count can be held against
    // the vector's size before and after the add.
    EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(before));
    UlPress(UlButton(*page, QStringLiteral("BtnECA_ADD")));
    EXPECT_EQ(types->Size(), before + 1);
    EXPECT_EQ(page->tree->model()->rowCount(), static_cast<int>(before + 1));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-container-types.png")));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(types->Size(), before);

    // The general data's "Colors": "+" adds a palette within the limit, Ctrl+Z takes it back.
    UlOpenRow(form, QStringLiteral("General"));
    Mixplan::TListPagesFrm* general = QrbTest::ListFrameWithPage(form.GetActiveFrame(), L"Colors");
    ASSERT_NE(general, nullptr);
    Mixplan::TListPagesFrm::TPage* colors = QrbTest::PageCaptioned(*general, L"Colors");
    ASSERT_NE(colors, nullptr);
    if (general->Tabs()) general->Tabs()->setCurrentIndex(QrbTest::TabOfPage(*general, *colors));
    QrbTest::Pump();
    Bo_ns::IBOBaseVector* palettes = UlProject()->GetGlobalData()->GetColorPalettes();
    // Taken after the container type has been undone and relative to what the project already
    // holds, so the check does not assume a number of palettes.
    const std::uint32_t palettesBefore = palettes->Size();
    QPushButton* plus = UlButton(*colors, QStringLiteral("btnAddPal"));
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->text(), QStringLiteral("+"));
    UlPress(plus);
    EXPECT_EQ(palettes->Size(), palettesBefore + 1);
    EXPECT_EQ(colors->tree->model()->rowCount(), static_cast<int>(palettesBefore + 1));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(50);
    EXPECT_EQ(palettes->Size(), palettesBefore);
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace mixplanuserslocations
