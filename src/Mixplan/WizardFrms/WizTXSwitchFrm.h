#pragma once
// TWizTXSwitchFrm: the wizard's "On Air Switch" page. A picture of the switch that selects one
// of three stereo sources (source 1 by default, 2 or 3 while their conditions are on) with link
// fields for the six audio sources and the two conditions, bound by element ID under the prefix
// "WIZARD_TXS"; below it the wizard data's editors of "WIZARD_TX_SWITCH", shown through a wizard
// controller of the page's own.
#include <memory>
#include <string>

#include "Components/Controls/QRBObjectEditor/QRBEditControllerIntf.h"
#include "Mixplan/WizardFrms/MPWizardBase.h"
#include "QRBMPLogic/CtrlWizard.h"

class QLabel;

namespace Mixplan {

class TWizTXSwitchFrm : public TMPWizardBase {
  Q_OBJECT

 public:
  explicit TWizTXSwitchFrm(QWidget* owner);
  ~TWizTXSwitchFrm() override;

  // ---- TBaseFrame
  void InitFrame() override;
  void ExitFrame() override {}

  // ---- TMPWizardBase
  std::wstring GetElementPrefix() override { return L"WIZARD_TXS"; }
  // "btn_" and a link's name: that link.
  QWidget* FindLinkForButton(QAbstractButton* button) override;

  // Binds the links, then points the own controller at the wizard data and updates its editors.
  void Refresh();

  Qrbobjedit::TEditControllerWizard& GetOwnController() { return ownController_; }
  Qrbobjedit::TQRBEditorContainer* GetTXEditors() const { return txEditors_.get(); }

  QWidget* Panel3 = nullptr;
  QLabel* Image1 = nullptr;

 private:
  Qrbobjedit::TQRBEditCtrlBaseInit init_;
  Qrbobjedit::TEditControllerWizard ownController_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> txEditors_;
};

// Enters the monitoring, buses and on-air switch pages with the frame classes.
void RegisterWizardBusPages();

}  // namespace Mixplan
