/*
 * Shows the labelled bits of a 64-bit value as check boxes in a grid and toggles a bit when its
 * box or label is clicked. Setters change the state under the write lock, then measure the labels
 * again or ask for a frame. DoRender paints under the read lock, and DrawItems registers one click
 * area for each box it draws, which a later mouse release looks up to reach ItemClick and
 * ToggleBit. Methods that hold the lock call others that take it again, so it has to be
 * re-entrant.
 */
#include "Components/Controls/QRBBitFieldEdit/QRBBitFieldEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "QRBUtil/IQRBApp.h"

namespace Basecontrol {

namespace {

using Qrbutil_ns::TBAutoLock;

// The resolved colour has red in its low byte, so 0x000000FF is pure red.
QColor BitFieldColor(Qrbpaint_ns::TColor color) {
  const std::uint32_t rgb = Qrbpaint_ns::ResolveColor(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor BitFieldSysColor(int index) { return BitFieldColor(Qrbpaint_ns::clSystemColor | index); }

// Halves go up, for negative values too: 19.5 gives 20 and -2.5 gives -2.
std::int32_t RoundHalfUp(double value) { return static_cast<std::int32_t>(std::floor(value + 0.5)); }

// A check box in the system's flat-sunken look: a two-pixel sunken edge around a window-coloured
// (when inactive a face-coloured) field, the tick in text colour (inactive: grey). The edges are
// one-pixel fills, which the raster engine draws far faster than pen lines.
void DrawCheckBox(QPainter* canvas, int left, int top, int size, bool checked, bool inactive) {
  if (size <= 0) return;
  canvas->setRenderHint(QPainter::Antialiasing, false);
  const QColor shadow = BitFieldSysColor(Qrbpaint_ns::COLOR_BTNSHADOW);
  const QColor highlight = BitFieldSysColor(Qrbpaint_ns::COLOR_BTNHIGHLIGHT);
  // The shadow lines stop one pixel short, so the highlight lines own the top right and bottom
  // left corners. At size 13 the shadows cover pixels 0 to 11 and the highlights lie at 12.
  canvas->fillRect(left, top, size - 1, 1, shadow);
  canvas->fillRect(left, top, 1, size - 1, shadow);
  canvas->fillRect(left + size - 1, top, 1, size, highlight);
  canvas->fillRect(left, top + size - 1, size, 1, highlight);
  if (size > 2) {
    const QColor dark = BitFieldSysColor(Qrbpaint_ns::COLOR_3DDKSHADOW);
    const QColor light = BitFieldSysColor(Qrbpaint_ns::COLOR_3DLIGHT);
    canvas->fillRect(left + 1, top + 1, size - 3, 1, dark);
    canvas->fillRect(left + 1, top + 1, 1, size - 3, dark);
    canvas->fillRect(left + size - 2, top + 1, 1, size - 2, light);
    canvas->fillRect(left + 1, top + size - 2, size - 2, 1, light);
  }
  // Each layer needs room inside the one before: the inner edge a size above 2, the field above 4,
  // the tick above 6. Size 13 leaves a field of 9 by 9.
  if (size > 4) {
    const QColor field = BitFieldSysColor(inactive ? Qrbpaint_ns::COLOR_BTNFACE : Qrbpaint_ns::COLOR_WINDOW);
    canvas->fillRect(QRect(left + 2, top + 2, size - 4, size - 4), field);
  }
  if (!checked || size <= 6) return;
  const QColor tick = BitFieldSysColor(inactive ? Qrbpaint_ns::COLOR_GRAYTEXT : Qrbpaint_ns::COLOR_WINDOWTEXT);
  const double s = size;
  // The tick grows with the box but is at least one pixel thick: size 13 gives 2, size 20 gives 3.
  // The pen stays set on the canvas, so a caller that draws text afterwards must set its own
  // again.
  QPen pen(tick, std::max(1.0, std::floor(s / 6.5)));
  pen.setCapStyle(Qt::FlatCap);
  canvas->setPen(pen);
  const QPointF points[] = {{left + s * 0.27, top + s * 0.48},
                            {left + s * 0.43, top + s * 0.66},
                            {left + s * 0.74, top + s * 0.32}};
  canvas->drawPolyline(points, 3);
}

}  // namespace

TQRBBitFieldEdit::TQRBBitFieldEdit(QWidget* owner) : TQRBBaseControl(owner) {
  setFocusPolicy(Qt::ClickFocus);
  itemPainter_ = [this](QPainter* canvas) { DrawItems(canvas); };
  // Frames may run on the render thread, so they read these copies instead of asking the widget;
  // changeEvent renews them.
  renderFont_ = font();
  renderEnabled_ = isEnabled();
}

TQRBBitFieldEdit::~TQRBBitFieldEdit() {
  // The frames read this object's members: the render thread stops before they go.
  DestroyRenderer(FRenderer);
}

std::wstring TQRBBitFieldEdit::GetControlName() {
  // Asked on the render thread too: the base keeps a thread-safe copy of the name and answers
  // its own default for an empty one.
  const std::wstring name = TQRBBaseControl::GetControlName();
  // The base's default is exchanged for this class's own.
  return name == L"QRBBASECTRL" ? std::wstring(L"QRBBITFLDEDT") : name;
}

// CalcSize can shrink the control to nothing, and an empty control needs no frame.
void TQRBBitFieldEdit::DoRepaint() {
  if (width() <= 0 || height() <= 0) return;
  TQRBBaseControl::DoRepaint();
}

// Without an application object sizes stay unscaled.
double TQRBBitFieldEdit::GuiScale() {
  Qrbapp::IQRBApp* app = GetProcessQRBApp();
  return app ? app->GetDisplayScale() : 1.0;
}

void TQRBBitFieldEdit::RepaintUnlessInUpdate() {
  if (!InUpdate()) DoRepaint();
}

// An unchanged value costs no frame. OnBitChanged is not called here, only from ToggleBit.
void TQRBBitFieldEdit::SetDataBits(std::uint64_t bits) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetDataBits"));
  if (bits == dataBits_) return;
  dataBits_ = bits;
  RepaintUnlessInUpdate();
}

std::uint64_t TQRBBitFieldEdit::GetDataBits() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetDataBits"));
  return dataBits_;
}

void TQRBBitFieldEdit::SetUsedBits(std::int32_t count) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetUsedBits"));
  // A count outside 1 to 64 is ignored and the old one stays.
  if (count == usedBits_ || count < 1 || count > 64) return;
  usedBits_ = count;
  UpdateLayout();
}

std::int32_t TQRBBitFieldEdit::GetUsedBits() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetUsedBits"));
  return usedBits_;
}

void TQRBBitFieldEdit::SetColumns(std::int32_t count) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetColumns"));
  // Zero is accepted and means no grid, which UpdateLayout and DrawItems treat as a case of its
  // own.
  if (count == columns_ || count < 0) return;
  columns_ = count;
  UpdateLayout();
}

std::int32_t TQRBBitFieldEdit::GetColumns() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetColumns"));
  return columns_;
}

void TQRBBitFieldEdit::SetTextColor(Qrbpaint_ns::TColor color) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetTextColor"));
  if (color == textColor_) return;
  textColor_ = color;
  RepaintUnlessInUpdate();
}

Qrbpaint_ns::TColor TQRBBitFieldEdit::GetTextColor() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetTextColor"));
  return textColor_;
}

void TQRBBitFieldEdit::SetSpacing(std::int32_t pixels) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetSpacing"));
  // Scaled once on entry and cut to whole pixels: 5 at scale 1.5 is stored as 7, and GetSpacing
  // answers 7. Layout and drawing use the value without scaling it again.
  spacing_ = static_cast<std::int32_t>(pixels * GuiScale());
}

std::int32_t TQRBBitFieldEdit::GetSpacing() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetSpacing"));
  return spacing_;
}

// A label is what makes a bit visible: an empty text hides its box, and a label at or above the
// used bit count is kept but not shown. The new text may widen its column, so the size is worked
// out before the repaint.
void TQRBBitFieldEdit::SetBitText(std::int32_t index, const std::wstring& text) {
  if (index < 0 || index >= 64) return;
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetBitText"));
  data_.labels[index] = text;
  CalcSize();
  RepaintUnlessInUpdate();
}

std::wstring TQRBBitFieldEdit::GetBitText(std::int32_t index) {
  // An index out of range gives this marker, while a valid bit without a label gives an empty
  // string.
  if (index < 0 || index > 63) return L"(unknown)";
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetBitText"));
  const auto it = data_.labels.find(index);
  return it == data_.labels.end() ? std::wstring() : it->second;
}

void TQRBBitFieldEdit::ClearBitTexts() {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::ClearBitTexts"));
  data_.labels.clear();
  RepaintUnlessInUpdate();
}

void TQRBBitFieldEdit::BeginItemUpdate() { ++itemUpdateCount_; }

// Calls nest, and only the one that brings the count to zero lays out and repaints. The count
// never goes below zero, so a surplus call cannot upset the next pair.
void TQRBBitFieldEdit::EndItemUpdate() {
  if (itemUpdateCount_ > 0) --itemUpdateCount_;
  if (itemUpdateCount_ != 0) return;
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::EndItemUpdate"));
  CalcSize();
  DoRepaint();
}

std::wstring TQRBBitFieldEdit::GetText() { return text_; }
void TQRBBitFieldEdit::SetText(const std::wstring& text) { text_ = text; }

void TQRBBitFieldEdit::SetItemPainter(TItemPainter painter) {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::SetItemPainter"));
  // An empty painter brings back the built-in drawing. The write lock keeps the exchange from
  // happening while DoRender is calling the old painter.
  itemPainter_ = painter ? std::move(painter) : TItemPainter([this](QPainter* canvas) { DrawItems(canvas); });
}

// The caller must hold the lock. A position in the result, not the bit number, decides the grid
// cell: with labels on bits 0, 3 and 7 only, bit 3 is the second item. CalcSize and DrawItems both
// use this list, so they agree on the cells.
std::vector<std::int32_t> TQRBBitFieldEdit::ItemsLocked() const {
  std::vector<std::int32_t> items;
  for (const auto& [bit, label] : data_.labels) {
    if (bit < usedBits_ && !label.empty()) items.push_back(bit);
  }
  return items;
}

std::vector<std::int32_t> TQRBBitFieldEdit::GetItems() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetItems"));
  return ItemsLocked();
}

std::int32_t TQRBBitFieldEdit::GetBoxSize() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetBoxSize"));
  return boxSize_;
}

std::int32_t TQRBBitFieldEdit::GetBoxGap() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetBoxGap"));
  return boxGap_;
}

std::int32_t TQRBBitFieldEdit::GetDefaultColumnWidth() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetDefaultColumnWidth"));
  return defaultColumnWidth_;
}

std::vector<std::int32_t> TQRBBitFieldEdit::GetColumnWidths() {
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::GetColumnWidths"));
  return columnWidths_;
}

void TQRBBitFieldEdit::UpdateLayout() {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::UpdateLayout"));
  if (columns_ == 0) {
    // Without columns nothing can be placed: the control takes no room.
    CalcSize();
    return;
  }
  const double scale = GuiScale();
  // At scale 1.5 the box becomes 20 pixels (from 19.5) and the gap 8 (from 7.5).
  boxSize_ = RoundHalfUp(scale * 13);
  boxGap_ = RoundHalfUp(scale * 5);
  // The width inside the margins shared evenly; DrawItems falls back on it for a column without a
  // measured width.
  defaultColumnWidth_ = RoundHalfUp((width() - 2 * margin_ * scale) / columns_);
  CalcSize();
  RepaintUnlessInUpdate();
}

// Sizes the control to its content. Each column is as wide as its widest label plus gap and box,
// and without columns or visible labels both dimensions end at zero.
void TQRBBitFieldEdit::CalcSize() {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::CalcSize"));
  const double scale = GuiScale();
  columnWidths_.assign(static_cast<std::size_t>(std::max(columns_, 0)), 0);
  const std::vector<std::int32_t> items = ItemsLocked();
  std::int32_t newWidth = 0;
  std::int32_t newHeight = 0;
  if (columns_ > 0) {
    const QFontMetrics metrics(font());
    for (std::size_t n = 0; n < items.size(); ++n) {
      const int textWidth = metrics.horizontalAdvance(QString::fromStdWString(data_.labels[items[n]]));
      const auto w = static_cast<std::int32_t>(textWidth * scale + boxGap_ + boxSize_);
      // Items fill the grid row by row: with 2 columns, items 0, 2 and 4 share the first column,
      // and 1 and 3 the second.
      std::int32_t& column = columnWidths_[n % static_cast<std::size_t>(columns_)];
      column = std::max(column, w);
    }
    std::int64_t sum = 0;
    for (std::int32_t w : columnWidths_) sum += w;
    if (sum != 0)
      newWidth = static_cast<std::int32_t>(static_cast<double>(sum) + 2 * margin_ * scale + (columns_ - 1) * spacing_);
    if (!items.empty()) {
      // Rounds up, so a part-filled last row counts: 5 items in 2 columns give (5 + 1) / 2 = 3
      // rows. With spacing 4, box 13, margin 2 and scale 1 the height is 8 + 39 + 4 = 51.
      const auto rows = static_cast<std::int32_t>((items.size() + columns_ - 1) / static_cast<std::size_t>(columns_));
      newHeight = static_cast<std::int32_t>((rows - 1) * spacing_ + rows * boxSize_ + 2 * margin_ * scale);
    }
  }
  // The new size comes from the labels and never from the current size. When the resize leads back
  // here through DoHandleResize, the sizes match and the recursion ends.
  if (newWidth != width() || newHeight != height()) setGeometry(x(), y(), newWidth, newHeight);
}

void TQRBBitFieldEdit::DoRender(IQRBBaseControlRender* renderer) {
  QPainter* canvas = renderer->GetCanvas();
  if (!canvas || !canvas->isActive()) return;
  // Held for the whole frame, so bits, labels and column widths cannot change between two items.
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::DoRender"));
  std::int32_t w = 0;
  std::int32_t h = 0;
  GetControlSize(w, h);
  canvas->setRenderHint(QPainter::Antialiasing, false);
  canvas->fillRect(QRect(0, 0, w, h), BitFieldColor(color_));
  canvas->setFont(renderFont_);
  // DrawItems takes its label colour from this pen.
  canvas->setPen(renderEnabled_ ? BitFieldColor(textColor_) : BitFieldSysColor(Qrbpaint_ns::COLOR_GRAYTEXT));
  if (itemPainter_) itemPainter_(canvas);
}

void TQRBBitFieldEdit::DrawItems(QPainter* canvas) {
  // Click areas belong to the frame that drew them; without the clearing, areas of an earlier
  // layout would still react.
  actionMgr_.Clear();
  TBAutoLock lock(data_.lock, false, QRB_LOCK_SITE("TQRBBitFieldEdit::DrawItems"));
  if (columns_ <= 0) return;
  const std::vector<std::int32_t> items = ItemsLocked();
  const double scale = GuiScale();
  const auto m = static_cast<std::int32_t>(margin_ * scale);
  // Kept because DrawCheckBox leaves its tick pen behind; it is set again before each label.
  const QPen textPen = canvas->pen();
  // The label's top at the row's top: its baseline one ascent below.
  const int ascent = QFontMetrics(canvas->font()).ascent();
  std::int32_t x = m;
  std::int32_t y = m;
  std::int32_t previous = 0;
  for (std::size_t n = 0; n < items.size(); ++n) {
    const auto column = static_cast<std::int32_t>(n % static_cast<std::size_t>(columns_));
    const std::int32_t bit = items[n];
    if (column == 0) {
      x = m;
      if (n != 0) y += spacing_ + boxSize_;
    } else {
      // Moves on by the width of the column just passed. With margin 2, spacing 4 and a first
      // column of 58, the second starts at 64; with a box of 13, the second row starts at 19.
      x += spacing_ + previous;
    }
    const std::int32_t measured = column < static_cast<std::int32_t>(columnWidths_.size()) ? columnWidths_[column] : 0;
    const std::int32_t columnWidth = measured > 0 ? measured : defaultColumnWidth_;
    canvas->setPen(textPen);
    canvas->drawText(QPointF(x + boxSize_ + boxGap_, y + ascent), QString::fromStdWString(data_.labels.at(bit)));
    DrawCheckBox(canvas, x, y, boxSize_, (dataBits_ >> bit) & 1u, !renderEnabled_);
    // The area spans the whole column width at box height, so a click on the label counts like one
    // on the box. The bit number travels as the area's id and comes back in ItemClick.
    actionMgr_.AddArea(bit, 0, 0, kItemActionKind, [this](std::int32_t id, std::int32_t param) { ItemClick(id, param); },
                       Qrbpaint_ns::TQRBRect{x, y, x + columnWidth, y + boxSize_});
    previous = columnWidth;
  }
}

// A press only takes the focus; the bit changes on release.
void TQRBBitFieldEdit::DoHandleMouseDown(TMouseButton, TShiftState, std::int32_t, std::int32_t) {
  if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
}

void TQRBBitFieldEdit::DoHandleMouseUp(TMouseButton, TShiftState, std::int32_t x, std::int32_t y) {
  actionMgr_.Execute(x, y, kItemActionKind);
}

void TQRBBitFieldEdit::ItemClick(std::int32_t bit, std::int32_t) {
  // Set before the toggle, so an OnBitChanged handler that calls GetText already sees the clicked
  // label.
  if (!fixedText_) text_ = GetBitText(bit);
  ToggleBit(bit);
}

void TQRBBitFieldEdit::ToggleBit(std::int32_t bit) {
  if (bit < 0 || bit > 63) return;
  {
    TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::ToggleBit"));
    // The 64-bit one is needed because shifting a plain int would be undefined for bits 32 and up.
    // Toggling bit 1 of binary 0101 gives 0111.
    dataBits_ ^= std::uint64_t{1} << bit;
  }
  // The lock of this method is released by now, so the repaint and the handler do not run under
  // it.
  RepaintUnlessInUpdate();
  if (OnBitChanged) OnBitChanged(this, bit);
}

void TQRBBitFieldEdit::DoHandleResize() {
  TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::DoHandleResize"));
  // The default column width depends on the control's width, so a resize needs the full layout and
  // not just CalcSize.
  UpdateLayout();
}

void TQRBBitFieldEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::EnabledChange) {
    TBAutoLock lock(data_.lock, true, QRB_LOCK_SITE("TQRBBitFieldEdit::changeEvent"));
    renderFont_ = font();
    renderEnabled_ = isEnabled();
    // Only the font affects the measured label widths; a change of the enabled state just needs
    // new colours.
    if (event->type() == QEvent::FontChange) CalcSize();
    RepaintUnlessInUpdate();
  }
  TQRBBaseControl::changeEvent(event);
}

}  // namespace Basecontrol
