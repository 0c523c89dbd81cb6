// What an I/O channel sends and receives through the device's audio system: the output routing
// and the AES67 stream configuration of each sub-channel, kept under the sub-channel's address;
// the computed "Source" and "DefaultSubscr"; the settings record that carries a channel across
// a rebuild of its unit, and the copying of settings to another channel.
#include <algorithm>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BaseObject.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/ChannelSettings.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

// Mute logics travel as one std::uint8_t with a bit for each logic, so indexes run from 0 to 7.
// SetMuteLogic refuses a higher index and ApplyChannelSettings ends its loop at this bound.
constexpr std::uint32_t kRoutingMuteLogicBits = 8;
constexpr std::int32_t kRoutingNoConstant = 0x7FFFFFFA;

// A missing device and a device without audio system both come out as null, so callers have one
// pointer to test.
IAudio* RoutingAudioOf(IBaseDevice* device) { return device ? device->GetAudio() : nullptr; }

IBlockObject* RoutedBlockOf(IOutputRouting* routing) { return routing ? routing->AsBO() : nullptr; }

// The stream configuration reaches its block through its model object; the block is what holds the
// ID that serves as key in the vector. A null at either step gives null.
IBlockObject* RoutedBlockOf(IAES67StreamConfig* config) {
  IMPObject* model = config ? config->AsMPO() : nullptr;
  return model ? model->AsBO() : nullptr;
}

// Has to run before the vector is changed, because it records the state that an undo returns to.
// The whole vector is saved, not the single entry. Without an undo recorder the change simply goes
// unrecorded.
void SaveRoutingVector(TMPObject* owner, IBOBaseVector* vector, const std::wstring& label) {
  IQRBUndoRecorder* undo = owner->GetUndoManager();
  if (undo && vector) undo->SaveObject(dynamic_cast<IBlockObject*>(vector), label.c_str(), L"", L"");
}

// Whether the routing's source holds an audio ID that is assigned.
bool RoutingHasSource(IOutputRouting* routing) {
  IAudioID* source = routing ? routing->GetSource() : nullptr;
  return source && source->IsAssigned();
}

}  // namespace

// ---- sub-channel addresses and the objects kept under them

std::uint32_t TIOChannel::GetSubChannelAudioIDValue(std::uint32_t subChannel) {
  // The sub-channel wraps within the provider's channel count: with a start address of 0x100 and
  // two channels, sub-channel 1 gives 0x101 and sub-channel 2 gives 0x100 again. A format without
  // channels skips the modulo, which would otherwise divide by zero. Without a provider the bare
  // sub-channel number is returned.
  IAudioIDProvider* provider = GetChannelProvider();
  if (!provider) return subChannel;
  const std::uint32_t channels = AudioFormatChannels(provider->GetFormat());
  const std::uint32_t start = provider->GetStartAddress();
  return channels == 0 ? start + subChannel : start + subChannel % channels;
}

IOutputRouting* TIOChannel::GetSubChannelOutputRouting(std::uint32_t subChannel,
                                                       std::int32_t base) {
  // Inputs have no output routing, so they get null here, just as outputs get null from
  // GetSubChannelAES67Config.
  if (!GetAudioID(0).IsOutput()) return nullptr;
  IAudio* audio = RoutingAudioOf(GetDevice());
  IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  if (!routings) return nullptr;
  // A base of -1 means the channel's present address, wrapped to its format. Another base is added
  // to the sub-channel as it is, which lets MoveOutputRoutings look under an address range the
  // channel no longer has.
  const std::uint32_t id = base == -1 ? GetSubChannelAudioIDValue(subChannel)
                                      : static_cast<std::uint32_t>(base) + subChannel;
  return dynamic_cast<IOutputRouting*>(routings->GetByID(id));
}

IAES67StreamConfig* TIOChannel::GetSubChannelAES67Config(std::uint32_t subChannel,
                                                         std::int32_t base) {
  // The counterpart of GetSubChannelOutputRouting for channels that are not outputs; the key is
  // built the same way, but looked up in the vector of stream configurations.
  if (GetAudioID(0).IsOutput()) return nullptr;
  IAudio* audio = RoutingAudioOf(GetDevice());
  IBOBaseVector* configs = audio ? audio->GetAES67StreamConfigs() : nullptr;
  if (!configs) return nullptr;
  const std::uint32_t id = base == -1 ? GetSubChannelAudioIDValue(subChannel)
                                      : static_cast<std::uint32_t>(base) + subChannel;
  return dynamic_cast<IAES67StreamConfig*>(configs->GetByID(id));
}

// Looks straight into the vector, without the direction test of GetSubChannelOutputRouting. One
// entry under one of the sub-channel addresses is enough, and whether it holds an assigned source
// is not asked.
bool TIOChannel::HasOutputRouting() {
  IAudioIDProvider* provider = GetChannelProvider();
  IAudio* audio = RoutingAudioOf(GetDevice());
  IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  if (!provider || !routings) return false;
  const std::uint32_t channels = AudioFormatChannels(provider->GetFormat());
  for (std::uint32_t n = 0; n < channels; ++n)
    if (routings->GetByID(GetSubChannelAudioIDValue(n))) return true;
  return false;
}

// Returns an ID object in every case: where there is no routing, or the routing has no source, it
// is built from the value 0 in the channel's project. Callers can therefore go on to ask for its
// name or format without a null test.
TAudioID TIOChannel::GetSubChannelSource(std::uint32_t subChannel) {
  IOutputRouting* routing = GetSubChannelOutputRouting(subChannel, -1);
  IAudioID* source = routing ? routing->GetSource() : nullptr;
  if (source) return TAudioID(source);
  return TAudioID(GetProject(), 0u);
}

// ---- sources and mute logics

bool TIOChannel::SetSubChannelSource(IAudioID* source, std::uint32_t subChannel) {
  // Address and existing routing are fetched first, since both the removal and the assignment
  // below depend on them.
  IBaseDevice* device = GetDevice();
  IAudio* audio = RoutingAudioOf(device);
  IBOBaseVector* routings = audio ? audio->GetOutputRoutings() : nullptr;
  const std::uint32_t address = GetSubChannelAudioIDValue(subChannel);
  IOutputRouting* routing = GetSubChannelOutputRouting(subChannel, -1);
  const int number = static_cast<int>(subChannel);
  // A null or unassigned source means removal: the entry is deleted rather than emptied, as
  // HasOutputRouting counts entries. Removing what is not there also succeeds, hence the true in
  // both cases.
  if (!source || !source->IsAssigned()) {
    if (routing && routings) {
      SaveRoutingVector(this, routings,
                 Platform::FormatW(L"Delete SubChannel(%u) Output-Routing", number));
      routings->DeleteObject(routings->GetByID(routing->AsBO()->GetID()));
    }
    return true;
  }
  // Only what the device keeps on an open is routed: an output of a card I/O range.
  if (!GetAudioID(0).IsOutput() || !device || !device->IsOutputRoutingAddress(address))
    return false;
  // A label the user never gave follows the source.
  const std::wstring label = TMPObject::GetLabel()->GetText();
  if (label.empty() || label == GetHWLabel(false)) {
    IAudioIDProvider* provider = GetChannelProvider();
    const bool mono = provider && provider->GetFormat() == AUDIOFMT_MONO;
    SetLabel(source->GetName(1, mono ? 1 : 0, 0, 0), true);
  }
  bool created = false;
  // An existing routing is reused and gets just a new source. A new one is inserted at position -1
  // and then keyed with the sub-channel's address, without which the lookups by address would not
  // find it.
  if (!routing) {
    if (!routings) return false;
    SaveRoutingVector(this, routings, Platform::FormatW(L"Add SubChannel(%u) Output-Routing", number));
    routing = dynamic_cast<IOutputRouting*>(routings->InsertNew(-1));
    if (!routing) return false;
    routing->AsBO()->SetID(address, 0);
    created = true;
  }
  // If the assignment is refused, a routing that was there before stays in the vector; one made in
  // this call is taken out again.
  IAudioID* target = routing->GetSource();
  const bool accepted = target && target->AssignFrom(source);
  // A routing that would hold nothing would still count as routed.
  if (!accepted && created) routings->DeleteObject(routing->AsBO());
  return accepted;
}

bool TIOChannel::SetMuteLogic(std::uint8_t index, std::uint8_t on) {
  if (index >= kRoutingMuteLogicBits) return false;
  IAudioIDProvider* provider = GetChannelProvider();
  const std::uint32_t channels = provider ? AudioFormatChannels(provider->GetFormat()) : 0;
  // Clearing and then setting the bit gives the same result whatever it was before. With mute
  // logics 0x05, index 1 and on, the value goes 0x05, 0x05, 0x07 and counts as changed; with index
  // 2 it goes 0x05, 0x01, 0x05 and does not, because the comparison is with the value read first.
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << index);
  bool changed = false;
  for (std::uint32_t n = 0; n < channels; ++n) {
    IOutputRouting* routing = GetSubChannelOutputRouting(n, -1);
    // Sub-channels without a routing are passed over and none is created, so mute logics can be
    // set only after a source has been.
    if (!routing) continue;
    const std::uint8_t first = routing->GetMuteLogics();
    std::uint8_t value = static_cast<std::uint8_t>(first & ~bit);
    routing->SetMuteLogics(value);
    if (on) value = static_cast<std::uint8_t>(value | bit);
    routing->SetMuteLogics(value);
    changed = changed || value != first;
  }
  return changed;
}

std::uint8_t TIOChannel::GetMuteLogics(bool& hasSource) {
  hasSource = false;
  IAudioIDProvider* provider = GetChannelProvider();
  // At least one sub-channel is asked when there is a provider, even if its format reports no
  // channels.
  const std::uint32_t channels =
      provider ? std::max<std::uint32_t>(AudioFormatChannels(provider->GetFormat()), 1) : 0;
  for (std::uint32_t n = 0; n < channels; ++n) {
    IOutputRouting* routing = GetSubChannelOutputRouting(n, -1);
    if (!routing) continue;
    // The first routing found answers for the whole channel, both for the bits and for hasSource;
    // later sub-channels are not compared. This fits SetMuteLogic, which writes a bit to all
    // routings of the channel.
    hasSource = RoutingHasSource(routing);
    return routing->GetMuteLogics();
  }
  return 0;
}

void TIOChannel::MoveOutputRoutings(std::uint32_t oldBase, std::uint32_t newBase) {
  // Direction and format come from the channel's present ID, while the keys come from the two
  // bases. Outputs move their routings, other channels their stream configurations. Example for
  // two channels moving from 0x10 to 0x11: re-keying the first entry at once would put it under
  // 0x11, where the search for the second would then meet it.
  TAudioID id = GetAudioID(0);
  const bool output = id.IsOutput();
  const std::uint32_t channels = AudioFormatChannels(id.GetFormat());
  // All are taken before any is re-keyed, so that ranges that overlap find the old ones.
  std::vector<std::pair<std::uint32_t, IBlockObject*>> moving;
  for (std::uint32_t n = 0; n < channels; ++n) {
    const auto base = static_cast<std::int32_t>(oldBase);
    IBlockObject* block = output ? RoutedBlockOf(GetSubChannelOutputRouting(n, base))
                                 : RoutedBlockOf(GetSubChannelAES67Config(n, base));
    if (block) moving.emplace_back(n, block);
  }
  Qrbinfo_ns::TQRBInfoFormatter& log = Qrbinfo_ns::InfoFormatter();
  for (const auto& [n, block] : moving) {
    if (log.GetMessageLevel() > 4)
      log.PrintMessage(0x2005, L"Moving OR(%s) from %08X to %08X Obj(%p)",
                       id.GetName(1, 1, 0, 0).c_str(), oldBase + n, newBase + n,
                       static_cast<void*>(block));
    block->SetID(newBase + n, 0);
  }
}

// ---- computed properties

bool TIOChannel::GetSourceText(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  // The pointer arrives as void*, so it must have been a TIOChannel* when it was handed over: a
  // cast from void* does not adjust a pointer to another base class.
  auto* channel = static_cast<TIOChannel*>(self);
  if (channel->GetPropertyUInt8(L"IOType") == IOTYPE_STREAM_IN) {
    out = TQRBPropertyData(channel->SubscriptionText());
    return true;
  }
  IAudioIDProvider* provider = channel->GetChannelProvider();
  if (!provider || !provider->IsOutput()) {
    out = TQRBPropertyData(std::wstring());
    return true;
  }
  TAudioID first = channel->GetSubChannelSource(0);
  const bool stereo = channel->GetAudioID(0).GetFormat() == AUDIOFMT_STEREO;
  // The flag asks GetName for the form that tells sub-channels apart. It is dropped where a stereo
  // channel takes a stereo source, since one name then covers both sides.
  bool suffix = !(stereo && first.GetFormat() == AUDIOFMT_STEREO);
  std::wstring rest;
  if (stereo) {
    TAudioID second = channel->GetSubChannelSource(1);
    // The two sides belong together when the second source is a later sub-channel of the same
    // provider. Sub-channels 0 and 1 of one stereo source give a single name; 1 and 0, or two
    // providers, give both names joined by " + ". Two unassigned sources add no second name.
    const bool apart =
        !second.IsSameProvider(&first) || second.GetSubChannel() <= first.GetSubChannel();
    if (apart || second.GetFormat() != AUDIOFMT_STEREO) suffix = true;
    if (apart && (first.IsAssigned() || second.IsAssigned()))
      rest = L" + " + second.GetName(0, suffix ? 1 : 0, 0, 0);
  }
  out = TQRBPropertyData(first.GetName(0, suffix ? 1 : 0, 0, 0) + rest);
  return true;
}

std::wstring TIOChannel::SubscriptionText() {
  // Sub-channel 0 stands for the whole stream. A channel without configuration, which includes
  // each output, gives an empty text.
  IAES67StreamConfig* config = GetSubChannelAES67Config(0, -1);
  IMPObject* model = config ? config->AsMPO() : nullptr;
  return model ? model->AsPM()->GetPropertyText(L"Source", nullptr, L"") : std::wstring();
}

bool TIOChannel::GetSubscription(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  out = TQRBPropertyData(static_cast<TIOChannel*>(self)->SubscriptionText());
  return true;
}

bool TIOChannel::SetSubscription(void* self, const TQRBPropertyData& in, const TQRBVarParam&) {
  auto* channel = static_cast<TIOChannel*>(self);
  IAudio* audio = RoutingAudioOf(channel->GetDevice());
  IBOBaseVector* configs = audio ? audio->GetAES67StreamConfigs() : nullptr;
  const std::uint32_t address = channel->GetSubChannelAudioIDValue(0);
  IAES67StreamConfig* config = channel->GetSubChannelAES67Config(0, -1);
  const std::wstring text = in.GetText();
  // An empty text ends the subscription by deleting the configuration, and succeeds even if there
  // was none.
  if (text.empty()) {
    if (config && configs) {
      // The label is the one the stored undo texts carry.
      SaveRoutingVector(channel, configs, L"Delete AES COnfig");
      configs->DeleteObject(configs->GetByID(RoutedBlockOf(config)->GetID()));
    }
    return true;
  }
  // The configuration is created on the first text and keyed with the address of sub-channel 0,
  // where SubscriptionText looks for it.
  if (!config) {
    if (!configs) return false;
    SaveRoutingVector(channel, configs, L"Add AES Config");
    config = dynamic_cast<IAES67StreamConfig*>(configs->InsertNew(-1));
    if (!config) return false;
    RoutedBlockOf(config)->SetID(address, 0);
  }
  return config->AsMPO()->AsPM()->SetPropertyText(L"Source", text) != 0;
}

// ---- settings

bool TIOChannel::GetChannelSettings(TChannelSettings* settings) {
  // Records what ApplyChannelSettings puts back. The source is kept as the plain ID value of
  // sub-channel 0, so the record does not depend on an ID object of the old unit; hasSource is
  // needed for the call alone.
  if (!settings) return false;
  settings->Label().SetText(GetPropertyText(L"Label", nullptr, L""));
  settings->source = GetSubChannelSource(0).GetValue();
  settings->data = data_;
  settings->data2 = data2_;
  bool hasSource = false;
  settings->muteBits = GetMuteLogics(hasSource);
  return true;
}

bool TIOChannel::ApplyChannelSettings(TChannelSettings* settings) {
  // The order matters. The label goes first, so that SetSubChannelSource finds a user's label and
  // does not replace it with the source's name. The source goes before the mute logics, because
  // SetMuteLogic changes existing routings and creates none.
  if (!settings) return false;
  SetPropertyText(L"Label", settings->Label().GetText());
  data_ = settings->data;
  data2_ = settings->data2;
  TAudioID source(GetProject(), settings->source);
  SetSubChannelSource(&source, 0);
  // An undefined constant walks the record's bits, not the constant's stand-in value.
  const std::int32_t limit = GetConst(L"RESOURCE.MAX_MUTE_LOGICS", nullptr, kRoutingNoConstant, 0);
  // A limit of 5 gives five passes, 100 gives 8 and -1 gives none. Passes with a zero bit matter
  // too, as they clear what the routing held: muteBits 0x05 sets logics 0 and 2 and clears the
  // others.
  const std::int32_t count = std::clamp<std::int32_t>(limit, 0, kRoutingMuteLogicBits);
  for (std::int32_t i = 0; i < count; ++i)
    SetMuteLogic(static_cast<std::uint8_t>(i),
                 static_cast<std::uint8_t>((settings->muteBits >> i) & 1u));
  RefreshCachedValues();
  return true;
}

void TIOChannel::CopyPropertiesFrom(IMPChannel* channel) {
  if (!channel || !channel->AsMPO()) return;
  CopyValuesFrom(channel->AsMPO()->AsPM());
}

bool TIOChannel::CopySettingsTo(IMPChannel*& channel) {
  if (!channel) return false;
  bool changed = false;
  TAudioID id = GetAudioID(0);
  // The pairing is decided from the even address, the first of a pair; a channel at an odd address
  // leaves the target's format alone. It comes before the values, because SetChannelStereo takes
  // the pointer by reference and may leave another channel in it, or none, which is why it is
  // tested again.
  if ((id.GetAddress() & 1) == 0) {
    IMPObject* model = channel->AsMPO();
    if (auto* unit = dynamic_cast<TIOUnit*>(model ? model->GetIOUnit() : nullptr))
      changed = unit->SetChannelStereo(channel, id.GetFormat() == AUDIOFMT_STEREO);
    if (!channel) return changed;
  }
  IQRBPropertyManager* values = channel->AsMPO()->AsPM();
  // An answer of 1 from a setter counts as a change; other answers leave the result as it is.
  // Sources and mute logics are not copied here.
  auto note = [&changed](int answer) { changed = changed || answer == 1; };
  note(values->SetPropertyText(L"Label", TMPObject::GetLabel()->GetText()));
  note(values->SetPropertyInt8(L"HeadRoom", GetPropertyInt8(L"HeadRoom")));
  note(values->SetPropertyUInt8(L"Dither", GetPropertyUInt8(L"Dither")));
  note(values->SetPropertyUInt8(L"AES", GetPropertyUInt8(L"AES")));
  return changed;
}

}  // namespace Mpd_ns
