#pragma once
// The two wizard pages that show an ordinary frame of the program. They take no wizard
// controller from their host; their embedded frames edit through their own controllers.
// TWizMPIOConfigFrm: "I/O Settings", the device's I/O configuration in its wizard mode.
// TWizMPAuthFrm: "Authorisation", the user restrictions of the device's first mixer, of the
// features the hardware database lists for the wizard ("CARestrictions").
#include "Mixplan/BaseFrame.h"

namespace Bo_ns {
class IBlockObject;
}

namespace Mixplan {

class TIOConfigFrm;
class TMixerRestrictionsFrm;

class TWizMPIOConfigFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TWizMPIOConfigFrm(QWidget* owner);
  ~TWizMPIOConfigFrm() override;

  // The embedded frame shows the device in the wizard's mode.
  void InitFrame() override;
  // The embedded frame is disabled.
  void ExitFrame() override;

  TIOConfigFrm* IOConfigFrame() const { return ioConfig_; }

 private:
  TIOConfigFrm* ioConfig_ = nullptr;
};

class TWizMPAuthFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TWizMPAuthFrm(QWidget* owner);
  ~TWizMPAuthFrm() override;

  void InitFrame() override;
  void ExitFrame() override;

  // The restriction list's context: the current device's mixer 0, none without one. Always true.
  bool GetRestrictionContext(Bo_ns::IBlockObject*& out);

  TMixerRestrictionsFrm* RestrictionsFrame() const { return restrictions_; }
  QWidget* Panel1 = nullptr;

 private:
  TMixerRestrictionsFrm* restrictions_ = nullptr;
};

// Enters the wizard's pages over ordinary frames with the frame classes.
void RegisterWizardFramePages();

}  // namespace Mixplan
