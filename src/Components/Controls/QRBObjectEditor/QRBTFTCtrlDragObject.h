#pragma once
// TQRBTFTCtrlDragObject: the drag object of the TFT designer. Beside the base's fields it keeps
// the designer's drag words and the sizes of the dragged element kind, read from a template.
#include <cstdint>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"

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
  virtual void SetTemplateObject(Bo_ns::IQRBClass* object);

  std::uint32_t DragWord1 = 0;
  std::uint32_t DragWord2 = 0;
  TDragPoint DragPoint;
  TDragSize MinSize;
  TDragSize MaxSize;
  TDragSize DefaultSize;
  Bo_ns::IQRBClass* GetTemplateObject() const { return template_; }

 private:
  void ClearOwnFields();

  Bo_ns::IQRBClass* template_ = nullptr;
};

}  // namespace Qrbobjedit
