/*
 * Keeps one end of a wired port pair: the local port as the ID, the remote unit and port, and an
 * options word whose bits appear as properties. SetConnection changes the wiring and tells the
 * device, while DoIOObject streams the two raw words and refreshes the cached values after a read.
 */
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"

#include "QRBData/BlockFilter.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/QrbClassBroker.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

IQRBClass* CreateIOUnitPortConnect(IBlockObject* parent, TQRBClassInfo*&) {
  return new TIOUnitPortConnect(parent);
}

TIOUnitPortConnect::TIOUnitPortConnect(IBlockObject* parent)
    : TMPObject(parent, 0, 0, BO_OPT_UNIQUE_NAMING) {
  SetClassInfo(&CLSID_TIOUnitPortConnect);
  const ttyp flag(VT_UI1, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{255});
  const ttyp port(VT_UI2, std::uint16_t{0}, std::uint16_t{0}, std::uint16_t{65535});
  // MappedPort takes the low 16 bits of options_, the flags bits 29, 30 and 31, so an automatic
  // connection with mapped port 5 reads 0x20000005. TIOUnit tests bit 29 directly through
  // GetOptionsWord, so the positions must not move alone.
  TQRBPropertyInfoTypesEx d[] = {
      {L"MappedPort", port, tstor(&options_, 0, 16), taccReadWrite, &tpresPlain},
      {L"AutoConnected", flag, tstor(&options_, 29, 1), taccReadWrite, &tpresPlain},
      {L"Extended", flag, tstor(&options_, 30, 1), taccReadWrite, &tpresPlain},
      {L"Redundant", flag, tstor(&options_, 31, 1), taccReadWrite, &tpresPlain},
  };
  AddProperties(d, static_cast<std::uint32_t>(std::size(d)), PROP_GROUP_FIXED_NAME);
  options_ = 0;
  RefreshCachedValues();
}

TIOUnitPortConnect::~TIOUnitPortConnect() {
  while (GetPropertyCount() != 0) RemoveProperty(GetPropertyAt(0));
}

void TIOUnitPortConnect::DoIOObject(TBlockFilter* filter) {
  // A connection is numbered by its own port, which the JSON form keeps with its values.
  StreamJSONBlockNumber(filter, this);
  // The ident is streamed through a copy and put back only when reading.
  std::uint32_t word = remote_.GetWord();
  filter->DoIOUInt32(L"Ident.Ident", &word);
  filter->DoIOUInt32(L"Options", &options_);
  if (filter->GetDirection() == BF_DIR_READ) {
    remote_.SetWord(word);
    RefreshCachedValues();
  }
}

void TIOUnitPortConnect::ResetDeviceFitting() {
  if (IBaseDevice* device = GetDevice()) device->ResetFittingState();
}

void TIOUnitPortConnect::SetConnection(std::uint16_t localPort, std::uint16_t remoteUnit,
                                       std::uint16_t remotePort) {
  SetID(localPort, 0);
  // Taken before the overwrite, because the device is told both the old and the new remote end.
  const TUnitItemIdent previous = remote_;
  remote_.unit = remoteUnit;
  remote_.port = remotePort;
  // The device passes the change on to its units, also when nothing changed.
  IBlockObject* vector = GetParent();
  auto* unit = vector ? dynamic_cast<IIOUnit*>(vector->GetParent()) : nullptr;
  IBaseDevice* device = GetDevice();
  // The local end is packed with the unit in the high half: unit 3, port 5 gives 0x00030005.
  if (device && unit)
    device->NotifyPortIdentChange((unit->AsMPO()->AsBO()->GetID() << 16) | localPort, remote_,
                                  previous);
}

}  // namespace Mpd_ns
