// The consoles, faders and default units of a real network device's mixer end to end: a frame
// with two fader modules joins the mixer with its modules, the mixer's faders reach the modules
// in blocks of four (and the modules make their shared default unit), a console and a fader
// channel are added, each edit undoing to the byte-equal project; the project is saved in every
// form and opened again with the same units, fader blocks, default unit and faders, and the log
// stays free of errors. Deleting the frame's console takes its modules and, with the last of
// them, their default unit, and undoes to the byte-equal project; modules whose cable is made
// again while the project updates its hardware information join the mixer after the update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "HWDB/XMLParser/Store/HWInfoDBIntf.h"
#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Device/ConsoleNet.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/IOUnit/IOUnit.h"
#include "QRBMPData/Mixer/VirtualMixer.h"
#include "QRBMPData/Project/MPHWDB.h"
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

// A frame (20) with two fader modules (21, 22) on its first two slots, joined to the first
// mixer, whose eight faders the modules share out (and so make their default unit).
void ConsolesBuildFrame(TScenarioBuilder& build, bool withFaders) {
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
  if (!withFaders) return;
  EXPECT_TRUE(build.Edit(L"Eight faders for the mixer", [&] {
    IMPProject* project = build.Project();
    ConsolesSaveUnits(project);
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    return mixer && mixer->InsertFaders(8) != nullptr;
  }));
}

// What the frame's units looked like while the project updated its hardware information.
struct ConsolesUpdateWatch {
  IMPProject* project = nullptr;
  TIOUnit* module = nullptr;
  int reconnects = 0;
  std::uint8_t moduleMixerInTheUpdate = 0;
};
ConsolesUpdateWatch consolesUpdateWatch;

// At the frame's connection step of the update its cable to the module is made again, as a
// unit's connection step makes a cable that is already there.
void ConsolesReconnectInTheUpdate(TIOUnit* unit, const wchar_t* step) {
  ConsolesUpdateWatch& watch = consolesUpdateWatch;
  if (!watch.project || !watch.project->IsHWInfoUpdateRunning() || !unit || !step) return;
  if (unit->GetID() != 20 || std::wstring(step) != L"AutoConnectPorts") return;
  EXPECT_TRUE(unit->ConnectPart(1, watch.module, 1, false));
  ++watch.reconnects;
  watch.moduleMixerInTheUpdate = watch.module->GetMixerNumber();
}

struct ConsolesObserverScope {
  explicit ConsolesObserverScope(TIOUnit::TInitStepObserver observer) {
    TIOUnit::SetInitStepObserver(observer);
  }
  ~ConsolesObserverScope() {
    TIOUnit::SetInitStepObserver(nullptr);
    consolesUpdateWatch = ConsolesUpdateWatch{};
  }
  ConsolesObserverScope(const ConsolesObserverScope&) = delete;
  ConsolesObserverScope& operator=(const ConsolesObserverScope&) = delete;
};

}  // namespace

TEST(ScenarioMixerConsoles,
     DeletingTheFramesConsoleTakesItsModulesAndTheirDefaultUnitAndUndoesByteEqual) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ConsolesBuildFrame(build, true);
  // A second console behind the frame's: the console list's order is part of the file.
  EXPECT_TRUE(build.Edit(L"A second console", [&] {
    TVirtualMixer* mixer = ConsolesMixerOf(build.Project());
    return mixer && mixer->InsertConsole() != nullptr;
  }));
  ASSERT_NE(ConsolesUnitOf(build.Project(), 0xFFFF), nullptr) << "the modules' default unit";
  EXPECT_TRUE(build.Edit(L"The frame's console goes", [&] {
    IMPProject* project = build.Project();
    TVirtualMixer* mixer = ConsolesMixerOf(project);
    if (!mixer || mixer->GetConsoleNets()->GetCount() != 2) return false;
    mixer->DeleteConsole(0);
    // The modules went with their frame, and the last of them took the default unit along.
    for (const std::uint32_t id : {20u, 21u, 22u, 0xFFFFu})
      if (ConsolesUnitOf(project, id)) return false;
    return mixer->GetConsoleNets()->GetCount() == 1 && mixer->GetFaders()->GetCount() == 0;
  }));
  {
    const std::vector<std::wstring> labels = [&] {
      std::vector<std::wstring> found;
      Bo_ns::TUndoStep* step = build.Project()->GetUndoManager()->GetLastUndoStep();
      for (std::size_t i = 0; step && i < step->records.size(); ++i)
        found.push_back(step->records[i]->label.substr(0, step->records[i]->label.find(L" '")));
      return found;
    }();
    EXPECT_NE(std::find(labels.begin(), labels.end(), L"Delete DefaultUnit"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), L"Delete ConsoleNet"), labels.end());
  }
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = ConsolesRecord(project);
  EXPECT_NE(record.find(L"faders 0 channels 0 consoles 1"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerConsoleDeleted",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return ConsolesRecord(opened, blockIDs);
                                    });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioMixerConsoles, ModulesCabledAgainDuringADatabaseUpdateJoinTheMixerAfterIt) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ConsolesBuildFrame(build, false);
  EXPECT_TRUE(build.Edit(L"The module leaves the mixer", [&] {
    IMPProject* project = build.Project();
    ConsolesSaveUnits(project);
    TIOUnit* module = ConsolesUnitOf(project, 21);
    return module && module->SetMixer(255);
  }));
  IMPProject* project = build.Project();
  TVirtualMixer* mixer = ConsolesMixerOf(project);
  TIOUnit* module = ConsolesUnitOf(project, 21);
  ASSERT_TRUE(mixer && module);
  ASSERT_EQ(module->GetMixerNumber(), 255);
  Hwinfo_ns::IHWInfoDB* database = GetModelHWInfoDB();
  ASSERT_NE(database, nullptr);
  const std::uint32_t newest = database->GetActiveDataSetID();
  ASSERT_GT(newest, 1u);
  // A project saved with an older data set: every open of it runs this update.
  project->GetGlobalData()->SetHWInfoVersion(newest - 1);
  {
    ConsolesObserverScope observe(&ConsolesReconnectInTheUpdate);
    consolesUpdateWatch.project = project;
    consolesUpdateWatch.module = module;
    project->HWInfoUpdateConfig();
    EXPECT_EQ(consolesUpdateWatch.reconnects, 1) << "the frame's connection step ran once";
    EXPECT_EQ(consolesUpdateWatch.moduleMixerInTheUpdate, 255) << "only remembered in the update";
  }
  EXPECT_EQ(project->GetGlobalData()->GetHWInfoVersion(), newest);
  EXPECT_EQ(mixer->GetUnits(), (std::set<std::uint32_t>{20}));
  EXPECT_EQ(module->GetMixerNumber(), 0) << "joined the mixer after the update";
  EXPECT_EQ(ConsolesUnitOf(project, 22)->GetMixerNumber(), 0);
  EXPECT_EQ(QrbTest::JoinedLines(QrbTest::ValidationFindings(project->AsMPO()->AsBO())), "");
  app.ExpectTheSameAfterSaveAndOpen(*manager, "MixerConsolesUpdated",
                                    [](IMPProject* opened, bool blockIDs) {
                                      return ConsolesRecord(opened, blockIDs);
                                    });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioMixerConsoles,
     ConsolesFadersAndDefaultUnitsSurviveTheSaveAndTheOpenAndEveryEditUndoes) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ConsolesBuildFrame(build, false);
  if (::testing::Test::HasFatalFailure()) return;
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
