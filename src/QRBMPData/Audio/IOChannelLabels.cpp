// The I/O channel's place in the hardware (its part's signal and hardware channels), the labels
// derived from it, and the undoable label change with its propagation.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWMemberIntf.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/BaseObject.h"
#include "QRBData/BlockValue.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyData.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/DeviceLink.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/SelSourceList.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProjectIntf.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr std::uint32_t kChannelLabelInUse = 2701262917u;
constexpr std::uint32_t kAskChannelStreamRename = 1627521092u;
constexpr int kChannelAnswerYes = 6;
// The stream part of a stream name.
constexpr int kChannelStreamRenameLevel = 3;
// Every mode of the part, and both directions of its signals.
constexpr std::uint32_t kAllModes = 0xFFFFFFFFu;
constexpr std::uint32_t kBothDirections = 0xC0000000u;

// The project manager's message table holds both texts.
Qrbinfo_ns::TQRBInfoFormatter& ChannelLabelLog() { return Qrbinfo_ns::InfoFormatter(); }

TQRBPropertyManager* ChannelHWValues(Hwinfo_ns::IHWChannel* channel) {
  Hwinfo_ns::IHWInfo* info = channel ? channel->GetInfo() : nullptr;
  return info ? info->GetPropertyManager() : nullptr;
}

std::uint32_t HWNumber16(TQRBPropertyManager* values, const wchar_t* name) {
  return values ? values->GetOwnPropertyUInt16(name, 0) : 0;
}

std::uint32_t BlockIDOf(Hwinfo_ns::IHWInfo* info) {
  IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  return block ? block->GetID() : 0;
}

std::wstring LabelOfValue(const TQRBPropertyData& value) {
  if (IQRBClass* object = value.GetObject())
    if (auto* text = dynamic_cast<TBBaseStringIntf*>(object)) return text->GetText();
  return value.GetText();
}

std::wstring ModelLabel(IMPObject* object) {
  return object ? object->AsPM()->GetPropertyText(L"Label", nullptr, L"") : std::wstring();
}

// An audio ID held as a property value of a model object.
IAudioID* AudioIDValueOf(IQRBPropertyManager* values, const wchar_t* name) {
  IQRBProperty* property = values ? values->GetProperty(name, false) : nullptr;
  TQRBPropertyData data;
  if (!property || !property->ReadValue(data, false)) return nullptr;
  return dynamic_cast<IAudioID*>(data.GetObject());
}

}  // namespace

namespace {

// The positions a hardware channel stands for: from its offset to the next channel's offset, the
// last one over its own range.
struct TChannelSpan {
  std::uint32_t offset;
  std::uint32_t width;
  Hwinfo_ns::IHWChannel* channel;
};
using TChannelSpans = std::vector<TChannelSpan>;

TChannelSpans ReadChannelSpans(Hwinfo_ns::IHWInfoDB* database, Hwinfo_ns::IHWSignal* signal) {
  const std::vector<Hwinfo_ns::IHWInfo*> channels = SignalChannelsOf(database, signal);
  TChannelSpans spans;
  spans.reserve(channels.size());
  for (Hwinfo_ns::IHWInfo* info : channels) {
    auto* channel = Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWChannel>(info);
    TQRBPropertyManager* values = ChannelHWValues(channel);
    if (!values) continue;
    const std::uint32_t offset = HWNumber16(values, L"Offset");
    Hwinfo_ns::IHWChannel* next = database->GetSignalChannel(signal, BlockIDOf(info) + 1);
    const std::uint32_t width = next ? HWNumber16(ChannelHWValues(next), L"Offset") - offset
                                     : HWNumber16(values, L"Range");
    spans.push_back({offset, width, channel});
  }
  return spans;
}

// A signal's spans with what a look-up may rely on: where the offsets ascend and no span
// reaches into the next one (nor past the top of the positions), the first span holding a
// position is the last one starting at or below it.
struct TChannelSpanList {
  TChannelSpans spans;
  bool ordered = false;
};

TChannelSpanList ListChannelSpans(TChannelSpans spans) {
  TChannelSpanList list{std::move(spans), true};
  for (std::size_t i = 0; i < list.spans.size() && list.ordered; ++i) {
    const std::uint64_t end =
        static_cast<std::uint64_t>(list.spans[i].offset) + list.spans[i].width;
    const std::uint64_t next =
        i + 1 < list.spans.size() ? list.spans[i + 1].offset : std::uint64_t{0xFFFFFFFFu};
    list.ordered = end <= next;
  }
  return list;
}

Hwinfo_ns::IHWChannel* ChannelSpanAt(const TChannelSpanList& list, std::uint32_t index) {
  if (!list.ordered) {
    for (const TChannelSpan& span : list.spans)
      if (span.offset <= index && index < span.offset + span.width) return span.channel;
    return nullptr;
  }
  const auto after =
      std::upper_bound(list.spans.begin(), list.spans.end(), index,
                       [](std::uint32_t at, const TChannelSpan& span) { return at < span.offset; });
  if (after == list.spans.begin()) return nullptr;
  const TChannelSpan& span = *(after - 1);
  return index < span.offset + span.width ? span.channel : nullptr;
}

// A channel's signal depends only on its unit's part and mode and on its range's type and
// direction, which many channels share.
using TSignalKey = std::tuple<Hwinfo_ns::IHWPartInfo*, std::uint32_t, std::int32_t, bool>;

struct TSpanCache {
  Hwinfo_ns::IHWInfoDB* database;
  std::map<Hwinfo_ns::IHWSignal*, TChannelSpanList> spans;
  std::map<TSignalKey, Hwinfo_ns::IHWSignal*> signals;
  // The names a new channel takes from its hardware channel, the same for every channel.
  std::unique_ptr<TObjectsList> initPropNames;
};
thread_local TSpanCache* tSpanCache = nullptr;

// The open scope's cache, when it serves that database.
TSpanCache* SpanCacheFor(Hwinfo_ns::IHWInfoDB* database) {
  if (!tSpanCache || (tSpanCache->database && tSpanCache->database != database)) return nullptr;
  tSpanCache->database = database;
  return tSpanCache;
}

}  // namespace

// ---- hardware lookups

std::vector<Hwinfo_ns::IHWInfo*> SignalChannelsOf(Hwinfo_ns::IHWInfoDB* database,
                                                  Hwinfo_ns::IHWSignal* signal) {
  std::vector<Hwinfo_ns::IHWInfo*> channels;
  if (!database || !signal) return channels;
  IBOBaseVector* vector = nullptr;
  database->GetSignalChannelVector(signal, &vector);
  if (vector) {
    const std::uint32_t count = vector->Size();
    channels.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
      if (auto* info = Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWInfo>(vector->GetByIndex(i)))
        channels.push_back(info);
    return channels;
  }
  // A database that hands out no channel list of its own still lists them.
  TObjectsList listed;
  database->ListSignalChannels(signal, listed, nullptr);
  channels.reserve(listed.Count());
  for (std::uint32_t i = 0; i < listed.Count(); ++i)
    if (auto* info = listed.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>()) channels.push_back(info);
  return channels;
}

std::uint32_t TIOChannel::GetSignalID() {
  IIOUnit* unit = Unit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  IAudioIDProvider* provider = GetChannelProvider();
  if (!part || !database || !provider) return 0;
  TObjectsList ids;
  ids.SetName(L"IOC_GTSIGID_IDS");
  database->ListSignals(part, kAllModes, ids, kBothDirections);
  for (std::uint32_t i = 0; i < ids.Count(); ++i) {
    const std::uint32_t id = BlockIDOf(ids.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    Hwinfo_ns::IHWSignal* signal = database->GetSignal(part, id, unit->GetModeBits());
    Hwinfo_ns::IHWInfo* info = signal ? signal->GetHWInfo() : nullptr;
    TQRBPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
    if (!values) continue;
    if (values->GetPropertyUInt8(L"Type") == provider->GetProviderType() &&
        (values->GetPropertyUInt8(L"IOFlag") != 0) == provider->IsOutput())
      return BlockIDOf(info);
  }
  return 0;
}

Hwinfo_ns::IHWSignal* TIOChannel::GetSignalInfo() {
  // Without the channel's lock, as GetChannelInfo.
  if (Hwinfo_ns::IHWSignal* known = signalInfo_.load(std::memory_order_acquire)) return known;
  IIOUnit* unit = Unit();
  Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!part || !database) return nullptr;
  TSpanCache* cache = SpanCacheFor(database);
  if (!cache) {
    Hwinfo_ns::IHWSignal* found = database->GetSignal(part, GetSignalID(), unit->GetModeBits());
    signalInfo_.store(found, std::memory_order_release);
    return found;
  }
  IAudioIDProvider* provider = GetChannelProvider();
  const TSignalKey key{part, unit->GetModeBits(), provider ? provider->GetProviderType() : -1,
                       provider && provider->IsOutput()};
  auto found = cache->signals.find(key);
  if (found == cache->signals.end())
    found = cache->signals
                .emplace(key, database->GetSignal(part, GetSignalID(), unit->GetModeBits()))
                .first;
  signalInfo_.store(found->second, std::memory_order_release);
  return found->second;
}

Hwinfo_ns::IHWChannel* TIOChannel::GetChannelInfo(bool second) {
  // Without the channel's lock: getters ask for it under the property table's lock, which comes
  // after the channel's. Two threads that both find it find the same entry.
  std::atomic<Hwinfo_ns::IHWChannel*>& cache = second ? channelInfo1_ : channelInfo0_;
  Hwinfo_ns::IHWChannel* found = cache.load(std::memory_order_acquire);
  if (!found) {
    found = FindChannelInfo(second);
    cache.store(found, std::memory_order_release);
  }
  return found;
}


TChannelSpanScope::TChannelSpanScope() {
  if (tSpanCache) return;
  tSpanCache = new TSpanCache{nullptr, {}, {}, nullptr};
  owner_ = true;
}

TChannelSpanScope::~TChannelSpanScope() {
  if (!owner_) return;
  delete tSpanCache;
  tSpanCache = nullptr;
}

Hwinfo_ns::IHWChannel* TIOChannel::FindChannelInfo(bool second) {
  // A channel not yet given its range (a new one reads its properties before it has one) stands
  // for no hardware channel: the signal is not looked for.
  auto* range = Qrbutil_ns::InterfaceCast<IAudioAddr>(GetChannelProvider());
  auto* unitRange =
      Qrbutil_ns::InterfaceCast<IAudioIDProvider>(range ? GetIDProviderFor(range) : nullptr);
  if (!unitRange) return nullptr;
  Hwinfo_ns::IHWSignal* signal = GetSignalInfo();
  // The address of the range's first ID, read in place rather than through a copy of the ID.
  IAudioID* first = GetAudioID(0, 0);
  const std::uint32_t address = first ? first->GetAddress() : 0u;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!signal || !database) return nullptr;
  const std::uint32_t index = address - unitRange->GetStartAddress() + (second ? 1u : 0u);
  if (TSpanCache* cache = SpanCacheFor(database)) {
    auto found = cache->spans.find(signal);
    if (found == cache->spans.end())
      found = cache->spans.emplace(signal, ListChannelSpans(ReadChannelSpans(database, signal)))
                  .first;
    return ChannelSpanAt(found->second, index);
  }
  // Outside a rebuild the spans are read for this one look-up: the walk over them costs no more.
  const TChannelSpanList own{ReadChannelSpans(database, signal), false};
  return ChannelSpanAt(own, index);
}

bool TIOChannel::IsHidden() {
  TQRBPropertyManager* values = ChannelHWValues(GetChannelInfo(false));
  return values && values->GetOwnPropertyUInt8(L"QRBHidden", 0) != 0;
}

void TIOChannel::InitPropsByHWCh(Hwinfo_ns::IHWChannel* channel) {
  TQRBPropertyManager* values = ChannelHWValues(channel);
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!values || !database) return;
  auto listNames = [database](TObjectsList& names) {
    names.SetName(L"IOC_INTPROP_L");
    database->ListKeyTerms(L"IOCh_InitPropsByHWCh", names, nullptr);
  };
  // A channel being made takes the values into its fields when every one of them is a plain
  // field that holds it; otherwise they are copied as values, up to the first that fails.
  auto copy = [this, values](TObjectsList& names) {
    if (TakesFieldsDirectly()) {
      std::vector<std::pair<const wchar_t*, std::int32_t>> fields;
      bool fit = names.Count() != 0;
      for (auto it = names.Begin(); fit && it != names.End(); ++it) {
        TQRBPropertyData data;
        const wchar_t* name = it->GetCaption();
        fit = values->GetPropertyValue(name, data) && PlainFieldHolds(name, data.ToInt32());
        if (fit) fields.emplace_back(name, data.ToInt32());
      }
      if (fit) {
        for (const auto& [name, value] : fields) SetPlainField(name, value);
        return;
      }
    }
    CopyValuesByName(values, names, true, true);
  };
  // Within a rebuild the list is read once for all the unit's channels.
  if (TSpanCache* cache = SpanCacheFor(database)) {
    if (!cache->initPropNames) {
      cache->initPropNames = std::make_unique<TObjectsList>();
      listNames(*cache->initPropNames);
    }
    copy(*cache->initPropNames);
    return;
  }
  TObjectsList names;
  listNames(names);
  copy(names);
}

// ---- labels from the hardware

std::wstring TIOChannel::GetHWLabel(bool withPath) {
  TQRBPropertyData value;
  std::wstring text;
  if (GetHWLabelValue(this, value, TQRBVarParam())) text = value.GetText();
  if (!withPath) return text;
  return UnitText() + L"." + text;
}

bool TIOChannel::GetHWLabelValue(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  TQRBPropertyManager* values = ChannelHWValues(static_cast<TIOChannel*>(self)->GetChannelInfo(false));
  if (!values) return false;
  out = TQRBPropertyData(values->GetPropertyText(L"Label", nullptr, L""));
  return true;
}

bool TIOChannel::GetPortLabelValue(void* self, TQRBPropertyData& out, const TQRBVarParam&) {
  auto* channel = static_cast<TIOChannel*>(self);
  IIOUnit* unit = channel->Unit();
  Hwinfo_ns::IHWChannel* first = unit ? channel->GetChannelInfo(false) : nullptr;
  if (!first) return true;
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  Hwinfo_ns::IHWInfoDB* database = channel->GetHWInfoDB();
  IAudioIDProvider* provider = channel->GetChannelProvider();
  const std::uint32_t subChannels = provider ? AudioFormatChannels(provider->GetFormat()) : 1;
  std::wstring text;
  std::set<std::uint32_t> seen;
  for (std::uint32_t i = 0; i < subChannels; ++i) {
    Hwinfo_ns::IHWChannel* hw = i == 0 ? first : channel->GetChannelInfo(true);
    if (!part || !hw || !database) continue;
    Hwinfo_ns::IHWInterface* port = database->GetInterface(
        part, HWNumber16(ChannelHWValues(hw), L"Assoc"), unit->GetModeBits());
    Hwinfo_ns::IHWInfo* info = port ? port->GetInfo() : nullptr;
    if (!info || !seen.insert(BlockIDOf(info)).second) continue;
    if (!text.empty()) text += L", ";
    text += info->GetClassName();
  }
  out = TQRBPropertyData(text);
  return true;
}

// ---- label changes

bool TIOChannel::IsLabelUnique(const std::wstring& text) {
  if (static_cast<std::uint8_t>(GetIOType()) != IOTYPE_STREAM_OUT) return true;
  auto* vector = dynamic_cast<IBOBaseVector*>(GetParent());
  for (std::uint32_t i = 0; vector && i < vector->Size(); ++i) {
    auto* other = dynamic_cast<IMPChannel*>(vector->GetByIndex(i));
    IMPObject* model = other ? other->AsMPO() : nullptr;
    if (!model || model == static_cast<IMPObject*>(this)) continue;
    // A sibling channel is read through its fields, which leaves its property table unmade.
    auto* sibling = dynamic_cast<TIOChannel*>(model);
    const std::int32_t ioType =
        sibling ? sibling->GetIOType() : model->AsPM()->GetPropertyUInt8(L"IOType");
    if (static_cast<std::uint8_t>(ioType) != IOTYPE_STREAM_OUT) continue;
    const std::wstring label =
        sibling ? sibling->TMPObject::GetLabel()->GetText() : ModelLabel(model);
    // Labels compare by their UTF-16 code units, as the device's names do.
    if (!label.empty() && label == text) return false;
  }
  return true;
}

void TIOChannel::BeforeLabelChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                   TQRBPropertyData& newValue, int eventKind) {
  auto* channel = static_cast<TIOChannel*>(self);
  if (eventKind != PROP_EVENT_BEFORE_CHANGE) return;
  // The channel's "IOType" without the look-up of the property by name and its getter's run.
  if (static_cast<std::uint8_t>(channel->GetIOType()) != IOTYPE_STREAM_OUT) return;
  const std::wstring text = LabelOfValue(newValue);
  const std::wstring old = LabelOfValue(oldValue);
  if (!channel->IsLabelUnique(text)) {
    ChannelLabelLog().ShowMessageID(kChannelLabelInUse, L"O");
    newValue = oldValue;
    return;
  }
  if (channel->GetPropertyUInt8(L"FixedCh") != 0 && !old.empty() && text != old &&
      ChannelLabelLog().ShowMessageID(kAskChannelStreamRename, L"YN") != kChannelAnswerYes)
    newValue = oldValue;
}

void TIOChannel::AfterLabelChange(void* self, IQRBProperty*, const TQRBPropertyData& oldValue,
                                  TQRBPropertyData& newValue, int eventKind) {
  auto* channel = static_cast<TIOChannel*>(self);
  if (eventKind != PROP_EVENT_AFTER_CHANGE) return;
  // The channel's "IOType" without the look-up of the property by name and its getter's run.
  if (static_cast<std::uint8_t>(channel->GetIOType()) != IOTYPE_STREAM_OUT) return;
  if (IMPProject* project = channel->GetProject())
    project->RenameStreamNames(LabelOfValue(oldValue), LabelOfValue(newValue),
                               kChannelStreamRenameLevel);
}

bool TIOChannel::SetLabel(const std::wstring& text, bool propagate) {
  const std::wstring oldLabel = TMPObject::GetLabel()->GetText();
  // A channel being made takes its label straight into its text. A stream output's label must be
  // unique and names its stream: it is taken so when it is unique and the channel had none yet,
  // and renames the streams as the property's after-change does; otherwise the property refuses
  // it with its message.
  const bool streamOut = static_cast<std::uint8_t>(GetIOType()) == IOTYPE_STREAM_OUT;
  if (TakesFieldsDirectly() && !streamOut) {
    TMPObject::GetLabel()->SetText(text);
  } else if (TakesFieldsDirectly() && oldLabel.empty() && IsLabelUnique(text)) {
    if (text == oldLabel) return false;
    TMPObject::GetLabel()->SetText(text);
    if (IMPProject* project = GetProject())
      project->RenameStreamNames(oldLabel, text, kChannelStreamRenameLevel);
  } else {
    if (IQRBUndoRecorder* undo = GetUndoManager())
      undo->SaveObject(this, L"Change IOChannel Label", L"", L"");
    if (SetPropertyText(L"Label", text) == 0) return false;
  }
  if (TMPObject::GetLabel()->GetText() == oldLabel) return false;
  if (IMPChannel* linked = DeviceLinkedChannel()) CopySettingsTo(linked);
  PropagateLabel(oldLabel, TMPObject::GetLabel()->GetText(), propagate);
  return true;
}

IMPChannel* TIOChannel::DeviceLinkedChannel() {
  IMPProject* project = GetProject();
  TDeviceLinks* links = project ? TDeviceLinks::OfProject(project) : nullptr;
  // Asking a link for the channel walks every unit of its device: a project without links is
  // not asked at all, nor is the channel's audio ID read for one.
  if (!links || links->AsBOVector()->Size() == 0) return nullptr;
  IAudioID* first = GetAudioID(0, 0);
  const std::uint32_t own = first ? first->GetValue() : 0u;
  if (own == 0 || !links->HasLink(own)) return nullptr;
  const std::uint32_t item = links->GetLinkedChannel(own);
  if (item == 0) return nullptr;
  TAudioID linked(project, item);
  IBaseDevice* device = linked.GetDevice();
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
    for (std::uint32_t c = 0; channels && c < channels->Size(); ++c) {
      auto* channel = dynamic_cast<IMPChannel*>(channels->GetByIndex(c));
      if (channel && channel != this && channel->GetAudioID(0).GetValue() == item) return channel;
    }
  }
  return nullptr;
}

void TIOChannel::PropagateLabel(const std::wstring& oldLabel, const std::wstring& newLabel,
                                bool propagate) {
  IBaseDevice* device = GetDevice();
  IAudio* audio = device ? device->GetAudio() : nullptr;
  if (!audio) return;
  IBOBaseVector* faderChannels = propagate ? audio->GetFaderChannels() : nullptr;
  IBOBaseVector* lists = audio->GetSelectorSourceLists();
  // Nothing to carry the label to: the channel's audio IDs are not made.
  if ((!faderChannels || faderChannels->Size() == 0) && (!lists || lists->Size() == 0)) return;
  TAudioID left = GetAudioID(0);
  TAudioID right = GetAudioID(1);
  IMPProject* project = GetProject();
  auto takes = [&](IMPObject* object) {
    const std::wstring label = ModelLabel(object);
    return label.empty() || label == oldLabel;
  };
  if (propagate) {
    for (std::uint32_t i = 0; faderChannels && i < faderChannels->Size(); ++i) {
      IBlockObject* element = faderChannels->GetByIndex(i);
      auto* faderChannel = dynamic_cast<IFaderCh*>(element);
      auto* model = dynamic_cast<IMPObject*>(element);
      if (!faderChannel || !model) continue;
      // The signal first: it is cheaper to compare than the label's text.
      TAudioID source(project, faderChannel->GetSourceAudioID());
      if (source.IsSameProvider(&left) && takes(model))
        model->AsPM()->SetPropertyText(L"Label", newLabel);
    }
  }
  IQRBPropertyManager* deviceValues = device->AsMPO()->AsPM();
  // Asked once, and only of a device with an entry that the channel feeds.
  int wizardMode = -1;
  auto wizard = [&] {
    if (wizardMode < 0)
      wizardMode = deviceValues->HasProperty(L"WizMode", false) &&
                   deviceValues->GetPropertyUInt32(L"WizMode") != 0;
    return wizardMode != 0;
  };
  for (std::uint32_t l = 0; lists && l < lists->Size(); ++l) {
    // A list is a model object that holds its entries in a vector of its own.
    auto* list = dynamic_cast<ISelSourceList*>(lists->GetByIndex(l));
    IBOBaseVector* entries = list ? list->GetSources() : nullptr;
    for (std::uint32_t e = 0; entries && e < entries->Size(); ++e) {
      auto* entry = dynamic_cast<IMPObject*>(entries->GetByIndex(e));
      if (!entry) continue;
      IAudioID* sourceLeft = AudioIDValueOf(entry->AsPM(), L"SourceLeft");
      IAudioID* sourceRight = AudioIDValueOf(entry->AsPM(), L"SourceRight");
      if (!sourceLeft || !sourceRight || !sourceLeft->IsSameProvider(&left) ||
          !sourceRight->IsSameProvider(&right))
        continue;
      if (wizard() || takes(entry)) entry->AsPM()->SetPropertyText(L"Label", newLabel);
    }
  }
}

}  // namespace Mpd_ns
