// The view geometry of the unit painter: the paint-area size and the scroll-bar needs, the view
// position and its clamping, fit-to-view, centring, zoom to commands and to a rectangle drawn by
// the user, panning; the three mode sets with the values saved while a mode borrows others; the
// selectable categories, the background and the design-time picture.
#include <QCursor>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "Platform/Format.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

// Modes that exclude one another. SetActivePainterMode drops the others when it switches a mode
// on; zoom clip and panning put them aside and bring them back when they end.
constexpr std::uint32_t kExclusiveModes = upeMoveCmds | upeNetConnect | upeMounting;

// Cuts towards zero, so 2.7 becomes 2 and -2.7 becomes -2. The value must fit into 32 bits.
std::int32_t TruncOfModes(float value) { return static_cast<std::int32_t>(value); }

}  // namespace

// ---- size and position

void TQRBUnitPainter::UpdateViewSize(float scale) {
  const std::int32_t w = FDiagramRect.right - FDiagramRect.left;
  const std::int32_t h = FDiagramRect.bottom - FDiagramRect.top;
  const std::int32_t cw = width();
  const std::int32_t ch = height();
  FHScrollNeeded = cw < TruncOfModes(static_cast<float>(w) * scale);
  FVScrollNeeded = ch < TruncOfModes(static_cast<float>(h) * scale);
  FViewWidth = cw - (FVScrollNeeded ? FVScrollWidth : 0);
  FViewHeight = ch - (FHScrollNeeded ? FHScrollHeight : 0);
}

void TQRBUnitPainter::SetDiagramRect(const Qrbpaint_ns::TQRBRect& rect) {
  UP_LOCK("SetDiagramRect", true);
  FDiagramRect = rect;
  // The needs for bars depend on the size of the drawing, so they are worked out again with each
  // new rectangle.
  UpdateViewSize(PixelScale());
}

void TQRBUnitPainter::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height) {
  // The geometry goes first because UpdateViewSize reads width() and height() back from the
  // widget.
  setGeometry(left, top, width, height);
  UpdateViewSize(PixelScale());
}

void TQRBUnitPainter::DoHandleResize() {
  Basecontrol::TQRBBaseControl::DoHandleResize();
  // Must come before the fit and the centring, which both divide by or into FViewWidth and
  // FViewHeight.
  UpdateViewSize(PixelScale());
  {
    UP_LOCK("DoHandleResize", true);
    if (FActivePainterModes & upeAutoFit) FitViewToDiagram(true);
    // Runs after the fit, which moves the view to the origin; the other way round the centred
    // position would be lost.
    if (FActivePainterModes & upeAutoCenter) CenterView();
  }
  DoRepaint();
}

bool TQRBUnitPainter::DoPositionView(const Qrbpaint_ns::TQRBPointF& position) {
  bool changed = false;
  {
    UP_LOCK("DoPositionView", true);
    changed = DoPositionViewIntern(position);
  }
  // Raised once the lock taken here is released. A caller that holds FLock itself, such as
  // DoHandleResize, still has it during the callback.
  if (changed && OnModified) OnModified(this);
  return changed;
}

// Clamps in pixels and stores whole drawing units; the caller holds the write lock. True means
// that the request differed from the old position, even if clamping leads back to it.
bool TQRBUnitPainter::DoPositionViewIntern(const Qrbpaint_ns::TQRBPointF& position) {
  if (position.x == FViewPos.x && position.y == FViewPos.y) return false;
  const float e = PixelScale();
  if (e <= 0) return false;
  const float gx = static_cast<float>(FDiagramRect.right - FDiagramRect.left) * e;
  const float gy = static_cast<float>(FDiagramRect.bottom - FDiagramRect.top) * e;
  // With a bar the drawing cannot be pulled away from either edge; without one it stays
  // wholly inside the area (the lower limit wins where the drawing is the larger).
  const auto clampAxis = [](float f, float g, float view, bool bar) {
    if (bar) return std::max(std::min(f, 0.0f), view - g);
    return std::max(std::min(f, view - g), 0.0f);
  };
  // Without a bar, 1000 units at scale 0.5 in a view of 800 may move between 0 and 300 pixels, so
  // a request for 700 gives 350, is cut to 300 and stored as 600. With a bar, 1000 units at scale
  // 2 may move between -1200 and 0, so -750 ends as -600.
  const float fx = clampAxis(e * position.x, gx, static_cast<float>(FViewWidth), FHScrollNeeded);
  const float fy = clampAxis(e * position.y, gy, static_cast<float>(FViewHeight), FVScrollNeeded);
  FViewPos = {static_cast<float>(TruncOfModes(fx / e)), static_cast<float>(TruncOfModes(fy / e))};
  return true;
}

void TQRBUnitPainter::MoveViewTo(const Qrbpaint_ns::TQRBPointF& position) {
  if (!DoPositionView(position)) return;
  SetRegisterAction(true);
  DoRepaint();
}

Qrbpaint_ns::TQRBPointF TQRBUnitPainter::GetViewPos() {
  UP_LOCK("GetViewPos", false);
  return FViewPos;
}

// Gives the drawing's rectangle in widget pixels. It starts at the view position; only the width
// and height of FDiagramRect enter, not its left and top.
Qrbpaint_ns::TQRBRect TQRBUnitPainter::GetViewPaintRect() {
  UP_LOCK("GetViewPaintRect", true);
  const float s = PixelScale();
  const float w = static_cast<float>(FDiagramRect.right - FDiagramRect.left);
  const float h = static_cast<float>(FDiagramRect.bottom - FDiagramRect.top);
  return {TruncOfModes(FViewPos.x * s), TruncOfModes(FViewPos.y * s),
          TruncOfModes((w + FViewPos.x) * s), TruncOfModes((h + FViewPos.y) * s)};
}

// Half of the free space around the rectangle, in drawing units. A view of 800 pixels at scale 2
// shows 400 units, so a width of 300 gives 50. The result is negative where the rectangle is
// larger than the view.
Qrbpaint_ns::TQRBPoint TQRBUnitPainter::GetCenterOffset(const Qrbpaint_ns::TQRBRect& rect) {
  const float s = PixelScale();
  if (s <= 0) return {};
  const float w = static_cast<float>(rect.right - rect.left);
  const float h = static_cast<float>(rect.bottom - rect.top);
  return {TruncOfModes((static_cast<float>(FViewWidth) / s - w) * 0.5f),
          TruncOfModes((static_cast<float>(FViewHeight) / s - h) * 0.5f)};
}

// The mouse position in widget pixels if it lies inside the widget, otherwise the middle of the
// widget.
Qrbpaint_ns::TQRBPoint TQRBUnitPainter::GetZoomCenterPoint() {
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  if (rect().contains(mouse)) return {mouse.x(), mouse.y()};
  return {width() / 2, height() / 2};
}

// Undoes the mapping pixel = (unit + view position) * scale. Pixel 300 at scale 2 with the view at
// 50 gives 100. A scale that is not positive gives the origin.
Qrbpaint_ns::TQRBPoint TQRBUnitPainter::ClientToDiagram(const Qrbpaint_ns::TQRBPoint& pixel) {
  const float s = PixelScale();
  if (s <= 0) return {};
  return {TruncOfModes(static_cast<float>(pixel.x) / s - FViewPos.x),
          TruncOfModes(static_cast<float>(pixel.y) / s - FViewPos.y)};
}

// ---- fit and centre

float TQRBUnitPainter::FitZoom(std::int32_t width, std::int32_t height) {
  const float px = static_cast<float>(width) * FScreenScale;
  const float py = static_cast<float>(height) * FScreenScale;
  const float zx = px == 0 ? FZoom : static_cast<float>(FViewWidth) / px;
  const float zy = py == 0 ? FZoom : static_cast<float>(FViewHeight) / py;
  return std::min(zx, zy);
}

void TQRBUnitPainter::FitViewToDiagram(bool setZoom) {
  const bool moved = DoPositionView({0, 0});
  const float z = FitZoom(FDiagramRect.right - FDiagramRect.left,
                          FDiagramRect.bottom - FDiagramRect.top);
  // A view without any size would give a zoom of 0 or less; the present zoom is kept then.
  if (setZoom) SetZoomIntern(false, z > 0 ? z : FZoom);
  // Tells only whether the position was changed; a change of zoom alone asks for no repaint here.
  if (moved) {
    SetRegisterAction(true);
    DoRepaint();
  }
}

void TQRBUnitPainter::SetFitToView(bool on) {
  {
    UP_LOCK("SetFitToView", true);
    SetFitToViewIntern(on, true);
  }
  DoRepaint();
}

bool TQRBUnitPainter::GetFitToView() {
  UP_LOCK("GetFitToView", false);
  return (FActivePainterModes & upeAutoFit) != 0;
}

// The caller holds the write lock, so OnAutoFitChanged is raised under it. The result speaks of
// the mode bit only, not of the zoom or the position.
bool TQRBUnitPainter::SetFitToViewIntern(bool on, bool setZoom) {
  bool changed = false;
  if (on != ((FActivePainterModes & upeAutoFit) != 0)) {
    changed = SetActivePainterModesIntern(on ? FActivePainterModes | upeAutoFit
                                             : FActivePainterModes & ~upeAutoFit);
    if (OnAutoFitChanged) OnAutoFitChanged(this);
  }
  // Outside the test above, so switching on a mode that is already on fits the view once more.
  if (FActivePainterModes & upeAutoFit) FitViewToDiagram(setZoom);
  return changed;
}

void TQRBUnitPainter::CenterView() {
  const Qrbpaint_ns::TQRBPoint o = GetCenterOffset(FDiagramRect);
  if (!DoPositionView({static_cast<float>(o.x), static_cast<float>(o.y)})) return;
  SetRegisterAction(true);
  DoRepaint();
}

void TQRBUnitPainter::SetCenterViewOn(bool on) {
  UP_LOCK("SetCenterViewOn", true);
  if (on != ((FActivePainterModes & upeAutoCenter) != 0)) {
    SetActivePainterModesIntern(on ? FActivePainterModes | upeAutoCenter
                                   : FActivePainterModes & ~upeAutoCenter);
    if (OnAutoCenterChanged) OnAutoCenterChanged(this);
  }
  // As with the fit, a repeated call with true centres again even though the mode does not change.
  if (FActivePainterModes & upeAutoCenter) {
    CenterView();
    DoRepaint();
  }
}

bool TQRBUnitPainter::GetCenterViewOn() {
  UP_LOCK("GetCenterViewOn", false);
  return (FActivePainterModes & upeAutoCenter) != 0;
}

bool TQRBUnitPainter::FitAndCenterView() {
  Qrbinfo_ns::TQRBFI trace(L"TQRBUnitPainter::FitAndCenterView");
  bool changed = false;
  {
    UP_LOCK("FitAndCenterView", true);
    const std::int32_t w = FDiagramRect.right - FDiagramRect.left;
    const std::int32_t h = FDiagramRect.bottom - FDiagramRect.top;
    // An empty drawing has nothing to fit; zoom and position stay as they are.
    if (w == 0 || h == 0) return false;
    float z = FitZoom(w, h);
    if (z <= 0) z = FZoom;
    changed = SetZoomIntern(false, z);
    // The offset is taken after the zoom has been set, because GetCenterOffset works with the
    // current pixel scale.
    const Qrbpaint_ns::TQRBPoint o = GetCenterOffset(FDiagramRect);
    // DoPositionView stands on the left of the ||, so it runs even if the zoom has already
    // changed.
    changed = DoPositionView({static_cast<float>(o.x), static_cast<float>(o.y)}) || changed;
  }
  if (changed) {
    SetRegisterAction(true);
    DoRepaint();
  }
  return changed;
}

void TQRBUnitPainter::ZoomToCmds(const std::vector<TPaintCmd*>& commands) {
  if (commands.empty()) return;
  float minX = static_cast<float>(FDiagramRect.left + (FDiagramRect.right - FDiagramRect.left));
  float minY = static_cast<float>(FDiagramRect.bottom + (FDiagramRect.bottom - FDiagramRect.top));
  float maxW = 0;
  float maxH = 0;
  // X2 and Y2 are a command's width and height, not its far corner. The loop gathers the smallest
  // left and top and the largest single width and height, not the box around all the commands.
  for (const TPaintCmd* command : commands) {
    if (!command) continue;
    minY = static_cast<float>(TruncOfModes(std::min(minY, command->Y1)));
    minX = static_cast<float>(TruncOfModes(std::min(minX, command->X1)));
    maxH = std::max(maxH, command->Y2);
    maxW = std::max(maxW, command->X2);
  }
  const std::int32_t w = TruncOfModes(maxW);
  const std::int32_t h = TruncOfModes(maxH);
  SetZoom(FitZoom(w, h));
  const Qrbpaint_ns::TQRBPoint o = GetCenterOffset({0, 0, w, h});
  const Qrbpaint_ns::TQRBPointF view = GetViewPos();
  // An offset of 0 marks an axis that the zoom has filled, and that axis is moved to the commands'
  // edge; the other keeps its position. For 200 x 100 units at scale 4 in a view of 800 x 600, the
  // offsets are 0 and 25, so x moves to -minX and y stays.
  DoPositionView({o.x == 0 ? -minX : view.x, o.y == 0 ? -minY : view.y});
}

// ---- zoom clip

bool TQRBUnitPainter::GetZoomClipOn() {
  UP_LOCK("GetZoomClipOn", false);
  return (FActivePainterModes & upeZoomClipRect) != 0;
}

// While clipping is on, the exclusive modes and the set of enabled modes are put aside in the
// FClipSaved fields. They are saved only if an exclusive mode was active, and a saved value of 0
// means that there is nothing to bring back.
void TQRBUnitPainter::SetZoomClipOn(bool on) {
  if (on == ((FActivePainterModes & upeZoomClipRect) != 0)) return;
  SetActivePainterModesIntern(on ? FActivePainterModes | upeZoomClipRect
                                 : FActivePainterModes & ~upeZoomClipRect);
  if (on) {
    SetSelectableTypes(0);
    const std::uint32_t a = FActivePainterModes & kExclusiveModes;
    if (a != 0) {
      // Saved before the two calls below, which overwrite both values.
      FClipSavedModes = a;
      FClipSavedEnabledModes = FEnabledPainterModes;
      SetActivePainterMode(a, false, false);
      SetEnabledPainterModes(upeZoomClipRect);
    }
    StartZoom2ClipRect();
  } else {
    if (FClipSavedModes > 0) {
      // Works although the mode is not yet enabled again: SetActivePainterMode merely logs a mode
      // that is not enabled and goes on.
      SetActivePainterMode(FClipSavedModes, true, false);
      FClipSavedModes = 0;
      SetEnabledPainterModes(FClipSavedEnabledModes);
      FClipSavedEnabledModes = 0;
    }
    StopZoom2ClipRect();
  }
}

bool TQRBUnitPainter::AddZoom2ClipRectCmd() {
  UP_LOCK("AddZoom2ClipRectCmd", true);
  const float s = PixelScale();
  if (s <= 0 || !FCurListContext || !FCurListContext->Storage) return false;
  const std::int32_t x = TruncOfModes(static_cast<float>(FMouseDownPos.x) / s - FViewPos.x);
  const std::int32_t y = TruncOfModes(static_cast<float>(FMouseDownPos.y) / s - FViewPos.y);
  // Only this command is taken out again at the end; one left from an earlier clip goes first.
  if (FZoomClipCmd) FCurListContext->Storage->RemoveCmd(FZoomClipCmd);
  // Starts as an empty rectangle at the point where the mouse went down; UpdateZoom2ClipRectCmd
  // stretches it as the mouse moves.
  FZoomClipCmd = AddRectCmd(*FCurListContext->Storage, {x, y, x, y}, 0x40FFFFFF, {0, 0}, 0, 0,
                            100, Mpd_ns::TUnitItemIdent(), 0, 0xFF000000);
  return FZoomClipCmd != nullptr;
}

// Lays the rectangle between the point of the mouse press and the last mouse position, whichever
// way the user drew. Pressed at pixel 300 and now at 100, at scale 2 with the view at 10, the ends
// are 140 and 40, so X1 becomes 40 and X2, the width, 100.
bool TQRBUnitPainter::UpdateZoom2ClipRectCmd() {
  UP_LOCK("UpdateZoom2ClipRectCmd", true);
  const float s = PixelScale();
  if (!FZoomClipCmd || s <= 0) return false;
  const auto units = [&](std::int32_t pixel, float view) {
    return static_cast<float>(pixel) / s - view;
  };
  const bool downLeft = FMouseDownPos.x <= FLastMousePos.x;
  const bool downTop = FMouseDownPos.y <= FLastMousePos.y;
  const float ax = units(FMouseDownPos.x, FViewPos.x);
  const float bx = units(FLastMousePos.x, FViewPos.x);
  const float ay = units(FMouseDownPos.y, FViewPos.y);
  const float by = units(FLastMousePos.y, FViewPos.y);
  const float left = downLeft ? ax : bx;
  const float right = downLeft ? bx : ax;
  const float top = downTop ? ay : by;
  const float bottom = downTop ? by : ay;
  FZoomClipCmd->X1 = left;
  FZoomClipCmd->Y1 = top;
  FZoomClipCmd->X2 = static_cast<float>(TruncOfModes(right - left));
  FZoomClipCmd->Y2 = static_cast<float>(TruncOfModes(bottom - top));
  FZoomClipCmd->ChangeFlags |= PCC_FLAGSET;
  return true;
}

// Turns the drawn rectangle into a zoom and a position, then removes its command. Without a clip
// command nothing happens.
void TQRBUnitPainter::StopZoom2ClipRect() {
  if (!FZoomClipCmd) return;
  const float w = FZoomClipCmd->X2 * FScreenScale;
  const float h = FZoomClipCmd->Y2 * FScreenScale;
  // A rectangle without width, as after a plain click, leaves this side at the present zoom; the
  // height is treated likewise.
  const float zx = w == 0 ? FZoom : static_cast<float>(FViewWidth) / w;
  const float zy = h == 0 ? FZoom : static_cast<float>(FViewHeight) / h;
  float z = std::min(zx, zy);
  if (z <= 0) z = FZoom;
  // The corner is read while the command still exists, as it is removed from the storage below.
  const float cx = FZoomClipCmd->X1;
  const float cy = FZoomClipCmd->Y1;
  SetZoomIntern(false, z);
  const Qrbpaint_ns::TQRBPointF v = GetViewPos();
  // For a view position at or below zero this comes to the negated corner: with the view at -40
  // and the corner at 100, -40 - (100 - 40) = -100, which asks for the corner at the view's edge.
  // DoPositionView may still clamp it.
  DoPositionView({static_cast<float>(TruncOfModes(v.x - (cx - std::fabs(v.x)))),
                  static_cast<float>(TruncOfModes(v.y - (cy - std::fabs(v.y))))});
  UP_LOCK("StopZoom2ClipRect", true);
  if (FCurListContext && FCurListContext->Storage)
    FCurListContext->Storage->RemoveCmd(FZoomClipCmd);
  FZoomClipCmd = nullptr;
  FCurListContext = FListContext.get();
  FRegisterAction = true;
}

// ---- panning

bool TQRBUnitPainter::GetPanOn() {
  UP_LOCK("GetPanOn", false);
  return (FActivePainterModes & upePan) != 0;
}

void TQRBUnitPainter::SetPanOn(bool on) {
  {
    UP_LOCK("SetPanOn", true);
    SetPanOnIntern(on);
  }
  setCursor(Basecontrol::GetScreenCursor(on ? 10 : 0));
}

// The caller holds the write lock. Returns whether the active modes changed; if panning is already
// in the wanted state, nothing is touched.
bool TQRBUnitPainter::SetPanOnIntern(bool on) {
  if (on == ((FActivePainterModes & upePan) != 0)) return false;
  // Auto-centre is switched off along with the start, as the next resize would otherwise undo the
  // user's panning. Ending the pan does not switch it on again.
  const bool changed = SetActivePainterModesIntern(
      on ? (FActivePainterModes & ~(upePan | upeAutoCenter)) | upePan
         : FActivePainterModes & ~upePan);
  if (on) {
    FPannable = true;
    const std::uint32_t exclusive = FActivePainterModes & kExclusiveModes;
    if (exclusive) {
      FPanSavedModes = exclusive;
      // Saved before the mode is switched off, because SetActivePainterMode sets the selectable
      // types for an exclusive mode in either direction.
      FPanSavedSelectableTypes = FSelectableTypes;
      SetActivePainterMode(exclusive, false, true);
    }
  } else {
    FPannable = false;
    if (FPanSavedModes > 0) {
      SetActivePainterMode(FPanSavedModes, true, true);
      FPanSavedModes = 0;
    }
    // Comes after the mode is back on, which has just set that mode's default types. Types of 33
    // saved under upeMoveCmds would otherwise end up as 175.
    if (FPanSavedSelectableTypes != 0) {
      SetSelectableTypes(FPanSavedSelectableTypes);
      FPanSavedSelectableTypes = 0;
    }
  }
  return changed;
}

bool TQRBUnitPainter::StartPanning() {
  setCursor(Basecontrol::GetScreenCursor(11));
  FPanning = true;
  bool changed = false;
  {
    UP_LOCK("StartPanning", true);
    changed = SetPanOnIntern(true);
    changed = DoPositionViewIntern(FViewPos) || changed;
  }
  // Called after the block, so the lock taken above is released before the mode change and its
  // callbacks.
  changed = SetActivePainterMode(UPM_PANNING, true, false) || changed;
  if (changed) {
    SetRegisterAction(true);
    DoRepaint();
  }
  return changed;
}

void TQRBUnitPainter::StopPanning() {
  unsetCursor();
  FPanning = false;
  SetActivePainterMode(UPM_PANNING, false, false);
  bool changed = false;
  {
    UP_LOCK("StopPanning", true);
    changed = SetPanOnIntern(false);
  }
  if (changed) {
    SetRegisterAction(true);
    DoRepaint();
  }
}

// ---- modes

std::uint32_t TQRBUnitPainter::GetEnabledPainterModes() {
  UP_LOCK("GetEnabledPainterModes", false);
  return FEnabledPainterModes;
}

void TQRBUnitPainter::SetEnabledPainterModes(std::uint32_t modes) {
  {
    UP_LOCK("SetEnabledPainterModes", false);
    if (modes == FEnabledPainterModes) return;
  }
  // Keeps the modes asked for through the public setters; SetEnabledPainterModesIntern changes
  // only the set in force.
  FBaseEnabledModes = modes;
  {
    UP_LOCK("SetEnabledPainterModes", true);
    SetEnabledPainterModesIntern(modes);
  }
  SetRegisterAction(true);
  DoRepaint();
}

void TQRBUnitPainter::SetEnabledPainterMode(std::uint32_t mode, bool on) {
  std::uint32_t enabled = 0;
  {
    UP_LOCK("SetEnabledPainterMode", false);
    enabled = FEnabledPainterModes;
  }
  // The comparison is of 0 or 1 with the masked bits: asking a mode off that is off does
  // nothing, asking on a mode that is on only repaints (but for mode 0x1).
  if (static_cast<std::uint32_t>(on ? 1 : 0) == (mode & enabled)) return;
  const std::uint32_t modes = on ? enabled | mode : enabled & ~mode;
  FBaseEnabledModes = modes;
  {
    UP_LOCK("SetEnabledPainterMode", true);
    SetEnabledPainterModesIntern(modes);
  }
  DoRepaint();
}

// Both setters above call this under the write lock, so OnEnabledModesChanged runs with FLock
// held.
bool TQRBUnitPainter::SetEnabledPainterModesIntern(std::uint32_t modes) {
  if (modes == FEnabledPainterModes) return false;
  FEnabledPainterModes = modes;
  if (OnEnabledModesChanged) OnEnabledModesChanged(this);
  return true;
}

bool TQRBUnitPainter::GetZoomEnabled() { return (GetEnabledPainterModes() & upeZoom) != 0; }
void TQRBUnitPainter::SetZoomEnabled(bool on) { SetEnabledPainterMode(upeZoom, on); }
bool TQRBUnitPainter::GetNetConnectEnabled() {
  return (GetEnabledPainterModes() & upeNetConnect) != 0;
}
void TQRBUnitPainter::SetNetConnectEnabled(bool on) { SetEnabledPainterMode(upeNetConnect, on); }

std::uint32_t TQRBUnitPainter::GetActivePainterModes() {
  UP_LOCK("GetActivePainterModes", false);
  return FActivePainterModes;
}

void TQRBUnitPainter::SetActivePainterModes(std::uint32_t modes) {
  {
    UP_LOCK("SetActivePainterModes", false);
    if (modes == FActivePainterModes) return;
  }
  {
    UP_LOCK("SetActivePainterModes", true);
    SetActivePainterModesIntern(modes);
  }
  DoRepaint();
}

// The one place in these methods that writes FActivePainterModes, so logging and
// OnActiveModesChanged happen once per real change. The callback runs under whatever lock the
// caller holds.
bool TQRBUnitPainter::SetActivePainterModesIntern(std::uint32_t modes) {
  if (modes == FActivePainterModes) return false;
  FActivePainterModes = modes;
  InfoFormatter().PrintMessage(
      0x404,
      L"UP::SetActivePainterModesIntern - this(0x%08X/%s) - changed active-modes(%s), "
      L"current-enabled-modes(%s), current-exlsv-mode(%s)",
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this)), GetControlName().c_str(),
      PainterModesToStr(modes).c_str(), PainterModesToStr(FEnabledPainterModes).c_str(),
      EditModeToStr(FEditMode).c_str());
  if (OnActiveModesChanged) OnActiveModesChanged(this);
  return true;
}

// Switches one mode and carries out what hangs on it: the edit mode for temporary mounting, the
// exclusion of other modes and the selectable types. Returns false if the mode is already in the
// wanted state. The locks are taken in separate blocks because the setters called in between lock
// for themselves.
bool TQRBUnitPainter::SetActivePainterMode(std::uint32_t mode, bool on, bool update) {
  {
    UP_LOCK("SetActivePainterMode", false);
    if ((mode & FEnabledPainterModes) == 0)
      InfoFormatter().PrintMessage(
          0x403,
          L"TQRBUnitPainter::SetActivePainterMode - activated paintermode(%s) is not enabled, "
          L"enabled modes(%s)",
          EditModeToStr(mode).c_str(), PainterModesToStr(FEnabledPainterModes).c_str());
    // A mode made of several bits counts as on as soon as one of them is active.
    if (on == ((mode & FActivePainterModes) != 0)) return false;
  }
  if (mode == UPM_TEMPMOUNTING) {
    if (on) {
      // The edit mode is remembered before SetEditmode overwrites it, and goes back when temporary
      // mounting ends.
      FSavedEditMode = GetEditMode();
      SetEditmode(upeMounting);
    } else {
      SetEditmode(FSavedEditMode);
      FSavedEditMode = 0;
    }
  }
  {
    UP_LOCK("SetActivePainterMode", true);
    std::uint32_t modes = 0;
    if (on) {
      // Any mode switched on, exclusive or not, drops the exclusive modes that are not part of it.
      // With upeMoveCmds active, asking for upeNetConnect leaves upeNetConnect without
      // upeMoveCmds.
      const std::uint32_t others = mode > 0 ? FActivePainterModes & kExclusiveModes : 0;
      modes = (FActivePainterModes | mode) & ~(others & ~mode);
    } else {
      modes = FActivePainterModes & ~mode;
    }
    SetActivePainterModesIntern(modes);
  }
  // Runs for switching off as well as on. Two exclusive bits at once match no case and leave the
  // types unchanged.
  switch (mode & kExclusiveModes) {
    case upeMoveCmds: SetSelectableTypes(175); break;
    case upeNetConnect: SetSelectableTypes(224); break;
    case upeMounting: SetSelectableTypes(33); break;
    default: break;
  }
  if (update) {
    SetRegisterAction(true);
    DoRepaint();
  }
  return true;
}

std::uint32_t TQRBUnitPainter::GetEditMode() {
  UP_LOCK("GetEditMode", false);
  return FEditMode;
}

// upeOff is only recorded; it does not switch off an active mode.
void TQRBUnitPainter::SetEditmode(std::uint32_t mode) {
  {
    UP_LOCK("SetEditmode", true);
    FEditMode = mode;
  }
  if (mode != upeOff) SetActivePainterMode(mode, true, true);
}

std::uint32_t TQRBUnitPainter::GetSelectableTypes() {
  UP_LOCK("GetSelectableTypes", false);
  return FSelectableTypes;
}

// Sets the categories that AddCmd accepts. The repaint and the callback follow after this method's
// lock is released, and only for a real change.
void TQRBUnitPainter::SetSelectableTypes(std::uint32_t types) {
  {
    UP_LOCK("SetSelectableTypes", true);
    if (types == FSelectableTypes) return;
    FSelectableTypes = types;
    FRegisterAction = true;
  }
  DoRepaint();
  if (OnSelectableTypesChanged) OnSelectableTypesChanged(this);
}

// ---- appearance and design time

void TQRBUnitPainter::SetBackgroundColor(std::uint32_t color) {
  UP_LOCK("SetBackgroundColor", true);
  if (color == FBackgroundColor) return;
  FBackgroundColor = color;
  DoRepaint();
}

void TQRBUnitPainter::SetName(const std::wstring& name) {
  setObjectName(QString::fromStdWString(name));
  // The design-time picture shows the control's name, so it is drawn anew when the name changes.
  if (FDesigning) InitDesignmodeBackground();
}

void TQRBUnitPainter::InitDesignmodeBackground() {
  UP_LOCK("InitDesignmodeBackground", true);
  // Rebuilds only while the painter's own list is current, since the storage is cleared next.
  if (FCurListContext != FListContext.get()) return;
  FStorage.Clear();
  FCellActions.reset();
  TPaintCmdsGroup* owner = FStorage.GetOrAddOwnerGroup(Mpd_ns::TUnitItemIdent(), nullptr);
  const Qrbpaint_ns::TQRBRect box{0, 0, 150, 100};
  owner->Bounds = box;
  FDiagramRect = box;
  AddRectCmd(FStorage, box, 0xFFFFFF99, {0, 0}, 0, 0, 0, Mpd_ns::TUnitItemIdent(), 0, 0xFF000000);
  TPaintCmd text(std::uint32_t{0});
  text.SetCommand(PCK_TEXT);
  text.Category = 0;
  text.X1 = static_cast<float>(box.left + 10);
  text.Y1 = static_cast<float>(box.top + 10);
  text.X2 = static_cast<float>(box.right - box.left - 10);
  text.Y2 = 15;
  text.BColor = 0xFF0000FF;
  text.DrawOrder = 0;
  text.Text = L"QRB Unitpainter";
  FStorage.StoreCmd(0, text, true);
  // Moves the second line down by a line height and half of one in whole numbers, 15 + 7, so it
  // stands at 32 below the first at 10.
  text.Y1 += 15 + 15 / 2;
  text.Text = L"\"" + GetControlName() + L"\"";
  FStorage.StoreCmd(0, text, true);
  FRegisterAction = true;
  DoRepaint();
}

}  // namespace Unitpainter_ns
