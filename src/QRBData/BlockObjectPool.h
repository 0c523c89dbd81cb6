#pragma once
// The memory of block objects: size classes 8 bytes apart up to 2 KB, each thread with free lists
// of its own, carved from 2 MB chunks on transparent huge pages. A load makes one object after
// another and a project's deletion frees them all; the general heap paid a search of its bins per
// object, and each fresh 4 KB page of a large tree a page fault. Freed memory stays with the pool
// for the next objects, and a chunk whose blocks are all free can give its pages back (after a
// project is freed). Larger objects, and every object under AddressSanitizer, use the heap.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace Bo_ns {

void* AllocateBlockObject(std::size_t size);
// size: the one given to AllocateBlockObject (the object's complete size).
void FreeBlockObject(void* memory, std::size_t size) noexcept;
// An allocator on the pool, for the element stores of small values that an object owns: they lie
// beside the objects that hold them, on the same huge pages, instead of alone in the heap.
template <typename T>
struct TBlockObjectAllocator {
  using value_type = T;
  TBlockObjectAllocator() noexcept = default;
  template <typename U>
  TBlockObjectAllocator(const TBlockObjectAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateBlockObject(n * sizeof(T)));
  }
  void deallocate(T* memory, std::size_t n) noexcept { FreeBlockObject(memory, n * sizeof(T)); }
  template <typename U>
  bool operator==(const TBlockObjectAllocator<U>&) const noexcept {
    return true;
  }
};

// Bytes of the live objects in the pool's size classes, over all threads (for measurements).
std::int64_t BlockObjectPoolBytesInUse();
// Gives the pages of every chunk whose blocks are all free back to the system, after a large
// tree of objects was freed (a project); the chunks serve the next objects. Answers the bytes
// given back. Chunks in which a thread is still cutting blocks, or whose free blocks another
// thread still holds, stay.
std::int64_t ReleaseFreeBlockObjectMemory();

// The pool's chunks by number, so that the registry of live objects can keep a mark per word of
// each chunk and test any pointer without a lock. A chunk keeps its address range and number for
// the life of the process, even when its pages go back to the system.
inline constexpr std::size_t kPoolChunkBytes = std::size_t{2} << 20;
inline constexpr std::int32_t kMaxPoolChunks = 16384;
// The number of the chunk that holds address, or -1 (outside every chunk, or a chunk beyond the
// numbered ones).
std::int32_t FindPoolChunkIndex(const void* address);
// The chunk a thread asked for last: objects made one after another lie in one chunk, and a
// chunk's number never changes, so the answer stays true.
struct TPoolChunkHint {
  std::uintptr_t key = 0;  // address / kPoolChunkBytes + 1; 0 for none
  std::int32_t index = -1;
};
extern constinit thread_local TPoolChunkHint t_poolChunkHint;
inline std::int32_t PoolChunkIndex(const void* address) {
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(address) / kPoolChunkBytes + 1;
  const TPoolChunkHint& hint = t_poolChunkHint;
  if (hint.key == key) [[likely]]
    return hint.index;
  return FindPoolChunkIndex(address);
}
// The first byte of the chunk of that number.
std::uintptr_t PoolChunkBase(std::int32_t index);

}  // namespace Bo_ns
