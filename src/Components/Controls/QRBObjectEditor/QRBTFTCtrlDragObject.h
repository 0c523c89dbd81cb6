#pragma once
// TQRBTFTCtrlDragObject: the drag object of the TFT designer. Beside the base's fields it keeps
// the grabbed element, the kind of drag (0 none, 1 new element from an ID provider, 4 move,
// 5 resize), the grab offset in cells and the sizes of a new element, read from a template.
#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"

namespace Mpd_ns {
class ITFTControl;
}

namespace Qrbobjedit {

struct TDragSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const TDragSize&) const = default;
};

class TQRBTFTCtrlDragObject : public TQRBEditCtrlDragObject {
 public:
  explicit TQRBTFTCtrlDragObject(void* control);
  ~TQRBTFTCtrlDragObject() override;

  // The drag cursor when accepted, the forbidden one otherwise.
  std::int32_t GetDragCursor(bool accepted, std::int32_t x, std::int32_t y) override;
  // Every dragged TFT control ends its drag first.
  void Reset() override;
  // Keeps the object and reads its default, minimum and maximum sizes; a missing width is 4,
  // a missing height 2.
  virtual void AttachTemplate(Bo_ns::IQRBClass* object);

  // The element the mouse grabbed; not owned.
  Mpd_ns::ITFTControl* GrabbedElement = nullptr;
  std::uint32_t DragKind = 0;
  // Mouse point minus the element's top-left for a move, (0, 0) for a resize.
  TDragPoint GrabOffset;
  TDragSize MinSize;
  TDragSize MaxSize;
  TDragSize DefaultSize;
  Bo_ns::IQRBClass* GetTemplateObject() const { return template_; }

 private:
  void ClearOwnFields();

  Bo_ns::IQRBClass* template_ = nullptr;
};

}  // namespace Qrbobjedit
