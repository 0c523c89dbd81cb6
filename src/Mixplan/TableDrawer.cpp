/*
 * Draws one object's table onto a print canvas, taking the title and cell texts from a callback.
 * The constructor splits the headers and sums the column widths once; Draw then runs title, header
 * and rows, and each step returns a code that tells it to go on, break the page or stop. The steps
 * share usedHeight_, kept in unscaled layout units: each drawn block moves it down and a page
 * break sets it back to 0. The column array is held by pointer, so it has to outlive the drawer.
 */
#include "Mixplan/TableDrawer.h"

namespace Mixplan {

namespace {

const std::wstring kNoHeaderLine;

}  // namespace

TTableDrawer::TTableDrawer(IPrintTarget* canvas, float scale, int maxWidth, int maxHeight,
                           const TPrintoutColumnDef* columns, std::uint32_t columnCount, const std::wstring& heading)
    : heading_(heading),
      columnCount_(columnCount),
      columns_(columns),
      scale_(scale),
      canvas_(canvas),
      maxWidth_(maxWidth),
      maxHeight_(maxHeight) {
  layoutResult_ = Layout();
  fontHeight_ = rowHeight_;
  textOffsetX_ = static_cast<int>(0 * static_cast<double>(scale_));
  textOffsetY_ = static_cast<int>(static_cast<double>(scale_) * (rowHeight_ / 2 - fontHeight_ / 2));
  font_.height = Px(fontHeight_);
}

// An index out of range yields a reference to the shared empty string, so the caller gets a valid
// reference in either case.
const std::wstring& TTableDrawer::HeaderLine(std::uint32_t column, std::uint32_t line) const {
  if (column >= kMaxColumns || line >= layout_[column].lines) return kNoHeaderLine;
  return layout_[column].texts[line];
}

int TTableDrawer::Layout() {
  if (!canvas_ || !(scale_ > 0) || maxWidth_ <= 0 || maxHeight_ <= 0 || !columns_ || columnCount_ < 1 ||
      columnCount_ > kMaxColumns)
    return kBadArguments;
  tableWidth_ = 0;
  headerLines_ = 0;
  for (std::uint32_t i = 0; i < columnCount_; ++i) {
    TColumnLayout& column = layout_[i];
    column.lines = 1;
    column.x = static_cast<std::int32_t>(tableWidth_);
    tableWidth_ += static_cast<std::uint32_t>(columns_[i].width);
    const std::wstring header = columns_[i].header ? columns_[i].header : L"";
    std::uint32_t line = 0;
    column.texts.fill(std::wstring());
    // "a_b" becomes two lines, while "a_b_c_d_e_f" becomes a, b, c, d and "e f", because line
    // stops at 4. An empty header still counts as one line.
    for (wchar_t c : header) {
      // A header of more lines keeps its first four; the rest goes into the fifth.
      if (c == L'_' && line + 1 < kMaxHeaderLines) {
        ++line;
        continue;
      }
      column.texts[line] += c == L'_' ? L' ' : c;
    }
    column.lines = line + 1;
    if (column.lines > headerLines_) headerLines_ = column.lines;
  }
  ResetPage();
  return kGoOn;
}

void TTableDrawer::ResetPage() {
  usedHeight_ = 0;
  font_.height = Px(fontHeight_);
}

void TTableDrawer::CellText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int dx, int dy,
                            const std::wstring& text) {
  const double s = scale_;
  // Each edge is scaled from its own layout offset, not from a scaled width, so neighbouring cells
  // round to the same pixel and leave no gap. dx and dy are added afterwards and are already
  // pixels.
  const int left = static_cast<int>(originX_ + x1 * s);
  const int top = static_cast<int>(originY_ + y1 * s);
  const int right = static_cast<int>(originX_ + x2 * s);
  const int bottom = static_cast<int>(originY_ + y2 * s);
  canvas_->TextRect(left, top, right, bottom, left + dx, top + dy, text, font_, textColor_, brushColor_);
}

int TTableDrawer::Title(void* object, int column) {
  const double s = scale_;
  if (tableWidth_ * s > maxWidth_) return kCannotContinue;
  // Reserves room beyond the title itself: two header lines need (2 + 4) * 30 = 180 units, which
  // is 360 pixels at scale 2.
  if (((headerLines_ + 4) * rowHeight_ + usedHeight_) * s > maxHeight_) return kPageFull;
  if (!rowText_) return kGoOn;
  std::wstring text;
  if (rowText_(rowTextData_, object, 0, columns_, text, column) == kRowsExhausted) return kGoOn;
  CellText(0, usedHeight_, static_cast<std::int32_t>(tableWidth_), usedHeight_ + rowHeight_, 0, 0, text);
  usedHeight_ += rowHeight_;
  return kGoOn;
}

int TTableDrawer::Header() {
  if (((headerLines_ + 4) * rowHeight_ + usedHeight_) * static_cast<double>(scale_) > maxHeight_) return kPageFull;
  font_.bold = true;
  const auto lines = static_cast<std::int32_t>(headerLines_);
  for (std::uint32_t i = 0; i < columnCount_; ++i) {
    const TColumnLayout& column = layout_[i];
    // The rectangles of a column share one bottom edge, so a short header fills the space under
    // it, and each further line paints over the lower part of the one before.
    for (std::uint32_t j = 0; j < column.lines; ++j)
      CellText(column.x, usedHeight_ + static_cast<std::int32_t>(j) * rowHeight_, column.x + columns_[i].width,
               usedHeight_ + (lines + 1) * rowHeight_, 0, 0, column.texts[j]);
  }
  font_.bold = false;
  usedHeight_ += lines * rowHeight_;
  return kGoOn;
}

int TTableDrawer::Row(void* object, int row) {
  // Without a row-text callback there are no rows.
  if (!rowText_) return kRowsExhausted;
  std::wstring probe;
  // Asks for column 0 before anything is drawn, so a missing row leaves no trace. After a page
  // break the same row is asked for again, so the callback must stand repeated calls.
  if (const int code = rowText_(rowTextData_, object, row, columns_, probe, 0); code != kGoOn) return code;
  if (usedHeight_ * static_cast<double>(scale_) > maxHeight_) return kPageFull;
  int result = kGoOn;
  for (std::uint32_t i = 0; i < columnCount_; ++i) {
    std::wstring text;
    if (rowText_(rowTextData_, object, row, columns_, text, static_cast<int>(i)) == kRowsExhausted) {
      result = kRowsExhausted;
      break;
    }
    // The callback's colour holds for this one cell; the saved fill colour is back before the next
    // one.
    const std::uint32_t saved = brushColor_;
    if (cellColor_) {
      std::uint32_t color = brushColor_;
      cellColor_(cellColorData_, object, row, columns_, color, static_cast<int>(i));
      brushColor_ = color;
    }
    const TColumnLayout& column = layout_[i];
    CellText(column.x, usedHeight_, column.x + columns_[i].width, usedHeight_ + rowHeight_, textOffsetX_,
             textOffsetY_, text);
    brushColor_ = saved;
  }
  usedHeight_ += rowHeight_;
  return result;
}

int TTableDrawer::NewPage(void* object) {
  if (!newPage_) return kCannotContinue;
  // The note belongs at the foot of the old page, so it is drawn before the callback starts the
  // new one and before usedHeight_ is reset.
  canvas_->Text(originX_, originY_ + Px(usedHeight_), L"Continued on next page...", font_, textColor_);
  newPage_(newPageData_, heading_);
  ResetPage();
  Title(object, -2);
  return Header();
}

int TTableDrawer::ClosingLine() {
  const double s = scale_;
  // At scale 1 with 360 pixels and 300 used, 60 + 300 is not below 360, so the line is left out.
  if ((2 * rowHeight_ + usedHeight_) * s < maxHeight_) {
    usedHeight_ += rowHeight_;
    const int y = originY_ + Px(usedHeight_);
    canvas_->Line(originX_, y, originX_ + Px(tableWidth_), y, TPrintPen{1, 0});
    usedHeight_ += rowHeight_;
  }
  return kGoOn;
}

int TTableDrawer::Draw(void* object, int originX, int originY) {
  if (layoutResult_ != kGoOn) return kBadArguments;
  originX_ = originX;
  originY_ = originY;
  int result = Title(object, -1);
  if (result == kPageFull) {
    result = NewPage(object);
  } else {
    result = Header();
    // A table too wide for its title that finds no room for its header below the one before
    // starts on a new page as well.
    if (result == kPageFull) result = NewPage(object);
  }
  int row = 0;
  while (result == kGoOn) {
    result = Row(object, row);
    // The row number stays as it is after a break, because Row reported the full page before
    // drawing. If the new page has no room for the header either, NewPage returns that code and
    // the loop ends.
    if (result == kPageFull) result = NewPage(object);
    else ++row;
  }
  if (result == kRowsExhausted) ClosingLine();
  return result;
}

}  // namespace Mixplan
