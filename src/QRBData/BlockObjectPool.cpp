#include "QRBData/BlockObjectPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "QRBUtil/Sanitizers.h"

#if defined(QRB_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace Bo_ns {

namespace {

#if defined(QRB_ASAN)
// AddressSanitizer finds use after free and overruns only in memory of its own heap.
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Classes 8 bytes apart: most model objects (a property of 56 bytes, a string of 88) would leave
// 8 bytes of every 16-byte class unused.
constexpr std::size_t kGranule = 8;
// Up to 2 KB, so that a model object of a little over 1 KB (a downmix with its two lists) lies on
// the pool's huge pages beside the children it makes next, not alone in the heap.
constexpr std::size_t kMaxPooled = 2048;
constexpr std::size_t kClasses = kMaxPooled / kGranule;
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;
// A thread takes its memory from the chunks in spans of this size, so that a thread making few
// objects holds little of a chunk.
constexpr std::size_t kSpanBytes = std::size_t{64} << 10;
// Free blocks move between a thread and the shared depot in batches of this many: a thread
// that frees what another made hands them back instead of piling them up.
constexpr std::uint32_t kBatch = 64;

struct FreeBlock {
  FreeBlock* next;
  FreeBlock* nextBatch;  // in the first block of a batch in the depot
};

// The heap's free tells ThreadSanitizer that the locks in a block are gone. The pool keeps the
// memory, so it says so itself: else the next object at that address inherits their lock order.
inline void ForgetLocksIn(void* memory, std::size_t size) {
#if defined(QRB_TSAN)
  auto* bytes = static_cast<char*>(memory);
  for (std::size_t at = 0; at + sizeof(void*) <= size; at += sizeof(void*))
    __tsan_mutex_destroy(bytes + at, 0);
#else
  static_cast<void>(memory);
  static_cast<void>(size);
#endif
}

// A free block keeps two links: no class is smaller than that.
std::size_t ClassOf(std::size_t size) {
  return (std::max(size, sizeof(FreeBlock)) + kGranule - 1) / kGranule - 1;
}
std::size_t ClassBytes(std::size_t c) { return (c + 1) * kGranule; }

struct ThreadCache {
  FreeBlock* lists[kClasses];
  std::uint32_t counts[kClasses];
  char* bump;
  char* bumpEnd;
  // Block bytes cut from the current span, added to its chunk's tally when the span is left.
  std::int64_t carved;
  // Written by the owning thread alone (or under the depot's lock for the orphan cache).
  std::atomic<std::int64_t> inUse;
};

// Where the next block of the size starts in the span: a block whose size is a multiple of 16
// starts on 16 bytes, as the heap's do (a type's size is a multiple of its alignment, so an
// object that needs 16 gets it); the others need 8.
inline char* NextBlockAt(const ThreadCache& cache, std::size_t bytes) {
  const auto at = reinterpret_cast<std::uintptr_t>(cache.bump);
  return reinterpret_cast<char*>(bytes % 16 == 0 ? (at + 15) & ~std::uintptr_t{15} : at);
}

inline bool SpanHolds(const ThreadCache& cache, const char* at, std::size_t bytes) {
  return cache.bumpEnd - at >= static_cast<std::ptrdiff_t>(bytes);
}

struct Depot {
  std::mutex mutex;
  FreeBlock* batches[kClasses] = {};
  std::atomic<std::uint32_t> batchCount[kClasses] = {};
  // The unused rest of the spans of threads that ended.
  std::vector<std::pair<char*, char*>> spans;
  char* chunk = nullptr;
  char* chunkEnd = nullptr;
  std::vector<ThreadCache*> threads;
  std::int64_t retiredInUse = 0;
  // Serves, under the lock, a thread whose own cache is gone (destructors at its end).
  ThreadCache orphan{};
  // Per numbered chunk: the block bytes cut from its spans that no live span still counts, and
  // whether its pages went back to the system; the chunks whose pages went back, for new spans.
  std::int64_t chunkCarved[kMaxPoolChunks] = {};
  bool chunkEmpty[kMaxPoolChunks] = {};
  std::vector<char*> emptyChunks;
  // The free bytes the depot's batches hold, as their counts tell, and the least they held
  // since the last release: a release walks the free lists only when a good deal came back.
  std::int64_t freeBytes = 0;
  std::int64_t leastFree = 0;
};

// Never destroyed: objects are still freed by static destructors at the end of the process.
Depot& TheDepot() {
  static Depot* depot = new Depot;
  return *depot;
}

enum : std::uint8_t { kNew, kLive, kGone };
constinit thread_local ThreadCache t_cache{};
constinit thread_local std::uint8_t t_state = kNew;

void AddInUse(ThreadCache& cache, std::int64_t bytes) {
  cache.inUse.store(cache.inUse.load(std::memory_order_relaxed) + bytes, std::memory_order_relaxed);
}

// The numbered chunks: an open-addressed table of (chunk number + 1) << 16 | index, written under
// the depot's lock and read without one, and the chunks' first bytes by index.
constexpr std::size_t kChunkTableSize = std::size_t{2} * kMaxPoolChunks;
constinit std::atomic<std::uint64_t> g_chunkTable[kChunkTableSize] = {};
constinit std::atomic<std::uintptr_t> g_chunkBases[kMaxPoolChunks] = {};
std::int32_t g_chunkCount = 0;  // depot lock

std::size_t ChunkHome(std::uintptr_t number) {
  return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> 49) & (kChunkTableSize - 1);
}

// Depot lock held.
void NumberChunk(char* chunk) {
  if (g_chunkCount >= kMaxPoolChunks) return;
  const std::int32_t index = g_chunkCount++;
  const auto base = reinterpret_cast<std::uintptr_t>(chunk);
  g_chunkBases[index].store(base, std::memory_order_relaxed);
  const std::uintptr_t number = base / kPoolChunkBytes;
  std::size_t i = ChunkHome(number);
  while (g_chunkTable[i].load(std::memory_order_relaxed) != 0) i = (i + 1) & (kChunkTableSize - 1);
  g_chunkTable[i].store((std::uint64_t{number} + 1) << 16 | static_cast<std::uint64_t>(index),
                        std::memory_order_release);
}

char* MapChunk() {
  // Mapped at twice the size and cut to a 2 MB boundary, so that one huge page can back it.
  void* raw =
      mmap(nullptr, 2 * kChunkBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto at = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (at + kChunkBytes - 1) & ~(std::uintptr_t{kChunkBytes} - 1);
  const std::size_t head = start - at;
  if (head != 0) munmap(raw, head);
  munmap(reinterpret_cast<char*>(start) + kChunkBytes, kChunkBytes - head);
  // Only advice: without transparent huge pages the chunk is ordinary pages.
  madvise(reinterpret_cast<void*>(start), kChunkBytes, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(start);
}

// Depot lock held: the blocks cut from the span that the cache leaves go to its chunk's tally.
void LeaveSpanLocked(Depot& depot, ThreadCache& cache) {
  if (cache.bumpEnd && cache.carved != 0) {
    const std::int32_t index = FindPoolChunkIndex(cache.bumpEnd - 1);
    if (index >= 0) depot.chunkCarved[index] += cache.carved;
  }
  cache.carved = 0;
}

// Depot lock held.
void NewSpanLocked(Depot& depot, ThreadCache& cache) {
  LeaveSpanLocked(depot, cache);
  if (!depot.spans.empty()) {
    std::tie(cache.bump, cache.bumpEnd) = depot.spans.back();
    depot.spans.pop_back();
    return;
  }
  if (static_cast<std::size_t>(depot.chunkEnd - depot.chunk) < kSpanBytes) {
    if (!depot.emptyChunks.empty()) {
      depot.chunk = depot.emptyChunks.back();
      depot.emptyChunks.pop_back();
      const std::int32_t index = FindPoolChunkIndex(depot.chunk);
      if (index >= 0) depot.chunkEmpty[index] = false;
    } else {
      depot.chunk = MapChunk();
      NumberChunk(depot.chunk);
    }
    depot.chunkEnd = depot.chunk + kChunkBytes;
  }
  cache.bump = depot.chunk;
  cache.bumpEnd = depot.chunk + kSpanBytes;
  depot.chunk += kSpanBytes;
}

// Depot lock held: a batch from the depot, else a block cut from the span.
FreeBlock* RefillLocked(Depot& depot, ThreadCache& cache, std::size_t c) {
  if (FreeBlock* batch = depot.batches[c]) {
    depot.batches[c] = batch->nextBatch;
    depot.batchCount[c].fetch_sub(1, std::memory_order_relaxed);
    depot.freeBytes -= static_cast<std::int64_t>(kBatch * ClassBytes(c));
    depot.leastFree = std::min(depot.leastFree, depot.freeBytes);
    cache.lists[c] = batch->next;
    cache.counts[c] = kBatch - 1;
    return batch;
  }
  const std::size_t bytes = ClassBytes(c);
  char* at = NextBlockAt(cache, bytes);
  if (!SpanHolds(cache, at, bytes)) {
    NewSpanLocked(depot, cache);
    at = NextBlockAt(cache, bytes);
  }
  cache.bump = at + bytes;
  cache.carved += static_cast<std::int64_t>(bytes);
  return reinterpret_cast<FreeBlock*>(at);
}

FreeBlock* Refill(ThreadCache& cache, std::size_t c) {
  Depot& depot = TheDepot();
  const std::size_t bytes = ClassBytes(c);
  // Freed blocks come first, so that memory another thread gave back is used again.
  char* at = NextBlockAt(cache, bytes);
  if (depot.batchCount[c].load(std::memory_order_relaxed) == 0 && SpanHolds(cache, at, bytes)) {
    cache.bump = at + bytes;
    cache.carved += static_cast<std::int64_t>(bytes);
    return reinterpret_cast<FreeBlock*>(at);
  }
  std::lock_guard<std::mutex> lock(depot.mutex);
  return RefillLocked(depot, cache, c);
}

// Depot lock held.
void PushBatchLocked(Depot& depot, std::size_t c, FreeBlock* batch) {
  batch->nextBatch = depot.batches[c];
  depot.batches[c] = batch;
  depot.batchCount[c].fetch_add(1, std::memory_order_relaxed);
  depot.freeBytes += static_cast<std::int64_t>(kBatch * ClassBytes(c));
}

// Hands the first kBatch blocks of a list to the depot.
void FlushBatch(ThreadCache& cache, std::size_t c) {
  FreeBlock* head = cache.lists[c];
  FreeBlock* tail = head;
  std::uint32_t n = 1;
  while (n < kBatch && tail->next) {
    tail = tail->next;
    ++n;
  }
  cache.lists[c] = tail->next;
  tail->next = nullptr;
  cache.counts[c] -= std::min(cache.counts[c], n);
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  PushBatchLocked(depot, c, head);
}

void RetireThread() {
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  ThreadCache& cache = t_cache;
  for (std::size_t c = 0; c < kClasses; ++c) {
    if (cache.lists[c]) PushBatchLocked(depot, c, cache.lists[c]);
    cache.lists[c] = nullptr;
    cache.counts[c] = 0;
  }
  LeaveSpanLocked(depot, cache);
  // A rest taken up again holds the largest block at 16 bytes.
  if (cache.bumpEnd - cache.bump >= static_cast<std::ptrdiff_t>(kMaxPooled + 16))
    depot.spans.emplace_back(cache.bump, cache.bumpEnd);
  cache.bump = cache.bumpEnd = nullptr;
  depot.retiredInUse += cache.inUse.load(std::memory_order_relaxed);
  cache.inUse.store(0, std::memory_order_relaxed);
  depot.threads.erase(std::find(depot.threads.begin(), depot.threads.end(), &cache));
  t_state = kGone;
}

struct Reaper {
  ~Reaper() { RetireThread(); }
};
thread_local Reaper t_reaper;

__attribute__((noinline)) bool StartCache() {
  if (t_state == kGone) return false;
  // Made at the thread's first block object: its destructor gives the cache back.
  static_cast<void>(&t_reaper);
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  depot.threads.push_back(&t_cache);
  t_state = kLive;
  return true;
}

// False once the thread's cache is gone.
inline bool EnsureCache() { return t_state == kLive || StartCache(); }

void* AllocateOrphan(std::size_t c) {
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  ThreadCache& cache = depot.orphan;
  FreeBlock* block = cache.lists[c];
  if (block) cache.lists[c] = block->next;
  else block = RefillLocked(depot, cache, c);
  AddInUse(cache, static_cast<std::int64_t>(ClassBytes(c)));
  return block;
}

void FreeOrphan(void* memory, std::size_t c) {
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  ThreadCache& cache = depot.orphan;
  auto* block = static_cast<FreeBlock*>(memory);
  block->next = cache.lists[c];
  cache.lists[c] = block;
  AddInUse(cache, -static_cast<std::int64_t>(ClassBytes(c)));
}

// A block for a thread without one of its class at hand: the first of the thread, a refill from
// the depot or the span, or one from the orphan cache.
__attribute__((noinline)) void* AllocateSlow(std::size_t c) {
  if (!EnsureCache()) [[unlikely]]
    return AllocateOrphan(c);
  ThreadCache& cache = t_cache;
  FreeBlock* block = cache.lists[c];
  if (block) {
    cache.lists[c] = block->next;
    if (cache.counts[c] != 0) --cache.counts[c];
  } else {
    block = Refill(cache, c);
  }
  AddInUse(cache, static_cast<std::int64_t>(ClassBytes(c)));
  return block;
}

// Gives a block back to a live thread cache's list, handing a batch to the depot when it is long.
inline void PushFree(ThreadCache& cache, void* memory, std::size_t c) {
  auto* block = static_cast<FreeBlock*>(memory);
  block->next = cache.lists[c];
  cache.lists[c] = block;
  if (++cache.counts[c] >= 2 * kBatch) [[unlikely]]
    FlushBatch(cache, c);
  AddInUse(cache, -static_cast<std::int64_t>(ClassBytes(c)));
}

__attribute__((noinline)) void FreeSlow(void* memory, std::size_t c) {
  if (!EnsureCache()) {
    FreeOrphan(memory, c);
    return;
  }
  PushFree(t_cache, memory, c);
}

}  // namespace

void* AllocateBlockObject(std::size_t size) {
  if (!kPooled || size - 1 >= kMaxPooled) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  // A thread's lists hold blocks only while its cache lives: a block at hand needs no other test.
  ThreadCache& cache = t_cache;
  FreeBlock* block = cache.lists[c];
  if (!block) [[unlikely]]
    return AllocateSlow(c);
  FreeBlock* next = block->next;
  cache.lists[c] = next;
  // The blocks of a list lie out of the caches once a project was freed: the load of the next
  // one's link, and the object made in it, would each wait for memory. Asked for now, it comes
  // while this block's object is made.
  if (next) __builtin_prefetch(next, 1, 3);
  if (cache.counts[c] != 0) --cache.counts[c];
  AddInUse(cache, static_cast<std::int64_t>(ClassBytes(c)));
  return block;
}

void FreeBlockObject(void* memory, std::size_t size) noexcept {
  if (!memory) return;
  if (!kPooled || size - 1 >= kMaxPooled) {
    ::operator delete(memory);
    return;
  }
  ForgetLocksIn(memory, size);
  const std::size_t c = ClassOf(size);
  if (t_state != kLive) [[unlikely]] {
    FreeSlow(memory, c);
    return;
  }
  PushFree(t_cache, memory, c);
}

constinit thread_local TPoolChunkHint t_poolChunkHint;

std::int32_t FindPoolChunkIndex(const void* address) {
  const std::uintptr_t number = reinterpret_cast<std::uintptr_t>(address) / kPoolChunkBytes;
  const std::uint64_t key = std::uint64_t{number} + 1;
  for (std::size_t i = ChunkHome(number);; i = (i + 1) & (kChunkTableSize - 1)) {
    const std::uint64_t entry = g_chunkTable[i].load(std::memory_order_acquire);
    // Addresses outside the chunks are not kept: a chunk may yet be mapped there.
    if (entry == 0) return -1;
    if (entry >> 16 == key) {
      const auto index = static_cast<std::int32_t>(entry & 0xFFFF);
      t_poolChunkHint = {key, index};
      return index;
    }
  }
}

std::uintptr_t PoolChunkBase(std::int32_t index) {
  return g_chunkBases[index].load(std::memory_order_relaxed);
}

namespace {

// A release walks the free lists only when at least this much came back since the last one: a
// small project freed beside a large one leaves its blocks for the next objects.
constexpr std::int64_t kReleaseWalkBytes = std::int64_t{16} << 20;

// The chunk of address, with the last one found kept: the blocks of a list lie mostly in a few.
struct TChunkFinder {
  std::uintptr_t base = 0;
  std::int32_t index = -1;
  std::int32_t Find(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (index >= 0 && at - base < kChunkBytes) return index;
    index = FindPoolChunkIndex(address);
    base = index >= 0 ? PoolChunkBase(index) : 0;
    return index;
  }
};

}  // namespace

std::int64_t ReleaseFreeBlockObjectMemory() {
  if (!kPooled) return 0;
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  // The calling thread's own free blocks join the depot's, so that a chunk it freed whole counts.
  if (t_state == kLive) {
    ThreadCache& cache = t_cache;
    for (std::size_t c = 0; c < kClasses; ++c) {
      if (cache.lists[c]) PushBatchLocked(depot, c, cache.lists[c]);
      cache.lists[c] = nullptr;
      cache.counts[c] = 0;
    }
  }
  if (depot.freeBytes - depot.leastFree < kReleaseWalkBytes) return 0;
  const std::int32_t chunks = g_chunkCount;
  std::vector<std::int64_t> freeBytes(static_cast<std::size_t>(chunks), 0);
  // Chunks that a span still being cut lies in keep their pages: the span's tally is its
  // thread's, and the thread may cut the next block from it at any time.
  std::vector<bool> keep(static_cast<std::size_t>(chunks), false);
  auto keepSpanOf = [&](const ThreadCache& cache) {
    if (!cache.bumpEnd) return;
    const std::int32_t index = FindPoolChunkIndex(cache.bumpEnd - 1);
    if (index >= 0) keep[static_cast<std::size_t>(index)] = true;
  };
  for (const ThreadCache* cache : depot.threads) keepSpanOf(*cache);
  keepSpanOf(depot.orphan);
  if (depot.chunkEnd) {
    const std::int32_t index = FindPoolChunkIndex(depot.chunkEnd - 1);
    if (index >= 0) keep[static_cast<std::size_t>(index)] = true;
  }
  // Every batch with the chunks its blocks lie in: most lie in one or two, so that the lists
  // are rebuilt by whole batches and only a batch across a chunk that goes and one that stays
  // is walked again.
  struct TBatchAt {
    FreeBlock* head;
    std::uint32_t c;
    std::int32_t chunkA = -1;
    std::int32_t chunkB = -1;
    bool many = false;
  };
  std::vector<TBatchAt> batches;
  for (std::size_t c = 0; c < kClasses; ++c)
    for (FreeBlock* batch = depot.batches[c]; batch; batch = batch->nextBatch)
      batches.push_back({batch, static_cast<std::uint32_t>(c)});
  // The blocks of several batches at a time, one step of each in turn: the loads of the lists'
  // links overlap instead of waiting one after another.
  constexpr std::size_t kLanes = 8;
  for (std::size_t first = 0; first < batches.size(); first += kLanes) {
    const std::size_t lanes = std::min(kLanes, batches.size() - first);
    FreeBlock* at[kLanes] = {};
    TChunkFinder finders[kLanes];
    for (std::size_t l = 0; l < lanes; ++l) at[l] = batches[first + l].head;
    for (bool walking = true; walking;) {
      walking = false;
      for (std::size_t l = 0; l < lanes; ++l) {
        FreeBlock* block = at[l];
        if (!block) continue;
        walking = true;
        at[l] = block->next;
        TBatchAt& batch = batches[first + l];
        const std::int32_t index = finders[l].Find(block);
        if (index < 0) {
          batch.many = true;
          continue;
        }
        freeBytes[static_cast<std::size_t>(index)] += static_cast<std::int64_t>(ClassBytes(batch.c));
        if (batch.chunkA < 0 || batch.chunkA == index) batch.chunkA = index;
        else if (batch.chunkB < 0 || batch.chunkB == index) batch.chunkB = index;
        else batch.many = true;
      }
    }
  }
  std::vector<bool> release(static_cast<std::size_t>(chunks), false);
  bool any = false;
  for (std::int32_t i = 0; i < chunks; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (keep[at] || depot.chunkEmpty[i] || depot.chunkCarved[i] == 0) continue;
    release[at] = freeBytes[at] == depot.chunkCarved[i];
    any = any || release[at];
  }
  std::int64_t released = 0;
  if (any) {
    auto goes = [&](std::int32_t index) { return index >= 0 && release[static_cast<std::size_t>(index)]; };
    // The depot's lists again without the blocks of the chunks that go.
    for (std::size_t c = 0; c < kClasses; ++c) {
      const std::uint32_t held = depot.batchCount[c].load(std::memory_order_relaxed);
      depot.freeBytes -= static_cast<std::int64_t>(held) * static_cast<std::int64_t>(kBatch * ClassBytes(c));
      depot.batchCount[c].store(0, std::memory_order_relaxed);
      depot.batches[c] = nullptr;
    }
    FreeBlock* partial[kClasses] = {};
    std::uint32_t inPartial[kClasses] = {};
    for (const TBatchAt& batch : batches) {
      const bool goesA = goes(batch.chunkA);
      const bool goesB = goes(batch.chunkB);
      if (!batch.many && !goesA && !goesB) {
        PushBatchLocked(depot, batch.c, batch.head);
        continue;
      }
      if (!batch.many && goesA && (batch.chunkB < 0 || goesB)) continue;
      TChunkFinder finder;
      for (FreeBlock* block = batch.head; block;) {
        FreeBlock* next = block->next;
        if (!goes(finder.Find(block))) {
          block->next = partial[batch.c];
          partial[batch.c] = block;
          if (++inPartial[batch.c] == kBatch) {
            PushBatchLocked(depot, batch.c, partial[batch.c]);
            partial[batch.c] = nullptr;
            inPartial[batch.c] = 0;
          }
        }
        block = next;
      }
    }
    for (std::size_t c = 0; c < kClasses; ++c)
      if (partial[c]) PushBatchLocked(depot, c, partial[c]);
    for (std::int32_t i = 0; i < chunks; ++i) {
      if (!release[static_cast<std::size_t>(i)]) continue;
      char* base = reinterpret_cast<char*>(PoolChunkBase(i));
      // The rest of a span of a thread that ended goes with its chunk.
      std::erase_if(depot.spans, [&](const std::pair<char*, char*>& span) {
        return span.first >= base && span.first < base + kChunkBytes;
      });
      // The address range and the chunk's number stay; its pages read as zeros when touched again.
      madvise(base, kChunkBytes, MADV_DONTNEED);
      depot.chunkCarved[i] = 0;
      depot.chunkEmpty[i] = true;
      depot.emptyChunks.push_back(base);
      released += static_cast<std::int64_t>(kChunkBytes);
    }
  }
  depot.leastFree = depot.freeBytes;
  return released;
}

std::int64_t BlockObjectPoolBytesInUse() {
  Depot& depot = TheDepot();
  std::lock_guard<std::mutex> lock(depot.mutex);
  std::int64_t total = depot.retiredInUse + depot.orphan.inUse.load(std::memory_order_relaxed);
  for (const ThreadCache* cache : depot.threads)
    total += cache->inUse.load(std::memory_order_relaxed);
  return total;
}

}  // namespace Bo_ns
