// The real fitter on the scenario's device: powered by a PSU-48 on the core's power input and
// with the core's channels taking the AIO-8's inputs and outputs, the device fits, and the
// project opened again from each file fits with the same answer and messages. A fader on no
// frame then lacks its mount and its power: its shortage leads the messages and the routing
// tables are not updated.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HWDB/XMLParser/Fitter/HWFitterIntf.h"
#include "HWDB/XMLParser/Store/HWConfigPart.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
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
constexpr std::uint32_t kFitterPSU48 = 1501;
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
  IIOUnit* aio = build.InsertUnit(0, kFitterAIO8, 10);
  ASSERT_NE(aio, nullptr);
  // The AIO-8's eight line inputs and four stereo outputs are channels that the core must take.
  auto* aioPart = dynamic_cast<Hwinfo_ns::IHWConfigPart*>(aio);
  ASSERT_NE(aioPart, nullptr);
  EXPECT_EQ(aioPart->GetChannelBalance(0), -8);
  EXPECT_EQ(aioPart->GetChannelBalance(1), -8);
  ASSERT_NE(build.InsertUnit(0, kFitterFrame4, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitterFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kFitterPSU48, 30), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kFitterCore, 1));
  EXPECT_TRUE(build.Connect(0, 20, 5, kFitterCore, 11));
  EXPECT_TRUE(build.Connect(0, 21, 1, 20, 1));
  EXPECT_TRUE(build.Connect(0, 30, 1, kFitterCore, 12));

  const std::string fitted = FitterAnswer(build.Device(0));
  // The core takes the PSU's 48 V and feeds the AIO-8 over NET 1 and the fader over the console
  // link and the frame's controller; the DSP module sits in the core's DSP slot.
  EXPECT_EQ(fitted, "4\n\n") << fitted;
  EXPECT_EQ(build.Device(0)->GetFittingState(), Hwinfo_ns::HWFIT_STATE_FITTED);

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
    // The JSON form keeps each cable at its ports: its units fit as the binary form's do.
    SCOPED_TRACE("the JSON file on its own");
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version());
    ASSERT_NE(back, nullptr);
    auto* device = dynamic_cast<IBaseDevice*>(back->GetNetDevices()->GetByIndex(0));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(FitterAnswer(device), fitted);
  }
  EXPECT_EQ(app.ErrorLines().size(), 0u);
  Bo_ns::TObjectsList fittedRouting;
  EXPECT_TRUE(build.Device(0)->UpdateRoutingTables(&fittedRouting));
  EXPECT_EQ(fittedRouting.Count(), 0u);

  // A second fader on no frame lacks the mounting place and the power that a frame's slot and
  // controller provide.
  ASSERT_NE(build.InsertUnit(0, kFitterFader4, 22), nullptr);
  const std::string failed = FitterAnswer(build.Device(0));
  EXPECT_EQ(failed.rfind("3\nModule (no mixer) ORX Fader-4-2 : shortage in ", 0), 0u) << failed;
  EXPECT_EQ(build.Device(0)->GetFittingState(), Hwinfo_ns::HWFIT_STATE_FAILED);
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
