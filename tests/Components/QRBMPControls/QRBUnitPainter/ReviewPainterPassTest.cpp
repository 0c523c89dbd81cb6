// The rendering pass of the unit painter on the sample's Frame-4 with two Fader-4 modules, seen
// from outside: the change bits a pass recomputes, what a pass with nothing changed still does
// (selection per paint, hit areas when asked, panning), the colours by state and their order,
// the gradient brushes by alpha and zoom, the kinds that draw nothing, the drawing into a
// foreign canvas under the painter lock, a key clicked in the shown control and, through the
// painter visualizer, in the controller it follows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QGradient>
#include <QImage>
#include <QPen>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/VisualizerFactory.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPVisualizer.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/SyncObject.h"
#include "support/MainThreadPump.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using PassOp = TUPGraphicsOp;

// The sample frame with Fader-4 modules in slots 1 and 3, drawn by a painter of its own.
struct ReviewPassFrameFixture : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
  }

  TPaintCmd* FirstOfKind(std::uint32_t kind, bool withItem) {
    for (TPaintCmd& command : painter.GetStorage().Cmds)
      if (command.Command == kind &&
          (!withItem || (command.ItemIdent.GetWord() != 0 && (command.Category & PCT_KEY))))
        return &command;
    return nullptr;
  }
  void Pass(int width = 800, int height = 600) {
    TUPRecordingGraphics g;
    painter.RenderPass(g, width, height);
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

// ---------------------------------------------------------------- change bits

struct ReviewPassChangeBits : ReviewPassFrameFixture {};

// Each of the four upper bits is set by its own change and by nothing else, every command builds
// its pen and brush again, and the next pass with nothing changed clears the bits and builds none.
TEST_F(ReviewPassChangeBits, EachChangeSetsItsOwnBitAndTheNextPassClearsIt) {
  struct TCase {
    const char* name;
    std::function<void()> apply;
    std::uint32_t bits;
    int width;
  };
  const std::vector<TCase> cases = {
      {"zoom", [&] { painter.SetZoom(0.8f); }, PLC_ZOOM, 800},
      {"view position", [&] { painter.MoveViewTo({-40, -30}); }, PLC_VIEWPOS, 800},
      {"paint-area size", [] {}, PLC_VIEWSIZE, 700},
      {"drawing bounds",
       [&] {
         Qrbpaint_ns::TQRBRect r = painter.GetDiagramRect();
         r.right += 100;
         painter.SetDiagramRect(r);
       },
       PLC_BOUNDS, 700},
  };
  Pass(800, 600);
  Pass(800, 600);
  TPaintCmdListContext& context = painter.GetListContext();
  const std::uint32_t upper = PLC_ZOOM | PLC_VIEWPOS | PLC_VIEWSIZE | PLC_BOUNDS;
  EXPECT_EQ(context.ChangeFlags & upper, 0u);
  EXPECT_EQ(context.PensBuilt, 0u);
  int lastWidth = 800;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const float zoom = painter.GetZoom();
    const Qrbpaint_ns::TQRBPointF pos = painter.GetViewPos();
    const Qrbpaint_ns::TQRBRect bounds = painter.GetDiagramRect();
    c.apply();
    Pass(c.width, 600);
    // A zoom may move the view as well; every bit stands for what did change.
    std::uint32_t expected = 0;
    if (painter.GetZoom() != zoom) expected |= PLC_ZOOM;
    if (painter.GetViewPos().x != pos.x || painter.GetViewPos().y != pos.y) expected |= PLC_VIEWPOS;
    if (c.width != lastWidth) expected |= PLC_VIEWSIZE;
    const Qrbpaint_ns::TQRBRect nb = painter.GetDiagramRect();
    if (nb.left != bounds.left || nb.top != bounds.top || nb.right != bounds.right ||
        nb.bottom != bounds.bottom)
      expected |= PLC_BOUNDS;
    lastWidth = c.width;
    EXPECT_EQ(expected & c.bits, c.bits) << "the change did not happen";
    EXPECT_EQ(context.ChangeFlags & upper, expected);
    EXPECT_EQ(context.PensBuilt, painter.GetStorage().Cmds.size());
    EXPECT_EQ(context.BrushesBuilt, painter.GetStorage().Cmds.size());
    Pass(c.width, 600);
    EXPECT_EQ(context.ChangeFlags & upper, 0u);
    EXPECT_EQ(context.PensBuilt, 0u);
    EXPECT_EQ(context.BrushesBuilt, 0u);
  }
}

// A command whose own change word is set builds its pen and brush again in a pass where nothing
// else changed, in its new colour; the others keep theirs.
TEST_F(ReviewPassChangeBits, AChangedCommandAloneTakesItsNewColourInAnOtherwiseUnchangedPass) {
  TPaintCmd* rect = FirstOfKind(PCK_RECT, false);
  ASSERT_NE(rect, nullptr);
  Pass();
  Pass();
  rect->BColor = 0xFF123456;
  rect->ChangeFlags = PCC_FLAGSET;
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  TPaintCmdListContext& context = painter.GetListContext();
  EXPECT_FALSE(context.FrameReused);
  EXPECT_EQ(context.BrushesBuilt, 1u);
  EXPECT_EQ(rect->ChangeFlags, 0u);
  ASSERT_NE(rect->GetCachedBrush(), nullptr);
  EXPECT_EQ(rect->GetCachedBrush()->color().rgba(), 0xFF123456u);
  bool drawn = false;
  for (const TUPGraphicsRecord& r : g.Records) drawn = drawn || r.BrushARGB() == 0xFF123456u;
  EXPECT_TRUE(drawn) << "the new colour is not in the drawn picture";
}

// ---------------------------------------------------------------- passes with nothing changed

struct ReviewPassUnchanged : ReviewPassFrameFixture {};

// Hit areas asked for are collected by the next pass even when nothing else changed; the request
// is used up either way, and a disabled control collects none.
TEST_F(ReviewPassUnchanged, HitAreasAskedForAreCollectedAndTheRequestIsUsedUp) {
  Pass();
  Pass();
  const std::vector<TUPCellAction>* before = painter.GetCellActions();
  painter.SetRegisterAction(true);
  Pass();
  EXPECT_FALSE(painter.GetRegisterAction());
  const std::vector<TUPCellAction>* after = painter.GetCellActions();
  ASSERT_NE(after, nullptr);
  EXPECT_FALSE(after->empty());
  if (before) {
    EXPECT_NE(after, before) << "no new hit-area vector in the pass that was asked";
  }
  bool key = false;
  for (const TUPCellAction& a : *after) key = key || (a.Cmd && a.Cmd->Command == PCK_KEY);
  EXPECT_TRUE(key);

  // Disabled: the request is cleared and the old hit areas stay.
  painter.setEnabled(false);
  painter.SetRegisterAction(true);
  Pass();
  EXPECT_FALSE(painter.GetRegisterAction());
  EXPECT_EQ(painter.GetCellActions(), after);
  painter.setEnabled(true);
}

// The selection is a paint flag of every pass: a selected key shows selected, and while the
// control pans the selectable mask is 0, so the same key is drawn unselected in that pass.
TEST_F(ReviewPassUnchanged, WhilePanningNothingIsDrawnSelected) {
  TPaintCmd* key = FirstOfKind(PCK_KEY, true);
  ASSERT_NE(key, nullptr);
  painter.SetEnabledPainterModes(painter.GetEnabledPainterModes() | upePan);
  Pass();
  painter.DoSelect(key, false);
  Pass();
  TPaintCmdListContext& context = painter.GetListContext();
  EXPECT_NE(context.SelectableMask, 0u);
  EXPECT_EQ(key->StateFlags & PCF_SELECTED, PCF_SELECTED);
  Pass();
  ASSERT_TRUE(painter.StartPanning());
  ASSERT_TRUE(painter.GetIsPanning());
  Pass();
  EXPECT_EQ(context.SelectableMask, 0u);
  EXPECT_FALSE(context.FrameReused);
  EXPECT_EQ(key->StateFlags & PCF_SELECTED, 0u) << "selected while panning";
  painter.StopPanning();
  Pass();
  EXPECT_NE(context.SelectableMask, 0u);
  EXPECT_EQ(key->StateFlags & PCF_SELECTED, PCF_SELECTED);
}

// ---------------------------------------------------------------- colours by state

// First match wins: port selected, highlighted, compatible, selected, blink; a blinking command
// takes the blink entry over the compatible, highlighted, selected and port-selected ones.
TEST(ReviewPassStateColours, TheStateWithTheHighestPrecedenceGivesTheColours) {
  enum : unsigned { kSel = 1, kHl = 2, kComp = 4, kPort = 8, kBlink = 16 };
  constexpr std::uint32_t kBrush[5] = {0xFF000010, 0xFF000011, 0xFF000012, 0xFF000013, 0xFF000014};
  constexpr std::uint32_t kPen[5] = {0xFF100000, 0xFF110000, 0xFF120000, 0xFF130000, 0xFF140000};
  const std::uint32_t flags[5] = {PCF_BLINK, PCF_COMPATIBLE, PCF_HIGHLIGHTED, PCF_SELECTED,
                                  PCF_PORTSELECTED};
  struct TCase {
    const char* name;
    unsigned states;
    int entry;
  };
  const std::vector<TCase> cases = {
      {"selected", kSel, 3},
      {"highlighted", kHl, 2},
      {"compatible", kComp, 1},
      {"port selected", kPort, 4},
      {"blink", kBlink, 0},
      {"selected + highlighted", kSel | kHl, 2},
      {"selected + compatible", kSel | kComp, 1},
      {"compatible + highlighted", kComp | kHl, 2},
      {"all but blink", kSel | kHl | kComp | kPort, 4},
      {"selected + blink", kSel | kBlink, 0},
      {"port selected + blink", kPort | kBlink, 0},
  };
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TQRBUnitPainter painter;
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    for (int i = 0; i < 5; ++i) {
      painter.SetCmdFlagBrushColor(flags[i], kBrush[i]);
      painter.SetCmdFlagPenColor(flags[i], kPen[i]);
    }
    TPaintCmd* key = nullptr;
    for (TPaintCmd& command : painter.GetStorage().Cmds)
      if (!key && command.Command == PCK_KEY && command.ItemIdent.GetWord() != 0 &&
          (command.Category & PCT_KEY))
        key = &command;
    ASSERT_NE(key, nullptr);
    {
      TUPRecordingGraphics g;
      painter.RenderPass(g, 800, 600);
    }
    if (c.states & kSel) painter.DoSelect(key, false);
    if (c.states & kHl) painter.SetHighlightedCmd(key);
    if (c.states & kComp) painter.SetCompatibleIdents({key->ItemIdent});
    if (c.states & kPort) painter.SetDestDragged(key);
    if (c.states & kBlink) key->SetBlink(true);
    TUPRecordingGraphics g;
    painter.RenderPass(g, 800, 600);
    EXPECT_EQ(key->BrushColor, kBrush[c.entry]);
    EXPECT_EQ(key->PenColor, kPen[c.entry]);
    if (key->GetCachedBrush()) {
      EXPECT_EQ(key->GetCachedBrush()->color().rgba(), kBrush[c.entry]);
    }
    EXPECT_EQ((key->StateFlags & PCF_SELECTED) != 0, (c.states & kSel) != 0);
    EXPECT_EQ((key->StateFlags & PCF_PORTSELECTED) != 0, (c.states & kPort) != 0);
  }
}

// ---------------------------------------------------------------- brushes by alpha and zoom

struct ReviewPassGradientBrush : ReviewPassFrameFixture {};

static std::uint32_t ReviewPassLighten(std::uint32_t argb, int percent) {
  std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;
  // Exact in whole numbers: v x (100 + p) / 100, truncated, at most 255.
  auto one = [percent](std::uint32_t v) {
    const std::int64_t x = static_cast<std::int64_t>(v) * (100 + percent) / 100;
    return static_cast<std::uint32_t>(x > 255 ? 255 : x);
  };
  return 0xFF000000u | (one(r) << 16) | (one(g) << 8) | one(b);
}

// 0x80: a view-sized gradient -40 % .. +40 %; 0x81: one over the command +20 % .. -20 %; any
// other alpha, or any colour below zoom 0.4, a solid brush.
TEST_F(ReviewPassGradientBrush, AlphaAndZoomChooseTheBrush) {
  TPaintCmd* rect = FirstOfKind(PCK_RECT, false);
  ASSERT_NE(rect, nullptr);
  struct TCase {
    float zoom;
    std::uint32_t alpha;
  };
  const std::vector<TCase> cases = {{0.3f, 0x80}, {0.39f, 0x80}, {0.4f, 0x80}, {2.0f, 0x80},
                                    {0.39f, 0x81}, {0.4f, 0x81}, {2.0f, 0x81}, {0.4f, 0x82},
                                    {2.0f, 0xFF}};
  const std::uint32_t rgb = 0x00336699;
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " alpha 0x" << std::hex << c.alpha);
    painter.SetZoom(c.zoom);
    rect->BColor = (c.alpha << 24) | rgb;
    rect->ChangeFlags = PCC_FLAGSET;
    TUPRecordingGraphics g;
    painter.RenderPass(g, 800, 600);
    TPaintCmdListContext& context = painter.GetListContext();
    EXPECT_EQ(context.Details, c.zoom >= 0.4f);
    ASSERT_NE(rect->GetCachedBrush(), nullptr);
    const QBrush& brush = *rect->GetCachedBrush();
    const bool gradient = context.Details && (c.alpha == 0x80 || c.alpha == 0x81);
    if (!gradient) {
      EXPECT_EQ(brush.style(), Qt::SolidPattern);
      EXPECT_EQ(brush.color().rgba(), rect->BColor);
      continue;
    }
    ASSERT_EQ(brush.style(), Qt::LinearGradientPattern);
    ASSERT_NE(brush.gradient(), nullptr);
    const QGradientStops stops = brush.gradient()->stops();
    ASSERT_GE(stops.size(), 2);
    const int from = c.alpha == 0x80 ? -40 : 20;
    EXPECT_EQ(stops.front().second.rgba(), ReviewPassLighten(rgb, from));
    const auto* linear = static_cast<const QLinearGradient*>(brush.gradient());
    const QPointF span = linear->finalStop() - linear->start();
    EXPECT_GT(span.x(), 0);
    EXPECT_GT(span.y(), 0);
    if (c.alpha == 0x81) {
      EXPECT_EQ(stops.back().second.rgba(), ReviewPassLighten(rgb, -from));
      continue;
    }
    // The view-sized one: at 45 degrees whatever the view's shape, and a bell blend (focus 0.5,
    // scale 0.5) that blends half of the second colour in at the middle and comes back to the
    // first at the far end.
    EXPECT_NEAR(span.x(), span.y(), std::abs(span.x()) * 0.02 + 0.5);
    EXPECT_GT(stops.size(), 2);
    EXPECT_EQ(stops.back().second.rgba(), ReviewPassLighten(rgb, from));
    QColor middle;
    for (const QGradientStop& stop : stops)
      if (std::abs(stop.first - 0.5) < 1e-3) middle = stop.second;
    ASSERT_TRUE(middle.isValid()) << "no stop at the focus";
    const QColor a = QColor::fromRgba(ReviewPassLighten(rgb, from));
    const QColor b = QColor::fromRgba(ReviewPassLighten(rgb, -from));
    EXPECT_NEAR(middle.red(), (a.red() + b.red()) / 2.0, 2.0);
    EXPECT_NEAR(middle.green(), (a.green() + b.green()) / 2.0, 2.0);
    EXPECT_NEAR(middle.blue(), (a.blue() + b.blue()) / 2.0, 2.0);
  }
}

// ---------------------------------------------------------------- kinds without a drawer

struct ReviewPassCommandDispatch : ReviewPassFrameFixture {};

TEST_F(ReviewPassCommandDispatch, KindsWithoutADrawerDrawNothingAndOnlySomeAreLogged) {
  struct TCase {
    std::uint32_t kind;
    const wchar_t* logged;  // null: silent
  };
  const std::vector<TCase> cases = {
      {17, nullptr},
      {25, nullptr},
      {26, nullptr},
      {27, nullptr},
      {28, nullptr},
      {0, L"PaintCommand - commandtype(0/NoCmd) not handled"},
      {22, L"PaintCommand - commandtype(22/NetConnection) not handled"},
      {24, L"PaintCommand - commandtype(24/view) not handled"},
      {29, L"PaintCommand - commandtype(29/_NO_) not handled"},
      {101, L"PaintCommand - commandtype(101/UNKNOWN) not handled"},
  };
  Pass();
  TPaintCmdListContext& context = painter.GetListContext();
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind);
    TPaintCmd command(PCT_DRAWING);
    command.Command = c.kind;
    command.X1 = 10;
    command.Y1 = 10;
    command.X2 = 200;
    command.Y2 = 100;
    command.BColor = 0xFF00FF00;
    command.PColor = 0xFF0000FF;
    TUPRecordingGraphics g;
    const auto lines = QrbTest::CaptureLog([&] { painter.PaintCommand(context, command, g, 0, 0, 0); });
    EXPECT_TRUE(g.Records.empty()) << GraphicsOpName(g.Records.front().Op);
    bool notHandled = false, exact = false;
    for (const std::wstring& line : lines) {
      if (line.find(L"not handled") != std::wstring::npos) notHandled = true;
      if (c.logged && line.find(c.logged) != std::wstring::npos) exact = true;
    }
    EXPECT_EQ(notHandled, c.logged != nullptr);
    if (c.logged) {
      EXPECT_TRUE(exact) << "no line with the kind's name";
    }
  }
}

// ---------------------------------------------------------------- drawing into a foreign canvas

// Every primitive of a foreign canvas draws under the painter lock; PaintTo draws with details at
// any zoom, draws no tool command and frees every cached pen and brush at the end.
class ReviewLockWatchGraphics final : public TUPGraphics {
 public:
  explicit ReviewLockWatchGraphics(TQRBUnitPainter& painter) : painter_(painter) {}
  void Check() {
    ++calls;
    if (!Qrbutil_ns::HeldLocks::Holds(&painter_.GetLock())) ++unlocked;
  }
  void SetQuality(bool high) override { inner.SetQuality(high); }
  void Clear(std::uint32_t argb) override { Check(); inner.Clear(argb); }
  QTransform GetTransform() const override { return inner.GetTransform(); }
  void SetTransform(const QTransform& t) override { inner.SetTransform(t); }
  void SetClipRect(const QRectF& r) override { inner.SetClipRect(r); }
  void ResetClip() override { inner.ResetClip(); }
  void FillRect(const QRectF& r, const QBrush& b) override { Check(); inner.FillRect(r, b); }
  void DrawRect(const QRectF& r, const QPen& p) override { Check(); inner.DrawRect(r, p); }
  void DrawLine(const QPointF& a, const QPointF& b, const QPen& p) override { Check(); inner.DrawLine(a, b, p); }
  void FillEllipse(const QRectF& r, const QBrush& b) override { Check(); inner.FillEllipse(r, b); }
  void DrawEllipse(const QRectF& r, const QPen& p) override { Check(); inner.DrawEllipse(r, p); }
  void FillPolygon(const QPolygonF& p, const QBrush& b) override { Check(); inner.FillPolygon(p, b); }
  void DrawPolygon(const QPolygonF& p, const QPen& pen) override { Check(); inner.DrawPolygon(p, pen); }
  void FillPie(const QRectF& r, float s, float w, const QBrush& b) override { Check(); inner.FillPie(r, s, w, b); }
  void FillPath(const QPainterPath& p, const QBrush& b) override { Check(); inner.FillPath(p, b); }
  void DrawText(const QRectF& box, const QString& t, const QFont& f, int flags, const QBrush& b) override {
    Check();
    inner.DrawText(box, t, f, flags, b);
  }
  QRectF MeasureText(const QPointF& at, const QString& t, const QFont& f) override { return inner.MeasureText(at, t, f); }
  qreal LineHeight(const QFont& f) override { return inner.LineHeight(f); }
  bool DrawImage(const QRectF& box, const QImage& i) override { Check(); return inner.DrawImage(box, i); }
  void DrawPixelImage(const QRect& box, const QImage& i) override { Check(); inner.DrawPixelImage(box, i); }
  void FillPixelRect(const QRect& box, const QBrush& b) override { Check(); inner.FillPixelRect(box, b); }
  bool GrabFrame(QImage& f, int w, int h) override { return inner.GrabFrame(f, w, h); }
  void PutFrame(const QImage& f) override { inner.PutFrame(f); }

  TUPRecordingGraphics inner;
  int calls = 0;
  int unlocked = 0;

 private:
  TQRBUnitPainter& painter_;
};

struct ReviewPassPaintToCanvas : ReviewPassFrameFixture {};

TEST_F(ReviewPassPaintToCanvas, PaintToDrawsUnderTheLockWithDetailsAndFreesThePens) {
  // PaintTo draws only the view of the unit itself: a Fader-4 module, whose keys are its own.
  ASSERT_TRUE(painter.SetPartView(device->GetIOUnit(21)->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  painter.SetZoom(0.3f);
  painter.SetEnabledPainterModes(painter.GetEnabledPainterModes() | upeShowCmdInfo);
  painter.SetActivePainterModes(painter.GetActivePainterModes() | upeShowCmdInfo);
  TPaintCmd* key = FirstOfKind(PCK_KEY, true);
  ASSERT_NE(key, nullptr);
  painter.SetHighlightedCmd(key);
  Pass();
  ReviewLockWatchGraphics g(painter);
  Qrbpaint_ns::TQRBRect out{};
  painter.PaintTo(0, 0, &out, g);
  EXPECT_GT(g.calls, 100);
  EXPECT_EQ(g.unlocked, 0) << "primitives drawn without the painter lock";
  EXPECT_FALSE(Qrbutil_ns::HeldLocks::Holds(&painter.GetLock()));
  // Details at zoom 0.3: the keys' bevels are drawn.
  EXPECT_FALSE(g.inner.Of(PassOp::FillPolygon).empty());
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    EXPECT_EQ(command.GetCachedPen(), nullptr);
    EXPECT_EQ(command.GetCachedBrush(), nullptr);
  }
  const Qrbpaint_ns::TQRBRect d = painter.GetDiagramRect();
  const float scale = painter.GetScreenScale() * painter.GetZoom();
  EXPECT_EQ(out.left, static_cast<int>(std::lround(d.left * scale)));
  EXPECT_EQ(out.top, static_cast<int>(std::lround(d.top * scale)));
  EXPECT_EQ(out.right, static_cast<int>(std::lround(d.right * scale)));
  EXPECT_EQ(out.bottom, static_cast<int>(std::lround(d.bottom * scale)));
  // The tool text of the highlighted command is an on-screen tool: PaintTo leaves it out.
  TUPRecordingGraphics screen;
  painter.RenderPass(screen, 800, 600);
  EXPECT_GE(screen.Of(PassOp::Text).size(), g.inner.Of(PassOp::Text).size());
}

// ---------------------------------------------------------------- the shown control

// A user clicks a key of the shown control; the next rendering shows the key in the selected
// colours, and the picture differs from the one before there.
struct ReviewPassShownPainterClick : ReviewPassFrameFixture {};

TEST_F(ReviewPassShownPainterClick, AKeyClickedInTheShownControlIsDrawnSelected) {
  painter.resize(640, 420);
  painter.SetEnabledPainterModes(upeZoom | upeSetViewPos);
  painter.SetCmdFlagBrushColor(PCF_SELECTED, 0xFFFF0000);
  painter.SetCmdFlagPenColor(PCF_SELECTED, 0xFFFF0000);
  painter.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
  {
    const Qrbpaint_ns::TQRBRect d = painter.GetDiagramRect();
    const float ss = painter.GetScreenScale();
    painter.SetZoom(0.9f * std::min(painter.width() / ((d.right - d.left) * ss),
                                    painter.height() / ((d.bottom - d.top) * ss)));
    painter.DoPositionView(Qrbpaint_ns::TQRBPointF{});
    painter.CenterView();
  }
  auto settle = [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
    while (std::chrono::steady_clock::now() < until) {
      painter.DoRepaint();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  };
  painter.SetRegisterAction(true);
  settle();
  ASSERT_NE(painter.GetCellActions(), nullptr);
  const TUPCellAction* hit = nullptr;
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (a.ActionType != caClick || !a.Cmd || a.Cmd->Command != PCK_KEY) continue;
    const QPoint c((a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2);
    TUPCellAction found;
    if (c.x() > 0 && c.y() > 0 && c.x() < painter.width() && c.y() < painter.height() &&
        painter.FindBestAction(c.x(), c.y(), found, caClick) && found.Cmd == a.Cmd) {
      hit = &a;
      break;
    }
  }
  ASSERT_NE(hit, nullptr) << "no key in view";
  const QRect keyRect(QPoint(hit->Rect.left, hit->Rect.top), QPoint(hit->Rect.right - 1, hit->Rect.bottom - 1));
  TPaintCmd* keyCmd = hit->Cmd;
  const QImage before = painter.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, keyRect.center());
  ASSERT_NE(painter.GetSelectedCmdPtr(), nullptr);
  EXPECT_EQ(painter.GetSelectedCmdPtr()->ItemIdent.GetWord(), keyCmd->ItemIdent.GetWord());
  settle();
  const QImage after = painter.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  before.save(QDir::temp().filePath(QStringLiteral("ReviewPainterPass-before-click.png")));
  after.save(QDir::temp().filePath(QStringLiteral("ReviewPainterPass-after-click.png")));
  ASSERT_EQ(before.size(), after.size());
  const qreal dpr = after.devicePixelRatio();
  const QRect inPixels(QPoint(int(keyRect.left() * dpr), int(keyRect.top() * dpr)),
                       QSize(int(keyRect.width() * dpr), int(keyRect.height() * dpr)));
  int changedInside = 0, redInside = 0, changedOutside = 0;
  for (int y = 0; y < after.height(); ++y)
    for (int x = 0; x < after.width(); ++x) {
      const bool differs = before.pixel(x, y) != after.pixel(x, y);
      const bool inside = inPixels.adjusted(-4, -4, 4, 4).contains(x, y);
      if (inside) {
        changedInside += differs;
        const QRgb p = after.pixel(x, y);
        redInside += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
      } else {
        changedOutside += differs;
      }
    }
  EXPECT_GT(changedInside, 0) << "the clicked key looks as before";
  EXPECT_GT(redInside, 0) << "no selected colour on the clicked key";
  std::printf("pixels changed on the key %d, away from it %d, red on it %d\n", changedInside,
              changedOutside, redInside);
  painter.hide();
}


// ---------------------------------------------------------------- the render thread

// Where the renderer draws and where the scroll bars are placed, and whether the painter lock
// is still held when a rendering step returns. The counts live outside the painter, which stops
// its renderer only in its own destructor.
struct ReviewRenderCounts {
  std::atomic<int> renders{0};
  // Renderings begun: a rendering posts its scroll-bar message before it returns, so the main
  // thread may place the bars before the finished count has grown.
  std::atomic<int> rendersBegun{0};
  std::atomic<int> rendersOffMain{0};
  std::atomic<int> lockHeldAfterRender{0};
  int updates = 0;
  int updatesOffMain = 0;
  int updatesBeforeAnyRender = 0;
};

class ReviewThreadWatchPainter final : public TQRBUnitPainter {
 public:
  explicit ReviewThreadWatchPainter(ReviewRenderCounts& counts) : counts_(counts) {}
  void UpdateScrollBars(Platform::WParam renderBuffer) override {
    ++counts_.updates;
    if (QThread::currentThread() != qApp->thread()) ++counts_.updatesOffMain;
    if (counts_.rendersBegun.load() == 0) ++counts_.updatesBeforeAnyRender;
    TQRBUnitPainter::UpdateScrollBars(renderBuffer);
  }

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override {
    ++counts_.rendersBegun;
    TQRBUnitPainter::DoRender(renderer);
    if (Qrbutil_ns::HeldLocks::Holds(&GetLock())) ++counts_.lockHeldAfterRender;
    if (QThread::currentThread() != qApp->thread()) ++counts_.rendersOffMain;
    ++counts_.renders;
  }

 private:
  ReviewRenderCounts& counts_;
};

// The shown painter renders on the renderer's thread while the main thread zooms and moves the
// view; every rendering step gives the lock back, and the scroll bars are placed on the main
// thread, in answer to the renderings.
TEST(ReviewPassRenderThread, RendersWhileTheViewMovesPlaceTheBarsOnTheMainThread) {
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
  ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
  ReviewRenderCounts counts;
  ReviewThreadWatchPainter painter(counts);
  painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  painter.SetFitToView(false);
  painter.SetCenterViewOn(false);
  painter.resize(500, 360);
  painter.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int step = 0;
  while (std::chrono::steady_clock::now() < until) {
    ++step;
    painter.SetZoom(step % 2 ? 2.0f : 0.3f);
    painter.MoveViewTo({static_cast<float>(-(step % 7) * 40), static_cast<float>(-(step % 5) * 30)});
    painter.DoRepaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QrbTest::PumpFor(std::chrono::milliseconds(2));
  }
  // Let the last renderings and their messages come in.
  const auto drain = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < drain) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QrbTest::PumpFor(std::chrono::milliseconds(2));
  }
  std::printf("renders %d (off the main thread %d), bar placements %d\n", counts.renders.load(),
              counts.rendersOffMain.load(), counts.updates);
  EXPECT_GT(counts.renders.load(), 5);
  EXPECT_EQ(counts.lockHeldAfterRender.load(), 0);
  EXPECT_GT(counts.rendersOffMain.load(), 0) << "the renderer drew on the main thread only";
  EXPECT_GT(counts.updates, 0) << "no scroll-bar placement after the renderings";
  EXPECT_EQ(counts.updatesOffMain, 0);
  EXPECT_EQ(counts.updatesBeforeAnyRender, 0);
  painter.hide();
}

// ---------------------------------------------------------------- the key drawer

static std::uint32_t ReviewPassBrightness(std::uint32_t argb, int percent) {
  std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;
  // Exact in whole numbers: v x (100 + p) / 100, truncated, at most 255.
  auto one = [percent](std::uint32_t v) {
    const std::int64_t x = static_cast<std::int64_t>(v) * (100 + percent) / 100;
    return static_cast<std::uint32_t>(x > 255 ? 255 : x);
  };
  return (argb & 0xFF000000u) | (one(r) << 16) | (one(g) << 8) | one(b);
}

// One key drawn at (500, 500) by case: labels of 0, 2 and 11 separators and of 100 characters,
// the dome on a square face only, the face colour overridden with white and red, rounded
// corners, and the flat style.
TEST(ReviewPassKeyDrawing, TableOfLabelsFacesAndStyles) {
  struct TCase {
    const char* name;
    std::wstring label;
    float innerHeight;
    std::uint32_t flags;   // key type flags
    std::uint8_t options;  // drawing options
    std::vector<std::wstring> lines;
    bool dome;
    std::uint32_t face;  // 0: the key colour
  };
  std::wstring nine;
  for (int i = 1; i <= 12; ++i) nine += std::to_wstring(i) + (i < 12 ? L"\\" : L"");
  const std::wstring hundred(100, L'x');
  const std::vector<TCase> cases = {
      {"one line", L"Solo", 161, 0, 47, {L"Solo"}, true, 0},
      {"three lines", L"Talk\\to\\Studio", 161, 0, 47, {L"Talk", L"to", L"Studio"}, true, 0},
      {"eleven separators", nine, 161, 0, 47,
       {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9\\10\\11\\12"}, true, 0},
      {"100 characters", hundred, 161, 0, 47, {std::wstring(63, L'x')}, true, 0},
      {"no dome on 161 x 120", L"A", 120, 0, 47, {L"A"}, false, 0},
      {"override white", L"A", 161, 0, 47 | KDO_OVERRIDE, {L"A"}, true, 0xFFFFFFFF},
      {"override red", L"A", 161, 0, 47 | KDO_OVERRIDE | KDO_RED, {L"A"}, true, 0xFFFF0000},
      {"red without override", L"A", 161, 0, 47 | KDO_RED, {L"A"}, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKeyDrawInfo info;
    info.PKInnerHeight = c.innerHeight;
    info.Flags = c.flags;
    info.KeyColor = 0xFF3366CC;
    info.Text.SetText(c.label, L'\\');
    TKeyDrawOptions options(96);
    options.Flags = c.options;
    TUPRecordingGraphics g;
    DrawKeyInfo(500, 500, g, info, options);
    const QRectF face(500 - 80.5, 500 - c.innerHeight / 2, 161, c.innerHeight);
    // The frame first, in the frame colour, 198 x 198 around the centre.
    const auto fills = g.Of(TUPGraphicsOp::FillRect);
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills.front()->BrushARGB(), 0xFF000000u);
    EXPECT_EQ(fills.front()->Rect, QRectF(401, 401, 198, 198));
    // Four bevels, darkened by 50 % (left, top) and 80 % (right, bottom), in eight blend steps.
    const auto bevels = g.Of(TUPGraphicsOp::FillPolygon);
    ASSERT_EQ(bevels.size(), 4u);
    const std::uint32_t faceColour = c.face ? c.face : info.KeyColor;
    int half = 0, most = 0;
    for (const auto* bevel : bevels) {
      ASSERT_EQ(bevel->Brush.style(), Qt::LinearGradientPattern);
      const QGradientStops stops = bevel->Brush.gradient()->stops();
      EXPECT_EQ(stops.size(), 8);
      EXPECT_EQ(stops.back().second.rgba(), faceColour);
      if (stops.front().second.rgba() == ReviewPassBrightness(faceColour, -50)) ++half;
      if (stops.front().second.rgba() == ReviewPassBrightness(faceColour, -80)) ++most;
    }
    EXPECT_EQ(half, 2);
    EXPECT_EQ(most, 2);
    // The face.
    bool faceFilled = false;
    for (const auto* fill : fills) faceFilled = faceFilled || (fill->Rect == face && fill->BrushARGB() == faceColour);
    EXPECT_TRUE(faceFilled);
    // The dome: radius 0.4 x 161 around the centre, on a square face only.
    const auto domes = g.Of(TUPGraphicsOp::FillEllipse);
    EXPECT_EQ(domes.size(), c.dome ? 1u : 0u);
    if (c.dome && !domes.empty()) {
      EXPECT_NEAR(domes.front()->Rect.width(), 128.8, 0.01);
      EXPECT_NEAR(domes.front()->Rect.center().x(), 500, 0.01);
      EXPECT_NEAR(domes.front()->Rect.center().y(), 500, 0.01);
      ASSERT_EQ(domes.front()->Brush.style(), Qt::LinearGradientPattern);
      const QGradientStops stops = domes.front()->Brush.gradient()->stops();
      EXPECT_EQ(stops.front().second.rgba(), ReviewPassBrightness(faceColour, -15));
      EXPECT_EQ(stops.back().second.rgba(), ReviewPassBrightness(faceColour, 25));
    }
    // The label: centred lines around the face centre, each cut to the face.
    const auto texts = g.Of(TUPGraphicsOp::Text);
    ASSERT_EQ(texts.size(), c.lines.size());
    const qreal h = texts.empty() ? 0 : g.LineHeight(texts.front()->Font);
    const qreal n = static_cast<qreal>(c.lines.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_EQ(texts[i]->Text.toStdWString(), c.lines[i]);
      const qreal top = face.center().y() - n * h / 2 + static_cast<qreal>(i) * h;
      const QRectF expected = QRectF(face.x(), top, face.width(), h).intersected(face);
      EXPECT_NEAR(texts[i]->Rect.top(), expected.top(), 0.01) << "line " << i;
      EXPECT_NEAR(texts[i]->Rect.bottom(), expected.bottom(), 0.01) << "line " << i;
      EXPECT_EQ(texts[i]->Flags & (Qt::AlignHCenter | Qt::AlignVCenter),
                Qt::AlignHCenter | Qt::AlignVCenter);
    }
  }
  // The label buffer holds 64 characters: a longer label keeps 63 and a copy stays in its own.
  TKeyText text;
  text.SetText(hundred, L'\\');
  EXPECT_LE(text.Length, TKeyText::kBufferSize);
  TKeyText copy;
  copy = text;
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(std::wstring(copy.GetLine(0)), std::wstring(63, L'x'));
  EXPECT_GE(copy.GetLine(0), copy.Buffer);
  EXPECT_LT(copy.GetLine(0), copy.Buffer + TKeyText::kBufferSize);
  EXPECT_EQ(copy.GetLine(1), nullptr);
}

// Rounded corners fill every rectangle as a path; the flat style draws only its gradient face
// and the white middle line.
TEST(ReviewPassKeyDrawing, RoundedCornersAndTheFlatStyle) {
  {
    TKeyDrawInfo info;
    info.Flags = 0x04;
    info.Text.SetText(L"A", L'\\');
    TUPRecordingGraphics g;
    DrawKeyInfo(500, 500, g, info, TKeyDrawOptions(96));
    EXPECT_TRUE(g.Of(TUPGraphicsOp::FillRect).empty());
    EXPECT_EQ(g.Of(TUPGraphicsOp::FillPath).size(), 2u);  // frame and face; the bevels stay
    EXPECT_EQ(g.Of(TUPGraphicsOp::FillPolygon).size(), 4u);
  }
  TKeyDrawInfo info;
  info.Flags = 0x02;
  info.Text.SetText(L"Hidden", L'\\');
  TKeyDrawOptions options(96);
  options.Scale = 1.5f;
  TUPRecordingGraphics g;
  DrawKeyInfo(500, 500, g, info, options);
  EXPECT_TRUE(g.Of(TUPGraphicsOp::Text).empty());
  EXPECT_TRUE(g.Of(TUPGraphicsOp::FillPolygon).empty());
  EXPECT_TRUE(g.Of(TUPGraphicsOp::FillEllipse).empty());
  const auto fills = g.Of(TUPGraphicsOp::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills.front()->Rect, QRectF(419.5, 419.5, 161, 161));
  ASSERT_EQ(fills.front()->Brush.style(), Qt::LinearGradientPattern);
  const QGradientStops stops = fills.front()->Brush.gradient()->stops();
  EXPECT_EQ(stops.front().second.rgba(), 0xFF0F0F0Fu);
  const auto lines = g.Of(TUPGraphicsOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines.front()->PenARGB(), 0xFFFFFFFFu);
  EXPECT_NEAR(lines.front()->Pen.widthF(), 3.0, 1e-6);
  EXPECT_NEAR(lines.front()->A.y(), 500, 0.01);
  EXPECT_NEAR(lines.front()->B.y(), 500, 0.01);
  EXPECT_NEAR(lines.front()->A.x(), 419.5, 0.01);
  EXPECT_NEAR(lines.front()->B.x(), 580.5, 0.01);
}


// ---------------------------------------------------------------- the visualizer, clicked

// An I/O unit controller over the unit items it is given; its context is the unit shown.
class ReviewPassIOUnitController : public IEditControllerMPIOUnit,
                                   public Qrbobjedit::TQRBEditControllerBase {
 public:
  ReviewPassIOUnitController() : TQRBEditControllerBase(nullptr, nullptr) {}
  ~ReviewPassIOUnitController() override {
    SetVisualControl(nullptr, false);
    SetEditMode(Qrbobjedit::cmOff);
  }
  std::uint32_t GetControllerTypeID() override { return 0x7E5A; }
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, std::uint16_t) override {
    if (!list || parent != GetRootListObject()) return;
    for (auto& ident : idents) list->Add(Bo_ns::TListObject(ident.get()));
  }
  const std::vector<Mpd_ns::TUnitItemIdent>& CompatibleIdents() override { return compatible; }
  std::uint32_t SelectableTypes() override { return 127; }
  std::uint32_t GetViewType() override { return 1; }
  void Show(Mpd_ns::IIOUnit* unit) {
    SetEditMode(Qrbobjedit::cmEdit);
    SetContext(unit ? unit->AsMPO()->AsBO() : nullptr, true, nullptr);
  }

  std::vector<std::unique_ptr<Mpd_ns::TBUnitItemIdent>> idents;
  std::vector<Mpd_ns::TUnitItemIdent> compatible;
};

// A user clicks a key of the shown painter that follows an I/O unit controller: the controller's
// selection becomes the element of that key's item. Once the controller lets the visualizer go,
// the painter's handlers are gone and a click reaches no freed object.
TEST_F(ReviewPassShownPainterClick, AClickedKeyBecomesTheControllerSelection) {
  struct TItem {
    std::uint32_t word;
    std::uint8_t device;
    std::uint16_t type;
  };
  std::vector<TItem> items;
  {
    TQRBUnitPainter probe;
    probe.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    probe.OnLinkedNodeInit = [&](TQRBUnitPainter*, TQrbUPDataNode* node) {
      const TItem item{node->ItemIdent.GetWord(), node->ItemIdent.device,
                       static_cast<std::uint16_t>(node->Category & 0xFFFF)};
      bool seen = false;
      for (const TItem& i : items) seen = seen || (i.word == item.word && i.device == item.device && i.type == item.type);
      if (!seen) items.push_back(item);
      return true;
    };
    ASSERT_TRUE(probe.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    probe.OnLinkedNodeInit = nullptr;
  }
  ASSERT_GE(items.size(), 8u);
  RegisterUnitPainterVisualizer();
  auto controller = std::make_unique<ReviewPassIOUnitController>();
  for (const TItem& item : items)
    controller->idents.push_back(std::make_unique<Mpd_ns::TBUnitItemIdent>(item.word, item.device, item.type, nullptr));
  controller->Initialize();
  painter.resize(640, 420);
  controller->SetVisualControl(&painter, true);
  auto* visualizer = dynamic_cast<TUPVisualizer*>(controller->GetVisualizer());
  ASSERT_NE(visualizer, nullptr);
  controller->Show(frame);
  ASSERT_EQ(painter.GetDrawUnit(), frame->AsMPO()->AsBO());
  painter.SetFitToView(false);
  painter.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
  {
    const Qrbpaint_ns::TQRBRect d = painter.GetDiagramRect();
    const float ss = painter.GetScreenScale();
    painter.SetZoom(0.9f * std::min(painter.width() / ((d.right - d.left) * ss),
                                    painter.height() / ((d.bottom - d.top) * ss)));
    painter.DoPositionView(Qrbpaint_ns::TQRBPointF{});
    painter.CenterView();
  }
  auto settle = [&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
      painter.DoRepaint();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QrbTest::PumpFor(std::chrono::milliseconds(2));
    }
  };
  painter.SetRegisterAction(true);
  settle();
  ASSERT_NE(painter.GetCellActions(), nullptr);
  // Two keys of the view, each with a node linked to a controller element.
  std::vector<std::pair<QPoint, std::size_t>> keys;
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (keys.size() == 2) break;
    if (a.ActionType != caClick || !a.Cmd || a.Cmd->Command != PCK_KEY || a.Cmd->DataNodeIndex < 0) continue;
    const QPoint c((a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2);
    TUPCellAction found;
    if (c.x() <= 0 || c.y() <= 0 || c.x() >= painter.width() || c.y() >= painter.height() ||
        !painter.FindBestAction(c.x(), c.y(), found, caClick) || found.Cmd != a.Cmd)
      continue;
    std::size_t index = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].word == a.Cmd->ItemIdent.GetWord() && items[i].type == (a.Cmd->Category & 0xFFFF)) index = i;
    if (index == items.size()) continue;
    if (!keys.empty() && keys.front().second == index) continue;
    keys.push_back({c, index});
  }
  ASSERT_EQ(keys.size(), 2u) << "no two linked keys in view";
  for (const auto& [point, index] : keys) {
    SCOPED_TRACE(testing::Message() << "element " << index);
    QTest::mouseClick(&painter, Qt::LeftButton, {}, point);
    Qrbobjedit::TECIndexSet selected;
    controller->GetSelectionIndices(selected);
    EXPECT_EQ(selected, (Qrbobjedit::TECIndexSet{static_cast<std::uint32_t>(index)}));
  }
  controller->SetVisualControl(nullptr, false);
  EXPECT_FALSE(static_cast<bool>(painter.OnSelect));
  EXPECT_FALSE(static_cast<bool>(painter.OnLinkedNodeInit));
  EXPECT_FALSE(static_cast<bool>(painter.OnLinkedNodeFree));
  EXPECT_FALSE(static_cast<bool>(painter.OnDragOver));
  EXPECT_FALSE(static_cast<bool>(painter.OnStartDrag));
  EXPECT_FALSE(static_cast<bool>(painter.OnEndDrag));
  EXPECT_FALSE(static_cast<bool>(controller->OnCompatibleIdentsChanged));
  EXPECT_FALSE(static_cast<bool>(controller->OnSelectableTypesChanged));
  controller.reset();
  QTest::mouseClick(&painter, Qt::LeftButton, {}, keys.front().first);
  ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  painter.hide();
}

}  // namespace
}  // namespace Unitpainter_ns
