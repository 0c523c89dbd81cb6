#pragma once
// Units of a mixing core in a project, over a fixture database of invented parts with ports:
// for the tests of port connections, interfaces, routing entries, compatible units and consoles.
//   QrbTest::CablingScope s;
//   Mpd_ns::TIOUnit* hub = s.Add(1, QrbTest::kHubPart);
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/UndoManager.h"
#include "support/ModelFakes.h"
#include "support/ProjectFakes.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/MixerStandIn.h"
#include "support/TestObjects.h"

namespace QrbTest {

// A hub whose first port auto-connects its second and third, the spokes it plugs into, a
// package whose link port is provided by its sub-unit 4, a console frame with four mount ports
// and the fader module mounted there, a router with one static routing and a box whose second
// port only its second function block offers.
constexpr std::uint32_t kHubPart = 100;
constexpr std::uint32_t kSpokePart = 101;
constexpr std::uint32_t kPackagePart = 102;
constexpr std::uint32_t kFramePart = 200;
constexpr std::uint32_t kFaderPart = 201;
constexpr std::uint32_t kRouterPart = 300;
constexpr std::uint32_t kModePart = 400;
constexpr std::uint32_t kPanelPart = 500;

inline const char* const kCablingParts = R"(
<RELATION key="MADI_A" terms="MADI_B"/>
<RELATION key="MOUNT_F" terms="MOUNT_M"/>
<PART typeid="100" name="Hub" class="4">
  <INTERFACE PortID="1" Name="M1" Type="MADI_A"/><INTERFACE PortID="2" Name="M2" Type="MADI_A"/>
  <INTERFACE PortID="3" Name="M3" Type="MADI_A"/>
  <AUTOCONNECT key="1" terms="2,3"/>
</PART>
<PART typeid="101" name="Spoke" class="4">
  <INTERFACE PortID="1" Name="S1" Type="MADI_B"/><INTERFACE PortID="2" Name="S2" Type="MADI_B"/>
  <INTERFACE PortID="3" Name="S3" Type="MADI_B"/>
</PART>
<PART typeid="102" name="Pack" class="4">
  <SUBPART type="101" ID="4"/>
  <INTERFACE PortID="5" Name="Link" Type="MADI_B" MapPortID="4.2"/>
  <INTERFACE PortID="6" Name="Own" Type="MADI_B"/>
</PART>
<PART typeid="200" name="Frame" class="5">
  <INTERFACE PortID="1" Name="Slot1" Type="MOUNT_F"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Slot2" Type="MOUNT_F"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="3" Name="Slot3" Type="MOUNT_F"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="4" Name="Slot4" Type="MOUNT_F"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="201" name="Fader4" class="1">
  <INTERFACE PortID="1" Name="Base" Type="MOUNT_M"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Top" Type="MOUNT_F"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="DEFAULT_UNIT_TYPE" Value="777"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="300" name="Router" class="4">
  <STATICROUTING PortIn="3" PortOut="5" Offset="20" Count="6"/>
</PART>
<PART typeid="400" name="Modal" class="4">
  <FUNCTIONBLOCK ID="0" NAME="A"><INTERFACE PortID="1" Name="P1" Type="MADI_A"/></FUNCTIONBLOCK>
  <FUNCTIONBLOCK ID="1" NAME="B"><INTERFACE PortID="2" Name="P2" Type="MADI_A"/></FUNCTIONBLOCK>
</PART>
<PART typeid="500" name="Panel" class="14"/>
)";

// A virtual mixer that hands out one default unit per part type and counts the take-overs.
class TFakeCablingMixer : public TMixerStandIn {
 public:
  explicit TFakeCablingMixer(Bo_ns::IBlockObject* parent) : TMixerStandIn(parent) {}
  const wchar_t* GetQualifiedClassName() override { return L"QrbTest::TFakeCablingMixer"; }
  bool AssignMountedUnits(Mpd_ns::IIOUnit* unit, std::set<std::uint32_t>*) override {
    ++takeOvers[unit ? unit->AsMPO()->AsBO()->GetID() : 0];
    return false;
  }
  Mpd_ns::IIOUnit* GetDefaultUnit(std::uint32_t partType, bool create) override {
    lastType = partType;
    auto it = defaults.find(partType);
    if (it != defaults.end()) return it->second;
    return create ? created : nullptr;
  }
  std::map<std::uint32_t, Mpd_ns::IIOUnit*> defaults;
  std::map<std::uint32_t, int> takeOvers;
  Mpd_ns::IIOUnit* created = nullptr;
  std::uint32_t lastType = 0;
};

struct CablingScope {
  CablingScope() {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, kCablingParts));
    Mpd_ns::SetModelHWInfoDB(db.Get());
    Mpd_ns::TMPObjectVec* cores = project.GetNetDevices();
    device = new QrbTest::TFakeDevice(cores, 0);
    device->kind = Mpd_ns::DEVKIND_OTHER;
    cores->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    units = device->GetIOUnits();
  }
  ~CablingScope() {
    units->Clear();
    project.GetNetDevices()->Clear();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
  }
  Mpd_ns::TIOUnit* Add(std::uint32_t id, std::uint32_t type) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units->InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    if (!unit) return nullptr;
    unit->SetID(id, 0);
    if (type) {
      EXPECT_TRUE(unit->SetTypeID(type)) << type;
    }
    return unit;
  }
  // Makes the unit sub-unit number child of the parent.
  static void MakeSubUnit(Mpd_ns::TIOUnit* parent, Mpd_ns::TIOUnit* unit, std::uint16_t child) {
    unit->SetPropertyUInt16(L"ChildId", child);
    parent->AddSubUnitID(unit->GetID());
  }
  TFakeCablingMixer* AddMixer(std::uint8_t number) {
    auto* mixer = new TFakeCablingMixer(device->GetVirtualMixers());
    device->GetVirtualMixers()->InsertElem(static_cast<std::uint32_t>(-1), mixer, false);
    mixer->SetID(number, 0);
    return mixer;
  }
  Bo_ns::TUndoManager* Undo() { return project.GetUndoManager(); }

  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::ScopedHWDB db;
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  QrbTest::TFakeDevice* device = nullptr;
  Mpd_ns::TMPObjectVec* units = nullptr;
};

}  // namespace QrbTest
