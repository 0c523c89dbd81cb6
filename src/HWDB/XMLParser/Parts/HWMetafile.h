#pragma once
// THWMetafile: one picture of a data set (a metafile or an image file), its name and its bytes
// exactly as read, and the one rendered bitmap that may be cached for it.
#include <atomic>
#include <cstdint>
#include <memory>

#include "HWDB/XMLParser/Store/HWInfoBase.h"
#include "QRBData/BlockStream.h"
#include "QRBData/VarString2.h"

namespace Platform {
class Stream;
}

namespace Hwinfo_ns {

class IHWBitmap;

class IHWMetafile {
 public:
  virtual IHWInfo* GetInfo() = 0;
  // A stream over the picture's bytes, made once; the metafile owns it.
  virtual Platform::Stream* GetStreamAdapter() = 0;
  // The cache reference count after the change; 0 while nothing is cached.
  virtual std::int32_t LockCachedImage() = 0;
  virtual std::int32_t UnlockCachedImage() = 0;
  // True when nothing is cached any more; false while the cached bitmap is referenced.
  virtual bool FreeCachedImage() = 0;
  virtual Bo_ns::TBlockStream* GetData() = 0;

 protected:
  ~IHWMetafile() = default;
};

class THWMetafile : public THWInfo, public IHWMetafile {
 public:
  explicit THWMetafile(Bo_ns::IBlockObject* parent);
  ~THWMetafile() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWMetafile"; }
  std::wstring GetClassName() override { return L"Metafile"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IHWMetafile
  IHWInfo* GetInfo() override { return this; }
  Platform::Stream* GetStreamAdapter() override;
  std::int32_t LockCachedImage() override;
  std::int32_t UnlockCachedImage() override;
  bool FreeCachedImage() override;
  Bo_ns::TBlockStream* GetData() override { return &MFData; }

  // The list renders under its write lock and hands the cached bitmap out through these.
  IHWBitmap* GetCachedBitmap() const { return cached_.load(); }
  void SetCachedBitmap(IHWBitmap* bitmap) { cached_.store(bitmap); }
  std::int32_t GetCacheRefCount() const { return refCount_.load(); }

  Bo_ns::TBVarString2 Filename;
  Bo_ns::TBlockStream MFData;

 private:
  std::atomic<IHWBitmap*> cached_{nullptr};
  std::atomic<std::int32_t> refCount_{0};
  std::unique_ptr<Platform::Stream> adapter_;
};

}  // namespace Hwinfo_ns
