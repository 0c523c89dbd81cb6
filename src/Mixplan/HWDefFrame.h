#pragma once
// THWDefFrm: the "Hardware" frame of a device. On its "Hardware" tab, the device's hardware
// units on the left (only the types the hardware database names "CORE_UNITS_VISIBLE") with the
// buttons that add and remove units under them; on the right the options of the selected unit
// above the port table of that unit. The add menu offers the types of "CORE_UNITS_INSERTABLE"
// that the "ItemFilter" setting lets through; the types of "CORE_UNITS_NOT_REMOVABLE" and the
// sub-units of other units are never removed here. The list pages registered for the frame class
// follow as further tabs.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Mixplan/BaseFrame.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabBar;

namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
}  // namespace Mpd_ns

namespace Mp_ctrls {
class TQRBEditCtrlIOUnitBrowse;
}

namespace Qrbobjedit {
class TQRBEditCtrlDragObject;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class HostedListPages;
class TIOConfigFrm;
class TUnitOptionsFrm;

class THWDefFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit THWDefFrm(QWidget* owner);
  ~THWDefFrm() override;

  Mp_ctrls::TQRBEditCtrlIOUnitBrowse* BrowseController() const { return browse_; }
  TUnitOptionsFrm* UnitOptions() const { return unitOptions_; }
  TIOConfigFrm* IOConfig() const { return ioConfig_; }
  HostedListPages* Lists() const { return lists_.get(); }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  // The types that are never removed here, as the database names them.
  const std::set<std::uint32_t>& NotRemovableTypes() const { return notRemovable_; }
  // The rule of "Remove Unit" for the controller's selection.
  bool CanRemoveSelectedUnit();
  // The caption for a device: "<type> \"<description>\", Hardware definition".
  static std::wstring CaptionOf(Mpd_ns::IBaseDevice* device);

  void InitFrame() override;
  void ExitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  std::wstring GetFrameCaption() override;

  // ---- controls, by their component names
  QTabBar* TabControl1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  VTControls::TVTFilterableStringTree* VST_CTRL_UNITS = nullptr;
  QLabel* LblOptionDialog = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* btnAdd = nullptr;
  QSplitter* Splitter1 = nullptr;
  QSplitter* Splitter3 = nullptr;
  QWidget* pnUnitOpts = nullptr;
  QWidget* Panel2 = nullptr;
  QAction* AddUnitActn = nullptr;
  QAction* DelUnitActn = nullptr;
  QAction* AddUnitContext = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* mnuAdd = nullptr;
  QAction* RemoveUnit1 = nullptr;
  QMenu* PopupMenu3 = nullptr;

 public slots:
  void AddUnitActnExecute();
  void DelUnitActnExecute();
  void PopupMenu1Popup();
  void PopupMenu3Popup();
  void LblOptionDialogClick();

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  // Fills the menu with the insertable types; false when it got no items.
  bool BuildAddMenu(QMenu* menu);
  void SelectionChanged();
  void ActionState(std::uint32_t actionID, std::uint32_t state, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  void UpdateHWFitting();

  std::set<std::uint32_t> notRemovable_;
  Mp_ctrls::TQRBEditCtrlIOUnitBrowse* browse_ = nullptr;
  TUnitOptionsFrm* unitOptions_ = nullptr;
  TIOConfigFrm* ioConfig_ = nullptr;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QWidget* Panel10 = nullptr;
  std::unique_ptr<HostedListPages> lists_;
};

// Enters the frame class "THWDefFrm" with its factory.
void RegisterHWDefFrame();

}  // namespace Mixplan
