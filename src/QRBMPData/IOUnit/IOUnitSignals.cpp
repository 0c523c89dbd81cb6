// The unit's channels and audio-ID providers from its part's signals: one provider per signal
// under the signal's ID, one channel per hardware channel, kept across a rebuild where the
// hardware channel at its place stays the same; the split and merge of stereo channels; and the
// unit's channel lookups.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyManager.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIDProvider.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Audio/UnitAudioBuilder.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCarried.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kSignalsAll = 0xC0000000;
// Added to the ID of an output channel, so that inputs and outputs at the same address can share
// one vector: address 5 gives ID 5 for an input and 32773 for an output.
constexpr std::uint32_t kOutputChannelBase = 32768;
// Channels of a signal are moved aside by this much while the signal is built again.
constexpr std::uint32_t kAsideShift = 65536;
constexpr std::uint32_t kIOTypeTalkback = 11;
constexpr std::uint32_t kIOTypeAudioOption = 37;
constexpr std::int32_t kNoResource = 0x7FFFFFFA;

// The offsets a channel of that format covers; a block (width 0) counts as one, so that every
// walk over the offsets ends.
std::uint32_t SignalStep(std::uint32_t format) {
  const std::uint32_t width = AudioFormatChannels(format);
  return width == 0 ? 1 : width;
}

TQRBPropertyManager* SignalHWValues(Hwinfo_ns::IHWInfo* info) {
  return info ? info->GetPropertyManager() : nullptr;
}

TQRBPropertyManager* ChannelHWValuesOf(Hwinfo_ns::IHWChannel* channel) {
  return channel ? SignalHWValues(channel->GetInfo()) : nullptr;
}

// A missing value reads as 0, so a signal without IOFlag is taken as an input and a channel
// without Offset stands at offset 0.
std::uint32_t HWValue(TQRBPropertyManager* values, const wchar_t* name) {
  return values ? values->GetOwnPropertyUInt32(name, 0) : 0;
}

// Each step may be missing, and the result is then null; callers test only this one pointer. A
// channel's own range is its provider 0.
IAudioIDProvider* FirstProviderOf(IMPChannel* channel) {
  ISignalProvidingObject* signals = channel ? channel->AsSignalProvidingObject() : nullptr;
  return signals ? signals->GetAudioIDProvider(0) : nullptr;
}

// An index past the end gives null, which lets callers ask for the neighbour at index + 1 without
// checking the size.
IMPChannel* SignalChannelAt(TMPObjectVec& channels, std::uint32_t index) {
  return index < channels.Size() ? Qrbutil_ns::InterfaceCast<IMPChannel>(channels.GetByIndex(index))
                                 : nullptr;
}

// The users of one audio ID of a range (by value), without the copy the caller holds.
TAudioIDList SignalUsersOf(IAudioIDProvider* range, std::uint32_t value, const IAudioID* skip) {
  TAudioIDList all;
  TAudioIDList users;
  if (!range) return users;
  // The range reports the users of all its audio IDs together, so they are sorted out by value
  // here. The caller's own copy is left out by its address, since it has the same value as the
  // users wanted.
  range->CollectUsers(all, false);
  for (IAudioID* id : all)
    if (id != skip && id->GetValue() == value) users.push_back(id);
  return users;
}

// A channel that changes between mono and stereo keeps its place and its users follow its
// range; only the selector sources, which name a mono signal or a whole pair, let it go.
void ReleaseFromSelectorSources(IBaseDevice* device, IAudioIDProvider* range) {
  IAudio* audio = device ? device->GetAudio() : nullptr;
  IAudioID* first = range ? range->GetAudioID(0) : nullptr;
  // Without an audio object or a first audio ID there is nothing to release. The removal works
  // with a copy of the first ID, not with the one in the range.
  if (!audio || !first) return;
  TAudioID released(first);
  audio->RemoveAudioIDFromAllSelectorSourceLists(&released);
}

void SaveUnitUndo(TMPObject* owner, IBlockObject* object, const wchar_t* label) {
  // Does nothing when the owner has no undo manager. It saves the state as it stands, so it has to
  // be called before the change.
  IQRBUndoRecorder* undo = owner ? owner->GetUndoManager() : nullptr;
  if (undo && object) undo->SaveObject(object, label, L"", L"");
}

// Gives the channel its one range as info describes it; a channel that has one is updated in
// place, so that the users of its audio IDs follow.
void AssignChannelRange(IMPChannel* channel, TAudioIDCreationInfo& info, IBaseDevice* device) {
  ISignalProvidingObject* signals = channel ? channel->AsSignalProvidingObject() : nullptr;
  IAudioIDProviders* providers = signals ? signals->GetAudioIDProviders() : nullptr;
  if (!providers) return;
  // The first call creates the range and later calls update it; creating it anew would cut the
  // users off from their audio IDs.
  if (signals->GetAudioIDProviderCount() == 0)
    providers->Create(&info, 1, device);
  else
    providers->Update(&info, 1, device);
}

// The unit's own builder: the unit makes its channels and providers itself.
class TUnitSignalBuilder : public IUnitAudioBuilder {
 public:
  void InitAudio(IIOUnit* unit, Hwinfo_ns::IHWPartInfo* part,
                 const TPrevTypeInfo& previous) override {
    if (auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit)) own->InitAudio(part, previous);
  }
  bool SignalsChanged(IIOUnit* unit) override {
    auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit);
    std::uint32_t stored = 0;
    // Counts as changed when the unit is no TIOUnit, when no signature was stored yet, or when the
    // stored one differs from the present one.
    return !own || !own->GetStoredSignalSignature(stored) || stored != own->GetSignalSignature();
  }
  void StoreSignalSignature(IIOUnit* unit, std::uint32_t signature) override {
    if (auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit)) own->StoreSignalSignature(signature);
  }
  bool IsOutputChannel(IMPObject* channel) override {
    IAudioIDProvider* provider = FirstProviderOf(Qrbutil_ns::InterfaceCast<IMPChannel>(channel));
    return provider && provider->IsOutput();
  }
  bool IsValidChannel(IMPObject* channel) override {
    auto* mpChannel = Qrbutil_ns::InterfaceCast<IMPChannel>(channel);
    return mpChannel && mpChannel->HasUnitProvider();
  }
  std::wstring ListReinitChannels(IIOUnit* unit, TObjectsList& values) override {
    auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit);
    if (!own) return std::wstring();
    std::wstring lines;
    for (std::uint32_t i = 0; i < values.Count(); ++i) {
      const std::uint32_t value = static_cast<std::uint32_t>(values.GetItem(i).GetValue());
      // Each value is an offset with the direction in bit 32768, so value 32770 means output
      // offset 2. With an output base of 16 the channel is looked up under ID 32786, the same sum
      // that InitSignalChannels gives it.
      const bool output = (value & kOutputChannelBase) != 0;
      const std::uint32_t base = GetProviderBase(unit, output);
      auto* channel =
          Qrbutil_ns::InterfaceCast<IMPChannel>(own->GetChannels()->GetByID(base + value));
      IAudioIDProvider* provider = FirstProviderOf(channel);
      if (provider) lines += Platform::FormatW(L"- %s\n", provider->GetName(1).c_str());
    }
    return lines;
  }
  std::uint32_t GetProviderBase(IIOUnit* unit, bool output) override {
    // The base is that of the first provider in the wanted direction; a unit without one yields 0.
    IAudioIDProvider* provider = ProviderOf(unit, output);
    return provider ? provider->GetStartAddress() : 0;
  }
  std::uint32_t GetProviderRange(IIOUnit* unit, bool output) override {
    IAudioIDProvider* provider = ProviderOf(unit, output);
    return provider ? provider->GetCount() : 0;
  }
  std::int32_t CountProvidedAudioIDs(IIOUnit* unit, std::uint32_t direction) override {
    auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit);
    std::int32_t count = 0;
    for (std::uint32_t i = 0; own && i < own->GetAudioIDProviderCount(); ++i)
      if (IAudioIDProvider* provider = own->GetAudioIDProvider(i))
        if (provider->IsOutput() == (direction != 0))
          count += static_cast<std::int32_t>(provider->GetCount());
    return count;
  }

 private:
  static IAudioIDProvider* ProviderOf(IIOUnit* unit, bool output) {
    auto* own = Qrbutil_ns::InterfaceCast<TIOUnit>(unit);
    // For a unit that is no TIOUnit the loop condition fails at once and the result is null.
    for (std::uint32_t i = 0; own && i < own->GetAudioIDProviderCount(); ++i)
      if (IAudioIDProvider* provider = own->GetAudioIDProvider(i))
        if (provider->IsOutput() == output) return provider;
    return nullptr;
  }
};

}  // namespace

namespace {
// {3CA12E84-CE0B-4498-800B-382961751040}
const TQRBClassID kACIPotClassID =
    MakeClassID(0x3CA12E84, 0xCE0B, 0x4498, {0x80, 0x0B, 0x38, 0x29, 0x61, 0x75, 0x10, 0x40});
// The pot vector is no stored child: its number only keeps it apart from the stored ones.
constexpr std::uint32_t kACIPotsChildID = 16;
}  // namespace

TIOUnit::TBOVecWrapACIPots::TBOVecWrapACIPots(TIOUnit* unit)
    : TMPObjectVec(&kACIPotClassID, unit, kACIPotsChildID, L"ACI", 0), unit_(unit) {}

IUnitAudioBuilder& TIOUnit::AudioBuilder() {
  // One builder serves all units: it has no fields, and its methods receive the unit they work on.
  static TUnitSignalBuilder builder;
  return builder;
}

// ---- the signal-providing part

IAudioID* TIOUnit::GetAudioID(std::uint32_t provider, std::uint32_t index) {
  // The unit keeps no providers itself but passes these lookups to signals_, whose provider list
  // is the one that the building steps below fill and clear.
  return signals_->GetAudioID(provider, index);
}
IAudioIDProvider* TIOUnit::GetAudioIDProvider(std::uint32_t index) {
  return signals_->GetAudioIDProvider(index);
}
std::uint32_t TIOUnit::GetAudioIDProviderCount() { return signals_->GetAudioIDProviderCount(); }
IAudioIDProviders* TIOUnit::GetAudioIDProviders() { return signals_->GetAudioIDProviders(); }
IAudioIDProvider* TIOUnit::FindAudioIDProvider(IAudioAddr* range) {
  return signals_->FindAudioIDProvider(range);
}

bool TIOUnit::GetStoredSignalSignature(std::uint32_t& signature) {
  // The value is written out in either case; only the return value tells whether a signature was
  // ever stored.
  signature = Carried().signalSignature;
  return Carried().hasSignalSignature;
}

void TIOUnit::StoreSignalSignature(std::uint32_t signature) {
  Carried().signalSignature = signature;
  Carried().hasSignalSignature = true;
}

// ---- building

void TIOUnit::InitAudio(Hwinfo_ns::IHWPartInfo* part, const TPrevTypeInfo& previous) {
  // Rebuilds in a fixed order: list the part's signals, drop stale channels, drop stale providers,
  // then build each signal. Channels go before providers because the check of a channel looks up
  // its parent range among the unit's providers. Without a database or a part the channels stay as
  // they are, and only the list is invalidated and the signature stored.
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  const TChannelSpanScope spans;
  if (database && part) {
    SaveUnitUndo(this, &channels_, L"Init Audio");
    TObjectsList signals(nullptr, L"Signals");
    database->ListSignals(part, modeBits_, signals, kSignalsAll);
    std::vector<Hwinfo_ns::IHWSignal*> list;
    std::set<std::uint32_t> signalIDs;
    // Per signal: its type and direction, and the offsets its channels cover; a channel's own
    // lookups walk the signal's channels each, which a rebuild of many channels cannot afford.
    struct TSignalCover {
      std::uint32_t type = 0;
      bool output = false;
      std::set<std::uint32_t> offsets;
    };
    std::map<std::uint32_t, TSignalCover> covers;
    for (std::uint32_t i = 0; i < signals.Count(); ++i) {
      Hwinfo_ns::IHWInfo* info = signals.GetItemConst(i).GetHWInfo<Hwinfo_ns::IHWInfo>();
      auto* signal = dynamic_cast<Hwinfo_ns::IHWSignal*>(info);
      // A signal without a block object has no ID, and providers are filed under the signal's ID,
      // so it is skipped.
      if (!signal || !info->GetBlockObject()) continue;
      list.push_back(signal);
      const std::uint32_t id = info->GetBlockObject()->GetID();
      signalIDs.insert(id);
      TSignalCover& cover = covers[id];
      TQRBPropertyManager* values = SignalHWValues(info);
      // Only the low byte is the type here. InitSignalChannels masks it in the same way, so the
      // comparison with the provider's type below fits.
      cover.type = HWValue(values, L"Type") & 0xFF;
      cover.output = HWValue(values, L"IOFlag") != 0;
      const std::uint32_t range = HWValue(values, L"Range");
      for (Hwinfo_ns::IHWInfo* hwChannel : SignalChannelsOf(database, signal)) {
        TQRBPropertyManager* channelValues =
            ChannelHWValuesOf(Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWChannel>(hwChannel));
        if (!channelValues) continue;
        const std::uint32_t first = HWValue(channelValues, L"Offset");
        const std::uint32_t count = HWValue(channelValues, L"Range");
        // Offsets beyond the signal's range are cut off: with a signal range of 4, a channel at
        // offset 3 with a range of 2 covers only offset 3.
        for (std::uint32_t at = first; at < first + count && at < range; ++at)
          cover.offsets.insert(at);
      }
    }
    // Stale channels: a channel stays while the part still has its signal (the one of its
    // unit range, of the same type and direction) and a channel at its offset.
    for (std::uint32_t i = 0; i < channels_.Size();) {
      IMPChannel* channel = SignalChannelAt(channels_, i);
      if (!channel) {
        ++i;
        continue;
      }
      if (auto* model = Qrbutil_ns::InterfaceCast<TMPObject>(channel->AsMPO()))
        model->DoHWInfoUpdate(0, 0);
      IAudioIDProvider* provider = FirstProviderOf(channel);
      IAudioIDProvider* unitRange = provider ? provider->GetParentRange() : nullptr;
      // A channel without a range or without a parent range in the unit finds no cover and is
      // deleted below.
      auto cover = unitRange ? covers.find(unitRange->AsBlockObject()->GetID()) : covers.end();
      // Signal, type, direction and offset must all still fit. The end test comes first, since the
      // others read through the iterator.
      if (cover != covers.end() && cover->second.type == provider->GetProviderType() &&
          cover->second.output == provider->IsOutput() &&
          cover->second.offsets.count(provider->GetOffset()) != 0) {
        channel->AsMPO()->AsPM()->RefreshCachedValues();
        ++i;
        continue;
      }
      // The index is not advanced, because the next channel moves into this place.
      channels_.Delete(static_cast<int>(i));
    }
    // Stale providers.
    IBOBaseVector* providers = signals_->GetProviderList();
    for (std::uint32_t i = 0; i < providers->Size();) {
      IBlockObject* element = providers->GetByIndex(i);
      // A provider's ID is the ID of its signal, so one that is not in the set belongs to a signal
      // the part no longer has.
      if (element && signalIDs.count(element->GetID()) == 0) {
        SaveUnitUndo(this, signals_->GetProviderList(), L"Init Audio Provider ID");
        if (auto* provider = Qrbutil_ns::InterfaceCast<IAudioIDProvider>(element)) {
          // Both calls need the element, so they come before it is deleted from the list.
          provider->RemoveUses();
          provider->Release();
        }
        providers->Delete(static_cast<int>(i));
        continue;
      }
      ++i;
    }
    for (Hwinfo_ns::IHWSignal* signal : list)
      InitSignalChannels(signal, signal->GetHWInfo()->GetBlockObject()->GetID(), previous);
    // New channels were appended at the end, so the vector is sorted once after the last signal.
    // Splitting and merging rely on the halves of a pair standing next to each other.
    channels_.Sort(1);
  }
  InvalidateChannelList();
  // Stored last, so that SignalsChanged compares later states with what was just built.
  StoreSignalSignature(GetSignalSignature());
}

// Finds the unit's range for a signal by the signal's ID or makes it, then sets it from info. An
// existing range passes its start address on to info and reports it in previousStart: a range that
// started at 64 asks for 64 again. For a new range previousStart stays as the caller set it.
IAudioIDProvider* TIOUnit::InitAudioProvider(TAudioIDCreationInfo& info, std::uint32_t signalID,
                                             std::uint32_t& previousStart) {
  TAudioIDProviders* list = signals_->GetProviderList();
  SaveUnitUndo(this, list, L"Init Audio Provider ID");
  IAudioIDProvider* provider = nullptr;
  if (IBlockObject* element = list->GetByID(signalID)) {
    provider = Qrbutil_ns::InterfaceCast<IAudioIDProvider>(element);
    if (provider) {
      previousStart = provider->GetStartAddress();
      info.SetStartAddress(previousStart);
    }
  } else {
    provider = Qrbutil_ns::InterfaceCast<IAudioIDProvider>(list->InsertNew(-1));
    if (provider) {
      // The signal's ID is what the next rebuild finds this provider by; without it a second
      // provider would be made for the same signal.
      provider->AsBlockObject()->SetID(signalID, 1);
      if (IBaseDevice* device = GetDevice()) provider->SetDevice(device, false);
    }
  }
  if (!provider) return nullptr;
  // Kind 2 marks the provider as changing while its range is set; the mark goes either way.
  provider->BeginUpdate(2);
  struct EndMark {
    IAudioIDProvider* provider;
    ~EndMark() { provider->EndUpdate(); }
  } end{provider};
  provider->Init(info, signalID);
  return provider;
}

// Builds one signal in three stages: the unit's range first, then a walk over the hardware
// channels, and the routings at the end. In the walk a channel is either made, set up again in
// place, or only moved to its new address with its settings kept.
void TIOUnit::InitSignalChannels(Hwinfo_ns::IHWSignal* signal, std::uint32_t signalID,
                                 const TPrevTypeInfo& previous) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  TQRBPropertyManager* signalValues = signal ? SignalHWValues(signal->GetHWInfo()) : nullptr;
  if (!database || !part || !signalValues) return;
  IBaseDevice* device = GetDevice();

  const std::int32_t noLabels = GetConst(L"resource.NoDefaultLabels", nullptr, kNoResource, 0);
  // Labels are taken from the hardware channel when the constant is 0 or not defined; another
  // value turns them off.
  const bool defaultLabels = noLabels == 0 || noLabels == kNoResource;
  TObjectsList reinitList;
  // The option's name carries the previous type in at least four digits: type 42 reads
  // EXCHANGE_0042_REINIT_AUDIO. Its values are offsets, with 32768 added for outputs, that are set
  // up again even if their I/O type stayed the same.
  database->ListPartOptions(
      part, modeBits_,
      Platform::FormatW(L"EXCHANGE_%04d_REINIT_AUDIO", static_cast<int>(previous.typeID)),
      reinitList);
  std::set<std::uint32_t> reinit;
  for (std::uint32_t i = 0; i < reinitList.Count(); ++i)
    reinit.insert(static_cast<std::uint32_t>(reinitList.GetItem(i).GetValue()));
  TObjectsList runtimeProps;
  // If the part lists property names here, only these are copied from the hardware channel;
  // otherwise a channel that is set up takes its properties through InitPropsByHWCh.
  database->ListPartOptions(part, modeBits_, L"MODECHANGE_INIT_AUDIO_PROPS", runtimeProps);

  const bool output = HWValue(signalValues, L"IOFlag") != 0;
  const std::uint32_t direction = output ? kOutputChannelBase : 0;
  const std::uint32_t type = HWValue(signalValues, L"Type") & 0xFF;
  TAudioIDCreationInfo info(type, AUDIOFMT_RANGE, HWValue(signalValues, L"Range") & 0xFFFF, output);
  std::uint32_t previousStart = 0;
  IAudioIDProvider* provider = InitAudioProvider(info, signalID, previousStart);
  if (!provider) return;
  // Read after the range was set, as the start may now differ from previousStart. Old channels are
  // looked up by previousStart, and new IDs and addresses are formed from base.
  const std::uint32_t base = provider->GetStartAddress();

  const std::vector<Hwinfo_ns::IHWInfo*> hwChannels = SignalChannelsOf(database, signal);
  // The I/O types of the signal's channels under the previous type and mode, by offset.
  std::map<std::uint32_t, std::uint32_t> previousTypes;
  // A previous type of 0 leaves previousTypes empty; a kept channel is then compared by its own
  // I/O type.
  Hwinfo_ns::IHWPartInfo* previousPart =
      previous.typeID != 0 ? database->GetPartInfo(previous.typeID) : nullptr;
  if (Hwinfo_ns::IHWSignal* before =
          previousPart ? database->GetSignal(previousPart, signalID, previous.modeBits) : nullptr) {
    // A rebuild under the same type and mode reads the same signal: its list is at hand.
    const std::vector<Hwinfo_ns::IHWInfo*> beforeList =
        before != signal ? SignalChannelsOf(database, before) : std::vector<Hwinfo_ns::IHWInfo*>();
    const std::vector<Hwinfo_ns::IHWInfo*>& beforeChannels =
        before == signal ? hwChannels : beforeList;
    for (Hwinfo_ns::IHWInfo* beforeChannel : beforeChannels)
      if (TQRBPropertyManager* values = ChannelHWValuesOf(
              Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWChannel>(beforeChannel)))
        previousTypes[HWValue(values, L"Offset") & 0xFFFF] = HWValue(values, L"IOType");
  }

  // The channels of this direction step aside; each one that a hardware channel matches comes
  // back to its place.
  std::map<std::uint32_t, IMPChannel*> aside;
  // Only the IDs change; the channels stay in the vector. The map is keyed by the former ID, so
  // output channel 32770 is found under 32770 while it carries 98306, and an ID given out during
  // the walk does not meet one still waiting.
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    IMPChannel* channel = SignalChannelAt(channels_, i);
    IAudioIDProvider* first = FirstProviderOf(channel);
    if (!first || first->IsOutput() != output) continue;
    IBlockObject* block = channel->AsMPO()->AsBO();
    aside[block->GetID()] = channel;
    block->SetID(block->GetID() + kAsideShift, 0);
  }

  // Channels whose range moves take their routings along once all of them have their ranges.
  struct TRangeMove {
    IMPChannel* channel;
    std::uint32_t from;
    std::uint32_t to;
  };
  std::vector<TRangeMove> moves;
  auto noteMove = [&moves](IMPChannel* channel, std::uint32_t to) {
    // Has to be called before the channel gets its new range, since it reads the old start address
    // from it. A channel that keeps its address is not recorded.
    IAudioIDProvider* first = FirstProviderOf(channel);
    if (first && first->GetStartAddress() != to)
      moves.push_back({channel, first->GetStartAddress(), to});
  };
  // The highest offset covered so far. It is signed and starts at -1, so that a channel at offset
  // 0 can be created.
  std::int64_t last = -1;
  for (Hwinfo_ns::IHWInfo* hwInfo : hwChannels) {
    auto* hw = Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWChannel>(hwInfo);
    TQRBPropertyManager* values = ChannelHWValuesOf(hw);
    if (!values) continue;
    const std::uint32_t offset = HWValue(values, L"Offset") & 0xFFFF;
    const std::uint32_t format = HWValue(values, L"Format");
    const std::uint32_t range = HWValue(values, L"Range") & 0xFFFF;
    // This is the ID the channel had before the rebuild: with a previous start of 64, output
    // offset 2 gives 64 + 2 + 32768 = 32834.
    const std::uint32_t key = previousStart + offset + direction;
    auto found = aside.find(key);
    IMPChannel* existing = found == aside.end() ? nullptr : found->second;
    // A channel is made only where no earlier one reaches: a stereo channel at offset 0 sets last
    // to 1, so an entry at offset 1 makes no channel of its own.
    const bool create = !existing && last < static_cast<std::int64_t>(offset);
    // A kept channel is compared with the hardware channel it stood for before.
    std::int32_t ioType = existing ? existing->GetIOType() : 0;
    if (auto before = previousTypes.find(offset); existing && before != previousTypes.end())
      ioType = static_cast<std::int32_t>(before->second);
    // Set-up is needed for a new channel, for one the exchange option lists, and for one whose I/O
    // type differs from that of the hardware channel now at its place.
    const bool init =
        create || (existing && (reinit.count(direction + offset) != 0 ||
                                static_cast<std::uint32_t>(ioType) != HWValue(values, L"IOType")));
    if (init) {
      IMPChannel* channel = existing;
      if (create) channel = Qrbutil_ns::InterfaceCast<IMPChannel>(channels_.InsertNew(-1));
      if (!channel) continue;
      // A channel made here takes its starting values into its fields (see TIOChannel).
      struct TBeingMade {
        TIOChannel* channel;
        ~TBeingMade() {
          if (channel) channel->SetBeingMade(false);
        }
      } beingMade{create ? dynamic_cast<TIOChannel*>(channel->AsMPO()) : nullptr};
      // The local object's destructor resets the flag when this block is left, after range,
      // properties, level and label are set. For an existing channel the pointer is null and no
      // flag is touched.
      if (beingMade.channel) beingMade.channel->SetBeingMade(true);
      // Taken out of the map so that a later hardware channel cannot pick up the same channel
      // again.
      if (existing) aside.erase(found);
      TAudioIDCreationInfo own(type, format, range, output, base + offset, offset, true);
      // The channel's ID first: its range is found in the unit's through its place.
      channel->AsMPO()->AsBO()->SetID(base + offset + direction, 0);
      // Only an existing channel can have routings to take along. The note is taken before
      // AssignChannelRange overwrites the old start.
      if (existing) noteMove(channel, base + offset);
      AssignChannelRange(channel, own, device);
      if (auto* model = Qrbutil_ns::InterfaceCast<TMPObject>(channel->AsMPO()))
        model->DoHWInfoUpdate(0, 0);
      if (runtimeProps.Count() != 0)
        channel->AsMPO()->AsPM()->CopyValuesByName(values, runtimeProps, true, true);
      else
        channel->InitPropsByHWCh(hw);
      if (device) device->ApplyLevelToChannel(channel, this);
      if (defaultLabels) channel->SetLabel(values->GetPropertyText(L"Label", nullptr, L""), false);
      // A stereo channel at offset 4 ends at offset 5: 4 + 2 - 1.
      last = static_cast<std::int64_t>(offset + SignalStep(format)) - 1;
      continue;
    }
    // Neither made nor found: the offset is already covered by an earlier channel.
    if (!existing) continue;
    // The same hardware channel: the channels at its offsets keep what they are and move.
    for (std::uint32_t s = 0; s < SignalStep(format);) {
      // One hardware channel may stand as two mono channels. For a split pair at offset 4, s = 0
      // finds the left and s = 1 the right half; an unsplit stereo channel is found at s = 0 and
      // moves s on to 2, which ends the loop.
      auto at = aside.find(key + s);
      if (at == aside.end()) {
        ++s;
        continue;
      }
      IMPChannel* channel = at->second;
      aside.erase(at);
      IAudioIDProvider* first = FirstProviderOf(channel);
      // The channel's own format is used and not the hardware's, so a pair that was split stays
      // split.
      const std::uint32_t ownFormat = first ? first->GetFormat() : format;
      const std::uint32_t start = offset + s;
      // A channel in range format has no width of its own, so its count comes from the hardware
      // channel.
      const std::uint32_t count = ownFormat == AUDIOFMT_RANGE ? range : SignalStep(ownFormat);
      TAudioIDCreationInfo own(type, ownFormat, count, output, base + start, start, true);
      channel->AsMPO()->AsBO()->SetID(base + start + direction, 0);
      noteMove(channel, base + start);
      AssignChannelRange(channel, own, device);
      if (runtimeProps.Count() != 0)
        channel->AsMPO()->AsPM()->CopyValuesByName(values, runtimeProps, true, true);
      last = static_cast<std::int64_t>(start + SignalStep(ownFormat)) - 1;
      s += SignalStep(ownFormat);
    }
  }
  // In the direction of the move, the farthest first, so that no routing is re-keyed onto one
  // that has still to move.
  const bool upward = !moves.empty() && moves.front().to > moves.front().from;
  // The first move gives the direction for all, as matched channels shift by the same distance,
  // base minus previousStart. If ranges at 0, 2 and 4 move up by 2, the order is 4 to 6, 2 to 4, 0
  // to 2, and each target has been vacated before it is needed.
  std::sort(moves.begin(), moves.end(), [upward](const TRangeMove& a, const TRangeMove& b) {
    return upward ? a.from > b.from : a.from < b.from;
  });
  for (const TRangeMove& move : moves) move.channel->MoveOutputRoutings(move.from, move.to);
}

void TIOUnit::DeinitAudio(const TPrevTypeInfo&) {
  // Each list is saved for undo before it is emptied, and the channels go before the unit ranges
  // their own ranges belong to.
  SaveUnitUndo(this, &channels_, L"Deinit Audio");
  channels_.Clear();
  SaveUnitUndo(this, signals_->GetProviderList(), L"Deinit Audio");
  signals_->GetProviderList()->ClearProviders();
  InvalidateChannelList();
}

// ---- split and merge

void TIOUnit::DeleteChannel(std::int32_t index) {
  // An index that is negative or past the end is ignored.
  IMPChannel* channel = index >= 0 ? SignalChannelAt(channels_, static_cast<std::uint32_t>(index))
                                   : nullptr;
  if (!channel) return;
  IBlockObject* block = channel->AsMPO()->AsBO();
  IBaseDevice* device = GetDevice();
  // The device lets go of the audio ID while the channel still exists, since the ID belongs to the
  // channel's range.
  if (device && IsBlockObject(block, "TIOUnit::DeleteChannel"))
    if (IAudioIDProvider* first = FirstProviderOf(channel))
      if (IAudioID* id = first->GetAudioID(0)) device->RemoveAudioID(id);
  SaveUnitUndo(this, &channels_, L"Delete channel");
  channels_.Delete(index);
  InvalidateChannelList();
}

void TIOUnit::InsertRightChannel(IMPChannel* left, IAudioID* audioID) {
  // Places a mono channel directly behind the left one, at the next offset, and gives it the left
  // one's label and properties. Without a left channel in this unit, or without its range, nothing
  // is changed.
  const std::int32_t index = GetChannelIndex(left ? left->AsMPO() : nullptr);
  IAudioIDProvider* leftRange = FirstProviderOf(left);
  if (index < 0 || !leftRange) return;
  SaveUnitUndo(this, &channels_, L"Insert right channel (mono)");
  auto* right = Qrbutil_ns::InterfaceCast<IMPChannel>(channels_.InsertNew(index + 1));
  if (!right) return;
  TQRBPropertyManager* hwValues = ChannelHWValuesOf(left->GetChannelInfo(false));
  // The hardware offset goes first and the range's own offset is the substitute. A left output
  // channel at offset 6 in a unit range starting at 64 gives offset 7, address 71 and ID 32839.
  const std::uint32_t offset =
      (hwValues ? HWValue(hwValues, L"Offset") : leftRange->GetOffset()) + 1;
  IAudioIDProvider* unitRange = leftRange->GetParentRange();
  const std::uint32_t base = unitRange ? unitRange->GetStartAddress() : 0;
  const bool output = leftRange->IsOutput();
  TAudioIDCreationInfo info(leftRange->GetProviderType(), AUDIOFMT_MONO, 1, output, base + offset,
                            offset, true);
  // Set before the range is assigned, as in InitSignalChannels, because the range finds its place
  // in the unit's range through this ID.
  right->AsMPO()->AsBO()->SetID(base + offset + (output ? kOutputChannelBase : 0), 0);
  AssignChannelRange(right, info, GetDevice());
  right->SetLabel(left->AsMPO()->GetLabel()->GetText(), false);
  right->AsMPO()->AsPM()->CopyValuesFrom(left->AsMPO()->AsPM());
  if (IBaseDevice* device = GetDevice()) device->ApplyLevelToChannel(right, this);
  // The former right half keeps its users: they point at the new channel's audio ID.
  if (audioID && !audioID->IsEmpty())
    if (IAudioIDProvider* rightRange = FirstProviderOf(right))
      if (IAudioID* target = rightRange->GetAudioID(0)) {
        // A copy holds the value while users are redirected. Both the caller's ID and this copy
        // are left out, so that neither is assigned as if it were a user.
        TAudioID former(audioID);
        for (IAudioID* user : SignalUsersOf(rightRange, former.GetValue(), audioID))
          if (user != &former) user->AssignFrom(target);
      }
  InvalidateChannelList();
}

// Switches a channel between one stereo channel and two mono ones. The reference is set to the
// left channel, so a caller that passed the right half gets its left neighbour back. The result is
// true on each path, also when nothing was changed.
bool TIOUnit::SetChannelStereo(IMPChannel*& channel, bool stereo) {
  std::int32_t index = GetChannelIndex(channel ? channel->AsMPO() : nullptr);
  IAudioIDProvider* range = FirstProviderOf(channel);
  if (index < 0 || !range) return true;
  // An odd start address marks the right half of a pair: for the mono channel at 65 the work is
  // done on the one before it, at 64. At index 0 there is none before it.
  if ((range->GetStartAddress() & 1) != 0 && index > 0) --index;
  channel = SignalChannelAt(channels_, static_cast<std::uint32_t>(index));
  range = FirstProviderOf(channel);
  if (!channel || !range) return true;
  const bool isStereo = range->GetFormat() == AUDIOFMT_STEREO;
  // Checked before the undo save, so a call that changes nothing leaves no undo step.
  if (isStereo == stereo) return true;
  IBaseDevice* device = GetDevice();
  SaveUnitUndo(this, &channels_, stereo ? L"Set channel stereo" : L"Set channel mono");
  // The users that stay connected are taken before the channel's audio ID leaves its uses.
  if (!stereo) {
    // Splitting: the users of the second audio ID are collected while the range is still stereo,
    // because a mono range has no second ID to ask for them.
    TAudioID right(range->GetAudioID(1));
    const TAudioIDList users = SignalUsersOf(range, right.GetValue(), &right);
    ReleaseFromSelectorSources(device, range);
    TAudioIDCreationInfo info(range->GetProviderType(), AUDIOFMT_MONO, 1, range->IsOutput(),
                              range->GetStartAddress(), range->GetOffset(), true);
    AssignChannelRange(channel, info, device);
    // No former ID is passed, since the users were already collected above and are redirected
    // below.
    InsertRightChannel(channel, nullptr);
    IAudioIDProvider* rightRange = FirstProviderOf(SignalChannelAt(
        channels_, static_cast<std::uint32_t>(index + 1)));
    if (IAudioID* target = rightRange ? rightRange->GetAudioID(0) : nullptr)
      for (IAudioID* user : users) user->AssignFrom(target);
  } else {
    IMPChannel* next = SignalChannelAt(channels_, static_cast<std::uint32_t>(index + 1));
    IAudioIDProvider* nextRange = FirstProviderOf(next);
    TAudioIDList users;
    ReleaseFromSelectorSources(device, range);
    // Without a right neighbour nothing is absorbed, and the list of users stays empty.
    if (nextRange) {
      // Copied because DeleteChannel removes the range this ID belongs to; the value is needed to
      // find the users before that.
      TAudioID absorbed(nextRange->GetAudioID(0));
      ReleaseFromSelectorSources(device, nextRange);
      users = SignalUsersOf(nextRange, absorbed.GetValue(), &absorbed);
      // The right channel goes before the left is widened, so the two do not cover the same
      // address. Deleting behind the left one leaves its index valid.
      DeleteChannel(index + 1);
    }
    TAudioIDCreationInfo info(range->GetProviderType(), AUDIOFMT_STEREO, 2, range->IsOutput(),
                              range->GetStartAddress(), range->GetOffset(), true);
    AssignChannelRange(channel, info, device);
    // The users of the former right channel now follow the second audio ID of the stereo range.
    if (IAudioID* target = range->GetAudioID(1))
      for (IAudioID* user : users) user->AssignFrom(target);
  }
  InvalidateChannelList();
  return true;
}

// ---- lookups

namespace {

// How often a channel stands in a channel list under the filter: 0 not, 1, or 2 for a stereo
// channel taken as two; the channel's first audio ID goes to id.
int ChannelFilterAdmits(IMPChannel* channel, const std::set<std::uint8_t>& filter, IAudioID*& id) {
  IAudioIDProvider* range = FirstProviderOf(channel);
  id = range ? range->GetAudioID(0) : nullptr;
  if (!id) return 0;
  auto has = [&filter](std::uint8_t n) { return filter.count(n) != 0; };
  const std::uint32_t ioType = static_cast<std::uint32_t>(channel->GetIOType());
  const bool option = ioType == kIOTypeAudioOption && id->GetProviderType() == AUDIO_PROVIDER_CARD_IO;
  // Option channels on a card provider are listed only if the filter holds 10.
  if (!has(10) && option) return 0;
  // Outputs need 3 or 10 in the filter, inputs need 2; a filter with neither lists nothing.
  if (id->IsOutput() ? !(has(3) || has(10)) : !has(2)) return 0;
  // The entry 9 turns the list round: with it only talkback channels are listed, without it they
  // are left out.
  if (has(9) != (ioType == kIOTypeTalkback)) return 0;
  // With filter {1, 2} a stereo input counts as two, with {2} as one, and an output as none in
  // both cases.
  return has(1) && id->GetFormat() == AUDIOFMT_STEREO && !option ? 2 : 1;
}

}  // namespace

std::uint32_t TIOUnit::ListChannelAudioIDs(const TChannelListFilter& filter) {
  TUnitCarried& carried = Carried();
  // The list is kept for one filter at a time, so it is built again when the filter changes or
  // when InvalidateChannelList was called.
  if (!carried.channelListStale && carried.channelListFilter == filter)
    return static_cast<std::uint32_t>(carried.channelAudioIDs.size());
  carried.channelListFilter = filter;
  carried.channelAudioIDs.clear();
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    IAudioID* id = nullptr;
    const int times = ChannelFilterAdmits(SignalChannelAt(channels_, i), filter, id);
    // A stereo channel taken as two puts the same first audio ID into the list twice.
    for (int k = 0; k < times; ++k) carried.channelAudioIDs.push_back(id->GetValue());
  }
  carried.channelListStale = false;
  return static_cast<std::uint32_t>(carried.channelAudioIDs.size());
}

IMPChannel* TIOUnit::GetChannelByFilter(std::uint32_t index, const std::set<std::uint8_t>& filterSet) {
  TUnitCarried& carried = Carried();
  const std::uint32_t size = channels_.Size();
  // The vector's size is compared too, so a list of indices made for another number of channels is
  // not used even if nobody marked it stale.
  if (carried.channelFilterStale || carried.channelFilterSet != filterSet || carried.channelFilterSize != size) {
    carried.channelFilterSet = filterSet;
    carried.channelFilterIndices.clear();
    for (std::uint32_t i = 0; i < size; ++i) {
      IAudioID* id = nullptr;
      const int times = ChannelFilterAdmits(SignalChannelAt(channels_, i), filterSet, id);
      // Under filter {1, 2} a stereo input at place 0 and a mono input at place 1 give the indices
      // 0, 0, 1, so index 2 returns the mono channel.
      for (int k = 0; k < times; ++k) carried.channelFilterIndices.push_back(i);
    }
    carried.channelFilterSize = size;
    carried.channelFilterStale = false;
  }
  if (index >= carried.channelFilterIndices.size()) return nullptr;
  // The channel is taken from the vector as it stands, never from the list.
  return SignalChannelAt(channels_, carried.channelFilterIndices[index]);
}

std::uint32_t TIOUnit::GetChannelAudioID(std::uint32_t index, const TChannelListFilter& filter) {
  // This call also brings the list up to date for the filter, so it has to come before the read
  // below. An index past the end gives 0.
  if (index >= ListChannelAudioIDs(filter)) return 0;
  return Carried().channelAudioIDs[index];
}

std::int32_t TIOUnit::FindChannelAudioID(std::uint32_t audioID, const TChannelListFilter& filter) {
  if (ListChannelAudioIDs(filter) == 0) return -1;
  const auto& ids = Carried().channelAudioIDs;
  // Gives the first match, so a stereo channel listed twice is reported at the first of its two
  // positions; -1 means not found.
  auto at = std::find(ids.begin(), ids.end(), audioID);
  return at == ids.end() ? -1 : static_cast<std::int32_t>(at - ids.begin());
}

IMPChannel* TIOUnit::FindChannelByProvider(std::uint32_t providerID, std::uint32_t number) {
  // The provider ID is the signal's ID. A channel matches only if its range has the number and
  // also belongs to this unit range, so the same number under another signal is passed over.
  IBlockObject* unitRange = signals_->GetProviderList()->GetByID(providerID);
  if (!unitRange) return nullptr;
  for (std::uint32_t i = 0; i < channels_.Size(); ++i) {
    IMPChannel* channel = SignalChannelAt(channels_, i);
    IAudioIDProvider* range = FirstProviderOf(channel);
    IAudioIDProvider* parent = range ? range->GetParentRange() : nullptr;
    if (range && range->AsBlockObject()->GetID() == number && parent &&
        parent->AsBlockObject() == unitRange)
      return channel;
  }
  return nullptr;
}

IMPChannel* TIOUnit::GetPortChannel(std::uint32_t port, std::uint32_t index,
                                    const std::set<std::uint32_t>& ioTypes, std::uint32_t filter) {
  TObjectsList list(nullptr, L"PortChannels");
  ListPortSignals(port, filter, list);
  std::uint32_t n = 0;
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    auto* channel = Qrbutil_ns::InterfaceCast<IMPChannel>(list.GetItem(i).GetMPObject());
    // Channels of other I/O types are not counted. With ioTypes {11} and channels of types 1, 11
    // and 11, index 1 returns the third. An empty set matches nothing and gives null.
    if (!channel || ioTypes.count(static_cast<std::uint32_t>(channel->GetIOType())) == 0) continue;
    if (n++ == index) return channel;
  }
  return nullptr;
}

IMPObject* TIOUnit::GetPortAudioChannel(std::uint32_t port, std::uint32_t index,
                                        const std::set<std::uint32_t>& ioTypes) {
  IMPChannel* channel = GetPortChannel(port, index, ioTypes, 0xC0000001);
  return channel ? channel->AsMPO() : nullptr;
}

}  // namespace Mpd_ns
