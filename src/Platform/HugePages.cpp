#include "Platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

namespace Platform {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// What glibc puts before a block it maps for itself (a 16-byte header), with room to spare: a
// request this much below a multiple of 2 MB is mapped as exactly that multiple, which the kernel
// places on a 2 MB boundary.
constexpr std::size_t kMapOverhead = 32;
// Linux's synchronous collapse into a huge page (5.19 and later; older kernels refuse it).
#ifdef MADV_COLLAPSE
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;
#endif

}  // namespace

std::size_t HugePageAllocationSize(std::size_t bytes) {
  if (bytes < kHugePageBuffer) return bytes;
  return ((bytes + kMapOverhead + kHugePage - 1) & ~(kHugePage - 1)) - kMapOverhead;
}

void AdviseHugePages(void* block, std::size_t size) {
  if (!block || size < kHugePageBuffer) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t start = begin & ~(kHugePage - 1);
  // Only the block's own header lies between the boundary and the bytes.
  const bool mappedOnBoundary = begin - start <= kMapOverhead;
  const std::uintptr_t from = mappedOnBoundary ? start : (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t to =
      (begin + size + (mappedOnBoundary ? kMapOverhead : 0)) & ~(kHugePage - 1);
  if (to <= from) return;
  madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  // The header's write faulted in a small page there, which would keep the rest of that 2 MB in
  // small pages; collapsing keeps the content. A kernel without it leaves the small pages.
  if (mappedOnBoundary) madvise(reinterpret_cast<void*>(start), kHugePage, kCollapse);
}

}  // namespace Platform
