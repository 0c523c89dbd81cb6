/*
 * Keeps a count disc on the tabs of a QTabBar. The disc widget is the only record of a badge: it
 * sits in the tab's right-side button slot and holds the text, so setting, reading and measuring a
 * badge all start by looking it up there by index. Of finds or makes the one helper that hangs on
 * a bar as a direct child and is deleted with it.
 */
#include "Mixplan/ToolTabBadges.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTabBar>
#include <QWidget>
#include <algorithm>

namespace Mixplan {

namespace {

// One tab's disc with its count.
class ToolTabBadgeDisc final : public QWidget {
 public:
  // Mouse events pass through the disc, so a click on it still reaches the tab below. The size has
  // a floor: a font height of 12 gives 16 pixels, a height of 20 gives 22.
  explicit ToolTabBadgeDisc(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToolTabBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int size = std::max(16, fontMetrics().height() + 2);
    setFixedSize(size, size);
  }
  void SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setToolTip(text);
    update();
  }
  const QString& Text() const { return text_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::gray);
    painter.setBrush(Qt::gray);
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
    QFont font = painter.font();
    // Two digits fit the disc.
    if (text_.size() > 1) font.setPointSizeF(font.pointSizeF() * 0.8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

// Null for an index outside the bar, for a tab without a right-side button and for a button of
// another class, which is therefore never read as a badge.
ToolTabBadgeDisc* ToolTabBadgeOn(QTabBar* bar, int index) {
  return index >= 0 && index < bar->count()
             ? dynamic_cast<ToolTabBadgeDisc*>(bar->tabButton(index, QTabBar::RightSide))
             : nullptr;
}

}  // namespace

TToolTabBadges* TToolTabBadges::Of(QTabBar* bar) {
  if (!bar) return nullptr;
  if (auto* badges = bar->findChild<TToolTabBadges*>(QString(), Qt::FindDirectChildrenOnly)) return badges;
  return new TToolTabBadges(bar);
}

TToolTabBadges::TToolTabBadges(QTabBar* bar) : QObject(bar), bar_(bar) {
  setObjectName(QStringLiteral("ToolTabBadges"));
}

// A count of 0 gives "0", not an empty text, so SetBadge shows a disc for it; 99 gives "99" and
// 100 the infinity sign.
QString TToolTabBadges::CountText(unsigned count) {
  return count > 99 ? QString(QChar(0x221E)) : QString::number(count);
}

void TToolTabBadges::SetBadge(int index, const QString& text) {
  if (index < 0 || index >= bar_->count()) return;
  ToolTabBadgeDisc* disc = ToolTabBadgeOn(bar_, index);
  if (text.isEmpty()) {
    if (disc) {
      // The tab gives up its pointer before the disc goes; deleteLater then destroys the widget
      // from the event loop.
      bar_->setTabButton(index, QTabBar::RightSide, nullptr);
      disc->deleteLater();
    }
    return;
  }
  if (!disc) {
    disc = new ToolTabBadgeDisc(bar_);
    disc->SetText(text);
    bar_->setTabButton(index, QTabBar::RightSide, disc);
    return;
  }
  disc->SetText(text);
}

QString TToolTabBadges::BadgeText(int index) const {
  ToolTabBadgeDisc* disc = ToolTabBadgeOn(bar_, index);
  return disc ? disc->Text() : QString();
}

QRect TToolTabBadges::BadgeRect(int index) const {
  ToolTabBadgeDisc* disc = ToolTabBadgeOn(bar_, index);
  return disc ? disc->geometry() : QRect();
}

}  // namespace Mixplan
