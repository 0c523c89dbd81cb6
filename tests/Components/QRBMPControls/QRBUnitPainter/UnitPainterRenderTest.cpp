// The rendering pass on the sample's Frame-4 with two Fader-4 modules: what a pass draws, the
// pens and brushes a second pass keeps, the tool commands of one pass, the hit areas, the
// drawing into a foreign canvas, and passes on the render thread while the view moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawerHelpers.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "HWDB/XMLParser/Parts/HWGraphics.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDBGui/QtPictureCodec.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/XMLClassDef.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using Op = TUPGraphicsOp;

struct UnitPainterRender : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  }

  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

TEST_F(UnitPainterRender, APassDrawsEveryGroupWithoutErrors) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  painter.SetBackgroundColor(0xEFEFEF);
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  ASSERT_FALSE(g.Records.empty());
  EXPECT_EQ(g.Records[0].Op, Op::Clear);
  EXPECT_EQ(g.Records[0].Color, 0xFFEFEFEFu);
  EXPECT_TRUE(g.HighQuality);
  // 32 keys with four bevels each; the module names; every command under the pass's scale.
  EXPECT_EQ(g.Of(Op::FillPolygon).size(), 32u * 4);
  bool name = false;
  for (const auto* text : g.Of(Op::Text)) name = name || text->Text == QStringLiteral("Fader-4");
  EXPECT_TRUE(name);
  const float scale = painter.GetScreenScale();
  EXPECT_NEAR(g.Records.back().Transform.m11(), scale, 1e-6);
  // No picture codec is installed here, so the fader caps' pictures fail, and nothing else.
  for (const std::wstring& line : log.Texts()) {
    if (line.find(L"ERROR") == std::wstring::npos) continue;
    EXPECT_NE(line.find(L"DrawWMF/Image - failed to draw image! ret(18)"), std::wstring::npos) << line;
  }
  // Below zoom 0.4 the pass runs without details.
  painter.SetZoom(0.39f);
  TUPRecordingGraphics coarse;
  painter.RenderPass(coarse, 800, 600);
  EXPECT_FALSE(coarse.HighQuality);
  EXPECT_TRUE(coarse.Of(Op::FillPolygon).empty());
}

// With the program's picture codec the fader caps' pictures are drawn, and the pass logs no
// error at all: the fader commands and the empty slots' views are traces.
TEST_F(UnitPainterRender, WithThePictureCodecTheFaderCapsAreDrawnAndNothingIsAnError) {
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  Hwinfo_ns::IHWPictureCodec* before = Hwinfo_ns::GetHWPictureCodec();
  Hwinfo_gui::InstallQtPictureCodec();
  ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  Hwinfo_ns::SetHWPictureCodec(before);
  // One cap on each of the two modules' four strips.
  EXPECT_EQ(g.Of(Op::Image).size(), 2u * 4);
  for (const std::wstring& line : log.Texts()) {
    EXPECT_EQ(line.find(L"ERROR"), std::wstring::npos) << line;
    EXPECT_EQ(line.find(L"CRIT"), std::wstring::npos) << line;
  }
}

// The Qt surface runs a drawing on a thread of the global pool, where the raster engine fills
// without handing work over, and in place when it already is on one; a drawing's exception
// reaches the caller. A pass drawn either way gives the same picture. A frame grabbed again
// at the same size fills the block it has, unless another image shares it.
TEST_F(UnitPainterRender, TheQtDrawingRunsOnAPoolThreadAndAFrameKeepsItsBlock) {
  QImage image(320, 240, QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&image);
  TUPQtGraphics g(&canvas);
  QThreadPool* pool = QThreadPool::globalInstance();
  bool inPool = false;
  bool inPlace = false;
  g.RunDrawing([&] {
    inPool = pool->contains(QThread::currentThread());
    QThread* outer = QThread::currentThread();
    g.RunDrawing([&] { inPlace = QThread::currentThread() == outer; });
  });
  EXPECT_TRUE(inPool);
  EXPECT_TRUE(inPlace);
  EXPECT_THROW(g.RunDrawing([] { throw std::runtime_error("drawing failed"); }), std::runtime_error);

  g.Clear(0xFF112233);
  QImage frame;
  ASSERT_TRUE(g.GrabFrame(frame, 320, 240));
  const uchar* block = frame.constBits();
  g.Clear(0xFF445566);
  ASSERT_TRUE(g.GrabFrame(frame, 320, 240));
  EXPECT_EQ(frame.constBits(), block);
  EXPECT_EQ(frame.pixel(10, 10), 0xFF445566u);
  const QImage shared = frame;
  g.Clear(0xFF778899);
  ASSERT_TRUE(g.GrabFrame(frame, 320, 240));
  EXPECT_NE(frame.constBits(), shared.constBits());
  EXPECT_EQ(shared.pixel(10, 10), 0xFF445566u);
  EXPECT_EQ(frame.pixel(10, 10), 0xFF778899u);
  canvas.end();

  painter.MoveViewTo({0, 0});
  QImage handed(640, 480, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter target(&handed);
    TUPQtGraphics qt(&target);
    painter.RenderPass(qt, 640, 480);
  }
  // Hit areas asked for: a full drawing again, not the frame put back.
  painter.SetRegisterAction(true);
  QImage onPool(640, 480, QImage::Format_ARGB32_Premultiplied);
  std::mutex m;
  std::condition_variable cv;
  bool done = false;
  pool->start([&] {
    {
      QPainter target(&onPool);
      TUPQtGraphics qt(&target);
      painter.RenderPass(qt, 640, 480);
    }
    std::lock_guard<std::mutex> lock(m);
    done = true;
    cv.notify_one();
  });
  std::unique_lock<std::mutex> lock(m);
  cv.wait(lock, [&] { return done; });
  EXPECT_FALSE(painter.GetListContext().FrameReused);
  EXPECT_EQ(handed, onPool);
}

TEST_F(UnitPainterRender, ASecondPassWithNothingChangedBuildsNoPenOrBrush) {
  TUPRecordingGraphics first;
  painter.RenderPass(first, 800, 600);
  TPaintCmdListContext& context = painter.GetListContext();
  EXPECT_GT(context.PensBuilt, 80u);
  EXPECT_GT(context.BrushesBuilt, 80u);
  TUPRecordingGraphics second;
  painter.RenderPass(second, 800, 600);
  EXPECT_EQ(context.PensBuilt, 0u);
  EXPECT_EQ(context.BrushesBuilt, 0u);
  EXPECT_EQ(second.Records.size(), first.Records.size());
  // A new size, position or zoom rebuilds them all; one command's change only its own.
  painter.RenderPass(second, 900, 600);
  EXPECT_EQ(context.PensBuilt, painter.GetStorage().Cmds.size());
  painter.RenderPass(second, 900, 600);
  painter.GetStorage().Cmds.front().SetHighlighted(true);
  painter.RenderPass(second, 900, 600);
  EXPECT_EQ(context.PensBuilt, 1u);
}

// A pass that finds nothing changed puts the last frame back; each kind of change draws anew.
TEST_F(UnitPainterRender, APassWithNothingChangedPutsTheLastFrameBack) {
  TPaintCmdListContext& context = painter.GetListContext();
  TPaintCmd* key = nullptr;
  for (TPaintCmd& command : painter.GetStorage().Cmds)
    if (!key && command.Command == PCK_KEY && command.GetKeyDrawInfo()) key = &command;
  ASSERT_NE(key, nullptr);
  struct TChange {
    const char* name;
    std::function<void()> apply;
  };
  Mpd_ns::IIOUnit* unit = frame;
  const std::vector<TChange> changes = {
      {"nothing", [] {}},
      {"view moved", [&] { painter.MoveViewTo({-10, 0}); }},
      {"zoom", [&] { painter.SetZoom(0.8f); }},
      {"selection", [&] { painter.DoSelect(key, false); }},
      {"highlight", [&] { painter.SetHighlightedCmd(key); }},
      {"blink", [&] { key->ToggleBlink(); }},
      {"compatible", [&] { painter.SetCompatibleIdents({key->ItemIdent}); }},
      {"background", [&] { painter.SetBackgroundColor(0x102030); }},
      {"command moved", [&] { painter.GetStorage().Cmds.back().Move(5, 0); }},
      {"view built again",
       [&] { painter.SetPartView(unit->AsMPO()->AsBO(), nullptr, false, {}, 0.8f, 1); }},
  };
  TUPRecordingGraphics warm;
  warm.KeepsFrames = true;
  painter.RenderPass(warm, 800, 600);
  for (const TChange& change : changes) {
    SCOPED_TRACE(change.name);
    TUPRecordingGraphics settle;
    settle.KeepsFrames = true;
    painter.RenderPass(settle, 800, 600);
    change.apply();
    TUPRecordingGraphics g;
    g.KeepsFrames = true;
    painter.RenderPass(g, 800, 600);
    const bool nothing = std::string(change.name) == "nothing";
    EXPECT_EQ(context.FrameReused, nothing);
    ASSERT_FALSE(g.Records.empty());
    if (nothing) {
      ASSERT_EQ(g.Records.size(), 1u);
      EXPECT_EQ(g.Records[0].Op, Op::Frame);
      EXPECT_EQ(context.PensBuilt, 0u);
    } else {
      EXPECT_EQ(g.Records[0].Op, Op::Clear);
      EXPECT_GT(g.Records.size(), 100u);
    }
    TUPRecordingGraphics again;
    again.KeepsFrames = true;
    painter.RenderPass(again, 800, 600);
    EXPECT_TRUE(context.FrameReused) << "the pass after the change";
  }
  // A pass that collects hit areas, has tool commands or has a new paint-area size draws.
  const std::uint32_t types = painter.GetSelectableTypes();
  painter.SetSelectableTypes(0);
  painter.SetSelectableTypes(types);
  TUPRecordingGraphics asked;
  asked.KeepsFrames = true;
  painter.RenderPass(asked, 800, 600);
  EXPECT_FALSE(context.FrameReused);
  painter.RenderPass(asked, 800, 600);
  TPaintCmd tool(std::uint32_t{0});
  tool.SetCommand(21);
  tool.Text = L"tool";
  painter.GetStorage().StoreToolCmd(tool);
  painter.RenderPass(asked, 800, 600);
  EXPECT_TRUE(context.FrameReused) << "a tool command stored before the pass is emptied first";
  painter.RenderPass(asked, 801, 600);
  EXPECT_FALSE(context.FrameReused);
  // A target that keeps no readable pixels always draws.
  painter.MoveViewTo({-20, 0});
  TUPRecordingGraphics plain;
  painter.RenderPass(plain, 801, 600);
  painter.RenderPass(plain, 801, 600);
  EXPECT_FALSE(context.FrameReused);
}

// The frame put back is the picture a full pass draws, pixel for pixel.
TEST_F(UnitPainterRender, TheFramePutBackIsTheDrawnPicture) {
  QImage drawn(640, 480, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter canvas(&drawn);
    TUPQtGraphics g(&canvas);
    painter.RenderPass(g, 640, 480);
    painter.RenderPass(g, 640, 480);
  }
  QImage reused(640, 480, QImage::Format_ARGB32_Premultiplied);
  reused.fill(Qt::magenta);
  {
    QPainter canvas(&reused);
    TUPQtGraphics g(&canvas);
    painter.RenderPass(g, 640, 480);
  }
  EXPECT_TRUE(painter.GetListContext().FrameReused);
  EXPECT_EQ(reused, drawn);
  // A moved view shows at once.
  painter.MoveViewTo({-100, 0});
  {
    QPainter canvas(&reused);
    TUPQtGraphics g(&canvas);
    painter.RenderPass(g, 640, 480);
  }
  EXPECT_FALSE(painter.GetListContext().FrameReused);
  EXPECT_NE(reused, drawn);
}

// The module's keys take their caps from their hardware key types, and every label line fits
// the face it is drawn on, as the pass draws it: the select keys with their function's default
// label.
TEST_F(UnitPainterRender, EveryKeyHasItsTypesCapAndItsLabelLinesFitItsFace) {
  struct TCap {
    float width, height, innerWidth, innerHeight;
  };
  // The sample's select (LCD), standard and wide keys.
  const std::map<std::uint32_t, TCap> caps = {
      {5, {140, 120, 120, 80}}, {1, {120, 120, 100, 100}}, {2, {240, 120, 220, 100}}};
  // The select keys' hardware function is the user-defined one: its default label is theirs.
  Bo_ns::IXMLClass* userDefined =
      Mpd_ns::GetModelHWInfoDB()->GetXMLDefinitionProvider()->GetXMLClass(L"KEYFUNCTION.UserDefined");
  ASSERT_NE(userDefined, nullptr);
  Bo_ns::IQRBPropertyManager* defaultLabel = userDefined->FindProperty(L"DEFAULTLABEL");
  ASSERT_NE(defaultLabel, nullptr);
  const std::wstring label = defaultLabel->GetPropertyText(L"Value", nullptr, L"");
  const float scale = painter.GetScreenScale();
  TKeyDrawOptions options(static_cast<std::uint32_t>(std::lround(scale * 254)));
  options.Scale = 1.0f / scale;
  const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
  std::set<std::wstring> lines;
  std::size_t keys = 0;
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    const TKeyDrawInfo* info = command.GetKeyDrawInfo();
    if (command.Command != PCK_KEY || !info) continue;
    ++keys;
    const auto cap = caps.find(command.Options & 0xFF);
    ASSERT_NE(cap, caps.end()) << "key type " << (command.Options & 0xFF);
    EXPECT_EQ(info->PKWidth, cap->second.width);
    EXPECT_EQ(info->PKHeight, cap->second.height);
    EXPECT_EQ(info->PKInnerWidth, cap->second.innerWidth);
    EXPECT_EQ(info->PKInnerHeight, cap->second.innerHeight);
    TKeyDrawInfo drawn(*info);
    if ((command.Options & 0xFF) == 5) drawn.Text.SetText(label, L'\\');
    TUPRecordingGraphics g;
    DrawKeyInfo(0, 0, g, drawn, options);
    for (const TUPGraphicsRecord* text : g.Of(Op::Text)) {
      lines.insert(text->Text.toStdWString());
      const QFontMetricsF metrics(text->Font, &device);
      EXPECT_LE(metrics.horizontalAdvance(text->Text), text->Rect.width())
          << text->Text.toStdString() << " on a face " << info->PKInnerWidth << " wide";
      EXPECT_LE(metrics.height(), info->PKInnerHeight) << text->Text.toStdString();
    }
  }
  EXPECT_EQ(keys, 2u * 16);
  // The select keys' user-defined function label, in two lines.
  EXPECT_TRUE(lines.count(L"User") && lines.count(L"defined"));
}

// Each key, display and encoder of a drawn module has a face of its own: no two faces of
// different items overlap.
TEST_F(UnitPainterRender, ADrawnModuleHasNoOverlappingFaces) {
  painter.MoveViewTo({0, 0});
  TUPRecordingGraphics g;
  painter.RenderPass(g, 1600, 1000);
  const std::vector<TUPCellAction>* actions = painter.GetCellActions();
  ASSERT_NE(actions, nullptr);
  std::vector<const TUPCellAction*> faces;
  for (const TUPCellAction& action : *actions) {
    const std::uint32_t kind = action.Cmd->Command;
    if (action.ActionType == caClick && (kind == PCK_KEY || kind == PCK_DISPLAY || kind == PCK_ENCODER))
      faces.push_back(&action);
  }
  // Both modules' 16 keys, 4 displays and 4 encoders.
  ASSERT_GE(faces.size(), 2u * 24);
  const auto overlap = [](const Qrbpaint_ns::TQRBRect& a, const Qrbpaint_ns::TQRBRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  for (std::size_t i = 0; i < faces.size(); ++i)
    for (std::size_t j = i + 1; j < faces.size(); ++j) {
      const TPaintCmd& a = *faces[i]->Cmd;
      const TPaintCmd& b = *faces[j]->Cmd;
      if (&a == &b) continue;
      EXPECT_FALSE(overlap(faces[i]->Rect, faces[j]->Rect))
          << PaintCmdKindName(a.Command) << " " << a.ItemIdent.unit << "/" << a.ItemIdent.port
          << " and " << PaintCmdKindName(b.Command) << " " << b.ItemIdent.unit << "/"
          << b.ItemIdent.port;
    }
  // The view's own key, display and encoder commands stand on the faces of their items.
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    if (!command.Source || (command.Command != PCK_KEY && command.Command != PCK_DISPLAY &&
                            command.Command != PCK_ENCODER))
      continue;
    bool onItem = false;
    for (const TPaintCmd& item : painter.GetStorage().Cmds)
      onItem = onItem || (!item.Source && item.Command == command.Command &&
                          item.OwnerIdent == command.OwnerIdent && item.X1 == command.X1 &&
                          item.Y1 == command.Y1);
    EXPECT_TRUE(onItem) << PaintCmdKindName(command.Command) << " at " << command.X1 << ","
                        << command.Y1;
  }
}

TEST_F(UnitPainterRender, ToolCommandsLiveForOnePassAndTheInfoLabelIsOne) {
  TPaintCmd tool(std::uint32_t{0});
  tool.SetCommand(21);
  tool.Text = L"old";
  painter.GetStorage().StoreToolCmd(tool);
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  EXPECT_TRUE(painter.GetStorage().ToolCmds.empty());
  for (const auto* text : g.Of(Op::Text)) EXPECT_NE(text->Text, QStringLiteral("old"));
  // The info label of the highlighted command: drawn above its anchor, gone next pass.
  painter.SetActivePainterMode(upeShowCmdInfo, true, false);
  painter.SetHighlightedCmd(&painter.GetStorage().Cmds.front());
  TUPRecordingGraphics labelled;
  painter.RenderPass(labelled, 800, 600);
  ASSERT_EQ(painter.GetStorage().ToolCmds.size(), 1u);
  const std::wstring label = painter.GetStorage().ToolCmds.front().Text;
  EXPECT_FALSE(label.empty());
  EXPECT_EQ(labelled.Of(Op::Text).back()->Text, QString::fromStdWString(label));
  EXPECT_EQ(labelled.Of(Op::FillRect).back()->BrushARGB(), 0xFFFFFF99u);
}

TEST_F(UnitPainterRender, HitAreasAreCollectedWhenTheViewChanged) {
  TUPRecordingGraphics g;
  painter.RenderPass(g, 800, 600);
  painter.MoveViewTo({0, 0});
  painter.RenderPass(g, 800, 600);
  const std::vector<TUPCellAction>* actions = painter.GetCellActions();
  ASSERT_NE(actions, nullptr);
  // Keys, displays and encoders of both modules at least.
  EXPECT_GE(actions->size(), 2u * (16 + 4 + 4));
  std::size_t keys = 0;
  for (const TUPCellAction& action : *actions)
    if (action.Cmd->Command == PCK_KEY && action.ActionType == caClick) ++keys;
  EXPECT_EQ(keys, 32u);
  // A pass that was not asked keeps the areas it had.
  painter.RenderPass(g, 800, 600);
  EXPECT_EQ(painter.GetCellActions(), actions);
}

TEST_F(UnitPainterRender, PaintToDrawsTheUnitAtTheOffsetAndGivesItsBounds) {
  TUPRecordingGraphics g;
  Qrbpaint_ns::TQRBRect bounds;
  painter.PaintTo(100, 50, &bounds, g);
  const float scale = painter.GetScreenScale();
  EXPECT_EQ(bounds.right, static_cast<std::int32_t>(std::lround(5000 * scale)));
  EXPECT_EQ(bounds.bottom, static_cast<std::int32_t>(std::lround(3200 * scale)));
  // The frame's border rectangle moved by the pixel offset in drawing units.
  const auto* border = g.Of(Op::FillRect).front();
  EXPECT_NEAR(border->Rect.left(), 100 / scale, 1e-2);
  EXPECT_NEAR(border->Rect.top(), 50 / scale, 1e-2);
  for (const TPaintCmd& command : painter.GetStorage().Cmds) {
    EXPECT_EQ(command.GetCachedPen(), nullptr);
    EXPECT_EQ(command.GetCachedBrush(), nullptr);
  }
  // The mounted modules are drawn over the frame as the pass draws them: their 32 keys' bevels
  // and their names.
  EXPECT_EQ(g.Of(Op::FillPolygon).size(), 32u * 4);
  std::size_t names = 0;
  for (const auto* text : g.Of(Op::Text)) names += text->Text == QStringLiteral("Fader-4");
  EXPECT_EQ(names, 2u);
  TUPRecordingGraphics pass;
  painter.RenderPass(pass, 800, 600);
  EXPECT_EQ(g.Of(Op::FillRect).size(), pass.Of(Op::FillRect).size());
}

// A canvas that maps the pixels on keeps its mapping: the drawing of a graphics with a base
// halves where the base halves, and the transform set is the one read back.
TEST_F(UnitPainterRender, PaintToThroughAGraphicsWithABaseKeepsTheBase) {
  painter.SetTransparentMode(true);
  painter.SetZoom(1000.0f / (5000.0f * painter.GetScreenScale()));
  auto drawnWidth = [&](const QTransform* base) {
    QImage image(1400, 1000, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
      QPainter canvas(&image);
      TUPQtGraphics plain(&canvas);
      TUPQtGraphics based(&canvas, base ? *base : QTransform());
      Qrbpaint_ns::TQRBRect bounds;
      painter.PaintTo(0, 0, &bounds, base ? based : plain);
    }
    int right = -1;
    for (int y = 0; y < image.height(); y += 3)
      for (int x = image.width() - 1; x > right; --x)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) right = x;
    return right + 1;
  };
  const QTransform half = QTransform::fromScale(0.5, 0.5);
  const int full = drawnWidth(nullptr);
  ASSERT_GT(full, 200);
  ASSERT_LT(full, 1400) << "the drawing ends inside the image";
  EXPECT_NEAR(drawnWidth(&half), full / 2.0, 2.0);
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter canvas(&image);
  TUPQtGraphics based(&canvas, half);
  const QTransform set = QTransform::fromTranslate(3, 4).scale(2, 2);
  based.SetTransform(set);
  EXPECT_TRUE(qFuzzyCompare(based.GetTransform(), set));
  EXPECT_TRUE(qFuzzyCompare(canvas.worldTransform(), set * half));
}

// A painter that notes the threads of its passes and of its scroll-bar placing.
class TThreadNotingPainter : public TQRBUnitPainter {
 public:
  using TQRBUnitPainter::TQRBUnitPainter;
  void UpdateScrollBars(Platform::WParam buffer) override {
    if (QThread::currentThread() != thread()) offMainScrollBars.fetch_add(1);
    TQRBUnitPainter::UpdateScrollBars(buffer);
  }
  std::atomic<int> passes{0};
  std::atomic<int> offMainScrollBars{0};
  std::atomic<int> mainThreadPasses{0};

 protected:
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override {
    if (QThread::currentThread() == thread()) mainThreadPasses.fetch_add(1);
    TQRBUnitPainter::DoRender(renderer);
    passes.fetch_add(1);
  }
};

TEST_F(UnitPainterRender, PassesOnTheRenderThreadWhileTheViewZoomsAndMoves) {
  TThreadNotingPainter shown;
  shown.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  ASSERT_TRUE(shown.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  shown.resize(640, 480);
  shown.show();
  shown.AfterConstruction();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int step = 0;
  while (shown.passes.load() < 20 && std::chrono::steady_clock::now() < until) {
    shown.SetZoom(step % 2 ? 0.3f : 1.0f);
    shown.MoveViewTo({static_cast<float>(-(step % 7) * 40), 0});
    shown.DoRepaint();
    ++step;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  EXPECT_GE(shown.passes.load(), 5);
  EXPECT_EQ(shown.mainThreadPasses.load(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(shown.offMainScrollBars.load(), 0);
  shown.hide();
}

}  // namespace
}  // namespace Unitpainter_ns
