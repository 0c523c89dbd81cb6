/*
 * Checks the Qt side of the painting helpers by drawing into images and reading single pixels
 * back. It covers the panel's paint callback and its plain fill, the scroll box settings, bitmaps
 * drawn at their own size or stretched, and system colours taken from a palette.
 */
#include "Components/Controls/QRBBaseControl/QRBPaintQt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include "Components/Controls/QRBPaint/QRBPaint.h"

using namespace Qrbpaint_ns;

namespace {

TEST(DrawPanel, PaintsInsideItsBorderOrFillsWithItsColour) {
  TDrawPanel panel;
  panel.resize(100, 50);
  panel.BorderWidth = 2;
  QRect seen;
  TDrawPanel* sender = nullptr;
  panel.OnPaint = [&](TDrawPanel* from, QPainter* canvas, std::int32_t left, std::int32_t top,
                      std::int32_t right, std::int32_t bottom) {
    sender = from;
    seen = QRect(QPoint(left, top), QPoint(right, bottom));
    EXPECT_EQ(from->GetCanvas(), canvas);
    canvas->fillRect(QRect(left, top, right - left, bottom - top), Qt::yellow);
  };
  const QImage painted = panel.grab().toImage();
  EXPECT_EQ(sender, &panel);
  // A border of 2 on a 100 x 50 panel gives 2, 2, 98 and 48. Right and bottom are exclusive edges,
  // which is why the callback fills a width of right - left.
  EXPECT_EQ(seen, QRect(QPoint(2, 2), QPoint(98, 48)));
  EXPECT_EQ(painted.pixel(50, 25) | 0xFF000000u, qRgb(255, 255, 0));
  // The canvas is set only while the callback runs; after painting it is null again.
  EXPECT_EQ(panel.GetCanvas(), nullptr);

  panel.OnPaint = nullptr;
  panel.Color = QColor(0x30, 0x60, 0x90);
  const QImage filled = panel.grab().toImage();
  EXPECT_EQ(filled.pixel(0, 0) | 0xFF000000u, qRgb(0x30, 0x60, 0x90));
  EXPECT_EQ(filled.pixel(99, 49) | 0xFF000000u, qRgb(0x30, 0x60, 0x90));
}

TEST(QRBScrollBox, TracksTheThumbAndPaintsNoBackground) {
  TQRBScrollBox box;
  EXPECT_TRUE(box.horizontalScrollBar()->hasTracking());
  EXPECT_TRUE(box.verticalScrollBar()->hasTracking());
  EXPECT_FALSE(box.autoFillBackground());
  EXPECT_FALSE(box.viewport()->autoFillBackground());
}

TEST(QRBBitmapDrawing, DrawsTheStoreAtItsPlaceAndStretched) {
  TQRBBitmap bitmap;
  QImage target(40, 30, QImage::Format_ARGB32);
  target.fill(Qt::white);
  {
    QPainter painter(&target);
    DrawTo(bitmap, &painter, 0, 0);  // never sized: nothing drawn
  }
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));

  bitmap.SetSize(4, 3);
  for (int i = 0; i < 12; ++i) bitmap.GetBitmap()->Bits()[i] = 0xFF2040A0u;
  bitmap.GetBitmap()->Bits()[0] = 0xFF00FF00u;
  {
    QPainter painter(&target);
    DrawTo(bitmap, &painter, 10, 5);
    DrawTo(bitmap, &painter, 20, 10, 8, 6);
  }
  EXPECT_EQ(target.pixel(10, 5), qRgb(0, 255, 0));
  // The 4 x 3 bitmap drawn at (10, 5) ends at (13, 7), so (14, 7) has to stay white.
  EXPECT_EQ(target.pixel(13, 7), qRgb(0x20, 0x40, 0xA0));
  EXPECT_EQ(target.pixel(14, 7), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(21, 11), qRgb(0, 255, 0));  // the first pixel, stretched to 2 x 2
  // Stretched to 8 x 6 at (20, 10), the last pixel is (27, 15) and (28, 16) lies just outside.
  EXPECT_EQ(target.pixel(27, 15), qRgb(0x20, 0x40, 0xA0));
  EXPECT_EQ(target.pixel(28, 16), qRgb(255, 255, 255));
}

TEST(SystemColors, TheGuiTakesThemFromThePalette) {
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Button, QColor(0x11, 0x22, 0x33));
  palette.setColor(QPalette::Highlight, QColor(0x44, 0x55, 0x66));
  SetSystemColorsFromPalette(palette);
  EXPECT_EQ(ColorToARGB(clBtnFace), 0xFF112233u);
  EXPECT_EQ(ColorToARGB(clHighlight), 0xFF445566u);
  // At 100 each channel doubles: 0x11, 0x22 and 0x33 become 0x22, 0x44 and 0x66. The result holds
  // red in the lowest byte, unlike the ARGB values above, hence 0x00664422.
  EXPECT_EQ(AdjustColorBrightness(clBtnFace, 100), 0x00664422);
}

}  // namespace
