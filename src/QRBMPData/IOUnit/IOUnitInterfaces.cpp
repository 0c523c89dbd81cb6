// The interfaces of a unit: the interface step of the rebuild (mapping table, the "IF_STATES"
// properties, stale connections) and the port-manager answers per port.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <typeindex>
#include <utility>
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

// Rebuilds what a unit derives from its part's interfaces and answers what is plugged in at a
// port. InitInterfaces lists the interfaces for the current mode bits, gives the list to the port
// mapping, publishes one text property per interface number and then drops the connections that no
// longer fit. The mapping goes first because the later checks ask for the interface and the unit
// at a port. The state properties store nothing: each read ends in GetPortStateText, which asks
// the unit at the other end.
constexpr const wchar_t* kStateGroup = L"IF_STATES";
// The shared path adds its properties by group name, the fallback by this number, so both land in
// one group only while SetGroupNumber has tied the two together.
constexpr std::uint16_t kStateGroupNumber = 1000;

bool ReadPortState(void* self, TQRBPropertyData& out, const TQRBVarParam& params) {
  out = TQRBPropertyData(static_cast<TIOUnit*>(self)->GetPortStateText(params[0].ToUInt32()));
  return true;
}

TQRBPropertyInfoTypesEx StateDescription(TIOUnit* unit, std::uint32_t number) {
  // The interface number travels as the getter's parameter, so one function serves all ports:
  // number 3 gives the property IF_STATE_3, whose read arrives in ReadPortState with params[0]
  // equal to 3. The setter is empty.
  const tacc access(TQRBGetter{&ReadPortState, unit}, TQRBVarParam(TQRBPropertyData(number)),
                    TQRBSetter{}, TQRBVarParam());
  const std::wstring name = L"IF_STATE_" + std::to_wstring(number);
  return TQRBPropertyInfoTypesEx(name.c_str(), ttypString127, tstorNone, access, &tpresPlain);
}

// The state descriptions of one list of interface numbers, made once for the process from the
// first unit of its class that shows that list: every unit with those interfaces takes places on
// them instead of descriptions of its own. Null where a description cannot be shared.
const std::vector<TQRBSharedDescription>* SharedStateDescriptions(
    TIOUnit* unit, const std::vector<std::uint32_t>& numbers) {
  using TKey = std::pair<std::type_index, std::vector<std::uint32_t>>;
  // Neither the lock nor the map is ever deleted, so the descriptions that units hold places on
  // outlive every unit, even at process exit.
  static auto* lock = new std::mutex;
  static auto* made = new std::map<TKey, std::unique_ptr<std::vector<TQRBSharedDescription>>>;
  std::lock_guard<std::mutex> guard(*lock);
  // A first request leaves a null entry that is filled below only on success. Later requests find
  // the entry and return it as it is, so a list that cannot be shared is not tried again. The
  // order of the numbers counts: {1, 2} and {2, 1} are two entries.
  auto [entry, added] = made->try_emplace(TKey{std::type_index(typeid(*unit)), numbers});
  if (added) {
    auto descriptions = std::make_unique<std::vector<TQRBSharedDescription>>();
    descriptions->reserve(numbers.size());
    const IQRBPropertyManager* origin = unit;
    bool shareable = true;
    for (std::uint32_t number : numbers) {
      TQRBPropertyInfoTypesEx description = StateDescription(unit, number);
      shareable = shareable && description.CanBindAnew() && description.FitsStorage();
      descriptions->push_back({std::move(description), origin});
    }
    // One description that cannot be shared rejects the whole list, since a unit uses either the
    // shared set or its own.
    if (shareable) entry->second = std::move(descriptions);
  }
  return entry->second.get();
}

}  // namespace

// ---- port-manager answers

std::wstring TIOUnit::GetPortTypeText(std::uint32_t port) { return ports_->GetPortTypeText(port); }

// Looks from the far side: if port 2 here leads to a peer whose port 5 leads back, the answer is
// the peer's type text for port 5. A reserved unit, a port without interface and a free port give
// an empty text.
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
  // Without database or part the list stays empty and the steps still run, so old states disappear
  // and connections on ports without interface are dropped.
  if (database && GetPartInfo())
    database->ListInterfaces(GetPartInfo(), modeBits_, interfaces, this);
  MapInterfaces(interfaces);
  InitInterfaceStates(interfaces);

  struct Record {
    std::uint32_t port;
    std::uint32_t peerPort;
  };
  // The numbers are copied out first, so nothing below depends on connection objects or list
  // positions that DisconnectPort may change.
  std::vector<Record> records;
  TMPObjectVec& connects = ports_->GetConnects();
  for (std::uint32_t i = 0; i < connects.Size(); ++i)
    if (auto* record = dynamic_cast<TIOUnitPortConnect*>(connects.GetByIndex(i)))
      records.push_back({record->GetID(), record->GetRemoteIdent().port});
  // All connections are judged before the first is cut, and a port with several records is cut
  // once.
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
  // Clearing first keeps a repeated rebuild from leaving states of the former part or adding a
  // number twice.
  RemoveGroup(kStateGroup);
  SetGroupNumber(kStateGroup, kStateGroupNumber);
  std::vector<std::uint32_t> numbers;
  numbers.reserve(interfaces.Count());
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i)
    numbers.push_back(static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue()));
  if (numbers.empty()) return;
  if (const std::vector<TQRBSharedDescription>* shared = SharedStateDescriptions(this, numbers)) {
    AddSharedProperties(shared->data(), static_cast<std::uint32_t>(shared->size()), kStateGroup,
                        false);
    return;
  }
  // Reached when the list cannot be shared: the unit gets descriptions bound to itself.
  for (std::uint32_t number : numbers) {
    TQRBPropertyInfoTypesEx description = StateDescription(this, number);
    CreateProperty(description, kStateGroupNumber, true);
  }
}

void TIOUnit::AutoConnectPorts() {
  for (std::uint32_t port : ports_->ListConnectedPorts()) {
    TIOUnitPortConnect* record = GetConnection(port);
    // The peer is found by the unit ID in the record. A record whose unit is not found is passed
    // over.
    TIOUnit* peer = record ? FindUnitByID(record->GetRemoteUnit()) : nullptr;
    if (peer) DoAutoConnect(port, peer);
  }
}

}  // namespace Mpd_ns
