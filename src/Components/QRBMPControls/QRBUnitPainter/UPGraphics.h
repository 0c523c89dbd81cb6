#pragma once
// The drawing surface of the unit painter and the key drawer: the few primitives they use, in
// drawing units under a world transform. Angles of pies and arcs are taken clockwise on screen,
// as the hardware drawings give them. TUPQtGraphics draws with a QPainter;
// TUPRecordingGraphics keeps every primitive with its pen, brush and transform, so that a
// drawing can be compared without pixels.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <vector>

class QImage;
class QPainter;
class QPainterPath;

namespace Unitpainter_ns {

enum class TUPGraphicsOp {
  Clear,
  FillRect,
  DrawRect,
  Line,
  FillEllipse,
  DrawEllipse,
  FillPolygon,
  DrawPolygon,
  FillPie,
  FillPath,
  Text,
  Image,
  PixelImage,
  PixelRect,
  Frame,
};

const char* GraphicsOpName(TUPGraphicsOp op);

class TUPGraphics {
 public:
  virtual ~TUPGraphics() = default;
  // High: anti-aliased shapes, text and smooth picture scaling.
  virtual void SetQuality(bool high) = 0;
  virtual void Clear(std::uint32_t argb) = 0;
  virtual QTransform GetTransform() const = 0;
  virtual void SetTransform(const QTransform& transform) = 0;
  // Replaces the clip.
  virtual void SetClipRect(const QRectF& rect) = 0;
  virtual void ResetClip() = 0;
  virtual void FillRect(const QRectF& rect, const QBrush& brush) = 0;
  virtual void DrawRect(const QRectF& rect, const QPen& pen) = 0;
  virtual void DrawLine(const QPointF& from, const QPointF& to, const QPen& pen) = 0;
  virtual void FillEllipse(const QRectF& rect, const QBrush& brush) = 0;
  virtual void DrawEllipse(const QRectF& rect, const QPen& pen) = 0;
  virtual void FillPolygon(const QPolygonF& polygon, const QBrush& brush) = 0;
  virtual void DrawPolygon(const QPolygonF& polygon, const QPen& pen) = 0;
  virtual void FillPie(const QRectF& rect, float startAngle, float sweepAngle,
                       const QBrush& brush) = 0;
  virtual void FillPath(const QPainterPath& path, const QBrush& brush) = 0;
  // flags: Qt alignment flags; the text is never wrapped.
  virtual void DrawText(const QRectF& box, const QString& text, const QFont& font, int flags,
                        const QBrush& brush) = 0;
  // The box the text takes when drawn from its top-left corner at the point.
  virtual QRectF MeasureText(const QPointF& at, const QString& text, const QFont& font) = 0;
  virtual qreal LineHeight(const QFont& font) = 0;
  // False when the picture is empty.
  virtual bool DrawImage(const QRectF& box, const QImage& image) = 0;
  // In pixels of the target, outside the world transform.
  virtual void DrawPixelImage(const QRect& box, const QImage& image) = 0;
  virtual void FillPixelRect(const QRect& box, const QBrush& brush) = 0;
  // A copy of the target's pixels from (0, 0), width x height; false when the target keeps
  // none that can be read back.
  virtual bool GrabFrame(QImage& frame, int width, int height) = 0;
  // Puts a grabbed frame back in place at (0, 0), replacing what is there.
  virtual void PutFrame(const QImage& frame) = 0;
  // Runs a drawing of many primitives; it returns when the drawing has run. The calling thread
  // waits meanwhile and keeps what it holds; the drawing takes none of its locks.
  virtual void RunDrawing(const std::function<void()>& drawing) { drawing(); }
};

class TUPQtGraphics final : public TUPGraphics {
 public:
  explicit TUPQtGraphics(QPainter* painter);
  // Drawing on a canvas that maps the pixels on: every transform set here is followed by the
  // base (an inset of the picture on a bitmap, say). The pixel operations stay in pixels.
  TUPQtGraphics(QPainter* painter, const QTransform& base);
  void SetQuality(bool high) override;
  void Clear(std::uint32_t argb) override;
  QTransform GetTransform() const override;
  void SetTransform(const QTransform& transform) override;
  void SetClipRect(const QRectF& rect) override;
  void ResetClip() override;
  void FillRect(const QRectF& rect, const QBrush& brush) override;
  void DrawRect(const QRectF& rect, const QPen& pen) override;
  void DrawLine(const QPointF& from, const QPointF& to, const QPen& pen) override;
  void FillEllipse(const QRectF& rect, const QBrush& brush) override;
  void DrawEllipse(const QRectF& rect, const QPen& pen) override;
  void FillPolygon(const QPolygonF& polygon, const QBrush& brush) override;
  void DrawPolygon(const QPolygonF& polygon, const QPen& pen) override;
  void FillPie(const QRectF& rect, float startAngle, float sweepAngle, const QBrush& brush) override;
  void FillPath(const QPainterPath& path, const QBrush& brush) override;
  void DrawText(const QRectF& box, const QString& text, const QFont& font, int flags,
                const QBrush& brush) override;
  QRectF MeasureText(const QPointF& at, const QString& text, const QFont& font) override;
  qreal LineHeight(const QFont& font) override;
  bool DrawImage(const QRectF& box, const QImage& image) override;
  void DrawPixelImage(const QRect& box, const QImage& image) override;
  void FillPixelRect(const QRect& box, const QBrush& brush) override;
  // A frame of the same size and format as the last one is copied into its pixels.
  bool GrabFrame(QImage& frame, int width, int height) override;
  void PutFrame(const QImage& frame) override;
  // Qt's raster engine hands every large enough fill to the threads of the global pool and
  // waits for them, unless it runs on one of them: a drawing of a thousand shapes spent more
  // time in those hand-overs than in filling. The drawing runs on a thread of the pool when
  // one is free (inline when none is, or when this is one).
  void RunDrawing(const std::function<void()>& drawing) override;

 private:
  QPainter* painter_;
  QTransform base_;
};

struct TUPGraphicsRecord {
  TUPGraphicsOp Op = TUPGraphicsOp::Clear;
  QRectF Rect;
  QPointF A;
  QPointF B;
  QPolygonF Polygon;
  QPen Pen = QPen(Qt::NoPen);
  QBrush Brush;
  float Start = 0;
  float Sweep = 0;
  QString Text;
  int Flags = 0;
  QFont Font;
  QTransform Transform;
  bool Clipped = false;
  QRectF Clip;
  std::uint32_t Color = 0;

  // The pen's or brush's colour as ARGB; a gradient gives its first stop.
  std::uint32_t PenARGB() const;
  std::uint32_t BrushARGB() const;
};

class TUPRecordingGraphics final : public TUPGraphics {
 public:
  void SetQuality(bool high) override { HighQuality = high; }
  void Clear(std::uint32_t argb) override;
  QTransform GetTransform() const override { return transform_; }
  void SetTransform(const QTransform& transform) override { transform_ = transform; }
  void SetClipRect(const QRectF& rect) override;
  void ResetClip() override { clipped_ = false; }
  void FillRect(const QRectF& rect, const QBrush& brush) override;
  void DrawRect(const QRectF& rect, const QPen& pen) override;
  void DrawLine(const QPointF& from, const QPointF& to, const QPen& pen) override;
  void FillEllipse(const QRectF& rect, const QBrush& brush) override;
  void DrawEllipse(const QRectF& rect, const QPen& pen) override;
  void FillPolygon(const QPolygonF& polygon, const QBrush& brush) override;
  void DrawPolygon(const QPolygonF& polygon, const QPen& pen) override;
  void FillPie(const QRectF& rect, float startAngle, float sweepAngle, const QBrush& brush) override;
  void FillPath(const QPainterPath& path, const QBrush& brush) override;
  void DrawText(const QRectF& box, const QString& text, const QFont& font, int flags,
                const QBrush& brush) override;
  QRectF MeasureText(const QPointF& at, const QString& text, const QFont& font) override;
  qreal LineHeight(const QFont& font) override;
  bool DrawImage(const QRectF& box, const QImage& image) override;
  void DrawPixelImage(const QRect& box, const QImage& image) override;
  void FillPixelRect(const QRect& box, const QBrush& brush) override;
  // Grabs a one-pixel stand-in frame only when KeepsFrames is set; PutFrame records a Frame.
  bool GrabFrame(QImage& frame, int width, int height) override;
  void PutFrame(const QImage& frame) override;

  // The records of one kind, in drawing order.
  std::vector<const TUPGraphicsRecord*> Of(TUPGraphicsOp op) const;
  std::vector<TUPGraphicsRecord> Records;
  bool HighQuality = false;
  bool KeepsFrames = false;

 private:
  TUPGraphicsRecord& Add(TUPGraphicsOp op);
  QTransform transform_;
  bool clipped_ = false;
  QRectF clip_;
};

}  // namespace Unitpainter_ns
