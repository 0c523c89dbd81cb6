#pragma once
// What the database needs to turn a stored picture into a bitmap. The core holds pictures as
// bytes only; the GUI side installs a codec that decodes them and makes bitmaps for a graphics
// target, so that no drawing library reaches the core.
#include <cstdint>

namespace Platform {
class Stream;
}

namespace Hwinfo_ns {

// A decoded picture (a metafile or an image file), ready to be drawn into a bitmap.
class IHWImage {
 public:
  virtual ~IHWImage() = default;
};

// A bitmap made for a graphics target; owned by whoever the renderer says.
class IHWBitmap {
 public:
  virtual ~IHWBitmap() = default;
  virtual std::int32_t GetWidth() const = 0;
  virtual std::int32_t GetHeight() const = 0;
  virtual std::uint32_t GetBitsPerPixel() const = 0;
  // Draws the picture scaled into the rectangle; pixelUnit draws a metafile in pixel units.
  // False when nothing could be drawn.
  virtual bool DrawImage(IHWImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, bool pixelUnit) = 0;
};

// The graphics a bitmap must be compatible with (a screen, a printer page, an offscreen image).
class IHWGraphics {
 public:
  virtual ~IHWGraphics() = default;
  virtual bool IsOk() const = 0;
  // Null when no bitmap of that size can be made.
  virtual IHWBitmap* CreateCompatibleBitmap(std::int32_t width, std::int32_t height) = 0;
};

// Decodes stored pictures; the stream stays the caller's. Null when the data is not a picture
// of that kind.
class IHWPictureCodec {
 public:
  virtual ~IHWPictureCodec() = default;
  virtual IHWImage* CreateMetafileFromStream(Platform::Stream& stream) = 0;
  virtual IHWImage* CreateBitmapFromStream(Platform::Stream& stream) = 0;
  // Pixels per inch of the screen.
  virtual float GetScreenDpi() = 0;
};

// The process-wide codec (null until the GUI side installs one); returns the previous one.
IHWPictureCodec* SetHWPictureCodec(IHWPictureCodec* codec);
IHWPictureCodec* GetHWPictureCodec();

}  // namespace Hwinfo_ns
