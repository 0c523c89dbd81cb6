#pragma once
// TDownMixFrm: the 5.1 downmixes of a device's audio system. The list of downmixes on the left;
// on the right the selected downmix's label, its mix mode, its four attenuations on knobs (in the
// units of the Downmix function's parameter description, the largest value meaning Off) and
// its six multichannel sources with the source link. Showing a downmix writes nothing: only a
// user's click on a mix mode sets that mode's defaults.
#include <array>
#include <cstdint>

#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Qrbdspinfo_ns {
struct TDSPPluginInfo;
}

namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Qrbobjedit {
class TQRBEditControllerBase;
}

namespace Mixplan {

class TDownMixFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TDownMixFrm(QWidget* owner);
  ~TDownMixFrm() override;

  void InitFrame() override;

  Qrbobjedit::TQRBEditControllerBase* Controller() const { return downmixes_; }
  Qrbobjedit::TQRBEditControllerBase* SourceController() const { return sources_; }
  // The knobs by the records they stand for: 1 Surround, 2 LFE, 3 Center, 4 LR.
  Qrbpotctrl::TQRBPotCtrl* Knob(std::int32_t tag) const;
  QRadioButton* TotalButton() const { return rbMixTotal_; }
  QRadioButton* ITUButton() const { return rbMixLR_; }
  QGroupBox* DetailGroup() const { return detail_; }
  QLineEdit* LabelEdit() const { return label_; }

  // The handlers of the knobs and of the two mix-mode buttons, as a user's turn or click.
  void PotChange(Qrbpotctrl::TQRBPotCtrl* knob);
  void rbMixTotalClick();
  void rbMixLRClick();

 private:
  void Arrange();
  void SetKnobRanges();
  void ShowDownmix();

  Qrbobjedit::TQRBEditControllerBase* downmixes_ = nullptr;
  Qrbobjedit::TQRBEditControllerBase* sources_ = nullptr;
  const Qrbdspinfo_ns::TDSPPluginInfo* info_ = nullptr;
  QGroupBox* detail_ = nullptr;
  QLineEdit* label_ = nullptr;
  QRadioButton* rbMixTotal_ = nullptr;
  QRadioButton* rbMixLR_ = nullptr;
  // Indexed by tag; entry 0 (TotalMix) has no knob.
  std::array<Qrbpotctrl::TQRBPotCtrl*, 5> knobs_{};
  bool showing_ = false;
};

void RegisterDownMixFrame();

}  // namespace Mixplan
