#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "QRBData/IDIndex.h"

using Bo_ns::IBlockObject;
using Bo_ns::TBoIDIndex;

namespace {

IBlockObject* Fake(std::uint32_t n) {
  return reinterpret_cast<IBlockObject*>(std::uintptr_t{n} * 16 + 0x1000);
}

}  // namespace

// The index answers exactly like a plain map through long runs of entries and removals, for
// dense, patterned and random IDs (patterns that share low bits must not pile up on one slot).
TEST(IDIndex, AnswersLikeAMapForDensePatternedAndRandomIDs) {
  std::mt19937 random(25);
  const std::vector<std::uint32_t (*)(std::uint32_t, std::mt19937&)> patterns = {
      [](std::uint32_t i, std::mt19937&) { return i + 1; },
      // Descending, and near the top of the IDs: the array grows downwards and stays in range.
      [](std::uint32_t i, std::mt19937&) { return 30000 - i; },
      [](std::uint32_t i, std::mt19937&) { return 0xFFFFFFFFu - i; },
      // Dense at first, then spread: the array gives way to the table.
      [](std::uint32_t i, std::mt19937&) { return i < 5000 ? i + 1 : (i + 1) * 977; },
      [](std::uint32_t i, std::mt19937&) { return (i + 1) << 16; },
      [](std::uint32_t i, std::mt19937&) { return 0x01000000u + (i + 1) * 64; },
      [](std::uint32_t, std::mt19937& r) { return static_cast<std::uint32_t>(r()) | 1u; },
  };
  for (auto pattern : patterns) {
    TBoIDIndex index;
    std::map<std::uint32_t, IBlockObject*> expected;
    for (std::uint32_t i = 0; i < 20000; ++i) {
      const std::uint32_t id = pattern(i, random);
      index.Set(id, Fake(i));
      expected[id] = Fake(i);
    }
    ASSERT_EQ(index.size(), expected.size());
    // Every third goes again; a removal closes its gap for the entries probed past it.
    std::uint32_t k = 0;
    for (auto it = expected.begin(); it != expected.end(); ++k) {
      if (k % 3 == 0) {
        ASSERT_TRUE(index.Erase(it->first));
        it = expected.erase(it);
      } else {
        ++it;
      }
    }
    ASSERT_EQ(index.size(), expected.size());
    for (const auto& [id, element] : expected) ASSERT_EQ(index.Find(id), element) << id;
    // A walk visits each entry once, and in ascending order while the index is an array.
    std::map<std::uint32_t, IBlockObject*> walked;
    std::vector<std::uint32_t> order;
    index.ForEach([&](std::uint32_t id, IBlockObject* element) {
      EXPECT_TRUE(walked.emplace(id, element).second) << id;
      order.push_back(id);
    });
    EXPECT_EQ(walked, expected);
    if (pattern == patterns[0] || pattern == patterns[1]) {
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    }
    for (std::uint32_t i = 0; i < 2000; ++i) {
      const std::uint32_t id = pattern(i, random);
      if (!expected.count(id)) {
        EXPECT_EQ(index.Find(id), nullptr) << id;
      }
    }
  }
}

TEST(IDIndex, ZeroIsNeverIndexedAndEraseIfSparesAnotherElement) {
  TBoIDIndex index;
  EXPECT_EQ(index.Find(7), nullptr);
  EXPECT_FALSE(index.Erase(7));
  index.Set(0, Fake(1));
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Find(0), nullptr);

  index.Set(7, Fake(1));
  index.Set(7, Fake(2));  // the later element takes the ID
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.Find(7), Fake(2));
  EXPECT_FALSE(index.EraseIf(7, Fake(1)));
  EXPECT_EQ(index.Find(7), Fake(2));
  EXPECT_TRUE(index.EraseIf(7, Fake(2)));
  EXPECT_EQ(index.Find(7), nullptr);

  index.Set(9, Fake(3));
  index.clear();
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.Find(9), nullptr);
  index.Set(9, Fake(4));
  EXPECT_EQ(index.Find(9), Fake(4));
}

// An ID below the first ones grows the array downwards, down to ID 1, without losing an entry.
TEST(IDIndex, IDsBelowTheFirstOnesKeepEveryEntry) {
  for (const std::vector<std::uint32_t>& ids : {std::vector<std::uint32_t>{3, 1},
                                                {3, 1, 2, 40, 19, 18},
                                                {20, 2, 1, 60, 5},
                                                {0xFFFFFFF0u, 0xFFFFFFFFu, 0xFFFFFFE0u}}) {
    TBoIDIndex index;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      index.Set(ids[k], Fake(static_cast<std::uint32_t>(k + 1)));
      for (std::size_t j = 0; j <= k; ++j)
        ASSERT_EQ(index.Find(ids[j]), Fake(static_cast<std::uint32_t>(j + 1))) << ids[j];
    }
    EXPECT_EQ(index.size(), ids.size());
    EXPECT_EQ(index.Find(4), nullptr);
  }
}

// The lowest free ID, once asked, follows every entry and removal, in the array and in the
// table (IDs far apart), and starts at 1 again after a clear.
TEST(IDIndex, TheLowestFreeIDFollowsEntriesAndRemovals) {
  std::mt19937 random(65);
  for (const std::uint32_t spread : {1u, 100000u}) {
    TBoIDIndex index;
    std::map<std::uint32_t, IBlockObject*> expected;
    auto lowestFree = [&expected] {
      std::uint32_t id = 1;
      while (expected.count(id)) ++id;
      return id;
    };
    EXPECT_EQ(index.LowestFreeID(), 1u);
    for (std::uint32_t i = 0; i < 3000; ++i) {
      // Mostly the lowest free one, as a vector numbers its new elements; now and then an ID
      // far off, and removals of low ones.
      std::uint32_t id = index.LowestFreeID();
      if (i % 7 == 3) id = 1 + static_cast<std::uint32_t>(random() % 400) * spread;
      index.Set(id, Fake(i));
      expected[id] = Fake(i);
      if (i % 5 == 4) {
        const std::uint32_t gone = 1 + static_cast<std::uint32_t>(random() % 300);
        EXPECT_EQ(index.Erase(gone), expected.erase(gone) == 1) << gone;
      }
      ASSERT_EQ(index.LowestFreeID(), lowestFree()) << spread << " after " << i;
    }
    const std::uint32_t low = lowestFree() + 1;
    if (expected.count(low)) {
      EXPECT_TRUE(index.EraseIf(low, expected[low]));
      expected.erase(low);
      EXPECT_EQ(index.LowestFreeID(), lowestFree());
    }
    index.clear();
    EXPECT_EQ(index.LowestFreeID(), 1u);
    index.Set(1, Fake(1));
    EXPECT_EQ(index.LowestFreeID(), 2u);
  }
}

// A few spread IDs (a unit's channels, a fitted part's conditions) are held in ID order in a
// short array, and more of them in the table: at every size up to past the change, in any order
// of entry, with removals, replacements and a null element, the index answers like a map and
// walks in ascending order while it is short.
TEST(IDIndex, FewSpreadIDsAnswerLikeAMapAcrossTheChangeToTheTable) {
  std::mt19937 random(75);
  for (const std::uint32_t count : {2u, 5u, 31u, 32u, 33u, 70u}) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t i = 0; i < count; ++i) ids.push_back((i + 1) * 4099 + (i % 3));
    std::shuffle(ids.begin(), ids.end(), random);
    TBoIDIndex index;
    std::map<std::uint32_t, IBlockObject*> expected;
    for (std::uint32_t k = 0; k < count; ++k) {
      index.Set(ids[k], Fake(k + 1));
      expected[ids[k]] = Fake(k + 1);
      ASSERT_EQ(index.size(), expected.size());
      for (const auto& [id, element] : expected) ASSERT_EQ(index.Find(id), element) << id;
      EXPECT_EQ(index.Find(ids[k] + 1), nullptr);
    }
    index.Set(ids[0], Fake(500));  // replaced, not added
    expected[ids[0]] = Fake(500);
    index.Set(ids[1], nullptr);  // an entry without an element
    expected[ids[1]] = nullptr;
    EXPECT_EQ(index.size(), expected.size());
    std::vector<std::uint32_t> order;
    index.ForEach([&](std::uint32_t id, IBlockObject* element) {
      EXPECT_EQ(expected.at(id), element) << id;
      order.push_back(id);
    });
    EXPECT_EQ(order.size(), expected.size());
    if (count <= 32) {
      EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << count;
    }
    // Every other one goes; an ID never entered is no removal.
    for (std::uint32_t k = 0; k < count; k += 2) {
      ASSERT_TRUE(index.Erase(ids[k])) << ids[k];
      expected.erase(ids[k]);
    }
    EXPECT_FALSE(index.Erase(3));
    EXPECT_FALSE(index.EraseIf(ids[count - 1] + 1, nullptr));
    ASSERT_EQ(index.size(), expected.size());
    for (const auto& [id, element] : expected) ASSERT_EQ(index.Find(id), element) << id;
    for (std::uint32_t k = 0; k < count; k += 2) EXPECT_EQ(index.Find(ids[k]), nullptr);
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.Find(ids[1]), nullptr);
  }
}
