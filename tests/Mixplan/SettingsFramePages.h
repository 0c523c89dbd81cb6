#pragma once
// The list frame that shows a list page on the rows whose settings frames have tabs: the frame
// itself when it is a list frame, else the page of the frame's tabs that holds the list page,
// that tab shown; null when none.
#include <QTabBar>
#include <string>

#include "Mixplan/BaseFrame.h"
#include "Mixplan/ListPagesFrame.h"
#include "Mixplan/SubFrameManager.h"
#include "MixplanTestSupport.h"

namespace QrbTest {

inline Mixplan::TListPagesFrm* ListFrameWithPage(Mixplan::TBaseFrame* frame, const std::wstring& pageCaption) {
  auto holds = [&pageCaption](Mixplan::TBaseFrame* shown) {
    auto* list = dynamic_cast<Mixplan::TListPagesFrm*>(shown);
    for (std::size_t i = 0; list && i < list->PageCount(); ++i)
      if (list->Page(i).def.caption == pageCaption) return list;
    return static_cast<Mixplan::TListPagesFrm*>(nullptr);
  };
  if (auto* list = dynamic_cast<Mixplan::TListPagesFrm*>(frame)) return list;
  auto* manager = frame ? dynamic_cast<Mixplan::TSubFrameManager*>(frame->GetSubFrameManager()) : nullptr;
  if (!manager || !manager->GetTabControl()) return nullptr;
  if (Mixplan::TListPagesFrm* shown = holds(manager->GetCurrentFrame())) return shown;
  for (int tab = 0; tab < manager->GetTabControl()->count(); ++tab) {
    manager->GetTabControl()->setCurrentIndex(tab);
    Pump();
    if (Mixplan::TListPagesFrm* shown = holds(manager->GetCurrentFrame())) return shown;
  }
  return nullptr;
}

}  // namespace QrbTest
