#pragma once
// TMPWizardBase: the base of the wizard's pages. It binds the page's check boxes, logic-link and
// audio-link fields to the wizard data of the current device by element ID (the page's prefix,
// "_", the control's component name): each control shows the value the wizard data gives under
// its element ID, and every change goes back at once as one action of the wizard controller
// (103 a check box, 104 an audio link, 105 a logic link) with "ElementID" and "Value". A page
// also owns one editor container over the controller's element, used when the page prepares it.
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QAbstractButton;
class QCheckBox;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IBaseDevice;
class IWizardData;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TEditControllerWizard;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace QRBLogicFrame {
class TQRBLogicLink;
}
namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace Mixplan {

// The wizard page as the wizard host sees it.
class IMPWizardFrame {
 public:
  // Hands the wizard controller in (null takes it away).
  virtual std::uint8_t SetController(Qrbobjedit::TEditControllerWizard* controller) = 0;
  // Sets the container up for the page; true makes it active over the controller.
  virtual bool PrepareEditors(Qrbobjedit::TQRBEditorContainer* container) = 0;

 protected:
  ~IMPWizardFrame() = default;
};

class TMPWizardBase : public TBaseFrame, public IMPWizardFrame {
  Q_OBJECT

 public:
  // The element-setting actions of the wizard controller.
  static constexpr std::uint32_t kActionCheckBox = 103;
  static constexpr std::uint32_t kActionAudioLink = 104;
  static constexpr std::uint32_t kActionLogicLink = 105;

  explicit TMPWizardBase(QWidget* owner);
  ~TMPWizardBase() override;

  // ---- IMPWizardFrame
  std::uint8_t SetController(Qrbobjedit::TEditControllerWizard* controller) override;
  bool PrepareEditors(Qrbobjedit::TQRBEditorContainer*) override { return false; }

  // ---- what pages override
  // The control inside which the editor container places its editors.
  virtual QWidget* GetEditorParent() { return this; }
  // The link field a picker button belongs to; null for none.
  virtual QWidget* FindLinkForButton(QAbstractButton* /*button*/) { return nullptr; }
  virtual std::wstring GetElementPrefix() { return std::wstring(); }
  virtual void BindButtons();
  virtual void BindLogicLinks();
  virtual void BindAudioLinks();
  virtual void ReadCheckBoxes();
  virtual void ReadCheckBox(QCheckBox* box);
  virtual void LogicLinkChanged(QRBLogicFrame::TQRBLogicLink* link);
  virtual void AudioLinkChanged(QRBSourceFrames::TQRBAudioLink* link);
  virtual void ButtonClick(QAbstractButton* button);
  virtual void WriteCheckBox(QCheckBox* box);
  virtual void CheckBoxClick(QCheckBox* box);
  virtual void AfterBind() {}
  virtual void AfterLogicLinkChanged(QRBLogicFrame::TQRBLogicLink* /*link*/) {}
  virtual void AfterAudioLinkChanged(QRBSourceFrames::TQRBAudioLink* /*link*/) {}

  // Buttons, logic links, audio links, check boxes, then AfterBind: what a page calls when it
  // shows its values.
  void BindControls();
  // The page's prefix, "_" and the control's component name.
  std::wstring GetElementID(const QObject* control);
  // The wizard data the page reads: the current device's (taken again when the one held has
  // gone).
  virtual Mpd_ns::IWizardData* GetWizardData();

  Qrbobjedit::TEditControllerWizard* GetController() const { return controller_; }
  Mpd_ns::IBaseDevice* GetCurrentDevice() const { return device_; }
  Qrbobjedit::TQRBEditorContainer* GetEditorContainer() const { return editors_.get(); }
  bool IsUpdating() const { return updating_ != 0; }

 private:
  void TakeCurrentDevice();
  // One element action with "ElementID" and "Value"; nothing without a controller.
  void RunElementAction(std::uint32_t action, const std::wstring& element, bool flag,
                        std::uint32_t number);
  // The link's colour: button face when assigned, info background when not.
  static void ColourLink(QWidget* link, bool assigned);

  std::uint8_t updating_ = 0;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  Qrbobjedit::TEditControllerWizard* controller_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  Bo_ns::IBlockObject* deviceBlock_ = nullptr;
};

}  // namespace Mixplan
