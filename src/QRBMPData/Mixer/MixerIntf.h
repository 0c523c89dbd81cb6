#pragma once
// The virtual mixer of a device, the objects that belong to one, redirectors and the
// talkback system, as the rest of the model uses them.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "QRBData/BlockContainer.h"

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProviding;
class IQRBEditObject;
class IQRBPropertyManager;
class TObjectsList;
}  // namespace Bo_ns

namespace Mpd_ns {

class IConsoleNet;
class ICleanFeedBus;
class IFader;
class IFaderCh;
class IIOUnit;
class IKeyCarrier;
class ILayer;
class ILogicIDProviding;
class IMPObject;
class IMPRedirector;
class ISumBus;
class IVirtualMixerVirtualChild;

// The mixer number of an object that belongs to no mixer.
constexpr std::uint8_t VMIXER_NONE = 255;

class IVirtualMixer {
 public:
  virtual std::uint8_t GetMixerNumber() = 0;
  // The mixer-side containers that show device-level vectors inside the mixer.
  virtual std::uint32_t GetMemberContainerCount() = 0;
  virtual IMPRedirector* GetMemberContainer(std::uint32_t index) = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::IQRBPropertyManager* AsPM() = 0;
  virtual std::wstring GetMixerName() = 0;
  virtual std::uint32_t GetFaderChannelCount() = 0;
  virtual IFaderCh* GetFaderChannel(std::uint32_t index) = 0;
  // The mixer's parts and child lists; a mixer without them answers null.
  virtual Bo_ns::IItemIDProviding* AsItemIDProviding() { return nullptr; }
  virtual IMPObject* AsMPO() { return nullptr; }
  virtual ILogicIDProviding* AsLogicIDProviding() { return nullptr; }
  virtual IMPRedirector* GetConsoleNets() { return nullptr; }
  virtual IMPRedirector* GetFaders() { return nullptr; }
  virtual IMPRedirector* GetFaderChannels() { return nullptr; }
  virtual IMPRedirector* GetSumBuses() { return nullptr; }
  virtual IMPRedirector* GetCleanFeeds() { return nullptr; }
  virtual IKeyCarrier* GetKeyCarrier() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetPGMRules() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetCombinedLogics() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetDSPPluginDefaults() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetSnapshotLogics() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetTimers() { return nullptr; }
  virtual Bo_ns::IBOBaseVector* GetAutomixGroups() { return nullptr; }
  // Whether a rename of the mixer renames its snapshot group too.
  virtual bool SnapshotGroupFollowsLabel() { return false; }
  // Consoles, faders and fader channels. The "PFader" of every fader unit of the device is
  // dealt anew from the faders of its mixer, leaving the excluded object out.
  virtual void RecalcPhysicalFaders(IMPObject* /*excluded*/) {}
  virtual std::uint32_t CountUsedFaderLayers() { return 0; }
  virtual IConsoleNet* InsertConsole() { return nullptr; }
  virtual void DeleteConsole(std::int32_t /*viewIndex*/) {}
  // Inserts count faders (undo "Insert Faders"); the first new one, null for none.
  virtual IFader* InsertFaders(std::uint32_t /*count*/) { return nullptr; }
  // Deletes the unit's number of faders from the end (undo "Delete Faders"); the mixer's number
  // of faders after the call.
  virtual std::int32_t DeleteFaders(IIOUnit* /*unit*/) { return 0; }
  virtual IFaderCh* InsertFaderChannel(std::int32_t /*index*/) { return nullptr; }
  virtual bool DeleteFaderChannel(std::uint32_t /*id*/) { return false; }
  virtual std::uint32_t CountMultiChannels() { return 0; }
  // The fader of the n-th used layer (from 0) with its layer ID; null when there are fewer.
  virtual IFader* GetUsedFaderLayer(std::uint32_t /*n*/, std::uint8_t& /*layerID*/) {
    return nullptr;
  }
  // The layer's running index over the layers of all the mixer's faders.
  virtual std::int32_t GetLayerIndex(ILayer* /*layer*/) { return 0; }
  virtual std::uint32_t FillLayerList(Bo_ns::TObjectsList* /*list*/) { return 0; }
  // Units mounted on a unit follow it into the mixer; while the project updates its hardware
  // information the unit is only remembered for UpdateMountedUnits. The set holds unit IDs.
  virtual bool AssignMountedUnits(IIOUnit* /*unit*/, std::set<std::uint32_t>* /*set*/) {
    return false;
  }
  virtual void AddUnit(IIOUnit* /*unit*/) {}
  virtual void UpdateMountedUnits() {}
  // The mixer's default unit of a part type (IDs 0xFFFF down to 0xFF01), made under the
  // highest free ID on request.
  virtual IIOUnit* GetDefaultUnit(std::uint32_t /*partType*/, bool /*create*/) { return nullptr; }
  // Deletes the default unit of the unit's default type unless another unit of the mixer still
  // uses it (undo "Delete DefaultUnit").
  virtual void DeleteDefaultUnit(IIOUnit* /*unit*/) {}
  // Told by its device when the device has been read.
  virtual void AfterDeviceLoaded() {}
  // The fader's index in the mixer's fader list; -1 where the mixer lists no such fader.
  virtual std::int32_t GetFaderIndex(IFader* /*fader*/) { return -1; }
  // The mixer's number for a fader layer (its running index over the layers of the mixer's
  // faders); 0 where the mixer lists no such layer.
  virtual std::uint16_t GetLayerFaderNumber(ILayer* /*layer*/) { return 0; }
  // A new sum bus of the mixer at the end of the audio system's bus list (undo "Insert
  // PFL/PGM/AUX Bus"), stereo, its type as the bus class makes it; null without buses.
  virtual ISumBus* InsertBus() { return nullptr; }
  // Kinds 0 to 2 delete a sum bus of that ID whatever its type, 3 a clean feed; both lists are
  // renumbered from 0. False when there is no such bus or kind.
  virtual bool DeleteBus(std::uint32_t /*id*/, std::uint32_t /*kind*/) { return false; }
  // The mixer's sum buses in list order, then its clean feeds.
  virtual void FillBusList(Bo_ns::TObjectsList* /*list*/) {}
  // The mixer's sum buses and clean feeds in surround 5.1.
  virtual std::uint32_t CountSurroundBuses() { return 0; }
  // Enters (on) or removes a user group (0-7, 15 anyone) for a restricted feature; 1 when the
  // table changed, 0 when nothing applies.
  virtual std::uint32_t SetRestriction(std::uint32_t /*feature*/, std::int32_t& /*group*/,
                                       bool /*on*/) {
    return 0;
  }
  // Whether the group is entered (allowed) for the feature; 0xFFFF asks for any feature.
  virtual bool IsRestricted(std::uint32_t /*feature*/, std::int32_t& /*group*/) { return false; }
  // A new clean feed of the mixer in the audio system's clean-feed list (undo "Insert N-1"),
  // fed by the channel, or free without one; a mixer without buses makes none.
  virtual ICleanFeedBus* InsertCleanFeed(std::uint32_t /*format*/, IFaderCh* /*channel*/) {
    return nullptr;
  }
  // How many of the requested clean feeds the device still has room for; with the flag only
  // the clean feeds of other channels than the given one count. The code names the last limit
  // that applied and is left alone otherwise. A mixer without buses allows none.
  virtual std::uint32_t GetAllowedCleanFeedCount(std::uint32_t& /*code*/, std::uint32_t /*requested*/,
                                                 bool /*flag*/, IFaderCh* /*channel*/) {
    return 0;
  }

 protected:
  ~IVirtualMixer() = default;
};

// An object that belongs to one virtual mixer of its device without being its child.
class IVirtualMixerVirtualChild {
 public:
  // 255 when the object belongs to no mixer.
  virtual std::uint8_t GetMixerNumber() = 0;
  virtual bool SetMixerNumber(std::uint8_t number) = 0;
  // The mixer of the device whose ID is the number; null when the device has none such.
  virtual IVirtualMixer* GetVirtualMixer() = 0;

 protected:
  ~IVirtualMixerVirtualChild() = default;
};

// A snapshot channel map of a device, which follows the device's number of mixers.
class IMixerSnapshotChannel {
 public:
  // New entries are 0.
  virtual void SetMapSize(std::uint32_t size) = 0;
  // Every entry of the channel becomes 0 (undo "Update SnapshotChannels"); the map's size.
  virtual std::uint32_t ClearChannel(std::uint16_t channel) = 0;
  // Whether an entry is neither 0 nor the channel.
  virtual bool HasOtherChannel(std::uint16_t channel) = 0;
  // The mixer becomes the only one with an entry, the channel (undo "Update SnapshotChannels").
  virtual void SetChannel(std::uint16_t channel, std::uint32_t mixerIndex) = 0;

 protected:
  ~IMixerSnapshotChannel() = default;
};

// A mixer-side view of a device-wide container: the target's elements of the mixer's number,
// in target order, walked anew by every call. Its sortable face moves and sorts within the
// view; view positions are 32-bit signed.
class IMPRedirector : public Bo_ns::ISortableContainer {
 public:
  // The target whose elements the redirector presents; null without one.
  virtual Bo_ns::IBlockObject* GetTarget() = 0;
  // 0 for a target that is no vector.
  virtual std::int32_t GetCount() = 0;
  // Null outside the view; a target that is no vector answers itself at every index.
  virtual Bo_ns::IQRBEditObject* GetItem(std::int32_t index) = 0;
  virtual Bo_ns::IQRBEditObject* GetAt(std::int32_t index) = 0;
  // 0 also when no element of the view has the object.
  virtual std::int32_t IndexOf(Bo_ns::IQRBEditObject* object) = 0;
  // One list object per element: the edit object, the block ID, an empty caption, 0.
  virtual void FillList(Bo_ns::TObjectsList* list) = 0;
  // -1 past the end of the view; 0 for a target that is no vector.
  virtual std::int32_t GetTargetIndex(std::int32_t viewIndex) = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
  virtual Bo_ns::IBlockObject* AsBO() = 0;
  virtual Bo_ns::ISortableContainer* AsSortableContainer() = 0;

 protected:
  ~IMPRedirector() = default;
};

class ISignalProvidingObject;

class ISumBus {
 public:
  virtual IMPObject* AsMPO() = 0;
  virtual IVirtualMixerVirtualChild* AsVirtualMixerChild() = 0;
  virtual ISignalProvidingObject* AsSignalProvider() = 0;
  virtual std::wstring GetSourceLabel() = 0;
  // 0 program, 1 aux, 2 PFL, 3 clean feed; 99 for a bus in neither list of its audio system.
  virtual std::int32_t GetBusType() = 0;
  // False for the current type and on a clean feed, which keeps its type.
  virtual bool SetBusType(std::int32_t type) = 0;
  // The hardware's limit of buses of the bus's kind.
  virtual std::int32_t GetMaxBuses() = 0;
  virtual std::uint32_t GetBusFormat() = 0;
  virtual bool SetBusFormat(std::uint32_t format) = 0;
  // True when the bus's mixer already uses the fader channel as a clean feed.
  virtual bool UsesChannelAsCleanFeed(Bo_ns::IBlockObject* faderChannel) = 0;

 protected:
  ~ISumBus() = default;
};

class IBaseDevice;
class ITalkbackMatrix;

class ITalkbackSystem {
 public:
  // Re-binds the members to the current matrix device (the project calls it after a load).
  virtual void RefreshMatrixDevice() = 0;
  virtual IMPObject* AsMPO() = 0;
  virtual IBaseDevice* GetMatrixDevice() = 0;
  virtual ITalkbackMatrix* GetMatrix() = 0;
  virtual std::uint32_t GetKeyColorCount() = 0;
  // Colour index in bits 0-6, flash in bit 7; 0 for a colour the system does not have.
  virtual std::uint8_t GetKeyColor(std::uint32_t propertyID) = 0;
  virtual std::int32_t GetMaxMembers() = 0;
  virtual void SetKeyColor(std::uint32_t propertyID, std::uint8_t color) = 0;
  virtual IMPObject* GetKeyColors() = 0;
  virtual std::uint32_t ImportMembers(ITalkbackSystem* other, std::wstring& messages) = 0;
  virtual void Reinit() = 0;
  // Takes over the talkback data of another system and appends its findings to the text; a
  // system without talkback data of its own takes nothing.
  virtual void Import(ITalkbackSystem* /*other*/, std::wstring& /*text*/) {}
  // The IDs of the system's members in list order; a system without members lists none.
  virtual void ListMemberIDs(std::vector<std::uint32_t>& /*ids*/) {}

 protected:
  ~ITalkbackSystem() = default;
};

}  // namespace Mpd_ns
