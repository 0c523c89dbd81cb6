#pragma once
// The program's table control: a draw grid that paints its cells itself from texts an event
// supplies, can highlight the fixed row and column of the current cell, and gives its scroll
// bars a thumb in proportion to the visible part of the table. Fixed rows and columns stay in
// place while the rest scrolls. The painting can be held while the table is rebuilt.
#include <QAbstractScrollArea>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "Components/Controls/QRBPaint/QRBPaint.h"

class QPainter;
class QScrollBar;

namespace Qrb_ctrls {

enum TQRBGridOption : std::uint32_t {
  dgoHighlightFixedRow = 0,
  dgoHighlightFixedCol = 1,
  dgoCenterCellEdit = 2,
  dgoProportionalScroll = 3,
};
using TQRBGridOptions = std::uint32_t;  // bit n: option n
constexpr TQRBGridOptions GridOption(TQRBGridOption option) { return 1u << option; }

enum TGridDrawStateBit : std::uint32_t { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = std::uint32_t;

// What one scroll computation wrote to a bar, as the window system's scroll information.
struct TGridScrollInfo {
  bool written = false;
  std::int32_t nMax = 0;
  std::int32_t nPage = 0;
  std::int32_t nPos = 0;
};

class TQRBGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using TGetCellTextEvent = std::function<void(TQRBGrid* sender, std::int32_t col, std::int32_t row, QString& text)>;
  using TDrawCellEvent =
      std::function<void(TQRBGrid* sender, std::int32_t col, std::int32_t row, const QRect& rect, TGridDrawState state)>;
  using TSelectCellEvent = std::function<void(TQRBGrid* sender, std::int32_t col, std::int32_t row, bool& canSelect)>;

  explicit TQRBGrid(QWidget* owner = nullptr);
  ~TQRBGrid() override;

  TQRBGridOptions Options2 = GridOption(dgoProportionalScroll);
  TGetCellTextEvent OnGetCellText;
  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  // The first scrolled row or column on screen changed.
  std::function<void(TQRBGrid* sender)> OnTopLeftChanged;

  // The draw grid's own properties.
  void SetColCount(std::int32_t count);
  std::int32_t GetColCount() const { return static_cast<std::int32_t>(colWidths_.size()); }
  void SetRowCount(std::int32_t count);
  std::int32_t GetRowCount() const { return static_cast<std::int32_t>(rowHeights_.size()); }
  void SetFixedCols(std::int32_t count);
  std::int32_t GetFixedCols() const { return fixedCols_; }
  void SetFixedRows(std::int32_t count);
  std::int32_t GetFixedRows() const { return fixedRows_; }
  void SetDefaultColWidth(std::int32_t width);
  std::int32_t GetDefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultRowHeight(std::int32_t height);
  std::int32_t GetDefaultRowHeight() const { return defaultRowHeight_; }
  void SetColWidth(std::int32_t col, std::int32_t width);
  std::int32_t GetColWidth(std::int32_t col) const;
  void SetRowHeight(std::int32_t row, std::int32_t height);
  std::int32_t GetRowHeight(std::int32_t row) const;
  void SetGridLineWidth(std::int32_t width);
  std::int32_t GetGridLineWidth() const { return gridLineWidth_; }
  Qrbpaint_ns::TColor Color = Qrbpaint_ns::clWindow;
  Qrbpaint_ns::TColor FixedColor = Qrbpaint_ns::clBtnFace;
  bool DefaultDrawing = true;

  // The current cell.
  std::int32_t GetCol() const { return col_; }
  void SetCol(std::int32_t col);
  std::int32_t GetRow() const { return row_; }
  void SetRow(std::int32_t row);
  // The first scrolled row and column on screen.
  std::int32_t GetTopRow() const { return topRow_; }
  void SetTopRow(std::int32_t row);
  std::int32_t GetLeftCol() const { return leftCol_; }
  void SetLeftCol(std::int32_t col);

  // The cell under a point of the viewport; false outside every cell.
  bool MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) const;
  // The cell's rectangle in the viewport, empty when it is not on screen.
  QRect CellRect(std::int32_t col, std::int32_t row) const;

  void LockPaint() { paintLocked_ = true; }
  void UnlockPaint();
  bool IsPaintLocked() const { return paintLocked_; }

  virtual void GetCellText(std::int32_t col, std::int32_t row, QString& text);
  virtual void DoDrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TGridDrawState state);
  virtual bool HasWindowHandle() const { return true; }

  // Draws one cell with the canvas of the running paint.
  void DrawCell(std::int32_t col, std::int32_t row, const QRect& rect, TGridDrawState state);
  virtual bool SelectCell(std::int32_t col, std::int32_t row);

  // Both bars from the table's size and position, the vertical one first.
  void UpdateScrollBars();
  const TGridScrollInfo& GetLastScrollInfo(Qt::Orientation orientation) const;
  // Cells painted by the last paint (0 while the paint is held).
  std::int32_t GetPaintedCells() const { return paintedCells_; }
  QPainter* GetCanvas() const { return canvas_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void UpdateScrollBar(Qt::Orientation orientation);
  std::int32_t MaxTopRow() const;
  std::int32_t MaxLeftCol() const;
  void ClampCurrent();
  // The sums of (size + line) over the first n rows (columns), made again after a change of
  // sizes, counts or the line: a paint then scrolls in constant time at any table size.
  const std::vector<std::int64_t>& Prefix(bool rows) const;
  void SizesChanged() {
    rowPrefix_.clear();
    colPrefix_.clear();
  }

  std::vector<std::int32_t> colWidths_;
  std::vector<std::int32_t> rowHeights_;
  std::int32_t fixedCols_ = 1;
  std::int32_t fixedRows_ = 1;
  std::int32_t defaultColWidth_ = 64;
  std::int32_t defaultRowHeight_ = 24;
  std::int32_t gridLineWidth_ = 1;
  std::int32_t col_ = 1;
  std::int32_t row_ = 1;
  std::int32_t topRow_ = 1;
  std::int32_t leftCol_ = 1;
  std::int32_t shownTopRow_ = 1;
  std::int32_t shownLeftCol_ = 1;
  bool paintLocked_ = false;
  bool updatingBars_ = false;
  std::int32_t paintedCells_ = 0;
  QPainter* canvas_ = nullptr;
  mutable std::vector<std::int64_t> rowPrefix_;
  mutable std::vector<std::int64_t> colPrefix_;
  TGridScrollInfo vertical_;
  TGridScrollInfo horizontal_;
};

}  // namespace Qrb_ctrls
