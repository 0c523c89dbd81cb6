#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBGrid.h"

using Qrb_ctrls::GridOption;
using Qrb_ctrls::TQRBGrid;

namespace {

// A grid whose viewport is exactly width x height: no frame, the vertical bar always on and
// the horizontal one off, so that bars appearing do not change the view.
std::unique_ptr<TQRBGrid> GridOfView(int width, int height, int rows, int cols = 3) {
  auto grid = std::make_unique<TQRBGrid>();
  grid->setFrameShape(QFrame::NoFrame);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->SetColCount(cols);
  grid->SetRowCount(rows);
  grid->resize(width + grid->verticalScrollBar()->sizeHint().width(), height);
  grid->show();
  QApplication::processEvents();
  grid->resize(width + grid->verticalScrollBar()->width(), height);
  QApplication::processEvents();
  return grid;
}

QRgb GridRgb(Qrbpaint_ns::TColor color) {
  const std::uint32_t bgr = Qrbpaint_ns::ResolveColor(color);
  return qRgb(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// With keep set, the picture goes to the file QRB_GRID_PICTURE names, for a person to look at.
QImage ViewOf(TQRBGrid& grid, bool keep = false) {
  QImage image = grid.viewport()->grab().toImage();
  if (const QByteArray file = qgetenv("QRB_GRID_PICTURE"); keep && !file.isEmpty()) image.save(QString::fromLocal8Bit(file));
  return image;
}

TEST(QRBGrid, ScrollBarsShowTheVisiblePartOfTheTable) {
  // Rows of 24 pixels and a 1-pixel line: fixed = 1 + 25, total = 1 + 25 x scrolled rows.
  struct Case {
    const char* what;
    int viewHeight, rows;
    bool proportional;
    bool written;
    int nMax, nPage, barMax;
  };
  const Case cases[] = {
      {"half of the table visible", 264, 20, true, true, 255, 129, 127},
      {"the plain grid's bars", 264, 20, false, true, 127, 0, 127},
      {"a quarter visible", 145, 20, true, true, 169, 43, 127},  // ratio 119 / 476 = 0.25
  };
  for (const Case& c : cases) {
    auto grid = GridOfView(200, c.viewHeight, c.rows);
    ASSERT_EQ(grid->viewport()->height(), c.viewHeight) << c.what;
    grid->Options2 = c.proportional ? GridOption(Qrb_ctrls::dgoProportionalScroll) : 0u;
    grid->UpdateScrollBars();
    const auto& info = grid->GetLastScrollInfo(Qt::Vertical);
    EXPECT_EQ(info.written, c.written) << c.what;
    EXPECT_EQ(info.nMax, c.nMax) << c.what;
    EXPECT_EQ(info.nPage, c.nPage) << c.what;
    EXPECT_EQ(info.nPos, 0) << c.what;
    EXPECT_EQ(grid->verticalScrollBar()->minimum(), 0) << c.what;
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), c.barMax) << c.what;
    EXPECT_EQ(grid->verticalScrollBar()->pageStep(), c.nPage) << c.what;
  }
  // A view lower than its fixed row: ratio (10 - 26) / 476 gives nMax 122 and a negative page,
  // which the bar takes as the window system does, as a page over the whole range.
  {
    auto low = GridOfView(200, 10, 20);
    ASSERT_EQ(low->viewport()->height(), 10);
    low->UpdateScrollBars();
    EXPECT_EQ(low->GetLastScrollInfo(Qt::Vertical).nMax, 122);
    EXPECT_EQ(low->GetLastScrollInfo(Qt::Vertical).nPage, -4);
    EXPECT_EQ(low->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(low->verticalScrollBar()->pageStep(), 123);
  }
  // Every row fits: the bar stays as it was set.
  auto grid = GridOfView(200, 264, 4);
  grid->verticalScrollBar()->setRange(0, 42);
  grid->verticalScrollBar()->setPageStep(7);
  grid->UpdateScrollBars();
  EXPECT_FALSE(grid->GetLastScrollInfo(Qt::Vertical).written);
  EXPECT_EQ(grid->verticalScrollBar()->maximum(), 42);
  EXPECT_EQ(grid->verticalScrollBar()->pageStep(), 7);
}

TEST(QRBGrid, TheBarFollowsTheTopRowAndMovesIt) {
  auto grid = GridOfView(200, 264, 20);
  grid->SetTopRow(10);
  grid->UpdateScrollBars();
  // before = 1 + 9 x 25, over total - height = 476 - 264, times 128.
  EXPECT_EQ(grid->GetLastScrollInfo(Qt::Vertical).nPos, static_cast<int>(226.0 / 212.0 * 128));
  grid->verticalScrollBar()->setValue(0);
  EXPECT_EQ(grid->GetTopRow(), 1);
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
  EXPECT_EQ(grid->GetTopRow(), 11);  // the last 9 rows fill the view
  std::int32_t col = -1, row = -1;
  ASSERT_TRUE(grid->MouseToCell(5, 30, col, row));
  EXPECT_EQ(row, 11);
  ASSERT_TRUE(grid->MouseToCell(5, 5, col, row));
  EXPECT_EQ(row, 0);  // the fixed row stays in place
  // A taller row counts at once: the table doubles (476 to 952), a quarter is visible.
  grid->SetRowHeight(19, 24 + 476);
  grid->UpdateScrollBars();
  EXPECT_EQ(grid->GetLastScrollInfo(Qt::Vertical).nMax, 169);
  grid->SetRowCount(4);  // and fewer rows all fit
  grid->UpdateScrollBars();
  EXPECT_FALSE(grid->GetLastScrollInfo(Qt::Vertical).written);
}

TEST(QRBGrid, APressOnAFixedCellMakesItsRowOrColumnCurrent) {
  auto grid = GridOfView(400, 300, 10, 6);
  struct Case {
    const char* what;
    int col, row;
    int expectedCol, expectedRow;
  };
  const Case cases[] = {
      {"fixed column of row 5", 0, 5, 1, 5},
      {"fixed row of column 3", 3, 0, 3, 5},
      {"the fixed corner", 0, 0, 3, 5},
      {"a scrolled cell", 4, 2, 4, 2},
  };
  for (const Case& c : cases) {
    const QRect cell = grid->CellRect(c.col, c.row);
    ASSERT_FALSE(cell.isEmpty()) << c.what;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(grid->GetCol(), c.expectedCol) << c.what;
    EXPECT_EQ(grid->GetRow(), c.expectedRow) << c.what;
  }
}

TEST(QRBGrid, CellsDrawTheirTextsHighlightsAndBorders) {
  auto grid = GridOfView(300, 200, 6, 4);
  grid->Options2 |= GridOption(Qrb_ctrls::dgoHighlightFixedRow);
  grid->OnGetCellText = [](TQRBGrid*, std::int32_t col, std::int32_t row, QString& text) {
    if (col == 3 && row == 1)
      text = QStringLiteral("WWWWWWWWWWWWWWWWWW");  // wider than its cell
    else if (row == 0 && (col == 1 || col == 2))  // cells no check below looks into
      text = QStringLiteral("Col %1").arg(col);
    else if (col == 0 && row >= 4)
      text = QStringLiteral("Row %1").arg(row);
  };
  std::vector<std::pair<int, int>> drawn;
  grid->OnDrawCell = [&](TQRBGrid*, std::int32_t col, std::int32_t row, const QRect&, Qrb_ctrls::TGridDrawState) {
    drawn.emplace_back(col, row);
  };
  grid->SetRow(3);
  grid->SetCol(2);
  const QImage view = ViewOf(*grid, true);
  EXPECT_EQ(drawn.size(), 24u);

  const QRgb highlight = GridRgb(Qrbpaint_ns::clHighlight);
  const QRgb fixedColor = GridRgb(grid->FixedColor);
  const QRgb color = GridRgb(grid->Color);
  auto at = [&](int col, int row, int dx, int dy) {
    const QRect r = grid->CellRect(col, row);
    return view.pixel(r.left() + dx, r.top() + dy) | 0xFF000000u;
  };
  EXPECT_EQ(at(0, 3, 3, 18), highlight);   // the fixed cell of the current row
  EXPECT_EQ(at(0, 2, 3, 18), fixedColor);  // another fixed cell
  EXPECT_EQ(at(2, 3, 40, 18), highlight);  // the selected cell
  // An empty cell: its colour inside, the border at its bottom and right in the fixed colour.
  EXPECT_EQ(at(3, 4, 10, 10), color);
  EXPECT_EQ(at(3, 4, 10, 23), fixedColor);
  EXPECT_EQ(at(3, 4, 63, 10), fixedColor);
  // The text starts two pixels in and is clipped to its cell.
  bool ink = false;
  for (int x = 2; x < 20; ++x)
    for (int y = 2; y < 20; ++y)
      if (at(3, 1, x, y) != color) ink = true;
  EXPECT_TRUE(ink);
  EXPECT_EQ(at(3, 1, 1, 10), color);  // nothing left of the text's start
  const QRect last = grid->CellRect(3, 1);
  for (int x = last.right() + 2; x < view.width(); ++x)
    for (int y = last.top(); y <= last.bottom(); ++y) ASSERT_EQ(view.pixel(x, y) | 0xFF000000u, color) << x << "," << y;

  // Without default drawing the grid leaves the cells to the event.
  drawn.clear();
  grid->DefaultDrawing = false;
  ViewOf(*grid);
  EXPECT_EQ(drawn.size(), 24u);
}

TEST(QRBGrid, HeldPaintingDrawsNothingUntilReleased) {
  auto grid = GridOfView(300, 200, 6, 4);
  int cells = 0;
  grid->OnDrawCell = [&](TQRBGrid*, std::int32_t, std::int32_t, const QRect&, Qrb_ctrls::TGridDrawState) { ++cells; };
  grid->LockPaint();
  ViewOf(*grid);
  EXPECT_EQ(cells, 0);
  EXPECT_EQ(grid->GetPaintedCells(), 0);
  grid->UnlockPaint();
  EXPECT_FALSE(grid->IsPaintLocked());
  ViewOf(*grid);
  EXPECT_EQ(cells, 24);
}

TEST(QRBGrid, APaintDrawsOnlyTheVisibleCells) {
  auto grid = GridOfView(300, 200, 100000, 4);
  grid->SetTopRow(50000);
  ViewOf(*grid);
  EXPECT_EQ(grid->GetPaintedCells(), 4 * 8);  // 200 pixels hold 8 rows of 25
  EXPECT_EQ(grid->GetTopRow(), 50000);
}

}  // namespace

// A text wider than its cell goes on in a second line where the cell is high enough for two
// (a talkback matrix header of 66 x 30); in a cell of one line's height it stays one line,
// clipped. The second line's band has ink only in the high cell.
TEST(QRBGrid, ATextWiderThanAHighCellGoesOnInASecondLine) {
  auto grid = GridOfView(300, 200, 4, 4);
  grid->SetDefaultColWidth(66);
  const QString name = QStringLiteral("(Talk back 12) Studio");
  grid->OnGetCellText = [&](TQRBGrid*, std::int32_t col, std::int32_t row, QString& text) {
    if (row == 0 && col == 1) text = name;
  };
  const int line = QFontMetrics(grid->font()).height();
  auto secondLineInk = [&](int rowHeight) {
    grid->SetDefaultRowHeight(rowHeight);
    QApplication::processEvents();
    const QImage view = ViewOf(*grid, true);
    const QRect cell = grid->CellRect(1, 0);
    const QRgb background = view.pixel(cell.left() + cell.width() - 4, cell.top() + 1) | 0xFF000000u;
    for (int y = cell.top() + 2 + line; y < cell.top() + std::min(cell.height() - 1, 2 + 2 * line); ++y)
      for (int x = cell.left() + 2; x < cell.left() + cell.width() - 2; ++x)
        if ((view.pixel(x, y) | 0xFF000000u) != background) return true;
    return false;
  };
  ASSERT_GT(QFontMetrics(grid->font()).horizontalAdvance(name), 64) << "the text is wider than its cell";
  EXPECT_TRUE(secondLineInk(2 * line + 4)) << "two lines in a cell high enough";
  EXPECT_FALSE(secondLineInk(line + 4)) << "one line in a cell of one line";
}
