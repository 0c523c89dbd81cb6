#pragma once
// Two pages of the virtual mixer frame: TPGMRoutingFrm ("PGM Routing Rules": the mixer's rules,
// the selected rule's name and the PGM buses it denies, ticked on a bit field that sets the
// mask of every selected rule in one step) and TFixedInsertFrm ("Fixed Inserts": the mixer's
// fader layers with the insert source of the selected one, set by a drop on the source link or
// in the audio sources window). Each takes the mixer the project tree has current whenever it
// is enabled.
#include <cstdint>

#include "Mixplan/ListPagesFrame.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace Basecontrol {
class TQRBBitFieldEdit;
}

namespace QRBSourceFrames {
class TQRBAudioLink;
}

namespace Qrbobjedit {
class TEditControllerPGMRules;
class TQRBEditControllerBase;
}  // namespace Qrbobjedit

namespace Mixplan {

class TPGMRoutingFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TPGMRoutingFrm(QWidget* owner);
  ~TPGMRoutingFrm() override;

  void InitFrame() override;

  Qrbobjedit::TEditControllerPGMRules* Controller() const { return rules_; }
  Basecontrol::TQRBBitFieldEdit* BitField() const { return bits_; }
  QGroupBox* EditGroup() const { return GroupBox2; }
  QLineEdit* RuleNameEdit() const { return EditRuleName; }
  // The bit field's change: the mask of its 64 data bits on every selected rule.
  void BitFieldChange();

 private:
  void Arrange();
  void ShowRule();

  Qrbobjedit::TEditControllerPGMRules* rules_ = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QWidget* Panel2 = nullptr;
  QLineEdit* EditRuleName = nullptr;
  Basecontrol::TQRBBitFieldEdit* bits_ = nullptr;
  bool showing_ = false;
};

class TFixedInsertFrm final : public TListPagesFrm {
  Q_OBJECT

 public:
  explicit TFixedInsertFrm(QWidget* owner);
  ~TFixedInsertFrm() override;

  void InitFrame() override;

  Qrbobjedit::TQRBEditControllerBase* Controller() const { return inserts_; }
  QRBSourceFrames::TQRBAudioLink* SourceLink() const { return FixedInsertSource; }
  QWidget* EditPanel() const { return Panel2; }

 private:
  void Arrange();
  void ShowInsert();

  Qrbobjedit::TQRBEditControllerBase* inserts_ = nullptr;
  QWidget* Panel2 = nullptr;
  QRBSourceFrames::TQRBAudioLink* FixedInsertSource = nullptr;
  bool showing_ = false;
};

// The pages of both frames and their factories.
void RegisterMixerListFrames();

}  // namespace Mixplan
