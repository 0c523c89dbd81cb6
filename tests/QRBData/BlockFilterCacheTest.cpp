/*
 * Takes filters out of a pool of 64 places, both directly and through whole reads and writes of
 * nested objects, and checks what the pool hands out. A filter's cache ID is its place, and
 * UseMask has one bit per taken place, so a mask of zero after a test means that nothing stayed
 * taken. The first two tests work on a pool of their own. The later ones use the process-wide
 * singleton, where a place left taken by one test would spoil the mask check of the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "Platform/Streams.h"
#include "QRBData/BinaryFilter32.h"
#include "QRBData/BlockFilterCache.h"
#include "support/BinaryTestTree.h"
#include "support/TestObjects.h"

using namespace Bo_ns;

namespace {

using TCache = TBlockFilterCache<TBinaryFilter32, MAX_BF_CACHE_SIZE>;

// A chain of nested objects, deeper than the pool has places.
class TChainNode : public TBlockObject {
 public:
  // IDs count up along the chain: depth 3 from ID 1 gives nodes 1, 2 and 3. A depth of 1 or less
  // gives a single node without a child.
  TChainNode(int depth, std::uint32_t id) : TBlockObject(nullptr, id, false, 0) {
    if (depth > 1) child = std::make_unique<TChainNode>(depth - 1, id + 1);
  }
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TChainNode"; }
  // Reading fills the existing child and creates none, so the chain read into must be as deep as
  // the one written. The filter gets the address of a local pointer, which leaves the ownership in
  // child untouched.
  void DoIOObject(TBlockFilter* filter) override {
    filter->DoIOUInt32(L"V", &value);
    if (!child) return;
    IBlockObject* c = child.get();
    filter->DoIONamedBO(L"&C", &c, child->GetID());
  }
  std::uint32_t Sum() const { return value + (child ? child->Sum() : 0); }
  // Consecutive values make a lost or skipped level visible in Sum: Fill(3) on 80 nodes gives 3 to
  // 82, together 3400, while a fresh chain sums to 0.
  void Fill(std::uint32_t v) {
    value = v;
    if (child) child->Fill(v + 1);
  }
  std::uint32_t value = 0;
  std::unique_ptr<TChainNode> child;
};

class FilterCache : public ::testing::Test {
 protected:
  // Declared first, so it is set up before the stream and the root filter and torn down after
  // them.
  QrbTest::TFrameworkScope scope;
  Platform::MemoryStream stream;
  TBinaryFilter32 root{&stream, 0x01, nullptr};
};

TEST_F(FilterCache, LowestFreePlaceIsTakenAgainInTheSameMemory) {
  TCache cache;
  TBinaryFilter32* a = cache.Get(&root);
  TBinaryFilter32* b = cache.Get(&root);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetCacheID(), 0u);
  EXPECT_EQ(b->GetCacheID(), 1u);
  EXPECT_EQ(a->GetParent(), &root);
  const void* memory = a;
  cache.Release(a);
  TBinaryFilter32* again = cache.Get(&root);
  EXPECT_EQ(again->GetCacheID(), 0u);
  EXPECT_EQ(static_cast<const void*>(again), memory);
  cache.Release(again);
  cache.Release(b);
  EXPECT_EQ(cache.UseMask(), 0u);
}

TEST_F(FilterCache, UpperPlacesAndAFullPool) {
  TCache cache;
  std::vector<TBinaryFilter32*> taken;
  for (int i = 0; i < 32; ++i) taken.push_back(cache.Get(&root));
  TBinaryFilter32* upper = cache.Get(&root);
  // Place 32 is the first one in the upper half of the 64-bit mask, where a shift done in 32 bits
  // would go wrong.
  EXPECT_EQ(upper->GetCacheID(), 32u);
  taken.push_back(upper);
  for (int i = 33; i < 64; ++i) taken.push_back(cache.Get(&root));
  EXPECT_EQ(taken.back()->GetCacheID(), 63u);
  EXPECT_EQ(cache.UseMask(), ~std::uint64_t{0});
  // 64 is one past the last place and stands for "none free"; Get then answers null.
  EXPECT_EQ(cache.GetFreeID(), 64u);
  EXPECT_EQ(cache.Get(&root), nullptr);
  for (auto* f : taken) cache.Release(f);
  EXPECT_EQ(cache.UseMask(), 0u);
}

TEST_F(FilterCache, NestingDeeperThanThePoolFallsBackToOwnFilters) {
  // Each level opens two blocks at once (its own and, for the root, the file's), so 80 levels
  // need more than 64 places.
  TChainNode written(80, 1);
  written.Fill(3);
  Platform::MemoryStream out;
  EXPECT_EQ(TBinaryFilter32(&out, 0x42, nullptr).Write(L"QCH", &written), 0);
  TChainNode read(80, 1);
  Platform::MemoryStream in(out.Bytes());
  EXPECT_EQ(TBinaryFilter32(&in, 0x42, nullptr).Read(L"QCH", &read), 0);
  EXPECT_EQ(read.Sum(), written.Sum());
  EXPECT_EQ(CSingletonT<TCache>::Instance()->UseMask(), 0u);
}

TEST_F(FilterCache, RunsOnSeveralThreadsShareThePool) {
  // Chains of 12 nest 13 blocks at once; 8 threads together want more than the 64 places,
  // so pooled and unpooled sub-filters are mixed.
  TChainNode written(12, 1);
  written.Fill(7);
  Platform::MemoryStream out;
  { TBinaryFilter32(&out, 0x42, nullptr).Write(L"QCH", &written); }
  const std::vector<std::uint8_t> bytes = out.Bytes();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        TChainNode read(12, 1);
        Platform::MemoryStream in(bytes);
        if (TBinaryFilter32(&in, 0x42, nullptr).Read(L"QCH", &read) != 0 ||
            read.Sum() != written.Sum())
          ++failures;
      }
    });
  }
  // The captured locals and the failure count are used by the threads, so the joins must come
  // before the final checks.
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(CSingletonT<TCache>::Instance()->UseMask(), 0u);
}

TEST_F(FilterCache, FourThreadsTakeAndReleasePlacesDirectly) {
  TCache* pool = CSingletonT<TCache>::Instance();
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        TBinaryFilter32* a = pool->GetOrMake(&root);
        TBinaryFilter32* b = pool->GetOrMake(&root);
        // Four threads hold two filters each, at most 8 of the 64 places, so the pool cannot run
        // full here. Equal pointers would mean that one place was given out twice.
        if (!a || !b || a == b) ++failures;
        pool->Release(b);
        pool->Release(a);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(pool->UseMask(), 0u);
}

TEST_F(FilterCache, ReleasedPoolIsMadeAnewOnNextUse) {
  TCache* before = CSingletonT<TCache>::Instance();
  ASSERT_NE(before, nullptr);
  ReleaseBinaryFilter32Cache();
  EXPECT_FALSE(CSingletonT<TCache>::Exists());
  ReleaseBigBinaryFilterCache();
  ReleaseXMLFilterCache();  // nothing installed: nothing happens
  // The new pool is not compared with the old pointer, because the allocator may hand out the same
  // address again.
  EXPECT_NE(CSingletonT<TCache>::Instance(), nullptr);
}

}  // namespace
