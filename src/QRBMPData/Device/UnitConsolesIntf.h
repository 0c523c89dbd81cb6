#pragma once
// The consoles of a device as its units ask for them: the list in order, the console of a
// console unit, a console's unit and the units mounted on it. The console classes themselves
// stay inside the device's folder.
#include <cstdint>
#include <vector>

namespace Bo_ns {
class TObjectsList;
}

namespace Mpd_ns {

class IBaseDevice;
class IConsoleNet;
class IIOUnit;
class IMPObject;

// The device's consoles in list order (walking builds the list); empty without device.
std::vector<IConsoleNet*> ListDeviceConsoles(IBaseDevice* device);
// The console whose unit is the unit; null when there is none.
IConsoleNet* FindDeviceConsole(IBaseDevice* device, IIOUnit* unit);
IIOUnit* GetConsoleUnitOf(IConsoleNet* console);
IMPObject* ConsoleAsMPO(IConsoleNet* console);
// Adds the units mounted on the console's unit, and those mounted on them, once each; answers
// how many it added.
std::uint32_t ListConsoleMountedUnits(IConsoleNet* console, Bo_ns::TObjectsList* list);

}  // namespace Mpd_ns
