#pragma once
// A real network device with real units of the built-in sample hardware database, in a project
// of a real project manager: for the tests that write and read the whole model, not a stand-in.
// The test program links the compiled-in image (QRBHWDBImage).
//   QrbTest::SampleNetDeviceScope s;
//   Mpd_ns::TNetDevice* device = s.AddSampleDevice(L"Hall");   // the core and five units
//   QrbTest::InsertSampleUnit(device, QrbTest::kSampleAIO8, 11, L"Stage right");
//   EXPECT_EQ(QrbTest::UnitRecords(read), QrbTest::UnitRecords(device));
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/NetDevice.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "support/TestObjects.h"

namespace QrbTest {

// Part types of the sample (data/hwdb/defines.xml).
constexpr std::uint32_t kSampleCoreL = 185;
constexpr std::uint32_t kSampleAIO8 = 1101;
constexpr std::uint32_t kSampleFrame4 = 2001;
constexpr std::uint32_t kSampleFader4 = 2101;
constexpr std::uint32_t kSampleCentral = 2201;
constexpr std::uint32_t kSampleNetPSU48 = 1501;
// The unit number of the power supply of CableSampleNetDevice.
constexpr std::uint32_t kSamplePSUUnit = 39;

// What a unit is, as a saved and reopened project must give it back.
struct TUnitRecord {
  std::uint32_t id = 0;
  std::uint32_t type = 0;
  std::wstring label;
  std::uint32_t modeBits = 0;
  bool operator==(const TUnitRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TUnitRecord& unit) {
  return out << "{id " << unit.id << ", type " << unit.type << ", \""
             << Platform::ToUtf8(unit.label) << "\", mode 0x" << std::hex << unit.modeBits
             << std::dec << "}";
}

inline std::vector<TUnitRecord> UnitRecords(Mpd_ns::IBaseDevice* device) {
  std::vector<TUnitRecord> records;
  Mpd_ns::TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t i = 0; units && i < units->Size(); ++i) {
    auto* unit = dynamic_cast<Mpd_ns::IIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    records.push_back({unit->AsMPO()->AsBO()->GetID(), unit->GetTypeID(), unit->GetLabelText(),
                       unit->GetModeBits()});
  }
  return records;
}

// The program's own classes, constants and the compiled-in sample database, as the data side
// starts them. Scopes nest (a test that opens a second project manager inside the first): the
// outermost one starts and ends them.
class SampleModelScope {
 public:
  SampleModelScope() {
    if (Users()++ != 0) return;
    Mpd_ns::RegisterMPTypes();
    Mpd_ns::RegisterMPMessages();
    Mpd_ns::TConstants::Instance().SetLines(Mpd_ns::TConstants::GetBuiltInText());
    Hwinfo_ns::THWDBSources sources = 0;
    Hwinfo_ns::SetHWDBSource(sources, Hwinfo_ns::HWDB_SRC_INTERNAL, true);
    Held() = std::make_unique<ScopedHWDB>(sources);
    EXPECT_NE(Held()->Get(), nullptr);
    Mpd_ns::SetModelHWInfoDB(Held()->Get());
  }
  ~SampleModelScope() {
    if (--Users() != 0) return;
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Held().reset();
    Mpd_ns::UnregisterMPTypes();
  }
  SampleModelScope(const SampleModelScope&) = delete;
  SampleModelScope& operator=(const SampleModelScope&) = delete;
  Hwinfo_ns::THWInfoDBImpl* DB() { return Held() ? Held()->Get() : nullptr; }

 private:
  static int& Users() {
    static int users = 0;
    return users;
  }
  static std::unique_ptr<ScopedHWDB>& Held() {
    static std::unique_ptr<ScopedHWDB> db;
    return db;
  }
};

// A unit of the part in the part's own default mode, labelled when a label is given.
inline Mpd_ns::IIOUnit* InsertSampleUnit(Mpd_ns::IBaseDevice* device, std::uint32_t type,
                                         std::uint32_t id,
                                         const std::wstring& label = std::wstring()) {
  Hwinfo_ns::IHWInfoDB* db = Mpd_ns::GetModelHWInfoDB();
  Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(type) : nullptr;
  EXPECT_NE(part, nullptr) << type;
  const std::uint32_t bits = part ? part->GetDefaultModeBits() : 0;
  Mpd_ns::IIOUnit* unit =
      device ? device->InsertIOUnit(type, id, bits, 0xFFFFFFFF, 0, 0, 0) : nullptr;
  EXPECT_NE(unit, nullptr) << type;
  if (unit && !label.empty()) unit->AsMPO()->AsEO()->SetLabel(label);
  return unit;
}

// A new network device of the manager's active project, set up as the program sets up a new
// one, with the master core (unit 1), an I/O unit, a frame with two fader modules and a central
// module, each labelled with the device's name and its role (a label holds 16 characters). Its
// units are not cabled and it has no power supply, so it does not pass the hardware fitting;
// CableSampleNetDevice makes it an installation that does.
inline Mpd_ns::TNetDevice* AddSampleNetDevice(Mpd_ns::TMPProjectManager& manager,
                                              const std::wstring& name) {
  auto* device = dynamic_cast<Mpd_ns::TNetDevice*>(
      manager.AddDevice(7, nullptr, Bo_ns::TBlockFilterProgress{}));
  EXPECT_NE(device, nullptr) << "no network device of the program's own class";
  if (!device) return nullptr;
  device->SetPropertyText(L"Name", name);
  if (!device->GetIOUnit(1)) InsertSampleUnit(device, kSampleCoreL, 1);
  // The core a new device inserts takes its part's default mode where it was given none.
  if (Mpd_ns::IIOUnit* core = device->GetIOUnit(1); core && core->GetModeBits() == 0) {
    Hwinfo_ns::IHWPartInfo* part = Mpd_ns::GetModelHWInfoDB()->GetPartInfo(core->GetTypeID());
    if (part) core->SetModeBits(part->GetDefaultModeBits(), 0xFFFFFFFF);
  }
  InsertSampleUnit(device, kSampleAIO8, 10, name + L" stage");
  InsertSampleUnit(device, kSampleFrame4, 20, name + L" frame");
  InsertSampleUnit(device, kSampleFader4, 21, name + L" fader A");
  InsertSampleUnit(device, kSampleFader4, 22, name + L" fader B");
  InsertSampleUnit(device, kSampleCentral, 23, name + L" centre");
  return device;
}

// The units of AddSampleNetDevice wired as an installation is: a power supply (unit
// kSamplePSUUnit) on the core's power input, the I/O unit on NET 1, the frame on the console link
// and the modules in the frame's first three slots. The device then passes the hardware fitting.
inline void CableSampleNetDevice(Mpd_ns::IBaseDevice* device) {
  ASSERT_NE(device, nullptr);
  const std::wstring name = device->AsMPO()->AsPM()->GetPropertyText(L"Name", nullptr, L"");
  ASSERT_NE(InsertSampleUnit(device, kSampleNetPSU48, kSamplePSUUnit, name + L" power"), nullptr);
  const std::uint32_t cables[][4] = {{kSamplePSUUnit, 1, 1, 12}, {10, 1, 1, 1}, {20, 5, 1, 11},
                                     {21, 1, 20, 1},             {22, 1, 20, 2}, {23, 1, 20, 3}};
  for (const auto& cable : cables) {
    Mpd_ns::IIOUnit* from = device->GetIOUnit(cable[0]);
    Mpd_ns::IIOUnit* to = device->GetIOUnit(cable[2]);
    EXPECT_TRUE(from && to && from->ConnectPart(cable[1], to, cable[3], false))
        << cable[0] << "." << cable[1] << " to " << cable[2] << "." << cable[3];
  }
}

// A project manager with a new project over the sample model.
struct SampleNetDeviceScope {
  SampleNetDeviceScope() {
    manager.SetVersion(kProgramVersion);
    manager.NewProject(0);
  }
  Mpd_ns::IMPProject* Project() { return manager.GetActiveProject(); }
  Mpd_ns::TNetDevice* AddSampleDevice(const std::wstring& name = L"Hall") {
    return AddSampleNetDevice(manager, name);
  }

  static constexpr std::uint32_t kProgramVersion = 0x09020100;
  TFrameworkScope framework;
  SampleModelScope model;
  Mpd_ns::TMPProjectManager manager{false};
};

}  // namespace QrbTest
