// The logic of real units end to end: the inputs of a network device's units provide logic
// signals, an output takes one as its source in an edit that undoes to the byte-equal project,
// the project is saved in the binary and the JSON form and opened again with the same signals
// and sources; a source that names a device the project does not have is cleared by the repair
// of the open, which says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Logic/LogicID.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kLogicAIO8 = 1101;
constexpr std::uint32_t kLogicCore = 1;

ILogicProviderID* InputProvider(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* gpis = unit ? unit->GetGPIs() : nullptr;
  if (!gpis || index >= gpis->Size()) return nullptr;
  auto* providing = dynamic_cast<ILogicIDProviding*>(gpis->GetByIndex(index));
  return providing ? providing->GetLogicProvider(0, 0) : nullptr;
}

TLogicID* OutputSource(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* gpos = unit ? unit->GetGPOs() : nullptr;
  if (!gpos || index >= gpos->Size()) return nullptr;
  auto* output = dynamic_cast<IMPObject*>(gpos->GetByIndex(index));
  return output ? GetLogicIDProperty(output->AsPM(), L"Source") : nullptr;
}

// One line per input signal and output source of the device's units, in list order. Without
// block IDs (the JSON form carries none, so the device has no number yet) an input shows its
// address only.
std::wstring LogicRecord(IMPProject* project, bool blockIDs = true) {
  std::wstring text;
  auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    if (!unit) continue;
    for (std::uint32_t i = 0; ILogicProviderID* provider = InputProvider(unit, i); ++i)
      text += Platform::FormatW(L"unit %u GPI %u: %08X\n", u, i,
                                blockIDs ? provider->GetFirstLogicID()->GetValue()
                                         : provider->GetFirstAddress());
    for (std::uint32_t i = 0; TLogicID* source = OutputSource(unit, i); ++i)
      text += Platform::FormatW(L"unit %u GPO %u: source %08X\n", u, i, source->GetValue());
  }
  return text;
}

}  // namespace

TEST(ScenarioLogic, AnOutputsSourceNamesAnInputAndBothSurviveTheSaveAndTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kLogicAIO8, 10), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kLogicCore, 1));

  // The core's second input drives the unit's first output, taken on its raising flank.
  EXPECT_TRUE(build.Edit(L"Output 1 of unit 10 from input 2 of the core", [&] {
    TLogicID* source = OutputSource(build.Unit(0, 10), 0);
    ILogicProviderID* input = InputProvider(build.Unit(0, kLogicCore), 1);
    if (!source || !input) return false;
    const bool assigned = source->Assign(input->GetFirstLogicID()->AsClass());
    return assigned && source->SetFlankType(2);
  }));
  IMPProject* project = manager->GetActiveProject();
  // The program's project hears of every logic ID that ends, but not of a detached one.
  struct TRecordingObserver : IIDChangeObserver {
    void IDChanged(std::uint32_t kind, ILogicID*, ILogicProviderID*) override {
      kinds.push_back(kind);
    }
    std::vector<std::uint32_t> kinds;
  } observer;
  project->AddIDChangeObserver(&observer);
  {
    Bo_ns::IBlockObject* owner = build.Unit(0, 10)->AsMPO()->AsBO();
    TLogicID ending(owner, project->GetValueRegistry(1), L"Temp", 0);
    TLogicID detached(owner, project->GetValueRegistry(1), L"Temp", LOGICID_DETACHED);
  }
  project->RemoveIDChangeObserver(&observer);
  EXPECT_EQ(observer.kinds, std::vector<std::uint32_t>{1});
  TLogicID* source = OutputSource(build.Unit(0, 10), 0);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsAssigned());
  EXPECT_EQ(source->GetFlankType(), 2);
  EXPECT_EQ(source->GetProviderType(), 2);
  const std::wstring record = LogicRecord(project);
  EXPECT_NE(record.find(Platform::FormatW(L"source %08X", source->GetValue())), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "Logic", [](IMPProject* opened, bool blockIDs) {
    return LogicRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioLogic, ASourceOfAnUnknownDeviceIsClearedByTheRepairOfTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kLogicAIO8, 10), nullptr);
  TLogicID* source = OutputSource(build.Unit(0, 10), 0);
  ASSERT_NE(source, nullptr);
  // As a file of another installation would name it: stored as it stands.
  *source->GetValueRef() = 0x09000005;
  const std::wstring file = app.File("Foreign.qp9");
  ASSERT_TRUE(manager->SaveProject(file, false, true));
  app.TakeDataFixes();

  TMPProjectManager reader(false);
  IMPProject* opened = app.OpenInFreshManager(reader, file);
  ASSERT_NE(opened, nullptr);
  EXPECT_GE(app.TakeDataFixes(), 1);
  auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
  ASSERT_NE(device, nullptr);
  TLogicID* cleared = OutputSource(device->GetIOUnit(10), 0);
  ASSERT_NE(cleared, nullptr);
  EXPECT_EQ(cleared->GetValue(), 0u);
  bool reported = false;
  for (const std::wstring& line : app.LogLines())
    reported = reported || line.find(L"refers to an unknown device with ID 9 (Cleared)") !=
                               std::wstring::npos;
  EXPECT_TRUE(reported);
  reader.CloseProject();
}
