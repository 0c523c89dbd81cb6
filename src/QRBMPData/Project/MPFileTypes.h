#pragma once
// The kinds of resource files a project carries, recognised by their first bytes, the picture
// check of PNG files, and the result codes of the resource checks with their text keys.
#include <cstdint>
#include <string>

namespace Platform {
class Stream;
}

namespace Mpd_ns {

// Result codes of the resource checks.
inline constexpr std::int32_t RFS_NONE = 0;
inline constexpr std::int32_t RFS_OK = 1;
inline constexpr std::int32_t RFS_UNSUPPORTED_FILE = -1000;
inline constexpr std::int32_t RFS_CANNOT_ANALYZE = -999;
inline constexpr std::int32_t RFS_FILE_TOO_BIG = -998;
inline constexpr std::int32_t RFS_EXCEEDS_CONTAINER_MAXSIZE = -997;
inline constexpr std::int32_t RFS_EXCEEDS_CONTAINER_MAXITEMS = -996;
inline constexpr std::int32_t RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG = -995;
inline constexpr std::int32_t RFS_INVALID_ENCODING = -994;

// "STR_RFS_OK" ... for the codes above, "(unknown)" for any other.
const wchar_t* GetRessourceCheckKey(std::int32_t code);

// File types: 0 none, 1 PNG picture, 2 TrueType font, 3 OpenType font.
inline constexpr std::uint32_t RFT_NONE = 0;
inline constexpr std::uint32_t RFT_PNG = 1;
inline constexpr std::uint32_t RFT_TRUETYPE = 2;
inline constexpr std::uint32_t RFT_OPENTYPE = 3;

struct TMPFileTypeInfo {
  std::uint32_t id;
  const wchar_t* fileHeaderID;  // the first bytes as upper-case hexadecimal digits
  const wchar_t* fileExtension;
  std::int32_t imageMaxWidth;  // pictures only; 1 for other types
  std::int32_t imageMaxHeight;
};

// The type of that ID, null when there is none.
const TMPFileTypeInfo* FindFileType(std::uint32_t id);
// The first type whose header matches the stream's first 16 bytes; RFT_NONE otherwise. The
// stream's position is restored.
std::uint32_t GetStreamFileType(Platform::Stream& stream);
// The picture check of a stream of that type: 1, or -1000, -999, -995, -994.
std::int32_t CheckPictureStream(Platform::Stream& stream, std::uint32_t type);
// Whether the type is one of the font types.
bool IsFontFileType(std::uint32_t type);

// What a resource item asks of the object that holds its file database: whether the project
// carries the resources' content in its file.
class IMPRessourceCarrier {
 public:
  virtual bool CarriesContent() = 0;

 protected:
  ~IMPRessourceCarrier() = default;
};

}  // namespace Mpd_ns
