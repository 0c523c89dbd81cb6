#include "Mixplan/ZiverezSplitter.h"

#include <QEnterEvent>
#include <QFont>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace Mixplan {

namespace {

constexpr int kZSIconMargin = 3;
constexpr int kZSCaptionPoints = 9;

// Black or white, whichever stands out more against the given fill.
QColor ZSContrastingPen(const QColor& fill) {
  const int luma = (fill.red() * 299 + fill.green() * 587 + fill.blue() * 114) / 1000;
  return luma >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

}  // namespace

// ---- TExtSplitter

TExtSplitter::TExtSplitter(Qt::Orientation orientation, QSplitter* parent) : QSplitterHandle(orientation, parent) {
  setMouseTracking(true);
}

void TExtSplitter::enterEvent(QEnterEvent* event) {
  QSplitterHandle::enterEvent(event);
  if (OnMouseEnter) OnMouseEnter();
}

void TExtSplitter::leaveEvent(QEvent* event) {
  QSplitterHandle::leaveEvent(event);
  if (OnMouseLeave) OnMouseLeave();
}

void TExtSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove && !OnMouseMove(event)) return;
  QSplitterHandle::mouseMoveEvent(event);
}

void TExtSplitter::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QSplitterHandle::mousePressEvent(event);
}

void TExtSplitter::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  // The click comes first, then the move that every drag or click ends with.
  if (click && OnClick) OnClick();
  QSplitterHandle::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && OnMoved) OnMoved();
}

void TExtSplitter::paintEvent(QPaintEvent* event) {
  if (!OnPaint) {
    QSplitterHandle::paintEvent(event);
    return;
  }
  QPainter painter(this);
  OnPaint(painter);
}

// ---- TExtSplitterHost

TExtSplitterHost::TExtSplitterHost(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {}

TExtSplitter* TExtSplitterHost::Bar(int index) const { return qobject_cast<TExtSplitter*>(handle(index)); }

QSplitterHandle* TExtSplitterHost::createHandle() { return new TExtSplitter(orientation(), this); }

// ---- TZiverezSplitter

TZiverezSplitter::TZiverezSplitter(TExtSplitter* splitter, QWidget* panel) : fSplitter(splitter), fPanel(panel) {
  if (!fSplitter) return;
  fColor = fSplitter->palette().color(QPalette::Button);
  fSplitter->OnClick = [this] { Click(); };
  fSplitter->OnMouseEnter = [this] {
    fHighlighted = true;
    if (fAutoRestore) Restore();
    fSplitter->update();
  };
  fSplitter->OnMouseLeave = [this] {
    fHighlighted = false;
    fSplitter->update();
  };
  fSplitter->OnMoved = [this] { Moved(); };
  fSplitter->OnPaint = [this](QPainter& painter) { Paint(painter); };
  fSplitter->OnMouseMove = [this](QMouseEvent* event) { return MouseMove(event); };
  fRestoreSize = PanelSize();
  fPanelSize = fRestoreSize;
}

TZiverezSplitter::~TZiverezSplitter() {
  if (!fSplitter) return;
  fSplitter->OnClick = nullptr;
  fSplitter->OnMouseEnter = nullptr;
  fSplitter->OnMouseLeave = nullptr;
  fSplitter->OnMoved = nullptr;
  fSplitter->OnPaint = nullptr;
  fSplitter->OnMouseMove = nullptr;
}

bool TZiverezSplitter::Horizontal() const {
  // A vertical splitter stacks its panes: its bars lie horizontally and size heights.
  return fSplitter && fSplitter->orientation() == Qt::Vertical;
}

int TZiverezSplitter::PanelSize() const {
  if (!fPanel) return 0;
  if (fPanel->isHidden()) return 0;
  return Horizontal() ? fPanel->height() : fPanel->width();
}

void TZiverezSplitter::ApplyPanelSize(int size) {
  QSplitter* host = fSplitter ? fSplitter->splitter() : nullptr;
  const int index = host ? host->indexOf(fPanel) : -1;
  if (index <= 0) return;
  QList<int> sizes = host->sizes();
  // The pane before the bar gives or takes the room.
  const int total = sizes[index] + sizes[index - 1];
  sizes[index] = std::clamp(size, 0, total);
  sizes[index - 1] = total - sizes[index];
  host->setCollapsible(index, true);
  host->setSizes(sizes);
}

void TZiverezSplitter::Click() {
  if (fHasMoved) return;
  if (PanelSize() <= fMinSize) {
    fPanelSize = fRestoreSize;
    fMinimized = false;
  } else {
    fRestoreSize = PanelSize();
    fPanelSize = fMinSize;
    fMinimized = true;
  }
}

void TZiverezSplitter::Moved() {
  fHasMoved = false;
  const int size = PanelSize();
  // A manual resize survives.
  if (size != fRestoreSize && size != fMinSize) fPanelSize = size;
  ApplyPanelSize(fPanelSize);
  fMinimized = PanelSize() <= fMinSize;
  if (fSplitter) fSplitter->update();
  if (fPanel && fPanel->parentWidget()) fPanel->parentWidget()->update();
}

void TZiverezSplitter::Minimize() {
  if (PanelSize() <= fMinSize) return;
  fRestoreSize = PanelSize();
  fPanelSize = fMinSize;
  fMinimized = true;
  Moved();
}

void TZiverezSplitter::Restore() {
  if (PanelSize() > fMinSize) return;
  fPanelSize = fRestoreSize;
  fMinimized = false;
  Moved();
}

void TZiverezSplitter::SplitterSetMinimizeIcon(const QPixmap& icon) {
  fBitmapMinmz = icon;
  if (fSplitter && fSplitter->splitter() && Horizontal()) fSplitter->splitter()->setHandleWidth(icon.height() + 2);
  if (fSplitter) fSplitter->update();
}

void TZiverezSplitter::SplitterSetRestoreIcon(const QPixmap& icon) {
  fBitmapRestore = icon;
  if (fSplitter && fSplitter->splitter() && Horizontal()) fSplitter->splitter()->setHandleWidth(icon.height() + 2);
  if (fSplitter) fSplitter->update();
}

bool TZiverezSplitter::MouseMove(QMouseEvent* event) {
  // Over the icon the pointer is an arrow and the bar is not dragged.
  const int iconWidth = fBitmapMinmz.isNull() ? 0 : fBitmapMinmz.width();
  if (iconWidth > 0 && Horizontal() && event->position().x() >= fSplitter->width() - iconWidth) {
    fSplitter->setCursor(Qt::ArrowCursor);
    return false;
  }
  if (event->buttons() & Qt::LeftButton) fHasMoved = true;
  fSplitter->setCursor(Horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
  return true;
}

void TZiverezSplitter::Paint(QPainter& painter) {
  const QRect area = fSplitter->rect();
  if (Horizontal()) {
    // While the pointer is over it the bar takes the highlight colour.
    painter.fillRect(area, fHighlighted ? fHighlightColor : fColor);
    const QPixmap& icon = ShownIcon();
    if (!icon.isNull())
      painter.drawPixmap(area.width() - icon.width() - kZSIconMargin, (area.height() - icon.height()) / 2, icon);
    if (!fCaption.isEmpty()) {
      QFont font = painter.font();
      font.setPointSize(kZSCaptionPoints);
      painter.setFont(font);
      // The caption is written in the highlight colour; on the highlighted bar, in black or white
      // against it, so that it stays readable.
      painter.setPen(fHighlighted ? ZSContrastingPen(fHighlightColor) : fHighlightColor);
      painter.drawText(QRect(4, 0, area.width() - 4, area.height()), Qt::AlignLeft | Qt::AlignVCenter, fCaption);
    }
    return;
  }
  QLinearGradient gradient(area.topLeft(), area.topRight());
  gradient.setColorAt(0, fColor);
  gradient.setColorAt(1, fColor.darker(200));
  painter.fillRect(area, gradient);
  if (fBitmap.isNull()) return;
  const int count = std::max(fBitmapInterations, 0);
  const int height = fBitmap.height() * count;
  int y = (area.height() - height) / 2;
  for (int i = 0; i < count; ++i, y += fBitmap.height())
    painter.drawPixmap((area.width() - fBitmap.width()) / 2, y, fBitmap);
}

}  // namespace Mixplan
