// What the channels of real units receive and send and how the device's I/O overview lists its
// units, in the scenario: a stream subscription on a stream box's input and the output routings
// of a MADI box's and an analogue box's outputs, made and cleared as undoable edits that undo
// to the byte-equal project, come back after a save in the binary form and an open (and in each
// block format, read with the open's after-load procedures) under their sub-channels'
// addresses, and after a save in the JSON form with their texts; the reopened device's
// overview lists the same units; the log holds no error.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/ObjectsList.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/AudioIntf.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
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
constexpr std::uint32_t kRoutedMADI64 = 1301;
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
// The "Source" texts name signals through the providers that an open registers; a project read
// on its own, without the open's procedures, shows the sources' values instead.
std::wstring RoutingRecord(IMPProject* project, bool blockIDs = true, bool sourceTexts = true) {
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
  // A routing's ID is its output's address: without block IDs the routings are only counted.
  Bo_ns::IBOBaseVector* routings =
      device->GetAudio() ? device->GetAudio()->GetOutputRoutings() : nullptr;
  if (!blockIDs) text += Platform::FormatW(L"%u routings\n", routings ? routings->Size() : 0u);
  for (std::uint32_t u = 0; blockIDs && units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (std::uint32_t c = 0; TIOChannel* channel = RoutedChannel(unit, c); ++c) {
      // An input that shares an output's address counts as routed as well: only outputs show.
      if (channel->GetAudioID(0).IsOutput() && channel->HasOutputRouting()) {
        text += Platform::FormatW(L"unit %u channel %u '%s' routed", u, c,
                                  channel->TMPObject::GetLabel()->GetText().c_str());
        if (sourceTexts)
          text += L" from '" + channel->GetPropertyText(L"Source", nullptr, L"") + L"'";
        text += L" at";
        for (std::uint32_t n = 0; n < 2; ++n)
          if (IOutputRouting* routing = channel->GetSubChannelOutputRouting(n, -1))
            text += Platform::FormatW(L" %08X<-%08X", routing->AsBO()->GetID(),
                                      routing->GetSource()->GetValue());
        text += L"\n";
      }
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

TEST(ScenarioRoutings, AStreamSubscriptionOutputRoutingsAndTheOverviewSurviveSaveAndOpen) {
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
  // Routings serve card I/O outputs, as the MADI box's are: its first output takes the pair of
  // its first input, the second one the left sides of inputs 2 and 3, and then loses its right
  // side again.
  ASSERT_NE(build.InsertUnit(0, kRoutedMADI64, 12), nullptr);
  const auto madiChannels = [&](bool output) {
    std::vector<TIOChannel*> list;
    for (std::uint32_t c = 0; TIOChannel* channel = RoutedChannel(build.Unit(0, 12), c); ++c)
      if (channel->GetAudioID(0).IsOutput() == output) list.push_back(channel);
    return list;
  };
  ASSERT_GE(madiChannels(true).size(), 2u);
  ASSERT_GE(madiChannels(false).size(), 3u);
  EXPECT_TRUE(build.Edit(L"Route the pair of input 1 to output 1", [&] {
    TIOChannel* out = madiChannels(true)[0];
    TAudioID left = madiChannels(false)[0]->GetAudioID(0);
    TAudioID right = madiChannels(false)[0]->GetAudioID(1);
    return out->SetSubChannelSource(&left, 0) && out->SetSubChannelSource(&right, 1);
  }));
  EXPECT_TRUE(build.Edit(L"Route the left sides of inputs 2 and 3 to output 2", [&] {
    TIOChannel* out = madiChannels(true)[1];
    TAudioID second = madiChannels(false)[1]->GetAudioID(0);
    TAudioID third = madiChannels(false)[2]->GetAudioID(0);
    return out->SetSubChannelSource(&second, 0) && out->SetSubChannelSource(&third, 1);
  }));
  EXPECT_TRUE(build.Edit(L"Clear the right side of output 2", [&] {
    TAudioID none(build.Project(), 0u);
    return madiChannels(true)[1]->SetSubChannelSource(&none, 1);
  }));
  EXPECT_TRUE(build.Edit(L"Route the left side of input 3 to the right side of output 2", [&] {
    TAudioID third = madiChannels(false)[2]->GetAudioID(0);
    return madiChannels(true)[1]->SetSubChannelSource(&third, 1);
  }));

  // An analogue box's outputs are unit outputs as well: its first output takes the box's first
  // two line inputs.
  const auto aioChannels = [&](bool output) {
    std::vector<TIOChannel*> list;
    for (std::uint32_t c = 0; TIOChannel* channel = RoutedChannel(build.Unit(0, 11), c); ++c)
      if (channel->GetAudioID(0).IsOutput() == output) list.push_back(channel);
    return list;
  };
  ASSERT_FALSE(aioChannels(true).empty());
  ASSERT_GE(aioChannels(false).size(), 2u);
  EXPECT_TRUE(build.Edit(L"Route lines 1 and 2 of the AIO-8 to its first output", [&] {
    TIOChannel* out = aioChannels(true)[0];
    TAudioID line1 = aioChannels(false)[0]->GetAudioID(0);
    TAudioID line2 = aioChannels(false)[1]->GetAudioID(0);
    return out->SetSubChannelSource(&line1, 0) && out->SetSubChannelSource(&line2, 1);
  }));
  // An input takes no routing.
  {
    TAudioID line1 = aioChannels(false)[0]->GetAudioID(0);
    EXPECT_FALSE(aioChannels(false)[1]->SetSubChannelSource(&line1, 0));
  }

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = RoutingRecord(project);
  EXPECT_NE(record.find(L"'Line 1' routed from 'XLR 1 IN : Line 1 + XLR 2 IN : Line 2' at"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // A pair shows once, unrelated halves both with their sides.
  EXPECT_NE(record.find(L"'MADI in 1' routed from ' IN.MADI in 1 : MADI in 1' at"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"routed from ' IN.MADI in 2 L : MADI in 2 L +  IN.MADI in 3 L : MADI in 3 L'"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"channel 0 subscribes 'Studio B@Net'"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"Studio C@Net"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"overview C0000001 lists 3: 10 11 12"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"overview 00004000 lists 2: 11 12"), std::wstring::npos)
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
    // The open removed no routing: it reports none.
    Bo_ns::IQRBResultInfos* infos =
        opened->GetExtraData() ? opened->GetExtraData()->GetResultInfos() : nullptr;
    ASSERT_NE(infos, nullptr);
    EXPECT_EQ(infos->GetText().find(L"invalid OutputRoutings"), std::wstring::npos)
        << Platform::ToUtf8(infos->GetText());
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
  // Each read on its own runs the open's after-load procedures, which keep only the routings
  // of unit outputs.
  app.ExpectTheSameInEveryBlockFormat(
      project,
      [](IMPProject* back, bool blockIDs) { return RoutingRecord(back, blockIDs, false); },
      true);
  const std::vector<std::wstring> errors = app.ErrorLines();
  EXPECT_TRUE(errors.empty()) << QrbTest::JoinedLines(errors);
}
