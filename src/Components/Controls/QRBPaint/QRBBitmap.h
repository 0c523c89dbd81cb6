#pragma once
// A named off-screen bitmap: a pixel store of 32-bit ARGB values that any thread may fill and
// the GUI draws (Qt side: QRBBaseControl/QRBPaintQt.h). The store is made on the first
// SetSize and freed by SetSize(0, 0); its change counter tells readers that it was resized
// or repainted.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qrbpaint_ns {

// The pixels of a bitmap, rows top-down, 0xAARRGGBB each.
class TQRBPixelStore {
 public:
  using TNotifyEvent = std::function<void()>;

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::uint32_t* Bits() { return pixels_.data(); }
  const std::uint32_t* Bits() const { return pixels_.data(); }
  // Resizes to width x height (both at least 0) with cleared pixels and reports the change.
  void SetSize(std::int32_t width, std::int32_t height);
  // Drawers call it after painting into the store.
  void Changed();
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<std::uint32_t> pixels_;
  TNotifyEvent onChange_;
};

class IQRBBitmap {
 public:
  virtual TQRBPixelStore* GetBitmap() = 0;
  virtual void FreeImage() = 0;
  virtual void SetSize(std::int32_t width, std::int32_t height) = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual ~IQRBBitmap() = default;
};

class TQRBBitmap : public IQRBBitmap {
 public:
  TQRBBitmap();
  ~TQRBBitmap() override;
  TQRBBitmap(const TQRBBitmap&) = delete;
  TQRBBitmap& operator=(const TQRBBitmap&) = delete;

  TQRBPixelStore* GetBitmap() override { return bitmap_.get(); }
  void FreeImage() override;
  void SetSize(std::int32_t width, std::int32_t height) override;
  void SetName(const std::wstring& name) override { name_ = name; }
  // FreeImage when there is a store.
  void Reset();

  std::int32_t GetWidth() const { return width_; }
  std::int32_t GetHeight() const { return height_; }
  const std::wstring& GetName() const { return name_; }
  std::int32_t GetChangeCount() const { return changes_.load(); }

 private:
  void InitImage();
  void Handle_OnBitmapChanged();

  std::unique_ptr<TQRBPixelStore> bitmap_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::wstring name_;
  std::atomic<std::int32_t> changes_{0};
};

// Bookkeeping of an optional pixel block beside a buffer; Reset frees the block and clears
// every field.
struct TDIBINFOS {
  std::unique_ptr<std::uint8_t[]> block;
  std::uint32_t blockSize = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bitsPerPixel = 0;

  // A block of size bytes, cleared; the one before is freed.
  std::uint8_t* Allocate(std::uint32_t size);
  void Reset();
};

}  // namespace Qrbpaint_ns
