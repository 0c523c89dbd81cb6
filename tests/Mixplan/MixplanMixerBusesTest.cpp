// A mixer's buses and user restrictions as a user reaches them, on a saved sample project: the
// "Mixer 1" row shows the mixer's list pages (registered by the test, as the program's frame
// table keeps the mixer's property page there); "+ PGM" and "+ AUX" add a PGM and an AUX bus row,
// Ctrl+Z takes the AUX bus back; on "User Groups" group 3 chosen, on "Restrictions" the box of
// "urcSaveMX" ticked; saved, reopened: the PGM bus and the tick are there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <filesystem>
#include <string>

#include "Components/Controls/QRBCtrls/ECActionBinder.h"
#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Mixplan/FrameClasses.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "support/ListPageTabs.h"
#include "Platform/Text.h"
#include "QRBData/BaseObjectVector.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/AdministrationIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlMixing.h"
#include "support/SampleNetDevice.h"

namespace mixplanmixerbuses {

// Tries device numbers 0 to 255 and takes virtual mixer 0 of the first device whose GetIOUnit(20)
// is not null. A number without a device is skipped and does not end the search, so gaps in the
// numbering do no harm. The result is null without an active project or without such a device.
Mpd_ns::IVirtualMixer* FirstMixer(Mixplan::TMPMainForm& form) {
  Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
  for (std::uint32_t i = 0; project && i < 256; ++i)
    if (Mpd_ns::IBaseDevice* device = project->GetDevice(i); device && device->GetIOUnit(20))
      return device->GetVirtualMixer(0);
  return nullptr;
}

// Buses of the mixer's device by type.
int BusesOfType(Mixplan::TMPMainForm& form, std::int32_t type) {
  // Each step of this chain may yield null, and the count is then 0, so a missing mixer shows up
  // as a wrong number in the caller's comparison and not as a crash. The test uses type 0 for PGM
  // and 1 for AUX; both kinds are counted from the one vector that GetPgmBuses returns, and
  // entries that are no ISumBus are passed over.
  Mpd_ns::IVirtualMixer* mixer = FirstMixer(form);
  Mpd_ns::IBaseDevice* device = mixer ? mixer->AsMPO()->GetDevice() : nullptr;
  Bo_ns::IBOBaseVector* buses = device ? device->GetAudio()->GetPgmBuses() : nullptr;
  int count = 0;
  for (std::uint32_t i = 0; buses && i < buses->Size(); ++i)
    if (auto* bus = dynamic_cast<Mpd_ns::ISumBus*>(buses->GetByIndex(i)); bus && bus->GetBusType() == type) ++count;
  return count;
}

// Searches depth first and returns the first row in display order with exactly this caption. The
// call from outside has depth 0 and recursion stops at depth 3, so four levels below the starting
// parent are looked at. Parents are expanded on the way and stay open, which OpenRow needs: a row
// under a collapsed parent has no visual rectangle to click.
QModelIndex FindRow(QTreeView& view, const QModelIndex& parent, const QString& caption, int depth = 0) {
  QAbstractItemModel* model = view.model();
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
  return {};
}

// The search starts below the tree's first top-level row, whose own caption is not compared. Null
// means either that no row has the caption or that the frame shown after the click is not a list
// pages frame.
Mixplan::TListPagesFrm* OpenRow(Mixplan::TMPMainForm& form, const QString& caption) {
  QTreeView& view = *form.TreeFrame()->Tree();
  const QModelIndex row = FindRow(view, view.model()->index(0, 0), caption);
  if (!row.isValid()) return nullptr;
  // visualRect is given in viewport coordinates, so the row has to be scrolled into view first, or
  // the click would land outside the visible area.
  view.scrollTo(row);
  QrbTest::Pump();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(row).center());
  QrbTest::Pump();
  return dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
}

// The number is a position on the tab bar, not a page index; callers get it from TabOfPage.
void ShowTab(Mixplan::TListPagesFrm& frame, int tab) {
  QTabBar* bar = frame.Tabs()->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  QrbTest::Pump();
}

// A failed ASSERT leaves only this helper and the test runs on, so the caller checks the
// controller's selected count afterwards.
void ClickRow(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  tree->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(index).center());
  QrbTest::Pump();
}

// A click in the middle of a row would miss the box, so the style is asked where it draws the
// check indicator inside the row's rectangle. It gives that place only when the option says that
// the row has an indicator. There is no scrolling here: the row must already be visible.
void ClickCheckBox(Mixplan::TListPagesFrm::TPage& page, int row) {
  QTreeView* tree = page.tree;
  const QModelIndex index = tree->model()->index(row, 0);
  ASSERT_TRUE(index.isValid());
  QStyleOptionViewItem option;
  option.initFrom(tree);
  option.rect = tree->visualRect(index);
  option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  const QRect box = tree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tree);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box.center());
  QrbTest::Pump(20);
}

// Finds the button by its object name at any depth below the page's widget; null if there is none.
QPushButton* Button(Mixplan::TListPagesFrm::TPage& page, const char* name) {
  return page.widget->findChild<QPushButton*>(QString::fromLatin1(name));
}

// The program runs three times on one file: the first run writes the sample project, the second
// edits and saves it, the third reads it back. What the third run sees can therefore only have
// come through the file.
TEST(MixplanMixerBuses, BusesAddedOneUndoneAGroupRestrictedSavedAndReopened) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const std::filesystem::path file = folders.File("mixer-buses.qp9");
  const std::wstring path = Platform::FromUtf8(file.string());
  // An ASSERT that fails inside the lambda returns from the lambda only; the outer ASSERT looks at
  // the program's exit code.
  ASSERT_EQ(QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
              ASSERT_NE(QrbTest::AddSampleNetDevice(*form.App()->GetProjManager(), L"Hall"), nullptr);
              // The user groups named, as the administration's users give them names: a group
              // without a name is not offered.
              Mpd_ns::IGlobalData* global = form.App()->GetProjManager()->GetActiveProject()->GetGlobalData();
              auto* admin = dynamic_cast<Mpd_ns::IAdministration*>(global->GetAdministration());
              ASSERT_NE(admin, nullptr);
              admin->InitGroupLabels();
              EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
            }),
            0);

  // Declared outside the lambda to carry the expected number of PGM buses from the second run to
  // the third.
  int programBuses = 0;
  const int exitCode = QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::RegisterMixerListPages();
    form.resize(1100, 760);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    Mixplan::TListPagesFrm* frame = OpenRow(form, QStringLiteral("Mixer 1"));
    ASSERT_NE(frame, nullptr) << "the mixer's row shows its list pages";
    ASSERT_GE(frame->PageCount(), 3u);
    Mixplan::TListPagesFrm::TPage* busesPage = frame->PageOfKind(Qrbobjedit::kCtrlTypeMixing);
    ASSERT_NE(busesPage, nullptr);
    Mixplan::TListPagesFrm::TPage& buses = *busesPage;
    ASSERT_NE(buses.controller, nullptr);
    EXPECT_EQ(buses.controller->GetControllerTypeID(), Qrbobjedit::kCtrlTypeMixing);
    // Row and bus counts are taken before anything is added, so the checks below hold whatever
    // buses the sample already has.
    const int rows = buses.tree->model()->rowCount();
    const int pgm = BusesOfType(form, 0), aux = BusesOfType(form, 1);

    // "+ PGM" and "+ AUX".
    for (const char* name : {"BtnECA_MIX_ADD_PGM", "BtnECA_MIX_ADD_AUX"}) {
      QPushButton* add = Button(buses, name);
      ASSERT_NE(add, nullptr) << name;
      // The binder is updated before the enabled state is read. A disabled button would swallow
      // the click without a sign, hence the ASSERT before it.
      buses.binder->Update();
      ASSERT_TRUE(add->isEnabled()) << name;
      QTest::mouseClick(add, Qt::LeftButton);
      QrbTest::Pump();
    }
    EXPECT_EQ(BusesOfType(form, 0), pgm + 1);
    EXPECT_EQ(BusesOfType(form, 1), aux + 1);
    EXPECT_EQ(buses.tree->model()->rowCount(), rows + 2) << "a row per bus";
    EXPECT_EQ(form.StatusPanelText(1), QStringLiteral("Project modified"));
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-mixer-buses.png")));

    // Ctrl+Z takes the AUX bus back.
    QApplication::setActiveWindow(&form);
    // The key goes to the bus list in the active window. The AUX bus was added last, so one undo
    // step must take it away and leave the PGM bus.
    buses.tree->setFocus();
    QTest::keyClick(buses.tree, Qt::Key_Z, Qt::ControlModifier);
    QrbTest::Pump(20);
    EXPECT_EQ(BusesOfType(form, 1), aux);
    EXPECT_EQ(BusesOfType(form, 0), pgm + 1);
    programBuses = pgm + 1;
    // Frame and page are fetched anew and not through the pointers from before the undo, so the
    // row count is that of the page now shown.
    frame = dynamic_cast<Mixplan::TListPagesFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->PageOfKind(Qrbobjedit::kCtrlTypeMixing), nullptr);
    EXPECT_EQ(frame->PageOfKind(Qrbobjedit::kCtrlTypeMixing)->tree->model()->rowCount(), rows + 1);

    // Group 3 on "User Groups" (its first row is "Any User"), "urcSaveMX" ticked on
    // "Restrictions".
    Mixplan::TListPagesFrm::TPage* groupsPage = QrbTest::PageCaptioned(*frame, L"User Groups");
    ASSERT_NE(groupsPage, nullptr);
    ShowTab(*frame, QrbTest::TabOfPage(*frame, *groupsPage));
    Mixplan::TListPagesFrm::TPage& groups = *groupsPage;
    ASSERT_GE(groups.tree->model()->rowCount(), 5);
    // Row 0 is "Any User" and group 0 follows in row 1, so group 3 stands in row 4; that is also
    // why at least five rows are required.
    ClickRow(groups, 4);
    ASSERT_EQ(groups.controller->GetSelectedCount(), 1u);
    EXPECT_EQ(groups.tree->model()->index(0, 1).data().toString(), QStringLiteral("Any User"));
    Mixplan::TListPagesFrm::TPage* restrictionsPage = QrbTest::PageCaptioned(*frame, L"Restrictions");
    ASSERT_NE(restrictionsPage, nullptr);
    // The group must be chosen before this tab is used, because the tick below is expected to
    // count for group 3.
    ShowTab(*frame, QrbTest::TabOfPage(*frame, *restrictionsPage));
    Mixplan::TListPagesFrm::TPage& restrictions = *restrictionsPage;
    ASSERT_EQ(restrictions.tree->model()->rowCount(), 2) << "the features of \"CommonRestrictions\"";
    EXPECT_EQ(restrictions.tree->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(restrictions.tree->model()->index(0, 0).data().toString(), QStringLiteral("Save mixer snapshots"));
    ClickCheckBox(restrictions, 0);
    EXPECT_EQ(restrictions.tree->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    std::int32_t group = 3;
    // Asks the mixer itself and not the list, so a box that was merely drawn as ticked would fail
    // here.
    EXPECT_TRUE(FirstMixer(form)->IsRestricted(1, group)) << "urcSaveMX for group 3";
    EXPECT_FALSE(restrictions.tree->model()->index(0, 1).data().toString().isEmpty());
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/mixplan-mixer-restrictions.png")));
    EXPECT_TRUE(form.App()->GetProjManager()->SaveProject(path, false, false));
  });
  // The program makes no mixer frame: the later cases of this process see none.
  Mixplan::RegisterFrameClass(L"TVirtualMixerFrm", Mixplan::TFrameFactory{});
  // Checked only after the empty factory is registered: an ASSERT failing earlier would leave the
  // test's registration in place for later cases.
  ASSERT_EQ(exitCode, 0);

  ASSERT_EQ(QrbTest::RunProgram({file.string()}, [&](Mixplan::TMPMainForm& form) {
              // programBuses is at least 1, so a reopened project without a mixer, which counts as
              // 0, fails here too.
              EXPECT_EQ(BusesOfType(form, 0), programBuses);
              std::int32_t group = 3;
              ASSERT_NE(FirstMixer(form), nullptr);
              EXPECT_TRUE(FirstMixer(form)->IsRestricted(1, group));
            }),
            0);
}

}  // namespace mixplanmixerbuses
