#pragma once
// One port connection of a unit: its ID is the local port, its ident the unit and port at the
// other end; the options word carries the mapped port and three flags.
#include <cstdint>

#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/IOUnit/UnitItemIdent.h"
#include "QRBMPData/Project/MPObject.h"

namespace Bo_ns {
class TQRBClassBroker;
}

namespace Mpd_ns {

// {3B790F67-3914-4693-BBDD-981A7E293783}
inline constexpr Bo_ns::TQRBClassID CLSID_TIOUnitPortConnect = Bo_ns::MakeClassID(
    0x3B790F67, 0x3914, 0x4693, {0xBB, 0xDD, 0x98, 0x1A, 0x7E, 0x29, 0x37, 0x83});

class TIOUnitPortConnect : public TMPObject, public IIOUnitPortConnect {
 public:
  explicit TIOUnitPortConnect(Bo_ns::IBlockObject* parent);
  ~TIOUnitPortConnect() override;
  const wchar_t* GetQualifiedClassName() override { return L"Mpd_ns::TIOUnitPortConnect"; }

  // "Ident.Ident" (remote unit high, port low) and "Options", no "Values" group.
  void DoIOObject(Bo_ns::TBlockFilter* filter) override;
  bool GetSearchProperties(Bo_ns::TObjectsList&) override { return false; }

  // Asks the owning device to drop its fitting result.
  virtual void ResetDeviceFitting();

  // IIOUnitPortConnect
  IMPObject* AsMPO() override { return this; }
  std::uint16_t GetRemoteUnit() override { return remote_.unit; }
  TUnitItemIdent GetRemoteIdent() override { return remote_; }
  void SetConnection(std::uint16_t localPort, std::uint16_t remoteUnit,
                     std::uint16_t remotePort) override;

  std::uint32_t GetOptionsWord() const { return options_; }

 private:
  TUnitItemIdent remote_;
  std::uint32_t options_ = 0;
};

// The class broker's create function.
Bo_ns::IQRBClass* CreateIOUnitPortConnect(Bo_ns::IBlockObject* parent, Bo_ns::TQRBClassInfo*&);

}  // namespace Mpd_ns
