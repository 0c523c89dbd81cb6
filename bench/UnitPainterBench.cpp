// The part view of the unit painter: SetPartView of a fixture console part with 400 keys, 40
// displays and 60 encoders (goal: under 20 ms), and of the sample's Frame-4 unit with a Fader-4
// module in each of its four slots (goal: under 5 ms); the rendering pass of the fixture
// console at zoom 1 into a 1600 x 1000 back buffer (goal: under 30 ms), and a pass with
// nothing changed (goal: under 5 ms); a click on a key of the fixture console (the hit lookup
// among its cell actions, the selection and the repaint request; goal: under 2 ms) and one blink
// tick over 40 of its keys (goal: under 1 ms). The passes draw on a thread of Qt's global pool
// while the calling thread waits, so they are timed by the clock, not by the caller's CPU.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/DrawingTestSupport.h"
#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/SampleNetDevice.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "UnitPainterBench";
  static char* argv[] = {name, nullptr};
  static std::unique_ptr<QApplication> app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
  }();
  return *app;
}

std::string ConsolePart() {
  std::string xml =
      "<?xml version='1.0'?><XML><INFO Version='0x00010203'>bench</INFO>"
      "<DEFINE type='PaintCmd' Name='Rect' Value='2'/>"
      "<part typeid='5' name='Console' class='1'><PARTMODE ID='0' NAME='S' ACTIVEFCTBLOCKS='0'/>"
      "<FUNCTIONBLOCK ID='0' NAME='F'>";
  for (int i = 0; i < 400; ++i)
    xml += "<KEY type='1' name='K" + std::to_string(i) + "' Pos='" + std::to_string(i % 40 * 150) +
           "," + std::to_string(i / 40 * 150) + "'/>";
  for (int i = 0; i < 40; ++i)
    xml += "<DISPLAY type='1' Pos='" + std::to_string(i * 150) + ",1600' Cols='8' Rows='2'/>";
  for (int i = 0; i < 60; ++i)
    xml += "<ENCODER type='22' Style='1' Pos='" + std::to_string(i * 100) + ",1800'/>";
  xml += "</FUNCTIONBLOCK><VIEW ID='1' NAME='V' Options='-2147483648' boundingbox='6000;2000'>";
  for (int i = 0; i < 20; ++i)
    xml += "<DRAW Type='$Rect' X1='" + std::to_string(i * 300) + "' Y1='0' X2='300' Y2='2000'/>";
  xml += "</VIEW></part></XML>";
  return xml;
}

void BM_SetPartViewFixtureConsole(benchmark::State& state) {
  Application();
  QrbTest::ScopedHWDB db;
  QrbTest::WriteFile(db.Folder() / "xml/master.xml", ConsolePart());
  if (!db->InitXML()) return state.SkipWithError("fixture part not read");
  Unitpainter_ns::TQRBUnitPainter painter;
  painter.SetDataBase(db.Get());
  Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(5);
  for (auto _ : state) painter.SetPartView(nullptr, part, false, {}, 1.0f, 1);
  if (painter.GetStorage().Cmds.size() != 520) state.SkipWithError("not 520 commands");
}
BENCHMARK(BM_SetPartViewFixtureConsole)->Unit(benchmark::kMillisecond);

// changed: every pass follows a move of the view, so that every pen and brush is built again.
void RenderFixtureConsole(benchmark::State& state, bool changed) {
  Application();
  QrbTest::ScopedHWDB db;
  QrbTest::WriteFile(db.Folder() / "xml/master.xml", ConsolePart());
  if (!db->InitXML()) return state.SkipWithError("fixture part not read");
  Unitpainter_ns::TQRBUnitPainter painter;
  painter.SetDataBase(db.Get());
  painter.SetPartView(nullptr, db->GetPartInfo(5), false, {}, 1.0f, 1);
  QImage buffer(1600, 1000, QImage::Format_ARGB32_Premultiplied);
  QPainter canvas(&buffer);
  Unitpainter_ns::TUPQtGraphics graphics(&canvas);
  painter.RenderPass(graphics, 1600, 1000);
  float x = 0;
  for (auto _ : state) {
    if (changed) painter.MoveViewTo({x = x == 0 ? -1.0f : 0.0f, 0});
    painter.RenderPass(graphics, 1600, 1000);
  }
}

void BM_RenderFixtureConsole(benchmark::State& state) { RenderFixtureConsole(state, true); }
BENCHMARK(BM_RenderFixtureConsole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFixtureConsoleUnchanged(benchmark::State& state) { RenderFixtureConsole(state, false); }
BENCHMARK(BM_RenderFixtureConsoleUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixture console drawn once with its hit areas collected, zoom and fit left as they are.
struct TFixtureConsole {
  explicit TFixtureConsole(benchmark::State& state) {
    QrbTest::WriteFile(db.Folder() / "xml/master.xml", ConsolePart());
    if (!db->InitXML()) {
      state.SkipWithError("fixture part not read");
      return;
    }
    painter.resize(1600, 1000);
    painter.SetDataBase(db.Get());
    painter.SetPartView(nullptr, db->GetPartInfo(5), false, {}, 1.0f, 1);
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
    painter.SetRegisterAction(true);
    QImage buffer(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    QPainter canvas(&buffer);
    Unitpainter_ns::TUPQtGraphics graphics(&canvas);
    painter.RenderPass(graphics, 1600, 1000);
    if (const Unitpainter_ns::TUPCellActions* all = painter.GetCellActions())
      for (const Unitpainter_ns::TUPCellAction& a : *all)
        if (a.ActionType == Unitpainter_ns::caClick && a.Cmd->Command == Unitpainter_ns::PCK_KEY)
          keys.push_back(a);
    ok = keys.size() >= 400;
    if (!ok) state.SkipWithError("not 400 key areas");
  }
  // The application comes before the painter.
  bool started = (Application(), true);
  QrbTest::ScopedHWDB db;
  Unitpainter_ns::TQRBUnitPainter painter;
  std::vector<Unitpainter_ns::TUPCellAction> keys;
  bool ok = false;
};

void BM_ClickKeyFixtureConsole(benchmark::State& state) {
  TFixtureConsole console(state);
  if (!console.ok) return;
  // Two keys far apart in the registration order, clicked in turn so that each click selects.
  const Unitpainter_ns::TUPCellAction& a = console.keys[3];
  const Unitpainter_ns::TUPCellAction& b = console.keys[397];
  bool first = true;
  for (auto _ : state) {
    const Unitpainter_ns::TUPCellAction& k = first ? a : b;
    first = !first;
    console.painter.RunFirstAction((k.Rect.left + k.Rect.right) / 2, (k.Rect.top + k.Rect.bottom) / 2,
                                   Unitpainter_ns::caClick);
  }
  if (console.painter.GetSelectedCmdsCount() != 1) state.SkipWithError("no key selected");
}
BENCHMARK(BM_ClickKeyFixtureConsole)->Unit(benchmark::kMicrosecond);

void BM_BlinkTickFixtureConsole(benchmark::State& state) {
  TFixtureConsole console(state);
  if (!console.ok) return;
  std::vector<Mpd_ns::TUnitItemIdent> idents;
  for (std::size_t i = 0; i < 400; i += 10) idents.push_back(console.keys[i].Cmd->ItemIdent);
  console.painter.SetBlinkIdents(idents);
  for (auto _ : state) console.painter.OnTimerBlink();
  if (console.painter.GetStorage().BlinkingGroup.Cmds.empty()) state.SkipWithError("nothing blinks");
}
BENCHMARK(BM_BlinkTickFixtureConsole)->Unit(benchmark::kMicrosecond);

void BM_SetPartViewSampleFrame4(benchmark::State& state) {
  Application();
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = scope.AddSampleDevice(L"Bench");
  if (!device) return state.SkipWithError("no device");
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 24);
  QrbTest::InsertSampleUnit(device, QrbTest::kSampleFader4, 25);
  const std::uint32_t modules[] = {21, 24, 22, 25};
  for (std::uint32_t slot = 1; slot <= 4; ++slot)
    if (!frame->ConnectPart(slot, device->GetIOUnit(modules[slot - 1]), 1, false))
      return state.SkipWithError("module not mounted");
  Unitpainter_ns::TQRBUnitPainter painter;
  painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  for (auto _ : state) painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1);
  if (painter.GetStorage().Cmds.size() != 1 + 4 * 66) state.SkipWithError("not four modules");
}
BENCHMARK(BM_SetPartViewSampleFrame4)->Unit(benchmark::kMillisecond);

}  // namespace
