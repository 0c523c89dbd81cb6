#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "support/ProtocolLog.h"
#include "support/SampleUnits.h"

using namespace Mpd_ns;

namespace {

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::wstring& line) { return line.find(part) != line.npos; });
}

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
  std::uint32_t left = 99;
  const auto lines = QrbTest::CaptureLog(
      [&] { left = s.device.FilterResourceRoutes(paths, L"resource.DAin", 2); });
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(paths.empty());
  EXPECT_TRUE(Contains(lines, L"Leaving path 1 - 2 - 3 - : will not transport RESOURCE.DAIN"));
}
