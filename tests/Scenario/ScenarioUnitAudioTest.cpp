// The audio of real units in the scenario: units of the built-in sample get their channels and
// ranges from their parts' signals; a stereo output split into two mono channels, a channel
// labelled and a mode change that builds the inputs again, each one undo step that undoes to the byte-equal project; after a save
// in the binary and the JSON form and an open, the channels come back with their places,
// formats and labels, and the log holds no error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Audio/IOChannel.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kAudioAIO8 = 1101;
constexpr std::uint32_t kAudioDIO8 = 1201;

IBaseDevice* AudioDevice(IMPProject* project) {
  return dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

TIOChannel* AudioChannel(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  return channels && index < channels->Size()
             ? dynamic_cast<TIOChannel*>(channels->GetByIndex(index))
             : nullptr;
}

// One line per range and channel of the device's units: place, format and label. Without block
// IDs (the JSON form carries none) the channels are named by their place in the list.
std::wstring AudioRecord(IMPProject* project, bool blockIDs) {
  std::wstring text;
  IBaseDevice* device = AudioDevice(project);
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(u));
    if (!unit) continue;
    for (std::uint32_t r = 0; r < unit->GetAudioIDProviderCount(); ++r)
      if (IAudioIDProvider* range = unit->GetAudioIDProvider(r))
        text += Platform::FormatW(L"unit %u range %u type %u at %u count %u out %d\n", u,
                                  blockIDs ? range->AsBlockObject()->GetID() : r,
                                  range->GetProviderType(), range->GetStartAddress(),
                                  range->GetCount(), range->IsOutput() ? 1 : 0);
    for (std::uint32_t c = 0; TIOChannel* channel = AudioChannel(unit, c); ++c) {
      IAudioIDProvider* own = channel->GetChannelProvider();
      text += Platform::FormatW(
          L"unit %u channel %u at %u format %u '%ls' in unit %d\n", u,
          blockIDs ? channel->GetID() : c, own ? own->GetStartAddress() : 0,
          own ? own->GetFormat() : 9, channel->TMPObject::GetLabel()->GetText().c_str(),
          channel->HasUnitProvider() ? 1 : 0);
    }
  }
  return text;
}

}  // namespace

TEST(ScenarioUnitAudio, ChannelsFromThePartsSignalsSurviveEditsTheSaveAndTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAudioAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAudioDIO8, 11), nullptr);
  {
    auto* unit = dynamic_cast<TIOUnit*>(build.Unit(0, 10));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetChannels()->Size(), 12u);
    EXPECT_EQ(unit->GetAudioIDProviderCount(), 2u);
  }

  EXPECT_TRUE(build.Edit(L"Split the first output of unit 10", [&] {
    auto* unit = dynamic_cast<TIOUnit*>(build.Unit(0, 10));
    IMPChannel* channel = AudioChannel(unit, 8);
    return unit && channel && unit->SetChannelStereo(channel, false) &&
           unit->GetChannels()->Size() == 13;
  }));
  EXPECT_TRUE(build.Edit(L"Label the second input of unit 10", [&] {
    TIOChannel* channel = AudioChannel(build.Unit(0, 10), 1);
    return channel && channel->SetLabel(L"Vocals", true);
  }));
  EXPECT_TRUE(build.SetModeBits(0, 10, 0x5, 0xFFFFFFFF));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = AudioRecord(project, true);
  EXPECT_NE(record.find(L"'Mic 1'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"format 0 'Out 1' in unit 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"in unit 0"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::wstring binary = app.File("UnitAudio.qp9");
  const std::wstring json = app.File("UnitAudio.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  app.TakeDataFixes();
  {
    SCOPED_TRACE("the binary file");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    EXPECT_EQ(Platform::ToUtf8(AudioRecord(opened, true)), Platform::ToUtf8(record));
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Platform::ToUtf8(AudioRecord(back.get(), false)),
              Platform::ToUtf8(AudioRecord(project, false)));
  }
  const std::vector<std::wstring> errors = app.ErrorLines();
  EXPECT_TRUE(errors.empty()) << QrbTest::JoinedLines(errors);
}
