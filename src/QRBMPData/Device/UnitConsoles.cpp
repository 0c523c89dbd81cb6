// The consoles of a device as its units ask for them.
#include "QRBMPData/Device/UnitConsolesIntf.h"

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"

namespace Mpd_ns {

// Elements of the list that are no IConsoleNet are skipped, so a position in the answer need not
// be the index in the device's list.
std::vector<IConsoleNet*> ListDeviceConsoles(IBaseDevice* device) {
  std::vector<IConsoleNet*> consoles;
  TConsoleNets* nets = device ? device->GetConsoleNets() : nullptr;
  if (!nets) return consoles;
  nets->Begin();
  for (std::uint32_t i = 0; i < nets->Size(); ++i)
    if (auto* console = dynamic_cast<IConsoleNet*>(nets->GetByIndex(i)))
      consoles.push_back(console);
  return consoles;
}

IConsoleNet* FindDeviceConsole(IBaseDevice* device, IIOUnit* unit) {
  TConsoleNets* nets = device ? device->GetConsoleNets() : nullptr;
  return nets && unit ? nets->FindConsole(unit) : nullptr;
}

IIOUnit* GetConsoleUnitOf(IConsoleNet* console) {
  return console ? console->GetConsoleUnit() : nullptr;
}

IMPObject* ConsoleAsMPO(IConsoleNet* console) { return console ? console->AsMPO() : nullptr; }

// GetConsoleUnitOf answers null for a null console, so a non-null unit also proves that the
// console may be dereferenced. Without a unit or a list the answer is 0 and nothing is added.
std::uint32_t ListConsoleMountedUnits(IConsoleNet* console, Bo_ns::TObjectsList* list) {
  IIOUnit* unit = GetConsoleUnitOf(console);
  return unit && list ? console->GetSubMountedUnits(unit, list, false) : 0;
}

}  // namespace Mpd_ns
