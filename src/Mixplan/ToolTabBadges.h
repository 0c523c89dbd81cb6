#pragma once
// TToolTabBadges: the count badges of the tool dock's tabs. A grey disc at the right end of a
// tab shows the count its caption holds ("∞" above 99); a tab whose page has no count has no
// badge. Each disc is the tab's right-side button, so the tab keeps room for it.
#include <QObject>
#include <QRect>
#include <QString>

class QTabBar;

namespace Mixplan {

class TToolTabBadges final : public QObject {
  Q_OBJECT

 public:
  // The bar's badges, made on first use.
  static TToolTabBadges* Of(QTabBar* bar);
  explicit TToolTabBadges(QTabBar* bar);

  // An empty text takes the tab's badge away.
  void SetBadge(int index, const QString& text);
  QString BadgeText(int index) const;
  // Where the tab's badge is drawn, in bar coordinates; empty without a badge.
  QRect BadgeRect(int index) const;
  // The count's text as its badge shows it.
  static QString CountText(unsigned count);

 private:
  QTabBar* bar_;
};

}  // namespace Mixplan
