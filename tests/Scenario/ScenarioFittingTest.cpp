// The hardware fitting of the scenario's device on the real classes: its units become fit parts
// with the resources of the built-in sample database, its cables fit connections with their
// capacities, and the checks give results. None of it is stored: the project opened again from
// each file rebuilds the same parts, connections and results.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Fitter/HWFitter.h"
#include "HWDB/XMLParser/Parts/HWPartIntf.h"
#include "HWDB/XMLParser/Store/HWInfo.h"
#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "HWDB/XMLParser/Store/NameID.h"
#include "QRBMPData/IOUnit/IOUnitNetwork.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPHWDB.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/FitRounds.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

// Parts of the built-in sample database.
constexpr std::uint32_t kFitAIO8 = 1101;
constexpr std::uint32_t kFitDIO8 = 1201;
constexpr std::uint32_t kFitMADI64 = 1301;
constexpr std::uint32_t kFitFrame4 = 2001;
constexpr std::uint32_t kFitFader4 = 2101;
constexpr std::uint32_t kFitMasterUnit = 1;

std::wstring FitValue(const Hwinfo_ns::TConstValue& v) {
  return Platform::FormatW(L"%d/%d", v.Value, v.State);
}

// The device's fitting as text: every fit part with its conditions, every fit connection with
// its capacities and what it carries, every result; resources by their names. Without IDs (the
// JSON form carries none, so its cables name no unit and its sub-units no path) only the parts'
// hardware and their own conditions.
std::wstring FittingText(IBaseDevice* device, bool withIDs = true) {
  device->ResetFittingState();
  device->UpdateHWFitting(false);
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(device->GetCurrentFitter());
  if (!fitter) return L"no fitter";
  Hwinfo_ns::IHWInfoDB* db = GetModelHWInfoDB();
  auto name = [db](std::uint32_t id) { return db->GetHashString(id); };
  const int rounds = QrbTest::RunFitRounds(*fitter);
  std::wstring text = Platform::FormatW(L"%s: %d rounds\n", fitter->GetName().c_str(), rounds);
  if (!withIDs) {
    // The fitter orders its parts by what their cables bring them: without cables the order
    // differs, so the parts are listed sorted.
    std::vector<std::wstring> parts;
    for (auto* part : QrbTest::FitElements<Hwinfo_ns::THWFitPart>(fitter->GetFitParts())) {
      Hwinfo_ns::IHWPartInfo* info = part->GetPartInfo();
      std::wstring block = L"part " + (info ? info->GetHWInfo()->GetClassName() : L"NULL") + L"\n";
      for (Hwinfo_ns::THWFitCondition* condition : part->GetConditions())
        block += L"  " + name(condition->GetID()) + L" " + FitValue(condition->GetValue()) + L"\n";
      parts.push_back(block);
    }
    std::sort(parts.begin(), parts.end());
    text = fitter->GetName() + L"\n";
    for (const std::wstring& block : parts) text += block;
    return text;
  }
  for (auto* part : QrbTest::FitElements<Hwinfo_ns::THWFitPart>(fitter->GetFitParts())) {
    text += Platform::FormatW(L"part %s complexity %08x known %u\n", part->GetChartText().c_str(),
                              part->GetComplexity(), part->GetKnownResourceCount());
    for (Hwinfo_ns::THWFitCondition* condition : part->GetConditions())
      text += L"  " + name(condition->GetID()) + L" " + FitValue(condition->GetValue()) +
              L" has " + FitValue(part->GetDefine(condition->GetID(), 0)) + L"\n";
  }
  for (auto* connect : QrbTest::FitElements<Hwinfo_ns::THWFitConnect>(fitter->GetFitConnections())) {
    text += Platform::FormatW(L"connection %u %s: %s <-> %s\n", connect->GetID(),
                              connect->GetClassName().c_str(), connect->GetEndName(0, true).c_str(),
                              connect->GetEndName(1, true).c_str());
    Hwinfo_ns::THWFitValueMap capacities, carried;
    connect->CollectCapacities(capacities);
    connect->CollectTransportedValues(carried, nullptr);
    for (const auto& [id, v] : capacities)
      text += L"  capacity " + name(id) + L" " + FitValue(connect->GetCapacity(id)) + L"\n";
    for (const auto& [id, v] : carried) text += L"  carries " + name(id) + L" " + FitValue(v) + L"\n";
  }
  for (const Hwinfo_ns::TIOUnitFitResult& result : fitter->GetResultList()) {
    std::wstring message;
    fitter->GetMessageText(message, &result, true);
    text += L"result " + message + L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioFitting, TheSampleDeviceGivesTheSameFitPartsConnectionsAndResultsInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  // The fit is that of a device without mixers: an open gives a mixer's unassigned console units
  // to it, which the fit texts would show.
  TMPObjectVec* mixers = build.Device(0)->GetVirtualMixers();
  while (mixers->Size() != 0) mixers->Delete(0);
  ASSERT_NE(build.InsertUnit(0, kFitAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitDIO8, 11), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitMADI64, 12), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitFader4, 21), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kFitMasterUnit, 1));
  EXPECT_TRUE(build.Connect(0, 11, 1, kFitMasterUnit, 2));
  EXPECT_TRUE(build.Connect(0, 12, 1, kFitMasterUnit, 9));
  EXPECT_TRUE(build.Connect(0, 20, 5, kFitMasterUnit, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));

  const std::wstring fitted = FittingText(build.Device(0));
  const std::wstring fittedParts = FittingText(build.Device(0), false);
  SCOPED_TRACE(Platform::ToUtf8(fitted));
  // Every unit is a fit part with its channel balances, the cables are connections, and the
  // sample's units carry their network resources.
  EXPECT_NE(fitted.find(L"RESOURCE.DAIN"), std::wstring::npos);
  EXPECT_NE(fitted.find(L"connection 5 "), std::wstring::npos);
  EXPECT_NE(fitted.find(L"capacity RESOURCE.CONTROLLER_CONNECT"), std::wstring::npos);

  const std::wstring binary = app.File("Fitting.qp9");
  const std::wstring json = app.File("Fitting.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  {
    SCOPED_TRACE("the binary file");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Platform::ToUtf8(FittingText(device)), Platform::ToUtf8(fitted));
    reader.CloseProject();
  }
  for (const bool asJSON : {false, true}) {
    SCOPED_TRACE(asJSON ? "the JSON file on its own" : "the binary file on its own");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back =
        QrbTest::ReadProjectFile(asJSON ? json : binary, asJSON, app.Version(), &status);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(status, 0);
    auto* device = dynamic_cast<IBaseDevice*>(back->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    if (asJSON)
      EXPECT_EQ(Platform::ToUtf8(FittingText(device, false)), Platform::ToUtf8(fittedParts));
    else
      EXPECT_EQ(Platform::ToUtf8(FittingText(device)), Platform::ToUtf8(fitted));
  }
  EXPECT_EQ(app.ErrorLines().size(), 0u);
}

// Each unit's distance from the master unit, which the fitting finds for all units by one
// search, is what a search for that unit alone finds: for units beside the master, behind
// another unit, and not connected.
TEST(ScenarioFitting, EachUnitsDistanceFromTheMasterIsItsShortestPath) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitMADI64, 12), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitDIO8, 30), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kFitMasterUnit, 1));
  EXPECT_TRUE(build.Connect(0, 20, 5, kFitMasterUnit, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));
  IBaseDevice* device = build.Device(0);
  device->ResetFittingState();
  device->UpdateHWFitting(false);
  auto* fitter = dynamic_cast<Hwinfo_ns::THWFitter*>(device->GetCurrentFitter());
  ASSERT_NE(fitter, nullptr);

  TUnitNeighbors neighbors;
  const std::set<std::uint32_t> controllerConnect{
      Hwinfo_ns::HWTextCRC(L"RESOURCE.CONTROLLER_CONNECT")};
  TIOUnitNwCalc::GetUnitNeighbors(device, neighbors, &controllerConnect);
  std::size_t checked = 0;
  std::set<std::uint32_t> distances;
  for (auto* part : QrbTest::FitElements<Hwinfo_ns::THWFitPart>(fitter->GetFitParts())) {
    const std::uint32_t unit = part->GetID();
    std::uint32_t expected = 0;
    if (unit != kFitMasterUnit) {
      TUnitDistances alone;
      expected = TIOUnitNwCalc::SearchShortestPath(kFitMasterUnit, unit, neighbors, alone);
      if (expected == 255) expected = 0;
    }
    EXPECT_EQ(part->GetCoreDistance(), expected) << "unit " << unit;
    distances.insert(expected);
    ++checked;
  }
  EXPECT_GE(checked, 6u);
  // Units beside the master (two nodes) and apart from it (none) are among them.
  EXPECT_TRUE(distances.count(2) && distances.count(0));
  EXPECT_EQ(app.ErrorLines().size(), 0u);
}
