// The after-read validation of a mixing core's units, on the sample hardware database with one
// invented part that no exemption list names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "HWDB/XMLParser/HWDBTestSupport.h"
#include "QRBMPData/Device/Device.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/Global/Constants.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "support/DeviceFakes.h"
#include "support/MixerStandIn.h"
#include "support/TestObjects.h"

using namespace Bo_ns;
using namespace Mpd_ns;

namespace {

constexpr std::uint32_t kCore = 185;    // CORE_UNITS_VISIBLE
constexpr std::uint32_t kIO = 1101;     // IO_UNITS
constexpr std::uint32_t kFrame = 2001;  // IGNORE_ON_VALIDATE, a console unit
constexpr std::uint32_t kRogue = 9001;  // listed nowhere

// The unit kinds come from the units' parts; the test names them per unit ID.
class TKindedDevice : public TBaseDevice {
 public:
  using TBaseDevice::TBaseDevice;
  std::uint8_t UnitKindOf(IIOUnit* unit) override {
    auto it = kinds.find(unit->AsMPO()->AsBO()->GetID());
    return it == kinds.end() ? 4 : it->second;
  }
  std::map<std::uint32_t, std::uint8_t> kinds;
};

// The sample database, imported from its sources, with one more part.
void ImportSample(QrbTest::ScopedHWDB& db) {
  namespace fs = std::filesystem;
  const fs::path folder = db.Folder() / "xml";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(QRB_HWDB_DIR))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
  std::ifstream in(folder / "master.xml");
  std::stringstream master;
  master << in.rdbuf();
  in.close();
  std::string text = master.str();
  text.insert(text.rfind("</XML>"), "  <include>rogue.xml</include>\n");
  std::ofstream(folder / "master.xml", std::ios::binary | std::ios::trunc) << text;
  std::ofstream(folder / "rogue.xml", std::ios::binary)
      << "<?xml version=\"1.0\"?>\n<XML><part typeid=\"9001\" name=\"Rogue\" class=\"4\">"
         "<FUNCTIONBLOCK ID=\"0\" NAME=\"Main\"/></part></XML>";
  ASSERT_TRUE(db->InitXML());
}

struct ValidationScope {
  ValidationScope() {
    RegisterMPTypes();
    TConstants::Instance().SetLines(TConstants::GetBuiltInText());
    ImportSample(db);
    SetModelHWInfoDB(db.Get());
    GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    GetQRBClassBroker()->Register(
        &CLSID_TVirtualMixer,
        [](IBlockObject* parent, TQRBClassInfo*&) -> IQRBClass* {
          return new QrbTest::TMixerStandIn(parent);
        },
        "QrbTest::TMixerStandIn");
  }
  ~ValidationScope() {
    GetQRBClassBroker()->Unregister(&CLSID_TVirtualMixer);
    SetModelHWInfoDB(nullptr);
    UnregisterMPTypes();
  }
  TKindedDevice* AddDevice(std::uint32_t vectorID = 13) {
    TMPObjectVec* vector = sample.Vector(vectorID);
    auto* device = new TKindedDevice(vector, 0);
    vector->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    device->InitAfterInsert();
    return device;
  }
  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::ScopedHWDB db;
  QrbTest::TestDeviceProject sample;
};

TIOUnit* Unit(TBaseDevice* device, std::uint32_t id) {
  return dynamic_cast<TIOUnit*>(device->GetIOUnit(id));
}

TIOUnit* Insert(TBaseDevice* device, std::uint32_t part, std::uint32_t id, std::uint8_t mixer,
                std::uint32_t childOf = 0) {
  device->InsertIOUnit(part, id, 0, 0, 0, childOf ? 1 : 0, childOf);
  TIOUnit* unit = Unit(device, id);
  EXPECT_NE(unit, nullptr) << part;
  if (unit) unit->SetMixer(mixer);
  return unit;
}

}  // namespace

TEST(DeviceValidation, UnitsWithoutMixerGoUnlessExempt) {
  ValidationScope scope;
  TKindedDevice* device = scope.AddDevice();
  ASSERT_NE(device->AddVirtualMixer(), nullptr);
  struct Row {
    std::uint32_t id;
    std::uint32_t part;
    std::uint8_t mixer;
    std::uint8_t kind;
    bool kept;
  };
  const Row rows[] = {
      {1, kCore, 255, 3, true},    // core units are listed
      {2, kIO, 255, 4, true},      // so are I/O units
      {3, kRogue, 0, 4, true},     // a unit with a mixer stays
      {4, kRogue, 255, 4, false},  // a unit without one goes
      {5, kRogue, 255, 6, true},   // a unit of another maker never goes
      {6, kRogue, 7, 4, false},    // a mixer number without a mixer is no mixer
  };
  for (const Row& row : rows) {
    Insert(device, row.part, row.id, row.mixer);
    device->kinds[row.id] = row.kind;
  }
  scope.sample.project.GetLoadNote().clear();
  device->ValidateUnits();
  for (const Row& row : rows) EXPECT_EQ(Unit(device, row.id) != nullptr, row.kept) << row.id;
  EXPECT_EQ(scope.sample.project.GetLoadNote(),
            L"Found unassigned unit(4) parttype(9001) virtualmixer(255), Autodelete unit.\r\n"
            L"Found unassigned unit(6) parttype(9001) virtualmixer(7), Autodelete unit.\r\n");
}

TEST(DeviceValidation, ConsoleUnitsTakeTheFirstMixer) {
  ValidationScope scope;
  {
    // Without mixers the console unit gets 255 and is reported; its part keeps it.
    TKindedDevice* device = scope.AddDevice();
    Insert(device, kFrame, 1, 255);
    device->kinds[1] = 5;
    scope.sample.project.GetLoadNote().clear();
    device->ValidateUnits();
    ASSERT_NE(Unit(device, 1), nullptr);
    EXPECT_EQ(Unit(device, 1)->GetMixerNumber(), 255);
    EXPECT_EQ(scope.sample.project.GetLoadNote(),
              L"Found unassigned console unit(1) parttype(2001). Reassigned to "
              L"virtualmixer(255).\r\n");
    scope.sample.project.GetNetDevices()->DeleteObject(device);
  }
  TKindedDevice* device = scope.AddDevice();
  device->AddVirtualMixer();
  Insert(device, kFrame, 1, 255);
  Insert(device, kFrame, 2, 0);
  device->kinds = {{1, 5}, {2, 5}};
  scope.sample.project.GetLoadNote().clear();
  device->ValidateUnits();
  EXPECT_EQ(Unit(device, 1)->GetMixerNumber(), 0);
  EXPECT_EQ(scope.sample.project.GetLoadNote(),
            L"Found unassigned console unit(1) parttype(2001). Reassigned to virtualmixer(0).\r\n");
}

TEST(DeviceValidation, ChildUnitsGoInTheSecondRound) {
  ValidationScope scope;
  TKindedDevice* device = scope.AddDevice();
  device->AddVirtualMixer();
  Insert(device, kCore, 1, 255);
  Insert(device, kRogue, 2, 0, 1);  // a child of the core unit: its holder stays
  device->GetIOUnit(2);
  Insert(device, kRogue, 3, 255, 1);
  ASSERT_NE(Unit(device, 3), nullptr);
  ASSERT_NE(Unit(device, 3)->GetChildId(), 0);
  Unit(device, 3)->SetMixer(255);
  Insert(device, kRogue, 4, 255);
  scope.sample.project.GetLoadNote().clear();
  device->ValidateUnits();
  EXPECT_NE(Unit(device, 2), nullptr);
  EXPECT_EQ(Unit(device, 3), nullptr);
  EXPECT_EQ(Unit(device, 4), nullptr);
  // The top-level unit is reported (and deleted) before the child unit.
  EXPECT_EQ(scope.sample.project.GetLoadNote(),
            L"Found unassigned unit(4) parttype(9001) virtualmixer(255), Autodelete unit.\r\n"
            L"Found unassigned unit(3) parttype(9001) virtualmixer(255), Autodelete unit.\r\n");
}

TEST(DeviceValidation, OnlyAMixingCoreIsValidatedAfterReading) {
  ValidationScope scope;
  for (const std::uint32_t vector : {13u, 17u}) {
    TKindedDevice* device = scope.AddDevice(vector);
    device->GetIOUnits()->Clear();
    if (vector == 13) device->AddVirtualMixer();
    TIOUnit* unit = dynamic_cast<TIOUnit*>(device->GetIOUnits()->InsertNewObject(-1));
    ASSERT_NE(unit, nullptr);
    unit->SetID(4, 0);
    unit->SetTypeID(kRogue);
    unit->SetMixer(255);
    scope.sample.project.GetLoadNote().clear();
    device->AfterRead(nullptr);
    EXPECT_EQ(Unit(device, 4) != nullptr, vector != 13) << vector;
    EXPECT_EQ(scope.sample.project.GetLoadNote().empty(), vector != 13) << vector;
    vector == 13 ? scope.sample.project.GetNetDevices()->DeleteObject(device)
                 : scope.sample.project.GetCloneDevices()->DeleteObject(device);
  }
}

TEST(DeviceValidation, UIUnitsOnNoMountPortGo) {
  ValidationScope scope;
  TKindedDevice* device = scope.AddDevice();
  device->AddVirtualMixer();
  Insert(device, 2101, 7, 0);  // ORX_FADER4, mounted nowhere
  Insert(device, 2101, 8, 255);
  // A wizard fader module on a module port of its core, as a wizard console holds it.
  Insert(device, kCore, 1, 255);
  TIOUnit* cabled = Insert(device, 8953, 9, 0);
  ASSERT_NE(cabled, nullptr);
  ASSERT_TRUE(Unit(device, 1)->ConnectPart(5, cabled, 3, false));
  device->kinds = {{1, 3}, {7, 1}, {8, 2}, {9, 1}};
  scope.sample.project.GetLoadNote().clear();
  device->ValidateUnits();
  EXPECT_EQ(Unit(device, 7), nullptr);
  // Without a mixer the unit is exempt by its part and stays.
  EXPECT_NE(Unit(device, 8), nullptr);
  // A unit cabled to another is in use, mount port or not.
  ASSERT_NE(Unit(device, 9), nullptr);
  EXPECT_EQ(Unit(device, 1)->GetUnitAtPort(5), Unit(device, 9));
  EXPECT_EQ(scope.sample.project.GetLoadNote(),
            L"Found none mounted UI-unit unit(7) parttype(2101) virtualmixer(0), Autodelete "
            L"unit.\r\n\n");
}
