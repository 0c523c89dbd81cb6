/*
 * Connects a grid to its controller: the grid's callbacks fetch cell text and drawing from the
 * controller, and a hook on the grid and its viewport turns mouse and focus events into cursor
 * changes, selection and region callbacks. Drawing and mouse handling share the action manager,
 * where AddCellRegion puts regions that moves and presses look up. Clearing the view or scrolling
 * empties it. The grid is held by a guarded pointer, so the methods check that it still exists
 * before using it.
 */
#include "Components/Controls/QRBVisualizers/GridVisualizer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QString>

#include "Components/Controls/QRBCtrls/QRBGrid.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBVisualizers/ElementCanvas.h"
#include "Components/Controls/QRBVisualizers/VisualizerHook.h"

namespace Qrbobjedit {

namespace {

// The program's cursor numbers as Qt shapes.
Qt::CursorShape ShapeOf(std::int16_t cursor) {
  switch (cursor) {
    case -21: return Qt::PointingHandCursor;
    case -3: return Qt::CrossCursor;
    case -4: return Qt::IBeamCursor;
    default: return Qt::ArrowCursor;
  }
}

bool Holds(const Qrbpaint_ns::TQRBRect& rect, std::int32_t x, std::int32_t y) {
  // Right and bottom are exclusive, so parts that share an edge never both claim a point: x = l +
  // w / 3 belongs to the right-hand parts, not to part 0.
  return rect.left <= x && x < rect.right && rect.top <= y && y < rect.bottom;
}

}  // namespace

TGridVisualizer::TGridVisualizer(TQRBEditControllerBase* controller, Qrb_ctrls::TQRBGrid* grid)
    : TVisualizerBase(controller), grid_(grid) {
  if (!grid) return;
  grid->OnDrawCell = [this](Qrb_ctrls::TQRBGrid*, std::int32_t col, std::int32_t row, const QRect& rect,
                            Qrb_ctrls::TGridDrawState) { OnDrawCell(col, row, rect); };
  grid->OnGetCellText = [this](Qrb_ctrls::TQRBGrid*, std::int32_t col, std::int32_t row, QString& text) {
    OnGetCellText(col, row, text);
  };
  grid->OnTopLeftChanged = [this](Qrb_ctrls::TQRBGrid*) { OnTopLeftChanged(); };
  // Qt reports moves without a pressed button only to a widget that tracks the mouse; otherwise
  // the cursor wouldn't change over a region.
  grid->viewport()->setMouseTracking(true);
  // The viewport is taken once: while the grid is being destroyed its events still reach the hook,
  // when the grid can no longer be asked.
  QObject* viewport = grid->viewport();
  hook_ = new TVisualizerHook(
      grid,
      [this, grid, viewport](QObject* watched, QEvent* event) {
        if (watched == grid && event->type() == QEvent::FocusIn) NotifySelection(grid);
        if (watched != viewport) return false;
        if (event->type() == QEvent::MouseMove) {
          const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
          OnMouseMove(at.x(), at.y());
        } else if (event->type() == QEvent::MouseButtonPress) {
          const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
          OnMouseDown(at.x(), at.y());
        }
        return false;
      },
      grid->viewport());
}

TGridVisualizer::~TGridVisualizer() {
  // The callbacks and the hook hold a bare pointer to this object, so they must not outlive it. A
  // guarded pointer is null once its object has gone, and deleting null does nothing.
  if (grid_) {
    grid_->OnDrawCell = nullptr;
    grid_->OnGetCellText = nullptr;
    grid_->OnTopLeftChanged = nullptr;
  }
  delete hook_.data();
}

void* TGridVisualizer::GetControl() { return static_cast<QWidget*>(grid_.data()); }
QWidget* TGridVisualizer::ControlWidget() { return grid_.data(); }

void TGridVisualizer::DoClearView(TQRBEditControllerBase*) { actionMgr_.Clear(); }

void TGridVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  TQRBEditControllerBase* controller = GetController();
  if (!grid_ || !controller) return;
  Qrb_ctrls::TQRBGrid* grid = grid_.data();
  grid->LockPaint();
  // Unlocks on every way out, an exception included, and then asks for a repaint, so the grid
  // isn't painted while its rows and columns are out of step.
  struct Unlock {
    Qrb_ctrls::TQRBGrid* grid;
    ~Unlock() {
      grid->UnlockPaint();
      grid->viewport()->update();
    }
  } unlock{grid};
  const auto count = static_cast<std::int32_t>(controller->GetElementCount(nullptr, false, false));
  grid->SetRowCount(count);
  grid->SetColCount(count);
  // A single element gets no fixed row or column, as none would be left to scroll.
  grid->SetFixedRows(count > 1 ? 1 : 0);
  grid->SetFixedCols(count > 1 ? 1 : 0);
  if (firstColWidth_ > 0 && count > 0) grid->SetColWidth(0, firstColWidth_);
  const std::int32_t selected = controller->GetSelectedIndex();
  // Row 0 is the fixed one when there are several elements, so an index of 0 or below leaves the
  // current row alone.
  if (selected > 0) grid->SetRow(selected);
}

Qrbpaint_ns::TQRBRect TGridVisualizer::GetCellPartRect(std::int32_t col, std::int32_t row, std::int32_t part) {
  if (!grid_) return {};
  QRect cell = grid_->CellRect(col, row);
  // One short side replaces both: with a default of 90 by 40, a cell of 200 by 30 counts as 90 by
  // 40.
  if (cell.width() < grid_->GetDefaultColWidth() || cell.height() < grid_->GetDefaultRowHeight())
    cell = QRect(cell.left(), cell.top(), grid_->GetDefaultColWidth(), grid_->GetDefaultRowHeight());
  const std::int32_t l = cell.left(), t = cell.top(), w = cell.width(), h = cell.height();
  const std::int32_t r = l + w, b = t + h;
  // For a 90 by 40 cell at (0, 0), part 0 is (0, 0, 30, 40), part 1 is (30, 0, 89, 20) and part 2
  // is (30, 20, 89, 39). The right-hand parts leave out the cell's last pixel column, and part 2
  // its last pixel row too.
  switch (part) {
    case 0: return {l, t, l + w / 3, t + h};
    case 1: return {l + w / 3, t, r - 1, t + h / 2};
    case 2: return {l + w / 3, t + h / 2, r - 1, b - 1};
    default: return {l, t, r, b};
  }
}

void TGridVisualizer::HitCellPart(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row,
                                  std::int32_t& part) {
  col = row = -1;
  part = 0;
  if (!grid_ || !grid_->MouseToCell(x, y, col, row)) {
    col = row = -1;
    return;
  }
  // A point on the pixels the parts leave out matches none of them; it keeps part 0, with the
  // column and row still set.
  for (std::int32_t candidate = 0; candidate < 3; ++candidate)
    if (Holds(GetCellPartRect(col, row, candidate), x, y)) {
      part = candidate;
      return;
    }
}

void TGridVisualizer::OnDrawCell(std::int32_t col, std::int32_t row, const QRect& rect) {
  TQRBEditControllerBase* controller = GetController();
  if (!grid_ || !controller || row < 0) return;
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  // A new canvas for each cell starts from the palette's colours, so a colour set for one cell
  // doesn't carry over to the next.
  TPainterElementCanvas canvas(grid_->GetCanvas(), grid_->palette());
  bool defaultDraw = false;
  controller->DoDrawElement(element, &canvas, col, std::wstring(), ToECRect(rect), defaultDraw);
}

void TGridVisualizer::OnGetCellText(std::int32_t col, std::int32_t row, QString& text) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || row < 0) return;
  Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row));
  text = QString::fromStdWString(controller->GetElementText(element, col));
}

void TGridVisualizer::OnMouseMove(std::int32_t x, std::int32_t y) {
  if (!grid_) return;
  const std::int16_t cursor = actionMgr_.GetCursorAt(x, y);
  // 0 gives the viewport its inherited cursor back. Regions added here carry -21, the pointing
  // hand.
  if (cursor == 0) grid_->viewport()->unsetCursor();
  else grid_->viewport()->setCursor(ShapeOf(cursor));
}

void TGridVisualizer::OnMouseDown(std::int32_t x, std::int32_t y) {
  if (!grid_) return;
  std::int32_t col = -1, row = -1, part = 0;
  HitCellPart(x, y, col, row, part);
  // The region is taken before the selection changes: a new selection refills the view, and
  // the refill drops every region until the cells are drawn again.
  Basecontrol::TActionArea region;
  const bool onRegion = actionMgr_.FindArea(x, y, region, kPressKind);
  if (TQRBEditControllerBase* controller = GetController(); controller && row >= 0) {
    if (Bo_ns::IQRBEditObject* element = controller->GetElementAt(nullptr, static_cast<std::uint32_t>(row)))
      controller->Select(element, true);
    NotifySelection(grid_.data());
  }
  // Runs after the selection has been made, from the copy taken above, which stays valid even if a
  // refill has emptied the action manager.
  if (onRegion && region.callback) region.callback(region.id, region.param);
  // The callback may have changed the selection, and a press outside the cells has reported
  // nothing before this.
  NotifySelection(grid_.data());
}

void TGridVisualizer::OnTopLeftChanged() {
  // Regions stay where they were drawn, so after a scroll they would answer for the wrong cells.
  // The repaint lets the controller add them again.
  actionMgr_.Clear();
  if (grid_) grid_->viewport()->update();
}

TECRect TGridVisualizer::GetCellPart(std::int32_t col, std::int32_t row, std::int32_t part) {
  const Qrbpaint_ns::TQRBRect rect = GetCellPartRect(col, row, part);
  return TECRect{rect.left, rect.top, rect.right, rect.bottom};
}

void TGridVisualizer::AddCellRegion(std::int32_t code, std::int32_t part, const TECRect& rect,
                                    TCellCallback callback) {
  actionMgr_.AddArea(
      code, part, -21, kPressKind,
      [callback = std::move(callback)](std::int32_t id, std::int32_t param) {
        // Calling an empty std::function throws, so a region without a callback is caught here.
        if (callback) callback(id, param);
      },
      Qrbpaint_ns::TQRBRect{rect.left, rect.top, rect.right, rect.bottom});
}

void TGridVisualizer::SetColumnWidths(std::int32_t defaultWidth, std::int32_t firstWidth) {
  if (!grid_) return;
  grid_->SetDefaultColWidth(defaultWidth);
  if (grid_->GetColCount() > 0) grid_->SetColWidth(0, firstWidth);
  // Kept even when the grid has no column yet; the next refill with elements applies it if it is
  // above 0.
  firstColWidth_ = firstWidth;
}

// 96 is the standard density, at which sizes are unscaled.
std::int32_t TGridVisualizer::GetLogicalDpi() { return grid_ ? grid_->logicalDpiX() : 96; }

}  // namespace Qrbobjedit
