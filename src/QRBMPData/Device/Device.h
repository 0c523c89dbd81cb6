#pragma once
// One device of a project: a mixing core with everything that runs on it. Its kind comes from
// the project vector that holds it; only a mixing core makes the owned sub-objects (logic,
// audio, DSP fitting, TFT scheme, I/O and web configuration), each through the class broker.
// The device streams "Name", "ProjectID" and "LastChange" (or "NO_TIME") in its "Values".
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/TreeObject.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Device/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/SyncObject.h"

namespace Bo_ns {
class TBlockFilter;
class TItemID;
class TItemIDProvider;
}  // namespace Bo_ns

namespace Hwinfo_ns {
// The plain part through which the hardware database sees a device.
class IHWDevice {
 public:
  std::uint32_t reserved[2] = {0, 0};
};
}  // namespace Hwinfo_ns

namespace Mpd_ns {

extern const Bo_ns::TQRBClassID CLSID_TBaseDevice;

// The mode word bits that make a device write "NO_TIME" in place of its last-change time.
constexpr std::uint32_t DEVICE_NO_TIME_MODES = 0x10 | 0x400 | 0x800 | 0x1000;
constexpr std::uint32_t DEVICE_NO_TIME = 0xDEADBEEF;

// Message codes of the device (texts in the model's message table).
constexpr std::uint32_t MSG_NO_LOGIC_ADDRESSES = 553779237;
constexpr std::uint32_t MSG_NO_POT_ADDRESSES = 1627521099;
constexpr std::uint32_t MSG_TEXT_TEXT = 553779246;
constexpr std::uint32_t MSG_LABEL_IN_USE = 2701262918;
// The device's own question before a rename that changes its AES67 announcements.
constexpr std::uint32_t MSG_ASK_DEVICE_RENAME_AES67 = 0x61020060;

class TBaseDevice : public TAllocProvider,
                    public Bo_ns::TTreeObject,
                    public IBaseDevice,
                    public Bo_ns::IItemIDProviding,
                    public ILogicIDProviding,
                    public Hwinfo_ns::IHWDevice {
 public:
  TBaseDevice(Bo_ns::IBlockObject* owner, std::uint32_t id);
  ~TBaseDevice() override;
  TBaseDevice(const TBaseDevice&) = delete;
  TBaseDevice& operator=(const TBaseDevice&) = delete;

  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TBaseDevice"; }

  // ---- lifecycle
  // Creates the owned sub-objects of a mixing core; nothing for the other kinds.
  virtual void CreateSubObjects();
  virtual void InitNewDevice();
  void InitAfterInsert() override;
  void BeforeDelete() override;
  void BeforeIDChange(std::uint32_t oldID, std::uint32_t* newID) override;
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  using TMPObject::CopyFrom;
  bool CopyFrom(IMPObject* source, const Bo_ns::TBlockFilterVersion* versions) override;
  // Whether no other device of the project has that name (UTF-16 code units, case-sensitive).
  bool IsNameUnique(const std::wstring& candidate);
  virtual bool HWInfoUpdateHook(std::uint32_t currentVersion, std::uint32_t newVersion);
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override {
    return HWInfoUpdateHook(oldVersion, newVersion);
  }

  // ---- stored form
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  // The device's fields in its "Values" group; kinds of devices add theirs.
  virtual void DoIOValues(Bo_ns::TBlockFilter* filter);

  // ---- model object
  IBaseDevice* GetDevice() override { return this; }
  std::wstring GetName() override;
  std::wstring GetTypeName() override { return L"Device"; }
  Bo_ns::TBVarString2* GetLabel() override { return &name_; }
  using TMPObject::GetIOUnit;
  IAllocProvider* GetAllocProvider() override { return this; }

  // ---- tree node: DSP frame, the mixers, audio, logic, TFT scheme
  unsigned GetTreeChildCount() override;
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  // ---- IItemIDProviding, ILogicIDProviding
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  std::uint32_t GetLogicProviderCount(std::uint8_t selector) override;
  ILogicIDProvider* GetLogicProvider(std::uint8_t selector, std::uint32_t index) override;

  // ---- logic addresses
  // After-load procedure: CompressLogicIDs (0), the outcome reported to the project.
  void CorrectLogicBaseAddresses();

  // ---- audio IDs
  // After-load procedure: drops output routings that no card I/O range covers.
  void RemoveInvalidOutputRoutings();

  // ---- IBaseDevice
  std::uint32_t GetLastChange() override;
  bool WriteConfigStream(Platform::Stream* stream, Bo_ns::TObjectsList* messages,
                         std::uint32_t routingOptions, bool force) override;
  ICloneConfig* GetCloneConfig() override { return nullptr; }
  IIOUnit* GetIOUnit(std::uint32_t id) override;
  bool IsConnectable(IIOUnit*, std::uint32_t, const std::wstring&, Bo_ns::TObjectsList*) override {
    return false;
  }
  bool IsConnectableToUnit(IIOUnit*, IIOUnit*, const std::wstring&, Bo_ns::TObjectsList*) override {
    return false;
  }
  std::int32_t ConnectPartsInterfaces(IIOUnit*, IIOUnit*, const std::wstring&, bool) override {
    return 0;
  }
  std::int32_t ConnectPartToInterface(IIOUnit*, IIOUnit*, std::uint32_t, bool) override {
    return 0;
  }
  void NotifyPortIdentChange(std::uint32_t, const TUnitItemIdent&, const TUnitItemIdent&) override {
  }
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  std::uint8_t GetDeviceKind() override;
  IIOConfig* GetIOConfig() override { return ioConfig_; }
  IWizardConfigHelper* GetWizardConfigHelper() override { return wizardConfig_; }
  IIOUnit* InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID, std::uint32_t modeBits,
                        std::uint32_t modeMask, std::uint32_t componentID, std::uint32_t childID,
                        std::uint32_t packageID) override;
  IVirtualMixer* GetVirtualMixer(std::uint8_t number) override;
  IFittingProcessor* GetFittingProcessor() override { return fittingProcessor_; }
  IAudio* GetAudio() override { return audio_; }
  ILogic* GetLogic() override { return logic_; }
  IWebConfig* GetWebConfig() override { return webConfig_; }
  TMPObjectVec* GetVirtualMixers() override { return &virtualMixers_; }
  TMPObjectVec* GetThirdPartyUnits() override { return &thirdPartyUnits_; }
  bool DeleteIOUnit(std::uint32_t id) override;
  ITFTView* GetTFTView(std::uint32_t id) override;
  ITFTView* AddTFTView(std::uint32_t id) override;
  bool IsDeviceObject() override { return true; }
  std::int32_t GetFittingState() override { return fittingState_; }
  std::int32_t UpdateHWFitting(bool) override { return fittingState_; }
  void GetHWFittingMessages(Bo_ns::TObjectsList*) override {}
  IBaseDevice* ResetFittingState() override;
  IWizardData* GetWizardData() override { return wizardData_; }
  void SetWizardsConfigVersion(std::uint8_t version) override;
  std::uint32_t ListConnectedPorts(IIOUnit*, const std::wstring&, Bo_ns::TObjectsList*) override {
    return 0;
  }
  Hwinfo_ns::IHWFitter* GetCurrentFitter() override;
  void NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase, std::int32_t state) override;
  IAudioIDProvider* GetOutputAudioIDProvider() override { return outputProvider_; }
  IAudioIDProvider* GetInputAudioIDProvider() override { return inputProvider_; }
  TAudioIDProviderRegister& GetProviderRegister() override { return providerRegister_; }
  void RemoveAudioID(IAudioID* removed) override;
  void RenumberAudioID(IAudioID* firstRemoved, std::uint32_t count) override;
  std::uint32_t RebuildChannelSetup(std::uint8_t) override { return 0; }
  std::uint32_t GetCoreTypeNumber() override { return 0; }
  TMPObjectVec* GetIOUnits() override { return &ioUnits_; }
  TMPObjectVec* GetSnapshotChannels() override { return &snapshotChannels_; }
  TMPObjectVec* GetVirtualKeys() override { return &virtualKeys_; }
  TMPObjectVec* GetMixerSnapshots() override { return &mixerSnapshots_; }
  TMPObjectVec* GetSnapshotChannelPositions() override { return &snapshotChannelPositions_; }
  ITFTScheme* GetTFTScheme() override { return tftScheme_; }
  const ITFTScheme* GetTFTScheme() const override { return tftScheme_; }
  IMPObject* GetDSPFrame() override { return dspFrame_; }
  bool AllowsAudioNetwork() override { return false; }
  void ListDSPModules(Bo_ns::TObjectsList*) override {}
  void UpdateAudioID(IAudioID* oldID, IAudioID* newID) override;
  TConsoleNets* GetConsoleNets() override { return nullptr; }
  std::uint32_t GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer, std::uint32_t* count) override;
  std::int32_t BeginFittingUpdate() override { return 0; }
  std::int32_t EndFittingUpdate() override { return 0; }
  void ListCompatibleUnits(std::uint32_t, IIOUnit*, Bo_ns::TObjectsList*, bool) override {}
  std::uint32_t ListCompatibleUnitsForPort(std::uint32_t, Bo_ns::TObjectsList*, bool,
                                           bool) override {
    return 0;
  }
  void ListCompatibleUnits(std::uint32_t, const std::wstring&, IIOUnit*,
                           Bo_ns::TObjectsList*) override {}
  IFaderEncoder* GetFaderEncoder(std::uint32_t) override { return nullptr; }
  std::uint32_t GetResourceCloud(std::uint32_t, Bo_ns::TObjectsList*, const std::wstring&,
                                 bool) override {
    return 0;
  }
  bool AllowsResource() override { return false; }
  bool AllowsTalkback() override { return false; }
  std::int32_t GetMaxSuperOutputFunctions() override { return 0; }
  bool IsTalkbackUsed() override { return false; }
  bool AllowsTalkbackMatrix() override { return false; }
  bool IsLogicIDVisible(std::uint32_t) override { return false; }
  bool IsTFTKeyLogicAllowed(std::uint32_t, std::uint32_t) override { return false; }
  IKeyCarrier* GetVirtualKeysCarrier() override { return keyCarrierCollector_; }
  std::uint32_t ListAllowedFaderProcessing(Bo_ns::TObjectsList*) override { return 0; }
  std::uint32_t ListAllowedFixedProcessing(Bo_ns::TObjectsList*) override { return 0; }
  std::int32_t GetMaxDeviceGlobalLogics(bool) override { return 0; }
  std::uint32_t GetHighestGlobalLogicNumber(bool) override { return 0; }
  bool AllowsLogicExchange(bool) override { return false; }
  bool HasCrossDeviceReferences(bool) override { return false; }
  std::int32_t GetMaxDeviceGlobalResources() override { return 0; }
  bool UsesMasterFunctions() override { return false; }
  bool UsesAudioNetworkParts() override { return false; }
  bool IsMatrixDevice() override { return false; }
  void DeleteConsoleNet(Bo_ns::IBlockObject*) override {}
  std::int32_t GetMaxMixers() override { return 0; }
  void SetupNewDevice() override {}
  void ExportIDList(std::vector<std::wstring>* lines) override;
  void ExportIDListLong(std::vector<std::wstring>* lines) override;
  IDisplay* GetDisplay(std::uint8_t, std::uint32_t) override { return nullptr; }
  std::uint32_t CountDisplays(std::uint8_t) override { return 0; }
  std::uint32_t RebuildInputLogicList() override { return 0; }
  std::uint32_t GetInputLogicID(std::uint32_t) override { return 0; }
  IVirtualMixer* AddVirtualMixer() override { return nullptr; }
  std::uint32_t GetUnitPortsIFList(std::uint32_t, IIOUnit*, const std::wstring&,
                                   Bo_ns::TObjectsList*) override {
    return 0;
  }
  std::wstring GetDeviceTypeText() override;
  ISnapshotPosition* GetSnapshotChannelPos(std::uint32_t) override { return nullptr; }
  std::wstring GetChannelSetupText(std::uint8_t) override { return std::wstring(); }
  void RefreshSnapshotChannels() override {}
  bool ReleaseSnapshotChannelPos(std::uint32_t) override { return false; }
  bool UpdateRoutingTables(Bo_ns::TObjectsList*) override { return true; }
  bool IsCoreDevice() override { return GetDeviceKind() == DEVKIND_NET; }
  bool IsWizTypeOne() override { return ((wizardWord_ >> 8) & 0xFF) == 1; }
  bool IsBusTypeAllowed(std::uint32_t) override { return false; }
  bool IsBusFormatAllowed(std::uint32_t, std::uint8_t) override { return false; }
  std::wstring GetEncoderBusText(std::uint32_t) override { return std::wstring(); }
  bool SetEncoderBusName(std::uint32_t, const std::wstring&) override { return false; }
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  bool SetFittingHandler(TFittingHandler handler, void* object) override;
  bool ApplyLevelToChannel(IMPChannel*, IIOUnit*) override { return false; }
  bool IsWizTypePropertyOne() override;
  std::int32_t CompressLogicIDs(std::int32_t mode) override;
  bool IsWidescreen() override { return false; }
  std::uint32_t CountUnitsOfType(std::uint16_t, std::uint8_t) override { return 0; }
  bool UsesResourceLO() override { return false; }
  void RefreshWizardData() override {}
  std::uint32_t CountGlobalLabels() override { return 0; }
  bool CheckLogicIDsUnique(bool fix, std::wstring& reportPath) override;
  Hwinfo_ns::IHWDevice* AsHWDevice() override { return this; }
  std::uint32_t SumUnitValues(std::uint32_t, Bo_ns::TObjectsList*) override { return 0; }
  TMPObjectVec* GetOverrideValues() override { return &overrideValues_; }
  bool GetOverrideValue(const std::wstring&, std::int32_t&) override { return false; }

  // The current fitter (DeviceFitter.cpp): the one the reference points at, null when it
  // points at none; the fitter made for the device takes its place. DelFitter deletes it.
  Hwinfo_ns::IHWFitter* ResolveCurrentFitter();
  void SetCurrentFitterID(std::uint32_t fitterID);
  void DelFitter();

 protected:
  // Set while the fitting is defined by later kinds (0 not fitted, 2 running, 3 failed, 4).
  std::int32_t fittingState_ = FITSTATE_NONE;

 private:
  void RegisterProperties();
  // Deletes the units, restarting after each deletion (sub-units go with their holders).
  void DeleteUnits();
  void DeleteOwnedObjects();
  // Makes an object of the class with the device as parent; null when the class is unknown.
  Bo_ns::IBlockObject* MakeChild(const Bo_ns::TQRBClassID* classID, std::uint32_t childID);
  static void BeforeNameChange(void* object, Bo_ns::IQRBProperty* property,
                               const Bo_ns::TQRBPropertyData& oldValue,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterNameChange(void* object, Bo_ns::IQRBProperty* property,
                              const Bo_ns::TQRBPropertyData& oldValue,
                              Bo_ns::TQRBPropertyData& newValue, int eventKind);

  TAudioIDProviderRegister providerRegister_;
  IAudioIDProvider* inputProvider_ = nullptr;
  IAudioIDProvider* outputProvider_ = nullptr;
  std::uint8_t forceLoadCounter_ = 0;
  Bo_ns::TBVarString2 name_;
  Bo_ns::TBVarString2 projectID_;
  std::uint8_t crossfadeByte_ = 0;
  std::uint8_t modeByte_ = 0;
  std::uint32_t optionWord_ = 0;
  std::uint32_t wizardWord_ = 0;
  IMPObject* dspFrame_ = nullptr;
  TMPObjectVec virtualMixers_;
  TMPObjectVec mixerSnapshots_;
  TMPObjectVec snapshotChannels_;
  TMPObjectVec snapshotChannelPositions_;
  TMPObjectVec virtualKeys_;
  TMPObjectVec ioUnits_;
  TMPObjectVec thirdPartyUnits_;
  TMPObjectVec faderEncoders_;
  TMPObjectVec overrideValues_;
  TFittingHandler fittingHandler_ = nullptr;
  void* fittingHandlerObject_ = nullptr;
  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDProvider_;
  IWizardData* wizardData_ = nullptr;
  Qrbutil_ns::TQRBSyncObject fitterLock_;
  std::int32_t wideScreen_ = 0x7FFFFFFA;
  ILogic* logic_ = nullptr;
  IAudio* audio_ = nullptr;
  IFittingProcessor* fittingProcessor_ = nullptr;
  ITFTScheme* tftScheme_ = nullptr;
  IKeyCarrier* keyCarrierCollector_ = nullptr;
  IIOConfig* ioConfig_ = nullptr;
  IWizardConfigHelper* wizardConfig_ = nullptr;
  // Exists only between the two halves of a device-number change.
  std::unique_ptr<std::set<ILogicID*>> renumberSet_;
  IWebConfig* webConfig_ = nullptr;
  // The name the references follow on the next change.
  std::wstring lastName_;
  bool registeredInProject_ = false;
  // The current-fitter reference ("HWI_HWFITTER"), made on first use; guarded by fitterLock_.
  std::unique_ptr<Bo_ns::TItemID> currentFitter_;
};

}  // namespace Mpd_ns
