/*
 * Draws a rotary knob with caption and value field and turns mouse, wheel and key input into a
 * position. RangeChanged derives range_, sweep_ and startOffset_ from the limits; ValueAngle uses
 * them to turn a value into an angle for drawing, and ValueFromPoint goes the other way for the
 * mouse. Input handlers store position_ first, then call Change to notify the owner, then Repaint.
 * Painting composes everything in image_ and copies that to the widget. The dpsNormal style keeps
 * input within the limits, while other styles let it run on.
 */
#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "Components/Controls/QRBBaseControl/QRBPaintQt.h"

namespace Qrbpotctrl {

namespace {

using Qrbpaint_ns::TColor;

// Degrees to radians and back with 3.14 for pi: drawing and the mouse agree on it.
constexpr double kPotDegToRad = 0.017444444444444446;
constexpr double kPotRadToDeg = 57.324840764331203614;

QColor PotColor(TColor color) {
  const std::uint32_t rgb = Qrbpaint_ns::ResolveColor(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// Adding the index to clSystemColor keeps the sign bit set, so PotColor looks the colour up in the
// table.
QColor PotSysColor(int index) { return PotColor(Qrbpaint_ns::clSystemColor | index); }

// Freezes a system colour at its present value: later changes of the table do not reach a colour
// stored this way. The background colour is stored unresolved instead and looked up at each paint.
TColor ResolvedSystemColor(TColor color) {
  return color < 0 ? static_cast<TColor>(Qrbpaint_ns::ResolveColor(color)) : color;
}

// The point at radius r on the angle d (degrees): 0 straight down, growing clockwise.
QPointF PotPointF(double degrees, double radius, double centreX, double centreY) {
  // The negated angle gives the clockwise turn: 90 lands left of the centre, 180 above it and 270
  // to the right.
  const double rad = degrees * kPotDegToRad;
  return QPointF(std::sin(-rad) * radius + centreX, std::cos(-rad) * radius + centreY);
}

QLinearGradient PotGradient(const QRectF& square, const QColor& from, const QColor& to) {
  QLinearGradient gradient(square.topLeft(), square.bottomRight());
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

}  // namespace

TQRBPotCtrl::TQRBPotCtrl(QWidget* owner) : QWidget(owner) {
  // Must come before SetColorDefaults, which reads the system colour table and keeps the resolved
  // values.
  Qrbpaint_ns::InstallSystemColorsFromPalette();
  resize(100, 30);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Qt no longer erases the background before a paint event, so paintEvent has to cover the whole
  // widget itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetColorDefaults();
}

TQRBPotCtrl::~TQRBPotCtrl() = default;

void TQRBPotCtrl::SetColorDefaults() {
  fgColor_ = ResolvedSystemColor(Qrbpaint_ns::clWindowText);
  bgColor_ = Qrbpaint_ns::clBtnFace;
  ctrlColor_ = 0xC0C0C0;
  borderColor_ = 0xFFFFFF;
  markerColor_ = ResolvedSystemColor(Qrbpaint_ns::clWindowText);
  markerColorSelected_ = 0xF0CAA6;
}

void TQRBPotCtrl::Loaded() {
  SetColorDefaults();
  Repaint();
}

// The limits may be given in reverse order, as with min_ 10 and max_ 0; std::clamp needs the lower
// one first.
std::int32_t TQRBPotCtrl::Clamped(std::int32_t value) const {
  return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

// Unforced calls come from changes in progress and reach the owner only with changeImmediate_ set.
// Forced calls mark the end of an input, such as a button release, Enter or loss of focus, and
// always reach a set handler.
void TQRBPotCtrl::Change(bool forced) {
  if (OnChange && (forced || changeImmediate_)) OnChange(this);
}

// range_ is never 0, because ValueAngle divides by it. Below 5 steps each step takes 30 degrees:
// limits 0 and 3 give a sweep of 90 and a start offset of 135. From 5 steps on the sweep is 270
// and the offset 45. The offset is half of the unused arc, which centres the gap at the bottom.
void TQRBPotCtrl::RangeChanged() {
  range_ = max_ > min_ ? max_ - min_ : (max_ < min_ ? min_ - max_ : 1);
  sweep_ = range_ < 5 ? 30 * range_ : 270;
  startOffset_ = static_cast<std::int32_t>((360 - sweep_) * 0.5);
}

void TQRBPotCtrl::SetPosition(std::int32_t value) {
  // Clamping before the comparison means that a step beyond a limit already reached counts as no
  // change and notifies nobody.
  if (style_ == dpsNormal) value = Clamped(value);
  if (value == position_) return;
  position_ = value;
  Change(false);
  Repaint();
}

void TQRBPotCtrl::SetMin(std::int32_t value) {
  if (value == min_) return;
  min_ = value;
  // The derived angles must follow the new limit before anything is painted. A limit change also
  // goes through Change, even if the position stays the same.
  RangeChanged();
  if (position_ < min_) position_ = min_;
  Change(false);
  Repaint();
}

void TQRBPotCtrl::SetMax(std::int32_t value) {
  if (value == max_) return;
  max_ = value;
  RangeChanged();
  if (position_ > max_) position_ = max_;
  Change(false);
  Repaint();
}

// These setters repaint on every call, even with an equal value, and never call Change. SetBG
// stores just the pointer, so the image must stay alive while it is set here.
#define QRB_POT_REPAINTING_SETTER(Name, Type, field, expr) \
  void TQRBPotCtrl::Set##Name(Type value) {                \
    field = (expr);                                        \
    Repaint();                                             \
  }
QRB_POT_REPAINTING_SETTER(FGColor, TColor, fgColor_, ResolvedSystemColor(value))
QRB_POT_REPAINTING_SETTER(BGColor, TColor, bgColor_, value)
QRB_POT_REPAINTING_SETTER(CtrlColor, TColor, ctrlColor_, ResolvedSystemColor(value))
QRB_POT_REPAINTING_SETTER(BorderColor, TColor, borderColor_, ResolvedSystemColor(value))
QRB_POT_REPAINTING_SETTER(MarkerColor, TColor, markerColor_, ResolvedSystemColor(value))
QRB_POT_REPAINTING_SETTER(MarkerColorSelected, TColor, markerColorSelected_, ResolvedSystemColor(value))
QRB_POT_REPAINTING_SETTER(DisableHideValue, bool, disableHideValue_, value)
QRB_POT_REPAINTING_SETTER(BG, const QImage*, bg_, value)
QRB_POT_REPAINTING_SETTER(Style, TQRBPotCtrlStyle, style_, value)
QRB_POT_REPAINTING_SETTER(Caption, const std::wstring&, caption_, value)
QRB_POT_REPAINTING_SETTER(Units, const std::wstring&, units_, value)
QRB_POT_REPAINTING_SETTER(PotSize, std::int32_t, potSize_, value)
QRB_POT_REPAINTING_SETTER(PotX, std::int32_t, potX_, value)
QRB_POT_REPAINTING_SETTER(PotY, std::int32_t, potY_, value)
QRB_POT_REPAINTING_SETTER(Effect3D, std::int32_t, effect3D_, std::clamp(value, -100, 100))
QRB_POT_REPAINTING_SETTER(ScalaSize, std::int32_t, scalaSize_, value)
QRB_POT_REPAINTING_SETTER(Enabled, bool, enabled_, value)
QRB_POT_REPAINTING_SETTER(SimpleMarker, bool, simpleMarker_, value)
#undef QRB_POT_REPAINTING_SETTER

void TQRBPotCtrl::SetValueFieldLength(std::int32_t value) {
  if (value == valueFieldLength_) return;
  valueFieldLength_ = value;
  Repaint();
}

void TQRBPotCtrl::SetBorderStyle(TFormBorderStyle style) {
  if (style == borderStyle_) return;
  borderStyle_ = style;
  Repaint();
}

void TQRBPotCtrl::SetBorderVisible(bool on) {
  if (on == borderVisible_) return;
  borderVisible_ = on;
  Repaint();
}

double TQRBPotCtrl::ValueAngle(std::int32_t value) const {
  // With limits 0 and 100, value 50 gives 50 * 2.7 + 45 = 180, straight up. The casts keep sweep_
  // / range_ from being cut to a whole number.
  return static_cast<double>(value - min_) * (static_cast<double>(sweep_) / range_) + startOffset_;
}

QPoint TQRBPotCtrl::ValuePoint(std::int32_t value, double radius) const {
  const QPointF point = PotPointF(ValueAngle(value), radius, potX_, potY_);
  return QPoint(static_cast<int>(std::trunc(point.x() + 0.5)), static_cast<int>(std::trunc(point.y() + 0.5)));
}

// Inverse of ValueAngle for a mouse position: finds the angle of the point around the knob's
// centre and scales it back to a value.
std::int32_t TQRBPotCtrl::ValueFromPoint(std::int32_t x, std::int32_t y, std::uint32_t shift) const {
  const double a = potX_ - x;
  const double b = potY_ - y;
  // Close to the centre a tiny move would swing the angle widely, so points inside the knob radius
  // keep the current position.
  if (std::sqrt(a * a + b * b) < potSize_) return position_;
  std::int32_t h = 0;
  if (x != potX_ && b != 0) {
    // atan covers only half a circle, so points left of the centre get 180 added; 270 then moves
    // zero to straight down. A point equally far left and above gives 45 + 180 + 270 = 495, modulo
    // 360 that is 135. The vertical and horizontal axes are handled in the branches below.
    const auto l = static_cast<std::int32_t>(std::trunc(std::atan(b / a) * kPotRadToDeg));
    h = ((a <= 0 ? l : l + 180) + 270) % 360;
  } else if (x == potX_ && b != 0) {
    h = b > 0 ? 180 : 0;
  } else {
    h = a <= 0 ? 270 : 90;
  }
  // With Shift held the knob snaps to the start, the top or the end of the sweep.
  if (shift & psShift) h = h < 90 ? startOffset_ : (h <= 270 ? 180 : 360 - startOffset_);
  const auto value = static_cast<std::int32_t>(
      std::trunc(min_ + (h - startOffset_) * (static_cast<double>(range_) / sweep_) + 0.5));
  // An angle in the gap at the bottom yields a value beyond the limits: with 0 to 100, 20 degrees
  // gives about -9, which clamps to 0.
  return style_ == dpsNormal ? Clamped(value) : value;
}

// ---- mouse, keys, focus

namespace {

std::uint32_t PotShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  std::uint32_t shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= psShift;
  if (buttons & Qt::LeftButton) shift |= psLeft;
  return shift;
}

}  // namespace

void TQRBPotCtrl::mousePressEvent(QMouseEvent* event) {
  if (!enabled_) return;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::RightButton) {
    setFocus(Qt::MouseFocusReason);
    // A drag can start anywhere in the square that encloses the scale. The press only records the
    // start; the value changes with the first move.
    if (OnRClick) OnRClick(this);
  } else if (event->button() == Qt::LeftButton && std::abs(at.x() - potX_) <= scalaSize_ &&
             std::abs(at.y() - potY_) <= scalaSize_) {
    // Qt keeps the mouse with the pressed widget until the button goes up.
    setFocus(Qt::MouseFocusReason);
    sliding_ = true;
    dragStart_ = at;
  }
  Repaint();
}

void TQRBPotCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (!enabled_) return;
  mouseLeaveTracking_ = true;
  if (!sliding_) return;
  // The button went up without a release that ended the drag, for example while the knob had no
  // focus, so the drag ends here.
  if (!(event->buttons() & Qt::LeftButton)) {
    sliding_ = false;
    return;
  }
  const QPoint at = event->position().toPoint();
  position_ = ValueFromPoint(at.x(), at.y(), PotShiftOf(event->modifiers(), event->buttons()));
  if (style_ == dpsPulse) {
    // A scaling of 0 would divide by zero; it moves like 1.
    difference_ = (at.x() - dragStart_.x()) / (scaling_ != 0 ? scaling_ : 1);
    // Moving the anchor along makes difference_ the travel since the previous move, not since the
    // press. It is set before Change, so it is current when the owner is notified.
    dragStart_.setX(at.x());
  }
  Change(false);
  Repaint();
}

void TQRBPotCtrl::mouseReleaseEvent(QMouseEvent* event) {
  if (!enabled_) return;
  if (event->button() == Qt::LeftButton && focused_) {
    sliding_ = false;
    // Reports the final value even when the moves in between were not reported.
    Change(true);
  }
  Repaint();
}

void TQRBPotCtrl::leaveEvent(QEvent*) {
  // Wheel and key changes have no release event, so leaving the widget reports the value reached.
  // A running drag is left to its own release.
  if (!sliding_ && focused_) {
    Change(true);
    Repaint();
  }
  mouseLeaveTracking_ = false;
}

void TQRBPotCtrl::wheelEvent(QWheelEvent* event) {
  if (!enabled_) return;
  setFocus(Qt::MouseFocusReason);
  mouseLeaveTracking_ = true;
  // Qt reports 120 per wheel notch, so 240 moves two steps; a smaller delta is cut to 0.
  const std::int32_t n = event->angleDelta().y() / 120;
  std::int32_t value = position_ + n;
  // With the left button held, a notch jumps between min_, 0 and max_: from 30, one notch down
  // goes to 0 and the next to min_.
  if (event->buttons() & Qt::LeftButton) {
    if (position_ < 0)
      value = n < 0 ? min_ : 0;
    else if (position_ == 0)
      value = n < 0 ? min_ : max_;
    else
      value = n < 0 ? 0 : max_;
  }
  position_ = style_ == dpsNormal ? Clamped(value) : value;
  Change(false);
  Repaint();
  event->accept();
}

void TQRBPotCtrl::keyPressEvent(QKeyEvent* event) {
  if (!enabled_) {
    QWidget::keyPressEvent(event);
    return;
  }
  const int key = event->key();
  // Pulse style counts steps without limits: the position runs on and difference_ holds the last
  // step, both set before Change.
  if (style_ == dpsPulse) {
    std::int32_t delta = 0;
    switch (key) {
      case Qt::Key_PageUp: delta = 10; break;
      case Qt::Key_PageDown: delta = -10; break;
      case Qt::Key_Left:
      case Qt::Key_Down: delta = -1; break;
      case Qt::Key_Up:
      case Qt::Key_Right: delta = 1; break;
      default: break;
    }
    if (delta != 0) {
      difference_ = delta;
      position_ += delta;
    }
    event->accept();
    Change(false);
    Repaint();
    return;
  }
  // Page keys move by 5 percent of the range but at least 1: a range of 100 gives 5, a range of 10
  // would give 0 and is raised to 1.
  const std::int32_t step = std::max(1, range_ * 5 / 100);
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Change(true); break;
    case Qt::Key_PageUp: SetPosition(position_ + step); break;
    case Qt::Key_PageDown: SetPosition(position_ - step); break;
    case Qt::Key_End: SetPosition(max_); break;
    case Qt::Key_Home: SetPosition(min_); break;
    case Qt::Key_Left:
    case Qt::Key_Down: SetPosition(position_ - 1); break;
    case Qt::Key_Up:
    case Qt::Key_Right: SetPosition(position_ + 1); break;
    // Returns before accept, so the base class decides about keys the knob does not use.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void TQRBPotCtrl::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // A disabled knob does not become focused_, which also keeps leaveEvent from reporting.
  if (!enabled_) return;
  focused_ = true;
  if (OnEnter) OnEnter(this);
  Repaint();
}

void TQRBPotCtrl::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  focused_ = false;
  // The final value is reported before OnExit, so the owner has it when the exit handler runs.
  Change(true);
  if (OnExit) OnExit(this);
  Repaint();
}

void TQRBPotCtrl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ThemeChange) {
    // Replaces all six colours, including those set through the setters.
    SetColorDefaults();
    Repaint();
  }
  QWidget::changeEvent(event);
}

void TQRBPotCtrl::resizeEvent(QResizeEvent*) { Repaint(); }

// ---- painting

std::wstring TQRBPotCtrl::ValueText() {
  // A disabled knob hides its value unless disableHideValue_ is set. Next comes the special text
  // for the minimum, and only the plain number with units is passed to OnGetValueStr.
  if (!enabled_ && !disableHideValue_) return L"-";
  if (!minStr_.empty() && position_ == min_) return minStr_;
  std::wstring text = std::to_wstring(position_) + L" " + units_;
  if (OnGetValueStr) OnGetValueStr(this, text);
  return text;
}

void TQRBPotCtrl::PaintBody(QPainter& painter, double markerAngle) {
  // A disabled knob uses no shading difference, so light and dark coincide and the body looks
  // flat.
  const double e = enabled_ ? effect3D_ : 0;
  const QColor light = PotColor(Qrbpaint_ns::AdjustColorBrightness(ctrlColor_, static_cast<float>(e)));
  const QColor dark = PotColor(Qrbpaint_ns::AdjustColorBrightness(ctrlColor_, static_cast<float>(-e)));
  const double r = potSize_;
  const QRectF body(potX_ - r, potY_ - r, 2 * r, 2 * r);
  const QLinearGradient bodyGradient = PotGradient(body, light, dark);
  painter.setPen(Qt::NoPen);
  painter.setBrush(bodyGradient);
  painter.drawEllipse(body);
  // Seven round lobes sit on the rim and turn with the value. Their centres lie at 0.7 r and their
  // radius is 0.33 r, so they reach 1.03 r, slightly beyond the body.
  const double dot = 0.66 * r;
  for (int i = 0; i < 7; ++i) {
    const QPointF centre = PotPointF(markerAngle + i * 360.0 / 7.0, 0.7 * r, potX_, potY_);
    const QRectF square(centre.x() - dot / 2, centre.y() - dot / 2, dot, dot);
    painter.setBrush(PotGradient(square, light, dark));
    painter.drawEllipse(square);
  }
  painter.setBrush(bodyGradient);
  // This disc of 0.9 r covers the inner part of the lobes, leaving just their outer edges visible
  // as a grip.
  painter.drawEllipse(body.adjusted(0.1 * r, 0.1 * r, -0.1 * r, -0.1 * r));
  painter.setBrush(Qt::NoBrush);
}

void TQRBPotCtrl::PaintMarker(QPainter& painter) {
  const QPoint from = ValuePoint(position_, 4);
  const QPoint to = ValuePoint(position_, potSize_ - 4);
  if (simpleMarker_) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 3));
    painter.drawLine(from, to);
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
    painter.drawLine(from, to);
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  const TColor marker = focused_ ? markerColorSelected_ : markerColor_;
  // The marker catches the light as it turns: brightest near the start of the sweep.
  const double p = 40.0 * std::cos((ValueAngle(position_) - startOffset_) * kPotDegToRad);
  // The wide line and the thin core shift in opposite directions. At the start of the sweep p is
  // 40, so the core is lighter and the edge darker; half a turn later it is the reverse.
  QPen wide(PotColor(Qrbpaint_ns::AdjustColorBrightness(marker, static_cast<float>(-p))), 3);
  wide.setCapStyle(Qt::RoundCap);
  painter.setPen(wide);
  painter.drawLine(from, to);
  QPen thin(PotColor(Qrbpaint_ns::AdjustColorBrightness(marker, static_cast<float>(p))), 1);
  thin.setCapStyle(Qt::RoundCap);
  painter.setPen(thin);
  painter.drawLine(from, to);
}

// Stamps a 5 x 5 embossed dot centred on the marker point: w is white, s silver, g grey, and a
// blank leaves the knob visible. Pixels outside the image are skipped.
void TQRBPotCtrl::PaintDotMarker() {
  static constexpr char kEmboss[5][6] = {" wws ", "wwssg", "wsssg", "wssgg", " ggg "};
  const QPoint at = ValuePoint(position_, 0.75 * potSize_);
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 5; ++column) {
      const char c = kEmboss[row][column];
      const QRgb rgb = c == 'w' ? qRgb(0xFF, 0xFF, 0xFF) : c == 's' ? qRgb(0xC0, 0xC0, 0xC0) : qRgb(0x80, 0x80, 0x80);
      const int x = at.x() + column - 2;
      const int y = at.y() + row - 2;
      if (c != ' ' && image_.valid(x, y)) image_.setPixel(x, y, rgb);
    }
  }
}

// Composes the whole control in image_, from back to front, as later steps paint over earlier
// ones. The image is made anew only when the widget size changes.
void TQRBPotCtrl::PaintImage() {
  const int w = width();
  const int h = height();
  if (w <= 0 || h <= 0) return;
  if (image_.width() != w || image_.height() != h) image_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // 1. background
    if (bg_)
      painter.drawImage(0, 0, *bg_);
    else
      image_.fill(PotColor(bgColor_));
    if (borderVisible_) {
      // The etched edge: a sunken line with a raised one inside it.
      const QColor shadow = PotSysColor(Qrbpaint_ns::COLOR_BTNSHADOW);
      const QColor highlight = PotSysColor(Qrbpaint_ns::COLOR_BTNHIGHLIGHT);
      painter.setPen(shadow);
      // A one-pixel outline in Qt extends one beyond the given size, so this one ends at w - 2 and
      // h - 2 and leaves the last column and row to the highlight.
      painter.drawRect(0, 0, w - 2, h - 2);
      painter.setPen(highlight);
      painter.drawLine(1, 1, w - 3, 1);
      painter.drawLine(1, 1, 1, h - 3);
      painter.drawLine(0, h - 1, w - 1, h - 1);
      painter.drawLine(w - 1, 0, w - 1, h - 1);
    }
    // 2. caption
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const QColor textColor = PotSysColor(enabled_ ? Qrbpaint_ns::COLOR_WINDOWTEXT : Qrbpaint_ns::COLOR_GRAYTEXT);
    painter.setPen(textColor);
    painter.drawText(QRect(5, h / 2 - textHeight / 2, std::max(w - 5, 1), textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdWString(caption_));
    // 3. value field
    const int boxLeft = w - valueFieldLength_ - 10;
    const int boxTop = static_cast<int>(potY_ - 0.7 * textHeight);
    const int boxRight = w - 10;
    const int boxBottom = static_cast<int>(potY_ + 0.7 * textHeight);
    painter.setPen(PotColor(fgColor_));
    painter.setBrush(PotColor(bgColor_));
    if (boxRight > boxLeft && boxBottom > boxTop)
      painter.drawRect(boxLeft, boxTop, boxRight - boxLeft - 1, boxBottom - boxTop - 1);
    painter.setBrush(Qt::NoBrush);
    const QString value = QString::fromStdWString(ValueText());
    const int textWidth = metrics.horizontalAdvance(value);
    painter.setPen(!enabled_ && !disableHideValue_ ? PotSysColor(Qrbpaint_ns::COLOR_GRAYTEXT) : textColor);
    // The text is placed by its measured width so that it ends about 10 pixels inside the right
    // edge of the box.
    painter.drawText(QRect(boxRight - textWidth - 10, static_cast<int>(potY_ - 0.6 * textHeight), textWidth + 1, textHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, value);
    // 4. knob
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double markerAngle = ValueAngle(position_);
    if (style_ == dpsNormal) {
      painter.setPen(QPen(PotColor(fgColor_), 1));
      // One tick per value, but at least 15 degrees apart: a range of 10 gives a tick every 27
      // degrees, while a range of 100 would give 2.7 and gets 15.
      const float step = std::max(15.0f, static_cast<float>(sweep_) / static_cast<float>(range_));
      for (float d = static_cast<float>(startOffset_); d <= 360.0f - startOffset_; d += step) {
        // The angle runs counter-clockwise here, unlike in PotPointF; the ticks are symmetric
        // about the vertical, so the scale looks the same.
        const double theta = d * 3.14 / 180;
        painter.drawLine(QPointF(potX_ + std::sin(theta) * (potSize_ + 2), potY_ + std::cos(theta) * (potSize_ + 2)),
                         QPointF(potX_ + std::sin(theta) * scalaSize_, potY_ + std::cos(theta) * scalaSize_));
      }
      PaintBody(painter, markerAngle);
      PaintMarker(painter);
    } else {
      PaintBody(painter, markerAngle);
    }
  }
  // The block above ends its painter first, because PaintDotMarker writes pixels directly into
  // image_.
  if (style_ == dpsPulse) PaintDotMarker();
}

void TQRBPotCtrl::paintEvent(QPaintEvent*) {
  // Drawing off-screen first and copying the finished image at once avoids showing half-drawn
  // states.
  PaintImage();
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}

}  // namespace Qrbpotctrl
