#pragma once
// One device of a project: a mixing core with everything that runs on it. Its kind comes from
// the project vector that holds it; only a mixing core makes the owned sub-objects (logic,
// audio, DSP fitting, TFT scheme, I/O and web configuration), each through the class broker.
// The device streams "Name", "ProjectID" and "LastChange" (or "NO_TIME") in its "Values".
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/TreeObject.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Alloc/AllocProvider.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TBlockFilter;
class TItemID;
class TItemIDProvider;
template <typename T>
class TBVVector;
template <typename T, int N>
class TIBString;
}  // namespace Bo_ns

namespace Hwinfo_ns {
// The plain part through which the hardware database sees a device.
class IHWDevice {
 public:
  std::uint32_t reserved[2] = {0, 0};
};
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class TDeviceFitting;
class TDeviceMixers;
class TDeviceWizard;
class TALProcTarget;
class TNodePath;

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

// A device's unit list: it stands between the device and its units in the lock order.
class TIOUnitList final : public TMPObjectVec {
 public:
  using TMPObjectVec::TMPObjectVec;
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::UnitList; }
  // A read frees the units without their deletion steps: the device's consoles, which stand
  // for console units, are dropped with them and built again from the units read.
  void ClearWithoutNotify() override;
};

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
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::Device; }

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
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t selector) override;

  // ---- logic addresses
  // After-load procedure: CompressLogicIDs (0), the outcome reported to the project.
  void CorrectLogicBaseAddresses();

  // ---- audio IDs
  // After-load procedure: drops output routings that no card I/O range covers.
  void RemoveInvalidOutputRoutings();

  // ---- routing tables: resource routes from every unit's audio-ID providers to the master unit
  void ClearSignalRouting();
  // Fills the ports of each path, drops the paths that cannot carry the amount and keeps one per
  // bottleneck, the narrowest sufficient first; the number of paths left.
  std::uint32_t FilterResourceRoutes(std::vector<TNodePath>& paths, const std::wstring& resource,
                                     std::uint32_t required);
  bool RouteAlongPath(const TNodePath& path, IAudioIDProvider* provider);

  // ---- IBaseDevice
  std::uint32_t GetLastChange() override;
  // The findings of the device's last hardware fitting, as messages of the running task.
  void ReportHWFittingFindings();
  bool WriteConfigStream(Platform::Stream* stream, Bo_ns::TObjectsList* messages,
                         std::uint32_t routingOptions, bool force) override;
  ICloneConfig* GetCloneConfig() override { return cloneConfig_; }
  IIOUnit* GetIOUnit(std::uint32_t id) override;
  IMPObject* AsMPO() override { return this; }
  const IMPObject* AsMPO() const override { return this; }
  std::uint8_t GetDeviceKind() override;
  IIOConfig* GetIOConfig() override { return ioConfig_; }
  IWizardConfigHelper* GetWizardConfigHelper() override;
  IIOUnit* InsertIOUnit(std::uint32_t partType, std::uint32_t requestedID, std::uint32_t modeBits,
                        std::uint32_t modeMask, std::uint32_t componentID = 0,
                        std::uint32_t childID = 0, std::uint32_t packageID = 0) override;
  // a before b by an ordinal comparison of the units' names; false unless both are live units.
  static bool SortIOUnits(Bo_ns::IBlockObject* a, Bo_ns::IBlockObject* b);
  IVirtualMixer* GetVirtualMixer(std::uint8_t number) override;
  IFittingProcessor* GetFittingProcessor() override { return fittingProcessor_; }
  IAudio* GetAudio() override { return audio_; }
  ILogic* GetLogic() override { return logic_; }
  std::uint32_t GetNewLogicID(std::uint32_t kind) override;
  IWebConfig* GetWebConfig() override { return webConfig_; }
  TMPObjectVec* GetVirtualMixers() override { return &virtualMixers_; }
  TMPObjectVec* GetThirdPartyUnits() override { return &thirdPartyUnits_; }
  bool DeleteIOUnit(std::uint32_t id) override;
  ITFTView* GetTFTView(std::uint32_t id) override;
  ITFTView* AddTFTView(std::uint32_t id) override;
  bool IsDeviceObject() override { return true; }
  std::int32_t GetFittingState() override;
  IBaseDevice* ResetFittingState() override;
  IWizardData* GetWizardData() override;
  void SetWizardsConfigVersion(std::uint8_t version) override;
  Hwinfo_ns::IHWFitter* GetCurrentFitter() override;
  IAudioIDProvider* GetOutputAudioIDProvider() override { return outputProvider_; }
  IAudioIDProvider* GetInputAudioIDProvider() override { return inputProvider_; }
  TAudioIDProviderRegister& GetProviderRegister() override { return providerRegister_; }
  void RemoveAudioID(IAudioID* removed) override;
  void RenumberAudioID(IAudioID* firstRemoved, std::uint32_t count) override;
  bool IsOutputRoutingAddress(std::uint32_t address) override;
  std::uint32_t RebuildChannelSetup(std::uint8_t setup) override;
  TMPObjectVec* GetIOUnits() override { return &ioUnits_; }
  TMPObjectVec* GetSnapshotChannels() override { return &snapshotChannels_; }
  TMPObjectVec* GetVirtualKeys() override { return &virtualKeys_; }
  TMPObjectVec* GetMixerSnapshots() override { return &mixerSnapshots_; }
  TMPObjectVec* GetSnapshotChannelPositions() override { return &snapshotChannelPositions_; }
  ITFTScheme* GetTFTScheme() override { return tftScheme_; }
  const ITFTScheme* GetTFTScheme() const override { return tftScheme_; }
  IMPObject* GetDSPFrame() override { return dspFrame_; }
  void ListDSPModules(Bo_ns::TObjectsList*) override {}
  bool ListUnitsByResource(std::int32_t mode, Bo_ns::TObjectsList* list,
                           const std::wstring& resource) override;
  void UpdateAudioID(IAudioID* oldID, IAudioID* newID) override;
  std::uint32_t GetUnitOrdinal(IIOUnit* unit, std::uint8_t mixer, std::uint32_t* count) override;
  IFaderEncoder* GetFaderEncoder(std::uint32_t id) override;
  IKeyCarrier* GetVirtualKeysCarrier() override { return keyCarrierCollector_; }
  void DeleteConsoleNet(Bo_ns::IBlockObject* console) override;
  std::int32_t GetMaxMixers() override;
  void SetupNewDevice() override {}
  void ExportIDList(std::vector<std::wstring>* lines) override;
  void ExportIDListLong(std::vector<std::wstring>* lines) override;
  std::uint32_t RebuildInputLogicList() override;
  std::uint32_t GetInputLogicID(std::uint32_t index) override;
  IVirtualMixer* AddVirtualMixer() override;
  std::wstring GetDeviceTypeText() override;
  ISnapshotPosition* GetSnapshotChannelPos(std::uint32_t id) override;
  std::wstring GetChannelSetupText(std::uint8_t setup) override;
  void RefreshSnapshotChannels() override;
  bool ReleaseSnapshotChannelPos(std::uint32_t id) override;
  bool UpdateRoutingTables(Bo_ns::TObjectsList* messages) override;
  bool IsCoreDevice() override { return GetDeviceKind() == DEVKIND_NET; }
  bool IsWizTypeOne() override { return ((wizardWord_ >> 8) & 0xFF) == 1; }
  std::wstring GetEncoderBusText(std::uint32_t bus) override;
  bool SetEncoderBusName(std::uint32_t bus, const std::wstring& name) override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  bool SetFittingHandler(TFittingHandler handler, void* object) override;
  bool IsWizTypePropertyOne() override;
  std::int32_t CompressLogicIDs(std::int32_t mode) override;
  bool IsWidescreen() override;
  std::uint32_t CountUnitsOfType(std::uint16_t partNumber, std::uint8_t mixer) override;
  bool UsesResourceLO() override;
  void RefreshWizardData() override;
  bool CheckLogicIDsUnique(bool fix, std::wstring& reportPath) override;
  // ---- Limits, allowances, wizard lists, reference levels and displays of the device.
  bool AllowsTalkback() override;
  bool AllowsTalkbackMatrix() override;
  bool AllowsResource() override;
  bool AllowsAudioNetwork() override;
  bool AllowsLogicExchange(bool checkSend) override;
  std::int32_t GetMaxDeviceGlobalLogics(bool send) override;
  std::int32_t GetMaxDeviceGlobalResources() override;
  std::int32_t GetMaxSuperOutputFunctions() override;
  std::int32_t GetMaxChannelSetups();
  std::int32_t GetMaxMixerSnapshots();
  bool IsBusTypeAllowed(std::uint32_t busType) override;
  bool IsBusFormatAllowed(std::uint32_t format, std::uint8_t busType) override;
  std::uint32_t ListAllowedFixedProcessing(Bo_ns::TObjectsList* list) override;
  std::uint32_t ListAllowedFaderProcessing(Bo_ns::TObjectsList* list) override;
  void LoadWizardLists();
  bool IsLogicIDVisible(std::uint32_t value) override;
  bool IsTFTKeyLogicAllowed(std::uint32_t value, std::uint32_t subValue) override;
  std::uint32_t GetCoreTypeNumber() override;
  bool IsTalkbackUsed() override;
  bool IsMatrixDevice() override;
  bool UsesAudioNetworkParts() override;
  bool HasCrossDeviceReferences(bool incoming) override;
  bool UsesMasterFunctions() override;
  std::uint32_t GetHighestGlobalLogicNumber(bool send) override;
  std::uint32_t CountGlobalLabels() override;
  void SetDefaultLevels();
  bool SetChannelHeadroom(IMPChannel* channel, std::int8_t level, IIOUnit* unit = nullptr);
  bool ApplyLevelToChannel(IMPChannel* channel, IIOUnit* unit) override;
  IDisplay* GetDisplay(std::uint8_t mixer, std::uint32_t index) override;
  std::uint32_t CountDisplays(std::uint8_t mixer) override;
  static void AfterLevelChange(void* object, Bo_ns::IQRBProperty* property,
                               const Bo_ns::TQRBPropertyData& oldValue,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  // ---- end of limits and levels

  Hwinfo_ns::IHWDevice* AsHWDevice() override { return this; }
  std::uint32_t SumUnitValues(std::uint32_t selector, Bo_ns::TObjectsList* list) override;
  TMPObjectVec* GetOverrideValues() override { return &overrideValues_; }
  bool GetOverrideValue(const std::wstring& name, std::int32_t& value) override;
  IEncoder* GetPotByID(std::uint32_t id) override;
  IEncoder* AddPot() override;
  bool SetPotID(IEncoder* pot, std::uint32_t id) override;
  std::int32_t DeletePotByID(std::uint32_t id) override;
  // The audio system's "Pot" list; null when it has none.
  Bo_ns::IBOBaseVector* GetPotList();

  // ---- the loaded device and its kinds: mixers, queries, validation, kinds of devices
  // The device's after-read step; a mixing core validates its units.
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  // The device's item-ID provider, made when missing and marked assigned.
  void EnsureItemIDProvider();
  void ValidateUnits();
  virtual void InitSnapshotChannelPositions();
  // 2 for a network device.
  virtual std::uint32_t GetNetClassCode() { return 0; }
  // Resets the DSP fitting and fits again; the base has nothing to fit.
  virtual bool RefitDSP() { return true; }
  // The before-change step of "SendLogicControl": refuses to switch on without a free sender.
  static void SetSendLogicControl(void* object, Bo_ns::IQRBProperty* property,
                                  const Bo_ns::TQRBPropertyData& oldValue,
                                  Bo_ns::TQRBPropertyData& newValue, int eventKind);
  Bo_ns::TBVVector<Bo_ns::TIBString<std::uint32_t, 16>>* GetEncoderBusNames() {
    return encBusNames_.get();
  }
  TMPObjectVec* GetFaderEncoders() { return &faderEncoders_; }
  // The snapshot types that take part in a channel setup, as the last rebuild left them.
  const std::vector<Bo_ns::IBlockObject*>& GetChannelSetup(std::uint8_t setup);
  // The element with that ID as a block object.
  static Bo_ns::IBlockObject* ElementByID(TMPObjectVec& vector, std::uint32_t id);
  // The override of that ID through the index, rebuilt when an override changed since.
  Bo_ns::IBlockObject* OverrideByID(std::uint32_t id);
  // A new element at the end; null while the element class is not registered.
  static IMPObject* NewElement(TMPObjectVec& vector);

 protected:
  // The stored words of the kinds' records.
  std::uint8_t& ForceLoadCounterByte() { return forceLoadCounter_; }
  std::uint8_t& CrossfadeByte() { return crossfadeByte_; }
  std::uint8_t& ModeByte() { return modeByte_; }
  std::uint32_t& WizardWord() { return wizardWord_; }
  std::uint32_t& OptionWord() { return optionWord_; }
  void DeleteUnitsAsOnDelete() { DeleteUnits(); }
  // The kind of a unit as the validation reads it (5 console unit, 6 unit of another maker).
  virtual std::uint8_t UnitKindOf(IIOUnit* unit);
  // "ProjectID" from the project and the name formatted with the device ID minus 63.
  void InitNameFromNumber(const wchar_t* format);
  ICloneConfig* cloneConfig_ = nullptr;

 private:
  // Registers the after-load procedures of a device with its project (DeviceAfterLoadTarget.h).
  struct TAfterLoadTarget;
  static void RefreshWizardDataProc(TALProcTarget* target);
  // Takes the wizard refresh that a read of the device queued out of the project's queue.
  void DropQueuedWizardRefresh(IMPProject* project);
  void BuildConsolesStep();
  void ListMountedUnitsStep(IIOUnit* consoleUnit, Bo_ns::TObjectsList& list);
  void RemoveUnmountedUIUnitsStep(std::wstring& report);
  std::unique_ptr<TAfterLoadTarget> afterLoadTarget_;
  std::unique_ptr<Bo_ns::TBVVector<Bo_ns::TIBString<std::uint32_t, 16>>> encBusNames_;
  std::deque<std::uint32_t> inputLogicIDs_;

 public:
  TALProcTarget* GetAfterLoadTarget();

  // ---- hardware fitting, held by the fitting part
  std::int32_t UpdateHWFitting(bool flag) override { return DoUpdateHWFitting(flag); }
  // Fits the device unless a batch of edits holds it back (5) or a result stands.
  virtual std::int32_t DoUpdateHWFitting(bool flag);
  std::int32_t BeginFittingUpdate() override;
  std::int32_t EndFittingUpdate() override;
  void GetHWFittingMessages(Bo_ns::TObjectsList* list) override;
  void NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase, std::int32_t state) override;
  // The units that share the resource with the unit, the unit first; each unit once.
  std::uint32_t GetResourceCloud(std::uint32_t unitID, Bo_ns::TObjectsList* cloud,
                                 const std::wstring& resource, bool withoutFitting) override;
  std::int32_t ConnectPartsInterfaces(IIOUnit* unitA, IIOUnit* unitB, const std::wstring& resource,
                                      bool automatic) override;
  std::int32_t ConnectPartToInterface(IIOUnit* unitA, IIOUnit* unitB, std::uint32_t interfaceB,
                                      bool automatic) override;
  void NotifyPortIdentChange(std::uint32_t value, const TUnitItemIdent& first,
                             const TUnitItemIdent& second) override;
  // A unit of the part that the hardware database's defines name; null when none was made.
  IIOUnit* InsertIOUnitByName(const std::wstring& partName, const std::wstring& defineGroup,
                              const std::wstring& label);
  IIOUnit* InsertAndConnectIOUnit(IIOUnit* existing, const std::wstring& partName,
                                  const std::wstring& defineGroup);

  // ---- Cabling: interface compatibility, the ports of a unit, compatible units, consoles
  bool IsConnectable(IIOUnit* unitA, std::uint32_t partB, const std::wstring& filter,
                     Bo_ns::TObjectsList* interfacesA) override;
  bool IsConnectableToUnit(IIOUnit* unitA, IIOUnit* unitB, const std::wstring& filter,
                           Bo_ns::TObjectsList* interfacesA) override;
  std::uint32_t GetUnitPortsIFList(std::uint32_t mode, IIOUnit* unit, const std::wstring& filter,
                                   Bo_ns::TObjectsList* list) override;
  std::uint32_t ListConnectedPorts(IIOUnit* unit, const std::wstring& filter,
                                   Bo_ns::TObjectsList* list) override;
  void ListCompatibleUnits(std::uint32_t interfaceID, IIOUnit* source, Bo_ns::TObjectsList* list,
                           bool useSourcePart) override;
  std::uint32_t ListCompatibleUnitsForPort(std::uint32_t portIdent, Bo_ns::TObjectsList* list,
                                           bool onlyIfFree, bool useSourcePart) override;
  void ListCompatibleUnits(std::uint32_t partNumber, const std::wstring& resource,
                           IIOUnit* excluded, Bo_ns::TObjectsList* list) override;
  TConsoleNets* GetConsoleNets() override;
  TConsoleNets* FindConsoleNets() override { return consoleNets_.get(); }
  IMPObject* FindUnitConsole(IIOUnit* unit) override;
  void NoteUnitConsole(IIOUnit* unit) override;
  void DeleteUnitConsole(IIOUnit* unit) override;
  void SetUnitConsoleMixer(IIOUnit* unit, std::uint8_t mixer) override;
  void UnitKindChanged(IIOUnit* unit, std::int32_t newKind, std::int32_t oldKind) override;
  void DeleteUnitLinks(IIOUnit* unit) override;
  void SwitchDeviceLinkMode(IIOUnit* unit, const TPrevTypeInfo& previous) override;
  // The current fitter: the one the reference points at, null when it points at none; the
  // fitter made for the device takes its place. DelFitter deletes it.
  Hwinfo_ns::IHWFitter* ResolveCurrentFitter();
  void SetCurrentFitterID(std::uint32_t fitterID);
  void DelFitter();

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

  // The named parts that hold state of their own.
  std::unique_ptr<TDeviceFitting> fitting_;
  std::unique_ptr<TDeviceMixers> mixers_;
  std::unique_ptr<TDeviceWizard> wizard_;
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
  TIOUnitList ioUnits_;
  TMPObjectVec thirdPartyUnits_;
  TMPObjectVec faderEncoders_;
  TMPObjectVec overrideValues_;
  // The place of each override by its ID, the first of an ID as the vector's own search finds.
  struct TOverrideIndex {
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint32_t size = 0;
    std::unordered_map<std::uint32_t, std::uint32_t> places;
    std::mutex lock;
  } overrideIndex_;
  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDProvider_;
  // Whether a unit has a wide screen, found on the first question.
  static constexpr std::int32_t WIDESCREEN_UNKNOWN = 0x7FFFFFFA;
  std::int32_t wideScreen_ = WIDESCREEN_UNKNOWN;
  ILogic* logic_ = nullptr;
  IAudio* audio_ = nullptr;
  IFittingProcessor* fittingProcessor_ = nullptr;
  ITFTScheme* tftScheme_ = nullptr;
  IKeyCarrier* keyCarrierCollector_ = nullptr;
  IIOConfig* ioConfig_ = nullptr;
  // Exists only between the two halves of a device-number change.
  std::unique_ptr<std::set<ILogicID*>> renumberSet_;
  IWebConfig* webConfig_ = nullptr;
  // The name the references follow on the next change.
  std::wstring lastName_;
  bool registeredInProject_ = false;
  // Cabling: the consoles, derived from the console units (child 26, "ConsoleNet"), made on
  // first use.
  struct TConsoleNetsRelease {
    void operator()(TConsoleNets* nets) const;
  };
  std::unique_ptr<TConsoleNets, TConsoleNetsRelease> consoleNets_;
};

}  // namespace Mpd_ns
