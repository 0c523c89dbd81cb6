// The drawing of each command kind against the recording surface: the primitives, their
// colours and places and the hit areas, at zoom 0.3, 0.39, 0.4 and 2; the dispatch of kinds
// without a drawer; the pen and brush step.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <cmath>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "support/ProtocolLog.h"

namespace Unitpainter_ns {
namespace {

using Op = TUPGraphicsOp;

// Paints single commands into a recording surface and compares the recorded primitives, colours,
// rectangles and hit areas with worked values. Command builds a default command, Context the paint
// settings for a zoom, and Draw runs PaintCommand with both and returns the recording. The string
// helpers turn recordings and expectations into the same comma-separated form. The painter is
// shared within a test, while lastHits holds the areas of the latest Draw alone.
std::string OpsOf(const TUPRecordingGraphics& g) {
  std::string text;
  for (const TUPGraphicsRecord& r : g.Records) {
    if (!text.empty()) text += ",";
    text += GraphicsOpName(r.Op);
  }
  return text;
}

// Puts the comma before each name but the first, so Repeat("Line", 3) gives "Line,Line,Line" and a
// count of 0 gives an empty string.
std::string Repeat(const std::string& op, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += (text.empty() ? "" : ",") + op;
  return text;
}

// Empty parts are skipped, so they leave no stray comma that would break the comparison with
// OpsOf. A part may itself be a list of names.
std::string Join(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& p : parts)
    if (!p.empty()) text += (text.empty() ? "" : ",") + p;
  return text;
}

// A painter of one pixel per drawing unit at zoom 1, and a context of one pass at a zoom.
struct UnitPainterDraw : ::testing::Test {
  void SetUp() override { painter.SetScreenScale(1.0f); }
  std::unique_ptr<TPaintCmdListContext> Context(float zoom) {
    auto c = std::make_unique<TPaintCmdListContext>(nullptr, &painter, &painter.GetStorage(), true,
                                                    std::vector<Mpd_ns::TUnitItemIdent>{});
    c->Scale = zoom;
    c->Zoom = zoom;
    // The limit is inclusive: 0.4 has details and 0.39 has none, which is why the cases below use
    // these two zooms.
    c->Details = zoom >= 0.4f;
    c->SelectableMask = 127;
    c->ConCircleWidth = 200;
    c->ViewWidth = 800;
    c->ViewHeight = 600;
    c->CreateMatrix();
    return c;
  }
  // The start is fixed at (1000, 1000). What x2 and y2 mean depends on the kind: width and height
  // for a rectangle, but length and direction in degrees for a connector.
  static TPaintCmd Command(std::uint32_t kind, float x2, float y2, std::uint32_t options = 0) {
    TPaintCmd c(std::uint32_t{0});
    c.SetCommand(kind);
    c.Category = PCT_DRAWING;
    c.ItemIdent.SetWord(5);
    c.BColor = 0xFF808080;
    c.PColor = 0xFF102030;
    c.X1 = 1000;
    c.Y1 = 1000;
    c.X2 = x2;
    c.Y2 = y2;
    c.Options = options;
    return c;
  }
  // Takes the command by reference because painting writes to it: later checks read its PaintData.
  // The flags go to PaintCommand for this one call and are not put into the command here.
  TUPRecordingGraphics Draw(TPaintCmd& command, float zoom, std::size_t* hits = nullptr,
                            std::uint32_t flags = 0) {
    auto c = Context(zoom);
    TUPRecordingGraphics g;
    // The surface carries the zoom as its transform, so recorded coordinates stay in drawing units
    // and must be multiplied by the zoom to get pixels.
    g.SetTransform(QTransform::fromScale(zoom, zoom));
    painter.PaintCommand(*c, command, g, flags, 0, 0);
    // One area per registration: each carries exactly one drag-over action.
    lastHits.clear();
    for (const TUPCellAction& action : *c->CellActions)
      if (action.ActionType == caDragOver) lastHits.push_back(action);
    if (hits) *hits = lastHits.size();
    return g;
  }

  TQRBUnitPainter painter;
  std::vector<TUPCellAction> lastHits;
};

// One row of the table: ops is the exact sequence of primitives, so a changed drawing order fails
// too, and hits is the number of registered areas.
struct TDrawCase {
  const char* name;
  std::uint32_t kind;
  std::uint32_t options;
  float x2, y2;
  float zoom;
  std::string ops;
  std::size_t hits;
};

const std::string kKnobOps = "FillEllipse,DrawEllipse,DrawEllipse";

TEST_F(UnitPainterDraw, EachKindDrawsItsShapesAndRegistersItsHitAreas) {
  const std::string rj45Body = "FillRect,DrawRect,FillPolygon,FillRect,FillRect";
  // Adds up to 39 operations: 20 lines, 4 rectangle steps, 9 lines, then two groups of an ellipse
  // and two lines.
  const std::string fader = Join({Repeat("Line", 20), "FillRect,DrawRect,FillRect,DrawRect",
                                  Repeat("Line", 9), "DrawEllipse,Line,Line,DrawEllipse,Line,Line"});
  // The low byte of an encoder's options picks its form, so 0x105 is form 5; forms 0 and 7 draw
  // nothing and register no area. Bit 0x20000000 stands the RJ45 upright, and then its 8 lines are
  // missing at 0.3 but present at 0.5. An idle sens draws nothing yet still has its hit area.
  const TDrawCase cases[] = {
      {"sens idle", 1, 0, 100, 100, 1, "", 1},
      {"rect", 2, 0, 100, 50, 0.3f, "FillRect,DrawRect", 1},
      {"line", 3, 0, 1100, 1100, 2, "Line", 0},
      {"ellipse", 4, 0, 100, 50, 1, "FillEllipse,DrawEllipse", 1},
      {"slot", 5, 0, 100, 400, 1, "FillPolygon,DrawPolygon,FillPolygon,DrawPolygon", 1},
      {"hole", 6, 0, 100, 60, 1, "FillEllipse", 0},
      {"screw", 7, 0, 80, 0, 1, "FillEllipse,DrawEllipse,Line,Line", 0},
      {"bnc", 8, 0, 140, 0, 1, "FillEllipse,FillRect,FillEllipse,FillEllipse,DrawEllipse", 1},
      {"rj45 landscape 0.3", 9, 0, 0, 0, 0.3f, Join({rj45Body, Repeat("Line", 8)}), 1},
      {"rj45 upright 0.3", 9, 0x20000000, 0, 0, 0.3f, rj45Body, 1},
      {"rj45 upright 0.5", 9, 0x20000000, 0, 0, 0.5f, Join({rj45Body, Repeat("Line", 8)}), 1},
      {"madi", 10, 0, 0, 0, 1, "FillRect,FillRect,FillRect,FillEllipse,FillEllipse", 1},
      {"display 3", 12, 3, 0, 0, 1, "FillRect", 1},
      {"speaker", 13, 0, 200, 200, 1, "FillEllipse,FillEllipse,DrawEllipse", 0},
      {"text", 14, 0, 600, 80, 1, "Text", 0},
      {"encoder 1 at 0.4", 15, 1, 0, 0, 0.4f, Join({Repeat("Line", 21), kKnobOps, "Line"}), 1},
      {"encoder 1 at 0.39", 15, 1, 0, 0, 0.39f, Join({kKnobOps, "Line"}), 1},
      {"encoder 3 at 2", 15, 3, 0, 0, 2, Join({Repeat("FillPie", 11), kKnobOps}), 1},
      {"encoder 5 at 0.3", 15, 0x105, 0, 0, 0.3f, kKnobOps, 1},
      {"encoder 6", 15, 6, 0, 0, 1, fader, 1},
      {"encoder 0", 15, 0, 0, 0, 1, "", 0},
      {"encoder 7", 15, 7, 0, 0, 1, "", 0},
      {"xlr3", 16, 0, 440, 0, 1, "FillEllipse,FillEllipse,FillEllipse", 1},
      {"xlr4", 17, 0, 440, 0, 1, "", 0},
      {"connector", 18, 0, 300, 0, 1, "Line,FillEllipse,DrawEllipse", 1},
      {"tool line", 20, 0, 40, 0, 0.5f, "Line", 0},
  };
  for (const TDrawCase& k : cases) {
    // Names the row in a failure message, since all rows share the same two checks.
    SCOPED_TRACE(k.name);
    TPaintCmd command = Command(k.kind, k.x2, k.y2, k.options);
    std::size_t hits = 0;
    const TUPRecordingGraphics g = Draw(command, k.zoom, &hits);
    EXPECT_EQ(OpsOf(g), k.ops);
    EXPECT_EQ(hits, k.hits);
  }
}

TEST_F(UnitPainterDraw, SensShowsOnlyInAStateAndThenHalfTransparent) {
  TPaintCmd command = Command(1, 100, 50);
  command.StateFlags |= PCF_HIGHLIGHTED;
  const TUPRecordingGraphics g = Draw(command, 1);
  ASSERT_EQ(OpsOf(g), "FillRect,DrawRect");
  // The top byte of the colour is alpha; 128 of 255 is about half.
  EXPECT_EQ(g.Records[0].BrushARGB() >> 24, 128u);
  EXPECT_EQ(g.Records[1].PenARGB() >> 24, 128u);
  EXPECT_EQ(g.Records[0].Rect, QRectF(1000, 1000, 100, 50));
  ASSERT_EQ(lastHits.size(), 1u);
  // The hit area is given by its edges, not by its size: right is 1000 + 100 and bottom 1000 + 50.
  EXPECT_EQ(lastHits[0].Rect, (Qrbpaint_ns::TQRBRect{1000, 1000, 1100, 1050}));
}

TEST_F(UnitPainterDraw, TurnedRectRotatesAboutItsCentreAfterTheTransform) {
  TPaintCmd command = Command(2, 100, 50);
  command.Angle = 30;
  // The middle of the rectangle: 1000 + 100 / 2 and 1000 + 50 / 2.
  command.RotationCenter = {1050, 1025};
  const TUPRecordingGraphics g = Draw(command, 2);
  ASSERT_EQ(OpsOf(g), "FillRect,DrawRect");
  const QTransform t = g.Records[0].Transform;
  // The centre stays put; a point right of it turns clockwise on screen (y grows downwards).
  EXPECT_NEAR(t.map(QPointF(1050, 1025)).x(), 2100, 1e-3);
  // This point lies 100 units right of the centre, thus 200 pixels at zoom 2. Turned by 30 degrees
  // it lands near (2273.2, 2150), from the centre at (2100, 2050).
  const QPointF right = t.map(QPointF(1150, 1025));
  EXPECT_NEAR(right.x(), 2100 + 200 * std::cos(M_PI / 6), 1e-3);
  EXPECT_NEAR(right.y(), 2050 + 200 * std::sin(M_PI / 6), 1e-3);
  // With no angle the transform must be the bare zoom, with no rotation left over from the
  // previous drawing.
  TPaintCmd flat = Command(2, 100, 50);
  EXPECT_EQ(Draw(flat, 2).Records[0].Transform, QTransform::fromScale(2, 2));
}

TEST_F(UnitPainterDraw, HoleIsCutToABandOrWhole) {
  TPaintCmd band = Command(6, 100, 60);
  const TUPRecordingGraphics g = Draw(band, 1);
  ASSERT_EQ(g.Records.size(), 1u);
  EXPECT_TRUE(g.Records[0].Clipped);
  // X2 is the diameter and Y2 the height of the band, both centred on (1000, 1000). The clip runs
  // from 970 to 1030 while the ellipse keeps its full 100 x 100 box, so the hole is cut and not
  // squashed.
  EXPECT_EQ(g.Records[0].Clip, QRectF(950, 970, 100, 60));
  EXPECT_EQ(g.Records[0].Rect, QRectF(950, 950, 100, 100));
  // A height equal to the diameter leaves nothing to cut, so no clip is set.
  TPaintCmd whole = Command(6, 100, 100);
  EXPECT_FALSE(Draw(whole, 1).Records[0].Clipped);
}

TEST_F(UnitPainterDraw, EncoderTicksRunFrom120To420DegreesAndThePointerTo120) {
  TPaintCmd command = Command(15, 0, 0, 1);
  const TUPRecordingGraphics g = Draw(command, 1);
  const auto lines = g.Of(Op::Line);
  // 21 ticks in steps of 15 degrees, from 120 to 120 + 15 * 20 = 420, and the pointer as the last
  // line.
  ASSERT_EQ(lines.size(), 22u);
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    const double a = (120 + 15 * i) * M_PI / 180;
    // Even ticks are the long ones, from radius 110 in to 75; odd ones run from 105 to 85.
    const bool major = i % 2 == 0;
    const double ro = major ? 110 : 105;
    const double ri = major ? 75 : 85;
    EXPECT_NEAR(lines[i]->A.x(), 1000 + std::cos(a) * ro, 1e-3);
    EXPECT_NEAR(lines[i]->A.y(), 1000 + std::sin(a) * ro, 1e-3);
    EXPECT_NEAR(lines[i]->B.x(), 1000 + std::cos(a) * ri, 1e-3);
    EXPECT_NEAR(lines[i]->B.y(), 1000 + std::sin(a) * ri, 1e-3);
  }
  // The pointer is 80 long at 120 degrees (2.094395102 radians): cosine -0.5 gives 40 to the left,
  // and the sine about 69.3 down.
  EXPECT_NEAR(lines[21]->B.x(), 1000 - 40, 1e-3);
  EXPECT_NEAR(lines[21]->B.y(), 1000 + 80 * std::sin(2.094395102), 1e-3);
  ASSERT_EQ(lastHits.size(), 1u);
  // The area reaches 110 to each side of the centre, the outer radius of the long ticks.
  EXPECT_EQ(lastHits[0].Rect, (Qrbpaint_ns::TQRBRect{890, 890, 1110, 1110}));
}

TEST_F(UnitPainterDraw, LedRingsAreGreyOrTheColourOfTheSecondOptionsByte) {
  // Low byte 5 is the form and second byte 1 the colour, here red. The options 3 further down have
  // a second byte of 0 and give grey.
  TPaintCmd red = Command(15, 0, 0, 0x105);
  const TUPRecordingGraphics drawn = Draw(red, 1);
  const auto pies = drawn.Of(Op::FillPie);
  ASSERT_EQ(pies.size(), 11u);
  EXPECT_EQ(pies[0]->BrushARGB(), 0xFFFF0000u);
  EXPECT_EQ(pies[0]->Rect, QRectF(935, 935, 130, 130));
  // Each pie sweeps 25 of its 36 degrees, leaving a gap of 11. The eleventh starts at 360 and so
  // falls on the first.
  for (int i = 0; i < 11; ++i) {
    EXPECT_FLOAT_EQ(pies[i]->Start, 36.0f * i);
    EXPECT_FLOAT_EQ(pies[i]->Sweep, 25.0f);
  }
  TPaintCmd grey = Command(15, 0, 0, 3);
  const TUPRecordingGraphics greyDrawn = Draw(grey, 1);
  EXPECT_EQ(greyDrawn.Of(Op::FillPie)[0]->BrushARGB(), 0xFF808080u);
}

TEST_F(UnitPainterDraw, DisplaySizeComesFromItsType) {
  TPaintCmd command = Command(12, 0, 0, 3);
  const TUPRecordingGraphics g = Draw(command, 1);
  // Type 3 is 420 x 105 about (1000, 1000): the left edge is 1000 - 210, and the top is the whole
  // number 948 although half the height is 52.5.
  EXPECT_EQ(g.Records[0].Rect, QRectF(790, 948, 420, 105));
  // An unknown type still records its rectangle, but of size 0.
  TPaintCmd unknown = Command(12, 0, 0, 9);
  EXPECT_EQ(Draw(unknown, 1).Records[0].Rect.size(), QSizeF(0, 0));
}

TEST_F(UnitPainterDraw, ConnectorRunsAlongItsDirectionAndItsCircleEndsIt) {
  // Length 300 at 90 degrees points up. As y grows downwards the line ends at y 700, and the
  // circle of width 200 has its centre 100 further on, at 600.
  TPaintCmd up = Command(18, 300, 90);
  up.Category = PCT_CONNECTOR;
  const TUPRecordingGraphics g = Draw(up, 1);
  const auto line = g.Of(Op::Line);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_NEAR(line[0]->B.x(), 1000, 1e-3);
  EXPECT_NEAR(line[0]->B.y(), 700, 1e-3);
  EXPECT_NEAR(g.Of(Op::FillEllipse)[0]->Rect.center().y(), 600, 1e-3);
  ASSERT_EQ(up.PaintData.size(), 1u);
  // The stored angle has the opposite sign of the command's, since a positive turn is clockwise on
  // screen.
  EXPECT_FLOAT_EQ(up.PaintData[0].Angle, -90);
  // Of length 0 the circle touches the start point.
  TPaintCmd none = Command(18, 0, 0);
  none.Category = PCT_CONNECTOR;
  const TUPRecordingGraphics h = Draw(none, 1);
  // Direction 0 points right, so the circle spans x from 1000 to 1200 with its centre at y 1000.
  EXPECT_EQ(h.Of(Op::FillEllipse)[0]->Rect, QRectF(1000, 900, 200, 200));
  // Selected: the translucent box over a black outline, turned with the connector.
  TPaintCmd selected = Command(18, 300, 90);
  selected.Category = PCT_CONNECTOR;
  selected.StateFlags |= PCF_HIGHLIGHTED;
  const TUPRecordingGraphics s = Draw(selected, 1);
  ASSERT_EQ(s.Of(Op::FillRect).size(), 1u);
  EXPECT_EQ(s.Of(Op::FillRect)[0]->BrushARGB(), 0x40FF0000u);
  // At zoom 1 the surface starts with the identity, so a different transform here can only come
  // from the painting.
  EXPECT_NE(s.Of(Op::FillRect)[0]->Transform, QTransform());
}

TEST_F(UnitPainterDraw, ToolLineKeepsItsPixelLengthAtEveryZoom) {
  for (const float zoom : {0.5f, 2.0f}) {
    TPaintCmd command = Command(20, 40, 0);
    const TUPRecordingGraphics g = Draw(command, zoom);
    const auto* line = g.Of(Op::Line).front();
    // The line must be about 80 units long at zoom 0.5 and 20 at zoom 2. The tolerance is one
    // pixel.
    EXPECT_NEAR((line->B.x() - line->A.x()) * zoom, 40, 1.0) << zoom;
  }
}

TEST_F(UnitPainterDraw, KindsWithoutADrawerAreSilentOrLogged) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  for (const std::uint32_t kind : {25u, 26u, 27u, 28u}) {
    TPaintCmd command = Command(kind, 10, 10);
    EXPECT_EQ(OpsOf(Draw(command, 1)), "");
  }
  // Has to come before the next drawing, which does write this message into the same capture.
  EXPECT_FALSE(log.Contains(L"not handled"));
  TPaintCmd net = Command(22, 10, 10);
  EXPECT_EQ(OpsOf(Draw(net, 1)), "");
  EXPECT_TRUE(log.Contains(L"PaintCommand - commandtype(22/NetConnection) not handled"));
  TPaintCmd unknown = Command(150, 10, 10);
  Draw(unknown, 1);
  EXPECT_TRUE(log.Contains(L"PaintCommand - commandtype(150/UNKNOWN) not handled"));
}

TEST_F(UnitPainterDraw, TFTWithoutUnitOrSubUnitLogsAndDrawsNothing) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TPaintCmd command = Command(19, 100, 100);
  EXPECT_EQ(OpsOf(Draw(command, 1)), "");
  EXPECT_TRUE(log.Contains(L"DrawTFT - failed to draw TFT paintcmd, got NO iounit context."));
}

TEST_F(UnitPainterDraw, ImageWithoutSourceDrawsAndLogsNothing) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TPaintCmd command = Command(23, 100, 100);
  EXPECT_EQ(OpsOf(Draw(command, 1)), "");
  // Unlike the TFT without a unit, a missing image source is passed over in silence.
  EXPECT_FALSE(log.Contains(L"DrawWMF/Image"));
}

TEST_F(UnitPainterDraw, FillAlphaMarksGradientsWhenDetailsAreOn) {
  const struct {
    std::uint32_t colour;
    float zoom;
    bool gradient;
  } cases[] = {{0x80808080, 0.4f, true}, {0x80808080, 0.39f, false}, {0x81808080, 1, true},
               {0x82808080, 1, false}};
  // The top byte of the fill colour acts as a marker: 0x80 and 0x81 give a gradient, 0x82 a brush
  // without one. At 0.39 details are off, so 0x80 gives no gradient either.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.colour);
    SCOPED_TRACE(k.zoom);
    TPaintCmd command = Command(2, 100, 50);
    command.BColor = k.colour;
    const TUPRecordingGraphics g = Draw(command, k.zoom);
    const QGradient* gradient = g.Records[0].Brush.gradient();
    EXPECT_EQ(gradient != nullptr, k.gradient);
    if (gradient && k.colour >> 24 == 0x80) {
      // Across the view, the darker end first, opaque.
      const auto* linear = static_cast<const QLinearGradient*>(gradient);
      EXPECT_EQ(linear->start(), QPointF(0, 0));
      // The first stop is darker than the fill, each channel going from 0x80 (128) to 0x4C (76),
      // and its alpha is 0xFF rather than the marker.
      EXPECT_EQ(gradient->stops().front().second.rgba(), 0xFF4C4C4Cu);
    }
  }
}

TEST_F(UnitPainterDraw, StateColoursFollowTheirPrecedence) {
  TUPCmdFormatters& f = painter.GetFormatters();
  const std::uint32_t portSelected = f.GetBrushColor(4);
  const std::uint32_t highlighted = f.GetBrushColor(2);
  TPaintCmd command = Command(2, 100, 50);
  command.StateFlags |= PCF_HIGHLIGHTED;
  // Does not use Draw because both paintings must share one context and the painter's formatters.
  auto c = Context(1);
  c->Formatters = f;
  TUPRecordingGraphics g;
  // Both states apply here, highlighted from the command and port-selected from the call;
  // port-selected wins.
  painter.PaintCommand(*c, command, g, PCF_PORTSELECTED, 0, 0);
  EXPECT_EQ(command.BrushColor, portSelected);
  // Without the flag the same command falls back to the highlighted colour, so the choice is made
  // anew at each painting.
  painter.PaintCommand(*c, command, g, 0, 0, 0);
  EXPECT_EQ(command.BrushColor, highlighted);
  // The flag passed to the call must not stay in the command, or it would still look selected in
  // later paintings.
  EXPECT_EQ(command.StateFlags & PCF_PORTSELECTED, 0u);
}

}  // namespace
}  // namespace Unitpainter_ns
