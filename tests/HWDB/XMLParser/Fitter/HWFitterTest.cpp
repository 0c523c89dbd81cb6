// The fitter's runs: redundancy scenarios over the pairs of grouped ports, the results they
// leave, the order of the checks, the switches of the command line and the fitting chart.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "HWDB/XMLParser/Fitter/FitTestSupport.h"
#include "HWDB/XMLParser/Fitter/HWFitChart.h"
#include "QRBUtil/Crc32.h"
#include "Platform/Text.h"
#include "support/RecordingMonitor.h"

using namespace Hwinfo_ns;
using QrbTest::TFakeConfigPart;
using QrbTest::TFitScope;

namespace {

constexpr std::uint32_t kRedHub = 84;
constexpr std::uint32_t kLeaf = 85;
constexpr std::uint32_t kDual = 86;
constexpr std::uint32_t kIdle = 87;

// A hub that provides power over nine pairs of grouped ports (1+2 in group 1, 3+4 in group 2,
// ...) and four ports of group 20; a leaf that needs power over one port, a dual leaf that
// needs it over either of two, and an idle leaf that needs none.
std::string RedundancyParts() {
  std::string hub;
  for (int port = 1; port <= 18; ++port)
    hub += "<INTERFACE PortID=\"" + std::to_string(port) + "\" Name=\"P" + std::to_string(port) +
           "\" Type=\"FT_PWR\" Group=\"" + std::to_string((port + 1) / 2) +
           "\"><RESOURCE Name=\"POWER48V\" Value=\"*\"/></INTERFACE>";
  for (int port = 30; port <= 33; ++port)
    hub += "<INTERFACE PortID=\"" + std::to_string(port) + "\" Name=\"T" + std::to_string(port) +
           "\" Type=\"FT_PWR\" Group=\"20\"><RESOURCE Name=\"POWER48V\" Value=\"*\"/></INTERFACE>";
  const std::string port = "Type=\"FT_PWR\"><RESOURCE Name=\"POWER48V\" Value=\"*\"/></INTERFACE>";
  const std::string needs = "<REQUIRES><RESOURCE Name=\"POWER48V\" Value=\"10\"/></REQUIRES>";
  return "<DEFINES><DEFINE type=\"RESOURCE\" Name=\"POWER48V\"/></DEFINES>"
         "<RELATION key=\"FIT_ERROR_RANK\" terms=\"86,84\"/>"
         "<PART typeid=\"84\" name=\"Fitredhub\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Unit\">" + hub +
         "<PROVIDES><RESOURCE Name=\"POWER48V\" Value=\"1000\"/></PROVIDES></FUNCTIONBLOCK></PART>"
         "<PART typeid=\"85\" name=\"Fitleaf\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Unit\">"
         "<INTERFACE PortID=\"1\" Name=\"In\" " + port + needs + "</FUNCTIONBLOCK></PART>"
         "<PART typeid=\"86\" name=\"Fitdual\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Unit\">"
         "<INTERFACE PortID=\"1\" Name=\"In A\" " + port + "<INTERFACE PortID=\"2\" Name=\"In B\" " +
         port + needs + "</FUNCTIONBLOCK></PART>"
         "<PART typeid=\"87\" name=\"Fitidle\"><FUNCTIONBLOCK ID=\"0\" NAME=\"Unit\">"
         "<INTERFACE PortID=\"1\" Name=\"In\" " + port + "</FUNCTIONBLOCK></PART>";
}

struct TEvents {
  std::vector<std::pair<int, int>> seen;
  static void Record(void* data, std::int32_t event, std::int32_t value) {
    static_cast<TEvents*>(data)->seen.emplace_back(event, value);
  }
};

// A fitter over the redundancy parts with its hub as part 1.
struct TRedundancy : TFitScope {
  TRedundancy() : TFitScope(RedundancyParts().c_str()), hub(AddPart(1, kRedHub, 0)) {
    fitter->SetEventHandler(&TEvents::Record, &events);
  }
  // A dual leaf on both ports of the pair.
  TFakeConfigPart& DualOn(std::uint32_t pair) {
    TFakeConfigPart& leaf = AddPart(NextID(), kDual, 1);
    Connect(hub, 2 * pair - 1, leaf, 1);
    Connect(hub, 2 * pair, leaf, 2);
    return leaf;
  }
  TFakeConfigPart& LeafOn(std::uint32_t port, std::uint32_t type = kLeaf) {
    TFakeConfigPart& leaf = AddPart(NextID(), type, 1);
    Connect(hub, port, leaf, 1);
    return leaf;
  }
  std::uint32_t NextID() { return static_cast<std::uint32_t>(configured.size()) + 1; }
  // The IDs of the switched-off connections after FitScenario.
  std::set<std::uint32_t> SwitchedOff() {
    std::set<std::uint32_t> off;
    for (auto* connect : All<THWFitConnect>(fitter->GetFitConnections()))
      if (connect->IsSwitchedOff()) off.insert(connect->GetID());
    return off;
  }
  std::vector<std::int32_t> Kinds() {
    std::vector<std::int32_t> kinds;
    for (const auto& result : fitter->GetResultList()) kinds.push_back(result.Kind);
    return kinds;
  }

  TFakeConfigPart& hub;
  TEvents events;
};

using FitterRuns = QrbTest::MonitorFixture;

// The recording monitor installed and shown, its own calls so far forgotten.
void ShowMonitor(QrbTest::RecordingMonitor& monitor) {
  Qrbinfo_ns::OPM_SetMonitor(&monitor);
  Qrbinfo_ns::OPM_Show();
  monitor.calls.clear();
}

}  // namespace

TEST_F(FitterRuns, WithoutPairsOneRunReportsEveryFindingAsAnError) {
  ShowMonitor(monitor);
  TRedundancy s;
  s.LeafOn(1);
  s.AddPart(9, kLeaf, 2);  // nothing feeds it
  s.Bind();
  EXPECT_EQ(s.fitter->CountScenarios(), 0);
  monitor.calls.clear();  // the database's own tasks
  EXPECT_EQ(s.fitter->DoFit(true), HWFIT_STATE_FAILED);
  EXPECT_EQ(s.events.seen, (std::vector<std::pair<int, int>>{{3, -1}, {4, 3}}));
  EXPECT_EQ(s.fitter->GetCurrentScenario(), HWFIT_NO_SCENARIO);
  ASSERT_EQ(s.Kinds(), std::vector<std::int32_t>{HWFIT_RESULT_SHORTAGE});
  const std::vector<std::wstring> expected{
      L"StartTask Checking hardware definition 0",
      L"AddError " + s.Text(s.fitter->GetResultList().front()), L"EndTask 0"};
  EXPECT_EQ(monitor.calls, expected);
}

TEST_F(FitterRuns, AnOverFullGroupIsAFindingAndTakesNoPartInTheScenarios) {
  for (int ports : {3, 4}) {
    ShowMonitor(monitor);
    TRedundancy s;
    for (int i = 0; i < ports; ++i) s.LeafOn(30 + i, kIdle);
    s.Bind();
    // Everything is fed; only the group is too full.
    EXPECT_EQ(s.fitter->DoFit(true), HWFIT_STATE_FAILED) << ports;
    EXPECT_TRUE(s.fitter->GetGroups().empty());
    EXPECT_TRUE(s.SwitchedOff().empty());
    ASSERT_EQ(s.Kinds(), std::vector<std::int32_t>(ports - 2, HWFIT_RESULT_REDUNDANCY)) << ports;
    EXPECT_EQ(s.Text(s.fitter->GetResultList().front(), false),
              L"Module Unit 1 : Too much redundancy ports");
    EXPECT_EQ(std::count(monitor.calls.begin(), monitor.calls.end(),
                         L"AddError E000A Module Unit 1 : Too much redundancy ports"),
              ports - 2);
    EXPECT_EQ(s.events.seen.back(), std::make_pair(4, 3));
    Qrbinfo_ns::OPM_SetMonitor(nullptr);
  }
}

TEST_F(FitterRuns, PairsRunEveryCombinationOfTheirSwitches) {
  for (std::uint32_t pairs : {1u, 2u, 3u, 8u}) {
    TRedundancy s;
    for (std::uint32_t pair = 1; pair <= pairs; ++pair) s.DualOn(pair);
    const std::int32_t count = s.fitter->CountScenarios();
    ASSERT_EQ(count, 1 << pairs) << pairs;
    std::set<std::set<std::uint32_t>> combinations;
    for (std::int32_t scenario = 0; scenario < count; ++scenario) {
      EXPECT_TRUE(s.fitter->FitScenario(scenario));
      const std::set<std::uint32_t> off = s.SwitchedOff();
      EXPECT_EQ(off.size(), pairs);
      combinations.insert(off);
    }
    EXPECT_EQ(combinations.size(), static_cast<std::size_t>(count)) << pairs;
    // The run without scenarios switches the second connection of every pair off.
    s.fitter->FitScenario(HWFIT_NO_SCENARIO);
    std::set<std::uint32_t> seconds;
    for (std::uint32_t pair = 1; pair <= pairs; ++pair) seconds.insert(2 * pair);
    EXPECT_EQ(s.SwitchedOff(), seconds);
    // The chart draws a switched-off cable dotted.
    const std::wstring chart = BuildFitChart(*s.fitter, false);
    EXPECT_NE(chart.find(L"  1 -> 2 [taillabel=\"P2\" headlabel=\"In B\" label=\"\" color=\"#000000\" "
                         L"dir=\"none\" style=\"dotted\"]"),
              std::wstring::npos)
        << chart;
  }
}

TEST_F(FitterRuns, NinePairsSwitchEveryConnectionOffInSomeScenario) {
  TRedundancy s;
  for (std::uint32_t pair = 1; pair <= 9; ++pair) s.DualOn(pair);
  ASSERT_EQ(s.fitter->CountScenarios(), HWFIT_MAX_SCENARIOS);
  std::set<std::uint32_t> everOff;
  for (std::int32_t scenario = 0; scenario < HWFIT_MAX_SCENARIOS; ++scenario) {
    s.fitter->FitScenario(scenario);
    const std::set<std::uint32_t> off = s.SwitchedOff();
    everOff.insert(off.begin(), off.end());
  }
  EXPECT_EQ(everOff.size(), 18u);
  EXPECT_EQ(s.fitter->DoFit(true), HWFIT_STATE_FITTED);
  EXPECT_TRUE(s.fitter->GetResultList().empty());
}

TEST_F(FitterRuns, OnlyFailingScenariosLeaveTheirFindingsAndReport) {
  ShowMonitor(monitor);
  TRedundancy s;
  s.DualOn(1);         // redundant: fits in every scenario
  s.LeafOn(3);         // pair 2: the leaf that needs power ...
  s.LeafOn(4, kIdle);  // ... and one that does not
  s.Bind();
  monitor.calls.clear();  // the database's own tasks
  EXPECT_EQ(s.fitter->DoFit(true), HWFIT_STATE_FAILED);
  // Pair 2 follows bit 1: scenarios 0 and 1 switch its first cable, the needing leaf's, off.
  const std::vector<std::int32_t> oneFailure{HWFIT_RESULT_SHORTAGE, HWFIT_RESULT_REPORT,
                                             HWFIT_RESULT_REPORT, HWFIT_RESULT_REPORT};
  std::vector<std::int32_t> twoFailures = oneFailure;
  twoFailures.insert(twoFailures.end(), oneFailure.begin(), oneFailure.end());
  ASSERT_EQ(s.Kinds(), twoFailures);
  const THWFitResults& results = s.fitter->GetResultList();
  EXPECT_EQ(results[1].Text, L"The redundancy scenario was computed as the following:");
  EXPECT_EQ(results[2].Text, L"Connection Unit 1.P2<->Unit 2.In B used instead Unit 1.P1<->Unit 2.In A");
  EXPECT_EQ(results[3].Text, L"Connection Unit 1.P4<->Unit 4.In used instead Unit 1.P3<->Unit 3.In");
  EXPECT_EQ(results[6].Text, L"Connection Unit 1.P1<->Unit 2.In A used instead Unit 1.P2<->Unit 2.In B");
  // Each scenario a task of its own; report lines as information, findings as errors.
  std::vector<std::wstring> tasks, finished, infos;
  for (const std::wstring& call : monitor.calls) {
    if (call.starts_with(L"StartTask Redundancy")) tasks.push_back(call);
    if (call.starts_with(L"EndTask")) finished.push_back(call);
    if (call.starts_with(L"AddInfo")) infos.push_back(call);
  }
  EXPECT_EQ(tasks, (std::vector<std::wstring>{L"StartTask Redundancy scenario 1/4 1",
                                              L"StartTask Redundancy scenario 2/4 1",
                                              L"StartTask Redundancy scenario 3/4 1",
                                              L"StartTask Redundancy scenario 4/4 1"}));
  EXPECT_EQ(finished, (std::vector<std::wstring>{L"EndTask 0", L"EndTask 0", L"EndTask 1",
                                                 L"EndTask 1", L"EndTask 0"}));
  EXPECT_EQ(infos.size(), 6u);
  EXPECT_EQ(infos[0], L"AddInfo W0001 The redundancy scenario was computed as the following:");
}

TEST_F(FitterRuns, ChecksStopPastAHundredFindings) {
  TRedundancy s;
  for (std::uint32_t id = 2; id < 160; ++id) s.AddPart(id, kLeaf, 1);
  s.Bind();
  EXPECT_EQ(s.fitter->DoFit(false), HWFIT_STATE_FAILED);
  EXPECT_EQ(s.fitter->GetResultList().size(), HWFIT_RESULT_LIMIT + 1);
}

TEST_F(FitterRuns, RankedPartsAreCheckedFirstAndUnrankedLast) {
  TRedundancy s;
  s.AddPart(5, kLeaf, 0);   // unranked
  s.AddPart(6, kDual, 9);   // rank 0
  s.Bind();
  EXPECT_EQ(s.fitter->GetErrorRank(kDual), 0);
  EXPECT_EQ(s.fitter->GetErrorRank(kRedHub), 1);
  EXPECT_EQ(s.fitter->GetErrorRank(kLeaf), -1);
  EXPECT_EQ(s.fitter->DoFit(false), HWFIT_STATE_FAILED);
  const THWFitResults& results = s.fitter->GetResultList();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].Reference, 6u);
  EXPECT_EQ(results[1].Reference, 5u);
  // Sorted for the reader, the part nearer the core comes first.
  EXPECT_EQ(s.fitter->GetFirstMessage().find(L"Module Unit 5"), 0u);
}

TEST(HWFitterSwitches, AreReadFromTheArgumentsInAnyCase) {
  struct TRestore {
    ~TRestore() { SetFitterArguments({}); }
  } restore;
  {
    // One fixture database at a time: the scope's database is the process-wide one.
    SetFitterArguments({L"mixplan", L"-unitfilter=3,4", L"-UnitFilter=12,13", L"-ResFilter=Resource.Power48V",
                        L"-animateFit"});
    TFitScope s;
    EXPECT_TRUE(s.fitter->IsAnimated());
    EXPECT_TRUE(s.fitter->IsUnitLogged(12));
    EXPECT_FALSE(s.fitter->IsUnitLogged(3));
    const std::string upper = Platform::ToUtf16LE(L"RESOURCE.POWER48V");
    EXPECT_TRUE(s.fitter->IsResourceLogged(Qrbutil_ns::CalcCrc32(upper.data(), upper.size())));
    EXPECT_FALSE(s.fitter->IsResourceLogged(1));
    // Set by hand, captions are taken as they stand.
    Bo_ns::TObjectsList resources;
    resources.FromCommaText(L"Resource.Power48V");
    s.fitter->SetLogFilter(&resources, nullptr);
    EXPECT_FALSE(s.fitter->IsResourceLogged(Qrbutil_ns::CalcCrc32(upper.data(), upper.size())));
    EXPECT_TRUE(s.fitter->IsUnitLogged(13));
  }
  SetFitterArguments({});
  TFitScope plain;
  EXPECT_FALSE(plain.fitter->IsAnimated());
  EXPECT_TRUE(plain.fitter->IsUnitLogged(3));
  EXPECT_TRUE(plain.fitter->IsResourceLogged(1));
}
