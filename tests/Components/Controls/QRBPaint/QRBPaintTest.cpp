/*
 * Pins the exact integer results of the colour and geometry helpers, so a change in rounding,
 * capping or byte order shows up. Colours run through two layouts: TColor with red in the low
 * byte, and ARGB with red above green and blue. Two tables are shared state between calls: the
 * system colours, which can be set, and the custom palette, whose entry 0 is fixed by the first
 * default it is given.
 */
#include "Components/Controls/QRBPaint/QRBPaint.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace Qrbpaint_ns;

namespace {

TEST(PaintColors, BrightnessLuminanceAndConversions) {
  struct Case {
    TColor color;
    float percent;
    TColor expected;
  };
  // The factor is 1 + percent / 100, applied to each byte: 0x64 = 100 at -50 gives 50 = 0x32.
  const Case brightness[] = {
      {0x00000000, 50, 0x00010101},   // each 0 byte becomes 1; 1 x 1.5 truncates to 1
      {0x00808080, 100, 0x00FFFFFF},  // 256 is capped
      {0x00646464, -50, 0x00323232},
      {0x00C80A00, -50, 0x00640500},  // 0 -> 1 -> 0.5 truncates to 0
      {0x00102030, 0, 0x00102030},
  };
  for (const Case& c : brightness)
    EXPECT_EQ(AdjustColorBrightness(c.color, c.percent), c.expected) << std::hex << c.color;

  EXPECT_EQ(GetLuminance(0x00FFFFFF), 255);
  EXPECT_EQ(GetLuminance(0x000000FF), 79);   // red 255 x 0.31
  EXPECT_EQ(GetLuminance(0x0000FF00), 150);  // green 255 x 0.59
  EXPECT_EQ(GetLuminance(0x00FF0000), 25);   // blue 255 x 0.1
  EXPECT_TRUE(IsBrightColor(0x00FFFFFF, 136));
  // Grey 0x80 has luminance 128, below the threshold of 136.
  EXPECT_FALSE(IsBrightColor(0x00808080, 136));

  EXPECT_EQ(ColorToARGB(0x00332211), 0xFF112233u);
  // The alpha 0x7F is dropped, while the other direction sets 0xFF.
  EXPECT_EQ(ARGBToColor(0x7F112233), 0x00332211);
  for (TColor c : {0x00000000, 0x00FFFFFF, 0x00010203, 0x00ABCDEF, 0x00800000})
    EXPECT_EQ(ARGBToColor(ColorToARGB(c)), c);
}

TEST(PaintColors, SystemColoursResolveThroughTheTable) {
  const std::uint32_t headless = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(ColorToARGB(clBtnFace), ColorToARGB(static_cast<TColor>(headless)));
  SetSysColor(COLOR_BTNFACE, 0x00405060);
  // The table holds TColor order, so the low byte 0x60 comes out as red.
  EXPECT_EQ(ColorToARGB(clBtnFace), 0xFF605040u);
  EXPECT_EQ(GetLuminance(clBtnFace), GetLuminance(0x00405060));
  EXPECT_EQ(ResolveColor(clSystemColor | 200), 0u);  // outside the table: black
}

TEST(PaintColors, PaletteScaleAlphaAndBlend) {
  // Must be the first request for entry 0 in the process, because that default sticks.
  EXPECT_EQ(GetCustomColor(0, 0xFFDDDDDD), 0xFFDDDDDDu);
  EXPECT_EQ(GetCustomColor(0, 0xFF123456), 0xFFDDDDDDu);  // the first default stays
  EXPECT_EQ(GetCustomColor(1, 0), 0xFFFFD900u);
  EXPECT_EQ(GetCustomColor(8, 0), kOpaqueBlack);
  EXPECT_EQ(GetCustomColor(31, 0), 0x00EEF1F2u);
  // Past the last entry, 31, the default is ignored too.
  EXPECT_EQ(GetCustomColor(32, 0x12345678), kOpaqueBlack);

  EXPECT_EQ(ScaleARGB(0xFF000000, 100), 0xFF020202u);  // all three 0 become 1 first
  EXPECT_EQ(ScaleARGB(0x80FF0000, 100), 0x80FF0000u);  // only when all three are 0
  // 100 x 0.75 = 75 = 0x4B; in the next case 200 x 1.4 = 280 is capped at 255 and alpha stays.
  EXPECT_EQ(ScaleARGB(0xFF646464, -25), 0xFF4B4B4Bu);
  EXPECT_EQ(ScaleARGB(0x10C8C8C8, 40), 0x10FFFFFFu);

  EXPECT_EQ(SetAlpha(0xFF112233, 0x40), 0x40112233u);

  // Red, green and blue move by weight / 256; alpha is the second colour's.
  EXPECT_EQ(BlendColors(0xFF000000, 0x80FFFFFF, 127), 0x807E7E7Eu);
  // The step is cut towards zero: 255 x 207 / 256 = 206.2 gives 206, so red falls to 49 = 0x31 and
  // blue rises to 0xCE.
  EXPECT_EQ(BlendColors(0xFFFF0000, 0xFF0000FF, 207), 0xFF3100CEu);
  EXPECT_EQ(BlendColors(0xFF204060, 0xFF204060, 7), 0xFF204060u);
  EXPECT_EQ(BlendColors(0xFFFFFFFF, 0xFF000000, 0), 0xFFFFFFFFu);
}

TEST(PaintColors, PaletteEntryZeroIsFixedOnceAcrossThreads) {
  std::vector<std::thread> threads;
  // Each thread writes its own element and the vector never grows, so no lock is needed; the joins
  // come before the reads.
  std::vector<TARGB> seen(8);
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([i, &seen] { seen[i] = GetCustomColor(0, 0xFF000000u + i); });
  for (auto& t : threads) t.join();
  // Compared with each other, not with a constant, since an earlier call in the process may
  // already have fixed the entry.
  for (TARGB value : seen) EXPECT_EQ(value, seen[0]);
  EXPECT_EQ(GetCustomColor(0, 0xFFDDDDDD), seen[0]);
}

TEST(PaintGeometry, PointsOnCircleAndScaledRects) {
  struct Case {
    float angle;
    TQRBPoint expected;
  };
  // Angles run counterclockwise with y pointing down, and coordinates are truncated: at 45 degrees
  // 50 - 7.07 = 42.93 gives 42.
  const Case cases[] = {{0, {110, 50}}, {90, {100, 40}}, {45, {107, 42}}, {135, {92, 42}}, {225, {92, 57}}};
  for (const Case& c : cases) {
    TQRBPoint point;
    EXPECT_TRUE(PointOnCircle({100, 50}, c.angle, 10, point));
    EXPECT_EQ(point, c.expected) << c.angle;
  }
  TQRBPointF pointF;
  EXPECT_TRUE(PointOnCircleF({1.5f, 2.5f}, 90, 2.0f, pointF));
  EXPECT_NEAR(pointF.x, 1.5f, 1e-5);
  EXPECT_NEAR(pointF.y, 0.5f, 1e-5);

  TQRBRect scaled;
  ScaleRect(scaled, {10, 15, 33, 41}, 1.5f);
  // Fractions are cut, not rounded: 15 x 1.5 = 22.5 gives 22 and 33 x 1.5 = 49.5 gives 49.
  EXPECT_EQ(scaled, (TQRBRect{15, 22, 49, 61}));
  ScaleRect(scaled, {10, 15, 33, 41}, 0.5f);
  EXPECT_EQ(scaled, (TQRBRect{5, 7, 16, 20}));
}

}  // namespace
