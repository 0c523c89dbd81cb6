// The device's unit operations under the names and with the arguments their callers use: the
// insertion with its optional package arguments and the name order of units, on a real
// network device of the sample database.
#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/SampleNetDevice.h"

using namespace Mpd_ns;

namespace {

using TInsertIOUnit = IIOUnit* (IBaseDevice::*)(std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t);
static_assert(std::is_same_v<decltype(&IBaseDevice::InsertIOUnit), TInsertIOUnit>);
static_assert(std::is_same_v<decltype(&TBaseDevice::SortIOUnits),
                             bool (*)(Bo_ns::IBlockObject*, Bo_ns::IBlockObject*)>);
// The hardware-fitting callback: (user data, device, code, value).
static_assert(std::is_same_v<THWFittingCallback,
                             std::int32_t (*)(void*, IMPObject*, std::int32_t, std::int32_t)>);

}  // namespace

TEST(DeviceInterfaceNames, InsertIOUnitTakesItsOptionalArgumentsAndSortIOUnitsOrdersByName) {
  QrbTest::SampleNetDeviceScope s;
  TNetDevice* device = s.AddSampleDevice(L"Hall");
  ASSERT_NE(device, nullptr);
  IBaseDevice* base = device;
  // Part type, requested ID, mode bits and mask; component, child and package ID are optional.
  IIOUnit* four = base->InsertIOUnit(QrbTest::kSampleAIO8, 30, 0, 0);
  IIOUnit* five = base->InsertIOUnit(QrbTest::kSampleAIO8, 31, 0, 0, 0);
  IIOUnit* six = device->InsertIOUnit(QrbTest::kSampleAIO8, 32, 0, 0, 0, 0);
  IIOUnit* seven = device->InsertIOUnit(QrbTest::kSampleAIO8, 0, 0, 0, 0, 0, 0);
  ASSERT_NE(four, nullptr);
  ASSERT_NE(five, nullptr);
  ASSERT_NE(six, nullptr);
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(four->GetTypeID(), QrbTest::kSampleAIO8);
  EXPECT_EQ(base->GetIOUnit(31), five);
  EXPECT_EQ(base->GetIOUnit(32), six);
  const std::uint32_t chosen = seven->AsMPO()->AsBO()->GetID();
  EXPECT_EQ(base->GetIOUnit(chosen), seven);
  for (std::uint32_t id = 1; id < chosen; ++id)
    EXPECT_NE(base->GetIOUnit(id), nullptr) << id << " is free: the lowest free number is chosen";
  EXPECT_EQ(base->InsertIOUnit(QrbTest::kSampleAIO8, 30, 0, 0), nullptr) << "30 is in use";

  // Ordinal order of the names: upper case before lower case; anything but two units is false.
  ASSERT_TRUE(four->AsMPO()->AsEO()->SetLabel(L"Stage"));
  ASSERT_TRUE(five->AsMPO()->AsEO()->SetLabel(L"mezzanine"));
  Bo_ns::IBlockObject* a = four->AsMPO()->AsBO();
  Bo_ns::IBlockObject* b = five->AsMPO()->AsBO();
  EXPECT_TRUE(TBaseDevice::SortIOUnits(a, b));
  EXPECT_FALSE(TBaseDevice::SortIOUnits(b, a));
  EXPECT_FALSE(TBaseDevice::SortIOUnits(a, a));
  EXPECT_FALSE(TBaseDevice::SortIOUnits(a, device->AsMPO()->AsBO()));

  // The unit list's choice list names each accepted unit's place in the list.
  Bo_ns::TObjectsList list;
  device->GetIOUnits()->FillObjectsListIf(
      &list, [](Bo_ns::IBlockObject* unit, int, void*) { return unit->GetID() >= 30; }, nullptr);
  ASSERT_EQ(list.Count(), 3u);
  for (std::uint32_t i = 0; i < list.Count(); ++i) {
    const std::int32_t index = list.GetItem(i).GetSubValue();
    EXPECT_EQ(device->GetIOUnits()->GetByIndex(static_cast<std::uint32_t>(index))->GetID(),
              static_cast<std::uint32_t>(list.GetItem(i).GetValue()));
  }
}
