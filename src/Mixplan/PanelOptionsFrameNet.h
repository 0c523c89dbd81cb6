#pragma once
// TPanelOptionsFrmNet: the "Module Options" of a console editor. For the console module selected
// in the console view it shows the option panels that the module's part, its kind and the
// device allow, fills them from the module, its virtual mixer and its device, and turns every
// change into an action of the console-unit controller its host hands in. On request (window
// message 1339, wParam 1) it opens the module's TFT assistant in a popup window.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Mixplan/BaseFrame.h"

class QComboBox;
class QGroupBox;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QToolButton;

namespace Bo_ns {
class IBlockObject;
}

namespace Mpd_ns {
class IBaseDevice;
class IIOUnit;
}  // namespace Mpd_ns

namespace Qrbobjedit {
class TEditControllerConsoleUnit;
class TQRBEditControllerBase;
class TQRBEdSlaveVclAdapter;
}  // namespace Qrbobjedit

namespace QRBLogicFrame {
class TQRBLogicLink;
}

namespace Mixplan {

class TPropertyFrm;
class TXMLGUIFrm;

// The window message that opens a tool window of a kind (wParam 1: the TFT assistant).
inline constexpr std::uint32_t kMsgCreateToolWindow = 1339;
// The controller kind of the TFT assistant's pages (a property-manager vector controller).
inline constexpr std::uint32_t kPOFTFTAssistantKind = 0x1120005;

// The module's kind as a console module, from its part's class: 1 a control (central) module,
// 2 a fader module, 3 a module with both, 0 any other part.
std::uint32_t PanelOptionsConsoleKind(Mpd_ns::IIOUnit* module);

class TPanelOptionsFrmNet : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TPanelOptionsFrmNet(QWidget* owner);
  ~TPanelOptionsFrmNet() override;

  // ---- called by the host
  void SetController(Qrbobjedit::TEditControllerConsoleUnit* controller);
  void SetDevice(Mpd_ns::IBaseDevice* device);
  void SetUnit(Mpd_ns::IIOUnit* module);
  Qrbobjedit::TEditControllerConsoleUnit* GetController() const { return controller_; }
  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  Mpd_ns::IIOUnit* GetUnit() const { return module_; }

  void InitFrame() override;
  void ExitFrame() override;
  void PanelShown(QWidget* panel) override;
  void PanelVisibilityChanged(QWidget* panel, bool visible) override;
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override;

  // ---- the panels
  // The names of the panels that ShowOptions chose, in their order (the spelling of the list).
  const std::vector<std::wstring>& GetOptionList() const { return options_; }
  // The names of the shown panels from the top, as registered.
  std::vector<std::wstring> ShownPanelNames() const;
  // The names of all registered panels in their order.
  std::vector<std::wstring> RegisteredPanelNames() const;
  void ShowOptions();
  void FillEncoderBuses(std::int32_t selected);
  void FillModes();
  void FillControllerUnits();
  // The TFT assistant of the module; false when the module has none or the popup failed.
  bool OpenTFTAssistant();

  // ---- handlers
  void InvertFaderClick();
  void ZeroDbAtTopClick();
  void FaderSpeedChange();
  void CBEncoderBusSelect(int index);
  void BtnRenameEncBusClick();
  void AccessViewBoxSelect(int index);
  void DefaultViewBoxSelect(int index);
  void TFTGroupBoxSelect(int index);
  void CtrlrSelectBoxChange(int index);
  void cbModesSelect(int index);
  void MuteCondition2IDChange();
  void Button1Click();
  void cbLocationSelect(int index);
  void cbAccessGroupSelect(int index);
  void FaderOffsetBoxSelect(int index);

  // ---- controls, by their component names
  QGroupBox* GroupBox1 = nullptr;
  QScrollArea* ScrollBox1 = nullptr;
  QLineEdit* ModuleType = nullptr;
  QLineEdit* ModuleID = nullptr;
  QComboBox* cbAccessGroup = nullptr;
  QLineEdit* Description = nullptr;
  QLabel* LblEncBusRange = nullptr;
  QComboBox* CBEncoderBus = nullptr;
  QToolButton* BtnRenameEncBus = nullptr;
  QCheckBox* InvertFader = nullptr;
  QSlider* FaderSpeed = nullptr;
  QCheckBox* ZeroDbAtTop = nullptr;
  QComboBox* DefaultViewBox = nullptr;
  QComboBox* AccessViewBox = nullptr;
  QLabel* Label21 = nullptr;
  QLineEdit* DefaultFaderViewNotice = nullptr;
  QComboBox* TFTGroupBox = nullptr;
  QComboBox* CtrlrSelectBox = nullptr;
  QComboBox* cbModes = nullptr;
  QLabel* Label14 = nullptr;
  QRBLogicFrame::TQRBLogicLink* MuteCondition2 = nullptr;
  QPushButton* Button1 = nullptr;
  QComboBox* cbLocation = nullptr;
  QLineEdit* UnitModID = nullptr;
  QLineEdit* TxtAccessGroupRO = nullptr;
  QComboBox* FaderOffsetBox = nullptr;
  TPropertyFrm* PropertyFrm = nullptr;
  TXMLGUIFrm* XMLOptions = nullptr;
  // The port towards the present controller unit (the Tag of CtrlrSelectBox).
  std::int32_t GetCtrlrSelectTag() const { return ctrlrTag_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // The scroll box's viewport resized (its scroll bar shown or hidden): the panels follow its width.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* MakePanel(const char* name, int height);
  void Unbind();
  void ControllerUpdate(Qrbobjedit::TQRBEditControllerBase* master, std::uint32_t reason);
  void LayoutPanels();
  void SetModuleProperty(const wchar_t* name, std::int32_t index, QComboBox* box);
  void FillProperties(QWidget* panel);
  void ShowXMLOptions(QWidget* panel);
  // A module as held across edits: its block object and its device's, taken while it lived, so
  // that whether it still exists is asked without touching the module itself.
  struct THeldModule {
    Mpd_ns::IIOUnit* unit = nullptr;
    Bo_ns::IBlockObject* object = nullptr;
    Mpd_ns::IBaseDevice* device = nullptr;
    Bo_ns::IBlockObject* deviceObject = nullptr;
  };
  // Takes a module that lives (its pointer is read).
  static THeldModule Hold(Mpd_ns::IIOUnit* module);
  // Whether the held module is still a live block object and still the device's unit of its ID.
  static bool Exists(const THeldModule& held);
  // The module shown, dropped first when it no longer exists.
  Mpd_ns::IIOUnit* LiveModule();
  // The device, dropped first when it no longer exists.
  Mpd_ns::IBaseDevice* LiveDevice();
  bool Usable();
  void KeepModuleSelected(const THeldModule& module);

  Qrbobjedit::TEditControllerConsoleUnit* controller_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEdSlaveVclAdapter> adapter_;
  Mpd_ns::IBaseDevice* device_ = nullptr;
  Bo_ns::IBlockObject* deviceObject_ = nullptr;
  Mpd_ns::IIOUnit* module_ = nullptr;
  THeldModule held_;
  std::vector<std::wstring> options_;
  std::vector<QWidget*> panels_;
  QWidget* content_ = nullptr;
  std::int32_t ctrlrTag_ = 0;
  bool filling_ = false;
  bool dispatching_ = false;
};

}  // namespace Mixplan
