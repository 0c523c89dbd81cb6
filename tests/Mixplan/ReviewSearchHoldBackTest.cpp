// The Search page and the object navigator of the running program while the project is edited:
// a rename on the device's page stops a search under way before the name changes and the search
// runs again by itself, the undo likewise; "Selected device only" keeps the search to the
// selected device and each click of an option searches again; a Back entry whose device was
// deleted centres nothing, and the device brought back by Ctrl+Z is centred again.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Mixplan/DeviceFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/NavigatorFrame.h"
#include "Mixplan/SearchFrame.h"
#include "Mixplan/SubFrameManager.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlSearch.h"

namespace {

using namespace std::chrono_literals;

std::wstring HoldBackName(Bo_ns::IBlockObject* object) {
  auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(object);
  return edit ? edit->GetName() : std::wstring();
}

int HoldBackRowOf(QTreeWidget* list, Bo_ns::IBlockObject* object, int role) {
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->data(0, role).value<void*>() == object) return i;
  return -1;
}

int HoldBackHitRow(Mixplan::TSearchFrm* search, Bo_ns::IBlockObject* object) {
  return HoldBackRowOf(search->ResultTree(), object, Mixplan::TSearchFrm::kRoleObject);
}

// Pumps until the condition holds; false after about three seconds.
template <typename Condition>
bool HoldBackWait(Condition condition) {
  for (int i = 0; i < 300; ++i) {
    if (condition()) return true;
    QrbTest::Pump(10);
  }
  return condition();
}

void HoldBackSave(QWidget& widget, const char* name) {
  const QImage picture = widget.grab().toImage();
  EXPECT_TRUE(picture.save(QString::fromLatin1(QRB_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
}

void HoldBackShow(Mixplan::TMPMainForm& form) {
  form.TreeFrame()->Refresh();
  form.show();
  form.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
  QrbTest::Pump();
}

}  // namespace

// A search paused on its executor in the middle of the matching; the user renames the device in
// the device's "Options" page (a new name, Return): the run has stopped before the edit returns, and the
// search runs again by itself and lists the device by its new name; Ctrl+Z takes the name back
// and the search, again by itself, no longer lists it. The navigator centred on the device shows
// each name on its Goto button.
TEST(ReviewSearchHoldBack, ARenameOnTheDevicePageStopsTheRunUnderWayAndTheSearchRunsAgainByItself) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    Bo_ns::IBlockObject* device = project->GetNetDevices()->GetByIndex(1);
    ASSERT_NE(device, nullptr);
    const std::wstring oldName = HoldBackName(device);
    ASSERT_EQ(oldName.find(L"Quokka"), std::wstring::npos);
    HoldBackShow(form);
    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);

    // The device's row clicked in the tree: its frame opens and the navigator centres it.
    Mixplan::TProjectNavModel& model = *form.TreeFrame()->Model();
    QTreeView& view = *form.TreeFrame()->Tree();
    const QModelIndex deviceRow = QrbTest::TreeDeviceIndex(model, 1);
    ASSERT_TRUE(deviceRow.isValid());
    ASSERT_EQ(model.ObjectOf(deviceRow)->AsBO(), device);
    view.scrollTo(deviceRow);
    QrbTest::Pump();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(deviceRow).center());
    QrbTest::Pump(400);
    auto* frame = dynamic_cast<Mixplan::TDeviceFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr) << "the device's row shows the device frame";
    auto* general = dynamic_cast<Mixplan::TDeviceGeneralFrm*>(frame->Manager()->GetCurrentFrame());
    ASSERT_NE(general, nullptr) << "the device frame opens on its \"Options\" page";
    Mixplan::TNavigatorFrm* nav = form.Navigator();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(nav->CenteredObject(), device);
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), oldName);

    // The first run pauses before its second object until it is told to stop (or 5 s pass).
    Qrbobjedit::TSearchResultBuilder* builder = search->Controller()->GetBuilder();
    ASSERT_NE(builder, nullptr);
    std::atomic<bool> pauseOnce{true};
    std::atomic<bool> reached{false};
    std::atomic<bool> inPause{false};
    std::atomic<int> runs{0};
    builder->OnBeforeMatch = [&](std::size_t index, std::size_t) {
      if (index == 0) runs.fetch_add(1);
      if (index == 1 && pauseOnce.exchange(false)) {
        inPause.store(true);
        reached.store(true);
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!builder->IsStopped() && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(1ms);
        inPause.store(false);
      }
    };

    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(form.ToolPages()->currentIndex(), 2) << "Ctrl+F shows the Search page";
    search->Edit()->setFocus();
    QTest::keyClicks(search->Edit(), QStringLiteral("quokka"));
    QTest::keyClick(search->Edit(), Qt::Key_Return);
    ASSERT_TRUE(HoldBackWait([&] { return reached.load(); })) << "the run reached its matching";
    ASSERT_TRUE(inPause.load());

    // The rename, as a user makes it on the device's "Options" page: a new name and Return.
    QTest::mouseClick(general->DeviceName, Qt::LeftButton);
    general->DeviceName->selectAll();
    QTest::keyClicks(general->DeviceName, QStringLiteral("QuokkaDesk"));
    QTest::keyClick(general->DeviceName, Qt::Key_Return);
    const bool runStillPaused = inPause.load();
    QrbTest::Pump();
    ASSERT_EQ(HoldBackName(device), L"QuokkaDesk");
    EXPECT_FALSE(runStillPaused) << "the rename went on while a run was matching the project";

    // The search runs again by itself and finds the new name.
    EXPECT_TRUE(HoldBackWait([&] { return HoldBackHitRow(search, device) >= 0; }))
        << "the search did not run again after the rename; runs: " << runs.load();
    const int row = HoldBackHitRow(search, device);
    if (row >= 0) {
      EXPECT_EQ(search->ResultTree()->topLevelItem(row)->text(1).toStdWString(), L"QuokkaDesk");
      EXPECT_EQ(search->ResultTree()->topLevelItem(row)->text(2).toStdString(), "in element title");
    }
    EXPECT_TRUE(HoldBackWait([&] { return nav->GotoButton()->text() == QStringLiteral("QuokkaDesk"); }))
        << "the navigator shows " << nav->GotoButton()->text().toStdString();
    HoldBackSave(form, "review-search-holdback-renamed");

    // Ctrl+Z: the old name comes back; the search runs again by itself and lists nothing.
    const int runsBefore = runs.load();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_TRUE(Bo_ns::IBlockObject::IsBlockObject(device, "HoldBackRename"));
    EXPECT_EQ(HoldBackName(device), oldName);
    EXPECT_TRUE(HoldBackWait([&] { return runs.load() > runsBefore; })) << "no run after the undo";
    EXPECT_TRUE(HoldBackWait([&] { return HoldBackHitRow(search, device) < 0; }))
        << "the hit of the undone name is still listed";
    EXPECT_FALSE(search->Controller()->IsRunHeld());
    EXPECT_TRUE(HoldBackWait([&] { return nav->GotoButton()->text().toStdWString() == oldName; }))
        << "the navigator shows " << nav->GotoButton()->text().toStdString();
    builder->OnBeforeMatch = nullptr;
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// Two units of the same name part, one in each device. With "Selected device only" unticked the
// search lists both; ticking it (no click on "Search") searches again within the selected
// device; unticking it searches the whole project again.
TEST(ReviewSearchHoldBack, SelectedDeviceOnlyKeepsToTheSelectedDeviceAndEachOptionClickSearchesAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    auto* first = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    auto* second = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    undo->BeginEdit();
    Mpd_ns::IIOUnit* unitA = first->InsertIOUnit(1101, 14, 0x3, 0xFFFFFFFF);
    Mpd_ns::IIOUnit* unitB = second->InsertIOUnit(1101, 14, 0x3, 0xFFFFFFFF);
    ASSERT_NE(unitA, nullptr);
    ASSERT_NE(unitB, nullptr);
    unitA->AsMPO()->AsEO()->SetLabel(L"MarmotNorth");
    unitB->AsMPO()->AsEO()->SetLabel(L"MarmotSouth");
    undo->EndEdit(L"Add two units");
    Bo_ns::IBlockObject* a = unitA->AsMPO()->AsBO();
    Bo_ns::IBlockObject* b = unitB->AsMPO()->AsBO();
    HoldBackShow(form);
    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);

    form.TreeFrame()->SelectTreeObject(second->AsMPO()->AsBO());
    QrbTest::Pump(400);
    QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
    QrbTest::Pump();
    ASSERT_EQ(form.ToolPages()->currentIndex(), 2);
    ASSERT_FALSE(search->Option(3)->isChecked()) << "the whole project by default";
    search->Edit()->setFocus();
    QTest::keyClicks(search->Edit(), QStringLiteral("marmot"));
    QTest::keyClick(search->Edit(), Qt::Key_Return);
    EXPECT_TRUE(HoldBackWait([&] { return HoldBackHitRow(search, a) >= 0 && HoldBackHitRow(search, b) >= 0; }))
        << "both units, hits: " << search->ResultTree()->topLevelItemCount();

    // Ticked: only the selected device's unit, without a click on "Search".
    QTest::mouseClick(search->Option(3), Qt::LeftButton);
    ASSERT_TRUE(search->Option(3)->isChecked());
    EXPECT_TRUE(HoldBackWait([&] { return HoldBackHitRow(search, a) < 0 && HoldBackHitRow(search, b) >= 0; }))
        << "hits: " << search->ResultTree()->topLevelItemCount() << ", first unit listed "
        << (HoldBackHitRow(search, a) >= 0) << ", second unit listed " << (HoldBackHitRow(search, b) >= 0);
    QrbTest::Pump(400);
    EXPECT_LT(HoldBackHitRow(search, a), 0) << "the other device's unit came back";
    HoldBackSave(form, "review-search-holdback-device-only");

    // Unticked: the whole project again.
    QTest::mouseClick(search->Option(3), Qt::LeftButton);
    ASSERT_FALSE(search->Option(3)->isChecked());
    EXPECT_TRUE(HoldBackWait([&] { return HoldBackHitRow(search, a) >= 0 && HoldBackHitRow(search, b) >= 0; }))
        << "hits: " << search->ResultTree()->topLevelItemCount();
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}

// The navigator's Back history holds a device that the user then deletes through the tree: the
// Back button centres nothing dead; the device brought back by Ctrl+Z is centred again when
// selected in the tree and lists its source.
TEST(ReviewNavigatorAfterDelete, ABackEntryOfADeletedDeviceCentresNothingAndTheUndoneDeviceIsCentredAgain) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    auto* first = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(first, nullptr);
    // The first device's "PrepWithFaderLogicID" takes the first GPI of a unit of its own.
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    undo->BeginEdit();
    Mpd_ns::IIOUnit* unit = first->InsertIOUnit(1101, 10, 0x3, 0xFFFFFFFF);
    ASSERT_NE(unit, nullptr);
    Bo_ns::IBOBaseVector* gpis = unit->GetGPIs();
    ASSERT_TRUE(gpis && gpis->Size() > 0);
    auto* providing = dynamic_cast<Mpd_ns::ILogicIDProviding*>(gpis->GetByIndex(0));
    ASSERT_TRUE(providing && providing->GetLogicProvider(0, 0));
    Mpd_ns::TLogicID* prep = Mpd_ns::GetLogicIDProperty(first->AsMPO()->AsPM(), L"PrepWithFaderLogicID");
    ASSERT_NE(prep, nullptr);
    prep->SetValue(providing->GetLogicProvider(0, 0)->GetFirstLogicID()->GetValue());
    undo->EndEdit(L"Prepare the sample");
    HoldBackShow(form);
    form.ToolPages()->setCurrentIndex(0);
    QrbTest::Pump();
    Mixplan::TNavigatorFrm* nav = form.Navigator();
    ASSERT_NE(nav, nullptr);
    Bo_ns::IBlockObject* device = first->AsMPO()->AsBO();
    Bo_ns::IBlockObject* other = project->GetNetDevices()->GetByIndex(1);
    const std::wstring deviceName = HoldBackName(device);

    // Device, then its source by a double click: the device is the Back entry.
    form.TreeFrame()->SelectTreeObject(device);
    QrbTest::Pump(400);
    ASSERT_EQ(nav->CenteredObject(), device);
    QTreeWidget* sources = nav->SourceListView();
    ASSERT_EQ(sources->topLevelItemCount(), 1);
    const QPoint at = sources->visualItemRect(sources->topLevelItem(0)).center();
    QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(sources->viewport(), Qt::LeftButton, {}, at);
    QrbTest::Pump();
    ASSERT_NE(nav->CenteredObject(), device);
    ASSERT_FALSE(nav->BackHistory().empty());
    ASSERT_EQ(nav->BackHistory().front().first, device);

    // The device deleted through the tree.
    form.TreeFrame()->SelectTreeObject(device);
    QrbTest::Pump(400);
    boxes.answers.push_back(Qrbinfo_ns::kAnswerOk);
    ASSERT_TRUE(form.TreeFrame()->RunTreeAction(7));
    QrbTest::Pump(100);
    ASSERT_FALSE(Bo_ns::IBlockObject::IsBlockObject(device, "HoldBackNavigator")) << "the device went";
    EXPECT_NE(nav->CenteredObject(), device);

    // The other device selected, then Back: whatever it does, nothing dead is centred.
    form.TreeFrame()->SelectTreeObject(other);
    QrbTest::Pump(400);
    ASSERT_EQ(nav->CenteredObject(), other);
    const bool backEnabled = nav->BackBtn()->isEnabled();
    RecordProperty("BackEnabledAfterDelete", backEnabled ? 1 : 0);
    if (backEnabled) {
      QTest::mouseClick(nav->BackBtn(), Qt::LeftButton);
      QrbTest::Pump();
    }
    Bo_ns::IBlockObject* centred = nav->CenteredObject();
    EXPECT_NE(centred, device) << "Back centred the deleted device";
    if (centred) EXPECT_TRUE(Bo_ns::IBlockObject::IsBlockObject(centred, "HoldBackNavigator"));
    else
      EXPECT_EQ(nav->GotoButton()->text().toStdString(), "(nothing selected)");
    HoldBackSave(*nav, "review-navigator-after-delete");

    // Ctrl+Z brings the device back; selected in the tree it is centred with its source.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(100);
    Bo_ns::IBlockObject* back = nullptr;
    for (std::uint32_t i = 0; i < project->GetNetDevices()->Size(); ++i)
      if (HoldBackName(project->GetNetDevices()->GetByIndex(i)) == deviceName)
        back = project->GetNetDevices()->GetByIndex(i);
    ASSERT_NE(back, nullptr) << "the undo brought the device back";
    form.TreeFrame()->SelectTreeObject(back);
    QrbTest::Pump(400);
    EXPECT_EQ(nav->CenteredObject(), back);
    EXPECT_TRUE(nav->GotoButton()->isEnabled());
    EXPECT_EQ(nav->GotoButton()->text().toStdWString(), deviceName);
    EXPECT_EQ(nav->SourceListView()->topLevelItemCount(), 1) << "the restored device's source";
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
