#pragma once
// TDisplayFrm: the options of the panel display selected on a console module, as a sub-frame
// that a hosting frame gives its context master and its configuration: the display's
// description, its lines with whether it deviates from the default, and whether it follows the
// menu with its display mode. The configuration names the panels that show.
#include <memory>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollArea;

namespace Mpd_ns {
class IDisplay;
class IIOUnit;
}  // namespace Mpd_ns

namespace Qrb_ctrls {
class TQRBComboBox;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {
class TEditControllerDisplay;
class TEditControllerDisplayLine;
}  // namespace Qrbobjedit

namespace Mixplan {

class TDisplayFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDisplayFrm(QWidget* owner);
  ~TDisplayFrm() override;

  void PanelShown(QWidget* panel) override;
  Qrbobjedit::TEditControllerDisplay* DisplayController() const { return display_; }
  Qrbobjedit::TEditControllerDisplayLine* LineController() const { return lines_; }
  // The display selected, and the module that is the display controller's context; null when none.
  Mpd_ns::IDisplay* CurrentDisplay() const;
  Mpd_ns::IIOUnit* CurrentModule() const;

  QGroupBox* GroupBox1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* DOP_DisplayInfo = nullptr;
  QLabel* lblDisplayInfo = nullptr;
  QWidget* DOP_FaderDisplay = nullptr;
  VTControls::TVTFilterableStringTree* VSTLineMode = nullptr;
  QCheckBox* CBIndepDisplay = nullptr;
  QWidget* DOP_CentralDisplay = nullptr;
  QLabel* Label1 = nullptr;
  Qrb_ctrls::TQRBComboBox* DisplayModeBox = nullptr;
  QCheckBox* FollowMenuBox = nullptr;

 protected:
  // The list of panel names given: exactly those panels show.
  void DoSetConfigValue(void* argument) override;

 private:
  void SelectionChanged();
  // The modes the hardware database offers for the module, the display's own selected; none
  // without a display.
  void FillDisplayModes(Mpd_ns::IDisplay* shown, Mpd_ns::IIOUnit* module);

  Qrbobjedit::TEditControllerDisplay* display_ = nullptr;
  Qrbobjedit::TEditControllerDisplayLine* lines_ = nullptr;
  bool filling_ = false;
};

}  // namespace Mixplan
