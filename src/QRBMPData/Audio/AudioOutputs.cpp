// The audio system's operations: selector sources that follow the signals, the device-wide
// numbering of the mixers' buses, the used fader layers, the I/O channel's switch between mono
// and stereo, the clean feeds that name a channel, the I/O channel that an output routing feeds
// and the units the output functions take.
#include <cstdint>
#include <set>
#include <string>

#include "QRBData/BOVector.h"
#include "QRBData/BlockObject.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/Audio.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/IDProviderCollectionIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Logic/OutputFct.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Wizard/WizardDataIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Provider types of the signals that selectors and switch inserts put out.
constexpr std::uint8_t kSelectorProviderType = 16;
constexpr std::uint8_t kSwitchInsertProviderType = 18;

}  // namespace

// Searches every I/O unit, since a unit ID of 0 sets no filter. An object that isn't an output
// routing casts to null, which the search answers with null.
IMPChannel* IAudio::GetOutputRoutingChannel(IBlockObject* routing) {
  return routing ? FindChannelOfOutputRouting(dynamic_cast<IOutputRouting*>(routing), 0) : nullptr;
}

// Works backwards: nothing here leads from a routing to its channel, so each channel of the device
// is asked which routing serves each of its sub-channels until one matches. A unitID of 0 takes in
// all units, any other value just the unit with that ID. The result is null for devices that
// aren't DEVKIND_NET.
IMPChannel* TAudio::FindChannelOfOutputRouting(IOutputRouting* routing, std::uint32_t unitID) {
  IBaseDevice* device = GetDevice();
  if (!routing || !device || device->GetDeviceKind() != DEVKIND_NET) return nullptr;
  IBlockObject* block = routing->AsBO();
  // The routing has to be in this object's own list. One from elsewhere is turned away before the
  // costly walk over units and channels.
  if (!block || outputRoutings_.GetIndexOf(block) < 0) return nullptr;
  TMPObjectVec* units = device->GetIOUnits();
  if (!units) return nullptr;
  for (std::uint32_t u = 0; u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    if (!unit || (unitID != 0 && unit->AsMPO()->AsBO()->GetID() != unitID)) continue;
    IBOBaseVector* channels = unit->GetChannels();
    for (std::uint32_t c = 0; channels && c < channels->Size(); ++c) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(c));
      if (!channel) continue;
      // The format of the first audio ID sets how many sub-channels are asked, so a routing on the
      // second half of a stereo pair still finds its channel.
      const std::uint32_t width = AudioFormatChannels(channel->GetAudioID(0).GetFormat());
      // The channel's own look-up of a sub-channel's routing, so that the key stays its rule.
      for (std::uint32_t n = 0; n < width; ++n) {
        IOutputRouting* served = channel->GetSubChannelOutputRouting(n, -1);
        if (served && served->AsBO() == block) return channel;
      }
    }
  }
  return nullptr;
}

// The order of the routings decides, not that of the channels: the first routing that feeds a
// channel of the unit wins. Each step runs a full channel search, so the cost grows with routings
// times sub-channels. Null entries need no check here because the search refuses them.
IMPChannel* TAudio::FindRoutedChannel(std::uint32_t unitID) {
  for (std::uint32_t i = 0; i < outputRoutings_.Size(); ++i) {
    auto* routing = dynamic_cast<IOutputRouting*>(outputRoutings_.GetByIndex(i));
    if (IMPChannel* channel = FindChannelOfOutputRouting(routing, unitID)) return channel;
  }
  return nullptr;
}

// With a routing as context the text is that of the channel it feeds. Any other context, null
// included, or a routing without a channel falls back to this object's own description.
std::wstring TAudio::GetDescription(IBlockObject* context) {
  auto* routing = context ? dynamic_cast<IOutputRouting*>(context) : nullptr;
  IMPChannel* channel = FindChannelOfOutputRouting(routing, 0);
  return channel ? channel->AsMPO()->GetDescription(0) : GetDescription(0);
}

std::uint32_t TAudio::CountRoutingsFromSelectorsAndInserts() {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < outputRoutings_.Size(); ++i) {
    auto* routing = dynamic_cast<IOutputRouting*>(outputRoutings_.GetByIndex(i));
    IAudioID* source = routing ? routing->GetSource() : nullptr;
    // A routing without a source gets type 0, which matches neither constant and so isn't counted.
    const std::uint8_t type = source ? source->GetProviderType() : 0;
    if (type == kSelectorProviderType || type == kSwitchInsertProviderType) ++count;
  }
  return count;
}

// Works out the load in units, not in functions. maximum, used and prioritising are set afresh on
// each call, but anyPriority is only ever raised, so a true passed in by the caller stays true.
void TAudio::GetOutputFctUsage(std::int32_t& maximum, std::int32_t& used, bool& prioritising,
                               bool& anyPriority) {
  IBaseDevice* device = GetDevice();
  IMPObject* deviceObject = device ? device->AsMPO() : nullptr;
  // The device's constant takes precedence, and this object's own is read only when there is no
  // device object. The flag has to be known first, because it picks the limit below and the cost
  // of each function.
  prioritising = (deviceObject ? deviceObject->GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION")
                               : GetConst(L"RESOURCE.ALLOW_OF_PRIORIZATION")) != 0;
  maximum = GetConst(prioritising ? L"RESOURCE.MAX_OUTPUT_FCTS_ENH" : L"RESOURCE.MAX_OUTPUT_FCTS");
  used = 0;
  for (std::uint32_t i = 0; i < outputFcts_.Size(); ++i) {
    auto* function = dynamic_cast<IOutputFct*>(outputFcts_.GetByIndex(i));
    if (!function) continue;
    const bool priority = (function->AsMPO()->AsPM()->GetPropertyUInt32(L"Priority") & 1) != 0;
    anyPriority = anyPriority || priority;
    // While prioritising, a function without priority takes two units and one with priority takes
    // one. Three functions, one of them with priority, use 2 + 2 + 1 = 5 units; without
    // prioritising they use 3.
    used += (prioritising && !priority) ? 2 : 1;
  }
}



namespace {

// Severity 5 in the selector category.
constexpr std::uint32_t kSelectorSourceLogLevel = 0x20005;
// The ID type of the fader-channel schema, whose global provider stands for no channel.
constexpr std::uint32_t kFaderChannelIDType = 10;
// PFL buses count once per "BusNumber".
constexpr std::int32_t kPFLBusKind = 2;
// As a wanted type this switches the signal type filter off, so it can't be used to ask for buses
// whose "SignalType" is 255.
constexpr std::uint8_t kAnyBusType = 255;
constexpr std::uint8_t kFaderLayers = 4;
constexpr std::uint32_t kAudioIDFormatBits = 0x3u << AUDIOID_FORMAT_SHIFT;

std::uint8_t MixerNumberOf(ISumBus* bus) {
  IVirtualMixerVirtualChild* child = bus ? bus->AsVirtualMixerChild() : nullptr;
  return child ? child->GetMixerNumber() : VMIXER_NONE;
}

// The device's "WizMode" is set: its channel assignment follows every change of its channels.
bool IsWizardDevice(IBaseDevice* device) {
  IMPObject* object = device ? device->AsMPO() : nullptr;
  // The value is read only once the look-up has shown that the object has the property at all.
  return object && object->AsPM()->GetProperty(L"WizMode", false) &&
         object->AsPM()->GetPropertyUInt8(L"WizMode") != 0;
}

void UpdateWizardAssignment(IBaseDevice* device) {
  if (IWizardConfigHelper* helper = device ? device->GetWizardConfigHelper() : nullptr)
    helper->UpdateChannelAssignment(device);
}

}  // namespace

// ---- lookups

IOutputFct* TAudio::GetOutputFctByID(std::uint32_t id) {
  IMPObject* found = outputFcts_.GetByID(id);
  return found ? dynamic_cast<IOutputFct*>(found) : nullptr;
}

ISelector* TAudio::GetSelectorByID(std::uint32_t id) {
  IMPObject* found = selectors_.GetByID(id);
  return found ? dynamic_cast<ISelector*>(found) : nullptr;
}

// Matches by the value of the channel's first audio ID, so a fader channel that shows only the
// second half of a pair isn't found. With several matches the first in list order is returned.
IFaderCh* TAudio::FindFaderChOfChannel(IMPChannel* channel) {
  IMPObject* object = channel ? channel->AsMPO() : nullptr;
  if (!object || !TBlockObject::IsBlockObject(object->AsBO(), "TAudio::FindFaderChOfChannel"))
    return nullptr;
  const std::uint32_t value = channel->GetAudioID(0).GetValue();
  // An empty first ID names no signal, so no channel's empty "Source" shows it.
  if (value == 0) return nullptr;
  for (std::uint32_t i = 0; i < faderChs_.Size(); ++i) {
    auto* faderCh = dynamic_cast<IFaderCh*>(faderChs_.GetByIndex(i));
    if (faderCh && faderCh->GetSourceAudioID() == value) return faderCh;
  }
  return nullptr;
}

// Pool and view are compared and stored through their ID providers. If either has none nothing is
// changed, so a null view can't be used to clear a default view.
void TAudio::SetPoolDefaultView(IItemIDProviding* pool, IItemIDProviding* view) {
  IItemIDProvider* poolProvider = pool ? pool->GetItemIDProvider() : nullptr;
  IItemIDProvider* viewProvider = view ? view->GetItemIDProvider() : nullptr;
  if (!poolProvider || !viewProvider) return;
  for (std::uint32_t i = 0; i < faderChs_.Size(); ++i) {
    IMPObject* channel = ModelAt(faderChs_, i);
    if (channel && channel->GetReferencedProvider(L"Pool") == poolProvider)
      channel->AsPM()->SetPropertyObject(L"DefaultView", viewProvider->AsClass());
  }
}

// Builds the ID value of one sub-channel from the provider's first ID, with the format bits
// cleared. 0 means that there is no provider or no ID. The sub-channel isn't checked against the
// provider's width; that is up to the caller.
std::uint32_t TAudio::GetProviderAudioID(ISignalProvidingObject* object, std::uint8_t subChannel) {
  IAudioIDProvider* provider = object ? object->GetAudioIDProvider(0) : nullptr;
  IAudioID* base = provider ? provider->GetAudioID(0) : nullptr;
  if (!base) return 0;
  // Added, not ORed: a 5.1 range need not start on a multiple of eight.
  const std::uint32_t value = base->GetValue() & ~kAudioIDFormatBits;
  // With address 6 and sub-channel 3 the sum is 9, where an OR would give 7. The second mask keeps
  // a carry out of the bits above the address, so an overflowing sum wraps within the address
  // field.
  const std::uint32_t address = ((value & AUDIOID_ADDRESS_MASK) + subChannel) & AUDIOID_ADDRESS_MASK;
  return (value & ~AUDIOID_ADDRESS_MASK) | address;
}

// ---- selector source lists

namespace {

// Shared by both removal methods; the function name is passed in only for the log. FindSource is
// asked once, so one call deletes at most one entry of the list, and an ID that isn't there leaves
// the list and its numbering alone.
void RemoveFromList(IBlockObject* element, IAudioID* id, const wchar_t* function) {
  if (!TBlockObject::IsBlockObject(element, "TAudio::RemoveAudioIDFromSelectorSourceList")) return;
  auto* list = dynamic_cast<ISelSourceList*>(element);
  IMPObject* entry = list ? list->FindSource(id) : nullptr;
  if (!entry) return;
  Qrbinfo_ns::InfoFormatter().PrintMessage(
      kSelectorSourceLogLevel, L"%s: Remove AudioID(%x) from SelectorSourceList: %s", function,
      id->GetValue(), list->AsMPO()->GetLabel()->GetText().c_str());
  IBOBaseVector* sources = list->GetSources();
  sources->DeleteObject(entry->AsBO());
  // The deletion can leave a gap in the entries' IDs, so they are renumbered straight after it.
  sources->RecalcIDs(0);
}

}  // namespace

void TAudio::RemoveAudioIDFromAllSelectorSourceLists(IAudioID* id) {
  if (!id) return;
  for (std::uint32_t i = 0; i < selSourceLists_.Size(); ++i)
    RemoveFromList(static_cast<IBOBaseVector&>(selSourceLists_).GetByIndex(i), id,
                   L"TAudio::RemoveAudioIDFromAllSelectorSourceLists");
}

// Here list is a position in the source lists, not an ID; a position past the end is ignored.
void TAudio::RemoveAudioIDFromSelectorSourceList(IAudioID* id, std::uint32_t list) {
  if (!id || list >= selSourceLists_.Size()) return;
  RemoveFromList(static_cast<IBOBaseVector&>(selSourceLists_).GetByIndex(list), id,
                 L"TAudio::RemoveAudioIDFromSelectorSourceList");
}

// Appends without looking for an existing entry, so adding the same ID twice gives two sources.
// The new entry is labelled with the ID's name.
void TAudio::AddSelectorSource(IAudioID* id, std::uint32_t list) {
  if (!id || list >= selSourceLists_.Size()) return;
  auto* target = dynamic_cast<ISelSourceList*>(static_cast<IBOBaseVector&>(selSourceLists_).GetByIndex(list));
  IBOBaseVector* sources = target ? target->GetSources() : nullptr;
  if (!sources) return;
  IBlockObject* made = sources->InsertNew(-1);
  sources->RecalcIDs(0);
  auto* source = made ? dynamic_cast<TSelSource*>(made) : nullptr;
  if (!source) return;
  TAudioID left(id);
  TAudioID right(id);
  // Both sides start as the same ID. Only a stereo ID moves the right side on to sub-channel 1, so
  // a mono signal feeds left and right alike.
  if (left.GetFormat() == AUDIOFMT_STEREO) right.SetSubChannel(1);
  if (IAudioID* field = source->GetLeft()) field->AssignFrom(&left);
  if (IAudioID* field = source->GetRight()) field->AssignFrom(&right);
  source->SetLabel(id->GetName(1, 0, 0, 0));
}

std::uint32_t TAudio::CountSelectorSources() {
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < selSourceLists_.Size(); ++i) {
    auto* list = dynamic_cast<ISelSourceList*>(selSourceLists_.GetByIndex(i));
    IBOBaseVector* sources = list ? list->GetSources() : nullptr;
    if (sources) count += sources->Size();
  }
  return count;
}

// ---- buses

namespace {

// Walks the device's bus order: each mixer's PGM buses, then its clean feeds; stops when the
// visitor answers true. The number of buses visited.
template <typename Visit>
std::int32_t WalkBuses(IBaseDevice* device, IBOBaseVector& pgm, IBOBaseVector& feeds, Visit visit) {
  // The index runs on across mixers: if the first has two PGM buses and one clean feed, they get
  // 0, 1 and 2, and the next mixer's first PGM bus gets 3. Reordering the device's mixers
  // therefore renumbers the buses.
  TMPObjectVec* mixers = device ? device->GetVirtualMixers() : nullptr;
  std::int32_t index = 0;
  for (std::uint32_t m = 0; mixers && m < mixers->Size(); ++m) {
    IBlockObject* mixerElement = mixers->GetByIndex(m);
    auto* mixer = mixerElement ? dynamic_cast<IMPObject*>(mixerElement) : nullptr;
    if (!mixer) continue;
    const std::uint32_t mixerID = mixer->AsBO()->GetID();
    for (IBOBaseVector* list : {&pgm, &feeds})
      for (std::uint32_t i = 0; i < list->Size(); ++i) {
        IBlockObject* element = list->GetByIndex(i);
        auto* bus = element ? dynamic_cast<ISumBus*>(element) : nullptr;
        // A bus whose mixer number matches none of the device's mixers is never visited and so has
        // no index.
        if (!bus || MixerNumberOf(bus) != mixerID) continue;
        // Returns before the increment, so a stopped walk yields the index of the accepted bus,
        // while a full walk yields the total.
        if (visit(bus, mixerID, index)) return index;
        ++index;
      }
  }
  return index;
}

}  // namespace

// Inverse of GetBusByIndex, as both use the same walk. A bus that isn't found gives the number of
// buses, not -1, so callers have to compare the result with that total.
std::int32_t TAudio::GetBusIndex(ISumBus* bus) {
  return WalkBuses(GetDevice(), pgmBuses_, cleanFeeds_,
                   [bus](ISumBus* visited, std::uint32_t, std::int32_t) { return visited == bus; });
}

// A negative index or one past the last bus gives a null bus with mixer ID 0; test the bus, not
// the ID.
TAudioBusRef TAudio::GetBusByIndex(std::int32_t index) {
  TAudioBusRef found{nullptr, 0};
  if (index < 0) return found;
  WalkBuses(GetDevice(), pgmBuses_, cleanFeeds_,
            [&](ISumBus* bus, std::uint32_t mixerID, std::int32_t at) {
              if (at != index) return false;
              found = {bus, mixerID};
              return true;
            });
  return found;
}

// A null type, like 255, accepts every signal type. Kinds other than 0, 1 and the PFL kind give 0.
std::uint32_t TAudio::CountPgmBuses(std::int32_t kind, std::uint8_t* type) {
  const std::uint8_t wanted = type ? *type : kAnyBusType;
  std::uint32_t count = 0;
  std::set<std::uint8_t> numbers;
  for (std::uint32_t i = 0; i < pgmBuses_.Size(); ++i) {
    IMPObject* object = ModelAt(pgmBuses_, i);
    auto* bus = object ? dynamic_cast<ISumBus*>(object) : nullptr;
    if (!bus) continue;
    if (wanted != kAnyBusType && object->AsPM()->GetPropertyUInt8(L"SignalType") != wanted)
      continue;
    if (bus->GetBusType() != kind) continue;
    // The set drops repeats: three PFL buses with the numbers 1, 1 and 2 count as two.
    if (kind == kPFLBusKind) numbers.insert(object->AsPM()->GetPropertyUInt8(L"BusNumber"));
    else if (kind == 0 || kind == 1) ++count;
  }
  return count + static_cast<std::uint32_t>(numbers.size());
}

// Compares ID providers instead of objects, so a feed counts when its "CFSource" refers to the
// same provider as the object.
bool TAudio::IsCleanFeedSource(IItemIDProviding* object) {
  IItemIDProvider* provider = object ? object->GetItemIDProvider() : nullptr;
  if (!provider) return false;
  for (std::uint32_t i = 0; i < cleanFeeds_.Size(); ++i) {
    IMPObject* feed = ModelAt(cleanFeeds_, i);
    if (!feed || !TBlockObject::IsBlockObject(feed->AsBO(), "TAudio::IsCleanFeedSource")) continue;
    if (feed->GetReferencedProvider(L"CFSource") == provider) return true;
  }
  return false;
}

std::uint32_t TAudio::CountCleanFeedsOfOtherFaderChs(IFaderCh* channel) {
  IMPProject* project = GetProject();
  IIDProviderCollection* global = project ? project->GetIDProviderCollection() : nullptr;
  // Without the global provider of the fader-channel type the answer is 0, whatever the feeds
  // refer to.
  if (!global || !global->GetStaticProvider(kFaderChannelIDType)) return 0;
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < cleanFeeds_.Size(); ++i) {
    IMPObject* feed = ModelAt(cleanFeeds_, i);
    IBlockObject* source = feed ? feed->GetReferencedObject(L"CFSource") : nullptr;
    auto* owner = source ? dynamic_cast<IFaderCh*>(source) : nullptr;
    // Feeds whose source isn't a fader channel are left out. With a null channel, every feed that
    // has a fader channel as its source counts.
    if (owner && owner != channel) ++count;
  }
  return count;
}

// ---- fader layers

namespace {

// Calls the visitor for every used (fader, layer) pair in order until it answers true.
template <typename Visit>
void WalkUsedLayers(IBOBaseVector& faders, Visit visit) {
  // Faders form the outer loop and layers the inner one, so all used layers of one fader come
  // before those of the next. GetUsedFaderLayer relies on this order for its numbering.
  for (std::uint32_t i = 0; i < faders.Size(); ++i) {
    IBlockObject* element = faders.GetByIndex(i);
    auto* fader = element ? dynamic_cast<IFader*>(element) : nullptr;
    if (!fader) continue;
    for (std::uint8_t layer = 0; layer < kFaderLayers; ++layer)
      if (fader->GetFaderChannel(layer) && visit(fader, layer)) return;
  }
}

}  // namespace

std::uint32_t TAudio::CountUsedFaderLayers() {
  std::uint32_t count = 0;
  WalkUsedLayers(faders_, [&count](IFader*, std::uint8_t) {
    ++count;
    return false;
  });
  return count;
}

// n counts used layers from 0. If the first fader uses layers 0 and 2 and the second uses layer 1,
// n = 2 gives the second fader with layer 1. For n = 3 the result is null and layer keeps the
// caller's value.
IFader* TAudio::GetUsedFaderLayer(std::uint32_t n, std::uint8_t& layer) {
  IFader* found = nullptr;
  std::uint32_t seen = 0;
  WalkUsedLayers(faders_, [&](IFader* fader, std::uint8_t at) {
    if (seen++ != n) return false;
    found = fader;
    layer = at;
    return true;
  });
  return found;
}

// Gives the highest used layer plus one, not a count: a fader that uses only layers 0 and 2 yields
// 3. The walk ends early at 4, since no layer can raise it further.
std::uint32_t TAudio::GetMaxUsedFaderLayers() {
  std::uint32_t highest = 0;
  WalkUsedLayers(faders_, [&highest](IFader*, std::uint8_t layer) {
    if (layer + 1u > highest) highest = layer + 1u;
    return highest == kFaderLayers;
  });
  return highest;
}

// ---- mono and stereo

bool TAudio::SetStereo(IMPChannel* channel, bool stereo) {
  ISignalProvidingObject* signals = channel ? channel->AsSignalProvidingObject() : nullptr;
  IAudioIDProvider* range = signals ? signals->GetAudioIDProvider(0) : nullptr;
  if (!range) return false;
  // Any format but stereo counts as not stereo here. A request that matches the present state ends
  // before source lists or fader channels are touched.
  if ((range->GetFormat() == AUDIOFMT_STEREO) == stereo) return false;
  {
    // Every list, not only the first two: no list keeps a source the switch has changed.
    TAudioID first = channel->GetAudioID(0);
    // This has to come before the switch, while the channel's first ID is still the one the source
    // lists hold.
    RemoveAudioIDFromAllSelectorSourceLists(&first);
  }
  auto* unit = dynamic_cast<TIOUnit*>(channel->AsMPO()->GetIOUnit());
  const bool changed = unit && unit->SetChannelStereo(channel, stereo);
  if (!channel) return changed;
  // Read again after the switch, so that the loop below compares against the IDs the channel has
  // now.
  TAudioID left = channel->GetAudioID(0);
  TAudioID right = channel->GetAudioID(1);
  IBaseDevice* device = GetDevice();
  const bool wizard = IsWizardDevice(device);
  IUndoManager* undo = GetProjectUndoManager();
  bool saved = false;
  // The header has no increment because a deletion moves the next element to position i. Advancing
  // there as well would skip it, so only the paths that keep the element count up.
  for (std::uint32_t i = 0; i < faderChs_.Size();) {
    IMPObject* object = ModelAt(faderChs_, i);
    auto* faderCh = object ? dynamic_cast<IFaderCh*>(object) : nullptr;
    auto* source = object ? dynamic_cast<IAudioID*>(object->AsPM()->GetPropertyObject(L"Source")) : nullptr;
    if (!faderCh || !source) {
      ++i;
      continue;
    }
    // A wizard's device shows the pair on the channel of its left half only.
    if (stereo && wizard && !right.IsEmpty() && source->GetValue() == right.GetValue()) {
      // The whole list is saved once, before the first deletion, so one undo entry covers all the
      // channels removed in this call.
      if (undo && !saved) undo->SaveObject(&faderChs_, L"Delete", L"", L"");
      saved = true;
      faderChs_.DeleteObject(object->AsBO());
      continue;
    }
    // Compares by address instead of by full value, so a source still matches when only its format
    // differs from the channel's new ID.
    if (left.IsSameAddress(source)) object->AsPM()->SetPropertyBool(L"Stereo", stereo);
    ++i;
  }
  // Runs after the loop, so the assignment is worked out from the final set of fader channels, and
  // only if the unit did switch the channel.
  if (changed && wizard) UpdateWizardAssignment(device);
  return changed;
}

}  // namespace Mpd_ns
