#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "QRBData/BlockContainer.h"
#include "QRBData/ObjectRegistry.h"
#include "support/ItemIDTestModel.h"

using namespace Bo_ns;
using namespace QrbTest;

namespace {

struct ProviderModel {
  TObjectIDSchema schema = MakeUserSchema();
  TTestProject project;
  TQRBItemIDDef definition{&schema, GetNoFilter()};
  TQRBItemIDBitsDef bitsDefinition{&schema, GetNoFilter(), 0};
  QrbTest::TTestNode holder{nullptr, 500};
};

class FakeSpace : public IIDSpace {
 public:
  explicit FakeSpace(std::set<std::uint32_t> used) : used_(std::move(used)) {}
  bool ExistsID(const std::uint32_t& id) override { return used_.count(id) != 0; }
  std::uint32_t GetHighestUniqueID(const std::uint32_t& lower,
                                   const std::uint32_t& upper) override {
    std::uint32_t m = used_.empty() ? lower - 1 : std::max(lower - 1, *used_.rbegin());
    return m < upper ? m + 1 : GetLowestUniqueID(lower);
  }
  std::uint32_t GetLowestUniqueID(const std::uint32_t& lower) override {
    std::uint32_t id = lower;
    while (used_.count(id)) ++id;
    return id;
  }
  void RecalcIDs(std::uint32_t) override {}
  int GetFreeIDCount(std::uint32_t, std::uint32_t) override { return 0; }

 private:
  std::set<std::uint32_t> used_;
};

}  // namespace

TEST(ItemIDProvider, RenumberingFollowsEveryReferenceAndBitField) {
  ProviderModel m;
  TNumbered gone(2, &m.project, &m.schema);
  TNumbered u1(1, &m.project, &m.schema), u4(4, &m.project, &m.schema),
      u9(9, &m.project, &m.schema);
  TItemID toGone(&m.holder, &m.project, 0, &m.definition);
  TItemID to4(&m.holder, &m.project, 0, &m.definition);
  TItemID to9(&m.holder, &m.project, 0, &m.definition);
  TItemID to1(&m.holder, &m.project, 0, &m.definition);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.bitsDefinition);
  toGone.SetID(2, true);
  to4.SetID(4, true);
  to9.SetID(9, true);
  to1.SetID(1, true);
  bits.SetID((1u << 2) | (1u << 4) | (1u << 9), true);

  gone.provider.UpdateReferences(nullptr);

  EXPECT_EQ(u1.provider.GetID(), 1u);
  EXPECT_EQ(u4.provider.GetID(), 2u);
  EXPECT_EQ(u9.provider.GetID(), 3u);
  EXPECT_EQ(to1.GetID(), 1u);
  EXPECT_EQ(to4.GetID(), 2u);
  EXPECT_EQ(to9.GetID(), 3u);
  EXPECT_EQ(toGone.GetID(), m.schema.noneID);
  EXPECT_FALSE(gone.provider.GetState().test(IDP_STATE_ASSIGNED));
  // The deleted user's bit is cleared, then 4 and 9 move down to 2 and 3.
  EXPECT_EQ(bits.GetID(), (1u << 2) | (1u << 3));
  EXPECT_EQ(to4.GetProvider(), &u4.provider);
  EXPECT_EQ(to9.GetProvider(), &u9.provider);
}

TEST(ItemIDProvider, DisplacedProviderTakesAFreeIDInsteadOfZero) {
  ProviderModel m;
  TNumbered gone(5, &m.project, &m.schema);
  // Two users share ID 1 (a damaged file); renumbering must not leave either at 0.
  TNumbered a(1, &m.project, &m.schema), b(1, &m.project, &m.schema), c(3, &m.project, &m.schema);
  TItemID toC(&m.holder, &m.project, 0, &m.definition);
  toC.SetID(3, true);
  gone.provider.UpdateReferences(nullptr);
  std::vector<std::uint32_t> ids = {a.provider.GetID(), b.provider.GetID(), c.provider.GetID()};
  for (std::uint32_t id : ids) {
    EXPECT_GE(id, m.schema.lowestID);
    EXPECT_LE(id, m.schema.highestID);
  }
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(toC.GetProvider(), &c.provider);
}

// Each deletion renumbers the users left: the full renumbering of the list in ID order, each
// reference following its user. The expected IDs are those of that full renumbering.
TEST(ItemIDProvider, RenumberingAfterDeletionsGivesTheFullRenumbering) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> ids;
    // Indices into ids, deleted in this order.
    std::vector<std::size_t> deleted;
    // The users' IDs at the end in the order of ids (0 for a deleted one).
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {"the first", {1, 2, 3, 4, 5}, {0}, {0, 1, 2, 3, 4}},
      {"a middle one", {1, 2, 3, 4, 5}, {2}, {1, 2, 0, 3, 4}},
      {"the last", {1, 2, 3, 4, 5}, {4}, {1, 2, 3, 4, 0}},
      {"several, first, last and middle", {1, 2, 3, 4, 5, 6, 7, 8}, {0, 7, 3, 4},
       {0, 1, 2, 0, 0, 3, 4, 0}},
      {"each in turn from the front", {1, 2, 3, 4}, {0, 1, 2}, {0, 0, 0, 1}},
      {"listed out of ID order", {5, 3, 1, 4, 2}, {3}, {4, 3, 1, 0, 2}},
      {"gaps before and after the deleted one", {2, 4, 6, 8, 10}, {2}, {1, 2, 0, 3, 4}},
      {"the highest ID of the range", {1, 2, 249, 250}, {1}, {1, 0, 2, 3}},
      {"two users sharing an ID", {1, 1, 2, 6}, {3}, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) {
    ProviderModel m;
    std::vector<std::unique_ptr<TNumbered>> users;
    std::vector<std::unique_ptr<TItemID>> references;
    for (std::uint32_t id : c.ids) {
      users.push_back(std::make_unique<TNumbered>(id, &m.project, &m.schema));
      references.push_back(std::make_unique<TItemID>(&m.holder, &m.project, 0, &m.definition));
      references.back()->SetID(id, true);
    }
    for (std::size_t index : c.deleted) users[index]->provider.UpdateReferences(nullptr);
    // A shared ID names one of its users only: those references are not compared.
    const bool shared = std::set<std::uint32_t>(c.ids.begin(), c.ids.end()).size() != c.ids.size();
    for (std::size_t i = 0; i < c.ids.size(); ++i) {
      const bool gone = std::find(c.deleted.begin(), c.deleted.end(), i) != c.deleted.end();
      if (!gone) {
        EXPECT_EQ(users[i]->provider.GetID(), c.expected[i]) << c.what << " user " << i;
      }
      if (!shared) {
        EXPECT_EQ(references[i]->GetID(), gone ? m.schema.noneID : c.expected[i])
            << c.what << " reference " << i;
      }
    }
  }
}

TEST(ItemIDProvider, ChangeMovesReferencesOnlyWhenAssignedAndSet) {
  struct Case {
    const char* what;
    bool assigned;
    std::uint32_t from;
    std::uint32_t to;
    bool moves;
  };
  const Case cases[] = {
      {"assigned provider", true, 7, 8, true},
      {"to the current ID", true, 7, 7, false},
      {"from the none ID", true, 0, 8, false},
      {"unassigned provider", false, 7, 8, false},
  };
  for (const Case& c : cases) {
    ProviderModel m;
    QrbTest::TTestNode owner(nullptr, c.from);
    owner.SetID(c.from, 1);
    TItemIDProvider provider(&owner, nullptr, &m.project, &m.schema, nullptr);
    if (c.assigned) provider.MarkIDAssigned();
    TItemID reference(&m.holder, &m.project, 0, &m.definition);
    reference.SetID(c.from, true);
    EXPECT_EQ(provider.ChangeOwnerID(c.to), c.moves) << c.what;
    EXPECT_EQ(owner.GetID(), c.to) << c.what;
    EXPECT_EQ(reference.GetID(), c.moves ? c.to : c.from) << c.what;
    EXPECT_FALSE(provider.IsIDChanging()) << c.what;
    EXPECT_EQ(provider.GetOldID(), 0u) << c.what;
  }
}

TEST(ItemIDProvider, NumberPartSetIsTheFullChange) {
  ProviderModel m;
  TNumbered user(4, &m.project, &m.schema);
  TItemID reference(&m.holder, &m.project, 0, &m.definition);
  reference.SetID(4, true);
  user.provider.Set(6);
  EXPECT_EQ(user.provider.GetValue(), 6u);
  EXPECT_EQ(reference.GetID(), 6u);
  EXPECT_EQ(user.provider.GetAsText(false), L"(0x00000006) User.6 (generic)");
}

TEST(ItemIDProvider, AssignNewIDByIDSpace) {
  struct Case {
    std::int32_t type;
    std::uint32_t expected;
  };
  // Used IDs 1, 2 and 4: the lowest free is 3, one above the highest is 5.
  const Case cases[] = {{IDSCHEMA_LOWEST_FREE, 3}, {IDSCHEMA_ABOVE_HIGHEST, 5}, {99, 9}};
  for (const Case& c : cases) {
    ProviderModel m;
    m.schema.type = c.type;
    FakeSpace space({1, 2, 4});
    QrbTest::TTestNode owner(nullptr, 9);
    owner.SetID(9, 1);
    TItemIDProvider provider(&owner, nullptr, &m.project, &m.schema, &space);
    provider.AssignNewID();
    EXPECT_EQ(provider.GetID(), c.expected) << c.type;
    EXPECT_TRUE(provider.GetState().test(IDP_STATE_ASSIGNED));
  }
  // Without an ID space the current ID stays.
  ProviderModel m;
  m.schema.type = IDSCHEMA_LOWEST_FREE;
  QrbTest::TTestNode owner(nullptr, 9);
  owner.SetID(9, 1);
  TItemIDProvider provider(&owner, nullptr, &m.project, &m.schema, nullptr);
  provider.AssignNewID();
  EXPECT_EQ(provider.GetID(), 9u);
}

TEST(ItemIDProvider, OwnAndCompositeNumbers) {
  ProviderModel m;
  TItemIDProvider high(0x12, &m.project, &m.schema), low(0x34, &m.project, &m.schema);
  TItemIDProvider composite(&high, &low, &m.project, &m.schema);
  EXPECT_EQ(composite.GetID(), 0x00120034u);
  high.SetIDValue(0x99, false);
  EXPECT_EQ(composite.GetID(), 0x00120034u);
  composite.ForceID(5);
  EXPECT_EQ(composite.GetID(), 0x00120034u);
  EXPECT_EQ(composite.GetDebugText().substr(0, 21), L"H(0x0012) L(0x0034) U");
  EXPECT_TRUE(high.GetState().test(IDP_STATE_ASSIGNED));
  // Without owner the sort key falls back to the ID.
  EXPECT_EQ(low.GetSortKey(), 0x34);
  QrbTest::TTestNode loose(nullptr, 3);
  TItemIDProvider owned(&loose, nullptr, &m.project, &m.schema, nullptr);
  EXPECT_EQ(owned.GetSortKey(), -1);
  owned.SetSortKey(12);
  EXPECT_EQ(owned.GetSortKey(), 12);
}

TEST(ItemIDProvider, IDTextFallsBackToGenericName) {
  ProviderModel m;
  TItemIDProvider none(0, &m.project, &m.schema), plain(7, &m.project, &m.schema);
  EXPECT_EQ(none.GetIDText(nullptr), L"(no user)");
  EXPECT_EQ(plain.GetIDText(nullptr), L"User.7 (generic)");
}

TEST(ItemIDProvider, IsReferencedByTestsBitModulo32) {
  ProviderModel m;
  TItemIDProvider p3(3, &m.project, &m.schema), p35(35, &m.project, &m.schema),
      p4(4, &m.project, &m.schema);
  TItemIDBits bits(&m.holder, &m.project, 0, &m.bitsDefinition);
  bits.SetID(1u << 3, true);
  EXPECT_TRUE(p3.IsReferencedBy(&bits));
  EXPECT_TRUE(p35.IsReferencedBy(&bits));
  EXPECT_FALSE(p4.IsReferencedBy(&bits));
  TItemID single(&m.holder, &m.project, 0, &m.definition);
  single.SetID(4, true);
  EXPECT_TRUE(p4.IsReferencedBy(&single));
  EXPECT_FALSE(p3.IsReferencedBy(&single));
}

TEST(ItemIDProvider, RandomSchemaDrawsBelowHighest) {
  ProviderModel m;
  m.schema.type = IDSCHEMA_RANDOM;
  m.schema.lowestID = 10;
  m.schema.highestID = 13;
  FakeSpace space({11});
  QrbTest::TTestNode owner(nullptr, 0);
  TItemIDProvider provider(&owner, nullptr, &m.project, &m.schema, &space);
  for (int i = 0; i < 50; ++i) {
    provider.AssignNewID();
    EXPECT_GE(provider.GetID(), 10u);
    EXPECT_LE(provider.GetID(), 12u);
    EXPECT_NE(provider.GetID(), 11u);
  }
}

TEST(ItemIDProvider, BrokerCreatesAProvider) {
  QrbTest::TFrameworkScope scope;
  RegisterItemIDProviderClass(*GetQRBClassBroker());
  TQRBClassInfo* info = nullptr;
  IQRBClass* object = GetQRBClassBroker()->Create(&ClassID_TItemIDProvider, nullptr, info, false);
  ASSERT_NE(dynamic_cast<TItemIDProvider*>(object), nullptr);
  delete object;
}

TEST(ItemIDProvider, TheBrokersProviderTakesItsSettingsFromTheClassInfo) {
  QrbTest::TFrameworkScope scope;
  RegisterItemIDProviderClass(*GetQRBClassBroker());
  ProviderModel m;
  TItemIDProvider high(3, &m.project, &m.schema), low(5, &m.project, &m.schema);
  auto pointer = [](auto* p) { return TQRBPropertyData(static_cast<void*>(p)); };
  const TQRBPropertyData values[] = {pointer(static_cast<IItemRegister*>(&m.project)),
                                     pointer(static_cast<IIDSpace*>(nullptr)),
                                     pointer(&m.schema),
                                     pointer(static_cast<IItemIDProvider*>(nullptr)),
                                     TQRBPropertyData(IDP_MODE_COMPOSITE),
                                     TQRBPropertyData(std::uint32_t{2}),
                                     pointer(static_cast<IItemIDProvider*>(&low)),
                                     pointer(static_cast<IItemIDProvider*>(&high))};
  TQRBClassInfo* info = new TQRBClassInfo(&ClassID_TItemIDProvider, TQRBVarParam(values, 8));
  IQRBClass* object = GetQRBClassBroker()->Create(&ClassID_TItemIDProvider, nullptr, info, false);
  auto* provider = dynamic_cast<TItemIDProvider*>(object);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->GetMode(), IDP_MODE_COMPOSITE);
  EXPECT_EQ(provider->GetRegister(), &m.project);
  EXPECT_EQ(provider->GetSchema(), &m.schema);
  EXPECT_EQ(provider->GetID(), 0x00030005u);
  delete object;
}
