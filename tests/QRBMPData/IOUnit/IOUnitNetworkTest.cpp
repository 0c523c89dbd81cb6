/*
 * Checks how the wiring of units becomes a map of neighbours and how paths are searched in such a
 * map. The first tests wire units through connection records and let TIOUnitNwCalc derive the map;
 * the later ones build maps by hand and go straight to the searches. SearchPaths lists the paths
 * themselves, while the distance searches give the number of units on the shortest one, with 255
 * for a target that is not found. The last tests hold the single search over a whole network and
 * the path index against the one-target searches on the same sample networks, so a change to one
 * search has to be matched in its counterpart.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/LogCapture.h"
#include "support/ModelFakes.h"
#include "support/ProtocolLog.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;
using QrbTest::TFakeDevice;

namespace {

// Neighbour maps from pairs, entered in both directions.
TUnitNeighbors Links(std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> pairs) {
  TUnitNeighbors map;
  for (auto [a, b] : pairs) {
    map[a].insert(b);
    map[b].insert(a);
  }
  return map;
}

// Makes a recognisable filler: the path index test puts unit 99, which no sample network contains,
// into the result vectors beforehand.
TNodePath PathOfUnit(std::uint32_t unit) {
  TNodePath path;
  path.AddNode(unit);
  return path;
}

std::vector<std::uint32_t> Units(const TNodePath& path) {
  std::vector<std::uint32_t> units;
  for (const TPathNode& node : path.GetNodes()) units.push_back(node.unit);
  return units;
}

// Enters the record on one side only; a link needs a second call for the other unit with the ports
// swapped. The assertion leaves just this helper, so the calling test runs on after a failure.
void Wire(TIOUnit& unit, std::uint16_t port, std::uint16_t remoteUnit, std::uint16_t remotePort) {
  auto* vector = dynamic_cast<TMPObjectVec*>(unit.GetConnections());
  auto* connect = dynamic_cast<TIOUnitPortConnect*>(vector->InsertNewObject(-1));
  ASSERT_NE(connect, nullptr);
  connect->SetConnection(port, remoteUnit, remotePort);
}

TEST(UnitNetwork, AWiringCountsOnlyWhenBothUnitsRecordIt) {
  QrbTest::SampleUnitScope s;
  TIOUnit* a = s.Add(1, 10);
  TIOUnit* b = s.Add(2, 10);
  TIOUnit* c = s.Add(3, 10);
  // Port 4 of unit 1 and port 1 of unit 2 name each other, which makes a link. The record at port
  // 5 has no counterpart.
  Wire(*a, 4, 2, 1);
  Wire(*b, 1, 1, 4);
  Wire(*a, 5, 3, 1);  // unit 3 does not record it
  TUnitNeighbors neighbors;
  TIOUnitNwCalc::GetUnitNeighbors(&s.device, neighbors);
  EXPECT_EQ(neighbors[1], (std::set<std::uint32_t>{2}));
  EXPECT_EQ(neighbors[2], (std::set<std::uint32_t>{1}));
  // count is used because neighbors[3] would insert an empty entry, and the comparison with the
  // open map at the end would then fail.
  EXPECT_EQ(neighbors.count(3), 0u);
  (void)c;
  // A filter naming a resource no interface of the fixture parts carries ignores every link;
  // an empty filter ignores none.
  TUnitNeighbors filtered;
  const std::set<std::uint32_t> resource{0x1234};
  TIOUnitNwCalc::GetUnitNeighbors(&s.device, filtered, &resource);
  EXPECT_TRUE(filtered.empty());
  const std::set<std::uint32_t> none;
  TUnitNeighbors open;
  // An empty set passed as the filter must give the same map as the call that passes no filter.
  TIOUnitNwCalc::GetUnitNeighbors(&s.device, open, &none);
  EXPECT_EQ(open, neighbors);
}

// The device hears of every connection that is set, also of one set to what it already was.
class TPortRecordingDevice : public TFakeDevice {
 public:
  TPortRecordingDevice() : TFakeDevice(nullptr, 65) {}
  void NotifyPortIdentChange(std::uint32_t value, const TUnitItemIdent& now,
                             const TUnitItemIdent& before) override {
    // The call is recorded before it is forwarded, and the forwarding keeps the fake device's own
    // handling in place.
    calls.push_back({value, now, before});
    TFakeDevice::NotifyPortIdentChange(value, now, before);
  }
  struct TCall {
    std::uint32_t value;
    TUnitItemIdent now, before;
  };
  std::vector<TCall> calls;
};

TEST(UnitNetwork, SetConnectionAlwaysTellsTheDeviceAndNeighbourSetsLogTheirUnits) {
  QrbTest::SampleUnitScope s;
  TPortRecordingDevice device;
  TMPObjectVec& units = *device.GetIOUnits();
  // The units go into the recording device's own list, not into that of the scope's device, so
  // that their connections are reported to it. A failed insertion gives null, which the assertion
  // below catches.
  auto add = [&](std::uint32_t id) {
    auto* unit = dynamic_cast<TIOUnit*>(units.InsertNewObject(-1));
    if (unit) unit->SetID(id, 0);
    return unit;
  };
  TIOUnit* a = add(1);
  TIOUnit* b = add(2);
  TIOUnit* c = add(5);
  ASSERT_TRUE(a && b && c);
  Wire(*a, 4, 2, 1);
  ASSERT_EQ(device.calls.size(), 1u);
  auto* connect = dynamic_cast<TIOUnitPortConnect*>(a->GetConnections()->GetByIndex(0));
  ASSERT_NE(connect, nullptr);
  connect->SetConnection(4, 2, 1);
  ASSERT_EQ(device.calls.size(), 2u) << "nothing changed, the device is told all the same";
  // The unit is in the high word and its port in the low word: unit 1, port 4 gives 0x10004.
  EXPECT_EQ(device.calls[1].value, (1u << 16) | 4u);
  EXPECT_EQ(device.calls[1].now, device.calls[1].before);
  // The three numbers are device, remote unit and remote port. Device 0 shows that SetConnection,
  // which takes no device, left it alone.
  EXPECT_EQ(device.calls[1].now, TUnitItemIdent(0, 2, 1));
  EXPECT_EQ(connect->GetRemoteIdent().device, 0) << "the device number stays as it was";

  // These records complete two links of unit 1: port 4 with unit 2 and port 6 with unit 5.
  Wire(*b, 1, 1, 4);
  Wire(*a, 6, 5, 2);
  Wire(*c, 2, 1, 6);
  // The mask and the capture must exist before the neighbours are computed, since the expected
  // line is logged during that call.
  QrbTest::ProtocolMask mask;
  QrbTest::LogCapture log;
  TUnitNeighbors neighbors;
  TIOUnitNwCalc::GetUnitNeighbors(&device, neighbors);
  EXPECT_EQ(neighbors[1], (std::set<std::uint32_t>{2, 5}));
  bool logged = false;
  for (const std::wstring& line : log.Texts())
    logged = logged || line.find(L"Node 1 Neighbors [2-5-]") != std::wstring::npos;
  EXPECT_TRUE(logged);
}

TEST(UnitNetwork, PathsComeShortestFirstAndNeverRepeatAUnit) {
  const TUnitNeighbors pair = Links({{1, 2}});
  std::vector<TNodePath> results;
  EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 2, pair, results), 1u);
  EXPECT_EQ(Units(results[0]), (std::vector<std::uint32_t>{1, 2}));
  TUnitDistances distances;
  // A distance counts the units on the path, both ends included, so two direct neighbours are 2
  // apart and not 1.
  EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 2, pair, distances), 2u);

  const TUnitNeighbors ring = Links({{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  results.clear();
  ASSERT_EQ(TIOUnitNwCalc::SearchPaths(1, 3, ring, results), 2u);
  EXPECT_EQ(Units(results[0]), (std::vector<std::uint32_t>{1, 2, 3}));
  // Both ways round the ring have three units; the one through the lower neighbour, 2, comes
  // before the one through 4.
  EXPECT_EQ(Units(results[1]), (std::vector<std::uint32_t>{1, 4, 3}));
  EXPECT_EQ(results[0].GetText(), L"1 - 2 - 3 - ");
  // An entry left from an earlier search would act as a known bound, so the map is emptied first.
  distances.clear();
  EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 3, ring, distances), 3u);
  // The search also leaves the distances of the units it passed, but no entry for the start.
  EXPECT_EQ(distances, (TUnitDistances{{2, 2}, {3, 3}, {4, 2}}));
}

TEST(UnitNetwork, TargetsBeyondNineHopsAndTheStartItselfAreNotFound) {
  TUnitNeighbors chain;
  // Units 1 to 12 in a row: unit 10 is nine hops from unit 1 and still found, unit 11 is ten hops
  // away and is not.
  for (std::uint32_t unit = 1; unit < 12; ++unit) {
    chain[unit].insert(unit + 1);
    chain[unit + 1].insert(unit);
  }
  std::vector<TNodePath> results;
  EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 11, chain, results), 0u);
  TUnitDistances distances;
  EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 11, chain, distances), 255u);
  EXPECT_EQ(TIOUnitNwCalc::SearchPaths(1, 10, chain, results), 1u);
  EXPECT_EQ(results[0].GetNodeCount(), 10u);
  TUnitDistances empty;
  EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 1, chain, empty), 255u);
  // A bound already known for the target is the answer unless a shorter path turns up.
  TUnitDistances bounded{{3, 2}};
  // The real path 1 - 2 - 3 counts 3 units, which does not beat the given bound of 2, so 2 comes
  // back.
  EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, 3, chain, bounded), 2u);
}

// Networks with what the searches must tell apart: rings that share the start, a bridge
// between two rings, a chain beyond nine hops, links recorded one way only, units off the start's
// network, and random meshes.
std::vector<TUnitNeighbors> SampleNetworks() {
  std::vector<TUnitNeighbors> networks;
  networks.push_back(Links({{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6}, {6, 1}, {6, 7}}));
  networks.push_back(
      Links({{1, 2}, {2, 3}, {3, 1}, {3, 4}, {4, 5}, {5, 6}, {6, 4}, {6, 7}, {20, 21}}));
  TUnitNeighbors chain;
  // Without the shortcut below, unit 14 would be thirteen hops from unit 1. With it the way 1, 2,
  // 3, 9 and on to 14 takes eight and comes within reach.
  for (std::uint32_t unit = 1; unit < 14; ++unit) {
    chain[unit].insert(unit + 1);
    chain[unit + 1].insert(unit);
  }
  chain[3].insert(9);  // one way only: a shortcut out, none back
  networks.push_back(chain);
  // The fixed seed gives the same meshes on each run, so a failure can be repeated. An extra or
  // dropped draw in the loop changes the meshes that follow.
  std::mt19937 random(65);
  for (int i = 0; i < 30; ++i) {
    TUnitNeighbors mesh;
    // Gives 4 to 15 units and, on the next line, from units to 3 * units - 1 attempted links; 4
    // units get 4 to 11.
    const std::uint32_t units = 4 + random() % 12;
    const std::uint32_t links = units + random() % (units * 2);
    for (std::uint32_t l = 0; l < links; ++l) {
      const std::uint32_t a = 1 + random() % units;
      const std::uint32_t b = 1 + random() % units;
      if (a == b) continue;
      mesh[a].insert(b);
      // One draw in four on average leaves out the way back, so the meshes contain one-way links.
      if (random() % 4 != 0) mesh[b].insert(a);
    }
    networks.push_back(mesh);
  }
  return networks;
}

TEST(UnitNetwork, OneSearchFromTheStartGivesEachUnitItsShortestPath) {
  for (const TUnitNeighbors& network : SampleNetworks()) {
    TUnitDistances all;
    TIOUnitNwCalc::SearchDistances(1, network, all);
    TUnitDistances shared;
    // The range covers the start itself, units missing from a network and 22, which none of them
    // has, so the answer 255 is compared too.
    for (std::uint32_t to = 1; to <= 22; ++to) {
      TUnitDistances fresh;
      const std::uint32_t alone = TIOUnitNwCalc::SearchShortestPath(1, to, network, fresh);
      EXPECT_EQ(TIOUnitNwCalc::ShortestPathOf(1, to, all), alone) << "to " << to;
      // Fitting shares one map over its targets; the answers stay the same.
      EXPECT_EQ(TIOUnitNwCalc::SearchShortestPath(1, to, network, shared), alone) << "to " << to;
    }
  }
}

TEST(UnitNetwork, ThePathIndexFindsSearchPathsResultsInTheirOrder) {
  for (const TUnitNeighbors& network : SampleNetworks()) {
    for (std::uint32_t from : {1u, 3u}) {
      // One index per start serves the whole row of targets, so a search must not leave anything
      // in it that alters the next one.
      const TUnitPathIndex index(from, network);
      for (std::uint32_t to = 1; to <= 22; ++to) {
        // Both vectors start with the same filler, so the two searches must also treat a vector
        // that is not empty alike.
        std::vector<TNodePath> expected(1, PathOfUnit(99));
        std::vector<TNodePath> found(1, PathOfUnit(99));
        const std::uint32_t count = TIOUnitNwCalc::SearchPaths(from, to, network, expected);
        // This has to be an assertion, because the loop below indexes both vectors up to the
        // count.
        ASSERT_EQ(index.SearchPaths(to, found), count) << from << " -> " << to;
        for (std::size_t i = 0; i < count; ++i)
          EXPECT_EQ(Units(found[i]), Units(expected[i])) << from << " -> " << to << " #" << i;
      }
    }
  }
  // A hub's many leaves: each search keeps to the leaf's own link.
  TUnitNeighbors star;
  for (std::uint32_t leaf = 2; leaf < 200; ++leaf) {
    star[1].insert(leaf);
    star[leaf].insert(1);
  }
  const TUnitPathIndex index(1, star);
  std::vector<TNodePath> found;
  ASSERT_EQ(index.SearchPaths(150, found), 1u);
  EXPECT_EQ(Units(found[0]), (std::vector<std::uint32_t>{1, 150}));
}

}  // namespace
