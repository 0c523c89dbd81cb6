// The wizard picture of a real network device end to end: the device becomes the sample's wizard
// console (the wizard core with its console, desk, central and fader modules, power module, box
// and option modules) in an edit that undoes to the byte-equal project; its wizard data reads
// every role and the values of the project, the configuration is valid, the clean sweep finds
// nothing to tidy, and the project saved in every format and opened again
// gives the same picture; the log stays free of errors. A device filled from the wizards' carried
// base configuration gets the same console with its TFT views, its logo and its default palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Format.h"
#include "Platform/Text.h"
#include "QRBData/UndoManager.h"
#include "QRBMPData/Device/BaseDeviceIntf.h"
#include "QRBMPData/Global/GlobalIntf.h"
#include "QRBMPData/Global/MPFileRessourceInfo.h"
#include "QRBMPData/IOUnit/IOUnitIntf.h"
#include "QRBMPData/Mixer/MixerIntf.h"
#include "QRBMPData/Project/MPFileManager.h"
#include "QRBMPData/Project/MPObjectVec.h"
#include "QRBMPData/Project/MPProject.h"
#include "QRBMPData/Project/MPProjectManager.h"
#include "QRBMPData/Project/MPProjectManagerUtil.h"
#include "QRBMPData/TFTView/TFTViewIntf.h"
#include "QRBMPData/Wizard/WizardData.h"
#include "QRBMPData/Wizard/WizardsConfigHelper.h"
#include "ScenarioApp.h"
#include "ScenarioModel.h"
#include "support/SampleWizardDevice.h"

using namespace Mpd_ns;
using QrbTest::TScenarioApp;
using QrbTest::TScenarioBuilder;

namespace {

IBaseDevice* WizardConsoleOf(IMPProject* project) {
  return project ? dynamic_cast<IBaseDevice*>(project->GetNetDevices()->GetByIndex(0)) : nullptr;
}

// The wizard picture the device's refresh reads: the roles by unit ID and the values.
std::wstring WizardPictureRecord(IMPProject* project, bool = true) {
  IBaseDevice* device = WizardConsoleOf(project);
  if (!device) return L"<no device>";
  device->RefreshWizardData();
  auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
  IWizardConfigHelper* helper = device->GetWizardConfigHelper();
  if (!data || !helper) return L"<no wizard data>";
  auto id = [&](IIOUnit* unit) { return unit ? unit->AsMPO()->AsBO()->GetID() : 0u; };
  std::wstring text = Platform::FormatW(
      L"mode %u, core type %u, fader type %u, faders %u, views %u %u %u, box 1 type %u, valid %d\n",
      data->GetPropertyUInt32(L"WizMode"), data->GetPropertyUInt32(L"DSPControllerType"),
      data->GetPropertyUInt32(L"FaderType"), data->GetPropertyUInt32(L"FaderCount"),
      data->GetPropertyUInt32(L"ViewCentralModF1"), data->GetPropertyUInt32(L"ViewCentralModF2"),
      data->GetPropertyUInt32(L"ViewFaderDefault"), data->GetPropertyUInt32(L"MultiIOModule_1_Type"),
      helper->IsConfigValid(data) ? 1 : 0);
  text += Platform::FormatW(L"modules %u, boxes %u, power %u\n",
                            static_cast<unsigned>(data->GetFaderModules().size()),
                            static_cast<unsigned>(data->GetMultiIOBoxes().size()),
                            static_cast<unsigned>(data->GetFurtherUnits().size()));
  text += Platform::FormatW(L"core %u console %u central %u desk %u madi %u dante %u\n",
                            id(data->GetCoreUnit()), id(data->GetConsoleUnit()),
                            id(data->GetCentralModule()), id(data->GetDeskUnit()),
                            id(data->GetMADIModule()), id(data->GetDanteModule()));
  return text;
}

// An edit of the device's own wizard data, read afresh: an undo gives back another device object.
std::function<bool()> WizardEdit(TScenarioBuilder& build,
                                 const std::function<bool(IBaseDevice*, TWizardData*)>& change) {
  return [&build, change] {
    IBaseDevice* device = WizardConsoleOf(build.Project());
    if (!device) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"Wizard", L"");
    device->RefreshWizardData();
    auto* data = dynamic_cast<TWizardData*>(device->GetWizardData());
    return data && change(device, data);
  };
}

void MakeWizardConsole(TScenarioBuilder& build) {
  EXPECT_TRUE(build.Edit(L"The device becomes the wizard console", [&] {
    IBaseDevice* device = WizardConsoleOf(build.Project());
    if (!device) return false;
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"WizMode", L"");
    QrbTest::MakeSampleWizardConsole(device, true, false);
    return device->GetIOUnit(15) != nullptr;
  }));
}

// The core's ports and the unit at each, behind the wizard picture.
std::wstring WizardPortsRecord(IMPProject* opened, bool) {
  IBaseDevice* device = WizardConsoleOf(opened);
  std::wstring text = WizardPictureRecord(opened);
  if (!device) return text;
  IIOUnit* core = device->GetIOUnit(1);
  for (std::uint32_t port = 1; core && port <= 14; ++port)
    if (IIOUnit* unit = core->GetUnitAtPort(port))
      text += Platform::FormatW(L"%u:%u/%u ", port, unit->AsMPO()->AsBO()->GetID(),
                                unit->GetTypeID());
  return text;
}

// The wizard picture of a device filled from the base configuration, with what the load gave it
// beside the units: its TFT views, its logo (the file resource its "LogoID" names) and its first
// mixer's default palette.
std::wstring BaseConfigRecord(IMPProject* project, bool blockIDs) {
  IBaseDevice* device = WizardConsoleOf(project);
  std::wstring text = WizardPictureRecord(project, blockIDs);
  if (!device) return text;
  ITFTScheme* scheme = device->GetTFTScheme();
  Bo_ns::IBOBaseVector* views = scheme ? scheme->GetViews() : nullptr;
  text += Platform::FormatW(L"views %u", views ? views->Size() : 0u);
  // The wizard settings name views by number, so the numbers must come back in every form.
  for (std::uint32_t i = 0; views && i < views->Size(); ++i)
    if (Bo_ns::IBlockObject* view = views->GetByIndex(i)) text += Platform::FormatW(L" %u", view->GetID());
  text += L"\n";
  if (!blockIDs) return text;
  const std::uint32_t logoID = device->AsMPO()->AsPM()->GetPropertyUInt32(L"LogoID");
  TMPFileManager* files = ProjectFiles::FindFileManager(project->AsMPO()->AsBO());
  for (std::uint32_t i = 0; files && i < files->GetFileCount(); ++i)
    if (TMPFileRessourceInfo* file = files->GetFile(i))
      text += Platform::FormatW(L"file %u '%s' hash %08x%s\n",
                                static_cast<Bo_ns::TBlockObject*>(file)->GetID(),
                                file->GetLabel().c_str(), file->GetHash(),
                                static_cast<Bo_ns::TBlockObject*>(file)->GetID() == logoID
                                    ? L" (the logo)"
                                    : L"");
  IVirtualMixer* mixer = device->GetVirtualMixer(0);
  const std::uint32_t palette = mixer ? mixer->AsPM()->GetPropertyUInt32(L"DefaultPalette") : 0;
  Bo_ns::IBOBaseVector* palettes = project->GetGlobalData()->GetColorPalettes();
  Bo_ns::IBlockObject* used = palettes ? palettes->GetByID(palette) : nullptr;
  text += Platform::FormatW(L"default palette %u (%s)\n", palette,
                            used ? L"in the project" : L"missing");
  return text;
}

}  // namespace

TEST(ScenarioWizardConfig, TheWizardsBaseConfigurationFillsADeviceWithItsPictureLogoAndPalette) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  // The carried configuration, through the installer of the running program.
  EXPECT_TRUE(build.Edit(L"Add a wizard console from the base configuration", [&] {
    return manager->AddDevice(8, nullptr, Bo_ns::TBlockFilterProgress{}) != nullptr;
  }));
  IMPProject* project = manager->GetActiveProject();
  IBaseDevice* device = WizardConsoleOf(project);
  ASSERT_NE(device, nullptr);
  const std::wstring record = BaseConfigRecord(project, true);
  EXPECT_NE(record.find(L"mode 1, core type 4143, fader type 8953, faders 12, views 0 0 4, "
                        L"box 1 type 1101, valid 1\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"modules 2, boxes 1, power 1\n"
                        L"core 1 console 10 central 16 desk 11 madi 40 dante 41\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // View 1 holds the on-air and off-air keys the wizard's on-air page writes to.
  EXPECT_NE(record.find(L"views 4 3 4 5 1\n"), std::wstring::npos) << Platform::ToUtf8(record);
  // The logo is the device's own copy of the carried one (the project's first file, which the
  // load brought along), named after its label and the device.
  const std::size_t carried = record.find(L"file 1 'Logo' hash ");
  ASSERT_NE(carried, std::wstring::npos) << Platform::ToUtf8(record);
  const std::wstring hash = record.substr(carried + 19, 8);
  EXPECT_NE(record.find(Platform::FormatW(L"'Logo_%u' hash %s (the logo)\n",
                                          device->AsMPO()->AsBO()->GetID(), hash.c_str())),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_EQ(record.find(L"default palette 0 "), std::wstring::npos) << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"(in the project)"), std::wstring::npos) << Platform::ToUtf8(record);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "WizardBaseConfig", BaseConfigRecord);
  app.ExpectTheSameInEveryBlockFormat(project, BaseConfigRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

TEST(ScenarioWizardConfig, TheWizardConsolesPictureIsReadAndAnswersAlikeAfterTheOpen) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  EXPECT_TRUE(build.Edit(L"The device becomes the wizard console", [&] {
    IBaseDevice* device = WizardConsoleOf(build.Project());
    if (!device) return false;
    // A device comes back through its list.
    build.Project()->GetUndoManager()->SaveObject(build.Project()->GetNetDevices(), L"Set",
                                                  L"WizMode", L"");
    QrbTest::MakeSampleWizardConsole(device, true, false);
    return device->GetIOUnit(15) != nullptr;
  }));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = WizardPictureRecord(project);
  EXPECT_NE(record.find(L"mode 1, core type 4143, fader type 8953, faders 12, views 0 0 0, "
                        L"box 1 type 1101, valid 1\n"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"core 1 console 10 central 16 desk 11 madi 40 dante 41"),
            std::wstring::npos)
      << Platform::ToUtf8(record);
  // Nothing in the console has lost its source.
  EXPECT_EQ(WizCleanSweeper(WizardConsoleOf(project)), 0u);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "WizardConfig", [](IMPProject* opened, bool blockIDs) {
    return WizardPictureRecord(opened, blockIDs);
  });
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}

// The wizard's structural changes as edits of the project: the console is renamed and goes to
// sixteen faders, then down to four (every fader module deleted, the last first) and up to
// eight (a new module at the port of module 1, the desk re-typed each time), gains a second box
// and the Gigabit option module;
// each edit undoes to the byte-equal project, and the result is saved in every format and opened
// again with the same units at the same core ports, the new module in mixer 0.
TEST(ScenarioWizardConfig, FaderCountBoxAndOptionChangesUndoSaveAndOpenAlike) {
  TScenarioApp app;
  ASSERT_TRUE(app.Started());
  TMPProjectManager* manager = app.Manager();
  ASSERT_TRUE(manager->NewProject(0));
  TScenarioBuilder build(*manager);
  ASSERT_NE(build.AddNetDevice(), nullptr);
  MakeWizardConsole(build);
  // With the device's own name changed as well, the undo reads the whole device back: its units
  // are made anew, and no console may keep one of the units it had.
  EXPECT_TRUE(build.Edit(L"The console is renamed and goes to sixteen faders",
                         WizardEdit(build, [](IBaseDevice* device, TWizardData* data) {
                           device->AsMPO()->AsPM()->SetPropertyText(L"Name", L"Studio B");
                           data->SetPropertyUInt32(L"FaderCount", 16);
                           return data->GetFaderModules().size() == 3;
                         })));
  EXPECT_TRUE(build.Edit(L"The console goes to four faders",
                         WizardEdit(build, [](IBaseDevice* device, TWizardData* data) {
                           data->SetPropertyUInt32(L"FaderCount", 4);
                           return data->GetFaderModules().empty() && !device->GetIOUnit(13) &&
                                  !device->GetIOUnit(15);
                         })));
  EXPECT_TRUE(build.Edit(L"The console goes to eight faders",
                         WizardEdit(build, [](IBaseDevice*, TWizardData* data) {
                           data->SetPropertyUInt32(L"FaderCount", 8);
                           return data->GetFaderModules().size() == 1;
                         })));
  EXPECT_TRUE(build.Edit(L"The console gains a second box",
                         WizardEdit(build, [](IBaseDevice*, TWizardData* data) {
                           return WizUpdateMultiIOBox(data, 2, QrbTest::kSampleBoxAIO8, 1) &&
                                  data->GetMultiIOBox(2) != nullptr;
                         })));
  EXPECT_TRUE(build.Edit(L"The console gains the Gigabit option module",
                         WizardEdit(build, [](IBaseDevice*, TWizardData* data) {
                           return WizSetGigabitAudioOption(data, true) &&
                                  data->GetGigabitModule() != nullptr;
                         })));
  IMPProject* project = manager->GetActiveProject();
  const std::wstring record = WizardPictureRecord(project);
  EXPECT_NE(record.find(L"mode 1, core type 4143, fader type 8953, faders 8,"), std::wstring::npos)
      << Platform::ToUtf8(record);
  EXPECT_NE(record.find(L"modules 1, boxes 2, power 1\n"), std::wstring::npos)
      << Platform::ToUtf8(record);
  app.ExpectTheSameAfterSaveAndOpen(*manager, "WizardFaderCount", WizardPortsRecord);
  // The module the count made lives in mixer 0 and keeps its cable in every block format.
  EXPECT_EQ(WizardConsoleOf(project)->GetIOUnit(13)->AsVirtualMixerChild()->GetMixerNumber(), 0u);
  app.ExpectTheSameInEveryBlockFormat(project, WizardPortsRecord);
  EXPECT_EQ(QrbTest::JoinedLines(app.ErrorLines()), "");
}
