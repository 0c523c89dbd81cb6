#pragma once
// TWizMPTalkbackFrm: the wizard's "Buses" page. Eleven bus rows: the first virtual mixer's sum
// buses (without the PFL bus), then its clean feeds, each with its two talk conditions, limiter,
// stereo format, membership in the two selector source lists and, for a clean feed, its source
// and selector switch; above them the two talk sources and the talk attenuation. The page binds
// its controls itself and writes every change at once through the wizard controller (actions 106
// to 110 and property writes). The row table that the refresh builds serves both the rows'
// reads and their writes, so a row always edits the bus it shows.
#include <cstdint>
#include <string>
#include <vector>

#include "Mixplan/WizardFrms/MPWizardBase.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace Bo_ns {
class IBlockObject;
}
namespace Mpd_ns {
class IBaseDevice;
class ISumBus;
}
namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}
namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Mixplan {

class TWizMPTalkbackFrm : public TMPWizardBase {
  Q_OBJECT

 public:
  static constexpr int kRowCount = 11;

  explicit TWizMPTalkbackFrm(QWidget* owner);
  ~TWizMPTalkbackFrm() override;

  // ---- TBaseFrame
  // Counts the first mixer's buses, fills the limiter lists and refreshes.
  void InitFrame() override;
  void ExitFrame() override {}

  // Shows the talk sources, the attenuation and every row, under the updating flag.
  void UpdateFrame();
  // The bus the row shows; null for a row without a bus (or one that has gone).
  Mpd_ns::ISumBus* GetBusByTag(int row);

  std::int32_t GetSumBusRowCount() const { return sumRows_; }
  std::int32_t GetCleanFeedRowCount() const { return cleanFeedRows_; }
  std::int32_t GetRowCount() const { return sumRows_ + cleanFeedRows_; }

  // ---- handlers
  void ckbSetAudioFormat(int row);
  void qrbTBLogicChange(int row, int talk);
  void cbBusLimiterValueChange(int row);
  void ckbEnableBusLimiter(int row);
  void cbCFSourceChange(int row);
  void ckbSelSourceBusClick(int row);
  void ckbSelSrcListClick(int row, int list);
  void actnSetTBConditionExecute(int row, int talk);
  void actnSetTBSourceExecute(int talk);
  void qrbTBSrcLinkIDChange(int talk);
  void TalkAttenuationChange();

  QRBSourceFrames::TQRBAudioLink* qrbTB1SrcLink = nullptr;
  QRBSourceFrames::TQRBAudioLink* qrbTB2SrcLink = nullptr;
  QPushButton* btnTB1SrcSelect = nullptr;
  QPushButton* btnTB2SrcSelect = nullptr;
  Qrbpotctrl::TQRBPotCtrl* TalkAttenuation = nullptr;

 private:
  struct TRowBus {
    Mpd_ns::ISumBus* bus = nullptr;
    Bo_ns::IBlockObject* block = nullptr;
  };
  template <typename T>
  T* RowControl(const char* name, int row) const;
  Mpd_ns::IBaseDevice* LiveDevice();
  void ShowRow(int row, Mpd_ns::ISumBus* bus);
  // A bus action's parameters with "StrBusUID"; null without a controller or bus.
  Qrbobjedit::TQRBEditCtrlDragObject* BusParams(std::uint32_t action, Mpd_ns::ISumBus* bus);
  void RunAction(std::uint32_t action, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void BuildRow(QWidget* owner, QGridLayout* grid, int row);

  std::int32_t cleanFeedRows_ = 0;
  std::int32_t sumRows_ = 0;
  std::vector<TRowBus> rows_;
  std::uint8_t updating_ = 0;
};

}  // namespace Mixplan
