// The TFT view designer control on a real GL renderer of the OpenGL service, showing a view of
// a device of the built-in sample database: defaults and zoom, clicks, the grip, the element
// menu, the rubber band, keys, drags of elements and of element types, click order, and the
// frames it draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTDrawerTestSupport.h"
#include "Platform/Text.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/UndoManager.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"
#include "support/RunningApp.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::TTFTControl;
using Mpd_ns::TTFTRect;
using Mpd_ns::TTFTView;
using Qrbmpgl::TTFTConfigCtrl;

// SetTFTLibrary takes the address of this table and hands back the former pointer, so the table
// has static storage and outlives each rig. It points the service at the renderer functions linked
// into the test program.
const Qrbsvc_ogl::TTFTLibrary kConfigCtrlLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                 &Qrbtft::DestroyTFTWindow};

// TTFTRect stores edges, while the tests think in a corner and a size, all in cells: CfgRect(40,
// 10, 20, 10) gives left 40, top 10, right 60, bottom 20.
TTFTRect CfgRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// A pixel of the cell's centre at zoom 1 (4 pixels a cell).
QPoint CfgPixel(std::int32_t cellX, std::int32_t cellY) { return QPoint(cellX * 4 + 1, cellY * 4 + 1); }

// The OpenGL service of an application, a sample device with a TFT view of buttons, and the
// designer showing it, focused, with its events counted.
struct CfgRig {
  // Initialisers run in the order the members are declared, so the renderer table is installed
  // before the service is constructed on the application. The body then registers the service,
  // builds the data and makes the designer last, because the designer draws through the registered
  // service.
  CfgRig() : before(Qrbsvc_ogl::SetTFTLibrary(&kConfigCtrlLibrary)), service(&app) {
    // The drag parameters' types, as the program registers them at start.
    Qrb_ctrls::RegisterControlTypes();
    // The service is looked up by interface ID, so it has to be registered before the designer is
    // constructed further down.
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    EXPECT_TRUE(app.AddService(info));
    device = sample.AddSampleDevice();
    // Each link of the chain may come back null, and view then stays null. Add passes that on as a
    // null element, which the tests assert on before they use it.
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    if (view) view->SetLabel(L"Designer");
    // Without a Qt parent the unique_ptr is the sole owner, so the destructor can decide when the
    // designer goes.
    control = std::make_unique<TTFTConfigCtrl>(nullptr, false);
    // The object name ends up in GetControlName: "Design" becomes "TFTConfig_Design".
    control->setObjectName(QStringLiteral("Design"));
    // Tests compare differences of this counter and not its absolute value, since setting up a
    // selection may already have raised it.
    control->ITFTConfigCtrl::OnChange = [this](Qrbobjedit::ITFTConfigCtrl*) { ++changes; };
    control->ITFTConfigCtrl::OnDragAllowed = [](Qrbobjedit::ITFTConfigCtrl*, bool& allow) { allow = true; };
    // The key arrives by reference, so a handler could alter it; this one just records the value
    // in the order of arrival.
    control->ITFTConfigCtrl::OnKeyDown = [this](Qrbobjedit::ITFTConfigCtrl*, std::uint16_t& key, std::uint32_t) {
      keys.push_back(key);
    };
    // The window is shown, activated and waited for before the focus is set, because a press on a
    // designer without focus selects nothing and the click tests would then fail at their first
    // step.
    control->show();
    control->activateWindow();
    (void)QTest::qWaitForWindowActive(control.get());
    control->setFocus();
    QApplication::processEvents();
  }
  // The designer is destroyed first, while the service, the sample device and its view still
  // exist. Then the former renderer table is put back for the next test, and the remaining members
  // go in reverse order of declaration.
  ~CfgRig() {
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  CfgRig(const CfgRig&) = delete;
  CfgRig& operator=(const CfgRig&) = delete;

  // Gives null when there is no view or when the new element is not a TTFTControl, so callers
  // assert on the result. The rectangle is in cells.
  TTFTControl* Add(std::uint16_t type, TTFTRect rect, const std::wstring& label) {
    auto* element = view ? dynamic_cast<TTFTControl*>(view->AddControl(type, rect, -1)) : nullptr;
    if (element) element->SetLabel(label);
    return element;
  }
  // Kept apart from the constructor so that a test can fill the view with elements before the
  // designer gets it.
  void Show() { control->SetTFTView(view); }
  // Copies the selected IDs into a plain vector, keeping the order GetSelection reports. Tests
  // compare whole vectors, so {A, B} also checks that Alpha comes before Beta.
  std::vector<std::uint32_t> Selected() {
    Bo_ns::TObjectsList ids;
    control->GetSelection(ids);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < ids.Count(); ++i) out.push_back(static_cast<std::uint32_t>(ids.GetItem(i).GetValue()));
    return out;
  }
  static std::uint32_t IdOf(TTFTControl* element) { return element->GetID(); }
  // Sends a synthetic press straight to the designer, with the position in its own pixels and the
  // modifiers carried by the event itself. A press without a matching Release leaves the drag
  // armed or the band running.
  void Press(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(control.get(), button, keys, at);
  }
  void Release(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(control.get(), button, keys, at);
  }

  // The order of declaration matters: the service takes the address of app, so app stands before
  // it, and before sits between them so that the table is swapped in time. The designer comes
  // after the data it shows.
  QrbTest::ProtocolMask mask;
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  QrbTest::SampleNetDeviceScope sample;
  Mpd_ns::IBaseDevice* device = nullptr;
  TTFTView* view = nullptr;
  std::unique_ptr<TTFTConfigCtrl> control;
  int changes = 0;
  std::vector<std::uint16_t> keys;
};

}  // namespace

// Checks the values a fresh designer starts with, then the zoom limits, the size that follows from
// the zoom, the wheel steps and the conversion from pixels to cells.
TEST(TFTConfigCtrl, DefaultsNameSizeAndZoomLimits) {
  CfgRig rig;
  TTFTConfigCtrl& c = *rig.control;
  EXPECT_EQ(c.GetCellWidth(), 4.0f);
  EXPECT_EQ(c.GetCellHeight(), 4.0f);
  EXPECT_EQ(c.GetOriginalWidth(), 1000.0f);
  EXPECT_EQ(c.GetOriginalHeight(), 1000.0f);
  EXPECT_EQ(c.GetGripSize(), 1);
  EXPECT_EQ(c.GetColorBG(), 0x808080);
  EXPECT_EQ(c.GetColorTrack(), 0xF0CAA6);
  // These colours keep red in the low byte, so 0x0000FF is red for a denied drop and 0x00FF00
  // green for an allowed one. GetBackgroundARGB below uses the other layout, with alpha in the top
  // byte: 0xFF000000 is opaque black.
  EXPECT_EQ(c.GetColorDeny(), 0x0000FF);
  EXPECT_EQ(c.GetColorAllow(), 0x00FF00);
  EXPECT_EQ(c.GetColorDrop(), Qrbpaint_ns::clHighlight);
  // Focused it shows the highlight, without focus the grey text colour.
  ASSERT_TRUE(c.hasFocus());
  EXPECT_EQ(c.GetColorSelect(), Qrbpaint_ns::clHighlight);
  c.clearFocus();
  EXPECT_EQ(c.GetColorSelect(), Qrbpaint_ns::clSystemColor | Qrbpaint_ns::COLOR_GRAYTEXT);
  c.setFocus();
  EXPECT_EQ(c.GetColorSelect(), Qrbpaint_ns::clHighlight);
  EXPECT_EQ(c.GetBackgroundARGB(), 0xFF000000u);
  EXPECT_EQ(c.GetDesignMode(), 1);
  EXPECT_FALSE(c.GetShowZ());
  // The display is counted in cells: 1000 pixels of original width at 4 pixels a cell make 250.
  EXPECT_EQ(c.GetDisplayWidth(), 250);
  EXPECT_EQ(c.GetDisplayHeight(), 250);
  EXPECT_EQ(c.GetControlName(), L"TFTConfig_Design");
  // A designer without an object name falls back to a fixed name, and its initial size is the full
  // 250 x 4 = 1000 pixels at zoom 1.
  TTFTConfigCtrl unnamed(nullptr, false);
  EXPECT_EQ(unnamed.GetControlName(), L"TFTCONFIGCTRL");
  EXPECT_EQ(unnamed.width(), 1000);
  EXPECT_EQ(unnamed.height(), 1000);

  // Values outside 0.1 to 2.0 are pulled to the nearer limit (2.5 to 2.0, 0.05 to 0.1), and both
  // limits themselves are accepted unchanged.
  const struct { double in, out; } zooms[] = {{2.5, 2.0}, {0.05, 0.1}, {0.5, 0.5}, {2.0, 2.0}, {0.1, 0.1}, {1.0, 1.0}};
  for (const auto& z : zooms) {
    c.SetZoom(z.in);
    EXPECT_DOUBLE_EQ(c.GetZoom(), z.out) << z.in;
  }
  // The size follows the zoom: round(250 x 4 x zoom), as square as the display.
  c.SetZoom(0.5);
  std::int32_t width = 0, height = 0;
  c.GetControlSize(width, height);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 500);
  // A wheel step up from 1.0 gives 1.05, one down 0.95.
  c.SetZoom(1.0);
  // An angle delta of 120 is one notch of a common mouse wheel in Qt's units of an eighth of a
  // degree. The pixel delta stays empty, so the step has to come from the angle.
  QWheelEvent up(QPointF(10, 10), c.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&c, &up);
  EXPECT_DOUBLE_EQ(c.GetZoom(), 1.05);
  // Back to 1.0, so that the step down is measured from the same start as the step up.
  c.SetZoom(1.0);
  QWheelEvent down(QPointF(10, 10), c.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&c, &down);
  EXPECT_DOUBLE_EQ(c.GetZoom(), 0.95);
  c.SetZoom(1.0);
  // The cell is rounded to the nearest one and not cut off: 61 / 4 = 15.25 and 59 / 4 = 14.75 both
  // give 15, where cutting off would give 14 for the second.
  EXPECT_EQ(c.ClientToDisplay(61, 59).x, 15);
  EXPECT_EQ(c.ClientToDisplay(61, 59).y, 15);
}

// Runs a series of clicks on one designer and checks after each press what is selected, how the
// drag object was filled and whether OnChange fired.
TEST(TFTConfigCtrl, ClicksSelectAndSetTheDragKind) {
  CfgRig rig;
  ASSERT_NE(rig.view, nullptr);
  // At 4 pixels a cell Alpha covers the pixels 40 to 120 across and 40 to 80 down, and Beta 160 to
  // 240 across. The grip position and the split at x = 150 below rest on these numbers.
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 20, 10), L"Alpha");
  TTFTControl* b = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(40, 10, 20, 10), L"Beta");
  ASSERT_TRUE(a && b);
  rig.Show();
  ASSERT_TRUE(rig.control->hasFocus());
  Qrbobjedit::TQRBTFTCtrlDragObject* drag = nullptr;
  const std::uint32_t A = CfgRig::IdOf(a), B = CfgRig::IdOf(b);
  // The rows build on each other: each starts with the selection the row before left behind, so
  // they can't be reordered. In a move the offset is the pressed cell minus the corner of the
  // element hit, for example (15, 12) - (10, 10) = (5, 2) on Alpha. The Ctrl-click that adds Beta
  // leaves kind and offset at 0, while the one that removes it still reports a move with (45, 15)
  // - (40, 10) = (5, 5).
  const struct {
    const char* what;
    QPoint at;
    Qt::KeyboardModifiers keys;
    std::vector<std::uint32_t> selected;
    std::uint32_t kind;
    std::int32_t offsetX, offsetY;
    std::uint32_t sources;
    int changes;
  } clicks[] = {
      {"plain click on Alpha", CfgPixel(15, 12), Qt::NoModifier, {A}, 4, 5, 2, 1, 1},
      {"Ctrl-click adds Beta", CfgPixel(45, 15), Qt::ControlModifier, {A, B}, 0, 0, 0, 2, 1},
      {"plain click on selected Alpha of two", CfgPixel(12, 11), Qt::NoModifier, {A, B}, 4, 2, 1, 2, 0},
      {"Ctrl-click removes Beta", CfgPixel(45, 15), Qt::ControlModifier, {A}, 4, 5, 5, 1, 1},
      // R = 120, B = 80, R' = 116, B' = 76: 192 < x + y < 200.
      {"the grip of Alpha", QPoint(117, 77), Qt::NoModifier, {A}, 5, 0, 0, 1, 0},
      {"Shift adds every button", CfgPixel(15, 12), Qt::ShiftModifier, {A, B}, 4, 5, 2, 2, 1},
  };
  for (const auto& c : clicks) {
    // The counter runs on over all rows, so each row needs its own starting value.
    const int before = rig.changes;
    rig.Press(c.at, c.keys);
    drag = rig.control->GetDragObject();
    ASSERT_NE(drag, nullptr) << c.what;
    EXPECT_EQ(rig.Selected(), c.selected) << c.what;
    EXPECT_EQ(drag->DragKind, c.kind) << c.what;
    EXPECT_EQ(drag->GrabOffset.x, c.offsetX) << c.what;
    EXPECT_EQ(drag->GrabOffset.y, c.offsetY) << c.what;
    EXPECT_EQ(drag->SrcObjects().Count(), c.sources) << c.what;
    // The presses on Alpha lie at x = 49, 61 and 117 and those on Beta at x = 181, so 150 tells
    // them apart. The grabbed element is the one hit, even when Ctrl has just taken it out of the
    // selection.
    EXPECT_EQ(drag->GrabbedElement, static_cast<Mpd_ns::ITFTControl*>(c.at.x() < 150 ? a : b)) << c.what;
    EXPECT_EQ(rig.changes - before, c.changes) << c.what;
    // The press merely arms a drag. As the mouse doesn't move before the release, no drag starts,
    // and the release has to disarm it again.
    EXPECT_TRUE(rig.control->IsDragArmed()) << c.what;
    rig.Release(c.at, c.keys);
    EXPECT_FALSE(rig.control->IsDragArmed()) << c.what;
  }
  // The drop rectangle: a move sets X and Y to 0, a resize W and H to the element's size.
  rig.Press(QPoint(117, 77));
  // The pointer was fetched in the loop and is not fetched again, so these checks rely on the
  // designer filling the same drag object at each press.
  EXPECT_EQ(drag->DragKind, 5u);
  EXPECT_EQ(drag->GetParamCount(), 4u);
  EXPECT_TRUE(drag->HasParam(L"DROPRECT_W"));
  EXPECT_EQ(a->GetRect(0).Width(), 20);
  EXPECT_EQ(drag->GetParamInt(L"DROPRECT_Y"), 0);
  EXPECT_EQ(drag->GetParamUInt(L"DROPRECT_W"), 20u);
  EXPECT_EQ(drag->GetParamUInt(L"DROPRECT_H"), 10u);
  // The start point is the corner of the element, (10, 10), and not the pressed cell, which would
  // be about (29, 19) for the pixel (117, 77).
  EXPECT_EQ(drag->StartPoint.x, 10);
  EXPECT_EQ(drag->StartPoint.y, 10);
  rig.Release(QPoint(117, 77));
  // A press on nothing clears the selection and starts a band; without a view nothing happens.
  rig.Press(CfgPixel(100, 100));
  // The press at cell (100, 100) hits neither button, so the two that the Shift-click had selected
  // are dropped.
  EXPECT_TRUE(rig.Selected().empty());
  Mpd_ns::TTFTRect band;
  EXPECT_TRUE(rig.control->GetRubberBand(band));
  rig.Release(CfgPixel(100, 100));
  // The band ends with the release, and GetRubberBand then reports by its result that there is
  // none.
  EXPECT_FALSE(rig.control->GetRubberBand(band));
  rig.control->SetTFTView(nullptr);
  // Taken after the view was let go, so that an event fired by that step itself doesn't count
  // against the press.
  const int before = rig.changes;
  rig.Press(CfgPixel(15, 12));
  EXPECT_TRUE(rig.Selected().empty());
  EXPECT_EQ(rig.changes, before);
}

// The same press is sent twice: the first finds the designer without focus and merely takes it,
// the second selects.
TEST(TFTConfigCtrl, TheFirstPressOnlyFocusesAndAPressWithoutFocusSelectsNothing) {
  CfgRig rig;
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 20, 10), L"Alpha");
  ASSERT_NE(a, nullptr);
  rig.Show();
  // The rig hands over a focused designer, so the focus has to be taken away again before the
  // first press can show this behaviour.
  rig.control->clearFocus();
  rig.Press(CfgPixel(15, 12));
  EXPECT_TRUE(rig.Selected().empty());
  EXPECT_TRUE(rig.control->hasFocus());
  // Ends the first press, so that the second one starts from a clean button state.
  rig.Release(CfgPixel(15, 12));
  rig.Press(CfgPixel(15, 12));
  EXPECT_EQ(rig.Selected(), std::vector<std::uint32_t>{CfgRig::IdOf(a)});
}

// A right click has two outcomes, depending on whether something is selected and whether a
// modifier key is held. The steps below go through them in turn on one designer.
TEST(TFTConfigCtrl, RightClickShowsTheElementMenuOrClearsTheSelection) {
  CfgRig rig;
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 20, 10), L"Alpha");
  // The two buttons overlap in the cells 20 to 30 across and 12 to 20 down, so the cell (25, 15)
  // used for the clicks belongs to both.
  TTFTControl* b = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(20, 12, 20, 10), L"Beta");
  ASSERT_TRUE(a && b);
  rig.Show();
  // The menu belongs to the designer and is refilled by each right click, so the pointer stays
  // good for the whole test while the actions in it change.
  QMenu* menu = rig.control->GetElementMenu();
  ASSERT_NE(menu, nullptr);
  // Nothing selected: the menu lists both elements under the mouse.
  rig.Press(CfgPixel(25, 15), Qt::NoModifier, Qt::RightButton);
  // The press has returned although the menu is up, so it opens without blocking; otherwise the
  // test would hang here.
  ASSERT_EQ(menu->actions().size(), 2);
  const QString first = menu->actions().at(0)->text();
  EXPECT_TRUE(first.startsWith(QStringLiteral("Z"))) << first.toStdString();
  EXPECT_TRUE(first.endsWith(QStringLiteral(" Alpha"))) << first.toStdString();
  EXPECT_TRUE(menu->actions().at(1)->text().endsWith(QStringLiteral(" Beta")));
  // Choosing an item selects that element.
  menu->actions().at(1)->trigger();
  // Beta is the second action, and choosing it selects Beta alone. This selection is also what the
  // next right click finds.
  EXPECT_EQ(rig.Selected(), std::vector<std::uint32_t>{CfgRig::IdOf(b)});
  // The popup is closed by hand, since triggering an action from code doesn't go through the
  // menu's own mouse handling.
  menu->hide();
  // With a selection and no key held, a right click clears it and empties the menu.
  const int before = rig.changes;
  rig.Press(CfgPixel(25, 15), Qt::NoModifier, Qt::RightButton);
  EXPECT_TRUE(rig.Selected().empty());
  EXPECT_EQ(menu->actions().size(), 0);
  EXPECT_EQ(rig.changes - before, 1);
  // With a selection and Ctrl held, the menu shows again.
  rig.control->SelectElement(a, false, true);
  // The selection of Alpha was made silently just before. With Ctrl held the click has to leave it
  // alone, even though Beta lies under the mouse too.
  rig.Press(CfgPixel(25, 15), Qt::ControlModifier, Qt::RightButton);
  EXPECT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(rig.Selected(), std::vector<std::uint32_t>{CfgRig::IdOf(a)});
  menu->hide();
}

// While the band is drawn the selection follows each move, but listeners are told once, at the
// release. Otherwise they would hear of each intermediate selection.
TEST(TFTConfigCtrl, ABandOverManyElementsFiresOnChangeOnceWhenItEnds) {
  CfgRig rig;
  std::vector<std::uint32_t> ids;
  for (int i = 0; i < 8; ++i) {
    // Buttons 20 cells wide at a distance of 25 leave gaps of 5. The first spans 10 to 30, the
    // last 185 to 205, all in the rows 50 to 60.
    TTFTControl* e = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10 + i * 25, 50, 20, 10), L"B" + std::to_wstring(i));
    ASSERT_NE(e, nullptr);
    ids.push_back(CfgRig::IdOf(e));
  }
  rig.Show();
  rig.Press(CfgPixel(5, 40));
  // Read after the press, because the press on empty space may fire on its own account.
  const int afterPress = rig.changes;
  // At x = 120 the band encloses the first four buttons and cuts the fifth, which spans 110 to
  // 130. At x = 240 it encloses all eight, so the selection grows between the moves.
  QTest::mouseMove(rig.control.get(), CfgPixel(120, 70));
  QTest::mouseMove(rig.control.get(), CfgPixel(240, 70));
  QTest::mouseMove(rig.control.get(), CfgPixel(245, 75));
  EXPECT_EQ(rig.Selected().size(), 8u);
  EXPECT_EQ(rig.changes, afterPress);
  rig.Release(CfgPixel(245, 75));
  EXPECT_EQ(rig.changes - afterPress, 1);
  // The IDs come in the order the elements were added to the view.
  EXPECT_EQ(rig.Selected(), ids);

  // Completely inside counts; with Shift held a touch counts too, re-evaluated by the key.
  rig.Press(CfgPixel(5, 40));
  // Up to x = 42 the first button (10 to 30) lies completely inside, while the second (35 to 55)
  // is just touched. The pair therefore tells the two rules apart.
  QTest::mouseMove(rig.control.get(), CfgPixel(42, 62));
  EXPECT_EQ(rig.Selected(), std::vector<std::uint32_t>{ids[0]});
  // As a platform reports them: the state before the key (Qt turns it into the state after).
  QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
  // No mouse move follows the key, so the designer has to evaluate the existing band again from
  // the key event alone.
  QApplication::sendEvent(rig.control.get(), &shiftDown);
  // The Shift press is also passed on to OnKeyDown and isn't swallowed by the band.
  ASSERT_FALSE(rig.keys.empty());
  EXPECT_EQ(rig.Selected(), (std::vector<std::uint32_t>{ids[0], ids[1]}));
  QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(rig.control.get(), &shiftUp);
  // Letting go of Shift goes back to the stricter rule and drops the second button again, while
  // the band is still running.
  EXPECT_EQ(rig.Selected(), std::vector<std::uint32_t>{ids[0]});
  rig.Release(CfgPixel(42, 62));
}

// Checks that keys reach the handler as virtual key codes, and that OnChange fires once for a real
// change of the selection and not for a repeated or a silent one.
TEST(TFTConfigCtrl, KeysReachOnKeyDownAndSelectAllSelectsEveryElement) {
  CfgRig rig;
  rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 20, 10), L"Alpha");
  rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(40, 10, 20, 10), L"Beta");
  rig.Show();
  QTest::keyPress(rig.control.get(), Qt::Key_Left);
  QTest::keyPress(rig.control.get(), Qt::Key_Down);
  // 37 and 40 are the Windows virtual key codes of the left and down arrows, so the designer
  // translates Qt's key values before it calls the handler.
  EXPECT_EQ(rig.keys, (std::vector<std::uint16_t>{37, 40}));
  const int before = rig.changes;
  rig.control->SelectAll();
  EXPECT_EQ(rig.Selected().size(), 2u);
  // Two elements are selected in one go, which counts as one change.
  EXPECT_EQ(rig.changes - before, 1);
  // Selecting again what is selected changes nothing and fires nothing.
  Mpd_ns::ITFTControl* first = rig.view->GetControlAtCell(Mpd_ns::TTFTPoint{15, 15});
  // The cell (15, 15) lies in Alpha, which SelectAll has already selected. The result false says
  // that nothing changed.
  EXPECT_FALSE(rig.control->SelectElement(first, false, false));
  EXPECT_EQ(rig.changes - before, 1);
  // A silent change fires nothing.
  EXPECT_TRUE(rig.control->SelectElement(nullptr, false, true));
  // Passing no element while two are selected is a change, hence the result true above, but with
  // the last argument set OnChange stays quiet.
  EXPECT_EQ(rig.changes - before, 1);
}

// Plays the drag of an element type from a list into the designer by sending the Qt drag events
// itself, and checks the drag object, the data that the handlers can ask for and the drop.
TEST(TFTConfigCtrl, ADragOfAnElementTypeInsertsWithItsTemplateAndTheDropReachesOnDragDrop) {
  CfgRig rig;
  rig.Show();
  Mpd_ns::IMPProject* project = rig.view->GetProject();
  Bo_ns::IItemRegister* items = project ? project->AsIR() : nullptr;
  ASSERT_NE(items, nullptr);
  // The lookup takes the address of the ID, so the type code needs a 32-bit variable of its own.
  const std::uint32_t buttonType = Mpd_ns::TFT_ELEM_BUTTON;
  Bo_ns::IItemIDProvider* provider = items->FindProviderByTypeName(L"MP5_TFT_CONTROLTYPE", &buttonType);
  ASSERT_NE(provider, nullptr);
  // The drag needs an edit object. The owner of the provider is tried first, and the provider's
  // own object is taken when the owner is none.
  auto* source = dynamic_cast<Bo_ns::IQRBEditObject*>(provider->GetOwner());
  if (!source) source = dynamic_cast<Bo_ns::IQRBEditObject*>(provider->AsClass());
  // The source must also be an ID provider, because the designer is to recognise the element type
  // from it.
  ASSERT_NE(dynamic_cast<Mpd_ns::IMPIDProvider*>(source), nullptr);
  {
  }

  // The element-type list's drag: the designer's own drag object kind.
  Qrbobjedit::TQRBTFTCtrlDragObject drag(nullptr);
  drag.AddSrcObject(source);
  drag.SetParam(L"IDSchemaType", std::uint32_t{31});
  // Qt's drag events carry just mime data. The drag manager makes it for this drag object, and the
  // designer has to find its way back from the data to the object.
  std::unique_ptr<QMimeData> data(Qrbobjedit::TQRBDragManager::Instance().CreateMimeData(&drag));
  ASSERT_NE(data, nullptr);
  int overs = 0, drops = 0;
  Mpd_ns::TTFTPoint dropped;
  Qrbmpgl::TTFTDragInfo seen;
  // OnDragOver accepts if it gets the very drag object made above, which proves the way through
  // the mime data. The drag info is read in here because it is tied to the drag in progress.
  rig.control->ITFTConfigCtrl::OnDragOver = [&](Qrbobjedit::ITFTConfigCtrl*, Qrbobjedit::TQRBEditCtrlDragObject* d,
                                                 std::int32_t, std::int32_t, std::uint8_t, bool& accept) {
    ++overs;
    accept = d == &drag;
    rig.control->GetCurrentDragObject(seen);
  };
  rig.control->ITFTConfigCtrl::OnDragDrop = [&](Qrbobjedit::ITFTConfigCtrl*, Qrbobjedit::TQRBEditCtrlDragObject*,
                                                 std::int32_t x, std::int32_t y) {
    ++drops;
    dropped = Mpd_ns::TTFTPoint{x, y};
  };
  QDragEnterEvent enter(CfgPixel(30, 40), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  // The event goes straight to the designer, without a real drag loop. The enter event alone
  // already calls OnDragOver once, with no move event needed.
  QApplication::sendEvent(rig.control.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(overs, 1);
  // Kind 1 stands for inserting a new element, unlike the kinds 4 and 5 that a press on an
  // existing element gives.
  EXPECT_EQ(drag.DragKind, 1u);
  // The template is the element type's definition, which carries its sizes.
  ASSERT_NE(drag.GetTemplateObject(), nullptr);
  EXPECT_EQ(drag.DefaultSize, (Qrbobjedit::TDragSize{20, 10}));
  EXPECT_EQ(drag.MinSize, (Qrbobjedit::TDragSize{5, 5}));
  EXPECT_EQ(seen.kind, 1u);
  EXPECT_TRUE(seen.hasTemplate);
  EXPECT_EQ(seen.templateType, Mpd_ns::TFT_ELEM_BUTTON);
  // The drop point is in cells: the pixel (121, 161) divided by 4 gives (30, 40).
  EXPECT_EQ(seen.dropPoint, (Mpd_ns::TTFTPoint{30, 40}));
  // The drop lands one cell further than the enter event, so the position must come from the drop
  // itself and not from the last drag-over.
  QDropEvent drop(CfgPixel(31, 41), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(rig.control.get(), &drop);
  EXPECT_EQ(drops, 1);
  EXPECT_EQ(dropped, (Mpd_ns::TTFTPoint{31, 41}));
  // After the drop the designer must not hold on to the drag object, which belongs to the one who
  // started the drag.
  EXPECT_EQ(rig.control->GetCurrentDrag(), nullptr);
  // The drag object lives on the stack while the manager is a single shared instance, so the
  // manager has to drop its pointer before this test ends.
  Qrbobjedit::TQRBDragManager::Instance().Forget(&drag);
}

// In design mode 4 clicks number the buttons instead of selecting them. The number is kept in the
// property ClickOrderID of the element itself.
TEST(TFTConfigCtrl, ClickOrderModeTogglesTheOrderOfButtonsOnly) {
  CfgRig rig;
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 20, 10), L"Alpha");
  TTFTControl* b = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(40, 10, 20, 10), L"Beta");
  ASSERT_TRUE(a && b);
  rig.Show();
  // The result says whether the mode changed, so setting the same mode a second time gives false.
  EXPECT_TRUE(rig.control->SetDesignMode(4));
  EXPECT_FALSE(rig.control->SetDesignMode(4));
  // Beta is clicked first, against the order in which the two were added, so that the numbers can
  // come from the clicks alone.
  for (QPoint at : {CfgPixel(45, 15), CfgPixel(15, 15)}) {
    rig.Press(at);
    rig.Release(at);
  }
  // In click-order mode a press selects nothing.
  EXPECT_TRUE(rig.Selected().empty());
  EXPECT_EQ(b->GetPropertyUInt8(L"ClickOrderID"), 1);
  EXPECT_EQ(a->GetPropertyUInt8(L"ClickOrderID"), 2);
  // The last one clicked goes out again; entering the mode anew clears the order.
  rig.Press(CfgPixel(15, 15));
  rig.Release(CfgPixel(15, 15));
  // Alpha held the highest number, 2, so clicking it again removes the property altogether and
  // doesn't set it to 0.
  EXPECT_FALSE(a->HasProperty(L"ClickOrderID", false));
  EXPECT_TRUE(rig.control->SetDesignMode(1));
  EXPECT_TRUE(rig.control->SetDesignMode(4));
  // Beta still had number 1 when the mode was left. It is gone because mode 4 was entered again
  // from mode 1.
  EXPECT_FALSE(b->HasProperty(L"ClickOrderID", false));
}

// Compares pixels loosely: it looks for any drawing at all, since exact colours and text depend on
// the renderer and the fonts of the machine.
TEST(TFTConfigCtrl, FramesDrawTheViewWithTheSelectionAndPaintToPassesTheZoom) {
  CfgRig rig;
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(10, 10, 60, 30), L"Alpha");
  rig.Add(Mpd_ns::TFT_ELEM_BUTTON, CfgRect(100, 10, 60, 30), L"Beta");
  ASSERT_NE(a, nullptr);
  rig.Show();
  rig.control->SelectElement(a, false, true);
  rig.control->resize(1000, 1000);
  // Gives the event loop time to draw frames at the new size before the picture is taken.
  QTest::qWait(150);
  const QImage frame = rig.control->grab().toImage();
  ASSERT_FALSE(frame.isNull());
  frame.save(QStringLiteral("/tmp/tftconfigctrl-frame.png"));
  // Something other than one colour is drawn: the view and its two buttons.
  const QRgb corner = frame.pixel(2, 2);
  // The reference pixel (2, 2) lies outside both buttons, which begin at pixel 40. The scan takes
  // one pixel per cell over the area of both, and one that differs is enough.
  bool drawn = false;
  for (int y = 40; y < 200 && !drawn; y += 4)
    for (int x = 40; x < 700 && !drawn; x += 4) drawn = frame.pixel(x, y) != corner;
  EXPECT_TRUE(drawn);

  // The canvas starts white, so a pixel that is no longer white was painted by PaintTo.
  QImage canvas(1000, 1000, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  {
    // The painter lives in its own block so that painting has ended before the canvas is read.
    QPainter painter(&canvas);
    rig.control->PaintTo(&painter, 0, 0);
  }
  // The pixel (200, 100) is cell (50, 25), well inside Alpha, which covers the cells 10 to 70
  // across and 10 to 40 down.
  EXPECT_NE(canvas.pixel(200, 100), qRgb(255, 255, 255));
  // A null painter has to be tolerated; this call passes if it returns.
  rig.control->PaintTo(nullptr, 0, 0);
}

// Two sample devices of a running application's project, each with a view of text elements:
// the designer shows one, a click selects, an undone rename lets the view go (the undo puts
// objects back under it), the view shown again is clicked again, and after saving and reopening
// the reopened view is shown and drawn.
TEST(TFTConfigCtrlInTheProgram, ViewsOfTwoDevicesAreShownSelectedLetGoAroundAnUndoAndShownAfterReopening) {
  QrbTest::ProtocolMask mask;
  QrbTest::RunningApp app;
  // The table is swapped before the service is constructed and put back at the end, after the
  // designer has gone. There is no rig here to do it.
  const Qrbsvc_ogl::TTFTLibrary* before = Qrbsvc_ogl::SetTFTLibrary(&kConfigCtrlLibrary);
  Qrbsvc_ogl::TQRBServiceOpenGL service(&app.App());
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBSvcOpenGL";
  info.service = &service;
  info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
  ASSERT_TRUE(app.App().AddService(info));
  Qrb_ctrls::RegisterControlTypes();
  ASSERT_NE(app.AddNetDevice(), nullptr);
  ASSERT_NE(app.AddNetDevice(), nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  ASSERT_NE(undo, nullptr);
  // Looks the view up from the project at each call. Undo and reopening may replace the objects,
  // so a pointer kept from before must not be used afterwards. Gives null when a link is missing.
  auto firstView = [&](std::uint32_t n) -> TTFTView* {
    Mpd_ns::TMPObjectVec* all = app.Project()->GetNetDevices();
    auto* device = all && n < all->Size() ? dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(n)) : nullptr;
    auto* scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
    return views && views->Size() > 0 ? dynamic_cast<TTFTView*>(views->GetByIndex(0)) : nullptr;
  };
  for (std::uint32_t n = 0; n < 2; ++n) {
    Mpd_ns::TMPObjectVec* all = app.Project()->GetNetDevices();
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(all->GetByIndex(n));
    auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
    ASSERT_NE(scheme, nullptr);
    // The view and its three elements form one undo step per device, so the single Undo further
    // down takes back just the rename that follows them.
    undo->BeginEdit();
    auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
    ASSERT_NE(view, nullptr);
    // Both devices get the same layout, and the text of the first element alone differs. A
    // difference between the two pictures must therefore come from the view being switched.
    const struct { std::uint16_t type; TTFTRect rect; std::wstring label; } adds[] = {
        {1, CfgRect(5, 5, 110, 30), n == 0 ? L"North" : L"South"},
        {7, CfgRect(125, 5, 110, 30), L"Display"},
        {14, CfgRect(125, 90, 40, 40), L"Gain"}};
    for (const auto& a : adds) {
      auto* element = dynamic_cast<TTFTControl*>(view->AddControl(a.type, a.rect, -1));
      ASSERT_NE(element, nullptr);
      element->SetLabel(a.label);
    }
    undo->EndEdit(L"Add TFT view");
  }
  {
    // The designer lives in an inner block, so that it is destroyed before the renderer table is
    // put back.
    TTFTConfigCtrl control(nullptr, false);
    control.show();
    control.activateWindow();
    (void)QTest::qWaitForWindowActive(&control);
    control.setFocus();
    std::vector<QImage> pictures;
    for (std::uint32_t n = 0; n < 2; ++n) {
      control.SetTFTView(firstView(n));
      QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
      QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
      // The pixel of cell (150, 15) lies in the element that spans 125 to 235 across and 5 to 35
      // down. The count also shows that the selection of the view shown before wasn't carried
      // over.
      EXPECT_EQ(control.SelectedCount(), 1u) << n;
      QTest::qWait(120);
      pictures.push_back(control.grab().toImage());
      pictures.back().save(QString::fromStdString("/tmp/tftconfigctrl-device-" + std::to_string(n + 1) + ".png"));
    }
    // The selected display is framed; the label, not selected, shows each device's text.
    EXPECT_NE(pictures[0], pictures[1]) << "each view shows its own label";

    // An undone rename puts the element back under the designer: it lets the view go while
    // the rollback runs and shows it again once it has outlived it.
    TTFTView* view = firstView(0);
    control.SetTFTView(view);
    auto* label = dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0));
    undo->BeginEdit();
    // The state is saved before the label changes, because the undo step restores what was saved
    // here.
    undo->SaveObject(label, L"Rename", L"TFT Element", L"");
    label->SetLabel(L"Renamed");
    undo->EndEdit(L"Rename TFT element");
    undo->Undo();
    // The view is looked up again, as the pointer from before the undo may no longer be good.
    view = firstView(0);
    ASSERT_NE(view, nullptr);
    // The designer shows the view again by itself, with no call of SetTFTView after the undo; its
    // selection is not brought back.
    EXPECT_EQ(control.GetTFTView(), view);
    EXPECT_EQ(control.SelectedCount(), 0u);
    EXPECT_EQ(dynamic_cast<TTFTControl*>(view->GetControls()->GetByIndex(0))->GetName(), L"North");
    control.SetTFTView(view);
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
    EXPECT_EQ(control.SelectedCount(), 1u);

    // Saved and reopened: the reopened view is shown, clicked and drawn.
    const std::wstring file = Platform::FromUtf8(app.Scratch().Path().string() + "/designer.qp9");
    ASSERT_TRUE(app.Manager()->SaveProject(file, false, true));
    // The designer lets the view go before the project that owns it is closed.
    control.SetTFTView(nullptr);
    app.Manager()->CloseProject();
    // Opening takes two calls, and the views are looked up after the second one.
    ASSERT_TRUE(app.Manager()->BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
    app.Manager()->FinishOpenProject(0);
    // The second device is taken because its picture, with the same element clicked, is still at
    // hand in pictures[1] for the comparison.
    TTFTView* reopened = firstView(1);
    ASSERT_NE(reopened, nullptr);
    control.SetTFTView(reopened);
    QTest::mousePress(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
    QTest::mouseRelease(&control, Qt::LeftButton, Qt::NoModifier, CfgPixel(150, 15));
    EXPECT_EQ(control.SelectedCount(), 1u);
    QTest::qWait(120);
    const QImage again = control.grab().toImage();
    again.save(QStringLiteral("/tmp/tftconfigctrl-reopened.png"));
    EXPECT_EQ(again, pictures[1]) << "the reopened view draws as before";
  }
  Qrbsvc_ogl::SetTFTLibrary(before);
}

// Follows one view through three edit steps without showing it afresh: a rename, the undo of the
// rename, and the undo of the step that created the view.
TEST(TFTConfigCtrlInTheProgram, AViewTheUndoneStepMadeIsLetGoAndAnEditStepDrawsTheShownViewAgain) {
  QrbTest::ProtocolMask mask;
  QrbTest::RunningApp app;
  const Qrbsvc_ogl::TTFTLibrary* before = Qrbsvc_ogl::SetTFTLibrary(&kConfigCtrlLibrary);
  Qrbsvc_ogl::TQRBServiceOpenGL service(&app.App());
  Qrbapp::TQRBAppServiceInfo info;
  info.name = L"QRBSvcOpenGL";
  info.service = &service;
  info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
  ASSERT_TRUE(app.App().AddService(info));
  Qrb_ctrls::RegisterControlTypes();
  auto* device = app.AddNetDevice();
  ASSERT_NE(device, nullptr);
  auto* scheme = dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme());
  ASSERT_NE(scheme, nullptr);
  Bo_ns::TUndoManager* undo = app.Undo();
  ASSERT_NE(undo, nullptr);
  // The view and its label are made in one step, so one Undo later removes both together.
  undo->BeginEdit();
  auto* view = dynamic_cast<TTFTView*>(scheme->AddView());
  ASSERT_NE(view, nullptr);
  auto* label = dynamic_cast<TTFTControl*>(view->AddControl(1, CfgRect(5, 5, 110, 30), -1));
  ASSERT_NE(label, nullptr);
  label->SetLabel(L"North");
  undo->EndEdit(L"Add TFT view");
  {
    TTFTConfigCtrl control(nullptr, false);
    control.show();
    (void)QTest::qWaitForWindowExposed(&control);
    // No mouse or key is used in this test, so the window need only be exposed and not active.
    control.SetTFTView(view);
    QTest::qWait(120);
    // The reference picture: the rename has to change it, and the undo has to bring it back pixel
    // for pixel.
    const QImage shown = control.grab().toImage();
    // A label changed in a step of its own is drawn at once, the view not shown afresh.
    undo->BeginEdit();
    undo->SaveObject(label, L"Rename", L"TFT Element", L"");
    label->SetLabel(L"Renamed");
    // The end of the step is what makes the designer draw again; SetTFTView is not called in
    // between.
    undo->EndEdit(L"Rename TFT element");
    QTest::qWait(120);
    EXPECT_EQ(control.GetTFTView(), view);
    EXPECT_NE(control.grab().toImage(), shown) << "the finished step draws the shown view again";
    undo->Undo();
    QTest::qWait(120);
    // Undoing the rename leaves the view object itself in place, so the old pointer is still the
    // one shown.
    EXPECT_EQ(control.GetTFTView(), view);
    EXPECT_EQ(control.grab().toImage(), shown) << "the undone label draws as before";
    // The step that made the view undone: the view is gone, and so is it from the designer.
    undo->Undo();
    // From here on view and label point to objects the undo has removed. The pointers aren't used
    // again; the list of the scheme is asked instead.
    Bo_ns::IBOBaseVector* views = scheme->GetViews();
    // Both a missing list and an empty one count as the view being gone.
    EXPECT_TRUE(!views || views->Size() == 0u);
    EXPECT_EQ(control.GetTFTView(), nullptr);
    QTest::qWait(120);
    // With no view the designer still has to produce a picture and must not touch the removed one.
    EXPECT_FALSE(control.grab().toImage().isNull());
  }
  Qrbsvc_ogl::SetTFTLibrary(before);
}
