/*
 * Turns the recorded port connections of a device's units into a neighbour map and searches that
 * map for paths and distances from a start unit. GetUnitNeighbors fills the map the searches read.
 * SearchPaths and SearchShortestPath both grow paths through ExpandFrontier, SearchDistances
 * visits a unit once instead and leaves counts for ShortestPathOf, and TUnitPathIndex prepares one
 * start for many targets. Lengths count units, both ends included, up to kMaxPathNodes. Paths are
 * appended to the caller's list and distances are only lowered, so what the caller passes in
 * shapes the result.
 */
#include "QRBMPData/IOUnit/IOUnitNetwork.h"

#include <algorithm>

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

// Counts units with both ends included, so 10 units mean at most 9 connections. It also bounds the
// recursion depth of TUnitPathIndex::Search.
constexpr std::uint32_t kMaxPathNodes = 10;
// Larger than any count a search can produce, so the first path found wins the count < best test.
constexpr std::uint32_t kNoPath = 255;

Qrbinfo_ns::TQRBInfoFormatter& NetworkLog() { return Qrbinfo_ns::InfoFormatter(); }

// Guards messages inside the search loops: their text is built before PrintMessage gets control,
// so the level has to be asked first to save that work.
bool DebugLogging() { return NetworkLog().GetMessageLevel() >= 5; }

std::wstring SetText(const std::set<std::uint32_t>& units) {
  std::wstring text = L"[";
  for (std::uint32_t unit : units) text += Platform::FormatW(L"%d-", static_cast<int>(unit));
  return text + L"]";
}

// An empty filter accepts the port before the part is looked at; with a non-empty one, a unit
// without a part or without an interface at the port fails. The interface is chosen by the unit's
// mode bits, so the answer can change with them.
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
  // One generation holds the paths of one length, the first being the start alone. No unit repeats
  // and the length is limited, so the generations run empty in a cyclic network too.
  std::vector<TNodePath> generation(1);
  generation[0].AddNode(from);
  while (!generation.empty()) {
    std::vector<TNodePath> next;
    for (const TNodePath& path : generation) {
      const auto entry = neighbors.find(path.GetLastNode());
      if (entry == neighbors.end()) continue;
      for (std::uint32_t neighbor : entry->second) {
        if (path.ContainsNode(neighbor)) continue;
        // Each neighbour needs its own copy, since the same path is extended once per neighbour.
        TNodePath copy = path;
        copy.AddNode(neighbor);
        const bool arrived = neighbor == to;
        // visit stands first so that it also sees paths that end here: a path whose tenth unit is
        // the target is still reported, while ten units without arrival are dropped.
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

// emplace keeps the first element of an ID. An element that is no TIOUnit is stored as null, so
// Find answers null for its ID even if a later unit shares it. The pointers are the list's own
// elements and hold only while those stay in the list.
TUnitsByID::TUnitsByID(Bo_ns::IBOBaseVector& units) {
  for (std::uint32_t i = 0; i < units.Size(); ++i)
    if (Bo_ns::IBlockObject* element = units.GetByIndex(i))
      units_.emplace(element->GetID(), dynamic_cast<TIOUnit*>(element));
}

// A unit already on the path is ignored, which keeps the set and the node list in step.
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
  const TUnitsByID byID(*static_cast<Bo_ns::IBOBaseVector*>(units));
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
        // The connection's ID is the local port, and only this end is tested. The relation can
        // therefore be one-way: if the resource is carried at A's port but not at B's, A lists B
        // and B does not list A.
        if (resourceFilter && !CarriesAll(unit, connect->GetID(), *resourceFilter)) continue;
        // The ident is copied out so that no record of this unit is touched after its lock is
        // released.
        remotes.push_back(connect->GetRemoteIdent());
      }
    }
    for (const TUnitItemIdent& remote : remotes) {
      TIOUnit* peer = byID.Find(remote.unit);
      if (!peer) continue;
      auto* back = dynamic_cast<TIOUnitPortConnect*>(peer->GetConnections()->GetByID(remote.port));
      // The peer's record at the remote port has to name this unit; without the test a wiring
      // known to one side only would count.
      if (!back || back->GetRemoteUnit() != unit->GetID()) continue;
      // The entry is created only here, so a unit without a confirmed neighbour gets no key, and
      // the searches treat a missing key as a dead end. The set merges several wires between the
      // same two units.
      std::set<std::uint32_t>& set = neighbors[unit->GetID()];
      set.insert(remote.unit);
      NetworkLog().PrintMessage(0x2006, L"Node %d Neighbors %s", static_cast<int>(unit->GetID()),
                                SetText(set).c_str());
    }
  }
}

// With 1 leading to 2 and 3, and 2 leading to 3, a search from 1 to 3 appends 1-3 and then 1-2-3.
// If from equals to nothing is appended, because a path never returns to its start.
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
  // A known count prunes from the beginning: with 3 recorded for the target, only paths of fewer
  // than 3 units are extended. The map is keyed by target alone, so it must come from searches
  // with the same start.
  if (const auto known = distances.find(to); known != distances.end()) best = known->second;
  NetworkLog().PrintMessage(0x2005, L"Search Shortest Path Search %d -> %d", static_cast<int>(from),
                            static_cast<int>(to));
  // A path never comes back to its start, so such a search could not arrive; the result is then
  // the recorded count or kNoPath.
  if (from != to)
    ExpandFrontier(from, to, neighbors, [&](const TNodePath& path, bool arrived) {
      const std::uint32_t count = path.GetNodeCount();
      // Units passed on the way are recorded too, even when their path is then cut off, and an
      // existing entry is only lowered.
      auto [distance, added] = distances.emplace(path.GetLastNode(), count);
      if (!added && distance->second > count) distance->second = count;
      // In a chain 1-2-3 with nothing known, 1-2 has count 2, below 255, and goes on; 1-2-3
      // arrives and sets best to 3. Another partial path of 3 units then stops, as it could arrive
      // with 4 at the earliest.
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

void TIOUnitNwCalc::SearchDistances(std::uint32_t from, const TUnitNeighbors& neighbors,
                                    TUnitDistances& distances) {
  // The start counts as seen from the outset, so it gets no distance of its own.
  std::set<std::uint32_t> seen{from};
  std::vector<std::uint32_t> frontier{from};
  // count is the number of units on the path to the next frontier: direct neighbours get 2, their
  // neighbours 3, and the last round gives 10.
  for (std::uint32_t count = 2; count <= kMaxPathNodes && !frontier.empty(); ++count) {
    std::vector<std::uint32_t> next;
    for (std::uint32_t unit : frontier) {
      const auto entry = neighbors.find(unit);
      if (entry == neighbors.end()) continue;
      for (std::uint32_t neighbor : entry->second) {
        // Breadth-first order makes the first arrival at a unit the shortest, so later arrivals
        // are skipped. This costs one visit per unit rather than one per path.
        if (!seen.insert(neighbor).second) continue;
        auto [distance, added] = distances.emplace(neighbor, count);
        if (!added && distance->second > count) distance->second = count;
        next.push_back(neighbor);
      }
    }
    frontier.swap(next);
  }
}

std::uint32_t TIOUnitNwCalc::ShortestPathOf(std::uint32_t from, std::uint32_t to,
                                            const TUnitDistances& distances) {
  NetworkLog().PrintMessage(0x2005, L"Search Shortest Path Search %d -> %d", static_cast<int>(from),
                            static_cast<int>(to));
  std::uint32_t best = kNoPath;
  // The start itself answers kNoPath whatever the map holds.
  if (const auto known = distances.find(to); from != to && known != distances.end())
    best = known->second;
  NetworkLog().PrintMessage(0x2005, L"Finished Shortest Path Search %d -> %d, Results: %d",
                            static_cast<int>(from), static_cast<int>(to), static_cast<int>(best));
  return best;
}

// ---- TUnitPathIndex

TUnitPathIndex::TUnitPathIndex(std::uint32_t from, const TUnitNeighbors& neighbors)
    : from_(from) {
  // Neighbours are collected as well as keys, because in a one-way relation a neighbour may have
  // no entry of its own. The start is added below so that it has an index even when nothing is
  // connected to it.
  for (const auto& [unit, set] : neighbors) {
    units_.push_back(unit);
    units_.insert(units_.end(), set.begin(), set.end());
  }
  units_.push_back(from);
  std::sort(units_.begin(), units_.end());
  units_.erase(std::unique(units_.begin(), units_.end()), units_.end());
  // Works only on the sorted list without duplicates and for a unit that is in it. Units 12, 3 and
  // 7 become 3, 7, 12, so 7 has index 1.
  auto indexOf = [this](std::uint32_t unit) {
    return static_cast<std::int32_t>(std::lower_bound(units_.begin(), units_.end(), unit) -
                                     units_.begin());
  };
  links_.resize(units_.size());
  for (const auto& [unit, set] : neighbors) {
    std::vector<std::int32_t>& links = links_[static_cast<std::size_t>(indexOf(unit))];
    for (std::uint32_t neighbor : set) links.push_back(indexOf(neighbor));
  }
  root_ = indexOf(from);
  allowed_.assign(units_.size(), 0);
  onPath_.assign(units_.size(), 0);
  // Comes last because it reads units_, links_ and root_.
  FindBlocks();
}

// The blocks of the network taken both ways (a path one way is a path of that network too), by
// a depth-first walk from the start with its own stack, so that a long chain cannot overflow it.
void TUnitPathIndex::FindBlocks() {
  const std::size_t n = units_.size();
  // Every link is entered in both directions and duplicates are removed below, so a two-way wiring
  // is one edge for the walk.
  std::vector<std::vector<std::int32_t>> both(n);
  for (std::size_t u = 0; u < n; ++u)
    for (std::int32_t v : links_[u]) {
      both[u].push_back(v);
      both[static_cast<std::size_t>(v)].push_back(static_cast<std::int32_t>(u));
    }
  for (auto& list : both) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  // The value -1 remains for the start and for units the walk never reaches; SearchPaths takes it
  // as no path.
  blockOf_.assign(n, -1);
  // order is the time a unit was first reached, -1 before that. low is the earliest order its
  // subtree gets back to by a link outside the tree.
  std::vector<std::int32_t> order(n, -1);
  std::vector<std::int32_t> low(n, 0);
  // Holds the last block a unit was added to, so that members can be checked for duplicates
  // without clearing anything between blocks.
  std::vector<std::int32_t> mark(n, -1);
  std::vector<std::pair<std::int32_t, std::int32_t>> edges;
  struct TFrame {
    std::int32_t unit;
    std::int32_t parent;
    std::size_t next;
  };
  std::vector<TFrame> frames;
  std::int32_t time = 0;
  order[static_cast<std::size_t>(root_)] = low[static_cast<std::size_t>(root_)] = time++;
  frames.push_back({root_, -1, 0});
  while (!frames.empty()) {
    // The reference dies with the next push or pop on frames. The branch that pushes therefore
    // leaves the pass at once, and the unit is copied before the pop.
    TFrame& frame = frames.back();
    const auto v = static_cast<std::size_t>(frame.unit);
    if (frame.next < both[v].size()) {
      const std::int32_t w = both[v][frame.next++];
      const auto wi = static_cast<std::size_t>(w);
      if (order[wi] < 0) {
        edges.emplace_back(frame.unit, w);
        order[wi] = low[wi] = time++;
        frames.push_back({w, frame.unit, 0});
      } else if (w != frame.parent && order[wi] < order[v]) {
        // Only links to units reached earlier are stacked here, and the link to the parent is left
        // out, so an edge is stacked once and not again from its other end.
        edges.emplace_back(frame.unit, w);
        low[v] = std::min(low[v], order[wi]);
      }
      continue;
    }
    const std::int32_t child = frame.unit;
    frames.pop_back();
    if (frames.empty()) break;
    const std::int32_t parent = frames.back().unit;
    const auto pi = static_cast<std::size_t>(parent);
    const auto ci = static_cast<std::size_t>(child);
    low[pi] = std::min(low[pi], low[ci]);
    // The child's subtree still reaches above the parent, so the block goes on and its edges stay
    // stacked for a unit nearer the start.
    if (low[ci] < order[pi]) continue;
    // The parent separates the child's block from the start: the block ends here.
    const auto block = static_cast<std::int32_t>(blocks_.size());
    std::vector<std::int32_t> members;
    // The edges down to parent-child form the block. Take a triangle 0-1-2 with 3 attached to 2,
    // starting at 0: 3 cannot get above 2, which closes block {2, 3} with top 2. Then 1 gets back
    // to 0 only, which closes {0, 1, 2} with top 0.
    while (!edges.empty()) {
      const auto [a, b] = edges.back();
      edges.pop_back();
      for (std::int32_t unit : {a, b}) {
        if (mark[static_cast<std::size_t>(unit)] == block) continue;
        mark[static_cast<std::size_t>(unit)] = block;
        members.push_back(unit);
        // The parent belongs to this block too, but its own block toward the start closes later,
        // or never if it is the start.
        if (unit != parent) blockOf_[static_cast<std::size_t>(unit)] = block;
      }
      if (a == parent && b == child) break;
    }
    std::sort(members.begin(), members.end());
    blocks_.push_back(std::move(members));
    blockTop_.push_back(parent);
  }
}

void TUnitPathIndex::Search(std::int32_t node, std::uint32_t to, std::vector<std::int32_t>& stack,
                            std::vector<std::vector<std::int32_t>>& found) const {
  stack.push_back(node);
  const auto ni = static_cast<std::size_t>(node);
  // The target is tested before the length, so a path that reaches it as the tenth unit is kept.
  if (units_[ni] == to) {
    found.push_back(stack);
  } else if (stack.size() < kMaxPathNodes) {
    // The mark covers just the current path and is taken back on return, so other paths can use
    // the unit again. As the marks live in the index, one index can serve only one search at a
    // time.
    onPath_[ni] = 1;
    for (std::int32_t next : links_[ni]) {
      const auto xi = static_cast<std::size_t>(next);
      if (allowed_[xi] && !onPath_[xi]) Search(next, to, stack, found);
    }
    onPath_[ni] = 0;
  }
  stack.pop_back();
}

std::uint32_t TUnitPathIndex::SearchPaths(std::uint32_t to, std::vector<TNodePath>& results) const {
  NetworkLog().PrintMessage(0x2005, L"Search Path Search %d -> %d", static_cast<int>(from_),
                            static_cast<int>(to));
  const auto at = std::lower_bound(units_.begin(), units_.end(), to);
  // Remembers where the new paths begin, so that the numbered debug lines leave out what the
  // caller already had.
  const std::size_t first = results.size();
  if (at != units_.end() && *at == to && to != from_) {
    // Only the units of the blocks between the start and the target can lie on a path.
    std::vector<std::int32_t> allowed;
    std::int32_t block = blockOf_[static_cast<std::size_t>(at - units_.begin())];
    // Goes from the target's block to the block of its top unit, until the top is the start. In
    // the example at FindBlocks, target 3 takes {2, 3}, then {0, 1, 2}.
    while (block >= 0) {
      for (std::int32_t unit : blocks_[static_cast<std::size_t>(block)]) {
        if (allowed_[static_cast<std::size_t>(unit)]) continue;
        allowed_[static_cast<std::size_t>(unit)] = 1;
        allowed.push_back(unit);
      }
      const std::int32_t top = blockTop_[static_cast<std::size_t>(block)];
      block = top == root_ ? -1 : blockOf_[static_cast<std::size_t>(top)];
    }
    std::vector<std::vector<std::int32_t>> found;
    std::vector<std::int32_t> stack;
    // An empty list means the target has no link to the start in either direction. A filled one
    // promises no path yet, since blocks ignore direction while Search follows it.
    if (!allowed.empty()) Search(root_, to, stack, found);
    // Has to be undone before the next target, which would otherwise search through blocks that
    // lie off its way.
    for (std::int32_t unit : allowed) allowed_[static_cast<std::size_t>(unit)] = 0;
    // The walk finds the paths in the order of their units; the breadth-first order puts the
    // shorter ones first and keeps that order among paths of one length.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (const std::vector<std::int32_t>& units : found) {
      TNodePath path;
      for (std::int32_t unit : units) path.AddNode(units_[static_cast<std::size_t>(unit)]);
      results.push_back(std::move(path));
    }
  }
  if (DebugLogging())
    for (std::size_t i = first; i < results.size(); ++i)
      NetworkLog().PrintMessage(0x2005, L"Found Path %03d: %d -> %d = %s",
                                static_cast<int>(i + 1), static_cast<int>(from_),
                                static_cast<int>(to), results[i].GetText().c_str());
  NetworkLog().PrintMessage(0x2005, L"Finished Path Search %d -> %d, Results: %d",
                            static_cast<int>(from_), static_cast<int>(to),
                            static_cast<int>(results.size()));
  for (const TNodePath& path : results)
    NetworkLog().PrintMessage(0x2005, L"Found Path Variant %s", path.GetText().c_str());
  return static_cast<std::uint32_t>(results.size());
}

}  // namespace Mpd_ns
