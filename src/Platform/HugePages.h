#pragma once
// Large byte buffers backed by 2 MB pages: on this system's virtual machines a fault per 4 KB page
// costs as much as copying the page many times over, so a buffer of megabytes asks the kernel for
// huge pages over all of it, its first and last pages included.
#include <cstddef>

namespace Platform {

// Buffers of at least this many bytes ask for huge pages.
inline constexpr std::size_t kHugePageBuffer = std::size_t{4} << 20;

// The number of bytes to ask malloc for when at least bytes are needed: the allocator then maps
// whole huge pages of its own for the block, its header included.
std::size_t HugePageAllocationSize(std::size_t bytes);

// Asks for huge pages over the block of size bytes that malloc handed out (nothing for a smaller
// block). Where the block's mapping starts on a 2 MB boundary, the page with the allocator's
// header, already touched, is made a huge page too.
void AdviseHugePages(void* block, std::size_t size);

}  // namespace Platform
