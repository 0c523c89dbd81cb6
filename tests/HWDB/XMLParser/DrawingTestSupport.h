#pragma once
// A graphics target and a picture codec of the tests' own, so that the picture cache runs
// without a drawing library: the codec takes any data that starts with "PIC" as a picture, and
// the target counts the bitmaps it makes.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "Platform/Streams.h"

namespace QrbTest {

class FakePicture : public Hwinfo_ns::IHWImage {};

class FakeBitmap : public Hwinfo_ns::IHWBitmap {
 public:
  FakeBitmap(std::int32_t width, std::int32_t height, bool drawable)
      : width_(width), height_(height), drawable_(drawable) {}
  std::int32_t GetWidth() const override { return width_; }
  std::int32_t GetHeight() const override { return height_; }
  std::uint32_t GetBitsPerPixel() const override { return 32; }
  bool DrawImage(Hwinfo_ns::IHWImage&, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 bool) override {
    return drawable_;
  }

 private:
  std::int32_t width_, height_;
  bool drawable_;
};

class FakeGraphics : public Hwinfo_ns::IHWGraphics {
 public:
  explicit FakeGraphics(bool ok = true, bool drawable = true) : ok_(ok), drawable_(drawable) {}
  bool IsOk() const override { return ok_; }
  Hwinfo_ns::IHWBitmap* CreateCompatibleBitmap(std::int32_t width, std::int32_t height) override {
    ++made;
    return new FakeBitmap(width, height, drawable_);
  }
  std::atomic<int> made{0};

 private:
  bool ok_, drawable_;
};

class FakeCodec : public Hwinfo_ns::IHWPictureCodec {
 public:
  Hwinfo_ns::IHWImage* CreateMetafileFromStream(Platform::Stream& stream) override {
    return Decode(stream);
  }
  Hwinfo_ns::IHWImage* CreateBitmapFromStream(Platform::Stream& stream) override {
    return Decode(stream);
  }
  float GetScreenDpi() override { return 254.0f; }
  std::atomic<int> decoded{0};

 private:
  Hwinfo_ns::IHWImage* Decode(Platform::Stream& stream) {
    char head[3] = {};
    if (stream.Read(head, 3) != 3 || std::string(head, 3) != "PIC") return nullptr;
    ++decoded;
    return new FakePicture;
  }
};

// Installs a codec for the life of the scope.
class CodecScope {
 public:
  explicit CodecScope(Hwinfo_ns::IHWPictureCodec* codec)
      : previous_(Hwinfo_ns::SetHWPictureCodec(codec)) {}
  ~CodecScope() { Hwinfo_ns::SetHWPictureCodec(previous_); }
  CodecScope(const CodecScope&) = delete;
  CodecScope& operator=(const CodecScope&) = delete;

 private:
  Hwinfo_ns::IHWPictureCodec* previous_;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// A small EMF of our own: the header, a red brush and a filled rectangle.
inline std::string RedRectangleEmf() {
  std::string emf;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) emf.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    emf.push_back(static_cast<char>(v));
    emf.push_back(static_cast<char>(v >> 8));
  };
  // EMR_HEADER (88 bytes): bounds and frame, signature, version, sizes, counts, device sizes.
  u32(1), u32(88);
  u32(0), u32(0), u32(99), u32(49);       // bounds in device units
  u32(0), u32(0), u32(2000), u32(1000);   // frame in 0.01 mm
  u32(0x464D4520), u32(0x10000), u32(0);  // " EMF", version, file size (patched below)
  u32(5), u16(2), u16(0);                 // records, handles, reserved
  u32(0), u32(0), u32(0);                 // description and palette
  u32(1000), u32(1000), u32(254), u32(254);
  // EMR_CREATEBRUSHINDIRECT: handle 1, solid red.
  u32(39), u32(24), u32(1), u32(0), u32(0x000000FF), u32(0);
  // EMR_SELECTOBJECT handle 1.
  u32(37), u32(12), u32(1);
  // EMR_RECTANGLE over most of the picture.
  u32(43), u32(24), u32(10), u32(10), u32(90), u32(40);
  // EMR_EOF.
  u32(14), u32(20), u32(0), u32(16), u32(20);
  const auto size = static_cast<std::uint32_t>(emf.size());
  for (int i = 0; i < 4; ++i) emf[48 + i] = static_cast<char>(size >> (8 * i));
  return emf;
}

}  // namespace QrbTest
