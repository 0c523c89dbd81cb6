#pragma once
// A mixing core with its unit list over a fixture hardware database of the caller's parts: for
// the tests of what units do through their device (packages, labels, fitting).
//   QrbTest::SampleDeviceScope s(kMyParts);
//   Mpd_ns::TIOUnit* unit = s.Add(3, 40);   // unit 3 of part 40
#include <gtest/gtest.h>

#include <cstdint>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBMPData/Device/Device.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "support/TestObjects.h"

namespace QrbTest {

// A device that answers as a mixing core without a project around it; every unit operation is
// the device's own.
class TSampleDevice : public Mpd_ns::TBaseDevice {
 public:
  TSampleDevice(Bo_ns::IBlockObject* parent, std::uint32_t id) : TBaseDevice(parent, id) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TSampleDevice"; }
  std::uint8_t GetDeviceKind() override { return Mpd_ns::DEVKIND_NET; }
};

struct SampleDeviceScope {
  explicit SampleDeviceScope(const char* partsXML) {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, partsXML));
    Mpd_ns::SetModelHWInfoDB(db.Get());
  }
  ~SampleDeviceScope() {
    units.Clear();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
  }
  // A unit numbered id at the end of the list, of the type when one is given.
  Mpd_ns::TIOUnit* Add(std::uint32_t id, std::uint32_t type = 0) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units.InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    if (!unit) return nullptr;
    unit->SetID(id, 0);
    if (type) unit->SetTypeID(type);
    return unit;
  }
  Mpd_ns::TIOUnit* Unit(std::uint32_t id) {
    return dynamic_cast<Mpd_ns::TIOUnit*>(static_cast<Bo_ns::IBOBaseVector&>(units).GetByID(id));
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ScopedHWDB db;
  TSampleDevice device{nullptr, 64};
  Mpd_ns::TMPObjectVec& units = *device.GetIOUnits();
};

}  // namespace QrbTest
