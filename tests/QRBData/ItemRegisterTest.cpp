/*
 * Checks how a project links ID references to the providers of those IDs. A test puts providers
 * and a reference on one project, gives the reference a number with SetID, then asks for the
 * result: GetCachedProvider and GetProviderReferences show the links the project holds, while
 * GetProvider also finds a provider the cache does not have yet. Providers and references are
 * declared after their project, so they are destroyed before it.
 */
#include <gtest/gtest.h>

#include "QRBData/ObjectsList.h"
#include "support/ItemIDTestModel.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

// The members are built in this order, so the schema exists when the definition takes its address.
// Tests declare the model before the project, which keeps both alive until the project is gone.
struct RegisterModel {
  TObjectIDSchema schema = MakeUserSchema();
  TQRBItemIDDef definition{&schema, GetNoFilter()};
  QrbTest::TTestNode holder{nullptr, 500};
};

struct Recorder {
  static void Record(void* data, IItemRegister*, IItemIDProvider* provider, int code) {
    static_cast<Recorder*>(data)->events.emplace_back(code, provider);
  }
  // The providers are bare pointers and may be gone by the time the events are read: compare them,
  // but do not follow them.
  std::vector<std::pair<int, IItemIDProvider*>> events;
};

}  // namespace

TEST(ItemRegister, NoIDCheckLevelsDeferTheCache) {
  RegisterModel m;
  // Starts inside a no-ID-check period at level 1, so the SetID below links nothing yet.
  TTestProject project(false);
  EXPECT_TRUE(project.IsNoIDCheck());
  TItemIDProvider user(4, &project, &m.schema);
  TItemID reference(&m.holder, &project, 0, &m.definition);
  reference.SetID(4, true);
  TRegisteredValues refs;
  EXPECT_EQ(project.GetProviderReferences(&user, refs), 0);
  EXPECT_EQ(project.GetCachedProvider(&reference), nullptr);
  // Still found by a walk over the schema's providers.
  EXPECT_EQ(reference.GetProvider(), &user);

  // The level goes from 1 to 2, back to 1 and, with the third call, to 0. Only reaching 0 links
  // the waiting reference, and the count for user goes from 0 to 1.
  project.SetNoIDCheck(true);
  project.SetNoIDCheck(false);
  EXPECT_TRUE(project.IsNoIDCheck()) << "a nested pair keeps the outer level";
  project.SetNoIDCheck(false);
  EXPECT_FALSE(project.IsNoIDCheck());
  EXPECT_EQ(project.GetCachedProvider(&reference), &user);
  EXPECT_EQ(project.GetProviderReferences(&user, refs), 1);
  project.SetNoIDCheck(false);
  EXPECT_FALSE(project.IsNoIDCheck()) << "below 0 stays off";
}

TEST(ItemRegister, ChangeAtLevelZeroRelinksButLeavesTheEntryStale) {
  RegisterModel m;
  TTestProject project;
  TItemIDProvider a(4, &project, &m.schema), b(5, &project, &m.schema);
  TItemID reference(&m.holder, &project, 0, &m.definition);
  reference.SetID(4, true);
  // With no period open, the second change moves the reference from a's set to b's at once, giving
  // 0 and 1. The cache entry still answers null, and GetProvider gets to b without it.
  reference.SetID(5, true);
  TRegisteredValues refs;
  EXPECT_EQ(project.GetProviderReferences(&a, refs), 0);
  EXPECT_EQ(project.GetProviderReferences(&b, refs), 1);
  EXPECT_EQ(project.GetCachedProvider(&reference), nullptr);
  EXPECT_EQ(reference.GetProvider(), &b);
}

// The end of a no-ID-check period links the entries that went stale before or during it, and
// none of a reference that has gone meanwhile.
TEST(ItemRegister, ThePeriodsEndLinksEveryStaleEntryAndForgetsTheReferencesGone) {
  RegisterModel m;
  TTestProject project;
  TItemIDProvider a(4, &project, &m.schema), b(5, &project, &m.schema);
  TItemID before(&m.holder, &project, 0, &m.definition);
  before.SetID(5, true);
  ASSERT_EQ(project.GetCachedProvider(&before), nullptr);
  {
    TItemID gone(&m.holder, &project, 0, &m.definition);
    gone.SetID(4, true);
  }
  project.SetNoIDCheck(true);
  TItemID during(&m.holder, &project, 0, &m.definition);
  during.SetID(4, true);
  EXPECT_EQ(project.GetCachedProvider(&during), nullptr);
  project.SetNoIDCheck(false);
  EXPECT_EQ(project.GetCachedProvider(&before), &b);
  EXPECT_EQ(project.GetCachedProvider(&during), &a);
  TRegisteredValues refs;
  // Only during is counted; a leftover of gone, which also had ID 4, would make it 2.
  EXPECT_EQ(project.GetProviderReferences(&a, refs), 1);
  // A period without changes leaves the links as they are.
  project.SetNoIDCheck(true);
  project.SetNoIDCheck(false);
  EXPECT_EQ(project.GetCachedProvider(&during), &a);
  during.SetID(5, true);
  refs.clear();
  EXPECT_EQ(project.GetProviderReferences(&b, refs), 2);
}

TEST(ItemRegister, FindProviderRules) {
  RegisterModel m;
  TTestProject project;
  // Two providers may hold the same ID. Once first is unassigned the lookup passes over it, though
  // it still exists, and 7 leads to second.
  TItemIDProvider first(7, &project, &m.schema), second(7, &project, &m.schema);
  const std::uint32_t seven = 7, eight = 8;
  EXPECT_EQ(project.FindProvider(&m.schema, nullptr, &seven), &first)
      << "registration order decides";
  first.UpdateReferences(nullptr);  // no longer assigned
  EXPECT_EQ(project.FindProvider(&m.schema, nullptr, &seven), &second);
  EXPECT_EQ(project.FindProvider(&m.schema, nullptr, &eight), nullptr);

  // During a change a provider is found by its old and by its new ID.
  QrbTest::TTestNode owner(nullptr, 20);
  owner.SetID(20, 1);
  TItemIDProvider moving(&owner, nullptr, &project, &m.schema, nullptr);
  // A provider built on an owner node is not assigned until it is marked, unlike those built from
  // a number above.
  moving.MarkIDAssigned();
  TItemID reference(&m.holder, &project, 0, &m.definition);
  reference.SetID(20, true);
  // The reference follows while the provider is between IDs 20 and 21.
  moving.ChangeID(21);
  // The test never sets 21 on the reference: ChangeID carries the new number to it, and its lookup
  // still ends at the same provider.
  EXPECT_EQ(reference.GetID(), 21u);
  EXPECT_EQ(reference.GetProvider(), &moving);
}

TEST(ItemRegister, ListsCountUnassignedButShowOnlyAssigned) {
  RegisterModel m;
  TTestProject project;
  TItemIDProvider b(9, &project, &m.schema), a(3, &project, &m.schema);
  QrbTest::TTestNode owner(nullptr, 5);
  // Never marked as assigned, so it is the third in the returned count but missing from the list.
  TItemIDProvider unassigned(&owner, nullptr, &project, &m.schema, nullptr);
  TObjectsList list;
  EXPECT_EQ(project.ListProviders(&m.schema, list), 3);
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.GetItem(0).GetValue(), 9);

  TObjectsList filtered;
  project.FilterObjectProviderIDs(nullptr, &m.definition, filtered);
  ASSERT_EQ(filtered.Count(), 2u);
  EXPECT_EQ(filtered.GetItem(0).GetValue(), 3) << "sorted by sort key, here the ID";

  TObjectIDSchema other(L"Other", 78, 1, 9, 0, L"", 0, 0, GetUIntConverter(), nullptr);
  TQRBItemIDDef otherDef(&other, GetNoFilter());
  TObjectsList untouched;
  untouched.Add(TListObject(5, L"b"));
  untouched.Add(TListObject(1, L"a"));
  project.FilterObjectProviderIDs(nullptr, &otherDef, untouched);
  EXPECT_EQ(untouched.GetItem(0).GetValue(), 5) << "no providers: the list stays unsorted";
}

TEST(ItemRegister, CallbackCodes) {
  RegisterModel m;
  TTestProject project;
  Recorder first, second;
  project.SetOnChange(&Recorder::Record, &first);
  // Hooking up the same function and data again adds no event: the expected codes hold a single 5.
  project.SetOnChange(&Recorder::Record, &first);
  { TItemIDProvider provider(4, &project, &m.schema); }
  project.SetOnChange(&Recorder::Record, &second);
  std::vector<int> codes;
  for (auto& e : first.events) codes.push_back(e.first);
  // 5 comes on hooking up, 1 to 4 over the provider's short life, and 6 when another recorder
  // takes the hook and gets a 5 of its own.
  EXPECT_EQ(codes, (std::vector<int>{5, 1, 2, 3, 4, 6}));
  ASSERT_EQ(second.events.size(), 1u);
  EXPECT_EQ(second.events[0].first, 5);
}

TEST(ItemRegister, BitFieldOfOneByteSchemaLinksBitsZeroToSeven) {
  TObjectIDSchema schema = MakeUserSchema(IDSCHEMA_SEQUENTIAL, GetByteConverter());
  TQRBItemIDBitsDef definition(&schema, GetNoFilter(), 0);
  TTestProject project;
  QrbTest::TTestNode holder(nullptr, 1);
  TItemIDProvider p2(2, &project, &schema), p9(9, &project, &schema);
  TItemIDBits bits(&holder, &project, 0, &definition);
  // The mask is 4 + 512 = 516. A one-byte schema covers bits 0 to 7, so bit 2 links p2 while bit 9
  // links nothing, even though a provider 9 exists.
  bits.SetID((1u << 2) | (1u << 9), true);
  TRegisteredValues refs;
  EXPECT_EQ(project.GetProviderReferences(&p2, refs), 1);
  refs.clear();
  EXPECT_EQ(project.GetProviderReferences(&p9, refs), 0);
}

TEST(ItemRegister, FindsByTypeName) {
  QrbTest::TFrameworkScope scope;
  // Static, so the definition handed to the broker does not point at a schema that ended with the
  // test body.
  static TObjectIDSchema schema = MakeUserSchema();
  GetQRBClassBroker()->RegisterTypeDef(L"TestUserID", new TQRBItemIDDef(&schema, GetNoFilter()));
  TTestProject project;
  TItemIDProvider user(6, &project, &schema);
  const std::uint32_t six = 6;
  EXPECT_EQ(project.FindProviderByTypeName(L"testuserid", &six), &user);
  TObjectsList list;
  EXPECT_EQ(project.ListIDDefinitions(list, true), 1);
  EXPECT_EQ(list.GetItem(0).GetSubValue(), 1);
}

// A reference given a parent names the items numbered under that parent; it forgets a parent that
// goes, and it takes another ID type into that type's set of references.
TEST(ItemRegister, AReferenceGivenAParentFindsItsItemsUnderItAndForgetsItWhenItGoes) {
  RegisterModel m;
  TTestProject project;
  TObjectIDSchema mixers(L"Mixers", 78, 0, 3, 255, L"(none)", 254, IDSCHEMA_SEQUENTIAL,
                         GetUIntConverter(), nullptr);
  TQRBItemIDDef other(&mixers, GetNoFilter());
  // Held by pointer because the test destroys each parent while a reference still names it.
  auto first = std::make_unique<TItemIDProvider>(0, &project, &mixers);
  auto second = std::make_unique<TItemIDProvider>(1, &project, &mixers);
  // One item 4 under each parent.
  QrbTest::TTestNode ownerA(nullptr, 4), ownerB(nullptr, 4);
  ownerA.SetID(4, 1);
  ownerB.SetID(4, 1);
  TItemIDProvider underFirst(&ownerA, first.get(), &project, &m.schema, nullptr);
  TItemIDProvider underSecond(&ownerB, second.get(), &project, &m.schema, nullptr);
  underFirst.MarkIDAssigned();
  underSecond.MarkIDAssigned();

  TItemID reference(&m.holder, &project, 0, &m.definition);
  reference.SetID(4, true);
  EXPECT_EQ(reference.GetParentProvider(), nullptr);
  EXPECT_EQ(reference.GetProvider(), nullptr) << "without a parent neither item matches";
  // underFirst was registered earlier, so finding underSecond here shows that the parent decides
  // and not the order.
  reference.SetParentProvider(second.get());
  EXPECT_EQ(reference.GetProvider(), &underSecond);
  reference.SetParentProvider(first.get());
  EXPECT_EQ(reference.GetProvider(), &underFirst);
  TRegisteredValues refs;
  EXPECT_EQ(project.GetProviderReferences(&underFirst, refs), 1);

  // A copy names the same item under the same parent.
  std::unique_ptr<IQRBClass> copy(reference.Clone());
  auto* copied = dynamic_cast<TItemID*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->GetParentProvider(), first.get());
  EXPECT_EQ(copied->GetProvider(), &underFirst);

  // The parent goes: both forget it and find nothing, rather than a freed provider.
  first.reset();
  EXPECT_EQ(reference.GetParentProvider(), nullptr);
  EXPECT_EQ(copied->GetParentProvider(), nullptr);
  EXPECT_EQ(reference.GetProvider(), nullptr);
  reference.SetParentProvider(second.get());
  EXPECT_EQ(reference.GetProvider(), &underSecond);
  copy.reset();
  second.reset();
  EXPECT_EQ(reference.GetParentProvider(), nullptr);

  // Another ID type: the reference leaves the old type's references for the new one's, its
  // number kept.
  TRegisteredValues* before = project.GetSchemaReferences(&m.schema);
  TRegisteredValues* after = project.GetSchemaReferences(&mixers);
  ASSERT_EQ(before->count(reference.AsRegisteredValue()), 1u);
  EXPECT_FALSE(reference.SetDefinition(&m.definition)) << "the type it has";
  EXPECT_TRUE(reference.SetDefinition(&other));
  EXPECT_EQ(reference.GetDefinition(), &other);
  EXPECT_EQ(reference.GetID(), 4u);
  EXPECT_EQ(before->count(reference.AsRegisteredValue()), 0u);
  EXPECT_EQ(after->count(reference.AsRegisteredValue()), 1u);
}
