/*
 * Drives the knob control through synthetic Qt events and direct setter calls and compares its
 * position, step difference, callbacks, texts and painted pixels with tables of expected values.
 * The geometry tests build on one mapping: a point around the knob's centre gives an angle counted
 * clockwise from straight down, and the angle gives a value through the sweep and start offset of
 * the current range. The event tests put the knob in a shown window and deliver events with
 * sendEvent, so the handler has run before the next check. Within the drag and callback tests the
 * steps share one knob, so their order matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "Components/Controls/QRBPotCtrl/QRBPotCtrl.h"

using Qrbpotctrl::dpsNormal;
using Qrbpotctrl::dpsPulse;
using Qrbpotctrl::TQRBPotCtrl;

namespace {

// The button is the one that caused the event and buttons are those held during it, so a drag move
// passes NoButton with LeftButton held. The event can live on the stack because sendEvent returns
// after it has been handled.
void SendPotMouse(TQRBPotCtrl* pot, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons,
                  QPoint at, Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(at), QPointF(pot->mapToGlobal(at)), button, buttons, modifiers);
  QApplication::sendEvent(pot, &event);
}

// The delta goes into the vertical angle delta, where 120 is one notch of a usual wheel. The
// pointer is at (50, 15), the default centre of the knob, and buttons tells the control whether
// the left button is held meanwhile.
void SendPotWheel(TQRBPotCtrl* pot, int delta, Qt::MouseButtons buttons) {
  QWheelEvent event(QPointF(50, 15), QPointF(pot->mapToGlobal(QPoint(50, 15))), QPoint(), QPoint(0, delta),
                    buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(pot, &event);
}

// Hands the focus event straight to the control, so the result does not depend on whether the
// platform really activates the test window.
void SendPotFocus(TQRBPotCtrl* pot, QEvent::Type type) {
  QFocusEvent event(type, Qt::OtherFocusReason);
  QApplication::sendEvent(pot, &event);
}

void SendPotLeave(TQRBPotCtrl* pot) {
  QEvent event(QEvent::Leave);
  QApplication::sendEvent(pot, &event);
}

// The window is the knob's Qt parent and deletes it, so pot must never be deleted on its own. The
// window member has to stay declared before pot, whose initializer already uses it. The knob is
// created before show() and so becomes visible together with its parent.
struct TShownPot {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  TQRBPotCtrl* pot = new TQRBPotCtrl(window.get());
  TShownPot() {
    window->resize(240, 120);
    window->show();
  }
  TQRBPotCtrl* operator->() const { return pot; }
};

TEST(QRBPotCtrl, StartsWithItsPublishedDefaults) {
  TQRBPotCtrl pot;
  EXPECT_EQ(pot.size(), QSize(100, 30));
  EXPECT_EQ(pot.GetPosition(), 0);
  EXPECT_EQ(pot.GetMin(), 0);
  EXPECT_EQ(pot.GetMax(), 100);
  EXPECT_EQ(pot.GetScaling(), 2);
  EXPECT_EQ(pot.GetPotSize(), 10);
  EXPECT_EQ(pot.GetPotX(), 50);
  EXPECT_EQ(pot.GetPotY(), 15);
  EXPECT_EQ(pot.GetScalaSize(), 15);
  EXPECT_EQ(pot.GetEffect3D(), 100);
  EXPECT_EQ(pot.GetValueFieldLength(), 50);
  EXPECT_EQ(pot.GetBorderStyle(), Qrbpotctrl::bsSingle);
  EXPECT_FALSE(pot.GetBorderVisible());
  EXPECT_TRUE(pot.GetEnabled());
  EXPECT_EQ(pot.GetStyle(), dpsNormal);
  EXPECT_EQ(pot.focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(pot.GetDlgCode(), Qrbpotctrl::DLGC_WANTARROWS);
  // System colours are resolved, the background colour is kept as given.
  EXPECT_EQ(pot.GetFGColor(), static_cast<Qrbpaint_ns::TColor>(Qrbpaint_ns::ResolveColor(Qrbpaint_ns::clWindowText)));
  EXPECT_EQ(pot.GetBGColor(), Qrbpaint_ns::clBtnFace);
  EXPECT_EQ(pot.GetCtrlColor(), 0xC0C0C0);
  EXPECT_EQ(pot.GetBorderColor(), 0xFFFFFF);
  EXPECT_EQ(pot.GetMarkerColorSelected(), 0xF0CAA6);
  // A system colour given as the marker colour is resolved too, so the getter answers a
  // non-negative colour. The sign is checked rather than one particular highlight colour.
  pot.SetMarkerColor(Qrbpaint_ns::clHighlight);
  EXPECT_GE(pot.GetMarkerColor(), 0);
  pot.SetBGColor(Qrbpaint_ns::clWindow);
  EXPECT_EQ(pot.GetBGColor(), Qrbpaint_ns::clWindow);
  // The effect is limited to -100..100: 150 becomes 100 and -150 becomes -100, while -40 lies
  // inside and stays.
  for (const auto& [given, kept] : {std::pair{150, 100}, std::pair{-150, -100}, std::pair{-40, -40}}) {
    pot.SetEffect3D(given);
    EXPECT_EQ(pot.GetEffect3D(), kept) << given;
  }
  // The own enabled state leaves the widget's alone.
  pot.SetEnabled(false);
  EXPECT_FALSE(pot.GetEnabled());
  EXPECT_TRUE(pot.isEnabled());
  // Reads the size through Qt's property system. An undeclared property name gives an invalid
  // variant, which toInt turns into 0, so this also fails when the property is renamed.
  EXPECT_EQ(pot.property("PotSize").toInt(), 10);
}

TEST(QRBPotCtrl, RangeGivesSweepAndStartOffset) {
  struct Case {
    int min, max;
    int range, sweep, offset;
  };
  const Case cases[] = {
      {5, 5, 1, 30, 165}, {0, 3, 3, 90, 135}, {0, 100, 100, 270, 45},
      {0, 4, 4, 120, 120}, {0, 5, 5, 270, 45}, {10, 0, 10, 270, 45}, {-2, 0, 2, 60, 150},
  };
  for (const Case& c : cases) {
    TQRBPotCtrl pot;
    pot.SetMax(c.max);
    pot.SetMin(c.min);
    pot.SetMax(c.max);
    EXPECT_EQ(pot.GetRange(), c.range) << c.min << ".." << c.max;
    EXPECT_EQ(pot.GetSweep(), c.sweep) << c.min << ".." << c.max;
    EXPECT_EQ(pot.GetStartOffset(), c.offset) << c.min << ".." << c.max;
  }
  // A new range pulls the position into it.
  TQRBPotCtrl pot;
  pot.SetPosition(80);
  pot.SetMax(50);
  EXPECT_EQ(pot.GetPosition(), 50);
  // The minimum is now 60 and the maximum still 50; with the limits crossed like this the position
  // ends on the minimum.
  pot.SetMin(60);
  EXPECT_EQ(pot.GetPosition(), 60);
}

// With the range 0..100 the value is (angle - 45) / 270 * 100. A point to the right is at 270
// degrees, so 225 / 270 gives 83; one to the left is at 90 degrees and gives 17. The normal style
// clamps results below the sweep to 0, whereas the pulse style lets them go negative.
TEST(QRBPotCtrl, APointStandsForAValue) {
  struct Case {
    int x, y;
    bool shift;
    int normal;  // Min 0, Max 100; Position 42 before
    int pulse;
  };
  const Case cases[] = {
      {50, 40, false, 0, -16},   // straight down: angle 0, below the sweep
      {50, -10, false, 50, 50},  // straight up: 180
      {80, 15, false, 83, 83},   // right: 270
      {20, 15, false, 17, 17},   // left: 90
      {25, -10, false, 33, 33},  // up-left: 135
      {75, 30, false, 94, 94},   // down-right: 300
      {40, 35, false, 0, -6},    // down-left: 27
      {75, 30, true, 100, 100},  // Shift above 270 snaps to 360 - A
      {20, 15, true, 50, 50},    // Shift from 90 to 270 snaps to 180
      {40, 35, true, 0, 0},      // Shift below 90 snaps to A
      {52, 16, false, 42, 42},   // inside the body: the value stays
      {50, 5, false, 50, 50},    // on the body's edge counts as outside
  };
  for (const Case& c : cases) {
    TQRBPotCtrl pot;
    // The position of 42 is equal to no value expected from a point outside the body, so a 42 in
    // the result shows that the current value was kept.
    pot.SetPosition(42);
    const std::uint32_t shift = c.shift ? Qrbpotctrl::psShift : 0u;
    EXPECT_EQ(pot.ValueFromPoint(c.x, c.y, shift), c.normal) << c.x << "," << c.y << " shift " << c.shift;
    pot.SetStyle(dpsPulse);
    EXPECT_EQ(pot.ValueFromPoint(c.x, c.y, shift), c.pulse) << c.x << "," << c.y << " shift " << c.shift;
  }
  // Drawing and the mouse agree: the value's point maps back to the value.
  TQRBPotCtrl pot;
  for (int value : {0, 10, 25, 50, 77, 100}) {
    // The radius 14 lies outside the body of radius 10; inside it the current value would be
    // answered instead. At this radius one pixel is about 4 degrees or 1.5 values, which is why
    // the way back through whole pixels needs a tolerance.
    const QPoint at = pot.ValuePoint(value, 14);
    EXPECT_NEAR(pot.ValueFromPoint(at.x(), at.y(), 0), value, 3) << value;
  }
}

// In the normal style a page step is 5 % of the range but at least 1, and the result is clamped.
// In the pulse style, over 0..10, a page step is 10 and an arrow step 1, neither is clamped, and
// the signed step is kept as the difference; End moves nothing there.
TEST(QRBPotCtrl, KeysStepTheValue) {
  struct Case {
    int style, min, max, start;
    int key;
    int position, difference;
  };
  const Case cases[] = {
      {dpsNormal, 0, 10, 0, Qt::Key_PageUp, 1, 0},  // 5 % of 10 is 0, raised to 1
      {dpsNormal, 0, 100, 0, Qt::Key_PageUp, 5, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_PageDown, 45, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_End, 100, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_Home, 0, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_Left, 49, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_Down, 49, 0},
      {dpsNormal, 0, 100, 50, Qt::Key_Up, 51, 0},
      {dpsNormal, 0, 100, 100, Qt::Key_Right, 100, 0},  // clamped
      {dpsNormal, 0, 100, 50, Qt::Key_A, 50, 0},
      {dpsPulse, 0, 10, 10, Qt::Key_PageUp, 20, 10},  // the pulse knob leaves the range
      {dpsPulse, 0, 10, 0, Qt::Key_PageDown, -10, -10},
      {dpsPulse, 0, 10, 0, Qt::Key_Left, -1, -1},
      {dpsPulse, 0, 10, 10, Qt::Key_Up, 11, 1},
      {dpsPulse, 0, 10, 5, Qt::Key_End, 5, 0},
  };
  for (const Case& c : cases) {
    TShownPot shown;
    shown->SetMax(c.max);
    shown->SetMin(c.min);
    shown->SetPosition(c.start);
    shown->SetStyle(static_cast<Qrbpotctrl::TQRBPotCtrlStyle>(c.style));
    QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
    QApplication::sendEvent(shown.pot, &press);
    EXPECT_EQ(shown->GetPosition(), c.position) << "key 0x" << std::hex << c.key << " style " << c.style;
    EXPECT_EQ(shown->GetDifference(), c.difference) << "key 0x" << std::hex << c.key;
    // The pulse knob takes every key; the normal one leaves others to its parent.
    EXPECT_EQ(press.isAccepted(), c.style == dpsPulse || c.key != Qt::Key_A) << std::hex << c.key;
  }
}

// Without a button each 120 of delta is one step, so -240 takes 5 to 3, and the result is clamped.
// With the left button held the knob jumps to the next of the stops -10, 0 and 10 in the wheel's
// direction: from 4 up to 10 or down to 0.
TEST(QRBPotCtrl, TheWheelStepsAndJumpsWithTheLeftButton) {
  struct Case {
    int start, delta;
    bool left;
    int expected;
  };
  const Case cases[] = {
      {5, 120, false, 6},   {5, -240, false, 3}, {10, 120, false, 10}, {-3, -120, true, -10},
      {-3, 120, true, 0},   {0, -120, true, -10}, {0, 120, true, 10},  {4, -120, true, 0},
      {4, 120, true, 10},
  };
  for (const Case& c : cases) {
    TShownPot shown;
    shown->SetMin(-10);
    shown->SetMax(10);
    shown->SetPosition(c.start);
    SendPotWheel(shown.pot, c.delta, c.left ? Qt::LeftButton : Qt::NoButton);
    EXPECT_EQ(shown->GetPosition(), c.expected) << c.start << " " << c.delta << " left " << c.left;
  }
  TShownPot shown;
  shown->SetMax(10);
  shown->SetPosition(10);
  shown->SetStyle(dpsPulse);
  // Two notches from the maximum of 10 give 12, because the pulse style does not clamp the wheel
  // either.
  SendPotWheel(shown.pot, 240, Qt::NoButton);
  EXPECT_EQ(shown->GetPosition(), 12);
}

TEST(QRBPotCtrl, ADragTurnsTheKnob) {
  TShownPot shown;
  auto* pot = shown.pot;
  SendPotMouse(pot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(80, 25));  // outside the square
  EXPECT_FALSE(pot->GetSliding());
  SendPotMouse(pot, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(80, 25));
  // The point is 5 pixels from the centre and so inside the square of the knob; the press starts
  // the sliding that the following moves rely on.
  SendPotMouse(pot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(55, 15));
  EXPECT_TRUE(pot->GetSliding());
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 15));
  EXPECT_EQ(pot->GetPosition(), 83);
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(52, 16));  // inside the body
  EXPECT_EQ(pot->GetPosition(), 83);
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(75, 30), Qt::ShiftModifier);
  EXPECT_EQ(pot->GetPosition(), 100);
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, QPoint(50, 40));  // the button went up elsewhere
  EXPECT_FALSE(pot->GetSliding());
  EXPECT_EQ(pot->GetPosition(), 100);

  // The pulse knob reports its steps and leaves the range.
  pot->SetStyle(dpsPulse);
  SendPotMouse(pot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(50, 15));
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(60, 15));
  // The difference is the horizontal distance divided by the scaling: 10 pixels / 2 = 5. The
  // position is not the old value plus this step but the value of the point, 83 for a pointer
  // straight to the right.
  EXPECT_EQ(pot->GetDifference(), 5);
  EXPECT_EQ(pot->GetPosition(), 83);
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(40, 40));
  // Measured from the previous move, not from the press: from x 60 to x 40 is -20 pixels, / 2 =
  // -10. The 25 pixels downwards do not count. The point itself is at about 22 degrees, below the
  // sweep, which gives -8.
  EXPECT_EQ(pot->GetDifference(), -10);
  EXPECT_EQ(pot->GetPosition(), -8);
  pot->SetScaling(0);  // moves like a scaling of 1
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(43, 40));
  EXPECT_EQ(pot->GetDifference(), 3);

  // Disabled, the mouse and the keys do nothing.
  pot->SetEnabled(false);
  SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(50, 40));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(pot, &key);
  SendPotWheel(pot, 120, Qt::NoButton);
  // The ignored move would have set 7 and the ignored key 1, so the 3 of the last enabled move
  // shows that neither got through.
  EXPECT_EQ(pot->GetDifference(), 3);
}

// OnChange is held back while the value is being changed and comes at a closing action: Return,
// the release after a drag, the pointer leaving a focused knob, or the loss of focus. With
// SetChangeImmediate(true) each shown change reports at once.
TEST(QRBPotCtrl, SomeChangesAreAlwaysReported) {
  TShownPot shown;
  auto* pot = shown.pot;
  int changes = 0;
  int enters = 0;
  int exits = 0;
  int rightClicks = 0;
  pot->OnChange = [&](TQRBPotCtrl* sender) {
    EXPECT_EQ(sender, pot);
    ++changes;
  };
  pot->OnEnter = [&](TQRBPotCtrl*) { ++enters; };
  pot->OnExit = [&](TQRBPotCtrl*) { ++exits; };
  pot->OnRClick = [&](TQRBPotCtrl*) { ++rightClicks; };
  auto key = [&](int code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(pot, &press);
  };
  // The steps run in table order on one knob and build on each other: "leave" reports because
  // "focus in" came before, and "leave unfocused" is silent because "focus out" did. A new step
  // has to fit the state left by the one above it.
  struct Step {
    const char* what;
    std::function<void()> run;
    int changes;
  };
  const Step steps[] = {
      {"position set", [&] { pot->SetPosition(10); }, 0},
      {"arrow key", [&] { key(Qt::Key_Right); }, 0},
      {"wheel", [&] { SendPotWheel(pot, 120, Qt::NoButton); }, 0},
      {"enter key", [&] { key(Qt::Key_Return); }, 1},
      {"focus in", [&] { SendPotFocus(pot, QEvent::FocusIn); }, 0},
      {"press", [&] { SendPotMouse(pot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(55, 15)); }, 0},
      {"drag", [&] { SendPotMouse(pot, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(80, 15)); }, 0},
      {"leave while dragging", [&] { SendPotLeave(pot); }, 0},
      {"release", [&] { SendPotMouse(pot, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(80, 15)); }, 1},
      {"leave", [&] { SendPotLeave(pot); }, 1},
      {"focus out", [&] { SendPotFocus(pot, QEvent::FocusOut); }, 1},
      {"leave unfocused", [&] { SendPotLeave(pot); }, 0},
      {"immediate", [&] { pot->SetChangeImmediate(true); pot->SetPosition(20); }, 1},
      {"immediate key", [&] { key(Qt::Key_Up); }, 1},
  };
  for (const Step& step : steps) {
    const int before = changes;
    step.run();
    EXPECT_EQ(changes - before, step.changes) << step.what;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  // The right click is at (5, 5), far from the knob's body, and is reported all the same.
  SendPotMouse(pot, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(5, 5));
  EXPECT_EQ(rightClicks, 1);
  // Disabled, focus comes without OnEnter.
  pot->SetEnabled(false);
  SendPotFocus(pot, QEvent::FocusIn);
  EXPECT_EQ(enters, 1);
  EXPECT_FALSE(pot->IsFocused());
}

// The text is the number, a space and the units. At the minimum the minimum's own text replaces
// all of it, units included. The callback receives the finished text, "3 dB", and may rewrite it.
// A disabled knob shows "-" unless SetDisableHideValue(true) was called.
TEST(QRBPotCtrl, TheValueFieldText) {
  TQRBPotCtrl pot;
  pot.SetUnits(L"dB");
  pot.SetPosition(12);
  EXPECT_EQ(pot.ValueText(), L"12 dB");
  pot.SetMinStr(L"off");
  pot.SetPosition(0);
  EXPECT_EQ(pot.ValueText(), L"off");
  int asked = 0;
  pot.OnGetValueStr = [&](TQRBPotCtrl*, std::wstring& text) {
    ++asked;
    text = L"<" + text + L">";
  };
  EXPECT_EQ(pot.ValueText(), L"off");  // the minimum's text is not asked for
  pot.SetPosition(3);
  EXPECT_EQ(pot.ValueText(), L"<3 dB>");
  EXPECT_EQ(asked, 1);
  pot.SetEnabled(false);
  EXPECT_EQ(pot.ValueText(), L"-");
  pot.SetDisableHideValue(true);
  EXPECT_EQ(pot.ValueText(), L"<3 dB>");
}

// Red must exceed both other channels by more than 80, so white, grey and black fail whatever
// their brightness, while a red softened by smoothing at a line's edge still passes.
bool IsRed(QRgb pixel) { return qRed(pixel) > 120 && qRed(pixel) > qGreen(pixel) + 80 && qRed(pixel) > qBlue(pixel) + 80; }

// The centre is (100, 50). At 180 degrees the marker passes (100, 30), 20 pixels above it; at 45
// degrees it passes (86, 64), 14 pixels left and 14 down. Each picture is also probed where the
// marker must not be. The coordinates hold for a device pixel ratio of 1.
TEST(QRBPotCtrl, TheGrabShowsTheMarkerAtTheValuesAngle) {
  TShownPot shown;
  auto* pot = shown.pot;
  pot->resize(200, 100);
  pot->SetPotX(100);
  pot->SetPotY(50);
  pot->SetPotSize(40);
  pot->SetScalaSize(46);
  pot->SetEffect3D(0);
  pot->SetMarkerColor(0x0000FF);  // red
  pot->SetCaption(L"Gain");
  pot->SetUnits(L"dB");
  pot->SetPosition(50);  // 180 degrees: straight up
  QImage up = pot->grab().toImage();
  // The result of save is not checked, so a place that cannot be written does not fail the test.
  up.save("/tmp/ctl109-knob-50.png");
  EXPECT_TRUE(IsRed(up.pixel(100, 30)));
  EXPECT_FALSE(IsRed(up.pixel(100, 70)));
  EXPECT_FALSE(IsRed(up.pixel(86, 64)));
  pot->SetPosition(0);  // 45 degrees: bottom left
  QImage low = pot->grab().toImage();
  low.save("/tmp/ctl109-knob-0.png");
  EXPECT_TRUE(IsRed(low.pixel(86, 64)));
  EXPECT_FALSE(IsRed(low.pixel(100, 30)));
  // The caption on the left in the text colour, the background elsewhere.
  bool captionInk = false;
  // One dark pixel anywhere in this area is enough, so the check does not depend on the font or
  // the exact place of the letters.
  for (int x = 5; x < 30; ++x)
    for (int y = 35; y < 65; ++y)
      if (qGray(low.pixel(x, y)) < 100) captionInk = true;
  EXPECT_TRUE(captionInk);

  pot->SetStyle(dpsPulse);
  pot->SetPosition(50);  // the dot at radius 30 straight up: (100, 20)
  QImage pulse = pot->grab().toImage();
  pulse.save("/tmp/ctl109-knob-pulse.png");
  struct Dot {
    int dx, dy;
    QRgb rgb;
  };
  const QRgb w = qRgb(255, 255, 255), s = qRgb(192, 192, 192), g = qRgb(128, 128, 128);
  for (const Dot& d : {Dot{-1, -2, w}, Dot{1, -2, s}, Dot{2, -1, g}, Dot{-2, 0, w}, Dot{0, 0, s},
                       Dot{2, 1, g}, Dot{0, 2, g}, Dot{-2, 1, w}}) {
    // The alpha byte is forced to opaque on the picture's side, so that just the colours are
    // compared. The dot is white towards the top left and dark grey towards the bottom right, with
    // silver between.
    EXPECT_EQ(pulse.pixel(100 + d.dx, 20 + d.dy) | 0xFF000000u, d.rgb) << d.dx << "," << d.dy;
  }
  EXPECT_FALSE(IsRed(pulse.pixel(100, 30)));  // no marker line

  // The 3D effect lights the body from the top left; disabled, the body is flat.
  pot->SetStyle(dpsNormal);
  pot->SetEffect3D(100);
  QImage lit = pot->grab().toImage();
  lit.save("/tmp/ctl109-knob-lit.png");
  // The two points lie 20 pixels up-left and 20 pixels down-right of the centre, both inside the
  // body of radius 40 and away from the marker, which still points straight up.
  EXPECT_GT(qGray(lit.pixel(80, 30)), qGray(lit.pixel(120, 70)) + 40);
  pot->SetEnabled(false);
  QImage flat = pot->grab().toImage();
  flat.save("/tmp/ctl109-knob-disabled.png");
  EXPECT_EQ(flat.pixel(80, 30), flat.pixel(120, 70));
}

}  // namespace
