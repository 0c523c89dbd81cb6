#pragma once
// The pot lists of a device. TEditControllerPotCtrl lists the pot controls of the device's
// logic, each of which moves a pot when its logic signal starts; it adds, removes, cuts, copies
// and pastes them within the device's limit and opens the logic source picker for the signal
// of the first selected one. TEditControllerPotentiometer lists the pots and encoders of the
// device in the order of the project's pot catalogue, with the texts of their hardware
// definitions, and adds and removes the soft pots of the device's audio system.
#include <cstdint>
#include <string>

#include "QRBMPLogic/CtrlMPBOBase.h"

namespace Mpd_ns {
class IAudio;
class IBaseDevice;
class IEncoder;
class ILogic;
class ILogicID;
}  // namespace Mpd_ns

namespace Qrbobjedit {

// Enter the classes in the controller factory's table.
bool RegisterPotCtrlController();
bool RegisterPotentiometerController();

inline constexpr std::uint32_t kCtrlTypePotCtrl = 0x1120053;
inline constexpr std::uint32_t kCtrlTypePotentiometer = 0x1120049;
// The soft pots the potentiometer list lets a device's audio system hold: as many as the audio
// system's soft-pot list takes.
inline constexpr std::uint32_t kPotentiometerMaxSoftPots = 128;

// The logic source picker as a controller sees it: set up for a device, a destination
// capability and the logic ID to start from (null: none), then shown.
class IQRBLogicSourcePicker {
 public:
  virtual void Setup(Mpd_ns::IBaseDevice* device, std::uint32_t capability,
                     Mpd_ns::ILogicID* logicID) = 0;
  virtual void ShowPopupForm() = 0;

 protected:
  ~IQRBLogicSourcePicker() = default;
};

// The init record of a controller that opens the logic source picker for one logic signal.
struct TQRBEditCtrlInitTypeSingleLogic : TQRBEditCtrlBaseInit {
  IQRBLogicSourcePicker* logicFrame = nullptr;
  std::uint32_t capability = 0;
  // A second control of the frame (its logic link field), or none, and a text.
  void* secondControl = nullptr;
  std::wstring text;
};

// The pot-control vector that lists an object: the vector itself, or the vector that holds a
// pot control; null for anything else.
Bo_ns::IBlockObject* PotCtrlContextOf(Bo_ns::IBlockObject* object);

class TEditControllerPotCtrl : public TEditControllerMPBOBase {
 public:
  TEditControllerPotCtrl(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPotCtrl() override;

  bool GetDefaultContext(Bo_ns::IBlockObject*& out, TQRBEditControllerBase* remote) override;
  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Potentiometer Control"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  // Only pot controls.
  bool CanPasteAt(Bo_ns::IBlockObject* target) override;
  void DoCreateActions() override;
  void InitOptions() override;
  bool InitContext(TQRBEditControllerBase* remote) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePotCtrl); }

  // The handler of "Select ...": the picker set up on the first selected pot control's
  // "LogicID", then shown.
  void SelectLogicSource(TQRBECAction* sender);

  Bo_ns::IBOBaseVector* GetPotControls() const { return potControls_; }
  Mpd_ns::ILogic* GetLogicNode() const { return logicNode_; }
  std::uint32_t GetMaximum() const { return maximum_; }
  IQRBLogicSourcePicker* GetLogicFrame() const { return logicFrame_; }
  std::uint32_t GetCapability() const { return capability_; }

 private:
  std::uint32_t PotControlCount();

  Bo_ns::IBOBaseVector* potControls_ = nullptr;
  Mpd_ns::ILogic* logicNode_ = nullptr;
  std::uint32_t maximum_ = 0;
  IQRBLogicSourcePicker* logicFrame_ = nullptr;
  std::uint32_t capability_ = 0;
};

// The audio system of the device that an object belongs to; null for none.
Bo_ns::IBlockObject* PotentiometerContextOf(Bo_ns::IBlockObject* object);

class TEditControllerPotentiometer : public TEditControllerMPBOBase {
 public:
  TEditControllerPotentiometer(IQRBEC_Container* container, TQRBEditCtrlBaseInit* init);
  ~TEditControllerPotentiometer() override;

  std::wstring GetCaption() override;
  std::wstring GetElementTypeName() override { return L"Potentiometer"; }
  bool IsActionEnabled(std::uint32_t actionID, TQRBEditCtrlDragObject* parameters = nullptr) override;
  // "Label" in any case goes through the label setter.
  std::int32_t SetObjectProperty(Bo_ns::IBlockObject* element, Bo_ns::IQRBPropertyManager* manager,
                                 const std::wstring& name, const Bo_ns::TQRBPropertyData& value) override;
  std::wstring GetElementText(Bo_ns::IQRBEditObject* element, std::int32_t column) override;
  void DoCreateActions() override;
  std::wstring GetActionName(std::uint32_t actionID) override;
  std::wstring GetElementPropertyText(std::uint32_t index, const std::wstring& name) override;
  void InitOptions() override {}
  bool InitContext(TQRBEditControllerBase* remote) override;
  bool DoAddElement(Bo_ns::IQRBEditObject*& element, TQRBEditCtrlDragObject* parameters,
                    Bo_ns::IQRBEditObject* source) override;
  bool DeleteElementFromContext(TListObjectInfo& entry) override;
  // Add and Remove save the soft-pot container.
  Bo_ns::IBlockObject* GetUndoObject(std::uint32_t actionID) override;
  void FillChildList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent,
                     std::uint16_t level) override;
  std::uint32_t GetControllerTypeID() override { return ResolveTypeID(kCtrlTypePotentiometer); }

  Mpd_ns::IAudio* GetAudio() const { return audio_; }
  std::uint32_t GetMaximum() const { return maximum_; }

 private:
  std::uint32_t SoftPotCount();

  Mpd_ns::IAudio* audio_ = nullptr;
  std::uint32_t maximum_ = 0;
};

}  // namespace Qrbobjedit
