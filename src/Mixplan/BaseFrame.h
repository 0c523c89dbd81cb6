#pragma once
// TPopupBaseFrame and TBaseFrame: the base of every editor frame, sub-page and frame hosted in
// a popup window. A frame holds its edit controllers in its own container, which announces them
// after construction and withdraws them before destruction; the enable and disable cycle wakes
// and rests the controllers that take part in it (option 10); trees, splitters and scroll boxes
// get the common look and keep their layout per frame class in the user settings; panels are
// shown by name in a given order; modifications reach the main window once per 100 ms burst.
//
// Frames are made with CreateFrame (construction, then AfterConstruction) and freed with
// FreeFrame (BeforeDestruction, then delete), so that both steps see the complete frame.
#include <QFrame>
#include <QPixmap>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Components/Controls/QRBCtrls/QRBConfigurableControl.h"
#include "Mixplan/Mp5eccontainer.h"
#include "Platform/Dispatcher.h"
#include "QRBUtil/WindowHandle.h"

class QContextMenuEvent;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {
class IMPObject;
}

namespace Qrbapp {
class MessageWindow;
}

namespace Mixplan {

// What a popup window that hosts a frame offers it: reading the frame's caption again.
class IPopupCaptionHost {
 public:
  virtual void ReadPopupCaption() = 0;

 protected:
  ~IPopupCaptionHost() = default;
};

class TPopupBaseFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TPopupBaseFrame(QWidget* owner);

  // Adds the modal results whose buttons the hosting popup window enables; none by default.
  virtual void GetEnabledResults(std::set<int>& results);
  virtual std::wstring GetPopupCaption() { return std::wstring(); }
  // The hosting popup window reads the caption again.
  void UpdatePopupCaption();
  // Shows the frame modally in a popup window with the buttons of the letters (TPopupFrm), in its
  // tab control when tabbed; answers the modal result. The frame goes back to its owner after.
  int ShowPopup(const std::wstring& letters, bool tabbed);

 protected:
  // A frame shows no context menu of its own on its background: every request is handled.
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// The pages behind a frame's tab control as the frame drives them.
class ISubFrameManager {
 public:
  // Shows the current tab's sub-frame again (made when needed) and enables it.
  virtual void EnableCurrent() = 0;
  // Disables the current sub-frame, if any.
  virtual void DisableCurrent() = 0;

 protected:
  ~ISubFrameManager() = default;
};

// The timer behind the modified notice; the frame's own runs on the event loop, tests give one
// on a clock of their own.
class IFrameTimer {
 public:
  virtual ~IFrameTimer() = default;
  virtual void SetInterval(int milliseconds) = 0;
  virtual void SetEnabled(bool on) = 0;
  virtual bool IsEnabled() const = 0;
  std::function<void()> OnTimer;
};

// Images of one size, in order: what MakeMaskedImageList reads and fills.
struct TFrameImageList {
  int width = 16;
  int height = 16;
  std::vector<QPixmap> images;
};

struct TBaseFrameData {
  // In the order of registration.
  std::vector<QWidget*> panels;
  bool enabled = false;
  bool arrangingPanels = false;
};

class TBaseFrame : public TPopupBaseFrame, public Qrb_ctrls::IQRBConfigurableControl {
  Q_OBJECT

 public:
  explicit TBaseFrame(QWidget* owner);
  ~TBaseFrame() override;
  TBaseFrame(const TBaseFrame&) = delete;
  TBaseFrame& operator=(const TBaseFrame&) = delete;

  // ---- construction and destruction steps of the complete frame
  void AfterConstruction();
  void BeforeDestruction();
  bool IsConstructed() const { return constructed_; }

  // ---- what the main window, the sub-frame manager and the popup window call
  virtual bool CanLeaveFrame() { return true; }
  virtual void DevicesChanged() {}
  virtual void HandleDeviceMessage(const std::vector<std::uint8_t>& /*message*/) {}
  virtual void SelectObject(Bo_ns::IBlockObject* /*object*/) {}
  virtual std::wstring GetFrameCaption() { return caption_; }
  // Stores a changed caption and tells the main window (1143); false when unchanged.
  virtual bool SetFrameCaption(const std::wstring& caption);
  virtual std::wstring GetLayoutKey();
  virtual void ExitFrame() {}
  virtual void InitFrame() {}
  virtual void PanelShown(QWidget* /*panel*/) {}
  virtual void PanelVisibilityChanged(QWidget* /*panel*/, bool /*visible*/) {}
  // Entries: frame class, value, tab caption.
  virtual void GetSubFrames(Bo_ns::TObjectsList& /*list*/) {}
  virtual QWidget* GetHintControl() { return nullptr; }
  virtual void ShowControlHint(QObject* sender);
  virtual void ClearControlHint(QObject* sender);
  virtual ISubFrameManager* GetSubFrameManager() { return nullptr; }
  virtual void SetFrameParam(std::int32_t value) { frameParam_ = value; }
  std::int32_t GetFrameParam() const { return frameParam_; }

  // The second names of the same operations.
  void DoShowPanel(QWidget* panel) { PanelShown(panel); }
  void DoPanelVisible(QWidget* panel, bool visible) { PanelVisibilityChanged(panel, visible); }
  void FillSubFrames(Bo_ns::TObjectsList& list) { GetSubFrames(list); }

  // ---- the cycle
  void EnableFrame();
  void DisableFrame();
  bool IsFrameEnabled() const { return data_->enabled; }
  bool IsInitialized() const { return data_->enabled; }
  Mpd_ns::TQRBECContainerMP5BF* GetECContainer() { return &container_; }

  // ---- modified notice: the object of the last call reaches the main window (1129) 100 ms
  // after the last restarting call.
  void NotifyModified(Mpd_ns::IMPObject* object, bool restart);
  void PostModification(Mpd_ns::IMPObject* object, bool restart) { NotifyModified(object, restart); }
  // Replaces the notification timer (tests drive it on their own clock).
  void SetNotifyTimer(std::unique_ptr<IFrameTimer> timer);
  IFrameTimer* GetNotifyTimer() const { return timer_.get(); }
  Mpd_ns::IMPObject* GetPendingObject() const { return pending_; }

  // ---- panels
  void RegisterPanel(QWidget* panel);
  void AddPanel(QWidget* panel) { RegisterPanel(panel); }
  // Names of registered panels (what follows the first "." of each text), compared
  // upper-cased; each shown once, stacked in list order; every other one hidden.
  void ShowPanels(const Bo_ns::TObjectsList& names);
  void ShowPanels(const std::vector<std::wstring>& names);
  bool IsArrangingPanels() const { return data_->arrangingPanels; }
  bool IsArranging() const { return data_->arrangingPanels; }

  // ---- styles and layouts
  void ApplyControlStyles();
  void ApplyStyle() { ApplyControlStyles(); }
  void SaveLayout();
  void BindLinkFields();
  void BindLinkControls() { BindLinkFields(); }

  // ---- control helpers
  static void SetControlsEnabled(QWidget* control, bool enabled);
  static void EnableControlChain(QWidget* control, bool enabled);
  static void MakeMaskedImageList(const TFrameImageList& source, TFrameImageList& destination);

  // ---- the frame's window: 1234 goes on to the option-10 controllers and is answered 1
  Qrbapp::WindowHandle Handle() const;
  virtual Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam,
                                    Platform::LParam lParam);

  // ---- IQRBConfigurableControl
  IQRBConfigurableControl* SetConfigObject(Qrbobjedit::IQRBControlConfigObject* object) override;
  IQRBConfigurableControl* ReleaseConfigObject() override;
  void GetConfigValue() override { DoGetConfigValue(); }
  void SetConfigValue(void* argument) override { DoSetConfigValue(argument); }
  QWidget* GetControlPtr() override { return this; }
  void SetActionLinkName(const std::wstring& text) override { actionLinkName_ = text; }
  std::wstring GetActionLinkName() override { return actionLinkName_; }
  void SetActionProperty(const std::wstring&) override {}
  std::wstring GetActionProperty() override { return std::wstring(); }
  std::int32_t GetValue() override { return 0; }
  void SetValue(std::int32_t) override {}
  Qrbobjedit::IQRBControlConfigObject* GetConfigObject() const { return configObject_; }

 protected:
  virtual void DoSetConfigValue(void*) {}
  virtual void DoGetConfigValue();
  // The main window's handle, where the modified and caption notices go.
  virtual Qrbapp::WindowHandle GetMainWindowHandle();

 private:
  void SendModified();

  std::unique_ptr<TBaseFrameData> data_;
  std::unique_ptr<IFrameTimer> timer_;
  Mpd_ns::IMPObject* pending_ = nullptr;
  std::int32_t frameParam_ = 0;
  Mpd_ns::TQRBECContainerMP5BF container_;
  std::wstring caption_;
  std::wstring actionLinkName_;
  Qrbobjedit::IQRBControlConfigObject* configObject_ = nullptr;
  std::unique_ptr<Qrbapp::MessageWindow> window_;
  bool constructed_ = false;
  bool destructing_ = false;
};

// Makes the frame with its owner and runs its AfterConstruction.
template <class TFrame>
TFrame* CreateFrame(QWidget* owner) {
  auto* frame = new TFrame(owner);
  frame->AfterConstruction();
  return frame;
}
// BeforeDestruction, then the frame goes; null does nothing.
void FreeFrame(TBaseFrame* frame);

// Puts a form whose inner part lies on no monitor into the middle of the screen.
void KeepFormOnScreen(QWidget* form);

}  // namespace Mixplan
