#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "QRBData/BlockObject.h"
#include "QRBData/BlockObjectPool.h"
#include "support/TestObjects.h"
#include "QRBUtil/Sanitizers.h"

using namespace Bo_ns;
using QrbTest::TFrameworkScope;
using QrbTest::TPlainNode;

namespace {

#if defined(QRB_ASAN)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

std::vector<void*> AllocateMany(std::size_t count, std::size_t size) {
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    blocks.push_back(AllocateBlockObject(size));
    // The whole block is the caller's: a neighbour's header or a free link inside it would
    // show as a changed pattern below.
    std::memset(blocks.back(), static_cast<int>(i & 0xFF), size);
  }
  return blocks;
}

void FreeAll(const std::vector<void*>& blocks, std::size_t size) {
  for (void* block : blocks) FreeBlockObject(block, size);
}

}  // namespace

// A size that is a multiple of 16 may hold a type aligned to 16; any other needs 8 at most.
std::uintptr_t AlignmentFor(std::size_t size) { return size % 16 == 0 ? 16 : 8; }

TEST(BlockObjectPool, BlocksOfEverySizeAreDistinctAlignedAndKeepTheirContent) {
  for (std::size_t size : {std::size_t{8}, std::size_t{16}, std::size_t{17}, std::size_t{56},
                           std::size_t{88}, std::size_t{200}, std::size_t{1024},
                           std::size_t{1025}, std::size_t{5000}}) {
    const std::vector<void*> blocks = AllocateMany(300, size);
    std::set<void*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size()) << size;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % AlignmentFor(size), 0u) << size;
      const auto* bytes = static_cast<const unsigned char*>(blocks[i]);
      for (std::size_t b = 0; b < size; ++b)
        if (bytes[b] != (i & 0xFF)) {
          ADD_FAILURE() << "block " << i << " of size " << size << " changed at byte " << b;
          break;
        }
    }
    FreeAll(blocks, size);
  }
}

// Objects of sizes 8 apart are made in turn, as a model object makes its properties, strings
// and children: each block keeps its alignment and its content beside the others.
TEST(BlockObjectPool, BlocksOfMixedSizesMadeInTurnKeepTheirAlignment) {
  const std::size_t sizes[] = {56, 544, 88, 24, 48, 1032, 40, 2048, 8, 112};
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (int round = 0; round < 400; ++round)
    for (std::size_t size : sizes) {
      auto* block = static_cast<unsigned char*>(AllocateBlockObject(size));
      std::memset(block, static_cast<int>(blocks.size() & 0xFF), size);
      blocks.emplace_back(block, size);
    }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const auto [block, size] = blocks[i];
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % AlignmentFor(size), 0u) << size;
    for (std::size_t b = 0; b < size; ++b)
      if (block[b] != (i & 0xFF)) {
        ADD_FAILURE() << "block " << i << " of size " << size << " changed at byte " << b;
        break;
      }
  }
  for (const auto& [block, size] : blocks) FreeBlockObject(block, size);
}

TEST(BlockObjectPool, BytesInUseFollowTheBlocksAndFreedMemoryIsUsedAgain) {
  if (!kPooled) GTEST_SKIP() << "the heap serves every block under AddressSanitizer";
  // A size takes the class of the next multiple of 8, and a free block's two links the least.
  const struct {
    std::size_t size;
    std::int64_t classBytes;
  } cases[] = {{41, 48}, {56, 56}, {88, 88}, {8, 16}};
  for (const auto& c : cases) {
    const std::int64_t before = BlockObjectPoolBytesInUse();
    std::vector<void*> blocks = AllocateMany(1000, c.size);
    EXPECT_EQ(BlockObjectPoolBytesInUse() - before, 1000 * c.classBytes) << c.size;
    FreeAll(blocks, c.size);
    EXPECT_EQ(BlockObjectPoolBytesInUse(), before) << c.size;
  }
  const std::int64_t before = BlockObjectPoolBytesInUse();
  std::vector<void*> blocks = AllocateMany(1000, 40);
  const std::set<void*> first(blocks.begin(), blocks.end());
  FreeAll(blocks, 40);
  EXPECT_EQ(BlockObjectPoolBytesInUse(), before);
  blocks = AllocateMany(1000, 40);
  std::size_t reused = 0;
  for (void* block : blocks) reused += first.count(block);
  EXPECT_EQ(reused, blocks.size());
  FreeAll(blocks, 40);
  // Beyond the largest class the heap serves, and the pool counts nothing.
  void* large = AllocateBlockObject(4096);
  EXPECT_EQ(BlockObjectPoolBytesInUse(), before);
  FreeBlockObject(large, 4096);
}

// A worker fills trees that another thread deletes: the freed blocks go back to the maker in
// batches instead of piling up with the thread that freed them.
TEST(BlockObjectPool, BlocksFreedOnAnotherThreadReturnToTheMaker) {
  if (!kPooled) GTEST_SKIP() << "the heap serves every block under AddressSanitizer";
  constexpr std::size_t kCount = 20000;
  constexpr std::size_t kSize = 72;
  std::vector<void*> blocks;
  std::thread maker([&] { blocks = AllocateMany(kCount, kSize); });
  maker.join();
  const std::set<void*> first(blocks.begin(), blocks.end());
  std::thread freer([&] { FreeAll(blocks, kSize); });
  freer.join();
  std::thread again([&] { blocks = AllocateMany(kCount, kSize); });
  again.join();
  std::size_t reused = 0;
  for (void* block : blocks) reused += first.count(block);
  EXPECT_EQ(reused, kCount);
  FreeAll(blocks, kSize);
}

TEST(BlockObjectPool, ThreadsMakeAndFreeAtOnce) {
  constexpr int kThreads = 4;
  const std::int64_t before = BlockObjectPoolBytesInUse();
  std::vector<std::vector<void*>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&made, t] {
      for (int round = 0; round < 20; ++round) {
        std::vector<void*> blocks = AllocateMany(500, 24 + 16 * static_cast<std::size_t>(t));
        FreeAll(blocks, 24 + 16 * static_cast<std::size_t>(t));
      }
      made[t] = AllocateMany(300, 200);
    });
  for (auto& thread : threads) thread.join();
  // Blocks made by threads that ended are freed here.
  for (const auto& blocks : made) FreeAll(blocks, 200);
  EXPECT_EQ(BlockObjectPoolBytesInUse(), before);
}

namespace {

bool PageResident(const void* address) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(address) & ~(page - 1);
  unsigned char state = 0;
  return ::mincore(reinterpret_cast<void*>(at), page, &state) == 0 && (state & 1) != 0;
}

}  // namespace

// A freed project's chunks go back to the system; a chunk that still holds a live block keeps
// its pages and the block its bytes, and the chunks given back serve the next blocks.
TEST(BlockObjectPool, ChunksWhoseBlocksAreAllFreeGiveTheirPagesBack) {
  if (!kPooled) GTEST_SKIP() << "the heap serves every block under AddressSanitizer";
  constexpr std::size_t kCount = 400000;
  constexpr std::size_t kSize = 104;
  std::vector<void*> blocks = AllocateMany(kCount, kSize);
  void* const kept = blocks[kCount / 2];
  const auto keptPattern = static_cast<unsigned char>((kCount / 2) & 0xFF);
  blocks.erase(blocks.begin() + kCount / 2);
  const std::set<void*> first(blocks.begin(), blocks.end());
  FreeAll(blocks, kSize);
  const std::int64_t released = ReleaseFreeBlockObjectMemory();
  EXPECT_GE(released, std::int64_t{32} << 20);
  EXPECT_EQ(released % static_cast<std::int64_t>(kPoolChunkBytes), 0);
  std::size_t resident = 0;
  for (std::size_t i = 0; i < blocks.size(); i += 97) resident += PageResident(blocks[i]);
  // The chunk of the kept block and those still being cut from keep their pages.
  EXPECT_LT(resident, blocks.size() / 97 / 4) << "of " << blocks.size() / 97 << " pages looked at";
  EXPECT_TRUE(PageResident(kept));
  const auto* keptBytes = static_cast<const unsigned char*>(kept);
  for (std::size_t b = 0; b < kSize; ++b) ASSERT_EQ(keptBytes[b], keptPattern) << b;
  // Nothing more came back: a second release walks nothing and gives nothing.
  EXPECT_EQ(ReleaseFreeBlockObjectMemory(), 0);
  blocks = AllocateMany(kCount, kSize);
  std::size_t reused = 0;
  for (void* block : blocks) reused += first.count(block);
  EXPECT_GT(reused, kCount * 9 / 10);
  for (std::size_t i = 0; i < blocks.size(); i += 1001)
    EXPECT_EQ(*static_cast<const unsigned char*>(blocks[i]), i & 0xFF);
  FreeAll(blocks, kSize);
  FreeBlockObject(kept, kSize);
  EXPECT_GE(ReleaseFreeBlockObjectMemory(), std::int64_t{32} << 20);
}

// Workers make and free blocks while the main thread frees a large tree and gives chunks back:
// no block a worker holds, and no span it still cuts from, loses its memory.
TEST(BlockObjectPool, ChunksGoBackWhileOtherThreadsMakeAndFree) {
  if (!kPooled) GTEST_SKIP() << "the heap serves every block under AddressSanitizer";
  constexpr int kWorkers = 2;
  std::atomic<bool> stop{false};
  std::atomic<int> damaged{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&, w] {
      const std::size_t size = 48 + 40 * static_cast<std::size_t>(w);
      std::vector<void*> held;
      for (int round = 0; !stop.load() || round < 4; ++round) {
        std::vector<void*> blocks = AllocateMany(2000, size);
        for (std::size_t i = 0; i < held.size(); ++i)
          if (*static_cast<const unsigned char*>(held[i]) != (i & 0xFF)) ++damaged;
        FreeAll(held, size);
        held = std::move(blocks);
      }
      FreeAll(held, size);
    });
  std::int64_t released = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<void*> tree = AllocateMany(250000, 72);
    FreeAll(tree, 72);
    released += ReleaseFreeBlockObjectMemory();
  }
  stop = true;
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(damaged.load(), 0);
  EXPECT_GT(released, 0);
}

TEST(BlockObjectPool, BlockObjectsComeFromThePool) {
  if (!kPooled) GTEST_SKIP() << "the heap serves every block under AddressSanitizer";
  TFrameworkScope framework;
  const std::int64_t before = BlockObjectPoolBytesInUse();
  auto* node = new TPlainNode(nullptr);
  EXPECT_GE(BlockObjectPoolBytesInUse() - before, static_cast<std::int64_t>(sizeof(TPlainNode)));
  delete node;
  EXPECT_EQ(BlockObjectPoolBytesInUse(), before);
}
