#pragma once
// The audio system of a device, audio IDs and signal providers, as the rest of the model uses them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class IBlockValue;
class IBOBaseVector;
class IBVBaseVector;
class IItemIDProvider;
class IItemIDProviding;
class IQRBClass;
class IQRBEditObject;
class IRegisteredValue;
class TObjectsList;
class TQRBEditObject;
}  // namespace Bo_ns

namespace Hwinfo_ns {
class IHWChannel;
class IHWSignal;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

class IAES67StreamConfig;
class IAudioID;
class IFaderCh;
class IMPChannel;
class IBaseDevice;
class ILogicIDProviding;
class IMPObject;
class IPotIDProviding;
class IVirtualMixerVirtualChild;
class ISignalProvidingObject;
class TChannelSettings;
struct TUnitItemIdent;

class IEncoder;
class IFader;
class IOutputFct;
class IOutputRouting;
class ISelector;
class ISumBus;

// A bus of the device-wide bus numbering with the ID of the mixer it belongs to; a null bus
// when the index names none.
using TAudioBusRef = std::pair<ISumBus*, std::uint32_t>;

// The audio system of a device, in the order of its operations; the names after them are the
// ones the model called before and keep their meaning.
class IAudio {
 public:
  // A pot for each balance pot provider, with the provider's first address as ID and the pot
  // name of its type as caption.
  virtual void CreateBalancePots() {}
  // The element of that ID; null when there is none.
  virtual IOutputFct* GetOutputFctByID(std::uint32_t /*id*/) { return nullptr; }
  virtual ISelector* GetSelectorByID(std::uint32_t /*id*/) { return nullptr; }
  virtual IEncoder* GetPotByID(std::uint32_t /*id*/) { return nullptr; }
  // A new pot at the end of "Pot", undo "Insert Pot".
  virtual IEncoder* AddPot() { return nullptr; }
  // The other channels of the given channel's mixer and pool take its layer's plug-in chain.
  virtual void UpdatePoolProcessings(IFaderCh* /*channel*/) {}
  // A new fader channel at the index (-1 appends), undo "Insert"; null when "FaderCh" already
  // holds "RESOURCE.MAX_FADER_CHS" channels.
  virtual IFaderCh* AddFaderCh(std::int32_t /*index*/) { return nullptr; }
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual ISignalProvidingObject* GetSignalProvidingObject() { return nullptr; }
  // The first I/O channel of the unit (0: any unit) that one of the output routings feeds.
  virtual IMPChannel* FindRoutedChannel(std::uint32_t /*unitID*/) { return nullptr; }
  // The audio ID the audio system keeps for a unit's ID; 0 when it keeps none.
  virtual std::uint32_t GetUnitAudioID(std::uint32_t /*unitID*/) { return 0; }
  // The child vectors; null where a system has none.
  virtual Bo_ns::IBOBaseVector* GetFixedProcs() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetFaders() = 0;
  virtual Bo_ns::IBOBaseVector* GetFaderChs() { return GetFaderChannels(); }
  // "PgmBus" (PGM, AUX and PFL buses).
  virtual Bo_ns::IBOBaseVector* GetPgmBuses() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetOutputFcts() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetSuperOutputFcts() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetCleanFeeds() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetPots() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetMuteLogics() = 0;
  // "InputPool": the input pools (IInputPool).
  virtual Bo_ns::IBOBaseVector* GetInputPools() { return nullptr; }
  // The selector source lists (ISelSourceList).
  virtual Bo_ns::IBOBaseVector* GetSelSourceLists() { return GetSelectorSourceLists(); }
  // The output routings; each element is an IOutputRouting.
  virtual Bo_ns::IBOBaseVector* GetOutputRoutings() = 0;
  // "Selector": the selectors (ISelector).
  virtual Bo_ns::IBOBaseVector* GetSelectors() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetSwitchInserts() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetSoftPots() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetDownmixes() { return nullptr; }
  // "AES67StreamConfig": the stream configurations (IAES67StreamConfig) of input sub-channels.
  virtual Bo_ns::IBOBaseVector* GetAES67StreamConfigs() { return nullptr; }
  // The (fader, layer) pairs whose layer shows a fader channel.
  virtual std::uint32_t CountUsedFaderLayers() { return 0; }
  // The device-wide bus index: mixers in device order, each with its PGM buses and then its
  // clean feeds; a bus outside that order gets the number of buses in it.
  virtual std::int32_t GetBusIndex(ISumBus* /*bus*/) { return 0; }
  virtual TAudioBusRef GetBusByIndex(std::int32_t /*index*/) { return {nullptr, 0}; }
  // The fader of the n-th used layer (from 0) with that layer's number; null when fewer.
  virtual IFader* GetUsedFaderLayer(std::uint32_t /*n*/, std::uint8_t& /*layer*/) {
    return nullptr;
  }
  // The I/O channel of the unit (0: any unit) one of whose outputs the routing is; only on a
  // network device.
  virtual IMPChannel* FindChannelOfOutputRouting(IOutputRouting* /*routing*/,
                                                 std::uint32_t /*unitID*/) {
    return nullptr;
  }
  // Every list loses its entry of the ID, and renumbers its entries from 0.
  virtual void RemoveAudioIDFromAllSelectorSourceLists(IAudioID* /*id*/) {}
  // The highest used layer number plus 1 over all faders; 0 without a used layer.
  virtual std::uint32_t GetMaxUsedFaderLayers() { return 0; }
  // The PGM buses of the kind and (255: any) of the signal type; PFL buses once per "BusNumber".
  virtual std::uint32_t CountPgmBuses(std::int32_t /*kind*/, std::uint8_t* /*type*/) { return 0; }
  // Deletes the fader channel with that ID, undo "Delete"; false when there is none.
  virtual bool DeleteFaderCh(std::uint32_t /*id*/) { return false; }
  // The first fader channel whose "Source" is the channel's first audio ID.
  virtual IFaderCh* FindFaderChOfChannel(IMPChannel* /*channel*/) { return nullptr; }
  // Every fader channel of the pool takes the view as its "DefaultView".
  virtual void SetPoolDefaultView(Bo_ns::IItemIDProviding* /*pool*/,
                                  Bo_ns::IItemIDProviding* /*view*/) {}
  // The sources of all selector source lists together.
  virtual std::uint32_t CountSelectorSources() { return 0; }
  virtual IEncoder* AddSoftPot() { return nullptr; }
  // True when a soft pot of that ID was deleted.
  virtual bool DeleteSoftPot(std::uint32_t /*id*/) { return false; }
  // The base audio ID of the object's first range without its format bits, the sub-channel
  // added to its address.
  virtual std::uint32_t GetProviderAudioID(ISignalProvidingObject* /*object*/,
                                           std::uint8_t /*subChannel*/) {
    return 0;
  }
  // The element of that ID; for the scratch ID 0x80000000 a detached object, made on the first
  // call and the same on every later one.
  virtual IOutputRouting* GetOutputRouting(std::uint32_t /*id*/) { return nullptr; }
  virtual IAES67StreamConfig* GetAES67StreamConfig(std::uint32_t /*id*/) { return nullptr; }
  // Switches the channel between mono and stereo with the fader channels that show it; whether
  // its stereo state changed.
  virtual bool SetStereo(IMPChannel* /*channel*/, bool /*stereo*/) { return false; }
  // The output routings whose source is a selector's or a switch insert's.
  virtual std::uint32_t CountRoutingsFromSelectorsAndInserts() { return 0; }
  // The list at the index loses its entry of the ID; an index past the lists does nothing.
  virtual void RemoveAudioIDFromSelectorSourceList(IAudioID* /*id*/, std::uint32_t /*list*/) {}
  // Appends a source of the ID (its right partner beside it) to the list at the index.
  virtual void AddSelectorSource(IAudioID* /*id*/, std::uint32_t /*list*/) {}
  // Whether a clean feed has the object's item as its "CFSource".
  virtual bool IsCleanFeedSource(Bo_ns::IItemIDProviding* /*object*/) { return false; }
  virtual std::uint32_t CountCleanFeedsOfOtherFaderChs(IFaderCh* /*channel*/) { return 0; }
  // The output functions' maximum and the units the "OF" list uses, whether prioritisation is
  // allowed, and anyPriority ORed with every function's "Priority".
  virtual void GetOutputFctUsage(std::int32_t& maximum, std::int32_t& used, bool& prioritising,
                                 bool& anyPriority) {
    maximum = used = 0;
    prioritising = false;
    (void)anyPriority;
  }
  // Removes the layers whose fader channel is gone; a system without faders has none.
  virtual void RemoveLayersWithoutFaderCh() {}

  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Lets a new audio system set itself up.
  virtual void Init() = 0;
  virtual Bo_ns::IBOBaseVector* GetFaderChannels() = 0;
  // Null when the system holds none.
  virtual Bo_ns::IBOBaseVector* GetSelectorSourceLists() { return nullptr; }
  // The I/O channel one of whose outputs is that element of the output routings.
  IMPChannel* GetOutputRoutingChannel(Bo_ns::IBlockObject* routing);
  void GetOutputFctBudget(std::int32_t& maximum, std::int32_t& used, bool& allowed,
                          bool& anyLow) {
    GetOutputFctUsage(maximum, used, allowed, anyLow);
  }

 protected:
  ~IAudio() = default;
};

class IFaderCh {
 public:
  virtual std::uint8_t GetMixerNumber() = 0;
  virtual std::uint32_t GetFaderChID() = 0;
  virtual std::wstring GetFaderChName() = 0;
  // The value of the first logic ID of the channel's logic block (0 fader start, 1 PFL).
  virtual std::uint32_t GetBlockLogicID(std::uint32_t block) = 0;
  // The value of its "Source" property (the input audio ID).
  virtual std::uint32_t GetSourceAudioID() = 0;
  // The channel's parts; null where an implementation has none.
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
  virtual IPotIDProviding* AsPotIDProviding() { return nullptr; }
  virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() { return nullptr; }
  // The multichannel-source list.
  virtual Bo_ns::IBVBaseVector* GetMCSources() { return nullptr; }
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
  // The first fader of the audio system that shows the channel, with the layer ID; null (layer
  // ID 0) when none does.
  virtual IFader* FindFader(std::uint8_t& layerID) {
    layerID = 0;
    return nullptr;
  }
  // False when a layer A that shows the channel shares its fader with other layers.
  virtual bool LayersAllowRemoval() { return true; }
  // Switches the clean feed; switched off, the bus is deleted with the flag and released
  // without it. False when the switch already stands so or cannot be set.
  virtual bool SetCleanFeed(bool /*on*/, bool /*deleteBus*/) { return false; }

 protected:
  ~IFaderCh() = default;
};

class IAudioIDProvider;
class IVirtualMixer;
struct TIDSourceInfo;

// Bits of an audio ID's value.
constexpr std::uint32_t AUDIOID_ADDRESS_MASK = 0x7FFF;
constexpr std::uint32_t AUDIOID_OUTPUT_BIT = 0x8000;
constexpr std::uint32_t AUDIOID_PHASE_BIT = 0x10000;
constexpr std::uint32_t AUDIOID_FORMAT_SHIFT = 22;
constexpr std::uint32_t AUDIOID_DEVICE_SHIFT = 24;
// Option of an audio ID: its destruction is not announced, and AssignFrom does not take the
// options of a source that has it.
constexpr std::uint32_t AUDIOID_OPT_QUIET = 0x8;

// Audio formats and their channels.
constexpr std::uint8_t AUDIOFMT_MONO = 0;
constexpr std::uint8_t AUDIOFMT_STEREO = 1;
constexpr std::uint8_t AUDIOFMT_SURROUND51 = 2;
constexpr std::uint8_t AUDIOFMT_RANGE = 3;
// 1, 2, 6 for mono, stereo and 5.1; 0 for a block, whose width is its count.
std::uint32_t AudioFormatChannels(std::uint32_t format);

// Provider type of card and unit I/O signals.
constexpr std::uint8_t AUDIO_PROVIDER_CARD_IO = 63;

class IAudioID {
 public:
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual const Bo_ns::IQRBClass* AsClass() const = 0;
  virtual Bo_ns::TQRBEditObject* AsEditObject() = 0;
  virtual Bo_ns::IBlockValue* AsBlockValue() = 0;
  virtual Bo_ns::IRegisteredValue* AsRegisteredValue() = 0;
  // A value not 0 becomes the raw value; then the device kind and the provider context are
  // refreshed from the given provider, or from GetProvider when none is given.
  virtual void UpdateProviderInfo(IAudioIDProvider* provider, std::uint32_t value) = 0;
  virtual std::wstring GetName(std::uint8_t a, std::uint8_t b, std::uint8_t c,
                               std::uint8_t d) = 0;
  virtual std::wstring GetPairText(std::uint8_t a, std::uint8_t b, std::uint8_t d) = 0;
  // Bits 0 to 14.
  virtual std::uint16_t GetAddress() = 0;
  virtual Bo_ns::IBlockObject* GetProviderObject() = 0;
  // Undoable ("Set AID DeviceID"); true when the number changed.
  virtual bool SetDeviceID(std::uint8_t number) = 0;
  // Bits 24 to 31.
  virtual std::uint8_t GetDeviceID() = 0;
  virtual IBaseDevice* GetOwnerDevice() = 0;
  virtual IBaseDevice* GetDevice() = 0;
  virtual IVirtualMixer* GetVirtualMixer() = 0;
  // The format of the cached provider (0 mono, 1 stereo, 2 5.1, 3 a block).
  virtual std::uint8_t GetFormat() = 0;
  virtual bool IsAssigned() = 0;
  virtual bool IsReservedType() = 0;
  virtual bool IsMADIChannel() = 0;
  virtual bool IsInterlinkChannel() = 0;
  virtual bool IsIOType37Channel() = 0;
  virtual bool IsIOType5Or17Input() = 0;
  virtual bool IsEmpty() = 0;
  virtual std::uint32_t GetValue() = 0;
  // The cached type of the ID's provider; 0 when empty.
  virtual std::uint8_t GetProviderType() = 0;
  virtual bool IsOutput() = 0;
  // No undo step, no notification; true when changed.
  virtual bool SetOutput(const std::uint8_t& flag) = 0;
  // The address within the provider's range.
  virtual std::uint32_t GetSubChannel() = 0;
  virtual bool IsAcceptedFrom(IAudioID* source) = 0;
  virtual bool Accepts(IAudioID* source, TIDSourceInfo* info) = 0;
  virtual std::uint32_t GetOptions() = 0;
  virtual bool HasOption(std::uint32_t mask) = 0;
  virtual bool AddOptions(std::uint32_t mask) = 0;
  virtual IAudioIDProvider* GetProvider() = 0;
  virtual bool GetPhase() = 0;
  virtual bool SetPhase(bool phase) = 0;
  virtual bool SetPreferredSubChannel(std::uint8_t subChannel) = 0;

  // The operations of the audio-ID class that the device model calls through the interface.
  // Value 0 and an empty provider context.
  virtual void Clear() = 0;
  // Undoable ("Set AID Addr"); the output flag stays; true when changed.
  virtual bool SetAddress(std::uint16_t address) = 0;
  // Undoable ("Set AID SubChannel"): the provider's base address plus n within 15 bits.
  virtual void SetSubChannel(std::uint32_t subChannel) = 0;
  // Takes the other ID's value (keeping a set phase bit) and provider context; true when the
  // value changed.
  virtual bool AssignFrom(IAudioID* other) = 0;
  // Same device, cached base address and direction, and neither is a block (format 3).
  virtual bool IsSameProvider(IAudioID* other) = 0;
  // The same provider and, for two mono IDs, the same sub-channel; else overlapping channels.
  virtual bool IsSameSignal(IAudioID* other) = 0;
  // Same device number, address and output flag, and neither has format 3: the device's test
  // of a removed signal.
  virtual bool IsSameAddress(IAudioID* other) = 0;

 protected:
  ~IAudioID() = default;
};

// A range of audio IDs: start, count, offset in its parent range, format, direction.
class IAudioAddr {
 public:
  virtual std::uint32_t GetStartAddress() = 0;
  virtual std::uint32_t GetCount() = 0;
  virtual std::uint32_t GetOffset() = 0;
  virtual std::uint32_t GetFormat() = 0;
  virtual bool IsOutput() = 0;
  virtual bool HasFixedOffset() = 0;

 protected:
  ~IAudioAddr() = default;
};

// The description of one range of audio IDs.
class TAudioIDCreationInfo : public IAudioAddr {
 public:
  TAudioIDCreationInfo() = default;
  TAudioIDCreationInfo(std::uint32_t type, std::uint32_t format, std::uint32_t count, bool output)
      : providerType_(type), format_(format), count_(count), output_(output) {}
  TAudioIDCreationInfo(std::uint32_t type, std::uint32_t format, std::uint32_t count, bool output,
                       std::uint32_t start, std::uint32_t offset, bool fixedOffset)
      : providerType_(type),
        format_(format),
        count_(count),
        start_(start),
        offset_(offset),
        fixedOffset_(fixedOffset),
        output_(output) {}
  TAudioIDCreationInfo(const TAudioIDCreationInfo&) = default;
  TAudioIDCreationInfo& operator=(const TAudioIDCreationInfo&) = default;
  virtual ~TAudioIDCreationInfo() = default;

  std::uint32_t GetStartAddress() override { return start_; }
  std::uint32_t GetCount() override { return count_; }
  std::uint32_t GetOffset() override { return offset_; }
  std::uint32_t GetFormat() override { return format_; }
  bool IsOutput() override { return output_; }
  bool HasFixedOffset() override { return fixedOffset_; }

  std::uint32_t GetProviderType() const { return providerType_; }
  bool SetProviderType(std::uint32_t type) { return Change(providerType_, type); }
  bool SetStartAddress(std::uint32_t start) { return Change(start_, start); }
  bool SetCount(std::uint32_t count) { return Change(count_, count); }
  // Sets both; true when the offset changed.
  bool SetOffset(std::uint32_t offset, bool fixed) {
    fixedOffset_ = fixed;
    return Change(offset_, offset);
  }
  bool SetFormat(std::uint32_t format) { return Change(format_, format); }

 private:
  static bool Change(std::uint32_t& field, std::uint32_t value) {
    if (field == value) return false;
    field = value;
    return true;
  }
  std::uint32_t providerType_ = 0;
  std::uint32_t format_ = 0;
  std::uint32_t count_ = 0;
  std::uint32_t start_ = 0;
  std::uint32_t offset_ = 0;
  bool fixedOffset_ = false;
  bool output_ = false;
};

// The order of sub-range lists: by start address, at equal start the larger count first.
struct TAudioAddrLess {
  bool operator()(IAudioIDProvider* a, IAudioIDProvider* b) const;
};

using TAudioIDProviderList = std::vector<IAudioIDProvider*>;
using TAudioIDList = std::vector<IAudioID*>;

class IAudioIDProvider {
 public:
  virtual std::uint32_t GetStartAddress() = 0;
  virtual std::uint32_t GetCount() = 0;
  virtual std::uint32_t GetOffset() = 0;
  virtual std::uint32_t GetFormat() = 0;
  virtual bool IsOutput() = 0;
  virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
  virtual Bo_ns::IQRBClass* AsClass() = 0;
  virtual std::uint8_t GetProviderType() = 0;
  virtual bool SetProviderType(std::uint8_t type) = 0;
  // Not owned; null until a range was placed in this one.
  virtual TAudioIDProviderList* GetSubRanges() = 0;
  virtual std::wstring GetProviderTypeName() = 0;
  virtual std::wstring GetName(std::uint8_t option) = 0;
  // One shared audio ID of the range, rebuilt on every call: callers copy it.
  virtual IAudioID* GetAudioID(std::uint32_t index) = 0;
  virtual std::uint32_t* GetDataAddrRef() = 0;
  virtual std::uint32_t* GetDataInfoRef() = 0;
  virtual void RemoveSubRange(IAudioIDProvider* range) = 0;
  virtual void AddSubRange(IAudioIDProvider* range) = 0;
  virtual bool AssignSubRange(IAudioIDProvider* range, TAudioIDCreationInfo& info) = 0;
  virtual void AssignRange(TAudioIDCreationInfo& info) = 0;
  virtual IAudioIDProvider* GetParentRange() = 0;
  // Kind 0 ends an update; while kind 1 is in force, Renumber does nothing.
  virtual void BeginUpdate(std::uint32_t kind) = 0;
  void EndUpdate() { BeginUpdate(0); }
  virtual void Init(TAudioIDCreationInfo& info, std::uint32_t blockID) = 0;
  virtual bool SetDevice(IBaseDevice* device, bool reinit) = 0;
  virtual void RemoveUses() = 0;
  virtual void Release() = 0;
  virtual bool SetDeviceID(std::uint8_t number) = 0;
  virtual IBaseDevice* GetDevice() = 0;
  virtual bool SetFormat(std::uint8_t format) = 0;
  // Keeps every audio ID of the project that pointed into the old range on its signal.
  virtual void Renumber(IAudioID* oldBase) = 0;
  virtual void CollectUsers(TAudioIDList& list, bool exact) = 0;
  virtual bool HasUsers(bool exact) = 0;
  virtual std::uint32_t GetSubRangeCount() = 0;

 protected:
  ~IAudioIDProvider() = default;
};

// The list of an object's audio-ID ranges (child 128 of its owner).
class IAudioIDProviders {
 public:
  virtual Bo_ns::IBOBaseVector* AsBaseObjectVector() = 0;
  virtual IAudioIDProvider* FindProvider(IAudioAddr* range) = 0;
  virtual void Create(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) = 0;
  virtual void Resize(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) = 0;
  virtual void Update(TAudioIDCreationInfo* table, std::uint32_t n, IBaseDevice* device) = 0;
  virtual void Clear() = 0;
  virtual IAudioIDProvider* GetProvider(std::uint32_t index) = 0;

 protected:
  ~IAudioIDProviders() = default;
};

// A holder of copied values (GlobalIntf.h): its value lists take every audio signal.
class IClipboard;

// One output routing of an audio system: its routed audio-ID value is its ID.
class IOutputRouting {
 public:
  virtual std::uint32_t GetRoutedAudioID() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // "Source": the signal sent to the output; null when the routing holds no audio ID.
  virtual IAudioID* GetSource() = 0;
  // "MuteLogics": bit i set when mute logic i mutes the output.
  virtual std::uint8_t GetMuteLogics() = 0;
  virtual void SetMuteLogics(std::uint8_t bits) = 0;

 protected:
  ~IOutputRouting() = default;
};

class TAudioID;

// A channel of a unit: one input or output of its hardware part, with one range of audio IDs
// for its sub-channels.
class IMPChannel {
 public:
  // A copy of the provider's audio ID at that sub-channel; empty without provider.
  virtual TAudioID GetAudioID(std::uint32_t subChannel) = 0;
  virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual IMPObject* AsMPO() = 0;
  // The hardware signal and channels of the unit's part that the channel stands for; cached,
  // null when the part has none.
  virtual Hwinfo_ns::IHWSignal* GetSignalInfo() = 0;
  virtual Hwinfo_ns::IHWChannel* GetChannelInfo(bool second) = 0;
  virtual bool IsHidden() = 0;
  // Whether the channel's range lies in a range of its unit.
  virtual bool HasUnitProvider() = 0;
  virtual void InitPropsByHWCh(Hwinfo_ns::IHWChannel* channel) = 0;
  // The undoable label change; with propagate also the fader channels that show the old label.
  virtual bool SetLabel(const std::wstring& text, bool propagate) = 0;
  // The address of a sub-channel: the range's start plus the sub-channel, which wraps within
  // the format's channels.
  virtual std::uint32_t GetSubChannelAudioIDValue(std::uint32_t subChannel) = 0;
  // The output routing (outputs only) and the AES67 stream configuration (inputs only) of a
  // sub-channel; base -1 takes the channel's own range, else the ID is base + sub-channel.
  virtual IOutputRouting* GetSubChannelOutputRouting(std::uint32_t subChannel,
                                                     std::int32_t base) = 0;
  virtual IAES67StreamConfig* GetSubChannelAES67Config(std::uint32_t subChannel,
                                                       std::int32_t base) = 0;
  // Whether any sub-channel address names an output routing, whatever the direction.
  virtual bool HasOutputRouting() = 0;
  // Sets or (an empty source) clears what a sub-channel sends; whether it was set.
  virtual bool SetSubChannelSource(IAudioID* source, std::uint32_t subChannel) = 0;
  virtual bool SetMuteLogic(std::uint8_t index, std::uint8_t on) = 0;
  virtual std::uint8_t GetMuteLogics(bool& hasSource) = 0;
  // Re-keys the routings and stream configurations when the channel's range moves.
  virtual void MoveOutputRoutings(std::uint32_t oldBase, std::uint32_t newBase) = 0;
  virtual bool GetChannelSettings(TChannelSettings* settings) = 0;
  virtual bool ApplyChannelSettings(TChannelSettings* settings) = 0;
  virtual void CopyPropertiesFrom(IMPChannel* channel) = 0;
  // The unit may replace the destination while it switches its stereo state.
  virtual bool CopySettingsTo(IMPChannel*& channel) = 0;
  // The "IOType" of the channel's hardware channel; 0 without one.
  virtual std::int32_t GetIOType() = 0;

 protected:
  ~IMPChannel() = default;
};

// The record of the setup numbers (0 to 255) that one channel setup type may occupy on a device.
class ISnapshotPosition {
 public:
  virtual IMPObject* AsMPO() = 0;
  // Every number allowed; recorded in the project's undo step, the device's lists stay.
  virtual void AllowAll() = 0;
  virtual bool IsAllowed(std::uint8_t setup) = 0;
  virtual bool IsAnyAllowed() = 0;
  // Whether the number's bit changed; a change is recorded and the device rebuilds that number.
  virtual bool SetAllowed(std::uint8_t setup, bool allow) = 0;

 protected:
  ~ISnapshotPosition() = default;
};

// The I/O configuration of a device.
class IIOConfig {
 public:
  virtual ~IIOConfig() = default;
  // The device's units that match the filter bits, in the device's stored unit order.
  virtual std::uint32_t ListUnits(std::uint32_t filter, Bo_ns::TObjectsList& list,
                                  std::uint8_t countOnly) = 0;
  virtual std::uint32_t CountSignalPorts(const TUnitItemIdent& ident, std::uint32_t filter,
                                         Bo_ns::TObjectsList& list, std::uint8_t flag) = 0;
  virtual std::uint32_t ListPortSignals(const TUnitItemIdent& ident, std::uint32_t filter,
                                        Bo_ns::TObjectsList& list) = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // Whether a unit of the device sends AES67 streams.
  bool ProvidesAES67Streams();
};

class ISignalProvidingObject;

// A fixed processing of a device's DSP: a chain of DSP functions on one source signal.
class IFixedProc {
 public:
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetFcts() = 0;
  // The functions of the chain whose "Type" equals the ID.
  virtual std::uint32_t CountFctsOfType(std::uint8_t functionID) = 0;
  // Whether a function of this ID may not be added to the chain.
  virtual bool IsFctExcluded(std::uint32_t functionID) = 0;

 protected:
  ~IFixedProc() = default;
};

// A function of a fixed processing: its "Type" and parameter words.
class IFixedProcFct {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBVBaseVector* GetParams() = 0;

 protected:
  ~IFixedProcFct() = default;
};

// A channel setup type of the project's global data; other objects name it by its item ID.
class ISnapshotType {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~ISnapshotType() = default;
};

// A layer of a fader strip; its block object's parent's parent is the layer's fader.
class ILayer {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual ILogicIDProviding* AsLogicIDProviding() = 0;
  virtual IPotIDProviding* AsPotIDProviding() = 0;
  // The number of chain elements with that plug-in ID.
  virtual std::uint32_t CountDSPPlugin(std::uint32_t id) = 0;
  // Appends without undo or pool synchronisation; the new element, null when none was made.
  virtual Bo_ns::IQRBEditObject* AddDSPPlugin(std::uint8_t id) = 0;
  // Removes the first element with that ID without undo or pool synchronisation.
  virtual bool RemoveDSPPluginByID(std::uint8_t id) = 0;
  // This chain becomes a copy of the other layer's chain ("UpdatePoolProcessings").
  virtual void UpdatePoolProcessings(ILayer* other) = 0;
  virtual Bo_ns::IBVBaseVector* GetDSPPlugins() = 0;
  // True when the plug-in cannot go into this chain.
  virtual bool IsDSPPluginExcluded(std::uint8_t id) = 0;
  // The undoable chain edits; an index outside the chain changes nothing and answers false.
  virtual bool InsertDSPPlugin(std::int32_t index, std::uint8_t id) = 0;
  virtual bool RemoveDSPPlugin(std::int32_t index) = 0;
  virtual bool SortDSPPlugins(std::int32_t from, std::int32_t to) = 0;
  // Null when the layer's grandparent is no fader.
  virtual IFader* GetFader() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  // The item ID that "FaderChID" holds, read without resolving it.
  virtual std::uint32_t GetFaderChannelID() = 0;

 protected:
  ~ILayer() = default;
};

// A fader strip: up to four layers (IDs 0 to 3, letters "A" to "D"), each showing one fader
// channel.
class IFader {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerVirtualChild() = 0;
  virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual Bo_ns::IBOBaseVector* GetLayers() = 0;
  // The channel shown on that layer; null without layer or channel.
  virtual IFaderCh* GetFaderChannel(std::uint8_t layerID) = 0;
  // Places the channel on the layer (taking it off the layer that showed it), or without a
  // channel removes the layer; true when something changed.
  virtual bool SetLayerChannel(std::uint8_t layerID, IFaderCh* channel, ILayer* templateLayer) = 0;
  virtual Bo_ns::IItemIDProvider* GetItemIDProvider() = 0;
  virtual std::uint8_t GetMixerNumber() = 0;
  // The fader's description in the context of one of its layers or their insert sources.
  virtual std::wstring GetDescription(Bo_ns::IQRBClass* context) = 0;
  // The 8-bit DSP plug-in IDs of layer 0 to 3 in chain order; false when the fader has no such
  // layer.
  virtual bool GetLayerDSPPluginIDs(std::uint32_t /*layer*/, std::vector<std::uint8_t>& /*ids*/) {
    return false;
  }

 protected:
  ~IFader() = default;
};

class ISignalProvidingObject {
 public:
  virtual IAudioID* GetAudioID(std::uint32_t provider, std::uint32_t index) = 0;
  virtual IAudioIDProvider* GetAudioIDProvider(std::uint32_t index) = 0;
  virtual std::uint32_t GetAudioIDProviderCount() = 0;
  virtual IAudioIDProviders* GetAudioIDProviders() = 0;
  virtual IAudioIDProvider* FindAudioIDProvider(IAudioAddr* range) = 0;
  virtual void UpdateAudioIDProviders() = 0;
  virtual ~ISignalProvidingObject() = default;
};

// A switch insert of the audio system: a stereo pair of its own signals, a source and a selector.
class ISwitchInsert {
 public:
  virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~ISwitchInsert() = default;
};

// An input pool: a named group of fader channels.
class IInputPool {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

 protected:
  ~IInputPool() = default;
};

// A downmix of a 5.1 signal to stereo on a DSP plug-in.
class IDownmix {
 public:
  virtual ISignalProvidingObject* AsSignalProvidingObject() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual Bo_ns::IBOBaseVector* GetPlugins() = 0;
  virtual Bo_ns::IBVBaseVector* GetMCSources() = 0;

 protected:
  ~IDownmix() = default;
};

// The stream settings of one sub-channel that receives an AES67 stream.
class IAES67StreamConfig {
 public:
  virtual IMPObject* AsMPO() = 0;

 protected:
  ~IAES67StreamConfig() = default;
};

}  // namespace Mpd_ns
