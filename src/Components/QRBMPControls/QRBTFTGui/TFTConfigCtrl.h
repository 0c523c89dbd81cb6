#pragma once
// TTFTConfigCtrl: the designer control of a TFT view. It shows one view at a zoom, drawn frame
// by frame through its GL drawer, keeps a selection of the view's elements and turns mouse and
// keys into selections, a rubber band, the element menu and drags of elements; it changes no
// model data itself (its visualizer hands the edits to the controller of the view's elements).
// The render lock guards what a frame reads (view, colours, drag start); the drag lock guards
// the current drag object, which the view drawing reads during a frame.
#include <atomic>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "Components/Controls/QRBBaseControl/QRBBaseControl.h"
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "Components/QRBMPControls/QRBTFTGui/TFTControlDrawer.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoRollbackWatch.h"
#include "QRBUtil/Colors.h"

class QMenu;

namespace Bo_ns {
class IBlockObject;
class TUID;
}  // namespace Bo_ns
namespace Mpd_ns {
class TTFTElementTypeDef;
}
namespace Qrbapp {
class MessageWindow;
}

namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
class TQRBTFTCtrlDragObject;
}  // namespace Qrbobjedit

namespace Qrbmpgl {

class TTFTConfigCtrl : public Basecontrol::TQRBBaseControl,
                       public ITFTDrawerHost,
                       public Qrbobjedit::ITFTConfigCtrl,
                       public Bo_ns::IUndoRollbackWatcher {
 public:
  // The display the control lays out, in cells.
  static constexpr std::int32_t kDisplayCells = 250;

  // The designer renders on the main thread unless threaded.
  TTFTConfigCtrl(QWidget* owner, bool threaded);
  ~TTFTConfigCtrl() override;
  TTFTConfigCtrl(const TTFTConfigCtrl&) = delete;
  TTFTConfigCtrl& operator=(const TTFTConfigCtrl&) = delete;

  // "TFTConfig_" and the name, "TFTCONFIGCTRL" without one.
  std::wstring GetControlName() override;
  // round(OriginalWidth x Zoom) wide, as high as the display's proportion gives.
  void GetControlSize(std::int32_t& width, std::int32_t& height) override;

  // ---- ITFTConfigCtrl
  QWidget* GetConfigWidget() override { return this; }
  void SetTFTView(Mpd_ns::ITFTView* view) override;
  Mpd_ns::ITFTView* GetTFTView() override { return view_; }
  void GetSelectedIDs(Bo_ns::TObjectsList& ids) override { GetSelection(ids); }
  // Selects every element of the view and fires OnChange.
  void SelectAll() override;
  bool SelectItem(Mpd_ns::ITFTControl* element, bool add, bool silent) override {
    return SelectElement(element, add, silent);
  }
  void BeginUpdate() override { TQRBBaseControl::BeginUpdate(); }
  void EndUpdate() override { TQRBBaseControl::EndUpdate(); }
  // The render lock.
  void LockControl() override { renderLock_.lock(); }
  void UnlockControl() override { renderLock_.unlock(); }
  void TakeFocus() override;
  double GetDesignerZoom() override { return GetZoom(); }
  void SetDesignerZoom(double zoom) override { SetZoom(zoom); }
  double GetScreenPPI() override;
  void SetInteractionMode(std::uint8_t mode) override { SetDesignMode(mode); }

  // ---- IUndoRollbackWatcher
  void UndoRollbackBegins(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;
  // A view that outlived the rollback under its own UID is shown again.
  void UndoRollbackEnded(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;
  // A finished edit may have changed what the shown view's elements show (a key's label, a
  // meter's colours): the view is drawn again.
  void UndoStepCompleted(Bo_ns::IUndoManager* manager, Bo_ns::IBlockObject* owner) override;

  // ---- ITFTDrawerHost
  std::uint8_t GetDesignMode() override { return designMode_.load(); }
  bool IsSelected(Mpd_ns::ITFTControl* element) override;
  bool GetCurrentDragObject(TTFTDragInfo& drag) override;
  bool GetRubberBand(Mpd_ns::TTFTRect& rect) override;

  // ---- properties
  float GetCellWidth() const { return cellWidth_; }
  float GetCellHeight() const { return cellHeight_; }
  float GetOriginalWidth() const { return static_cast<float>(displayWidth_) * cellWidth_; }
  float GetOriginalHeight() const { return static_cast<float>(displayHeight_) * cellHeight_; }
  std::int32_t GetGripSize() const { return gripSize_; }
  void SetGripSize(std::int32_t size);
  double GetZoom() const { return zoom_.load(); }
  // Clamped to 0.1 ... 2.0; the scroll positions of a scrolling parent follow after the next
  // frame.
  void SetZoom(double zoom);
  bool GetShowZ() const { return showZ_; }
  void SetShowZ(bool showZ);
  TTFTColor GetColorBG() const { return colors_.colors[kTFTColorBG]; }
  TTFTColor GetColorGrid() const { return colors_.colors[kTFTColorGrid]; }
  TTFTColor GetColorSelect() const { return colors_.colors[kTFTColorSelect]; }
  TTFTColor GetColorDrop() const { return colors_.colors[kTFTColorDrop]; }
  TTFTColor GetColorTrack() const { return colors_.colors[kTFTColorTrack]; }
  TTFTColor GetColorDeny() const { return colors_.colors[kTFTColorDeny]; }
  TTFTColor GetColorAllow() const { return colors_.colors[kTFTColorAllow]; }
  void SetColorBG(TTFTColor color);
  void SetColorGrid(TTFTColor color) { SetColor(kTFTColorGrid, color); }
  void SetColorSelect(TTFTColor color) { SetColor(kTFTColorSelect, color); }
  void SetColorDrop(TTFTColor color) { SetColor(kTFTColorDrop, color); }
  void SetColorTrack(TTFTColor color) { SetColor(kTFTColorTrack, color); }
  void SetColorDeny(TTFTColor color) { SetColor(kTFTColorDeny, color); }
  void SetColorAllow(TTFTColor color) { SetColor(kTFTColorAllow, color); }
  std::uint32_t GetBackgroundARGB() const { return backgroundARGB_; }
  // Answers whether the mode changed; entering mode 4 clears the view's click order.
  bool SetDesignMode(std::uint8_t mode);
  std::int32_t GetDisplayWidth() const { return displayWidth_; }
  std::int32_t GetDisplayHeight() const { return displayHeight_; }

  // Paints the control's frame into the painter at (x, y); nothing without a painter or a
  // renderer.
  void PaintTo(QPainter* canvas, std::int32_t x, std::int32_t y);
  Mpd_ns::TTFTPoint ClientToDisplay(std::int32_t x, std::int32_t y) const;

  // ---- selection
  bool SelectElement(Mpd_ns::ITFTControl* element, bool add, bool silent);
  void Deselect(Mpd_ns::ITFTControl* element);
  void SelectSameType(Mpd_ns::ITFTControl* element);
  // The IDs of the selected elements, as values.
  void GetSelection(Bo_ns::TObjectsList& list);
  std::uint32_t SelectedCount() const { return static_cast<std::uint32_t>(selection_.count()); }

  // The drag the control fills (made on the first drag) and the one of a running drag or drop.
  Qrbobjedit::TQRBTFTCtrlDragObject* GetDragObject() const { return dragObject_.get(); }
  Qrbobjedit::TQRBEditCtrlDragObject* GetCurrentDrag();
  // The element menu, made with the control.
  QMenu* GetElementMenu() const { return elementMenu_; }
  // The hit list of the last mouse press.
  const Bo_ns::TObjectsList& GetHitList() const { return hits_; }
  // Whether a left press armed a drag of elements that starts once the mouse moves 5 pixels.
  bool IsDragArmed() const { return dragArmed_; }

 protected:
  // ---- TQRBBaseControl
  Basecontrol::IQRBBaseControlRender* CreateRenderer() override;
  void RendererInitialized(bool initialized, Basecontrol::IQRBBaseControlRender* renderer) override;
  void DoRender(Basecontrol::IQRBBaseControlRender* renderer) override;
  void DoBeforeRender() override {}
  void DoRenderFinished() override;
  void DoHandleMouseMove(Basecontrol::TShiftState shift, std::int32_t x, std::int32_t y) override;
  void DoHandleMouseDown(Basecontrol::TMouseButton button, Basecontrol::TShiftState shift, std::int32_t x,
                         std::int32_t y) override;
  void DoHandleMouseUp(Basecontrol::TMouseButton button, Basecontrol::TShiftState shift, std::int32_t x,
                       std::int32_t y) override;
  void DoHandleMouseWheel(Basecontrol::TQRBWheelMessage& message) override;
  void DoHandleDragDrop(QObject* source, std::int32_t x, std::int32_t y) override;
  void DoHandleDragCanceled() override;
  void DoHandleDragOver(QObject* source, std::int32_t x, std::int32_t y, Basecontrol::TDragState state,
                        bool& accept) override;
  void DoHandleKeyDown(std::uint16_t& key, Basecontrol::TShiftState shift) override;
  void DoHandleKeyUp(std::uint16_t& key, Basecontrol::TShiftState shift) override;
  bool DoHandleMouseLeave() override { return true; }
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

  // Fills the drag object for a drag of the selected elements grabbed at the element and arms
  // the drag.
  virtual void StartElementDrag(std::uint32_t kind, const Mpd_ns::TTFTPoint& offset, Mpd_ns::ITFTControl* element);
  virtual Qrbobjedit::TQRBTFTCtrlDragObject* CreateDragObject(QObject* control);

 private:
  void SetColor(std::uint32_t index, TTFTColor color);
  // A repaint after the current event; several requests give one frame.
  void RequestRepaint();
  void LeftButton(Basecontrol::TShiftState shift, std::int32_t x, std::int32_t y, Mpd_ns::ITFTControl* candidate);
  bool IsOnResizeGrip(Mpd_ns::ITFTControl* element, std::int32_t x, std::int32_t y);
  void BeginRubberBand(const Mpd_ns::TTFTPoint& point);
  void UpdateRubberBand(const Mpd_ns::TTFTPoint& point, bool shift);
  void EndRubberBand();
  void ShowElementMenu(std::int32_t x, std::int32_t y);
  void ClearPopupItems();
  void FireChange();
  // The drag object of a Qt drag, made current; null clears it.
  Qrbobjedit::TQRBEditCtrlDragObject* GetDragObjectFor(Qrbobjedit::TQRBEditCtrlDragObject* source);
  void ClearCurrentDrag();
  void SaveScrollPositions();
  void StartArmedDrag();

  std::unique_ptr<ITFTControlDrawer> drawer_;
  Mpd_ns::ITFTView* view_ = nullptr;
  const bool threaded_;
  float cellWidth_ = 4.0f;
  float cellHeight_ = 4.0f;
  std::int32_t gripSize_ = 1;
  std::atomic<double> zoom_{1.0};
  bool showZ_ = false;
  std::int32_t displayWidth_ = kDisplayCells;
  std::int32_t displayHeight_ = kDisplayCells;
  TTFTDrawColors colors_;
  std::uint32_t backgroundARGB_ = 0xFF000000u;
  std::atomic<std::uint8_t> designMode_{0};

  // The selection by element ID; IDs of 4096 and above are never selected.
  std::bitset<4096> selection_;
  Bo_ns::TObjectsList hits_;
  Bo_ns::TObjectsList band_;
  bool tracking_ = false;
  Mpd_ns::TTFTRect bandRect_;

  std::recursive_mutex renderLock_;
  mutable std::mutex dragLock_;
  std::unique_ptr<Qrbobjedit::TQRBTFTCtrlDragObject> dragObject_;
  Qrbobjedit::TQRBEditCtrlDragObject* currentDrag_ = nullptr;
  // A drag of another control's drag object that inserts an element type: its kind and type.
  std::uint32_t foreignKind_ = 0;
  // The element type being inserted (also for the own drag object).
  std::uint16_t foreignType_ = 0;
  // The definition of the inserted type, the drag's template.
  std::unique_ptr<Mpd_ns::TTFTElementTypeDef> templateDef_;
  bool foreignTemplate_ = false;

  QMenu* elementMenu_ = nullptr;
  std::int32_t mouseX_ = 0;
  std::int32_t mouseY_ = 0;
  bool dragArmed_ = false;
  std::int32_t pressX_ = 0;
  std::int32_t pressY_ = 0;
  double scroll_[4] = {0, 0, 0, 0};
  std::unique_ptr<Qrbapp::MessageWindow> projectWindow_;
  std::atomic<bool> repaintPosted_{false};
  // The view let go when a rollback began, and its UID then.
  Bo_ns::IBlockObject* rollbackView_ = nullptr;
  std::unique_ptr<Bo_ns::TUID> rollbackUID_;
};

}  // namespace Qrbmpgl
