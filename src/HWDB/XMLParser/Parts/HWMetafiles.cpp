/*
 * Keeps the pictures of a data set in a list, loads them from files and renders them to bitmaps. A
 * picture is found by an ID computed from its name, so adding, finding and rendering must use the
 * same name. Rendering decodes the stored bytes with the installed codec, draws them into a bitmap
 * from the caller's graphics and, on request, caches the result in the picture. Each successful
 * cached request takes a reference that has to be released before the cache can be cleared.
 */
#include "HWDB/XMLParser/Parts/HWMetafiles.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Parts/HWMetafile.h"
#include "HWDB/XMLParser/Store/ClassIDs.h"
#include "HWDB/XMLParser/Store/HWDBFiles.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Streams.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Hwinfo_ns {

namespace {

// One codec for the whole process, shared by all lists; while it is null, only bitmaps already
// cached can be handed out.
std::atomic<IHWPictureCodec*> installedCodec{nullptr};

// Keeps the low 32 bits to fit the %08X of the log texts: 0x7F12345678 is shown as 0x12345678. The
// result identifies a bitmap in the log and can't be turned back into a pointer.
unsigned Address(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(pointer));
}

auto& Log() { return Qrbinfo_ns::InfoFormatter(); }

}  // namespace

// Returns the codec that was installed before, so a caller can put it back. Nothing here deletes a
// codec; its owner must keep it alive while it is installed.
IHWPictureCodec* SetHWPictureCodec(IHWPictureCodec* codec) {
  return installedCodec.exchange(codec);
}

IHWPictureCodec* GetHWPictureCodec() { return installedCodec.load(); }

THWMetafiles::THWMetafiles(Bo_ns::IBlockObject* parent, std::uint32_t index,
                           const wchar_t* elemName)
    : THWDBObjectVector(&ClassID_THWMetafile, parent, index, elemName) {}

THWMetafiles::~THWMetafiles() { ClearWithoutNotify(); }

std::uint32_t THWMetafiles::GetKey(const std::wstring& name) { return HWKeyID(name); }

THWMetafile* THWMetafiles::Find(const std::wstring& name) {
  return dynamic_cast<THWMetafile*>(GetByID(GetKey(name)));
}

// The sources name pictures inside the data folder only, in any letter case.
std::filesystem::path THWMetafiles::ResolveFile(const std::wstring& fileName) {
  return FindHWDBDataFile(fileName);
}

Bo_ns::TBlockStream* THWMetafiles::GetMetafileData(const std::wstring& name) {
  THWMetafile* picture = Find(name);
  return picture ? picture->GetData() : nullptr;
}

Platform::Stream* THWMetafiles::GetMetafileStream(const std::wstring& name) {
  THWMetafile* picture = Find(name);
  return picture ? picture->GetStreamAdapter() : nullptr;
}

IHWMetafile* THWMetafiles::GetMetafile(const std::wstring& name) { return Find(name); }

// Adding a name whose key is already in the list returns the existing picture and doesn't read the
// file again. Null means that no element could be made or the file couldn't be loaded.
IHWMetafile* THWMetafiles::AddMetafile(const std::wstring& fileName) {
  Qrbinfo_ns::TQRBFI trace(L"THWMetafiles::AddMetafile");
  const std::uint32_t key = GetKey(fileName);
  if (THWMetafile* existing = dynamic_cast<THWMetafile*>(GetByID(key))) return existing;
  // The element is inserted before the file is read, because the bytes go straight into its own
  // MFData; a failed load therefore has to remove it again.
  auto* picture = dynamic_cast<THWMetafile*>(InsertNew(-1));
  if (!picture) return nullptr;
  bool read = false;
  try {
    Platform::FileStream file(ResolveFile(fileName), Platform::FileStream::Mode::Read);
    Bo_ns::TQRBMemoryStream* data = picture->MFData.GetStream();
    data->Clear();
    const std::int64_t size = file.Size();
    data->SetSize(size);
    // A short read counts as a failure: 996 bytes out of 1000 leave read false, and the picture is
    // dropped.
    read =
        file.Read(data->Memory(), static_cast<std::size_t>(size)) == static_cast<std::size_t>(size);
    data->Seek(0, Platform::SeekOrigin::Begin);
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) {
    Log().PrintMessage(0x102, L"Failed to load new metafile(%s), remove it from list.",
                       fileName.c_str());
    DeleteObject(picture);
    return nullptr;
  }
  // The key is set only after the bytes are complete, so a failed load never leaves a picture
  // under this name's key.
  picture->SetID(key, 0);
  picture->Filename.SetText(fileName);
  Log().PrintMessage(0x105, L"Added new metafile(%s), hash(0x%08X) to global hw-dataset list.",
                     picture->Filename.GetText().c_str(), key);
  return picture;
}

IHWBitmap* THWMetafiles::GetFileImage(const std::wstring& name, IHWGraphics* graphics,
                                      std::int32_t width, std::int32_t height, bool cache) {
  // The write lock spans lookup, drawing and caching, so two callers can't both find the cache
  // empty and each store a bitmap.
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWMetafiles::GetFileImage"));
  return Render(name, graphics, width, height, cache, true);
}

IHWBitmap* THWMetafiles::GetBitmapFileImage(const std::wstring& name, IHWGraphics* graphics,
                                            std::int32_t width, std::int32_t height, bool cache) {
  Qrbutil_ns::TBAutoLock lock(this, true, QRB_LOCK_SITE("THWMetafiles::GetBitmapFileImage"));
  return Render(name, graphics, width, height, cache, false);
}

// Both renderers differ only in how the picture is decoded and in their log texts.
IHWBitmap* THWMetafiles::Render(const std::wstring& name, IHWGraphics* graphics, std::int32_t width,
                                std::int32_t height, bool cache, bool metafile) {
  THWMetafile* picture = Find(name);
  if (!picture) return nullptr;
  const wchar_t* kind = metafile ? L"WMF" : L"ImageFile";
  IHWBitmap* bitmap = nullptr;
  // A picture caches one bitmap, and the size isn't compared: after a cached 100 x 50 rendering, a
  // cached request for 200 x 100 gets the 100 x 50 bitmap. Without cache a new bitmap is drawn
  // even if one is cached; the picture doesn't keep it, so it is the caller's to delete.
  if (cache && picture->GetCachedBitmap()) {
    Log().PrintMessage(0x105, L"Bitmap from %s %s: exists", kind, name.c_str());
    bitmap = picture->GetCachedBitmap();
  } else {
    bool drawn = false;
    std::uint32_t bits = 0;
    Platform::Stream* stream = picture->GetStreamAdapter();
    if (!stream) {
      Log().PrintMessage(0x102,
                         L"Failed to create Bitmap from %s %s, failed to create streamadapter!",
                         kind, name.c_str());
      return nullptr;
    }
    // The adapter is shared and stays where its last reader left it, so decoding must start from
    // the beginning.
    stream->Seek(0, Platform::SeekOrigin::Begin);
    IHWPictureCodec* codec = GetHWPictureCodec();
    std::unique_ptr<IHWImage> image;
    if (codec)
      image.reset(metafile ? codec->CreateMetafileFromStream(*stream)
                           : codec->CreateBitmapFromStream(*stream));
    // Reached both without a codec and when decoding fails; neither case is logged here.
    if (!image) return nullptr;
    if (!graphics || !graphics->IsOk()) {
      Log().PrintMessage(
          0x102,
          L"Failed to create Bitmap from %s %s, got none or invalid state gdi-graphics instance!",
          kind, name.c_str());
      return nullptr;
    }
    bitmap = graphics->CreateCompatibleBitmap(width, height);
    if (!bitmap) {
      Log().PrintMessage(0x102, L"Create new Bitmap failed, for %s %s!", kind, name.c_str());
      return nullptr;
    }
    bits = bitmap->GetBitsPerPixel();
    drawn = bitmap->DrawImage(*image, 0, 0, width, height, metafile);
    if (!drawn) {
      Log().PrintMessage(0x102, L"Failed to create Bitmap from %s %s, DRAW-image failed!", kind,
                         name.c_str());
      // Setting the pointer to null after the delete makes the function return null, and the
      // result line below logs address 0 with "Failed".
      delete bitmap;
      bitmap = nullptr;
    }
    // Reached with cache only when nothing was cached, so no earlier bitmap is overwritten. From
    // here on the picture owns the bitmap, and the caller must not delete it.
    if (cache && drawn) picture->SetCachedBitmap(bitmap);
    image.reset();
    const wchar_t* result = drawn ? L"Success" : L"Failed";
    if (metafile) {
      // Widened to 64 bits before multiplying, so the product in bits doesn't overflow an int. A
      // 1000 x 500 bitmap at 32 bits per pixel gives 2000000 bytes.
      const auto bytes =
          drawn ? static_cast<unsigned>(static_cast<std::int64_t>(width) * height * bits / 8) : 0u;
      const auto tid = static_cast<unsigned>(syscall(SYS_gettid));
      if (cache)
        Log().PrintMessage(0x105,
                           L"Created cached Bitmap(0x%08X) tid(%u), bytes(%u) from WMF %s: %s",
                           Address(bitmap), tid, bytes, name.c_str(), result);
      else
        Log().PrintMessage(
            0x105, L"Created Bitmap(0x%08X) (not cached) tid(%u), bytes(%u) from WMF %s: %s",
            Address(bitmap), tid, bytes, name.c_str(), result);
    } else if (cache) {
      Log().PrintMessage(0x105, L"Created cached Bitmap(0x%08X) from ImageFile %s: %s",
                         Address(bitmap), name.c_str(), result);
    } else {
      Log().PrintMessage(0x105, L"Created Bitmap(0x%08X) (not cached) from ImageFile %s: %s",
                         Address(bitmap), name.c_str(), result);
    }
  }
  // Counts a reference for a reused bitmap as well as a new one; the caller gives it back with
  // ReleaseCachedImage. After a failed drawing nothing is cached, so nothing is counted.
  if (cache && picture->GetCachedBitmap()) picture->LockCachedImage();
  return bitmap;
}

// Adds a reference for a further user without rendering. The result is the new count, or 0 if the
// name is unknown or nothing is cached, in which case no reference was taken.
std::int32_t THWMetafiles::AcquireCachedImage(const std::wstring& name) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWMetafiles::AcquireCachedImage"));
  THWMetafile* picture = Find(name);
  return picture ? picture->LockCachedImage() : 0;
}

// Must be called once for each reference taken, as the count isn't kept from going below zero. A
// result of 0 can mean the last reference, an unknown name or an empty cache.
std::int32_t THWMetafiles::ReleaseCachedImage(const std::wstring& name) {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWMetafiles::ReleaseCachedImage"));
  THWMetafile* picture = Find(name);
  return picture ? picture->UnlockCachedImage() : 0;
}

// Stops at the first bitmap still referenced: those before it are already freed, those after it
// are untouched. A caller that gets false can release the references and call again.
bool THWMetafiles::ClearCachedImages() {
  Qrbutil_ns::TBAutoLock lock(this, false, QRB_LOCK_SITE("THWMetafiles::ClearCachedImages"));
  for (Bo_ns::IBlockObject* element : Elements) {
    auto* picture = dynamic_cast<THWMetafile*>(element);
    if (!picture || picture->FreeCachedImage()) continue;
    Log().PrintMessage(0x102,
                       L"THWMetafiles::ClearCachedImages - image(%s/0x%08x) cache could not be "
                       L"cleared, RefCnt(%i)",
                       picture->Filename.GetText().c_str(), Address(picture->GetCachedBitmap()),
                       picture->GetCacheRefCount());
    return false;
  }
  return true;
}

}  // namespace Hwinfo_ns
