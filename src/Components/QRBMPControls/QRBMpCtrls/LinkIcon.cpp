/*
 * Builds a small icon file in memory from a character picture and has Qt's ICO reader turn it into
 * a QIcon. The picture is packed into a 4-bit colour bitmap and a 1-bit transparency mask, with
 * multi-byte numbers written low byte first. The bytes are built once and kept for later calls.
 */
#include "Components/QRBMPControls/QRBMpCtrls/LinkIcon.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <array>
#include <cstdint>

namespace Mp_ctrls {

namespace {

// Two links of a chain; '.' is transparent, digits are palette indices.
constexpr const char* kPicture[16] = {
    "................", "................", "................", "................",
    "...1111..1111...", "..1....11....1..", ".1....1221....1.", ".1...12..21...1.",
    ".1...12..21...1.", ".1....1221....1.", "..1....11....1..", "...1111..1111...",
    "................", "................", "................", "................",
};

// 22 bytes of file header and directory entry plus 296 of bitmap: 40 header, 64 palette, 128
// colour rows and 64 mask rows.
constexpr std::size_t kIconBytes = 318;

void Put16(std::array<std::uint8_t, kIconBytes>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::array<std::uint8_t, kIconBytes>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The icon file: its header and one directory entry, then a 16-colour bitmap of 16 x 16 pixels
// (296 bytes: the bitmap header, the palette, the colour rows and the mask rows, bottom up).
std::array<std::uint8_t, kIconBytes> IconFileBytes() {
  // Starts all zero, so fields not written below stay zero and the |= steps need no clearing
  // first.
  std::array<std::uint8_t, kIconBytes> bytes{};
  Put16(bytes, 2, 1);
  Put16(bytes, 4, 1);
  bytes[6] = 16;
  bytes[7] = 16;
  bytes[8] = 16;
  Put16(bytes, 10, 1);
  Put16(bytes, 12, 4);
  Put32(bytes, 14, 296);
  Put32(bytes, 18, 22);
  constexpr std::size_t header = 22;
  Put32(bytes, header, 40);
  Put32(bytes, header + 4, 16);
  // Twice the picture's height, since the colour rows and the mask rows are counted together.
  Put32(bytes, header + 8, 32);
  Put16(bytes, header + 12, 1);
  Put16(bytes, header + 14, 4);
  Put32(bytes, header + 20, 128 + 64);
  Put32(bytes, header + 32, 16);
  // Palette (blue, green, red, 0): 0 black, 1 dark blue, 2 light blue.
  constexpr std::size_t palette = header + 40;
  const std::uint8_t colours[3][3] = {{0, 0, 0}, {0x80, 0x30, 0x10}, {0xF0, 0xB0, 0x60}};
  for (int i = 0; i < 3; ++i)
    for (int c = 0; c < 3; ++c) bytes[palette + 4 * i + c] = colours[i][c];
  constexpr std::size_t colour = palette + 64;
  constexpr std::size_t mask = colour + 128;
  for (int row = 0; row < 16; ++row) {
    const char* line = kPicture[15 - row];
    for (int x = 0; x < 16; ++x) {
      const bool clear = line[x] == '.';
      const std::uint8_t index = clear ? 0 : static_cast<std::uint8_t>(line[x] - '0');
      std::uint8_t& pair = bytes[colour + row * 8 + x / 2];
      // Two pixels share a byte, the left one in the high half: index 1 at an even x followed by
      // index 2 gives 0x12.
      pair |= x % 2 ? index : static_cast<std::uint8_t>(index << 4);
      // The leftmost pixel is the top bit, so x = 9 sets 0x40 in the row's second byte. The 16
      // pixels fill two bytes, but each row is padded to four.
      if (clear) bytes[mask + row * 4 + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  return bytes;
}

}  // namespace

bool LoadLinkIcon(QIcon* icon) {
  if (!icon) return false;
  static const std::array<std::uint8_t, kIconBytes> file = IconFileBytes();
  QByteArray data(reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size()));
  QBuffer stream(&data);
  stream.open(QIODevice::ReadOnly);
  QImageReader reader(&stream, "ICO");
  QImage image = reader.read();
  // Reading also fails when Qt's ICO plugin isn't available; the caller's icon is then left
  // unchanged.
  if (image.isNull()) return false;
  image = image.convertToFormat(QImage::Format_ARGB32);
  *icon = QIcon(QPixmap::fromImage(image));
  return true;
}

}  // namespace Mp_ctrls
