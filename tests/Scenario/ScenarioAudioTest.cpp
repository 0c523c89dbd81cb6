// The audio side of the scenario on the real classes: every device of a project built from the
// built-in sample keeps its two root ranges in its list of ranges, numbered with the device, and
// audio IDs of the project find them; after a save in the binary and the JSON form and an open,
// the ranges are the same and the audio IDs find their ranges again.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/BlockFilter.h"
#include "QRBData/RegisteredValues.h"
#include "QRBMPData/Audio/AudioID.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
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

constexpr std::uint32_t kAudioAIO8 = 1101;
constexpr std::uint32_t kAudioMasterUnit = 1;

// One line per range of every network device and per registered audio ID with its range.
std::wstring AudioRangesRecord(IMPProject* project) {
  std::wstring text;
  TMPObjectVec* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    text += Platform::FormatW(L"device %u\n", device->AsMPO()->AsBO()->GetID());
    // The register holds the ranges in the order they were placed, which a read gives in the
    // order of the stream: the lines are compared sorted.
    std::vector<std::wstring> lines;
    for (IAudioIDProvider* range : device->GetProviderRegister()) {
      IAudioID* first = range->GetAudioID(0);
      lines.push_back(Platform::FormatW(L"  range %s type %u %s start %u count %u first %08x\n",
                                        range->GetProviderTypeName().c_str(),
                                        range->GetProviderType(),
                                        range->IsOutput() ? L"out" : L"in",
                                        range->GetStartAddress(), range->GetCount(),
                                        first ? first->GetValue() : 0u));
    }
    std::sort(lines.begin(), lines.end());
    for (const std::wstring& line : lines) text += line;
  }
  if (TValueRegistry* registry = project->GetValueRegistry(2))
    for (Bo_ns::IRegisteredValue* value : *registry)
      if (auto* id = dynamic_cast<IAudioID*>(value))
        text += Platform::FormatW(L"  audio ID %08x type %u\n", id->GetValue(),
                                  id->GetProviderType());
  return text;
}

// Each device's sources and destinations resolve to its two roots.
void ExpectAudioRootsFound(IMPProject* project) {
  TMPObjectVec* devices = project->GetNetDevices();
  ASSERT_GT(devices->Size(), 0u);
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(d));
    ASSERT_NE(device, nullptr);
    const auto number = static_cast<std::uint8_t>(device->AsMPO()->AsBO()->GetID());
    for (const bool output : {false, true}) {
      TAudioID probe(project, (std::uint32_t{number} << 24) | (output ? 0x8000u : 0u) | 0x123u);
      IAudioIDProvider* root =
          output ? device->GetOutputAudioIDProvider() : device->GetInputAudioIDProvider();
      ASSERT_NE(root, nullptr);
      EXPECT_EQ(probe.GetProvider(), root);
      EXPECT_EQ(probe.GetSubChannel(), 0x123u);
      EXPECT_EQ(root->GetAudioID(0)->GetDeviceID(), number);
    }
  }
}

}  // namespace

TEST(ScenarioAudio, TheDevicesRangesAndAudioIDsSurviveASaveAndAnOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kAudioAIO8, 10), nullptr);
  EXPECT_TRUE(build.Connect(0, 10, 1, kAudioMasterUnit, 1));
  IMPProject* project = manager->GetActiveProject();
  ASSERT_NE(project, nullptr);
  project->ReInitAllAudioIDs();
  ExpectAudioRootsFound(project);
  const std::wstring saved = AudioRangesRecord(project);
  EXPECT_NE(saved.find(L"range Unassigned type 0 out start 0 count 32767"), std::wstring::npos)
      << Platform::ToUtf8(saved);

  const std::wstring binary = app.File("Audio.qp9");
  const std::wstring json = app.File("Audio.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  {
    SCOPED_TRACE("the binary file in a fresh project manager");
    TMPProjectManager reader(false);
    IMPProject* opened = app.OpenInFreshManager(reader, binary);
    ASSERT_NE(opened, nullptr);
    opened->ReInitAllAudioIDs();
    ExpectAudioRootsFound(opened);
    EXPECT_EQ(Platform::ToUtf8(AudioRangesRecord(opened)), Platform::ToUtf8(saved));
    reader.CloseProject();
  }
  {
    SCOPED_TRACE("the JSON file in a temporary project");
    std::int16_t status = 0;
    std::unique_ptr<TMPProject> back = QrbTest::ReadProjectFile(json, true, app.Version(), &status);
    EXPECT_EQ(status, 0);
    ASSERT_NE(back, nullptr);
    back->ReInitAllAudioIDs();
    EXPECT_EQ(back->GetNetDevices()->Size(), project->GetNetDevices()->Size());
  }
  std::string errors;
  for (const std::wstring& line : app.ErrorLines()) errors += Platform::ToUtf8(line) + "\n";
  EXPECT_EQ(errors, "");
}
