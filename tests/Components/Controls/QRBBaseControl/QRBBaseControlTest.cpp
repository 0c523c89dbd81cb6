/*
 * Checks how the control turns Qt events and its own messages into hooks, log lines, bounds and
 * repaints. A recording subclass renders without a thread, so hooks and frame counts can be
 * compared right after an event is sent. It sits as a child in a shown window, and the window
 * keeps it alive for the test. Log lines are read after a flush where a test needs them complete.
 * The last test leaves the control aside and loads the cursors.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QPixmap>
#include <QTest>
#include <memory>

#include "BaseControlTestSupport.h"
#include "support/ProtocolLog.h"

using namespace std::chrono_literals;
using Basecontrol::TQRBBaseControl;
using QrbBaseControlTest::PumpFor;
using QrbBaseControlTest::PumpUntil;
using QrbBaseControlTest::TTestControl;

namespace {

// Records the hooks it sees; frames render on the caller's thread so that they can be counted
// at once.
class THookControl : public TTestControl {
 public:
  THookControl() : TTestControl(false) {}
  std::vector<std::wstring> hooks;
  // The key code that DoHandleKeyDown swallows by setting the caller's variable to 0. The default
  // of 0 consumes nothing, since a 0 would only be replaced by itself.
  std::uint16_t consumeKey = 0;
  bool failMouseDown = false;
  bool leaveResult = false;
  // The resize handling as the control runs it, called from outside.
  void HandleResize() { DoHandleResize(); }

 protected:
  void DoHandleMouseDown(Basecontrol::TMouseButton, Basecontrol::TShiftState, std::int32_t x,
                         std::int32_t y) override {
    // Recorded before the throw, so a failing hook still leaves its entry. Tests clear the list
    // before they compare what follows.
    hooks.push_back(L"MouseDown " + std::to_wstring(x) + L"," + std::to_wstring(y));
    if (failMouseDown) throw std::runtime_error("mouse down failed on purpose");
  }
  void DoHandleMouseUp(Basecontrol::TMouseButton, Basecontrol::TShiftState, std::int32_t, std::int32_t) override {
    hooks.push_back(L"MouseUp");
  }
  void DoHandleClick() override { hooks.push_back(L"Click"); }
  void DoHandleDblClick() override { hooks.push_back(L"DblClick"); }
  void DoHandleKeyDown(std::uint16_t& key, Basecontrol::TShiftState) override {
    hooks.push_back(L"KeyDown " + std::to_wstring(key));
    if (key == consumeKey) key = 0;
  }
  void DoHandleKeyUp(std::uint16_t&, Basecontrol::TShiftState) override { hooks.push_back(L"KeyUp"); }
  void DoHandleMouseWheel(Basecontrol::TQRBWheelMessage& message) override {
    hooks.push_back(L"Wheel " + std::to_wstring(message.wheelDelta));
    // Marks the message as dealt with, which the event test sees again as an accepted QWheelEvent.
    message.handled = true;
  }
  bool DoHandleMouseLeave() override {
    hooks.push_back(L"Leave");
    return leaveResult;
  }

 public:
  void SetKeysThroughNotify(bool on) { FKeysThroughNotify = on; }
};

// The control as a child of a shown window, where moves and resizes take effect at once.
struct THookWindow {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  // A plain pointer, because the window becomes the owner once ShownHookControl() sets it as
  // parent; deleting the window deletes the control. Returning the struct moves the window pointer
  // only, so this address stays valid.
  THookControl* control = new THookControl;
  THookControl* operator->() const { return control; }
  THookControl* get() const { return control; }
};

THookWindow ShownHookControl() {
  THookWindow shown;
  shown.window->resize(200, 150);
  // The control gets its parent before the window is shown, so showing the window shows it too.
  shown.control->setParent(shown.window.get());
  shown.control->setGeometry(10, 20, 100, 60);
  shown.control->AfterConstruction();
  shown.window->show();
  PumpFor(20ms);
  return shown;
}

void SendKey(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
  QKeyEvent event(type, key, modifiers);
  // sendEvent delivers directly and returns after the handler, so the hooks are recorded by then
  // and the event may live on the stack.
  QApplication::sendEvent(widget, &event);
}

TEST(QRBBaseControl, NamesItselfAndItsRenderThread) {
  struct Case {
    const char* objectName;
    const wchar_t* expected;
  };
  for (const Case& c : {Case{"", L"QRBBASECTRL"}, Case{"BitFieldView", L"BitFieldView"}}) {
    auto control = std::make_unique<TTestControl>(true);
    control->setObjectName(QString::fromLatin1(c.objectName));
    control->resize(40, 30);
    control->show();  // the first polish makes the renderer
    ASSERT_NE(control->GetRenderer(), nullptr);
    EXPECT_EQ(control->GetControlName(), c.expected);
    EXPECT_EQ(control->GetRenderer()->GetName(), c.expected);
    // The thread name is noted inside DoRender, so it can be read only after a first frame.
    ASSERT_TRUE(PumpUntil([&] { return control->Frames() >= 1; }));
    EXPECT_EQ(control->LastThreadName(), Platform::ToUtf8(c.expected));
  }
}

TEST(QRBBaseControl, UpdateCountsHoldFramesBackAndNeverGoBelowZero) {
  auto control = ShownHookControl();
  struct Step {
    char op;  // 'B' BeginUpdate, 'E' EndUpdate, 'R' DoRepaint
    int frames;  // frames added by the step
    int count;   // update count afterwards
  };
  // Only reaching or staying at 0 lets a frame through. The two opening EndUpdate calls keep the
  // count at 0 and still render. After two BeginUpdate calls the first EndUpdate goes from 2 to 1
  // without a frame, and the second goes from 1 to 0 and renders once. DoRepaint at count 1 adds
  // nothing.
  const Step steps[] = {{'E', 1, 0}, {'E', 1, 0}, {'B', 0, 1}, {'R', 0, 1}, {'B', 0, 2},
                        {'E', 0, 1}, {'R', 0, 1}, {'E', 1, 0}, {'R', 1, 0}};
  int index = 0;
  for (const Step& step : steps) {
    const int before = control->Frames();
    if (step.op == 'B') control->BeginUpdate();
    if (step.op == 'E') control->EndUpdate();
    if (step.op == 'R') control->DoRepaint();
    EXPECT_EQ(control->Frames() - before, step.frames) << "step " << index;
    EXPECT_EQ(control->GetUpdateCount(), step.count) << "step " << index;
    ++index;
  }
}

TEST(QRBBaseControl, RepaintsOnlyWhenShownAndResizeHandlingSeesTheBounds) {
  auto control = ShownHookControl();
  // Counts the frames one action causes. This works without waiting because the control renders on
  // the calling thread.
  auto frames = [&](auto action) {
    const int before = control->Frames();
    action();
    return control->Frames() - before;
  };
  THookControl* hooks = control.get();
  ASSERT_GE(control->resizes.load(), 1);
  // The control's own resize handling ran at show; the same bounds again give no frame.
  EXPECT_EQ(frames([&] { hooks->HandleResize(); }), 0);
  control->move(15, 20);  // a move without size change still changes the bounds
  EXPECT_EQ(frames([&] { hooks->HandleResize(); }), 1);
  EXPECT_EQ(frames([&] { hooks->HandleResize(); }), 0);

  // The size message keeps left and top.
  control->WndProc(Basecontrol::QRB_WM_SIZE_CHANGE, 70, 45);
  EXPECT_EQ(control->geometry(), QRect(15, 20, 70, 45));

  control->hide();
  EXPECT_EQ(frames([&] { control->DoRepaint(); }), 0);
  // The paint count is taken while hidden, so the after-paint message can be shown to cause no
  // paint event until the control is visible again.
  const int paints = control->paints.load();
  control->WndProc(Basecontrol::QRB_WM_AFTER_PAINT, 0, 0);
  PumpFor(30ms);
  EXPECT_EQ(control->paints.load(), paints);  // hidden: invalidated only
  control->show();
  PumpFor(30ms);
  EXPECT_GT(control->paints.load(), paints);
}

TEST(QRBBaseControl, QtEventsBecomeHooksWithTheirLogLines) {
  QrbTest::ProtocolMask mask;
  auto control = ShownHookControl();
  QrbTest::LogCapture log;
  QTest::mousePress(control.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QTest::mouseRelease(control.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
  QMouseEvent move(QEvent::MouseMove, QPointF(7, 8), control->mapToGlobal(QPointF(7, 8)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(control.get(), &move);
  SendKey(control.get(), QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
  SendKey(control.get(), QEvent::KeyRelease, Qt::Key_A, Qt::ControlModifier);
  QWheelEvent wheel(QPointF(3, 4), control->mapToGlobal(QPointF(3, 4)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(control.get(), &wheel);
  QEvent leave(QEvent::Leave);
  // Tracking has to be switched on first, so that the leave event can be seen to switch it off.
  control->StartMouseLeaveTracking();
  EXPECT_TRUE(control->IsMouseLeaveTracking());
  QApplication::sendEvent(control.get(), &leave);
  EXPECT_FALSE(control->IsMouseLeaveTracking());
  Qrbinfo_ns::InfoFormatter().Flush();

  // The release yields both MouseUp and Click. The move is missing from the list because the
  // subclass records no hook for it; its log line is checked below instead. Qt::Key_A arrives as
  // 65, which the log writes as 0x0041.
  const std::vector<std::wstring> expectedHooks = {L"MouseDown 5,6", L"MouseUp", L"Click",
                                                    L"KeyDown 65", L"KeyUp", L"Wheel 120", L"Leave"};
  EXPECT_EQ(control->hooks, expectedHooks);
  EXPECT_TRUE(wheel.isAccepted());
  for (const wchar_t* line :
       {L"TQRBBaseControl::MouseDown At (5, 6) Button: Left Keys: Shift,MBLeft",
        L"TQRBBaseControl::MouseUp At (5, 6) Button: Left Keys: Shift",
        L"TQRBBaseControl::Click", L"TQRBBaseControl::MouseMove At (7, 8) Keys: ",
        L"TQRBBaseControl::KeyDown Code 0x0041 Keys: ,Ctrl",
        L"TQRBBaseControl::KeyUp Code 0x0041 Keys: ,Ctrl"})
    EXPECT_TRUE(log.Contains(line)) << Platform::ToUtf8(line);

  // Double click: the click hook, then a mouse-down with the double-click state.
  control->hooks.clear();
  QTest::mouseDClick(control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
  EXPECT_TRUE(log.Contains(L"TQRBBaseControl::DblClick"));
  EXPECT_TRUE(log.Contains(L"Button: Left Keys: ,MBLeft,DblClick"));
  // Looks for the one entry and does not compare the whole list, since QTest's double click also
  // sends ordinary presses and releases that record hooks.
  EXPECT_NE(std::find(control->hooks.begin(), control->hooks.end(), L"DblClick"), control->hooks.end());

  // 0x1FF has its nine lowest bits set, one for each of the nine names, so this fixes both the
  // names and their order.
  EXPECT_EQ(Basecontrol::ShiftStateText(0x1FF), L"Shift,Alt,Ctrl,MBLeft,MBRight,MBMiddle,DblClick,FingerTouch,Pen");
  EXPECT_STREQ(Basecontrol::MouseButtonText(Basecontrol::TMouseButton::mbRight), L"Right");
  EXPECT_STREQ(Basecontrol::MouseButtonText(Basecontrol::TMouseButton::mbMiddle), L"Middle");
}

TEST(QRBBaseControl, AFailingHookIsReportedAndTheControlStaysUsable) {
  QrbTest::ProtocolMask mask;
  auto control = ShownHookControl();
  control->failMouseDown = true;
  QrbTest::LogCapture log;
  // A direct call lets the exception through to the caller. The same failure arriving as a Qt
  // event is caught in the control and logged, because exceptions must not travel through Qt's
  // event delivery.
  EXPECT_THROW(control->MouseDown(Basecontrol::TMouseButton::mbLeft, 0, 1, 2), std::runtime_error);
  QTest::mousePress(control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));  // from Qt: caught
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"DoHandleMouseDown(Button, Shift, X, Y)"));
  control->failMouseDown = false;
  control->hooks.clear();
  QTest::mousePress(control.get(), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
  EXPECT_EQ(control->hooks, std::vector<std::wstring>{L"MouseDown 4,4"});
}

TEST(QRBBaseControl, KeysThroughNotifyComeFirstAndAConsumedKeyStops) {
  QrbTest::ProtocolMask mask;
  auto control = ShownHookControl();
  control->SetKeysThroughNotify(true);
  control->consumeKey = 0x25;  // left
  QrbTest::LogCapture log;
  SendKey(control.get(), QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  // 37 is 0x25. The hook ran once, in the notify step, and set the key to 0, so the normal key
  // handling with its log line was not reached.
  EXPECT_EQ(control->hooks, std::vector<std::wstring>{L"KeyDown 37"});
  EXPECT_FALSE(log.Contains(L"TQRBBaseControl::KeyDown"));
  control->hooks.clear();
  SendKey(control.get(), QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);  // not consumed: Qt's own key handling follows
  // An unconsumed key passes the hook twice, first in the notify step and then in the normal key
  // handling, so 39 is recorded two times.
  EXPECT_EQ(control->hooks, (std::vector<std::wstring>{L"KeyDown 39", L"KeyDown 39"}));
}

TEST(QRBBaseControl, PopupMenuMessageAndTheOtherMessages) {
  QrbTest::ProtocolMask mask;
  auto control = ShownHookControl();
  QMenu menu;
  menu.addAction(QStringLiteral("Item"));
  control->SetPopupMenu(&menu);
  QrbTest::LogCapture log;
  EXPECT_TRUE(control->WndProc(Basecontrol::QRB_WM_POPUP_MENU, 3, 4));
  Qrbinfo_ns::InfoFormatter().Flush();
  EXPECT_TRUE(log.Contains(L"TQRBBaseControl::ShowPopupMenu At (3, 4)"));
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  EXPECT_FALSE(control->WndProc(0x5803, 0, 0));  // not the control's: DoHandleMessage says no
  // The value returned by the leave hook becomes the result of the message, so the hook has to say
  // true for WndProc to do so.
  control->leaveResult = true;
  EXPECT_TRUE(control->WndProc(Basecontrol::WM_MOUSELEAVE, 0, 0));
}

TEST(QRBBaseControl, TheFourCursorsLoad) {
  EXPECT_TRUE(Basecontrol::QRBResourceLoad());
  // Indexes 10 to 13 are the control's own cursors, loaded as 32 x 32 bitmaps. The next index, 14,
  // falls back to the arrow.
  for (int index = 10; index <= 13; ++index) {
    const QCursor cursor = Basecontrol::GetScreenCursor(index);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << index;
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << index;
  }
  EXPECT_EQ(Basecontrol::GetScreenCursor(14).shape(), Qt::ArrowCursor);

  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  // A folder without the cursors makes the load return false and log a line for each of the four.
  // Cursors loaded earlier are kept, as the last check shows for index 10.
  EXPECT_FALSE(Basecontrol::QRBResourceLoadFrom(QStringLiteral(":/no/such/folder")));
  Qrbinfo_ns::InfoFormatter().Flush();
  for (const wchar_t* text : {L"QRBResourceLoad - load pan-On cursor from resource failed!",
                              L"QRBResourceLoad - load pan-Work cursor from resource failed!",
                              L"QRBResourceLoad - load build-accepted-Work cursor from resource failed!",
                              L"QRBResourceLoad - load build-rejected-Work cursor from resource failed!"})
    EXPECT_TRUE(log.Contains(text)) << Platform::ToUtf8(text);
  EXPECT_EQ(Basecontrol::GetScreenCursor(10).shape(), Qt::BitmapCursor);  // the loaded one stays
}

}  // namespace
