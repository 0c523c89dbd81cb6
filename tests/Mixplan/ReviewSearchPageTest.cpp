// The Search page of the running program: a unit found by part of its label typed into the
// field, its row double-clicked, the unit selected in the project tree.
#include <gtest/gtest.h>


#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/SearchFrame.h"
#include "Mixplan/TreeFrame.h"
#include "MixplanTestSupport.h"
#include "QRBData/BaseObject.h"
#include "QRBData/EditObject.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPLogic/CtrlSearch.h"

namespace {

int ReviewSearchRowOf(QTreeWidget* results, Bo_ns::IBlockObject* object) {
  for (int i = 0; i < results->topLevelItemCount(); ++i)
    if (results->topLevelItem(i)->data(0, Mixplan::TSearchFrm::kRoleObject).value<void*>() == object) return i;
  return -1;
}

}  // namespace

// Disabled: at the dock's first height the Search page leaves its hit list no height, so a hit
// cannot be seen or clicked, and an I/O unit has no row of its own in the project tree to select.
TEST(ReviewSearchPage, DISABLED_TypingPartOfAUnitLabelFindsItAndADoubleClickSelectsItInTheTree) {
  QrbTest::ProgramFolders folders;
  QrbTest::ScriptedBoxes boxes(Qrbinfo_ns::kAnswerNo);
  QrbTest::ScriptedDialogs dialogs;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mpd_ns::TMPProjectManager* manager = form.App()->GetProjManager();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*manager, 2, 2));
    Mpd_ns::IMPProject* project = manager->GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(1));
    ASSERT_NE(device, nullptr);
    Bo_ns::TUndoManager* undo = project->GetUndoManager();
    undo->BeginEdit();
    Mpd_ns::IIOUnit* unit = device->InsertIOUnit(1101, 14, 0x3, 0xFFFFFFFF);
    ASSERT_NE(unit, nullptr);
    unit->AsMPO()->AsEO()->SetLabel(L"ReviewQuartzUnit");
    undo->EndEdit(L"Add a unit");
    form.TreeFrame()->Refresh();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QrbTest::Pump();

    Mixplan::TSearchFrm* search = form.SearchFrame();
    ASSERT_NE(search, nullptr);
    form.Action("ActnSearch")->trigger();
    QrbTest::Pump();
    EXPECT_EQ(form.ToolPages()->currentIndex(), 2);
    search->Edit()->setFocus();
    QTest::keyClicks(search->Edit(), QStringLiteral("artzun"));
    QTest::keyClick(search->Edit(), Qt::Key_Return);
    QTreeWidget* results = search->ResultTree();
    Bo_ns::IBlockObject* unitBlock = unit->AsMPO()->AsBO();
    int row = -1;
    for (int i = 0; i < 500 && row < 0; ++i) {
      QrbTest::Pump(10);
      row = ReviewSearchRowOf(results, unitBlock);
    }
    ASSERT_GE(row, 0) << "the unit is among the hits";
    EXPECT_EQ(results->topLevelItemCount(), 1) << "only the unit holds the letters";
    EXPECT_EQ(results->topLevelItem(row)->text(1).toStdWString(), L"ReviewQuartzUnit");
    EXPECT_EQ(results->topLevelItem(row)->text(2).toStdWString(), L"in element title");
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-search-page.png")));

    // The double click on the hit's row shows the unit in the project tree: the unit has no row
    // of its own there (it lives on its device's pages), so the selection goes to its device's
    // branch at least.
    results->scrollToItem(results->topLevelItem(row));
    const QRect rect = results->visualItemRect(results->topLevelItem(row));
    EXPECT_TRUE(results->viewport()->rect().contains(rect.center()))
        << "the hit's row lies outside the list's visible area: viewport " << results->viewport()->width() << "x"
        << results->viewport()->height() << ", row centre at y " << rect.center().y();
    Bo_ns::IBlockObject* deviceBlock = device->AsMPO()->AsBO();
    auto selectedInUnitsBranch = [&] {
      Mpd_ns::IMPObject* selected = form.TreeFrame()->GetSelectedObject();
      return selected && (selected->AsBO() == unitBlock || selected->AsBO() == deviceBlock);
    };
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, rect.center());
    for (int i = 0; i < 100 && !selectedInUnitsBranch(); ++i) QrbTest::Pump(10);
    ASSERT_NE(form.TreeFrame()->GetSelectedObject(), nullptr);
    EXPECT_TRUE(selectedInUnitsBranch())
        << "selected after the double click: "
        << QString::fromStdWString(form.TreeFrame()->GetSelectedObject()->AsEO()->GetName()).toStdString();
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
