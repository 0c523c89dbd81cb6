#pragma once
// The colour helpers the model needs without a screen: ARGB (0xAARRGGBB) to screen colour
// (0x00BBGGRR), shading, the fixed table of 32 custom colours, and a small RGBA image that the
// GUI converts into its own picture type. Pure functions, safe on any thread.
#include <cstdint>
#include <vector>

namespace Qrbpaint_ns {

using TColor = std::int32_t;
using TARGB = std::uint32_t;

constexpr TARGB kOpaqueBlack = 0xFF000000u;

TColor ARGBToColor(TARGB argb);
// Each colour byte raised to 1 when it is 0, multiplied by 1 + percent/100 and limited to 255.
// A system colour (sign bit set) is shaded as black.
TColor ShadeColor(TColor color, float percent);
// Entry 0 takes the default of the first call, once; an index above 31 gives opaque black.
TARGB GetCustomColor(std::uint32_t index, TARGB defaultColor);

// Pixels row by row, each 0xAARRGGBB.
struct TRGBAImage {
  int width = 0;
  int height = 0;
  std::vector<TARGB> pixels;

  TRGBAImage() = default;
  TRGBAImage(int w, int h, TARGB fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  TARGB At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
  // The rectangle [left, right) x [top, bottom), clipped to the image.
  void FillRect(int left, int top, int right, int bottom, TARGB colour);
  // A horizontal or vertical line from the first point up to, not including, the second.
  void Line(int x0, int y0, int x1, int y1, TARGB colour);
};

// The screen colour 0x00BBGGRR as an opaque ARGB value.
constexpr TARGB OpaqueARGB(TColor color) {
  const auto rgb = static_cast<std::uint32_t>(color);
  return 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

}  // namespace Qrbpaint_ns
