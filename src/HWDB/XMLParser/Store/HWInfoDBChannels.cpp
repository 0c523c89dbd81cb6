// The database's queries of a part's signals and their audio channels, with the channel query's
// filters.
#include <set>

#include "HWDB/XMLParser/Parts/HWChannel.h"
#include "HWDB/XMLParser/Parts/HWFctBlock.h"
#include "HWDB/XMLParser/Parts/HWPartInfo.h"
#include "HWDB/XMLParser/Parts/HWSignal.h"
#include "HWDB/XMLParser/Store/HWInfoDB.h"
#include "HWDB/XMLParser/Store/HWInfoDBQuery.h"
#include "HWDB/XMLParser/Store/HWQChannels.h"
#include "QRBData/ObjectsList.h"

namespace Hwinfo_ns {

namespace {

// Answers queries for a part's signals and for the audio channels under them. Callers pass
// interface pointers, which are first resolved to the implementation classes; when that fails,
// list calls return the count of the list as it stands and look-ups return null. Both channel
// lists go through a ChannelRun that lives for one call: a part's signals are gathered and tested
// first, then the channels of those that pass, while a list for a single signal goes straight to
// its channels. The run remembers the values it has seen, so distinct filtering spans all signals
// of the call.
THWSignal* QueriedSignal(IHWSignal* signal) {
  return signal ? dynamic_cast<THWSignal*>(signal->GetHWInfo()) : nullptr;
}

// One run of a query over channels: the filters are decided once, the values seen are kept.
class ChannelRun {
 public:
  // The query may be null: all three filter flags then stay false and nothing restricts the
  // result. It is kept as a plain pointer, so it must outlive the run.
  explicit ChannelRun(THWQChannels* query)
      : query_(query),
        byAssoc_(query && query->FiltersByAssoc()),
        byIOType_(query && query->FiltersByIOType()),
        bySignal_(query && query->FiltersBySignal()) {}

  bool SignalPasses(THWSignal& signal) const {
    if (!bySignal_) return true;
    // Any non-zero IOFlag counts as set, and only the low byte of Type is compared, so 0x0102 is
    // tested as audio type 2.
    const bool ioFlag = signal.GetPropertyUInt32(L"IOFlag") != 0;
    const auto audioType = static_cast<TAudioType>(signal.GetPropertyUInt32(L"Type") & 0xFF);
    // Direction and audio type must each be both not excluded and included, so an exclusion wins
    // over an inclusion.
    return !query_->IsDirectionExcluded(ioFlag) && query_->IsDirectionIncluded(ioFlag) &&
           !query_->IsAudioTypeExcluded(audioType) && query_->IsAudioTypeIncluded(audioType);
  }

  bool ChannelPasses(IHWInfo& channel) {
    if (!query_) return true;
    Bo_ns::TQRBPropertyManager* pm = channel.GetPropertyManager();
    if (byAssoc_) {
      // Only the low 16 bits count: 0x00010007 and 0x00030007 are both association 7, and under
      // the distinct flag the second is dropped.
      const std::uint32_t assoc = pm->GetPropertyUInt32(L"Assoc") & 0xFFFF;
      if (query_->IsAssocExcluded(assoc) || !query_->IsAssocIncluded(assoc)) return false;
      // insert().second is false for a value already in the set, which rejects repeats. The
      // distinct flag has an effect only while the association filter itself is on.
      if ((query_->flags & HWQ_DISTINCT_ASSOC) && !seenAssoc_.insert(assoc).second) return false;
    }
    if (byIOType_) {
      const auto type = static_cast<TIOType>(pm->GetPropertyUInt32(L"IOType") & 0xFF);
      if (query_->IsIOTypeExcluded(type) || !query_->IsIOTypeIncluded(type)) return false;
      if ((query_->flags & HWQ_DISTINCT_IOTYPE) && !seenIOType_.insert(type).second) return false;
    }
    return true;
  }

  void AppendChannels(THWSignal& signal, Bo_ns::TObjectsList& list) {
    THWDBObjectVector& channels = signal.GetChannels();
    for (std::uint32_t i = 0; i < channels.Size(); ++i) {
      IHWInfo* channel = channels.GetInfoAt(i);
      if (!channel || !ChannelPasses(*channel)) continue;
      AddQueryEntry(channel, channel->GetClassName(), list);
    }
  }

 private:
  THWQChannels* query_;
  bool byAssoc_, byIOType_, bySignal_;
  std::set<std::uint32_t> seenAssoc_;
  std::set<TIOType> seenIOType_;
};

}  // namespace

// The list is refilled with the part's signals and then thinned in place by direction.
std::int32_t THWInfoDBImpl::ListSignals(IHWPartInfo* part, std::uint32_t modeBits,
                                        Bo_ns::TObjectsList& list, std::uint32_t direction) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  info->GetUniqueElemCount(HWMT_SIGNAL, modeBits, &list);
  // With both bits set there is nothing to filter. With neither set, each entry fails one of the
  // two tests below and the list ends empty.
  const bool keepSet = direction & HWQ_DIR_FLAG_SET;
  const bool keepClear = direction & HWQ_DIR_FLAG_CLEAR;
  if (keepSet && keepClear) return Count(list);
  for (auto it = list.Begin(); it != list.End();) {
    IHWInfo* signal = it->GetHWInfo<IHWInfo>();
    // An entry without a signal object reads as flag clear, so it stays only when clear signals
    // are wanted.
    const bool ioFlag = signal && signal->GetPropertyManager()->GetPropertyUInt32(L"IOFlag") != 0;
    if ((!keepClear && !ioFlag) || (!keepSet && ioFlag)) it = list.Erase(it);
    else ++it;
  }
  return Count(list);
}

IHWSignal* THWInfoDBImpl::GetSignal(IHWPartInfo* part, std::uint32_t id, std::uint32_t modeBits) {
  THWPartInfo* info = QueriedPartInfo(part);
  Bo_ns::TListObject found;
  if (!info || !info->GetUniqueElement(HWMT_SIGNAL, modeBits, id, found)) return nullptr;
  return dynamic_cast<IHWSignal*>(found.GetHWInfo<IHWInfo>());
}

IHWChannel* THWInfoDBImpl::GetSignalChannel(IHWSignal* signal, std::uint32_t id) {
  THWSignal* info = QueriedSignal(signal);
  return info ? dynamic_cast<IHWChannel*>(info->GetChannels().GetInfoByID(id)) : nullptr;
}

std::int32_t THWInfoDBImpl::ListSignalChannels(IHWSignal* signal, Bo_ns::TObjectsList& list,
                                               THWQChannels* query) {
  if (THWSignal* info = QueriedSignal(signal)) ChannelRun(query).AppendChannels(*info, list);
  return Count(list);
}

// The caller receives the address of the signal's own channel container, not a copy. When the
// signal can't be resolved, *vector is left untouched, so preset it; the return value is 0 either
// way.
std::int32_t THWInfoDBImpl::GetSignalChannelVector(IHWSignal* signal,
                                                   Bo_ns::IBOBaseVector** vector) {
  THWSignal* info = QueriedSignal(signal);
  if (info && vector) *vector = &info->GetChannels();
  return 0;
}

std::int32_t THWInfoDBImpl::ListPartChannels(IHWPartInfo* part, std::uint32_t modeBits,
                                             Bo_ns::TObjectsList& list, THWQChannels* query) {
  THWPartInfo* info = QueriedPartInfo(part);
  if (!info) return Count(list);
  // Signals go into a local list so that the caller's list receives channels only.
  Bo_ns::TObjectsList signals;
  info->GetUniqueElemCount(HWMT_SIGNAL, modeBits, &signals);
  // One run serves all signals; a new one per signal would forget the values seen and let
  // duplicates through.
  ChannelRun run(query);
  for (std::uint32_t i = 0; i < signals.Count(); ++i) {
    auto* signal = dynamic_cast<THWSignal*>(signals.GetItemConst(i).GetHWInfo<IHWInfo>());
    if (signal && run.SignalPasses(*signal)) run.AppendChannels(*signal, list);
  }
  return Count(list);
}

}  // namespace Hwinfo_ns
