/*
 * Destroys the process-wide sub-filter pools, two directly by filter type and the XML one through
 * a function pointer installed at run time.
 */
#include "QRBData/BlockFilterCache.h"

#include <atomic>

#include "QRBData/BigBinaryFilter.h"
#include "QRBData/BinaryFilter32.h"

namespace Bo_ns {

namespace {
std::atomic<void (*)()> g_xmlCacheRelease{nullptr};
}

void ReleaseBinaryFilter32Cache() {
  CSingletonT<TBlockFilterCache<TBinaryFilter32, MAX_BF_CACHE_SIZE>>::Destroy();
}

void ReleaseBigBinaryFilterCache() {
  CSingletonT<TBlockFilterCache<TBigBinaryFilter, MAX_BF_CACHE_SIZE>>::Destroy();
}

void ReleaseXMLFilterCache() {
  // One load serves both test and call, so a concurrent store cannot swap the pointer in between.
  if (auto release = g_xmlCacheRelease.load()) release();
}

void SetXMLFilterCacheRelease(void (*release)()) { g_xmlCacheRelease.store(release); }

}  // namespace Bo_ns
