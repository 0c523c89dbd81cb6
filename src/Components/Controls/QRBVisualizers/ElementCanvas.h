#pragma once
// What a controller's DrawElement paints on in the widget visualizers: a painter with a pen,
// a brush and a font colour, the platform's grey text taken from the control's palette.
#include <QColor>
#include <QPalette>
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/ElementImages.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"

class QPixmap;

class QPainter;
class QRect;

namespace Qrbobjedit {

// An image list of the GUI side whose images the canvas can draw.
class IElementPixmaps {
 public:
  virtual QPixmap GetPixmap(std::int32_t index) = 0;

 protected:
  ~IElementPixmaps() = default;
};

class TPainterElementCanvas final : public IElementCanvas, public IElementCanvasText {
 public:
  TPainterElementCanvas(QPainter* painter, const QPalette& palette);

  std::uint32_t GetPenColor() override { return pen_; }
  void SetPenColor(std::uint32_t color) override { pen_ = color; }
  std::uint32_t GetBrushColor() override { return brush_; }
  void SetBrushColor(std::uint32_t color) override { brush_ = color; }
  std::uint32_t GetFontColor() override { return font_; }
  void SetFontColor(std::uint32_t color) override { font_ = color; }
  void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
  std::int32_t TextHeight(const std::wstring& text) override;
  void TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) override;
  void SetFontItalic(bool italic) override;
  void SetFontBold(bool bold) override;
  void TextRect(const TECRect& clip, std::int32_t x, std::int32_t y, const std::wstring& text) override;
  // Images of a list that is also an IElementPixmaps; disabled ones drawn half transparent.
  void DrawImage(IElementImages* images, std::int32_t index, std::int32_t x, std::int32_t y,
                 bool enabled) override;

  QColor Resolve(std::uint32_t color) const;

 private:
  QPainter* painter_;
  QPalette palette_;
  std::uint32_t pen_, brush_, font_;
};

// A widget rectangle as the controller's (right and bottom one past the last pixel).
TECRect ToECRect(const QRect& rect);

}  // namespace Qrbobjedit
