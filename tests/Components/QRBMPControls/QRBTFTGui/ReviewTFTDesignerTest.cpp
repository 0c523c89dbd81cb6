// The TFT view designer control over a view of a sample device: the selection operations step
// by step, the candidate among overlapping elements, Shift-clicks over mixed element types, the
// element menu with Ctrl held, clicks and the resize grip at a zoom other than 1, a band drawn
// backwards, and a new view that lets the selection go silently.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrlTypes/QRBControlTypes.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTScheme.h"
#include "QRBMPData/TFTView/TFTView.h"
#include "QRBTFT/TFTRender.h"
#include "services/QRBAppBase.h"
#include "services/QRBServiceOpenGL.h"
#include "support/ProtocolLog.h"
#include "support/SampleNetDevice.h"

namespace {

using Mpd_ns::TTFTControl;
using Mpd_ns::TTFTRect;
using Mpd_ns::TTFTView;
using Qrbmpgl::TTFTConfigCtrl;
using RvIds = std::vector<std::uint32_t>;

const Qrbsvc_ogl::TTFTLibrary kReviewDesignerLibrary{&Qrbtft::SetD3DCompilerDll, &Qrbtft::CreateTFTOffScreen,
                                                     &Qrbtft::DestroyTFTWindow};

TTFTRect RvDesignRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  return TTFTRect{left, top, left + width, top + height};
}

// The pixel of a cell's centre at zoom 1.
QPoint RvDesignPixel(std::int32_t cellX, std::int32_t cellY) { return QPoint(cellX * 4 + 1, cellY * 4 + 1); }

struct RvDesignRig {
  RvDesignRig() : before(Qrbsvc_ogl::SetTFTLibrary(&kReviewDesignerLibrary)), service(&app) {
    Qrb_ctrls::RegisterControlTypes();
    Qrbapp::TQRBAppServiceInfo info;
    info.name = L"QRBSvcOpenGL";
    info.service = &service;
    info.interfaceID = Qrbsvc_ogl::IID_IQRBServiceOpenGL;
    EXPECT_TRUE(app.AddService(info));
    device = sample.AddSampleDevice();
    scheme = device ? dynamic_cast<Mpd_ns::TTFTScheme*>(device->GetTFTScheme()) : nullptr;
    view = scheme ? dynamic_cast<TTFTView*>(scheme->AddView()) : nullptr;
    control = std::make_unique<TTFTConfigCtrl>(nullptr, false);
    control->setObjectName(QStringLiteral("Review"));
    control->ITFTConfigCtrl::OnChange = [this](Qrbobjedit::ITFTConfigCtrl*) { ++changes; };
    control->ITFTConfigCtrl::OnDragAllowed = [](Qrbobjedit::ITFTConfigCtrl*, bool& allow) { allow = true; };
    control->show();
    control->activateWindow();
    (void)QTest::qWaitForWindowActive(control.get());
    control->setFocus();
    QApplication::processEvents();
  }
  ~RvDesignRig() {
    control.reset();
    Qrbsvc_ogl::SetTFTLibrary(before);
  }
  RvDesignRig(const RvDesignRig&) = delete;
  RvDesignRig& operator=(const RvDesignRig&) = delete;

  TTFTControl* Add(std::uint16_t type, TTFTRect rect, const std::wstring& label, TTFTView* in = nullptr) {
    TTFTView* target = in ? in : view;
    auto* element = target ? dynamic_cast<TTFTControl*>(target->AddControl(type, rect, -1)) : nullptr;
    if (element) element->SetLabel(label);
    return element;
  }
  RvIds Selected() {
    Bo_ns::TObjectsList ids;
    control->GetSelection(ids);
    RvIds out;
    for (std::uint32_t i = 0; i < ids.Count(); ++i) out.push_back(static_cast<std::uint32_t>(ids.GetItem(i).GetValue()));
    return out;
  }
  void Click(QPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mousePress(control.get(), Qt::LeftButton, keys, at);
    QTest::mouseRelease(control.get(), Qt::LeftButton, keys, at);
  }

  QrbTest::ProtocolMask mask;
  Qrbapp::TQRBAppBase app;
  const Qrbsvc_ogl::TTFTLibrary* before;
  Qrbsvc_ogl::TQRBServiceOpenGL service;
  QrbTest::SampleNetDeviceScope sample;
  Mpd_ns::IBaseDevice* device = nullptr;
  Mpd_ns::TTFTScheme* scheme = nullptr;
  TTFTView* view = nullptr;
  std::unique_ptr<TTFTConfigCtrl> control;
  int changes = 0;
};

}  // namespace

// SelectElement: no element clears, not adding replaces an unselected one, adding toggles, a
// selected element picked without adding is left; OnChange fires on a change unless silent.
TEST(ReviewDesignerSelection, SelectElementStepsAndOnChange) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 20, 10), L"A");
  TTFTControl* b = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(40, 10, 20, 10), L"B");
  TTFTControl* c = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(70, 10, 20, 10), L"C");
  ASSERT_TRUE(a && b && c);
  rig.control->SetTFTView(rig.view);
  const std::uint32_t A = a->GetID(), B = b->GetID(), C = c->GetID();
  const struct {
    const char* what;
    TTFTControl* element;
    bool add, silent;
    bool changed;
    RvIds selected;
    int changes;
  } steps[] = {
      {"select A", a, false, false, true, {A}, 1},
      {"select A again: left", a, false, false, false, {A}, 0},
      {"add B", b, true, false, true, {A, B}, 1},
      {"add C silently", c, true, true, true, {A, B, C}, 0},
      {"B without adding, already selected: left", b, false, false, false, {A, B, C}, 0},
      {"add B again removes it", b, true, false, true, {A, C}, 1},
      {"B without adding replaces the selection", b, false, false, true, {B}, 1},
      {"remove B silently", b, true, true, true, {}, 0},
      {"A silently", a, false, true, true, {A}, 0},
      {"none clears", nullptr, false, false, true, {}, 1},
  };
  for (const auto& s : steps) {
    const int before = rig.changes;
    EXPECT_EQ(rig.control->SelectElement(s.element, s.add, s.silent), s.changed) << s.what;
    EXPECT_EQ(rig.Selected(), s.selected) << s.what;
    EXPECT_EQ(rig.changes - before, s.changes) << s.what;
    EXPECT_EQ(rig.control->SelectedCount(), s.selected.size()) << s.what;
  }
  // Deselect takes one element out.
  rig.control->SelectAll();
  rig.control->Deselect(b);
  EXPECT_EQ(rig.Selected(), (RvIds{A, C}));
  EXPECT_FALSE(rig.control->IsSelected(b));
  EXPECT_TRUE(rig.control->IsSelected(c));
}

// Shift adds every element of the clicked type and no other; a second Shift-click that adds
// nothing new fires no change from the type selection.
TEST(ReviewDesignerSelection, ShiftClickAddsOnlyTheClickedType) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* b1 = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 20, 10), L"B1");
  TTFTControl* p1 = rig.Add(Mpd_ns::TFT_ELEM_PICTURE, RvDesignRect(40, 10, 20, 10), L"P1");
  TTFTControl* b2 = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(70, 10, 20, 10), L"B2");
  TTFTControl* p2 = rig.Add(Mpd_ns::TFT_ELEM_PICTURE, RvDesignRect(100, 10, 20, 10), L"P2");
  ASSERT_TRUE(b1 && p1 && b2 && p2);
  rig.control->SetTFTView(rig.view);
  rig.Click(RvDesignPixel(45, 12), Qt::ShiftModifier);
  EXPECT_EQ(rig.Selected(), (RvIds{p1->GetID(), p2->GetID()}));
  // SelectSameType on an element of the other type adds that type to the selection.
  int before = rig.changes;
  rig.control->SelectSameType(b1);
  EXPECT_EQ(rig.Selected(), (RvIds{b1->GetID(), p1->GetID(), b2->GetID(), p2->GetID()}));
  EXPECT_EQ(rig.changes - before, 1);
  before = rig.changes;
  rig.control->SelectSameType(b2);
  EXPECT_EQ(rig.changes - before, 0) << "nothing was added";
}

// Among several elements under the mouse the last one already selected is the candidate: a
// plain click there keeps the selection and grabs that element for a move.
TEST(ReviewDesignerMouse, OverlappingHitsTakeTheLastSelectedOne) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* lower = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 30, 20), L"Lower");
  TTFTControl* middle = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(15, 12, 30, 20), L"Middle");
  TTFTControl* upper = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(20, 14, 30, 20), L"Upper");
  ASSERT_TRUE(lower && middle && upper);
  rig.control->SetTFTView(rig.view);
  rig.control->SelectElement(middle, false, true);
  const int before = rig.changes;
  const QPoint at = RvDesignPixel(25, 20);
  QTest::mousePress(rig.control.get(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(rig.control->GetHitList().Count(), 3u);
  EXPECT_EQ(rig.Selected(), RvIds{middle->GetID()});
  EXPECT_EQ(rig.changes, before);
  auto* drag = rig.control->GetDragObject();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->GrabbedElement, static_cast<Mpd_ns::ITFTControl*>(middle));
  EXPECT_EQ(drag->DragKind, 4u);
  EXPECT_EQ(drag->GrabOffset.x, 10);
  EXPECT_EQ(drag->GrabOffset.y, 8);
  QTest::mouseRelease(rig.control.get(), Qt::LeftButton, Qt::NoModifier, at);

  // Two of the three selected: the last of them under the mouse is grabbed, both move.
  rig.control->SelectElement(lower, true, true);
  QTest::mousePress(rig.control.get(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(rig.Selected(), (RvIds{lower->GetID(), middle->GetID()}));
  EXPECT_EQ(drag->GrabbedElement, static_cast<Mpd_ns::ITFTControl*>(middle));
  EXPECT_EQ(drag->DragKind, 4u);
  EXPECT_EQ(drag->SrcObjects().Count(), 2u);
  QTest::mouseRelease(rig.control.get(), Qt::LeftButton, Qt::NoModifier, at);
}

// At zoom 2 a cell is 8 pixels: clicks, the grip triangle and the grab offset follow the zoom.
TEST(ReviewDesignerMouse, ClicksAndTheGripFollowTheZoom) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 20, 10), L"A");
  ASSERT_NE(a, nullptr);
  rig.control->SetTFTView(rig.view);
  rig.control->SetZoom(2.0);
  QApplication::processEvents();
  // R = 240, B = 160, R' = 232, B' = 152: the grip is 384 < x + y < 400.
  const struct {
    const char* what;
    QPoint at;
    bool selected;
    std::uint32_t kind;
    std::int32_t offsetX, offsetY;
  } clicks[] = {
      {"inside, away from the grip", QPoint(230, 150), true, 4, 19, 9},
      {"on the grip", QPoint(233, 153), true, 5, 0, 0},
      {"below the grip, the next cell row", QPoint(236, 164), false, 0, 0, 0},
      {"left of the element at this zoom (inside at zoom 1)", QPoint(60, 90), false, 0, 0, 0},
  };
  for (const auto& c : clicks) {
    QTest::mousePress(rig.control.get(), Qt::LeftButton, Qt::NoModifier, c.at);
    EXPECT_EQ(rig.Selected().size(), c.selected ? 1u : 0u) << c.what;
    if (c.selected) {
      auto* drag = rig.control->GetDragObject();
      ASSERT_NE(drag, nullptr) << c.what;
      EXPECT_EQ(drag->DragKind, c.kind) << c.what;
      EXPECT_EQ(drag->GrabOffset.x, c.offsetX) << c.what;
      EXPECT_EQ(drag->GrabOffset.y, c.offsetY) << c.what;
    }
    QTest::mouseRelease(rig.control.get(), Qt::LeftButton, Qt::NoModifier, c.at);
  }
  // The selected element framed at this zoom.
  rig.control->SelectElement(a, false, true);
  QTest::qWait(120);
  const QImage shot = rig.control->grab(QRect(0, 0, 400, 400)).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(160, 40), shot.pixelColor(300, 300)) << "background outside the element";
  EXPECT_NE(shot.pixelColor(160, 120), shot.pixelColor(300, 300)) << "the element at 80 .. 240 x 80 .. 160";
  shot.save(QStringLiteral("/tmp/rv189/designer-zoom2.png"));
}

// A band drawn from bottom-right to top-left selects what lies inside it, fires once at its end.
TEST(ReviewDesignerBand, ABandDrawnBackwardsSelectsWhatItEncloses) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  RvIds ids;
  for (int i = 0; i < 6; ++i) {
    TTFTControl* e = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10 + i * 30, 100, 20, 10), L"E" + std::to_wstring(i));
    ASSERT_NE(e, nullptr);
    ids.push_back(e->GetID());
  }
  rig.control->SetTFTView(rig.view);
  QTest::mousePress(rig.control.get(), Qt::LeftButton, Qt::NoModifier, RvDesignPixel(125, 120));
  const int afterPress = rig.changes;
  QTest::mouseMove(rig.control.get(), RvDesignPixel(80, 110));
  QTest::mouseMove(rig.control.get(), RvDesignPixel(5, 95));
  EXPECT_EQ(rig.Selected(), (RvIds{ids[0], ids[1], ids[2], ids[3]}));
  QTest::mouseRelease(rig.control.get(), Qt::LeftButton, Qt::NoModifier, RvDesignPixel(5, 95));
  EXPECT_EQ(rig.changes - afterPress, 1);
  Mpd_ns::TTFTRect band;
  EXPECT_FALSE(rig.control->GetRubberBand(band));
  // A second band elsewhere replaces the selection.
  QTest::mousePress(rig.control.get(), Qt::LeftButton, Qt::NoModifier, RvDesignPixel(155, 95));
  QTest::mouseMove(rig.control.get(), RvDesignPixel(185, 115));
  QTest::mouseRelease(rig.control.get(), Qt::LeftButton, Qt::NoModifier, RvDesignPixel(185, 115));
  EXPECT_EQ(rig.Selected(), RvIds{ids[5]});
}

// Choosing an element from the menu with Ctrl held adds it to the selection.
TEST(ReviewDesignerMenu, AMenuItemChosenWithCtrlAddsItsElement) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 20, 10), L"Alpha");
  TTFTControl* b = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(20, 12, 20, 10), L"Beta");
  ASSERT_TRUE(a && b);
  rig.control->SetTFTView(rig.view);
  QMenu* menu = rig.control->GetElementMenu();
  ASSERT_NE(menu, nullptr);
  rig.control->SelectElement(a, false, true);
  // Ctrl is held from before the right click until the item is chosen.
  QTest::keyPress(rig.control.get(), Qt::Key_Control);
  QTest::mousePress(rig.control.get(), Qt::RightButton, Qt::ControlModifier, RvDesignPixel(25, 15));
  ASSERT_EQ(menu->actions().size(), 2);
  QAction* beta = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().endsWith(QStringLiteral(" Beta"))) beta = action;
  ASSERT_NE(beta, nullptr);
  const Qt::KeyboardModifiers held = QApplication::keyboardModifiers();
  beta->trigger();
  QTest::keyRelease(rig.control.get(), Qt::Key_Control, Qt::ControlModifier);
  menu->hide();
  ASSERT_TRUE(held & Qt::ControlModifier);
  EXPECT_EQ(rig.Selected(), (RvIds{a->GetID(), b->GetID()}));
}

// Another view shown lets the selection go without OnChange; the same view kept keeps nothing
// stale either.
TEST(ReviewDesignerView, ANewViewClearsTheSelectionSilently) {
  RvDesignRig rig;
  ASSERT_NE(rig.view, nullptr);
  TTFTControl* a = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(10, 10, 20, 10), L"A");
  ASSERT_NE(a, nullptr);
  auto* other = dynamic_cast<TTFTView*>(rig.scheme->AddView());
  ASSERT_NE(other, nullptr);
  TTFTControl* o = rig.Add(Mpd_ns::TFT_ELEM_BUTTON, RvDesignRect(100, 100, 20, 10), L"O", other);
  ASSERT_NE(o, nullptr);
  rig.control->SetTFTView(rig.view);
  rig.Click(RvDesignPixel(15, 12));
  ASSERT_EQ(rig.Selected().size(), 1u);
  const int before = rig.changes;
  rig.control->SetTFTView(other);
  EXPECT_EQ(rig.control->GetTFTView(), other);
  EXPECT_TRUE(rig.Selected().empty());
  EXPECT_EQ(rig.changes, before);
  // The old element's place is empty in the new view: a click there starts a band.
  rig.Click(RvDesignPixel(15, 12));
  EXPECT_TRUE(rig.Selected().empty());
  rig.Click(RvDesignPixel(105, 102));
  EXPECT_EQ(rig.Selected(), RvIds{o->GetID()});
  rig.control->SetTFTView(nullptr);
  EXPECT_TRUE(rig.Selected().empty());
}
