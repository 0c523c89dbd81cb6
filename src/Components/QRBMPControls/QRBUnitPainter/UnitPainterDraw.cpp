// The drawing of each paint-command kind with its fixed geometry, the hit areas the drawing
// registers, the info label of the highlighted command, and the handlers that the hit areas
// and the Delete and Insert keys call.
#include <QBrush>
#include <QCursor>
#include <QLinearGradient>
#include <QMenu>
#include <QPainterPath>
#include <QPen>
#include <cmath>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/StringParser.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Platform/Dispatcher.h"
#include "Platform/Format.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Paint commands become pictures and mouse targets in one step: a draw method places its fixed
// geometry at the command's position plus the offset, and most kinds that stand for an item also
// register a hit area with the context. The meaning of X2 and Y2 depends on the kind: a size, an
// end point, diameters, or a length and an angle. Colours of 0 mean that the fill or outline is
// left out. The handlers at the end are what those hit areas call back, and they pass the command
// on to the selection, highlight and drop-target methods.
QBrush DiagonalGradient(const QRectF& rect, std::uint32_t from, std::uint32_t to, bool scaled);
Mpd_ns::IKey* KeyObjectOf(Mpd_ns::IIOUnit* unit, const Mpd_ns::TUnitItemIdent& item);

namespace {

// Radians per degree, for the trigonometric functions that place the encoder marks.
constexpr double kDegree = 0.017453292516666667;

// Keeps the alpha byte of the ARGB value; the QColor constructor taking a QRgb would ignore it and
// paint half-transparent fills solid.
QColor CmdColorOf(std::uint32_t argb) { return QColor::fromRgba(argb); }
QPen SolidPen(std::uint32_t argb, qreal width) { return QPen(CmdColorOf(argb), width); }
QBrush Solid(std::uint32_t argb) { return QBrush(CmdColorOf(argb)); }

// A command without a cached pen gets one that draws nothing, so callers need no test. The
// reference may point into the command's cache and should not outlive the draw call.
const QPen& PenOf(const TPaintCmd& command) {
  static const QPen none(Qt::NoPen);
  return command.GetCachedPen() ? *command.GetCachedPen() : none;
}
const QBrush& BrushOf(const TPaintCmd& command) {
  static const QBrush none;
  return command.GetCachedBrush() ? *command.GetCachedBrush() : none;
}

// Takes a radius, not a diameter: centre (100, 100) with radius 45 gives a square from 55 to 145.
QRectF Circle(const QPointF& centre, qreal radius) {
  return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

// Cuts towards zero: 12.9 becomes 12 and -12.9 becomes -12. Rounding to pixels comes later, in
// AddCellAction.
std::int32_t Int(double value) { return static_cast<std::int32_t>(value); }

// Pure decoration carries an all-zero ident and so gets no hit area.
bool StandsForItem(const TPaintCmd& command) { return command.ItemIdent.GetWord() != 0; }

// The font of a drawing: the family asked for, or the generic sans-serif one where the system
// has no such family.
QFont DrawFont(const QString& family, qreal pixelSize) {
  // At least one pixel, because Qt does not accept a pixel size of 0 and small scales can round
  // down to it.
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  return font;
}

// Display sizes and encoder tables by type.
constexpr std::int32_t kDisplayWidth[5] = {0, 275, 210, 420, 840};
// Read together with kDisplayWidth by the low byte of Options: type 1 is 275 wide and 190 high,
// and entry 0 gives an empty display.
constexpr std::int32_t kDisplayHeight[5] = {0, 190, 105, 105, 105};
// Half the side of the square hit area. This and the following encoder tables are indexed by types
// 1 to 6; DrawEncoder returns before reading entry 0.
constexpr float kEncHit[7] = {0, 110, 65, 90, 65, 65, 200};
// Outer radius of the long marks for types 1 and 2, and the radius of the LED ring for types 3 to
// 5.
constexpr float kEncMajorOuter[7] = {0, 110, 85, 90, 65, 65, 0};
// An inner radius of 0 starts the mark at the centre. The knob is painted afterwards, so for type
// 2 the part between radius 55 and 85 stays visible.
constexpr float kEncMajorInner[7] = {0, 75, 0, 0, 0, 0, 0};
constexpr float kEncMinorOuter[7] = {0, 105, 85, 0, 0, 0, 0};
constexpr float kEncMinorInner[7] = {0, 85, 0, 0, 0, 0, 0};
constexpr float kEncKnob[7] = {0, 80, 55, 80, 55, 55, 0};
constexpr float kEncCap[7] = {0, 60, 45, 60, 45, 45, 0};
// These are TColor values with blue in the high byte, so they must go through ColorToARGB before
// they are used as ARGB.
constexpr Qrbpaint_ns::TColor kLedColors[8] = {0xFF0000, 0x0000FF, 0x00FFFF, 0x00FF00,
                                  0xFFFF00, 0xFF80FF, 0x808080, 0xFFFFFF};
// Distances of the scale marks from the top of the fader slot, whereas the grooves below are
// measured from the middle of the cap.
constexpr float kFaderScale[10] = {70, 260, 430, 610, 710, 790, 855, 920, 985, 1070};
constexpr float kFaderGrooves[8] = {-80, -70, -50, -25, 25, 50, 70, 80};

// Gives null when the context has no unit or one of another kind, so callers have to test the
// result.
Mpd_ns::IIOUnit* IOUnitOf(const TPaintCmdListContext& context) {
  return dynamic_cast<Mpd_ns::IIOUnit*>(context.Unit);
}

// The round body of a socket, and the gradient of its metal ring (the pen colour lit and
// shaded across the body).
QBrush SocketBody(TUPGraphics& graphics, const TPaintCmd& command, const QRectF& body) {
  // Paints the body as well as returning the ring brush, so it has to be called before the parts
  // that lie on top of the body.
  graphics.FillEllipse(body, BrushOf(command));
  return DiagonalGradient(body, Qrbpaint_ns::ScaleARGB(command.PenColor, 20),
                          Qrbpaint_ns::ScaleARGB(command.PenColor, -20), true);
}

// Number 0 means the shown unit itself, for which there is no sub-unit to look up.
Mpd_ns::IIOUnit* SubUnitOf(Mpd_ns::IIOUnit* unit, std::uint16_t number) {
  return unit && number ? unit->FindSubUnitOrComponent(number) : nullptr;
}

}  // namespace

// ---- hit areas

// Registers R when the command is selectable and stands for an item.
#define UP_REGISTER(r)                                                                          \
  do {                                                                                          \
    const QRectF reg_ = (r);                                                                    \
    if ((command.Category & context.SelectableMask) && StandsForItem(command))                  \
      RegisterCmdActions(context, {Int(reg_.left()), Int(reg_.top()),                           \
                                   Int(reg_.left() + reg_.width()), Int(reg_.top() + reg_.height())}, \
                         command, 0);                                                           \
  } while (0)

// ---- the kinds

void TQRBUnitPainter::DrawSens(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  const QRectF r(command.X1 + ox, command.Y1 + oy, command.X2, command.Y2);
  // Registered before the state test, so the area reacts to the mouse even while nothing is drawn;
  // that is how it can become highlighted in the first place.
  UP_REGISTER(r);
  if (!(command.StateFlags & (PCF_FORMATTER | PCF_BLINK | PCF_HIGHLIGHTED | PCF_SELECTED))) return;
  // Alpha 128 lets whatever lies beneath the area show through at about half strength.
  graphics.FillRect(r, Solid(Qrbpaint_ns::SetAlpha(command.BrushColor, 128)));
  graphics.DrawRect(r, SolidPen(Qrbpaint_ns::SetAlpha(command.PenColor, 128), 1));
}

void TQRBUnitPainter::DrawRect(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  const QRectF r(command.X1 + ox, command.Y1 + oy, command.X2, command.Y2);
  UP_REGISTER(r);
  const QTransform kept = graphics.GetTransform();
  if (command.Angle != 0) {
    // The centre is taken through the current transform because the rotation is appended to it:
    // kept * rotation applies the old transform first, so the pivot must already be in its output
    // coordinates.
    const QPointF centre = kept.map(QPointF(command.RotationCenter.x, command.RotationCenter.y));
    QTransform rotation;
    rotation.translate(centre.x(), centre.y());
    rotation.rotate(command.Angle);
    rotation.translate(-centre.x(), -centre.y());
    graphics.SetTransform(kept * rotation);
  }
  // Colour 0 means no fill, not black; opaque black would be 0xFF000000.
  if (command.BColor != 0) graphics.FillRect(r, BrushOf(command));
  if (command.PColor != 0) graphics.DrawRect(r, PenOf(command));
  // The transform is shared by the whole pass, so it has to be put back for the commands that
  // follow.
  if (command.Angle != 0) graphics.SetTransform(kept);
}

void TQRBUnitPainter::DrawLine(TPaintCmdListContext&, TUPGraphics& graphics, TPaintCmd& command,
                               float ox, float oy) {
  // X2 and Y2 are the end point here, which is why the offset is added to them too; in DrawRect
  // they are width and height.
  if (command.PColor != 0)
    graphics.DrawLine({command.X1 + ox, command.Y1 + oy}, {command.X2 + ox, command.Y2 + oy},
                      PenOf(command));
}

void TQRBUnitPainter::DrawElipse(TPaintCmdListContext& context, TUPGraphics& graphics,
                                 TPaintCmd& command, float ox, float oy) {
  // X1 and Y1 are the centre and X2 and Y2 the two diameters, so half of each is taken off to
  // reach the corner.
  const QRectF r(command.X1 + ox - command.X2 / 2, command.Y1 + oy - command.Y2 / 2, command.X2,
                 command.Y2);
  UP_REGISTER(r);
  if (command.BColor != 0) graphics.FillEllipse(r, BrushOf(command));
  if (command.PColor != 0) graphics.DrawEllipse(r, PenOf(command));
}

void TQRBUnitPainter::DrawSlot(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  const float x0 = command.X1 + ox;
  const float top = command.Y1 + oy;
  const float bottom = top + command.Y2;
  UP_REGISTER(QRectF(x0, top, command.X2, command.Y2));
  // The same bracket is drawn at both ends: sign -1 builds it upwards from the bottom edge, and +1
  // downwards from the top. Each is 100 wide and 50 high, whatever the size of the slot.
  for (const float sign : {-1.0f, 1.0f}) {
    const float b = sign < 0 ? bottom : top;
    const float offsets[10][2] = {{0, 0},   {0, 50},  {10, 50}, {10, 20}, {40, 20},
                                  {40, 50}, {50, 50}, {50, 25}, {100, 25}, {100, 0}};
    QPolygonF polygon;
    for (const auto& o : offsets) polygon << QPointF(x0 + o[0], b + sign * o[1]);
    if (command.BColor != 0) graphics.FillPolygon(polygon, BrushOf(command));
    if (command.PColor != 0) graphics.DrawPolygon(polygon, PenOf(command));
  }
}

void TQRBUnitPainter::DrawHole(TPaintCmdListContext&, TUPGraphics& graphics, TPaintCmd& command,
                               float ox, float oy) {
  if (command.BColor == 0) return;
  const float cx = command.X1 + ox;
  const float cy = command.Y1 + oy;
  const float a = command.X2 / 2;
  const float b = command.Y2 / 2;
  // The circle's diameter comes from X2 alone. Y2 matters only when it is smaller and then
  // flattens the circle.
  const QRectF circle(cx - a, cy - a, command.X2, command.X2);
  if (command.Y2 >= command.X2) {
    graphics.FillEllipse(circle, BrushOf(command));
    return;
  }
  // With X2 of 100 and Y2 of 60 the full circle of 100 is painted, but just the strip from 30
  // above to 30 below the centre shows. The clip must be reset or later commands would be cut as
  // well.
  graphics.SetClipRect(QRectF(cx - a, cy - b, command.X2, command.Y2));
  graphics.FillEllipse(circle, BrushOf(command));
  graphics.ResetClip();
}

void TQRBUnitPainter::DrawScrew(TPaintCmdListContext&, TUPGraphics& graphics, TPaintCmd& command,
                                float ox, float oy) {
  const float cx = command.X1 + ox;
  const float cy = command.Y1 + oy;
  const float r = command.X2 / 2;
  const QRectF c(cx - r, cy - r, command.X2, command.X2);
  if (command.BColor != 0) graphics.FillEllipse(c, BrushOf(command));
  // Without a pen colour the screw is a plain disc; outline and cross go together.
  if (command.PColor == 0) return;
  graphics.DrawEllipse(c, PenOf(command));
  graphics.DrawLine({cx - r, cy}, {cx + r, cy}, PenOf(command));
  graphics.DrawLine({cx, cy - r}, {cx, cy + r}, PenOf(command));
}

void TQRBUnitPainter::DrawBnc(TPaintCmdListContext& context, TUPGraphics& graphics,
                              TPaintCmd& command, float ox, float oy) {
  const QPointF c(command.X1 + ox, command.Y1 + oy);
  const QRectF r = Circle(c, command.X2 / 2);
  UP_REGISTER(r);
  // The body is painted by this call, so the bar and the ring have to follow it.
  const QBrush g = SocketBody(graphics, command, r);
  graphics.FillRect(QRectF(c.x() - 5, c.y() - 50, 10, 100), g);
  graphics.FillEllipse(Circle(c, 45), g);
  // Covers the inside of the gradient disc drawn just before, leaving a ring from radius 40 to 45.
  graphics.FillEllipse(Circle(c, 40), BrushOf(command));
  graphics.DrawEllipse(Circle(c, 10), PenOf(command));
}

void TQRBUnitPainter::DrawXLR3(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  const QPointF c(command.X1 + ox, command.Y1 + oy);
  const QRectF r = Circle(c, command.X2 / 2);
  UP_REGISTER(r);
  const QBrush g = SocketBody(graphics, command, r);
  graphics.FillEllipse(Circle(c, 200), g);
  // Leaves a ring 8 wide, from radius 192 to 200, of the gradient disc beneath.
  graphics.FillEllipse(Circle(c, 192), BrushOf(command));
}

void TQRBUnitPainter::DrawXLR4(TPaintCmdListContext&, TUPGraphics&, TPaintCmd&, float, float) {}

void TQRBUnitPainter::DrawRJ45(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  // The factor d mirrors the socket: with -1 a lying socket has its notch below the centre and its
  // contacts above, and with +1 the other way round.
  const float d = (command.Options & 0x40000000) ? 1.0f : -1.0f;
  const bool upright = (command.Options & 0x20000000) != 0;
  const float cx = command.X1 + ox;
  const float cy = command.Y1 + oy;
  const QRectF body = upright ? QRectF(cx - 65, cy - 80, 130, 160) : QRectF(cx - 80, cy - 65, 160, 130);
  UP_REGISTER(body);
  graphics.FillRect(body, BrushOf(command));
  graphics.DrawRect(body, SolidPen(0xFF000000, 1));
  // The opening is a rectangle with a narrower notch on one side. Both forms use the same numbers
  // with x and y exchanged.
  QPolygonF opening;
  if (upright)
    opening << QPointF(cx - 50 * d, cy - 27) << QPointF(cx - 35 * d, cy - 27)
            << QPointF(cx - 35 * d, cy - 65) << QPointF(cx + 45 * d, cy - 65)
            << QPointF(cx + 45 * d, cy + 65) << QPointF(cx - 35 * d, cy + 65)
            << QPointF(cx - 35 * d, cy + 27) << QPointF(cx - 50 * d, cy + 27);
  else
    opening << QPointF(cx - 27, cy - 50 * d) << QPointF(cx - 27, cy - 35 * d)
            << QPointF(cx - 65, cy - 35 * d) << QPointF(cx - 65, cy + 45 * d)
            << QPointF(cx + 65, cy + 45 * d) << QPointF(cx + 65, cy - 35 * d)
            << QPointF(cx + 27, cy - 35 * d) << QPointF(cx + 27, cy - 50 * d);
  graphics.FillPolygon(opening, Solid(0xFF404040));
  const QBrush led = Solid(0xFF004000);
  if (upright) {
    // The LEDs lie on the same side as the notch, to either side of it, so they have to follow d
    // as well.
    const float lx = d < 0 ? cx + 40 : cx - 60;
    graphics.FillRect(QRectF(lx, cy - 75, 20, 40), led);
    graphics.FillRect(QRectF(lx, cy + 35, 20, 40), led);
  } else {
    const float ly = d < 0 ? cy + 40 : cy - 60;
    graphics.FillRect(QRectF(cx - 75, ly, 40, 20), led);
    graphics.FillRect(QRectF(cx + 35, ly, 40, 20), led);
  }
  // Only the upright form leaves out its contacts at low detail; the lying form draws them in
  // either case.
  if (upright && !context.Details) return;
  const QPen contact = SolidPen(0xFFF0E01E, 1);
  for (int i = 0; i < 8; ++i) {
    // Places eight contacts 10 apart, at offsets -33, -23 and so on up to 37.
    const float t = 10.0f * i - 33;
    if (upright) graphics.DrawLine({cx + 45 * d, cy + t}, {cx + 35 * d, cy + t}, contact);
    else graphics.DrawLine({cx + t, cy + 45 * d}, {cx + t, cy + 35 * d}, contact);
  }
}

void TQRBUnitPainter::DrawMadi(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  // The Options bit that also turns an RJ45 socket. The two forms share their measures with width
  // and height exchanged: 121 by 264 upright, 264 by 121 lying.
  const bool upright = (command.Options & 0x20000000) != 0;
  const float cx = command.X1 + ox;
  const float cy = command.Y1 + oy;
  const QRectF body = upright ? QRectF(cx - 60.5, cy - 132, 121, 264) : QRectF(cx - 132, cy - 60.5, 264, 121);
  UP_REGISTER(body);
  graphics.FillRect(body, BrushOf(command));
  const QBrush dark = Solid(0xFF404040);
  if (upright) {
    graphics.FillRect(QRectF(cx - 50, cy - 122, 101, 111), dark);
    graphics.FillRect(QRectF(cx - 50, cy + 10, 101, 111), dark);
    graphics.FillEllipse(Circle({cx, cy - 60}, 10), BrushOf(command));
    graphics.FillEllipse(Circle({cx, cy + 60}, 10), BrushOf(command));
  } else {
    graphics.FillRect(QRectF(cx - 122, cy - 50, 111, 101), dark);
    graphics.FillRect(QRectF(cx + 10, cy - 50, 111, 101), dark);
    graphics.FillEllipse(Circle({cx - 60, cy}, 10), BrushOf(command));
    graphics.FillEllipse(Circle({cx + 60, cy}, 10), BrushOf(command));
  }
}

void TQRBUnitPainter::DrawKey(TPaintCmdListContext& context, TUPGraphics& graphics,
                              TPaintCmd& command, float ox, float oy) {
  TKeyDrawInfo* info = command.GetKeyDrawInfo();
  // A command without key data is neither drawn nor made clickable.
  if (!info) return;
  const float cx = command.X1 + ox;
  const float cy = command.Y1 + oy;
  TKeyDrawOptions options(static_cast<std::uint32_t>(std::lround(FScreenScale * 254)));
  // The inverse of the screen scale, with 1 as a fallback so that a scale of 0 does not divide by
  // zero.
  options.Scale = FScreenScale > 0 ? 1.0f / FScreenScale : 1.0f;
  std::uint8_t flags = 0x01 | KDO_BODY;
  if (context.Details) flags |= KDO_DOME | KDO_BEVEL;
  // Below a zoom of 0.3 the key is drawn without its text.
  if (context.Zoom >= 0.3f) flags |= KDO_TEXT;
  Mpd_ns::IKey* key = nullptr;
  if (Mpd_ns::IIOUnit* unit = IOUnitOf(context)) key = KeyObjectOf(unit, command.ItemIdent);
  // In this mode the override flag is set for all keys, and those with authorisation groups get
  // the red flag too.
  if (context.ActiveModes & upeAuthorizedKey) {
    flags |= KDO_OVERRIDE;
    if (key && key->GetAuthGroups() != 0) flags |= KDO_RED;
  }
  options.Flags = flags;
  // The colour is handed over in the key data, so it must be set before DrawKeyInfo is called.
  info->KeyColor = command.BColor;
  DrawKeyInfo(Int(cx), Int(cy), graphics, *info, options);
  const QRectF r(cx - info->PKWidth / 2, cy - info->PKHeight / 2, info->PKWidth, info->PKHeight);
  Mpd_ns::IKeyCarrier* carrier = key ? key->GetCarrier() : nullptr;
  // Bit 0 of the lock state marks a locked key, which is drawn but gets no hit area. A key without
  // an object or carrier counts as unlocked.
  const bool locked = carrier && (carrier->GetKeyConfigLockState(key->GetKeyNumber()) & 1);
  if (!locked)
    RegisterCmdClickActions(context, {Int(r.left()), Int(r.top()), Int(r.left() + r.width()),
                                      Int(r.top() + r.height())},
                            command, 0);
  graphics.DrawRect(r, PenOf(command));
}

void TQRBUnitPainter::DrawDisplay(TPaintCmdListContext& context, TUPGraphics& graphics,
                                  TPaintCmd& command, float ox, float oy) {
  const std::uint32_t type = command.Options & 0xFF;
  // An unknown type gets size 0 instead of an access past the table.
  const std::int32_t w = type < 5 ? kDisplayWidth[type] : 0;
  const std::int32_t h = type < 5 ? kDisplayHeight[type] : 0;
  // The halves are integer divisions: a width of 275 gives 137, so the display reaches 137 to the
  // left of the centre and 138 to the right.
  const QRectF r(command.X1 + ox - w / 2, command.Y1 + oy - h / 2, w, h);
  RegisterCmdClickActions(context, {Int(r.left()), Int(r.top()), Int(r.left() + w), Int(r.top() + h)},
                          command, 0);
  graphics.FillRect(r, BrushOf(command));
}

void TQRBUnitPainter::DrawSpeaker(TPaintCmdListContext&, TUPGraphics& graphics,
                                  TPaintCmd& command, float ox, float oy) {
  // Centred like DrawElipse, but without a hit area, so a click on the speaker goes to whatever is
  // registered there.
  const QRectF r(command.X1 + ox - command.X2 / 2, command.Y1 + oy - command.Y2 / 2, command.X2,
                 command.Y2);
  if (command.BColor != 0) {
    // The hatch over its own background.
    graphics.FillEllipse(r, Solid(command.BrushColor));
    graphics.FillEllipse(r, QBrush(CmdColorOf(command.PenColor), Qt::DiagCrossPattern));
  }
  if (command.PColor != 0) graphics.DrawEllipse(r, PenOf(command));
}

void TQRBUnitPainter::DrawText(TPaintCmdListContext& context, TUPGraphics& graphics,
                               TPaintCmd& command, float ox, float oy) {
  // The box is half again as high as the font size, and the text is centred vertically in it,
  // which leaves room for ascenders and descenders.
  const QRectF box(command.X1 + ox, command.Y1 + oy, command.X2, 1.5 * command.Y2);
  const QFont font = DrawFont(QStringLiteral("Tahoma"), command.Y2);
  int align = Qt::AlignHCenter;
  // Facing is heeded only for a command with a Source; otherwise the text is centred.
  if (command.Source) {
    if (command.Facing == 1) align = Qt::AlignLeft;
    else if (command.Facing == 2) align = Qt::AlignRight;
  }
  Bo_ns::IQRBClass* textContext = nullptr;
  if (Mpd_ns::IIOUnit* unit = IOUnitOf(context)) {
    // A label belonging to an embedded unit is expanded against that unit, and against the shown
    // unit if there is no such sub-unit. Outside an IO unit the context stays null.
    Mpd_ns::IIOUnit* sub = SubUnitOf(unit, command.ItemIdent.unit);
    textContext = dynamic_cast<Bo_ns::IQRBClass*>(sub ? sub->AsMPO()->AsBO() : context.Unit);
  }
  const std::wstring text = Hwinfo_ns::TStringParser::ExpandString(textContext, command.Text, L"", 0);
  graphics.DrawText(box, QString::fromStdWString(text), font, align | Qt::AlignVCenter,
                    BrushOf(command));
}

namespace {

void DrawLEDRing(TUPGraphics& graphics, std::uint32_t colour, float radius, const QPointF& centre) {
  const QBrush brush = Solid(colour);
  // Segments of 25 degrees begin every 36, which leaves gaps of 11. The pass at 360 falls on the
  // one at 0, so ten segments show. They reach to the centre, so the knob has to be drawn
  // afterwards.
  for (int start = 0; start <= 360; start += 36)
    graphics.FillPie(Circle(centre, radius), static_cast<float>(start), 25, brush);
}

// Only the outer disc is filled; the cap is an outline within it.
void DrawKnob(TUPGraphics& graphics, const TPaintCmd& command, std::uint32_t type, const QPointF& c) {
  graphics.FillEllipse(Circle(c, kEncKnob[type]), BrushOf(command));
  graphics.DrawEllipse(Circle(c, kEncKnob[type]), PenOf(command));
  graphics.DrawEllipse(Circle(c, kEncCap[type]), PenOf(command));
}

void DrawFaderScrew(TUPGraphics& graphics, const QPointF& c) {
  const QPen pen = SolidPen(0xFF000000, 1);
  graphics.DrawEllipse(QRectF(c.x() - 20, c.y() - 20, 40, 40), pen);
  graphics.DrawLine({c.x() - 20, c.y()}, {c.x() + 20, c.y()}, pen);
  graphics.DrawLine({c.x(), c.y() - 20}, {c.x(), c.y() + 20}, pen);
}

}  // namespace

void TQRBUnitPainter::DrawEncoder(TPaintCmdListContext& context, TUPGraphics& graphics,
                                  TPaintCmd& command, float ox, float oy) {
  const std::uint32_t t = command.Options & 0xFF;
  // Keeps the index inside the seven-entry tables; other types are neither drawn nor registered.
  if (t < 1 || t > 6) return;
  const double cx = command.X1 + ox;
  const double cy = command.Y1 + oy;
  const QPointF c(cx, cy);
  const QPen& pen = PenOf(command);
  if (t == 1 || t == 2) {
    if (context.Details)
      for (int a = 120; a <= 420; a += 15) {
        // Marks run from 120 to 420 degrees in steps of 15, and multiples of 30 are the long ones.
        // As y grows downwards, the scale goes from lower left over the top to lower right, with a
        // gap of 60 degrees at the bottom.
        const bool major = a % 30 == 0;
        const double ro = major ? kEncMajorOuter[t] : kEncMinorOuter[t];
        const double ri = major ? kEncMajorInner[t] : kEncMinorInner[t];
        const double rad = a * kDegree;
        graphics.DrawLine({cx + std::cos(rad) * ro, cy + std::sin(rad) * ro},
                          {cx + std::cos(rad) * ri, cy + std::sin(rad) * ri}, pen);
      }
    DrawKnob(graphics, command, t, c);
    // The angle is 120 degrees in radians, so the pointer stands at the first mark of the scale.
    graphics.DrawLine(c, {cx + std::cos(2.094395102) * kEncKnob[t], cy + std::sin(2.094395102) * kEncKnob[t]},
                      pen);
  } else if (t <= 5) {
    if (context.Details) {
      // Type 5 takes its ring colour from bits 8 to 10 of Options: 0x305 gives index 3, which is
      // green. Types 3 and 4 have a grey ring.
      const std::uint32_t colour =
          t == 5 ? Qrbpaint_ns::ColorToARGB(kLedColors[(command.Options >> 8) & 7]) : 0xFF808080u;
      DrawLEDRing(graphics, colour, kEncMajorOuter[t], c);
    }
    DrawKnob(graphics, command, t, c);
  } else {
    // The slot is 1126 high, so starting 563 above the centre puts the middle of the cap at its
    // half-way point.
    const std::int32_t top = Int(cy - 563);
    for (const float p : kFaderScale) {
      const double y = top + p;
      graphics.DrawLine({static_cast<double>(Int(cx - 130)), y}, {static_cast<double>(Int(cx - 30)), y}, pen);
      graphics.DrawLine({static_cast<double>(Int(cx + 30)), y}, {static_cast<double>(Int(cx + 130)), y}, pen);
    }
    const QRectF slot(Int(cx - 13), top, 26, 1126);
    graphics.FillRect(slot, BrushOf(command));
    graphics.DrawRect(slot, pen);
    const QRectF cap(cx - 55, cy - 120, 110, 240);
    graphics.FillRect(cap, BrushOf(command));
    graphics.DrawRect(cap, pen);
    for (const float g : kFaderGrooves) graphics.DrawLine({cx - 55, cy + g}, {cx + 55, cy + g}, pen);
    graphics.DrawLine({cx - 55, cy}, {cx + 55, cy}, pen);
    DrawFaderScrew(graphics, {cx, cy - 600});
    DrawFaderScrew(graphics, {cx, cy + 600});
  }
  // For a fader the value is 200, so the hit area surrounds the cap at the middle rather than
  // covering the whole slot.
  const float a = kEncHit[t];
  RegisterCmdClickActions(context, {Int(cx - a), Int(cy - a), Int(cx + a), Int(cy + a)}, command, 0);
}

void TQRBUnitPainter::DrawConnector(TPaintCmdListContext& context, TUPGraphics& graphics,
                                    TPaintCmd& command, float ox, float oy) {
  // X2 is the length of the stub and Y2 its direction in degrees.
  const Qrbpaint_ns::TQRBPointF p{command.X1 + ox, command.Y1 + oy};
  const float c = static_cast<float>(context.ConCircleWidth);
  const float r = c / 2;
  // Half the width of the sensitive strip: at least the circle's radius, and more if
  // FConSensOffset is larger, so thin connectors can still be hit.
  const float s = std::max(r, static_cast<float>(FConSensOffset));
  Qrbpaint_ns::TQRBPointF e = p;
  if (command.X2 > 0) Qrbpaint_ns::PointOnCircleF(p, command.Y2, command.X2, e);
  Qrbpaint_ns::TQRBPointF m = e;
  // The circle's centre lies one radius beyond the end of the line, so the line stops at the rim.
  if (r > 0) Qrbpaint_ns::PointOnCircleF(e, command.Y2, r, m);
  graphics.DrawLine({p.x, p.y}, {e.x, e.y}, PenOf(command));
  if (r > 0) {
    const QRectF circle(m.x - r, m.y - r, c, c);
    graphics.FillEllipse(circle, BrushOf(command));
    graphics.DrawEllipse(circle, PenOf(command));
  }
  if (command.StateFlags & (PCF_HIGHLIGHTED | PCF_SELECTED)) {
    // The strip is laid out along the x axis and turned afterwards. With length 100, circle width
    // 20 and an offset of 15, r is 10 and s is 15: it is 125 long and 30 wide, while the circle
    // ends at 120.
    const QRectF box(p.x, p.y - s, command.X2 + r + s, 2 * s);
    const QTransform kept = graphics.GetTransform();
    if (command.Y2 != 0) {
      // As in DrawRect, the pivot has to be in the output coordinates of the current transform.
      const QPointF at = kept.map(QPointF(p.x, p.y));
      QTransform rotation;
      rotation.translate(at.x(), at.y());
      rotation.rotate(-command.Y2);
      rotation.translate(-at.x(), -at.y());
      graphics.SetTransform(kept * rotation);
    }
    graphics.DrawRect(box, SolidPen(0xFF000000, 3));
    graphics.FillRect(box, Solid(0x40FF0000));
    if (command.Y2 != 0) graphics.SetTransform(kept);
  }
  if ((command.Category & context.SelectableMask) && StandsForItem(command)) {
    // HitTest reads entry 0 for this command and reports a miss if it does not exist.
    if (command.PaintData.empty()) command.PaintData.resize(1);
    TPaintCmdData& data = command.PaintData.front();
    // The same turn as the highlight box gets, so the marked strip and the area that reacts to the
    // mouse agree.
    data.Angle = -command.Y2;
    // HitTest measures the mouse position from this anchor, so it is taken through the context's
    // matrix where there is one.
    const QPointF mapped = context.Matrix ? context.Matrix->map(QPointF(p.x, p.y)) : QPointF(p.x, p.y);
    data.PointA = {static_cast<float>(mapped.x()), static_cast<float>(mapped.y())};
    data.PointB = p;
    // The strip is registered unrotated, because HitTest turns the mouse point back instead.
    RegisterCmdActions(context, {Int(p.x), Int(p.y - s), Int(p.x + command.X2 + r + s), Int(p.y + s)},
                       command, 0);
  }
}

void TQRBUnitPainter::DrawTFT(TPaintCmdListContext& context, TUPGraphics& graphics,
                              TPaintCmd& command, float ox, float oy) {
  Mpd_ns::IIOUnit* unit = IOUnitOf(context);
  if (!unit || !Bo_ns::IBlockObject::IsBlockObject(context.Unit, "TQRBUnitPainter::DrawTFT")) {
    InfoFormatter().PrintMessage(0x402, L"DrawTFT - failed to draw TFT paintcmd, got NO iounit context.");
    return;
  }
  const std::uint16_t number = command.ItemIdent.unit;
  if (number == 0) {
    InfoFormatter().PrintMessage(0x402, L"DrawTFT - failed to draw TFT paintcmd, got NO embedd context.");
    return;
  }
  const QRectF r(command.X1 + ox, command.Y1 + oy, command.X2, command.Y2);
  UP_REGISTER(r);
  Mpd_ns::IIOUnit* sub = SubUnitOf(unit, number);
  // A sub-unit without a default view keeps its hit area but is not painted. With a view, or with
  // no sub-unit found, the fill below is drawn.
  if (sub && !sub->GetDefaultView()) return;
  // The screen of a TFT view has no picture yet: the navy fill stands in for it.
  if (sub) RequestTFTViewCaching(sub->GetDefaultView());
  graphics.FillRect(r, Solid(Qrbpaint_ns::ColorToARGB(0x800000)));
}

void TQRBUnitPainter::RequestTFTViewCaching(Mpd_ns::ITFTView* view) {
  if (!view) return;
  // The designer control is a widget: it runs on the GUI thread.
  Platform::Dispatcher::Instance().Post([] {
    Qrbinfo_ns::TQRBFI trace(L"TQRBUnitPainter::RequestTFTViewCaching");
  });
}

void TQRBUnitPainter::DrawToolLine(TPaintCmdListContext& context, TUPGraphics& graphics,
                                   TPaintCmd& command, float ox, float oy) {
  if (command.PColor == 0 || context.Scale <= 0) return;
  const Qrbpaint_ns::TQRBPoint s{Int(command.X1 + ox), Int(command.Y1 + oy)};
  // Dividing by the scale keeps the length on the screen the same at any zoom: X2 of 50 at scale
  // 0.5 becomes 100 units, which are 50 pixels again. Negative lengths are raised to 0 before the
  // unsigned cast.
  const auto n = static_cast<std::uint32_t>(std::max(0, Int(command.X2 / context.Scale)));
  Qrbpaint_ns::TQRBPoint end;
  Qrbpaint_ns::PointOnCircle(s, command.Y2, n, end);
  graphics.DrawLine({command.X1 + ox, command.Y1 + oy}, QPointF(end.x, end.y), PenOf(command));
}

void TQRBUnitPainter::DrawToolText(TPaintCmdListContext& context, TUPGraphics& graphics,
                                   TPaintCmd& command, float ox, float oy) {
  if (context.Scale <= 0) return;
  const QPointF anchor(command.X1 + ox, command.Y1 + oy);
  // The font size is divided by the scale for the same reason as the length in DrawToolLine: the
  // label stays readable when zoomed out.
  const QFont font = DrawFont(QStringLiteral("Tahoma"), command.Y2 / context.Scale);
  const QString text = QString::fromStdWString(command.Text);
  QRectF box = graphics.MeasureText(anchor, text, font);
  // Moves the box up by its own height, so the label stands above its anchor and not over the
  // item.
  box.translate(0, -box.height());
  graphics.FillRect(box, BrushOf(command));
  // PColor is the colour of the text here and not that of an outline.
  graphics.DrawText(box, text, font, Qt::AlignLeft | Qt::AlignTop, Solid(command.PColor));
}

void TQRBUnitPainter::DrawImage(TPaintCmdListContext& context, TUPGraphics& graphics,
                                TPaintCmd& command, float ox, float oy) {
  if (!command.Source) return;
  const QRectF r(command.X1 + ox, command.Y1 + oy, command.X2, command.Y2);
  UP_REGISTER(r);
  auto* bitmap = dynamic_cast<Hwinfo_gui::QtBitmap*>(command.GetImage());
  // A missing bitmap and a failed drawing both end in the trace below, with 18 for the first and 2
  // for the second.
  if (bitmap && graphics.DrawImage(r, bitmap->Image())) return;
  InfoFormatter().PrintMessage(0x402, L"DrawWMF/Image - failed to draw image! ret(%i)",
                               bitmap ? 2 : 18);
}

// ---- the info label

void TQRBUnitPainter::AddCmdInfoTip(TPaintCmdListContext& context) {
  TPaintCmd* highlighted = FHighlightedCmd;
  // No label without a highlighted command, with the mode switched off, or without a storage to
  // put it in.
  if (highlighted == &EmptyPaintCmd() || !(context.ActiveModes & upeShowCmdInfo) || !context.Storage)
    return;
  TPaintCmd label(std::uint32_t{0});
  label.SetCommand(21);
  // DrawToolText divides this height by the scale, so the label keeps its size on the screen.
  label.Y2 = 11.0f;
  label.BColor = 0xFFFFFF99;
  label.PColor = 0xFF000000;
  label.X1 = highlighted->X1;
  label.Y1 = highlighted->Y1;
  const std::uint16_t item = highlighted->ItemIdent.port;
  if (FShowKind == UPSK_UNIT && FListUnit) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(FListUnit);
    const std::wstring name = unit ? unit->AsMPO()->GetDescriptionText() : std::wstring();
    if (item == 0) {
      // Port 0 is the unit itself, so its description is enough.
      label.Text = name;
    } else {
      Hwinfo_ns::IUnitPortManager* ports = unit ? unit->AsUnitPortManager() : nullptr;
      Hwinfo_ns::IHWInterface* itf = unit ? unit->GetInterfaceAtPort(item) : nullptr;
      Hwinfo_ns::IHWInfo* info = itf ? itf->GetInfo() : nullptr;
      // Without interface information the port number stands in for the name. A unit "Panel" of
      // type 12 with port 7 then gives "Panel - 12" and "-7" on the next line.
      const std::wstring itemText = info ? info->GetClassName() : std::to_wstring(item);
      label.Text = Platform::FormatW(L"%s - %u\n-%s", name.c_str(),
                                     static_cast<unsigned>(ports ? ports->GetTypeID() : 0),
                                     itemText.c_str());
    }
  } else if (FShowKind == UPSK_PART && FListPart) {
    Hwinfo_ns::IHWInfo* info = FListPart->GetHWInfo();
    // The c_str calls stay inside the argument list so that any temporary strings live until the
    // formatting is done.
    label.Text = Platform::FormatW(L"%u/%s - %s", FListPart->GetTypeID(),
                                   info ? info->GetClassName().c_str() : L"",
                                   info ? info->GetText(L"Description").c_str() : L"");
  } else {
    return;
  }
  context.Storage->StoreToolCmd(label);
}

// ---- handlers

bool TQRBUnitPainter::DoHighlight(TPaintCmd* command) {
  bool changed = false;
  {
    // One write lock spans the comparison and the change, so no other thread can alter the
    // highlight in between. SetHighlightedCmd takes the lock again inside it.
    TBAutoLock lock(&FLock, true, __FILE__ ":DoHighlight");
    TPaintCmd* before = FHighlightedCmd;
    SetHighlightedCmd(command);
    changed = before != FHighlightedCmd;
  }
  // The repaint follows once the lock taken here has been released.
  if (changed) DoRepaint();
  return changed;
}

bool TQRBUnitPainter::DoCmdDblClick(TPaintCmd*, std::int32_t) {
  if (!OnDblClick) return true;
  // Packed as in a mouse message, with y in the high word and x in the low one: (300, 200) becomes
  // 0x00C8012C.
  const auto position = static_cast<Platform::LParam>(
      (static_cast<std::uint32_t>(FMouseDownPos.y & 0xFFFF) << 16) |
      static_cast<std::uint32_t>(FMouseDownPos.x & 0xFFFF));
  constexpr std::uint32_t kLButtonUp = 0x0202;
  // Sent before the handler is called, so the button-up has been issued even if OnDblClick opens a
  // dialog and returns late.
  PostControlMessage(kLButtonUp, 0, position, L"TQRBUnitPainter::DoCmdDblClick");
  OnDblClick(this);
  return true;
}

bool TQRBUnitPainter::DoCmdRClick(TPaintCmd* command, std::int32_t) {
  // Goes to SetSelectedCmd directly, so a right-click changes the selection without the repaint,
  // controller call and event that DoSelect brings.
  SetSelectedCmd(command);
  // The popup call returns at once; the menu stays open while the method finishes.
  if (FCmdPopupMenu) FCmdPopupMenu->popup(QCursor::pos());
  return true;
}

bool TQRBUnitPainter::DoUnitDragOver(TPaintCmd* command, std::int32_t) {
  SetDestDragged(command);
  // True only when this call moved the drop target to another command, as SetDestDragged renews
  // the flag each time.
  return GetDragDestCmdChanged();
}

bool TQRBUnitPainter::DoDeleteKey() {
  const std::uint32_t category = GetSelectedType();
  switch (category) {
    // The category is compared as a whole value, so one with several bits set matches none of
    // these cases.
    case 1: case 2: case 4: case 8: case 16: case 64:
      if (OnDelete) OnDelete(this);
      break;
    default:
      break;
  }
  // The result is false whether or not OnDelete was called, so a caller cannot tell from it that
  // something was deleted.
  return false;
}

bool TQRBUnitPainter::DoInsertKey() {
  // Insert is offered for category 1 alone, a narrower choice than for Delete, and it too returns
  // false in either case.
  if (GetSelectedType() == 1 && OnInsert) OnInsert(this);
  return false;
}

}  // namespace Unitpainter_ns
