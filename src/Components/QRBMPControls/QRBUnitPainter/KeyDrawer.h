#pragma once
// What one drawn console key is: the cap's sizes and style flags from its hardware key type,
// the label lines and font of the project's key, its colours and its picture. Free of Qt; the
// picture is a bitmap of the hardware database's picture renderer.
#include <cstdint>
#include <string>

#include "QRBUtil/Colors.h"

namespace Bo_ns {
class IQRBPropertyManager;
}

namespace Hwinfo_ns {
class IHWBitmap;
class IHWInfoDB;
class IHWMetafiles;
}  // namespace Hwinfo_ns

namespace Unitpainter_ns {

// The label of a key: up to nine lines cut at a separator from at most 63 characters.
class TKeyText {
 public:
  static constexpr int kBufferSize = 64;
  static constexpr int kMaxLines = 9;

  TKeyText() { Clear(); }
  TKeyText(const TKeyText& other) { *this = other; }
  TKeyText& operator=(const TKeyText& other);

  void SetText(const std::wstring& text, wchar_t separator);
  std::int32_t GetCount() const { return Count; }
  // The line, null from Count on.
  const wchar_t* GetLine(std::int32_t index) const;
  void Clear();

  std::int32_t Count = 0;
  std::int32_t Length = 0;
  wchar_t Buffer[kBufferSize] = {};
  const wchar_t* Lines[kMaxLines + 1] = {};
};

struct TKeyBitmapSource {
  TKeyBitmapSource() = default;
  TKeyBitmapSource(const std::wstring& name, Hwinfo_ns::IHWMetafiles* provider)
      : Kind(1), Name(name), Provider(provider) {}

  // 0 none, 1 a named picture of the metafile store.
  std::uint32_t Kind = 0;
  std::wstring Name;
  Hwinfo_ns::IHWMetafiles* Provider = nullptr;
};

// The picture of the flat key style: owned, or one use of the store's cached picture.
class TKeyBitmaps {
 public:
  TKeyBitmaps() = default;
  TKeyBitmaps(const TKeyBitmaps& other) { *this = other; }
  TKeyBitmaps& operator=(const TKeyBitmaps& other);
  ~TKeyBitmaps() { ReleaseBitmap(); }

  void SetBitmap(Hwinfo_ns::IHWBitmap* bitmap, bool owns);
  void ReleaseBitmap();

  TKeyBitmapSource Source;
  Hwinfo_ns::IHWBitmap* Bitmap = nullptr;
  std::uint8_t OwnsBitmap = 0;
};

class TKeyDrawInfo {
 public:
  TKeyDrawInfo() = default;
  TKeyDrawInfo(const TKeyDrawInfo& other) = default;
  TKeyDrawInfo& operator=(const TKeyDrawInfo& other) = default;
  ~TKeyDrawInfo() = default;

  float Border = 8;
  float PKWidth = 190;
  float PKHeight = 190;
  float PKInnerWidth = 161;
  float PKInnerHeight = 161;
  std::uint32_t Flags = 0;
  std::uint32_t FontStyle = 0;
  std::int32_t FontPoints = 8;
  TKeyText Text;
  std::uint32_t FrameColor = 0xFF000000;
  std::uint32_t EdgeColor = 0xFFA0A0A0;
  std::uint32_t TextColor = 0xFF000000;
  // The first colour of the custom palette.
  std::uint32_t KeyColor = Qrbpaint_ns::GetCustomColor(0, 0xFFDDDDDD);
  TKeyBitmaps Bitmaps;
};

// What one key drawing draws.
constexpr std::uint8_t KDO_BODY = 0x02;
constexpr std::uint8_t KDO_DOME = 0x04;
constexpr std::uint8_t KDO_TEXT = 0x08;
constexpr std::uint8_t KDO_BEVEL = 0x20;
constexpr std::uint8_t KDO_OVERRIDE = 0x40;
constexpr std::uint8_t KDO_RED = 0x80;

struct TKeyDrawOptions {
  explicit TKeyDrawOptions(std::uint32_t value = 0) : Value(value) {}
  // The screen's pixels per inch.
  std::uint32_t Value = 0;
  // Multiplies the label's points; twice it is the line width of the flat style.
  float Scale = 1.0f;
  std::uint8_t Flags = 47;
};

// The key type's cap geometry (the database's "QRB_HW_KEYTYPE" entry of that ID); false when
// the type is missing.
bool ReadKeyTypeGeometry(std::uint32_t keyTypeID, Hwinfo_ns::IHWInfoDB* db, TKeyDrawInfo& info);
// "Points", "FontBold" and "FontItalic" of the object's property of that name; false when the
// object has no such property.
bool ReadKeyFontOptions(Bo_ns::IQRBPropertyManager* owner, std::uint32_t& fontStyle,
                        std::int32_t& fontPoints, const wchar_t* propertyName);

}  // namespace Unitpainter_ns
