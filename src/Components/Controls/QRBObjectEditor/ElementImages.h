#pragma once
// What a controller's drawing may use beyond IElementCanvas: an image list of the GUI side, and
// a canvas that also sets an italic font, clips a text to a rectangle and draws an image of such
// a list. A GUI canvas offers the second interface beside IElementCanvas; a controller asks for
// it with a dynamic_cast and draws plainly without it.
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

namespace Qrbobjedit {

class IElementImages {
 public:
  virtual std::int32_t GetImageCount() = 0;
  virtual std::int32_t GetImageWidth() = 0;
  virtual std::int32_t GetImageHeight() = 0;

 protected:
  ~IElementImages() = default;
};

class IElementCanvasText {
 public:
  virtual void SetFontItalic(bool italic) = 0;
  virtual void SetFontBold(bool) {}
  // The text at (x, y), clipped to the rectangle.
  virtual void TextRect(const TECRect& clip, std::int32_t x, std::int32_t y, const std::wstring& text) = 0;
  virtual void DrawImage(IElementImages* images, std::int32_t index, std::int32_t x, std::int32_t y,
                         bool enabled) = 0;

 protected:
  ~IElementCanvasText() = default;
};

}  // namespace Qrbobjedit
