// The I/O configuration frame in a wide program window: the browse tree, the signal list and the
// options stand side by side, and the unit's XML option page and the signal list's label can be
// read there as at the program's own size.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <string>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"
#include "Components/QRBMPControls/QRBMpCtrls/CtrlIOUnitSignals.h"
#include "Mixplan/IOConfigFrm.h"
#include "Mixplan/MP5App.h"
#include "Mixplan/MPMain.h"
#include "Mixplan/TreeFrame.h"
#include "Mixplan/UnitOptionsFrm.h"
#include "Mixplan/XMLGUIFrm.h"
#include "MixplanTestSupport.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

namespace {

// Looks through the parent's own rows, then goes one level down for each until the depth is used
// up: with 2, children and grandchildren. An invalid index means not found. Parents searched on
// the way stay expanded, so the row found can be clicked.
QModelIndex IOCCTreeRow(Mixplan::TTreeFrm& tree, const QModelIndex& parent, const std::wstring& text, int depth = 2) {
  Mixplan::TProjectNavModel& model = *tree.Model();
  tree.Tree()->expand(parent);
  QrbTest::Pump();
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    if (QrbTest::TreeText(model, index) == text) return index;
  }
  // The whole level is compared before going deeper, so a nearer row wins over a deeper one with
  // the same text.
  if (depth > 1)
    for (int row = 0; row < model.rowCount(parent); ++row) {
      const QModelIndex found = IOCCTreeRow(tree, model.index(row, 0, parent), text, depth - 1);
      if (found.isValid()) return found;
    }
  return {};
}

// Unlike IOCCTreeRow this has no depth limit and finishes everything below one row before the
// next, so a match under row 0 wins over row 1 itself.
QModelIndex IOCCViewRow(QTreeView* view, const QString& text, const QModelIndex& parent = {}) {
  QAbstractItemModel* model = view->model();
  if (parent.isValid()) view->expand(parent);
  for (int row = 0; row < model->rowCount(parent); ++row) {
    const QModelIndex index = model->index(row, 0, parent);
    if (model->data(index, Qt::DisplayRole).toString() == text) return index;
    view->expand(index);
    const QModelIndex below = IOCCViewRow(view, text, index);
    if (below.isValid()) return below;
  }
  return {};
}

// The failed assertion leaves only this helper, so callers check the effect of the click
// themselves.
void IOCCClick(QTreeView* view, const QModelIndex& index) {
  ASSERT_TRUE(index.isValid());
  // Scrolling comes before the rectangle is read, because visualRect is relative to the viewport
  // and a row outside it could not be hit.
  view->scrollTo(index);
  QrbTest::Pump();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
  QrbTest::Pump();
}

}  // namespace

TEST(IOConfigColumnsProgram, AWideWindowPutsTheColumnsSideBySideAndEveryFieldReads) {
  QrbTest::ProgramFolders folders;
  const int exitCode = QrbTest::RunProgram({}, [&](Mixplan::TMPMainForm& form) {
    Mixplan::TTreeFrm* tree = form.TreeFrame();
    ASSERT_TRUE(QrbTest::BuildSampleProject(*form.App()->GetProjManager(), 1, 0));
    Mpd_ns::IMPProject* project = form.App()->GetProjManager()->GetActiveProject();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    ASSERT_NE(QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 30, L"Stage"), nullptr);
    // The device and unit were added straight to the data, so the tree is refreshed before its
    // rows are searched.
    tree->Refresh();
    form.resize(1600, 1000);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QrbTest::Pump();
    const QModelIndex overview = IOCCTreeRow(*tree, QrbTest::TreeDeviceIndex(*tree->Model(), 0), L"I/O Overview");
    IOCCClick(tree->Tree(), overview);
    auto* frame = dynamic_cast<Mixplan::TIOConfigFrm*>(form.GetActiveFrame());
    ASSERT_NE(frame, nullptr);
    QrbTest::Pump();
    auto* columns = frame->findChild<QSplitter*>(QStringLiteral("Splitter2"));
    ASSERT_NE(columns, nullptr);
    EXPECT_EQ(columns->orientation(), Qt::Horizontal) << "the browse tree beside the signal list";

    IOCCClick(frame->VST_CTRL_UNITB, IOCCViewRow(frame->VST_CTRL_UNITB, QStringLiteral("Stage")));
    // The click on the unit must have switched to the unit's options before their page is
    // examined.
    ASSERT_EQ(frame->GetOptionKind(), 2);
    Mixplan::TUnitOptionsFrm* unitOptions = frame->UnitOptions();
    ASSERT_NE(unitOptions->XMLOptions, nullptr);
    int fields = 0;
    for (QLineEdit* edit : unitOptions->XMLOptions->findChildren<QLineEdit*>()) {
      // A hidden field has an empty visible region and would fail the width check.
      if (!edit->isVisible()) continue;
      ++fields;
      // The visible region is clipped by the parent widgets, so a field cut by its panel shows
      // less than its own width. Two pixels are allowed: a field 200 wide must show at least 198.
      EXPECT_GE(edit->visibleRegion().boundingRect().width(), edit->width() - 2)
          << "the XML page's field is cut: " << edit->visibleRegion().boundingRect().width() << " of " << edit->width();
    }
    // Without this count the loop would also pass on a page with no visible field.
    EXPECT_EQ(fields, 1);

    // The signal list: the label of a signal inside the list's visible part.
    QTreeView* signalView = frame->VST_CTRL_SIGNALS;
    QAbstractItemModel* model = signalView->model();
    ASSERT_GT(model->rowCount(), 0);
    // The column is found by its header text, so the test does not depend on the column order; -1
    // stays when no header matches.
    int labelColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column)
      if (model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() == QStringLiteral("Label"))
        labelColumn = column;
    ASSERT_GE(labelColumn, 0);
    const QRect cell = signalView->visualRect(model->index(0, labelColumn));
    // The rectangle is in viewport coordinates, so a right edge beyond the viewport's width means
    // the label is cut or scrolled out.
    EXPECT_LE(cell.right(), signalView->viewport()->width());
    // With room to spare every column is as wide as its texts.
    for (int column = 0; column < model->columnCount(); ++column) {
      // A hidden column has the size 0 and would fall short of its size hint.
      if (signalView->header()->isSectionHidden(column)) continue;
      // The cast is needed because QTreeView makes sizeHintForColumn protected while the base
      // class has it public; the call still reaches the tree view's own version.
      EXPECT_GE(signalView->header()->sectionSize(column),
                static_cast<QAbstractItemView*>(signalView)->sizeHintForColumn(column))
          << "column " << model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
    }
    EXPECT_TRUE(form.grab().toImage().save(QStringLiteral(QRB_TEST_OUTPUT_DIR "/ioconfig-wide-window.png")));
  });
  EXPECT_EQ(exitCode, 0);
}
