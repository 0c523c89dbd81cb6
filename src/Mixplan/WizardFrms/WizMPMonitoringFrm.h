#pragma once
// TWizMPMonitoringFrm: the wizard's "Monitoring" page. For each monitor output (headphones and
// speakers of monitors 1 and 2, the talkback speaker, monitors 3 and 4) the source and the
// condition of incoming talk 1 and 2 and whether each talk dims the output; the cue, dim, mute
// and mono controls; and the default of the monitor-1 cue-split potentiometer. Every control is
// bound by element ID under the prefix "WIZARD_MON"; the page colours a source without its
// condition (and a condition without its source) and enables the dim boxes only with a
// condition.
#include <cstdint>
#include <string>

#include "Mixplan/WizardFrms/MPWizardBase.h"

class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace Mixplan {

class TWizMPMonitoringFrm : public TMPWizardBase {
  Q_OBJECT

 public:
  explicit TWizMPMonitoringFrm(QWidget* owner);
  ~TWizMPMonitoringFrm() override;

  // ---- TBaseFrame
  // Hides what the wizard mode's relation names, sets the talk rows' height from the device's
  // constant and refreshes.
  void InitFrame() override;
  void ExitFrame() override {}

  // ---- TMPWizardBase
  std::wstring GetElementPrefix() override { return L"WIZARD_MON"; }
  QWidget* FindLinkForButton(QAbstractButton* button) override;
  void AfterBind() override;
  void AfterLogicLinkChanged(QRBLogicFrame::TQRBLogicLink* link) override;
  void AfterAudioLinkChanged(QRBSourceFrames::TQRBAudioLink* link) override;

  // Binds every control and shows the potentiometer default.
  void Refresh();
  // Reading: shows "CUESPLIT_POT_VALUE"; else writes the edit's number, held to -101..0.
  void EditDefaultChange();

  QGroupBox* PanelMainOptions = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* EditDefault = nullptr;
  QSpinBox* UDDefault = nullptr;

 private:
  std::wstring text_;
  std::uint8_t reading_ = 0;
};

}  // namespace Mixplan
