/*
 * Carries out drawing calls on a QPainter with three colour numbers of its own, for pen, brush and
 * font. They start from the palette and become Qt colours only when something is drawn. Without a
 * painter the drawing calls do nothing and the text height is 0. Clipped text and images restore
 * the painter's state, while italic and bold stay set on its font after the call.
 */
#include "Components/Controls/QRBVisualizers/ElementCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "Components/Controls/VTControls/VTFilterableStringTree.h"

namespace Qrbobjedit {

TPainterElementCanvas::TPainterElementCanvas(QPainter* painter, const QPalette& palette)
    : painter_(painter), palette_(palette),
      pen_(VTControls::ColorFromQColor(palette.color(QPalette::WindowText))),
      brush_(VTControls::ColorFromQColor(palette.color(QPalette::Base))),
      font_(VTControls::ColorFromQColor(palette.color(QPalette::Text))) {}

void TPainterElementCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                      std::int32_t bottom) {
  if (!painter_ || right <= left || bottom <= top) return;
  const QRect area(left, top, right - left, bottom - top);
  painter_->fillRect(area, Resolve(brush_));
  // The frame is drawn only when its colour differs from the fill. An outline reaches one pixel
  // past the rectangle's width and height, so the area is shrunk by one: for 0 to 10 the frame
  // ends on pixel 9, like the fill.
  if (pen_ != brush_) {
    painter_->setPen(Resolve(pen_));
    painter_->setBrush(Qt::NoBrush);
    painter_->drawRect(area.adjusted(0, 0, -1, -1));
  }
}

std::int32_t TPainterElementCanvas::TextHeight(const std::wstring&) {
  return painter_ ? painter_->fontMetrics().height() : 0;
}

void TPainterElementCanvas::TextOut(std::int32_t x, std::int32_t y, const std::wstring& text) {
  if (!painter_) return;
  painter_->setPen(Resolve(font_));
  // The very wide box leaves cutting the text to the painter's clip, which TextRect sets.
  painter_->drawText(QRect(x, y, 0x7FFF, TextHeight(text)), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdWString(text));
}

void TPainterElementCanvas::SetFontItalic(bool italic) {
  if (!painter_) return;
  QFont font = painter_->font();
  font.setItalic(italic);
  painter_->setFont(font);
}

void TPainterElementCanvas::SetFontBold(bool bold) {
  if (!painter_) return;
  QFont font = painter_->font();
  font.setBold(bold);
  painter_->setFont(font);
}

void TPainterElementCanvas::TextRect(const TECRect& clip, std::int32_t x, std::int32_t y,
                                     const std::wstring& text) {
  if (!painter_ || clip.right <= clip.left || clip.bottom <= clip.top) return;
  painter_->save();
  // Intersecting keeps a clip the painter already has, so the text can't spill out of it.
  painter_->setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top),
                        Qt::IntersectClip);
  TextOut(x, y, text);
  painter_->restore();
}

void TPainterElementCanvas::DrawImage(IElementImages* images, std::int32_t index, std::int32_t x,
                                      std::int32_t y, bool enabled) {
  auto* pixmaps = images ? dynamic_cast<IElementPixmaps*>(images) : nullptr;
  if (!painter_ || !pixmaps || index < 0 || index >= images->GetImageCount()) return;
  const QPixmap pixmap = pixmaps->GetPixmap(index);
  if (pixmap.isNull()) return;
  painter_->save();
  if (!enabled) painter_->setOpacity(0.5);
  painter_->drawPixmap(x, y, pixmap);
  painter_->restore();
}

QColor TPainterElementCanvas::Resolve(std::uint32_t color) const {
  // Compared with all 32 bits, before the mask below drops the top byte.
  if (color == kColorGrayText) return palette_.color(QPalette::Disabled, QPalette::Text);
  return VTControls::QColorFromColor(color & 0x00FFFFFF);
}

TECRect ToECRect(const QRect& rect) {
  // QRect::right() is left + width - 1, so the edge is computed from the width: left 10 and width
  // 5 give 15.
  return TECRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace Qrbobjedit
