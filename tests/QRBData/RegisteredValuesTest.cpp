/*
 * Checks that a registered value enters its registry when it is made, leaves it when it is
 * destroyed, and counts its index among the values of the same owner only. Owners and registries
 * are declared before the values that point to them, so they outlive them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "QRBData/RegisteredValues.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

// An owner with two registered values declared in this order.
struct ValueHolder {
  // Members are initialised in the order of their declaration, and the tests rely on it: first
  // gets index 0 and second index 1.
  ValueHolder(IBlockObject* owner, TRegisteredValues* registry)
      : first(owner, registry), second(7, owner, registry) {}
  THexNumRegistered<std::uint32_t> first;
  THexNumRegistered<std::uint32_t> second;
};

TEST(RegisteredValue, WithoutRegistryItIsInNone) {
  QrbTest::TTestNode owner(nullptr, 1);
  THexNumRegistered<std::uint32_t> value(5, &owner, nullptr);
  // With a null registry both calls do nothing, and the index stays at -1.
  value.Register();
  value.Unregister();
  EXPECT_EQ(value.GetIndexInRegistry(), -1);
  EXPECT_EQ(value.GetRegistry(), nullptr);
  EXPECT_EQ(value.GetValue(), 5u);
}

TEST(RegisteredValue, IndexCountsOnlyTheValuesOfTheSameOwner) {
  QrbTest::TTestNode ownerA(nullptr, 1), ownerB(nullptr, 2);
  TRegisteredValues registry;
  ValueHolder a(&ownerA, &registry);
  ValueHolder b(&ownerB, &registry);
  EXPECT_EQ(registry.size(), 4u);
  EXPECT_EQ(a.first.GetIndexInRegistry(), 0);
  EXPECT_EQ(a.second.GetIndexInRegistry(), 1);
  EXPECT_EQ(b.first.GetIndexInRegistry(), 0);
  EXPECT_EQ(b.second.GetIndexInRegistry(), 1);
  EXPECT_EQ(a.first.GetOwner(), &ownerA);
}

TEST(RegisteredValue, ANewOwnerKeepsTheEntryAndCountsThere) {
  QrbTest::TTestNode ownerA(nullptr, 1), ownerB(nullptr, 2);
  TRegisteredValues registry;
  ValueHolder a(&ownerA, &registry);
  // The result tells whether the owner changed, so setting the present owner again gives false.
  EXPECT_FALSE(a.second.SetParent(&ownerA));
  EXPECT_TRUE(a.second.SetParent(&ownerB));
  EXPECT_EQ(registry.size(), 2u);
  EXPECT_EQ(a.second.GetIndexInRegistry(), 0);  // the only value of ownerB
  EXPECT_EQ(a.first.GetIndexInRegistry(), 0);
}

TEST(RegisteredValue, DestroyedAndCopiedValuesLeaveAndEnterOnTheirOwn) {
  QrbTest::TTestNode owner(nullptr, 1);
  TRegisteredValues registry;
  auto value = std::make_unique<THexNumRegistered<std::uint32_t>>(0x10, &owner, &registry);
  // After the reset this pointer serves only as a key to look for and must not be dereferenced.
  IRegisteredValue* entry = value.get();
  {
    THexNumRegistered<std::uint32_t> copy(*value);
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(copy.GetValue(), 0x10u);
    EXPECT_EQ(copy.GetOwner(), &owner);
    EXPECT_EQ(copy.GetRegistry(), &registry);
  }
  EXPECT_EQ(registry.size(), 1u);
  // Assigning takes the number only; the value stays registered as itself.
  TRegisteredValues other;
  THexNumRegistered<std::uint32_t> elsewhere(0x20, &owner, &other);
  *value = elsewhere;
  EXPECT_EQ(value->GetValue(), 0x20u);
  EXPECT_EQ(value->GetRegistry(), &registry);
  value.reset();
  EXPECT_EQ(registry.count(entry), 0u);
  EXPECT_TRUE(registry.empty());
  EXPECT_EQ(other.size(), 1u);
}

}  // namespace
