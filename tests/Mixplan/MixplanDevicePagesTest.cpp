// The device pages as a user reaches them in the running program: the administration's "User
// Accounts" (a user added, named and given a group, the group taken back), the virtual keys of
// "Mixer 1" with their options, the device's "Web Apps" pages and the audio system's
// "Synchronisation"; saved and reopened. Beside it the rules of the pages: the web app page
// values, the user editors that follow the user list only, the options of the last virtual key
// removed, the sync sources before and after the device's fitting, and the lists' speed.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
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
#include "Mixplan/DeviceFrame.h"
#include "Mixplan/FrameClasses.h"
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
#include "QRBUtil/Sanitizers.h"
#include "support/LogCapture.h"
#include "support/SampleNetDevice.h"
#include "support/ThreadCpuClock.h"

namespace mixplandevicepages {

using Mixplan::TMPMainForm;

// Waits up to ~5 s for the condition, pumping the loop.
bool DpWait(const std::function<bool()>& condition) {
  // The condition is asked before the first pump, so one that already holds costs no waiting. 250
  // rounds of 20 ms make the 5 s.
  for (int i = 0; i < 250 && !condition(); ++i) QrbTest::Pump(20);
  // Asked once more after the loop, so that a condition fulfilled by the last pump still counts.
  // It therefore runs at least twice and has to bear being repeated.
  return condition();
}

// Looked up anew on each call, since the tests change what the program holds while it runs. The
// result is null-checked by the helpers below.
Mpd_ns::IMPProject* DpProject(TMPMainForm& form) { return form.App()->GetProjManager()->GetActiveProject(); }

// The first network device of the active project. Null stands for no project, no device list, an
// empty list or a first entry that is no IBaseDevice, which lets the second run of the first test
// wait on it until the file is loaded.
Mpd_ns::IBaseDevice* DpDevice(TMPMainForm& form) {
  Mpd_ns::IMPProject* project = DpProject(form);
  Mpd_ns::TMPObjectVec* devices = project ? project->GetNetDevices() : nullptr;
  return devices && devices->Size() > 0 ? dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(0)) : nullptr;
}

// The device users live in the project's global data, below the administration. Each link of the
// chain may be null and then ends it with null, so a caller that has not yet checked the project
// can still ask.
Bo_ns::IBOBaseVector* DpUsers(TMPMainForm& form) {
  Mpd_ns::IGlobalData* global = DpProject(form) ? DpProject(form)->GetGlobalData() : nullptr;
  auto* admin = global ? dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration()) : nullptr;
  return admin ? admin->GetDeviceUsers() : nullptr;
}

// The sample rate is stored as a property of the device's DSP frame, not of the device, so the
// rate checks read it through this manager. Tests that dereference the result have made sure of
// the device before.
Bo_ns::IQRBPropertyManager* DpDSPValues(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DpDevice(form);
  Mpd_ns::IMPObject* frame = device ? device->GetDSPFrame() : nullptr;
  return frame ? frame->AsPM() : nullptr;
}

// Depth first, the row itself before its children, so the topmost match in tree order wins. Rows
// are expanded on the way down, which leaves the row found visible: a row below a collapsed parent
// has no rectangle to click. With depth counted from 0, captions are compared down to five levels
// below the start, and the children of that fifth level are no longer looked at.
QModelIndex DpFindRow(QTreeView& view, const QModelIndex& from, const QString& text, int depth = 0) {
  if (from.data().toString() == text) return from;
  if (depth > 4) return QModelIndex();
  view.expand(from);
  for (int row = 0; row < view.model()->rowCount(from); ++row) {
    const QModelIndex found = DpFindRow(view, view.model()->index(row, 0, from), text, depth + 1);
    if (found.isValid()) return found;
  }
  return QModelIndex();
}

// Clicks the tree row of the caption (below the row of the first caption when given) and waits
// until the frame of the class is shown.
template <class TFrame>
TFrame* DpOpenRow(TMPMainForm& form, const QModelIndex& row) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // An invalid index is what a search without a match hands over; the null result then fails the
  // caller's assertion without a click.
  if (!row.isValid()) return nullptr;
  // The rectangle is read only after scrolling and a pump, as it is relative to the viewport and
  // changes with the scroll position.
  view.scrollTo(row);
  QrbTest::Pump();
  // An item view takes its mouse input on the viewport, and visualRect is given in the viewport's
  // coordinates, so the click goes there and not to the view.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  // The result of the wait is not used: the cast in the return gives null if a frame of another
  // class is still active after the time is up.
  DpWait([&] { return dynamic_cast<TFrame*>(form.GetActiveFrame()) != nullptr; });
  return dynamic_cast<TFrame*>(form.GetActiveFrame());
}

// Searches from the first top-level row, or from the row captioned as given in the third argument.
// The narrower start picks the right one of equal captions: "Virtual Keys" below "Mixer 1" is the
// mixer's own row. If the starting row is not found, nothing is clicked and the result is null.
template <class TFrame>
TFrame* DpOpen(TMPMainForm& form, const QString& caption, const QString& below = QString()) {
  QTreeView& view = *form.TreeFrame()->Tree();
  QModelIndex from = view.model()->index(0, 0);
  if (!below.isEmpty()) from = DpFindRow(view, from, below);
  return DpOpenRow<TFrame>(form, from.isValid() ? DpFindRow(view, from, caption) : QModelIndex());
}

// The device's row is found by its position among the devices, not by its caption, so it does not
// depend on how the sample device is named. The root is expanded first, as the row must be visible
// to be clicked.
QModelIndex DpDeviceRow(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  view.expand(view.model()->index(0, 0));
  QrbTest::Pump();
  return QrbTest::TreeDeviceIndex(*form.TreeFrame()->Model(), 0);
}

// The page of a host's sub-frame manager at the tab, clicked as a user does, once shown.
template <class TFrame>
TFrame* DpSubPage(Mixplan::TSubFrameManager* manager, QTabBar* tabs, int tab) {
  // A missing manager or a tab position past the end gives null, before tabRect is asked for a tab
  // that does not exist.
  if (!manager || !tabs || tab >= tabs->count()) return nullptr;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
  // Both conditions are needed. Several tabs can share one frame class, as the web app pages 1, 2,
  // 4 and 5 do, so right after the click the class alone would also be met by the page shown
  // before.
  DpWait([&] { return tabs->currentIndex() == tab && dynamic_cast<TFrame*>(manager->GetCurrentFrame()); });
  return dynamic_cast<TFrame*>(manager->GetCurrentFrame());
}

// Goes through the tree and the tab each time it is called, so a test can also use it to make the
// administration's row current again. The user accounts are the tab at position 1.
Mixplan::TUserFrm* DpUserFrame(TMPMainForm& form) {
  auto* admin = DpOpen<Mixplan::TAdministrationFrm>(form, QStringLiteral("Administration"));
  if (!admin) return nullptr;
  auto* manager = dynamic_cast<Mixplan::TSubFrameManager*>(admin->GetSubFrameManager());
  return DpSubPage<Mixplan::TUserFrm>(manager, admin->AdminTabControl, 1);
}

// Clicks column 0 of a top-level row of a list. The index is taken from the model at the time of
// the call, so the row number has to fit the list as it is then.
void DpClickRow(QTreeView* tree, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QModelIndex index = tree->model()->index(row, 0);
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualRect(index).center());
  QrbTest::Pump();
}

// Presses a button whose enabled state is kept by the page's binder. A failed assertion here
// leaves only this helper, not the test that called it, so callers check the effect of the press
// themselves.
void DpPress(QPushButton* button, Mixplan::TListPagesFrm::TPage& page) {
  ASSERT_NE(button, nullptr);
  // The binder is updated by hand in each round, so the button's state is current when it is read.
  // Without the wait, a click could reach a button that is still disabled, and Qt would drop it
  // without a word.
  ASSERT_TRUE(DpWait([&] {
    page.binder->Update();
    return button->isEnabled();
  })) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
  QrbTest::Pump();
}

// Joins the log lines marked as critical or as errors, one per line; an empty result means there
// were none. The message about the external HWDB is left out, so it does not fail a test.
std::string DpErrors(QrbTest::LogCapture& log) {
  std::string errors;
  for (const std::wstring& text : log.Texts())
    if ((text.find(L"CRIT  ") != std::wstring::npos || text.find(L"ERROR ") != std::wstring::npos) &&
        text.find(L"Error locating external HWDB") == std::wstring::npos)
      errors += Platform::ToUtf8(text) + "\n";
  return errors;
}

}  // namespace mixplandevicepages

namespace mixplandevicepages {

// Finds the tab by its label and not by a fixed position, so tabs added before it do no harm. Null
// if the device's frame did not open or has no such tab.
Mixplan::TDeviceWebConfigFrm* DpWebApps(TMPMainForm& form) {
  auto* device = DpOpenRow<Mixplan::TDeviceFrm>(form, DpDeviceRow(form));
  if (!device) return nullptr;
  for (int tab = 0; tab < device->DeviceTabs->count(); ++tab)
    if (device->DeviceTabs->tabText(tab) == QStringLiteral("Web Apps"))
      return DpSubPage<Mixplan::TDeviceWebConfigFrm>(device->Manager(), device->DeviceTabs, tab);
  return nullptr;
}

Mixplan::TSynchronisationNetFrm* DpSynchronisation(TMPMainForm& form) {
  QTreeView& view = *form.TreeFrame()->Tree();
  // The search for "Audio" starts at the device's row, so only rows below the device come into
  // question.
  auto* audio = DpOpenRow<Mixplan::TAudioSystemFrm>(form, DpFindRow(view, DpDeviceRow(form), QStringLiteral("Audio")));
  if (!audio) return nullptr;
  for (int tab = 0; tab < audio->AudioTabControl->count(); ++tab)
    if (audio->AudioTabControl->tabText(tab) == QStringLiteral("Synchronisation"))
      return DpSubPage<Mixplan::TSynchronisationNetFrm>(audio->Manager(), audio->AudioTabControl, tab);
  return nullptr;
}

// An active container is not enough: its content must also hold at least one child widget, at
// whatever depth. The tests wait on this because the editors may appear only after the container
// became active.
bool DpHasEditors(Qrbobjedit::TQRBEditorContainer* editors) {
  QWidget* content = editors && editors->IsActive() ? editors->GetHostContent() : nullptr;
  return content && !content->findChildren<QWidget*>().isEmpty();
}

void DpClickRadio(QRadioButton* button) {
  // A radio button answers only to clicks on its indicator and label, so the centre of a wide
  // button can miss. The click goes close to the left edge instead: with a font height of 16 it
  // lands at x = 16 / 2 + 2 = 10, at half the button's height.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->fontMetrics().height() / 2 + 2, button->height() / 2));
  QrbTest::Pump();
}

void DpUndo(TMPMainForm& form) {
  // Qt matches a window's shortcuts only while that window is active, so the main form is
  // activated before the key is sent.
  QApplication::setActiveWindow(&form);
  QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
  QrbTest::Pump(50);
}

// The groups (bit n for the group of item ID n) of the user at the position.
std::uint32_t DpUserGroups(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* users = DpUsers(form);
  auto* user = users && index < users->Size() ? dynamic_cast<Mpd_ns::IMPObject*>(users->GetByIndex(index)) : nullptr;
  auto* bits = user ? dynamic_cast<Bo_ns::IItemIDBits*>(user->AsPM()->GetPropertyObject(L"AuthGroup")) : nullptr;
  // The user in groups 0 and 2 gives 1 + 4 = 5. A missing user or property gives 0, the same as a
  // user without groups, and IDs from 32 on are not seen because the mask has 32 bits.
  std::uint32_t mask = 0;
  for (std::uint32_t id = 0; bits && id < 32; ++id)
    if (bits->TestBit(&id)) mask |= 1u << id;
  return mask;
}

// Clicks the check box of the row, as a user ticks it.
void DpTick(QTreeView* tree, int row) {
  const QModelIndex index = tree->model()->index(row, 0);
  tree->scrollTo(index);
  QrbTest::Pump();
  // The check box is painted by the view and is no widget of its own, so its place is asked from
  // the style. The option describes the row as the view would paint it; without the check
  // indicator feature the style would reserve no room for the box. A click in the middle of the
  // row would select it and leave the tick as it was.
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// An empty name also stands for a missing user or a position past the end, so a comparison with
// the expected name fails instead of crashing.
std::wstring DpUserName(TMPMainForm& form, std::uint32_t index) {
  Bo_ns::IBOBaseVector* users = DpUsers(form);
  auto* user = users && index < users->Size() ? dynamic_cast<Bo_ns::IQRBEditObject*>(users->GetByIndex(index)) : nullptr;
  return user ? user->GetName() : std::wstring();
}

// Gives 0 without a device too; the tests have checked the device or opened one of its pages
// before they rely on the count.
std::uint32_t DpVirtualKeyCount(TMPMainForm& form) {
  Mpd_ns::IBaseDevice* device = DpDevice(form);
  return device && device->GetVirtualKeys() ? device->GetVirtualKeys()->Size() : 0;
}

// Called after the project was built and before the first page is opened. The project is put into
// the model directly, so the tree is refreshed to show it, and the window must be shown at a known
// size before rows and tabs have rectangles to click.
void DpPrepare(TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.resize(1280, 820);
  form.show();
  form.activateWindow();
  QrbTest::Pump();
}

// Two runs of the program: the first edits through the pages and saves, the second opens the saved
// file and compares it with what the first one noted. Each edit is checked in the model, not only
// on the page, and two of them are undone and made again, so that the file holds values that went
// through undo as well. An assertion inside a run leaves only the function passed to RunProgram.
TEST(MixplanDevicePages, AUserNamedAndGroupedAVirtualKeyAWebAppAndTheSampleRateEditedUndoneSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  // Created before the first run and read after the second, so the check for errors at the end
  // covers both.
  QrbTest::LogCapture log;
  const std::wstring file = Platform::FromUtf8(folders.File("device-pages.qp9").string());
  // Declared outside the runs, as they carry what the first one found to the second one's
  // comparisons.
  std::uint32_t userIndex = 0, groupsGiven = 0, virtualKeys = 0;
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 1, 2));
    ASSERT_NE(DpDevice(form), nullptr);
    EXPECT_EQ(DpDevice(form)->GetDeviceKind(), 7);
    // The groups named, as the authorisation page has them: a group without a name is not listed.
    Mpd_ns::IGlobalData* global = DpProject(form)->GetGlobalData();
    auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration());
    ASSERT_NE(admin, nullptr);
    admin->InitGroupLabels();
    DpPrepare(form);

    // The administration's "User Accounts": Add User, the name typed, a group ticked.
    Mixplan::TUserFrm* users = DpUserFrame(form);
    ASSERT_NE(users, nullptr) << form.PanelRightText().toStdString();
    Mixplan::TListPagesFrm::TPage* list = users->UsersPage();
    Mixplan::TListPagesFrm::TPage* groups = users->GroupsPage();
    ASSERT_TRUE(list && groups);
    EXPECT_EQ(list->tree->objectName(), QStringLiteral("VSTUsers"));
    EXPECT_EQ(groups->tree->objectName(), QStringLiteral("VSTAuthGroups"));
    EXPECT_EQ(users->UserListBox->title(), QStringLiteral("User List"));
    EXPECT_EQ(users->UserEditBox->title(), QStringLiteral("Edit User"));
    EXPECT_EQ(users->GroupBoxGroups->title(), QStringLiteral("Member of Groups"));
    EXPECT_EQ(list->editors->GetGUIDefName(), L"GUI_DEVICEUSER");
    const std::uint32_t before = DpUsers(form)->Size();
    DpPress(users->findChild<QPushButton*>(QStringLiteral("btnAdd")), *list);
    ASSERT_EQ(DpUsers(form)->Size(), before + 1);
    // The new user is expected at the end: with 3 users before, its position is 3. The wait for
    // the name below reads this very position and would fail if the user had been put elsewhere.
    userIndex = before;
    ASSERT_TRUE(DpWait([&] { return users->UserEditBox->isEnabled(); })) << "the new user is selected";
    EXPECT_TRUE(DpWait([&] { return DpHasEditors(list->editors.get()); })) << "the user's editors";
    // The text is selected as a whole so that the typed name replaces the one the new user came
    // with; otherwise it would be added to it. Return then commits the edit.
    list->label->setFocus();
    list->label->selectAll();
    QTest::keyClicks(list->label, QStringLiteral("Operator"));
    QTest::keyClick(list->label, Qt::Key_Return);
    ASSERT_TRUE(DpWait([&] { return DpUserName(form, userIndex) == L"Operator"; }))
        << Platform::ToUtf8(DpUserName(form, userIndex));
    ASSERT_TRUE(DpWait([&] { return groups->tree->model()->rowCount() > 0; })) << "the groups are listed";
    // Compared with the mask before the tick and not with a fixed value, so the test does not
    // depend on the groups a new user starts with.
    const std::uint32_t groupsBefore = DpUserGroups(form, userIndex);
    DpTick(groups->tree, 0);
    // The message gathers the row count, check state, flags and selections, to tell a click that
    // missed the box from a page that was not ready.
    ASSERT_TRUE(DpWait([&] { return DpUserGroups(form, userIndex) != groupsBefore; }))
        << "the group given: " << groupsBefore << " rows " << groups->tree->model()->rowCount() << " check "
        << groups->tree->model()->index(0, 0).data(Qt::CheckStateRole).toInt() << " flags "
        << static_cast<int>(groups->tree->model()->flags(groups->tree->model()->index(0, 0))) << " selected "
        << groups->controller->GetSelectedCount() << " users " << list->controller->GetSelectedCount() << " "
        << groups->tree->model()->index(0, 1).data().toString().toStdString();
    groupsGiven = DpUserGroups(form, userIndex);
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")));
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    // The focus leaves the name's edit first, as a line edit handles Ctrl+Z as the undo of its own
    // text.
    list->tree->setFocus();
    DpUndo(form);
    EXPECT_TRUE(DpWait([&] { return DpUserGroups(form, userIndex) == groupsBefore; })) << "Ctrl+Z takes the group back";
    // The name was committed before the group was given and is an undo step of its own, so one
    // Ctrl+Z must leave it alone.
    EXPECT_EQ(DpUserName(form, userIndex), L"Operator");
    // Given again, to be saved.
    users = DpUserFrame(form);
    ASSERT_NE(users, nullptr);
    list = users->UsersPage();
    groups = users->GroupsPage();
    // The tick applies to the selected user, so the user's row is selected again after the page
    // was reopened, and the tick waits until the groups are listed.
    DpClickRow(list->tree, static_cast<int>(userIndex));
    ASSERT_TRUE(DpWait([&] { return users->UserEditBox->isEnabled() && groups->tree->model()->rowCount() > 0; }));
    DpTick(groups->tree, 0);
    // The same tick must give the same mask as the first time, which is the value the reopened
    // file is compared with.
    ASSERT_TRUE(DpWait([&] { return DpUserGroups(form, userIndex) == groupsGiven; }));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-pages-users.png")));

    // "Mixer 1"'s virtual keys: one added, its options shown.
    auto* keysFrame = DpOpen<Mixplan::TVirtualKeysFrm>(form, QStringLiteral("Virtual Keys"), QStringLiteral("Mixer 1"));
    ASSERT_NE(keysFrame, nullptr) << form.PanelRightText().toStdString();
    Mixplan::TListPagesFrm::TPage* keys = keysFrame->KeysPage();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keysFrame->GroupBoxKeys->title(), QStringLiteral(" Virtual Keys "));
    EXPECT_EQ(keysFrame->GroupBoxOptions->title(), QStringLiteral(" Key Options "));
    EXPECT_EQ(keys->tree->objectName(), QStringLiteral("VSTKeys"));
    EXPECT_FALSE(keysFrame->GetFrameCaption().empty());
    virtualKeys = DpVirtualKeyCount(form);
    DpPress(keysFrame->findChild<QPushButton*>(QStringLiteral("AddKeyButton")), *keys);
    ASSERT_EQ(DpVirtualKeyCount(form), virtualKeys + 1);
    ++virtualKeys;
    // Adding may already have selected the new key; a row is clicked only if nothing is selected.
    // The new key is taken as the last row: with 1 key that is row 0.
    if (keys->controller->GetSelectedCount() == 0) DpClickRow(keys->tree, static_cast<int>(virtualKeys - 1));
    // Two containers make up the options. The one for the virtual key must show editors, while for
    // the other it is enough to be active.
    EXPECT_TRUE(DpWait([&] {
      return DpHasEditors(keysFrame->VirtualKeyEditors()) && keysFrame->KeyEditors()->IsActive();
    })) << "the key options";
    EXPECT_EQ(keysFrame->VirtualKeyEditors()->GetGUIDefName(), L"GUI_VIRTUALKEY");
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-pages-virtual-keys.png")));

    // The device's "Web Apps", "Snapshots App": the snapshot manager's editors.
    Mixplan::TDeviceWebConfigFrm* web = DpWebApps(form);
    ASSERT_NE(web, nullptr) << form.PanelRightText().toStdString();
    auto* snapshots = DpSubPage<Mixplan::TWebAppConfigFrm>(web->Manager(), web->DeviceTabs, 1);
    ASSERT_NE(snapshots, nullptr);
    EXPECT_EQ(snapshots->Editors()->GetGUIDefName(), L"SNAPSHOTMANAGER_CONFIG_FRAME");
    EXPECT_TRUE(DpWait([&] { return DpHasEditors(snapshots->Editors()); })) << "the snapshot manager's editors";
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-pages-web-app.png")));

    // The audio system's "Synchronisation": 44.1 KHz, undone, chosen again.
    Mixplan::TSynchronisationNetFrm* sync = DpSynchronisation(form);
    ASSERT_NE(sync, nullptr) << form.PanelRightText().toStdString();
    // The rate must stand at 48 kHz before the click, or choosing 44.1 kHz would change nothing
    // and the wait after it would prove nothing. In the model, 0 is 48 kHz and a value other than
    // 0 is 44.1 kHz.
    ASSERT_TRUE(DpWait([&] { return sync->KHz48->isChecked(); }));
    EXPECT_EQ(DpDSPValues(form)->GetPropertyInt32(L"Sync44kHz"), 0);
    DpClickRadio(sync->KHz44_1);
    ASSERT_TRUE(DpWait([&] { return DpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") != 0; }));
    EXPECT_TRUE(form.Action("ActnUndo")->text().startsWith(QStringLiteral("Undo: ")))
        << form.Action("ActnUndo")->text().toStdString();
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-device-pages-synchronisation.png")));
    DpUndo(form);
    ASSERT_TRUE(DpWait([&] { return DpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") == 0; })) << "undone";
    // The page is opened again after the undo, and the buttons are checked on the page now shown:
    // the undone value has to reach them too, not only the model.
    sync = DpSynchronisation(form);
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(DpWait([&] { return sync->KHz48->isChecked() && !sync->KHz44_1->isChecked(); }));
    // Chosen again so that the saved value differs from the one a new project has; with 48 kHz the
    // second run could not tell a stored rate from a default.
    DpClickRadio(sync->KHz44_1);
    ASSERT_TRUE(DpWait([&] { return DpDSPValues(form)->GetPropertyInt32(L"Sync44kHz") != 0; }));

    // The name must be queued before the action is triggered, because the scripted file dialog
    // takes its answer from this list.
    dialogs.names.push_back(file);
    form.Action("FileSaveAs")->trigger();
    // The file can exist before it is written to the end, so the wait also asks for the project to
    // be unmodified.
    ASSERT_TRUE(DpWait([&] { return std::filesystem::exists(Platform::ToUtf8(file)) && !manager->IsModified(); }));
  });
  // Without a successful first run there is nothing sound to reopen, so the test stops here.
  ASSERT_EQ(exitCode, 0);
  // Kept beside the pictures, to be opened by hand.
  std::error_code kept;
  // The overload with an error code does not throw, and the code is not looked at: a copy that
  // fails does not fail the test.
  std::filesystem::copy_file(Platform::ToUtf8(file), QRB_TEST_OUTPUT_DIR "/mixplan-device-pages.qp9",
                             std::filesystem::copy_options::overwrite_existing, kept);

  // The file is passed as a program argument, so it is opened by the program's own start and not
  // by a call from the test.
  const int reopened = QrbTest::RunProgram({Platform::ToUtf8(file)}, [&](TMPMainForm& form) {
    // Loading may still be going on when the function is entered, so the device's appearance is
    // waited for before values are compared.
    ASSERT_TRUE(DpWait([&] { return DpDevice(form) != nullptr; }));
    EXPECT_EQ(DpUserName(form, userIndex), L"Operator");
    EXPECT_EQ(DpUserGroups(form, userIndex), groupsGiven);
    EXPECT_EQ(DpVirtualKeyCount(form), virtualKeys);
    EXPECT_NE(DpDSPValues(form)->GetPropertyInt32(L"Sync44kHz"), 0);
    DpPrepare(form);
    Mixplan::TSynchronisationNetFrm* sync = DpSynchronisation(form);
    ASSERT_NE(sync, nullptr);
    EXPECT_TRUE(DpWait([&] { return sync->KHz44_1->isChecked(); }));
  });
  EXPECT_EQ(reopened, 0);
  const std::string errors = DpErrors(log);
  EXPECT_TRUE(errors.empty()) << errors;
}

}  // namespace mixplandevicepages

namespace mixplandevicepages {

// The "Web Apps" pages over their values: 1, 2, 4 and 5 are TWebAppConfigFrm with their
// definitions; 0 and 3 are the list frames. A new TWebAppConfigFrm given 3 shows no editors and
// keeps the definition an earlier value chose; no context below a non-device.
TEST(MixplanDevicePages, WebAppPageValuesChooseTheirDefinitionsAndNoContextBelowANonDevice) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    DpPrepare(form);
    Mixplan::TDeviceWebConfigFrm* web = DpWebApps(form);
    ASSERT_NE(web, nullptr) << form.PanelRightText().toStdString();
    struct Case {
      std::int32_t value;
      const wchar_t* definition;
      const char* frameClass;
    };
    // The value is also the position of the page's tab. An empty definition marks the two list
    // pages, which have no editors of their own.
    const Case cases[] = {{0, L"", "TTWebAppConfigViewsFrm"},
                          {1, L"SNAPSHOTMANAGER_CONFIG_FRAME", "TWebAppConfigFrm"},
                          {2, L"LABELSAPP_CONFIG_FRAME", "TWebAppConfigFrm"},
                          {3, L"", "TTWebAppConfigConsolesFrm"},
                          {4, L"SYSTEMAPP_CONFIG_FRAME", "TWebAppConfigFrm"},
                          {5, L"RESTAPI_CONFIG_FRAME", "TWebAppConfigFrm"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      EXPECT_EQ(Mixplan::TWebAppConfigFrm::GUIDefNameOf(c.value), c.definition);
      auto* page = DpSubPage<Mixplan::TBaseFrame>(web->Manager(), web->DeviceTabs, c.value);
      ASSERT_NE(page, nullptr);
      // The class is checked by its meta-object name, so the table can hold it as text; the name
      // includes the namespace.
      EXPECT_TRUE(page->inherits((std::string("Mixplan::") + c.frameClass).c_str())) << page->metaObject()->className();
      auto* config = dynamic_cast<Mixplan::TWebAppConfigFrm*>(page);
      // Tests the definition's first character: for value 3 it is the terminating 0, so the page
      // must not be a TWebAppConfigFrm; for value 1 it is "S", so it must be one.
      EXPECT_EQ(config != nullptr, *c.definition != 0);
      if (config) {
        EXPECT_EQ(config->GetValue(), c.value);
        EXPECT_EQ(config->Editors()->GetGUIDefName(), c.definition);
        EXPECT_TRUE(DpWait([&] { return DpHasEditors(config->Editors()); }));
      } else if (auto* lists = dynamic_cast<Mixplan::TWebAppListFrm*>(page)) {
        ASSERT_NE(lists->ListPage(), nullptr);
        EXPECT_EQ(lists->ListPage()->tree->objectName(), QStringLiteral("VSTDisplays"));
        EXPECT_EQ(lists->Panel1->title(), QStringLiteral("Configuration"));
        EXPECT_EQ(lists->ListPage()->controller->GetControllerTypeID(), 0x1120083u);
      }
    }

    // A new page given 3: no definition, no editors; 1 then 3 keeps 1's.
    Bo_ns::IBlockObject* context = nullptr;
    // Works here because the device's row is still the current one in the tree; the end of this
    // test asks the same with another row current.
    EXPECT_TRUE(Mixplan::TWebAppConfigFrm::WebConfigContext(context));
    EXPECT_EQ(context, DpDevice(form)->GetWebConfig()->AsBO());
    auto* fresh = Mixplan::CreateFrame<Mixplan::TWebAppConfigFrm>(nullptr);
    // The name a new page starts with is noted instead of being assumed, so the check after value
    // 3 says only that it did not change.
    const std::wstring initial = fresh->Editors()->GetGUIDefName();
    fresh->SetFrameParam(3);
    fresh->EnableFrame();
    QrbTest::Pump();
    EXPECT_EQ(fresh->Editors()->GetGUIDefName(), initial);
    EXPECT_FALSE(DpHasEditors(fresh->Editors()));
    // The frame is disabled before its values are changed, so the two calls below are tested for
    // the definition alone, without editors being built.
    fresh->DisableFrame();
    fresh->SetFrameParam(1);
    fresh->SetFrameParam(3);
    EXPECT_EQ(fresh->Editors()->GetGUIDefName(), L"SNAPSHOTMANAGER_CONFIG_FRAME");
    // This page was created by the test and belongs to no sub-frame manager, so the test releases
    // it itself.
    Mixplan::FreeFrame(fresh);

    // The administration's row is no device: no context, false.
    ASSERT_NE(DpOpen<Mixplan::TAdministrationFrm>(form, QStringLiteral("Administration")), nullptr);
    // Filled with a pointer that is not null and is not used as an object, so the null found
    // afterwards must have been written by the call.
    context = reinterpret_cast<Bo_ns::IBlockObject*>(&form);
    EXPECT_FALSE(Mixplan::TWebAppConfigFrm::WebConfigContext(context));
    EXPECT_EQ(context, nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// A group row clicked leaves "Edit User" off; a user selected turns it on. The last virtual key
// removed deactivates both option containers.
TEST(MixplanDevicePages, AGroupRowLeavesTheUserEditorsOffAUserTurnsThemOnTheLastVirtualKeyRemovedTurnsTheOptionsOff) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    DpPrepare(form);
    Mixplan::TUserFrm* users = DpUserFrame(form);
    ASSERT_NE(users, nullptr);
    Mixplan::TListPagesFrm::TPage* list = users->UsersPage();
    Mixplan::TListPagesFrm::TPage* groups = users->GroupsPage();
    // Brings the page to a state without a selected user, whatever it selected on opening. The
    // groups must still be listed then, or there would be no row to click.
    list->controller->ClearSelection(true);
    users->ShowSelection();
    ASSERT_TRUE(DpWait([&] { return groups->tree->model()->rowCount() > 0; }));
    DpClickRow(groups->tree, 0);
    // The click on a group must not have selected a user either; otherwise the disabled box would
    // be checked under the wrong condition.
    EXPECT_EQ(list->controller->GetSelectedCount(), 0u);
    EXPECT_FALSE(users->UserEditBox->isEnabled()) << "a group row";
    DpPress(users->findChild<QPushButton*>(QStringLiteral("btnAdd")), *list);
    EXPECT_TRUE(DpWait([&] { return users->UserEditBox->isEnabled(); })) << "a user";
    EXPECT_TRUE(users->Panel4->isEnabled());
    // The menu: Add User, Remove User, a separator, Copy, Paste.
    const QList<QAction*> items = users->PopupMenu->actions();
    ASSERT_GE(items.size(), 5);
    EXPECT_EQ(items[0]->objectName(), QStringLiteral("mnuAdd"));
    EXPECT_EQ(items[1]->objectName(), QStringLiteral("mnuDel"));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->objectName(), QStringLiteral("mnuCopy"));
    EXPECT_EQ(items[4]->objectName(), QStringLiteral("mnuPaste"));

    auto* keysFrame = DpOpen<Mixplan::TVirtualKeysFrm>(form, QStringLiteral("Virtual Keys"), QStringLiteral("Mixer 1"));
    ASSERT_NE(keysFrame, nullptr);
    Mixplan::TListPagesFrm::TPage* keys = keysFrame->KeysPage();
    const std::uint32_t before = DpVirtualKeyCount(form);
    // The checks below count on starting from none: the first key added is then row 0, and
    // removing it removes the last one.
    ASSERT_EQ(before, 0u) << "the sample mixer starts without virtual keys";
    // Both containers are checked as off before a key exists, so that on after adding and off
    // after removing are real changes.
    EXPECT_FALSE(keysFrame->VirtualKeyEditors()->IsActive());
    EXPECT_FALSE(keysFrame->KeyEditors()->IsActive());
    DpPress(keysFrame->findChild<QPushButton*>(QStringLiteral("AddKeyButton")), *keys);
    ASSERT_EQ(DpVirtualKeyCount(form), 1u);
    // The remove button acts on the selection, so a key has to be selected before it is pressed
    // further down.
    if (keys->controller->GetSelectedCount() == 0) DpClickRow(keys->tree, 0);
    ASSERT_TRUE(DpWait([&] { return keysFrame->VirtualKeyEditors()->IsActive() && keysFrame->KeyEditors()->IsActive(); }));
    DpPress(keysFrame->findChild<QPushButton*>(QStringLiteral("RemoveKeyButton")), *keys);
    ASSERT_EQ(DpVirtualKeyCount(form), 0u);
    EXPECT_TRUE(DpWait([&] { return !keysFrame->VirtualKeyEditors()->IsActive() && !keysFrame->KeyEditors()->IsActive(); }))
        << "both option containers off";
    const QList<QAction*> menu = keys->popup->actions();
    ASSERT_EQ(menu.size(), 6);
    EXPECT_EQ(menu[0]->objectName(), QStringLiteral("mnuAdd"));
    EXPECT_EQ(menu[1]->objectName(), QStringLiteral("mnuRemove"));
    EXPECT_TRUE(menu[2]->isSeparator());
    EXPECT_EQ(menu[3]->objectName(), QStringLiteral("mnuCut"));
    EXPECT_EQ(menu[4]->objectName(), QStringLiteral("mnuCopy"));
    EXPECT_EQ(menu[5]->objectName(), QStringLiteral("mnuPaste"));
  });
  EXPECT_EQ(exitCode, 0);
}

// Before the fitting: the hint on top, empty and disabled source lists, the rate editable.
// After it: no hint. A stored source the list lacks selects nothing; a fill writes nothing.
TEST(MixplanDevicePages, SynchronisationBeforeAndAfterTheFittingAStoredSourceNotListedAndAFillThatWritesNothing) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    // The sample installation's device, uncabled: it fails the fitting until it is cabled below.
    ASSERT_NE(QrbTest::AddSampleNetDevice(*manager, L"Hall"), nullptr);
    Mpd_ns::IBaseDevice* device = DpDevice(form);
    ASSERT_NE(device, nullptr);
    // Puts the fitting back to its start, so the page is opened on a device without a finished
    // result.
    device->ResetFittingState();
    DpPrepare(form);
    Mixplan::TSynchronisationNetFrm* sync = DpSynchronisation(form);
    ASSERT_NE(sync, nullptr) << form.PanelRightText().toStdString();
    auto* frame = dynamic_cast<Mpd_ns::IDSPFrame*>(device->GetDSPFrame());
    ASSERT_NE(frame, nullptr);
    // The page's current frame and the device's must be the same object, as the fills below are
    // given the frame directly and are to fill what the page shows.
    ASSERT_EQ(Mixplan::TSynchronisationNetFrm::CurrentDSPFrame(), frame);
    // The two spaces before "can" belong to the expected text.
    EXPECT_EQ(sync->HintLabel->text(),
              QStringLiteral("Hardware design must be completed before the sync sources  can be enumerated"));
    EXPECT_EQ(sync->cbSyncSources1->placeholderText(), QStringLiteral("(not available - Check \"Hardware\")"));

    // Both are noted directly before the fill, so that steps made earlier, while the device was
    // added and the page opened, do not count. They are compared after the fill.
    const std::size_t steps = DpProject(form)->GetUndoManager()->GetStepCount();
    const bool modified = manager->IsModified();
    sync->FillControls(frame);
    ASSERT_EQ(device->GetFittingState(), Mpd_ns::FITSTATE_FAILED);
    // isVisibleTo asks whether the hint would show together with its page, so the answer does not
    // depend on the state of the window around it.
    EXPECT_TRUE(sync->Panel6->isVisibleTo(sync)) << "the hint before the fitting";
    EXPECT_EQ(sync->layout()->indexOf(sync->Panel6), 0) << "the hint on top";
    // The DSP frame's units offer sources, yet none shows while the hint shows.
    Bo_ns::TObjectsList sources;
    // Shows that there are sources to offer. Without this the empty lists below could also come
    // from a frame that has none.
    EXPECT_TRUE(frame->GetSyncSourceList(L"SYNC_SOURCE0", &sources) && sources.Count() > 0);
    EXPECT_EQ(sync->cbSyncSources1->count(), 0);
    EXPECT_EQ(sync->cbSyncSources2->count(), 0);
    EXPECT_FALSE(sync->Panel2->isEnabled() || sync->Panel3->isEnabled());
    EXPECT_TRUE(sync->KHz48->isEnabled() && sync->KHz44_1->isEnabled()) << "the rate stays editable";
    EXPECT_EQ(DpProject(form)->GetUndoManager()->GetStepCount(), steps) << "a fill writes nothing";
    EXPECT_EQ(manager->IsModified(), modified);

    // Fitted: no hint; a source the list lacks selects nothing.
    QrbTest::CableSampleNetDevice(device);
    // The cables must be in place first, as the fitting works on them. It may still be running
    // when the call returns, so its end is waited for before the page is filled.
    device->UpdateHWFitting(true);
    DpWait([&] { return device->GetFittingState() != Mpd_ns::FITSTATE_RUNNING; });
    sync->FillControls(frame);
    ASSERT_EQ(device->GetFittingState(), Mpd_ns::FITSTATE_FITTED);
    EXPECT_FALSE(sync->Panel6->isVisibleTo(sync)) << "no hint once fitted";
    EXPECT_GT(sync->cbSyncSources1->count(), 0);
    // A value that is expected to match no entry. The combo box must then show no selection, index
    // -1, instead of falling back to the first source.
    frame->AsMPO()->AsPM()->SetPropertyInt32(L"SyncSource1", 0x7FFF0000);
    sync->FillControls(frame);
    EXPECT_EQ(sync->cbSyncSources1->currentIndex(), -1);
    // The list still holds the entries fetched before the fitting; it is emptied so that the first
    // entry below comes from the fitted device.
    sources.Clear();
    if (frame->GetSyncSourceList(L"SYNC_SOURCE0", &sources) && sources.Count() > 0) {
      // The frame's list counts from 0 while the property and the combo box count from 1:
      // SYNC_SOURCE0 goes with SyncSource1 and cbSyncSources1. Storing the value of the first
      // entry must select index 0.
      frame->AsMPO()->AsPM()->SetPropertyInt32(L"SyncSource1", sources.GetItemConst(0).GetValue());
      sync->FillControls(frame);
      EXPECT_EQ(sync->cbSyncSources1->currentIndex(), 0);
      EXPECT_TRUE(sync->Panel2->isEnabled());
    }
  });
  EXPECT_EQ(exitCode, 0);
}

// The calling thread's processor time in milliseconds.
double DpThreadMs() {
  // Kept as a double, so fractions of a millisecond are not lost. Only the difference between two
  // readings on the same thread has a meaning.
  return std::chrono::duration<double, std::milli>(QrbTest::ThreadCpuClock::now().time_since_epoch()).count();
}

// 200 users and 100 virtual keys: each list shown under 50 ms of the main thread's time (the
// least of three).
TEST(MixplanDevicePages, TwoHundredUsersAndAHundredVirtualKeysEachShownUnderFiftyMilliseconds) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
#if defined(QRB_ASAN) || defined(QRB_TSAN)
  // Sanitizers slow the code down many times over, so their builds get ten times the bound.
  constexpr double kBound = 500.0;
#else
  constexpr double kBound = 50.0;
#endif
  const int exitCode = QrbTest::RunProgram({}, [&](TMPMainForm& form) {
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 1));
    DpPrepare(form);
    // Measures the filling and painting of one list. The object is the one current in the tree, so
    // the page's own row must be current when this is called, or the list would be filled from
    // another object.
    auto shownIn = [&](Mixplan::TListPagesFrm& frame, Mixplan::TListPagesFrm::TPage& page, std::uint32_t rows) {
      Bo_ns::IBlockObject* object = form.App()->GetCurrentObject(0);
      // Starts above any time expected here, so the first round replaces it. Rounds of 41, 30 and
      // 33 ms give 30: the least is the one least disturbed by first-time costs.
      double best = 1e9;
      for (int round = 0; round < 3; ++round) {
        // The list is emptied and the loop pumped before the clock is read, so each round fills
        // from nothing and the emptying is not counted.
        page.controller->SetContext(nullptr, true, nullptr);
        QrbTest::Pump();
        // The main thread's own time: a loaded machine's other work is not the list's cost.
        const double start = DpThreadMs();
        frame.SelectObject(object);
        QrbTest::Pump();
        // repaint paints at once, within the time measured; update would only ask for a later
        // paint.
        page.tree->viewport()->repaint();
        best = std::min(best, DpThreadMs() - start);
      }
      // A list that stayed empty would be fast as well, so the number of elements is checked along
      // with the time.
      EXPECT_EQ(page.controller->GetElementCount(nullptr, false, false), rows);
      EXPECT_GT(page.tree->model()->rowCount(), 0);
      // The number of rows also chooses the name under which the time is recorded in the test
      // report. Fractions are cut off there: 30.7 is recorded as 30, while the bound is compared
      // with the exact value.
      RecordProperty(rows == 200 ? "UsersShownMs" : "VirtualKeysShownMs", static_cast<int>(best));
      return best;
    };
    Mixplan::TUserFrm* users = DpUserFrame(form);
    ASSERT_NE(users, nullptr);
    // More users than the list's Add takes: straight into the model.
    for (std::uint32_t i = DpUsers(form)->Size(); i < 200; ++i) {
      auto* user = dynamic_cast<Mpd_ns::IMPObject*>(DpUsers(form)->InsertNew(-1));
      ASSERT_NE(user, nullptr);
      user->AsPM()->SetPropertyText(L"Name", L"User " + std::to_wstring(i + 1));
    }
    ASSERT_EQ(DpUsers(form)->Size(), 200u);
    // The administration's row current again, as a user shows it.
    users = DpUserFrame(form);
    ASSERT_NE(users, nullptr);
    EXPECT_LT(shownIn(*users, *users->UsersPage(), 200), kBound) << "200 users";

    auto* keysFrame = DpOpen<Mixplan::TVirtualKeysFrm>(form, QStringLiteral("Virtual Keys"), QStringLiteral("Mixer 1"));
    ASSERT_NE(keysFrame, nullptr);
    // Action 1 of the list's controller adds a key. It is called directly, without a button press
    // and its waiting for each of the hundred; the count below confirms that each call added one.
    for (int i = 0; i < 100; ++i) keysFrame->KeysPage()->controller->ExecuteAction(1, nullptr);
    ASSERT_EQ(DpVirtualKeyCount(form), 100u);
    EXPECT_LT(shownIn(*keysFrame, *keysFrame->KeysPage(), 100), kBound) << "100 virtual keys";
  });
  EXPECT_EQ(exitCode, 0);
}

}  // namespace mixplandevicepages
