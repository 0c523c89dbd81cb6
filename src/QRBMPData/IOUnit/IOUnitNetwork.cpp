#include "QRBMPData/IOUnit/IOUnitNetwork.h"

#include "HWDB/XMLParser/Parts/HWInterface.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "Platform/Format.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBUtil/InfoFormatter.h"
#include "QRBUtil/SyncObject.h"

namespace Mpd_ns {

namespace {

constexpr std::uint32_t kMaxPathNodes = 10;
constexpr std::uint32_t kNoPath = 255;

Qrbinfo_ns::TQRBInfoFormatter& NetworkLog() { return Qrbinfo_ns::InfoFormatter(); }

bool DebugLogging() { return NetworkLog().GetMessageLevel() >= 5; }

std::wstring SetText(const std::set<std::uint32_t>& units) {
  std::wstring text = L"[";
  for (std::uint32_t unit : units) text += Platform::FormatW(L"%d-", static_cast<int>(unit));
  return text + L"]";
}

bool CarriesAll(TIOUnit* unit, std::uint32_t port, const std::set<std::uint32_t>& filter) {
  if (filter.empty()) return true;
  Hwinfo_ns::IHWPartInfo* part = unit->GetPartInfo();
  Hwinfo_ns::IHWInterface* interface =
      part ? part->GetInterface(port, unit->GetModeBits()) : nullptr;
  if (!interface) return false;
  for (std::uint32_t resource : filter)
    if (!interface->HasResource(resource)) return false;
  return true;
}

// The breadth-first frontier of both searches: every path from from, one unit longer per
// generation, never through a unit twice. visit sees each new path (arrived: it ends at to) and
// answers whether a path that has not arrived goes on; a path stops at kMaxPathNodes units.
template <typename Visit>
void ExpandFrontier(std::uint32_t from, std::uint32_t to, const TUnitNeighbors& neighbors,
                    Visit visit) {
  std::vector<TNodePath> generation(1);
  generation[0].AddNode(from);
  while (!generation.empty()) {
    std::vector<TNodePath> next;
    for (const TNodePath& path : generation) {
      const auto entry = neighbors.find(path.GetLastNode());
      if (entry == neighbors.end()) continue;
      for (std::uint32_t neighbor : entry->second) {
        if (path.ContainsNode(neighbor)) continue;
        TNodePath copy = path;
        copy.AddNode(neighbor);
        const bool arrived = neighbor == to;
        if (!visit(copy, arrived) || arrived || copy.GetNodeCount() >= kMaxPathNodes) continue;
        next.push_back(copy);
        if (DebugLogging())
          NetworkLog().PrintMessage(0x2006, L"Add Test Path %03d: %d -> %d = %s",
                                    static_cast<int>(next.size()), static_cast<int>(from),
                                    static_cast<int>(to), copy.GetText().c_str());
      }
    }
    generation.swap(next);
  }
}

}  // namespace

void TNodePath::AddNode(std::uint32_t unit) {
  if (!units_.insert(unit).second) return;
  nodes_.emplace_back(unit);
}

std::wstring TNodePath::GetText() const {
  std::wstring text;
  for (const TPathNode& node : nodes_)
    text += Platform::FormatW(L"%d - ", static_cast<int>(node.unit));
  return text;
}

void TIOUnitNwCalc::GetUnitNeighbors(IBaseDevice* device, TUnitNeighbors& neighbors,
                                     const std::set<std::uint32_t>* resourceFilter) {
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  if (!units) return;
  // Lock order: the unit list, then one unit's connection list at a time. A unit's records are
  // read first and its peers checked after, with no connection list held: two units check each
  // other in turn.
  Qrbutil_ns::TBAutoLock listLock(units->GetLockObject(), false,
                                  QRB_LOCK_SITE("TIOUnitNwCalc::GetUnitNeighbors"));
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || !Bo_ns::IBlockObject::IsBlockObject(unit, "TIOUnitNwCalc::GetUnitNeighbors"))
      continue;
    std::vector<TUnitItemIdent> remotes;
    {
      Bo_ns::IBOBaseVector* connects = unit->GetConnections();
      auto* connectObject = dynamic_cast<Bo_ns::IBlockObject*>(connects);
      Qrbutil_ns::TBAutoLock connectLock(connectObject ? connectObject->GetLockObject() : nullptr,
                                         false, QRB_LOCK_SITE("TIOUnitNwCalc::GetUnitNeighbors"));
      for (std::uint32_t j = 0; j < connects->Size(); ++j) {
        auto* connect = dynamic_cast<TIOUnitPortConnect*>(connects->GetByIndex(j));
        if (!connect) continue;
        if (resourceFilter && !CarriesAll(unit, connect->GetID(), *resourceFilter)) continue;
        remotes.push_back(connect->GetRemoteIdent());
      }
    }
    for (const TUnitItemIdent& remote : remotes) {
      auto* peer =
          dynamic_cast<TIOUnit*>(static_cast<Bo_ns::IBOBaseVector*>(units)->GetByID(remote.unit));
      if (!peer) continue;
      auto* back = dynamic_cast<TIOUnitPortConnect*>(peer->GetConnections()->GetByID(remote.port));
      if (!back || back->GetRemoteUnit() != unit->GetID()) continue;
      std::set<std::uint32_t>& set = neighbors[unit->GetID()];
      set.insert(remote.unit);
      NetworkLog().PrintMessage(0x2006, L"Node %d Neighbors %s", static_cast<int>(unit->GetID()),
                                SetText(set).c_str());
    }
  }
}

std::uint32_t TIOUnitNwCalc::SearchPaths(std::uint32_t from, std::uint32_t to,
                                         const TUnitNeighbors& neighbors,
                                         std::vector<TNodePath>& results) {
  NetworkLog().PrintMessage(0x2005, L"Search Path Search %d -> %d", static_cast<int>(from),
                            static_cast<int>(to));
  ExpandFrontier(from, to, neighbors, [&](const TNodePath& path, bool arrived) {
    if (!arrived) return true;
    results.push_back(path);
    if (DebugLogging())
      NetworkLog().PrintMessage(0x2005, L"Found Path %03d: %d -> %d = %s",
                                static_cast<int>(results.size()), static_cast<int>(from),
                                static_cast<int>(to), path.GetText().c_str());
    return false;
  });
  NetworkLog().PrintMessage(0x2005, L"Finished Path Search %d -> %d, Results: %d",
                            static_cast<int>(from), static_cast<int>(to),
                            static_cast<int>(results.size()));
  for (const TNodePath& path : results)
    NetworkLog().PrintMessage(0x2005, L"Found Path Variant %s", path.GetText().c_str());
  return static_cast<std::uint32_t>(results.size());
}

std::uint32_t TIOUnitNwCalc::SearchShortestPath(std::uint32_t from, std::uint32_t to,
                                                const TUnitNeighbors& neighbors,
                                                TUnitDistances& distances) {
  std::uint32_t best = kNoPath;
  if (const auto known = distances.find(to); known != distances.end()) best = known->second;
  NetworkLog().PrintMessage(0x2005, L"Search Shortest Path Search %d -> %d", static_cast<int>(from),
                            static_cast<int>(to));
  if (from != to)
    ExpandFrontier(from, to, neighbors, [&](const TNodePath& path, bool arrived) {
      const std::uint32_t count = path.GetNodeCount();
      auto [distance, added] = distances.emplace(path.GetLastNode(), count);
      if (!added && distance->second > count) distance->second = count;
      if (!arrived) return best == 0 || count < best;
      if (count < best) best = count;
      if (DebugLogging())
        NetworkLog().PrintMessage(0x2005, L"Found Path %d -> %d = %s", static_cast<int>(from),
                                  static_cast<int>(to), path.GetText().c_str());
      return false;
    });
  NetworkLog().PrintMessage(0x2005, L"Finished Shortest Path Search %d -> %d, Results: %d",
                            static_cast<int>(from), static_cast<int>(to), static_cast<int>(best));
  return best;
}

}  // namespace Mpd_ns
