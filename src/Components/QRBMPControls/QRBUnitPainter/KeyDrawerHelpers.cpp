/*
 * Paints one console key with a TUPGraphics, centred on a point, from a TKeyDrawInfo that carries
 * sizes, colours, label and picture. DrawKey fills such a record from a project key and passes it
 * to DrawKeyInfo, which paints either the flat style or a raised cap built up from frame to label.
 * DrawKeyFace puts just the picture and label into a given rectangle. Nothing is kept between
 * calls, so whatever the readers leave unset is drawn with the record's defaults.
 */
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"

#include <QBrush>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPen>
#include <cmath>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "HWDBGui/QtPictureCodec.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"

namespace Unitpainter_ns {

namespace {

QColor KeyColorOf(std::uint32_t argb) { return QColor::fromRgba(argb); }

// The blend factors of the bevels: 0 the darker colour, 1 the face.
constexpr double kBevelFactors[8] = {0, 0, 0.01, 0.1, 0.8, 0.95, 1, 1};
constexpr double kBevelPositions[8] = {0, 0.2, 0.25, 0.3, 0.6, 0.65, 0.7, 1};
// Both ends are the dark colour; the dip to 0.2 right after 0.9 leaves a thin light streak near
// the top edge.
constexpr double kFlatFactors[5] = {0, 0.9, 0.2, 0.9, 0};
constexpr double kFlatPositions[5] = {0, 0.09, 0.12, 0.9, 1};

// Linear per channel, alpha included: f = 0 gives from, f = 1 gives to, and 0.8 between black and
// white gives a grey of 0.8.
QColor Mix(std::uint32_t from, std::uint32_t to, double f) {
  const QColor a = KeyColorOf(from);
  const QColor b = KeyColorOf(to);
  QColor c;
  c.setRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f),
            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * f));
  return c;
}

// Qt gradients have no blend factors, so each factor becomes a colour stop. Sharing N makes the
// compiler reject factor and position tables of different length.
template <std::size_t N>
QBrush Blended(const QPointF& start, const QPointF& end, std::uint32_t from, std::uint32_t to,
               const double (&factors)[N], const double (&positions)[N]) {
  QLinearGradient gradient(start, end);
  for (std::size_t i = 0; i < N; ++i) gradient.setColorAt(positions[i], Mix(from, to, factors[i]));
  return QBrush(gradient);
}

void FillKeyRect(TUPGraphics& graphics, const QRectF& rect, const QBrush& brush, bool rounded) {
  if (rounded) FillRoundedRect(graphics, rect, brush);
  else graphics.FillRect(rect, brush);
}

}  // namespace

// The path runs clockwise from the top edge. Qt counts arc angles counter-clockwise from three
// o'clock, hence the negative sweeps: 90 to 0 is the top right corner. The radius is fixed, so
// corners only stay apart when the rectangle is at least 70 units wide and high; a 198 unit frame
// keeps 128 units of straight edge.
void FillRoundedRect(TUPGraphics& graphics, const QRectF& rect, const QBrush& brush) {
  constexpr qreal r = 35;
  constexpr qreal d = 2 * r;
  const qreal x = rect.x();
  const qreal y = rect.y();
  const qreal w = rect.width();
  const qreal h = rect.height();
  QPainterPath path;
  path.moveTo(x + r, y);
  path.lineTo(x + w - r, y);
  path.arcTo(QRectF(x + w - d, y, d, d), 90, -90);
  path.lineTo(x + w, y + h - r);
  path.arcTo(QRectF(x + w - d, y + h - d, d, d), 0, -90);
  path.lineTo(x + r, y + h);
  path.arcTo(QRectF(x, y + h - d, d, d), 270, -90);
  path.lineTo(x, y + r);
  path.arcTo(QRectF(x, y, d, d), 180, -90);
  path.closeSubpath();
  graphics.FillPath(path, brush);
}

void DrawKeyInfo(std::int32_t x, std::int32_t y, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options) {
  const QRectF face(x - info.PKInnerWidth / 2, y - info.PKInnerHeight / 2, info.PKInnerWidth,
                    info.PKInnerHeight);
  // The flat style ends here: it takes no notice of the option flags, and no label is drawn on
  // this path.
  if (info.Flags & 0x02) {
    DrawFlatKey(face, graphics, info, options);
    return;
  }
  if (options.Flags & KDO_BODY) {
    const bool rounded = (info.Flags & 0x04) != 0;
    std::uint32_t colour = info.KeyColor;
    // KDO_RED counts only together with KDO_OVERRIDE, which alone means white. Frame and edge
    // colours are not overridden.
    if (options.Flags & KDO_OVERRIDE) colour = (options.Flags & KDO_RED) ? 0xFFFF0000u : 0xFFFFFFFFu;
    // Painted first and larger than the body, so only a rim of half the border shows: with width
    // 190 and border 8 the frame spans 198, 4 units on each side.
    const QRectF frame(x - (info.PKWidth + info.Border) / 2, y - (info.PKHeight + info.Border) / 2,
                       info.PKWidth + info.Border, info.PKHeight + info.Border);
    FillKeyRect(graphics, frame, QBrush(KeyColorOf(info.FrameColor)), rounded);
    const QRectF body(x - info.PKWidth / 2, y - info.PKHeight / 2, info.PKWidth, info.PKHeight);
    if (!(options.Flags & KDO_BEVEL)) {
      FillKeyRect(graphics, body, QBrush(KeyColorOf(info.EdgeColor)), rounded);
    } else {
      const std::uint32_t half = Qrbpaint_ns::ScaleARGB(colour, -50);
      const std::uint32_t dark = Qrbpaint_ns::ScaleARGB(colour, -80);
      // In these names a small r is the bottom right corner and a capital R the top right one. The
      // four bevels are trapezoids between matching corners of body and face.
      const QPointF bt = body.topLeft(), bb = body.bottomLeft(), br = body.bottomRight(),
                    bR = body.topRight();
      const QPointF ft = face.topLeft(), fb = face.bottomLeft(), fr = face.bottomRight(),
                    fR = face.topRight();
      const qreal cy = y;
      const qreal cx = x;
      // Left and top run from the -50 shade, right and bottom from the -80 one. Each gradient goes
      // from the body's edge inwards and ends in the face's own colour, so no seam shows there.
      graphics.FillPolygon(QPolygonF({bt, bb, fb, ft}),
                           Blended(QPointF(body.left(), cy), QPointF(face.left(), cy), half, colour,
                                   kBevelFactors, kBevelPositions));
      graphics.FillPolygon(QPolygonF({bt, bR, fR, ft}),
                           Blended(QPointF(cx, body.top()), QPointF(cx, face.top()), half, colour,
                                   kBevelFactors, kBevelPositions));
      graphics.FillPolygon(QPolygonF({bR, br, fr, fR}),
                           Blended(QPointF(body.right(), cy), QPointF(face.right(), cy), dark, colour,
                                   kBevelFactors, kBevelPositions));
      graphics.FillPolygon(QPolygonF({bb, br, fr, fb}),
                           Blended(QPointF(cx, body.bottom()), QPointF(cx, face.bottom()), dark,
                                   colour, kBevelFactors, kBevelPositions));
    }
    FillKeyRect(graphics, face, QBrush(KeyColorOf(colour)), rounded);
    // Only square faces get the dome. An inner width of 161 gives a radius of 64.4; the gradient
    // spans the whole face diagonally, so the circle shows its middle part.
    if ((options.Flags & KDO_DOME) && info.PKInnerWidth == info.PKInnerHeight) {
      const qreal r = 0.4 * info.PKInnerWidth;
      const double side = face.width();
      QLinearGradient gradient(face.topLeft(), face.topLeft() + QPointF(side, side));
      gradient.setColorAt(0, KeyColorOf(Qrbpaint_ns::ScaleARGB(colour, -15)));
      gradient.setColorAt(1, KeyColorOf(Qrbpaint_ns::ScaleARGB(colour, 25)));
      graphics.FillEllipse(QRectF(x - r, y - r, 2 * r, 2 * r), QBrush(gradient));
    }
  }
  if (options.Flags & KDO_TEXT) DrawKeyText(face, graphics, info, options);
}

void DrawFlatKey(const QRectF& face, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options) {
  graphics.FillRect(face, Blended(face.topLeft(), face.bottomLeft(), 0xFF0F0F0F, 0xFF404040,
                                  kFlatFactors, kFlatPositions));
  const qreal middle = face.top() + face.height() / 2;
  graphics.DrawLine(QPointF(face.left(), middle), QPointF(face.right(), middle),
                    QPen(QColor::fromRgba(0xFFFFFFFF), 2.0 * options.Scale));
  // The cast also yields null when there is no picture, and the lower half then keeps the plain
  // gradient.
  if (auto* bitmap = dynamic_cast<Hwinfo_gui::QtBitmap*>(info.Bitmaps.Bitmap))
    graphics.DrawImage(QRectF(face.left(), middle, face.width(), face.height() / 2), bitmap->Image());
}

void DrawKeyText(const QRectF& face, TUPGraphics& graphics, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options) {
  const std::int32_t count = info.Text.GetCount();
  if (count <= 0) return;
  const double dpi = options.Value > 0 ? options.Value : 96.0;
  QFont font(QStringLiteral("Arial"));
  font.setStyleHint(QFont::SansSerif);
  // Points in the units of the geometry.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(info.FontPoints * options.Scale * dpi / 72.0))));
  font.setBold((info.FontStyle & 1) != 0);
  font.setItalic((info.FontStyle & 2) != 0);
  const qreal h = graphics.LineHeight(font);
  const qreal centre = face.top() + face.height() / 2;
  const QBrush brush(KeyColorOf(info.TextColor));
  for (std::int32_t i = 0; i < count; ++i) {
    // The block of lines is centred as a whole: three lines of height 12 start 18 above the
    // centre. Clipping to the face shrinks a line that sticks out, and one wholly outside is
    // skipped.
    const QRectF line = QRectF(face.left(), centre - count * h / 2 + i * h, face.width(), h).intersected(face);
    if (line.isEmpty()) continue;
    graphics.DrawText(line, QString::fromWCharArray(info.Text.GetLine(i)), font, Qt::AlignCenter, brush);
  }
}

void DrawKeyFace(TUPGraphics& graphics, const QRectF& rect, const TKeyDrawInfo& info,
                 const TKeyDrawOptions& options) {
  if (info.Flags & 0x02)
    if (auto* bitmap = dynamic_cast<Hwinfo_gui::QtBitmap*>(info.Bitmaps.Bitmap)) {
      const qreal middle = rect.top() + rect.height() / 2;
      graphics.DrawImage(QRectF(rect.left(), middle, rect.width(), rect.height() / 2), bitmap->Image());
    }
  if (options.Flags & KDO_TEXT) DrawKeyText(rect, graphics, info, options);
}

// On false, info keeps the values it came with.
bool ReadKeyGeometry(Mpd_ns::IKey* key, TKeyDrawInfo& info) {
  if (!key) return false;
  return ReadKeyTypeGeometry(key->GetKeyType(), key->AsMPO()->GetHWInfoDB(), info);
}

// A backslash in the label starts a new line. A null key empties the text, and the result is true
// even then.
bool ReadKeyLabel(Mpd_ns::IKey* key, TKeyText& text) {
  Bo_ns::IQRBPropertyManager* props = key ? key->AsMPO()->AsPM() : nullptr;
  text.SetText(props ? props->GetPropertyValueText(L"Label", 0, std::wstring()) : std::wstring(), L'\\');
  return true;
}

// The readers' results are ignored on purpose of the defaults: a null key still draws a 190 by 190
// cap without a label.
void DrawKey(std::int32_t x, std::int32_t y, TUPGraphics& graphics, Mpd_ns::IKey* key,
             const TKeyDrawOptions& options) {
  TKeyDrawInfo info;
  ReadKeyGeometry(key, info);
  if (key) ReadKeyFontOptions(key->AsMPO()->AsPM(), info.FontStyle, info.FontPoints, L"FontOptions");
  ReadKeyLabel(key, info.Text);
  DrawKeyInfo(x, y, graphics, info, options);
}

}  // namespace Unitpainter_ns
