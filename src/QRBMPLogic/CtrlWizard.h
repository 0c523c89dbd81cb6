#pragma once
// TEditControllerWizard: the controller between the configuration wizard's pages and the wizard
// data of one device. Its single element is the device's wizard data, so that an editor
// container bound to it edits the data's properties; the element settings (103 switch, 104 audio
// source, 105 logic source) go to the wizard data by element ID, and the bus settings (106 format,
// 107 talk logic, 108 value, 109 reference, 110 selector source list) to the bus its UID text
// names, each as one undo step "Set Wizard" that keeps the device list first.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IBaseDevice;
class ISumBus;
class IWizardData;
}  // namespace Mpd_ns

namespace Qrbobjedit {

inline constexpr std::uint32_t kCtrlTypeWizard = 0x1120078;
inline constexpr std::uint32_t kWizardActionSwitch = 103;
inline constexpr std::uint32_t kWizardActionAudioSource = 104;
inline constexpr std::uint32_t kWizardActionLogicSource = 105;
inline constexpr std::uint32_t kWizardActionBusEnabled = 106;
inline constexpr std::uint32_t kWizardActionBusLogic = 107;
inline constexpr std::uint32_t kWizardActionBusValue = 108;
inline constexpr std::uint32_t kWizardActionBusObject = 109;
inline constexpr std::uint32_t kWizardActionSourceList = 110;

// Enters the class in the controller factory's table.
bool RegisterWizardController();

class TEditControllerWizard : public TEditControllerMPBOBase {
 public:
  TEditControllerWizard(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerWizard() override;

  std::wstring GetElementTypeName() override { return L"Wizard"; }
  // Actions 100 to 110 are reported handled whatever their handler answers.
  bool DoOnAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters, bool& handled,
                  bool& refresh) override;
  // A bus action without wizard data, or whose UID names no bus, runs without an undo step.
  bool ExecuteAction(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  using TEditControllerMPBOBase::ExecuteAction;
  // The context as a device (a project object below one gives its device); true when the
  // device changed.
  bool InitContext(TQRBEditControllerBase* remote) override;
  // The one element: the device's wizard data.
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  void InitOptions() override;
  // The device list that holds the device, kept before each wizard action.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  std::wstring GetUndoCaption(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypeWizard); }

  Mpd_ns::IBaseDevice* GetDevice() const { return device_; }
  // The device's wizard data; null without a device.
  Mpd_ns::IWizardData* GetWizardData();
  // The device, taken again by the context's path when the one held has gone (an undo reads
  // the device list anew); null when there is none.
  Mpd_ns::IBaseDevice* LiveDevice();

 private:
  void TakeDevice(Bo_ns::IBlockObject* context);
  // 103, 104 and 105: the element ID and the value to the wizard data.
  bool SetElement(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);
  // The bus that "StrBusUID" names; null when it names none.
  static Mpd_ns::ISumBus* FindBus(TQRBEditCtrlDragObject* parameters);
  // 106 to 110.
  bool SetBus(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters);

  Mpd_ns::IBaseDevice* device_ = nullptr;
  Bo_ns::IBlockObject* deviceBlock_ = nullptr;
};

}  // namespace Qrbobjedit
