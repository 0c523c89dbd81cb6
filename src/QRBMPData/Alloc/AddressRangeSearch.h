#pragma once
// The free-range search shared by logic and pot providers (internal to the model library).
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

// Walks a list sorted by first address; providers in the upper range (base 8192 and above) are
// ignored. The range never reaches the limit: start + length must stay below it.
template <typename List>
bool FindFreeAddressRange(std::uint16_t& start, std::uint16_t length, std::int32_t limit,
                          const List& list, const std::set<std::uint16_t>* excluded) {
  for (auto* provider : list) {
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

}  // namespace Mpd_ns
