// The grid visualizer over the drawn grid with a controller that draws its cells and registers
// a clickable region in part 1 of every cell: the matrix for one and several elements, the
// current row, the parts of a cell, a press on a region and outside every cell, and scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/ECTestFixture.h"
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"
#include "Components/Controls/QRBVisualizers/SimpleVisualizers.h"

namespace {

using Qrbobjedit::TGridVisualizer;

// Draws each cell as a rectangle with its row's name and registers part 1 of the cell as a
// region that records its row and column.
class GridTestController : public QrbTest::TECTestController {
 public:
  // The region's id is the row and its parameter the column, which is the order in which the
  // callback records them. Regions appear as a side effect of painting, so a test has to paint the
  // grid before it can press one. Without a grid visualizer the cell is drawn but nothing is
  // registered.
  void DoDrawElement(Bo_ns::IQRBEditObject* element, Qrbobjedit::IElementCanvas* canvas, std::int32_t col,
                     const std::wstring&, const Qrbobjedit::TECRect& rect, bool&) override {
    ++drawn;
    canvas->SetBrushColor(0xE0E0E0);
    canvas->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    canvas->TextOut(rect.left + 2, rect.top + 2, element ? element->GetName() : L"?");
    auto* visualizer = dynamic_cast<TGridVisualizer*>(GetVisualizer());
    if (!visualizer) return;
    const std::int32_t row = element ? GetElementIndex(element) : -1;
    visualizer->GetActionMgr().AddArea(row, col, -21, TGridVisualizer::kPressKind,
                                       [this](std::int32_t id, std::int32_t param) { pressed.push_back({id, param}); },
                                       visualizer->GetCellPartRect(col, row, 1));
  }
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override {
    return element ? element->GetName() + std::to_wstring(column) : L"";
  }
  int drawn = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> pressed;
};

// A grid shown in a window, bound to a controller over the first count of a vector of items.
struct BoundGrid {
  // The visualizers are registered before the control is set, because the controller gets its
  // visualizer for the grid from that registry. The context comes last, when view and edit mode
  // are in place. Element i has the name "E" plus i, so names and rows can be compared directly.
  explicit BoundGrid(int count, QSize size = QSize(400, 300)) : resolver(&root) {
    for (int i = 0; i < count; ++i) root.items.Add(static_cast<std::uint32_t>(100 + i), L"E" + std::to_wstring(i));
    Qrbobjedit::RegisterControlVisualizers();
    grid.resize(size);
    grid.show();
    EXPECT_TRUE(controller.SetVisualControl(static_cast<QWidget*>(&grid), false));
    controller.Initialize();
    controller.SetEditMode(Qrbobjedit::cmEdit);
    controller.SetContext(&root.items, true, nullptr);
    QApplication::processEvents();
  }
  // Editing is switched off while the grid, the items and the controller all still exist.
  ~BoundGrid() { controller.SetEditMode(Qrbobjedit::cmOff); }
  TGridVisualizer* Visualizer() { return dynamic_cast<TGridVisualizer*>(controller.GetVisualizer()); }
  // grab() renders the widget at once, so the cells are drawn and their regions registered without
  // waiting for a paint event.
  void Paint() { (void)grid.grab(); }
  std::wstring Selected() {
    Bo_ns::IQRBEditObject* first = controller.GetFirstSelected();
    return first ? first->GetName() : L"";
  }

  // The order of these members matters: the controller is declared last and so is destroyed first,
  // while the grid it is bound to and the items it lists are still alive.
  QrbTest::TECRoot root;
  QrbTest::TECUIDResolver resolver;
  Qrb_ctrls::TQRBGrid grid;
  GridTestController controller;
};

TEST(GridVisualizer, TheGridIsASquareOfTheElementsWithAFixedRowAndColumnFromTwoOn) {
  struct Case {
    int count;
    int fixed;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    BoundGrid t(c.count);
    ASSERT_NE(t.Visualizer(), nullptr);
    EXPECT_EQ(t.grid.GetRowCount(), c.count);
    EXPECT_EQ(t.grid.GetColCount(), c.count);
    EXPECT_EQ(t.grid.GetFixedRows(), c.fixed);
    EXPECT_EQ(t.grid.GetFixedCols(), c.fixed);
    // A lock left over from the fill would keep the grid from painting.
    EXPECT_FALSE(t.grid.IsPaintLocked());
    EXPECT_EQ(t.Visualizer()->GetElementCount(), static_cast<std::uint32_t>(c.count));
    // Without elements there is no cell to ask for, and 1 % 0 would be undefined. With one element
    // the column is 0 and the text "E00", otherwise column 1 and "E01".
    if (c.count) {
      QString text;
      t.grid.GetCellText(1 % c.count, 0, text);
      EXPECT_EQ(text, QString::fromStdWString(L"E0" + std::to_wstring(1 % c.count)));
    }
  }
}

// With five elements row 0 is the fixed header row, so selecting element 0 must not move the
// current row there. Row 3 is set beforehand to make a kept row distinguishable from a moved one.
TEST(GridVisualizer, TheSelectedElementBecomesTheCurrentRowExceptElementZero) {
  BoundGrid t(5);
  t.grid.SetRow(3);
  // Clearing and selecting happen inside one GUI lock, so the view is brought up to date for the
  // new selection and not for the empty one in between.
  auto only = [&t](std::uint32_t index) {
    t.controller.LockGUI();
    t.controller.ClearSelection(false);
    t.controller.SelectByIndex(index);
    t.controller.UnlockGUI();
  };
  only(0);
  ASSERT_EQ(t.controller.GetSelectedIndex(), 0);
  EXPECT_EQ(t.grid.GetRow(), 3) << "element 0 leaves the current row";
  only(2);
  ASSERT_EQ(t.controller.GetSelectedIndex(), 2);
  EXPECT_EQ(t.grid.GetRow(), 2);
}

// Part 0 is the left third over the full height; parts 1 and 2 share the rest, split at half the
// height. Both stop one pixel before the right edge, and part 2 also one before the bottom. A
// number without a part of its own, such as 7, gives the whole cell.
TEST(GridVisualizer, ACellsPartsAreItsLeftThirdAndTheHalvesOfTheRestSmallCellsAtTheDefaultSize) {
  BoundGrid t(3);
  TGridVisualizer& v = *t.Visualizer();
  const QRect cell = t.grid.CellRect(1, 1);
  ASSERT_EQ(cell.size(), QSize(t.grid.GetDefaultColWidth(), t.grid.GetDefaultRowHeight()));
  const int l = cell.left(), top = cell.top(), w = cell.width(), h = cell.height();
  struct Case {
    int part;
    Qrbpaint_ns::TQRBRect rect;
  } cases[] = {
      {0, {l, top, l + w / 3, top + h}},
      {1, {l + w / 3, top, l + w - 1, top + h / 2}},
      {2, {l + w / 3, top + h / 2, l + w - 1, top + h - 1}},
      {7, {l, top, l + w, top + h}},
  };
  for (const Case& c : cases) EXPECT_EQ(v.GetCellPartRect(1, 1, c.part), c.rect) << c.part;
  // Hits: the part under the point, none outside every cell.
  std::int32_t col = 0, row = 0, part = 0;
  v.HitCellPart(cell.left() + 1, cell.top() + 1, col, row, part);
  EXPECT_EQ((std::vector<int>{col, row, part}), (std::vector<int>{1, 1, 0}));
  v.HitCellPart(cell.left() + w - 3, cell.top() + h - 3, col, row, part);
  EXPECT_EQ((std::vector<int>{col, row, part}), (std::vector<int>{1, 1, 2}));
  // Three cells of the default size do not reach this corner of the 400 x 300 grid. The miss is
  // reported as column and row -1 with part 0.
  v.HitCellPart(390, 290, col, row, part);
  EXPECT_EQ((std::vector<int>{col, row, part}), (std::vector<int>{-1, -1, 0}));
  // A narrow column counts as one of the default width.
  t.grid.SetColWidth(1, 20);
  const QRect narrow = t.grid.CellRect(1, 1);
  ASSERT_EQ(narrow.width(), 20);
  EXPECT_EQ(v.GetCellPartRect(1, 1, 7),
            (Qrbpaint_ns::TQRBRect{narrow.left(), narrow.top(), narrow.left() + t.grid.GetDefaultColWidth(),
                                   narrow.top() + t.grid.GetDefaultRowHeight()}));
}

// The pressed cell has column 2 and row 1, two different numbers, so a mix-up of row and column
// would select another element and record another pair.
TEST(GridVisualizer, APressSelectsTheRowsElementAndRunsTheRegionOutsideTheCellsOnlyTheRegion) {
  BoundGrid t(3);
  t.Paint();
  ASSERT_GT(t.controller.drawn, 0);
  ASSERT_GT(t.Visualizer()->GetActionMgr().Count(), 0u);
  const Qrbpaint_ns::TQRBRect part = t.Visualizer()->GetCellPartRect(2, 1, 1);
  const QPoint inside((part.left + part.right) / 2, (part.top + part.bottom) / 2);
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, Qt::NoModifier, inside);
  EXPECT_EQ(t.Selected(), L"E1");
  ASSERT_EQ(t.controller.pressed.size(), 1u);
  EXPECT_EQ(t.controller.pressed[0], (std::pair<std::int32_t, std::int32_t>{1, 2}));
  // Outside every cell the selection stays, but a region there still runs.
  bool outside = false;
  // This region is added by hand in a corner without cells, in the coordinates of the grid's
  // viewport. The click there has no row to select but is still passed to the action manager.
  t.Visualizer()->GetActionMgr().AddArea(9, 0, 0, TGridVisualizer::kPressKind,
                                         [&outside](std::int32_t, std::int32_t) { outside = true; },
                                         Qrbpaint_ns::TQRBRect{350, 250, 399, 299});
  QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(360, 260));
  EXPECT_TRUE(outside);
  EXPECT_EQ(t.Selected(), L"E1");
  EXPECT_EQ(t.controller.pressed.size(), 1u);
}

TEST(GridVisualizer, ScrollingDropsTheRegionsUntilTheCellsAreDrawnAgain) {
  BoundGrid t(40, QSize(200, 150));
  t.Paint();
  ASSERT_GT(t.Visualizer()->GetActionMgr().Count(), 0u);
  // Without a scroll range the next line would move nothing and the checks after it would mean
  // nothing.
  ASSERT_GT(t.grid.verticalScrollBar()->maximum(), 0);
  t.grid.verticalScrollBar()->setValue(t.grid.verticalScrollBar()->maximum());
  EXPECT_GT(t.grid.GetTopRow(), 1);
  // The regions hold positions from before the scrolling. The count is read before any event is
  // processed, since a repaint would register regions for the new positions.
  EXPECT_EQ(t.Visualizer()->GetActionMgr().Count(), 0u);
  t.Paint();
  EXPECT_GT(t.Visualizer()->GetActionMgr().Count(), 0u);
}

}  // namespace
