#pragma once
// TSynchronisationNetFrm: the clock settings of a device's DSP frame, a page of the audio
// system frame: the sample rate (48 kHz or 44.1 kHz) and the first and second sync source,
// whose choices come from the units fitted to the device. Until the hardware design is complete
// a hint says why the source lists are empty.
#include <cstdint>

#include "Mixplan/BaseFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTimer;

namespace Mpd_ns {
class IDSPFrame;
}

namespace Qrbobjedit {
class TEditControllerPropMan;
}

namespace Mixplan {

class TSynchronisationNetFrm final : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TSynchronisationNetFrm(QWidget* owner);
  ~TSynchronisationNetFrm() override;

  void InitFrame() override;
  Qrbobjedit::TEditControllerPropMan* Controller() const { return controller_; }
  // The DSP frame of the application's current audio system (kind 1); null without one.
  static Mpd_ns::IDSPFrame* CurrentDSPFrame();
  // Fills the controls from the DSP frame (null: the defaults, empty lists).
  void FillControls(Mpd_ns::IDSPFrame* frame);

  void KHz48Click();
  void KHz44_1Click();
  void cbSyncSourcesSelect(QComboBox* sender);

  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* KHz48 = nullptr;
  QRadioButton* KHz44_1 = nullptr;
  QWidget* Panel6 = nullptr;
  QLabel* HintLabel = nullptr;
  QWidget* Panel2 = nullptr;
  QComboBox* cbSyncSources1 = nullptr;
  QWidget* Panel3 = nullptr;
  QComboBox* cbSyncSources2 = nullptr;

 private:
  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
  // The device's fitting runs on a worker and changes no property: while the page shows, a
  // finished fitting with another outcome fills it again.
  QTimer* fittingWatch_ = nullptr;
  std::int32_t shownFittingState_ = -1;
};

void RegisterSynchronisationFrame();

}  // namespace Mixplan
