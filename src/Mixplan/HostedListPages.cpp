/*
 * Embeds the list pages registered for a frame class in a host frame, showing them as tabs of the
 * host's own tab bar. listTabOf_ maps host tab indexes to list tab indexes; TabChanged follows it
 * from host to list and ListTabShown goes back, with switching_ keeping the two from calling each
 * other in a circle. Without registered pages the object stays empty and its calls do nothing to
 * the host.
 */
#include "Mixplan/HostedListPages.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include "Mixplan/ListPagesFrame.h"

namespace Mixplan {

HostedListPages::HostedListPages(TBaseFrame* host, const std::wstring& frameClass, QTabBar* tabs,
                                 QStackedWidget* stack, QWidget* pagePanel)
    : tabs_(tabs), stack_(stack), pagePanel_(pagePanel) {
  if (!tabs || !stack || ListPagesMade(frameClass).empty()) return;
  auto* lists = new TListPagesFrm(host, frameClass);
  lists->AfterConstruction();
  lists_ = lists;
  stack->addWidget(lists);
  // The list frame's own tabs are the host's: its tab bar stays hidden.
  std::vector<QString> captions;
  if (QTabWidget* own = lists->Tabs()) {
    own->tabBar()->hide();
    own->setDocumentMode(true);
    for (int i = 0; i < own->count(); ++i) captions.push_back(own->tabText(i));
  } else if (lists->PageCount() > 0) {
    captions.push_back(QString::fromStdWString(lists->Page(0).def.caption));
  }
  // Counted before tabs are added, so captions match only tabs the host already had, each at most
  // once. With "Hardware" alone at 0, the pages "Units", "Items" and "Keys" become tabs 1, 2 and
  // 3, mapped to 0, 1 and 2.
  const int hostTabs = tabs->count();
  for (int listTab = 0; listTab < static_cast<int>(captions.size()); ++listTab) {
    int at = -1;
    for (int i = 0; i < hostTabs && at < 0; ++i)
      if (tabs->tabText(i) == captions[static_cast<std::size_t>(listTab)] && !listTabOf_.count(i)) at = i;
    if (at < 0) at = tabs->addTab(captions[static_cast<std::size_t>(listTab)]);
    listTabOf_[at] = listTab;
  }
  // The host's manager hears the change first; then the list frame or the page panel is shown.
  QObject::connect(tabs, &QTabBar::currentChanged, lists, [this](int index) { TabChanged(index); });
  if (QTabWidget* own = lists->Tabs())
    QObject::connect(own, &QTabWidget::currentChanged, lists, [this](int index) { ListTabShown(index); });
  // The tab already current sends no signal, so the stack is set once by hand.
  TabChanged(tabs->currentIndex());
}

HostedListPages::~HostedListPages() {
  if (TListPagesFrm* lists = lists_.data()) {
    // Cleared first, so a tab change during the freeing falls back to pagePanel_.
    lists_ = nullptr;
    FreeFrame(lists);
  }
}

// -1 marks a tab that belongs to the host itself.
int HostedListPages::ListTabOf(int hostTab) const {
  auto found = listTabOf_.find(hostTab);
  return found == listTabOf_.end() ? -1 : found->second;
}

void HostedListPages::SelectObject(Bo_ns::IBlockObject* object) {
  if (lists_) lists_->SelectObject(object);
}

void HostedListPages::Enable() {
  if (!lists_) return;
  lists_->EnableFrame();
  enabled_ = true;
}

void HostedListPages::Disable() {
  // Disabling without an earlier Enable is ignored.
  if (!lists_ || !enabled_) return;
  lists_->DisableFrame();
  enabled_ = false;
}

void HostedListPages::TabChanged(int hostTab) {
  if (!stack_) return;
  const int listTab = ListTabOf(hostTab);
  if (listTab < 0 || !lists_) {
    if (pagePanel_) stack_->setCurrentWidget(pagePanel_);
    return;
  }
  // Changing the inner tab fires ListTabShown, which must not answer by switching the host again.
  switching_ = true;
  if (QTabWidget* own = lists_->Tabs()) own->setCurrentIndex(listTab);
  switching_ = false;
  stack_->setCurrentWidget(lists_);
}

void HostedListPages::ListTabShown(int listTab) {
  // A list tab chosen on the list frame itself (by a caller that finds a page there) brings
  // its host tab to the front.
  if (switching_ || !tabs_) return;
  for (const auto& [hostTab, shown] : listTabOf_)
    if (shown == listTab) {
      if (tabs_->currentIndex() != hostTab) tabs_->setCurrentIndex(hostTab);
      else TabChanged(hostTab);
      return;
    }
}

}  // namespace Mixplan
