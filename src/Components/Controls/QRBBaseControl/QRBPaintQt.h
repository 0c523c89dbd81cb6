#pragma once
// The Qt side of the paint functions: drawing a memory bitmap into a painter, the system
// colours taken from the application's palette, and two thin panels.
#include <QColor>
#include <QScrollArea>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "Components/Controls/QRBPaint/QRBBitmap.h"

class QPainter;

namespace Qrbpaint_ns {

// Copies the bitmap at (x, y) in its own size; a bitmap never sized draws nothing.
void DrawTo(IQRBBitmap& bitmap, QPainter* canvas, std::int32_t x, std::int32_t y);
// Stretches the bitmap into (x, y, x + width, y + height).
void DrawTo(IQRBBitmap& bitmap, QPainter* canvas, std::int32_t x, std::int32_t y,
            std::int32_t width, std::int32_t height);

// Fills the system colour table from the palette.
void SetSystemColorsFromPalette(const QPalette& palette);
// The same from the application's palette, once per process; later calls do nothing.
void InstallSystemColorsFromPalette();

// A panel that leaves its painting to OnPaint, with the rectangle inside its border.
class TDrawPanel : public QWidget {
  Q_OBJECT

 public:
  using TPaintEvent = std::function<void(TDrawPanel* sender, QPainter* canvas, std::int32_t left,
                                         std::int32_t top, std::int32_t right, std::int32_t bottom)>;

  explicit TDrawPanel(QWidget* owner = nullptr);

  TPaintEvent OnPaint;
  std::int32_t BorderWidth = 0;
  QColor Color = QColor(0xD4, 0xD0, 0xC8);

  // The painter while the panel paints, null otherwise.
  QPainter* GetCanvas() const { return canvas_; }
  void Paint(QPainter* canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPainter* canvas_ = nullptr;
};

// A scroll box whose content follows the thumb while it is dragged, that does not scroll a
// focused child into view and paints no background of its own.
class TQRBScrollBox : public QScrollArea {
  Q_OBJECT

 public:
  explicit TQRBScrollBox(QWidget* owner = nullptr);

 protected:
  bool focusNextPrevChild(bool next) override;
};

}  // namespace Qrbpaint_ns
