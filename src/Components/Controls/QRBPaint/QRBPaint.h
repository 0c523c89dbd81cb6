#pragma once
// Colour conversions between VCL colours (0x00BBGGRR, negative values name system colours) and
// 32-bit ARGB values (0xAARRGGBB), the fixed palette of 32 custom colours, and small geometry
// helpers. Pure functions, safe on any thread.
#include <cstdint>

#include "QRBUtil/Colors.h"

namespace Qrbpaint_ns {

// System colours: the sign bit set, the low byte the index in the system colour table.
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int kSystemColorCount = 31;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;
constexpr TColor clBtnText = clSystemColor | COLOR_BTNTEXT;

// The system colour table (0x00BBGGRR per index). Headless it holds fixed defaults; the GUI
// fills it from its palette. An index outside the table reads as black.
std::uint32_t GetSysColor(int index);
void SetSysColor(int index, std::uint32_t rgb);
// The colour as 0x00BBGGRR, a system colour looked up in the table.
std::uint32_t ResolveColor(TColor color);

TColor AdjustColorBrightness(TColor color, float percent);
std::uint8_t GetLuminance(TColor color);
bool IsBrightColor(TColor color, std::uint8_t threshold);
TARGB ColorToARGB(TColor color);
TARGB ScaleARGB(TARGB argb, float percent);
TARGB SetAlpha(TARGB color, std::uint8_t alpha);
// Red, green and blue move from the first colour towards the second by weight / 256; the
// second colour's alpha is kept.
TARGB BlendColors(TARGB first, TARGB second, std::uint8_t weight);

struct TQRBPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const TQRBPoint&, const TQRBPoint&) = default;
};
struct TQRBPointF {
  float x = 0;
  float y = 0;
};
struct TQRBRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const TQRBRect&, const TQRBRect&) = default;
};

// Angles in degrees, counter-clockwise, with y pointing down.
bool PointOnCircle(const TQRBPoint& centre, float angle, std::uint32_t radius, TQRBPoint& point);
bool PointOnCircleF(const TQRBPointF& centre, float angle, float radius, TQRBPointF& point);
void ScaleRect(TQRBRect& result, const TQRBRect& rect, float factor);

}  // namespace Qrbpaint_ns
