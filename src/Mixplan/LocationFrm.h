#pragma once
// TLocationFrm: the general settings' "Locations" page. On the left the project's mounting
// locations with add and remove; on the right "Edit Location" for the selected one: its name,
// and the units without location beside the units placed there, moved between them with two
// buttons. The right side is enabled only while a location is selected.
#include "Mixplan/GlobalControlFrm.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Qrbobjedit {
class TEditControllerLocation;
class TEditControllerUnitsLocated;
class TEditControllerUnitsUnlocated;
}  // namespace Qrbobjedit

namespace Mixplan {

class TLocationFrm final : public TSettingsListFrm {
  Q_OBJECT

 public:
  explicit TLocationFrm(QWidget* owner);
  ~TLocationFrm() override;

  void InitFrame() override;
  void ExitFrame() override {}
  // The selection rule of the location list: the first selected location is edited.
  void ShowLocation();

  Qrbobjedit::TEditControllerLocation* LocationController() const { return locations_; }
  Qrbobjedit::TEditControllerUnitsLocated* LocatedController() const { return located_; }
  Qrbobjedit::TEditControllerUnitsUnlocated* UnlocatedController() const { return unlocated_; }

  QGroupBox* GroupBoxLDList = nullptr;
  VTControls::TVTFilterableStringTree* Locations = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnRemove = nullptr;
  QGroupBox* GroupBoxLNDetail = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* LocationLabel = nullptr;
  QLabel* Label2 = nullptr;
  VTControls::TVTFilterableStringTree* VSTUnlocated = nullptr;
  QPushButton* btnAssign = nullptr;
  QPushButton* btnUnassign = nullptr;
  VTControls::TVTFilterableStringTree* VSTLocated = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* mnuAdd = nullptr;
  QAction* mnuRemove = nullptr;

 private:
  Qrbobjedit::TEditControllerLocation* locations_ = nullptr;
  Qrbobjedit::TEditControllerUnitsLocated* located_ = nullptr;
  Qrbobjedit::TEditControllerUnitsUnlocated* unlocated_ = nullptr;
};

// Puts the frame class in place of the list frame of the same name.
void RegisterLocationFrame();

}  // namespace Mixplan
