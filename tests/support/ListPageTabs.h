#pragma once
// Finding a list frame's page by its controller's kind and bringing its tab to the front, so
// that a program case does not depend on the place the page was registered at.
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBECActionList.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Mixplan/ListPagesFrame.h"
#include "Platform/Text.h"

namespace QrbTest {

// The program cases' event pump (MixplanTestSupport.h).
void Pump(int milliseconds);

// The list frame a frame shows: the frame itself, or the list pages a tab host keeps beside its
// own pages (a device's or an audio system's frame); null when it shows none.
inline Mixplan::TListPagesFrm* ListPagesFrameOf(QWidget* frame) {
  if (auto* own = dynamic_cast<Mixplan::TListPagesFrm*>(frame)) return own;
  return frame ? frame->findChild<Mixplan::TListPagesFrm*>() : nullptr;
}

// The list frame a tab host (an audio system's or a mixer's frame) shows on the tab with the
// caption, the tab clicked first: the page frame of the tab, or the list pages kept beside the
// host's own pages; null when the host has no such tab.
inline Mixplan::TListPagesFrm* HostTabFrame(QWidget* host, const QString& caption) {
  if (!host) return nullptr;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab) {
      if (bar->tabText(tab) != caption) continue;
      bar->setCurrentIndex(tab);
      for (Mixplan::TListPagesFrm* frame : host->findChildren<Mixplan::TListPagesFrm*>())
        if (frame->isVisible() && frame->PageCount() > 0) return frame;
      return nullptr;
    }
  return nullptr;
}

// The list frame a frame shows, brought to the front: a host that keeps the list pages beside
// tabs of its own (a device's hardware frame) shows the tab of the list frame's current page.
inline Mixplan::TListPagesFrm* ShownListPagesOf(QWidget* frame) {
  Mixplan::TListPagesFrm* lists = ListPagesFrameOf(frame);
  if (!lists || lists == frame || !lists->Tabs()) return lists;
  const QString current = lists->Tabs()->tabText(lists->Tabs()->currentIndex());
  for (QTabBar* bar : frame->findChildren<QTabBar*>()) {
    if (lists->isAncestorOf(bar)) continue;
    for (int tab = 0; tab < bar->count(); ++tab)
      if (bar->tabText(tab) == current) {
        bar->setCurrentIndex(tab);
        return lists;
      }
  }
  return lists;
}

// The tab that shows the page's widget (itself or beside another page); -1 when none.
inline int TabOfPage(Mixplan::TListPagesFrm& frame, const Mixplan::TListPagesFrm::TPage& page) {
  QTabWidget* tabs = frame.Tabs();
  if (!tabs) return -1;
  for (QWidget* at = page.widget; at; at = at->parentWidget()) {
    const int tab = tabs->indexOf(at);
    if (tab >= 0) return tab;
  }
  return -1;
}

// The page whose controller has the kind, its tab made current; null when the frame has none.
inline Mixplan::TListPagesFrm::TPage* ShowPageOfKind(Mixplan::TListPagesFrm& frame, std::uint32_t kind) {
  Mixplan::TListPagesFrm::TPage* page = frame.PageOfKind(kind);
  if (!page) return nullptr;
  const int tab = TabOfPage(frame, *page);
  if (tab >= 0) frame.Tabs()->setCurrentIndex(tab);
  return page;
}

// The page with the tab caption (or the caption of a page beside another); null when none.
inline Mixplan::TListPagesFrm::TPage* PageCaptioned(Mixplan::TListPagesFrm& frame, const std::wstring& caption) {
  for (std::size_t i = 0; i < frame.PageCount(); ++i)
    if (frame.Page(i).def.caption == caption) return &frame.Page(i);
  return nullptr;
}

// The page of the kind that a tab host (an audio system's or a device's frame) shows on its tab
// with the caption: the tab clicked as a user clicks it (chosen directly when it is scrolled out
// of sight), then waited for until a shown list frame holds the page; null when there is none.
inline Mixplan::TListPagesFrm::TPage* ShowHostTabPage(QWidget* host, const QString& caption, std::uint32_t kind) {
  if (!host) return nullptr;
  for (QTabBar* bar : host->findChildren<QTabBar*>())
    for (int tab = 0; tab < bar->count(); ++tab) {
      if (bar->tabText(tab) != caption) continue;
      if (bar->currentIndex() != tab) {
        const QRect rect = bar->tabRect(tab);
        if (bar->isVisible() && bar->rect().contains(rect)) QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center());
        if (bar->currentIndex() != tab) bar->setCurrentIndex(tab);
      }
      Mixplan::TListPagesFrm::TPage* found = nullptr;
      for (int i = 0; i < 250 && !found; ++i) {
        for (Mixplan::TListPagesFrm* frame : host->findChildren<Mixplan::TListPagesFrm*>())
          if (frame->isVisible() && frame->PageOfKind(kind)) found = frame->PageOfKind(kind);
        if (!found) Pump(20);
      }
      return found;
    }
  return nullptr;
}

// The button of the page that carries the controller's action record of the name ("ECA_ADD"):
// the page's own "Btn" name, else the button a frame renamed; null when the page has none.
inline QPushButton* PageButtonOf(Mixplan::TListPagesFrm::TPage& page, const char* record) {
  if (auto* button = page.widget->findChild<QPushButton*>(QStringLiteral("Btn") + QString::fromLatin1(record)))
    return button;
  Qrbobjedit::TQRBECActionList* records = page.controller ? page.controller->GetActionList() : nullptr;
  for (std::size_t i = 0; records && i < page.def.buttons.size() && i < page.buttons.size(); ++i)
    if (Qrbobjedit::TQRBECAction* at = records->Find(page.def.buttons[i]); at && at->Name == Platform::FromUtf8(record))
      return page.buttons[i];
  return nullptr;
}

}  // namespace QrbTest
