// The consoles, faders and default units of a real network device's mixer end to end: a frame
// with two fader modules joins the mixer with its modules, the mixer's faders reach the modules
// in blocks of four (and the modules make their shared default unit), a console and a fader
// channel are added, each edit undoing to the byte-equal project; the project is saved in every
// form and opened again with the same units, fader blocks, default unit and faders, and the log
// stays free of errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
constexpr std::uint32_t kConsolesDummy = 2999;

IBaseDevice* ConsolesDeviceOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

TVirtualMixer* ConsolesMixerOf(IMPProject* project) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  return device ? dynamic_cast<TVirtualMixer*>(device->GetVirtualMixer(0)) : nullptr;
}

// An editor saves the units it lets the mixer change: mixer numbers and the units' own state
// behind their fader blocks and default units are no part of the mixer's undo entries.
void ConsolesSaveUnits(IMPProject* project) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  if (device) project->GetUndoManager()->SaveObject(device->GetIOUnits(), L"Edit Units", L"", L"");
}

TIOUnit* ConsolesUnitOf(IMPProject* project, std::uint32_t id) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  return device ? dynamic_cast<TIOUnit*>(device->GetIOUnits()->GetByID(id)) : nullptr;
}

// One line per fader module, default unit and console unit (mixer, fader block, default unit)
// and the mixer's faders, channels and consoles. Without block IDs (the JSON form carries none:
// its units are numbered afresh by the read) the IDs are left out and the fader blocks show only
// whether they are set.
std::wstring ConsolesRecord(IMPProject* project, bool blockIDs = true) {
  IBaseDevice* device = ConsolesDeviceOf(project);
  TVirtualMixer* mixer = ConsolesMixerOf(project);
  if (!device || !mixer) return L"<no device or mixer>";
  std::wstring text;
  TMPObjectVec* units = device->GetIOUnits();
  for (std::uint32_t i = 0; i < units->Size(); ++i) {
    auto* unit = dynamic_cast<TIOUnit*>(units->GetByIndex(i));
    if (!unit || (unit->GetTypeID() != kConsolesFader4 && unit->GetTypeID() != kConsolesDummy))
      continue;
    const std::uint8_t pFader = unit->GetPropertyUInt8(L"PFader");
    // A module without a fader block hangs on its frame by its cable alone, which the JSON form
    // does not carry: the read's unit check removes it as unmounted.
    if (!blockIDs && unit->GetTypeID() == kConsolesFader4 && pFader >= 252) continue;
    text += Platform::FormatW(L"unit %u type %u '%s' mixer %u", blockIDs ? unit->GetID() : 0u,
                              unit->GetTypeID(), unit->GetLabelText().c_str(),
                              unit->GetMixerNumber());
    if (blockIDs) text += Platform::FormatW(L" pfader %u default %u", pFader,
                                            unit->GetPropertyUInt16(L"DefaultUnitId"));
    else text += pFader < 252 ? L" pfader set" : L" pfader none";
    text += L"\n";
  }
  text += Platform::FormatW(L"faders %d channels %d", mixer->GetFaders()->GetCount(),
                            mixer->GetFaderChannels()->GetCount());
  text += Platform::FormatW(L" consoles %d", mixer->GetConsoleNets()->GetCount());
  return text + L"\n";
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
    ConsolesSaveUnits(project);
    TIOUnit* frame = ConsolesUnitOf(project, 20);
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    return frame && mixer && frame->SetMixer(0) && mixer->AssignMountedUnits(frame, nullptr) &&
           ConsolesUnitOf(project, 22)->GetMixerNumber() == 0;
  }));
  EXPECT_TRUE(build.Edit(L"Eight faders for the mixer", [&] {
    IMPProject* project = build.Project();
    ConsolesSaveUnits(project);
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
  // The modules asked their mixer for their default unit when they took their fader blocks.
  {
    IMPProject* project = build.Project();
    IIOUnit* shared = ConsolesUnitOf(project, 21)->GetDefaultUnit(false);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->AsMPO()->AsBO()->GetID(), 0xFFFFu);
    EXPECT_EQ(ConsolesUnitOf(project, 22)->GetDefaultUnit(false), shared);
  }

  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = ConsolesRecord(project);
  EXPECT_NE(record.find(L"faders 8 channels 1 consoles 2"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"unit 65535 type 2101"), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");

  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerConsoles",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return ConsolesRecord(opened, blockIDs);
                                    });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
