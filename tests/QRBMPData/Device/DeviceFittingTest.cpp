#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/SampleDevice.h"

using namespace Mpd_ns;

namespace {

// Invented parts: a core (50) with controller ports, a stage box (51) that carries the
// controller connection on to another, a speaker box (52) without it; and a package (53) with
// two strips (54) to test which units may be connected.
const char* const kFittingParts = R"(
<RELATIONS><RELATION key="FT_NET" terms="FT_NET"/><RELATION key="FT_LINK" terms="FT_LINK"/>
  <RELATION key="IGNORE_RESOURCES" terms="RESOURCE.Heat,RESOURCE.Noise"/></RELATIONS>
<DEFINES><DEFINE Name="FT_STAGEBOX" Value="51"/><DEFINE Name="FT_SPEAKER" Value="52"/>
  <DEFINE type="RACK" Name="FT_STAGEBOX_2_ID" Value="7"/>
  <DEFINE type="RACK" Name="FT_SPEAKER_Port" Value="3"/></DEFINES>
<PART typeid="50" name="Fitcore">
  <INTERFACE PortID="1" Name="Net 1" Type="FT_NET"><RESOURCE Name="CONTROLLER_CONNECT" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Net 2" Type="FT_NET"><RESOURCE Name="CONTROLLER_CONNECT" Value="1"/></INTERFACE>
  <INTERFACE PortID="3" Name="Aux" Type="FT_NET"/>
</PART>
<PART typeid="51" name="Fitstage">
  <INTERFACE PortID="1" Name="In" Type="FT_NET"><RESOURCE Name="CONTROLLER_CONNECT" Value="1"/></INTERFACE>
  <INTERFACE PortID="2" Name="Thru" Type="FT_NET"><RESOURCE Name="CONTROLLER_CONNECT" Value="1"/></INTERFACE>
</PART>
<PART typeid="52" name="Fitspeaker"><INTERFACE PortID="1" Name="In" Type="FT_NET"/></PART>
<PART typeid="53" name="Fitpack">
  <INTERFACE PortID="1" Name="A" Type="FT_LINK"/><INTERFACE PortID="2" Name="B" Type="FT_LINK"/>
  <INTERFACE PortID="3" Name="Free" Type="FT_LINK"/>
  <SUBPART ID="1" type="54" PortID="1" OtherID="0" OtherPortID="1"/>
  <SUBPART ID="2" type="54" PortID="1" OtherID="0" OtherPortID="2"/>
</PART>
<PART typeid="54" name="Fitstrip">
  <INTERFACE PortID="1" Name="Up" Type="FT_LINK"/><INTERFACE PortID="2" Name="Side" Type="FT_LINK"/>
</PART>
)";

struct FittingEvents {
  std::vector<std::pair<std::int32_t, std::int32_t>> phases;
  std::vector<Hwinfo_ns::IHWFitter*> fitters;
  static void Handler(void* object, Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                      std::int32_t state) {
    auto* events = static_cast<FittingEvents*>(object);
    events->phases.emplace_back(phase, state);
    events->fitters.push_back(fitter);
  }
};

using Phases = std::vector<std::pair<std::int32_t, std::int32_t>>;

TEST(DeviceFitting, RequestsWhileSuspendedAreDeferredAndOneFittingFollows) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  s.Add(1, 50);
  FittingEvents events;
  s.device.SetFittingHandler(&FittingEvents::Handler, &events);
  EXPECT_EQ(s.device.BeginFittingUpdate(), 1);
  EXPECT_EQ(s.device.BeginFittingUpdate(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_DEFERRED);
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_NONE);
  EXPECT_EQ(s.device.EndFittingUpdate(), 1);
  EXPECT_TRUE(events.phases.empty());
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
  EXPECT_EQ(events.phases, (Phases{{3, FITSTATE_RUNNING}, {4, FITSTATE_FITTED}}));
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_FITTED);
  // Nothing asked for while suspended: closing the bracket fits nothing.
  s.device.ResetFittingState();
  s.device.BeginFittingUpdate();
  s.device.EndFittingUpdate();
  EXPECT_EQ(events.phases.size(), 2u);
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
}

TEST(DeviceFitting, AFittedDeviceAnswersItsStateUntilItIsReset) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  s.Add(1, 50);
  FittingEvents events;
  s.device.SetFittingHandler(&FittingEvents::Handler, &events);
  EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(events.phases.size(), 2u);
  ASSERT_FALSE(events.fitters.empty());
  EXPECT_EQ(events.fitters[0]->GetName(), L"HWFtr_" + s.device.GetName());
  s.device.ResetFittingState();
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_NONE);
  EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(events.phases.size(), 4u);
}

TEST(DeviceFitting, UnitsGetTheirDistanceFromTheCoreAndEveryConnectionOnce) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* stage = s.Add(2, 51);
  TIOUnit* far = s.Add(3, 51);
  TIOUnit* speaker = s.Add(4, 52);
  TIOUnit* lonely = s.Add(5, 51);
  TIOUnit* reserved = s.Add(0xFF00, 51);
  ASSERT_TRUE(core->ConnectPart(1, stage, 1, false));
  ASSERT_TRUE(stage->ConnectPart(2, far, 1, false));
  ASSERT_TRUE(core->ConnectPart(3, speaker, 1, false));
  ASSERT_TRUE(core->ConnectPart(2, reserved, 1, false));
  reserved->SetFittingData(99);
  lonely->SetFittingData(99);

  FittingEvents events;
  s.device.SetFittingHandler(&FittingEvents::Handler, &events);
  ASSERT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(core->GetFittingData(), 0u);
  EXPECT_EQ(stage->GetFittingData(), 2u);
  EXPECT_EQ(far->GetFittingData(), 3u);
  EXPECT_EQ(speaker->GetFittingData(), 0u);  // no controller connection leads there
  EXPECT_EQ(lonely->GetFittingData(), 0u);   // no path at all
  EXPECT_EQ(reserved->GetFittingData(), 99u);

  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(events.fitters.at(0));
  ASSERT_NE(fitter, nullptr);
  EXPECT_EQ(fitter->GetParts().size(), 5u);
  // Three wirings, each offered from both ends; the one to the default unit is not offered.
  EXPECT_EQ(fitter->GetConnections().size(), 3u);
  for (const Hwinfo_ns::THWConnectRecord& record : fitter->GetConnections())
    EXPECT_NE(record.connectedPart, static_cast<Hwinfo_ns::IHWConfigPart*>(reserved));
  EXPECT_EQ(fitter->GetIgnoredResources().size(), 2u);
}

TEST(DeviceFitting, SubUnitsConnectOnlyWithinTheirOwnUnit) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* x = s.Add(1, 53);
  TIOUnit* y = s.Add(10, 53);
  x->InitSubUnits(x->GetPartInfo());
  y->InitSubUnits(y->GetPartInfo());
  ASSERT_EQ(s.units.Size(), 6u);
  TIOUnit* subX = x->FindSubUnitOrComponent(1);
  TIOUnit* subY = y->FindSubUnitOrComponent(1);
  ASSERT_TRUE(subX && subY);
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, subY, L"", false), 0);
  EXPECT_EQ(s.device.ConnectPartToInterface(subX, subY, 2, false), 0);
  EXPECT_EQ(subX->GetConnection(2), nullptr);
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, y, L"", false), 0);  // another unit's sub-unit
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, x, L"", false), 1);
  TIOUnitPortConnect* made = subX->GetConnection(2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRemoteIdent().unit, 1);
  EXPECT_EQ(made->GetRemoteIdent().port, 3);
  // Nothing free is left to connect.
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, x, L"", false), 0);
}

TEST(DeviceFitting, UnitsAreInsertedByTheirDefinesAndConnected) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* core = s.Add(1, 50);
  IIOUnit* stage = s.device.InsertIOUnitByName(L"FT_STAGEBOX_2", L"RACK", L"Left stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetTypeID(), 51u);
  EXPECT_EQ(stage->AsMPO()->AsBO()->GetID(), 7u);
  EXPECT_EQ(stage->GetLabelText(), L"Left stage");
  IIOUnit* speaker = s.device.InsertAndConnectIOUnit(core, L"FT_SPEAKER", L"RACK");
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->GetTypeID(), 52u);
  EXPECT_EQ(speaker->AsMPO()->AsBO()->GetID(), 2u);  // no ID define: the lowest free one
  TIOUnitPortConnect* link = core->GetConnection(3);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetRemoteIdent().unit, 2);
  EXPECT_EQ(s.device.InsertIOUnitByName(L"FT_NOTHING", L"RACK", L""), nullptr);
}

TEST(DeviceFitting, PortIdentChangesResetTheFitting) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* stage = s.Add(2, 51);
  ASSERT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  ASSERT_TRUE(core->ConnectPart(1, stage, 1, false));
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_NONE);
}

}  // namespace
