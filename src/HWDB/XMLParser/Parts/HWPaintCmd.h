#pragma once
// THWPaintCmd: one drawing instruction of a part view (a rectangle, a connector, a text, a
// picture ...) with its coordinates in tenths of a millimetre, colours, port and options. After
// the import every distinct command lives once in the data set's store under its content hash.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Hwinfo_ns {

class IHWBitmap;
class IHWGraphics;
class IHWMetafile;

// Command codes.
enum : std::uint32_t {
  HWPC_NOCMD = 0,
  HWPC_TOOLLINE = 20,
  HWPC_IMAGE = 23,
  HWPC_VIEW = 24,
  HWPC_METAFILE = 100,
};

// The name of a command code: "_NO_" for the unused codes 29-99, "UNKNOWN" beyond.
const wchar_t* GetPaintCmdName(std::uint32_t command);

struct THWRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

class IHWPaintCmd {
 public:
  virtual IHWInfo* GetInfo() = 0;
  // Only pictures (commands 100 and 23) give a bitmap. With lock the bitmap is the picture's
  // cached one and stays valid until ReleaseImage; without, the caller owns and deletes it.
  virtual IHWBitmap* GetImage(IHWGraphics* graphics, bool lock, const THWRect* target) = 0;
  virtual IHWMetafile* GetImageLock() = 0;
  virtual std::int32_t UnlockImage() = 0;
  virtual std::int32_t LockImage() = 0;
  virtual bool ReleaseImage() = 0;
  virtual std::uint32_t GetContentHash() = 0;

 protected:
  ~IHWPaintCmd() = default;
};

class THWPaintCmd : public THWFieldsInfo, public IHWPaintCmd {
 public:
  explicit THWPaintCmd(Bo_ns::IBlockObject* parent);
  ~THWPaintCmd() override;

  const wchar_t* GetQualifiedClassName() override { return L"Hwinfo_ns::THWPaintCmd"; }
  std::wstring GetClassName() override { return L"PaintCmd"; }
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // IHWPaintCmd
  IHWInfo* GetInfo() override { return this; }
  IHWBitmap* GetImage(IHWGraphics* graphics, bool lock, const THWRect* target) override;
  IHWMetafile* GetImageLock() override;
  std::int32_t UnlockImage() override { return --imageLocks_; }
  std::int32_t LockImage() override { return ++imageLocks_; }
  bool ReleaseImage() override;
  std::uint32_t GetContentHash() override;

  // The shape hash; 0 (and an error line) for codes that have none.
  std::uint32_t CreateHash();

  std::uint32_t GetCommand();
  std::int32_t GetImageLockCount() const { return imageLocks_.load(); }

 private:
  // The descriptions of the command's properties, bound to the command at the address.
  static std::vector<Bo_ns::TQRBPropertyInfoTypesEx> MakeDescriptions(void* command);
  std::wstring Text(const wchar_t* name);

  IHWBitmap* cachedImage_ = nullptr;
  std::atomic<IHWMetafile*> cachedMetafile_{nullptr};
  std::atomic<std::int32_t> imageLocks_{0};
  std::uint32_t portWord_ = 0;
  std::uint32_t optionsWord_ = 0;
};

}  // namespace Hwinfo_ns
