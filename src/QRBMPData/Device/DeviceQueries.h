#pragma once
// Free functions over a device's units for choice lists.
namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IBaseDevice;

// One item per unit: its edit object, value = unit ID, caption = unit name, sub-value = part.
void ListDeviceUnits(IBaseDevice* device, Bo_ns::TObjectsList* list);

}  // namespace Mpd_ns
