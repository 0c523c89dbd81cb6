#pragma once
// What the hardware print-outs ask of a unit: its panel kind, its parent's number, whether it is
// reserved or a carrier of strips, and the unit drawn in its place.
#include <cstdint>

namespace Mpd_ns {
class IIOUnit;
}

namespace Mixplan {

// The kind number of the unit's part; for the fader and central kinds 2 when the unit's
// "PFader" is the master's, else 1.
std::uint32_t PrintPanelKind(Mpd_ns::IIOUnit* unit);
// The number of the unit's parent unit for a sub-unit, 0 for a top-level unit.
std::uint32_t PrintParentUnitNumber(Mpd_ns::IIOUnit* unit);
// The unit's block-object ID lies in 0xFF00-0xFFFF.
bool PrintIsReservedUnit(Mpd_ns::IIOUnit* unit);
// A fader module whose part has more than one strip: the modules layout prints its type once.
bool PrintIsCarrierUnit(Mpd_ns::IIOUnit* unit);
// The unit drawn for it in the modules layout: the unit itself.
Mpd_ns::IIOUnit* PrintPrintPart(Mpd_ns::IIOUnit* unit, int which);

}  // namespace Mixplan
