#pragma once
// The table drawer of the print-outs: one table per object, each a title line, a bold header of
// up to five lines per column and one line per data row, laid out down the pages of a print job
// with a break to a new page where the next block does not fit. The texts come from callbacks.
#include <array>
#include <cstdint>
#include <string>

#include "Mixplan/Printout.h"

namespace Mixplan {

// One column of a print-out's table: its width in layout units and its header ("_" starts a
// new header line); the further words are 0 in every built-in table and not read.
struct TPrintoutColumnDef {
  std::int32_t width = 0;
  const wchar_t* header = L"";
  std::int32_t reserved[7] = {};
};

class TTableDrawer {
 public:
  // The results of the drawing operations.
  static constexpr int kGoOn = 0;
  static constexpr int kRowsExhausted = 1;
  static constexpr int kPageFull = 2;
  static constexpr int kBadArguments = 100;
  static constexpr int kCannotContinue = 102;
  static constexpr int kMaxColumns = 20;
  static constexpr int kMaxHeaderLines = 5;

  // A cell's text (row >= 0, column >= 0) or the title (row 0, column -1, or -2 on a
  // continuation page); 1 when there is no such row (no title line for a title).
  using TRowTextProc = int (*)(void* data, void* object, int row, const TPrintoutColumnDef* columns,
                               std::wstring& text, int column);
  // Starts a new page and draws what every page carries.
  using TNewPageProc = int (*)(void* data, const std::wstring& heading);
  // A data cell's fill colour (0x00BBGGRR).
  using TCellColorProc = int (*)(void* data, void* object, int row, const TPrintoutColumnDef* columns,
                                 std::uint32_t& color, int column);

  // The canvas is the open job's printer; the maximum width and height are pixels from the
  // origin of each Draw.
  TTableDrawer(IPrintTarget* canvas, float scale, int maxWidth, int maxHeight, const TPrintoutColumnDef* columns,
               std::uint32_t columnCount, const std::wstring& heading);
  TTableDrawer(const TTableDrawer&) = delete;
  TTableDrawer& operator=(const TTableDrawer&) = delete;

  void SetRowTextCallback(TRowTextProc code, void* data) { rowText_ = code, rowTextData_ = data; }
  void SetNewPageCallback(TNewPageProc code, void* data) { newPage_ = code, newPageData_ = data; }
  void SetCellColorCallback(TCellColorProc code, void* data) { cellColor_ = code, cellColorData_ = data; }

  // Draws the object's table at the origin in pixels; the result with which it ended (1 when
  // all its rows were drawn, 100 after a failed layout, 102 at a full page without new-page
  // callback).
  int Draw(void* object, int originX, int originY);

  // 0 when the layout was done, else 100.
  int LayoutResult() const { return layoutResult_; }
  std::uint32_t HeaderLines() const { return headerLines_; }
  std::uint32_t TableWidth() const { return tableWidth_; }
  std::int32_t UsedHeight() const { return usedHeight_; }
  std::int32_t RowHeight() const { return rowHeight_; }
  // A column's header lines, as the layout split them.
  std::uint32_t LineCount(std::uint32_t column) const { return column < kMaxColumns ? layout_[column].lines : 0; }
  const std::wstring& HeaderLine(std::uint32_t column, std::uint32_t line) const;

 private:
  struct TColumnLayout {
    std::uint32_t lines = 0;
    std::int32_t x = 0;
    std::array<std::wstring, kMaxHeaderLines> texts;
  };

  int Layout();
  void ResetPage();
  int Title(void* object, int column);
  int Header();
  int Row(void* object, int row);
  int NewPage(void* object);
  int ClosingLine();
  // A text in the rectangle of layout offsets from the origin, filled with the fill colour.
  void CellText(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, int dx, int dy,
                const std::wstring& text);
  int Px(double units) const { return static_cast<int>(units * scale_); }

  std::wstring heading_;
  std::int32_t rowHeight_ = 30;
  std::uint32_t headerLines_ = 0;
  std::uint32_t columnCount_ = 0;
  std::int32_t fontHeight_ = 30;
  int textOffsetX_ = 0;
  int textOffsetY_ = 0;
  std::uint32_t tableWidth_ = 0;
  const TPrintoutColumnDef* columns_ = nullptr;
  float scale_ = 0;
  IPrintTarget* canvas_ = nullptr;
  int maxWidth_ = 0;
  int maxHeight_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  std::array<TColumnLayout, kMaxColumns> layout_;
  std::int32_t usedHeight_ = 0;
  int layoutResult_ = kBadArguments;

  TRowTextProc rowText_ = nullptr;
  void* rowTextData_ = nullptr;
  TNewPageProc newPage_ = nullptr;
  void* newPageData_ = nullptr;
  TCellColorProc cellColor_ = nullptr;
  void* cellColorData_ = nullptr;

  // What the canvas draws with: the font, the text colour and the fill (brush) colour.
  TPrintFont font_;
  std::uint32_t textColor_ = 0;
  std::uint32_t brushColor_ = 0xFFFFFF;
};

}  // namespace Mixplan
