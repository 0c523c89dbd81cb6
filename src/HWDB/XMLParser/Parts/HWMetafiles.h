#pragma once
// THWMetafiles: the pictures of a data set, found by the key of their name, and the renderer
// that turns one into a bitmap for a graphics target, with one cached bitmap per picture.
#include <cstdint>
#include <filesystem>
#include <string>

#include "HWDB/XMLParser/Store/HWInfoBase.h"

namespace Bo_ns {
class TBlockStream;
}
namespace Platform {
class Stream;
}

namespace Hwinfo_ns {

class IHWBitmap;
class IHWGraphics;
class IHWMetafile;
class THWMetafile;

class IHWMetafiles {
 public:
  virtual Bo_ns::IBOBaseVector* GetObjectVector() = 0;
  virtual const Bo_ns::IBOBaseVector* GetObjectVectorConst() const = 0;
  virtual Bo_ns::TBlockStream* GetMetafileData(const std::wstring& name) = 0;
  virtual Platform::Stream* GetMetafileStream(const std::wstring& name) = 0;
  // Reads the file once; the same name in any letter case gives the same picture.
  virtual IHWMetafile* AddMetafile(const std::wstring& fileName) = 0;
  virtual IHWMetafile* GetMetafile(const std::wstring& name) = 0;
  // A bitmap of width x height pixels for the graphics. With cache set the bitmap is the
  // picture's cached one (rendered once, whatever size later requests ask for) and one more
  // reference of it; without, the caller owns it.
  virtual IHWBitmap* GetFileImage(const std::wstring& name, IHWGraphics* graphics,
                                  std::int32_t width, std::int32_t height, bool cache) = 0;
  virtual IHWBitmap* GetBitmapFileImage(const std::wstring& name, IHWGraphics* graphics,
                                        std::int32_t width, std::int32_t height, bool cache) = 0;
  virtual std::int32_t AcquireCachedImage(const std::wstring& name) = 0;
  virtual std::int32_t ReleaseCachedImage(const std::wstring& name) = 0;
  // Frees every unreferenced cached bitmap up to the first referenced one; false there.
  virtual bool ClearCachedImages() = 0;

 protected:
  ~IHWMetafiles() = default;
};

class THWMetafiles : public THWDBObjectVector, public IHWMetafiles {
 public:
  THWMetafiles(Bo_ns::IBlockObject* parent, std::uint32_t index, const wchar_t* elemName);
  ~THWMetafiles() override;

  Bo_ns::IBOBaseVector* GetObjectVector() override { return this; }
  const Bo_ns::IBOBaseVector* GetObjectVectorConst() const override { return this; }
  Bo_ns::TBlockStream* GetMetafileData(const std::wstring& name) override;
  Platform::Stream* GetMetafileStream(const std::wstring& name) override;
  IHWMetafile* AddMetafile(const std::wstring& fileName) override;
  IHWMetafile* GetMetafile(const std::wstring& name) override;
  IHWBitmap* GetFileImage(const std::wstring& name, IHWGraphics* graphics, std::int32_t width,
                          std::int32_t height, bool cache) override;
  IHWBitmap* GetBitmapFileImage(const std::wstring& name, IHWGraphics* graphics, std::int32_t width,
                                std::int32_t height, bool cache) override;
  std::int32_t AcquireCachedImage(const std::wstring& name) override;
  std::int32_t ReleaseCachedImage(const std::wstring& name) override;
  bool ClearCachedImages() override;

  // Where AddMetafile reads a file of that name: inside the data folder, in any letter case;
  // empty for a name that leaves it or names nothing.
  static std::filesystem::path ResolveFile(const std::wstring& fileName);

  // The key of a picture name: CRC-32 of the upper-cased name.
  static std::uint32_t GetKey(const std::wstring& name);

 private:
  THWMetafile* Find(const std::wstring& name);
  IHWBitmap* Render(const std::wstring& name, IHWGraphics* graphics, std::int32_t width,
                    std::int32_t height, bool cache, bool metafile);
};

}  // namespace Hwinfo_ns
