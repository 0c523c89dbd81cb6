/*
 * Holds the pixel store behind a bitmap and counts its changes. SetSize makes the store on demand
 * and sizes it; the store reports back through a handler that raises the counter. FreeImage drops
 * store and size but leaves the counter running.
 */
#include "Components/Controls/QRBPaint/QRBBitmap.h"

#include <cstdint>
#include <string>

#include "QRBUtil/InfoFormatter.h"

namespace Qrbpaint_ns {

void TQRBPixelStore::SetSize(std::int32_t width, std::int32_t height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0u);
  Changed();
}

void TQRBPixelStore::Changed() {
  if (onChange_) onChange_();
}

TQRBBitmap::TQRBBitmap()
    : name_(L"QRBBitmap_" + std::to_wstring(reinterpret_cast<std::uintptr_t>(this))) {}

TQRBBitmap::~TQRBBitmap() { FreeImage(); }

void TQRBBitmap::InitImage() {
  bitmap_ = std::make_unique<TQRBPixelStore>();
  // The handler captures this; the class cannot be copied, so the pointer stays right as long as
  // the store lives.
  bitmap_->SetOnChange([this] { Handle_OnBitmapChanged(); });
  // A new store is empty already: sizing it to nothing is no change.
  if (width_ != 0 || height_ != 0) bitmap_->SetSize(width_, height_);
}

void TQRBBitmap::SetSize(std::int32_t width, std::int32_t height) {
  if (!bitmap_) InitImage();
  if (width == width_ && height == height_) return;
  if (width != 0 || height != 0) {
    width_ = width;
    height_ = height;
    bitmap_->SetSize(width, height);
  } else {
    FreeImage();
  }
}

void TQRBBitmap::FreeImage() {
  width_ = 0;
  height_ = 0;
  // A pointer from GetBitmap dangles after this.
  bitmap_.reset();
}

void TQRBBitmap::Reset() {
  if (bitmap_) FreeImage();
}

void TQRBBitmap::Handle_OnBitmapChanged() {
  // fetch_add returns the old count, so the first sizing (0 to 1) is silent and the message starts
  // with the second change.
  if (changes_.fetch_add(1) + 1 >= 2) {
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x403,
        L"TQRBBitmap::Handle_OnBitmapChanged(%s) -> Maybe device context of related bitmap has "
        L"needs to be reintialized!",
        name_.c_str());
  }
}

std::uint8_t* TDIBINFOS::Allocate(std::uint32_t size) {
  block = std::make_unique<std::uint8_t[]>(size);
  blockSize = size;
  return block.get();
}

void TDIBINFOS::Reset() { *this = TDIBINFOS{}; }

}  // namespace Qrbpaint_ns
