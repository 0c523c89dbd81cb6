#pragma once
// What a controller that draws the cells of a grid uses of its visualizer, free of widgets: the
// rectangle of a cell part, a clickable region in it, the column widths and the screen's dots per
// inch. The grid visualizer offers it beside its visualizer interface; a controller asks for it
// with a dynamic_cast and, without one, draws no regions.
#include <cstdint>
#include <functional>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Qrbobjedit {

class IGridCellParts {
 public:
  using TCellCallback = std::function<void(std::int32_t code, std::int32_t part)>;

  // Part 0 the left third of the cell, 1 and 2 the upper and lower halves of the rest.
  virtual TECRect GetCellPart(std::int32_t col, std::int32_t row, std::int32_t part) = 0;
  // A press inside the rectangle runs the callback with the code and the part.
  virtual void AddCellRegion(std::int32_t code, std::int32_t part, const TECRect& rect,
                             TCellCallback callback) = 0;
  virtual void SetColumnWidths(std::int32_t defaultWidth, std::int32_t firstWidth) = 0;
  // The grid screen's logical dots per inch.
  virtual std::int32_t GetLogicalDpi() = 0;

 protected:
  ~IGridCellParts() = default;
};

}  // namespace Qrbobjedit
