#pragma once
// The snapshot set-up and restriction frames, pages of other frames:
// - TMixerSnapshotFrm: a device's mixer snapshots, the groups that may save each and the mixers
//   it can be applied to ("Virtual Mixer Snapshots" of the device frame);
// - TSnapshotChannelsFrm: the global snapshot channels against the channels of each of the
//   device's mixers, one column per mixer ("Mixer Snapshot Channel Mapping");
// - TChSnapPosFrm: the snapshot numbers each channel snapshot type may be saved to ("Channel
//   Snapshot Types" of the device frame);
// - TChannelSetupFrm: the project's channel snapshot types with their names and the groups that
//   may save them ("Channel Snapshot Types" of the global data frame);
// - TMixerRestrictionsFrm: per authorisation group, the DSP control functions it may use, of the
//   restriction set its host names (the authorisation frame, the wizard's authorisation page).
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {
class IBaseDevice;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {
class TEditControllerAuthGroup;
class TEditControllerChMapping;
class TEditControllerChSnap;
class TEditControllerChSnapPos;
class TEditControllerMixerRestriction;
class TEditControllerMxSnap;
class TEditControllerVMixers;
}  // namespace Qrbobjedit

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Mixplan {

class TMixerSnapshotFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TMixerSnapshotFrm(QWidget* owner);
  ~TMixerSnapshotFrm() override;

  void InitFrame() override;
  // GroupBox3 only while the first selected object is a mixer snapshot.
  void SnapshotsMultiSelect(const Bo_ns::TObjectsList& selection);

  Qrbobjedit::TEditControllerMxSnap* Snapshots() const { return snapshots_; }
  Qrbobjedit::TEditControllerAuthGroup* Groups() const { return groups_; }
  Qrbobjedit::TEditControllerVMixers* Mixers() const { return mixers_; }

  QWidget* Panel1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTMixerSetups = nullptr;
  QWidget* Panel2 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QGroupBox* GroupBox4 = nullptr;
  VTControls::TVTFilterableStringTree* AuthGroups = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  VTControls::TVTFilterableStringTree* VSTMixers = nullptr;

 private:
  Qrbobjedit::TEditControllerMxSnap* snapshots_ = nullptr;
  Qrbobjedit::TEditControllerAuthGroup* groups_ = nullptr;
  Qrbobjedit::TEditControllerVMixers* mixers_ = nullptr;
};

class TSnapshotChannelsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TSnapshotChannelsFrm(QWidget* owner);
  ~TSnapshotChannelsFrm() override;

  // The columns for the current device's mixers, the rows filled anew.
  void InitFrame() override;
  void ExitFrame() override {}

  Qrbobjedit::TEditControllerChMapping* Mapping() const { return mapping_; }
  Mpd_ns::IBaseDevice* Device() const { return device_; }

  QGroupBox* GroupBox1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTMapping = nullptr;

 private:
  Qrbobjedit::TEditControllerChMapping* mapping_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
};

class TChSnapPosFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TChSnapPosFrm(QWidget* owner);
  ~TChSnapPosFrm() override;

  void InitFrame() override;
  // The first selected type's block-object ID (0 without one) to the positions.
  void TypesMultiSelect(const Bo_ns::TObjectsList& selection);

  Qrbobjedit::TEditControllerChSnap* Types() const { return types_; }
  Qrbobjedit::TEditControllerChSnapPos* Positions() const { return positions_; }

  QGroupBox* ListGroupBox = nullptr;
  VTControls::TVTFilterableStringTree* VSTCSTs = nullptr;
  QGroupBox* PositionGroupBox = nullptr;
  VTControls::TVTFilterableStringTree* VSTSetupNumbers = nullptr;

 private:
  Qrbobjedit::TEditControllerChSnap* types_ = nullptr;
  Qrbobjedit::TEditControllerChSnapPos* positions_ = nullptr;
};

class TChannelSetupFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TChannelSetupFrm(QWidget* owner);
  ~TChannelSetupFrm() override;

  void InitFrame() override;
  // The first selected type's label in TypeNameEdit; EditGroupBox only with one.
  void TypesMultiSelect(const Bo_ns::TObjectsList& selection);
  // The buttons and menu items brought up to the actions' states.
  void UpdateActions();

  Qrbobjedit::TEditControllerChSnap* Types() const { return types_; }
  Qrbobjedit::TEditControllerAuthGroup* Groups() const { return groups_; }

  QGroupBox* ListGroupBox = nullptr;
  VTControls::TVTFilterableStringTree* VSTCSTs = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnDel = nullptr;
  QGroupBox* EditGroupBox = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* TypeNameEdit = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  VTControls::TVTFilterableStringTree* AuthGroups = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* mnuAdd = nullptr;
  QAction* mnuDel = nullptr;
  QAction* mnuCopy = nullptr;
  QAction* mnuPaste = nullptr;

 private:
  Qrbobjedit::TEditControllerChSnap* types_ = nullptr;
  Qrbobjedit::TEditControllerAuthGroup* groups_ = nullptr;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
};

class TMixerRestrictionsFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TMixerRestrictionsFrm(QWidget* owner);
  ~TMixerRestrictionsFrm() override;

  void InitFrame() override;
  // The restriction set the list shows ("CommonRestrictions", or a wizard's own); the host
  // calls it right after making the frame.
  void SetRestrictionsName(const std::wstring& name);
  std::wstring GetRestrictionsName() const;
  // Panel3 only while the first selected object is a model object.
  void UsersMultiSelect(const Bo_ns::TObjectsList& selection);

  Qrbobjedit::TEditControllerAuthGroup* Users() const { return users_; }
  Qrbobjedit::TEditControllerMixerRestriction* Restrictions() const { return restrictions_; }

  QWidget* Panel2 = nullptr;
  QLabel* Label1 = nullptr;
  VTControls::TVTFilterableStringTree* VSTUsers = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QWidget* Panel3 = nullptr;
  QLabel* Label2 = nullptr;
  VTControls::TVTFilterableStringTree* VSTDSPRestrict = nullptr;

 private:
  Qrbobjedit::TEditControllerAuthGroup* users_ = nullptr;
  Qrbobjedit::TEditControllerMixerRestriction* restrictions_ = nullptr;
};

// Enters the five frame classes; after the settings frames, whose list pages they replace.
void RegisterSnapshotFrames();

}  // namespace Mixplan
