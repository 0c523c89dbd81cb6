/*
 * Draws hardware parts into small pixmaps and supplies the tick that paces this work. A parts tree
 * hands a part to SetPartView, then RenderThumbnail paints it through one shared unit painter and
 * returns the index under which the picture can be fetched. InstallHWPartsTreeGui passes both
 * helpers to the tree class as factories, so it has to run before the trees that need them are
 * made.
 */
#include "Components/QRBMPControls/QRBPartsTreeGui/HWPartsTreeGui.h"

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"

namespace Qrbobjedit {

namespace {

// The lowest byte of the colour is red, then green, then blue; 0x0000FF would give pure red.
QColor HWPartsThumbQColor() {
  return QColor(static_cast<int>(kHWPartsThumbColor & 0xFF), static_cast<int>((kHWPartsThumbColor >> 8) & 0xFF),
                static_cast<int>((kHWPartsThumbColor >> 16) & 0xFF));
}

// The thumbnail timer on the Qt event loop of the main thread.
class HWPartsQtTimer final : public IHWPartsThumbTimer {
 public:
  explicit HWPartsQtTimer(std::function<void()> tick) {
    timer_.setInterval(static_cast<int>(kHWPartsThumbIntervalMs));
    QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
  }
  void SetEnabled(bool on) override {
    // A running timer is not started again, since QTimer::start would restart the interval and
    // push the next tick back.
    if (on && !timer_.isActive()) timer_.start();
    else if (!on) timer_.stop();
  }
  bool IsEnabled() const override { return timer_.isActive(); }
  std::uint32_t GetInterval() const override { return kHWPartsThumbIntervalMs; }

 private:
  QTimer timer_;
};

}  // namespace

THWPartThumbnails::THWPartThumbnails() : painter_(std::make_unique<Unitpainter_ns::TQRBUnitPainter>(nullptr)) {
  // The painter has no parent widget, so the unique_ptr is its sole owner. Its background and size
  // match the image that RenderThumbnail fills.
  Unitpainter_ns::TQRBUnitPainter& painter = *painter_;
  painter.SetBackgroundColor(kHWPartsThumbColor);
  painter.setGeometry(0, 0, kHWPartsThumbWidth, kHWPartsThumbHeight);
  painter.CacheWMFBitmaps = false;
  painter.SetCenterViewOn(true);
  painter.SetFitToView(true);
  painter.SetScreenScale(1.0f);
}

THWPartThumbnails::~THWPartThumbnails() = default;

void THWPartThumbnails::SetDataBase(Hwinfo_ns::IHWInfoDB* database) { painter_->SetDataBase(database); }

bool THWPartThumbnails::SetPartView(Hwinfo_ns::IHWPartInfo* part) {
  return part && painter_->SetPartView(nullptr, part, true, Qrbpaint_ns::TQRBPointF{0, 0},
                                       static_cast<float>(kHWPartsThumbZoom), 1);
}

std::int32_t THWPartThumbnails::RenderThumbnail() {
  QImage image(kHWPartsThumbWidth, kHWPartsThumbHeight, QImage::Format_RGB32);
  image.fill(HWPartsThumbQColor());
  {
    // The inner scope ends the QPainter before the image is read; a pixmap should not be made from
    // an image still being painted on.
    QPainter canvas(&image);
    Qrbpaint_ns::TQRBRect bounds;
    painter_->PaintTo(kHWPartsThumbOffset, kHWPartsThumbOffset, &bounds, &canvas);
  }
  // A masked add: the background colour is transparent.
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(HWPartsThumbQColor().rgb(), Qt::MaskInColor)));
  images_.push_back(pixmap);
  // Pictures are appended and not removed, so a returned index stays valid: the first call gives
  // 0, the second 1.
  return static_cast<std::int32_t>(images_.size()) - 1;
}

QPixmap THWPartThumbnails::GetPixmap(std::int32_t index) {
  // An index outside the list gives a null pixmap, which GetIcon turns into an empty icon.
  if (index < 0 || index >= GetImageCount()) return QPixmap();
  return images_[static_cast<std::size_t>(index)];
}

QIcon THWPartThumbnails::GetIcon(std::int32_t index) {
  const QPixmap pixmap = GetPixmap(index);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void InstallHWPartsTreeGui() {
  TCtrlHWPartsTree::SetThumbnailsFactory([] { return std::make_unique<THWPartThumbnails>(); });
  TCtrlHWPartsTree::SetTimerFactory(
      [](std::function<void()> tick) { return std::make_unique<HWPartsQtTimer>(std::move(tick)); });
}

}  // namespace Qrbobjedit
