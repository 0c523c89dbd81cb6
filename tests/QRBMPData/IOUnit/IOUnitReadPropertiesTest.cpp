// The property set of a unit read from a project file: the very set of the unit that was saved,
// in its order and with its texts, whether its part has a class of its own or not.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QRBData/PropertyManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "support/SampleNetDevice.h"
#include "support/ScratchFolder.h"

using namespace Mpd_ns;

namespace {

// The sample's analogue unit has a class of its own ("PartType.1101"); the other two have none
// and keep the unit class's properties.
constexpr std::uint32_t kReadParts[] = {1101, 1102, 1201};

using TPropertyTexts = std::vector<std::pair<std::wstring, std::wstring>>;

TPropertyTexts PropertyTexts(TIOUnit& unit) {
  TPropertyTexts texts;
  for (std::uint32_t i = 0; i < unit.GetPropertyCount(); ++i) {
    Bo_ns::IQRBProperty* property = unit.GetPropertyAt(i);
    texts.emplace_back(property->GetName(), unit.GetPropertyText(property, nullptr, L""));
  }
  return texts;
}

std::map<std::uint32_t, TPropertyTexts> UnitProperties(IBaseDevice* device) {
  std::map<std::uint32_t, TPropertyTexts> units;
  TMPObjectVec* list = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; list && i < list->Size(); ++i)
    if (auto* unit = dynamic_cast<TIOUnit*>(list->GetByIndex(i)))
      units[unit->GetID()] = PropertyTexts(*unit);
  return units;
}

struct ReadUnitsScope {
  QrbTest::SampleNetDeviceScope s;
  QrbTest::ScratchFolder scratch;
  std::wstring file = scratch.WPath() + L"/Units.qp9";

  IBaseDevice* NewDeviceOf(std::uint32_t part, int units) {
    s.manager.NewProject(0);
    IBaseDevice* device = s.manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{});
    for (int u = 0; device && u < units; ++u)
      EXPECT_NE(device->InsertIOUnit(part, 0, 0x3, 0xFFFFFFFF), nullptr) << part;
    return device;
  }
  void SaveAndOpen() {
    EXPECT_TRUE(s.manager.SaveProject(file, false, true));
    EXPECT_TRUE(s.manager.BeginOpenProject(file, Bo_ns::TBlockFilterProgress{}));
    s.manager.FinishOpenProject(0);
  }
  IBaseDevice* OpenedDevice() {
    IMPProject* project = s.manager.GetActiveProject();
    return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
  }
};

}  // namespace

TEST(IOUnitRead, AReadUnitHasTheVeryPropertiesOfTheSavedOne) {
  ReadUnitsScope r;
  for (std::uint32_t part : kReadParts) {
    SCOPED_TRACE(part);
    IBaseDevice* device = r.NewDeviceOf(part, 2);
    ASSERT_NE(device, nullptr);
    const auto saved = UnitProperties(device);
    // Only the part without a class of its own keeps the unit class's options.
    const bool ownClass = part == 1101;
    int ofPart = 0;
    for (std::uint32_t i = 0; i < device->GetIOUnits()->Size(); ++i) {
      auto* unit = dynamic_cast<TIOUnit*>(device->GetIOUnits()->GetByIndex(i));
      if (!unit || unit->GetTypeID() != part) continue;
      ++ofPart;
      EXPECT_EQ(unit->GetProperty(L"RackPosition", false) != nullptr, !ownClass) << unit->GetID();
    }
    EXPECT_EQ(ofPart, 2);
    r.SaveAndOpen();
    EXPECT_EQ(UnitProperties(r.OpenedDevice()), saved);
  }
}
