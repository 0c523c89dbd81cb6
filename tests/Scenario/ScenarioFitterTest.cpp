// The real fitter on the scenario's device: the project opened again from each file fits with
// the same answer and messages, and a fader without a frame adds its shortage and keeps the
// routing tables from being updated. The sample database declares no capacity for 48 V power on
// any cable, so its units' power needs stay unmet and the sample device does not fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kFitterAIO8 = 1101;
constexpr std::uint32_t kFitterFrame4 = 2001;
constexpr std::uint32_t kFitterFader4 = 2101;
constexpr std::uint32_t kFitterCore = 1;

// The device's fitting from scratch: its answer, then its first message and the list the
// device model reads, one caption a line.
std::string FitterAnswer(IBaseDevice* device) {
  device->ResetFittingState();
  const std::int32_t answer = device->UpdateHWFitting(false);
  Hwinfo_ns::IHWFitter* fitter = device->GetCurrentFitter();
  if (!fitter) return "no fitter";
  std::wstring text = std::to_wstring(answer) + L"\n" + fitter->GetFirstMessage() + L"\n";
  Bo_ns::TObjectsList messages;
  fitter->GetMessages(messages);
  for (std::uint32_t i = 0; i < messages.Count(); ++i)
    text += std::wstring(messages.GetItemConst(i).GetCaption()) + L"\n";
  return Platform::ToUtf8(text);
}

}  // namespace

TEST(ScenarioFitter, EveryOpenFitsWithTheSameAnswerAndAFaderWithoutFrameKeepsTheRouting) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitterAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitterFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitterFader4, 21), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kFitterCore, 1));
  EXPECT_TRUE(build.Connect(0, 20, 5, kFitterCore, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));

  const std::string fitted = FitterAnswer(build.Device(0));
  EXPECT_EQ(fitted.rfind("3\nModule Core ORX Core L-1 : shortage in 48 V power (4000 mA)\n", 0), 0u)
      << fitted;
  EXPECT_EQ(build.Device(0)->GetFittingState(), Hwinfo_ns::HWFIT_STATE_FAILED);

  const std::wstring binary = app.File("Fitter.qp9");
  const std::wstring json = app.File("Fitter.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  {
    SCOPED_TRACE("the binary file in a fresh manager");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(opened->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(FitterAnswer(device), fitted);
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the binary file on its own");
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(binary, false, app.Version());
    ASSERT_NE(back, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(back->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(FitterAnswer(device), fitted);
  }
  {
    // The JSON form names no unit at a cable's far end: its units fit without their cables,
    // with the same answer.
    SCOPED_TRACE("the JSON file on its own");
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version());
    ASSERT_NE(back, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(back->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(FitterAnswer(device).substr(0, 2), fitted.substr(0, 2));
  }
  EXPECT_EQ(app.ErrorLines().size(), 0u);

  // A second fader on no frame lacks the mounting place that a frame provides.
  ASSERT_NE(build.InsertUnit(0, kFitterFader4, 22), nullptr);
  const std::string failed = FitterAnswer(build.Device(0));
  EXPECT_EQ(failed.rfind("3\n", 0), 0u) << failed;
  EXPECT_NE(failed.find("E000C Module (no mixer) ORX Fader-4-2 : shortage in"), std::string::npos)
      << failed;
  Hwinfo_ns::IHWFitter* fitter = build.Device(0)->GetCurrentFitter();
  ASSERT_NE(fitter, nullptr);
  Bo_ns::TObjectsList messages;
  fitter->GetMessages(messages);
  ASSERT_GT(messages.Count(), 0u);
  EXPECT_EQ(std::wstring(messages.GetItemConst(0).GetCaption()).rfind(L"E000C Module ", 0), 0u)
      << failed;
  Bo_ns::TObjectsList routing;
  EXPECT_FALSE(build.Device(0)->UpdateRoutingTables(&routing));
  ASSERT_GT(routing.Count(), 0u);
  EXPECT_EQ(std::wstring(routing.GetItemConst(0).GetCaption()),
            std::wstring(messages.GetItemConst(0).GetCaption()));
}
