#pragma once
// The base of every owner-drawn control. Its paint only copies the last finished back buffer
// (the renderer's Show); frames are drawn by the renderer, by default on a render thread of
// its own, through DoRender. Qt's mouse, wheel, key, leave, drag and resize events become the
// DoHandle... hooks, each run under the exception guard. The render thread reaches the control
// only through GetControlName, GetControlSize, SetControlSize, BeforeRender, Render and
// RenderFinished, and talks back by posted messages.
//
// The renderer is made by AfterConstruction, after the subclass's constructor (the first
// polish or repaint runs it when the creator did not). A subclass whose DoRender reads its own
// members stops the renderer in its destructor (DestroyRenderer(FRenderer)), before they go.
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Components/Controls/QRBBaseControl/QRBBaseControlIntf.h"
#include "Platform/Dispatcher.h"

class QCursor;
class QMenu;
class QMimeData;

namespace Basecontrol {

// The VCL shift state members, as bits.
enum TShiftStateBit : std::uint32_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,
  ssTouch = 1u << 7,
  ssPen = 1u << 8,
};
using TShiftState = std::uint32_t;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The wheel notification: delta in 1/120 steps, position in control coordinates; a handler
// that uses it sets handled.
struct TQRBWheelMessage {
  std::int32_t wheelDelta = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  TShiftState shift = 0;
  bool handled = false;
};

// Messages the control answers besides its own (WM_USER + 0x5400 and up).
inline constexpr std::uint32_t WM_MOUSELEAVE = 0x02A3;

// The shift state as the log shows it: the nine member words, empty where not set.
std::wstring ShiftStateText(TShiftState shift);
const wchar_t* MouseButtonText(TMouseButton button);
// The key code of a Qt key as the system numbers it (letters and digits as themselves).
std::uint16_t VirtualKeyOfQtKey(int qtKey);

// The drag object that the data of a Qt drag names (a controller's drag), or null; the library
// that keeps the drags installs it, the drag hooks hand on what it answers.
using TDragObjectResolver = void* (*)(const QMimeData* data);
void SetDragObjectResolver(TDragObjectResolver resolver);

class TQRBBaseControl : public QWidget, public IQRBBaseControl {
  Q_OBJECT

 public:
  explicit TQRBBaseControl(QWidget* owner = nullptr);
  ~TQRBBaseControl() override;

  // Creates and initialises the renderer when there is none; runs once.
  virtual void AfterConstruction();

  virtual bool GetIsPanning() { return false; }
  virtual bool StartPanning() { return false; }
  virtual void StopPanning() {}
  virtual void LockControl() { controlLock_.lock(); }
  virtual void UnlockControl() { controlLock_.unlock(); }

  // ---- IQRBBaseControl
  std::wstring GetControlName() override;
  IQRBBaseControlRender* CreateRenderer() override;
  bool DestroyRenderer(IQRBBaseControlRender*& renderer) override;
  IQRBBaseControlRender* GetRenderer() override { return FRenderer; }
  void RendererInitialized(bool, IQRBBaseControlRender*) override {}
  void DoRepaint() override;
  void Render(IQRBBaseControlRender* renderer) override { DoRender(renderer); }
  void BeforeRender() override { DoBeforeRender(); }
  void RenderFinished() override;
  void GetControlSize(std::int32_t& width, std::int32_t& height) override;
  void SetControlSize(std::int32_t width, std::int32_t height) override;

  virtual bool DoHandleMessage(std::uint32_t, Platform::WParam, Platform::LParam) { return false; }
  virtual bool MouseLeave();

  // The control's window procedure, on the GUI thread: its own messages and WM_MOUSELEAVE;
  // true when the message was handled.
  bool WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam);

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  std::int32_t GetUpdateCount() const { return updateCount_; }
  void StartMouseLeaveTracking();
  bool IsMouseLeaveTracking() const { return mouseLeaveTracking_; }
  void ShowPopupMenu(std::int32_t x, std::int32_t y);
  void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
  QMenu* GetPopupMenu() const { return popupMenu_; }
  void SetEnabled(bool enabled) { setEnabled(enabled); }
  bool GetEnabled() const { return isEnabled(); }
  // Whether the control is shown on screen, as the render thread may ask.
  bool IsShowing() const { return showing_.load(); }
  // While a drag-over or drop hook runs: the drag object the Qt drag carries, or null.
  void* GetCurrentDragObject() const { return currentDragObject_; }

  // The drag-and-drop handler fired after DoHandleDragDrop.
  std::function<void(TQRBBaseControl* sender, QObject* source, std::int32_t x, std::int32_t y)>
      OnDragDrop;

  // The VCL notifications, each logging and calling its hook under the guard.
  void Resize();
  void Click();
  void DblClick();
  void MouseMove(TShiftState shift, std::int32_t x, std::int32_t y);
  void MouseDown(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
  void MouseUp(TMouseButton button, TShiftState shift, std::int32_t x, std::int32_t y);
  void MouseWheelHandler(TQRBWheelMessage& message);
  void DragDrop(QObject* source, std::int32_t x, std::int32_t y);
  void DragCanceled();
  void DragOver(QObject* source, std::int32_t x, std::int32_t y, TDragState state, bool& accept);
  void KeyDown(std::uint16_t& key, TShiftState shift);
  void KeyUp(std::uint16_t& key, TShiftState shift);
  void Paint(QPainter* canvas);

 protected:
  virtual void DoRender(IQRBBaseControlRender*) {}
  virtual void DoBeforeRender() {}
  virtual void DoRenderFinished() {}
  virtual void DoHandleResize();
  virtual void DoHandleMouseMove(TShiftState, std::int32_t, std::int32_t) {}
  virtual void DoHandleMouseDown(TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
  virtual void DoHandleMouseUp(TMouseButton, TShiftState, std::int32_t, std::int32_t) {}
  virtual void DoHandleMouseWheel(TQRBWheelMessage&) {}
  virtual void DoHandleDragDrop(QObject*, std::int32_t, std::int32_t) {}
  virtual void DoHandleDragCanceled() {}
  virtual void DoHandleDragOver(QObject*, std::int32_t, std::int32_t, TDragState, bool&) {}
  virtual void DoHandleKeyDown(std::uint16_t&, TShiftState) {}
  virtual void DoHandleKeyUp(std::uint16_t&, TShiftState) {}
  virtual bool DoHandleMouseLeave() { return false; }
  virtual void DoHandleClick() {}
  virtual void DoHandleDblClick() {}

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  // Posts one of the control's messages to itself; it is taken back when the control goes.
  void PostControlMessage(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam,
                          const wchar_t* caller);

  IQRBBaseControlRender* FRenderer = nullptr;
  // Set by a subclass that sees key-down before Qt's own key handling (shortcuts, focus keys).
  bool FKeysThroughNotify = false;

 private:
  void UpdateSharedState();

  std::recursive_mutex controlLock_;
  QRect lastBounds_;
  bool hasLastBounds_ = false;
  std::int32_t updateCount_ = 0;
  bool mouseLeaveTracking_ = false;
  bool constructed_ = false;
  bool leftPressed_ = false;
  QMenu* popupMenu_ = nullptr;
  void* currentDragObject_ = nullptr;
  // Copies kept by the GUI thread for the render thread.
  std::atomic<bool> showing_{false};
  std::atomic<bool> hasHandle_{true};
  std::atomic<std::int32_t> width_{0};
  std::atomic<std::int32_t> height_{0};
  mutable std::mutex nameMutex_;
  std::wstring name_;
};

// The cursor table of the screen: index to cursor, the default arrow where none was put.
QCursor GetScreenCursor(std::int32_t index);
void SetScreenCursor(std::int32_t index, const QCursor& cursor);
// Installs the four cursors of the owner-drawn controls at 10 to 13; true when all loaded.
bool QRBResourceLoad();
// The same from another resource folder (tests of the failure path).
bool QRBResourceLoadFrom(const QString& folder);

}  // namespace Basecontrol
