// The interfaces of a unit: the interface step of the rebuild (mapping table, the "IF_STATES"
// properties, stale connections) and the port-manager answers per port.
#include <set>
#include <vector>

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/PropertyDescription.h"
#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/IOUnit/UnitPorts.h"
#include "QRBMPData/IOUnit/UnitTexts.h"
#include "QRBUtil/InfoFormatter.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

constexpr const wchar_t* kStateGroup = L"IF_STATES";
constexpr std::uint16_t kStateGroupNumber = 1000;

}  // namespace

// ---- port-manager answers

std::wstring TIOUnit::GetPortTypeText(std::uint32_t port) { return ports_->GetPortTypeText(port); }

std::wstring TIOUnit::GetPortStateText(std::uint32_t port) {
  if (HasReservedID() || !GetInterfaceAtPort(port)) return std::wstring();
  TIOUnit* peer = GetUnitAtPort(port);
  if (!peer) return std::wstring();
  return peer->GetPortTypeText(peer->GetPortOf(this));
}

std::int32_t TIOUnit::ListInterfacesOfType(const std::wstring& type, TObjectsList& list,
                                           std::uint32_t) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
  if (!database || !part) return 0;
  return database->ListInterfacesOfType(part, modeBits_, type, list);
}

std::uint32_t TIOUnit::GetDeviceNumber() {
  IBaseDevice* device = GetDevice();
  IMPObject* object = device ? device->AsMPO() : nullptr;
  Bo_ns::IBlockObject* block = object ? object->AsBO() : nullptr;
  return block ? block->GetID() : 0;
}

Hwinfo_ns::IHWDevice* TIOUnit::GetHWDevice() {
  IBaseDevice* device = GetDevice();
  return device ? device->AsHWDevice() : nullptr;
}

// ---- the interface step

void TIOUnit::InitInterfaces() {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  TObjectsList interfaces;
  if (database && GetPartInfo())
    database->ListInterfaces(GetPartInfo(), modeBits_, interfaces, this);
  MapInterfaces(interfaces);
  InitInterfaceStates(interfaces);

  struct Record {
    std::uint32_t port;
    std::uint32_t peerPort;
  };
  std::vector<Record> records;
  TMPObjectVec& connects = ports_->GetConnects();
  for (std::uint32_t i = 0; i < connects.Size(); ++i)
    if (auto* record = dynamic_cast<TIOUnitPortConnect*>(connects.GetByIndex(i)))
      records.push_back({record->GetID(), record->GetRemoteIdent().port});
  std::set<std::uint32_t> stale;
  for (const Record& record : records) {
    if (!GetInterfaceAtPort(record.port) ||
        !CanConnectPort(record.port, GetUnitAtPort(record.port), record.peerPort))
      stale.insert(record.port);
  }
  for (std::uint32_t port : stale) {
    // The user's name of a port goes with its connection.
    texts_->RemoveInterfaceName(port);
    DisconnectPort(port);
  }
}

void TIOUnit::MapInterfaces(TObjectsList& interfaces) { ports_->MapInterfaces(interfaces); }

Hwinfo_ns::IHWInterface* TIOUnit::GetMappedInterfaceByKey(std::uint32_t key) {
  return ports_->GetMappedInterfaceByKey(key);
}

void TIOUnit::InitInterfaceStates(TObjectsList& interfaces) {
  RemoveGroup(kStateGroup);
  SetGroupNumber(kStateGroup, kStateGroupNumber);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto number = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    const tacc access(
        TQRBGetter{+[](void* self, TQRBPropertyData& out, const TQRBVarParam& params) {
                     out = TQRBPropertyData(
                         static_cast<TIOUnit*>(self)->GetPortStateText(params[0].ToUInt32()));
                     return true;
                   },
                   this},
        TQRBVarParam(TQRBPropertyData(number)), TQRBSetter{}, TQRBVarParam());
    const std::wstring name = L"IF_STATE_" + std::to_wstring(number);
    TQRBPropertyInfoTypesEx description(name.c_str(), ttypString127, tstorNone, access,
                                        &tpresPlain);
    CreateProperty(description, kStateGroupNumber, true);
  }
}

void TIOUnit::AutoConnectPorts() {
  for (std::uint32_t port : ports_->ListConnectedPorts()) {
    TIOUnitPortConnect* record = GetConnection(port);
    TIOUnit* peer = record ? FindUnitByID(record->GetRemoteUnit()) : nullptr;
    if (peer) DoAutoConnect(port, peer);
  }
}

}  // namespace Mpd_ns
