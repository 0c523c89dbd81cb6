/*
 * Keeps a TFT view designer and an edit controller in step in both directions. For a refill,
 * BeginUpdateView opens the designer's update bracket, DoClearView takes the view away, and
 * DoEndUpdateView shows the controller's context again, selects its elements silently and closes
 * the bracket. The other way round, the designer's events arrive in the On... methods, which turn
 * them into calls on the controller. The changing_ flag tells a refill that it was caused by the
 * designer's own selection, so that this is not announced twice. The designer may only be touched
 * while widget_ is not null.
 */
#include "Components/Controls/QRBVisualizers/TFTViewVisualizer.h"

#include <QWidget>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerBase.h"
#include "Components/Controls/QRBObjectEditor/QRBEditCtrlDragObject.h"
#include "Components/Controls/QRBVisualizers/TFTDesignerIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"

namespace Qrbobjedit {

namespace {

constexpr std::uint16_t kTFTKeyLeft = 37;
constexpr std::uint16_t kTFTKeyDown = 40;
constexpr std::uint16_t kTFTKeyA = 65;
constexpr std::uint32_t kTFTShift = 1u << 0;
constexpr std::uint32_t kTFTCtrl = 1u << 2;

// The element of a view at an index, with its block object and edit object.
struct TFTViewElement {
  Bo_ns::IBlockObject* block = nullptr;
  Mpd_ns::ITFTControl* control = nullptr;
  Bo_ns::IQRBEditObject* edit = nullptr;
};

// Both casts look sideways from the block object to another interface, so either may come out
// null, and a null block leaves all three null. Callers test the members they use.
TFTViewElement TFTViewElementAt(Bo_ns::IBOBaseVector* elements, std::uint32_t index) {
  TFTViewElement element;
  element.block = elements->GetByIndex(index);
  element.control = dynamic_cast<Mpd_ns::ITFTControl*>(element.block);
  element.edit = dynamic_cast<Bo_ns::IQRBEditObject*>(element.block);
  return element;
}

}  // namespace

TTFTViewVisualizer::TTFTViewVisualizer(TQRBEditControllerBase* controller, ITFTConfigCtrl* control)
    : TVisualizerBase(controller), control_(control), widget_(control ? control->GetConfigWidget() : nullptr) {
  if (!control) return;
  // Each event holds a single handler, so these replace whatever was set before. They capture
  // this, which is why the destructor has to clear them.
  control->OnChange = [this](ITFTConfigCtrl*) { OnChange(); };
  control->OnKeyDown = [this](ITFTConfigCtrl*, std::uint16_t& key, std::uint32_t shift) { OnKeyDown(key, shift); };
  control->OnDragAllowed = [this](ITFTConfigCtrl*, bool& allow) { OnDragAllowed(allow); };
  control->OnDragOver = [this](ITFTConfigCtrl*, TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y,
                               std::uint8_t state, bool& accept) { OnDragOver(drag, x, y, state, accept); };
  control->OnDragDrop = [this](ITFTConfigCtrl*, TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) {
    OnDragDrop(drag, x, y);
  };
  control->OnEndDrag = [this](ITFTConfigCtrl*, void* target) { OnEndDrag(target); };
  control->OnEnter = [this](ITFTConfigCtrl* sender) { NotifySelection(sender); };
}

TTFTViewVisualizer::~TTFTViewVisualizer() {
  // Once the widget is gone the designer is too, and there are no handlers left to clear.
  if (!widget_) return;
  control_->OnChange = nullptr;
  control_->OnKeyDown = nullptr;
  control_->OnDragAllowed = nullptr;
  control_->OnDragOver = nullptr;
  control_->OnDragDrop = nullptr;
  control_->OnEndDrag = nullptr;
  control_->OnEnter = nullptr;
  // Otherwise a visualizer destroyed in the middle of a refill would leave the designer's update
  // open and the designer without a repaint.
  CloseBracket();
}

void* TTFTViewVisualizer::GetControl() { return widget_.data(); }
QWidget* TTFTViewVisualizer::ControlWidget() { return widget_.data(); }

// A context of another kind gives null, and the designer then shows no view.
Mpd_ns::ITFTView* TTFTViewVisualizer::ContextView() {
  TQRBEditControllerBase* controller = GetController();
  return controller ? dynamic_cast<Mpd_ns::ITFTView*>(controller->GetContext()) : nullptr;
}

std::int32_t TTFTViewVisualizer::ShowView(Mpd_ns::ITFTView* view) {
  // Has to come first, as it also clears the designer's selection. SelectItem below is called with
  // add, which would deselect an element that was still selected.
  control_->SetTFTView(view);
  TQRBEditControllerBase* controller = GetController();
  Bo_ns::IBOBaseVector* elements = view ? view->GetControls() : nullptr;
  if (!controller || !elements) return 0;
  std::int32_t selected = 0;
  const std::uint32_t count = elements->Size();
  for (std::uint32_t i = 0; i < count; ++i) {
    const TFTViewElement element = TFTViewElementAt(elements, i);
    if (!element.control || !element.edit || !controller->IsSelected(element.edit)) continue;
    // Add keeps the elements selected in earlier turns; silent keeps OnChange from sending the
    // controller's own selection back to it.
    control_->SelectItem(element.control, true, true);
    ++selected;
  }
  return selected;
}

void TTFTViewVisualizer::UpdateView(TQRBEditControllerBase*) {
  if (!widget_) return;
  ShowView(ContextView());
}

void TTFTViewVisualizer::BeginUpdateView(TQRBEditControllerBase* controller) {
  // Tested before the base class is called, while the depth is still 0, so that only the outermost
  // update opens a bracket. Nested updates share it.
  if (widget_ && GetUpdateDepth() == 0 && !bracketOpen_) {
    control_->BeginUpdate();
    bracketOpen_ = true;
  }
  TVisualizerBase::BeginUpdateView(controller);
}

void TTFTViewVisualizer::DoClearView(TQRBEditControllerBase*) {
  if (!widget_) return;
  control_->LockControl();
  // Releases the lock also when SetTFTView throws; a lock left held would block the render thread.
  struct Unlock {
    ITFTConfigCtrl* control;
    ~Unlock() { control->UnlockControl(); }
  } unlock{control_};
  control_->SetTFTView(nullptr);
}

void TTFTViewVisualizer::DoEndUpdateView(TQRBEditControllerBase*) {
  if (!widget_) return;
  // The bracket is closed also when showing the view throws.
  std::int32_t selected = 0;
  try {
    selected = ShowView(ContextView());
  } catch (...) {
    CloseBracket();
    throw;
  }
  // Closed before the announcement, so listeners meet a designer whose bracket is no longer open.
  CloseBracket();
  // A refill inside the designer's own change leaves the announcement to that change.
  if (selected > 0 && !changing_) NotifySelection(control_);
}

void TTFTViewVisualizer::CloseBracket() {
  if (!bracketOpen_) return;
  // Reset before EndUpdate, so a call that comes back here during the repaint does not close the
  // bracket twice.
  bracketOpen_ = false;
  if (widget_) control_->EndUpdate();
}

// Sorts the elements of the shown view into selected and deselected and gives the controller both
// lists. With IDs 11, 12 and 13 and only 12 selected in the designer, 12 goes into the first list
// and 11 and 13 into the second.
void TTFTViewVisualizer::OnChange() {
  TQRBEditControllerBase* controller = GetController();
  Mpd_ns::ITFTView* view = widget_ ? control_->GetTFTView() : nullptr;
  if (!controller || !view) return;
  Bo_ns::TObjectsList selected(this, L"TFTV_SelTFTFs");
  Bo_ns::TObjectsList deselected(this, L"TFTV_DesTFTFs");
  control_->GetSelectedIDs(selected);
  if (Bo_ns::IBOBaseVector* elements = view->GetControls()) {
    const std::uint32_t count = elements->Size();
    for (std::uint32_t i = 0; i < count; ++i) {
      const TFTViewElement element = TFTViewElementAt(elements, i);
      if (!element.block || !element.edit) continue;
      // The designer supplied bare IDs; the matching entry gets its edit object here, so the
      // controller receives elements and not just numbers.
      const std::int32_t at = selected.IndexOfValue(static_cast<std::int32_t>(element.block->GetID()));
      if (at >= 0) selected.GetItem(static_cast<std::uint32_t>(at)).SetEditObject(element.edit, false);
      else deselected.Add(Bo_ns::TListObject(element.edit));
    }
  }
  bool changed = false;
  {
    // The old value is put back instead of false, so a nested change does not end the mark of the
    // outer one.
    const bool wasChanging = changing_;
    changing_ = true;
    struct Done {
      bool& flag;
      bool was;
      ~Done() { flag = was; }
    } done{changing_, wasChanging};
    // Declared after the flag's guard and so destroyed first. Both are gone before NotifySelection
    // runs below.
    TECGUILockScope lock(*controller);
    changed = controller->ChangeSelection(selected, deselected, true);
  }
  if (changed) NotifySelection(control_);
}

void TTFTViewVisualizer::OnKeyDown(std::uint16_t& key, std::uint32_t shift) {
  if (!widget_) return;
  // The general key handling of the base class goes first; the designer's own keys apply only to
  // what it leaves over.
  bool handled = HandleKeyDown(control_, key, shift);
  if (!handled && key >= kTFTKeyLeft && key <= kTFTKeyDown) {
    if (auto* elements = dynamic_cast<IEditControllerTFTViewElems*>(GetController())) {
      // Ctrl is tested before Shift, so both together (1 + 4 = 5) move the elements and do not
      // resize them.
      if (shift & kTFTCtrl) {
        // Only a move that did something uses up the key. Resizing and going to a neighbour use it
        // up whatever their result.
        handled = elements->MoveSelectedElements(key);
      } else if (shift & kTFTShift) {
        elements->ResizeSelectedElements(key);
        handled = true;
      } else {
        elements->SelectNeighbourElement(key);
        handled = true;
      }
    }
  } else if (!handled && key == kTFTKeyA && (shift & kTFTCtrl)) {
    control_->SelectAll();
    handled = true;
  }
  if (!handled) return;
  NotifySelection(control_);
  // The key is passed by reference, and 0 tells the designer that it has been used.
  key = 0;
}

void TTFTViewVisualizer::OnDragAllowed(bool& allow) {
  TQRBEditControllerBase* controller = GetController();
  // Leaves allow as the designer set it.
  if (!controller || !widget_) return;
  TQRBEditCtrlDragObject* drag = controller->GetDragObject(widget_.data(), 54, true, true);
  allow = controller->IsActionEnabled(54, drag);
  // The drag object served only to ask whether the action is enabled, so it is reset before any
  // real drag.
  if (drag) drag->Reset();
}

void TTFTViewVisualizer::OnDragOver(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y,
                                    std::uint8_t dragState, bool& accept) {
  TQRBEditControllerBase* controller = GetController();
  if (!controller || !drag) return;
  // Done once per entry and not at every move: hits from an earlier pass are dropped and the
  // ownership flag is taken from the controller's present options.
  if (dragState == eds_Enter) {
    drag->ClearHitObjects();
    drag->SetFlags(edo_OwnedHitObjects, controller->GetOptions().Contains(eco_OwnedObjects));
  }
  auto* elements = dynamic_cast<IEditControllerTFTViewElems*>(controller);
  if (!elements) return;
  // The drag object carries the cell to the elements controller and brings the decision back in
  // Accept. Without such a controller accept keeps the value it came with.
  drag->TargetIndex = x;
  drag->TargetColumn = y;
  elements->DoTFTDragOver(drag);
  accept = drag->Accept;
}

void TTFTViewVisualizer::OnDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y) {
  auto* elements = dynamic_cast<IEditControllerTFTViewElems*>(GetController());
  if (!drag || !elements) return;
  drag->TargetIndex = x;
  drag->TargetColumn = y;
  elements->DoTFTDragDrop(drag);
  // Tested after the drop, so a designer deleted while the drop ran is not touched.
  if (widget_) control_->TakeFocus();
}

void TTFTViewVisualizer::OnEndDrag(void* target) {
  if (TQRBEditControllerBase* controller = GetController()) controller->DoEndDrag(target);
}

}  // namespace Qrbobjedit
