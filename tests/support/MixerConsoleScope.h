#pragma once
// A mixing core with the program's own virtual mixers over a fixture database of invented desk
// parts: a desk with four mount slots, 8-strip fader modules, a hub that carries five modules,
// a wing that takes its fader block from a neighbour two ports back, desks with CA2 and CW2
// cores and the bridge module of part type 9081.
//   QrbTest::MixerConsoleScope s;
//   Mpd_ns::TVirtualMixer* mixer = s.Mixer(0);
//   Mpd_ns::TIOUnit* desk = s.Add(10, QrbTest::kDeskPart, 0);
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HWDB/XMLParser/PartsTestSupport.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPClassFactory.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "support/ModelFakes.h"
#include "support/ProjectFakes.h"
#include "support/TestObjects.h"

namespace QrbTest {

constexpr std::uint32_t kDeskPart = 600;
constexpr std::uint32_t kFader8Part = 601;
constexpr std::uint32_t kHubPart6 = 602;
constexpr std::uint32_t kWingPart = 603;
constexpr std::uint32_t kDeskCA2Part = 610;
constexpr std::uint32_t kDeskCW2Part = 611;
constexpr std::uint32_t kPlainModulePart = 612;
constexpr std::uint32_t kBridgePart = 9081;

inline const char* const kMixerConsoleParts = R"(
<RELATION key="DESK_SLOT" terms="DESK_MOD"/>
<PART typeid="600" name="Desk" class="5">
  <INTERFACE PortID="1" Name="Slot1" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Slot2" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="3" Name="Slot3" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="4" Name="Slot4" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="601" name="Fader8" class="1"><CONFIG strips="8"/>
  <INTERFACE PortID="1" Name="Base" Type="DESK_MOD"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="HasFader" Value="1"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="602" name="Hub6" class="1">
  <INTERFACE PortID="1" Name="Base" Type="DESK_MOD"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="T2" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="3" Name="T3" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="4" Name="T4" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="5" Name="T5" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="6" Name="T6" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="603" name="Wing" class="2">
  <INTERFACE PortID="1" Name="Base" Type="DESK_MOD"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="PORTID_DIFF_PFADER_ASSOC" Value="2"/>
  <RESOURCE Name="PFader" Value="254"/></DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="610" name="DeskCA2" class="5">
  <INTERFACE PortID="1" Name="Slot1" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Slot2" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="CA2Mounted" Value="1"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="611" name="DeskCW2" class="5">
  <INTERFACE PortID="1" Name="Slot1" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Slot2" Type="DESK_SLOT"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
  <FUNCTIONBLOCK ID="0" NAME="Main"><DEFINES><RESOURCE Name="CW2Mounted" Value="1"/>
  </DEFINES></FUNCTIONBLOCK>
</PART>
<PART typeid="612" name="Plain" class="1">
  <INTERFACE PortID="1" Name="Base" Type="DESK_MOD"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
<PART typeid="9081" name="Bridge" class="1">
  <INTERFACE PortID="1" Name="Base" Type="DESK_MOD"><RESOURCE Name="Mount" Value="1"/></INTERFACE>
</PART>
)";

struct MixerConsoleScope {
  // Over other invented parts where a case needs them.
  explicit MixerConsoleScope(const char* parts = kMixerConsoleParts) {
    Mpd_ns::RegisterMPTypes();
    EXPECT_TRUE(QrbTest::ImportPartsXML(db, parts));
    Mpd_ns::SetModelHWInfoDB(db.Get());
    Mpd_ns::TMPObjectVec* cores = project.GetNetDevices();
    device = new QrbTest::TFakeDevice(cores, 0);
    // A mixing core reads its units' constants from their parts.
    device->kind = Mpd_ns::DEVKIND_NET;
    // The device has no core part: its fader channels take the sample core's limit.
    device->overrides[L"RESOURCE.MAX_FADER_CHS"] = 250;
    cores->InsertElem(static_cast<std::uint32_t>(-1), device, false);
    device->SetID(64, 0);
    units = device->GetIOUnits();
  }
  ~MixerConsoleScope() {
    units->Clear();
    device->GetVirtualMixers()->Clear();
    project.GetNetDevices()->Clear();
    Mpd_ns::SetModelHWInfoDB(nullptr);
    Mpd_ns::UnregisterMPTypes();
  }
  // The program's mixer of that number, with the mixers before it made first.
  Mpd_ns::TVirtualMixer* Mixer(std::uint8_t number) {
    while (device->GetVirtualMixers()->Size() <= number)
      if (!device->AddVirtualMixer()) return nullptr;
    return dynamic_cast<Mpd_ns::TVirtualMixer*>(device->GetVirtualMixer(number));
  }
  // A unit of the part in the mixer (255: none).
  Mpd_ns::TIOUnit* Add(std::uint32_t id, std::uint32_t type, std::uint8_t mixer = 255) {
    auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units->InsertNewObject(-1));
    EXPECT_NE(unit, nullptr);
    if (!unit) return nullptr;
    unit->SetID(id, 0);
    EXPECT_TRUE(unit->SetTypeID(type)) << type;
    if (mixer != 255) unit->SetMixer(mixer);
    return unit;
  }
  // A module mounted on a slot of the carrier.
  Mpd_ns::TIOUnit* Mount(Mpd_ns::TIOUnit* carrier, std::uint32_t slot, std::uint32_t id,
                         std::uint32_t type, std::uint8_t mixer = 255) {
    Mpd_ns::TIOUnit* unit = Add(id, type, mixer);
    EXPECT_TRUE(unit && carrier->ConnectPart(slot, unit, 1, false)) << id;
    return unit;
  }
  Bo_ns::TUndoManager* Undo() { return project.GetUndoManager(); }
  // The captions of what the last undo step saved, in order, without the names of the objects.
  std::vector<std::wstring> LastStepLabels() {
    std::vector<std::wstring> labels;
    Bo_ns::TUndoStep* step = Undo()->GetLastUndoStep();
    for (std::size_t i = 0; step && i < step->records.size(); ++i)
      labels.push_back(step->records[i]->label.substr(0, step->records[i]->label.find(L" '")));
    return labels;
  }

  QrbTest::TFrameworkScope framework;
  QrbTest::ProjectChildrenScope children;
  QrbTest::ScopedHWDB db;
  Mpd_ns::TMPProject project{nullptr, Mpd_ns::BID_Project_Temp, nullptr};
  QrbTest::TFakeDevice* device = nullptr;
  Mpd_ns::TMPObjectVec* units = nullptr;
};

}  // namespace QrbTest
