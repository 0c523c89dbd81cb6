/*
 * Carries out the drawing primitives in two ways: on a QPainter, or as a list of records that can
 * be inspected afterwards. The painter side sets the pen and brush it needs in each shape call,
 * and wraps its pixel operations in save and restore so that the world transform comes back. The
 * recording side keeps transform and clip as state and stamps them on each record as it is added.
 * Both measure text through the same metrics helper, so line heights agree between them.
 */
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QThreadPool>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>

namespace Unitpainter_ns {

namespace {

std::uint32_t ARGBOf(const QColor& color) { return static_cast<std::uint32_t>(color.rgba()); }

// A missing brush gives 0, which cannot be told from a fully transparent black one.
std::uint32_t BrushColorOf(const QBrush& brush) {
  if (const QGradient* gradient = brush.gradient(); gradient && !gradient->stops().isEmpty())
    return ARGBOf(gradient->stops().front().second);
  return brush.style() == Qt::NoBrush ? 0 : ARGBOf(brush.color());
}

// A font is measured on an image of the screen's resolution, as the back buffer is.
QFontMetricsF MetricsOf(const QFont& font) {
  // One image serves every call; a local static is initialised once even when threads race for it,
  // which matters because drawings may run on a pool thread.
  static const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  return QFontMetricsF(font, &device);
}

}  // namespace

const char* GraphicsOpName(TUPGraphicsOp op) {
  // Indexed by the enum's value without a range check, so the names must keep the order of
  // TUPGraphicsOp: Clear is 0 and Frame is 14. A new operation needs its name at the same
  // position.
  static constexpr const char* kNames[] = {"Clear",       "FillRect",    "DrawRect",
                                           "Line",        "FillEllipse", "DrawEllipse",
                                           "FillPolygon", "DrawPolygon", "FillPie",
                                           "FillPath",    "Text",        "Image",
                                           "PixelImage",  "PixelRect",   "Frame"};
  return kNames[static_cast<int>(op)];
}

// ---- Qt

TUPQtGraphics::TUPQtGraphics(QPainter* painter) : painter_(painter) {}
// A base without an inverse is replaced by the identity, because GetTransform has to divide the
// base out again.
TUPQtGraphics::TUPQtGraphics(QPainter* painter, const QTransform& base)
    : painter_(painter), base_(base.isInvertible() ? base : QTransform()) {}

void TUPQtGraphics::SetQuality(bool high) {
  painter_->setRenderHint(QPainter::Antialiasing, high);
  // Text stays anti-aliased even at low quality; only shapes and picture scaling follow the flag.
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, high);
}

void TUPQtGraphics::Clear(std::uint32_t argb) {
  painter_->save();
  painter_->resetTransform();
  // Source mode writes the colour with its alpha instead of blending it, so clearing to a
  // transparent colour really empties the pixels. A clip that is set still limits the fill.
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  const QPaintDevice* device = painter_->device();
  painter_->fillRect(QRect(0, 0, device ? device->width() : 0, device ? device->height() : 0),
                     QColor::fromRgba(argb));
  painter_->restore();
}

QTransform TUPQtGraphics::GetTransform() const {
  // Undoes what SetTransform appended, so callers get back the transform they set. With a base
  // that shifts by 10 and a set scale of 2, the point 3 lands on 16, yet this returns the plain
  // scale of 2.
  return base_.isIdentity() ? painter_->worldTransform() : painter_->worldTransform() * base_.inverted();
}
void TUPQtGraphics::SetTransform(const QTransform& transform) {
  painter_->setWorldTransform(base_.isIdentity() ? transform : transform * base_);
}
// Qt reads the rectangle under the transform in force now, so the transform has to be set before
// the clip.
void TUPQtGraphics::SetClipRect(const QRectF& rect) { painter_->setClipRect(rect, Qt::ReplaceClip); }
void TUPQtGraphics::ResetClip() { painter_->setClipping(false); }

void TUPQtGraphics::FillRect(const QRectF& rect, const QBrush& brush) { painter_->fillRect(rect, brush); }

void TUPQtGraphics::DrawRect(const QRectF& rect, const QPen& pen) {
  painter_->setPen(pen);
  // The painter keeps the brush of the previous fill, which would otherwise fill this outline.
  painter_->setBrush(Qt::NoBrush);
  painter_->drawRect(rect);
}

void TUPQtGraphics::DrawLine(const QPointF& from, const QPointF& to, const QPen& pen) {
  painter_->setPen(pen);
  painter_->drawLine(from, to);
}

void TUPQtGraphics::FillEllipse(const QRectF& rect, const QBrush& brush) {
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(brush);
  painter_->drawEllipse(rect);
}

void TUPQtGraphics::DrawEllipse(const QRectF& rect, const QPen& pen) {
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawEllipse(rect);
}

void TUPQtGraphics::FillPolygon(const QPolygonF& polygon, const QBrush& brush) {
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(brush);
  painter_->drawPolygon(polygon, Qt::OddEvenFill);
}

void TUPQtGraphics::DrawPolygon(const QPolygonF& polygon, const QPen& pen) {
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  painter_->drawPolygon(polygon);
}

// Qt counts angles counter-clockwise in sixteenths of a degree.
void TUPQtGraphics::FillPie(const QRectF& rect, float startAngle, float sweepAngle,
                            const QBrush& brush) {
  painter_->setPen(Qt::NoPen);
  painter_->setBrush(brush);
  // The signs turn clockwise angles into Qt's: a start of 90 and a sweep of 45 become -1440 and
  // -720. The casts drop fractions of a sixteenth of a degree.
  painter_->drawPie(rect, static_cast<int>(-startAngle * 16), static_cast<int>(-sweepAngle * 16));
}

void TUPQtGraphics::FillPath(const QPainterPath& path, const QBrush& brush) { painter_->fillPath(path, brush); }

void TUPQtGraphics::DrawText(const QRectF& box, const QString& text, const QFont& font, int flags,
                             const QBrush& brush) {
  painter_->setFont(font);
  // Qt draws text with the pen, so the brush is wrapped in one; this lets a gradient colour the
  // text as well.
  painter_->setPen(QPen(brush, 0));
  painter_->drawText(box, flags | Qt::TextSingleLine, text);
}

QRectF TUPQtGraphics::MeasureText(const QPointF& at, const QString& text, const QFont& font) {
  // The huge layout box keeps the text from being limited by it. Only the size of the result is
  // used, since the bounding box need not start exactly at the point.
  const QRectF box = MetricsOf(font).boundingRect(QRectF(at, QSizeF(1e6, 1e6)),
                                                  Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  return QRectF(at, box.size());
}

qreal TUPQtGraphics::LineHeight(const QFont& font) { return MetricsOf(font).lineSpacing(); }

bool TUPQtGraphics::DrawImage(const QRectF& box, const QImage& image) {
  if (image.isNull()) return false;
  painter_->drawImage(box, image);
  return true;
}

void TUPQtGraphics::DrawPixelImage(const QRect& box, const QImage& image) {
  painter_->save();
  // Drops the base along with the world transform, so the box is in device pixels.
  painter_->resetTransform();
  painter_->drawImage(box, image);
  painter_->restore();
}

bool TUPQtGraphics::GrabFrame(QImage& frame, int width, int height) {
  const QPaintDevice* device = painter_->device();
  // Only a QImage target can be read back here, and this check is what makes the cast below valid.
  // An image smaller than the requested area is refused rather than padded.
  if (!device || device->devType() != QInternal::Image || width <= 0 || height <= 0) return false;
  const auto* image = static_cast<const QImage*>(device);
  if (image->width() < width || image->height() < height) return false;
  // A new frame is a new block of memory, touched page by page: the last one is filled again
  // when nothing else shares it.
  if (frame.width() == width && frame.height() == height && frame.format() == image->format() &&
      frame.isDetached() && image->depth() % 8 == 0) {
    // Rows are copied one at a time because the target may be wider than the frame and so have
    // longer scan lines: 100 pixels of 32 bits take 400 bytes, whatever the stride. Formats whose
    // pixels are not whole bytes take the copy below.
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(image->depth() / 8);
    for (int y = 0; y < height; ++y) std::memcpy(frame.scanLine(y), image->constScanLine(y), bytes);
    return true;
  }
  frame = image->copy(0, 0, width, height);
  return !frame.isNull();
}

void TUPQtGraphics::RunDrawing(const std::function<void()>& drawing) {
  QThreadPool* pool = QThreadPool::globalInstance();
  // A pool thread that queued the drawing and waited could block for ever if all the others did
  // the same, so it draws directly.
  if (!pool || pool->contains(QThread::currentThread())) {
    drawing();
    return;
  }
  // The hand-over goes through a mutex both sides take, so that each side sees what the other
  // wrote before.
  std::mutex handOver;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr failure;
  // Taken before the job is queued: the job's first step needs this mutex, so it cannot begin
  // drawing until the wait below releases it.
  std::unique_lock<std::mutex> waiting(handOver);
  // Queued when every thread of the pool is busy: the raster engine would queue its fills there
  // all the same.
  pool->start([&] {
    { std::lock_guard<std::mutex> begin(handOver); }
    try {
      drawing();
    } catch (...) {
      // An exception must not leave the pool's thread; it is carried over and thrown again in the
      // caller, after the drawing has ended.
      failure = std::current_exception();
    }
    // Notifying with the mutex held keeps the caller from returning, and destroying the condition
    // variable on its stack, before the notification is made.
    std::lock_guard<std::mutex> end(handOver);
    done = true;
    finished.notify_one();
  });
  // The predicate guards against spurious wake-ups. The job refers to locals of this call, so
  // returning before done is set would leave it with dangling references.
  finished.wait(waiting, [&] { return done; });
  waiting.unlock();
  if (failure) std::rethrow_exception(failure);
}

void TUPQtGraphics::PutFrame(const QImage& frame) {
  painter_->save();
  painter_->resetTransform();
  // Unlike Clear, this lifts the clip, so the whole frame is replaced; restore brings the clip
  // back.
  painter_->setClipping(false);
  painter_->setCompositionMode(QPainter::CompositionMode_Source);
  painter_->drawImage(QPoint(0, 0), frame);
  painter_->restore();
}

void TUPQtGraphics::FillPixelRect(const QRect& box, const QBrush& brush) {
  painter_->save();
  painter_->resetTransform();
  painter_->fillRect(box, brush);
  painter_->restore();
}

// ---- recording

std::uint32_t TUPGraphicsRecord::PenARGB() const {
  // A pen's colour comes from its brush, so a gradient pen is reported by the same rule as a
  // gradient brush.
  return Pen.style() == Qt::NoPen ? 0 : BrushColorOf(Pen.brush());
}
std::uint32_t TUPGraphicsRecord::BrushARGB() const { return BrushColorOf(Brush); }

// Copies the current transform and clip into the new record, so later changes do not alter it. The
// reference holds only until the next Add, which may move the vector's storage; callers fill in
// their fields at once.
TUPGraphicsRecord& TUPRecordingGraphics::Add(TUPGraphicsOp op) {
  TUPGraphicsRecord& record = Records.emplace_back();
  record.Op = op;
  record.Transform = transform_;
  record.Clipped = clipped_;
  record.Clip = clip_;
  return record;
}

void TUPRecordingGraphics::Clear(std::uint32_t argb) { Add(TUPGraphicsOp::Clear).Color = argb; }

void TUPRecordingGraphics::SetClipRect(const QRectF& rect) {
  // Setting a clip adds no record of its own; it shows only in the records that follow. The
  // rectangle is kept as given, next to the transform of each primitive rather than the one in
  // force here.
  clipped_ = true;
  clip_ = rect;
}

void TUPRecordingGraphics::FillRect(const QRectF& rect, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::FillRect);
  r.Rect = rect;
  r.Brush = brush;
}

void TUPRecordingGraphics::DrawRect(const QRectF& rect, const QPen& pen) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::DrawRect);
  r.Rect = rect;
  r.Pen = pen;
}

void TUPRecordingGraphics::DrawLine(const QPointF& from, const QPointF& to, const QPen& pen) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::Line);
  r.A = from;
  r.B = to;
  r.Pen = pen;
}

void TUPRecordingGraphics::FillEllipse(const QRectF& rect, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::FillEllipse);
  r.Rect = rect;
  r.Brush = brush;
}

void TUPRecordingGraphics::DrawEllipse(const QRectF& rect, const QPen& pen) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::DrawEllipse);
  r.Rect = rect;
  r.Pen = pen;
}

void TUPRecordingGraphics::FillPolygon(const QPolygonF& polygon, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::FillPolygon);
  r.Polygon = polygon;
  // The bounding box is kept too, so polygons can be compared by Rect like the other shapes.
  r.Rect = polygon.boundingRect();
  r.Brush = brush;
}

void TUPRecordingGraphics::DrawPolygon(const QPolygonF& polygon, const QPen& pen) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::DrawPolygon);
  r.Polygon = polygon;
  r.Rect = polygon.boundingRect();
  r.Pen = pen;
}

void TUPRecordingGraphics::FillPie(const QRectF& rect, float startAngle, float sweepAngle,
                                   const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::FillPie);
  r.Rect = rect;
  r.Start = startAngle;
  r.Sweep = sweepAngle;
  r.Brush = brush;
}

void TUPRecordingGraphics::FillPath(const QPainterPath& path, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::FillPath);
  r.Rect = path.boundingRect();
  // Curves are flattened to a polygon of line segments, so the record holds an approximation of
  // the path.
  r.Polygon = path.toFillPolygon();
  r.Brush = brush;
}

void TUPRecordingGraphics::DrawText(const QRectF& box, const QString& text, const QFont& font,
                                    int flags, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::Text);
  r.Rect = box;
  r.Text = text;
  r.Font = font;
  r.Flags = flags;
  r.Brush = brush;
}

QRectF TUPRecordingGraphics::MeasureText(const QPointF& at, const QString& text, const QFont& font) {
  const QFontMetricsF metrics = MetricsOf(font);
  // The width is the text's advance and the height that of the font, so the box can differ a
  // little from the bounding box the painter side measures.
  return QRectF(at, QSizeF(metrics.horizontalAdvance(text), metrics.height()));
}

qreal TUPRecordingGraphics::LineHeight(const QFont& font) { return MetricsOf(font).lineSpacing(); }

bool TUPRecordingGraphics::DrawImage(const QRectF& box, const QImage& image) {
  // An empty picture leaves no record, matching the painter side, which draws nothing for it. For
  // others only the box is kept, not the pixels.
  if (image.isNull()) return false;
  Add(TUPGraphicsOp::Image).Rect = box;
  return true;
}

void TUPRecordingGraphics::DrawPixelImage(const QRect& box, const QImage&) {
  // The record also carries the current transform, though the box is in pixels and not subject to
  // it.
  Add(TUPGraphicsOp::PixelImage).Rect = box;
}

bool TUPRecordingGraphics::GrabFrame(QImage& frame, int width, int height) {
  if (!KeepsFrames || width <= 0 || height <= 0) return false;
  // The requested size is only checked for being positive; the frame is one pixel with unset
  // contents, enough for a caller to hold a non-null image.
  frame = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
  return true;
}

void TUPRecordingGraphics::PutFrame(const QImage&) { Add(TUPGraphicsOp::Frame); }

void TUPRecordingGraphics::FillPixelRect(const QRect& box, const QBrush& brush) {
  TUPGraphicsRecord& r = Add(TUPGraphicsOp::PixelRect);
  r.Rect = box;
  r.Brush = brush;
}

// The pointers lead into Records and become invalid when it grows or is cleared, so they should be
// used before anything more is drawn.
std::vector<const TUPGraphicsRecord*> TUPRecordingGraphics::Of(TUPGraphicsOp op) const {
  std::vector<const TUPGraphicsRecord*> found;
  for (const TUPGraphicsRecord& r : Records)
    if (r.Op == op) found.push_back(&r);
  return found;
}

}  // namespace Unitpainter_ns
