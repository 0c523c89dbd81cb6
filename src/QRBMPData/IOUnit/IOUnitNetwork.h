#pragma once
// Which units of a device reach which through their port connections: the neighbour relation
// (a wiring counts only when both units record it), every path between two units and the
// length of the shortest one. Stateless; the maps and lists belong to the caller.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Bo_ns {
class IBOBaseVector;
}  // namespace Bo_ns

namespace Mpd_ns {

class IBaseDevice;
class TIOUnit;

struct TPathNode {
  explicit TPathNode(std::uint32_t unitNumber) : unit(unitNumber) {}
  std::uint32_t unit;
  // The unit's ports toward the previous and the next node; 0 at the ends.
  std::uint32_t portPrev = 0;
  std::uint32_t portNext = 0;
};

// One path: its units as a set for the membership test and as nodes in path order.
class TNodePath {
 public:
  TNodePath() { nodes_.reserve(10); }
  void AddNode(std::uint32_t unit);
  bool ContainsNode(std::uint32_t unit) const { return units_.count(unit) != 0; }
  std::uint32_t GetLastNode() const { return nodes_.back().unit; }
  std::uint32_t GetNodeCount() const { return static_cast<std::uint32_t>(nodes_.size()); }
  // Each unit number followed by " - ".
  std::wstring GetText() const;
  const std::vector<TPathNode>& GetNodes() const { return nodes_; }
  std::vector<TPathNode>& GetNodes() { return nodes_; }

 private:
  std::set<std::uint32_t> units_;
  std::vector<TPathNode> nodes_;
};

// The units of a list by ID as the list's GetByID finds them (the first element of the ID), for
// a run over the list that holds its lock: a run that looks up every unit's peers would pass
// over the whole list for each.
class TUnitsByID {
 public:
  explicit TUnitsByID(Bo_ns::IBOBaseVector& units);
  TIOUnit* Find(std::uint32_t id) const {
    const auto found = units_.find(id);
    return found == units_.end() ? nullptr : found->second;
  }

 private:
  std::unordered_map<std::uint32_t, TIOUnit*> units_;
};

using TUnitNeighbors = std::map<std::uint32_t, std::set<std::uint32_t>>;
using TUnitDistances = std::map<std::uint32_t, std::uint32_t>;

class TIOUnitNwCalc {
 public:
  // Adds to neighbors, for every unit, the units its connections lead to when the other end
  // records the same wiring; with a filter only through local interfaces that carry every
  // resource of it.
  static void GetUnitNeighbors(IBaseDevice* device, TUnitNeighbors& neighbors,
                               const std::set<std::uint32_t>* resourceFilter = nullptr);
  // Appends every path from from to to of at most 10 nodes, shortest first; the number of
  // results afterwards.
  static std::uint32_t SearchPaths(std::uint32_t from, std::uint32_t to,
                                   const TUnitNeighbors& neighbors,
                                   std::vector<TNodePath>& results);
  // The node count of the shortest path (a direct neighbour gives 2), 255 when none is found;
  // the distances keep the smallest counts seen and bound later searches.
  static std::uint32_t SearchShortestPath(std::uint32_t from, std::uint32_t to,
                                          const TUnitNeighbors& neighbors,
                                          TUnitDistances& distances);
  // The node count of the shortest path of at most 10 nodes from from to every unit it reaches,
  // by one breadth-first search: the counts SearchShortestPath finds one target at a time.
  static void SearchDistances(std::uint32_t from, const TUnitNeighbors& neighbors,
                              TUnitDistances& distances);
  // SearchShortestPath's answer and log lines for a target, from the distances SearchDistances
  // found from the same start.
  static std::uint32_t ShortestPathOf(std::uint32_t from, std::uint32_t to,
                                      const TUnitDistances& distances);
};

// Every path of at most 10 nodes from one unit to any other, for many targets: the network's
// blocks (the parts that stay connected when any one unit goes) are found once, and a target's
// paths are searched only through the blocks between the start and it, where every simple path
// between the two must run. The same paths as SearchPaths, in its order.
class TUnitPathIndex {
 public:
  TUnitPathIndex(std::uint32_t from, const TUnitNeighbors& neighbors);
  std::uint32_t SearchPaths(std::uint32_t to, std::vector<TNodePath>& results) const;

 private:
  void FindBlocks();
  void Search(std::int32_t node, std::uint32_t to, std::vector<std::int32_t>& stack,
              std::vector<std::vector<std::int32_t>>& found) const;

  std::uint32_t from_;
  std::int32_t root_ = -1;
  std::vector<std::uint32_t> units_;               // unit numbers by index, ascending
  std::vector<std::vector<std::int32_t>> links_;   // the neighbour relation by index, ascending
  std::vector<std::vector<std::int32_t>> blocks_;  // each block's units
  std::vector<std::int32_t> blockTop_;             // the unit of each block nearest the start
  std::vector<std::int32_t> blockOf_;              // each unit's block toward the start, or -1
  // The units a search may pass through; set and cleared by each search.
  mutable std::vector<char> allowed_;
  mutable std::vector<char> onPath_;
};

}  // namespace Mpd_ns
