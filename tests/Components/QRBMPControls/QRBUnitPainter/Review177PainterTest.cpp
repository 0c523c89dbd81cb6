// The painter's view geometry and modes, its selection and hit areas, the marking of items and
// its input, checked with the figures the painter is meant to produce: the paint area and its
// clamping at scale 1, the exclusive mode group with its selectable categories, panning's saved
// modes, the drag idents of a selected command, blinking over the sample's Frame-4 with two
// Fader-4 modules, and clicks, wheel, keys and pan moves sent as Qt events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/SyncObject.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace Unitpainter_ns {
namespace {

using Qrbpaint_ns::TQRBPoint;
using Qrbpaint_ns::TQRBPointF;
using Qrbpaint_ns::TQRBRect;

// The tests look for fragments because the log lines also carry pointers and mode values that
// differ from run to run.
bool R177AnyHas(const std::vector<std::wstring>& lines, const std::wstring& part) {
  return QrbTest::AnyContains(lines, part);
}

// A painter without a unit, at scale 1, with fit and centring off.
struct R177PlainPainter {
  R177PlainPainter(std::int32_t w, std::int32_t h, TQRBRect diagram, float screenScale = 1.0f) {
    // Fit and centring go off before the size, zoom and drawing are set, so that these stay as
    // given. UpdateViewSize comes last because the paint area depends on all of them.
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
    painter.resize(w, h);
    // A fixed bar thickness of 17 makes the expected figures independent of the platform's style:
    // an 800-pixel side with a bar across it leaves 783.
    painter.SetScrollBarExtents(17, 17);
    painter.SetScreenScale(screenScale);
    painter.SetZoomIntern(false, 1.0f);
    painter.SetDiagramRect(diagram);
    // The argument is the total scale, screen scale times zoom. The zoom is 1 here, so the screen
    // scale alone is enough; a test that changes the zoom has to pass the product.
    painter.UpdateViewSize(screenScale);
  }
  TQRBUnitPainter painter;
};

// ---- geometry ---------------------------------------------------------------------------

TEST(Review177PainterGeometry, PaintAreaScrollNeedsAndConversionsFollowTheDrawing) {
  R177PlainPainter p(800, 800, {0, 0, 1000, 600});
  TQRBUnitPainter& up = p.painter;
  // 1000 units at scale 1 do not fit in 800 pixels, so a horizontal bar is needed. It takes 17
  // pixels of the height, and 600 still fits in the remaining 783, so no vertical bar follows and
  // the width stays 800.
  EXPECT_TRUE(up.GetHScrollNeeded());
  EXPECT_FALSE(up.GetVScrollNeeded());
  EXPECT_EQ(up.GetViewWidth(), 800);
  EXPECT_EQ(up.GetViewHeight(), 783);
  // The offset that centres a 1000 x 600 drawing in 800 x 783 pixels at scale 1.
  const TQRBPoint centre = up.GetCenterOffset({0, 0, 1000, 600});
  // Half of the spare room on each axis: (800 - 1000) / 2 = -100 and (783 - 600) / 2 = 91.5, cut
  // to 91. A negative offset means the drawing sticks out on both sides.
  EXPECT_EQ(centre.x, -100);
  EXPECT_EQ(centre.y, 91);
  // With the view moved, a pixel maps back to its drawing point and the drawing's pixels
  // follow the view position.
  ASSERT_TRUE(up.DoPositionView({-150, 40}));
  const TQRBPointF pos = up.GetViewPos();
  EXPECT_EQ(pos.x, -150.0f);
  EXPECT_EQ(pos.y, 40.0f);
  // The view position is where the drawing's origin lies, so it is subtracted: 200 - (-150) = 350
  // and 100 - 40 = 60.
  const TQRBPoint d = up.ClientToDiagram({200, 100});
  EXPECT_EQ(d.x, 350);
  EXPECT_EQ(d.y, 60);
  // The paint rectangle is the whole drawing moved by the view position and not clipped to the
  // area: -150 + 1000 = 850 and 40 + 600 = 640.
  const TQRBRect paint = up.GetViewPaintRect();
  EXPECT_EQ(paint, (TQRBRect{-150, 40, 850, 640}));
}

TEST(Review177PainterGeometry, ViewPositionClampsWithAndWithoutScrollBars) {
  struct Case {
    std::int32_t areaW, drawW;
    // wantX is the position asked for and gotX the one that must be stored after clamping.
    float wantX;
    float gotX;
  };
  // Horizontal bar: a 1000-pixel drawing in a 600-pixel area can not leave either edge.
  // No bar: a 300-pixel drawing in a 600-pixel area stays wholly inside it.
  const Case cases[] = {{600, 1000, 200, 0},   {600, 1000, -500, -400}, {600, 1000, -250, -250},
                        {600, 1000, -401, -400}, {600, 300, 0, 0},       {600, 300, 300, 300},
                        {600, 300, 150, 150},   {600, 300, -20, 0},     {600, 300, 350, 300}};
  for (const Case& c : cases) {
    // The drawing is 200 high in an 800-pixel area, so no vertical bar ever takes width away and
    // the horizontal limits depend on areaW and drawW alone.
    R177PlainPainter p(c.areaW, 800, {0, 0, c.drawW, 200});
    p.painter.DoPositionView({7, 3});
    // With a bar the range runs from 600 - 1000 = -400 to 0, so -401 is stored as -400 and 200 as
    // 0. Without one it runs from 0 to 600 - 300 = 300, so -20 becomes 0 and 350 becomes 300.
    p.painter.DoPositionView({c.wantX, 0});
    EXPECT_EQ(p.painter.GetViewPos().x, c.gotX) << "area " << c.areaW << " drawing " << c.drawW
                                                << " asked " << c.wantX;
  }
  // The current position reports no change and fires nothing.
  R177PlainPainter p(600, 800, {0, 0, 300, 200});
  // The position is set before the handler is attached, so the counter starts at 0 for the
  // repeated request.
  ASSERT_TRUE(p.painter.DoPositionView({100, 50}));
  int modified = 0;
  p.painter.OnModified = [&](TQRBUnitPainter*) { ++modified; };
  EXPECT_FALSE(p.painter.DoPositionView({100, 50}));
  EXPECT_EQ(modified, 0);
  EXPECT_TRUE(p.painter.DoPositionView({101, 50}));
  EXPECT_EQ(modified, 1);
}

TEST(Review177PainterGeometry, FitZoomTakesTheSmallerRatioAndTheCurrentZoomForAZeroSize) {
  R177PlainPainter p(600, 600, {0, 0, 1000, 500}, 0.5f);
  // At screen scale 0.5 the drawing takes 500 x 250 pixels. No bar is needed and the full 600 x
  // 600 is there for the fit.
  EXPECT_FALSE(p.painter.GetHScrollNeeded());
  EXPECT_FALSE(p.painter.GetVScrollNeeded());
  // The width gives 600 / (1000 x 0.5) = 1.2 and the height 600 / (500 x 0.5) = 2.4. The smaller
  // one wins, so that both sides fit.
  EXPECT_FLOAT_EQ(p.painter.FitZoom(1000, 500), 1.2f);
  p.painter.SetZoomIntern(false, 0.7f);
  // SetZoomIntern is followed by a new view size at the product of both scales, here 0.35, so that
  // area and zoom agree again.
  p.painter.UpdateViewSize(0.5f * 0.7f);
  // A width of 0: zx is the current zoom, zy = 600 / 250.
  EXPECT_FLOAT_EQ(p.painter.FitZoom(0, 500), 0.7f);
  EXPECT_FLOAT_EQ(p.painter.FitZoom(0, 0), 0.7f);
  // The width gives 600 / (6000 x 0.5) = 0.2, and the height of 0 counts as the current zoom of
  // 0.7. The smaller value is taken here too.
  EXPECT_FLOAT_EQ(p.painter.FitZoom(6000, 0), 0.2f);
}

TEST(Review177PainterGeometry, ZoomIsClampedAndTheSameZoomFiresNothing) {
  R177PlainPainter p(600, 600, {0, 0, 300, 200});
  int modified = 0;
  p.painter.OnModified = [&](TQRBUnitPainter*) { ++modified; };
  // The zoom is kept between 0.01 and 3: 5 is stored as 3 and 0 as 0.01, so no scale of zero can
  // reach a division.
  p.painter.SetZoom(5.0f);
  EXPECT_FLOAT_EQ(p.painter.GetZoom(), 3.0f);
  p.painter.SetZoom(0.0f);
  EXPECT_FLOAT_EQ(p.painter.GetZoom(), 0.01f);
  // The count is taken after the clamped calls. Asking for the value already stored, or for a
  // change of 0, must not add to it.
  const int before = modified;
  p.painter.SetZoom(0.01f);
  EXPECT_EQ(modified, before);
  p.painter.SetDeltaZoom(0.0f);
  EXPECT_EQ(modified, before);
}

// ---- modes ------------------------------------------------------------------------------

TEST(Review177PainterModes, TheExclusiveGroupSwitchesOthersOffAndSetsSelectableTypes) {
  TQRBUnitPainter up;
  // All modes used below are enabled first, so the steps test the switching itself and not the
  // handling of a mode that is not enabled.
  up.SetEnabledPainterModes(upeMoveCmds | upeNetConnect | upeMounting | upeZoom | upeAutoFit);
  struct Step {
    std::uint32_t mode;
    bool on;
    std::uint32_t activeGroup;  // active AND 0x209 afterwards
    std::uint32_t selectable;
  };
  up.SetSelectableTypes(127);
  // The steps share one painter, so each starts from what the one before left behind. The second
  // finds upeNetConnect on and must end it, leaving upeMoveCmds alone in the group with 175
  // selectable. The fifth empties the group, and yet 224 is set.
  const Step steps[] = {
      {upeNetConnect, true, upeNetConnect, 224}, {upeMoveCmds, true, upeMoveCmds, 175},
      {upeMounting, true, upeMounting, 33},      {upeNetConnect, true, upeNetConnect, 224},
      {upeNetConnect, false, 0, 224},            {upeMoveCmds, true, upeMoveCmds, 175},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(up.SetActivePainterMode(s.mode, s.on, false)) << std::hex << s.mode;
    EXPECT_EQ(up.GetActivePainterModes() & 0x209u, s.activeGroup) << std::hex << s.mode;
    EXPECT_EQ(up.GetSelectableTypes(), s.selectable) << std::hex << s.mode;
  }
  // Switching the mode off sets its selectable types again.
  up.SetSelectableTypes(99);
  // 99 belongs to none of the exclusive modes, so the 175 found afterwards can only come from this
  // call.
  EXPECT_TRUE(up.SetActivePainterMode(upeMoveCmds, false, false));
  EXPECT_EQ(up.GetSelectableTypes(), 175u);
  // A mode that is on asked on again changes nothing.
  EXPECT_TRUE(up.SetActivePainterMode(upeMounting, true, false));
  // The result tells whether anything changed, not whether the mode is on.
  EXPECT_FALSE(up.SetActivePainterMode(upeMounting, true, false));
  // Any other mode switched on ends the exclusive one; the selectable types stay.
  up.SetSelectableTypes(99);
  // upeZoom lies outside the exclusive group and brings no selectable types of its own. It clears
  // the group bits, but the marker value 99 survives.
  EXPECT_TRUE(up.SetActivePainterMode(upeZoom, true, false));
  EXPECT_EQ(up.GetActivePainterModes() & 0x209u, 0u);
  EXPECT_NE(up.GetActivePainterModes() & upeZoom, 0u);
  EXPECT_EQ(up.GetSelectableTypes(), 99u);
}

TEST(Review177PainterModes, AModeNotEnabledIsLoggedAndSwitchedAllTheSame) {
  TQRBUnitPainter up;
  up.SetEnabledPainterModes(upeZoom);
  bool changed = false;
  const auto lines =
      QrbTest::CaptureLog([&] { changed = up.SetActivePainterMode(upeMounting, true, false); });
  // The enabled set does not hold the mode back here: the call returns true and the bit is set,
  // and the log is where the difference shows.
  EXPECT_TRUE(changed);
  EXPECT_NE(up.GetActivePainterModes() & upeMounting, 0u);
  // The fragments stop before the mode values and the pointer, so that the check does not depend
  // on their form.
  EXPECT_TRUE(R177AnyHas(lines, L"TQRBUnitPainter::SetActivePainterMode - activated paintermode("));
  EXPECT_TRUE(R177AnyHas(lines, L") is not enabled, enabled modes("));
  EXPECT_TRUE(R177AnyHas(lines, L"UP::SetActivePainterModesIntern - this(0x"));
  EXPECT_TRUE(R177AnyHas(lines, L"changed active-modes("));
  // Switching it off warns too.
  const auto off = QrbTest::CaptureLog([&] { up.SetActivePainterMode(upeMounting, false, false); });
  EXPECT_TRUE(R177AnyHas(off, L"is not enabled, enabled modes("));
  // The set operation stores modes that are not enabled without a warning.
  const auto set = QrbTest::CaptureLog([&] { up.SetActivePainterModes(upeNetConnect | upeZoom); });
  EXPECT_EQ(up.GetActivePainterModes(), upeNetConnect | upeZoom);
  EXPECT_FALSE(R177AnyHas(set, L"is not enabled"));
}

TEST(Review177PainterModes, PanningSavesAndRestoresTheExclusiveModeAndSelectableTypes) {
  // Screen cursor 10 is set through Basecontrol and not on the painter, so the old one is kept
  // here and put back at the end of the test.
  const QCursor oldPanCursor = Basecontrol::GetScreenCursor(10);
  Basecontrol::SetScreenCursor(10, QCursor(Qt::OpenHandCursor));
  TQRBUnitPainter up;
  up.SetEnabledPainterModes(upeMoveCmds | upePan | upeZoom | upeAutoCenter);
  ASSERT_TRUE(up.SetActivePainterMode(upeMoveCmds, true, false));
  up.SetCenterViewOn(true);
  // 99 replaces the 175 that upeMoveCmds set. If panning merely switched the mode on again
  // afterwards, 175 would come back; finding 99 proves that the saved value was restored.
  up.SetSelectableTypes(99);
  // This makes the later check meaningful: auto-centring must be on before panning can be seen to
  // end it.
  ASSERT_NE(up.GetActivePainterModes() & upeAutoCenter, 0u);
  up.SetPanOn(true);
  EXPECT_TRUE(up.GetPanOn());
  EXPECT_EQ(up.GetActivePainterModes() & upeMoveCmds, 0u);
  EXPECT_EQ(up.GetActivePainterModes() & upeAutoCenter, 0u) << "panning ends auto-centring";
  EXPECT_EQ(up.cursor().shape(), Qt::OpenHandCursor) << "screen cursor 10";
  up.SetPanOn(false);
  EXPECT_FALSE(up.GetPanOn());
  EXPECT_NE(up.GetActivePainterModes() & upeMoveCmds, 0u);
  EXPECT_EQ(up.GetSelectableTypes(), 99u);
  EXPECT_EQ(up.GetActivePainterModes() & upeAutoCenter, 0u) << "auto-centring does not come back";
  EXPECT_EQ(up.cursor().shape(), Qt::ArrowCursor);
  // Once restored, the slots are empty: a second round without an exclusive mode keeps the
  // selectable types as they are.
  up.SetActivePainterMode(upeMoveCmds, false, false);
  // The value is set after upeMoveCmds goes off, because switching that mode off writes 175 itself
  // and would overwrite the 55.
  up.SetSelectableTypes(55);
  up.SetPanOn(true);
  up.SetPanOn(false);
  EXPECT_EQ(up.GetActivePainterModes() & 0x209u, 0u);
  EXPECT_EQ(up.GetSelectableTypes(), 55u);
  Basecontrol::SetScreenCursor(10, oldPanCursor);
}

TEST(Review177PainterModes, TemporaryMountingSavesAndRestoresTheEditMode) {
  TQRBUnitPainter up;
  up.SetEnabledPainterModes(upeMoveCmds | upeMounting | upeZoom);
  // The edit mode is one of the exclusive modes. Temporary mounting has to replace it and remember
  // it, so the test starts from upeMoveCmds, which differs from upeMounting.
  up.SetEditmode(upeMoveCmds);
  ASSERT_EQ(up.GetEditMode(), static_cast<std::uint32_t>(upeMoveCmds));
  EXPECT_TRUE(up.SetActivePainterMode(UPM_TEMPMOUNTING, true, false));
  EXPECT_EQ(up.GetEditMode(), static_cast<std::uint32_t>(upeMounting));
  // The edit mode that was replaced waits in its own slot until the temporary bit is switched off.
  EXPECT_EQ(up.GetSavedEditMode(), static_cast<std::uint32_t>(upeMoveCmds));
  EXPECT_NE(up.GetActivePainterModes() & UPM_TEMPMOUNTING, 0u);
  EXPECT_TRUE(up.SetActivePainterMode(UPM_TEMPMOUNTING, false, false));
  EXPECT_EQ(up.GetEditMode(), static_cast<std::uint32_t>(upeMoveCmds));
  // The slot is emptied after the restore, so a later switch-off can not bring back an old mode.
  EXPECT_EQ(up.GetSavedEditMode(), 0u);
  EXPECT_EQ(up.GetActivePainterModes() & UPM_TEMPMOUNTING, 0u);
  EXPECT_NE(up.GetActivePainterModes() & upeMoveCmds, 0u);
}

TEST(Review177PainterModes, ZoomClipNarrowsAndRestoresModesOnlyWithAnExclusiveMode) {
  {
    TQRBUnitPainter up;
    // The enabled set is kept in a variable because the clip mode may replace it, and the test
    // must find exactly the same bits afterwards.
    const std::uint32_t enabled = upeZoomClipRect | upeZoom | upeMoveCmds;
    up.SetEnabledPainterModes(enabled);
    up.SetSelectableTypes(127);
    // With no exclusive mode on, nothing is saved: the enabled modes stay as they are, the
    // selectable types go to 0, and they are still 0 when the clip mode ends.
    up.SetZoomClipOn(true);
    EXPECT_TRUE(up.GetZoomClipOn());
    EXPECT_EQ(up.GetSelectableTypes(), 0u);
    EXPECT_EQ(up.GetEnabledPainterModes(), enabled);
    up.SetZoomClipOn(false);
    EXPECT_FALSE(up.GetZoomClipOn());
    EXPECT_EQ(up.GetEnabledPainterModes(), enabled);
    EXPECT_EQ(up.GetSelectableTypes(), 0u);
  }
  {
    TQRBUnitPainter up;
    const std::uint32_t enabled = upeZoomClipRect | upeZoom | upeMoveCmds;
    up.SetEnabledPainterModes(enabled);
    // With an exclusive mode on, the clip mode saves the state and narrows the enabled modes to
    // upeZoomClipRect. Switching it off brings back the mode, the enabled set and the 175 that
    // upeMoveCmds had set here.
    ASSERT_TRUE(up.SetActivePainterMode(upeMoveCmds, true, false));
    up.SetZoomClipOn(true);
    EXPECT_EQ(up.GetActivePainterModes() & upeMoveCmds, 0u);
    EXPECT_EQ(up.GetEnabledPainterModes(), static_cast<std::uint32_t>(upeZoomClipRect));
    up.SetZoomClipOn(false);
    EXPECT_NE(up.GetActivePainterModes() & upeMoveCmds, 0u);
    EXPECT_EQ(up.GetEnabledPainterModes(), enabled);
    EXPECT_EQ(up.GetSelectableTypes(), 175u);
  }
}

TEST(Review177PainterModes, TheDesignPictureShowsTheNameTwentyTwoUnitsBelowTheTitle) {
  TQRBUnitPainter up(nullptr, true);
  // The name is part of the picture, in quotation marks, so it is set before the storage is
  // searched for the text "UP1".
  up.SetName(L"UP1");
  const TQRBRect diagram = up.GetDiagramRect();
  EXPECT_EQ(diagram, (TQRBRect{0, 0, 150, 100}));
  TPaintCmdStorage* storage = up.GetListContext().Storage;
  ASSERT_NE(storage, nullptr);
  const TPaintCmd* title = nullptr;
  const TPaintCmd* name = nullptr;
  const TPaintCmd* box = nullptr;
  // The three commands are found by kind and text and not by position, so further commands in the
  // picture or another order do not disturb the test.
  for (const TPaintCmd& c : storage->Cmds) {
    if (c.Command == PCK_TEXT && c.Text == L"QRB Unitpainter") title = &c;
    if (c.Command == PCK_TEXT && c.Text == L"\"UP1\"") name = &c;
    if (c.Command == PCK_RECT) box = &c;
  }
  ASSERT_NE(title, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(title->BColor, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(title->X1, 10.0f);
  EXPECT_FLOAT_EQ(title->Y1, 10.0f);
  // The distance between the two lines is checked and not the place of the second, so a wrong
  // title position shows up in its own check above.
  EXPECT_FLOAT_EQ(name->Y1 - title->Y1, 22.0f);
  EXPECT_EQ(box->X1, 0.0f);
  EXPECT_EQ(box->Y1, 0.0f);
}

// ---- selection and drag idents ----------------------------------------------------------

TEST(Review177PainterSelection, SelectedCommandsMatchByTheirIdentsAndToggleInMultiSelect) {
  TQRBUnitPainter up;
  // a and twin are two objects with equal idents and category, while b differs in its port alone.
  // This tells a comparison by content from one by address.
  TPaintCmd a(0x04u), twin(0x04u), b(0x04u);
  a.ItemIdent = twin.ItemIdent = Mpd_ns::TUnitItemIdent(0, 21, 3);
  a.RemoteIdent = twin.RemoteIdent = Mpd_ns::TUnitItemIdent(0, 30, 1);
  b.ItemIdent = Mpd_ns::TUnitItemIdent(0, 21, 4);
  // Nothing selected: the empty command changes nothing.
  EXPECT_FALSE(up.SetSelectedCmd(&EmptyPaintCmd()));
  EXPECT_TRUE(up.SetSelectedCmd(&a));
  EXPECT_TRUE(up.SetSelectedCmd(&b));
  EXPECT_EQ(up.GetSelectedCmdsCount(), 1u) << "one selected without 0x2000";
  // SetActivePainterModes replaces the whole set, so the current modes are combined with the new
  // bit to keep them.
  up.SetActivePainterModes(up.GetActivePainterModes() | UPM_MULTISELECT);
  // Multi-select adds to what is there: b was left from the single selection, so a makes two.
  EXPECT_TRUE(up.SetSelectedCmd(&a));
  EXPECT_EQ(up.GetSelectedCmdsCount(), 2u);
  // Another object with the same idents and category is the same selection: it toggles off.
  EXPECT_TRUE(up.SetSelectedCmd(&twin));
  EXPECT_EQ(up.GetSelectedCmdsCount(), 1u);
  EXPECT_TRUE(up.IsCmdSelected(&b));
  // A different category is a different command.
  TPaintCmd other(0x08u);
  // The category alone separates this command from b, so it is added to the selection and does not
  // take b out.
  other.ItemIdent = b.ItemIdent;
  EXPECT_TRUE(up.SetSelectedCmd(&other));
  EXPECT_EQ(up.GetSelectedCmdsCount(), 2u);
  // The empty command clears the selection in multi-select as well. The painter is declared before
  // the commands and so outlives them, and this way none of them is still selected when they go.
  EXPECT_TRUE(up.SetSelectedCmd(&EmptyPaintCmd()));
  EXPECT_EQ(up.GetSelectedCmdsCount(), 0u);
}

TEST(Review177PainterSelection, TheDragIdentOfTheSelectionFollowsItsCases) {
  using Mpd_ns::TUnitItemIdent;
  struct Case {
    const char* what;
    std::uint32_t options;
    TUnitItemIdent item, remote, embed, owner;
    std::uint16_t embedPort;
    bool useStart;
    // The expected ident is packed with the unit in the upper 16 bits and the port in the lower
    // 16: 0x00050009 is unit 5, port 9.
    std::uint32_t want;
    const wchar_t* log;  // null: nothing logged
  };
  const TUnitItemIdent none;
  const Case cases[] = {
      {"embed port, remote port 0, no embed", 0x80000000u, {0, 5, 3}, none, none, {0, 5, 0}, 0,
       true, 0x00050000u, L"use startident of current selected embed-port-paintcommand."},
      {"embed port, remote and embed", 0x80000000u, {0, 5, 3}, {0, 6, 2}, {0, 6, 0}, {0, 5, 0}, 0,
       true, 0x00060002u, L"use ident from embed-child of current selected embed-port-paintcommand."},
      {"embed port, empty remote, embed", 0x80000000u, {0, 5, 3}, none, {0, 7, 1}, {0, 5, 0}, 9,
       true, 0x00050009u,
       L"use ParentPort of current selected embed-port-paintcommand insteadof ElemID.ItemID(3)."},
      {"embed port, remote port, no embed", 0x80000000u, {0, 5, 3}, {0, 6, 4}, none, {0, 5, 0}, 0,
       true, 0x00050003u, nullptr},
      {"item 0", 0u, {0, 5, 0}, none, none, {0, 4, 0}, 0, true, 0x00050000u,
       L"use ident from current selected paintcommand."},
      {"item, start", 0u, {0, 5, 3}, none, none, {0, 4, 0}, 0, true, 0x00040000u,
       L"use startident of current selected none-embed-port-paintcommand."},
      {"item, no start", 0u, {0, 5, 3}, none, none, {0, 4, 0}, 0, false, 0x00050003u, nullptr},
  };
  // Bit 0x80000000 in the options makes the command an embed port. In the third row its remote
  // ident is empty and an embed ident is there, so unit 5 keeps its number while port 3 gives way
  // to the parent port 9.
  for (const Case& c : cases) {
    TQRBUnitPainter up;
    // The command is declared after the painter and so goes first. For that reason the selection
    // is cleared at the end of each round.
    TPaintCmd cmd(0x04u);
    cmd.Options = c.options;
    cmd.ItemIdent = c.item;
    cmd.RemoteIdent = c.remote;
    cmd.EmbedIdent = c.embed;
    cmd.OwnerIdent = c.owner;
    cmd.EmbedPort = c.embedPort;
    up.SetSelectedCmd(&cmd);
    TUnitItemIdent got;
    // useStart matters for the last two rows, which are otherwise alike: with it the owner's ident
    // 0x00040000 is the answer, without it the command's own 0x00050003.
    const auto lines = QrbTest::CaptureLog([&] { got = up.GetSrcDraggedUnitID(c.useStart); });
    EXPECT_EQ(got.GetWord(), c.want) << c.what;
    if (c.log) {
      EXPECT_TRUE(R177AnyHas(lines, c.log)) << c.what;
      // The logged numbers are derived from the expected ident, so result and log are held to the
      // same value: 0x00060002 must read unit(6) port(2).
      const std::wstring unitPort = L"unit(" + std::to_wstring(c.want >> 16) + L") port(" +
                                    std::to_wstring(c.want & 0xFFFF) + L")";
      EXPECT_TRUE(R177AnyHas(lines, L"UP:GetSrcDraggedUnitID - " + unitPort)) << c.what;
    } else {
      EXPECT_FALSE(R177AnyHas(lines, L"UP:GetSrcDraggedUnitID")) << c.what;
    }
    up.SetSelectedCmd(&EmptyPaintCmd());
  }
}

// ---- marking ----------------------------------------------------------------------------

TEST(Review177PainterMarking, FormatterIndexesAreReusedForTheSamePair) {
  TQRBUnitPainter up;
  const std::int32_t first = up.SetFormatter(0xFF112233, 0xFF445566);
  // Indexes 0 to 4 belong to the five state flags, so the first pair of colours gets 5.
  EXPECT_EQ(first, 5);
  EXPECT_EQ(up.SetFormatter(0xFF112233, 0xFF445566), first);
  // One step in the brush colour makes a different pair, which gets the next index instead of
  // sharing the first.
  EXPECT_EQ(up.SetFormatter(0xFF112233, 0xFF445567), 6);
  EXPECT_EQ(up.GetFormatters().GetPenColor(first), 0xFF112233u);
  EXPECT_EQ(up.GetFormatters().GetBrushColor(first), 0xFF445566u);
  // The five state flags each have an entry the colour setters change.
  for (std::uint32_t flag : {0x00800000u, 0x01000000u, 0x08000000u, 0x10000000u, 0x20000000u}) {
    up.SetCmdFlagPenColor(flag, 0xFF999966);
    up.SetCmdFlagBrushColor(flag, 0xFF99CC66);
    // Setting a colour by flag and reading it by index shows that both ways lead to the same
    // entry. A negative index would mean the flag has none, so the test stops there.
    const std::int32_t index = TUPCmdFormatters::IndexOfFlag(flag);
    ASSERT_GE(index, 0) << std::hex << flag;
    EXPECT_LT(index, 5) << std::hex << flag;
    EXPECT_EQ(up.GetFormatters().GetPenColor(index), 0xFF999966u) << std::hex << flag;
    EXPECT_EQ(up.GetFormatters().GetBrushColor(index), 0xFF99CC66u) << std::hex << flag;
  }
}

TEST(Review177PainterMarking, TheDumpBreaksTheLineBeforeEntriesTwentyAndForty) {
  // The groups hold pointers into this container. A deque keeps its elements in place when it
  // grows at the end; a vector could move them and leave the pointers dangling.
  std::deque<TPaintCmd> owned;
  TPaintCmdsMap map;
  std::wstring want = L"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n";
  for (std::uint32_t i = 1; i <= 45; ++i) {
    const std::uint32_t key = (7u << 16) | i;
    TPaintCmdsGroup& g = map[key];
    // i % 3 gives groups of 0, 1 and 2 commands, so the dump must also write empty groups, with a
    // length of 0.
    for (std::uint32_t n = 0; n < i % 3; ++n) {
      owned.emplace_back(0x04u);
      g.Cmds.push_back(&owned.back());
    }
  }
  std::uint32_t count = 0;
  // The expected text walks the same map the dump gets, so both follow the same order whatever it
  // is.
  for (const auto& [key, group] : map) {
    ++count;
    // The count is raised before the test, so a break comes ahead of the 20th and the 40th entry.
    // The 45 entries fall into rows of 19, 20 and 6.
    if (count % 20 == 0) want += L"\n";
    want += std::to_wstring(key >> 16) + L"." + std::to_wstring(key & 0xFFFF) + L":" +
            std::to_wstring(group.Cmds.size()) + L"; ";
  }
  want += L"\nDumpPaintCmdsMap - END";
  const auto lines = QrbTest::CaptureLog([&] { TQRBUnitPainter::DumpPaintCmdsMap(map); });
  std::wstring all;
  // The captured lines are joined, so the check holds whether the dump arrives as one log entry or
  // as several.
  for (const auto& l : lines) all += l;
  EXPECT_NE(all.find(want), std::wstring::npos) << "wanted:\n" << std::string(want.begin(), want.end());
  // An empty map still gives the first and the last line, with one line break after the header and
  // one before the end.
  const auto empty = QrbTest::CaptureLog([&] { TQRBUnitPainter::DumpPaintCmdsMap({}); });
  std::wstring emptyAll;
  for (const auto& l : empty) emptyAll += l;
  EXPECT_NE(emptyAll.find(L"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n"
                          L"\nDumpPaintCmdsMap - END"),
            std::wstring::npos);
}

// ---- the painter over the sample's Frame-4 ------------------------------------------------

struct Review177Frame : ::testing::Test {
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_NE(frame, nullptr);
    // The modules 21 and 22 go into the frame before SetPartView shows it, so their keys are in
    // the view from the start. A fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    painter.resize(500, 400);
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    // Fit and centring go off once the unit is shown, so zoom and position then change just when a
    // test changes them.
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
    painter.SetEnabledPainterModes(upeZoom | upeSetViewPos);
    Pass();
  }
  void Pass() {
    // Hit areas come from a render pass that is told to register them. After a change of view,
    // zoom or modes the old rectangles no longer match, so a test repeats the pass before it uses
    // them.
    painter.SetRegisterAction(true);
    TUPRecordingGraphics g;
    painter.RenderPass(g, painter.width(), painter.height());
  }
  std::vector<TUPCellAction> Actions(std::int32_t type, std::uint32_t kind) {
    // The actions are copied out, so a result stays usable after a later pass has replaced the
    // painter's own list. Their Cmd pointers still refer to commands in the storage.
    std::vector<TUPCellAction> out;
    if (const TUPCellActions* all = painter.GetCellActions())
      for (const TUPCellAction& a : *all)
        if (a.ActionType == type && a.Cmd && a.Cmd->Command == kind) out.push_back(a);
    return out;
  }
  // The key click areas whose centres no later area covers, so a click there hits that key.
  std::vector<TUPCellAction> ClearKeys() {
    std::vector<TUPCellAction> keys;
    for (const TUPCellAction& k : Actions(caClick, PCK_KEY)) {
      TUPCellAction found;
      const QPoint c = Centre(k);
      // The painter's own search decides: if the action found at the centre belongs to another
      // command, a click there would not reach this key, so the key is left out.
      if (painter.FindBestAction(c.x(), c.y(), found, caClick) && found.Cmd == k.Cmd) keys.push_back(k);
    }
    return keys;
  }
  static QPoint Centre(const TUPCellAction& a) {
    return {(a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2};
  }
  QPoint EmptySpot() {
    // The area is searched in steps of 3 pixels. Points on an edge count as covered, as they do in
    // the hit test. (-1, -1) means that no free point was found, so callers check x before they
    // click.
    for (int y = 1; y < painter.height(); y += 3)
      for (int x = 1; x < painter.width(); x += 3) {
        bool covered = false;
        for (const TUPCellAction& a : *painter.GetCellActions())
          covered = covered || (x >= a.Rect.left && x <= a.Rect.right && y >= a.Rect.top && y <= a.Rect.bottom);
        if (!covered) return {x, y};
      }
    return {-1, -1};
  }
  void Wheel(QPoint at, int delta) {
    // The distance goes in as the angle delta, where 120 is one notch of a usual wheel. sendEvent
    // returns after the event is handled, so the new zoom can be read right away.
    QWheelEvent event(at, painter.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&painter, &event);
  }
  // Pixels per drawing unit. Dividing a pixel distance by it gives drawing units.
  float Scale() { return painter.GetScreenScale() * painter.GetZoom(); }
  // A zoom at which the drawing is larger than the paint area both ways, and the view in the
  // middle of its range, so that moves in every direction stay clear of the clamping.
  void ZoomLargeAndCentre() {
    const TQRBRect d = painter.GetDiagramRect();
    const float w = static_cast<float>(d.right - d.left), h = static_cast<float>(d.bottom - d.top);
    ASSERT_GT(w, 0.0f);
    ASSERT_GT(h, 0.0f);
    const float ss = painter.GetScreenScale();
    // The larger of the two ratios is the zoom at which the drawing covers the area both ways. 2.5
    // times that leaves room to move, within the zoom limit of 3.
    const float z = std::min(3.0f, 2.5f * std::max(painter.width() / (w * ss), painter.height() / (h * ss)));
    painter.SetZoom(z);
    painter.SetFitToView(false);
    const float s = Scale();
    ASSERT_GT(w * s, painter.GetViewWidth() + 40.0f) << "the drawing is not larger than the area";
    ASSERT_GT(h * s, painter.GetViewHeight() + 40.0f);
    // The room is the drawing less the visible part, in drawing units. More than 240 in all means
    // more than 120 on each side once the view is centred.
    ASSERT_GT(w - painter.GetViewWidth() / s, 240.0f) << "less than 120 units of room either side";
    ASSERT_GT(h - painter.GetViewHeight() / s, 240.0f);
    // Half of the spare pixels, turned into drawing units. With an area of 500, a drawing of 500
    // units and a scale of 2.5 this is (500 - 1250) / 5 = -150, the middle of the range from -300
    // to 0.
    painter.DoPositionView({(painter.GetViewWidth() - w * s) / (2 * s), (painter.GetViewHeight() - h * s) / (2 * s)});
    Pass();
  }

  // Members are destroyed in reverse order: the painter goes first, while the device and the frame
  // it shows still exist, and the scope that made them goes last.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

TEST_F(Review177Frame, ACellActionsRectIsTheAreaMovedByTheViewAndScaled) {
  const TUPCellActions* all = painter.GetCellActions();
  ASSERT_NE(all, nullptr);
  ASSERT_FALSE(all->empty());
  std::set<std::int32_t> types;
  for (std::size_t i = 0; i < all->size(); ++i) {
    EXPECT_EQ((*all)[i].Trigger, 0xFFEB);
    // The index is the position in the list. It tells which of two overlapping areas was
    // registered later, which the corner check below relies on.
    EXPECT_EQ((*all)[i].Index, i);
    types.insert((*all)[i].ActionType);
  }
  // Nothing registers caMove, caUp or caDown, so they never match.
  EXPECT_EQ(types.count(caMove) + types.count(caUp) + types.count(caDown), 0u);
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  // A copy with the old rectangle, to be compared with the area that the next pass makes.
  const TUPCellAction k = keys.front();
  // Moving the view by (dx, dy) drawing units moves the key's area by (dx, dy) x scale.
  const TQRBPointF pos = painter.GetViewPos();
  painter.MoveViewTo({pos.x + 10, pos.y + 10});
  // The position is read back, since clamping or rounding may store something other than the 10
  // units asked for.
  const TQRBPointF moved = painter.GetViewPos();
  Pass();
  TUPCellAction after;
  bool found = false;
  for (const TUPCellAction& a : *painter.GetCellActions())
    if (a.ActionType == caClick && a.Cmd == k.Cmd) { after = a; found = true; }
  ASSERT_TRUE(found);
  const float s = Scale();
  const float dx = (moved.x - pos.x) * s, dy = (moved.y - pos.y) * s;
  // Areas are whole pixels while the shift is a fraction, so one pixel of difference is allowed.
  EXPECT_NEAR(after.Rect.left - k.Rect.left, dx, 1.0);
  EXPECT_NEAR(after.Rect.top - k.Rect.top, dy, 1.0);
  EXPECT_NEAR(after.Rect.right - after.Rect.left, k.Rect.right - k.Rect.left, 1.0);
  // The right and bottom edges hit; one pixel beyond both does not hit this key.
  TUPCellAction hit;
  ASSERT_TRUE(painter.FindBestAction(after.Rect.right, after.Rect.bottom, hit, caClick));
  // A later area may lie over this corner and win, so the hit may have a higher index, but not a
  // lower one.
  EXPECT_GE(hit.Index, after.Index);
  EXPECT_FALSE(painter.FindBestAction(after.Rect.right, after.Rect.bottom, hit, caMove));
}

TEST_F(Review177Frame, ClicksSelectClearAndToggleWithOneSelectEach) {
  // A small drawing in the middle of the area leaves space that no hit area covers.
  {
    const TQRBRect d = painter.GetDiagramRect();
    const float ss = painter.GetScreenScale();
    // 0.6 of the fitting zoom: the drawing takes at most 60 percent of the width and of the height
    // and leaves a margin around it.
    painter.SetZoom(0.6f * std::min(painter.width() / ((d.right - d.left) * ss),
                                    painter.height() / ((d.bottom - d.top) * ss)));
    painter.DoPositionView(TQRBPointF{});
    painter.CenterView();
  }
  // The zoom and the position have changed, so the hit areas must be made again before the keys
  // and the free point are looked up.
  Pass();
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_GE(keys.size(), 2u);
  int selects = 0;
  // The count runs through the whole test: one for the key, one for the empty space and three for
  // the clicks in multi-select make 5 at the end.
  painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
  const auto lines = QrbTest::CaptureLog([&] { QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0])); });
  EXPECT_EQ(selects, 1);
  ASSERT_NE(painter.GetSelectedCmdPtr(), nullptr);
  EXPECT_EQ(painter.GetSelectedCmdPtr()->ItemIdent.GetWord(), keys[0].Cmd->ItemIdent.GetWord());
  EXPECT_TRUE(R177AnyHas(lines, L"UP::DoSelect this(0x"));
  EXPECT_TRUE(R177AnyHas(lines, L"changed(true)"));
  // Empty space clears the selection.
  const QPoint empty = EmptySpot();
  // This runs when no free point was found and names the areas that cover much of the control:
  // 20000 square pixels is a tenth of 500 x 400. The assertion after it then ends the test.
  if (empty.x() < 0) {
    for (const TUPCellAction& a : *painter.GetCellActions())
      if ((a.Rect.right - a.Rect.left) * (a.Rect.bottom - a.Rect.top) > 20000)
        ADD_FAILURE() << "large area: type " << a.ActionType << " kind " << a.Cmd->Command << " cat "
                      << a.Cmd->Category << " rect " << a.Rect.left << "," << a.Rect.top << ","
                      << a.Rect.right << "," << a.Rect.bottom;
  }
  ASSERT_GE(empty.x(), 0) << painter.GetCellActions()->size() << " areas, zoom " << painter.GetZoom()
                          << " view " << painter.GetViewPos().x << "," << painter.GetViewPos().y;
  QTest::mouseClick(&painter, Qt::LeftButton, {}, empty);
  EXPECT_EQ(selects, 2);
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 0u);
  // With 0x2000 several stay selected and a second click takes one out.
  painter.SetActivePainterModes(painter.GetActivePainterModes() | UPM_MULTISELECT);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[1]));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 2u);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 1u);
  // The counts alone would also fit if the wrong key had been taken out, so the one that remains
  // is checked by its command.
  EXPECT_TRUE(painter.IsCmdSelected(keys[1].Cmd));
  EXPECT_EQ(selects, 5);
}

TEST_F(Review177Frame, ANotifiedSelectionReachesTheControllerOnlyWithAUnitShown) {
  struct Controller : TQRBUnitsEditViewCBInterf {
    bool AddView(TQRBUnitsEditViewInterf*) override { return true; }
    void RemoveView(TQRBUnitsEditViewInterf*) override {}
    void OnViewSelectionChanged(TQRBUnitsEditViewInterf*) override { ++changes; }
    int changes = 0;
  } controller;
  // The controller hears of a selection while a unit is shown, so the show kind is confirmed
  // first.
  ASSERT_EQ(painter.GetShowKind(), UPSK_UNIT);
  ASSERT_TRUE(painter.SetEditController(&controller));
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  // The flag starts as true, so the check below also fails if the handler did not run at all.
  bool lockHeldInSelect = true;
  painter.OnSelect = [&](TQRBUnitPainter*) {
    lockHeldInSelect = Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  EXPECT_TRUE(painter.DoSelect(keys[0].Cmd, true));
  EXPECT_EQ(controller.changes, 1);
  EXPECT_FALSE(lockHeldInSelect) << "OnSelect fires after the lock";
  // Without notification neither the controller nor OnSelect hears of it.
  lockHeldInSelect = false;
  int selects = 0;
  painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
  // The result is still true because the selection did change; the second argument decides whether
  // anyone is told.
  EXPECT_TRUE(painter.DoSelect(&EmptyPaintCmd(), false));
  EXPECT_EQ(controller.changes, 1);
  EXPECT_EQ(selects, 0);
  // The controller is a local object and the painter belongs to the fixture, so it is taken off
  // before it goes out of scope.
  painter.SetEditController(nullptr);
}

TEST_F(Review177Frame, ADraggedModulesOwnDragOverActionsStayOff) {
  // A key of a module: its drag ident is the module, whose drop areas must switch off.
  const std::vector<TUPCellAction> keys = ClearKeys();
  // This points into the local vector, which does not change, and so stays valid through the calls
  // below.
  const TUPCellAction* moduleKey = nullptr;
  for (const TUPCellAction& k : keys)
    if (k.Cmd->ItemIdent.unit == 21 || k.Cmd->ItemIdent.unit == 22) {
      moduleKey = &k;
      break;
    }
  ASSERT_NE(moduleKey, nullptr);
  // The dragged unit is taken from the selection, so the key is selected before its drag ident is
  // read and the drop areas are switched.
  ASSERT_TRUE(painter.SetSelectedCmd(moduleKey->Cmd));
  const Mpd_ns::TUnitItemIdent dragged = painter.GetSrcDraggedUnitID(true);
  ASSERT_NE(dragged.GetWord(), 0u);
  EXPECT_TRUE(painter.SetDragOverActions(false));
  std::size_t off = 0, on = 0;
  bool ownOff = false;
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (a.ActionType != caDragOver) continue;
    (a.IsEnabled ? on : off) += 1;
    if (a.Cmd == moduleKey->Cmd) ownOff = !a.IsEnabled;
  }
  EXPECT_TRUE(ownOff) << "the dragged key's own drop area";
  EXPECT_GT(off, 0u);
  EXPECT_GT(on, 0u) << "the other units keep their drop areas";
  // The dragged key's point finds no drop target there any more.
  TUPCellAction found;
  const QPoint c = Centre(*moduleKey);
  // Another area may lie under the same point and be a proper target. Just the dragged key itself
  // must not be found.
  if (painter.FindBestAction(c.x(), c.y(), found, caDragOver)) {
    EXPECT_NE(found.Cmd, moduleKey->Cmd);
  }
  EXPECT_FALSE(painter.SetDragOverActions(false)) << "nothing changes a second time";
  EXPECT_TRUE(painter.SetDragOverActions(true));
  std::size_t stillOff = 0;
  // Disabled actions of every type are counted here, so this also shows that nothing besides the
  // drop areas was left switched off.
  for (const TUPCellAction& a : *painter.GetCellActions()) stillOff += !a.IsEnabled;
  EXPECT_EQ(stillOff, 0u);
}

TEST_F(Review177Frame, PanStartsBeyondThreePixelsAndMovesTheView) {
  ZoomLargeAndCentre();
  // The enabled set is replaced as a whole, so upePan is listed together with the modes the setup
  // had given, before panning is switched on.
  painter.SetEnabledPainterModes(upeZoom | upeSetViewPos | upePan);
  painter.SetPanOn(true);
  ASSERT_TRUE(painter.GetPanOn());
  const QPoint start(200, 200);
  const TQRBPointF before = painter.GetViewPos();
  QTest::mousePress(&painter, Qt::LeftButton, {}, start);
  // Three pixels on both axes are still within the threshold, so the position must be exactly the
  // old one, without a tolerance.
  QTest::mouseMove(&painter, start + QPoint(-3, -3));
  EXPECT_EQ(painter.GetViewPos().x, before.x);
  EXPECT_EQ(painter.GetViewPos().y, before.y);
  const float s = Scale();
  QTest::mouseMove(&painter, start + QPoint(-4, 0));
  // Positions are stored as whole units, so at a large scale 4 pixels may round to no move at all:
  // at scale 8 they are half a unit. The check runs where at least 0.6 units are expected.
  if (4 / s >= 0.6f) {
    EXPECT_LT(painter.GetViewPos().x, before.x) << "4 pixels pan";
  }
  EXPECT_TRUE(painter.GetIsPanning());
  QTest::mouseMove(&painter, start + QPoint(-30, 0));
  const TQRBPointF after = painter.GetViewPos();
  // The shift is measured from where the button went down, not from the threshold or from the move
  // before: 30 pixels are 30 / s units. The tolerance covers the rounding to whole units.
  EXPECT_NEAR(after.x, before.x - 30 / s, 1.5) << "the view follows the mouse";
  EXPECT_EQ(after.y, before.y);
  QTest::mouseRelease(&painter, Qt::LeftButton, {}, start + QPoint(-30, 0));
  EXPECT_FALSE(painter.GetIsPanning());
  EXPECT_EQ(painter.GetActivePainterModes() & UPM_PANNING, 0u);
  painter.SetPanOn(false);
}

TEST_F(Review177Frame, WheelAndKeysZoomInTheirStepsAndMoveTheViewByFiftyUnits) {
  ZoomLargeAndCentre();
  // 1.5 lies well inside the limits of 0.01 and 3, so none of the steps below is cut short by the
  // clamping.
  painter.SetZoom(1.5f);
  const QPoint at(100, 100);
  struct Wheelstep {
    int delta;
    float change;
  };
  // Half a notch does nothing, and more than a notch is still a single step: 360 changes the zoom
  // by the same 0.05 as 120. The two steps up and two down end at 1.5 again.
  for (const Wheelstep w : {Wheelstep{60, 0.0f}, Wheelstep{-60, 0.0f}, Wheelstep{120, 0.05f},
                            Wheelstep{360, 0.05f}, Wheelstep{-120, -0.05f}, Wheelstep{-480, -0.05f}}) {
    const float z = painter.GetZoom();
    Wheel(at, w.delta);
    EXPECT_NEAR(painter.GetZoom() - z, w.change, 1e-4) << "delta " << w.delta;
  }
  struct Keystep {
    Qt::Key key;
    float change;
  };
  // The keys take steps of 0.1, twice that of the wheel.
  for (const Keystep k : {Keystep{Qt::Key_Asterisk, 0.1f}, Keystep{Qt::Key_Underscore, -0.1f}}) {
    const float z = painter.GetZoom();
    QTest::keyClick(&painter, k.key);
    EXPECT_NEAR(painter.GetZoom() - z, k.change, 1e-4) << k.key;
  }
  // The view keys move by 50 drawing units (the setup keeps the view clear of the clamping;
  // the stored position is whole units).
  ZoomLargeAndCentre();
  struct Move {
    Qt::Key key;
    float dx, dy;
  };
  // The moves come in opposite pairs, A with D and S with W, so the view is at most about 50 units
  // from the middle and stays inside the 120 units of room.
  for (const Move m : {Move{Qt::Key_A, 50, 0}, Move{Qt::Key_D, -50, 0}, Move{Qt::Key_S, 0, -50},
                       Move{Qt::Key_W, 0, 50}}) {
    const TQRBPointF before = painter.GetViewPos();
    QTest::keyClick(&painter, m.key);
    const TQRBPointF after = painter.GetViewPos();
    EXPECT_NEAR(after.x - before.x, m.dx, 1.0) << m.key;
    EXPECT_NEAR(after.y - before.y, m.dy, 1.0) << m.key;
  }
  // 'Z' sets zoom 1.0 and ends fit-to-view when the zoom was another.
  painter.SetZoom(2.0f);
  // The zoom is set to 2 before auto-fit goes on, so the Z key finds both a zoom other than 1 and
  // a fit that it has to end.
  painter.SetActivePainterModes(painter.GetActivePainterModes() | upeAutoFit);
  ASSERT_TRUE(painter.GetFitToView());
  QTest::keyClick(&painter, Qt::Key_Z);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.0f);
  EXPECT_FALSE(painter.GetFitToView());
  // Without upeZoom enabled neither the wheel nor the keys zoom.
  painter.SetEnabledPainterModes(upeSetViewPos);
  const float z = painter.GetZoom();
  Wheel(at, 120);
  QTest::keyClick(&painter, Qt::Key_Asterisk);
  QTest::keyClick(&painter, Qt::Key_Z);
  EXPECT_FLOAT_EQ(painter.GetZoom(), z);
}

TEST_F(Review177Frame, TheWheelKeepsTheDrawingPointUnderTheMouse) {
  ZoomLargeAndCentre();
  painter.SetZoom(1.2f);
  painter.SetFitToView(false);
  const QPoint at(137, 151);
  // The real cursor is placed as well, since this test depends on where the mouse is. Platforms
  // that do not move it skip the test.
  QCursor::setPos(painter.mapToGlobal(at));
  if (painter.mapFromGlobal(QCursor::pos()) != at) GTEST_SKIP() << "no cursor on this platform";
  for (int delta : {120, 120, -120}) {
    const float s0 = Scale();
    const TQRBPointF v0 = painter.GetViewPos();
    // The drawing point under the mouse: pixels divided by the scale, less the view position. At
    // scale 2 and a view position of -100, pixel 137 is 68.5 + 100 = 168.5.
    const float px = at.x() / s0 - v0.x, py = at.y() / s0 - v0.y;
    Wheel(at, delta);
    const float s1 = Scale();
    // If the zoom had not changed, the point would stay in place by itself and the checks below
    // would prove nothing.
    ASSERT_NE(s1, s0);
    const TQRBPointF v1 = painter.GetViewPos();
    EXPECT_NEAR(at.x() / s1 - v1.x, px, 1.0) << delta;
    EXPECT_NEAR(at.y() / s1 - v1.y, py, 1.0) << delta;
  }
}

TEST_F(Review177Frame, DeleteFiresOnDeleteOnceAfterTheLock) {
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  // The Delete key works on the selection, so a key is selected first.
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  int deletes = 0;
  // It starts as true, so a handler that is not called can not pass as one that ran without the
  // lock.
  bool held = true;
  painter.OnDelete = [&](TQRBUnitPainter*) {
    ++deletes;
    held = Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  QTest::keyClick(&painter, Qt::Key_Delete);
  EXPECT_EQ(deletes, 1);
  EXPECT_FALSE(held) << "OnDelete runs after the painter lock is released";
}

TEST_F(Review177Frame, BlinkTicksToggleExactlyTheCommandsOfTheGivenItems) {
  // Two key items of different units, handed over in descending order.
  std::vector<Mpd_ns::TUnitItemIdent> items;
  // Takes the first key item and then the first one of another unit, so the two idents belong to
  // different item groups.
  for (const TPaintCmd& c : painter.GetStorage().Cmds) {
    if (c.Command != PCK_KEY) continue;
    if (items.empty() || (items.size() == 1 && c.ItemIdent.unit != items[0].unit)) items.push_back(c.ItemIdent);
  }
  ASSERT_EQ(items.size(), 2u);
  std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.GetWord() > b.GetWord(); });
  // SetBlinkIdents sorts the list it is given, so it gets a copy. items keeps its descending order
  // for the later steps.
  std::vector<Mpd_ns::TUnitItemIdent> given = items;
  painter.SetBlinkIdents(given);
  ASSERT_EQ(given.size(), 2u);
  EXPECT_LT(given[0].GetWord(), given[1].GetWord()) << "the caller's list comes back sorted ascending";
  ASSERT_EQ(painter.GetBlinkIdents().size(), 2u);
  EXPECT_LT(painter.GetBlinkIdents()[0].GetWord(), painter.GetBlinkIdents()[1].GetWord());
  ASSERT_NE(painter.GetBlinkTimer(), nullptr);
  EXPECT_EQ(painter.GetBlinkTimer()->interval(), 500);
  EXPECT_TRUE(painter.GetBlinkTimer()->isActive());
  // The timer is stopped so that ticks come from the direct calls below alone and their number is
  // exact.
  painter.GetBlinkTimer()->stop();

  std::set<const TPaintCmd*> mine;
  for (const auto& ident : items) {
    TPaintCmdsGroup* g = painter.GetStorage().FindItemGroup(ident.GetWord());
    ASSERT_NE(g, nullptr);
    ASSERT_FALSE(g->Cmds.empty());
    // An item can have several commands, and all of its group must blink together, not just the
    // key that was found first.
    mine.insert(g->Cmds.begin(), g->Cmds.end());
  }
  auto check = [&](bool blinking, const char* when) {
    std::size_t wrong = 0;
    for (const TPaintCmd& c : painter.GetStorage().Cmds) {
      const bool want = blinking && mine.count(&c) != 0;
      // Both directions count as wrong: a command of the items without the flag and any other
      // command with it.
      if (((c.StateFlags & PCF_BLINK) != 0) != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << when;
  };
  check(false, "before the first tick");
  painter.OnTimerBlink();
  check(true, "first tick");
  painter.OnTimerBlink();
  check(false, "second tick");
  painter.OnTimerBlink();
  check(true, "third tick");
  // The same idents in another order change nothing: the next tick toggles instead of
  // rebuilding the group.
  std::vector<Mpd_ns::TUnitItemIdent> again = items;
  std::reverse(again.begin(), again.end());
  painter.SetBlinkIdents(again);
  // The flag was on after the third tick. A toggle switches it off, while a rebuilt group would
  // show it on, so this tick tells the two apart.
  painter.OnTimerBlink();
  check(false, "tick after the same idents");
  // A change: the first tick after it shows every new command blinking.
  std::vector<Mpd_ns::TUnitItemIdent> one{items[0]};
  // Both items are switched on before the list changes. The next tick must then clear the item
  // that was dropped as well as show the one that stays.
  painter.OnTimerBlink();  // on
  painter.SetBlinkIdents(one);
  painter.OnTimerBlink();
  std::set<const TPaintCmd*> first;
  {
    TPaintCmdsGroup* g = painter.GetStorage().FindItemGroup(items[0].GetWord());
    first.insert(g->Cmds.begin(), g->Cmds.end());
  }
  std::size_t wrong = 0;
  for (const TPaintCmd& c : painter.GetStorage().Cmds)
    if (((c.StateFlags & PCF_BLINK) != 0) != (first.count(&c) != 0)) ++wrong;
  EXPECT_EQ(wrong, 0u) << "after the change to one item";
  // ResetBlink clears the flag on the commands and stops the timer, while the timer object itself
  // remains.
  painter.ResetBlink();
  check(false, "after ResetBlink");
  EXPECT_FALSE(painter.GetBlinkTimer()->isActive());
}

TEST_F(Review177Frame, DataNodesAreMadeOnlyInsideAnUpdateForSelectableCommands) {
  ASSERT_NE(painter.GetShowKind(), 1);
  int inits = 0, frees = 0;
  // The handler returns this value, so the test can let it refuse a node later on.
  bool accept = true;
  painter.OnLinkedNodeInit = [&](TQRBUnitPainter*, TQrbUPDataNode*) {
    ++inits;
    return accept;
  };
  painter.OnLinkedNodeFree = [&](TQRBUnitPainter*, TQrbUPDataNode*) { ++frees; };
  TPaintCmd key(0x04u);
  TPaintCmd none(0u);
  EXPECT_EQ(painter.AddCmd(&key), -1) << "outside an update with show kind 4";
  EXPECT_EQ(inits, 0);
  painter.BeginCmdsUpdate(&painter);
  // Clearing inside the update empties the node list, so the indexes below start at 0.
  painter.ClearCmds(&painter);
  EXPECT_EQ(painter.AddCmd(&none), -1) << "category 0 is not selectable";
  EXPECT_EQ(inits, 0);
  EXPECT_EQ(painter.AddCmd(&key), 0);
  // The same command may be added again: each call makes a node of its own, with the next index.
  EXPECT_EQ(painter.AddCmd(&key), 1);
  accept = false;
  EXPECT_EQ(painter.AddCmd(&key), -1) << "the handler refused";
  // The refused call counts too. The handler was asked three times, but the list holds two nodes,
  // so the refused one did not stay.
  EXPECT_EQ(inits, 3);
  ASSERT_EQ(painter.GetDataNodes().size(), 2u);
  EXPECT_EQ(painter.GetDataNodes()[1].Index, 1);
  EXPECT_EQ(painter.GetDataNodes()[1].Flags, UPDN_LINKED | UPDN_NEW);
  EXPECT_EQ(painter.GetDataNodes()[1].LinkedCmd, &key);
  EXPECT_EQ(painter.GetDataNodes()[1].DataNodeIndex, 1);
  // RemoveCmd unlinks the node and keeps it; -1 or beyond calls no handler.
  painter.RemoveCmd(0, &key);
  EXPECT_EQ(frees, 1);
  // The node stays in the list with its link bit and user data cleared, so the index of the node
  // after it does not shift.
  EXPECT_EQ(painter.GetDataNodes()[0].Flags & UPDN_LINKED, 0u);
  EXPECT_EQ(painter.GetDataNodes()[0].UserData, nullptr);
  EXPECT_EQ(painter.GetDataNodes().size(), 2u);
  painter.RemoveCmd(-1, &key);
  painter.RemoveCmd(7, &key);
  EXPECT_EQ(frees, 1);
  painter.EndCmdsUpdate(&painter);
  // The end of the update takes the new mark off and leaves the link.
  EXPECT_EQ(painter.GetDataNodes()[1].Flags, UPDN_LINKED);
  EXPECT_EQ(painter.AddCmd(&key), -1) << "after the update";
  // The handlers refer to locals of this test, while the painter belongs to the fixture and lives
  // longer, so they are removed before the last clear.
  painter.OnLinkedNodeInit = nullptr;
  painter.OnLinkedNodeFree = nullptr;
  painter.ClearCmds(&painter);
}

TEST(Review177PainterGeometry, ZoomToCmdsFitsTheLargestCommandAndScrollsToItsTop) {
  R177PlainPainter p(600, 600, {0, 0, 2000, 2000});
  TQRBUnitPainter& up = p.painter;
  up.SetEnabledPainterModes(upeZoom);
  ASSERT_TRUE(up.GetHScrollNeeded());
  ASSERT_TRUE(up.GetVScrollNeeded());
  // Both bars are shown, and each takes 17 pixels from the other side: 600 - 17 = 583.
  ASSERT_EQ(up.GetViewWidth(), 583);
  TPaintCmd a(0x02u), b(0x02u);
  // X2 and Y2 are a width and a height here, not a second corner: a is 300 x 150 at (100, 200) and
  // b is 200 x 400 at (500, 50). So the largest width comes from a and the largest height from b.
  a.X1 = 100, a.Y1 = 200, a.X2 = 300, a.Y2 = 150;
  b.X1 = 500, b.Y1 = 50, b.X2 = 200, b.Y2 = 400;
  // The largest width (300) and height (400), not the common bounding box.
  const float want = up.FitZoom(300, 400);
  // The width would allow 583 / 300, about 1.94, the height 583 / 400, about 1.46. The smaller one
  // lets both fit.
  EXPECT_FLOAT_EQ(want, 583.0f / 400.0f);
  up.ZoomToCmds({});
  EXPECT_FLOAT_EQ(up.GetZoom(), 1.0f) << "nothing for no commands";
  up.ZoomToCmds({&a, &b});
  EXPECT_FLOAT_EQ(up.GetZoom(), want);
  // Centring 300 x 400 at that zoom needs no vertical offset: the view goes to the top command.
  EXPECT_NEAR(up.GetViewPos().y, -50.0f, 1.0f);
}

TEST(Review177PainterGeometry, FitAndCenterViewDoesNothingForAnEmptyDrawing) {
  // A width of 0 is enough to make the drawing empty, even with a height of 500. The call reports
  // false and the zoom stays at 1.
  R177PlainPainter p(600, 600, {0, 0, 0, 500});
  EXPECT_FALSE(p.painter.FitAndCenterView());
  EXPECT_FLOAT_EQ(p.painter.GetZoom(), 1.0f);
  R177PlainPainter q(600, 600, {0, 0, 1000, 500});
  EXPECT_TRUE(q.painter.FitAndCenterView());
  // 600 / 1000 = 0.6 for the width, less than the height would allow.
  EXPECT_FLOAT_EQ(q.painter.GetZoom(), 0.6f);
  // The offset is asked for after the fit, so it belongs to the new zoom and can be compared with
  // the position that was stored.
  const TQRBPoint c = q.painter.GetCenterOffset({0, 0, 1000, 500});
  EXPECT_EQ(q.painter.GetViewPos().x, static_cast<float>(c.x));
  EXPECT_EQ(q.painter.GetViewPos().y, static_cast<float>(c.y));
}

TEST(Review177PainterSelection, TheSelectedIdKeepsTheItemOnlyForEmbedPortsAndItems) {
  struct Case {
    std::uint32_t category, options;
    std::uint16_t wantItem;
  };
  // The same ident, unit 5 and port 3, goes through each row, so the answer depends on category
  // and options alone. A drawing gives item 0 until bit 0x80000000 makes it an embed port; then it
  // gives 3.
  for (const Case c : {Case{PCT_DRAWING, 0u, 0}, Case{PCT_KEY, 0u, 3}, Case{PCT_DISPLAY, 0u, 3},
                       Case{PCT_ENCODER, 0u, 3}, Case{PCT_CONNECTOR, 0u, 0},
                       Case{PCT_DRAWING, 0x80000000u, 3}}) {
    TQRBUnitPainter up;
    TPaintCmd cmd(c.category);
    cmd.Options = c.options;
    cmd.ItemIdent = Mpd_ns::TUnitItemIdent(0, 5, 3);
    up.SetSelectedCmd(&cmd);
    // The item starts at 99, so an expected 0 must really have been written by the call.
    std::uint16_t unit = 0, item = 99;
    up.GetSelectedID(unit, item);
    EXPECT_EQ(unit, 5) << c.category;
    EXPECT_EQ(item, c.wantItem) << "category " << c.category << " options " << c.options;
    // This second way to ask makes no difference between categories. For a connector GetSelectedID
    // answers item 0, while this one answers 3.
    up.GetSelectedIdent(unit, item);
    EXPECT_EQ(item, 3) << "the view interface answers the item ident as it is";
    EXPECT_EQ(up.GetSelectedType(), c.category);
    up.SetSelectedCmd(&EmptyPaintCmd());
  }
}

TEST_F(Review177Frame, ADropTargetTakesTheClickActionsOfTheNextPass) {
  // The list is copied because the next pass makes it anew.
  const TUPCellActions before = *painter.GetCellActions();
  std::map<std::int32_t, std::size_t> count0;
  for (const TUPCellAction& a : before) ++count0[a.ActionType];
  // There must be double-click areas at first, or their absence later would prove nothing.
  ASSERT_GT(count0[caDblClick], 0u);
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  std::vector<std::wstring> lines;
  bool changed = false;
  lines = QrbTest::CaptureLog([&] { changed = painter.SetDestDragged(keys[0].Cmd); });
  EXPECT_TRUE(changed);
  EXPECT_TRUE(painter.GetDragDestCmdChanged());
  EXPECT_TRUE(R177AnyHas(lines, L"Set UP::SetDestDragged unit("));
  EXPECT_EQ(painter.GetDestDraggedID().GetWord(), keys[0].Cmd->ItemIdent.GetWord());
  EXPECT_EQ(painter.GetDestDraggedType(), keys[0].Cmd->Category);
  EXPECT_EQ(painter.GetDragOverHitNode(), nullptr) << "no linked data node";
  // Setting the same target again returns false and also takes back the changed mark that the
  // first call had set.
  EXPECT_FALSE(painter.SetDestDragged(keys[0].Cmd)) << "the same drop target";
  EXPECT_FALSE(painter.GetDragDestCmdChanged());
  // The list of hit areas is rebuilt in a pass, so the effect of the drop target shows after this
  // one. Looking up a type that is missing from the map gives 0.
  Pass();
  std::map<std::int32_t, std::size_t> count1;
  for (const TUPCellAction& a : *painter.GetCellActions()) ++count1[a.ActionType];
  EXPECT_EQ(count1[caDblClick], 0u);
  EXPECT_EQ(count1[caRClick], 0u);
  EXPECT_EQ(count1[caDragOver], count0[caDragOver]) << "drop areas stay";
  // The empty command ends the drop target. After one more pass the double-click areas are there
  // again in the same number.
  painter.SetDestDragged(&EmptyPaintCmd());
  Pass();
  std::map<std::int32_t, std::size_t> count2;
  for (const TUPCellAction& a : *painter.GetCellActions()) ++count2[a.ActionType];
  EXPECT_EQ(count2[caDblClick], count0[caDblClick]);
}

TEST_F(Review177Frame, EnablingCellActionsOfAnItemIsLoggedAndCountsItsChanges) {
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  const Mpd_ns::TUnitItemIdent ident = keys[0].Cmd->ItemIdent;
  bool changed = false;
  // The third argument is the new state, and the ident limits the call to the areas of one item.
  const auto lines = QrbTest::CaptureLog([&] { changed = painter.EnableCellActions(caClick, false, false, ident); });
  EXPECT_TRUE(changed);
  const std::wstring unitPort = L"unit,port(" + std::to_wstring(ident.unit) + L"," + std::to_wstring(ident.port) + L")";
  // cnt(1) is the number of areas that changed: this item has a single click area.
  EXPECT_TRUE(R177AnyHas(lines, L"Set CellAction::IsEnabled(FALSE) cnt(1) actiontype(caClick) " + unitPort));
  TUPCellAction found;
  const QPoint c = Centre(keys[0]);
  // Another area may lie under the same point, so finding something is allowed as long as it is
  // not this key.
  if (painter.FindBestAction(c.x(), c.y(), found, caClick)) {
    EXPECT_NE(found.Cmd, keys[0].Cmd) << "a disabled action is not found";
  }
  EXPECT_TRUE(painter.FindBestAction(c.x(), c.y(), found, caDragOver)) << "other types stay";
  EXPECT_FALSE(painter.EnableCellActions(caClick, false, false, ident)) << "nothing changes twice";
  EXPECT_TRUE(painter.EnableCellActions(caClick, false, true, ident));
  ASSERT_TRUE(painter.FindBestAction(c.x(), c.y(), found, caClick));
  EXPECT_EQ(found.Cmd, keys[0].Cmd);
  // RunFirstAction keeps the rectangle as left, top, width, height.
  ASSERT_TRUE(painter.RunFirstAction(c.x(), c.y(), caClick));
  const TQRBRect first = painter.GetFirstActionRect();
  EXPECT_EQ(first.left, found.Rect.left);
  EXPECT_EQ(first.top, found.Rect.top);
  // right holds the width and bottom the height here: an area from 10 to 30 is stored with a right
  // of 20. The rectangle must not be used as two corners.
  EXPECT_EQ(first.right, found.Rect.right - found.Rect.left);
  EXPECT_EQ(first.bottom, found.Rect.bottom - found.Rect.top);
}

TEST_F(Review177Frame, HighlightCoversTheItemGroupAndMovesOn) {
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_GE(keys.size(), 2u);
  TPaintCmd* k0 = keys[0].Cmd;
  TPaintCmd* k1 = nullptr;
  // The second key must belong to another item, because the highlight covers a whole item group
  // and two keys of one group would not show it moving.
  for (const TUPCellAction& k : keys)
    if (k.Cmd->ItemIdent.GetWord() != k0->ItemIdent.GetWord()) { k1 = k.Cmd; break; }
  ASSERT_NE(k1, nullptr);
  int highlights = 0;
  bool held = true;
  painter.OnHighlight = [&](TQRBUnitPainter*) {
    ++highlights;
    held = Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  // Returns how many key commands of the item are highlighted and how many there are in all. An
  // item without a group gives two zeros, so the caller also checks that the total is above 0.
  auto highlighted = [&](std::uint32_t word) {
    std::size_t n = 0, all = 0;
    TPaintCmdsGroup* g = painter.GetStorage().FindItemGroup(word);
    if (g)
      for (TPaintCmd* c : g->Cmds)
        if (c->Category == PCT_KEY) {
          ++all;
          n += (c->StateFlags & PCF_HIGHLIGHTED) != 0;
        }
    return std::make_pair(n, all);
  };
  EXPECT_TRUE(painter.SetHighlightedCmd(k0));
  EXPECT_EQ(highlights, 1);
  EXPECT_FALSE(held) << "OnHighlight fires after the lock";
  auto [n0, all0] = highlighted(k0->ItemIdent.GetWord());
  EXPECT_EQ(n0, all0);
  EXPECT_GT(all0, 0u);
  // The same command again is no change: the result is false.
  EXPECT_FALSE(painter.SetHighlightedCmd(k0));
  EXPECT_TRUE(painter.SetHighlightedCmd(k1));
  EXPECT_EQ(highlighted(k0->ItemIdent.GetWord()).first, 0u) << "the old item loses its highlight";
  auto [n1, all1] = highlighted(k1->ItemIdent.GetWord());
  EXPECT_EQ(n1, all1);
  EXPECT_EQ(painter.GetHighlightedCmd(), k1);
  painter.OnHighlight = nullptr;
}

TEST_F(Review177Frame, SelectingAUnitPortSelectsItsKeyAndAnEmptyIdentClears) {
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  int selects = 0;
  painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
  // Selecting by ident ends in the same state as a click on the key, with a single OnSelect.
  EXPECT_TRUE(painter.SetSelectedUnitPort(keys[0].Cmd->ItemIdent));
  EXPECT_EQ(selects, 1);
  EXPECT_EQ(painter.GetSelectedCmdPtr()->ItemIdent.GetWord(), keys[0].Cmd->ItemIdent.GetWord());
  // The controller telling the same ident changes nothing.
  painter.OnSelectedUnitPortChanged(keys[0].Cmd->ItemIdent);
  // A notice that repeats the current ident fires no further OnSelect, so painter and controller
  // do not keep answering each other.
  EXPECT_EQ(selects, 1);
  EXPECT_TRUE(painter.SetSelectedUnitPort(Mpd_ns::TUnitItemIdent()));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 0u);
  painter.OnSelect = nullptr;
}

TEST_F(Review177Frame, FormatterSelectorsApplyAtTheNextPass) {
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  // The formatter comes first, because its index goes into the selector, which ties an item and a
  // category mask to it.
  const std::int32_t index = painter.SetFormatter(0xFF102030, 0xFF405060);
  TUPFormatterIS sel;
  sel.Ident = keys[0].Cmd->ItemIdent;
  sel.CategoryMask = PCT_KEY;
  sel.FormatterIndex = static_cast<std::int16_t>(index);
  painter.SetPCmdFmtrSelectors({sel});
  Pass();
  TPaintCmdsGroup* g = painter.GetStorage().FindItemGroup(sel.Ident.GetWord());
  ASSERT_NE(g, nullptr);
  std::size_t formatted = 0, keysOfItem = 0;
  for (TPaintCmd* c : g->Cmds)
    if (c->Category == PCT_KEY) {
      ++keysOfItem;
      formatted += c->FormatterIndex == index;
    }
  // Without key commands in the group the comparison of the two counts would hold as 0 = 0.
  EXPECT_GT(keysOfItem, 0u);
  EXPECT_EQ(formatted, keysOfItem);
  std::size_t others = 0;
  // Commands of other items must not have taken the formatter, so the selector's ident is proved
  // as a limit too.
  for (const TPaintCmd& c : painter.GetStorage().Cmds)
    if (c.ItemIdent.GetWord() != sel.Ident.GetWord() && c.FormatterIndex == index) ++others;
  EXPECT_EQ(others, 0u);
  painter.ResetPCmdFmtrSelectors();
  // The reset shows in the commands after a new pass, just as setting the selectors did.
  Pass();
  formatted = 0;
  for (TPaintCmd* c : g->Cmds) formatted += c->FormatterIndex == index;
  EXPECT_EQ(formatted, 0u) << "reset selectors leave the next pass";
}

TEST_F(Review177Frame, ZoomClipByMouseZoomsToTheRectangleAndRemovesOnlyIt) {
  painter.SetEnabledPainterModes(upeZoom | upeZoomClipRect);
  // The rectangle is drawn as a command in the same storage as the unit, so the count shows that
  // it comes and goes without taking anything else along.
  const std::size_t cmdsBefore = painter.GetStorage().Cmds.size();
  painter.SetZoomClipOn(true);
  ASSERT_TRUE(painter.GetZoomClipOn());
  QTest::mousePress(&painter, Qt::LeftButton, {}, QPoint(100, 80));
  ASSERT_NE(painter.GetZoomClipCmd(), nullptr);
  EXPECT_EQ(painter.GetStorage().Cmds.size(), cmdsBefore + 1);
  QTest::mouseMove(&painter, QPoint(300, 230));
  // The command is copied because the release removes it from the storage and the pointer would no
  // longer be valid.
  const TPaintCmd clip = *painter.GetZoomClipCmd();
  const float s = Scale();
  // The sides are kept in drawing units: 300 - 100 = 200 pixels wide and 230 - 80 = 150 high, each
  // divided by the scale.
  EXPECT_NEAR(clip.X2, 200 / s, 1.0);
  EXPECT_NEAR(clip.Y2, 150 / s, 1.0);
  const float ss = painter.GetScreenScale();
  // This is worked out before the release, while the view size still belongs to the old zoom. The
  // smaller ratio lets the whole rectangle fit, and the limit of 3 is applied in the comparison
  // below.
  const float want = std::min(painter.GetViewWidth() / (clip.X2 * ss), painter.GetViewHeight() / (clip.Y2 * ss));
  QTest::mouseRelease(&painter, Qt::LeftButton, {}, QPoint(300, 230));
  EXPECT_FALSE(painter.GetZoomClipOn());
  EXPECT_EQ(painter.GetZoomClipCmd(), nullptr);
  EXPECT_NEAR(painter.GetZoom(), std::min(3.0f, want), 1e-3);
  EXPECT_EQ(painter.GetStorage().Cmds.size(), cmdsBefore) << "only the rectangle leaves the storage";
  std::size_t keys = 0;
  for (const TPaintCmd& c : painter.GetStorage().Cmds) keys += c.Command == PCK_KEY;
  EXPECT_GT(keys, 0u);
}

TEST_F(Review177Frame, ZKeyAtZoomOneKeepsFitToView) {
  // The zoom is set before auto-fit goes on, and both are confirmed. From a zoom of 2 the same key
  // would end the fit, so the starting value decides the outcome.
  painter.SetZoom(1.0f);
  painter.SetActivePainterModes(painter.GetActivePainterModes() | upeAutoFit);
  ASSERT_TRUE(painter.GetFitToView());
  ASSERT_FLOAT_EQ(painter.GetZoom(), 1.0f);
  QTest::keyClick(&painter, Qt::Key_Z);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.0f);
  EXPECT_TRUE(painter.GetFitToView()) << "nothing else changes when the zoom was 1.0";
}

TEST_F(Review177Frame, DeletingAUnitHoldsTheWriteLockUntilItsEnd) {
  ASSERT_FALSE(Qrbutil_ns::HeldLocks::Holds(&painter.GetLock()));
  // This call returns with the lock still held, so each call needs its EndDeleteUnit, or the
  // painter stays locked.
  painter.BeginDeleteUnit();
  EXPECT_TRUE(Qrbutil_ns::HeldLocks::Holds(&painter.GetLock()));
  painter.EndDeleteUnit();
  EXPECT_FALSE(Qrbutil_ns::HeldLocks::Holds(&painter.GetLock()));
  // No blink idents: ResetBlink makes no timer.
  painter.ResetBlink();
  // The timer is made on demand, and no blink idents were set in this test.
  EXPECT_EQ(painter.GetBlinkTimer(), nullptr);
}

TEST(Review177PainterSelection, ConnectorsAreHitThroughTheirRotationAndKeepTheHitPoint) {
  R177PlainPainter p(1200, 1200, {0, 0, 1000, 1000});
  ASSERT_EQ(p.painter.GetViewPos().x, 0.0f);
  struct Case {
    std::uint32_t kind;
    float angle;
    int x, y;
    bool hit;
  };
  // Half a turn about (50, 50) maps (85, 85) onto (15, 15), inside the area (10..20).
  for (const Case c : {Case{PCK_CONNECTOR, 180, 85, 85, true}, Case{PCK_CONNECTOR, 180, 15, 15, false},
                       Case{PCK_NETCONNECTION, 180, 85, 85, true}, Case{PCK_CONNECTOR, 0, 15, 15, true},
                       Case{PCK_RECT, 180, 85, 85, false}, Case{PCK_RECT, 180, 20, 20, true}}) {
    TPaintCmd cmd(PCT_CONNECTOR);
    cmd.Command = c.kind;
    TPaintCmdData entry;
    entry.Angle = c.angle;
    entry.PointA = {50, 50};
    // The action's Param1 of 1 picks the second entry, which carries the angle and the centre of
    // rotation. The first is a plain default.
    cmd.PaintData = {TPaintCmdData{}, entry};
    TUPCellAction action;
    action.Rect = {10, 10, 20, 20};
    action.Param1 = 1;
    action.ActionType = caClick;
    action.Cmd = &cmd;
    // For a connector the mouse point is turned before it is compared: half a turn takes (85, 85)
    // to (15, 15), a hit, and (15, 15) to (85, 85), a miss. A rectangle command ignores the angle,
    // and its corner (20, 20) still counts.
    EXPECT_EQ(p.painter.HitTest(action, c.x, c.y), c.hit) << "kind " << c.kind << " angle " << c.angle
                                                           << " at " << c.x << "," << c.y;
    if (c.hit && c.kind != PCK_RECT && c.angle == 180) {
      // The hit point is the turned one, in the unrotated frame of the area, and not the mouse
      // position of 85.
      EXPECT_NEAR(action.HitPoint.x, 15.0f, 0.01f);
      EXPECT_NEAR(action.HitPoint.y, 15.0f, 0.01f);
    }
  }
}

TEST_F(Review177Frame, DeleteAndInsertFireByTheSelectedCategoryAfterTheLock) {
  int deletes = 0, inserts = 0;
  bool held = false;
  painter.OnDelete = [&](TQRBUnitPainter*) {
    ++deletes;
    // Once seen as held, the flag stays true through all rows, so one check after the loop covers
    // every call. The counts show that the handlers ran.
    held = held || Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  painter.OnInsert = [&](TQRBUnitPainter*) {
    ++inserts;
    held = held || Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  struct Case {
    std::uint32_t category;
    int deletes, inserts;
  };
  // Category 1 answers both keys and 2, 4, 8, 16 and 64 answer Delete alone, while 0, 32 and 128
  // fire nothing.
  for (const Case c : {Case{1, 1, 1}, Case{2, 1, 0}, Case{4, 1, 0}, Case{8, 1, 0}, Case{16, 1, 0},
                       Case{64, 1, 0}, Case{0, 0, 0}, Case{32, 0, 0}, Case{128, 0, 0}}) {
    TPaintCmd cmd(c.category);
    cmd.ItemIdent = Mpd_ns::TUnitItemIdent(0, 21, 2);
    painter.SetSelectedCmd(&cmd);
    // The counters start anew for each row, after the selection is made and before the keys are
    // sent.
    deletes = inserts = 0;
    QTest::keyClick(&painter, Qt::Key_Delete);
    QTest::keyClick(&painter, Qt::Key_Insert);
    EXPECT_EQ(deletes, c.deletes) << "category " << c.category;
    EXPECT_EQ(inserts, c.inserts) << "category " << c.category;
    // The command is local to this round and the painter is not, so it is deselected before it
    // goes.
    painter.SetSelectedCmd(&EmptyPaintCmd());
  }
  EXPECT_FALSE(held) << "OnDelete and OnInsert fire after the painter lock is released";
  painter.OnDelete = nullptr;
  painter.OnInsert = nullptr;
}

TEST_F(Review177Frame, ARightClickOnEmptySpaceAndCtrlMountingAndOnClick) {
  {
    const TQRBRect d = painter.GetDiagramRect();
    const float ss = painter.GetScreenScale();
    // As in the click test, 0.6 of the fitting zoom leaves a margin around the drawing, where a
    // free point can be found.
    painter.SetZoom(0.6f * std::min(painter.width() / ((d.right - d.left) * ss),
                                    painter.height() / ((d.bottom - d.top) * ss)));
    painter.CenterView();
    Pass();
  }
  const std::vector<TUPCellAction> keys = ClearKeys();
  ASSERT_FALSE(keys.empty());
  const QPoint empty = EmptySpot();
  ASSERT_GE(empty.x(), 0);
  int clicks = 0;
  painter.OnClick = [&](TQRBUnitPainter*) { ++clicks; };
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  EXPECT_EQ(clicks, 1) << "OnClick after the release";
  ASSERT_EQ(painter.GetSelectedCmdsCount(), 1u);
  // A right click on empty space clears the selection.
  QTest::mouseClick(&painter, Qt::RightButton, {}, empty);
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 0u);
  // A right click on a key selects it.
  QTest::mouseClick(&painter, Qt::RightButton, {}, Centre(keys[0]));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 1u);
  // Ctrl with the left button: temporary mounting while it is held.
  painter.SetEnabledPainterModes(upeZoom | upeSetViewPos | upeMounting | upeMoveCmds);
  // The edit mode is set after the enabled modes were replaced, so upeMoveCmds is allowed and is
  // the mode to come back to.
  painter.SetEditmode(upeMoveCmds);
  // The press is on empty space, so the change of mode is tested apart from any hit on a key.
  QTest::mousePress(&painter, Qt::LeftButton, Qt::ControlModifier, empty);
  EXPECT_NE(painter.GetActivePainterModes() & UPM_TEMPMOUNTING, 0u);
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upeMounting));
  QTest::mouseRelease(&painter, Qt::LeftButton, Qt::ControlModifier, empty);
  EXPECT_EQ(painter.GetActivePainterModes() & UPM_TEMPMOUNTING, 0u);
  EXPECT_EQ(painter.GetEditMode(), static_cast<std::uint32_t>(upeMoveCmds));
  painter.OnClick = nullptr;
}

TEST_F(Review177Frame, TheMousePositionIsReportedInDrawingUnits) {
  // No real position comes near this start value, so it can not be mistaken for a reported one.
  float gotX = -1e9f, gotY = -1e9f;
  int calls = 0;
  painter.OnDiagramPosChanged = [&](float x, float y) {
    gotX = x;
    gotY = y;
    ++calls;
  };
  // A move without a button: the control follows the mouse as the user hovers.
  EXPECT_TRUE(painter.hasMouseTracking()) << "moves without a button reach the painter";
  {
    // The event is built by hand with no button pressed and sent straight to the painter. Direct
    // sending does not depend on mouse tracking, which is why that property is checked by itself
    // above.
    QMouseEvent hover(QEvent::MouseMove, QPointF(120, 90), painter.mapToGlobal(QPointF(120, 90)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&painter, &hover);
  }
  EXPECT_GT(calls, 0) << "hover move";
  // With the left button held the move reaches the handler in any case.
  calls = 0;
  QTest::mousePress(&painter, Qt::LeftButton, {}, QPoint(110, 80));
  QTest::mouseMove(&painter, QPoint(120, 90));
  ASSERT_GT(calls, 0) << "move with the button held";
  const float s = Scale();
  // The same conversion from pixel to drawing point, with the fraction kept: 120 / s less the view
  // position.
  EXPECT_NEAR(gotX, 120 / s - painter.GetViewPos().x, 0.01);
  EXPECT_NEAR(gotY, 90 / s - painter.GetViewPos().y, 0.01);
  QTest::mouseRelease(&painter, Qt::LeftButton, {}, QPoint(120, 90));
  painter.OnDiagramPosChanged = nullptr;
}

TEST_F(Review177Frame, AnEmptyBlinkListKeepsTheItemsBlinkingUntilReset) {
  std::vector<Mpd_ns::TUnitItemIdent> items;
  for (const TPaintCmd& c : painter.GetStorage().Cmds)
    if (c.Command == PCK_KEY) {
      items.push_back(c.ItemIdent);
      break;
    }
  ASSERT_EQ(items.size(), 1u);
  // Starts the timer, but no event loop runs in this test, so the ticks are the direct calls
  // below.
  painter.SetBlinkIdents(items);
  painter.OnTimerBlink();
  TPaintCmdsGroup* g = painter.GetStorage().FindItemGroup(items[0].GetWord());
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(g->Cmds.empty());
  TPaintCmd* c = g->Cmds.front();
  EXPECT_NE(c->StateFlags & PCF_BLINK, 0u);
  std::vector<Mpd_ns::TUnitItemIdent> none;
  // An empty list empties the stored idents but does not end the blinking: the group made from the
  // old list goes on toggling.
  painter.SetBlinkIdents(none);
  EXPECT_TRUE(painter.GetBlinkIdents().empty());
  painter.OnTimerBlink();
  EXPECT_EQ(c->StateFlags & PCF_BLINK, 0u) << "still toggling";
  painter.OnTimerBlink();
  EXPECT_NE(c->StateFlags & PCF_BLINK, 0u) << "still toggling";
  painter.GetBlinkTimer()->stop();
}

TEST(Review177PainterModes, SelectableTypesFireTheirEventOnlyOnAChange) {
  TQRBUnitPainter up;
  EXPECT_EQ(up.GetSelectableTypes(), 127u);
  int events = 0;
  up.OnSelectableTypesChanged = [&](TQRBUnitPainter*) { ++events; };
  up.SetSelectableTypes(127);
  EXPECT_EQ(events, 0);
  // 127 is the starting value, so the first call above was no change and this one is the first to
  // fire.
  up.SetSelectableTypes(33);
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(up.GetRegisterAction());
  up.SetSelectableTypes(33);
  EXPECT_EQ(events, 1);
}

// The export walk: a recording visitor sees phase 1 first, phase 4 last and the commands of the
// console's views in between.
struct R177Visitor : TPaintCmdPersistProvIntf {
  void PrepareCmd(TPaintCmd*) override {}
  // A phase may come without a view. The phase is recorded in any case, and the view is counted
  // when there is one.
  void VisitView(Hwinfo_ns::IHWPartView* view, Hwinfo_ns::IHWPartInfo*, Bo_ns::IBlockObject*,
                 const TEmbedOffsets*, std::int32_t phase, const TQRBPoint&) override {
    phases.push_back(phase);
    if (view) ++views;
  }
  void VisitCmd(Hwinfo_ns::IHWPartView*, Bo_ns::IBlockObject*, TPaintCmd* command,
                const TEmbedOffsets*, std::int32_t) override {
    // Keys are counted besides all commands, so that they can be compared with the keys in the
    // painter's storage.
    if (command && command->Command == PCK_KEY) ++keys;
    ++cmds;
  }
  std::vector<std::int32_t> phases;
  int views = 0, cmds = 0, keys = 0;
};

TEST_F(Review177Frame, TheExportWalkFeedsTheConsoleWithItsModulesToAVisitor) {
  R177Visitor v;
  painter.VisitUnitHWView(frame->AsMPO()->AsBO(), 1, &v);
  // At least two calls are needed for the first and the last phase to be different entries.
  ASSERT_GE(v.phases.size(), 2u);
  EXPECT_EQ(v.phases.front(), 1);
  EXPECT_EQ(v.phases.back(), 4);
  EXPECT_GT(v.views, 0);
  std::size_t keysShown = 0;
  for (const TPaintCmd& c : painter.GetStorage().Cmds) keysShown += c.Command == PCK_KEY;
  EXPECT_GT(v.cmds, 0);
  // An exact match shows that each key is walked once: a module left out or visited twice would
  // change the number.
  EXPECT_EQ(static_cast<std::size_t>(v.keys), keysShown) << "the modules' keys are walked too";
}

// The painter as the program shows a console: the application started with its built-in
// database, the sample device added to the new project, the frame with its modules shown; a
// user's wheel, click and Delete key.
TEST(Review177RunningApp, TheWheelZoomsAClickSelectsAndDeleteFiresOnceAfterTheLock) {
  // The application is declared first and so is destroyed last, after the painter that shows its
  // data.
  QrbTest::RunningApp app;
  ASSERT_NE(app.Manager(), nullptr);
  Mpd_ns::TNetDevice* device = QrbTest::AddSampleNetDevice(*app.Manager(), L"Hall");
  ASSERT_NE(device, nullptr);
  Mpd_ns::IIOUnit* frame = device->GetIOUnit(20);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
  TQRBUnitPainter painter;
  painter.resize(500, 400);
  painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
  ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
  painter.SetFitToView(false);
  painter.SetCenterViewOn(false);
  painter.SetEnabledPainterModes(upeZoom | upeSetViewPos);
  painter.show();
  // Runs the event loop until the window is on screen, so the input below meets a control that is
  // really shown.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&painter));
  {
    const TQRBRect d = painter.GetDiagramRect();
    const float ss = painter.GetScreenScale();
    // 0.8 of the fitting zoom keeps the whole drawing in view with a small margin, so that its
    // keys can be reached by a click.
    painter.SetZoom(0.8f * std::min(painter.width() / ((d.right - d.left) * ss),
                                    painter.height() / ((d.bottom - d.top) * ss)));
    painter.DoPositionView(TQRBPointF{});
    painter.CenterView();
  }
  painter.SetRegisterAction(true);
  {
    TUPRecordingGraphics g;
    painter.RenderPass(g, painter.width(), painter.height());
  }
  const float z = painter.GetZoom();
  QWheelEvent wheel(QPointF(250, 200), painter.mapToGlobal(QPointF(250, 200)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&painter, &wheel);
  EXPECT_NEAR(painter.GetZoom() - z, 0.05f, 1e-4);
  // The wheel changed the zoom, so the hit areas are made again before a key is looked for.
  painter.SetRegisterAction(true);
  {
    TUPRecordingGraphics g;
    painter.RenderPass(g, painter.width(), painter.height());
  }
  const TUPCellAction* key = nullptr;
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (a.ActionType != caClick || a.Cmd->Command != PCK_KEY) continue;
    TUPCellAction found;
    const QPoint c((a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2);
    // The centre must lie inside the control and belong to this key, not to an area above it, or
    // the click would miss or select something else.
    if (c.x() > 0 && c.y() > 0 && c.x() < painter.width() && c.y() < painter.height() &&
        painter.FindBestAction(c.x(), c.y(), found, caClick) && found.Cmd == a.Cmd) {
      key = &a;
      break;
    }
  }
  ASSERT_NE(key, nullptr) << "no key in view: " << painter.GetCellActions()->size() << " areas, "
                          << painter.GetStorage().Cmds.size() << " commands, zoom " << painter.GetZoom();
  int selects = 0, deletes = 0;
  bool held = true;
  painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
  painter.OnDelete = [&](TQRBUnitPainter*) {
    ++deletes;
    held = Qrbutil_ns::HeldLocks::Holds(&painter.GetLock());
  };
  // key points into the painter's list of hit areas, which a repaint may replace. The command is
  // kept by itself because it is needed after the click.
  const TPaintCmd* keyCmd = key->Cmd;
  QTest::mouseClick(&painter, Qt::LeftButton, {},
                    QPoint((key->Rect.left + key->Rect.right) / 2, (key->Rect.top + key->Rect.bottom) / 2));
  EXPECT_EQ(selects, 1);
  ASSERT_NE(painter.GetSelectedCmdPtr(), nullptr);
  EXPECT_EQ(painter.GetSelectedCmdPtr()->ItemIdent.GetWord(), keyCmd->ItemIdent.GetWord());
  QTest::keyClick(&painter, Qt::Key_Delete);
  EXPECT_EQ(deletes, 1);
  EXPECT_FALSE(held);
  // The picture with the selected key and a blinking one, for a look.
  std::vector<Mpd_ns::TUnitItemIdent> blink{keyCmd->ItemIdent};
  painter.SetBlinkIdents(blink);
  painter.OnTimerBlink();
  painter.update();
  // Lets the event loop paint the update. 50 milliseconds are well below the blink interval of
  // 500, so the key is still in its blinking state in the picture.
  QTest::qWait(50);
  const QImage picture = painter.grab().toImage();
  EXPECT_FALSE(picture.isNull());
  // The result of saving is not checked, so the test does not depend on the folder being writable.
  picture.save(QString::fromStdString(std::string("/tmp/review177-painter.png")));
  painter.ResetBlink();
  painter.OnSelect = nullptr;
  painter.OnDelete = nullptr;
}

}  // namespace
}  // namespace Unitpainter_ns
