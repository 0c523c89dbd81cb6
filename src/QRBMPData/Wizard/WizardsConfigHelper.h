#pragma once
// The device's wizard configuration helper: it reads which unit of the device plays which wizard
// role into the wizard data, checks and upgrades a wizard configuration, and offers the free
// operations with which the wizard tidies a wizard device after a change.
#include <cstdint>
#include <string>

#include "QRBMPData/Wizard/WizardDataIntf.h"

namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Bo_ns {
class IQRBPropertyManager;
}

namespace Mpd_ns {

class IAudioID;
class IBaseDevice;
class IIOUnit;
class IMPObject;
class ITFTView;
class TWizardData;

class TWizardsConfigHelper : public IWizardConfigHelper, public IWizardChanges {
 public:
  // Holds the three and owns none of them.
  TWizardsConfigHelper(TWizardData* data, Hwinfo_ns::IHWInfoDB* database, IBaseDevice* device)
      : data_(data), database_(database), device_(device) {}
  TWizardsConfigHelper(const TWizardsConfigHelper&) = delete;
  TWizardsConfigHelper& operator=(const TWizardsConfigHelper&) = delete;

  // IWizardConfigHelper
  void SetFaderSetup(std::uint32_t faderModuleType, std::uint32_t faderCount) override;
  void LeaveWizardMode() override;
  bool CheckWizardMode(std::uint32_t version, std::uint32_t mode) override;
  bool UpdatePreConfig(std::uint32_t version) override;
  bool CanUpdateWizardProject(std::uint32_t version, std::uint32_t mode) override;
  bool InitWizardGlobalConfig() override;
  bool IsConfigValid(IWizardData* data) override;
  IIOUnit* GetFirstFaderModule() override;
  IIOUnit* GetDeskUnit() override;
  bool HasMADISubModule() override;
  bool HasGigabitAudioModule() override;
  ~TWizardsConfigHelper() override = default;
  void UpdateChannelAssignment(IBaseDevice* device) override;

  // IWizardChanges: the wizard data's callbacks hand their changes on to the free operations.
  bool WizUpdateMultiIOBox(std::uint32_t box, std::uint32_t partType) override;
  bool WizChangeFaderCount(std::uint32_t count) override;
  bool WizChangeCoreType(std::uint32_t coreType) override;
  bool WizSetMADIOption(bool on) override;
  bool WizSetGigabitAudioOption(bool on) override;
  bool WizSetDanteAudioOption(bool on) override;
  bool WizSetUSB16AudioOption(bool on) override;
  bool WizSetAES67AudioOption(bool on) override;
  bool WizSetEmberOption(bool on) override;

  void DeInitWizardGlobalConfig();
  void CollectFaderModules(std::uint32_t mode, IIOUnit* core);
  void CollectMultiIOBoxes(std::uint32_t mode, IIOUnit* core);
  void ReadWizardValues(std::uint32_t mode);
  // Whether the unit is alive and of one of the types that the keyword's terms (behind the
  // current mode's prefix) name.
  bool IsUnitOfListedType(const std::wstring& keyword, IIOUnit* unit);

  TWizardData* GetWizardData() { return data_; }
  Hwinfo_ns::IHWInfoDB* GetDatabase() { return database_; }

 private:
  TWizardData* data_;
  Hwinfo_ns::IHWInfoDB* database_;
  IBaseDevice* device_;
};

// The wizard vocabulary: "WizMode%d_" in front of a key that does not begin with "WizMode".
std::wstring WizKey(std::uint32_t mode, const std::wstring& key);
// The unit of the device with the unit ID of the key, null when it has none or it is not alive.
IIOUnit* WizUnitOfKey(TWizardData* data, std::uint32_t mode, const std::wstring& key);
// The unit at the core port of the key, null when none or not alive.
IIOUnit* WizUnitAtKeyPort(TWizardData* data, IIOUnit* core, std::uint32_t mode,
                          const std::wstring& key);

bool WizSetCallbacksSuspended(TWizardData* data, bool flag);
// Writes a value of the wizard data without its events: what the helper reads from the project
// starts no change operation.
void WizSetQuietly(TWizardData* data, const std::wstring& name, std::uint32_t value);
// Finds the core (the unit of key WizMode1_DSPCtrl, else of WizMode2_DSPCtrl), sets the core role
// and "DSPControllerType", and answers the core type's mode.
std::uint32_t WizFindCoreAndMode(TWizardData* data);
std::uint32_t WizModeOfCoreType(TWizardData* data, std::uint32_t type);
std::uint32_t WizMaxMultiIOBoxes(TWizardData* data);

// The messages of the wizard's refusals and questions.
constexpr std::uint32_t WIZ_MSG_FADERS_FOR_CORE = 553779232;
constexpr std::uint32_t WIZ_MSG_BOXES_FOR_CORE = 553779233;
constexpr std::uint32_t WIZ_MSG_FADER_COUNT = 553779234;
constexpr std::uint32_t WIZ_MSG_ASK_CORE_4143 = 1627521048;
// Shows a registered message with the button letters ("" for none); the answer.
int WizShowMessage(std::uint32_t code, const wchar_t* letters);

// The device of the wizard data, null without one.
IBaseDevice* WizDeviceOf(TWizardData* data);
// A unit of the part in the part's default mode, with the requested ID while that is free;
// null when none was made.
IIOUnit* WizInsertUnit(IBaseDevice* device, std::uint32_t partType, std::int32_t requestedID = 0);
void WizUpdateDSPFitting(IBaseDevice* device);
// Connects the unit to a free port of the core over a compatible free port of the unit.
bool WizConnectPartToPort(IIOUnit* core, std::uint32_t port, IIOUnit* unit);

// Core type, fader modules and fader count.
bool WizChangeCoreType(TWizardData* data, std::uint32_t type);
bool WizChangeWizardMode(TWizardData* data, std::uint8_t mode);
bool WizChangeFaderModuleType(TWizardData* data, std::uint32_t type);
bool WizChangeFaderCount(TWizardData* data, std::uint32_t count);
void WizReconnectModulesToDesk(TWizardData* data);
bool WizReconnectToDesk(IIOUnit* unit, std::uint32_t interfaceClass, IIOUnit* desk);
// The "ViewID" of the view's container element with that ID; -1 for none.
std::int32_t WizViewIDOfElement(ITFTView* view, std::uint32_t element);

// Multi-I/O boxes, option modules and the reconnection of the core's ports. The confirmation
// mode of a box beyond the mode's maximum: 0 asks, 1 accepts, 2 refuses.
bool WizUpdateMultiIOBox(TWizardData* data, std::uint32_t n, std::uint32_t type,
                         std::uint32_t mode);
bool WizAddMultiIOBox(TWizardData* data, std::uint32_t type, std::uint32_t n);
bool WizRemoveMultiIOBox(TWizardData* data, std::uint32_t n);
std::uint32_t WizCollectInterlinkPorts(TWizardData* data);
bool WizIsInterlinkEthType(IBaseDevice* device, std::uint32_t partType);
std::wstring WizBoxLabel(std::uint32_t type, std::uint32_t n);
bool WizReconnectAllCorePorts(TWizardData* data);
bool WizReconnectUnit(TWizardData* data, IIOUnit* unit, const std::wstring& key);
bool WizSetGigabitAudioOption(TWizardData* data, bool on);
bool WizSetMADIOption(TWizardData* data, bool on);
bool WizSetDanteAudioOption(TWizardData* data, bool on);
bool WizSetAES67AudioOption(TWizardData* data, bool on);
bool WizSetUSB16AudioOption(TWizardData* data, bool on);
bool WizSetEmberOption(TWizardData* data, bool on);
// The number of the unit's input channels that got a fader channel of pool 1.
std::uint32_t WizAddChannelsToInputPool(IIOUnit* unit);

// Tidying of a wizard device after a structural change.
std::uint32_t WizUpdateChannelAssignment(IBaseDevice* device);
bool WizAssignFixedProcChannel(IBaseDevice* device);
std::uint32_t WizCleanSweeper(IBaseDevice* device);
bool WizApplyShowViewKeys(TWizardData* data);
bool WizApplyCoreStateLogics(TWizardData* data);
// Gives the device a copy of the project's resource file with that hash as its logo.
void WizAssignLogo(IBaseDevice* device, std::uint32_t fileHash);
// The named property as object (strict lookup), and as audio ID (null when it is none).
IMPObject* GetObjectProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name);
IAudioID* GetAudioIDProperty(Bo_ns::IQRBPropertyManager* properties, const std::wstring& name);

}  // namespace Mpd_ns
