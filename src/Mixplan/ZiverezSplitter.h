#pragma once
// TZiverezSplitter turns a splitter bar and the pane after it into a collapsible pane with a
// caption and minimise/restore icons: a click on the bar collapses the pane to the minimum size,
// a second click brings back the size it had; a drag resizes it as any splitter does and the click
// that ends a drag does nothing. TExtSplitter is the bar (a splitter handle whose mouse, click, move
// and paint events TZiverezSplitter takes over); TExtSplitterHost the splitter that makes such bars.
#include <QColor>
#include <QPixmap>
#include <QSplitter>
#include <QSplitterHandle>
#include <QString>
#include <functional>

namespace Mixplan {

class TExtSplitter : public QSplitterHandle {
  Q_OBJECT

 public:
  TExtSplitter(Qt::Orientation orientation, QSplitter* parent);

  std::function<void()> OnClick;
  std::function<void()> OnMouseEnter;
  std::function<void()> OnMouseLeave;
  // After every drag or click.
  std::function<void()> OnMoved;
  std::function<void(QPainter&)> OnPaint;
  // Answers whether the move may drag the bar.
  std::function<bool(QMouseEvent*)> OnMouseMove;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool pressed_ = false;
};

// A splitter whose bars are TExtSplitter.
class TExtSplitterHost : public QSplitter {
  Q_OBJECT

 public:
  explicit TExtSplitterHost(Qt::Orientation orientation, QWidget* parent = nullptr);
  // The bar before the pane of the index (the bar of index 0 is never shown).
  TExtSplitter* Bar(int index) const;

 protected:
  QSplitterHandle* createHandle() override;
};

class TZiverezSplitter {
 public:
  // The bar and the pane after it, whose size (its height under a horizontal bar, otherwise its
  // width) the bar collapses and restores.
  TZiverezSplitter(TExtSplitter* splitter, QWidget* panel);
  ~TZiverezSplitter();
  TZiverezSplitter(const TZiverezSplitter&) = delete;
  TZiverezSplitter& operator=(const TZiverezSplitter&) = delete;

  void Minimize();
  void Restore();
  // The icon of the collapsed and of the expanded state; a horizontal bar becomes as high as the
  // icon + 2.
  void SplitterSetMinimizeIcon(const QPixmap& icon);
  void SplitterSetRestoreIcon(const QPixmap& icon);

  bool IsMinimized() const { return fMinimized; }
  int PanelSize() const;
  int RestoreSize() const { return fRestoreSize; }
  // The pane's size for a pane not laid out yet when the bar was made: what a drag to the
  // minimum keeps and a click on the collapsed pane or Restore brings back.
  void SetRestoreSize(int size) {
    fRestoreSize = size;
    fPanelSize = size;
  }
  // The icon the bar shows in its state (none when not set).
  const QPixmap& ShownIcon() const { return fMinimized ? fBitmapMinmz : fBitmapRestore; }
  TExtSplitter* Splitter() const { return fSplitter; }

  QString fCaption;
  QPixmap fBitmap;
  int fBitmapInterations = 10;
  QColor fColor;
  QColor fHighlightColor{0x33, 0x66, 0x99};
  bool fAutoRestore = false;
  // The pane's size when collapsed.
  int fMinSize = 0;

 private:
  bool Horizontal() const;
  void Click();
  void Moved();
  bool MouseMove(QMouseEvent* event);
  void Paint(QPainter& painter);
  void ApplyPanelSize(int size);

  TExtSplitter* fSplitter = nullptr;
  QWidget* fPanel = nullptr;
  QPixmap fBitmapMinmz;
  QPixmap fBitmapRestore;
  bool fHasMoved = false;
  bool fMinimized = false;
  bool fHighlighted = false;
  int fRestoreSize = 0;
  int fPanelSize = 0;
};

}  // namespace Mixplan
