// The rendering pass on the sample's Frame-4 with two Fader-4 modules: what a pass draws, the
// pens and brushes a second pass keeps, the tool commands of one pass, the hit areas, the
// drawing into a foreign canvas, and passes on the render thread while the view moves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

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
