#pragma once
// TConsoleNetFrm: the consoles of one device. The console tabs list the mixer's consoles; the
// unit painter draws the selected console with its mounted modules, in which the user selects
// modules, keys, displays and encoders. On the right, "Properties" shows the editors of the
// selection or the display sub-frame, "Console Parts" the parts that can be mounted by drag and
// drop with the console's type and size. The drawing's menu chooses a module's fader, starts
// and cancels the assignment of a physical module, calibrates, prints and deletes modules; on
// the tabs it adds, renames and removes consoles.
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTabWidget;
class QToolButton;
class IQRBCommunicationClient;
class TQRBAsynchServiceBase;

namespace Bo_ns {
class IUndoManager;
}

namespace Mpd_ns {
class IBaseDevice;
class IConsoleNet;
class IIOUnit;
class IMPRedirector;
}  // namespace Mpd_ns

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbobjedit {
class TCtrlHWPartsTree;
class TEditControllerConsoles;
class TEditControllerConsoleUnit;
class TEditControllerEncoders;
class TEditControllerKeys;
class TQRBEditorContainer;
class THWInfoDBLinkBO;
class TQRBEditCtrlDragObject;
class TQRBEditControllerBase;
}  // namespace Qrbobjedit


namespace Unitpainter_ns {
class TQRBUnitPainter;
}

namespace VTControls {
class TVTFilterableStringTree;
}

namespace Mixplan {

class TConsUnitComboBox;
class TConsoleNetFrmPainterSetup;
class TDisplayFrm;
class TPanelOptionsFrmNet;

// The device messages of the module assignment and calibration.
inline constexpr std::uint32_t kConsAssignModuleMsg = 0xFE000008;
inline constexpr std::uint32_t kConsCalibrateTouchMsg = 0xFE000007;
inline constexpr std::uint32_t kConsCalibrateFaderMsg = 0xFE000014;
// "The assignment operation can not start. ..."
inline constexpr std::uint32_t kConsNoControllerMsg = 0xA002005C;
// "Deleting consoles effects PFader relations of modules and keys! ..."
inline constexpr std::uint32_t kConsDeleteConsolesMsg = 0x60020067;

class TConsoleNetFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TConsoleNetFrm(QWidget* owner);
  ~TConsoleNetFrm() override;

  // ---- TBaseFrame
  void InitFrame() override;
  void ExitFrame() override;
  void HandleDeviceMessage(const std::vector<std::uint8_t>& message) override;
  void SetFrameParam(std::int32_t value) override;
  void SelectObject(Bo_ns::IBlockObject* object) override;

  // ---- the frame's operations
  void SetRightTab(std::int32_t index);
  void CONC_OnSelectChanged(const Bo_ns::TObjectsList& selected);
  void DoSelect(std::uint16_t kind, Mpd_ns::TBUnitItemIdent* item);
  // The fader menu, built each time the console menu opens; onPainter: opened on the drawing.
  void FaderPopupPopup(bool onPainter);
  void OnSetFaderClick(QAction* item);
  void AssignHWModuleExecute();
  void CancelAssignHWModuleExecute();
  void CalibrateActnExecute();
  void CalibrateFaderActnExecute();
  void ActionListUpdate();
  void ConsoleModTabsChange(std::int32_t index);
  void ShowModLargActnExecute();
  // The selected module's drawing and its key labels, through the single-module print dialog.
  void PrintSingleModExecute();
  void PrintKeyLabelsExecute();
  void ActPanningOnOffExecute();
  void ActZoomInExecute();
  void ActZoomOutExecute();
  void LblOptionDialogClick();
  void ToolButton8Click();
  void ToolButton9Click();
  // The shown console's drawing as an HTML page, with or without its TFT elements, and the box.
  void ExportConsole(bool withTFT);
  // The painter's double click.
  void PainterDblClick();

  // Selects the item of the drawing (a unit with index 0 and type 1, or a key, display or
  // encoder of a unit by its index from 1) as the only selection; false when the console lists
  // no such item.
  bool SelectItem(std::uint16_t unit, std::uint16_t index, std::uint16_t type);
  // The controlling unit of the module; fills the blink set. Null when none is found.
  Mpd_ns::IIOUnit* FindControllingUnit(std::uint32_t moduleNumber);

  // The client the assignment and calibration go through; null: the application's own.
  static void SetDeviceClient(IQRBCommunicationClient* client);

  // ---- state, for the frame's own tests and the main window
  std::int32_t GetRightTab() const { return rightTab_; }
  std::uint16_t GetSelectedKind() const { return selectedKind_; }
  Mpd_ns::IIOUnit* GetSelectedModule() const { return selectedModule_; }
  std::uint8_t GetModuleFlags() const { return moduleFlags_; }
  const std::set<Mpd_ns::TUnitItemIdent>& GetBlinkSet() const { return blinkSet_; }
  bool IsExiting() const { return exiting_; }
  Mpd_ns::IConsoleNet* GetConsole() const;
  Mpd_ns::IBaseDevice* GetDevice() const;

  Unitpainter_ns::TQRBUnitPainter* Painter() const { return painter_; }
  Qrbobjedit::TEditControllerConsoles* ConsolesController() const { return consoles_.get(); }
  Qrbobjedit::TEditControllerConsoleUnit* ConsoleUnitController() const { return unit_.get(); }
  Qrbobjedit::TCtrlHWPartsTree* PartsTreeController() const { return tree_.get(); }
  Qrbobjedit::TEditControllerKeys* KeysController() const { return keys_.get(); }
  Qrbobjedit::TEditControllerEncoders* EncodersController() const { return encoders_.get(); }
  Qrbobjedit::TQRBEditorContainer* EditorContainer() const { return editors_.get(); }
  TDisplayFrm* DisplaySubFrame() const { return displayFrm_; }
  TPanelOptionsFrmNet* ModuleOptionsSubFrame() const { return panelOptions_; }
  Qrb_ctrls::TECActionBinder* ConsolesBinder() const { return consolesBinder_.get(); }
  Qrb_ctrls::TECActionBinder* UnitBinder() const { return unitBinder_.get(); }

  // ---- controls by their form names
  QWidget* pnlEdit = nullptr;
  QWidget* PanelLeft = nullptr;
  QGroupBox* GroupBoxConsoleLayout = nullptr;
  QTabBar* ConsViewTC = nullptr;
  QWidget* PanelToolsBars = nullptr;
  QWidget* ToolBar1 = nullptr;
  QWidget* ToolBar2 = nullptr;
  QToolButton* ToolButton1 = nullptr;
  QToolButton* ToolButton2 = nullptr;
  QToolButton* ToolButton3 = nullptr;
  QToolButton* ToolButton6 = nullptr;
  QToolButton* ToolButton8 = nullptr;
  QToolButton* ToolButton9 = nullptr;
  QWidget* PanelConsoleLayout = nullptr;
  QWidget* PanelCmdBtns = nullptr;
  QPushButton* BtnAddConsole = nullptr;
  QPushButton* BtnRemoveConsole = nullptr;
  QWidget* PanelRight = nullptr;
  QTabBar* ConsoleModTabs = nullptr;
  QWidget* PanelOptions = nullptr;
  QLabel* PanelOptionsCaption = nullptr;
  VTControls::TVTFilterableStringTree* VST_HWPARTS = nullptr;
  QWidget* PanelConsoleCfg = nullptr;
  QLabel* LblOptionDialog = nullptr;
  QWidget* PanelConsoleCfgTop = nullptr;
  QComboBox* cbConsoleType = nullptr;
  QComboBox* cbConsoleSize = nullptr;
  QMenu* ConsolePopup = nullptr;
  QMenu* ModuleMode = nullptr;
  QMenu* PopupMenuHWParts = nullptr;

  // ---- actions and menu items by their form names
  QAction* AssignHWModule = nullptr;
  QAction* CancelAssignHWModule = nullptr;
  QAction* CalibrateActn = nullptr;
  QAction* CalibrateFaderActn = nullptr;
  QAction* ShowModLargActn = nullptr;
  QAction* ActPanningOnOff = nullptr;
  QAction* ActZoomIn = nullptr;
  QAction* ActZoomOut = nullptr;
  QAction* PrintSingleMod = nullptr;
  QAction* PrintKeyLabels = nullptr;
  QAction* SetControlActn = nullptr;
  QAction* SetFaderActn = nullptr;
  QAction* Delete2 = nullptr;
  QAction* AddConsole1 = nullptr;
  QAction* Rename1 = nullptr;
  QAction* RemoveConsole1 = nullptr;
  QAction* ShowControllerassignment1 = nullptr;
  QAction* optShowAll = nullptr;
  QAction* optFilterCompat = nullptr;
  QAction* optShowDescr = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildForm();
  void BuildMenus();
  void BuildControllers();
  void BindControllers();
  void SetupPainter();
  void ShowConsoleMenu(const QPoint& global, bool onPainter);
  bool HasViewOfContext();
  void FitAndCenter();
  void UpdateCaption();
  void ConsoleListSelectionChanged();
  // Hands the painter the console-unit controller's console edit controller; a painter that
  // lost its edit controller (the controller renews it when it is switched off, as an undo or
  // leaving the frame does) gets its database back and its view drawn again.
  void AttachPainter();
  void ConsoleUnitSelectionChanged();
  void PartsTreeEditModeChanged();
  void KeysActionState(std::uint32_t actionID, std::uint32_t state,
                       Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool ConsolesQueryAction(std::uint32_t actionID, Qrbobjedit::TQRBEditCtrlDragObject* parameters);
  bool ConsoleUnitQueryAction(std::uint32_t actionID);
  void ShowControllerAssignmentChanged();
  // Sends the assignment or calibration message for the unit number; false when not sent.
  bool SendDeviceCommand(std::uint32_t message, std::uint16_t unitNumber);
  void HideModuleOptions();
  void PrintSelectedModule(std::int32_t kind);

  Unitpainter_ns::TQRBUnitPainter* painter_ = nullptr;
  std::int32_t rightTab_ = -1;
  bool zoomFlag_ = false;
  // The painter had an edit controller once: a later one draws the view again.
  bool painted_ = false;
  std::int32_t lastZoomed_ = -1;
  Mpd_ns::IIOUnit* selectedModule_ = nullptr;
  std::uint16_t selectedKind_ = 0;
  TDisplayFrm* displayFrm_ = nullptr;
  TPanelOptionsFrmNet* panelOptions_ = nullptr;
  std::uint32_t painterModes_ = 0x10004;
  std::set<Mpd_ns::TUnitItemIdent> blinkSet_;
  bool exiting_ = false;
  bool deleteKeyDown_ = false;
  bool menuOnPainter_ = false;
  std::unique_ptr<TQRBAsynchServiceBase> asynch_;
  std::int32_t formatter1_ = -1;
  std::int32_t formatter2_ = -1;
  std::unique_ptr<TConsoleNetFrmPainterSetup> painterSetup_;
  std::unique_ptr<TConsUnitComboBox> typeBox_;
  std::unique_ptr<TConsUnitComboBox> sizeBox_;
  std::unique_ptr<Qrbobjedit::TEditControllerEncoders> encoders_;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoles> consoles_;
  std::unique_ptr<Qrbobjedit::TEditControllerConsoleUnit> unit_;
  std::unique_ptr<Qrbobjedit::TCtrlHWPartsTree> tree_;
  std::unique_ptr<Qrbobjedit::TEditControllerKeys> keys_;
  std::unique_ptr<Qrbobjedit::THWInfoDBLinkBO> link_;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
  std::uint8_t moduleFlags_ = 0;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> consolesBinder_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> unitBinder_;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> treeBinder_;
  Mpd_ns::IMPRedirector* redirector_ = nullptr;
};

void RegisterConsoleNetFrame();

}  // namespace Mixplan
