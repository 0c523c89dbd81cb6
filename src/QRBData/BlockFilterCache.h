#pragma once
// Process-wide pools of sub-filters: a run opens one sub-filter per block, and the 32-bit,
// big binary and XML filters take them from 64 places per class that keep their memory
// between runs, so that reading or writing a tree allocates no filter per block.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <thread>

namespace Bo_ns {

class TBlockFilter;

constexpr std::uint32_t MAX_BF_CACHE_SIZE = 64;

// A lazily created process-wide instance; creation is serialised by a busy flag.
template <typename T>
class CSingletonT {
 public:
  static T* Instance() {
    T* instance = instance_.load(std::memory_order_acquire);
    if (instance) return instance;
    while (busy_.exchange(1, std::memory_order_acquire) != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    instance = instance_.load(std::memory_order_acquire);
    if (!instance) {
      instance = new T();
      instance_.store(instance, std::memory_order_release);
    }
    busy_.store(0, std::memory_order_release);
    return instance;
  }
  // Destroys the instance; the next Instance() makes a new one.
  static void Destroy() {
    while (busy_.exchange(1, std::memory_order_acquire) != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    delete instance_.exchange(nullptr, std::memory_order_acq_rel);
    busy_.store(0, std::memory_order_release);
  }
  static bool Exists() { return instance_.load(std::memory_order_acquire) != nullptr; }

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::atomic<std::int32_t> busy_{0};
};

template <typename BFType, std::uint32_t N>
class TBlockFilterCache {
 public:
  // The place index of a filter that does not live in the pool.
  static constexpr std::uint32_t kNoPlace = N;

  TBlockFilterCache() {
    for (auto& place : places_) place = nullptr;
  }
  virtual ~TBlockFilterCache() {
    // A place still in use belongs to a run that has not ended; its memory is left to it.
    const std::uint64_t mask = mask_.load(std::memory_order_acquire);
    for (std::uint32_t i = 0; i < N; ++i)
      if (!(mask & Bit(i))) ::operator delete(places_[i]);
  }
  TBlockFilterCache(const TBlockFilterCache&) = delete;
  TBlockFilterCache& operator=(const TBlockFilterCache&) = delete;

  // A new sub-filter of the parent in the lowest free place; null when all are in use.
  BFType* Get(TBlockFilter* parent) {
    const std::uint32_t i = GetFreeID();
    if (i >= N) return nullptr;
    BFType* filter;
    try {
      if (!places_[i]) places_[i] = ::operator new(sizeof(BFType));
      filter = new (places_[i]) BFType(parent);
    } catch (...) {
      SetUsed(false, i);
      throw;
    }
    filter->SetCacheID(i);
    return filter;
  }

  // Get, or when every place is in use (deep nesting or many runs at once) a filter of its own
  // outside the pool, which Release deletes.
  BFType* GetOrMake(TBlockFilter* parent) {
    BFType* filter = Get(parent);
    if (filter) return filter;
    filter = new BFType(parent);
    filter->SetCacheID(kNoPlace);
    return filter;
  }

  // Ends the filter; a pooled one keeps its memory in its place, any other is deleted.
  void Release(BFType* filter) {
    if (!filter) return;
    filter->FinishStream();
    const std::uint32_t i = filter->GetCacheID();
    if (IsLiveInPlace(filter, i)) {
      filter->~BFType();
      SetUsed(false, i);
    } else {
      delete filter;
    }
  }

  // The mask is one atomic word: taking and giving back a place costs no lock, which every
  // block of a run would otherwise pay twice.
  std::uint32_t GetFreeID() {
    std::uint64_t mask = mask_.load(std::memory_order_relaxed);
    for (;;) {
      if (mask == ~std::uint64_t{0} >> (64 - N)) return N;
      const std::uint32_t i = static_cast<std::uint32_t>(__builtin_ctzll(~mask));
      if (mask_.compare_exchange_weak(mask, mask | Bit(i), std::memory_order_acquire,
                                      std::memory_order_relaxed))
        return i;
    }
  }

  void SetUsed(bool used, std::uint32_t i) {
    if (i >= N) return;
    if (used) mask_.fetch_or(Bit(i), std::memory_order_acquire);
    else mask_.fetch_and(~Bit(i), std::memory_order_release);
  }

  // For inspection: the memory of place i (null until first used) and the use mask.
  const void* PlaceMemory(std::uint32_t i) const { return i < N ? places_[i] : nullptr; }
  std::uint64_t UseMask() const { return mask_.load(std::memory_order_acquire); }

 private:
  static_assert(N >= 1 && N <= 64, "the use mask is one 64-bit word");
  static std::uint64_t Bit(std::uint32_t i) { return std::uint64_t{1} << i; }

  // Whether the filter is the one living in place i; only the owner of a place releases it.
  bool IsLiveInPlace(const BFType* filter, std::uint32_t i) const {
    if (i >= N || places_[i] != static_cast<const void*>(filter)) return false;
    return (mask_.load(std::memory_order_relaxed) & Bit(i)) != 0;
  }

  void* places_[N];
  std::atomic<std::uint64_t> mask_{0};
};

// A sub-filter of the parent from the process-wide pool of its class, and its return there.
template <typename BFType>
BFType* TakePooledFilter(TBlockFilter* parent) {
  return CSingletonT<TBlockFilterCache<BFType, MAX_BF_CACHE_SIZE>>::Instance()->GetOrMake(parent);
}
template <typename BFType>
void ReturnPooledFilter(BFType* filter) {
  CSingletonT<TBlockFilterCache<BFType, MAX_BF_CACHE_SIZE>>::Instance()->Release(filter);
}

// Release the pools at the end of the data layer (DeinitQRBData calls them in this order).
void ReleaseBinaryFilter32Cache();
void ReleaseBigBinaryFilterCache();
void ReleaseXMLFilterCache();
// The XML filter's unit installs the release of its pool here; until then there is none.
void SetXMLFilterCacheRelease(void (*release)());

}  // namespace Bo_ns
