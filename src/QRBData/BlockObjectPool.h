#pragma once
// The memory of block objects: size classes of 16 bytes up to 1 KB, each thread with free lists
// of its own, carved from 2 MB chunks on transparent huge pages. A load makes one object after
// another and a project's deletion frees them all; the general heap paid a search of its bins per
// object, and each fresh 4 KB page of a large tree a page fault. Freed memory stays with the pool
// for the next objects. Larger objects, and every object under AddressSanitizer, use the heap.
#include <cstddef>
#include <cstdint>

namespace Bo_ns {

void* AllocateBlockObject(std::size_t size);
// size: the one given to AllocateBlockObject (the object's complete size).
void FreeBlockObject(void* memory, std::size_t size) noexcept;
// Bytes of the live objects in the pool's size classes, over all threads (for measurements).
std::int64_t BlockObjectPoolBytesInUse();

}  // namespace Bo_ns
