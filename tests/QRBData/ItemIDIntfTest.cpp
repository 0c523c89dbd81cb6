/*
 * Checks which providers a filter admits and in what order providers and list entries are sorted.
 * A filter answers yes or no and can also give its reason through an optional result. Sorting a
 * list asks the sorter for entries that carry a provider, and falls back to the entries' numeric
 * values where there is no sorter or no provider.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectsList.h"
#include "support/ItemIDTestModel.h"

using namespace Bo_ns;
using namespace QrbTest;

TEST(ItemIDFilters, NoDefaultRefusesTheNoneID) {
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  TItemIDProvider none(0, &project, &schema), user(3, &project, &schema);
  TFilterNoDefault filter;
  EXPECT_FALSE(filter.Include(nullptr, &none, &schema, nullptr));
  EXPECT_TRUE(filter.Include(nullptr, &user, &schema, nullptr));
  TObjectIDResult result;
  // The same answer with a result supplied: -6 for the refusal, then 1 for the acceptance, written
  // over it in the same object.
  EXPECT_FALSE(filter.Include(nullptr, &none, &schema, &result));
  EXPECT_EQ(result.status, -6);
  EXPECT_TRUE(filter.Include(nullptr, &user, &schema, &result));
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(GetNoFilter()->Include(nullptr, &none, &schema, nullptr));
  EXPECT_TRUE(TObjectIDFilter::IsNoneEntry(nullptr, &none, &schema));
  EXPECT_FALSE(TObjectIDFilter::IsNoneEntry(nullptr, &user, &schema));
}

TEST(ItemIDSorters, UIDSorterOrdersByOwnerPath) {
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  QrbTest::TTestNode root1(nullptr, 1);
  QrbTest::TTestNode at12(&root1, 2), at11(&root1, 1);
  QrbTest::TTestNode at125(&at12, 5);
  TItemIDProvider p12(&at12, nullptr, &project, &schema, nullptr);
  TItemIDProvider p11(&at11, nullptr, &project, &schema, nullptr);
  TItemIDProvider p125(&at125, nullptr, &project, &schema, nullptr);
  TItemIDProvider loose(3, &project, &schema);
  TUIDSorter sorter;
  // The paths are compared from the root down: 1.2 comes before 1.2.5 as its beginning, and after
  // 1.1. A provider without an owner precedes them.
  EXPECT_LT(sorter.Compare(&p12, &p125, nullptr), 0);
  EXPECT_GT(sorter.Compare(&p12, &p11, nullptr), 0);
  EXPECT_LT(sorter.Compare(&loose, &p11, nullptr), 0);
}

TEST(ItemIDSorters, ListOrderUsesSorterForProvidersElseValue) {
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  TItemIDProvider a(5, &project, &schema), b(2, &project, &schema);
  a.SetSortKey(1);
  b.SetSortKey(9);
  TObjectsList list;
  list.Add(TListObject(b.AsClass(), 2, L"b"));
  list.Add(TListObject(a.AsClass(), 5, L"a"));
  // Sort keys and IDs are set against each other: key 1 belongs to ID 5 and key 9 to ID 2. The
  // sorter therefore puts 5 first, and sorting without one puts 2 first.
  list.Sort(TObjectIDSortLess(GetDefaultObjectIDSort(), nullptr));
  EXPECT_EQ(list.GetItem(0).GetValue(), 5);
  list.Sort(TObjectIDSortLess(nullptr, nullptr));
  EXPECT_EQ(list.GetItem(0).GetValue(), 2);
  TObjectsList plain;
  // As an unsigned number -1 is 0xFFFFFFFF, so it comes after 3.
  plain.Add(TListObject(-1, L"high"));
  plain.Add(TListObject(3, L"low"));
  plain.Sort(TObjectIDSortLess(GetDefaultObjectIDSort(), nullptr));
  EXPECT_EQ(plain.GetItem(0).GetValue(), 3) << "values compare unsigned";
}
