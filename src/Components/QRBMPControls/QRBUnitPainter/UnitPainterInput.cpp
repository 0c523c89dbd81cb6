// The unit painter's mouse, wheel, key and drag handlers: clicks run the hit areas, the left
// button pans or draws the zoom rectangle in those modes, the wheel and the keys zoom and move
// the view, and drags carry units between the painter and other controls; the zoom and
// screen-scale setters.
#include <QApplication>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Basecontrol::TMouseButton;
using Basecontrol::TShiftState;
using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Declares a local named lock_, so a scope can hold one lock, and the closing brace ends it; the
// inner braces in the handlers exist to let go of FLock early. Pass true to change guarded fields
// and false to read them. The name must be a string literal, since it is joined to __FILE__.
#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

constexpr float kMinZoom = 0.01f;
constexpr float kMaxZoom = 3.0f;
constexpr float kWheelZoomStep = 0.05f;
constexpr float kKeyZoomStep = 0.1f;
constexpr float kViewKeyStep = 50.0f;
// Both thresholds are in pixels, tested per axis with a strict greater-than: 3 pixels from the
// press point still count as no pan, 4 start one.
constexpr std::int32_t kPanThreshold = 3;
constexpr std::int32_t kDragThreshold = 5;
constexpr std::int32_t kWheelNotch = 120;

using namespace Basecontrol;

// A shift state compared as a set; the pen element does not count.
bool ShiftIs(TShiftState shift, TShiftState wanted) { return (shift & ~ssPen) == wanted; }

// lround takes halves away from zero: 2.5 becomes 3 and -2.5 becomes -3. The pan and zoom code
// uses it to keep view offsets on whole diagram units.
std::int32_t RoundOfInput(float value) { return static_cast<std::int32_t>(std::lround(value)); }

// The painter's drag object from the Qt drag data, for the base control's drag hooks.
void* PainterDragObjectOf(const QMimeData* data) {
  // The result travels as void*, and DoHandleDragOver casts it back to TQRBEditCtrlDragObject*, so
  // the two places must agree on the type.
  return Qrbobjedit::TQRBDragManager::Instance().FromMimeData(data);
}

}  // namespace

// ---- mouse

void TQRBUnitPainter::DoHandleMouseDown(TMouseButton button, TShiftState shift, std::int32_t x,
                                        std::int32_t y) {
  if (focusPolicy() != Qt::NoFocus && isEnabled() && isVisible()) setFocus(Qt::MouseFocusReason);
  // Recorded for every button before any branch: the pan and drag thresholds measure from
  // FMouseDownPos, and pan steps measure from FLastMousePos.
  FMouseDownPos = {x, y};
  FLastMousePos = {x, y};
  if (button != TMouseButton::mbLeft) {
    // ShiftIs wants the exact set, so a right press with Ctrl or Shift held runs no click action.
    if (ShiftIs(shift, ssRight)) {
      if (!RunActions(x, y, caRClick)) DoCmdRClick(&EmptyPaintCmd(), 0);
    } else if (ShiftIs(shift, ssMiddle | ssDouble)) {
      {
        UP_LOCK("DoHandleMouseDown", true);
        FitViewToDiagram(true);
        CenterView();
      }
      DoRepaint();
    }
    return;
  }
  const std::uint32_t active = GetActivePainterModes();
  const std::uint32_t enabled = GetEnabledPainterModes();
  // Ctrl or Shift with the left button skips panning and the zoom rectangle. A plain press that
  // enters this block still goes on to the click actions below.
  if (ShiftIs(shift, ssLeft)) {
    if ((active & upePan) || (enabled & upePanOnKey)) {
      // The gesture starts once the mouse leaves the threshold square (the move handler).
      FPanWasOn = (active & upePan) != 0;
      if (!FPanWasOn) {
        UP_LOCK("DoHandleMouseDown", true);
        // Pan mode goes on for this gesture alone, so that the move handler takes its pan branch;
        // DoHandleMouseUp puts the state in FPanWasOn back.
        SetPanOnIntern(true);
      }
    } else if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect) && AddZoom2ClipRectCmd()) {
      DoRepaint();
    }
  }
  const bool ctrlOnly = (shift & ssCtrl) && !(shift & ssShift);
  // Set before the click actions run and before the edit mode is read below, so both see the
  // temporary mode. It is cleared on mouse up or on a drop.
  if (ctrlOnly) SetActivePainterMode(UPM_TEMPMOUNTING, true, true);
  if (!RunFirstAction(x, y, caClick)) {
    DoSelect(&EmptyPaintCmd(), true);
    return;
  }
  // The modes are read again because the temporary mode and the click actions may have changed
  // them since the start of the handler.
  const std::uint32_t edit = GetEditMode();
  const std::uint32_t nowEnabled = GetEnabledPainterModes();
  if ((ctrlOnly && edit == upeMounting && (nowEnabled & upeMounting)) ||
      (edit == upeNetConnect && (nowEnabled & upeNetConnect))) {
    InfoFormatter().PrintMessage(0x406, L"UP::DoHandleMouseDown - init dragging m-pos(%i,%i) ...",
                                 x, y);
    // This only arms the drag. DoHandleMouseMove starts it once the mouse is more than 5 pixels
    // away on one axis.
    BeginDrag(false, kDragThreshold);
  } else if ((nowEnabled & upeMoveCmdsInten) || (edit == upeMoveCmds && (nowEnabled & upeMoveCmds))) {
    UP_LOCK("DoHandleMouseDown", true);
    StartCmdMove(FSelectedCmd);
  }
}

// Reads the mode fields directly, so the caller must hold FLock. A null command, as with no
// selection, is refused and leaves the move state as it was.
bool TQRBUnitPainter::StartCmdMove(TPaintCmd* command) {
  const bool allowed = FEditMode == upeMoveCmds || (FEnabledPainterModes & upeMoveCmdsInten) ||
                       (FEditMode == upeNetConnect && (FEnabledPainterModes & upeNetConnect));
  if (!allowed || !command) return false;
  FMovingCmd = command;
  // A net connection overrides the default kind for this move; DoEndDrag and DoHandleDragCanceled
  // put the default back.
  FCmdMoveKind = command->Command == PCK_NETCONNECTION ? 1 : FDefaultCmdMoveKind;
  return true;
}

void TQRBUnitPainter::DoHandleMouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  const std::uint32_t active = GetActivePainterModes();
  const std::uint32_t enabled = GetEnabledPainterModes();
  if ((active & UPM_APPSTATE) && QGuiApplication::applicationState() == Qt::ApplicationActive &&
      focusPolicy() != Qt::NoFocus && !hasFocus())
    setFocus(Qt::MouseFocusReason);
  // Collects whether any branch altered the picture, so one repaint follows after the locks are
  // gone.
  bool changed = false;
  // A drag that waits for the mouse to leave its threshold square.
  if (FDragPending && (shift & ssLeft) &&
      (std::abs(x - FMouseDownPos.x) > FDragThreshold || std::abs(y - FMouseDownPos.y) > FDragThreshold)) {
    // Disarmed before the drag runs, so further mouse moves can't start it a second time.
    FDragPending = false;
    Qrbobjedit::TQRBEditCtrlDragObject* object = nullptr;
    // The OnStartDrag handler is expected to fill in object. If it stays null there is no Qt drag
    // to execute, FDragging remains set, and the mouse up ends the drag through EndDrag.
    DoStartDrag(object);
    if (object) {
      Qrbobjedit::TQRBDragManager::Instance().Execute(object, this);
      DoEndDrag(nullptr, x, y);
    }
    return;
  }
  if (!(active & upePan)) {
    if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect)) {
      // Stored before the update call, which gets no coordinates as arguments.
      FLastMousePos = {x, y};
      changed = UpdateZoom2ClipRectCmd();
    } else if (shift & ssLeft) {
      if ((enabled & upeMoveCmdsInten) || (GetEditMode() == upeMoveCmds && (enabled & upeMoveCmds)))
        changed = DoCommandMove();
    } else if (!RunFirstAction(x, y, caMove)) {
      changed = DoHighlight(&EmptyPaintCmd());
    }
  } else if (ShiftIs(shift, ssLeft)) {
    Qrbpaint_ns::TQRBPoint reference = FLastMousePos;
    bool move = FPanning;
    if (!FPanning && (std::abs(x - FMouseDownPos.x) > kPanThreshold ||
                      std::abs(y - FMouseDownPos.y) > kPanThreshold)) {
      // The first step counts from the press point, so the distance spent inside the threshold is
      // not lost: a press at x 100 that starts panning at 104 shifts the view by 4 pixels.
      reference = FMouseDownPos;
      StartPanning();
      move = true;
    }
    if (move) {
      // Dividing by the pixel scale turns mouse pixels into diagram units: at scale 2, a move of
      // 10 pixels shifts the view by 5. The lock covers reading FViewPos and writing the new
      // position.
      UP_LOCK("DoHandleMouseMove", true);
      const float s = PixelScale();
      if (s > 0)
        changed = DoPositionViewIntern(
            {static_cast<float>(RoundOfInput(FViewPos.x + static_cast<float>(x - reference.x) / s)),
             static_cast<float>(RoundOfInput(FViewPos.y + static_cast<float>(y - reference.y) / s))});
      FLastMousePos = {x, y};
      if (changed) FRegisterAction = true;
    }
  }
  if (changed) DoRepaint();
  if (OnDiagramPosChanged && FListContext) {
    float scale = 0;
    Qrbpaint_ns::TQRBPointF view;
    {
      // Scale and view are copied together under the read lock, so they belong to the same state
      // and the event below runs without this lock.
      UP_LOCK("DoHandleMouseMove", false);
      scale = FListContext->Scale;
      view = FViewPos;
    }
    // Undoes the view transform, in which pixel = (diagram + view) * scale: with x 300, scale 2
    // and view 50, the diagram position is 300 / 2 - 50 = 100.
    if (scale > 0)
      OnDiagramPosChanged(static_cast<float>(x) / scale - view.x, static_cast<float>(y) / scale - view.y);
  }
}

void TQRBUnitPainter::DoHandleMouseUp(TMouseButton button, TShiftState, std::int32_t x,
                                      std::int32_t y) {
  if (button != TMouseButton::mbLeft) return;
  // Decides whether OnClick fires at the end. A finished pan, zoom rectangle or drag clears it,
  // while a press in pan mode that never left the threshold still counts as a click.
  bool released = !(QApplication::mouseButtons() & Qt::LeftButton);
  const std::uint32_t active = GetActivePainterModes();
  const std::uint32_t enabled = GetEnabledPainterModes();
  // A drag that never left its threshold square is dropped here, so the press ends as an ordinary
  // click.
  FDragPending = false;
  (void)enabled;
  if (active & upePan) {
    if (FPanning) {
      // Applies the last stretch between the latest move event and the release point, with the
      // same pixel-to-diagram conversion as the move handler.
      const float s = PixelScale();
      const Qrbpaint_ns::TQRBPointF view = GetViewPos();
      if (s > 0)
        DoPositionView(
            {static_cast<float>(RoundOfInput(view.x + static_cast<float>(x - FLastMousePos.x) / s)),
             static_cast<float>(RoundOfInput(view.y + static_cast<float>(y - FLastMousePos.y) / s))});
      FLastMousePos = {x, y};
    }
    if (GetActivePainterModes() & UPM_PANNING) {
      StopPanning();
      released = false;
    }
    // Pan mode that the user switched on stays on after the gesture; pan on key ends with it.
    SetPanOn(FPanWasOn);
  } else if ((active & upeZoomClipRect) && (enabled & upeZoomClipRect)) {
    SetZoomClipOn(false);
    DoRepaint();
    released = false;
  } else if ((enabled & upeMoveCmdsInten) || (GetEditMode() == upeMoveCmds && (enabled & upeMoveCmds))) {
    DoCommandMove();
  }
  if ((GetActivePainterModes() & UPM_TEMPMOUNTING) && released)
    SetActivePainterMode(UPM_TEMPMOUNTING, false, true);
  // EndDrag restores the enabled modes by way of DoEndDrag and EndPartDrag; without a drag the
  // other branch has to do it.
  if (FDragging) {
    EndDrag(false);
    released = false;
  } else {
    EndCmdMove();
    SetEnabledPainterModes(FBaseEnabledModes);
  }
  // Fired last, so the handler finds the gesture closed and the base modes restored.
  if (released && OnClick) OnClick(this);
}

void TQRBUnitPainter::DoHandleMouseWheel(Basecontrol::TQRBWheelMessage& message) {
  if (!(GetEnabledPainterModes() & upeZoom)) return;
  // One message gives one step whatever its size: a delta of 240 still zooms by 0.05. Deltas below
  // a full notch are not added up, and they leave handled untouched so the message can go
  // elsewhere.
  if (message.wheelDelta >= kWheelNotch) SetDeltaZoom(kWheelZoomStep);
  else if (message.wheelDelta <= -kWheelNotch) SetDeltaZoom(-kWheelZoomStep);
  else return;
  message.handled = true;
}

// ---- keys

void TQRBUnitPainter::DoHandleKeyDown(std::uint16_t& key, TShiftState) {
  const std::uint32_t enabled = GetEnabledPainterModes();
  bool deleteKey = false;
  bool insertKey = false;
  {
    // The zoom calls below take FLock again while it is held here, so the lock has to allow nested
    // entry by the same thread.
    UP_LOCK("DoHandleKeyDown", true);
    const Qrbpaint_ns::TQRBPointF view = FViewPos;
    switch (key) {
      case 0x2A:
        if (enabled & upeZoom) SetDeltaZoom(kKeyZoomStep);
        break;
      case 0x5F:
        if (enabled & upeZoom) SetDeltaZoom(-kKeyZoomStep);
        break;
      case 'Z':
        if (enabled & upeZoom) {
          // key is passed by reference; this case zeroes it, the others leave the caller's value
          // alone.
          key = 0;
          CenterView();
          SetZoom(1.0f);
          // Needed because SetZoom returns without a repaint when the zoom is already 1, although
          // CenterView may have moved the view.
          DoRepaint();
        }
        break;
      // Insert and Delete fire their events after the lock: a handler that edits the unit
      // would otherwise wait for a render thread that waits for the lock.
      case 0x2D: insertKey = true; break;
      case 0x2E: deleteKey = true; break;
      case 'A':
        // The view offset is added to diagram coordinates, so raising x pushes the picture right
        // and reveals what lies to the left. The step is in diagram units: 50 units are 100 pixels
        // at scale 2.
        if (enabled & upeSetViewPos) MoveViewTo({view.x + kViewKeyStep, view.y});
        break;
      case 'D':
        if (enabled & upeSetViewPos) MoveViewTo({view.x - kViewKeyStep, view.y});
        break;
      case 'S':
        if (enabled & upeSetViewPos) MoveViewTo({view.x, view.y - kViewKeyStep});
        break;
      case 'W':
        if (enabled & upeSetViewPos) MoveViewTo({view.x, view.y + kViewKeyStep});
        break;
      default: break;
    }
  }
  if (insertKey && DoInsertKey()) DoRepaint();
  if (deleteKey && DoDeleteKey()) DoRepaint();
}

void TQRBUnitPainter::DoHandleDblClick() {
  // A local copy is passed on, so the pointer is valid only during the call.
  TPaintCmd selected = GetSelectedCmd();
  DoCmdDblClick(&selected, 0);
}

// ---- drag and drop

void TQRBUnitPainter::DoHandleDragOver(QObject* source, std::int32_t x, std::int32_t y,
                                       Basecontrol::TDragState state, bool& accept) {
  // Refused unless OnDragOver changes it; the hit-area actions have no access to this flag.
  accept = false;
  auto* object = static_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(GetCurrentDragObject());
  if (!source && !object) return;
  // Asks for the keys' present state instead of the one kept from the last input event, which can
  // be stale during a drag.
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  TShiftState shift = 0;
  if (keys & Qt::ShiftModifier) shift |= ssShift;
  if (keys & Qt::ControlModifier) shift |= ssCtrl;
  if (!RunBestAction(x, y, caDragOver)) DoUnitDragOver(&EmptyPaintCmd(), 0);
  if (OnDragOver) OnDragOver(this, source, object, state, shift, accept);
  // Cleared after the event, so an OnDragOver handler can still see that the target command
  // changed.
  FDragDestCmdChanged = false;
}

void TQRBUnitPainter::DoHandleDragDrop(QObject*, std::int32_t, std::int32_t) {
  if (GetActivePainterModes() & UPM_TEMPMOUNTING) SetActivePainterMode(UPM_TEMPMOUNTING, false, true);
}

void TQRBUnitPainter::BeginDrag(bool immediate, std::int32_t threshold) {
  FDragThreshold = threshold;
  // From here the move handler starts the drag or the mouse up disarms it.
  FDragPending = true;
  if (immediate) {
    FDragPending = false;
    Qrbobjedit::TQRBEditCtrlDragObject* object = nullptr;
    DoStartDrag(object);
  }
}

void TQRBUnitPainter::DoStartDrag(Qrbobjedit::TQRBEditCtrlDragObject*& object) {
  // Set before the event, because EndDrag does nothing while this is false.
  FDragging = true;
  if (!object) SetDragOverActions(false);
  if (OnStartDrag) OnStartDrag(this, object);
  DoRepaint();
}

void TQRBUnitPainter::EndDrag(bool dropped) {
  if (!FDragging) return;
  // Passing the painter as target marks a drop; DoEndDrag then skips its EndCmdMove call.
  DoEndDrag(dropped ? this : nullptr, FLastMousePos.x, FLastMousePos.y);
}

void TQRBUnitPainter::DoEndDrag(void* target, std::int32_t x, std::int32_t y) {
  // Cleared first, so an OnEndDrag handler that calls EndDrag returns at once instead of ending
  // the drag twice.
  FDragging = false;
  if (OnEndDrag) OnEndDrag(this, target, x, y);
  EndPartDrag();
  if (!target && EndCmdMove()) DoRepaint();
  FCmdMoveKind = FDefaultCmdMoveKind;
}

void TQRBUnitPainter::EndPartDrag() {
  SetEnabledPainterModes(FBaseEnabledModes);
  SetDragOverActions(true);
  SetDestDragged(&EmptyPaintCmd());
  SetSrcDraggedPart(0);
  FDragDestCmdChanged = false;
  // Taken only for the shared list context: the list is emptied and its change flag raised under
  // one lock, so no reader that takes the lock sees one without the other.
  UP_LOCK("EndPartDrag", true);
  FCurListContext->CompatibleIdents.clear();
  FCurListContext->ChangeFlags |= PLC_COMPATIBLE;
}

void TQRBUnitPainter::DoHandleDragCanceled() {
  SetDestDragged(&EmptyPaintCmd());
  SetSrcDraggedPart(0);
  FDragDestCmdChanged = false;
  SetEnabledPainterModes(FBaseEnabledModes);
  if (EndCmdMove()) DoRepaint();
  FCmdMoveKind = FDefaultCmdMoveKind;
}

// ---- zoom

void TQRBUnitPainter::SetDeltaZoom(float delta) {
  if (delta == 0) return;
  // The sum may leave the range, as SetZoomIntern clamps it: 2.98 plus 0.05 ends at 3.0.
  SetZoom(GetZoom() + delta);
}

void TQRBUnitPainter::SetZoom(float zoom) {
  bool changed = false;
  {
    UP_LOCK("SetZoom", true);
    changed = SetZoomIntern(true, zoom);
  }
  // A zoom that clamps to the current value raises no event and no repaint.
  if (!changed) return;
  if (OnModified) OnModified(this);
  DoRepaint();
}

// The caller must hold FLock for writing, and must raise OnModified and repaint itself when the
// result is true.
bool TQRBUnitPainter::SetZoomIntern(bool switchFitOff, float zoom) {
  zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  if (zoom == FZoom) return false;
  const Qrbpaint_ns::TQRBPoint anchor = GetZoomCenterPoint();
  const float oldScale = PixelScale();
  // The diagram point under the anchor, taken at the old scale so it can be put back under the
  // same pixel. With anchor 400, scale 1 and view 50 it is 350; at scale 2 the new view is 400 / 2
  // - 350 = -150, and (350 - 150) * 2 is 400 again.
  const float px = oldScale > 0 ? static_cast<float>(anchor.x) / oldScale - FViewPos.x : 0;
  const float py = oldScale > 0 ? static_cast<float>(anchor.y) / oldScale - FViewPos.y : 0;
  // The anchor and the old scale have to be read before this assignment, since PixelScale gives a
  // different result after it.
  FZoom = zoom;
  const float newScale = PixelScale();
  UpdateViewSize(newScale);
  if (newScale > 0)
    DoPositionViewIntern({static_cast<float>(RoundOfInput(static_cast<float>(anchor.x) / newScale - px)),
                          static_cast<float>(RoundOfInput(static_cast<float>(anchor.y) / newScale - py))});
  if (switchFitOff) SetFitToViewIntern(false, false);
  // Comes after the anchored positioning, so with auto-centering on the centered position wins.
  if (FActivePainterModes & upeAutoCenter) CenterView();
  FRegisterAction = true;
  return true;
}

float TQRBUnitPainter::GetZoom() {
  UP_LOCK("GetZoom", false);
  return FZoom;
}

float TQRBUnitPainter::GetScreenScale() {
  UP_LOCK("GetScreenScale", false);
  return FScreenScale;
}

void TQRBUnitPainter::SetScreenScale(float scale) {
  {
    UP_LOCK("SetScreenScale", true);
    // Leaves the whole function, not just the block, so an unchanged scale fires no event.
    if (scale == FScreenScale) return;
    FScreenScale = scale;
    // Takes the combined pixel scale, screen scale times zoom. Unlike a zoom change, no anchor
    // point is held in place here.
    UpdateViewSize(scale * FZoom);
    SetFitToViewIntern(false, false);
    if (FActivePainterModes & upeAutoCenter) CenterView();
    FRegisterAction = true;
  }
  if (OnModified) OnModified(this);
  DoRepaint();
}

// The base control resolves the drag object of a Qt drag through the drag manager.
[[maybe_unused]] const bool kPainterDragResolverSet =
    (Basecontrol::SetDragObjectResolver(&PainterDragObjectOf), true);

}  // namespace Unitpainter_ns
