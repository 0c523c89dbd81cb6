/*
 * Defines the two property records that describe a unit's routing, one with a count, an address
 * and a port for each direction, the other with a single address, its port and an audio ID. The
 * create functions build them for a parent block object. Each constructor sets the class ID and
 * then registers a fixed table of properties, which DoIOObject later passes to the filter in one
 * call. The destructors empty the property manager again.
 */
#include "QRBMPData/IOUnit/IOUnitRouting.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

const ttyp& RoutingWord8() {
  // Built once on first use and shared by the 16-bit and 8-bit entries' owners alike; 255 is the
  // largest value a VT_UI1 can hold.
  static const ttyp type(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  return type;
}
const ttyp& RoutingWord16() {
  static const ttyp type(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535});
  return type;
}

// Takes the property at index 0 until the count is zero, so no index has to be adjusted as the
// list shrinks.
void DropRoutingProperties(TQRBPropertyManager& manager) {
  while (manager.GetPropertyCount() != 0) manager.RemoveProperty(manager.GetPropertyAt(0));
}

}  // namespace

IQRBClass* CreateIOUnitRouting(IBlockObject* parent, TQRBClassInfo*&) {
  return new TIOUnitRouting(parent);
}

IQRBClass* CreateIOUnitRoutingAddr(IBlockObject* parent, TQRBClassInfo*&) {
  return new TIOUnitRoutingAddr(parent);
}

TIOUnitRouting::TIOUnitRouting(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TIOUnitRouting);
  TQRBPropertyInfoTypesEx d[] = {
      {L"Count", RoutingWord16(), tstorValue, taccReadWrite, &tpresPlain},
      {L"AddrIn", RoutingWord16(), tstorValue, taccReadWrite, &tpresPlain},
      {L"AddrOut", RoutingWord16(), tstorValue, taccReadWrite, &tpresPlain},
      {L"PortIn", RoutingWord8(), tstorValue, taccReadWrite, &tpresPlain},
      {L"PortOut", RoutingWord8(), tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TIOUnitRouting::~TIOUnitRouting() { DropRoutingProperties(*this); }

void TIOUnitRouting::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

TIOUnitRoutingAddr::TIOUnitRoutingAddr(IBlockObject* parent) : TMPObject(parent, 0, 0, 0) {
  SetClassInfo(&CLSID_TIOUnitRoutingAddr);
  TQRBPropertyInfoTypesEx d[] = {
      {L"Count", RoutingWord16(), tstorValue, taccReadWrite, &tpresPlain},
      {L"Addr", RoutingWord16(), tstorValue, taccReadWrite, &tpresPlain},
      {L"AudioID", ttypUInt32, tstorValue, taccReadWrite, &tpresPlain},
      {L"Port", RoutingWord8(), tstorValue, taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
}

TIOUnitRoutingAddr::~TIOUnitRoutingAddr() { DropRoutingProperties(*this); }

void TIOUnitRoutingAddr::DoIOObject(TBlockFilter* filter) { filter->DoIOProperties(this); }

}  // namespace Mpd_ns
