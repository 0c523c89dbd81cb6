// The I/O channels of a real unit in the scenario: the channels of a unit of the built-in
// sample, each edit (a label change, settings) one undo step that undoes to the
// byte-equal project; after a save in the binary and the JSON form and an open, the channels
// come back with their labels and settings, the device's ID list names the same signals, the
// audio IDs of the reopened device are valid and one of a device not in the project is cleared,
// and the log holds no error beside that repair.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/UndoManager.h"
#include "QRBData/ResultInfo.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Audio/IOChannel.h"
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

constexpr std::uint32_t kChannelStream32 = 1401;
constexpr std::uint32_t kChannelMasterUnit = 1;

TIOChannel* ChannelOf(IIOUnit* unit, std::uint32_t index) {
  Bo_ns::IBOBaseVector* channels = unit ? unit->GetChannels() : nullptr;
  if (!channels || index >= channels->Size()) return nullptr;
  return dynamic_cast<TIOChannel*>(channels->GetByIndex(index));
}

// One line per channel of the device's units: its label, settings and type name.
std::wstring ChannelRecord(IMPProject* project) {
  std::wstring text;
  auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (std::uint32_t c = 0; TIOChannel* channel = ChannelOf(unit, c); ++c)
      text += Platform::FormatW(L"unit %u channel %u '%s' data %04x data2 %04x dither %u\n", u, c,
                                channel->TMPObject::GetLabel()->GetText().c_str(),
                                channel->GetData(), channel->GetData2(),
                                channel->GetPropertyUInt8(L"Dither"));
  }
  return text;
}

// The channels of the first device's units, in their order.
std::vector<TIOChannel*> DeviceChannels(IMPProject* project) {
  std::vector<TIOChannel*> found;
  auto* device = dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
  TMPObjectVec* units = device ? device->GetIOUnits() : nullptr;
  for (std::uint32_t u = 0; units && u < units->Size(); ++u) {
    auto* unit = dynamic_cast<IIOUnit*>(units->GetByIndex(u));
    for (std::uint32_t c = 0; TIOChannel* channel = ChannelOf(unit, c); ++c)
      found.push_back(channel);
  }
  return found;
}

IBaseDevice* ChannelDevice(IMPProject* project) {
  return dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0));
}

std::string ChannelIDList(IMPProject* project) {
  std::vector<std::wstring> lines;
  if (IBaseDevice* device = ChannelDevice(project)) device->ExportIDList(&lines);
  return QrbTest::JoinedLines(lines);
}

}  // namespace

TEST(ScenarioIOChannel, ChannelsOfARealUnitKeepTheirLabelsAndSettingsThroughSaveAndOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kChannelStream32, 10), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kChannelMasterUnit, 1));

  // The unit has the channels of its part's signals.
  ASSERT_NE(ChannelOf(build.Unit(0, 10), 1), nullptr);
  EXPECT_TRUE(build.Edit(L"Label the first channel", [&] {
    TIOChannel* channel = ChannelOf(build.Unit(0, 10), 0);
    return channel && channel->SetLabel(L"Studio A", true);
  }));
  EXPECT_TRUE(build.Edit(L"Settings of the second channel", [&] {
    TIOChannel* channel = ChannelOf(build.Unit(0, 10), 1);
    if (!channel) return false;
    build.Project()->GetUndoManager()->SaveObject(channel, L"Set IOChannel Values", L"", L"");
    return channel->SetPropertyUInt8(L"Dither", 2) != 0 &&
           channel->SetPropertyInt8(L"Headroom", -6) != 0 &&
           channel->SetPropertyUInt8(L"AudioGroup", 3) != 0;
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = ChannelRecord(project);
  EXPECT_NE(record.find(L"'Studio A'"), std::wstring::npos) << Platform::ToUtf8(record);
  // The low byte of "Data2" is the channel's level, which the device sets.
  EXPECT_NE(record.find(L"data fa02 data2 03"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  const std::string idList = ChannelIDList(project);
  EXPECT_NE(idList.find("[Audio."), std::string::npos) << idList;
  const std::wstring binary = app.File("Channels.qp9");
  const std::wstring json = app.File("Channels.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  app.TakeDataFixes();
  {
    SCOPED_TRACE("the binary file");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(app.TakeDataFixes(), 0) << "the open had to fix the data";
    // Nobody asked the opened channels for their properties: their tables wait. Made when first
    // asked, each gives the values of the channel that was saved.
    const std::vector<TIOChannel*> saved = DeviceChannels(project);
    const std::vector<TIOChannel*> read = DeviceChannels(opened);
    ASSERT_EQ(read.size(), saved.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_FALSE(read[i]->MadeOnDemand()) << "channel " << i;
      // The channels hold one class description between them.
      EXPECT_EQ(read[i]->GetClassInfo(), read[0]->GetClassInfo()) << "channel " << i;
      EXPECT_TRUE(*read[i]->GetClassInfo()->GetClassID() == CLSID_TIOChannel) << "channel " << i;
      EXPECT_EQ(Platform::ToUtf8(read[i]->GetValuesText()),
                Platform::ToUtf8(saved[i]->GetValuesText()))
          << "channel " << i;
      EXPECT_TRUE(read[i]->MadeOnDemand()) << "channel " << i;
    }
    EXPECT_EQ(Platform::ToUtf8(ChannelRecord(opened)), Platform::ToUtf8(record));
    EXPECT_EQ(ChannelIDList(opened), idList);
    IBaseDevice* device = ChannelDevice(opened);
    ASSERT_NE(device, nullptr);
    const std::uint32_t number = device->AsMPO()->AsBO()->GetID();
    TAudioID input(opened, (number << AUDIOID_DEVICE_SHIFT) | 5u);
    EXPECT_EQ(input.IsDataValid(), 1);
    EXPECT_EQ(input.GetName(1, 1, 1, 0).rfind(device->AsMPO()->GetDescriptionText() + L".", 0), 0u);
    TAudioID foreign(opened, (99u << AUDIOID_DEVICE_SHIFT) | 5u);
    Bo_ns::TQRBResultInfo info(nullptr);
    EXPECT_EQ(foreign.FixDataValue(&info, 0), 1);
    EXPECT_TRUE(foreign.IsEmpty());
    EXPECT_EQ(info.GetMessage(nullptr),
              L"AudioID (unknown) (63000005) refers to an unknown device with ID 99 (Cleared)");
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Platform::ToUtf8(ChannelRecord(back.get())), Platform::ToUtf8(record));
  }
  // The one repair asked for above is logged as an error; nothing else is.
  const std::vector<std::wstring> errors = app.ErrorLines();
  ASSERT_EQ(errors.size(), 1u) << QrbTest::JoinedLines(errors);
  EXPECT_NE(errors[0].find(L"refers to an unknown device with ID 99 (Cleared)"), std::wstring::npos);
}
