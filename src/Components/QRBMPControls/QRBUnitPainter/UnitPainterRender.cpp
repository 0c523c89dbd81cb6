// The rendering pass of the unit painter: the on-screen pass into the renderer's back buffer,
// the drawing into a foreign canvas, the drawing of one command group and the pen and brush
// step of each command, the scroll bars, and the formatter selectors and compatible idents
// that a pass applies first.
#include <QBrush>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/QRBMPControls/QRBUnitPainter/KeyDrawer.h"
#include "Components/QRBMPControls/QRBUnitPainter/PaintCmdListContext.h"
#include "Components/QRBMPControls/QRBUnitPainter/UPGraphics.h"
#include "Components/QRBMPControls/QRBUnitPainter/UnitPainter.h"
#include "HWDB/XMLParser/Parts/HWMetafiles.h"
#include "HWDB/XMLParser/Parts/HWPaintCmd.h"
#include "HWDBGui/QtPictureCodec.h"
#include "Platform/Dispatcher.h"
#include "QRBData/BlockObject.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/Assert.h"
#include "QRBUtil/CallTrace.h"
#include "QRBUtil/InfoFormatter.h"

namespace Unitpainter_ns {

using Qrbinfo_ns::InfoFormatter;
using Qrbutil_ns::TBAutoLock;

// Takes FLock for the rest of the enclosing scope, so it fits once into a scope, and the name must
// be a string literal because it is joined to __FILE__ by the preprocessor. A pass calls
// UpdateScrollInfos, which takes the same lock again, so FLock has to allow nested locking by one
// thread.
#define UP_LOCK(name, write) TBAutoLock lock_(&FLock, write, __FILE__ ":" name)

namespace {

// The bits RenderPass works out anew on each pass. The other change bits are requests that stay
// pending until the step that serves them clears them.
constexpr std::uint32_t kPassChangeBits = PLC_ZOOM | PLC_VIEWPOS | PLC_VIEWSIZE | PLC_BOUNDS;

// The top byte of a command's fill colour can be a gradient marker (0x80 or 0x81) instead of a
// transparency, so it is overwritten before the colour is painted: 0x80336699 becomes 0xFF336699.
std::uint32_t Opaque(std::uint32_t argb) { return argb | 0xFF000000u; }

// fromRgba keeps the alpha byte; the plain QColor constructor for a QRgb would ignore it.
QColor PassColorOf(std::uint32_t argb) { return QColor::fromRgba(argb); }

// The sigma-bell blend of focus 0.5 and scale 0.5 as gradient stops: the colour rises from the
// first towards the second up to the focus and falls back after it, along a normal curve.
QGradientStops BellStops(std::uint32_t first, std::uint32_t second) {
  // With these constants the mix factor f is 0 at t = 0, 0.25 at t = 0.25, 0.5 at the focus t =
  // 0.5, and back to 0 at t = 1. The middle is therefore an even blend of both colours and does
  // not reach the second one.
  constexpr double kFocus = 0.5;
  constexpr double kScale = 0.5;
  constexpr int kSteps = 16;
  const QColor a = PassColorOf(first);
  const QColor b = PassColorOf(second);
  // The erf term below runs from -norm to +norm, so adding norm and dividing by twice norm maps it
  // exactly onto 0 to 1. Without this the ends would not match the first colour.
  const double norm = std::erf(1.5);
  QGradientStops stops;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = static_cast<double>(i) / kSteps;
    // Folds the way there and back onto one ramp: t = 0.25 and t = 0.75 both give u = 0.5, which
    // makes the blend symmetric.
    const double u = t <= kFocus ? t / kFocus : (1.0 - t) / (1.0 - kFocus);
    const double f = kScale * (std::erf((u - 0.5) * 3.0) + norm) / (2.0 * norm);
    QColor c;
    c.setRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * f),
              static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * f),
              static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * f), 1.0f);
    stops.append({t, c});
  }
  return stops;
}

// The owner groups in the order they were embedded, a carrier before what it carries: the key
// order would put a module with a lower unit number than its frame under the frame.
std::vector<std::pair<std::uint32_t, const TPaintCmdsGroup*>> OwnersInEmbedOrder(const TPaintCmdStorage& storage) {
  // The entries point into the storage, so the result is good only while no group is added or
  // removed. Both passes use it up under the write lock.
  std::vector<std::pair<std::uint32_t, const TPaintCmdsGroup*>> owners;
  owners.reserve(storage.ByOwner.size());
  for (const auto& [key, group] : storage.ByOwner) owners.emplace_back(key, &group);
  // Stable, so groups with an equal Index keep the order of the map and are not swapped between
  // two passes.
  std::stable_sort(owners.begin(), owners.end(),
                   [](const auto& a, const auto& b) { return a.second->Index < b.second->Index; });
  return owners;
}

}  // namespace

// A 45-degree gradient over the rectangle. With a scaled angle the lines of equal colour run
// through the two other corners; otherwise they keep 45 degrees whatever the proportions.
QBrush DiagonalGradient(const QRectF& rect, std::uint32_t from, std::uint32_t to, bool scaled) {
  // For 200 by 100 the scaled end point is (80, 160) from the corner: the factor is 2 * 200 * 100
  // / 50000 = 0.8, applied to (h, w). The top right corner then projects to exactly half of the
  // line. Unscaled the end is (150, 150). In both cases the bottom right corner gets the full
  // second colour.
  const double w = rect.width();
  const double h = rect.height();
  QPointF end;
  if (scaled) {
    const double d = w * w + h * h;
    // An empty rectangle has d = 0; start and end then coincide instead of dividing by zero.
    end = d > 0 ? rect.topLeft() + QPointF(h, w) * (2.0 * w * h / d) : rect.topLeft();
  } else {
    end = rect.topLeft() + QPointF((w + h) / 2.0, (w + h) / 2.0);
  }
  QLinearGradient gradient(rect.topLeft(), end);
  gradient.setColorAt(0, PassColorOf(from));
  gradient.setColorAt(1, PassColorOf(to));
  return QBrush(gradient);
}

// ---- the on-screen pass

void TQRBUnitPainter::DoRender(Basecontrol::IQRBBaseControlRender* renderer) {
  // Without a canvas that is being painted on, nothing is drawn and no scroll bar update is posted
  // either.
  QPainter* canvas = renderer ? renderer->GetCanvas() : nullptr;
  if (!canvas || !canvas->isActive()) return;
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetControlSize(width, height);
  TUPQtGraphics graphics(canvas);
  RenderPass(graphics, width, height);
  // Posted: a render thread that waited here for the GUI thread could wait on a GUI thread
  // that waits for the frame.
  PostControlMessage(QRB_WM_UPDATE_SCROLLBARS, 0, 0, L"TQRBUnitPainter::DoRender");
}

void TQRBUnitPainter::RenderPass(TUPGraphics& graphics, std::int32_t width, std::int32_t height) {
  // One pass in four stages: take over the painter's state into the list context while noting what
  // changed, apply pending selectors and idents, then either put back the last frame or draw all
  // groups and the tools, and finally keep the new frame with its key.
  InfoFormatter().PrintMessage(0x406, L"%s (%p)", L"TQRBUnitPainter::DoRender",
                               static_cast<void*>(this));
  Qrbinfo_ns::TQRBFI trace(L"TQRBUnitPainter::DoRender");
  // A write lock although this is drawing: the pass moves the view position, sorts groups and
  // replaces the pens and brushes cached in the commands.
  UP_LOCK("DoRender", true);
  TPaintCmdListContext& c = *FListContext;
  // Counted per pass; PrepareCmdPaint raises them for each pen and brush it has to build.
  c.PensBuilt = 0;
  c.BrushesBuilt = 0;
  // Read without a null test, as are the moving and selected commands below. These pointers must
  // refer to some command; SetPartView parks FMovingCmd on EmptyPaintCmd() for that reason.
  c.DestIdent = FDestDraggedCmd->ItemIdent;
  c.DestCategory = FDestDraggedCmd->Category;
  // Has to come before the view position is read below, because it may pull FViewPos back to 0.
  UpdateScrollInfos(*this, c);
  c.Canvas = &graphics;
  // Only the view bits go. A pending PLC_FORMATTERS or PLC_COMPATIBLE request has to survive until
  // its step further down.
  c.ChangeFlags &= ~kPassChangeBits;
  // The position is cut to whole drawing units, so -12.7 counts as -12 and a move within the same
  // unit raises no change bit.
  const std::int32_t viewX = static_cast<std::int32_t>(FViewPos.x);
  const std::int32_t viewY = static_cast<std::int32_t>(FViewPos.y);
  if (c.Zoom != FZoom) c.ChangeFlags |= PLC_ZOOM;
  if (c.ViewPosX != viewX || c.ViewPosY != viewY) c.ChangeFlags |= PLC_VIEWPOS;
  if (!(c.DiagramRect == FDiagramRect)) c.ChangeFlags |= PLC_BOUNDS;
  c.ViewPosX = viewX;
  c.ViewPosY = viewY;
  c.DiagramRect = FDiagramRect;
  // Pixels per drawing unit; everything that converts between the diagram and the canvas uses this
  // product.
  c.Scale = FScreenScale * FZoom;
  c.Zoom = FZoom;
  // The paint area without the bars the view needs.
  FViewWidth = std::max(0, width - (FVScrollNeeded && ScrollbarsEnabled ? FVScrollWidth : 0));
  // The horizontal bar costs height, the vertical one width. A control smaller than its bar, say
  // 10 pixels with a bar of 17, gives 0 and not a negative area.
  FViewHeight = std::max(0, height - (FHScrollNeeded && ScrollbarsEnabled ? FHScrollHeight : 0));

  const bool panning = (FActivePainterModes & UPM_PANNING) != 0;
  // An empty mask makes PaintCmdList hand out no selection flags, so nothing appears selected
  // while the view is being panned.
  c.SelectableMask = panning ? 0 : FSelectableTypes;
  c.MovingOwnerIdent = FMovingCmd->OwnerIdent;
  c.SelectedIdent = FSelectedCmd->ItemIdent;
  c.SelectedCategory = FSelectedCmd->Category;
  // Tool commands belong to a single pass. The old ones go before AddCmdInfoTip runs, so that the
  // test for an empty tool group below sees this pass alone.
  FStorage.ClearTools();
  // Below a zoom of 0.4 the gradient brushes are replaced by plain ones, see PrepareCmdPaint.
  c.Details = FZoom >= 0.4f;
  c.CacheWMFBitmaps = CacheWMFBitmaps;
  c.Formatters = FFormatters;
  c.ActiveModes = FActivePainterModes;
  c.SelectedCmds = FSelectedCmds;
  c.Part = FListPart;
  // This call and the next clear their own request bits. They run before the reuse test, which
  // demands that no change bit is left, and before FrameKey, which reads the formatter index and
  // state flags they may alter.
  ApplyFormatterSelectors(*this, c);
  ApplyCompatibleIdents(*this, c);
  if ((c.ActiveModes & upeShowCmdInfo) && FHighlightedCmd != &EmptyPaintCmd()) AddCmdInfoTip(c);

  // Hit areas are gathered only when a pass was asked for them and the painter is enabled. A
  // collecting pass must really draw, which is why the list also rules out reusing the last frame.
  if (FRegisterAction && FEnabledShared.load())
    c.CellActions = std::make_unique<std::vector<TUPCellAction>>();
  else c.CellActions.reset();
  FRegisterAction = false;

  c.ConCircleWidth = FConCircleWidth;
  // Compared before the new size is stored below; afterwards the difference could not be seen any
  // more.
  const bool sizeChanged = c.ViewWidth != FViewWidth || c.ViewHeight != FViewHeight;
  // A pass that draws what the last full one drew, collects no hit areas and has no tool
  // commands puts that frame back: the drawing is the whole cost of a pass.
  c.FrameReused = FLastFrame && !sizeChanged && c.ChangeFlags == 0 && !c.CellActions &&
                  FStorage.ToolsGroup.Cmds.empty() && FrameKey(c, width, height) == FLastFrameKey;
  // Set before the branch, so that it also holds when the kept frame is put back.
  graphics.SetQuality(c.Details);
  QTransform transform;
  // QTransform applies the later call to a point first, so a point is shifted by the view position
  // in drawing units and then scaled. With a scale of 2 and a position of -10, x = 30 lands on
  // pixel (30 - 10) * 2 = 40.
  transform.scale(c.Scale, c.Scale);
  transform.translate(c.ViewPosX, c.ViewPosY);
  if (!c.Matrix) c.CreateMatrix();
  *c.Matrix = transform;
  // Makes PrepareCmdPaint rebuild the brushes, since the gradient for alpha 0x80 is stretched over
  // the view size.
  if (sizeChanged) c.ChangeFlags |= PLC_VIEWSIZE;
  c.ViewWidth = FViewWidth;
  c.ViewHeight = FViewHeight;
  if (c.FrameReused) {
    graphics.SetTransform(transform);
    graphics.RunDrawing([&] { graphics.PutFrame(*FLastFrame); });
    // The graphics object belongs to the caller and ends with the call, so the context must not
    // keep its address. The full pass does the same at its end.
    c.Canvas = nullptr;
    return;
  }

  // The background goes in opaque, so nothing of the canvas's former content shows through.
  const std::uint32_t background =
      Opaque(Qrbpaint_ns::ColorToARGB(static_cast<Qrbpaint_ns::TColor>(FBackgroundColor)));
  graphics.RunDrawing([&] {
    graphics.Clear(background);
    graphics.SetTransform(transform);
    // Later groups paint over earlier ones, so this order decides what is on top.
    for (const auto& [key, group] : OwnersInEmbedOrder(FStorage)) {
      // The unit and bounds in the context are those of the group being drawn and have to change
      // together with the key.
      c.Unit = group->Unit;
      c.GroupBounds = group->Bounds;
      // Copied because a lambda cannot capture a structured binding before C++20.
      const std::uint32_t ownerKey = key;
      Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBUnitPainter::DoRender", __LINE__,
                                   L"PaintCmdList(FListContext, OwnerKey, Graphics, 0, 0)",
                                   [&] { PaintCmdList(c, ownerKey, graphics, 0, 0); });
    }
    // Drawn after all groups, so tool commands lie on top of whatever their draw order says.
    Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TQRBUnitPainter::DoRender", __LINE__,
                                 L"PaintCmdListDrawTools(FListContext, Graphics)",
                                 [&] { PaintCmdListDrawTools(c, graphics); });
  });

  // The painter's list is replaced only once drawing is complete. A pass that collected nothing
  // leaves the earlier areas in force.
  if (c.CellActions) {
    FCellActions = std::move(c.CellActions);
    InfoFormatter().PrintMessage(
        0x406, L"UP::PaintBackground - CellActions update after paintcommand processing.");
    // The unit being dragged stays no drop target of itself in the new areas too.
    if (FDragging) {
      const Mpd_ns::TUnitItemIdent dragged = GetSrcDraggedUnitID(true);
      if (dragged.GetWord() != 0) EnableCellActions(caDragOver, true, false, dragged);
    }
  }
  // A frame with tool commands on it lives for this pass only. The last frame's pixels are
  // filled again when nothing else holds them.
  std::shared_ptr<QImage> frame =
      FLastFrame && FLastFrame.use_count() == 1 ? std::move(FLastFrame) : std::make_shared<QImage>();
  // Grabbing is skipped when tools were drawn. If it is skipped or fails, the other branch drops
  // the kept frame, whose image may already have been moved out, and the next pass draws in full.
  if (FStorage.ToolsGroup.Cmds.empty() && graphics.GrabFrame(*frame, width, height)) {
    FLastFrame = std::move(frame);
    // Taken again after drawing: the pass cleared the commands' change words.
    FLastFrameKey = FrameKey(c, width, height);
  } else {
    FLastFrame.reset();
  }
  c.Canvas = nullptr;
}

namespace {

// FNV-1a over the bytes of each value folded in.
struct TUPFrameHash {
  // The start value and the multiplier below are the standard 64-bit parameters. The product
  // wraps, which is well defined for unsigned numbers.
  std::uint64_t Value = 0xCBF29CE484222325ull;
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ p[i]) * 0x100000001B3ull;
  }
  // Hashes the raw bytes of the value, so it suits scalars and enums; a structure with padding
  // would bring in undefined bytes. Pointers count by their address. Strings, rectangles and
  // idents take the overloads below, which win over the template.
  template <typename T>
  void Add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&value, sizeof value);
  }
  void Add(const std::wstring& text) {
    // The length goes in first, so that "ab" followed by "c" differs from "a" followed by "bc".
    Add(text.size());
    Bytes(text.data(), text.size() * sizeof(wchar_t));
  }
  void Add(const Qrbpaint_ns::TQRBRect& r) {
    Add(r.left);
    Add(r.top);
    Add(r.right);
    Add(r.bottom);
  }
  void Add(const Mpd_ns::TUnitItemIdent& ident) { Add(ident.GetWord()); }
};

}  // namespace

// Folds together what the picture depends on. Whatever newly influences a drawer has to be added
// here, or a pass may put back an outdated frame. RenderPass calls it twice, before drawing to
// compare and after drawing to keep.
std::uint64_t TQRBUnitPainter::FrameKey(const TPaintCmdListContext& c, std::int32_t width,
                                        std::int32_t height) const {
  TUPFrameHash h;
  h.Add(width);
  h.Add(height);
  h.Add(FViewWidth);
  h.Add(FViewHeight);
  h.Add(c.ViewPosX);
  h.Add(c.ViewPosY);
  h.Add(c.Scale);
  h.Add(c.Zoom);
  h.Add(c.DiagramRect);
  h.Add(c.Details);
  h.Add(c.SelectableMask);
  h.Add(c.SelectedIdent);
  h.Add(c.SelectedCategory);
  h.Add(c.DestIdent);
  h.Add(c.DestCategory);
  h.Add(c.MovingOwnerIdent);
  h.Add(c.ActiveModes);
  h.Add(c.ConCircleWidth);
  h.Add(c.CacheWMFBitmaps);
  h.Add(c.Part);
  h.Add(FBackgroundColor);
  // Taken by address: highlighting another command changes the key even if both look alike.
  h.Add(FHighlightedCmd);
  h.Add(FStorage.Generation);
  // Formatters can recolour commands without touching the commands themselves, so their pens and
  // brushes count too.
  for (std::int32_t i = 0; i < c.Formatters.Count(); ++i) {
    const TUPCmdFormatters::TEntry& entry = c.Formatters.Entry(i);
    h.Add(entry.Pen);
    h.Add(entry.Brush);
    h.Add(entry.InUse);
  }
  // The number comes before the addresses, so the selection cannot run together with the data that
  // follows.
  h.Add(c.SelectedCmds.size());
  for (const TPaintCmd* command : c.SelectedCmds) h.Add(command);
  for (const auto& [key, group] : FStorage.ByOwner) {
    h.Add(key);
    h.Add(group.Unit);
    h.Add(group.Bounds);
    h.Add(group.Cmds.size());
  }
  for (const TPaintCmd& command : FStorage.Cmds) {
    h.Add(command.Command);
    // These two bits are a result of the pass. PrepareCmdPaint derives them from the selection,
    // the drop target and the mask, which are already in the key.
    h.Add(command.StateFlags & ~(PCF_SELECTED | PCF_PORTSELECTED));
    // PrepareCmdPaint sets this to zero, so the key kept after a pass was made with cleared words.
    // A command changed since then breaks the match and forces a real drawing.
    h.Add(command.ChangeFlags);
    h.Add(command.FormatterIndex);
    h.Add(command.PColor);
    h.Add(command.BColor);
    h.Add(command.X1);
    h.Add(command.Y1);
    h.Add(command.X2);
    h.Add(command.Y2);
    h.Add(command.Options);
    h.Add(command.Angle);
    h.Add(command.DrawOrder);
    h.Add(command.Facing);
    // The picture counts by its pointer. It may be fetched only during the pass, which is one more
    // reason to take the kept key afterwards.
    h.Add(command.Image);
    h.Add(command.Text);
    for (const TPaintCmdData& data : command.PaintData) {
      h.Add(data.Position.x);
      h.Add(data.Position.y);
      h.Add(data.Angle);
    }
    // Commands without key data contribute nothing here.
    if (const TKeyDrawInfo* info = command.GetKeyDrawInfo()) {
      h.Add(info->Text.Length);
      h.Bytes(info->Text.Buffer, sizeof info->Text.Buffer);
      h.Add(info->Flags);
      h.Add(info->FontStyle);
      h.Add(info->FontPoints);
      h.Add(info->FrameColor);
      h.Add(info->EdgeColor);
      h.Add(info->TextColor);
      h.Add(info->PKWidth);
      h.Add(info->PKHeight);
      h.Add(info->Bitmaps.Bitmap);
    }
  }
  return h.Value;
}

// ---- drawing into a foreign canvas

void TQRBUnitPainter::PaintTo(std::int32_t x, std::int32_t y, Qrbpaint_ns::TQRBRect* out,
                              QPainter* canvas) {
  // With no active canvas the call does nothing, and the out rectangle keeps its old values.
  if (!canvas || !canvas->isActive()) return;
  TUPQtGraphics graphics(canvas);
  PaintTo(x, y, out, graphics);
}

void TQRBUnitPainter::PaintTo(std::int32_t x, std::int32_t y, Qrbpaint_ns::TQRBRect* out,
                              TUPGraphics& graphics) {
  // Draws the same groups as the screen pass but with a context of its own, so the values by which
  // RenderPass recognises a change stay untouched.
  Qrbinfo_ns::TQRBFI trace(L"TQRBUnitPainter::PaintTo");
  UP_LOCK("PaintTo", true);
  // Lets go of the current hit areas; a later pass that collects them fills the list again.
  FCellActions.reset();
  TPaintCmdListContext c(FListUnit, this, &FStorage, false, {});
  UpdateScrollInfos(*this, c);
  graphics.SetQuality(true);
  // In transparent mode the canvas keeps what was painted on it before.
  if (!FTransparentMode)
    graphics.Clear(Opaque(Qrbpaint_ns::ColorToARGB(static_cast<Qrbpaint_ns::TColor>(FBackgroundColor))));
  c.DiagramRect = FDiagramRect;
  c.Scale = FScreenScale * FZoom;
  c.Zoom = FZoom;
  // With nearly all bits set, PrepareCmdPaint discards each cached pen and brush and builds it for
  // this canvas. The three excluded bits belong to steps that are not run here, so the commands
  // keep the formatters and marks they have.
  c.ChangeFlags = 0xFFFFFFFFu & ~(PLC_FORMATTERS | PLC_COMPATIBLE | PLC_BLINKSET);
  c.Details = true;
  c.ViewWidth = FViewWidth;
  c.ViewHeight = FViewHeight;
  c.CacheWMFBitmaps = CacheWMFBitmaps;
  c.Canvas = &graphics;
  c.ViewPosX = static_cast<std::int32_t>(FViewPos.x);
  c.ViewPosY = static_cast<std::int32_t>(FViewPos.y);
  c.Formatters = FFormatters;
  c.ActiveModes = FActivePainterModes;
  c.ConCircleWidth = FConCircleWidth;
  c.SelectableMask = FSelectableTypes;
  c.CreateMatrix();
  Bo_ns::IBlockObject* unit = c.Unit;
  // Without a unit in the context, the first owner group names the one to draw first.
  if (!unit && !FStorage.ByOwner.empty()) unit = FStorage.ByOwner.begin()->second.Unit;
  // For an IO unit the key holds the low 16 bits of its number in the upper half: 0x12 becomes
  // 0x00120000. Anything else is looked up under key 0.
  const std::uint32_t key = dynamic_cast<Mpd_ns::IIOUnit*>(unit)
                                ? static_cast<std::uint32_t>(unit->GetID() & 0xFFFF) << 16
                                : 0;
  c.Unit = unit;
  QTransform transform;
  transform.scale(c.Scale, c.Scale);
  transform.translate(c.ViewPosX, c.ViewPosY);
  graphics.SetTransform(transform);
  *c.Matrix = transform;
  // A scale of zero would make the divisions below meaningless, so nothing is drawn then. The
  // offsets come in pixels but act inside the scaled transform: x = 100 at a scale of 2 becomes 50
  // units. Note that y is passed before x.
  if (c.Scale > 0) {
    // The unit's own view first, then the views embedded in it at their ports (mounted modules,
    // sub-units), as the on-screen pass draws them; tool commands stay on the screen.
    PaintCmdList(c, key, graphics, y / c.Scale, x / c.Scale);
    for (const auto& [ownerKey, group] : OwnersInEmbedOrder(FStorage)) {
      // This group was drawn first, and a second time would cover the views embedded in it.
      if (ownerKey == key) continue;
      c.Unit = group->Unit;
      c.GroupBounds = group->Bounds;
      PaintCmdList(c, ownerKey, graphics, y / c.Scale, x / c.Scale);
    }
    // Undoes the change made by the loop.
    c.Unit = unit;
  }
  // The tools cached now fit this canvas's scale. The next screen pass may find no change and
  // would otherwise go on using them.
  ForgetCmdGdiObjects(FStorage);
  // Returns the diagram's extent in pixels without the offset passed in: a right edge of 101 at a
  // scale of 1.5 gives 151.5, rounded to 152.
  if (out) {
    out->left = static_cast<std::int32_t>(std::lround(FDiagramRect.left * c.Scale));
    out->top = static_cast<std::int32_t>(std::lround(FDiagramRect.top * c.Scale));
    out->right = static_cast<std::int32_t>(std::lround(FDiagramRect.right * c.Scale));
    out->bottom = static_cast<std::int32_t>(std::lround(FDiagramRect.bottom * c.Scale));
  }
}

// ---- one group

void TQRBUnitPainter::PaintCmdList(TPaintCmdListContext& context, std::uint32_t key,
                                   TUPGraphics& graphics, float yOffset, float xOffset) {
  // Draws one owner group from back to front. A key without a group is not an error and draws
  // nothing.
  TPaintCmdsGroup* group = FStorage.FindOwnerGroup(key);
  if (!group) return;
  // Sorted on first use only, so code that adds commands to a group has to reset the flag.
  // Commands with equal draw order keep the order in which they were filed.
  if (!group->Sorted) {
    std::stable_sort(group->Cmds.begin(), group->Cmds.end(), TPaintCmd::LessDrawOrder);
    group->Sorted = true;
  }
  for (TPaintCmd* command : group->Cmds) {
    // Starts from zero for each command, which is how a selection mark from an earlier pass gets
    // removed again.
    std::uint32_t flags = 0;
    if (command->Category & context.SelectableMask) {
      if (context.SelectedCmds.count(command)) flags |= PCF_SELECTED;
      // Ident word 0 means no item. Without this test an empty drop target would match each
      // command that carries no ident. The category must agree as well, since commands of
      // different kinds can share an ident.
      if (command->ItemIdent.GetWord() != 0 && command->ItemIdent == context.DestIdent &&
          command->Category == context.DestCategory)
        flags |= PCF_PORTSELECTED;
    }
    PaintCommand(context, *command, graphics, flags, yOffset, xOffset);
  }
}

void TQRBUnitPainter::PaintCmdListDrawTools(TPaintCmdListContext& context, TUPGraphics& graphics) {
  std::vector<TPaintCmd*>& tools = FStorage.ToolsGroup.Cmds;
  // An empty list returns early; otherwise it is sorted each time, as no flag tells whether this
  // group is in order.
  if (tools.empty()) return;
  std::stable_sort(tools.begin(), tools.end(), TPaintCmd::LessDrawOrder);
  for (TPaintCmd* command : tools) PaintCommand(context, *command, graphics, 0, 0, 0);
}

void TQRBUnitPainter::PaintCommand(TPaintCmdListContext& context, TPaintCmd& command,
                                   TUPGraphics& graphics, std::uint32_t flags, float yOffset,
                                   float xOffset) {
  // Comes before any drawer runs, because it puts the pen, brush, offset and pictures they rely on
  // into the command.
  PrepareCmdPaint(context, command, graphics, flags, yOffset, xOffset);
  using Draw = void (TQRBUnitPainter::*)(TPaintCmdListContext&, TUPGraphics&, TPaintCmd&, float, float);
  // Indexed by the command kind, so the order has to follow the numbers of the kinds: 11 is
  // DrawKey, 23 is DrawImage. The kinds 0 and 22 have no drawer.
  static constexpr Draw kDrawers[24] = {
      nullptr,
      &TQRBUnitPainter::DrawSens,     &TQRBUnitPainter::DrawRect,      &TQRBUnitPainter::DrawLine,
      &TQRBUnitPainter::DrawElipse,   &TQRBUnitPainter::DrawSlot,      &TQRBUnitPainter::DrawHole,
      &TQRBUnitPainter::DrawScrew,    &TQRBUnitPainter::DrawBnc,       &TQRBUnitPainter::DrawRJ45,
      &TQRBUnitPainter::DrawMadi,     &TQRBUnitPainter::DrawKey,       &TQRBUnitPainter::DrawDisplay,
      &TQRBUnitPainter::DrawSpeaker,  &TQRBUnitPainter::DrawText,      &TQRBUnitPainter::DrawEncoder,
      &TQRBUnitPainter::DrawXLR3,     &TQRBUnitPainter::DrawXLR4,      &TQRBUnitPainter::DrawConnector,
      &TQRBUnitPainter::DrawTFT,      &TQRBUnitPainter::DrawToolLine,  &TQRBUnitPainter::DrawToolText,
      nullptr,                        &TQRBUnitPainter::DrawImage,
  };
  const std::uint32_t kind = command.Command;
  // The range test keeps a kind of 24 or above from reading past the table. Metafiles share the
  // drawer of images.
  Draw draw = kind < 24 ? kDrawers[kind] : kind == PCK_METAFILE ? &TQRBUnitPainter::DrawImage : nullptr;
  // The drawers take x before y, the reverse of this method's own parameters.
  if (draw) {
    (this->*draw)(context, graphics, command, xOffset, yOffset);
    return;
  }
  // Kinds without a drawer that are passed over silently; anything else left at this point is
  // reported.
  if (kind >= 25 && kind <= 28) return;
  // The view command of an empty slot stays in a part view on purpose: a trace, not an error.
  InfoFormatter().PrintMessage(kind == PCK_VIEW ? 0x405 : 0x402,
                               L"PaintCommand - commandtype(%i/%s) not handled",
                               static_cast<std::int32_t>(kind), PaintCmdKindName(kind));
}

void TQRBUnitPainter::PrepareCmdPaint(TPaintCmdListContext& context, TPaintCmd& command,
                                      TUPGraphics&, std::uint32_t flags, float yOffset,
                                      float xOffset) {
  constexpr std::uint32_t kPaintBits = PCF_SELECTED | PCF_PORTSELECTED;
  // Starts again from the command's own colours, so that whatever is applied below does not add up
  // over several passes.
  command.BrushColor = command.BColor;
  command.PenColor = command.PColor;
  command.DrawOffset = {static_cast<std::int32_t>(std::lround(xOffset)),
                        static_cast<std::int32_t>(std::lround(yOffset))};
  // The cached tools stay as long as neither the command, nor its two selection bits, nor the view
  // has changed. Dropping them here is what makes the blocks below build new ones.
  if (command.ChangeFlags != 0 || (command.StateFlags & kPaintBits) != (flags & kPaintBits) ||
      context.ChangeFlags != 0) {
    command.StateFlags = (command.StateFlags & ~kPaintBits) | (flags & kPaintBits);
    command.SetCachedBrush(nullptr);
    command.SetCachedPen(nullptr);
    command.ChangeFlags = 0;
  }
  const std::uint32_t state = command.StateFlags;
  const TUPCmdFormatters* formatters = &context.Formatters;
  // At most one formatter applies, and the order is the priority: drop target, highlight,
  // compatible, selected, blinking, own formatter. A command that is both selected and highlighted
  // gets formatter 2, not 3.
  if (state & PCF_PORTSELECTED) command.ApplyFormatter(formatters, 4);
  else if (state & PCF_HIGHLIGHTED) command.ApplyFormatter(formatters, 2);
  else if (state & PCF_COMPATIBLE) command.ApplyFormatter(formatters, 1);
  else if (state & PCF_SELECTED) command.ApplyFormatter(formatters, 3);
  else if (state & PCF_BLINK) command.ApplyFormatter(formatters, 0);
  else if (state & PCF_FORMATTER) command.ApplyFormatter(formatters, command.FormatterIndex);

  if (!command.GetCachedBrush()) {
    // The marker is taken from the command's own fill but the colour from the working one, so a
    // recoloured command keeps its kind of gradient.
    const std::uint32_t alpha = command.BColor >> 24;
    const std::uint32_t colour = command.BrushColor;
    QBrush* brush = nullptr;
    if (context.Details && alpha == 0x80 && context.Scale > 0) {
      // The view size in drawing units, since the brush is used under the scaled transform: 800
      // pixels at a scale of 2 are 400 units. The gradient spans the whole view, so neighbouring
      // commands share one continuous sheen.
      const QRectF view(0, 0, context.ViewWidth / context.Scale, context.ViewHeight / context.Scale);
      // The pointer belongs to a temporary brush, so the gradient is copied within the same
      // expression. Its two zero stops are only placeholders for the bell stops.
      QLinearGradient gradient = *static_cast<const QLinearGradient*>(
          DiagonalGradient(view, 0, 0, false).gradient());
      gradient.setStops(BellStops(Opaque(Qrbpaint_ns::ScaleARGB(colour, -40)),
                                  Opaque(Qrbpaint_ns::ScaleARGB(colour, 40))));
      brush = new QBrush(gradient);
    } else if (context.Details && alpha == 0x81) {
      // X2 and Y2 are a width and a height here. Unlike the case above the gradient fits the
      // command itself, running from lighter to darker.
      const QRectF own(command.X1 + xOffset, command.Y1 + yOffset, command.X2, command.Y2);
      brush = new QBrush(DiagonalGradient(own, Opaque(Qrbpaint_ns::ScaleARGB(colour, 20)),
                                          Opaque(Qrbpaint_ns::ScaleARGB(colour, -20)), true));
    } else {
      // Used for unmarked fills, and for marked ones when the details are off; the alpha byte is
      // passed on as it stands.
      brush = new QBrush(PassColorOf(colour));
    }
    command.SetCachedBrush(brush);
    ++context.BrushesBuilt;
  }
  if (!command.GetCachedPen()) {
    // Built from the working colour, so a formatter's pen colour has to be in place by now.
    auto* pen = new QPen(PassColorOf(command.PenColor), command.GetPenWidth());
    command.SetCachedPen(pen);
    ++context.PensBuilt;
  }

  // Pictures are fetched when first needed, because only now is their size in pixels known. An
  // image already present is kept.
  if ((command.Command == PCK_IMAGE || command.Command == PCK_METAFILE) && command.Source &&
      !command.GetImage()) {
    Hwinfo_gui::QtGraphics target;
    const Hwinfo_ns::THWRect size{0, 0, static_cast<std::int32_t>(std::lround(command.X2 * context.Scale)),
                                  static_cast<std::int32_t>(std::lround(command.Y2 * context.Scale))};
    // At a small scale the size can round to 0, for example 0.3 pixels; no picture is requested
    // then.
    if (size.width > 0 && size.height > 0) {
      Hwinfo_ns::IHWBitmap* image = command.Source->GetImage(&target, context.CacheWMFBitmaps, &size);
      // The flag is the inverse of the caching option given to GetImage, so the two have to be
      // changed together.
      if (image) command.SetImage(image, !context.CacheWMFBitmaps);
    }
  }
  if (command.Command == PCK_KEY && command.GetKeyDrawInfo()) {
    TKeyBitmaps& bitmaps = command.GetKeyDrawInfo()->Bitmaps;
    // Only this kind of source with a provider yields a bitmap. For any other source the branch
    // below releases a bitmap that may be left over.
    if (bitmaps.Source.Kind == 1 && bitmaps.Source.Provider) {
      if (!bitmaps.Bitmap) {
        Hwinfo_gui::QtGraphics target;
        // Requested at eight times the size on screen: a key 20 units wide at a scale of 1 asks
        // for 160 pixels.
        const auto w = static_cast<std::int32_t>(std::lround(command.X2 * context.Scale * 8));
        const auto h = static_cast<std::int32_t>(std::lround(command.Y2 * context.Scale * 8));
        if (w > 0 && h > 0)
          bitmaps.SetBitmap(bitmaps.Source.Provider->GetFileImage(bitmaps.Source.Name, &target, w, h,
                                                                   context.CacheWMFBitmaps),
                            !context.CacheWMFBitmaps);
      }
    } else {
      bitmaps.ReleaseBitmap();
    }
  }
}

void TQRBUnitPainter::ForgetCmdGdiObjects(TPaintCmdStorage& storage) {
  // Goes through all stored commands, not only those just drawn. PrepareCmdPaint builds the tools
  // again when it finds none.
  for (TPaintCmd& command : storage.Cmds) {
    command.SetCachedBrush(nullptr);
    command.SetCachedPen(nullptr);
  }
}

// ---- scroll bars

void TQRBUnitPainter::UpdateScrollInfos(TQRBUnitPainter& painter, TPaintCmdListContext& context) {
  // Takes the lock itself, although RenderPass and PaintTo already hold it when they call.
  TBAutoLock lock(&painter.FLock, true, __FILE__ ":UpdateScrollInfos");
  context.HScrollVisible = painter.FHScrollNeeded;
  context.VScrollVisible = painter.FVScrollNeeded;
  // A positive position would leave a gap before the diagram. Where no bar is needed the position
  // is left alone, so a smaller diagram can stand away from the edge.
  if (painter.FHScrollNeeded && painter.FViewPos.x > 0) painter.FViewPos.x = 0;
  if (painter.FVScrollNeeded && painter.FViewPos.y > 0) painter.FViewPos.y = 0;
}

void TQRBUnitPainter::UpdateScrollBars(Platform::WParam) {
  // Answers the message DoRender posts. By then the control may be hidden or without a parent, and
  // there is nothing to place.
  if (!FHScrollBar || !FVScrollBar || !isVisible() || !parentWidget()) return;
  float scale = 0;
  bool vertical = false;
  bool horizontal = false;
  float height = 0;
  float widthUnits = 0;
  Qrbpaint_ns::TQRBPointF pos;
  {
    // The values are copied under a read lock and the widgets are touched after it is released, so
    // calls into Qt do not run while FLock is held.
    UP_LOCK("UpdateScrollBars", false);
    scale = FScreenScale * FZoom;
    height = static_cast<float>(FDiagramRect.bottom - FDiagramRect.top);
    widthUnits = static_cast<float>(FDiagramRect.right - FDiagramRect.left);
    vertical = ScrollbarsEnabled && FVScrollNeeded && height > 0;
    horizontal = ScrollbarsEnabled && FHScrollNeeded && widthUnits > 0;
    pos = FViewPos;
  }
  // Keeps the bars from announcing the values set here, which would look like scrolling by the
  // user and move the view again.
  const QSignalBlocker blockV(FVScrollBar);
  const QSignalBlocker blockH(FHScrollBar);
  if (vertical) {
    FVScrollBar->setGeometry(FViewWidth, 0, FVScrollWidth, FViewHeight);
    FVScrollBar->setPageStep(FViewHeight);
    FVScrollBar->setMinimum(0);
    // The whole scaled height is the range: 300 units at a scale of 2 give 600. The last value
    // therefore stands for the diagram's end at the top edge of the view.
    FVScrollBar->setMaximum(static_cast<int>(std::lround(height * scale)));
    // The view position is negative when scrolled, so the sign turns: -150 units at a scale of 2
    // are the value 300. OnScrollBarChange is the inverse of this.
    FVScrollBar->setValue(static_cast<int>(std::lround(-scale * pos.y)));
    FVScrollBar->show();
    FVScrollBar->raise();
  } else {
    FVScrollBar->hide();
  }
  if (horizontal) {
    FHScrollBar->setGeometry(0, FViewHeight, FViewWidth, FHScrollHeight);
    FHScrollBar->setPageStep(FViewWidth);
    FHScrollBar->setMinimum(0);
    FHScrollBar->setMaximum(static_cast<int>(std::lround(widthUnits * scale)));
    FHScrollBar->setValue(static_cast<int>(std::lround(-scale * pos.x)));
    FHScrollBar->show();
    FHScrollBar->raise();
  } else {
    FHScrollBar->hide();
  }
}

void TQRBUnitPainter::OnScrollBarChange(QScrollBar* bar) {
  if (!bar) return;
  // Begins with the present position, so that the axis of the other bar is kept.
  Qrbpaint_ns::TQRBPointF pos = GetViewPos();
  const float scale = GetScreenScale() * GetZoom();
  // Without a positive scale, pixels cannot be converted back to units.
  if (scale <= 0) return;
  // Rounded to whole units, to which RenderPass cuts the position anyway: the value 300 at a scale
  // of 2 gives -150.
  const float value = static_cast<float>(std::lround(-bar->value() / scale));
  if (bar == FHScrollBar) pos.x = value;
  else if (bar == FVScrollBar) pos.y = value;
  else return;
  MoveViewTo(pos);
}

// ---- formatter selectors and compatible idents

void TQRBUnitPainter::ApplyFormatterSelectors(TQRBUnitPainter& painter, TPaintCmdListContext& context) {
  // Runs only on request, and clears the request at the end so that it does not count as a change
  // of the view.
  if (!(context.ChangeFlags & PLC_FORMATTERS)) return;
  TPaintCmdStorage& storage = painter.FStorage;
  // First takes back what the last run set. FormattedGroup remembers exactly those commands, so
  // there is no need to search the whole storage.
  for (TPaintCmd* command : storage.FormattedGroup.Cmds) command->ResetFormatterIndex();
  storage.FormattedGroup.Cmds.clear();
  for (const TUPFormatterIS& selector : painter.FFormatterSelectors) {
    TPaintCmdsGroup* group = storage.FindItemGroup(selector.Ident.GetWord());
    // A selector may name an item the present view does not show.
    if (!group) continue;
    for (TPaintCmd* command : group->Cmds) {
      if (!(command->Category & selector.CategoryMask)) continue;
      // A command met by two selectors is handled in their order, so the later one is applied
      // last, and it is listed twice.
      command->SetFormatterIndex(selector.FormatterIndex);
      storage.FormattedGroup.Cmds.push_back(command);
    }
  }
  context.ChangeFlags &= ~PLC_FORMATTERS;
}

void TQRBUnitPainter::ApplyCompatibleIdents(TQRBUnitPainter& painter, TPaintCmdListContext& context) {
  // Follows the pattern of the formatter selectors: undo by the remembered list, mark anew, clear
  // the request.
  if (!(context.ChangeFlags & PLC_COMPATIBLE)) return;
  TPaintCmdStorage& storage = painter.FStorage;
  for (TPaintCmd* command : storage.CompatibleGroup.Cmds) command->SetCompatible(false);
  storage.CompatibleGroup.Cmds.clear();
  for (const Mpd_ns::TUnitItemIdent& ident : context.CompatibleIdents) {
    TPaintCmdsGroup* group = storage.FindItemGroup(ident.GetWord());
    if (!group) continue;
    for (TPaintCmd* command : group->Cmds) {
      // No category test here: every command filed under the ident is marked.
      command->SetCompatible(true);
      storage.CompatibleGroup.Cmds.push_back(command);
    }
  }
  context.ChangeFlags &= ~PLC_COMPATIBLE;
}

void TQRBUnitPainter::SetCompatibleIdents(const std::vector<Mpd_ns::TUnitItemIdent>& idents) {
  {
    UP_LOCK("SetCompatibleIdents", true);
    // Replaces the former list and only notes the request; the next RenderPass does the marking.
    // An empty list therefore takes all marks away.
    FListContext->CompatibleIdents = idents;
    FListContext->ChangeFlags |= PLC_COMPATIBLE;
    DoRepaint();
  }
}

}  // namespace Unitpainter_ns
