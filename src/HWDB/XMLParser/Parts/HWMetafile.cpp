/*
 * Keeps one picture's name and bytes, lends the bytes out as a stream, and counts the users of one
 * cached bitmap. Name and bytes are streamed as stored data, while the bitmap, its count and the
 * stream adapter exist only in memory. The bitmap is set from outside, and the count decides when
 * it may be freed.
 */
#include "HWDB/XMLParser/Parts/HWMetafile.h"

#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "QRBData/BlockFilter.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// A stream over the metafile's bytes that does not own them: every reader gets the same bytes
// without a copy.
class TStreamAdapter final : public Platform::Stream {
 public:
  explicit TStreamAdapter(Bo_ns::TQRBMemoryStream& target) : target_(target) {}
  std::int64_t Size() const override { return target_.Size(); }
  // The position is the target's own, so all users of the adapter share it and a reader must seek
  // before it reads.
  std::int64_t Position() const override { return target_.Position(); }
  std::int64_t Seek(std::int64_t offset, Platform::SeekOrigin origin) override {
    return target_.Seek(offset, origin);
  }
  std::size_t Read(void* buffer, std::size_t count) override { return target_.Read(buffer, count); }
  std::size_t Write(const void* buffer, std::size_t count) override {
    return target_.Write(buffer, count);
  }
  void SetSize(std::int64_t newSize) override { target_.SetSize(newSize); }

 private:
  // Must outlive the adapter, which keeps only this reference.
  Bo_ns::TQRBMemoryStream& target_;
};

}  // namespace

THWMetafile::THWMetafile(Bo_ns::IBlockObject* parent)
    : THWInfo(parent, 0), Filename(this), MFData(this, 0) {}

THWMetafile::~THWMetafile() {
  // The count isn't consulted here, so users of the cached bitmap must be finished before the
  // picture goes.
  if (IHWBitmap* bitmap = cached_.exchange(nullptr)) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x405, L"HWMF: Delete cached Image(0x%08X) from WMF/Image %s:",
        static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(bitmap)),
        Filename.GetText().c_str());
    delete bitmap;
  }
  // Drops the adapter while MFData, whose stream it refers to, still exists.
  adapter_.reset();
}

void THWMetafile::DoIOObject(Bo_ns::TBlockFilter* filter) {
  Bo_ns::TBlockFilter* f = filter;
  BeginIO(f, L"Values", 1, 0, -1, false);
  f->DoIOValue(L"Filename", &Filename);
  EndIO(f);
  if (!(filter->GetFlags() & Bo_ns::BF_MODE_SKIP_NAMED_CHILDREN)) {
    Bo_ns::IBlockObject* data = &MFData;
    filter->DoIONamedBO(L"&MFData", &data, 0);
  }
}

Platform::Stream* THWMetafile::GetStreamAdapter() {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWMetafile::GetStreamAdapter"));
  // Under the lock, two first callers can't each make an adapter. While MFData has no stream the
  // result is null, and a later call tries again.
  if (!adapter_ && MFData.GetStream())
    adapter_ = std::make_unique<TStreamAdapter>(*MFData.GetStream());
  return adapter_.get();
}

std::int32_t THWMetafile::LockCachedImage() {
  if (!cached_.load()) return 0;
  return ++refCount_;
}

std::int32_t THWMetafile::UnlockCachedImage() {
  if (!cached_.load()) return 0;
  return --refCount_;
}

// Frees only at count zero: after two locks, two unlocks must come first. With nothing cached it
// succeeds at once.
bool THWMetafile::FreeCachedImage() {
  if (!cached_.load()) return true;
  if (refCount_.load() != 0) return false;
  delete cached_.exchange(nullptr);
  return true;
}

}  // namespace Hwinfo_ns
