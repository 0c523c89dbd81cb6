#pragma once
// The wizard's view of a device in wizard mode: sixty described properties, the units that play
// the wizard's roles, and the definitions of the hardware database that say where the wizard's
// pieces live below the device.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Project/MPXMLObject.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Bo_ns {
class IQRBProperty;
class IQRBUndoRecorder;
class TQRBPropertyData;
}  // namespace Bo_ns

namespace Mpd_ns {

class IAudio;
class IBaseDevice;
class IEncoder;
class ISelSourceList;
class IKey;
class IOutputFct;

// Module type IDs of the wizard's TFT view properties.
enum TEWizModuleTypeID : std::uint32_t {
  WIZ_MODULE_NONE = 0,
  WIZ_MODULE_CENTRAL = 21,
  WIZ_MODULE_FADER_1 = 22,
  WIZ_MODULE_FADER_2 = 23,
};

// The groups of properties that share a getter and setter; the selector tells the members of
// a group apart.
enum TEWizValueGroup : std::uint8_t {
  WIZ_VALUES_SOURCE_LIST,
  WIZ_VALUES_MODULE,
  WIZ_VALUES_BOX_AVAILABLE,
  WIZ_VALUES_BOX_LABEL,
  WIZ_VALUES_ASSIST,
  WIZ_VALUES_DEVICE_NAME,
  WIZ_VALUES_SYNC,
  WIZ_VALUES_CUESPLIT,
  WIZ_VALUES_POWER_OVERLOAD,
  WIZ_VALUES_LOGO,
};

// The output functions 1 to this (two conditions each) that the wizard pages' definitions name.
constexpr std::uint32_t kWizardPageOutputFcts = 40;

// Gives the wizard console what its monitoring, buses and on-air pages write to: the output
// functions 1 to kWizardPageOutputFcts with two conditions each, logic function 1 with four
// inputs, the cue-split potentiometer 1 and TFT view 1 with the on-air key 1 and the off-air
// key 2. What the device has already is kept. False when one of them cannot be made.
bool MakeWizardPageElements(IBaseDevice* device);

// Property names compare without regard to case.
bool WizardSameName(std::wstring_view name, std::wstring_view other);

// Bits of the wizard flag word.
constexpr std::uint32_t WIZ_FLAG_BLOCK_AVAILABILITY = 0x00000001;

class TWizardData : public TMPXMLObject, public IWizardData {
 public:
  // owner: the device's model object. Nothing is looked up here.
  explicit TWizardData(IMPObject* owner);
  // A snapshot: the source's values and roles, suspended.
  TWizardData(const TWizardData& source);
  TWizardData& operator=(const TWizardData&) = delete;
  ~TWizardData() override;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TWizardData"; }
  // None: the project's undo steps are those of the objects the callbacks change.
  Bo_ns::IQRBUndoRecorder* GetUndoManager() override;

  // IWizardData
  void Reset() override;
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  ILogicID* GetLogicIDAtDefinition(const std::wstring& keyword) override;
  IAudioID* GetAudioIDAtDefinition(const std::wstring& keyword) override;
  bool SetAudioIDAtDefinition(const std::wstring& keyword, IAudioID* id) override;
  bool SetLogicIDAtDefinition(const std::wstring& keyword, ILogicID* id) override;
  bool IsLogicIDAtDefinition(const std::wstring& keyword) override;
  bool ApplyLogicIDsAtDefinition(const std::wstring& keyword, bool enable) override;

  // The TFT defaults.
  ITFTView* GetDefaultMainView() override;
  ITFTControl* GetDefaultStateControl() override;
  virtual ITFTControl* GetDefaultPPMControl();
  std::uint32_t GetTFTDefaultViewID() override;
  // The on-air switch and the setters the wizard pages use.
  bool SetOnAirSwitchState(std::uint32_t state, IWizardSignalPair* pair) override;
  bool SetReferenceProperty(IMPObject* target, const std::wstring& name,
                            IMPObject* source) override;
  bool SetNumberProperty(IMPObject* target, const std::wstring& name,
                         std::uint32_t value) override;
  bool SetObjectProperty(IMPObject* target, const std::wstring& name, IMPObject* object) override;
  bool UpdateSelectorSourceList(IAudioID* id, std::uint32_t list, bool add) override;
  // The buses page's writes.
  bool SetBusEnabled(ISumBus* bus, bool enabled) override;
  bool SetBusLogic(ISumBus* bus, const std::wstring& name, ILogicID* id) override;
  bool SetBusValue(ISumBus* bus, const std::wstring& name, std::int32_t value) override;
  bool SetBusObject(ISumBus* bus, const std::wstring& name, Bo_ns::IQRBClass* object) override;
  bool SetSourceListEntry(IAudioID* id, std::uint32_t list, bool add) override;
  // Boxes, modules and ports. A mode of 0 is the current WizMode.
  bool IsPartTypeInUse(std::uint32_t partType) override;
  std::uint32_t GetModeOfCoreType(std::uint32_t coreType) override;
  bool IsNonZero(std::uint32_t value) override { return value != 0; }
  std::uint32_t GetMaxMultiIOBoxes(std::uint8_t mode) override;
  std::uint32_t GetMultiIOBoxCount() override;
  std::uint32_t GetMaxFaderModules(std::uint8_t mode) override;
  bool IsMultiIOBoxAtLastFaderPort() override;
  std::uint32_t CountMultiIOBoxesAtFaderPorts() override;
  bool IsDSPController4143() override;
  bool IsTFTPortUnused() override;
  bool IsDSPController4143Or4163() override;
  bool IsFaderModule(IIOUnit* unit) override;
  std::uint32_t GetMultiIOPort(std::uint32_t box, std::uint8_t mode, bool internal) override;
  virtual std::uint32_t ClearTFTPortBoxType();
  virtual std::uint32_t GetFaderModulePort(std::uint32_t index);
  IIOUnit* GetMultiIOBox(std::uint32_t box) override;
  std::uint32_t GetMultiIOBoxNumber(const std::wstring& propertyName) override;
  std::uint32_t GetFreeMultiIOBoxNumber() override;
  // The colour index of the on-air colours reaches the keys through these two.
  virtual std::uint8_t GetPropertyNotifyMode(Bo_ns::IQRBProperty* property);
  virtual void OnPropertyNotify(Bo_ns::IQRBProperty* property, std::uint32_t mode);
  std::uint32_t GetChangeNotifyMask(Bo_ns::IQRBProperty* property) override;
  void ChildPropertyChanged(Bo_ns::IQRBProperty* property, std::uint32_t changeKinds) override;

  std::wstring GetMultiIOTypePropertyName(std::uint32_t box, std::uint8_t mode);
  std::uint32_t GetMultiIOBoxNumberOfUnit(IIOUnit* unit);
  // What the core unit has at the port; null without a core unit or for port 0.
  IIOUnit* GetUnitAtPort(std::uint32_t port);

  // The changes the value callbacks hand on go here; without one none is made.
  void SetChangeOperations(IWizardChanges* changes) { changes_ = changes; }
  IWizardChanges* GetChangeOperations() { return changes_; }

  // The model's earlier names of the wizard data's queries.
  std::uint8_t GetWizMode() override { return wizMode_; }
  void AssignLogo(IBaseDevice*, std::uint32_t fileHash) override { logoHash_ = fileHash; }
  std::uint32_t GetMultiIOModuleCount() override {
    return static_cast<std::uint32_t>(multiIOBoxes_.size());
  }
  // Module n is box n + 1.
  bool GetMultiIOModulePart(std::uint32_t n, std::uint32_t& part) override;
  bool AcceptsPart(std::uint32_t part) override { return IsPartTypeInUse(part); }
  // The item-ID types of the TFT element properties ask for it while they are registered.
  ITFTView* GetView() override { return registered_ ? GetDefaultMainView() : nullptr; }
  std::uint32_t GetLogoHash() const { return logoHash_; }

  // Copies the roles, the lists and the property values of another wizard data object, and
  // leaves this one suspended. A failure leaves it unsuspended and is not passed on.
  void CopyWizardData(const TWizardData& source);
  // With set: true when none of the bits was set, which are then set. Without: true when any of
  // them was set, which are then cleared. False leaves the flag word as it was.
  bool ChangeWizardFlags(std::uint32_t bits, bool set);
  std::uint32_t GetWizardFlags() const { return wizardFlags_; }

  bool IsSuspended() const { return suspended_; }
  void SetSuspended(bool suspended) { suspended_ = suspended; }
  bool IsApplying() const { return applying_; }
  bool AreDefinitionsLoaded() const { return definitionsLoaded_; }
  std::uint32_t GetOptionBits() const { return optionBits_; }

  // The units in the wizard's roles; null when not set or no longer alive.
  IIOUnit* GetCoreUnit();
  IIOUnit* GetConsoleUnit();
  IIOUnit* GetCentralModule();
  IIOUnit* GetDSPUnit();
  IIOUnit* GetDanteUnit();
  IIOUnit* GetDeskUnit();
  IIOUnit* GetMADIModule();
  IIOUnit* GetGigabitModule();
  IIOUnit* GetDanteModule();
  IIOUnit* GetAES67Module();
  IIOUnit* GetUSB16Module();
  const std::vector<Bo_ns::IBlockObject*>& GetFaderModules() const { return faderModules_; }
  const std::vector<Bo_ns::IBlockObject*>& GetMultiIOBoxes() const { return multiIOBoxes_; }
  const std::vector<Bo_ns::IBlockObject*>& GetFurtherUnits() const { return furtherUnits_; }
  std::vector<std::uint32_t>& GetPortList() { return ports_; }

  // The roles are set by the configuration helper; null clears one.
  void SetCoreUnit(IIOUnit* unit);
  void SetConsoleUnit(IIOUnit* unit);
  void SetCentralModule(IIOUnit* unit);
  void SetDSPUnit(IIOUnit* unit);
  void SetDanteUnit(IIOUnit* unit);
  void SetDeskUnit(IIOUnit* unit);
  void SetMADIModule(IIOUnit* unit);
  void SetGigabitModule(IIOUnit* unit);
  void SetDanteModule(IIOUnit* unit);
  void SetAES67Module(IIOUnit* unit);
  void SetUSB16Module(IIOUnit* unit);
  void SetFaderModules(const std::vector<IIOUnit*>& units);
  void SetMultiIOBoxes(const std::vector<IIOUnit*>& units);
  void SetFurtherUnits(const std::vector<IIOUnit*>& units);

  // Reads the wizard's definitions of the hardware database once after each Reset.
  void LoadWizardDefinitions();
  IEncoder* GetCueSplitPot();
  IKey* GetOnAirKey();
  // The values the wizard data keeps of the project read again, quietly: the on-air and off-air
  // keys' labels as the on-air and off-air texts and the first mixer's talk attenuation (an undo
  // puts back the project's objects, not the data). Nothing while suspended or inactive.
  void ReadProjectValues();
  IKey* GetOffAirKey();
  IOutputFct* GetLeftOnAirOutputFct();
  IOutputFct* GetRightOnAirOutputFct();
  const Bo_ns::TObjectsList& GetMainViewTerms();
  const Bo_ns::TObjectsList& GetCoreTypeModeTerms();

  // Constants of the "WIZARDTYPE" group; a missing one reads 0. name has no group prefix; the
  // port and maximum forms add "_Port" and "_MAXNUMBER".
  std::int32_t GetWizardConst(const std::wstring& name);
  std::uint32_t GetWizardPort(const std::wstring& name);
  std::uint32_t GetWizardMaxNumber(const std::wstring& name);
  // The object that a hardware-database path names below the device, null for none.
  Bo_ns::IBlockObject* FindObjectAtPath(const std::wstring& path);
  // The number a logic term of an apply entry stands for.
  std::uint32_t ResolveLogicTerm(const Bo_ns::TListObject& term);

  // The module type of a wizard view property; an unknown name joins the map with 0.
  static TEWizModuleTypeID GetModuleTypeID(const std::wstring& propertyName);
  // The value as the before-events compare it: a number, the ID of an item-ID reference or the
  // ID an item-ID provider hands out.
  static std::uint32_t ValueNumber(const Bo_ns::TQRBPropertyData& value);
  // The device the data belongs to, as its parent or its parent's device; null without one.
  IBaseDevice* OwnerDevice();

 protected:
  // The change of a property whose before-event hands it on to the change operations; false
  // refuses it. oldNumber is the box's current part type for a box type.
  virtual bool HandOnChange(Bo_ns::IQRBProperty* property, std::uint32_t oldNumber,
                            std::uint32_t newNumber);
  // The stored value of a property with an after-event changed while the object is active.
  virtual void ValueChanged(Bo_ns::IQRBProperty* property, const Bo_ns::TQRBPropertyData& oldValue,
                            const Bo_ns::TQRBPropertyData& newValue);
  // The getters and setters of the properties whose values live in the project; selector 0xFF
  // for the groups without one.
  virtual bool GetSelectedValue(TEWizValueGroup group, std::uint8_t selector,
                                Bo_ns::TQRBPropertyData& out);
  virtual bool SetSelectedValue(TEWizValueGroup group, std::uint8_t selector,
                                const Bo_ns::TQRBPropertyData& in);

 private:
  friend struct TWizardDataCallbacks;

  void ClearFields();
  void RegisterProperties();
  IAudio* DeviceAudio();
  // Selector source list n of the device's audio system; null when there is none.
  ISelSourceList* SelectorSourceList(std::uint32_t n);
  // The source of list n whose left and right are the on-air output functions' audio IDs.
  IMPObject* FindOnAirSource(ISelSourceList* list);
  bool IsOnAirSourceAdded(std::uint32_t n);
  bool SetOnAirSourceAdded(std::uint32_t n, bool added);
  // The number a type property reads.
  std::uint32_t TypeNumber(const wchar_t* name);
  bool IsBoxAvailable(std::uint32_t box);
  bool GetModuleSwitch(std::uint8_t selector, bool& on);
  bool SetModuleSwitch(std::uint8_t selector, bool on);
  // The after-events of Parts that reach the project.
  void SetKeyLabel(IKey* key, const wchar_t* textProperty);
  void ApplyPPMSetting(const std::wstring& name, const Bo_ns::TQRBPropertyData& value);
  void SetUpperContainerView(const std::wstring& name, const Bo_ns::TQRBPropertyData& value);
  void MoveFaderDefaultView(const Bo_ns::TQRBPropertyData& value);
  void SetMixerValue(const wchar_t* name, const Bo_ns::TQRBPropertyData& value);
  // The device settings of the getter and setter groups without a selector.
  bool GetDeviceSetting(TEWizValueGroup group, Bo_ns::TQRBPropertyData& out);
  bool SetDeviceSetting(TEWizValueGroup group, const Bo_ns::TQRBPropertyData& in);
  bool GetAssist(std::uint8_t selector, Bo_ns::TQRBPropertyData& out);
  bool SetAssist(std::uint8_t selector, const Bo_ns::TQRBPropertyData& in);
  // The console unit's entry of the web configuration, as it is; none is made.
  IMPObject* ConsoleWebEntry();
  Hwinfo_ns::IHWInfoDB* Database();
  void ListTerms(const std::wstring& keyword, Bo_ns::TObjectsList& list);
  // The condition or logic function at a path (one of the two is set), false for neither.
  bool FindLogicTarget(const std::wstring& path, Bo_ns::IBlockObject*& condition,
                       Bo_ns::IBlockObject*& function);

  std::uint8_t wizMode_ = 0;
  std::uint32_t optionBits_ = 0;
  std::vector<Bo_ns::IBlockObject*> faderModules_;
  std::vector<Bo_ns::IBlockObject*> multiIOBoxes_;
  Bo_ns::IBlockObject* core_ = nullptr;
  Bo_ns::IBlockObject* console_ = nullptr;
  Bo_ns::IBlockObject* dsp_ = nullptr;
  Bo_ns::IBlockObject* central_ = nullptr;
  Bo_ns::IBlockObject* dante_ = nullptr;
  Bo_ns::IBlockObject* desk_ = nullptr;
  std::vector<Bo_ns::IBlockObject*> furtherUnits_;
  Bo_ns::IBlockObject* madi_ = nullptr;
  Bo_ns::IBlockObject* gigabit_ = nullptr;
  Bo_ns::IBlockObject* danteModule_ = nullptr;
  Bo_ns::IBlockObject* aes67_ = nullptr;
  Bo_ns::IBlockObject* usb16_ = nullptr;
  std::vector<std::uint32_t> ports_;
  Bo_ns::TObjectsList mainViews_;
  Bo_ns::TObjectsList coreTypeModes_;
  bool applying_ = false;
  bool suspended_ = false;
  bool definitionsLoaded_ = false;
  Bo_ns::IBlockObject* cueSplitPot_ = nullptr;
  Bo_ns::IBlockObject* onAirKey_ = nullptr;
  Bo_ns::IBlockObject* offAirKey_ = nullptr;
  Bo_ns::IBlockObject* leftOnAirOF_ = nullptr;
  Bo_ns::IBlockObject* rightOnAirOF_ = nullptr;
  std::uint32_t wizardFlags_ = 0;
  std::uint32_t logoHash_ = 0;
  IWizardChanges* changes_ = nullptr;
  // The getters look nothing up before the properties are all registered.
  bool registered_ = false;
};

}  // namespace Mpd_ns
