#pragma once
// TWizardFrm: the editor frame of a device in wizard mode. Its pages (nine for wizard modes 1
// and 2, an information page without a device, none otherwise) sit behind a tab bar and are
// switched by a sub-frame manager, so that only the current page's frame exists. The frame owns
// the one wizard controller and hands it to each wizard page while the page is current.
// TWizInfoFrame: the information page.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Mixplan/BaseFrame.h"
#include "Mixplan/SubFrameManager.h"
#include "QRBMPLogic/CtrlWizard.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QTabBar;

namespace Mpd_ns {
class IBaseDevice;
}

namespace Mixplan {

class TWizardFrm : public TBaseFrame, public ISubFrameContainer {
  Q_OBJECT

 public:
  explicit TWizardFrm(QWidget* owner);
  ~TWizardFrm() override;

  // ---- TBaseFrame
  // Takes the current device, builds the pages again when it needs another set, and sets the
  // caption: type text, a blank, the description in double quotes.
  void InitFrame() override;
  void ExitFrame() override {}
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  QWidget* GetHintControl() override;
  ISubFrameManager* GetSubFrameManager() override { return manager_.get(); }

  // ---- ISubFrameContainer
  // A wizard page gets the controller.
  void ActivateSubFrame(TBaseFrame* frame) override;
  // A wizard page loses the controller; every page is disabled.
  void DeactivateSubFrame(TBaseFrame* frame) override;

  Mpd_ns::IBaseDevice* GetCurrentDevice() const { return device_; }
  Qrbobjedit::TEditControllerWizard& GetController() { return controller_; }
  TSubFrameManager* GetManager() const { return manager_.get(); }
  QTabBar* WizardTabs() const { return wizardTabs_; }
  QWidget* WMainPanel() const { return mainPanel_; }

 private:
  // 0 no pages, 1 the nine wizard pages, 2 the information page.
  static std::int32_t PageSetOf(Mpd_ns::IBaseDevice* device);

  Qrbobjedit::TQRBEditCtrlBaseInit init_;
  Qrbobjedit::TEditControllerWizard controller_;
  QTabBar* wizardTabs_ = nullptr;
  QWidget* mainPanel_ = nullptr;
  QWidget* panelHelp_ = nullptr;
  QLabel* image1_ = nullptr;
  QScrollArea* scrollBox1_ = nullptr;
  QLineEdit* helperTextEditor_ = nullptr;
  std::unique_ptr<TSubFrameManager> manager_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  std::int32_t pageSet_ = 0;
};

class TWizInfoFrame : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TWizInfoFrame(QWidget* owner);
};

// Enters the wizard host and its information page with the frame classes.
void RegisterWizardFrames();

}  // namespace Mixplan
