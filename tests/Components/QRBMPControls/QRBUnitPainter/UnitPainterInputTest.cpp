// The painter on the sample's Frame-4 with two Fader-4 modules, driven as a user drives it:
// the hit areas a pass registers, clicks that select and clear, toggling with several
// selected, panning past its threshold, the wheel and the keys zooming around the mouse, Delete
// and Insert after the lock, a module's drag that keeps its own drop areas off; and the marking
// of items (blinking, formatters, data nodes), the command-map dump and the export walk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <stdexcept>
#include <thread>

#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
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

using Basecontrol::TMouseButton;

struct TInputRecordingController : TQRBUnitsEditViewCBInterf {
  // The incremented counter is above 0, so the answer is true and the painter's request to join is
  // accepted.
  bool AddView(TQRBUnitsEditViewInterf*) override { return ++added > 0; }
  void RemoveView(TQRBUnitsEditViewInterf*) override { ++removed; }
  void OnViewSelectionChanged(TQRBUnitsEditViewInterf*) override { ++changes; }
  int added = 0, removed = 0, changes = 0;
};

struct UnitPainterInput : ::testing::Test {
  // The modules with the idents 21 and 22 are plugged into ports 1 and 3 of frame 20 before the
  // view is built, so that its commands include them. A failed ASSERT here makes the test
  // framework skip the test body. The final pass gives the tests hit areas to work with.
  void SetUp() override {
    device = scope.AddSampleDevice(L"Hall");
    ASSERT_NE(device, nullptr);
    frame = device->GetIOUnit(20);
    ASSERT_TRUE(frame->ConnectPart(1, device->GetIOUnit(21), 1, false));
    ASSERT_TRUE(frame->ConnectPart(3, device->GetIOUnit(22), 1, false));
    painter.resize(500, 400);
    painter.SetDataBase(Mpd_ns::GetModelHWInfoDB());
    ASSERT_TRUE(painter.SetPartView(frame->AsMPO()->AsBO(), nullptr, false, {}, 1.0f, 1));
    painter.SetFitToView(false);
    painter.SetCenterViewOn(false);
    painter.SetEnabledPainterModes(upeZoom | upeSetViewPos);
    Pass();
  }
  // Renders into a recording graphics object, so the hit areas are registered without a visible
  // window. Areas are in pixels: after a change of zoom or view position a test has to run this
  // again before it aims at anything.
  void Pass() {
    painter.SetRegisterAction(true);
    TUPRecordingGraphics g;
    painter.RenderPass(g, painter.width(), painter.height());
  }
  // The click areas of the keys, in registration order.
  std::vector<TUPCellAction> KeyClicks() {
    // The result holds copies, so a later pass does not change the rectangles a test has read. For
    // the same reason they go stale when the view moves. The Cmd pointers still refer to the
    // painter's own commands. Without registered areas the list is empty.
    std::vector<TUPCellAction> keys;
    if (const TUPCellActions* all = painter.GetCellActions())
      for (const TUPCellAction& a : *all)
        if (a.ActionType == caClick && a.Cmd->Command == PCK_KEY) keys.push_back(a);
    return keys;
  }
  static QPoint Centre(const TUPCellAction& a) {
    // Whole-number halving, so an area from 10 to 21 gives 15, which lies inside the area.
    return {(a.Rect.left + a.Rect.right) / 2, (a.Rect.top + a.Rect.bottom) / 2};
  }
  // A point of the paint area that no hit area covers.
  QPoint EmptySpot() {
    // Tries a grid of 7 pixels and counts the right and bottom edges as covered, just as the
    // painter's hit test does. It needs a pass beforehand, since it reads the action list
    // directly, and it answers {-1, -1} when every grid point is covered.
    for (int y = 2; y < painter.height(); y += 7)
      for (int x = 2; x < painter.width(); x += 7) {
        bool covered = false;
        for (const TUPCellAction& a : *painter.GetCellActions())
          covered = covered || (x >= a.Rect.left && x <= a.Rect.right && y >= a.Rect.top && y <= a.Rect.bottom);
        if (!covered) return {x, y};
      }
    return {-1, -1};
  }
  // The delta goes into the vertical angle of the event, where Qt counts 120 for one notch of a
  // common wheel. sendEvent delivers it at once, so the zoom can be checked right after the call.
  void Wheel(QPoint at, int delta) {
    QWheelEvent event(at, painter.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&painter, &event);
  }

  // Members are destroyed in reverse order, so the painter goes before the scope that provided the
  // devices it shows. Keep the scope declared above it.
  QrbTest::SampleNetDeviceScope scope;
  Mpd_ns::TNetDevice* device = nullptr;
  Mpd_ns::IIOUnit* frame = nullptr;
  TQRBUnitPainter painter;
};

TEST_F(UnitPainterInput, APassRegistersPixelAreasOfEveryTypeWithTheirNames) {
  painter.MoveViewTo({-40, -30});
  Pass();
  const TUPCellActions* actions = painter.GetCellActions();
  ASSERT_NE(actions, nullptr);
  std::map<std::int32_t, int> types;
  for (std::size_t i = 0; i < actions->size(); ++i) {
    const TUPCellAction& a = (*actions)[i];
    EXPECT_EQ(a.Trigger, 0xFFEB);
    EXPECT_EQ(a.Index, i);
    EXPECT_TRUE(a.IsEnabled);
    // Reading a missing type from the map below gives 0, so the comparisons are of counts and do
    // not by themselves prove that a type occurs.
    ++types[a.ActionType];
  }
  // Keys, displays and encoders register a click and a drag-over each.
  EXPECT_EQ(types[caClick], types[caDragOver]);
  EXPECT_EQ(types[caDblClick], types[caRClick]);
  // A key's area is its drawing area moved by the view and scaled, in whole pixels.
  const TUPCellAction key = KeyClicks().front();
  const TPaintCmd& cmd = *key.Cmd;
  const float s = painter.GetScreenScale() * painter.GetZoom();
  const TKeyDrawInfo* info = cmd.GetKeyDrawInfo();
  ASSERT_NE(info, nullptr);
  // Half the width is taken off because X1 marks the middle of the key. With X1 100, an offset of
  // 20 and a width of 30 the left edge is 105 units; the view at -40 makes it 65, and at a scale
  // of 0.5 that is 32.5, rounded to 33 pixels.
  const auto left = static_cast<std::int32_t>(cmd.X1 + cmd.DrawOffset.x - info->PKWidth / 2);
  EXPECT_EQ(key.Rect.left, static_cast<std::int32_t>(std::lround((left - 40) * s)));
  const std::pair<std::int32_t, const wchar_t*> names[] = {
      {0, L"caUndefined"}, {1, L"caClick"}, {2, L"caDblClick"}, {3, L"caDragOver"}, {4, L"caRClick"},
      {5, L"caMove"},      {6, L"caUp"},    {7, L"caDown"},     {8, L"UNKNOWN"},    {-1, L"UNKNOWN"}};
  // The pairs tie each number to its name, so a reordered enumeration fails here; 8 and -1 stand
  // for the values beyond both ends.
  for (const auto& [type, name] : names) EXPECT_STREQ(CellActionTypeToStr(type), name);
}

TEST_F(UnitPainterInput, TheLaterAreaWinsAndEdgesHit) {
  const std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_GE(keys.size(), 2u);
  const TUPCellAction& k = keys[0];
  TUPCellAction found;
  const QPoint mid = Centre(k);
  // One point on the right edge and one on the bottom edge: both edges belong to the area. The
  // test compares indices instead of commands because a neighbour registered later may share the
  // edge and then rightly wins.
  for (const QPoint p : {QPoint(k.Rect.right, mid.y()), QPoint(mid.x(), k.Rect.bottom)}) {
    // The key's own area or one registered after it that also covers the point.
    ASSERT_TRUE(painter.FindBestAction(p.x(), p.y(), found, caClick));
    EXPECT_GE(found.Index, k.Index);
    EXPECT_TRUE(p.x() >= found.Rect.left && p.x() <= found.Rect.right && p.y() >= found.Rect.top &&
                p.y() <= found.Rect.bottom);
  }
  EXPECT_FALSE(painter.FindBestAction(k.Rect.right + 1, k.Rect.bottom + 1, found, caDown) );
  // Two areas over one point: ExistActions answers the later first, FindBestAction takes it.
  TUPCellActions over;
  const QPoint c = Centre(k);
  ASSERT_TRUE(painter.ExistActions(c.x(), c.y(), over, caDragOver));
  // The front entry is the key itself, so its drag-over area was registered after that of anything
  // lying beneath it.
  EXPECT_EQ(over.front().Cmd, k.Cmd);
  // caMove, caUp and caDown are never registered.
  for (std::int32_t type : {caMove, caUp, caDown, caUndefined})
    EXPECT_FALSE(painter.RunBestAction(c.x(), c.y(), type)) << type;
}

// The select counter runs through the whole test: 1 and 2 for two clicks on the same key, 3 for
// the click that clears, and 4 to 6 for three clicks with several selected. An added click moves
// all the later numbers.
TEST_F(UnitPainterInput, AClickSelectsAKeyEmptySpaceClearsAndSeveralToggle) {
  TInputRecordingController controller;
  EXPECT_TRUE(painter.SetEditController(&controller));
  int selects = 0;
  painter.OnSelect = [&](TQRBUnitPainter*) { ++selects; };
  std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_GE(keys.size(), 2u);
  const std::vector<std::wstring> lines =
      QrbTest::CaptureLog([&] { QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0])); });
  EXPECT_EQ(selects, 1);
  // The controller is told once for the click, in step with OnSelect.
  EXPECT_EQ(controller.changes, 1);
  EXPECT_EQ(painter.GetSelectedCmdPtr(), keys[0].Cmd);
  EXPECT_EQ(painter.GetSelectedType(), static_cast<std::uint32_t>(PCT_KEY));
  std::size_t logged = 0;
  for (const std::wstring& line : lines)
    logged += line.find(L"UP::DoSelect this(0x") != std::wstring::npos &&
              line.find(L"changed(true)") != std::wstring::npos;
  EXPECT_EQ(logged, 1u);
  // The same key again is reported again, still one key selected.
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  EXPECT_EQ(selects, 2);
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 1u);
  // Empty space beside the drawing clears the selection.
  painter.SetZoom(0.2f);
  painter.MoveViewTo({0, 0});
  Pass();
  // At zoom 0.2 the drawing is small enough to leave free space; the check that follows stops the
  // test if no free spot was found, instead of clicking at -1.
  const QPoint empty = EmptySpot();
  ASSERT_GE(empty.x(), 0);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, empty);
  EXPECT_EQ(selects, 3);
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 0u);
  // With several selected a second click takes a key off and still reports a change.
  painter.SetZoom(1.0f);
  painter.MoveViewTo({0, 0});
  Pass();
  // The keys are read again because the rectangles have to match the latest pass.
  keys = KeyClicks();
  painter.SetActivePainterMode(UPM_MULTISELECT, true, false);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[1]));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 2u);
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  EXPECT_EQ(painter.GetSelectedCmdsCount(), 1u);
  EXPECT_FALSE(painter.IsCmdSelected(keys[0].Cmd));
  EXPECT_EQ(selects, 6);
  // Without a unit on show the controller hears nothing.
  painter.SetPartView(nullptr, nullptr, false, {}, 1.0f, 1);
  EXPECT_FALSE(painter.SetSelectedCmd(nullptr));
  // The controller is a local object and ends before the fixture's painter, so it has to be
  // detached here; that is also what raises its removal count to 1.
  painter.SetEditController(nullptr);
  EXPECT_EQ(controller.removed, 1);
}

// The threshold applies to each axis by itself: {3, 3} is about 4.2 pixels from the press and
// still does not pan, while {4, 0} does. The distance is measured from the press, not from the
// previous move.
TEST_F(UnitPainterInput, ThreePixelsDoNotPanFourDo) {
  painter.SetZoom(2.0f);
  painter.MoveViewTo({-200, -200});
  painter.SetPanOn(true);
  const QPoint start(200, 200);
  // The position is read back instead of being taken as -200, because MoveViewTo may clamp it.
  const Qrbpaint_ns::TQRBPointF before = painter.GetViewPos();
  QTest::mousePress(&painter, Qt::LeftButton, {}, start);
  QTest::mouseMove(&painter, start + QPoint(3, 3));
  EXPECT_FALSE(painter.GetIsPanning());
  EXPECT_EQ(painter.GetViewPos().x, before.x);
  QTest::mouseMove(&painter, start + QPoint(4, 0));
  EXPECT_TRUE(painter.GetIsPanning());
  const float s = painter.GetScreenScale() * painter.GetZoom();
  // The pixels are turned into whole drawing units, so at 2 pixels per unit the 4 pixels move the
  // view by 2. All 4 count, including the ones that were needed to pass the threshold.
  EXPECT_EQ(painter.GetViewPos().x, before.x + std::lround(4 / s));
  QTest::mouseRelease(&painter, Qt::LeftButton, {}, start + QPoint(4, 0));
  EXPECT_FALSE(painter.GetIsPanning());
  // The release ends the drag, not the pan mode, so the next press can pan again.
  EXPECT_TRUE(painter.GetPanOn());
}

TEST_F(UnitPainterInput, TheWheelAndZZoomAroundTheMouse) {
  painter.SetZoom(1.5f);
  painter.MoveViewTo({-300, -200});
  const QPoint at(230, 170);
  // The painter zooms around the mouse, so the real cursor must stand where the wheel events claim
  // to be. Some platforms do not let a program place it, and there the test is skipped.
  QCursor::setPos(painter.mapToGlobal(at));
  if (painter.mapFromGlobal(QCursor::pos()) != at) GTEST_SKIP() << "no cursor on this platform";
  const Qrbpaint_ns::TQRBPoint under = painter.ClientToDiagram({at.x(), at.y()});
  // Half a notch does not zoom, and 360, which is three notches in one event, still makes a single
  // step of 0.05. The size of the delta beyond one notch therefore has no effect.
  Wheel(at, 60);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.5f);
  Wheel(at, 360);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.55f);
  const Qrbpaint_ns::TQRBPoint after = painter.ClientToDiagram({at.x(), at.y()});
  // The same drawing point has to stay under the mouse. A tolerance of 2 units is left because the
  // positions are rounded.
  EXPECT_NEAR(after.x, under.x, 2);
  EXPECT_NEAR(after.y, under.y, 2);
  Wheel(at, -120);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.5f);
  // The keys step by 0.1, twice the step of the wheel, and Z goes straight back to 1.
  QTest::keyClick(&painter, Qt::Key_Asterisk);
  EXPECT_NEAR(painter.GetZoom(), 1.6f, 1e-5);
  QTest::keyClick(&painter, Qt::Key_Underscore);
  EXPECT_NEAR(painter.GetZoom(), 1.5f, 1e-5);
  QTest::keyClick(&painter, Qt::Key_Z);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 1.0f);
  // Limits.
  painter.SetZoom(5);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 3.0f);
  painter.SetZoom(0);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 0.01f);
  int modified = 0;
  painter.OnModified = [&](TQRBUnitPainter*) { ++modified; };
  // The zoom already stands at its lower limit of 0.01, so setting it again is no change and
  // raises no event.
  painter.SetZoom(0.01f);
  EXPECT_EQ(modified, 0);
  // Without upeZoom the wheel does nothing.
  painter.SetEnabledPainterModes(upeSetViewPos);
  Wheel(at, 120);
  EXPECT_FLOAT_EQ(painter.GetZoom(), 0.01f);
}

// The step is 50 drawing units whatever the zoom is; at zoom 2 it covers twice as many pixels as
// at zoom 1. Starting well inside the drawing keeps the steps clear of the clamp, and each pair of
// keys returns to the start.
TEST_F(UnitPainterInput, TheViewKeysMoveByFiftyUnits) {
  painter.SetZoom(2.0f);
  painter.MoveViewTo({-300, -300});
  const Qrbpaint_ns::TQRBPointF start = painter.GetViewPos();
  QTest::keyClick(&painter, Qt::Key_A);
  EXPECT_EQ(painter.GetViewPos().x, start.x + 50);
  QTest::keyClick(&painter, Qt::Key_D);
  EXPECT_EQ(painter.GetViewPos().x, start.x);
  QTest::keyClick(&painter, Qt::Key_W);
  EXPECT_EQ(painter.GetViewPos().y, start.y + 50);
  QTest::keyClick(&painter, Qt::Key_S);
  EXPECT_EQ(painter.GetViewPos().y, start.y);
}

TEST_F(UnitPainterInput, DeleteAndInsertFireAfterTheLock) {
  const std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_FALSE(keys.empty());
  QTest::mouseClick(&painter, Qt::LeftButton, {}, Centre(keys[0]));
  int deletes = 0;
  bool freeInside = false;
  // The handler has to run without the painter's lock, so that an owner can change the unit from
  // it. A second thread tries the lock, because the handler's own thread would prove nothing if
  // the lock lets its holder in again.
  painter.OnDelete = [&](TQRBUnitPainter* sender) {
    ++deletes;
    // Another thread takes the painter's lock while the handler runs.
    std::atomic<bool> taken{false};
    std::thread other([&] {
      sender->GetLock().WriteLock("test");
      taken = true;
      sender->GetLock().WriteUnlock();
    });
    // Joining first guarantees that the flag is final when it is read. If the painter still held
    // the lock, the join would not return, so such a mistake shows up as a test that hangs.
    other.join();
    freeInside = taken;
  };
  QTest::keyClick(&painter, Qt::Key_Delete);
  EXPECT_EQ(deletes, 1);
  EXPECT_TRUE(freeInside);
  int inserts = 0;
  painter.OnInsert = [&](TQRBUnitPainter*) { ++inserts; };
  QTest::keyClick(&painter, Qt::Key_Insert);
  // A key is no unit: Insert acts only on a selected unit.
  EXPECT_EQ(inserts, 0);
}

// The press with Control selects the drawing but does not yet drag it; the move of 6 pixels starts
// the drag. From then on the module's own drop areas are disabled, so that it cannot be dropped on
// itself, and the release enables them again.
TEST_F(UnitPainterInput, ADraggedModulesOwnDropAreasStayOff) {
  painter.SetEnabledPainterModes(upeZoom | upeMounting);
  painter.SetEditmode(upeMounting);
  Pass();
  // A drawing of the first module, as the mounting mode's selectable types allow.
  std::vector<TUPCellAction> keys;
  for (const TUPCellAction& a : *painter.GetCellActions())
    if (a.ActionType == caClick && a.Cmd->ItemIdent.unit == 21) keys.push_back(a);
  ASSERT_FALSE(keys.empty());
  // A copy is taken because the pass during the drag registers the areas anew.
  const TUPCellAction pick = keys.front();
  const std::uint16_t module = pick.Cmd->OwnerIdent.unit;
  const QPoint at = Centre(pick);
  QTest::mousePress(&painter, Qt::LeftButton, Qt::ControlModifier, at);
  EXPECT_EQ(painter.GetSelectedCmdPtr(), pick.Cmd);
  EXPECT_FALSE(painter.IsDragging());
  QTest::mouseMove(&painter, at + QPoint(6, 0));
  ASSERT_TRUE(painter.IsDragging());
  std::size_t off = 0, on = 0;
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (a.ActionType != caDragOver) continue;
    // A drawing belongs to the module by its owner or by its item, so both idents are compared.
    // Each foreign drop area must stay enabled, and the counters make sure that both kinds were
    // met at all.
    const bool own = a.Cmd->OwnerIdent.unit == module || a.Cmd->ItemIdent.unit == module;
    if (own && !a.IsEnabled) ++off;
    if (!own && a.IsEnabled) ++on;
    if (!own) {
      EXPECT_TRUE(a.IsEnabled);
    }
  }
  EXPECT_GT(off, 0u);
  EXPECT_GT(on, 0u);
  // A pass during the drag keeps them off.
  Pass();
  // The pass registers new areas, so it has to switch the module's own ones off again by itself; a
  // flag set once at the start of the drag would be lost.
  for (const TUPCellAction& a : *painter.GetCellActions()) {
    if (a.ActionType == caDragOver && a.Cmd->ItemIdent.unit == module) {
      EXPECT_FALSE(a.IsEnabled);
    }
  }
  QTest::mouseRelease(&painter, Qt::LeftButton, Qt::ControlModifier, at + QPoint(6, 0));
  EXPECT_FALSE(painter.IsDragging());
  for (const TUPCellAction& a : *painter.GetCellActions()) EXPECT_TRUE(a.IsEnabled);
}

TEST_F(UnitPainterInput, SourceIdentOfADragByTheSelectedCommand) {
  // An ident word has the unit in its upper 16 bits and the item in the lower ones: 0x00050003 is
  // item 3 of unit 5. In the row with embedPort 7 the unit 5 is kept and the port replaces the
  // item, which gives 0x00050007. A null log means that the case must stay silent.
  struct Row {
    const char* name;
    std::uint32_t options;
    std::uint32_t item, remote, embed, owner;
    std::uint16_t embedPort;
    bool useStart;
    std::uint32_t result;
    const wchar_t* log;
  };
  const Row rows[] = {
      {"embed port, no remote port, no embed", 0x80000000u, 0x00050003, 0x00060000, 0, 0x00050000, 0,
       true, 0x00050000, L"use startident of current selected embed-port-paintcommand."},
      {"embed port with a child", 0x80000000u, 0x00050003, 0x00060002, 0x00050001, 0x00050000, 0,
       true, 0x00060002, L"use ident from embed-child of current selected embed-port-paintcommand."},
      {"embed port in a parent", 0x80000000u, 0x00050003, 0, 0x00040001, 0x00050000, 7,
       true, 0x00050007, L"use ParentPort of current selected embed-port-paintcommand insteadof ElemID.ItemID(3)."},
      {"embed port, remote port, no embed", 0x80000000u, 0x00050003, 0x00060002, 0, 0x00050000, 0,
       true, 0x00050003, nullptr},
      {"item 0", 0, 0x00050000, 0, 0, 0x00040000, 0, true, 0x00050000,
       L"use ident from current selected paintcommand."},
      {"item, start", 0, 0x00050003, 0, 0, 0x00040000, 0, true, 0x00040000,
       L"use startident of current selected none-embed-port-paintcommand."},
      {"item, no start", 0, 0x00050003, 0, 0, 0x00040000, 0, false, 0x00050003, nullptr},
  };
  // The rows use commands of the type PCT_KEY, which can be selected only if the selectable types
  // admit them.
  painter.SetSelectableTypes(0xFF);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TPaintCmd command(std::uint32_t{PCT_KEY});
    command.Category = PCT_KEY;
    command.Options = row.options;
    command.ItemIdent.SetWord(row.item);
    command.RemoteIdent.SetWord(row.remote);
    command.EmbedIdent.SetWord(row.embed);
    command.OwnerIdent.SetWord(row.owner);
    command.EmbedPort = row.embedPort;
    painter.SetSelectedCmd(&command);
    Mpd_ns::TUnitItemIdent result;
    const std::vector<std::wstring> lines =
        QrbTest::CaptureLog([&] { result = painter.GetSrcDraggedUnitID(row.useStart); });
    EXPECT_EQ(result.GetWord(), row.result);
    std::size_t found = 0;
    for (const std::wstring& line : lines) found += line.find(L"UP:GetSrcDraggedUnitID") != std::wstring::npos;
    if (!row.log) {
      EXPECT_EQ(found, 0u);
      continue;
    }
    bool text = false;
    for (const std::wstring& line : lines) text = text || line.find(row.log) != std::wstring::npos;
    EXPECT_TRUE(text);
    painter.SetSelectedCmd(nullptr);
  }
}

TEST_F(UnitPainterInput, HighlightCoversTheItemGroupAndTheDropTargetItsNode) {
  const std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_GE(keys.size(), 2u);
  int highlights = 0;
  painter.OnHighlight = [&](TQRBUnitPainter*) { ++highlights; };
  EXPECT_TRUE(painter.SetHighlightedCmd(keys[0].Cmd));
  EXPECT_NE(keys[0].Cmd->StateFlags & PCF_HIGHLIGHTED, 0u);
  // Setting the same command again is no change and raises no event, which is why the counter
  // below stands at 2 after three calls.
  EXPECT_FALSE(painter.SetHighlightedCmd(keys[0].Cmd));
  EXPECT_TRUE(painter.SetHighlightedCmd(keys[1].Cmd));
  // The highlight moves with the command, so the flag has to be taken off the previous item.
  EXPECT_EQ(keys[0].Cmd->StateFlags & PCF_HIGHLIGHTED, 0u);
  EXPECT_EQ(highlights, 2);
  EXPECT_TRUE(painter.SetDestDragged(keys[1].Cmd));
  // The change flag is read before the repeated call, so it describes the first one.
  EXPECT_TRUE(painter.GetDragDestCmdChanged());
  EXPECT_FALSE(painter.SetDestDragged(keys[1].Cmd));
  EXPECT_EQ(painter.GetDragOverHitNode(), nullptr);
  // The target is known by its ident even though there is no data node for it.
  EXPECT_EQ(painter.GetDestDraggedID(), keys[1].Cmd->ItemIdent);
}

TEST_F(UnitPainterInput, DeletingAUnitHoldsTheLockAndLetsItGoAlsoWhenTheNewViewThrows) {
  const auto lockFree = [&] {
    std::atomic<bool> taken{false};
    std::thread other([&] {
      painter.GetLock().WriteLock("test");
      taken = true;
      painter.GetLock().WriteUnlock();
    });
    // A held lock keeps the other thread waiting; it is let go below in that case.
    for (int i = 0; i < 50 && !taken; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool free = taken;
    return std::pair<bool, std::thread>(free, std::move(other));
  };
  // The lock is taken here and kept until EndDeleteUnit, so no other thread can use the view
  // between the two calls.
  painter.BeginDeleteUnit();
  auto [heldFree, waiter] = lockFree();
  EXPECT_FALSE(heldFree);
  // The new view's first data node throws.
  painter.OnLinkedNodeInit = [](TQRBUnitPainter*, TQrbUPDataNode*) -> bool {
    throw std::runtime_error("node refused");
  };
  EXPECT_THROW(painter.EndDeleteUnit(), std::runtime_error);
  // The waiting thread gets the lock only when EndDeleteUnit lets it go, so this join has to come
  // after that call; placed earlier it would wait for ever.
  waiter.join();
  // The throwing handler is removed so that later work on the painter does not run into it.
  painter.OnLinkedNodeInit = nullptr;
  auto [freeAfter, other] = lockFree();
  other.join();
  EXPECT_TRUE(freeAfter);
}

// ---- marking

TEST_F(UnitPainterInput, BlinkTicksToggleExactlyTheCommandsOfTheItems) {
  const std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_GE(keys.size(), 3u);
  // The idents are given in the reverse order of the keys because SetBlinkIdents sorts the
  // caller's list in place, which the next check relies on.
  std::vector<Mpd_ns::TUnitItemIdent> idents = {keys[2].Cmd->ItemIdent, keys[0].Cmd->ItemIdent};
  painter.SetBlinkIdents(idents);
  EXPECT_LT(idents[0].GetWord(), idents[1].GetWord());
  ASSERT_NE(painter.GetBlinkTimer(), nullptr);
  EXPECT_EQ(painter.GetBlinkTimer()->interval(), 500);
  EXPECT_TRUE(painter.GetBlinkTimer()->isActive());
  std::set<const TPaintCmd*> expected;
  // A whole item group blinks, not just the command that was clicked, so the expected set is
  // gathered from the groups of both idents.
  for (const Mpd_ns::TUnitItemIdent& ident : idents)
    for (TPaintCmd* c : painter.GetStorage().FindItemGroup(ident.GetWord())->Cmds) expected.insert(c);
  const auto blinking = [&] {
    std::set<const TPaintCmd*> on;
    // All commands are searched, so a flag on a command outside the expected groups also fails the
    // comparison.
    for (const TPaintCmd& c : painter.GetStorage().Cmds)
      if (c.StateFlags & PCF_BLINK) on.insert(&c);
    return on;
  };
  // The ticks are called by hand instead of waiting 500 ms for each. The first turns the flags on,
  // the second off and the third on again.
  painter.OnTimerBlink();
  EXPECT_EQ(blinking(), expected);
  painter.OnTimerBlink();
  EXPECT_TRUE(blinking().empty());
  painter.OnTimerBlink();
  EXPECT_EQ(blinking(), expected);
  // The same idents in another order change nothing; an empty list keeps them blinking.
  std::vector<Mpd_ns::TUnitItemIdent> again = {idents[1], idents[0]};
  // The list is compared after sorting, so the same idents in another order do not restart the
  // blinking: the next tick is the fourth and turns the flags off. If the phase had been reset, it
  // would turn them on.
  painter.SetBlinkIdents(again);
  painter.OnTimerBlink();
  EXPECT_TRUE(blinking().empty());
  std::vector<Mpd_ns::TUnitItemIdent> none;
  painter.SetBlinkIdents(none);
  painter.OnTimerBlink();
  EXPECT_EQ(blinking(), expected);
  // A new list, and a reset that stops at once.
  std::vector<Mpd_ns::TUnitItemIdent> other = {keys[1].Cmd->ItemIdent};
  painter.SetBlinkIdents(other);
  painter.OnTimerBlink();
  // The old items were lit when the list was replaced. Equal counts show that their flags were
  // cleared and that the new group starts with its lit phase.
  EXPECT_EQ(blinking().size(), painter.GetStorage().FindItemGroup(other[0].GetWord())->Cmds.size());
  painter.ResetBlink();
  EXPECT_TRUE(blinking().empty());
  EXPECT_FALSE(painter.GetBlinkTimer()->isActive());
}

TEST_F(UnitPainterInput, FormattersFlagColoursAndSelectors) {
  // Equal pairs of colours share one entry, so the repeated call returns 5 again, and a new pair
  // gets the next index.
  EXPECT_EQ(painter.SetFormatter(0xFF112233, 0xFF445566), 5);
  EXPECT_EQ(painter.SetFormatter(0xFF112233, 0xFF445566), 5);
  EXPECT_EQ(painter.SetFormatter(0xFF000001, 0xFF000002), 6);
  painter.SetCmdFlagPenColor(PCF_COMPATIBLE, 0xFF999966);
  painter.SetCmdFlagBrushColor(PCF_COMPATIBLE, 0xFF99CC66);
  const std::int32_t entry = TUPCmdFormatters::IndexOfFlag(PCF_COMPATIBLE);
  EXPECT_EQ(painter.GetFormatters().GetPenColor(entry), 0xFF999966u);
  EXPECT_EQ(painter.GetFormatters().GetBrushColor(entry), 0xFF99CC66u);
  const std::vector<TUPCellAction> keys = KeyClicks();
  ASSERT_FALSE(keys.empty());
  // A selector takes effect at the next pass.
  painter.SetPCmdFmtrSelectors({{keys[0].Cmd->ItemIdent, PCT_KEY, 5}});
  // Setting the selectors puts the index to -2, and it stays there until a pass chooses the entry
  // anew. Reading the colours before that pass would give old values.
  EXPECT_EQ(keys[0].Cmd->FormatterIndex, -2);
  Pass();
  EXPECT_EQ(keys[0].Cmd->FormatterIndex, 5);
  // The second colour of the pair is the brush colour, so this shows that formatter 5 was applied
  // and not merely recorded.
  EXPECT_EQ(keys[0].Cmd->BrushColor, 0xFF445566u);
  painter.ResetPCmdFmtrSelectors();
  Pass();
  EXPECT_NE(keys[0].Cmd->FormatterIndex, 5);
  // The compatible colours on a compatible key.
  painter.SetCompatibleIdents({keys[0].Cmd->ItemIdent});
  Pass();
  EXPECT_EQ(keys[0].Cmd->PenColor, 0xFF999966u);
}

TEST_F(UnitPainterInput, DataNodesAreMadeOnlyForSelectableCommandsInAnUpdate) {
  int inits = 0, frees = 0;
  painter.OnLinkedNodeInit = [&](TQRBUnitPainter*, TQrbUPDataNode* node) {
    ++inits;
    // Inside the handler the node is still marked as new; the end of the update removes that mark
    // and leaves UPDN_LINKED, as checked further down.
    EXPECT_EQ(node->Flags, UPDN_NEW | UPDN_LINKED);
    return true;
  };
  painter.OnLinkedNodeFree = [&](TQRBUnitPainter*, TQrbUPDataNode*) { ++frees; };
  TPaintCmd drawing(std::uint32_t{0});
  drawing.Category = 0;
  // Outside an update with a unit on show: -1 and no handler.
  EXPECT_EQ(painter.AddCmd(&drawing), -1);
  painter.BeginCmdsUpdate(&painter);
  EXPECT_EQ(painter.AddCmd(&drawing), -1);
  EXPECT_EQ(inits, 0);
  TPaintCmd key(std::uint32_t{PCT_KEY});
  key.Category = PCT_KEY;
  EXPECT_EQ(painter.AddCmd(&key), 0);
  // The result is the index of the node. The same command added twice gets a second node, so nodes
  // are not shared between equal commands.
  EXPECT_EQ(painter.AddCmd(&key), 1);
  EXPECT_EQ(painter.GetDataNodes()[1].DataNodeIndex, 1);
  painter.EndCmdsUpdate(&painter);
  EXPECT_EQ(painter.GetDataNodes()[0].Flags, UPDN_LINKED);
  // A refused node is none.
  painter.OnLinkedNodeInit = [](TQRBUnitPainter*, TQrbUPDataNode*) { return false; };
  painter.BeginCmdsUpdate(&painter);
  EXPECT_EQ(painter.AddCmd(&key), -1);
  // RemoveCmd(-1) calls no handler but still takes the command out of the selection.
  const std::vector<TUPCellAction> keys = KeyClicks();
  painter.SetSelectedCmd(keys[0].Cmd);
  painter.RemoveCmd(-1, keys[0].Cmd);
  EXPECT_EQ(frees, 0);
  EXPECT_FALSE(painter.IsCmdSelected(keys[0].Cmd));
  painter.RemoveCmd(0, &key);
  EXPECT_EQ(frees, 1);
  // Removing a command unlinks its node but leaves the entry in the list, so the indices of the
  // other nodes stay valid.
  EXPECT_EQ(painter.GetDataNodes()[0].Flags & UPDN_LINKED, 0u);
  painter.EndCmdsUpdate(&painter);
}

TEST(UnitPainterDump, TheMapDumpBreaksBeforeEntriesTwentyAndForty) {
  TPaintCmdsMap map;
  // The key holds the ident, so entry 20 prints as 20.2, and its length is 20 % 3 = 2. The lengths
  // vary so that a number printed for the wrong entry would show.
  for (std::uint32_t i = 1; i <= 45; ++i) map[(i << 16) | 2].Cmds.resize(i % 3);
  std::vector<std::wstring> lines = QrbTest::CaptureLog([&] { TQRBUnitPainter::DumpPaintCmdsMap(map); });
  std::wstring text;
  for (const std::wstring& line : lines)
    if (line.find(L"DumpPaintCmdsMap - BEGIN") != std::wstring::npos) text = line;
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find(L"18.2:0; 19.2:1; \n20.2:2; "), std::wstring::npos);
  EXPECT_NE(text.find(L"39.2:0; \n40.2:1; "), std::wstring::npos);
  EXPECT_NE(text.find(L"45.2:0; \nDumpPaintCmdsMap - END"), std::wstring::npos);
  lines = QrbTest::CaptureLog([&] { TQRBUnitPainter::DumpPaintCmdsMap({}); });
  bool empty = false;
  for (const std::wstring& line : lines)
    empty = empty || line.find(L"DumpPaintCmdsMap - BEGIN, format: <unitd>.<itmid>:<len> ....\n\n"
                               L"DumpPaintCmdsMap - END") != std::wstring::npos;
  EXPECT_TRUE(empty);
}

// Records what the walk reports and changes nothing: the phases in the order of the calls, the
// number of commands, and the units that own them, each unit once.
struct TInputExportVisitor : TPaintCmdPersistProvIntf {
  void PrepareCmd(TPaintCmd*) override {}
  void VisitView(Hwinfo_ns::IHWPartView*, Hwinfo_ns::IHWPartInfo*, Bo_ns::IBlockObject*,
                 const TEmbedOffsets*, std::int32_t phase, const Qrbpaint_ns::TQRBPoint&) override {
    phases.push_back(phase);
  }
  void VisitCmd(Hwinfo_ns::IHWPartView*, Bo_ns::IBlockObject*, TPaintCmd* command,
                const TEmbedOffsets*, std::int32_t) override {
    ++commands;
    owners.insert(command->OwnerIdent.unit);
  }
  std::vector<std::int32_t> phases;
  std::size_t commands = 0;
  std::set<std::uint16_t> owners;
};

TEST_F(UnitPainterInput, TheExportWalkSeesThePhasesAndCommandsOfTheConsole) {
  TInputExportVisitor visitor;
  painter.VisitUnitHWView(frame->AsMPO()->AsBO(), 1, &visitor);
  ASSERT_GE(visitor.phases.size(), 2u);
  EXPECT_EQ(visitor.phases.front(), 1);
  EXPECT_EQ(visitor.phases.back(), 4);
  // The walk has to report as many commands as the painter holds for the same console, so the
  // export and the screen do not drift apart.
  EXPECT_EQ(visitor.commands, painter.GetStorage().Cmds.size());
  EXPECT_EQ(visitor.owners, (std::set<std::uint16_t>{20, 21, 22}));
  // The painter's own commands are untouched.
  EXPECT_EQ(painter.GetStorage().Cmds.size(), 135u);
}

}  // namespace
}  // namespace Unitpainter_ns
