#pragma once
// Where a dropped or resized rectangle may go in a TFT view: the fitting of a rectangle to an
// element type's size limits and to the view's bounds, and the drop test of the designer.
#include <cstdint>

#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {

// Elements and drop rectangles stay within these bounds; the designer shares them.
constexpr std::int32_t TFT_VIEW_BOUNDS = 250;
// Cells in each direction of a view's cell map.
constexpr std::int32_t TFT_CELLS = 255;
constexpr std::uint16_t TFT_CELL_FREE = 0xFFFF;

// What a drop test needs of the designer's drag object.
class ITFTDragSource {
 public:
  // 2: the source carries a new element of the type that GetElemType answers.
  virtual std::int32_t GetKind() = 0;
  virtual Bo_ns::IBlockObject* GetElemType() = 0;
  // The owner's consent to drop a new element; the designer's controller may refuse.
  virtual bool CheckPermission(std::int32_t /*a*/, std::int32_t /*b*/) { return true; }

 protected:
  ~ITFTDragSource() = default;
};

// Adjusts the rectangle to the type's "MinWidth".."MaxWidth", "MinHeight".."MaxHeight" and to
// the view's bounds; answers whether the rectangle met them (and, with checkArea, was free)
// before it was adjusted and after.
bool FitRect(ITFTView* view, ITFTControl* element, TTFTRect& rect, Bo_ns::IBlockObject* elemType,
             bool checkArea);

// Whether the drop action with the rectangle may go ahead.
bool TestAction(ITFTView* view, ITFTControl* element, ITFTDragSource* source,
                std::int32_t action, TTFTRect& rect, bool checkArea);

}  // namespace Mpd_ns
