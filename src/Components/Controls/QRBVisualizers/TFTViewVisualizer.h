#pragma once
// The visualizer of the TFT view designer: the designer shows the TFT view that is the
// controller's context with the controller's selected elements selected in it; a selection made
// in the designer becomes the controller's, and the designer's keys and drags of elements reach
// the controller of the view's elements.
#include <QPointer>
#include <cstdint>

#include "Components/Controls/QRBVisualizers/VisualizerBase.h"

namespace Mpd_ns {
class ITFTView;
}

namespace Qrbobjedit {

class ITFTConfigCtrl;
class TQRBEditCtrlDragObject;

class TTFTViewVisualizer : public TVisualizerBase {
 public:
  TTFTViewVisualizer(TQRBEditControllerBase* controller, ITFTConfigCtrl* control);
  ~TTFTViewVisualizer() override;

  void* GetControl() override;
  // Shows the context's view with the selection, without the repaint bracket and without
  // announcing anything.
  void UpdateView(TQRBEditControllerBase* controller) override;
  void BeginUpdateView(TQRBEditControllerBase* controller) override;

  // What the designer reports.
  void OnChange();
  void OnKeyDown(std::uint16_t& key, std::uint32_t shift);
  void OnDragAllowed(bool& allow);
  void OnDragOver(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y, std::uint8_t dragState,
                  bool& accept);
  void OnDragDrop(TQRBEditCtrlDragObject* drag, std::int32_t x, std::int32_t y);
  void OnEndDrag(void* target);

 protected:
  void DoClearView(TQRBEditControllerBase* controller) override;
  void DoEndUpdateView(TQRBEditControllerBase* controller) override;
  QWidget* ControlWidget() override;

 private:
  // The controller's context as a view, or null.
  Mpd_ns::ITFTView* ContextView();
  // Shows the view and selects the controller's selected elements in it, silently; answers how
  // many were selected.
  std::int32_t ShowView(Mpd_ns::ITFTView* view);
  // Closes the control's update bracket when this visualizer opened it.
  void CloseBracket();

  ITFTConfigCtrl* control_;
  // The control's widget; the control is gone when it is.
  QPointer<QWidget> widget_;
  bool bracketOpen_ = false;
  // While the designer's change of selection runs.
  bool changing_ = false;
};

}  // namespace Qrbobjedit
