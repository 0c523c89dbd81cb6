// A virtual mixer's sum buses and clean feeds: they live in the two device-wide bus lists of the
// audio system and belong to the mixer by its number.
#include <cstdint>

#include "QRBData/ItemIDIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Mixer/CleanFeedBus.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPProjectIntf.h"

namespace Mpd_ns {

namespace {

// These codes go out through the code parameter of GetAllowedCleanFeedCount. Where more than one
// limit applies, the test that fires last leaves its code.
constexpr std::uint32_t kMixerLogicRoomCode = 0x2102002A;
constexpr std::uint32_t kMixerPotRoomCode = 0x6102004C;
constexpr std::uint32_t kMixerCleanFeedLimitCode = 0x21020028;
constexpr std::uint32_t kMixerBusLimitCode = 0x21020029;
// A new sum bus is stereo.
constexpr std::uint32_t kNewBusFormat = 1;
constexpr std::uint32_t kSurroundFormat = 2;
// The fader-channel item 0 of the global provider: no channel.
constexpr std::uint32_t kNoChannelItem = 0;

// A missing list counts as empty, so callers can pass on the result of a missing audio system
// untested.
std::uint32_t MixerBusesSize(Bo_ns::IBOBaseVector* list) { return list ? list->Size() : 0; }

// The clean feeds that name a fader channel other than the given one.
std::uint32_t MixerCleanFeedsOfOtherChannels(Bo_ns::IBOBaseVector* feeds, IFaderCh* channel) {
  // Without a channel, own stays null and no feed is left out for its source: each feed that names
  // a fader channel counts.
  Bo_ns::IBlockObject* own = channel && channel->AsMPO() ? channel->AsMPO()->AsBO() : nullptr;
  std::uint32_t count = 0;
  for (std::uint32_t i = 0; i < MixerBusesSize(feeds); ++i) {
    auto* feed = dynamic_cast<IMPObject*>(feeds->GetByIndex(i));
    Bo_ns::IBlockObject* source = feed ? feed->GetReferencedObject(L"CFSource") : nullptr;
    // The cast keeps out sources that are not fader channels; a feed with no source object is not
    // counted either.
    if (source && dynamic_cast<IFaderCh*>(source) && source != own) ++count;
  }
  return count;
}

}  // namespace

// Has to run before the list changes, because it records the state an undo returns to. Without a
// project, an undo manager or a target it does nothing and the edit goes on unrecorded.
void TVirtualMixer::SaveBusListUndo(IMPRedirector& redirector, const wchar_t* caption) {
  if (!GetProject()) return;
  Bo_ns::IUndoManager* undo = GetProjectUndoManager();
  Bo_ns::IBlockObject* target = redirector.GetTarget();
  if (undo && target) undo->SaveObject(target, caption, L"", L"");
}

ISumBus* TVirtualMixer::InsertBus() {
  IAudio* audio = GetAudioSystem();
  Bo_ns::IBOBaseVector* buses = audio ? audio->GetPgmBuses() : nullptr;
  if (!buses) return nullptr;
  SaveBusListUndo(sumBuses_, L"Insert PFL/PGM/AUX Bus");
  Bo_ns::IBlockObject* element = buses->InsertNew(-1);
  auto* bus = element ? dynamic_cast<ISumBus*>(element) : nullptr;
  if (!bus) return nullptr;
  // Only the new element is numbered, from the size after the insert: with 5 buses in the list it
  // gets ID 4.
  element->SetID(buses->Size() - 1, 0);
  bus->AsVirtualMixerChild()->SetMixerNumber(GetMixerNumber());
  if (ISignalProvidingObject* signal = bus->AsSignalProvider()) signal->UpdateAudioIDProviders();
  bus->SetBusFormat(kNewBusFormat);
  return bus;
}

// Unlike InsertBus, this takes the format from the caller and renumbers the whole list rather than
// one element.
ICleanFeedBus* TVirtualMixer::InsertCleanFeed(std::uint32_t format, IFaderCh* channel) {
  IAudio* audio = GetAudioSystem();
  Bo_ns::IBOBaseVector* feeds = audio ? audio->GetCleanFeeds() : nullptr;
  if (!feeds) return nullptr;
  SaveBusListUndo(cleanFeeds_, L"Insert N-1");
  auto* feed = dynamic_cast<TCleanFeedBus*>(feeds->InsertNew(-1));
  if (!feed) return nullptr;
  feeds->RecalcIDs(0);
  feed->SetMixerNumber(GetMixerNumber());
  feed->UpdateAudioIDProviders();
  feed->SetBusFormat(format);
  Bo_ns::IItemIDProviding* item = channel ? channel->AsItemIDProviding() : nullptr;
  Bo_ns::IItemIDProvider* provider = item ? item->GetItemIDProvider() : nullptr;
  // Item ID 0 is the global provider's "no channel": a feed without channel starts free.
  feed->SetPropertyUInt32(L"CFSource", provider ? provider->GetID() : kNoChannelItem);
  return feed;
}

// Kinds 0 to 2 select the sum bus list, 3 the clean feeds; higher kinds are refused. The ID is
// looked up in the device-wide list, and the mixer number of the bus found is not compared.
bool TVirtualMixer::DeleteBus(std::uint32_t id, std::uint32_t kind) {
  IAudio* audio = GetAudioSystem();
  if (!audio || kind > 3) return false;
  const bool cleanFeed = kind == 3;
  Bo_ns::IBOBaseVector* list = cleanFeed ? audio->GetCleanFeeds() : audio->GetPgmBuses();
  Bo_ns::IBlockObject* element = list ? list->GetByID(id) : nullptr;
  if (!element || !DeleteBusElement(list, element, cleanFeed)) return false;
  // DeleteBusElement leaves the IDs alone, so that RemoveMembers can delete many buses and
  // renumber once at the end. Its callers close the gap themselves.
  list->RecalcIDs(0);
  return true;
}

bool TVirtualMixer::DeleteBusElement(Bo_ns::IBOBaseVector* list, Bo_ns::IBlockObject* element,
                                     bool cleanFeed) {
  if (cleanFeed) {
    auto* feed = dynamic_cast<TCleanFeedBus*>(element);
    // The type is tested before the undo entry is made, so a refused deletion changes nothing and
    // records nothing.
    if (!feed) return false;
    // Saved ahead of both the cleared source and the deletion, while the feed still names its
    // channel.
    SaveBusListUndo(cleanFeeds_, L"Delete CF Bus");
    // The channel's clean-feed switch goes off with the source.
    feed->SetPropertyUInt32(L"CFSource", kNoChannelItem);
  } else {
    if (!dynamic_cast<ISumBus*>(element)) return false;
    SaveBusListUndo(sumBuses_, L"Delete PFL/PGM/AUX Bus");
  }
  list->DeleteObject(element);
  return true;
}

void TVirtualMixer::FillBusList(Bo_ns::TObjectsList* list) {
  if (!list) return;
  sumBuses_.FillList(list);
  cleanFeeds_.FillList(list);
}

std::uint32_t TVirtualMixer::CountSurroundBuses() {
  std::uint32_t count = 0;
  for (IMPRedirector* redirector : {static_cast<IMPRedirector*>(&sumBuses_),
                                    static_cast<IMPRedirector*>(&cleanFeeds_)})
    for (std::int32_t i = 0; i < redirector->GetCount(); ++i) {
      Bo_ns::IQRBEditObject* element = redirector->GetAt(i);
      auto* bus = element ? dynamic_cast<ISumBus*>(element) : nullptr;
      // Clean feeds are tested through ISumBus as well, so both lists share this one format test.
      if (bus && bus->GetBusFormat() == kSurroundFormat) ++count;
    }
  return count;
}

std::uint32_t TVirtualMixer::GetAllowedCleanFeedCount(std::uint32_t& code, std::uint32_t requested,
                                                     bool flag, IFaderCh* channel) {
  // Signed and wider than the request, because the subtractions below go negative when a list
  // already exceeds its limit.
  std::int64_t allowed = requested;
  if (IAllocProvider* alloc = GetAllocProvider()) {
    const auto length = static_cast<std::uint16_t>(GetConst(L"CLEANFEED_PROVIDERID_COUNT"));
    // The room tests are all or nothing: if the full request does not fit, none is allowed, and no
    // smaller number is tried.
    if (!alloc->CanAllocLogicBlocks(length, requested)) {
      allowed = 0;
      code = kMixerLogicRoomCode;
    }
    if (!alloc->CanAllocPotBlocks(1, requested)) {
      allowed = 0;
      code = kMixerPotRoomCode;
    }
  }
  IAudio* audio = GetAudioSystem();
  Bo_ns::IBOBaseVector* feeds = audio ? audio->GetCleanFeeds() : nullptr;
  const std::int64_t feedCount = MixerBusesSize(feeds);
  const std::int64_t busCount = feedCount + MixerBusesSize(audio ? audio->GetPgmBuses() : nullptr);
  // With the flag set, the given channel's own feeds and the feeds without a fader channel do not
  // count towards the feed limit.
  const std::int64_t counted = flag ? MixerCleanFeedsOfOtherChannels(feeds, channel) : feedCount;
  const std::int64_t maxFeeds = GetConst(L"RESOURCE.MAX_CLEANFEEDS");
  // Reaching the limit exactly sets the code too: with a limit of 10, 8 counted and 2 requested, 2
  // are allowed and the code is still set. Callers must compare the result with their request to
  // see a cut.
  if (allowed + counted >= maxFeeds) {
    allowed = maxFeeds - counted;
    code = kMixerCleanFeedLimitCode;
  }
  const std::int64_t maxBuses = GetConst(L"RESOURCE.MAX_BUSES");
  // Sum buses and clean feeds share this limit, and busCount holds all feeds whatever the flag
  // says. With a limit of 20, 19 buses and 2 still allowed, 1 remains.
  if (busCount + allowed >= maxBuses) {
    allowed = maxBuses - busCount;
    code = kMixerBusLimitCode;
  }
  return allowed > 0 ? static_cast<std::uint32_t>(allowed) : 0;
}

}  // namespace Mpd_ns
