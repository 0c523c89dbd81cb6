// The consoles, faders and default units of a real network device's mixer end to end: a frame
// with two fader modules joins the mixer with its modules, the mixer's faders reach the modules
// in blocks of four, a console and a fader channel are added, a module's default unit is made and
// a console deleted, each edit undoing to the byte-equal project; the project is saved in every
// form and opened again with the same units, fader blocks and faders, and the log stays free of
// errors.
#include <gtest/gtest.h>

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

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

constexpr std::uint32_t kConsolesFrame = 2001;
constexpr std::uint32_t kConsolesFader4 = 2101;

IBaseDevice* ConsolesDeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TVirtualMixer* ConsolesMixerOf(IMPProject* project) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  return device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
}

TIOUnit* ConsolesUnitOf(IMPProject* project, std::uint32_t id) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  return device ? dynamic_cast<TIOUnit*>(device->GetIOUnits()->GetByID(id)) : nullptr;
}

// One line per unit (mixer, fader block, default unit) and the mixer's faders. Without block
// IDs (the JSON form carries none) the fader blocks show only whether they are set.
std::wstring ConsolesRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  TVirtualMixer* mixer = ConsolesMixerOf(project);
  if (!device || !mixer) return L"<no device or mixer>";
  std::wstring text;
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit) continue;
    const std::uint8_t pFader = unit->GetPropertyUInt8(L"PFader");
    text += Platform::FormatW(L"unit %u type %u '%s' mixer %u", unit->GetID(), unit->GetTypeID(),
                              unit->GetLabelText().c_str(), unit->GetMixerNumber());
    if (blockIDs) text += Platform::FormatW(L" pfader %u default %u", pFader,
                                            unit->GetPropertyUInt16(L"DefaultUnitId"));
    else text += pFader < 252 ? L" pfader set" : L" pfader none";
    text += L"\n";
  }
  text += Platform::FormatW(L"faders %d channels %d consoles %d\n", mixer->GetFaders()->GetCount(),
                            mixer->GetFaderChannels()->GetCount(),
                            mixer->GetConsoleNets()->GetCount());
  return text;
}

}  // namespace

TEST(ScenarioMixerConsoles,
     ConsolesFadersAndDefaultUnitsSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  ASSERT_NE(ConsolesMixerOf(build.Project()), nullptr) << "the device has no mixer of its own";
  ASSERT_NE(build.InsertUnit(0, kConsolesFrame, 20), nullptr);
  ASSERT_NE(build.InsertUnit(0, kConsolesFader4, 21), nullptr);
  ASSERT_NE(build.InsertUnit(0, kConsolesFader4, 22), nullptr);
  EXPECT_TRUE(build.Connect(0, 20, 1, 21, 1));
  EXPECT_TRUE(build.Connect(0, 20, 2, 22, 1));

  EXPECT_TRUE(build.Edit(L"The frame joins the first mixer with its modules", [&] {
    IMPProject* project = build.Project();
    TIOUnit* frame = ConsolesUnitOf(project, 20);
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    return frame && mixer && frame->SetMixer(0) && mixer->AssignMountedUnits(frame, nullptr) &&
           ConsolesUnitOf(project, 22)->GetMixerNumber() == 0;
  }));
  EXPECT_TRUE(build.Edit(L"Eight faders for the mixer", [&] {
    IMPProject* project = build.Project();
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    if (!mixer || !mixer->InsertFaders(8)) return false;
    auto* view = dynamic_cast<TMPObjRedir*>(mixer->GetFaders());
    return ConsolesUnitOf(project, 22)->GetPropertyUInt8(L"PFader") ==
           static_cast<std::uint8_t>(view->GetByIndex(4)->GetID());
  }));
  EXPECT_TRUE(build.Edit(L"A second console", [&] {
    TVirtualMixer* mixer = ConsolesMixerOf(build.Project());
    IConsoleNet* console = mixer ? mixer->InsertConsole() : nullptr;
    return console && console->GetConsoleUnit() &&
           console->GetConsoleUnit()->GetLabelText() == L"Console 2";
  }));
  EXPECT_TRUE(build.Edit(L"A fader channel", [&] {
    TVirtualMixer* mixer = ConsolesMixerOf(build.Project());
    return mixer && mixer->InsertFaderChannel(-1) != nullptr;
  }));
  EXPECT_TRUE(build.Edit(L"The modules' default unit", [&] {
    IMPProject* project = build.Project();
    TIOUnit* module = ConsolesUnitOf(project, 21);
    IIOUnit* shared = module ? module->GetDefaultUnit(true) : nullptr;
    return shared && shared->AsMPO()->AsBO()->GetID() == 0xFFFF &&
           ConsolesUnitOf(project, 22)->GetDefaultUnit(false) == shared;
  }));
  EXPECT_TRUE(build.Edit(L"The second console goes", [&] {
    IMPProject* project = build.Project();
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    if (!mixer || mixer->GetConsoleNets()->GetCount() != 2) return false;
    mixer->DeleteConsole(1);
    return mixer->GetConsoleNets()->GetCount() == 1;
  }));

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = ConsolesRecord(project);
  EXPECT_NE(record.find(L"faders 8 channels 1 consoles 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"unit 65535 type 2101"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerConsoles",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return ConsolesRecord(opened, blockIDs);
                                    });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
