// The DSPs of the scenario's device on the real classes: its DSP module of the built-in sample
// database gives DSPs with the capacities of the module's slots, and the program's start read the
// built-in cost table. None of it is stored: the project opened again from each file
// rebuilds the same DSPs with the same capacities.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBDSPData/DSPFunctionsInfoIntf.h"
#include "QRBMPData/DSP/DSP.h"
#include "QRBMPData/DSP/DSPFunctions.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kScenarioDSPModule = 3101;  // "ORX DSP-2"

// Every DSP module of the device with its DSPs, built as the fitting builds them (ID module
// number x 256 + index, the module's InitDSP), and each DSP's capacity and free figure. Without
// IDs (the JSON form carries no unit IDs) the modules and DSPs by their order.
std::wstring DSPText(IBaseDevice* device, bool withIDs = true) {
  Bo_ns::TObjectsList modules;
  device->ListDSPModules(&modules);
  TMPObjectVec dsps(&CLSID_TDSP, nullptr, 2, L"DSP", 0);
  std::wstring text;
  for (std::uint32_t m = 0; m < modules.Count(); ++m) {
    auto* unit = dynamic_cast<IIOUnit*>(modules.GetItem(m).GetBlockObject());
    TDSPModule* module = unit ? unit->AsDSPModule() : nullptr;
    if (!module) continue;
    const TDSPModuleChannels channels = module->GetChannelCapacity();
    text += Platform::FormatW(L"module %u: %d DSPs, %d in, %d out\n",
                              withIDs ? module->GetModuleNumber() : m, module->GetDSPCount(),
                              channels.Get(0), channels.Get(1));
    for (std::int32_t i = 0; i < module->GetDSPCount(); ++i) {
      auto* dsp = new TDSP(&dsps);
      dsps.InsertElem(static_cast<std::uint32_t>(-1), dsp, true);
      dsp->SetID(module->GetModuleNumber() * 256 + static_cast<std::uint32_t>(i), 0);
      module->InitDSP(dsp);
      text += Platform::FormatW(L"  DSP %04X %s figure %.4f\n",
                                withIDs ? dsp->GetID() : static_cast<std::uint32_t>(i),
                                dsp->GetCapacity().Format().c_str(), dsp->GetFreeFigure());
    }
  }
  dsps.Clear();
  return text;
}

}  // namespace

TEST(ScenarioDSP, TheDeviceBuildsTheSameDSPsWithTheSameCapacitiesInEveryFormat) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  // The program's start read the built-in cost table.
  std::wstring label;
  EXPECT_TRUE(Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionLabel(0x1200, 0x04, label));
  EXPECT_EQ(label, L"Fixed Processing");
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kScenarioDSPModule, 30), nullptr);

  const std::wstring built = DSPText(build.Device(0));
  const std::wstring builtInOrder = DSPText(build.Device(0), false);
  SCOPED_TRACE(Platform::ToUtf8(built));
  EXPECT_NE(built.find(L"module 30: 2 DSPs, 128 in, 128 out"), std::wstring::npos);
  EXPECT_NE(built.find(L"DSP 1E01 # 64 MCPI: 4096 MDPI: 8192 MPlug:65536 Ticks: 2000(500)"),
            std::wstring::npos);

  const std::wstring binary = app.File("DSPs.qp9");
  const std::wstring json = app.File("DSPs.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  {
    SCOPED_TRACE("the binary file");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(Platform::ToUtf8(DSPText(device)), Platform::ToUtf8(built));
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
    EXPECT_EQ(Platform::ToUtf8(DSPText(device, !asJSON)),
              Platform::ToUtf8(asJSON ? builtInOrder : built));
  }
  EXPECT_EQ(app.ErrorLines().size(), 0u);
}
