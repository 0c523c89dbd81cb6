/*
 * Turns picture data from a stream into images that QPainter can draw, and supplies the bitmaps
 * they are drawn into. A metafile is read into memory, recognised by its header, converted to SVG
 * text and parsed by Qt SVG; other image data goes to QImageReader. Both routes end in a QtImage,
 * which QtBitmap::DrawImage scales into its own QImage. Failures travel as empty byte arrays
 * between the helpers and reach callers as null pointers or false.
 */
#include "HWDBGui/QtPictureCodec.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Platform/Streams.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

namespace Hwinfo_gui {

namespace {

// A decoded picture: either a vector drawing or a raster image.
class QtImage final : public Hwinfo_ns::IHWImage {
 public:
  explicit QtImage(std::unique_ptr<QSvgRenderer> svg) : svg_(std::move(svg)) {}
  explicit QtImage(QImage raster) : raster_(std::move(raster)) {}
  void Draw(QPainter& painter, const QRectF& target) {
    if (svg_) svg_->render(&painter, target);
    else painter.drawImage(target, raster_);
  }

 private:
  std::unique_ptr<QSvgRenderer> svg_;
  QImage raster_;
};

// Reads from the stream's position to its end. Nothing left, or more than 1 GiB (1 << 30 bytes),
// gives an empty array, which ends in a null picture.
QByteArray ReadRest(Platform::Stream& stream) {
  const std::int64_t size = stream.Size() - stream.Position();
  if (size <= 0 || size > std::int64_t{1} << 30) return {};
  QByteArray bytes(static_cast<qsizetype>(size), Qt::Uninitialized);
  const std::size_t read = stream.Read(bytes.data(), static_cast<std::size_t>(size));
  bytes.truncate(static_cast<qsizetype>(read));
  return bytes;
}

// Answers 0 when fewer than four bytes remain at the offset. None of the values compared with it
// is 0, so short data simply fails to match.
std::uint32_t ReadLE32(const QByteArray& data, qsizetype at) {
  if (at + 4 > data.size()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + at;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsEmf(const QByteArray& data) {
  return ReadLE32(data, 0) == 1 && ReadLE32(data, 40) == 0x464D4520;  // " EMF"
}

// Without the placeable header, the plain header must give type 1 or 2 and a size of 9 words, 9 *
// 2 = 18 bytes. An EMF starts 01 00 00 00, so its second word is 0 and it does not pass as a WMF.
bool IsWmf(const QByteArray& data) {
  if (ReadLE32(data, 0) == 0x9AC6CDD7u) return true;  // placeable header
  if (data.size() < 18) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
  const unsigned type = p[0] | p[1] << 8, headerWords = p[2] | p[3] << 8;
  return (type == 1 || type == 2) && headerWords == 9;
}

QByteArray EmfToSvg(const QByteArray& data) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.svgDelimiter = true;
  options.emfplus = true;
  char* out = nullptr;
  std::size_t length = 0;
  QByteArray copy = data;  // the converter takes a writable buffer
  const int ok =
      emf2svg(copy.data(), static_cast<std::size_t>(copy.size()), &out, &length, &options);
  QByteArray svg;
  if (ok && out) svg = QByteArray(out, static_cast<qsizetype>(length));
  // The converter allocated the output, and svg holds its own copy by now; free accepts the null
  // left when nothing was produced.
  std::free(out);
  return svg;
}

QByteArray WmfToSvg(const QByteArray& data) {
  wmfAPI* api = nullptr;
  wmfAPI_Options options;
  std::memset(&options, 0, sizeof options);
  options.function = wmf_svg_function;
  // Failures show as an empty result; the library's own reports would only go to stderr.
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api) wmf_api_destroy(api);
    return {};
  }
  QByteArray copy = data;
  QByteArray svg;
  wmfD_Rect bbox;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), copy.size()) == wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    // Created without a FILE, the stream collects its output in memory. wmf_scan has to come
    // first, as it supplies the bounding box for the device and for wmf_play.
    device->out = wmf_stream_create(api, nullptr);
    device->bbox = bbox;
    unsigned int width = 0, height = 0;
    wmf_display_size(api, &width, &height, 72, 72);
    device->width = width;
    device->height = height;
    const bool played =
        device->out && width > 0 && height > 0 && wmf_play(api, 0, &bbox) == wmf_E_None;
    char* buffer = nullptr;
    unsigned long length = 0;
    // Destroyed even when playing failed, since this call also hands over the buffer. The text
    // must be copied before wmf_api_destroy releases the library's memory.
    if (device->out) wmf_stream_destroy(api, device->out, &buffer, &length);
    // The buffer belongs to the library and goes with it.
    if (played && buffer) svg = QByteArray(buffer, static_cast<qsizetype>(length));
    wmf_mem_close(api);
  }
  wmf_api_destroy(api);
  return svg;
}

}  // namespace

QByteArray MetafileToSvg(const QByteArray& data) {
  if (IsEmf(data)) return EmfToSvg(data);
  if (IsWmf(data)) return WmfToSvg(data);
  return {};
}

// ---- QtBitmap

QtBitmap::QtBitmap(std::int32_t width, std::int32_t height, QImage::Format format)
    : image_(width, height, format) {
  // A new QImage has undefined pixels, which would show wherever a picture leaves the bitmap
  // uncovered.
  image_.fill(Qt::transparent);
}

std::uint32_t QtBitmap::GetBitsPerPixel() const {
  return static_cast<std::uint32_t>(image_.depth());
}

bool QtBitmap::DrawImage(Hwinfo_ns::IHWImage& image, std::int32_t x, std::int32_t y,
                         std::int32_t width, std::int32_t height, bool) {
  // Only images made by this codec can be drawn; they are stretched to fill the rectangle,
  // whatever their proportions.
  auto* picture = dynamic_cast<QtImage*>(&image);
  if (!picture || image_.isNull()) return false;
  QPainter painter(&image_);
  if (!painter.isActive()) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  picture->Draw(painter, QRectF(x, y, width, height));
  return painter.end();
}

// ---- QtGraphics

QtGraphics::QtGraphics(QImage::Format format) : format_(format) {}

QtGraphics::QtGraphics(const QImage& target) : format_(target.format()) {}

Hwinfo_ns::IHWBitmap* QtGraphics::CreateCompatibleBitmap(std::int32_t width, std::int32_t height) {
  // The limit of 16384 a side keeps a 32-bit bitmap within 16384 * 16384 * 4 bytes = 1 GiB. The
  // caller takes ownership of the result.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
  auto bitmap = std::make_unique<QtBitmap>(width, height, format_);
  if (bitmap->Image().isNull()) return nullptr;
  return bitmap.release();
}

// ---- QtPictureCodec

Hwinfo_ns::IHWImage* QtPictureCodec::CreateMetafileFromStream(Platform::Stream& stream) {
  const QByteArray svg = MetafileToSvg(ReadRest(stream));
  if (svg.isEmpty()) return nullptr;
  auto renderer = std::make_unique<QSvgRenderer>(svg);
  if (!renderer->isValid()) return nullptr;
  return new QtImage(std::move(renderer));
}

Hwinfo_ns::IHWImage* QtPictureCodec::CreateBitmapFromStream(Platform::Stream& stream) {
  QByteArray bytes = ReadRest(stream);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Applies the orientation stored in the image's metadata, as photographs often carry one.
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  return new QtImage(std::move(image));
}

// Falls back to 96 dpi when the process has no GUI application object, as in a console program, or
// no screen.
float QtPictureCodec::GetScreenDpi() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* screen = QGuiApplication::primaryScreen())
      return static_cast<float>(screen->logicalDotsPerInch());
  return 96.0f;
}

// The static is built on the first call, so calling again registers the same object.
void InstallQtPictureCodec() {
  static QtPictureCodec codec;
  Hwinfo_ns::SetHWPictureCodec(&codec);
}

}  // namespace Hwinfo_gui
