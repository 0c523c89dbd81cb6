#pragma once
// IEditControllerOLEDragDrop: what a controller implements to take data dragged in from outside
// the program (files from a file manager) onto its visualizer. The data object is the drag's
// QMimeData; shift state is the modifier bits (1 Shift, 2 Ctrl), x and y the position in the
// control, effect the drop effect (0 none, 1 copy, 2 move, 4 link). Without the interface such
// a drag is refused.
#include <cstdint>

class QMimeData;

namespace Qrbobjedit {

class IEditControllerOLEDragDrop {
 public:
  // The drag enters the control; not called by the tree visualizer.
  virtual std::int32_t DragEnter(const QMimeData* data, std::uint32_t shiftState, std::int32_t x,
                                 std::int32_t y, std::uint32_t& effect) = 0;
  // 0 accepts the drag at the position.
  virtual std::int32_t CanDrop(const QMimeData* data, std::uint32_t shiftState, std::int32_t x,
                               std::int32_t y, std::uint32_t& effect) = 0;
  virtual std::int32_t Drop(const QMimeData* data, std::uint32_t shiftState, std::int32_t x,
                            std::int32_t y, std::uint32_t& effect) = 0;
  // The drag leaves the control; not called by the tree visualizer.
  virtual std::int32_t DragLeave() = 0;
  // The window handle of the controller's visual control, 0 for none.
  virtual std::uintptr_t GetDropWindow() = 0;

 protected:
  ~IEditControllerOLEDragDrop() = default;
};

}  // namespace Qrbobjedit
