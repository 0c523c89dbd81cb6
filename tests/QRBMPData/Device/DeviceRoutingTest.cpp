/*
 * Drives a device's routing update and checks what it leaves behind. Tests add units to a scope,
 * join their ports with cables of a given channel width and call UpdateRoutingTables, which
 * records addresses at the master and port pairs at units in between. Units and cables must be in
 * place before that call. Two tests skip the update and hand a path list to FilterResourceRoutes,
 * which shortens the list in place and returns how many paths stay. Since dropped paths and
 * failures show mainly in the protocol, many tests run the call inside CaptureLog and search the
 * captured lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "support/ProtocolLog.h"
#include "support/RoutedDevice.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;

namespace {

// Matches a part of a line, so a test pins the message and not what the log puts around it.
bool Contains(const std::vector<std::wstring>& lines, const std::wstring& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::wstring& line) { return line.find(part) != line.npos; });
}

// Adds the unit IDs in travel order, from the master to the far unit; no ports are given to the
// nodes here.
TNodePath PathOf(std::initializer_list<std::uint32_t> units) {
  TNodePath path;
  for (std::uint32_t unit : units) path.AddNode(unit);
  return path;
}

}  // namespace

TEST(DeviceRouting, AFailedFittingLeavesEveryUnitWithoutRouting) {
  QrbTest::SampleUnitScope s;
  s.Add(1, 10);
  s.device.fitResult = FITSTATE_FAILED;
  // Starts as true so that the false expected below can come only from the call.
  bool result = true;
  const auto lines = QrbTest::CaptureLog([&] { result = s.device.UpdateRoutingTables(nullptr); });
  EXPECT_FALSE(result);
  EXPECT_TRUE(Contains(lines, L"HW Fitting failed, will not update routing tables!"));
}

TEST(DeviceRouting, ADeviceOfOnlyItsMasterUnitRoutesNothingAndSucceeds) {
  QrbTest::SampleUnitScope s;
  s.Add(1, 10);
  EXPECT_TRUE(s.device.UpdateRoutingTables(nullptr));
  EXPECT_EQ(s.units.Size(), 1u);
}

TEST(DeviceRouting, APathThroughAPortWithoutTheResourceIsLeft) {
  QrbTest::SampleUnitScope s;
  s.Add(1, 10);
  s.Add(2, 10);
  s.Add(3, 10);
  std::vector<TNodePath> paths{PathOf({1, 2, 3})};
  // 99 is no possible count for a list of one path, so the 0 below must have been returned by the
  // filter.
  std::uint32_t left = 99;
  const auto lines = QrbTest::CaptureLog(
      [&] { left = s.device.FilterResourceRoutes(paths, L"resource.DAin", 2); });
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(paths.empty());
  // The resource is passed as "resource.DAin" but logged in capitals, so the expected text is in
  // capitals too.
  EXPECT_TRUE(Contains(lines, L"Leaving path 1 - 2 - 3 - : will not transport RESOURCE.DAIN"));
}

namespace {

using QrbTest::kRouteBox;
using QrbTest::kRouteCore;
using QrbTest::kRouteRelay;

std::uint32_t Count(TMPObjectVec& list) { return list.Size(); }

// An entry that is not a TMPObject gives 0xFFFFFFFF. No test here expects that value, so a wrong
// entry fails its comparison instead of dereferencing null.
std::uint32_t Word(TMPObjectVec& list, std::uint32_t index, const wchar_t* name) {
  auto* element = dynamic_cast<TMPObject*>(list.GetByIndex(index));
  return element ? element->GetPropertyUInt32(name) : 0xFFFFFFFF;
}

std::vector<std::uint32_t> Order(TMPObjectVec& units) {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t i = 0; i < units.Size(); ++i) ids.push_back(units.GetByIndex(i)->GetID());
  return ids;
}

}  // namespace

TEST(DeviceRouting, APathOfTwoUnitsRecordsOnlyTheMastersAddress) {
  QrbTest::RoutedDeviceScope s;
  TIOUnit* master = s.Add(1, kRouteCore);
  // A block is a direction flag and a channel count: false marks an input block, true an output
  // block. This unit asks for 8 input channels.
  TIOUnit* box = s.Add(2, kRouteBox, {{false, 8}});
  // Joins port 3 of unit 1 to port 1 of unit 2 with 64 channels; the port 3 is what the master's
  // address entry must show.
  s.Cable(1, 3, 2, 1, 64);
  EXPECT_TRUE(s.device.UpdateRoutingTables(nullptr));
  ASSERT_EQ(Count(master->GetRoutingAddrs()), 1u);
  EXPECT_EQ(Word(master->GetRoutingAddrs(), 0, L"Port"), 3u);
  EXPECT_EQ(Word(master->GetRoutingAddrs(), 0, L"Addr"), 0u);
  EXPECT_EQ(Word(master->GetRoutingAddrs(), 0, L"Count"), 8u);
  // Both counts are unsigned, so a sum of 0 means that both lists are empty.
  EXPECT_EQ(Count(box->GetRoutings()) + Count(box->GetRoutingAddrs()), 0u);
  // A second update starts from empty tables.
  EXPECT_TRUE(s.device.UpdateRoutingTables(nullptr));
  EXPECT_EQ(Count(master->GetRoutingAddrs()), 1u);
}

TEST(DeviceRouting, EveryUnitBetweenRecordsTheHopAndOutputsSwapThePorts) {
  QrbTest::RoutedDeviceScope s;
  TIOUnit* master = s.Add(1, kRouteCore);
  TIOUnit* between = s.Add(2, kRouteBox);
  s.Add(3, kRouteBox, {{false, 8}, {true, 4}});
  s.Cable(1, 1, 2, 5, 64);
  s.Cable(2, 6, 3, 1, 64);
  const auto lines =
      QrbTest::CaptureLog([&] { EXPECT_TRUE(s.device.UpdateRoutingTables(nullptr)); });
  // The two blocks of unit 3 travel the same path, yet the master gets one address entry for each.
  EXPECT_EQ(Count(master->GetRoutingAddrs()), 2u);
  ASSERT_EQ(Count(between->GetRoutings()), 2u);
  // The input block enters at the port toward the providing unit, the output block leaves there.
  EXPECT_EQ(Word(between->GetRoutings(), 0, L"PortIn"), 6u);
  // Unit 2 faces unit 3 with port 6 and the master with port 5. The 8 input channels therefore run
  // 6 to 5, and the 4 output channels run 5 to 6.
  EXPECT_EQ(Word(between->GetRoutings(), 0, L"PortOut"), 5u);
  EXPECT_EQ(Word(between->GetRoutings(), 1, L"PortIn"), 5u);
  EXPECT_EQ(Word(between->GetRoutings(), 1, L"PortOut"), 6u);
  // A device of another kind names no signal.
  EXPECT_TRUE(Contains(lines, L"ROUTE (unknown) : Unit2 P06.A0000 -> P05.A"));
  EXPECT_TRUE(Contains(lines, L"Unit1 P01.A"));
}

TEST(DeviceRouting, ARelayUnitRecordsNothing) {
  QrbTest::RoutedDeviceScope s;
  TIOUnit* master = s.Add(1, kRouteCore);
  TIOUnit* relay = s.Add(2, kRouteRelay);
  s.Add(3, kRouteBox, {{false, 8}});
  s.Cable(1, 1, 2, 1, 64);
  s.Cable(2, 2, 3, 1, 64);
  EXPECT_TRUE(s.device.UpdateRoutingTables(nullptr));
  EXPECT_EQ(Count(relay->GetRoutings()), 0u);
  // The path through the relay is still used: the master gets its address entry although unit 2
  // keeps none.
  EXPECT_EQ(Count(master->GetRoutingAddrs()), 1u);
}

TEST(DeviceRouting, TheNarrowestSufficientPathWinsOnePathPerBottleneck) {
  QrbTest::RoutedDeviceScope s;
  for (std::uint32_t id : {1u, 2u, 3u, 4u, 5u}) s.Add(id, id == 1 ? kRouteCore : kRouteBox);
  s.Add(6, kRouteBox, {{false, 16}});
  // Four ways from the master to unit 6: via 2 (16 channels), 3 (16), 4 (15) and 5 (64).
  const std::int32_t widths[] = {16, 16, 15, 64};
  for (std::uint32_t via = 2; via <= 5; ++via) {
    s.Cable(1, via, via, 1, 64);
    // The first hop has 64 channels for all four ways, so the second link alone sets the
    // bottleneck: widths[0] belongs to unit 2, widths[3] to unit 5.
    s.Cable(via, 2, 6, via, widths[via - 2]);
  }
  TUnitNeighbors neighbors;
  TIOUnitNwCalc::GetUnitNeighbors(&s.device, neighbors);
  std::vector<TNodePath> paths;
  ASSERT_EQ(TIOUnitNwCalc::SearchPaths(1, 6, neighbors, paths), 4u);
  std::uint32_t left = 0;
  const auto lines = QrbTest::CaptureLog(
      [&] { left = s.device.FilterResourceRoutes(paths, L"RESOURCE.DAin", 16); });
  // Of 16, 16, 15 and 64 channels, 15 falls short of the 16 asked for. The two ways of 16 shrink
  // to one, which leaves bottlenecks 16 and 64 in rising order.
  ASSERT_EQ(left, 2u);
  // 16 exactly suffices and comes first; of the two 16-channel ways only the later stays.
  EXPECT_EQ(paths[0].GetText(), L"1 - 3 - 6 - ");
  EXPECT_EQ(paths[1].GetText(), L"1 - 5 - 6 - ");
  // Node 1 is unit 3, the middle of the path: its port 1 looks back to the master and its port 2
  // on to unit 6.
  EXPECT_EQ(paths[0].GetNodes()[1].portPrev, 1u);
  EXPECT_EQ(paths[0].GetNodes()[1].portNext, 2u);
  EXPECT_TRUE(Contains(lines, L"Leaving path 1 - 4 - 6 - : not enough resource RESOURCE.DAIN"));
  EXPECT_TRUE(Contains(lines, L"Remaining path: 1 - 3 - 6 - "));
}

TEST(DeviceRouting, ATooSmallLinkIntoTheProvidingUnitDropsItsPath) {
  QrbTest::RoutedDeviceScope s;
  s.Add(1, kRouteCore);
  s.Add(2, kRouteBox);
  s.Add(3, kRouteBox, {{false, 8}});
  s.Cable(1, 1, 2, 1, 64);
  // The first link could carry the 8 channels, but this one has 4. With no other path to unit 3,
  // the whole update answers false.
  s.Cable(2, 2, 3, 1, 4);
  const auto lines =
      QrbTest::CaptureLog([&] { EXPECT_FALSE(s.device.UpdateRoutingTables(nullptr)); });
  EXPECT_TRUE(Contains(lines, L"Leaving path 1 - 2 - 3 - : not enough resource RESOURCE.DAIN"));
}

TEST(DeviceRouting, AUnitWithoutRouteFailsAndTheUnitListKeepsItsOrder) {
  QrbTest::RoutedDeviceScope s;
  s.Add(1, kRouteCore);
  s.Add(3, kRouteBox, {{false, 8}});
  // Unit 3 goes in before unit 2 and gets no cable. The list order 1, 3, 2 thus differs from the
  // ID order, and a list left sorted by ID would be noticed.
  s.Add(2, kRouteBox, {{true, 2}});
  s.Unit(3)->SetLabel(L"Alpha");
  s.Unit(2)->SetLabel(L"Zulu");
  s.Cable(1, 1, 2, 1, 64);
  const std::vector<std::uint32_t> before = Order(s.units);
  const auto lines =
      QrbTest::CaptureLog([&] { EXPECT_FALSE(s.device.UpdateRoutingTables(nullptr)); });
  EXPECT_TRUE(Contains(lines, L"No route from "));
  EXPECT_EQ(Order(s.units), before);
  // The search goes on after the failure, but no block is routed after it.
  EXPECT_EQ(Count(dynamic_cast<TIOUnit*>(s.Unit(1))->GetRoutingAddrs()), 0u);
}
