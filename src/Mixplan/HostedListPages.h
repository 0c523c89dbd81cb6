#pragma once
// HostedListPages: the list pages registered under a frame class, kept inside a frame of that
// class whose own tabs come first. A list tab whose caption is one of the frame's tabs shows on
// that tab; every other list tab gets a tab of its own after the frame's tabs. The list frame
// lives as long as its host, so that its pages keep their lists over tab changes.
#include <QPointer>
#include <map>
#include <string>

#include "Mixplan/ListPagesFrame.h"

class QStackedWidget;
class QTabBar;
class QWidget;

namespace Bo_ns {
class IBlockObject;
}

namespace Mixplan {

class TBaseFrame;
class TListPagesFrm;

class HostedListPages {
 public:
  // Puts the list frame (when the class has pages to show) beside the page panel in the stack;
  // call after the host's tabs are built.
  HostedListPages(TBaseFrame* host, const std::wstring& frameClass, QTabBar* tabs, QStackedWidget* stack,
                  QWidget* pagePanel);
  ~HostedListPages();
  HostedListPages(const HostedListPages&) = delete;
  HostedListPages& operator=(const HostedListPages&) = delete;

  TListPagesFrm* Frame() const { return lists_.data(); }
  // The list tab a host tab shows; -1 when it shows a page of the host.
  int ListTabOf(int hostTab) const;
  void SelectObject(Bo_ns::IBlockObject* object);
  void Enable();
  void Disable();
  // Shows the list frame or the page panel for the host's current tab.
  void TabChanged(int hostTab);

 private:
  void ListTabShown(int listTab);

  QPointer<TListPagesFrm> lists_;
  QPointer<QTabBar> tabs_;
  QPointer<QStackedWidget> stack_;
  QPointer<QWidget> pagePanel_;
  std::map<int, int> listTabOf_;
  bool switching_ = false;
  bool enabled_ = false;
};

}  // namespace Mixplan
