// The key drawer against the recording surface: label lines, the dome, the face colours, the
// flat style; and the key draw control's size.
#include <gtest/gtest.h>

#include <string>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/QRBKeyDrawCtrl.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/SampleDatabaseScope.h"

namespace Unitpainter_ns {
namespace {

using Op = TUPGraphicsOp;

// Each row alters the label, the inner height, the key flags or the option bits against one base
// (161, 0, 47) and counts what the recording surface received, so a wrong count leads straight to
// the input that caused it.
TEST(KeyDrawer, LabelsBodiesDomesAndFaces) {
  const struct {
    const char* name;
    std::wstring label;
    float innerHeight;
    std::uint32_t keyFlags;
    std::uint8_t options;
    std::size_t lines;
    std::size_t domes;
    std::uint32_t face;
  } cases[] = {
      {"no separator", L"PFL", 161, 0, 47, 1, 1, 0xFF336699},
      {"two separators", L"A\\B\\C", 161, 0, 47, 3, 1, 0xFF336699},
      {"eleven separators", L"A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L", 161, 0, 47, 9, 1, 0xFF336699},
      {"oblong face", L"X", 120, 0, 47, 1, 0, 0xFF336699},
      {"no dome asked", L"X", 161, 0, 47 & ~KDO_DOME, 1, 0, 0xFF336699},
      {"no text asked", L"X", 161, 0, 47 & ~KDO_TEXT, 0, 1, 0xFF336699},
      {"override", L"X", 161, 0, 47 | KDO_OVERRIDE, 1, 1, 0xFFFFFFFF},
      {"override red", L"X", 161, 0, 47 | KDO_OVERRIDE | KDO_RED, 1, 1, 0xFFFF0000},
      {"rounded", L"X", 161, 4, 47, 1, 1, 0xFF336699},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    TKeyDrawInfo info;
    info.PKInnerHeight = k.innerHeight;
    info.Flags = k.keyFlags;
    info.KeyColor = 0xFF336699;
    // The separator is an argument, not a fixed character. The literal A\\B\\C is the five
    // characters A\B\C, so its two separators give three lines, while a label without a separator
    // is one line.
    info.Text.SetText(k.label, L'\\');
    TKeyDrawOptions options(96);
    options.Flags = k.options;
    TUPRecordingGraphics g;
    DrawKeyInfo(500, 400, g, info, options);
    const auto texts = g.Of(Op::Text);
    ASSERT_EQ(texts.size(), k.lines);
    EXPECT_EQ(g.Of(Op::FillEllipse).size(), k.domes);
    // Key flag 4 rounds the corners, and then body and face arrive as paths instead of rectangles.
    // Looking at the wrong kind would leave the list empty for the rounded case.
    const auto fills = g.Of(k.keyFlags & 4 ? Op::FillPath : Op::FillRect);
    // front() and back() need at least one element, so an empty list ends the test here.
    ASSERT_FALSE(fills.empty());
    // The frame first, the face last.
    EXPECT_EQ(fills.front()->BrushARGB(), 0xFF000000u);
    EXPECT_EQ(fills.back()->BrushARGB(), k.face);
    EXPECT_EQ(fills.back()->Rect.center(), QPointF(500, 400));
    // The bevels are polygons, one for each side, and no row switches them off, so four are
    // expected even where text or dome is missing.
    EXPECT_EQ(g.Of(Op::FillPolygon).size(), 4u);
    // Without a text record there is no texts[0] to measure, so the stacking checks are skipped.
    if (k.lines == 0) continue;
    // Lines stacked evenly about the face centre, each as high as the font's line.
    const qreal h = texts[0]->Rect.height();
    const qreal top = texts.front()->Rect.top();
    const qreal bottom = texts.back()->Rect.bottom();
    EXPECT_NEAR((top + bottom) / 2, 400, 0.5 + h * 0.01);
    for (std::size_t i = 1; i < texts.size(); ++i)
      EXPECT_NEAR(texts[i]->Rect.top() - texts[i - 1]->Rect.top(), h, 1e-6);
  }
}

TEST(KeyDrawer, TheNinthLineKeepsTheRestAndALongLabelItsFirst63Characters) {
  TKeyText text;
  text.SetText(L"A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L", L'\\');
  ASSERT_EQ(text.GetCount(), 9);
  EXPECT_EQ(std::wstring(text.GetLine(8)), L"I\\J\\K\\L");
  TKeyText longer;
  longer.SetText(std::wstring(100, L'x'), L'\\');
  EXPECT_EQ(std::wstring(longer.GetLine(0)).size(), 63u);
  // A label of 100 characters fills the buffer, so Length equals the buffer size while the line
  // reads back as 63 characters.
  EXPECT_EQ(longer.Length, TKeyText::kBufferSize);
  TKeyText copy;
  copy = longer;
  EXPECT_EQ(std::wstring(copy.GetLine(0)), std::wstring(63, L'x'));
}

TEST(KeyDrawer, BevelsDarkenTheFaceColourTowardsTheBody) {
  TKeyDrawInfo info;
  // Each channel is 0x80, or 128. Half of it is 64 (0x40); taking off four fifths leaves 25.6,
  // which is cut to 25 (0x19). The alpha stays 0xFF.
  info.KeyColor = 0xFF808080;
  TKeyDrawOptions options(96);
  TUPRecordingGraphics g;
  DrawKeyInfo(0, 0, g, info, options);
  const auto bevels = g.Of(Op::FillPolygon);
  ASSERT_EQ(bevels.size(), 4u);
  // Left and top by half, right and bottom by four fifths.
  EXPECT_EQ(bevels[0]->BrushARGB(), 0xFF404040u);
  EXPECT_EQ(bevels[1]->BrushARGB(), 0xFF404040u);
  EXPECT_EQ(bevels[2]->BrushARGB(), 0xFF191919u);
  EXPECT_EQ(bevels[3]->BrushARGB(), 0xFF191919u);
  EXPECT_EQ(bevels[0]->Brush.gradient()->stops().size(), 8);
  // Without bevels the body is the edge colour.
  options.Flags = KDO_BODY;
  // A second surface keeps the records of the two drawings apart. With the body alone there are
  // three rectangles, and index 1 is the one between the frame and the face.
  TUPRecordingGraphics plain;
  DrawKeyInfo(0, 0, plain, info, options);
  ASSERT_EQ(plain.Of(Op::FillRect).size(), 3u);
  EXPECT_EQ(plain.Of(Op::FillRect)[1]->BrushARGB(), 0xFFA0A0A0u);
}

TEST(KeyDrawer, FlatStyleDrawsItsGradientAndLineAndNoLabel) {
  TKeyDrawInfo info;
  // Key flag 2 selects the flat style. A label is set on purpose: exactly two records, a fill and
  // then a line, prove that no text was drawn for it.
  info.Flags = 2;
  info.Text.SetText(L"Hidden", L'\\');
  TKeyDrawOptions options(96);
  options.Scale = 1.5f;
  TUPRecordingGraphics g;
  DrawKeyInfo(0, 0, g, info, options);
  ASSERT_EQ(g.Records.size(), 2u);
  EXPECT_EQ(g.Records[0].Op, Op::FillRect);
  EXPECT_EQ(g.Records[0].Brush.gradient()->stops().size(), 5);
  EXPECT_EQ(g.Records[1].Op, Op::Line);
  // The pen width follows the scale: 2 x 1.5 = 3.
  EXPECT_DOUBLE_EQ(g.Records[1].Pen.widthF(), 3.0);
  EXPECT_DOUBLE_EQ(g.Records[1].A.y(), 0);
}

TEST(KeyDrawer, DefaultsAndThePaletteColour) {
  const TKeyDrawInfo info;
  EXPECT_FLOAT_EQ(info.PKWidth, 190);
  EXPECT_FLOAT_EQ(info.PKInnerHeight, 161);
  EXPECT_FLOAT_EQ(info.Border, 8);
  EXPECT_EQ(info.FontPoints, 8);
  // The default is compared with the palette lookup and not with a literal, so the check follows
  // the palette entry.
  EXPECT_EQ(info.KeyColor, Qrbpaint_ns::GetCustomColor(0, 0xFFDDDDDD));
  const TKeyDrawOptions options(96);
  EXPECT_EQ(options.Flags, 47);
  EXPECT_FLOAT_EQ(options.Scale, 1.0f);
}

// The sample database describes its key types by the classes of its "KeyTypes" list: each
// type gives its cap; a number the list lacks, or no database, gives nothing and leaves the
// draw info as it was.
TEST(KeyTypeGeometry, TheSampleKeyTypesGiveTheirCaps) {
  // The scope is set up before the model database is asked for and lives until the test ends,
  // which covers each use of db below.
  QrbTest::SampleDatabaseScope sample;
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  ASSERT_NE(db, nullptr);
  const struct {
    std::uint32_t type;
    bool found;
    float width, height, innerWidth, innerHeight;
    std::uint32_t flags;
  } cases[] = {
      {1, true, 120, 120, 100, 100, 0},  // standard
      {2, true, 240, 120, 220, 100, 0},  // wide
      {5, true, 140, 120, 120, 80, 1},   // LCD
      {8, true, 160, 80, 160, 80, 2},    // TFT soft key: the flat style
      {11, true, 120, 120, 120, 120, 4}, // virtual: rounded
      {18, true, 80, 80, 80, 80, 8},     // GPI
      {7, false, 190, 190, 161, 161, 0}, // a number the list does not hold
      {0, false, 190, 190, 161, 161, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "key type " << c.type);
    TKeyDrawInfo info;
    // A border of 3 differs from the default of 8, so it shows whether the call wrote anything: a
    // type that is found must set 8, and one that is missing must leave the 3 along with the
    // default sizes 190 and 161.
    info.Border = 3;
    EXPECT_EQ(ReadKeyTypeGeometry(c.type, db, info), c.found);
    EXPECT_EQ(info.PKWidth, c.width);
    EXPECT_EQ(info.PKHeight, c.height);
    EXPECT_EQ(info.PKInnerWidth, c.innerWidth);
    EXPECT_EQ(info.PKInnerHeight, c.innerHeight);
    EXPECT_EQ(info.Flags, c.flags);
    EXPECT_EQ(info.Border, c.found ? 8.0f : 3.0f);
  }
  TKeyDrawInfo none;
  EXPECT_FALSE(ReadKeyTypeGeometry(1, nullptr, none));
  EXPECT_EQ(none.PKWidth, 190);
}

TEST(KeyDrawCtrl, DefaultSizeAndFitScale) {
  TQRBKeyDrawCtrl control;
  EXPECT_EQ(control.size(), QSize(95, 95));
  EXPECT_EQ(control.DefaultText, L"No Key");
  EXPECT_FALSE(control.HasKey());
  control.resize(190, 100);
  // Neither a null carrier nor key ID 0 gives the control a key, so what is painted below is the
  // text alone.
  control.SetKeyCarrier(nullptr);
  control.SetKeyID(0);
  EXPECT_FALSE(control.HasKey());
  control.SetText(L"Talk\\Back");
  control.show();
  // grab() renders the widget at once, so the paint code runs with a label and no key. The picture
  // is as wide as the resized control at a device pixel ratio of 1.
  const QImage picture = control.grab().toImage();
  EXPECT_EQ(picture.width(), 190);
}

}  // namespace
}  // namespace Unitpainter_ns
