/*
 * Converts between the two byte orders of colours, shades and blends them channel by channel, and
 * computes points and rectangles. Functions that take a TColor resolve it through ResolveColor
 * first, so a system colour is read from the shared table at the moment of the call. The table is
 * the only state here.
 */
#include "Components/Controls/QRBPaint/QRBPaint.h"

#include <array>
#include <atomic>
#include <cmath>
#include <numbers>

namespace Qrbpaint_ns {

namespace {

// Classic light desktop colours, 0x00BBGGRR, until the GUI puts its palette in.
constexpr std::array<std::uint32_t, kSystemColorCount> kDefaultSysColors = {
    0x00C8D0D4, 0x00000000, 0x006A240A, 0x00808080, 0x00C8D0D4, 0x00FFFFFF, 0x00000000,
    0x00000000, 0x00000000, 0x00FFFFFF, 0x00C8D0D4, 0x00C8D0D4, 0x00808080, 0x006A240A,
    0x00FFFFFF, 0x00C8D0D4, 0x00808080, 0x00808080, 0x00000000, 0x00C8D0D4, 0x00FFFFFF,
    0x00404040, 0x00C8D0D4, 0x00000000, 0x00E1FFFF, 0x00B5B5B5, 0x00800000, 0x00F0CAA6,
    0x00C0C0C0, 0x00FF9933, 0x00F0F0F0};

// Atomic entries let one thread set a colour while others read it. Each entry stands alone, so
// relaxed access is enough, but a reader may see a mix of old and new colours during a palette
// change.
struct SysColorTable {
  SysColorTable() {
    for (int i = 0; i < kSystemColorCount; ++i) colors[i].store(kDefaultSysColors[i]);
  }
  std::array<std::atomic<std::uint32_t>, kSystemColorCount> colors;
};

std::array<std::atomic<std::uint32_t>, kSystemColorCount>& SysColors() {
  static SysColorTable table;
  return table.colors;
}

// Only the upper end is clamped, so the factor must not be negative: percentages passed to
// ScaleARGB start at -100.
std::uint8_t Scaled(std::uint32_t byte, float factor) {
  const float value = static_cast<float>(byte) * factor;
  return value > 255.0f ? 255 : static_cast<std::uint8_t>(value);
}

double Radians(float degrees) { return static_cast<double>(degrees) * std::numbers::pi / 180.0; }

}  // namespace

std::uint32_t GetSysColor(int index) {
  if (index < 0 || index >= kSystemColorCount) return 0;
  return SysColors()[index].load(std::memory_order_relaxed);
}

void SetSysColor(int index, std::uint32_t rgb) {
  if (index < 0 || index >= kSystemColorCount) return;
  SysColors()[index].store(rgb & 0x00FFFFFFu, std::memory_order_relaxed);
}

std::uint32_t ResolveColor(TColor color) {
  // The sign bit marks a system colour: clBtnFace is 0xFF00000F, so index 15 is read, by default
  // 0x00C8D0D4.
  if (color < 0) return GetSysColor(color & 0xFF);
  return static_cast<std::uint32_t>(color) & 0x00FFFFFFu;
}

TColor AdjustColorBrightness(TColor color, float percent) {
  return ShadeColor(static_cast<TColor>(ResolveColor(color)), percent);
}

std::uint8_t GetLuminance(TColor color) {
  const std::uint32_t rgb = ResolveColor(color);
  // Red sits in the low byte. Pure red gives 255 * 0.31 = 79.05, cut to 79.
  const double value = (rgb & 0xFF) * 0.31 + ((rgb >> 8) & 0xFF) * 0.59 + ((rgb >> 16) & 0xFF) * 0.1;
  return value > 255.0 ? 255 : static_cast<std::uint8_t>(value);
}

bool IsBrightColor(TColor color, std::uint8_t threshold) { return GetLuminance(color) > threshold; }

TARGB ColorToARGB(TColor color) {
  const std::uint32_t rgb = ResolveColor(color);
  // Swaps red and blue and makes the colour opaque: 0x00C8D0D4 becomes 0xFFD4D0C8.
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

TARGB ScaleARGB(TARGB argb, float percent) {
  // Black would stay black under any factor, so it is lifted to 1 per channel first.
  if ((argb & 0x00FFFFFFu) == 0) argb |= 0x00010101u;
  const float factor = percent * 0.01f + 1.0f;
  TARGB result = argb & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8)
    result |= static_cast<TARGB>(Scaled((argb >> shift) & 0xFF, factor)) << shift;
  return result;
}

TARGB SetAlpha(TARGB color, std::uint8_t alpha) {
  return static_cast<TARGB>(alpha) << 24 | (color & 0x00FFFFFFu);
}

TARGB BlendColors(TARGB first, TARGB second, std::uint8_t weight) {
  TARGB result = second & 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int a = static_cast<int>((first >> shift) & 0xFF);
    const int b = static_cast<int>((second >> shift) & 0xFF);
    // With 200, 100 and weight 128 this gives 200 - 12800 / 256 = 150. Weight 0 keeps the first
    // colour; weight 255 gives 101, just short of the second.
    const int value = a - (a - b) * weight / 256;
    result |= static_cast<TARGB>(value & 0xFF) << shift;
  }
  return result;
}

bool PointOnCircle(const TQRBPoint& centre, float angle, std::uint32_t radius, TQRBPoint& point) {
  const double a = Radians(angle);
  point.x = static_cast<std::int32_t>(std::cos(a) * radius + centre.x);
  // Subtracting the sine makes 90 degrees point up: centre (10, 10) with radius 5 gives (10, 5).
  // The cast cuts fractions towards zero.
  point.y = static_cast<std::int32_t>(centre.y - radius * std::sin(a));
  return true;
}

bool PointOnCircleF(const TQRBPointF& centre, float angle, float radius, TQRBPointF& point) {
  const double a = Radians(angle);
  point.x = static_cast<float>(std::cos(a) * radius + centre.x);
  point.y = static_cast<float>(centre.y - radius * std::sin(a));
  return true;
}

void ScaleRect(TQRBRect& result, const TQRBRect& rect, float factor) {
  // Each field is read before the same field is written, so result and rect may be the same
  // object.
  result.left = static_cast<std::int32_t>(rect.left * factor);
  result.top = static_cast<std::int32_t>(rect.top * factor);
  result.right = static_cast<std::int32_t>(rect.right * factor);
  result.bottom = static_cast<std::int32_t>(rect.bottom * factor);
}

}  // namespace Qrbpaint_ns
