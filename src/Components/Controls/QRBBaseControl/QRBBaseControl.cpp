/*
 * Base widget that turns Qt events into VCL-style notifications and leaves the drawing to a
 * renderer. An event handler converts position, buttons and keys, then calls a notification such
 * as MouseDown, which runs its DoHandle hook under a guard. For painting, DoRepaint signals the
 * renderer, RenderFinished posts a message to the main thread, WndProc answers it with update(),
 * and paintEvent has the renderer show its picture. Size and visibility are mirrored in atomics,
 * so other threads need not touch the widget. Key translation and a table of numbered cursors
 * complete it.
 */
#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"

#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <array>
#include <map>

#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderer.h"
#include "Components/Controls/QRBBaseControl/QRBPaintQt.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/InfoFormatter.h"

using Qrbinfo_ns::InfoFormatter;

// Resources of a static library are registered by hand, outside any namespace.
static void InitBaseControlResources() { Q_INIT_RESOURCE(QRBBaseControlCursors); }

namespace Basecontrol {

namespace {

// The position of a word is its bit in the shift state, so the order must follow the ss flags. All
// words but the first bring their own comma: bits 0 and 2 give "Shift,Ctrl", bit 2 alone gives
// ",Ctrl".
constexpr std::array<const wchar_t*, 9> kShiftWords = {
    L"Shift", L",Alt", L",Ctrl", L",MBLeft", L",MBRight", L",MBMiddle", L",DblClick", L",FingerTouch", L",Pen"};

const wchar_t* ShiftWord(TShiftState shift, std::size_t i) { return (shift & (1u << i)) ? kShiftWords[i] : L""; }

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= ssShift;
  if (modifiers & Qt::AltModifier) shift |= ssAlt;
  if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
  if (buttons & Qt::LeftButton) shift |= ssLeft;
  if (buttons & Qt::RightButton) shift |= ssRight;
  if (buttons & Qt::MiddleButton) shift |= ssMiddle;
  return shift;
}

// Adds the kind of pointing device to the keys and buttons, so a hook can tell a finger or a pen
// from a mouse.
TShiftState ShiftOf(const QMouseEvent* event) {
  TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
  const auto device = event->pointingDevice();
  if (device && device->type() == QInputDevice::DeviceType::TouchScreen) shift |= ssTouch;
  if (device && device->type() == QInputDevice::DeviceType::Stylus) shift |= ssPen;
  return shift;
}

// Answers false for buttons such as back and forward and leaves the output unset; callers must
// return before reading it.
bool ButtonOf(Qt::MouseButton qtButton, TMouseButton& button) {
  switch (qtButton) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; return true;
    case Qt::RightButton: button = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; return true;
    default: return false;
  }
}

// Runs a notification from Qt's event handling: the guard has reported an exception of a
// hook already, and none may unwind through Qt's event loop.
template <class F>
void FromEventLoop(F&& notification) {
  try {
    notification();
  } catch (...) {
  }
}

// Built on first use rather than at program start, because a QCursor needs the application object
// to exist.
std::map<std::int32_t, QCursor>& CursorTable() {
  static std::map<std::int32_t, QCursor> table;
  return table;
}

}  // namespace

std::wstring ShiftStateText(TShiftState shift) {
  std::wstring text;
  for (std::size_t i = 0; i < kShiftWords.size(); ++i) text += ShiftWord(shift, i);
  return text;
}

const wchar_t* MouseButtonText(TMouseButton button) {
  switch (button) {
    case TMouseButton::mbLeft: return L"Left";
    case TMouseButton::mbRight: return L"Right";
    case TMouseButton::mbMiddle: return L"Middle";
  }
  return L"";
}

// Answers the Windows virtual key code for a Qt key, or 0 when there is no entry. Digits and
// letters have the same value in both sets; function keys are shifted, so F5 becomes 0x70 + 4 =
// 0x74.
std::uint16_t VirtualKeyOfQtKey(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return static_cast<std::uint16_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
  // Several Qt keys may share one code: Qt reports Shift+Tab as Backtab, which becomes Tab again
  // here, with the shift state left to tell them apart.
  static const std::map<int, std::uint16_t> keys = {
      {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},   {Qt::Key_Backtab, 0x09},
      {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D}, {Qt::Key_Shift, 0x10},
      {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},   {Qt::Key_Pause, 0x13},
      {Qt::Key_Escape, 0x1B},    {Qt::Key_Space, 0x20}, {Qt::Key_PageUp, 0x21},
      {Qt::Key_PageDown, 0x22},  {Qt::Key_End, 0x23},   {Qt::Key_Home, 0x24},
      {Qt::Key_Left, 0x25},      {Qt::Key_Up, 0x26},    {Qt::Key_Right, 0x27},
      {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D}, {Qt::Key_Delete, 0x2E},
      {Qt::Key_Plus, 0x6B},      {Qt::Key_Minus, 0x6D}, {Qt::Key_Asterisk, 0x2A},
      {Qt::Key_Underscore, 0x5F}};
  const auto it = keys.find(qtKey);
  return it == keys.end() ? 0 : it->second;
}

namespace {
// Stays null until a resolver is set; the drag handlers then run their hooks without a drag
// object.
TDragObjectResolver& DragObjectResolver() {
  static TDragObjectResolver resolver = nullptr;
  return resolver;
}
}  // namespace

void SetDragObjectResolver(TDragObjectResolver resolver) { DragObjectResolver() = resolver; }

// Creates no renderer: a virtual call from here would not reach a derived CreateRenderer.
// AfterConstruction does that later.
TQRBBaseControl::TQRBBaseControl(QWidget* owner) : QWidget(owner) {
  Qrbpaint_ns::InstallSystemColorsFromPalette();
  setMouseTracking(true);
  // Qt no longer clears the background before a paint event, so the shown picture has to cover the
  // whole control.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Keeps a copy of the name under a lock, so that GetControlName can answer on another thread
  // without reading the QObject property.
  connect(this, &QObject::objectNameChanged, this, [this](const QString& name) {
    std::lock_guard lock(nameMutex_);
    name_ = name.toStdWString();
  });
}

TQRBBaseControl::~TQRBBaseControl() {
  // From here on SetControlSize ignores requests, even while the renderer is still shutting down.
  hasHandle_.store(false);
  DestroyRenderer(FRenderer);
  // Messages the render thread posted before it stopped must not reach a control that is gone.
  Platform::Dispatcher::Instance().RemoveOwned(this);
}

// Does its work once, at whichever comes first: the polish event, a repaint request or a paint
// event. The flag is set before the renderer is created, so a repaint asked for during Init does
// not enter again, and the shared size is filled in first so that the renderer can read it. A
// renderer that is already set is kept.
void TQRBBaseControl::AfterConstruction() {
  if (constructed_) return;
  constructed_ = true;
  UpdateSharedState();
  if (!FRenderer) {
    FRenderer = CreateRenderer();
    if (FRenderer) FRenderer->Init();
  }
}

std::wstring TQRBBaseControl::GetControlName() {
  std::lock_guard lock(nameMutex_);
  return name_.empty() ? std::wstring(L"QRBBASECTRL") : name_;
}

IQRBBaseControlRender* TQRBBaseControl::CreateRenderer() { return new TQRBBaseControlRenderer(this, true); }

// Takes the pointer by reference and nulls it, so a second call finds nothing to do. Uninit must
// come before the delete, and a null renderer counts as success.
bool TQRBBaseControl::DestroyRenderer(IQRBBaseControlRender*& renderer) {
  if (renderer) {
    renderer->Uninit();
    delete renderer;
    renderer = nullptr;
  }
  return renderer == nullptr;
}

void TQRBBaseControl::DoRepaint() {
  if (!constructed_) AfterConstruction();
  // A request made while hidden or between updates is dropped, not remembered; showEvent and the
  // last EndUpdate ask again.
  if (!isVisible() || updateCount_ != 0 || !FRenderer) return;
  // A control of no area has no back buffer to draw: its frame would fail at once and ask for
  // the size message that asks for the next frame, without end.
  if (width() <= 0 || height() <= 0) return;
  InfoFormatter().PrintMessage(0x406, L"%s FControl(%p)", L"TQRBBaseControl::DoRepaint",
                               static_cast<void*>(this));
  FRenderer->SetRenderEvent();
}

void TQRBBaseControl::RenderFinished() {
  DoRenderFinished();
  // Posted because update() may only be called on the main thread. The mirrored flag is read
  // instead of isVisible() for the same reason.
  if (showing_.load())
    PostControlMessage(QRB_WM_AFTER_PAINT, 0, 0, L"TQRBBaseControl::RenderFinished");
}

void TQRBBaseControl::GetControlSize(std::int32_t& width, std::int32_t& height) {
  width = width_.load();
  height = height_.load();
}

// Both ways end in the same WndProc case: at once on the main thread, through the queue from any
// other. Width travels in wParam and height in lParam.
void TQRBBaseControl::SetControlSize(std::int32_t width, std::int32_t height) {
  if (!hasHandle_.load()) return;
  if (Platform::Dispatcher::Instance().IsMainThread()) {
    WndProc(QRB_WM_SIZE_CHANGE, static_cast<Platform::WParam>(width), height);
    return;
  }
  PostControlMessage(QRB_WM_SIZE_CHANGE, static_cast<Platform::WParam>(width), height,
                     L"TQRBBaseControl::SetControlSize");
}

void TQRBBaseControl::PostControlMessage(std::uint32_t message, Platform::WParam wParam,
                                         Platform::LParam lParam, const wchar_t*) {
  // Queued under this control as owner, which is what lets the destructor take back messages not
  // yet delivered.
  Platform::Dispatcher::Instance().PostOwned(
      this, [this, message, wParam, lParam] { WndProc(message, wParam, lParam); });
}

bool TQRBBaseControl::MouseLeave() {
  return Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBBaseControl::MouseLeave", __LINE__,
                                      L"Result = DoHandleMouseLeave()",
                                      [this] { return DoHandleMouseLeave(); });
}

// Meeting point of posted messages and the leave event; a message it does not know goes to
// DoHandleMessage, whose answer is returned.
bool TQRBBaseControl::WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) {
  auto& log = InfoFormatter();
  switch (message) {
    case QRB_WM_SIZE_CHANGE: {
      const int width = static_cast<int>(wParam);
      const int height = static_cast<int>(lParam);
      log.PrintMessage(0x406, L"%s Msg QRB_WM_SIZE_CHANGE Width(%d) Height (%d)",
                       L"TQRBBaseControl::WndProc", width, height);
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBBaseControl::WndProc", __LINE__,
                                   L"SetBounds(Left, Top, Msg.WParam, Msg.LParam)",
                                   [&] { setGeometry(x(), y(), width, height); });
      // Needed even after setGeometry: an unchanged size brings no resize event, and no frame
      // would be asked for.
      DoRepaint();
      return true;
    }
    case WM_MOUSELEAVE: {
      const bool handled = MouseLeave();
      // Cleared after the hook, so tracking that the hook itself asks for ends with this leave as
      // well.
      mouseLeaveTracking_ = false;
      return handled;
    }
    case QRB_WM_POPUP_MENU:
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBBaseControl::WndProc", __LINE__,
                                   L"ShowPopupMenu(Msg.WParam, Msg.LParam)", [&] {
                                     ShowPopupMenu(static_cast<std::int32_t>(wParam),
                                                   static_cast<std::int32_t>(lParam));
                                   });
      return true;
    case QRB_WM_AFTER_PAINT:
      log.PrintMessage(0x406, L"%s Msg QRB_WM_AFTER_PAINT received", L"TQRBBaseControl::WndProc");
      // Only schedules a paint event; the finished frame reaches the screen in Paint.
      update();
      return true;
    default:
      return DoHandleMessage(message, wParam, lParam);
  }
}

// Updates nest: with a count of 2 the first call repaints nothing and the second does. The count
// stops at 0, and a surplus call still asks for a repaint.
void TQRBBaseControl::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0) DoRepaint();
}

void TQRBBaseControl::StartMouseLeaveTracking() {
  // Qt reports every leave of a widget; the flag only says one is awaited.
  if (!mouseLeaveTracking_) mouseLeaveTracking_ = true;
}

void TQRBBaseControl::ShowPopupMenu(std::int32_t x, std::int32_t y) {
  InfoFormatter().PrintMessage(0x20005, L"%s At (%d, %d)", L"TQRBBaseControl::ShowPopupMenu", x, y);
  // The position is relative to the control, while popup() wants screen coordinates; it returns
  // without waiting for a choice.
  if (popupMenu_) popupMenu_->popup(mapToGlobal(QPoint(x, y)));
}

// Reads the widget itself, so it belongs on the main thread. It has to run after each change of
// size or visibility, or the render side works with old values.
void TQRBBaseControl::UpdateSharedState() {
  showing_.store(isVisible());
  width_.store(width());
  height_.store(height());
}

void TQRBBaseControl::DoHandleResize() {
  const QRect bounds = geometry();
  // Compares position as well as size. The first call has nothing to compare with and repaints.
  if (!hasLastBounds_ || bounds != lastBounds_) DoRepaint();
  lastBounds_ = bounds;
  hasLastBounds_ = true;
}

// ---- VCL notifications

#define QRB_HOOK(function, text, body) \
  Qrbutil_ns::QRBDebug_Guarded(__FILE__, function, __LINE__, text, [&] { body; })

// QRB_HOOK wraps its body in a lambda that captures by reference, so a hook can write to arguments
// such as key and accept, and gives the guard the text of the call to report.
void TQRBBaseControl::Resize() { QRB_HOOK("TQRBBaseControl::Resize", L"DoHandleResize()", DoHandleResize()); }

void TQRBBaseControl::Click() {
  InfoFormatter().PrintMessage(0x20005, L"%s", L"TQRBBaseControl::Click");
  QRB_HOOK("TQRBBaseControl::Click", L"DoHandleClick()", DoHandleClick());
}

void TQRBBaseControl::DblClick() {
  InfoFormatter().PrintMessage(0x20005, L"%s", L"TQRBBaseControl::DblClick");
  QRB_HOOK("TQRBBaseControl::DblClick", L"DoHandleDblClick()", DoHandleDblClick());
}

void TQRBBaseControl::MouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  // The temporary text lives until the end of this statement, so its c_str() holds for the whole
  // log call.
  InfoFormatter().PrintMessage(0x20006, L"%s At (%d, %d) Keys: %s",
                               L"TQRBBaseControl::MouseMove", x, y, ShiftStateText(shift).c_str());
  QRB_HOOK("TQRBBaseControl::MouseMove", L"DoHandleMouseMove(Shift, X, Y)", DoHandleMouseMove(shift, x, y));
}

void TQRBBaseControl::MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  InfoFormatter().PrintMessage(0x20005, L"%s At (%d, %d) Button: %s Keys: %s",
                               L"TQRBBaseControl::MouseDown", x, y, MouseButtonText(button),
                               ShiftStateText(shift).c_str());
  QRB_HOOK("TQRBBaseControl::MouseDown", L"DoHandleMouseDown(Button, Shift, X, Y)",
           DoHandleMouseDown(button, shift, x, y));
}

void TQRBBaseControl::MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y) {
  InfoFormatter().PrintMessage(0x20005, L"%s At (%d, %d) Button: %s Keys: %s",
                               L"TQRBBaseControl::MouseUp", x, y, MouseButtonText(button),
                               ShiftStateText(shift).c_str());
  QRB_HOOK("TQRBBaseControl::MouseUp", L"DoHandleMouseUp(Button, Shift, X, Y)",
           DoHandleMouseUp(button, shift, x, y));
}

// The answer comes back in message.handled, which wheelEvent reads afterwards.
void TQRBBaseControl::MouseWheelHandler(TQRBWheelMessage& message) {
  QRB_HOOK("TQRBBaseControl::MouseWheelHandler", L"DoHandleMouseWheel(Message)", DoHandleMouseWheel(message));
}

void TQRBBaseControl::DragDrop(QObject* source, std::int32_t x, std::int32_t y) {
  InfoFormatter().PrintMessage(0x20005, L"%s At (%d, %d)", L"TQRBBaseControl::DragDrop", x, y);
  QRB_HOOK("TQRBBaseControl::DragDrop", L"DoHandleDragDrop(Source, X, Y)", DoHandleDragDrop(source, x, y));
  // Runs after the control's own hook and outside the guard; dropEvent swallows what the handler
  // throws.
  if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TQRBBaseControl::DragCanceled() {
  InfoFormatter().PrintMessage(0x20005, L"%s", L"TQRBBaseControl::DragCanceled");
  QRB_HOOK("TQRBBaseControl::DragCanceled", L"DoHandleDragCanceled()", DoHandleDragCanceled());
}

void TQRBBaseControl::DragOver(QObject* source, std::int32_t x, std::int32_t y, TDragState state, bool& accept) {
  InfoFormatter().PrintMessage(0x20006, L"%s At (%d, %d)", L"TQRBBaseControl::DragOver", x, y);
  QRB_HOOK("TQRBBaseControl::DragOver", L"DoHandleDragOver(Source, X, Y, State, Accept)",
           DoHandleDragOver(source, x, y, state, accept));
}

// The key is passed by reference right through to the hook: setting it to 0 tells keyPressEvent
// that it has been used.
void TQRBBaseControl::KeyDown(std::uint16_t& key, TShiftState shift) {
  InfoFormatter().PrintMessage(0x20005, L"%s Code 0x%04X Keys: %s",
                               L"TQRBBaseControl::KeyDown", static_cast<unsigned>(key),
                               ShiftStateText(shift).c_str());
  QRB_HOOK("TQRBBaseControl::KeyDown", L"DoHandleKeyDown(Key, Shift)", DoHandleKeyDown(key, shift));
}

void TQRBBaseControl::KeyUp(std::uint16_t& key, TShiftState shift) {
  InfoFormatter().PrintMessage(0x20005, L"%s Code 0x%04X Keys: %s",
                               L"TQRBBaseControl::KeyUp", static_cast<unsigned>(key),
                               ShiftStateText(shift).c_str());
  QRB_HOOK("TQRBBaseControl::KeyUp", L"DoHandleKeyUp(Key, Shift)", DoHandleKeyUp(key, shift));
}

#undef QRB_HOOK

// Must not ask for a frame: a finished frame leads to update() and back here, so a request would
// repeat without end.
void TQRBBaseControl::Paint(QPainter* canvas) {
  if (!FRenderer) return;
  InfoFormatter().PrintMessage(0x406, L"%s FControl(%p)", L"TQRBBaseControl::Paint", static_cast<void*>(this));
  FRenderer->Show(canvas, nullptr);
}

// ---- Qt events

bool TQRBBaseControl::event(QEvent* event) {
  // Qt polishes a widget before it is first shown, normally after the derived constructors have
  // finished, so an overridden CreateRenderer is reached.
  if (event->type() == QEvent::Polish) AfterConstruction();
  // Offers the key to the hook before QWidget::event can use it, for instance Tab to move the
  // focus. A key set to 0 ends here; any other goes on and may reach the hook again through
  // keyPressEvent.
  if (event->type() == QEvent::KeyPress && FKeysThroughNotify) {
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    std::uint16_t key = VirtualKeyOfQtKey(keyEvent->key());
    const TShiftState shift = ShiftOf(keyEvent->modifiers(), Qt::NoButton);
    FromEventLoop([&] {
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBBaseControl::WndProc", __LINE__,
                                   L"DoHandleKeyDown(Key, Shift)", [&] { DoHandleKeyDown(key, shift); });
    });
    if (key == 0) {
      event->accept();
      return true;
    }
  }
  return QWidget::event(event);
}

void TQRBBaseControl::paintEvent(QPaintEvent*) {
  // Covers a paint that arrives before any polish event, since Paint draws nothing without a
  // renderer.
  if (!constructed_) AfterConstruction();
  QPainter painter(this);
  Paint(&painter);
}

void TQRBBaseControl::resizeEvent(QResizeEvent*) {
  // The mirrored size is refreshed first, so the frame requested below is not drawn to the old
  // one.
  UpdateSharedState();
  FromEventLoop([this] { Resize(); });
  // Asked for apart from the hook, because an exception in Resize is swallowed above and would
  // otherwise leave the control without a new frame.
  DoRepaint();
}

void TQRBBaseControl::moveEvent(QMoveEvent*) { DoRepaint(); }

void TQRBBaseControl::showEvent(QShowEvent*) {
  UpdateSharedState();
  // Requests made while hidden were dropped, so the first frame after showing is asked for here.
  DoRepaint();
}

// With the flag now false, a frame that finishes after hiding posts no paint message.
void TQRBBaseControl::hideEvent(QHideEvent*) { UpdateSharedState(); }

void TQRBBaseControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  FromEventLoop([&] { MouseMove(ShiftOf(event), at.x(), at.y()); });
}

void TQRBBaseControl::mousePressEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return;
  // Remembers that the press began on this control; mouseReleaseEvent needs it to recognise a
  // click.
  if (button == TMouseButton::mbLeft) leftPressed_ = true;
  const QPoint at = event->position().toPoint();
  FromEventLoop([&] { MouseDown(button, ShiftOf(event), at.x(), at.y()); });
}

void TQRBBaseControl::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return;
  const QPoint at = event->position().toPoint();
  // Qt leaves the released button out of buttons(), so a plain left release arrives without
  // ssLeft; the button argument names it.
  FromEventLoop([&] { MouseUp(button, ShiftOf(event), at.x(), at.y()); });
  // Plain widgets get no click event from Qt, so it is derived here: pressed on this control and
  // released inside it. In a control of 100 by 50 a release at (99, 49) clicks and one at (100,
  // 49) does not; either way the press is used up.
  if (button == TMouseButton::mbLeft && leftPressed_) {
    leftPressed_ = false;
    if (rect().contains(at)) FromEventLoop([this] { Click(); });
  }
}

// Qt sends this in place of the second press. Setting leftPressed_ lets the release that follows
// click too, so a double click gives MouseDown, MouseUp, Click, DblClick, MouseDown with ssDouble,
// MouseUp, Click. Other buttons get the MouseDown without DblClick.
void TQRBBaseControl::mouseDoubleClickEvent(QMouseEvent* event) {
  TMouseButton button;
  if (!ButtonOf(event->button(), button)) return;
  if (button == TMouseButton::mbLeft) {
    leftPressed_ = true;
    FromEventLoop([this] { DblClick(); });
  }
  const QPoint at = event->position().toPoint();
  FromEventLoop([&] { MouseDown(button, ShiftOf(event) | ssDouble, at.x(), at.y()); });
}

void TQRBBaseControl::wheelEvent(QWheelEvent* event) {
  TQRBWheelMessage message;
  // Vertical turn only; an ordinary wheel reports 120 per notch, and a purely sideways turn gives
  // 0.
  message.wheelDelta = event->angleDelta().y();
  const QPoint at = event->position().toPoint();
  message.x = at.x();
  message.y = at.y();
  message.shift = ShiftOf(event->modifiers(), event->buttons());
  FromEventLoop([&] { MouseWheelHandler(message); });
  // An event not accepted is passed on by Qt to the parent widget, which may scroll instead.
  event->setAccepted(message.handled);
}

void TQRBBaseControl::keyPressEvent(QKeyEvent* event) {
  std::uint16_t key = VirtualKeyOfQtKey(event->key());
  FromEventLoop([&] { KeyDown(key, ShiftOf(event->modifiers(), Qt::NoButton)); });
  // A key that is 0 after the hook stops here. Any other takes the default path, by which Qt can
  // offer it to the parent.
  if (key == 0)
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

void TQRBBaseControl::keyReleaseEvent(QKeyEvent* event) {
  std::uint16_t key = VirtualKeyOfQtKey(event->key());
  FromEventLoop([&] { KeyUp(key, ShiftOf(event->modifiers(), Qt::NoButton)); });
  // The same rule as for a press: a release with a key other than 0 is left for the parent.
  event->setAccepted(key == 0);
}

void TQRBBaseControl::leaveEvent(QEvent*) {
  // Sent through WndProc, so that the tracking flag is reset along with the call to the hook.
  FromEventLoop([this] { WndProc(WM_MOUSELEAVE, 0, 0); });
}

void TQRBBaseControl::dragEnterEvent(QDragEnterEvent* event) {
  // Refusal is the default: a hook that does nothing, or throws, leaves the drag unaccepted.
  bool accept = false;
  const QPoint at = event->position().toPoint();
  const TDragObjectResolver resolve = DragObjectResolver();
  // The drag object is set only while the hook runs. Since FromEventLoop lets no exception out,
  // the reset below is reached even when a hook fails.
  currentDragObject_ = resolve ? resolve(event->mimeData()) : nullptr;
  FromEventLoop([&] { DragOver(event->source(), at.x(), at.y(), TDragState::dsDragEnter, accept); });
  currentDragObject_ = nullptr;
  event->setAccepted(accept);
}

void TQRBBaseControl::dragMoveEvent(QDragMoveEvent* event) {
  // Decided afresh at each move, so a hook can accept over one part of the control and refuse over
  // another.
  bool accept = false;
  const QPoint at = event->position().toPoint();
  const TDragObjectResolver resolve = DragObjectResolver();
  currentDragObject_ = resolve ? resolve(event->mimeData()) : nullptr;
  FromEventLoop([&] { DragOver(event->source(), at.x(), at.y(), TDragState::dsDragMove, accept); });
  currentDragObject_ = nullptr;
  event->setAccepted(accept);
}

void TQRBBaseControl::dragLeaveEvent(QDragLeaveEvent*) {
  bool accept = false;
  // A leave event carries no position, so the cursor is asked; the point may lie outside the
  // control. The source is null and the hook's accept is not used.
  const QPoint at = mapFromGlobal(QCursor::pos());
  FromEventLoop([&] { DragOver(nullptr, at.x(), at.y(), TDragState::dsDragLeave, accept); });
}

void TQRBBaseControl::dropEvent(QDropEvent* event) {
  const QPoint at = event->position().toPoint();
  const TDragObjectResolver resolve = DragObjectResolver();
  currentDragObject_ = resolve ? resolve(event->mimeData()) : nullptr;
  FromEventLoop([&] { DragDrop(event->source(), at.x(), at.y()); });
  currentDragObject_ = nullptr;
  // Accepted whatever the hook did; a target that must refuse has to do so during the enter and
  // move steps.
  event->acceptProposedAction();
}

// ---- cursors

QCursor GetScreenCursor(std::int32_t index) {
  const auto& table = CursorTable();
  const auto it = table.find(index);
  // An index never registered gives the arrow, so callers need no check of their own.
  return it == table.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

// Replaces an earlier entry for the index; cursors already handed out are copies and stay as they
// were.
void SetScreenCursor(std::int32_t index, const QCursor& cursor) { CursorTable()[index] = cursor; }

// Loads four cursor pictures into the table and answers whether all succeeded. The folder may be a
// resource path or one on disk.
bool QRBResourceLoadFrom(const QString& folder) {
  InitBaseControlResources();
  struct Entry {
    std::int32_t index;
    const char* name;
    const wchar_t* failure;
  };
  static constexpr Entry kCursors[] = {
      {10, "QRB_BC_PAN_OPENHND", L"QRBResourceLoad - load pan-On cursor from resource failed!"},
      {11, "QRB_BC_PAN_CLOSEDHND", L"QRBResourceLoad - load pan-Work cursor from resource failed!"},
      {12, "QRB_BC_BUILD_ACCEPTED", L"QRBResourceLoad - load build-accepted-Work cursor from resource failed!"},
      {13, "QRB_BC_BUILD_REJECT", L"QRBResourceLoad - load build-rejected-Work cursor from resource failed!"}};
  bool all = true;
  for (const Entry& entry : kCursors) {
    // With the built-in folder the first entry becomes
    // ":/QRBBaseControl/cursors/QRB_BC_PAN_OPENHND.xpm".
    const QPixmap picture(folder + QLatin1Char('/') + QLatin1String(entry.name) + QLatin1String(".xpm"));
    if (picture.isNull()) {
      InfoFormatter().PrintWin32Error(0x102, entry.failure, 2 /* ENOENT */);
      // One failure does not stop the others; its index keeps an earlier cursor or falls back to
      // the arrow.
      all = false;
      continue;
    }
    // The hot spot is the middle of the picture: (16, 16) for one of 32 by 32.
    SetScreenCursor(entry.index, QCursor(picture, picture.width() / 2, picture.height() / 2));
  }
  return all;
}

bool QRBResourceLoad() { return QRBResourceLoadFrom(QStringLiteral(":/QRBBaseControl/cursors")); }

}  // namespace Basecontrol
