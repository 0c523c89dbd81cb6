// The view geometry and the painter modes: the paint-area size and bars, the clamping of the
// view position, fit and centre, zoom to commands and to a drawn rectangle, the exclusive mode
// group, panning with the modes it saves, temporary mounting and the design-time picture.
#include <gtest/gtest.h>

#include <QTest>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "support/ProtocolLog.h"

namespace Unitpainter_ns {
namespace {

// A painter of one pixel per drawing unit, with bars of 17 pixels.
struct UnitPainterGeometry : ::testing::Test {
  // Fitting and centring are switched off because each would choose the zoom or the position
  // itself, while the tests set both by hand. With a screen scale of 1, one drawing unit is one
  // pixel until a test sets a zoom.
  void SetUp() override {
    painter.SetScreenScale(1.0f);
    painter.SetScrollBarExtents(17, 17);
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
  }
  // The size and the drawing are set before the position because DoPositionView clamps against
  // both. A test that calls this helper therefore starts with the drawing's corner in the view's
  // corner.
  void Area(int w, int h, Qrbpaint_ns::TQRBRect drawing) {
    painter.resize(w, h);
    painter.SetDiagramRect(drawing);
    painter.DoPositionView({0, 0});
  }
  // Counts matching lines, not occurrences: the comparison adds 0 or 1 for each line, so a text
  // found twice in one line still counts once.
  static std::size_t Count(const std::vector<std::wstring>& lines, const std::wstring& text) {
    std::size_t n = 0;
    for (const std::wstring& line : lines) n += line.find(text) != std::wstring::npos;
    return n;
  }
  TQRBUnitPainter painter;
};

// The 1000 units do not fit into 800 pixels, so the horizontal bar appears and takes 17 pixels off
// the height: 800 - 17 = 783. The 600 units still fit into 783, so no vertical bar follows and the
// width stays 800.
TEST_F(UnitPainterGeometry, TheBarsAndThePaintAreaFollowTheDrawingSize) {
  Area(800, 800, {0, 0, 1000, 600});
  EXPECT_TRUE(painter.GetHScrollNeeded());
  EXPECT_FALSE(painter.GetVScrollNeeded());
  EXPECT_EQ(painter.GetViewWidth(), 800);
  EXPECT_EQ(painter.GetViewHeight(), 783);
  // Both bars at zoom 2, where the drawing is 2000 by 1200 pixels.
  painter.SetZoom(2.0f);
  EXPECT_TRUE(painter.GetHScrollNeeded() && painter.GetVScrollNeeded());
  EXPECT_EQ(painter.GetViewWidth(), 783);
  EXPECT_EQ(painter.GetViewHeight(), 783);
}

TEST_F(UnitPainterGeometry, TheViewPositionIsClampedWithAndWithoutBars) {
  // The limits swap sides with the bar. A 1000 unit drawing in 600 pixels may stand from 600 -
  // 1000 = -400 to 0, so 200 becomes 0 and -500 becomes -400. A 300 unit drawing may stand from 0
  // to 600 - 300 = 300, so -20 becomes 0 and 420 becomes 300.
  struct Row {
    const char* name;
    int width;
    Qrbpaint_ns::TQRBRect drawing;
    float wanted;
    float kept;
  };
  const Row rows[] = {
      {"bar: no margin at the left", 600, {0, 0, 1000, 100}, 200, 0},
      {"bar: no margin at the right", 600, {0, 0, 1000, 100}, -500, -400},
      {"bar: inside", 600, {0, 0, 1000, 100}, -250, -250},
      {"no bar: left edge", 600, {0, 0, 300, 100}, 0, 0},
      {"no bar: right edge", 600, {0, 0, 300, 100}, 300, 300},
      {"no bar: pulled out left", 600, {0, 0, 300, 100}, -20, 0},
      {"no bar: pulled out right", 600, {0, 0, 300, 100}, 420, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Area(row.width, 400, row.drawing);
    // A first move to 1 keeps the row that wants 0 without a bar from being a request for the
    // position Area has just set. In the rows with a bar, the 1 is itself clamped to 0.
    painter.DoPositionView({1, 0});
    painter.DoPositionView({row.wanted, 0});
    EXPECT_EQ(painter.GetViewPos().x, row.kept);
  }
  // The current position again: no change and no event.
  int modified = 0;
  // The handler is attached after the loop so that the moves of the rows are not counted.
  painter.OnModified = [&](TQRBUnitPainter*) { ++modified; };
  const Qrbpaint_ns::TQRBPointF now = painter.GetViewPos();
  EXPECT_FALSE(painter.DoPositionView(now));
  EXPECT_EQ(modified, 0);
  // The last row left the view at 300, so 290 lies inside the range of 0 to 300 and is a real move
  // that must raise one event.
  EXPECT_TRUE(painter.DoPositionView({now.x - 10, 0}));
  EXPECT_EQ(modified, 1);
}

TEST_F(UnitPainterGeometry, FitCentreAndThePixelRectangleOfTheDrawing) {
  Area(600, 600, {0, 0, 1000, 500});
  painter.SetScreenScale(0.5f);
  painter.SetZoom(1.0f);
  // The width allows 600 / (1000 * 0.5) = 1.2 and the height 600 / (500 * 0.5) = 2.4; the smaller
  // value wins, so that the whole drawing is visible. With a width of 0 that axis gives the
  // current 1.0, which is then the smaller of the two.
  EXPECT_FLOAT_EQ(painter.FitZoom(1000, 500), 1.2f);
  // A size of 0 takes the current zoom on that axis.
  EXPECT_FLOAT_EQ(painter.FitZoom(0, 500), 1.0f);
  EXPECT_FLOAT_EQ(painter.FitZoom(0, 0), 1.0f);
  EXPECT_TRUE(painter.FitAndCenterView());
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.2f);
  // 1000 x 500 units at 0.6 pixels per unit: 600 by 300 pixels, centred vertically (the float
  // scale truncates a unit away at most).
  EXPECT_EQ(painter.GetViewPos().x, 0);
  // The picture is 300 of the 600 pixels high, which leaves 150 above it. The view position is
  // kept in drawing units, so those pixels are 150 / 0.6 = 250 units.
  EXPECT_NEAR(painter.GetViewPos().y, 250, 1);
  const Qrbpaint_ns::TQRBRect shown = painter.GetViewPaintRect();
  EXPECT_EQ(shown.left, 0);
  EXPECT_NEAR(shown.top, 150, 1);
  EXPECT_EQ(shown.right, 600);
  EXPECT_NEAR(shown.bottom, 450, 1);
  // The area is 600 / 0.6 = 1000 units in each direction, so a square of 500 units leaves (1000 -
  // 500) / 2 = 250 on each side.
  const Qrbpaint_ns::TQRBPoint centre = painter.GetCenterOffset({0, 0, 500, 500});
  EXPECT_NEAR(centre.x, 250, 1);
  EXPECT_NEAR(centre.y, 250, 1);
  // The way back from pixels divides by the scale and then takes off the view position: 300 / 0.6
  // = 500 units, less 0 for x and less 250 for y.
  const Qrbpaint_ns::TQRBPoint unit = painter.ClientToDiagram({300, 300});
  EXPECT_NEAR(unit.x, 500, 1);
  EXPECT_NEAR(unit.y, 250, 1);
  // An empty drawing is not fitted.
  painter.SetDiagramRect({0, 0, 0, 400});
  EXPECT_FALSE(painter.FitAndCenterView());
}

TEST_F(UnitPainterGeometry, ZoomToCommandsFitsTheLargestCommand) {
  // A 700 unit drawing fits into 800 pixels at zoom 1, so no bar narrows the area from which the
  // new zoom is worked out. With a larger drawing the expected zoom would come from 783 pixels.
  Area(800, 800, {0, 0, 700, 700});
  TPaintCmd small(std::uint32_t{0});
  small.X1 = 1000;
  small.Y1 = 600;
  small.X2 = 100;
  small.Y2 = 50;
  TPaintCmd large = small;
  large.X1 = 2000;
  large.Y1 = 2200;
  large.X2 = 400;
  large.Y2 = 200;
  // The commands lie far apart and outside the drawing on purpose: the zoom follows the size in X2
  // and Y2, not the space that both cover together. The width gives 800 / 400 = 2 and the height
  // 800 / 200 = 4, and the smaller one is taken.
  painter.ZoomToCmds({&small, &large});
  // 800 pixels for the 400 units of the widest command.
  EXPECT_FLOAT_EQ(painter.GetZoom(), 2.0f);
  EXPECT_FALSE(painter.GetFitToView());
  // Nothing for no commands.
  painter.ZoomToCmds({});
  EXPECT_FLOAT_EQ(painter.GetZoom(), 2.0f);
}

TEST_F(UnitPainterGeometry, TheExclusiveGroupAndTheSelectableTypesItSets) {
  // Enabling every mode used here keeps the message about modes that are not enabled out of this
  // test.
  painter.SetEnabledPainterModes(0xFFFF);
  EXPECT_TRUE(painter.SetActivePainterMode(upeNetConnect, true, true));
  EXPECT_EQ(painter.GetSelectableTypes(), 224u);
  EXPECT_TRUE(painter.SetActivePainterMode(upeMoveCmds, true, true));
  EXPECT_EQ(painter.GetActivePainterModes() & (upeMoveCmds | upeNetConnect), upeMoveCmds);
  EXPECT_EQ(painter.GetSelectableTypes(), 175u);
  // A set chosen by hand does not outlive the next switch of the mode: turning the move mode off
  // writes 175 over the 1.
  painter.SetSelectableTypes(1);
  EXPECT_TRUE(painter.SetActivePainterMode(upeMoveCmds, false, true));
  EXPECT_EQ(painter.GetSelectableTypes(), 175u);
  // The mode is already off, so the call reports that nothing changed.
  EXPECT_FALSE(painter.SetActivePainterMode(upeMoveCmds, false, true));
  // A mode outside the group switches the group off.
  painter.SetActivePainterMode(upeMounting, true, true);
  EXPECT_EQ(painter.GetSelectableTypes(), 33u);
  painter.SetActivePainterMode(upeZoom, true, true);
  EXPECT_EQ(painter.GetActivePainterModes() & (upeMounting | upeZoom), static_cast<std::uint32_t>(upeZoom));
}

// The enabled set is a warning here, not a barrier: SetActivePainterMode logs the mode but still
// activates it and returns true. A caller that wants a mode refused cannot rely on the enabled
// set.
TEST_F(UnitPainterGeometry, AModeNotEnabledIsLoggedAndSwitchedAllTheSame) {
  painter.SetEnabledPainterModes(upeZoom);
  std::vector<std::wstring> lines = QrbTest::CaptureLog(
      [&] { EXPECT_TRUE(painter.SetActivePainterMode(upeNetConnect, true, false)); });
  EXPECT_EQ(Count(lines, L"TQRBUnitPainter::SetActivePainterMode - activated paintermode(NetConnect) "
                         L"is not enabled, enabled modes(upeZoom)"),
            1u);
  EXPECT_EQ(Count(lines, L"UP::SetActivePainterModesIntern - this(0x"), 1u);
  EXPECT_NE(painter.GetActivePainterModes() & upeNetConnect, 0u);
  // A whole set is stored without the warning.
  lines = QrbTest::CaptureLog([&] { painter.SetActivePainterModes(upeMounting | upeMoveCmds); });
  EXPECT_EQ(Count(lines, L"is not enabled"), 0u);
  // The comparison covers the whole value, so it also proves that the new set replaces the old
  // one: the NetConnect bit set above is gone.
  EXPECT_EQ(painter.GetActivePainterModes(), static_cast<std::uint32_t>(upeMounting | upeMoveCmds));
}

TEST_F(UnitPainterGeometry, PanningSavesAndRestoresTheModesAndSelectableTypes) {
  painter.SetEnabledPainterModes(0xFFFF);
  painter.SetActivePainterMode(upeMoveCmds, true, true);
  // The value 3 differs from the 175 that the move mode sets by itself. If the end of panning
  // merely activated the mode again, the check for 3 below would fail.
  painter.SetSelectableTypes(3);
  painter.SetCenterViewOn(true);
  painter.SetPanOn(true);
  EXPECT_TRUE(painter.GetPanOn());
  EXPECT_EQ(painter.GetActivePainterModes() & (upeMoveCmds | upeAutoCenter), 0u);
  painter.SetPanOn(false);
  EXPECT_FALSE(painter.GetPanOn());
  EXPECT_NE(painter.GetActivePainterModes() & upeMoveCmds, 0u);
  EXPECT_EQ(painter.GetSelectableTypes(), 3u);
  // Not everything returns after panning: the auto-centre bit stays clear, although centring was
  // on before.
  EXPECT_EQ(painter.GetActivePainterModes() & upeAutoCenter, 0u);
}

TEST_F(UnitPainterGeometry, AZoomClipWithoutAnExclusiveModeKeepsTheEnabledSet) {
  Area(400, 400, {0, 0, 1000, 1000});
  painter.SetEnabledPainterModes(upeZoomClipRect | upeZoom);
  const std::size_t before = painter.GetStorage().Cmds.size();
  painter.SetZoomClipOn(true);
  EXPECT_TRUE(painter.GetZoomClipOn());
  EXPECT_EQ(painter.GetSelectableTypes(), 0u);
  // The press position has to be known before the command is added, because the rectangle is
  // spanned from there; here it is set directly instead of by a mouse press.
  painter.SetMouseDownPos(100, 100);
  ASSERT_TRUE(painter.AddZoom2ClipRectCmd());
  ASSERT_NE(painter.GetZoomClipCmd(), nullptr);
  EXPECT_EQ(painter.GetStorage().Cmds.size(), before + 1);
  painter.SetZoomClipOn(false);
  EXPECT_EQ(painter.GetZoomClipCmd(), nullptr);
  EXPECT_EQ(painter.GetStorage().Cmds.size(), before);
  // With no exclusive mode to put aside, switching the clip on and off must leave the enabled set
  // as it was, and the selectable types stay at 0.
  EXPECT_EQ(painter.GetEnabledPainterModes(), static_cast<std::uint32_t>(upeZoomClipRect | upeZoom));
  EXPECT_EQ(painter.GetSelectableTypes(), 0u);
}

// The whole gesture at zoom 1, where pixels and units agree: the press adds the rectangle command,
// the move changes its size, and the release zooms, removes the command and ends the clip mode.
TEST_F(UnitPainterGeometry, ARectangleDrawnWithTheMouseIsZoomedTo) {
  Area(400, 400, {0, 0, 1000, 1000});
  painter.SetEnabledPainterModes(upeZoomClipRect | upeZoom);
  painter.SetZoomClipOn(true);
  const std::size_t before = painter.GetStorage().Cmds.size();
  int clicks = 0;
  painter.OnClick = [&](TQRBUnitPainter*) { ++clicks; };
  QTest::mousePress(&painter, Qt::LeftButton, {}, {100, 100});
  ASSERT_NE(painter.GetZoomClipCmd(), nullptr);
  QTest::mouseMove(&painter, {300, 150});
  // 200 by 50 units from the press to the mouse.
  EXPECT_EQ(painter.GetZoomClipCmd()->X1, 100);
  EXPECT_EQ(painter.GetZoomClipCmd()->Y1, 100);
  EXPECT_EQ(painter.GetZoomClipCmd()->X2, 200);
  EXPECT_EQ(painter.GetZoomClipCmd()->Y2, 50);
  QTest::mouseRelease(&painter, Qt::LeftButton, {}, {300, 150});
  EXPECT_FALSE(painter.GetZoomClipOn());
  EXPECT_EQ(painter.GetZoomClipCmd(), nullptr);
  EXPECT_EQ(painter.GetStorage().Cmds.size(), before);
  // 383 pixels of paint area for 200 units, the rectangle's corner at the area's corner.
  EXPECT_NEAR(painter.GetZoom(), 383.0f / 200, 1e-4);
  // The wider side decides the zoom, as 383 / 50 would be far larger. The area then shows 200
  // units, so the position may go down to 200 - 1000 = -800 and -100 is not clamped.
  EXPECT_EQ(painter.GetViewPos().x, -100);
  EXPECT_EQ(painter.GetViewPos().y, -100);
  // The release that ends a drawn rectangle must not count as a click as well.
  EXPECT_EQ(clicks, 0);
}

// With mounting active, the clip takes it out of both the enabled and the active set for as long
// as it runs. Switching the clip off restores both, and the selectable types return to mounting's
// 33.
TEST_F(UnitPainterGeometry, AZoomClipBorrowsTheExclusiveModeAndGivesItBack) {
  Area(400, 400, {0, 0, 1000, 1000});
  painter.SetEnabledPainterModes(upeZoomClipRect | upeMounting);
  painter.SetActivePainterMode(upeMounting, true, true);
  painter.SetZoomClipOn(true);
  EXPECT_EQ(painter.GetEnabledPainterModes(), static_cast<std::uint32_t>(upeZoomClipRect));
  EXPECT_EQ(painter.GetActivePainterModes() & upeMounting, 0u);
  painter.SetZoomClipOn(false);
  EXPECT_EQ(painter.GetEnabledPainterModes(), static_cast<std::uint32_t>(upeZoomClipRect | upeMounting));
  EXPECT_NE(painter.GetActivePainterModes() & upeMounting, 0u);
  EXPECT_EQ(painter.GetSelectableTypes(), 33u);
}

TEST_F(UnitPainterGeometry, TemporaryMountingKeepsTheEditModeAside) {
  painter.SetEnabledPainterModes(0xFFFF);
  painter.SetEditmode(upeNetConnect);
  EXPECT_TRUE(painter.SetActivePainterMode(UPM_TEMPMOUNTING, true, true));
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upeMounting));
  EXPECT_EQ(painter.GetSavedEditMode(), static_cast<std::uint32_t>(upeNetConnect));
  EXPECT_TRUE(painter.SetActivePainterMode(UPM_TEMPMOUNTING, false, true));
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upeNetConnect));
  // A saved edit mode of 0 means that none is put aside, so the restored mode must also be cleared
  // from its store.
  EXPECT_EQ(painter.GetSavedEditMode(), 0u);
  EXPECT_NE(painter.GetActivePainterModes() & upeNetConnect, 0u);
}

TEST(UnitPainterDesign, TheDesignPictureShowsTheBoxAndTheQuotedName) {
  // The design-time picture depends on the constructor's second argument, so this test builds its
  // own painter instead of using the fixture.
  TQRBUnitPainter painter(nullptr, true);
  painter.AfterConstruction();
  painter.SetName(L"UP1");
  const TPaintCmdStorage& storage = painter.GetStorage();
  // The size is asserted first because the checks below index the list in drawing order: the box,
  // then the two texts over it.
  ASSERT_EQ(storage.Cmds.size(), 3u);
  const TPaintCmd& box = storage.Cmds[0];
  EXPECT_EQ(box.Command, PCK_RECT);
  EXPECT_EQ(box.BColor, 0xFFFFFF99u);
  EXPECT_EQ(box.X2, 150);
  EXPECT_EQ(box.Y2, 100);
  EXPECT_EQ(storage.Cmds[1].Text, L"QRB Unitpainter");
  EXPECT_EQ(storage.Cmds[1].BColor, 0xFF0000FFu);
  EXPECT_EQ(storage.Cmds[2].Text, L"\"UP1\"");
  EXPECT_EQ(storage.Cmds[2].Y1 - storage.Cmds[1].Y1, 22);
  EXPECT_EQ(painter.GetDiagramRect(), (Qrbpaint_ns::TQRBRect{0, 0, 150, 100}));
}

}  // namespace
}  // namespace Unitpainter_ns
