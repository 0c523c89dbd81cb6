// The device pages as a user reaches them in the running program: the administration's "User
// Accounts", the virtual keys of a mixer, the device's "Web Apps" pages and the audio system's
// "Synchronisation". Each is used from its tree row, tab, button, menu item and key, undone,
// saved and opened again; beside it the rules the pages keep (which rows enable the editors,
// which page values choose which definitions, what the sync sources show before and after the
// device's fitting) and how fast the lists come up.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/AdministrationFrm.h"
#include "Mixplan/AudioSystem.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/QRBEditorContainer.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/SynchronisationNetFrm.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UserFrm.h"
#include "Mixplan/VirtualKeysFrm.h"
#include "Mixplan/WebAppConfigFrm.h"
#include "MixplanTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/DSP/DSPFrame.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace independentdevicepages {

using Mixplan::TMPMainForm;
using TPage = Mixplan::TListPagesFrm::TPage;

// Polls the condition for up to 250 rounds and runs the event loop through Pump(20) between them,
// so a state that arrives with a later event is still caught. The condition is evaluated again
// after the loop, even when it already held, so it must bear being repeated. A timeout gives false
// and fails nothing by itself; the caller has to check the result or the state.
bool IdpWait(const std::function<bool()>& condition) {
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  return condition();
}

Mpd_ns::IMPProject* IdpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// Gives null without a project, without devices, or when the first object is no IBaseDevice. The
// reopened run waits on exactly this null to find out when the project has been loaded.
Mpd_ns::IBaseDevice* IdpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = IdpProject(form);
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 0 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// Walks from the project over its global data to the administration and gives null as soon as one
// link is missing. The list is looked up anew on each call, so the helpers below hold no pointer
// across an undo or a change of project.
Bo_ns::IBOBaseVector* IdpUsers(TMPMainForm& form) {
  Mpd_ns::IGlobalData* global = IdpProject(form) ? IdpProject(form)->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  return admin ? admin->GetDeviceUsers() : nullptr;
}

std::uint32_t IdpUserCount(TMPMainForm& form) { return IdpUsers(form) ? IdpUsers(form)->Size() : 0; }

// A position beyond the list gives an empty name instead of an invalid access, so a wait for a
// name simply goes on until the user is there.
std::wstring IdpUserName(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* users = IdpUsers(form);
  auto* user = users && index < users->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(users->GetByIndex(index)) : nullptr;
  return user ? user->GetName() : std::wstring();
}

// The groups of the user at the position, bit n for the group of item ID n.
std::uint32_t IdpUserGroups(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* users = IdpUsers(form);
  auto* user = users && index < users->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(users->GetByIndex(index)) : nullptr;
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  // A user in the groups with IDs 0 and 2 gives 1 | 4 = 5. The loop stops at 32 because the mask
  // has 32 bits and a wider shift would be undefined; a group with a higher ID does not show in
  // the result. No user or no "AuthGroup" object gives 0, the same as a user without groups.
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 32; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// A missing device and a device without keys both give 0, so a test that relies on 0 has to know
// that the device exists.
std::uint32_t IdpVirtualKeys(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IdpDevice(form);
  return device && device->GetVirtualKeys() ? device->GetVirtualKeys()->Size() : 0;
}

// The properties of the device's DSP frame, where the tests read "Sync44kHz". Null without a
// device or frame; the tests use the result directly, so they make sure of the device first.
Bo_ns::IQRBPropertyManager* IdpDSPValues(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = IdpDevice(form);
  Mpd_ns::IMPObject* frame = device ? device->GetDSPFrame() : nullptr;
  return frame ? frame->AsPM() : nullptr;
}

// Tests take this count before an action and compare it afterwards: equal means that nothing
// undoable was written, one more means exactly one step. It needs an open project.
std::size_t IdpUndoSteps(TMPMainForm& form) { return IdpProject(form)->GetUndoManager()->GetStepCount(); }

// Depth-first search that tests the start row itself before its children. The text is compared
// before the depth, so rows down to five levels below the start can still match. An invalid start
// index stands for the model's root, which turns the search into one over the whole tree.
QModelIndex IdpFind(QTreeView& view, const QModelIndex& from, const QString& text, int depth = 0) {
  if (from.data().toString() == text) return from;
  if (depth > 4) return QModelIndex();
  // Expanding is more than a convenience: a row below a collapsed parent has no visual rectangle,
  // and IdpOpenRow could not click it. The branches searched stay expanded afterwards.
  view.expand(from);
  for (int row = 0; row < view.model()->rowCount(from); ++row) {
    const QModelIndex found = IdpFind(view, view.model()->index(row, 0, from), text, depth + 1);
    if (found.isValid()) return found;
  }
  return QModelIndex();
}

// The first top-level row is expanded and the events are run before the index is taken, so that
// the device's row is laid out when it is clicked.
QModelIndex IdpDeviceRow(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  view.expand(view.model()->index(0, 0));
  QrbTest::Pump();
  return QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0);
}

// Clicks the project tree's row and waits for the frame of the class.
template <class TFrame>
TFrame* IdpOpenRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // Lets callers pass the result of a failed search straight in; they get null, as they do for a
  // frame that never came.
  if (!row.isValid()) return nullptr;
  // The click goes to viewport coordinates, so the row has to be scrolled into view and the events
  // run before its rectangle is read.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  // The result of the wait is not used: after a timeout the cast below gives null. A frame of the
  // class that is already active meets the condition at once.
  IdpWait([&] { return dynamic_cast<TFrame*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// Clicks the tab of the caption and waits for the page frame of the class.
template <class TFrame>
TFrame* IdpTab(Mixplan::TSubFrameManager* manager, QTabBar* tabs, const QString& caption) {
  if (!manager || !tabs) return nullptr;
  // -1 stands for no tab with this caption. Should two tabs share a caption, the last one is
  // taken.
  int tab = -1;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == caption) tab = i;
  if (tab < 0) return nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  // Both conditions are needed. With a general class such as TBaseFrame the frame of the previous
  // tab would already pass the cast, so the tab index has to have changed too.
  IdpWait([&] { return tabs->currentIndex() == tab && dynamic_cast<TFrame*>(manager->GetCurrentFrame()); });
  return dynamic_cast<TFrame*>(manager->GetCurrentFrame());
}

Mixplan::TUserFrm* IdpUserAccounts(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  auto* admin = IdpOpenRow<Mixplan::TAdministrationFrm>(
      form, IdpFind(view, view.model()->index(0, 0), QStringLiteral("Administration")));
  if (!admin) return nullptr;
  return IdpTab<Mixplan::TUserFrm>(dynamic_cast<Mixplan::TSubFrameManager*>(admin->GetSubFrameManager()),
                                   admin->AdminTabControl, QStringLiteral("User Accounts"));
}

// The search runs in two stages, first the mixer below the device and then "Virtual Keys" below
// that mixer, so a row of the same name elsewhere cannot be taken. The mixer index is tested in
// between because IdpFind would read an invalid one as the root of the tree.
Mixplan::TVirtualKeysFrm* IdpVirtualKeysFrame(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex mixer = IdpFind(view, IdpDeviceRow(form), QStringLiteral("Mixer 1"));
  return mixer.isValid() ? IdpOpenRow<Mixplan::TVirtualKeysFrm>(form, IdpFind(view, mixer, QStringLiteral("Virtual Keys")))
                         : nullptr;
}

// The frame returned has a manager and tabs of its own, so tests call IdpTab once more on it to
// reach a single app's page.
Mixplan::TDeviceWebConfigFrm* IdpWebApps(TMPMainForm& form) {
  auto* device = IdpOpenRow<Mixplan::TDeviceFrm>(form, IdpDeviceRow(form));
  return device ? IdpTab<Mixplan::TDeviceWebConfigFrm>(device->Manager(), device->DeviceTabs, QStringLiteral("Web Apps"))
                : nullptr;
}

// Tests call this again after an undo or a fitting and go on with the pointer it returns, not with
// the one from before.
Mixplan::TSynchronisationNetFrm* IdpSynchronisation(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  auto* audio = IdpOpenRow<Mixplan::TAudioSystemFrm>(form, IdpFind(view, IdpDeviceRow(form), QStringLiteral("Audio")));
  return audio ? IdpTab<Mixplan::TSynchronisationNetFrm>(audio->Manager(), audio->AudioTabControl,
                                                         QStringLiteral("Synchronisation"))
               : nullptr;
}

// An active container is not enough: its content must hold at least one child widget. A container
// that is active but was given no definition to build from therefore counts as having no editors.
bool IdpHasEditors(Qrbobjedit::TQRBEditorContainer* editors) {
  QWidget* content = editors && editors->IsActive() ? editors->GetHostContent() : nullptr;
  return content && !content->findChildren<QWidget*>().isEmpty();
}

// Clicks the middle of the first column's cell, which selects the row as a user would; IdpTick is
// the one that aims at the check box.
void IdpClickRow(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Ticks the row's check box as a user does.
void IdpTick(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  tree->scrollTo(index);
  QrbTest::Pump();
  // Asks the style for the rectangle of the check box instead of assuming its place. The option
  // needs the row's rectangle and the check indicator feature, since the style derives the box
  // from both. A click in the middle of the cell could miss the box and merely select the row.
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// Presses the page's button once the idle update has enabled it.
bool IdpPress(QPushButton* button, TPage& page) {
  if (!button) return false;
  // The binder is updated in every round, so the button's state is worked out from the current
  // selection without waiting for the application to become idle. A button that stays disabled
  // gives false, as a click on it would have no effect.
  if (!IdpWait([&] {
        page.binder->Update();
        return button->isEnabled();
      }))
    return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
  return true;
}

// Chooses the page's popup menu item of the object name once it is enabled.
bool IdpMenu(TPage& page, QMenu* menu, const QString& name) {
  // Items are found by object name, not by caption, so mnemonics and wording do not matter here. A
  // name the menu lacks gives false.
  QAction* item = nullptr;
  for (QAction* action : menu->actions())
    if (action->objectName() == name) item = action;
  if (!item) return false;
  if (!IdpWait([&] {
        page.binder->Update();
        return item->isEnabled();
      }))
    return false;
  // The popup is not opened; the action is triggered directly. A disabled action ignores
  // trigger(), which is why the wait above comes first.
  item->trigger();
  QrbTest::Pump();
  return true;
}

void IdpClickRadio(QRadioButton* button) {
  // Aims at the round indicator near the left edge, since a radio button can be laid out much
  // wider than the part that reacts to a click. With a font 16 pixels high the click lands at x =
  // 16 / 2 + 2 = 10, at half the button's height.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->fontMetrics().height() / 2 + 2, button->height() / 2));
  QrbTest::Pump();
}

// Sends Ctrl+Z to the main window, which has to be the active one for its shortcut to fire.
// Callers first put the focus on a list or on the page itself, so that the key means the project's
// undo and not that of a text editor.
void IdpUndo(TMPMainForm& form) {
  QApplication::setActiveWindow(&form);
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(50);
}

// Has to run after the project is built, because the tree is refreshed from it, and before any
// click: row rectangles, visibility and focus need a window that is shown. The fixed size keeps
// the layout and the saved pictures comparable.
void IdpPrepare(TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.resize(1280, 820);
  form.show();
  form.activateWindow();
  QrbTest::Pump();
}

// Called after the sample project is built and before "User Accounts" is opened, so the page finds
// the labels in place. A failed ASSERT leaves only this helper; the calling test goes on with the
// failure recorded.
void IdpNameGroups(TMPMainForm& form) {
  auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(IdpProject(form)->GetGlobalData()->GetAdministration());
  ASSERT_NE(admin, nullptr);
  admin->InitGroupLabels();
}

// Joins the captured log lines marked "CRIT  " or "ERROR ", blanks included, one to a line. The
// message about the external HWDB is left out, as it does not count as a failure here. An empty
// result means that no such line was logged.
std::string IdpErrors(QrbTest::LogCapture& log) {
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  return errors;
}

// A user added, named and given a group; a virtual key added with its options; the snapshot
// manager's editors; 44.1 KHz chosen, undone and chosen again; saved and opened again.
TEST(IndependentDevicePages, TheFourPagesUsedUndoneSavedAndReopened) {
  // The folders and the log live outside both program runs, so the file saved by the first is
  // there for the second, and the errors of both are judged together at the end.
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("independent-device-pages.qp9").string());
  // Filled in by the first run and compared by the second, which is why they stand outside the
  // lambdas.
  std::uint32_t userIndex = 0, groups = 0, keys = 0;
  // An ASSERT that fails inside the lambda leaves only the lambda, not the test; the exit code is
  // therefore checked separately after the run.
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 1, 2));
    ASSERT_NE(IdpDevice(form), nullptr);
    ASSERT_EQ(IdpDevice(form)->GetDeviceKind(), 7);
    IdpNameGroups(form);
    IdpPrepare(form);

    Mixplan::TUserFrm* users = IdpUserAccounts(form);
    ASSERT_NE(users, nullptr) << form.PanelRightText().toStdString();
    TPage* list = users->UsersPage();
    ASSERT_NE(list, nullptr);
    // The count before the addition is also the position of the new user, as it is appended: with
    // three users at 0 to 2 the new one is at 3.
    userIndex = IdpUserCount(form);
    ASSERT_TRUE(IdpPress(users->findChild<QPushButton*>(QStringLiteral("btnAdd")), *list)) << "Add User";
    ASSERT_EQ(IdpUserCount(form), userIndex + 1);
    ASSERT_TRUE(IdpWait([&] { return users->UserEditBox->isEnabled() && IdpHasEditors(list->editors.get()); }));
    list->label->setFocus();
    // The new user may already carry a name, so all of the text is selected and the typing
    // replaces it. Return then commits the edit.
    list->label->selectAll();
    QTest::keyClicks(list->label, QStringLiteral("Stage Manager"));
    QTest::keyClick(list->label, Qt::Key_Return);
    ASSERT_TRUE(IdpWait([&] { return IdpUserName(form, userIndex) == L"Stage Manager"; }))
        << Platform::ToUtf8(IdpUserName(form, userIndex));
    TPage* groupPage = users->GroupsPage();
    ASSERT_TRUE(IdpWait([&] { return groupPage->tree->model()->rowCount() > 0; })) << "groups listed";
    // The masks are compared for a change and not for a certain bit, because the first row need
    // not be the group of item ID 0.
    const std::uint32_t before = IdpUserGroups(form, userIndex);
    IdpTick(groupPage->tree, 0);
    ASSERT_TRUE(IdpWait([&] { return IdpUserGroups(form, userIndex) != before; })) << "a group given";
    groups = IdpUserGroups(form, userIndex);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The tick and the new name must be separate undo steps: one Ctrl+Z takes back the group,
    // while the name and the user itself remain.
    list->tree->setFocus();
    IdpUndo(form);
    EXPECT_TRUE(IdpWait([&] { return IdpUserGroups(form, userIndex) == before; })) << "Ctrl+Z takes the group back";
    EXPECT_EQ(IdpUserName(form, userIndex), L"Stage Manager") << "the name stays";
    EXPECT_EQ(IdpUserCount(form), userIndex + 1);
    // Ticked again, to be saved.
    IdpClickRow(list->tree, static_cast<int>(userIndex));
    // The box of the first group can only be ticked once the user is selected again and the group
    // list is filled. The same row must then give the same mask as before the undo, since the
    // second run compares against that mask.
    ASSERT_TRUE(IdpWait([&] { return users->UserEditBox->isEnabled() && groupPage->tree->model()->rowCount() > 0; }));
    IdpTick(groupPage->tree, 0);
    ASSERT_TRUE(IdpWait([&] { return IdpUserGroups(form, userIndex) == groups; }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-device-pages-users.png")));

    Mixplan::TVirtualKeysFrm* keyFrame = IdpVirtualKeysFrame(form);
    ASSERT_NE(keyFrame, nullptr) << form.PanelRightText().toStdString();
    TPage* keyList = keyFrame->KeysPage();
    keys = IdpVirtualKeys(form);
    ASSERT_TRUE(IdpPress(keyFrame->findChild<QPushButton*>(QStringLiteral("AddKeyButton")), *keyList));
    ASSERT_EQ(IdpVirtualKeys(form), keys + 1);
    // From here on this is the number expected in the file. The new key is the last row, so with
    // none before it the count is 1 and the row is 0; it is clicked only if adding has left
    // nothing selected.
    ++keys;
    if (keyList->controller->GetSelectedCount() == 0) IdpClickRow(keyList->tree, static_cast<int>(keys - 1));
    EXPECT_TRUE(IdpWait([&] { return IdpHasEditors(keyFrame->VirtualKeyEditors()) && keyFrame->KeyEditors()->IsActive(); }))
        << "the key's options";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-device-pages-keys.png")));

    Mixplan::TDeviceWebConfigFrm* web = IdpWebApps(form);
    ASSERT_NE(web, nullptr) << form.PanelRightText().toStdString();
    // "Snapshots App" is a tab inside the "Web Apps" page, so the search goes on with that page's
    // own manager and tabs.
    auto* snapshots = IdpTab<Mixplan::TWebAppConfigFrm>(web->Manager(), web->DeviceTabs, QStringLiteral("Snapshots App"));
    ASSERT_NE(snapshots, nullptr);
    EXPECT_TRUE(IdpWait([&] { return IdpHasEditors(snapshots->Editors()); })) << "the snapshot manager's editors";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-device-pages-web.png")));

    Mixplan::TSynchronisationNetFrm* sync = IdpSynchronisation(form);
    ASSERT_NE(sync, nullptr) << form.PanelRightText().toStdString();
    // 0 means 48 KHz and 1 means 44.1 KHz. The value and the radio buttons are both checked, first
    // for the initial state and then after each change.
    ASSERT_EQ(IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz"), 0);
    ASSERT_TRUE(IdpWait([&] { return sync->KHz48->isChecked() && !sync->KHz44_1->isChecked(); }));
    const std::size_t steps = IdpUndoSteps(form);
    IdpClickRadio(sync->KHz44_1);
    ASSERT_TRUE(IdpWait([&] { return IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 1; }));
    EXPECT_EQ(IdpUndoSteps(form), steps + 1) << "one undo step";
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-device-pages-sync.png")));
    sync->setFocus();
    IdpUndo(form);
    ASSERT_TRUE(IdpWait([&] { return IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 0; })) << "undone";
    // The page is opened again after the undo, because the value in the project and the button
    // shown are two things: the value went back to 0 above, and the page must now follow it.
    sync = IdpSynchronisation(form);
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(IdpWait([&] { return sync->KHz48->isChecked() && !sync->KHz44_1->isChecked(); })) << "48 KHz shown";
    // Chosen once more so that the file holds 1. The initial value is 0, so only a value really
    // saved and loaded can pass the check in the second run.
    IdpClickRadio(sync->KHz44_1);
    ASSERT_TRUE(IdpWait([&] { return IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 1; }));

    // The name is queued before the action is triggered, since the file dialog is answered from
    // this list while the action runs.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    // The file can exist before it is completely written, so the wait also asks for the project to
    // be no longer modified.
    ASSERT_TRUE(IdpWait([&] { return std::filesystem::exists(Platform::ToUtf8(file)) && !manager->IsModified(); }));
  });
  ASSERT_EQ(exitCode, 0);

  // The saved file is passed as a program argument, so the project is opened the way the program
  // does it at its start.
  const int reopened = QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](TMPMainForm& form) {
    ASSERT_TRUE(IdpWait([&] { return IdpDevice(form) != nullptr; }));
    // The values are read from the project before any page is opened, so what is compared comes
    // from the file and cannot have been changed by a page.
    EXPECT_EQ(IdpUserCount(form), userIndex + 1);
    EXPECT_EQ(IdpUserName(form, userIndex), L"Stage Manager");
    EXPECT_EQ(IdpUserGroups(form, userIndex), groups);
    EXPECT_EQ(IdpVirtualKeys(form), keys);
    EXPECT_EQ(IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz"), 1);
    IdpPrepare(form);
    Mixplan::TSynchronisationNetFrm* sync = IdpSynchronisation(form);
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(IdpWait([&] { return sync->KHz44_1->isChecked() && !sync->KHz48->isChecked(); }));
    Mixplan::TUserFrm* users = IdpUserAccounts(form);
    ASSERT_NE(users, nullptr);
    EXPECT_TRUE(IdpWait([&] { return users->UsersPage()->tree->model()->rowCount() == static_cast<int>(userIndex + 1); }));
  });
  EXPECT_EQ(reopened, 0);
  const std::string errors = IdpErrors(log);
  EXPECT_TRUE(errors.empty()) << errors;
}

// "User Accounts": its lists and menu; "Edit User" off with nothing selected and for a group row,
// on for a user; "Remove User" from the menu takes the user away and Ctrl+Z brings it back.
TEST(IndependentDevicePages, UserAccountsEditUserFollowsOnlyTheUserListAndTheMenuAddsAndRemoves) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    IdpNameGroups(form);
    IdpPrepare(form);
    Mixplan::TUserFrm* users = IdpUserAccounts(form);
    ASSERT_NE(users, nullptr) << form.PanelRightText().toStdString();
    TPage* list = users->UsersPage();
    TPage* groups = users->GroupsPage();
    ASSERT_TRUE(list && groups);
    EXPECT_EQ(list->tree->objectName(), QStringLiteral("VSTUsers"));
    EXPECT_EQ(groups->tree->objectName(), QStringLiteral("VSTAuthGroups"));
    EXPECT_EQ(list->tree->header()->sectionSize(0), 30) << "the first column";
    EXPECT_EQ(users->UserListBox->title(), QStringLiteral("User List"));
    EXPECT_EQ(users->UserEditBox->title(), QStringLiteral("Edit User"));
    EXPECT_EQ(users->GroupBoxGroups->title(), QStringLiteral("Member of Groups"));
    auto* add = users->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    auto* del = users->findChild<QPushButton*>(QStringLiteral("btnDel"));
    ASSERT_TRUE(add && del);
    EXPECT_EQ(add->text(), QStringLiteral("Add User"));
    EXPECT_EQ(del->text(), QStringLiteral("Remove User"));
    EXPECT_EQ(list->editors->GetGUIDefName(), L"GUI_DEVICEUSER");
    ASSERT_NE(users->PopupMenu, nullptr);
    const QList<QAction*> items = users->PopupMenu->actions();
    // Collects the whole menu as text for the failure messages. A wrong number of items then shows
    // which ones are there.
    QString shown;
    for (QAction* item : items) shown += (item->isSeparator() ? QStringLiteral("-") : item->objectName() + "=" + item->text()) + " | ";
    // Decision: the user token entries (a separator, "Update User Token", "Copy Token") follow
    // the five items; the program offers them on this menu.
    EXPECT_EQ(items.size(), 8) << shown.toStdString();
    // The number of items is checked with EXPECT, which lets the test go on, so each group of
    // accesses by position is guarded by the size it needs.
    if (items.size() >= 8) {
      EXPECT_TRUE(items[5]->isSeparator()) << shown.toStdString();
      EXPECT_EQ(items[6]->text(), QStringLiteral("Update User Token"));
      EXPECT_EQ(items[7]->text(), QStringLiteral("Copy Token"));
    }
    if (items.size() >= 5) {
      EXPECT_EQ(items[0]->text(), QStringLiteral("Add User")) << shown.toStdString();
      EXPECT_EQ(items[1]->text(), QStringLiteral("Remove User"));
      EXPECT_TRUE(items[2]->isSeparator());
      EXPECT_EQ(items[3]->objectName(), QStringLiteral("mnuCopy"));
      EXPECT_EQ(items[4]->objectName(), QStringLiteral("mnuPaste"));
    }

    // Nothing selected, then a group row clicked: "Edit User" stays off.
    list->controller->ClearSelection(true);
    QrbTest::Pump(20);
    EXPECT_TRUE(IdpWait([&] { return !users->UserEditBox->isEnabled(); })) << "nothing selected";
    if (groups->tree->model()->rowCount() > 0) {
      IdpClickRow(groups->tree, 0);
      // Something that must not happen cannot be waited for: IdpWait would return at once, as the
      // box is still disabled. The events are run for a while instead, and the state is checked
      // afterwards.
      QrbTest::Pump(50);
      EXPECT_FALSE(users->UserEditBox->isEnabled()) << "a group row";
      EXPECT_FALSE(users->Panel4->isEnabled()) << "a group row";
    }

    // "Add User" from the menu: the new user selected, "Edit User" on.
    const std::uint32_t before = IdpUserCount(form);
    ASSERT_TRUE(IdpMenu(*list, users->PopupMenu, QStringLiteral("mnuAdd")));
    ASSERT_EQ(IdpUserCount(form), before + 1);
    EXPECT_TRUE(IdpWait([&] { return users->UserEditBox->isEnabled() && users->Panel4->isEnabled(); })) << "a user";
    EXPECT_TRUE(IdpWait([&] { return groups->tree->isEnabled(); }));
    // A group row clicked while the user is selected leaves the user's editors as they were.
    if (groups->tree->model()->rowCount() > 0) {
      // The click goes to the group row, not to its check box. The selection of the user list must
      // stay at one user, because the group list has a selection of its own that "Edit User" does
      // not follow.
      IdpClickRow(groups->tree, 0);
      EXPECT_TRUE(users->UserEditBox->isEnabled());
      EXPECT_EQ(list->controller->GetSelectedCount(), 1u);
    }

    // "Remove User" from the menu, then Ctrl+Z.
    IdpClickRow(list->tree, static_cast<int>(before));
    ASSERT_TRUE(IdpMenu(*list, users->PopupMenu, QStringLiteral("mnuDel")));
    ASSERT_TRUE(IdpWait([&] { return IdpUserCount(form) == before; })) << "removed";
    list->tree->setFocus();
    IdpUndo(form);
    EXPECT_TRUE(IdpWait([&] { return IdpUserCount(form) == before + 1; })) << "Ctrl+Z brings the user back";
    // The project has the user back already; this waits for the list to show it too.
    EXPECT_TRUE(IdpWait([&] { return list->tree->model()->rowCount() == static_cast<int>(before + 1); }));
  });
  EXPECT_EQ(exitCode, 0);
}

// The virtual keys of "Mixer 1": captions and menu; options off without a selection, on for a
// key added from the menu; a copy pasted; the tree's other rows choosing nothing in the list;
// the last key removed turns both option containers off, Ctrl+Z brings it back.
TEST(IndependentDevicePages, VirtualKeysOptionsFollowTheSelectionAndTheLastKeyRemovedTurnsThemOff) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    IdpPrepare(form);
    Mixplan::TVirtualKeysFrm* frame = IdpVirtualKeysFrame(form);
    ASSERT_NE(frame, nullptr) << form.PanelRightText().toStdString();
    TPage* keys = frame->KeysPage();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(frame->GroupBoxKeys->title(), QStringLiteral(" Virtual Keys "));
    EXPECT_EQ(frame->GroupBoxOptions->title(), QStringLiteral(" Key Options "));
    EXPECT_EQ(keys->tree->objectName(), QStringLiteral("VSTKeys"));
    // The caption comes from the list's controller. The check that it is not empty belongs to this
    // one, since two empty names would also be equal.
    EXPECT_EQ(frame->GetFrameCaption(), keys->controller->GetName());
    EXPECT_FALSE(frame->GetFrameCaption().empty());
    EXPECT_EQ(frame->VirtualKeyEditors()->GetGUIDefName(), L"GUI_VIRTUALKEY");
    EXPECT_EQ(frame->KeyEditors()->GetGUIDefName(), L"GENERIC_GUI_FRAME");
    auto* add = frame->findChild<QPushButton*>(QStringLiteral("AddKeyButton"));
    auto* remove = frame->findChild<QPushButton*>(QStringLiteral("RemoveKeyButton"));
    ASSERT_TRUE(add && remove);
    EXPECT_EQ(add->text(), QStringLiteral("Add"));
    EXPECT_EQ(remove->text(), QStringLiteral("Remove"));
    ASSERT_NE(keys->popup, nullptr);
    const QList<QAction*> menu = keys->popup->actions();
    ASSERT_EQ(menu.size(), 6);
    // The empty text at position 2 stands for the separator, which is checked on its own. Mnemonic
    // signs are removed before comparing, so "&Add" counts as "Add"; text() returns a copy, so the
    // menu itself is not changed.
    const char* texts[] = {"Add", "Remove", "", "Cut", "Copy", "Paste"};
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      if (i == 2)
        EXPECT_TRUE(menu[i]->isSeparator());
      else
        EXPECT_EQ(menu[i]->text().remove(QLatin1Char('&')), QString::fromLatin1(texts[i]));
    }

    // Everything below relies on this start: the exact counts of 1 and 2, and both containers
    // being off before a key is selected.
    ASSERT_EQ(IdpVirtualKeys(form), 0u) << "the sample mixer starts without virtual keys";
    EXPECT_FALSE(frame->VirtualKeyEditors()->IsActive());
    EXPECT_FALSE(frame->KeyEditors()->IsActive());

    // "Add" from the menu: the key selected, both containers on.
    ASSERT_TRUE(IdpMenu(*keys, keys->popup, menu[0]->objectName()));
    ASSERT_EQ(IdpVirtualKeys(form), 1u);
    if (keys->controller->GetSelectedCount() == 0) IdpClickRow(keys->tree, 0);
    ASSERT_TRUE(IdpWait([&] { return frame->VirtualKeyEditors()->IsActive() && frame->KeyEditors()->IsActive(); }));
    EXPECT_TRUE(IdpWait([&] { return IdpHasEditors(frame->VirtualKeyEditors()); }));

    // Another object handed to the frame does not change the list's selection.
    frame->SelectObject(dynamic_cast<Bo_ns::IBlockObject*>(IdpDevice(form)));
    QrbTest::Pump(20);
    EXPECT_EQ(keys->controller->GetSelectedCount(), 1u);
    EXPECT_TRUE(frame->VirtualKeyEditors()->IsActive());

    // Copy, Paste: a second key.
    ASSERT_TRUE(IdpMenu(*keys, keys->popup, menu[4]->objectName()));
    ASSERT_TRUE(IdpMenu(*keys, keys->popup, menu[5]->objectName()));
    EXPECT_TRUE(IdpWait([&] { return IdpVirtualKeys(form) == 2u; })) << "pasted";

    // Removed to the last: both containers off.
    while (IdpVirtualKeys(form) > 0) {
      const std::uint32_t count = IdpVirtualKeys(form);
      if (keys->controller->GetSelectedCount() == 0) IdpClickRow(keys->tree, 0);
      ASSERT_TRUE(IdpPress(remove, *keys));
      ASSERT_TRUE(IdpWait([&] { return IdpVirtualKeys(form) < count; }));
    }
    EXPECT_TRUE(IdpWait([&] { return !frame->VirtualKeyEditors()->IsActive() && !frame->KeyEditors()->IsActive(); }))
        << "both option containers off";
    keys->tree->setFocus();
    IdpUndo(form);
    // Each removal is a step of its own, so one Ctrl+Z brings back just the key removed last and
    // the count is 1, not 2.
    EXPECT_TRUE(IdpWait([&] { return IdpVirtualKeys(form) == 1u; })) << "Ctrl+Z brings the key back";
  });
  EXPECT_EQ(exitCode, 0);
}

// "Web Apps" over its six tabs: the frame and definition of each; a new TWebAppConfigFrm given a
// value without a definition shows no editors; a value handed through the base frame reaches it;
// the web configuration is the context only below a device.
TEST(IndependentDevicePages, WebAppPagesChooseTheirDefinitionsByValueAndHaveNoContextBelowANonDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    IdpPrepare(form);
    Mixplan::TDeviceWebConfigFrm* web = IdpWebApps(form);
    ASSERT_NE(web, nullptr) << form.PanelRightText().toStdString();
    struct Case {
      const char* tab;
      // Both the position of the tab and the value its page frame is given; the checks below use
      // it in both meanings.
      std::int32_t value;
      const wchar_t* definition;  // empty: a list frame
    };
    const Case cases[] = {{"Views App", 0, L""},
                          {"Snapshots App", 1, L"SNAPSHOTMANAGER_CONFIG_FRAME"},
                          {"Labels App", 2, L"LABELSAPP_CONFIG_FRAME"},
                          {"Assist App", 3, L""},
                          {"System App", 4, L"SYSTEMAPP_CONFIG_FRAME"},
                          {"REST API", 5, L"RESTAPI_CONFIG_FRAME"}};
    // Has to be an ASSERT, as the loop reads the tabs by position.
    ASSERT_EQ(web->DeviceTabs->count(), 6);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.tab);
      EXPECT_EQ(web->DeviceTabs->tabText(c.value), QString::fromLatin1(c.tab)) << "tab order";
      // Asks for the common base class, because four of the tabs have a TWebAppConfigFrm and two
      // have a list frame. The casts below then decide which it is.
      auto* page = IdpTab<Mixplan::TBaseFrame>(web->Manager(), web->DeviceTabs, QString::fromLatin1(c.tab));
      ASSERT_NE(page, nullptr);
      auto* config = dynamic_cast<Mixplan::TWebAppConfigFrm*>(page);
      // Works in both directions: a tab with a definition must have the configuration frame, and a
      // tab without one must not.
      EXPECT_EQ(config != nullptr, *c.definition != 0) << page->metaObject()->className();
      if (config) {
        EXPECT_EQ(config->GetValue(), c.value);
        EXPECT_EQ(config->Editors()->GetGUIDefName(), c.definition);
        EXPECT_TRUE(IdpWait([&] { return IdpHasEditors(config->Editors()); })) << "editors";
      } else {
        auto* lists = dynamic_cast<Mixplan::TWebAppListFrm*>(page);
        ASSERT_NE(lists, nullptr) << page->metaObject()->className();
        EXPECT_TRUE(page->inherits(c.value == 0 ? "Mixplan::TTWebAppConfigViewsFrm" : "Mixplan::TTWebAppConfigConsolesFrm"))
            << page->metaObject()->className();
        ASSERT_NE(lists->ListPage(), nullptr);
        EXPECT_EQ(lists->ListPage()->tree->objectName(), QStringLiteral("VSTDisplays"));
        EXPECT_EQ(lists->Panel1->title(), QStringLiteral("Configuration"));
        EXPECT_NE(lists->Panel5, nullptr);
        EXPECT_EQ(lists->ListPage()->controller->GetControllerTypeID(), 0x1120083u);
        // Decision: the list controllers of these two pages are given no name, so the page keeps
        // the list frame's caption: the device and the list.
        EXPECT_EQ(lists->ListPage()->controller->GetName(), L"");
        // The caption must end with ", " and the list's caption and have something before it. A
        // device "A" with a list "Views" gives "A, Views", 8 characters against the 7 of ",
        // Views"; the ending alone would fail the size check.
        const std::wstring caption = lists->GetFrameCaption();
        const std::wstring list = L", " + lists->ListPage()->def.caption;
        EXPECT_TRUE(caption.size() > list.size() && caption.ends_with(list)) << Platform::ToUtf8(caption);
      }
    }

    // The device's row current: the context is its web configuration.
    Bo_ns::IBlockObject* context = nullptr;
    EXPECT_TRUE(Mixplan::TWebAppConfigFrm::WebConfigContext(context));
    EXPECT_EQ(context, IdpDevice(form)->GetWebConfig()->AsBO());

    // New frames given values that name no definition: none chosen, no editors.
    for (const std::int32_t value : {0, 3, 6, -1}) {
      SCOPED_TRACE(value);
      auto* fresh = Mixplan::CreateFrame<Mixplan::TWebAppConfigFrm>(nullptr);
      // The check is that the value changes nothing, so the name the new frame starts with is kept
      // for comparison instead of being assumed.
      const std::wstring initial = fresh->Editors()->GetGUIDefName();
      // The call is made through the base class, as a caller that knows only TBaseFrame would make
      // it; it has an effect only if the derived frame overrides SetValue.
      static_cast<Mixplan::TBaseFrame*>(fresh)->SetValue(value);
      fresh->EnableFrame();
      // Gives editors that are built with a delay the time to appear; without it the check that
      // there are none could pass too early.
      QrbTest::Pump(50);
      EXPECT_EQ(fresh->Editors()->GetGUIDefName(), initial);
      EXPECT_FALSE(IdpHasEditors(fresh->Editors())) << "no editors";
      fresh->DisableFrame();
      Mixplan::FreeFrame(fresh);
    }
    // A value handed through the base frame reaches the page; a later one without a definition
    // keeps it.
    auto* fresh = Mixplan::CreateFrame<Mixplan::TWebAppConfigFrm>(nullptr);
    static_cast<Mixplan::TBaseFrame*>(fresh)->SetValue(2);
    EXPECT_EQ(fresh->Editors()->GetGUIDefName(), L"LABELSAPP_CONFIG_FRAME");
    static_cast<Mixplan::TBaseFrame*>(fresh)->SetValue(3);
    EXPECT_EQ(fresh->Editors()->GetGUIDefName(), L"LABELSAPP_CONFIG_FRAME");
    Mixplan::FreeFrame(fresh);

    // Below the administration's row there is no device: no context, false.
    QTreeView& view = *form.TreeFrame()->Tree();
    ASSERT_NE(IdpOpenRow<Mixplan::TAdministrationFrm>(form, IdpFind(view, view.model()->index(0, 0), QStringLiteral("Administration"))),
              nullptr);
    // Any address that is not null will do here, and it is never followed. With null as the start
    // value the check below could not tell whether the function had set the pointer.
    context = reinterpret_cast<Bo_ns::IBlockObject*>(&form);
    EXPECT_FALSE(Mixplan::TWebAppConfigFrm::WebConfigContext(context));
    EXPECT_EQ(context, nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The synchronisation page before the device's fitting (the hint on top, both source lists empty
// and off, the rate editable) and after it (the lists as the DSP frame has them); a source the
// list lacks selects nothing; opening and filling write nothing; a source chosen by the user
// is written with one undo step.
TEST(IndependentDevicePages, SynchronisationBeforeAndAfterTheFittingAndWhatItWrites) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    // Decision: the sample installation's device, uncabled, so that it fails the fitting until it
    // is cabled below; the sample project's device never fits.
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    Mpd_ns::IBaseDevice* device = IdpDevice(form);
    ASSERT_NE(device, nullptr);
    // Discards any fitting result the device may already have, so the page is first seen in its
    // state before the fitting.
    device->ResetFittingState();
    IdpPrepare(form);
    // Taken before the page is opened, so that a write made by merely opening it would show as an
    // additional step.
    const std::size_t steps = IdpUndoSteps(form);
    Mixplan::TSynchronisationNetFrm* sync = IdpSynchronisation(form);
    ASSERT_NE(sync, nullptr) << form.PanelRightText().toStdString();
    auto* frame = dynamic_cast<Mpd_ns::IDSPFrame*>(device->GetDSPFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Mixplan::TSynchronisationNetFrm::CurrentDSPFrame(), frame);
    EXPECT_EQ(sync->GroupBox1->title(), QStringLiteral("Synchronisation"));
    EXPECT_EQ(sync->KHz48->text(), QStringLiteral("48 KHz"));
    EXPECT_EQ(sync->KHz44_1->text(), QStringLiteral("44.1 KHz"));
    // Compared to the letter, including the two blanks before "can".
    EXPECT_EQ(sync->HintLabel->text(),
              QStringLiteral("Hardware design must be completed before the sync sources  can be enumerated"));
    for (QComboBox* box : {sync->cbSyncSources1, sync->cbSyncSources2})
      EXPECT_EQ(box->placeholderText(), QStringLiteral("(not available - Check \"Hardware\")"));
    const QList<QLabel*> labels = sync->findChildren<QLabel*>();
    auto labelled = [&](const QString& text) {
      return std::any_of(labels.begin(), labels.end(), [&](QLabel* label) { return label->text() == text; });
    };
    EXPECT_TRUE(labelled(QStringLiteral("Sync Source")));
    EXPECT_TRUE(labelled(QStringLiteral("Sync Source 2")));

    // Before the fitting.
    const std::int32_t unfitted = device->GetFittingState();
    ASSERT_NE(unfitted, Mpd_ns::FITSTATE_FITTED);
    {
      Bo_ns::TObjectsList listed;
      frame->GetSyncSourceList(L"SYNC_SOURCE0", &listed);
      RecordProperty("UnfittedState", unfitted);
      RecordProperty("UnfittedSources", static_cast<int>(listed.Count()));
      // Decision: the DSP frame lists the sources its units offer whatever the fitting state; it
      // is the page that shows none of them while the hint shows, checked below.
      EXPECT_GT(listed.Count(), 0u) << "the DSP frame's units offer sources, state " << unfitted;
    }
    EXPECT_TRUE(IdpWait([&] { return sync->Panel6->isVisible(); })) << "the hint";
    EXPECT_LT(sync->Panel6->geometry().top(), sync->Panel2->geometry().top()) << "the hint above the sources";
    EXPECT_LE(sync->Panel6->geometry().top(), sync->GroupBox1->geometry().top()) << "the hint on top";
    EXPECT_EQ(sync->cbSyncSources1->count(), 0);
    EXPECT_EQ(sync->cbSyncSources2->count(), 0);
    EXPECT_FALSE(sync->Panel2->isEnabled());
    EXPECT_FALSE(sync->Panel3->isEnabled());
    EXPECT_FALSE(sync->cbSyncSources1->isEnabled());
    EXPECT_FALSE(sync->cbSyncSources2->isEnabled());
    EXPECT_TRUE(sync->KHz48->isEnabled() && sync->KHz44_1->isEnabled()) << "the rate stays editable";
    EXPECT_EQ(IdpUndoSteps(form), steps) << "opening the page writes nothing";
    // Each click on a rate is a step of its own: the count goes to steps + 1 for 44.1 KHz and to
    // steps + 2 for the way back. This holds before the fitting as well, when the sources are off.
    IdpClickRadio(sync->KHz44_1);
    EXPECT_TRUE(IdpWait([&] { return IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 1; })) << "44.1 KHz";
    EXPECT_EQ(IdpUndoSteps(form), steps + 1);
    IdpClickRadio(sync->KHz48);
    EXPECT_TRUE(IdpWait([&] { return IdpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 0; })) << "48 KHz";
    EXPECT_EQ(IdpUndoSteps(form), steps + 2);

    // After the fitting.
    QrbTest::CableSampleNetDevice(device);
    device->UpdateHWFitting(true);
    // The result of the wait is left aside on purpose. The state is read again below, and if the
    // fitting failed, up to five of its messages are recorded with the test result.
    IdpWait([&] { return device->GetFittingState() == Mpd_ns::FITSTATE_FITTED; });
    const std::int32_t state = device->GetFittingState();
    if (state != Mpd_ns::FITSTATE_FITTED) {
      Bo_ns::TObjectsList messages;
      device->GetHWFittingMessages(&messages);
      std::string texts;
      for (std::uint32_t i = 0; i < messages.Count() && i < 5; ++i)
        texts += Platform::ToUtf8(messages.GetItemConst(i).GetCaption()) + "\n";
      // The hint then stays: the page is checked against the lists the DSP frame has.
      RecordProperty("FittingState", state);
      RecordProperty("FittingMessages", texts);
    }
    sync = IdpSynchronisation(form);
    ASSERT_NE(sync, nullptr);
    // Counted after the fitting and after the page is opened again, so that only what follows is
    // measured against it.
    const std::size_t fitted = IdpUndoSteps(form);
    Bo_ns::TObjectsList sources1, sources2;
    // Both lists are read directly from the DSP frame and serve as the expectation: each box must
    // have as many entries as its list, and each panel is on exactly when its list is not empty.
    frame->GetSyncSourceList(L"SYNC_SOURCE0", &sources1);
    frame->GetSyncSourceList(L"SYNC_SOURCE1", &sources2);
    if (state == Mpd_ns::FITSTATE_FITTED) {
      EXPECT_TRUE(IdpWait([&] { return !sync->Panel6->isVisible(); })) << "no hint once fitted";
    }
    EXPECT_EQ(sync->cbSyncSources1->count(), static_cast<int>(sources1.Count()));
    EXPECT_EQ(sync->cbSyncSources2->count(), static_cast<int>(sources2.Count()));
    EXPECT_EQ(sync->Panel2->isEnabled(), sources1.Count() > 0);
    EXPECT_EQ(sync->Panel3->isEnabled(), sources2.Count() > 0);

    // A stored source that the list lacks: no selection, and the fill writes nothing.
    frame->AsMPO()->AsPM()->SetPropertyInt32(L"SyncSource1", 0x7FFF0123);
    frame->AsMPO()->AsPM()->SetPropertyInt32(L"SyncSource2", 0x7FFF0123);
    const bool modified = manager->IsModified();
    sync->FillControls(frame);
    EXPECT_EQ(sync->cbSyncSources1->currentIndex(), -1);
    EXPECT_EQ(sync->cbSyncSources2->currentIndex(), -1);
    EXPECT_EQ(frame->AsMPO()->AsPM()->GetPropertyInt32(L"SyncSource1"), 0x7FFF0123) << "a fill writes nothing";
    EXPECT_EQ(frame->AsMPO()->AsPM()->GetPropertyInt32(L"SyncSource2"), 0x7FFF0123) << "a fill writes nothing";
    EXPECT_EQ(IdpUndoSteps(form), fitted);
    EXPECT_EQ(manager->IsModified(), modified);

    // A source chosen by the user: written, one step.
    ASSERT_GT(sources1.Count(), 0u) << "the fitted sample device offers sync sources";
    sync->cbSyncSources1->setFocus();
    // Nothing is selected, so Key_Down moves from -1 to an entry of the list. The index is read
    // back instead of being assumed, and the property must hold the value of the source at that
    // index.
    QTest::keyClick(sync->cbSyncSources1, Qt::Key_Down);
    QrbTest::Pump(20);
    const std::int32_t last = sync->cbSyncSources1->currentIndex();
    ASSERT_GE(last, 0) << "a source chosen";
    EXPECT_TRUE(IdpWait([&] {
      return frame->AsMPO()->AsPM()->GetPropertyInt32(L"SyncSource1") ==
             static_cast<std::int32_t>(sources1.GetItemConst(last).GetValue());
    })) << "SyncSource1 written";
    EXPECT_EQ(IdpUndoSteps(form), fitted + 1);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    EXPECT_EQ(frame->AsMPO()->AsPM()->GetPropertyInt32(L"SyncSource2"), 0x7FFF0123) << "the second source untouched";
    sync->setFocus();
    // The step must restore the previous number itself, although the list has no entry for it;
    // falling back to a listed source would fail here.
    IdpUndo(form);
    EXPECT_TRUE(IdpWait([&] { return frame->AsMPO()->AsPM()->GetPropertyInt32(L"SyncSource1") == 0x7FFF0123; }))
        << "Ctrl+Z takes the source back";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/independent-device-pages-sync-fitted.png")));
  });
  EXPECT_EQ(exitCode, 0);
}

// 200 users and 100 virtual keys: each list shown (context set, rows painted) under 50 ms, the
// best of five.
TEST(IndependentDevicePages, TwoHundredUsersAndAHundredVirtualKeysShowUnderFiftyMilliseconds) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  // Builds with a sanitizer run many times slower, so they get ten times the bound; the check then
  // only finds gross slowdowns.
  constexpr double kBound = 500.0;
#else
  constexpr double kBound = 50.0;
#endif
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    IdpPrepare(form);
    auto shown = [&](Mixplan::TListPagesFrm& frame, TPage& page) {
      // Taken once, before the context is cleared for the first time, so each round shows the same
      // object.
      Bo_ns::IBlockObject* object = form.App()->GetCurrentObject(0);
      double best = 1e9;
      for (int round = 0; round < 5; ++round) {
        // Empties the list outside the measured time. Without this, later rounds could find the
        // same context already set and measure almost nothing.
        page.controller->SetContext(nullptr, true, nullptr);
        QrbTest::Pump();
        // Decision: the main thread's own processor time, which other work on a loaded core does
        // not stretch as it stretches the clock on the wall.
        const auto threadMs = [] {
          return std::chrono::duration<double, std::milli>(QrbTest::ThreadCpuClock::now().time_since_epoch()).count();
        };
        const double start = threadMs();
        // The measured part: setting the context, running the events it caused, and painting.
        // repaint() draws at once, whereas update() would only queue the painting and leave it out
        // of the time.
        frame.SelectObject(object);
        QrbTest::Pump();
        page.tree->viewport()->repaint();
        // Disturbances can only add time, so the smallest of the five rounds comes closest to the
        // real cost. The start value of 1e9 is replaced by the first round.
        best = std::min(best, threadMs() - start);
      }
      return best;
    };
    Mixplan::TUserFrm* users = IdpUserAccounts(form);
    ASSERT_NE(users, nullptr);
    // Fills up from the users already there, so the total is 200 whatever the sample project
    // brings. The names follow the position: the user at index 3 becomes "Operator 4".
    for (std::uint32_t i = IdpUserCount(form); i < 200; ++i) {
      auto* user = dynamic_cast<Mpd_ns::IMPObject*>(IdpUsers(form)->InsertNew(-1));
      ASSERT_NE(user, nullptr);
      user->AsPM()->SetPropertyText(L"Name", L"Operator " + std::to_wstring(i + 1));
    }
    // The users were inserted directly into the project's list, so the page is opened again before
    // it is measured.
    users = IdpUserAccounts(form);
    ASSERT_NE(users, nullptr);
    const double userMs = shown(*users, *users->UsersPage());
    EXPECT_EQ(users->UsersPage()->tree->model()->rowCount(), 200);
    EXPECT_LT(userMs, kBound) << "200 users";
    RecordProperty("UsersMs", static_cast<int>(userMs));

    Mixplan::TVirtualKeysFrm* keys = IdpVirtualKeysFrame(form);
    ASSERT_NE(keys, nullptr);
    // The keys are added through the list's controller, without the button and the waiting
    // IdpPress does. The count checked next confirms that each call has added one key.
    for (int i = 0; i < 100; ++i) keys->KeysPage()->controller->ExecuteAction(1, nullptr);
    ASSERT_EQ(IdpVirtualKeys(form), 100u);
    const double keyMs = shown(*keys, *keys->KeysPage());
    EXPECT_EQ(keys->KeysPage()->tree->model()->rowCount(), 100);
    EXPECT_LT(keyMs, kBound) << "100 virtual keys";
    // The recorded figure is cut to whole milliseconds, 12.7 becoming 12; the comparison with the
    // bound above uses the exact time.
    RecordProperty("VirtualKeysMs", static_cast<int>(keyMs));
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace independentdevicepages
