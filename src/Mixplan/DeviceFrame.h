#pragma once
// The frames of a network device. TDeviceFrm is a tab host: its pages are the device's general
// options, its virtual mixers, the mixer snapshots, their channel mapping, the channel snapshot
// types, the level adjust, the web applications, the view clock format and, in the developer
// mode, the override values. A page's frame is made when its tab is shown and freed when
// another tab is shown; the list pages registered for the device frame follow the pages as
// further tabs, or on the page of the same caption.
#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>

#include "Mixplan/BaseFrame.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeView;

namespace Bo_ns {
class IBlockObject;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {
class IBaseDevice;
}

namespace Qrbobjedit {
class TEditControllerDevice;
class TEditControllerPropMan;
class TEditControllerVMixers;
class TQRBEditControllerBase;
class TQRBEditorContainer;
}  // namespace Qrbobjedit

namespace Qrb_ctrls {
class TECActionBinder;
}

namespace Qrbpotctrl {
class TQRBPotCtrl;
}

namespace Mixplan {

class HostedListPages;
class TSubFrameManager;

// Registers the device frames, the audio system frame, the clone and placeholder device frames,
// the display frame and the empty pages of the device frames' other tabs.
void RegisterDeviceFrames();
// Registers "TDisplayFrm", the display options sub-frame.
void RegisterDisplayFrame();

// The device the project tree's selection belongs to; null without one.
Mpd_ns::IBaseDevice* DeviceFrameCurrentDevice();
// "<type> \"<description>\"" of the device; empty without one.
std::wstring DeviceFrameCaptionOf(Mpd_ns::IBaseDevice* device);

class TDeviceFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDeviceFrm(QWidget* owner);
  ~TDeviceFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  void SelectObject(Bo_ns::IBlockObject* object) override;
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  Platform::LResult WndProc(std::uint32_t message, Platform::WParam wParam, Platform::LParam lParam) override;

  TSubFrameManager* Manager() const { return manager_.get(); }
  HostedListPages* Lists() const { return lists_.get(); }
  // The caption again from the current device.
  void UpdateCaption();

  QWidget* Panel1 = nullptr;
  QTabBar* DeviceTabs = nullptr;
  QWidget* TBPPanel = nullptr;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  void Dispatching(bool on);
  // The tabs and the hosted lists for the developer mode of the moment.
  void BuildTabs();

  QStackedWidget* stack_ = nullptr;
  QWidget* pageHolder_ = nullptr;
  bool developer_ = false;
  std::unique_ptr<TSubFrameManager> manager_;
  std::unique_ptr<HostedListPages> lists_;
  bool dispatching_ = false;
};

class TDeviceGeneralFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDeviceGeneralFrm(QWidget* owner);
  ~TDeviceGeneralFrm() override;

  void InitFrame() override;
  Qrbobjedit::TEditControllerDevice* Controller() const { return controller_; }
  // The controls from the controller's selection, recording nothing.
  void FillControls();

  QGroupBox* GroupBoxCommon = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* DeviceName = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* DeviceNumber = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* LastChanged = nullptr;
  QCheckBox* cbSendLogic = nullptr;
  QGroupBox* GroupComm = nullptr;
  QCheckBox* cbPVRedundancy = nullptr;
  QCheckBox* ckTFTAutoAssign = nullptr;

 private:
  void SetBoolProperty(const wchar_t* name, QCheckBox* box);

  Qrbobjedit::TEditControllerDevice* controller_ = nullptr;
};

class TDeviceLavelAdjustFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDeviceLavelAdjustFrm(QWidget* owner);
  ~TDeviceLavelAdjustFrm() override;

  void InitFrame() override;
  Qrbobjedit::TEditControllerPropMan* Controller() const { return controller_; }
  void FillControls();

  QGroupBox* GroupLevelAdjust = nullptr;
  QComboBox* cbxLvlAdjstDigt = nullptr;
  QComboBox* cbxLvlAdjstAnlg = nullptr;
  QComboBox* cbxLvlAdjstEbuR128 = nullptr;
  QGroupBox* GroupInputMeter = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PotAttack = nullptr;
  Qrbpotctrl::TQRBPotCtrl* PotRelease = nullptr;

 private:
  void LevelChosen(QComboBox* box, const wchar_t* property);
  void PotChanged(Qrbpotctrl::TQRBPotCtrl* pot, const wchar_t* property);

  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
  bool filling_ = false;
};

class TDeviceMixersFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDeviceMixersFrm(QWidget* owner);
  ~TDeviceMixersFrm() override;

  void InitFrame() override;
  Qrbobjedit::TEditControllerVMixers* Controller() const { return controller_; }
  void FillControls();

  QGroupBox* GroupBox2 = nullptr;
  QTreeView* VSTVirtualMixers = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QGroupBox* VMEditDetails = nullptr;
  QLineEdit* MixerNameEdit = nullptr;
  QLabel* Image1 = nullptr;
  QWidget* TBMemberPanel = nullptr;
  QComboBox* TBMember = nullptr;
  QWidget* Panel1 = nullptr;
  QComboBox* cbxDefaultViewtype = nullptr;
  QPlainTextEdit* MXNameWarningText = nullptr;

 private:
  // The chosen line's object written to the selected mixer's reference property, one step.
  void ReferenceChosen(QComboBox* box, const wchar_t* property, int index);

  Qrbobjedit::TEditControllerVMixers* controller_ = nullptr;
  std::unique_ptr<Qrb_ctrls::TECActionBinder> binder_;
};

// The property editors of one object of the current device over a property-manager
// controller: the web configuration (with its application tabs) and the view clock format.
class TDevicePropertyPageFrm : public TBaseFrame {
  Q_OBJECT

 public:
  explicit TDevicePropertyPageFrm(QWidget* owner);
  ~TDevicePropertyPageFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  Qrbobjedit::TEditControllerPropMan* Controller() const { return controller_; }
  Qrbobjedit::TQRBEditorContainer* Editors() const { return editors_.get(); }

  QWidget* Panel1 = nullptr;

 protected:
  // The object the page edits for the device; null leaves no context.
  virtual Bo_ns::IBlockObject* ContextFor(Mpd_ns::IBaseDevice* device) = 0;
  void BuildEditors(QWidget* panel);

  Qrbobjedit::TEditControllerPropMan* controller_ = nullptr;
  std::unique_ptr<Qrbobjedit::TQRBEditorContainer> editors_;
};

class TDeviceWebConfigFrm : public TDevicePropertyPageFrm {
  Q_OBJECT

 public:
  explicit TDeviceWebConfigFrm(QWidget* owner);
  ~TDeviceWebConfigFrm() override;

  void InitFrame() override;
  void ExitFrame() override;
  void GetSubFrames(Bo_ns::TObjectsList& list) override;
  ISubFrameManager* GetSubFrameManager() override;
  TSubFrameManager* Manager() const { return manager_.get(); }

  QWidget* Panel2 = nullptr;
  QTabBar* DeviceTabs = nullptr;
  QWidget* TBPPanel = nullptr;

 protected:
  Bo_ns::IBlockObject* ContextFor(Mpd_ns::IBaseDevice* device) override;

 private:
  std::unique_ptr<TSubFrameManager> manager_;
};

class TClockOptionsFrm : public TDevicePropertyPageFrm {
  Q_OBJECT

 public:
  explicit TClockOptionsFrm(QWidget* owner);

 protected:
  Bo_ns::IBlockObject* ContextFor(Mpd_ns::IBaseDevice* device) override;
};

}  // namespace Mixplan
