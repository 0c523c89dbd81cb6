#pragma once
// What the TFT view visualizer asks of the TFT view designer control and of the controller of a
// view's elements. The designer control implements ITFTConfigCtrl beside its widget; the
// elements controller implements IEditControllerTFTViewElems beside its controller base.
#include <cstdint>
#include <functional>

class QWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {
class ITFTControl;
class ITFTView;
}  // namespace Mpd_ns

namespace Qrbobjedit {

class TQRBEditCtrlDragObject;

class ITFTConfigCtrl {
 public:
  // The control's widget.
  virtual QWidget* GetConfigWidget() = 0;
  // Shows the view, or none, under the control's lock, and clears the control's selection.
  virtual void SetTFTView(Mpd_ns::ITFTView* view) = 0;
  virtual Mpd_ns::ITFTView* GetTFTView() = 0;
  // Appends the IDs of the selected elements to the list, as values.
  virtual void GetSelectedIDs(Bo_ns::TObjectsList& ids) = 0;
  // With a view shown: selects every element of it and fires OnChange.
  virtual void SelectAll() = 0;
  // No element clears the selection; without add an unselected element first clears it; an
  // unselected element is added, and with add a selected one is removed. Unless silent a change
  // fires OnChange. Answers whether the selection changed.
  virtual bool SelectItem(Mpd_ns::ITFTControl* element, bool add, bool silent) = 0;
  // The update bracket: the control repaints when the last one is closed.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The lock of the data the control's render thread paints from.
  virtual void LockControl() = 0;
  virtual void UnlockControl() = 0;
  // The control takes the keyboard focus.
  virtual void TakeFocus() = 0;
  // The zoom of the view's drawing; a control without one keeps 1.
  virtual double GetDesignerZoom() { return 1.0; }
  virtual void SetDesignerZoom(double) {}
  // The pixels per inch of the screen the control is on.
  virtual double GetScreenPPI() { return 96.0; }
  // The interaction mode: 1 normal editing, 4 the click order.
  virtual void SetInteractionMode(std::uint8_t) {}

  // The control's events. Keys are the system's key codes (37 to 40 the arrows), the shift state
  // the VCL bits (1 Shift, 2 Alt, 4 Ctrl); a handler sets the key to 0 when it used it. Drags
  // pass the controller's drag object (null for any other drag) and the drag states of
  // TQRBEditCtrlDragObject (enter, leave, move).
  std::function<void(ITFTConfigCtrl* sender)> OnChange;
  std::function<void(ITFTConfigCtrl* sender, std::uint16_t& key, std::uint32_t shift)> OnKeyDown;
  std::function<void(ITFTConfigCtrl* source, bool& allow)> OnDragAllowed;
  std::function<void(ITFTConfigCtrl* sender, TQRBEditCtrlDragObject* source, std::int32_t x, std::int32_t y,
                     std::uint8_t dragState, bool& accept)>
      OnDragOver;
  std::function<void(ITFTConfigCtrl* sender, TQRBEditCtrlDragObject* source, std::int32_t x, std::int32_t y)>
      OnDragDrop;
  std::function<void(ITFTConfigCtrl* sender, void* target)> OnEndDrag;
  std::function<void(ITFTConfigCtrl* sender)> OnEnter;

 protected:
  ~ITFTConfigCtrl() = default;
};

// Arrow keys are the system's key codes 37 (left) to 40 (down).
class IEditControllerTFTViewElems {
 public:
  // Moves the selected elements one step in the key's direction in one undo step; false when
  // nothing moved.
  virtual bool MoveSelectedElements(std::uint16_t key) = 0;
  // Resizes the selected elements one step in the key's direction in one undo step.
  virtual bool ResizeSelectedElements(std::uint16_t key) = 0;
  // Selects, alone, the nearest other element in the key's direction.
  virtual bool SelectNeighbourElement(std::uint16_t key) = 0;
  // Decides about a drag over the designer at the cell held in the drag object's target index
  // (x) and column (y), setting its Accept.
  virtual void DoTFTDragOver(TQRBEditCtrlDragObject* drag) = 0;
  // Drops at the cell held in the drag object.
  virtual void DoTFTDragDrop(TQRBEditCtrlDragObject* drag) = 0;

 protected:
  ~IEditControllerTFTViewElems() = default;
};

}  // namespace Qrbobjedit
