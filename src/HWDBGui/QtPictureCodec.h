#pragma once
// The Qt implementation of the database's picture rendering: metafiles (WMF and EMF) are
// converted to SVG and drawn by Qt SVG, image files (PNG, BMP, ...) are read by QImage, and the
// bitmaps are QImages in the format of the graphics target.
#include <QImage>

#include "HWDB/XMLParser/Parts/HWGraphics.h"

class QByteArray;
class QPainter;
class QRectF;

namespace Hwinfo_gui {

// A bitmap of the database: a QImage that pictures are drawn into.
class QtBitmap final : public Hwinfo_ns::IHWBitmap {
 public:
  QtBitmap(std::int32_t width, std::int32_t height, QImage::Format format);
  std::int32_t GetWidth() const override { return image_.width(); }
  std::int32_t GetHeight() const override { return image_.height(); }
  std::uint32_t GetBitsPerPixel() const override;
  bool DrawImage(Hwinfo_ns::IHWImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, bool pixelUnit) override;
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

// A graphics target: bitmaps made for it share its pixel format.
class QtGraphics final : public Hwinfo_ns::IHWGraphics {
 public:
  explicit QtGraphics(QImage::Format format = QImage::Format_ARGB32_Premultiplied);
  // The format of a target image.
  explicit QtGraphics(const QImage& target);
  bool IsOk() const override { return format_ != QImage::Format_Invalid; }
  Hwinfo_ns::IHWBitmap* CreateCompatibleBitmap(std::int32_t width, std::int32_t height) override;

 private:
  QImage::Format format_;
};

class QtPictureCodec final : public Hwinfo_ns::IHWPictureCodec {
 public:
  Hwinfo_ns::IHWImage* CreateMetafileFromStream(Platform::Stream& stream) override;
  Hwinfo_ns::IHWImage* CreateBitmapFromStream(Platform::Stream& stream) override;
  float GetScreenDpi() override;
};

// The SVG text of a WMF or EMF metafile; empty when the data is neither or cannot be read.
QByteArray MetafileToSvg(const QByteArray& data);

// Installs the Qt codec as the database's codec for the life of the process.
void InstallQtPictureCodec();

}  // namespace Hwinfo_gui
