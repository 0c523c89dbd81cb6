/*
 * Converts, shades and looks up packed colours, and draws into an in-memory pixel array. Line
 * hands its work to FillRect, which does the clipping. The one state kept between calls is entry 0
 * of the custom colours.
 */
#include "QRBUtil/Colors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>

namespace Qrbpaint_ns {

namespace {

// Entries 16 to 31 have alpha 0; the 0 at the front is never returned.
constexpr std::array<TARGB, 32> kCustomColors = {
    0,          0xFFFFD900, 0xFFFF3F3F, 0xFFFF8000, 0xFF00FF00, 0xFF3080FF, 0xFFC0C8D0, 0xFF809191,
    kOpaqueBlack, 0xFF00FFFF, 0xFFFF0080, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack, kOpaqueBlack,
    0xFFFFFFFF, 0x00C9D0D4, 0x005C646D, 0x00C9D0D4, 0x00AFB2B2, 0x005C646D, 0x006D757E,
    0x006D757E, 0x00BD0096, 0x00B52423, 0x00FF8714, 0x00E5C239, 0x002F9A31, 0x00144684,
    0x001F8ECC, 0x006D757E, 0x00EEF1F2};

}  // namespace

// Drops alpha and swaps red and blue: 0xFF3080FF becomes 0x00FF8030.
TColor ARGBToColor(TARGB argb) {
  return static_cast<TColor>((argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16);
}

TColor ShadeColor(TColor color, float percent) {
  const std::uint32_t rgb = color < 0 ? 0u : static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
  const float factor = 1.0f + percent * 0.01f;
  std::uint32_t result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    std::uint32_t byte = (rgb >> shift) & 0xFF;
    // A zero byte could never be brightened by multiplying. At 50 percent, 128 becomes 192 and 200
    // is limited to 255.
    if (byte == 0) byte = 1;
    const float value = static_cast<float>(byte) * factor;
    result |= (value > 255.0f ? 255u : static_cast<std::uint32_t>(value)) << shift;
  }
  return static_cast<TColor>(result);
}

TARGB GetCustomColor(std::uint32_t index, TARGB defaultColor) {
  static std::once_flag once;
  static std::atomic<TARGB> entry0{0};
  // The first call fixes entry 0 even when it asks for another index.
  std::call_once(once, [defaultColor] { entry0.store(defaultColor); });
  if (index >= kCustomColors.size()) return kOpaqueBlack;
  return index == 0 ? entry0.load() : kCustomColors[index];
}

void TRGBAImage::FillRect(int left, int top, int right, int bottom, TARGB colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width);
  bottom = std::min(bottom, height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) pixels[std::size_t(y) * width + x] = colour;
}

void TRGBAImage::Line(int x0, int y0, int x1, int y1, TARGB colour) {
  // The larger coordinate is left out: y from 5 to 2 fills rows 2 to 4. Oblique lines draw
  // nothing.
  if (x0 == x1) FillRect(x0, std::min(y0, y1), x0 + 1, std::max(y0, y1), colour);
  else if (y0 == y1) FillRect(std::min(x0, x1), y0, std::max(x0, x1), y0 + 1, colour);
}

}  // namespace Qrbpaint_ns
