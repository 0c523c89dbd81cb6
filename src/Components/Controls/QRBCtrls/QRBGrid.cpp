/*
 * Lays out, paints and scrolls a table from one size per row and column. The setters of sizes,
 * counts and positions end in ClampCurrent, which brings the current cell and the first scrolled
 * row and column back into range and reports a scroll. Painting, hit testing and CellRect pass the
 * fixed cells first and then jump to topRow_ and leftCol_. Paint and mouse events bring the scroll
 * bars up to date from those two, and scrollContentsBy turns the bars' positions back into them;
 * updatingBars_ keeps the two directions apart.
 */
#include "Components/Controls/QRBCtrls/QRBGrid.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "Components/Controls/QRBBaseControl/QRBPaintQt.h"

namespace Qrb_ctrls {

namespace {

QColor GridColor(Qrbpaint_ns::TColor color) {
  // The resolved colour has red in its lowest byte and blue in its third, so 0x0000FF is pure red.
  const std::uint32_t rgb = Qrbpaint_ns::ResolveColor(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

}  // namespace

TQRBGrid::TQRBGrid(QWidget* owner) : QAbstractScrollArea(owner) {
  Qrbpaint_ns::InstallSystemColorsFromPalette();
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the viewport before a paint, which is why paintEvent fills all of it first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

TQRBGrid::~TQRBGrid() = default;

void TQRBGrid::ClampCurrent() {
  const auto clampTo = [](std::int32_t value, std::int32_t low, std::int32_t high) {
    // std::clamp needs low <= high. An empty table has no fixed rows and a last row of -1, so the
    // lower bound wins and row_ becomes 0 although there is no row 0.
    return high < low ? low : std::clamp(value, low, high);
  };
  row_ = clampTo(row_, fixedRows_, GetRowCount() - 1);
  col_ = clampTo(col_, fixedCols_, GetColCount() - 1);
  // MaxTopRow gives -1 for an empty table; the outer max lifts it to the fixed count. Afterwards
  // topRow_ is at least fixedRows_, on which CellRect and paintEvent rely.
  topRow_ = clampTo(topRow_, fixedRows_, std::max(fixedRows_, MaxTopRow()));
  leftCol_ = clampTo(leftCol_, fixedCols_, std::max(fixedCols_, MaxLeftCol()));
  viewport()->update();
  if (topRow_ != shownTopRow_ || leftCol_ != shownLeftCol_) {
    // Stored before the event is called, so a handler that calls a setter does not report the same
    // scroll again.
    shownTopRow_ = topRow_;
    shownLeftCol_ = leftCol_;
    if (OnTopLeftChanged) OnTopLeftChanged(this);
  }
}

void TQRBGrid::SetColCount(std::int32_t count) {
  SizesChanged();
  // Columns that stay keep their widths and new ones get the default; a negative count empties the
  // table.
  colWidths_.resize(static_cast<std::size_t>(std::max(count, 0)), defaultColWidth_);
  // While there are columns, one at least stays unfixed: cutting a table with 3 fixed columns down
  // to 3 leaves 2 fixed.
  fixedCols_ = std::min(fixedCols_, std::max(count - 1, 0));
  ClampCurrent();
}

void TQRBGrid::SetRowCount(std::int32_t count) {
  SizesChanged();
  rowHeights_.resize(static_cast<std::size_t>(std::max(count, 0)), defaultRowHeight_);
  fixedRows_ = std::min(fixedRows_, std::max(count - 1, 0));
  ClampCurrent();
}

void TQRBGrid::SetFixedCols(std::int32_t count) {
  fixedCols_ = std::clamp(count, 0, std::max(GetColCount() - 1, 0));
  ClampCurrent();
}

void TQRBGrid::SetFixedRows(std::int32_t count) {
  fixedRows_ = std::clamp(count, 0, std::max(GetRowCount() - 1, 0));
  ClampCurrent();
}

void TQRBGrid::SetDefaultColWidth(std::int32_t width) {
  SizesChanged();
  defaultColWidth_ = std::max(width, 0);
  // Widths set one by one with SetColWidth are overwritten as well.
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  ClampCurrent();
}

void TQRBGrid::SetDefaultRowHeight(std::int32_t height) {
  SizesChanged();
  defaultRowHeight_ = std::max(height, 0);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  ClampCurrent();
}

void TQRBGrid::SetColWidth(std::int32_t col, std::int32_t width) {
  if (col < 0 || col >= GetColCount()) return;
  // Prefix notices a changed count by itself but not a changed size, so each setter of a size or
  // of the line has to drop the sums.
  SizesChanged();
  colWidths_[static_cast<std::size_t>(col)] = std::max(width, 0);
  ClampCurrent();
}

std::int32_t TQRBGrid::GetColWidth(std::int32_t col) const {
  return col < 0 || col >= GetColCount() ? 0 : colWidths_[static_cast<std::size_t>(col)];
}

void TQRBGrid::SetRowHeight(std::int32_t row, std::int32_t height) {
  if (row < 0 || row >= GetRowCount()) return;
  SizesChanged();
  rowHeights_[static_cast<std::size_t>(row)] = std::max(height, 0);
  ClampCurrent();
}

std::int32_t TQRBGrid::GetRowHeight(std::int32_t row) const {
  return row < 0 || row >= GetRowCount() ? 0 : rowHeights_[static_cast<std::size_t>(row)];
}

void TQRBGrid::SetGridLineWidth(std::int32_t width) {
  SizesChanged();
  gridLineWidth_ = std::max(width, 0);
  ClampCurrent();
}

void TQRBGrid::SetCol(std::int32_t col) {
  col_ = col;
  // Going left of the view scrolls back to the column; going right past its edge does not scroll.
  // A fixed column is corrected by the clamp: with one fixed column, SetCol(0) ends at column 1.
  if (col_ < leftCol_) leftCol_ = col_;
  ClampCurrent();
}

void TQRBGrid::SetRow(std::int32_t row) {
  row_ = row;
  if (row_ < topRow_) topRow_ = row_;
  ClampCurrent();
}

void TQRBGrid::SetTopRow(std::int32_t row) {
  topRow_ = row;
  ClampCurrent();
}

void TQRBGrid::SetLeftCol(std::int32_t col) {
  leftCol_ = col;
  ClampCurrent();
}

std::int32_t TQRBGrid::MaxTopRow() const {
  // The highest top row whose rows down to the last still fill the view; only the rows that
  // fit are looked at.
  std::int32_t room = viewport()->height();
  for (std::int32_t i = 0; i < fixedRows_; ++i) room -= GetRowHeight(i) + gridLineWidth_;
  // Counts back from the end. With a view 100 high, one fixed row and 10 rows of 24 with a line of
  // 1, 75 pixels are left, three rows fit and the result is 7.
  std::int32_t top = GetRowCount();
  while (top > fixedRows_ && room >= GetRowHeight(top - 1) + gridLineWidth_) room -= GetRowHeight(--top) + gridLineWidth_;
  // When not even the last row fits, top is still the row count; the last row must remain
  // reachable as top row.
  return std::min(top, GetRowCount() - 1);
}

std::int32_t TQRBGrid::MaxLeftCol() const {
  std::int32_t room = viewport()->width();
  for (std::int32_t i = 0; i < fixedCols_; ++i) room -= GetColWidth(i) + gridLineWidth_;
  std::int32_t left = GetColCount();
  while (left > fixedCols_ && room >= GetColWidth(left - 1) + gridLineWidth_) room -= GetColWidth(--left) + gridLineWidth_;
  return std::min(left, GetColCount() - 1);
}

QRect TQRBGrid::CellRect(std::int32_t col, std::int32_t row) const {
  if (col < 0 || row < 0 || col >= GetColCount() || row >= GetRowCount()) return {};
  // Scrolled out: the cell lies between the fixed ones and the first one shown.
  if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
  std::int32_t x = 0;
  for (std::int32_t i = 0; i < fixedCols_ && i < col; ++i) x += GetColWidth(i) + gridLineWidth_;
  // Adds nothing for a fixed column, since leftCol_ is never below fixedCols_.
  for (std::int32_t i = leftCol_; i < col; ++i) x += GetColWidth(i) + gridLineWidth_;
  std::int32_t y = 0;
  for (std::int32_t i = 0; i < fixedRows_ && i < row; ++i) y += GetRowHeight(i) + gridLineWidth_;
  for (std::int32_t i = topRow_; i < row; ++i) y += GetRowHeight(i) + gridLineWidth_;
  // A cell that starts inside the view but is cut off by its edge still gets its whole rectangle.
  if (x >= viewport()->width() || y >= viewport()->height()) return {};
  return QRect(x, y, GetColWidth(col), GetRowHeight(row));
}

bool TQRBGrid::MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const {
  auto find = [this](std::int32_t at, std::int32_t fixed, std::int32_t first, std::int32_t count, bool columns,
                     std::int32_t& found) {
    std::int32_t edge = 0;
    for (std::int32_t i = 0; i < count; ++i) {
      // Turns a place on screen into a table index: with one fixed column and leftCol_ 5, places
      // 0, 1, 2 are columns 0, 5, 6.
      const std::int32_t index = i < fixed ? i : first + (i - fixed);
      if (index >= count) break;
      // The line after a cell counts as part of it, so a click on the line still finds a cell.
      const std::int32_t size = (columns ? GetColWidth(index) : GetRowHeight(index)) + gridLineWidth_;
      if (at >= edge && at < edge + size) {
        found = index;
        return true;
      }
      edge += size;
    }
    return false;
  };
  // When the column is found but the row is not, col has already been written although the answer
  // is false.
  return x >= 0 && y >= 0 && find(x, fixedCols_, leftCol_, GetColCount(), true, col) &&
         find(y, fixedRows_, topRow_, GetRowCount(), false, row);
}

void TQRBGrid::UnlockPaint() {
  paintLocked_ = false;
  // Paint events that arrived during the lock drew nothing, so the whole view is asked for again.
  viewport()->update();
}

void TQRBGrid::GetCellText(std::int32_t col, std::int32_t row, QString& text) {
  if (OnGetCellText) OnGetCellText(this, col, row, text);
}

void TQRBGrid::DoDrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TGridDrawState state) {
  if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
}

void TQRBGrid::DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TGridDrawState state) {
  // canvas_ is set only while paintEvent runs; without it, or with DefaultDrawing off, the cell is
  // left wholly to DoDrawCell.
  if (DefaultDrawing && canvas_) {
    QPainter& canvas = *canvas_;
    QColor text = GridColor(Qrbpaint_ns::clWindowText);
    QColor brush = GridColor(Color);
    // Highlighted cells draw their border as the plain cells do.
    QColor pen = GridColor(FixedColor);
    const QColor highlight = GridColor(Qrbpaint_ns::clHighlight);
    const QColor highlightText = GridColor(Qrbpaint_ns::clSystemColor | Qrbpaint_ns::COLOR_HIGHLIGHTTEXT);
    if (state & gdFixed) {
      // The current cell lies outside the fixed rows and columns, so the corner cells match
      // neither test and stay plain.
      const bool highlighted = ((Options2 & GridOption(dgoHighlightFixedRow)) && row_ == row) ||
                               ((Options2 & GridOption(dgoHighlightFixedCol)) && col_ == col);
      if (highlighted) {
        brush = highlight;
        text = highlightText;
      } else {
        brush = GridColor(FixedColor);
        pen = GridColor(Color);
      }
    } else if (state & gdSelected) {
      brush = highlight;
      text = highlightText;
    }
    canvas.fillRect(rect, brush);
    QString cellText;
    GetCellText(col, row, cellText);
    if (!cellText.isEmpty()) {
      // Clip and font must not carry over to the border below and to the cells painted next.
      canvas.save();
      canvas.setClipRect(rect);
      canvas.setFont(font());
      canvas.setPen(text);
      const QRect area(rect.left() + 2, rect.top() + 2, std::max(rect.width() - 2, 0), std::max(rect.height() - 2, 0));
      const QFontMetrics metrics(canvas.font());
      // A text wider than its cell goes on in further lines where the cell is high enough for
      // them, broken between words where it can be, so that a name is read whole.
      if (metrics.horizontalAdvance(cellText) > area.width() && area.height() >= 2 * metrics.height()) {
        QTextOption option(Qt::AlignLeft | Qt::AlignTop);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        canvas.drawText(QRectF(area), cellText, option);
      } else {
        canvas.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, cellText);
      }
      canvas.restore();
    }
    // The bottom and the right border, inside the cell.
    const int right = rect.left() + rect.width();
    // One past the last pixel; QRect::bottom() would give the last pixel itself.
    const int bottom = rect.top() + rect.height();
    canvas.setPen(pen);
    canvas.drawLine(rect.left(), bottom - 1, right - 1, bottom - 1);
    canvas.drawLine(right - 1, bottom - 1, right - 1, rect.top() - 1);
    if (state & gdFocused) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      // One pixel in from the left and top, two from the right and bottom, where the border line
      // already takes one.
      option.rect = rect.adjusted(1, 1, -2, -2);
      option.backgroundColor = brush;
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &canvas, this);
    }
  }
  // Called last, so that a handler draws over the finished background, text and border.
  DoDrawCell(col, row, rect, state);
}

bool TQRBGrid::SelectCell(std::int32_t col, std::int32_t row) {
  // Without a handler every cell may be selected. This method only asks; moving col_ and row_ is
  // left to the caller.
  bool canSelect = true;
  if (OnSelectCell) OnSelectCell(this, col, row, canSelect);
  if (canSelect) viewport()->update();
  return canSelect;
}

void TQRBGrid::paintEvent(QPaintEvent*) {
  paintedCells_ = 0;
  // A held paint also skips the scroll bars, so a half-built table does not reach them from here.
  if (paintLocked_) return;
  {
    QPainter painter(viewport());
    canvas_ = &painter;
    const int width = viewport()->width();
    const int height = viewport()->height();
    // This colour stays visible in the lines between the cells and in the area beyond the last
    // one.
    painter.fillRect(QRect(0, 0, width, height), GridColor(Color));
    std::int32_t y = 0;
    // Stops at the lower edge of the view, so the cost depends on the cells on screen and not on
    // the size of the table.
    for (std::int32_t i = 0; i < GetRowCount() && y < height; ++i) {
      const std::int32_t row = i < fixedRows_ ? i : topRow_ + (i - fixedRows_);
      if (row >= GetRowCount()) break;
      std::int32_t x = 0;
      for (std::int32_t j = 0; j < GetColCount() && x < width; ++j) {
        const std::int32_t col = j < fixedCols_ ? j : leftCol_ + (j - fixedCols_);
        if (col >= GetColCount()) break;
        TGridDrawState state = 0;
        // Fixed comes first: a fixed cell is not marked as selected.
        if (row < fixedRows_ || col < fixedCols_)
          state |= gdFixed;
        else if (row == row_ && col == col_)
          state |= gdSelected | (hasFocus() ? gdFocused : 0u);
        DrawCell(col, row, QRect(x, y, GetColWidth(col), GetRowHeight(row)), state);
        ++paintedCells_;
        x += GetColWidth(col) + gridLineWidth_;
      }
      y += GetRowHeight(row) + gridLineWidth_;
    }
    // The painter ends with this block, and DrawCell and GetCanvas must not be left with a pointer
    // to it.
    canvas_ = nullptr;
  }
  // The setters only ask for a repaint; here their changes reach the bars.
  UpdateScrollBars();
}

void TQRBGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A larger view lowers the highest allowed top row and left column, so the position may have to
  // move back.
  ClampCurrent();
  UpdateScrollBars();
}

void TQRBGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  std::int32_t col = 0;
  std::int32_t row = 0;
  if (MouseToCell(at.x(), at.y(), col, row)) {
    const bool colFixed = col < fixedCols_;
    const bool rowFixed = row < fixedRows_;
    // The corner of fixed rows and fixed columns changes nothing. A click in a fixed column takes
    // over its row only, one in a fixed row its column only.
    if (!(colFixed && rowFixed)) {
      if (colFixed)
        SetRow(row);
      else
        SetCol(col);
      viewport()->update();
    }
    // A scrolled cell is selected as the plain draw grid does.
    if (!colFixed && !rowFixed && SelectCell(col, row)) {
      col_ = col;
      row_ = row;
      // Also covers a handler that changed the counts while it was asked.
      ClampCurrent();
    }
  }
  setFocus(Qt::MouseFocusReason);
  event->accept();
  UpdateScrollBars();
}

void TQRBGrid::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  UpdateScrollBars();
}

void TQRBGrid::scrollContentsBy(int, int) {
  // UpdateScrollBar is writing to the bars; its own changes are not to be taken for scrolling by
  // the user.
  if (updatingBars_) return;
  // The bar's position stands for the top row (left column) in proportion to its range.
  auto place = [](QScrollBar* bar, std::int32_t first, std::int32_t last) {
    if (!bar || bar->maximum() <= bar->minimum() || last <= first) return first;
    // A bar at 30 of 0 to 60 gives a share of 0.5; with rows 1 to 21 to choose from, the top row
    // becomes 11.
    const double share = static_cast<double>(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
    return first + static_cast<std::int32_t>(std::lround(share * (last - first)));
  };
  topRow_ = place(verticalScrollBar(), fixedRows_, MaxTopRow());
  leftCol_ = place(horizontalScrollBar(), fixedCols_, MaxLeftCol());
  ClampCurrent();
}

void TQRBGrid::UpdateScrollBars() {
  if (!HasWindowHandle()) return;
  UpdateScrollBar(Qt::Vertical);
  UpdateScrollBar(Qt::Horizontal);
}

const std::vector<std::int64_t>& TQRBGrid::Prefix(bool rows) const {
  std::vector<std::int64_t>& prefix = rows ? rowPrefix_ : colPrefix_;
  const std::int32_t count = rows ? GetRowCount() : GetColCount();
  // A cleared vector has size 0, which never equals count + 1, so SizesChanged forces new sums
  // here. Two rows of 24 with a line of 1 give 0, 25, 50.
  if (prefix.size() != static_cast<std::size_t>(count) + 1) {
    prefix.assign(static_cast<std::size_t>(count) + 1, 0);
    for (std::int32_t i = 0; i < count; ++i)
      prefix[static_cast<std::size_t>(i) + 1] =
          prefix[static_cast<std::size_t>(i)] + (rows ? GetRowHeight(i) : GetColWidth(i)) + gridLineWidth_;
  }
  return prefix;
}

const TGridScrollInfo& TQRBGrid::GetLastScrollInfo(Qt::Orientation orientation) const {
  return orientation == Qt::Vertical ? vertical_ : horizontal_;
}

void TQRBGrid::UpdateScrollBar(Qt::Orientation orientation) {
  const bool vertical = orientation == Qt::Vertical;
  TGridScrollInfo& info = vertical ? vertical_ : horizontal_;
  // Stays false when the scrolled part fits the view, which tells readers that the other fields
  // are from an earlier run.
  info.written = false;
  QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
  const std::int32_t count = vertical ? GetRowCount() : GetColCount();
  const std::int32_t fixedCount = vertical ? fixedRows_ : fixedCols_;
  const std::int32_t first = vertical ? topRow_ : leftCol_;
  const std::int64_t line = gridLineWidth_;
  const std::vector<std::int64_t>& prefix = Prefix(vertical);
  const std::int64_t fixedSum = prefix[static_cast<std::size_t>(std::min(fixedCount, count))];
  const std::int64_t fixed = line + fixedSum;
  const std::int64_t total = line + prefix[static_cast<std::size_t>(count)] - fixedSum;
  const std::int64_t before =
      line + prefix[static_cast<std::size_t>(std::clamp(first, std::min(fixedCount, count), count))] - fixedSum;
  const std::int64_t control = vertical ? viewport()->height() : viewport()->width();
  // The share of the scrolled part that is visible. With no line, one fixed row of 25, 100 more
  // such rows and a view 1275 high, it is 1250 / 2500 = 0.5; range is then 255 and nPage 129,
  // about half of the 256 positions.
  const float ratio = static_cast<float>(control - fixed) / static_cast<float>(total);
  // Negated so that the NaN of 0 / 0 ends here as well.
  if (!(ratio < 0.9999f)) return;
  const float range = (127 + ratio) / (1 - ratio);
  const double position = control < total ? static_cast<double>(before) / static_cast<double>(total - control) * 128 : 0;
  if (Options2 & GridOption(dgoProportionalScroll)) {
    info.nMax = static_cast<std::int32_t>(range);
    info.nPage = info.nMax - 127 + 1;
    info.nPos = static_cast<std::int32_t>(position);
  } else {
    info.nMax = 127;
    info.nPage = 0;
    info.nPos = bar->value();
  }
  info.written = true;
  // As the window system does: the page is unsigned and at most the whole range (a view
  // smaller than its fixed cells computes a negative one), and the last position is
  // nMax - nPage + 1.
  const std::uint32_t span = static_cast<std::uint32_t>(std::max(info.nMax, 0)) + 1;
  // A ratio of -1 gives nMax 63 and nPage -63; taken as unsigned that is huge, so the page is cut
  // to 64 and the bar's range becomes 0 to 0.
  const auto page = static_cast<std::int32_t>(std::min(static_cast<std::uint32_t>(info.nPage), span));
  updatingBars_ = true;
  // A valueChanged signal would lead to scrollContentsBy, whose rounding could move the top row.
  // The earlier blocking state is put back afterwards.
  const bool blocked = bar->blockSignals(true);
  // The range has to come before the value, because setValue cuts the value to the range in force.
  bar->setRange(0, std::max(info.nMax - std::max(page - 1, 0), 0));
  bar->setPageStep(page);
  bar->setValue(info.nPos);
  bar->blockSignals(blocked);
  updatingBars_ = false;
}

}  // namespace Qrb_ctrls
