// The ports of a unit: its connection records, the mapping table of its part's interfaces and
// the type text of a port.
#include "QRBMPData/IOUnit/UnitPorts.h"

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitCabling.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/InterfaceCast.h"

namespace Mpd_ns {

using namespace Bo_ns;

TUnitPorts::TUnitPorts(TIOUnit& unit)
    : unit_(unit), connects_(&CLSID_TIOUnitPortConnect, &unit, 6, L"Vector", 0) {}

// A record's ID is its port number, which makes the lookup by ID a lookup by port;
// ListConnectedPorts relies on the same rule.
TIOUnitPortConnect* TUnitPorts::GetConnection(std::uint32_t port) {
  return port == 0 ? nullptr : dynamic_cast<TIOUnitPortConnect*>(connects_.GetByID(port));
}

std::vector<std::uint32_t> TUnitPorts::ListConnectedPorts() {
  std::vector<std::uint32_t> ports;
  for (std::uint32_t i = 0; i < connects_.Size(); ++i)
    if (IBlockObject* record = connects_.GetByIndex(i)) ports.push_back(record->GetID());
  return ports;
}

std::wstring TUnitPorts::GetPortTypeText(std::uint32_t port) {
  // Stops the recursion when the interface, asked below, turns back to this unit for a type. The
  // flag covers the whole unit, so during an evaluation the other ports answer with an empty text
  // too.
  if (evaluatingPortType_) return std::wstring();
  Hwinfo_ns::IHWInterface* interface = unit_.GetInterfaceAtPort(port);
  if (!interface) return std::wstring();
  evaluatingPortType_ = true;
  std::wstring text = interface->GetPortType(&unit_, nullptr);
  evaluatingPortType_ = false;
  return text;
}

// Builds the table anew on each call. It holds plain pointers that it does not delete, so the
// interfaces must outlive it or the table must be filled again. When two interfaces map onto the
// same unit and port, the later one in the list replaces the earlier.
void TUnitPorts::MapInterfaces(TObjectsList& interfaces) {
  interfaceMap_.clear();
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    auto* interface = Qrbutil_ns::InterfaceCast<Hwinfo_ns::IHWInterface>(
        interfaces.GetItem(i).GetHWInfo<Hwinfo_ns::IHWInfo>());
    const std::uint16_t unit = CablingInterfaceValue(interface, L"MapUnit");
    // 0 means that the interface has no mapping in this direction; both values must be nonzero for
    // an entry.
    if (unit == 0) continue;
    const std::uint16_t port = CablingInterfaceValue(interface, L"MapPort");
    if (port == 0) continue;
    Qrbinfo_ns::InfoFormatter().PrintMessage(
        0x805, L"Add IF Mapping: (Unit.IF.IFType) %d.%s.%s -> %d.%d.%s",
        static_cast<int>(unit_.GetID()), interface->GetFullName().c_str(),
        interface->GetPortType(&unit_, nullptr).c_str(), static_cast<int>(unit),
        static_cast<int>(port), L"(original)");
    // Unit 2 and port 5 give 2 x 65536 + 5 = 131077, the same layout as TUnitItemIdent::GetWord.
    // Callers must build their keys this way.
    interfaceMap_[static_cast<std::uint32_t>(unit) * 65536u + port] = interface;
  }
}

Hwinfo_ns::IHWInterface* TUnitPorts::GetMappedInterfaceByKey(std::uint32_t key) {
  // Uses find because the index operator would add a null entry for each key that is asked for in
  // vain.
  auto it = interfaceMap_.find(key);
  return it == interfaceMap_.end() ? nullptr : it->second;
}

}  // namespace Mpd_ns
