#pragma once
// One hardware unit of a device, built from one part of the hardware database (TypeID) in the
// modes its ModeBits select: its channels, port connections, routing records, displays, fader
// encoders and GPIO logic ports, the IDs of its sub-units and components, its interface names
// and property words, and the unit properties that the editor shows.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Fitter/UnitPortManager.h"
#include "QRBData/BVVector.h"
#include "QRBData/VarString2.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/IOUnit/DSPModule.h"
#include "QRBMPData/IOUnit/FunctionBlockChecker.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TQRBClassBroker;
}

namespace Hwinfo_ns {
class IHWInfoRoot;
class IHWSignal;
struct TFunctionBlockFinding;
}

namespace Mpd_ns {

class IDisplay;
class IFaderEncoder;
class IKey;
class IPotID;
class TPotProviderID;
struct TUnitCarried;
// Frees what a unit carries (its key carrier, encoder blocks, kept labels).
struct TUnitCarriedDeleter {
  void operator()(TUnitCarried* carried) const;
};
class IAudioIDProvider;
class IUnitAudioBuilder;
class TIOUnitPortConnect;
class TUnitExchange;
class TUnitPorts;
class TUnitTexts;
class TSignalProvidingObject;

// Values of the PFader byte with a meaning of their own.
constexpr std::uint8_t PFADER_NEW = 252;
constexpr std::uint8_t PFADER_FROM_MOUNT = 254;
constexpr std::uint8_t PFADER_MASTER = 255;
constexpr std::uint8_t MIXER_NONE = 255;
// The part type whose channels are checked for validity after reading and after a database
// update; an invalid one is dropped.
constexpr std::uint32_t UNIT_TYPE_CHECKED_CHANNELS = 5343;
// "This object cannot be inserted. There are no more logic addresses available."
constexpr std::uint32_t kNoLogicAddressesMessage = 553779237;

// While it lives, GetHWConfigUnitID of the units of one list answers from one pass over the
// list's sub-unit lists, where each call would make its own: for a run that asks every unit of
// the list and changes no sub-unit list meanwhile (fitting). It holds for its own thread only.
class TIOUnit;
class THWConfigUnitIndex {
 public:
  explicit THWConfigUnitIndex(Bo_ns::IBOBaseVector* units);
  ~THWConfigUnitIndex();
  THWConfigUnitIndex(const THWConfigUnitIndex&) = delete;
  THWConfigUnitIndex& operator=(const THWConfigUnitIndex&) = delete;
  // The index of the list on this thread, or null.
  static THWConfigUnitIndex* Active(Bo_ns::IBOBaseVector* units);
  // The first unit of the list other than unit whose sub-unit list holds unit's ID; 0 if none.
  std::uint32_t HolderOf(TIOUnit* unit) const;

 private:
  Bo_ns::IBOBaseVector* units_;
  THWConfigUnitIndex* outer_;
  // For each sub-unit ID the units that list it, in list order.
  std::map<std::uint32_t, std::vector<TIOUnit*>> holders_;
};

class TIOUnit : public TMPXMLObject,
                public IVirtualMixerVirtualChild,
                public Hwinfo_ns::IUnitPortManager,
                public IIOUnit,
                public TDSPModule,
                public IKeyCarrier,
                public IFunctionBlockChecker,
                public ISignalProvidingObject {
 public:
  explicit TIOUnit(Bo_ns::IBlockObject* parent);
  ~TIOUnit() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnit"; }
  Qrbutil_ns::TLockLevel GetLockLevel() override { return Qrbutil_ns::TLockLevel::Unit; }

  // Stored form
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;

  // Model object
  // Without path, or for a top unit, the label; a sub-unit or component with path puts its top
  // unit's text first.
  std::wstring GetDescriptionText(bool withPath);
  std::wstring GetName() override;
  bool RunScript(Bo_ns::IQRBProperty* property, int eventKind, const std::wstring& script,
                 const Bo_ns::TQRBPropertyData& oldValue,
                 const Bo_ns::TQRBPropertyData& newValue) override;

  // Block object
  void InitAfterInsert() override;
  void AfterIDChange(std::uint32_t oldID, std::uint32_t newID) override;
  void BeforeDelete() override;

  // IVirtualMixerVirtualChild
  std::uint8_t GetMixerNumber() override { return mixer_; }
  bool SetMixerNumber(std::uint8_t number) override { return SetMixer(number); }
  IVirtualMixer* GetVirtualMixer() override;
  // True when the mixer changed; sub-units and components follow.
  virtual bool SetMixer(std::uint8_t mixer);

  // IUnitPortManager
  std::wstring GetPortTypeText(std::uint32_t port) override;
  std::wstring GetPortStateText(std::uint32_t port) override;
  bool HasGaps() override;
  std::int32_t GetResourceValue(const std::wstring& name) override;
  std::uint32_t GetTypeID() override { return typeID_; }
  std::uint32_t GetModeBits() override { return modeBits_; }
  std::uint32_t GetModeID() override;
  std::uint32_t GetDeviceNumber() override;
  Bo_ns::IBlockObject* GetUnitBlockObject() override { return this; }
  Hwinfo_ns::IHWInterface* GetMappedInterface(Hwinfo_ns::IHWInterface* interface) override;
  Hwinfo_ns::IUnitPortManager* GetPortManagerAtPort(std::uint32_t port) override;
  std::int32_t ListInterfacesOfType(const std::wstring& type, Bo_ns::TObjectsList& list,
                                    std::uint32_t flags) override;
  Hwinfo_ns::IHWDevice* GetHWDevice() override;
  // Asks the model's table of interface rules with the unit itself.
  bool CheckInterfaceRule(const std::wstring& rule, Hwinfo_ns::IUnitPortManager* other,
                          std::uint32_t value) override;

  // IIOUnit
  bool HasReservedID() override { return GetID() >= 0xFF00 && GetID() <= 0xFFFF; }
  std::uint16_t GetChildId() override { return childId_; }
  std::uint16_t GetComponentID() override { return componentID_; }
  std::uint16_t GetPackageUnitID() override;
  IIOUnit* GetPackageUnit() override;
  Hwinfo_ns::IHWPartInfo* GetPartInfo() override;
  Hwinfo_ns::IUnitPortManager* AsUnitPortManager() override { return this; }
  bool GetBusy() override;
  IMPObject* AsMPO() override { return this; }
  Bo_ns::IBOBaseVector* GetConnections() override;
  Bo_ns::IBOBaseVector* GetGPIs() override { return &gpis_; }
  Bo_ns::IBOBaseVector* GetGPOs() override { return &gpos_; }
  Bo_ns::IBOBaseVector* GetChannels() override { return &channels_; }
  Bo_ns::IBlockObject* GetSubUnitIDs() override { return &subUnits_; }
  Bo_ns::IBlockObject* GetPropertyWords() override { return &propertyWords_; }
  IIOUnit* GetTopUnit() override;
  IIOUnit* GetParentUnit() override;
  bool SetTypeID(std::uint32_t typeID, const std::uint32_t* modeID = nullptr,
                 const std::uint32_t* modeBits = nullptr,
                 const std::uint32_t* mask = nullptr) override;
  bool SetModeBits(std::uint32_t bits, std::uint32_t mask) override;
  Hwinfo_ns::IHWPartMode* GetPartMode() override;
  void ApplyPatches(Hwinfo_ns::IHWPartInfo* part, std::uint32_t version, std::uint32_t upperVersion,
                    std::uint16_t phase, Bo_ns::TObjectsList* buffer) override;
  Hwinfo_ns::IHWPartCombi* GetSubPartCombi() override;
  std::wstring GetLabelText() override { return TMPObject::GetLabel()->GetText(); }
  bool AddSubUnitID(std::uint32_t unitID) override;
  bool AddComponentID(std::uint32_t unitID) override;
  bool IsBeingDeleted() override { return GetBusy(); }
  void GetHWPartNumbers(std::uint32_t& first, std::uint32_t& second) override {
    first = typeID_;
    second = modeBits_;
  }
  std::wstring GetUnitName() override { return GetName(); }
  Bo_ns::IBlockObject* GetTFTAssistant() override;
  IKeyCarrier* AsKeyCarrier() override { return this; }
  Hwinfo_ns::IHWConfigPart* AsHWConfigPart() override { return this; }
  TDSPModule* AsDSPModule() override { return this; }
  IVirtualMixerVirtualChild* AsVirtualMixerChild() override { return this; }
  Bo_ns::TBVarString2* GetLabel() override { return TMPObject::GetLabel(); }
  // The device's TFT view of "DefaultView"; a unit whose key carrier is an assistant has the
  // assistant's view, which GetKeyCarrierAssistant answers.
  ITFTView* GetDefaultView() override;
  IKeyCarrierAssistant* GetKeyCarrierAssistant() override;
  // The console the unit is mounted in, else its own, else for a unit of kind 11 the consoles
  // of the console units at its mount ports.
  IConsoleNet* GetConsoleNet(Bo_ns::TObjectsList* list = nullptr) override;
  // A unit without fader of its own whose PFader is 254 takes the PFader of the unit at the
  // associated port of its mount.
  bool UpdatePFaderFromMount() override;
  bool HasFader() override;
  bool SetType(std::uint32_t partNumber, std::uint32_t*, Bo_ns::IBlockObject*,
               std::uint32_t) override {
    return SetTypeID(partNumber);
  }
  // The device's step between its units; the unit's own rebuild is UpdateFromHWInfo.
  void HWInfoUpdateHook(std::uint32_t phase, std::uint32_t currentVersion, std::uint32_t newVersion,
                        TUnitUpdateMap& shared) override;

  // The fader number that sub-unit childNumber takes from its parent's PFader value.
  std::uint8_t GetSubUnitPFader(std::uint16_t childNumber, std::uint8_t parentValue);
  // False for null and for a sub-unit whose parent has type 7851.
  static bool CanAssignFader(IIOUnit* unit);

  // The exchange acceptance test, the preparation and the follow-up of a type change.
  bool CheckExchangeResources(const TPrevTypeInfo& previous);
  bool ReleaseIncompatibles(const TPrevTypeInfo& previous);
  void ShowExchangeMessages(const TPrevTypeInfo& previous);
  // Rebuilds the unit from its part after a type or mode change.
  bool InitFromPart(const TPrevTypeInfo& previous);

  // Whether the device can hand out blocks of addresses (logic, or pot addresses with pots)
  // for an exchange; the device's allocator answers, nothing is reserved.
  virtual bool CanAllocate(std::uint32_t blocks, std::uint32_t length, bool pots);
  // Records a restored connection of local to port of peer; false when it cannot be made.
  virtual bool ConnectToPeer(TIOUnit* local, TIOUnit* peer, std::uint16_t port);

  // The other units named by the unit's lists, found in the unit's own vector; every unit once,
  // never the unit itself.
  std::vector<TIOUnit*> ListSubUnits();
  std::vector<TIOUnit*> ListComponents();
  // A sub-unit by "ChildId" or a component by "ComponentID"; 0 answers the unit itself.
  TIOUnit* FindSubUnitOrComponent(std::uint16_t number) override;

  // ---- rebuild from the part: pipeline, part defaults, database update and rebuild steps
  // Called with the name of each pipeline step before it runs; tests record the order.
  using TInitStepObserver = void (*)(TIOUnit* unit, const wchar_t* step);
  static void SetInitStepObserver(TInitStepObserver observer);
  // The project's database update: the structure again from the current part and mode.
  bool UpdateFromHWInfo(std::uint32_t currentVersion, std::uint32_t newVersion);
  bool DoHWInfoUpdate(std::uint32_t currentVersion, std::uint32_t newVersion) override {
    return UpdateFromHWInfo(currentVersion, newVersion);
  }
  void RestrictModeBits(Hwinfo_ns::IHWPartInfo* part);
  void InitPropertyWords(Hwinfo_ns::IHWPartInfo* part);
  void InitPropertiesFromPart(const TPrevTypeInfo& previous);
  void ApplyLevelResources();
  std::int32_t ApplyDefaultAssistant();
  void PurgeChannels();
  void SyncLinkedUnitMode(const TPrevTypeInfo& previous);
  // The same steps under the names the pipeline gives them.
  void ApplyPartMaxLevels() { ApplyLevelResources(); }
  bool InitDefaultAssistant() { return ApplyDefaultAssistant() != 0; }
  void SwitchDeviceLinkMode(const TPrevTypeInfo& previous) { SyncLinkedUnitMode(previous); }
  TIOUnit* AsIOUnit() { return this; }
  // The default view: with an assistant as key carrier the assistant's, else "DefaultView".
  ITFTView* GetDefaultTFTView() { return GetDefaultView(); }

  // The unit's pots ("ACI"), kept by the unit's own code at run time: the vector makes no
  // element by class ID and is neither written nor read.
  class TBOVecWrapACIPots : public TMPObjectVec {
   public:
    explicit TBOVecWrapACIPots(TIOUnit* unit);
    const wchar_t* GetQualifiedClassName() override {
      return L"Mpd_ns::TIOUnit::TBOVecWrapACIPots";
    }
    Bo_ns::IBlockObject* CreateElem() override { return nullptr; }
    void DoIOObject(Bo_ns::TBlockFilter*) override {}
    TIOUnit* GetUnit() { return unit_; }

   private:
    TIOUnit* unit_;
  };
  TBOVecWrapACIPots& GetACIPots() { return aciPots_; }

  // ---- texts, label rules, levels, DSP module, channel groups, fitter answers, checks
  // "Core", "I/O", "Console", else "Module" (a further mountable unit: its top unit's).
  std::wstring GetTypeName() override;
  // The fader assignment or the kind word, then the unit's description text.
  std::wstring GetDescription(int flags) override;
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  // The user's name of the interface at the port, else the interface's own, else
  // "(unknown ifc)"; empty for port 0.
  std::wstring GetInterfaceName(std::uint32_t port) override;
  // True when the unit's own entries changed; the interface's own name removes the entry.
  bool SetInterfaceName(std::uint32_t port, const std::wstring& text) override;
  // An empty label becomes the part's name and the unit's number among the units of its part.
  void InitDefaultLabel();
  bool AssignFrom(Bo_ns::IQRBEditObject* source) override;
  void AfterRead(Bo_ns::TBlockFilter* filter) override;
  // "(unknown)" without channel.
  std::wstring GetLevelText(IMPObject* channel, std::int32_t value) override;
  static std::wstring FormatLevelText(TIOUnit* unit, std::uint32_t ioType, std::int32_t maxLevel,
                                      bool output, std::int32_t value);
  // Whether the channels of those IO types differ in "Headroom".
  bool HasMixedHeadroom(const std::set<std::uint32_t>& ioTypes) override;
  // TDSPModule
  std::int32_t GetDSPCount() override;
  TDSPModuleChannels GetChannelCapacity() override;
  TDSPResource GetDSPResources(std::uint32_t slot) override;
  std::uint32_t GetModuleID() override { return GetID(); }
  bool SetChGroupSRC(std::uint32_t group, std::uint8_t value) override;
  // 0 none of the group's channels converts, 1 all, 2 some.
  std::uint8_t GetChGroupSRCState(std::uint32_t group);
  bool SetChGroupAudioGroup(std::uint32_t group, std::uint8_t value) override;
  // The word the fitter keeps on the unit (its distance from the core unit).
  void SetFittingData(std::uint32_t value) override { fittingData_ = value; }
  std::uint32_t GetFittingData() override { return fittingData_; }
  std::int32_t GetChannelBalance(std::uint32_t direction) override;
  std::uint32_t GetSubtreeWeight() override;
  bool Get48VLogicIDs(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) override;
  // The findings of the active function blocks go to the project's result infos.
  void ReportFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c);
  // The number of findings; with a list, one entry (unit ID, text, value) each.
  std::uint32_t ListFunctionBlockChecks(std::int32_t a, std::int32_t b, std::int32_t c,
                                        Bo_ns::TObjectsList* list) override;

  // ---- components, sub-units and related units
  // Rebuild the units that the part's combis of the unit's mode describe; reserved units have
  // none.
  void InitComponents(Hwinfo_ns::IHWPartInfo* part);
  void InitSubUnits(Hwinfo_ns::IHWPartInfo* part) override;
  void InitRelatedParts(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo* previous);
  // Deletes the connected related units that the previous part had and the current one lacks;
  // without keepCurrent (the unit is being deleted) those of every related part of previous.
  void RemoveRelatedParts(const TPrevTypeInfo& previous, bool keepCurrent = true);
  // 0 answers the unit itself; else the device's unit of this package with that "ComponentID".
  TIOUnit* FindComponent(std::uint16_t componentID) override;
  // Peer (port, unit) of each user connection, by mapped port or by the packed local side.
  using TUserConnectionMap = std::map<std::uint32_t, TBUnitItemIdent>;
  std::uint32_t CollectUserConnections(TUserConnectionMap* map, bool remapped);
  void RestoreUserConnections(TUserConnectionMap& remapped, TUserConnectionMap& straight);
  bool SetMappedPort(std::uint32_t connectionID, std::uint16_t port);
  void RemoveConnects() override;
  void RemoveSubUnits();
  void DeleteComponents();
  // Pairs (from, to) of child or component IDs, from the part options of the last exchange.
  std::vector<std::pair<std::uint32_t, std::uint32_t>>& GetUserConnectionOptions();

  std::uint8_t GetPFader() const { return pFader_; }
  std::uint16_t GetMaxLevels() const { return maxLevels_; }
  std::uint8_t GetKeyCarrierMode() const { return keyCarrierMode_; }
  Bo_ns::TBVVector<std::uint32_t>& GetSubUnitList() { return subUnits_; }
  Bo_ns::TBVVector<std::uint32_t>& GetComponentList() { return components_; }
  Bo_ns::TBVVector<std::uint32_t>& GetPropertyWordList() { return propertyWords_; }
  TMPObjectVec& GetRoutings() { return routings_; }
  TMPObjectVec& GetRoutingAddrs() { return routingAddrs_; }
  TMPObjectVec& GetDisplays() { return displays_; }
  Bo_ns::IBOBaseVector& GetInterfaceNames();
  TUnitTexts& GetTexts() { return *texts_; }
  TUnitPorts& GetPorts() { return *ports_; }
  Bo_ns::TBVarString2& GetLocation() { return location_; }

  // ---- What the unit carries: key carrier, displays, faders and encoders, GPIO from the part.
  // Key carrier (mode 0 unit carrier, 1 TFT assistant; flags 1 take over the keys, 2 build the
  // assistant and the keys, 4 clear the old carrier first).
  bool InitKeyCarrier(std::uint8_t mode, std::uint32_t flags) override;
  // "KeyCarrierMode": a new mode makes its carrier (taking the keys over), reading rebuilds it.
  static void KeyCarrierModeHandler(void* self, Bo_ns::IQRBProperty*,
                                    const Bo_ns::TQRBPropertyData& oldValue,
                                    Bo_ns::TQRBPropertyData& newValue, int eventKind);
  int GetKeyCarrierKind();
  bool SharesStripKeys() override;
  std::int32_t GetMaxFaderLayers() override;
  Bo_ns::IBOBaseVector* GetKeys() override;
  IKey* GetKeyByID(std::uint32_t number) override;
  IKey* InsertIndependentKey(std::uint32_t number) override;
  bool DeleteIndependentKey(std::uint32_t number) override;
  std::uint32_t GetKeyCount() override;
  void UpdateKeysProvider() override;
  IKey* GetKeyByIndex(std::uint32_t index) override;
  std::int32_t GetIndexOfKey(IKey* key) override;
  IKey* GetOrInsertKey(std::uint32_t number, bool force) override;
  bool CanDeleteKey(IKey* key) override;
  bool DeleteKey(IKey*& key) override;
  bool HasIndependentKeys() override;
  bool KeyFunctionAllowed(std::uint32_t number, std::uint32_t function) override;
  std::uint32_t GetKeyConfigLockState(std::uint32_t number) override;
  std::uint32_t GetPanelType() override { return GetTypeID(); }
  ILogicProviderID* GetKeysProviderID() override;
  std::int32_t GetKeyAddressOffset() override;
  bool IsIndependentKey(IKey* key) override;
  std::uint8_t GetLogicKind() override;
  std::wstring GetKeyIDStr(IKey* key, bool flag) override;
  IKeyCarrier* GetKeyCarrier();
  // The unit's carrier drops its keys and takes copies of the source unit's.
  void TakeOverKeysFrom(TIOUnit* source);
  std::uint32_t ListUnitKeys(std::vector<IKey*>& keys) override;
  std::wstring GetAssistantInfo();
  // Displays: own (independent) ones, else the default unit's.
  bool IsIndependentDisplay(IDisplay* display) override;
  bool MakeDisplayIndependent(IDisplay*& display, std::uint32_t number) override;
  bool MakeDisplayDefault(IDisplay*& display) override;
  IDisplay* GetDisplay(std::uint32_t number) override;
  // Keys, displays and TFT group from the part.
  void InitKeys();
  void InitDisplays(Hwinfo_ns::IHWPartInfo* part);
  void AssignTFTGroup(Hwinfo_ns::IHWPartInfo* part) override;
  // Fader assignment and the mixer's faders.
  std::wstring GetFaderAssignmentText() override;
  std::wstring GetFaderDescription() override;
  void InsertMixerFaders();
  void ReleaseMixerFaders();
  bool ReleaseDefaultUnit();
  // Encoder entries: one pot block per encoder of the part, inside the unit's encoder block.
  void InitEncoders(Hwinfo_ns::IHWPartInfo* part, bool rename);
  void UpdateEncoder(Hwinfo_ns::IHWPartInfo* part, std::uint32_t index, bool rename);
  std::uint32_t RemoveEncoder(std::uint32_t index);
  TPotProviderID* GetEncoderEntry(std::uint32_t index) override;
  IPotID* GetEncoderPot(std::uint32_t index) override;
  std::int32_t GetEncoderIndex(std::uint32_t potAddress) override;
  bool GetPotFixLabel(std::uint32_t potAddress, std::wstring& label) override;
  std::uint32_t GetEncoderOrdinal(std::uint32_t number, std::uint32_t type) override;
  TPotProviderID* GetEncoderOfType(std::uint32_t position, std::uint32_t type);
  std::uint32_t CountEncodersOfType(std::uint32_t type);
  TPotProviderID* GetEncodersProvider();
  // Whether the encoder block finds a free range of that length at its allocation provider.
  bool EncoderBlockFits(std::uint16_t length);
  void FixEncoderIDs() override;
  void FixEncoderNames() override;
  // Fader encoders of the unit's own, else the default unit's.
  bool HasIndependentFaderEncoder(std::uint32_t number) override;
  bool InsertIndependentFaderEncoder(std::uint32_t number) override;
  bool DeleteIndependentFaderEncoder(std::uint32_t number) override;
  IFaderEncoder* GetFaderEncoder(std::uint32_t number) override;
  TMPObjectVec& GetFaderEncoders() { return faderEncoders_; }
  // The mixer whose "InvertFader", "ZerodBTop" and "FaderSpeed" the unit shows; null without.
  IVirtualMixer* GetVirtualMixerForFaders();
  std::uint8_t GetFaderEncoderBusValue();
  bool SetFaderEncoderBusValue(std::uint8_t value);
  // GPIO logic from the part, and the signals of a port.
  void InitLogic(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& exchange);
  void KeepChangedLogicLabels(Hwinfo_ns::IHWInfoRoot* previousDataSet);
  std::uint32_t ListPortSignals(std::uint32_t ident, std::uint32_t filter,
                                Bo_ns::TObjectsList& list, std::uint32_t spare = 2) override;
  std::uint32_t ListPortItems(std::uint32_t flags, Bo_ns::TObjectsList& list, bool countOnly) override;
  std::uint32_t GetOutputLogicSource(std::uint32_t index) override;
  bool SetOutputLogicSource(std::uint32_t index, std::uint32_t logicID) override;
  // Audio: the CRC-32 of the part's signals (ID, direction, type, range) under ModeBits.
  std::uint32_t GetSignalSignature();
  std::int32_t GetChannelIndex(IMPObject* channel) override;
  void InvalidateChannelList();
  // ---- channels and providers from the part's signals (IOUnitSignals.cpp)
  // The unit's providers, one per signal of its part, each under the signal's ID.
  TSignalProvidingObject* AsSignalProvidingObject() override { return signals_.get(); }
  IAudioID* GetAudioID(std::uint32_t provider, std::uint32_t index) override;
  IAudioIDProvider* GetAudioIDProvider(std::uint32_t index) override;
  std::uint32_t GetAudioIDProviderCount() override;
  IAudioIDProviders* GetAudioIDProviders() override;
  IAudioIDProvider* FindAudioIDProvider(IAudioAddr* range) override;
  void UpdateAudioIDProviders() override {}
  void InitAudio(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& previous);
  void DeinitAudio(const TPrevTypeInfo& previous);
  void InitSignalChannels(Hwinfo_ns::IHWSignal* signal, std::uint32_t signalID,
                          const TPrevTypeInfo& previous);
  IAudioIDProvider* InitAudioProvider(TAudioIDCreationInfo& info, std::uint32_t signalID,
                                      std::uint32_t& previousStart);
  // The signature stored by the last InitAudio (or for channels read from a file); false
  // when none was stored.
  bool GetStoredSignalSignature(std::uint32_t& signature);
  void StoreSignalSignature(std::uint32_t signature);
  // Splits a stereo channel into two mono channels or merges a pair; channel becomes the
  // pair's left channel. Always true.
  bool SetChannelStereo(IMPChannel*& channel, bool stereo);
  void InsertRightChannel(IMPChannel* left, IAudioID* audioID);
  void DeleteChannel(std::int32_t index);
  // The channels' first audio IDs under a filter of the numbers 1 to 53; cached per filter.
  using TChannelListFilter = std::set<std::uint8_t>;
  std::uint32_t ListChannelAudioIDs(const TChannelListFilter& filter);
  std::uint32_t GetChannelAudioID(std::uint32_t index, const TChannelListFilter& filter);
  std::int32_t FindChannelAudioID(std::uint32_t audioID, const TChannelListFilter& filter);
  IMPChannel* GetChannelByFilter(std::uint32_t index, const std::set<std::uint8_t>& filterSet) override;
  IMPChannel* FindChannelByProvider(std::uint32_t providerID, std::uint32_t number);
  IMPChannel* GetPortChannel(std::uint32_t port, std::uint32_t index,
                             const std::set<std::uint32_t>& ioTypes, std::uint32_t filter);
  IMPObject* GetPortAudioChannel(std::uint32_t port, std::uint32_t index,
                                 const std::set<std::uint32_t>& ioTypes) override;
  // The channels and providers from the part's signals and their answers to the rebuild steps;
  // the unit builds them itself (IOUnitSignals.cpp).
  IUnitAudioBuilder& AudioBuilder();
  // The list of kept values of a unit under a key ("IOLOGICS"); created on request.
  Bo_ns::TObjectsList* GetKeptValues(const std::wstring& key, bool create);
  void RemoveKeptValues(const std::wstring& key);

 private:
  // Tells the side data's stored unit orders of the device that the unit came (1) or went (2).
  void TellUnitOrders(std::uint16_t kind, std::uint32_t unitID);
  TUnitCarried& Carried();
  // The unit kind and the mixer's default unit for this unit.
  int CarriedUnitKind();
  TIOUnit* CarriedDefaultUnit(bool create);
  IVirtualMixer* CarriedMixer();
  std::unique_ptr<TUnitCarried, TUnitCarriedDeleter> carried_;
  // ---- end of what the unit carries

 public:
  // ---- Cabling: ports and their connections, interfaces, routing entries, kind, default unit
  // Following a port to the unit that provides it; the port is replaced by that unit's port.
  TIOUnit* MapPortToUnit(std::uint32_t& port);
  TIOUnit* MapPortFromChild(std::uint32_t& port);
  Hwinfo_ns::IHWInterface* GetInterfaceAtPort(std::uint32_t port) override;
  TIOUnitPortConnect* GetConnection(std::uint32_t port) override;
  TIOUnitPortConnect* GetMappedConnection(std::uint32_t port);
  TIOUnit* GetUnitAtPort(std::uint32_t port) override;
  TIOUnit* GetPeerAtPort(std::uint32_t port, std::uint32_t& peerPort) override;
  TIOUnit* GetAutoConnectedUnitAtPort(std::uint32_t port);
  std::uint32_t GetPortOf(IIOUnit* unit) override;
  std::uint32_t CountCompatibleInterfaces(Hwinfo_ns::IHWInterface* interface) override;
  std::uint32_t FindCompatibleFreePort(std::uint32_t peerUnitID, std::uint32_t peerPort) override;
  std::uint32_t GetFirstAutoConnectPort(std::uint32_t port) override;
  bool GetNetSlotPeer(IIOUnit*& unit, std::uint32_t& port) override;
  // One entry per connection of the unit; connections at ports of an excluded type are skipped.
  static std::uint32_t ListConnectedUnits(TIOUnit* unit, Bo_ns::TObjectsList& list,
                                          const Bo_ns::TObjectsList* excluded);
  bool CanConnectPort(std::uint32_t port, IIOUnit* other, std::uint32_t otherPort) override;
  bool CanConnectToPartType(std::uint32_t port, std::uint32_t partType,
                            const std::wstring& resource) override;
  bool ConnectPart(std::uint32_t port, IIOUnit* other, std::uint32_t otherPort,
                   bool automatic) override;
  bool DisconnectPort(std::uint32_t port) override;
  bool DisconnectUnit(IIOUnit* unit) override;
  bool DoAutoConnect(std::uint32_t port, IIOUnit* other) override;
  bool DoAutoDisconnect(std::uint32_t port);
  // The fitting hook: phase 3 before a fitting, 4 after it.
  void ApplyConcentratorRule(std::int32_t phase, std::int32_t state) override;
  void PortIdentsChanged(std::uint32_t, const TUnitItemIdent&, const TUnitItemIdent&) override {}
  std::uint32_t GetHWConfigUnitID() override;
  bool IsTopLevel() override { return childId_ == 0 && componentID_ == 0; }
  // The interface step of the rebuild: interface table, mapping table, states, stale ports.
  void InitInterfaces();
  void MapInterfaces(Bo_ns::TObjectsList& interfaces);
  void InitInterfaceStates(Bo_ns::TObjectsList& interfaces);
  void AutoConnectPorts();
  // The mapped interface of this unit's part under "MapUnit" x 65536 + "MapPort"; null if none.
  Hwinfo_ns::IHWInterface* GetMappedInterfaceByKey(std::uint32_t key);
  std::uint32_t AddRoutingAddr(IAudioIDProvider* provider, std::uint32_t address,
                               std::uint32_t port) override;
  std::uint32_t AddRouting(IAudioIDProvider* provider, std::uint32_t address,
                           std::uint32_t inputPort, std::uint32_t outputPort) override;
  std::uint32_t GetRoutedCount(std::uint32_t port, bool flag);
  bool ClearRouting() override;
  bool IsMasterUnit();
  std::uint32_t GetUnitKind() override;
  std::uint32_t GetDefaultUnitType() override;
  IIOUnit* GetDefaultUnit(bool create) override;

  // Every lock of the unit takes its list's lock first: a walk over the list holds that lock
  // while it reaches a unit, and the unit's getters look at its siblings through the list.
  void ReadLock(const char* label) override { TakeLocks(false, label); }
  void ReadUnlock() override { ReleaseLocks(false); }
  void WriteLock(const char* label) override { TakeLocks(true, label); }
  void WriteUnlock() override { ReleaseLocks(true); }
  Qrbutil_ns::IQRBSyncObject* PropertyOuterLock() override { return this; }

 private:
  friend class TUnitTexts;
  friend class TUnitExchange;
  void RegisterProperties();
  // The unit's fixed properties' descriptions in their order; of them, those of the database's
  // named lists, whose types each unit makes for itself.
  void MakeDescriptions(std::vector<Bo_ns::TQRBPropertyInfoTypesEx>& out);
  void MakeNamedDescriptions(std::vector<Bo_ns::TQRBPropertyInfoTypesEx>& out);
  // Saves the key vector under the label and gives the keys their part definitions again.
  void ResetKeysToPart(const wchar_t* undoLabel);
  TIOUnit* FindUnitByID(std::uint32_t id);
  std::vector<TIOUnit*> ListUnits(Bo_ns::TBVVector<std::uint32_t>& ids);
  // Drops the unit's own ID and repeats from a list read from a file.
  void CleanIDList(Bo_ns::TBVVector<std::uint32_t>& ids, const wchar_t* name);
  Bo_ns::IBlockObject* SaveUndo(const wchar_t* label, const std::wstring& name,
                                const std::wstring& text, Bo_ns::IBlockObject* object = nullptr);

  static void BeforePFaderChange(void* self, Bo_ns::IQRBProperty*,
                                 const Bo_ns::TQRBPropertyData& oldValue,
                                 Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterPFaderChange(void* self, Bo_ns::IQRBProperty*,
                                const Bo_ns::TQRBPropertyData& oldValue,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterAccessGroupChange(void* self, Bo_ns::IQRBProperty*,
                                     const Bo_ns::TQRBPropertyData& oldValue,
                                     Bo_ns::TQRBPropertyData& newValue, int eventKind);

  // ---- texts and levels (private part)
  static void BeforeLabelChange(void* self, Bo_ns::IQRBProperty*,
                                const Bo_ns::TQRBPropertyData& oldValue,
                                Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterLabelChange(void* self, Bo_ns::IQRBProperty*,
                               const Bo_ns::TQRBPropertyData& oldValue,
                               Bo_ns::TQRBPropertyData& newValue, int eventKind);
  static void AfterMaxLevelInChange(void* self, Bo_ns::IQRBProperty*,
                                    const Bo_ns::TQRBPropertyData& oldValue,
                                    Bo_ns::TQRBPropertyData& newValue, int eventKind);
  std::vector<IMPObject*> ListAllChannels();
  // The findings of the unit's active function blocks; none for a reserved unit.
  std::vector<Hwinfo_ns::TFunctionBlockFinding> RunFunctionBlockChecks(std::int32_t a,
                                                                      std::int32_t b,
                                                                      std::int32_t c);
  std::uint32_t fittingData_ = 0;

  // ---- components, sub-units and related units (private part)
  void InitDependents(Hwinfo_ns::IHWPartInfo* part, bool subUnits);
  // The list locks taken with the unit's own, innermost last; first, as the child lists lock
  // their parent while they are made.
  std::vector<Qrbutil_ns::IQRBSyncObject*> outerLocks_;
  Qrbutil_ns::IQRBSyncObject* ListLock();
  void TakeLocks(bool write, const char* label);
  void ReleaseLocks(bool write);

  std::uint32_t typeID_ = 0;
  std::uint32_t modeBits_ = 0;
  std::uint16_t childId_ = 0;
  std::uint16_t componentID_ = 0;
  std::uint16_t defaultUnitId_ = 0;
  std::uint16_t metaKeyOffset_ = 0;
  std::uint16_t metaDisplayOffset_ = 0;
  std::uint16_t metaEncoderOffset_ = 0;
  std::uint16_t metaUnitId_ = 0;
  std::uint16_t packageID_ = 0;
  std::uint8_t pFader_ = PFADER_NEW;
  std::uint16_t maxLevels_ = 0;
  std::uint8_t options_ = 0;
  std::uint8_t keyCarrierMode_ = 0;
  std::uint8_t mixer_ = MIXER_NONE;
  bool busy_ = false;
  Bo_ns::TBVarString2 location_;
  // A save's first look at the unit's child lists, asked for ahead.
  void PrefetchChildLists();

  // Declared before the channels, whose ranges lie in these, so that it goes after them.
  std::unique_ptr<TSignalProvidingObject> signals_;
  TMPObjectVec channels_;
  TBOVecWrapACIPots aciPots_;
  // Its connection records and the mapping of its part's interfaces.
  std::unique_ptr<TUnitPorts> ports_;
  TMPObjectVec routings_;
  TMPObjectVec routingAddrs_;
  // Running sums of the amounts routed per port, so that a routing run does not rescan the
  // unit's growing lists; they follow appended elements and start over when a list shrank.
  struct TRoutedCounts {
    std::uint32_t routings = 0;  // elements of each list accounted for
    std::uint32_t addrs = 0;
    std::map<std::uint32_t, std::uint32_t> in, out;          // routings by "PortIn", "PortOut"
    std::map<std::uint32_t, std::uint32_t> addrIn, addrOut;  // addresses by "Port" and direction
  };
  std::unique_ptr<TRoutedCounts> routedCounts_;
  TMPObjectVec displays_;
  TMPObjectVec faderEncoders_;
  TMPObjectVec gpis_;
  TMPObjectVec gpos_;
  Bo_ns::TBVVector<std::uint32_t> subUnits_;
  Bo_ns::TBVVector<std::uint32_t> components_;
  // Its texts and the user's names of its interfaces.
  std::unique_ptr<TUnitTexts> texts_;
  Bo_ns::TBVVector<std::uint32_t> propertyWords_;
  // The steps of a type exchange and the user connections its part options redirect.
  std::unique_ptr<TUnitExchange> exchange_;
  // Rebuild from the part: both pipelines run the same named steps, each in its own order.
  struct TInitContext;
  enum class TInitStep : std::uint8_t;
  void NoteInitStep(const wchar_t* step);
  void RunInitSteps(TInitContext& context, std::initializer_list<TInitStep> steps);
  bool RunInitFromPart(const TPrevTypeInfo& previous);
};

// The class broker's create function.
Bo_ns::IQRBClass* CreateIOUnit(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
