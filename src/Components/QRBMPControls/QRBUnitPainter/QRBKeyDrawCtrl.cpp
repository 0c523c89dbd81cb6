/*
 * Scales one key to the width of the widget and paints it. The setters change the key, its cap
 * geometry or its text, and geometry changes go through UpdateSize, which derives the scale and
 * the fixed height from the current width. Painting then takes one of two paths: a key found in
 * the carrier is drawn from the project data, and otherwise the stored text is drawn on the cap
 * held in DrawInfo. A carrier has to be set before a key ID, because the ID is looked up in it at
 * once.
 */
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"

#include <QPainter>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Unitpainter_ns {

TQRBKeyDrawCtrl::TQRBKeyDrawCtrl(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("QRBKeyDrawCtrl"));
  const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
  DrawOptions = TKeyDrawOptions(static_cast<std::uint32_t>(dpi));
  DrawOptions.Scale = 1.0f;
  DrawOptions.Flags = 47;
  UpdateDefaultSize();
}

void TQRBKeyDrawCtrl::Loaded() { UpdateDefaultSize(); }

void TQRBKeyDrawCtrl::UpdateDefaultSize() {
  // WA_Resized tells a size that was set explicitly from Qt's initial one. The resize below sets
  // it too, so a later call, such as the one from Loaded, keeps the size the widget has by then.
  if (width() > 0 && height() > 0 && testAttribute(Qt::WA_Resized)) {
    DefaultSize = QRect(0, 0, width(), height());
  } else {
    const TKeyDrawInfo defaults;
    DefaultSize = QRect(0, 0, static_cast<int>(defaults.PKWidth / 2),
                        static_cast<int>(defaults.PKHeight / 2));
    resize(DefaultSize.size());
  }
}

void TQRBKeyDrawCtrl::SetKeyCarrier(Mpd_ns::IKeyCarrier* carrier) {
  if (carrier == KeyCarrier) return;
  // Forgetting the ID along with the key makes the next SetKeyID with a non-zero number look it up
  // in the new carrier.
  KeyID = 0;
  KeyCarrier = carrier;
  Key = nullptr;
  UpdateSize();
}

void TQRBKeyDrawCtrl::SetKeyID(std::int32_t keyID) {
  // A non-zero ID whose key was not found is not skipped here, so setting it again repeats the
  // lookup.
  if (keyID == KeyID && (Key || keyID == 0)) return;
  Key = nullptr;
  if (KeyCarrier) {
    KeyID = keyID;
    Key = keyID != 0 ? KeyCarrier->GetKeyByID(static_cast<std::uint32_t>(keyID)) : nullptr;
    const TKeyDrawInfo defaults;
    if (!Key || !ReadKeyGeometry(Key, DrawInfo)) {
      // Only the geometry goes back to the defaults; colours set through the other setters stay.
      DrawInfo.Border = defaults.Border;
      DrawInfo.PKWidth = defaults.PKWidth;
      DrawInfo.PKHeight = defaults.PKHeight;
      DrawInfo.PKInnerWidth = defaults.PKInnerWidth;
      DrawInfo.PKInnerHeight = defaults.PKInnerHeight;
      DrawInfo.Flags = defaults.Flags;
    }
  }
  UpdateSize();
}

void TQRBKeyDrawCtrl::SetKeyType(Hwinfo_ns::IHWInfoDB* source, std::uint32_t keyType) {
  KeyTypeSource = source;
  KeyType = keyType;
  const TKeyDrawInfo defaults;
  // Type 0 goes straight to the default cap without asking the database. Key is not touched, so a
  // control that has a key goes on showing that key.
  if (keyType == 0 || !ReadKeyTypeGeometry(keyType, source, DrawInfo)) {
    DrawInfo.Border = defaults.Border;
    DrawInfo.PKWidth = defaults.PKWidth;
    DrawInfo.PKHeight = defaults.PKHeight;
    DrawInfo.PKInnerWidth = defaults.PKInnerWidth;
    DrawInfo.PKInnerHeight = defaults.PKInnerHeight;
    DrawInfo.Flags = defaults.Flags;
  }
  UpdateSize();
}

void TQRBKeyDrawCtrl::UpdateSize() {
  const auto outerW = static_cast<std::int32_t>(DrawInfo.PKWidth + DrawInfo.Border);
  const auto outerH = static_cast<std::int32_t>(DrawInfo.PKHeight + DrawInfo.Border);
  if (height() <= 0) resize(width(), DefaultSize.height());
  // The height follows the key's proportions: an outer size of 400 x 300 on a width of 200 gives a
  // scale of 0.5 and a height of 150. A zero width would divide by zero, so scale and height then
  // stay as they were.
  if (outerW != 0) {
    FitScale = static_cast<float>(width()) / static_cast<float>(outerW);
    setFixedHeight(static_cast<int>(outerH * FitScale));
  }
  update();
}

void TQRBKeyDrawCtrl::SetText(const std::wstring& text) {
  Text = text;
  update();
}

void TQRBKeyDrawCtrl::SetDefaultText(const std::wstring& text) {
  DefaultText = text;
  update();
}

void TQRBKeyDrawCtrl::SetDefaultTextColor(Qrbpaint_ns::TColor color) {
  DefaultTextColor = color;
  update();
}

void TQRBKeyDrawCtrl::SetKeyBorderColor(Qrbpaint_ns::TColor color) {
  // The alpha byte is forced to 255, so the frame is opaque whatever the conversion gives.
  DrawInfo.FrameColor = Qrbpaint_ns::ColorToARGB(color) | 0xFF000000u;
  update();
}

void TQRBKeyDrawCtrl::SetKeyFaceColor(Qrbpaint_ns::TColor color) {
  DrawInfo.KeyColor = Qrbpaint_ns::ColorToARGB(color) | 0xFF000000u;
  update();
}

void TQRBKeyDrawCtrl::SetKeyBorderSize(std::int32_t size) {
  if (static_cast<float>(size) != DrawInfo.Border) DrawInfo.Border = static_cast<float>(size);
  update();
}

namespace {

void Prepare(QPainter& painter, float factor) {
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.scale(factor, factor);
}

}  // namespace

void TQRBKeyDrawCtrl::paintEvent(QPaintEvent*) {
  if (!isVisible()) return;
  QPainter painter(this);
  if (!Key || Designing) {
    PaintDefault(painter);
    return;
  }
  painter.save();
  // With a carrier that is not an IIOUnit nothing is painted, not even the default key.
  if (dynamic_cast<Mpd_ns::IIOUnit*>(KeyCarrier)) PaintKey(painter);
  painter.restore();
}

// The default key fills the control as a shown key does, so that its text can be read.
void TQRBKeyDrawCtrl::PaintDefault(QPainter& painter) {
  DrawInfo.Text.SetText(Text, L'\\');
  DrawInfo.KeyColor = Qrbpaint_ns::GetCustomColor(0, 0xFFDDDDDD);
  const float outer = DrawInfo.PKWidth + DrawInfo.Border;
  Prepare(painter, outer > 0 ? static_cast<float>(width()) / outer : DrawOptions.Scale);
  TUPQtGraphics graphics(&painter);
  // The scale is set on a copy, so the stored options stay unchanged; PaintKey writes it to
  // DrawOptions itself.
  TKeyDrawOptions options = DrawOptions;
  options.Scale = options.Value > 0 ? 254.0f / static_cast<float>(options.Value) : 1.0f;
  // The drawing is placed by its centre, so half the outer size, border included, puts the key's
  // corner at the origin: 400 plus a border of 10 gives 205.
  DrawKeyInfo(static_cast<std::int32_t>((DrawInfo.PKWidth + DrawInfo.Border) / 2),
              static_cast<std::int32_t>((DrawInfo.PKHeight + DrawInfo.Border) / 2), graphics,
              DrawInfo, options);
}

void TQRBKeyDrawCtrl::PaintKey(QPainter& painter) {
  Prepare(painter, FitScale);
  DrawOptions.Scale = DrawOptions.Value > 0 ? 254.0f / static_cast<float>(DrawOptions.Value) : 1.0f;
  TUPQtGraphics graphics(&painter);
  DrawKey(static_cast<std::int32_t>((DrawInfo.PKWidth + DrawInfo.Border) / 2),
          static_cast<std::int32_t>((DrawInfo.PKHeight + DrawInfo.Border) / 2), graphics, Key,
          DrawOptions);
}

}  // namespace Unitpainter_ns
