// What the channels of real units receive and how the device's I/O overview lists its units, in
// the scenario: a stream subscription on a stream box's input, made and cleared as undoable
// edits that undo to the byte-equal project, comes back after a save in the binary form and an
// open with its configuration under the sub-channel's address, and after a save in the JSON form
// with its text; the reopened device's overview lists the same units; the log holds no error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kRoutedStream32 = 1401;
constexpr std::uint32_t kRoutedAIO8 = 1101;
constexpr std::uint32_t kRoutedMasterUnit = 1;

TIOChannel* RoutedChannel(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  if (!channels || index >= channels->Size()) return nullptr;
  return dynamic_cast<TIOChannel*>(channels->GetByIndex(index));
}

IBaseDevice* RoutedDevice(IMPProject* project) {
  return dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

// One line per subscribed sub-channel (its configuration's ID and text), then the units the
// overview lists for inputs and outputs and for the always-visible ones. Without block IDs (the
// JSON form carries none) the stream configurations are listed by their texts, in order, and
// the overview by its counts.
std::wstring RoutingRecord(IMPProject* project, bool blockIDs = true) {
  std::wstring text;
  IBaseDevice* device = RoutedDevice(project);
  if (!device) return L"no device\n";
  TMPObjectVec* units = device->GetIOUnits();
  Bo_ns::IBOBaseVector* configs = device->GetAudio() ? device->GetAudio()->GetAES67StreamConfigs()
                                                     : nullptr;
  for (std::uint32_t i = 0; !blockIDs && configs && i < configs->Size(); ++i)
    if (auto* config = dynamic_cast<IMPObject*>(configs->GetByIndex(i)))
      text += L"stream configuration '" +
              config->AsPM()->GetPropertyText(L"Source", nullptr, L"") + L"'\n";
  for (std::uint32_t u = 0; blockIDs && units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (std::uint32_t c = 0; TIOChannel* channel = RoutedChannel(unit, c); ++c) {
      const std::wstring subscription = channel->GetPropertyText(L"DefaultSubscr", nullptr, L"");
      IAES67StreamConfig* config = channel->GetSubChannelAES67Config(0, -1);
      if (subscription.empty() && !config) continue;
      text += Platform::FormatW(L"unit %u channel %u subscribes '%s' config %u\n", u, c,
                                subscription.c_str(),
                                config ? config->AsMPO()->AsBO()->GetID() : 0u);
    }
  }
  IIOConfig* overview = device->GetIOConfig();
  for (std::uint32_t filter : {0xC0000001u, 0x4000u}) {
    Bo_ns::TObjectsList list;
    const std::uint32_t count = overview ? overview->ListUnits(filter, list, 0) : 0;
    text += Platform::FormatW(L"overview %08X lists %u:", filter, count);
    for (std::uint32_t i = 0; blockIDs && i < list.Count(); ++i)
      text += Platform::FormatW(L" %d", list.GetItem(i).GetValue());
    text += L"\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioRoutings, AStreamSubscriptionAndTheOverviewSurviveSaveAndOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kRoutedStream32, 10), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kRoutedMasterUnit, 1));
  ASSERT_NE(build.InsertUnit(0, kRoutedAIO8, 11), nullptr);

  // The first channels of the stream box are its stream inputs.
  TIOChannel* first = RoutedChannel(build.Unit(0, 10), 0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetIOType(), static_cast<std::int32_t>(IOTYPE_STREAM_IN));
  EXPECT_TRUE(build.Edit(L"Subscribe the first stream input", [&] {
    TIOChannel* channel = RoutedChannel(build.Unit(0, 10), 0);
    return channel && channel->SetPropertyText(L"DefaultSubscr", L"Studio B@Net") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Subscribe the second stream input", [&] {
    TIOChannel* channel = RoutedChannel(build.Unit(0, 10), 1);
    return channel && channel->SetPropertyText(L"DefaultSubscr", L"Studio C@Net") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Clear the second stream input", [&] {
    TIOChannel* channel = RoutedChannel(build.Unit(0, 10), 1);
    return channel && channel->SetPropertyText(L"DefaultSubscr", L"") == 1;
  }));
  EXPECT_TRUE(build.Edit(L"Subscribe the third stream input", [&] {
    TIOChannel* channel = RoutedChannel(build.Unit(0, 10), 2);
    return channel && channel->SetPropertyText(L"DefaultSubscr", L"Studio D@Net") == 1;
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = RoutingRecord(project);
  EXPECT_NE(record.find(L"channel 0 subscribes 'Studio B@Net'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"Studio C@Net"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"overview C0000001 lists 2: 10 11"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"overview 00004000 lists 1: 11"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::wstring binary = app.File("Routings.qp9");
  const std::wstring json = app.File("Routings.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  app.TakeDataFixes();
  {
    SCOPED_TRACE("the binary file");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    EXPECT_EQ(Platform::ToUtf8(RoutingRecord(opened)), Platform::ToUtf8(record));
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Platform::ToUtf8(RoutingRecord(back.get(), false)),
              Platform::ToUtf8(RoutingRecord(project, false)));
  }
  const std::vector<std::wstring> errors = app.ErrorLines();
  EXPECT_TRUE(errors.empty()) << QrbTest::JoinedLines(errors);
}
