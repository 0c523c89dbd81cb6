// The registry of list pages: a page registered without the trailing flag comes before the
// trailing ones, and the trailing pages' links to other pages follow them to their new places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Mixplan/ListPagesFrame.h"

TEST(ListPageRegistry, APageBeforeTrailingPagesMovesTheirLinksAlong) {
  const std::wstring frameClass = L"TRegistryTestOnlyFrm";
  Mixplan::TListPageDef first;
  first.caption = L"First";
  Mixplan::RegisterListPage(frameClass, first);
  Mixplan::TListPageDef master;
  master.caption = L"Master";
  master.trailing = true;
  Mixplan::RegisterListPage(frameClass, master);
  Mixplan::TListPageDef slave;
  slave.caption = L"Slave";
  slave.trailing = true;
  slave.besidePrevious = true;
  slave.contextMasterPage = 1;
  slave.follows = {Mixplan::TListPageFollow{0, 1, {1}}, Mixplan::TListPageFollow{1, 1, {7}}};
  Mixplan::RegisterListPage(frameClass, slave);
  // Registered later, placed before the trailing pages.
  Mixplan::TListPageDef later;
  later.caption = L"Later";
  Mixplan::RegisterListPage(frameClass, later);

  const std::vector<Mixplan::TListPageDef>* pages = Mixplan::ListPagesOf(frameClass);
  ASSERT_NE(pages, nullptr);
  std::vector<std::wstring> captions;
  for (const auto& page : *pages) captions.push_back(page.caption);
  EXPECT_EQ(captions, (std::vector<std::wstring>{L"First", L"Later", L"Master", L"Slave"}));
  const Mixplan::TListPageDef& moved = pages->at(3);
  EXPECT_EQ(moved.contextMasterPage, 2) << "still the master page";
  ASSERT_EQ(moved.follows.size(), 2u);
  EXPECT_EQ(moved.follows[0].page, 0) << "a page before the new one keeps its place";
  EXPECT_EQ(moved.follows[1].page, 2);
}
