// The Search page of the running program: a unit found by part of its label typed into the
// field, its row double-clicked, the unit selected in the project tree.
#include <gtest/gtest.h>

#include <QTreeView>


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

// At the dock's first height the hit list shows the hit's row; the unit has no row of its own in
// the project tree, so the double click selects its device's "Hardware" row.
TEST(ReviewSearchPage, TypingPartOfAUnitLabelFindsItAndADoubleClickSelectsItInTheTree) {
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
    // The run has ended when its progress panel is gone.
    for (int i = 0; i < 100 && search->ProgressPanel()->isVisible(); ++i) QrbTest::Pump(10);
    EXPECT_FALSE(search->ProgressPanel()->isVisible());
    QrbTest::Pump();
    EXPECT_EQ(results->topLevelItemCount(), 1) << "only the unit holds the letters";
    EXPECT_EQ(results->topLevelItem(row)->text(1).toStdWString(), L"ReviewQuartzUnit");
    EXPECT_EQ(results->topLevelItem(row)->text(2).toStdWString(), L"in element title");
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/review-search-page.png")));

    // The double click on the hit's row shows the unit in the project tree: the unit has no row
    // of its own there, so the row of its device's hardware, whose page holds the device's
    // units, is selected.
    results->scrollToItem(results->topLevelItem(row));
    const QRect rect = results->visualItemRect(results->topLevelItem(row));
    EXPECT_TRUE(results->viewport()->rect().contains(rect.center()))
        << "the hit's row lies outside the list's visible area: viewport " << results->viewport()->width() << "x"
        << results->viewport()->height() << ", row centre at y " << rect.center().y();
    Bo_ns::IBlockObject* deviceBlock = device->AsMPO()->AsBO();
    QTreeView* tree = form.TreeFrame()->Tree();
    auto unitsRowSelected = [&] {
      const QModelIndex current = tree->currentIndex();
      Mpd_ns::IMPObject* owner = form.TreeFrame()->Model()->ObjectOf(current.parent());
      return current.isValid() && current.data().toString() == QStringLiteral("Hardware") && owner &&
             owner->AsBO() == deviceBlock;
    };
    EXPECT_FALSE(unitsRowSelected());
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, rect.center());
    for (int i = 0; i < 100 && !unitsRowSelected(); ++i) QrbTest::Pump(10);
    EXPECT_TRUE(unitsRowSelected()) << "selected after the double click: "
                                    << tree->currentIndex().data().toString().toStdString();
    EXPECT_TRUE(tree->visualRect(tree->currentIndex()).isValid()) << "the row is shown";
    form.FileExitExecute(nullptr);
  });
  EXPECT_EQ(exitCode, 0);
}
