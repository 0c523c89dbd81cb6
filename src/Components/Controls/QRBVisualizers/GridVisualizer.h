#pragma once
// The visualizer of the drawn grid: the controller's elements as a square matrix, one row and
// one column per element, every cell drawn by the controller. While it draws a cell the
// controller registers clickable regions in the cell's parts with the visualizer's action
// manager; a press runs the region under the mouse. Scrolling drops every region until the
// visible cells are drawn again.
#include <QPointer>
#include <cstdint>

#include "Components/Controls/QRBActionMgr/QRBActionMgr.h"
#include "Components/Controls/QRBObjectEditor/GridCellParts.h"
#include "Components/Controls/QRBVisualizers/VisualizerBase.h"

class QRect;
class QString;

namespace Qrb_ctrls {
class TQRBGrid;
}

namespace Qrbobjedit {

class TGridVisualizer : public TVisualizerBase, public IGridCellParts {
 public:
  TGridVisualizer(TQRBEditControllerBase* controller, Qrb_ctrls::TQRBGrid* grid);
  ~TGridVisualizer() override;

  void* GetControl() override;

  Basecontrol::TQRBActionMgr& GetActionMgr() { return actionMgr_; }
  // Cell part 0 is the left third of the cell; 1 and 2 the upper and lower halves of the rest; any
  // other part the whole cell. A cell smaller than the grid's default size counts as one of
  // the default size at the same corner.
  Qrbpaint_ns::TQRBRect GetCellPartRect(std::int32_t col, std::int32_t row, std::int32_t part);
  // The cell and part under a point of the grid's viewport; column and row -1 outside every
  // cell.
  void HitCellPart(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row, std::int32_t& part);

  // What the grid reports.
  void OnDrawCell(std::int32_t col, std::int32_t row, const QRect& rect);
  void OnGetCellText(std::int32_t col, std::int32_t row, QString& text);
  void OnMouseMove(std::int32_t x, std::int32_t y);
  void OnMouseDown(std::int32_t x, std::int32_t y);
  void OnTopLeftChanged();

  // The cell parts as the drawing controller sees them.
  TECRect GetCellPart(std::int32_t col, std::int32_t row, std::int32_t part) override;
  void AddCellRegion(std::int32_t code, std::int32_t part, const TECRect& rect,
                     TCellCallback callback) override;
  void SetColumnWidths(std::int32_t defaultWidth, std::int32_t firstWidth) override;
  std::int32_t GetLogicalDpi() override;

  // The kind of region a press runs.
  static constexpr std::int32_t kPressKind = 0;

 protected:
  void DoClearView(TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  QWidget* ControlWidget() override;

 private:
  Basecontrol::TQRBActionMgr actionMgr_;
  QPointer<Qrb_ctrls::TQRBGrid> grid_;
  QPointer<QObject> hook_;
  // The width column 0 keeps over refills; 0 leaves it to the grid.
  std::int32_t firstColWidth_ = 0;
};

}  // namespace Qrbobjedit
