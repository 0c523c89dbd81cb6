#pragma once
// The wizard data of a device, as the rest of the model uses it.
#include <cstdint>
#include <string>

namespace Mpd_ns {

class IAudioID;
class IBaseDevice;
class IIOUnit;
class ILogicID;
class IMPObject;
class ITFTControl;
class ITFTView;
class IWizardData;
class ISumBus;
}  // namespace Mpd_ns

namespace Bo_ns {
class IQRBClass;
}

namespace Mpd_ns {

// The configuration object of a wizard device: it reads the device's units into the wizard data,
// checks and upgrades a wizard configuration. The operations stand in the order of their table.
class IWizardConfigHelper {
 public:
  virtual void SetFaderSetup(std::uint32_t /*faderModuleType*/, std::uint32_t /*faderCount*/) {}
  virtual void LeaveWizardMode() {}
  virtual bool CheckWizardMode(std::uint32_t /*version*/, std::uint32_t /*mode*/) { return false; }
  virtual bool UpdatePreConfig(std::uint32_t /*version*/) { return false; }
  virtual bool CanUpdateWizardProject(std::uint32_t /*version*/, std::uint32_t /*mode*/) {
    return true;
  }
  virtual bool InitWizardGlobalConfig() { return true; }
  virtual bool IsConfigValid(IWizardData* /*data*/) { return false; }
  virtual IIOUnit* GetFirstFaderModule() { return nullptr; }
  virtual IIOUnit* GetDeskUnit() { return nullptr; }
  virtual bool HasMADISubModule() { return false; }
  virtual bool HasGigabitAudioModule() { return false; }
  virtual ~IWizardConfigHelper() = default;
  // Tidies the channel assignment of a wizard device after its faders or channels changed.
  virtual void UpdateChannelAssignment(IBaseDevice* /*device*/) {}
};

// The logic's pair of signals that the on-air switch hands to a selector source: its audio IDs
// by position, and a switch.
class IWizardSignalPair {
 public:
  virtual IAudioID* GetAudioID(std::uint32_t provider, std::uint32_t index) = 0;
  virtual void SetSwitchedOn(bool on) = 0;

 protected:
  ~IWizardSignalPair() = default;
};

// The structural changes of a wizard device that the wizard data's value callbacks hand on; each
// answers whether the change was made. The defaults make none.
class IWizardChanges {
 public:
  virtual ~IWizardChanges() = default;
  virtual bool WizUpdateMultiIOBox(std::uint32_t /*box*/, std::uint32_t /*partType*/) {
    return false;
  }
  virtual bool WizChangeFaderCount(std::uint32_t /*count*/) { return false; }
  virtual bool WizChangeCoreType(std::uint32_t /*coreType*/) { return false; }
  virtual bool WizSetMADIOption(bool /*on*/) { return false; }
  virtual bool WizSetGigabitAudioOption(bool /*on*/) { return false; }
  virtual bool WizSetDanteAudioOption(bool /*on*/) { return false; }
  virtual bool WizSetUSB16AudioOption(bool /*on*/) { return false; }
  virtual bool WizSetAES67AudioOption(bool /*on*/) { return false; }
  virtual bool WizSetEmberOption(bool /*on*/) { return false; }
};

// The wizard's view of a device. The queries answer 0, false or null where the object cannot
// reach what they ask about.
class IWizardData {
 public:
  virtual std::uint8_t GetWizMode() = 0;
  // Takes over the project's resource file with that hash as the device's wizard logo.
  virtual void AssignLogo(IBaseDevice* device, std::uint32_t fileHash) = 0;
  virtual std::uint32_t GetMultiIOModuleCount() = 0;
  // The part of multi-I/O module n (0 when it holds none); false when there is no module n.
  virtual bool GetMultiIOModulePart(std::uint32_t n, std::uint32_t& part) = 0;
  // The wizard data's own acceptance of a hardware part.
  virtual bool AcceptsPart(std::uint32_t part) = 0;
  virtual ITFTView* GetView() = 0;
  virtual ~IWizardData() = default;

  virtual void Reset() {}
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual const IMPObject* AsMPO() const { return nullptr; }
  virtual ITFTView* GetDefaultMainView() { return nullptr; }
  virtual ITFTControl* GetDefaultStateControl() { return nullptr; }
  // The logic and audio IDs that a hardware-database keyword names below the device.
  virtual ILogicID* GetLogicIDAtDefinition(const std::wstring& /*keyword*/) { return nullptr; }
  virtual IAudioID* GetAudioIDAtDefinition(const std::wstring& /*keyword*/) { return nullptr; }
  virtual bool SetAudioIDAtDefinition(const std::wstring& /*keyword*/, IAudioID* /*id*/) {
    return false;
  }
  virtual bool SetLogicIDAtDefinition(const std::wstring& /*keyword*/, ILogicID* /*id*/) {
    return false;
  }
  virtual bool IsLogicIDAtDefinition(const std::wstring& /*keyword*/) { return false; }
  virtual bool ApplyLogicIDsAtDefinition(const std::wstring& /*keyword*/, bool /*enable*/) {
    return false;
  }
  virtual bool SetOnAirSwitchState(std::uint32_t /*state*/, IWizardSignalPair* /*pair*/) {
    return false;
  }
  virtual bool SetReferenceProperty(IMPObject* /*target*/, const std::wstring& /*name*/,
                                    IMPObject* /*source*/) {
    return false;
  }
  virtual bool SetNumberProperty(IMPObject* /*target*/, const std::wstring& /*name*/,
                                 std::uint32_t /*value*/) {
    return false;
  }
  virtual bool SetObjectProperty(IMPObject* /*target*/, const std::wstring& /*name*/,
                                 IMPObject* /*object*/) {
    return false;
  }
  virtual bool UpdateSelectorSourceList(IAudioID* /*id*/, std::uint32_t /*list*/, bool /*add*/) {
    return false;
  }
  // The buses page's writes: each answers false without a bus (or an ID), true once written.
  // Enabled: the bus's stereo format on, else mono.
  virtual bool SetBusEnabled(ISumBus* /*bus*/, bool /*enabled*/) { return false; }
  // The bus's logic property of that name ("Talk1", "Talk2") takes the logic ID.
  virtual bool SetBusLogic(ISumBus* /*bus*/, const std::wstring& /*name*/, ILogicID* /*id*/) {
    return false;
  }
  virtual bool SetBusValue(ISumBus* /*bus*/, const std::wstring& /*name*/, std::int32_t /*value*/) {
    return false;
  }
  virtual bool SetBusObject(ISumBus* /*bus*/, const std::wstring& /*name*/,
                            Bo_ns::IQRBClass* /*object*/) {
    return false;
  }
  // Adds or removes the ID in the selector source list at that position.
  virtual bool SetSourceListEntry(IAudioID* /*id*/, std::uint32_t /*list*/, bool /*add*/) {
    return false;
  }
  // The logic ID to the elements the element ID's key terms name.
  virtual bool SetElementLogicSource(const std::wstring& keyword, ILogicID* id) {
    return SetLogicIDAtDefinition(keyword, id);
  }
  virtual bool IsPartTypeInUse(std::uint32_t /*partType*/) { return false; }
  virtual std::uint32_t GetModeOfCoreType(std::uint32_t /*coreType*/) { return 0; }
  virtual bool IsNonZero(std::uint32_t /*value*/) { return false; }
  virtual std::uint32_t GetTFTDefaultViewID() { return 0; }
  virtual std::uint32_t GetMaxMultiIOBoxes(std::uint8_t /*mode*/) { return 0; }
  virtual std::uint32_t GetMultiIOBoxCount() { return 0; }
  virtual std::uint32_t GetMaxFaderModules(std::uint8_t /*mode*/) { return 0; }
  virtual bool IsMultiIOBoxAtLastFaderPort() { return false; }
  virtual std::uint32_t CountMultiIOBoxesAtFaderPorts() { return 0; }
  virtual bool IsDSPController4143() { return false; }
  virtual bool IsTFTPortUnused() { return false; }
  virtual bool IsDSPController4143Or4163() { return false; }
  virtual bool IsFaderModule(IIOUnit* /*unit*/) { return false; }
  virtual std::uint32_t GetMultiIOPort(std::uint32_t /*box*/, std::uint8_t /*mode*/,
                                       bool /*internal*/) {
    return 0;
  }
  virtual IIOUnit* GetMultiIOBox(std::uint32_t /*box*/) { return nullptr; }
  virtual std::uint32_t GetMultiIOBoxNumber(const std::wstring& /*propertyName*/) { return 0; }
  virtual std::uint32_t GetFreeMultiIOBoxNumber() { return 0; }
};

}  // namespace Mpd_ns
