/*
 * Draws a bitmap's pixel memory through a QPainter, fills the system colour table from a Qt
 * palette, and sets up two small widgets. Both DrawTo overloads wrap the store's memory in a
 * temporary QImage, so the store must stay alive and keep its size until the call returns. The
 * colour functions convert each palette role to the table's byte order before storing it.
 */
#include "Components/Controls/QRBBaseControl/QRBPaintQt.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <mutex>

#include "Components/Controls/QRBPaint/QRBPaint.h"

namespace Qrbpaint_ns {

namespace {

// The store's pixels as an image, without a copy; null for a store never sized.
QImage ImageOf(IQRBBitmap& bitmap) {
  TQRBPixelStore* store = bitmap.GetBitmap();
  if (!store || store->Width() <= 0 || store->Height() <= 0) return QImage();
  // One row is width * 4 bytes, without padding. The image only borrows the const pixels, so it
  // must not outlive the store.
  return QImage(reinterpret_cast<const uchar*>(store->Bits()), store->Width(), store->Height(),
                store->Width() * 4, QImage::Format_ARGB32);
}

// Red goes into the low byte and blue into the third: QColor(212, 208, 200) gives 0x00C8D0D4.
std::uint32_t Bgr(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) | static_cast<std::uint32_t>(color.green()) << 8 |
         static_cast<std::uint32_t>(color.blue()) << 16;
}

}  // namespace

void DrawTo(IQRBBitmap& bitmap, QPainter* canvas, std::int32_t x, std::int32_t y) {
  const QImage image = ImageOf(bitmap);
  if (!canvas || image.isNull()) return;
  // Source mode replaces the destination pixels, alpha included, instead of blending over them;
  // the stretching overload keeps the painter's own mode. The save and restore give the caller its
  // clip and mode back.
  canvas->save();
  canvas->setClipRect(QRect(x, y, image.width(), image.height()));
  canvas->setCompositionMode(QPainter::CompositionMode_Source);
  canvas->drawImage(QPoint(x, y), image);
  canvas->restore();
}

void DrawTo(IQRBBitmap& bitmap, QPainter* canvas, std::int32_t x, std::int32_t y,
            std::int32_t width, std::int32_t height) {
  const QImage image = ImageOf(bitmap);
  if (!canvas || image.isNull()) return;
  canvas->drawImage(QRect(x, y, width, height), image);
}

void SetSystemColorsFromPalette(const QPalette& palette) {
  SetSysColor(COLOR_WINDOW, Bgr(palette.color(QPalette::Base)));
  SetSysColor(COLOR_WINDOWTEXT, Bgr(palette.color(QPalette::Text)));
  SetSysColor(COLOR_HIGHLIGHT, Bgr(palette.color(QPalette::Highlight)));
  SetSysColor(COLOR_HIGHLIGHTTEXT, Bgr(palette.color(QPalette::HighlightedText)));
  SetSysColor(COLOR_BTNFACE, Bgr(palette.color(QPalette::Button)));
  SetSysColor(COLOR_BTNSHADOW, Bgr(palette.color(QPalette::Dark)));
  // The one entry read from the disabled colour group, as grey text stands for inactive items.
  SetSysColor(COLOR_GRAYTEXT, Bgr(palette.color(QPalette::Disabled, QPalette::Text)));
  SetSysColor(COLOR_BTNTEXT, Bgr(palette.color(QPalette::ButtonText)));
  SetSysColor(COLOR_BTNHIGHLIGHT, Bgr(palette.color(QPalette::Light)));
  SetSysColor(COLOR_3DDKSHADOW, Bgr(palette.color(QPalette::Shadow)));
  SetSysColor(COLOR_3DLIGHT, Bgr(palette.color(QPalette::Midlight)));
  SetSysColor(COLOR_INFOTEXT, Bgr(palette.color(QPalette::ToolTipText)));
  SetSysColor(COLOR_INFOBK, Bgr(palette.color(QPalette::ToolTipBase)));
}

void InstallSystemColorsFromPalette() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (qApp) SetSystemColorsFromPalette(QApplication::palette());
  });
}

TDrawPanel::TDrawPanel(QWidget* owner) : QWidget(owner) {}

// OnPaint gets edges, not a size: a 100 pixel wide panel with a border of 2 passes left 2 and
// right 98. Without a handler the whole panel is filled, border included.
void TDrawPanel::Paint(QPainter* canvas) {
  canvas_ = canvas;
  if (OnPaint) {
    OnPaint(this, canvas, BorderWidth, BorderWidth, width() - BorderWidth, height() - BorderWidth);
  } else {
    canvas->fillRect(QRect(0, 0, width(), height()), Color);
  }
  canvas_ = nullptr;
}

void TDrawPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(&painter);
}

TQRBScrollBox::TQRBScrollBox(QWidget* owner) : QScrollArea(owner) {
  horizontalScrollBar()->setTracking(true);
  verticalScrollBar()->setTracking(true);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

bool TQRBScrollBox::focusNextPrevChild(bool next) {
  // QScrollArea would scroll the newly focused child into view.
  return QWidget::focusNextPrevChild(next);
}

}  // namespace Qrbpaint_ns
