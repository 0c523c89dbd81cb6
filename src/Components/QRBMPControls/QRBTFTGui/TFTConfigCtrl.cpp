/*
 * Shows a TFT view in a Qt widget and turns mouse, keyboard and drag input into selections, rubber
 * bands and drags, while callbacks set from outside decide what a drag may do. A left press
 * collects the controls under the point, LeftButton selects one and arms a drag, and the drag
 * starts once the mouse has moved far enough. Changes end in RequestRepaint, which merges them
 * into one frame that DoRender draws through the GL drawer. renderLock_ guards what a frame reads
 * and dragLock_ the current drag. The selection is a bitset over block-object IDs and is emptied
 * whenever a view is set.
 */
#include "Components/QRBMPControls/QRBTFTGui/TFTConfigCtrl.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Components/Controls/QRBBaseControl/QRBBaseControlRenderGL.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBObjectEditor/QRBTFTCtrlDragObject.h"
#include "Components/Controls/QRBPaint/QRBPaint.h"
#include "Components/Controls/QRBVisualizers/QRBDragManager.h"
#include "Platform/Text.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ItemIDIntf.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Project/MPIDProvider.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBMPData/TFTView/TFTControl.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBUtil/Assert.h"
#include "Platform/Format.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/UID.h"
#include "QRBData/UndoRollbackWatch.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBUtil/IQRBApp.h"
#include "services/MessageWindow.h"
#include "QRBUtil/InfoFormatter.h"

namespace Qrbmpgl {

namespace {

using Basecontrol::TShiftState;
using Mpd_ns::ITFTControl;
using Mpd_ns::TTFTPoint;
using Mpd_ns::TTFTRect;

// Red sits in the lowest byte, as kCfgRed shows, so 0xF0CAA6 below means blue F0, green CA and red
// A6.
constexpr TTFTColor kCfgGray = 0x808080;
constexpr TTFTColor kCfgSkyBlue = 0xF0CAA6;
constexpr TTFTColor kCfgRed = 0x0000FF;
constexpr TTFTColor kCfgLime = 0x00FF00;
constexpr TTFTColor kCfgGrayText = Qrbpaint_ns::clSystemColor | Qrbpaint_ns::COLOR_GRAYTEXT;
constexpr std::uint32_t kCfgMsgProjectChangeCtrl = 1327;
constexpr std::uint32_t kCfgSchemaTypeElementTypes = 31;

// The block-object ID of an element; 0xFFFFFFFF for none.
std::uint32_t CfgElementID(ITFTControl* element) {
  Mpd_ns::IMPObject* object = element ? element->AsMPObject() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  // The value for "none" lies beyond the selection bitset, so the callers' range test on the ID
  // also covers a null element.
  return block ? block->GetID() : 0xFFFFFFFFu;
}

// Takes the control from the entry's edit object if that is one, else from its block object; the
// result is null when neither is a TFT control.
ITFTControl* CfgControlOf(const Bo_ns::TListObject& entry) {
  if (Bo_ns::IQRBEditObject* edit = entry.TryGetEditObject())
    if (auto* control = dynamic_cast<ITFTControl*>(edit)) return control;
  return dynamic_cast<ITFTControl*>(entry.GetBlockObject());
}

Mpd_ns::IGlobalData* CfgGlobalDataOf(Mpd_ns::ITFTView* view) {
  Mpd_ns::IMPObject* object = view ? view->AsMPO() : nullptr;
  Mpd_ns::IMPProject* project = object ? object->GetProject() : nullptr;
  return project ? project->GetGlobalData() : nullptr;
}

// The palette shown: "TFTPreviewPalette" when it names one of the project's palettes, else the
// first palette, 0 without any.
std::uint32_t CfgPreviewPalette(Mpd_ns::IGlobalData* global) {
  Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
  if (!palettes || palettes->Size() == 0) return 0;
  Bo_ns::IQRBPropertyManager* manager = global->AsPM();
  if (manager && manager->HasProperty(L"TFTPreviewPalette", false)) {
    const std::uint32_t id = manager->GetPropertyUInt32(L"TFTPreviewPalette");
    // The stored ID is checked against the palettes that exist now, so one that names a removed
    // palette falls through to the first palette.
    for (std::uint32_t i = 0; i < palettes->Size(); ++i)
      if (palettes->GetByIndex(i) && palettes->GetByIndex(i)->GetID() == id) return id;
  }
  Bo_ns::IBlockObject* first = palettes->GetByIndex(0);
  return first ? first->GetID() : 0;
}

std::uint32_t CfgPreviewGroup(Mpd_ns::IGlobalData* global) {
  Bo_ns::IQRBPropertyManager* manager = global ? global->AsPM() : nullptr;
  if (!manager || !manager->HasProperty(L"TFTPreviewGroup", false)) return 255;
  return manager->GetPropertyUInt32(L"TFTPreviewGroup");
}

// Falls back to the type number as text when the element has no type definition or one that is no
// edit object. The element itself must not be null.
std::wstring CfgTypeName(ITFTControl* element) {
  Bo_ns::IBlockObject* type = element->GetElemTypeDef();
  if (auto* edit = dynamic_cast<Bo_ns::IQRBEditObject*>(type)) return edit->GetName();
  return std::to_wstring(element->GetControlType());
}

std::uint32_t CfgZLevel(ITFTControl* element) {
  Mpd_ns::IMPObject* object = element->AsMPObject();
  Bo_ns::IQRBPropertyManager* manager = object ? object->AsPM() : nullptr;
  return manager && manager->HasProperty(L"ZLevel", false) ? manager->GetPropertyUInt32(L"ZLevel") : 0;
}

// Logs an exception of a frame or a paint at level 0x401.
void CfgLogException(const wchar_t* where, const std::exception* error) {
  // A dynamic_cast of null gives null, so the catch-all handlers can pass nullptr and get the
  // unknown text. A standard exception that is not of the program's own type is logged the same
  // way.
  auto* own = dynamic_cast<const Qrbutil_ns::Exception*>(error);
  if (own)
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x401, L"%s -> Msg: %s", where, own->Message().c_str());
  else
    Qrbinfo_ns::InfoFormatter().PrintMessage(0x401, L"%s -> Msg: UNKOWN !!", where);
}

// The drag object a Qt drag names, through the drag manager.
void* CfgDragObjectOf(const QMimeData* data) { return Qrbobjedit::TQRBDragManager::Instance().FromMimeData(data); }

}  // namespace

// The drawer is created after the colours, the size and the design mode are set, and the message
// window and undo watcher come last, since their callbacks work on the finished control through
// SetTFTView.
TTFTConfigCtrl::TTFTConfigCtrl(QWidget* owner, bool threaded) : TQRBBaseControl(owner), threaded_(threaded) {
  colors_.colors[kTFTColorBG] = kCfgGray;
  colors_.colors[kTFTColorGrid] = kCfgGray;
  colors_.colors[kTFTColorSelect] = Qrbpaint_ns::clHighlight;
  colors_.colors[kTFTColorDrop] = Qrbpaint_ns::clHighlight;
  colors_.colors[kTFTColorTrack] = kCfgSkyBlue;
  colors_.colors[kTFTColorDeny] = kCfgRed;
  colors_.colors[kTFTColorAllow] = kCfgLime;
  const int side = static_cast<int>(std::lround(kDisplayCells * cellWidth_ * zoom_.load()));
  setGeometry(x(), y(), side, static_cast<int>(std::lround(kDisplayCells * cellHeight_ * zoom_.load())));
  setAcceptDrops(true);
  Basecontrol::SetDragObjectResolver(&CfgDragObjectOf);
  // The first click only focuses the control; the press handler takes the focus itself.
  setFocusPolicy(Qt::TabFocus);
  // Mode 1 has neither bit 2 nor bit 4 set, the bits that switch off selecting, dragging and the
  // resize cursor in the mouse handlers.
  designMode_.store(1);
  drawer_ = std::make_unique<TTFTControlGLDrawer>(this, FRenderer);
  elementMenu_ = new QMenu(this);
  elementMenu_->setObjectName(QStringLiteral("TFTConfigElementMenu"));
  SetPopupMenu(elementMenu_);
  // The view is let go before the project changes under it and before an undo puts objects
  // back; whoever shows views shows the view again afterwards.
  projectWindow_ = std::make_unique<Qrbapp::MessageWindow>(
      [this](std::uint32_t message, Platform::WParam wParam, Platform::LParam) -> Platform::LResult {
        if (message == kCfgMsgProjectChangeCtrl && wParam == 1) SetTFTView(nullptr);
        return 0;
      });
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(kCfgMsgProjectChangeCtrl, projectWindow_->Handle(), true, true);
  Bo_ns::AddUndoRollbackWatcher(this);
}

// Remembers the shown view by address and UID, then lets it go while its objects still exist.
// UndoRollbackEnded uses both to decide whether the view can be shown again.
void TTFTConfigCtrl::UndoRollbackBegins(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  if (!Platform::Dispatcher::Instance().IsMainThread()) return;
  Mpd_ns::IMPObject* object = view_ ? view_->AsMPO() : nullptr;
  // A second begin before the end keeps the view remembered first.
  if (object && !rollbackView_) {
    rollbackView_ = object->AsBO();
    rollbackUID_ = std::make_unique<Bo_ns::TUID>();
    // Without a UID the object could not be recognised afterwards, so nothing is remembered and
    // the control stays empty after the rollback.
    if (!rollbackView_->GetUIDAsTUID(rollbackUID_.get())) {
      rollbackView_ = nullptr;
      rollbackUID_.reset();
    }
  }
  SetTFTView(nullptr);
}

void TTFTConfigCtrl::UndoRollbackEnded(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  if (!Platform::Dispatcher::Instance().IsMainThread() || !rollbackView_) return;
  Bo_ns::IBlockObject* candidate = rollbackView_;
  // The remembered state is taken out before the checks, so each return below leaves nothing
  // behind for the next rollback.
  const std::unique_ptr<Bo_ns::TUID> uid = std::move(rollbackUID_);
  rollbackView_ = nullptr;
  // Only a live object still named by the same UID is the view shown before: another object
  // may have been made at the address of one the rollback destroyed.
  if (view_ || !Bo_ns::IBlockObject::IsBlockObject(candidate, "TTFTConfigCtrl::UndoRollbackEnded")) return;
  Bo_ns::TUID now;
  if (!candidate->GetUIDAsTUID(&now) || Bo_ns::TUID::Compare(now, *uid) != 0) return;
  if (auto* view = dynamic_cast<Mpd_ns::ITFTView*>(candidate)) SetTFTView(view);
}

void TTFTConfigCtrl::UndoStepCompleted(Bo_ns::IUndoManager*, Bo_ns::IBlockObject*) {
  // The view is the main thread's: an edit of another thread is handed over.
  if (!Platform::Dispatcher::Instance().IsMainThread()) {
    // The queued call names this control as its context, so Qt drops it if the control is
    // destroyed first. The null arguments do no harm because the method uses neither.
    QMetaObject::invokeMethod(this, [this] { UndoStepCompleted(nullptr, nullptr); }, Qt::QueuedConnection);
    return;
  }
  if (view_) RequestRepaint();
}

// The order matters: the watcher and the message window go first so that no callback reaches a
// control half taken down, and the renderer goes before the drawer. SetTFTView then lets the drag
// object release its sources before that object is destroyed.
TTFTConfigCtrl::~TTFTConfigCtrl() {
  Bo_ns::RemoveUndoRollbackWatcher(this);
  if (Qrbapp::IQRBApp* app = Qrbapp::GetProcessQRBApp())
    app->SetMessageDispatching(0, projectWindow_->Handle(), false, false);
  projectWindow_.reset();
  hits_.Clear();
  band_.Clear();
  DestroyRenderer(FRenderer);
  // The drawer forgets the renderer that is gone before it is destroyed itself.
  if (drawer_) drawer_->RendererChanged(1, nullptr);
  drawer_.reset();
  SetTFTView(nullptr);
  dragObject_.reset();
}

// The name goes into the drag objects this control creates. An object name "left" gives
// "TFTConfig_left", an empty one the fixed name.
std::wstring TTFTConfigCtrl::GetControlName() {
  const std::wstring name = objectName().toStdWString();
  return name.empty() ? std::wstring(L"TFTCONFIGCTRL") : L"TFTConfig_" + name;
}

Basecontrol::IQRBBaseControlRender* TTFTConfigCtrl::CreateRenderer() {
  return new Basecontrol::TQRBBaseControlRenderGL(this, threaded_);
}

void TTFTConfigCtrl::RendererInitialized(bool initialized, Basecontrol::IQRBBaseControlRender* renderer) {
  if (drawer_) drawer_->RendererChanged(1, renderer);
  TQRBBaseControl::RendererInitialized(initialized, renderer);
}

// The height follows from the rounded width and the proportions of the display. With square cells,
// a display of 160 by 80 cells and a width of 800 give 80 * 800 / 160 = 400. displayWidth_ must
// not be 0.
void TTFTConfigCtrl::GetControlSize(std::int32_t& width, std::int32_t& height) {
  width = static_cast<std::int32_t>(std::lround(GetOriginalWidth() * zoom_.load()));
  height = displayHeight_ == 0 ? 0
                               : static_cast<std::int32_t>(std::lround(
                                     static_cast<double>(displayHeight_) * cellHeight_ * width /
                                     (static_cast<double>(displayWidth_) * cellWidth_)));
}

// ---- the view

void TTFTConfigCtrl::SetTFTView(Mpd_ns::ITFTView* view) {
  {
    // A frame reads the view, the colours and the drag state under the same lock, so it sees
    // either the old view or the new one, not a mix.
    std::lock_guard lock(renderLock_);
    displayWidth_ = kDisplayCells;
    displayHeight_ = kDisplayCells;
    if (view) {
      Mpd_ns::IGlobalData* global = CfgGlobalDataOf(view);
      Bo_ns::IBOBaseVector* palettes = global ? global->GetColorPalettes() : nullptr;
      auto* first = palettes && palettes->Size() > 0
                        ? dynamic_cast<Mpd_ns::IColorPalette*>(palettes->GetByIndex(0))
                        : nullptr;
      // The colour codes come from the first palette, not from the preview palette that DoRender
      // selects. With a null view the previous codes stay.
      TTFTControlDrawerBase::FillColorCodeTable(colors_, first ? first->GetColorCodes() : nullptr);
    }
    // Setting the same view again skips this block but still refreshes the colour codes and the
    // cell map and empties the selection.
    if (view != view_) {
      // The drag's sources are the old view's elements: they are let go while they live.
      if (dragObject_) dragObject_->Reset();
      dragArmed_ = false;
      // This takes dragLock_ while renderLock_ is held. Keep that order: code that holds dragLock_
      // must not wait for renderLock_, or two threads can block each other.
      ClearCurrentDrag();
      hits_.Clear();
      band_.Clear();
      tracking_ = false;
      if (FRenderer) FRenderer->SetRenderFlag(kTFTRenderFlagRebuild, true);
    }
    view_ = view;
    if (view_) view_->RebuildCellMap();
  }
  // The IDs belong to the old view and could match other elements in the new one. OnChange is not
  // fired for this.
  selection_.reset();
  RequestRepaint();
}

void TTFTConfigCtrl::RequestRepaint() {
  // Changes of one event merge into one frame, drawn once the event is handled.
  if (repaintPosted_.exchange(true)) return;
  // With this control as context the lambda runs in the control's thread, and not at all once the
  // control is destroyed, so the request made from its destructor has no effect.
  QTimer::singleShot(0, this, [this] {
    // The flag is cleared before drawing, so a change made during the frame posts another one
    // instead of being lost.
    repaintPosted_.store(false);
    DoRepaint();
  });
}

void TTFTConfigCtrl::TakeFocus() { setFocus(Qt::OtherFocusReason); }

double TTFTConfigCtrl::GetScreenPPI() { return logicalDpiX(); }

// ---- properties

void TTFTConfigCtrl::SetZoom(double zoom) {
  // Must come before the new zoom is stored, because the positions are divided by the old one. A
  // bar at 300 with zoom 1.0 is saved as 300 and comes back at 315 with zoom 1.05.
  SaveScrollPositions();
  // The lower limit also keeps the divisions by zoom in ClientToDisplay and SaveScrollPositions
  // away from zero.
  zoom_.store(std::clamp(zoom, 0.1, 2.0));
  RequestRepaint();
}

void TTFTConfigCtrl::SetShowZ(bool showZ) {
  showZ_ = showZ;
  RequestRepaint();
}

void TTFTConfigCtrl::SetGripSize(std::int32_t size) {
  if (size == gripSize_) return;
  gripSize_ = size;
  RequestRepaint();
}

void TTFTConfigCtrl::SetColor(std::uint32_t index, TTFTColor color) {
  if (colors_.colors[index] == color) return;
  {
    std::lock_guard lock(renderLock_);
    colors_.colors[index] = color;
  }
  RequestRepaint();
}

void TTFTConfigCtrl::SetColorBG(TTFTColor color) {
  if (colors_.colors[kTFTColorBG] == color) return;
  {
    std::lock_guard lock(renderLock_);
    colors_.colors[kTFTColorBG] = color;
    // DoRender gives the drawer this converted copy as the background colour, so it has to change
    // together with the table entry.
    backgroundARGB_ = Qrbpaint_ns::ColorToARGB(color);
  }
  RequestRepaint();
}

// Returns whether the mode really changed. The change is made while the control is locked, and the
// repaint is requested after it is unlocked.
bool TTFTConfigCtrl::SetDesignMode(std::uint8_t mode) {
  bool changed = false;
  TQRBBaseControl::LockControl();
  if (designMode_.load() != mode) {
    changed = true;
    designMode_.store(mode);
    // Entering mode 4, where a mouse release toggles an element's place in the click order, starts
    // with an empty order.
    if (mode == 4 && view_) {
      std::lock_guard lock(renderLock_);
      view_->ClearClickOrder();
    }
    if (FRenderer) FRenderer->SetRenderFlag(kTFTRenderFlagRebuild, true);
  }
  TQRBBaseControl::UnlockControl();
  if (changed) RequestRepaint();
  return changed;
}

// Rounds to the nearest cell instead of cutting off. With cells 5 pixels wide at zoom 1, x = 12
// gives 2.4 and cell 2, while x = 13 gives 2.6 and cell 3.
TTFTPoint TTFTConfigCtrl::ClientToDisplay(std::int32_t x, std::int32_t y) const {
  const double zoom = zoom_.load();
  return TTFTPoint{static_cast<std::int32_t>(std::lround(x / (cellWidth_ * zoom))),
                   static_cast<std::int32_t>(std::lround(y / (cellHeight_ * zoom)))};
}

// ---- frames

void TTFTConfigCtrl::DoRender(Basecontrol::IQRBBaseControlRender* renderer) {
  std::lock_guard lock(renderLock_);
  if (!drawer_) return;
  try {
    drawer_->SetColors(colors_);
    Qrbpaint_ns::TPaintBufferInfo* buffer = renderer ? renderer->GetDrawBuffer() : nullptr;
    // The bitmap height can be negative, which marks rows stored from the top down, so its
    // absolute value is used. Without a buffer the widget's own size serves.
    drawer_->SetViewportSize(buffer ? buffer->bitmapInfo.biWidth : width(),
                             buffer ? std::abs(buffer->bitmapInfo.biHeight) : height());
    drawer_->SetCellSize(static_cast<std::int32_t>(std::lround(cellWidth_)),
                         static_cast<std::int32_t>(std::lround(cellHeight_)),
                         static_cast<std::int32_t>(std::lround(4 * cellWidth_)));
    const float zoom = static_cast<float>(zoom_.load());
    // PaintTo sets paint mode 1, so a frame for it takes the first branch; the Z display is passed
    // on only in the other one.
    if (*drawer_->GetPaintMode() != 0) {
      drawer_->SetZoom(zoom);
    } else {
      drawer_->SetZoomFixed(zoom);
      drawer_->SetShowZ(showZ_);
    }
    drawer_->SetBackgroundColor(backgroundARGB_);
    drawer_->BeginDraw();
    // Ends the drawing when the scope is left, also when something after BeginDraw throws; the
    // destructor runs before the catch handlers below.
    struct CfgEndDraw {
      ITFTControlDrawer* drawer;
      ~CfgEndDraw() { drawer->EndDraw(); }
    } end{drawer_.get()};
    if (view_) {
      Mpd_ns::IGlobalData* global = CfgGlobalDataOf(view_);
      drawer_->SetPalette(global, CfgPreviewPalette(global));
      drawer_->SetPreviewGroup(CfgPreviewGroup(global));
    }
    // A false result asks for another frame. The request is posted, not drawn at once, so it does
    // not recurse into this method.
    if (!drawer_->DrawView(view_)) RequestRepaint();
  } catch (const std::exception& error) {
    CfgLogException(L"TTFTConfigCtrl::DoRender", &error);
  } catch (...) {
    CfgLogException(L"TTFTConfigCtrl::DoRender", nullptr);
  }
}

void TTFTConfigCtrl::PaintTo(QPainter* canvas, std::int32_t x, std::int32_t y) {
  if (!canvas || !FRenderer) return;
  std::lock_guard lock(renderLock_);
  try {
    if (drawer_) drawer_->SetPaintMode(1);
    // A fresh frame is rendered in paint mode first, and Show then copies it to the canvas at the
    // given offset in the widget's current size.
    Qrbutil_ns::QRBDebug_Guarded(__FILE__, "TTFTConfigCtrl::PaintTo", __LINE__, L"GetRenderer()->DoRender()",
                                 [this] { GetRenderer()->DoRender(); });
    const QRect target(x, y, width(), height());
    FRenderer->Show(canvas, &target);
  } catch (const std::exception& error) {
    CfgLogException(L"TTFTConfigCtrl::PaintTo", &error);
  } catch (...) {
    CfgLogException(L"TTFTConfigCtrl::PaintTo", nullptr);
  }
}

void TTFTConfigCtrl::SaveScrollPositions() {
  // In a QAbstractScrollArea the direct parent of the shown widget is the viewport, so the area
  // itself is the grandparent. Without one there is nothing to save.
  auto* area = parentWidget() ? qobject_cast<QAbstractScrollArea*>(parentWidget()->parentWidget()) : nullptr;
  if (!area) return;
  const double zoom = zoom_.load();
  scroll_[0] = area->horizontalScrollBar()->value() / zoom;
  scroll_[1] = area->verticalScrollBar()->value() / zoom;
  // The mouse position is stored relative to the visible part: x = 400 with the bar at 300 and
  // zoom 2 gives 200 - 150 = 50. DoRenderFinished uses it just to tell that something was saved.
  scroll_[2] = mouseX_ / zoom - scroll_[0];
  scroll_[3] = mouseY_ / zoom - scroll_[1];
}

void TTFTConfigCtrl::DoRenderFinished() {
  // The scroll bars are the GUI thread's: a threaded frame hands the restore over.
  auto restore = [this] {
    auto* area = parentWidget() ? qobject_cast<QAbstractScrollArea*>(parentWidget()->parentWidget()) : nullptr;
    if (!area) return;
    const double zoom = zoom_.load();
    QScrollBar* bars[2] = {area->horizontalScrollBar(), area->verticalScrollBar()};
    for (int i = 0; i < 2; ++i) {
      // Nothing is pending for this axis. A saved position of 0 is still restored when the mouse
      // offset is above 0.
      if (scroll_[i] <= 0 && scroll_[i + 2] <= 0) continue;
      bars[i]->setValue(static_cast<int>(std::lround(scroll_[i] * zoom)));
      // Clearing both values makes the restore happen once per zoom change, so later frames leave
      // the user's scrolling alone.
      scroll_[i] = 0;
      scroll_[i + 2] = 0;
    }
  };
  if (Platform::Dispatcher::Instance().IsMainThread()) restore();
  else Platform::Dispatcher::Instance().PostOwned(this, restore);
}

// ---- selection

bool TTFTConfigCtrl::IsSelected(ITFTControl* element) {
  const std::uint32_t id = CfgElementID(element);
  return id < selection_.size() && selection_.test(id);
}

void TTFTConfigCtrl::FireChange() {
  if (ITFTConfigCtrl::OnChange) ITFTConfigCtrl::OnChange(this);
}

// A null element empties the selection. With 3 and 7 selected, a plain click on 7 changes nothing,
// so the group can be dragged; with add it leaves 3, and a plain click on 9 leaves just 9. The
// result tells whether something changed.
bool TTFTConfigCtrl::SelectElement(ITFTControl* element, bool add, bool silent) {
  bool changed = false;
  if (!element) {
    selection_.reset();
    // Reported as a change even when the selection was already empty.
    changed = true;
  } else {
    const std::uint32_t id = CfgElementID(element);
    const bool valid = id < selection_.size();
    const bool selected = valid && selection_.test(id);
    if (!add && !selected && selection_.any()) {
      selection_.reset();
      changed = true;
    }
    if (valid && !selected) {
      selection_.set(id);
      changed = true;
    } else if (valid && selected && add) {
      selection_.reset(id);
      changed = true;
    }
  }
  // silent holds back OnChange alone; the repaint still follows.
  if (changed && !silent) FireChange();
  if (changed) RequestRepaint();
  return changed;
}

// Fires no OnChange and requests no repaint, which is left to the caller.
void TTFTConfigCtrl::Deselect(ITFTControl* element) {
  const std::uint32_t id = CfgElementID(element);
  if (id < selection_.size()) selection_.reset(id);
}

// Adds to the selection instead of replacing it, and fires OnChange once for all added elements,
// or not at all when they were selected already.
void TTFTConfigCtrl::SelectSameType(ITFTControl* element) {
  Bo_ns::IBOBaseVector* controls = view_ && element ? view_->GetControls() : nullptr;
  if (!controls) return;
  bool added = false;
  for (std::uint32_t i = 0; i < controls->Size(); ++i) {
    auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(i));
    if (!control || control->GetControlType() != element->GetControlType()) continue;
    const std::uint32_t id = CfgElementID(control);
    if (id < selection_.size() && !selection_.test(id)) {
      selection_.set(id);
      added = true;
    }
  }
  if (added) {
    FireChange();
    RequestRepaint();
  }
}

void TTFTConfigCtrl::SelectAll() {
  Bo_ns::IBOBaseVector* controls = view_ ? view_->GetControls() : nullptr;
  if (!controls) return;
  for (std::uint32_t i = 0; i < controls->Size(); ++i) {
    const std::uint32_t id = CfgElementID(dynamic_cast<ITFTControl*>(controls->GetByIndex(i)));
    if (id < selection_.size()) selection_.set(id);
  }
  // Fires even when all elements were selected before.
  FireChange();
  RequestRepaint();
}

// Appends to the list without clearing it. Entries carry the ID and an empty text, in rising order
// of ID.
void TTFTConfigCtrl::GetSelection(Bo_ns::TObjectsList& list) {
  for (std::uint32_t id = 0; id < selection_.size(); ++id)
    if (selection_.test(id)) list.Add(Bo_ns::TListObject(static_cast<std::int32_t>(id), L""));
}

// ---- rubber band

bool TTFTConfigCtrl::GetRubberBand(TTFTRect& rect) {
  // The rectangle is filled in either way; the result says whether a band is being drawn now.
  rect = bandRect_;
  return tracking_;
}

void TTFTConfigCtrl::BeginRubberBand(const TTFTPoint& point) {
  band_.Clear();
  tracking_ = true;
  // Left and top hold the anchor and right and bottom the moving corner, so right may be smaller
  // than left when the mouse goes back past the start.
  bandRect_ = TTFTRect{point.x, point.y, point.x, point.y};
  RequestRepaint();
}

// The key handlers call this with (-1, -1) to work out the band again after Shift changed; a
// negative x leaves the moving corner where it is.
void TTFTConfigCtrl::UpdateRubberBand(const TTFTPoint& point, bool shift) {
  if (!tracking_ || !view_) return;
  if (point.x == bandRect_.right && point.y == bandRect_.bottom) return;
  if (point.x >= 0) {
    bandRect_.right = point.x;
    bandRect_.bottom = point.y;
  }
  const bool changed = view_->UpdateSelection(bandRect_, &band_, !shift);
  // The band's result replaces the whole selection on each step, so elements that the band has
  // left are dropped again.
  selection_.reset();
  for (std::uint32_t i = 0; i < band_.Count(); ++i) {
    const auto id = static_cast<std::uint32_t>(band_.GetItem(i).GetValue());
    if (id < selection_.size()) selection_.set(id);
  }
  // OnChange fires during the band for at most one selected element; for larger selections
  // listeners hear of it from EndRubberBand.
  if (changed && selection_.count() <= 1) FireChange();
  RequestRepaint();
}

void TTFTConfigCtrl::EndRubberBand() {
  tracking_ = false;
  FireChange();
  RequestRepaint();
}

// ---- mouse

bool TTFTConfigCtrl::IsOnResizeGrip(ITFTControl* element, std::int32_t x, std::int32_t y) {
  if (!element || !element->IsResizable()) return false;
  const TTFTRect rect = element->GetRect(0);
  const TTFTPoint cell = ClientToDisplay(x, y);
  if (!rect.Contains(cell.x, cell.y)) return false;
  const double zoom = zoom_.load();
  const double cw = cellWidth_ * zoom, ch = cellHeight_ * zoom;
  const long r = std::lround(rect.right * cw), b = std::lround(rect.bottom * ch);
  const long r1 = std::lround(r - gripSize_ * cw), b1 = std::lround(b - gripSize_ * ch);
  // The grip is the strip between two diagonals near the lower right corner. With that corner at
  // (100, 100) and a grip of 10 pixels, x + y must lie between 180 and 200: (95, 95) is on it,
  // (85, 90) is not.
  return r1 + b1 < x + y && x + y < r + b;
}

void TTFTConfigCtrl::DoHandleMouseMove(TShiftState shift, std::int32_t x, std::int32_t y) {
  // Kept even without a view, because SaveScrollPositions uses the last mouse position.
  mouseX_ = x;
  mouseY_ = y;
  if (!view_) return;
  // An armed drag starts once the horizontal and vertical distance from the press add up to Qt's
  // drag distance; until then the press still counts as a click.
  if (dragArmed_ && (shift & Basecontrol::ssLeft) &&
      std::abs(x - pressX_) + std::abs(y - pressY_) >= QApplication::startDragDistance()) {
    StartArmedDrag();
    return;
  }
  if (tracking_) {
    UpdateRubberBand(ClientToDisplay(x, y), (shift & Basecontrol::ssShift) != 0);
    return;
  }
  bool grip = false;
  // GetControlAtCell may find nothing; IsOnResizeGrip returns false for null. With bit 2 or 4 of
  // the design mode set the arrow stays.
  if (!(designMode_.load() & 6)) grip = IsOnResizeGrip(view_->GetControlAtCell(ClientToDisplay(x, y)), x, y);
  setCursor(grip ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

void TTFTConfigCtrl::DoHandleMouseDown(Basecontrol::TMouseButton button, TShiftState shift, std::int32_t x,
                                       std::int32_t y) {
  if (!view_) return;
  // The click that brings the focus does nothing else, so it cannot change the selection by
  // accident.
  if (!hasFocus()) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  hits_.Clear();
  const TTFTPoint cell = ClientToDisplay(x, y);
  if (button == Basecontrol::TMouseButton::mbLeft) {
    view_->CollectControlsAtPoint(cell, &hits_);
    // In these modes a left press collects the hits but selects nothing and arms no drag.
    if (designMode_.load() & 6) return;
    // The first hit is the default. Where elements overlap, one that is already selected wins, so
    // an element chosen earlier can be dragged although another covers it; the search runs from
    // the last hit.
    ITFTControl* candidate = hits_.Count() > 0 ? CfgControlOf(hits_.GetItem(0)) : nullptr;
    if (hits_.Count() > 1)
      for (std::uint32_t i = hits_.Count(); i-- > 0;)
        if (ITFTControl* hit = CfgControlOf(hits_.GetItem(i)); hit && IsSelected(hit)) {
          candidate = hit;
          break;
        }
    pressX_ = x;
    pressY_ = y;
    LeftButton(shift | Basecontrol::ssLeft, x, y, candidate);
  } else if (button == Basecontrol::TMouseButton::mbRight) {
    // A right click opens the menu of the elements under the mouse when nothing is selected or a
    // modifier is held; otherwise it just empties the selection.
    if (selection_.none() || (shift & (Basecontrol::ssShift | Basecontrol::ssAlt | Basecontrol::ssCtrl))) {
      view_->CollectControlsAtPoint(cell, &hits_);
      ShowElementMenu(x, y);
    } else {
      ClearPopupItems();
      SelectElement(nullptr, false, false);
    }
  }
}

// Called by the left press with ssLeft set and by the element menu without it, so choosing from
// the menu selects but starts no drag. A null candidate empties the selection and begins a rubber
// band.
void TTFTConfigCtrl::LeftButton(TShiftState shift, std::int32_t x, std::int32_t y, ITFTControl* candidate) {
  const TTFTPoint cell = ClientToDisplay(x, y);
  if (!candidate) {
    SelectElement(nullptr, false, false);
    BeginRubberBand(cell);
    return;
  }
  const bool changed = SelectElement(candidate, (shift & Basecontrol::ssCtrl) != 0, false);
  if (shift & Basecontrol::ssShift) SelectSameType(candidate);
  std::uint32_t kind = 0;
  TTFTPoint offset;
  // Kind 5 resizes and kind 4 moves. Kind 0 remains when the click changed the selection and not
  // exactly one element is selected, as when Ctrl adds a second one.
  if (!changed || selection_.count() == 1) {
    if (IsOnResizeGrip(candidate, x, y)) {
      kind = 5;
    } else {
      kind = 4;
      const TTFTRect rect = candidate->GetRect(0);
      // The distance in cells from the element's top left corner to the grabbed point.
      offset = TTFTPoint{cell.x - rect.left, cell.y - rect.top};
    }
  }
  if (FRenderer) FRenderer->SetRenderFlag(kTFTRenderFlagClicked, true);
  if ((shift & Basecontrol::ssLeft) && Qrbobjedit::ITFTConfigCtrl::OnDragAllowed) {
    bool allow = false;
    {
      // The handler runs under renderLock_, so it must not wait for another thread that needs the
      // lock. Without a handler no drag is armed, because allow starts as false.
      std::lock_guard lock(renderLock_);
      Qrbobjedit::ITFTConfigCtrl::OnDragAllowed(this, allow);
    }
    if (allow) StartElementDrag(kind, offset, candidate);
  }
  RequestRepaint();
}

// Only prepares and arms the drag; StartArmedDrag runs it later. The drag object is created once
// and reused, so what an earlier drag left in it is cleared first.
void TTFTConfigCtrl::StartElementDrag(std::uint32_t kind, const TTFTPoint& offset, ITFTControl* element) {
  std::lock_guard lock(renderLock_);
  if (!dragObject_) dragObject_.reset(CreateDragObject(this));
  dragArmed_ = true;
  if (!dragObject_ || !element) return;
  Qrbobjedit::TQRBTFTCtrlDragObject& drag = *dragObject_;
  drag.AttachTemplate(nullptr);
  drag.ClearSrcObjects();
  drag.GrabbedElement = element;
  // The sources are the selected elements in the order of the view's controls, not in the order
  // they were clicked.
  if (Bo_ns::IBOBaseVector* controls = view_ ? view_->GetControls() : nullptr)
    for (std::uint32_t i = 0; i < controls->Size(); ++i) {
      auto* control = dynamic_cast<ITFTControl*>(controls->GetByIndex(i));
      Mpd_ns::IMPObject* object = control ? control->AsMPObject() : nullptr;
      if (object && IsSelected(control)) drag.AddSrcObject(object->AsEO(), false, nullptr);
    }
  const TTFTRect rect = element->GetRect(0);
  // Creates the four parameters on first use so that they exist for each kind; the branches below
  // then set the pair their kind needs.
  if (!drag.HasParam(L"DROPRECT_W")) {
    drag.SetParam(L"DROPRECT_X", std::int32_t{0});
    drag.SetParam(L"DROPRECT_Y", std::int32_t{0});
    drag.SetParam(L"DROPRECT_W", std::uint32_t{0});
    drag.SetParam(L"DROPRECT_H", std::uint32_t{0});
  }
  drag.StartPoint = Qrbobjedit::TDragPoint{rect.left, rect.top};
  // A move starts with no offset, while a resize starts from the element's present size.
  if (kind == 4) {
    drag.SetParam(L"DROPRECT_X", std::int32_t{0});
    drag.SetParam(L"DROPRECT_Y", std::int32_t{0});
  } else if (kind == 5) {
    drag.SetParam(L"DROPRECT_W", static_cast<std::uint32_t>(rect.Width()));
    drag.SetParam(L"DROPRECT_H", static_cast<std::uint32_t>(rect.Height()));
  }
  drag.DragKind = kind;
  drag.GrabOffset = Qrbobjedit::TDragPoint{offset.x, offset.y};
}

// The result belongs to the caller, and StartElementDrag hands it to dragObject_. The QObject
// argument is not used.
Qrbobjedit::TQRBTFTCtrlDragObject* TTFTConfigCtrl::CreateDragObject(QObject*) {
  auto* drag = new Qrbobjedit::TQRBTFTCtrlDragObject(this);
  drag->SetControlName(GetControlName());
  return drag;
}

void TTFTConfigCtrl::StartArmedDrag() {
  // Cleared first, so further mouse moves cannot start the same drag again.
  dragArmed_ = false;
  if (!dragObject_) return;
  {
    // The lock covers the assignment alone, because the drag handlers take dragLock_ themselves
    // and would block if it were held during Execute.
    std::lock_guard lock(dragLock_);
    currentDrag_ = dragObject_.get();
  }
  Qrbobjedit::TQRBDragManager::Instance().Execute(dragObject_.get(), this, Qt::MoveAction);
  ClearCurrentDrag();
  if (Qrbobjedit::ITFTConfigCtrl::OnEndDrag) Qrbobjedit::ITFTConfigCtrl::OnEndDrag(this, nullptr);
  RequestRepaint();
}

void TTFTConfigCtrl::DoHandleMouseUp(Basecontrol::TMouseButton, TShiftState, std::int32_t x, std::int32_t y) {
  // A release before the drag distance was reached disarms the drag and leaves a plain click.
  dragArmed_ = false;
  if (!view_) return;
  if (designMode_.load() & 4) {
    ITFTControl* element = view_->GetControlAtCell(ClientToDisplay(x, y));
    // The element type is the object its "ElemType" refers to.
    auto* type = element ? dynamic_cast<Bo_ns::IQRBPropertyManager*>(element->GetElemTypeDef()) : nullptr;
    // Just the presence of the property on the element's type counts; its value is not read.
    if (type && type->HasProperty(L"ClickOrderAllowed", false)) {
      view_->ToggleClickOrder(element);
      RequestRepaint();
    }
  }
  if (tracking_) EndRubberBand();
}

void TTFTConfigCtrl::DoHandleMouseWheel(Basecontrol::TQRBWheelMessage& message) {
  // The steps are not exact opposites: one up and one down from 1.0 give 1.05 * 0.95 = 0.9975.
  // SetZoom keeps the result within its limits.
  SetZoom(zoom_.load() * (message.wheelDelta > 0 ? 1.05 : 0.95));
  message.handled = true;
}

// ---- element menu

void TTFTConfigCtrl::ClearPopupItems() {
  if (QMenu* menu = GetPopupMenu()) menu->clear();
}

// Lists the hits that the right press collected, so hits_ must be filled before the call.
void TTFTConfigCtrl::ShowElementMenu(std::int32_t x, std::int32_t y) {
  QMenu* menu = GetPopupMenu();
  if (!menu) return;
  menu->clear();
  for (std::uint32_t i = 0; i < hits_.Count(); ++i) {
    ITFTControl* element = CfgControlOf(hits_.GetItem(i));
    if (!element) continue;
    // An element on level 2 of type "Button" with the name "Start" reads "Z2 Button Start".
    const std::wstring caption = Platform::FormatW(L"Z%u %s %s", CfgZLevel(element), CfgTypeName(element).c_str(),
                                                    element->GetName().c_str());
    QAction* action = menu->addAction(QString::fromStdWString(caption));
    // The action keeps the ID instead of the pointer, because the element may be gone by the time
    // the entry is chosen; it is looked up again in the view shown then.
    const std::uint32_t id = CfgElementID(element);
    connect(action, &QAction::triggered, this, [this, id, x, y] {
      ITFTControl* chosen = view_ ? view_->GetControl(id) : nullptr;
      if (!chosen) return;
      TShiftState shift = 0;
      // The modifiers are those held when the entry is chosen, not those of the right click.
      const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
      if (keys & Qt::ShiftModifier) shift |= Basecontrol::ssShift;
      if (keys & Qt::ControlModifier) shift |= Basecontrol::ssCtrl;
      if (keys & Qt::AltModifier) shift |= Basecontrol::ssAlt;
      LeftButton(shift, x, y, chosen);
    });
  }
  ShowPopupMenu(x, y);
}

// ---- keys and focus

void TTFTConfigCtrl::DoHandleKeyDown(std::uint16_t& key, TShiftState shift) {
  ClearPopupItems();
  if (Qrbobjedit::ITFTConfigCtrl::OnKeyDown) Qrbobjedit::ITFTConfigCtrl::OnKeyDown(this, key, shift);
  // Works out a running band again at its present corner, so that pressing Shift takes effect
  // without a mouse move. Without a band the call returns at once.
  UpdateRubberBand(TTFTPoint{-1, -1}, (shift & Basecontrol::ssShift) != 0);
}

void TTFTConfigCtrl::DoHandleKeyUp(std::uint16_t&, TShiftState shift) {
  UpdateRubberBand(TTFTPoint{-1, -1}, (shift & Basecontrol::ssShift) != 0);
}

void TTFTConfigCtrl::focusInEvent(QFocusEvent* event) {
  SetColorSelect(Qrbpaint_ns::clHighlight);
  if (Qrbobjedit::ITFTConfigCtrl::OnEnter) Qrbobjedit::ITFTConfigCtrl::OnEnter(this);
  TQRBBaseControl::focusInEvent(event);
}

void TTFTConfigCtrl::focusOutEvent(QFocusEvent* event) {
  // The selection stays visible in grey while another widget has the focus; focusInEvent puts the
  // highlight colour back.
  SetColorSelect(kCfgGrayText);
  TQRBBaseControl::focusOutEvent(event);
}

// ---- drags

bool TTFTConfigCtrl::GetCurrentDragObject(TTFTDragInfo& info) {
  // Copies the drag's state under the lock so that the caller can work on the copy. The sources
  // still hold plain pointers to the edit objects, which the copy does not keep alive.
  std::lock_guard lock(dragLock_);
  if (!currentDrag_) return false;
  info = TTFTDragInfo();
  auto* tft = dynamic_cast<Qrbobjedit::TQRBTFTCtrlDragObject*>(currentDrag_);
  // This drag class carries its own kind; for another control's drag the kind remembered in
  // DoHandleDragOver is used.
  info.kind = tft ? tft->DragKind : foreignKind_;
  Bo_ns::TObjectsList& sources = currentDrag_->SrcObjects();
  for (auto it = sources.Begin(); it != sources.End(); ++it) {
    TTFTDragSource source;
    source.editObject = it->TryGetEditObject();
    // The ID provider is the object itself or, failing that, the one it hands out; it stays null
    // when it has neither.
    source.provider = dynamic_cast<Bo_ns::IItemIDProvider*>(source.editObject);
    if (!source.provider)
      if (auto* providing = dynamic_cast<Bo_ns::IItemIDProviding*>(source.editObject))
        source.provider = providing->GetItemIDProvider();
    source.logicID = dynamic_cast<Mpd_ns::ILogicID*>(source.editObject);
    info.sources.push_back(source);
  }
  if (tft && tft->GetTemplateObject()) {
    info.hasTemplate = true;
    info.templateType = foreignType_;
  } else if (!tft && foreignTemplate_) {
    info.hasTemplate = true;
    info.templateType = foreignType_;
  }
  info.dropPoint = TTFTPoint{currentDrag_->StartPoint.x, currentDrag_->StartPoint.y};
  info.dropX = currentDrag_->GetParamInt(L"DROPRECT_X");
  info.dropY = currentDrag_->GetParamInt(L"DROPRECT_Y");
  info.dropW = static_cast<std::int32_t>(currentDrag_->GetParamUInt(L"DROPRECT_W"));
  info.dropH = static_cast<std::int32_t>(currentDrag_->GetParamUInt(L"DROPRECT_H"));
  return true;
}

Qrbobjedit::TQRBEditCtrlDragObject* TTFTConfigCtrl::GetCurrentDrag() {
  std::lock_guard lock(dragLock_);
  return currentDrag_;
}

// Forgets the drag without deleting it, since the object belongs to the control that made it.
void TTFTConfigCtrl::ClearCurrentDrag() {
  std::lock_guard lock(dragLock_);
  currentDrag_ = nullptr;
  foreignKind_ = 0;
  foreignType_ = 0;
  foreignTemplate_ = false;
}

// Makes the source the current drag. What was remembered about a foreign drag is kept while the
// same source moves on and dropped when another takes its place.
Qrbobjedit::TQRBEditCtrlDragObject* TTFTConfigCtrl::GetDragObjectFor(Qrbobjedit::TQRBEditCtrlDragObject* source) {
  std::lock_guard lock(dragLock_);
  if (!source) {
    currentDrag_ = nullptr;
    return nullptr;
  }
  if (source != currentDrag_) {
    foreignKind_ = 0;
    foreignType_ = 0;
    foreignTemplate_ = false;
  }
  currentDrag_ = source;
  return currentDrag_;
}

void TTFTConfigCtrl::DoHandleDragOver(QObject*, std::int32_t x, std::int32_t y, Basecontrol::TDragState state,
                                      bool& accept) {
  if (!Qrbobjedit::ITFTConfigCtrl::OnDragOver) return;
  const TTFTPoint cell = ClientToDisplay(x, y);
  auto* source = static_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(TQRBBaseControl::GetCurrentDragObject());
  // On leaving, the drag remembered from the earlier events is used, so the handler still gets its
  // object.
  if (state == Basecontrol::TDragState::dsDragLeave) source = GetCurrentDrag();
  Qrbobjedit::TQRBEditCtrlDragObject* drag = GetDragObjectFor(source);
  // Entering with an element type makes the drag an insertion. This is done once on entry; the
  // later moves only update the position.
  if (drag && state == Basecontrol::TDragState::dsDragEnter &&
      drag->GetParamUInt(L"IDSchemaType") == kCfgSchemaTypeElementTypes && drag->SrcObjects().Count() > 0) {
    Bo_ns::IQRBEditObject* first = drag->SrcObjects().GetItem(0).TryGetEditObject();
    auto* provider = dynamic_cast<Mpd_ns::IMPIDProvider*>(first);
    if (provider) {
      // The provider names the element type's class; its definition carries the sizes.
      auto* xml = dynamic_cast<Mpd_ns::TMPIDProvider*>(provider);
      const std::wstring className = xml ? xml->GetClassDefName(false) : std::wstring();
      // The definition is kept between drags and built again when the class name differs.
      if (!templateDef_ || templateDef_->GetClassDefName(false) != className) {
        templateDef_ = className.empty() ? nullptr : std::make_unique<Mpd_ns::TTFTElementTypeDef>(className, nullptr);
        // A definition that found no class is dropped, and the provider's own object serves as the
        // class instead.
        if (templateDef_ && !templateDef_->GetClassDef()) templateDef_.reset();
      }
      Bo_ns::IQRBClass* asClass = templateDef_ ? static_cast<Bo_ns::IQRBClass*>(templateDef_.get())
                                               : dynamic_cast<Bo_ns::IQRBClass*>(provider->AsMPO());
      Bo_ns::IItemIDProvider* id = provider->AsItemIDProviding()->GetItemIDProvider();
      // Taken after GetDragObjectFor has released it. It guards the fields that
      // GetCurrentDragObject reads.
      std::lock_guard lock(dragLock_);
      foreignType_ = id ? static_cast<std::uint16_t>(id->GetID()) : 0;
      if (auto* tft = dynamic_cast<Qrbobjedit::TQRBTFTCtrlDragObject*>(drag)) {
        tft->DragKind = 1;
        tft->AttachTemplate(asClass);
      } else {
        // Another control's drag keeps its own object: the control remembers what it inserts.
        foreignKind_ = 1;
        foreignTemplate_ = true;
      }
    }
  }
  if (drag) {
    std::lock_guard lock(dragLock_);
    // From here on the start point means the cell under the mouse, which GetCurrentDragObject
    // reports as the drop point.
    drag->StartPoint = Qrbobjedit::TDragPoint{cell.x, cell.y};
    drag->TargetIndex = cell.x;
    drag->TargetColumn = cell.y;
  }
  Qrbobjedit::ITFTConfigCtrl::OnDragOver(this, drag, cell.x, cell.y, static_cast<std::uint8_t>(state), accept);
  // The drag is forgotten after the handler ran, because the handler still receives it on leaving.
  if (state == Basecontrol::TDragState::dsDragLeave) ClearCurrentDrag();
  RequestRepaint();
}

void TTFTConfigCtrl::DoHandleDragDrop(QObject*, std::int32_t x, std::int32_t y) {
  if (!Qrbobjedit::ITFTConfigCtrl::OnDragDrop) return;
  const TTFTPoint cell = ClientToDisplay(x, y);
  auto* source = static_cast<Qrbobjedit::TQRBEditCtrlDragObject*>(TQRBBaseControl::GetCurrentDragObject());
  // The handler does the actual drop and may get a null drag. The current drag is cleared
  // afterwards, so the next frame shows no drop preview from it.
  Qrbobjedit::ITFTConfigCtrl::OnDragDrop(this, GetDragObjectFor(source), cell.x, cell.y);
  ClearCurrentDrag();
  RequestRepaint();
}

void TTFTConfigCtrl::DoHandleDragCanceled() { ClearCurrentDrag(); }

}  // namespace Qrbmpgl
