/*
 * Recognises resource files by their leading bytes and checks PNG pictures before they are
 * accepted. GetStreamFileType turns the head of a stream into hexadecimal text and compares it
 * with the table, and the ID it finds selects the check in CheckPictureStream. The results are
 * plain codes, which GetRessourceCheckKey turns into text keys.
 */
#include "QRBMPData/Project/MPFileTypes.h"

#include <cstdio>

#include "Platform/Streams.h"

namespace Mpd_ns {

namespace {

// PNG pictures up to the size of the largest TFT view; fonts by their sfnt version tags.
constexpr TMPFileTypeInfo kFileTypes[] = {
    {RFT_PNG, L"89504E470D0A1A0A", L"png", 2048, 2048},
    {RFT_TRUETYPE, L"00010000", L"ttf", 1, 1},
    {RFT_OPENTYPE, L"4F54544F", L"otf", 1, 1},
};

struct KeyRow {
  std::int32_t code;
  const wchar_t* key;
};
constexpr KeyRow kKeys[] = {
    {RFS_NONE, L"STR_RFS_NONE"},
    {RFS_OK, L"STR_RFS_OK"},
    {RFS_UNSUPPORTED_FILE, L"STR_RFS_UNSUPPORTED_FILE"},
    {RFS_CANNOT_ANALYZE, L"STR_RFS_CANNOT_ANALYZE"},
    {RFS_FILE_TOO_BIG, L"STR_RFS_FILE_TOO_BIG"},
    {RFS_EXCEEDS_CONTAINER_MAXSIZE, L"STR_RFS_EXCEEDS_CONTAINER_MAXSIZE"},
    {RFS_EXCEEDS_CONTAINER_MAXITEMS, L"STR_RFS_EXCEEDS_CONTAINER_MAXITEMS"},
    {RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG, L"STR_RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG"},
    {RFS_INVALID_ENCODING, L"STR_RFS_INVALID_ENCODING"},
};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

}  // namespace

const wchar_t* GetRessourceCheckKey(std::int32_t code) {
  for (const auto& row : kKeys)
    if (row.code == code) return row.key;
  return L"(unknown)";
}

const TMPFileTypeInfo* FindFileType(std::uint32_t id) {
  for (const auto& type : kFileTypes)
    if (type.id == id) return &type;
  return nullptr;
}

bool IsFontFileType(std::uint32_t type) { return type == RFT_TRUETYPE || type == RFT_OPENTYPE; }

// The bytes are read from offset 0 wherever the caller stands. A short stream gives fewer digits,
// so it can only match headers that fit into what was read.
std::uint32_t GetStreamFileType(Platform::Stream& stream) {
  const std::int64_t position = stream.Position();
  std::uint8_t head[16] = {};
  stream.SetPosition(0);
  const std::size_t got = stream.Read(head, sizeof head);
  stream.SetPosition(position);
  std::wstring hex;
  for (std::size_t i = 0; i < got; ++i) {
    wchar_t digits[3];
    // Two padded digits and the terminator fill the buffer: 0x0A becomes "0A", which keeps the
    // text aligned with the table.
    std::swprintf(digits, 3, L"%02X", head[i]);
    hex += digits;
  }
  for (const auto& type : kFileTypes) {
    const std::wstring header(type.fileHeaderID);
    if (hex.size() >= header.size() && hex.compare(0, header.size(), header) == 0) return type.id;
  }
  return RFT_NONE;
}

// Unlike GetStreamFileType, this leaves the stream's position moved, so a caller that reads on
// must set it again.
std::int32_t CheckPictureStream(Platform::Stream& stream, std::uint32_t type) {
  if (type != RFT_PNG) return RFS_UNSUPPORTED_FILE;
  const TMPFileTypeInfo* info = FindFileType(type);
  const std::int64_t size = stream.Size();
  std::int64_t found = -1;
  // The tag is searched byte by byte at offsets 0 to 255. In a standard PNG it stands at 12, so
  // the width is read from 16.
  for (std::int64_t at = 0; at <= 255 && at < size - 4; ++at) {
    char tag[4];
    stream.SetPosition(at);
    if (stream.Read(tag, 4) == 4 && tag[0] == 'I' && tag[1] == 'H' && tag[2] == 'D' &&
        tag[3] == 'R') {
      found = at;
      break;
    }
  }
  if (found < 0) return RFS_CANNOT_ANALYZE;
  std::uint8_t header[16] = {};
  stream.SetPosition(found + 4);
  if (stream.Read(header, sizeof header) != sizeof header) return RFS_CANNOT_ANALYZE;
  std::int32_t result = RFS_OK;
  const std::uint32_t width = BigEndian32(header), height = BigEndian32(header + 4);
  const std::uint8_t compression = header[10], filter = header[11], interlace = header[12];
  if (width > static_cast<std::uint32_t>(info->imageMaxWidth) ||
      height > static_cast<std::uint32_t>(info->imageMaxHeight))
    result = RFS_EXCEEDS_MAX_IMAGE_DIMENSIONS_PNG;
  // Tested last on purpose of order: a picture both too large and wrongly encoded reports
  // RFS_INVALID_ENCODING.
  if (compression != 0 || filter != 0 || (interlace != 0 && interlace != 1))
    result = RFS_INVALID_ENCODING;
  return result;
}

}  // namespace Mpd_ns
