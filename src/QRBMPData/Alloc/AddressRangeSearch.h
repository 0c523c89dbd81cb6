#pragma once
// The free-range search shared by logic and pot providers (internal to the model library).
#include <cstddef>
#include <cstdint>
#include <set>

#include "QRBMPData/Logic/LogicIntf.h"
#include "QRBMPData/Panel/PanelIntf.h"

namespace Mpd_ns {

inline std::uint32_t AddressBase(ILogicProviderID* provider) { return provider->GetBase(); }
inline std::uint32_t AddressBase(IPotProviderID* provider) { return *provider->GetBasePointer(); }
inline std::uint32_t AddressLength(ILogicProviderID* provider) {
  return static_cast<std::uint32_t>(provider->GetLength());
}
inline std::uint32_t AddressLength(IPotProviderID* provider) { return provider->GetAddrRange(); }

// Walks a list sorted by first address from the provider at from on, with start as the walk
// stands there; providers in the upper range (base 8192 and above) are ignored. The range never
// reaches the limit: start + length must stay below it.
template <typename Iterator>
bool FindFreeAddressRangeFrom(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                              Iterator from, Iterator to, const std::set<std::uint16_t>* excluded) {
  for (; from != to; ++from) {
    auto* provider = *from;
    if (!provider) continue;
    const std::uint32_t base = AddressBase(provider);
    if (base >= 8192) continue;
    const std::uint32_t end = base + AddressLength(provider);
    if (start > end) continue;
    const std::uint32_t next = static_cast<std::uint32_t>(start) + length;
    if (next <= base && static_cast<std::int64_t>(next) < limit &&
        (!excluded || !excluded->count(start)))
      break;
    start = static_cast<std::uint16_t>(end);
  }
  while (excluded && excluded->count(start)) ++start;
  // Computed in 32 bits: a 16-bit sum would wrap and pass near the top of the address space.
  return static_cast<std::int64_t>(static_cast<std::uint32_t>(start) + length) < limit;
}

// The walk over a whole list, start coming in as the first address to try.
template <typename List>
bool FindFreeAddressRange(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                          const List& list, const std::set<std::uint16_t>* excluded) {
  return FindFreeAddressRangeFrom(start, length, limit, list.begin(), list.end(), excluded);
}

// Walks the list as FindFreeAddressRange does, from the provider at index on with start as the
// walk stands there, up to the first provider that leaves a gap in front of it: the walk passes
// the providers before it whatever the length. Answers that provider's index (the size without
// a gap) and the start the walk has there.
template <typename List>
std::size_t LeadWithoutGapFrom(std::uint16_t& start, const List& list, std::size_t index) {
  for (auto at = list.begin() + static_cast<std::ptrdiff_t>(index); at != list.end(); ++at) {
    if (auto* provider = *at) {
      const std::uint32_t base = AddressBase(provider);
      const std::uint32_t stop = base + AddressLength(provider);
      if (base < 8192 && start <= stop) {
        if (base > start) return index;
        start = static_cast<std::uint16_t>(stop);
      }
    }
    ++index;
  }
  return index;
}

// The same walk over the whole list from address 1.
template <typename List>
std::size_t LeadWithoutGap(std::uint16_t& start, const List& list) {
  start = 1;
  return LeadWithoutGapFrom(start, list, 0);
}

// The order of a logic allocation list: ascending base; on equal bases a block (flag 0) before
// a signal provider.
inline bool LogicBaseOrder(ILogicProviderID* a, ILogicProviderID* b) {
  // Each base is asked once: the order is checked over whole lists before every allocation.
  const std::uint16_t baseA = a->GetBase();
  const std::uint16_t baseB = b->GetBase();
  if (baseA != baseB) return baseA < baseB;
  return a->GetFlag() == 0 && b->GetFlag() != 0;
}

}  // namespace Mpd_ns
