#pragma once
// What the cabling code of units and devices shares: an interface together with the port
// manager of the unit it is evaluated in, and the compatibility test of two such sides.
#include <cstdint>

namespace Hwinfo_ns {
class IHWInterface;
class IUnitPortManager;
}  // namespace Hwinfo_ns

namespace Mpd_ns {

struct TCablingSide {
  Hwinfo_ns::IHWInterface* interface = nullptr;
  Hwinfo_ns::IUnitPortManager* ports = nullptr;
};

// A 16-bit value of the interface ("MapUnit", "MapPort"); 0 when it has none.
std::uint16_t CablingInterfaceValue(Hwinfo_ns::IHWInterface* interface, const wchar_t* name);
// The interface's number (its ID in the part).
std::uint32_t CablingInterfaceID(Hwinfo_ns::IHWInterface* interface);
// The interface that really provides the given one (a mounted part's), with the ports of the
// unit only when it is the unit's own interface.
TCablingSide CablingEffectiveSide(Hwinfo_ns::IHWInterface* interface,
                                  Hwinfo_ns::IUnitPortManager* ports);
// Whether the database's interface relation lists the two port types in either direction.
bool CablingAccepts(const TCablingSide& a, const TCablingSide& b);

}  // namespace Mpd_ns
