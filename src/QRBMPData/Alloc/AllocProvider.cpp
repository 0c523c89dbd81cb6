#include "QRBMPData/Alloc/AllocProvider.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Platform/Format.h"
#include "QRBData/BlockFilterRefExport.h"
#include "QRBMPData/Alloc/AddressRangeSearch.h"
#include "QRBMPData/Logic/LogicProviderID.h"
#include "QRBMPData/Panel/PotProviderID.h"
#include "QRBMPData/Project/MPObject.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

namespace {

// Whether blocks further blocks of length addresses fit below limit, taking each found range as
// excluded for the next one. Nothing is allocated. The walk from address 1 passes the first
// leadIndex entries without a gap, whatever the length, and stands at leadEnd there: each
// block's walk starts past them.
template <typename List>
bool CanAllocBlocks(const List& list, std::uint16_t length, std::uint32_t blocks,
                    std::int32_t limit, std::size_t leadIndex, std::uint16_t leadEnd) {
  if (blocks == 0 || length == 0) return true;
  // More blocks than the address space holds never fit; no need to walk billions of them.
  if (limit <= 1 ||
      static_cast<std::uint64_t>(blocks) * length >= static_cast<std::uint64_t>(limit))
    return false;
  std::set<std::uint16_t> excluded;
  const auto from = list.begin() + static_cast<std::ptrdiff_t>(leadIndex);
  for (std::uint32_t i = 0; i < blocks; ++i) {
    std::uint16_t start = leadEnd;
    if (!FindFreeAddressRangeFrom(start, length, limit, from, list.end(), &excluded)) return false;
    for (std::uint32_t a = start; a < static_cast<std::uint32_t>(start) + length; ++a)
      excluded.insert(static_cast<std::uint16_t>(a));
  }
  return true;
}

// The first provider after index whose block holds the first address of the provider at index.
IPotProviderID* OverlappingPot(const TPotProviderIDs& list, std::size_t index) {
  const TPotProviderIDs later(list.begin() + static_cast<std::ptrdiff_t>(index) + 1, list.end());
  return TPotProviderID::FindAllocatedRange(later, list[index]);
}

// Keeps the first occurrence of each provider, in order.
void AddOnce(std::vector<IPotProviderID*>& set, IPotProviderID* provider) {
  if (std::find(set.begin(), set.end(), provider) == set.end()) set.push_back(provider);
}

}  // namespace

TAllocProvider::TAllocProvider(Bo_ns::IBlockObject* parent, std::uint32_t id, std::uint8_t flag,
                               std::uint16_t options)
    : TMPObject(parent, id, flag, options) {
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"IAllocProvider(%p)",
                                           static_cast<IAllocProvider*>(this));
  // The hardware part is not known yet: this falls through to the global constants and the
  // constants file, and is not read again.
  maxLogicAddress_ = GetConst(L"RESOURCE.MAX_LOGIC_PROVIDER_IDS_PER_DEVICE");
}

TAllocProvider::~TAllocProvider() {
  // Providers that outlive the lists must not leave them later.
  ForgetAllocProvider(this, logicAllocList_, logicProviderIDs_);
  ForgetPotAllocProvider(this, potAllocList_, potProviderIDs_);
  Qrbinfo_ns::InfoFormatter().PrintMessage(0x2005, L"~IAllocProvider(%p)",
                                           static_cast<IAllocProvider*>(this));
}

ILogicProviderID* TAllocProvider::FindLogicProvider(std::uint16_t address) {
  if (!logicIndexValid_ || logicIndexSize_ != logicProviderIDs_.size()) {
    logicIndex_.clear();
    for (ILogicProviderID* provider : logicProviderIDs_)
      if (provider) logicIndex_.emplace(provider->GetFirstAddress(), provider);
    logicIndexSize_ = logicProviderIDs_.size();
    logicIndexValid_ = true;
  }
  auto found = logicIndex_.find(address);
  return found == logicIndex_.end() ? nullptr : found->second;
}

bool TAllocProvider::CanAllocLogicBlocks(std::uint16_t length, std::uint32_t blocks) {
  // The walk passes a list known to be without gaps whole, and the lead the last search found
  // while the list stands as that search sorted it (a block moved since may stand in the lead);
  // else the list's own lead is found once for all the blocks. Either way the list is left as
  // it is.
  const TLogicProviderIDs& list = logicAllocList_;
  const bool asSorted = logicOrderKnown_ && logicDisplaced_.empty() &&
                        list.size() == logicOrderSize_ &&
                        (list.empty() || list.back() == logicOrderLast_);
  std::uint16_t end = 1;
  std::size_t lead = 0;
  if (LogicAllocEndHolds()) {
    end = logicAllocEnd_.end;
    lead = list.size();
  } else if (asSorted && LogicLeadHolds()) {
    end = logicLead_.end;
    lead = logicLead_.index;
  } else if (blocks != 0 && length != 0) {
    lead = LeadWithoutGap(end, logicAllocList_);
  }
  return CanAllocBlocks(logicAllocList_, length, blocks, GetMaxLogicAddress(), lead, end);
}

bool TAllocProvider::CanAllocPotBlocks(std::uint16_t length, std::uint32_t blocks) {
  // The bound a pot block's allocation searches below (addresses 1 to 511 below 512): an answer
  // of true means that many blocks get their addresses.
  return CanAllocBlocks(potAllocList_, length, blocks, GetMaxPotAddress(), 0, 1);
}

void TAllocProvider::FixPotOverlaps() {
  TPotProviderID::SortAllocList(potAllocList_);
  std::vector<IPotProviderID*> remembered;
  for (std::size_t i = 0; i < potAllocList_.size(); ++i) {
    IPotProviderID* p = potAllocList_[i];
    IPotProviderID* q = p ? OverlappingPot(potAllocList_, i) : nullptr;
    if (!q) continue;
    if (p->GetType() == POT_KIND_TFT_UPDOWN) AddOnce(remembered, p);
    else if (q->GetType() == POT_KIND_TFT_UPDOWN) AddOnce(remembered, q);
  }
  for (IPotProviderID* provider : remembered) provider->SetAddrRange(0);
  for (IPotProviderID* provider : remembered)
    if (IFixEncoders* owner = provider->AsFixEncoders()) owner->FixEncoderNames();
  remembered.clear();

  TPotProviderID::SortAllocList(potAllocList_);
  for (std::size_t i = 0; i < potAllocList_.size(); ++i) {
    IPotProviderID* p = potAllocList_[i];
    IPotProviderID* q = p ? OverlappingPot(potAllocList_, i) : nullptr;
    if (!q) continue;
    AddOnce(remembered, p);
    AddOnce(remembered, q);
  }
  for (IPotProviderID* provider : remembered)
    if (IFixEncoders* owner = provider->AsFixEncoders()) owner->FixEncoderIDs();
  for (IPotProviderID* provider : remembered)
    if (IFixEncoders* owner = provider->AsFixEncoders()) owner->FixEncoderNames();
}

void TAllocProvider::DumpProviders(const std::wstring& prefix,
                                   Bo_ns::TBlockFilterRefExport& filter) {
  const std::wstring logicSection = prefix + L"." + L"LogicProviders";
  TLogicProviderID::Sort(logicProviderIDs_);
  for (ILogicProviderID* provider : logicProviderIDs_) {
    ILogicID* id = provider ? provider->GetFirstLogicID() : nullptr;
    if (!id) continue;
    filter.AddEntry(
        logicSection, Platform::FormatW(L"0x%04x", id->GetValue() - 1),
        Platform::FormatW(L"Type: %s Name:%s", GetLogicProviderTypeName(id->GetProviderType()),
                          id->GetDisplayName(false, true).c_str()));
  }
  const std::wstring potSection = prefix + L"." + L"PotProviders";
  TPotProviderID::SortByRank(potProviderIDs_);
  PotAddressesChanged();
  for (IPotProviderID* provider : potProviderIDs_) {
    IPotID* id = provider ? provider->GetFirstPotID() : nullptr;
    if (!id) continue;
    filter.AddEntry(potSection, Platform::FormatW(L"0x%08x", id->GetValue()),
                    Platform::FormatW(L"Type: %s Name:%s", provider->GetTypeName().c_str(),
                                      provider->GetDisplayName(0, false).c_str()));
  }
}

bool TAllocProvider::LogicAllocEndHolds() const {
  if (!logicAllocEnd_.valid || logicAllocList_.size() != logicAllocEnd_.size) return false;
  return logicAllocList_.empty() || logicAllocList_.back() == logicAllocEnd_.last;
}

void TAllocProvider::NoteDisplacedLogicBlock(ILogicProviderID* block) {
  logicIndexValid_ = false;
  logicAllocEnd_.valid = false;
  if (!logicOrderKnown_) return;
  // Many displaced blocks are put in order by the whole sort anyway.
  constexpr std::size_t kMostDisplaced = 16;
  if (std::find(logicDisplaced_.begin(), logicDisplaced_.end(), block) != logicDisplaced_.end())
    return;
  if (logicDisplaced_.size() >= kMostDisplaced) {
    logicOrderKnown_ = false;
    logicDisplaced_.clear();
    return;
  }
  logicDisplaced_.push_back(block);
}

void TAllocProvider::SortLogicAllocList() {
  TLogicProviderIDs& list = logicAllocList_;
  // Blocks just appended or moved after being appended stand near the end: they are looked for
  // there, and the whole list is sorted when one of them stands further in.
  constexpr std::size_t kNearEnd = 64;
  std::size_t from = list.size();
  bool mend = logicOrderKnown_ && list.size() == logicOrderSize_ &&
              (list.empty() || list.back() == logicOrderLast_);
  if (mend) {
    std::size_t pending = logicDisplaced_.size();
    for (std::size_t back = 0; pending != 0 && back < std::min(list.size(), kNearEnd); ++back) {
      const std::size_t at = list.size() - 1 - back;
      if (std::find(logicDisplaced_.begin(), logicDisplaced_.end(), list[at]) ==
          logicDisplaced_.end())
        continue;
      --pending;
      from = at;
    }
    mend = pending == 0;
  }
  if (!mend) {
    logicLead_.valid = false;
    TLogicProviderID::Sort(list);
  } else {
    if (from < logicLead_.index) logicLead_.valid = false;
    // The blocks before from kept their order: each one behind them goes into place, behind its
    // equals, which gives the order the whole sort gives.
    for (auto next = list.begin() + static_cast<std::ptrdiff_t>(from); next != list.end(); ++next) {
      const auto place = std::upper_bound(list.begin(), next, *next, LogicBaseOrder);
      if (place == next) continue;
      if (static_cast<std::size_t>(place - list.begin()) < logicLead_.index)
        logicLead_.valid = false;
      std::rotate(place, next, next + 1);
    }
  }
  logicOrderKnown_ = true;
  logicDisplaced_.clear();
  logicOrderSize_ = list.size();
  logicOrderLast_ = list.empty() ? nullptr : list.back();
}

bool TAllocProvider::EraseLogicBlock(ILogicProviderID* block, std::uint16_t base) {
  TLogicProviderIDs& list = logicAllocList_;
  // The list without the displaced blocks is in order; taking any block out keeps it so.
  const bool known = logicOrderKnown_ && list.size() == logicOrderSize_ &&
                     (list.empty() || list.back() == logicOrderLast_);
  auto at = list.end();
  if (known) {
    // The blocks of one base stand together, a block (flag 0) before the signal providers. A
    // displaced block may mislead the search: then the walk below finds the block.
    const bool isBlock = block->GetFlag() == 0;
    const auto first = std::lower_bound(
        list.begin(), list.end(), base, [isBlock](ILogicProviderID* other, std::uint16_t key) {
          if (!other) return true;
          const std::uint16_t otherBase = other->GetBase();
          return otherBase < key || (otherBase == key && !isBlock && other->GetFlag() == 0);
        });
    for (auto next = first; next != list.end() && *next && (*next)->GetBase() == base; ++next)
      if (*next == block) {
        at = next;
        break;
      }
  }
  if (at == list.end()) at = std::find(list.begin(), list.end(), block);
  const bool listed = at != list.end();
  if (listed) list.erase(at);
  std::vector<ILogicProviderID*> displaced;
  if (known) {
    displaced.swap(logicDisplaced_);
    displaced.erase(std::remove(displaced.begin(), displaced.end(), block), displaced.end());
  }
  LogicAddressesChanged();
  if (known) {
    logicOrderKnown_ = true;
    logicDisplaced_.swap(displaced);
    logicOrderSize_ = list.size();
    logicOrderLast_ = list.empty() ? nullptr : list.back();
  }
  return listed;
}

bool TAllocProvider::LogicLeadHolds() const {
  if (!logicLead_.valid || logicLead_.index > logicAllocList_.size()) return false;
  return logicLead_.index == 0 || logicAllocList_[logicLead_.index - 1] == logicLead_.last;
}

bool TAllocProvider::FindFreeLogicRange(std::uint16_t& start, std::uint16_t length) {
  logicAllocFound_.valid = false;
  const std::int32_t limit = GetMaxLogicAddress();
  if (length == 0) {
    // An empty range may sit at a block's base: only the walk answers it.
    SortLogicAllocList();
    start = 1;
    return TLogicProviderID::FindFreeRange(start, length, limit, logicAllocList_, nullptr);
  }
  if (!LogicAllocEndHolds()) {
    SortLogicAllocList();
    std::uint16_t end = 1;
    std::size_t lead = 0;
    if (LogicLeadHolds()) {
      end = logicLead_.end;
      lead = LeadWithoutGapFrom(end, logicAllocList_, logicLead_.index);
    } else {
      lead = LeadWithoutGap(end, logicAllocList_);
    }
    logicLead_.valid = true;
    logicLead_.index = lead;
    logicLead_.end = end;
    logicLead_.last = lead ? logicAllocList_[lead - 1] : nullptr;
    if (lead < logicAllocList_.size()) {
      // The walk passes the blocks before the first gap whatever the length: it goes on there.
      logicAllocEnd_.valid = false;
      start = end;
      return FindFreeAddressRangeFrom(start, length, limit, logicAllocList_.begin() + static_cast<std::ptrdiff_t>(lead),
                                      logicAllocList_.end(), nullptr);
    }
    logicAllocEnd_.valid = true;
    logicAllocEnd_.size = logicAllocList_.size();
    logicAllocEnd_.last = logicAllocList_.empty() ? nullptr : logicAllocList_.back();
    logicAllocEnd_.end = end;
  }
  // Without gaps the walk passes every block whatever the length: the range starts at the end.
  start = logicAllocEnd_.end;
  if (static_cast<std::int64_t>(start) + length >= limit) return false;
  logicAllocFound_ = logicAllocEnd_;
  return true;
}

void TAllocProvider::LogicBlockAppended(ILogicProviderID* block) {
  const TLogicAllocEnd found = logicAllocFound_;
  logicAllocFound_.valid = false;
  logicAllocEnd_.valid = false;
  const TLogicProviderIDs& list = logicAllocList_;
  if (!found.valid || !block || list.size() != found.size + 1 || list.back() != block) return;
  ILogicProviderID* before = found.size ? list[found.size - 1] : nullptr;
  if (before != found.last) return;
  const std::uint32_t base = block->GetBase();
  const std::uint32_t end = base + static_cast<std::uint32_t>(block->GetLength());
  // Only a block at the end, in order behind the one before it and below the upper range,
  // keeps the list known to be without gaps.
  if (base != found.end || end <= base || end >= ALLOC_UPPER_RANGE_BASE) return;
  if (before && LogicBaseOrder(block, before)) return;
  logicAllocEnd_.valid = true;
  logicAllocEnd_.size = list.size();
  logicAllocEnd_.last = block;
  logicAllocEnd_.end = static_cast<std::uint16_t>(end);
}

IPotProviderID* TAllocProvider::FindPotProvider(std::uint16_t address) {
  if (!potIndexValid_ || potIndexSize_ != potProviderIDs_.size()) {
    potIndex_.clear();
    for (IPotProviderID* provider : potProviderIDs_)
      if (provider) potIndex_.emplace(provider->GetFirstAddress(), provider);
    potIndexSize_ = potProviderIDs_.size();
    potIndexValid_ = true;
  }
  auto found = potIndex_.find(address);
  return found == potIndex_.end() ? nullptr : found->second;
}


}  // namespace Mpd_ns
