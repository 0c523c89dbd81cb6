#pragma once
// TSnapshotOptionsFrm: the "Snapshot Options" page of a virtual mixer: what a mixer snapshot and
// a channel snapshot hold, how a snapshot is loaded and the mixer's snapshot group ID. Each box
// carries the mixer property it shows in its "Hint"; every click writes that property at once.
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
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

namespace Mixplan {

class TSnapshotOptionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TSnapshotOptionsFrm(QWidget* owner);
  ~TSnapshotOptionsFrm() override;

  void InitFrame() override;

  // The controller's selection shown: the mixer is the first; with none only the group ID
  // edit is cleared.
  void Fill(const Bo_ns::TObjectsList& selection);
  // A box's state written to the property its "Hint" names.
  void cbClick(QCheckBox* sender);
  void cbGeneralAutomixClick();
  // The button's tag written to "ssopLoadMode".
  void SSLoadModeBoxClick(QRadioButton* sender);
  // The edit's text written to "SnapshotGroup" when it differs from the stored one.
  void SnapshotGIDEditExit();
  // Enter (13) writes the group ID and is swallowed; true when the key was taken.
  bool SnapshotGIDEditKeyPress(int key);

  Qrbobjedit::TEditControllerPropMan* GetController() const { return controller_; }
  // The box whose "Hint" is the property; null when none.
  QCheckBox* CheckBoxOf(const std::wstring& property) const;
  std::vector<QCheckBox*> CheckBoxes() const;
  std::vector<QRadioButton*> LoadModeButtons() const;
  Mpd_ns::IVirtualMixer* ShownMixer() const;

  // ---- controls, by their component names
  QScrollArea* ScrollBox = nullptr;
  QGroupBox* GrpBMixer = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* SnapshotGIDEdit = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label3 = nullptr;
  QCheckBox* cbChannelParamMixer = nullptr;
  QCheckBox* cbChannelAssignMixer = nullptr;
  QCheckBox* cbChannelNames = nullptr;
  QCheckBox* cbBusRouteMixer = nullptr;
  QCheckBox* cbFaderValuesMixer = nullptr;
  QCheckBox* cbVCAAssignment = nullptr;
  QCheckBox* cbCombinedLogic = nullptr;
  QCheckBox* cbChVMAssignment = nullptr;
  QCheckBox* cbMxMuteGroups = nullptr;
  QLabel* Label6 = nullptr;
  QCheckBox* cbPFLOptionsMixer = nullptr;
  QCheckBox* cbSelectorsMixer = nullptr;
  QCheckBox* cbAltSource = nullptr;
  QCheckBox* cbSnapshotLogic = nullptr;
  QCheckBox* cbSoftPot = nullptr;
  QCheckBox* cbChOnFader0dB = nullptr;
  QCheckBox* cbGeneralAutomix = nullptr;
  QCheckBox* cbFixedProcMixer = nullptr;
  QCheckBox* cbZerodbTop = nullptr;
  QCheckBox* cbZeroLatch = nullptr;
  QCheckBox* cbBrightnessAuto = nullptr;
  QCheckBox* cbBackpress = nullptr;
  QLabel* Label1 = nullptr;
  QRadioButton* rbSSOverwrite = nullptr;
  QRadioButton* rbSSAckEach = nullptr;
  QRadioButton* rbSSAckOnce = nullptr;
  QRadioButton* rbSSIgnoreOpenCh = nullptr;
  QCheckBox* cbSelIgnoreForeignAudioIDs = nullptr;
  QGroupBox* GrpBChannel = nullptr;
  QLabel* Label4 = nullptr;
  QCheckBox* cbChannelParamCh = nullptr;
  QCheckBox* cbBusRouteCh = nullptr;
  QCheckBox* cbChMuteGroups = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
};

}  // namespace Mixplan
