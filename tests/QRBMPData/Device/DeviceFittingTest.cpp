/*
 * Runs hardware fittings on a sample device and checks what they leave behind: the device's state,
 * the events its handler receives, the numbers written into the units and the records in the
 * fitter. Units of invented part types are added to a SampleDeviceScope and wired, then
 * UpdateHWFitting or a query that depends on a fitting is called. The first group works with the
 * fitter the device makes itself; the second opens a ScriptedFitterScope, so that answers can be
 * scripted and live fitters counted. A result stands until ResetFittingState or a new connection
 * drops it, so a test that wants another run has to reset first.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/IOUnit/IOUnitPortConnect.h"
#include "support/ProtocolLog.h"
#include "support/SampleDevice.h"
#include "support/ScriptedFitter.h"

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

// Collects what the device reports to its fitting handler. The fitter pointers are only noted, not
// owned, so they may be followed only while the device still keeps that fitter.
struct FittingEvents {
  std::vector<std::pair<std::int32_t, std::int32_t>> phases;
  std::vector<Hwinfo_ns::IHWFitter*> fitters;
  // Static, so that it can be passed as a plain function pointer. The device hands back the
  // pointer given to SetFittingHandler as the first argument, which therefore has to be a
  // FittingEvents for the cast to hold.
  static void Handler(void* object, Hwinfo_ns::IHWFitter* fitter, std::int32_t phase,
                      std::int32_t state) {
    auto* events = static_cast<FittingEvents*>(object);
    // A run that succeeds adds two entries, {3, running} and {4, fitted}, so the tests count runs
    // by size: 2 after one run, 4 after two.
    events->phases.emplace_back(phase, state);
    events->fitters.push_back(fitter);
  }
};

using Phases = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Brackets nest: Begin answers the new depth (1, then 2) and End the depth that is left (1, then
// 0). Only the End that reaches 0 may start the fitting.
TEST(DeviceFitting, RequestsWhileSuspendedAreDeferredAndOneFittingFollows) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  s.Add(1, 50);
  FittingEvents events;
  s.device.SetFittingHandler(&FittingEvents::Handler, &events);
  EXPECT_EQ(s.device.BeginFittingUpdate(), 1);
  EXPECT_EQ(s.device.BeginFittingUpdate(), 2);
  // Deferred is only the answer to the request; the device's own state stays at none until the
  // fitting has really run.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_DEFERRED);
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_NONE);
  // One level is still open here, so no event may have arrived yet.
  EXPECT_EQ(s.device.EndFittingUpdate(), 1);
  EXPECT_TRUE(events.phases.empty());
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
  // Three requests were made, but a single pair of events shows that they were merged into one
  // run.
  EXPECT_EQ(events.phases, (Phases{{3, FITSTATE_RUNNING}, {4, FITSTATE_FITTED}}));
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_FITTED);
  // Nothing asked for while suspended: closing the bracket fits nothing.
  s.device.ResetFittingState();
  // The state was reset just before, so a standing result cannot be the reason that nothing runs.
  // The count stays at 2 because no request was made inside this bracket.
  s.device.BeginFittingUpdate();
  s.device.EndFittingUpdate();
  EXPECT_EQ(events.phases.size(), 2u);
  // An End without a Begin answers 0; the depth does not drop below zero, which would upset the
  // next bracket.
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
}

// The second request is answered from the stored state, which the unchanged event count of 2
// proves. After the reset the same request runs again and brings the count to 4.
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

// The distance is followed only through ports that have the CONTROLLER_CONNECT resource. Core port
// 1 leads to stage, which gets 2, and stage port 2 leads on to far, which gets 3; the core itself
// has 0.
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
  // Port 3 of the core is the one without the controller resource, so this wiring counts as a
  // connection for the fitter but gives the speaker no distance.
  ASSERT_TRUE(core->ConnectPart(3, speaker, 1, false));
  ASSERT_TRUE(core->ConnectPart(2, reserved, 1, false));
  // The 99 tells a written value from an untouched one: the fitting overwrites it with 0 in the
  // unconnected unit, yet leaves it in unit 0xFF00, which takes no part in the fitting.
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

  // The handler receives the interface only; the collected parts and connections have to be read
  // from the concrete class. Six units were added, and five arrive as parts because unit 0xFF00 is
  // left out.
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(events.fitters.at(0));
  ASSERT_NE(fitter, nullptr);
  EXPECT_EQ(fitter->GetParts().size(), 5u);
  // Three wirings, each offered from both ends; the one to the default unit is not offered.
  EXPECT_EQ(fitter->GetConnections().size(), 3u);
  // Unit 0xFF00 is wired to core port 2, so it could turn up as the far end of a record even
  // though it is no part itself.
  for (const Hwinfo_ns::THWConnectRecord& record : fitter->GetConnections())
    EXPECT_NE(record.connectedPart, static_cast<Hwinfo_ns::IHWConfigPart*>(reserved));
  // The IGNORE_RESOURCES relation has two comma-separated terms, and each becomes an entry of its
  // own.
  EXPECT_EQ(fitter->GetIgnoredResources().size(), 2u);
}

// A strip may be wired to the package it belongs to, but neither to another package nor to a strip
// inside one, even where free ports of the same type exist on both sides.
TEST(DeviceFitting, SubUnitsConnectOnlyWithinTheirOwnUnit) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* x = s.Add(1, 53);
  TIOUnit* y = s.Add(10, 53);
  // Each package brings two strips from its SUBPART entries, so two packages make 2 + 2 * 2 = 6
  // units in the list.
  x->InitSubUnits(x->GetPartInfo());
  y->InitSubUnits(y->GetPartInfo());
  ASSERT_EQ(s.units.Size(), 6u);
  TIOUnit* subX = x->FindSubUnitOrComponent(1);
  TIOUnit* subY = y->FindSubUnitOrComponent(1);
  ASSERT_TRUE(subX && subY);
  // Port 2 is free on both strips and has the same type, so the refusal can come only from their
  // different packages. The call that names the port has to refuse as well.
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, subY, L"", false), 0);
  EXPECT_EQ(s.device.ConnectPartToInterface(subX, subY, 2, false), 0);
  EXPECT_EQ(subX->GetConnection(2), nullptr);
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, y, L"", false), 0);  // another unit's sub-unit
  // Port 1 of the strip is already wired to the package, and package ports 1 and 2 are taken by
  // the strips. That leaves strip port 2 and package port 3, which are joined.
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, x, L"", false), 1);
  TIOUnitPortConnect* made = subX->GetConnection(2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetRemoteIdent().unit, 1);
  EXPECT_EQ(made->GetRemoteIdent().port, 3);
  // Nothing free is left to connect.
  EXPECT_EQ(s.device.ConnectPartsInterfaces(subX, x, L"", false), 0);
}

// Part type, unit ID and port are looked up by names built from the one passed in, so these tests
// depend on the exact spelling of the DEFINE entries.
TEST(DeviceFitting, UnitsAreInsertedByTheirDefinesAndConnected) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* core = s.Add(1, 50);
  // The type comes from FT_STAGEBOX, without the trailing number, and is 51; the ID comes from
  // FT_STAGEBOX_2_ID and is 7.
  IIOUnit* stage = s.device.InsertIOUnitByName(L"FT_STAGEBOX_2", L"RACK", L"Left stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->GetTypeID(), 51u);
  EXPECT_EQ(stage->AsMPO()->AsBO()->GetID(), 7u);
  EXPECT_EQ(stage->GetLabelText(), L"Left stage");
  // FT_SPEAKER gives type 52, and FT_SPEAKER_Port picks port 3 of the core for the wiring. IDs 1
  // and 7 are in use by now, so the new unit gets 2.
  IIOUnit* speaker = s.device.InsertAndConnectIOUnit(core, L"FT_SPEAKER", L"RACK");
  ASSERT_NE(speaker, nullptr);
  EXPECT_EQ(speaker->GetTypeID(), 52u);
  EXPECT_EQ(speaker->AsMPO()->AsBO()->GetID(), 2u);  // no ID define: the lowest free one
  TIOUnitPortConnect* link = core->GetConnection(3);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->GetRemoteIdent().unit, 2);
  EXPECT_EQ(s.device.InsertIOUnitByName(L"FT_NOTHING", L"RACK", L""), nullptr);
}

// A fitting describes the wiring it was made for. Connecting two units must therefore drop the
// result at once, or a later request would be answered with a state that no longer matches.
TEST(DeviceFitting, PortIdentChangesResetTheFitting) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* stage = s.Add(2, 51);
  ASSERT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  ASSERT_TRUE(core->ConnectPart(1, stage, 1, false));
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_NONE);
}

}  // namespace

namespace {

using Hwinfo_ns::CONST_STATE_SET;

// Scripted fitters are counted to show that the device holds one at a time: a new fitting makes a
// new fitter and removes the one before.
TEST(DeviceFitting, EachFittingReplacesThePreviousFitter) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  QrbTest::ScriptedFitterScope fitters(*s.db.Get());
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* stage = s.Add(2, 51);
  ASSERT_TRUE(core->ConnectPart(1, stage, 1, false));
  // Asking a unit's constants before any fitting makes the device's first fitter already.
  const std::size_t before = fitters.Created();
  ASSERT_EQ(s.device.UpdateHWFitting(true), FITSTATE_FITTED);
  ASSERT_EQ(fitters.Live().size(), 1u);
  QrbTest::TScriptedFitter* first = fitters.Live()[0];
  EXPECT_EQ(s.device.GetCurrentFitter(), first);
  EXPECT_EQ(first->CountCalls(L"AddPart"), 2u);
  EXPECT_EQ(first->CountCalls(L"AddConnection"), 2u);  // one wiring, offered from both ends
  EXPECT_EQ(first->CountCalls(L"DoFit"), 1u);
  // The ignored resources must reach the fitter in one call with both texts, RESOURCE.Heat and
  // RESOURCE.Noise.
  const std::vector<QrbTest::TFitterCall> calls = first->Calls();
  bool ignoredHanded = false;
  for (const QrbTest::TFitterCall& call : calls)
    if (call.operation == L"SetIgnoredResources") ignoredHanded = call.texts.size() == 2;
  EXPECT_TRUE(ignoredHanded);

  EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(fitters.Created(), before + 1);  // a standing result makes no fitter
  s.device.ResetFittingState();
  EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FITTED);
  EXPECT_EQ(fitters.Created(), before + 2);
  ASSERT_EQ(fitters.Live().size(), 1u);  // the previous one is gone from the database
  EXPECT_NE(fitters.Live()[0], first);
  EXPECT_EQ(s.device.GetCurrentFitter(), fitters.Live()[0]);
}

// A fitting can fail by its answer or by an exception. Both end in the failed state, but only the
// first keeps its fitter, because its messages are still to be read.
TEST(DeviceFitting, AFailedOrThrowingFittingLeavesOnlyItsState) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  s.Add(1, 50);
  {
    QrbTest::ScriptedFitterScope fitters(*s.db.Get(), [](QrbTest::TScriptedFitter& f) {
      f.ScriptAnswers(L"DoFit", {3});
      f.AddMessage(L"Not enough controller ports");
    });
    EXPECT_EQ(s.device.UpdateHWFitting(false), FITSTATE_FAILED);
    Bo_ns::TObjectsList messages;
    // The old entry shows that the list is emptied before it is filled: one message is expected,
    // not two.
    messages.Add(Bo_ns::TListObject(L"stale"));
    s.device.GetHWFittingMessages(&messages);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_STREQ(messages.GetItem(0).GetCaption(), L"Not enough controller ports");
    EXPECT_EQ(fitters.Live().size(), 1u);  // a failed fitter stays with its messages
    // Removes the failed fitter while its scope is still open, so that the second half starts
    // without it.
    s.device.DelFitter();
  }
  QrbTest::ScriptedFitterScope fitters(
      *s.db.Get(), [](QrbTest::TScriptedFitter& f) { f.ScriptAnswers(L"DoFitThrows", {1}); });
  FittingEvents events;
  s.device.SetFittingHandler(&FittingEvents::Handler, &events);
  s.device.BeginFittingUpdate();
  s.device.UpdateHWFitting(false);
  // The reset clears the state but not the request waiting in the bracket, so End still runs the
  // fitting.
  s.device.ResetFittingState();
  // The exception from the fitter must not leave End. The depth still reaches 0, and the handler
  // still gets its closing phase 4, now with the failed state.
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
  EXPECT_EQ(s.device.GetFittingState(), FITSTATE_FAILED);
  EXPECT_EQ(events.phases, (Phases{{3, FITSTATE_RUNNING}, {4, FITSTATE_FAILED}}));
  EXPECT_TRUE(fitters.Live().empty());  // the thrown fitter is not left in the database
  // The pending count was cleared: the next bracket asks for nothing.
  s.device.BeginFittingUpdate();
  EXPECT_EQ(s.device.EndFittingUpdate(), 0);
  EXPECT_EQ(events.phases.size(), 2u);
}

// The search starts at unit 2 and goes through its ports to 1 and 3. The wiring from 3 back to 1
// closes a ring, so units already found must be skipped or the search would not end.
TEST(DeviceFitting, AResourceCloudHoldsEachUnitOnceTheCentreFirst) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  const std::wstring power = L"RESOURCE.POWER48V";
  QrbTest::ScriptedFitterScope fitters(*s.db.Get(), [&](QrbTest::TScriptedFitter& f) {
    for (std::uint32_t unit : {1u, 2u, 3u}) f.SetResourceValue(unit, power, {1, CONST_STATE_SET});
    // A ring 1 - 2 - 3 - 1 through ports that carry the power; unit 4 lacks it.
    for (auto [unit, port] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {1, 2}})
      f.SetPortResource(unit, port, power, {1, CONST_STATE_SET});
    // Core port 3 carries the power towards the speaker, so it is the missing value of unit 4
    // alone that keeps it out of the cloud.
    f.SetPortResource(1, 3, power, {1, CONST_STATE_SET});
  });
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* a = s.Add(2, 51);
  TIOUnit* b = s.Add(3, 51);
  TIOUnit* speaker = s.Add(4, 52);
  ASSERT_TRUE(core->ConnectPart(1, a, 1, false));
  ASSERT_TRUE(a->ConnectPart(2, b, 1, false));
  ASSERT_TRUE(b->ConnectPart(2, core, 2, false));
  ASSERT_TRUE(core->ConnectPart(3, speaker, 1, false));
  core->SetLabel(L"Core");
  a->SetLabel(L"A");
  b->SetLabel(L"B");

  Bo_ns::TObjectsList cloud;
  // The resource is asked for in lower case although the fitter knows it in upper case, so the
  // name has to match regardless of case.
  std::vector<std::wstring> log = QrbTest::CaptureLog(
      [&] { EXPECT_EQ(s.device.GetResourceCloud(2, &cloud, L"resource.power48v", false), 3u); });
  ASSERT_EQ(cloud.Count(), 3u);
  // Each entry's value is a unit ID. The log line lists the same order by label: A is unit 2, Core
  // is 1 and B is 3.
  EXPECT_EQ(cloud.GetItem(0).GetValue(), 2);
  EXPECT_EQ(cloud.GetItem(1).GetValue(), 1);
  EXPECT_EQ(cloud.GetItem(2).GetValue(), 3);
  bool logged = false;
  for (const std::wstring& line : log)
    logged |= line.find(L"Resource Cloud: Center= 2, Cloud =A, Core, B") != std::wstring::npos;
  EXPECT_TRUE(logged);

  Bo_ns::TObjectsList none;
  EXPECT_EQ(s.device.GetResourceCloud(4, &none, power, false), 0u);  // its own value is empty
  EXPECT_EQ(none.Count(), 0u);
  // Without the reset the good result would still stand, and the fitter scripted to fail would not
  // be used.
  s.device.ResetFittingState();
  QrbTest::ScriptedFitterScope failing(
      *s.db.Get(), [](QrbTest::TScriptedFitter& f) { f.ScriptAnswers(L"DoFit", {3}); });
  Bo_ns::TObjectsList unfitted;
  EXPECT_EQ(s.device.GetResourceCloud(2, &unfitted, power, false), 0u);
}

// The cloud around the stage consists of units 1 and 2, and the fitter's two tests decide which of
// them supplies the logic IDs.
TEST(DeviceFitting, The48VLogicIDsComeFromTheFitterOverTheCloud) {
  QrbTest::SampleDeviceScope s(kFittingParts);
  const std::wstring power = L"RESOURCE.POWER48V";
  QrbTest::ScriptedFitterScope fitters(*s.db.Get(), [&](QrbTest::TScriptedFitter& f) {
    for (std::uint32_t unit : {1u, 2u}) f.SetResourceValue(unit, power, {1, CONST_STATE_SET});
    f.SetPortResource(1, 1, power, {1, CONST_STATE_SET});
    f.SetPortResource(2, 1, power, {1, CONST_STATE_SET});
    // The first test accepts unit 1, which ends up in the supply ID; the second accepts unit 2,
    // which ends up in the switch and state IDs.
    f.ScriptAnswers(L"Test48VFirst.1", {1});
    f.ScriptAnswers(L"Test48VSecond.2", {1});
  });
  TIOUnit* core = s.Add(1, 50);
  TIOUnit* stage = s.Add(2, 51);
  TIOUnit* speaker = s.Add(3, 52);
  ASSERT_TRUE(core->ConnectPart(1, stage, 1, false));
  std::uint32_t a = 0, b = 0, c = 0;
  EXPECT_TRUE(stage->Get48VLogicIDs(a, b, c));
  // Each logic ID is a flag combined with a unit number, so the state of unit 2 is the state flag
  // | 2.
  EXPECT_EQ(b, Hwinfo_ns::HWFIT_LOGIC_48V_STATE | 2u);
  EXPECT_EQ(c, Hwinfo_ns::HWFIT_LOGIC_48V_SUPPLY | 1u);
  EXPECT_EQ(a, Hwinfo_ns::HWFIT_LOGIC_48V_SWITCH | 2u);
  EXPECT_FALSE(speaker->Get48VLogicIDs(a, b, c));  // no cloud, nothing found
}

}  // namespace
