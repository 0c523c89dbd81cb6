#pragma once
// The device of a project and the allocator of logic and pot address blocks, as the rest of the
// model uses them.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "Platform/Guid.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Platform {
class Stream;
struct Guid;
}

namespace Bo_ns {
class IBOBaseVector;
class IBlockObject;
class IItemIDProviding;
class TBlockStream;
class TBlockFilterRefExport;
class TObjectsList;
}  // namespace Bo_ns

namespace Qrbutil_ns {
class IQRBSyncObject;
}  // namespace Qrbutil_ns

namespace Hwinfo_ns {
class IHWDevice;
class IHWFitter;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class IAllocProvider;
class IAudio;
class IAudioID;
class IAudioIDProvider;
class IDisplay;
class IFaderEncoder;
class IFittingProcessor;
class IIOConfig;
class IIOUnit;
class IKeyCarrier;
class ILogic;
class IMPChannel;
class IMPObject;
class ISnapshotPosition;
class ITFTScheme;
class ITFTView;
class IVirtualMixer;
class IWebConfig;
class IWizardConfigHelper;
class IWizardData;
class TConsoleNets;
class TMPObjectVec;
struct TPrevTypeInfo;
struct TUnitItemIdent;

// The class IDs under which a device makes its units and the units' fader encoders.
extern const Platform::Guid CLSID_TIOUnit;
extern const Platform::Guid CLSID_TFaderEncoder;

// Device kinds, from the project vector that holds the device.
constexpr std::uint8_t DEVKIND_OTHER = 0;
constexpr std::uint8_t DEVKIND_THIRD_PARTY = 6;
constexpr std::uint8_t DEVKIND_NET = 7;
constexpr std::uint8_t DEVKIND_PLACEHOLDER = 11;
constexpr std::uint8_t DEVKIND_CLONE = 12;

// The class IDs of the device kinds that the project's device vectors make.
extern const Platform::Guid CLSID_TBaseDevice;
extern const Platform::Guid CLSID_TNetDevice;
extern const Platform::Guid CLSID_TThirdPartyDevice;
extern const Platform::Guid CLSID_TUnsupportedDevice;
extern const Platform::Guid CLSID_TCloneDevice;

// Hardware-fitting states of a device; 5 answers a request while the fitting is suspended.
constexpr std::int32_t FITSTATE_NONE = 0;
constexpr std::int32_t FITSTATE_RUNNING = 2;
constexpr std::int32_t FITSTATE_FAILED = 3;
constexpr std::int32_t FITSTATE_FITTED = 4;
constexpr std::int32_t FITSTATE_DEFERRED = 5;

// The phases of a unit's step in the device's hardware-database update: before the children
// are updated, and after.
constexpr std::uint32_t UNIT_HWUPDATE_BEFORE = 1;
constexpr std::uint32_t UNIT_HWUPDATE_AFTER = 0;

// The phases of a fitting that a fitting handler is told of: before and after each fitting.
constexpr std::int32_t FITPHASE_BEFORE = 3;
constexpr std::int32_t FITPHASE_AFTER = 4;

// Called before (FITPHASE_BEFORE) and after (FITPHASE_AFTER) each fitting of a device.
using TFittingHandler = void (*)(void* object, Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                                 std::int32_t state);

// The configuration that a clone device holds.
class ICloneConfig {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::TBlockStream* GetConfigStream() = 0;

 protected:
  ~ICloneConfig() = default;
};

// Every audio-ID provider of a device's objects.
using TAudioIDProviderRegister = std::deque<IAudioIDProvider*>;

// The lock of the unit list of the object's device; null without one. A device's list whose
// entries ask the unit list while they stream takes this lock before its own (the unit list
// comes before the device's other lists: QRBUtil/SyncObject.h).
Qrbutil_ns::IQRBSyncObject* DeviceUnitListLock(IMPObject* object);

// The device's pot list: the audio system's own list where it names one, without the audio's
// lock (units ask for their pots under the unit list's lock, and the audio's streams take that
// lock after the audio's); null without an audio system.
Bo_ns::IBOBaseVector* DevicePotList(IBaseDevice* device);

class IBaseDevice {
 public:
  virtual std::uint32_t GetLastChange() = 0;
  // The configuration for a transfer: global data "QG6", then the device; on failure the
  // stream is left empty.
  virtual bool WriteConfigStream(Platform::Stream* stream, Bo_ns::TObjectsList* messages,
                                 std::uint32_t routingOptions, bool force) = 0;
  virtual ICloneConfig* GetCloneConfig() = 0;
  virtual IIOUnit* GetIOUnit(std::uint32_t id) = 0;
  virtual bool IsConnectable(IIOUnit* unitA, std::uint32_t partB, const std::wstring& filter,
                             Bo_ns::TObjectsList* interfacesA) = 0;
  virtual bool IsConnectableToUnit(IIOUnit* unitA, IIOUnit* unitB, const std::wstring& filter,
                                   Bo_ns::TObjectsList* interfacesA) = 0;
  virtual std::int32_t ConnectPartsInterfaces(IIOUnit* unitA, IIOUnit* unitB,
                                              const std::wstring& resource, bool automatic) = 0;
  virtual std::int32_t ConnectPartToInterface(IIOUnit* unitA, IIOUnit* unitB,
                                              std::uint32_t interfaceB, bool automatic) = 0;
  virtual void NotifyPortIdentChange(std::uint32_t value, const TUnitItemIdent& first,
                                     const TUnitItemIdent& second) = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual const IMPObject* AsMPO() const = 0;
  virtual IAllocProvider* GetAllocProvider() = 0;
  virtual std::uint8_t GetDeviceKind() = 0;
  virtual IIOConfig* GetIOConfig() = 0;
  virtual IWizardConfigHelper* GetWizardConfigHelper() = 0;
  virtual IIOUnit* InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID,
                                std::uint32_t modeBits, std::uint32_t modeMask,
                                std::uint32_t componentID = 0, std::uint32_t childID = 0,
                                std::uint32_t packageID = 0) = 0;
  virtual IVirtualMixer* GetVirtualMixer(std::uint8_t number) = 0;
  virtual IFittingProcessor* GetFittingProcessor() = 0;
  virtual IAudio* GetAudio() = 0;
  virtual ILogic* GetLogic() = 0;
  // The value of a new logic ID that names the device's own signal of the kind (the logic
  // container's signal provider at that index: 3 is "Device Running"); 0 when there is none.
  virtual std::uint32_t GetNewLogicID(std::uint32_t kind) = 0;
  virtual IWebConfig* GetWebConfig() = 0;
  virtual TMPObjectVec* GetVirtualMixers() = 0;
  virtual TMPObjectVec* GetThirdPartyUnits() = 0;
  virtual bool DeleteIOUnit(std::uint32_t id) = 0;
  virtual ITFTView* GetTFTView(std::uint32_t id) = 0;
  virtual ITFTView* AddTFTView(std::uint32_t id) = 0;
  virtual bool IsDeviceObject() = 0;
  virtual std::int32_t GetFittingState() = 0;
  virtual std::int32_t UpdateHWFitting(bool flag) = 0;
  virtual void GetHWFittingMessages(Bo_ns::TObjectsList* list) = 0;
  virtual IBaseDevice* ResetFittingState() = 0;
  virtual IWizardData* GetWizardData() = 0;
  virtual void SetWizardsConfigVersion(std::uint8_t version) = 0;
  virtual std::uint32_t ListConnectedPorts(IIOUnit* unit, const std::wstring& filter,
                                           Bo_ns::TObjectsList* list) = 0;
  virtual Hwinfo_ns::IHWFitter* GetCurrentFitter() = 0;
  virtual void NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                             std::int32_t state) = 0;
  virtual IAudioIDProvider* GetOutputAudioIDProvider() = 0;
  virtual IAudioIDProvider* GetInputAudioIDProvider() = 0;
  virtual TAudioIDProviderRegister& GetProviderRegister() = 0;
  virtual void RemoveAudioID(IAudioID* removed) = 0;
  virtual void RenumberAudioID(IAudioID* firstRemoved, std::uint32_t count) = 0;
  // Whether an output routing may stand under the address: a card I/O output range of the
  // device covers it. A channel routes and an open keeps a routing by this one rule.
  virtual bool IsOutputRoutingAddress(std::uint32_t address) = 0;
  virtual std::uint32_t RebuildChannelSetup(std::uint8_t setup) = 0;
  virtual std::uint32_t GetCoreTypeNumber() = 0;
  virtual TMPObjectVec* GetIOUnits() = 0;
  virtual TMPObjectVec* GetSnapshotChannels() = 0;
  virtual TMPObjectVec* GetVirtualKeys() = 0;
  virtual TMPObjectVec* GetMixerSnapshots() = 0;
  virtual TMPObjectVec* GetSnapshotChannelPositions() = 0;
  virtual ITFTScheme* GetTFTScheme() = 0;
  virtual const ITFTScheme* GetTFTScheme() const = 0;
  virtual IMPObject* GetDSPFrame() = 0;
  virtual bool AllowsAudioNetwork() = 0;
  // Empty here; a network device lists the DSP modules of its units.
  virtual void ListDSPModules(Bo_ns::TObjectsList* list) = 0;
  // Mode 1: the device's units whose parts define the resource (such as
  // "RESOURCE.CONTROLLER_DOMAIN"); false when there is none.
  virtual bool ListUnitsByResource(std::int32_t /*mode*/, Bo_ns::TObjectsList* /*list*/,
                                   const std::wstring& /*resource*/) {
    return false;
  }
  virtual void UpdateAudioID(IAudioID* oldID, IAudioID* newID) = 0;
  virtual TConsoleNets* GetConsoleNets() = 0;
  // The console list only when it was made already; a unit being deleted must not make it.
  virtual TConsoleNets* FindConsoleNets() { return nullptr; }
  // What a unit asks of the device's consoles and of the project's device links.
  virtual IMPObject* FindUnitConsole(IIOUnit* /*unit*/) { return nullptr; }
  virtual void NoteUnitConsole(IIOUnit* /*unit*/) {}
  virtual void DeleteUnitConsole(IIOUnit* /*unit*/) {}
  virtual void SetUnitConsoleMixer(IIOUnit* /*unit*/, std::uint8_t /*mixer*/) {}
  virtual void UnitKindChanged(IIOUnit* /*unit*/, std::int32_t /*newKind*/,
                               std::int32_t /*oldKind*/) {}
  virtual void DeleteUnitLinks(IIOUnit* /*unit*/) {}
  virtual void SwitchDeviceLinkMode(IIOUnit* /*unit*/, const TPrevTypeInfo& /*previous*/) {}
  virtual std::uint32_t GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer, std::uint32_t* count) = 0;
  virtual std::int32_t BeginFittingUpdate() = 0;
  virtual std::int32_t EndFittingUpdate() = 0;
  virtual void ListCompatibleUnits(std::uint32_t interfaceID, IIOUnit* source,
                                   Bo_ns::TObjectsList* list, bool useSourcePart) = 0;
  virtual std::uint32_t ListCompatibleUnitsForPort(std::uint32_t portIdent,
                                                   Bo_ns::TObjectsList* list, bool onlyIfFree,
                                                   bool useSourcePart) = 0;
  virtual void ListCompatibleUnits(std::uint32_t partNumber, const std::wstring& resource,
                                   IIOUnit* excluded, Bo_ns::TObjectsList* list) = 0;
  virtual IFaderEncoder* GetFaderEncoder(std::uint32_t id) = 0;
  virtual std::uint32_t GetResourceCloud(std::uint32_t unitID, Bo_ns::TObjectsList* cloud,
                                         const std::wstring& resource, bool withoutFitting) = 0;
  virtual bool AllowsResource() = 0;
  virtual bool AllowsTalkback() = 0;
  virtual std::int32_t GetMaxSuperOutputFunctions() = 0;
  virtual bool IsTalkbackUsed() = 0;
  virtual bool AllowsTalkbackMatrix() = 0;
  virtual bool IsLogicIDVisible(std::uint32_t value) = 0;
  virtual bool IsTFTKeyLogicAllowed(std::uint32_t value, std::uint32_t subValue) = 0;
  virtual IKeyCarrier* GetVirtualKeysCarrier() = 0;
  virtual std::uint32_t ListAllowedFaderProcessing(Bo_ns::TObjectsList* list) = 0;
  virtual std::uint32_t ListAllowedFixedProcessing(Bo_ns::TObjectsList* list) = 0;
  virtual std::int32_t GetMaxDeviceGlobalLogics(bool send) = 0;
  virtual std::uint32_t GetHighestGlobalLogicNumber(bool send) = 0;
  virtual bool AllowsLogicExchange(bool checkSend) = 0;
  virtual bool HasCrossDeviceReferences(bool incoming) = 0;
  virtual std::int32_t GetMaxDeviceGlobalResources() = 0;
  virtual bool UsesMasterFunctions() = 0;
  virtual bool UsesAudioNetworkParts() = 0;
  virtual bool IsMatrixDevice() = 0;
  virtual void DeleteConsoleNet(Bo_ns::IBlockObject* console) = 0;
  virtual std::int32_t GetMaxMixers() = 0;
  // Empty here; a network device gives itself its first settings.
  virtual void SetupNewDevice() = 0;
  // Both do nothing when the list is null.
  virtual void ExportIDList(std::vector<std::wstring>* lines) = 0;
  virtual void ExportIDListLong(std::vector<std::wstring>* lines) = 0;
  virtual IDisplay* GetDisplay(std::uint8_t mixer, std::uint32_t index) = 0;
  virtual std::uint32_t CountDisplays(std::uint8_t mixer) = 0;
  virtual std::uint32_t RebuildInputLogicList() = 0;
  virtual std::uint32_t GetInputLogicID(std::uint32_t index) = 0;
  virtual IVirtualMixer* AddVirtualMixer() = 0;
  virtual std::uint32_t GetUnitPortsIFList(std::uint32_t mode, IIOUnit* unit,
                                           const std::wstring& filter,
                                           Bo_ns::TObjectsList* list) = 0;
  virtual std::wstring GetDeviceTypeText() = 0;
  virtual ISnapshotPosition* GetSnapshotChannelPos(std::uint32_t id) = 0;
  virtual std::wstring GetChannelSetupText(std::uint8_t setup) = 0;
  virtual void RefreshSnapshotChannels() = 0;
  virtual bool ReleaseSnapshotChannelPos(std::uint32_t id) = 0;
  virtual bool UpdateRoutingTables(Bo_ns::TObjectsList* messages) = 0;
  virtual bool IsCoreDevice() = 0;
  virtual bool IsWizTypeOne() = 0;
  virtual bool IsBusTypeAllowed(std::uint32_t busType) = 0;
  virtual bool IsBusFormatAllowed(std::uint32_t format, std::uint8_t busType) = 0;
  virtual std::wstring GetEncoderBusText(std::uint32_t bus) = 0;
  virtual bool SetEncoderBusName(std::uint32_t bus, const std::wstring& name) = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  // False when the handler equals the stored one.
  virtual bool SetFittingHandler(TFittingHandler handler, void* object) = 0;
  virtual bool ApplyLevelToChannel(IMPChannel* channel, IIOUnit* unit) = 0;
  virtual bool IsWizTypePropertyOne() = 0;
  // Mode 0 corrects blocks beyond the limit, 1 compresses; the number of reported blocks, or
  // -1 when a correction had to be given up.
  virtual std::int32_t CompressLogicIDs(std::int32_t mode) = 0;
  virtual bool IsWidescreen() = 0;
  virtual std::uint32_t CountUnitsOfType(std::uint16_t partNumber, std::uint8_t mixer) = 0;
  virtual bool UsesResourceLO() = 0;
  virtual void RefreshWizardData() = 0;
  virtual std::uint32_t CountGlobalLabels() = 0;
  // True when a report file was written; its path goes to reportPath.
  virtual bool CheckLogicIDsUnique(bool fix, std::wstring& reportPath) = 0;
  // The device's own check; a device without one passes.
  virtual bool CheckDevice() { return true; }
  // The device's modules that the firmware cannot run, one list entry each with its reason;
  // their count. A device that knows no such modules lists none.
  virtual std::uint32_t ListUnsupportedModules(std::uint32_t /*firmwareVersion*/,
                                               Bo_ns::TObjectsList* /*list*/) {
    return 0;
  }
  virtual Hwinfo_ns::IHWDevice* AsHWDevice() = 0;
  virtual std::uint32_t SumUnitValues(std::uint32_t selector, Bo_ns::TObjectsList* list) = 0;
  virtual TMPObjectVec* GetOverrideValues() = 0;
  // The override kept under the CRC-32 of the name's UTF-16 code units.
  virtual bool GetOverrideValue(const std::wstring& name, std::int32_t& value) = 0;
  // The pots of the audio system's "Pot" list, keyed by ID (= pot address); a device without
  // such a list has none.
  virtual IEncoder* GetPotByID(std::uint32_t /*id*/) { return nullptr; }
  virtual IEncoder* AddPot() { return nullptr; }
  virtual bool SetPotID(IEncoder* /*pot*/, std::uint32_t /*id*/) { return false; }
  virtual std::int32_t DeletePotByID(std::uint32_t /*id*/) { return 0; }

 protected:
  ~IBaseDevice() = default;
};

// Allocates logic and pot address blocks of a device or of the project.
class IAllocProvider {
 public:
  virtual bool CanAllocLogicBlocks(std::uint16_t length, std::uint32_t blocks) = 0;
  virtual bool CanAllocPotBlocks(std::uint16_t length, std::uint32_t blocks) = 0;
  virtual TLogicProviderIDs& GetLogicAllocList() = 0;
  virtual TLogicProviderIDs& GetLogicProviderIDs() = 0;
  // The first registered provider whose first address is the address; null when none.
  virtual ILogicProviderID* FindLogicProvider(std::uint16_t address) = 0;
  // Told whenever a registered provider's first address may have moved.
  virtual void LogicAddressesChanged() = 0;
  virtual bool GetShiftLogicBases() = 0;
  virtual void SetShiftLogicBases(bool shift) = 0;
  virtual TPotProviderIDs& GetPotProviderIDs() = 0;
  virtual TPotProviderIDs& GetPotAllocList() = 0;
  // The first registered pot provider whose first address is the address; null when none.
  virtual IPotProviderID* FindPotProvider(std::uint16_t address) {
    for (IPotProviderID* provider : GetPotProviderIDs())
      if (provider && provider->GetFirstAddress() == address) return provider;
    return nullptr;
  }
  // Told whenever a pot provider's first address or the order of the set may have changed.
  virtual void PotAddressesChanged() {}
  virtual bool GetShiftPotBases() = 0;
  virtual void SetShiftPotBases(bool shift) = 0;
  virtual void FixPotOverlaps() = 0;
  virtual std::int32_t GetMaxLogicAddress() = 0;
  virtual std::int32_t GetMaxPotAddress() = 0;
  virtual void DumpProviders(const std::wstring& prefix, Bo_ns::TBlockFilterRefExport& filter) = 0;

 protected:
  ~IAllocProvider() = default;
};

}  // namespace Mpd_ns
