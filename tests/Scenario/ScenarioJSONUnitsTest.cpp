// A project of real sample devices read back from its JSON form, which carries no block IDs:
// every unit comes back (the device's unit check finds each by its ID, so a read that left
// them all at ID 0 lost the core, the DSP and the frame), every unit has an ID of its own and
// the mixer builds the console list that the binary form's read builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"

namespace {

constexpr std::uint32_t kJsonUnitsAIO8 = 1101;
constexpr std::uint32_t kJsonUnitsFrame = 2001;
constexpr std::uint32_t kJsonUnitsFader4 = 2101;

// Per device: its units in list order (part type and label) and its first mixer's consoles.
std::wstring JsonUnitsRecord(Mpd_ns::IMPProject* project) {
  if (!project) return L"<no project>";
  std::wstring text;
  Mpd_ns::TMPObjectVec* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
    text += Platform::FormatW(L"device %u units %u\n", d, units->Size());
    for (std::uint32_t i = 0; i < units->Size(); ++i) {
      auto* unit = dynamic_cast<Mpd_ns::TIOUnit*>(units->GetByIndex(i));
      if (unit)
        text += Platform::FormatW(L"  type %u '%s'\n", unit->GetTypeID(),
                                  unit->GetLabelText().c_str());
    }
    auto* mixer = dynamic_cast<Mpd_ns::TVirtualMixer*>(device->GetVirtualMixer(0));
    if (mixer) text += Platform::FormatW(L"  consoles %d\n", mixer->GetConsoleNets()->GetCount());
  }
  return text;
}

// The units of each device whose IDs are taken by an earlier unit.
std::string JsonUnitsWithoutOwnID(Mpd_ns::IMPProject* project) {
  std::string text;
  Mpd_ns::TMPObjectVec* devices = project->GetNetDevices();
  for (std::uint32_t d = 0; d < devices->Size(); ++d) {
    auto* device = dynamic_cast<Mpd_ns::IBaseDevice*>(devices->GetByIndex(d));
    if (!device) continue;
    std::set<std::uint32_t> seen;
    Mpd_ns::TMPObjectVec* units = device->GetIOUnits();
    for (std::uint32_t i = 0; i < units->Size(); ++i) {
      const std::uint32_t id = units->GetByIndex(i)->GetID();
      if (!seen.insert(id).second)
        text += "device " + std::to_string(d) + " unit " + std::to_string(i) + " ID " +
                std::to_string(id) + "\n";
    }
  }
  return text;
}

// The findings without the project's own block ID, which a read outside the manager leaves to
// the file (none in the JSON form).
std::string JsonUnitsFindings(Mpd_ns::IMPProject* project) {
  std::string text;
  for (const std::wstring& line : QrbTest::ValidationFindings(project->AsMPO()->AsBO())) {
    const std::size_t slash = line.find(L'/');
    text += Platform::ToUtf8(line.substr(slash == std::wstring::npos ? 0 : slash)) + "\n";
  }
  return text;
}

}  // namespace

TEST(ScenarioJSONUnits, EveryUnitAndTheConsoleListComeBackFromTheJSONFormWithIDsOfTheirOwn) {
  QrbTest::TScenarioApp app;
  ASSERT_TRUE(app.Started());
  Mpd_ns::TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  QrbTest::TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(build.InsertUnit(0, kJsonUnitsAIO8, 10), nullptr);
  ASSERT_NE(build.InsertUnit(0, kJsonUnitsFrame, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kJsonUnitsFader4, 21), nullptr);
  EXPECT_TRUE(build.Connect(0, 20, 1, 21, 1));
  EXPECT_TRUE(build.Rename(0, 10, L"Stage Left"));
  ASSERT_NE(build.InsertUnit(1, kJsonUnitsAIO8, 10), nullptr);

  Mpd_ns::IMPProject* project = manager->GetActiveProject();
  const std::wstring record = JsonUnitsRecord(project);
  ASSERT_NE(record.find(L"'Stage Left'"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  // Read on its own, each form runs the device's unit check and builds the console list.
  const std::wstring binary = app.File("JSONUnits.qp9");
  const std::wstring json = app.File("JSONUnits.json");
  ASSERT_TRUE(manager->SaveProject(binary, false, true));
  ASSERT_TRUE(manager->SaveProjectJSON(json, true, true));
  std::int16_t status = 0;
  std::unique_ptr<Mpd_ns::TMPProject> fromBinary =
      QrbTest::ReadProjectFile(binary, false, app.Version(), &status);
  EXPECT_EQ(status, 0);
  std::unique_ptr<Mpd_ns::TMPProject> back =
      QrbTest::ReadProjectFile(json, true, app.Version(), &status);
  EXPECT_EQ(status, 0);
  const std::wstring read = JsonUnitsRecord(fromBinary.get());
  EXPECT_NE(read.find(L"consoles 1"), std::wstring::npos) << Platform::ToUtf8(read);
  EXPECT_EQ(Platform::ToUtf8(JsonUnitsRecord(back.get())), Platform::ToUtf8(read));
  EXPECT_EQ(JsonUnitsWithoutOwnID(back.get()), "");
  // A project read outside the program's manager misses the program's palettes and web
  // defaults alike in both forms; the JSON read adds no finding of its own.
  EXPECT_EQ(JsonUnitsFindings(back.get()), JsonUnitsFindings(fromBinary.get()));
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
