// The hardware fitting of a device: its state, the suspension of fittings during batches of
// edits, the run that hands units and connections to a new fitter and switches the device over
// to it, the fitting messages, and the device operations built on it (resource clouds,
// connecting interfaces, inserting units by name).
#include <exception>
#include <stdexcept>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/ConstValue.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/ProgressMonitor.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

using namespace Bo_ns;

namespace {

Qrbinfo_ns::TQRBInfoFormatter& FittingLog() { return Qrbinfo_ns::InfoFormatter(); }

constexpr std::uint32_t kMasterUnit = 1;
constexpr std::uint32_t kNoShortestPath = 255;
// Deeper than any real sub-unit tree: a broken file's loop of sub-units stops here.
constexpr std::uint32_t kMaxCloudDepth = 64;

TIOUnit* LiveUnitAt(TMPObjectVec& units, std::uint32_t index) {
  IBlockObject* object = units.GetByIndex(index);
  return object && IBlockObject::IsBlockObject(object, "TBaseDevice::DoUpdateHWFitting")
             ? dynamic_cast<TIOUnit*>(object)
             : nullptr;
}

std::uint32_t FitterIDOf(Hwinfo_ns::IHWFitter* fitter) {
  Hwinfo_ns::IHWInfo* info = fitter ? fitter->GetInfo() : nullptr;
  IBlockObject* block = info ? info->GetBlockObject() : nullptr;
  return block ? block->GetID() : 0;
}

bool CarriesValue(const Hwinfo_ns::TConstValue& value) {
  return value.State == Hwinfo_ns::CONST_STATE_SET ||
         value.State == Hwinfo_ns::CONST_STATE_RESOLVED;
}
bool IsEmpty(const Hwinfo_ns::TConstValue& value) {
  return value.State == Hwinfo_ns::CONST_STATE_EMPTY;
}
bool IsUndefinedMark(const Hwinfo_ns::TConstValue& value) {
  return value.Value == Hwinfo_ns::HWI_UNDEFINED && value.State == 3;
}

bool CloudHolds(const TObjectsList& cloud, std::uint32_t unitID) {
  for (std::uint32_t i = 0; i < cloud.Count(); ++i)
    if (static_cast<std::uint32_t>(cloud.GetItemConst(i).GetValue()) == unitID) return true;
  return false;
}

}  // namespace

// ---- state and suspension

std::int32_t TBaseDevice::BeginFittingUpdate() { return ++fittingSuspension_; }

std::int32_t TBaseDevice::EndFittingUpdate() {
  if (fittingSuspension_ == 0) return 0;
  if (--fittingSuspension_ == 0 && fittingPending_ != 0) UpdateHWFitting(false);
  return fittingSuspension_;
}

void TBaseDevice::NotifyFitting(Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                                std::int32_t state) {
  if (fittingHandler_) fittingHandler_(fittingHandlerObject_, fitter, phase, state);
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (TIOUnit* unit = LiveUnitAt(ioUnits_, i)) unit->ApplyConcentratorRule(phase, state);
}

// ---- the fitting run

std::int32_t TBaseDevice::DoUpdateHWFitting(bool flag) {
  if (fittingSuspension_ != 0) {
    ++fittingPending_;
    return FITSTATE_DEFERRED;
  }
  if (fittingState_ != FITSTATE_NONE) return fittingState_;
  fittingState_ = FITSTATE_RUNNING;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWFitter* fitter = nullptr;
  std::uint32_t fitterID = 0;
  bool switched = false;
  try {
    fitter = database ? database->CreateFitter(L"HWFtr_" + GetName()) : nullptr;
    if (!fitter) throw std::runtime_error("the hardware database made no fitter");
    fitterID = FitterIDOf(fitter);
    NotifyFitting(fitter, 3, fittingState_);
    const std::uint32_t previousID = CurrentFitterID();
    TObjectsList ignored;
    database->ListKeyTerms(L"IGNORE_RESOURCES", ignored, nullptr);
    fitter->SetIgnoredResources(ignored);
    {
      Qrbutil_ns::TBAutoLock unitsLock(ioUnits_.GetLockObject(), false,
                                       QRB_LOCK_SITE("TBaseDevice::DoUpdateHWFitting"));
      // Each unit's distance from the core unit over the controller connections.
      TUnitNeighbors neighbors;
      const std::set<std::uint32_t> controllerConnect{
          Hwinfo_ns::HWTextCRC(L"RESOURCE.CONTROLLER_CONNECT")};
      TIOUnitNwCalc::GetUnitNeighbors(this, neighbors, &controllerConnect);
      TUnitDistances distances;
      for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
        TIOUnit* unit = LiveUnitAt(ioUnits_, i);
        if (!unit || unit->HasReservedID()) continue;
        std::uint32_t count = 0;
        if (unit->GetID() != kMasterUnit) {
          count =
              TIOUnitNwCalc::SearchShortestPath(kMasterUnit, unit->GetID(), neighbors, distances);
          if (count == kNoShortestPath) count = 0;
        }
        unit->SetFittingData(count);
        fitter->AddPart(unit);
      }
      // Every connection from both of its ends; the fitter keeps one of each.
      for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i) {
        TIOUnit* unit = LiveUnitAt(ioUnits_, i);
        if (!unit || unit->HasReservedID()) continue;
        auto* connects = dynamic_cast<TMPObjectVec*>(unit->GetConnections());
        if (!connects) continue;
        Qrbutil_ns::TBAutoLock connectsLock(connects->GetLockObject(), false,
                                            QRB_LOCK_SITE("TBaseDevice::DoUpdateHWFitting"));
        for (std::uint32_t j = 0; j < connects->Size(); ++j) {
          auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetByIndex(j));
          if (!connect) continue;
          const TUnitItemIdent remote = connect->GetRemoteIdent();
          auto* peer =
              dynamic_cast<TIOUnit*>(static_cast<IBOBaseVector&>(ioUnits_).GetByID(remote.unit));
          // A connection to a unit that is gone, or to a default unit, is not the fitter's.
          if (!peer || peer->HasReservedID()) continue;
          fitter->AddConnection({unit, connect->GetID(), peer, remote.port});
        }
      }
    }
    fittingState_ = fitter->DoFit(flag) == FITSTATE_FITTED ? FITSTATE_FITTED : FITSTATE_FAILED;
    SwitchCurrentFitter(fitterID);
    switched = true;
    if (previousID != 0 && previousID != fitterID) database->ReleaseFitter(previousID);
    NotifyFitting(fitter, 4, fittingState_);
    fittingPending_ = 0;
    return fittingState_;
  } catch (const std::exception& error) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: %s", GetName().c_str(),
                              Platform::FromUtf8(error.what()).c_str());
  } catch (...) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: fitting failed",
                              GetName().c_str());
  }
  // A failed run leaves only its state: the new fitter goes unless the device points at it,
  // and the units hear of the end as after any fitting.
  fittingState_ = FITSTATE_FAILED;
  if (fitter && !switched && database && fitterID != 0) {
    database->ReleaseFitter(fitterID);
    fitter = nullptr;
  }
  try {
    NotifyFitting(fitter, 4, FITSTATE_FAILED);
  } catch (...) {
    FittingLog().PrintMessage(0x2003, L"TBaseDevice::DoUpdateHWFitting - %s: notification failed",
                              GetName().c_str());
  }
  fittingPending_ = 0;
  return FITSTATE_FAILED;
}

void TBaseDevice::GetHWFittingMessages(TObjectsList* list) {
  TObjectsList local;
  TObjectsList& messages = list ? *list : local;
  messages.Clear();
  Hwinfo_ns::IHWFitter* fitter = GetCurrentFitter();
  if (!fitter) return;
  fitter->GetMessages(messages);
  for (std::uint32_t i = 0; i < messages.Count(); ++i)
    Qrbinfo_ns::OPM_AddInfo(messages.GetItemConst(i).GetCaption());
}

// ---- the current-fitter reference

std::uint32_t TBaseDevice::CurrentFitterID() { return FitterIDOf(ResolveCurrentFitter()); }

void TBaseDevice::SwitchCurrentFitter(std::uint32_t fitterID) { SetCurrentFitterID(fitterID); }

// ---- resource clouds

std::uint32_t TBaseDevice::GetResourceCloud(std::uint32_t unitID, TObjectsList* cloud,
                                            const std::wstring& resource, bool withoutFitting) {
  if (!cloud) return 0;
  const std::wstring name = Platform::ToUpper(resource);
  if (!withoutFitting && UpdateHWFitting(false) != FITSTATE_FITTED) return 0;
  return CollectResourceCloud(unitID, *cloud, name, 0);
}

std::uint32_t TBaseDevice::CollectResourceCloud(std::uint32_t unitID, TObjectsList& cloud,
                                                const std::wstring& name, std::uint32_t depth) {
  if (depth > kMaxCloudDepth || CloudHolds(cloud, unitID)) return 0;
  auto* unit = dynamic_cast<TIOUnit*>(static_cast<IBOBaseVector&>(ioUnits_).GetByID(unitID));
  Hwinfo_ns::IHWFitter* fitter = unit ? GetCurrentFitter() : nullptr;
  if (!fitter || !CarriesValue(fitter->GetPartResource(unitID, name, 0))) return 0;
  cloud.Add(TListObject(static_cast<std::int32_t>(unitID), unit->GetName()));
  // The connections are read first and followed after: the list is not held while other units
  // are visited.
  std::vector<std::pair<std::uint32_t, TUnitItemIdent>> links;
  {
    auto* connects = dynamic_cast<TMPObjectVec*>(unit->GetConnections());
    Qrbutil_ns::TBAutoLock lock(connects ? connects->GetLockObject() : nullptr, false,
                                QRB_LOCK_SITE("TBaseDevice::GetResourceCloud"));
    for (std::uint32_t i = 0; connects && i < connects->Size(); ++i)
      if (auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetByIndex(i)))
        links.emplace_back(connect->GetID(), connect->GetRemoteIdent());
  }
  for (const auto& [port, remote] : links) {
    const Hwinfo_ns::TConstValue local = fitter->GetPortResource(unitID, port, name);
    const Hwinfo_ns::TConstValue far = fitter->GetPortResource(remote.unit, remote.port, name);
    if (IsEmpty(local) || IsEmpty(far) || IsUndefinedMark(local) || IsUndefinedMark(far)) continue;
    CollectResourceCloud(remote.unit, cloud, name, depth + 1);
  }
  std::vector<std::uint32_t> subUnits;
  for (std::uint32_t i = 0; i < unit->GetSubUnitList().Size(); ++i)
    subUnits.push_back(unit->GetSubUnitList().GetValueAt(i));
  for (std::uint32_t id : subUnits) CollectResourceCloud(id, cloud, name, depth + 1);
  if (depth == 0) {
    std::wstring members;
    for (std::uint32_t i = 0; i < cloud.Count(); ++i) {
      if (i != 0) members += L", ";
      members += cloud.GetItemConst(i).GetCaption();
    }
    FittingLog().PrintMessage(0x2005, L"Resource Cloud: Center= %d, Cloud =%s",
                              static_cast<int>(unitID), members.c_str());
  }
  return cloud.Count();
}

// ---- connecting interfaces

std::int32_t TBaseDevice::ConnectPartsInterfaces(IIOUnit* unitA, IIOUnit* unitB,
                                                 const std::wstring& resource, bool automatic) {
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  auto* b = dynamic_cast<TIOUnit*>(unitB);
  if (!a || !b) return 0;
  const std::uint32_t parentA = a->GetHWConfigUnitID();
  const std::uint32_t parentB = b->GetHWConfigUnitID();
  // A sub-unit connects within its own unit only: to its parent or to a sibling.
  if (parentA != 0 && parentB != 0 && parentA != parentB) return 0;
  if (parentA != 0 && parentB == 0 && parentA != b->GetID()) return 0;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = a->GetPartInfo();
  if (!database || !part) return 0;
  TObjectsList interfaces;
  if (!resource.empty())
    database->ListInterfaces(part, a->GetModeBits(), resource.c_str(), interfaces, a);
  else database->ListInterfaces(part, a->GetModeBits(), interfaces, a);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto interface = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    if (a->GetConnection(interface)) continue;
    if (const std::uint32_t port = b->FindCompatibleFreePort(a->GetID(), interface))
      return a->ConnectPart(interface, b, port, automatic) ? 1 : 0;
  }
  return 0;
}

std::int32_t TBaseDevice::ConnectPartToInterface(IIOUnit* unitA, IIOUnit* unitB,
                                                 std::uint32_t interfaceB, bool automatic) {
  auto* a = dynamic_cast<TIOUnit*>(unitA);
  auto* b = dynamic_cast<TIOUnit*>(unitB);
  if (!a || !b) return 0;
  const std::uint32_t parentA = a->GetHWConfigUnitID();
  const std::uint32_t parentB = b->GetHWConfigUnitID();
  if (parentA != 0 && parentB != 0 && parentA != parentB) return 0;
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = a->GetPartInfo();
  if (!database || !part) return 0;
  TObjectsList interfaces;
  database->ListInterfaces(part, a->GetModeBits(), interfaces, a);
  for (std::uint32_t i = 0; i < interfaces.Count(); ++i) {
    const auto interface = static_cast<std::uint32_t>(interfaces.GetItem(i).GetValue());
    if (a->GetConnection(interface) || !a->CanConnectPort(interface, b, interfaceB)) continue;
    return a->ConnectPart(interface, b, interfaceB, automatic) ? 1 : 0;
  }
  return 0;
}

void TBaseDevice::NotifyPortIdentChange(std::uint32_t value, const TUnitItemIdent& first,
                                        const TUnitItemIdent& second) {
  ResetFittingState();
  for (std::uint32_t i = 0; i < ioUnits_.Size(); ++i)
    if (TIOUnit* unit = LiveUnitAt(ioUnits_, i)) unit->PortIdentsChanged(value, first, second);
}

// ---- inserting units by name

IIOUnit* TBaseDevice::InsertIOUnitByName(const std::wstring& partName,
                                         const std::wstring& defineGroup,
                                         const std::wstring& label) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return nullptr;
  auto defineValue = [database](const std::wstring& name) -> std::uint32_t {
    const Hwinfo_ns::TConstValue value = database->GetDefineByName(name);
    return value.HasValue() && value.Value != Hwinfo_ns::HWI_UNDEFINED
               ? static_cast<std::uint32_t>(value.Value)
               : 0;
  };
  // "PREFIX_REST": a rest without a further "_" names the type with the whole name; otherwise
  // the name without its last "_" segment does.
  const std::size_t first = partName.find(L'_');
  const std::wstring rest =
      first == std::wstring::npos ? std::wstring() : partName.substr(first + 1);
  std::wstring typeName = partName;
  if (rest.find(L'_') != std::wstring::npos) typeName = partName.substr(0, partName.rfind(L'_'));
  const std::uint32_t type = defineValue(typeName);
  const std::uint32_t requested = defineValue(defineGroup + L"." + partName + L"_ID");
  // The unit starts in its part's default mode, as without mode arguments.
  Hwinfo_ns::IHWPartInfo* part = type != 0 ? database->GetPartInfo(type) : nullptr;
  const std::uint32_t bits = part ? part->GetDefaultModeBits() : 0;
  IIOUnit* unit = InsertIOUnit(type, requested, bits, 0xFFFFFFFF, 0, 0, 0);
  if (unit && !label.empty()) unit->AsMPO()->AsEO()->SetLabel(label);
  return unit;
}

IIOUnit* TBaseDevice::InsertAndConnectIOUnit(IIOUnit* existing, const std::wstring& partName,
                                             const std::wstring& defineGroup) {
  Hwinfo_ns::IHWInfoDB* database = GetHWInfoDB();
  if (!database) return nullptr;
  const Hwinfo_ns::TConstValue port =
      database->GetDefineByName(defineGroup + L"." + partName + L"_Port");
  IIOUnit* unit = InsertIOUnitByName(partName, defineGroup, L"");
  if (unit)
    ConnectPartToInterface(unit, existing,
                           port.HasValue() ? static_cast<std::uint32_t>(port.Value) : 0, false);
  return unit;
}

}  // namespace Mpd_ns
