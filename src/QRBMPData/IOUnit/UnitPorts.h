#pragma once
// The ports of a unit: its connection records (stored as the unit's "Vector"), the part's
// interfaces that its sub-units and components map onto their own ports, and the type text of
// a port. The unit owns one; the unit's port operations work through it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "QRBMPData/Project/MPObjectVec.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {
class IHWInterface;
}

namespace Mpd_ns {

class TIOUnit;
class TIOUnitPortConnect;

class TUnitPorts {
 public:
  explicit TUnitPorts(TIOUnit& unit);
  TUnitPorts(const TUnitPorts&) = delete;
  TUnitPorts& operator=(const TUnitPorts&) = delete;

  TMPObjectVec& GetConnects() { return connects_; }
  // The unit's own record of a port; null for port 0 and for a port without connection.
  TIOUnitPortConnect* GetConnection(std::uint32_t port);
  // The ports with a connection record, in the records' order.
  std::vector<std::uint32_t> ListConnectedPorts();
  // The type text of the interface at the port. The interface asks its context for a
  // configured type first: while the unit evaluates the interface it answers nothing, so that
  // the interface's own rule or type decides.
  std::wstring GetPortTypeText(std::uint32_t port);
  // The part's interfaces with "MapUnit" and "MapPort", under "MapUnit" x 65536 + "MapPort".
  void MapInterfaces(Bo_ns::TObjectsList& interfaces);
  // Null when no interface of the part maps onto that key.
  Hwinfo_ns::IHWInterface* GetMappedInterfaceByKey(std::uint32_t key);

 private:
  TIOUnit& unit_;
  TMPObjectVec connects_;
  std::map<std::uint32_t, Hwinfo_ns::IHWInterface*> interfaceMap_;
  bool evaluatingPortType_ = false;
};

}  // namespace Mpd_ns
