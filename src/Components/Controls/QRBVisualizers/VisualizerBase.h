#pragma once
// TVisualizerBase: what every visualizer shares. It counts the controller's view-update
// brackets so that a refill happens once, at the outermost end; it keeps the view options; it
// announces the user's selection to the application window and turns the Delete and Escape
// keys into the controller's delete and clear-selection.
#include <cstdint>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "QRBData/EditObject.h"

class QWidget;

namespace Qrbobjedit {

class TQRBEditControllerBase;

// The application window's message for an announced selection or edit.
constexpr std::uint32_t kMsgSelectionAnnounced = 1078;

class TVisualizerBase : public Bo_ns::TQRBEditObject, public IVisualizer {
 public:
  explicit TVisualizerBase(TQRBEditControllerBase* controller);
  ~TVisualizerBase() override;

  // IVisualizer
  void SetViewOptions(std::uint32_t options) override;
  std::uint32_t GetViewOptions() override { return viewOptions_; }
  void ReleaseController() override { controller_ = nullptr; }
  void UpdateImages() override {}
  void UpdateView(TQRBEditControllerBase* controller) override;
  void BeginUpdateView(TQRBEditControllerBase* controller) override;
  void EndUpdateView(TQRBEditControllerBase* controller) override;
  void ScrollToElement(std::uint32_t) override {}
  void UpdateElements(const TECIndexSet&) override {}
  std::uint32_t GetElementCount() override;
  std::uint32_t GetViewState() override { return 0; }

  // The edit object: named for the log by the visualizer's address and its controller.
  std::wstring GetName() override;
  bool SetLabel(const std::wstring&) override { return false; }
  bool AssignFrom(Bo_ns::IQRBEditObject*) override { return false; }

  TQRBEditControllerBase* GetController() const { return controller_; }
  std::int32_t GetUpdateDepth() const { return updateDepth_; }

  // Sends 1078 with the first selected element's object when the controller announces
  // selections.
  void NotifySelection(void* sender);
  // Delete (46) and Escape (27) are handled, whether or not anything was done.
  bool HandleKeyDown(void* sender, std::uint16_t key, std::uint32_t shift);

 protected:
  virtual void OnViewOptionsChanged(std::uint32_t newOptions, std::uint32_t oldOptions);
  virtual void DoEndUpdateView(TQRBEditControllerBase*) {}
  virtual void DoClearView(TQRBEditControllerBase*) {}
  virtual std::uint32_t DoGetElementCount();
  // The control as a widget, for the base's visibility.
  virtual QWidget* ControlWidget() { return nullptr; }

 private:
  void SendSelection();

  TQRBEditControllerBase* controller_;
  std::uint32_t viewOptions_ = kViewShown;
  std::int32_t updateDepth_ = 0;
};

}  // namespace Qrbobjedit
