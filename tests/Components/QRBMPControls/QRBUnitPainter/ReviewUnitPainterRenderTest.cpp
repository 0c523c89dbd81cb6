// Review cases of the rendering pass over the sample's Frame-4 with two Fader-4 modules, of the
// dispatch of the command kinds, of a few drawers' geometry and of the key drawer, all against
// the recording drawing surface; and a picture of the frame at zoom 1 for a look by eye.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using Op = TUPGraphicsOp;

// Red, green and blue times 1 + percent / 100, truncated and limited to 255; an RGB of 0 is
// taken as 0x010101 first; alpha stays.
std::uint32_t Bright(std::uint32_t c, int percent) {
  // Without this step black would stay black at any percentage, as its channels are zero. The
  // products are integers, so 153 at +40 gives 153 * 140 / 100 = 214, and 200 at +40 gives 280,
  // which the limit brings down to 255.
  if ((c & 0xFFFFFFu) == 0) c |= 0x010101u;
  auto channel = [&](int shift) {
    const int v = static_cast<int>((c >> shift) & 0xFFu) * (100 + percent) / 100;
    return static_cast<std::uint32_t>(std::min(v, 255)) << shift;
  };
  return (c & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

// QColor::rgba() packs as 0xAARRGGBB, the layout of the colour words in the commands, so both
// sides can be compared with plain hex literals.
std::uint32_t Argb(const QColor& c) { return static_cast<std::uint32_t>(c.rgba()); }

::testing::AssertionResult Near(const QPointF& actual, const QPointF& expected, double tol = 1e-3) {
  // The tolerance is absolute and holds for each axis on its own. The default of 1e-3 absorbs
  // rounding between float coordinates and the doubles computed here.
  if (std::abs(actual.x() - expected.x()) <= tol && std::abs(actual.y() - expected.y()) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ") != ("
                                       << expected.x() << ", " << expected.y() << ")";
}

::testing::AssertionResult Near(const QRectF& actual, const QRectF& expected, double tol = 1e-3) {
  // Width and height go through the point overload as if they were a point, so a rectangle in the
  // right place with the wrong size fails too.
  if (Near(actual.topLeft(), expected.topLeft(), tol) && Near(QPointF(actual.width(), actual.height()), QPointF(expected.width(), expected.height()), tol))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x() << ", " << actual.y() << ", " << actual.width() << ", "
         << actual.height() << ") != (" << expected.x() << ", " << expected.y() << ", "
         << expected.width() << ", " << expected.height() << ")";
}

::testing::AssertionResult Near(const QTransform& a, const QTransform& b, double tol = 1e-4) {
  // The six affine members are compared: scale, shear and translation. The projective column is
  // left out, as the transforms expected here are built from scaling, translating and rotating
  // alone.
  const double d[] = {a.m11() - b.m11(), a.m12() - b.m12(), a.m21() - b.m21(),
                      a.m22() - b.m22(), a.dx() - b.dx(),   a.dy() - b.dy()};
  for (double v : d)
    if (std::abs(v) > tol)
      return ::testing::AssertionFailure()
             << "[" << a.m11() << " " << a.m12() << " " << a.m21() << " " << a.m22() << " "
             << a.dx() << " " << a.dy() << "] != [" << b.m11() << " " << b.m12() << " "
             << b.m21() << " " << b.m22() << " " << b.dx() << " " << b.dy() << "]";
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- the pass over the Frame-4

struct ReviewUnitPainterRenderFrame4 : ::testing::Test {
  // A failed ASSERT leaves SetUp at once and googletest then skips the test body, so the tests may
  // use device and frame without checking them again.
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_NE(frame, nullptr);
    // Both modules are plugged in before SetPartView, so the frame is already complete when its
    // view is set. The first test relies on this when it looks for the text "Fader-4" among the
    // drawn records.
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  }

  // Members are destroyed in reverse order, so the painter goes before the scope that supplied the
  // sample device. Keep scope first: device and frame are plain pointers obtained through it and
  // are not released here.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

TEST_F(ReviewUnitPainterRenderFrame4, GroupsAreSortedOnceStablyAndTheTransformScalesThenTranslates) {
  TPaintCmdStorage& storage = painter.GetStorage();
  ASSERT_GE(storage.ByOwner.size(), 2u);
  // The lists turned round before their first drawing; what a stable sort by draw order gives
  // of them then (equal draw orders keep the turned order).
  std::map<std::uint32_t, std::vector<TPaintCmd*>> expected;
  std::size_t equalNeighbours = 0;
  for (auto& [key, group] : storage.ByOwner) {
    // A group that was already marked as sorted would be skipped by the pass, and the reversed
    // list below would then stay reversed.
    EXPECT_FALSE(group.Sorted) << "group " << key;
    // Had the lists come in draw order by chance, a pass that sorts nothing would go unnoticed.
    // Turning them round gives the sort something to do.
    std::reverse(group.Cmds.begin(), group.Cmds.end());
    // Three commands share one draw order, so that the sort must keep their order.
    if (group.Cmds.size() >= 3) group.Cmds[1]->DrawOrder = group.Cmds[2]->DrawOrder = group.Cmds[0]->DrawOrder;
    std::vector<TPaintCmd*> sorted = group.Cmds;
    // The expectation uses the same comparison on a copy, taken after the reversal and the shared
    // draw orders, so it holds the exact pointer order that a stable sort must produce.
    std::stable_sort(sorted.begin(), sorted.end(), TPaintCmd::LessDrawOrder);
    for (std::size_t i = 1; i < sorted.size(); ++i)
      if (sorted[i]->DrawOrder == sorted[i - 1]->DrawOrder) ++equalNeighbours;
    expected[key] = sorted;
  }
  // Three commands with one draw order stand side by side after sorting and give two equal pairs.
  // Fewer than two would mean that no group was long enough to put stability to the test.
  EXPECT_GE(equalNeighbours, 2u);
  painter.MoveViewTo({-300, -200});
  // The position is read back from the painter, so the expected matrix rests on the view actually
  // in force and not on the values asked for.
  const Qrbpaint_ns::TQRBPointF view = painter.GetViewPos();
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  for (auto& [key, group] : storage.ByOwner) {
    EXPECT_TRUE(group.Sorted) << "group " << key;
    EXPECT_TRUE(group.Cmds == expected[key]) << "group " << key << " not in stable draw order";
  }
  // Scale first, then the view position in drawing units: a point p lands on (p + view) x S.
  const float s = painter.GetScreenScale() * painter.GetZoom();
  TPaintCmdListContext& context = painter.GetListContext();
  EXPECT_NEAR(context.Scale, s, 1e-6);
  // QTransform::translate acts before the scale already in the matrix. With s = 0.5 and view.x =
  // -300 a point at x = 1000 lands on (1000 - 300) * 0.5 = 350; with the steps exchanged it would
  // land on 200.
  const QTransform pass = QTransform::fromScale(s, s).translate(view.x, view.y);
  ASSERT_NE(context.Matrix, nullptr);
  EXPECT_TRUE(Near(*context.Matrix, pass));
  const TUPGraphicsRecord* name = nullptr;
  // The loop keeps the last match, which is enough: with two modules the name may occur more than
  // once, and the check below concerns the transform, not the place of the text.
  for (const auto* text : g.Of(Op::Text))
    if (text->Text == QStringLiteral("Fader-4")) name = text;
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(Near(name->Transform, pass));
  EXPECT_TRUE(Near(name->Transform.map(QPointF(0, 0)), QPointF(view.x * s, view.y * s), 1e-2));

  // A later pass keeps the order of the first: a group is not sorted again.
  TPaintCmdsGroup* longest = nullptr;
  // The longest list is taken because a list of one command could not show whether it was sorted
  // again.
  for (auto& [key, group] : storage.ByOwner)
    if (!longest || group.Cmds.size() > longest->Cmds.size()) longest = &group;
  ASSERT_GE(longest->Cmds.size(), 2u);
  const std::vector<TPaintCmd*> before = longest->Cmds;
  // Raising the first command's draw order this far would send it to the end in a new sort. Since
  // the list must equal its copy afterwards, changing DrawOrder after the first pass has no effect
  // on the order by itself.
  longest->Cmds.front()->DrawOrder = 1000000;
  painter.RenderPass(g, 800, 600);
  EXPECT_TRUE(longest->Cmds == before);
}

TEST_F(ReviewUnitPainterRenderFrame4, DetailsFromZoom04AndPensAndBrushesRebuiltOnlyOnChange) {
  TPaintCmdListContext& context = painter.GetListContext();
  // 0.4 is the lowest zoom that still has details and 0.39 below lies just under it, so the two
  // passes pin the limit from both sides and include the limit itself.
  painter.SetZoom(0.4f);
  TUPRecordingGraphics at04;
  painter.RenderPass(at04, 800, 600);
  EXPECT_TRUE(context.Details);
  EXPECT_TRUE(at04.HighQuality);
  EXPECT_FALSE(at04.Of(Op::FillPolygon).empty()) << "bevels of the keys from zoom 0.4 on";

  painter.SetZoom(0.39f);
  TUPRecordingGraphics at039;
  painter.RenderPass(at039, 800, 600);
  EXPECT_FALSE(context.Details);
  EXPECT_FALSE(at039.HighQuality);
  // No gradient brush is built without details.
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    // A command may have no cached brush, so the pointer is tested first. QBrush::gradient()
    // returns null for a brush that is not a gradient, which is what the check relies on.
    if (const QBrush* brush = command.GetCachedBrush()) {
      EXPECT_EQ(brush->gradient(), nullptr) << "kind " << command.Command;
    }
  }
  for (const TUPGraphicsRecord& r : at039.Records)
    EXPECT_EQ(r.Brush.gradient(), nullptr) << GraphicsOpName(r.Op);

  // Nothing changed: the same pen and brush objects, none built.
  painter.SetZoom(1.0f);
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  // Going from 0.39 to 1.0 rebuilds the pen of each command. The counter covers the latest pass
  // alone, as the zero after the unchanged pass below shows.
  EXPECT_EQ(context.PensBuilt, painter.GetStorage().Cmds.size());
  // Addresses are collected, not colours, so that a pen or brush replaced by an equal one would
  // still be noticed.
  std::vector<const QPen*> pens;
  std::vector<const QBrush*> brushes;
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    pens.push_back(command.GetCachedPen());
    brushes.push_back(command.GetCachedBrush());
  }
  TUPRecordingGraphics again;
  painter.RenderPass(again, 800, 600);
  EXPECT_EQ(context.PensBuilt, 0u);
  EXPECT_EQ(context.BrushesBuilt, 0u);
  std::size_t i = 0;
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    EXPECT_EQ(command.GetCachedPen(), pens[i]) << i;
    EXPECT_EQ(command.GetCachedBrush(), brushes[i]) << i;
    ++i;
  }
  // One command's change word rebuilds that command alone; a moved view every command.
  TPaintCmd& key = *std::find_if(painter.GetStorage().Cmds.begin(), painter.GetStorage().Cmds.end(),
                                 [](const TPaintCmd& c) { return c.Command == PCK_KEY; });
  // Setting the change word by hand stands for an edit of this one command. The pass must rebuild
  // its pen and brush and then clear the word, or the command would be rebuilt in later passes as
  // well.
  key.ChangeFlags = PCC_FLAGSET;
  painter.RenderPass(again, 800, 600);
  EXPECT_EQ(context.PensBuilt, 1u);
  EXPECT_EQ(context.BrushesBuilt, 1u);
  EXPECT_EQ(key.ChangeFlags, 0u);
  painter.MoveViewTo({-40, 0});
  painter.RenderPass(again, 800, 600);
  EXPECT_EQ(context.PensBuilt, painter.GetStorage().Cmds.size());
}

// The frame at zoom 1 through the Qt backend, saved for a look by eye.
TEST_F(ReviewUnitPainterRenderFrame4, TheFrameAtZoomOneIsDrawnAndSaved) {
  painter.SetZoom(1.0f);
  // The recording surface needs no image, so PaintTo can report the extent of the drawing before
  // the image that has to hold it exists.
  TUPRecordingGraphics probe;
  Qrbpaint_ns::TQRBRect bounds;
  painter.PaintTo(0, 0, &bounds, probe);
  ASSERT_GT(bounds.right, 100);
  ASSERT_GT(bounds.bottom, 100);
  // PaintTo and the pass both draw the frame with its modules; the pass is saved.
  QImage image(bounds.right + 20, bounds.bottom + 20, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised memory; without the fill the areas left undrawn would be
  // random and would spoil the colour count below.
  image.fill(Qt::white);
  {
    // The inner block ends the QPainter before the image is saved and read. The graphics object is
    // declared after the painter it points to and therefore goes first.
    QPainter canvas(&image);
    TUPQtGraphics graphics(&canvas);
    painter.RenderPass(graphics, image.width(), image.height());
  }
  const QString path = QDir::temp().filePath(QStringLiteral("ReviewUnitPainterRender-frame4-zoom1.png"));
  ASSERT_TRUE(image.save(path));
  std::printf("saved %s (%d x %d)\n", qPrintable(path), image.width(), image.height());
  // The picture is not one colour.
  std::set<QRgb> colours;
  // Every seventh pixel in both directions is read, about one in 49. That is enough to tell a
  // drawing from an empty or evenly filled image and keeps the loop short.
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 7) colours.insert(image.pixel(x, y));
  EXPECT_GT(colours.size(), 5u);

  // What the keys would show as labels (printed for the look by eye).
  std::size_t keys = 0, labelled = 0;
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    if (command.Command != PCK_KEY) continue;
    ++keys;
    // The key data is tested before use, so a key command without it counts as a key but not as a
    // labelled one.
    if (command.GetKeyDrawInfo() && command.GetKeyDrawInfo()->Text.GetCount() > 0) ++labelled;
  }
  // The pass into the image leaves no list of what was written, so it is repeated on a recording
  // surface to collect the texts.
  TUPRecordingGraphics texts;
  painter.RenderPass(texts, image.width(), image.height());
  std::printf("keys %zu, with a label %zu, texts drawn:", keys, labelled);
  for (const auto* text : texts.Of(Op::Text)) std::printf(" \"%s\"", qPrintable(text->Text));
  std::printf("\n");

  // The painter as a user sees it: shown, rendered by its renderer, grabbed.
  TQRBUnitPainter shown;
  shown.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  ASSERT_TRUE(shown.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  shown.resize(image.width(), image.height());
  shown.show();
  shown.AfterConstruction();
  // The loop runs for the full 1.5 seconds because it waits for no completion signal. Asking for
  // repaints and handling events in turn gives the window system and the renderer time to deliver
  // a picture before the grab.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until) {
    shown.DoRepaint();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  const QImage grabbed = shown.grab().toImage();
  const QString grabPath = QDir::temp().filePath(QStringLiteral("ReviewUnitPainterRender-frame4-grab-zoom1.png"));
  ASSERT_TRUE(grabbed.save(grabPath));
  std::printf("saved %s (%d x %d)\n", qPrintable(grabPath), grabbed.width(), grabbed.height());
  std::set<QRgb> grabColours;
  // The loops use the size of the grabbed picture, not the size given to resize(), since a display
  // with a higher pixel ratio yields more pixels.
  for (int y = 0; y < grabbed.height(); y += 7)
    for (int x = 0; x < grabbed.width(); x += 7) grabColours.insert(grabbed.pixel(x, y));
  EXPECT_GT(grabColours.size(), 5u);
  shown.hide();
}

// ---------------------------------------------------------------- single commands

struct ReviewUnitPainterRenderCmd : ::testing::Test {
  // With a screen scale of 1 the zoom alone decides the size in pixels, which is why Context can
  // use one value for both Scale and Zoom.
  void SetUp() override { painter.SetScreenScale(1.0f); }
  std::unique_ptr<TPaintCmdListContext> Context(float zoom) {
    // The context is filled by hand here, without a rendering pass, so that a single command can
    // be drawn under known conditions. CreateMatrix comes last, after the scale and the view size
    // have been set.
    auto c = std::make_unique<TPaintCmdListContext>(nullptr, &painter, &painter.GetStorage(), true,
                                                    std::vector<Mpd_ns::TUnitItemIdent>{});
    c->Scale = zoom;
    c->Zoom = zoom;
    // The same limit as in the rendering pass: 0.4 has details, 0.39 has none. The tests below
    // choose their zoom by this.
    c->Details = zoom >= 0.4f;
    c->SelectableMask = 127;
    c->ConCircleWidth = 200;
    c->ViewWidth = 800;
    c->ViewHeight = 600;
    c->CreateMatrix();
    return c;
  }
  static TPaintCmd Command(std::uint32_t kind, float x2, float y2, std::uint32_t options = 0) {
    TPaintCmd c(std::uint32_t{0});
    c.SetCommand(kind);
    c.Category = PCT_DRAWING;
    c.ItemIdent.SetWord(7);
    c.BColor = 0xFF336699;
    c.PColor = 0xFF204060;
    // X1 and Y1 place the command at (1000, 1000), while x2 and y2 are extents and not a second
    // corner: 200 and 100 give a rectangle from (1000, 1000) to (1200, 1100).
    c.X1 = 1000;
    c.Y1 = 1000;
    c.X2 = x2;
    c.Y2 = y2;
    c.Options = options;
    return c;
  }
  TUPRecordingGraphics Draw(TPaintCmd& command, float zoom, std::uint32_t flags = 0) {
    // Each call gets a fresh context, so no hit areas of an earlier drawing remain. The command
    // itself is passed by reference and keeps the colours and cached objects of the drawing, which
    // the tests read afterwards.
    auto c = Context(zoom);
    TUPRecordingGraphics g;
    g.SetTransform(QTransform::fromScale(zoom, zoom));
    painter.PaintCommand(*c, command, g, flags, 0, 0);
    // The cells belong to the context, which ends with this call, so they are copied out. The
    // member is overwritten by the next Draw; check it before drawing again.
    hits = *c->CellActions;
    // The transform is kept as PaintCommand leaves it, so a test can see whether a drawer put back
    // what it changed.
    after = g.GetTransform();
    return g;
  }

  TQRBUnitPainter painter;
  std::vector<TUPCellAction> hits;
  QTransform after;
};

TEST_F(ReviewUnitPainterRenderCmd, KindsWithoutDrawerAreSilentOrLoggedAsNotHandled) {
  struct Row {
    std::uint32_t kind;
    bool logged;
  };
  const Row rows[] = {{0, true},   {17, false},  {22, true},  {24, true}, {25, false},
                      {26, false}, {27, false},  {28, false}, {29, true}, {99, true},
                      {101, true}, {5000, true}};
  for (const Row& row : rows) {
    TPaintCmd command = Command(row.kind, 200, 200);
    TUPRecordingGraphics g;
    // The drawing runs inside the capture and is assigned to the outer g, so one call yields both
    // the log lines and the drawn records.
    const std::vector<std::wstring> lines = QrbTest::CaptureLog([&] { g = Draw(command, 1.0f); });
    EXPECT_TRUE(g.Records.empty()) << "kind " << row.kind << " drew " << g.Records.size();
    EXPECT_TRUE(hits.empty()) << "kind " << row.kind;
    const std::wstring text = L"PaintCommand - commandtype(" + std::to_wstring(row.kind) + L"/" +
                              PaintCmdKindName(row.kind) + L") not handled";
    std::size_t found = 0, mentions = 0;
    for (const std::wstring& line : lines) {
      if (line.find(text) != std::wstring::npos) ++found;
      if (line.find(L"PaintCommand") != std::wstring::npos) ++mentions;
    }
    EXPECT_EQ(found, row.logged ? 1u : 0u) << "kind " << row.kind;
    // Counting the bare name as well catches a message in other words. For a silent kind both
    // counts are zero; for a logged one the expected line must be the sole mention.
    EXPECT_EQ(mentions, found) << "kind " << row.kind;
  }
  // The names the log gives.
  EXPECT_EQ(std::wstring(PaintCmdKindName(22)), L"NetConnection");
  EXPECT_EQ(std::wstring(PaintCmdKindName(5000)), L"UNKNOWN");
}

TEST_F(ReviewUnitPainterRenderCmd, EncoderTicksPointerAndLedRings) {
  // Type 1: 21 ticks from 120 to 420 degrees, major ones every 30 from 110 to 75, the others
  // from 105 to 85; knob 80 filled and outlined, cap 60 outlined, pointer towards 120 degrees.
  TPaintCmd knob = Command(PCK_ENCODER, 0, 0, 1);
  TUPRecordingGraphics g = Draw(knob, 0.5f);
  std::vector<Op> ops;
  for (const auto& r : g.Records) ops.push_back(r.Op);
  // The records are compared in sequence, which fixes the painting order too: ticks first, then
  // the knob filled and outlined, the cap, and the pointer on top.
  std::vector<Op> want(21, Op::Line);
  want.insert(want.end(), {Op::FillEllipse, Op::DrawEllipse, Op::DrawEllipse, Op::Line});
  ASSERT_EQ(ops, want);
  for (int i = 0; i < 21; ++i) {
    // Twenty steps of 15 degrees lead from 120 to 420. As y grows downwards, 120 degrees points to
    // the lower left: the first tick starts at (1000 - 55, 1000 + 95.26) for the radius 110.
    const int a = 120 + 15 * i;
    const double rad = a * 0.017453292516666667;
    // Ticks at multiples of 30 degrees are the major ones, so they alternate with the others: i =
    // 0 gives 120 and the radii 110 and 75, i = 1 gives 135 and the radii 105 and 85.
    const double ro = a % 30 == 0 ? 110 : 105, ri = a % 30 == 0 ? 75 : 85;
    EXPECT_TRUE(Near(g.Records[i].A, {1000 + std::cos(rad) * ro, 1000 + std::sin(rad) * ro})) << a;
    EXPECT_TRUE(Near(g.Records[i].B, {1000 + std::cos(rad) * ri, 1000 + std::sin(rad) * ri})) << a;
    EXPECT_EQ(g.Records[i].PenARGB(), knob.PenColor) << a;
  }
  EXPECT_TRUE(Near(g.Records[21].Rect, {920, 920, 160, 160}));
  EXPECT_TRUE(Near(g.Records[22].Rect, {920, 920, 160, 160}));
  EXPECT_TRUE(Near(g.Records[23].Rect, {940, 940, 120, 120}));
  EXPECT_TRUE(Near(g.Records[24].A, {1000, 1000}));
  // 2.094395102 is 120 degrees in radians. The pointer ends on the knob's rim at about (960,
  // 1069.28), in the direction of the first tick.
  EXPECT_TRUE(Near(g.Records[24].B, {1000 + std::cos(2.094395102) * 80, 1000 + std::sin(2.094395102) * 80}));
  ASSERT_FALSE(hits.empty());
  // In pixels at scale 0.5; a click and a drag-over, no double- or right-click.
  for (const TUPCellAction& hit : hits) {
    // The hit area reaches out to the major ticks and not just to the knob: centre 1000 * 0.5 =
    // 500, radius 110 * 0.5 = 55, hence 445 to 555.
    EXPECT_EQ(hit.Rect, (Qrbpaint_ns::TQRBRect{445, 445, 555, 555}));
    EXPECT_TRUE(hit.ActionType == caClick || hit.ActionType == caDragOver) << hit.ActionType;
  }
  // Without details: no ticks, the knob, cap and pointer only.
  TUPRecordingGraphics coarse = Draw(knob, 0.39f);
  EXPECT_TRUE(coarse.Of(Op::Line).size() == 1 && coarse.Of(Op::FillEllipse).size() == 1);

  // LED rings: eleven 25-degree slices every 36 degrees, in one solid brush.
  struct Ring {
    std::uint32_t options;
    float radius;
    std::uint32_t colour;
  };
  // The low byte of the options holds the encoder type and the byte above it the value that picks
  // the ring colour of type 5. So 5 | (4 << 8) is 0x405, type 5 with the value 4.
  const Ring rings[] = {{5 | (1u << 8), 65, 0xFFFF0000},  // IDOfType 1: red
                        {5 | (4u << 8), 65, 0xFF00FFFF},  // 4: aqua
                        {3, 90, 0xFF808080},
                        {4, 65, 0xFF808080}};
  for (const Ring& ring : rings) {
    TPaintCmd encoder = Command(PCK_ENCODER, 0, 0, ring.options);
    TUPRecordingGraphics lit = Draw(encoder, 0.5f);
    const auto pies = lit.Of(Op::FillPie);
    ASSERT_EQ(pies.size(), 11u) << std::hex << ring.options;
    for (std::size_t i = 0; i < pies.size(); ++i) {
      // The eleventh slice starts at 36 * 10 = 360 degrees and so falls on the first one. A ring
      // shows ten places although eleven fills are recorded.
      EXPECT_FLOAT_EQ(pies[i]->Start, 36.0f * i) << i;
      EXPECT_FLOAT_EQ(pies[i]->Sweep, 25.0f) << i;
      EXPECT_TRUE(Near(pies[i]->Rect, {1000 - ring.radius, 1000 - ring.radius, 2 * ring.radius,
                                       2 * ring.radius}));
      EXPECT_EQ(pies[i]->BrushARGB(), ring.colour) << std::hex << ring.options;
    }
    EXPECT_TRUE(lit.Of(Op::Line).empty()) << "no pointer on an LED-ring knob";
    EXPECT_TRUE(Draw(encoder, 0.39f).Of(Op::FillPie).empty());
  }
  // Types 0 and 7 draw nothing and are no hit area.
  for (std::uint32_t type : {0u, 7u}) {
    TPaintCmd none = Command(PCK_ENCODER, 0, 0, type);
    EXPECT_TRUE(Draw(none, 1.0f).Records.empty()) << type;
    EXPECT_TRUE(hits.empty()) << type;
  }
}

TEST_F(ReviewUnitPainterRenderCmd, SensOnlyWhenMarkedAndARectTurnsAboutItsCentre) {
  TPaintCmd sens = Command(1, 200, 100);
  // An unmarked command of this kind leaves no drawing but must still register its area, or it
  // could not be clicked.
  EXPECT_TRUE(Draw(sens, 1.0f).Records.empty());
  ASSERT_FALSE(hits.empty());
  for (const TUPCellAction& hit : hits)
    EXPECT_EQ(hit.Rect, (Qrbpaint_ns::TQRBRect{1000, 1000, 1200, 1100}));
  TUPRecordingGraphics marked = Draw(sens, 1.0f, PCF_SELECTED);
  ASSERT_EQ(marked.Records.size(), 2u);
  EXPECT_EQ(marked.Records[0].Op, Op::FillRect);
  EXPECT_TRUE(Near(marked.Records[0].Rect, {1000, 1000, 200, 100}));
  // The mark keeps the red, green and blue of the command and replaces its alpha by 0x80, so what
  // lies beneath stays visible.
  EXPECT_EQ(marked.Records[0].BrushARGB(), (sens.BrushColor & 0xFFFFFFu) | 0x80000000u);
  EXPECT_EQ(marked.Records[1].Op, Op::DrawRect);
  EXPECT_EQ(marked.Records[1].PenARGB(), (sens.PenColor & 0xFFFFFFu) | 0x80000000u);
  EXPECT_DOUBLE_EQ(marked.Records[1].Pen.widthF(), 1.0);

  // Angle 30 about the middle: the zoom's transform followed by a rotation about the mapped
  // centre, clockwise on screen; the transform comes back afterwards.
  const float zoom = 2.0f;
  const QTransform t = QTransform::fromScale(zoom, zoom);
  TPaintCmd rect = Command(PCK_RECT, 200, 100);
  rect.Angle = 30;
  rect.RotationCenter = {1100, 1050};
  TUPRecordingGraphics turned = Draw(rect, zoom);
  ASSERT_EQ(turned.Records.size(), 2u);
  const QPointF m = t.map(QPointF(1100, 1050));
  // The zoom acts first, then the turn in pixels about m = (2200, 2100). In the chain the last
  // translate acts first: it moves m to the origin, the rotation follows, and the first translate
  // moves it back.
  const QTransform want = t * QTransform().translate(m.x(), m.y()).rotate(30).translate(-m.x(), -m.y());
  for (const auto& r : turned.Records) {
    EXPECT_TRUE(Near(r.Rect, {1000, 1000, 200, 100}));
    EXPECT_TRUE(Near(r.Transform, want)) << GraphicsOpName(r.Op);
  }
  // The right end of the middle line goes down on screen.
  const QPointF right = turned.Records[0].Transform.map(QPointF(1200, 1050));
  // The point (1200, 1050) is (2400, 2100) in pixels, 200 right of the centre. Turned by 30
  // degrees it lands on about (2373.2, 2200), 100 pixels lower; a turn the other way would raise
  // it.
  EXPECT_GT(right.y(), m.y() + 1);
  EXPECT_TRUE(Near(after, t));
  // The same command is drawn again without its angle, so a rotation kept from the previous
  // drawing would show up in the transforms below.
  rect.Angle = 0;
  const TUPRecordingGraphics straight = Draw(rect, zoom);
  ASSERT_EQ(straight.Records.size(), 2u);
  for (const auto& r : straight.Records) EXPECT_TRUE(Near(r.Transform, t));
}

TEST_F(ReviewUnitPainterRenderCmd, BrushesByAlphaByteAndDetails) {
  struct Row {
    const char* name;
    std::uint32_t colour;
    float zoom;
    int kind;  // 0 solid, 1 view gradient, 2 command gradient
  };
  // The alpha bytes 0x80 and 0x81 select a kind of gradient and do not mean transparency while
  // details are on. Without details, or with another alpha such as 0x82, the colour is used as it
  // is, alpha included.
  const Row rows[] = {{"0x80 details", 0x80336699, 0.5f, 1}, {"0x81 details", 0x81336699, 0.5f, 2},
                      {"0x82", 0x82336699, 0.5f, 0},         {"0x80 no details", 0x80336699, 0.39f, 0},
                      {"0x81 no details", 0x81336699, 0.39f, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TPaintCmd command = Command(PCK_RECT, 200, 100);
    command.BColor = row.colour;
    auto context = Context(row.zoom);
    TUPRecordingGraphics g;
    // The last two arguments are offsets, the one for y before the one for x: 10 and 20 move the
    // command's corner from (1000, 1000) to (1020, 1010), which is where its gradient must start.
    painter.PrepareCmdPaint(*context, command, g, 0, 10, 20);
    ASSERT_NE(command.GetCachedBrush(), nullptr);
    ASSERT_NE(command.GetCachedPen(), nullptr);
    EXPECT_EQ(Argb(command.GetCachedPen()->color()), command.PColor);
    EXPECT_DOUBLE_EQ(command.GetCachedPen()->widthF(), command.GetPenWidth());
    const QBrush& brush = *command.GetCachedBrush();
    if (row.kind == 0) {
      EXPECT_EQ(brush.style(), Qt::SolidPattern);
      EXPECT_EQ(Argb(brush.color()), row.colour);
      continue;
    }
    ASSERT_NE(brush.gradient(), nullptr);
    ASSERT_EQ(brush.gradient()->type(), QGradient::LinearGradient);
    const auto* linear = static_cast<const QLinearGradient*>(brush.gradient());
    const QGradientStops stops = linear->stops();
    ASSERT_GE(stops.size(), 2);
    // The marker in the alpha byte must not reach the screen, so gradient colours are opaque. For
    // 0x80336699 the view gradient starts with 0xFF1E3D5B (-40 percent) and its second colour is
    // 0xFF478ED6 (+40 percent).
    const std::uint32_t opaque = row.colour | 0xFF000000u;
    const std::uint32_t first = Bright(opaque, row.kind == 1 ? -40 : 20);
    const std::uint32_t second = Bright(opaque, row.kind == 1 ? 40 : -20);
    EXPECT_EQ(Argb(stops.front().second), first) << std::hex << Argb(stops.front().second);
    std::ostringstream all;
    for (const auto& stop : stops) all << stop.first << ":" << std::hex << Argb(stop.second) << std::dec << " ";
    SCOPED_TRACE(all.str());
    if (row.kind == 1) {
      // The bell (focus 0.5, scale 0.5): the first colour at both ends, at the middle half of
      // the second mixed into it.
      EXPECT_EQ(Argb(stops.back().second), first);
      // The middle entry is the peak of the bell, provided the stops lie evenly about 0.5, which
      // the next check confirms. For red the mean of 30 and 71 is 50.5, hence the tolerance of one
      // step.
      const QColor mid = linear->stops()[stops.size() / 2].second;
      EXPECT_DOUBLE_EQ(stops[stops.size() / 2].first, 0.5);
      const QColor a = QColor::fromRgba(first), b = QColor::fromRgba(second);
      EXPECT_NEAR(mid.red(), (a.red() + b.red()) / 2.0, 1.0);
      EXPECT_NEAR(mid.green(), (a.green() + b.green()) / 2.0, 1.0);
      EXPECT_NEAR(mid.blue(), (a.blue() + b.blue()) / 2.0, 1.0);
    } else {
      EXPECT_EQ(Argb(stops.back().second), second);
    }
    // 45 degrees: over the view the gradient line runs as far right as down; over the command,
    // with the angle scaled by its rectangle, perpendicular to its rising diagonal, so the
    // rectangle's corners top-left and bottom-right take the two ends.
    const QPointF d = linear->finalStop() - linear->start();
    EXPECT_GT(d.x(), 0);
    if (row.kind == 1) {
      EXPECT_NEAR(d.x(), d.y(), 1e-3 * std::max(1.0, std::abs(d.x())));
    } else {
      // The rising diagonal runs along (200, -100), and being perpendicular to it means 200 * dx =
      // 100 * dy. A line from the top-left corner that ends level with the bottom-right one is
      // (80, 160), and 80 * 200 equals 160 * 100.
      EXPECT_NEAR(d.x() * 200, d.y() * 100, 1e-2 * std::max(1.0, std::abs(d.x())));
    }
    if (row.kind == 2) {
      EXPECT_TRUE(Near(linear->start(), {1020, 1010}));
    }
    if (row.kind == 1) {
      // Over the view in drawing units (800 / 0.5 by 600 / 0.5), from its origin.
      EXPECT_TRUE(Near(linear->start(), {0, 0}));
    }
  }
}

// ---------------------------------------------------------------- the key drawer

// A key of the default cap drawn at (1000, 1000): face (919.5, 919.5, 161, 161).
const QRectF kFace(1000 - 80.5, 1000 - 80.5, 161, 161);

TEST(ReviewUnitPainterRenderKey, LabelLinesAreSplitAtTheSeparatorAndCentredOnTheFace) {
  struct Row {
    const char* name;
    std::wstring text;
    std::vector<std::wstring> lines;
  };
  std::wstring hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<wchar_t>(L'a' + i % 26);
  // A label has at most nine lines: the ninth takes the rest of the text with its separators left
  // in. A text without separators is cut after 63 characters. The doubled backslashes are single
  // ones in the strings.
  const Row rows[] = {
      {"no separator", L"MUTE", {L"MUTE"}},
      {"two separators", L"CH\\1\\ON", {L"CH", L"1", L"ON"}},
      {"eleven separators",
       L"1\\2\\3\\4\\5\\6\\7\\8\\9\\10\\11\\12",
       {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9\\10\\11\\12"}},
      {"100 characters", hundred, {hundred.substr(0, 63)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TKeyDrawInfo info;
    info.TextColor = 0xFF123456;
    info.FontPoints = 9;
    info.FontStyle = 1;
    info.Text.SetText(row.text, L'\\');
    TKeyDrawOptions options;
    options.Flags = KDO_TEXT;
    options.Scale = 1.0f;
    TUPRecordingGraphics g;
    DrawKeyInfo(1000, 1000, g, info, options);
    const auto texts = g.Of(Op::Text);
    std::ostringstream got;
    for (const auto* t : texts) got << t->Text.toStdString() << " @" << t->Rect.y() << "+" << t->Rect.height() << " | ";
    // The count is asserted, not merely expected, because the loop below indexes row.lines by the
    // number of drawn texts.
    ASSERT_EQ(texts.size(), row.lines.size()) << got.str();
    EXPECT_EQ(g.Records.size(), texts.size()) << "the label alone without KDO_BODY";
    const double n = static_cast<double>(row.lines.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const TUPGraphicsRecord& r = *texts[i];
      EXPECT_EQ(r.Text.toStdWString(), row.lines[i]) << i;
      EXPECT_EQ(r.BrushARGB(), 0xFF123456u);
      // 9 points: 12 pixels at 96 dots per inch, in whichever unit the font holds it.
      const double px = r.Font.pointSizeF() > 0 ? r.Font.pointSizeF() * 96 / 72 : r.Font.pixelSize();
      EXPECT_DOUBLE_EQ(px, 12.0) << "pixel size " << r.Font.pixelSize() << " family "
                                                  << r.Font.family().toStdString() << " line height "
                                                  << g.LineHeight(r.Font);
      EXPECT_TRUE(r.Font.bold());
      EXPECT_EQ(r.Flags & Qt::AlignCenter, static_cast<int>(Qt::AlignCenter));
      const double h = g.LineHeight(r.Font);
      // The block of n lines is centred on 1000: three lines of height 16 start at 976, 992 and
      // 1008. A block taller than the face is cut to it: nine lines of height 20 would start at
      // 910, so the first keeps just 10.5 below the face's top edge at 919.5.
      const QRectF want = QRectF(kFace.x(), 1000 - n * h / 2 + static_cast<double>(i) * h,
                                 kFace.width(), h)
                              .intersected(kFace);
      EXPECT_TRUE(Near(r.Rect, want)) << i;
    }
  }
}

TEST(ReviewUnitPainterRenderKey, FrameBevelsFaceAndDomeInTheirColours) {
  const QRectF frameRect(1000 - 99, 1000 - 99, 198, 198);
  const QRectF body(905, 905, 190, 190);
  struct Row {
    const char* name;
    std::uint8_t flags;
    float innerHeight;
    std::uint32_t face;
    bool dome;
  };
  const std::uint32_t keyColour = 0xFF6699CC;
  const Row rows[] = {
      {"bevels and dome", KDO_BODY | KDO_BEVEL | KDO_DOME, 161, keyColour, true},
      {"161 x 120 face: no dome", KDO_BODY | KDO_BEVEL | KDO_DOME, 120, keyColour, false},
      {"override: white", KDO_BODY | KDO_BEVEL | KDO_OVERRIDE, 161, 0xFFFFFFFF, false},
      {"override and red", KDO_BODY | KDO_BEVEL | KDO_OVERRIDE | KDO_RED, 161, 0xFFFF0000, false},
      {"plain body", KDO_BODY, 161, keyColour, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TKeyDrawInfo info;
    info.KeyColor = keyColour;
    info.FrameColor = 0xFF112233;
    info.EdgeColor = 0xFF445566;
    info.PKInnerHeight = row.innerHeight;
    TKeyDrawOptions options;
    options.Flags = row.flags;
    TUPRecordingGraphics g;
    DrawKeyInfo(1000, 1000, g, info, options);
    // The height alone varies between the rows, the width stays at 161. A height of 120 puts the
    // face's top at 1000 - 60 = 940.
    const QRectF face(1000 - 80.5, 1000 - row.innerHeight / 2, 161, row.innerHeight);
    const auto rects = g.Of(Op::FillRect);
    ASSERT_GE(rects.size(), 2u);
    // The frame has to be the first fill, as it is the largest rectangle and would cover the body
    // and the face if it came later.
    EXPECT_TRUE(Near(rects.front()->Rect, frameRect));
    EXPECT_EQ(rects.front()->BrushARGB(), 0xFF112233u);
    const TUPGraphicsRecord* faceFill = nullptr;
    for (const auto* r : rects)
      if (Near(r->Rect, face)) faceFill = r;
    ASSERT_NE(faceFill, nullptr);
    EXPECT_EQ(faceFill->BrushARGB(), row.face) << std::hex << faceFill->BrushARGB();
    const auto bevels = g.Of(Op::FillPolygon);
    if (row.flags & KDO_BEVEL) {
      ASSERT_EQ(bevels.size(), 4u);
      for (const auto* bevel : bevels) {
        const QRectF box = bevel->Polygon.boundingRect();
        // A strip narrower than it is high is a left or right bevel, otherwise a top or bottom
        // one. The body starts at 905, so a near edge below 906 marks the left or top strip, while
        // the right one starts far beyond it.
        const bool leftOrTop = box.width() < box.height() ? box.left() < 906 : box.top() < 906;
        // Left and top are darkened less than right and bottom, which makes the key look raised.
        // For the face 0xFF6699CC the two colours are 0xFF334C66 and 0xFF141E28. The base is the
        // face colour in use, so an override changes the bevels as well.
        const std::uint32_t want = Bright(row.face, leftOrTop ? -50 : -80);
        EXPECT_EQ(bevel->BrushARGB(), want)
            << "bevel at " << box.left() << "," << box.top() << " " << box.width() << "x"
            << box.height() << std::hex << " got " << bevel->BrushARGB();
        ASSERT_NE(bevel->Brush.gradient(), nullptr);
        // The gradient ends in the face colour, so the bevel blends into the face.
        EXPECT_EQ(Argb(bevel->Brush.gradient()->stops().back().second), row.face);
      }
      for (const auto* r : rects) EXPECT_FALSE(Near(r->Rect, body)) << "no plain body with bevels";
    } else {
      EXPECT_TRUE(bevels.empty());
      bool plain = false;
      for (const auto* r : rects) plain = plain || (Near(r->Rect, body) && r->BrushARGB() == 0xFF445566u);
      EXPECT_TRUE(plain) << "the body in the edge colour";
    }
    const auto domes = g.Of(Op::FillEllipse);
    if (row.dome) {
      ASSERT_EQ(domes.size(), 1u);
      // The dome's diameter is 0.8 of the face: 161 * 0.8 = 128.8, with a radius of 64.4 about the
      // key's centre.
      EXPECT_TRUE(Near(domes[0]->Rect, {1000 - 64.4, 1000 - 64.4, 128.8, 128.8}));
      EXPECT_EQ(domes[0]->BrushARGB(), Bright(row.face, -15));
    } else {
      EXPECT_TRUE(domes.empty());
    }
  }
  // Rounded corners: the fills become paths.
  TKeyDrawInfo rounded;
  rounded.Flags = 4;
  TKeyDrawOptions plain;
  plain.Flags = KDO_BODY;
  TUPRecordingGraphics g;
  DrawKeyInfo(1000, 1000, g, rounded, plain);
  // Three paths for the frame, the body and the face, the same three fills that a plain key makes
  // as rectangles.
  EXPECT_EQ(g.Of(Op::FillPath).size(), 3u);
  EXPECT_TRUE(g.Of(Op::FillRect).empty());
}

TEST(ReviewUnitPainterRenderKey, TheFlatStyleDrawsItsGradientAndWhiteLineOnly) {
  TKeyDrawInfo info;
  info.Flags = 2;
  info.Text.SetText(L"A\\B", L'\\');
  TKeyDrawOptions options;  // body, dome, text and bevels asked for
  options.Scale = 1.5f;
  TUPRecordingGraphics g;
  DrawKeyInfo(1000, 1000, g, info, options);
  // Exactly two records although the label has two lines and the options ask for more: the flat
  // style takes precedence over the drawing flags.
  ASSERT_EQ(g.Records.size(), 2u);
  EXPECT_EQ(g.Records[0].Op, Op::FillRect);
  EXPECT_TRUE(Near(g.Records[0].Rect, kFace));
  ASSERT_NE(g.Records[0].Brush.gradient(), nullptr);
  EXPECT_EQ(g.Records[0].BrushARGB(), 0xFF0F0F0Fu);
  EXPECT_EQ(g.Records[1].Op, Op::Line);
  EXPECT_TRUE(Near(g.Records[1].A, {kFace.left(), 1000}));
  EXPECT_TRUE(Near(g.Records[1].B, {kFace.right(), 1000}));
  EXPECT_EQ(g.Records[1].PenARGB(), 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(g.Records[1].Pen.widthF(), 3.0);
  // DrawFlatKey itself on another face.
  TUPRecordingGraphics direct;
  // DrawFlatKey takes the face itself and no key centre, so the white line lies at half the height
  // of the given rectangle, 25 of 50.
  DrawFlatKey(QRectF(0, 0, 100, 50), direct, info, options);
  ASSERT_EQ(direct.Records.size(), 2u);
  EXPECT_TRUE(Near(direct.Records[1].A, {0, 25}));
  EXPECT_TRUE(Near(direct.Records[1].B, {100, 25}));
  // DrawKeyText alone: two lines about the face's centre.
  TUPRecordingGraphics text;
  // The same info still has the flat style set, yet its label is drawn here: leaving the text out
  // is decided in DrawKeyInfo and not in DrawKeyText.
  DrawKeyText(QRectF(0, 0, 100, 100), text, info, options);
  ASSERT_EQ(text.Records.size(), 2u);
  const double h = text.LineHeight(text.Records[0].Font);
  // Two lines of height h form a block from 50 - h to 50 + h, so they meet at the face's centre.
  // The intersection matters just for a font higher than half the face.
  EXPECT_TRUE(Near(text.Records[0].Rect, QRectF(0, 50 - h, 100, h).intersected(QRectF(0, 0, 100, 100))));
  EXPECT_TRUE(Near(text.Records[1].Rect, QRectF(0, 50, 100, h).intersected(QRectF(0, 0, 100, 100))));
}

}  // namespace
}  // namespace Unitpainter_ns
