#pragma once
// One mixing desk configured inside a device: its own settings, timers, PGM routing rules,
// combined logics, automix groups, snapshot logics, default DSP plug-ins, snapshot options and
// user restrictions, a block of 30 mixer-function logic signals and an item-ID provider. The
// consoles, faders, channels and buses of the mixer live in the device and show through its
// redirectors.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QRBData/BVVector.h"
#include "QRBData/BlockFilterRefSystem.h"
#include "QRBData/TreeObject.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/DSP/DSPPlugin.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/MuteLogic.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Mixer/RDConsoleNets.h"
#include "QRBMPData/Project/MPObjRedir.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPXMLObject.h"

namespace Bo_ns {
class TItemIDProvider;
}

namespace Mpd_ns {

class IIOUnit;
class TLogicProviderID;

// {E2A43855-A0B3-46D7-BDB5-000B03A1863A}
inline constexpr Bo_ns::TQRBClassID CLSID_TPGMRoutingRule = Bo_ns::MakeClassID(
    0xE2A43855, 0xA0B3, 0x46D7, {0xBD, 0xB5, 0x00, 0x0B, 0x03, 0xA1, 0x86, 0x3A});
// {F81437FA-7FB0-480B-9E93-98378418B980}
inline constexpr Bo_ns::TQRBClassID CLSID_TCombinedLogic = Bo_ns::MakeClassID(
    0xF81437FA, 0x7FB0, 0x480B, {0x9E, 0x93, 0x98, 0x37, 0x84, 0x18, 0xB9, 0x80});
// {E2C3EAA6-BFA9-4A72-9E37-6856C7FE5BD4}
inline constexpr Bo_ns::TQRBClassID CLSID_TAutomixGroup = Bo_ns::MakeClassID(
    0xE2C3EAA6, 0xBFA9, 0x4A72, {0x9E, 0x37, 0x68, 0x56, 0xC7, 0xFE, 0x5B, 0xD4});

// The mixer-function signals and the sub-providers over them.
constexpr std::uint16_t VMIXER_LOGIC_LENGTH = 30;
constexpr std::uint32_t VMIXER_LOGIC_SUBPROVIDERS = 18;
// The number of registered properties.
constexpr std::uint32_t VMIXER_PROPERTY_COUNT = 77;

class TVirtualMixer : public TMPXMLObject,
                      public Bo_ns::TTreeObject,
                      public IVirtualMixer,
                      public Bo_ns::IItemIDProviding,
                      public ILogicIDProviding {
 public:
  explicit TVirtualMixer(Bo_ns::IBlockObject* owner);
  ~TVirtualMixer() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TVirtualMixer"; }

  // ---- IVirtualMixer
  std::uint8_t GetMixerNumber() override { return static_cast<std::uint8_t>(GetID() & 0xFF); }
  // The six redirectors: audio system, console nets, fader channels, faders, sum buses, clean
  // feeds.
  std::uint32_t GetMemberContainerCount() override { return 6; }
  IMPRedirector* GetMemberContainer(std::uint32_t index) override;
  Bo_ns::IBlockObject* AsBO() override { return this; }
  Bo_ns::IQRBPropertyManager* AsPM() override { return this; }
  std::wstring GetMixerName() override { return GetName(); }
  std::uint32_t GetFaderChannelCount() override;
  IFaderCh* GetFaderChannel(std::uint32_t index) override;
  std::int32_t GetFaderIndex(IFader* fader) override;
  Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
  IMPObject* AsMPO() override { return this; }
  ILogicIDProviding* AsLogicIDProviding() override { return this; }
  IMPRedirector* GetConsoleNets() override { return &consoleNets_; }
  IMPRedirector* GetFaders() override { return &faders_; }
  IMPRedirector* GetFaderChannels() override { return &faderChs_; }
  IMPRedirector* GetSumBuses() override { return &sumBuses_; }
  IMPRedirector* GetCleanFeeds() override { return &cleanFeeds_; }
  IKeyCarrier* GetKeyCarrier() override;
  Bo_ns::IBOBaseVector* GetPGMRules() override { return &pgmRules_; }
  Bo_ns::IBOBaseVector* GetCombinedLogics() override { return &combinedLogics_; }
  Bo_ns::IBOBaseVector* GetDSPPluginDefaults() override { return &defaults_; }
  Bo_ns::IBOBaseVector* GetSnapshotLogics() override { return &snapshotLogics_; }
  Bo_ns::IBOBaseVector* GetTimers() override { return &timers_; }
  Bo_ns::IBOBaseVector* GetAutomixGroups() override { return &automixGroups_; }
  // True when the snapshot group is empty, the label is empty, or the group's first n
  // characters (n the shorter length) occur in the label.
  bool SnapshotGroupFollowsLabel() override;
  // ---- buses and clean feeds
  ISumBus* InsertBus() override;
  ICleanFeedBus* InsertCleanFeed(std::uint32_t format, IFaderCh* channel) override;
  bool DeleteBus(std::uint32_t id, std::uint32_t kind) override;
  void FillBusList(Bo_ns::TObjectsList* list) override;
  std::uint32_t CountSurroundBuses() override;
  std::uint32_t GetAllowedCleanFeedCount(std::uint32_t& code, std::uint32_t requested, bool flag,
                                         IFaderCh* channel) override;

  // ---- consoles, faders and fader channels
  void RecalcPhysicalFaders(IMPObject* excluded) override;
  std::uint32_t CountUsedFaderLayers() override;
  // A new console of the device in this mixer; its unit is labelled "Console %d" by the
  // console's place among all the device's consoles.
  IConsoleNet* InsertConsole() override;
  void DeleteConsole(std::int32_t viewIndex) override;
  IFader* InsertFaders(std::uint32_t count) override;
  std::int32_t DeleteFaders(IIOUnit* unit) override;
  // A channel of the audio system in this mixer; where the device has input pools, it joins
  // pool 1, or no pool without one.
  IFaderCh* InsertFaderChannel(std::int32_t index) override;
  bool DeleteFaderChannel(std::uint32_t id) override;
  std::uint32_t CountMultiChannels() override;
  IFader* GetUsedFaderLayer(std::uint32_t n, std::uint8_t& layerID) override;
  std::int32_t GetLayerIndex(ILayer* layer) override;
  std::uint16_t GetLayerFaderNumber(ILayer* layer) override;
  std::uint32_t FillLayerList(Bo_ns::TObjectsList* list) override;
  // Layers per fader: "RESOURCE.MAX_DEVICE_FADER_LAYERS", 4 when the device has none.
  std::uint8_t GetMaxFaderLayers();

  // ---- units and default units
  bool AssignMountedUnits(IIOUnit* unit, std::set<std::uint32_t>* set) override;
  void AddUnit(IIOUnit* unit) override;
  void UpdateMountedUnits() override;
  // Null, with an error logged, when every ID of the default units' range is taken.
  IIOUnit* GetDefaultUnit(std::uint32_t type, bool create) override;
  void DeleteDefaultUnit(IIOUnit* unit) override;
  // While its device reads and checks its units no default unit is made: a unit read before its
  // default unit would make a second one under the same ID.
  void SetUnitsReading(bool reading) { unitsReading_ = reading; }
  void AfterDeviceLoaded() override;

  // ---- IItemIDProviding, ILogicIDProviding
  Bo_ns::IItemIDProvider* GetItemIDProvider() override;
  // 1 with the flag (the main provider), else the 18 sub-providers.
  std::uint32_t GetLogicProviderCount(std::uint8_t flag) override;
  ILogicProviderID* GetLogicProvider(std::uint32_t index, std::uint8_t flag) override;

  // ---- model object
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  void AfterRead(Bo_ns::TBlockFilter*) override {}
  // A mixer inserted by editing takes its number and its defaults: limits and restrictions,
  // snapshot options, loadable snapshots, dimming, palette, three buses, its label, default
  // plug-ins.
  void InitAfterInsert() override;
  // The defaults of a mixer inserted beside the device's first one.
  void InitNewMixerDefaults();
  // Everything of the device with the mixer's number goes before the mixer.
  void BeforeDelete() override;
  // The restriction table, the timers, automix groups and combined logics follow the database.
  void InitLimitsAndRestrictions();
  void InitSnapshotLoadableTo();
  void InitDimDefaults();
  // "DefaultPalette" := the palette with ID 1, else the one with ID 0; unchanged without either.
  void InitDefaultPalette();

  // ---- user restrictions
  // 1 when the table changed; for the two special features whether a target changed.
  std::uint32_t SetRestriction(std::uint32_t feature, std::int32_t& group, bool on) override;
  // Whether the group is entered for the feature.
  bool IsRestricted(std::uint32_t feature, std::int32_t& group) override;
  std::wstring GetTypeName() override { return L"Mixer"; }
  bool SetLabel(const std::wstring& text) override;
  // "Mixing Functions.Talk Source n" for the value object of a talk source, else the name.
  std::wstring GetDescription(Bo_ns::IQRBClass* context);
  std::wstring GetDescription(int) override { return GetName(); }
  std::wstring GetDescriptionText() override { return GetName(); }
  // With the flag: the device's description with path, ".", the name.
  std::wstring GetDescriptionText(bool withPath);
  bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
  bool DoHWInfoUpdate(std::uint32_t oldVersion, std::uint32_t newVersion) override;
  std::uint32_t GetObjectCount() override { return 1; }

  // ---- tree: by the device's kind
  unsigned GetTreeChildCount() override;
  Bo_ns::IBlockObject* GetTreeChild(unsigned index) override;

  // The value object of a property held by its type, as T; null for an unknown name.
  template <typename T>
  T* GetPropertyObjectAs(const wchar_t* name) {
    return dynamic_cast<T*>(GetPropertyObject(name, false));
  }

  // The audio system of the device, through the audio-system redirector.
  IAudio* GetAudioSystem() { return audioSystem_.GetTypedTarget(); }
  IMPRedirector* GetAudioSystemRedirector() { return &audioSystem_; }
  TLogicProviderID* GetMainLogicProvider() { return mainProvider_.get(); }
  Bo_ns::TBVVector<unsigned int>* GetSnapshotOptions() { return &snapshotOptions_; }
  Bo_ns::TBVVector<unsigned short>* GetUserRestrictions() { return &userRestrictions_; }
  // The IDs of the units remembered for UpdateMountedUnits.
  const std::set<std::uint32_t>& GetUnits() const { return units_; }
  // The mixer's fader channels whose default view is a TFT view of another view type than the
  // given one (not 0) get the project's "no view"; the others stay as they are.
  void ApplyDefaultFaderViewType(std::uint32_t viewType);

 private:
  // The automix groups of a read mixer take their providers under the mixer's, keeping the
  // numbers they were read with: a key's group is looked up by them.
  void AssignReadAutomixGroups();
  void RegisterProperties();
  void NumberNewMixer();
  void InitDefaultBuses();
  void InitDefaultPlugins();
  void RemoveMembers(IAudio* audio);
  // A bus or clean feed of the list goes, the list's IDs left for the caller to renumber.
  bool DeleteBusElement(Bo_ns::IBOBaseVector* list, Bo_ns::IBlockObject* element, bool cleanFeed);
  void SaveSnapshotsUndo(TMPObjectVec* snapshots);
  // A special restriction feature's number; 0 when the constant names none at or above 0xFFFF.
  std::uint32_t GetSpecialFeature(const wchar_t* name);
  Bo_ns::IBlockObject* GetChannelSetupType();
  // The undo entry of a bus edit on the redirector's list, only inside a project.
  void SaveBusListUndo(IMPRedirector& redirector, const wchar_t* caption);
  void CreateLogicProviders();
  void ResetOptionWords();
  // Element 0 of the snapshot options holds their bits: it always exists.
  void EnsureSnapshotOption();
  // Parameter 3 of every default plug-in of function 10, of a file older than 9.0.4.0.
  void ConvertOldPluginDefaults();
  static void AfterDefaultFaderViewType(void* object, Bo_ns::IQRBProperty* property,
                                        const Bo_ns::TQRBPropertyData& oldValue,
                                        Bo_ns::TQRBPropertyData& newValue, int eventKind);

  TDSPPluginVec defaults_;
  TMPObjectVec timers_;
  TMPObjectVec pgmRules_;
  TMPObjectVec combinedLogics_;
  TMPObjectVec automixGroups_;
  TMPRedirector<IAudio> audioSystem_;
  TRDConsoleNets consoleNets_;
  TMPObjRedir faderChs_;
  TMPObjRedir faders_;
  TMPObjRedir sumBuses_;
  TMPObjRedir cleanFeeds_;
  Bo_ns::IBlockObject* keyCollector_ = nullptr;
  std::uint8_t options_ = 0;
  std::uint8_t options2_ = 0;
  std::uint16_t faderWord_ = 0x0400;
  std::uint32_t options4_ = 0;
  std::uint32_t optionsPFL1_ = 0;
  std::uint32_t optionsPFL2_ = 0;
  std::uint32_t options5_ = 0;
  Bo_ns::TBVVector<unsigned int> snapshotOptions_;
  Bo_ns::TBVVector<unsigned short> userRestrictions_;
  TMPObjectVec snapshotLogics_;
  // Unit IDs: a unit deleted before UpdateMountedUnits is not found and skipped.
  std::set<std::uint32_t> units_;
  bool unitsReading_ = false;
  std::vector<ILogicProviderID*> subProviderList_;
  std::unique_ptr<TLogicProviderID> mainProvider_;
  // In the order k = 0, 1, 4, 2, 3, 5 ... 17 in which they are made.
  std::array<std::unique_ptr<TLogicProviderID>, VMIXER_LOGIC_SUBPROVIDERS> subProviders_;
  std::unique_ptr<Bo_ns::TItemIDProvider> itemIDProvider_;
  std::uint8_t talkAttenuation_ = 0;
};

Bo_ns::IQRBClass* CreateVirtualMixer(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*& info);

}  // namespace Mpd_ns
