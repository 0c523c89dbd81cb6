#pragma once
// TMixerOptionsFrm: the "Operation Mode" page of a virtual mixer: its operating options as check
// boxes in eight groups, one boolean mixer property each, the logic that extends a channel's
// "On" and the selector the access-on function follows. Every click writes one property at once.
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {
class IVirtualMixer;
}

namespace Qrbobjedit {
class TEditControllerPropMan;
}

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mixplan {

class TMixerOptionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TMixerOptionsFrm(QWidget* owner);
  ~TMixerOptionsFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  // The controller's selection shown: the mixer is the first; with none every box is clear.
  void Fill(const Bo_ns::TObjectsList& selection);
  // A check box's state written to its property.
  void CheckBoxClick(QCheckBox* sender);
  void ExtendLogicIDChange();
  void Button1Click();
  void cbSelectorSelect(int index);

  Qrbobjedit::TEditControllerPropMan* GetController() const { return controller_; }
  // The check box that writes the property; null when none.
  QCheckBox* CheckBoxOf(const std::wstring& property) const;
  // The mixer the frame shows, from the controller's selection.
  Mpd_ns::IVirtualMixer* ShownMixer() const;

  // ---- controls, by their component names
  QScrollArea* ScrollBox = nullptr;
  std::vector<QGroupBox*> GroupBoxes;
  QCheckBox* ckbMix = nullptr;
  QCheckBox* ckbCueReset = nullptr;
  QCheckBox* ckbCueResetChannel = nullptr;
  QCheckBox* ckbCueReturn = nullptr;
  QCheckBox* ckbAFLFaderOn = nullptr;
  QCheckBox* AFL1Box = nullptr;
  QCheckBox* ckbPrepReset = nullptr;
  QCheckBox* PGM2FollowsBox = nullptr;
  QCheckBox* BlockOffAirOffBox = nullptr;
  QCheckBox* BoxOffAirOffFaderDown = nullptr;
  QCheckBox* BoxOffAirIgnoreFS = nullptr;
  QCheckBox* PFL2MixBox = nullptr;
  QCheckBox* PFL2ResetBox = nullptr;
  QCheckBox* PFL2ResetChBox = nullptr;
  QCheckBox* PFL2ReturnBox = nullptr;
  QCheckBox* AFL2Box = nullptr;
  QCheckBox* DJ_PFL = nullptr;
  QRBLogicFrame::TQRBLogicLink* ExtendLogic = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* BoxSharedChannelsOn = nullptr;
  QCheckBox* BoxReadyFlash = nullptr;
  QCheckBox* ckChOnFader0dB = nullptr;
  QComboBox* cbSelector = nullptr;
  QCheckBox* ckEnableBackPress = nullptr;
  QCheckBox* ckEnableZeroDBLatch = nullptr;

 private:
  struct TOptionBox {
    QCheckBox* box;
    std::wstring property;
  };

  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
  std::vector<TOptionBox> boxes_;
  bool filling_ = false;
};

}  // namespace Mixplan
